/*
 * Plays the host for builder tests. It answers queries about topology and geometry from live
 * kernel entities and queries about application marks from tables a test fills, and it keeps what
 * the builders report. The queries call the recording base class before they work out their own
 * answer. The extruded polygon supplies the data: its constructor makes the inputs and the prism,
 * then Extrude annotates the step and files entities and progenitor records with the host under
 * one context, where GetAnnotatedEntities and GetProgenitors find them. A bench session keeps the
 * tag callbacks and the default history set while it lives.
 */
#include "testkit/BuilderBench.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "access/GenTagViews.h"
#include "access/krvtq_NameUtil.h"
#include "attributes/NameTagAttrib.h"
#include "platform/geometry/PdGeCircArc3d.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Prism.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

// ---- host: what the operation left and what the builders report

namespace {

// A null entity, one that is not a face, and a face on another kind of surface all give null,
// because dynamic_cast passes null through. Callers therefore need to test just the result.
template <class T>
const T* GeometryOf(const ENTITY* entity) {
    const auto* face = dynamic_cast<const FACE*>(entity);
    return face == nullptr ? nullptr : dynamic_cast<const T*>(face->geometry());
}

PdGePoint3d Point(const KRV::position& p) { return {p.x(), p.y(), p.z()}; }
KRV::position Position(const PdGePoint3d& p) { return {p.x, p.y, p.z}; }
KRV::vector3d Vector(const PdGeVector3d& v) { return {v.x, v.y, v.z}; }

// The faces of the edge's coedges, in partner order (a face twice when two of them lie in it).
template <class F>
void ForEachFaceOn(const EDGE* edge, F&& f) {
    // The partner chain may end in null or lead back to the first coedge, and the loop stops at
    // either. A coedge with no loop, or whose loop has no face, is skipped, so an edge that bounds
    // no face calls f zero times.
    const COEDGE* first = edge == nullptr ? nullptr : edge->coedge();
    for (const COEDGE* c = first; c != nullptr;) {
        if (c->loop() != nullptr && c->loop()->face() != nullptr) f(c->loop()->face());
        c = c->partner();
        if (c == first) break;
    }
}

// The edges of the face's loops, in loop and coedge order.
std::vector<EDGE*> EdgesOf(const FACE* face) {
    // An edge is pushed once per coedge, so a seam, which has two coedges in the face, is in the
    // result twice. Callers that need distinct edges or faces must drop the repeats themselves.
    std::vector<EDGE*> edges;
    for (LOOP* loop = face == nullptr ? nullptr : face->loop(); loop != nullptr; loop = loop->next()) {
        COEDGE* first = loop->start();
        for (COEDGE* c = first; c != nullptr;) {
            edges.push_back(c->edge());
            c = c->next();
            if (c == first) break;
        }
    }
    return edges;
}

// The parameter of the point's foot on the edge's curve; a closed curve's taken from the
// edge's start on.
double ParamOn(const EDGE* edge, const KRV::position& p) {
    // The edge must have geometry; both callers check this before they get here.
    const curve& eq = edge->geometry()->equation();
    const double t = KRV::curve_param(eq, p);
    if (eq.type() != ellipse_type) return t;
    const double turn = 2 * std::acos(-1.0);
    const double lo = std::min(edge->start_param(), edge->end_param());
    // fmod keeps the sign of its first argument, so one call could leave a negative offset; adding
    // a turn and reducing again puts it in the range from 0 up to a turn. With lo = 3 and t = 1
    // the offset is -2, becomes about 4.28, and the result is about 7.28, the same point counted
    // from the edge's start.
    return lo + std::fmod(std::fmod(t - lo, turn) + turn, turn);
}

} // namespace

void TQxBuilderServices::AddAnnotatedEntity(const void* context, ENTITY* entity) {
    // The first entity added is what makes a context known to GetAnnotatedEntities. Entities keep
    // the order of the calls, and repeats are kept.
    m_annotated[context].push_back(entity);
}

void TQxBuilderServices::AddProgenitor(const void* context, ENTITY* entity, void* record) {
    // The key is the pair of context and entity, so one entity can have separate records in two
    // contexts. Several records for one pair stay in the order added.
    m_records[{context, entity}].push_back(record);
}

int TQxBuilderServices::PartitionScopes(const ENTITY* entity) const {
    // Counts the calls of ActivateEntityPartition for this entity. The lookup does not insert, so
    // asking about an entity leaves the table as it was.
    const auto found = m_scopes.find(entity);
    return found == m_scopes.end() ? 0 : found->second;
}

bool TQxBuilderServices::GetAnnotatedEntities(const void* context, KRVEAnnoEntityType kinds,
                                              std::vector<ENTITY*>& entities) {
    TQxRecordingHost::GetAnnotatedEntities(context, kinds, entities);
    // Widens a request for exactly the face kind to edges as well, so that a builder can be handed
    // edges it did not ask for. A mask that already combines faces with another kind is left
    // alone.
    if (m_edgesUnderFaceKind && kinds == eAnnoEntityFace)
        kinds = static_cast<KRVEAnnoEntityType>(eAnnoEntityFace | eAnnoEntityEdge);
    const auto found = m_annotated.find(context);
    // False means that nothing was ever added under the context. A known context with no entity of
    // the wanted kinds still gives true and leaves the list as it was.
    if (found == m_annotated.end()) return false;
    for (ENTITY* e : found->second)
        if (((kinds & eAnnoEntityFace) && is_face(e)) || ((kinds & eAnnoEntityEdge) && is_edge(e)) ||
            ((kinds & eAnnoEntityVertex) && is_vertex(e)))
            entities.push_back(e);
    return true;
}

