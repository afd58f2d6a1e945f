// TagUtil's own operations over the naming attributes. They are declared with the rest
// of TagUtil in name/TagUtil.h; they live here because they read the attribute classes.

#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/ChangePolicy.h"
#include "name/GUID.h"
#include "name/TagCallbacksBase.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/Vectors.h"

namespace {

// Null answers false, so the entity_is_ queries built on this can be asked about a null pointer.
bool IdentityIs(const ENTITY* e, int level, int type) { return e != nullptr && e->identity(level) == type; }

} // namespace

bool TagUtil::AddToQuickLookUpTable(TQxNameTagAttrib* tag) {
    TagCallbacksBase* service = get_tag_callbacks();
    // With no service installed, or with a tag that has no identifier yet, nothing is entered and
    // the answer is false.
    if (service == nullptr || tag == nullptr || tag->GetFeatureIdentifier().empty()) return false;
    return service->AddToQuickLookUpTable(tag, tag->GetFeatureIdentifier(),
                                          static_cast<std::int32_t>(tag->QLTExtraData()), KRVTQxGUID::c_nil);
}

bool TagUtil::RemoveFromQuickLookUpTable(TQxNameTagAttrib* tag) {
    TagCallbacksBase* service = get_tag_callbacks();
    if (service == nullptr || tag == nullptr || tag->GetFeatureIdentifier().empty()) return false;
    // The key is built from the tag's present identifier and datum, so removal has to use the same
    // values as the entry was added with. Only the main entry is addressed; the extra profile keys
    // of a sweep tag have datums of their own.
    return service->RemoveFromQuickLookUpTable(tag, tag->GetFeatureIdentifier(),
                                               static_cast<std::int32_t>(tag->QLTExtraData()), KRVTQxGUID::c_nil);
}

bool TagUtil::AddToQuickLookUpTable(TQxMatchedAttrib* mark) {
    TagCallbacksBase* service = get_tag_callbacks();
    if (service == nullptr || mark == nullptr || mark->GetFeatureIdentifier().empty()) return false;
    // A matched mark supplies no datum, so its entry uses the fixed value -1. The removal below
    // must pass the same value to name the same entry.
    return service->AddToQuickLookUpTable(mark, mark->GetFeatureIdentifier(), -1, KRVTQxGUID::c_nil);
}

bool TagUtil::RemoveFromQuickLookUpTable(TQxMatchedAttrib* mark) {
    TagCallbacksBase* service = get_tag_callbacks();
    if (service == nullptr || mark == nullptr || mark->GetFeatureIdentifier().empty()) return false;
    return service->RemoveFromQuickLookUpTable(mark, mark->GetFeatureIdentifier(), -1, KRVTQxGUID::c_nil);
}

bool TagUtil::lose_MatchedAttrib(ENTITY* attrib) {
    // The answer tells whether the entity was a matched mark; anything else is left alone.
    if (!entity_is_MatchedAttribute(attrib)) return false;
    LoseEntity(attrib);
    return true;
}

bool TagUtil::lose_MatchedAttrib(ENTITY* attrib, KRVTQxFeatureIdentifier id) {
    if (!entity_is_MatchedAttribute(attrib)) return false;
    // The kind check above makes the static_cast valid. A mark with a different identifier is kept
    // and still answers true, so true does not mean that the mark was lost.
    if (static_cast<TQxMatchedAttrib*>(attrib)->GetFeatureIdentifier() == id) LoseEntity(attrib);
    return true;
}

TQxImmediateMatchedAttrib* TagUtil::FindImmediateMatchedAttrib(ENTITY* entity) {
    return TQxImmediateMatchedAttrib::FindOn(entity);
}

KRVTQxEmbeddedName TagUtil::GetNameFromImmediateMatchedAttrib(const TQxImmediateMatchedAttrib* mark) {
    // Without a mark the caller gets a default-constructed name, not an error.
    return mark != nullptr ? mark->GetName() : KRVTQxEmbeddedName();
}

void TagUtil::GetQuickLookupIndex(const TQxNameTagAttrib* tag, KRVTQxQuickLookupIndex& key) {
    // For a null tag the caller's key stays as it was, so it should hold a sensible value
    // beforehand.
    if (tag != nullptr) tag->GetQuickLookupIndex(key);
}

TQxGenTagAttrib* TagUtil::MakeGenTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag) {
    // A missing service stops the work before any attribute is made, because the new name could
    // not be entered in the table.
    if (get_tag_callbacks() == nullptr || entity == nullptr) return nullptr;
    TQxGenTagAttrib* made = nullptr;
    // `made` is set once the constructor returns, but the change can still fail after that. The
    // pointer is therefore handed out only if the whole change answers true; otherwise the caller
    // gets null.
    const bool ok = TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, [&] { made = new TQxGenTagAttrib(entity, id, tag); });
    return ok ? made : nullptr;
}

