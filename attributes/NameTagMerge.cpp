/*
 * Decides which name tags remain when two topology entities merge. merge_owner runs on one tag
 * with its owner O, the other entity X and a flag saying whether O is the one that goes away; it
 * chooses a policy from the entity kinds and the callback service's settings. The policies compare
 * the tags on both sides, drop losers with LoseEntity and, in several of them, move a winner onto
 * the surviving entity. Corner tagging can settle a face merge before the face merge mode is
 * consulted.
 */
#include "attributes/NameTagMerge.h"

#include "name/Scopes.h"
#include "name/TagCallbacksBase.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

// identity(1) gives the type one derivation level below ENTITY, so an instance of a class derived
// from FACE still counts as a face.
bool IsKind(const ENTITY* e, int kernelType) { return e != nullptr && e->identity(1) == kernelType; }

KRVTQxFeatureTag AsFeatureTag(const KRVTQxFeatureIdentifier& id) { return KRVTQxFeatureTag(id.begin(), id.end()); }

// A null tag answers false, so MergeFaces can pass a lookup result without testing it first.
bool TracksTwoOfSameType(const TQxNameTagAttrib* sculpt) {
    const auto tracks = TQxNameTagMergeQueries::s_tracksTwoEntitiesOfSameType;
    return sculpt != nullptr && tracks != nullptr && tracks(sculpt);
}

bool IsFlangeFarFace(const ENTITY* e) {
    const TQxNameTagAttrib* flange = TQxFindNameTagOfKind(e, KRVTQ::eFlangeTagAttrib);
    const auto farFace = TQxNameTagMergeQueries::s_isFlangeFarFace;
    return flange != nullptr && farFace != nullptr && farFace(flange);
}

// `self` is the tag on the owner O (`me`), `a` the first name tag on X (`other`).
void MergeEdgeOrVertex(TQxNameTagAttrib* self, ENTITY* me, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted) {
    // Same feature on both sides: Select names the winner, and 0 means neither, which drops both.
    // A tag moves only when the winner sits on the entity going away. If O is deleted and X's tag
    // wins, for instance, nothing needs doing because that tag is already on the survivor.
    if (a != nullptr && a->GetFeatureIdentifier() == self->GetFeatureIdentifier()) {
        const std::uint32_t r = self->Select(a);
        if (r == 0) {
            TagUtil::LoseEntity(a);
            TagUtil::LoseEntity(self);
        } else if (ownerDeleted && r == KRVTQxMergeSelector::eSelectThis) {
            TagUtil::LoseEntity(a);
            self->move(other);
        } else if (!ownerDeleted && r == KRVTQxMergeSelector::eSelectOther) {
            a->move(me);
            TagUtil::LoseEntity(self);
        }
        return;
    }
    if (TagUtil::get_tag_callbacks()->MoveNameOnUnmatchedMerge())
        self->move(other);
    else if (ownerDeleted) {
        if (a != nullptr) TagUtil::LoseEntity(a);
    } else
        TagUtil::LoseEntity(self);
}

// Ranks the two tags by feature and keeps the prior one on the survivor. With no tag on X there is
// nothing to rank: the tag moves if O is deleted and otherwise stays where it is.
void MergeByFeatureOrder(TQxNameTagAttrib* self, ENTITY* me, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted) {
    if (a == nullptr) {
        if (ownerDeleted) self->move(other);
        return;
    }
    const KRVTQxFeatureIdentifier& mine = self->GetFeatureIdentifier();
    TQxFeatureOrderOperator* order = TagUtil::GetFeatureOrderOperator(TagUtil::GetFaceMergeFaceOrderOperator());
    // Without an order operator, operator< on the identifiers decides. Equal identifiers then give
    // false, so X's tag wins: it stays on X if O is deleted, or replaces this tag on O if O
    // survives.
    const bool prior = order != nullptr
                           ? TagUtil::ComputesPriorTo(order, AsFeatureTag(mine), AsFeatureTag(a->GetFeatureIdentifier()))
                           : mine < a->GetFeatureIdentifier();
    // The two remaining combinations already have the winner on the survivor, so they fall through
    // unchanged.
    if (ownerDeleted && prior) {
        TagUtil::LoseEntity(a);
        self->move(other);
    } else if (!ownerDeleted && !prior) {
        a->move(me);
        TagUtil::LoseEntity(self);
    }
}

