/*
 * Builds small loft models for tests: section wires with sketch names, the body that lies on them,
 * and the records that tie one to the other. In the polygon loft the constructor makes wires and
 * grid, naming hangs sketch tags on the section entities, and the loft step turns those entities
 * into carriers and joins them to the grid's faces, edges and vertices through annotations. The
 * record helper does the tie by hand instead, from carriers to records to host entries. Model
 * changes run inside kernel brackets, and builders that return a body leave losing it to the
 * caller.
 */
#include "testkit/LoftBench.h"

#include <cmath>

#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"
#include "testkit/BuilderBench.h"

using KRV::position;

namespace {

// The first point is not repeated at the end; closing the chain is left to the wire or grid
// builder. With n = 4, k = 1 gives a quarter turn and so about (0, 1, z): coordinates are rounded,
// not exact zeros.
std::vector<position> Section(std::size_t n, double z) {
    std::vector<position> points;
    for (std::size_t k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * static_cast<double>(k) / static_cast<double>(n);
        points.push_back({std::cos(a), std::sin(a), z});
    }
    return points;
}

// The chain's coedges in wire order.
std::vector<COEDGE*> CoedgesOf(BODY* wireBody) {
    std::vector<COEDGE*> out;
    // An open chain ends on null, a closed one on meeting its first coedge again. The empty test
    // lets the first coedge in and keeps front() off an empty vector.
    for (COEDGE* c = wireBody->wire()->coedge(); c != nullptr && (out.empty() || c != out.front()); c = c->next())
        out.push_back(c);
    return out;
}

// The setter passed in decides whether the number becomes an edge or a vertex tag, so one helper
// serves both.
KRVTQxGenTag SketchTag(void (KRVTQxGenTag::*set)(std::uint32_t), std::uint32_t number) {
    KRVTQxGenTag t;
    (t.*set)(number);
    return t;
}

BODY* WireOf(EDGE* edge) {
    auto* wire = new WIRE;
    wire->add_coedge(new COEDGE(edge, FORWARD));
    auto* body = new BODY;
    body->add_wire(wire);
    return body;
}

} // namespace

TQxLoftedPolygon::TQxLoftedPolygon(std::size_t edges, std::size_t sectionCount) {
    const outcome made = KRV::api_bracket([&] {
        for (std::size_t s = 0; s < sectionCount; ++s) {
            sections.push_back(KRV::make_wire(Section(edges, static_cast<double>(s)), true));
            sectionEdges.emplace_back();
            sectionVertices.emplace_back();
            // A closed wire has as many vertices as edges, so taking each coedge's start lists
            // every vertex once and gives edge k and vertex k the same index.
            for (COEDGE* c : CoedgesOf(sections.back())) {
                sectionEdges.back().push_back(c->edge());
                sectionVertices.back().push_back(c->start());
            }
        }
        grid = std::make_unique<TQxQuadGrid>(Section(edges, 0.0), true, static_cast<int>(sectionCount) - 1, true);
    });
    // Set only once the bracket has succeeded, so a null body tells the caller that the build
    // failed.
    if (made.ok()) body = grid->body;
}

TQxLoftedPolygon::~TQxLoftedPolygon() {
    // The step is finished while the sections and the grid it worked on still exist.
    step.finish();
    KRV::api_bracket([&] {
        // Reset here rather than left to member destruction, which would run after the bracket has
        // closed.
        grid.reset();
        for (BODY* b : sections) b->lose();
    });
}

VERTEX* TQxLoftedPolygon::GridVertex(std::size_t level, std::size_t k) const { return grid->rows[level][k]->start(); }

void TQxLoftedPolygon::NameSectionsAsSketch(const KRVTQxFeatureIdentifier& sketch) {
    KRV::api_bracket([&] {
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (std::size_t k = 0; k < sectionEdges[s].size(); ++k) {
                // For s = 1, k = 2 the edge gets 203 and the vertex 253. Edge and vertex numbers
                // stay apart for up to 50 edges a section.
                new TQxGenTagAttrib(sectionEdges[s][k], sketch,
                                    SketchTag(&KRVTQxGenTag::SetProfileEdgeTag, EdgeNumber(s, k)));
                new TQxGenTagAttrib(sectionVertices[s][k], sketch,
                                    SketchTag(&KRVTQxGenTag::SetProfileVertexTag, VertexNumber(s, k)));
            }
    });
}

