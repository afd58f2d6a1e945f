/*
 * Implements the names of faces and entities that come from outside the feature model: one keyed
 * by a GUID with a sequence and tie index, the other by a foreign tag. Both constructors fill the
 * fields before registering the name, because the quick-lookup datum is read from them. Later
 * changes to an imported face's name go through Modify.
 */
#include "attributes/ImportForeignTagAttrib.h"

#include "name/NameStreams.h"
#include "name/ProgenitorForeign.h"

// ---- imported face

void TQxImportOvrinTagFields::save_fields() const {
    const KRVTQxImportOvrinPrimaryData& primary = m_id.GetPrimaryData();
    write_guid(primary.GetUUID());
    write_int(primary.GetSequenceId().Order());
    write_int(primary.GetSequenceId().Count());
    write_int(static_cast<int>(m_id.GetTieIndex()));
}

void TQxImportOvrinTagFields::restore_fields(int) {
    // Only a starting value for the read; the whole id is rebuilt below, so nothing of the
    // previous one remains.
    KRVTQxGUID guid = KRVTQxGUID::c_nil;
    read_guid(guid);
    const int order = read_int();
    const int count = read_int();
    const auto tieIndex = static_cast<std::uint32_t>(read_int());
    m_id = KRVTQxImportOvrinProgenitorId(KRVTQxImportOvrinPrimaryData(guid, KRVTQxOrderCountData(order, count)), tieIndex);
}

void TQxImportOvrinTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    std::uint32_t guid[4];
    m_id.GetPrimaryData().GetUUID().GetGUID(guid);
    const KRVTQxOrderCountData& sequence = m_id.GetPrimaryData().GetSequenceId();
    // All seven stored values count here, so names that differ only in tie index still get
    // different words.
    words.insert(words.end(), {guid[0], guid[1], guid[2], guid[3], static_cast<std::uint32_t>(sequence.Order()),
                               static_cast<std::uint32_t>(sequence.Count()), m_id.GetTieIndex()});
}

std::uint32_t TQxImportOvrinTagFields::QLTExtraData() const {
    std::uint32_t guid[4];
    m_id.GetPrimaryData().GetUUID().GetGUID(guid);
    // Only a first sorting: GUIDs with words 7, 1, 2, 3 and 7, 9, 9, 9 both give 7, and it takes
    // the full comparison to tell them apart.
    return guid[0];
}

KRVTQxTagProgenitorData* TQxImportOvrinTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxImportOvrinProgenitorData(id, m_id);
}

TQxImportOvrinTagAttrib::TQxImportOvrinTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxImportOvrinProgenitorId& progId)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_id = progId;
    RegisterNewName();
}

void TQxImportOvrinTagAttrib::SetFlag(std::uint32_t tieIndex) {
    // The tie index is in the digest and in equality but not in the lookup datum, which stays the
    // same.
    Modify([tieIndex](auto& f) { f.m_id.SetTieIndex(tieIndex); });
}

void TQxImportOvrinTagAttrib::SetUUID(const KRVTQxGUID& guid) {
    Modify([&guid](auto& f) {
        // The primary data is copied out, changed and put back whole, so the sequence survives a
        // new GUID.
        KRVTQxImportOvrinPrimaryData primary = f.m_id.GetPrimaryData();
        primary.SetUUID(guid);
        f.m_id.SetPrimaryData(primary);
    });
}

// ---- foreign entity

KRVTQxTagProgenitorData* TQxForeignTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxForeignProgenitorData(id, m_tag);
}

TQxForeignTagAttrib::TQxForeignTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxForeignTag& tag)
    : TQxFeatureNameTag(owner, id) {
    // The datum is the foreign tag's hash, so registering before this line would use the default
    // tag's hash.
    InitFields().m_tag = tag;
    RegisterNewName();
}
