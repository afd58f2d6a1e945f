/*
 * Registers a chain of test attribute types for restore, writes and reads their records, and
 * builds straight wire bodies. Each save_common writes its own type name and level before calling
 * its parent, so names run from most derived to base. TestMaster alone adds a value, and its
 * restore_common serves the derived types too.
 */
#include "tests/platform/kernel/TestAttribs.h"

#include "platform/kernel/Builders.h"

int g_testMasterType = 0, g_testTagType = 0, g_testLeafType = 0;
// Constant-initialised, so the list heads are already null when the registrations below run.
restore_def* TestMaster_subclasses = nullptr;
restore_def* TestTag_subclasses = nullptr;
std::vector<LoseRecord> g_loses;

namespace {
restore_def* TestLeaf_subclasses = nullptr;
// The leaf registers before its parents: the registry must not depend on the order.
restore_def s_leaf(TestTag_subclasses, "TestLeaf", &g_testLeafType, &restore_as<TestLeaf>, TestLeaf_subclasses, 1);
restore_def s_tag(TestMaster_subclasses, "TestTag", &g_testTagType, &restore_as<TestTag>, TestTag_subclasses, 1);
restore_def s_master(ATTRIB_subclasses, "TestMaster", &g_testMasterType, &restore_as<TestMaster>,
                     TestMaster_subclasses, 1);
} // namespace

KRV_IDENTITY_DEF(TestMaster, ATTRIB, 2, g_testMasterType, "TestMaster")
KRV_IDENTITY_DEF(TestTag, TestMaster, 3, g_testTagType, "TestTag")
KRV_IDENTITY_DEF(TestLeaf, TestTag, 4, g_testLeafType, "TestLeaf")

void TestMaster::save_common(ENTITY_LIST& list) const {
    write_id_level("TestMaster", 2);
    ATTRIB::save_common(list);
    // Must follow the ATTRIB part, because restore_common reads in that order.
    write_int(m_value);
}

void TestMaster::restore_common() {
    ATTRIB::restore_common();
    m_value = read_int();
}

KRV_COPY_DEF(TestMaster)
KRV_COPY_DEF(UnsavedAttrib)
KRV_COPY_DEF(TestTag)
KRV_COPY_DEF(TestLeaf)

void TestTag::save_common(ENTITY_LIST& list) const {
    write_id_level("TestTag", 3);
    TestMaster::save_common(list);
}

void TestLeaf::save_common(ENTITY_LIST& list) const {
    write_id_level("TestLeaf", 4);
    TestTag::save_common(list);
}

void TestLeaf::lose() {
    // Recorded before the base lose, while owner() still gives the owner held on entry.
    g_loses.push_back({this, owner()});
    TestTag::lose();
}

BODY* wire_along(STRAIGHT* line, const std::vector<double>& params) {
    auto* wire = new WIRE;
    // params must not be empty.
    VERTEX* at = KRV::make_vertex(line->def().eval_position(params.front()));
    for (std::size_t i = 1; i < params.size(); ++i) {
        VERTEX* next = KRV::make_vertex(line->def().eval_position(params[i]));
        // Parameters 0, 1, 2 give edges over [0, 1] and [1, 2] meeting at one vertex.
        wire->add_coedge(new COEDGE(new EDGE(at, next, line, params[i - 1], params[i]), FORWARD));
        at = next;
    }
    auto* body = new BODY;
    body->add_wire(wire);
    return body;
}
