#pragma once

// The description of a thread on a threaded face. Values are kept as the wide
// strings in which the application's thread tables give them; the few numbers the
// library needs (axial pitch, radial depth) are worked out on demand, in
// centimetres.

#include <array>
#include <cstdint>
#include <string>

// Declares GetName/SetName over one stored string.
#define DWTQ_THREAD_TEXT(Name, field)                                                                                  \
    const std::wstring& Get##Name() const { return field; }                                                            \
    void Set##Name(const std::wstring& value) { field = value; }

class KRVTQxThreadInfo {
public:
    enum EFlag : std::uint32_t {
        eRightHanded = 0x2,
        eInternal = 0x4,
        eMetric = 0x8,
        eInch = 0x10,
        eFullLength = 0x20,
        eStandardHole = 0x40,
        eHoleDiameterReference0 = 0x80, // references 1 to 3 are the next three bits
        eHoleDiameterReferenceAll = 0x780,
        eTPIforPitchInfo = 0x800,
        ePostQuarnRadialDepth = 0x1000
    };

    virtual ~KRVTQxThreadInfo();

    virtual std::wstring GetThreadDesignation() const = 0;
    virtual bool isNPTThread() const = 0;
    virtual bool isAnsiThread() const = 0;
    virtual void Duplicate(const KRVTQxThreadInfo& source);
    virtual double calculateAxialPitch() const = 0;
    virtual double calculateRadialDepth() const = 0;
    virtual double calculateRadialDepthForHoleFeature(double holeDiameter) const = 0;
    virtual bool isEqualTo(const KRVTQxThreadInfo& other) const;

    // A new ANSI or NPT copy of the source in out (the caller owns it); out is left
    // alone when the source is of neither kind.
    static void make(const KRVTQxThreadInfo& source, KRVTQxThreadInfo*& out);

    DWTQ_THREAD_TEXT(NominalDiameter, m_nominalDiameter)
    DWTQ_THREAD_TEXT(Pitch, m_pitch)
    DWTQ_THREAD_TEXT(RawCustomThreadDesignation, m_rawCustomThreadDesignation)
    DWTQ_THREAD_TEXT(TabName, m_tabName)
    DWTQ_THREAD_TEXT(ThreadDepth, m_threadDepth)
    DWTQ_THREAD_TEXT(HoleMajorDiameter, m_holeMajorDiameter)
    double GetHoleThreadDepth() const { return m_holeThreadDepth; }
    void setHoleThreadDepth(double depth) { m_holeThreadDepth = depth; }

    // The raw custom designation when there is one, else the thread designation.
    std::wstring GetCustomThreadDesignation() const;

