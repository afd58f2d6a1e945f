/*
 * Gives the edges and vertices made by a slice a tag with a blank id and a tool id, and vertices
 * also their positions along the curves their progenitors lend. The ids and curves are read from
 * carriers that must hang on the inputs beforehand. TQxTagBldrSlice works from annotations,
 * collects the vertex tags in groups of equal progenitors and ranks each group at the end;
 * TQxTagBldrSlice_01 works from sweep records, without positions or ranking. The static functions
 * create the progenitor builders and fill or empty the caches of a _02.
 */
#include <algorithm>
#include <numeric>

#include "attributes/AttribTagCarriers.h"
#include "attributes/ContourMatchAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/SliceTagAttrib.h"
#include "access/GenTagViews.h"
#include "builders/split/TagBldrSlice.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGeInterval.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

constexpr KRVTQ::KRVHVxTaggingScope c_sliceScope = 1;
constexpr KRVTQ::KRVHVxTaggingScope c_contourMatchScope = 15;

// Null for a null entity as well as for one of another class; callers take that as a side without
// a carrier.
TQxAttribTagSliceProgenitor* SliceCarrier(ENTITY* e) { return dynamic_cast<TQxAttribTagSliceProgenitor*>(e); }

// A carrier whose kernel status bits are set lends no curves.
bool LendsCurves(const TQxAttribTagSliceProgenitor* carrier) { return (carrier->state() & 0x3) == 0; }

// The slice tag of an edge or vertex (an empty identifier: slice names are the cut's, not
// the feature's); nothing for other kinds. The new vertex tag, when one was made.
TQxSliceVertexTagAttrib* TagSliced(ENTITY* entity, const KRVTQxSliceProgenitorId& blank,
                                   const KRVTQxSliceProgenitorId& tool,
                                   const std::vector<KRVTQxSliceCurvePosition>& positions,
                                   KRVTQxEmbeddedNameBuilder* nameBuilder) {
    // Stays null for an edge: edge tags hold no positions, so the caller has nothing to rank and
    // the pointer is not kept.
    TQxSliceVertexTagAttrib* made = nullptr;
    if (TagUtil::entity_is_vertex(entity))
        made = new TQxSliceVertexTagAttrib(entity, KRVTQxFeatureIdentifier(), blank, tool, positions);
    else if (TagUtil::entity_is_edge(entity))
        new TQxSliceEdgeTagAttrib(entity, KRVTQxFeatureIdentifier(), blank, tool);
    else
        return nullptr;
    // Reached only when a tag was made, so names are not reported as used for entities of other
    // kinds.
    TQxReportSliceNames(nameBuilder, blank, tool);
    return made;
}

} // namespace

void TQxReportSliceNames(KRVTQxEmbeddedNameBuilder* nameBuilder, const KRVTQxSliceProgenitorId& blank,
                         const KRVTQxSliceProgenitorId& tool) {
    for (const KRVTQxSliceProgenitorId* id : {&blank, &tool})
        if (id->GetProgenitorName().IsNotNull()) TagUtil::AddUsedName(nameBuilder, id->GetProgenitorName());
}

void TQxRankSliceGroup(const std::vector<TQxSliceVertexTagAttrib*>& tags) {
    // A lone tag needs no ranking: NameSliced creates its positions with count 1 and order 1.
    if (tags.size() < 2) return;
    std::size_t places = 0;
    // Tags of one group may hold different numbers of positions, because the group key does not
    // compare the second curves. The longest tag sets the number of places.
    for (const TQxSliceVertexTagAttrib* t : tags) places = std::max(places, t->CurvePositions().size());
    for (std::size_t j = 0; j < places; ++j) {
        std::vector<TQxSliceVertexTagAttrib*> holding;
        for (TQxSliceVertexTagAttrib* t : tags)
            if (t->CurvePositions().size() > j) holding.push_back(t);
        // With first parameters 0.7, 0.2 and 0.4 the tags get orders 3, 1 and 2, each with count
        // 3. If only the second tag has a further position, that place gets count 1 and order 1.
        // Equal parameters keep the order in which the tags were collected, which is that of the
        // annotations.
        std::stable_sort(holding.begin(), holding.end(), [j](const auto* a, const auto* b) {
            return a->CurvePositions()[j].GetParameter() < b->CurvePositions()[j].GetParameter();
        });
        const auto count = static_cast<std::uint16_t>(holding.size());
        for (std::size_t k = 0; k < holding.size(); ++k) {
            // Changes a copy and writes it back, so the parameter is kept and just count and order
            // are new.
            KRVTQxSliceCurvePosition p = holding[k]->CurvePositions()[j];
            p.SetCount(count);
            p.SetOrder(static_cast<std::uint16_t>(k + 1));
            holding[k]->SetCurvePosition(j, p);
        }
    }
}

