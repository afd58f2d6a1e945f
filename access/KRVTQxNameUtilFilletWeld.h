#pragma once

#include <cstdint>
#include <vector>

#include "name/FeatureId.h"

class EDGE;
class ENTITY;
class FACE;
class TQxFilletWeldTagAttrib;
class TQxWeldAttrib;

// The handle both fillet-weld utilities are: no data, and a constructor that ignores its
// identifier.
class TQxWeldUtilHandle {
public:
    explicit TQxWeldUtilHandle(const KRVTQxFeatureIdentifier&) {}
    TQxWeldUtilHandle(const TQxWeldUtilHandle&) = default;
    TQxWeldUtilHandle& operator=(const TQxWeldUtilHandle&) = default;
    virtual ~TQxWeldUtilHandle() = default;
};

// Creates weld attributes and markers and sets single role bits of a weld attribute. An
// object is only a handle: the work is in the static members, each inside the kernel's
// API bracket; null arguments change nothing.
class KRVTQxNameUtilFilletWeld : public TQxWeldUtilHandle {
public:
    using TQxWeldUtilHandle::TQxWeldUtilHandle;

    // The new attribute itself, with the owner-kind bit only (null on failure).
    static TQxWeldAttrib* CreateWeldAttrib(ENTITY* entity, const std::vector<KRVTQxFeatureIdentifier>& ids);
    // Whether the bracket succeeded; an already marked face gets a second marker.
    static bool CreateWeldLateralFaceAttrib(FACE* face, KRVTQxFeatureIdentifier& id);
    static void CreateWeldLumpAttrib(ENTITY* entity, KRVTQxFeatureIdentifier& id);

    static void WeldAttribSetLateral(TQxWeldAttrib* weld);
    static void WeldAttribSetFrontFace(TQxWeldAttrib* weld);
    static void WeldAttribSetBackFace(TQxWeldAttrib* weld);
    static void WeldAttribSetTopLateralEdge(TQxWeldAttrib* weld);
    static void WeldAttribSetBottomLateralEdge(TQxWeldAttrib* weld);
    static void WeldAttribSetHidden(TQxWeldAttrib* weld);
    static void WeldAttribSetTopShape(TQxWeldAttrib* weld);
    static void WeldAttribSetComponent1(TQxWeldAttrib* weld);
    static void WeldAttribSetComponent2(TQxWeldAttrib* weld);
    static void WeldAttribSetPaintedEndCap(TQxWeldAttrib* weld);
    static void WeldAttribSetNaturalEndCap(TQxWeldAttrib* weld);

private:
    static void SetRole(TQxWeldAttrib* weld, std::uint32_t bit);
};

// The role questions of fillet-weld faces answered from their fillet-weld tag (the first
// found); false without one.
class KRVTQxNameUtilFilletWeld_02 : public TQxWeldUtilHandle {
public:
    using TQxWeldUtilHandle::TQxWeldUtilHandle;

    static TQxFilletWeldTagAttrib* FindFilletWeldTagAttrib(ENTITY* entity);
    static bool IsNameable(ENTITY* entity);
    static bool IsFrontFace(FACE* face);
    static bool IsBackFace(FACE* face);
    static bool IsComponent1(ENTITY* entity);
    static bool IsComponent2(ENTITY* entity);
    // Leg 1: the first component; any other leg, 0 included: the second.
    static bool IsFilletWeldLegFace(FACE* face, int leg);
    static bool IsFilletWeldTopOrTopAdjFace(FACE* face);
    static bool IsLateralFace(FACE* face);
    // At least two faces of the edge carry a weld or support fillet-weld tag.
    static bool IsLateralEdge(EDGE* edge);
    static bool IsTopShape(ENTITY*) { return false; }
};
