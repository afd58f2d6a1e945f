/*
 * Tests the value classes behind the thread attribute: the display information with its flag word,
 * clipping planes and additional root point, and the tapped hole with its tolerance comparison. In
 * the display information a point and the flag that makes it count are set separately, so several
 * tests set one without the other and look at what the getters return. No model or host is needed.
 */
#include "attributes/ThreadDisplayInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Style = KRVTQxThreadDisplayInfo::EThreadStyle;

// Compares coordinates exactly, without a tolerance, so that a stored point has to come back
// unchanged.
bool Same(const PdGePoint3d& a, const PdGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(ThreadDisplayInfo, AdditionalRootPointCountsOnlyOnceMarked) {
    KRVTQxThreadDisplayInfo info;
    info.SetAdditionalRootPoint(PdGePoint3d(1, 2, 3));
    EXPECT_TRUE(Same(info.GetAdditionalRootPoint(), PdGePoint3d()));
    EXPECT_FALSE(info.doesAdditionalRootPointExists());
    // The point set earlier was kept and becomes visible with the flag; it does not have to be set
    // again.
    info.SetAdditionalRootPointExists();
    EXPECT_TRUE(Same(info.GetAdditionalRootPoint(), PdGePoint3d(1, 2, 3)));
}

TEST(ThreadDisplayInfo, ClippingPlanesFromTheConstructorAndTheSetters) {
    const Style style = KRVTQxThreadDisplayInfo::eThreadStyle1;
    const PdGePoint3d start(0, 0, 1), end(0, 0, 5);
    struct Case {
        bool atStart, atEnd;
        std::uint32_t flags;
    };
    // Start sets 0x2 and end sets 0x4, so both give 0x6. The entire face counts as threaded when
    // neither bit is set.
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 0x2}, Case{false, true, 0x4}, Case{true, true, 0x6}}) {
        const KRVTQxThreadDisplayInfo info(0.1, 0.05, style, start, end, c.atStart, c.atEnd);
        EXPECT_EQ(info.GetFlags(), c.flags);
        EXPECT_EQ(info.isEntireFaceThreaded(), c.flags == 0);
    }

    const std::uint32_t word = 0xFFu;
    KRVTQxThreadDisplayInfo info(0.1, 0.05, style, start, end, word);
    EXPECT_EQ(info.GetFlags(), 0xFFu); // stored as given
    // Only the clipping planes are taken back. The checks after it show that the setter adds a bit
    // per end, as marking the start does not clear the end.
    info.ResetClippingPlanes();
    EXPECT_TRUE(info.isEntireFaceThreaded());
    info.SetClippingPlanePresent(false);
    info.SetClippingPlanePresent(true);
    EXPECT_TRUE(info.isClippingPlanePresentAtStart() && info.isClippingPlanePresentAtEnd());

    PdGePoint3d out;
    info.GetClippingPlaneRootPoint(out, false);
    EXPECT_TRUE(Same(out, end));
    // The start point is replaced by itself, and its getter has to return the new value.
    info.SetClippingPlaneRootPoint(PdGePoint3d(9, 9, 9), true);
    info.GetClippingPlaneRootPoint(out, true);
    EXPECT_TRUE(Same(out, PdGePoint3d(9, 9, 9)));
}

TEST(ThreadDisplayInfo, MakeCopiesTheDrawingValuesAndFourFlagsOnly) {
    const Style style = KRVTQxThreadDisplayInfo::eThreadStyle2;
    for (bool withRoot : {false, true}) {
        // The upper half and 0x1 are noise that make must drop. With the root point the source
        // word is 0xFFFF001B and the copy has 0x1A; without it the copy has 0xA.
        const std::uint32_t word = 0xFFFF0001u | 0x2 | 0x8 | (withRoot ? 0x10u : 0u);
        KRVTQxThreadDisplayInfo source(0.2, 0.07, style, PdGePoint3d(1, 0, 0), PdGePoint3d(2, 0, 0), word);
        source.SetAdditionalRootPoint(PdGePoint3d(4, 5, 6));

        KRVTQxThreadDisplayInfo* made = nullptr;
        KRVTQxThreadDisplayInfo::make(source, made);
        ASSERT_NE(made, nullptr);
        // make hands back a new object that the caller has to delete.
        std::unique_ptr<KRVTQxThreadDisplayInfo> owned(made);
        EXPECT_EQ(made->GetFlags(), 0x2u | 0x8 | (withRoot ? 0x10u : 0u));
        EXPECT_EQ(made->GetThreadAxialPitch(), 0.2);
        EXPECT_EQ(made->GetThreadRadialDepth(), 0.07);
        EXPECT_EQ(made->GetThreadStyle(), style);
        PdGePoint3d end;
        made->GetClippingPlaneRootPoint(end, false);
        EXPECT_TRUE(Same(end, PdGePoint3d(2, 0, 0)));
        // An unmarked point is not carried over.
        made->SetAdditionalRootPointExists();
        EXPECT_TRUE(Same(made->GetAdditionalRootPoint(), withRoot ? PdGePoint3d(4, 5, 6) : PdGePoint3d()));
    }
}

TEST(TappedHoleInfo, EqualWithinTheGlobalTolerance) {
    // Offsets are built from the tolerance in force, so the cases hold whatever its value is: half
    // of it is equal, four times it is not.
    const double tol = PdGeContext::gTol.equalPoint();
    const KRVTQxTappedHoleInfo hole(PdGePoint3d(1, 2, 3), PdGeVector3d(0, 0, 1));
    struct Case {
        PdGePoint3d center;
        PdGeVector3d normal;
        bool equal;
    };
    const Case cases[] = {
        {PdGePoint3d(1 + tol / 2, 2, 3), PdGeVector3d(0, 0, 1), true},
        {PdGePoint3d(1 + tol * 4, 2, 3), PdGeVector3d(0, 0, 1), false},
        {PdGePoint3d(1, 2, 3), PdGeVector3d(0, 0, -1), false},
        {PdGePoint3d(1, 2, 3), PdGeVector3d(0, tol / 2, 1), true},
    };
    for (const Case& c : cases) {
        const KRVTQxTappedHoleInfo other(c.center, c.normal);
        EXPECT_EQ(hole.isEqualTo(other), c.equal) << (&c - cases);
        // Comparing from both sides shows that the result does not depend on which hole is asked.
        // An opposite normal makes the holes differ even though the centres agree.
        EXPECT_EQ(other.isEqualTo(hole), c.equal) << (&c - cases);
    }
}

} // namespace