bool TQxBuilderServices::GetProgenitors(const void* context, ENTITY* entity, std::vector<void*>& progenitors) {
    TQxRecordingHost::GetProgenitors(context, entity, progenitors);
    const auto found = m_records.find({context, entity});
    if (found == m_records.end()) return false;
    // Records are appended, so what the caller already had in the vector stays in front of them.
    progenitors.insert(progenitors.end(), found->second.begin(), found->second.end());
    return true;
}

bool TQxBuilderServices::AddUsedName(void* nameBuilder, KRVTQxEmbeddedName name) {
    TQxRecordingHost::AddUsedName(nameBuilder, name);
    m_usedNames.push_back(name);
    return true;
}

bool TQxBuilderServices::AttributeCombinerProcessAttributes(TQxNameTagAttrib* first, TQxNameTagAttrib* second) {
    TQxRecordingHost::AttributeCombinerProcessAttributes(first, second);
    // The pair is kept before the mode is looked at, so a declined merge can be seen in the list
    // too.
    m_merges.emplace_back(first, second);
    if (m_combiner == TQxCombinerMode::eDecline) return false;
    // With a null tag, or one tag given twice, there is nothing to move, but the merge still
    // counts as handled.
    if (first == nullptr || second == nullptr || first == second) return true;
    // The application works inside the builder's kernel call: a move that fails fails it.
    if (m_combiner == TQxCombinerMode::eNest && second->owner() != first) second->move(first);
    // Here both tags end up side by side on one entity, whereas nesting puts the second on the
    // first tag itself. No move is made when the first has no owner or the two already share one.
    if (m_combiner == TQxCombinerMode::eLeaveBoth && first->owner() != nullptr && second->owner() != first->owner())
        second->move(first->owner());
    return true;
}

bool TQxBuilderServices::ProcessFaceMerge(std::uint32_t version, TQxNameTagAttrib* tag, ENTITY* other,
                                          bool ownerIsDeleted) {
    // The four face merge callbacks share one record type and one list, so their relative order
    // can be checked. A slot that a callback has no argument for is null, as the second tag is
    // here. The record is stored before the base class runs, and the base class's result is the
    // answer.
    m_faceMerges.push_back({TQxFaceMergeCall::eFaceMerge, version, tag, nullptr, other, ownerIsDeleted});
    return TQxRecordingHost::ProcessFaceMerge(version, tag, other, ownerIsDeleted);
}

bool TQxBuilderServices::ProcessFaceMergeData(std::uint32_t version, ENTITY* entity, TQxNameTagAttrib* current,
                                              TQxNameTagAttrib* incoming, bool flag) {
    m_faceMerges.push_back({TQxFaceMergeCall::eFaceMergeData, version, current, incoming, entity, flag});
    return TQxRecordingHost::ProcessFaceMergeData(version, entity, current, incoming, flag);
}

bool TQxBuilderServices::ProcessFaceMergeDataWithOrder(std::uint32_t version, TQxNameTagAttrib* first,
                                                       TQxNameTagAttrib* second, bool flag) {
    m_faceMerges.push_back({TQxFaceMergeCall::eFaceMergeDataWithOrder, version, first, second, nullptr, flag});
    return TQxRecordingHost::ProcessFaceMergeDataWithOrder(version, first, second, flag);
}

void TQxBuilderServices::ProcessDoubleAttributeOnFace(std::uint32_t version, TQxNameTagAttrib* kept,
                                                      TQxNameTagAttrib* dropped, bool flag) {
    m_faceMerges.push_back({TQxFaceMergeCall::eDoubleAttributeOnFace, version, kept, dropped, nullptr, flag});
    TQxRecordingHost::ProcessDoubleAttributeOnFace(version, kept, dropped, flag);
}

void* TQxBuilderServices::ActivateEntityPartition(ENTITY* entity) {
    // A new entry starts at zero, so the first activation makes the count 1.
    ++m_scopes[entity];
    return TQxRecordingHost::ActivateEntityPartition(entity);
}

// ---- host: topology and geometry

WIRE* TQxBuilderServices::get_wire(BODY* body) {
    TQxRecordingHost::get_wire(body);
    return body == nullptr ? nullptr : body->wire();
}

FACE* TQxBuilderServices::get_adjacent_face(EDGE* edge, FACE* face) {
    TQxRecordingHost::get_adjacent_face(edge, face);
    FACE* across = nullptr;
    // Takes the first face in partner order that differs from the given one. A seam, whose coedges
    // both lie in that face, gives null, and on an edge with three faces the third is ignored.
    ForEachFaceOn(edge, [&](FACE* f) {
        if (across == nullptr && f != face) across = f;
    });
    return across;
}

void TQxBuilderServices::find_common_edges(FACE* a, FACE* b, std::vector<EDGE*>& edges) {
    TQxRecordingHost::find_common_edges(a, b, edges);
    // The result follows the order of a's loops and has each shared edge once, even a seam that
    // EdgesOf lists twice. Repeats are looked for in a separate vector, so edges the caller passed
    // in do not suppress a match.
    const std::vector<EDGE*> other = EdgesOf(b);
    std::vector<EDGE*> common;
    for (EDGE* e : EdgesOf(a))
        if (std::find(other.begin(), other.end(), e) != other.end() &&
            std::find(common.begin(), common.end(), e) == common.end())
            common.push_back(e);
    edges.insert(edges.end(), common.begin(), common.end());
}

void TQxBuilderServices::get_ordered_faces_on_edge(EDGE* edge, std::vector<FACE*>& faces) {
    TQxRecordingHost::get_ordered_faces_on_edge(edge, faces);
    ForEachFaceOn(edge, [&](FACE* f) { faces.push_back(f); });
}

void TQxBuilderServices::get_edges_from_vertex(VERTEX* vertex, std::vector<EDGE*>& edges) {
    TQxRecordingHost::get_edges_from_vertex(vertex, edges);
    if (vertex != nullptr) edges.insert(edges.end(), vertex->edges().begin(), vertex->edges().end());
}

