/*
 * Names the faces and edges of a flange skinned between profile wires, and holds the static
 * helpers that go with the loft. Regions and intervals are fed into the builder's two tables
 * first; ProcessAnnotatedEntities then sends each skin record by its type to a handler, which gets
 * tags through TagsUnder and puts them on the entity through Name. Tags come only for an entity
 * with a region, so the tables must be filled before the pass. The pass empties the regions at its
 * end but keeps the intervals. The progenitor carriers take the generated tags of the profile
 * entities along, and the merge helpers read them back.
 */
#include "builders/sheetmetal/TagBldrLoftedFlange.h"

#include <algorithm>
#include <climits>

#include "access/GenTagViews.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/generative/LoftProfileTags.h"
#include "name/ChangePolicy.h"
#include "name/MergeSelector.h"
#include "name/TagUtil.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

constexpr KRVEAnnoEntityType c_allKinds = static_cast<KRVEAnnoEntityType>(13);

// The cast is valid only because is_this has confirmed the type. All reading of carrier tags here
// goes through this check, so an attribute of another kind counts as having no tags.
const TQxAttribTagMultiGenTag* MultiGenTag(ENTITY* attribute) {
    return TQxAttribTagMultiGenTag::is_this(attribute) ? static_cast<const TQxAttribTagMultiGenTag*>(attribute) : nullptr;
}

// f(first generated tag) of each multi-tag carrier of the list that has one.
template <class F>
void ForEachCarrierTag(EE_LIST* list, F&& f) {
    // A null list visits nothing, so the merge functions answer false and leave the caller's value
    // as it was.
    if (list == nullptr) return;
    for (ENTITY* member : list->members())
        if (const TQxAttribTagMultiGenTag* carrier = MultiGenTag(member))
            if (!carrier->fields().m_genTags.empty()) f(carrier->fields().m_genTags.front());
}

// Only eSelectOther lets the other tag win; whatever else the selection answers keeps `mine`. The
// order of the arguments therefore matters to the callers.
bool TakesOther(const KRVTQxGenTag& mine, const KRVTQxGenTag& other) {
    return mine.Select(other, KRVTQxMergeSelector::eSchemeDefault) == KRVTQxMergeSelector::eSelectOther;
}

// The other two values are fixed at 0, so a selection between two such tags can differ only by
// their path numbers.
KRVTQxGenTag PathOnly(std::uint32_t path) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(0, path, 0);
    return t;
}

// A change in the entity's partition as one kernel call; false for a null entity.
template <class F>
bool InEntityCall(ENTITY* entity, F&& change) {
    // The null test comes first, so the change is never started without an entity whose partition
    // it can run in.
    return entity != nullptr && TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, std::forward<F>(change));
}

// Walks the entity's chain of name attributes. An attribute must pass the type code, the feature
// and the cast; if one of them fails, the walk goes on to the next attribute.
TQxGenTagAttrib* FirstGenTagOf(ENTITY* entity, const KRVTQxFeatureIdentifier& feature) {
    for (TQxNameTagAttrib* t = TQxNameTagAttrib::FindOn(entity); t != nullptr; t = TQxNameTagAttrib::FindNextOn(t))
        if (t->type() == KRVTQ::eGenTagAttrib && t->GetFeatureIdentifier() == feature)
            if (auto* gen = dynamic_cast<TQxGenTagAttrib*>(t)) return gen;
    return nullptr;
}

} // namespace

// ---- the carriers

ATTRIB_TAG* TQxProgenitorBldrLoftedFlange::make_progenitor_tag(ENTITY* entity) {
    // A vertex is its own source, while a coedge is treated as its edge. For other kinds the
    // source stays null and no carrier is made.
    ENTITY* source = nullptr;
    if (is_vertex(entity)) source = entity;
    else if (is_edge(entity)) source = TQxLoftNameSourceOf(static_cast<EDGE*>(entity));
    else if (is_coedge(entity)) source = TQxLoftNameSourceOf(static_cast<COEDGE*>(entity)->edge());
    const TQxGenTagAttrib* named = source != nullptr ? KRVTQxGenTagAttrib_xs::FindLeafGenTagAttrib(source) : nullptr;
    if (named == nullptr) return nullptr;
    // Must stand before the `new`, so that the carrier is made with the entity's partition active.
    // The carrier's list has exactly one tag, the one the merge functions later read as its front.
    KRVTQxSetActivePartition partition(entity);
    return new TQxAttribTagMultiGenTag(entity, {named->GetGenTag()});
}

