/*
 * Tests the views over generated, ordered and sweep names, and over the small leaf attributes
 * nested on them. The fixture puts one name of each kind on its own face and closes the history
 * state, so a test's Undo goes back to exactly that model. Changes are made through a view, then
 * checked on the attribute itself and, through Mismatch, against the host's lookup table. Several
 * tests first make a kernel call fail, to show that a failed change leaves both as they were.
 */
#include <functional>
#include <string>

#include "access/GenTagViews.h"
#include "tests/access/HistoryViewsFixture.h"

namespace {

// The path number comes first and the profile number second, so Lateral(4, 5) is path 4, profile
// 5.
KRVTQxGenTag Lateral(std::uint32_t path, std::uint32_t profile) {
    KRVTQxGenTag tag;
    tag.SetLateralFaceTag(path, profile);
    return tag;
}

// The second number of the order data is fixed at 2, so entries differ only in profile and order.
KRVTQxOrderedGenTag Entry(std::uint32_t profile, std::int32_t order) {
    KRVTQxGenTag tag;
    tag.SetLoftProfileTag(profile);
    return KRVTQxOrderedGenTag(tag, KRVTQxOrderCountData(order, 2));
}

class GenTagViews : public HistoryViewsTest {
protected:
    void SetUp() override {
        HistoryViewsTest::SetUp();
        gen = new TQxGenTagAttrib(faces[0], Id({1}), Lateral(1, 2));
        ordered = new TQxOrderedGenTagAttrib(faces[1], Id({2}), std::vector<KRVTQxOrderedGenTag>{Entry(3, 1)});
        sweep = new TQxSweepGenTagAttrib(faces[2], Id({3}), Lateral(4, 5), 1);
        // Closes the state that holds the three names. Without it the first Undo of a test would
        // take them away together with the test's own changes.
        api_note_state(stream);
    }
    TQxGenTagAttrib* gen = nullptr;
    TQxOrderedGenTagAttrib* ordered = nullptr;
    TQxSweepGenTagAttrib* sweep = nullptr;
};

// A view made from a general name keeps it only for a name of its own kind.
TEST_F(GenTagViews, GeneralNamesAreKeptOnlyByTheViewOfTheirKind) {
    // The flags say which of the three views must keep the name. The plain name and the null
    // pointer are kept by none.
    struct Case {
        TQxNameTagAttrib* name;
        bool gen, ordered, sweep;
    };
    const Case cases[] = {
        {gen, true, false, false},
        {ordered, false, true, false},
        {sweep, false, false, true},
        {new TQxNameTagAttrib(faces[3], Id({4})), false, false, false},
        {nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.name == nullptr ? "null" : c.name->type_name();
        EXPECT_EQ(!KRVTQxGenTagAttrib_xs(c.name).IsNULL(), c.gen) << what;
        EXPECT_EQ(!KRVTQxOrderedGenTagAttrib_xs(c.name).IsNULL(), c.ordered) << what;
        EXPECT_EQ(!KRVTQxSweepGenTagAttrib_xs(c.name).IsNULL(), c.sweep) << what;
    }

    // Assignment from the own class stores the pointer as given (a leaf view must not hide it).
    KRVTQxGenTagAttrib_xs genView;
    KRVTQxOrderedGenTagAttrib_xs orderedView;
    KRVTQxSweepGenTagAttrib_xs sweepView;
    genView = gen;
    orderedView = ordered;
    sweepView = sweep;
    EXPECT_TRUE(genView.ptr() == gen && orderedView.ptr() == ordered && sweepView.ptr() == sweep);

    // Through a view of the wrong kind nothing changes and nothing is asked of the kernel.
    host->ClearCalls();
    // The cast to the general name selects the constructor that tests the kind. Given an ordered
    // name, the generated view comes out null.
    KRVTQxGenTagAttrib_xs wrong(static_cast<TQxNameTagAttrib*>(ordered));
    EXPECT_FALSE(wrong.SetGenTag(Lateral(9, 9)));
    // This call and the next return nothing, so their lack of effect is seen from the empty call
    // log and the unchanged identifier below.
    wrong.SetFeatureIdentifier(Id({9}));
    wrong.lose();
    EXPECT_FALSE(wrong.AddDisambiguationAttrib(1));
    EXPECT_FALSE(wrong.AddOrderCountAttrib(KRVTQxOrderCountData(1, 1)));
    KRVTQxSweepGenTagAttrib_xs wrongSweep(static_cast<TQxNameTagAttrib*>(gen));
    EXPECT_FALSE(wrongSweep.SetGenTag(Lateral(9, 9)));
    wrongSweep.AddExtraProfileNumber(7);
    EXPECT_TRUE(KRVTQxOrderedGenTagAttrib_xs(static_cast<TQxNameTagAttrib*>(gen)).GetOrderedGenTags().empty());
    EXPECT_FALSE(KRVTQxGenTagDisambiguationAttrib_xs().SetForwardUseCoedge());
    EXPECT_TRUE(host->Calls().empty());
    EXPECT_EQ(ordered->GetFeatureIdentifier(), Id({2}));
    EXPECT_TRUE(KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(nullptr, Id({1}), Lateral(1, 1)) == nullptr);
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(GenTagViews, FindersUseTheKeyOfTheirClass) {
    new TQxSweepGenTagAttrib(faces[0], Id({6}), Lateral(1, 1), 0);  // now the head of the chain
    // The sweep name is newer and comes first in the chain, so the finder must go past it to reach
    // the generated one.
    EXPECT_EQ(KRVTQxGenTagAttrib_xs::FindGenTagAttrib(faces[0]), gen);
    EXPECT_EQ(KRVTQxGenTagAttrib_xs::FindLeafGenTagAttrib(faces[0]), gen);
    EXPECT_EQ(KRVTQxSweepGenTagAttrib_xs::FindSweepGenTagAttrib(faces[2]), sweep);
    EXPECT_EQ(KRVTQxSweepGenTagAttrib_xs::FindLeafSweepGenTagAttrib(faces[1]), nullptr);
    EXPECT_EQ(KRVTQxOrderedGenTagAttrib_xs::FindOrderedGenTagAttrib(faces[1]), ordered);
    EXPECT_EQ(KRVTQxOrderedGenTagAttrib_xs::FindLeafOrderedGenTagAttrib(faces[0]), nullptr);
}

// A failed bracket makes nothing and leaves the table alone; a made tag is named in it.
TEST_F(GenTagViews, CreateReportsAFailedBracketAsNull) {
    // The failure is used up by the first attempt, so the same call with the same arguments
    // succeeds further down.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(edges[0], Id({5}), Lateral(1, 1)), nullptr);
    EXPECT_EQ(AttribCount(edges[0]), 0);
    EXPECT_EQ(Mismatch(), "");

    TQxGenTagAttrib* made = KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(edges[0], Id({5}), Lateral(1, 1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->owner(), edges[0]);
    EXPECT_EQ(Mismatch(), "");
    Undo();
    EXPECT_EQ(AttribCount(edges[0]), 0);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(GenTagViews, LeavesAreAddedWithoutLookingForOnesThere) {
    KRVTQxGenTagAttrib_xs view(gen);
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(view.AddDisambiguationAttrib(1));
    EXPECT_EQ(view.FindLeafDisambiguationAttrib(), nullptr);

    // The two leaves get different flags, 0 and then 2, so that the search below can show which of
    // them it found.
    ASSERT_TRUE(view.AddDisambiguationAttrib(0));
    ASSERT_TRUE(view.AddDisambiguationAttrib(2));
    int leaves = 0;
    // is_this gives true or false, which adds 1 or 0, so the sum is the number of disambiguation
    // leaves in the chain.
    for (ATTRIB* a = gen->attrib(); a != nullptr; a = a->next()) leaves += TQxGenTagDisambiguationAttrib::is_this(a);
    EXPECT_EQ(leaves, 2);
    // The newest is at the head of the chain, so the search finds it.
    EXPECT_EQ(view.FindLeafDisambiguationAttrib()->GetFlags(), 2u);

    EXPECT_EQ(view.FindLeafOrderCountAttrib(), nullptr);
    ASSERT_TRUE(view.AddOrderCountAttrib(KRVTQxOrderCountData(2, 3)));
    EXPECT_EQ(KRVTQxOrderCountAttrib_xs(view.FindLeafOrderCountAttrib()).Data(), KRVTQxOrderCountData(2, 3));
}

TEST_F(GenTagViews, CoedgeUseBitsAccumulateAndUndo) {
    KRVTQxGenTagAttrib_xs(gen).AddDisambiguationAttrib(0);
    // The leaf goes into a state of its own, so that Undo takes back only the flag changes and the
    // view still points at a live attribute.
    api_note_state(stream);
    KRVTQxGenTagDisambiguationAttrib_xs bits(KRVTQxGenTagAttrib_xs(gen).FindLeafDisambiguationAttrib());

    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(bits.SetReverseUseCoedge());
    EXPECT_EQ(bits.Flags(), 0u);

    ASSERT_TRUE(bits.SetForwardUseCoedge());
    ASSERT_TRUE(bits.SetReverseUseCoedge());
    // Each setter adds its own bit and keeps the other: 1 and 2 together make 3. Setting the flags
    // outright would lose the first bit.
    EXPECT_EQ(bits.Flags(), 3u);
    EXPECT_TRUE(bits.IsForwardUseCoedge() && bits.IsReverseUseCoedge());
    Undo();
    EXPECT_EQ(bits.Flags(), 0u);
}

// Changes through the generated view keep the table in step, through undo and redo too.
TEST_F(GenTagViews, GeneratedTagChangesKeepTheTableThroughUndo) {
    KRVTQxGenTagAttrib_xs view(gen);
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(view.SetGenTag(Lateral(7, 8)));
    EXPECT_EQ(gen->GetGenTag(), Lateral(1, 2));

    ASSERT_TRUE(view.SetGenTag(Lateral(7, 8)));
    // No state is noted between this and the tag change, so the single Undo below takes back both.
    view.SetFeatureIdentifier(Id({9}));
    EXPECT_EQ(gen->GetFeatureIdentifier(), Id({9}));
    EXPECT_EQ(Mismatch(), "");
    Undo();
    EXPECT_EQ(gen->GetGenTag(), Lateral(1, 2));
    EXPECT_EQ(gen->GetFeatureIdentifier(), Id({1}));
    EXPECT_EQ(Mismatch(), "");
    Redo();
    EXPECT_EQ(view.GetGenTag(), Lateral(7, 8));
    EXPECT_EQ(Mismatch(), "");

    // Losing the name must also take its entry out of the table, which Mismatch would otherwise
    // report.
    view.lose();
    EXPECT_EQ(KRVTQxGenTagAttrib_xs::FindGenTagAttrib(faces[0]), nullptr);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(GenTagViews, SwitchesReachTheGeneratedFamily) {
    KRVTQxGenTagAttrib_xs::SetFlag_GenTagCopyDisabled(true);
    EXPECT_FALSE(gen->duplicatable());
    // The switch is static and not tied to one view or name, so it is put back for the tests that
    // follow.
    KRVTQxGenTagAttrib_xs::SetFlag_GenTagCopyDisabled(false);
    EXPECT_TRUE(gen->duplicatable());

    KRVTQxGenTagAttrib_xs::SetFlag_GenTagSplitDisabled(true);
    const auto fv = ListOf<VERTEX>([&] {
        ENTITY_LIST l;
        api_get_vertices(faces[0], l);
        return l;
    }());
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    // The new piece would normally be able to take a name from the face it was cut from. With
    // splitting switched off it must have none, and the table must not list one either.
    ASSERT_TRUE(api_split_face(faces[0], fv[0], fv[2], piece, cut).ok());
    KRVTQxGenTagAttrib_xs::SetFlag_GenTagSplitDisabled(false);
    EXPECT_EQ(KRVTQxGenTagAttrib_xs::FindGenTagAttrib(piece), nullptr);
    EXPECT_EQ(Mismatch(), "");
}

// Each extra profile number is one more table entry; undo takes it away again.
TEST_F(GenTagViews, SweepNumbersGoInThroughTheBracket) {
    KRVTQxSweepGenTagAttrib_xs view(sweep);
    // The adders return nothing, so the lists are read back to see that the numbers went in, in
    // the order given.
    view.AddExtraProfileNumber(11);
    view.AddExtraProfileNumber(12);
    view.AddExtraPathNumber(13);
    view.AddGuideNumber(14);
    view.AddGuideFaceName(KRVTQxEmbeddedName(15));
    EXPECT_EQ(view.GetExtraProfileNumbers(), (std::vector<std::uint32_t>{11, 12}));
    EXPECT_EQ(view.GetExtraPathNumbers(), std::vector<std::uint32_t>{13});
    EXPECT_EQ(view.GetGuideNumbers(), std::vector<std::uint32_t>{14});
    EXPECT_EQ(view.GetGuideFaceName(), KRVTQxEmbeddedName(15));
    EXPECT_EQ(Mismatch(), "");

    // A failed bracket is not reported, and changes nothing.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    view.AddExtraProfileNumber(16);
    EXPECT_EQ(view.GetExtraProfileNumbers().size(), 2u);
    EXPECT_EQ(Mismatch(), "");

    // This is still the same open state as the additions above. One Undo therefore empties the
    // extra numbers and restores both the tag, from (4, 6) to (4, 5), and the identifier, from 7
    // to 3.
    ASSERT_TRUE(view.SetGenTag(Lateral(4, 6)));
    view.SetFeatureIdentifier(Id({7}));
    EXPECT_EQ(Mismatch(), "");
    Undo();
    EXPECT_TRUE(view.GetExtraProfileNumbers().empty());
    EXPECT_EQ(view.GetGenTag(), Lateral(4, 5));
    EXPECT_EQ(sweep->GetFeatureIdentifier(), Id({3}));
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(GenTagViews, OrderedViewCountsEntriesAndSetsTheIdentifierDirectly) {
    // One entry doesn't count as multiple tags, but two do, even when both have the same profile
    // number and differ only in order.
    KRVTQxOrderedGenTagAttrib_xs one(ordered);
    EXPECT_FALSE(one.ContainsMultiTags());
    KRVTQxOrderedGenTagAttrib_xs two(new TQxOrderedGenTagAttrib(
        faces[3], Id({4}), std::vector<KRVTQxOrderedGenTag>{Entry(1, 1), Entry(1, 2)}));
    EXPECT_TRUE(two.ContainsMultiTags());
    EXPECT_EQ(two.GetOrderedGenTags(), (std::vector<KRVTQxOrderedGenTag>{Entry(1, 1), Entry(1, 2)}));

    // Outside any bracket of the view's own, but still recorded for undo.
    one.SetFeatureIdentifier(Id({8}));
    EXPECT_EQ(ordered->GetFeatureIdentifier(), Id({8}));
    EXPECT_EQ(Mismatch(), "");
    Undo();
    EXPECT_EQ(ordered->GetFeatureIdentifier(), Id({2}));
    EXPECT_EQ(Mismatch(), "");
}

} // namespace
