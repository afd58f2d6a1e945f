/*
 * Turns the text values of a thread table into lengths in centimetres, and copies, compares and
 * builds the two kinds of thread description. Table strings are stored untouched and parsed again
 * on each calculation, so a changed string or unit flag takes effect at once. Unit, hand, side and
 * hole choices share one flag word in the base class, and the unit flags decide how most strings
 * are scaled. The base Duplicate and isEqualTo handle the common part; each derived override calls
 * them first or as part of its test, then deals with its own string array. The factories return
 * objects made with new, which the caller must delete.
 */
#include "attributes/ThreadInfo.h"

#include <clocale>
#include <cmath>
#include <locale.h>
#include <wchar.h>

namespace {

// The leading number of the string as the "C" locale reads it (decimal point
// '.'), whatever the process or thread locale is; the process locale is never
// switched, so other threads and the application's own formatting are untouched.
double LeadingNumber(const std::wstring& text) {
    // Created once, on the first call, and kept for the life of the process, so later calls pay
    // nothing for it. C++ makes this initialisation thread-safe.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    // If the locale object can't be created, parsing falls back to the current locale, where the
    // decimal point may be a different character.
    if (cLocale == static_cast<locale_t>(nullptr))
        return std::wcstod(text.c_str(), nullptr);
    // Parsing stops at the first character that can't belong to the number, so "20UNC" gives 20,
    // and text with no leading number gives 0.
    return wcstod_l(text.c_str(), nullptr, cLocale);
}

constexpr double c_cmPerInch = 2.54;
constexpr double c_mmPerCm = 10.0;

} // namespace

// ---------------------------------------------------------------------------
// Number conversions

void KRVTQxThreadInfo::ThreadValueToCentimetres(const std::wstring& value, bool inch, double& out) {
    if (value.empty()) {
        out = 0.0;
        return;
    }
    // The caller's string is const, so the separator is replaced in a copy. For example, "12,7"
    // becomes "12.7" and gives 1.27 cm as millimetres, while "0,5" in inches gives 1.27 cm.
    std::wstring copy = value;
    const std::size_t comma = copy.find(L',');
    // A comma in last place is left alone and simply ends the number. Later commas are left too,
    // so "1,234,5" reads as 1.234.
    if (comma != std::wstring::npos && comma + 1 < copy.size())
        copy[comma] = L'.';
    const double number = LeadingNumber(copy);
    out = inch ? number * c_cmPerInch : number / c_mmPerCm;
}

double KRVTQxThreadInfo::ParseThreadValue(const std::wstring& value) {
    if (value.empty())
        return 0.0;
    std::wstring copy = value;
    if (copy.size() >= 2) {
        int separators = 0;
        // The loop stops before the last character, so a trailing separator is neither replaced
        // nor counted: "20." still reads as 20.
        for (std::size_t i = 0; i + 1 < copy.size(); ++i) {
            // The comma is replaced before the test for a point, so both kinds of separator go
            // into one count.
            if (copy[i] == L',')
                copy[i] = L'.';
            if (copy[i] == L'.')
                ++separators;
        }
        // With two separators it is unclear which one is the decimal point, so "1,234.5" gives 0
        // rather than a wrong number. Callers have to treat 0 as no usable value.
        if (separators > 1)
            return 0.0;
    }
    return LeadingNumber(copy);
}

// ---------------------------------------------------------------------------
// The common part

KRVTQxThreadInfo::~KRVTQxThreadInfo() = default;

// Delegating to the default constructor gives the flags their initial value first, which matters
// because Duplicate changes only some of the bits.
KRVTQxThreadInfo::KRVTQxThreadInfo(const KRVTQxThreadInfo& source) : KRVTQxThreadInfo() {
    KRVTQxThreadInfo::Duplicate(source);
}

KRVTQxThreadInfo& KRVTQxThreadInfo::operator=(const KRVTQxThreadInfo& source) {
    // The qualified call bypasses virtual dispatch, so assigning through the base copies the
    // common part only.
    KRVTQxThreadInfo::Duplicate(source);
    return *this;
}

// Clears as well as sets, so the target follows the source either way. Pass a single bit: with a
// wider mask, one bit set in the source would set them all here.
void KRVTQxThreadInfo::CopyFlag(const KRVTQxThreadInfo& source, std::uint32_t mask) {
    if (source.IsFlagOn(mask))
        SetFlag(mask);
    else
        UnsetFlag(mask);
}