ATTRIB_TAG* TQxProgenitorBldrLoftedFlange::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagMultiGenTag>(entity);
}

// ---- the builder

TQxTagBldrLoftedFlange::TQxTagBldrLoftedFlange(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                                               const KRVTQxFeatureIdentifier& feature,
                                               KRVTQxEmbeddedNameBuilder* nameBuilder,
                                               const KRVTQxFeatureIdentifier& bendFeature)
    : KRVTQxTagBuilder(scope, stage, feature, nameBuilder), m_bendFeature(bendFeature) {}

TQxTagBldrLoftedFlange::~TQxTagBldrLoftedFlange() = default;

TQxProgenitorBldrLoftedFlange* TQxTagBldrLoftedFlange::CreateProgenitorBldr() {
    return new TQxProgenitorBldrLoftedFlange;
}

KRVTQxFeatureIdentifier TQxTagBldrLoftedFlange::GetBendFeatId(TQxTagBldrLoftedFlange* b) {
    return b != nullptr ? b->GetBendFeatId() : KRVTQxFeatureIdentifier();
}

void TQxTagBldrLoftedFlange::InsertToIntervalTable(TQxTagBldrLoftedFlange* b, ENTITY* entity, PdGeInterval interval) {
    if (b == nullptr) return;
    IntervalTable& table = b->m_intervals;
    // A linear search over a vector keeps the records in the order of first arrival, which a map
    // keyed by pointer would not.
    auto record = std::find_if(table.begin(), table.end(), [&](const IntervalRecord& r) { return r.entity == entity; });
    if (record == table.end()) {
        table.push_back({entity, {interval}});
        return;
    }
    // An interval equal to one already recorded is dropped: A, B, A for one entity leaves A, B.
    if (std::find(record->intervals.begin(), record->intervals.end(), interval) == record->intervals.end())
        record->intervals.push_back(interval);
}

void TQxTagBldrLoftedFlange::InsertToRegionMap(TQxTagBldrLoftedFlange* b, ENTITY* entity, void* region) {
    // emplace leaves an existing key alone, so a second region for the same entity is ignored
    // until ProcessAnnotatedEntities has emptied the map.
    if (b != nullptr) b->m_regions.emplace(entity, region);
}

std::vector<PdGeInterval> TQxTagBldrLoftedFlange::GetVector(void* table, ENTITY* entity) {
    if (table == nullptr) return {};
    // The untyped pointer must be the address of an IntervalTable, which is what TagsUnder hands
    // to the service; nothing here can check it.
    const auto& records = *static_cast<const IntervalTable*>(table);
    auto record = std::find_if(records.begin(), records.end(), [&](const IntervalRecord& r) { return r.entity == entity; });
    if (record == records.end()) return {};
    // Sorts a copy, so the table keeps its order of arrival. Lower bounds 5, 0, 5 come out as 0,
    // 5, 5, with the two fives still in the order they were inserted.
    std::vector<PdGeInterval> sorted = record->intervals;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PdGeInterval& a, const PdGeInterval& b) { return a.lowerBound() < b.lowerBound(); });
    return sorted;
}

void* TQxTagBldrLoftedFlange::get_first_progenitor_and_count(const void* annotations, ENTITY* entity,
                                                             std::uint64_t& count) {
    // Set before the lookup, so each return without a skin record leaves 0.
    count = 0;
    std::vector<void*> records;
    TagUtil::GetProgenitors(annotations, entity, records);
    // Only the first non-null record counts; one of another kind answers none.
    for (void* r : records) {
        if (r == nullptr) continue;
        const SkinProgenitor* skin = TQxRecordAs<SkinProgenitor>(r);
        if (skin == nullptr) return nullptr;
        count = static_cast<std::uint64_t>(skin->get_progenitors_count());
        return r;
    }
    return nullptr;
}

