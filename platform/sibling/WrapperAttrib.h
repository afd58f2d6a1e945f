#pragma once

#include "platform/sibling/HvServices.h"

// The module's type number of the wrapper-entity progenitor mark (level 3): a constant,
// since the mark is never saved and so never registered for restore.
constexpr int ATTRIB_HVX_WrapperEntityProgenitor_TYPE = 210;

// The wrapper-entity progenitor mark: on an entity the module wrapped, the wrapper entity
// (not owned) and a value. Never saved or copied.
class ATTRIB_HVX_WrapperEntityProgenitor : public ATTRIB_HVX {
public:
    ATTRIB_HVX_WrapperEntityProgenitor() = default;
    ATTRIB_HVX_WrapperEntityProgenitor(ENTITY* owner, ENTITY* wrapper, double value)
        : ATTRIB_HVX(owner), m_wrapper(wrapper), m_value(value) {}
    ATTRIB_HVX_WrapperEntityProgenitor(const ATTRIB_HVX_WrapperEntityProgenitor&) = default;
    KRV_IDENTITY_DECL
    KRV_COPY_DECL

    ENTITY* wrapper() const { return m_wrapper; }
    double value() const { return m_value; }

    bool savable() const override { return false; }
    bool copyable() const override { return false; }
    void roll_assign(const ENTITY& from) override;

private:
    ENTITY* m_wrapper = nullptr;
    double m_value = 0.0;
};
