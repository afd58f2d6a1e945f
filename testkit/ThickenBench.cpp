/*
 * Builds the models a thicken and a mid-surface operation leave, and plays the operations' part
 * towards the builders. In both classes the constructor makes and names the bodies, a consuming
 * call (Thicken or Consume) collects the carriers, and the Record functions then tell the host
 * which carriers each entity came from. The lists are parallel: an index into the edges or faces
 * also finds the matching rim, source or carrier.
 */
#include "testkit/ThickenBench.h"

#include <algorithm>
#include <cmath>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BaseTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/ModelNames.h"

namespace {

// The face of the edge's coedges other than `not`, or null.
FACE* OtherFace(EDGE* edge, const FACE* other) {
    COEDGE* first = edge->coedge();
    // Goes once round the ring of partner coedges, stopping at the first one again or at a null
    // partner. A coedge without a loop has no face to offer and is passed over.
    for (COEDGE* c = first; c != nullptr;) {
        if (c->loop() != nullptr && c->loop()->face() != other) return c->loop()->face();
        c = c->partner();
        if (c == first) break;
    }
    return nullptr;
}

// Null stands for an entity that got no carrier, so lists filled from here keep one entry per
// entity and their indices stay in step.
ATTRIB_TAG* FirstCarrier(KRV::modelling_step& step, ENTITY* entity) {
    const std::vector<ATTRIB_TAG*> made = step.consume(entity);
    return made.empty() ? nullptr : made.front();
}

} // namespace

// ---- the thickened sheet

TQxThickenedSheet::TQxThickenedSheet() {
    KRV::api_bracket([&] { body = KRV::make_block({0, 0, 0}, {1, 1, 0.5}); });
    const std::vector<FACE*> faces = TQxListed<FACE>(body, api_get_faces);
    // Relies on the kernel listing a block's bottom face first and its top face second.
    input = faces[0];
    copy = faces[1];
    inputEdges = TQxListed<EDGE>(input, api_get_edges);
    inputVertices = TQxListed<VERTEX>(input, api_get_vertices);
    // Filled in the order of inputEdges, which lets Thicken pair rims[i] with edgeCarriers[i].
    for (EDGE* e : inputEdges) rims.push_back(OtherFace(e, input));
    names.names[input] = KRVTQxEmbeddedName(11);
    for (std::size_t i = 0; i < inputEdges.size(); ++i)
        names.names[inputEdges[i]] = KRVTQxEmbeddedName(21 + static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < inputVertices.size(); ++i)
        names.names[inputVertices[i]] = KRVTQxEmbeddedName(41 + static_cast<std::uint32_t>(i));
}

TQxThickenedSheet::~TQxThickenedSheet() {
    step.finish();
    KRV::api_bracket([&] {
        if (body != nullptr) body->lose();
    });
}

void TQxThickenedSheet::NameFaces(const KRVTQxFeatureIdentifier& feature) {
    KRV::api_bracket([&] {
        new TQxBaseTagAttrib(input, feature, 1);
        new TQxBaseTagAttrib(copy, feature, 1);
    });
}

bool TQxThickenedSheet::Thicken() {
    return KRV::api_bracket([&] {
               // The carriers are taken first because the annotations below refer to them. The
               // lists are appended to, so their indices match inputEdges and rims for one call
               // per fixture.
               faceCarrier = FirstCarrier(step, input);
               for (EDGE* e : inputEdges) edgeCarriers.push_back(FirstCarrier(step, e));
               const std::vector<ATTRIB_TAG*> copies = step.copy(input);
               // Without a copied carrier copyCarrier stays null and nothing is placed, but the
               // annotations are still made.
               if (!copies.empty()) {
                   copyCarrier = copies.front();
                   step.place(copyCarrier, copy);
               }
               copyAnnotation = step.annotate<COPY_ANNOTATION>(static_cast<ENTITY*>(faceCarrier),
                                                               static_cast<ENTITY*>(copy));
               annotations.push_back(copyAnnotation);
               for (std::size_t i = 0; i < rims.size(); ++i) {
                   ENTITY* none = nullptr;
                   rimAnnotations.push_back(step.annotate<SPLIT_ANNOTATION>(static_cast<ENTITY*>(edgeCarriers[i]),
                                                                            static_cast<ENTITY*>(rims[i]), none));
               }
               annotations.insert(annotations.end(), rimAnnotations.begin(), rimAnnotations.end());
           })
        .ok();
}

