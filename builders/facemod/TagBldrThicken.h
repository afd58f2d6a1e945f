#pragma once

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/NameTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/EmbeddedName.h"
#include "name/EmbeddedNameHash.h"
#include "name/SequentialSet.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

class TQxThickenTagAttrib;

// ---- carriers

// The entity as an embedded-name carrier the thicken, offset and mid-surface builders may
// read: the carrier class at level 4 with both low bits of its kernel state word clear;
// else null.
TQxAttribTagEmbeddedName* TQxThickenCarrier(ENTITY* entity);
KRVTQxEmbeddedName TQxThickenCarrierName(const TQxAttribTagEmbeddedName* carrier);

// What a thicken consumes is named by the application's embedded name; an entity the
// kernel made in this operation (it has annotations but no kernel tag yet) takes the name
// of the carrier its annotations came from.
class TQxProgenitorBldrThicken : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrThicken(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

    // The carriers the entity's annotations name as its inputs, in chain order: none when
    // the entity has a kernel tag of any class or no annotation.
    static std::vector<ENTITY*> AnnotationInputs(ENTITY* entity);

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// ---- the name index

// One entry of a builder's name index: the tags it made for one embedded name. The name
// alone is hashed and compared, so the list grows in place.
template <class Tag>
struct TQxNameTagGroup {
    KRVTQxEmbeddedName name;
    std::vector<Tag*> tags;
    static constexpr auto c_mappedPart = &TQxNameTagGroup::tags;
    bool operator==(const TQxNameTagGroup& o) const { return name == o.name; }
};

struct TQxNameTagGroupHash {
    template <class Group, class Modulus>
    std::uint32_t operator()(const Group& group, const Modulus& m) const {
        return KRVTQxEmbeddedNameHash()(group.name, m);
    }
};

template <class Tag>
using TQxNameIndex = KRVTQxSequentialSet<TQxNameTagGroup<Tag>, TQxNameTagGroupHash>;

// Records the tag under its name: a new entry for a new name, else appended to the entry.
template <class Tag>
void TQxInsertNameAttributes(TQxNameIndex<Tag>& index, const KRVTQxEmbeddedName& name, Tag* tag) {
    const std::int32_t at = index.insert(TQxNameTagGroup<Tag>{name, {}});
    index.mapped_at(at).push_back(tag);
}

// The carriers the thicken, offset and mid-surface builders hang on a face's edges, then
// its vertices, before the operation: one of class Carrier on each that has none, with the
// application's name of it (also name 0; no name builder gives name 0).
template <class Carrier>
void TQxAttachNameCarriers(FACE* face, KRVTQxEmbeddedNameBuilder* nameBuilder);
// Loses each leaf carrier of the classes, in that order, on every edge and then every
// vertex of the entity.
template <class... Carriers>
void TQxRemoveNameCarriers(ENTITY* entity);
// Whether any edge or vertex of the entity has a leaf carrier of one of the classes.
template <class... Carriers>
bool TQxHasNameCarriers(ENTITY* entity);
// Whether the entity's first name tag is of class Tag with exactly the feature identifier.
template <class Tag>
bool TQxIsNamedBy(ENTITY* entity, const KRVTQxFeatureIdentifier& feature);

// ---- the thicken builder base

class TQxTagBldrThicken : public KRVTQxTagBuilder {
public:
    using NameIndex = TQxNameIndex<TQxThickenTagAttrib>;

    TQxTagBldrThicken(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                      KRVTQxEmbeddedNameBuilder* nameBuilder, bool towardsFaceNormal, bool bothSides, bool fullScan);
    ~TQxTagBldrThicken() override;

    using KRVTQxTagBuilder::ProcessAnnotatedEntities;
    using KRVTQxTagBuilder::ProcessAnnotations;
    using KRVTQxTagBuilder::s_ProcessAnnotatedEntities;
    using KRVTQxTagBuilder::s_ProcessAnnotations;

    // Slot 4: nothing here.
    virtual void ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                                    std::vector<FACE*>& faces, bool useThicken);
    // Slot 5.
    virtual void ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                                    bool useThicken) = 0;
    // Slot 6 (its body does nothing, for explicit calls).
    virtual void ProcessAnnotatedEntities(const void* context, double offset, BODY* toolBody, bool flag) = 0;
    // Slot 7: thicken carriers on the face's edges and vertices; the face gets none.
    virtual void AttachEmbeddedNameAttributes(FACE* face);
    // Slot 8: the thicken, embedded-name and emboss-imprint carriers of the entity's edges
    // and vertices go.
    virtual void RemoveEmbeddedNameAttributes(ENTITY* entity);

    // Each false for a null builder or a kernel error.
    static bool s_AttachEmbeddedNameAttributes(TQxTagBldrThicken* builder, FACE* face);
    static bool s_ProcessAnnotations(TQxTagBldrThicken* builder, const std::vector<ENTITY*>& annotations,
                                     double offset, BODY* toolBody, std::vector<FACE*>& faces, bool useThicken);
    static bool s_ProcessAnnotations(TQxTagBldrThicken* builder, const std::vector<ENTITY*>& annotations,
                                     double offset, BODY* toolBody, bool useThicken);
    static bool s_ProcessAnnotatedEntities(TQxTagBldrThicken* builder, const void* context, double offset,
                                           BODY* toolBody, bool flag);
    static bool s_RemoveEmbeddedNameAttributes(TQxTagBldrThicken* builder, ENTITY* entity);

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrThicken* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);
    // For the application: whether an edge or vertex of the entity still carries an
    // embedded-name or offset carrier.
    static bool HasAttribTagEmbeddedName(ENTITY* entity);

    double Offset() const { return m_offset; }
    double& Offset() { return m_offset; }
    bool IsTowardsFaceNormal() const { return m_towardsFaceNormal; }
    bool& IsTowardsFaceNormal() { return m_towardsFaceNormal; }
    bool IsBothSides() const { return m_bothSides; }
    bool IsFullScan() const { return m_fullScan; }
    BODY* ToolBody() const { return m_toolBody; }
    BODY*& ToolBody() { return m_toolBody; }
    const NameIndex& Names() const { return m_index; }

