/*
 * Names the faces of a body after a bend and tells bent faces with equal old names apart.
 * ProcessAnnotatedEntities names the faces that have a bent or transformed record and collects the
 * bodies met, the faces handled and the groups of bent faces whose old names match.
 * PostProcessBendPartFaces needs those results to name the remaining faces, and FixDuplicateTags
 * runs last because it writes into bend-part names that must already exist. All of them look names
 * up through the virtual GetBendAttribWithSameFeatId, so an override changes both passes and the
 * ordering alike.
 */
#include "builders/sheetmetal/TagBldrBendPart.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "attributes/BendTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/TagUtil.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Proximity.h"
#include "platform/kernel/Queries.h"

namespace {

// SideCode gives only 0 or 2, so this value alone marks a bent face.
constexpr std::uint32_t c_bentFace = 1;
// The edges and vertices of a changed face lose their names; orientation and thread
// marks stay.
constexpr std::uint32_t c_edgesAndVertices = 12;
constexpr std::uint32_t c_keepMarks = 8;

} // namespace

// The points are copied, but the side flag stays a pointer, so the application's bool must outlive
// the use of this builder.
TQxTagBldrBendPart::TQxTagBldrBendPart(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                       bool flag, bool* movedSideFlag, const std::vector<PdGePoint3d>& points)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr), m_flag(flag), m_movedSideFlag(movedSideFlag), m_points(points) {}

TQxTagBldrBendPart::~TQxTagBldrBendPart() = default;

// With the flag true, moved faces get 0 and untouched ones 2; with it false or null, moved faces
// get 2 and untouched ones 0. The flag must not change between the main pass and the post pass, or
// both sides could end up with the same code.
std::uint32_t TQxTagBldrBendPart::SideCode(bool moved) const {
    const bool flag = m_movedSideFlag != nullptr && *m_movedSideFlag;
    return moved == flag ? 0u : 2u;
}

TQxBendPartTagAttrib* TQxTagBldrBendPart::GetBendAttribWithSameFeatId(TQxNameTagAttrib* name,
                                                                      const KRVTQxFeatureIdentifier& feature) {
    TQxBendPartTagAttrib* first = name != nullptr ? TQxBendPartTagAttrib::FindOn(name) : nullptr;
    // If the first nested name belongs to another feature the answer is null, even when a later
    // one would match.
    return first != nullptr && first->GetFeatureIdentifier() == feature ? first : nullptr;
}

TQxBendPartTagAttrib* TQxTagBldrBendPart_01::GetBendAttribWithSameFeatId(TQxNameTagAttrib* name,
                                                                         const KRVTQxFeatureIdentifier& feature) {
    if (name == nullptr) return nullptr;
    for (TQxBendPartTagAttrib* bp = TQxBendPartTagAttrib::FindOn(name); bp != nullptr;
         bp = TQxBendPartTagAttrib::FindNextOn(bp))
        if (bp->GetFeatureIdentifier() == feature) return bp;
    return nullptr;
}

bool TQxTagBldrBendPart::IsBendPartMiddleFace(FACE* face) {
    TQxNameTagAttrib* name = face != nullptr ? TagUtil::GetNameTagAttrib(face) : nullptr;
    if (name == nullptr) return false;
    // The feature is not compared, so a bend made by any feature counts.
    for (TQxBendPartTagAttrib* bp = TQxBendPartTagAttrib::FindOn(name); bp != nullptr;
         bp = TQxBendPartTagAttrib::FindNextOn(bp))
        if (bp->GetFaceType() == c_bentFace) return true;
    return false;
}

void TQxTagBldrBendPart::ProcessAnnotatedEntities(const void* context) {
    std::vector<BODY*> bodies;
    std::set<FACE*> handled;
    FaceGroups groups;
    GroupNames names;
    const KRVTQxFeatureIdentifier& feature = get_featureIdentifier();
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, [&](ENTITY* entity, const std::vector<void*>& records) {
        if (!is_face(entity)) return;
        auto* face = static_cast<FACE*>(entity);
        TQxForEachRecordOf<BendProgenitor>(records, [&](BendProgenitor* record) {
            // A record that is both deformed and transformed counts as bent; one that is neither
            // is passed over.
            const bool bent = record->is_a_deformed_entity() != 0;
            if (!bent && record->is_a_transformed_entity() == 0) return;
            BODY* body = TagUtil::get_body(face);
            // Collected before the name is tested, so a face without a name still brings its body
            // into the post pass. The search keeps each body once, in the order met.
            if (body != nullptr && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
            TQxNameTagAttrib* old = TagUtil::GetNameTagAttrib(face);
            if (old == nullptr) return;
            const std::uint32_t faceType = bent ? c_bentFace : SideCode(true);
            TQxNameInPartition(face, [&] {
                TQxBendPartTagAttrib* bp = GetBendAttribWithSameFeatId(old, feature);
                // A face with several records can come here more than once. When its bend-part
                // name is found again, type 1 is final while 0 or 2 may still change: a moved
                // record followed by a bent one ends at 1, and so does the reverse order.
                if (bp == nullptr) bp = new TQxBendPartTagAttrib(face, feature, faceType, KRVTQxOrderCountData());
                else if (bp->GetFaceType() != c_bentFace) bp->SetFaceType(faceType);
                // Once set this stays set: one bent face with a thread is enough for the whole
                // builder.
                if (!m_bentFaceHasThread && faceType == c_bentFace)
                    m_bentFaceHasThread = TQxThreadAttrib::FindOn(face) != nullptr;
                TagUtil::AttributeCombinerProcessAttributes(old, bp);
                new TQxFeatureTagAttrib(face, feature);
                RemoveAllNamingAttributes(face, c_edgesAndVertices, c_keepMarks);
            });
            handled.insert(face);
            // Only bent faces are grouped, so moved faces with equal names get no order.
            if (bent) FindDuplicateTags(face, old, groups, names);
        });
    });
    PostProcessBendPartFaces(bodies, handled, groups, names);
}

