/*
 * Builds weld attributes and markers and answers questions about fillet-weld faces and edges. The
 * first class writes: each creator or role setter rejects null and then does its work in a
 * TQxRunChange bracket. The second class only reads, and it reads the fillet-weld tag, not the
 * weld attribute that the setters change. A role set through the first class is therefore not what
 * the tests of the second class look at.
 */
#include "access/KRVTQxNameUtilFilletWeld.h"

#include "attributes/WeldAttrib.h"
#include "attributes/WeldTagAttrib.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

TQxWeldAttrib* KRVTQxNameUtilFilletWeld::CreateWeldAttrib(ENTITY* entity, const std::vector<KRVTQxFeatureIdentifier>& ids) {
    if (entity == nullptr) return nullptr;
    TQxWeldAttrib* made = nullptr;
    const bool ok = TQxRunChange<TQxOnError::eAnswerFalse>([&] { made = new TQxWeldAttrib(entity, ids); });
    // The pointer may already be assigned when the bracket fails, so the bracket's result decides
    // and not the pointer alone.
    return ok ? made : nullptr;
}

bool KRVTQxNameUtilFilletWeld::CreateWeldLateralFaceAttrib(FACE* face, KRVTQxFeatureIdentifier& id) {
    if (face == nullptr) return false;
    // The marker is tied to the face given to its constructor, so its pointer is not kept here.
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] { new TQxWeldLateralFaceAttrib(face, id); });
}

void KRVTQxNameUtilFilletWeld::CreateWeldLumpAttrib(ENTITY* entity, KRVTQxFeatureIdentifier& id) {
    if (entity == nullptr) return;
    // The bracket's result is dropped, so the caller does not learn of a failure.
    TQxRunChange<TQxOnError::eAnswerFalse>([&] { new TQxWeldLumpAttrib(entity, id); });
}

// Shared body of the setters below. Each call opens a bracket of its own, so a caller setting two
// roles makes two separate changes, and one can fail without the other.
void KRVTQxNameUtilFilletWeld::SetRole(TQxWeldAttrib* weld, std::uint32_t bit) {
    if (weld == nullptr) return;
    TQxRunChange<TQxOnError::eAnswerFalse>([&] { weld->AddRoles(bit); });
}

void KRVTQxNameUtilFilletWeld::WeldAttribSetLateral(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eLateral); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetFrontFace(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eFront); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetBackFace(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eBack); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetTopLateralEdge(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eTopLateralEdge); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetBottomLateralEdge(TQxWeldAttrib* w) {
    SetRole(w, TQxWeldRole::eBottomLateralEdge);
}
void KRVTQxNameUtilFilletWeld::WeldAttribSetHidden(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eHidden); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetTopShape(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eTopShape); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetComponent1(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eComponent1); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetComponent2(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eComponent2); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetPaintedEndCap(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::ePaintedEndCap); }
void KRVTQxNameUtilFilletWeld::WeldAttribSetNaturalEndCap(TQxWeldAttrib* w) { SetRole(w, TQxWeldRole::eNaturalEndCap); }

// ---- answers from the fillet-weld tag

namespace {
// Runs the test only on a tag that was found, which is why the lambdas below can take it by
// reference without a null check. An entity with no tag gives false for whatever is asked.
template <class Test>
bool TagSays(const ENTITY* entity, Test test) {
    const TQxFilletWeldTagAttrib* tag = TQxFilletWeldTagAttrib::Find(entity);
    return tag != nullptr && test(*tag);
}
} // namespace

TQxFilletWeldTagAttrib* KRVTQxNameUtilFilletWeld_02::FindFilletWeldTagAttrib(ENTITY* entity) {
    return TQxFilletWeldTagAttrib::Find(entity);
}
// Any fillet-weld tag is enough here, whatever role it holds.
bool KRVTQxNameUtilFilletWeld_02::IsNameable(ENTITY* entity) { return TQxFilletWeldTagAttrib::Find(entity) != nullptr; }
bool KRVTQxNameUtilFilletWeld_02::IsFrontFace(FACE* face) {
    return TagSays(face, [](const TQxFilletWeldTagAttrib& t) { return t.IsFront(); });
}
bool KRVTQxNameUtilFilletWeld_02::IsBackFace(FACE* face) {
    return TagSays(face, [](const TQxFilletWeldTagAttrib& t) { return t.IsBack(); });
}
bool KRVTQxNameUtilFilletWeld_02::IsComponent1(ENTITY* entity) {
    return TagSays(entity, [](const TQxFilletWeldTagAttrib& t) { return t.IsComponent1(); });
}
bool KRVTQxNameUtilFilletWeld_02::IsComponent2(ENTITY* entity) {
    return TagSays(entity, [](const TQxFilletWeldTagAttrib& t) { return t.IsComponent2(); });
}
bool KRVTQxNameUtilFilletWeld_02::IsFilletWeldLegFace(FACE* face, int leg) {
    return TagSays(face, [leg](const TQxFilletWeldTagAttrib& t) { return t.IsLeg(leg); });
}
bool KRVTQxNameUtilFilletWeld_02::IsFilletWeldTopOrTopAdjFace(FACE* face) {
    return TagSays(face, [](const TQxFilletWeldTagAttrib& t) { return t.IsWeld(); });
}
// Wider than the test above: a support face counts as well as a weld face. IsLateralEdge builds on
// this answer.
bool KRVTQxNameUtilFilletWeld_02::IsLateralFace(FACE* face) {
    return TagSays(face, [](const TQxFilletWeldTagAttrib& t) { return t.IsWeldOrSupport(); });
}

bool KRVTQxNameUtilFilletWeld_02::IsLateralEdge(EDGE* edge) {
    if (edge == nullptr) return false;
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(edge, faces);
    // Counts the edge's faces that pass IsLateralFace. An edge between a weld face and a support
    // face reaches 2 and is lateral; one between a weld face and an untagged face stops at 1 and
    // is not. Null entries in the list are skipped.
    int tagged = 0;
    for (FACE* face : faces)
        if (face != nullptr && IsLateralFace(face)) ++tagged;
    return tagged >= 2;
}
