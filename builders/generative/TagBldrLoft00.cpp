/*
 * Turns the kernel's skin annotations into names on the loft's result, in two versions that share
 * one table of roles. Each row ties an annotation class to a handler and to conditions on version,
 * scheme, stage and flags; the rows that hold are dispatched in table order. A handler reads the
 * tag of the annotation's input, a carrier or a list, and writes a generated or an ordered name on
 * its output. Version 00 names start and end edge vertices by position in two section bodies;
 * version 01 works from vertex annotations instead and adds splits and copies.
 */
#include <limits>

#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/generative/FeatOrientAttribBuilder.h"
#include "builders/generative/TagBldrLoft.h"
#include "name/Scopes.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Proximity.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

using Loft = TQxTagBldrLoft_00;
// In the second flag's column this lies above versions 0 and 1, so `version < secondFlagClearFrom`
// holds for both and the flag is not looked at.
constexpr int c_never = std::numeric_limits<int>::max();

// A row's handler: a member taking the annotation as its family's base.
template <class A>
TQxAnnotationHandler<Loft> On(void (Loft::*handler)(ANNOTATION*)) {
    // The lambda is typed on the concrete annotation class and converts it to its base for the
    // call, so one member can serve several rows, as CapFace does for start and end faces.
    return TQxOn<A, Loft>([handler](Loft& b, A* a) { (b.*handler)(a); });
}

// The annotation's input (first) and output (second) entity given to `f` inside the
// annotation's partition; nothing when either is null.
template <class F>
void WithRoles(ANNOTATION* annotation, F&& f) {
    ENTITY* input = annotation->entity(0);
    ENTITY* output = annotation->entity(1);
    if (input == nullptr || output == nullptr) return;
    KRVTQxSetActivePartition partition(annotation);
    f(input, output);
}

// The vertex must have geometry: it is dereferenced without a test.
KRV::position At(const VERTEX* v) { return v->geometry()->coords(); }

} // namespace

// ---- the roles

const std::vector<TQxLoftRow>& TQxTagBldrLoft_00::Rows() {
    //                                                               first  scope 1  first   second    stage 1  second
    //                                                               version  only   clear   clear from        set
    static const std::vector<TQxLoftRow> rows = {
        {On<SKIN_ANNO_LAT_FACE>(&Loft::LateralFace), 0, false, false, c_never, false, false},
        {On<SKIN_ANNO_LAT_EDGE>(&Loft::LateralEdge), 0, true, false, c_never, false, false},
        {On<SKIN_ANNO_START_FACE>(&Loft::CapFace), 0, false, false, c_never, false, false},
        {TQxOn(&Loft::ProcessSKIN_ANNO_START_EDGE), 0, true, true, c_never, false, false},
        {On<SKIN_ANNO_END_FACE>(&Loft::CapFace), 0, false, false, c_never, false, false},
        {TQxOn(&Loft::ProcessSKIN_ANNO_END_EDGE), 0, true, true, 1, false, false},
        {TQxOn<SKIN_ANNO_START_VERTEX, Loft>([](Loft& b, ANNOTATION* a) { b.OneOrderedTag(a, false); }), 1, true,
         false, c_never, false, false},
        {TQxOn<SKIN_ANNO_END_VERTEX, Loft>([](Loft& b, ANNOTATION* a) { b.OneOrderedTag(a, false); }), 1, true, false,
         1, false, false},
        {On<SPLIT_ANNOTATION>(&Loft::Split), 1, false, false, c_never, true, false},
    };
    return rows;
}

// Kept out of Rows because copies are walked after the other roles. With first version 1 it cannot
// hold for version 00, and it also needs stage 1 and the second flag set.
const TQxLoftRow& TQxTagBldrLoft_00::CopyRow() {
    static const TQxLoftRow row{On<COPY_ANNOTATION>(&Loft::Copy), 1, false, false, c_never, true, true};
    return row;
}

// Each clause passes when its column is off. The end edge row has 1 in the second flag's column:
// with that flag set, version 0 still runs it (0 < 1), while version 1 does not.
bool TQxTagBldrLoft_00::Runs(const TQxLoftRow& r, int version) const {
    return version >= r.firstVersion && (!r.scopeOneOnly || Scheme() == 1) && (!r.firstFlagClear || !FirstFlag()) &&
           (version < r.secondFlagClearFrom || !SecondFlag()) && (!r.stageOne || GetComputeStage() == 1) &&
           (!r.secondFlagSet || SecondFlag());
}

