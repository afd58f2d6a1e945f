/*
 * Builds bodies whose edge directions and face senses are fixed by the construction, and attaches
 * tags to entities. The grid raises a polyline into storeys of four-sided faces, and the cylinder
 * is put together directly from curves, coedges and loops. Both objects lose their body when
 * destroyed, whereas the tagged wire is handed to the caller. The tag functions create an
 * attribute on the given entity inside a kernel bracket, with an empty feature identifier.
 */
#include "testkit/OrientBench.h"

#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/NameTable.h"

using KRV::position;

namespace {

// Levels are one unit apart in z, whatever the polyline's own heights are.
position Raised(const position& p, int level) { return {p.x(), p.y(), p.z() + level}; }

} // namespace

TQxQuadGrid::TQxQuadGrid(const std::vector<position>& polyline, bool closed, int storeys, bool caps,
                         bool splitTopRow) {
    const std::size_t points = polyline.size();
    // Four points give four segments when closed and three when open. The subtraction is unsigned,
    // so an open polyline must not be empty.
    const std::size_t segments = closed ? points : points - 1;
    // One more level than storeys: v[s][k] is point k at level s, shared by the edges that meet
    // there.
    std::vector<std::vector<VERTEX*>> v(static_cast<std::size_t>(storeys) + 1);
    for (int s = 0; s <= storeys; ++s)
        for (const position& p : polyline) v[static_cast<std::size_t>(s)].push_back(KRV::make_vertex(Raised(p, s)));
    // The extra edges of a split top row segment, in its place.
    std::vector<EDGE*> splitSegment;
    for (std::size_t s = 0; s < v.size(); ++s) {
        rows.emplace_back();
        for (std::size_t k = 0; k < segments; ++k) {
            VERTEX* a = v[s][k];
            // The modulo matters only for the closing segment, which ends at point 0.
            VERTEX* b = v[s][(k + 1) % points];
            // True for just one segment, the last of the highest row: with two storeys and four
            // segments that is s = 2, k = 3.
            if (splitTopRow && s + 1 == v.size() && k + 1 == segments) {
                const position pa = a->geometry()->coords(), pb = b->geometry()->coords();
                VERTEX* mid = KRV::make_vertex(pa + 0.5 * (pb - pa));
                splitSegment = {KRV::make_straight_edge(a, mid), KRV::make_straight_edge(mid, b)};
                // Only the first half goes into the row, so rows[s][k] keeps one entry per
                // segment. The second half is reached through rowEdges.
                rows.back().push_back(splitSegment.front());
            } else {
                rows.back().push_back(KRV::make_straight_edge(a, b));
            }
        }
    }
    // Gives the one or two edges of a segment in polyline direction. Loops must take their edges
    // from here, or they would miss half of the split segment.
    auto rowEdges = [&](std::size_t s, std::size_t k) {
        if (!splitSegment.empty() && s + 1 == v.size() && k + 1 == segments) return splitSegment;
        return std::vector<EDGE*>{rows[s][k]};
    };
    for (std::size_t s = 0; s + 1 < v.size(); ++s) {
        columns.emplace_back();
        // Columns run upward, one per point, so an open polyline has one column more than it has
        // quads.
        for (std::size_t k = 0; k < points; ++k) columns.back().push_back(KRV::make_straight_edge(v[s][k], v[s + 1][k]));
        quads.emplace_back();
        for (std::size_t k = 0; k < segments; ++k) {
            // The loop goes down column k, along the lower row, up column k + 1 and back along the
            // upper row. The upper edges are therefore added in reverse: under the split the order
            // is second half, then first half, which keeps the chain connected.
            std::vector<EDGE*> loop{columns[s][k]};
            for (EDGE* e : rowEdges(s, k)) loop.push_back(e);
            loop.push_back(columns[s][(k + 1) % points]);
            const std::vector<EDGE*> upper = rowEdges(s + 1, k);
            loop.insert(loop.end(), upper.rbegin(), upper.rend());
            quads.back().push_back(KRV::make_planar_face(loop));
            faces.push_back(quads.back().back());
        }
    }
    if (caps && closed) {
        // Each cap runs against the quads, from the last segment back to the first.
        auto cap = [&](std::size_t s) {
            std::vector<EDGE*> loop;
            // The decrement sits in the test because k is unsigned: the body sees segments - 1
            // down to 0.
            for (std::size_t k = segments; k-- > 0;) {
                const std::vector<EDGE*> edges = rowEdges(s, k);
                loop.insert(loop.end(), edges.rbegin(), edges.rend());
            }
            return KRV::make_planar_face(loop);
        };
        bottom = cap(0);
        top = cap(v.size() - 1);
        // The face list ends up as bottom, quads by storey and segment, then top.
        faces.insert(faces.begin(), bottom);
        faces.push_back(top);
    }
    body = KRV::make_body(faces);
}

