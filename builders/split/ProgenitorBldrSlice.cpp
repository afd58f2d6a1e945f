/*
 * Records, for each entity going into a slice, an id that says where it came from and up to two
 * curves that help to tell its pieces apart. make_progenitor_tag drives it: it asks for the id,
 * then for the curves, and puts both into a carrier on the entity. The derived builders refine
 * those two steps, one by adding orientation curves for faces, the other by numbering edges and
 * vertices of a known blank or tool body and drawing a line through them. Those lines belong to
 * the builder, which gets rid of them in its destructor.
 */
#include "attributes/AttribTagCarriers.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/split/TagBldrSlice.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

using Kind = KRVTQxSliceProgenitorId::EEntityType;

Kind KindOf(const ENTITY* entity) {
    if (TagUtil::entity_is_face(entity)) return KRVTQxSliceProgenitorId::eFace;
    if (TagUtil::entity_is_edge(entity)) return KRVTQxSliceProgenitorId::eEdge;
    if (TagUtil::entity_is_vertex(entity)) return KRVTQxSliceProgenitorId::eVertex;
    return KRVTQxSliceProgenitorId::eNoEntity;
}

// A line through the point along the unit direction, made in a kernel call of its own;
// its failure is raised after that call. It is made unlogged, so no history holds it: a
// failed or undone operation cannot free it while the builder still lists it.
CURVE* LineThrough(const KRV::position& p, const PdGeVector3d& direction) {
    CURVE* line = nullptr;
    const KRV::vector3d d = KRV::vector3d(direction.x, direction.y, direction.z).unit();
    raise_if_failed(KRV::api_bracket([&] {
        TQxLoggingOffScope unlogged;
        line = new STRAIGHT(p, d);
    }));
    return line;
}

} // namespace

// Looks at the body's own wire and then at the first shell of the first lump only. A null entity
// or one that is no body answers false, so callers may pass an owner that was not found.
bool TQxHasWires(const ENTITY* entity) {
    const auto* body = dynamic_cast<const BODY*>(entity);
    if (body == nullptr) return false;
    if (body->wire() != nullptr) return true;
    const LUMP* lump = body->lump();
    return lump != nullptr && lump->shell() != nullptr && lump->shell()->wire() != nullptr;
}

ATTRIB_TAG* TQxProgenitorBldrSlice::make_progenitor_tag(ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    KRVTQxSliceProgenitorId id;
    MakeSliceProgenitorId(entity, id);
    CURVE* first = nullptr;
    CURVE* second = nullptr;
    // The second curve comes before the first in this call. Both have the same type, so a swap
    // would compile and silently exchange them in the carrier.
    GetProgenitorCurves(entity, second, first);
    return TQxNameInPartition(entity,
                              [&]() -> ATTRIB_TAG* { return new TQxAttribTagSliceProgenitor(entity, id, first, second); });
}

ATTRIB_TAG* TQxProgenitorBldrSlice::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagSliceProgenitor>(entity);
}

// A work plane number wins over an embedded name. If the entity has neither, or there is no name
// builder, the id stays as the caller passed it.
void TQxProgenitorBldrSlice::NamedId(ENTITY* entity, KRVTQxSliceProgenitorId& id) const {
    std::uint32_t number = 0;
    if (TagUtil::get_ATTRIB_HVX_WorkPlaneFace_data(entity, number)) {
        id = KRVTQxSliceProgenitorId(number);
        return;
    }
    if (m_nameBuilder == nullptr) return;
    const KRVTQxEmbeddedName name = m_nameBuilder->GetEmbeddedName(entity);
    if (name.IsNotNull()) id = KRVTQxSliceProgenitorId(name, KindOf(entity));
}

void TQxProgenitorBldrSlice::MakeSliceProgenitorId(ENTITY* entity, KRVTQxSliceProgenitorId& id) {
    NamedId(entity, id);
}

void TQxProgenitorBldrSlice::GetProgenitorCurves(ENTITY* entity, CURVE*& second, CURVE*& first) {
    second = first = nullptr;
    // This is the edge's own curve, not a copy; entities other than edges leave with both curves
    // null.
    if (const auto* edge = dynamic_cast<const EDGE*>(entity)) first = edge->geometry();
}

void TQxProgenitorBldrSlice_01::GetProgenitorCurves(ENTITY* entity, CURVE*& second, CURVE*& first) {
    TQxProgenitorBldrSlice::GetProgenitorCurves(entity, second, first);
    if (!TagUtil::entity_is_face(entity)) return;
    // Only a face with an orientation attribute gets curves here; on other faces both stay null
    // from the base call.
    if (const TQxFeatureOrientationAttrib* orientation = TQxFeatureOrientationAttrib::FindOn(entity)) {
        first = orientation->GetOrientationCurve();
        second = orientation->GetProfilePositionCurve();
    }
}

