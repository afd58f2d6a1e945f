/*
 * Names what an imprint makes on split bodies, working from the imprint annotations. Each
 * annotation is given a code from the kinds of its new entity, tool carrier and blank carrier; the
 * code runs a slot, the slot picks a row of data, and NameOne tags each new vertex or edge by that
 * row. Vertex positions and the faces beside new edges are only collected in maps on the way;
 * FinishPass ranks them and names the faces once the annotations are through. The maps hold raw
 * tag pointers and outlive a pass, so a pass begins by emptying them if a tag has rolled or gone.
 * The listener and name builder are class-wide state, set by the constructor and cleared by the
 * destructor.
 */
#include "builders/split/TagBldrSplit.h"

#include <algorithm>

#include "attributes/AttribTagCarriers.h"
#include "attributes/SplitTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGePoint2d.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/TopologyHook.h"

namespace {

template <class Carrier>
Carrier* AsCarrier(ENTITY* entity) {
    // The class test has to come first, because static_cast checks nothing at run time. An entity
    // of another class gives null, which callers treat as having no carrier.
    return Carrier::is_this(entity) ? static_cast<Carrier*>(entity) : nullptr;
}

// Gives 0 for an entity that is not a split-progenitor carrier. The class rows use tool kinds 1 to
// 3, so 0 matches none of them and the annotation ends up without a code.
std::uint32_t ToolKindOf(ENTITY* tool) {
    const auto* carrier = AsCarrier<TQxAttribTagSplitProgenitor>(tool);
    return carrier != nullptr ? carrier->fields().m_id.GetEntityType() : 0u;
}

std::uint32_t BlankKindOf(ENTITY* blank) {
    const auto* carrier = AsCarrier<TQxAttribTagEmbeddedName>(blank);
    return carrier != nullptr ? carrier->fields().m_ownerKind : 0u;
}

// Each bit stands at its owner kind's number, so 1u << blankKind can be tested against a row
// directly: an edge has kind 2, hence bit 4. Changing the owner kinds means changing these too.
constexpr std::uint32_t c_face = 1u << 1, c_edge = 1u << 2, c_vertex = 1u << 3;

// In the order the tests are made; the first that holds wins.
struct TQxClassRow {
    TQxSplitNewKind made;
    std::uint32_t toolKind;    // vertex 1, edge 2, face 3
    std::uint32_t blankKinds;  // bits of the owner kinds (face 1, edge 2, vertex 3)
    std::uint32_t code;
    bool vertexCode;           // 6 and 7: only where asked for
};
// No two rows accept the same combination of new kind, tool kind and blank kind, so the order
// matters only once an overlapping row is added.
constexpr TQxClassRow c_classRows[] = {
    {TQxSplitNewKind::eVertex, 3, c_edge, 1, false},
    {TQxSplitNewKind::eVertex, 2, c_face, 2, false},
    {TQxSplitNewKind::eVertex, 2, c_edge, 3, false},
    {TQxSplitNewKind::eVertex, 2, c_vertex, 6, true},
    {TQxSplitNewKind::eVertex, 1, c_face | c_edge | c_vertex, 7, true},
    {TQxSplitNewKind::eEdge, 2, c_face, 5, false},
    {TQxSplitNewKind::eEdge, 3, c_face, 4, false},
};

using S = TQxPositionSource;
// Built on the first call and kept until the program ends, so the row pointers handed out stay
// good. For one code the row of the later version must stand below the earlier one, because the
// lookup keeps the last match.
const std::vector<TQxSplitRow>& SplitRows() {
    static const std::vector<TQxSplitRow> rows = {
        {1, TQxSplitNewKind::eVertex, 0, {S::eToolCurve, S::eSurfaceFirst}, {S::eCarrierCurve, S::eSurfaceSecond}},
        {2, TQxSplitNewKind::eVertex, 0, {S::eToolCurve, S::eSurfaceFirst}, {}},
        {3, TQxSplitNewKind::eVertex, 0, {S::eToolCurve, S::eSurfaceFirst}, {}},
        {2, TQxSplitNewKind::eVertex, 3, {S::eToolCurve, S::eSurfaceFirst, S::eCarrierCurve}, {}},
        {3, TQxSplitNewKind::eVertex, 3, {S::eToolCurve, S::eSurfaceFirst, S::eCarrierCurve}, {}},
        {4, TQxSplitNewKind::eEdge, 0, {}, {}},
        {5, TQxSplitNewKind::eEdge, 0, {}, {}},
        {6, TQxSplitNewKind::eVertex, 3, {S::eCarrierCurve}, {}},
        {7, TQxSplitNewKind::eVertex, 3, {}, {}},
    };
    return rows;
}

// The new entities the row names: the entity itself when it is of the row's kind, else a
// list's members of that kind, in list order.
std::vector<ENTITY*> MadeOfKind(ENTITY* made, TQxSplitNewKind kind) {
    // A list may mix kinds. Members of another kind are dropped here, since NameOne casts to EDGE
    // or VERTEX by the row's kind without testing again.
    auto ofKind = [kind](ENTITY* e) {
        return kind == TQxSplitNewKind::eVertex ? TagUtil::entity_is_vertex(e) : TagUtil::entity_is_edge(e);
    };
    std::vector<ENTITY*> out = ee_list_members(made);
    out.erase(std::remove_if(out.begin(), out.end(), [&](ENTITY* e) { return !ofKind(e); }), out.end());
    return out;
}

} // namespace

