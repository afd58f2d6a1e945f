/*
 * Stacks three attribute classes on one another, two with fields and one without, and checks what
 * the level template makes of them: identity by level, copying, saving and restoring, and instance
 * tracking. Each set of fields is a plain struct whose save_fields and restore_fields must handle
 * the same integers in the same order. The types have to be registered before a test runs; a
 * namespace-scope constant does that and the fixture asserts it. Tests that need an owner make a
 * block of their own and lose it at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/MasterVornAttrib.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"

// A small level-3/level-4 tree over the master, with fields that own storage and a
// layout that changed at version 20.
namespace {

struct ThreeFields {
    std::int32_t m_a = 0;
    std::vector<std::int32_t> m_list;
    void save_fields() const {
        write_int(m_a);
        write_int(static_cast<int>(m_list.size()));
        for (std::int32_t v : m_list) write_int(v);
    }
    void restore_fields(int version) {
        m_a = read_int();
        // Data older than version 20 holds m_a alone. Reading on would swallow integers that
        // belong to the next level, so the list stays empty.
        if (version < 20) return;
        const int n = read_count();
        // Items are appended, so the list must be empty on entry to match what was stored.
        for (int i = 0; i < n; ++i) m_list.push_back(read_int());
    }
};

class TestThree : public TQxAttribLevel<TestThree, ATTRIB_TQx, 3, ThreeFields> {
public:
    static constexpr const char* c_typeName = "Test_three";
    TestThree() = default;
    TestThree(ENTITY* owner, std::int32_t a, std::vector<std::int32_t> list) : TQxAttribLevel(owner) {
        InitFields().m_a = a;
        InitFields().m_list = std::move(list);
    }
    const auto& three() const { return fields(); }
};

struct FiveFields {
    std::int32_t m_b = 0;
    void save_fields() const { write_int(m_b); }
    void restore_fields(int) { m_b = read_int(); }
};

// A level without fields: constructor arguments pass through it to TestThree, which lets TestFive
// hand a and list down two levels.
class TestFour : public TQxAttribLevel<TestFour, TestThree, 4> {
public:
    static constexpr const char* c_typeName = "Test_four";
    using TQxAttribLevel::TQxAttribLevel;
};

class TestFive : public TQxAttribLevel<TestFive, TestFour, 5, FiveFields> {
public:
    static constexpr const char* c_typeName = "Test_five";
    TestFive() = default;
    TestFive(ENTITY* owner, std::int32_t a, std::vector<std::int32_t> list, std::int32_t b)
        : TQxAttribLevel(owner, a, std::move(list)) {
        InitFields().m_b = b;
    }
    using TQxAttribLevel::copy_common;
    void copy_from_self() {
        ENTITY_LIST list;
        copy_common(list, this, nullptr, 0, SCAN_COPY);
    }
};

// The comma operator registers from left to right, each base before the class derived from it, and
// leaves true as the value.
const bool g_registered = (TestThree::register_type(), TestFour::register_type(), TestFive::register_type(), true);

class AttribPattern : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(g_registered); }
};

} // namespace

TEST_F(AttribPattern, IdentityFollowsTheLevelRule) {
    TestFive five;
    // Level 0 means the object's own type and a positive level that step of the chain. A negative
    // level counts back from the leaf: from level 5, -1 gives 4 and -2 gives 3. Level 6 lies
    // beyond the leaf and gives -1.
    const struct { int level, want; } cases[] = {
        {0, TestFive::s_typeNumber},  {5, TestFive::s_typeNumber},  {6, -1},
        {4, TestFour::s_typeNumber},  {3, TestThree::s_typeNumber}, {2, ATTRIB_TQx::s_typeNumber},
        {1, ATTRIB_TYPE},             {-1, TestFour::s_typeNumber}, {-2, TestThree::s_typeNumber},
    };
    for (const auto& c : cases) EXPECT_EQ(five.identity(c.level), c.want) << "level " << c.level;
    EXPECT_NE(TestFive::s_typeNumber, TestFour::s_typeNumber);
    EXPECT_GT(ATTRIB_TQx::s_typeNumber, 0);
    EXPECT_STREQ(five.type_name(), "Test_five");
    EXPECT_EQ(five.size(), sizeof(TestFive));
    EXPECT_TRUE(TestThree::is_this(&five));
    EXPECT_FALSE(TestFive::is_this(nullptr));
}

TEST_F(AttribPattern, CopiesOwnTheirFieldsAtEveryLevel) {
    BODY* body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    auto* original = new TestFive(body, 7, {1, 2, 3}, 9);
    auto* copy = static_cast<TestFive*>(original->make_copy());
    // The qualified name is needed because Modify on a TestFive hands out FiveFields. One change
    // at each level that has fields shows whether the copy shares storage: it would then see the 4
    // or the 10.
    original->TestThree::Modify([](auto& f) { f.m_list.push_back(4); });
    original->Modify([](auto& f) { f.m_b = 10; });
    EXPECT_EQ(copy->three().m_a, 7);
    EXPECT_EQ(copy->three().m_list, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(copy->fields().m_b, 9);
    EXPECT_EQ(copy->owner(), body);   // remembers its place
    EXPECT_FALSE(copy->attached());  // but hangs nowhere
    // An unattached copy is not reached by losing the body, so it is deleted here.
    delete copy;

    original->copy_from_self();  // copying into itself changes nothing
    EXPECT_EQ(original->three().m_list, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(original->owner(), body);
    body->lose();
}

TEST_F(AttribPattern, SaveAndRestoreRoundTripWithTheVersion) {
    BODY* body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    new TestFive(body, -3, {5, 6}, 11);
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    // Losing the body first means that whatever comes back was built from the bytes.
    body->lose();

    ENTITY_LIST back;
    const outcome result = api_restore_entity_list(bytes.data(), bytes.size(), back);
    ASSERT_TRUE(result.ok()) << result.info();
    auto* restored_body = static_cast<BODY*>(back[0]);
    auto* restored = static_cast<TestFive*>(find_leaf_attrib(restored_body, TestFive::s_typeNumber));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->three().m_a, -3);
    EXPECT_EQ(restored->three().m_list, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(restored->fields().m_b, 11);
    EXPECT_EQ(TQxCurrentAttribVersion(), 38);
    restored_body->lose();
}

TEST_F(AttribPattern, InstanceTrackingListsAndLosesInstances) {
    BODY* body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    // The callback returns 0, so this 1 comes from scan_instances itself; with tracking on, the
    // same call gives 0.
    EXPECT_EQ(TestThree::scan_instances([](TestThree*, void*) { return 0; }, nullptr), 1);  // no list
    TestThree::track_instances(1);
    auto* a = new TestThree(body, 1, {});
    KRV::enlist_new_entities();
    int seen = 0;
    EXPECT_EQ(TestThree::scan_instances(
                  [](TestThree* t, void* d) {
                      *static_cast<int*>(d) += t->three().m_a;
                      return 1;
                  },
                  &seen),
              1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(TestThree::scan_instances([](TestThree*, void*) { return 0; }, nullptr), 0);
    // This ends the attribute while its body lives on, so the pointer a must not be used
    // afterwards.
    TestThree::lose_all_instances();
    EXPECT_EQ(find_leaf_attrib(body, TestThree::s_typeNumber), nullptr);
    (void)a;
    // Tracking belongs to the class, not to an object, and would carry over into later tests.
    TestThree::track_instances(0);
    EXPECT_EQ(TestThree::scan_instances([](TestThree*, void*) { return 0; }, nullptr), 1);
    body->lose();
}