void TQxTagBldrLoftedFlange::get_progenitors_data(std::uint32_t index, const void* skinProgenitor,
                                                  ATTRIB_TAG*& carrier, bool& first, bool& second) {
    const SkinProgenitor* skin = TQxRecordAs<SkinProgenitor>(const_cast<void*>(skinProgenitor));
    // On a record of another kind the three outputs are not touched, so the caller must have given
    // them values beforehand.
    if (skin == nullptr) return;
    // These starting values decide the flags if the record's call leaves them alone: `first` is
    // then true and `second` false. Afterwards only a value of exactly 1 counts as true.
    int a = 1;
    int b = 0;
    // An index that does not fit an int is passed as -1 instead of being narrowed to an arbitrary
    // value: 3000000000 becomes -1, while 2 stays 2.
    skin->get_progenitors_data(index > static_cast<std::uint32_t>(INT_MAX) ? -1 : static_cast<int>(index), carrier, a, b);
    first = a == 1;
    second = b == 1;
}

ENTITY* TQxTagBldrLoftedFlange::GetOrigin(ATTRIB_TAG* carrier) { return carrier != nullptr ? carrier->origin() : nullptr; }

EDGE* TQxTagBldrLoftedFlange::GetVertexEdge(VERTEX* vertex) { return vertex != nullptr ? vertex->edge() : nullptr; }

bool TQxTagBldrLoftedFlange::TestPeriodic(VERTEX* vertex) {
    const EDGE* edge = GetVertexEdge(vertex);
    // Looks only at the one edge the vertex points to, so other edges meeting at the vertex have
    // no say. A null vertex gives a null edge and thus false.
    return edge != nullptr && edge->start() == vertex && edge->end() == vertex;
}

std::vector<KRVTQxGenTag> TQxTagBldrLoftedFlange::GetGenTagsFromAttribTagMultiGen(ATTRIB_TAG* carrier) {
    const TQxAttribTagMultiGenTag* multi = MultiGenTag(carrier);
    return multi != nullptr ? multi->fields().m_genTags : std::vector<KRVTQxGenTag>();
}

bool TQxTagBldrLoftedFlange::IsAttribTagMultiGenTag(ATTRIB_TAG* attribute) { return MultiGenTag(attribute) != nullptr; }

bool TQxTagBldrLoftedFlange::GetMergedGenTag(EE_LIST* list, KRVTQxGenTag& tag) {
    bool replaced = false;
    ForEachCarrierTag(list, [&](const KRVTQxGenTag& first) {
        // `tag` is the running winner: each carrier is compared with the latest tag taken, not
        // with the one the caller passed in.
        if (!TakesOther(tag, first)) return;
        tag = first;
        replaced = true;
    });
    return replaced;
}

bool TQxTagBldrLoftedFlange::GetMergedPathNum(EE_LIST* list, int& path) {
    bool replaced = false;
    ForEachCarrierTag(list, [&](const KRVTQxGenTag& first) {
        // Both sides are reduced to their path numbers, so the rest of the carrier's tag cannot
        // sway the choice. With `path` 2 and a carrier of path 5, (0, 2, 0) is set against (0, 5,
        // 0), and `path` becomes 5 only if the latter wins.
        if (!TakesOther(PathOnly(static_cast<std::uint32_t>(path)), PathOnly(first.GetPathNumber()))) return;
        path = static_cast<int>(first.GetPathNumber());
        replaced = true;
    });
    return replaced;
}

