/*
 * Answers the naming service from state the test sets up. An override first calls its
 * TQxCallRecorder counterpart, which logs the call, and then works out its own answer; the result
 * scripted for that name is dropped. The lookup table lives in two containers, m_table for the
 * entries and m_where for the place of each entry, and the two must change together. Ordering
 * questions are answered from the scripted feature list and the face-to-feature map. Topology
 * questions go to the kernel and append to the caller's vector.
 */
#include "testkit/RecordingHost.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// Builds the key for the overloads that take its parts, so that they and the overloads that take a
// ready key reach the same entries.
KRVTQxQuickLookupIndex Key(const KRVTQxFeatureIdentifier& id, std::int32_t datum, const KRVTQxGUID& guid) {
    KRVTQxQuickLookupIndex key(id, datum);
    key.SetGuid(guid);
    return key;
}

// The entities of the list that are of class T, in list order.
template <class T>
void AppendOfClass(const ENTITY_LIST& list, std::vector<T*>& out) {
    for (int i = 0; i < list.count(); ++i) {
        if (T* t = dynamic_cast<T*>(list[i])) {
            out.push_back(t);
        }
    }
}

// Appends to what the caller already has in the vector, and adds nothing for a null entity.
template <class T>
void AppendFromQuery(outcome (*query)(ENTITY*, ENTITY_LIST&), ENTITY* entity, std::vector<T*>& out) {
    if (entity == nullptr) return;
    ENTITY_LIST list;
    // The application lets a failed kernel query fail the caller's bracket, as a kernel
    // call made there would, so a pass never goes on with a list it did not get.
    const outcome listed = query(entity, list);
    raise_if_failed(listed);
    AppendOfClass(list, out);
}

// For classes picked out of the whole topology list: get_topology returns entities of mixed kinds
// and AppendOfClass keeps those of class T. The entity itself may be null.
template <class T>
void AppendFromTopology(ENTITY* entity, std::vector<T*>& out) {
    if (entity != nullptr) {
        ENTITY_LIST list;
        get_topology(entity, list);
        AppendOfClass(list, out);
    }
}

// The attributes on an entity, with those they own, depth first.
void AppendAttributes(const ENTITY* owner, std::vector<ENTITY*>& out) {
    for (ATTRIB* a = owner->attrib(); a != nullptr; a = a->next()) {
        out.push_back(a);
        // An attribute is an entity too and can carry attributes of its own. With a1 and a2 on the
        // owner and b on a1, the order is a1, b, a2.
        AppendAttributes(a, out);
    }
}

std::string EntryText(const KRVTQxQuickLookupIndex& key, const void* attrib) {
    return tqx_testkit::ValueText(key) + " -> " + tqx_testkit::PointerText(attrib);
}

// A total order whose equal entries are exactly the equal ones (the key's own order
// looks at the GUID alone when there is one).
bool EntryLess(const TQxRecordingHost::Entry& a, const TQxRecordingHost::Entry& b) {
    // std::less gives a total order over unrelated pointers, which the built-in < does not
    // promise.
    if (a.second != b.second) return std::less<const void*>()(a.second, b.second);
    const KRVTQxQuickLookupIndex& x = a.first;
    const KRVTQxQuickLookupIndex& y = b.first;
    if (x.AdditionalData() != y.AdditionalData()) return x.AdditionalData() < y.AdditionalData();
    // A non-zero comparison decides; equal GUIDs fall through to the feature identifier.
    if (const int byGuid = x.Guid().Compare(y.Guid())) return byGuid < 0;
    return x.FeatureIdentifier() < y.FeatureIdentifier();
}

// The entries' indices, equal entries next to one another, earliest first.
std::vector<std::size_t> SortedOrder(const std::vector<TQxRecordingHost::Entry>& entries) {
    // Indices are sorted instead of entries, so the caller can still report in the original order.
    // The sort is stable: entries B, A, B give 1, 0, 2, with the first B ahead of the second.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return EntryLess(entries[a], entries[b]); });
    return order;
}

} // namespace

