#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "builders/framework/TagBuilder.h"
#include "name/FeatureId.h"
#include "name/HoleTag.h"

class BODY;
class EDGE;
class FACE;
class VERTEX;

// The hole builders name the body that models a hole (axis along z, entry face at the
// smallest z) by role: top face, walls, counterbore or countersink faces, steps, bottom
// face, the edges between them and a conical bottom's apex. Each builder classifies the
// faces by surface kind, neighbours and height and hands the roles it found to one naming
// step, which makes nothing unless every requirement held.
class TQxTagBldrHole : public KRVTQxTagBuilder {
public:
    TQxTagBldrHole(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature);
    TQxTagBldrHole(const TQxTagBldrHole&) = default;
    TQxTagBldrHole& operator=(const TQxTagBldrHole&) = default;

    virtual void Tag(BODY* body) = 0;
    static bool s_Tag(TQxTagBldrHole* builder, BODY* body) { return TQxRunSlot<&TQxTagBldrHole::Tag>(builder, body); }

    // Every hole name on the body, whatever its feature, takes the centre-point number (its
    // quick-lookup entry moves with it), in one kernel call in the body's partition.
    static bool s_AddCenterPointNumber(BODY* body, std::uint32_t number);
    // Append (never clear) the planar faces whose first hole name is the top face (kind 1)
    // or the bottom face (kind 9).
    static void s_GetTopFaces(BODY* body, std::vector<FACE*>& faces);
    static void s_GetTipFaces(BODY* body, std::vector<FACE*>& faces);
    // The first edge whose first hole name is the top edge (kind 2), or null.
    static EDGE* s_GetTopEdge(BODY* body);

    // The roles a classification finds; each builder maps its own terms onto them.
    enum Role : std::size_t {
        eTop,        // kind 1
        eUpperWall,  // 3: counterbore wall, countersink cone
        eFloor,      // 5: counterbore or countersink floor
        eWall,       // 7, or 11 below a step cone
        eStepCone,   // 7
        eBottom,     // 9
        eStepPlane,  // 13
        eRoleCount
    };
    using Roles = std::array<FACE*, eRoleCount>;

protected:
    // The start vertex of the face's first edge without a curve, or null.
    static VERTEX* GetApexVertex(FACE* face);
    // Whether the face is among those the host lists on the edge.
    static bool IsAdjacentToFace(EDGE* edge, FACE* face);

    // A face row: the role and its kind; a wall takes `belowStepCone` when a step cone exists.
    struct FaceRow {
        Role role;
        std::uint16_t kind;
        std::uint16_t belowStepCone = 0;
    };
    // An edge row: the first edge of the first present role of `x` next to the first present
    // role of `y` (only those two are tried).
    struct EdgeRow {
        std::uint16_t kind;
        std::vector<Role> x;
        std::vector<Role> y;
    };
    // The naming step the three builders share: nothing without a top and a bottom face;
    // otherwise faces by their rows, edges by theirs, then the apex of a conical bottom.
    void NameRoles(const Roles& roles, const std::vector<FaceRow>& faces, const std::vector<EdgeRow>& edges) const;
    // The builder's own scope; any other makes nothing.
    bool InScope(std::uint32_t scope) const { return Scheme() == scope; }
};

class TQxTagBldrDrillHole : public TQxTagBldrHole {
public:
    using TQxTagBldrHole::TQxTagBldrHole;
    // Scope 3.
    void Tag(BODY* body) override;
};

class TQxTagBldrCtBoreHole : public TQxTagBldrHole {
public:
    using TQxTagBldrHole::TQxTagBldrHole;
    // Scope 4.
    void Tag(BODY* body) override;
};

class TQxTagBldrCtSinkHole : public TQxTagBldrHole {
public:
    using TQxTagBldrHole::TQxTagBldrHole;
    // Scope 5.
    void Tag(BODY* body) override;
};

// Marks a punch tool's face with the hole tag it stands for (kind 7); no naming step.
class TQxTagBldrPunchToolHole : public KRVTQxTagBuilder {
public:
    explicit TQxTagBldrPunchToolHole(const KRVTQ::KRVHVxTaggingScope& scope);
    TQxTagBldrPunchToolHole(const TQxTagBldrPunchToolHole&) = default;
    TQxTagBldrPunchToolHole& operator=(const TQxTagBldrPunchToolHole&) = default;

    // False for a null face or one already marked (its mark and number stay).
    static bool TagPunchToolFace(FACE* face, std::uint32_t number);
    // The face's mark's hole tag into `tag`; false (tag untouched) without one.
    static bool GetPunchToolHoleTag(FACE* face, KRVTQxHoleTag& tag);
};
