/*
 * Exercises the kernel's entity model: type identity and registration, the chains that hang
 * attributes on an owner, copying and losing entities, the indexed entity list, and block
 * tracking. Entities are made with the builders or with new and ended with lose, which takes their
 * attributes along; detached attributes are deleted instead. An attribute can own attributes
 * itself, so several tests build chains on chains and check that an operation stays in the right
 * one.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

TEST_F(KernelTest, IdentityFollowsTheLevelRuleForEveryClass) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* leaf = new TestLeaf(v, 1);
    auto* tag = new ATTRIB_TAG(v, nullptr, 0);
    auto* straight_ = new STRAIGHT(straight({0, 0, 0}, {1, 0, 0}));
    struct Row {
        const ENTITY* e;
        // The column is level + 2. Level 0 is the entity's own type, negative levels climb towards
        // the base, and positive levels descend from the class below ENTITY. For the leaf, -1
        // gives t, 1 gives ATTRIB_TYPE, 4 gives l again, and 5 is past the end, so -1.
        int expected[9]; // levels -2 .. 6
    };
    const int m = g_testMasterType, t = g_testTagType, l = g_testLeafType;
    const Row rows[] = {
        {leaf, {m, t, l, ATTRIB_TYPE, m, t, l, -1, -1}},
        {tag, {ATTRIB_TYPE, ATTRIB_SYS_TYPE, ATTRIB_TAG_TYPE, ATTRIB_TYPE, ATTRIB_SYS_TYPE, ATTRIB_TAG_TYPE, -1, -1, -1}},
        {v, {-1, ENTITY_TYPE, VERTEX_TYPE, VERTEX_TYPE, -1, -1, -1, -1, -1}},
        {straight_, {ENTITY_TYPE, CURVE_TYPE, STRAIGHT_TYPE, CURVE_TYPE, STRAIGHT_TYPE, -1, -1, -1, -1}},
    };
    for (const Row& r : rows)
        for (int level = -2; level <= 6; ++level)
            EXPECT_EQ(r.e->identity(level), r.expected[level + 2]) << r.e->type_name() << " level " << level;
    v->lose();
    straight_->lose();
}

TEST_F(KernelTest, RegisteredTypeNumbersAreDistinctPositiveAndFixedAtLoad) {
    const int numbers[] = {g_testMasterType, g_testTagType, g_testLeafType, FACE_TYPE, EDGE_TYPE, ATTRIB_TAG_TYPE};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        EXPECT_GT(numbers[i], 0);
        // Starting at i + 1 compares each pair once and no number with itself.
        for (std::size_t j = i + 1; j < std::size(numbers); ++j) EXPECT_NE(numbers[i], numbers[j]);
    }
    // The leaf registered before its parent and still sits in the parent's table.
    const restore_def* tag = restore_def::find("TestTag");
    // Fatal when null, because the next lines look through the pointer.
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(tag->first_child(), nullptr);
    EXPECT_STREQ(tag->first_child()->name(), "TestLeaf");
}

TEST_F(KernelTest, TheSameTypeNameRegisteredTwiceGetsTwoNumbersAndRestoresByTheFirst) {
    restore_def* table = nullptr;
    int first = 0, second = 0;
    {
        // The nested scopes fix the order in which the registrations end: b goes first, and its
        // end must not take the entry of a with it. Once a has gone too, the name is unknown.
        restore_def a(ATTRIB_subclasses, "TwiceRegistered", &first, &restore_as<TestMaster>, table, 1);
        {
            restore_def b(ATTRIB_subclasses, "TwiceRegistered", &second, &restore_as<TestTag>, table, 1);
            EXPECT_NE(first, second);
            EXPECT_EQ(restore_def::find("TwiceRegistered"), &a);
        }
        EXPECT_EQ(restore_def::find("TwiceRegistered"), &a);
    }
    EXPECT_EQ(restore_def::find("TwiceRegistered"), nullptr);
}

TEST_F(KernelTest, NewAndMovedAttributesGoToTheHeadOfTheChain) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    VERTEX* w = KRV::make_vertex({1, 0, 0});
    auto* a = new TestMaster(v, 1);
    auto* b = new TestMaster(v, 2);
    auto* c = new TestMaster(w, 3);
    EXPECT_EQ(v->attrib(), b);
    EXPECT_EQ(b->next(), a);
    EXPECT_EQ(a->previous(), b);
    // The move unlinks c from w and puts it in front, so the chain of v is now c, b, a.
    c->move(v);
    EXPECT_EQ(v->attrib(), c);
    EXPECT_EQ(c->next(), b);
    EXPECT_EQ(w->attrib(), nullptr);
    a->move(nullptr);
    EXPECT_FALSE(a->attached());
    EXPECT_EQ(b->next(), nullptr);
    c->move(nullptr);
    // Makes c the owner of a. Moving c under a would then close a loop of owners, which is why the
    // next call must raise an error.
    a->move(c);
    EXPECT_THROW(c->move(a), vorn_exception); // would own itself
    // Deletes a as well, since c owns it by now.
    delete c;
    v->lose();
    w->lose();
}

TEST_F(KernelTest, SearchesMatchLevelsTwoToFiveWithWildcardsAndStayInOneChain) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    // Later attributes go in front, so the chain of v reads leaf, tag, master. Both the leaf and
    // the tag carry t at level 3; the master does not.
    auto* master = new TestMaster(v, 1);
    auto* tag = new TestTag(v, 2);
    auto* leaf = new TestLeaf(v, 3);
    auto* nested = new TestLeaf(tag, 4); // on the tag, not on the vertex
    const int m = g_testMasterType, t = g_testTagType, l = g_testLeafType;
    struct Case {
        // Wanted types at levels 2 to 5, where -1 accepts whatever is there. The value 99999 at
        // level 5 rules out every attribute, although level 2 matches.
        int t2, t3, t4, t5;
        ATTRIB* first;
        ATTRIB* second;
    } cases[] = {
        {m, -1, -1, -1, leaf, tag},        // most recent first
        {m, t, -1, -1, leaf, tag},
        {m, t, l, -1, leaf, nullptr},
        {-1, -1, l, -1, leaf, nullptr},
        {m, -1, -1, 99999, nullptr, nullptr},
        {ATTRIB_GENERIC_TYPE, -1, -1, -1, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        ATTRIB* first = find_attrib(v, k.t2, k.t3, k.t4, k.t5);
        EXPECT_EQ(first, k.first);
        // In the last two rows first is null, so this also checks that continuing from null finds
        // nothing.
        EXPECT_EQ(find_next_attrib(first, k.t2, k.t3, k.t4, k.t5), k.second);
    }
    EXPECT_EQ(find_attrib(v, m, -1, -1, -1), leaf);
    EXPECT_EQ(find_next_attrib(tag, m), master);
    // The leaf search wants the exact type: it passes over the leaf at the head, although that is
    // derived from t, and returns the tag.
    EXPECT_EQ(find_leaf_attrib(v, t), tag);
    EXPECT_EQ(find_leaf_attrib(v, l), leaf);
    EXPECT_EQ(find_next_leaf_attrib(leaf), nullptr); // the nested leaf is in another chain
    EXPECT_EQ(find_leaf_attrib(tag, l), nested);      // a search started at an attribute
    EXPECT_EQ(find_attrib(nullptr, m), nullptr);
    v->lose();
}

TEST_F(KernelTest, LosingAnEntityLosesItsAttributesRecursivelyWithTheirOwnersInPlace) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* outer = new TestLeaf(v, 1);
    auto* inner = new TestLeaf(outer, 2);
    auto* innermost = new TestLeaf(inner, 3);
    v->lose();
    // Fatal if the count is off, as the entries are indexed below. The owners go before what they
    // own, and each attribute still knows its owner while it is being lost. The pointers are only
    // compared, since their entities are lost.
    ASSERT_EQ(g_loses.size(), 3u);
    EXPECT_EQ(g_loses[0].attrib, outer);
    EXPECT_EQ(g_loses[0].owner, v);
    EXPECT_EQ(g_loses[1].attrib, inner);
    EXPECT_EQ(g_loses[1].owner, outer);
    EXPECT_EQ(g_loses[2].attrib, innermost);
    EXPECT_EQ(g_loses[2].owner, inner);
}

TEST_F(KernelTest, DetachedCopiesAreSafeToKeepCopyAndDelete) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* live = new TestMaster(v, 7);
    auto* copy = static_cast<TestMaster*>(live->make_copy());
    // A copy remembers its source's place but is linked nowhere.
    EXPECT_FALSE(copy->attached());
    EXPECT_EQ(copy->owner(), v);
    EXPECT_EQ(v->attrib(), live);
    EXPECT_EQ(copy->value(), 7);
    // Assigning into the live attribute keeps its place.
    *live = *copy;
    EXPECT_TRUE(live->attached());
    // The copy still names v as its owner, yet deleting it must not unhook anything from the chain
    // of v, where live remains at the head.
    delete copy;
    auto* detached = new TestMaster(nullptr, 1);
    new TestMaster(detached, 2); // owned by the detached one, deleted with it
    delete detached;
    EXPECT_EQ(v->attrib(), live);
    v->lose();
}

TEST_F(KernelTest, NewAttachedAttributesAreEnlistedWhenTheKernelAsks) {
    // Counts the calls per object, so that a missing call and a repeated one both show.
    struct Counting : TestMaster {
        using TestMaster::TestMaster;
        void enlist() override { ++enlisted; }
        void delist() override { ++delisted; }
        int enlisted = 0, delisted = 0;
    };
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* a = new Counting(v, 1);
    auto* detached = new Counting(nullptr, 2);
    // Reaches a, which is attached, and skips the detached attribute. The second call below must
    // not enlist a again.
    KRV::enlist_new_entities();
    EXPECT_EQ(a->enlisted, 1);
    EXPECT_EQ(detached->enlisted, 0);
    KRV::enlist_new_entities();
    EXPECT_EQ(a->enlisted, 1);
    delete detached;
    auto* lostFirst = new Counting(v, 3);
    lostFirst->lose(); // lost before the kernel got to it: never enlisted
    KRV::enlist_new_entities();
    v->lose();
}

// Many additions and removals in random order against a plain model: every present
// entity keeps its index, removed ones are gone, and re-added ones get new indices.
TEST_F(KernelTest, EntityListIndexAgreesWithAModelThroughManyRemovals) {
    std::vector<VERTEX*> v;
    for (int i = 0; i < 600; ++i) v.push_back(KRV::make_vertex({double(i), 0, 0}));
    ENTITY_LIST list;
    std::map<const ENTITY*, int> model;
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937 rng(4);
    for (int step = 0; step < 20000; ++step) {
        VERTEX* x = v[rng() % v.size()];
        if (rng() % 3 == 0) {
            const auto it = model.find(x);
            // remove answers the index the entity had, or -1 if it was not in the list.
            ASSERT_EQ(list.remove(x), it == model.end() ? -1 : it->second);
            if (it != model.end()) model.erase(it);
        } else {
            // An entity already present keeps its index. A new one gets count(), which does not
            // drop on removal, so an index is not handed out twice.
            const int expected = model.count(x) != 0 ? model[x] : list.count();
            model.emplace(x, expected);
            ASSERT_EQ(list.add(x), expected);
        }
        // Looking up all 600 entities at each of the 20000 steps would be slow, so the full
        // comparison runs on every 97th step only.
        if (step % 97 == 0) {
            for (VERTEX* y : v) ASSERT_EQ(list.lookup(y), model.count(y) != 0 ? model[y] : -1);
        }
    }
    EXPECT_EQ(list.iteration_count(), static_cast<int>(model.size()));
    for (VERTEX* x : v) x->lose();
}

TEST_F(KernelTest, EntityListKeepsIndicesAndToleratesRemovalDuringAWalk) {
    VERTEX* v[4];
    for (int i = 0; i < 4; ++i) v[i] = KRV::make_vertex({double(i), 0, 0});
    ENTITY_LIST list;
    for (VERTEX* x : v) list.add(x);
    // Adding an entity again returns its existing index, and null is refused with -1.
    EXPECT_EQ(list.add(v[1]), 1);
    EXPECT_EQ(list.add(nullptr), -1);
    std::vector<ENTITY*> seen;
    list.init();
    while (ENTITY* e = list.next()) {
        seen.push_back(e);
        // Removing v[2] before the walk gets there makes next() skip it, and removing the current
        // v[1] does not stop the walk, so v[3] is still seen.
        if (e == v[0]) list.remove(v[2]); // ahead of the walk
        if (e == v[1]) list.remove(v[1]); // the current one
    }
    EXPECT_EQ(seen, (std::vector<ENTITY*>{v[0], v[1], v[3]}));
    // count() includes the two emptied places, iteration_count() only the two entities left. A
    // removed place reads as null, and v[2] comes back at index 4 instead of its old 2.
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.iteration_count(), 2);
    EXPECT_EQ(list[2], nullptr);
    EXPECT_EQ(list.lookup(v[3]), 3);
    EXPECT_EQ(list.lookup(v[2]), -1);
    EXPECT_EQ(list.add(v[2]), 4);
    for (VERTEX* x : v) x->lose();
}

TEST_F(KernelTest, TrackingAllocationsFillAPerFileIndexAndCountLiveBlocks) {
    struct Blob : KRV::KRV_heap {
        int x = 0;
    };
    // Starts at 0; the first allocation stores the file's index here, and the second finds it and
    // keeps it, so both blocks count for the same file.
    static int fileIndex = 0;
    Blob* a = new (1, "BlobFile", 10, &fileIndex) Blob;
    const int first = fileIndex;
    EXPECT_GT(first, 0);
    Blob* b = new (1, "BlobFile", 11, &fileIndex) Blob;
    EXPECT_EQ(fileIndex, first);
    EXPECT_EQ(KRV::KRV_heap::live_blocks(first), 2);
    EXPECT_STREQ(KRV::KRV_heap::index_file(first), "BlobFile");
    delete a;
    delete b;
    EXPECT_EQ(KRV::KRV_heap::live_blocks(first), 0);
}

TEST_F(KernelTest, GenericIntegerAttributesAreFoundByName) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    new ATTRIB_GEN_INTEGER(v, "edgeTracking", 5);
    new ATTRIB_GEN_NAME(v, "other");
    auto* found = dynamic_cast<ATTRIB_GEN_INTEGER*>(find_named_attrib(v, "edgeTracking"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value(), 5);
    // The attribute named "other" is newer and sits at the head, but it is no ATTRIB_GEN_INTEGER,
    // so level 4 rules it out and the search goes on to the older one.
    EXPECT_EQ(find_attrib(v, ATTRIB_GENERIC_TYPE, ATTRIB_GEN_NAME_TYPE, ATTRIB_GEN_INTEGER_TYPE), found);
    EXPECT_EQ(find_named_attrib(v, "missing"), nullptr);
    v->lose();
}

} // namespace
