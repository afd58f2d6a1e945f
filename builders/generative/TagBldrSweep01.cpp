/*
 * Names the edges, vertices and cap faces a sweep creates, deriving each tag from the carriers
 * found on the record's profile and path progenitors. ProcessAnnotatedEntities sends records by
 * type to the role handlers, which go through NameFromRecord to pick a table row, build a tag with
 * GetNewGenTagFromProgenitor and attach it in NameByRow. Cap faces take their own route through
 * NameCapFace, where a second name for the same feature is merged with the first. The methods that
 * add extra numbers, guides or order counts only extend a sweep attribute already on the entity,
 * so naming has to come first.
 */
#include <tuple>

#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/generative/TagBldrSweep.h"
#include "name/TagUtil.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"

// Compares tag first, then order, then count, then face name, so two entries are equivalent only
// when all four agree. With equal tags, order 1 count 3 sorts before order 2 count 3, and the face
// name decides only when those numbers also match.
bool TQxSweepEdgeFaceName::operator<(const TQxSweepEdgeFaceName& o) const {
    return std::make_tuple(tag, orderCount.Order(), orderCount.Count(), faceName) <
           std::make_tuple(o.tag, o.orderCount.Order(), o.orderCount.Count(), o.faceName);
}

TQxTagBldrSweep_01::TQxTagBldrSweep_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                       KRVTQxEmbeddedNameBuilder* nameBuilder, std::uint32_t capNumber, bool extraFlag,
                                       std::uint32_t ribFlagMask)
    : TQxTagBldrSweep(scope, feature, capNumber, extraFlag, ribFlagMask, nameBuilder) {}

TQxTagBldrSweep_01::~TQxTagBldrSweep_01() = default;

// Fixes the cap number at 0; a caller that needs another cap number has to use the base class
// constructor directly.
TQxTagBldrSweep_02::TQxTagBldrSweep_02(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                       KRVTQxEmbeddedNameBuilder* nameBuilder, bool extraFlag,
                                       std::uint32_t ribFlagMask)
    : TQxTagBldrSweep_01(scope, feature, nameBuilder, 0, extraFlag, ribFlagMask) {}

TQxTagBldrSweep_02::~TQxTagBldrSweep_02() = default;

namespace {

// A null record yields null, so the selection methods test one pointer for both a missing record
// and a missing carrier, and may use the record freely after that test.
TQxAttribTagEmbeddedGenTag* ProfileCarrier(SweepProgenitor* record) {
    return record == nullptr ? nullptr : TQxSweepGenTagCarrier(record->get_profile_progenitor());
}

} // namespace

// ---- the pass

void TQxTagBldrSweep_01::ProcessAnnotatedEntities(const void* context) {
    RunRecordPass(
        *this, context, &TQxRecordAs<SweepProgenitor>,
        [this](ENTITY* e, SweepProgenitor* r) {
            DispatchRecordType(*this, e, r, r->get_type(),
                               [&](bool isStart) { ProcessCapFace(isStart, e, r, CapNumber()); });
        },
        [](SweepProgenitor* r) { return r->get_progenitors_count() > 2; });
}

void TQxTagBldrSweep_01::FinishRecordPass(TQxUsedNames& used) {
    StripToolBodies(TQxSweepGenTagAttrib::s_typeNumber);
    used.Report(GetEmbeddedNameBuilder());
}

// ---- selection

bool TQxTagBldrSweep_01::GetNewGenTagFromProgenitor(SweepProgenitor* record, TQxEmbeddedGenTagData& data,
                                                    KRVTQxMergeSelector::EScheme scheme) {
    // The order count is written before the path is tested, so a false return can still leave data
    // changed. A path progenitor must exist, but it need not have a carrier: without one the
    // profile's secondary number stands in as the path number.
    TQxAttribTagEmbeddedGenTag* k = ProfileCarrier(record);
    if (k == nullptr) return false;
    const TQxSweepCarrierWords kw = TQxSweepCarrierRead(k);
    data.orderCount = kw.orderCount;
    ATTRIB_TAG* path = record->get_path_progenitor();
    if (path == nullptr) return false;
    const TQxAttribTagEmbeddedGenTag* p = TQxSweepGenTagCarrier(path);
    KRVTQxGenTag candidate;
    candidate.SetProfilePathDumTag(kw.primary, p != nullptr ? TQxSweepCarrierRead(p).primary : kw.secondary, kw.flags);
    // The candidate replaces the tag in data only if Select prefers it, and the side travels with
    // it so that tag and side come from the same carrier. The method returns true even when the
    // earlier tag is kept, so true means that data is usable, not that it changed.
    if (data.tag.Select(candidate, scheme) == KRVTQxMergeSelector::eSelectOther) {
        data.tag = candidate;
        data.disambiguation = static_cast<KRVTQxGenTag::KRVGenTagDisambiguationFlags>(kw.side);
    }
    return true;
}

