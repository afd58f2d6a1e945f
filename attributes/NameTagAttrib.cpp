/*
 * Implements what name tags share: duplicating a tag onto entities, comparing and digesting it
 * together with its nested tags, and keeping its quick-lookup entries right through creation,
 * change, loss, restore and undo. StandsInTable() decides whether a tag has entries and
 * QuickLookupKeys() under which keys; EnterTable and LeaveTable both end in TableCalls. Loss takes
 * two steps: LoseFeatureName decides whether entries must go, and delist removes them. The
 * registration guard and the deep-compare switch are globals, so setting one affects every tag
 * until it is cleared.
 */
#include "attributes/NameTagAttrib.h"

#include <algorithm>

#include "attributes/AttribVisitor.h"
#include "name/Scopes.h"
#include "name/TagCallbacksBase.h"
#include "name/TagUtil.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"

namespace {

const void* g_guardHolder = nullptr;
// Kept apart from the holder, so that a null token can hold the guard as well.
bool g_guardSet = false;
bool g_deepCompare = false;

bool IsKind(const ENTITY* e, int kernelType) { return e != nullptr && e->identity(1) == kernelType; }

} // namespace

// Holders do not stack. While A holds the guard, Set(B) and Clear(B) do nothing and registration
// resumes at Clear(A). Nothing is counted either: after two Set calls with the same token, the
// first Clear ends the suspension.
void QuickLookupRegistrationGuard::Set(const void* token) {
    if (g_guardSet) return;
    g_guardSet = true;
    g_guardHolder = token;
}

void QuickLookupRegistrationGuard::Clear(const void* token) {
    if (!g_guardSet || token != g_guardHolder) return;
    g_guardSet = false;
    g_guardHolder = nullptr;
}

bool QuickLookupRegistrationGuard::IsSet() { return g_guardSet; }

bool TQxNameTagAttribSetDeepCompare::GetDeepCompare() { return g_deepCompare; }
void TQxNameTagAttribSetDeepCompare::SetDeepCompare(bool on) { g_deepCompare = on; }

// A failed query and a null stream both count as no history, as does a null entity.
bool TQxNameTagAttrib::HasHistory(const ENTITY* entity) {
    HISTORY_STREAM* stream = nullptr;
    return entity != nullptr && api_get_history_from_entity(const_cast<ENTITY*>(entity), stream) && stream != nullptr;
}

bool TQxNameTagAttrib::StandsInTable() const { return owner() != nullptr && !is_backup_copy() && HasHistory(this); }

void TQxNameTagAttrib::RegisterNewName() {
    if (!QuickLookupRegistrationGuard::IsSet() && StandsInTable()) EnterTable(QuickLookupKeys());
}

void TQxNameTagAttrib::ApplyFieldChange(TQxFieldChange apply) {
    // The keys are computed from the fields, so the old ones must be taken before apply()
    // overwrites them.
    const std::vector<KRVTQxQuickLookupIndex> before = QuickLookupKeys();
    backup();
    apply();
    if (QuickLookupRegistrationGuard::IsSet() || !StandsInTable()) return;
    MoveTableEntries(before, QuickLookupKeys());
}

void TQxNameTagAttrib::MoveTableEntries(const std::vector<KRVTQxQuickLookupIndex>& from,
                                        const std::vector<KRVTQxQuickLookupIndex>& to) {
    // Key lists are short (one, or a sweep's extra profiles): a quadratic match is fine,
    // and it keeps a key that stands twice.
    std::vector<KRVTQxQuickLookupIndex> entering = to;
    std::vector<KRVTQxQuickLookupIndex> leaving;
    // Each old key cancels at most one equal new key. From {A, A, B} to {A, C}, the first A
    // cancels the new A, the second A and B leave, and C enters.
    for (const KRVTQxQuickLookupIndex& key : from) {
        const auto kept = std::find(entering.begin(), entering.end(), key);
        if (kept != entering.end())
            entering.erase(kept);
        else
            leaving.push_back(key);
    }
    LeaveTable(leaving);
    EnterTable(entering);
}