void TQxTagBldrSlice::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() != c_sliceScope && Scheme() != c_contourMatchScope) return;
    TQxSliceGroupMap groups;
    // The cast is static, so the type is tested first. identity(1) gives the type at the first
    // level below ENTITY, which lets every class derived from ANNOTATION through.
    for (ENTITY* e : annotations)
        if (e != nullptr && e->identity(1) == ANNOTATION_TYPE) NameSliced(static_cast<ANNOTATION*>(e), groups);
    if (Scheme() == c_contourMatchScope) return;
    // Has to wait until all annotations are read, since a tag's count is the size of its whole
    // group.
    for (auto& group : groups) TQxRankSliceGroup(group.second);
}

// The places read are those of an imprint (tool, blank, new entity); no class is tested.
// The blank id comes from the first place, the tool id from the second.
void TQxTagBldrSlice::NameSliced(ANNOTATION* annotation, TQxSliceGroupMap& groups) {
    ENTITY* made = annotation->entity(2);
    if (made == nullptr) return;
    const bool vertex = TagUtil::entity_is_vertex(made);
    if (!vertex && !TagUtil::entity_is_edge(made)) return;
    TQxAttribTagSliceProgenitor* a = SliceCarrier(annotation->entity(0));
    TQxAttribTagSliceProgenitor* b = SliceCarrier(annotation->entity(1));
    TQxNameInPartition(made, [&] {
        TQxSliceGroupKey key;
        if (a != nullptr) {
            key.blank = a->fields().m_id;
            // Under this scope a blank carrier leads to a contour match attribute with the blank's
            // name alone, and the tool is not looked at. Without a blank carrier the entity gets a
            // slice tag after all, whose positions keep count 1 and order 1 because this scope
            // ends before the ranking.
            if (Scheme() == c_contourMatchScope) {
                new TQxContourMatchAttrib(made, TQxContourMatchAttrib::eFaceNameSource, KRVTQxGenTag(),
                                          key.blank.GetProgenitorName());
                return;
            }
        }
        if (b != nullptr) key.tool = b->fields().m_id;
        std::vector<KRVTQxSliceCurvePosition> positions;
        if (vertex) {
            // Copies a carrier's two curves into the key and appends a position for each that
            // really is a CURVE. Absent curves leave no gap: if the blank lends one curve and the
            // tool two, place 0 is the blank's and places 1 and 2 are the tool's.
            auto lend = [&](TQxAttribTagSliceProgenitor* carrier, ENTITY*& first, ENTITY*& second) {
                if (carrier == nullptr || !LendsCurves(carrier)) return;
                first = carrier->fields().m_first;
                second = carrier->fields().m_second;
                for (ENTITY* held : {first, second})
                    if (const auto* curve = dynamic_cast<const CURVE*>(held))
                        positions.emplace_back(GetCurvePosition(curve, static_cast<VERTEX*>(made), true), 1, 1);
            };
            // Blank before tool: this order decides which place a position takes, and ranking
            // compares the same place across tags.
            lend(a, key.blankFirst, key.blankSecond);
            lend(b, key.toolFirst, key.toolSecond);
        }
        TQxSliceVertexTagAttrib* tag = TagSliced(made, key.blank, key.tool, positions, GetEmbeddedNameBuilder());
        // A vertex to which no curve was lent has no positions and stays out of the groups.
        if (tag != nullptr && (key.blankFirst || key.blankSecond || key.toolFirst || key.toolSecond))
            groups[key].push_back(tag);
    });
}

void TQxTagBldrSlice_01::ProcessAnnotations(const std::vector<ENTITY*>& /*annotations*/) {}

void TQxTagBldrSlice_01::ProcessAnnotatedEntities(const void* context) {
    // The or of two enumerators is an integer, hence the cast back.
    const auto kinds = static_cast<KRVEAnnoEntityType>(eAnnoEntityEdge | eAnnoEntityVertex);
    TQxForEachAnnotatedEntity(context, kinds, [&](ENTITY* entity, const std::vector<void*>& records) {
        if (!TagUtil::entity_is_vertex(entity) && !TagUtil::entity_is_edge(entity)) return;
        const auto* record = TQxOnlyRecordOf<SweepIntersectProgenitor>(records);
        if (record == nullptr) return;
        ENTITY_LIST carriers;
        record->get_progenitors(carriers);
        // A record may list fewer than two carriers: the missing side has a null id.
        auto idAt = [&](int i) {
            TQxAttribTagSliceProgenitor* c = i < carriers.count() ? SliceCarrier(carriers[i]) : nullptr;
            return c != nullptr ? c->fields().m_id : KRVTQxSliceProgenitorId();
        };
        // The first carrier listed is the blank's, the second the tool's. The positions are empty,
        // so the returned tag is not needed.
        TQxNameInPartition(entity, [&] { TagSliced(entity, idAt(0), idAt(1), {}, GetEmbeddedNameBuilder()); });
    });
}