// Flags are copied one rule at a time, so bits that no rule names stay as they were.
void KRVTQxThreadInfo::Duplicate(const KRVTQxThreadInfo& source) {
    m_nominalDiameter = source.m_nominalDiameter;
    m_pitch = source.m_pitch;
    CopyFlag(source, eRightHanded);
    CopyFlag(source, eInternal);
    m_tabName = source.m_tabName;
    // A source with neither unit flag leaves this object's unit as it was. The setters keep the
    // two flags exclusive, which copying them separately would not guarantee.
    if (source.isMMThread())
        setToMetric();
    else if (source.isInchThread())
        setToInch();
    CopyFlag(source, eFullLength);
    m_threadDepth = source.m_threadDepth;
    CopyFlag(source, eStandardHole);
    CopyFlag(source, ePostQuarnRadialDepth);
    // Going through the getter and setter leaves exactly one reference bit set. A source with none
    // reads as 0, so the copy gets bit 0x80 and still reports the same reference.
    setHoleDiameterReference(source.GetHoleDiameterReference());
    m_holeThreadDepth = source.m_holeThreadDepth;
    m_holeMajorDiameter = source.m_holeMajorDiameter;
    m_rawCustomThreadDesignation = source.m_rawCustomThreadDesignation;
    CopyFlag(source, eTPIforPitchInfo);
}

// Strings and depths must match exactly, with no tolerance. Designations are compared as they are
// shown, so an empty custom designation equals one that spells out the thread designation. The
// flag for threads per inch is left to the ANSI override.
bool KRVTQxThreadInfo::isEqualTo(const KRVTQxThreadInfo& other) const {
    if (m_nominalDiameter != other.m_nominalDiameter || m_pitch != other.m_pitch ||
        GetCustomThreadDesignation() != other.GetCustomThreadDesignation() || m_tabName != other.m_tabName ||
        m_threadDepth != other.m_threadDepth)
        return false;
    for (std::uint32_t mask : {eRightHanded, eInternal, eInch, eMetric, eFullLength, eStandardHole})
        if (IsFlagOn(mask) != other.IsFlagOn(mask))
            return false;
    return GetHoleDiameterReference() == other.GetHoleDiameterReference() &&
           m_holeThreadDepth == other.m_holeThreadDepth && m_holeMajorDiameter == other.m_holeMajorDiameter;
}

// Chooses the class by the source's virtual kind tests, not by its C++ type. Set out to null
// before the call if you need to detect a source of neither kind.
void KRVTQxThreadInfo::make(const KRVTQxThreadInfo& source, KRVTQxThreadInfo*& out) {
    KRVTQxThreadInfo* made = nullptr;
    if (source.isAnsiThread())
        made = new KRVTQxAnsiThreadInfo();
    else if (source.isNPTThread())
        made = new KRVTQxNptThreadInfo();
    else
        return;
    // Duplicate is virtual, so the derived override runs and the kind's own strings are copied
    // along with the common part.
    made->Duplicate(source);
    out = made;
}

std::wstring KRVTQxThreadInfo::GetCustomThreadDesignation() const {
    return m_rawCustomThreadDesignation.empty() ? GetThreadDesignation() : m_rawCustomThreadDesignation;
}

std::int32_t KRVTQxThreadInfo::GetHoleDiameterReference() const {
    // The references occupy 0x80, 0x100, 0x200 and 0x400, so reference 2 is found at 0x80 << 2 =
    // 0x200.
    for (std::int32_t r = 0; r < 4; ++r)
        if (IsFlagOn(eHoleDiameterReference0 << r))
            return r;
    return 0;
}

void KRVTQxThreadInfo::setHoleDiameterReference(std::int32_t reference) {
    if (reference < 0 || reference > 3)
        return;
    // All four bits are cleared first because the getter takes the lowest one set. If 0x80 stayed
    // on, setting reference 2 would still read back as 0.
    UnsetFlag(eHoleDiameterReferenceAll);
    SetFlag(eHoleDiameterReference0 << reference);
}

// Meant for a newly built object: a false rightHanded clears nothing and relies on the bit being
// off from the start. A right-handed, internal, metric thread ends with 0x106E, which includes the
// initial 0x1000.
void KRVTQxThreadInfo::SetMadeFlags(bool rightHanded, bool internal, bool metric) {
    if (rightHanded)
        setRightHanded();
    if (internal)
        setInternal();
    else
        setExternal();
    if (metric)
        setToMetric();
    else
        setToInch();
    setToStandardHole();
    setToFullLength();
}

