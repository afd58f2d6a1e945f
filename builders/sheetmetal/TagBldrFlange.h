#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "builders/sheetmetal/TagBldrBend.h"
#include "name/EmbeddedName.h"
#include "name/FeatureId.h"
#include "name/GenTag.h"

class BODY;
class EDGE;
class FACE;
class SweepProgenitor;
class TQxFlangeTagAttrib;
class TQxNameTagAttrib;

// The marker and all of `bits` on the generated name.
bool TQxHasSheetMetalBits(const KRVTQxGenTag& tag, std::uint32_t bits);
// Not a bend, corner or corner-relief name.
bool TQxIsPlainFlange(const TQxFlangeTagAttrib& flange);
// The body's faces in face order; none for a null body.
std::vector<FACE*> TQxFacesOfBody(BODY* body);

// Two names met on one face: the host hears of the pair (kept first) only when the kept
// name is on a face, the flag is false and the two differ; nothing for a null dropped name.
void TQxProcessDoubleAttributeOnFace(std::uint32_t namingVersion, TQxNameTagAttrib* kept, TQxNameTagAttrib* dropped,
                                     bool flag);
// The same, then the dropped name is lost: one name stays.
void TQxKeepOneName(std::uint32_t namingVersion, TQxNameTagAttrib* kept, TQxNameTagAttrib* dropped);

// Carries the profile entity's generated name across the flange sweep.
class TQxProgenitorBldrGenTagFlange : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;

    // The leaf generated name's words and the entity's kind in a carrier; null without one.
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

class TQxProgenitorBldrFlangeExtrude : public TQxProgenitorBldrGenTagFlange {
public:
    using TQxProgenitorBldrGenTagFlange::TQxProgenitorBldrGenTagFlange;
};

class TQxProgenitorBldrSingleEdgeFlangeExtrude : public TQxProgenitorBldrGenTagFlange {
public:
    using TQxProgenitorBldrGenTagFlange::TQxProgenitorBldrGenTagFlange;
};

// Makes bend carriers as the bend's progenitor builder does, yet copies the generated-name
// carrier.
class TQxProgenitorBldrSingleEdgeFlangeBend : public TQxProgenitorBldrBend {
public:
    using TQxProgenitorBldrBend::TQxProgenitorBldrBend;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The faces of a flange swept from a profile whose edges carry sheet-metal generated names.
class TQxTagBldrFlangeExtrude : public KRVTQxTagBuilder {
public:
    TQxTagBldrFlangeExtrude(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& own,
                            const KRVTQxFeatureIdentifier& corner, const KRVTQxFeatureIdentifier& bend,
                            void* edgeHandle);

    // Scope 2 only.
    void ProcessAnnotatedEntities(const void* context) override;

    void SetEmbeddedName(const KRVTQxEmbeddedName& name);
    // The name builder's name of the entity (null without either) to the edge context.
    static void s_SetEmbeddedName(TQxTagBldrFlangeExtrude* builder, KRVTQxEmbeddedNameBuilder* nameBuilder,
                                  ENTITY* entity);
    static TQxProgenitorBldrFlangeExtrude* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // Every flange name of the body loses its side, near/far and extrude kinds, through the
    // change door (one kernel call); false when that call failed. A null body: nothing.
    static bool ResetSheetMetalEnumFlags(BODY* body);

    // By the face's leaf flange name; false without one.
    static bool IsFlangeFace(FACE* face);
    static bool IsFrontFace(FACE* face);
    static bool IsBackFace(FACE* face);
    static bool IsFlangeBendFace(FACE* face);
    static bool IsCornerReliefFace(FACE* face);
    // A bend face of primary number 0, or a face next to a near face.
    static bool IsFlangeNearBendFace(FACE* face);

private:
    void ProcessFrontBackFace(bool isFront, FACE* face, const SweepProgenitor& record);
    void ProcessLateralFace(FACE* face, const SweepProgenitor& record);

    KRVTQxFeatureIdentifier m_cornerFeatureIdentifier;
    KRVTQxFeatureIdentifier m_bendFeatureIdentifier;
    void* m_edgeHandle;
};

class TQxTagBldrSingleEdgeFlangeExtrude : public KRVTQxTagBuilder {
public:
    TQxTagBldrSingleEdgeFlangeExtrude(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& own,
                                      const KRVTQxFeatureIdentifier& bend, EDGE* edge, KRVTQxEmbeddedName& edgeName,
                                      KRVTQxEmbeddedNameBuilder* nameBuilder);

    void ProcessAnnotatedEntities(const void* context) override;
    static TQxProgenitorBldrSingleEdgeFlangeExtrude* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // For a plain flange face: its side type.
    static bool GetFlangePlateFaceSideType(FACE* face, int& side);
    // Appended in face order: extrude cap type 1, near/far cap type 1.
    static void GetFrontFaces(BODY* body, std::vector<FACE*>& faces);
    static void GetNearFaces(BODY* body, std::vector<FACE*>& faces);
    // The first near sheet-metal edge's primary number; 0 without one.
    static std::uint32_t GetNearEdgeProfileNumber(BODY* body);
    // A bend name on `face` from the plain plate face's edge name; false (nothing changed)
    // when the plate has no plain flange name or the kernel call failed.
    static bool MakeFlangeTagAttribOnSideFace(FACE* face, bool isStart, const std::uint32_t& primary,
                                              const std::uint32_t& secondary, FACE* plateFace,
                                              const KRVTQxFeatureIdentifier& featureId);

private:
    bool ProcessStartEndFace(FACE* face, bool isStart);
    bool ProcessLateralFace(FACE* face, const SweepProgenitor& record);

    KRVTQxFeatureIdentifier m_bendFeatureIdentifier;
    [[maybe_unused]] EDGE* m_edge;
    KRVTQxEmbeddedName m_edgeName;
};

class TQxTagBldrSingleEdgeFlangeBend : public KRVTQxTagBuilder {
public:
    TQxTagBldrSingleEdgeFlangeBend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& own,
                                   const KRVTQxFeatureIdentifier& lateral, std::uint32_t profileNumber, EDGE* edge,
                                   KRVTQxEmbeddedName& edgeName, KRVTQxEmbeddedNameBuilder* nameBuilder);

    void ProcessAnnotatedEntities(const void* context) override;
    static TQxProgenitorBldrSingleEdgeFlangeBend* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // The leaf flange name of `from`, else its leaf bend name, copied onto `to`.
    static bool CopyBendTagAttrib(FACE* from, FACE* to);

private:
    bool ProcessStartEndFace(FACE* face, bool isStart);
    bool ProcessLateralFace(FACE* face, const SweepProgenitor& record);

    KRVTQxFeatureIdentifier m_lateralFeatureIdentifier;
    std::uint32_t m_profileNumber;
    [[maybe_unused]] EDGE* m_edge;
    KRVTQxEmbeddedName m_edgeName;
};
