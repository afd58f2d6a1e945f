/*
 * Fills, compares and ranks tags made of a profile number, a path number and a word of flag bits.
 * The named setters pair numbers with a fixed set of flags, and Select decides which of two tags
 * survives a merge. Some setters cut their numbers to 16 bits while a process-wide counter is
 * positive, so the same call can store different numbers at different times. The cut happens when
 * a number is stored, and changing the mode later leaves existing tags alone.
 */
#include "name/GenTag.h"

#include <initializer_list>
#include <tuple>

namespace {

using u32 = std::uint32_t;

// Process-wide, without locks: callers serialise their calls.
std::int32_t s_genTag16Counter = 0;
// A plain switch and not a counter like the one above: one reset ends it, however often it was
// set.
bool s_planeTermination = false;

using Selection = KRVTQxMergeSelector::ESelection;

// A nonzero word beats a zero word, the smaller of two nonzero words wins;
// eUndecided when the words are equal.
Selection NonzeroSmaller(std::uint32_t self, std::uint32_t other) {
    if (self == other) {
        return KRVTQxMergeSelector::eUndecided;
    }
    if (self == 0 || other == 0) {
        return self != 0 ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
    }
    return self < other ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
}

bool HasBit(const KRVTQxGenTag& t, std::uint32_t bit) {
    return (t.GetFlags() & bit) != 0;
}

// Cuts only while 16-bit mode is on: 0x12345 then becomes 0x2345, otherwise it passes unchanged.
std::uint32_t Cut16(std::uint32_t n) {
    return KRVTQxGenTag16Control::NodeIdToGenTagNumber(n);
}

} // namespace

bool KRVTQxGenTag::operator==(const KRVTQxGenTag& o) const {
    return m_profile == o.m_profile && m_path == o.m_path && m_flags == o.m_flags;
}

// Orders by profile, then path, then flags, in agreement with operator==. This is a sorting order,
// not the ranking used by Select, where zero words are treated differently.
bool KRVTQxGenTag::operator<(const KRVTQxGenTag& o) const {
    return std::tie(m_profile, m_path, m_flags) < std::tie(o.m_profile, o.m_path, o.m_flags);
}

void KRVTQxGenTag::Set(u32 profile, u32 path, u32 flags) {
    m_profile = profile;
    m_path = path;
    m_flags = flags;
}

// The choice between Set16 and Set in the setters below is part of a tag's identity. In 16-bit
// mode the number 0x10005 is stored as 5 by one and whole by the other, and the two tags are
// unequal.
void KRVTQxGenTag::Set16(u32 profile, u32 path, u32 flags) { Set(Cut16(profile), Cut16(path), flags); }

// Replaces one number and leaves the other number and the flags as they are.
void KRVTQxGenTag::SetProfileNumber(u32 n) { m_profile = Cut16(n); }
void KRVTQxGenTag::SetPathNumber(u32 n) { m_path = Cut16(n); }
// Stores the numbers whole even in 16-bit mode, which Get32BitGenTag relies on.
void KRVTQxGenTag::SetProfilePathDumTag(u32 profile, u32 path, u32 flags) { Set(profile, path, flags); }

