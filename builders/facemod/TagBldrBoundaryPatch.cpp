/*
 * Gives a boundary patch's face, edges and vertices the tags that identify them. The progenitor
 * builder first wraps each topology entity's id, taken from a sketch marker or the application's
 * name, in a carrier attribute. ProcessAnnotatedEntities later finds those carriers through the
 * annotation records and turns their ids into boundary-patch tags on the resulting entities.
 * TagBoundaryPatchFace instead tags a face directly, and its 01 version also converts generated
 * tags already on the edges and vertices. s_TagIntersectVertices identifies a vertex by the other
 * faces that meet at it, then ranks vertices whose tags compare equal.
 */
#include "builders/facemod/TagBldrBoundaryPatch.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "access/krvtq_NameUtil.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/BPatchTagAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

using BPatchKind = KRVTQxBPatchProgenitorId::EEntityType;

// The closed-profile vertex mark.
constexpr std::uint32_t c_closedProfileVertex = 0x2000001u;
constexpr std::uint32_t c_profileFace = 4u;
constexpr std::uint32_t c_intersectFace = 2u;

// The edge the kernel keeps with the vertex when it starts and ends there, else null.
EDGE* ClosedEdgeOf(ENTITY* entity) {
    if (!is_vertex(entity)) return nullptr;
    auto* vertex = static_cast<VERTEX*>(entity);
    EDGE* edge = vertex->edge();
    return edge != nullptr && edge->start() == vertex && edge->end() == vertex ? edge : nullptr;
}

const TQxGenTagAttrib* LeafGenTag(const ENTITY* entity) { return TQxGenTagAttrib::FindLeafOn(entity); }

// The tag with its path number set to the number the node id converts to.
KRVTQxGenTag WithPath(KRVTQxGenTag tag, std::uint32_t path) {
    // The parameter is a copy, so the attribute the tag was read from keeps its own path number.
    tag.SetPathNumber(path);
    return tag;
}

// A sketch-marked entity's id: its generated tag, or a closed edge's with the vertex mark.
KRVTQxSplitProgenitorId SketchId(ENTITY* entity, std::uint32_t sketchId) {
    // The entity's own generated tag wins; the closed edge is consulted only when there is none.
    if (const TQxGenTagAttrib* own = LeafGenTag(entity))
        return KRVTQxSplitProgenitorId(WithPath(own->GetGenTag(), TagUtil::NodeIdToGenTagNumber(sketchId)));
    EDGE* closed = ClosedEdgeOf(entity);
    if (const TQxGenTagAttrib* edgeTag = LeafGenTag(closed)) {
        // Flagging a copy leaves the edge's attribute as it was. The path number stays the edge's
        // own, since the sketch id is not applied on this branch.
        KRVTQxGenTag tag = edgeTag->GetGenTag();
        tag.SetFlags(c_closedProfileVertex);
        return KRVTQxSplitProgenitorId(tag);
    }
    return KRVTQxSplitProgenitorId();
}

// The id by the application's name; a vertex is coded as no entity, as stored names expect.
KRVTQxSplitProgenitorId NamedId(ENTITY* entity, KRVTQxEmbeddedNameBuilder& nameBuilder) {
    using Kind = KRVTQxSplitProgenitorId::EEntityType;
    const KRVTQxEmbeddedName name = nameBuilder.GetEmbeddedName(entity);
    if (name.IsNull()) return KRVTQxSplitProgenitorId();
    const Kind kind = is_face(entity) ? Kind::eFace : is_edge(entity) ? Kind::eEdge : Kind::eNoEntity;
    return KRVTQxSplitProgenitorId(name, kind);
}

// The entity kind is converted by numeric value, so the two enumerations must keep matching values
// for the same kinds.
KRVTQxBPatchProgenitorId BPatchIdOf(const KRVTQxSplitProgenitorId& id) {
    return KRVTQxBPatchProgenitorId(id.GetGenTag(), id.GetProgenitorName(), BPatchKind(id.GetEntityType()));
}

// The vertex's place on the face's profile-position curve, 0 without one.
double ProfileParameter(VERTEX* vertex, FACE* face) {
    const TQxFeatureOrientationAttrib* orientation = TQxFeatureOrientationAttrib::FindOn(face);
    CURVE* curve = orientation != nullptr ? orientation->GetProfilePositionCurve() : nullptr;
    if (curve == nullptr) return 0.0;
    PdGePoint3d position = TagUtil::get_position(vertex);
    // The parameter is taken at the foot of the perpendicular, so the vertex need not lie exactly
    // on the curve.
    PdGePoint3d foot = TagUtil::find_point_perp(curve, position);
    const double t = TagUtil::param_curve(curve, foot);
    const PdGeInterval range = TagUtil::param_range_curve(curve);
    // A range shorter than its tolerance would make the division meaningless, so the raw parameter
    // is returned. Otherwise the result is a fraction of the range: on a curve running from 2 to
    // 6, a parameter of 3 gives (3 - 2) / 4 = 0.25.
    if (range.tolerance() > range.length()) return t;
    return (t - range.lowerBound()) / range.length();
}

