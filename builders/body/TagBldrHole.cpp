/*
 * Recognises the faces of a hole-shaped body and attaches hole tags to them, to the edges between
 * them and to a conical bottom's apex. Each Tag override sorts faces into cylinders, true cones
 * and planes, orders the planes by height where position decides the role, and fills a Roles
 * array. NameRoles then turns that array and two static tables into attributes. An arrangement
 * that doesn't fit returns before NameRoles, so no partial naming results. The remaining functions
 * read or update such tags, or mark punch tool faces.
 */
#include "builders/body/TagBldrHole.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "attributes/BoolHoleTagAttrib.h"
#include "builders/body/BodyTopology.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGeCircArc3d.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/Vectors.h"

namespace {

using Role = TQxTagBldrHole::Role;
using tqx_body::EdgesOf;
using tqx_body::FacesOf;

// Answers 0 for a null face or one without geometry, so callers can compare the result with a
// surface type without checking first.
int SurfaceKind(const FACE* face) {
    return face == nullptr || face->geometry() == nullptr ? 0 : face->geometry()->identity(2);
}

// The kernel stores a cylinder as a cone whose half angle has sine zero. The face must already be
// known to have CONE_TYPE geometry, because the cast is unchecked.
bool IsCylinder(const FACE* face) {
    return std::fabs(static_cast<const CONE*>(face->geometry())->def().sine_angle()) < KRV::get_resnor();
}

std::vector<FACE*> Neighbours(FACE* face) {
    std::vector<FACE*> faces;
    TagUtil::get_all_adjacent_faces(face, faces);
    return faces;
}

// Valid only for PLANE_TYPE faces; Height and IsLevel inherit this precondition through the
// unchecked cast.
const plane& PlaneOf(const FACE* face) { return static_cast<const PLANE*>(face->geometry())->def(); }
double Height(const FACE* face) { return PlaneOf(face).root_point().z(); }
// A normal pointing either way along z counts as level, so Height's root point z holds for the
// whole plane.
bool IsLevel(const FACE* face) { return KRV::biparallel(PlaneOf(face).normal(), KRV::z_axis, KRV::get_resnor()); }

// Fixed slots filled in order of finding: the first faces take the first slots, every later
// one replaces the last.
struct Slots {
    explicit Slots(std::size_t n) : faces(n, nullptr) {}
    // Once the slots are full, the last one is overwritten: two slots offered A, B and C end up
    // holding A and C. At least one slot is needed for the replacement position to exist.
    void Take(FACE* face) {
        const auto empty = std::find(faces.begin(), faces.end(), nullptr);
        *(empty != faces.end() ? empty : faces.end() - 1) = face;
    }
    FACE* operator[](std::size_t i) const { return faces[i]; }
    std::vector<FACE*> Present() const {
        std::vector<FACE*> out;
        for (FACE* f : faces)
            if (f != nullptr) out.push_back(f);
        return out;
    }
    std::vector<FACE*> faces;
};

// The planes in ascending height: all level, every two heights more than resabs apart (else
// empty). Each sorted height takes the plane whose height equals it exactly.
std::vector<FACE*> Ascending(const std::vector<FACE*>& planes) {
    std::vector<double> heights;
    for (FACE* p : planes) {
        // One tilted plane rejects the whole set, since a single z value can't describe its
        // height.
        if (!IsLevel(p)) return {};
        heights.push_back(Height(p));
    }
    // Every pair is compared, so planes too close to order reliably give an empty result. Heights
    // 5, 0 and 2 pass and come out as the planes at 0, 2 and 5.
    for (std::size_t i = 0; i < heights.size(); ++i)
        for (std::size_t j = i + 1; j < heights.size(); ++j)
            if (std::fabs(heights[i] - heights[j]) <= KRV::get_resabs()) return {};
    std::sort(heights.begin(), heights.end());
    std::vector<FACE*> out;
    // Exact comparison works because the sorted values are copies of what Height returns for the
    // same planes, and the spacing test above has ruled out two planes sharing one height.
    for (double h : heights)
        for (FACE* p : planes)
            if (Height(p) == h) {
                out.push_back(p);
                break;
            }
    return out;
}

// The list order is a priority: the first role that was found wins, and null means that none was.
FACE* FirstPresent(const TQxTagBldrHole::Roles& roles, const std::vector<Role>& list) {
    for (Role r : list)
        if (roles[r] != nullptr) return roles[r];
    return nullptr;
}

// Whether any of the top face's edges lies next to the face.
template <class Adjacent>
bool Touches(FACE* top, FACE* face, Adjacent&& adjacent) {
    for (EDGE* e : EdgesOf(top))
        if (adjacent(e, face)) return true;
    return false;
}

// A countersink cone's height: the lowest centre of its circular edges when the host calls
// it strongly conical, else (and without such an edge) 1e10.
double ConeHeight(FACE* cone) {
    // The large start value makes a cone that can't be measured sort after any cone with an
    // ordinary height.
    double height = 1e10;
    if (!TagUtil::is_StronglyConicalFace(cone)) return height;
    for (EDGE* e : EdgesOf(cone)) {
        if (!TagUtil::is_CircularEdge(e)) continue;
        PdGeCircArc3d* arc = TagUtil::make_cirarc(e, 0);
        if (arc == nullptr) continue;
        height = std::min(height, arc->center().z);
        // The arc belongs to this function once make_cirarc returns it, so it is freed after its
        // centre has been read.
        delete arc;
    }
    return height;
}

using R = TQxTagBldrHole::Role;

} // namespace

