#pragma once

// The carriers the weld builders hang on a weld's input entities before the kernel
// operation runs: the fillet-weld and gap-weld names on the kernel's tag, and the weld
// name on the master attribute. None is ever saved.

#include <cstdint>

#include "attributes/AttribTagCarriers.h"
#include "attributes/MasterNameCarriers.h"
#include "name/EmbeddedName.h"

struct TQxFilletWeldNameCarrierPayload {
    KRVTQxEmbeddedName m_name;
    std::int32_t m_component = -1;
    std::uint32_t m_ownerKind = 0;
    bool SameContent(const TQxFilletWeldNameCarrierPayload& o) const {
        return m_name == o.m_name && m_component == o.m_component && m_ownerKind == o.m_ownerKind;
    }
};

// The builder's 8-byte value is kept and compared bit for bit.
struct TQxGapWeldNameCarrierPayload {
    KRVTQxEmbeddedName m_edgeName;
    KRVTQxEmbeddedName m_faceName;
    std::int32_t m_side = 0;
    std::uint32_t m_ownerKind = 0;
    std::uint64_t m_value = 0;
    bool SameContent(const TQxGapWeldNameCarrierPayload& o) const {
        return m_ownerKind == o.m_ownerKind && m_edgeName == o.m_edgeName && m_faceName == o.m_faceName &&
               m_side == o.m_side && m_value == o.m_value;
    }
};

// A leg (component) of a fillet weld; the kernel tag has no origin.
class TQxAttribTagFilletWeldName
    : public TQxAttribTagCarrier<TQxAttribTagFilletWeldName, TQxFilletWeldNameCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQx_AttribTagFilletWeldName_Tag";
    TQxAttribTagFilletWeldName() = default;
    TQxAttribTagFilletWeldName(ENTITY* owner, const KRVTQxEmbeddedName& name, int component)
        : TQxAttribTagCarrier(owner, nullptr, {name, component, TQxCarrierOwnerKind(owner)}) {}

    const KRVTQxEmbeddedName& GetName() const { return fields().m_name; }
    int GetComponent() const { return fields().m_component; }
    bool IsOfEntityKind(std::uint32_t kind) const { return fields().m_ownerKind == kind; }
};

// An edge (edge name, value taken from the edge) or a face or vertex (face name) on one
// side of a groove weld.
class TQxAttribTagGapWeldName : public TQxAttribTagCarrier<TQxAttribTagGapWeldName, TQxGapWeldNameCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagForGapWeldName";
    TQxAttribTagGapWeldName() = default;
    TQxAttribTagGapWeldName(ENTITY* owner, const KRVTQxEmbeddedName& edgeName, const KRVTQxEmbeddedName& faceName,
                            int side, std::uint64_t value)
        : TQxAttribTagCarrier(owner, {edgeName, faceName, side, TQxCarrierOwnerKind(owner), value}) {}
};

struct TQxWeldNameCarrierFields : TQxMasterNameCarrierFields {
    std::uint32_t m_faceType = 0;
};

// The weld builder's name and face-type code. Copies and split pieces of a face, edge or
// vertex get a weld name carrier of their own (not an embedded-name carrier); on a merge
// it joins the survivor unless the deleted entity's first carrier already has an equal there.
class TQxAttribTagWeldName : public TQxMasterNameCarrier<TQxAttribTagWeldName, true, TQxWeldNameCarrierFields> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagForWeldName";
    TQxAttribTagWeldName() = default;
    TQxAttribTagWeldName(ENTITY* owner, const KRVTQxEmbeddedName& name, std::uint32_t faceType)
        : TQxMasterNameCarrier(owner, name) {
        InitFields().m_faceType = faceType;
    }

    const KRVTQxEmbeddedName& GetName() const { return fields().m_name; }
    std::uint32_t GetOwnerKind() const { return fields().m_ownerKind; }
    std::uint32_t GetFaceType() const { return fields().m_faceType; }
    // The same carrier, or another with equal name, owner kind and face-type code.
    bool IsEqual(const ATTRIB* other) const;

    void copy_owner(ENTITY* copy) override;
    void split_owner(ENTITY* piece) override { copy_owner(piece); }
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};
