/*
 * Carries names across an unfold by way of the kernel's annotation data. Before the operation
 * changes an entity, a creator packs its name, or a detached copy of its name attribute, into a
 * record; afterwards the builder reads the records back from each result's inputs. Inputs of bends
 * with a radius have their copied names combined into the result, while zero-radius bends pool
 * their names into one unfold tag. The creators and the builder must agree on which of the two a
 * record holds. The refold builder uses the same collecting, table and tag functions.
 */
#include <array>

#include "attributes/NameTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "builders/sheetmetal/TagBldrUnfold.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/ZovAnno.h"

namespace {

// The progenitor type of an input that carries this library's record.
constexpr std::int32_t c_libraryRecord = 3;

// f(record) for each of the data's inputs that carries this library's record. The
// outcome of each look-up is not needed: a missing input is null.
template <class F>
void ForEachUnfoldRecord(const ZOV_ANNO::unfold_annotation_data* data, F&& f) {
    if (data == nullptr) return;
    for (int i = 0; i < data->num_progenitors(); ++i) {
        outcome result;
        const ZOV_ANNO::progenitor_data* input = data->get_nth_progenitor(i, result);
        if (input == nullptr || input->get_progenitor_type() != c_libraryRecord) continue;
        // The type number alone does not prove the class, so the cast decides; a record of another
        // class is passed over.
        if (auto* record = dynamic_cast<const TQxUnfold_Anno_Info*>(input->get_anno_info_base())) f(*record);
    }
}

bool IsZeroRadius(std::int32_t type) { return type == 4 || type == 5; }
bool HasRadius(std::int32_t type) { return type >= 0 && type <= 3; }

} // namespace

// ---- the record

TQxUnfold_Anno_Info::TQxUnfold_Anno_Info(TQxNameTagAttrib* copy)
    : m_copy(copy), m_copyInHistory(TQxNameTagAttrib::HasHistory(copy)) {}

// Goes by the history flag taken when the record was made, not by the state of the copy now. The
// record is the owner of a detached copy, so nobody may keep the pointer from GetNameTagCopy
// beyond the record's life.
TQxUnfold_Anno_Info::~TQxUnfold_Anno_Info() {
    // A copy outside any history was left to nothing before: it is freed here.
    TQxFreeDetachedCopy(m_copy, m_copyInHistory);
    m_copy = nullptr;
}

bool TQxUnfold_Anno_Info::is_equal(const ZOV_ANNO::anno_info_base* other) const {
    const auto* o = dynamic_cast<const TQxUnfold_Anno_Info*>(other);
    // The copies are compared by address: two records made separately from one face hold different
    // copies and so are unequal, even when the copied names say the same.
    return o != nullptr && m_name == o->m_name && m_copy == o->m_copy;
}

// ---- the creators

TQxUnfold_progenitor_data_creator::~TQxUnfold_progenitor_data_creator() {
    m_nameBuilder = nullptr;
    m_unfold = nullptr;
}

// Edges and vertices are recorded by name; for faces the choice is left to FaceRecord, which
// differs between unfold and refold. A null answer means that the entity carries no record.
ZOV_ANNO::anno_info_base* TQxUnfold_progenitor_data_creator::build_anno_info_data(ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    if (is_edge(entity) || is_vertex(entity)) return NameRecord(entity);
    if (is_face(entity)) return FaceRecord(entity);
    return nullptr;
}

ZOV_ANNO::anno_info_base* TQxUnfold_progenitor_data_creator::NameRecord(ENTITY* entity) const {
    if (m_nameBuilder == nullptr) return nullptr;
    const KRVTQxEmbeddedName name = m_nameBuilder->GetEmbeddedName(entity);
    // A null name yields no record at all, so that an unnamed input is not mistaken for a named
    // one later.
    return name.IsNull() ? nullptr : new TQxUnfold_Anno_Info(name);
}

bool TQxUnfold_progenitor_data_creator::ZeroRadiusBends() const {
    // The null test has to come first. The cast is unchecked, so m_unfold must really point to a
    // ZOV_UNFOLD.
    return m_unfold != nullptr && static_cast<const ZOV_UNFOLD*>(m_unfold)->process_zero_radius_bend();
}

// Chooses what the record holds to suit its reader: a name when zero-radius bends are processed,
// for TQxCollectZeroRadiusNames, otherwise a detached copy, for ProcessNonZeroBendEntity. A face
// without a name attribute gets no record in the second case.
ZOV_ANNO::anno_info_base* TQxUnfold_progenitor_data_creator::FaceRecord(ENTITY* face) const {
    if (m_unfold == nullptr) return nullptr;
    if (ZeroRadiusBends()) return NameRecord(face);
    TQxNameTagAttrib* copy = TQxDetachedNameCopy(TagUtil::GetNameTagAttrib(face));
    return copy == nullptr ? nullptr : new TQxUnfold_Anno_Info(copy);
}

// The refold builder reads names and never copies, so outside zero-radius processing a face needs
// no record here.
ZOV_ANNO::anno_info_base* TQxUnfoldRefold_progenitor_data_creator::FaceRecord(ENTITY* face) const {
    return ZeroRadiusBends() ? NameRecord(face) : nullptr;
}

// ---- the unfold tag

