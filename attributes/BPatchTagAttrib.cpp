/*
 * Stores, digests and orders the fields of a boundary-patch tag: one patch id followed by a list
 * of vertex records. Both kinds of record begin with the same key, so the key helpers serve
 * saving, restoring and digesting alike. Saving and restoring must stay in step, because values
 * are read back purely by position. Equality, digest and ordering look at different amounts of a
 * vertex record, so a new field has to be considered in each.
 */
#include "attributes/BPatchTagAttrib.h"

#include "name/NameStreams.h"

namespace {

// Entity kind, gen tag, name: the key both records begin with.
template <class Id>
void WriteKey(const Id& id) {
    write_int(static_cast<int>(id.GetEntityType()));
    write_gen_tag(id.GetGenTag());
    write_embedded_name(id.GetProgenitorName());
}

// Holds a key in stored order until the id can be built, since the id constructors take tag, name
// and kind instead.
struct StoredKey {
    TQxBPatchEntityKinds::EEntityType type;
    KRVTQxGenTag tag;
    KRVTQxEmbeddedName name;
};
StoredKey ReadKey() {
    // The kind is read while the struct is being initialized, before the tag and name, which
    // matches WriteKey.
    StoredKey key{static_cast<TQxBPatchEntityKinds::EEntityType>(read_int()), {}, {}};
    read_gen_tag(key.tag);
    read_embedded_name(key.name);
    return key;
}

template <class Id>
void AppendKey(const Id& id, std::vector<std::uint32_t>& words) {
    const KRVTQxGenTag tag = id.GetGenTag();
    // A key adds five words, with the name represented by its cookie.
    words.insert(words.end(), {static_cast<std::uint32_t>(id.GetEntityType()), tag.GetProfileNumber(),
                               tag.GetPathNumber(), tag.GetFlags(), id.GetProgenitorName().NameCookie()});
}

// -1 when a is before b on one key, 1 when it differs otherwise, 0 when equal.
template <class T>
int Compare(const T& a, const T& b) {
    if (a < b) return -1;
    return a == b ? 0 : 1;
}

} // namespace

// Count is stored before order.
void TQxBPatchTagFields::save_fields() const {
    WriteKey(m_id);
    TQxStoredList::Write(m_vertices, [](const KRVTQxBPatchVertexProgenitorId& v) {
        WriteKey(v);
        write_int(v.GetUOrderCount().Count());
        write_int(v.GetUOrderCount().Order());
        write_real(v.GetUParameter());
    });
}

void TQxBPatchTagFields::restore_fields(int) {
    const StoredKey key = ReadKey();
    m_id = KRVTQxBPatchProgenitorId(key.tag, key.name, key.type);
    TQxStoredList::Read(8, [&] {
        const StoredKey vertex = ReadKey();
        // Separate locals force count to be read before order; reads placed directly in the
        // constructor call, which takes order first, could swap the two.
        const std::int32_t count = read_int();
        const std::int32_t order = read_int();
        const double u = read_real();
        m_vertices.emplace_back(vertex.tag, vertex.name, vertex.type, KRVTQxOrderCountData(order, count), u);
    });
}

void TQxBPatchTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    AppendKey(m_id, words);
    // The list length goes in ahead of the records. With two vertices the digest gets 5 + 1 + 2 *
    // 7 = 20 words.
    words.push_back(static_cast<std::uint32_t>(m_vertices.size()));
    for (const KRVTQxBPatchVertexProgenitorId& v : m_vertices) {
        AppendKey(v, words);
        words.insert(words.end(), {static_cast<std::uint32_t>(v.GetUOrderCount().Order()),
                                   static_cast<std::uint32_t>(v.GetUOrderCount().Count())});
    }
}

std::uint32_t TQxBPatchTagFields::Select(const TQxBPatchTagFields& o) const {
    const KRVTQxEmbeddedName& mine = m_id.GetProgenitorName();
    const KRVTQxEmbeddedName& theirs = o.m_id.GetProgenitorName();
    if (mine == theirs) return KRVTQxMergeSelector::eUndecided;
    // With cookies 5 and 9, the tag holding 5 answers eSelectThis and the other answers
    // eSelectOther, so both sides pick the same tag.
    return mine.NameCookie() < theirs.NameCookie() ? KRVTQxMergeSelector::eSelectThis
                                                   : KRVTQxMergeSelector::eSelectOther;
}

TQxBPatchTagAttrib::TQxBPatchTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                       const KRVTQxBPatchProgenitorId& progenitor)
    : TQxBPatchTagAttrib(owner, id, progenitor, {}) {}

TQxBPatchTagAttrib::TQxBPatchTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                       const KRVTQxBPatchProgenitorId& progenitor, const VertexVec& vertices)
    : TQxSheetMetalNameTag(owner, id) {
    // The id and vertices are filled in before RegisterNewName, so registration runs on a complete
    // tag.
    auto& f = InitFields();
    f.m_id = progenitor;
    f.m_vertices = vertices;
    RegisterNewName();
}

bool TQxBPatchTagAttrib::Less(TQxNameTagAttrib* other) {
    if (!is_this(other)) return false;
    const ::TQxBPatchTagFields& a = fields();
    const ::TQxBPatchTagFields& b = static_cast<TQxBPatchTagAttrib*>(other)->fields();
    if (a.m_id < b.m_id) return true;
    if (a.m_id != b.m_id) return false;
    // Settling the length first also keeps the index below valid for both lists.
    if (a.m_vertices.size() != b.m_vertices.size()) return a.m_vertices.size() < b.m_vertices.size();
    for (std::size_t i = 0; i < a.m_vertices.size(); ++i) {
        const KRVTQxBPatchVertexProgenitorId& va = a.m_vertices[i];
        const KRVTQxBPatchVertexProgenitorId& vb = b.m_vertices[i];
        // The first differing part decides: equal gen tags with name cookies 4 and 7 give -1, so
        // this tag comes first. Order counts and u parameters are not compared, so tags differing
        // only there are unequal yet neither is less.
        int order = Compare(va.GetGenTag(), vb.GetGenTag());
        if (order == 0) order = Compare(va.GetProgenitorName().NameCookie(), vb.GetProgenitorName().NameCookie());
        if (order == 0) order = Compare(static_cast<std::int32_t>(va.GetEntityType()), static_cast<std::int32_t>(vb.GetEntityType()));
        if (order != 0) return order < 0;
    }
    return false;
}