// Takes both numbers from the profile carrier and overwrites data.tag without a Select, which is
// why the scheme is ignored. The path progenitor is not consulted, and data.disambiguation keeps
// the value it came with.
bool TQxTagBldrSweep_01::GetNewGenTagFromProfileProgenitor(SweepProgenitor* record, TQxEmbeddedGenTagData& data,
                                                           KRVTQxMergeSelector::EScheme) {
    TQxAttribTagEmbeddedGenTag* k = ProfileCarrier(record);
    if (k == nullptr) return false;
    const TQxSweepCarrierWords kw = TQxSweepCarrierRead(k);
    data.tag.SetProfilePathDumTag(kw.primary, kw.secondary, kw.flags);
    data.orderCount = kw.orderCount;
    return true;
}

// ---- the role handlers

void TQxTagBldrSweep_01::ProcessEdgeLateral(ENTITY* entity, SweepProgenitor* record) {
    NameFromRecord(entity, record, 8, 8);
}
void TQxTagBldrSweep_01::ProcessVertexLateral(ENTITY* entity, SweepProgenitor* record) {
    NameFromRecord(entity, record, 9, 14);
}
void TQxTagBldrSweep_01::ProcessEdgeTop(ENTITY* entity, SweepProgenitor* record) {
    NameFromRecord(entity, record, 15, 15);
}
void TQxTagBldrSweep_01::ProcessVertexTop(ENTITY* entity, SweepProgenitor* record) {
    NameFromRecord(entity, record, 16, 21);
}

// Shared body of the four role handlers, where first and last bound the record codes a handler
// accepts. For vertex laterals the range is 9 to 14: code 12 uses row 12, while code 15 is
// ignored. Nothing is attached if the row is absent, does not run in this pass, or the profile or
// path progenitor gives no tag.
void TQxTagBldrSweep_01::NameFromRecord(ENTITY* entity, SweepProgenitor* record, std::int32_t first,
                                        std::int32_t last) {
    if (entity == nullptr || record == nullptr) return;
    // A one-code handler names its role whatever the record's code.
    const std::int32_t type = first == last ? first : record->get_type();
    if (type < first || type > last) return;
    const TQxSweepRecordRow* entry = TQxSweepRecordRowOf(type);
    if (entry == nullptr || entry->row == nullptr || !RunsIn(*entry->row)) return;
    // The row's merge option has to be in data before selection, because
    // GetNewGenTagFromProgenitor compares its candidate with the tag held there.
    TQxEmbeddedGenTagData data(entry->row->mergeOption);
    if (!GetNewGenTagFromProgenitor(record, data, MergeScheme())) return;
    NameByRow(entity, *entry, data, GetFromVertexFlag(record->get_profile_progenitor()), true);
}

// The kind test comes before RecordToolBody, so an entity of the wrong kind leaves no trace. The
// tool body is recorded only when both the caller and the row ask for it.
void TQxTagBldrSweep_01::NameByRow(ENTITY* entity, const TQxSweepRecordRow& entry, const TQxEmbeddedGenTagData& data,
                                   bool fromVertex, bool recordToolBody) {
    if (entry.row == nullptr || !TQxSweepIsKind(entity, entry.kind)) return;
    if (recordToolBody && entry.row->recordsToolBody) RecordToolBody(entity);
    AddSweepGenTagAttrib(entity, get_featureIdentifier(), ComposeTag(*entry.row, data.tag, fromVertex),
                         data.disambiguation, data.orderCount);
}

// ---- caps

void TQxTagBldrSweep_01::ProcessCapFace(bool isStart, ENTITY* face, SweepProgenitor* record,
                                        std::uint32_t capNumber) {
    NameCapFace(isStart, face, record, capNumber);
}

// Unlike the edge and vertex handlers, this names the face even with a null record or a path
// without a carrier; the path number is then 0. The tag itself comes from the start or end side
// and the cap number, not from the profile.
void TQxTagBldrSweep_01::NameCapFace(bool isStart, ENTITY* face, SweepProgenitor* record, std::uint32_t capNumber) {
    if (face == nullptr) return;
    TQxNameInPartition(face, [&] {
        RecordToolBody(face);
        const TQxAttribTagEmbeddedGenTag* p =
            record == nullptr ? nullptr : TQxSweepGenTagCarrier(record->get_path_progenitor());
        KRVTQxGenTag tag = CapTag(isStart, capNumber);
        tag.SetPathNumber(p != nullptr ? TQxSweepCarrierRead(p).primary : 0);
        AddSweepGenTagAttrib_CapFace(face, get_featureIdentifier(), tag, KRVTQxGenTag::eNoDisambiguation,
                                     KRVTQxOrderCountData());
    });
}