// Counts by name alone, so calls to different overloads of one operation are added together.
std::size_t TQxCallRecorder::CallCount(const std::string& operation) const {
    return static_cast<std::size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.operation == operation; }));
}

// Reached when the std::any holds another type than the result type. The match is exact: an int
// scripted for an operation that returns std::uint32_t ends here, without conversion.
void TQxCallRecorder::WrongAnswerType(const std::string& operation) {
    throw std::logic_error("the scripted answer of " + operation + " is not of the operation's result type");
}

// Keys match when neither orders before the other under operator<, which is coarser than comparing
// all their fields.
std::vector<const void*> TQxRecordingHost::TableValues(const KRVTQxQuickLookupIndex& key) const {
    std::vector<const void*> values;
    const auto range = m_table.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        values.push_back(it->second);
    }
    return values;
}

std::string TQxRecordingHost::TableDifference(const std::vector<Entry>& expected) const {
    // The copy can be indexed, and its index order is the table's key order, which the extra lines
    // below follow.
    const std::vector<Entry> present(m_table.begin(), m_table.end());
    // Equal entries pair off in order, the first expected copies of an entry with its
    // first copies in the table; the others are what differs, missing ones in the
    // expected order, extra ones in the table's.
    const std::vector<std::size_t> e = SortedOrder(expected);
    const std::vector<std::size_t> p = SortedOrder(present);
    std::vector<bool> expectedPaired(expected.size(), false);
    std::vector<bool> presentPaired(present.size(), false);
    // Both lists are sorted by the same order, so the smaller head has no partner and is stepped
    // over. Expected A, A, B against present A, B, C: the first A pairs, the second A is less than
    // B and is skipped, B pairs, and the loop ends with C unread. The result is one missing A and
    // one extra C.
    for (std::size_t i = 0, j = 0; i < e.size() && j < p.size();) {
        if (EntryLess(expected[e[i]], present[p[j]])) {
            ++i;
        } else if (EntryLess(present[p[j]], expected[e[i]])) {
            ++j;
        } else {
            expectedPaired[e[i++]] = true;
            presentPaired[p[j++]] = true;
        }
    }
    std::string missing;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (!expectedPaired[i]) missing += "\n  missing " + EntryText(expected[i].first, expected[i].second);
    std::string extra;
    for (std::size_t i = 0; i < present.size(); ++i)
        if (!presentPaired[i]) extra += "\n  extra   " + EntryText(present[i].first, present[i].second);
    // Both strings are empty exactly when every entry was paired, which is what callers test for.
    return missing + extra;
}

// Answers whether the table changed. A null attribute is refused, and so is a pair already there,
// so one attribute stands at most once under equivalent keys.
bool TQxRecordingHost::Insert(const KRVTQxQuickLookupIndex& key, const void* attrib) {
    if (attrib == nullptr) {
        return false;
    }
    // Reserves the pair's slot and detects a repeat in one search. The slot's iterator is filled
    // in below, once the table has the entry.
    const auto [where, fresh] = m_where.try_emplace({key, attrib});
    if (!fresh) {
        return false;
    }
    // A multimap puts an equal key after those already there: entries keep their order.
    where->second = m_table.emplace(key, attrib);
    return true;
}

// Removes one attribute from under one key and leaves others under that key alone. False means the
// pair was not there. The stored iterator can be used because a multimap's iterators stay valid
// while other entries come and go.
bool TQxRecordingHost::Erase(const KRVTQxQuickLookupIndex& key, const void* attrib) {
    const auto where = m_where.find({key, attrib});
    if (where == m_where.end()) {
        return false;
    }
    // The table entry goes first, because its iterator is read from the m_where entry that the
    // next line destroys.
    m_table.erase(where->second);
    m_where.erase(where);
    return true;
}

