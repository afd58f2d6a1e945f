#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/EmbeddedNameHash.h"
#include "name/SequentialSet.h"
#include "name/SliceProgenitorId.h"
#include "platform/geometry/PdGeVector3d.h"
#include "platform/kernel/EntityList.h"

class ANNOTATION;
class ATTRIB_TAG;
class BODY;
class CURVE;
class ENTITY;
class TQxAttribTagSliceProgenitor;
class TQxSliceVertexTagAttrib;
class VERTEX;

// ---- carriers hung on the slice's inputs

// Every input gets a slice carrier: its slice id (slot 3) and the curves positions are
// measured along (slot 4).
class TQxProgenitorBldrSlice : public TQxProgenitorBldr {
public:
    TQxProgenitorBldrSlice(KRVTQ::KRVHVxTaggingScope scope, KRVTQxEmbeddedNameBuilder* nameBuilder)
        : m_scope(scope), m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
    // Slot 3: the id is left as it is for an entity the application cannot name.
    virtual void MakeSliceProgenitorId(ENTITY* entity, KRVTQxSliceProgenitorId& id);
    // Slot 4.
    virtual void GetProgenitorCurves(ENTITY* entity, CURVE*& second, CURVE*& first);

    KRVTQ::KRVHVxTaggingScope Scheme() const { return m_scope; }
    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

protected:
    // A work-plane face's id, or the application's name of the entity with its kind.
    void NamedId(ENTITY* entity, KRVTQxSliceProgenitorId& id) const;

private:
    KRVTQ::KRVHVxTaggingScope m_scope;
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// Faces with a feature orientation carry its two curves.
class TQxProgenitorBldrSlice_01 : public TQxProgenitorBldrSlice {
public:
    using TQxProgenitorBldrSlice::TQxProgenitorBldrSlice;
    void GetProgenitorCurves(ENTITY* entity, CURVE*& second, CURVE*& first) override;
};

// An extrusion slice: the edges and vertices of the two extruded bodies are known by the
// body's number, and carry a reference line along the body's extrusion, which this
// builder makes unlogged and alone owns (no history frees it on a failed or undone step).
class TQxProgenitorBldrSlice_02 : public TQxProgenitorBldrSlice_01 {
public:
    struct Cache {
        std::uint32_t number = 0;
        BODY* body = nullptr;
        PdGeVector3d direction;
        ENTITY_LIST lines;
    };

    using TQxProgenitorBldrSlice_01::TQxProgenitorBldrSlice_01;
    // Loses the lines it still holds.
    ~TQxProgenitorBldrSlice_02() override;
    TQxProgenitorBldrSlice_02(const TQxProgenitorBldrSlice_02&) = delete;
    TQxProgenitorBldrSlice_02& operator=(const TQxProgenitorBldrSlice_02&) = delete;

    void MakeSliceProgenitorId(ENTITY* entity, KRVTQxSliceProgenitorId& id) override;
    void GetProgenitorCurves(ENTITY* entity, CURVE*& second, CURVE*& first) override;

    Cache& Blank() { return m_blank; }
    Cache& Tool() { return m_tool; }
    const Cache& Blank() const { return m_blank; }
    const Cache& Tool() const { return m_tool; }

private:
    // The cache whose body owns the entity; null for another body's.
    Cache* CacheOf(ENTITY* entity, ENTITY*& owner);

    Cache m_blank;
    Cache m_tool;
};

// ---- the group map of the numbering

struct TQxSliceGroupKey {
    KRVTQxSliceProgenitorId blank;
    KRVTQxSliceProgenitorId tool;
    ENTITY* blankFirst = nullptr;
    ENTITY* blankSecond = nullptr;
    ENTITY* toolFirst = nullptr;
    ENTITY* toolSecond = nullptr;
    // The second curves are carried, not compared; curves by identity.
    bool operator==(const TQxSliceGroupKey& o) const {
        return blank == o.blank && tool == o.tool && blankFirst == o.blankFirst && toolFirst == o.toolFirst;
    }
};
// Two slot steps: the blank's name, then that slot xor the tool's name.
struct TQxSliceGroupKeyHash {
    template <class Modulus>
    std::uint32_t operator()(const TQxSliceGroupKey& k, const Modulus& m) const {
        const std::uint32_t h1 = KRVTQxHashSlot(k.blank.GetProgenitorName().NameCookie(), m);
        return KRVTQxHashSlot(h1 ^ k.tool.GetProgenitorName().NameCookie(), m);
    }
};
using TQxSliceGroupMap = KRVTQxHashedMap<TQxSliceGroupKey, std::vector<TQxSliceVertexTagAttrib*>, TQxSliceGroupKeyHash>;

// The ids' names to the application, as they are used (name 0 never).
void TQxReportSliceNames(KRVTQxEmbeddedNameBuilder* nameBuilder, const KRVTQxSliceProgenitorId& blank,
                         const KRVTQxSliceProgenitorId& tool);

// Ranks the tags of a group place by place: place j among the tags that hold it, by
// parameter (stable), count = their number.
void TQxRankSliceGroup(const std::vector<TQxSliceVertexTagAttrib*>& tags);

// ---- the slice builders

class TQxTagBldrSlice : public KRVTQxTagBuilder {
public:
    TQxTagBldrSlice(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                    KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

    // Slot 1: scopes 1 and 15.
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;

    static TQxProgenitorBldrSlice* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                        const KRVTQ::KRVHVxTaggingScope& scope);
    static TQxProgenitorBldrSlice_01* CreateProgenitorBldr_01(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                              const KRVTQ::KRVHVxTaggingScope& scope);
    static TQxProgenitorBldrSlice_02* CreateProgenitorBldr_02(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                              const KRVTQ::KRVHVxTaggingScope& scope);
    // Only for a _02; otherwise nothing.
    static void SetBlankCachedDataForExtrude(TQxProgenitorBldrSlice* progenitorBuilder, std::uint32_t number,
                                             PdGeVector3d& direction, BODY* body);
    static void SetToolCachedDataForExtrude(TQxProgenitorBldrSlice* progenitorBuilder, std::uint32_t number,
                                            PdGeVector3d& direction, BODY* body);
    // Forgets the lines a _02 made (they stay in the model).
    static void ClearDataContainers(TQxProgenitorBldrSlice* progenitorBuilder);
    // A _02's names for the vertices of closed wire edges, in one kernel call in the body's
    // partition; false when that call failed. Nothing (true) for other builders and bodies.
    static bool SetVertexTagInClosedEdge(TQxProgenitorBldrSlice* progenitorBuilder, BODY* body);
    static double GetCurvePosition(const CURVE* curve, const VERTEX* vertex, bool normalise);

private:
    void NameSliced(ANNOTATION* annotation, TQxSliceGroupMap& groups);
};

class TQxTagBldrSlice_01 : public TQxTagBldrSlice {
public:
    using TQxTagBldrSlice::TQxTagBldrSlice;
    // Slot 1 does nothing.
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    // Slot 2: every scope.
    void ProcessAnnotatedEntities(const void* context) override;
};

// Whether the body holds wires (its first shell's or its own).
bool TQxHasWires(const ENTITY* entity);