// The table's order is kept, and the conditions are tested again for each pass.
std::vector<TQxAnnotationHandler<Loft>> TQxTagBldrLoft_00::ActiveHandlers(int version) const {
    std::vector<TQxAnnotationHandler<Loft>> handlers;
    for (const TQxLoftRow& r : Rows())
        if (Runs(r, version)) handlers.push_back(r.on);
    return handlers;
}

// ---- version 00

TQxTagBldrLoft_00::TQxTagBldrLoft_00(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                                     const KRVTQxFeatureIdentifier& feature, BODY* startProfile, BODY* endProfile,
                                     bool firstFlag, bool secondFlag)
    : TQxTagBldrLoft(scope, stage, feature, firstFlag, secondFlag), m_startProfile(startProfile),
      m_endProfile(endProfile) {}

TQxTagBldrLoft_00::~TQxTagBldrLoft_00() = default;

// Scheme 0 names nothing. Asking for version 0 drops the rows whose first version is 1, so start
// and end vertices and splits are not handled here.
void TQxTagBldrLoft_00::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() == 0) return;
    TQxDispatchAnnotations(*this, annotations, ActiveHandlers(0));
}

void TQxTagBldrLoft_00::ProcessWireBreakUpData(WIRE*) {}

void TQxTagBldrLoft_00::ProcessSKIN_ANNO_START_EDGE(SKIN_ANNO_START_EDGE* annotation) {
    ProfileEdge(annotation, m_startProfile);
}

void TQxTagBldrLoft_00::ProcessSKIN_ANNO_END_EDGE(SKIN_ANNO_END_EDGE* annotation) {
    ProfileEdge(annotation, m_endProfile);
}

// The output edge takes the input's tag as a generated name, then its vertices are named. An input
// that resolves to no tag leaves both alone, but an edge whose existing name stays still has its
// vertices visited.
void TQxTagBldrLoft_00::ProfileEdge(ANNOTATION* annotation, BODY* body) {
    WithRoles(annotation, [&](ENTITY* input, ENTITY* output) {
        if (!is_edge(output)) return;
        const std::optional<KRVTQxOrderedGenTag> tag = ResolveInput(input);
        if (!tag) return;
        CreateGenTagAttrib(output, *tag);
        ProcessVERTEX(static_cast<EDGE*>(output), body);
    });
}

// A vertex that already has an ordered name is skipped. Otherwise the section vertex at the same
// place lends its generated name.
void TQxTagBldrLoft_00::ProcessVERTEX(EDGE* edge, BODY* body) {
    for (VERTEX* v : {edge->start(), edge->end()}) {
        if (v == nullptr || v->geometry() == nullptr || TQxOrderedGenTagAttrib::FindOn(v) != nullptr) continue;
        // The nearest vertex, however far: the point test decides.
        VERTEX* found = nullptr;
        // The search has no distance limit, so a hit proves nothing by itself; the comparison
        // within the kernel's absolute resolution below rejects a neighbour that is merely the
        // closest one.
        if (!api_find_vertex(body, At(v), found, std::numeric_limits<double>::infinity()).ok() || found == nullptr)
            continue;
        if (!IsSamePosition(At(v), At(found), KRV::get_resabs())) continue;
        if (const TQxGenTagAttrib* g = TQxGenTagAttrib::FindLeafOn(found))
            CreateGenTagAttrib(v, KRVTQxOrderedGenTag(g->GetGenTag(), KRVTQxOrderCountData()));
    }
}

// Of the input only the profile number is used, read from a carrier or merged from a list, so the
// faces of one cap get the same tag whichever section edge they were reported with. A list from
// which no number is taken leaves the face unnamed.
void TQxTagBldrLoft_00::CapFace(ANNOTATION* annotation) {
    WithRoles(annotation, [&](ENTITY* input, ENTITY* output) {
        if (!is_face(output)) return;
        std::uint32_t path = 0;
        if (TQxAttribTagEmbeddedOrderedGenTag::is_this(input))
            path = static_cast<TQxAttribTagEmbeddedOrderedGenTag*>(input)->fields().m_orderedGenTag.GetPathNumber();
        else if (input->identity(1) != EE_LIST_TYPE || !GetMergedPathNum(static_cast<EE_LIST*>(input), path))
            return;
        KRVTQxOrderedGenTag tag;
        tag.SetLoftProfileFaceTag(path);
        CreateGenTagAttrib(output, tag);
    });
}

// The face is named after the whole set of distinct input tags, not a merge of them, because a
// lateral face may come from several section edges.
void TQxTagBldrLoft_00::LateralFace(ANNOTATION* annotation) {
    WithRoles(annotation, [&](ENTITY* input, ENTITY* output) {
        if (!is_face(output)) return;
        const std::vector<KRVTQxOrderedGenTag> tags = DistinctTags(input);
        if (!tags.empty()) CreateOrderedGenTagAttrib(output, tags);
    });
}

