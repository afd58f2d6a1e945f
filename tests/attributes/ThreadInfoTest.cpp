/*
 * Exercises the ANSI and NPT thread descriptions: reading numbers from their text fields, turning
 * them into pitches and depths in centimetres, keeping options in one flag word, and copying,
 * creating and comparing threads. MakeAnsi and MakeNpt build filled threads through the library's
 * factories and own the raw pointer that comes back in the last argument. The tests then change a
 * field or flag and look at the computed value, the flag word or the equality answer. Copying and
 * comparing are also tried across kinds, where just the common fields may pass over and equality
 * must fail.
 */
#include "attributes/ThreadInfo.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// A thread kind the library does not know, to see how the known kinds treat it.
class ForeignThread : public KRVTQxThreadInfo {
public:
    // With true, the object answers isAnsiThread like an ANSI thread although its class is not
    // KRVTQxAnsiThreadInfo, so a cast based on that answer alone would be wrong.
    explicit ForeignThread(bool claimsAnsi) : m_claimsAnsi(claimsAnsi) {}
    std::wstring GetThreadDesignation() const override { return GetPitch(); }
    bool isNPTThread() const override { return false; }
    bool isAnsiThread() const override { return m_claimsAnsi; }
    double calculateAxialPitch() const override { return 0; }
    double calculateRadialDepth() const override { return 0; }
    double calculateRadialDepthForHoleFeature(double) const override { return 0; }

private:
    bool m_claimsAnsi;
};

// After the class, the factory takes minor, pitch and major diameters as minimum and maximum
// pairs, then the tap drill; the major diameter here runs from 0.2410 to 0.2500. The texts stay
// the same for either unit, and metric decides how they are read.
std::unique_ptr<KRVTQxAnsiThreadInfo> MakeAnsi(bool useTPI, const std::wstring& rawTPIorPitch, bool metric) {
    KRVTQxAnsiThreadInfo* t = nullptr;
    KRVTQxAnsiThreadInfo::make(L"Tab", L"1/4", L"1/4-20 UNC", L"", rawTPIorPitch, useTPI, L"2B", L"0.196", L"0.207",
                               L"0.2175", L"0.2224", L"0.2410", L"0.2500", L"0.201", true, true, metric, t);
    return std::unique_ptr<KRVTQxAnsiThreadInfo>(t);
}

// Both units get the same texts, so a pitch of 0.0357 means inches with metric false and
// millimetres with metric true.
std::unique_ptr<KRVTQxNptThreadInfo> MakeNpt(bool metric) {
    KRVTQxNptThreadInfo* t = nullptr;
    KRVTQxNptThreadInfo::make(L"NPT", L"1/8", L"0.0357", L"", L"0.405", L"27", L"0.36351", L"0.180", L"0.3635",
                              L"0.2639", L"0.37476", L"0.1111", L"0.3750", L"0.0357", L"0.3924", L"0.1285", L"0.3800",
                              L"0.0296", L"0.3340", L"0.339", L"1.7899", false, false, metric, t);
    return std::unique_ptr<KRVTQxNptThreadInfo>(t);
}

TEST(ThreadValue, ToCentimetres) {
    struct Case {
        const wchar_t* text;
        bool inch;
        double cm;
    };
    // Inches are multiplied by 2.54 and millimetres divided by 10. A comma counts as the decimal
    // point, so "12,7" mm is 1.27 cm. Reading stops at the first character that does not fit:
    // "1,5,2" is taken as 1.5 mm, giving 0.15, and the unit text in " 2.5mm" is ignored.
    const Case cases[] = {
        {L"", true, 0.0},       {L"12,7", false, 1.27}, {L"0.5", true, 1.27},      {L"5,", false, 0.5},
        {L"1,5,2", false, 0.15}, {L"abc", true, 0.0},   {L" 2.5mm", false, 0.25}, {L"1e1", true, 25.4},
    };
    for (const Case& c : cases) {
        // Starting from -1 proves that empty or unreadable text really writes 0 instead of leaving
        // the output as it was.
        double out = -1.0;
        KRVTQxThreadInfo::ThreadValueToCentimetres(c.text, c.inch, out);
        EXPECT_DOUBLE_EQ(out, c.cm) << std::string(c.text, c.text + std::wcslen(c.text));
    }
}