std::uint32_t TQxTagBldrLoftedFlange::GetLoftProfileId(WIRE* wire) {
    const COEDGE* first = wire != nullptr ? wire->coedge() : nullptr;
    ENTITY* source = first != nullptr ? TQxLoftNameSourceOf(first->edge()) : nullptr;
    const TQxGenTagAttrib* named = source != nullptr ? KRVTQxGenTagAttrib_xs::FindGenTagAttrib(source) : nullptr;
    // 0 stands for a missing wire, edge or tag, and equally for a tag whose path number is 0; the
    // caller cannot tell these apart.
    return named != nullptr ? named->GetGenTag().GetPathNumber() : 0u;
}

bool TQxTagBldrLoftedFlange::SetLoftWireTag(WIRE* wire, const std::uint32_t& profileId,
                                            const std::uint32_t& namingVersion, std::vector<KRVTQxGenTag>& edgeTags) {
    return TQxRenameLoftProfileTags(wire, profileId, namingVersion, edgeTags);
}

bool TQxTagBldrLoftedFlange::CreateFeatureTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& feature) {
    return InEntityCall(entity, [&] { new TQxFeatureTagAttrib(entity, feature); });
}

TQxGenTagAttrib* TQxTagBldrLoftedFlange::CreateGenTagAttrib(const KRVTQxFeatureIdentifier& feature, ENTITY* entity,
                                                            const KRVTQxGenTag& tag) {
    if (entity == nullptr) return nullptr;
    TQxGenTagAttrib* existing = FirstGenTagOf(entity, feature);
    // Decided before the kernel call, so a refused tag changes nothing. A null answer can mean
    // this refusal, a null entity or a failed call.
    if (existing != nullptr && !TakesOther(existing->GetGenTag(), tag)) return nullptr;
    // One kernel call for both, so the old tag goes only when the new one stays.
    TQxGenTagAttrib* made = nullptr;
    const bool kept = InEntityCall(entity, [&] {
        made = new TQxGenTagAttrib(entity, feature, tag);
        if (existing != nullptr) TagUtil::LoseEntity(existing);
    });
    // `made` can be set even though the call failed afterwards, so the pointer is given out only
    // when the change was kept.
    return kept ? made : nullptr;
}

TQxGenTagAttrib* TQxTagBldrLoftedFlange::CreateOrderedGenTagAttrib(const KRVTQxFeatureIdentifier& feature,
                                                                   ENTITY* entity,
                                                                   const std::vector<KRVTQxGenTag>& tags) {
    if (entity == nullptr || tags.empty()) return nullptr;
    TQxGenTagAttrib* leaf = TQxGenTagAttrib::FindLeafOn(entity);
    // Unlike CreateGenTagAttrib this asks no selection: a leaf of the same feature is replaced
    // whenever its tag differs. A leaf of another feature is left in place and the new tag is
    // added beside it.
    const bool sameFeature = leaf != nullptr && leaf->GetFeatureIdentifier() == feature;
    if (sameFeature && leaf->GetGenTag() == tags.front()) return nullptr;
    TQxGenTagAttrib* made = nullptr;
    const bool kept = InEntityCall(entity, [&] {
        if (sameFeature) TagUtil::LoseEntity(leaf);
        made = new TQxGenTagAttrib(entity, feature, tags.front());
    });
    return kept ? made : nullptr;
}

bool TQxTagBldrLoftedFlange::CreateLoftedFlangeOrderedGenTagAttrib(ENTITY* entity,
                                                                   const KRVTQxFeatureIdentifier& feature,
                                                                   LoftedTags& tags) {
    return InEntityCall(entity, [&] { new TQxLoftedFlangeOrderedGenTagAttrib(entity, feature, tags); });
}

// ---- the pass

TQxTagBldrLoftedFlange::LoftedTags TQxTagBldrLoftedFlange::TagsUnder(SkinProgenitor* q, ENTITY* entity,
                                                                      const void* annotations) const {
    // Looked up with find because operator[] would insert a null region, and could not be used in
    // a const method anyway.
    const auto region = m_regions.find(entity);
    if (region == m_regions.end()) return {};
    // Without a progenitor of its own the service is asked with none and count 0.
    std::uint64_t firstCount = 0;
    void* first = get_first_progenitor_and_count(annotations, entity, firstCount);
    // `q` need not be a record of `entity`: the lateral handlers pass the record of the face or
    // edge being named and ask about a neighbouring edge, whose own first record goes along as
    // `first`. The service gets the interval table untyped and can read it through GetVector.
    return TagUtil::CreateLoftedFlangeGenTags(q, entity, annotations, region->second,
                                              const_cast<IntervalTable*>(&m_intervals),
                                              static_cast<std::uint64_t>(q->get_progenitors_count()), first, firstCount);
}

