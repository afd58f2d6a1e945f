#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/EmbeddedName.h"
#include "name/EmbeddedNameHash.h"
#include "name/ProgenitorSplit.h"
#include "name/SequentialSet.h"

class ATTRIB_TAG;
class CURVE;
class EDGE;
class ENTITY;
class FACE;
class IMPRINT_ANNOTATION;
class SURFACE;
class TQxAttribTagEmbeddedName;
class TQxAttribTagSplitProgenitor;
class TQxNameTagAttrib;
class TQxSplitVertexTagAttrib;
class VERTEX;
class PdGePoint2d;

// ---- carriers hung on the imprint's inputs

// Tool entities (marked by the application with TQxToolBodyEntityAttrib) get a
// split-progenitor carrier with the tool geometry positions are measured along; every
// other entity a name carrier. Entities the application cannot name get a split-topology
// marker with the name builder's name.
class TQxProgenitorBldrSplit : public TQxProgenitorBldr {
public:
    TQxProgenitorBldrSplit(bool makeSurfaces, KRVTQxEmbeddedNameBuilder* nameBuilder)
        : m_makeSurfaces(makeSurfaces), m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    // A copy of the entity's split-progenitor carrier, only when it has a name carrier too.
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;

    bool MakesSurfaces() const { return m_makeSurfaces; }
    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

protected:
    // What the later builder widens: the tool entities carried (edges and faces), and the
    // curve a tool edge's carrier holds (none). False: the entity gets no carrier.
    virtual bool CarriesToolEntity(const ENTITY* entity) const;
    virtual bool ToolEdgeCurve(EDGE* edge, CURVE*& curve) const;

private:
    ATTRIB_TAG* MakeToolCarrier(ENTITY* entity);
    KRVTQxSplitProgenitorId ToolProgenitorId(ENTITY* entity);
    // The split-topology marker's name, else the name builder's.
    KRVTQxEmbeddedName NameOf(ENTITY* entity) const;

    bool m_makeSurfaces;
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

class TQxProgenitorBldrSplit_01 : public TQxProgenitorBldrSplit {
public:
    // Tool kind 3 copies tool-face surfaces; tool kind 4 also carries tool vertices and a
    // copy of each tool edge's curve.
    TQxProgenitorBldrSplit_01(std::uint32_t toolKind, KRVTQxEmbeddedNameBuilder* nameBuilder)
        : TQxProgenitorBldrSplit(toolKind == 3, nameBuilder), m_toolKind(toolKind) {}
    std::uint32_t ToolKind() const { return m_toolKind; }

protected:
    bool CarriesToolEntity(const ENTITY* entity) const override;
    bool ToolEdgeCurve(EDGE* edge, CURVE*& curve) const override;

private:
    std::uint32_t m_toolKind;
};

// ---- classification

// What an imprint made, as the classifier sees it.
enum class TQxSplitNewKind { eVertex, eEdge, eList, eOther };

// The one classification of (new entity, tool kind, blank kind) that both the annotation
// path and the freeform split use. Tool kind: a split progenitor id's (vertex 1, edge 2,
// face 3); blank kind: a name carrier's owner kind (face 1, edge 2, vertex 3). A list
// classifies as its first member's kind. Codes 6 and 7 only when `withVertexCodes`.
std::uint32_t TQxClassifySplit(TQxSplitNewKind made, std::uint32_t toolKind, std::uint32_t blankKind,
                               bool withVertexCodes);
TQxSplitNewKind TQxSplitNewKindOf(const ENTITY* entity);

// ---- the per-kind operations as rows

// Where a position along the tool comes from, in order of preference; the last source
// that applies nowhere gives 0.
enum class TQxPositionSource : std::uint8_t {
    eToolCurve,        // the builder's tool curve
    eSurfaceFirst,     // the carrier's surface: u when its flag is false, v when true
    eSurfaceSecond,    // the other surface parameter
    eCarrierCurve      // the carrier's own curve
};

struct TQxSplitRow {
    std::uint32_t code;
    TQxSplitNewKind made;           // eVertex: a split-vertex tag; eEdge: a split-edge tag
    int fromVersion;                // 0, or 3 where version 03 replaces the row
    // Position kind 1 and kind 0; an empty list gives no position of that kind.
    std::vector<TQxPositionSource> primary;
    std::vector<TQxPositionSource> secondary;
};
// The row of the code for a builder of the version (the latest row not after it); null
// for code 0 and unknown codes.
const TQxSplitRow* TQxSplitRowFor(std::uint32_t code, int version);

// ---- the position and face-record maps

struct TQxSplitMapKey {
    KRVTQxEmbeddedName name;
    KRVTQxSplitProgenitorId progenitor;
    std::int32_t kind = 0;
    bool operator==(const TQxSplitMapKey& o) const {
        return name == o.name && progenitor == o.progenitor && kind == o.kind;
    }
};
// By the name only.
struct TQxSplitMapKeyHash {
    template <class Modulus>
    std::uint32_t operator()(const TQxSplitMapKey& k, const Modulus& m) const {
        return KRVTQxEmbeddedNameHash{}(k.name, m);
    }
};

// One position of one split-vertex tag: the tag and the position's index in it (the
// positions themselves are behind the tag's change door).
struct TQxSplitPositionRef {
    TQxSplitVertexTagAttrib* tag = nullptr;
    std::uint16_t index = 0;
};

struct TQxSplitEdgeFaceRecord {
    std::int32_t kind = 0;
    double parameter = 0.0;
    std::uint16_t count = 0;
    std::uint16_t order = 0;
    bool degenerate = false;
    FACE* first = nullptr;
    FACE* second = nullptr;
    EDGE* edge = nullptr;
};

using TQxSplitPositionMap = KRVTQxHashedMap<TQxSplitMapKey, std::vector<TQxSplitPositionRef>, TQxSplitMapKeyHash>;
using TQxSplitFaceRecordMap = KRVTQxHashedMap<TQxSplitMapKey, std::vector<TQxSplitEdgeFaceRecord>, TQxSplitMapKeyHash>;

// ---- the split builders

class TQxTagBldrSplit : public KRVTQxTagBuilder {
public:
    enum EAnnoType : std::uint32_t {
        eNone = 0,
        eVertexEdgeFace = 1,
        eVertexFaceEdge = 2,
        eVertexEdgeEdge = 3,
        eEdgeFaceFace = 4,
        eEdgeFaceEdge = 5,
        eVertexVertexEdge = 6,
        eVertexEntityVertex = 7
    };
    using SplitToolEnumValue = std::uint32_t;

