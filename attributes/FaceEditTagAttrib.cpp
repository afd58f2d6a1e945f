/*
 * Builds, stores, compares and ranks the payloads of the tags that face-editing features leave on
 * entities. The constructors here fill the payload before calling RegisterNewName, so a tag is
 * complete when it registers. Saving and restoring walk the fields in one shared order, which has
 * to change on both sides together. The extend-surface tag differs in that its lists grow after
 * construction, through Modify, and its merge support is installed as a callback when the type is
 * registered.
 */
#include "attributes/FaceEditTagAttrib.h"

#include <algorithm>

#include "attributes/NameTagMerge.h"

namespace {

// Every name of `a` occurs in `b`.
bool Within(const KRVTQxEmbeddedNameVec& a, const KRVTQxEmbeddedNameVec& b) {
    // An empty `a` passes, and repeats cost nothing: [x, x] lies within [x, y].
    return std::all_of(a.begin(), a.end(), [&b](const KRVTQxEmbeddedName& n) { return std::find(b.begin(), b.end(), n) != b.end(); });
}
// Both directions are needed: [x] lies within [x, y], but not the other way round.
bool SameSet(const KRVTQxEmbeddedNameVec& a, const KRVTQxEmbeddedNameVec& b) { return Within(a, b) && Within(b, a); }

// `a` is taken by value, so the caller's list stays as it was.
KRVTQxEmbeddedNameVec Joined(KRVTQxEmbeddedNameVec a, const KRVTQxEmbeddedNameVec& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void AppendExtendSurfProgenitors(TQxNameTagAttrib* into, const TQxNameTagAttrib* from) {
    // Both tags must be of this class before the static casts below are valid; a mixed pair is
    // left unchanged.
    if (!TQxExtendSurfTagAttrib::is_this(into) || !TQxExtendSurfTagAttrib::is_this(from)) return;
    static_cast<TQxExtendSurfTagAttrib*>(into)->AppendProgenitors(*static_cast<const TQxExtendSurfTagAttrib*>(from));
}

} // namespace

TQxDelFaceTagAttrib::TQxDelFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                         const KRVTQxEmbeddedName& entityName)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_name = entityName;
    RegisterNewName();
}

bool TQxDelFaceTagAttrib::Less(TQxNameTagAttrib* other) {
    if (!is_this(other)) return true;
    return GetEntityName() < static_cast<const TQxDelFaceTagAttrib*>(other)->GetEntityName();
}

// Unsigned values pass through int and are cast back on restore, so 0xFFFFFFFF is written as -1
// and returns as 0xFFFFFFFF.
void TQxReplaceFaceTagFields::save_fields() const {
    write_int(static_cast<int>(m_workplaneId));
    write_int(static_cast<int>(m_faceCount));
}

void TQxReplaceFaceTagFields::restore_fields(int) {
    m_workplaneId = static_cast<std::uint32_t>(read_int());
    m_faceCount = static_cast<std::uint32_t>(read_int());
}

TQxReplaceFaceTagAttrib::TQxReplaceFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const std::uint32_t& workplaneIdentifier)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_workplaneId = workplaneIdentifier;
    RegisterNewName();
}

void TQxMoldTagFields::save_fields() const {
    write_int(static_cast<int>(m_moldType));
    TQxWriteNames(m_primary);
    TQxWriteNames(m_secondary);
}

void TQxMoldTagFields::restore_fields(int) {
    m_moldType = static_cast<std::uint32_t>(read_int());
    TQxReadNameSet(m_primary);
    TQxReadNameSet(m_secondary);
}

// Type 2 with primary {p, q} and secondary {s} gives 2, then the cookies of p, q and s. The sets
// are ordered, so insertion order does not affect the digest.
void TQxMoldTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.push_back(m_moldType);
    TQxAppendNameWords(m_primary, words);
    TQxAppendNameWords(m_secondary, words);
}

