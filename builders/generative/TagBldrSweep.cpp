/*
 * Gives names to the faces, edges and vertices that a sweep creates. While the kernel sweeps, the
 * progenitor builder hangs carriers on the input entities, each holding the input tag's numbers,
 * flags, side and order. The annotation pass then reads those carriers back through an
 * annotation's profile and path, lets the candidate tags compete under the merge scheme, and turns
 * the winner into one tag per role using the static row tables. The tagging scope, read through
 * Scheme(), gates the work: scope 0 names nothing from annotations, and scope 2 also collects tool
 * bodies during naming and strips their edges and vertices at the end.
 */
#include "builders/generative/TagBldrSweep.h"

#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ChangePolicy.h"
#include "name/OrderCount.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

// ---- carriers

std::uint32_t TQxSweepCarrierKind(const ENTITY* entity) {
    // These numbers are tested as literals elsewhere: GetFromVertexFlag looks for 1 and
    // GetNewGenTagPathFromAnno for 1 and 2, so a change here must be made there too.
    if (is_vertex(entity)) return 1;
    if (is_edge(entity)) return 2;
    if (is_coedge(entity)) return 3;
    if (is_face(entity)) return 4;
    return 0;
}

TQxSweepCarrierWords TQxSweepCarrierRead(const TQxAttribTagEmbeddedGenTag* carrier) {
    // A null carrier reads as all zeros, and the selection code treats primary 0 as having no
    // number.
    if (carrier == nullptr) return {};
    const TQxEmbeddedGenTagCarrierPayload& p = carrier->fields();
    // The result is filled by position, so this order must follow the member order of
    // TQxSweepCarrierWords.
    return {p.m_w1, p.m_w2, p.m_w3, p.m_w4, p.m_w5, p.m_orderCount};
}

TQxAttribTagEmbeddedGenTag* TQxSweepGenTagCarrier(ENTITY* entity) {
    return TQxAttribTagEmbeddedGenTag::is_this(entity) ? static_cast<TQxAttribTagEmbeddedGenTag*>(entity) : nullptr;
}

std::uint32_t TQxSweepSideOf(const TQxGenTagAttrib* tag) {
    const TQxGenTagDisambiguationAttrib* leaf = TQxGenTagDisambiguationAttrib::FindLeafOn(tag);
    if (leaf == nullptr) return 0;
    // A leaf with bit 0 clear still counts as a side: leaf flags 3 give 1, leaf flags 2 or 0 give
    // 2, and only a missing leaf gives 0.
    return (leaf->GetFlags() & 0x1u) != 0 ? 1u : 2u;
}

KRVTQxOrderCountData TQxSweepOrderCountOf(const TQxGenTagAttrib* tag) {
    const TQxOrderCountAttrib* leaf = TQxOrderCountAttrib::FindLeafOn(tag);
    return leaf == nullptr ? KRVTQxOrderCountData() : leaf->GetOrderCountData();
}

namespace {

KRVTQxGenTag MakeTag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

// `candidate` replaces the decision's tag when the tag takes it; the carrier's side
// goes with it.
void Offer(TQxEmbeddedGenTagData& data, const KRVTQxGenTag& candidate, std::uint32_t side,
           KRVTQxMergeSelector::EScheme scheme) {
    // The held tag judges the candidate, and any answer other than eSelectOther keeps what is
    // held, so on such a result the earlier offer stays. The first candidate is measured in the
    // same way against the default tag.
    if (data.tag.Select(candidate, scheme) != KRVTQxMergeSelector::eSelectOther) return;
    data.tag = candidate;
    data.disambiguation = static_cast<KRVTQxGenTag::KRVGenTagDisambiguationFlags>(side);
}

} // namespace

