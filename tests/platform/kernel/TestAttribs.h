#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

// A small attribute tree for the kernel tests: a master at level 2 with one saved
// integer, a tag at level 3 and a leaf at level 4 that records what it saw while lost.
extern int g_testMasterType, g_testTagType, g_testLeafType;
extern restore_def* TestMaster_subclasses;
extern restore_def* TestTag_subclasses;

class TestMaster : public ATTRIB {
public:
    TestMaster() = default;
    TestMaster(ENTITY* owner, int value) : ATTRIB(owner), m_value(value) {}
    KRV_IDENTITY_DECL
    int value() const { return m_value; }
    void set_value(int value) {
        backup();
        m_value = value;
    }
    void roll_assign(const ENTITY& from) override {
        ATTRIB::roll_assign(from);
        m_value = static_cast<const TestMaster&>(from).m_value;
    }
    void save_common(ENTITY_LIST& list) const override;
    void restore_common() override;
    KRV_COPY_DECL

protected:
    using ATTRIB::copy_common;
    void copy_common(ENTITY_LIST& list, const TestMaster* from, pointer_map* pm, unsigned flags, SCAN_TYPE reason) {
        ATTRIB::copy_common(list, from, pm, flags, reason);
        m_value = from->m_value;
    }
    int m_value = 0;
};

class TestTag : public TestMaster {
public:
    using TestMaster::TestMaster;
    KRV_IDENTITY_DECL
    KRV_COPY_DECL
    void save_common(ENTITY_LIST& list) const override;
};

// Records, for every lose, the attribute and the owner it still had.
struct LoseRecord {
    const ENTITY* attrib;
    const ENTITY* owner;
};
extern std::vector<LoseRecord> g_loses;

class TestLeaf : public TestTag {
public:
    using TestTag::TestTag;
    KRV_IDENTITY_DECL
    KRV_COPY_DECL
    void lose() override;
    void save_common(ENTITY_LIST& list) const override;
};

// An attribute that the save leaves out.
class UnsavedAttrib : public TestMaster {
public:
    using TestMaster::TestMaster;
    KRV_COPY_DECL
    bool savable() const override { return false; }
};

// A wire body of straight edges along `line` (on the x axis) between consecutive
// parameters, all sharing the curve.
BODY* wire_along(STRAIGHT* line, const std::vector<double>& params);

// Blocks allocated by a test must all be freed by its end, once the history that kept
// lost entities and backups is gone.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_loses.clear();
        m_live = KRV::KRV_heap::live_blocks();
    }
    void TearDown() override {
        set_logging(1);
        EXPECT_TRUE(api_delete_history(api_get_default_history()).ok());
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), m_live) << "kernel blocks leaked";
    }
    std::int64_t m_live = 0;
};
