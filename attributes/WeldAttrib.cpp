/*
 * Keeps weld identifiers and role flags on the entities of a weld, and carries them through
 * splits, copies and merges. A second group, the markers on the bead's cap faces, lateral faces
 * and lump, passes its identifier to TQxWeldFaceNaming so that new pieces are named in turn. Work
 * on a new piece starts by activating that piece's partition. Attributes that own identifier
 * memory also exchange it when the kernel rolls back or forward.
 */
#include "attributes/WeldAttrib.h"

#include "attributes/WeldFaceNaming.h"
#include "name/ChangePolicy.h"
#include "name/NameStreams.h"
#include "name/ProgenitorRules.h"
#include "name/Scopes.h"
#include "platform/kernel/Topology.h"
#include "platform/sibling/HvServices.h"

namespace {

// The first attribute-format version whose weld flag words hold end-cap bits, and the
// first whose markers carry an identifier.
constexpr int c_endCapBitsFromVersion = 16;
constexpr int c_markerIdFromVersion = 10;

// Null answers false, so the static_cast in the callers is reached only with an existing entity of
// the right kind.
bool IsOfKind(const ENTITY* e, int kernelType) { return e != nullptr && e->identity(1) == kernelType; }

} // namespace

// ---- weld attribute

void TQxWeldFields::save_fields() const {
    write_int(static_cast<int>(m_ids.size()));
    for (const KRVTQxFeatureIdentifier& id : m_ids) write_feature_identifier(id);
    write_long(static_cast<std::int32_t>(m_flags));
}

void TQxWeldFields::restore_fields(int version) {
    // An identifier is at least its element count.
    const int count = read_count(1);
    for (int i = 0; i < count; ++i) {
        KRVTQxFeatureIdentifier id;
        read_feature_identifier(id, version);
        // Identifiers are appended in stored order without a duplicate check; the order matters
        // because split_owner and merge_owner compare whole lists.
        m_ids.push_back(id);
    }
    m_flags = static_cast<std::uint32_t>(read_long());
    using namespace TQxWeldRole;
    // Flags 0x50 (face and front) become 0xC050, and 0x80 (back alone) becomes 0xC080, while 0x40
    // without the face bit stays as it is. From version 16 on the word is kept as read.
    if (version < c_endCapBitsFromVersion && (((m_flags & eFace) != 0 && (m_flags & eFront) != 0) || (m_flags & eBack) != 0))
        m_flags |= ePaintedEndCap | eNaturalEndCap;
}

TQxWeldAttrib::TQxWeldAttrib(ENTITY* owner, const std::vector<KRVTQxFeatureIdentifier>& ids) : TQxAttribLevel(owner) {
    InitFields().m_ids = ids;
    if (KRV_HV::is_EDGE(owner))
        InitFields().m_flags = TQxWeldRole::eEdge;
    else if (KRV_HV::is_FACE(owner))
        InitFields().m_flags = TQxWeldRole::eFace;
    else if (KRV_HV::is_VERTEX(owner))
        InitFields().m_flags = TQxWeldRole::eVertex;
}

TQxWeldAttrib::TQxWeldAttrib(ENTITY* owner, const std::vector<KRVTQxFeatureIdentifier>& ids, std::uint32_t flags)
    : TQxAttribLevel(owner) {
    InitFields().m_ids = ids;
    InitFields().m_flags = flags;
}

void TQxWeldAttrib::AddFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    if (id.empty()) return;
    // The search ends before Modify is reached, so adding an identifier already held leaves no
    // undo record.
    for (const KRVTQxFeatureIdentifier& held : fields().m_ids)
        if (TQxSameFeatureIds(held, id)) return;
    Modify([&](auto& f) { f.m_ids.push_back(id); });
}

void TQxWeldAttrib::split_owner(ENTITY* piece) {
    KRVTQxSetActivePartition partition(piece);
    const TQxWeldAttrib* there = FindOn(piece);
    // Only the identifier lists are compared, in order; different flags alone do not give the
    // piece a new attribute.
    if (there != nullptr && there->GetFeatureIdentifiers() == GetFeatureIdentifiers()) return;
    TQxRunChange<TQxOnError::eAnswerFalse>([&] { new TQxWeldAttrib(piece, GetFeatureIdentifiers(), GetFlags()); });
}

