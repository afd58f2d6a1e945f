/*
 * Exercises the static functions and the constructor of the feature dependency view on the block's
 * faces: making an attribute, adding node ids and copying them out. The first test is one
 * sequence, and the ids counted at its end belong to the second attribute it makes.
 */
#include "access/FeatureDependencyViews.h"
#include "attributes/MatchedAttrib.h"
#include "tests/access/ViewsFixture.h"

namespace {

using FeatureDependencyViews = ViewsTest;
using View = KRVTQxFeatureDependencyAttrib_xs;

} // namespace

TEST_F(FeatureDependencyViews, CreateReadAndAdd) {
    EXPECT_FALSE(View::CreateFeatureDependencyAttrib(nullptr, 3));
    // With a kernel call made to fail, creation has to return false and leave nothing on the face.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(View::CreateFeatureDependencyAttrib(faces[0], 3));
    EXPECT_EQ(AttribCount(faces[0]), 0);

    ASSERT_TRUE(View::CreateFeatureDependencyAttrib(faces[0], 0));
    TQxFeatureDependencyAttrib* a = View::GetFeatureDependencyAttrib(faces[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetNodeIds().empty());
    // A second one is made beside the first, not looked for.
    ASSERT_TRUE(View::CreateFeatureDependencyAttrib(faces[0], 6));
    EXPECT_EQ(AttribCount(faces[0]), 2);
    a = View::GetFeatureDependencyAttrib(faces[0]);

    EXPECT_FALSE(View::addFeatureDependencyAttribNodeId(nullptr, 4));
    EXPECT_TRUE(View::addFeatureDependencyAttribNodeId(a, 0));
    for (std::uint32_t id = 1; id <= 20; ++id) EXPECT_TRUE(View::addFeatureDependencyAttribNodeId(a, id));
    KRVTQxNodeIdSet ids;
    // 99 shows that the read replaces what the caller's set held. Id 0 is accepted but not stored,
    // and 6 is there from creation, so the order is 6, then 1 to 5, then 7 to 20: 20 ids, with 20
    // at index 19.
    ids.insert(99);
    EXPECT_FALSE(View::GetFeatureDependencyAttribNodeIdSet(nullptr, ids));
    ASSERT_TRUE(View::GetFeatureDependencyAttribNodeIdSet(a, ids));
    EXPECT_EQ(ids.size(), 20);
    EXPECT_EQ(ids[0], 6u);
    EXPECT_EQ(ids.find_index(20), 19);
    EXPECT_EQ(ids.index_length(), a->GetNodeIds().index_length());

    // Bodies carry one the view does not answer for.
    ASSERT_TRUE(View::CreateFeatureDependencyAttrib(body, 2));
    EXPECT_EQ(View::GetFeatureDependencyAttrib(body), nullptr);
    EXPECT_NE(View::Find(body), nullptr);
}

TEST_F(FeatureDependencyViews, ConstructorTestsTheClass) {
    auto* a = new TQxFeatureDependencyAttrib(faces[0], 1u);
    auto* other = new TQxMatchedAttrib(faces[0], KRVTQxFeatureIdentifier(), KRVTQxEmbeddedName(1), true);
    EXPECT_EQ(View(a).ptr(), a);
    // The cast gets an attribute of another class past the compiler, so the constructor has to
    // detect the mismatch from the object itself.
    EXPECT_TRUE(View(reinterpret_cast<TQxFeatureDependencyAttrib*>(other)).IsNULL());
    EXPECT_TRUE(View(nullptr).IsNULL());
    View v;
    v = reinterpret_cast<TQxFeatureDependencyAttrib*>(other);  // assignment stores untested
    EXPECT_FALSE(v.IsNULL());
}
