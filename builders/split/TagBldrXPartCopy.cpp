/*
 * Numbers the entities of copied bodies with a running counter, and makes, strips and edits the
 * tags that go with such copies. The list form of Tag passes m_currentNodeId and the node ids to
 * the stepping helper, and the single-body form reads its path number from that member, which
 * starts at 0. The static functions are the application's way in and answer false on failure.
 * Those that hand back a name build it in a local first, so the caller's variable stays as it was
 * when the change fails.
 */
#include "builders/split/TagBldrXPartCopy.h"

#include <algorithm>

#include "attributes/CompositeTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/TagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"

// Without node ids the list form of Tag has nothing to pair its bodies with and gives 0; the
// single-body form still works, with node id 0.
TQxTagBldrXPartCopy::TQxTagBldrXPartCopy(const KRVTQ::KRVHVxTaggingScope& scope,
                                         const KRVTQxFeatureIdentifier& feature, std::uint32_t startNumber,
                                         bool skipFreeEdges)
    : TQxTagBldrXPartCopy(scope, feature, startNumber, {}, skipFreeEdges) {}

TQxTagBldrXPartCopy::TQxTagBldrXPartCopy(const KRVTQ::KRVHVxTaggingScope& scope,
                                         const KRVTQxFeatureIdentifier& feature, std::uint32_t startNumber,
                                         const std::vector<std::uint32_t>& nodeIds, bool skipFreeEdges)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr),
      m_skipFreeEdges(skipFreeEdges),
      m_startNumber(startNumber),
      m_nodeIds(nodeIds) {}

std::uint32_t TQxTagBldrXPartCopy::Tag(BODY* body) {
    const std::uint32_t nodeId = m_currentNodeId;
    // Both a question and a change: an entity with a generated tag gets its path number updated
    // and is reported as named; false leaves it to `name`. The answer rests on the tag being
    // there, not on how the update went.
    auto named = [nodeId](ENTITY* e) {
        TQxGenTagAttrib* existing = TQxGenTagAttrib::FindOn(e);
        if (existing != nullptr) TQxNameInPartition(e, [&] { SetGenTagPathNumberFromNodeId(nodeId, existing); });
        return existing != nullptr;
    };
    auto name = [&](ENTITY* e, std::uint32_t counter) {
        TQxNameByCounter(e, get_featureIdentifier(), counter, nodeId);
    };
    return TQxRunCounterPasses(body, TQxCopiedBodyPasses(), m_startNumber, m_skipFreeEdges, named, name);
}

std::uint32_t TQxTagBldrXPartCopy::Tag(const std::vector<BODY*>& bodies) {
    return TQxTagBodiesInStep(bodies, m_nodeIds, m_currentNodeId, [this](BODY* body) { return Tag(body); });
}

bool TQxTagBldrXPartCopy::s_Tag(TQxTagBldrXPartCopy* builder, BODY* body, std::uint32_t& counter) {
    using Tagger = std::uint32_t (TQxTagBldrXPartCopy::*)(BODY*);
    // Tag is overloaded, so the cast has to pick the BODY* form before its address can be a
    // template argument.
    return TQxRunCountingSlot<static_cast<Tagger>(&TQxTagBldrXPartCopy::Tag)>(builder, counter, body);
}

bool TQxTagBldrXPartCopy::s_Tag(TQxTagBldrXPartCopy* builder, const std::vector<BODY*>& bodies,
                                std::uint32_t& counter) {
    using Tagger = std::uint32_t (TQxTagBldrXPartCopy::*)(const std::vector<BODY*>&);
    return TQxRunCountingSlot<static_cast<Tagger>(&TQxTagBldrXPartCopy::Tag)>(builder, counter, bodies);
}

bool TQxTagBldrXPartCopy::s_MakeEmbeddedName(KRVTQxEmbeddedNameBuilder* nameBuilder, ENTITY* entity,
                                             void* occurrencePath, KRVTQxEmbeddedName& name) {
    if (nameBuilder == nullptr) return false;
    KRVTQxEmbeddedName made;
    bool given = false;
    const bool kept = TQxRunChangeIn<TQxOnError::eAnswerFalse>(
        entity, [&] { given = TagUtil::MakeEmbeddedNameWithOccPath(nameBuilder, entity, occurrencePath, made); });
    // Two separate conditions: `kept` tells whether the change went through, `given` whether a
    // name was made. A kept change without a name still answers false.
    if (!kept || !given) return false;
    name = made;
    return true;
}

bool TQxTagBldrXPartCopy::s_CreateXPartCopyAttrib(KRVTQxEmbeddedNameBuilder* nameBuilder, ENTITY* entity,
                                                  void* occurrencePath, KRVTQxFeatureIdentifier& feature,
                                                  KRVTQxEmbeddedName& name) {
    if (nameBuilder == nullptr || entity == nullptr) return false;
    KRVTQxEmbeddedName made;
    const bool kept = TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, [&] {
        TagUtil::MakeEmbeddedNameWithOccPath(nameBuilder, entity, occurrencePath, made);
        // The tag is built on the entity and no pointer to it is kept here; s_StripXPartCopyAttrib
        // gets at it again through FindOn.
        new TQxCompositeFeatureTagAttrib(entity, feature, made);
    });
    if (!kept) return false;
    name = made;
    // Reporting waits until the change is kept, so a failed one marks no name as used.
    TQxUsedNames used;
    used.Add(made);
    used.Report(nameBuilder);
    return true;
}

bool TQxTagBldrXPartCopy::s_StripXPartCopyAttrib(ENTITY* entity) {
    if (entity == nullptr) return false;
    // True also when there was no tag to lose, since the answer is about the change and not about
    // a find.
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, [&] {
        if (TQxCompositeFeatureTagAttrib* tag = TQxCompositeFeatureTagAttrib::FindOn(entity)) tag->lose();
    });
}

bool TQxTagBldrXPartCopy::s_SwitchParticipantIds(ENTITY* attribute, std::vector<std::uint32_t>& nodeIds) {
    if (attribute == nullptr) return false;
    // This test has to precede the cast below, which checks nothing itself.
    if (!TQxTagAttrib::is_this(attribute)) return true;
    auto* tag = static_cast<TQxTagAttrib*>(attribute);
    KRVTQxFeatureTag participants;
    for (std::uint32_t id : nodeIds) participants.push_back(KRVTQxFeatureId(id, KRVTQxFeatureId::c_noArrayElem));
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(attribute, [&] {
        // The counts alone pick the direction: one id against an identifier of three entries
        // removes, while two ids against two entries prepend. An equal count therefore never
        // removes.
        if (nodeIds.size() < tag->GetFeatureIdentifier().size()) tag->UnPrependFeatureTag(participants);
        else tag->PrependFeatureTag(participants);
    });
}
