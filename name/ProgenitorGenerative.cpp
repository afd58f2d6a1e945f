/*
 * Builds a sweep record from a generated tag, number lists, a guide face name and an order count,
 * and compares two records by that payload.
 */
#include "name/ProgenitorGenerative.h"

// The lists are copied, so the record does not depend on the caller's vectors afterwards.
KRVTQxSweepProgenitorData::KRVTQxSweepProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& genTag,
                                                     const std::uint32_t& coedgeDirection,
                                                     const NumberVec& extraProfileNumbers,
                                                     const NumberVec& extraPathNumbers, const NumberVec& guideNumbers,
                                                     const KRVTQxEmbeddedName& guideFaceName,
                                                     const KRVTQxOrderCountData& orderCount)
    : KRVTQxTagProgenitorData(id), m_genTag(genTag), m_coedgeDirection(coedgeDirection),
      m_extraProfileNumbers(extraProfileNumbers), m_extraPathNumbers(extraPathNumbers), m_guideNumbers(guideNumbers),
      m_guideFaceName(guideFaceName), m_orderCount(orderCount) {}

bool KRVTQxSweepProgenitorData::operator==(const KRVTQxSweepProgenitorData& o) const {
    // Vectors compare element by element in order: guide numbers {3, 5} and {5, 3} make the
    // records unequal, and so does a different length.
    return m_genTag == o.m_genTag && m_coedgeDirection == o.m_coedgeDirection &&
           m_extraProfileNumbers == o.m_extraProfileNumbers && m_extraPathNumbers == o.m_extraPathNumbers &&
           m_guideNumbers == o.m_guideNumbers && m_guideFaceName == o.m_guideFaceName &&
           m_orderCount == o.m_orderCount;
}