ATTRIB_TAG* TQxProgenitorBldrSweep::make_progenitor_tag(ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    // The name carrier is tried first; when none comes back, the entity still gets a generated-tag
    // carrier below if it has a tag.
    if (m_faceNames)
        if (ATTRIB_TAG* named = TQxMakeEmbeddedNameCarrier(entity, m_nameBuilder, eCarrierFaces)) return named;
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        const std::uint32_t kind = TQxSweepCarrierKind(entity);
        // A generated tag on the entity takes precedence over a carrier already there. Its profile
        // number becomes the primary word and its path number the secondary one.
        if (const TQxGenTagAttrib* g = TQxGenTagAttrib::FindLeafOn(entity)) {
            const KRVTQxGenTag& t = g->GetGenTag();
            return new TQxAttribTagEmbeddedGenTag(entity, t.GetProfileNumber(), t.GetPathNumber(), kind,
                                                  t.GetFlags(), TQxSweepSideOf(g), TQxSweepOrderCountOf(g));
        }
        // With only a carrier to go by, its words are repeated as they are, including the kind. A
        // carrier made for a vertex therefore keeps kind 1 whatever entity it now sits on, which
        // GetFromVertexFlag relies on.
        if (const TQxAttribTagEmbeddedGenTag* own = TQxAttribTagEmbeddedGenTag::FindLeafOn(entity)) {
            const TQxSweepCarrierWords w = TQxSweepCarrierRead(own);
            return new TQxAttribTagEmbeddedGenTag(entity, w.primary, w.secondary, w.kind, w.flags, w.side,
                                                  w.orderCount);
        }
        return nullptr;
    });
}

ATTRIB_TAG* TQxProgenitorBldrSweep::copy_progenitor_tag(ENTITY* entity) {
    if (is_face(entity) && m_faceNames) return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity);
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedGenTag>(entity);
}

// ---- the rows

namespace {
using T = KRVTQxGenTag;
namespace S = TQxSweepScopes;
// Rows used by one annotation class must all have the same merge option, because
// NameFromAnnotation takes it from the first row and makes a single selection for all of them.
constexpr auto eLateral = TQxEmbeddedGenTagData::ePreferEdgePath;
constexpr auto eTop = TQxEmbeddedGenTagData::eNoMergeOption;
} // namespace

namespace TQxSweepRows {
//                           role                 setter                      bits   from   2000   scopes              merge     tool body
const TQxSweepRow c_lateralFace{"lateral face", &T::SetLateralFaceTag, 0, true, true, S::eEvery, eLateral, true};
// The lateral face rows are the ones that run in every scope but 0 and record tool bodies. The
// edge and vertex rows are limited to scopes 1 and 13, so in scope 2 the tables name lateral faces
// only.
const TQxSweepRow c_rightLateralFace{"right lateral face", &T::SetRightLateralFaceTag, 0, true, false, S::eEvery, eLateral, true};
const TQxSweepRow c_leftLateralFace{"left lateral face", &T::SetLeftLateralFaceTag, 0, true, false, S::eEvery, eLateral, true};
const TQxSweepRow c_lateralEdge{"lateral edge", &T::SetLateralEdgeTag, 0, false, false, S::eLateralAndTop, eLateral, false};
const TQxSweepRow c_rightLateralEdge{"right lateral edge", &T::SetRightLateralEdgeTag, 0, false, false, S::eLateralAndTop, eLateral, false};
const TQxSweepRow c_leftLateralEdge{"left lateral edge", &T::SetLeftLateralEdgeTag, 0, false, false, S::eLateralAndTop, eLateral, false};
const TQxSweepRow c_topEdge{"top edge", &T::SetBackEdgeTag, 0, true, true, S::eLateralAndTop, eTop, false};
// This row and the left one share the top edge's setter and differ from it by their role bits,
// which ComposeTag ORs in after the setter has run.
const TQxSweepRow c_rightBackEdge{"right back edge", &T::SetBackEdgeTag, T::c_right, true, false, S::eLateralAndTop, eTop, false};
const TQxSweepRow c_leftBackEdge{"left back edge", &T::SetBackEdgeTag, T::c_left, true, false, S::eLateralAndTop, eTop, false};
const TQxSweepRow c_backVertex{"back vertex", &T::SetBackVertexTag, 0, false, false, S::eLateralAndTop, eTop, false};
const TQxSweepRow c_rightBackVertex{"right back vertex", &T::SetRightBackVertexTag, 0, false, false, S::eLateralAndTop, eTop, false};
const TQxSweepRow c_leftBackVertex{"left back vertex", &T::SetLeftBackVertexTag, 0, false, false, S::eLateralAndTop, eTop, false};
} // namespace TQxSweepRows