    // Installs the topology-attribute handler, makes the name builder the class-wide one and
    // this builder the one told when its split tags roll or go.
    TQxTagBldrSplit(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature, CURVE* toolCurve,
                    KRVTQxEmbeddedNameBuilder* nameBuilder);
    // Any split builder's destructor resets the handler and the class-wide name builder:
    // the application keeps one split builder at a time. It stops listening for its tags.
    ~TQxTagBldrSplit() override;
    TQxTagBldrSplit(const TQxTagBldrSplit&) = delete;
    TQxTagBldrSplit& operator=(const TQxTagBldrSplit&) = delete;

    // Slot 1.
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    // Slots 4 to 9.
    virtual void ProcessSPLIT_ANNO_VERTEX_EDGE_FACE(IMPRINT_ANNOTATION* annotation);
    virtual void ProcessSPLIT_ANNO_VERTEX_FACE_EDGE(IMPRINT_ANNOTATION* annotation);
    virtual void ProcessSPLIT_ANNO_VERTEX_EDGE_EDGE(IMPRINT_ANNOTATION* annotation);
    virtual void ProcessSPLIT_ANNO_EDGE_FACE_FACE(IMPRINT_ANNOTATION* annotation);
    virtual void ProcessSPLIT_ANNO_EDGE_FACE_EDGE(IMPRINT_ANNOTATION* annotation);
    virtual void ProcessSPLIT_ANNO_VERTEX_FACE_FACE(IMPRINT_ANNOTATION* annotation);
    // Slot 10 (codes 6 and 7 from version 03 on).
    virtual EAnnoType IdentifyAnnoType(ENTITY* annotation);
    // Slot 11: the faces on both sides of a new edge, for position kinds 0 and 1.
    virtual void SetSplitFaceModiferData(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool, EDGE* edge);

    double GetCurvePosition(CURVE* curve, VERTEX* vertex, bool normalise);
    void GetSurfacePosition(SURFACE* surface, VERTEX* vertex, bool normalise, PdGePoint2d* out);
    void AddNameTagAttribMapEntry(KRVTQxEmbeddedName& name, KRVTQxSplitProgenitorId& progenitor,
                                  TQxSplitVertexTagAttrib* tag);
    void ProcessSplitFaceName();

    static TQxProgenitorBldrSplit* CreateProgenitorBldrSplit(bool makeSurfaces, KRVTQxEmbeddedNameBuilder* nameBuilder);
    static TQxProgenitorBldrSplit_01* CreateProgenitorBldrSplit_01(SplitToolEnumValue toolKind,
                                                                   KRVTQxEmbeddedNameBuilder* nameBuilder);
    // The progenitor builder's carrier put on the entity before the operation (no bracket
    // of its own); nothing for a null progenitor builder.
    static void s_Insure_Attrib_Tag(TQxProgenitorBldrSplit* progenitorBuilder, ENTITY* entity);
    // The kernel's topology-attribute handler: a split-topology marker with the name
    // builder's name on an entity without one, while a split builder lives.
    static void SetEntityTopologyAttrib(ENTITY* entity);

    CURVE* ToolCurve() const { return m_toolCurve; }
    const TQxSplitPositionMap& PositionMap() const { return m_positions; }
    const TQxSplitFaceRecordMap& FaceRecordMap() const { return m_faceRecords; }
    const std::vector<TQxNameTagAttrib*>& ReplacedNameTags() const { return m_replaced; }

