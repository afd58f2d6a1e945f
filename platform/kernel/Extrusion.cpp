/*
 * Sweeps a closed wire of straight edges along a straight path into a prism and notes, for each
 * part of the prism, which input it came from. Inside one api_bracket call the profile is checked
 * and walked, the solid is built, the modelling step collects the inputs' carriers, and these then
 * feed the copies, the annotations and the records, in that order. Profile edges, vertices and the
 * prism's parts share one index i throughout. The result object is finished and emptied before the
 * work starts, and emptied again if the work fails.
 */
#include "platform/kernel/Extrusion.h"

#include <cmath>
#include <unordered_set>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"

namespace KRV {

namespace {

bool is_straight(const EDGE* edge) {
    return edge->geometry() != nullptr && edge->geometry()->equation().type() == straight_type;
}

// Being noreturn, this lets callers use a pointer straight after the check that refuses a null
// one.
[[noreturn]] void refuse(const char* why) { sys_error(KRV_ERR_BAD_ARGUMENT, why); }

const position& at(const VERTEX* vertex) {
    if (vertex == nullptr || vertex->geometry() == nullptr) refuse("an extrusion's input has a vertex without a point");
    return vertex->geometry()->coords();
}

// The profile's wire walked from its first coedge: edge i and the vertex it starts from
// (by the coedge's sense). Refuses anything but one closed chain of straight edges that
// meets each vertex once.
void walk_profile(BODY* profile, std::vector<EDGE*>& edges, std::vector<VERTEX*>& vertices) {
    if (!is_wire_body(profile) || profile->wire()->next() != nullptr)
        refuse("an extrusion's profile is a wire body of one wire");
    // Holds start vertices, so the closing vertex is not counted twice. It also ends the walk on a
    // chain of coedges that loops: coming back to the first one meets its start vertex again.
    std::unordered_set<const VERTEX*> met;
    COEDGE* first = profile->wire()->coedge();
    for (COEDGE* c = first; c != nullptr; c = c->next()) {
        if (c->edge() == nullptr || !is_straight(c->edge())) refuse("an extrusion's profile edges are straight");
        if (!met.insert(c->start()).second) refuse("an extrusion's profile meets a vertex twice");
        edges.push_back(c->edge());
        vertices.push_back(c->start());
        if (c->next() == nullptr && c->end() != first->start()) refuse("an extrusion's profile is closed");
    }
    if (edges.size() < 3) refuse("an extrusion's profile has three or more edges");
    // Planar: every point within the resolution of the plane through the first point
    // normal to the polygon's area vector.
    const position& origin = at(vertices.front());
    // Sums the cross products of a fan of triangles from the first point, which gives twice the
    // area as a vector. For the unit square the two triangles add (0,0,1) each, so (0,0,2).
    // Triangles at a concave corner count negatively, so the sum holds for such profiles too.
    vector3d area;
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i)
        area = area + (at(vertices[i]) - origin) * (at(vertices[i + 1]) - origin);
    const vector3d normal = area.unit();
    for (const VERTEX* v : vertices)
        if (std::fabs((at(v) - origin) % normal) > get_resabs()) refuse("an extrusion's profile is planar");
}

vector3d path_direction(EDGE* path) {
    if (!is_edge(path) || !is_straight(path)) refuse("an extrusion's path is a straight edge");
    // Left unnormalised, since make_prism takes both the direction and the distance from it: a
    // path from (0,0,0) to (0,0,5) gives (0,0,5).
    const vector3d direction = at(path->end()) - at(path->start());
    if (direction.len() <= get_resabs()) refuse("an extrusion's path has a length");
    return direction;
}

} // namespace

extrusion::~extrusion() { finish(); }

// The pointer leads into m_annotated, so it is good until the next record() or drop_records().
const std::vector<void*>* extrusion::records_of(const ENTITY* entity) const {
    const auto found = m_annotatedAt.find(entity);
    return found == m_annotatedAt.end() ? nullptr : &m_annotated[found->second].records;
}

// Null stands both for an input that had no carrier and for an entity that was not an input.
ATTRIB_TAG* extrusion::carrier_of(const ENTITY* input) const {
    const auto found = m_carriers.find(input);
    return found == m_carriers.end() ? nullptr : found->second;
}

// Runs from the destructor and at the start of every api_extrude, so it also meets objects that
// hold nothing yet.
void extrusion::finish() {
    m_step.finish();
    drop_records();
}

void extrusion::drop_records() {
    m_annotations.clear();
    m_annotated.clear();
    m_annotatedAt.clear();
}

// Unlike finish(), this also drops the inputs, the prism and the carriers, and abandons the step
// instead of finishing it.
void extrusion::forget() {
    m_step.abandon();
    drop_records();
    m_profileEdges.clear();
    m_profileVertices.clear();
    m_path = nullptr;
    m_made = prism();
    m_carriers.clear();
}

void extrusion::record(ENTITY* made, std::int32_t type, ATTRIB_TAG* profile) {
    // Stores the position rather than a pointer, because m_annotated moves its elements as it
    // grows. The position is taken before the push, so it is that of the new element.
    m_annotatedAt[made] = m_annotated.size();
    // Needs m_path and its carrier in place, so record() may run only after the path has been
    // consumed.
    m_annotated.push_back({made, {m_step.record<SweepProgenitor>({type, {profile, carrier_of(m_path)}, {}, {}})}});
}