TQxTagBldrHole::TQxTagBldrHole(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}

VERTEX* TQxTagBldrHole::GetApexVertex(FACE* face) {
    // The kernel represents a cone's apex as an edge with no curve, so its start vertex is the
    // apex point.
    for (EDGE* e : EdgesOf(face))
        if (e->geometry() == nullptr) return TagUtil::get_start_vertex(e);
    return nullptr;
}

bool TQxTagBldrHole::IsAdjacentToFace(EDGE* edge, FACE* face) {
    std::vector<FACE*> faces;
    TagUtil::get_ordered_faces_on_edge(edge, faces);
    return face != nullptr && std::find(faces.begin(), faces.end(), face) != faces.end();
}

// Works in two phases: it first collects entity and kind pairs from the tables, then creates the
// attributes. Rows whose roles are absent are skipped, so one table serves every variant of a hole
// type.
void TQxTagBldrHole::NameRoles(const Roles& roles, const std::vector<FaceRow>& faces,
                               const std::vector<EdgeRow>& edges) const {
    if (roles[eTop] == nullptr || roles[eBottom] == nullptr) return;
    std::vector<std::pair<ENTITY*, std::uint16_t>> named;
    for (const FaceRow& row : faces) {
        if (roles[row.role] == nullptr) continue;
        // A zero belowStepCone means the row has no alternative kind. The wall row {7, 11} gives
        // 11 when a step cone was found and 7 otherwise.
        const bool below = row.belowStepCone != 0 && roles[eStepCone] != nullptr;
        named.emplace_back(roles[row.role], below ? row.belowStepCone : row.kind);
    }
    for (const EdgeRow& row : edges) {
        // Each side is settled before adjacency is tested. In a drill hole without a step cone,
        // the row of kind 2 pairs the top with the wall, or with the bottom if there is no wall
        // either.
        FACE* x = FirstPresent(roles, row.x);
        FACE* y = FirstPresent(roles, row.y);
        if (x == nullptr || y == nullptr) continue;
        for (EDGE* e : EdgesOf(x))
            if (IsAdjacentToFace(e, y)) {
                named.emplace_back(e, row.kind);
                // Only one edge is named per row, even where the two faces share several.
                break;
            }
    }
    // A planar bottom has no apex, so kind 10 arises only for a cone.
    if (SurfaceKind(roles[eBottom]) == CONE_TYPE)
        if (VERTEX* apex = GetApexVertex(roles[eBottom])) named.emplace_back(apex, 10);
    for (const auto& entry : named) {
        ENTITY* entity = entry.first;
        const KRVTQxHoleTag tag(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(entry.second));
        TQxNameInPartition(entity, [&] { new TQxHoleTagAttrib(entity, get_featureIdentifier(), tag); });
    }
}

