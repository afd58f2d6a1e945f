#pragma once

#include <cstdint>
#include <string>

// The colour an application gave an entity: a colour name and a flags word the library
// only stores, copies and saves. A face colour is set on the face itself, a feature colour
// comes from the feature.
class KRVFFColorInfo {
public:
    enum KRVColorTypes : unsigned short { KRVFeatureColor = 1, KRVFaceColor = 2 };

    KRVFFColorInfo() = default;
    explicit KRVFFColorInfo(const std::wstring& name) : m_name(name) {}
    KRVFFColorInfo(const KRVFFColorInfo& other) : m_name(other.m_name), m_flags(other.m_flags) {}
    KRVFFColorInfo& operator=(const KRVFFColorInfo& other) {
        Duplicate(other);
        return *this;
    }
    virtual ~KRVFFColorInfo() = default;

    virtual unsigned short GetFFColorType() const = 0;
    virtual bool isFaceColor() const = 0;
    virtual bool isFeatureColor() const = 0;
    // Name and flags of the other.
    virtual void Duplicate(const KRVFFColorInfo& other) {
        if (&other == this) return;
        m_name = other.m_name;
        m_flags = other.m_flags;
    }

    const std::wstring& GetColorName() const { return m_name; }
    void SetColorName(const std::wstring& name) { m_name = name; }
    std::uint32_t GetFlags() const { return m_flags; }
    // Bits are only ever added.
    void SetFlag(std::uint32_t mask) { m_flags |= mask; }
    bool IsFlagOn(std::uint32_t mask) const { return (m_flags & mask) != 0; }

    // A new colour of the type with the name and flags 0 (the caller owns it); null for a
    // type that is neither.
    static void make(unsigned short type, const std::wstring& name, KRVFFColorInfo*& made);
    // A new colour of the source's kind with its name and flags; `made` is left alone for
    // a source of neither kind.
    static void make(const KRVFFColorInfo& source, KRVFFColorInfo*& made);

private:
    std::wstring m_name;
    std::uint32_t m_flags = 0;
};

// What a colour of one type adds to the base: its type and the assignment and Duplicate
// from its own class, which are the base's.
template <class Self, KRVFFColorInfo::KRVColorTypes Type>
class TQxColorInfoOfType : public KRVFFColorInfo {
public:
    using KRVFFColorInfo::KRVFFColorInfo;
    TQxColorInfoOfType() = default;
    TQxColorInfoOfType(const TQxColorInfoOfType&) = default;
    TQxColorInfoOfType& operator=(const TQxColorInfoOfType& other) {
        KRVFFColorInfo::Duplicate(other);
        return *this;
    }
    unsigned short GetFFColorType() const override { return Type; }
    bool isFaceColor() const override { return Type == KRVFaceColor; }
    bool isFeatureColor() const override { return Type == KRVFeatureColor; }
    using KRVFFColorInfo::Duplicate;
    void Duplicate(const Self& other) { KRVFFColorInfo::Duplicate(other); }
};

class KRVFaceColorInfo : public TQxColorInfoOfType<KRVFaceColorInfo, KRVFFColorInfo::KRVFaceColor> {
public:
    using TQxColorInfoOfType::TQxColorInfoOfType;
};

class KRVFeatureColorInfo : public TQxColorInfoOfType<KRVFeatureColorInfo, KRVFFColorInfo::KRVFeatureColor> {
public:
    using TQxColorInfoOfType::TQxColorInfoOfType;
};
