/*
 * Names the loft's result from the skin progenitor records on its entities, then numbers the
 * pieces of section edges and vertices that were split. The sections' generated names are first
 * mapped to start, middle or end, so SetLoftWireTag must have run before construction.
 * ProcessAnnotatedEntities names entities by record code and files each name with a partial
 * progenitor under that progenitor's tag. PostProcess then sorts the pieces along the original
 * section edge and sets order counts, start and end pieces first, because lateral faces and edges
 * copy their counts from them. Pieces of a middle section are sorted by walking the lateral faces.
 */
#include "builders/generative/TagBldrLoft02.h"

#include <algorithm>
#include <deque>

#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/WireWalk.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGeTol.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Proximity.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

using Sections = TQxLoftSections;
// The flags SetLoftWireTag gives a section edge. The two must agree, or a tag rewritten with this
// value would match no edge of the section.
constexpr std::uint32_t c_profileEdgeFlags = 258;

// Null in gives null out here and in GeneratedOf, so the result of a search, such as a common
// vertex, can be passed straight in.
TQxOrderedGenTagAttrib* OrderedOf(const ENTITY* e) { return e != nullptr ? TQxOrderedGenTagAttrib::FindOn(e) : nullptr; }

const TQxGenTagAttrib* GeneratedOf(const ENTITY* e) { return e != nullptr ? TQxGenTagAttrib::FindOn(e) : nullptr; }

// The stand-in's open chains end in a null successor where a wire's last coedge is its own
// successor: past a truly open end the walk stays where it is.
COEDGE* Successor(COEDGE* c) {
    COEDGE* next = TQxRingNext(c);
    return next != nullptr ? next : c;
}

// f(coedge) from `first` through the successors, until f answers false, the first coedge
// comes back (answered) or a coedge is its own successor (answered after it). Null when f
// stopped the walk.
template <class F>
COEDGE* WalkCoedges(COEDGE* first, F&& f) {
    for (COEDGE* c = first; c != nullptr;) {
        if (!f(c)) return nullptr;
        COEDGE* next = Successor(c);
        // In an open chain a, b, c this returns c; in a ring a, b, c it returns a. The section map
        // relies on the returned coedge to reach an open wire's last vertex.
        if (next == c || next == first) return next;
        c = next;
    }
    return nullptr;
}

// One loop of the face is walked; lateral edges on further loops are not seen by the side
// grouping.
COEDGE* FirstCoedgeOf(const FACE* face) {
    return face != nullptr && face->loop() != nullptr ? face->loop()->start() : nullptr;
}

PdGePoint3d PositionOf(VERTEX* v) { return v != nullptr ? TagUtil::get_position(v) : PdGePoint3d(); }

// The value is used only to put points in order along the section edge, as a map key or in a
// comparison of two ends.
double ParamOf(EDGE* sectionEdge, PdGePoint3d point) { return TagUtil::edge_rel_param(sectionEdge, point); }

template <class T>
bool Among(const std::list<T*>& list, const T* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The entity's edges or vertices from the kernel; a failed query fails the pass.
ENTITY_LIST Listed(outcome (*query)(ENTITY*, ENTITY_LIST&), ENTITY* entity) {
    ENTITY_LIST list;
    raise_if_failed(query(entity, list));
    return list;
}

// The name must not be null. The change is made in the partition of the entity that owns the name.
void SetCount(TQxOrderedGenTagAttrib* name, const KRVTQxGenTag& tag, const KRVTQxOrderCountData& data) {
    TQxNameInPartition(name->owner(), [&] { name->SetOrderCountData(tag, data); });
}

// Where consecutive pieces of a closed chain meet, by the junction's parameter along the
// section edge: the first pair met at a parameter stays, so two junctions at one parameter
// leave the map short.
template <class Piece>
using Junctions = std::map<double, std::pair<Piece*, Piece*>>;

// The pieces in the order of their start junctions: from the pair of the largest key, each
// junction's pair gives the piece that does not continue the one before.
template <class Piece>
bool EmitJunctions(const Junctions<Piece>& junctions, std::vector<Piece*>& sorted) {
    // More junctions than slots would write past the end of `sorted`, which the caller has sized
    // to the pieces and filled with nulls.
    if (junctions.empty() || junctions.size() > sorted.size()) return false;
    // The chain is a ring, so the piece ending at the first junction began at the last one. Take
    // (C,A) at 0, (A,B) at 0.3 and (B,C) at 0.7. The reference starts as (B,C); C is shared, so A
    // comes first. Then A is shared with (C,A), giving B, and B with (A,B), giving C.
    std::pair<Piece*, Piece*> reference = junctions.rbegin()->second;
    std::size_t slot = 0;
    for (const auto& [t, pair] : junctions) {
        Piece* piece = nullptr;
        if (pair.first == reference.first || pair.first == reference.second)
            piece = pair.second;
        else if (pair.second == reference.first || pair.second == reference.second)
            piece = pair.first;
        sorted[slot++] = piece;
        reference = pair;
    }
    // A null is left where two neighbouring pairs share no piece, or at the tail when there are
    // fewer junctions than pieces. Either means the order is incomplete.
    return std::find(sorted.begin(), sorted.end(), nullptr) == sorted.end();
}

// The two overloads let ChainSide work for both chains: edges are linked by a vertex, faces by a
// group of lateral edges.
bool IsEmptyLink(const VERTEX* v) { return v == nullptr; }
bool IsEmptyLink(const std::vector<EDGE*>& edges) { return edges.empty(); }

// One side of an open chain: from `start` across `link`, next(current, link, nextLink)
// gives the following piece, put at the chain's front or back. A side ends without a next
// piece, at one that is not among the remaining ones, after as many steps as there were
// pieces, or when the list is used up; an empty next link ends it after the piece. `link`
// is left at the side's last link.
template <class Piece, class Link, class Next>
void ChainSide(std::list<Piece*>& rest, Piece* start, Link& link, bool front, std::deque<Piece*>& chain,
               std::size_t bound, Next&& next) {
    Piece* current = start;
    for (std::size_t step = 0; step < bound && !rest.empty(); ++step) {
        Link nextLink{};
        Piece* piece = next(current, link, nextLink);
        // The neighbour found may belong to another section edge or be in the chain already; being
        // among the remaining pieces is what admits it.
        if (piece == nullptr || !Among(rest, piece)) return;
        if (front)
            chain.push_front(piece);
        else
            chain.push_back(piece);
        // For edges `next` searches this same list, so a piece left in it could be found again
        // from its other end.
        rest.remove(piece);
        // Returning before `link` is updated keeps the link by which this last piece was entered.
        // EndPointOfChain has to allow for that.
        if (IsEmptyLink(nextLink)) return;
        link = nextLink;
        current = piece;
    }
}

// An open chain of the pieces from the first one, whose two links links(first, front, back)
// gives, each side chained by next (over `rest`, the pieces not yet taken) as far as it
// goes. False when a piece is left over or the first has no links; `front` and `back` are
// left at the chain's end links, for the caller to tell its direction (a lone piece has
// none: only `sorted` is filled).
template <class Piece, class Link, class Links, class Next>
bool SortOpenChain(std::list<Piece*>& rest, std::vector<Piece*>& sorted, Link& front, Link& back, Links&& links,
                   Next&& next) {
    const std::size_t n = rest.size();
    if (n == 0 || sorted.size() != n) return false;
    Piece* first = rest.front();
    // The first piece leaves the list before the search, otherwise an edge would be found as its
    // own neighbour.
    rest.pop_front();
    if (n == 1) {
        sorted[0] = first;
        return true;
    }
    if (!links(first, front, back)) return false;
    std::deque<Piece*> chain{first};
    // The first piece may lie anywhere in the chain, so both sides are grown. For pieces listed B,
    // A, C of a chain A-B-C, the front side adds A before B and the back side adds C after it.
    ChainSide(rest, first, front, true, chain, n, next);
    ChainSide(rest, first, back, false, chain, n, next);
    // A piece left over is not connected to the chain, and no order is given for a group in two
    // parts.
    if (!rest.empty() || chain.size() != n) return false;
    sorted.assign(chain.begin(), chain.end());
    return true;
}

} // namespace

