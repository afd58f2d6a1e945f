#include "name/ProgenitorFlange.h"

namespace {

// Marked by the sheet-metal bend, corner or corner-relief setters of the tag.
bool IsSheetMetalMarked(const KRVTQxGenTag& tag) {
    return tag.IsSMFBend() || tag.IsSMFCorner() || tag.IsSMFCornerRelief();
}

using TagTest = bool (*)(const KRVTQxGenTag&);

// Tested in this order; at the first test that one tag passes and the other does
// not, the tag that does not pass wins.
constexpr TagTest c_losingMarks[] = {
    IsSheetMetalMarked,
    [](const KRVTQxGenTag& t) { return t.IsSMFCornerRelief(); },
    [](const KRVTQxGenTag& t) { return t.IsSMFBend(); },
    [](const KRVTQxGenTag& t) { return t.IsSMFCorner(); },
};

} // namespace

bool KRVTQxFlangeProgenitorId::operator==(const KRVTQxFlangeProgenitorId& o) const {
    return m_side == o.m_side && m_nearFarCap == o.m_nearFarCap && m_extrudeCap == o.m_extrudeCap &&
           m_edgeName == o.m_edgeName && m_genTag == o.m_genTag;
}

bool KRVTQxFlangeProgenitorId::IsNull() const {
    return m_side == eNoSide && m_nearFarCap == eNoNearFarCap && m_extrudeCap == eNoExtrudeCap &&
           m_edgeName.IsNull() && m_genTag.IsNull();
}

std::uint32_t KRVTQxFlangeProgenitorId::QLTExtraData() const {
    return m_edgeName.NameCookie() + m_genTag.GetProfileNumber() + m_genTag.GetPathNumber();
}

KRVTQxMergeSelector::ESelection KRVTQxFlangeProgenitorId::Select(const KRVTQxFlangeProgenitorId& other) const {
    for (const TagTest marked : c_losingMarks) {
        const bool self = marked(m_genTag), theirs = marked(other.m_genTag);
        if (self != theirs) return self ? KRVTQxMergeSelector::eSelectOther : KRVTQxMergeSelector::eSelectThis;
    }
    const KRVTQxMergeSelector::ESelection byTag = m_genTag.Select(other.m_genTag, KRVTQxMergeSelector::eSchemeDefault);
    return byTag == KRVTQxMergeSelector::eUndecided ? KRVTQxMergeSelector::eSelectThis : byTag;
}