void TQxNameTagAttrib::EnterTable(const std::vector<KRVTQxQuickLookupIndex>& keys) { TableCalls(keys, true); }
void TQxNameTagAttrib::LeaveTable(const std::vector<KRVTQxQuickLookupIndex>& keys) { TableCalls(keys, false); }

void TQxNameTagAttrib::TableCalls(const std::vector<KRVTQxQuickLookupIndex>& keys, bool enter) {
    if (keys.empty()) return;
    KRVTQxQuickLookupIndex own;
    // The own key comes from the current fields. After a field change a former key no longer
    // equals it and goes through the key form, which is how MoveTableEntries can still remove the
    // entry under that key.
    GetQuickLookupIndex(own);
    for (const KRVTQxQuickLookupIndex& key : keys) {
        if (key == own)
            enter ? TagUtil::AddToQuickLookUpTable(this) : TagUtil::RemoveFromQuickLookUpTable(this);
        else
            enter ? TagUtil::AddToQuickLookUpTable(key, this) : TagUtil::RemoveFromQuickLookUpTable(key, this);
    }
}

// A plain name tag makes no copy and answers null; feature name tags override this with their own
// variant.
ATTRIB* TQxNameTagAttrib::CopyNameToEntity(ENTITY* target) { return CopyNameByVariant(target, TQxNameCopyVariant::eNone); }

void TQxNameTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxTagAttrib::Accept(visitor);
    visitor->Visit(this);
}

void TQxNameTagAttrib::GetQuickLookupIndex(KRVTQxQuickLookupIndex& key) const {
    // The default datum 0xFFFFFFFF becomes -1 in the key.
    key = KRVTQxQuickLookupIndex(GetFeatureIdentifier(), static_cast<std::int32_t>(QLTExtraData()));
}

std::uint32_t TQxNameTagAttrib::Select(TQxNameTagAttrib*) { return KRVTQxMergeSelector::eUndecided; }
// A plain name tag equals nothing, not even itself, so bulletin_no_change_vf reports it as changed
// each time.
bool TQxNameTagAttrib::IsEqual(TQxNameTagAttrib*) { return false; }
bool TQxNameTagAttrib::IsEqualUpTo(TQxNameTagAttrib*, std::uint32_t) { return false; }

void TQxNameTagAttrib::AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) {
    AppendDigest(values, 0, {}, limit);
}

ATTRIB* TQxNameTagAttrib::DuplicateOnto(ENTITY* target) {
    auto* copy = new TQxNameTagAttrib();
    copy->assign_levels(*this);
    if (target != nullptr) copy->move(target);
    return DuplicateNestedOnto(copy);
}

std::vector<TQxNameTagAttrib*> TQxNameTagAttrib::NestedNames() const {
    std::vector<TQxNameTagAttrib*> nested;
    // A tag can itself own attributes: this walks the tags hanging on this one, not its neighbours
    // on the same owner. Deeper levels are left to the callers' recursion.
    for (TQxNameTagAttrib* a = FindOn(this); a != nullptr; a = FindNextOn(a)) nested.push_back(a);
    return nested;
}

ATTRIB* TQxNameTagAttrib::DuplicateNestedOnto(ATTRIB* copy) {
    if (!TQxNameTagAttrib::is_this(copy)) return nullptr;
    // The call is virtual, so each nested tag keeps its class and brings its own nested tags
    // along.
    for (TQxNameTagAttrib* nested : NestedNames()) nested->DuplicateOnto(copy);
    return copy;
}

