/*
 * Works on the naming attributes hung on kernel entities. Reads test for null and then call the
 * attribute directly, while changes are handed as a lambda to a TQxView bracket, and the functions
 * that return a bool for a change pass on how that bracket ended. Finders give either a raw
 * pointer or a view wrapped round it, so a miss shows up as an empty view. An attribute is itself
 * an ENTITY, so name tags can hang on other name tags, and the nested-tag functions search a tag
 * just as they would search a face.
 */
#include "access/AttribViews.h"

#include "access/MarkViews.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

ATTRIB* KRVTQxAttrib_xs::GetAttrib(ENTITY* entity) { return entity == nullptr ? nullptr : entity->attrib(); }

ATTRIB* KRVTQxAttrib_xs::GetNextAttrib(ATTRIB* attrib) { return attrib == nullptr ? nullptr : attrib->next(); }

void KRVTQxAttrib_xs::lose(ATTRIB* attrib) {
    // The bracket's result is dropped, so the caller cannot tell a failed bracket from a loss that
    // worked.
    TQxView::Mutate(attrib, [](ATTRIB& a) { a.lose(); });
}

// ---- name tags

TQxNameTagAttrib* KRVTQxNameTagAttrib_xs::FindNameTagAttribFromVertex(const VERTEX* v) { return FindNameTagAttrib(v); }

KRVTQxNameTagAttrib_xs KRVTQxNameTagAttrib_xs::FindNameTagAttribOnEdge(const EDGE* e) {
    return KRVTQxNameTagAttrib_xs(FindNameTagAttrib(e));
}
KRVTQxNameTagAttrib_xs KRVTQxNameTagAttrib_xs::FindNameTagAttribOnFace(const FACE* f) {
    return KRVTQxNameTagAttrib_xs(FindNameTagAttrib(f));
}
KRVTQxNameTagAttrib_xs KRVTQxNameTagAttrib_xs::FindNameTagAttribOnVertex(const VERTEX* v) {
    return KRVTQxNameTagAttrib_xs(FindNameTagAttrib(v));
}

KRVTQ::ENameTagAttribType KRVTQxNameTagAttrib_xs::type() const {
    // An empty view reports the plain name tag kind. Test IsNULL() first where "no tag" and "plain
    // tag" must be told apart.
    return IsNULL() ? KRVTQ::eNameTagAttrib : get()->type();
}

const char* KRVTQxNameTagAttrib_xs::type_name(TQxNameTagAttrib* a) { return a == nullptr ? nullptr : a->type_name(); }

KRVTQxFeatureIdentifier KRVTQxNameTagAttrib_xs::GetFeatureIdentifierFromAttrib(TQxNameTagAttrib* a) {
    return a == nullptr ? KRVTQxFeatureIdentifier() : a->GetFeatureIdentifier();
}

void KRVTQxNameTagAttrib_xs::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    SetFeatureIdentifierOnAttrib(get(), id);
}

bool KRVTQxNameTagAttrib_xs::SetFeatureIdentifierOnAttrib(TQxNameTagAttrib* a, const KRVTQxFeatureIdentifier& id) {
    return TQxView::Mutate(a, [&](TQxNameTagAttrib& t) { t.SetFeatureIdentifier(id); });
}

void KRVTQxNameTagAttrib_xs::GetQuickLookupIndex(const TQxNameTagAttrib* a, KRVTQxQuickLookupIndex& key) {
    // For a null tag the key keeps whatever the caller had in it.
    if (a != nullptr) a->GetQuickLookupIndex(key);
}

bool KRVTQxNameTagAttrib_xs::AttribEqual(TQxNameTagAttrib* a, TQxNameTagAttrib* b) {
    // Two null tags do not count as equal.
    return a != nullptr && b != nullptr && a->IsEqual(b);
}

bool KRVTQxNameTagAttrib_xs::Equals(TQxNameTagAttrib* a, TQxNameTagAttrib* b, std::uint32_t limit) {
    return a != nullptr && b != nullptr && a->IsEqualUpTo(b, limit);
}

void KRVTQxNameTagAttrib_xs::GetMd5DigestValues(TQxNameTagAttrib* a, std::vector<std::uint32_t>& values,
                                                std::uint32_t limit) {
    if (a != nullptr) a->AppendDigestValues(values, limit);
}

void KRVTQxNameTagAttrib_xs::AppendFeatureToDigestValues(TQxNameTagAttrib* a, std::vector<std::uint32_t>& values) {
    if (a == nullptr) return;
    // Entries with node id 0 are skipped whole, array element included. For example, the (node,
    // element) pairs (5, 0), (0, 7), (9, 3) append 5, 9, 3.
    for (const KRVTQxFeatureId& e : a->GetFeatureIdentifier()) {
        if (e.NodeId() == 0) continue;
        values.push_back(e.NodeId());
        // Zero and c_noArrayElem both stand for no array element here, so an entry gives the same
        // digest values whichever of the two it holds.
        if (e.ArrayElemId() != 0 && e.ArrayElemId() != KRVTQxFeatureId::c_noArrayElem) values.push_back(e.ArrayElemId());
    }
}

bool KRVTQxNameTagAttrib_xs::CanProduceFaceName() const { return !IsNULL() && get()->CanProduceFaceName(); }

KRVTQxTagProgenitorData* KRVTQxNameTagAttrib_xs::MakeProgenitorData() const {
    return IsNULL() ? nullptr : get()->CreateProgenitorData();
}

void KRVTQxNameTagAttrib_xs::MakeNameTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id) {
    // With a null owner MakeOn is not reached, and the view keeps the tag it held before.
    if (owner != nullptr) MakeOn(owner, id);
}

