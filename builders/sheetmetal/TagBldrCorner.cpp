/*
 * Names faces at a corner in two separate ways. For a sweep, the path is first marked with two
 * entities; TQxProgenitorBldrCorner turns an edge's mark into a carrier tag, and
 * TQxTagBldrCorner_01 meets that carrier again as the path progenitor in the sweep's records and
 * builds the sculpt name from its two entities. The marks must therefore be in place before the
 * sweep asks for progenitor tags. TQxTagBldrCorner_00 uses no marks: on direct calls it copies a
 * name onto a modified face or lists the neighbours' names on a new one.
 */
#include "builders/sheetmetal/TagBldrCorner.h"

#include "attributes/AttribTagCarriers.h"
#include "attributes/CornerTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "builders/sheetmetal/TagBldrFlange.h"
#include "name/TagUtil.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"

namespace {

using EntityType = KRVTQxCornerProgenitorId::EEntityType;

// Without a builder or an entity the result is a default name, so callers can pass either as null.
KRVTQxEmbeddedName NameOf(KRVTQxEmbeddedNameBuilder* nameBuilder, ENTITY* entity) {
    return nameBuilder != nullptr && entity != nullptr ? nameBuilder->GetEmbeddedName(entity) : KRVTQxEmbeddedName();
}

// The bend test comes inside the face branch, so a cylindrical bend face is told from other faces
// before edges and vertices are tried. Null and any other kind of entity give eNoEntity.
EntityType TypeOf(ENTITY* entity) {
    if (entity == nullptr) return KRVTQxCornerProgenitorId::eNoEntity;
    if (TagUtil::entity_is_face(entity))
        return TagUtil::IsEntityCylindricalBendFace(entity) ? KRVTQxCornerProgenitorId::eBendFace
                                                            : KRVTQxCornerProgenitorId::eFace;
    if (TagUtil::entity_is_edge(entity)) return KRVTQxCornerProgenitorId::eEdge;
    if (TagUtil::entity_is_vertex(entity)) return KRVTQxCornerProgenitorId::eVertex;
    return KRVTQxCornerProgenitorId::eNoEntity;
}

// This corner's own faces, which a new face does not list: the secondary numbers its
// generated names use.
bool IsOwnCornerNumber(std::uint32_t secondary) {
    // These are exact matches and not ranges: 70 is the corner's own number, 71 is not.
    for (const std::uint32_t n : {1u, 10u, 70u, 80u, 90u, 100u})
        if (secondary == n) return true;
    return false;
}

} // namespace

// ---- the path marks and their carrier

bool TQxTagBldrCorner::TagSweepPathWireWithProgenitorAttribute(ENTITY* wire, ENTITY* first, ENTITY* second) {
    if (wire == nullptr) return false;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(wire, [&] {
        // The old mark goes first, so that a later lookup cannot find the earlier pair of
        // entities. Both steps belong to one change on the wire.
        if (TQxCornerSculptAttrib* old = TQxCornerSculptAttrib::FindOn(wire)) TagUtil::LoseEntity(old);
        new TQxCornerSculptAttrib(wire, first, second);
    });
}

bool TQxTagBldrCorner::CopyProgenitorAttribute(ENTITY* from, ENTITY* to) {
    const TQxCornerSculptAttrib* mark = TQxCornerSculptAttrib::FindLeafOn(from);
    // Having nothing to copy counts as success, so false means only that the change on `to`
    // failed.
    if (mark == nullptr || to == nullptr) return true;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(
        to, [&] { new TQxCornerSculptAttrib(to, mark->GetFirstProgenitor(), mark->GetSecondProgenitor()); });
}

TQxProgenitorBldrCorner* TQxTagBldrCorner::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    // The caller receives the new object; no pointer to it is kept here.
    return new TQxProgenitorBldrCorner(nameBuilder);
}

