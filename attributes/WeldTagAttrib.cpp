/*
 * Implements four kinds of weld name tag, each a struct of fields plus an attribute class around
 * it. The fields write and read themselves, supply digest words and build progenitor data; the
 * attribute fills them in its constructor and handles what depends on an owner or a second tag,
 * such as merging, splitting, comparing and roll exchange. Each restore_fields must read in
 * exactly the order its save_fields writes, because the stream is consumed by position. The
 * fillet, gap and groove tags register their name once their fields are filled.
 */
#include "attributes/WeldTagAttrib.h"

#include <algorithm>
#include <cmath>

#include "name/NameStreams.h"
#include "name/ProgenitorRules.h"
#include "name/ProgenitorWeld.h"
#include "name/Scopes.h"
#include "platform/kernel/Topology.h"

namespace {

// A null entity is of no kind, so merge_owner can pass its arguments without a check of its own.
bool IsOfKind(const ENTITY* e, int kernelType) { return e != nullptr && e->identity(1) == kernelType; }

// A stored node id: the low 32 bits of the real truncated toward zero; a value that is not
// finite or lies outside what a 64-bit integer holds reads as 0.
std::uint32_t NodeIdFromReal(double value) {
    // The limit is a power of two and so exact as a double, whereas the largest 64-bit integer is
    // not. That is why the upper test is >=. The lower bound itself would fit, but its low 32 bits
    // are 0, so turning it away gives the same answer.
    constexpr double c_limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(value) || value <= -c_limit || value >= c_limit) return 0;
    // The signed step comes first because converting a negative real straight to an unsigned type
    // is undefined. Examples: 3.9 gives 3, 4294967297.0 gives 1, and -1.0 gives 4294967295.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

void WriteNames(const KRVTQxEmbeddedNameVec& names) {
    write_int(static_cast<int>(names.size()));
    for (const KRVTQxEmbeddedName& n : names) write_embedded_name(n);
}
void ReadNames(KRVTQxEmbeddedNameVec& names, int version) {
    const int count = read_count(1);
    for (int i = 0; i < count; ++i) {
        KRVTQxEmbeddedName name;
        read_embedded_name_of_version(name, version);
        // Appends without clearing, so the list must be empty beforehand if it is to match what
        // was saved.
        names.push_back(name);
    }
}

// Each entry: the name, the count, then the order.
void WriteOrderedNames(const KRVTQxOrderedEmbeddedNameVec& names) {
    write_int(static_cast<int>(names.size()));
    for (const KRVTQxOrderedEmbeddedName& n : names) {
        write_embedded_name(n);
        write_int(n.OrderCountData().Count());
        write_int(n.OrderCountData().Order());
    }
}
void ReadOrderedNames(KRVTQxOrderedEmbeddedNameVec& names, int version) {
    const int count = read_count(3);
    for (int i = 0; i < count; ++i) {
        KRVTQxEmbeddedName name;
        read_embedded_name_of_version(name, version);
        const int entryCount = read_int();
        const int order = read_int();
        // The stream holds the count before the order, but the constructor takes the order first.
        // Stored values 4 then 2 therefore mean order 2, count 4. The fillet-weld tag stores the
        // pair the other way round, so the two readers cannot share this step.
        names.emplace_back(name, KRVTQxOrderCountData(order, entryCount));
    }
}

template <class Sequence, class Element>
bool Holds(const Sequence& sequence, const Element& e) {
    return std::find(sequence.begin(), sequence.end(), e) != sequence.end();
}

} // namespace

// ---- weld entity tag

void TQxWeldTagFields::save_fields() const {
    WriteNames(m_names);
    // The loop runs over the names, so node ids beyond the last name are not written. With names
    // A, B and the single id 7, the reals are 7 and 0.
    for (std::size_t i = 0; i < m_names.size(); ++i) write_real(i < m_nodeIds.size() ? m_nodeIds[i] : 0.0);
    write_long(static_cast<std::int32_t>(m_flags));
}

void TQxWeldTagFields::restore_fields(int version) {
    ReadNames(m_names, version);
    // The ids have no count of their own: the names must be read first, as their number says how
    // many reals follow.
    for (std::size_t i = 0; i < m_names.size(); ++i) m_nodeIds.push_back(NodeIdFromReal(read_real()));
    m_flags = static_cast<std::uint32_t>(read_long());
}