// ---------------------------------------------------------------------------
// ANSI threads

KRVTQxAnsiThreadInfo::KRVTQxAnsiThreadInfo(const std::wstring& threadClass, const std::wstring& majorDiameterMin,
                                           const std::wstring& majorDiameterMax, const std::wstring& pitchDiameterMin,
                                           const std::wstring& pitchDiameterMax, const std::wstring& minorDiameterMin,
                                           const std::wstring& minorDiameterMax, const std::wstring& tapDrillDiameter,
                                           const std::wstring& rawTPIorPitch)
    : m_text{threadClass,      majorDiameterMax, majorDiameterMin, pitchDiameterMax, pitchDiameterMin,
             minorDiameterMax, minorDiameterMin, tapDrillDiameter, rawTPIorPitch} {}

// The base is default-constructed here because Duplicate copies the common part as well as the
// strings.
KRVTQxAnsiThreadInfo::KRVTQxAnsiThreadInfo(const KRVTQxAnsiThreadInfo& source) : KRVTQxThreadInfo() {
    KRVTQxAnsiThreadInfo::Duplicate(source);
}

KRVTQxAnsiThreadInfo& KRVTQxAnsiThreadInfo::operator=(const KRVTQxAnsiThreadInfo& source) {
    KRVTQxAnsiThreadInfo::Duplicate(source);
    return *this;
}

KRVTQxAnsiThreadInfo::~KRVTQxAnsiThreadInfo() = default;

std::wstring KRVTQxAnsiThreadInfo::GetThreadDesignation() const { return GetPitch(); }

void KRVTQxAnsiThreadInfo::Duplicate(const KRVTQxThreadInfo& source) {
    KRVTQxThreadInfo::Duplicate(source);
    // Only an ANSI source has these strings.
    if (const auto* ansi = dynamic_cast<const KRVTQxAnsiThreadInfo*>(&source))
        m_text = ansi->m_text;
    // The base copy leaves the unit alone when the source has none. Here that case becomes inch,
    // in line with Centimetres, which treats every thread not marked metric as inch.
    if (source.isMMThread())
        setToMetric();
    else
        setToInch();
}

void KRVTQxAnsiThreadInfo::make(const std::wstring& tabName, const std::wstring& nominalDiameter,
                                const std::wstring& pitch, const std::wstring& rawCustomThreadDesignation,
                                const std::wstring& rawTPIorPitch, bool useTPI, const std::wstring& threadClass,
                                const std::wstring& minorDiameterMin, const std::wstring& minorDiameterMax,
                                const std::wstring& pitchDiameterMin, const std::wstring& pitchDiameterMax,
                                const std::wstring& majorDiameterMin, const std::wstring& majorDiameterMax,
                                const std::wstring& tapDrillDiameter, bool rightHanded, bool internal, bool metric,
                                KRVTQxAnsiThreadInfo*& out) {
    // Cleared first so that the caller doesn't keep an old pointer if an allocation throws.
    out = nullptr;
    // The argument order changes here: this function receives minor diameters first, the
    // constructor wants major ones first, and the array stores max before min. All are strings, so
    // the compiler won't catch a swap.
    auto* made = new KRVTQxAnsiThreadInfo(threadClass, majorDiameterMin, majorDiameterMax, pitchDiameterMin,
                                          pitchDiameterMax, minorDiameterMin, minorDiameterMax, tapDrillDiameter,
                                          rawTPIorPitch);
    made->SetTabName(tabName);
    made->SetNominalDiameter(nominalDiameter);
    made->SetPitch(pitch);
    made->SetRawCustomThreadDesignation(rawCustomThreadDesignation);
    if (useTPI)
        made->SetToUseTPIforPitchInfo();
    else
        made->SetToUsePitchforPitchInfo();
    made->SetMadeFlags(rightHanded, internal, metric);
    out = made;
}

void KRVTQxAnsiThreadInfo::GetTPIorPitch(std::wstring& tpi, std::wstring& pitch) const {
    if (UseTPIforPitchInfo()) {
        tpi = GetRawTPIorPitch();
        pitch.clear();
    } else {
        tpi.clear();
        pitch = GetRawTPIorPitch();
    }
}

// Reads one stored limit in the thread's own unit; an empty field gives 0, which the depth
// calculations take as missing.
double KRVTQxAnsiThreadInfo::Centimetres(EText field) const {
    double cm = 0.0;
    ThreadValueToCentimetres(m_text[field], !isMMThread(), cm);
    return cm;
}

