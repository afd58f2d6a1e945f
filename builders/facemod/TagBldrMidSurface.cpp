/*
 * Names a mid-surface body's faces, free edges and free vertices after the entities of the solid
 * they were made from. The names travel on carriers that the attach method puts on the solid;
 * GetProgenitorNames reads them back through an entity's progenitor record, so the carriers must
 * still be readable when ProcessAnnotatedEntities runs. That method first strips the body of names
 * this feature did not give, then tags it kind by kind and reports the used names to the name
 * builder. The tests for free edges and vertices keep interior topology out of the naming.
 */
#include "builders/facemod/TagBldrMidSurface.h"

#include <algorithm>

#include "attributes/MasterNameCarriers.h"
#include "attributes/ThickenTagAttrib.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"

TQxTagBldrMidSurface::TQxTagBldrMidSurface(const KRVTQ::KRVHVxTaggingScope& scope,
                                           const KRVTQxFeatureIdentifier& feature,
                                           KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

TQxTagBldrMidSurface::~TQxTagBldrMidSurface() = default;

namespace {

// What the pass names, kind by kind: the host's entity kind, which of those it names, and
// the tag's entity kind.
struct TQxMidSurfaceRow {
    KRVEAnnoEntityType kinds;
    // Called with an entity of unchecked kind, so a test has to establish the kind before it
    // casts.
    bool (*takes)(ENTITY*);
    std::uint32_t tagKind;
};

} // namespace

void TQxTagBldrMidSurface::ProcessAnnotatedEntities(const void* context, double offset, BODY* midSurfaceBody) {
    // In any other scope nothing changes, not even the stored offset and body.
    if (Scheme() != 33) return;
    m_offset = offset;
    m_body = midSurfaceBody;
    const KRVTQxFeatureIdentifier& feature = get_featureIdentifier();
    // Decides two things: what the strip may take and what still needs a tag. A tag from an
    // earlier run of this feature thus survives the strip and is not made a second time.
    auto unnamed = [&](ENTITY* e) { return !isEntityNamed(e, feature); };
    // Stays in force until the method returns. The strip below removes attributes without a
    // partition switch of its own and relies on this one.
    KRVTQxSetActivePartition bodyPartition(midSurfaceBody);
    // A second run must not undo the first: what this feature named keeps its names.
    if (midSurfaceBody != nullptr) {
        auto strip = [&](ENTITY* e) {
            if (unnamed(e)) RemoveNamingAttributes(e, 2);
        };
        std::vector<FACE*> faces;
        TagUtil::get_all_faces(midSurfaceBody, faces);
        for (FACE* f : faces) strip(f);
        TQxForEdgesThenVertices(midSurfaceBody, strip);
    }
    // Faces are taken without a further test, while an edge with exactly two coedges, and a vertex
    // that has just such edges, get no tag.
    static const TQxMidSurfaceRow rows[] = {
        {eAnnoEntityFace, [](ENTITY* e) { return TagUtil::entity_is_face(e); }, 0},
        {eAnnoEntityEdge, [](ENTITY* e) { return TagUtil::entity_is_edge(e) && IsFreeEdge(static_cast<EDGE*>(e)); }, 1},
        {eAnnoEntityVertex,
         [](ENTITY* e) { return TagUtil::entity_is_vertex(e) && IsFreeVertex(static_cast<VERTEX*>(e)); }, 2},
    };
    for (const TQxMidSurfaceRow& row : rows) {
        std::vector<ENTITY*> entities;
        // A false answer passes over this kind alone; the later rows still run.
        if (!TagUtil::GetAnnotatedEntities(context, row.kinds, entities)) continue;
        for (ENTITY* entity : entities) {
            if (entity == nullptr || !row.takes(entity) || !unnamed(entity)) continue;
            KRVTQxEmbeddedNameVec names;
            // Without progenitor names no tag is made, so an entity is never tagged with an empty
            // list.
            if (!GetProgenitorNames(context, entity, names)) continue;
            TQxNameInPartition(entity, [&] {
                // The single name stays empty and the whole list goes in beside it, since one
                // mid-surface entity can come from several entities of the solid. The tag attaches
                // itself to the entity it is given, so the pointer is not kept here.
                new TQxMidSurfaceTagAttrib(entity, feature, KRVTQxEmbeddedName(), names, m_offset, true, false,
                                           {0, 0}, row.tagKind, false);
            });
            // Reported per tagged entity: a name that two entities share is reported twice.
            for (const KRVTQxEmbeddedName& name : names) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
        }
    }
}

void TQxTagBldrMidSurface::AttachEmbeddedNameAttributes(FACE* face) {
    TQxAttachNameCarriers<TQxAttribTagMidSurfaceName>(face, GetEmbeddedNameBuilder());
}

void TQxTagBldrMidSurface::RemoveEmbeddedNameAttributes(ENTITY* entity) {
    // Takes two carrier types, one more than the attach step puts on.
    TQxRemoveNameCarriers<TQxAttribTagMidSurfaceName, TQxAttribTagEmbeddedName>(entity);
}

bool TQxTagBldrMidSurface::s_ProcessAnnotatedEntities(TQxTagBldrMidSurface* builder, const void* context,
                                                      double offset, BODY* midSurfaceBody) {
    using Process = void (TQxTagBldrMidSurface::*)(const void*, double, BODY*);
    // The cast picks the three-argument overload. The base class's overloads are visible under the
    // same name, so the bare address would be ambiguous.
    return TQxRunSlot<static_cast<Process>(&TQxTagBldrMidSurface::ProcessAnnotatedEntities)>(builder, context, offset,
                                                                                              midSurfaceBody);
}

bool TQxTagBldrMidSurface::s_AttachEmbeddedNameAttributes(TQxTagBldrMidSurface* builder, FACE* face) {
    return TQxRunSlot<&TQxTagBldrMidSurface::AttachEmbeddedNameAttributes>(builder, face);
}

bool TQxTagBldrMidSurface::s_RemoveEmbeddedNameAttributes(TQxTagBldrMidSurface* builder, ENTITY* entity) {
    return TQxRunSlot<&TQxTagBldrMidSurface::RemoveEmbeddedNameAttributes>(builder, entity);
}

TQxProgenitorBldrMidSurface* TQxTagBldrMidSurface::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrMidSurface(nameBuilder);
}