void TQxLoftedPolygon::Loft() {
    KRV::api_bracket([&] {
        auto carrierOf = [&](ENTITY* input) -> ENTITY* {
            const std::vector<ATTRIB_TAG*> made = step.consume(input);
            // An input without a carrier still yields a null entry, which keeps the carrier rows
            // in step with the section indices.
            return carriers[input] = made.empty() ? nullptr : made.front();
        };
        const std::size_t levels = sections.size();
        const std::size_t n = sectionEdges.front().size();
        std::vector<std::vector<ENTITY*>> edgeCarriers(levels), vertexCarriers(levels);
        // All carriers are made before any annotation, since an inner section serves two storeys:
        // with three sections, those of section 1 are used by storeys 0 and 1, yet each input is
        // consumed once.
        for (std::size_t s = 0; s < levels; ++s)
            for (std::size_t k = 0; k < n; ++k) {
                edgeCarriers[s].push_back(carrierOf(sectionEdges[s][k]));
                vertexCarriers[s].push_back(carrierOf(sectionVertices[s][k]));
            }
        auto annotate = [&](auto* a) { annotations.push_back(a); };
        auto list = [&](std::vector<ENTITY*> members) -> ENTITY* { return step.list(std::move(members)); };
        // Face and edge annotations alternate, so the lateral face of storey s, side k is
        // annotations[2 * (s * n + k)]. With n = 4 and three sections these fill 0 to 15, the caps
        // take 16 and 17, and the end edges and vertices follow from 18.
        for (std::size_t s = 0; s + 1 < levels; ++s)
            for (std::size_t k = 0; k < n; ++k) {
                annotate(step.annotate<SKIN_ANNO_LAT_FACE>(list({edgeCarriers[s][k], edgeCarriers[s + 1][k]}),
                                                           static_cast<ENTITY*>(grid->quads[s][k])));
                annotate(step.annotate<SKIN_ANNO_LAT_EDGE>(list({vertexCarriers[s][k], vertexCarriers[s + 1][k]}),
                                                           static_cast<ENTITY*>(grid->columns[s][k])));
            }
        const std::size_t last = levels - 1;
        // A cap stems from its whole section and so takes a list of every edge carrier; the edges
        // and vertices below stem from one entity each and take its carrier directly.
        annotate(step.annotate<SKIN_ANNO_START_FACE>(list(edgeCarriers[0]), static_cast<ENTITY*>(grid->bottom)));
        annotate(step.annotate<SKIN_ANNO_END_FACE>(list(edgeCarriers[last]), static_cast<ENTITY*>(grid->top)));
        for (std::size_t k = 0; k < n; ++k) {
            annotate(step.annotate<SKIN_ANNO_START_EDGE>(edgeCarriers[0][k], static_cast<ENTITY*>(grid->rows[0][k])));
            annotate(step.annotate<SKIN_ANNO_END_EDGE>(edgeCarriers[last][k], static_cast<ENTITY*>(grid->rows[last][k])));
            annotate(step.annotate<SKIN_ANNO_START_VERTEX>(vertexCarriers[0][k], static_cast<ENTITY*>(GridVertex(0, k))));
            annotate(step.annotate<SKIN_ANNO_END_VERTEX>(vertexCarriers[last][k],
                                                         static_cast<ENTITY*>(GridVertex(last, k))));
        }
    });
}

BODY* TQxCircleSection(const KRVTQxFeatureIdentifier& sketch, std::uint32_t number) {
    BODY* body = nullptr;
    KRV::api_bracket([&] {
        auto* circle = new ELLIPSE(ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0));
        // The vertex must sit where the curve starts: parameter 0 lies on the major axis, at (1,
        // 0, 0), and a full turn comes back to it.
        VERTEX* v = KRV::make_vertex({1, 0, 0});
        auto* edge = new EDGE(v, v, circle, 0.0, 6.283185307179586);
        new TQxGenTagAttrib(edge, sketch, SketchTag(&KRVTQxGenTag::SetProfileEdgeTag, number));
        body = WireOf(edge);
    });
    return body;
}

BODY* TQxPointSection(const KRVTQxFeatureIdentifier& sketch, const position& p, std::uint32_t number) {
    BODY* body = nullptr;
    KRV::api_bracket([&] {
        VERTEX* v = KRV::make_vertex(p);
        // The line's direction does not matter, because the parameter range 0 to 0 keeps the edge
        // at p.
        auto* edge = new EDGE(v, v, new STRAIGHT(straight(p, {1, 0, 0})), 0.0, 0.0);
        new TQxGenTagAttrib(v, sketch, SketchTag(&KRVTQxGenTag::SetProfileVertexTag, number));
        body = WireOf(edge);
    });
    return body;
}