// Compares membership, not position or multiplicity, so the pairing of name i with node id i is
// not checked. With equal node ids, names {A, B} cover {A, A}, but {A, A} do not cover {A, B}.
// Names {A, B} with ids {1, 2} also cover {A, B} with ids {2, 1}.
bool TQxWeldTagFields::Covers(const TQxWeldTagFields& o) const {
    if (m_names.size() != o.m_names.size() || m_nodeIds.size() != o.m_nodeIds.size()) return false;
    // Only bit 0 counts here, while operator== compares the whole flag word.
    if ((m_flags & 0x1u) != (o.m_flags & 0x1u)) return false;
    for (std::uint32_t id : o.m_nodeIds)
        if (!Holds(m_nodeIds, id)) return false;
    for (const KRVTQxEmbeddedName& n : o.m_names)
        if (!Holds(m_names, n)) return false;
    return true;
}

KRVTQxTagProgenitorData* TQxWeldTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    // Each call makes a new object and keeps no pointer to it.
    return new KRVTQxWeldProgenitorData(id, m_names, m_nodeIds, m_flags);
}

// Never registered, whatever the registration guard says.
TQxWeldTagAttrib::TQxWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                   const std::vector<std::uint32_t>& nodeIds, const KRVTQxEmbeddedNameVec& names,
                                   bool firstEdge)
    : TQxFlatNameTag(owner, id) {
    // The first-edge mark becomes bit 0, the bit that IsFirstEdge and Covers test.
    InitFields() = {names, nodeIds, firstEdge ? 1u : 0u};
}

// The limit is ignored. The type test must come before the static_cast, and because Covers works
// in one direction, swapping the two tags can change the answer.
bool TQxWeldTagAttrib::IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t) {
    if (!is_this(other)) return false;
    auto* o = static_cast<TQxWeldTagAttrib*>(other);
    return o->GetFeatureIdentifier() == GetFeatureIdentifier() && fields().Covers(o->fields());
}

// After the tag level's own exchange, only the two lists are swapped; the flag word is not touched
// here. If the other entity is not a weld entity tag, the cast gives null and nothing more is
// done. A list added to the fields would need its own swap line.
void TQxWeldTagAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxTagAttrib::roll_exchange_external_data(other);
    if (auto* same = dynamic_cast<TQxWeldTagAttrib*>(other)) {
        KRVTQxProgenitorRules::SwapStlMemoryForRoll(InitFields().m_names, same->InitFields().m_names);
        KRVTQxProgenitorRules::SwapStlMemoryForRoll(InitFields().m_nodeIds, same->InitFields().m_nodeIds);
    }
}

// Between edges, when the owner goes: the tag joins the other edge if that edge carries a
// weld entity tag, else it is lost with its owner.
void TQxWeldTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!ownerDeleted || !IsOfKind(other, EDGE_TYPE) || !IsOfKind(owner(), EDGE_TYPE)) return;
    // The tags are gathered before anything moves, because moving this tag onto the other edge
    // would alter the chain being walked.
    std::vector<TQxWeldTagAttrib*> there;
    for (TQxWeldTagAttrib* t = FindOn(other); t != nullptr; t = FindNextOn(t))
        if (!Holds(there, t)) there.push_back(t);
    for (TQxWeldTagAttrib* t : there)
        if (t != this && owner() != other) move(other);
}

// ---- fillet-weld tag

void TQxFilletWeldTagFields::save_fields() const {
    const KRVTQxFilletWeldProgenitorId::NameSet names = m_id.GetProgenitors();
    write_int(static_cast<int>(names.size()));
    for (const KRVTQxEmbeddedName& n : names) write_embedded_name(n);
    write_long(m_id.GetFlags());
    // Order goes before count here, and restore_fields relies on it.
    write_int(m_id.GetOrderCountData().Order());
    write_int(m_id.GetOrderCountData().Count());
}

void TQxFilletWeldTagFields::restore_fields(int /*version*/) {
    KRVTQxFilletWeldProgenitorId::NameSet names;
    const int count = read_count(1);
    for (int i = 0; i < count; ++i) {
        KRVTQxEmbeddedName name;
        read_embedded_name(name);
        names.insert(name);
    }
    const std::int32_t flags = read_long();
    const int order = read_int();
    const int orderCount = read_int();
    // The id takes names, flags and order count in one call, so all of them are read into locals
    // first.
    m_id.SetData(names, flags, KRVTQxOrderCountData(order, orderCount));
}

