/*
 * Names the faces, edges and vertices that an offset makes, working from the kernel's annotations.
 * Both ProcessAnnotations overloads store the offset and tool body and dispatch by scope and flag
 * to one of three strategies, which checks again that it applies. A strategy first gathers
 * entities and names from the annotations, then strips old names, makes tags and finally reports
 * the used names. That order matters, because names are read from carriers that a strip can take
 * away. In scope 9 the attach and remove methods use one carrier type for the offset side and
 * another for the rest.
 */
#include "builders/facemod/TagBldrOffset.h"

#include <algorithm>

#include "attributes/AttribTagCarriers.h"
#include "attributes/FaceEditTagAttrib.h"
#include "attributes/MasterNameCarriers.h"
#include "attributes/ThickenTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// Compares pointers, not geometry: two coincident entities count as different. The search is
// linear in the list.
template <class T>
bool Holds(const std::vector<T*>& list, const T* entity) {
    return std::find(list.begin(), list.end(), entity) != list.end();
}

template <class T>
void AddOnce(std::vector<T*>& list, T* entity) {
    // Ignores null and repeats, so the list keeps the order of first appearance.
    if (entity != nullptr && !Holds(list, entity)) list.push_back(entity);
}

template <class T>
bool AppendUntagged(const std::vector<T*>& all, const std::vector<T*>& tagged, std::vector<T*>& untagged) {
    // The answer tells whether this call added something, not whether the list has entries. With
    // all = a, b and tagged = a it appends b and is true; with both tagged it is false, even if
    // the list was filled before.
    const std::size_t before = untagged.size();
    for (T* e : all)
        if (!Holds(tagged, e)) untagged.push_back(e);
    return untagged.size() != before;
}

// The members of an entity or a list (none for null).
std::vector<ENTITY*> MembersOf(ENTITY* entityOrList) {
    return entityOrList != nullptr ? ee_list_members(entityOrList) : std::vector<ENTITY*>{};
}

// The entity as an embedded-name carrier of any state, or null.
TQxAttribTagEmbeddedName* AnyCarrier(ENTITY* entity) {
    return TQxAttribTagEmbeddedName::is_this(entity) ? static_cast<TQxAttribTagEmbeddedName*>(entity) : nullptr;
}

KRVTQxEmbeddedName NameOf(const TQxAttribTagEmbeddedName* carrier) {
    // A missing carrier turns into a null name, so callers can pass a lookup result straight in.
    return carrier != nullptr ? TQxThickenCarrierName(carrier) : KRVTQxEmbeddedName();
}

// The carrier a copy list came from: the first entity, or the last carrier of its list.
TQxAttribTagEmbeddedName* ListSource(ENTITY* first) {
    if (!is_EE_LIST(first)) return AnyCarrier(first);
    // Later carriers overwrite earlier ones: a list of carrier A, a face and carrier B answers B.
    TQxAttribTagEmbeddedName* last = nullptr;
    for (ENTITY* e : MembersOf(first))
        if (TQxAttribTagEmbeddedName* c = AnyCarrier(e)) last = c;
    return last;
}

// The names of the carriers of a list, in list order; none for a single entity.
KRVTQxEmbeddedNameVec ListNames(ENTITY* list) {
    // Repeated names are kept, so the result can be longer than the set of distinct names.
    KRVTQxEmbeddedNameVec names;
    if (!is_EE_LIST(list)) return names;
    for (ENTITY* e : MembersOf(list))
        if (const TQxAttribTagEmbeddedName* c = AnyCarrier(e)) names.push_back(TQxThickenCarrierName(c));
    return names;
}

// Whatever is neither a face nor an edge counts as 2, so callers must pass topology of these three
// kinds.
std::uint32_t TagKindOf(const ENTITY* entity) { return is_face(entity) ? 0 : is_edge(entity) ? 1 : 2; }

// The row of a split entity of the with-side strategy (the name of the side it came from).
const TQxOffsetRow c_splitRow = {false, false, true, false};
// A split vertex that was there before the split: on the offset side.
const TQxOffsetRow c_sourceVertexRow = {true, true, true, false};

} // namespace

template <class T>
void TQxOffsetPairs<T>::Add(T* entity, const KRVTQxEmbeddedName& name) {
    // The first name wins: adding edge e with A and later with B leaves e paired with A. The pair
    // list and the pointer list must grow together, since the duplicate test looks at the pointers
    // alone.
    if (entity == nullptr || Holds(paired, entity)) return;
    pairs.emplace_back(entity, name);
    paired.push_back(entity);
}

