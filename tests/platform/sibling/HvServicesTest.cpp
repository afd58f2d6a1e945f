/*
 * Checks the removal of attributes by type, the kind tests for topology, and the version number
 * that controllers save and restore. Attributes are selected by a level and a type number, so a
 * general type also covers the types derived from it. The version cases run through a save stream
 * and a restore stream, each made current by a scope, and show that the restored version is shared
 * by the controllers and not held by one of them.
 */
#include <gtest/gtest.h>

#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/sibling/HvServices.h"
#include "platform/sibling/VersionController.h"

namespace {

// Counts over everything get_topology finds, not just the body's own chain. Comparing identity at
// the level of a base type also counts the derived attributes.
int count_attribs(ENTITY* body, int level, int type) {
    ENTITY_LIST all;
    get_topology(body, all);
    int n = 0;
    for (int i = 0; i < all.count(); ++i)
        for (ATTRIB* a = all[i]->attrib(); a != nullptr; a = a->next())
            if (a->identity(level) == type) ++n;
    return n;
}

TEST(HvServices, StripReachesEveryEntityOfABodyAndKeepsTheExceptions) {
    const auto live = KRV::KRV_heap::live_blocks();
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST all;
    get_topology(block, all);
    for (int i = 0; i < all.count(); ++i) {
        new ATTRIB_GEN_NAME(all[i], "plain");
        new ATTRIB_GEN_INTEGER(all[i], "number", i);
    }
    FACE* face = block->lump()->shell()->face();
    new ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT(face);

    EXPECT_TRUE(KRV_HV::api_hv_strip_attribs_except(block, 2, ATTRIB_GENERIC_TYPE, 4, ATTRIB_GEN_INTEGER_TYPE).ok());
    // An integer attribute is also a name attribute one level up, so counting at level 3 finds one
    // per entity although the plain names are gone.
    EXPECT_EQ(count_attribs(block, 3, ATTRIB_GEN_NAME_TYPE), all.count()); // the integers stay
    EXPECT_EQ(count_attribs(block, 4, ATTRIB_GEN_INTEGER_TYPE), all.count());

    // On an entity that is not a body only its own chain is stripped.
    EXPECT_TRUE(KRV_HV::api_hv_strip_attribs(face, 2, ATTRIB_GENERIC_TYPE).ok());
    // One integer attribute fewer, the one on the face. The contour attribute on the same face is
    // not of the generic type and stays, as the next check shows.
    EXPECT_EQ(count_attribs(block, 2, ATTRIB_GENERIC_TYPE), all.count() - 1);
    EXPECT_EQ(find_attrib(face, ATTRIB_HVX_TYPE, ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE)->identity(3),
              ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE);
    EXPECT_TRUE(KRV_HV::api_hv_strip_attribs(block, 1, ATTRIB_TYPE).ok());
    EXPECT_EQ(count_attribs(block, 1, ATTRIB_TYPE), 0);
    EXPECT_FALSE(KRV_HV::api_hv_strip_attribs(nullptr, 1, ATTRIB_TYPE).ok());
    block->lose();
    EXPECT_EQ(KRV::KRV_heap::live_blocks(), live);
}

TEST(HvServices, KindTestsAndTypeNumbers) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = block->lump()->shell()->face();
    EDGE* edge = face->loop()->start()->edge();
    EXPECT_TRUE(KRV_HV::is_FACE(face));
    EXPECT_TRUE(KRV_HV::is_EDGE(edge));
    EXPECT_TRUE(KRV_HV::is_VERTEX(edge->start()));
    EXPECT_FALSE(KRV_HV::is_FACE(edge));
    EXPECT_FALSE(KRV_HV::is_VERTEX(nullptr));
    EXPECT_GT(ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE, 0);
    EXPECT_NE(ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE, ATTRIB_HVX_TYPE);
    block->lose();
}

TEST(VersionController, EveryControllerSeesTheVersionTheLastRestoreRead) {
    ENTITY_LIST none;
    KRV::save_stream out(&none);
    {
        KRV::stream_scope scope(out);
        KRV_HV_VersionController c;
        c.SaveVersion();
        // The block ends the save scope before the bytes are read and the restore scope begins.
        EXPECT_EQ(c.GetVersion(), 38); // during a save: the current version
        write_int(17);                 // an older record's version
    }
    const std::vector<unsigned char>& bytes = out.bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    KRV_HV_VersionController master;
    master.RestoreVersion();
    EXPECT_EQ(KRV_HV_VersionController().GetVersion(), 38);
    // The stream holds two version records, 38 and then 17, so each call reads the next one. Since
    // 38 is also the current version, it is the 17 seen by a fresh controller that proves the
    // value is shared.
    master.RestoreVersion();
    EXPECT_EQ(KRV_HV_VersionController().GetVersion(), 17);
    EXPECT_EQ(master.GetVersion(), 17);
}

} // namespace