protected:
    static bool isEntityNamed(ENTITY* entity, const KRVTQxFeatureIdentifier& feature);
    static bool FindFace(FACE* face, const std::vector<FACE*>& faces);
    static bool FindFaceInPair(FACE* face, const std::list<std::pair<FACE*, KRVTQxEmbeddedName>>& pairs);
    void InsertNameAttributes(const KRVTQxEmbeddedName& name, TQxThickenTagAttrib* tag);

private:
    double m_offset = 0.0;
    bool m_towardsFaceNormal;
    bool m_bothSides;
    bool m_fullScan;
    BODY* m_toolBody = nullptr;
    NameIndex m_index;
};

// ---- template bodies

template <class Carrier>
void TQxAttachNameCarriers(FACE* face, KRVTQxEmbeddedNameBuilder* nameBuilder) {
    TQxForEdgesThenVertices(face, [&](ENTITY* e) {
        if (Carrier::FindLeafOn(e) != nullptr) return;
        const KRVTQxEmbeddedName name = nameBuilder != nullptr ? nameBuilder->GetEmbeddedName(e) : KRVTQxEmbeddedName();
        TQxNameInPartition(e, [&] { new Carrier(e, name); });
    });
}

template <class... Carriers>
void TQxRemoveNameCarriers(ENTITY* entity) {
    TQxForEdgesThenVertices(entity, [](ENTITY* e) {
        (TagUtil::LoseEntity(Carriers::FindLeafOn(e)), ...);
    });
}

template <class... Carriers>
bool TQxHasNameCarriers(ENTITY* entity) {
    bool found = false;
    TQxForEdgesThenVertices(entity, [&](ENTITY* e) { found = found || ((Carriers::FindLeafOn(e) != nullptr) || ...); });
    return found;
}

template <class Tag>
bool TQxIsNamedBy(ENTITY* entity, const KRVTQxFeatureIdentifier& feature) {
    const TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(entity);
    return tag != nullptr && Tag::is_this(tag) && tag->GetFeatureIdentifier() == feature;
}