void KRVTQxNameTagAttrib_xs::MakeNameTagAttrib() {
    reset();
    // Stays null if the constructor does not complete, so the view ends up either on the new tag
    // or empty, never on the old one.
    TQxNameTagAttrib* made = nullptr;
    TQxView::Change([&] { made = new TQxNameTagAttrib(); });
    reset(made);
}

bool KRVTQxNameTagAttrib_xs::move(TQxNameTagAttrib* target, TQxNameTagAttrib* attrib) {
    // The cast selects the overload that takes an owner. Without it both arguments would be name
    // tags, and the call would come back to this function with its arguments swapped, without end.
    return move(attrib, static_cast<ENTITY*>(target));
}

bool KRVTQxNameTagAttrib_xs::move(TQxNameTagAttrib* attrib, ENTITY* owner) {
    if (owner == nullptr) return false;
    return TQxView::Mutate(attrib, [owner](TQxNameTagAttrib& a) { a.move(owner); });
}

bool KRVTQxNameTagAttrib_xs::lose(TQxNameTagAttrib* attrib) {
    return TQxView::Mutate(attrib, [](TQxNameTagAttrib& a) { a.lose(); });
}

// The mark is lost in this bracket, not a nested one, so that its failure is the answer.
bool KRVTQxNameTagAttrib_xs::DetachDupAttrib(TQxNameTagAttrib* attrib) {
    return TQxView::Mutate(attrib, [](TQxNameTagAttrib& a) {
        // This return leaves only the lambda. The bracket still ends normally, so the caller gets
        // true.
        if (!is_face(a.owner())) return;
        if (TQxDupAttrib* mark = KRVTQxDupAttrib_xs::FindDupAttrib(a.owner())) mark->lose();
    });
}

std::vector<KRVTQxNameTagAttrib_xs> KRVTQxNameTagAttrib_xs::FindLocalModifiersOnNameTagAttrib(
    const KRVTQxNameTagAttrib_xs& name, const TQxFeatureOrderOperator* order) {
    std::vector<KRVTQxNameTagAttrib_xs> found;
    if (name.IsNULL()) return found;
    // The walk starts on the name tag itself, so it gathers the tags nested on it and not its
    // neighbours on the face.
    for (TQxNameTagAttrib* a = FindNameTagAttrib(name.get()); a != nullptr; a = FindNextNameTagAttrib(a))
        found.push_back(KRVTQxNameTagAttrib_xs(a));
    // The host's answer need not be a strict weak order: an insertion sort stays inside
    // the range whatever it says (the lists are short).
    const auto prior = [order](const KRVTQxNameTagAttrib_xs& a, const KRVTQxNameTagAttrib_xs& b) {
        const KRVTQxFeatureIdentifier& x = a.GetFeatureIdentifier();
        const KRVTQxFeatureIdentifier& y = b.GetFeatureIdentifier();
        return TagUtil::ComputesPriorTo(order, KRVTQxFeatureTag(x.begin(), x.end()), KRVTQxFeatureTag(y.begin(), y.end()));
    };
    // A tag moves left only while it is prior to its left neighbour, so tags that are prior to
    // neither keep their chain order. With ranks 3, 1, 2 the first pass gives 1, 3, 2 and the
    // second 1, 2, 3.
    for (std::size_t i = 1; i < found.size(); ++i) {
        // A copy, because the first shift below overwrites found[i].
        const KRVTQxNameTagAttrib_xs moving = found[i];
        std::size_t j = i;
        for (; j > 0 && prior(moving, found[j - 1]); --j) found[j] = found[j - 1];
        found[j] = moving;
    }
    return found;
}

// ---- tags

bool KRVTQxTagAttrib_xs::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    return TQxView::Mutate(get(), [&](TQxTagAttrib& t) { t.SetFeatureIdentifier(id); });
}

bool KRVTQxTagAttrib_xs::PrependFeatureTag(TQxTagAttrib* a, const KRVTQxFeatureTag& tag) {
    // Unlike SetFeatureIdentifier above, this uses the partition form of the bracket; plain Mutate
    // would drop that handling.
    return TQxView::MutateInPartition(a, [&](TQxTagAttrib& t) { t.PrependFeatureTag(tag); });
}

TQxTagAttrib* KRVTQxTagAttrib_xs::CopyTagAttribute(TQxTagAttrib* a, ENTITY* target) {
    ATTRIB* copy = nullptr;
    // The copy is looked at only after the bracket has succeeded: a failed one is rolled back, and
    // the pointer could then refer to an attribute that is gone.
    if (!TQxView::Mutate(a, [&](TQxTagAttrib& t) { copy = t.CopyNameToEntity(target); })) return nullptr;
    return KRVTQxTagAttrib_xs::ConvertTo(copy);
}

// ---- feature tags

bool KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id) {
    return TQxView::Create<TQxFeatureTagAttrib>(owner, id) != nullptr;
}

bool KRVTQxFeatureTagAttrib_xs::SetFeatureIdentifier(TQxFeatureTagAttrib* a, const KRVTQxFeatureIdentifier& id) {
    return TQxView::Mutate(a, [&](TQxFeatureTagAttrib& t) { t.SetFeatureIdentifier(id); });
}

bool KRVTQxFeatureTagAttrib_xs::Strip(BODY* body) {
    if (body == nullptr) return false;
    // True says that the bracket succeeded, not that the body had any feature tag to strip.
    return TQxView::Change([body] { TQxFeatureTagAttrib::Strip(body); });
}