    std::uint32_t GetFlags() const { return m_flags; }
    bool IsFlagOn(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    void SetFlag(std::uint32_t mask) { m_flags |= mask; }
    void UnsetFlag(std::uint32_t mask) { m_flags &= ~mask; }

    bool isRightHanded() const { return IsFlagOn(eRightHanded); }
    void setRightHanded() { SetFlag(eRightHanded); }
    void setLeftHanded() { UnsetFlag(eRightHanded); }
    bool isInternal() const { return IsFlagOn(eInternal); }
    void setInternal() { SetFlag(eInternal); }
    void setExternal() { UnsetFlag(eInternal); }
    bool isMMThread() const { return IsFlagOn(eMetric); }
    void setToMetric() { SetFlag(eMetric); UnsetFlag(eInch); }
    bool isInchThread() const { return IsFlagOn(eInch); }
    void setToInch() { SetFlag(eInch); UnsetFlag(eMetric); }
    bool isFullLength() const { return IsFlagOn(eFullLength); }
    void setToFullLength() { SetFlag(eFullLength); }
    void unsetToFullLength() { UnsetFlag(eFullLength); }
    bool isStandardHole() const { return IsFlagOn(eStandardHole); }
    void setToStandardHole() { SetFlag(eStandardHole); }
    bool isCustomHole() const { return !IsFlagOn(eStandardHole); }
    void setToCustomHole() { UnsetFlag(eStandardHole); }
    bool UseTPIforPitchInfo() const { return IsFlagOn(eTPIforPitchInfo); }
    void SetToUseTPIforPitchInfo() { SetFlag(eTPIforPitchInfo); }
    void SetToUsePitchforPitchInfo() { UnsetFlag(eTPIforPitchInfo); }
    bool UsePostQuarnRadialDepth() const { return IsFlagOn(ePostQuarnRadialDepth); }
    void setToUsePostQuarnRadialDepth() { SetFlag(ePostQuarnRadialDepth); }
    void unsetToUsePostQuarnRadialDepth() { UnsetFlag(ePostQuarnRadialDepth); }

    // 0 to 3; the lowest reference bit set wins, none reads as 0.
    std::int32_t GetHoleDiameterReference() const;
    // Values outside 0 to 3 change nothing.
    void setHoleDiameterReference(std::int32_t reference);

    // A thread-table value in centimetres: 0 for an empty string; the first ','
    // before the last character reads as a decimal point; the leading number
    // counts, the rest is ignored; inch values are multiplied by 2.54, millimetre
    // values divided by 10.
    static void ThreadValueToCentimetres(const std::wstring& value, bool inch, double& out);
    // A plain thread-table number: 0 for an empty string; in a string of two or
    // more characters every ',' before the last character reads as a decimal
    // point, and more than one separator there gives 0; the leading number counts.
    static double ParseThreadValue(const std::wstring& value);

protected:
    KRVTQxThreadInfo() = default;
    KRVTQxThreadInfo(const KRVTQxThreadInfo& source);
    KRVTQxThreadInfo& operator=(const KRVTQxThreadInfo& source);

    // The flags that the make factories set: hand, side, unit, standard full-length hole.
    void SetMadeFlags(bool rightHanded, bool internal, bool metric);

private:
    void CopyFlag(const KRVTQxThreadInfo& source, std::uint32_t mask);

    std::wstring m_nominalDiameter;
    std::wstring m_pitch; // the thread designation of an ANSI thread
    std::wstring m_rawCustomThreadDesignation;
    std::uint32_t m_flags = ePostQuarnRadialDepth;
    std::wstring m_tabName;
    std::wstring m_threadDepth;
    double m_holeThreadDepth = 0.0;
    std::wstring m_holeMajorDiameter;
};

// Inch and metric threads given by class and diameter limits.
class KRVTQxAnsiThreadInfo : public KRVTQxThreadInfo {
public:
    KRVTQxAnsiThreadInfo() = default;
    // Limits are given min before max.
    KRVTQxAnsiThreadInfo(const std::wstring& threadClass, const std::wstring& majorDiameterMin,
                         const std::wstring& majorDiameterMax, const std::wstring& pitchDiameterMin,
                         const std::wstring& pitchDiameterMax, const std::wstring& minorDiameterMin,
                         const std::wstring& minorDiameterMax, const std::wstring& tapDrillDiameter,
                         const std::wstring& rawTPIorPitch);
    KRVTQxAnsiThreadInfo(const KRVTQxAnsiThreadInfo& source);
    KRVTQxAnsiThreadInfo& operator=(const KRVTQxAnsiThreadInfo& source);
    ~KRVTQxAnsiThreadInfo() override;

    std::wstring GetThreadDesignation() const override;
    bool isNPTThread() const override { return false; }
    bool isAnsiThread() const override { return true; }
    void Duplicate(const KRVTQxThreadInfo& source) override;
    double calculateAxialPitch() const override;
    double calculateRadialDepth() const override;
    double calculateRadialDepthForHoleFeature(double holeDiameter) const override;
    bool isEqualTo(const KRVTQxThreadInfo& other) const override;