ATTRIB* TQxNameTagAttrib::CopyNameByVariant(ENTITY* target, TQxNameCopyVariant variant) {
    if (variant == TQxNameCopyVariant::eNone) return nullptr;
    if (target == nullptr) {
        if (variant == TQxNameCopyVariant::eFaceOnlyAttached) return nullptr;
        // The guard covers the nested duplicates too, so the detached copy enters the table with
        // none of its names. If another holder already has the guard, Set and Clear change nothing
        // and the suspension lasts until that holder clears it.
        QuickLookupRegistrationGuard::Set(this);
        ATTRIB* detached = DuplicateOnto(nullptr);
        QuickLookupRegistrationGuard::Clear(this);
        return detached;
    }
    KRVTQxSetActivePartition partition(target);
    // The tag already on the target is the answer, and the variant is not asked: an eEdgeOnly tag
    // sitting on a face returns itself for that face.
    if (target == owner()) return this;
    bool accepted = false;
    switch (variant) {
    case TQxNameCopyVariant::eFaceOnly:
    case TQxNameCopyVariant::eFaceOnlyAttached: accepted = IsKind(target, FACE_TYPE); break;
    // A detached tag has no kind to compare with: it copies onto nothing.
    case TQxNameCopyVariant::eSameKind: accepted = owner() != nullptr && target->identity(0) == owner()->identity(0); break;
    case TQxNameCopyVariant::eAllButVertex: accepted = !IsKind(target, VERTEX_TYPE); break;
    case TQxNameCopyVariant::eEdgeOrVertex: accepted = IsKind(target, EDGE_TYPE) || IsKind(target, VERTEX_TYPE); break;
    case TQxNameCopyVariant::eEdgeOnly: accepted = IsKind(target, EDGE_TYPE); break;
    case TQxNameCopyVariant::eVertexOnly: accepted = IsKind(target, VERTEX_TYPE); break;
    case TQxNameCopyVariant::eNone: break;
    }
    return accepted ? DuplicateOnto(target) : nullptr;
}

void TQxNameTagAttrib::AppendDigest(std::vector<std::uint32_t>& values, std::uint32_t classCode,
                                    const std::vector<std::uint32_t>& payload, std::uint32_t limit) {
    values.push_back(classCode);
    // Features with node id 0 are skipped whole, and array element ids 0 and 0xFFFFFFFF add no
    // word. Pairs of node and element (12, 0), (0, 5), (7, 3) therefore give 12, 7, 3 after the
    // class code.
    for (const KRVTQxFeatureId& f : GetFeatureIdentifier()) {
        if (f.NodeId() == 0) continue;
        values.push_back(f.NodeId());
        if (f.ArrayElemId() != 0 && f.ArrayElemId() != 0xFFFFFFFFu) values.push_back(f.ArrayElemId());
    }
    values.insert(values.end(), payload.begin(), payload.end());
    for (TQxNameTagAttrib* nested : NestedNames()) {
        const KRVTQxFeatureIdentifier& id = nested->GetFeatureIdentifier();
        // The bound is strict: limit 7 takes a nested name whose first node id is 6 but not one
        // with 7. Limit 0 takes none here, whereas NestedNamesEqual reads 0 as no limit.
        if (!id.empty() && id[0].NodeId() < limit) nested->AppendDigestValues(values, limit);
    }
}

bool TQxNameTagAttrib::NestedNamesEqual(TQxNameTagAttrib* other, std::uint32_t limit) {
    auto collect = [limit](const TQxNameTagAttrib* tag) {
        std::vector<TQxNameTagAttrib*> names = tag->NestedNames();
        // With limit 0 even names with an empty identifier stay in the comparison; any other limit
        // drops them.
        if (limit != 0)
            names.erase(std::remove_if(names.begin(), names.end(),
                                       [limit](TQxNameTagAttrib* n) {
                                           const KRVTQxFeatureIdentifier& id = n->GetFeatureIdentifier();
                                           return id.empty() || id[0].NodeId() >= limit;
                                       }),
                        names.end());
        return names;
    };
    const std::vector<TQxNameTagAttrib*> mine = collect(this);
    std::vector<TQxNameTagAttrib*> theirs = collect(other);
    if (mine.size() != theirs.size()) return false;
    std::vector<bool> taken(theirs.size(), false);
    for (TQxNameTagAttrib* n : mine) {
        bool tookOne = false;
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            if (taken[i]) continue;
            // Without deep comparison nested tags are compared by address. As a nested tag hangs
            // on one owner, two different tags then agree only if neither has nested names within
            // the limit.
            const bool equal = g_deepCompare ? n->IsEqual(theirs[i]) : n == theirs[i];
            if (equal) taken[i] = tookOne = true;
        }
        if (!tookOne) return false;
    }
    return true;
}

