/*
 * Tests the views over hole, base and composite names, and the functions that recognise emboss
 * faces. The fixture puts one name of each kind on a face of its own and closes the history state.
 * The tests then check which view accepts which name, whether a name is found among others on the
 * same face, and whether making a base tag keeps the model and the host's lookup table in step.
 */
#include <string>

#include "access/HoleEmbossViews.h"
#include "tests/access/HistoryViewsFixture.h"

namespace {

// The code is cast straight to the entity enum, so arbitrary numbers such as 8 and 9 serve as tags
// that are easy to tell apart.
KRVTQxHoleTag Hole(std::uint32_t number, std::uint16_t code) {
    KRVTQxHoleTag tag(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(code));
    tag.SetCenterPointNumber(number);
    return tag;
}

class HoleEmbossViews : public HistoryViewsTest {
protected:
    void SetUp() override {
        HistoryViewsTest::SetUp();
        hole = new TQxHoleTagAttrib(faces[0], Id({1}), Hole(3, 9));
        base = new TQxBaseTagAttrib(faces[1], Id({2}), 7);
        composite = new TQxCompositeFeatureTagAttrib(faces[2], Id({3}), KRVTQxEmbeddedName(12));
        // An emboss name belongs to none of the three view classes under test, so it serves as the
        // name that each of them must refuse.
        bottom = new TQxEmbossBottomFaceTagAttrib(faces[3], Id({4}), KRVTQxEmbossBottomFaceProgId(1, KRVTQxEmbeddedName(5)));
        api_note_state(stream);
    }
    TQxHoleTagAttrib* hole = nullptr;
    TQxBaseTagAttrib* base = nullptr;
    TQxCompositeFeatureTagAttrib* composite = nullptr;
    TQxEmbossBottomFaceTagAttrib* bottom = nullptr;
};

} // namespace

TEST_F(HoleEmbossViews, ViewsKeepOnlyNamesOfTheirClass) {
    struct Case {
        TQxNameTagAttrib* name;
        bool hole, base, composite;
    };
    const Case cases[] = {
        {hole, true, false, false},
        {base, false, true, false},
        {composite, false, false, true},
        {bottom, false, false, false},
        {nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.name == nullptr ? "null" : c.name->type_name();
        EXPECT_EQ(!KRVTQxHoleTagAttrib_xs(c.name).IsNULL(), c.hole) << what;
        EXPECT_EQ(!KRVTQxBaseTagAttrib_xs(c.name).IsNULL(), c.base) << what;
        // This view is given the result of the conversion, which is null for a name of another
        // class, so the class test happens before the view is made.
        EXPECT_EQ(!KRVTQxCompositeFeatureTagAttrib_xs(KRVTQxCompositeFeatureTagAttrib_xs::ConvertToCompositeFeatureTagAttrib(c.name)).IsNULL(),
                  c.composite)
            << what;
        EXPECT_EQ(KRVTQxCompositeFeatureTagAttrib_xs::ConvertToCompositeFeatureTagAttrib(c.name) != nullptr, c.composite)
            << what;
        EXPECT_EQ(KRVTQxCompositeFeatureTagAttrib_xs::IsCompositeFeatureTagAttrib(static_cast<ATTRIB*>(c.name)), c.composite)
            << what;
    }
}

TEST_F(HoleEmbossViews, FindersAmongOtherNames) {
    // Other names on the face, newer than the one looked for, come first in its chain.
    new TQxBaseTagAttrib(faces[0], Id({5}), 1);
    new TQxBaseTagAttrib(faces[2], Id({5}), 1);
    EXPECT_EQ(KRVTQxHoleTagAttrib_xs::FindHoleTagAttrib(faces[0]), hole);
    EXPECT_EQ(KRVTQxHoleTagAttrib_xs::FindLeafHoleTagAttrib(faces[0]), hole);
    EXPECT_EQ(KRVTQxHoleTagAttrib_xs::FindHoleTagAttrib(faces[1]), nullptr);
    EXPECT_EQ(KRVTQxCompositeFeatureTagAttrib_xs::FindCompositeFeatureTagAttrib(faces[2]), composite);
    EXPECT_EQ(KRVTQxCompositeFeatureTagAttrib_xs::FindCompositeFeatureTagAttrib(nullptr), nullptr);

    EXPECT_EQ(KRVTQxHoleTagAttrib_xs(hole).GetHoleTag(), Hole(3, 9));
    // A view with no name behind it returns a default tag and doesn't read through its null
    // pointer.
    EXPECT_EQ(KRVTQxHoleTagAttrib_xs().GetHoleTag(), KRVTQxHoleTag());
    struct Case {
        ENTITY* entity;
        bool found;
    };
    const Case cases[] = {{faces[0], true}, {faces[1], false}, {faces[4], false}, {nullptr, false}};
    for (const Case& c : cases) {
        // The output starts with a value that no face carries. When no hole tag is found, the
        // function must return false and leave this value as it is.
        KRVTQxHoleTag out = Hole(8, 8);
        EXPECT_EQ(KRVTQxHoleTagAttrib_xs::GetHoleTagFromEntity(c.entity, out), c.found);
        EXPECT_EQ(out, c.found ? Hole(3, 9) : Hole(8, 8));
    }

    new TQxEmbossRimFaceTagAttrib(faces[4], Id({4}), KRVTQxEmbossRimFaceProgId());
    struct Emboss {
        FACE* face;
        bool bottom, rim;
    };
    // Each function must accept only its own kind of emboss face, and answer false for a face
    // without a name and for null.
    const Emboss faceCases[] = {{faces[3], true, false}, {faces[4], false, true}, {faces[5], false, false}, {nullptr, false, false}};
    for (const Emboss& e : faceCases) {
        EXPECT_EQ(KRVTQxEmbossNameUtil::IsEmbossBottomFace(e.face), e.bottom);
        EXPECT_EQ(KRVTQxEmbossNameUtil::IsEmbossRimFace(e.face), e.rim);
    }
}

TEST_F(HoleEmbossViews, BaseTagCreatorRegistersOrLeavesNothing) {
    // Drops the calls logged during setup, so that an empty log shows the null owner was refused
    // before the host was asked for anything.
    host->ClearCalls();
    EXPECT_EQ(KRVTQxBaseTagAttrib_xs::CreateBaseTagAttrib(nullptr, Id({6}), 4), nullptr);
    EXPECT_TRUE(host->Calls().empty());

    TQxBaseTagAttrib* made = KRVTQxBaseTagAttrib_xs::CreateBaseTagAttrib(faces[5], Id({6}), 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetBaseNumber(), 4u);
    // The table is keyed by the feature identifier together with the base number, here 6 and 4,
    // and its value is the attribute's own address.
    EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex(Id({6}), 4)), std::vector<const void*>{made});
    EXPECT_EQ(Mismatch(), "");

    // A failed bracket rolls the new name back: nothing on the face, nothing in the table.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KRVTQxBaseTagAttrib_xs::CreateBaseTagAttrib(faces[4], Id({7}), 1), nullptr);
    EXPECT_EQ(TQxBaseTagAttrib::FindOn(faces[4]), nullptr);
    EXPECT_TRUE(host->TableValues(KRVTQxQuickLookupIndex(Id({7}), 1)).empty());
    EXPECT_EQ(Mismatch(), "");
    // Takes back the base tag made on faces[5] as well, and its table entry has to go with it even
    // though a failed bracket came in between.
    Undo();
    EXPECT_EQ(Mismatch(), "");
}
