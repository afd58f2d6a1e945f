/*
 * Implements an attribute that writes down each notification it receives, and the helpers that
 * tests use to read the record. The overrides go through Recorder::log, which appends to the
 * global g_events and then runs g_onEvent, so events of different recorders share one order.
 * events_of, events_for and sequence filter that log, and HistoryTest resets it along with the
 * callback and the kernel's test hooks.
 */
#include "tests/platform/kernel/Recorder.h"

#include <algorithm>
#include <iterator>

#include "platform/kernel/ApiBracket.h"

std::vector<Event> g_events;
std::function<void(const Event&)> g_onEvent;

namespace {
int g_recorderType = 0;
restore_def* Recorder_subclasses = nullptr;
restore_def s_recorder(TestMaster_subclasses, "TestRecorder", &g_recorderType, &restore_as<Recorder>,
                       Recorder_subclasses, 1);
} // namespace

KRV_IDENTITY_DEF(Recorder, TestMaster, 3, g_recorderType, "TestRecorder")
KRV_COPY_DEF(Recorder)

void Recorder::log(const char* what, const ENTITY* arg, int number) {
    g_events.push_back({what, this, arg, number, owner(), history(), arg != nullptr && arg->is_backup_copy()});
    if (g_onEvent) g_onEvent(g_events.back());
}

void Recorder::split_owner(ENTITY* newPiece) { log("split", newPiece, 0); }
void Recorder::merge_owner(ENTITY* other, bool ownerDeleted) { log("merge", other, ownerDeleted ? 1 : 0); }
void Recorder::copy_owner(ENTITY* copy) { log("copy", copy, 0); }
void Recorder::replace_owner(ENTITY* replacement) { log("replace", replacement, 0); }
void Recorder::trans_owner_list(const KRV::transf&, ENTITY_LIST& done) { log("trans", nullptr, done.iteration_count()); }
void Recorder::roll_notify(int type, ENTITY* other) { log("roll", other, type); }
void Recorder::roll_exchange_external_data(ENTITY* other) { log("exchange", other, 0); }
void Recorder::enlist() { log("enlist", nullptr, 0); }
void Recorder::delist() { log("delist", nullptr, 0); }

void Recorder::lose() {
    // Logged before the base class acts, so the event shows the owner and history from before the
    // loss.
    log("lose", nullptr, 0);
    TestMaster::lose();
}

void Recorder::fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) {
    TestMaster::fix_common(array, reason);
    // Logged after the base class, so the event shows the owner as fixing left it.
    log("fix", nullptr, reason);
}

void Recorder::save_common(ENTITY_LIST& list) const {
    write_id_level("TestRecorder", 3);
    TestMaster::save_common(list);
    write_int(static_cast<int>(m_numbers.size()));
    // The set iterates in ascending order, so equal sets give equal bytes: {3, 1} is written as 2,
    // 1, 3. restore_common reads in this same order, base fields first.
    for (int n : m_numbers) write_int(n);
}

void Recorder::restore_common() {
    TestMaster::restore_common();
    for (int i = read_count(1); i > 0; --i) m_numbers.insert(read_int());
}

void Recorder::roll_assign(const ENTITY& from) {
    TestMaster::roll_assign(from);
    const auto& f = static_cast<const Recorder&>(from);
    m_numbers = f.m_numbers;
    m_label = f.m_label;
}

bool Recorder::bulletin_no_change_vf(const ENTITY* before) const {
    // A null or differently typed before yields null here and counts as a change.
    const auto* b = dynamic_cast<const Recorder*>(before);
    return b != nullptr && b->owner() == owner() && b->next() == next() && b->previous() == previous() &&
           b->history() == history() && b->value() == value() && b->m_numbers == m_numbers && b->m_label == m_label;
}

void Recorder::copy_common(ENTITY_LIST& list, const Recorder* from, pointer_map* pm, unsigned flags, SCAN_TYPE reason) {
    TestMaster::copy_common(list, from, pm, flags, reason);
    m_numbers = from->m_numbers;
    m_label = from->m_label;
}

std::vector<Event> events_of(const std::string& what) {
    std::vector<Event> out;
    std::copy_if(g_events.begin(), g_events.end(), std::back_inserter(out), [&](const Event& e) { return e.what == what; });
    return out;
}

std::vector<Event> events_for(const ENTITY* self) {
    std::vector<Event> out;
    std::copy_if(g_events.begin(), g_events.end(), std::back_inserter(out), [&](const Event& e) { return e.self == self; });
    return out;
}

// A merge whose owner was deleted, followed by a loss, reads "merge1 lose".
std::string sequence(const ENTITY* self) {
    std::string s;
    for (const Event& e : events_for(self)) {
        if (!s.empty()) s += ' ';
        s += e.what;
        if (e.what == "roll" || e.what == "merge") s += std::to_string(e.number);
    }
    return s;
}

std::vector<unsigned char> model_bytes(ENTITY* entity) {
    ENTITY_LIST list;
    // Saving starts from get_owner's result, so an attribute or a face stands for its whole model.
    list.add(get_owner(entity));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(api_save_entity_list(list, bytes).ok());
    return bytes;
}

void HistoryTest::SetUp() {
    KernelTest::SetUp();
    // Cleared after the base set-up, so anything logged during it is dropped too.
    g_events.clear();
    g_onEvent = nullptr;
    KRV::test_clear_hooks();
}

void HistoryTest::TearDown() {
    // Cleared before the base tear-down: a callback may refer to locals of the finished test body,
    // and entities lost there could still log events.
    g_onEvent = nullptr;
    KRV::test_clear_hooks();
    KernelTest::TearDown();
}
