#pragma once

// What the capping faces (bottom and top) and the rim faces of a cut across a
// sheet-metal bend came from. The rim faces are told apart by their positions
// along the cut profile.

#include <cstdint>
#include <vector>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "name/ProgenitorPayloadData.h"
#include "name/ProgenitorRules.h"

// A place along the cut profile: a parameter and a 16-bit (count, order) pair.
// The integer arguments keep only their low 16 bits.
class KRVTQxCutXBendProfilePosition {
public:
    KRVTQxCutXBendProfilePosition() = default;
    KRVTQxCutXBendProfilePosition(double param, std::int32_t count, std::int32_t order)
        : m_param(param), m_count(Low16(count)), m_order(Low16(order)) {}

    double GetParam() const { return m_param; }
    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetOrder() const { return m_order; }
    void SetParam(double param) { m_param = param; }
    void SetCount(std::int32_t count) { m_count = Low16(count); }
    void SetOrder(std::int32_t order) { m_order = Low16(order); }

    // Parameters closer than the shared tolerance are the same place.
    bool operator==(const KRVTQxCutXBendProfilePosition& o) const {
        return m_count == o.m_count && m_order == o.m_order && KRVTQxProgenitorRules::SameParameter(m_param, o.m_param);
    }

private:
    static std::uint16_t Low16(std::int32_t n) { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(n)); }

    double m_param = 0.0;
    std::uint16_t m_count = 0;
    std::uint16_t m_order = 0;
};
static_assert(sizeof(KRVTQxCutXBendProfilePosition) == 16, "the position is a double and two 16-bit words");

using KRVTQxCutXBendProfilePositionVec = std::vector<KRVTQxCutXBendProfilePosition>;

// The layout shared by the wrapper data of cut-across-bend and emboss rim
// faces: a name and the positions along the profile. Self is the concrete
// class, so two kinds of wrapper data never compare with each other.
template <class Self>
class TQxWrapperDataBase {
public:
    TQxWrapperDataBase() = default;
    TQxWrapperDataBase(const KRVTQxEmbeddedName& name, const KRVTQxCutXBendProfilePositionVec& positions)
        : m_name(name), m_positions(positions) {}

    const KRVTQxEmbeddedName& GetName() const { return m_name; }
    void SetName(const KRVTQxEmbeddedName& name) { m_name = name; }
    const KRVTQxCutXBendProfilePositionVec& GetProfilePositionVect() const { return m_positions; }
    void AddProfilePosition(const KRVTQxCutXBendProfilePosition& position) { m_positions.push_back(position); }

    bool operator==(const Self& other) const {
        const TQxWrapperDataBase& o = other;
        return m_name == o.m_name && m_positions == o.m_positions;
    }

protected:
    KRVTQxCutXBendProfilePositionVec& Positions() { return m_positions; }

private:
    KRVTQxEmbeddedName m_name;
    KRVTQxCutXBendProfilePositionVec m_positions;
};

class KRVTQxWrapperDataCutXBend : public TQxWrapperDataBase<KRVTQxWrapperDataCutXBend> {
public:
    using TQxWrapperDataBase::TQxWrapperDataBase;

    // Whether the two may be told apart by their positions alone.
    bool Disambiguate(const KRVTQxWrapperDataCutXBend& other) const;
    KRVTQxMergeSelector::ESelection Select(const KRVTQxWrapperDataCutXBend& other) const;
    void swap_stl_memory_for_roll(KRVTQxWrapperDataCutXBend* other);
};

// The wrapper data of emboss rim faces.
class KRVTQxWrapperData : public TQxWrapperDataBase<KRVTQxWrapperData> {
public:
    using TQxWrapperDataBase::TQxWrapperDataBase;
};

// The members and rules of a rim-face id: the profile tag, the mid-plane flag
// and the wrapper data. Self is the concrete id class (cut-across-bend or
// emboss), which keeps the two apart.
template <class Self>
class TQxRimFaceProgId {
public:
    TQxRimFaceProgId() = default;
    TQxRimFaceProgId(const KRVTQxGenTag& profileTag, bool midplane, const KRVTQxWrapperDataCutXBend& wrapper)
        : m_profileTag(profileTag), m_midplane(midplane), m_wrapper(wrapper) {}