// ---- sections

TQxLoftSections::TQxLoftSections(const std::vector<BODY*>& bodies) {
    // Without bodies the section pointers keep their defaults, and ProcessAnnotatedEntities does
    // nothing when `first` is null. With a single body `first` and `last` are the same and its
    // names count as start section.
    if (bodies.empty()) return;
    const std::size_t n = bodies.size();
    first = bodies.front();
    last = bodies.back();
    if (n > 2) middle.assign(bodies.begin() + 1, bodies.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        WIRE* wire = bodies[i] != nullptr ? TagUtil::get_wire(bodies[i]) : nullptr;
        if (wire == nullptr || wire->coedge() == nullptr) continue;
        const ESectionType type = i == 0 ? eStartSection : i == n - 1 ? eEndSection : eMiddleSection;
        COEDGE* endedOn = WalkCoedges(wire->coedge(), [&](COEDGE* c) {
            // An edge of zero length is not entered, but its start vertex is, since a point
            // section is named by that vertex.
            if (c->edge() != nullptr && c->edge()->length() != 0.0) Enter(c->edge(), type);
            Enter(c->start(), type);
            return true;
        });
        // The walk enters start vertices only, so the far end of an open wire is added here. For a
        // ring the walk ended on the first coedge, whose end vertex is in the map already.
        if (endedOn != nullptr && endedOn->edge() != nullptr && endedOn->edge()->length() != 0.0)
            Enter(endedOn->end(), type);
    }
}

void TQxLoftSections::Enter(const ENTITY* named, ESectionType type) {
    // `emplace` keeps the first entry, so a tag met in two sections stays with the earlier one.
    if (const TQxGenTagAttrib* g = GeneratedOf(named)) sectionOfTag.emplace(g->GetGenTag(), type);
}

TQxLoftSections::ESectionType TQxLoftSections::TypeOf(const KRVTQxGenTag& tag) const {
    const auto it = sectionOfTag.find(tag);
    return it != sectionOfTag.end() ? it->second : eNoSection;
}

// ---- the builder

TQxTagBldrLoft_02::TQxTagBldrLoft_02(const KRVTQ::KRVHVxTaggingScope& scope, KRVTQxComputeStageId stage,
                                     const KRVTQxFeatureIdentifier& feature, const std::vector<BODY*>& sections,
                                     bool firstFlag, bool secondFlag)
    : TQxTagBldrLoft(scope, stage, feature, firstFlag, secondFlag), m_sections(sections) {
    // When both ends are points the sides of a lateral face may not be told apart by their names,
    // so the side grouping switches to GetFirstAndSecondEdges_LoftTo2Pts.
    m_bothEndsPoints = m_sections.first != nullptr && s_bIsDegenerateEdge(m_sections.first) &&
                       s_bIsDegenerateEdge(m_sections.last);
}

TQxTagBldrLoft_02::~TQxTagBldrLoft_02() = default;

void TQxTagBldrLoft_02::ProcessAnnotations(const std::vector<ENTITY*>&) {}

void TQxTagBldrLoft_02::ProcessWireBreakUpData(WIRE*) {}

// Only the wire's first edge is tested, and its length must be exactly zero. A missing body, wire
// or edge counts as not degenerate.
bool TQxTagBldrLoft_02::s_bIsDegenerateEdge(BODY* section) {
    WIRE* wire = section != nullptr ? TagUtil::get_wire(section) : nullptr;
    if (wire == nullptr || wire->coedge() == nullptr || wire->coedge()->edge() == nullptr) return false;
    return wire->coedge()->edge()->length() == 0.0;
}

// A role gives the entity kind a record code may name, the section its datum must lie on, and the
// map that collects its partial names. Codes absent from the table give null and the record is
// passed over. Only code 8 has a second map, because a lateral face can be cut from an edge or
// from a vertex.
const TQxTagBldrLoft_02::Role* TQxTagBldrLoft_02::RoleOf(std::int32_t code) {
    using B = TQxTagBldrLoft_02;
    auto face = [](const ENTITY* e) { return is_face(e); };
    auto edge = [](const ENTITY* e) { return is_edge(e); };
    auto vertex = [](const ENTITY* e) { return is_vertex(e); };
    //                      code  kind    section the datum lies on   pairs                   by second flag       lateral edge
    static const Role roles[] = {
        {8, face, Sections::eNoSection, &B::m_latFaceByEdgePairs, &B::m_latFaceByVertexPairs, false},
        {9, edge, Sections::eNoSection, &B::m_latEdgePairs, nullptr, true},
        {10, edge, Sections::eStartSection, &B::m_startEdgePairs, nullptr, false},
        {11, edge, Sections::eEndSection, &B::m_endEdgePairs, nullptr, false},
        {12, vertex, Sections::eStartSection, &B::m_startVertexPairs, nullptr, false},
        {13, vertex, Sections::eEndSection, &B::m_endVertexPairs, nullptr, false},
    };
    for (const Role& r : roles)
        if (r.code == code) return &r;
    return nullptr;
}

