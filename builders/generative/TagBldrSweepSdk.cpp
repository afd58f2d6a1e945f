/*
 * Does the sweep naming from the kernel's annotation data instead of progenitor records, reading
 * numbers from the info objects attached to the profile, path and extra progenitors. Record codes
 * are shifted by 5 so that the same dispatcher and row table serve both sources. Selection is done
 * here, while composing tags, attaching attributes and adding extra numbers are left to the
 * inherited methods. As there, an entity needs its sweep attribute before extra numbers, guides or
 * order counts can be added.
 */
#include "builders/generative/TagBldrSweepSdk.h"

#include <set>
#include <vector>

#include "attributes/SweepGenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/generative/SweepAnnoInfo.h"
#include "name/TagUtil.h"
#include "platform/kernel/ZovAnno.h"

namespace {

// An annotation-data code is the progenitor record's type less this.
constexpr std::int32_t c_recordTypeShift = 5;

const TQxExtrude_Anno_Info* RecordOf(const ZOV_ANNO::progenitor_data* data) {
    return data == nullptr ? nullptr : dynamic_cast<const TQxExtrude_Anno_Info*>(data->get_anno_info_base());
}
// RecordOf may return null, and dynamic_cast passes a null pointer through, so one test by the
// caller covers missing data, missing info and info of another type.
const TQxSweep_Anno_Info* SweepRecordOf(const ZOV_ANNO::progenitor_data* data) {
    return dynamic_cast<const TQxSweep_Anno_Info*>(RecordOf(data));
}

// Returns null when the record is null, when the getter reports failure, or when the attached info
// is not of the expected type. Callers treat these cases alike, as a record that gives no name.
const TQxExtrude_Anno_Info* ProfileRecord(const ZOV_ANNO::sweep_annotation_data* record) {
    ZOV_ANNO::progenitor_data* data = nullptr;
    return record != nullptr && record->get_profile_progenitor(data) ? RecordOf(data) : nullptr;
}
const TQxExtrude_Anno_Info* PathRecord(const ZOV_ANNO::sweep_annotation_data* record) {
    ZOV_ANNO::progenitor_data* data = nullptr;
    return record != nullptr && record->get_path_progenitor(data) ? RecordOf(data) : nullptr;
}

} // namespace

TQxTagBldrSweep_SDK::TQxTagBldrSweep_SDK(const KRVTQ::KRVHVxTaggingScope& scope,
                                         const KRVTQxFeatureIdentifier& feature,
                                         KRVTQxEmbeddedNameBuilder* nameBuilder, bool extraFlag,
                                         std::uint32_t ribFlagMask)
    : TQxTagBldrSweep_02(scope, feature, nameBuilder, extraFlag, ribFlagMask) {}

TQxTagBldrSweep_SDK::~TQxTagBldrSweep_SDK() = default;

// ---- the pass

void TQxTagBldrSweep_SDK::ProcessAnnotatedEntities(const void* context) {
    // The records the host hands this pass are the kernel's annotation data. The handlers
    // keep no tool body, so scope 2's strip removes nothing made here.
    using Record = const ZOV_ANNO::sweep_annotation_data;
    RunRecordPass(
        *this, context, [](void* p) { return static_cast<Record*>(p); },
        [this](ENTITY* e, Record* r) {
            const std::int32_t type = r->get_type();
            // Codes outside 1 to 16 are dropped before the shift, so the dispatcher sees only 6 to
            // 21.
            if (type < 1 || type > 16) return;
            DispatchRecordType(*this, e, r, type + c_recordTypeShift,
                               [&](bool isStart) { ProcessCapFace(isStart, e, r); });
        },
        [](Record* r) { return r->get_type() != 1 && r->get_type() != 2 && r->num_extra_progenitors() != 0; });
}

KRVTQxMergeSelector::EScheme TQxTagBldrSweep_SDK::MergeScheme() const { return KRVTQxMergeSelector::eSchemeDefault; }

// ---- selection

bool TQxTagBldrSweep_SDK::GetNewGenTagFromProgenitor(const ZOV_ANNO::sweep_annotation_data* record,
                                                     TQxEmbeddedGenTagData& data) {
    const TQxExtrude_Anno_Info* profile = ProfileRecord(record);
    if (profile == nullptr) return false;
    if (const auto* sweep = dynamic_cast<const TQxSweep_Anno_Info*>(profile)) data.orderCount = sweep->GetOrderCountData();
    const TQxExtrude_Anno_Info* path = PathRecord(record);
    KRVTQxGenTag candidate;
    candidate.SetProfilePathDumTag(profile->GetPrimaryNumber(),
                                   path != nullptr ? path->GetPrimaryNumber() : profile->GetSecondaryNumber(),
                                   profile->GetFlags());
    if (data.tag.Select(candidate, KRVTQxMergeSelector::eSchemeDefault) == KRVTQxMergeSelector::eSelectOther)
        data.tag = candidate;
    return true;
}

