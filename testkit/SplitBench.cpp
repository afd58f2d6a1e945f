/*
 * Makes the blank and the tools of a split, names them, and wraps the modelling step's calls for
 * the split tests. The constructor registers the progenitor builder last, once the names and the
 * tool marks are there for it to read, and the carriers and annotations are then asked of `step`.
 * The destructor finishes the step, takes the builder down and loses the entities, in that order.
 */
#include "testkit/SplitBench.h"

#include <stdexcept>
#include <utility>

#include "attributes/SplitMarkerAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"

namespace {

// Turns a failed kernel call into an exception, so a test stops at the broken step and does not go
// on with null pointers.
void InKernelCall(const std::function<void()>& f) {
    if (!KRV::api_bracket([&] { f(); }).ok()) throw std::runtime_error("a split fixture step failed");
}

} // namespace

TQxSplitImprint::TQxSplitImprint(TQxProgenitorBldrSplit* given) {
    InKernelCall([&] {
        blank = KRV::make_block({0, 0, 0}, {1, 1, 1});
        toolSheet = KRV::make_sheet({{-1, -1, 0.5}, {2, -1, 0.5}, {2, 2, 0.5}, {-1, 2, 0.5}});
        toolWire = KRV::make_wire({{-1, 0.5, 0.5}, {2, 0.5, 0.5}}, false);
    });
    faces = TQxListedOf<FACE>(api_get_faces, blank);
    edges = TQxListedOf<EDGE>(api_get_edges, blank);
    vertices = TQxListedOf<VERTEX>(api_get_vertices, blank);
    toolFace = TQxListedOf<FACE>(api_get_faces, toolSheet).front();
    toolEdge = TQxListedOf<EDGE>(api_get_edges, toolWire).front();
    // The counter starts afresh for each kind of entity, far enough apart that the ranges cannot
    // meet: 12 edges from 21 end at 32, below the vertices' 41.
    std::uint32_t n = 11;
    for (FACE* f : faces) names.names[f] = KRVTQxEmbeddedName(n++);
    n = 21;
    for (EDGE* e : edges) names.names[e] = KRVTQxEmbeddedName(n++);
    n = 41;
    for (VERTEX* v : vertices) names.names[v] = KRVTQxEmbeddedName(n++);
    names.names[toolFace] = KRVTQxEmbeddedName(5);
    names.names[toolEdge] = KRVTQxEmbeddedName(6);
    InKernelCall([&] {
        new TQxToolBodyEntityAttrib(toolFace);
        new TQxToolBodyEntityAttrib(toolEdge);
    });
    // The default builder is given the address of the member `names`, so it must not be used after
    // the fixture. A builder passed in goes through the same clean-up call in the destructor, so
    // the caller hands it over.
    progenitorBuilder = given != nullptr ? given : TQxTagBldrSplit::CreateProgenitorBldrSplit(true, &names);
    KRVTQxTagBuilder::SetAttribTagCallbacks(progenitorBuilder);
}

TQxSplitImprint::~TQxSplitImprint() {
    step.finish();
    KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(progenitorBuilder);
    // Topology first, then what no topology uses any longer (the history keeps lost
    // entities, so asking a lost one is safe).
    KRV::api_bracket([&] {
        for (BODY* b : {blank, toolSheet, toolWire})
            if (b != nullptr) b->lose();
        // Losing a vertex takes its edges along, so the vertices go before the other kept
        // entities. The is_lost test keeps the second pass from losing again what went with the
        // first.
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            if (!(*it)->is_lost() && dynamic_cast<VERTEX*>(*it) != nullptr) (*it)->lose();
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            if (!(*it)->is_lost()) (*it)->lose();
    });
}

ATTRIB_TAG* TQxSplitImprint::Consume(ENTITY* entity) {
    std::vector<ATTRIB_TAG*> made;
    InKernelCall([&] { made = step.consume(entity); });
    return made.empty() ? nullptr : made.front();
}

IMPRINT_ANNOTATION* TQxSplitImprint::Imprint(ENTITY* toolCarrier, ENTITY* blankCarrier, ENTITY* made) {
    IMPRINT_ANNOTATION* a = nullptr;
    InKernelCall([&] { a = step.annotate<IMPRINT_ANNOTATION>(toolCarrier, blankCarrier, made); });
    return a;
}

EE_LIST* TQxSplitImprint::List(std::vector<ENTITY*> members) {
    EE_LIST* l = nullptr;
    InKernelCall([&] { l = step.list(std::move(members)); });
    return l;
}

VERTEX* TQxSplitImprint::FreeVertex(const KRV::position& p) {
    VERTEX* v = nullptr;
    InKernelCall([&] { v = KRV::make_vertex(p); });
    return Keep(v);
}

EDGE* TQxSplitImprint::FreeEdge(const KRV::position& from, const KRV::position& to) {
    EDGE* e = nullptr;
    // The edge itself is not kept, because it goes when its two kept vertices are lost.
    InKernelCall([&] { e = KRV::make_straight_edge(Keep(KRV::make_vertex(from)), Keep(KRV::make_vertex(to))); });
    return e;
}

CURVE* TQxSplitImprint::Line(const KRV::position& root, const KRV::vector3d& direction) {
    CURVE* c = nullptr;
    InKernelCall([&] { c = new STRAIGHT(root, direction); });
    return Keep(c);
}

std::vector<ENTITY*> TQxSplitImprint::Annotations() const {
    return {step.annotations().begin(), step.annotations().end()};
}
