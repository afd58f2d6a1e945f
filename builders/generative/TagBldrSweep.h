#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/ScopeRules.h"
#include "builders/framework/TagBuilder.h"
#include "builders/framework/UsedNames.h"
#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "name/OrderCountData.h"

class ATTRIB_TAG;
class BODY;
class ENTITY;
class SweepProgenitor;
class SWEEP_ANNOTATION;
class SWEEP_ANNO_EDGE_TOP;
class SWEEP_ANNO_EDGE_LAT;
class SWEEP_ANNO_VERTEX_TOP;
class SWEEP_ANNO_VERTEX_LAT;
class SWEEP_ANNO_END_CAPS;
class TQxAttribTagEmbeddedGenTag;
class TQxGenTagAttrib;
class TQxNameTagAttrib;

// ---- carriers

// What the sweep progenitor builder hangs on a profile, path or guide entity while the
// kernel sweeps: the entity's generated tag in a generated-tag carrier (words: primary
// number, secondary number, entity kind, flag word, side; then the order count), or, for
// a face with the face-names switch, the application's name of it in a name carrier.
class TQxProgenitorBldrSweep : public TQxProgenitorBldr {
public:
    TQxProgenitorBldrSweep(KRVTQxEmbeddedNameBuilder* nameBuilder, bool faceNames)
        : m_faceNames(faceNames), m_nameBuilder(nameBuilder) {}

    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    // No fallback: a face under the face-names switch answers only its name carrier.
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;

    bool FaceNames() const { return m_faceNames; }
    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

private:
    bool m_faceNames;
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// The entity-kind word of the generated-name carriers: vertex 1, edge 2, coedge 3, face 4,
// anything else 0.
std::uint32_t TQxSweepCarrierKind(const ENTITY* entity);

// The carrier's words read back.
struct TQxSweepCarrierWords {
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    std::uint32_t kind = 0;
    std::uint32_t flags = 0;
    std::uint32_t side = 0;
    KRVTQxOrderCountData orderCount;
};
TQxSweepCarrierWords TQxSweepCarrierRead(const TQxAttribTagEmbeddedGenTag* carrier);
// The entity as a generated-name carrier, else null.
TQxAttribTagEmbeddedGenTag* TQxSweepGenTagCarrier(ENTITY* entity);
// What a carrier or information record keeps of an input's generated tag besides its
// words: the side (1 or 2 by bit 0 of the tag's disambiguation leaf, 0 without one) and
// the order count of its order-count leaf ((0, 0) without one).
std::uint32_t TQxSweepSideOf(const TQxGenTagAttrib* tag);
KRVTQxOrderCountData TQxSweepOrderCountOf(const TQxGenTagAttrib* tag);

// ---- one naming decision

class TQxEmbeddedGenTagData {
public:
    enum eMergeOptions : std::uint32_t {
        eNoMergeOption = 0,
        // Among several path carriers, edges win over vertices.
        ePreferEdgePath = 0x1
    };

    TQxEmbeddedGenTagData(TQxAttribTagEmbeddedGenTag* carrier, KRVTQxGenTag tag,
                          KRVTQxGenTag::KRVGenTagDisambiguationFlags disambiguation, eMergeOptions options,
                          const KRVTQxOrderCountData& orderCount)
        : carrier(carrier), tag(tag), disambiguation(disambiguation), mergeOptions(options), orderCount(orderCount) {}
    // A fresh decision: no carrier, the all-zero tag, no side, no order.
    explicit TQxEmbeddedGenTagData(eMergeOptions options = eNoMergeOption)
        : TQxEmbeddedGenTagData(nullptr, KRVTQxGenTag(), KRVTQxGenTag::eNoDisambiguation, options,
                                KRVTQxOrderCountData()) {}
    TQxEmbeddedGenTagData(const TQxEmbeddedGenTagData&) = default;
    TQxEmbeddedGenTagData& operator=(const TQxEmbeddedGenTagData&) = default;