void TQxTagBldrLoft_02::ProcessAnnotatedEntities(const void* context) {
    // Without sections there is nothing to name from.
    if (m_sections.first == nullptr) return;
    constexpr auto c_allKinds = static_cast<KRVEAnnoEntityType>(13);
    TQxForEachAnnotatedEntity(context, c_allKinds, [&](ENTITY* entity, const std::vector<void*>& records) {
        std::vector<const SkinProgenitor*> kept;
        TQxForEachRecordOf<SkinProgenitor>(records, [&](SkinProgenitor* r) {
            // Equal records on one entity are reduced to the first, so a repeated record does not
            // name the entity again.
            if (std::none_of(kept.begin(), kept.end(), [&](const SkinProgenitor* k) { return SameRecord(k, r); }))
                kept.push_back(r);
        });
        for (const SkinProgenitor* r : kept) {
            const std::int32_t code = r->get_type();
            // The cap codes need nothing from the record: the name is built from the section's
            // profile number.
            if (code == 6 || code == 7) {
                ProcessCapFace(code == 6, entity);
            } else if (const Role* role = RoleOf(code)) {
                // Lateral faces and edges may come from any section, so their datum is not
                // checked. For start and end roles it must lie on the matching section.
                if (role->section == Sections::eNoSection || IsSectionTypeValid(r, role->section))
                    ProcessKind(*role, r, entity);
            }
        }
    });
    // Numbering waits until all entities are named, because the count in "i of n" needs the
    // complete group of pieces.
    if (m_postProcess) PostProcess();
}

// Progenitors are compared by position, so the same ones in another order make a different record.
// One without a carrier makes the records unequal, and both are then kept.
bool TQxTagBldrLoft_02::SameRecord(const SkinProgenitor* a, const SkinProgenitor* b) {
    if (a->get_type() != b->get_type() || a->get_progenitors_count() != b->get_progenitors_count()) return false;
    for (int i = 0; i < a->get_progenitors_count(); ++i) {
        ATTRIB_TAG* ta = nullptr;
        ATTRIB_TAG* tb = nullptr;
        int wa = 1, sa = 0, wb = 1, sb = 0;
        a->get_progenitors_data(i, ta, wa, sa);
        b->get_progenitors_data(i, tb, wb, sb);
        const TQxAttribTagEmbeddedOrderedGenTag* ca = CarrierOf(ta);
        const TQxAttribTagEmbeddedOrderedGenTag* cb = CarrierOf(tb);
        if (ca == nullptr || cb == nullptr || wa != wb || sa != sb) return false;
        if (ca->fields().m_orderedGenTag != cb->fields().m_orderedGenTag) return false;
    }
    return true;
}

void TQxTagBldrLoft_02::ProcessCapFace(bool start, ENTITY* face) {
    if (!is_face(face)) return;
    KRVTQxOrderedGenTag tag;
    // The number is read from the original section, not from the face's neighbours, so a cap split
    // into several faces carries one name throughout.
    tag.SetLoftProfileFaceTag(GetLoftProfileId(start ? m_sections.first : m_sections.last));
    CreateGenTagAttrib(face, tag);
}

bool TQxTagBldrLoft_02::IsSectionTypeValid(const SkinProgenitor* record, Sections::ESectionType wanted) const {
    // A record with several progenitors is accepted without a look at their sections; only a
    // single one is checked.
    if (record->get_progenitors_count() > 1) return true;
    ATTRIB_TAG* tag = nullptr;
    int whole = 1, second = 0;
    if (!record->get_progenitors_data(0, tag, whole, second)) return false;
    const TQxAttribTagEmbeddedOrderedGenTag* c = CarrierOf(tag);
    // The tag is looked up as the carrier holds it, before any change of flags. That works for a
    // closing vertex too, because the section map holds vertices under their own names.
    return c != nullptr && m_sections.TypeOf(c->fields().m_orderedGenTag.GenTag()) == wanted;
}

TQxOrderedGenTagAttrib* TQxTagBldrLoft_02::CreateOrderedGenTagAttribAndGetPartialData(
    const SkinProgenitor* record, ENTITY* entity, std::vector<std::pair<KRVTQxGenTag, bool>>& partials) {
    std::vector<Datum> items;
    for (int i = 0; i < record->get_progenitors_count(); ++i) {
        ATTRIB_TAG* tag = nullptr;
        // The starting values describe a whole progenitor with a zero second value.
        Datum d{KRVTQxOrderedGenTag(), 1, 0};
        if (!record->get_progenitors_data(i, tag, d.whole, d.second)) continue;
        const TQxAttribTagEmbeddedOrderedGenTag* c = CarrierOf(tag);
        if (c == nullptr) continue;
        d.tag = c->fields().m_orderedGenTag;
        // The vertex of a closed profile edge stands for the edge, and only for a part of it.
        if ((d.tag.GetFlags() & c_closedProfileVertex) == c_closedProfileVertex) {
            // With the edge's flags the tag falls into the same group as tags that come from the
            // edge itself, and the numbering can find that edge in the section's wire. This must
            // precede the duplicate test below, so that equal data from edge and vertex become
            // one.
            d.whole = 0;
            KRVTQxGenTag g = d.tag.GenTag();
            g.SetFlags(c_profileEdgeFlags);
            d.tag.SetGenTag(g);
        }
        if (std::find(items.begin(), items.end(), d) == items.end()) items.push_back(d);
    }
    std::vector<KRVTQxOrderedGenTag> tags;
    for (const Datum& d : items) tags.push_back(d.tag);
    TQxOrderedGenTagAttrib* made = CreateOrderedGenTagAttrib(entity, tags);
    // Only progenitors of which the entity covers a part are reported, each with whether its
    // second value is set. Whole ones are named but need no number.
    for (const Datum& d : items)
        if (d.whole == 0) partials.emplace_back(d.tag.GenTag(), d.second != 0);
    return made;
}

void TQxTagBldrLoft_02::ProcessKind(const Role& role, const SkinProgenitor* record, ENTITY* entity) {
    if (!role.suits(entity)) return;
    std::vector<std::pair<KRVTQxGenTag, bool>> partials;
    TQxOrderedGenTagAttrib* made = CreateOrderedGenTagAttribAndGetPartialData(record, entity, partials);
    // The edge is recorded even when its name was already there and none was made, since the
    // grouping of a face's sides depends on knowing its lateral edges.
    if (role.lateralEdge) m_lateralEdges.push_back(static_cast<EDGE*>(entity));
    // Without a new name there is nothing to file. Otherwise one filed name is enough to request
    // the numbering.
    if (partials.empty() || made == nullptr) return;
    m_postProcess = true;
    // A name with several partial tags is filed under each and gets an order count for each. The
    // second value matters only for a role with a second map; elsewhere the first map takes both.
    for (const auto& [tag, second] : partials)
        (this->*(second && role.pairsBySecond != nullptr ? role.pairsBySecond : role.pairs)).Insert(tag, made);
}

// ---- numbering: the passes

