#include "attributes/BaseTagAttrib.h"

#include "attributes/AttribVisitor.h"
#include "name/ProgenitorData.h"

void TQxBaseTagFields::save_fields() const { write_int(static_cast<int>(m_baseNumber)); }
void TQxBaseTagFields::restore_fields(int) { m_baseNumber = static_cast<std::uint32_t>(read_int()); }

TQxBaseTagAttrib::TQxBaseTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::uint32_t& number)
    : TQxFeatureNameTag(owner, id) {
    m_baseNumber = number;
    RegisterNewName();
}

void TQxBaseTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxNameTagAttrib::Accept(visitor);
    visitor->Visit(this);
}

bool TQxBaseTagAttrib::IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) {
    if (!is_this(other)) return false;
    auto* o = static_cast<TQxBaseTagAttrib*>(other);
    return o->m_featureId == m_featureId && o->m_baseNumber == m_baseNumber && NestedNamesEqual(other, limit);
}

void TQxBaseTagAttrib::AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) {
    AppendDigest(values, 47, {m_baseNumber}, limit);
}

KRVTQxTagProgenitorData* TQxBaseTagAttrib::CreateProgenitorData() const {
    return new KRVTQxBaseProgenitorData(m_featureId, m_baseNumber);
}
