#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/GenTag.h"
#include "name/OrderCount.h"
#include "platform/geometry/PdGeInterval.h"

class ATTRIB_TAG;
class EDGE;
class EE_LIST;
class ENTITY;
class SkinProgenitor;
class TQxGenTagAttrib;
class VERTEX;
class WIRE;

// Carries what the skinning consumes: an edge, coedge or vertex goes in with the generated
// tag of its source (a zero-length edge's source is its start vertex).
class TQxProgenitorBldrLoftedFlange : public TQxProgenitorBldr {
public:
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The lofted flange: a flange skinned between profile wires. The kernel's skin records
// say which lateral face, lateral edge or start or end edge each new entity is; the
// generated tags of each come from the application's lofted-flange service, which reads
// the intervals and regions the application fed this builder while the skinning ran.
// The statics are what the application uses around the loft.
class TQxTagBldrLoftedFlange : public KRVTQxTagBuilder {
public:
    // An entity's intervals, each once, in the order they came; records in the order of
    // their entity's first interval.
    struct IntervalRecord {
        ENTITY* entity;
        std::vector<PdGeInterval> intervals;
    };
    using IntervalTable = std::vector<IntervalRecord>;
    using LoftedTags = std::vector<KRVTQxLoftedFlangeOrderedGenTag>;

    TQxTagBldrLoftedFlange(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                           const KRVTQxFeatureIdentifier& feature, KRVTQxEmbeddedNameBuilder* nameBuilder,
                           const KRVTQxFeatureIdentifier& bendFeature);
    ~TQxTagBldrLoftedFlange() override;

    static TQxProgenitorBldrLoftedFlange* CreateProgenitorBldr();
    KRVTQxFeatureIdentifier GetBendFeatId() const { return m_bendFeature; }
    static KRVTQxFeatureIdentifier GetBendFeatId(TQxTagBldrLoftedFlange* b);

    // Every annotated entity's skin records by type: lateral faces, lateral edges, start
    // and end edges get a lofted-flange name; the region map is emptied afterwards.
    void ProcessAnnotatedEntities(const void* annotations) override;

    // Fed while the skinning runs; a null builder takes nothing.
    static void InsertToIntervalTable(TQxTagBldrLoftedFlange* b, ENTITY* entity, PdGeInterval interval);
    // The first region of an entity stays.
    static void InsertToRegionMap(TQxTagBldrLoftedFlange* b, ENTITY* entity, void* region);
    const IntervalTable& Intervals() const { return m_intervals; }
    const std::map<ENTITY*, void*>& Regions() const { return m_regions; }

    // Read back by the application's service. The intervals by ascending lower bound
    // (equal bounds in the order they came); none for a null table or an unknown entity.
    static std::vector<PdGeInterval> GetVector(void* table, ENTITY* entity);
    // The first non-null progenitor record and its count; null and 0 without one.
    static void* get_first_progenitor_and_count(const void* annotations, ENTITY* entity, std::uint64_t& count);
    static void get_progenitors_data(std::uint32_t index, const void* skinProgenitor, ATTRIB_TAG*& carrier,
                                     bool& first, bool& second);
    static ENTITY* GetOrigin(ATTRIB_TAG* carrier);
    static EDGE* GetVertexEdge(VERTEX* vertex);
    // A vertex whose edge starts and ends at it.
    static bool TestPeriodic(VERTEX* vertex);
    static void DebugShape(const void*) {}

    static std::vector<KRVTQxGenTag> GetGenTagsFromAttribTagMultiGen(ATTRIB_TAG* carrier);
    static bool IsAttribTagMultiGenTag(ATTRIB_TAG* attribute);
    // The multi-tag carriers of the list, each first tag against `tag` (or, for the path
    // number, against (0, path, 0)) by the default selection: taken when it wins; true
    // when any was taken.
    static bool GetMergedGenTag(EE_LIST* list, KRVTQxGenTag& tag);
    static bool GetMergedPathNum(EE_LIST* list, int& path);
    // The secondary number of the generated tag of the wire's first edge (its start
    // vertex's for a zero-length edge); 0 when there is none.
    static std::uint32_t GetLoftProfileId(WIRE* wire);
    // Renames the wire's generated edge and vertex tags as loft profile tags of the
    // profile (edge tags appended to `edgeTags`), and names a periodic vertex after its
    // edge. False for a null wire or a kernel error.
    static bool SetLoftWireTag(WIRE* wire, const std::uint32_t& profileId, const std::uint32_t& namingVersion,
                               std::vector<KRVTQxGenTag>& edgeTags);

    // Each in the entity's partition and a kernel call of its own.
    static bool CreateFeatureTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& feature);
    // The existing generated tag of the feature stays (null) when it wins the selection;
    // otherwise it is lost and the new tag answered.
    static TQxGenTagAttrib* CreateGenTagAttrib(const KRVTQxFeatureIdentifier& feature, ENTITY* entity,
                                               const KRVTQxGenTag& tag);
    // The first tag of the list replaces the leaf tag of the feature unless equal (null);
    // an empty list makes nothing (null).
    static TQxGenTagAttrib* CreateOrderedGenTagAttrib(const KRVTQxFeatureIdentifier& feature, ENTITY* entity,
                                                      const std::vector<KRVTQxGenTag>& tags);
    static bool CreateLoftedFlangeOrderedGenTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& feature,
                                                      LoftedTags& tags);

private:
    // The application's tags of `entity` under the record `q`; none without a region.
    LoftedTags TagsUnder(SkinProgenitor* q, ENTITY* entity, const void* annotations) const;
    void LateralFace(SkinProgenitor* q, ENTITY* entity, const void* annotations);
    void LateralEdge(SkinProgenitor* q, ENTITY* entity, const void* annotations);
    void StartOrEndEdge(SkinProgenitor* q, ENTITY* entity, const void* annotations);
    void Name(ENTITY* entity, const LoftedTags& tags);

    IntervalTable m_intervals;
    std::map<ENTITY*, void*> m_regions;
    KRVTQxFeatureIdentifier m_bendFeature;
};
