/*
 * Feeds taper records to the first taper tag builder and checks the tags, reported names and host
 * merges that result. A case arranges records on the block, and the plane setting it returns picks
 * the builder's constructor; the loop then runs one pass and hands over to the case's check. The
 * code in a record selects the outcome: 6 and 11 give tweak tags, 9 a vent tag, 10 a reversed
 * mark. The model and host are shared between cases, so Fresh has to come before the arranging.
 */
#include <gtest/gtest.h>

#include <memory>

#include "access/SplitTagViews.h"
#include "attributes/SplitTagAttrib.h"
#include "tests/builders/facemod/TagBldrTaperFixture.h"

namespace {

using namespace taper_test;

// Looks on the face and again under its name tag, because the nesting combiner puts a new tag
// below an existing name. Without the second search a face named beforehand would seem to have no
// tweak id. The old name is a tweak tag too, but it belongs to the earlier feature, so Ours leaves
// it out.
std::vector<IdParts> TweakIds(TaperTest& t, const ENTITY* face) {
    std::vector<IdParts> out;
    for (const TQxTweakTagAttrib* tag : t.Ours<TQxTweakTagAttrib>(face)) out.push_back(PartsOf(tag->GetProgenitor()));
    if (TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(face))
        for (const TQxTweakTagAttrib* tag : t.Ours<TQxTweakTagAttrib>(name)) out.push_back(PartsOf(tag->GetProgenitor()));
    return out;
}

// The number follows the side, so EdgeCarrier(t, 2) holds 23 and the cases expect N(23) as the
// edge name.
ATTRIB_TAG* EdgeCarrier(TaperTest& t, int side) { return t.TaperCarrier(t.Bottom(side), 0, 21 + std::uint32_t(side), nullptr); }

TEST_F(TaperTest, RecordPassNamesByTypeCode) {
    struct Case {
        const char* what;
        // Records the case's entities; answers the builder's plane setting (number, face).
        std::function<TQxPlaneSetting(TaperTest&)> arrange;
        std::function<void(TaperTest&)> check;
    };
    const Case cases[] = {
        {"6 on the first side of a parting line",
         [](TaperTest& t) {
             t.host->SetPartingLineSide(t.Side(0), 1);
             t.Record(t.Side(0), 6, {EdgeCarrier(t, 0)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             // Read in the order of IdParts, this is kind 1, edge name 21, edge version 1, no face
             // name, no plane number, and parting-line side 1.
             EXPECT_EQ(TweakIds(t, t.Side(0)), (std::vector<IdParts>{{1, 21, 1, 0, 0, 1}}));
             // Code 6 reports the edge's name and the face's own name in name order. The face's
             // name depends on the kernel's face order, so the expected pair is sorted here and
             // not written out.
             Names expected = {N(21), t.NameOf(t.Side(0))};
             std::sort(expected.begin(), expected.end(), KRVTQxEmbeddedNameLess());
             EXPECT_EQ(t.Used(), expected);
         }},
        {"6 on the second side",
         [](TaperTest& t) {
             t.host->SetPartingLineSide(t.Side(0), 2);
             t.Record(t.Side(0), 6, {EdgeCarrier(t, 0)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) { EXPECT_EQ(TweakIds(t, t.Side(0)), (std::vector<IdParts>{{1, 21, 1, 0, 0, 2}})); }},
        {"6 without a parting-line side, or another side: 0",
         [](TaperTest& t) {
             t.host->SetPartingLineSide(t.Side(1), 3);
             t.Record(t.Side(0), 6, {EdgeCarrier(t, 0)});
             t.Record(t.Side(1), 6, {EdgeCarrier(t, 1)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_EQ(TweakIds(t, t.Side(0)), (std::vector<IdParts>{{1, 21, 1, 0, 0, 0}}));
             EXPECT_EQ(TweakIds(t, t.Side(1)), (std::vector<IdParts>{{1, 22, 1, 0, 0, 0}}));
         }},
        {"6 on an untracked face, or without an edge carrier: nothing",
         [](TaperTest& t) {
             t.Record(t.sides->top, 6, {EdgeCarrier(t, 0)});
             // This carrier is on the right edge and has the right number, but it is a plain name
             // carrier, not a taper-name one, so it does not count.
             t.Record(t.Side(1), 6, {t.Carrier(t.Bottom(1), 22)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_TRUE(TweakIds(t, t.sides->top).empty());
             EXPECT_TRUE(TweakIds(t, t.Side(1)).empty());
             EXPECT_TRUE(t.Used().empty());
         }},
        {"6 on a named face: combined, and a feature tag",
         [](TaperTest& t) {
             t.OldName(t.Side(0));
             t.Record(t.Side(0), 6, {EdgeCarrier(t, 0)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_EQ(TweakIds(t, t.Side(0)).size(), 1u);
             EXPECT_EQ(t.host->MergeCalls().size(), 1u);
             EXPECT_TRUE(t.HasFeatureTag(t.Side(0)));
         }},
        {"9 with one taper-name carrier: a vent tag, its name at once; an old name merges",
         [](TaperTest& t) {
             t.OldName(t.Side(3));
             // The list holds two carriers but one of the taper-name class, so the plain one with
             // 99 is passed over and the edge name is N(23). Side(3) already has a name, so its
             // vent tag goes on to a merge while Side(2) needs none.
             t.Record(t.Side(2), 9, {}, {t.Carrier(t.Bottom(3), 99), EdgeCarrier(t, 2)});
             t.Record(t.Side(3), 9, {}, {EdgeCarrier(t, 3)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             const auto vents = t.Ours<TQxVentTagAttrib>(t.Side(2));
             ASSERT_EQ(vents.size(), 1u);
             EXPECT_EQ(vents[0]->GetEdgeName(), N(23));
             EXPECT_EQ(t.Used(), (Names{N(23), N(24)}));
             ASSERT_EQ(t.host->FaceMerges().size(), 1u);
             EXPECT_EQ(t.host->FaceMerges()[0].kind, TQxFaceMergeCall::eFaceMergeDataWithOrder);
             EXPECT_EQ(t.host->FaceMerges()[0].namingVersion, 3u);
             EXPECT_EQ(t.host->FaceMerges()[0].first->GetFeatureIdentifier(), EarlierFeature());
             // The bench's merge keeps the old name and lets the vent tag go.
             EXPECT_EQ(t.host->LostIdentifiers(), (std::vector<KRVTQxFeatureIdentifier>{OurFeature()}));
         }},
        {"9 with no taper-name carrier, or two: no vent tag",
         [](TaperTest& t) {
             t.Record(t.Side(2), 9, {}, {t.Carrier(t.Bottom(2), 23)});
             t.Record(t.Side(3), 9, {}, {EdgeCarrier(t, 2), EdgeCarrier(t, 3)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_TRUE(t.Ours<TQxVentTagAttrib>(t.Side(2)).empty());
             EXPECT_TRUE(t.Ours<TQxVentTagAttrib>(t.Side(3)).empty());
             EXPECT_TRUE(t.Used().empty());
         }},
        {"10 once: a reversed mark under the name tag",
         [](TaperTest& t) {
             t.OldName(t.Side(0));
             t.Record(t.Side(0), 10);
             t.Record(t.Side(1), 10);
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             const TQxReversedFaceTagAttrib* mark = TQxReversedFaceTagAttrib::FindOn(TQxNameTagAttrib::FindOn(t.Side(0)));
             ASSERT_NE(mark, nullptr);
             EXPECT_TRUE(mark->IsReversed());
             EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(t.Side(1)), nullptr);
         }},
        {"10 twice: the mark made by the first goes",
         [](TaperTest& t) {
             t.OldName(t.Side(0));
             t.Record(t.Side(0), 10);
             // The second record takes back what the first one made. The single merge call belongs
             // to making the mark; removing it does not reach the combiner.
             t.Record(t.Side(0), 10);
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(TQxNameTagAttrib::FindOn(t.Side(0))), nullptr);
             EXPECT_EQ(t.host->MergeCalls().size(), 1u);
         }},
        {"11 with a plane number",
         [](TaperTest& t) {
             t.Record(t.Side(0), 11);
             t.Record(t.sides->top, 11);
             return TQxPlaneSetting{6, nullptr};
         },
         [](TaperTest& t) {
             // A plane number gives kind 3 with the number 6 in the plane field; a plane face
             // gives kind 2 with that face's name instead. The plane number is not a name, so the
             // tapered face's own name is the one reported.
             EXPECT_EQ(TweakIds(t, t.Side(0)), (std::vector<IdParts>{{3, 0, 0, 0, 6, 0}}));
             EXPECT_TRUE(TweakIds(t, t.sides->top).empty());
             EXPECT_EQ(t.Used(), (Names{t.NameOf(t.Side(0))}));
         }},
        {"11 with a plane face",
         [](TaperTest& t) {
             t.Record(t.Side(0), 11);
             return TQxPlaneSetting{0, t.sides->bottom};
         },
         [](TaperTest& t) {
             EXPECT_EQ(TweakIds(t, t.Side(0)),
                       (std::vector<IdParts>{{2, 0, 0, t.NameOf(t.sides->bottom).NameCookie(), 0, 0}}));
         }},
        {"11 without a plane setting: the pass stops, the names so far reported",
         [](TaperTest& t) {
             // The order of the records matters. Side(2) reports N(23) at once, Side(1) is named,
             // Side(0) stops the pass, and Side(3) is not reached, which makes three
             // GetProgenitors calls. The split-edge and feature tags are there to give the vent
             // post-processing something to change, so finding it untouched shows that this step
             // was skipped. Names gathered before the stop are still reported, in sorted order
             // after N(23).
             t.Record(t.Side(2), 9, {}, {EdgeCarrier(t, 2)});
             t.Made([&] { new TQxSplitEdgeTagAttrib(t.Bottom(2), EarlierFeature(), N(1), {}); });
             t.Made([&] { new TQxFeatureTagAttrib(t.sides->bottom, EarlierFeature()); });
             t.Record(t.Side(1), 6, {EdgeCarrier(t, 1)});
             t.Record(t.Side(0), 11);
             t.Record(t.Side(3), 6, {EdgeCarrier(t, 3)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_EQ(TweakIds(t, t.Side(1)).size(), 1u);
             EXPECT_TRUE(TweakIds(t, t.Side(0)).empty());
             EXPECT_TRUE(TweakIds(t, t.Side(3)).empty());
             Names earlier = {N(22), t.NameOf(t.Side(1))};
             std::sort(earlier.begin(), earlier.end(), KRVTQxEmbeddedNameLess());
             Names expected = {N(23)};
             expected.insert(expected.end(), earlier.begin(), earlier.end());
             EXPECT_EQ(t.Used(), expected);
             EXPECT_NE(TQxSplitEdgeTagAttrib::FindOn(t.Bottom(2)), nullptr) << "no vent post-processing";
             EXPECT_EQ(t.host->CallCount("remove_no_merge_attribute"), 0u);
             EXPECT_EQ(t.host->CallCount("GetProgenitors"), 3u) << "no records asked for after the stop";
         }},
        {"11 on an edge without a plane setting: the pass stops",
         [](TaperTest& t) {
             // An edge gets no tweak tag, yet code 11 on it still stops the pass, so the plane
             // setting is tested whatever the entity is.
             t.Record(t.Bottom(0), 11);
             t.Record(t.Side(3), 6, {EdgeCarrier(t, 3)});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_TRUE(TweakIds(t, t.Side(3)).empty());
             EXPECT_TRUE(t.Used().empty());
         }},
        {"the same with both settings",
         [](TaperTest& t) {
             t.Record(t.Side(0), 11);
             return TQxPlaneSetting{6, t.sides->bottom};
         },
         [](TaperTest& t) { EXPECT_TRUE(TweakIds(t, t.Side(0)).empty()); }},
        {"code 5 and a record of another class: passed by",
         [](TaperTest& t) {
             t.Record(t.Side(0), 5, {EdgeCarrier(t, 0)});
             // The code is 6, which would name the face in a taper record, so the class of the
             // record is what rules it out.
             t.RecordOf<TweakProgenitor>(t.Side(1), 6, {EdgeCarrier(t, 1)}, {});
             return TQxPlaneSetting{};
         },
         [](TaperTest& t) {
             EXPECT_TRUE(TweakIds(t, t.Side(0)).empty());
             EXPECT_TRUE(TweakIds(t, t.Side(1)).empty());
             EXPECT_TRUE(t.Used().empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const TQxPlaneSetting plane = c.arrange(*this);
        // Arranging may call the host as well, so the record is emptied here to let the call
        // counts in the checks cover the pass alone.
        host->ClearCalls();
        std::unique_ptr<TQxTagBldrTaper_01> b =
            plane.number == 0 && plane.face == nullptr
                ? std::make_unique<TQxTagBldrTaper_01>(2, OurFeature(), &names)
                : std::make_unique<TQxTagBldrTaper_01>(2, OurFeature(), &names, plane.number, plane.face);
        // The vent case expects this number in the merge call it reads, so the two have to change
        // together.
        b->SetNamingVersion(3);
        // A pass that stops for want of a plane setting still answers true, so the cases tell a
        // stop by what was left undone.
        EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(b.get(), Context()));
        c.check(*this);
        EXPECT_EQ(TableMismatch(), "");
    }
}

} // namespace
