/*
 * Implements the owner-kind coding of the carriers and the ownership rules of the holder that
 * keeps a detached name tag. Each copy of a holder first takes over the source's fields, pointer
 * included, then swaps that pointer for a duplicate made with logging off. Hold does the swap and
 * decides who frees the tag, and lose and the destructor act on that decision.
 */
#include "attributes/AttribTagCarriers.h"

#include "attributes/NameTagAttrib.h"
#include "platform/kernel/History.h"

std::uint32_t TQxCarrierOwnerKind(const ENTITY* owner) {
    if (owner == nullptr) return 0;
    switch (owner->identity(1)) {
    case FACE_TYPE: return 1;
    case EDGE_TYPE: return 2;
    case VERTEX_TYPE: return 3;
    default: return 0;
    }
}

bool TQxAttribTagTrimProgenitor::IsEntityType(std::uint32_t kind) const {
    using Kinds = KRVTQxTrimProgenitorId;
    // The codings run in opposite directions: a face is kind 1 here but type 3 in the id, so
    // comparing the raw numbers would match only edges.
    const auto stored = fields().m_id.GetEntityType();
    switch (kind) {
    case 1: return stored == Kinds::eFace;
    case 2: return stored == Kinds::eEdge;
    case 3: return stored == Kinds::eVertex;
    default: return false;
    }
}

// ---- the copy holder

TQxLoggingOffScope::TQxLoggingOffScope() : m_wasOn(logging_opt_on()) {
    // A nested scope finds logging already off and leaves it off, so only the outermost one turns
    // it back on.
    if (m_wasOn) set_logging(0);
}

TQxLoggingOffScope::~TQxLoggingOffScope() {
    if (m_wasOn) set_logging(1);
}

TQxNameTagAttrib* TQxNameCopyOrFree(ATTRIB* duplicate) {
    if (auto* copy = dynamic_cast<TQxNameTagAttrib*>(duplicate)) return copy;
    if (duplicate != nullptr) {
        duplicate->clear_rollback();
        delete duplicate;
    }
    return nullptr;
}

// A held copy belongs to its holder alone: it joins no history.
TQxNameTagAttrib* TQxDetachedNameCopy(const TQxNameTagAttrib* tag) {
    if (tag == nullptr) return nullptr;
    TQxLoggingOffScope off;
    // The null target keeps the duplicate off any entity, and the scope lasts until the return
    // value has been made.
    return TQxNameCopyOrFree(const_cast<TQxNameTagAttrib*>(tag)->CopyNameToEntity(nullptr));
}

TQxAttribTag_NameTagAttribCopyHolder::~TQxAttribTag_NameTagAttribCopyHolder() {
    if (!fields().m_heldInHistory) TQxNameTagAttrib::DeleteDetachedCopy(fields().m_held);
}

// The old pointer and its history flag are read before being overwritten, because the flag decides
// whether the old tag may be deleted.
void TQxAttribTag_NameTagAttribCopyHolder::Hold(TQxNameTagAttrib* tag, const TQxNameTagAttrib* keep) {
    TQxNameTagAttrib* previous = fields().m_held;
    const bool previousInHistory = fields().m_heldInHistory;
    InitFields().m_held = tag;
    InitFields().m_heldInHistory = TQxNameTagAttrib::HasHistory(tag);
    if (previous != keep && !previousInHistory) TQxNameTagAttrib::DeleteDetachedCopy(previous);
}

ENTITY* TQxAttribTag_NameTagAttribCopyHolder::make_copy() const {
    auto* copy = static_cast<TQxAttribTag_NameTagAttribCopyHolder*>(TQxAttribLevel::make_copy());
    // The new holder still points at the source's tag here; passing that tag as `keep` stops Hold
    // from deleting it under the source.
    copy->Hold(TQxDetachedNameCopy(fields().m_held), fields().m_held);
    return copy;
}

ENTITY* TQxAttribTag_NameTagAttribCopyHolder::copy_data(ENTITY_LIST& list, pointer_map* pm, unsigned flags,
                                                       SCAN_TYPE reason) const {
    auto* copy = static_cast<TQxAttribTag_NameTagAttribCopyHolder*>(TQxAttribLevel::copy_data(list, pm, flags, reason));
    copy->Hold(TQxDetachedNameCopy(fields().m_held), fields().m_held);
    return copy;
}

void TQxAttribTag_NameTagAttribCopyHolder::copy_pointers_under_this(ENTITY_LIST& list, pointer_map* pm, unsigned flags,
                                                                   SCAN_TYPE reason) {
    TQxAttribLevel::copy_pointers_under_this(list, pm, flags, reason);
    // No `keep` here: the previous tag is this holder's own, duplicated before Hold releases it.
    Hold(TQxDetachedNameCopy(fields().m_held));
}

void TQxAttribTag_NameTagAttribCopyHolder::lose() {
    // A tag outside any history is not lost here; the destructor deletes it.
    if (TQxNameTagAttrib* held = fields().m_held; held != nullptr && fields().m_heldInHistory && !held->is_lost())
        held->lose();
    TQxAttribLevel::lose();
}

bool TQxAttribTag_NameTagAttribCopyHolder::IsSameContent(ATTRIB_TAG* other) const {
    if (other->identity(5) != s_typeNumber) return false;
    TQxNameTagAttrib* mine = fields().m_held;
    TQxNameTagAttrib* theirs = static_cast<const TQxAttribTag_NameTagAttribCopyHolder*>(other)->fields().m_held;
    // Exactly one null means different; past this line a non-null `mine` implies a non-null
    // `theirs`.
    if ((mine == nullptr) != (theirs == nullptr)) return false;
    if (mine != nullptr && !mine->IsEqual(theirs)) return false;
    return TQxAttribTagEmbeddedName::IsSameContent(other);
}
