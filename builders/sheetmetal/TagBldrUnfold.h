#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/EmbeddedName.h"
#include "name/ProgenitorUnfold.h"
#include "platform/kernel/ZovAnno.h"

class BODY;
class ENTITY;
class FACE;
class TQxNameTagAttrib;

// The unfold builders: a sheet-metal body is flattened (or flattened, changed and folded
// back) and every face keeps the name it had. Before the kernel runs, the faces' names are
// prefixed with the feature and, from version 01, faces with identical names are marked
// for the application's face tracking; afterwards each new face's carried name is handed
// to the application's attribute combiner with the name the face has now.

using TQxUnfoldNameSet = KRVTQxUnfoldProgenitorId::NameSet;

// The carried name `held` (a detached copy) merged into the entity's first name tag: a
// fresh duplicate of it, without the fold-face tags nested on it, goes to the combiner,
// inside the entity's partition. The combiner owns the duplicate when it accepts it; when
// it declines (or no application answers), the duplicate is freed here. Nothing without
// a held copy or without a name on the entity.
void TQxCombineCarriedName(ENTITY* entity, TQxNameTagAttrib* held);

// A detached copy freed by the copy holder's rule, decided when the copy was taken: one
// recorded in a history is lost (the kernel frees it), any other deleted. Null: nothing.
void TQxFreeDetachedCopy(TQxNameTagAttrib* copy, bool inHistory);

// ---- version 00 and 01

class TQxProgenitorBldrUnfolder;

class TQxTagBldrUnfolder : public KRVTQxTagBuilder {
public:
    TQxTagBldrUnfolder(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature);
    ~TQxTagBldrUnfolder() override;

    // An annotated face with exactly one (non-null) record gets its carried name back.
    void ProcessAnnotatedEntities(const void* context) override;
    // Scope 2 only: every face's name gains the feature (not as the prepend form of 01);
    // every naming attribute on the body's edges and vertices goes.
    virtual void PreTag(BODY* body);

    static TQxProgenitorBldrUnfolder* CreateProgenitorBldr();
    static bool s_PreTag(TQxTagBldrUnfolder* b, BODY* body) { return TQxRunSlot<&TQxTagBldrUnfolder::PreTag>(b, body); }
};

class TQxTagBldrUnfolder_01 : public KRVTQxTagBuilder {
public:
    TQxTagBldrUnfolder_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                          KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrUnfolder_01() override;

    // Every non-unique face the face tracking lists gets the carried name of each of its
    // records; then the application strips the owners of all annotated entities.
    void ProcessAnnotatedEntities(const void* context) override;
    // Scope 2 only: the faces are marked for face tracking, their names gain the feature,
    // and edge and vertex names go, split-edge and split-vertex names excepted.
    virtual void PreTag(BODY* body);

    // Faces with deeply equal names share a face-tracking group, led and indexed by the
    // group's first face; every other named face is unique.
    static void MarkFaceTrackingUniqueness(BODY* body);
    // As the base's, but an edge with a split-edge name and a vertex with a split-vertex
    // name keep theirs.
    static void RemoveAllNamingAttributes(ENTITY* entity, std::uint32_t entityKinds, std::uint32_t filter);

    static bool s_PreTag(TQxTagBldrUnfolder_01* b, BODY* body) {
        return TQxRunSlot<&TQxTagBldrUnfolder_01::PreTag>(b, body);
    }

protected:
    using EntityStep = std::function<void(ENTITY*, const std::vector<void*>&)>;
    // The annotated faces (E) and those the face tracking lists as non-unique (N):
    // `nonUnique` for each of N, in N's order, that is not unique; `others` (when given)
    // for each of E not in N, in E's order; each with its records. Then the top-level
    // owner of every entity of E goes to the application's strip, repeats included.
    static void RunTrackedPass(const void* context, const EntityStep& nonUnique, const EntityStep& others);
};

// Carries a face's name across the unfold: a copy holder with the null name and a
// detached duplicate of the face's first name tag.
class TQxProgenitorBldrUnfolder : public TQxProgenitorBldr {
public:
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// ---- the annotation-data version

// What the creator keeps of an input entity: its embedded name, or a detached copy of
// its name tag. A copy recorded in a history when it was taken is lost with the record;
// any other is deleted.
class TQxUnfold_Anno_Info : public TQxAnnoInfo<TQxUnfold_Anno_Info> {
public:
    explicit TQxUnfold_Anno_Info(const KRVTQxEmbeddedName& name) : m_name(name) {}
    explicit TQxUnfold_Anno_Info(TQxNameTagAttrib* copy);
    ~TQxUnfold_Anno_Info() override;
    TQxUnfold_Anno_Info(const TQxUnfold_Anno_Info&) = delete;
    TQxUnfold_Anno_Info& operator=(const TQxUnfold_Anno_Info&) = delete;

