#pragma once

#include "platform/kernel/Attrib.h"
#include "platform/kernel/KernelError.h"

class BODY;

namespace KRV_HV {

// Loses the attributes whose identity at `level` is `type`: those in the entity's own
// chain and, when the entity is a body, those of every entity of its topology.
outcome api_hv_strip_attribs(ENTITY* entity, int level, int type);
// The same on a body for identity `type1` at `level1`, keeping those whose identity at
// `level2` is `type2`.
outcome api_hv_strip_attribs_except(BODY* body, int level1, int type1, int level2, int type2);

bool is_EDGE(const ENTITY* entity);
bool is_FACE(const ENTITY* entity);
bool is_VERTEX(const ENTITY* entity);

} // namespace KRV_HV

// The module's own attribute base (level 2) and the contour-roll extent mark (level 3),
// which carries no data of its own.
class ATTRIB_HVX : public ATTRIB {
public:
    ATTRIB_HVX() = default;
    explicit ATTRIB_HVX(ENTITY* owner) : ATTRIB(owner) {}
    KRV_IDENTITY_DECL
    KRV_COPY_DECL
    void save_common(ENTITY_LIST& list) const override;
};

class ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT : public ATTRIB_HVX {
public:
    ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT() = default;
    explicit ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT(ENTITY* owner) : ATTRIB_HVX(owner) {}
    KRV_IDENTITY_DECL
    void save_common(ENTITY_LIST& list) const override;
    KRV_COPY_DECL
};

// Filled when the module's types are registered, before any call.
extern int ATTRIB_HVX_TYPE;
extern int ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE;