TEST(ThreadValue, ParseRules) {
    struct Case {
        const wchar_t* text;
        double value;
    };
    // This parser is stricter than the centimetre conversion: a second separator with a digit
    // after it makes the whole value 0, so "1.2.3" is not read as 1.2. Separators at the end are
    // harmless, which is why "1.5." is 1.5 and "1,," is 1.
    const Case cases[] = {
        {L"", 0.0},     {L"20", 20.0},  {L"1.2.3", 0.0}, {L"1,2.3", 0.0}, {L"1,5", 1.5}, {L",", 0.0},
        {L"1.", 1.0},   {L"1.5.", 1.5}, {L".5,", 0.5},   {L"1,,", 1.0},   {L"7", 7.0},   {L"x2", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KRVTQxThreadInfo::ParseThreadValue(c.text), c.value)
            << std::string(c.text, c.text + std::wcslen(c.text));
}

// Both conversions leave the process locale exactly as they found it, also when
// it differs from the environment's default (which the environment here makes "C").
TEST(ThreadValue, LeavesTheProcessNumericLocaleAlone) {
    // With a null name setlocale just reports the current locale. The result is copied because a
    // later setlocale call may overwrite the buffer it points to.
    const std::string savedLocale = std::setlocale(LC_NUMERIC, nullptr);
    const char* savedAll = std::getenv("LC_ALL");
    // The value is copied before setenv, which may invalidate the pointer from getenv. After this,
    // savedAll serves just to tell an unset variable from an empty one.
    const std::string savedAllValue = savedAll ? savedAll : "";
    setenv("LC_ALL", "C", 1);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        // A locale that is not installed is skipped. The German and French ones write decimals
        // with a comma, so a conversion that followed the process locale would stop at the point
        // and read "1.5" as 1.
        if (std::setlocale(LC_NUMERIC, name) == nullptr)
            continue;
        // Read back after the switch, so the comparison below uses the name the C library itself
        // reports.
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        double cm = 0.0;
        KRVTQxThreadInfo::ThreadValueToCentimetres(L"1.5", false, cm);
        EXPECT_DOUBLE_EQ(cm, 0.15) << name;
        EXPECT_DOUBLE_EQ(KRVTQxThreadInfo::ParseThreadValue(L"2.5"), 2.5) << name;
        EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr)) << name;
    }
    // An unset variable has to be removed again; setting it to an empty string would leave the
    // environment different for later tests.
    if (savedAll)
        setenv("LC_ALL", savedAllValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
    std::setlocale(LC_NUMERIC, savedLocale.c_str());
}

TEST(AnsiThread, AxialPitch) {
    struct Case {
        bool useTPI;
        const wchar_t* raw;
        bool metric;
        double cm;
    };
    // With TPI the pitch is 2.54 divided by the count, so 20 gives 0.127 whether the thread is
    // metric or not. A count that reads as 0, including "abc", gives 0.1, while empty text gives
    // 0. Without TPI the text is a length in the thread's own unit: 1.5 mm is 0.15 and 0.05 in is
    // 0.127.
    const Case cases[] = {
        {true, L"0", false, 0.1},   {true, L"abc", true, 0.1},  {true, L"20", false, 0.127},
        {true, L"20", true, 0.127}, {false, L"1.5", true, 0.15}, {false, L"0.05", false, 0.127},
        {true, L"", false, 0.0},    {false, L"1,25", true, 0.125},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MakeAnsi(c.useTPI, c.raw, c.metric)->calculateAxialPitch(), c.cm)
            << c.useTPI << " " << std::string(c.raw, c.raw + std::wcslen(c.raw));
}

