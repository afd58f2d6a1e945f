/*
 * Builds the tags that carry an entity's name into a split. make_progenitor_tag is the way in: a
 * tool entity goes to MakeToolCarrier, which joins an id from ToolProgenitorId with an optional
 * curve or surface, while any other entity gets a tag with its marker's name or, failing that, one
 * made through the name builder. The _01 variant changes two steps of the tool path: which
 * entities qualify and which curve an edge brings. The statics at the end create these builders
 * and forward to them.
 */
#include "attributes/AttribTagCarriers.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "builders/split/TagBldrSplit.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGeMatrix3d.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/TopologyHook.h"

KRVTQxEmbeddedNameBuilder* TQxTagBldrSplit::m_pSNameBldr = nullptr;

namespace {

bool IsToolEntity(const ENTITY* entity) { return TQxToolBodyEntityAttrib::FindLeafOn(entity) != nullptr; }

// The marker's name; null without one.
KRVTQxEmbeddedName MarkerName(const ENTITY* entity) {
    const TQxSplitTopologyAttrib* marker = TQxSplitTopologyAttrib::FindLeafOn(entity);
    return marker != nullptr ? marker->GetName() : KRVTQxEmbeddedName();
}

} // namespace

KRVTQxEmbeddedName TQxProgenitorBldrSplit::NameOf(ENTITY* entity) const {
    // A marker whose name is null counts as no marker, so the name builder is asked in both cases.
    // It is used unchecked here; make_progenitor_tag has tested it before the tool path gets this
    // far.
    const KRVTQxEmbeddedName marked = MarkerName(entity);
    return marked.IsNotNull() ? marked : m_nameBuilder->GetEmbeddedName(entity);
}

ATTRIB_TAG* TQxProgenitorBldrSplit::make_progenitor_tag(ENTITY* entity) {
    if (m_nameBuilder == nullptr || entity == nullptr) return nullptr;
    // The tool test has to precede the marker test: ToolProgenitorId may put a marker on a tool
    // entity, and on a second call that entity must still take the tool path.
    if (IsToolEntity(entity)) return MakeToolCarrier(entity);
    const KRVTQxEmbeddedName marked = MarkerName(entity);
    if (marked.IsNull()) return TQxMakeEmbeddedNameCarrier(entity, m_nameBuilder, eCarrierAny);
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* { return new TQxAttribTagEmbeddedName(entity, marked); });
}

ATTRIB_TAG* TQxProgenitorBldrSplit::copy_progenitor_tag(ENTITY* entity) {
    if (TQxAttribTagEmbeddedName::FindLeafOn(entity) == nullptr) return nullptr;
    return TQxCopyOwnCarrier<TQxAttribTagSplitProgenitor>(entity);
}

bool TQxProgenitorBldrSplit::CarriesToolEntity(const ENTITY* entity) const {
    return TagUtil::entity_is_edge(entity) || TagUtil::entity_is_face(entity);
}

bool TQxProgenitorBldrSplit::ToolEdgeCurve(EDGE* /*edge*/, CURVE*& curve) const {
    // True with a null curve means a carrier without a curve; false would make MakeToolCarrier
    // give up the carrier altogether.
    curve = nullptr;
    return true;
}

KRVTQxSplitProgenitorId TQxProgenitorBldrSplit::ToolProgenitorId(ENTITY* entity) {
    // A generated tag wins over any name, and on this path no marker is written.
    if (const TQxGenTagAttrib* generated = TQxGenTagAttrib::FindLeafOn(entity))
        return KRVTQxSplitProgenitorId(generated->GetGenTag());
    const KRVTQxEmbeddedName name = NameOf(entity);
    // The default id does not stop MakeToolCarrier, which still builds a carrier around it.
    if (name.IsNull()) return KRVTQxSplitProgenitorId();
    using Kind = KRVTQxSplitProgenitorId::EEntityType;
    const Kind kind = TagUtil::entity_is_face(entity)   ? KRVTQxSplitProgenitorId::eFace
                      : TagUtil::entity_is_edge(entity) ? KRVTQxSplitProgenitorId::eEdge
                                                        : KRVTQxSplitProgenitorId::eNoEntity;
    // Keeps the name on the entity, so that a later NameOf finds it without the name builder. An
    // existing marker stays, even one with a null name.
    if (TQxSplitTopologyAttrib::FindLeafOn(entity) == nullptr) new TQxSplitTopologyAttrib(entity, name);
    return KRVTQxSplitProgenitorId(name, kind);
}

ATTRIB_TAG* TQxProgenitorBldrSplit::MakeToolCarrier(ENTITY* entity) {
    if (!CarriesToolEntity(entity)) return nullptr;
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        // Worked out inside the partition bracket because it may create a marker attribute.
        const KRVTQxSplitProgenitorId id = ToolProgenitorId(entity);
        CURVE* curve = nullptr;
        SURFACE* surface = nullptr;
        if (auto* face = dynamic_cast<FACE*>(entity)) {
            const TQxFeatureOrientationAttrib* orientation = TQxFeatureOrientationAttrib::FindLeafOn(face);
            curve = orientation != nullptr ? orientation->GetProfilePositionCurve() : nullptr;
            if (curve != nullptr) curve->unlimit();
            // The surface is only a substitute: a face with a profile position curve gets no
            // surface, whatever m_makeSurfaces says.
            if (curve == nullptr && m_makeSurfaces && face->geometry() != nullptr)
                surface = KRV::make_surface(face->geometry()->equation());
        }
        if (auto* edge = dynamic_cast<EDGE*>(entity))
            if (!ToolEdgeCurve(edge, curve)) return nullptr;
        return new TQxAttribTagSplitProgenitor(entity, id, curve, surface, false);
    });
}

bool TQxProgenitorBldrSplit_01::CarriesToolEntity(const ENTITY* entity) const {
    // With tool kind 4 a vertex qualifies too; ToolProgenitorId then gives its named id the kind
    // eNoEntity.
    return TQxProgenitorBldrSplit::CarriesToolEntity(entity) || (m_toolKind == 4 && TagUtil::entity_is_vertex(entity));
}

bool TQxProgenitorBldrSplit_01::ToolEdgeCurve(EDGE* edge, CURVE*& curve) const {
    curve = nullptr;
    if (m_toolKind != 4 || edge->geometry() == nullptr) return true;
    ENTITY* copy = nullptr;
    // The carrier gets a copy, not the edge's own curve. A failed copy, or one that is no CURVE,
    // answers false and so leaves the edge without a carrier, unlike an edge without geometry,
    // which gets one with a null curve.
    if (!TagUtil::copy_single_ent(edge->geometry(), copy, PdGeMatrix3d(), edge)) return false;
    curve = dynamic_cast<CURVE*>(copy);
    return curve != nullptr;
}

// ---- the statics

TQxProgenitorBldrSplit* TQxTagBldrSplit::CreateProgenitorBldrSplit(bool makeSurfaces,
                                                                   KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrSplit(makeSurfaces, nameBuilder);
}

TQxProgenitorBldrSplit_01* TQxTagBldrSplit::CreateProgenitorBldrSplit_01(SplitToolEnumValue toolKind,
                                                                         KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrSplit_01(toolKind, nameBuilder);
}

void TQxTagBldrSplit::s_Insure_Attrib_Tag(TQxProgenitorBldrSplit* progenitorBuilder, ENTITY* entity) {
    if (progenitorBuilder != nullptr) progenitorBuilder->make_progenitor_tag(entity);
}

void TQxTagBldrSplit::SetEntityTopologyAttrib(ENTITY* entity) {
    TQxMarkCreatedTopology(entity, m_pSNameBldr);
}