    using KRVTQxThreadInfo::make;
    // out is set to null, then to a new thread (owned by the caller). Limits are
    // given min before max, minor diameters first.
    static void make(const std::wstring& tabName, const std::wstring& nominalDiameter, const std::wstring& pitch,
                     const std::wstring& rawCustomThreadDesignation, const std::wstring& rawTPIorPitch, bool useTPI,
                     const std::wstring& threadClass, const std::wstring& minorDiameterMin,
                     const std::wstring& minorDiameterMax, const std::wstring& pitchDiameterMin,
                     const std::wstring& pitchDiameterMax, const std::wstring& majorDiameterMin,
                     const std::wstring& majorDiameterMax, const std::wstring& tapDrillDiameter, bool rightHanded,
                     bool internal, bool metric, KRVTQxAnsiThreadInfo*& out);

    // With flag 0x800 the raw string is threads per inch, otherwise a pitch; the
    // other output is empty.
    void GetTPIorPitch(std::wstring& tpi, std::wstring& pitch) const;

    DWTQ_THREAD_TEXT(Class, m_text[eClass])
    DWTQ_THREAD_TEXT(MajorDiameterMax, m_text[eMajorDiameterMax])
    DWTQ_THREAD_TEXT(MajorDiameterMin, m_text[eMajorDiameterMin])
    DWTQ_THREAD_TEXT(PitchDiameterMax, m_text[ePitchDiameterMax])
    DWTQ_THREAD_TEXT(PitchDiameterMin, m_text[ePitchDiameterMin])
    DWTQ_THREAD_TEXT(MinorDiameterMax, m_text[eMinorDiameterMax])
    DWTQ_THREAD_TEXT(MinorDiameterMin, m_text[eMinorDiameterMin])
    DWTQ_THREAD_TEXT(TapDrillDiameter, m_text[eTapDrillDiameter])
    DWTQ_THREAD_TEXT(RawTPIorPitch, m_text[eRawTPIorPitch])

private:
    enum EText {
        eClass,
        eMajorDiameterMax,
        eMajorDiameterMin,
        ePitchDiameterMax,
        ePitchDiameterMin,
        eMinorDiameterMax,
        eMinorDiameterMin,
        eTapDrillDiameter,
        eRawTPIorPitch,
        eTextCount
    };
    double Centimetres(EText field) const;

    std::array<std::wstring, eTextCount> m_text;
};

// Taper pipe threads.
class KRVTQxNptThreadInfo : public KRVTQxThreadInfo {
public:
    KRVTQxNptThreadInfo() = default;
    KRVTQxNptThreadInfo(const std::wstring& outsidePipeDiameter, const std::wstring& threadsPerInch,
                        const std::wstring& extPitchDiameter, const std::wstring& heightEngagementLength,
                        const std::wstring& heightEngagementDiameter, const std::wstring& effectiveLength,
                        const std::wstring& effectiveLengthDiameter, const std::wstring& wrenchMakeUpLength,
                        const std::wstring& wrenchMakeUpDiameter, const std::wstring& vanishThread,
                        const std::wstring& overallLengthExt, const std::wstring& nominalPerfectExtLength,
                        const std::wstring& nominalPerfectExtDiameter, const std::wstring& threadHeight,
                        const std::wstring& basicMinorDiameter, const std::wstring& tapDrillDiameter,
                        const std::wstring& taperAngle);
    KRVTQxNptThreadInfo(const KRVTQxNptThreadInfo& source);
    KRVTQxNptThreadInfo& operator=(const KRVTQxNptThreadInfo& source);
    ~KRVTQxNptThreadInfo() override;

    std::wstring GetThreadDesignation() const override;
    bool isNPTThread() const override { return true; }
    bool isAnsiThread() const override { return false; }
    void Duplicate(const KRVTQxThreadInfo& source) override;
    double calculateAxialPitch() const override;
    double calculateRadialDepth() const override;
    double calculateRadialDepthForHoleFeature(double holeDiameter) const override;
    bool isEqualTo(const KRVTQxThreadInfo& other) const override;

