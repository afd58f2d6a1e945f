/*
 * Checks the views over sheet-metal names: bend, flange, fold, corner sculpt and bend line. A view
 * built from a general name pointer keeps it only if the name is of the view's own kind and is
 * otherwise empty, and its setters then do nothing. The fixture puts one name of each kind on an
 * entity of its own and notes a state, so Undo in a test returns to exactly that setup. Changes
 * are checked against the host's table as well as the name, since some move an entry and others
 * must not.
 */
#include <string>
#include <vector>

#include "access/SheetMetalViews.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "tests/access/HistoryViewsFixture.h"

namespace {

using attrib_test::Tag;

// A far-cap flange identifier whose parts are all fixed except the generated tag, which is the
// part that the setter test changes.
KRVTQxFlangeProgenitorId Flange(const KRVTQxGenTag& tag) {
    return KRVTQxFlangeProgenitorId(KRVTQxFlangeProgenitorId::eNoSide, KRVTQxFlangeProgenitorId::eFarCap,
                                    KRVTQxFlangeProgenitorId::eNoExtrudeCap, KRVTQxEmbeddedName(1), tag);
}

// Gives each kind of name its own entity, so a test can pick the matching or a wrong kind by index
// and still has faces[4] free for names of its own.
class SheetMetalViews : public HistoryViewsTest {
protected:
    void SetUp() override {
        HistoryViewsTest::SetUp();
        bend = new TQxBendTagAttrib(faces[0], Id({1}), KRVTQxBendProgenitorId());
        flange = new TQxFlangeTagAttrib(faces[1], Id({2}), Flange(Tag(1, 1, 0)));
        fold = new TQxFoldTagAttrib(faces[2], Id({3}), 4);
        sculpt = new TQxCornerSculptTagAttrib(
            faces[3], Id({4}),
            KRVTQxCornerProgenitorId(KRVTQxEmbeddedName(1), KRVTQxEmbeddedName(2), KRVTQxCornerProgenitorId::eEdge,
                                     KRVTQxCornerProgenitorId::eEdge));
        line = new TQxBendLineFeatureTagAttrib(edges[0], Id({5}));
        // Must come last: names made after the noted state would be taken back by the first Undo
        // in a test.
        api_note_state(stream);
    }
    TQxBendTagAttrib* bend = nullptr;
    TQxFlangeTagAttrib* flange = nullptr;
    TQxFoldTagAttrib* fold = nullptr;
    TQxCornerSculptTagAttrib* sculpt = nullptr;
    TQxBendLineFeatureTagAttrib* line = nullptr;
};

} // namespace