const TQxOffsetRow TQxTagBldrOffset::c_pairRow = {true, true, true, true};
const TQxOffsetRow TQxTagBldrOffset::c_listRow = {true, true, false, true};

TQxTagBldrOffset::TQxTagBldrOffset(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                   KRVTQxEmbeddedNameBuilder* nameBuilder, bool towardsFaceNormal, bool bothSides,
                                   bool fullScan)
    : TQxTagBldrThicken(scope, feature, nameBuilder, towardsFaceNormal, bothSides, fullScan) {}

TQxTagBldrOffset::~TQxTagBldrOffset() = default;
TQxTagBldrOffset_01::~TQxTagBldrOffset_01() = default;

// ---- dispatch

TQxTagBldrOffset::Strategy TQxTagBldrOffset::StrategyFor(KRVTQ::KRVHVxTaggingScope scope, bool useThicken,
                                                         bool bothSides) {
    struct Row {
        KRVTQ::KRVHVxTaggingScope scope;
        bool useThicken;
        Strategy strategy;
    };
    // Scope 9 without the flag gives the with-side strategy and scope 7 without it the plain
    // offset; with the flag both give use-thicken. A scope that is not in the table gets no
    // strategy.
    static const Row rows[] = {
        {7, false, Strategy::eOffset},
        {7, true, Strategy::eUseThicken},
        {9, false, Strategy::eWithSide},
        {9, true, Strategy::eUseThicken},
    };
    if (bothSides) return Strategy::eNone;
    for (const Row& row : rows)
        if (row.scope == scope && row.useThicken == useThicken) return row.strategy;
    return Strategy::eNone;
}

bool TQxTagBldrOffset::Runs(Strategy strategy, bool useThicken) const {
    // Each strategy asks with its own flag value, so the test also holds when a strategy is called
    // without going through the dispatch.
    return StrategyFor(Scheme(), useThicken, IsBothSides()) == strategy;
}

void TQxTagBldrOffset::Dispatch(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                                std::vector<FACE*>& faces, bool useThicken) {
    // Stored before the choice is made: StripToolFaces and MakeTag read them later, and they are
    // set even when no strategy fits.
    Offset() = offset;
    ToolBody() = toolBody;
    // Both sides is each strategy's own test; the dispatch goes by scope and flag only.
    switch (StrategyFor(Scheme(), useThicken, false)) {
    case Strategy::eOffset: ProcessAnnotationsOffset(annotations, faces); break;
    case Strategy::eUseThicken: ProcessAnnotationsUseThicken(annotations); break;
    case Strategy::eWithSide: ProcessAnnotationsWithSide(annotations); break;
    case Strategy::eNone: break;
    }
}

void TQxTagBldrOffset::ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                                          std::vector<FACE*>& faces, bool useThicken) {
    Dispatch(annotations, offset, toolBody, faces, useThicken);
}

void TQxTagBldrOffset::ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                                          bool useThicken) {
    // With an empty face list the plain offset never tries to match faces by geometry and keeps
    // the pairs from the annotations.
    std::vector<FACE*> none;
    Dispatch(annotations, offset, toolBody, none, useThicken);
}

// Does nothing; naming in this builder starts from the annotation lists given to
// ProcessAnnotations.
void TQxTagBldrOffset::ProcessAnnotatedEntities(const void*, double, BODY*, bool) {}

// ---- topology

bool TQxTagBldrOffset::IsFreeEdge(EDGE* edge) {
    // An edge without coedges is not free here. A free edge has one coedge, whose partner is null
    // or itself, so an edge with three coedges is not free either.
    if (edge == nullptr || edge->coedge() == nullptr) return false;
    COEDGE* first = edge->coedge();
    return first->partner() == nullptr || first->partner() == first;
}

bool TQxTagBldrOffset::IsFreeVertex(VERTEX* vertex) {
    std::vector<EDGE*> edges;
    TagUtil::get_edges_from_vertex(vertex, edges);
    // One free edge is enough: a corner between a free and a shared edge counts as free here but
    // not in IsTrueFreeVertex.
    return std::any_of(edges.begin(), edges.end(), &IsFreeEdge);
}

