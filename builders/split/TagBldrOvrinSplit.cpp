/*
 * Names the new edges and vertices of a split from flat lists of triples. ProcessEntities walks
 * the edge list, then the vertex list; ForEachTriple classifies each triple by the kinds of its
 * entities, and the codes handled here lead to NameFromCarriers, which looks up the carriers on
 * tool and blank and passes them to the inherited NameOne. The carriers must therefore hang on the
 * inputs before ProcessEntities runs; a triple that lacks one is skipped and reported to nobody.
 * The static functions reject null arguments and run the work as a kernel change.
 */
#include "builders/split/TagBldrOvrinSplit.h"

#include "attributes/AttribTagCarriers.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

// The real kind of an entity in a carrier's coding: tool (vertex 1, edge 2, face 3) and
// blank (face 1, edge 2, vertex 3).
std::uint32_t ToolKind(const ENTITY* e) {
    // Any other entity gives 0. The two codings agree on edges alone: one and the same face is 3
    // as a tool and 1 as a blank, so the two functions must not be swapped.
    return TagUtil::entity_is_face(e) ? 3u : TagUtil::entity_is_edge(e) ? 2u : TagUtil::entity_is_vertex(e) ? 1u : 0u;
}
std::uint32_t BlankKind(const ENTITY* e) {
    return TagUtil::entity_is_face(e) ? 1u : TagUtil::entity_is_edge(e) ? 2u : TagUtil::entity_is_vertex(e) ? 3u : 0u;
}

} // namespace

// The four vectors are copied, so what the caller later adds to its own does not show in Bodies()
// and the like. The entities stay owned elsewhere.
TQxTagBldrOvrinSplit::TQxTagBldrOvrinSplit(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                           CURVE* toolCurve, KRVTQxEmbeddedNameBuilder* nameBuilder,
                                           std::vector<BODY*>& bodies, std::vector<FACE*>& faces,
                                           std::vector<EDGE*>& edges, std::vector<VERTEX*>& vertices)
    : TQxTagBldrSplit_03(scope, feature, toolCurve, nameBuilder),
      m_bodies(bodies),
      m_faces(faces),
      m_edges(edges),
      m_vertices(vertices) {}

void TQxTagBldrOvrinSplit::ProcessAnnotations(const std::vector<ENTITY*>& /*annotations*/) {}
void TQxTagBldrOvrinSplit::ProcessAnnotatedEntities(const void* /*context*/) {}

bool TQxTagBldrOvrinSplit::s_ProcessEntities(TQxTagBldrOvrinSplit* builder, const std::vector<ENTITY*>& list,
                                             const std::vector<ENTITY*>& edgeTriples,
                                             const std::vector<ENTITY*>& vertexTriples) {
    return TQxRunSlot<&TQxTagBldrOvrinSplit::ProcessEntities>(builder, list, edgeTriples, vertexTriples);
}

void TQxTagBldrOvrinSplit::ProcessEntities(const std::vector<ENTITY*>& /*list*/, const std::vector<ENTITY*>& edgeTriples,
                                           const std::vector<ENTITY*>& vertexTriples) {
    ForgetIfStale();
    // ForgetIfStale has already run by now, so it takes place under every scheme; the naming takes
    // place under scheme 1 alone.
    if (Scheme() != 1) return;
    // Lives to the end of the method, so an exception from the edge pass, the vertex pass or
    // FinishPass unwinds through it.
    TQxForgetOnError guard(*this);
    ProcessSplitEdges(edgeTriples);
    ProcessSplitVertices(vertexTriples);
    FinishPass();
}

TQxTagBldrSplit::EAnnoType TQxTagBldrOvrinSplit::IdentifySplitType(ENTITY* made, ENTITY* blank, ENTITY* tool,
                                                                   ENTITY*& /*first*/, ENTITY*& /*second*/) {
    if (made == nullptr || blank == nullptr || tool == nullptr) return eNone;
    const TQxSplitNewKind kind = TQxSplitNewKindOf(made);
    if (kind != TQxSplitNewKind::eVertex && kind != TQxSplitNewKind::eEdge) return eNone;
    // The classifier takes the tool's kind before the blank's, the reverse of this method's own
    // parameters. A face blank cut by an edge tool is passed as 2, 1. The cast relies on the
    // classifier's codes being the values of EAnnoType.
    return static_cast<EAnnoType>(TQxClassifySplit(kind, ToolKind(tool), BlankKind(blank), true));
}

