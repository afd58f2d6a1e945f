/*
 * Puts bend ids on the edges of a bend wire and, once the wire is swept, turns them into names of
 * the new faces. TagWireBody has to run before the sweep; it picks the step for the scope, which
 * sorts the edges by the host's marks and by direction. ProcessAnnotatedEntities runs after the
 * sweep, copies the id carried by each lateral record to its face and clears the ids left on the
 * face's edges. Two members link the phases: the scope 25 wire step sets m_isSideOne for the start
 * cap, and m_embeddedName must be set before the faces are named, since it goes into their names.
 */
#include <tuple>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BendTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/WireWalk.h"
#include "builders/sheetmetal/SweptFacePass.h"
#include "builders/sheetmetal/TagBldrBend.h"
#include "name/TagUtil.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"

namespace {

using u32 = std::uint32_t;
using Id = KRVTQxBendProgenitorId;

// Sets both kinds at once, because one id is reused from edge to edge and would otherwise keep the
// lateral type of the edge before.
void SetKinds(Id& id, u32 side, u32 lateral) {
    id.SetSideType(static_cast<Id::ESideType>(side));
    id.SetLateralType(static_cast<Id::ELateralType>(lateral));
}

// f(coedge) from `first` on, once round the loop.
template <class F>
void ForEachCoedgeFrom(COEDGE* first, F&& f) {
    // The test for the start comes after the call, so a ring of one coedge is visited once. A null
    // start gives no call, and a null next ends the walk.
    for (COEDGE* c = first; c != nullptr;) {
        f(c);
        c = TQxRingNext(c);
        if (c == first) break;
    }
}

} // namespace

// The relief edges of scopes 22 and 25, as the host classes them: a row of group -1 names
// its edge as the walk meets it; the others collect into groups, named after the walk.
struct TQxTagBldrBend_01::ReliefScope {
    struct Row {
        std::int32_t hostType;
        int group;
        // Read only for group -1; a grouped edge takes its relief from groupReliefs.
        u32 relief;
    };
    std::vector<Row> rows;
    // Every host type without a row.
    Row others;
    // Its length is also the number of groups, so each group index in the rows and in `others`
    // must be below it.
    std::vector<u32> groupReliefs;
    // Every group must reach this count for a true answer, even one that no edge fell into.
    std::size_t leastPerGroup;
    // Scope 25: a single grouped edge gets (1, 1), and the relief side is kept.
    bool cornerRelief;
};

// Scope 22: 1 and 2 name reliefs 1 and 3; 3 to group A (relief 2), others to group B (relief 0).
const TQxTagBldrBend_01::ReliefScope TQxTagBldrBend_01::c_bendRelief{
    {{1, -1, 1}, {2, -1, 3}, {3, 0, 0}}, {0, 1, 0}, {2, 0}, 1, false};
// Scope 25: 5 and 6 name reliefs 4 and 5; others to group O (relief 0).
const TQxTagBldrBend_01::ReliefScope TQxTagBldrBend_01::c_cornerRelief{{{5, -1, 4}, {6, -1, 5}}, {0, 0, 0}, {0}, 2, true};

// ---- the working id and its names

KRVTQxBendProgenitorId TQxTagBldrBend_01::WorkingId() const {
    // The progenitor name stays empty on wire edges; NameLateralFace fills it in on the face.
    return Id(m_data.m_groupId, Id::eNoRegion, Id::eNoSide, Id::eNoLateral, Id::eNoRelief, KRVTQxOrderCountData(0, 0),
              KRVTQxEmbeddedName());
}

void TQxTagBldrBend_01::NameEdge(EDGE* edge, const KRVTQxBendProgenitorId& id) {
    TQxNameInPartition(edge, [&] { new TQxBendTagAttrib(edge, get_featureIdentifier(), id); });
}

void TQxTagBldrBend_01::NameGroup(const std::vector<EDGE*>& group, KRVTQxBendProgenitorId& id, bool singleCounts) {
    const auto n = static_cast<std::int32_t>(group.size());
    for (std::int32_t i = 0; i < n; ++i) {
        // Three edges get (1, 3), (2, 3) and (3, 3). The id belongs to the caller and keeps the
        // last count set here.
        if (n > 1 || singleCounts) id.SetOrderCountData(KRVTQxOrderCountData(i + 1, n));
        NameEdge(group[static_cast<std::size_t>(i)], id);
    }
}

