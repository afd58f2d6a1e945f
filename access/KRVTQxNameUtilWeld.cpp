/*
 * Answers questions about weld roles and names, and makes the matching changes. Three kinds of
 * attribute feed the answers: role bits and identifier lists come from the weld attribute, feature
 * matches and the first-edge mark from the weld entity tag, and groove-weld answers from the
 * gap-weld tag. Most role tests are one call to HasRoles or HasSelectedRole with the right bits.
 * The from/to naming runs from bodies to faces to single generated tags, under one bracket opened
 * at the top.
 */
#include "access/KRVTQxNameUtilWeld.h"

#include "attributes/WeldAttrib.h"
#include "attributes/WeldTagAttrib.h"
#include "name/ChangePolicy.h"
#include "name/GenTag.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

using namespace TQxWeldRole;

bool HasRoles(const ENTITY* entity, std::uint32_t bits) {
    const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(entity);
    return weld != nullptr && weld->HasRoles(bits);
}

// The owner-kind bit and, by the selector, the first role, the second, either (0) or none.
bool HasSelectedRole(const ENTITY* entity, std::uint32_t kind, std::uint32_t first, std::uint32_t second, int selector) {
    const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(entity);
    // The owner kind is checked before the selector, so a component or edge role without the
    // matching kind bit gives false for every selector.
    if (weld == nullptr || !weld->HasRoles(kind)) return false;
    switch (selector) {
    case 0: return weld->HasRoles(first) || weld->HasRoles(second);
    case 1: return weld->HasRoles(first);
    case 2: return weld->HasRoles(second);
    default: return false;
    }
}

// Compares from the first place where the tag's first element occurs, and tries no later place.
// Identifier {5, 7, 9} matches tag {7, 9}, starting at index 1. Identifier {7, 1, 7, 9} does not,
// because the comparison starts at index 0 and meets 1 where 9 is needed.
bool IdentifierMatches(const KRVTQxFeatureIdentifier& id, const KRVTQxFeatureTag& tag) {
    if (TQxSameFeatureIds(id, tag)) return true;
    if (id.size() < tag.size()) return false;
    // An empty tag matches any identifier. This must be settled before the loop below reads
    // tag[0].
    if (tag.empty()) return true;
    std::size_t i = 0;
    while (i < id.size() && id[i] != tag[0]) ++i;
    if (i == id.size()) return false;
    // The second bound stops at the end of the identifier. With {5, 7} and tag {7, 9} the start is
    // index 1, nothing is left to compare, and the answer is true.
    for (std::size_t t = 1; t < tag.size() && i + t < id.size(); ++t)
        if (id[i + t] != tag[t]) return false;
    return true;
}

} // namespace

TQxWeldAttrib* KRVTQxNameUtilWeld::FindWeldAttrib(ENTITY* entity) { return TQxWeldAttrib::FindOn(entity); }

TQxTagAttrib* KRVTQxNameUtilWeld::FindWeldTagAttrib(ENTITY* entity) { return TQxWeldTagAttrib::FindOn(entity); }

TQxTagAttrib* KRVTQxNameUtilWeld::FindWeldTagAttrib(ENTITY* entity, const KRVTQxFeatureTag& tag) {
    // Tags that do not match are passed over, so a match further along the entity's tags is still
    // found.
    for (TQxWeldTagAttrib* t = TQxWeldTagAttrib::FindOn(entity); t != nullptr; t = TQxWeldTagAttrib::FindNextOn(t))
        if (IdentifierMatches(t->GetFeatureIdentifier(), tag)) return t;
    return nullptr;
}

bool KRVTQxNameUtilWeld::FindLeafGrooveWeldTagAttrib(ENTITY* entity, TQxNameTagAttrib*& tag) {
    if (entity == nullptr) return false;
    tag = TQxGapWeldTagAttrib::FindOn(entity);
    return tag != nullptr;
}

bool KRVTQxNameUtilWeld::GetWeldOneFaceFeatureIdentifierVec(FACE* face, std::vector<KRVTQxFeatureIdentifier>& ids) {
    // The gap-weld tag takes precedence: when there is one, the weld attribute is not consulted.
    if (const TQxGapWeldTagAttrib* gap = TQxGapWeldTagAttrib::FindOn(face)) {
        ids.push_back(gap->GetFeatureIdentifier());
        return true;
    }
    const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(face);
    if (weld == nullptr) return false;
    ids.insert(ids.end(), weld->GetFeatureIdentifiers().begin(), weld->GetFeatureIdentifiers().end());
    // Also true when the attribute's list is empty and nothing was appended.
    return true;
}

bool KRVTQxNameUtilWeld::IsWeldEntityOwnedByFeature(ENTITY* entity, const KRVTQxFeatureTag& tag) {
    const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(entity);
    if (weld == nullptr) return false;
    for (const KRVTQxFeatureIdentifier& id : weld->GetFeatureIdentifiers()) {
        // The identifier is copied into a feature tag for the parent test, which takes the
        // possible parent first and the feature second. One matching identifier is enough.
        KRVTQxFeatureTag feature(id.begin(), id.end());
        if (TagUtil::is_ParentOrEqualFeatureAttrib(tag, feature)) return true;
    }
    return false;
}

