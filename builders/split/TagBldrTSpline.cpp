/*
 * Copies the name tags of one body's faces onto the matching faces of a second body, where a match
 * means equal T-spline tracking records. FaceMapOf reads each body into a map from record to face
 * and a list of its faces; Pair joins the two maps in both directions. For each listed face of the
 * second body SourceOf then picks the face whose name it takes, if there is one. The map lookups
 * go through TQxTSplineFaceMapLess, so its tolerance decides which records meet.
 */
#include "builders/split/TagBldrTSpline.h"

#include <algorithm>
#include <map>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/ChangePolicy.h"
#include "platform/kernel/Topology.h"

bool TQxTSplineFaceMapLess::operator()(const ZOV_QUERY::t_spline_face_map& a,
                                       const ZOV_QUERY::t_spline_face_map& b) const {
    if (a.face_number != b.face_number) return a.face_number < b.face_number;
    constexpr double tolerance = 1e-11;
    const double ab[4][2] = {{a.first.low, b.first.low},
                             {a.second.low, b.second.low},
                             {a.first.high, b.first.high},
                             {a.second.high, b.second.high}};
    for (const auto& pair : ab) {
        // Lower bounds 0.5 and 0.500000000005 pass both tests and leave the decision to the next
        // pair; 0.5 against 0.6 decides here.
        if (pair[1] > pair[0] + tolerance) return true;
        if (pair[0] > pair[1] + tolerance) return false;
    }
    return false;
}

namespace {

using FaceMap = std::map<ZOV_QUERY::t_spline_face_map, FACE*, TQxTSplineFaceMapLess>;

// A face's counterparts in the other body, each once in the order met; null stands for a
// record of the face without one.
using Counterparts = std::map<FACE*, std::vector<FACE*>>;

// The body's records and the faces the tracking lists, in its order (a record met again
// keeps the face met last).
FaceMap FaceMapOf(BODY* body, std::vector<FACE*>& faces) {
    FaceMap map;
    ZOV_BODY_FROM_T_SPLINE tracking;
    tracking.start_tracking(0, nullptr);
    tracking.annotate_body(body);
    std::vector<ENTITY*> annotated;
    tracking.get_annotated_entities(1, annotated);
    for (ENTITY* entity : annotated) {
        std::vector<ZOV_ANNO::body_from_t_spline_annotation_data*> data;
        tracking.get_annotation_data(entity, data);
        for (const auto* item : data)
            if (item != nullptr && item->get_type() == 1) map[item->get_t_spline_map()] = static_cast<FACE*>(entity);
        // The caller walks this list and not the map, whose order follows the records; the search
        // keeps a face with several annotations from being named twice.
        if (entity != nullptr && std::find(faces.begin(), faces.end(), entity) == faces.end())
            faces.push_back(static_cast<FACE*>(entity));
    }
    // The map holds its own copies of the records by now, and the annotation data is not read
    // again.
    tracking.stop_tracking();
    return map;
}

Counterparts Pair(const FaceMap& from, const FaceMap& to) {
    Counterparts out;
    for (const auto& [record, face] : from) {
        const auto found = to.find(record);
        FACE* other = found != to.end() ? found->second : nullptr;
        std::vector<FACE*>& set = out[face];
        // Two records that lead to the same counterpart leave one entry. With r1 matched to C and
        // r2 unmatched, face A ends up with {C, null}.
        if (std::find(set.begin(), set.end(), other) == set.end()) set.push_back(other);
    }
    return out;
}

// The one face whose name F takes, or null for none; `ambiguous` when F's counterparts are
// several faces besides a null entry.
FACE* SourceOf(FACE* f, const std::vector<FACE*>& set, const Counterparts& firstSide, bool& ambiguous) {
    std::vector<FACE*> faces;
    std::copy_if(set.begin(), set.end(), std::back_inserter(faces), [](FACE* g) { return g != nullptr; });
    // Pair enters null at most once, so the sizes differ by 0 or 1.
    const bool withNull = faces.size() != set.size();
    if (set.size() == 1 && faces.size() == 1) {
        const auto back = firstSide.find(faces.front());
        // The match has to hold from the other side too, but that side may list more faces: if g
        // was divided into f1 and f2, both find g alone and both take its name.
        const bool mutual = back != firstSide.end() &&
                            std::find(back->second.begin(), back->second.end(), f) != back->second.end();
        return mutual ? faces.front() : nullptr;
    }
    // {g, null} yields g; {g, h, null} is ambiguous; {g, h} and {null} yield no source without
    // being reported as ambiguous.
    if (set.size() > 1 && withNull) {
        if (faces.size() == 1) return faces.front();
        ambiguous = true;
    }
    return nullptr;
}

} // namespace

TQxTagBldrTSpline::TQxTagBldrTSpline(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                     std::uint32_t startNumber, bool flag)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr), m_startNumber(startNumber), m_flag(flag) {}

void TQxTagBldrTSpline::ProcessAnnotatedEntities(const void*) {}

bool TQxTagBldrTSpline::s_ProcessAnnotatedEntities(TQxTagBldrTSpline* builder, const void*, BODY* first, const void*,
                                                   BODY* second, const void*) {
    if (builder == nullptr) return false;
    std::vector<FACE*> firstFaces, secondFaces;
    const FaceMap firstMap = FaceMapOf(first, firstFaces);
    const FaceMap secondMap = FaceMapOf(second, secondFaces);
    const Counterparts firstSide = Pair(firstMap, secondMap);
    const Counterparts secondSide = Pair(secondMap, firstMap);

    bool result = true;
    for (FACE* f : secondFaces) {
        const auto set = secondSide.find(f);
        // A face listed without a record of type 1 has no entry; it is passed over and does not
        // count as a failure.
        if (set == secondSide.end()) continue;
        bool ambiguous = false;
        FACE* g = SourceOf(f, set->second, firstSide, ambiguous);
        if (ambiguous) result = false;
        if (g == nullptr) continue;
        TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(g);
        const bool copied =
            name != nullptr && TQxRunChangeIn<TQxOnError::eAnswerFalse>(f, [&] { name->copy_owner(f); });
        // One failure settles the answer, yet the loop goes on, since `copied` is worked out
        // before this line.
        result = result && copied;
    }
    return result;
}

bool TQxTagBldrTSpline::s_TSplineTagExist(FACE* face, const KRVTQxFeatureIdentifier& feature) {
    const TQxGenTagAttrib* tag = face != nullptr ? TQxGenTagAttrib::FindOn(face) : nullptr;
    // A tag with a filled identifier does not count, even when it equals `feature`.
    return tag != nullptr && tag->GetFeatureIdentifier().IsNull() && feature.IsNull();
}
