#include "platform/kernel/Restore.h"

#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EntityInternals.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/HistoryLink.h"
#include "platform/kernel/SaveStream.h"

restore_def* ENTITY_subclasses = nullptr;
restore_def* ATTRIB_subclasses = nullptr;
restore_def* ATTRIB_SYS_subclasses = nullptr;
restore_def* ATTRIB_TAG_subclasses = nullptr;
restore_def* ATTRIB_GENERIC_subclasses = nullptr;
restore_def* ATTRIB_GEN_NAME_subclasses = nullptr;
restore_def* CURVE_subclasses = nullptr;
restore_def* SURFACE_subclasses = nullptr;

namespace {

struct Registry {
    int nextType = KRV_FIRST_REGISTERED_TYPE;
    // Found by a name in the stream's bytes, without making a string of it.
    std::map<std::string, std::vector<restore_def*>, std::less<>> byName;
};

// Made on first use and never destroyed, so registrations may come and go in any order
// during static initialisation and unload.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Records are at least: record begin, one id level (5 bytes), id end, record end.
constexpr int k_minRecordValues = 4;
constexpr int k_maxIdLevels = 32;
// What a save reserves per record before it grows the buffer by doubling.
constexpr std::size_t k_expectedRecordBytes = 128;

const restore_def* find_def(std::string_view typeName) {
    auto it = registry().byName.find(typeName);
    return it == registry().byName.end() || it->second.empty() ? nullptr : it->second.front();
}

} // namespace

// ---- registry

restore_def::restore_def(restore_def*& parentTable, const char* typeName, int* typeNumber, restore_fn restore,
                         restore_def*& ownTable, int flags)
    : m_name(typeName != nullptr ? typeName : ""), m_type(registry().nextType++), m_restore(restore),
      m_parentTable(&parentTable), m_ownTable(&ownTable), m_flags(flags) {
    if (typeNumber != nullptr) *typeNumber = m_type;
    enter(parentTable);
}

restore_def::restore_def(restore_def*& parentTable, const char* typeName, int fixedTypeNumber, restore_fn restore,
                         restore_def*& ownTable)
    : m_name(typeName), m_type(fixedTypeNumber), m_restore(restore), m_parentTable(&parentTable),
      m_ownTable(&ownTable), m_flags(1) {
    enter(parentTable);
}

void restore_def::enter(restore_def*& parentTable) {
    restore_def** tail = &parentTable;
    while (*tail != nullptr) tail = &(*tail)->m_sibling;
    *tail = this;
    registry().byName[m_name].push_back(this);
}

restore_def::~restore_def() {
    for (restore_def** p = m_parentTable; *p != nullptr; p = &(*p)->m_sibling)
        if (*p == this) {
            *p = m_sibling;
            break;
        }
    auto it = registry().byName.find(m_name);
    if (it == registry().byName.end()) return;
    auto& defs = it->second;
    for (auto d = defs.begin(); d != defs.end(); ++d)
        if (*d == this) {
            defs.erase(d);
            break;
        }
    if (defs.empty()) registry().byName.erase(it);
}

const restore_def* restore_def::find(const char* typeName) {
    return typeName == nullptr ? nullptr : find_def(typeName);
}

// ---- save

outcome api_save_entity_list(const ENTITY_LIST& list, std::vector<unsigned char>& bytes) {
    try {
        ENTITY_LIST all;
        for (int i = 0; i < list.count(); ++i) scan_add(all, list[i], SCAN_SAVE);
        const int tops = all.count();
        for (int i = 0; i < all.count(); ++i) all[i]->copy_scan(all, SCAN_SAVE);

        KRV::save_stream ss(&all);
        ss.reserve(static_cast<std::size_t>(all.count()) * k_expectedRecordBytes);
        KRV::stream_scope scope(ss);
        write_int(all.count());
        write_int(tops);
        for (int i = 0; i < tops; ++i) write_ptr(all[i]);
        for (int i = 0; i < all.count(); ++i) all[i]->save();
        bytes = ss.take_bytes();
        return outcome();
    } catch (const vorn_exception& e) {
        return outcome(e.error_number(), e.info());
    }
}