PdGePoint3d TQxBuilderServices::get_position(VERTEX* vertex) {
    TQxRecordingHost::get_position(vertex);
    return vertex == nullptr || vertex->geometry() == nullptr ? PdGePoint3d() : Point(vertex->geometry()->coords());
}

PdGeVector3d TQxBuilderServices::plane_normal(FACE* face) {
    TQxRecordingHost::plane_normal(face);
    const PLANE* plane = GeometryOf<PLANE>(face);
    if (plane == nullptr) return PdGeVector3d();
    // The surface normal belongs to the plane, while the answer must be the face's. A reversed
    // face on a plane with normal (0, 0, 1) therefore gives (0, 0, -1).
    const KRV::vector3d n = face->sense() == REVERSED ? -plane->def().normal() : plane->def().normal();
    return {n.x(), n.y(), n.z()};
}

bool TQxBuilderServices::is_PlanarFace(ENTITY* entity) {
    TQxRecordingHost::is_PlanarFace(entity);
    return GeometryOf<PLANE>(entity) != nullptr;
}

bool TQxBuilderServices::is_point_on_edge(EDGE* edge, const PdGePoint3d& point, const PdGeTol& tol) {
    TQxRecordingHost::is_point_on_edge(edge, point, tol);
    if (edge == nullptr || edge->geometry() == nullptr) return false;
    const KRV::position p = Position(point);
    // Two tests are needed. The curve runs on past the edge's ends, so the parameter must lie
    // between them; and a point far off the curve still has a foot on it, so the point at that
    // parameter must also coincide with the given one. The same tolerance serves for the parameter
    // and for the distance.
    const double t = ParamOn(edge, p);
    const double lo = std::min(edge->start_param(), edge->end_param());
    const double hi = std::max(edge->start_param(), edge->end_param());
    return t >= lo - tol.equalPoint() && t <= hi + tol.equalPoint() &&
           KRV::same_point(edge->geometry()->equation().eval_position(t), p, tol.equalPoint());
}

double TQxBuilderServices::edge_rel_param(EDGE* edge, PdGePoint3d& point) {
    TQxRecordingHost::edge_rel_param(edge, point);
    // An edge with equal end parameters gives 0, which also keeps the division below from dividing
    // by zero. Otherwise the start maps to 0 and the end to 1: with parameters 2 to 6, a foot at 3
    // gives 0.25. Points beyond the ends are not clamped.
    if (edge == nullptr || edge->geometry() == nullptr || edge->end_param() == edge->start_param()) return 0.0;
    return (ParamOn(edge, Position(point)) - edge->start_param()) / (edge->end_param() - edge->start_param());
}

PdGePoint3d TQxBuilderServices::make_point(APOINT* point) {
    TQxRecordingHost::make_point(point);
    return point == nullptr ? PdGePoint3d() : Point(point->coords());
}

CURVE* TQxBuilderServices::make_line(const PdGePoint3d& point, const PdGeVector3d& direction, ENTITY* owner) {
    TQxRecordingHost::make_line(point, direction, owner);
    // The caller receives a new curve. The owner goes to the base class and is not linked to the
    // curve here.
    return new STRAIGHT(straight(Position(point), Vector(direction)));
}

void TQxBuilderServices::make_circle(PdGePoint3d center, PdGeVector3d normal, PdGeVector3d majorAxis,
                                     ELLIPSE*& circle, ENTITY* owner) {
    TQxRecordingHost::make_circle(center, normal, majorAxis, circle, owner);
    // A radius ratio of exactly 1 makes the ellipse a circle, and it is the value CircleOf tests
    // for. The radius is the length of the major axis passed in.
    circle = new ELLIPSE(ellipse(Position(center), Vector(normal), Vector(majorAxis), 1.0));
}

void TQxBuilderServices::copy_entity(ENTITY* entity, ENTITY*& copy, ENTITY* owner) {
    TQxRecordingHost::copy_entity(entity, copy, owner);
    if (entity == nullptr) return;
    ENTITY* made = nullptr;
    // A failed copy fails the caller's bracket, as a kernel call made in it would, so
    // that a pass never goes on without what it asked for.
    const outcome copied = api_copy_entity(entity, made);
    raise_if_failed(copied);
    // Assigned after the check, so a failed copy leaves the caller's pointer as it was. A null
    // entity leaves it untouched as well.
    copy = made;
}