// Threads per inch are inverted whatever the unit flag says: "20" gives 2.54 / 20 = 0.127 cm. A
// count that reads as zero or less gives 0.1 cm, which also avoids a division by zero. A pitch is
// scaled by unit, so metric "1,5" gives 0.15 cm. An empty raw string gives 0 in both modes.
double KRVTQxAnsiThreadInfo::calculateAxialPitch() const {
    std::wstring tpi, pitch;
    GetTPIorPitch(tpi, pitch);
    if (!tpi.empty()) {
        const double threadsPerInch = ParseThreadValue(tpi);
        return threadsPerInch > 0.0 ? c_cmPerInch / threadsPerInch : 0.1;
    }
    const double value = ParseThreadValue(pitch);
    return isMMThread() ? value * 0.1 : value * c_cmPerInch;
}

// Half the difference between major and minor diameter, or 0 if either is missing. Metric limits
// of 10 and 8.5 give (1.0 - 0.85) / 2 = 0.075 cm.
double KRVTQxAnsiThreadInfo::calculateRadialDepth() const {
    double major = Centimetres(eMajorDiameterMin);
    double minor = Centimetres(eMinorDiameterMin);
    if (UsePostQuarnRadialDepth()) {
        // Both limits are replaced together, so a minimum is never paired with a maximum. With the
        // flag off, only the minor diameter has a fallback and a missing minimum major diameter
        // gives 0.
        if (major == 0.0 || minor == 0.0) {
            major = Centimetres(eMajorDiameterMax);
            minor = Centimetres(eMinorDiameterMax);
        }
    } else if (minor == 0.0) {
        minor = Centimetres(eMinorDiameterMax);
    }
    return major != 0.0 && minor != 0.0 ? std::fabs(major - minor) * 0.5 : 0.0;
}

// The hole diameter takes the place of the minor diameter and must already be in centimetres,
// since it is not converted.
double KRVTQxAnsiThreadInfo::calculateRadialDepthForHoleFeature(double holeDiameter) const {
    const double major = Centimetres(eMajorDiameterMin);
    return major == 0.0 || holeDiameter == 0.0 ? 0.0 : std::fabs(major - holeDiameter) * 0.5;
}

bool KRVTQxAnsiThreadInfo::isEqualTo(const KRVTQxThreadInfo& other) const {
    const auto* ansi = dynamic_cast<const KRVTQxAnsiThreadInfo*>(&other);
    if (ansi == nullptr || other.isNPTThread() || !KRVTQxThreadInfo::isEqualTo(other))
        return false;
    // Compared as text, so "1.5" and "1,5" count as different although both parse to the same
    // number.
    return m_text == ansi->m_text && UseTPIforPitchInfo() == other.UseTPIforPitchInfo();
}

// ---------------------------------------------------------------------------
// NPT threads

KRVTQxNptThreadInfo::KRVTQxNptThreadInfo(
    const std::wstring& outsidePipeDiameter, const std::wstring& threadsPerInch, const std::wstring& extPitchDiameter,
    const std::wstring& heightEngagementLength, const std::wstring& heightEngagementDiameter,
    const std::wstring& effectiveLength, const std::wstring& effectiveLengthDiameter,
    const std::wstring& wrenchMakeUpLength, const std::wstring& wrenchMakeUpDiameter, const std::wstring& vanishThread,
    const std::wstring& overallLengthExt, const std::wstring& nominalPerfectExtLength,
    const std::wstring& nominalPerfectExtDiameter, const std::wstring& threadHeight,
    const std::wstring& basicMinorDiameter, const std::wstring& tapDrillDiameter, const std::wstring& taperAngle)
    : m_text{outsidePipeDiameter,     threadsPerInch,          extPitchDiameter,          heightEngagementLength,
             heightEngagementDiameter, effectiveLength,         effectiveLengthDiameter,   wrenchMakeUpLength,
             wrenchMakeUpDiameter,     vanishThread,            overallLengthExt,          nominalPerfectExtLength,
             nominalPerfectExtDiameter, threadHeight,           basicMinorDiameter,        tapDrillDiameter,
             taperAngle} {}

KRVTQxNptThreadInfo::KRVTQxNptThreadInfo(const KRVTQxNptThreadInfo& source) : KRVTQxThreadInfo() {
    KRVTQxNptThreadInfo::Duplicate(source);
}