    TQxAttribTagEmbeddedGenTag* carrier;
    KRVTQxGenTag tag;
    KRVTQxGenTag::KRVGenTagDisambiguationFlags disambiguation;
    eMergeOptions mergeOptions;
    KRVTQxOrderCountData orderCount;
};

// ---- the role rows

// The scopes a row names in (never scope 0).
namespace TQxSweepScopes {
inline constexpr TQxScopeRule eEvery = TQxScopeRule::Every();
inline constexpr TQxScopeRule eLateralAndTop = TQxScopeRule::Only({1, 13});
} // namespace TQxSweepScopes
// What a named entity must be.
enum class TQxSweepKind { eAny, eFace, eEdge, eVertex };

// One role of a swept entity: how its new tag is made from the selected profile tag.
// The role setter takes (secondary, primary) of the selected tag, so both numbers stay;
// `roleBits` are ORed after it. The composition (TQxTagBldrSweep::ComposeTag) then adds
// the rib-mask bits, 0x200 (fromVertex rows, profile input from a vertex), 0x1000 (the
// extra-flag switch), 0x2000 (keeps2000 rows, selected tag has it) and the contour and
// shape-match bits.
struct TQxSweepRow {
    using Setter = void (KRVTQxGenTag::*)(std::uint32_t, std::uint32_t);
    const char* role;
    Setter setter;
    std::uint32_t roleBits;
    bool fromVertex;
    bool keeps2000;
    TQxScopeRule scopes;
    TQxEmbeddedGenTagData::eMergeOptions mergeOption;
    // In tagging scope 2 the named entity's body goes into the tool-body set first.
    bool recordsToolBody;
};

// The rows, once each.
namespace TQxSweepRows {
extern const TQxSweepRow c_lateralFace;
extern const TQxSweepRow c_rightLateralFace;
extern const TQxSweepRow c_leftLateralFace;
extern const TQxSweepRow c_lateralEdge;
extern const TQxSweepRow c_rightLateralEdge;
extern const TQxSweepRow c_leftLateralEdge;
extern const TQxSweepRow c_topEdge;
extern const TQxSweepRow c_rightBackEdge;
extern const TQxSweepRow c_leftBackEdge;
extern const TQxSweepRow c_backVertex;
extern const TQxSweepRow c_rightBackVertex;
extern const TQxSweepRow c_leftBackVertex;
} // namespace TQxSweepRows

// The progenitor path's dispatch: a sweep record's type code, the kind its entity must
// be and its row (null: the record names nothing). The codes of another record family
// that follow these (the same order shifted) can index the same table.
struct TQxSweepRecordRow {
    std::int32_t type;
    TQxSweepKind kind;
    const TQxSweepRow* row;
};
// The entry of a type code from 8 to 21; null outside.
const TQxSweepRecordRow* TQxSweepRecordRowOf(std::int32_t type);

// The annotation path's dispatch: an annotation class (its level-3 type), the role that
// holds the entities (an entity or a list), the kind they must be and the row; in
// handling order.
struct TQxSweepAnnotationRow {
    int annotationType;
    int roleIndex;
    TQxSweepKind kind;
    const TQxSweepRow* row;
};
const std::vector<TQxSweepAnnotationRow>& TQxSweepAnnotationRows();

bool TQxSweepIsKind(const ENTITY* entity, TQxSweepKind kind);

// ---- the annotation path

// The family's base: names a swept body from the kernel's sweep annotations.
class TQxTagBldrSweep : public KRVTQxTagBuilder {
public:
    TQxTagBldrSweep(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                    std::uint32_t capNumber, bool extraFlag, std::uint32_t ribFlagMask,
                    KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrSweep() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrSweep* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder, bool faceNames);