namespace {

// A linear search instead of a set keeps the faces in the order they were first met, which the
// callers pass on as their result order.
void AddOnce(std::vector<FACE*>& faces, FACE* f) {
    if (f != nullptr && std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
}

// The faces on the edge, each once.
std::vector<FACE*> FacesOn(const EDGE* edge) {
    std::vector<FACE*> faces;
    ForEachFaceOn(edge, [&](FACE* f) { AddOnce(faces, f); });
    return faces;
}

// The edge's two faces when it has exactly two coedges in faces; null both otherwise.
std::pair<FACE*, FACE*> ManifoldPair(const EDGE* edge) {
    // Repeats are kept on purpose here: a seam counts as two and pairs its face with itself. A
    // free edge has one entry and a three-face edge three, so both give the null pair.
    std::vector<FACE*> on;
    ForEachFaceOn(edge, [&](FACE* f) { on.push_back(f); });
    return on.size() == 2 ? std::pair{on[0], on[1]} : std::pair<FACE*, FACE*>{};
}

} // namespace

PdGePoint3d TQxBuilderServices::coedge_start_position(COEDGE* coedge) {
    TQxRecordingHost::coedge_start_position(coedge);
    const VERTEX* v = coedge == nullptr ? nullptr : coedge->start();
    return v == nullptr || v->geometry() == nullptr ? PdGePoint3d() : Point(v->geometry()->coords());
}

PdGePoint3d TQxBuilderServices::edge_mid_position(EDGE* edge, const PdGeMatrix3d* transform) {
    TQxRecordingHost::edge_mid_position(edge, transform);
    if (edge == nullptr) return PdGePoint3d();
    // This is the middle of the parameter range, not of the length; the two differ on a curve
    // whose points are unevenly spaced in the parameter. The transform is applied to the evaluated
    // point, so the edge itself is not changed.
    PdGePoint3d mid = Point(edge->eval_position((edge->start_param() + edge->end_param()) / 2));
    if (transform != nullptr) mid.transformBy(*transform);
    return mid;
}

void TQxBuilderServices::get_all_adjacent_faces(ENTITY* entity, std::vector<FACE*>& faces) {
    TQxRecordingHost::get_all_adjacent_faces(entity, faces);
    // An edge gives its own faces, a vertex the faces of its edges, and a face its neighbours
    // without itself. Null or another kind of entity adds nothing. Repeats are dropped within this
    // call's result, not against what the caller's vector already held.
    std::vector<FACE*> found;
    if (auto* edge = dynamic_cast<EDGE*>(entity)) found = FacesOn(edge);
    if (auto* face = dynamic_cast<FACE*>(entity))
        for (EDGE* e : EdgesOf(face))
            for (FACE* f : FacesOn(e))
                if (f != face) AddOnce(found, f);
    if (auto* vertex = dynamic_cast<VERTEX*>(entity))
        for (EDGE* e : vertex->edges())
            for (FACE* f : FacesOn(e)) AddOnce(found, f);
    faces.insert(faces.end(), found.begin(), found.end());
}

void TQxBuilderServices::get_manifold_adjacent_faces(EDGE* edge, FACE*& first, FACE*& second) {
    TQxRecordingHost::get_manifold_adjacent_faces(edge, first, second);
    // Both outputs are overwritten, with null when the edge is not manifold, so no earlier value
    // survives.
    std::tie(first, second) = ManifoldPair(edge);
}

void TQxBuilderServices::get_manifold_adjacent_faces(ENTITY* entity, std::vector<FACE*>& faces) {
    TQxRecordingHost::get_manifold_adjacent_faces(entity, faces);
    auto* face = dynamic_cast<FACE*>(entity);
    if (face == nullptr) return;
    std::vector<FACE*> found;
    for (EDGE* e : EdgesOf(face)) {
        // Edges with one face or with more than two give a null pair, which matches neither
        // branch. A seam gives the face as its own partner, so the face can be in its own list
        // here, unlike in get_all_adjacent_faces.
        const auto [first, second] = ManifoldPair(e);
        if (first == face) AddOnce(found, second);
        else if (second == face) AddOnce(found, first);
    }
    faces.insert(faces.end(), found.begin(), found.end());
}

BODY* TQxBuilderServices::get_body(FACE* face) {
    TQxRecordingHost::get_body(face);
    // Climbs from face to shell to lump to body and stops at the first missing link, so a face not
    // yet built into a body gives null.
    const SHELL* shell = face == nullptr ? nullptr : face->shell();
    const LUMP* lump = shell == nullptr ? nullptr : shell->lump();
    return lump == nullptr ? nullptr : lump->body();
}

void TQxBuilderServices::SetFeatureOrientationCurve(BODY* body, const std::vector<FACE*>& faces, CURVE* curve) {
    TQxRecordingHost::SetFeatureOrientationCurve(body, faces, curve);
    // Calls the library's own routine, so the curve given to the feature takes effect and is not
    // just recorded.
    KRVTQxNameUtil::GiveFeatureOrientationCurve(body, faces, curve);
}

PdGePoint3d TQxBuilderServices::find_point_perp(CURVE* geometry, PdGePoint3d& point) {
    TQxRecordingHost::find_point_perp(geometry, point);
    return geometry == nullptr ? point : Point(KRV::curve_point_perp(geometry->equation(), Position(point)));
}

PdGePoint3d TQxBuilderServices::find_point_perp(SURFACE* geometry, PdGePoint3d& point) {
    TQxRecordingHost::find_point_perp(geometry, point);
    double u = 0.0, v = 0.0;
    // With no surface, or when no parameters can be found, the point comes back unchanged.
    // Otherwise its parameters are evaluated again, which turns a point off the surface into its
    // foot on it.
    if (geometry == nullptr || !KRV::surface_param(geometry->equation(), Position(point), u, v)) return point;
    return Point(geometry->equation().eval_position(u, v));
}

double TQxBuilderServices::param_curve(CURVE* geometry, PdGePoint3d& point) {
    TQxRecordingHost::param_curve(geometry, point);
    return geometry == nullptr ? 0.0 : KRV::curve_param(geometry->equation(), Position(point));
}

PdGeInterval TQxBuilderServices::param_range_curve(CURVE* geometry) {
    TQxRecordingHost::param_range_curve(geometry);
    return PdGeInterval();
}

PdGePoint2d TQxBuilderServices::param_surface(SURFACE* geometry, const PdGePoint3d& point, const PdGePoint2d* guess) {
    TQxRecordingHost::param_surface(geometry, point, guess);
    double u = 0.0, v = 0.0;
    if (geometry == nullptr || !KRV::surface_param(geometry->equation(), Position(point), u, v)) return PdGePoint2d();
    return PdGePoint2d(u, v);
}

void TQxBuilderServices::surface_param_range(surface* equation, PdGeInterval& u, PdGeInterval& v) {
    TQxRecordingHost::surface_param_range(equation, u, v);
    // Ranges are looked up by the address of the equation, so a test must register the very object
    // the builder passes. For an unknown one, u and v keep the caller's values.
    const auto found = m_surfaceRanges.find(equation);
    if (found == m_surfaceRanges.end()) return;
    u = found->second.first;
    v = found->second.second;
}

PdGeInterval TQxBuilderServices::param_range_edge(EDGE* edge) {
    TQxRecordingHost::param_range_edge(edge);
    return edge == nullptr ? PdGeInterval() : PdGeInterval(edge->start_param(), edge->end_param());
}

PdGePoint3d TQxBuilderServices::edge_param_position(EDGE* edge, double t) {
    TQxRecordingHost::edge_param_position(edge, t);
    return edge == nullptr ? PdGePoint3d() : Point(edge->eval_position(t));
}

bool TQxBuilderServices::copy_single_ent(ENTITY* entity, ENTITY*& copy, const PdGeMatrix3d& transform, ENTITY* owner) {
    TQxRecordingHost::copy_single_ent(entity, copy, transform, owner);
    if (entity == nullptr) return false;
    // A curve is made anew from its equation, while other entities go through the kernel's copy
    // call.
    if (auto* c = dynamic_cast<CURVE*>(entity)) {
        copy = KRV::make_curve(c->equation());
        return copy != nullptr;
    }
    ENTITY* made = nullptr;
    // A failed copy is reported as false here and leaves the output alone, whereas copy_entity
    // raises the failure.
    if (!api_copy_entity(entity, made).ok()) return false;
    copy = made;
    return true;
}

// ---- host: the application's marks

bool TQxBuilderServices::get_ATTRIB_HVX_WorkPlaneFace_data(ENTITY* entity, std::uint32_t& number) {
    TQxRecordingHost::get_ATTRIB_HVX_WorkPlaneFace_data(entity, number);
    // The answer is whatever was scripted for this entity. The other mark queries below work the
    // same way, each with its own table, and hand their output arguments to the table's Read.
    return m_workPlanes.Read(entity, &number);
}

bool TQxBuilderServices::get_ATTRIB_HVX_WrapperEntityProgenitor_data(ENTITY* entity, ENTITY*& wrapper,
                                                                     double& value) {
    TQxRecordingHost::get_ATTRIB_HVX_WrapperEntityProgenitor_data(entity, wrapper, value);
    return m_wrappers.Read(entity, &wrapper, &value);
}

bool TQxBuilderServices::FindFaceTaperTrackingAttrib(ENTITY* entity, int* index) {
    TQxRecordingHost::FindFaceTaperTrackingAttrib(entity, index);
    return m_taperTracked.Read(entity, index);
}

bool TQxBuilderServices::FindPartingLineTaperTrackingAttribSide(ENTITY* entity, int& side) {
    TQxRecordingHost::FindPartingLineTaperTrackingAttribSide(entity, side);
    return m_partingLineSides.Read(entity, &side);
}

std::uint32_t TQxBuilderServices::NodeIdToGenTagNumber(const std::uint32_t& nodeId) {
    // The base class is called even when a rule is set, and its number is the answer when there is
    // none.
    const std::uint32_t recorded = TQxRecordingHost::NodeIdToGenTagNumber(nodeId);
    return m_nodeIdRule ? m_nodeIdRule(nodeId) : recorded;
}

bool TQxBuilderServices::MakeEmbeddedNameWithOccPath(void* nameBuilder, ENTITY* entity, void* occurrencePath,
                                                     KRVTQxEmbeddedName& name) {
    TQxRecordingHost::MakeEmbeddedNameWithOccPath(nameBuilder, entity, occurrencePath, name);
    return m_occurrenceNames.Read(entity, &name);
}

void TQxBuilderHost::WrongEntityAnswer(const char* operation) {
    // Throwing keeps a script of the wrong type from passing for an entity that has no answer.
    throw std::logic_error(std::string("the answer scripted for ") + operation +
                           " and this entity is not of the operation's result or list type");
}

// ---- name builder

void TQxMapNameBuilder::GetEmbeddedNameInContext(KRVTQxEmbeddedName& out, ENTITY* entity, void*) {
    // The context is ignored: a name depends on the entity alone.
    out = GetEmbeddedName(entity);
}

KRVTQxEmbeddedName TQxMapNameBuilder::GetEmbeddedName(ENTITY* entity) {
    // An entity without a name gets a default one. The lookup does not insert, so a query cannot
    // add to the map.
    const auto found = names.find(entity);
    return found == names.end() ? KRVTQxEmbeddedName() : found->second;
}

void TQxMapNameBuilder::GetEmbeddedNames(std::vector<KRVTQxEmbeddedName>& out) {
    // The reported names are a separate list from the map, so a test must fill it for anything to
    // be returned here.
    out.insert(out.end(), reported.begin(), reported.end());
}

// ---- the extruded polygon

namespace {

template <class T>
std::vector<T*> Typed(ENTITY* owner, outcome (*query)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST list;
    query(owner, list);
    std::vector<T*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<T*>(list[i]));
    return out;
}

// Cosine and sine of i/n of a turn, exact at quarter turns (so the square's corners are
// exactly 0 and 1).
std::pair<double, double> CosSinOfTurn(std::size_t i, std::size_t n) {
    // The test holds when i/n is a whole number of quarters. For n = 8 and i = 2, 8 divides by 8
    // and 8 / 8 picks entry 1, which is (0, 1). For n = 3 just i = 0 qualifies, and the other
    // corners use cos and sin.
    if ((4 * i) % n == 0) {
        static const std::pair<double, double> quarters[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        return quarters[(4 * i / n) % 4];
    }
    const double a = 2 * std::acos(-1.0) * static_cast<double>(i) / static_cast<double>(n);
    return {std::cos(a), std::sin(a)};
}

// Counterclockwise seen from the path's end: the origin turned about (0.5, 0.5).
std::vector<KRV::position> Polygon(std::size_t n) {
    std::vector<KRV::position> points;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [c, s] = CosSinOfTurn(i, n);
        // For n = 4 the corners come out as (0, 0), (1, 0), (1, 1) and (0, 1). The first corner is
        // the origin for each n, which is where the path starts.
        points.emplace_back(0.5 - 0.5 * c + 0.5 * s, 0.5 - 0.5 * s - 0.5 * c, 0);
    }
    return points;
}

// Gives the spacing between the number ranges of the names: the first of 100, 1000 and so on that
// is at least n. So 4 and 100 both give 100, and 101 gives 1000. As n does not exceed the step,
// the edge numbers end before the vertex numbers begin.
std::uint32_t NameStep(std::size_t n) {
    std::uint32_t step = 100;
    while (step < n) step *= 10;
    return step;
}

} // namespace