bool KRVTQxNameUtilWeld::IsWeldFace(ENTITY* entity) { return HasRoles(entity, eFace); }
bool KRVTQxNameUtilWeld::IsWeldFrontFace(ENTITY* entity) { return HasRoles(entity, eFace | eFront); }
bool KRVTQxNameUtilWeld::IsWeldBackFace(ENTITY* entity) { return HasRoles(entity, eFace | eBack); }
bool KRVTQxNameUtilWeld::IsLateralGrooveWeldFace(FACE* face) { return IsFilletWeldLateralEntity(face); }
bool KRVTQxNameUtilWeld::IsFilletWeldLateralEntity(ENTITY* entity) { return HasRoles(entity, eFace | eLateral); }
bool KRVTQxNameUtilWeld::IsNaturalWeldEndCapFace(FACE* face) { return HasRoles(face, eFace | eNaturalEndCap); }
bool KRVTQxNameUtilWeld::IsPaintedWeldEndCapFace(FACE* face) { return HasRoles(face, eFace | ePaintedEndCap); }
bool KRVTQxNameUtilWeld::IsFilletWeldLegFaceUsingWeldAttr(ENTITY* entity, int leg) {
    return HasSelectedRole(entity, eFace, eComponent1, eComponent2, leg);
}
bool KRVTQxNameUtilWeld::IsLateralEdgeForFilletUsingWeldAttr(EDGE* edge, int which) {
    return HasSelectedRole(edge, eEdge, eTopLateralEdge, eBottomLateralEdge, which);
}
bool KRVTQxNameUtilWeld::IsHiddenLateralEdgeForFilletUsingWeldAttr(EDGE* edge) { return HasRoles(edge, eEdge | eHidden); }

bool KRVTQxNameUtilWeld::IsGrooveWeldFace(FACE* face) { return TQxGapWeldTagAttrib::FindOn(face) != nullptr; }

bool KRVTQxNameUtilWeld::IsFirstEdgeInCosmeticWeld(EDGE* edge) {
    const TQxWeldTagAttrib* tag = TQxWeldTagAttrib::FindOn(edge);
    return tag != nullptr && tag->IsFirstEdge();
}

TQxWeldAttrib* KRVTQxNameUtilWeld::CreateWeldAttrib(ENTITY* entity, const std::vector<KRVTQxFeatureIdentifier>& ids) {
    if (entity == nullptr) return nullptr;
    TQxWeldAttrib* found = nullptr;
    const bool ok = TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        new TQxWeldAttrib(entity, ids);
        // The search must follow the construction, so that it has the new attribute to find and
        // `found` can be used below without a null check.
        found = TQxWeldAttrib::FindOn(entity);
        std::uint32_t kind = 0;
        // An entity that is none of the three kinds leaves `kind` at 0, so no kind bit is passed
        // on.
        if (TagUtil::entity_is_face(entity)) kind |= eFace;
        if (TagUtil::entity_is_edge(entity)) kind |= eEdge;
        if (TagUtil::entity_is_vertex(entity)) kind |= eVertex;
        found->AddRoles(kind);
    });
    // `found` can be set even though the bracket failed, so the result depends on `ok`.
    return ok ? found : nullptr;
}

void KRVTQxNameUtilWeld::SetPaintedWeldEndCapFace(FACE* face, bool painted) {
    if (face == nullptr) return;
    // This local lives until the function returns, so it spans both the lookup and the change.
    KRVTQxSetActivePartition partition(face);
    TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(face);
    // Tested outside the bracket, so a face without a suitable weld attribute opens none.
    if (weld == nullptr || !weld->HasRoles(eFace)) return;
    TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        if (painted)
            weld->AddRoles(ePaintedEndCap);
        else
            weld->ClearRoles(ePaintedEndCap);
    });
}

void KRVTQxNameUtilWeld::MakeFromToTag(ENTITY* entity, const KRVTQxFeatureIdentifier& id, bool isTo) {
    if (entity == nullptr) return;
    // Starts as the all-zero tag; exactly one of the two setters then marks it.
    KRVTQxGenTag tag;
    if (isTo)
        tag.SetTermPlaneFaceTag();
    else
        tag.SetStartPlaneFaceTag();
    TagUtil::MakeGenTagAttrib(entity, id, tag);
}

void KRVTQxNameUtilWeld::NameFromToFaceBody(BODY* body, const KRVTQxFeatureIdentifier& id, bool isTo) {
    if (body == nullptr) return;
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    // Null faces in the list are skipped by MakeFromToTag.
    for (FACE* face : faces) MakeFromToTag(face, id, isTo);
}

void KRVTQxNameUtilWeld::NameFromToBodies(BODY* from, BODY* to, const KRVTQxFeatureIdentifier& id) {
    // Both bodies are named in one bracket, opened for `from`, so the two sets of names belong to
    // a single change. A null `to` is skipped by NameFromToFaceBody and does not stop the naming
    // of `from`.
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(from, [&] {
        NameFromToFaceBody(from, id, false);
        NameFromToFaceBody(to, id, true);
    });
}