    void ProcessSWEEP_ANNO_EDGE_TOP(SWEEP_ANNO_EDGE_TOP* annotation);
    void ProcessSWEEP_ANNO_EDGE_LAT(SWEEP_ANNO_EDGE_LAT* annotation);
    void ProcessSWEEP_ANNO_VERTEX_TOP(SWEEP_ANNO_VERTEX_TOP* annotation);
    void ProcessSWEEP_ANNO_VERTEX_LAT(SWEEP_ANNO_VERTEX_LAT* annotation);
    void ProcessSWEEP_ANNO_END_CAPS(SWEEP_ANNO_END_CAPS* annotation, std::uint32_t capNumber);

    void AddGenTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& feature, const KRVTQxGenTag& tag,
                         const KRVTQxGenTag::KRVGenTagDisambiguationFlags& side,
                         const KRVTQxOrderCountData& orderCount);

    std::uint32_t ProcessFlagForRibFeature(std::uint32_t flags) const { return flags & m_ribFlagMask; }

    static bool GetFromVertexFlag(ENTITY* profileInput);
    static bool GetNewGenTagFromAnno(SWEEP_ANNOTATION* annotation, TQxEmbeddedGenTagData& data,
                                     KRVTQxMergeSelector::EScheme scheme);
    static bool GetNewGenTagPathFromAnno(SWEEP_ANNOTATION* annotation, TQxEmbeddedGenTagData& data,
                                         KRVTQxMergeSelector::EScheme scheme);
    static void s_PropagateFlagsForContourAndShapeMatch(const KRVTQxGenTag& from, KRVTQxGenTag& to);
    // For the application: each vertex without a generated tag that closes a profile
    // edge with one gets that edge's numbers with flag word 0x2000001 (in its own bracket).
    static void SetClosedProfileVertexTag(BODY* body);

    // The shared flag composition of every row (both paths, and the builders derived from
    // this family): see TQxSweepRow.
    KRVTQxGenTag ComposeTag(const TQxSweepRow& row, const KRVTQxGenTag& selected, bool fromVertex) const;
    // The cap tag: the profile-face (start) or back-face (end) tag of the number, with
    // 0x1000 under the extra-flag switch.
    KRVTQxGenTag CapTag(bool isStart, std::uint32_t capNumber) const;
    // Scheme 2 in tagging scope 13, else 1 (a version may keep to one scheme).
    virtual KRVTQxMergeSelector::EScheme MergeScheme() const;
    // Whether a row names in this builder's scope (never in scope 0).
    bool RunsIn(const TQxSweepRow& row) const;

    bool ExtraFlag() const { return m_extraFlag; }
    std::uint32_t RibFlagMask() const { return m_ribFlagMask; }
    std::uint32_t CapNumber() const { return m_capNumber; }
    const std::set<ENTITY*>& ToolBodies() const { return m_toolBodies; }

protected:
    // In tagging scope 2: the entity's owner body joins the tool-body set.
    void RecordToolBody(ENTITY* entity);
    // In tagging scope 2: loses every attribute of the leaf type on each edge and vertex of
    // the tool bodies.
    void StripToolBodies(int leafType);
    // The ordered form of a name with an order (count 1 or more): an equal same-feature
    // ordered tag and a same-feature generated tag go, a new ordered tag comes.
    void AddOrderedGenTag(ENTITY* entity, const KRVTQxFeatureIdentifier& feature, const KRVTQxGenTag& tag,
                          const KRVTQxOrderCountData& orderCount);

private:
    // The rows of one annotation class, from one selection.
    void NameFromAnnotation(SWEEP_ANNOTATION* annotation);

    bool m_extraFlag;
    std::uint32_t m_ribFlagMask;
    std::uint32_t m_capNumber;
    std::set<ENTITY*> m_toolBodies;
};

// ---- the progenitor path

// One entry of the edge-face name set: an edge's generated tag and order, and the
// application's name of the face beside it.
struct TQxSweepEdgeFaceName {
    KRVTQxGenTag tag;
    KRVTQxOrderCountData orderCount;
    KRVTQxEmbeddedName faceName;
    bool operator<(const TQxSweepEdgeFaceName& o) const;
};