template <class Handle>
void TQxTagBldrOvrinSplit::ForEachTriple(const std::vector<ENTITY*>& triples, Handle&& handle) {
    // An incomplete tail is ignored: seven entries give the triples at 0 and 3, and the seventh is
    // not read. Adding to i, rather than subtracting from size(), keeps the unsigned test right
    // for lists shorter than three.
    for (std::size_t i = 0; i + 3 <= triples.size(); i += 3) {
        ENTITY* first = nullptr;
        ENTITY* second = nullptr;
        handle(IdentifySplitType(triples[i], triples[i + 1], triples[i + 2], first, second), triples[i],
               triples[i + 1], triples[i + 2]);
    }
}

void TQxTagBldrOvrinSplit::ProcessSplitEdges(const std::vector<ENTITY*>& triples) {
    ForEachTriple(triples, [this](EAnnoType code, ENTITY* made, ENTITY* blank, ENTITY* tool) {
        // Both codes are named through the eEdgeFaceEdge row, since the called method passes that
        // code whatever the tool was. Triples with another code get no name.
        if (code == eEdgeFaceFace || code == eEdgeFaceEdge) ProcessSPLIT_EDGE_FACE_EDGE(made, blank, tool);
    });
}

void TQxTagBldrOvrinSplit::ProcessSplitVertices(const std::vector<ENTITY*>& triples) {
    ForEachTriple(triples, [this](EAnnoType code, ENTITY* made, ENTITY* blank, ENTITY* tool) {
        if (code == eVertexEdgeFace) ProcessSPLIT_VERTEX_EDGE_FACE(made, blank, tool);
    });
}

// Unlike the annotation path, these name in the partition active at the call.
void TQxTagBldrOvrinSplit::NameFromCarriers(ENTITY* made, ENTITY* blank, ENTITY* tool, std::uint32_t code) {
    if (made == nullptr || blank == nullptr || tool == nullptr) return;
    // The two sides carry different classes: the tool a split progenitor, the blank an embedded
    // name.
    auto* toolCarrier = TQxAttribTagSplitProgenitor::FindLeafOn(tool);
    auto* blankCarrier = TQxAttribTagEmbeddedName::FindLeafOn(blank);
    const TQxSplitRow* row = TQxSplitRowFor(code, 3);
    if (toolCarrier == nullptr || blankCarrier == nullptr || row == nullptr) return;
    // The ProcessSPLIT methods are public and can be called without IdentifySplitType, so the kind
    // of the new entity is checked against the row once more.
    const bool ofKind = row->made == TQxSplitNewKind::eEdge ? TagUtil::entity_is_edge(made) : TagUtil::entity_is_vertex(made);
    if (ofKind) NameOne(made, toolCarrier, blankCarrier, *row);
}

void TQxTagBldrOvrinSplit::ProcessSPLIT_EDGE_FACE_EDGE(ENTITY* made, ENTITY* blank, ENTITY* tool) {
    NameFromCarriers(made, blank, tool, eEdgeFaceEdge);
}

void TQxTagBldrOvrinSplit::ProcessSPLIT_VERTEX_EDGE_FACE(ENTITY* made, ENTITY* blank, ENTITY* tool) {
    NameFromCarriers(made, blank, tool, eVertexEdgeFace);
}

bool TQxTagBldrOvrinSplit::s_Insure_Attrib_Tag(TQxProgenitorBldrSplit* progenitorBuilder, FACE* face) {
    if (progenitorBuilder == nullptr || face == nullptr) return false;
    return TQxRunChange<TQxOnError::eAnswerFalse>(
        [&] { TQxTagBldrSplit::s_Insure_Attrib_Tag(progenitorBuilder, face); });
}

bool TQxTagBldrOvrinSplit::s_SetTop_and_Insure_Attrib_Tag(TQxTagBldrOvrinSplit* builder,
                                                         TQxProgenitorBldrSplit* progenitorBuilder, EDGE* edge) {
    if (builder == nullptr || progenitorBuilder == nullptr || edge == nullptr) return false;
    // Marker and carrier are set in one bracket, so a failure in either gives a single false.
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        ENTITY* entity = edge;
        TQxTagBldrSplit::SetEntityTopologyAttrib(entity);
        TQxTagBldrSplit::s_Insure_Attrib_Tag(progenitorBuilder, entity);
    });
}

void TQxTagBldrOvrinSplit::_SetEntityTopologyAttrib(ENTITY* entity) { TQxTagBldrSplit::SetEntityTopologyAttrib(entity); }