ATTRIB_TAG* TQxProgenitorBldrCorner::make_progenitor_tag(ENTITY* entity) {
    if (!TagUtil::entity_is_edge(entity)) return nullptr;
    // The carrier is looked for before the mark, so asking twice for the same edge gives back the
    // first carrier and does not add a second one.
    if (TQxAttribTagCornerProgenitor* own = TQxAttribTagCornerProgenitor::FindLeafOn(entity)) return own;
    const TQxCornerSculptAttrib* mark = TQxCornerSculptAttrib::FindLeafOn(entity);
    if (mark == nullptr) return nullptr;
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        return new TQxAttribTagCornerProgenitor(entity, mark->GetFirstProgenitor(), mark->GetSecondProgenitor());
    });
}

ATTRIB_TAG* TQxProgenitorBldrCorner::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagCornerProgenitor>(entity);
}

// ---- version 00

bool TQxTagBldrCorner_00::s_TagFlangeModifiedFaceImp(TQxTagBldrCorner_00* builder, FACE* face, FACE* source,
                                                     bool withFeatureTag) {
    return s_TagFlangeModifiedFaceImp(builder, face, TagUtil::GetNameTagAttrib(source), withFeatureTag);
}

bool TQxTagBldrCorner_00::s_TagFlangeModifiedFaceImp(TQxTagBldrCorner_00* builder, FACE* face, TQxNameTagAttrib* name,
                                                     bool withFeatureTag) {
    return TQxRunSlot<&TQxTagBldrCorner_00::TagFlangeModifiedFaceImp>(builder, face, name, withFeatureTag);
}

void TQxTagBldrCorner_00::TagFlangeModifiedFaceImp(FACE* face, TQxNameTagAttrib* name, bool withFeatureTag) {
    TQxNameInPartition(face, [&] {
        ATTRIB* copied = name != nullptr ? name->CopyNameToEntity(face) : nullptr;
        // The copy comes back as a plain attribute, so its kind is checked before the cast; a
        // result that is not a name tag is treated like no copy.
        auto* copy = TagUtil::IsNameTagAttrib(copied) ? static_cast<TQxNameTagAttrib*>(copied) : nullptr;
        auto* modifier = new TQxLocalFaceModifierForCornerTagAttrib(face, get_featureIdentifier(), withFeatureTag ? 1 : 0);
        // Without a copied name there is nothing to combine: the modifier name stands alone, and
        // no feature tag is added even if one was asked for. The modifier itself still records the
        // 1 or 0.
        if (copy == nullptr) return;
        TagUtil::AttributeCombinerProcessAttributes(copy, modifier);
        if (withFeatureTag) new TQxFeatureTagAttrib(face, get_featureIdentifier());
    });
}

void TQxTagBldrCorner_00::TagNewFacesByFlangeImp(std::vector<FACE*>& faces) {
    // Shared by all faces of the call and reported once at the end, after every face has been
    // named.
    TQxUsedNames used;
    for (FACE* face : faces) {
        if (face == nullptr) continue;
        KRVTQxEmbeddedNameVec names;
        std::vector<FACE*> neighbours;
        TagUtil::get_all_adjacent_faces(face, neighbours);
        for (FACE* a : neighbours) {
            const TQxNameTagAttrib* first = TagUtil::GetNameTagAttrib(a);
            // Only neighbours whose first name is a generated one are listed. This test also makes
            // the cast below valid.
            if (!TQxGenTagAttrib::is_this(first)) continue;
            const auto* generated = static_cast<const TQxGenTagAttrib*>(first);
            // Both conditions must hold to leave a neighbour out: a face numbered 10 by another
            // feature is still listed, and so is a face of this feature numbered 11.
            if (generated->GetFeatureIdentifier() == get_featureIdentifier() &&
                IsOwnCornerNumber(generated->GetGenTag().GetPathNumber()))
                continue;
            const KRVTQxEmbeddedName name = NameOf(GetEmbeddedNameBuilder(), a);
            used.Add(name);
            names.push_back(name);
        }
        // The corner name is made even when no neighbour qualified; its list is then empty.
        TQxNameInPartition(face, [&] { new TQxCornerTagAttrib(face, get_featureIdentifier(), 1, names); });
    }
    used.Report(GetEmbeddedNameBuilder());
}