namespace {
Id::ERegionType WireRegion(u32 selector) {
    // Selector 1 gives region 1, selector 2 gives region 3 and others 0. Region 2, which
    // IsBendFace looks for, does not come from here.
    return static_cast<Id::ERegionType>(selector == 1 ? 1 : selector == 2 ? 3 : 0);
}
} // namespace

// ---- wire-edge operations

bool TQxTagBldrBend_01::SplitSideAndNonSideEdges(BODY* wire, std::vector<EDGE*>& side, std::vector<EDGE*>& nonSide) {
    side.clear();
    nonSide.clear();
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(wire, edges);
    for (EDGE* e : edges) (TagUtil::is_ESMWireEdgeType_NonSide(e) ? nonSide : side).push_back(e);
    // Both lists are filled even when the answer is false.
    return edges.size() >= 4 && side.size() >= 2;
}

bool TQxTagBldrBend_01::OrderEdgePairAlong(const PdGeVector3d& direction, const std::vector<EDGE*>& edges,
                                           EDGE*& first, EDGE*& second) {
    if (direction.isZeroLength() || edges.size() != 2) return false;
    const PdGeVector3d u =
        (TagUtil::edge_mid_position(edges[1], nullptr) - TagUtil::edge_mid_position(edges[0], nullptr)).normal();
    // Only the sign counts. With middles at (0, 0, 0) and (2, 0, 0), direction (1, 0, 0) gives t =
    // 1 and the order as listed; direction (-1, 0, 0) gives t = -1 and swaps the two. The outputs
    // are not touched on false.
    const double t = u.dotProduct(direction.normal());
    if (t == 0) return false;
    first = edges[t > 0 ? 0 : 1];
    second = edges[t > 0 ? 1 : 0];
    return true;
}

bool TQxTagBldrBend_01::SplitSideEdgesAtNonSide(BODY* wire, std::vector<EDGE*>& first, std::vector<EDGE*>& second) {
    first.clear();
    second.clear();
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(wire, edges);
    if (edges.empty()) return false;
    // Used only when the wire has no non-side edge; all side edges then fall into the first group.
    EDGE* from = edges.back();
    for (EDGE* e : edges)
        if (TagUtil::is_ESMWireEdgeType_NonSide(e)) {
            from = e;
            break;
        }
    COEDGE* at = TagUtil::get_coedge(from);
    bool switched = false;
    // Starting just after a non-side edge keeps a run of side edges from being cut by the start of
    // the loop. For the ring S1 N1 S2 S3 N2 S4 the walk begins at S2: S2 and S3 go to the first
    // group, N2 switches, and S4 and S1 go to the second. A non-side edge met before any side edge
    // does not switch.
    ForEachCoedgeFrom(at == nullptr ? nullptr : TQxRingNext(at), [&](COEDGE* c) {
        EDGE* e = c->edge();
        if (!TagUtil::is_ESMWireEdgeType_NonSide(e)) (switched ? second : first).push_back(e);
        else if (!first.empty()) switched = true;
    });
    // Also true when the edge has no coedge and both groups are empty; the trim step finds that
    // out by counting the group heads.
    return true;
}

// ---- wire steps

bool TQxTagBldrBend_01::IsAppDataGood(bool needLateral) {
    if (m_data.m_wireBody == nullptr || m_data.m_sideDirection.isZeroLength()) return false;
    return !(needLateral && m_data.m_lateralDirection.isZeroLength());
}

void TQxTagBldrBend_01::TagWireBody() {
    // The steps' answers are not passed on to the caller.
    switch (Scheme()) {
    case 18: TagWireForBendBody(); break;
    case 22: TagWireForBendRelief(); break;
    case 23: TagWireForBendTrimExtensionBody(); break;
    case 25: TagWireForBendCornerRelief(); break;
    default: break;
    }
}

bool TQxTagBldrBend_01::TagWireForBendBody() { return TagBendBodyWire(m_data.m_lateralDirection); }

bool TQxTagBldrBend_02::TagWireForBendBody() { return TagBendBodyWire(m_data.m_secondLateralDirection); }

