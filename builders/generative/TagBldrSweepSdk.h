#pragma once

#include <cstdint>

#include "builders/generative/TagBldrSweep.h"

class ENTITY;
class TQxExtrude_Anno_Info;
namespace ZOV_ANNO {
class sweep_annotation_data;
}

// Names a swept body from the kernel's annotation data: each new entity's records say its
// role by a code (the progenitor record's type minus 5) and hold the information records
// the sweep's creator built for the profile, path and guide entities. The names are those
// of version 01, made through the family's rows and name makers; the selections from the
// records take the default scheme whatever the scope, no row tests the scope and no tool
// body is kept.
class TQxTagBldrSweep_SDK : public TQxTagBldrSweep_02 {
public:
    TQxTagBldrSweep_SDK(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                        KRVTQxEmbeddedNameBuilder* nameBuilder, bool extraFlag, std::uint32_t ribFlagMask);
    ~TQxTagBldrSweep_SDK() override;

    // The host's records are ZOV_ANNO::sweep_annotation_data.
    void ProcessAnnotatedEntities(const void* context) override;
    // Scheme 1 in every scope.
    KRVTQxMergeSelector::EScheme MergeScheme() const override;

    using TQxTagBldrSweep_02::ProcessCapFace;
    // Not the slot: the record is the annotation data. The start cap then re-stamps its
    // edges and vertices in every scope.
    void ProcessCapFace(bool isStart, ENTITY* face, const ZOV_ANNO::sweep_annotation_data* record);

    void ProcessEdgeLateral(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record);
    void ProcessEdgeTop(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record);
    void ProcessVertexLateral(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record);
    void ProcessVertexTop(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record);

    void AddExtraProfileAndPath(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record);
    void AddExtraPathFromProfileProg(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record);
    // A guide recorded by its face name (primary number 0) gives the guide face name and
    // `faceName`; any other a guide number.
    void AddGuideNumbersOrFaceName(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record,
                                   KRVTQxEmbeddedName& faceName);
    void AddOrderCountData(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record);

    // The profile record's numbers and flags, with the path record's primary number as the
    // second number when there is one; the side is not taken.
    static bool GetNewGenTagFromProgenitor(const ZOV_ANNO::sweep_annotation_data* record, TQxEmbeddedGenTagData& data);
    // The profile record as it is, with its side and order count; `scheme` is not used.
    static bool GetNewGenTagFromProfileProgenitor(const ZOV_ANNO::sweep_annotation_data* record,
                                                  TQxEmbeddedGenTagData& data, KRVTQxMergeSelector::EScheme scheme);
    // Whether the record is of a vertex.
    static bool GetFromVertexFlag(const TQxExtrude_Anno_Info* record);

private:
    // A record through the handler whose codes run from `first` to `last`.
    void NameFromRecord(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record, std::int32_t first,
                        std::int32_t last);
};