bool TQxRecordingHost::AddToQuickLookUpTable(TQxMatchedAttrib* mark, const KRVTQxFeatureIdentifier& id,
                                             std::int32_t datum, const KRVTQxGUID& guid) {
    // The qualified name bypasses virtual dispatch; a plain call would come back to this override
    // without end. The other overrides do the same.
    TQxCallRecorder::AddToQuickLookUpTable(mark, id, datum, guid);
    return Insert(Key(id, datum, guid), mark);
}

bool TQxRecordingHost::AddToQuickLookUpTable(TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id,
                                             std::int32_t datum, const KRVTQxGUID& guid) {
    TQxCallRecorder::AddToQuickLookUpTable(tag, id, datum, guid);
    return Insert(Key(id, datum, guid), tag);
}

bool TQxRecordingHost::AddToQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxMatchedAttrib* mark) {
    TQxCallRecorder::AddToQuickLookUpTable(key, mark);
    return Insert(key, mark);
}

bool TQxRecordingHost::AddToQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxNameTagAttrib* tag) {
    TQxCallRecorder::AddToQuickLookUpTable(key, tag);
    return Insert(key, tag);
}

bool TQxRecordingHost::RemoveFromQuickLookUpTable(TQxMatchedAttrib* mark, const KRVTQxFeatureIdentifier& id,
                                                  std::int32_t datum, const KRVTQxGUID& guid) {
    TQxCallRecorder::RemoveFromQuickLookUpTable(mark, id, datum, guid);
    return Erase(Key(id, datum, guid), mark);
}

bool TQxRecordingHost::RemoveFromQuickLookUpTable(TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id,
                                                  std::int32_t datum, const KRVTQxGUID& guid) {
    TQxCallRecorder::RemoveFromQuickLookUpTable(tag, id, datum, guid);
    return Erase(Key(id, datum, guid), tag);
}

// No key is given, so the whole table is walked and entries are matched by the attribute's
// address.
bool TQxRecordingHost::RemoveFromQuickLookUpTable(TQxDupAttrib* mark) {
    TQxCallRecorder::RemoveFromQuickLookUpTable(mark);
    // A duplicate mark is removed under whatever keys it stands.
    const std::size_t before = m_table.size();
    for (auto it = m_table.begin(); it != m_table.end();) {
        if (it->second == mark) {
            // The m_where entry is found through the key that `it` points to, so it must go before
            // the table entry does.
            m_where.erase({it->first, it->second});
            it = m_table.erase(it);
        } else {
            ++it;
        }
    }
    // True if at least one entry was removed.
    return m_table.size() != before;
}

bool TQxRecordingHost::RemoveFromQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxNameTagAttrib* tag) {
    TQxCallRecorder::RemoveFromQuickLookUpTable(key, tag);
    return Erase(key, tag);
}

void* TQxRecordingHost::ActivateEntityPartition(ENTITY* entity) {
    TQxCallRecorder::ActivateEntityPartition(entity);
    // A null token means there is nothing to restore, so that activation is not counted.
    if (m_partitionToken != nullptr) {
        ++m_openPartitions;
    }
    return m_partitionToken;
}

void TQxRecordingHost::RestoreActivePartition(void* token) {
    TQxCallRecorder::RestoreActivePartition(token);
    // Mirrors the count in ActivateEntityPartition by skipping null. The token is not compared
    // with the one handed out, and a negative count means more restores than activations.
    if (token != nullptr) {
        --m_openPartitions;
    }
}

TQxFaceOrderOperator* TQxRecordingHost::GetFaceMergeFaceOrderOperator() {
    TQxCallRecorder::GetFaceMergeFaceOrderOperator();
    return FaceOrderOperator();
}

TQxFeatureOrderOperator* TQxRecordingHost::GetFeatureOrderOperator(TQxFaceOrderOperator* order) {
    TQxCallRecorder::GetFeatureOrderOperator(order);
    // Only the host's own face order token is recognised; any other pointer, null included, gets
    // null. The pointers are compared as addresses and not read through.
    return order == FaceOrderOperator() ? FeatureOrderOperator() : nullptr;
}