bool TQxTagBldrBend_01::TagBendBodyWire(const PdGeVector3d& lateral) {
    if (!IsAppDataGood(true)) return false;
    std::vector<EDGE*> side, nonSide;
    if (!SplitSideAndNonSideEdges(m_data.m_wireBody, side, nonSide) || side.size() != 2 || nonSide.size() != 2)
        return false;
    EDGE *side1 = nullptr, *side3 = nullptr, *lateral2 = nullptr, *lateral1 = nullptr;
    // Both pairs are put in order before the first name is given, so a wire that fails a test
    // stays unnamed.
    if (!OrderEdgePairAlong(m_data.m_sideDirection, side, side1, side3) ||
        !OrderEdgePairAlong(lateral, nonSide, lateral2, lateral1))
        return false;
    TQxNameInPartition(m_data.m_wireBody, [&] {
        Id id = WorkingId();
        id.SetRegionType(Id::eBendRegion);
        // Each row is edge, side type, lateral type. Side 1 lies further back along the side
        // direction than side 3, and lateral 2 further back along `lateral` than lateral 1.
        for (auto [edge, sideType, lateralType] :
             {std::tuple{side1, 1u, 0u}, {side3, 3u, 0u}, {lateral2, 2u, 2u}, {lateral1, 2u, 1u}}) {
            SetKinds(id, sideType, lateralType);
            NameEdge(edge, id);
        }
    });
    return true;
}

bool TQxTagBldrBend_01::TagWireForBendTrimExtensionBody() {
    // Kind 4 gets no wire names at all.
    if (m_data.m_trimExtensionKind == 4 || !IsAppDataGood(true)) return false;
    BODY* wire = m_data.m_wireBody;
    std::vector<EDGE*> side, nonSide;
    if (!SplitSideAndNonSideEdges(wire, side, nonSide) || nonSide.size() != 2) return false;
    return TQxNameInPartition(wire, [&] {
        Id id = WorkingId();
        id.SetRegionType(WireRegion(m_data.m_regionSelector));
        EDGE *a = nullptr, *b = nullptr;
        if (side.size() > 2) {
            std::vector<EDGE*> groups[2];
            SplitSideEdgesAtNonSide(wire, groups[0], groups[1]);
            // The first edge of each group stands for the whole group in the ordering. An empty
            // group leaves fewer than two heads, and the ordering then answers false.
            std::vector<EDGE*> heads;
            for (const auto& g : groups)
                if (!g.empty()) heads.push_back(g.front());
            if (!OrderEdgePairAlong(m_data.m_sideDirection, heads, a, b)) return false;
            // The group whose head lies further back becomes side 1. If `a` heads groups[1], x is
            // 1 and groups[0] becomes side 3. Both groups have an edge here, so front() is
            // allowed.
            const int x = a == groups[0].front() ? 0 : 1;
            SetKinds(id, 1, 0);
            NameGroup(groups[x], id, false);
            SetKinds(id, 3, 0);
            NameGroup(groups[1 - x], id, false);
        } else {
            if (!OrderEdgePairAlong(m_data.m_sideDirection, side, a, b)) return false;
            SetKinds(id, 1, 0);
            NameEdge(a, id);
            SetKinds(id, 3, 0);
            NameEdge(b, id);
        }
        switch (m_data.m_trimExtensionKind) {
        case 1:
            if (!OrderEdgePairAlong(m_data.m_lateralDirection, nonSide, a, b)) return false;
            SetKinds(id, 2, 2);
            NameEdge(a, id);
            SetKinds(id, 2, 1);
            NameEdge(b, id);
            break;
        case 2:
        case 3:
            // Kind 2 gives lateral type 3 and kind 3 gives 4. Both edges get the same type, so
            // they need no ordering.
            SetKinds(id, 2, m_data.m_trimExtensionKind + 1);
            for (EDGE* e : nonSide) NameEdge(e, id);
            break;
        // Other kinds name the side edges only and still answer true.
        default: break;
        }
        return true;
    });
}

bool TQxTagBldrBend_01::TagWireForBendRelief() { return TagReliefWire(c_bendRelief); }

bool TQxTagBldrBend_01::TagWireForBendCornerRelief() { return TagReliefWire(c_cornerRelief); }