void TQxThickenedSheet::Record(TQxBuilderHost& host, ENTITY* entity, std::int32_t type, ATTRIB_TAG* carrier) {
    // The context is the fixture's own address, which keeps the records of two live fixtures apart
    // in the host.
    host.AddAnnotatedEntity(Context(), entity);
    host.AddProgenitor(Context(), entity, step.record<ThickenProgenitor>({type, {carrier}, {}, {}}));
}

// ---- the mid sheet

TQxMidSheet::TQxMidSheet() {
    KRV::api_bracket([&] {
        block = KRV::make_block({0, 0, 0}, {1, 1, 0.2});
        sheet = KRV::make_sheet({{0, 0, 0.1}, {1, 0, 0.1}, {1, 1, 0.1}, {0, 1, 0.1}});
    });
    blockFaces = TQxListed<FACE>(block, api_get_faces);
    for (std::size_t i = 0; i < blockFaces.size(); ++i)
        names.names[blockFaces[i]] = KRVTQxEmbeddedName(11 + static_cast<std::uint32_t>(i));
    face = TQxListed<FACE>(sheet, api_get_faces).front();
    edges = TQxListed<EDGE>(sheet, api_get_edges);
    vertices = TQxListed<VERTEX>(sheet, api_get_vertices);
    // front y = 0, back y = 1, left x = 0, right x = 1
    for (EDGE* e : edges) {
        // The midpoint decides the side, because an end point lies on two sides at once. The edge
        // from (0, 0) to (1, 0) has its middle at y = 0 and gets blockFaces[2], the front; the
        // middle (1, 0.5) fits none of the three tests and falls through to 5, the right.
        const KRV::position m = e->eval_position((e->start_param() + e->end_param()) / 2);
        const std::size_t side = std::abs(m.y()) < 1e-9 ? 2 : std::abs(m.y() - 1) < 1e-9 ? 3 : std::abs(m.x()) < 1e-9 ? 4 : 5;
        edgeSource.push_back(blockFaces[side]);
    }
    for (VERTEX* v : vertices) {
        std::vector<FACE*> sources;
        // The vertex at (0, 0) gets the front and left faces, in the order its edges are listed.
        // An edge that is not the sheet's own has no source and is skipped.
        for (EDGE* e : v->edges()) {
            const auto at = std::find(edges.begin(), edges.end(), e);
            if (at != edges.end()) sources.push_back(edgeSource[static_cast<std::size_t>(at - edges.begin())]);
        }
        vertexSources.push_back(sources);
    }
}

TQxMidSheet::~TQxMidSheet() {
    step.finish();
    KRV::api_bracket([&] {
        // The extra triangles stand on the sheet's edges, so their bodies go before the sheet.
        for (BODY* b : extras) b->lose();
        sheet->lose();
        block->lose();
    });
}

bool TQxMidSheet::Consume() {
    return KRV::api_bracket([&] {
               for (FACE* f : blockFaces) carriers.push_back(FirstCarrier(step, f));
           })
        .ok();
}

void TQxMidSheet::Record(TQxBuilderHost& host, ENTITY* entity, const std::vector<ENTITY*>& list) {
    host.AddAnnotatedEntity(Context(), entity);
    host.AddProgenitor(Context(), entity, step.record<MidsurfProgenitor>({0, {}, list, {}}));
}

void TQxMidSheet::RecordAll(TQxBuilderHost& host) {
    // Looks up a carrier by the face's place in blockFaces, so Consume() must have filled
    // `carriers` before this runs.
    auto carrierOf = [&](FACE* f) -> ENTITY* {
        return carriers[static_cast<std::size_t>(std::find(blockFaces.begin(), blockFaces.end(), f) - blockFaces.begin())];
    };
    Record(host, face, {carrierOf(blockFaces[0]), carrierOf(blockFaces[1])});
    for (std::size_t i = 0; i < edges.size(); ++i) Record(host, edges[i], {carrierOf(edgeSource[i])});
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        std::vector<ENTITY*> list;
        for (FACE* f : vertexSources[i]) list.push_back(carrierOf(f));
        Record(host, vertices[i], list);
    }
}

FACE* TQxMidSheet::AddFaceOn(EDGE* edge) {
    FACE* made = nullptr;
    KRV::api_bracket([&] {
        const KRV::position a = edge->start_pos();
        // The apex stands above the edge's start, at height 1 for the first extra face and 2 for
        // the second, so that two triangles on the same edge do not coincide.
        VERTEX* apex = KRV::make_vertex({a.x(), a.y(), 1.0 + static_cast<double>(extras.size())});
        EDGE* back = KRV::make_straight_edge(edge->end(), apex);
        EDGE* down = KRV::make_straight_edge(apex, edge->start());
        made = KRV::make_planar_face({edge, back, down});
        extras.push_back(KRV::make_body({made}));
    });
    return made;
}
