/*
 * Puts contour match marks on faces and edges of a block and checks which of them reach other
 * entities through a copy, an edge split, a merge or a save and restore. Whether a mark spreads
 * depends on its kind and on the type of the target, and a copy that is made carries the kind, tag
 * and name along.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/StreamFixture.h"

#include <vector>

#include "attributes/ContourMatchAttrib.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"

namespace {

using attrib_test::Tag;
using CM = TQxContourMatchAttrib;

class ContourMatch : public attrib_test::NamedBlock {};

} // namespace

TEST_F(ContourMatch, CopiesReachFacesEdgesAndVerticesOnlyAndOnlyMarksOfAKind) {
    ENTITY* loop = static_cast<FACE*>(faces[0])->loop();
    struct Case {
        const char* what;
        std::uint32_t kind;
        ENTITY* target;
        bool copied;
    };
    // Every row has its own target, so a mark copied in one row can't be found by the next. The
    // last row pairs an accepted target type with kind 0, which shows that the kind alone can stop
    // a copy.
    const Case cases[] = {
        {"face", CM::eGenTagSource, faces[1], true},
        {"edge", CM::eFaceNameSource, edges[1], true},
        {"vertex", CM::eTrimVertex, vertices[1], true},
        {"body", CM::eExtendedBody, body, false},
        {"loop", CM::eGenTagSource, loop, false},
        {"kind 0 onto a face", CM::eNone, faces[2], false},
    };
    for (const Case& c : cases) {
        auto* mark = new CM(faces[0], c.kind, Tag(4, 5, 6), KRVTQxEmbeddedName(7));
        mark->copy_owner(c.target);
        const CM* copy = CM::FindOn(c.target);
        EXPECT_EQ(copy != nullptr, c.copied) << c.what;
        if (copy != nullptr) {
            EXPECT_EQ(copy->GetKind(), c.kind) << c.what;
            EXPECT_TRUE(copy->GetGenTag() == Tag(4, 5, 6)) << c.what;
            EXPECT_EQ(copy->GetName(), KRVTQxEmbeddedName(7)) << c.what;
        }
        mark->merge_owner(c.target, true);  // merges leave marks where they are
        EXPECT_EQ(mark->owner(), faces[0]) << c.what;
        // Takes the source mark off faces[0] again, so that the next case starts with just its
        // own.
        mark->lose();
    }
}

TEST_F(ContourMatch, SplitsFollowTheSameRules) {
    // One edge gets a mark with a kind and one a mark of kind eNone; after the splits just the
    // first new edge may carry a mark.
    new CM(edges[0], CM::eGenTagSource, Tag(1, 2, 3), KRVTQxEmbeddedName());
    new CM(edges[1], CM::eNone, KRVTQxGenTag(), KRVTQxEmbeddedName());
    EDGE* marked = nullptr;
    EDGE* unmarked = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, marked).ok());
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[1]), 0.5, unmarked).ok());
    ASSERT_NE(CM::FindOn(marked), nullptr);
    EXPECT_TRUE(CM::FindOn(marked)->GetGenTag() == Tag(1, 2, 3));
    EXPECT_EQ(CM::FindOn(unmarked), nullptr);
}

TEST_F(ContourMatch, NeverSaved) {
    new CM(faces[0], CM::eExtendedBody, KRVTQxGenTag(), KRVTQxEmbeddedName());
    ENTITY* back = SavedAndRestoredModel(body);
    ASSERT_NE(back, nullptr);
    for (FACE* f : TQxListed<FACE>(back, api_get_faces)) EXPECT_EQ(CM::FindOn(f), nullptr);
    back->lose();
}