// Two kinds of "nothing" come back: type 11 or 16 gives an entry whose row is null, while a type
// outside the table, such as 22, gives a null entry. A caller has to test both before using the
// row.
const TQxSweepRecordRow* TQxSweepRecordRowOf(std::int32_t type) {
    using namespace TQxSweepRows;
    using K = TQxSweepKind;
    static const TQxSweepRecordRow rows[] = {
        {8, K::eAny, &c_lateralFace},
        {9, K::eFace, &c_rightLateralFace},
        {10, K::eFace, &c_leftLateralFace},
        {11, K::eAny, nullptr},
        {12, K::eEdge, &c_rightLateralEdge},
        {13, K::eEdge, &c_leftLateralEdge},
        {14, K::eEdge, &c_lateralEdge},
        {15, K::eEdge, &c_topEdge},
        {16, K::eAny, nullptr},
        {17, K::eEdge, &c_rightBackEdge},
        {18, K::eEdge, &c_leftBackEdge},
        {19, K::eVertex, &c_backVertex},
        {20, K::eVertex, &c_rightBackVertex},
        {21, K::eVertex, &c_leftBackVertex},
    };
    for (const TQxSweepRecordRow& r : rows)
        if (r.type == type) return &r;
    return nullptr;
}

const std::vector<TQxSweepAnnotationRow>& TQxSweepAnnotationRows() {
    using namespace TQxSweepRows;
    using K = TQxSweepKind;
    // The four annotation classes in the table share this role index for their main generated
    // entities; the left and right roles have indices of their own.
    constexpr int generated = SWEEP_ANNOTATION::eGenerated;
    using VL = SWEEP_ANNO_VERTEX_LAT;
    using VT = SWEEP_ANNO_VERTEX_TOP;
    // Lateral edges before faces, back vertices before edges.
    static const std::vector<TQxSweepAnnotationRow> rows = {
        {SWEEP_ANNO_EDGE_TOP::c_type, generated, K::eEdge, &c_topEdge},
        {SWEEP_ANNO_EDGE_LAT::c_type, generated, K::eFace, &c_lateralFace},
        {VL::c_type, generated, K::eEdge, &c_lateralEdge},
        {VL::c_type, VL::eRightLateralEdge, K::eEdge, &c_rightLateralEdge},
        {VL::c_type, VL::eLeftLateralEdge, K::eEdge, &c_leftLateralEdge},
        {VL::c_type, VL::eRightLateralFace, K::eFace, &c_rightLateralFace},
        {VL::c_type, VL::eLeftLateralFace, K::eFace, &c_leftLateralFace},
        {VT::c_type, generated, K::eVertex, &c_backVertex},
        {VT::c_type, VT::eRightBackVertex, K::eVertex, &c_rightBackVertex},
        {VT::c_type, VT::eLeftBackVertex, K::eVertex, &c_leftBackVertex},
        {VT::c_type, VT::eRightBackEdge, K::eEdge, &c_rightBackEdge},
        {VT::c_type, VT::eLeftBackEdge, K::eEdge, &c_leftBackEdge},
    };
    // The table is built once and must not change afterwards, since NameFromAnnotation holds
    // pointers to its elements. Its order is also the order in which entities are named.
    return rows;
}

bool TQxSweepIsKind(const ENTITY* entity, TQxSweepKind kind) {
    switch (kind) {
    case TQxSweepKind::eAny: return entity != nullptr;
    case TQxSweepKind::eFace: return is_face(entity);
    case TQxSweepKind::eEdge: return is_edge(entity);
    case TQxSweepKind::eVertex: return is_vertex(entity);
    }
    return false;
}

// ---- the builder

TQxTagBldrSweep::TQxTagBldrSweep(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                 std::uint32_t capNumber, bool extraFlag, std::uint32_t ribFlagMask,
                                 KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder),
      m_extraFlag(extraFlag),
      m_ribFlagMask(ribFlagMask),
      m_capNumber(capNumber) {}

TQxTagBldrSweep::~TQxTagBldrSweep() = default;

TQxProgenitorBldrSweep* TQxTagBldrSweep::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                              bool faceNames) {
    // The caller receives a raw pointer to a new object. The name builder is kept by pointer and
    // used whenever a face name carrier is made, so it has to live as long as that work goes on.
    return new TQxProgenitorBldrSweep(nameBuilder, faceNames);
}

KRVTQxMergeSelector::EScheme TQxTagBldrSweep::MergeScheme() const { return TQxMergeSchemeOf(Scheme()); }

bool TQxTagBldrSweep::RunsIn(const TQxSweepRow& row) const { return row.scopes.RunsIn(Scheme()); }

