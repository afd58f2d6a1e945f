#pragma once

#include <cstdint>
#include <vector>

#include "name/MergeSelector.h"
#include "name/OrderCountData.h"

// The 32-bit name cookie that the application's embedded-name builder hands out
// for an input entity. 0 is the null name.
class KRVTQxEmbeddedName {
public:
    KRVTQxEmbeddedName() = default;
    explicit KRVTQxEmbeddedName(std::uint32_t cookie) : m_cookie(cookie) {}

    std::uint32_t NameCookie() const { return m_cookie; }
    void SetNameCookie(std::uint32_t cookie) { m_cookie = cookie; }

    bool IsNull() const { return m_cookie == 0; }
    bool IsNotNull() const { return m_cookie != 0; }

    bool operator==(const KRVTQxEmbeddedName& o) const { return m_cookie == o.m_cookie; }
    bool operator!=(const KRVTQxEmbeddedName& o) const { return m_cookie != o.m_cookie; }
    bool operator<(const KRVTQxEmbeddedName& o) const { return m_cookie < o.m_cookie; }

    // The smaller cookie is kept; equal cookies take the other.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxEmbeddedName& other) const;

private:
    std::uint32_t m_cookie = 0;
};

struct KRVTQxEmbeddedNameLess {
    bool operator()(const KRVTQxEmbeddedName& a, const KRVTQxEmbeddedName& b) const {
        return a.NameCookie() < b.NameCookie();
    }
};

struct KRVTQxEmbeddedNameGreater {
    bool operator()(const KRVTQxEmbeddedName& a, const KRVTQxEmbeddedName& b) const {
        return a.NameCookie() > b.NameCookie();
    }
};

// A sequence of embedded names that converts to and from the sequence type
// Other by copy construction and assignment.
template <class Other>
class TQxEmbeddedNameSequence : public std::vector<KRVTQxEmbeddedName> {
public:
    TQxEmbeddedNameSequence() = default;
    TQxEmbeddedNameSequence(const Other& other) : std::vector<KRVTQxEmbeddedName>(other) {}
    TQxEmbeddedNameSequence& operator=(const Other& other) {
        std::vector<KRVTQxEmbeddedName>::operator=(other);
        return *this;
    }
};

// Two distinct types with the same content; each converts to the other.
class KRVTQxEmbeddedNameVec;
class KRVTQxEmbeddedNameVecH;

class KRVTQxEmbeddedNameVec : public TQxEmbeddedNameSequence<KRVTQxEmbeddedNameVecH> {
public:
    using TQxEmbeddedNameSequence::TQxEmbeddedNameSequence;
    using TQxEmbeddedNameSequence::operator=;
};

class KRVTQxEmbeddedNameVecH : public TQxEmbeddedNameSequence<KRVTQxEmbeddedNameVec> {
public:
    using TQxEmbeddedNameSequence::TQxEmbeddedNameSequence;
    using TQxEmbeddedNameSequence::operator=;
};

// An embedded name with its place among look-alike siblings.
class KRVTQxOrderedEmbeddedName : public KRVTQxEmbeddedName {
public:
    KRVTQxOrderedEmbeddedName() = default;
    KRVTQxOrderedEmbeddedName(const KRVTQxEmbeddedName& name, const KRVTQxOrderCountData& orderCount)
        : KRVTQxEmbeddedName(name), m_orderCount(orderCount) {}

    const KRVTQxOrderCountData& OrderCountData() const { return m_orderCount; }
    void SetOrderCountData(const KRVTQxOrderCountData& orderCount) { m_orderCount = orderCount; }

    bool operator==(const KRVTQxOrderedEmbeddedName& o) const {
        return EqualWithoutOrderCount(o) && m_orderCount == o.m_orderCount;
    }
    bool operator!=(const KRVTQxOrderedEmbeddedName& o) const { return !(*this == o); }
    bool EqualWithoutOrderCount(const KRVTQxOrderedEmbeddedName& o) const {
        return KRVTQxEmbeddedName::operator==(o);
    }

private:
    KRVTQxOrderCountData m_orderCount;
};
