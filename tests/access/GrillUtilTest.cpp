/*
 * Tests the two grill functions that rename a list of faces after a grill feature. The split
 * function nests a new name on each face's first name, while the offset function replaces the
 * first name with a numbered one. The fixture supplies a face with a nested name, a face with two
 * names and a face with none, so that each function meets all three cases.
 */
#include <vector>

#include "access/krvtq_GrillUtil.h"
#include "attributes/GrillTagAttrib.h"
#include "tests/access/HistoryViewsFixture.h"

namespace {

using Split = KRVTQxGrillSplitProgenitorId;
using Offset = KRVTQxGrillOffsetProgenitorId;

class GrillUtil : public HistoryViewsTest {
protected:
    void SetUp() override {
        HistoryViewsTest::SetUp();
        first = new TestSameKindTag(faces[0], Id({1}), 1);
        nested = new TestSameKindTag(first, Id({1}), 2);
        // A new name goes to the head of the chain, so the order of these two lines decides which
        // is the first name. The tests rely on secondName being the one affected and second being
        // left alone.
        second = new TestSameKindTag(faces[1], Id({2}), 3);
        secondName = new TestSameKindTag(faces[1], Id({2}), 4);  // now first on faces[1]
        api_note_state(stream);
        grillFaces = {faces[0], faces[1], faces[2]};  // faces[2] unnamed
    }
    // Collects the whole chain of offset names, so that a face given two of them would be noticed.
    static std::vector<TQxGrillOffsetTagAttrib*> Offsets(const ENTITY* e) {
        std::vector<TQxGrillOffsetTagAttrib*> found;
        for (auto* t = TQxGrillOffsetTagAttrib::FindOn(e); t != nullptr; t = TQxGrillOffsetTagAttrib::FindNextOn(t))
            found.push_back(t);
        return found;
    }
    TestSameKindTag* first = nullptr;
    TestSameKindTag* nested = nullptr;
    TestSameKindTag* second = nullptr;
    TestSameKindTag* secondName = nullptr;
    std::vector<FACE*> grillFaces;
};

} // namespace

TEST_F(GrillUtil, SplitNamesNestOnEachFacesFirstName) {
    host->ClearCalls();
    // A type of no split, or an empty face list, ends the call before it reaches the host.
    KRVTQxGrillUtil::AddSplitAttribute(Split::eNoSplit, grillFaces, Id({9}));
    KRVTQxGrillUtil::AddSplitAttribute(Split::ESplitType(2), {}, Id({9}));
    EXPECT_TRUE(host->Calls().empty());
    EXPECT_EQ(TQxGrillSplitTagAttrib::FindOn(first), nullptr);

    KRVTQxGrillUtil::AddSplitAttribute(Split::ESplitType(2), grillFaces, Id({9}));
    for (TQxNameTagAttrib* name : {static_cast<TQxNameTagAttrib*>(first), static_cast<TQxNameTagAttrib*>(secondName)}) {
        TQxGrillSplitTagAttrib* split = TQxGrillSplitTagAttrib::FindOn(name);
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->GetProgenitor(), Split(Split::ESplitType(2)));
        EXPECT_EQ(split->GetFeatureIdentifier(), Id({9}));
    }
    EXPECT_EQ(TQxGrillSplitTagAttrib::FindOn(second), nullptr);
    // A face without a name has nothing to nest on, so it is passed over and gets no split name of
    // its own.
    EXPECT_EQ(TQxGrillSplitTagAttrib::FindOn(faces[2]), nullptr);
    EXPECT_EQ(Mismatch(), "");
    Undo();
    EXPECT_EQ(TQxGrillSplitTagAttrib::FindOn(first), nullptr);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(GrillUtil, OffsetNamesReplaceTheFirstNamesNumberedInListOrder) {
    host->ClearCalls();
    KRVTQxGrillUtil::OverrideAttribWithGrillOffset(Offset::eNoOffset, grillFaces, Id({9}));
    KRVTQxGrillUtil::OverrideAttribWithGrillOffset(Offset::EOffsetType(3), {}, Id({9}));
    EXPECT_TRUE(host->Calls().empty());

    KRVTQxGrillUtil::OverrideAttribWithGrillOffset(Offset::EOffsetType(3), grillFaces, Id({9}));
    for (std::uint32_t i = 0; i < 3; ++i) {
        const auto offsets = Offsets(grillFaces[i]);
        ASSERT_EQ(offsets.size(), 1u) << i;
        // The number is the face's place in the list, and the unnamed face counts too. With type 3
        // the extra data are 3, 103 and 203.
        EXPECT_EQ(offsets[0]->GetProgenitor().GetSurfaceNum(), static_cast<std::int32_t>(i));
        EXPECT_EQ(offsets[0]->QLTExtraData(), 100 * i + 3);
    }
    // The first names and what was nested on them are gone; a second name stays.
    EXPECT_EQ(TQxNameTagAttrib::FindNextOn(TQxNameTagAttrib::FindOn(faces[0])), nullptr);
    EXPECT_EQ(TestSameKindTag::FindOn(faces[1]), second);
    EXPECT_EQ(Mismatch(), "");
    Undo();
    // Undo brings back the same objects, including the nested name that went with its owner.
    EXPECT_EQ(TestSameKindTag::FindOn(faces[0]), first);
    EXPECT_EQ(TestSameKindTag::FindOn(first), nested);
    EXPECT_TRUE(Offsets(faces[2]).empty());
    EXPECT_EQ(Mismatch(), "");
}

// The names go and the new ones come in one bracket: a failure while the new names are
// made keeps every old name, in the model and in the table.
TEST_F(GrillUtil, AFailedBracketKeepsTheOldNames) {
    // The failure moves one call later on each pass, from the first call to the sixth, so the
    // bracket is broken at different stages of the work.
    for (int skip = 0; skip < 6; ++skip) {
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, skip);
        KRVTQxGrillUtil::OverrideAttribWithGrillOffset(Offset::EOffsetType(3), grillFaces, Id({9}));
        // Clears the hook before the checks, so that no pending failure can reach them or the next
        // pass.
        KRV::test_clear_hooks();
        EXPECT_EQ(TestSameKindTag::FindOn(faces[0]), first) << skip;
        EXPECT_EQ(TestSameKindTag::FindOn(first), nested) << skip;
        EXPECT_EQ(TestSameKindTag::FindOn(faces[1]), secondName) << skip;
        for (FACE* f : grillFaces) EXPECT_TRUE(Offsets(f).empty()) << skip;
        EXPECT_EQ(Mismatch(), "") << skip;
    }
}
