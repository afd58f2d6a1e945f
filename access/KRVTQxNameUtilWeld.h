#pragma once

#include <vector>

#include "name/FeatureId.h"

class BODY;
class EDGE;
class ENTITY;
class FACE;
class TQxNameTagAttrib;
class TQxTagAttrib;
class TQxWeldAttrib;

// The application's questions about weld roles and weld names. "The weld attribute" of an
// entity is the first one the kernel's search finds; likewise its weld entity tag and its
// gap-weld tag. Every test answers false, every finder null, for a null entity or one
// without what it reads; changes run inside the kernel's API bracket.
class KRVTQxNameUtilWeld {
public:
    KRVTQxNameUtilWeld() = delete;

    // ---- lookups
    static TQxWeldAttrib* FindWeldAttrib(ENTITY* entity);
    static TQxTagAttrib* FindWeldTagAttrib(ENTITY* entity);
    // The first weld entity tag whose identifier matches the feature tag: equal, or holding
    // the tag's elements in a run that starts at the first element equal to the tag's first
    // (a run cut short by the end of the identifier still matches).
    static TQxTagAttrib* FindWeldTagAttrib(ENTITY* entity, const KRVTQxFeatureTag& tag);
    // The gap-weld tag (null when there is none); a null entity leaves `tag` unchanged.
    static bool FindLeafGrooveWeldTagAttrib(ENTITY* entity, TQxNameTagAttrib*& tag);
    // Appends the gap-weld tag's identifier, else every identifier of the weld attribute;
    // false when the face has neither.
    static bool GetWeldOneFaceFeatureIdentifierVec(FACE* face, std::vector<KRVTQxFeatureIdentifier>& ids);
    // Whether the tag is the feature, or a parent of it, of one identifier of the weld attribute.
    static bool IsWeldEntityOwnedByFeature(ENTITY* entity, const KRVTQxFeatureTag& tag);

    // ---- role tests of the weld attribute
    static bool IsWeldFace(ENTITY* entity);
    static bool IsWeldFrontFace(ENTITY* entity);
    static bool IsWeldBackFace(ENTITY* entity);
    // One test under two names.
    static bool IsLateralGrooveWeldFace(FACE* face);
    static bool IsFilletWeldLateralEntity(ENTITY* entity);
    static bool IsNaturalWeldEndCapFace(FACE* face);
    static bool IsPaintedWeldEndCapFace(FACE* face);
    // Leg 1 or 2: that component; 0: either; any other: false.
    static bool IsFilletWeldLegFaceUsingWeldAttr(ENTITY* entity, int leg);
    // 1 top, 2 bottom, 0 either; any other: false.
    static bool IsLateralEdgeForFilletUsingWeldAttr(EDGE* edge, int which);
    static bool IsHiddenLateralEdgeForFilletUsingWeldAttr(EDGE* edge);

    // ---- tests of the weld name tags
    static bool IsGrooveWeldFace(FACE* face);
    static bool IsFirstEdgeInCosmeticWeld(EDGE* edge);
    // No edge is a lateral groove-weld edge.
    static bool IsLateralGrooveWeldEdge(EDGE*) { return false; }

    // ---- changes
    // A new weld attribute with the list, then the face, edge or vertex bit (by the host's
    // type tests) on the entity's weld attribute as the search finds it, which is returned.
    // The kernel puts a new attribute at the head of its owner's chain, so that is the new
    // one, also when the entity already had a weld attribute. Null for a null entity or a
    // failed bracket.
    static TQxWeldAttrib* CreateWeldAttrib(ENTITY* entity, const std::vector<KRVTQxFeatureIdentifier>& ids);
    // Sets or clears the painted end-cap bit of a face whose weld attribute has the face bit.
    static void SetPaintedWeldEndCapFace(FACE* face, bool painted);
    // A generated name with the identifier: the termination-plane tag when `isTo`, else the
    // start-plane tag.
    static void MakeFromToTag(ENTITY* entity, const KRVTQxFeatureIdentifier& id, bool isTo);
    static void NameFromToFaceBody(BODY* body, const KRVTQxFeatureIdentifier& id, bool isTo);
    // Start-plane names on every face of `from`, termination-plane names on every face of `to`.
    static void NameFromToBodies(BODY* from, BODY* to, const KRVTQxFeatureIdentifier& id);
};
