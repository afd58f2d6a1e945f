#pragma once

// Never-saved carriers of an embedded name on the master attribute, which the
// mid-surface, offset and thicken builders put on the input entities before the kernel
// operation runs. A copy of the owner receives an embedded-name carrier with the same
// name (the offset carrier follows nothing).

#include <cstdint>

#include "attributes/AttribTagCarriers.h"
#include "attributes/MasterVornAttrib.h"
#include "name/EmbeddedName.h"
#include "name/Scopes.h"

struct TQxMasterNameCarrierFields {
    KRVTQxEmbeddedName m_name;
    // Face 1, edge 2, vertex 3, anything else 0 (the carriers' owner-kind coding).
    std::uint32_t m_ownerKind = 0;
    // Only the master level is written and read: a restored carrier has the defaults.
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

// `Fields` is the name and owner kind, or a struct that adds to them.
template <class Self, bool FollowsCopies, class Fields = TQxMasterNameCarrierFields>
class TQxMasterNameCarrier : public TQxAttribLevel<Self, ATTRIB_TQx, 3, Fields> {
    using Level = TQxAttribLevel<Self, ATTRIB_TQx, 3, Fields>;

public:
    TQxMasterNameCarrier() = default;
    TQxMasterNameCarrier(ENTITY* owner, const KRVTQxEmbeddedName& name) : Level(owner) {
        this->InitFields().m_name = name;
        this->InitFields().m_ownerKind = TQxCarrierOwnerKind(owner);
    }

    bool savable() const override { return false; }
    void copy_owner(ENTITY* copy) override {
        if constexpr (FollowsCopies) {
            if (TQxCarrierOwnerKind(copy) == 0) return;
            KRVTQxSetActivePartition partition(copy);
            if (this->fields().m_name.IsNotNull()) new TQxAttribTagEmbeddedName(copy, this->fields().m_name);
        }
    }
    void split_owner(ENTITY* piece) override {
        if constexpr (FollowsCopies) Level::split_owner(piece);
    }
    void merge_owner(ENTITY* other, bool ownerDeleted) override {
        if constexpr (FollowsCopies) Level::merge_owner(other, ownerDeleted);
    }
};

class TQxAttribTagMidSurfaceName : public TQxMasterNameCarrier<TQxAttribTagMidSurfaceName, true> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagForMidSurfaceName";
    using TQxMasterNameCarrier::TQxMasterNameCarrier;
};

class TQxAttribTagOffsetName : public TQxMasterNameCarrier<TQxAttribTagOffsetName, false> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagForOffsetName";
    using TQxMasterNameCarrier::TQxMasterNameCarrier;
};

class TQxAttribTagThickenName : public TQxMasterNameCarrier<TQxAttribTagThickenName, true> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagForThickenName";
    using TQxMasterNameCarrier::TQxMasterNameCarrier;
};

// A type of its own under the mid-surface carrier's type name; never given a name by the
// library.
class KRVTQxEmbeddedNameMidSurfaceAttrib : public TQxMasterNameCarrier<KRVTQxEmbeddedNameMidSurfaceAttrib, true> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagForMidSurfaceName";
    KRVTQxEmbeddedNameMidSurfaceAttrib() = default;
};