// The depth is half the difference between major and minor diameter, paired by the rule in force.
// In the first row (0.635 - 0.508) / 2 = 0.0635. In the fourth row the old rule keeps the major
// minimum and replaces just the minor one: (0.762 - 0.508) / 2 = 0.127. With no usable major
// diameter the answer is 0, not a negative depth.
TEST(AnsiThread, RadialDepthFallsBackToTheMaximaByTheDepthRule) {
    struct Case {
        bool postQuarn;
        const wchar_t *majorMin, *majorMax, *minorMin, *minorMax;
        double cm;
    };
    // Inch values: 0.25 in = 0.635 cm, 0.2 in = 0.508 cm, 0.3 in = 0.762 cm, 0.1 in = 0.254 cm.
    const Case cases[] = {
        {true, L"0.25", L"0.3", L"0.2", L"0.1", 0.0635},  // both minima present
        {true, L"", L"0.25", L"0.1", L"0.2", 0.0635},     // a minimum missing: both maxima
        {true, L"0.3", L"0.25", L"", L"0.2", 0.0635},     // likewise
        {false, L"0.3", L"0.25", L"", L"0.2", 0.127},     // old rule: only the minor maximum
        {false, L"", L"0.25", L"0.2", L"0.1", 0.0},       // old rule: the major stays missing
        {true, L"", L"", L"0.2", L"0.2", 0.0},
    };
    for (const Case& c : cases) {
        // The constructor starts with the newer depth rule switched on, so rows for the old rule
        // have to switch it off explicitly.
        KRVTQxAnsiThreadInfo t(L"2A", c.majorMin, c.majorMax, L"", L"", c.minorMin, c.minorMax, L"", L"");
        if (!c.postQuarn)
            t.unsetToUsePostQuarnRadialDepth();
        // The pointer difference prints the row's index in the table, which identifies the failing
        // case.
        EXPECT_NEAR(t.calculateRadialDepth(), c.cm, 1e-12) << c.postQuarn << " " << (&c - cases);
    }
}

TEST(ThreadKinds, RadialDepthForHoleFeature) {
    // The hole's diameter is already in centimetres, and half the gap up to the major minimum is
    // the depth: (0.61214 - 0.5) / 2 = 0.05607. A hole diameter of 0 yields 0 instead of half the
    // major diameter.
    const auto ansi = MakeAnsi(false, L"0.05", false); // major min 0.2410 in
    EXPECT_NEAR(ansi->calculateRadialDepthForHoleFeature(0.5), (0.2410 * 2.54 - 0.5) * 0.5, 1e-12);
    EXPECT_EQ(ansi->calculateRadialDepthForHoleFeature(0.0), 0.0);
    // Here a blank major minimum gives 0 although the major maximum is still set, so this method
    // has no fallback to the maxima, unlike calculateRadialDepth.
    ansi->SetMajorDiameterMin(L"");
    EXPECT_EQ(ansi->calculateRadialDepthForHoleFeature(0.5), 0.0);

    // The NPT depth adds the thread height to the wrench make-up diameter before subtracting the
    // hole: (0.9525 + 0.075184 - 0.9) / 2 = 0.063842. The plain radial depth is the thread height
    // alone.
    const auto npt = MakeNpt(false); // inch: wrench make-up diameter 0.3750, thread height 0.0296
    EXPECT_NEAR(npt->calculateRadialDepthForHoleFeature(0.9), std::fabs(0.3750 * 2.54 + 0.0296 * 2.54 - 0.9) * 0.5,
                1e-12);
    EXPECT_NEAR(npt->calculateRadialDepth(), 0.0296 * 2.54, 1e-12);
    EXPECT_NEAR(npt->calculateAxialPitch(), 0.0357 * 2.54, 1e-12);
    // Without a thread height the result is 0, not the half gap of 0.02625 that the diameters
    // alone would give.
    npt->SetThreadHeight(L"0");
    EXPECT_EQ(npt->calculateRadialDepthForHoleFeature(0.9), 0.0);

    const auto metricNpt = MakeNpt(true); // millimetres
    EXPECT_NEAR(metricNpt->calculateAxialPitch(), 0.00357, 1e-12);
}

TEST(ThreadFlags, FactoriesAndSetters) {
    // A default ANSI thread carries one bit, 0x1000, and has neither a unit nor a hole diameter
    // reference.
    EXPECT_EQ(KRVTQxAnsiThreadInfo().GetFlags(), 0x1000u);
    // The factory adds 0x800 for TPI and 0x8 for metric; an inch thread gets 0x10 in its place, as
    // the NPT line shows. Both factories also set 0x20 and 0x40, and neither sets a hole diameter
    // reference bit.
    EXPECT_EQ(MakeAnsi(true, L"20", true)->GetFlags(), 0x1000u | 0x800 | 0x40 | 0x20 | 0x8 | 0x4 | 0x2);
    EXPECT_EQ(MakeNpt(false)->GetFlags(), 0x1000u | 0x40 | 0x20 | 0x10);

    KRVTQxNptThreadInfo t;
    t.setToMetric();
    // Setting one unit must clear the other, since 0x8 and 0x10 together would make the thread
    // metric and inch at once.
    t.setToInch();
    EXPECT_TRUE(t.isInchThread());
    EXPECT_FALSE(t.isMMThread());
    t.setToMetric();
    EXPECT_EQ(t.GetFlags() & 0x18, 0x8u);
    t.setToStandardHole();
    t.setToCustomHole();
    EXPECT_TRUE(t.isCustomHole());
    // A mask of several bits counts as on when at least one of them is set: 0x8 is on here and
    // 0x4000 is not.
    EXPECT_TRUE(t.IsFlagOn(0x8 | 0x4000));
    EXPECT_FALSE(t.IsFlagOn(0x4000));
}