// Replaces data.tag outright, so the scheme has no effect. Side and order count exist only on the
// sweep kind of info; for plain extrude info both keep the values data came with.
bool TQxTagBldrSweep_SDK::GetNewGenTagFromProfileProgenitor(const ZOV_ANNO::sweep_annotation_data* record,
                                                            TQxEmbeddedGenTagData& data,
                                                            KRVTQxMergeSelector::EScheme) {
    const TQxExtrude_Anno_Info* profile = ProfileRecord(record);
    if (profile == nullptr) return false;
    data.tag.SetProfilePathDumTag(profile->GetPrimaryNumber(), profile->GetSecondaryNumber(), profile->GetFlags());
    if (const auto* sweep = dynamic_cast<const TQxSweep_Anno_Info*>(profile)) {
        data.disambiguation = static_cast<KRVTQxGenTag::KRVGenTagDisambiguationFlags>(sweep->GetSide());
        data.orderCount = sweep->GetOrderCountData();
    }
    return true;
}

bool TQxTagBldrSweep_SDK::GetFromVertexFlag(const TQxExtrude_Anno_Info* record) {
    return record != nullptr && record->GetEntityKind() == 1;
}

// ---- the role handlers

void TQxTagBldrSweep_SDK::ProcessEdgeLateral(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record) {
    NameFromRecord(entity, record, 3, 3);
}
void TQxTagBldrSweep_SDK::ProcessVertexLateral(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record) {
    NameFromRecord(entity, record, 4, 9);
}
void TQxTagBldrSweep_SDK::ProcessEdgeTop(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record) {
    NameFromRecord(entity, record, 10, 10);
}
void TQxTagBldrSweep_SDK::ProcessVertexTop(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record) {
    NameFromRecord(entity, record, 11, 16);
}

// Accepts unshifted codes, so ProcessVertexTop takes 11 to 16 and reads rows 16 to 21. The last
// argument to NameByRow is false, which keeps tool bodies from being recorded even where the row
// asks for it.
void TQxTagBldrSweep_SDK::NameFromRecord(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record,
                                         std::int32_t first, std::int32_t last) {
    if (entity == nullptr || record == nullptr) return;
    // As in the progenitor path, a one-code handler names its role whatever the code.
    const std::int32_t type = first == last ? first : record->get_type();
    if (type < first || type > last) return;
    const TQxSweepRecordRow* entry = TQxSweepRecordRowOf(type + c_recordTypeShift);
    if (entry == nullptr || entry->row == nullptr) return;
    TQxEmbeddedGenTagData data(entry->row->mergeOption);
    if (!GetNewGenTagFromProgenitor(record, data)) return;
    NameByRow(entity, *entry, data, GetFromVertexFlag(ProfileRecord(record)), false);
}

// ---- caps

void TQxTagBldrSweep_SDK::ProcessCapFace(bool isStart, ENTITY* face, const ZOV_ANNO::sweep_annotation_data*) {
    if (face == nullptr) return;
    TQxNameInPartition(face, [&] {
        KRVTQxGenTag tag = CapTag(isStart, CapNumber());
        tag.SetPathNumber(0);
        AddSweepGenTagAttrib_CapFace(face, get_featureIdentifier(), tag, KRVTQxGenTag::eNoDisambiguation,
                                     KRVTQxOrderCountData());
        if (isStart) RestampCapFaceEdgesAndVertices(face);
    });
}

// ---- extra numbers

void TQxTagBldrSweep_SDK::AddExtraProfileAndPath(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record) {
    if (!SweepGenTagAttribCreated(entity)) return;
    TQxEmbeddedGenTagData data;
    if (GetNewGenTagFromProgenitor(record, data)) AddExtraNumbers(entity, data.tag);
}

void TQxTagBldrSweep_SDK::AddExtraPathFromProfileProg(ENTITY* entity,
                                                      const ZOV_ANNO::sweep_annotation_data* record) {
    if (!SweepGenTagAttribCreated(entity)) return;
    TQxEmbeddedGenTagData data;
    if (GetNewGenTagFromProfileProgenitor(record, data, KRVTQxMergeSelector::eSchemeDefault))
        AddExtraPathNumber(entity, ProfileRecord(record)->GetSecondaryNumber());
}

void TQxTagBldrSweep_SDK::AddGuideNumbersOrFaceName(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record,
                                                    KRVTQxEmbeddedName& faceName) {
    TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindLeafOn(entity);
    if (s == nullptr || record == nullptr) return;
    TQxNameInPartition(entity, [&] {
        for (int i = 0; i < record->num_extra_progenitors(); ++i) {
            // Reset for each guide, so a getter that fills in nothing gives null and the guide is
            // skipped, rather than the previous guide being added twice.
            ZOV_ANNO::progenitor_data* data = nullptr;
            record->get_nth_extra_progenitors(i, data);
            const TQxSweep_Anno_Info* guide = SweepRecordOf(data);
            if (guide == nullptr) continue;
            // A primary number of 0 marks a guide known by its face name instead of a number. With
            // guides numbered 4, 0 and 6, the attribute gets 4, a face name and 6, and faceName
            // holds the middle guide's name. If there are several such guides, the last one stays
            // in faceName.
            if (guide->GetPrimaryNumber() == 0) {
                s->AddGuideFaceName(guide->GetEmbeddedName());
                faceName = guide->GetEmbeddedName();
            } else {
                s->AddGuideNumber(guide->GetPrimaryNumber());
            }
        }
    });
}

void TQxTagBldrSweep_SDK::AddOrderCountData(ENTITY* entity, const ZOV_ANNO::sweep_annotation_data* record) {
    if (record == nullptr) return;
    // Zero stands for no data: if the record sets neither value, SetGuideOrderCount returns
    // without touching the attribute.
    int order = 0, count = 0;
    record->get_guide_surf_order_count(order, count);
    SetGuideOrderCount(entity, order, count);
}