// The words are one cookie per name, then order, count and flags, so two names give five words. A
// change to this sequence changes the digest input of every fillet-weld tag.
void TQxFilletWeldTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    for (const KRVTQxEmbeddedName& n : m_id.GetProgenitors()) words.push_back(n.NameCookie());
    words.push_back(static_cast<std::uint32_t>(m_id.GetOrderCountData().Order()));
    words.push_back(static_cast<std::uint32_t>(m_id.GetOrderCountData().Count()));
    words.push_back(static_cast<std::uint32_t>(m_id.GetFlags()));
}

KRVTQxTagProgenitorData* TQxFilletWeldTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxFilletWeldProgenitorData(id, m_id);
}

TQxFilletWeldTagAttrib::TQxFilletWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                               const KRVTQxFilletWeldProgenitorId& progId)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_id = progId;
    // Comes after the id is stored, so that registration finds the final fields; QLTExtraData, for
    // one, takes the flags from the id.
    RegisterNewName();
}

ATTRIB* TQxFilletWeldTagAttrib::DuplicateOnto(ENTITY* target) {
    if (target == nullptr) return nullptr;
    // The null test has to come first, as the partition is chosen from the target. It stays in
    // force until the base class has made the duplicate.
    KRVTQxSetActivePartition partition(target);
    return TQxFeatureNameTag::DuplicateOnto(target);
}

void TQxFilletWeldTagAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxTagAttrib::roll_exchange_external_data(other);
    if (auto* same = dynamic_cast<TQxFilletWeldTagAttrib*>(other))
        InitFields().m_id.swap_stl_memory_for_roll(&same->InitFields().m_id);
}

void TQxFilletWeldTagAttrib::split_owner(ENTITY* piece) {
    // Like DuplicateOnto, this makes the piece's partition active before the name is copied.
    KRVTQxSetActivePartition partition(piece);
    CopyNameToEntity(piece);
}

// ---- gap-weld tag

void TQxGapWeldTagFields::save_fields() const {
    WriteOrderedNames(m_edgeNames1);
    WriteNames(m_faceNames1);
    WriteOrderedNames(m_edgeNames2);
    WriteNames(m_faceNames2);
    write_int(static_cast<int>(m_faceCyclic));
    write_int(static_cast<int>(m_capFace));
}

// The version matters only to the embedded names; the two flags are plain integers at every
// version.
void TQxGapWeldTagFields::restore_fields(int version) {
    ReadOrderedNames(m_edgeNames1, version);
    ReadNames(m_faceNames1, version);
    ReadOrderedNames(m_edgeNames2, version);
    ReadNames(m_faceNames2, version);
    m_faceCyclic = static_cast<std::uint32_t>(read_int());
    m_capFace = static_cast<std::uint32_t>(read_int());
}

void TQxGapWeldTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    // The four lengths lead because the lists are then run together: without them, a cookie moved
    // from the end of one plain list to the start of another could give the same words. List sizes
    // 1, 2, 0 and 1 give 4 lengths, 3 words for the ordered name, 3 cookies and 2 flags, 12 in
    // all.
    for (std::size_t n : {m_edgeNames1.size(), m_faceNames1.size(), m_edgeNames2.size(), m_faceNames2.size()})
        words.push_back(static_cast<std::uint32_t>(n));
    auto ordered = [&words](const KRVTQxOrderedEmbeddedNameVec& names) {
        for (const KRVTQxOrderedEmbeddedName& n : names)
            words.insert(words.end(), {static_cast<std::uint32_t>(n.OrderCountData().Order()),
                                       static_cast<std::uint32_t>(n.OrderCountData().Count()), n.NameCookie()});
    };
    auto plain = [&words](const KRVTQxEmbeddedNameVec& names) {
        for (const KRVTQxEmbeddedName& n : names) words.push_back(n.NameCookie());
    };
    ordered(m_edgeNames1);
    plain(m_faceNames1);
    ordered(m_edgeNames2);
    plain(m_faceNames2);
    words.insert(words.end(), {m_faceCyclic, m_capFace});
}