    const KRVTQxEmbeddedName& GetEmbeddedName() const { return m_name; }
    TQxNameTagAttrib* GetNameTagCopy() const { return m_copy; }

    // Another record of this class with the same name and the very same copy (or none):
    // two copies equal by content are still two records.
    bool is_equal(const ZOV_ANNO::anno_info_base* other) const override;

private:
    KRVTQxEmbeddedName m_name;
    TQxNameTagAttrib* m_copy = nullptr;
    bool m_copyInHistory = false;
};

// The unfold's creator: an edge or vertex is kept by its embedded name; a face by its
// name too when the unfold handles zero-radius bends, else by a copy of its name tag.
class TQxUnfold_progenitor_data_creator : public TQxProgenitorDataCreator {
public:
    TQxUnfold_progenitor_data_creator() = default;
    TQxUnfold_progenitor_data_creator(KRVTQxEmbeddedNameBuilder* nameBuilder, void* unfoldObject)
        : m_nameBuilder(nameBuilder), m_unfold(unfoldObject) {}
    TQxUnfold_progenitor_data_creator(const TQxUnfold_progenitor_data_creator&) = default;
    TQxUnfold_progenitor_data_creator& operator=(const TQxUnfold_progenitor_data_creator&) = default;
    ~TQxUnfold_progenitor_data_creator() override;

    // The kernel's unfold object (a ZOV_UNFOLD), not owned.
    void SetZovObj(void* unfoldObject) { m_unfold = unfoldObject; }

    ZOV_ANNO::anno_info_base* build_anno_info_data(ENTITY* entity) override;

protected:
    // A record of the entity's embedded name; null without a name builder or for name 0.
    ZOV_ANNO::anno_info_base* NameRecord(ENTITY* entity) const;
    // The unfold handles zero-radius bends (false without an unfold object).
    bool ZeroRadiusBends() const;
    // A face's record: null without an unfold object.
    virtual ZOV_ANNO::anno_info_base* FaceRecord(ENTITY* face) const;

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder = nullptr; // not owned
    void* m_unfold = nullptr;                           // not owned
};

// The unfold-refold's creator: as the unfold's, but a face has a record only by its name,
// and only when the unfold handles zero-radius bends.
class TQxUnfoldRefold_progenitor_data_creator : public TQxUnfold_progenitor_data_creator {
public:
    using TQxUnfold_progenitor_data_creator::TQxUnfold_progenitor_data_creator;

protected:
    ZOV_ANNO::anno_info_base* FaceRecord(ENTITY* face) const override;
};

// The names of the records of the data's zero-radius inputs (progenitor type 3, a record
// of this library, name not 0) go into `names`.
void TQxCollectZeroRadiusNames(const ZOV_ANNO::unfold_annotation_data* data, TQxUnfoldNameSet& names);

// f(data) for each non-null record of an entity, in order, each the host's unfold
// annotation data (read as such, as the host hands nothing else to these builders);
// answers the type of the last one (-1 for none).
template <class F>
std::int32_t TQxForEachUnfoldData(const std::vector<void*>& records, F&& f) {
    std::int32_t lastType = -1;
    for (void* p : records) {
        if (p == nullptr) continue;
        const auto* data = static_cast<const ZOV_ANNO::unfold_annotation_data*>(p);
        lastType = data->get_type();
        f(data, lastType);
    }
    return lastType;
}

// What an unfold tag step does by the type of an entity's last record.
struct TQxUnfoldTagRow {
    bool makesTag;
    std::uint32_t flag;
    bool losesOldName;
    bool combines;
};
enum class TQxUnfoldTagRows { eUnfold, eRefold };
const TQxUnfoldTagRow& TQxUnfoldTagRowOf(TQxUnfoldTagRows rows, std::int32_t lastType);

// Reads the host's unfold annotation data. Faces of bends with a radius get their carried
// name back (non-unique faces only); faces of zero-radius bends get an unfold tag listing
// the names of their inputs.
class TQxTagBldrUnfold_SDK : public TQxTagBldrUnfolder_01 {
public:
    TQxTagBldrUnfold_SDK(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrUnfold_SDK() override;

    void ProcessAnnotatedEntities(const void* context) override;

private:
    void ProcessNonZeroBendEntity(ENTITY* entity, const ZOV_ANNO::unfold_annotation_data* data);
    void ProcessZeroRadiusBendEntity(ENTITY* entity, const ZOV_ANNO::unfold_annotation_data* data,
                                     TQxUnfoldNameSet& names);
    // One entity's records: with `withRadius`, bends with a radius too; then the unfold tag.
    void ProcessEntity(ENTITY* entity, const std::vector<void*>& records, bool withRadius);
};

// The unfold tag step shared by the annotation-data builders: with names collected and a
// row that makes a tag, the entity's old name is lost or kept, the new unfold tag (the
// row's flag, the names) is made and, by the row, combined with the old name; then the
// names are reported (with a name builder). Answers whether a tag was made.
bool TQxMakeUnfoldTag(const KRVTQxTagBuilder& builder, ENTITY* entity, const TQxUnfoldNameSet& names,
                      const TQxUnfoldTagRow& row);

// ---- geometry replacement

class TQxProgenitorBldrUnfoldGeomRepl;

// A face the kernel rebuilt from input faces gets a geometry-replacement tag listing their
// names (the record's type chosen by the scope), combined with the face's current name.
class TQxTagBldrUnfoldGeomRepl : public KRVTQxTagBuilder {
public:
    TQxTagBldrUnfoldGeomRepl(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                             KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrUnfoldGeomRepl() override;

    void ProcessAnnotatedEntities(const void* context) override;
    // The face named from the two entities' embedded names (the same entity twice gives
    // one name); both are reported.
    void TagFaceWithProgenitors(ENTITY* face, ENTITY* first, ENTITY* second);

    std::uint32_t GetProgenitorType() const { return m_progenitorType; }
    // The record type of a scope (0 for a scope that is none of the four).
    static std::uint32_t ProgenitorTypeOfScope(KRVTQ::KRVHVxTaggingScope scope);

    static TQxProgenitorBldrUnfoldGeomRepl* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);
    static bool s_TagFaceWithProgenitors(TQxTagBldrUnfoldGeomRepl* b, ENTITY* face, ENTITY* first, ENTITY* second) {
        return TQxRunSlot<&TQxTagBldrUnfoldGeomRepl::TagFaceWithProgenitors>(b, face, first, second);
    }

private:
    // Tags the face from the names unless its name already carries this feature's tag of
    // the same record.
    void TagFace(ENTITY* face, const TQxUnfoldNameSet& names);

