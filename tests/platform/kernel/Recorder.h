#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/kernel/TestAttribs.h"

// What a Recorder was told, with the arguments and the state it was in at the call.
struct Event {
    std::string what; // split, merge, copy, replace, trans, roll, exchange, lose, fix, enlist, delist
    const ENTITY* self;
    const ENTITY* arg;      // new piece, other owner, copy, replacement, backup
    int number;             // merge: owner deleted; roll: type; trans: geometry already done
    const ENTITY* owner;    // self's owner at the call
    HISTORY_STREAM* stream; // self's history at the call
    bool argIsBackup;
};
extern std::vector<Event> g_events;
// Called after each event is logged (a test's side effect), when set.
extern std::function<void(const Event&)> g_onEvent;

// The main fixture: a level-3 attribute under TestMaster with container fields, which
// logs every owner event and roll notification it receives.
class Recorder : public TestMaster {
public:
    Recorder() = default;
    Recorder(ENTITY* owner, int value, std::set<int> numbers = {}, std::wstring label = L"")
        : TestMaster(owner, value), m_numbers(std::move(numbers)), m_label(std::move(label)) {}
    KRV_IDENTITY_DECL
    KRV_COPY_DECL

    const std::set<int>& numbers() const { return m_numbers; }
    const std::wstring& label() const { return m_label; }
    void add_number(int n) {
        backup();
        m_numbers.insert(n);
    }

    void split_owner(ENTITY* newPiece) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void copy_owner(ENTITY* copy) override;
    void replace_owner(ENTITY* replacement) override;
    void trans_owner_list(const KRV::transf& t, ENTITY_LIST& done) override;
    void roll_notify(int type, ENTITY* other) override;
    void roll_exchange_external_data(ENTITY* other) override;
    void roll_assign(const ENTITY& from) override;
    bool bulletin_no_change_vf(const ENTITY* before) const override;
    void lose() override;
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override;
    void enlist() override;
    void delist() override;
    void save_common(ENTITY_LIST& list) const override;
    void restore_common() override;

protected:
    using TestMaster::copy_common;
    void copy_common(ENTITY_LIST& list, const Recorder* from, pointer_map* pm, unsigned flags, SCAN_TYPE reason);

private:
    void log(const char* what, const ENTITY* arg, int number);
    std::set<int> m_numbers;
    std::wstring m_label;
};

// The events of one kind, or of one recorder, in order.
std::vector<Event> events_of(const std::string& what);
std::vector<Event> events_for(const ENTITY* self);
// One recorder's events as words ("roll2 exchange"), with the type of rolls and the flag
// of merges.
std::string sequence(const ENTITY* self);

// The saved bytes of the model the entity belongs to: equal bytes, equal models.
std::vector<unsigned char> model_bytes(ENTITY* entity);

// Starts each test with no events, no side effects and no armed test hook.
class HistoryTest : public KernelTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