// ---- the statics

TQxProgenitorBldrSlice* TQxTagBldrSlice::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                              const KRVTQ::KRVHVxTaggingScope& scope) {
    // Made with plain new and not kept here, so the caller takes it over; the same holds for the
    // two functions below.
    return new TQxProgenitorBldrSlice(scope, nameBuilder);
}
TQxProgenitorBldrSlice_01* TQxTagBldrSlice::CreateProgenitorBldr_01(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                    const KRVTQ::KRVHVxTaggingScope& scope) {
    return new TQxProgenitorBldrSlice_01(scope, nameBuilder);
}
TQxProgenitorBldrSlice_02* TQxTagBldrSlice::CreateProgenitorBldr_02(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                    const KRVTQ::KRVHVxTaggingScope& scope) {
    return new TQxProgenitorBldrSlice_02(scope, nameBuilder);
}

namespace {
// Leaves the cache's lines as they are: setting a new body does not drop those made for an earlier
// one, which takes ClearDataContainers.
void SetCache(TQxProgenitorBldrSlice_02::Cache& cache, std::uint32_t number, const PdGeVector3d& direction,
              BODY* body) {
    cache.number = number;
    cache.direction = direction;
    cache.body = body;
}
} // namespace

void TQxTagBldrSlice::SetBlankCachedDataForExtrude(TQxProgenitorBldrSlice* pb, std::uint32_t number,
                                                   PdGeVector3d& direction, BODY* body) {
    if (auto* b = dynamic_cast<TQxProgenitorBldrSlice_02*>(pb)) SetCache(b->Blank(), number, direction, body);
}

void TQxTagBldrSlice::SetToolCachedDataForExtrude(TQxProgenitorBldrSlice* pb, std::uint32_t number,
                                                  PdGeVector3d& direction, BODY* body) {
    if (auto* b = dynamic_cast<TQxProgenitorBldrSlice_02*>(pb)) SetCache(b->Tool(), number, direction, body);
}

void TQxTagBldrSlice::ClearDataContainers(TQxProgenitorBldrSlice* pb) {
    // Number, direction and body stay set. Once the lists are empty, the builder's destructor has
    // no lines left to lose.
    if (auto* b = dynamic_cast<TQxProgenitorBldrSlice_02*>(pb)) {
        b->Blank().lines.clear();
        b->Tool().lines.clear();
    }
}

bool TQxTagBldrSlice::SetVertexTagInClosedEdge(TQxProgenitorBldrSlice* pb, BODY* body) {
    if (dynamic_cast<TQxProgenitorBldrSlice_02*>(pb) == nullptr || !TQxHasWires(body)) return true;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(body, [&] {
        ENTITY_LIST edges;
        raise_if_failed(api_get_edges(body, edges));
        for (int i = 0; i < edges.count(); ++i) {
            auto* edge = dynamic_cast<EDGE*>(edges[i]);
            // A closed edge starts and ends at the same vertex object; two vertices that merely
            // coincide do not count.
            if (edge == nullptr || edge->start() != edge->end()) continue;
            const TQxGenTagAttrib* generated = TQxGenTagAttrib::FindLeafOn(edge);
            // The name is derived from the edge's generated tag, so an edge without one is passed
            // over. A vertex that already has a name tag keeps it.
            if (generated == nullptr || TQxNameTagAttrib::FindOn(edge->start()) != nullptr) continue;
            // A copy, so the edge's own tag does not change. The vertex gets the same feature and
            // tag, told apart by the vertex flag.
            KRVTQxGenTag tag = generated->GetGenTag();
            tag.SetFlags(KRVTQxGenTag::c_vertex);
            KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(edge->start(), generated->GetFeatureIdentifier(), tag);
        }
    });
}

double TQxTagBldrSlice::GetCurvePosition(const CURVE* curve, const VERTEX* vertex, bool normalise) {
    auto* c = const_cast<CURVE*>(curve);
    PdGePoint3d p = TagUtil::get_position(const_cast<VERTEX*>(vertex));
    // The vertex need not lie on the curve: its perpendicular foot is what gets measured.
    PdGePoint3d foot = TagUtil::find_point_perp(c, p);
    const double t = TagUtil::param_curve(c, foot);
    if (!normalise) return t;
    const PdGeInterval range = TagUtil::param_range_curve(c);
    // An unbounded or nearly empty range cannot be divided by, so the raw parameter is returned
    // even though a normalised one was asked for.
    if (!range.isBounded() || range.length() < range.tolerance()) return t;
    // On a range from 2 to 6, parameter 3 gives 0.25. Nothing is clamped: a parameter of 7 would
    // give 1.25.
    return (t - range.lowerBound()) / range.length();
}