TQxQuadGrid::~TQxQuadGrid() {
    if (body != nullptr) body->lose();
}

// The argument is the curve parameter at which the top circle starts and ends; 0 puts its vertex
// straight above the bottom one.
TQxCylinder::TQxCylinder(double topSeam) {
    const double turn = 6.283185307179586;
    const ellipse base({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    auto circle = [&](double z, double seam) {
        auto* c = new ELLIPSE(ellipse({0, 0, z}, {0, 0, 1}, {1, 0, 0}, 1.0));
        // The vertex is evaluated from the curve at the start parameter, so it lies on the circle.
        // It serves as both ends of the edge, whose range is one full turn from there.
        VERTEX* v = KRV::make_vertex(c->equation().eval_position(seam));
        return new EDGE(v, v, c, seam, seam + turn);
    };
    bottomCircle = circle(0, 0);
    topCircle = circle(1, topSeam);
    auto disc = [](EDGE* e, const position& root, const KRV::vector3d& normal, REVBIT sense) {
        auto* face = new FACE(new PLANE(plane(root, normal)), FORWARD);
        auto* loop = new LOOP;
        face->add_loop(loop);
        loop->add_coedge(new COEDGE(e, sense));
        return face;
    };
    // Both circles run the same way about +z. This disc faces down, so its loop must take the
    // circle reversed; the top disc faces up and takes it forward.
    bottomDisc = disc(bottomCircle, {0, 0, 0}, {0, 0, -1}, REVERSED);
    // A cone with sine 0 and cosine 1 for its half-angle has straight walls, which makes it a
    // cylinder.
    barrel = new FACE(new CONE(cone(base, 0.0, 1.0)), FORWARD);
    // The barrel has two separate loops and no edge joining them. Each circle is used here in the
    // opposite sense to its disc, as a closed solid requires of an edge between two faces.
    for (auto [edge, sense] : {std::pair{bottomCircle, FORWARD}, std::pair{topCircle, REVERSED}}) {
        auto* loop = new LOOP;
        barrel->add_loop(loop);
        loop->add_coedge(new COEDGE(edge, sense));
    }
    topDisc = disc(topCircle, {0, 0, 1}, {0, 0, 1}, FORWARD);
    body = KRV::make_body({bottomDisc, barrel, topDisc});
}

TQxCylinder::~TQxCylinder() {
    if (body != nullptr) body->lose();
}

// The caller takes over the body. Numbers follow the kernel's edge listing: three edges with first
// = 5 get 5, 6 and 7.
BODY* TQxTaggedWire(const std::vector<position>& points, bool closed, std::uint32_t first) {
    BODY* wire = KRV::make_wire(points, closed);
    ENTITY_LIST list;
    api_get_edges(wire, list);
    for (int i = 0; i < list.count(); ++i) TQxGiveGenTag(list[i], first + static_cast<std::uint32_t>(i), 0, 0x2);
    return wire;
}

using tqx_testkit::Tag;

void TQxGiveGenTag(ENTITY* entity, std::uint32_t word0, std::uint32_t word1, std::uint32_t flags) {
    // The new attribute is constructed on the entity, so the pointer is not kept here.
    KRV::api_bracket([&] { new TQxGenTagAttrib(entity, KRVTQxFeatureIdentifier(), Tag(word0, word1, flags)); });
}

void TQxGiveSweepTag(ENTITY* entity, std::uint32_t word0, std::uint32_t word1, std::uint32_t flags) {
    KRV::api_bracket([&] { new TQxSweepGenTagAttrib(entity, KRVTQxFeatureIdentifier(), Tag(word0, word1, flags), 0); });
}

// All pairs go into a single attribute, in the order given, each with flags 0x4 and default order
// data.
void TQxGiveLoftTags(ENTITY* entity, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& words) {
    std::vector<KRVTQxOrderedGenTag> entries;
    for (auto [w0, w1] : words) entries.emplace_back(Tag(w0, w1, 0x4), KRVTQxOrderCountData());
    KRV::api_bracket([&] { new TQxOrderedGenTagAttrib(entity, KRVTQxFeatureIdentifier(), entries); });
}