// The output may be one edge or a list of edges. In a list each edge gets the full set of tags,
// and members of another kind are passed over.
void TQxTagBldrLoft_00::LateralEdge(ANNOTATION* annotation) {
    WithRoles(annotation, [&](ENTITY* input, ENTITY* output) {
        const std::vector<KRVTQxOrderedGenTag> tags = DistinctTags(input);
        if (tags.empty()) return;
        if (is_edge(output)) {
            CreateOrderedGenTagAttrib(output, tags);
        } else if (output->identity(1) == EE_LIST_TYPE) {
            for (ENTITY* member : static_cast<EE_LIST*>(output)->members())
                if (is_edge(member)) CreateOrderedGenTagAttrib(member, tags);
        }
    });
}

// ---- version 01's handlers

void TQxTagBldrLoft_00::OneOrderedTag(ANNOTATION* annotation, bool edge) {
    // `edge` tells which kind of output is accepted. A list input is merged to one tag first, so
    // the ordered name made here has a single entry, unlike those of LateralFace and LateralEdge.
    WithRoles(annotation, [&](ENTITY* input, ENTITY* output) {
        if (edge ? !is_edge(output) : !is_vertex(output)) return;
        if (const std::optional<KRVTQxOrderedGenTag> tag = ResolveInput(input)) CreateOrderedGenTagAttrib(output, {*tag});
    });
}

// Here the second role is the edge that was split and the new vertex comes from the annotation
// itself. The vertex takes the carrier's tag; the edge takes it only when it has no generated
// name, so a name given earlier survives the split.
void TQxTagBldrLoft_00::Split(ANNOTATION* annotation) {
    WithRoles(annotation, [&](ENTITY* source, ENTITY* edge) {
        ENTITY* vertex = static_cast<SPLIT_ANNOTATION*>(annotation)->new_entity();
        if (!is_edge(edge) || !is_vertex(vertex) || !TQxAttribTagEmbeddedOrderedGenTag::is_this(source)) return;
        const KRVTQxOrderedGenTag tag = static_cast<TQxAttribTagEmbeddedOrderedGenTag*>(source)->fields().m_orderedGenTag;
        CreateGenTagAttrib(vertex, tag);
        if (TQxGenTagAttrib::FindOn(edge) == nullptr) CreateGenTagAttrib(edge, tag);
    });
}

// The name is read from the entity the source tag originates from, not from the tag. A tag without
// an origin, or with either of its two low state bits set, leaves the copy unnamed.
void TQxTagBldrLoft_00::Copy(ANNOTATION* annotation) {
    WithRoles(annotation, [&](ENTITY* source, ENTITY* copy) {
        if (!is_vertex(copy) || source->identity(3) != ATTRIB_TAG_TYPE) return;
        auto* tag = static_cast<ATTRIB_TAG*>(source);
        if (tag->origin() == nullptr || (tag->state() & 0x3) != 0) return;
        if (TQxGenTagAttrib* g = TQxGenTagAttrib::FindOn(tag->origin())) g->CopyNameToEntity(copy);
    });
}

// ---- version 01

TQxTagBldrLoft_01::TQxTagBldrLoft_01(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                                     const KRVTQxFeatureIdentifier& feature, bool firstFlag, bool secondFlag)
    : TQxTagBldrLoft_00(scope, stage, feature, nullptr, nullptr, firstFlag, secondFlag) {}

TQxTagBldrLoft_01::~TQxTagBldrLoft_01() = default;

// The handlers are typed on the version 00 class, hence the explicit template argument. The start
// and end edge members are virtual, so their rows still reach the overrides below.
void TQxTagBldrLoft_01::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() == 0) return;
    TQxDispatchAnnotations<TQxTagBldrLoft_00>(*this, annotations, ActiveHandlers(1));
    // The copy role is a walk of its own, after the other roles.
    if (Runs(CopyRow(), 1)) TQxDispatchAnnotations<TQxTagBldrLoft_00>(*this, annotations, {CopyRow().on});
}

// Unlike version 00 this makes an ordered name and visits no vertices: the two section bodies are
// null in this version, and the start and end vertex rows do that work.
void TQxTagBldrLoft_01::ProcessSKIN_ANNO_START_EDGE(SKIN_ANNO_START_EDGE* annotation) { OneOrderedTag(annotation, true); }

void TQxTagBldrLoft_01::ProcessSKIN_ANNO_END_EDGE(SKIN_ANNO_END_EDGE* annotation) { OneOrderedTag(annotation, true); }
