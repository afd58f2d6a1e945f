/*
 * Writes, reads and digests the fields of the general blend tag and builds all four kinds of blend
 * tag. Its record holds the type, the primary names, the secondary names, the vertex type and then
 * the order count, and restoring follows the same sequence. Each constructor hands owner and
 * feature to the base, fills its own fields through InitFields and only then calls
 * RegisterNewName, so that the name is registered complete.
 */
#include "attributes/BlendTagAttrib.h"

void TQxBlendTagFields::save_fields() const {
    write_int(static_cast<int>(m_id.GetProgType()));
    TQxWriteNames(m_id.GetPrimary());
    TQxWriteNames(m_id.GetSecondary());
    write_int(static_cast<int>(m_id.GetVertexType()));
    write_int(m_id.GetOrderCount().Order());
    write_int(m_id.GetOrderCount().Count());
}

void TQxBlendTagFields::restore_fields(int version) {
    // Blend names were single integers in every layout; the order count came with 19.
    const auto kind = static_cast<KRVTQxBlendProgenitorId::EProgType>(read_int());
    KRVTQxBlendProgenitorId::NameSet primary, secondary;
    TQxReadNameSet(primary);
    TQxReadNameSet(secondary);
    const auto vertexType = static_cast<KRVTQxBlendProgenitorId::EVertexType>(read_int());
    KRVTQxOrderCountData orderCount;
    if (version >= 19) {
        // Order is read in a statement of its own, so it is sure to come before the count. At
        // version 18 neither is in the record, and the default order count stands.
        const int order = read_int();
        orderCount = KRVTQxOrderCountData(order, read_int());
    }
    m_id.SetData(kind, primary, secondary, vertexType, orderCount);
}

void TQxBlendTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    // The digest order is not the stored order: vertex type, order and count come before the names
    // here. Moving a word would change the digest of existing tags.
    TQxAppendWords(words, {static_cast<std::uint32_t>(m_id.GetProgType()), static_cast<std::uint32_t>(m_id.GetVertexType()),
                               static_cast<std::uint32_t>(m_id.GetOrderCount().Order()),
                               static_cast<std::uint32_t>(m_id.GetOrderCount().Count())});
    TQxAppendNameWords(m_id.GetPrimary(), words);
    TQxAppendNameWords(m_id.GetSecondary(), words);
}

TQxBlendTagAttrib::TQxBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                     const KRVTQxBlendProgenitorId& progenitor)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_id = progenitor;
    RegisterNewName();
}

void TQxBlendTagAttrib::SetOrderCountData(const KRVTQxOrderCountData& orderCount) {
    // Order and count are digest words, so the digest of the tag changes here although its names
    // and types stay the same.
    Modify([&orderCount](auto& f) { f.m_id.SetOrderCount(orderCount); });
}

TQxEdgeBlendTagAttrib::TQxEdgeBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, KRVTQxEmbeddedName edgeName)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_name = edgeName;
    RegisterNewName();
}

TQxVertexBlendTagAttrib::TQxVertexBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxEmbeddedName& vertexName)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_name = vertexName;
    RegisterNewName();
}

TQxEntityEntityBlendTagAttrib::TQxEntityEntityBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                             const KRVTQxEmbeddedNameVec& supportNames)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_supportNames = supportNames;
    RegisterNewName();
}
