/*
 * Stores, restores, compares and edits the payloads of split edge, vertex and face tags. Each
 * save_fields has a restore_fields that must read the same values in the same order, and the edge
 * and vertex payloads share the tool fields as a common prefix. Constructors fill the payload
 * before RegisterNewName, and later changes go through Modify. A process-wide hook, kept here, is
 * what the watched tag classes call when a tag is rolled or lost.
 */
#include "attributes/SplitTagAttrib.h"

using namespace TQxSplitStored;

namespace {

// The first version whose edge and vertex records hold the whole progenitor id; older
// ones hold only its generated tag.
constexpr int c_wholeProgenitorIdFrom = 4;

// Writes four values, in the order ReadPosition takes them; the value counts passed to ReadList
// depend on this number.
void WritePosition(const KRVTQxSplitProfilePosition& p) {
    write_int(p.GetNumber());
    write_real(p.GetParameter());
    write_int(p.GetCount());
    write_int(p.GetOrder());
}

KRVTQxSplitProfilePosition ReadPosition() {
    // Each value is read in its own statement because C++ leaves the evaluation order of function
    // arguments open, and the stream must be read in sequence.
    const std::int32_t number = read_int();
    const double parameter = read_real();
    const std::uint16_t count = Half();
    const std::uint16_t order = Half();
    return KRVTQxSplitProfilePosition(number, parameter, count, order);
}

} // namespace

// Takes no version: the whole progenitor id is written every time, even for a tag restored from an
// older record that held only the generated tag.
void TQxSplitToolFields::save_fields() const {
    write_embedded_name(m_faceName);
    write_int(Int(m_progenitor.GetEntityType()));
    write_embedded_name(m_progenitor.GetProgenitorName());
    write_gen_tag(m_progenitor.GetGenTag());
}

void TQxSplitToolFields::restore_fields(int version) {
    ReadName(m_faceName, version);
    // An older record ends after the generated tag, so reading a type or name here would consume
    // values that belong to whatever follows.
    if (version < c_wholeProgenitorIdFrom) {
        KRVTQxGenTag tag;
        read_gen_tag(tag);
        m_progenitor = KRVTQxSplitProgenitorId(tag);
        return;
    }
    // The stored order is type, name, generated tag, which is the reverse of the constructor's
    // argument order.
    const auto type = static_cast<KRVTQxSplitProgenitorId::EEntityType>(Word());
    KRVTQxEmbeddedName name;
    ReadName(name, version);
    KRVTQxGenTag tag;
    read_gen_tag(tag);
    m_progenitor = KRVTQxSplitProgenitorId(tag, name, type);
}

std::uint32_t TQxSplitToolFields::Select(const TQxSplitToolFields& other) const {
    // The choice does not depend on which side asks: if A is the smaller name, A answers
    // eSelectThis and B answers eSelectOther. Only equal names leave the decision to the
    // progenitor ids.
    if (m_faceName != other.m_faceName)
        return m_faceName < other.m_faceName ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
    return m_progenitor.Select(other.m_progenitor);
}

KRVTQxTagProgenitorData* TQxSplitEdgeTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxSplitEdgeProgenitorData(id, m_faceName, m_progenitor);
}

void TQxSplitVertexTagFields::save_fields() const {
    TQxSplitToolFields::save_fields();
    // The positions follow the shared tool fields, so restore_fields must call the base first as
    // well.
    WriteList(m_positions, WritePosition);
}

void TQxSplitVertexTagFields::restore_fields(int version) {
    TQxSplitToolFields::restore_fields(version);
    // Four is the number of values WritePosition stores for one position.
    ReadList(m_positions, 4, ReadPosition);
}

KRVTQxTagProgenitorData* TQxSplitVertexTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxSplitVertexProgenitorData(id, m_faceName, m_progenitor, m_positions);
}

void TQxSplitFaceTagFields::save_fields() const {
    write_embedded_name(m_faceName);
    WriteList(m_entries, [](const KRVTQxSplitFaceNameData& entry) {
        write_int(Int(entry.GetProgenitorNumber()));
        WriteList(entry.GetRecords(), [](const KRVTQxSplitFaceRecord& r) {
            write_int(r.GetSide());
            WritePosition(r.GetPosition());
        });
    });
}