// Decides by the extend-surface tags on O and X, which need not be the tags passed in as self and
// a. It only drops tags or joins their names, and never moves one between entities.
void MergeByExtendSurface(TQxNameTagAttrib* self, ENTITY* me, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted) {
    TQxNameTagAttrib* eO = TQxFindNameTagOfKind(me, KRVTQ::eExtendSurfTagAttrib);
    TQxNameTagAttrib* eX = TQxFindNameTagOfKind(other, KRVTQ::eExtendSurfTagAttrib);
    if (eO == nullptr) {
        // With an extend-surface tag only on X, that tag is dropped whichever entity survives.
        // With none on either side, the survivor's tag goes: a if O is deleted, self if not.
        if (eX != nullptr)
            TagUtil::LoseEntity(eX);
        else if (ownerDeleted) {
            if (a != nullptr) TagUtil::LoseEntity(a);
        } else
            TagUtil::LoseEntity(self);
        return;
    }
    if (eX == nullptr) {
        TagUtil::LoseEntity(self);
        return;
    }
    const KRVTQxFeatureIdentifier& idO = eO->GetFeatureIdentifier();
    const KRVTQxFeatureIdentifier& idX = eX->GetFeatureIdentifier();
    if (idO == idX) {
        // One feature: the survivor's tag takes in the other's progenitor names.
        if (const auto append = TQxNameTagMergeQueries::s_appendExtendSurfProgenitors) append(eO, eX);
        TagUtil::LoseEntity(eX);
        return;
    }
    TQxFeatureOrderOperator* order = TagUtil::GetFeatureOrderOperator(TagUtil::GetFaceMergeFaceOrderOperator());
    // The fallback here is the LexLess functor, while MergeByFeatureOrder uses operator<, so do
    // not assume that both policies rank alike.
    const bool prior = order != nullptr ? TagUtil::ComputesPriorTo(order, AsFeatureTag(idO), AsFeatureTag(idX))
                                        : KRVTQxFeatureIdentifierLexLess()(idO, idX);
    TagUtil::LoseEntity(prior ? eX : self);
}

// Acts only when O is deleted, X carries a tag and a face order operator exists; otherwise both
// sides keep their tags. Only O's kind is checked here, so callers must have established that X is
// a face before the cast below.
void MergeByFaceOrder(TQxNameTagAttrib* self, ENTITY* me, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted) {
    TQxFaceOrderOperator* faceOrder = TagUtil::GetFaceMergeFaceOrderOperator();
    if (a == nullptr || !IsKind(me, FACE_TYPE) || faceOrder == nullptr || !ownerDeleted) return;
    FACE* o = static_cast<FACE*>(me);
    FACE* x = static_cast<FACE*>(other);
    if (TagUtil::ComputesPriorTo(faceOrder, o, x)) {
        TagUtil::LoseEntity(a);
        self->move(other);
    }
    // Runs whichever face ranked first, so auxiliary attributes are merged even when X keeps its
    // own tag.
    TagUtil::MergeAuxiliaryAttributes(faceOrder, o, x, ownerDeleted);
}

