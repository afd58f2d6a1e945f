#pragma once

#include <cstdint>
#include <initializer_list>

#include "builders/framework/TagBuilder.h"
#include "name/MergeSelector.h"

// The tagging scopes a naming step (a role row of a family's table) acts in. No step acts
// in scope 0; a rule names either every other scope or a set of scopes below 64.
class TQxScopeRule {
public:
    static constexpr TQxScopeRule Every() { return TQxScopeRule(0, true); }
    static constexpr TQxScopeRule Only(std::initializer_list<KRVTQ::KRVHVxTaggingScope> scopes) {
        std::uint64_t bits = 0;
        for (KRVTQ::KRVHVxTaggingScope s : scopes)
            if (s != 0 && s < 64) bits |= std::uint64_t(1) << s;
        return TQxScopeRule(bits, false);
    }

    constexpr bool RunsIn(KRVTQ::KRVHVxTaggingScope scope) const {
        if (scope == 0) return false;
        if (m_every) return true;
        return scope < 64 && ((m_bits >> scope) & 1u) != 0;
    }
    constexpr bool operator==(const TQxScopeRule& o) const { return m_bits == o.m_bits && m_every == o.m_every; }
    constexpr bool operator!=(const TQxScopeRule& o) const { return !(*this == o); }

private:
    constexpr TQxScopeRule(std::uint64_t bits, bool every) : m_bits(bits), m_every(every) {}
    std::uint64_t m_bits;
    bool m_every;
};

// The generated-tag merge scheme of a scope: lateral over back in scope 13, where a
// swept entity's lateral and back names meet; the default everywhere else.
constexpr KRVTQxMergeSelector::EScheme TQxMergeSchemeOf(KRVTQ::KRVHVxTaggingScope scope) {
    return scope == 13 ? KRVTQxMergeSelector::eSchemeLateralOverBack : KRVTQxMergeSelector::eSchemeDefault;
}