void TQxNameTagAttrib::LoseFeatureName() {
    // Decided with owner and history in place; the entries leave at delist.
    m_tableExit.Lose(!is_lost() && StandsInTable(), [this] { TQxAttribLevel::lose(); });
}

void TQxNameTagAttrib::delist() {
    // StandsInTable() is not asked again, because its answer was taken in LoseFeatureName before
    // the loss.
    if (m_tableExit.Fire()) LeaveTable(QuickLookupKeys());
    TQxAttribLevel::delist();
}

void TQxNameTagAttrib::FixFeatureName(const ENTITY_ARRAY& array, SCAN_TYPE reason) {
    TQxAttribLevel::fix_common(array, reason);
    // A restore may still fail after this: its names enter once it has succeeded.
    KRV::after_restore([this] {
        // Tested inside the callback, so that the owner and history asked about are those of the
        // finished restore.
        if (StandsInTable()) EnterTable(QuickLookupKeys());
    });
}

// No variant is consulted, unlike in CopyNameByVariant: the piece gets the name whatever its kind.
void TQxNameTagAttrib::DuplicateOntoNewPiece(ENTITY* piece) {
    KRVTQxSetActivePartition partition(piece);
    DuplicateOnto(piece);
}

void TQxNameTagAttrib::copy_owner(ENTITY* copy) { DuplicateOntoNewPiece(copy); }

std::vector<KRVTQxQuickLookupIndex> TQxNameTagAttrib::QuickLookupKeys() const {
    if (GetFeatureIdentifier().empty()) return {};
    KRVTQxQuickLookupIndex key;
    GetQuickLookupIndex(key);
    return {key};
}

void TQxNameTagAttrib::roll_notify(int type, ENTITY* other) {
    TQxAttribLevel::roll_notify(type, other);
    if (TagUtil::RollCallbackDisabled() || !StandsInTable()) return;
    switch (type) {
    case 1: LeaveTable(QuickLookupKeys()); break;
    case 3: EnterTable(QuickLookupKeys()); break;
    case 2: {
        auto* before = dynamic_cast<TQxNameTagAttrib*>(other);
        if (before == nullptr) break;
        HISTORY_STREAM* mine = nullptr;
        HISTORY_STREAM* theirs = nullptr;
        if (!api_get_history_from_entity(this, mine) || mine == nullptr) break;
        // Tags from different history streams exchange no entries.
        if (!api_get_history_from_entity(before, theirs) || theirs != mine) break;
        // The whole keys decide, not only the identifiers: the same identifier under
        // another datum is another key, and undo must take the name back to its old one.
        const std::vector<KRVTQxQuickLookupIndex> now = QuickLookupKeys(), then = before->QuickLookupKeys();
        // If the datum is 3 now and was 5 before, the entry under 3 leaves and one under 5 enters.
        // The tag still holds 3 at this point, so the entry under 5 is made through the key form.
        MoveTableEntries(now, then);
        break;
    }
    default: break;
    }
}

bool TQxNameTagAttrib::bulletin_no_change_vf(const ENTITY* before) const {
    auto* other = const_cast<TQxNameTagAttrib*>(dynamic_cast<const TQxNameTagAttrib*>(before));
    if (other == nullptr || !TQxNameTagAttrib::is_this(other)) return false;
    // Place counts as part of the state: a tag with equal data but another neighbour or owner has
    // changed.
    if (other->next() != next() || other->previous() != previous() || other->owner() != owner()) return false;
    return const_cast<TQxNameTagAttrib*>(this)->IsEqual(other);
}

void TQxNameTagAttrib::DeleteDetachedCopy(TQxNameTagAttrib* copy) {
    if (copy == nullptr) return;
    copy->clear_rollback();
    delete copy;
}

// True stands for the first tag. An undecided answer and a null on either side also give true, and
// the second tag's own choice is not asked for.
bool KRVTQxMergeSelector::Select(TQxNameTagAttrib* a, TQxNameTagAttrib* b) {
    if (a == nullptr || b == nullptr) return true;
    return a->Select(b) != KRVTQxMergeSelector::eSelectOther;
}