std::uint32_t TQxMoldTagFields::Select(const TQxMoldTagFields& o) const {
    if (m_moldType != 0 && o.m_moldType == 0) return KRVTQxMergeSelector::eSelectThis;
    // This also catches two untyped faces, so primary names are compared only when both sides have
    // a type.
    if (m_moldType == 0) return KRVTQxMergeSelector::eSelectOther;
    // The emptiness tests guard the dereferences. An empty primary set on either side, or equal
    // first names, selects the other.
    const bool smaller = !m_primary.empty() && !o.m_primary.empty() && *m_primary.begin() < *o.m_primary.begin();
    return smaller ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
}

KRVTQxTagProgenitorData* TQxMoldTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxMoldProgenitorData(id, static_cast<KRVTQxMoldProgenitorData::EMoldType>(m_moldType), m_primary,
                                        m_secondary);
}

TQxMoldTagAttrib::TQxMoldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t moldType,
                                   const NameSet& primary, const NameSet& secondary)
    : TQxFaceModNameTag(owner, id) {
    auto& f = InitFields();
    f.m_moldType = moldType;
    f.m_primary = primary;
    f.m_secondary = secondary;
    RegisterNewName();
}

void TQxExtendSurfTagFields::save_fields() const {
    TQxWriteNames(m_id.GetVertices());
    TQxWriteNames(m_id.GetEdges());
    TQxWriteNames(m_id.GetTerminals());
}

void TQxExtendSurfTagFields::restore_fields(int) {
    KRVTQxEmbeddedNameVec vertices, edges, faces;
    // The lists come back in the order they were saved. The fixed version makes each name read as
    // one integer whatever the record's version.
    for (KRVTQxEmbeddedNameVec* list : {&vertices, &edges, &faces}) TQxReadNames(*list, c_tqxNameIsOneInteger);
    m_id.SetData(vertices, edges, faces);
}

// [x, x, y] equals [y, x] here. Undo relies on Same instead, so adding a repeated name still
// counts as a change.
bool TQxExtendSurfTagFields::operator==(const TQxExtendSurfTagFields& o) const {
    return SameSet(m_id.GetVertices(), o.m_id.GetVertices()) && SameSet(m_id.GetEdges(), o.m_id.GetEdges()) &&
           SameSet(m_id.GetTerminals(), o.m_id.GetTerminals());
}

void TQxExtendSurfTagAttrib::AddVertexProgen(const KRVTQxEmbeddedName& name) {
    Modify([&name](auto& f) { f.m_id.AddVertexProgen(name); });
}
void TQxExtendSurfTagAttrib::AddEdgeProgen(const KRVTQxEmbeddedName& name) {
    Modify([&name](auto& f) { f.m_id.AddEdgeProgen(name); });
}
void TQxExtendSurfTagAttrib::AddFaceProgen(const KRVTQxEmbeddedName& name) {
    Modify([&name](auto& f) { f.m_id.AddFaceProgen(name); });
}

void TQxExtendSurfTagAttrib::AppendProgenitors(const TQxExtendSurfTagAttrib& other) {
    // Read before the change: `other` may be this tag.
    const KRVTQxExtendSurfProgenitorId theirs = other.GetProgenitor();
    // The joined lists are built before SetData replaces the old ones. Appending [b, c] to [a, b]
    // gives [a, b, b, c].
    Modify([&theirs](auto& f) {
        f.m_id.SetData(Joined(f.m_id.GetVertices(), theirs.GetVertices()), Joined(f.m_id.GetEdges(), theirs.GetEdges()),
                       Joined(f.m_id.GetTerminals(), theirs.GetTerminals()));
    });
}

void TQxExtendSurfTagAttrib::register_type(restore_def*& parentTable) {
    // The callback takes base-class tags, so merge code can call it without knowing this class.
    TQxNameTagMergeQueries::s_appendExtendSurfProgenitors = &AppendExtendSurfProgenitors;
    // The qualification matters: the bare name would call this function again.
    TQxFaceModNameTag::register_type(parentTable);
}