// Ordering by Less instead of by address lets separate attributes on different vertices count as
// equal keys in the set and multimap below.
struct TagLess {
    bool operator()(TQxBPatchTagAttrib* a, TQxBPatchTagAttrib* b) const { return a->Less(b); }
};

} // namespace

// ---- carriers

ATTRIB_TAG* TQxProgenitorBldrBoundaryPatch::make_progenitor_tag(ENTITY* entity) {
    // Without a name builder nothing gets a carrier, not even a sketch-marked entity whose id
    // would not need one.
    if (NameBuilder() == nullptr || !TQxIsCarrierKind(entity, eCarrierTopology)) return nullptr;
    const TQxEntitySketchIdAttrib* marker = TQxEntitySketchIdAttrib::FindLeafOn(entity);
    const KRVTQxSplitProgenitorId id =
        marker != nullptr ? SketchId(entity, marker->GetSketchId()) : NamedId(entity, *NameBuilder());
    // Only an edge hands its curve to the carrier; faces and vertices pass null.
    CURVE* curve = is_edge(entity) ? static_cast<EDGE*>(entity)->geometry() : nullptr;
    return TQxNameInPartition(entity, [&] { return new TQxAttribTagSplitProgenitor(entity, id, curve, nullptr, false); });
}

ATTRIB_TAG* TQxProgenitorBldrBoundaryPatch::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagSplitProgenitor>(entity, eCarrierAny);
}

TQxProgenitorBldrBoundaryPatch* TQxTagBldrBoundaryPatch::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrBoundaryPatch(nameBuilder);
}

// ---- the root

void TQxTagBldrBoundaryPatch::TagBoundaryPatchFace(KRVTQxFeatureIdentifier& feature, ENTITY* entity, std::uint32_t) {
    // A face that already has a generated tag keeps it. The node id is ignored here, while the 01
    // version derives a path number from it.
    if (!is_face(entity) || LeafGenTag(entity) != nullptr) return;
    KRVTQxGenTag tag;
    tag.SetFlags(c_profileFace);
    new TQxGenTagAttrib(entity, feature, tag);
}

// ---- version 01

