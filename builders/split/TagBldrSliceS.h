#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"
#include "name/SliceProgenitorId.h"

class ENTITY;
class ENTITY_LIST;

// The application's record of one side of a slice result: an entity, or numbers when the
// entity is null, and a place along the tool.
struct KRVProgenitorData {
    ENTITY* m_entity = nullptr;
    std::uint32_t m_nodeId = 0;
    std::uint32_t m_number = 0;
    // 1: the id takes its kind from the entity; otherwise kind 0.
    std::uint32_t m_kindFlag = 0;
    std::uint16_t m_count = 0;
    std::uint16_t m_order = 0;
    double m_parameter = 0.0;

    bool hasCurvePosition() const { return m_count != 0 || m_order != 0 || m_parameter > 0.0; }
};

// Slice results whose progenitors the application gives itself. No annotation entry point.
class TQxTagBldrSliceS : public KRVTQxTagBuilder {
public:
    TQxTagBldrSliceS(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                     KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

    // False for a null builder, a failed outer call, or when an entity's own kernel call
    // failed (that entity was rolled back; the others of a wire body are named).
    static bool s_TagEntity(TQxTagBldrSliceS* builder, ENTITY* entity, KRVProgenitorData& blank,
                            KRVProgenitorData& tool) {
        return TQxRunSlot<&TQxTagBldrSliceS::TagEntity>(builder, entity, blank, tool);
    }

    // Scope 1 only. A wire body: its edges, then its vertices (the blank record snapped to
    // each), then their numbering. Answers false when a kernel call of its own failed.
    bool TagEntity(ENTITY* entity, KRVProgenitorData& blank, KRVProgenitorData& tool);
    // A vertex on a face progenitor takes the face's vertex at its place, else the last
    // face edge it lies on, with its relative parameter.
    void ReplaceProgenitorData(ENTITY* entity, KRVProgenitorData& record);
    // The first places of the vertices' slice tags that share both ids, ranked by
    // parameter (stable) with the parameter cleared.
    void UpdateOrderCount(const ENTITY_LIST& entities);
    KRVTQxSliceProgenitorId makeProgenitorId(KRVProgenitorData& record);

private:
    bool TagOne(ENTITY* entity, KRVProgenitorData& blank, KRVProgenitorData& tool);
};
