/*
 * Checks the attribute that records feature ids on faces, edges and vertices, from its bare field
 * record up to undo and redo. Ids enter through the constructor, `AddNodeId`, `TagUtil` or a
 * stored record, and are read back through `GetNodeIds`, in insertion order and without
 * duplicates. Splits and merges then copy, move or join these lists. The history test needs its
 * changes made inside brackets and closed by `api_note_state`, since undo and redo step between
 * the noted states.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/StreamFixture.h"

#include <cstdint>
#include <vector>

#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"

namespace {

using attrib_test::Id;

// A missing attribute and one without ids both give an empty list, so a test that must tell them
// apart also checks the `GetFDA` pointer.
std::vector<std::uint32_t> Ids(const TQxFeatureDependencyAttrib* a) {
    return a == nullptr ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>(a->GetNodeIds().begin(), a->GetNodeIds().end());
}

// Gives bare fields with no attribute or owner behind them, enough for the restore cases.
TQxFeatureDependencyFields FieldsOf(std::initializer_list<std::uint32_t> ids) {
    TQxFeatureDependencyFields f;
    for (std::uint32_t id : ids) f.m_nodeIds.insert(id);
    return f;
}

class FeatureDependency : public attrib_test::NamedBlock {};
class FeatureDependencyHistory : public attrib_test::BlockInHistory {};

} // namespace

TEST_F(FeatureDependency, IdsAreUniqueInInsertionOrderAndZeroIsNeverAdded) {
    // Id 0 given to the constructor counts as no id, just as in `AddNodeId`.
    auto* a = new TQxFeatureDependencyAttrib(faces[0], 0u);
    EXPECT_TRUE(Ids(a).empty());
    // The saved form is the count followed by the ids, so an empty set still writes one 0.
    EXPECT_EQ(SavedInts(a->fields()), std::vector<int>{0});
    // 20 ids take the set past its linear scan; their order survives.
    std::vector<int> stored{20};
    for (std::uint32_t i = 0; i < 20; ++i) {
        // 101 is prime, so the 20 ids are distinct and nonzero. They start 1, 38, 75, 11, which is
        // not ascending, so a set that sorted its ids would fail the comparison below.
        const std::uint32_t id = (i * 37u) % 101u + 1u;
        a->AddNodeId(id);
        a->AddNodeId(id);
        a->AddNodeId(0);
        stored.push_back(static_cast<int>(id));
    }
    EXPECT_EQ(SavedInts(a->fields()), stored);
    EXPECT_EQ(a->GetNodeIds().size(), 20);
}

TEST_F(FeatureDependency, StoredLayoutsByVersion) {
    struct Case {
        const char* what;
        int version;
        std::vector<int> stored;
        std::vector<std::uint32_t> ids;
        bool readsAll;
    };
    const Case cases[] = {
        {"current layout", 34, {2, 5, 9}, {5, 9}, true},
        {"before version 34 nothing is stored", 33, {}, {}, true},
        {"a stored duplicate is dropped", 38, {3, 5, 9, 5}, {5, 9}, true},
        {"count 0", 34, {0}, {}, true},
        {"a negative count reads nothing more", 34, {-4, 7}, {}, false},
    };
    for (const Case& c : cases) {
        // The fields start with id 77 to show that a restore replaces what was there. Even version
        // 33, which reads no values, must leave the set empty.
        TQxFeatureDependencyFields f = FieldsOf({77});
        // With {-4, 7} the count is consumed and 7 stays unread, hence false for that case.
        EXPECT_EQ(RestoreFrom(f, c.stored, c.version), c.readsAll) << c.what;
        EXPECT_EQ(std::vector<std::uint32_t>(f.m_nodeIds.begin(), f.m_nodeIds.end()), c.ids) << c.what;
    }
    // A count the stream cannot hold fails with the kernel's error, before any room is taken.
    TQxFeatureDependencyFields corrupt;
    EXPECT_THROW(RestoreFrom(corrupt, {0x7FFFFFFF, 1, 2}, 34), vorn_exception);
    // One id short: the count says 3 and two ids follow.
    EXPECT_THROW(RestoreFrom(corrupt, {3, 1, 2}, 34), vorn_exception);
}

TEST_F(FeatureDependency, SavedWithTheModel) {
    auto* a = new TQxFeatureDependencyAttrib(faces[0], 5u);
    a->AddNodeId(9);
    auto* restored = static_cast<BODY*>(SavedAndRestoredModel(body));
    ASSERT_NE(restored, nullptr);
    // The attribute is looked up on the first face, so this relies on the restore keeping the face
    // order.
    EXPECT_EQ(Ids(TagUtil::GetFDA(restored->lump()->shell()->face())), (std::vector<std::uint32_t>{5, 9}));
    restored->lose();
}

TEST_F(FeatureDependency, SplitCopiesAndMergeAddsOrMoves) {
    auto* a = new TQxFeatureDependencyAttrib(edges[0], 5u);
    a->AddNodeId(9);
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, piece).ok());
    EXPECT_EQ(Ids(TagUtil::GetFDA(piece)), (std::vector<std::uint32_t>{5, 9}));
    EXPECT_NE(TagUtil::GetFDA(piece), a);

    struct Case {
        const char* what;
        bool ownerDeleted;
        std::vector<std::uint32_t> there;  // empty: no attribute on the other face
        bool moves;
        std::vector<std::uint32_t> after;  // the other face's ids afterwards
    };
    // In the last case 5, 9, 3 join 9, 4: the 9 is already there, so 5 and 3 are appended and the
    // result is 9, 4, 5, 3.
    const Case cases[] = {
        {"survivor side", false, {}, false, {}},
        {"merged away onto a face without one", true, {}, true, {5, 9, 3}},
        {"merged away onto a face with one", true, {9, 4}, false, {9, 4, 5, 3}},
    };
    for (const Case& c : cases) {
        auto* mine = new TQxFeatureDependencyAttrib(faces[0], 5u);
        mine->AddNodeId(9);
        mine->AddNodeId(3);
        TQxFeatureDependencyAttrib* other = nullptr;
        if (!c.there.empty()) {
            other = new TQxFeatureDependencyAttrib(faces[1], c.there[0]);
            // The first id is added a second time here and dropped as a duplicate.
            for (std::uint32_t id : c.there) other->AddNodeId(id);
        }
        // Called directly, without a real merge, so both faces survive and serve the next case.
        mine->merge_owner(faces[1], c.ownerDeleted);
        EXPECT_EQ(mine->owner(), c.moves ? faces[1] : faces[0]) << c.what;
        EXPECT_EQ(Ids(TagUtil::GetFDA(faces[1])), c.after) << c.what;
        // A merge may already have lost the attribute, so that is asked first. Both faces must be
        // bare again before the next case.
        if (!mine->is_lost()) mine->lose();
        if (other != nullptr) other->lose();
    }
}

TEST_F(FeatureDependency, GetFDAAnswersOnlyForFacesEdgesAndVertices) {
    ENTITY* coedge = static_cast<EDGE*>(edges[0])->coedge();
    struct Case {
        const char* what;
        ENTITY* entity;
        bool found;
    };
    const Case cases[] = {
        {"face", faces[0], true}, {"edge", edges[0], true}, {"vertex", vertices[0], true},
        {"body", body, false},    {"coedge", coedge, false},
    };
    for (const Case& c : cases) {
        // The attribute is put on every entity, so a null answer for the body and the coedge comes
        // from the kind of entity, not from a missing attribute.
        auto* a = new TQxFeatureDependencyAttrib(c.entity, 1u);
        EXPECT_EQ(TagUtil::GetFDA(c.entity), c.found ? a : nullptr) << c.what;
    }
    EXPECT_EQ(TagUtil::GetFDA(nullptr), nullptr);
}

TEST_F(FeatureDependency, AddFeatureDependencyInfo) {
    TagUtil::AddFeatureDependencyInfo(nullptr, Id(4), false);
    // Limited to named entities: an unnamed face is left alone.
    TagUtil::AddFeatureDependencyInfo(faces[0], Id(4), true);
    EXPECT_EQ(TagUtil::GetFDA(faces[0]), nullptr);
    new TQxNameTagAttrib(faces[0], Id(8));
    // Of the identifier's ids 4 and 6, the first alone is recorded.
    TagUtil::AddFeatureDependencyInfo(faces[0], Id({4, 6}), true);
    EXPECT_EQ(Ids(TagUtil::GetFDA(faces[0])), std::vector<std::uint32_t>{4});
    // The second call extends the attribute already on the face, and the empty identifier after it
    // adds nothing.
    TagUtil::AddFeatureDependencyInfo(faces[0], Id(7), false);
    TagUtil::AddFeatureDependencyInfo(faces[0], KRVTQxFeatureIdentifier(), false);
    EXPECT_EQ(Ids(TagUtil::GetFDA(faces[0])), (std::vector<std::uint32_t>{4, 7}));
    // An empty identifier makes the attribute, with no id.
    TagUtil::AddFeatureDependencyInfo(edges[0], KRVTQxFeatureIdentifier(), false);
    ASSERT_NE(TagUtil::GetFDA(edges[0]), nullptr);
    EXPECT_TRUE(Ids(TagUtil::GetFDA(edges[0])).empty());
    // A kernel error inside the bracket is raised again, with nothing made.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_THROW(TagUtil::AddFeatureDependencyInfo(edges[1], Id(3), false), vorn_exception);
    EXPECT_EQ(TagUtil::GetFDA(edges[1]), nullptr);
}

TEST_F(FeatureDependencyHistory, UndoAndRedoOfAddsAndMerges) {
    FACE* face = static_cast<BODY*>(bodies[0])->lump()->shell()->face();
    FACE* next = face->next();
    TQxFeatureDependencyAttrib* a = nullptr;
    TQxFeatureDependencyAttrib* b = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    a = new TQxFeatureDependencyAttrib(face, 5u);
                    b = new TQxFeatureDependencyAttrib(next, 9u);
                }).ok());
    api_note_state(stream);
    // Twenty brackets but one noted state, so a single undo takes back all twenty adds.
    for (std::uint32_t id = 20; id < 40; ++id) ASSERT_TRUE(KRV::api_bracket([&] { a->AddNodeId(id); }).ok());
    api_note_state(stream);
    ASSERT_TRUE(KRV::api_bracket([&] { a->merge_owner(next, true); }).ok());
    api_note_state(stream);
    std::vector<std::uint32_t> merged{9, 5};
    for (std::uint32_t id = 20; id < 40; ++id) merged.push_back(id);
    EXPECT_EQ(Ids(b), merged);

    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(Ids(b), std::vector<std::uint32_t>{9});
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(Ids(a), std::vector<std::uint32_t>{5});
    // Redoes the adds and the merge together, and `b` must regain the same ids in the same order.
    ASSERT_TRUE(api_redo(2, stream).ok());
    EXPECT_EQ(Ids(b), merged);
    // Id 5 stands at index 0 and 20 to 39 at 1 to 20. Lookup by id must agree with the list after
    // undo and redo, not just the order of the ids.
    EXPECT_EQ(a->GetNodeIds().find_index(39), 20);
}