void TQxTagBldrSweep_02::ProcessCapFace(bool isStart, ENTITY* face, SweepProgenitor* record,
                                        std::uint32_t capNumber) {
    NameCapFace(isStart, face, record, capNumber);
    // Restamping follows the naming of the start cap and happens only under scheme 1; an end cap
    // leaves its boundary tags as they were.
    if (isStart && Scheme() == 1) RestampCapFaceEdgesAndVertices(face);
}

// Gives the tags already on the face's edges and vertices this builder's feature identifier,
// leaving the rest of each tag alone. Entities without a tag are skipped, not named. The two
// queries are independent, so if the edge query fails the vertices are still handled.
void TQxTagBldrSweep_01::RestampCapFaceEdgesAndVertices(ENTITY* face) {
    if (face == nullptr) return;
    auto restamp = [&](outcome (*query)(ENTITY*, ENTITY_LIST&)) {
        ENTITY_LIST list;
        if (!query(face, list).ok()) return;
        for (int i = 0; i < list.count(); ++i)
            if (TQxGenTagAttrib* g = TQxGenTagAttrib::FindLeafOn(list[i]))
                TQxNameInPartition(list[i], [&] { g->SetFeatureIdentifier(get_featureIdentifier()); });
    };
    restamp(&api_get_edges);
    restamp(&api_get_vertices);
}

// ---- making the names

bool TQxTagBldrSweep_01::SweepGenTagAttribCreated(ENTITY* entity) const {
    return TQxSweepGenTagAttrib::FindLeafOn(entity) != nullptr;
}

// A count of 1 or more goes to AddOrderedGenTag, which is not given the side. With a count of 0
// the first name wins: an entity that already has a sweep attribute keeps it, so handling the same
// entity twice adds no second one.
void TQxTagBldrSweep_01::AddSweepGenTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& feature,
                                              const KRVTQxGenTag& tag,
                                              const KRVTQxGenTag::KRVGenTagDisambiguationFlags& side,
                                              const KRVTQxOrderCountData& orderCount) {
    if (entity == nullptr) return;
    TQxNameInPartition(entity, [&] {
        if (orderCount.Count() >= 1)
            AddOrderedGenTag(entity, feature, tag, orderCount);
        else if (!SweepGenTagAttribCreated(entity))
            new TQxSweepGenTagAttrib(entity, feature, tag, std::uint32_t(side));
    });
}

void TQxTagBldrSweep_01::AddSweepGenTagAttrib_CapFace(ENTITY* face, const KRVTQxFeatureIdentifier& feature,
                                                      const KRVTQxGenTag& tag,
                                                      const KRVTQxGenTag::KRVGenTagDisambiguationFlags& side,
                                                      const KRVTQxOrderCountData&) {
    if (face == nullptr) return;
    TQxNameInPartition(face, [&] {
        // The search for an earlier attribute of the same feature, and the comparison with it,
        // must precede the creation below; otherwise the walk could meet the new attribute and
        // compare the tag with itself.
        TQxSweepGenTagAttrib* found = TQxSweepGenTagAttrib::FindOn(face);
        while (found != nullptr && !(found->GetFeatureIdentifier() == feature))
            found = TQxSweepGenTagAttrib::FindNextOn(found);
        const bool newWins = found != nullptr &&
                             found->GetGenTag().Select(tag, MergeScheme()) == KRVTQxMergeSelector::eSelectOther;
        auto* made = new TQxSweepGenTagAttrib(face, feature, tag, std::uint32_t(side));
        if (found == nullptr) return;
        // Both attributes exist by now, and the preferred one is passed first. If Select does not
        // choose the new tag, the attribute found earlier keeps that place.
        if (newWins)
            ProcessDoubleAttributeOnFace(GetNamingVersion(), made, found, false);
        else
            ProcessDoubleAttributeOnFace(GetNamingVersion(), found, made, false);
    });
}

// Merges two names on one face, with first as the leading one. Equal tags need no merge and return
// early, as does a set flag or an owner that is not a face. The version argument is unused, since
// GetNamingVersion is asked again.
void TQxTagBldrSweep_01::ProcessDoubleAttributeOnFace(std::uint32_t, TQxNameTagAttrib* first,
                                                      TQxNameTagAttrib* second, bool flag) {
    if (first == nullptr || second == nullptr || flag || !is_face(first->owner())) return;
    if (first->IsSameTag(second)) return;
    TagUtil::ProcessFaceMergeDataWithOrder(GetNamingVersion(), first, second, false);
}