bool TQxTagBldrOffset::IsTrueFreeVertex(VERTEX* vertex) {
    std::vector<EDGE*> edges;
    TagUtil::get_edges_from_vertex(vertex, edges);
    // The test for emptiness is needed because all_of is true for an empty list, which would make
    // a vertex without edges free.
    return !edges.empty() && std::all_of(edges.begin(), edges.end(), &IsFreeEdge);
}

bool TQxTagBldrOffset::FindEdge(EDGE* edge, const std::vector<EDGE*>& edges) { return Holds(edges, edge); }
bool TQxTagBldrOffset::FindVertex(VERTEX* vertex, const std::vector<VERTEX*>& vertices) {
    return Holds(vertices, vertex);
}
bool TQxTagBldrOffset::FindUntaggedFaces(const std::vector<FACE*>& all, const std::vector<FACE*>& tagged,
                                         std::vector<FACE*>& untagged) {
    return AppendUntagged(all, tagged, untagged);
}
bool TQxTagBldrOffset::FindUntaggedEdges(const std::vector<EDGE*>& all, const std::vector<EDGE*>& tagged,
                                         std::vector<EDGE*>& untagged) {
    return AppendUntagged(all, tagged, untagged);
}
bool TQxTagBldrOffset::FindUntaggedVertices(const std::vector<VERTEX*>& all, const std::vector<VERTEX*>& tagged,
                                            std::vector<VERTEX*>& untagged) {
    return AppendUntagged(all, tagged, untagged);
}

// ---- pairing and tags

namespace {

// The entity paired with the carrier's name when both are given and it is a free T not yet paired.
template <class T>
void PairFree(ENTITY* entity, const TQxAttribTagEmbeddedName* carrier, bool (*isKind)(const ENTITY*),
              bool (*isFree)(T*), std::list<std::pair<T*, KRVTQxEmbeddedName>>& pairs, std::vector<T*>& paired) {
    // The kind is tested before the cast, so a caller may offer one entity to both the edge and
    // the vertex variant and only the matching one takes it.
    if (entity == nullptr || carrier == nullptr || !isKind(entity)) return;
    auto* e = static_cast<T*>(entity);
    // An entity that is already paired keeps its first name.
    if (!isFree(e) || Holds(paired, e)) return;
    pairs.emplace_back(e, TQxThickenCarrierName(carrier));
    paired.push_back(e);
}

} // namespace

void TQxTagBldrOffset::ProcessBoundaryEdgesOfOffsetSurf(ENTITY* entity, TQxAttribTagEmbeddedName* carrier,
                                                        std::list<std::pair<EDGE*, KRVTQxEmbeddedName>>& edgePairs,
                                                        std::vector<EDGE*>& pairedEdges) {
    PairFree<EDGE>(entity, carrier, &is_edge, &IsFreeEdge, edgePairs, pairedEdges);
}

void TQxTagBldrOffset::ProcessBoundaryVerticesOfOffsetSurf(
    ENTITY* entity, TQxAttribTagEmbeddedName* carrier, std::list<std::pair<VERTEX*, KRVTQxEmbeddedName>>& vertexPairs,
    std::vector<VERTEX*>& pairedVertices) {
    PairFree<VERTEX>(entity, carrier, &is_vertex, &IsFreeVertex, vertexPairs, pairedVertices);
}

// Pairs what a copy annotation produced with the name of the carrier it was copied from. Only like
// kinds are paired: a face whose carrier sits on an edge, for instance, gets no pair here. Names
// are stored by value, so later strips do not affect them.
void TQxTagBldrOffset::PairCopy(COPY_ANNOTATION* annotation, Pairs& p) {
    ENTITY* copy = annotation->copy();
    if (copy == nullptr) return;
    if (!is_EE_LIST(copy)) {
        // A single copy needs a carrier directly as its original; a list of originals is resolved
        // only in the branch for copy lists.
        TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(annotation->original());
        if (carrier == nullptr) return;
        ENTITY* origin = carrier->origin();
        if (is_face(copy) && is_face(origin)) p.faces.Add(static_cast<FACE*>(copy), TQxThickenCarrierName(carrier));
        else if (is_edge(copy) && is_edge(origin))
            ProcessBoundaryEdgesOfOffsetSurf(copy, carrier, p.edges.pairs, p.edges.paired);
        else if (is_vertex(copy) && is_vertex(origin))
            ProcessBoundaryVerticesOfOffsetSurf(copy, carrier, p.vertices.pairs, p.vertices.paired);
        return;
    }
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    // Sorts the copies by kind and drops interior edges and vertices at once. Faces need no such
    // test.
    for (ENTITY* e : MembersOf(copy)) {
        if (is_face(e)) faces.push_back(static_cast<FACE*>(e));
        else if (is_edge(e) && IsFreeEdge(static_cast<EDGE*>(e))) edges.push_back(static_cast<EDGE*>(e));
        else if (is_vertex(e) && IsFreeVertex(static_cast<VERTEX*>(e))) vertices.push_back(static_cast<VERTEX*>(e));
    }
    if (faces.empty() && edges.empty() && vertices.empty()) return;
    // The list's source is found first and then has to pass the stricter carrier lookup, because
    // its origin is read below.
    const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(ListSource(annotation->original()));
    if (carrier == nullptr) return;
    const KRVTQxEmbeddedName name = TQxThickenCarrierName(carrier);
    ENTITY* origin = carrier->origin();
    auto pairAll = [&](auto& list, auto& target) {
        for (auto* e : list) target.Add(e, name);
    };
    // The origin's kind selects one of the three lists. Copies of one face and two free edges from
    // an edge carrier pair just the two edges, both with the same name.
    if (is_face(origin)) pairAll(faces, p.faces);
    else if (is_edge(origin)) pairAll(edges, p.edges);
    else if (is_vertex(origin)) pairAll(vertices, p.vertices);
}

