/*
 * Measures where split vertices and edges lie along the tool, ranks those that share a name, a
 * progenitor id and a position kind, and names the faces on both sides of new edges. While
 * annotations are processed, AddNameTagAttribMapEntry and RecordFaces only collect into two maps.
 * NumberPositions and ProcessSplitFaceName read them when the pass finishes, because a rank holds
 * the size of the whole list and so cannot be known earlier. The maps keep entries from earlier
 * successful passes, which are then ranked again together with the new ones.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "attributes/AttribTagCarriers.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/SplitTagAttrib.h"
#include "builders/split/TagBldrSplit.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGeInterval.h"
#include "platform/geometry/PdGePoint2d.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/EdgeSense.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Topology.h"

namespace {

// Positions closer than this share a rank.
constexpr double c_sameRank = 1e-6;

// Ranks the items by parameter: count = n, order = the 1-based place where its run of
// equal parameters starts (so the next run skips the shared places). Items keep their
// place in the caller's list.
template <class Item, class ParameterOf, class Write>
void RankRuns(std::vector<Item>& items, ParameterOf parameterOf, Write write) {
    // Sorts indices instead of the items, which is how the caller's order survives. Parameters
    // 0.5, 0.2, 0.2 all get count 3, with orders 3, 1, 1: the two equal ones share place 1 and
    // place 2 is skipped.
    std::vector<std::size_t> sorted(items.size());
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::size_t a, std::size_t b) { return parameterOf(items[a]) < parameterOf(items[b]); });
    const auto count = static_cast<std::uint16_t>(items.size());
    std::uint16_t order = 1;
    double runStart = 0.0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const double p = parameterOf(items[sorted[i]]);
        // Measured from the start of the run, not from the item before, so a chain of tiny steps
        // cannot stretch a run. With 0, 0.8e-6 and 1.6e-6 the second shares rank 1 and the third
        // starts a new run at 3.
        if (i == 0 || std::fabs(p - runStart) > c_sameRank) {
            order = static_cast<std::uint16_t>(i + 1);
            runStart = p;
        }
        write(items[sorted[i]], count, order);
    }
}

// (value - lower) / length over a bounded range at least its tolerance long; else the
// value itself (an unbounded range has no place to normalise to).
double Normalised(double value, const PdGeInterval& range) {
    // The length test also avoids dividing by nearly zero. In a range from 2 to 6 the value 3
    // becomes 0.25; a value outside is not clamped, so 7 becomes 1.25.
    if (!range.isBounded() || range.length() < range.tolerance()) return value;
    return (value - range.lowerBound()) / range.length();
}

// An edge without a partner coedge has a face on one side only. The null is recorded as it is and
// skipped when faces are named.
FACE* FaceOf(COEDGE* coedge) { return coedge != nullptr ? TagUtil::get_face(coedge) : nullptr; }

} // namespace

// ---- positions along the tool

double TQxTagBldrSplit::GetCurvePosition(CURVE* curve, VERTEX* vertex, bool normalise) {
    PdGePoint3d p = TagUtil::get_position(vertex);
    // The parameter is read at the foot of the perpendicular, so the vertex need not lie exactly
    // on the curve.
    PdGePoint3d foot = TagUtil::find_point_perp(curve, p);
    const double t = TagUtil::param_curve(curve, foot);
    return normalise ? Normalised(t, TagUtil::param_range_curve(curve)) : t;
}

void TQxTagBldrSplit::GetSurfacePosition(SURFACE* surface, VERTEX* vertex, bool normalise, PdGePoint2d* out) {
    if (out == nullptr) return;
    const PdGePoint3d p = TagUtil::get_position(vertex);
    *out = TagUtil::param_surface(surface, p, nullptr);
    if (!normalise || surface == nullptr) return;
    PdGeInterval u(1e-12), v(1e-12);
    TagUtil::surface_param_range(const_cast<::surface*>(&surface->equation()), u, v);
    // Each direction is normalised by itself: a surface bounded in u but not in v gives a fraction
    // for u and the raw parameter for v.
    out->x = Normalised(out->x, u);
    out->y = Normalised(out->y, v);
}

void TQxTagBldrSplit::AddNameTagAttribMapEntry(KRVTQxEmbeddedName& name, KRVTQxSplitProgenitorId& progenitor,
                                               TQxSplitVertexTagAttrib* tag) {
    if (tag == nullptr) return;
    // Each position gets its own entry, keyed by its kind. A vertex of code 1 holds kinds 1 and 0
    // and so lands in two lists, which are ranked apart from each other.
    const auto& positions = tag->GetProfilePositionVect();
    for (std::size_t i = 0; i < positions.size(); ++i)
        m_positions[{name, progenitor, positions[i].GetNumber()}].push_back({tag, static_cast<std::uint16_t>(i)});
}

void TQxTagBldrSplit::NumberPositions() {
    // The parameter is read from the tag and the rank written back through the tag's own setter;
    // the map holds just pointer and index. The tags must therefore still exist at this point.
    for (auto& entry : m_positions)
        RankRuns(
            entry.second,
            [](const TQxSplitPositionRef& r) { return r.tag->GetProfilePositionVect()[r.index].GetParameter(); },
            [](const TQxSplitPositionRef& r, std::uint16_t count, std::uint16_t order) {
                r.tag->SetProfilePositionRank(r.index, count, order);
            });
}

// ---- the faces on both sides of a new edge

void TQxTagBldrSplit::SetSplitFaceModiferData(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool, EDGE* edge) {
    RecordFaces(name, tool, edge, EFaceOrder::eBase);
}

void TQxTagBldrSplit_01::SetSplitFaceModiferData(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool,
                                                 EDGE* edge) {
    RecordFaces(name, tool, edge, EFaceOrder::eEdgeParameters);
}

void TQxTagBldrSplit_02::SetSplitFaceModiferData(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool,
                                                 EDGE* edge) {
    RecordFaces(name, tool, edge, EFaceOrder::eCurveDirection);
}

void TQxTagBldrSplit::RecordFaces(KRVTQxEmbeddedName& name, TQxAttribTagSplitProgenitor* tool, EDGE* edge,
                                  EFaceOrder order) {
    if (tool == nullptr || edge == nullptr || edge->geometry() == nullptr) return;
    const TQxSplitCarrierPayload& carrier = tool->fields();
    VERTEX* sv = TagUtil::get_start_vertex(edge);
    VERTEX* ev = TagUtil::get_end_vertex(edge);
    COEDGE* c = TagUtil::get_coedge(edge);
    COEDGE* p = c != nullptr ? TagUtil::get_partner_coedge(c) : nullptr;
    FACE* fc = FaceOf(c);
    FACE* fp = FaceOf(p);
    // Kind 0 measures along the carrier's curve, kind 1 along the builder's tool curve, and either
    // falls back on the carrier's surface. Kind 0 goes first and an early return ends both, so a
    // kind 1 key in the map has a kind 0 key beside it, which ProcessSplitFaceName relies on.
    for (std::int32_t kind = 0; kind <= 1; ++kind) {
        CURVE* curve = kind == 0 ? carrier.m_curve : m_toolCurve;
        double p0 = 0.0, p1 = 0.0;
        if (curve != nullptr && order == EFaceOrder::eEdgeParameters) {
            p0 = edge->start_param();
            p1 = edge->end_param();
            // A reversed edge runs against its curve, so its range is negated and its ends
            // swapped: -5 to -2 becomes 2 to 5, and p0 stays the lower value.
            if (edge_sense(edge) == REVERSED) {
                p0 = -edge->end_param();
                p1 = -edge->start_param();
            }
        } else if (curve != nullptr) {
            // The curve-direction order takes its parameters here too; it differs only in how the
            // faces are put in order below.
            p0 = GetCurvePosition(curve, sv, true);
            p1 = GetCurvePosition(curve, ev, true);
        } else if (carrier.m_surface != nullptr) {
            PdGePoint2d a, b;
            GetSurfacePosition(carrier.m_surface, sv, true, &a);
            GetSurfacePosition(carrier.m_surface, ev, true, &b);
            // Kind 1 reads u when the flag is false, kind 0 the other.
            const bool takeV = (kind == 1) == carrier.m_flag;
            p0 = takeV ? a.y : a.x;
            p1 = takeV ? b.y : b.x;
        }
        TQxSplitEdgeFaceRecord record;
        record.kind = kind;
        // The edge is ranked by the middle of its ends: 0.2 and 0.6 give 0.4.
        record.parameter = (p0 + p1) / 2;
        record.edge = edge;
        // A closed edge has one vertex for both ends, so neither end is the lower one. The
        // coedge's sense decides which face comes first.
        if (sv == ev) {
            const bool reversed = TagUtil::is_ReverseCoedge(c);
            record.first = reversed ? fp : fc;
            record.second = reversed ? fc : fp;
        } else {
            // If there is neither curve nor surface, both ends stay at 0 and the edge counts as
            // degenerate, which later gives both faces side 2.
            record.degenerate = TagUtil::get_resabs() > std::fabs(p0 - p1);
            bool coedgeFirst = false;
            if (curve != nullptr && order == EFaceOrder::eCurveDirection) {
                const int direction = DirectionAlong(curve, edge);
                if (direction == 0) return;
                coedgeFirst = direction > 0;
            } else {
                // The face whose coedge starts at the lower end comes first. When the ends are at
                // equal positions, the end vertex counts as the lower one.
                VERTEX* low = p1 > p0 ? sv : ev;
                if (TagUtil::get_start_vertex(c) == low) coedgeFirst = true;
                else if (TagUtil::get_end_vertex(c) != low) return;
            }
            record.first = coedgeFirst ? fc : fp;
            record.second = coedgeFirst ? fp : fc;
        }
        m_faceRecords[{name, carrier.m_id, kind}].push_back(record);
    }
}

TQxTagBldrSplit_02::ECurveDirection TQxTagBldrSplit_02::isStardEndFollowingCurve(CURVE* curve, EDGE* edge,
                                                                                 bool /*flag*/) {
    // The enum's values are the same -1, 0 and 1 that DirectionAlong returns, so a cast is enough.
    return static_cast<ECurveDirection>(DirectionAlong(curve, edge));
}