void KRVTQxGenTag::SetProfileVertexTag(u32 n) { Set16(n, 0, c_vertex); }
void KRVTQxGenTag::SetProfileEdgeTag(u32 n) { Set16(n, 0, c_edge); }
void KRVTQxGenTag::SetProfileFaceTag(u32 n) { Set16(n, 0, c_face); }
void KRVTQxGenTag::SetBoundingBoxFaceTag(u32 n) { Set(n, 0, c_face); }
void KRVTQxGenTag::SetBackFaceTag(u32 n) { Set16(n, 0, c_back | c_face); }
void KRVTQxGenTag::SetPrimitiveFaceTag(u32 n) { Set16(n, 0, c_primitive | c_face); }
// From here on the two-number setters take the path first and the profile second: (3, 7) stores
// profile 7 and path 3.
void KRVTQxGenTag::SetBackVertexTag(u32 first, u32 second) { Set16(second, first, c_back | c_vertex); }
void KRVTQxGenTag::SetBackEdgeTag(u32 first, u32 second) { Set(second, first, c_back | c_edge); }
void KRVTQxGenTag::SetLateralEdgeTag(u32 first, u32 second) { Set(second, first, c_lateral | c_edge); }
void KRVTQxGenTag::SetLateralFaceTag(u32 first, u32 second) { Set16(second, first, c_lateral | c_face); }
void KRVTQxGenTag::SetLeftBackVertexTag(u32 first, u32 second) { Set(second, first, c_left | c_back | c_vertex); }
void KRVTQxGenTag::SetLeftBackEdgeTag(u32 first, u32 second) { Set(second, first, c_left | c_back | c_edge); }
void KRVTQxGenTag::SetLeftLateralEdgeTag(u32 first, u32 second) { Set(second, first, c_left | c_lateral | c_edge); }
void KRVTQxGenTag::SetLeftLateralFaceTag(u32 first, u32 second) { Set(second, first, c_left | c_lateral | c_face); }
void KRVTQxGenTag::SetRightBackVertexTag(u32 first, u32 second) { Set(second, first, c_right | c_back | c_vertex); }
void KRVTQxGenTag::SetRightBackEdgeTag(u32 first, u32 second) { Set(second, first, c_right | c_back | c_edge); }
void KRVTQxGenTag::SetRightLateralEdgeTag(u32 first, u32 second) { Set(second, first, c_right | c_lateral | c_edge); }
void KRVTQxGenTag::SetRightLateralFaceTag(u32 first, u32 second) { Set(second, first, c_right | c_lateral | c_face); }
// A single loft number goes into the path and the profile stays 0, so in the word-by-word part of
// Select such a tag loses to one with a nonzero profile.
void KRVTQxGenTag::SetLoftProfileTag(u32 n) { Set16(0, n, c_loft); }
void KRVTQxGenTag::SetLoftProfileVertexTag(u32 first, u32 second) { Set(second, first, c_loft | c_vertex); }
void KRVTQxGenTag::SetLoftProfileEdgeTag(u32 first, u32 second) { Set16(second, first, c_loft | c_edge); }
void KRVTQxGenTag::SetLoftProfileFaceTag(u32 n) { Set(0, n, c_loft | c_face); }
// Carries no number, so all tags made by this call are equal; the flags alone tell them from other
// tags.
void KRVTQxGenTag::SetStartPlaneFaceTag() { Set(0, 0, c_faceOnStartPlane | c_face); }
void KRVTQxGenTag::SetTermPlaneFaceTag() { Set(0, 0, c_faceOnTermPlane | c_face); }
void KRVTQxGenTag::SetStartEndExtentProfileEdge(u32 n) { Set(n, 0, c_startEndExtentProfileEdge | c_edge); }
void KRVTQxGenTag::SetSketchInstanceTag(u32 n) { Set(n, 0, c_sketchInstance); }

// The sheet metal setters take the profile first and the path second, the reverse of the
// two-number setters above.
void KRVTQxGenTag::SetSMFFrontVertex(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfFront | c_vertex); }
void KRVTQxGenTag::SetSMFFrontEdge(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfFront | c_edge); }
void KRVTQxGenTag::SetSMFBackVertex(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfBack | c_vertex); }
void KRVTQxGenTag::SetSMFBackEdge(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfBack | c_edge); }
void KRVTQxGenTag::SetSMFStartVertex(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfStart | c_vertex); }
void KRVTQxGenTag::SetSMFStartEdge(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfStart | c_edge); }
void KRVTQxGenTag::SetSMFEndVertex(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfEnd | c_vertex); }
void KRVTQxGenTag::SetSMFEndEdge(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfEnd | c_edge); }
void KRVTQxGenTag::SetSMFNearVertex(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfNear | c_vertex); }
void KRVTQxGenTag::SetSMFNearEdge(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfNear | c_edge); }
void KRVTQxGenTag::SetSMFFarVertex(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfFar | c_vertex); }
void KRVTQxGenTag::SetSMFFarEdge(u32 first, u32 second) { Set(first, second, c_sheetMetal | c_smfFar | c_edge); }
// Adds to the flags already present, where the other setters replace them. Bits from an earlier
// use of the tag therefore remain, and the order of calls matters.
void KRVTQxGenTag::SetSMFFaceTag(u32 first, u32 second) { Set(first, second, m_flags | c_sheetMetal | c_face); }