void TQxTagBldrLoft_02::PostProcess() {
    // The order matters. The lateral passes read the counts the start and end passes have set, and
    // the lateral edge pass skips edges already counted by the middle section work in the pass
    // before it.
    if (!m_postProcess) return;
    PostProcess_StartEdgesAndVertices();
    PostProcess_EndEdgesAndVertices();
    PostProcess_LateralFacesFromEdge();
    PostProcess_LateralEdgesFromVertex();
    PostProcess_LateralFacesFromVertex();
}

void TQxTagBldrLoft_02::PostProcess_StartEdgesAndVertices() {
    PostProcess_EdgesAndVertices(m_sections.first, m_startEdgePairs, m_startVertexPairs);
}

void TQxTagBldrLoft_02::PostProcess_EndEdgesAndVertices() {
    PostProcess_EdgesAndVertices(m_sections.last, m_endEdgePairs, m_endVertexPairs);
}

void TQxTagBldrLoft_02::PostProcess_EdgesAndVertices(BODY* section, const Pairs& edges, const Pairs& vertices) {
    if (!edges.empty()) {
        // The result of the numbering is not used: a group that cannot be sorted stays without
        // counts and the next tag is still tried.
        for (const auto& [tag, names] : edges) {
            std::vector<TQxOrderedGenTagAttrib*> pieces = names;
            s_AssignOrderCountForStartOrEndEdgesVertices(section, tag, pieces);
        }
        return;
    }
    // Without split edges a count is set only when one tag has exactly one partial vertex, which
    // becomes 1 of 1. Where edges were split, the vertices between them are numbered along with
    // the edges.
    if (vertices.size() != 1) return;
    const auto& [tag, names] = *vertices.begin();
    if (names.size() == 1 && names.front() != nullptr) SetCount(names.front(), tag, KRVTQxOrderCountData(1, 1));
}

// A middle section has no face or edge of its own at the loft's ends, so it has no pairs and the
// answer is null.
const TQxTagBldrLoft_02::Pairs* TQxTagBldrLoft_02::EndPairs(Sections::ESectionType type, bool vertices) const {
    if (type == Sections::eStartSection) return vertices ? &m_startVertexPairs : &m_startEdgePairs;
    if (type == Sections::eEndSection) return vertices ? &m_endVertexPairs : &m_endEdgePairs;
    return nullptr;
}

void TQxTagBldrLoft_02::PostProcess_LateralFacesFromEdge() {
    for (const auto& [tag, names] : m_latFaceByEdgePairs) {
        const Sections::ESectionType type = m_sections.TypeOf(tag);
        if (type == Sections::eNoSection) continue;
        if (type == Sections::eMiddleSection) {
            for (BODY* body : m_sections.middle) {
                WIRE* wire = body != nullptr ? TagUtil::get_wire(body) : nullptr;
                if (wire == nullptr || wire->coedge() == nullptr) continue;
                const TQxGenTagAttrib* g = GeneratedOf(wire->coedge()->edge());
                if (g == nullptr || !(g->GetGenTag() == tag)) continue;
                // One call numbers all faces filed under the tag, so the search for the section
                // stops here.
                AssignOrderCountForLatFacesEdgesFromMidSection(wire, tag);
                break;
            }
            continue;
        }
        std::vector<ENTITY*> candidates;
        // EndPairs is not null at this point, as only the start and end sections are left.
        s_CollectOwners(tag, *EndPairs(type, false), candidates);
        for (TQxOrderedGenTagAttrib* name : names) {
            if (name == nullptr || !is_face(name->owner())) continue;
            ENTITY* match = nullptr;
            KRVTQxOrderCountData data;
            // A face takes the number of the end edge it borders: next to piece 2 of 3 it becomes
            // 2 of 3. An end edge that received no number passes none on.
            if (s_GetMatchEntityAndOrderCountData(Listed(&api_get_edges, name->owner()), candidates, tag, match, data) &&
                data.Count() >= 1)
                SetCount(name, tag, data);
        }
    }
}

void TQxTagBldrLoft_02::PostProcess_LateralEdgesFromVertex() {
    for (const auto& [tag, names] : m_latEdgePairs) {
        const Sections::ESectionType type = m_sections.TypeOf(tag);
        const Pairs* ends = EndPairs(type, true);
        if (ends == nullptr) continue;
        std::vector<ENTITY*> candidates, owners;
        s_CollectOwners(tag, *ends, candidates);
        // The chain begins with the edges filed under this tag, so that a count can be carried
        // from piece to piece of one lateral edge.
        s_CollectOwners(tag, m_latEdgePairs, owners);
        std::list<EDGE*> chain;
        for (ENTITY* e : owners)
            if (is_edge(e)) chain.push_back(static_cast<EDGE*>(e));
        for (TQxOrderedGenTagAttrib* name : names) {
            // An edge counted already, by the middle section work or by the spreading below in an
            // earlier turn, is left as it is.
            if (name == nullptr || name->GetOrderCountData(tag).Count() != 0 || !is_edge(name->owner())) continue;
            auto* edge = static_cast<EDGE*>(name->owner());
            ENTITY* match = nullptr;
            KRVTQxOrderCountData data;
            if (!s_GetMatchEntityAndOrderCountData(Listed(&api_get_vertices, edge), candidates, tag, match, data) ||
                data.Count() == 0)
                continue;
            SetCount(name, tag, data);
            // The walk leaves from the end opposite the matched vertex. The edge itself is taken
            // out first, or the search would return it.
            VERTEX* free = match == edge->start() ? edge->end() : match == edge->end() ? edge->start() : nullptr;
            chain.remove(edge);
            // The pieces of a split lateral edge share one number: if the end vertex is 1 of 2 and
            // the edge was cut in three, all three become 1 of 2. Each step removes an edge, so
            // the loop ends even on a ring.
            while (free != nullptr && !chain.empty()) {
                VERTEX* other = nullptr;
                EDGE* next = s_FindNextEdgeForSortedChain(chain, free, other);
                if (next == nullptr) break;
                if (TQxOrderedGenTagAttrib* nextName = OrderedOf(next)) SetCount(nextName, tag, data);
                chain.remove(next);
                free = other;
            }
        }
    }
}

// The counterpart of the pass from edges: the face touches the numbered datum at a vertex and
// takes that vertex's count. Tags of a middle section are skipped.
void TQxTagBldrLoft_02::PostProcess_LateralFacesFromVertex() {
    for (const auto& [tag, names] : m_latFaceByVertexPairs) {
        const Pairs* ends = EndPairs(m_sections.TypeOf(tag), true);
        if (ends == nullptr) continue;
        std::vector<ENTITY*> candidates;
        s_CollectOwners(tag, *ends, candidates);
        for (TQxOrderedGenTagAttrib* name : names) {
            if (name == nullptr || !is_face(name->owner())) continue;
            ENTITY* match = nullptr;
            KRVTQxOrderCountData data;
            if (s_GetMatchEntityAndOrderCountData(Listed(&api_get_vertices, name->owner()), candidates, tag, match,
                                                  data) &&
                data.Count() >= 1)
                SetCount(name, tag, data);
        }
    }
}