KRVTQxNptThreadInfo& KRVTQxNptThreadInfo::operator=(const KRVTQxNptThreadInfo& source) {
    KRVTQxNptThreadInfo::Duplicate(source);
    return *this;
}

KRVTQxNptThreadInfo::~KRVTQxNptThreadInfo() = default;

// This is also what the custom designation falls back to, so it takes part in the base equality
// test.
std::wstring KRVTQxNptThreadInfo::GetThreadDesignation() const { return GetNominalDiameter(); }

void KRVTQxNptThreadInfo::Duplicate(const KRVTQxThreadInfo& source) {
    KRVTQxThreadInfo::Duplicate(source);
    // Only an NPT source has these strings.
    if (const auto* npt = dynamic_cast<const KRVTQxNptThreadInfo*>(&source))
        m_text = npt->m_text;
}

void KRVTQxNptThreadInfo::make(
    const std::wstring& tabName, const std::wstring& nominalDiameter, const std::wstring& pitch,
    const std::wstring& rawCustomThreadDesignation, const std::wstring& outsidePipeDiameter,
    const std::wstring& threadsPerInch, const std::wstring& extPitchDiameter, const std::wstring& heightEngagementLength,
    const std::wstring& heightEngagementDiameter, const std::wstring& effectiveLength,
    const std::wstring& effectiveLengthDiameter, const std::wstring& wrenchMakeUpLength,
    const std::wstring& wrenchMakeUpDiameter, const std::wstring& vanishThread, const std::wstring& overallLengthExt,
    const std::wstring& nominalPerfectExtLength, const std::wstring& nominalPerfectExtDiameter,
    const std::wstring& threadHeight, const std::wstring& basicMinorDiameter, const std::wstring& tapDrillDiameter,
    const std::wstring& taperAngle, bool rightHanded, bool internal, bool metric, KRVTQxNptThreadInfo*& out) {
    out = nullptr;
    // Here the arguments, the constructor and the string array all share one order; a new field
    // must go in the same place in each.
    auto* made = new KRVTQxNptThreadInfo(outsidePipeDiameter, threadsPerInch, extPitchDiameter, heightEngagementLength,
                                         heightEngagementDiameter, effectiveLength, effectiveLengthDiameter,
                                         wrenchMakeUpLength, wrenchMakeUpDiameter, vanishThread, overallLengthExt,
                                         nominalPerfectExtLength, nominalPerfectExtDiameter, threadHeight,
                                         basicMinorDiameter, tapDrillDiameter, taperAngle);
    made->SetTabName(tabName);
    made->SetNominalDiameter(nominalDiameter);
    made->SetPitch(pitch);
    made->SetRawCustomThreadDesignation(rawCustomThreadDesignation);
    made->SetMadeFlags(rightHanded, internal, metric);
    out = made;
}

// Only a thread flagged as inch is scaled by 2.54. With no unit flag the value is read as
// millimetres, unlike in the ANSI class.
double KRVTQxNptThreadInfo::Centimetres(const std::wstring& value) const {
    double cm = 0.0;
    ThreadValueToCentimetres(value, isInchThread(), cm);
    return cm;
}

// Uses the common pitch string, not the threads-per-inch field, so the pitch must be given as a
// length.
double KRVTQxNptThreadInfo::calculateAxialPitch() const { return Centimetres(GetPitch()); }

// The thread height is already a radial measure, so it is not halved.
double KRVTQxNptThreadInfo::calculateRadialDepth() const { return Centimetres(GetThreadHeight()); }

double KRVTQxNptThreadInfo::calculateRadialDepthForHoleFeature(double holeDiameter) const {
    const double wrench = Centimetres(GetWrenchMakeUpDiameter());
    const double height = Centimetres(GetThreadHeight());
    if (wrench == 0.0 || height == 0.0 || holeDiameter == 0.0)
        return 0.0;
    // The height is added to the wrench make-up diameter before the hole is subtracted. With 0.5
    // and 0.1 inch and a 1.3 cm hole, the result is (1.27 + 0.254 - 1.3) / 2 = 0.112 cm.
    return std::fabs(wrench + height - holeDiameter) * 0.5;
}

bool KRVTQxNptThreadInfo::isEqualTo(const KRVTQxThreadInfo& other) const {
    const auto* npt = dynamic_cast<const KRVTQxNptThreadInfo*>(&other);
    if (npt == nullptr || other.isAnsiThread() || !KRVTQxThreadInfo::isEqualTo(other))
        return false;
    return m_text == npt->m_text;
}