// Applies the rules from the most specific to the general one and returns at the first that
// decides. It never returns eUndecided: a complete tie goes to the tag it is called on, so for
// tied tags the caller's order settles the result.
KRVTQxMergeSelector::ESelection KRVTQxGenTag::Select(const KRVTQxGenTag& other,
                                                     KRVTQxMergeSelector::EScheme scheme) const {
    const KRVTQxGenTag& self = *this;

    // Extent profile edges lose against a numbered tag.
    const bool selfExtent = HasBit(self, c_startEndExtentProfileEdge);
    const bool otherExtent = HasBit(other, c_startEndExtentProfileEdge);
    // A rival with profile 0 does not win here; the pair goes on to the rules below.
    if (selfExtent && !otherExtent && other.m_profile != 0) {
        return KRVTQxMergeSelector::eSelectOther;
    }
    if (otherExtent && !selfExtent && m_profile != 0) {
        return KRVTQxMergeSelector::eSelectThis;
    }

    // Two plain faces: the smaller profile number, path numbers ignored.
    auto plainFace = [](const KRVTQxGenTag& t) { return HasBit(t, c_face) && !HasBit(t, c_lateral); };
    if (plainFace(self) && plainFace(other)) {
        // A plain comparison, in which 0 counts as the smallest: between profiles 0 and 7 the 0
        // wins, while the general rule at the end would choose the 7.
        if (m_profile != other.m_profile) {
            return m_profile < other.m_profile ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
        }
        const Selection byFlags = NonzeroSmaller(m_flags, other.m_flags);
        return byFlags != KRVTQxMergeSelector::eUndecided ? byFlags : KRVTQxMergeSelector::eSelectThis;
    }

    // Reached only when at least one tag is not a plain face, so the scheme has no influence on
    // two plain faces.
    if (scheme == KRVTQxMergeSelector::eSchemeLateralOverBack) {
        if (HasBit(self, c_lateral) && HasBit(other, c_back)) {
            return KRVTQxMergeSelector::eSelectThis;
        }
        if (HasBit(other, c_lateral) && HasBit(self, c_back)) {
            return KRVTQxMergeSelector::eSelectOther;
        }
    }

    // The first word that differs decides. With profile 4 and path 9 against profile 4 and path 2,
    // the profiles tie and the other tag wins by its path.
    for (const Selection s : {NonzeroSmaller(m_profile, other.m_profile), NonzeroSmaller(m_path, other.m_path),
                              NonzeroSmaller(m_flags, other.m_flags)}) {
        if (s != KRVTQxMergeSelector::eUndecided) {
            return s;
        }
    }
    return KRVTQxMergeSelector::eSelectThis;
}

// Not a general equality test: two identical tags without a common trim flag do not match. Nor is
// it transitive: a tag with no facing bit can match one facing the start point and one facing the
// end point, though these two do not match each other.
bool KRVTQxGenTag::MatchGenTagsContaingingTrimFlags(const KRVTQxGenTag& a, const KRVTQxGenTag& b) {
    if (a.m_profile != b.m_profile || a.m_path != b.m_path) {
        return false;
    }
    u32 trimBit = 0;
    if (HasBit(a, c_trimmedBySolid) && HasBit(b, c_trimmedBySolid)) {
        trimBit = c_trimmedBySolid;
    } else if (HasBit(a, c_trimmedByAxis) && HasBit(b, c_trimmedByAxis)) {
        trimBit = c_trimmedByAxis;
    } else {
        return false;
    }
    const u32 facing = c_facingStartPoint | c_facingEndPoint;
    // The exclusive or leaves the bits in which the tags differ; only the facing bits may differ,
    // and they are judged below.
    if (((a.m_flags ^ b.m_flags) & ~(trimBit | facing)) != 0) {
        return false;
    }
    const bool contradicting = (HasBit(a, c_facingStartPoint) && HasBit(b, c_facingEndPoint)) ||
                               (HasBit(a, c_facingEndPoint) && HasBit(b, c_facingStartPoint));
    return !contradicting;
}

// Equal tags get equal values, but not the other way round: 3 + 4 and 4 + 3 collide, and the flags
// are left out. A lookup must still compare the tags. The unsigned sum wraps on overflow.
std::int32_t KRVTQxGenTag::GetAdditionalDataForQuickLookupIndex() const {
    return static_cast<std::int32_t>(m_profile + m_path);
}

void KRVTQxGenTag::SetPTMergeHandler() { s_planeTermination = true; }
void KRVTQxGenTag::ResetPTMergeHandler() { s_planeTermination = false; }
bool KRVTQxGenTag::IsPlaneTermination() { return s_planeTermination; }

// Calls nest, so each GenTag16 needs its own GenTag32. The count may drop below zero: after one
// surplus GenTag32 the next GenTag16 only brings it back to 0, and the mode stays off.
void KRVTQxGenTag16Control::GenTag16() { ++s_genTag16Counter; }
void KRVTQxGenTag16Control::GenTag32() { --s_genTag16Counter; }
bool KRVTQxGenTag16Control::IsGenTag16() { return s_genTag16Counter > 0; }
u32 KRVTQxGenTag16Control::NodeIdToGenTagNumber(const std::uint32_t& id) {
    // In 16-bit mode ids that differ only above bit 15 give the same number, such as 0x10005 and
    // 5.
    return IsGenTag16() ? (id & 0xFFFFu) : id;
}

KRVTQxGenTag KRVTQxOldGenTag::Get32BitGenTag() const {
    KRVTQxGenTag tag;
    tag.SetProfilePathDumTag(m_profile, m_path, m_flags);
    return tag;
}
