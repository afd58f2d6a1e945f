#include "testkit/SheetMetalBench.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/OrientBench.h"

using KRV::position;

TQxBendBody::TQxBendBody() {
    std::map<std::tuple<double, double, double>, VERTEX*> vertices;
    auto vertex = [&](const position& p) {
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
    barrel = new FACE(new CONE(cone(ellipse({3, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0.0, 1.0)), FORWARD);
    VERTEX* o = vertex({0, 0, 0});
    VERTEX* x = vertex({1, 0, 0});
    intcurveEdge = edges.at({std::min(o, x), std::max(o, x)});
    faces = {profile, front, right, rear, left, back, barrel};
    body = KRV::make_body(faces);
}

TQxBendBody::~TQxBendBody() {
    if (body != nullptr) body->lose();
}

TQxBendWire::TQxBendWire(const std::vector<position>& points, bool closed) {
    body = TQxTaggedWire(points, closed);
    wire = body->wire();
    ENTITY_LIST list;
    api_get_edges(body, list);
    for (int i = 0; i < list.count(); ++i) edges.push_back(static_cast<EDGE*>(list[i]));
}

TQxBendWire::~TQxBendWire() {
    if (body != nullptr) body->lose();
}
