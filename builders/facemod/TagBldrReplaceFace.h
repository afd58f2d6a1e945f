#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/TagBuilder.h"

class FACE;
class INTR_ANNO_REVERSED_FACE;
class REPLACE_FACE_EXTEND_ANNO;
class REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO;
class REPLACE_FACE_INCOMING_FACE_ANNO;

// Faces replaced by other surfaces (annotation path, scope 1): stage 1 carries the
// replaced faces' names onto the extended faces and re-roots incoming names in this
// feature, stage 3 marks the faces the operation turned over. The application tags the
// faces it put in (s_TagReplacingFace) and then stores their count (SetFeatureFaceCount).
class TQxTagBldrReplaceFace : public KRVTQxTagBuilder {
public:
    TQxTagBldrReplaceFace(const KRVTQ::KRVHVxTaggingScope& scope, KRVTQxComputeStageId stage,
                          const KRVTQxFeatureIdentifier& feature)
        : KRVTQxTagBuilder(scope, stage, feature, nullptr) {}

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;

    // A replace-face tag of `feature` with the number on a face; anything else is passed by.
    void TagReplacingFace(ENTITY* entity, const KRVTQxFeatureIdentifier& feature, const std::uint32_t& number);
    static bool s_TagReplacingFace(TQxTagBldrReplaceFace* builder, ENTITY* entity,
                                   const KRVTQxFeatureIdentifier& feature, const std::uint32_t& number) {
        return TQxRunSlot<&TQxTagBldrReplaceFace::TagReplacingFace>(builder, entity, feature, number);
    }
    // The number of the faces' replace-face tags of exactly `feature` (a face listed twice
    // counts twice), written into each of them in one kernel call of its own, so undo
    // restores the counts. False when that call failed.
    bool SetFeatureFaceCount(const KRVTQxFeatureIdentifier& feature, std::vector<FACE*>& faces);

    void ProcessExtend(REPLACE_FACE_EXTEND_ANNO* annotation);
    void ProcessIncomingFace(REPLACE_FACE_INCOMING_FACE_ANNO* annotation);
    void ProcessIncomingEdgeVertex(REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO* annotation);
    void ProcessReversedFace(INTR_ANNO_REVERSED_FACE* annotation);

private:
    // The builder's ids in front of the tag's, unless it is this feature's replace-face tag.
    void AppendFeatureId(TQxNameTagAttrib* tag);
};