TEST_F(SheetMetalViews, GeneralNamesAreKeptOnlyByTheViewOfTheirKind) {
    struct Case {
        TQxNameTagAttrib* name;
        bool bend, flange, fold, sculpt;
    };
    // One true per row at most. A generated tag is a name of none of these kinds, so like null it
    // leaves every view empty.
    const Case cases[] = {
        {bend, true, false, false, false},
        {flange, false, true, false, false},
        {fold, false, false, true, false},
        {sculpt, false, false, false, true},
        {new TQxGenTagAttrib(faces[4], Id({6}), Tag(1, 1, 0)), false, false, false, false},
        {nullptr, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The failure label asks the name for its type, so the null case needs a label of its own.
        const std::string what = c.name == nullptr ? "null" : c.name->type_name();
        EXPECT_EQ(!KRVTQxBendTagAttrib_xs(c.name).IsNULL(), c.bend) << what;
        EXPECT_EQ(!KRVTQxFlangeTagAttrib_xs(c.name).IsNULL(), c.flange) << what;
        EXPECT_EQ(!KRVTQxFoldTagAttrib_xs(c.name).IsNULL(), c.fold) << what;
        EXPECT_EQ(!KRVTQxCornerSculptTagAttrib_xs(c.name).IsNULL(), c.sculpt) << what;
    }
    // A view made empty can be given its name later by assignment.
    KRVTQxFlangeTagAttrib_xs view;
    view = flange;
    EXPECT_EQ(view.ptr(), flange);
    EXPECT_EQ(KRVTQxBendTagAttrib_xs(bend).GetProgenitor().GetGroupID(), -1);
    EXPECT_TRUE(KRVTQxCornerSculptTagAttrib_xs(sculpt).IsTrackingTwoEntitiesOfSameType());

    // Finders through the name-tag levels and by leaf type.
    EXPECT_EQ(KRVTQxBendTagAttrib_xs::FindBendTagAttrib(faces[0]), bend);
    EXPECT_EQ(KRVTQxBendTagAttrib_xs::FindLeafBendTagAttrib(faces[0]), bend);
    EXPECT_EQ(KRVTQxFlangeTagAttrib_xs::FindFlangeTagAttrib(faces[0]), nullptr);
    EXPECT_EQ(KRVTQxCornerSculptTagAttrib_xs::FindCornerSculptAttrib(faces[3]), sculpt);
    new TQxBaseTagAttrib(faces[2], Id({7}), 1);  // now ahead of the fold tag in the chain
    // Neither search may stop at the first name on the face: the base tag just added stands before
    // the fold tag, and both must go on to reach it.
    EXPECT_EQ(KRVTQxFoldTagAttrib_xs::FindLeafFoldTagAttrib(faces[2]), fold);
    EXPECT_EQ(KRVTQxFoldTagAttrib_xs::FindFoldTagAttrib(faces[2]), fold);
}

TEST_F(SheetMetalViews, BendLineViewKeepsOnlyABendLineTag) {
    EXPECT_EQ(KRVTQxBendLineFeatureTagAttrib_xs(line).ptr(), line);
    EXPECT_EQ(KRVTQxBendLineFeatureTagAttrib_xs::FindBendLineFeatureTagAttrib(edges[0]), line);
    // The view answers with a list, here holding the tag's single identifier.
    EXPECT_EQ(KRVTQxBendLineFeatureTagAttrib_xs(line).GetFeatureIds(), std::vector<KRVTQxFeatureIdentifier>{Id({5})});
    // A tag pointer is never a bend-line tag: the view stays empty.
    auto* tag = new TQxTagAttrib(edges[1], Id({1}));
    for (const TQxTagAttrib* t : {static_cast<const TQxTagAttrib*>(tag), static_cast<const TQxTagAttrib*>(bend),
                                  static_cast<const TQxTagAttrib*>(nullptr)})
        EXPECT_TRUE(KRVTQxBendLineFeatureTagAttrib_xs(t).IsNULL());
}

TEST_F(SheetMetalViews, FlangeGenTagChangesInABracketAndMovesNoEntry) {
    // The table is copied before any change, because the generated tag is not part of a flange
    // name's key and the entries must be identical afterwards.
    const auto table = host->Table();
    EXPECT_FALSE(KRVTQxFlangeTagAttrib_xs().SetProgenitorGenTag(Tag(2, 2, 0)));
    // The cast selects the view's general form, which drops a bend name. The setter then runs on
    // an empty view and answers false, leaving the bend as it was.
    EXPECT_FALSE(KRVTQxFlangeTagAttrib_xs(static_cast<TQxNameTagAttrib*>(bend)).SetProgenitorGenTag(Tag(2, 2, 0)));
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxFlangeTagAttrib_xs(flange).SetProgenitorGenTag(Tag(2, 2, 0)));
    // The failed bracket leaves the old tag, so the change to Tag(3, 3, 0) below starts from the
    // value that Undo must restore.
    EXPECT_EQ(flange->GetProgenitor().GetGenTag(), Tag(1, 1, 0));
    EXPECT_TRUE(KRVTQxFlangeTagAttrib_xs(flange).SetProgenitorGenTag(Tag(3, 3, 0)));
    EXPECT_EQ(flange->GetProgenitor().GetGenTag(), Tag(3, 3, 0));
    EXPECT_EQ(host->Table(), table);
    Undo();
    EXPECT_EQ(flange->GetProgenitor().GetGenTag(), Tag(1, 1, 0));
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(SheetMetalViews, FoldViewCreatesAndAddsNames) {
    // Clears what the setup recorded, so the empty list shows that a null owner is turned away
    // before the host is involved.
    host->ClearCalls();
    EXPECT_EQ(KRVTQxFoldTagAttrib_xs::CreateFoldTagAttrib(nullptr, Id({8}), 9), nullptr);
    EXPECT_TRUE(host->Calls().empty());
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KRVTQxFoldTagAttrib_xs::CreateFoldTagAttrib(faces[4], Id({8}), 9), nullptr);
    // A creation that fails must not leave an entry for a name that no longer exists.
    EXPECT_EQ(Mismatch(), "");

    TQxFoldTagAttrib* made = KRVTQxFoldTagAttrib_xs::CreateFoldTagAttrib(faces[4], Id({8}), 9);
    ASSERT_NE(made, nullptr);
    // The number given at creation becomes the second part of the key, so the entry is under
    // Id({8}) with 9.
    EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex(Id({8}), 9)), std::vector<const void*>{made});
    KRVTQxFoldTagAttrib_xs view(made);
    EXPECT_EQ(view.GetFeatureIdentifier(), Id({8}));
    EXPECT_TRUE(view.GetNames().empty());
    view.AddName(KRVTQxEmbeddedName(5));
    // Adding an equal name again is not filtered out, hence the two names below.
    view.AddName(KRVTQxEmbeddedName(5));
    KRVTQxEmbeddedNameVec names = view.GetNames();
    EXPECT_EQ(names.size(), 2u);
    names.clear();  // a copy
    EXPECT_EQ(made->GetNames().size(), 2u);
    KRVTQxFoldTagAttrib_xs().AddName(KRVTQxEmbeddedName(5));  // empty: nothing
    // Goes back to the state noted in SetUp, which takes away the fold name itself and not just
    // its added names, so its entry has to go too.
    Undo();
    EXPECT_EQ(Mismatch(), "");
}