TEST(ThreadFlags, HoleDiameterReferenceKeepsOneBit) {
    KRVTQxAnsiThreadInfo t;
    EXPECT_EQ(t.GetHoleDiameterReference(), 0); // no bit reads as 0
    // Reference r is held as the single bit 0x80 << r within the mask 0x780, so 2 becomes 0x200.
    // The order of values matters: it ends on 1, which the loop over bad values expects to find
    // unchanged.
    for (std::int32_t r : {2, 0, 3, 1}) {
        t.setHoleDiameterReference(r);
        EXPECT_EQ(t.GetHoleDiameterReference(), r);
        EXPECT_EQ(t.GetFlags() & 0x780, 0x80u << r);
    }
    // Values outside 0 to 3 are ignored and the previous reference stays.
    for (std::int32_t bad : {-1, 4, 1000}) {
        t.setHoleDiameterReference(bad);
        EXPECT_EQ(t.GetHoleDiameterReference(), 1) << bad;
    }
    // SetFlag adds bits without clearing others in the group, so 0x100, 0x200 and 0x400 are now
    // all set.
    t.SetFlag(0x200 | 0x400);
    EXPECT_EQ(t.GetHoleDiameterReference(), 1); // the lowest bit wins
}

TEST(ThreadDuplicate, CopiesTheNamedFlagsOnlyAndKeepsTheRest) {
    const auto source = MakeAnsi(true, L"20", false);
    source->setHoleDiameterReference(2);
    source->setHoleThreadDepth(1.25);
    source->SetThreadDepth(L"0.5");
    source->SetHoleMajorDiameter(L"0.26");
    source->SetRawCustomThreadDesignation(L"custom");

    KRVTQxAnsiThreadInfo target;
    target.SetFlag(0x1 | 0x100000); // named by no rule: stay
    target.Duplicate(*source);
    EXPECT_EQ(target.GetFlags(), (source->GetFlags() | 0x1 | 0x100000));
    // Equality holds although the target has two extra bits, so 0x1 and 0x100000 take no part in
    // the comparison.
    EXPECT_TRUE(target.isEqualTo(*source));
    EXPECT_EQ(target.GetRawCustomThreadDesignation(), L"custom");
    EXPECT_EQ(target.GetCustomThreadDesignation(), L"custom");
    EXPECT_EQ(target.GetMajorDiameterMax(), L"0.2500");
    EXPECT_EQ(target.GetMinorDiameterMin(), L"0.196");

    // A source with no unit bit: the common rule keeps the target's unit, the
    // ANSI rule then makes it inch.
    KRVTQxNptThreadInfo unitless;
    unitless.UnsetFlag(0x18);
    KRVTQxNptThreadInfo nptTarget;
    nptTarget.setToMetric();
    nptTarget.Duplicate(unitless);
    EXPECT_TRUE(nptTarget.isMMThread());
    KRVTQxAnsiThreadInfo ansiTarget;
    ansiTarget.setToMetric();
    // The source is NPT, yet the ANSI target still applies its own unit rule, and its metric
    // setting is lost.
    ansiTarget.Duplicate(unitless);
    EXPECT_TRUE(ansiTarget.isInchThread());
    EXPECT_FALSE(ansiTarget.isMMThread());
}

TEST(ThreadDuplicate, OntoItselfOnlyNormalisesFlags) {
    const auto t = MakeAnsi(false, L"1.5", true);
    t->UnsetFlag(0x18);
    t->SetFlag(0x100 | 0x400);
    // Copying onto itself must not lose the strings, and it still cleans up the flags: of 0x100
    // and 0x400 the lower bit survives, and a missing unit becomes inch.
    t->Duplicate(*t);
    EXPECT_EQ(t->GetClass(), L"2B");
    EXPECT_EQ(t->GetHoleDiameterReference(), 1);
    EXPECT_EQ(t->GetFlags() & 0x780, 0x100u);
    EXPECT_TRUE(t->isInchThread()); // the ANSI rule: no metric bit means inch
}

