/*
 * Stores, restores, orders and merges a trim tag, which consists of a blank name and a list of
 * progenitor ids. Saving and restoring must go through the values in the same order, as nothing in
 * the stream labels them. Merging looks at the blank name alone, ordering also looks at the ids,
 * and the digest covers most of each id but not its two real parameters.
 */
#include "attributes/TrimTagAttrib.h"

using namespace TQxSplitStored;

namespace {

void WriteId(const KRVTQxTrimProgenitorId& id) {
    write_int(Int(id.GetEntityType()));
    write_gen_tag(id.GetGenTag());
    write_embedded_name(id.GetProgenitorName());
    // Within each order count the count comes first.
    write_int(id.GetUOrderCount().Count());
    write_int(id.GetUOrderCount().Order());
    write_int(id.GetVOrderCount().Count());
    write_int(id.GetVOrderCount().Order());
    write_real(id.GetUParameter());
    write_real(id.GetVParameter());
}

// The constructor takes order before count, the reverse of the stream. Separate statements fix the
// reading order, which C++ doesn't guarantee for function arguments.
KRVTQxOrderCountData ReadCountThenOrder() {
    const std::int32_t count = read_int();
    const std::int32_t order = read_int();
    return KRVTQxOrderCountData(order, count);
}

KRVTQxTrimProgenitorId ReadId() {
    const auto type = static_cast<KRVTQxTrimProgenitorId::EEntityType>(Word());
    KRVTQxGenTag tag;
    read_gen_tag(tag);
    KRVTQxEmbeddedName name;
    read_embedded_name(name);
    const KRVTQxOrderCountData u = ReadCountThenOrder();
    const KRVTQxOrderCountData v = ReadCountThenOrder();
    const double uParameter = read_real();
    const double vParameter = read_real();
    return KRVTQxTrimProgenitorId(tag, name, type, u, v, uParameter, vParameter);
}

// -1, 0 or 1 as a is before, level with or after b.
template <class T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Order counts and parameters are not compared, so ids that differ only in those rank as equal.
int CompareIds(const KRVTQxTrimProgenitorId& a, const KRVTQxTrimProgenitorId& b) {
    if (const int c = Compare(a.GetGenTag(), b.GetGenTag())) return c;
    if (const int c = Compare(a.GetProgenitorName(), b.GetProgenitorName())) return c;
    return Compare(static_cast<std::int32_t>(a.GetEntityType()), static_cast<std::int32_t>(b.GetEntityType()));
}

} // namespace

void TQxTrimTagFields::save_fields() const {
    write_embedded_name(m_blankName);
    WriteList(m_ids, WriteId);
}

void TQxTrimTagFields::restore_fields(int) {
    read_embedded_name(m_blankName);
    ReadList(m_ids, 11, ReadId);
}

// Adds one word for the blank name and nine for each id, so two ids give 19 words. Changing the
// sequence changes the digest input.
void TQxTrimTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.push_back(m_blankName.NameCookie());
    for (const KRVTQxTrimProgenitorId& id : m_ids) {
        const KRVTQxGenTag tag = id.GetGenTag();
        const KRVTQxOrderCountData u = id.GetUOrderCount(), v = id.GetVOrderCount();
        words.insert(words.end(), {static_cast<std::uint32_t>(id.GetEntityType()), tag.GetProfileNumber(),
                                   tag.GetPathNumber(), tag.GetFlags(), id.GetProgenitorName().NameCookie(),
                                   static_cast<std::uint32_t>(u.Order()), static_cast<std::uint32_t>(u.Count()),
                                   static_cast<std::uint32_t>(v.Order()), static_cast<std::uint32_t>(v.Count())});
    }
}

// The lesser name wins, so both tags reach the same choice whichever one is asked. Equal names
// leave it undecided, even if the ids differ.
std::uint32_t TQxTrimTagFields::Select(const TQxTrimTagFields& other) const {
    if (m_blankName == other.m_blankName) return KRVTQxMergeSelector::eUndecided;
    return m_blankName < other.m_blankName ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
}

KRVTQxTagProgenitorData* TQxTrimTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxTrimProgenitorData(id, m_blankName, m_ids);
}

TQxTrimTagAttrib::TQxTrimTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                   const KRVTQxEmbeddedName& blankName, const std::vector<KRVTQxTrimProgenitorId>& ids)
    : TQxSplitFamilyTag(owner, id) {
    // The fields are filled before RegisterNewName runs, so it never meets a half-built tag.
    auto& f = InitFields();
    f.m_blankName = blankName;
    f.m_ids = ids;
    RegisterNewName();
}

bool TQxTrimTagAttrib::Less(TQxNameTagAttrib* other) {
    // This test has to come before the static_cast below, which does no checking of its own.
    if (!is_this(other)) return false;
    const auto& a = fields();
    const auto& b = static_cast<TQxTrimTagAttrib*>(other)->fields();
    if (const int c = Compare(a.m_blankName, b.m_blankName)) return c < 0;
    // A shorter list sorts first whatever its ids are. Past this point the sizes are equal, so the
    // loop can index both lists.
    if (const int c = Compare(a.m_ids.size(), b.m_ids.size())) return c < 0;
    for (std::size_t i = 0; i < a.m_ids.size(); ++i)
        if (const int c = CompareIds(a.m_ids[i], b.m_ids[i])) return c < 0;
    return false;
}