void TQxWeldAttrib::copy_owner(ENTITY* copy) {
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(copy, [&] { new TQxWeldAttrib(copy, GetFeatureIdentifiers(), GetFlags()); });
}

// Flag words are never combined: the surviving attribute keeps its own.
void TQxWeldAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!ownerDeleted || other == nullptr) return;
    TQxWeldAttrib* there = FindOn(other);
    if (there == nullptr) {
        move(other);
        // After the move this attribute belongs to the other entity, so there is nothing left to
        // combine.
        return;
    }
    if (there->GetFeatureIdentifiers() == GetFeatureIdentifiers()) return;
    // New identifiers go behind the ones already there: a list A, B merged onto A, C gives A, C,
    // B.
    for (const KRVTQxFeatureIdentifier& id : GetFeatureIdentifiers()) there->AddFeatureIdentifier(id);
}

void TQxWeldAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    // The vectors own heap memory, so their contents are exchanged by a dedicated swap after the
    // base level's exchange; an entity of another type leaves them alone.
    if (auto* same = dynamic_cast<TQxWeldAttrib*>(other))
        KRVTQxProgenitorRules::SwapStlMemoryForRoll(InitFields().m_ids, same->InitFields().m_ids);
}

// ---- markers

void TQxWeldMarkerFields::save_fields() const { write_feature_identifier(m_id); }

void TQxWeldMarkerFields::restore_fields(int version) {
    // Older records leave the identifier as it was, empty on a new marker, and nothing is read for
    // it.
    if (version >= c_markerIdFromVersion) read_feature_identifier(m_id, version);
}

void TQxWeldCapFaceFields::save_fields() const {
    write_int(m_index);
    // The base name is required: these methods are not virtual and the derived one hides the base
    // one, so an unqualified call would recurse without end.
    TQxWeldMarkerFields::save_fields();
}

void TQxWeldCapFaceFields::restore_fields(int version) {
    m_index = read_int();
    TQxWeldMarkerFields::restore_fields(version);
}

void TQxWeldCapFaceAttrib::NameAsCap(ENTITY* entity) const {
    if (!IsOfKind(entity, FACE_TYPE)) return;
    KRVTQxSetActivePartition partition(entity);
    // The new face gets this marker's own index and identifier, so a piece of the back cap is
    // again named as index 1.
    TQxWeldFaceNaming::NameWeldCapFace(static_cast<FACE*>(entity), get_index(), fields().m_id);
}

void TQxWeldLateralFaceAttrib::NameAsLateral(ENTITY* entity) const {
    // Anything but a face is ignored, so a split or replacement that hands over another entity
    // changes nothing.
    if (!IsOfKind(entity, FACE_TYPE)) return;
    KRVTQxSetActivePartition partition(entity);
    TQxWeldFaceNaming::NameWeldLateralFace(static_cast<FACE*>(entity), fields().m_id);
}

void TQxWeldLumpAttrib::split_owner(ENTITY* piece) {
    if (!IsOfKind(piece, LUMP_TYPE)) return;
    KRVTQxSetActivePartition partition(piece);
    const KRVTQxFeatureIdentifier& id = fields().m_id;
    TQxWeldFaceNaming::NameWeldLump(static_cast<LUMP*>(piece), id);
    std::vector<FACE*> unnamed;
    // -1 means that no single named cap was reported; the search below may replace it with the
    // index of the cap it found.
    int index = -1;
    TQxWeldFaceNaming::FindUnnamedWeldFaces(piece, unnamed, index);
    if (unnamed.empty()) return;
    if (index != -1)
        TQxWeldFaceNaming::NameWeldCapFace(unnamed[0], index == 0 ? 1 : 0, id);
    else
        TQxWeldFaceNaming::NameWeldLateralFace(unnamed[0], id);
}
