/*
 * Moves the generated tags of loft sections through the kernel and supplies the building blocks
 * for naming the result. The progenitor builder puts a section entity's tag, together with its
 * order count, into a carrier. The tag builder's helpers read such carriers back, either directly
 * from an annotation input or from an entity list, reduce several to one or to a distinct set, and
 * write the outcome as attributes. Where tags compete, the merge selector decides, always under
 * the same scheme.
 */
#include "builders/generative/TagBldrLoft.h"

#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/generative/LoftProfileTags.h"
#include "name/ChangePolicy.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// Shared by every Select call below, so that merging carriers and replacing an existing attribute
// rank tags the same way.
constexpr auto c_scheme = KRVTQxMergeSelector::eSchemeDefault;
// Null and entities that are not lists both give null, which the merge functions treat as nothing
// found.
EE_LIST* ListOf(ENTITY* e) { return e != nullptr && e->identity(1) == EE_LIST_TYPE ? static_cast<EE_LIST*>(e) : nullptr; }

} // namespace

const TQxAttribTagEmbeddedOrderedGenTag* TQxTagBldrLoft::CarrierOf(const ENTITY* e) {
    return TQxAttribTagEmbeddedOrderedGenTag::is_this(e) ? static_cast<const TQxAttribTagEmbeddedOrderedGenTag*>(e)
                                                         : nullptr;
}

// ---- carriers

ATTRIB_TAG* TQxProgenitorBldrLoft::make_progenitor_tag(ENTITY* entity) {
    if (!TQxIsCarrierKind(entity, eCarrierTopology | eCarrierCoedges)) return nullptr;
    ENTITY* source = entity;
    // A coedge has its edge's tag looked up, yet the carrier is attached to the coedge itself.
    if (is_coedge(entity)) source = static_cast<COEDGE*>(entity)->edge();
    // An edge's tag may sit on another entity, so the lookup goes through TQxLoftNameSourceOf;
    // GetLoftProfileId does the same and the two must agree.
    if (is_edge(source)) source = TQxLoftNameSourceOf(static_cast<EDGE*>(source));
    const TQxGenTagAttrib* g = TQxGenTagAttrib::FindLeafOn(source);
    if (g == nullptr) return nullptr;
    // The order count hangs on the generated-tag attribute, not on the entity, so it is searched
    // for there. Without one the tag carries a default count.
    const TQxOrderCountAttrib* count = TQxOrderCountAttrib::FindLeafOn(g);
    const KRVTQxOrderedGenTag tag(g->GetGenTag(), count != nullptr ? count->GetOrderCountData() : KRVTQxOrderCountData());
    return TQxNameInPartition(entity, [&] { return new TQxAttribTagEmbeddedOrderedGenTag(entity, tag); });
}

ATTRIB_TAG* TQxProgenitorBldrLoft::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedOrderedGenTag>(entity);
}

// ---- base

TQxTagBldrLoft::TQxTagBldrLoft(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                               const KRVTQxFeatureIdentifier& feature, bool firstFlag, bool secondFlag)
    : KRVTQxTagBuilder(scope, stage, feature, nullptr), m_firstFlag(firstFlag), m_secondFlag(secondFlag) {}

TQxTagBldrLoft::~TQxTagBldrLoft() = default;

TQxProgenitorBldrLoft* TQxTagBldrLoft::CreateProgenitorBldr() { return new TQxProgenitorBldrLoft; }

bool TQxTagBldrLoft::SetLoftWireTag(BODY* section, const std::uint32_t& profile, const std::uint32_t& namingVersion,
                                    std::vector<KRVTQxGenTag>& edgeTags) {
    return TQxRenameLoftProfileTags(section, profile, namingVersion, edgeTags);
}

// The path number of the first edge on the section's wire stands for the whole section; the other
// edges are not looked at. Zero is the answer for a missing section, wire, edge or tag, so callers
// cannot tell these cases apart.
std::uint32_t TQxTagBldrLoft::GetLoftProfileId(BODY* section) {
    if (section == nullptr) return 0;
    WIRE* wire = TagUtil::get_wire(section);
    if (wire == nullptr || wire->coedge() == nullptr || wire->coedge()->edge() == nullptr) return 0;
    const TQxGenTagAttrib* g = TQxGenTagAttrib::FindOn(TQxLoftNameSourceOf(wire->coedge()->edge()));
    return g == nullptr ? 0 : g->GetGenTag().GetPathNumber();
}

TQxGenTagAttrib* TQxTagBldrLoft::CreateGenTagAttrib(ENTITY* entity, const KRVTQxOrderedGenTag& tag) {
    if (entity == nullptr) return nullptr;
    return TQxNameInPartition(entity, [&]() -> TQxGenTagAttrib* {
        TQxGenTagAttrib* old = TQxGenTagAttrib::FindOn(entity);
        // Tags made by other features are stepped over; they neither block the new tag nor get
        // removed.
        while (old != nullptr && !(old->GetFeatureIdentifier() == get_featureIdentifier()))
            old = TQxGenTagAttrib::FindNextOn(old);
        // The feature's present tag stays unless the selector prefers the new one, so repeated
        // calls settle on the preferred tag. Null then means that nothing was created, not that
        // the entity has no tag.
        if (old != nullptr && old->GetGenTag().Select(tag.GenTag(), c_scheme) != KRVTQxMergeSelector::eSelectOther)
            return nullptr;
        auto* made = new TQxGenTagAttrib(entity, get_featureIdentifier(), tag.GenTag());
        // The old attribute goes only after its replacement exists.
        if (old != nullptr) TagUtil::LoseEntity(old);
        return made;
    });
}