// ---- start and end edges

bool TQxTagBldrLoft_02::s_AssignOrderCountForStartOrEndEdgesVertices(BODY* section, const KRVTQxGenTag& tag,
                                                                     std::vector<TQxOrderedGenTagAttrib*>& names) {
    EDGE* sectionEdge = nullptr;
    // The original section edge with this tag gives the direction in which the pieces are counted.
    // Without it there is no order and nothing is numbered.
    if (section == nullptr || !s_GetEdgeFromOrigWire(TagUtil::get_wire(section), tag, sectionEdge)) return false;
    std::list<EDGE*> pieces;
    for (TQxOrderedGenTagAttrib* name : names) {
        // One name that is not on an edge rejects the whole group, because the number of pieces
        // would be wrong.
        if (name == nullptr || !is_edge(name->owner())) return false;
        pieces.push_back(static_cast<EDGE*>(name->owner()));
    }
    const auto n = static_cast<std::int32_t>(pieces.size());
    const bool closed = s_IsClosedEdge(sectionEdge);
    std::vector<EDGE*> sorted(pieces.size(), nullptr);
    if (!(closed ? s_SortStartOrEndEdges_Closed(pieces, sectionEdge, sorted)
                 : s_SortStartOrEndEdges_Open(pieces, sectionEdge, sorted)))
        return false;
    // An open edge in three pieces has two vertices between them, so edges run 1 to 3 of 3 and
    // vertices 1 to 2 of 2. A closed edge has as many vertices as pieces.
    const std::int32_t vertexCount = closed ? n : n - 1;
    // For a closed edge the last piece precedes the first, so the vertex between those two is
    // visited first. An open edge has nothing before its first piece.
    EDGE* previous = closed ? sorted.back() : nullptr;
    std::int32_t edgeCounter = 1, vertexCounter = 1;
    for (EDGE* piece : sorted) {
        TQxOrderedGenTagAttrib* name = OrderedOf(piece);
        if (name == nullptr) return false;
        SetCount(name, tag, KRVTQxOrderCountData(edgeCounter++, n));
        if (previous != nullptr) {
            TQxOrderedGenTagAttrib* between = OrderedOf(s_FindCommonVertex(piece, previous));
            if (between == nullptr) return false;
            // A vertex without this tag is passed over and uses up no number. Where the function
            // gives up halfway, counts already set remain.
            if (between->ContainsGenTag(tag)) SetCount(between, tag, KRVTQxOrderCountData(vertexCounter++, vertexCount));
        }
        previous = piece;
    }
    return true;
}

bool TQxTagBldrLoft_02::s_SortStartOrEndEdges_Closed(std::list<EDGE*> pieces, EDGE* sectionEdge,
                                                     std::vector<EDGE*>& sorted) {
    const std::size_t n = pieces.size();
    // A single piece has no junction with another piece, so a closed edge needs at least two.
    if (n < 2 || sorted.size() != n) return false;
    EDGE* first = pieces.front();
    pieces.pop_front();
    VERTEX* current = first->end();
    EDGE* previous = first;
    Junctions<EDGE> junctions;
    for (std::size_t step = 0; step < n; ++step) {
        VERTEX* other = nullptr;
        EDGE* next = s_FindNextEdgeForSortedChain(pieces, current, other);
        if (next == nullptr) break;
        junctions.emplace(ParamOf(sectionEdge, PositionOf(current)), std::make_pair(previous, next));
        pieces.remove(next);
        // The first piece is kept out for one step so that it is not found from its own end, then
        // returned so that the ring can close on it. For A, B, C the junctions are (A,B), (B,C)
        // and (C,A).
        if (step == 0) pieces.push_back(first);
        current = other;
        previous = next;
    }
    // All n junctions must be there at distinct parameters; an open or interrupted chain gives
    // fewer and fails.
    return junctions.size() >= n && EmitJunctions(junctions, sorted);
}

bool TQxTagBldrLoft_02::s_SortStartOrEndEdges_Open(std::list<EDGE*> pieces, EDGE* sectionEdge,
                                                   std::vector<EDGE*>& sorted) {
    VERTEX* front = nullptr;
    VERTEX* back = nullptr;
    auto ends = [](EDGE* first, VERTEX*& f, VERTEX*& b) {
        f = first->start();
        b = first->end();
        return true;
    };
    // `pieces` is the list SortOpenChain is emptying, so the search sees only what has not been
    // taken.
    auto next = [&](EDGE*, VERTEX* free, VERTEX*& other) { return s_FindNextEdgeForSortedChain(pieces, free, other); };
    if (!SortOpenChain(pieces, sorted, front, back, ends, next)) return false;
    // Counting runs with the section edge's parameter. If the front lies at 0.9 and the back at
    // 0.1, the chain was built backwards and is turned round.
    if (sorted.size() > 1 && ParamOf(sectionEdge, PositionOf(front)) > ParamOf(sectionEdge, PositionOf(back)))
        std::reverse(sorted.begin(), sorted.end());
    return true;
}

// ---- shared steps

bool TQxTagBldrLoft_02::s_GetEdgeFromOrigWire(WIRE* wire, const KRVTQxGenTag& tag, EDGE*& edge) {
    edge = nullptr;
    if (wire == nullptr || wire->coedge() == nullptr) return false;
    WalkCoedges(wire->coedge(), [&](COEDGE* c) {
        const TQxGenTagAttrib* g = GeneratedOf(c->edge());
        // An edge without a generated name ends the search, so a tagged edge beyond it is not
        // found. Finding the tag ends it as well.
        if (g == nullptr) return false;
        if (g->GetGenTag() == tag) edge = c->edge();
        return edge == nullptr;
    });
    return edge != nullptr;
}

bool TQxTagBldrLoft_02::s_GetAllEdgesFromOrigWire(WIRE* wire, const KRVTQxGenTag& tag, std::vector<EDGE*>& out) {
    EDGE* sectionEdge = nullptr;
    // The tagged edge goes first, so a later search for an intersection tries it before the wire's
    // other edges.
    if (s_GetEdgeFromOrigWire(wire, tag, sectionEdge)) out.push_back(sectionEdge);
    std::vector<EDGE*> all;
    if (wire != nullptr) TagUtil::get_all_edges(wire, all);
    for (EDGE* e : all)
        if (e != sectionEdge) out.push_back(e);
    return !out.empty();
}

