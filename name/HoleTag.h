#pragma once

#include <cstdint>

// The name of an entity of a hole feature: the number of the hole's centre
// point, then a 16-bit code that says which face, edge or vertex of the hole
// shape the entity is.
class KRVTQxHoleTag {
public:
    enum EHoleEntityEnum : std::uint16_t { eNoHoleEntity = 0 };

    KRVTQxHoleTag() = default;

    std::uint32_t GetCenterPointNumber() const { return m_centerPointNumber; }
    void SetCenterPointNumber(std::uint32_t n) { m_centerPointNumber = n; }
    EHoleEntityEnum GetHoleEntity() const { return m_holeEntity; }
    void SetHoleEntity(EHoleEntityEnum code) { m_holeEntity = code; }

    bool operator==(const KRVTQxHoleTag& o) const {
        return m_centerPointNumber == o.m_centerPointNumber && m_holeEntity == o.m_holeEntity;
    }
    bool operator!=(const KRVTQxHoleTag& o) const { return !(*this == o); }

private:
    std::uint32_t m_centerPointNumber = 0;
    EHoleEntityEnum m_holeEntity = eNoHoleEntity;
};