TQxSplitNewKind TQxSplitNewKindOf(const ENTITY* entity) {
    if (TagUtil::entity_is_vertex(entity)) return TQxSplitNewKind::eVertex;
    if (TagUtil::entity_is_edge(entity)) return TQxSplitNewKind::eEdge;
    if (is_EE_LIST(entity)) return TQxSplitNewKind::eList;
    return TQxSplitNewKind::eOther;
}

std::uint32_t TQxClassifySplit(TQxSplitNewKind made, std::uint32_t toolKind, std::uint32_t blankKind,
                               bool withVertexCodes) {
    // Kind 0 means the blank had no name carrier. The check also keeps the shift below within the
    // bits the table uses.
    if (blankKind < 1 || blankKind > 3) return 0;
    // Example: a new vertex with tool kind 2 and blank kind 1 gives bit 2, the face bit, and so
    // code 2. With blank kind 3 the bit is 8, which gives code 6 if vertex codes are asked for and
    // 0 if not.
    const std::uint32_t blankBit = 1u << blankKind;
    for (const TQxClassRow& row : c_classRows)
        if (row.made == made && row.toolKind == toolKind && (row.blankKinds & blankBit) != 0 &&
            (withVertexCodes || !row.vertexCode))
            return row.code;
    return 0;
}

const TQxSplitRow* TQxSplitRowFor(std::uint32_t code, int version) {
    const TQxSplitRow* found = nullptr;
    // Runs through all rows without stopping, so the last fitting one wins. Code 2 at version 1
    // finds the row from version 0, at version 3 the one that adds the carrier curve; code 6 at
    // version 2 finds nothing.
    for (const TQxSplitRow& row : SplitRows())
        if (row.code == code && row.fromVersion <= version) found = &row;
    return found;
}

// ---- construction

TQxTagBldrSplit::TQxTagBldrSplit(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                 CURVE* toolCurve, KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder), m_toolCurve(toolCurve) {
    m_pSNameBldr = nameBuilder;
    m_pSLiveBldr = this;
    VornTopologyAttribHandlers(&TQxTagBldrSplit::SetEntityTopologyAttrib);
    TQxSetSplitTagHook(&TQxTagBldrSplit::TagRolledOrLost);
}

TQxTagBldrSplit::~TQxTagBldrSplit() {
    VornResetTopologyAttribHandlers();
    m_pSNameBldr = nullptr;
    // A later builder keeps listening when an earlier one goes.
    if (m_pSLiveBldr == this) {
        m_pSLiveBldr = nullptr;
        TQxSetSplitTagHook(nullptr);
    }
}

TQxTagBldrSplit* TQxTagBldrSplit::m_pSLiveBldr = nullptr;

void TQxTagBldrSplit::TagRolledOrLost(TQxNameTagAttrib* tag) {
    // Tags of other features are ignored. Nothing is emptied here; the flag waits for the next
    // pass.
    if (m_pSLiveBldr != nullptr && tag != nullptr && tag->GetFeatureIdentifier() == m_pSLiveBldr->get_featureIdentifier())
        m_pSLiveBldr->m_stale = true;
}

void TQxTagBldrSplit::Forget() {
    m_positions.clear();
    m_faceRecords.clear();
    m_replaced.clear();
    m_stale = false;
}

void TQxTagBldrSplit::ForgetIfStale() {
    if (m_stale) Forget();
}

// ---- the annotation pass

void TQxTagBldrSplit::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    // Comes before the scheme test, so stale pointers are dropped even when the pass then does
    // nothing.
    ForgetIfStale();
    if (Scheme() != 1) return;
    // Must be declared before the dispatch and stay in scope through FinishPass, so that an error
    // in either empties the maps.
    TQxForgetOnError guard(*this);
    TQxDispatchAnnotations(*this, annotations,
                           {TQxOn<IMPRINT_ANNOTATION, TQxTagBldrSplit>([](TQxTagBldrSplit& b, IMPRINT_ANNOTATION* a) {
                               b.RunCode(b.IdentifyAnnoType(a), a);
                           })});
    FinishPass();
}