void TQxTagBldrBendPart::FindDuplicateTags(FACE* face, TQxNameTagAttrib* old, FaceGroups& groups, GroupNames& names) {
    // Zero means that no group matched; real group numbers start at 1.
    int group = 0;
    for (const auto& [number, representative] : names) {
        bool same = false;
        {
            // The block ends the life of the deep-compare object right after this one comparison,
            // before the maps are changed.
            TQxNameTagAttribSetDeepCompare deep;
            same = representative->IsSameTag(old);
        }
        if (same) {
            group = number;
            break;
        }
    }
    if (group == 0) {
        // Groups are not removed, so the numbers run without gaps: with two groups present the new
        // one is 3. Its first name becomes the one that later faces are compared with.
        group = static_cast<int>(names.size()) + 1;
        names[group] = old;
    }
    groups.emplace(group, face);
}

void TQxTagBldrBendPart::PostProcessBendPartFaces(const std::vector<BODY*>& bodies, const std::set<FACE*>& handled,
                                                  FaceGroups& groups, GroupNames& names) {
    const KRVTQxFeatureIdentifier& feature = get_featureIdentifier();
    for (BODY* body : bodies) {
        std::vector<FACE*> faces;
        TagUtil::get_all_faces(body, faces);
        for (FACE* face : faces) {
            if (handled.count(face) != 0) continue; // named above, whether or not the combiner nested it
            TQxNameTagAttrib* name = TagUtil::GetNameTagAttrib(face);
            // A face without a name stays without one, and a face that already has this feature's
            // bend-part name keeps its code.
            if (name == nullptr || GetBendAttribWithSameFeatId(name, feature) != nullptr) continue;
            TQxNameInPartition(face, [&] {
                // No feature tag is made here, unlike in the main pass, because these faces were
                // not changed by the bend.
                auto* made = new TQxBendPartTagAttrib(face, feature, SideCode(false), KRVTQxOrderCountData());
                TagUtil::AttributeCombinerProcessAttributes(name, made);
                RemoveAllNamingAttributes(face, c_edgesAndVertices, c_keepMarks);
            });
        }
    }
    // Called once after all bodies, since a group may hold faces from several of them.
    FixDuplicateTags(groups, names);
}

void TQxTagBldrBendPart::FixDuplicateTags(FaceGroups& groups, GroupNames& names) {
    // Without a usable reference point there is no order: the counts stay as they are.
    if (m_points.empty()) return;
    const PdGePoint3d& first = m_points.front();
    if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(first.z)) return;
    const KRV::position reference(first.x, first.y, first.z);
    const KRVTQxFeatureIdentifier& feature = get_featureIdentifier();
    for (const auto& entry : names) {
        const auto [begin, end] = groups.equal_range(entry.first);
        // A face alone in its group is already unique and keeps its default count data.
        if (std::distance(begin, end) < 2) continue;
        std::multimap<double, TQxBendPartTagAttrib*> byDistance; // equal distances keep their order
        for (auto it = begin; it != end; ++it) {
            TQxBendPartTagAttrib* bp = GetBendAttribWithSameFeatId(TagUtil::GetNameTagAttrib(it->second), feature);
            if (bp == nullptr) continue;
            double distance = 0.0;
            raise_if_failed(api_entity_point_distance(it->second, reference, distance));
            if (std::isfinite(distance)) byDistance.emplace(distance, bp); // no order without a distance
        }
        // The count covers the faces that could be measured, not the whole group. Distances 5, 2
        // and 9 give (2,3), (1,3) and (3,3); if the 9 were not finite, the others would get (2,2)
        // and (1,2), and the third face would keep its old data.
        const auto count = static_cast<std::int32_t>(byDistance.size());
        std::int32_t order = 0;
        for (const auto& [distance, bp] : byDistance) bp->SetOrderCountData(KRVTQxOrderCountData(++order, count));
    }
}