KRVTQxTagProgenitorData* TQxGapWeldTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxGapWeldProgenitorData(id, m_edgeNames1, m_faceNames1, m_edgeNames2, m_faceNames2, m_faceCyclic,
                                           m_capFace);
}

TQxGapWeldTagAttrib::TQxGapWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                         const KRVTQxOrderedEmbeddedNameVec& edgeNames1,
                                         const KRVTQxEmbeddedNameVec& faceNames1,
                                         const KRVTQxOrderedEmbeddedNameVec& edgeNames2,
                                         const KRVTQxEmbeddedNameVec& faceNames2, std::uint32_t faceCyclic,
                                         std::uint32_t capFace)
    : TQxFlatNameTag(owner, id) {
    InitFields() = {edgeNames1, faceNames1, edgeNames2, faceNames2, faceCyclic, capFace};
    RegisterNewName();
}

bool TQxGapWeldTagAttrib::SetFirstEdgeOrderCount_1(const KRVTQxOrderCountData& orderCount) {
    if (fields().m_edgeNames1.empty()) return false;
    // Changes an existing tag through Modify, as the setters in the class do; InitFields is used
    // by the constructors and the roll exchange.
    Modify([&orderCount](auto& f) { f.m_edgeNames1.front().SetOrderCountData(orderCount); });
    return true;
}

namespace {
// The first names of two lists: -1 when this one orders first, 1 when the other does, 0
// when they tie. An empty list orders before a non-empty one; two empty lists tie.
template <class Names>
int CompareFirst(const Names& mine, const Names& theirs) {
    if (mine.empty() || theirs.empty()) return mine.empty() == theirs.empty() ? 0 : (mine.empty() ? -1 : 1);
    // Both kinds of list are viewed as plain embedded names, which keeps the order count of an
    // ordered name out of the comparison.
    const KRVTQxEmbeddedName& a = mine.front();
    const KRVTQxEmbeddedName& b = theirs.front();
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

// The first list pair that differs decides. If the side-1 edge names tie and only this tag has no
// side-1 face names, the results start 0, -1 and the answer is true, whatever side 2 holds. Two
// tags that tie on all four are not thereby equal, so a container sorted by this order alone would
// treat them as equivalent.
bool TQxGapWeldTagAttrib::Less(const TQxGapWeldTagAttrib& other) const {
    const ::TQxGapWeldTagFields& a = fields();
    const ::TQxGapWeldTagFields& b = other.fields();
    for (int c : {CompareFirst(a.m_edgeNames1, b.m_edgeNames1), CompareFirst(a.m_faceNames1, b.m_faceNames1),
                  CompareFirst(a.m_edgeNames2, b.m_edgeNames2), CompareFirst(a.m_faceNames2, b.m_faceNames2)})
        if (c != 0) return c < 0;
    return false;
}

void TQxGapWeldTagAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxTagAttrib::roll_exchange_external_data(other);
    if (auto* same = dynamic_cast<TQxGapWeldTagAttrib*>(other)) {
        ::TQxGapWeldTagFields& a = InitFields();
        ::TQxGapWeldTagFields& b = same->InitFields();
        // Each list is exchanged with its own counterpart; the cyclic and cap flags are not
        // handled here.
        KRVTQxProgenitorRules::SwapStlMemoryForRoll(a.m_edgeNames1, b.m_edgeNames1);
        KRVTQxProgenitorRules::SwapStlMemoryForRoll(a.m_faceNames1, b.m_faceNames1);
        KRVTQxProgenitorRules::SwapStlMemoryForRoll(a.m_edgeNames2, b.m_edgeNames2);
        KRVTQxProgenitorRules::SwapStlMemoryForRoll(a.m_faceNames2, b.m_faceNames2);
    }
}

// ---- groove-weld tag

void TQxGrooveWeldTagFields::save_fields() const { write_embedded_name(m_name); }

// Reads straight into the field, since the single name is all this tag stores.
void TQxGrooveWeldTagFields::restore_fields(int version) { read_embedded_name_of_version(m_name, version); }

KRVTQxTagProgenitorData* TQxGrooveWeldTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxGrooveWeldProgenitorData(id, m_name);
}

TQxGrooveWeldTagAttrib::TQxGrooveWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                               const KRVTQxEmbeddedName& name)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_name = name;
    // The name must be set by now, because QLTExtraData returns its cookie.
    RegisterNewName();
}