void TQxTagBldrSweep::s_PropagateFlagsForContourAndShapeMatch(const KRVTQxGenTag& from, KRVTQxGenTag& to) {
    constexpr std::uint32_t bits = KRVTQxGenTag::c_trimmedBySolid | KRVTQxGenTag::c_intersectionGraph |
                                   KRVTQxGenTag::c_trimmedByAxis | KRVTQxGenTag::c_facingStartPoint |
                                   KRVTQxGenTag::c_facingEndPoint;
    // Only these five bits of the source tag are handed over; its other flags stop here unless
    // ComposeTag lets them through by another route.
    to.SetPropagatedBit(from.GetFlags() & bits);
}

KRVTQxGenTag TQxTagBldrSweep::ComposeTag(const TQxSweepRow& row, const KRVTQxGenTag& selected,
                                         bool fromVertex) const {
    // The setter takes the path number first: a selected tag with profile 3 and path 7 leads to a
    // call with (7, 3).
    KRVTQxGenTag t;
    (t.*row.setter)(selected.GetPathNumber(), selected.GetProfileNumber());
    // Starts from the flags the setter has just written, because SetFlags below stores the whole
    // word and would otherwise lose the role.
    std::uint32_t flags = t.GetFlags() | row.roleBits;
    // Selected flags pass only where the rib mask has a bit: flags 0x6 under mask 0x4 leave 0x4,
    // and a mask of 0 leaves nothing.
    flags |= ProcessFlagForRibFeature(selected.GetFlags());
    if (row.fromVertex && fromVertex) flags |= KRVTQxGenTag::c_fromVertex;
    if (m_extraFlag) flags |= KRVTQxGenTag::c_secondSweepForMidplane;
    if (row.keeps2000) flags |= selected.GetFlags() & KRVTQxGenTag::c_startEndExtentProfileEdge;
    t.SetFlags(flags);
    // Must follow SetFlags: the word stored there was gathered before these bits were added and
    // does not contain them.
    s_PropagateFlagsForContourAndShapeMatch(selected, t);
    return t;
}

KRVTQxGenTag TQxTagBldrSweep::CapTag(bool isStart, std::uint32_t capNumber) const {
    KRVTQxGenTag t;
    if (isStart)
        t.SetProfileFaceTag(capNumber);
    else
        t.SetBackFaceTag(capNumber);
    if (m_extraFlag) t.SetSecondSweepForMidplane();
    return t;
}

void TQxTagBldrSweep::RecordToolBody(ENTITY* entity) {
    if (Scheme() != 2 || entity == nullptr) return;
    ENTITY* owner = nullptr;
    // An entity whose owner lookup fails, or whose owner is not a body, is passed over silently.
    // Faces of the same body add it once, as this is a set.
    if (api_get_owner(entity, owner).ok() && is_body(owner)) m_toolBodies.insert(owner);
}

void TQxTagBldrSweep::StripToolBodies(int leafType) {
    if (Scheme() != 2) return;
    auto strip = [leafType](ENTITY* e) {
        for (ATTRIB* a : TQxLeavesOf(e, leafType)) TagUtil::LoseEntity(a);
    };
    // Faces are not visited, so their names stay. The set is not emptied here, so ToolBodies()
    // still reports the bodies after the pass.
    for (ENTITY* body : m_toolBodies) TQxForEdgesThenVertices(body, strip);
}

// ---- selection

bool TQxTagBldrSweep::GetFromVertexFlag(ENTITY* profileInput) {
    // When the input is itself a carrier, its recorded kind decides alone, and the list test below
    // is not reached.
    if (const TQxAttribTagEmbeddedGenTag* k = TQxSweepGenTagCarrier(profileInput))
        return TQxSweepCarrierRead(k).kind == 1;
    if (!is_EE_LIST(profileInput)) return false;
    // Every member must be a vertex or a carrier made for one; a single other member turns the
    // answer to false. An empty list answers true, but NameFromAnnotation never gets here with one
    // because its selection has already failed.
    for (ENTITY* m : ee_list_members(profileInput)) {
        const TQxAttribTagEmbeddedGenTag* k = TQxSweepGenTagCarrier(m);
        if (!is_vertex(m) && !(k != nullptr && TQxSweepCarrierRead(k).kind == 1)) return false;
    }
    return true;
}