// Clears the naming attributes of the tool body's faces and returns those faces for matching by
// geometry. It has to run after the pairing, which still reads carriers, and before the tagging,
// whose new tags it would take away. Edges and vertices are left as they are.
std::vector<FACE*> TQxTagBldrOffset::StripToolFaces() {
    std::vector<FACE*> faces;
    if (ToolBody() == nullptr) return faces;
    TagUtil::get_all_faces(ToolBody(), faces);
    for (FACE* f : faces) TQxNameInPartition(f, [&] { RemoveAllNamingAttributes(f, 14, 2); });
    return faces;
}

// The one place where this builder makes thicken tags. The row decides whether the tag carries the
// builder's offset or 0, counts as offset side, is made in the entity's partition and enters the
// name index. The single name and the list are both noted as used, but reporting them is left to
// the caller.
TQxThickenTagAttrib* TQxTagBldrOffset::MakeTag(ENTITY* entity, const TQxOffsetRow& row,
                                               const KRVTQxEmbeddedName& name, const KRVTQxEmbeddedNameVec& names,
                                               TQxUsedNames& used) {
    auto make = [&] {
        return new TQxThickenTagAttrib(entity, get_featureIdentifier(), name, names,
                                       row.builderOffset ? Offset() : 0.0, row.isOffset, false, {0, 0},
                                       TagKindOf(entity), false);
    };
    // A row without the partition flag makes the tag in whatever partition is active, so the
    // caller answers for that.
    TQxThickenTagAttrib* tag = row.inPartition ? TQxNameInPartition(entity, make) : make();
    if (row.indexed) InsertNameAttributes(name, tag);
    used.Add(name);
    for (const KRVTQxEmbeddedName& n : names) used.Add(n);
    return tag;
}

void TQxTagBldrOffset::TagPairs(const Pairs& p, TQxUsedNames& used) {
    auto tagAll = [&](const auto& list) {
        for (const auto& [entity, name] : list.pairs) MakeTag(entity, c_pairRow, name, {}, used);
    };
    tagAll(p.faces);
    tagAll(p.edges);
    tagAll(p.vertices);
}

// ---- the plain offset

