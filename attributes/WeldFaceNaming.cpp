/*
 * Marks the cap faces, lateral faces and lump of a weld with attributes and reads those marks
 * back. The naming functions ask the matching query first, so a second call leaves the first mark
 * in place, and they create the attribute inside TQxRunChangeIn. FindUnnamedWeldFaces uses the
 * same queries to pick out the faces that still lack a name. No state is kept here; it lives on
 * the entities.
 */
#include "attributes/WeldFaceNaming.h"

#include "attributes/WeldAttrib.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

bool TQxWeldFaceNaming::IsWeldCapFaceNamed(const FACE* face, int& index) {
    const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(face);
    if (weld == nullptr) return false;
    index = !weld->HasRoles(TQxWeldRole::eFront) && weld->HasRoles(TQxWeldRole::eBack) ? 1 : 0;
    return true;
}

bool TQxWeldFaceNaming::IsWeldLateralFaceNamed(const FACE* face) { return TQxWeldLateralFaceAttrib::FindOn(face) != nullptr; }

bool TQxWeldFaceNaming::IsWeldLumpNamed(const LUMP* lump) { return TQxWeldLumpAttrib::FindOn(lump) != nullptr; }

bool TQxWeldFaceNaming::GetWeldCapFaceName(const FACE* face, const KRVTQxFeatureTag& tag, int& index) {
    const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(face);
    if (weld == nullptr) return false;
    bool listed = false;
    for (const KRVTQxFeatureIdentifier& id : weld->GetFeatureIdentifiers()) listed = listed || TQxSameFeatureIds(id, tag);
    if (!listed) return false;
    // Reached only when the tag is listed, so a face without a weld attribute, or with one for
    // other features, leaves the caller's index as it was.
    index = -1;
    if (weld->HasRoles(TQxWeldRole::eFace | TQxWeldRole::eFront))
        index = 0;
    else if (weld->HasRoles(TQxWeldRole::eFace | TQxWeldRole::eBack))
        index = 1;
    return index != -1;
}

void TQxWeldFaceNaming::NameWeldCapFace(FACE* face, int index, const KRVTQxFeatureIdentifier& id) {
    int named = 0;
    if (face == nullptr || IsWeldCapFaceNamed(face, named)) return;
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(face, [&] {
        auto* weld = new TQxWeldAttrib(face, {id});
        weld->AddRoles(TQxWeldRole::eNaturalEndCap);
        weld->AddRoles(TQxWeldRole::ePaintedEndCap);
        // An index other than 0 or 1 adds neither bit here; IsWeldCapFaceNamed reports a face with
        // neither bit as 0.
        if (index == 0) weld->AddRoles(TQxWeldRole::eFront);
        if (index == 1) weld->AddRoles(TQxWeldRole::eBack);
    });
}

void TQxWeldFaceNaming::NameWeldLateralFace(FACE* face, const KRVTQxFeatureIdentifier& id, int) {
    if (face == nullptr || IsWeldLateralFaceNamed(face)) return;
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(face, [&] { new TQxWeldLateralFaceAttrib(face, id); });
}

void TQxWeldFaceNaming::NameWeldLump(LUMP* lump, const KRVTQxFeatureIdentifier& id, int) {
    if (lump == nullptr || IsWeldLumpNamed(lump)) return;
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(lump, [&] { new TQxWeldLumpAttrib(lump, id); });
}

void TQxWeldFaceNaming::FindUnnamedWeldFaces(ENTITY* entity, std::vector<FACE*>& faces, int& index) {
    index = -1;
    if (entity == nullptr) return;
    std::vector<FACE*> all;
    TagUtil::get_all_faces(entity, all);
    bool front = false, back = false;
    for (FACE* face : all) {
        if (face == nullptr || IsWeldLateralFaceNamed(face)) continue;
        if (IsWeldCapFaceNamed(face, index)) {
            front = front || index == 0;
            back = back || index == 1;
        } else {
            faces.push_back(face);
        }
    }
    // Each cap overwrites index, so the loop leaves the last cap's value. With both a front and a
    // back cap that value would depend on the order of the faces, hence -1.
    if (front && back) index = -1;
}
