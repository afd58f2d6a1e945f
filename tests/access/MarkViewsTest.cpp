/*
 * Drives the static helpers for three kinds of mark (matched, immediate matched and duplicate) and
 * compares the results with two things: the attributes on the entities and the lookup table that
 * the test host keeps. A change is expected to move both together or neither, so a failure is
 * often armed just before a call and the old state checked after it. Tests that use Undo first
 * note a state once their mark exists, so that undoing takes back the change and leaves the mark.
 */
#include <functional>
#include <string>

#include "access/AttribViews.h"
#include "access/MarkViews.h"
#include "tests/access/HistoryViewsFixture.h"

namespace {

using MarkViews = HistoryViewsTest;

// The key under which a matched mark is expected in the host's table: its feature identifier with
// -1 as the second part, so Key(1) belongs to a mark made with Id({1}).
KRVTQxQuickLookupIndex Key(std::uint32_t node) { return KRVTQxQuickLookupIndex(Id({node}), -1); }

TEST_F(MarkViews, CreatorsAnswerNullForANullOwnerOrAFailedBracket) {
    // Earlier calls are dropped, so the empty list below proves that a creator given no owner
    // returns before it reaches the host.
    host->ClearCalls();
    EXPECT_EQ(KRVTQxMatchedAttrib_xs::CreateMatchedAttrib(nullptr, Id({1}), KRVTQxEmbeddedName(1), true), nullptr);
    EXPECT_EQ(KRVTQxImmediateMatchedAttrib_xs::CreateImmediateMatchedAttrib(nullptr, KRVTQxEmbeddedName(1)), nullptr);
    EXPECT_EQ(KRVTQxDupAttrib_xs::CreateDupAttrib(nullptr, KRVTQxGUID(1)), nullptr);
    EXPECT_TRUE(host->Calls().empty());

    // Wrapping the creators in lambdas delays them until the loop has armed a failure; built
    // directly, the marks would already exist by then.
    const std::vector<std::pair<const char*, std::function<ATTRIB*()>>> creators = {
        {"matched", [&] { return KRVTQxMatchedAttrib_xs::CreateMatchedAttrib(faces[0], Id({1}), KRVTQxEmbeddedName(1), true); }},
        {"immediate", [&] { return KRVTQxImmediateMatchedAttrib_xs::CreateImmediateMatchedAttrib(faces[0], KRVTQxEmbeddedName(1)); }},
        {"duplicate", [&] { return KRVTQxDupAttrib_xs::CreateDupAttrib(faces[0], KRVTQxGUID(1)); }},
    };
    for (const auto& c : creators) {
        // An armed failure is used up by one bracket, so it has to be armed again for each
        // creator.
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
        EXPECT_EQ(c.second(), nullptr) << c.first;
        EXPECT_EQ(AttribCount(faces[0]), 0) << c.first;
        EXPECT_EQ(host->TableDifference({}), "") << c.first;
    }

    TQxMatchedAttrib* matched = KRVTQxMatchedAttrib_xs::CreateMatchedAttrib(faces[0], Id({1}), KRVTQxEmbeddedName(2), false);
    TQxImmediateMatchedAttrib* immediate = KRVTQxImmediateMatchedAttrib_xs::CreateImmediateMatchedAttrib(faces[0], KRVTQxEmbeddedName(3));
    TQxDupAttrib* dup = KRVTQxDupAttrib_xs::CreateDupAttrib(faces[0], KRVTQxGUID(4));
    // Three marks are on the face but the table holds one entry: only the matched mark is entered,
    // while the immediate and duplicate marks are found by walking the face's attributes.
    EXPECT_EQ(host->TableDifference({{Key(1), matched}}), "");
    EXPECT_EQ(KRVTQxMatchedAttrib_xs::GetMatechAttrib(faces[0]), matched);
    EXPECT_EQ(KRVTQxImmediateMatchedAttrib_xs::GetImmediateMatechAttrib(faces[0]), immediate);
    EXPECT_EQ(KRVTQxDupAttrib_xs::FindDupAttrib(faces[0]), dup);
    EXPECT_EQ(KRVTQxMatchedAttrib_xs::find_leaf_matched_attrib(faces[0]), matched);

    // The kinds are told apart at their own level.
    EXPECT_EQ(KRVTQxMatchedAttrib_xs::ConvertToMatchedAttrib(immediate), nullptr);
    EXPECT_EQ(KRVTQxMatchedAttrib_xs::ConvertToMatchedAttrib(matched), matched);
    EXPECT_FALSE(KRVTQxDupAttrib_xs::IsDupAttrib(matched));
    // The cast hands the view a matched mark under the wrong static type. The view must test the
    // object's real kind and stay empty, not trust the pointer's type.
    EXPECT_TRUE(KRVTQxDupAttrib_xs(reinterpret_cast<TQxDupAttrib*>(matched)).IsNULL());
    EXPECT_EQ(KRVTQxDupAttrib_xs(dup).ptr(), dup);

    EXPECT_TRUE(KRVTQxImmediateMatchedAttrib_xs::LoseImmediateMatchedAttrib(immediate));
    EXPECT_TRUE(KRVTQxMatchedAttrib_xs::LoseMatchedAttrib(matched));
    EXPECT_TRUE(KRVTQxDupAttrib_xs::LoseDupAttrib(dup));
    EXPECT_EQ(AttribCount(faces[0]), 0);
    // Losing the matched mark also has to take its table entry away; an entry left behind would
    // point to a lost attribute.
    EXPECT_EQ(host->TableDifference({}), "");
}

// The mark's entry follows its identifier, so that losing or undoing it later finds the
// entry under the key it holds.
TEST_F(MarkViews, MatchedIdentifierChangeReKeysTheTable) {
    TQxMatchedAttrib* mark = KRVTQxMatchedAttrib_xs::CreateMatchedAttrib(faces[0], Id({1}), KRVTQxEmbeddedName(2), true);
    // Closes the creation off as a state of its own, so that Undo below restores the old
    // identifier without removing the mark.
    api_note_state(stream);
    EXPECT_FALSE(KRVTQxMatchedAttrib_xs::SetFeatureIdentifier(nullptr, Id({2})));

    // The identifier and the table entry must both stay at 1. If one moved without the other, the
    // mark would sit under a key that it no longer answers to.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxMatchedAttrib_xs::SetFeatureIdentifier(mark, Id({2})));
    EXPECT_EQ(mark->GetFeatureIdentifier(), Id({1}));
    EXPECT_EQ(host->TableDifference({{Key(1), mark}}), "");

    ASSERT_TRUE(KRVTQxMatchedAttrib_xs::SetFeatureIdentifier(mark, Id({2})));
    EXPECT_EQ(host->TableDifference({{Key(2), mark}}), "");
    KRVTQxQuickLookupIndex key;
    // The key is worked out from the mark's present identifier, so it has to agree with the entry
    // that the change just moved.
    KRVTQxMatchedAttrib_xs::GetQuickLookupIndex(mark, key);
    EXPECT_TRUE(key == Key(2));

    // Undo and Redo must carry the table entry along with the identifier, 2 to 1 and back to 2,
    // although no helper is called here.
    Undo();
    EXPECT_EQ(mark->GetFeatureIdentifier(), Id({1}));
    EXPECT_EQ(host->TableDifference({{Key(1), mark}}), "");
    Redo();
    EXPECT_EQ(host->TableDifference({{Key(2), mark}}), "");

    // To and from the empty identifier, which is never in the table.
    ASSERT_TRUE(KRVTQxMatchedAttrib_xs::SetFeatureIdentifier(mark, Id({})));
    EXPECT_EQ(host->TableDifference({}), "");
    // Leaving the empty identifier has to add an entry afresh, as there is none to move. Losing
    // the mark then removes the one under Key(3).
    ASSERT_TRUE(KRVTQxMatchedAttrib_xs::SetFeatureIdentifier(mark, Id({3})));
    EXPECT_TRUE(KRVTQxMatchedAttrib_xs::LoseMatchedAttrib(mark));
    EXPECT_EQ(host->TableDifference({}), "");
}

TEST_F(MarkViews, DuplicateGuidChangeUndoesAndTheMarkMoves) {
    const KRVTQxGUID first, second;  // two new random GUIDs
    TQxDupAttrib* dup = KRVTQxDupAttrib_xs::CreateDupAttrib(faces[0], first);
    api_note_state(stream);
    EXPECT_FALSE(KRVTQxDupAttrib_xs::SetProgenitorGUID(nullptr, second));
    // Without a mark the getter answers the nil GUID, so a caller can't tell a null mark from one
    // that holds nil.
    EXPECT_TRUE(KRVTQxDupAttrib_xs::GetProgenitorGUID(nullptr) == KRVTQxGUID::c_nil);

    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxDupAttrib_xs::SetProgenitorGUID(dup, second));
    EXPECT_TRUE(dup->GetProgenitorGuid() == first);
    ASSERT_TRUE(KRVTQxDupAttrib_xs::SetProgenitorGUID(dup, second));
    KRVTQxQuickLookupIndex key;
    KRVTQxDupAttrib_xs::GetQuickLookupIndex(dup, key);
    // A duplicate mark's key is built from its GUID alone, unlike the identifier and number of a
    // matched mark.
    EXPECT_TRUE(key == KRVTQxQuickLookupIndex(second));
    Undo();
    EXPECT_TRUE(dup->GetProgenitorGuid() == first);