TQxProgenitorBldrSlice_02::~TQxProgenitorBldrSlice_02() {
    for (Cache* cache : {&m_blank, &m_tool}) {
        // An empty list has to be skipped, since the first line is used below to say where the
        // change takes place.
        if (cache->lines.iteration_count() == 0) continue;
        std::vector<ENTITY*> lines;
        cache->lines.init();
        // The lines are gathered first and lost afterwards, so the list is not walked while its
        // entries are going away.
        for (ENTITY* e = cache->lines.next(); e != nullptr; e = cache->lines.next()) lines.push_back(e);
        TQxRunChangeIn<TQxOnError::eAnswerFalse>(lines.front(), [&] {
            for (ENTITY* line : lines)
                if (!line->is_lost()) line->lose();
        });
    }
}

TQxProgenitorBldrSlice_02::Cache* TQxProgenitorBldrSlice_02::CacheOf(ENTITY* entity, ENTITY*& owner) {
    owner = nullptr;
    // A null owner must be turned away before the comparisons, or it would match a cache whose
    // body is null. The owner is also handed back when neither cache matches, because
    // MakeSliceProgenitorId still needs it for its wire test.
    if (!api_get_owner(entity, owner).ok() || owner == nullptr) return nullptr;
    if (owner == m_blank.body) return &m_blank;
    if (owner == m_tool.body) return &m_tool;
    return nullptr;
}

void TQxProgenitorBldrSlice_02::MakeSliceProgenitorId(ENTITY* entity, KRVTQxSliceProgenitorId& id) {
    std::uint32_t number = 0;
    const Kind kind = KindOf(entity);
    // Work plane faces, and everything that is neither an edge nor a vertex, go by number or name
    // as in the base class.
    if (TagUtil::get_ATTRIB_HVX_WorkPlaneFace_data(entity, number) ||
        (kind != KRVTQxSliceProgenitorId::eEdge && kind != KRVTQxSliceProgenitorId::eVertex)) {
        NamedId(entity, id);
        return;
    }
    ENTITY* owner = nullptr;
    if (const Cache* cache = CacheOf(entity, owner)) {
        const TQxGenTagAttrib* generated = TQxGenTagAttrib::FindLeafOn(entity);
        // A tool entity without a generated name is known by the blank's number.
        const std::uint32_t body = generated != nullptr ? cache->number : m_blank.number;
        // Say the blank has number 3 and the tool 7. A tool edge with a generated name of profile
        // number 5 gets (7, 5); a tool edge without one gets (3, 0), just as an unnamed blank edge
        // does.
        id = KRVTQxSliceProgenitorId(body, generated != nullptr ? generated->GetGenTag().GetProfileNumber() : 0u, kind);
        return;
    }
    // An unnamed edge or vertex of a wire body outside both caches has nothing to be known by, so
    // it gets zeros and keeps only its kind.
    if (TQxHasWires(owner) && TQxNameTagAttrib::FindOn(entity) == nullptr) {
        id = KRVTQxSliceProgenitorId(0, 0, kind);
        return;
    }
    NamedId(entity, id);
}

void TQxProgenitorBldrSlice_02::GetProgenitorCurves(ENTITY* entity, CURVE*& second, CURVE*& first) {
    ENTITY* owner = nullptr;
    // Faces never use a cache, so the owner is not even looked up for them and they take the
    // orientation curves instead.
    Cache* cache = TagUtil::entity_is_face(entity) ? nullptr : CacheOf(entity, owner);
    if (cache == nullptr) {
        if (TagUtil::entity_is_vertex(entity)) second = first = nullptr;
        else TQxProgenitorBldrSlice_01::GetProgenitorCurves(entity, second, first);
        return;
    }
    second = first = nullptr;
    KRV::position at;
    if (auto* vertex = dynamic_cast<VERTEX*>(entity)) {
        // A vertex without a point offers no place for a line, so both curves stay null.
        if (vertex->geometry() == nullptr) return;
        at = vertex->geometry()->coords();
    } else if (auto* edge = dynamic_cast<EDGE*>(entity)) {
        at = edge->mid_pos();
        // For a cached edge its own curve moves to second place, because first is taken by the
        // line through its middle; in the base class the edge's curve is the first.
        second = edge->geometry();
    } else {
        return;
    }
    first = LineThrough(at, cache->direction);
    // The list is what the destructor works from. A line left out of it would never be released,
    // as no history holds it.
    cache->lines.add(first);
}