EDGE* TQxTagBldrLoft_02::s_FindNextEdgeForSortedChain(const std::list<EDGE*>& edges, const VERTEX* vertex,
                                                      VERTEX*& other) {
    other = nullptr;
    // The first edge in list order that touches the vertex is taken. `other` is its opposite end,
    // and is the same vertex again when the edge is closed.
    for (EDGE* e : edges) {
        if (e == nullptr) continue;
        if (e->start() == vertex) {
            other = e->end();
            return e;
        }
        if (e->end() == vertex) {
            other = e->start();
            return e;
        }
    }
    return nullptr;
}

VERTEX* TQxTagBldrLoft_02::s_FindCommonVertex(const EDGE* a, const EDGE* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    // When two edges share both vertices the order of these tests decides which one is returned.
    if (a->end() == b->start()) return a->end();
    if (a->start() == b->end()) return a->start();
    if (a->end() == b->end()) return a->end();
    if (a->start() == b->start()) return a->start();
    return nullptr;
}

void TQxTagBldrLoft_02::s_CollectOwners(const KRVTQxGenTag& tag, const Pairs& pairs, std::vector<ENTITY*>& out) {
    // Owners are added to whatever `out` already holds, and null names are passed over.
    for (TQxOrderedGenTagAttrib* name : pairs.Get(tag))
        if (name != nullptr) out.push_back(name->owner());
}

bool TQxTagBldrLoft_02::s_GetMatchEntityAndOrderCountData(const ENTITY_LIST& list,
                                                          const std::vector<ENTITY*>& candidates,
                                                          const KRVTQxGenTag& tag, ENTITY*& entity,
                                                          KRVTQxOrderCountData& data) {
    for (int i = 0; i < list.count(); ++i) {
        ENTITY* e = list[i];
        if (std::find(candidates.begin(), candidates.end(), e) == candidates.end()) continue;
        const TQxOrderedGenTagAttrib* name = OrderedOf(e);
        if (name == nullptr || !name->ContainsGenTag(tag)) continue;
        entity = e;
        // The count may still be zero when the name was never numbered, so a true result does not
        // mean there is a number; the callers test Count(). On false the two outputs are
        // unchanged.
        data = name->GetOrderCountData(tag);
        return true;
    }
    return false;
}

bool TQxTagBldrLoft_02::s_AreEqualEdges_BackwardOrForward(const std::vector<EDGE*>& a, const std::vector<EDGE*>& b) {
    // Neighbouring faces run along their shared edges in opposite directions, so the same side
    // appears reversed in one of them. Two empty groups compare equal, which is why callers rule
    // those out first.
    return a.size() == b.size() && (std::equal(a.begin(), a.end(), b.begin()) || std::equal(a.begin(), a.end(), b.rbegin()));
}

bool TQxTagBldrLoft_02::s_IsPointOnOneOfEdges(const std::vector<EDGE*>& edges, const PdGePoint3d& point) {
    return std::any_of(edges.begin(), edges.end(),
                       [&](EDGE* e) { return e != nullptr && TagUtil::is_point_on_edge(e, point, PdGeContext::gTol); });
}

bool TQxTagBldrLoft_02::s_GetIntersectionPoint(EDGE* edge, const std::vector<EDGE*>& edges, bool bounded,
                                               PdGePoint3d& point) {
    if (edge == nullptr || edge->geometry() == nullptr) return false;
    for (EDGE* other : edges) {
        if (other == nullptr || other->geometry() == nullptr) continue;
        std::vector<KRV::position> points;
        // A pair the kernel cannot intersect gives no point; the next pair is tried.
        if (!api_intersect_curves(edge->geometry(), other->geometry(), bounded, points).ok()) continue;
        for (const KRV::position& p : points) {
            const PdGePoint3d at(p.x(), p.y(), p.z());
            // The kernel bounds the curves; an edge is bounded by its own ends too.
            if (bounded && !(s_IsPointOnOneOfEdges({edge}, at) && s_IsPointOnOneOfEdges({other}, at))) continue;
            point = at;
            return true;
        }
    }
    return false;
}

bool TQxTagBldrLoft_02::s_GetIntersectionPoint(const std::vector<EDGE*>& a, const std::vector<EDGE*>& b, bool bounded,
                                               PdGePoint3d& point) {
    // The search stops at the first edge of `a` with a hit, so `point` belongs to that edge; it is
    // not the nearest of several.
    return std::any_of(a.begin(), a.end(), [&](EDGE* e) { return s_GetIntersectionPoint(e, b, bounded, point); });
}

bool TQxTagBldrLoft_02::s_IsClosedEdge(EDGE* edge) {
    VERTEX* start = TagUtil::get_start_vertex(edge);
    VERTEX* end = TagUtil::get_end_vertex(edge);
    if (start == nullptr || end == nullptr) return false;
    // Closure is judged by position within tolerance, so two separate vertices at one place make a
    // closed edge. An edge with a missing vertex counts as open.
    return PositionOf(start).isEqualTo(PositionOf(end), PdGeContext::gTol);
}

// ---- lateral faces: side groups

bool TQxTagBldrLoft_02::IsLateralEdge(const EDGE* edge) const {
    return edge != nullptr && std::find(m_lateralEdges.begin(), m_lateralEdges.end(), edge) != m_lateralEdges.end();
}

bool TQxTagBldrLoft_02::GetFirstAndSecondEdges(const FACE* face, std::vector<EDGE*>& first,
                                               std::vector<EDGE*>& second) const {
    if (m_bothEndsPoints) return GetFirstAndSecondEdges_LoftTo2Pts(face, first, second);
    first.clear();
    second.clear();
    COEDGE* start = FirstCoedgeOf(face);
    if (start == nullptr || m_lateralEdges.empty()) return false;
    std::vector<KRVTQxOrderedGenTag> firstTags, secondTags;
    // Lateral edges are grouped by their list of tags. In a loop of start edge, L1, end edge, L2,
    // the first group is L1 and the second L2; if L1 is split, both its pieces join the first
    // group. A third list ends the walk and keeps what was found.
    WalkCoedges(start, [&](COEDGE* c) {
        const TQxOrderedGenTagAttrib* name = IsLateralEdge(c->edge()) ? OrderedOf(c->edge()) : nullptr;
        if (name == nullptr) return true;
        const std::vector<KRVTQxOrderedGenTag>& tags = name->GetEntries();
        if (first.empty()) firstTags = tags;
        if (tags == firstTags) {
            first.push_back(c->edge());
            return true;
        }
        if (second.empty()) secondTags = tags;
        if (tags != secondTags) return false;
        second.push_back(c->edge());
        return true;
    });
    // One group is enough for success: a face whose other side shrank to a point has an empty
    // second group, which the chaining treats as a missing link.
    return !first.empty();
}