    using KRVTQxThreadInfo::make;
    // out is set to null, then to a new thread (owned by the caller); the NPT
    // strings come in field order.
    static void make(const std::wstring& tabName, const std::wstring& nominalDiameter, const std::wstring& pitch,
                     const std::wstring& rawCustomThreadDesignation, const std::wstring& outsidePipeDiameter,
                     const std::wstring& threadsPerInch, const std::wstring& extPitchDiameter,
                     const std::wstring& heightEngagementLength, const std::wstring& heightEngagementDiameter,
                     const std::wstring& effectiveLength, const std::wstring& effectiveLengthDiameter,
                     const std::wstring& wrenchMakeUpLength, const std::wstring& wrenchMakeUpDiameter,
                     const std::wstring& vanishThread, const std::wstring& overallLengthExt,
                     const std::wstring& nominalPerfectExtLength, const std::wstring& nominalPerfectExtDiameter,
                     const std::wstring& threadHeight, const std::wstring& basicMinorDiameter,
                     const std::wstring& tapDrillDiameter, const std::wstring& taperAngle, bool rightHanded,
                     bool internal, bool metric, KRVTQxNptThreadInfo*& out);

    DWTQ_THREAD_TEXT(OutsidePipeDiameter, m_text[eOutsidePipeDiameter])
    DWTQ_THREAD_TEXT(ThreadsPerInch, m_text[eThreadsPerInch])
    DWTQ_THREAD_TEXT(ExtPitchDiameter, m_text[eExtPitchDiameter])
    DWTQ_THREAD_TEXT(HeightEngagementLength, m_text[eHeightEngagementLength])
    DWTQ_THREAD_TEXT(HeightEngagementDiameter, m_text[eHeightEngagementDiameter])
    DWTQ_THREAD_TEXT(EffectiveLength, m_text[eEffectiveLength])
    DWTQ_THREAD_TEXT(EffectiveLengthDiameter, m_text[eEffectiveLengthDiameter])
    DWTQ_THREAD_TEXT(WrenchMakeUpLength, m_text[eWrenchMakeUpLength])
    DWTQ_THREAD_TEXT(WrenchMakeUpDiameter, m_text[eWrenchMakeUpDiameter])
    DWTQ_THREAD_TEXT(VanishThread, m_text[eVanishThread])
    DWTQ_THREAD_TEXT(OverallLengthExt, m_text[eOverallLengthExt])
    DWTQ_THREAD_TEXT(NominalPerfectExtLength, m_text[eNominalPerfectExtLength])
    DWTQ_THREAD_TEXT(NominalPerfectExtDiameter, m_text[eNominalPerfectExtDiameter])
    DWTQ_THREAD_TEXT(ThreadHeight, m_text[eThreadHeight])
    DWTQ_THREAD_TEXT(BasicMinorDiameter, m_text[eBasicMinorDiameter])
    DWTQ_THREAD_TEXT(TapDrillDiameter, m_text[eTapDrillDiameter])
    DWTQ_THREAD_TEXT(TaperAngle, m_text[eTaperAngle])

private:
    enum EText {
        eOutsidePipeDiameter,
        eThreadsPerInch,
        eExtPitchDiameter,
        eHeightEngagementLength,
        eHeightEngagementDiameter,
        eEffectiveLength,
        eEffectiveLengthDiameter,
        eWrenchMakeUpLength,
        eWrenchMakeUpDiameter,
        eVanishThread,
        eOverallLengthExt,
        eNominalPerfectExtLength,
        eNominalPerfectExtDiameter,
        eThreadHeight,
        eBasicMinorDiameter,
        eTapDrillDiameter,
        eTaperAngle,
        eTextCount
    };
    double Centimetres(const std::wstring& value) const;

    std::array<std::wstring, eTextCount> m_text;
};

#undef DWTQ_THREAD_TEXT
