/*
 * Covers the helpers that put contour-match marks on entities and take them off again. Creators
 * are called on single entities or on a whole body, and the marks are then read back through the
 * attribute's own finders, by kind, tag and number. The body-wide case also looks at the calls the
 * recording host received, since the host supplies the vertices and edges to mark.
 */
#include "access/krvtq_NameUtil.h"
#include "attributes/ContourMatchAttrib.h"
#include "tests/access/ViewsFixture.h"

#include <vector>

namespace {

using attrib_test::Tag;
using CM = TQxContourMatchAttrib;
using ContourMatchUtil = ViewsTest;

// Follows the chain of marks on one entity; 0 means none. Counting is what tells an untouched mark
// from a second one added beside it.
int Marks(const ENTITY* e) {
    int n = 0;
    for (const CM* m = CM::FindOn(e); m != nullptr; m = CM::FindNextOn(m)) ++n;
    return n;
}

} // namespace

TEST_F(ContourMatchUtil, CreatorsMarkOnlyUnmarkedEntities) {
    EXPECT_FALSE(KRVTQxNameUtil::CreateContourMatchAttrib_Gentag(nullptr, Tag(1, 2, 3)));
    EXPECT_FALSE(KRVTQxNameUtil::CreateContourMatchAttrib_Trim(nullptr));
    EXPECT_FALSE(KRVTQxNameUtil::CreateContourMatchAttrib_Extend(nullptr));

    ASSERT_TRUE(KRVTQxNameUtil::CreateContourMatchAttrib_Gentag(faces[0], Tag(1, 2, 3)));
    ASSERT_TRUE(KRVTQxNameUtil::CreateContourMatchAttrib_Trim(vertices[0]));
    EXPECT_EQ(CM::FindOn(faces[0])->GetKind(), CM::eGenTagSource);
    EXPECT_TRUE(CM::FindOn(faces[0])->GetGenTag() == Tag(1, 2, 3));
    EXPECT_EQ(CM::FindOn(vertices[0])->GetKind(), CM::eTrimVertex);
    // The trim creator takes no tag, so its mark carries a null one.
    EXPECT_TRUE(CM::FindOn(vertices[0])->GetGenTag().IsNull());
    // A mark of another kind stays as it is.
    EXPECT_TRUE(KRVTQxNameUtil::CreateContourMatchAttrib_Gentag(vertices[0], Tag(9, 9, 9)));
    EXPECT_EQ(Marks(vertices[0]), 1);
    EXPECT_EQ(CM::FindOn(vertices[0])->GetKind(), CM::eTrimVertex);
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxNameUtil::CreateContourMatchAttrib_Gentag(faces[1], Tag(1, 2, 3)));
    EXPECT_EQ(Marks(faces[1]), 0);
}

TEST_F(ContourMatchUtil, ExtendMarksVerticesThenEdgesButNoFaces) {
    // Drops calls recorded during set-up; the indexes 0 and 1 below count from here.
    host->ClearCalls();
    ASSERT_TRUE(KRVTQxNameUtil::CreateContourMatchAttrib_Extend(body));
    ASSERT_EQ(host->Calls().size(), 2u);
    EXPECT_EQ(host->Calls()[0].operation, "get_all_vertices");
    EXPECT_EQ(host->Calls()[1].operation, "get_all_edges");
    for (ENTITY* v : vertices) EXPECT_EQ(CM::FindOn(v)->GetKind(), CM::eExtendedBody);
    for (ENTITY* e : edges) EXPECT_EQ(CM::FindOn(e)->GetKind(), CM::eExtendedBody);
    for (ENTITY* f : faces) EXPECT_EQ(Marks(f), 0);
    // Already marked: nothing more.
    ASSERT_TRUE(KRVTQxNameUtil::CreateContourMatchAttrib_Extend(body));
    for (ENTITY* e : edges) EXPECT_EQ(Marks(e), 1);
    // Without a host there is nothing to mark, and that is a success.
    TagUtil::set_tag_callbacks(nullptr);
    EXPECT_TRUE(KRVTQxNameUtil::CreateContourMatchAttrib_Extend(body));
    TagUtil::set_tag_callbacks(host);
}

TEST_F(ContourMatchUtil, StripLosesOneMarkPerEntityAndPassesNullEntriesBy) {
    std::vector<ENTITY*> none;
    EXPECT_FALSE(KRVTQxNameUtil::StripContourMatchAttribs(none));
    // Built directly, because the creators leave an entity alone once it has a mark, and faces[0]
    // needs two of them.
    new CM(faces[0], CM::eGenTagSource, KRVTQxGenTag(), KRVTQxEmbeddedName());
    new CM(faces[0], CM::eTrimVertex, KRVTQxGenTag(), KRVTQxEmbeddedName());
    new CM(faces[1], CM::eGenTagSource, KRVTQxGenTag(), KRVTQxEmbeddedName());
    // A null first entry no longer stops the strip.
    std::vector<ENTITY*> list{nullptr, faces[0], nullptr, faces[1], faces[2]};
    ASSERT_TRUE(KRVTQxNameUtil::StripContourMatchAttribs(list));
    // One pass takes one mark from each entity: faces[0] goes from 2 to 1 and faces[1] from 1 to
    // 0. The second pass brings faces[0] to 0 and still succeeds, although faces[1] has nothing
    // left to lose.
    EXPECT_EQ(Marks(faces[0]), 1);
    EXPECT_EQ(Marks(faces[1]), 0);
    ASSERT_TRUE(KRVTQxNameUtil::StripContourMatchAttribs(list));
    EXPECT_EQ(Marks(faces[0]), 0);
}