outcome api_extrude(BODY* profile, EDGE* path, extrusion& result) {
    result.finish();
    result.forget();
    if (profile == nullptr || path == nullptr)
        return outcome(KRV_ERR_NULL_ARGUMENT, "an extrusion needs a profile and a path");
    outcome made;
    try {
        made = api_bracket([&] {
            walk_profile(profile, result.m_profileEdges, result.m_profileVertices);
            std::vector<position> points;
            for (const VERTEX* v : result.m_profileVertices) points.push_back(at(v));
            // The points are in the order of the walk, which is what ties side i and rail i to
            // profile edge i and vertex i.
            result.m_made = make_prism(points, path_direction(path));
            result.m_path = path;
            const prism& body = result.m_made;
            modelling_step& step = result.m_step;
            const auto& edges = result.m_profileEdges;
            const auto& vertices = result.m_profileVertices;
            const std::size_t n = edges.size();

            auto consume = [&](ENTITY* input) {
                const std::vector<ATTRIB_TAG*> carriers = step.consume(input);
                // An input without a carrier still gets an entry, a null one, so the carrier lists
                // below stay in step with the edges and vertices.
                return result.m_carriers[input] = carriers.empty() ? nullptr : carriers.front();
            };
            std::vector<ENTITY*> edgeCarriers, vertexCarriers;
            for (EDGE* e : edges) edgeCarriers.push_back(consume(e));
            for (VERTEX* v : vertices) vertexCarriers.push_back(consume(v));
            ENTITY* pathCarrier = consume(path);
            auto copy = [&](ENTITY* input, ENTITY* copyOfInput) {
                for (ATTRIB_TAG* c : step.copy(input)) {
                    const outcome placed = step.place(c, copyOfInput);
                    // A copy that cannot be placed raises here, which ends the whole bracket
                    // instead of leaving a start cap with some of its carriers.
                    raise_if_failed(placed);
                }
            };
            for (std::size_t i = 0; i < n; ++i) copy(edges[i], body.start_edges[i]);
            for (std::size_t i = 0; i < n; ++i) copy(vertices[i], body.start_vertices[i]);

            auto annotate = [&](auto* annotation) { result.m_annotations.push_back(annotation); };
            for (std::size_t i = 0; i < n; ++i) {
                annotate(step.annotate<SWEEP_ANNO_EDGE_LAT>(edgeCarriers[i], pathCarrier,
                                                            static_cast<ENTITY*>(body.sides[i])));
                annotate(step.annotate<SWEEP_ANNO_EDGE_TOP>(edgeCarriers[i], pathCarrier,
                                                            static_cast<ENTITY*>(body.end_edges[i])));
            }
            // Vertex i joins edges i - 1 and i of the profile: its right face is side i, its
            // left face side i - 1.
            for (std::size_t i = 0; i < n; ++i) {
                ENTITY* right = body.sides[i];
                // Adding n before subtracting keeps the unsigned index from wrapping: with n = 4,
                // vertex 0 gets side (0 + 4 - 1) % 4 = 3.
                ENTITY* left = body.sides[(i + n - 1) % n];
                annotate(step.annotate<SWEEP_ANNO_VERTEX_LAT>(vertexCarriers[i], pathCarrier,
                                                              static_cast<ENTITY*>(body.rails[i]), right, left));
                annotate(step.annotate<SWEEP_ANNO_VERTEX_TOP>(vertexCarriers[i], pathCarrier,
                                                              static_cast<ENTITY*>(body.end_vertices[i])));
            }
            // The caps come from the profile as a whole, so the generated role gets a null of type
            // ENTITY*, and both caps go in the further roles.
            ENTITY* noGenerated = nullptr;
            annotate(step.annotate<SWEEP_ANNO_END_CAPS>(static_cast<ENTITY*>(step.list(edgeCarriers)), pathCarrier,
                                                        noGenerated, static_cast<ENTITY*>(body.start_cap),
                                                        static_cast<ENTITY*>(body.end_cap)));

            // A cap belongs to no single profile edge or vertex, so its record names the path's
            // carrier alone.
            result.record(body.start_cap, 6, nullptr);
            result.record(body.end_cap, 7, nullptr);
            for (std::size_t i = 0; i < n; ++i) {
                result.record(body.sides[i], 8, result.carrier_of(edges[i]));
                result.record(body.end_edges[i], 15, result.carrier_of(edges[i]));
            }
            for (std::size_t i = 0; i < n; ++i) {
                result.record(body.rails[i], 14, result.carrier_of(vertices[i]));
                result.record(body.end_vertices[i], 19, result.carrier_of(vertices[i]));
            }
        });
    } catch (...) {
        // The bracket has rolled back what it made; an exception of another kind passes on.
        result.forget();
        throw;
    }
    // A failure can also come back as an outcome without an exception, and the object must then be
    // emptied just the same.
    if (!made.ok()) result.forget();
    return made;
}

} // namespace KRV