void TagUtil::SetGenTagFlag_SplitDisabled(bool disabled) { TQxGenTagSwitches::SetSplitDisabled(disabled); }

void TagUtil::LoseEntity(ENTITY* entity) {
    if (entity == nullptr) return;
    // Unlike MakeGenTagAttrib, this passes an error on to the caller. The entity goes through the
    // kernel's lose instead of delete, and the caller must not use the pointer afterwards.
    TQxRunChangeIn<TQxOnError::eRaiseAgain>(entity, [entity] { entity->lose(); });
}

TQxTagAttrib* TagUtil::GetTagAttrib(const ENTITY* e) { return TQxTagAttrib::FindOn(e); }
TQxNameTagAttrib* TagUtil::GetNameTagAttrib(const ENTITY* e) { return TQxNameTagAttrib::FindOn(e); }
TQxTagAttrib* TagUtil::GetNextTagAttrib(const ATTRIB* a) { return TQxTagAttrib::FindNextOn(a); }
TQxNameTagAttrib* TagUtil::GetNextNameTagAttrib(const ATTRIB* a) { return TQxNameTagAttrib::FindNextOn(a); }
// The search starts at the name tag itself: the modifier is an attribute attached to an attribute,
// not to the face that carries the tag.
TQxLocalFaceModifierTagAttrib* TagUtil::GetLocalFaceModifier(const TQxNameTagAttrib* tag) {
    return TQxLocalFaceModifierTagAttrib::FindOn(tag);
}

// The topology queries compare the type at identity level 1, so a class derived further down from
// a face still counts as a face.
bool TagUtil::entity_is_face(const ENTITY* e) { return IdentityIs(e, 1, FACE_TYPE); }
bool TagUtil::entity_is_edge(const ENTITY* e) { return IdentityIs(e, 1, EDGE_TYPE); }
bool TagUtil::entity_is_coedge(const ENTITY* e) { return IdentityIs(e, 1, COEDGE_TYPE); }
bool TagUtil::entity_is_vertex(const ENTITY* e) { return IdentityIs(e, 1, VERTEX_TYPE); }
bool TagUtil::IsNameTagAttrib(const ENTITY* e) { return TQxNameTagAttrib::is_this(e); }
bool TagUtil::entity_is_MatchedAttribute(const ENTITY* e) { return TQxMatchedAttrib::is_this(e); }

VERTEX* TagUtil::get_start_vertex(EDGE* e) { return e != nullptr ? e->start() : nullptr; }
VERTEX* TagUtil::get_end_vertex(EDGE* e) { return e != nullptr ? e->end() : nullptr; }
VERTEX* TagUtil::get_start_vertex(COEDGE* c) { return c != nullptr ? c->start() : nullptr; }
VERTEX* TagUtil::get_end_vertex(COEDGE* c) { return c != nullptr ? c->end() : nullptr; }
COEDGE* TagUtil::get_coedge(EDGE* e) { return e != nullptr ? e->coedge() : nullptr; }
// A coedge need not belong to a loop, as in a wire, so the loop is tested before its face is asked
// for.
FACE* TagUtil::get_face(COEDGE* c) { return c != nullptr && c->loop() != nullptr ? c->loop()->face() : nullptr; }
COEDGE* TagUtil::get_partner_coedge(COEDGE* c) { return c != nullptr ? c->partner() : nullptr; }
// A null coedge counts as not reversed, so false alone does not prove a forward sense.
bool TagUtil::is_ReverseCoedge(COEDGE* c) { return c != nullptr && c->sense() == REVERSED; }
double TagUtil::get_resabs() { return KRV::get_resabs(); }

TQxFeatureDependencyAttrib* TagUtil::GetFDA(ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    // Only faces, edges and vertices are searched. Other entities, such as a coedge, answer null
    // at once.
    if (!is_face(entity) && !IdentityIs(entity, 1, EDGE_TYPE) && !IdentityIs(entity, 1, VERTEX_TYPE)) return nullptr;
    return TQxFeatureDependencyAttrib::FindOn(entity);
}

void TagUtil::AddFeatureDependencyInfo(ENTITY* entity, const KRVTQxFeatureIdentifier& id, bool onlyNamed) {
    if (entity == nullptr) return;
    // With onlyNamed set, an entity without a name tag is passed over silently.
    if (onlyNamed && GetNameTagAttrib(entity) == nullptr) return;
    // Only the first element of the identifier counts: nodes 12 and 30 record 12. An empty
    // identifier records node 0, and the test keeps id[0] from being read when there is none.
    const std::uint32_t node = id.empty() ? 0u : id[0].NodeId();
    // The search and the update run inside one change. A dependency attribute that is found gains
    // the node; a new one is made only when the search answers null.
    TQxRunChangeIn<TQxOnError::eRaiseAgain>(entity, [&] {
        if (TQxFeatureDependencyAttrib* fda = GetFDA(entity))
            fda->AddNodeId(node);
        else
            new TQxFeatureDependencyAttrib(entity, node);
    });
}
