#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "builders/framework/UsedNames.h"
#include "name/EmbeddedName.h"
#include "name/ProgenitorBlend.h"

class ATTRIB_TAG;
class BLEND_ANNO_EDGE;
class BLEND_ANNO_ENTITY;
class BLEND_ANNO_VERTEX;
class BODY;
class BlendProgenitor;
class EDGE;
class ENTITY_LIST;
class FACE;
class SPLIT_ANNOTATION;
class TQxAttribTagEmbeddedName;
class TQxAttribTag_NameTagAttribCopyHolder;
class TQxNameTagAttrib;
class VERTEX;

using TQxCopyHolders = std::vector<TQxAttribTag_NameTagAttribCopyHolder*>;

// ---- carriers

// The entity as a name carrier (its identity at level 4 is the embedded-name carrier's,
// copy holders included), else null.
TQxAttribTagEmbeddedName* TQxBlendCarrier(ENTITY* entity);
// The carrier's embedded name and owner kind (face 1, edge 2, vertex 3, other 0).
KRVTQxEmbeddedName TQxBlendCarrierName(const TQxAttribTagEmbeddedName* carrier);
std::uint32_t TQxBlendCarrierKind(const TQxAttribTagEmbeddedName* carrier);
// The names of the carriers among the entities (the entity itself, or a list's members),
// in order; other entities are passed by.
std::vector<KRVTQxEmbeddedName> TQxBlendCarrierNames(ENTITY* entityOrList);
std::vector<KRVTQxEmbeddedName> TQxBlendCarrierNames(const ENTITY_LIST& list);

// What a blend consumes is named by the application's embedded name. A face that has a
// name tag carries a copy of it (so its old name can merge into the blend face); a face
// the application cannot name borrows the name of the edge blend or split it came from.
class TQxProgenitorBldrBlend : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrBlend(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    // A copy of the entity's own plain name carrier; copy holders are never copied.
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
    // That copy, for the progenitor builders that answer the kernel's copy request as a
    // blend's does.
    static ATTRIB_TAG* CopyNameCarrier(ENTITY* entity);
    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

private:
    ATTRIB_TAG* MakeFaceCarrier(FACE* face);
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// ---- the annotation path (and what every later version inherits)

class TQxTagBldrBlend : public KRVTQxTagBuilder {
public:
    TQxTagBldrBlend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                    KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrBlend() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    // Slot 4: the copy holders among the merged progenitors, each content once.
    virtual void ConvertMergedProgenitorsToCopyHolders(ENTITY_LIST list, TQxCopyHolders& holders);
    // Slot 5: ascending.
    virtual void SortNamesForEntityEntityBlend(KRVTQxEmbeddedNameVecH& names);

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrBlend* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);
    // The progenitor builder's carrier for the entity; null when either is null.
    static ATTRIB_TAG* Insure_Attrib_Tag(TQxProgenitorBldrBlend* progenitorBuilder, ENTITY* entity);

    void ProcessBLEND_ANNO_EDGE(BLEND_ANNO_EDGE* annotation);
    void ProcessBLEND_ANNO_VERTEX(BLEND_ANNO_VERTEX* annotation);
    void ProcessBLEND_ANNO_ENTITY(BLEND_ANNO_ENTITY* annotation);
    void ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation);

