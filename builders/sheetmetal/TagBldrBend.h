#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/ProgenitorBend.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeVector3d.h"

class ATTRIB_TAG;
class BODY;
class EDGE;
class ENTITY;
class FACE;
class SweepProgenitor;

// What the application knows of a bend before and after the kernel builds it. The builder
// keeps its own copy; the embedded name and the generated tag are carried, never read.
struct KRVTQxBendTaggingData {
    std::int32_t m_groupId = 0;
    PdGeVector3d m_sideDirection;
    PdGeVector3d m_lateralDirection;
    PdGePoint3d m_referencePoint;
    std::uint32_t m_trimExtensionKind = 0;
    std::uint32_t m_regionSelector = 0;
    BODY* m_wireBody = nullptr;
    KRVTQxEmbeddedName m_embeddedName;
    std::int32_t m_smoothBendEdgeCode = -1;
    double m_smoothBendEdgeParameter = 0.0;
    BODY* m_body = nullptr;
    KRVTQxGenTag m_genTag;
    PdGeVector3d m_profileNormal;
    PdGeVector3d m_backNormal;
    // The profile number of the next body-tagging run.
    std::uint32_t m_profileId = 0;
    PdGePoint3d m_circleCentre;
    PdGeVector3d m_circleVector1;
    PdGeVector3d m_circleVector2;
    bool m_markSmoothBendEdges = false;
    PdGePoint3d m_loopStartPoint;
    BODY* m_otherBody = nullptr;
    PdGeVector3d m_secondLateralDirection;
};

// Carries a wire edge's bend name across the kernel's sweep of the bend wire.
class TQxProgenitorBldrBend : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrBend(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}

    // The edge's bend id, all of it, in a bend carrier; null without a bend name.
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;

    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// A sheet-metal bend named from the application's data rather than from annotations:
// the bend body's faces by their normals, with no kernel operation.
class TQxTagBldrBend : public KRVTQxTagBuilder {
public:
    TQxTagBldrBend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId,
                   KRVTQxBendTaggingData& data, KRVTQxEmbeddedNameBuilder* nameBuilder);

    // The name builder's name of the entity becomes the current name; without a name
    // builder or an entity, the null name and the current name unchanged.
    KRVTQxEmbeddedName SetEmbeddedName(ENTITY* entity);
    void SetEmbeddedName(const KRVTQxEmbeddedName& name) { m_embeddedName = name; }
    const KRVTQxEmbeddedName& GetEmbeddedName() const { return m_embeddedName; }
    const KRVTQxBendTaggingData& Data() const { return m_data; }

    virtual void TagWireBody() {}
    // Names the faces (and in scope 18 the vertices) of the bend body by the scope.
    virtual void TagBody();

    static bool s_TagBody(TQxTagBldrBend* builder) { return TQxRunSlot<&TQxTagBldrBend::TagBody>(builder); }
    static bool s_TagWireBody(TQxTagBldrBend* builder) {
        return TQxRunSlot<&TQxTagBldrBend::TagWireBody>(builder);
    }
    static KRVTQxEmbeddedName s_SetEmbeddedName(TQxTagBldrBend* builder, EDGE* edge);
    static void s_SetEmbeddedName(TQxTagBldrBend* builder, const KRVTQxEmbeddedName& name);
    // The face's bend name copied to `to`; false without one or when nothing was copied.
    static bool s_CopyBendTagAttrib(FACE* from, FACE* to);
    static TQxProgenitorBldrBend* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // By the face's bend name; false for a null face or one without.
    static bool IsBendFace(FACE* face);
    static bool IsBendReliefFace(FACE* face);
    static bool IsBendReliefStartCapFace(FACE* face);
    static bool IsTrimExtendFace(FACE* face);
    static bool GetBendFaceSideType(FACE* face, int& side);

protected:
    void SetScheme(const KRVTQ::KRVHVxTaggingScope& scope) { KRVTQxTagBuilder::SetScheme(scope); }

    KRVTQxBendTaggingData m_data;
    KRVTQxEmbeddedName m_embeddedName;

private:
    enum class Role { eProfileFace, eBackFace, eLateralFace };
    Role Classify(FACE* face) const;
    void Give(ENTITY* entity, const KRVTQxGenTag& tag);
    void Name(ENTITY* entity, int role, std::uint32_t first, std::uint32_t second);
    void TagByNormals();
    void TagAroundProfile();
    void TagFromOtherBody();
};

// Versions that also name the bend wire before the kernel sweeps it, and the swept faces
// after, through the bend carrier.
class TQxTagBldrBend_01 : public TQxTagBldrBend {
public:
    TQxTagBldrBend_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId,
                      KRVTQxBendTaggingData& data, KRVTQxEmbeddedNameBuilder* nameBuilder)
        : TQxTagBldrBend(scope, featureId, data, nameBuilder) {}

    void ProcessAnnotatedEntities(const void* context) override;
    void TagWireBody() override;
    virtual bool IsAppDataGood(bool needLateral);
    virtual bool TagWireForBendTrimExtensionBody();
    virtual bool TagWireForBendBody();
    virtual bool TagWireForBendRelief();
    virtual bool TagWireForBendCornerRelief();

    bool IsSideOne() const { return m_isSideOne; }

    // The wire's edges in edge order, non-side ones (by the host) apart; true for at least
    // four edges of which at least two are side edges.
    static bool SplitSideAndNonSideEdges(BODY* wire, std::vector<EDGE*>& side, std::vector<EDGE*>& nonSide);
    // Two edges, the one whose middle lies further back along the direction first; false
    // for a zero direction, another count, or middles level across the direction.
    static bool OrderEdgePairAlong(const PdGeVector3d& direction, const std::vector<EDGE*>& edges, EDGE*& first,
                                   EDGE*& second);
    // The side edges in loop order from after the first non-side edge (or the last edge),
    // in two groups split where a non-side edge follows the first group.
    static bool SplitSideEdgesAtNonSide(BODY* wire, std::vector<EDGE*>& first, std::vector<EDGE*>& second);

protected:
    // Scope 18 with the non-side edges ordered along `lateral`.
    bool TagBendBodyWire(const PdGeVector3d& lateral);
    KRVTQxBendProgenitorId WorkingId() const;
    void NameEdge(EDGE* edge, const KRVTQxBendProgenitorId& id);
    // (i, n) on each edge of a group of two or more; a single edge keeps the id's order
    // count unless `singleCounts`, when it gets (1, 1).
    void NameGroup(const std::vector<EDGE*>& group, KRVTQxBendProgenitorId& id, bool singleCounts);

    bool m_isSideOne = true;

private:
    struct ReliefScope;
    static const ReliefScope c_bendRelief;
    static const ReliefScope c_cornerRelief;
    // Scopes 22 and 25: the relief edges named, the grouped ones by the scope's rows.
    bool TagReliefWire(const ReliefScope& scope);
    void NameLateralFace(FACE* face, const SweepProgenitor& record);
    void NameStartCap(FACE* face, const SweepProgenitor& record);
};

class TQxTagBldrBend_02 : public TQxTagBldrBend_01 {
public:
    using TQxTagBldrBend_01::TQxTagBldrBend_01;
    // The non-side edges ordered along the second lateral direction.
    bool TagWireForBendBody() override;
};