TEST(ThreadDuplicate, AcrossKindsCopiesOnlyTheCommonPart) {
    const auto npt = MakeNpt(false);
    const auto ansi = MakeAnsi(false, L"1.5", true);
    KRVTQxAnsiThreadInfo ansiCopy(*ansi);
    // Nominal diameter belongs to the common part and is overwritten; the class exists just for
    // ANSI threads, so an NPT source has nothing to put there.
    ansiCopy.Duplicate(*npt);
    EXPECT_EQ(ansiCopy.GetNominalDiameter(), L"1/8");
    EXPECT_EQ(ansiCopy.GetClass(), L"2B"); // its own strings stay

    KRVTQxNptThreadInfo nptCopy(*npt);
    nptCopy.Duplicate(*ansi);
    EXPECT_EQ(nptCopy.GetPitch(), L"1/4-20 UNC");
    EXPECT_EQ(nptCopy.GetTaperAngle(), L"1.7899");
}

TEST(ThreadMake, CopiesByKindAndLeavesOutAloneForOtherKinds) {
    const auto ansi = MakeAnsi(true, L"20", false);
    const auto npt = MakeNpt(true);
    for (const KRVTQxThreadInfo* source : {static_cast<const KRVTQxThreadInfo*>(ansi.get()),
                                           static_cast<const KRVTQxThreadInfo*>(npt.get())}) {
        // make allocates the copy and the caller must delete it, hence the unique_ptr once the
        // pointer is known not to be null.
        KRVTQxThreadInfo* out = nullptr;
        KRVTQxThreadInfo::make(*source, out);
        ASSERT_NE(out, nullptr);
        std::unique_ptr<KRVTQxThreadInfo> owned(out);
        EXPECT_EQ(out->isAnsiThread(), source->isAnsiThread());
        EXPECT_TRUE(out->isEqualTo(*source));
        EXPECT_TRUE(source->isEqualTo(*out));
    }
    // A non-null start value reveals an output that was cleared as well as one that was replaced.
    // The pointer still belongs to ansi, so it must not be wrapped a second time.
    KRVTQxThreadInfo* const sentinel = ansi.get();
    KRVTQxThreadInfo* out = sentinel;
    KRVTQxThreadInfo::make(ForeignThread(false), out);
    EXPECT_EQ(out, sentinel);
}

TEST(ThreadMake, ConstructorAndFactoryTakeMinimaFirstAndMinorFirst) {
    // The constructor takes the major pair first and the factory the minor pair first. All these
    // parameters are wide strings, so a mix-up would compile; the distinct labels make it visible.
    const KRVTQxAnsiThreadInfo byConstructor(L"2A", L"maj-", L"maj+", L"pit-", L"pit+", L"min-", L"min+", L"tap",
                                             L"raw");
    KRVTQxAnsiThreadInfo* made = nullptr;
    KRVTQxAnsiThreadInfo::make(L"", L"", L"", L"", L"raw", false, L"2A", L"min-", L"min+", L"pit-", L"pit+", L"maj-",
                               L"maj+", L"tap", false, false, false, made);
    std::unique_ptr<KRVTQxAnsiThreadInfo> owned(made);
    for (const KRVTQxAnsiThreadInfo* t : {&byConstructor, static_cast<const KRVTQxAnsiThreadInfo*>(made)}) {
        EXPECT_EQ(t->GetMajorDiameterMin(), L"maj-");
        EXPECT_EQ(t->GetMajorDiameterMax(), L"maj+");
        EXPECT_EQ(t->GetPitchDiameterMin(), L"pit-");
        EXPECT_EQ(t->GetPitchDiameterMax(), L"pit+");
        EXPECT_EQ(t->GetMinorDiameterMin(), L"min-");
        EXPECT_EQ(t->GetMinorDiameterMax(), L"min+");
        EXPECT_EQ(t->GetTapDrillDiameter(), L"tap");
    }
    // Filled beforehand, so the output that does not apply has to be cleared by the call.
    std::wstring tpi = L"x", pitch = L"x";
    made->GetTPIorPitch(tpi, pitch);
    EXPECT_EQ(tpi, L"");
    EXPECT_EQ(pitch, L"raw");
    // One raw text is stored, and the flag alone decides whether it is reported as TPI or as
    // pitch.
    made->SetToUseTPIforPitchInfo();
    made->GetTPIorPitch(tpi, pitch);
    EXPECT_EQ(tpi, L"raw");
    EXPECT_EQ(pitch, L"");
}