bool TQxTagBldrBend_01::TagReliefWire(const ReliefScope& scope) {
    if (m_data.m_sideDirection.isZeroLength()) return false;
    WIRE* wire = TagUtil::get_wire(m_data.m_wireBody);
    COEDGE* first = wire == nullptr ? nullptr : wire->coedge();
    if (first == nullptr) return false;
    return TQxNameInPartition(wire, [&] {
        const PdGePoint3d start = TagUtil::get_position(TagUtil::get_start_vertex(first));
        // The side is judged from the start of the first coedge. With side direction (0, 1, 0),
        // start (0, 0, 0) and reference point (0, -2, 0), the product is -2 and the side is 3;
        // zero or more gives 1.
        const u32 side = m_data.m_sideDirection.dotProduct(m_data.m_referencePoint - start) < 0 ? 3 : 1;
        // Kept for NameStartCap, which runs after the sweep. Scope 22 leaves the member alone.
        if (scope.cornerRelief) m_isSideOne = side == 1;
        Id id = WorkingId();
        id.SetRegionType(WireRegion(m_data.m_regionSelector));
        SetKinds(id, side, 0);

        std::vector<std::vector<EDGE*>> groups(scope.groupReliefs.size());
        ForEachCoedgeFrom(first, [&](COEDGE* c) {
            EDGE* e = c->edge();
            const std::int32_t type = TagUtil::get_bendreliefedge_attrib_data(e);
            const ReliefScope::Row* row = &scope.others;
            for (const ReliefScope::Row& r : scope.rows)
                if (r.hostType == type) row = &r;
            // Grouped edges have to wait, because their order count needs the size of the whole
            // group, known only when the walk is over.
            if (row->group >= 0) {
                groups[static_cast<std::size_t>(row->group)].push_back(e);
                return;
            }
            // Edges named during the walk carry the order count (0, 0) of the working id, as no
            // group has been numbered yet.
            id.SetReliefType(static_cast<Id::EReliefType>(row->relief));
            NameEdge(e, id);
        });
        bool enough = true;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            id.SetReliefType(static_cast<Id::EReliefType>(scope.groupReliefs[g]));
            NameGroup(groups[g], id, scope.cornerRelief);
            // The names are given before the count is checked. In scope 25 a lone grouped edge is
            // named with (1, 1), yet the answer is false because two are wanted.
            enough = enough && groups[g].size() >= scope.leastPerGroup;
        }
        return enough;
    });
}


// ---- after the sweep

void TQxTagBldrBend_01::NameLateralFace(FACE* face, const SweepProgenitor& record) {
    ATTRIB_TAG* carrier = record.get_profile_progenitor();
    // The cast below relies on this check; a record whose profile carrier is of another kind
    // leaves the face without a name from it.
    if (!TQxAttribTagBendProgenitor::is_this(carrier)) return;
    // A copy, so the name set next does not change the id in the carrier.
    Id id = static_cast<const TQxAttribTagBendProgenitor*>(carrier)->fields().m_id;
    id.SetProgenitorName(m_embeddedName);
    // Needs no partition call of its own, because the pass runs each step inside the face's
    // partition.
    new TQxBendTagAttrib(face, get_featureIdentifier(), id);
}

void TQxTagBldrBend_01::NameStartCap(FACE* face, const SweepProgenitor& record) {
    // The cap step is also called for end caps (type 7), which get no name here.
    if (record.get_type() != 6) return;
    // A selector other than 1 gives region 3 here, whereas WireRegion gives 0 for those it does
    // not list.
    const Id id(m_data.m_groupId, static_cast<Id::ERegionType>(m_data.m_regionSelector == 1 ? 1 : 3),
                static_cast<Id::ESideType>(m_isSideOne ? 1 : 3), Id::eNoLateral, static_cast<Id::EReliefType>(6),
                KRVTQxOrderCountData(0, 0), m_embeddedName);
    new TQxBendTagAttrib(face, get_featureIdentifier(), id);
}

void TQxTagBldrBend_01::ProcessAnnotatedEntities(const void* context) {
    const auto scope = Scheme();
    if (scope != 18 && scope != 22 && scope != 23 && scope != 25) return;
    TQxSweptFaceSteps steps;
    steps.lateral = [this](FACE* f, const SweepProgenitor& r) { NameLateralFace(f, r); };
    // In the other scopes the cap step stays empty and the pass skips cap records.
    if (scope == 25) steps.cap = [this](FACE* f, const SweepProgenitor& r) { NameStartCap(f, r); };
    // The wire's bend names went onto the face's edges with the sweep; none stays there.
    steps.afterFace = [](FACE* f) {
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(f, edges);
        for (EDGE* e : edges) {
            // Gathered before any is removed, since lose() takes an attribute off the edge's list
            // and the list must not change while it is walked. An edge already cleared through a
            // neighbouring face gives an empty result.
            const std::vector<ATTRIB*> found = TQxLeavesOf(e, TQxBendTagAttrib::s_typeNumber);
            TQxNameInPartition(e, [&] {
                for (ATTRIB* a : found) a->lose();
            });
        }
    };
    TQxRunSweptFacePass(context, steps);
}