bool TQxTagBldrSweep::GetNewGenTagFromAnno(SWEEP_ANNOTATION* annotation, TQxEmbeddedGenTagData& data,
                                           KRVTQxMergeSelector::EScheme scheme) {
    if (annotation == nullptr) return false;
    return TQxNameInPartition(annotation, [&] {
        ENTITY* profile = annotation->profile();
        if (!is_EE_LIST(profile)) {
            // A single profile must be a carrier itself; anything else ends the selection with
            // false and leaves the annotation's entities unnamed.
            data.carrier = TQxSweepGenTagCarrier(profile);
            return data.carrier != nullptr && GetNewGenTagPathFromAnno(annotation, data, scheme);
        }
        bool any = false;
        for (ENTITY* m : ee_list_members(profile))
            if (TQxAttribTagEmbeddedGenTag* k = TQxSweepGenTagCarrier(m)) {
                data.carrier = k;
                // The call stands before "|| any" on purpose: the other way round, the first
                // success would short-circuit and later profile members would never be offered.
                // All members share `data`, so their tags compete with each other.
                any = GetNewGenTagPathFromAnno(annotation, data, scheme) || any;
            }
        return any;
    });
}

bool TQxTagBldrSweep::GetNewGenTagPathFromAnno(SWEEP_ANNOTATION* annotation, TQxEmbeddedGenTagData& data,
                                               KRVTQxMergeSelector::EScheme scheme) {
    const TQxSweepCarrierWords k = TQxSweepCarrierRead(data.carrier);
    // Primary 0 means that the profile carries no number, so there is nothing to build a tag from.
    if (data.carrier == nullptr || k.primary == 0) return false;
    data.orderCount = k.orderCount;
    ENTITY* path = annotation == nullptr ? nullptr : annotation->path();
    if (path == nullptr) return false;
    // The profile carrier's own secondary number is the fallback, used when the path is neither a
    // list nor a carrier.
    std::uint32_t secondary = k.secondary;
    if (is_EE_LIST(path)) {
        const std::vector<ENTITY*> members = ee_list_members(path);
        // Finding the edges needs a pass of its own, since a vertex may come before an edge in the
        // list and would already have been offered.
        bool skipVertices = false;
        if ((data.mergeOptions & TQxEmbeddedGenTagData::ePreferEdgePath) != 0)
            for (ENTITY* m : members)
                if (const TQxAttribTagEmbeddedGenTag* x = TQxSweepGenTagCarrier(m))
                    skipVertices = skipVertices || TQxSweepCarrierRead(x).kind == 2;
        bool formed = false;
        for (ENTITY* m : members) {
            const TQxAttribTagEmbeddedGenTag* xc = TQxSweepGenTagCarrier(m);
            if (xc == nullptr) continue;
            const TQxSweepCarrierWords x = TQxSweepCarrierRead(xc);
            // With the edge preference on, an edge carrier with primary 5 and a vertex carrier
            // with primary 9 give just one candidate, path number 5. Without the option both are
            // offered and the merge scheme decides.
            if ((skipVertices && x.kind == 1) || x.primary == 0) continue;
            // The path supplies nothing but its primary number; profile number, flags and side
            // come from the profile carrier.
            Offer(data, MakeTag(k.primary, x.primary, k.flags), k.side, scheme);
            formed = true;
        }
        if (formed) return true;
        // A path list that yielded no candidate gives path number 0, not the profile carrier's
        // secondary number.
        secondary = 0;
    } else if (const TQxAttribTagEmbeddedGenTag* p = TQxSweepGenTagCarrier(path)) {
        secondary = TQxSweepCarrierRead(p).primary;
    }
    Offer(data, MakeTag(k.primary, secondary, k.flags), k.side, scheme);
    // True says that a candidate was offered, not that it won: an earlier tag in `data` may have
    // been kept.
    return true;
}

// ---- the annotation pass

void TQxTagBldrSweep::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() == 0) return;
    // The cap handler needs the cap number as a second argument, so a lambda supplies it from the
    // builder; the other four handlers fit the dispatcher directly.
    TQxDispatchAnnotations<TQxTagBldrSweep>(
        *this, annotations,
        {TQxOn(&TQxTagBldrSweep::ProcessSWEEP_ANNO_EDGE_TOP), TQxOn(&TQxTagBldrSweep::ProcessSWEEP_ANNO_EDGE_LAT),
         TQxOn(&TQxTagBldrSweep::ProcessSWEEP_ANNO_VERTEX_TOP), TQxOn(&TQxTagBldrSweep::ProcessSWEEP_ANNO_VERTEX_LAT),
         TQxOn<SWEEP_ANNO_END_CAPS, TQxTagBldrSweep>(
             [](TQxTagBldrSweep& b, SWEEP_ANNO_END_CAPS* a) { b.ProcessSWEEP_ANNO_END_CAPS(a, b.m_capNumber); })});
    // Has to wait until all annotations are handled, because the tool-body set is filled while
    // faces are being named.
    StripToolBodies(TQxGenTagAttrib::s_typeNumber);
}