    // A null on either side is refused and the mark stays where it was, which the successful move
    // below depends on.
    EXPECT_FALSE(KRVTQxDupAttrib_xs::move(dup, nullptr));
    EXPECT_FALSE(KRVTQxDupAttrib_xs::move(nullptr, faces[1]));
    ASSERT_TRUE(KRVTQxDupAttrib_xs::move(dup, faces[1]));
    EXPECT_EQ(KRVTQxDupAttrib_xs::owner(dup), faces[1]);
    // On an edge it has an owner but no face.
    ASSERT_TRUE(KRVTQxDupAttrib_xs::move(dup, edges[0]));
    EXPECT_EQ(KRVTQxDupAttrib_xs::owner(dup), nullptr);
    EXPECT_EQ(KRVTQxDupAttrib_xs::owner_entity(dup), edges[0]);
}

TEST_F(MarkViews, DetachLosesTheDuplicateMarkOfAFaceOnly) {
    auto* onFace = new TQxNameTagAttrib(faces[0], Id({1}));
    auto* onEdge = new TQxNameTagAttrib(edges[0], Id({2}));
    TQxDupAttrib* faceMark = KRVTQxDupAttrib_xs::CreateDupAttrib(faces[0], KRVTQxGUID(1));
    auto* edgeMark = new TQxDupAttrib(edges[0], KRVTQxGUID(2));

    EXPECT_FALSE(KRVTQxNameTagAttrib_xs::DetachDupAttrib(nullptr));
    // True here does not mean that a mark was lost: for a name on an edge the call succeeds and
    // leaves the edge's duplicate mark alone.
    EXPECT_TRUE(KRVTQxNameTagAttrib_xs::DetachDupAttrib(onEdge));
    EXPECT_EQ(KRVTQxDupAttrib_xs::FindDupAttrib(edges[0]), edgeMark);

    // With the bracket failing, the answer is false and the mark is still on the face, so the same
    // call can be repeated below.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxNameTagAttrib_xs::DetachDupAttrib(onFace));
    EXPECT_EQ(KRVTQxDupAttrib_xs::FindDupAttrib(faces[0]), faceMark);

    EXPECT_TRUE(KRVTQxNameTagAttrib_xs::DetachDupAttrib(onFace));
    EXPECT_EQ(KRVTQxDupAttrib_xs::FindDupAttrib(faces[0]), nullptr);
    // Only the duplicate mark goes; the name tag through which the face was reached stays in
    // place.
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNameTagAttrib(faces[0]), onFace);
    // Nothing to detach: still a success.
    EXPECT_TRUE(KRVTQxNameTagAttrib_xs::DetachDupAttrib(onFace));
}

} // namespace
