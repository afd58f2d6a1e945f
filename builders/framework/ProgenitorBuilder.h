#pragma once

#include <cstdint>

#include "name/Scopes.h"
#include "platform/kernel/AttribTagCallbacks.h"
#include "platform/kernel/ZovAnno.h"

class ENTITY;
class KRVTQxEmbeddedNameBuilder;

// The library's side of the kernel's attribute-tag callbacks. Every family's progenitor
// builder derives from TQxProgenitorBldr, whose deleting destructor is the one body the
// families share: the kernel callback's destructor, then the memory back to the kernel's
// callback allocator. Carriers are made inside the entity's partition, like every other
// attribute the library makes.
class TQxProgenitorBldr : public attrib_tag_callbacks {
public:
    TQxProgenitorBldr() = default;
    ~TQxProgenitorBldr() override;
    static void operator delete(void* block) noexcept;
};

// ---- pieces every family's progenitor builder shares

// The entity kinds a family's carriers go on.
enum TQxCarrierKinds : std::uint32_t {
    eCarrierFaces = 0x1,
    eCarrierEdges = 0x2,
    eCarrierVertices = 0x4,
    eCarrierCoedges = 0x8,
    // Anything else (a body, a wire, ...).
    eCarrierOthers = 0x10,
    eCarrierTopology = eCarrierFaces | eCarrierEdges | eCarrierVertices,
    eCarrierAllButCoedges = eCarrierTopology | eCarrierOthers,
    eCarrierAny = eCarrierAllButCoedges | eCarrierCoedges
};
bool TQxIsCarrierKind(const ENTITY* entity, std::uint32_t kinds);

// The kernel's copy request answered: a copy of the entity's own leaf carrier of class
// Carrier, made inside the entity's partition; null when the entity is not of `kinds`
// or has no such carrier.
template <class Carrier>
ATTRIB_TAG* TQxCopyOwnCarrier(ENTITY* entity, std::uint32_t kinds = eCarrierAny) {
    if (!TQxIsCarrierKind(entity, kinds)) return nullptr;
    const Carrier* own = Carrier::FindLeafOn(entity);
    if (own == nullptr) return nullptr;
    KRVTQxSetActivePartition partition(entity);
    return own->copy();
}

// The embedded-name carrier of an entity of `kinds`: the application's name of it
// (GetEmbeddedName) in a new TQxAttribTagEmbeddedName, made inside the entity's partition.
// Null without a name builder, for another kind, and for name 0.
ATTRIB_TAG* TQxMakeEmbeddedNameCarrier(ENTITY* entity, KRVTQxEmbeddedNameBuilder* nameBuilder,
                                      std::uint32_t kinds = eCarrierTopology);

// The default: a marker carrier on each face about to change, and a kernel copy of a
// face's marker when the kernel copies the face. Nothing for any other entity.
class TQxProgenitorBldrGeneric : public TQxProgenitorBldr {
public:
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The library's annotation-information records: delete_self is the one body they share;
// each class gives is_equal (true only for a record of its own class with equal data).
template <class Self>
class TQxAnnoInfo : public ZOV_ANNO::anno_info_base {
public:
    void delete_self() override { delete static_cast<Self*>(this); }
};

// The library's progenitor-data creators: create_progenitor_data is the one body they
// share; each class builds its own record.
class TQxProgenitorDataCreator : public ZOV_ANNO::progenitor_data_creator {
public:
    // False, touching nothing, for a null entity or data, or when no record is built;
    // otherwise the kernel's data owns the record.
    bool create_progenitor_data(ENTITY* entity, ZOV_ANNO::progenitor_data* data) override;
};

// A family's progenitor builder that keeps the name builder it was created with, which
// its own operations need not use.
class TQxProgenitorBldrWithNames : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrWithNames(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}
    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};