TQxExtrudedPolygon::TQxExtrudedPolygon(std::size_t n) {
    // Declared outside the bracket because its parts are read after the bracket has closed.
    KRV::prism prism;
    const outcome made = KRV::api_bracket([&] {
        const std::vector<KRV::position> points = Polygon(n);
        profileBody = KRV::make_wire(points, true);
        pathBody = KRV::make_wire({{0, 0, 0}, {0, 0, 1}}, false);
        prism = KRV::make_prism(points, {0, 0, 1});
    });
    // On failure the lists and names stay unfilled, since the queries below need the finished
    // bodies.
    if (!made.ok()) return;
    body = prism.body;
    // The order matters from here on: Extrude pairs profileEdges[i] with lateralFaces[i] and
    // profileVertices[i] with lateralEdges[i], so the queries must list the wire in the order of
    // the points given to the prism.
    profileEdges = Typed<EDGE>(profileBody, &api_get_edges);
    profileVertices = Typed<VERTEX>(profileBody, &api_get_vertices);
    pathEdge = Typed<EDGE>(pathBody, &api_get_edges).front();
    lateralFaces = prism.sides;
    startCap = prism.start_cap;
    endCap = prism.end_cap;
    lateralEdges = prism.rails;
    topEdges = prism.end_edges;
    backVertices = prism.end_vertices;

    // For a square the step is 100: the edges are named 101 to 104, the vertices 201 to 204 and
    // the path edge 301. Each input thus has its own number, by which a test can tell where a name
    // came from.
    const std::uint32_t s = NameStep(n);
    for (std::size_t i = 0; i < profileEdges.size(); ++i)
        names.names[profileEdges[i]] = KRVTQxEmbeddedName(s + 1 + static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < profileVertices.size(); ++i)
        names.names[profileVertices[i]] = KRVTQxEmbeddedName(2 * s + 1 + static_cast<std::uint32_t>(i));
    names.names[pathEdge] = KRVTQxEmbeddedName(3 * s + 1);
}