// The four edge and vertex handlers all end in NameFromAnnotation, which finds the rows by the
// annotation's own type. Their parameter types serve the dispatch alone.
void TQxTagBldrSweep::ProcessSWEEP_ANNO_EDGE_TOP(SWEEP_ANNO_EDGE_TOP* annotation) { NameFromAnnotation(annotation); }
void TQxTagBldrSweep::ProcessSWEEP_ANNO_EDGE_LAT(SWEEP_ANNO_EDGE_LAT* annotation) { NameFromAnnotation(annotation); }
void TQxTagBldrSweep::ProcessSWEEP_ANNO_VERTEX_TOP(SWEEP_ANNO_VERTEX_TOP* annotation) {
    NameFromAnnotation(annotation);
}
void TQxTagBldrSweep::ProcessSWEEP_ANNO_VERTEX_LAT(SWEEP_ANNO_VERTEX_LAT* annotation) {
    NameFromAnnotation(annotation);
}

void TQxTagBldrSweep::NameFromAnnotation(SWEEP_ANNOTATION* annotation) {
    if (annotation == nullptr) return;
    std::vector<const TQxSweepAnnotationRow*> rows;
    // Rows outside the current scope are dropped before any selection. In scope 2 a VERTEX_LAT
    // annotation keeps its two face rows, while a VERTEX_TOP annotation keeps none and ends at the
    // empty test.
    for (const TQxSweepAnnotationRow& r : TQxSweepAnnotationRows())
        if (annotation->identity(3) == r.annotationType && RunsIn(*r.row)) rows.push_back(&r);
    if (rows.empty()) return;
    TQxNameInPartition(annotation, [&] {
        // One selection for the annotation: its rows share their merge option.
        TQxEmbeddedGenTagData data(rows.front()->row->mergeOption);
        if (!GetNewGenTagFromAnno(annotation, data, MergeScheme())) return;
        // Asked once for the annotation's whole profile input; ComposeTag then applies the answer
        // only to rows that have fromVertex set.
        const bool fromVertex = GetFromVertexFlag(annotation->profile());
        for (const TQxSweepAnnotationRow* r : rows)
            for (ENTITY* e : ee_list_members(annotation->entity(r->roleIndex))) {
                if (!TQxSweepIsKind(e, r->kind)) continue;
                if (r->row->recordsToolBody) RecordToolBody(e);
                // Every entity of the annotation is named from the same selected tag, side and
                // order; only the row makes the results differ.
                AddGenTagAttrib(e, get_featureIdentifier(), ComposeTag(*r->row, data.tag, fromVertex),
                                data.disambiguation, data.orderCount);
            }
    });
}

void TQxTagBldrSweep::ProcessSWEEP_ANNO_END_CAPS(SWEEP_ANNO_END_CAPS* annotation, std::uint32_t capNumber) {
    if (annotation == nullptr) return;
    TQxNameInPartition(annotation, [&] {
        ENTITY* start = annotation->start_face();
        ENTITY* end = annotation->end_face();
        // Also true when just one cap exists, in which case the loop skips the null face.
        if (start != end) {
            for (auto [face, isStart] : {std::pair{start, true}, std::pair{end, false}}) {
                if (face == nullptr) continue;
                RecordToolBody(face);
                // A cap has no side and an empty order, so AddGenTagAttrib takes its plain,
                // unordered branch.
                AddGenTagAttrib(face, get_featureIdentifier(), CapTag(isStart, capNumber),
                                KRVTQxGenTag::eNoDisambiguation, KRVTQxOrderCountData());
            }
            return;
        }
        if (start == nullptr) return;
        RecordToolBody(start);
        // Both names on the one face; the application merges them.
        TQxNameInPartition(start, [&] {
            // The two attributes are created directly because AddGenTagAttrib would weigh the
            // second name against the first of the same feature and leave only one for the merge.
            auto* profileFace = new TQxGenTagAttrib(start, get_featureIdentifier(), CapTag(true, capNumber));
            auto* backFace = new TQxGenTagAttrib(start, get_featureIdentifier(), CapTag(false, capNumber));
            TagUtil::ProcessFaceMergeDataWithOrder(GetNamingVersion(), backFace, profileFace, false);
        });
    });
}

