/*
 * Checks tags made of three unsigned words: a profile number, a path number and a set of flag
 * bits. Most tests are tables whose rows name a setter, a flag test or a selection rule, and a
 * loop applies each row to tags built for it. Two settings are shared by the whole process: the
 * counter behind 16-bit mode, which makes some setters keep only the low 16 bits of a number, and
 * the plane termination switch. A test that changes either has to restore it, because other tests
 * expect the counter at zero and the switch off.
 */
#include <gtest/gtest.h>

#include <functional>

#include "name/GenTag.h"

namespace {

using u32 = std::uint32_t;
using Sel = KRVTQxMergeSelector;

// Starting and expected tags are written as plain words through this one call, so no test relies
// on a role setter to state what that setter should produce.
KRVTQxGenTag Tag(u32 profile, u32 path, u32 flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

// Keeps 16-bit mode on for the life of the scope.
struct Mode16 {
    // The mode is a counter that GenTag16 raises and GenTag32 lowers. Pairing them in a scope
    // keeps the counter balanced even when a test returns early.
    Mode16() { KRVTQxGenTag16Control::GenTag16(); }
    ~Mode16() { KRVTQxGenTag16Control::GenTag32(); }
};

// Where a role setter puts its numbers.
enum Source { kZero, kFirst, kSecond };

// One row of the role table: how to call the setter, which argument has to land in which word, and
// the exact flag word expected afterwards.
struct RoleCase {
    const char* name;
    // Takes two numbers in each case so that setters with no, one or two arguments fit the same
    // loop; the lambdas drop what their setter does not take.
    std::function<void(KRVTQxGenTag&, u32, u32)> set;
    Source profile, path;
    u32 flags;
    // True where the setter cuts its numbers in 16-bit mode. It has to be stated per role, since
    // close relatives differ: ProfileFace and BoundingBoxFace both write flags 0x4, yet only the
    // first cuts.
    bool cut16;
};

// The argument order is not uniform. The back, lateral and two-number loft setters put their first
// argument in the path word and the second in the profile word, while the SMF setters do the
// reverse. For example, SetLateralFaceTag(0x12345, 0xABCDE) gives profile 0xABCDE, path 0x12345
// and flags 0x14, which is the lateral bit 0x10 with the face bit 0x4. In 16-bit mode the numbers
// become 0xBCDE and 0x2345.
const RoleCase c_roles[] = {
    {"ProfileVertex", [](KRVTQxGenTag& t, u32 a, u32) { t.SetProfileVertexTag(a); }, kFirst, kZero, 0x1, true},
    {"ProfileEdge", [](KRVTQxGenTag& t, u32 a, u32) { t.SetProfileEdgeTag(a); }, kFirst, kZero, 0x2, true},
    {"ProfileFace", [](KRVTQxGenTag& t, u32 a, u32) { t.SetProfileFaceTag(a); }, kFirst, kZero, 0x4, true},
    {"BoundingBoxFace", [](KRVTQxGenTag& t, u32 a, u32) { t.SetBoundingBoxFaceTag(a); }, kFirst, kZero, 0x4, false},
    {"BackFace", [](KRVTQxGenTag& t, u32 a, u32) { t.SetBackFaceTag(a); }, kFirst, kZero, 0xC, true},
    {"PrimitiveFace", [](KRVTQxGenTag& t, u32 a, u32) { t.SetPrimitiveFaceTag(a); }, kFirst, kZero, 0x84, true},
    {"BackVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetBackVertexTag(a, b); }, kSecond, kFirst, 0x9, true},
    {"BackEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetBackEdgeTag(a, b); }, kSecond, kFirst, 0xA, false},
    {"LateralEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLateralEdgeTag(a, b); }, kSecond, kFirst, 0x12, false},
    {"LateralFace", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLateralFaceTag(a, b); }, kSecond, kFirst, 0x14, true},
    {"LeftBackVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLeftBackVertexTag(a, b); }, kSecond, kFirst, 0x29, false},
    {"LeftBackEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLeftBackEdgeTag(a, b); }, kSecond, kFirst, 0x2A, false},
    {"LeftLateralEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLeftLateralEdgeTag(a, b); }, kSecond, kFirst, 0x32, false},
    {"LeftLateralFace", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLeftLateralFaceTag(a, b); }, kSecond, kFirst, 0x34, false},
    {"RightBackVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetRightBackVertexTag(a, b); }, kSecond, kFirst, 0x49, false},
    {"RightBackEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetRightBackEdgeTag(a, b); }, kSecond, kFirst, 0x4A, false},
    {"RightLateralEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetRightLateralEdgeTag(a, b); }, kSecond, kFirst, 0x52, false},
    {"RightLateralFace", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetRightLateralFaceTag(a, b); }, kSecond, kFirst, 0x54, false},
    {"LoftProfile", [](KRVTQxGenTag& t, u32 a, u32) { t.SetLoftProfileTag(a); }, kZero, kFirst, 0x100, true},
    {"LoftProfileVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLoftProfileVertexTag(a, b); }, kSecond, kFirst, 0x101, false},
    {"LoftProfileEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetLoftProfileEdgeTag(a, b); }, kSecond, kFirst, 0x102, true},
    {"LoftProfileFace", [](KRVTQxGenTag& t, u32 a, u32) { t.SetLoftProfileFaceTag(a); }, kZero, kFirst, 0x104, false},
    {"StartPlaneFace", [](KRVTQxGenTag& t, u32, u32) { t.SetStartPlaneFaceTag(); }, kZero, kZero, 0x404, false},
    {"TermPlaneFace", [](KRVTQxGenTag& t, u32, u32) { t.SetTermPlaneFaceTag(); }, kZero, kZero, 0x804, false},
    {"StartEndExtentProfileEdge", [](KRVTQxGenTag& t, u32 a, u32) { t.SetStartEndExtentProfileEdge(a); }, kFirst, kZero, 0x2002, false},
    {"SketchInstance", [](KRVTQxGenTag& t, u32 a, u32) { t.SetSketchInstanceTag(a); }, kFirst, kZero, 0x8000000, false},
    {"SMFFrontVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFFrontVertex(a, b); }, kFirst, kSecond, 0x4000009, false},
    {"SMFFrontEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFFrontEdge(a, b); }, kFirst, kSecond, 0x400000A, false},
    {"SMFBackVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFBackVertex(a, b); }, kFirst, kSecond, 0x4000011, false},
    {"SMFBackEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFBackEdge(a, b); }, kFirst, kSecond, 0x4000012, false},
    {"SMFStartVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFStartVertex(a, b); }, kFirst, kSecond, 0x4000021, false},
    {"SMFStartEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFStartEdge(a, b); }, kFirst, kSecond, 0x4000022, false},
    {"SMFEndVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFEndVertex(a, b); }, kFirst, kSecond, 0x4000041, false},
    {"SMFEndEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFEndEdge(a, b); }, kFirst, kSecond, 0x4000042, false},
    {"SMFNearVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFNearVertex(a, b); }, kFirst, kSecond, 0x4000081, false},
    {"SMFNearEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFNearEdge(a, b); }, kFirst, kSecond, 0x4000082, false},
    {"SMFFarVertex", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFFarVertex(a, b); }, kFirst, kSecond, 0x4000101, false},
    {"SMFFarEdge", [](KRVTQxGenTag& t, u32 a, u32 b) { t.SetSMFFarEdge(a, b); }, kFirst, kSecond, 0x4000102, false},
};

// Gives the number a word should hold. A kZero word is 0 with or without the cut, and 0x12345
// becomes 0x2345 when cut.
u32 Expected(Source s, u32 first, u32 second, bool cut) {
    const u32 v = s == kFirst ? first : s == kSecond ? second : 0;
    return cut ? (v & 0xFFFF) : v;
}

} // namespace

// Every role setter overwrites all three words; the two numbers are distinct
// and above 16 bits so that their places and their cutting both show.
TEST(GenTag, RoleSettersWriteTheirWordsAndCutTo16BitsOnlyWhereMarked) {
    const u32 first = 0x12345, second = 0xABCDE;
    for (const bool mode16 : {false, true}) {
        // Only EXPECT checks run between switching the mode on and off, so a failed row does not
        // leave the loop with the mode still on.
        if (mode16) {
            KRVTQxGenTag16Control::GenTag16();
        }
        for (const RoleCase& c : c_roles) {
            // The words start out filled and all flags are set, so a setter that left a word alone
            // or merely added its flags would be noticed.
            KRVTQxGenTag t = Tag(0xEEEEEEEE, 0xEEEEEEEE, 0xFFFFFFFF);
            c.set(t, first, second);
            // Both conditions are needed: a role that is not marked keeps its full numbers even in
            // 16-bit mode.
            const bool cut = mode16 && c.cut16;
            EXPECT_EQ(t.GetProfileNumber(), Expected(c.profile, first, second, cut)) << c.name << " 16-bit " << mode16;
            EXPECT_EQ(t.GetPathNumber(), Expected(c.path, first, second, cut)) << c.name << " 16-bit " << mode16;
            EXPECT_EQ(t.GetFlags(), c.flags) << c.name;
        }
        if (mode16) {
            KRVTQxGenTag16Control::GenTag32();
        }
    }
}

TEST(GenTag, SheetMetalFaceTagKeepsTheFlagsAlreadySet) {
    KRVTQxGenTag t = Tag(1, 2, 0x20);
    // Unlike the role setters in the table, this one adds to the flag word: 0x20 stays, and 0x4
    // and 0x4000000 join it to give 0x4000024. The two numbers are still replaced.
    t.SetSMFFaceTag(7, 8);
    EXPECT_EQ(t, Tag(7, 8, 0x4000024));
}

TEST(GenTag, NumberSettersCutOnlyIn16BitMode) {
    KRVTQxGenTag t;
    // Outside 16-bit mode both numbers keep their upper bits.
    t.SetProfileNumber(0x10002);
    t.SetPathNumber(0x30004);
    EXPECT_EQ(t, Tag(0x10002, 0x30004, 0));
    // From here to the end of the test the mode is on, so 0x10002 is stored as 2 and 0x30004 as 4.
    // Declaring it any earlier would cut the numbers of the first half too.
    Mode16 on;
    t.SetProfileNumber(0x10002);
    t.SetPathNumber(0x30004);
    EXPECT_EQ(t, Tag(2, 4, 0));
    // The conversion function follows the same mode as the setters.
    EXPECT_EQ(KRVTQxGenTag16Control::NodeIdToGenTagNumber(0xABCD1234u), 0x1234u);
}

TEST(GenTag, SixteenBitRegionsNestAndTheCounterMayGoNegative) {
    // This holds only if earlier tests left the counter balanced.
    EXPECT_FALSE(KRVTQxGenTag16Control::IsGenTag16());
    EXPECT_EQ(KRVTQxGenTag16Control::NodeIdToGenTagNumber(0xABCD1234u), 0xABCD1234u);
    KRVTQxGenTag16Control::GenTag16();
    // Two raises and one lowering leave the counter at 1, so the mode is still on; it ends with
    // the second GenTag32.
    KRVTQxGenTag16Control::GenTag16();
    KRVTQxGenTag16Control::GenTag32();
    EXPECT_TRUE(KRVTQxGenTag16Control::IsGenTag16());
    KRVTQxGenTag16Control::GenTag32();
    EXPECT_FALSE(KRVTQxGenTag16Control::IsGenTag16());
    // An unmatched GenTag32 leaves a debt that the next GenTag16 only repays.
    KRVTQxGenTag16Control::GenTag32();
    // The counter goes from 0 to -1 and back to 0, and the mode needs a value above zero. The pair
    // also leaves the counter at zero for the tests that follow.
    KRVTQxGenTag16Control::GenTag16();
    EXPECT_FALSE(KRVTQxGenTag16Control::IsGenTag16());
}

TEST(GenTag, BitSettersOrTheirBitsAndLeaveTheNumbers) {
    struct Case { const char* name; void (KRVTQxGenTag::*set)(); u32 bits; };
    // The SMF setters add bit 26, 0x4000000, along with their own bit, because the low bits alone
    // have another meaning: 0x80 without it is the primitive bit.
    const Case cases[] = {
        {"Vertex", &KRVTQxGenTag::SetVertex, 0x1},
        {"Edge", &KRVTQxGenTag::SetEdge, 0x2},
        {"Face", &KRVTQxGenTag::SetFace, 0x4},
        {"Lateral", &KRVTQxGenTag::SetLateral, 0x10},
        {"Left", &KRVTQxGenTag::SetLeft, 0x20},
        {"Right", &KRVTQxGenTag::SetRight, 0x40},
        {"FromVertex", &KRVTQxGenTag::SetFromVertex, 0x200},
        {"SecondSweep", &KRVTQxGenTag::SetSecondSweepForMidplane, 0x1000},
        {"ExtentEdgeBit", &KRVTQxGenTag::SetStartEndExtentProfileEdgeBit, 0x2000},
        {"ExtensionEdgeVertex", &KRVTQxGenTag::SetExtensionEdgeVertex, 0x4000},
        {"OffsetEdgeVertex", &KRVTQxGenTag::SetOffsetEdgeVertex, 0x8000},
        {"CloseEdgeVertex", &KRVTQxGenTag::SetCloseEdgeVertex, 0x10000},
        {"TopShape", &KRVTQxGenTag::SetTopShape, 0x20000},
        {"Component1", &KRVTQxGenTag::SetComponent1, 0x40000},
        {"Component2", &KRVTQxGenTag::SetComponent2, 0x80000},
        {"TrimmedBySolid", &KRVTQxGenTag::SetTrimmedBySolid, 0x100000},
        {"IntersectionGraph", &KRVTQxGenTag::SetIntersectionGraph, 0x200000},
        {"TrimmedByAxis", &KRVTQxGenTag::SetTrimmedByAxis, 0x400000},
        {"FacingStartPoint", &KRVTQxGenTag::SetFacingStartPoint, 0x800000},
        {"FacingEndPoint", &KRVTQxGenTag::SetFacingEndPoint, 0x1000000},
        {"SMFNear", &KRVTQxGenTag::SetSMFNear, 0x4000080},
        {"SMFFar", &KRVTQxGenTag::SetSMFFar, 0x4000100},
        {"SMFBend", &KRVTQxGenTag::SetSMFBend, 0x4000200},
        {"SMFCorner", &KRVTQxGenTag::SetSMFCorner, 0x4000400},
        {"SMFCornerRelief", &KRVTQxGenTag::SetSMFCornerRelief, 0x4000800},
    };
    for (const Case& c : cases) {
        // The tag starts with an unrelated flag and with numbers above 16 bits, so a setter that
        // assigned the flag word or touched a number would fail the comparison.
        KRVTQxGenTag t = Tag(0x12345, 0x6789A, 0x8000000);
        (t.*c.set)();
        EXPECT_EQ(t, Tag(0x12345, 0x6789A, 0x8000000 | c.bits)) << c.name;
    }
    KRVTQxGenTag t = Tag(1, 2, 0x1);
    // The argument is a mask and may hold more than one bit; 0x30000 joins the existing 0x1.
    t.SetPropagatedBit(0x30000);
    EXPECT_EQ(t.GetFlags(), 0x30001u);
}

// Each test reads its bit; the sheet-metal tests also need bit 26.
TEST(GenTag, FlagTestsReadSingleBitsAndSheetMetalTestsNeedBit26) {
    struct Case { const char* name; bool (KRVTQxGenTag::*test)() const; u32 bit; bool sheetMetal; };
    // Low bits are used twice, and bit 26 tells the two meanings apart. The pairs do not line up
    // by name: 0x8 is Back in a plain tag but Front in a sheet-metal one, and 0x10 is Lateral in
    // the first and Back in the second.
    const Case cases[] = {
        {"Vertex", &KRVTQxGenTag::IsVertexTag, 0x1, false},
        {"Edge", &KRVTQxGenTag::IsEdgeTag, 0x2, false},
        {"Face", &KRVTQxGenTag::IsFaceTag, 0x4, false},
        {"Back", &KRVTQxGenTag::IsBack, 0x8, false},
        {"Lateral", &KRVTQxGenTag::IsLateral, 0x10, false},
        {"Left", &KRVTQxGenTag::IsLeft, 0x20, false},
        {"Right", &KRVTQxGenTag::IsRight, 0x40, false},
        {"Primitive", &KRVTQxGenTag::IsPrimitive, 0x80, false},
        {"Loft", &KRVTQxGenTag::IsLoftTag, 0x100, false},
        {"FromVertex", &KRVTQxGenTag::IsFromVertex, 0x200, false},
        {"StartPlane", &KRVTQxGenTag::IsFaceOnStartPlane, 0x400, false},
        {"TermPlane", &KRVTQxGenTag::IsFaceOnTermPlane, 0x800, false},
        {"SecondSweep", &KRVTQxGenTag::IsSecondSweepForMidplane, 0x1000, false},
        {"ExtensionEdgeVertex", &KRVTQxGenTag::IsExtensionEdgeVertex, 0x4000, false},
        {"OffsetEdgeVertex", &KRVTQxGenTag::IsOffsetEdgeVertex, 0x8000, false},
        {"ClosingEdgeVertex", &KRVTQxGenTag::IsClosingEdgeVertex, 0x10000, false},
        {"TopShape", &KRVTQxGenTag::IsTopShape, 0x20000, false},
        {"Component1", &KRVTQxGenTag::IsComponent1, 0x40000, false},
        {"Component2", &KRVTQxGenTag::IsComponent2, 0x80000, false},
        {"TrimmedBySolid", &KRVTQxGenTag::IsTrimmedBySolid, 0x100000, false},
        {"IntersectionGraph", &KRVTQxGenTag::IsIntersectionGraph, 0x200000, false},
        {"TrimmedByAxis", &KRVTQxGenTag::IsTrimmedByAxis, 0x400000, false},
        {"FacingStartPoint", &KRVTQxGenTag::IsFacingStartPoint, 0x800000, false},
        {"FacingEndPoint", &KRVTQxGenTag::IsFacingEndPoint, 0x1000000, false},
        {"ClosedPeriodic", &KRVTQxGenTag::IsClosedPeriodic, 0x2000000, false},
        {"SketchInstance", &KRVTQxGenTag::IsSketchInstance, 0x8000000, false},
        {"SMFFront", &KRVTQxGenTag::IsSMFFront, 0x8, true},
        {"SMFBack", &KRVTQxGenTag::IsSMFBack, 0x10, true},
        {"SMFStart", &KRVTQxGenTag::IsSMFStart, 0x20, true},
        {"SMFEnd", &KRVTQxGenTag::IsSMFEnd, 0x40, true},
        {"SMFNear", &KRVTQxGenTag::IsSMFNear, 0x80, true},
        {"SMFFar", &KRVTQxGenTag::IsSMFFar, 0x100, true},
        {"SMFBend", &KRVTQxGenTag::IsSMFBend, 0x200, true},
        {"SMFCorner", &KRVTQxGenTag::IsSMFCorner, 0x400, true},
        {"SMFCornerRelief", &KRVTQxGenTag::IsSMFCornerRelief, 0x800, true},
    };
    const u32 smf = 0x4000000;
    for (const Case& c : cases) {
        // With only its own bit set, a plain test succeeds and a sheet-metal test has to fail.
        EXPECT_EQ((Tag(0, 0, c.bit).*c.test)(), !c.sheetMetal) << c.name;
        // Plain tests do not look at bit 26, so they also answer true for a sheet-metal tag that
        // has the same low bit. Code that must tell them apart has to check the sheet-metal test
        // as well.
        EXPECT_TRUE((Tag(0, 0, c.bit | smf).*c.test)()) << c.name;
        // The inverted mask still contains bit 26, so a sheet-metal test fails here for want of
        // its own bit and nothing else.
        EXPECT_FALSE((Tag(0, 0, ~c.bit).*c.test)()) << c.name;
    }
}

TEST(GenTag, OrdersLexicographicallyOnUnsignedWords) {
    // The later words are larger on the left side, so the comparison comes out right only if the
    // first differing word decides.
    EXPECT_LT(Tag(1, 9, 9), Tag(2, 0, 0));
    EXPECT_LT(Tag(1, 1, 9), Tag(1, 2, 0));
    // Flags with the top bit set sort last; a signed comparison would put them first.
    EXPECT_LT(Tag(1, 1, 0x7FFFFFFF), Tag(1, 1, 0x80000000u));
    EXPECT_FALSE(Tag(1, 1, 1) < Tag(1, 1, 1));
    EXPECT_TRUE(KRVTQxGenTag().IsNull());
    // A single flag is enough to make a tag non-null even when both numbers are zero.
    EXPECT_TRUE(Tag(0, 0, 1).IsNotNull());
}

// Rows follow the order of the rules; each row is decided by the rule named.
TEST(GenTag, SelectAppliesItsRulesInOrder) {
    // The selection is made from the side of self: eSelectThis means that self wins over other.
    struct Case { const char* rule; KRVTQxGenTag self, other; Sel::EScheme scheme; Sel::ESelection want; };
    // The two schemes differ in these rows only in the lateral and back pair. For flags 0x14
    // against 0xC the default scheme prefers the smaller word 0xC, while the other one prefers the
    // lateral tag.
    const Sel::EScheme d = Sel::eSchemeDefault, lob = Sel::eSchemeLateralOverBack;
    // An earlier rule can overturn a later one. The extent edge with profile 4 loses to profile 7,
    // although the smaller profile would normally win; it loses only to a tag with a nonzero
    // profile and without the extent bit. For plain faces the smaller profile wins even when it is
    // 0, whereas the general rule lets a nonzero profile beat 0. In the general rule path 1
    // likewise beats path 0, then the smaller flag word wins, and a full tie keeps self.
    const Case cases[] = {
        {"extent edge loses", Tag(4, 1, 0x2002), Tag(7, 0, 0x2), d, Sel::eSelectOther},
        {"extent edge loses (other)", Tag(7, 0, 0x2), Tag(4, 1, 0x2002), d, Sel::eSelectThis},
        {"extent edge against a zero profile falls through", Tag(4, 1, 0x2002), Tag(0, 5, 0x2), d, Sel::eSelectThis},
        {"extent edges on both sides fall through", Tag(4, 0, 0x2002), Tag(3, 0, 0x2002), d, Sel::eSelectOther},
        {"plain faces: smaller profile", Tag(5, 0, 0x4), Tag(3, 9, 0x4), d, Sel::eSelectOther},
        {"plain faces: zero profile wins plainly", Tag(0, 9, 0x4), Tag(3, 0, 0x4), d, Sel::eSelectThis},
        {"plain faces: paths ignored, flags decide", Tag(3, 9, 0xC), Tag(3, 1, 0x4), d, Sel::eSelectOther},
        {"plain faces: all equal keeps this", Tag(3, 9, 0x4), Tag(3, 1, 0x4), d, Sel::eSelectThis},
        {"lateral over back (scheme 2)", Tag(1, 1, 0x14), Tag(1, 1, 0xC), lob, Sel::eSelectThis},
        {"back under lateral (scheme 2)", Tag(1, 1, 0xC), Tag(1, 1, 0x14), lob, Sel::eSelectOther},
        {"no lateral rule in scheme 1", Tag(1, 1, 0x14), Tag(1, 1, 0xC), d, Sel::eSelectOther},
        {"nonzero profile beats zero", Tag(0, 0, 0x12), Tag(4, 0, 0x12), d, Sel::eSelectOther},
        {"smaller nonzero profile", Tag(2, 9, 0x12), Tag(4, 1, 0x12), d, Sel::eSelectThis},
        {"then path", Tag(4, 0, 0x12), Tag(4, 1, 0x12), d, Sel::eSelectOther},
        {"then flags", Tag(4, 1, 0x32), Tag(4, 1, 0x12), d, Sel::eSelectOther},
        {"all equal keeps this", Tag(4, 1, 0x12), Tag(4, 1, 0x12), d, Sel::eSelectThis},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.self.Select(c.other, c.scheme), c.want) << c.rule;
    }
}

TEST(GenTag, TrimFlagMatchIgnoresOnlyTheSharedTrimBitAndCompatibleFacingBits) {
    // The first two bits say what trimmed the element, the other two which end it faces.
    const u32 solid = 0x100000, axis = 0x400000, start = 0x800000, end = 0x1000000;
    struct Case { const char* why; KRVTQxGenTag a, b; bool want; };
    // Profile and path have to be equal, and both tags need the same trim bit. That bit and the
    // facing bits are then left out of the comparison, so 0x12 with solid and start matches 0x12
    // with solid. Start against end is still refused. When both have solid but only one has axis,
    // the axis bit stays in and 0x400012 differs from 0x12.
    const Case cases[] = {
        {"both trimmed by solid", Tag(3, 4, 0x12 | solid), Tag(3, 4, 0x12 | solid), true},
        {"one facing start", Tag(3, 4, 0x12 | solid | start), Tag(3, 4, 0x12 | solid), true},
        {"facing start against facing end", Tag(3, 4, 0x12 | solid | start), Tag(3, 4, 0x12 | solid | end), false},
        {"facing end against facing start", Tag(3, 4, 0x12 | solid | end), Tag(3, 4, 0x12 | solid | start), false},
        {"both trimmed by axis", Tag(3, 4, 0x12 | axis), Tag(3, 4, 0x12 | axis | end), true},
        {"solid on both, axis on one", Tag(3, 4, 0x12 | solid | axis), Tag(3, 4, 0x12 | solid), false},
        {"axis on both, solid on one", Tag(3, 4, 0x12 | solid | axis), Tag(3, 4, 0x12 | axis), false},
        {"no trim bit", Tag(3, 4, 0x12), Tag(3, 4, 0x12), false},
        {"different trim bits", Tag(3, 4, 0x12 | solid), Tag(3, 4, 0x12 | axis), false},
        {"other flags differ", Tag(3, 4, 0x12 | solid), Tag(3, 4, 0x14 | solid), false},
        {"profile differs", Tag(3, 4, 0x12 | solid), Tag(2, 4, 0x12 | solid), false},
        {"path differs", Tag(3, 4, 0x12 | solid), Tag(3, 5, 0x12 | solid), false},
    };
    // Identical tags without a trim bit do not match either, so this is no substitute for ==, and
    // a caller that wants both has to ask both.
    for (const Case& c : cases) {
        EXPECT_EQ(KRVTQxGenTag::MatchGenTagsContaingingTrimFlags(c.a, c.b), c.want) << c.why;
    }
}

TEST(GenTag, QuickLookupDatumIsTheWrappingSumOfTheNumbers) {
    // 0xFFFFFFFF + 2 wraps to 1 in 32 bits.
    EXPECT_EQ(Tag(0xFFFFFFFF, 2, 0).GetAdditionalDataForQuickLookupIndex(), 1);
    // The sum 0x80000000 is handed back as a signed number, so an index built on it has to accept
    // negative values.
    EXPECT_EQ(Tag(0x7FFFFFFF, 1, 0).GetAdditionalDataForQuickLookupIndex(), INT32_MIN);
    // The flags are left out: 3 + 4 is 7 whatever they hold. Tags with equal sums share a datum,
    // so it can narrow a lookup but cannot prove equality.
    EXPECT_EQ(Tag(3, 4, 0xFF).GetAdditionalDataForQuickLookupIndex(), 7);
}

TEST(GenTag, PlaneTerminationSwitch) {
    EXPECT_FALSE(KRVTQxGenTag::IsPlaneTermination());
    // The switch is static and affects the whole process, so it is reset before the test ends.
    KRVTQxGenTag::SetPTMergeHandler();
    EXPECT_TRUE(KRVTQxGenTag::IsPlaneTermination());
    KRVTQxGenTag::ResetPTMergeHandler();
    EXPECT_FALSE(KRVTQxGenTag::IsPlaneTermination());
}

TEST(GenTag, OldTagWidensItsNumbers) {
    // 0xFFFF has to become 65535; widened as a signed 16-bit number it would turn into 0xFFFFFFFF.
    // The flags need more than 16 bits and have to come through whole.
    EXPECT_EQ(KRVTQxOldGenTag(0xFFFF, 7, 0x4000012).Get32BitGenTag(), Tag(0xFFFF, 7, 0x4000012));
    EXPECT_TRUE(KRVTQxOldGenTag().Get32BitGenTag().IsNull());
}

TEST(GenTag, DisambiguationWordMarksTheCoedgeUse) {
    // The two uses exclude each other, and the value for no disambiguation answers false to both
    // questions.
    const KRVTQxGenTagDisambiguationData forward(KRVTQxGenTag::eForwardUseCoedge);
    const KRVTQxGenTagDisambiguationData reverse(KRVTQxGenTag::eReverseUseCoedge);
    const KRVTQxGenTagDisambiguationData none(KRVTQxGenTag::eNoDisambiguation);
    EXPECT_TRUE(forward.IsForwardUseCoedge());
    EXPECT_FALSE(forward.IsReverseUseCoedge());
    EXPECT_TRUE(reverse.IsReverseUseCoedge());
    EXPECT_FALSE(reverse.IsForwardUseCoedge());
    EXPECT_FALSE(none.IsForwardUseCoedge() || none.IsReverseUseCoedge());
    // A raw word is accepted too and is returned unchanged.
    EXPECT_EQ(KRVTQxGenTagDisambiguationData(0x3).GetDisAmbiguationFlags(), 0x3u);
}