BODY* TQxNumberedWire(const std::vector<position>& points, const std::vector<std::uint32_t>& edgeNumbers,
                      const std::vector<std::uint32_t>& vertexNumbers, bool closed) {
    BODY* body = nullptr;
    KRV::api_bracket([&] {
        body = KRV::make_wire(points, closed);
        const std::vector<COEDGE*> coedges = CoedgesOf(body);
        auto name = [](ENTITY* e, void (KRVTQxGenTag::*set)(std::uint32_t), std::uint32_t number) {
            if (number != 0) new TQxGenTagAttrib(e, KRVTQxFeatureIdentifier(), SketchTag(set, number));
        };
        // Either number list may be shorter than the chain; entities past its end stay unnamed.
        for (std::size_t i = 0; i < coedges.size(); ++i) {
            if (i < edgeNumbers.size()) name(coedges[i]->edge(), &KRVTQxGenTag::SetProfileEdgeTag, edgeNumbers[i]);
            if (i < vertexNumbers.size()) name(coedges[i]->start(), &KRVTQxGenTag::SetProfileVertexTag, vertexNumbers[i]);
        }
        // An open chain has one vertex more than it has coedges, reachable only as the last one's
        // end. Three points give two coedges: their starts take numbers 0 and 1, this end takes
        // number 2. In a closed chain that end is the first vertex, already handled.
        if (!closed && !coedges.empty() && coedges.size() < vertexNumbers.size())
            name(coedges.back()->end(), &KRVTQxGenTag::SetProfileVertexTag, vertexNumbers[coedges.size()]);
    });
    return body;
}

ENTITY* TQxSkinRecords::Carrier(ENTITY* on, const KRVTQxOrderedGenTag& tag) {
    ENTITY* made = nullptr;
    KRV::api_bracket([&] { made = new TQxAttribTagEmbeddedOrderedGenTag(on, tag); });
    return made;
}

ENTITY* TQxSkinRecords::CarrierOfName(ENTITY* named, const KRVTQxOrderCountData& count) {
    // The order count is joined to the name found now, so the entity must be named before this
    // call.
    const TQxGenTagAttrib* g = TQxGenTagAttrib::FindOn(named);
    return g == nullptr ? nullptr : Carrier(named, KRVTQxOrderedGenTag(g->GetGenTag(), count));
}

void* TQxSkinRecords::Record(std::int32_t type, const std::vector<Datum>& data, bool numbers) {
    ProgenitorRecord::Places places;
    places.type = type;
    // Each datum adds one carrier and, if wanted, two numbers: flags (1, 0) and (2, 1) give the
    // list 1, 0, 2, 1.
    for (const Datum& d : data) {
        places.list.push_back(d.carrier);
        if (!numbers) continue;
        places.numbers.push_back(d.whole);
        places.numbers.push_back(d.second);
    }
    // Cast to the base before the type is lost in void*, so a reader must cast back to
    // ProgenitorRecord*, not to the derived record.
    return static_cast<ProgenitorRecord*>(step.record<SkinProgenitor>(std::move(places)));
}

void TQxSkinRecords::File(ENTITY* entity, const std::vector<void*>& records) {
    // The context is the address of this object's step, so entity and records are filed under the
    // same operation.
    m_host.AddAnnotatedEntity(Context(), entity);
    for (void* r : records) m_host.AddProgenitor(Context(), entity, r);
}

TQxTwoPointLoft::TQxTwoPointLoft() {
    const outcome made = KRV::api_bracket([&] {
        low = KRV::make_vertex({0, 0, -1});
        high = KRV::make_vertex({0, 0, 1});
        VERTEX* a = KRV::make_vertex({1, 0, 0});
        VERTEX* b = KRV::make_vertex({-1, 0, 0});
        first[0] = KRV::make_straight_edge(low, a);
        first[1] = KRV::make_straight_edge(a, high);
        second[0] = KRV::make_straight_edge(low, b);
        second[1] = KRV::make_straight_edge(b, high);
        // The two faces share all four edges but list them in opposite order: this one goes low,
        // a, high, b, the next low, b, high, a, which turns them against each other.
        faces[0] = KRV::make_planar_face({first[0], first[1], second[1], second[0]});
        faces[1] = KRV::make_planar_face({second[0], second[1], first[1], first[0]});
        body = KRV::make_body({faces[0], faces[1]});
    });
    // The body may have been assigned before the bracket failed; clearing it leaves the destructor
    // nothing to lose.
    if (!made.ok()) body = nullptr;
}

TQxTwoPointLoft::~TQxTwoPointLoft() {
    KRV::api_bracket([&] {
        if (body != nullptr) body->lose();
    });
}
