#include "builders/sheetmetal/TagBldrFlangeBend.h"

#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/FlangeTestFixture.h"

namespace {

using namespace flange_test;

constexpr std::uint32_t c_face = c_marker | 0x4;
constexpr std::uint32_t c_bendFace = c_face | 0x200;
constexpr std::uint32_t c_reliefFace = c_face | 0x800;

class FlangeBendTest : public FlangeTest {
protected:
    TQxBentFlange& Bent() {
        TQxBentFlange& f = Make<TQxBentFlange>(feature);
        roots.push_back(f.wireBody);
        f.ScriptNeighbours(*host);
        return f;
    }
    static Name TagOf(FACE* face) { return FlangeOn(face)->tag; }
    static const KRVTQxFeatureIdentifier& FeatureOf(FACE* face) {
        return TQxFlangeTagAttrib::FindLeafOn(face)->GetFeatureIdentifier();
    }
    static void SetSide(FACE* face, std::uint32_t side) {
        TQxFlangeTagAttrib* t = TQxFlangeTagAttrib::FindLeafOn(face);
        KRVTQxFlangeProgenitorId id = t->GetProgenitor();
        id.SetSideType(static_cast<KRVTQxFlangeProgenitorId::ESideType>(side));
        ASSERT_TRUE(KRV::api_bracket([&] { t->SetProgenitor(id); }).ok());
    }
    const KRVTQxFeatureIdentifier bend = Id(20);
};

// Both chains follow the wire's named edges (the second has none); bend edges make bend
// faces of the bend feature. The relief chain and ring are numbered from the near cap.
TEST_F(FlangeBendTest, ChainsFollowTheWire) {
    TQxBentFlange& f = Bent();
    Settle();
    TQxTagBldrFlangeBend_01 builder(0, bend);
    BODY* body = f.body;
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return builder.TagAllFacesAfterBend(f.wireBody, body); });
    EXPECT_EQ(body, f.body);
    const Name front[] = {{5, 6, c_bendFace}, {7, 8, c_face}, {9, 10, c_bendFace}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TagOf(f.front[i]), front[i]);
        EXPECT_EQ(TagOf(f.back[i]), front[i]);
        EXPECT_EQ(FeatureOf(f.front[i]), i == 1 ? feature : bend);
        EXPECT_EQ(FlangeOn(f.front[i])->extrude, 1u) << "the kinds stay";
        EXPECT_EQ(TagOf(f.reliefChain[i]), (Name{std::uint32_t(i + 1), 0, c_reliefFace}));
        EXPECT_EQ(TagOf(f.reliefRing[i]), (Name{std::uint32_t(i + 1), 0, c_reliefFace}));
    }
    // After a bend edge the plain side faces by the near cap become bend faces; then no
    // plain side face is left to reset.
    EXPECT_EQ(TagOf(f.side1), (Name{61, 62, c_bendFace}));
    EXPECT_EQ(TagOf(f.side2), (Name{63, 64, c_bendFace}));
    EXPECT_EQ(FeatureOf(f.side1), bend);
    EXPECT_EQ(TagOf(f.nearCap), (Name{0, 0, c_face}));
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

// The root class leaves the side faces to the reset: a lone plain side face of each side
// gets (0, 0); two of one side keep theirs.
TEST_F(FlangeBendTest, RootClassResetsLoneSideFaces) {
    struct Case {
        const char* what;
        bool twoOfSideOne;
        Name side1, side2;
    };
    const Case cases[] = {
        {"one of each", false, {0, 0, c_face}, {0, 0, c_face}},
        {"two of side 1", true, {61, 62, c_face}, {63, 64, c_face}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBentFlange& f = Bent();
        if (c.twoOfSideOne) SetSide(f.side2, 1);
        TQxTagBldrFlangeBend builder(0, bend);
        BODY* body = f.body;
        ASSERT_TRUE(builder.TagAllFacesAfterBend(f.wireBody, body));
        EXPECT_EQ(TagOf(f.side1), c.side1);
        EXPECT_EQ(TagOf(f.side2), c.side2);
        EXPECT_EQ(FeatureOf(f.side1), feature);
        EXPECT_EQ(TagOf(f.front[0]), (Name{5, 6, c_bendFace})) << "the chains run in the root class too";
    }
}

// A front chain that meets no further front face stays; the back chain goes on.
TEST_F(FlangeBendTest, ChainWithoutAFurtherFaceStays) {
    TQxBentFlange& f = Bent();
    host->AnswerFor("get_all_adjacent_faces", f.front[1], std::vector<FACE*>{f.front[0], f.back[2]});
    TQxTagBldrFlangeBend_01 builder(0, bend);
    BODY* body = f.body;
    ASSERT_TRUE(builder.TagAllFacesAfterBend(f.wireBody, body));
    EXPECT_EQ(TagOf(f.front[1]), (Name{7, 8, c_face}));
    EXPECT_EQ(TagOf(f.front[2]), (Name{13, 23, c_face})) << "untouched";
    EXPECT_EQ(TagOf(f.back[2]), (Name{9, 10, c_bendFace}));
}

// No coedge or no near cap: every name stays.
TEST_F(FlangeBendTest, NothingWithoutWireOrNearCap) {
    TQxBentFlange& f = Bent();
    Settle();
    const TQxNameSnapshot before = TQxTakeNameSnapshot(*host, roots);
    TQxTagBldrFlangeBend_01 builder(0, bend);
    BODY* body = f.body;
    EXPECT_TRUE(builder.TagAllFacesAfterBend(nullptr, body));
    EXPECT_EQ(TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, roots)), "");
    KRVTQxFlangeProgenitorId id = TQxFlangeTagAttrib::FindLeafOn(f.nearCap)->GetProgenitor();
    id.SetNearFarCapType(static_cast<KRVTQxFlangeProgenitorId::ENearFarCapType>(2));
    ASSERT_TRUE(KRV::api_bracket([&] { TQxFlangeTagAttrib::FindLeafOn(f.nearCap)->SetProgenitor(id); }).ok());
    FACE* nearCap = nullptr;
    TQxTagBldrFlangeBend::GetNearCapFace(f.body, nearCap);
    EXPECT_EQ(nearCap, nullptr);
    const TQxNameSnapshot farCap = TQxTakeNameSnapshot(*host, roots);
    EXPECT_TRUE(builder.TagAllFacesAfterBend(f.wireBody, body));
    EXPECT_EQ(TQxSnapshotDifference(farCap, TQxTakeNameSnapshot(*host, roots)), "");
    BODY* none = nullptr;
    EXPECT_FALSE(builder.TagAllFacesAfterBend(f.wireBody, none));
    // A face already found is kept.
    nearCap = f.side1;
    TQxTagBldrFlangeBend::GetNearCapFace(f.body, nearCap);
    EXPECT_EQ(nearCap, f.side1);
}

// Undo of the pass restores every name and the table.
TEST_F(FlangeBendTest, UndoRestoresTheNames) {
    TQxBentFlange& f = Bent();
    Settle();
    const TQxNameSnapshot before = TQxTakeNameSnapshot(*host, roots);
    TQxTagBldrFlangeBend_01 builder(0, bend);
    BODY* body = f.body;
    ASSERT_TRUE(builder.TagAllFacesAfterBend(f.wireBody, body));
    ASSERT_NE(TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, roots)), "");
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, roots)), "");
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

} // namespace