// Names a swept body from the kernel's sweep progenitor records.
class TQxTagBldrSweep_01 : public TQxTagBldrSweep {
public:
    TQxTagBldrSweep_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                       KRVTQxEmbeddedNameBuilder* nameBuilder, std::uint32_t capNumber, bool extraFlag,
                       std::uint32_t ribFlagMask);
    ~TQxTagBldrSweep_01() override;

    void ProcessAnnotatedEntities(const void* context) override;
    // Slot 4.
    virtual void ProcessCapFace(bool isStart, ENTITY* face, SweepProgenitor* record, std::uint32_t capNumber);

    void ProcessEdgeLateral(ENTITY* entity, SweepProgenitor* record);
    void ProcessEdgeTop(ENTITY* entity, SweepProgenitor* record);
    void ProcessVertexLateral(ENTITY* entity, SweepProgenitor* record);
    void ProcessVertexTop(ENTITY* entity, SweepProgenitor* record);

    // The first name made for an entity stays (unless it has an order: the ordered form).
    void AddSweepGenTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& feature, const KRVTQxGenTag& tag,
                              const KRVTQxGenTag::KRVGenTagDisambiguationFlags& side,
                              const KRVTQxOrderCountData& orderCount);
    // Always a new name; a same-feature one already there and the new one go to the
    // application's face merge, winner first.
    void AddSweepGenTagAttrib_CapFace(ENTITY* face, const KRVTQxFeatureIdentifier& feature, const KRVTQxGenTag& tag,
                                      const KRVTQxGenTag::KRVGenTagDisambiguationFlags& side,
                                      const KRVTQxOrderCountData& orderCount);
    void AddExtraProfileAndPath(ENTITY* entity, SweepProgenitor* record);
    void AddExtraPathFromProfileProg(ENTITY* entity, SweepProgenitor* record);
    void AddGuideNumbersOrFaceName(ENTITY* entity, SweepProgenitor* record, KRVTQxEmbeddedName& faceName);
    void AddOrderCountData(ENTITY* entity, SweepProgenitor* record);
    // `number` is not read.
    void ProcessDoubleAttributeOnFace(std::uint32_t number, TQxNameTagAttrib* first, TQxNameTagAttrib* second,
                                      bool flag);
    bool SweepGenTagAttribCreated(ENTITY* entity) const;

    static bool GetNewGenTagFromProgenitor(SweepProgenitor* record, TQxEmbeddedGenTagData& data,
                                           KRVTQxMergeSelector::EScheme scheme);
    static bool GetNewGenTagFromProfileProgenitor(SweepProgenitor* record, TQxEmbeddedGenTagData& data,
                                                  KRVTQxMergeSelector::EScheme scheme);

    // Called by the application before the pass; the lists are taken by value.
    void createEdgeFaceNameMap(std::vector<ENTITY*> edges, std::vector<ENTITY*> faces);
    const std::set<TQxSweepEdgeFaceName>& EdgeFaceNames() const { return m_edgeFaceNames; }

    // One role: the entity, when of the entry's kind, named by the entry's row from one
    // selection. No scope test here: the caller decides, and whether a face's body becomes
    // a tool body.
    void NameByRow(ENTITY* entity, const TQxSweepRecordRow& entry, const TQxEmbeddedGenTagData& data,
                   bool fromVertex, bool recordToolBody);