void TQxTagBldrLoftedFlange::Name(ENTITY* entity, const LoftedTags& tags) {
    TQxNameInPartition(entity, [&] { new TQxLoftedFlangeOrderedGenTagAttrib(entity, get_featureIdentifier(), tags); });
}

// A lateral face takes the tags of its bounding edges that have a region, each tag once. Edges
// giving A, B and B, C name the face A, B, C, in the order the edges are visited.
void TQxTagBldrLoftedFlange::LateralFace(SkinProgenitor* q, ENTITY* face, const void* annotations) {
    LoftedTags tags;
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(face, edges);
    for (EDGE* edge : edges) {
        if (m_regions.count(edge) == 0) continue;
        for (const KRVTQxLoftedFlangeOrderedGenTag& t : TagsUnder(q, edge, annotations))
            if (std::find(tags.begin(), tags.end(), t) == tags.end()) tags.push_back(t);
    }
    Name(face, tags);
}

void TQxTagBldrLoftedFlange::LateralEdge(SkinProgenitor* q, ENTITY* entity, const void* annotations) {
    // Guards the cast below; a record of this type on anything but an edge is passed over.
    if (!is_edge(entity)) return;
    auto* edge = static_cast<EDGE*>(entity);
    LoftedTags tags;
    for (VERTEX* end : {TagUtil::get_start_vertex(edge), TagUtil::get_end_vertex(edge)}) {
        if (end == nullptr) continue;
        std::vector<EDGE*> around;
        TagUtil::get_all_edges(end, around);
        // The edge is named by its neighbours: at each end the first other edge found is asked,
        // whether or not it has a region. Start tags come before end tags and repeats stay, so A
        // at the start and A, B at the end give A, A, B.
        const auto other = std::find_if(around.begin(), around.end(), [&](EDGE* e) { return e != edge; });
        if (other == around.end()) continue;
        const LoftedTags more = TagsUnder(q, *other, annotations);
        tags.insert(tags.end(), more.begin(), more.end());
    }
    Name(edge, tags);
}

void TQxTagBldrLoftedFlange::StartOrEndEdge(SkinProgenitor* q, ENTITY* entity, const void* annotations) {
    // Such an edge is asked about directly, so it needs a region under its own pointer.
    Name(entity, TagsUnder(q, entity, annotations));
}

void TQxTagBldrLoftedFlange::ProcessAnnotatedEntities(const void* annotations) {
    using Handler = void (TQxTagBldrLoftedFlange::*)(SkinProgenitor*, ENTITY*, const void*);
    // Record types 12 and 13 (start and end vertex) name nothing.
    static const std::pair<std::int32_t, Handler> c_handlers[] = {
        {8, &TQxTagBldrLoftedFlange::LateralFace},
        {9, &TQxTagBldrLoftedFlange::LateralEdge},
        {10, &TQxTagBldrLoftedFlange::StartOrEndEdge},
        {11, &TQxTagBldrLoftedFlange::StartOrEndEdge},
    };
    TQxForEachAnnotatedEntity(annotations, c_allKinds, [&](ENTITY* entity, const std::vector<void*>& records) {
        // The handler runs once for each skin record of a listed type, so an entity with several
        // of them is named several times.
        TQxForEachRecordOf<SkinProgenitor>(records, [&](SkinProgenitor* q) {
            for (const auto& [type, handler] : c_handlers)
                if (q->get_type() == type) (this->*handler)(q, entity, annotations);
        });
    });
    // The keys are plain entity pointers that hold for this pass only; emptying the map also lets
    // the same entity take a new region later.
    m_regions.clear();
}
