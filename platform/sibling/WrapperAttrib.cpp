/*
 * Defines the mark's identity and its field-by-field assignment.
 */
#include "platform/sibling/WrapperAttrib.h"

KRV_IDENTITY_DEF(ATTRIB_HVX_WrapperEntityProgenitor, ATTRIB_HVX, 3, ATTRIB_HVX_WrapperEntityProgenitor_TYPE,
                 "ATTRIB_HVX_WrapperEntityProgenitor")
KRV_COPY_DEF(ATTRIB_HVX_WrapperEntityProgenitor)

void ATTRIB_HVX_WrapperEntityProgenitor::roll_assign(const ENTITY& from) {
    ATTRIB_HVX::roll_assign(from);
    // The cast is unchecked, so `from` must be this same class.
    const auto& f = static_cast<const ATTRIB_HVX_WrapperEntityProgenitor&>(from);
    m_wrapper = f.m_wrapper;
    m_value = f.m_value;
}
