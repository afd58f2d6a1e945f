/*
 * Faces left by a cut across a bend get their names here, capping faces by whether they are the
 * bottom or the top one and rim faces by a pair of profile numbers. In both cases the new name
 * carries the embedded name of a source face, looked up through the name map, and the host's list
 * of reported names shows which calls had a name to report.
 */
#include "builders/sheetmetal/TagBldrCutXBend.h"

#include "attributes/CutXBendTagAttrib.h"
#include "tests/builders/sheetmetal/FlangeTestFixture.h"

namespace {

using namespace flange_test;

// Capping and rim names carry the source's name, which each call reports once it is made,
// repeats too: failed passes report nothing.
TEST_F(FlangeTest, CutAcrossBendNamesCappingAndRimFaces) {
    TQxBendBody& b = Make<TQxBendBody>();
    TQxMapNameBuilder names;
    names.names[b.left] = KRVTQxEmbeddedName(61);
    TQxTagBldrCutXBend builder(0, feature, &names);
    using Capping = KRVTQxCutXBendCappingFaceProgId;
    struct Case {
        FACE* face;
        bool bottom;
        Capping::ECappingType type;
    };
    for (const Case& c : {Case{b.front, true, Capping::eBottomFace}, Case{b.rear, false, Capping::eTopFace}}) {
        Settle();
        // Taken anew for each face, as the host's list keeps growing; the two capping faces and
        // the rim face later add up to three reports.
        const std::size_t reported = host->UsedNames().size();
        ExpectFailedPassesChangeNothing(
            *host, roots, [&] { return TQxTagBldrCutXBend::s_TagCappingFace(&builder, c.face, c.bottom, b.left); });
        EXPECT_EQ(host->UsedNames().size(), reported + 1);
        const auto* t = TQxCutXBendCappingFaceTagAttrib::FindLeafOn(c.face);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetProgenitor(), Capping(c.type, KRVTQxEmbeddedName(61)));
        EXPECT_EQ(t->GetFeatureIdentifier(), feature);
    }
    Settle();
    ExpectFailedPassesChangeNothing(*host, roots,
                                    [&] { return TQxTagBldrCutXBend::s_TagRimFace(&builder, b.right, b.left, 3, 7); });
    const auto* rim = TQxCutXBendRimFaceTagAttrib::FindLeafOn(b.right);
    ASSERT_NE(rim, nullptr);
    // The two numbers change places on the way in: the call passes 3 and then 7, while the tag
    // holds 7 first and 3 second.
    EXPECT_EQ(NameOf(rim->GetProgenitor().ProfileTag()), (Name{7, 3, 20}));
    EXPECT_FALSE(rim->GetProgenitor().GetMidplaceIndex());
    EXPECT_EQ(rim->GetProgenitor().GetWrapperData().GetName(), KRVTQxEmbeddedName(61));
    EXPECT_TRUE(rim->GetProgenitor().GetWrapperData().GetProfilePositionVect().empty());
    EXPECT_EQ(host->UsedNames(), std::vector<KRVTQxEmbeddedName>(3, KRVTQxEmbeddedName(61)));

    // An unnamed source: the null name, nothing reported; no builder: false.
    ASSERT_TRUE(TQxTagBldrCutXBend::s_TagRimFace(&builder, b.back, b.barrel, 1, 2));
    EXPECT_EQ(TQxCutXBendRimFaceTagAttrib::FindLeafOn(b.back)->GetProgenitor().GetWrapperData().GetName(),
              KRVTQxEmbeddedName());
    EXPECT_EQ(host->UsedNames().size(), 3u);
    EXPECT_FALSE(TQxTagBldrCutXBend::s_TagCappingFace(nullptr, b.profile, true, b.left));
    EXPECT_FALSE(TQxTagBldrCutXBend::s_TagRimFace(nullptr, b.profile, b.left, 1, 1));
    EXPECT_EQ(TQxCutXBendCappingFaceTagAttrib::FindOn(b.profile), nullptr);
    TQxTagBldrCutXBend unnamed(0, feature, nullptr);
    // Without a name builder the call still succeeds and names the face, with a null source name;
    // a null tag builder, by contrast, gives false and leaves the face unnamed.
    ASSERT_TRUE(TQxTagBldrCutXBend::s_TagCappingFace(&unnamed, b.profile, true, b.left));
    EXPECT_EQ(TQxCutXBendCappingFaceTagAttrib::FindLeafOn(b.profile)->GetProgenitor().GetFaceName(),
              KRVTQxEmbeddedName());
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

} // namespace