void TQxTagBldrSplit::FinishPass() {
    // Ranks go into the vertex tags before any face is named, because face naming runs the
    // attribute combiner, which can make tags go.
    NumberPositions();
    ProcessSplitFaceName();
}

TQxTagBldrSplit::EAnnoType TQxTagBldrSplit::IdentifyAnnoType(ENTITY* annotation) {
    const auto* imprint = annotation_cast<IMPRINT_ANNOTATION>(annotation);
    if (imprint == nullptr || imprint->get_tool_ent() == nullptr || imprint->get_blank_ent() == nullptr ||
        imprint->get_new_ent() == nullptr)
        return eNone;
    // Only the first member decides the code of a list; RunRow later filters the members by the
    // row's kind. An empty list becomes eOther, which no class row has, and so ends as eNone.
    const std::vector<ENTITY*> made = ee_list_members(imprint->get_new_ent());
    TQxSplitNewKind kind = made.empty() ? TQxSplitNewKind::eOther : TQxSplitNewKindOf(made.front());
    if (kind == TQxSplitNewKind::eList) kind = TQxSplitNewKind::eOther;
    return static_cast<EAnnoType>(TQxClassifySplit(kind, ToolKindOf(imprint->get_tool_ent()),
                                                   BlankKindOf(imprint->get_blank_ent()), Version() >= 3));
}

void TQxTagBldrSplit::RunCode(EAnnoType code, IMPRINT_ANNOTATION* a) {
    switch (code) {
    case eVertexEdgeFace: ProcessSPLIT_ANNO_VERTEX_EDGE_FACE(a); break;
    case eVertexFaceEdge: ProcessSPLIT_ANNO_VERTEX_FACE_EDGE(a); break;
    case eVertexEdgeEdge: ProcessSPLIT_ANNO_VERTEX_EDGE_EDGE(a); break;
    case eEdgeFaceFace: ProcessSPLIT_ANNO_EDGE_FACE_FACE(a); break;
    case eEdgeFaceEdge: ProcessSPLIT_ANNO_EDGE_FACE_EDGE(a); break;
    default: break;
    }
}

void TQxTagBldrSplit_03::RunCode(EAnnoType code, IMPRINT_ANNOTATION* a) {
    // Codes 6 and 7 are taken here and the rest handed down. The handed-down slots are virtual, so
    // codes 2 and 3 still come back to this class's own versions.
    if (code == eVertexVertexEdge) ProcessSPLIT_ANNO_VERTEX_VERTEX_EDGE(a);
    else if (code == eVertexEntityVertex) ProcessSPLIT_ANNO_VERTEX_ENTITY_VERTEX(a);
    else TQxTagBldrSplit_02::RunCode(code, a);
}

// ---- the per-kind slots: each its row, through the one frame

void TQxTagBldrSplit::RunRowFor(IMPRINT_ANNOTATION* a, std::uint32_t code, int version) {
    // An unknown code finds no row and names nothing.
    if (const TQxSplitRow* row = TQxSplitRowFor(code, version)) RunRow(a, *row);
}

// These slots ask for version 0 whatever the builder's own version is. A later version changes a
// row's effect by overriding the slot, as version 03 does for codes 2 and 3.
void TQxTagBldrSplit::ProcessSPLIT_ANNO_VERTEX_EDGE_FACE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eVertexEdgeFace, 0); }
// Uses the row of code 1, so it names exactly as the edge-face slot does.
void TQxTagBldrSplit::ProcessSPLIT_ANNO_VERTEX_FACE_FACE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eVertexEdgeFace, 0); }
void TQxTagBldrSplit::ProcessSPLIT_ANNO_VERTEX_FACE_EDGE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eVertexFaceEdge, 0); }
void TQxTagBldrSplit::ProcessSPLIT_ANNO_VERTEX_EDGE_EDGE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eVertexEdgeEdge, 0); }
void TQxTagBldrSplit::ProcessSPLIT_ANNO_EDGE_FACE_FACE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eEdgeFaceFace, 0); }
void TQxTagBldrSplit::ProcessSPLIT_ANNO_EDGE_FACE_EDGE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eEdgeFaceEdge, 0); }
void TQxTagBldrSplit_03::ProcessSPLIT_ANNO_VERTEX_FACE_EDGE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eVertexFaceEdge, 3); }
void TQxTagBldrSplit_03::ProcessSPLIT_ANNO_VERTEX_EDGE_EDGE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eVertexEdgeEdge, 3); }
void TQxTagBldrSplit_03::ProcessSPLIT_ANNO_VERTEX_VERTEX_EDGE(IMPRINT_ANNOTATION* a) { RunRowFor(a, eVertexVertexEdge, 3); }
void TQxTagBldrSplit_03::ProcessSPLIT_ANNO_VERTEX_ENTITY_VERTEX(IMPRINT_ANNOTATION* a) {
    RunRowFor(a, eVertexEntityVertex, 3);
}