protected:
    // The copy holders the merged entry holds (one holder or a list), each content once.
    static void ConvertMergedFacesToCopyHolders(ENTITY* entity, TQxCopyHolders& holders);
    // Merges each holder's name copy into the face's name, in holder order; answers the
    // face's name tag after the last merge (`current` when nothing merged).
    TQxNameTagAttrib* ProcessBlendFaceMerge(FACE* face, const TQxCopyHolders& holders, TQxNameTagAttrib* current);

    // The edge-carrier chain every version shares: the tag of the first name, then for each
    // further name its tag merged into the face's name by the host; then the holders; the
    // final name registered again when it is the face's (with `registerAfter`).
    using TagMaker = std::function<TQxNameTagAttrib*(const KRVTQxEmbeddedName&)>;
    void NameFromEdgeCarriers(FACE* face, const std::vector<KRVTQxEmbeddedName>& names, const TagMaker& make,
                              const TQxCopyHolders& holders, bool registerAfter);
    // The chain's tail for the record versions: with edge carriers the face's old name
    // goes, the merged progenitors' holders (if any) join, and the chain runs, registering
    // again.
    void NameFromEdgeRecords(FACE* face, const ENTITY_LIST& edges, const ENTITY_LIST& merged, const TagMaker& make);
    TagMaker EdgeBlendTagMaker(FACE* face) const;
    // The entity-entity tag over the names (slot 5 orders them) inside the face's partition.
    void NameEntityEntity(FACE* face, const std::vector<KRVTQxEmbeddedName>& names);
    // Loses the face's name tag, if any, inside its partition.
    static void LoseNameTag(FACE* face);
    // A face's extension record (type 6): a named face has its local-face-modifier tag
    // migrated and gains this feature's dependency. Answers whether the face was named.
    bool NameExtendedFace(FACE* face);

    TQxUsedNames& UsedNames() { return m_used; }

private:
    TQxUsedNames m_used;
};

class TQxTagBldrBlend_00 : public TQxTagBldrBlend {
public:
    using TQxTagBldrBlend::TQxTagBldrBlend;
    // The kernel's order stays.
    void SortNamesForEntityEntityBlend(KRVTQxEmbeddedNameVecH& names) override;
};

class TQxTagBldrBlend_01 : public TQxTagBldrBlend {
public:
    using TQxTagBldrBlend::TQxTagBldrBlend;
};

// ---- the progenitor path

class TQxTagBldrBlend_02 : public TQxTagBldrBlend {
public:
    using TQxTagBldrBlend::TQxTagBldrBlend;
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    void ProcessAnnotatedEntities(const void* context) override;

private:
    void ProcessFace(FACE* face, const std::vector<void*>& records);
};

// ---- blend tags (versions 03 to 06)

// The kind a blend tag records for several input entities, updated per carrier by the
// carrier's owner kind. Kinds 0 and 3 are the id's own (eNoProgType, eMatchByInclusion);
// the others have no enumerator there.
namespace TQxBlendKind {
constexpr std::uint32_t eOneEdge = 1;
constexpr std::uint32_t eOneVertex = 2;
constexpr std::uint32_t eFaces = 4;
constexpr std::uint32_t eOneFace = 5;
constexpr std::uint32_t eEdges = 6;
constexpr std::uint32_t eFacesAndEdges = 7;
} // namespace TQxBlendKind

// One line of the kind table: a carrier of `ownerKind` turns a kind in `before` (bit k for
// kind k) into `after` (c_unchanged: stays).
struct TQxBlendKindRow {
    static constexpr std::uint32_t c_unchanged = 0xFFFFFFFFu;
    static constexpr std::uint32_t c_anyKind = 0xFFu;
    std::uint32_t ownerKind;
    std::uint32_t before;
    std::uint32_t after;
};
const std::vector<TQxBlendKindRow>& TQxBlendKindRows();
std::uint32_t TQxBlendKindAfter(std::uint32_t ownerKind, std::uint32_t kind);

// Entities grouped by equal blend progenitor id, groups in first-seen order, each entity
// once per group.
class TQxBlendProgenitorIdGroups {
public:
    struct Group {
        KRVTQxBlendProgenitorId id;
        std::vector<ENTITY*> entities;
    };
    void Add(const KRVTQxBlendProgenitorId& id, ENTITY* entity);
    const std::vector<Group>& Groups() const { return m_groups; }

private:
    std::vector<Group> m_groups;
};

class TQxTagBldrBlend_03 : public TQxTagBldrBlend {
public:
    TQxTagBldrBlend_03(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                       KRVTQxEmbeddedNameBuilder* nameBuilder, BODY* combinedSurfBody);
    ~TQxTagBldrBlend_03() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    // Slot 2 asks the host for the records of the listed faces and edges only, and hands
    // the records it has read straight to the face and edge rules: an override of slot 6
    // or 7 is not called from here.
    void ProcessAnnotatedEntities(const void* context) override;
    // Slots 6 and 7: the entity's records from the host, then the face or edge rules.
    virtual void ProcessFace(const void* context, ENTITY* entity, TQxUsedNames& used);
    virtual void ProcessEdge(const void* context, ENTITY* entity, TQxUsedNames& used);