    static KRVTQxEmbeddedNameBuilder* m_pSNameBldr;

protected:
    // How slot 11 reads the edge: the base rule, edge parameters (version 01), or the
    // edge's direction along the curve (version 02 on).
    enum class EFaceOrder { eBase, eEdgeParameters, eCurveDirection };
    virtual int Version() const { return 0; }
    // Runs the code's slot; the base knows codes 1 to 5.
    virtual void RunCode(EAnnoType code, IMPRINT_ANNOTATION* annotation);
    // The common frame of the per-kind operations, in the annotation's partition.
    void RunRow(IMPRINT_ANNOTATION* annotation, const TQxSplitRow& row);
    void RunRowFor(IMPRINT_ANNOTATION* annotation, std::uint32_t code, int version);
    // One new entity named after the blank and tool carriers by the row.
    void NameOne(ENTITY* made, TQxAttribTagSplitProgenitor* tool, TQxAttribTagEmbeddedName* blank,
                 const TQxSplitRow& row);
    // 1 when the edge follows the curve's direction, -1 against it, 0 undecided.
    int DirectionAlong(CURVE* curve, EDGE* edge);
    void RecordFaces(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool, EDGE* edge, EFaceOrder order);
    // Ranks every list of the position map.
    void NumberPositions();
    // The pass's finish: positions numbered, then the split faces named.
    void FinishPass();
    // The first thing a pass does: empties the maps and the list when one of this
    // builder's tags has rolled or gone since, for they may point at it (an undo takes the
    // tags away, and the next kernel record frees them with the redo branch).
    void ForgetIfStale();
    // Empties the maps and the list when an error leaves the pass: they may point at what
    // the failed bracket rolls back. A pass that succeeds keeps them for the next.
    class TQxForgetOnError {
    public:
        explicit TQxForgetOnError(TQxTagBldrSplit& builder)
            : m_builder(builder), m_errors(std::uncaught_exceptions()) {}
        ~TQxForgetOnError() {
            if (std::uncaught_exceptions() > m_errors) m_builder.Forget();
        }
        TQxForgetOnError(const TQxForgetOnError&) = delete;
        TQxForgetOnError& operator=(const TQxForgetOnError&) = delete;

    private:
        TQxTagBldrSplit& m_builder;
        int m_errors;
    };

private:
    double PositionFrom(const std::vector<TQxPositionSource>& sources, VERTEX* vertex,
                        const TQxAttribTagSplitProgenitor* tool);
    void ReportUsed(const KRVTQxEmbeddedName& name);
    void Forget();
    // The split tags' listener: only marks the maps stale, for a tag can go while a map is
    // walked (the combiner's losses).
    static void TagRolledOrLost(TQxNameTagAttrib* tag);

    // The split builder told of its tags' rolls and losses.
    static TQxTagBldrSplit* m_pSLiveBldr;

    CURVE* m_toolCurve;
    TQxSplitPositionMap m_positions;
    TQxSplitFaceRecordMap m_faceRecords;
    // Pairs (the face's previous name tag or null, the new split-face tag).
    std::vector<TQxNameTagAttrib*> m_replaced;
    bool m_stale = false;
};

class TQxTagBldrSplit_01 : public TQxTagBldrSplit {
public:
    using TQxTagBldrSplit::TQxTagBldrSplit;
    void SetSplitFaceModiferData(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool, EDGE* edge) override;

protected:
    int Version() const override { return 1; }
};

class TQxTagBldrSplit_02 : public TQxTagBldrSplit {
public:
    enum ECurveDirection : std::int32_t { eAgainst = -1, eUndecided = 0, eFollowing = 1 };
    using TQxTagBldrSplit::TQxTagBldrSplit;
    void SetSplitFaceModiferData(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool, EDGE* edge) override;
    // Six samples along the edge (its upper end not sampled), read as parameters on the
    // curve; more rises than not: following. The flag has no effect.
    ECurveDirection isStardEndFollowingCurve(CURVE* curve, EDGE* edge, bool flag = false);

protected:
    int Version() const override { return 2; }
};

class TQxTagBldrSplit_03 : public TQxTagBldrSplit_02 {
public:
    using TQxTagBldrSplit_02::TQxTagBldrSplit_02;
    // The carrier's curve as a last position source.
    void ProcessSPLIT_ANNO_VERTEX_FACE_EDGE(IMPRINT_ANNOTATION* annotation) override;
    void ProcessSPLIT_ANNO_VERTEX_EDGE_EDGE(IMPRINT_ANNOTATION* annotation) override;
    // Slots 12 and 13.
    virtual void ProcessSPLIT_ANNO_VERTEX_VERTEX_EDGE(IMPRINT_ANNOTATION* annotation);
    virtual void ProcessSPLIT_ANNO_VERTEX_ENTITY_VERTEX(IMPRINT_ANNOTATION* annotation);

protected:
    int Version() const override { return 3; }
    void RunCode(EAnnoType code, IMPRINT_ANNOTATION* annotation) override;
};
