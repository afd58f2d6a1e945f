/*
 * Sets up small kernel models in the state an imprint or a thicken leaves behind, then raises that
 * operation's annotations so that the registered builders react. The constructor makes the
 * imprint's topology; Imprint and EmbossThicken each run in one kernel bracket, first collecting a
 * carrier per entity and then annotating with those carriers. Marks set through Wrap or
 * MarkImprintEdges therefore belong before these calls, if the carriers are to be made with them
 * present.
 */
#include "testkit/EmbossBench.h"

#include "attributes/AttribTagCarriers.h"
#include "attributes/EmbossTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/TopologyHook.h"
#include "platform/sibling/HvServices.h"
#include "platform/sibling/WrapperAttrib.h"
#include "testkit/ModelNames.h"

namespace {

// An emboss leaf already on the entity wins, and the step is then not asked. Otherwise the first
// carrier from consume is taken, or null when it yields none.
ATTRIB_TAG* FirstCarrier(KRV::modelling_step& step, ENTITY* entity) {
    if (auto* own = TQxAttribTagEmbossProgenitor::FindLeafOn(entity)) return own;
    const std::vector<ATTRIB_TAG*> made = step.consume(entity);
    return made.empty() ? nullptr : made.front();
}

// Both wires are made from these points in this order, so index i means the same side or corner in
// each.
const std::vector<KRV::position> c_square = {{0.5, 0.5, 1}, {1.5, 0.5, 1}, {1.5, 1.5, 1}, {0.5, 1.5, 1}};

} // namespace

bool TQxEmbossHost::get_ATTRIB_HVX_WrapperEntityProgenitor_data(ENTITY* entity, ENTITY*& wrapper, double& value) {
    if (TQxBuilderHost::get_ATTRIB_HVX_WrapperEntityProgenitor_data(entity, wrapper, value)) return true;
    const ATTRIB* mark =
        entity != nullptr ? find_attrib(entity, ATTRIB_HVX_TYPE, ATTRIB_HVX_WrapperEntityProgenitor_TYPE) : nullptr;
    if (mark == nullptr) return false;
    wrapper = static_cast<const ATTRIB_HVX_WrapperEntityProgenitor*>(mark)->wrapper();
    value = static_cast<const ATTRIB_HVX_WrapperEntityProgenitor*>(mark)->value();
    return true;
}

// ---- the imprint

TQxEmbossImprint::TQxEmbossImprint() {
    KRV::api_bracket([&] {
        block = KRV::make_block({0, 0, 0}, {2, 2, 1});
        profile = KRV::make_wire(c_square, true);
        imprinted = KRV::make_wire(c_square, true);
    });
    // Index 1 relies on the kernel listing a block's top face second.
    target = TQxListed<FACE>(block, api_get_faces)[1];
    profileEdges = TQxListed<EDGE>(profile, api_get_edges);
    profileVertices = TQxListed<VERTEX>(profile, api_get_vertices);
    newEdges = TQxListed<EDGE>(imprinted, api_get_edges);
    newVertices = TQxListed<VERTEX>(imprinted, api_get_vertices);
    names.names[target] = KRVTQxEmbeddedName(11);
    // One index serves edges and vertices because a closed wire has as many of each: the last
    // pass, i = 3, names edge 24 and vertex 34.
    for (std::size_t i = 0; i < profileEdges.size(); ++i) {
        names.names[profileEdges[i]] = KRVTQxEmbeddedName(21 + static_cast<std::uint32_t>(i));
        names.names[profileVertices[i]] = KRVTQxEmbeddedName(31 + static_cast<std::uint32_t>(i));
    }
}

TQxEmbossImprint::~TQxEmbossImprint() {
    // Finished while the bodies still exist, since its annotations refer to their topology.
    step.finish();
    KRV::api_bracket([&] {
        for (BODY* b : {block, profile, imprinted})
            if (b != nullptr) b->lose();
    });
}

void TQxEmbossImprint::Wrap(ENTITY* entity, ENTITY* wrapper, double value) {
    KRV::api_bracket([&] { new ATTRIB_HVX_WrapperEntityProgenitor(entity, wrapper, value); });
}

bool TQxEmbossImprint::Imprint() {
    return KRV::api_bracket([&] {
               toolCarriers.clear();
               // Carriers come before any annotation, because each annotation takes one as its
               // tool and one as its blank.
               for (EDGE* e : profileEdges) toolCarriers.push_back(FirstCarrier(step, e));
               blankCarrier = FirstCarrier(step, target);
               for (EDGE* e : newEdges) KRV::boolean_created_topology(e);
               for (VERTEX* v : newVertices) KRV::boolean_created_topology(v);
               ENTITY* blank = blankCarrier;
               auto imprint = [&](std::size_t i, ENTITY* made) {
                   ENTITY* tool = toolCarriers[i];
                   annotations.push_back(step.annotate<IMPRINT_ANNOTATION>(tool, blank, made));
               };
               // Edge 0 and vertex 0 share one annotation, so both loops below start at 1. Four
               // sides give 1 + 3 + 3 = 7 annotations.
               imprint(0, step.list({newEdges[0], newVertices[0]}));
               for (std::size_t i = 1; i < newEdges.size(); ++i) imprint(i, newEdges[i]);
               for (std::size_t i = 1; i < newVertices.size(); ++i) imprint(i, newVertices[i]);
           })
        .ok();
}

// ---- the thicken

KRVTQxGenTag TQxEmbossThickenedSheet::MarkerTag(std::size_t i) {
    KRVTQxGenTag tag;
    tag.SetProfileEdgeTag(31 + static_cast<std::uint32_t>(i));
    return tag;
}

double TQxEmbossThickenedSheet::MarkerPosition(std::size_t i) { return 0.125 * static_cast<double>(i + 1); }

void TQxEmbossThickenedSheet::MarkImprintEdges() {
    KRV::api_bracket([&] {
        for (std::size_t i = 0; i < inputEdges.size(); ++i)
            new TQxEmbossImprintTagAttrib(inputEdges[i], MarkerTag(i), 11, MarkerPosition(i));
    });
}

bool TQxEmbossThickenedSheet::EmbossThicken() {
    return KRV::api_bracket([&] {
               faceCarrier = FirstCarrier(step, input);
               for (EDGE* e : inputEdges) edgeCarriers.push_back(FirstCarrier(step, e));
               tweakAnnotation = step.annotate<TWEAK_ANNO_FACE>(static_cast<ENTITY*>(copy));
               annotations.push_back(tweakAnnotation);
               // Rim i is paired with the carrier of input edge i, so there must be no more rims
               // than edge carriers.
               for (std::size_t i = 0; i < rims.size(); ++i) {
                   ENTITY* none = nullptr;
                   rimAnnotations.push_back(step.annotate<SPLIT_ANNOTATION>(static_cast<ENTITY*>(edgeCarriers[i]), none,
                                                                            static_cast<ENTITY*>(rims[i])));
               }
               annotations.insert(annotations.end(), rimAnnotations.begin(), rimAnnotations.end());
           })
        .ok();
}