void TQxTagBldrSplit::RunRow(IMPRINT_ANNOTATION* a, const TQxSplitRow& row) {
    if (a == nullptr) return;
    TQxNameInPartition(a, [&] {
        // The annotation's tool and blank entities must themselves be carriers. If either is not,
        // nothing is named, for the new name needs the blank's name as well as the tool's id.
        auto* tool = AsCarrier<TQxAttribTagSplitProgenitor>(a->get_tool_ent());
        auto* blank = AsCarrier<TQxAttribTagEmbeddedName>(a->get_blank_ent());
        if (tool == nullptr || blank == nullptr) return;
        for (ENTITY* made : MadeOfKind(a->get_new_ent(), row.made)) NameOne(made, tool, blank, row);
    });
}

void TQxTagBldrSplit::ReportUsed(const KRVTQxEmbeddedName& name) {
    if (name.IsNotNull()) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
}

void TQxTagBldrSplit::NameOne(ENTITY* made, TQxAttribTagSplitProgenitor* tool, TQxAttribTagEmbeddedName* blank,
                              const TQxSplitRow& row) {
    KRVTQxEmbeddedName name = blank->fields().m_name;
    KRVTQxSplitProgenitorId id = tool->fields().m_id;
    if (row.made == TQxSplitNewKind::eEdge) {
        auto* edge = static_cast<EDGE*>(made);
        new TQxSplitEdgeTagAttrib(edge, get_featureIdentifier(), name, id);
        ReportUsed(name);
        ReportUsed(id.GetProgenitorName());
        // Marks the edge against merging before its faces are recorded.
        TagUtil::add_no_merge_attribute(edge);
        SetSplitFaceModiferData(name, tool, edge);
        return;
    }
    auto* vertex = static_cast<VERTEX*>(made);
    std::vector<KRVTQxSplitProfilePosition> positions;
    // A row without primary sources, such as code 7, gives the tag no kind 1 position at all,
    // which is not the same as a position of 0.
    if (!row.primary.empty()) positions.emplace_back(1, PositionFrom(row.primary, vertex, tool));
    auto* tag = new TQxSplitVertexTagAttrib(vertex, get_featureIdentifier(), name, id, positions);
    ReportUsed(name);
    ReportUsed(id.GetProgenitorName());
    // The kind 0 position has to be set before the map entry is made: the map takes the tag's
    // positions as they stand, and one added later would get no rank.
    if (!row.secondary.empty())
        tag->SetProfilePositionVect(KRVTQxSplitProfilePosition(0, PositionFrom(row.secondary, vertex, tool)));
    AddNameTagAttribMapEntry(name, id, tag);
}

double TQxTagBldrSplit::PositionFrom(const std::vector<TQxPositionSource>& sources, VERTEX* vertex,
                                     const TQxAttribTagSplitProgenitor* tool) {
    const TQxSplitCarrierPayload& carrier = tool->fields();
    // The first source that has geometry returns, so the order in the row is the order of
    // preference. Code 2 at version 3 tries the tool curve, then the surface, then the carrier's
    // curve.
    for (TQxPositionSource source : sources) {
        switch (source) {
        case TQxPositionSource::eToolCurve:
            if (m_toolCurve != nullptr) return GetCurvePosition(m_toolCurve, vertex, true);
            break;
        case TQxPositionSource::eCarrierCurve:
            if (carrier.m_curve != nullptr) return GetCurvePosition(carrier.m_curve, vertex, true);
            break;
        case TQxPositionSource::eSurfaceFirst:
        case TQxPositionSource::eSurfaceSecond:
            if (carrier.m_surface != nullptr) {
                PdGePoint2d uv;
                GetSurfacePosition(carrier.m_surface, vertex, true, &uv);
                // With the flag false, eSurfaceFirst compares true with false and takes u, while
                // eSurfaceSecond compares false with false and takes v. A true flag swaps the two,
                // so the sources always read different parameters.
                const bool takeV = (source == TQxPositionSource::eSurfaceFirst) == carrier.m_flag;
                return takeV ? uv.y : uv.x;
            }
            break;
        }
    }
    return 0.0;
}