void TQxCollectZeroRadiusNames(const ZOV_ANNO::unfold_annotation_data* data, TQxUnfoldNameSet& names) {
    ForEachUnfoldRecord(data, [&](const TQxUnfold_Anno_Info& record) {
        if (record.GetEmbeddedName().IsNotNull()) names.insert(record.GetEmbeddedName());
    });
}

// The two tables differ where the last type is neither 4 nor 5: unfold makes no tag, refold makes
// one with flag 0. For example, last type 5 gives index 1 and flag 2 in both, but the old name is
// treated differently.
const TQxUnfoldTagRow& TQxUnfoldTagRowOf(TQxUnfoldTagRows rows, std::int32_t lastType) {
    // Per table: last type 4, last type 5, any other.
    static const std::array<TQxUnfoldTagRow, 3> c_unfold = {{
        {true, 1, true, false},
        {true, 2, true, false},
        {false, 0, false, false},
    }};
    static const std::array<TQxUnfoldTagRow, 3> c_refold = {{
        {true, 1, true, false},
        {true, 2, false, true},
        {true, 0, false, false},
    }};
    // Any other value, negative ones included, lands on index 2, so the index cannot leave the
    // table.
    const std::size_t i = lastType == 4 ? 0 : lastType == 5 ? 1 : 2;
    return (rows == TQxUnfoldTagRows::eUnfold ? c_unfold : c_refold)[i];
}

bool TQxMakeUnfoldTag(const KRVTQxTagBuilder& builder, ENTITY* entity, const TQxUnfoldNameSet& names,
                      const TQxUnfoldTagRow& row) {
    // The answer tells the caller whether a tag was made; the refold builder goes on to its
    // no-combine mark only after true.
    if (entity == nullptr || names.empty() || !row.makesTag) return false;
    TQxNameInPartition(entity, [&] {
        TQxNameTagAttrib* old = TagUtil::GetNameTagAttrib(entity);
        if (old != nullptr && row.losesOldName) {
            old->lose();
            // The lost attribute must not be used again, and clearing the pointer also keeps the
            // combine step below from running on it.
            old = nullptr;
        }
        const KRVTQxUnfoldProgenitorId id(static_cast<KRVTQxUnfoldProgenitorId::EProgFlag>(row.flag), names);
        auto* tag = new TQxUnfoldTagAttrib(entity, builder.get_featureIdentifier(), id);
        if (old != nullptr && row.combines) TagUtil::AttributeCombinerProcessAttributes(old, tag);
    });
    if (KRVTQxEmbeddedNameBuilder* nameBuilder = builder.GetEmbeddedNameBuilder()) {
        TQxUsedNames used;
        for (const KRVTQxEmbeddedName& name : names) used.Add(name);
        used.Report(nameBuilder);
    }
    return true;
}

// ---- the builder

TQxTagBldrUnfold_SDK::TQxTagBldrUnfold_SDK(const KRVTQ::KRVHVxTaggingScope& scope,
                                           const KRVTQxFeatureIdentifier& feature,
                                           KRVTQxEmbeddedNameBuilder* nameBuilder)
    : TQxTagBldrUnfolder_01(scope, feature, nameBuilder) {}

TQxTagBldrUnfold_SDK::~TQxTagBldrUnfold_SDK() = default;

void TQxTagBldrUnfold_SDK::ProcessAnnotatedEntities(const void* context) {
    // The two callbacks differ only in the last argument: entities given to the first also take
    // over names from bends with a radius, those given to the second only take part in zero-radius
    // naming.
    RunTrackedPass(
        context, [&](ENTITY* entity, const std::vector<void*>& records) { ProcessEntity(entity, records, true); },
        [&](ENTITY* entity, const std::vector<void*>& records) { ProcessEntity(entity, records, false); });
}

void TQxTagBldrUnfold_SDK::ProcessEntity(ENTITY* entity, const std::vector<void*>& records, bool withRadius) {
    TQxNameInPartition(entity, [&] {
        TQxUnfoldNameSet names;
        // Take data of types 2 and then 4 with withRadius set: the first combines the carried
        // names into the entity at once, the second adds to the set. The tag is made after the
        // loop, so it meets the already combined name, and last type 4 gives it flag 1.
        const std::int32_t lastType = TQxForEachUnfoldData(records, [&](auto* data, std::int32_t type) {
            if (HasRadius(type) && withRadius) ProcessNonZeroBendEntity(entity, data);
            else if (IsZeroRadius(type)) ProcessZeroRadiusBendEntity(entity, data, names);
        });
        TQxMakeUnfoldTag(*this, entity, names, TQxUnfoldTagRowOf(TQxUnfoldTagRows::eUnfold, lastType));
    });
}

void TQxTagBldrUnfold_SDK::ProcessNonZeroBendEntity(ENTITY* entity, const ZOV_ANNO::unfold_annotation_data* data) {
    ForEachUnfoldRecord(data, [&](const TQxUnfold_Anno_Info& record) {
        TQxCombineCarriedName(entity, record.GetNameTagCopy());
    });
}

void TQxTagBldrUnfold_SDK::ProcessZeroRadiusBendEntity(ENTITY*, const ZOV_ANNO::unfold_annotation_data* data,
                                                       TQxUnfoldNameSet& names) {
    TQxCollectZeroRadiusNames(data, names);
}