void TQxTagBldrDrillHole::Tag(BODY* body) {
    if (!InScope(3) || body == nullptr) return;
    const std::vector<FACE*> faces = FacesOf(body);
    FACE *wall = nullptr, *step = nullptr, *tip = nullptr;
    for (FACE* f : faces) {
        if (SurfaceKind(f) != CONE_TYPE) continue;
        if (IsCylinder(f)) wall = f;
        else if (Neighbours(f).size() == 2) step = f;
        else tip = f;
    }
    // The step plane is recognised by its neighbours, not its height: it must touch exactly the
    // step cone and either the wall or the tip. Every other plane competes for top or bottom.
    FACE* stepPlane = nullptr;
    Slots candidates(2);
    for (FACE* f : faces) {
        if (SurfaceKind(f) != PLANE_TYPE) continue;
        const std::vector<FACE*> n = Neighbours(f);
        auto isWallOrTip = [&](FACE* g) { return g == wall || g == tip; };
        if (step != nullptr && n.size() == 2 &&
            ((n[0] == step && isWallOrTip(n[1])) || (n[1] == step && isWallOrTip(n[0]))))
            stepPlane = f;
        else
            candidates.Take(f);
    }
    Roles roles{};
    // With a conical tip, the first candidate plane becomes the top without a height comparison.
    // If there is none, NameRoles stops on the null top.
    if (tip != nullptr) {
        roles[eTop] = candidates[0];
        roles[eBottom] = tip;
    } else {
        // Without a tip the bottom must be a plane, so two candidates are needed; the one at the
        // smaller z is the entry face.
        if (candidates[1] == nullptr) return;
        const std::vector<FACE*> up = Ascending(candidates.Present());
        if (up.empty()) return;
        roles[eTop] = up[0];
        roles[eBottom] = up[1];
    }
    roles[eWall] = wall;
    roles[eStepCone] = step;
    roles[eStepPlane] = stepPlane;
    static const std::vector<FaceRow> c_faces{
        {R::eTop, 1}, {R::eBottom, 9}, {R::eWall, 7, 11}, {R::eStepCone, 7}, {R::eStepPlane, 13}};
    static const std::vector<EdgeRow> c_edges{{2, {R::eTop}, {R::eStepCone, R::eWall, R::eBottom}},
                                              {12, {R::eStepPlane, R::eWall, R::eBottom}, {R::eStepCone}},
                                              {14, {R::eWall}, {R::eStepPlane}},
                                              {8, {R::eBottom}, {R::eWall}}};
    NameRoles(roles, c_faces, c_edges);
}

void TQxTagBldrCtSinkHole::Tag(BODY* body) {
    if (!InScope(5) || body == nullptr) return;
    const std::vector<FACE*> faces = FacesOf(body);
    FACE *wall = nullptr, *tip = nullptr;
    Slots cones(2);
    Slots planes(3);
    int trueCones = 0;
    for (FACE* f : faces) {
        const int kind = SurfaceKind(f);
        if (kind == PLANE_TYPE) planes.Take(f);
        if (kind != CONE_TYPE) continue;
        if (IsCylinder(f)) {
            wall = f;
            continue;
        }
        // Cylinders have already left the loop through continue, so this counts only cones with a
        // real angle.
        ++trueCones;
        if (Neighbours(f).size() == 1) tip = f;
        else cones.Take(f);
    }
    if (trueCones == 0 || trueCones > 3) return;
    FACE* sink = cones[0];
    FACE* step = cones[1];
    const bool order = trueCones == 3 || (trueCones == 2 && (tip == nullptr || TagUtil::is_PlanarFace(tip)));
    // Only two cones are put in order: a missing one is never swapped in.
    if (order && sink != nullptr && step != nullptr && !(ConeHeight(step) > ConeHeight(sink))) std::swap(sink, step);

    Roles roles{};
    const std::vector<FACE*> present = planes.Present();
    if (present.empty()) return;
    if (present.size() == 1) {
        // With a single plane the bottom can only come from the tip; without one, NameRoles
        // creates nothing.
        roles[eTop] = present[0];
    } else {
        const std::vector<FACE*> up = Ascending(present);
        if (up.empty()) return;
        roles[eTop] = up[0];
        const Role last = tip != nullptr ? eFloor : eBottom;
        // With two planes, the second is the step plane if both tip and step exist, the floor if
        // only the tip exists, and the bottom if there is no tip. With three, the middle one is
        // always the step plane.
        if (up.size() == 2) roles[tip != nullptr && step != nullptr ? eStepPlane : last] = up[1];
        else {
            roles[eStepPlane] = up[1];
            roles[last] = up[2];
        }
    }
    // The tip takes the bottom role after the planes are placed; they left it free by using the
    // floor role instead.
    if (tip != nullptr) roles[eBottom] = tip;
    if (wall == nullptr && sink == nullptr) return;
    roles[eWall] = wall;
    roles[eUpperWall] = sink;
    roles[eStepCone] = step;
    static const std::vector<FaceRow> c_faces{{R::eTop, 1},       {R::eBottom, 9}, {R::eWall, 7, 11},
                                              {R::eUpperWall, 3}, {R::eFloor, 5},  {R::eStepCone, 7},
                                              {R::eStepPlane, 13}};
    static const std::vector<EdgeRow> c_edges{
        {2, {R::eTop}, {R::eUpperWall, R::eStepCone, R::eWall, R::eBottom}},
        {4, {R::eUpperWall}, {R::eStepCone, R::eFloor, R::eWall, R::eBottom}},
        {6, {R::eFloor}, {R::eWall, R::eBottom}},
        {12, {R::eStepPlane, R::eWall, R::eBottom}, {R::eStepCone}},
        {14, {R::eWall}, {R::eStepPlane}},
        {8, {R::eWall}, {R::eBottom}}};
    NameRoles(roles, c_faces, c_edges);
}