protected:
    // The pass every record family of the sweep shares, for the derived class `Self`
    // (whose members of its own record type are found by overload): the host's swept
    // entities with their records (`pick(record)` gives this family's record or null); an
    // entity without a sweep name yet goes to `dispatch(entity, record)`, one with a name
    // gains the record's numbers; `readsGuides(record)` says when the guides count. Scope
    // 0 names nothing; the edge-face name set is emptied in every scope.
    template <class Self, class Pick, class Dispatch, class ReadsGuides>
    void RunRecordPass(Self& self, const void* context, Pick pick, Dispatch dispatch, ReadsGuides readsGuides) {
        if (Scheme() != 0) {
            TQxUsedNames used;
            TQxForEachAnnotatedEntity(context, c_sweptEntities, [&](ENTITY* e, const std::vector<void*>& records) {
                for (void* p : records) {
                    auto* r = pick(p);
                    if (r == nullptr) continue;
                    if (SweepGenTagAttribCreated(e))
                        self.AddExtraProfileAndPath(e, r);
                    else
                        dispatch(e, r);
                    self.AddExtraPathFromProfileProg(e, r);
                    if (readsGuides(r)) {
                        KRVTQxEmbeddedName faceName;
                        self.AddGuideNumbersOrFaceName(e, r, faceName);
                        used.Add(faceName);
                    }
                    self.AddOrderCountData(e, r);
                }
            });
            FinishRecordPass(used);
        }
        m_edgeFaceNames.clear();
    }

    // The role handler of a record type code, the progenitor record's codes 6 to 21 (a
    // family with other codes shifts them to these): the caps go to `cap(isStart)`, the
    // other roles to Self's handler of the record; other codes name nothing.
    template <class Self, class Record, class Cap>
    static void DispatchRecordType(Self& self, ENTITY* e, Record* r, std::int32_t type, Cap cap) {
        if (type == 6 || type == 7)
            cap(type == 6);
        else if (type == 8)
            self.ProcessEdgeLateral(e, r);
        else if (type >= 9 && type <= 14)
            self.ProcessVertexLateral(e, r);
        else if (type == 15)
            self.ProcessEdgeTop(e, r);
        else if (type >= 16 && type <= 21)
            self.ProcessVertexTop(e, r);
    }

    // What a further record adds to the entity's sweep name, for every record family
    // (nothing when the entity has none): the selected tag's two numbers as extra
    // profile and path numbers; a profile's own secondary number as an extra path number
    // (0: nothing); the guide surface's order and count (nothing unless both are non-zero).
    void AddExtraNumbers(ENTITY* entity, const KRVTQxGenTag& selected);
    void AddExtraPathNumber(ENTITY* entity, std::uint32_t secondary);
    void SetGuideOrderCount(ENTITY* entity, int order, int count);

    // The version-01 cap body, shared with version 02.
    void NameCapFace(bool isStart, ENTITY* face, SweepProgenitor* record, std::uint32_t capNumber);
    // Gives the builder's feature identifier to the generated tags of the face's edges and
    // vertices (each half skipped when its kernel query fails).
    void RestampCapFaceEdgesAndVertices(ENTITY* face);

private:
    static constexpr KRVEAnnoEntityType c_sweptEntities =
        static_cast<KRVEAnnoEntityType>(eAnnoEntityFace | eAnnoEntityEdge | eAnnoEntityVertex);
    // Scope 2's tool-body strip, then each used name reported once, ascending.
    void FinishRecordPass(TQxUsedNames& used);
    // A record through the handler whose type codes run from `first` to `last`.
    void NameFromRecord(ENTITY* entity, SweepProgenitor* record, std::int32_t first, std::int32_t last);

    std::set<TQxSweepEdgeFaceName> m_edgeFaceNames;
};

// Version 02: as 01, and the start cap's edges and vertices take the builder's feature
// identifier in tagging scope 1.
class TQxTagBldrSweep_02 : public TQxTagBldrSweep_01 {
public:
    TQxTagBldrSweep_02(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                       KRVTQxEmbeddedNameBuilder* nameBuilder, bool extraFlag, std::uint32_t ribFlagMask);
    ~TQxTagBldrSweep_02() override;

    void ProcessCapFace(bool isStart, ENTITY* face, SweepProgenitor* record, std::uint32_t capNumber) override;
};