void MergeFaces(TQxNameTagAttrib* self, ENTITY* me, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted) {
    TagCallbacksBase* service = TagUtil::get_tag_callbacks();
    if (TagUtil::IsTaggingCorner()) {
        TQxNameTagAttrib* sculptX = TQxFindNameTagOfKind(other, KRVTQ::eCornerSculptTagAttrib);
        TQxNameTagAttrib* sculptO = TQxFindNameTagOfKind(me, KRVTQ::eCornerSculptTagAttrib);
        // Only X has a corner-sculpt tag that tracks two entities. It replaces this tag on a
        // surviving O unless O is the flange's far face. The return is unconditional, so the merge
        // mode is not applied in this case even when nothing moved.
        if (sculptO == nullptr && TracksTwoOfSameType(sculptX)) {
            if (!ownerDeleted && !IsFlangeFarFace(me)) {
                TagUtil::LoseEntity(self);
                sculptX->move(me);
            }
            return;
        }
        // The mirrored case: O has the tracking tag and X has none. A surviving O takes over X's
        // flange tag only if X is the far face. When both or neither have such a tag, control goes
        // on to the merge mode.
        if (TracksTwoOfSameType(sculptO) && sculptX == nullptr) {
            if (!ownerDeleted && IsFlangeFarFace(other)) {
                TQxNameTagAttrib* flange = TQxFindNameTagOfKind(other, KRVTQ::eFlangeTagAttrib);
                TagUtil::LoseEntity(self);
                if (flange != nullptr) flange->move(me);
            }
            return;
        }
    }
    // Mode 1 ranks the faces themselves, modes 0 and 2 use the naming-version rules, and any other
    // value leaves the tags alone.
    const std::uint32_t mode = service->GetFaceMergeMode();
    if (mode == 1)
        MergeByFaceOrder(self, me, other, a, ownerDeleted);
    else if (mode == 0 || mode == 2)
        TagUtil::ProcessFaceMerge(KRVTQxNamingVersionSingleton::GetInstance().GetNamingVersion(), self, other,
                                  ownerDeleted);
}

} // namespace

// Walks the entity's name tags in chain order, so with several of one kind the earliest is
// returned.
TQxNameTagAttrib* TQxFindNameTagOfKind(const ENTITY* entity, KRVTQ::ENameTagAttribType kind) {
    for (TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(entity); tag != nullptr; tag = TQxNameTagAttrib::FindNextOn(tag))
        if (tag->type() == kind) return tag;
    return nullptr;
}

void TQxNameTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    TagCallbacksBase* service = TagUtil::get_tag_callbacks();
    ENTITY* me = owner();
    if (service == nullptr || me == nullptr || other == nullptr) return;
    TQxNameTagAttrib* a = FindOn(other);

    const bool faces = IsKind(me, FACE_TYPE) && IsKind(other, FACE_TYPE);
    // Preview computation handles only face pairs in mode 1; edges, vertices and other face modes
    // keep their tags untouched.
    if (KRVTQxPreviewCompute::PreviewCompute()) {
        if (faces && service->GetFaceMergeMode() == 1) MergeByFaceOrder(this, me, other, a, ownerDeleted);
        return;
    }
    const bool edges = IsKind(me, EDGE_TYPE) && IsKind(other, EDGE_TYPE);
    const bool vertices = IsKind(me, VERTEX_TYPE) && IsKind(other, VERTEX_TYPE);
    // The tests run from broadest to narrowest: the first setting covers edges and vertices, the
    // second vertices alone. With only the second set, two edges go on to the extend-surface or
    // default policy. Mixed pairs, such as an edge with a vertex, match no branch and change
    // nothing.
    if (edges || vertices) {
        if (service->MergeEdgesAndVerticesByFeatureOrder())
            MergeByFeatureOrder(this, me, other, a, ownerDeleted);
        else if (vertices && service->MergeVerticesByFeatureOrder())
            MergeByFeatureOrder(this, me, other, a, ownerDeleted);
        else if (!service->MergeByExtendSurfaceTags())
            MergeEdgeOrVertex(this, me, other, a, ownerDeleted);
        else
            MergeByExtendSurface(this, me, other, a, ownerDeleted);
    } else if (faces) {
        MergeFaces(this, me, other, a, ownerDeleted);
    }
}