void TQxTagBldrOffset::ProcessAnnotationsOffset(const std::vector<ENTITY*>& annotations, std::vector<FACE*>& faces) {
    if (!Runs(Strategy::eOffset, false)) return;
    // Filled through references by the handlers below, which therefore must not outlive this call.
    Pairs p;
    using Self = TQxTagBldrOffset;
    const std::vector<TQxAnnotationHandler<Self>> pairing = {
        TQxOn<COPY_ANNOTATION, Self>([&](Self& b, COPY_ANNOTATION* a) { b.PairCopy(a, p); }),
        TQxOn<REVERT_TOL_ANNO, Self>([&](Self& b, REVERT_TOL_ANNO* a) {
            // A tolerance the kernel reverted leaves the carrier in a state of its own.
            TQxAttribTagEmbeddedName* carrier = AnyCarrier(a->entity(0));
            // Tests the two lowest bits of the state: 2 or 5 goes on, 0 or 4 is passed by.
            if (carrier == nullptr || (carrier->state() & 0x3) == 0) return;
            // The same entity is offered as an edge and as a vertex; the kind test in PairFree
            // lets at most one of the calls take it.
            b.ProcessBoundaryEdgesOfOffsetSurf(a->entity(1), carrier, p.edges.pairs, p.edges.paired);
            b.ProcessBoundaryVerticesOfOffsetSurf(a->entity(1), carrier, p.vertices.pairs, p.vertices.paired);
        }),
    };
    TQxDispatchAnnotations<Self>(*this, annotations, pairing);
    // The names are already held in the pairs, so the tool faces can lose theirs now.
    std::vector<FACE*> toolFaces = StripToolFaces();
    if (faces.size() > 1) {
        FacePairs byGeom;
        // Pairs found by geometry replace the annotation pairs only when matching succeeds for the
        // whole set and the counts agree. With 4 annotation pairs and 3 found by geometry, the
        // annotation pairs stay. Replacing the pair list is enough, since the tagging reads
        // nothing else.
        if (FindFacePairsByGeom(faces, toolFaces, byGeom) && byGeom.size() == p.faces.pairs.size())
            p.faces.pairs = byGeom;
    }
    TQxUsedNames used;
    TagPairs(p, used);
    // A second pass over the same annotations, run after the paired entities have their tags. It
    // handles vertices that an imprint made, which get a list of names in place of a single one.
    const std::vector<TQxAnnotationHandler<Self>> imprints = {
        TQxOn<IMPRINT_ANNOTATION, Self>([&](Self& b, IMPRINT_ANNOTATION* a) {
            ENTITY* vertex = a->get_new_ent();
            if (!is_vertex(vertex) || !IsFreeVertex(static_cast<VERTEX*>(vertex))) return;
            const TQxAttribTagEmbeddedName* blank = AnyCarrier(a->get_blank_ent());
            if (blank != nullptr && blank->fields().m_ownerKind == 1) return;
            // Holds at most two names, the tool side's before the blank side's; a side that is not
            // a carrier adds none.
            KRVTQxEmbeddedNameVec names;
            for (ENTITY* side : {a->get_tool_ent(), a->get_blank_ent()})
                if (const TQxAttribTagEmbeddedName* c = AnyCarrier(side)) names.push_back(NameOf(c));
            b.MakeTag(vertex, c_listRow, KRVTQxEmbeddedName(), names, used);
        }),
    };
    TQxDispatchAnnotations<Self>(*this, annotations, imprints);
    // Reported once at the end, so the names from both passes are included.
    used.Report(GetEmbeddedNameBuilder());
}

// Answers false, which makes the plain offset keep its annotation pairs; TQxTagBldrOffset_01
// supplies a real match.
bool TQxTagBldrOffset::FindFacePairsByGeom(std::vector<FACE*>&, std::vector<FACE*>&, FacePairs&) { return false; }

// ---- the use-thicken offset

void TQxTagBldrOffset::ProcessAnnotationsUseThicken(const std::vector<ENTITY*>& annotations) {
    if (!Runs(Strategy::eUseThicken, true)) return;
    // Changes the builder itself, so the value remains in force after this call.
    IsTowardsFaceNormal() = false;
    Pairs p;
    using Self = TQxTagBldrOffset;
    const std::vector<TQxAnnotationHandler<Self>> pairing = {
        TQxOn<COPY_ANNOTATION, Self>([&](Self& b, COPY_ANNOTATION* a) { b.PairCopy(a, p); }),
    };
    TQxDispatchAnnotations<Self>(*this, annotations, pairing);
    // The returned faces are not needed, because this strategy does no matching by geometry.
    StripToolFaces();
    TQxUsedNames used;
    TagPairs(p, used);
    // The moat's name, and the names of what the removed entity came from.
    auto removal = [&](ENTITY* entity, ENTITY* progenitors, ENTITY* moat, bool (*isKind)(const ENTITY*)) {
        // The handlers pass the kind they expect, and an entity of another kind gets no tag. The
        // tag's single name is null when the moat entity is not a carrier.
        if (!isKind(entity)) return;
        MakeTag(entity, c_listRow, NameOf(AnyCarrier(moat)), ListNames(progenitors), used);
    };
    const std::vector<TQxAnnotationHandler<Self>> removals = {
        TQxOn<REM_ANNO_EDGE, Self>(
            [&](Self&, REM_ANNO_EDGE* a) { removal(a->edge(), a->progenitors(), a->moat_entity(), &is_edge); }),
        TQxOn<REM_ANNO_VERTEX, Self>(
            [&](Self&, REM_ANNO_VERTEX* a) { removal(a->vertex(), a->progenitors(), a->moat_entity(), &is_vertex); }),
    };
    // Runs after TagPairs, so entities from removals get their tags last.
    TQxDispatchAnnotations<Self>(*this, annotations, removals);
    used.Report(GetEmbeddedNameBuilder());
}