// ---- restore

namespace {

// The type of the last record restored: models hold long runs of one type, so most
// records find theirs by one comparison of the name's bytes.
struct last_type {
    std::string_view name;
    const restore_def* def = nullptr;
};

ENTITY* restore_record(KRV::restore_stream& rs, last_type& last) {
    using KRV::value_kind;
    rs.get_marker(value_kind::record_begin);
    std::string_view leaf;
    int count = 0, previous = 0;
    while (rs.peek() != value_kind::id_end) {
        std::string_view name;
        std::int32_t level = 0;
        rs.get_id_level(name, level);
        if (level < 1 || (count > 0 && level >= previous) || ++count > k_maxIdLevels)
            sys_error(KRV_ERR_RESTORE_BAD_RECORD,
                      "bad type level " + std::to_string(level) + " of \"" + std::string(name) + "\"");
        if (count == 1) leaf = name;
        previous = level;
    }
    rs.get_marker(value_kind::id_end);
    if (count == 0) sys_error(KRV_ERR_RESTORE_BAD_RECORD, "record without a type name");

    // The names view the stream's bytes, which outlive the restore.
    if (last.def == nullptr || leaf != last.name) last = last_type{leaf, find_def(leaf)};
    const restore_def* def = last.def;
    if (def == nullptr || def->restore() == nullptr)
        sys_error(KRV_ERR_RESTORE_UNKNOWN_TYPE, "unknown entity type \"" + std::string(leaf) + "\"");
    ENTITY* e = def->restore()();
    if (e == nullptr) sys_error(KRV_ERR_RESTORE_BAD_RECORD, "type \"" + std::string(leaf) + "\" restored nothing");

    // Values a newer layout added after what this reader knows are passed over.
    while (rs.peek() != value_kind::record_end) {
        if (rs.peek() == value_kind::record_begin)
            sys_error(KRV_ERR_RESTORE_BAD_RECORD, "record of \"" + std::string(leaf) + "\" does not end");
        rs.skip_value();
    }
    rs.get_marker(value_kind::record_end);
    return e;
}

// Every restored entity must belong to the model: listed at the top, owned by another
// (topology, attributes), or used (geometry). Attributes may not own each other in a
// circle. Without this a hostile stream could leave entities that nothing frees.
// Each entity's walk state is kept by its place among the restore's births, where
// every owner a fixed pointer can name is found.
void check_model(const ENTITY_ARRAY& records, const std::vector<int>& tops, std::size_t births) {
    std::vector<bool> isTop(records.size(), false);
    for (int t : tops)
        if (t >= 0) isTop[static_cast<std::size_t>(t)] = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ENTITY* e = records[i];
        if (isTop[i] || e->owner() != nullptr || (e->is_use_counted() && e->use_count() > 0)) continue;
        sys_error(KRV_ERR_RESTORE_BAD_RECORD, std::string("record of \"") + e->type_name() + "\" belongs to nothing");
    }
    // 0 unvisited, 1 on the current walk, 2 known to end.
    std::vector<unsigned char> state(births, 0);
    std::vector<std::size_t> path;
    for (const ENTITY* start : records) {
        path.clear();
        for (const ENTITY* e = start; e != nullptr && e->identity(1) == ATTRIB_TYPE; e = e->owner()) {
            const int slot = EntityInternals::restore_slot(e);
            if (slot < 0 || static_cast<std::size_t>(slot) >= births) break; // not made by this restore
            unsigned char& s = state[static_cast<std::size_t>(slot)];
            if (s == 2) break;
            if (s == 1) sys_error(KRV_ERR_RESTORE_BAD_RECORD, "attributes own each other in a circle");
            s = 1;
            path.push_back(static_cast<std::size_t>(slot));
        }
        for (std::size_t slot : path) state[slot] = 2;
    }
}

