#pragma once

#include "attributes/AttribPattern.h"

// The version-controlled part every naming attribute begins with.
struct TQxMasterFields {
    // The attribute-format version, written and read through the sibling module's
    // controller; every later level of the same record reads it back.
    void save_fields() const;
    void restore_fields(int version);
};

// The master naming attribute: "NamingMatching", level 2. It adds no data to the
// kernel attribute; every persistent naming attribute derives from it.
class ATTRIB_TQx : public TQxAttribLevel<ATTRIB_TQx, ATTRIB, 2, TQxMasterFields> {
public:
    static constexpr const char* c_typeName = "NamingMatching";

    ATTRIB_TQx() = default;
    explicit ATTRIB_TQx(ENTITY* owner) : TQxAttribLevel(owner) {}

    // Hands the attribute to the visitor's visit for entities.
    void accept(ENTITY_Visitor& visitor) override { visitor.visit(this); }
};