TEST(ThreadEquality, AcrossKindsIsNeverTrue) {
    const auto ansi = MakeAnsi(false, L"1.5", true);
    const auto npt = MakeNpt(true);
    // Pitch text and nominal diameter are made to agree, so these two fields cannot be what tells
    // the threads apart.
    npt->SetPitch(ansi->GetPitch());
    npt->SetNominalDiameter(ansi->GetNominalDiameter());
    EXPECT_FALSE(ansi->isEqualTo(*npt));
    EXPECT_FALSE(npt->isEqualTo(*ansi));

    // A kind that claims to be ANSI without being one is not read as ANSI.
    ForeignThread impostor(true);
    // The common fields now match those of the ANSI thread, and isAnsiThread answers true, yet the
    // comparison must still answer false.
    impostor.Duplicate(*ansi);
    EXPECT_FALSE(ansi->isEqualTo(impostor));
    EXPECT_FALSE(npt->isEqualTo(impostor));
}

TEST(ThreadEquality, EachComparedValueMatters) {
    using Change = void (*)(KRVTQxAnsiThreadInfo&);
    struct Case {
        const char* what;
        Change change;
        bool stillEqual;
    };
    // The base thread is metric and uses a pitch, so switching to inch or TPI is a real change.
    // The hole depth of 1e-300 shows that depths are compared without a tolerance. The depth rule
    // is passed over, and a custom designation equal to the pitch text counts as no change.
    const Case cases[] = {
        {"nominal", [](KRVTQxAnsiThreadInfo& t) { t.SetNominalDiameter(L"x"); }, false},
        {"tab", [](KRVTQxAnsiThreadInfo& t) { t.SetTabName(L"x"); }, false},
        {"depth", [](KRVTQxAnsiThreadInfo& t) { t.SetThreadDepth(L"x"); }, false},
        {"hole depth", [](KRVTQxAnsiThreadInfo& t) { t.setHoleThreadDepth(1e-300); }, false},
        {"hole major", [](KRVTQxAnsiThreadInfo& t) { t.SetHoleMajorDiameter(L"x"); }, false},
        {"hand", [](KRVTQxAnsiThreadInfo& t) { t.setLeftHanded(); }, false},
        {"side", [](KRVTQxAnsiThreadInfo& t) { t.setExternal(); }, false},
        {"unit", [](KRVTQxAnsiThreadInfo& t) { t.setToInch(); }, false},
        {"length", [](KRVTQxAnsiThreadInfo& t) { t.unsetToFullLength(); }, false},
        {"hole kind", [](KRVTQxAnsiThreadInfo& t) { t.setToCustomHole(); }, false},
        {"reference", [](KRVTQxAnsiThreadInfo& t) { t.setHoleDiameterReference(3); }, false},
        {"class", [](KRVTQxAnsiThreadInfo& t) { t.SetClass(L"x"); }, false},
        {"tap drill", [](KRVTQxAnsiThreadInfo& t) { t.SetTapDrillDiameter(L"x"); }, false},
        {"tpi flag", [](KRVTQxAnsiThreadInfo& t) { t.SetToUseTPIforPitchInfo(); }, false},
        {"depth rule", [](KRVTQxAnsiThreadInfo& t) { t.unsetToUsePostQuarnRadialDepth(); }, true},
        {"custom equal to designation", [](KRVTQxAnsiThreadInfo& t) { t.SetRawCustomThreadDesignation(t.GetPitch()); },
         true},
        {"custom", [](KRVTQxAnsiThreadInfo& t) { t.SetRawCustomThreadDesignation(L"x"); }, false},
    };
    const auto base = MakeAnsi(false, L"1.5", true);
    for (const Case& c : cases) {
        // A fresh copy for each row keeps changes from piling up, and the first check makes sure
        // that any later difference comes from this row's change.
        KRVTQxAnsiThreadInfo changed(*base);
        ASSERT_TRUE(changed.isEqualTo(*base));
        c.change(changed);
        EXPECT_EQ(changed.isEqualTo(*base), c.stillEqual) << c.what;
        EXPECT_EQ(base->isEqualTo(changed), c.stillEqual) << c.what;
    }

    const auto npt = MakeNpt(false);
    KRVTQxNptThreadInfo other(*npt);
    EXPECT_TRUE(other.isEqualTo(*npt));
    // One of the NPT thread's own strings, so the comparison has to reach beyond the common part.
    other.SetVanishThread(L"x");
    EXPECT_FALSE(other.isEqualTo(*npt));
}

} // namespace
