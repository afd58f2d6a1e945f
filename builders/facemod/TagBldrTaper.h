#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "builders/framework/UsedNames.h"
#include "name/EmbeddedName.h"
#include "name/ProgenitorTaperTweak.h"

class COEDGE;
class EDGE;
class ENTITY_LIST;
class FACE;
class RBI_ANNO_REVERSED_FACE;
class SHADOW_TAPER_ANNO_FACE;
class SPLIT_ANNOTATION;
class SURFACE;
class TaperProgenitor;
class TWEAK_ANNO_FACE;

// ---- carriers

// What a taper consumes on the annotation path: a face, edge or vertex by its embedded name.
class TQxProgenitorBldrTaper : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrTaper(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// On the record path: a face by its name and its surface, an edge by its name (as the
// carrier's number).
class TQxProgenitorBldrTaper_02 : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrTaper_02(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    // Faces only.
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// ---- what the taper versions share

// The tilted face's reference: a parting edge (with its parting-line side), or a plane by
// number or by face.
KRVTQxTweakProgenitorId TQxEdgeTiltId(const KRVTQxEmbeddedName& edgeName, std::uint32_t side);
KRVTQxTweakProgenitorId TQxPlaneTiltId(std::uint32_t planeNumber, const KRVTQxEmbeddedName& planeFaceName);

// A plane taper's setting: a plane number (0: none) or a plane face (null: none). It acts
// only when exactly one is set.
struct TQxPlaneSetting {
    std::uint32_t number = 0;
    FACE* face = nullptr;
    bool ExactlyOne() const { return (number != 0) != (face != nullptr); }
    // The plane id; the face's name from the name builder.
    KRVTQxTweakProgenitorId Id(KRVTQxEmbeddedNameBuilder* nameBuilder) const;
};

// One shadow face's place on its source surface.
struct TQxShadowEntry {
    double u = 0.0;
    double v = 0.0;
    FACE* face = nullptr;
};
// The shadow faces of one source in index order: by u, unless the least gap between
// neighbours in u is not larger than the one in v and they differ by more than 5e-14 (then
// by v); none when both least gaps are at most 5e-14. Values are compared exactly.
std::vector<FACE*> TQxShadowOrder(const std::vector<TQxShadowEntry>& entries);
// The edge's coedge whose loop is the face's (the edge's own first, then its partner).
COEDGE* TQxCoedgeOn(EDGE* edge, const FACE* face);

// The root of the taper builders: the vent faces and the passes' shared steps.
class TQxTagBldrTaper : public KRVTQxTagBuilder {
public:
    TQxTagBldrTaper(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                    KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrTaper() override;

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrTaper* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    const std::vector<FACE*>& VentFaces() const { return m_ventFaces; }

protected:
    void InsertVentFace(FACE* face);
    void ProcessTaperSplitAnnotation(SPLIT_ANNOTATION* split);
    void VentFacePostProcess();

    // The vent tag of the name on the face, the name reported at once and the face listed;
    // a vent tag the face had before goes to the host's merge with the new one.
    void MakeVentTag(FACE* face, const KRVTQxEmbeddedName& name, TQxNameTagAttrib* old);
    // The tweak tag of a tilted face (combined with its earlier name); its name is used.
    void TagTiltedFace(FACE* face, const KRVTQxTweakProgenitorId& id, TQxUsedNames& used);
    // The shadow tag with the index on the face, stripped of its names (and those of its
    // edges and vertices) first when `strip`.
    void TagStrippedShadowFace(FACE* face, const KRVTQxEmbeddedName& name, std::uint32_t index, bool strip);
    // Shadow faces in index order from the (coedge, face) pairs of one name on the source
    // surface: one pair is its face alone; of several, each face by its first pair, and a
    // face whose pair has no coedge takes no place.
    static std::vector<FACE*> ShadowFacesInOrder(const std::vector<std::pair<COEDGE*, FACE*>>& pairs,
                                                 SURFACE* surface);
    KRVTQxEmbeddedName NameOf(ENTITY* entity) const;

private:
    std::vector<FACE*> m_ventFaces;
};

// The annotation path of the edge and plane tapers: tilted faces, splits and turned-over
// faces; the two differ only in the reference of a tilted face.
class TQxTagBldrTiltTaper : public TQxTagBldrTaper {
public:
    using TQxTagBldrTaper::TQxTagBldrTaper;

    void ProcessTWEAK_ANNO_FACE(TWEAK_ANNO_FACE* annotation);
    void ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation);
    void ProcessRBI_ANNO_REVERSED_FACE(RBI_ANNO_REVERSED_FACE* annotation);

protected:
    // In scope 2 only.
    void RunTiltPass(const std::vector<ENTITY*>& annotations);
    virtual KRVTQxTweakProgenitorId TiltIdOf(FACE* face) = 0;

private:
    TQxUsedNames m_used;
    std::vector<FACE*> m_turnedOver;
};

class TQxTagBldrEdgeTaper : public TQxTagBldrTiltTaper {
public:
    using TQxTagBldrTiltTaper::TQxTagBldrTiltTaper;
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;

protected:
    KRVTQxTweakProgenitorId TiltIdOf(FACE* face) override;

private:
    // The embedded name of the face's first edge tracked under the face's own index.
    KRVTQxEmbeddedName MakeTaperEdgeName(ENTITY* entity);
};

class TQxTagBldrPlaneTaper : public TQxTagBldrTiltTaper {
public:
    TQxTagBldrPlaneTaper(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         KRVTQxEmbeddedNameBuilder* nameBuilder, const std::uint32_t& planeNumber, FACE* planeFace);
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;

protected:
    KRVTQxTweakProgenitorId TiltIdOf(FACE* face) override;

private:
    TQxPlaneSetting m_plane;
};

class TQxTagBldrShadowTaper : public TQxTagBldrTaper {
public:
    using TQxTagBldrTaper::TQxTagBldrTaper;
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;

private:
    void TagShadowFace(FACE* face, const KRVTQxEmbeddedName& name, std::uint32_t index, TQxNameTagAttrib* sourceTag);
};

// ---- the progenitor path

class TQxTagBldrTaper_01 : public TQxTagBldrTaper {
public:
    TQxTagBldrTaper_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                       KRVTQxEmbeddedNameBuilder* nameBuilder);
    TQxTagBldrTaper_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                       KRVTQxEmbeddedNameBuilder* nameBuilder, const std::uint32_t& planeNumber, FACE* planeFace);

    void ProcessAnnotatedEntities(const void* context) override;
    static TQxProgenitorBldrTaper_02* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // The record handlers by type code (6 to 11); eStop ends the pass.
    TQxNext EdgeTaperFace(ENTITY* entity, TaperProgenitor* record);
    TQxNext ShadowFace(ENTITY* entity, TaperProgenitor* record);
    TQxNext ShadowEdge(ENTITY* entity, TaperProgenitor* record);
    TQxNext VentFace(ENTITY* entity, TaperProgenitor* record);
    TQxNext TurnedOverFace(ENTITY* entity, TaperProgenitor* record);
    TQxNext PlaneTaperFace(ENTITY* entity, TaperProgenitor* record);

protected:
    void ProcessTaperSplitAnnotation(ENTITY* entity, ENTITY_LIST* ventProgenitors);
    using TQxTagBldrTaper::ProcessTaperSplitAnnotation;

private:
    struct ShadowPair {
        COEDGE* coedge = nullptr;
        FACE* face = nullptr;
    };
    void NameShadowFaces();

    TQxPlaneSetting m_plane;
    TQxUsedNames m_used;
    std::vector<EDGE*> m_edges;
    std::map<KRVTQxEmbeddedName, SURFACE*, KRVTQxEmbeddedNameLess> m_sources;
    std::multimap<KRVTQxEmbeddedName, ShadowPair, KRVTQxEmbeddedNameLess> m_shadows;
};