// ---- the offset with side faces

void TQxTagBldrOffset::ProcessAnnotationsWithSide(const std::vector<ENTITY*>& annotations) {
    if (!Runs(Strategy::eWithSide, false)) return;
    using Self = TQxTagBldrOffset;
    // The handlers only collect into these lists; nothing is stripped or tagged until every
    // annotation has been seen. This is needed because a split or extension seen late can still
    // take a face out of the tweaked ones, and because the handlers read carriers that the strips
    // would remove.
    Pairs split;
    std::vector<VERTEX*> newVertices;
    std::vector<VERTEX*> sourceVertices;
    std::vector<ENTITY*> strip;
    std::vector<FACE*> tweaked;
    std::vector<EDGE*> tweakEdges;
    std::vector<VERTEX*> tweakVertices;
    std::vector<FACE*> extended;

    auto onSplit = [&](Self& b, SPLIT_ANNOTATION* a) {
        ENTITY* first = a->entity(0);
        ENTITY* second = a->entity(1);
        ENTITY* third = a->entity(2);
        // The three entities are used together: the first as carrier, the other two as what the
        // split left. If one is missing, the annotation is passed by.
        if (first == nullptr || second == nullptr || third == nullptr) return;
        if (is_face(third)) {
            // A carrier of any state will do here, as only its name is needed for the face.
            const TQxAttribTagEmbeddedName* carrier = AnyCarrier(first);
            if (carrier == nullptr) return;
            split.faces.Add(static_cast<FACE*>(third), TQxThickenCarrierName(carrier));
            if (!is_edge(second)) return;
            strip.push_back(second);
            // The edge the carrier came from also loses its name, but reading it takes a carrier
            // that passes the stricter lookup.
            if (const TQxAttribTagEmbeddedName* readable = TQxThickenCarrier(first); readable != nullptr &&
                                                                                       is_edge(readable->origin()))
                strip.push_back(readable->origin());
        } else if (is_edge(third)) {
            // Unlike the face case, this one cannot do without the origin, so the stricter lookup
            // is required from the start.
            const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(first);
            if (!is_vertex(second) || carrier == nullptr || !is_vertex(carrier->origin())) return;
            auto* edge = static_cast<EDGE*>(third);
            auto* newVertex = static_cast<VERTEX*>(second);
            auto* source = static_cast<VERTEX*>(carrier->origin());
            // A free edge shares the source vertex's name with both vertices. An edge that is not
            // free gets no tag, and it and both vertices are put down for stripping.
            if (b.IsFreeEdge(edge)) {
                const KRVTQxEmbeddedName name = TQxThickenCarrierName(carrier);
                split.edges.Add(edge, name);
                split.vertices.Add(newVertex, name);
                // A source vertex that takes part in two splits keeps the name of the first, since
                // Add ignores repeats.
                split.vertices.Add(source, name);
                newVertices.push_back(newVertex);
                sourceVertices.push_back(source);
            } else {
                strip.insert(strip.end(), {static_cast<ENTITY*>(edge), newVertex, source});
            }
        }
    };
    auto onTweak = [&](Self&, TWEAK_ANNO_FACE* a) {
        for (FACE* face : TQxFacesOf(a->entity(0))) {
            // Several annotations can name the same face; its edges and vertices are gathered only
            // once.
            if (Holds(tweaked, face)) continue;
            tweaked.push_back(face);
            std::vector<EDGE*> edges;
            TagUtil::get_all_edges(face, edges);
            for (EDGE* e : edges)
                if (IsFreeEdge(e)) AddOnce(tweakEdges, e);
            std::vector<VERTEX*> vertices;
            TagUtil::get_all_vertices(face, vertices);
            // Vertices must have free edges only, a stricter test than for the edges: a corner
            // where a shared edge also ends is left out.
            for (VERTEX* v : vertices)
                if (IsTrueFreeVertex(v)) AddOnce(tweakVertices, v);
        }
    };
    auto onExtended = [&](Self&, SHL_ANNO_EXTENDED_FACE* a) {
        for (FACE* face : TQxFacesOf(a->entity(0))) AddOnce(extended, face);
    };
    const std::vector<TQxAnnotationHandler<Self>> handlers = {
        TQxOn<SPLIT_ANNOTATION, Self>(onSplit),
        TQxOn<TWEAK_ANNO_FACE, Self>(onTweak),
        TQxOn<SHL_ANNO_EXTENDED_FACE, Self>(onExtended),
    };
    TQxDispatchAnnotations<Self>(*this, annotations, handlers);

    // A split or extended face is not tagged as tweaked, nor are its edges and vertices.
    auto untweak = [&](FACE* face) {
        // Does nothing for a face that was not tweaked. With F and G tweaked and G extended, G
        // goes from the list together with its edges and vertices, and F stays.
        const auto at = std::find(tweaked.begin(), tweaked.end(), face);
        if (at == tweaked.end()) return;
        tweaked.erase(at);
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(face, edges);
        for (EDGE* e : edges) tweakEdges.erase(std::remove(tweakEdges.begin(), tweakEdges.end(), e), tweakEdges.end());
        std::vector<VERTEX*> vertices;
        TagUtil::get_all_vertices(face, vertices);
        for (VERTEX* v : vertices)
            tweakVertices.erase(std::remove(tweakVertices.begin(), tweakVertices.end(), v), tweakVertices.end());
    };
    for (const auto& pair : split.faces.pairs) untweak(pair.first);
    for (FACE* face : extended) untweak(face);

    // Done before the split tags are made: a vertex can be in this list through one split and be
    // paired through another, and a later strip would take its new tag.
    for (ENTITY* e : strip) TQxNameInPartition(e, [&] { RemoveNamingAttributes(e, 2); });

    // These tags, and the strips just before them, are made in the partition active at the
    // call, not the entity's own: the one step that stays out of the entity's partition.
    TQxUsedNames used;
    auto tagSplit = [&](const auto& list, auto rowOf) {
        for (const auto& [entity, name] : list.pairs) {
            // The old names have to go before the new tag is made. The new name is safe in the
            // pair.
            RemoveNamingAttributes(entity, 2);
            MakeTag(entity, rowOf(entity), name, {}, used);
        }
    };
    auto plain = [](ENTITY*) { return c_splitRow; };
    tagSplit(split.faces, plain);
    tagSplit(split.edges, plain);
    // Both vertices of a split carry the same name but not the same row: if S was split into S and
    // N, S takes the source row and N the plain one.
    tagSplit(split.vertices, [&](VERTEX* v) { return Holds(sourceVertices, v) ? c_sourceVertexRow : c_splitRow; });

    auto tagTweaked = [&](const auto& list) {
        for (auto* entity : list) {
            const TQxAttribTagOffsetName* carrier = TQxAttribTagOffsetName::FindLeafOn(entity);
            // Without an offset carrier there is no name to give, so the entity is neither
            // stripped nor tagged.
            if (carrier == nullptr) continue;
            const KRVTQxEmbeddedName name = carrier->fields().m_name; // read before the strip takes the carrier
            TQxNameInPartition(entity, [&] { RemoveNamingAttributes(entity, 2); });
            MakeTag(entity, c_pairRow, name, {}, used);
        }
    };
    tagTweaked(tweaked);
    tagTweaked(tweakEdges);
    tagTweaked(tweakVertices);

    // An extended face keeps its name and has the change combined with it, where a tweaked one has
    // its name replaced.
    for (FACE* face : extended)
        TQxMarkAndCombine(face, get_featureIdentifier(),
                          [&]() -> TQxNameTagAttrib* { return new TQxModFaceTagAttrib(face, get_featureIdentifier()); });

    // Must follow the tagging of tweaked entities, which reads the offset carriers that this
    // removes in scope 9.
    for (FACE* face : tweaked) RemoveEmbeddedNameAttributes(face);
    used.Report(GetEmbeddedNameBuilder());
}