// Nesting of attributes in attributes, bounded (the owner chains end: check_model).
void check_nesting(const ENTITY_ARRAY& records) {
    std::unordered_map<const ENTITY*, int> depth;
    auto is_attrib = [](const ENTITY* e) { return e != nullptr && dynamic_cast<const ATTRIB*>(e) != nullptr; };
    for (const ENTITY* start : records) {
        std::vector<const ENTITY*> path;
        int below = 0;
        for (const ENTITY* e = start; is_attrib(e); e = e->owner()) {
            const auto known = depth.find(e);
            if (known != depth.end()) {
                below = known->second;
                break;
            }
            path.push_back(e);
        }
        for (auto e = path.rbegin(); e != path.rend(); ++e) {
            if (++below > KRV_MAX_RESTORED_ATTRIB_NESTING)
                sys_error(KRV_ERR_RESTORE_BAD_RECORD, "attributes nested more than " +
                                                          std::to_string(KRV_MAX_RESTORED_ATTRIB_NESTING) + " deep");
            depth[*e] = below;
        }
    }
}

// The work queued by KRV::after_restore for the restore now running (null: none running).
std::vector<std::function<void()>>* g_afterRestore = nullptr;

struct after_restore_scope {
    std::vector<std::function<void()>> queued;
    std::vector<std::function<void()>>* outer = g_afterRestore;
    after_restore_scope() { g_afterRestore = &queued; }
    ~after_restore_scope() { g_afterRestore = outer; }
};

void discard(std::vector<ENTITY*>& births) {
    for (ENTITY* e : births)
        if (e != nullptr) KRV_history::note_discarded(e);
    for (ENTITY* e : births)
        if (e != nullptr) EntityInternals::forget_links(e);
    // A destructor that frees an entity it owns clears that entity's slot here.
    for (std::size_t i = 0; i < births.size(); ++i)
        if (ENTITY* e = births[i]) delete e;
    EntityInternals::end_births();
}

} // namespace

outcome api_restore_entity_list(const unsigned char* data, std::size_t size, ENTITY_LIST& list,
                                HISTORY_STREAM* stream) {
    std::vector<ENTITY*> births;
    ENTITY_ARRAY records;
    after_restore_scope afterwards;
    try {
        KRV::restore_stream rs(data, size);
        KRV::stream_scope scope(rs);
        EntityInternals::begin_births(&births);

        const int n = rs.get_count(k_minRecordValues);
        if (n < 0) sys_error(KRV_ERR_STREAM_BAD_VALUE, "negative record count");
        rs.set_record_count(n);
        const int m = rs.get_count(1);
        if (m < 0 || m > n) sys_error(KRV_ERR_STREAM_BAD_VALUE, "bad count of listed entities");
        std::vector<int> tops;
        for (int i = 0; i < m; ++i) tops.push_back(rs.get_ptr());

        records.reserve(static_cast<std::size_t>(n));
        last_type last;
        for (int i = 0; i < n; ++i) records.push_back(restore_record(rs, last));
        if (!rs.at_end()) sys_error(KRV_ERR_RESTORE_BAD_RECORD, "data after the last record");

        for (ENTITY* e : records) KRV_history::note_restored(e, stream);
        for (ENTITY* e : records) e->fix_pointers(records, SCAN_RESTORE);
        check_model(records, tops, births.size());
        check_nesting(records);
        EntityInternals::end_births();

        for (ENTITY* e : records) e->enlist();
        for (int t : tops)
            if (t >= 0) list.add(records[static_cast<std::size_t>(t)]);
    } catch (const vorn_exception& e) {
        discard(births);
        return outcome(e.error_number(), e.info());
    } catch (const std::exception& e) {
        discard(births);
        return outcome(KRV_ERR_RESTORE_BAD_RECORD, e.what());
    }
    g_afterRestore = afterwards.outer;
    for (const std::function<void()>& done : afterwards.queued) done();
    return outcome();
}

void KRV::after_restore(std::function<void()> done) {
    if (g_afterRestore != nullptr)
        g_afterRestore->push_back(std::move(done));
    else
        done();
}

bool get_restoring_history() { return EntityInternals::restoring(); }