bool TQxTagBldrLoft_02::GetFirstAndSecondEdges_LoftTo2Pts(const FACE* face, std::vector<EDGE*>& first,
                                                          std::vector<EDGE*>& second) const {
    if (!m_bothEndsPoints) return false;
    first.clear();
    second.clear();
    COEDGE* start = FirstCoedgeOf(face);
    if (start == nullptr || m_lateralEdges.empty()) return false;
    std::vector<KRVTQxOrderedGenTag> firstTags, secondTags;
    bool firstDone = false, secondDone = false;
    // Tags alone may not separate the sides here, so reaching a point does. Suppose the loop
    // begins halfway along side a: a2, b1, b2, a1. a2 reaches a point and closes the first side,
    // b1 and b2 form the second, and b2's arrival reopens the first, so a1 joins a2.
    WalkCoedges(start, [&](COEDGE* c) {
        const TQxOrderedGenTagAttrib* name = IsLateralEdge(c->edge()) ? OrderedOf(c->edge()) : nullptr;
        if (name == nullptr) return true;
        const std::vector<KRVTQxOrderedGenTag>& tags = name->GetEntries();
        // A side runs until it reaches one of the two points; then the other side is open.
        auto join = [&](std::vector<EDGE*>& group, std::vector<KRVTQxOrderedGenTag>& groupTags, bool& done,
                        bool& otherDone) {
            if (group.empty()) groupTags = tags;
            group.push_back(c->edge());
            if (ArrivedAtEitherPoint(c->end())) {
                done = true;
                otherDone = false;
            }
        };
        if (first.empty() || (!firstDone && tags == firstTags))
            join(first, firstTags, firstDone, secondDone);
        else if (second.empty() || (!secondDone && tags == secondTags))
            join(second, secondTags, secondDone, firstDone);
        return true;
    });
    return !first.empty();
}

bool TQxTagBldrLoft_02::ArrivedAtEitherPoint(const VERTEX* vertex) const {
    if (!m_bothEndsPoints) return false;
    const TQxOrderedGenTagAttrib* name = OrderedOf(vertex);
    if (name == nullptr || name->GetEntries().empty()) return false;
    // The vertex is recognised by the profile number in the first entry of its ordered name, which
    // must be that of the first or last section. Geometry is not compared.
    const std::uint32_t profile = name->GetEntries().front().GetPathNumber();
    return profile == GetLoftProfileId(m_sections.first) || profile == GetLoftProfileId(m_sections.last);
}

bool TQxTagBldrLoft_02::ContainsDegenerateLatEdge(const FACE* face) const {
    COEDGE* start = FirstCoedgeOf(face);
    if (start == nullptr || m_lateralEdges.empty()) return false;
    int runs = 0;
    bool previousIn = false;
    // Unbroken runs of lateral edges are counted. A loop L1, end edge, L2, start edge has two
    // runs, so both sides exist. A loop L1, end edge, start edge has one: the other side is a
    // point.
    WalkCoedges(start, [&](COEDGE* c) {
        const bool in = IsLateralEdge(c->edge());
        if (in && (c == start || !previousIn)) ++runs;
        previousIn = in;
        return true;
    });
    return runs <= 1;
}

// ---- lateral faces: chaining

FACE* TQxTagBldrLoft_02::FindNextFaceForSortedChain(FACE* face, const std::vector<EDGE*>& junction,
                                                    std::vector<EDGE*>& nextJunction) {
    nextJunction.clear();
    if (face == nullptr || junction.empty() || m_lateralEdges.empty()) return nullptr;
    // One edge of the junction is enough to cross to the neighbour; the groups below then check
    // that the whole side matches.
    FACE* next = TagUtil::get_adjacent_face(junction.front(), face);
    if (next == nullptr) return nullptr;
    std::vector<EDGE*> first, second;
    GetFirstAndSecondEdges(next, first, second);
    // The way onward is the side opposite the one just crossed. If neither side matches, the face
    // is still returned but with an empty junction, which ends an open chain after it and sends a
    // closed one to the search by vertex.
    if (!first.empty() && s_AreEqualEdges_BackwardOrForward(first, junction))
        nextJunction = second;
    else if (!second.empty() && s_AreEqualEdges_BackwardOrForward(second, junction))
        nextJunction = first;
    return next;
}

FACE* TQxTagBldrLoft_02::FindNextFaceForSortedChain_Degenerate(FACE* face, const std::list<FACE*>& remaining,
                                                               VERTEX*& vertex, std::vector<EDGE*>& nextJunction) {
    vertex = nullptr;
    nextJunction.clear();
    if (face == nullptr || remaining.empty() || m_lateralEdges.empty()) return nullptr;
    std::vector<std::pair<FACE*, VERTEX*>> candidates;
    std::vector<VERTEX*> vertices;
    TagUtil::get_all_vertices(face, vertices);
    for (VERTEX* v : vertices) {
        std::vector<FACE*> around;
        TagUtil::get_all_faces(v, around);
        for (FACE* f : around) {
            if (!Among(remaining, f)) continue;
            std::vector<EDGE*> common;
            TagUtil::find_common_edges(face, f, common);
            // Only a face that meets this one at a vertex and shares no edge with it is a
            // neighbour across a point.
            if (common.empty()) candidates.emplace_back(f, v);
        }
    }
    // With several candidates the next face would be a guess, so none is returned. A face touching
    // at two vertices is counted twice and is refused too.
    if (candidates.size() != 1) return nullptr;
    std::vector<EDGE*> second;
    // The neighbour was entered through a point, so its first group of lateral edges is the side
    // that leads on.
    GetFirstAndSecondEdges(candidates.front().first, nextJunction, second);
    vertex = candidates.front().second;
    return candidates.front().first;
}

// ---- lateral faces: sorting and numbering

bool TQxTagBldrLoft_02::SortLateralFaces_Closed(std::list<FACE*> faces, EDGE* sectionEdge, std::vector<FACE*>& sorted) {
    const std::size_t n = faces.size();
    if (n < 2 || sorted.size() != n) return false;
    FACE* first = faces.front();
    faces.pop_front();
    std::vector<EDGE*> a, junction;
    // The walk leaves the first face through its second side. If that group is empty, the first
    // step already goes through a vertex.
    if (!GetFirstAndSecondEdges(first, a, junction)) return false;
    FACE* current = first;
    Junctions<FACE> junctions;
    for (std::size_t step = 0; step < n; ++step) {
        std::vector<EDGE*> nextJunction;
        FACE* next = nullptr;
        PdGePoint3d point;
        // An empty junction means the side is a point: the shared vertex then gives the position
        // on the section edge. Otherwise the junction has to cross the section edge within both
        // their bounds, and a junction that does not makes the whole sort fail.
        if (junction.empty()) {
            VERTEX* vertex = nullptr;
            next = FindNextFaceForSortedChain_Degenerate(current, faces, vertex, nextJunction);
            if (next == nullptr) break;
            point = PositionOf(vertex);
        } else {
            next = FindNextFaceForSortedChain(current, junction, nextJunction);
            if (next == nullptr) break;
            if (!s_GetIntersectionPoint(sectionEdge, junction, true, point)) return false;
        }
        junctions.emplace(ParamOf(sectionEdge, point), std::make_pair(current, next));
        faces.remove(next);
        // As with edges, the first face comes back after one step so that the ring can close on
        // it.
        if (step == 0) faces.push_back(first);
        junction = nextJunction;
        current = next;
    }
    return junctions.size() >= n && EmitJunctions(junctions, sorted);
}