TQxExtrudedPolygon::~TQxExtrudedPolygon() {
    // The step has annotated entities of these bodies, so it is finished before they are lost.
    step.finish();
    KRV::api_bracket([&] {
        // The null check covers a constructor that stopped before all three bodies were set.
        for (BODY* b : {body, pathBody, profileBody})
            if (b != nullptr) b->lose();
    });
}

void TQxExtrudedPolygon::TagInputsAsSketch(const KRVTQxFeatureIdentifier& sketch) {
    // The setter is passed as a member pointer, so one lambda serves edges and vertices. The tag's
    // number is the cookie of the input's name, which ties the sketch tags to the numbers given in
    // the constructor.
    auto tag = [&](ENTITY* e, void (KRVTQxGenTag::*set)(std::uint32_t)) {
        KRVTQxGenTag t;
        (t.*set)(names.GetEmbeddedName(e).NameCookie());
        KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(e, sketch, t);
    };
    for (EDGE* e : profileEdges) tag(e, &KRVTQxGenTag::SetProfileEdgeTag);
    for (VERTEX* v : profileVertices) tag(v, &KRVTQxGenTag::SetProfileVertexTag);
    // The path edge uses the same setter as the profile edges; its number alone keeps it apart,
    // 301 against 101 to 104 for a square.
    tag(pathEdge, &KRVTQxGenTag::SetProfileEdgeTag);
}

