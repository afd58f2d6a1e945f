#pragma once

#include <cstdint>

// The name of an entity of a hole feature: the number of the hole's centre
// point, then a 16-bit code that says which face, edge or vertex of the hole
// shape the entity is.
class KRVTQxHoleTag {
public:
    enum EHoleEntityEnum : std::uint16_t { eNoHoleEntity = 0 };

    KRVTQxHoleTag() = default;
    // The builders name an entity by its role first; the number follows later.
    explicit KRVTQxHoleTag(EHoleEntityEnum code) : m_holeEntity(code) {}

    std::uint32_t GetCenterPointNumber() const { return m_centerPointNumber; }
    void SetCenterPointNumber(std::uint32_t n) { m_centerPointNumber = n; }
    EHoleEntityEnum GetHoleEntity() const { return m_holeEntity; }
    void SetHoleEntity(EHoleEntityEnum code) { m_holeEntity = code; }

    bool operator==(const KRVTQxHoleTag& o) const {
        return m_centerPointNumber == o.m_centerPointNumber && m_holeEntity == o.m_holeEntity;
    }
    bool operator!=(const KRVTQxHoleTag& o) const { return !(*this == o); }

    // The role codes of the hole shapes: odd codes up to 13 but the apex (10) are faces,
    // even ones edges; 0 and anything above 14 are none of the three.
    bool IsFaceTag() const { return m_holeEntity <= 13 && m_holeEntity % 2 == 1; }
    bool IsEdgeTag() const { return m_holeEntity >= 2 && m_holeEntity <= 14 && m_holeEntity % 2 == 0 && m_holeEntity != 10; }
    bool IsVertexTag() const { return m_holeEntity == 10; }

private:
    std::uint32_t m_centerPointNumber = 0;
    EHoleEntityEnum m_holeEntity = eNoHoleEntity;
};