void TQxTagBldrSweep_01::AddExtraNumbers(ENTITY* entity, const KRVTQxGenTag& selected) {
    TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindLeafOn(entity);
    if (s == nullptr) return;
    TQxNameInPartition(entity, [&] {
        s->AddExtraProfileNumber(selected.GetProfileNumber());
        s->AddExtraPathNumber(selected.GetPathNumber());
    });
}

// A secondary number of 0 means there is nothing to add, so it never reaches the attribute.
void TQxTagBldrSweep_01::AddExtraPathNumber(ENTITY* entity, std::uint32_t secondary) {
    TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindLeafOn(entity);
    if (s == nullptr || secondary == 0) return;
    TQxNameInPartition(entity, [&] { s->AddExtraPathNumber(secondary); });
}

// Order and count are stored only as a pair: 2 of 5 is set, whereas 2 of 0 or 0 of 5 leaves the
// attribute's present values in place.
void TQxTagBldrSweep_01::SetGuideOrderCount(ENTITY* entity, int order, int count) {
    TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindLeafOn(entity);
    if (s == nullptr || order == 0 || count == 0) return;
    TQxNameInPartition(entity, [&] { s->SetOrderCountData(KRVTQxOrderCountData(order, count)); });
}

void TQxTagBldrSweep_01::AddExtraProfileAndPath(ENTITY* entity, SweepProgenitor* record) {
    if (!SweepGenTagAttribCreated(entity)) return;
    TQxEmbeddedGenTagData data;
    if (GetNewGenTagFromProgenitor(record, data, MergeScheme())) AddExtraNumbers(entity, data.tag);
}

void TQxTagBldrSweep_01::AddExtraPathFromProfileProg(ENTITY* entity, SweepProgenitor* record) {
    if (!SweepGenTagAttribCreated(entity)) return;
    TQxEmbeddedGenTagData data;
    if (GetNewGenTagFromProfileProgenitor(record, data, MergeScheme()))
        AddExtraPathNumber(entity, TQxSweepCarrierRead(ProfileCarrier(record)).secondary);
}

// Needs at least three progenitors before guides are read. A guide with a carrier adds its number;
// one that is an embedded name adds a face name instead. With several named guides faceName ends
// up as the last one, and with none it keeps the caller's value.
void TQxTagBldrSweep_01::AddGuideNumbersOrFaceName(ENTITY* entity, SweepProgenitor* record,
                                                   KRVTQxEmbeddedName& faceName) {
    TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindLeafOn(entity);
    if (s == nullptr || record == nullptr || record->get_progenitors_count() < 3) return;
    ENTITY_LIST guides;
    record->get_guide_progenitor(guides);
    TQxNameInPartition(entity, [&] {
        for (int i = 0; i < guides.count(); ++i) {
            if (const TQxAttribTagEmbeddedGenTag* g = TQxSweepGenTagCarrier(guides[i])) {
                s->AddGuideNumber(TQxSweepCarrierRead(g).primary);
            } else if (TQxAttribTagEmbeddedName::is_this(guides[i])) {
                const KRVTQxEmbeddedName name = static_cast<TQxAttribTagEmbeddedName*>(guides[i])->fields().m_name;
                s->AddGuideFaceName(name);
                faceName = name;
            }
        }
    });
}

void TQxTagBldrSweep_01::AddOrderCountData(ENTITY* entity, SweepProgenitor* record) {
    if (record == nullptr) return;
    // Starting both at 0 makes SetGuideOrderCount do nothing if the record leaves them unset.
    int order = 0, count = 0;
    record->get_guide_surf_order_count(order, count);
    SetGuideOrderCount(entity, order, count);
}

// The vectors are parallel: edges[i] belongs to faces[i]. If the sizes differ nothing is stored,
// since pairs could not be matched. An edge without a tag is skipped without shifting the later
// pairs.
void TQxTagBldrSweep_01::createEdgeFaceNameMap(std::vector<ENTITY*> edges, std::vector<ENTITY*> faces) {
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    if (edges.size() != faces.size() || names == nullptr) return;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const TQxGenTagAttrib* g = TQxGenTagAttrib::FindLeafOn(edges[i]);
        if (g == nullptr) continue;
        m_edgeFaceNames.insert({g->GetGenTag(), TQxSweepOrderCountOf(g), names->GetEmbeddedName(faces[i])});
    }
}