// Works in two stages: the bracket consumes the inputs and annotates the results, and then the
// host's tables are filled from the same carriers. The carriers stand for the inputs in both, so
// the second stage depends on the first.
void TQxExtrudedPolygon::Extrude(TQxBuilderHost& host) {
    const outcome done = KRV::api_bracket([&] {
        auto carrierOf = [&](ENTITY* input) -> ATTRIB_TAG* {
            // The first tag made for the input becomes its carrier. It is also stored under the
            // input for the records below, as null when no tag was made.
            const std::vector<ATTRIB_TAG*> made = step.consume(input);
            return carriers[input] = made.empty() ? nullptr : made.front();
        };
        std::vector<ENTITY*> profileCarriers;
        for (EDGE* e : profileEdges) profileCarriers.push_back(carrierOf(e));
        std::vector<ENTITY*> vertexCarriers;
        for (VERTEX* v : profileVertices) vertexCarriers.push_back(carrierOf(v));
        ENTITY* path = carrierOf(pathEdge);
        // The vertex loop below runs to this count too, so the profile must have as many vertices
        // as edges, as a closed chain does.
        const std::size_t n = profileEdges.size();
        for (std::size_t i = 0; i < n; ++i) {
            annotations.push_back(step.annotate<SWEEP_ANNO_EDGE_LAT>(profileCarriers[i], path,
                                                                     static_cast<ENTITY*>(lateralFaces[i])));
            annotations.push_back(step.annotate<SWEEP_ANNO_EDGE_TOP>(profileCarriers[i], path,
                                                                     static_cast<ENTITY*>(topEdges[i])));
        }
        // Vertex i joins edges i-1 and i of the profile's chain: its right face is face
        // i, its left face face i-1.
        for (std::size_t i = 0; i < n; ++i) {
            ENTITY* right = lateralFaces[i];
            // For a square, vertex 0 gets face 3 on its left and vertex 1 gets face 0. Adding n
            // before subtracting keeps the unsigned index from dropping below zero at i = 0.
            ENTITY* left = lateralFaces[(i + n - 1) % n];
            annotations.push_back(step.annotate<SWEEP_ANNO_VERTEX_LAT>(vertexCarriers[i], path,
                                                                       static_cast<ENTITY*>(lateralEdges[i]), right, left));
            annotations.push_back(step.annotate<SWEEP_ANNO_VERTEX_TOP>(vertexCarriers[i], path,
                                                                       static_cast<ENTITY*>(backVertices[i])));
        }
        ENTITY* noGenerated = nullptr;
        // The caps come from the whole profile, so its carriers go in as one list instead of one
        // annotation per edge.
        annotations.push_back(step.annotate<SWEEP_ANNO_END_CAPS>(static_cast<ENTITY*>(step.list(profileCarriers)),
                                                                 path, noGenerated, static_cast<ENTITY*>(startCap),
                                                                 static_cast<ENTITY*>(endCap)));
    });
    // After a failure nothing is filed with the host, so the builders are not shown entities of a
    // step that did not complete.
    if (!done.ok()) return;

    // Files the entity and its progenitor record together, under the same context, so that an
    // entity found by one query has a record for the other. The path's carrier goes into each
    // record.
    auto record = [&](ENTITY* made, std::int32_t type, ENTITY* profile) {
        host.AddAnnotatedEntity(Context(), made);
        host.AddProgenitor(Context(), made,
                           step.record<SweepProgenitor>({type, {profile, carriers[pathEdge]}, {}, {}}));
    };
    // No single profile edge made a cap, so the profile is null and the type number is what tells
    // the two caps apart.
    record(startCap, 6, nullptr);
    record(endCap, 7, nullptr);
    for (std::size_t i = 0; i < profileEdges.size(); ++i) {
        record(lateralFaces[i], 8, carriers[profileEdges[i]]);
        record(topEdges[i], 15, carriers[profileEdges[i]]);
    }
    // With the caps this makes 2 + 4n entities, 18 for a square. The edges and vertices at the
    // start cap get no record.
    for (std::size_t i = 0; i < profileVertices.size(); ++i) {
        record(lateralEdges[i], 14, carriers[profileVertices[i]]);
        record(backVertices[i], 19, carriers[profileVertices[i]]);
    }
}

TQxBenchSession::TQxBenchSession() {
    TagUtil::set_tag_callbacks(host);
    api_create_history(history);
    api_set_default_history(history);
}

TQxBenchSession::~TQxBenchSession() {
    // The history is deleted while the tag callbacks are still set, the reverse of the order in
    // the constructor.
    api_delete_history(history);
    TagUtil::delete_tag_callbacks();
}

KRVTQxEmbeddedName TQxBuilderServices::GetEdgeEmbeddedName(void* edgeContext) {
    TQxRecordingHost::GetEdgeEmbeddedName(edgeContext);
    // The context is read as a pointer to a name, so a test must pass the address of one; a
    // pointer to anything else would be misread. Null gives a default name.
    return edgeContext != nullptr ? *static_cast<KRVTQxEmbeddedName*>(edgeContext) : KRVTQxEmbeddedName();
}

void TQxBuilderServices::SetEdgeEmbeddedName(void* edgeContext, KRVTQxEmbeddedName name) {
    TQxRecordingHost::SetEdgeEmbeddedName(edgeContext, name);
    // Writes into the caller's own name object, so a later GetEdgeEmbeddedName with the same
    // context returns the new value.
    if (edgeContext != nullptr) *static_cast<KRVTQxEmbeddedName*>(edgeContext) = name;
}

void TQxBuilderServices::ATTRIB_HVX_SMFaceTacking_Reset() {
    TQxRecordingHost::ATTRIB_HVX_SMFaceTacking_Reset();
    m_faceTracking.clear();
    // Restarting the counter makes group numbers repeatable: the next group opened is 1 again.
    m_faceTrackingGroups = 0;
}

void TQxBuilderServices::ATTRIB_HVX_SMFaceTacking_SetUniqueness(ENTITY* entity, bool unique, std::uint32_t index) {
    TQxRecordingHost::ATTRIB_HVX_SMFaceTacking_SetUniqueness(entity, unique, index);
    // A unique face has index 0. A non-unique one takes the index passed in; if that is 0 it keeps
    // the one it has, or opens a new group. After a reset, two faces marked with index 0 get 1 and
    // 2, and marking the first again leaves it at 1. An index passed in does not advance the
    // counter.
    FaceTracking& mark = m_faceTracking[entity];
    mark.unique = unique;
    if (unique) mark.index = 0;
    else if (index != 0) mark.index = index;
    else if (mark.index == 0) mark.index = ++m_faceTrackingGroups;
}

std::uint32_t TQxBuilderServices::ATTRIB_HVX_SMFaceTacking_GetIndex(ENTITY* entity) {
    TQxRecordingHost::ATTRIB_HVX_SMFaceTacking_GetIndex(entity);
    const auto found = m_faceTracking.find(entity);
    // Zero stands both for an unmarked entity and for a unique one; IsUnique tells them apart.
    return found == m_faceTracking.end() ? 0 : found->second.index;
}

bool TQxBuilderServices::ATTRIB_HVX_SMFaceTacking_IsUnique(ENTITY* entity) {
    TQxRecordingHost::ATTRIB_HVX_SMFaceTacking_IsUnique(entity);
    const auto found = m_faceTracking.find(entity);
    return found != m_faceTracking.end() && found->second.unique;
}