void TQxTagBldrCtBoreHole::Tag(BODY* body) {
    if (!InScope(4) || body == nullptr) return;
    const std::vector<FACE*> faces = FacesOf(body);
    FACE *tip = nullptr, *step = nullptr;
    Slots cylinders(2);
    Slots planes(4);
    for (FACE* f : faces) {
        const int kind = SurfaceKind(f);
        if (kind == PLANE_TYPE) planes.Take(f);
        if (kind != CONE_TYPE) continue;
        if (IsCylinder(f)) cylinders.Take(f);
        else if (Neighbours(f).size() == 1) tip = f;
        else step = f;
    }
    FACE* first = cylinders[0];
    FACE* second = cylinders[1];
    Roles roles{};
    const std::vector<FACE*> present = planes.Present();
    if (present.empty()) return;
    if (present.size() == 1) {
        // One plane leaves no candidate for a counterbore floor, so two cylinders can't be
        // explained and nothing is named.
        if (second != nullptr) return;
        roles[eTop] = present[0];
        roles[eBottom] = tip;
    } else {
        // Three planes without a step cone fit only top, floor and flat bottom, which needs two
        // cylinders and no conical tip.
        if (present.size() == 3 && step == nullptr && (second == nullptr || tip != nullptr)) return;
        const std::vector<FACE*> up = Ascending(present);
        if (up.empty()) return;
        roles[eTop] = up[0];
        if (up.size() == 2) {
            roles[tip != nullptr ? eFloor : eBottom] = up[1];
            if (tip != nullptr) roles[eBottom] = tip;
        } else {
            roles[eFloor] = up[1];
            // Going down from the top, four planes read as top, floor, step plane and bottom. With
            // three, the last is the step plane if both step and tip exist, otherwise the bottom.
            if (up.size() == 4) {
                roles[eStepPlane] = up[2];
                roles[eBottom] = up[3];
            } else if (step != nullptr && tip != nullptr) {
                roles[eStepPlane] = up[2];
                roles[eBottom] = tip;
            } else {
                roles[eBottom] = up[2];
            }
        }
    }
    FACE *counterbore = nullptr, *hole = nullptr;
    if (second != nullptr) {
        if (roles[eFloor] == nullptr || roles[eTop] == nullptr) return;
        // With two cylinders, the one sharing an edge with the top is the counterbore, whatever
        // order the faces were listed in.
        const bool firstAtTop = Touches(roles[eTop], first, &IsAdjacentToFace);
        counterbore = firstAtTop ? first : second;
        hole = firstAtTop ? second : first;
    } else if (step != nullptr) {
        // A lone cylinder is the counterbore when a step cone exists and the plain hole wall
        // otherwise.
        counterbore = first;
    } else {
        hole = first;
    }
    // Floor and counterbore must appear together. One cylinder, two planes and a tip without a
    // step give a floor but no counterbore, so nothing is named.
    if ((roles[eFloor] != nullptr) != (counterbore != nullptr)) return;
    roles[eWall] = hole;
    roles[eStepCone] = step;
    roles[eUpperWall] = counterbore;
    static const std::vector<FaceRow> c_faces{{R::eTop, 1},       {R::eBottom, 9}, {R::eWall, 7, 11},
                                              {R::eStepCone, 7},  {R::eUpperWall, 3}, {R::eFloor, 5},
                                              {R::eStepPlane, 13}};
    static const std::vector<EdgeRow> c_edges{
        {2, {R::eTop}, {R::eUpperWall, R::eStepCone, R::eWall, R::eBottom}},
        {4, {R::eUpperWall}, {R::eFloor}},
        {6, {R::eFloor}, {R::eStepCone, R::eWall, R::eBottom}},
        {12, {R::eStepPlane, R::eWall, R::eBottom}, {R::eStepCone}},
        {14, {R::eWall}, {R::eStepPlane}},
        {8, {R::eWall}, {R::eBottom}}};
    NameRoles(roles, c_faces, c_edges);
}