// ---- making the names

void TQxTagBldrSweep::AddOrderedGenTag(ENTITY* entity, const KRVTQxFeatureIdentifier& feature,
                                       const KRVTQxGenTag& tag, const KRVTQxOrderCountData& orderCount) {
    const std::vector<KRVTQxOrderedGenTag> list{KRVTQxOrderedGenTag(tag, orderCount)};
    TQxOrderedGenTagAttrib* ordered = TQxOrderedGenTagAttrib::FindLeafOn(entity);
    // An ordered tag of the same feature goes only if its entries equal the new list, which
    // prevents a duplicate; one with another tag or order stays beside the new one.
    if (ordered != nullptr && ordered->GetFeatureIdentifier() == feature && ordered->GetEntries() == list)
        TagUtil::LoseEntity(ordered);
    TQxGenTagAttrib* generated = TQxGenTagAttrib::FindLeafOn(entity);
    // The unordered name of this feature gives way to the ordered form, whatever its tag; a leaf
    // from another feature is left alone.
    if (generated != nullptr && generated->GetFeatureIdentifier() == feature) TagUtil::LoseEntity(generated);
    new TQxOrderedGenTagAttrib(entity, feature, list);
}

void TQxTagBldrSweep::AddGenTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& feature,
                                      const KRVTQxGenTag& tag, const KRVTQxGenTag::KRVGenTagDisambiguationFlags& side,
                                      const KRVTQxOrderCountData& orderCount) {
    if (entity == nullptr) return;
    TQxNameInPartition(entity, [&] {
        // A count of 1 or more switches to the ordered form, which skips the comparison below and
        // does not take the side.
        if (orderCount.Count() >= 1) {
            AddOrderedGenTag(entity, feature, tag, orderCount);
            return;
        }
        // Walks past names given by other features, so those neither block this one nor get
        // replaced by it.
        TQxGenTagAttrib* found = TQxGenTagAttrib::FindOn(entity);
        while (found != nullptr && !(found->GetFeatureIdentifier() == feature)) found = TQxGenTagAttrib::FindNextOn(found);
        // The present name stays unless the scheme prefers the new tag, so repeated calls for one
        // entity settle on the scheme's choice.
        if (found != nullptr && found->GetGenTag().Select(tag, MergeScheme()) != KRVTQxMergeSelector::eSelectOther)
            return;
        auto* made = new TQxGenTagAttrib(entity, feature, tag);
        // The side hangs on the new attribute, not on the entity, which is where TQxSweepSideOf
        // looks for it later.
        if (side != KRVTQxGenTag::eNoDisambiguation) new TQxGenTagDisambiguationAttrib(made, std::uint32_t(side));
        // The beaten name is dropped after its replacement exists, so the entity is not left
        // without a name of this feature in between.
        if (found != nullptr) TagUtil::LoseEntity(found);
    });
}

void TQxTagBldrSweep::SetClosedProfileVertexTag(BODY* body) {
    if (body == nullptr) return;
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(body, [&] {
        std::vector<VERTEX*> vertices;
        TagUtil::get_all_vertices(body, vertices);
        for (VERTEX* v : vertices) {
            // Vertices that already have a generated tag keep it, so a second run over the same
            // body adds nothing to them.
            if (TQxGenTagAttrib::FindLeafOn(v) != nullptr) continue;
            EDGE* edge = v->edge();
            // Only an edge that starts and ends at this vertex counts, such as a full circle with
            // a single seam vertex.
            if (edge == nullptr || edge->start() != v || edge->end() != v) continue;
            const TQxGenTagAttrib* g = TQxGenTagAttrib::FindLeafOn(edge);
            if (g == nullptr) continue;
            const KRVTQxGenTag& t = g->GetGenTag();
            // The feature identifier and both numbers come from the edge, as this static method
            // has no builder to ask. The edge's own flags are not carried over: an edge with
            // profile 4 and path 2 gives its vertex 4 and 2 with just the two flags named here.
            new TQxGenTagAttrib(v, g->GetFeatureIdentifier(),
                                MakeTag(t.GetProfileNumber(), t.GetPathNumber(), KRVTQxGenTag::c_closedPeriodic | KRVTQxGenTag::c_vertex));
        }
    });
}