// Compares places in the scripted order. With F1, F2, F3 listed, F1 is prior to F3 but not the
// reverse. A feature is not prior to itself, and one that is not listed gives false on either
// side.
bool TQxRecordingHost::PriorTo(const KRVTQxFeatureIdentifier& a, const KRVTQxFeatureIdentifier& b) const {
    const auto first = std::find(m_featureOrder.begin(), m_featureOrder.end(), a);
    const auto second = std::find(m_featureOrder.begin(), m_featureOrder.end(), b);
    return first != m_featureOrder.end() && second != m_featureOrder.end() && first < second;
}

// The order operator is recorded but has no part in the answer.
bool TQxRecordingHost::ComputesPriorTo(const TQxFeatureOrderOperator* order, const KRVTQxFeatureTag& a,
                                       const KRVTQxFeatureTag& b) {
    TQxCallRecorder::ComputesPriorTo(order, a, b);
    return PriorTo(a, b);
}

// Each face is looked up for its feature, and the features are compared. A face without a feature
// gives false both ways, as do two faces of one feature.
bool TQxRecordingHost::ComputesPriorTo(const TQxFaceOrderOperator* order, FACE* a, FACE* b) {
    TQxCallRecorder::ComputesPriorTo(order, a, b);
    const auto first = m_faceFeatures.find(a);
    const auto second = m_faceFeatures.find(b);
    return first != m_faceFeatures.end() && second != m_faceFeatures.end() && PriorTo(first->second, second->second);
}

KRVTQxFeatureIdentifier TQxRecordingHost::GetOwnerFeature(FACE* face) {
    TQxCallRecorder::GetOwnerFeature(face);
    const auto found = m_faceFeatures.find(face);
    // A face without a scripted feature gets a default-constructed identifier.
    return found != m_faceFeatures.end() ? found->second : KRVTQxFeatureIdentifier();
}

void TQxRecordingHost::get_all_entities(ENTITY* entity, std::vector<ENTITY*>& entities) {
    TQxCallRecorder::get_all_entities(entity, entities);
    // Collected apart because the loop below adds to `entities`: each topological entity is
    // followed at once by its own attributes, and growing a vector while walking it would
    // invalidate the loop.
    std::vector<ENTITY*> topology;
    AppendFromTopology(entity, topology);
    for (ENTITY* e : topology) {
        entities.push_back(e);
        AppendAttributes(e, entities);
    }
}

void TQxRecordingHost::get_all_faces(ENTITY* entity, std::vector<FACE*>& faces) {
    TQxCallRecorder::get_all_faces(entity, faces);
    AppendFromQuery(&api_get_faces, entity, faces);
}

void TQxRecordingHost::get_all_edges(ENTITY* entity, std::vector<EDGE*>& edges) {
    TQxCallRecorder::get_all_edges(entity, edges);
    AppendFromQuery(&api_get_edges, entity, edges);
}

void TQxRecordingHost::get_all_coedges(ENTITY* entity, std::vector<COEDGE*>& coedges) {
    TQxCallRecorder::get_all_coedges(entity, coedges);
    // An edge is asked for its own coedges. Anything else goes through the topology list,
    // including null, for which the cast gives null and nothing is appended.
    if (auto* edge = dynamic_cast<EDGE*>(entity)) {
        ENTITY_LIST list;
        edge->coedges(list);
        AppendOfClass(list, coedges);
    } else {
        AppendFromTopology(entity, coedges);
    }
}

void TQxRecordingHost::get_all_vertices(ENTITY* entity, std::vector<VERTEX*>& vertices) {
    TQxCallRecorder::get_all_vertices(entity, vertices);
    AppendFromQuery(&api_get_vertices, entity, vertices);
}

void TQxRecordingHost::get_all_loops(ENTITY* entity, std::vector<LOOP*>& loops) {
    TQxCallRecorder::get_all_loops(entity, loops);
    AppendFromTopology(entity, loops);
}
