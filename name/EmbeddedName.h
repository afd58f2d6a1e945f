#pragma once

#include <cstdint>
#include <vector>

#include "name/MergeSelector.h"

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