    const std::vector<FACE*>& BlendFaces() const { return m_blendFaces; }
    const std::vector<EDGE*>& BoundaryEdges() const { return m_boundaryEdges; }
    BODY* CombinedSurfBody() const { return m_combinedSurfBody; }

protected:
    void PostProcess_SurfaceBoundaryEntities(TQxUsedNames& used);
    void PrependFeatureIdToCombinedSurfBody();
    bool TagBoundaryVertex(VERTEX* vertex, FACE* face, TQxUsedNames& used);

    // The rules over records already read; version 05 narrows them.
    virtual void ProcessFaceRecords(FACE* face, const std::vector<void*>& records, TQxUsedNames& used);
    virtual void ProcessEdgeRecords(EDGE* edge, const std::vector<void*>& records, TQxUsedNames& used);
    // A kind-2 tag on the edge from the vertex carrier, and on its start (type 1) and end
    // (type 2) vertices.
    void TagVertexBlendEdge(EDGE* edge, const TQxAttribTagEmbeddedName* carrier, TQxUsedNames& used);
    void MakeBlendTag(ENTITY* owner, const KRVTQxBlendProgenitorId& id);
    // The names of the record's secondary carriers, added to the used names.
    KRVTQxBlendProgenitorId::NameSet SecondaryNames(BlendProgenitor* record, TQxUsedNames& used);
    void AppendBoundaryEdge(EDGE* edge) { m_boundaryEdges.push_back(edge); }
    // An extension record on a face without a name tag: nothing here (version 05 names it).
    virtual void HandleUnmergedExtendedFace(BlendProgenitor* progenitor, TQxUsedNames& used, FACE* face);

private:
    // The group's order along the reference face's loop, from the least (u, v).
    void OrderGroup(const std::vector<ENTITY*>& group, const std::vector<FACE*>& faces);

    std::vector<FACE*> m_blendFaces;
    std::vector<EDGE*> m_boundaryEdges;
    BODY* m_combinedSurfBody;
};

class TQxTagBldrBlend_04 : public TQxTagBldrBlend_03 {
public:
    using TQxTagBldrBlend_03::TQxTagBldrBlend_03;
    void ProcessAnnotatedEntities(const void* context) override;
    // Slot 8: blend faces left with equal blend tags are told apart by (order, count)
    // along the boundary of a face they all touch; a group without such a face, a start
    // edge or a complete walk keeps (0, 0). Every order follows the host's listings.
    virtual void HandleFacesWithDuplicateTags();

protected:
    // The face every face of the group touches, by this version's rule; null for none.
    // Here: exactly one, leaving out faces that carry a blend tag of this feature.
    virtual FACE* CommonNeighbour(const std::vector<FACE*>& group);
    // Whether the face's first blend tag is of exactly this feature.
    bool CarriesOwnBlendTag(const FACE* face) const;

private:
    void OrderAlongNeighbour(FACE* neighbour, const std::vector<FACE*>& group);
};

class TQxTagBldrBlend_05 : public TQxTagBldrBlend_04 {
public:
    using TQxTagBldrBlend_04::TQxTagBldrBlend_04;

protected:
    void ProcessEdgeRecords(EDGE* edge, const std::vector<void*>& records, TQxUsedNames& used) override;
    void HandleUnmergedExtendedFace(BlendProgenitor* progenitor, TQxUsedNames& used, FACE* face) override;
};

class TQxTagBldrBlend_06 : public TQxTagBldrBlend_05 {
public:
    using TQxTagBldrBlend_05::TQxTagBldrBlend_05;
    // The tail of slot 2 for a caller that feeds slots 6 and 7 itself and reports the used
    // names itself: the boundary step with those names, the feature prefix on the
    // combined body (when there is one), then slot 8.
    void BlendPostProcessForTweakReblend(TQxUsedNames& used);

protected:
    // Several common faces are narrowed: those with a blend tag of this feature go, then
    // the named ones with the least identifier stay and the merge selection picks.
    FACE* CommonNeighbour(const std::vector<FACE*>& group) override;
};
