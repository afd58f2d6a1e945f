/*
 * Builds small kernel bodies and wires whose faces, edges and tags are known in advance. The
 * solid-like body shares its edges between faces, while the flange body is a stack of separate
 * squares whose adjacency exists only in a map. That map takes effect once ScriptNeighbours hands
 * it to a host. Each struct lets go of its bodies in its destructor, but the body from
 * TQxCircleWire is left to the caller.
 */
#include "testkit/SheetMetalBench.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "attributes/FlangeTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "testkit/BuilderBench.h"
#include "testkit/OrientBench.h"

using KRV::position;

// Six planar faces form a unit cube, with a cylindrical face standing apart from it. Corners are
// shared by coordinates and edges by vertex pair, so the 24 face sides come down to 12 edges and
// neighbouring faces really meet.
TQxBendBody::TQxBendBody() {
    std::map<std::tuple<double, double, double>, VERTEX*> vertices;
    auto vertex = [&](const position& p) {
        // The lookup needs exactly equal coordinates, which holds because the corners are written
        // as 0 and 1. A new key starts null and is filled through the reference.
        VERTEX*& v = vertices[{p.x(), p.y(), p.z()}];
        if (v == nullptr) v = KRV::make_vertex(p);
        return v;
    };
    std::map<std::pair<VERTEX*, VERTEX*>, EDGE*> edges;
    auto face = [&](const std::vector<position>& corners) {
        std::vector<EDGE*> loop;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            VERTEX* a = vertex(corners[i]);
            VERTEX* b = vertex(corners[(i + 1) % corners.size()]);
            // Ordering the two pointers makes the key independent of direction. The profile's last
            // side runs from (1,0,0) to (0,0,0), and the front's first side runs the other way yet
            // finds the same edge. The edge keeps the direction of the face that made it.
            EDGE*& e = edges[{std::min(a, b), std::max(a, b)}];
            if (e == nullptr) e = KRV::make_straight_edge(a, b);
            loop.push_back(e);
        }
        return KRV::make_planar_face(loop);
    };
    profile = face({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    front = face({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    right = face({{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}});
    rear = face({{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}});
    left = face({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}});
    back = face({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    // Sine 0 and cosine 1 make the cone a cylinder, here of radius 1 about x = 3. It spans x from
    // 2 to 4, clear of the cube, and is given no loops.
    barrel = new FACE(new CONE(cone(ellipse({3, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0.0, 1.0)), FORWARD);
    VERTEX* o = vertex({0, 0, 0});
    VERTEX* x = vertex({1, 0, 0});
    // The edge shared by the profile and the front, made straight like the others. `at` throws if
    // the pair is absent, where operator[] would add a null edge.
    intcurveEdge = edges.at({std::min(o, x), std::max(o, x)});
    faces = {profile, front, right, rear, left, back, barrel};
    body = KRV::make_body(faces);
}

TQxBendBody::~TQxBendBody() {
    if (body != nullptr) body->lose();
}

TQxBendWire::TQxBendWire(const std::vector<position>& points, bool closed) {
    // Numbering starts at the default 1, so the edges carry profile numbers 1, 2 and so on.
    body = TQxTaggedWire(points, closed);
    wire = body->wire();
    ENTITY_LIST list;
    api_get_edges(body, list);
    for (int i = 0; i < list.count(); ++i) edges.push_back(static_cast<EDGE*>(list[i]));
}

TQxBendWire::~TQxBendWire() {
    if (body != nullptr) body->lose();
}

namespace {

// Makes its own vertices and edges on every call, so no two squares share topology.
FACE* Square(double z) {
    VERTEX* v[4] = {KRV::make_vertex({0, 0, z}), KRV::make_vertex({1, 0, z}), KRV::make_vertex({1, 1, z}),
                    KRV::make_vertex({0, 1, z})};
    std::vector<EDGE*> loop;
    for (int i = 0; i < 4; ++i) loop.push_back(KRV::make_straight_edge(v[i], v[(i + 1) % 4]));
    return KRV::make_planar_face(loop);
}

} // namespace

TQxBentFlange::TQxBentFlange(const KRVTQxFeatureIdentifier& feature) {
    // The squares lie at z = 0 to 14. The index ranges below divide them into named groups without
    // overlap.
    for (int i = 0; i < 15; ++i) faces.push_back(Square(i));
    body = KRV::make_body(faces);
    nearCap = faces[0];
    front = {faces[1], faces[2], faces[3]};
    back = {faces[4], faces[5], faces[6]};
    side1 = faces[7];
    side2 = faces[8];
    reliefChain = {faces[9], faces[10], faces[11]};
    reliefRing = {faces[12], faces[13], faces[14]};
    // Links a run into a path that starts at nearCap. For front this gives front[0] nearCap and
    // front[1], front[1] its two neighbours, and front[2] only front[1].
    auto chain = [&](const std::vector<FACE*>& run) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            std::vector<FACE*>& n = neighbours[run[i]];
            n.push_back(i == 0 ? nearCap : run[i - 1]);
            if (i + 1 < run.size()) n.push_back(run[i + 1]);
        }
    };
    neighbours[nearCap] = {front[0], back[0], side1, side2, reliefChain[0], reliefRing[0]};
    chain(front);
    chain(back);
    chain(reliefChain);
    neighbours[side1] = {nearCap};
    neighbours[side2] = {nearCap};
    // Unlike a chain, the ring closes: each of its faces touches the other two, and only the first
    // touches nearCap. A walk along it can therefore come back to where it began.
    neighbours[reliefRing[0]] = {nearCap, reliefRing[1], reliefRing[2]};
    neighbours[reliefRing[1]] = {reliefRing[0], reliefRing[2]};
    neighbours[reliefRing[2]] = {reliefRing[1], reliefRing[0]};

    wireBody = TQxTaggedWire({{0, 0, -1}, {1, 0, -1}, {2, 0, -1}, {3, 0, -1}, {4, 0, -1}}, false);
    ENTITY_LIST list;
    api_get_edges(wireBody, list);
    for (int i = 0; i < list.count(); ++i) wireEdges.push_back(static_cast<EDGE*>(list[i]));

    using Id = KRVTQxFlangeProgenitorId;
    KRV::api_bracket([&] {
        // The attribute attaches itself to the face it is given, so the pointer is not kept.
        auto name = [&](FACE* f, std::uint32_t side, std::uint32_t nearFar, std::uint32_t extrude, std::uint32_t a,
                        std::uint32_t b, bool relief) {
            KRVTQxGenTag g;
            g.SetSMFFaceTag(a, b);
            if (relief) g.SetSMFCornerRelief();
            new TQxFlangeTagAttrib(f, feature,
                                   Id(static_cast<Id::ESideType>(side), static_cast<Id::ENearFarCapType>(nearFar),
                                      static_cast<Id::EExtrudeCapType>(extrude), KRVTQxEmbeddedName(50), g));
        };
        name(nearCap, 0, 1, 0, 0, 0, false);
        // The offsets keep the first words apart: front[1] gets 12 and 22, reliefRing[2] gets 76
        // and 0. Front and back also differ in the extrude value, 1 against 2, while relief faces
        // have zero in all three and the corner relief mark instead.
        for (std::uint32_t i = 0; i < 3; ++i) {
            name(front[i], 0, 0, 1, 11 + i, 21 + i, false);
            name(back[i], 0, 0, 2, 31 + i, 41 + i, false);
            name(reliefChain[i], 0, 0, 0, 71 + i, 0, true);
            name(reliefRing[i], 0, 0, 0, 74 + i, 0, true);
        }
        name(side1, 1, 0, 0, 61, 62, false);
        name(side2, 2, 0, 0, 63, 64, false);
        // The wire's own tags give way to the bend's names.
        for (EDGE* e : wireEdges)
            while (TQxGenTagAttrib* t = TQxGenTagAttrib::FindOn(e)) t->lose();
        // One row per wire edge. Edge 1 is skipped below and stays without a generated tag; its
        // zero row only keeps the indices aligned. Edges 0 and 3 are marked as bends, and edge 2
        // has words but no bend mark.
        const std::uint32_t words[4][2] = {{5, 6}, {0, 0}, {7, 8}, {9, 10}};
        for (std::size_t i = 0; i < wireEdges.size() && i < 4; ++i) {
            if (i == 1) continue;
            KRVTQxGenTag g;
            g.SetSMFFaceTag(words[i][0], words[i][1]);
            if (i != 2) g.SetSMFBend();
            new TQxGenTagAttrib(wireEdges[i], KRVTQxFeatureIdentifier(), g);
        }
    });
}

// The wire is a body of its own, so it has to be let go separately.
TQxBentFlange::~TQxBentFlange() {
    if (body != nullptr) body->lose();
    if (wireBody != nullptr) wireBody->lose();
}

void TQxBentFlange::ScriptNeighbours(TQxBuilderHost& host) const {
    for (const auto& [face, around] : neighbours) host.AnswerFor("get_all_adjacent_faces", face, around);
}

// One closed edge starts and ends at the same vertex. The vertex lies along +x from the centre,
// where the circle's parameter is 0: radius 2 about the origin puts it at (2,0,0). No tag is put
// on the edge.
BODY* TQxCircleWire(const KRV::position& centre, double radius) {
    VERTEX* v = KRV::make_vertex(centre + KRV::vector3d(radius, 0, 0));
    CURVE* circle = KRV::make_curve(ellipse(centre, {0, 0, 1}, {radius, 0, 0}, 1.0));
    auto* wire = new WIRE;
    // acos(-1) is pi, so the range is one full turn.
    wire->add_coedge(new COEDGE(new EDGE(v, v, circle, 0.0, 2.0 * std::acos(-1.0)), FORWARD));
    auto* body = new BODY;
    body->add_wire(wire);
    return body;
}