    std::uint32_t m_progenitorType;
};

// Hangs each face's embedded name on it so the kernel can carry it to the replacement.
class TQxProgenitorBldrUnfoldGeomRepl : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrUnfoldGeomRepl(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder; // not owned
};

// ---- unfold and refold

// A body unfolded, changed and folded back: faces next to unfolded bend faces are kept
// from the combiner and depend on the feature; faces the refold deformed are marked.
class TQxTagBldrUnfoldRefold : public KRVTQxTagBuilder {
public:
    TQxTagBldrUnfoldRefold(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature, bool flag,
                           KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrUnfoldRefold() override;

    void ProcessAnnotatedEntities(const void* context) override;

    // The face's name gains this feature's local-modifier tag and a feature tag of
    // `identifier`; an unnamed face gets only the modifier tag, a face already modified by
    // this feature nothing. Each runs in a kernel call of its own.
    void AddLocalModifierToFace(FACE* face, KRVTQxFeatureIdentifier identifier);
    void AddFeatureTagAttribOnModifiedFace(FACE* face, KRVTQxFeatureIdentifier identifier);

    bool GetFlag() const { return m_flag; }

protected:
    // Unless one of the edge's own faces is an unfolded bend face: each of its faces not
    // yet marked that has an unfolded bend face next to it is marked no-combine and made
    // to depend on this feature.
    void ProtectBendNeighbours(ENTITY* edge);

private:
    bool m_flag; // kept for the application; nothing here reads it
};

class TQxTagBldrUnfoldRefold_SDK : public TQxTagBldrUnfoldRefold {
public:
    using TQxTagBldrUnfoldRefold::TQxTagBldrUnfoldRefold;
    ~TQxTagBldrUnfoldRefold_SDK() override;

    // Zero-radius faces get unfold tags (a face next to an unfolded bend face is also kept
    // from the combiner); then the bend neighbours of each edge with one record.
    void ProcessAnnotatedEntities(const void* context) override;

private:
    void ProcessZeroRadiusBendEntity(ENTITY* entity, const ZOV_ANNO::unfold_annotation_data* data,
                                     TQxUnfoldNameSet& names);
};