bool TQxTagBldrHole::s_AddCenterPointNumber(BODY* body, std::uint32_t number) {
    if (body == nullptr) return false;
    std::vector<ENTITY*> entities;
    // The collected entities include attributes, which is why the hole tags can be found by a
    // dynamic cast over this list.
    TagUtil::get_all_entities(body, entities);
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(body, [&] {
        for (ENTITY* e : entities)
            if (auto* tag = dynamic_cast<TQxHoleTagAttrib*>(e)) tag->SetCenterPointNumber(number);
    });
}

namespace {

template <class Entity>
void AppendByFirstHoleKind(const std::vector<Entity*>& entities, std::uint16_t kind, bool planarOnly,
                           std::vector<Entity*>& out) {
    for (Entity* e : entities) {
        if (planarOnly && !TagUtil::is_PlanarFace(e)) continue;
        // Only the first hole tag on the entity is consulted; a matching kind on a later tag
        // doesn't count.
        const TQxHoleTagAttrib* tag = TQxHoleTagAttrib::FindOn(e);
        if (tag != nullptr && tag->GetHoleTag().GetHoleEntity() == kind) out.push_back(e);
    }
}

} // namespace

void TQxTagBldrHole::s_GetTopFaces(BODY* body, std::vector<FACE*>& faces) {
    AppendByFirstHoleKind(FacesOf(body), 1, true, faces);
}

void TQxTagBldrHole::s_GetTipFaces(BODY* body, std::vector<FACE*>& faces) {
    // The planar filter leaves out a conical bottom, although NameRoles gives it kind 9 too.
    AppendByFirstHoleKind(FacesOf(body), 9, true, faces);
}

EDGE* TQxTagBldrHole::s_GetTopEdge(BODY* body) {
    std::vector<EDGE*> top;
    AppendByFirstHoleKind(EdgesOf(body), 2, false, top);
    return top.empty() ? nullptr : top.front();
}

// The base gets an empty feature identifier, since the mark is built from a face and a hole tag
// alone.
TQxTagBldrPunchToolHole::TQxTagBldrPunchToolHole(const KRVTQ::KRVHVxTaggingScope& scope)
    : KRVTQxTagBuilder(scope, 0, KRVTQxFeatureIdentifier(), nullptr) {}

bool TQxTagBldrPunchToolHole::GetPunchToolHoleTag(FACE* face, KRVTQxHoleTag& tag) {
    const TQxPunchToolAttrib* mark = face == nullptr ? nullptr : TQxPunchToolAttrib::FindOn(face);
    if (mark == nullptr) return false;
    tag = mark->GetHoleTag();
    return true;
}

bool TQxTagBldrPunchToolHole::TagPunchToolFace(FACE* face, std::uint32_t number) {
    KRVTQxHoleTag tag(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(7));
    // The lookup serves as the test for an existing mark. It overwrites the local tag only when it
    // succeeds, and that path returns, so kind 7 is intact afterwards.
    if (face == nullptr || GetPunchToolHoleTag(face, tag)) return false;
    tag.SetCenterPointNumber(number);
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(face, [&] { new TQxPunchToolAttrib(face, tag); });
}