void TQxTagBldrBoundaryPatch_01::ProcessAnnotatedEntities(const void* context) {
    if (Scheme() != 1) return;
    TQxUsedNames used;
    const auto kinds = static_cast<KRVEAnnoEntityType>(eAnnoEntityFace | eAnnoEntityEdge | eAnnoEntityVertex);
    std::vector<ENTITY*> entities;
    TagUtil::GetAnnotatedEntities(context, kinds, entities);
    for (ENTITY* entity : entities) {
        if (entity == nullptr) continue;
        // Old naming goes first: a boundary-patch tag left on an edge or vertex would make the
        // record loop below skip every record.
        RemoveNamingAttributes(entity, 0xFFFFFFFFu);
        std::vector<void*> records;
        TagUtil::GetProgenitors(context, entity, records);
        TQxNameInPartition(entity, [&] {
            // A face takes the null id whatever its records say; only edges and vertices inherit
            // an id from a progenitor.
            if (is_face(entity)) {
                new TQxBPatchTagAttrib(entity, get_featureIdentifier(), KRVTQxBPatchProgenitorId());
                return;
            }
            TQxForEachRecordOf<NPatchProgenitor>(records, [&](NPatchProgenitor* record) {
                // The first record with a usable carrier decides the id, and later ones are passed
                // over.
                if (TQxBPatchTagAttrib::FindLeafOn(entity) != nullptr) return;
                ATTRIB_TAG* carrier = record->get_blank_progenitor();
                // This type check is what makes the static_cast on the next line valid.
                if (!TQxAttribTagSplitProgenitor::is_this(carrier)) return;
                KRVTQxBPatchProgenitorId id = BPatchIdOf(static_cast<TQxAttribTagSplitProgenitor*>(carrier)->fields().m_id);
                used.Add(id.GetProgenitorName());
                // This builder's own path number is reset to 0 and any other is kept. With
                // m_pathNumber 7, a tag with path 7 gets 0 and one with path 9 stays at 9. An
                // m_pathNumber of 0 turns the reset off.
                if (m_pathNumber != 0 && id.GetGenTag().GetPathNumber() == m_pathNumber)
                    id.SetGenTag(WithPath(id.GetGenTag(), 0));
                new TQxBPatchTagAttrib(entity, get_featureIdentifier(), id);
            });
        });
    }
    // Reported once after the loop, so the name builder receives the names gathered from all the
    // entities together.
    used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrBoundaryPatch_01::TagBoundaryPatchFace(KRVTQxFeatureIdentifier& feature, ENTITY* entity,
                                                      std::uint32_t nodeId) {
    const std::uint32_t path = TagUtil::NodeIdToGenTagNumber(nodeId);
    if (!is_face(entity)) return;
    // The face's generated tag is dropped without being carried over, as the face is identified by
    // the null id.
    if (TQxGenTagAttrib* old = TQxGenTagAttrib::FindLeafOn(entity)) TagUtil::LoseEntity(old);
    new TQxBPatchTagAttrib(entity, feature, KRVTQxBPatchProgenitorId());
    // Each entity's generated tag becomes its boundary-patch id under the sketch's path.
    auto retag = [&](ENTITY* e) {
        // An entity without a generated tag is left alone. The new attribute is built before the
        // old one is lost because it reads its tag from it.
        TQxGenTagAttrib* gen = TQxGenTagAttrib::FindLeafOn(e);
        if (gen == nullptr) return;
        new TQxBPatchTagAttrib(e, feature, KRVTQxBPatchProgenitorId(WithPath(gen->GetGenTag(), path)));
        TagUtil::LoseEntity(gen);
    };
    std::vector<VERTEX*> vertices;
    TagUtil::get_all_vertices(entity, vertices);
    for (VERTEX* v : vertices)
        if (TQxBPatchTagAttrib::FindLeafOn(v) == nullptr) retag(v);
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(entity, edges);
    for (EDGE* e : edges) retag(e);
}

bool TQxTagBldrBoundaryPatch_01::s_TagIntersectVertices(const KRVTQxFeatureIdentifier& feature, FACE* patchFace,
                                                        std::uint32_t pathNumber) {
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        // classes keeps one representative for each group of equal tags, while members keeps every
        // tag, so a group can be looked up from its representative.
        std::set<TQxBPatchTagAttrib*, TagLess> classes;
        std::multimap<TQxBPatchTagAttrib*, TQxBPatchTagAttrib*, TagLess> members;
        std::vector<VERTEX*> vertices;
        TagUtil::get_all_vertices(patchFace, vertices);
        for (VERTEX* vertex : vertices) {
            // A vertex that closes a single edge, or that has a generated tag, needs no
            // identification by its faces.
            if (ClosedEdgeOf(vertex) != nullptr || LeafGenTag(vertex) != nullptr) continue;
            std::vector<FACE*> faces;
            TagUtil::get_all_faces(vertex, faces);
            TQxBPatchTagAttrib::VertexVec records;
            for (FACE* face : faces) {
                if (face == patchFace) continue;
                // A face without a generated tag contributes the null tag.
                KRVTQxGenTag tag;
                // Every face other than the patch adds one record, tagged or not. A vertex shared
                // with two other faces, one of them untagged, gets two records, one holding the
                // null tag.
                if (const TQxGenTagAttrib* gen = LeafGenTag(face)) {
                    tag = WithPath(gen->GetGenTag(), pathNumber);
                    tag.SetFlags(c_intersectFace);
                }
                records.emplace_back(tag, KRVTQxEmbeddedName(), BPatchKind::eEdge, KRVTQxOrderCountData(),
                                     ProfileParameter(vertex, face));
            }
            // Sorting by tag makes the record order independent of the order in which faces are
            // listed, so index i can be compared between vertices with equal tags. Faces with
            // equal tags keep their listed order.
            std::stable_sort(records.begin(), records.end(),
                             [](const auto& a, const auto& b) { return a.GetGenTag() < b.GetGenTag(); });
            auto* made = TQxNameInPartition(vertex, [&] {
                return new TQxBPatchTagAttrib(vertex, feature, KRVTQxBPatchProgenitorId(), records);
            });
            classes.insert(made);
            members.emplace(made, made);
        }
        // Vertices whose tags are equal are told apart by their u on each record's face.
        for (TQxBPatchTagAttrib* first : classes) {
            const auto [begin, end] = members.equal_range(first);
            const auto n = static_cast<std::uint32_t>(std::distance(begin, end));
            // A tag held by one vertex is already distinct and gets no order count.
            if (n < 2) continue;
            // The first member's record count is used for the whole group, which relies on equal
            // tags having equally many records.
            const std::size_t recordCount = first->fields().m_vertices.size();
            for (std::size_t i = 0; i < recordCount; ++i) {
                std::vector<double> us;
                for (auto it = begin; it != end; ++it) us.push_back(it->second->fields().m_vertices[i].GetUParameter());
                std::vector<int> ranks;
                KRVTQxNameUtil::GetOrderForDoubleValues(us, ranks);
                // If the ranking does not give one rank per vertex, this record is left without
                // order counts and the next is tried.
                if (ranks.size() != n) continue;
                std::size_t j = 0;
                // us was filled in this same iteration order, so j picks the rank belonging to it.
                // In a group of three, each vertex gets its own rank with a count of 3.
                for (auto it = begin; it != end; ++it, ++j)
                    it->second->SetVertexOrderCount(i, KRVTQxOrderCountData(ranks[j], std::int32_t(n)));
            }
        }
    });
}