void TQxBuilderServices::ATTRIB_HVX_SMFaceTacking_GetNonUniqueFaces(const std::vector<ENTITY*>& in,
                                                                     std::vector<ENTITY*>& out) {
    TQxRecordingHost::ATTRIB_HVX_SMFaceTacking_GetNonUniqueFaces(in, out);
    for (ENTITY* e : in) {
        const auto found = m_faceTracking.find(e);
        // An unmarked entity is left out here although IsUnique is false for it: being non-unique
        // takes an explicit mark. The output follows the input's order.
        if (found != m_faceTracking.end() && !found->second.unique) out.push_back(e);
    }
}

bool TQxBuilderServices::is_WireBody(ENTITY* entity) {
    TQxRecordingHost::is_WireBody(entity);
    return is_wire_body(entity);
}

bool TQxBuilderServices::SortEntitiesByLocationOnSketchPlane(const PdGePlane* plane,
                                                             const std::vector<ENTITY*>& entities,
                                                             std::vector<int>& ranks) {
    TQxRecordingHost::SortEntitiesByLocationOnSketchPlane(plane, entities, ranks);
    // The ranks are written in place and the vector is not grown, so the caller must size it
    // first; entities beyond its end get no rank.
    for (std::size_t i = 0; i < entities.size() && i < ranks.size(); ++i) {
        // Reset for each entity, so one that Read does not set gets 0 and not its predecessor's
        // rank.
        int rank = 0;
        m_sketchRanks.Read(entities[i], &rank);
        ranks[i] = rank;
    }
    return true;
}

bool TQxBuilderServices::disambiguate_two_points_on_traversals(const PdGePoint3d& a, const PdGePoint3d& b, BODY* body,
                                                               const PdGePoint3d& first, const PdGePoint3d& second,
                                                               bool& aFacesStart) {
    TQxRecordingHost::disambiguate_two_points_on_traversals(a, b, body, first, second, aFacesStart);
    // The flag is written just when a test has set one; otherwise the caller's value stays. The
    // return value is scripted separately.
    if (m_disambiguationSet) aFacesStart = m_disambiguationFlag;
    return m_disambiguation;
}

bool TQxBuilderServices::is_StronglyConicalFace(FACE* face) {
    TQxRecordingHost::is_StronglyConicalFace(face);
    const CONE* surface = GeometryOf<CONE>(face);
    // A sine of zero means parallel sides, that is a cylinder, which does not count as conical.
    // The absolute value lets cones of either slope pass.
    return surface != nullptr && std::fabs(surface->def().sine_angle()) >= KRV::get_resnor();
}

namespace {

const ELLIPSE* CircleOf(const EDGE* edge) {
    const auto* curve = edge == nullptr ? nullptr : dynamic_cast<const ELLIPSE*>(edge->geometry());
    // The comparison is exact, so an ellipse that is merely close to round is not taken for a
    // circle. Straight edges and edges without geometry give null.
    return curve != nullptr && curve->def().radius_ratio() == 1.0 ? curve : nullptr;
}

} // namespace

bool TQxBuilderServices::is_CircularEdge(EDGE* edge) {
    TQxRecordingHost::is_CircularEdge(edge);
    return CircleOf(edge) != nullptr;
}

PdGeCircArc3d* TQxBuilderServices::make_cirarc(EDGE* edge, int flag) {
    TQxRecordingHost::make_cirarc(edge, flag);
    const ELLIPSE* circle = CircleOf(edge);
    if (circle == nullptr) return nullptr;
    const ellipse& eq = circle->def();
    const KRV::vector3d n = eq.normal();
    // The caller receives a new arc. With a ratio of 1 the major axis length is the radius. The
    // edge's end parameters are not passed on, so the arc describes the edge's circle and not its
    // extent.
    return new PdGeCircArc3d(Point(eq.centre()), {n.x(), n.y(), n.z()}, eq.major_axis().len());
}

bool TQxBuilderServices::ray_test_entity(const PdGePoint3d& from, const PdGeVector3d& direction, double tolerance,
                                         int count, ENTITY* target, std::vector<ENTITY*>& hits,
                                         std::vector<double>& parameters) {
    TQxRecordingHost::ray_test_entity(from, direction, tolerance, count, target, hits, parameters);
    // The direction alone selects the hit, with its components taken as passed and not normalised;
    // the origin, tolerance and target have no influence. A script must use the same vector as the
    // builder, since (0, 0, 1) and (0, 0, 2) are different keys.
    const auto found = m_rayHits.find({direction.x, direction.y, direction.z});
    // A null entry is a scripted miss and leaves both vectors as they were. A hit adds one element
    // to each, so they stay in step.
    if (found == m_rayHits.end() || found->second == nullptr) return false;
    hits.push_back(found->second);
    parameters.push_back(1.0);
    return true;
}

bool TQxBuilderServices::GetKeyFromEntity(void* context, ENTITY* entity, std::uint32_t* length,
                                          unsigned char** bytes) {
    TQxRecordingHost::GetKeyFromEntity(context, entity, length, bytes);
    return m_entityKeys.Read(entity, length, bytes);
}

std::vector<KRVTQxLoftedFlangeOrderedGenTag> TQxBuilderServices::CreateLoftedFlangeGenTags(
    const void* skinProgenitor, ENTITY* entity, const void* annotations, void* region, void* intervalTable,
    std::uint64_t count, void* firstProgenitor, std::uint64_t firstCount) {
    TQxRecordingHost::CreateLoftedFlangeGenTags(skinProgenitor, entity, annotations, region, intervalTable, count,
                                                firstProgenitor, firstCount);
    std::vector<KRVTQxLoftedFlangeOrderedGenTag> tags;
    // The entity alone selects the tags; the other arguments go no further than the base class. If
    // Read fills nothing in, the result is empty.
    m_loftedFlangeTags.Read(entity, &tags);
    return tags;
}