PdGePoint3d TQxTagBldrLoft_02::EndPointOfChain(FACE* end, const std::vector<EDGE*>& junction,
                                               const std::vector<EDGE*>& wireEdges,
                                               const std::vector<VERTEX*>& wireVertices) const {
    PdGePoint3d point;
    // A face with both sides has its outer side in `junction`. A vertex of the section's wire
    // lying on that side is preferred; the intersection is computed only when there is none.
    if (!ContainsDegenerateLatEdge(end)) {
        for (VERTEX* v : wireVertices)
            if (s_IsPointOnOneOfEdges(junction, PositionOf(v))) return PositionOf(v);
        if (s_GetIntersectionPoint(wireEdges, junction, true, point)) return point;
        return PdGePoint3d();
    }
    // For a face that ends in a point, `junction` may be the side shared with its neighbour,
    // because ChainSide does not store an empty link. The end is therefore sought among the face's
    // own vertices, at the one that lies on the section's wire.
    std::vector<VERTEX*> vertices;
    TagUtil::get_all_vertices(end, vertices);
    for (VERTEX* v : vertices)
        if (s_IsPointOnOneOfEdges(wireEdges, PositionOf(v))) return PositionOf(v);
    return PdGePoint3d();
}

bool TQxTagBldrLoft_02::SortLateralFaces_Open(std::list<FACE*> faces, EDGE* sectionEdge,
                                              const std::vector<EDGE*>& wireEdges,
                                              const std::vector<VERTEX*>& wireVertices, std::vector<FACE*>& sorted) {
    std::vector<EDGE*> front, back;
    auto sides = [&](FACE* first, std::vector<EDGE*>& f, std::vector<EDGE*>& b) {
        return GetFirstAndSecondEdges(first, f, b);
    };
    // The neighbour is found through topology and not in the list, so it can be a face of another
    // section edge; ChainSide checks that it is among the remaining ones.
    auto next = [&](FACE* current, const std::vector<EDGE*>& junction, std::vector<EDGE*>& nextJunction) {
        return FindNextFaceForSortedChain(current, junction, nextJunction);
    };
    if (!SortOpenChain(faces, sorted, front, back, sides, next)) return false;
    if (sorted.size() == 1) return true;
    const PdGePoint3d frontPoint = EndPointOfChain(sorted.front(), front, wireEdges, wireVertices);
    const PdGePoint3d backPoint = EndPointOfChain(sorted.back(), back, wireEdges, wireVertices);
    // Face 1 must lie at the start of the section edge, so the chain is reversed when its front
    // has the larger parameter.
    if (ParamOf(sectionEdge, frontPoint) > ParamOf(sectionEdge, backPoint)) std::reverse(sorted.begin(), sorted.end());
    return true;
}

bool TQxTagBldrLoft_02::AssignOrderCountForLatFacesEdgesFromMidSection(WIRE* sectionWire, const KRVTQxGenTag& tag) {
    std::vector<ENTITY*> owners;
    s_CollectOwners(tag, m_latFaceByEdgePairs, owners);
    std::list<FACE*> faces;
    for (ENTITY* e : owners)
        if (is_face(e)) faces.push_back(static_cast<FACE*>(e));
    const auto n = static_cast<std::int32_t>(faces.size());
    EDGE* sectionEdge = nullptr;
    // The edge is looked up in the section's own wire: it fixes whether the ring or the open sort
    // applies and in which direction the faces are counted.
    if (!s_GetEdgeFromOrigWire(sectionWire, tag, sectionEdge)) return false;
    const bool closed = s_IsClosedEdge(sectionEdge);
    std::vector<FACE*> sorted(faces.size(), nullptr);
    if (closed) {
        if (!SortLateralFaces_Closed(faces, sectionEdge, sorted)) return false;
    } else {
        std::vector<EDGE*> wireEdges;
        std::vector<VERTEX*> wireVertices;
        s_GetAllEdgesFromOrigWire(sectionWire, tag, wireEdges);
        TagUtil::get_all_vertices(sectionWire, wireVertices);
        // Both sorts refuse an empty group, so from here on there is at least one face and
        // `sorted.back()` exists.
        if (!SortLateralFaces_Open(faces, sectionEdge, wireEdges, wireVertices, sorted)) return false;
    }
    // Four faces in a row meet along three junctions, so their lateral edges are numbered out of
    // 3; in a ring of four they are numbered out of 4.
    const std::int32_t edgeCount = closed ? n : n - 1;
    FACE* previous = closed ? sorted.back() : nullptr;
    std::int32_t edgeCounter = 1;
    // Between two points both faces share both lateral edges: each face's own side decides.
    const bool twoPoints = m_bothEndsPoints && closed && n == 2;
    std::vector<EDGE*> firstSide, secondSide;
    // The sides are taken once, from the first face in order, and handed out below: its second
    // side to the first face and its first side to the second. Each junction is thus visited once.
    if (twoPoints) GetFirstAndSecondEdges_LoftTo2Pts(sorted.front(), firstSide, secondSide);
    for (std::int32_t i = 0; i < n; ++i) {
        FACE* face = sorted[static_cast<std::size_t>(i)];
        TQxOrderedGenTagAttrib* name = OrderedOf(face);
        if (name == nullptr) return false;
        SetCount(name, tag, KRVTQxOrderCountData(i + 1, n));
        std::vector<EDGE*> junction;
        if (twoPoints)
            junction = i == 0 ? secondSide : firstSide;
        else if (previous != nullptr)
            TagUtil::find_common_edges(face, previous, junction);
        bool counted = false;
        for (EDGE* e : junction) {
            TQxOrderedGenTagAttrib* edgeName = OrderedOf(e);
            // An unnamed junction edge ends the work with false; counts set before it stay.
            if (edgeName == nullptr) return false;
            if (!edgeName->ContainsGenTag(tag)) continue;
            SetCount(edgeName, tag, KRVTQxOrderCountData(edgeCounter, edgeCount));
            counted = true;
        }
        // The pieces of one junction share a number, so the counter moves once per junction, and
        // not at all when none of its edges carries the tag.
        if (counted) ++edgeCounter;
        previous = face;
    }
    return true;
}