// ---- carriers in scope 9

void TQxTagBldrOffset::AttachEmbeddedNameAttributes(FACE* face) {
    if (Scheme() != 9) {
        TQxTagBldrThicken::AttachEmbeddedNameAttributes(face);
        return;
    }
    if (face == nullptr) return;
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    // Without a name builder the carriers are still attached, with null names.
    auto nameOf = [&](ENTITY* e) { return names != nullptr ? names->GetEmbeddedName(e) : KRVTQxEmbeddedName(); };
    auto attach = [&](ENTITY* e, bool free) {
        const KRVTQxEmbeddedName name = nameOf(e);
        TQxNameInPartition(e, [&] {
            // An offset carrier is added without looking for an earlier one. A plain carrier is
            // added only if none is there, so an edge that two faces share, visited from each,
            // ends up with one.
            if (free) new TQxAttribTagOffsetName(e, name);
            else if (TQxAttribTagEmbeddedName::FindLeafOn(e) == nullptr) new TQxAttribTagEmbeddedName(e, name);
        });
    };
    // The face itself always counts as offset side; for its edges and vertices OnOffsetSide
    // decides.
    attach(face, true);
    TQxForEdgesThenVertices(face, [&](ENTITY* e) { attach(e, OnOffsetSide(e)); });
}

