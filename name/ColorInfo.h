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

class KRVFaceColorInfo : public KRVFFColorInfo {
public:
    using KRVFFColorInfo::KRVFFColorInfo;
    KRVFaceColorInfo(const KRVFaceColorInfo&) = default;
    KRVFaceColorInfo& operator=(const KRVFaceColorInfo& other) {
        Duplicate(other);
        return *this;
    }
    unsigned short GetFFColorType() const override { return KRVFaceColor; }
    bool isFaceColor() const override { return true; }
    bool isFeatureColor() const override { return false; }
    using KRVFFColorInfo::Duplicate;
    void Duplicate(const KRVFaceColorInfo& other) { KRVFFColorInfo::Duplicate(other); }
};

class KRVFeatureColorInfo : public KRVFFColorInfo {
public:
    using KRVFFColorInfo::KRVFFColorInfo;
    KRVFeatureColorInfo(const KRVFeatureColorInfo&) = default;
    KRVFeatureColorInfo& operator=(const KRVFeatureColorInfo& other) {
        Duplicate(other);
        return *this;
    }
    unsigned short GetFFColorType() const override { return KRVFeatureColor; }
    bool isFaceColor() const override { return false; }
    bool isFeatureColor() const override { return true; }
    using KRVFFColorInfo::Duplicate;
    void Duplicate(const KRVFeatureColorInfo& other) { KRVFFColorInfo::Duplicate(other); }
};
