#pragma once

// Naming data on the entities of wire bodies: the application's wire tag (saved, follows
// splits and copies) and the entity a wire entity came from (memory only).

#include <cstdint>

#include "attributes/MasterVornAttrib.h"

struct TQxWireTagFields {
    std::uint32_t m_wireTag = 0;
    void save_fields() const;
    void restore_fields(int version);
};

class TQxWireTagAttribute : public TQxAttribLevel<TQxWireTagAttribute, ATTRIB_TQx, 3, TQxWireTagFields> {
public:
    static constexpr const char* c_typeName = "TQxWireTagAttribute";

    TQxWireTagAttribute() = default;
    TQxWireTagAttribute(ENTITY* owner, const std::uint32_t& wireTag) : TQxAttribLevel(owner) {
        InitFields().m_wireTag = wireTag;
    }

    std::uint32_t GetWireTag() const { return fields().m_wireTag; }
    void SetWireTag(const std::uint32_t& wireTag) {
        Modify([&wireTag](auto& f) { f.m_wireTag = wireTag; });
    }

    // A new wire tag attribute with the same tag on `target`.
    virtual ATTRIB* DuplicateOnto(ENTITY* target);

    // Both put a duplicate on the new entity, whatever wire tags it already has.
    void split_owner(ENTITY* piece) override;
    void copy_owner(ENTITY* copy) override;
};

// The pointer is not saved: the record holds the master level only.
struct TQxWireProgenitorFields {
    ENTITY* m_progenitor = nullptr;
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

class TQxWireProgenitorEntityAttribute
    : public TQxAttribLevel<TQxWireProgenitorEntityAttribute, ATTRIB_TQx, 3, TQxWireProgenitorFields> {
public:
    static constexpr const char* c_typeName = "TQxWireProgenitorEntityAttribute";

    TQxWireProgenitorEntityAttribute() = default;
    TQxWireProgenitorEntityAttribute(ENTITY* owner, ENTITY* progenitor) : TQxAttribLevel(owner) {
        InitFields().m_progenitor = progenitor;
    }

    ENTITY* GetProgenitor() const { return fields().m_progenitor; }
};