void TQxSplitFaceTagFields::restore_fields(int version) {
    ReadName(m_faceName, version);
    // An entry takes at least two values, its progenitor number and the count of its nested list,
    // even when it has no records.
    ReadList(m_entries, 2, [] {
        KRVTQxSplitFaceNameData entry(Word(), {});
        // Five values per record: the side, then the four of its position.
        ReadList(entry.GetRecords(), 5, [] {
            // Read before the constructor call so that the side is sure to leave the stream ahead
            // of the position.
            const std::uint16_t side = Half();
            return KRVTQxSplitFaceRecord(side, ReadPosition());
        });
        return entry;
    });
}

// The sequence is part of the digest, so reordering the words changes it. One entry 7 holding a
// record with side 1, number 3, order 0 and count 2 gives the face name's cookie, then 7, 1, 3, 0,
// 2. Order precedes count here, unlike in the stored form.
void TQxSplitFaceTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.push_back(m_faceName.NameCookie());
    for (const KRVTQxSplitFaceNameData& entry : m_entries) {
        words.push_back(entry.GetProgenitorNumber());
        for (const KRVTQxSplitFaceRecord& r : entry.GetRecords()) {
            const KRVTQxSplitProfilePosition& p = r.GetPosition();
            words.insert(words.end(), {r.GetSide(), static_cast<std::uint32_t>(p.GetNumber()), p.GetOrder(), p.GetCount()});
        }
    }
}

KRVTQxTagProgenitorData* TQxSplitFaceTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxSplitFaceProgenitorData(id, m_faceName, m_entries);
}

namespace {
TQxSplitTagHook g_splitTagHook = nullptr;
} // namespace

// Replaces the previous listener, if there was one; passing null turns notification off.
void TQxSetSplitTagHook(TQxSplitTagHook hook) { g_splitTagHook = hook; }
TQxSplitTagHook TQxCurrentSplitTagHook() { return g_splitTagHook; }

TQxSplitEdgeTagAttrib::TQxSplitEdgeTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                             const KRVTQxEmbeddedName& faceName,
                                             const KRVTQxSplitProgenitorId& progenitor)
    : TQxSplitTagWatched(owner, id) {
    InitFields().Set(faceName, progenitor);
    RegisterNewName();
}

TQxSplitVertexTagAttrib::TQxSplitVertexTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxEmbeddedName& faceName,
                                                 const KRVTQxSplitProgenitorId& progenitor,
                                                 const std::vector<KRVTQxSplitProfilePosition>& positions)
    : TQxSplitTagWatched(owner, id) {
    InitFields().Set(faceName, progenitor);
    InitFields().m_positions = positions;
    RegisterNewName();
}

void TQxSplitVertexTagAttrib::SetProfilePositionVect(const KRVTQxSplitProfilePosition& position) {
    Modify([&position](auto& f) { f.m_positions.push_back(position); });
}

void TQxSplitVertexTagAttrib::SetProfilePositionRank(std::uint16_t index, std::uint16_t count, std::uint16_t order) {
    // Tested before Modify, so an index past the end leaves no undo record either.
    if (index >= fields().m_positions.size()) return;
    Modify([&](auto& f) {
        f.m_positions[index].SetCount(count);
        f.m_positions[index].SetOrder(order);
    });
}

TQxSplitFaceTagAttrib::TQxSplitFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                             const KRVTQxEmbeddedName& faceName,
                                             const std::vector<KRVTQxSplitFaceNameData>& entries)
    : TQxSplitTagWatched(owner, id) {
    auto& f = InitFields();
    f.m_faceName = faceName;
    f.m_entries = entries;
    RegisterNewName();
}

void TQxSplitFaceTagAttrib::SetLastFaceNameDataRecords(std::uint32_t progenitorNumber,
                                                       const KRVTQxSplitFaceRecord& record) {
    Modify([&](auto& f) {
        // Only the last entry is considered: with entries for 4 and then 7, a record for 4 is not
        // added, although an entry for 4 exists.
        if (!f.m_entries.empty() && f.m_entries.back().GetProgenitorNumber() == progenitorNumber)
            f.m_entries.back().GetRecords().push_back(record);
    });
}

void TQxSplitFaceTagAttrib::AppendFaceNameData(const KRVTQxSplitFaceNameData& data) {
    Modify([&data](auto& f) { f.m_entries.push_back(data); });
}