    const KRVTQxGenTag& ProfileTag() const { return m_profileTag; }
    bool GetMidplaceIndex() const { return m_midplane; }
    const KRVTQxWrapperDataCutXBend& GetWrapperData() const { return m_wrapper; }

    bool operator==(const Self& other) const {
        const TQxRimFaceProgId& o = Base(other);
        return m_profileTag == o.m_profileTag && m_midplane == o.m_midplane && m_wrapper == o.m_wrapper;
    }
    bool operator!=(const Self& other) const { return !(*this == other); }

    bool IsACandidate(const Self& other) const { return m_profileTag == Base(other).m_profileTag; }
    bool Disambiguate(const Self& other) const {
        return m_wrapper.Disambiguate(Base(other).m_wrapper) && m_midplane == Base(other).m_midplane;
    }

    // The smaller profile tag (profile, path, flags) wins; equal tags leave it
    // to the wrapper data. The mid-plane flag takes no part.
    KRVTQxMergeSelector::ESelection Select(const Self& other) const {
        const TQxRimFaceProgId& o = Base(other);
        if (m_profileTag < o.m_profileTag) return KRVTQxMergeSelector::eSelectThis;
        if (o.m_profileTag < m_profileTag) return KRVTQxMergeSelector::eSelectOther;
        return m_wrapper.Select(o.m_wrapper);
    }

    void swap_stl_memory_for_roll(Self* other) {
        if (other != nullptr) m_wrapper.swap_stl_memory_for_roll(&static_cast<TQxRimFaceProgId*>(other)->m_wrapper);
    }

private:
    static const TQxRimFaceProgId& Base(const Self& other) { return other; }

    KRVTQxGenTag m_profileTag;
    bool m_midplane = false;
    KRVTQxWrapperDataCutXBend m_wrapper;
};

class KRVTQxCutXBendRimFaceProgId : public TQxRimFaceProgId<KRVTQxCutXBendRimFaceProgId> {
public:
    using TQxRimFaceProgId::TQxRimFaceProgId;
};

class KRVTQxCutXBendCappingFaceProgId {
public:
    enum ECappingType : std::uint32_t { eNoCapping = 0, eBottomFace = 1, eTopFace = 2 };

    KRVTQxCutXBendCappingFaceProgId() = default;
    KRVTQxCutXBendCappingFaceProgId(ECappingType type, const KRVTQxEmbeddedName& faceName)
        : m_type(type), m_faceName(faceName) {}

    ECappingType GetCappingType() const { return m_type; }
    const KRVTQxEmbeddedName& GetFaceName() const { return m_faceName; }
    std::uint32_t ProgenitorId() const { return m_faceName.NameCookie(); }

    bool operator==(const KRVTQxCutXBendCappingFaceProgId& o) const {
        return m_type == o.m_type && m_faceName == o.m_faceName;
    }
    bool operator!=(const KRVTQxCutXBendCappingFaceProgId& o) const { return !(*this == o); }
    bool IsNull() const { return m_type == eNoCapping && m_faceName.IsNull(); }
    bool IsNotNull() const { return !IsNull(); }

    // Null first, then the smaller face name; the capping types take no part.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxCutXBendCappingFaceProgId& other) const;

private:
    ECappingType m_type = eNoCapping;
    KRVTQxEmbeddedName m_faceName;
};

class KRVTQxCutXBendCappingFaceProgenitorData : public TQxProgIdProgenitorData<KRVTQxCutXBendCappingFaceProgId> {
public:
    using TQxProgIdProgenitorData::TQxProgIdProgenitorData;
};

// Holds a vector: delete it as this class, not through DeleteProgenitorData.
class KRVTQxCutXBendRimFaceProgenitorData : public TQxProgIdProgenitorData<KRVTQxCutXBendRimFaceProgId> {
public:
    using TQxProgIdProgenitorData::TQxProgIdProgenitorData;
};
