/*
 * Builds the slice carriers, match marks and wire bodies the slice tests need, each construction
 * run through Made as one kernel call. The pointer is set inside the lambda and handed out after
 * the call has succeeded, since a failed step throws first. Bodies go to Keep, which ties their
 * life to the fixture; carriers and marks are not kept, as they sit on the entity passed in.
 */
#include "testkit/SliceBench.h"

#include <cmath>
#include <stdexcept>

#include "attributes/AttribTagCarriers.h"
#include "attributes/ContourMatchAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

void TQxSliceBench::Made(const std::function<void()>& f) {
    if (!KRV::api_bracket([&] { f(); }).ok()) throw std::runtime_error("a slice fixture step failed");
}

TQxAttribTagSliceProgenitor* TQxSliceBench::Carrier(ENTITY* on, const KRVTQxSliceProgenitorId& id, CURVE* first,
                                                    CURVE* second, int state) {
    TQxAttribTagSliceProgenitor* c = nullptr;
    Made([&] {
        c = new TQxAttribTagSliceProgenitor(on, id, first, second);
        // A state of 0 is not written, so such a carrier keeps the status its constructor gave it.
        if (state != 0) c->set_state(state);
    });
    return c;
}

TQxContourMatchAttrib* TQxSliceBench::Mark(ENTITY* on, std::uint32_t kind, const KRVTQxGenTag& tag,
                                           std::uint32_t name) {
    TQxContourMatchAttrib* m = nullptr;
    Made([&] { m = new TQxContourMatchAttrib(on, kind, tag, KRVTQxEmbeddedName(name)); });
    return m;
}

BODY* TQxSliceBench::Wire(const std::vector<KRV::position>& points, bool closed) {
    BODY* b = nullptr;
    Made([&] { b = KRV::make_wire(points, closed); });
    return Keep(b);
}

BODY* TQxSliceBench::ClosedWire(const KRV::position& centre) {
    BODY* b = nullptr;
    Made([&] {
        VERTEX* v = KRV::make_vertex(centre + KRV::vector3d(1, 0, 0));
        auto* circle = new ELLIPSE(centre, KRV::vector3d(0, 0, 1), KRV::vector3d(1, 0, 0), 1.0);
        auto* wire = new WIRE;
        // Both ends are the one vertex at centre + (1, 0, 0), where the circle's parameter 0 lies;
        // the range 0 to 2 pi makes one full turn.
        wire->add_coedge(new COEDGE(new EDGE(v, v, circle, 0.0, 2 * std::acos(-1.0)), FORWARD));
        b = new BODY;
        b->add_wire(wire);
    });
    return Keep(b);
}

BODY* TQxSliceBench::ShellWire(const std::vector<KRV::position>& points) {
    BODY* b = nullptr;
    Made([&] {
        auto* wire = new WIRE;
        VERTEX* at = KRV::make_vertex(points.front());
        // The end of each edge is the start of the next, so neighbours share a vertex: n points
        // give n - 1 edges and an open chain. The list must not be empty, as front() has been read
        // by now.
        for (std::size_t i = 1; i < points.size(); ++i) {
            VERTEX* next = KRV::make_vertex(points[i]);
            wire->add_coedge(new COEDGE(KRV::make_straight_edge(at, next), FORWARD));
            at = next;
        }
        auto* shell = new SHELL;
        shell->add_wire(wire);
        auto* lump = new LUMP;
        lump->add_shell(shell);
        b = new BODY;
        b->add_lump(lump);
    });
    return Keep(b);
}

std::vector<EDGE*> TQxSliceBench::EdgesOf(ENTITY* root) { return TQxListedOf<EDGE>(api_get_edges, root); }
std::vector<VERTEX*> TQxSliceBench::VerticesOf(ENTITY* root) { return TQxListedOf<VERTEX>(api_get_vertices, root); }