int TQxTagBldrSplit::DirectionAlong(CURVE* curve, EDGE* edge) {
    const PdGeInterval range = TagUtil::param_range_edge(edge);
    const double lower = range.lowerBound(), upper = range.upperBound();
    double previous = 0.0;
    int rises = 0, others = 0;
    for (int i = 0; i < 6; ++i) {
        const double t = lower + (i / 6.0) * (upper - lower);
        PdGePoint3d point = TagUtil::edge_param_position(edge, t);
        PdGePoint3d foot = TagUtil::find_point_perp(curve, point);
        const double s = TagUtil::param_curve(curve, foot);
        // A step with no change counts with the falls. The majority of the five steps decides, so
        // one jump back where a closed curve's parameter starts over is outvoted by four rises.
        if (i > 0) ++(s > previous ? rises : others);
        previous = s;
    }
    return rises > others ? 1 : others > rises ? -1 : 0;
}

// ---- split-face names

void TQxTagBldrSplit::ProcessSplitFaceName() {
    // Must come before the names are built, because count and order are copied into them.
    for (auto& entry : m_faceRecords)
        RankRuns(
            entry.second, [](const TQxSplitEdgeFaceRecord& r) { return r.parameter; },
            [](TQxSplitEdgeFaceRecord& r, std::uint16_t count, std::uint16_t order) {
                r.count = count;
                r.order = order;
            });

    const std::size_t pairsBefore = m_replaced.size();
    for (const auto& entry : m_faceRecords) {
        const TQxSplitMapKey& key = entry.first;
        // A kind 0 key stands for the pair; its kind 1 records are fetched below, so visiting that
        // key as well would name the faces twice.
        if (key.kind != 0) continue;
        const std::uint32_t number = key.progenitor.ProgenitorId();
        // A copy, so that merging and sorting leave the map's own lists alone.
        std::vector<TQxSplitEdgeFaceRecord> merged = entry.second;
        // Only looked up: inserting here would grow the map this loop walks.
        const auto partner = m_faceRecords.find({key.name, key.progenitor, 1});
        if (partner != m_faceRecords.end()) merged.insert(merged.end(), partner->second.begin(), partner->second.end());

        // One edge's records together, edges in the order first met, so the names built
        // from them never depend on where the edges live in memory.
        std::map<const EDGE*, std::size_t> firstMet;
        for (const TQxSplitEdgeFaceRecord& r : merged) firstMet.emplace(r.edge, firstMet.size());
        // Lists A0 B0 and A1 B1 join to A0 B0 A1 B1 and sort to A0 A1 B0 B1. The sort must be
        // stable to keep kind 0 before kind 1 for each edge.
        std::stable_sort(merged.begin(), merged.end(), [&](const auto& a, const auto& b) {
            return firstMet[a.edge] < firstMet[b.edge];
        });

        const EDGE* previous = nullptr;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            const TQxSplitEdgeFaceRecord& r = merged[i];
            const bool newEdge = i == 0 || r.edge != previous;
            previous = r.edge;
            const KRVTQxSplitProfilePosition position(r.kind, r.parameter, r.count, r.order);
            // The first face gets side 1 and the second side 0; on a degenerate edge both get 2,
            // as neither can be told from the other.
            const std::pair<FACE*, std::uint16_t> sides[] = {{r.first, r.degenerate ? 2 : 1},
                                                             {r.second, r.degenerate ? 2 : 0}};
            for (const auto& faceSide : sides) {
                FACE* face = faceSide.first;
                const std::uint16_t side = faceSide.second;
                if (face == nullptr) continue;
                const KRVTQxSplitFaceRecord record(side, position);
                const KRVTQxSplitFaceNameData data(number, {record});
                TQxSplitFaceTagAttrib* ours = TQxSplitFaceTagAttrib::FindLeafOn(face);
                // A split-face tag of another feature does not count as ours: the face gets a new
                // tag and the old one is kept for the combiner.
                if (ours != nullptr && ours->GetFeatureIdentifier() == get_featureIdentifier()) {
                    // An edge's first record opens a new data entry; its later ones join the last
                    // entry. This works only because the sort put each edge's records together.
                    if (newEdge) ours->AppendFaceNameData(data);
                    else ours->SetLastFaceNameDataRecords(number, record);
                    continue;
                }
                // Read before the new tag is made, so that it is the face's earlier name. A null
                // is stored too, since the list is read in pairs.
                m_replaced.push_back(TagUtil::GetNameTagAttrib(face));
                m_replaced.push_back(TQxNameInPartition(face, [&] {
                    return new TQxSplitFaceTagAttrib(face, get_featureIdentifier(), key.name, {data});
                }));
            }
        }
    }

    // Only the pairs of this pass: an earlier pass's old names went to the combiner then,
    // and may be gone since.
    for (std::size_t i = pairsBefore; i + 1 < m_replaced.size(); i += 2) {
        TQxNameTagAttrib* old = m_replaced[i];
        TQxNameTagAttrib* made = m_replaced[i + 1];
        // A face that had no name before has nothing to combine.
        if (old == nullptr || made == nullptr) continue;
        TagUtil::AttributeCombinerProcessAttributes(old, made);
        // The owner is asked for after combining; if the old tag still has one, that entity also
        // gets a feature tag, made in its own partition.
        if (ENTITY* owner = old->owner())
            TQxNameInPartition(owner, [&] { new TQxFeatureTagAttrib(owner, get_featureIdentifier()); });
    }
}