bool TQxTagBldrMidSurface::HasAttribTagEmbeddedName(ENTITY* entity) {
    return TQxHasNameCarriers<TQxAttribTagEmbeddedName, TQxAttribTagMidSurfaceName>(entity);
}

bool TQxTagBldrMidSurface::GetProgenitorNames(const void* context, ENTITY* entity, KRVTQxEmbeddedNameVec& names) {
    std::vector<void*> records;
    TagUtil::GetProgenitors(context, entity, records);
    const MidsurfProgenitor* record = TQxFirstRecordAs<MidsurfProgenitor>(records);
    if (record == nullptr) return false;
    const ENTITY_LIST& carriers = record->get_progenitors();
    for (int i = 0; i < carriers.count(); ++i)
        if (const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(carriers[i])) {
            const KRVTQxEmbeddedName name = TQxThickenCarrierName(carrier);
            // Keeps the order of first appearance: carriers named A, B, A give the list A, B.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    return !names.empty();
}

bool TQxTagBldrMidSurface::isEntityNamed(ENTITY* entity, const KRVTQxFeatureIdentifier& feature) {
    return TQxIsNamedBy<TQxMidSurfaceTagAttrib>(entity, feature);
}

bool TQxTagBldrMidSurface::IsFreeEdge(EDGE* edge) {
    if (edge == nullptr) return false;
    int count = 0;
    COEDGE* first = edge->coedge();
    // Walks the partner ring and stops on null, on returning to the first coedge, or once the
    // count passes 2. No coedge gives 0, a lone coedge 1 and a third partner 3, all of them free;
    // a normal interior edge gives 2. The bound also ends the walk in a ring that does not lead
    // back to its start.
    for (COEDGE* c = first; c != nullptr && count <= 2; c = c->partner() == first ? nullptr : c->partner()) ++count;
    return count != 2;
}

bool TQxTagBldrMidSurface::IsFreeVertex(VERTEX* vertex) {
    std::vector<EDGE*> edges;
    TagUtil::get_edges_from_vertex(vertex, edges);
    // A vertex without edges is not free, because any_of is false for an empty list.
    return std::any_of(edges.begin(), edges.end(), [](EDGE* e) { return IsFreeEdge(e); });
}

void TQxTagBldrMidSurface::InsertNameAttributes(const KRVTQxEmbeddedName& name, TQxMidSurfaceTagAttrib* tag) {
    TQxInsertNameAttributes(m_index, name, tag);
}