// ---- version 01

KRVTQxCornerProgenitorId TQxTagBldrCorner_01::CornerId(ENTITY* left, ENTITY* right) {
    // The slots are fixed, left in 0 and right in 1, and a null side keeps its slot with a default
    // name and eNoEntity. With left null and right an edge, the id holds a default name and
    // eNoEntity first, then the edge's name and eEdge.
    KRVTQxEmbeddedName names[2];
    ENTITY* sides[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        if (sides[i] == nullptr) continue;
        names[i] = NameOf(GetEmbeddedNameBuilder(), sides[i]);
        if (names[i].IsNotNull()) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), names[i]);
    }
    return KRVTQxCornerProgenitorId(names[0], names[1], TypeOf(left), TypeOf(right));
}

bool TQxTagBldrCorner_01::CornerSculptGenTagAttribCreated(ENTITY* entity) {
    return TQxCornerSculptTagAttrib::FindLeafOn(entity) != nullptr;
}

void TQxTagBldrCorner_01::ProcessAnnotatedEntities(const void* context) {
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, [&](ENTITY* entity, const std::vector<void*>& records) {
        TQxForEachRecordOf<SweepProgenitor>(records, [&](SweepProgenitor* record) {
            ATTRIB_TAG* path = record->get_path_progenitor();
            // The class of the path tag is checked before the cast, so paths with another kind of
            // tag are passed over. The second test runs for each record, so the first fitting
            // record names the face and later ones add nothing.
            if (!TQxAttribTagCornerProgenitor::is_this(path) || CornerSculptGenTagAttribCreated(entity)) return;
            AddCornerSculptGenTagAttribToFace(entity, get_featureIdentifier(),
                                              static_cast<const TQxAttribTagCornerProgenitor*>(path));
        });
    });
}

void TQxTagBldrCorner_01::AddCornerSculptGenTagAttribToFace(ENTITY* entity, const KRVTQxFeatureIdentifier& featureId,
                                                            const TQxAttribTagCornerProgenitor* carrier) {
    if (entity == nullptr) return;
    TQxNameInPartition(entity, [&] {
        // Read before the new name is made, so this is the earlier head of the chain and not the
        // new attribute.
        ATTRIB* old = entity->attrib();
        if (carrier == nullptr) return;
        const KRVTQxCornerProgenitorId id = CornerId(carrier->fields().m_first, carrier->fields().m_second);
        auto* made = new TQxCornerSculptTagAttrib(entity, featureId, id);
        // Only the head is looked at: if it is some other kind of attribute, the new name is added
        // without meeting an older one.
        if (TagUtil::IsNameTagAttrib(old)) TQxKeepOneName(GetNamingVersion(), made, static_cast<TQxNameTagAttrib*>(old));
    });
}

// Unlike the path through the sweep's records, this one does not merge the sculpt name with an
// earlier name on the face.
void TQxTagBldrCorner_01::TagCornerDetailFace(FACE* face, ENTITY* left, ENTITY* right) {
    if (face == nullptr || CornerSculptGenTagAttribCreated(face)) return;
    const KRVTQxCornerProgenitorId id = CornerId(left, right);
    TQxNameInPartition(face, [&] { new TQxCornerSculptTagAttrib(face, get_featureIdentifier(), id); });
}

void TQxTagBldrCorner_01::s_TagCornerDetailFace(TQxTagBldrCorner_01* builder, FACE* face, ENTITY* edge) {
    if (!TagUtil::entity_is_edge(edge)) return;
    const TQxCornerSculptAttrib* mark = TQxCornerSculptAttrib::FindLeafOn(edge);
    if (mark == nullptr) return;
    // The four-argument overload does the naming; its success value is dropped here, so the caller
    // does not learn of a failure.
    s_TagCornerDetailFace(builder, face, mark->GetFirstProgenitor(), mark->GetSecondProgenitor());
}