void TQxTagBldrOffset::RemoveEmbeddedNameAttributes(ENTITY* entity) {
    if (Scheme() != 9) {
        TQxTagBldrThicken::RemoveEmbeddedNameAttributes(entity);
        return;
    }
    // Mirrors the attach step and picks the carrier type by the same test. An edge that was free
    // when attached and is shared now would have the other type looked up, so its offset carrier
    // would stay.
    TagUtil::LoseEntity(TQxAttribTagOffsetName::FindLeafOn(entity));
    TQxForEdgesThenVertices(entity, [](ENTITY* e) {
        if (OnOffsetSide(e)) TagUtil::LoseEntity(TQxAttribTagOffsetName::FindLeafOn(e));
        else TagUtil::LoseEntity(TQxAttribTagEmbeddedName::FindLeafOn(e));
    });
}

bool TQxTagBldrOffset::OnOffsetSide(ENTITY* edgeOrVertex) {
    if (is_edge(edgeOrVertex)) return IsFreeEdge(static_cast<EDGE*>(edgeOrVertex));
    // Vertices use the strict test, so a vertex where a shared edge ends is not on the offset
    // side. Anything but an edge or vertex answers false.
    return is_vertex(edgeOrVertex) && IsTrueFreeVertex(static_cast<VERTEX*>(edgeOrVertex));
}

// ---- version 01

bool TQxTagBldrOffset_01::FindFacePairsByGeom(std::vector<FACE*>& inputFaces, std::vector<FACE*>& toolFaces,
                                              FacePairs& pairs) {
    // Pairs each input face with the tool face that a ray from it hits. A single failure rejects
    // the whole match, possibly with some pairs already added, so the caller must use them only
    // when the answer is true.
    if (inputFaces.size() != toolFaces.size()) return false;
    std::vector<ENTITY*> targets(toolFaces.begin(), toolFaces.end());
    for (FACE* input : inputFaces) {
        if (input == nullptr) return false;
        PdGePoint3d point;
        if (!TagUtil::GetSamplePoint(input, point)) return false;
        // A sample point outside the face would send the ray from the wrong place; a point on the
        // boundary is accepted.
        if (TagUtil::point_in_face(point, input) == KRVTQ_point_outside_face) return false;
        PdGeVector3d direction = TagUtil::face_normal(input, point);
        // The ray leaves on the side the offset goes to, along the face normal or against it.
        if (!IsTowardsFaceNormal()) direction = -direction;
        std::vector<ENTITY*> hits;
        std::vector<double> parameters;
        TagUtil::ray_test_entities(point, direction, TagUtil::get_resabs(), 10, targets, hits, parameters);
        // Exactly one hit is demanded: none leaves the input without a partner, and two would
        // leave the choice open.
        if (hits.size() != 1 || !is_face(hits.front())) return false;
        auto* hit = static_cast<FACE*>(hits.front());
        std::vector<EDGE*> inputEdges;
        std::vector<EDGE*> hitEdges;
        TagUtil::get_all_edges(input, inputEdges);
        TagUtil::get_all_edges(hit, hitEdges);
        // A check on the hit: a face with 4 edges is not matched with one that has 5.
        if (inputEdges.size() != hitEdges.size()) return false;
        const TQxAttribTagEmbeddedName* carrier = TQxAttribTagEmbeddedName::FindLeafOn(input);
        // The name comes from the input face, so its carrier must still be in place when this
        // runs. A null name also rejects the match.
        if (carrier == nullptr || TQxThickenCarrierName(carrier).IsNull()) return false;
        pairs.emplace_back(hit, TQxThickenCarrierName(carrier));
    }
    return true;
}