TQxOrderedGenTagAttrib* TQxTagBldrLoft::CreateOrderedGenTagAttrib(ENTITY* entity,
                                                                  const std::vector<KRVTQxOrderedGenTag>& tags) {
    if (entity == nullptr) return nullptr;
    // If the attribute found already holds the same entries for this feature, the call changes
    // nothing and returns null.
    const TQxOrderedGenTagAttrib* ordered = TQxOrderedGenTagAttrib::FindOn(entity);
    if (ordered != nullptr && ordered->GetFeatureIdentifier() == get_featureIdentifier() && ordered->GetEntries() == tags)
        return nullptr;
    return TQxNameInPartition(entity, [&] {
        TQxGenTagAttrib* generated = TQxGenTagAttrib::FindOn(entity);
        // The ordered tag takes the place of this feature's plain generated tag, so the two do not
        // stand side by side.
        if (generated != nullptr && generated->GetFeatureIdentifier() == get_featureIdentifier()) generated->lose();
        return new TQxOrderedGenTagAttrib(entity, get_featureIdentifier(), tags);
    });
}

// The caller's tag takes part as the first candidate, and each member's tag must beat the current
// winner. If A beats the initial tag and B does not beat A, the result is A. False means the
// initial tag was kept, which also happens when no member has a carrier.
bool TQxTagBldrLoft::GetMergedGenTag(EE_LIST* list, KRVTQxOrderedGenTag& tag) {
    if (list == nullptr) return false;
    bool taken = false;
    for (ENTITY* member : list->members())
        if (const TQxAttribTagEmbeddedOrderedGenTag* c = CarrierOf(member)) {
            const KRVTQxOrderedGenTag& offered = c->fields().m_orderedGenTag;
            if (tag.GenTag().Select(offered.GenTag(), c_scheme) != KRVTQxMergeSelector::eSelectOther) continue;
            tag = offered;
            taken = true;
        }
    return taken;
}

bool TQxTagBldrLoft::GetMergedPathNum(EE_LIST* list, std::uint32_t& path) {
    if (list == nullptr) return false;
    // Profile number and flags are zeroed on both sides, so the selector can tell the candidates
    // apart by path number alone. Starting at path 5 with members 7 and 3, it compares 5 with 7
    // and then the winner with 3.
    KRVTQxGenTag candidate;
    candidate.SetProfilePathDumTag(0, path, 0);
    bool taken = false;
    for (ENTITY* member : list->members())
        if (const TQxAttribTagEmbeddedOrderedGenTag* c = CarrierOf(member)) {
            KRVTQxGenTag offered;
            offered.SetProfilePathDumTag(0, c->fields().m_orderedGenTag.GetPathNumber(), 0);
            if (candidate.Select(offered, c_scheme) != KRVTQxMergeSelector::eSelectOther) continue;
            candidate = offered;
            path = offered.GetPathNumber();
            taken = true;
        }
    return taken;
}

// A carrier is used as it stands, while a list is merged starting from a default tag. The result
// is empty for any other input, and also for a list in which no member beats that default.
std::optional<KRVTQxOrderedGenTag> TQxTagBldrLoft::ResolveInput(ENTITY* input) {
    if (const TQxAttribTagEmbeddedOrderedGenTag* c = CarrierOf(input)) return c->fields().m_orderedGenTag;
    KRVTQxOrderedGenTag merged;
    if (GetMergedGenTag(ListOf(input), merged)) return merged;
    return std::nullopt;
}

std::vector<KRVTQxOrderedGenTag> TQxTagBldrLoft::DistinctTags(ENTITY* input) {
    std::vector<KRVTQxOrderedGenTag> tags;
    // A linear search keeps the tags in the order they were first met, which a sorted set would
    // lose.
    auto add = [&](const KRVTQxOrderedGenTag& t) {
        for (const KRVTQxOrderedGenTag& present : tags)
            if (present == t) return;
        tags.push_back(t);
    };
    if (const TQxAttribTagEmbeddedOrderedGenTag* c = CarrierOf(input)) {
        add(c->fields().m_orderedGenTag);
    } else if (EE_LIST* list = ListOf(input)) {
        for (ENTITY* member : list->members()) {
            if (const TQxAttribTagEmbeddedOrderedGenTag* mc = CarrierOf(member)) {
                add(mc->fields().m_orderedGenTag);
                continue;
            }
            // A nested list counts as one contributor: its members are merged to a single tag
            // before being added. Members carrying A, B and A, followed by a nested list whose
            // winner is C, give A, B, C. A member that is neither carrier nor list adds nothing.
            KRVTQxOrderedGenTag merged;
            if (GetMergedGenTag(ListOf(member), merged)) add(merged);
        }
    }
    return tags;
}
