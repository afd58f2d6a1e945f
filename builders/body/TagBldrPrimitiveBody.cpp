/*
 * Numbers the entities of newly created bodies and adjusts generated names they already carry. Tag
 * supplies two callbacks to the shared counter passes: one settles entities that already have a
 * generated name, the other names the rest from the counter. The list overload runs the
 * single-body overload once per body, with m_currentNodeId carrying the node id between them.
 * s_ChangeFeatIds works apart from this and rewrites identifiers on existing name tags.
 */
#include "builders/body/TagBldrPrimitiveBody.h"

#include <algorithm>

#include "attributes/CompositeTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/split/CounterPasses.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

TQxTagBldrPrimitiveBody::TQxTagBldrPrimitiveBody(const KRVTQ::KRVHVxTaggingScope& scope,
                                                 const KRVTQxFeatureIdentifier& feature, std::uint32_t startNumber,
                                                 const std::vector<std::uint32_t>& nodeIds, bool skipFreeEdges,
                                                 bool keepPathNumbers)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr),
      m_skipFreeEdges(skipFreeEdges),
      m_startNumber(startNumber),
      m_nodeIds(nodeIds),
      m_keepPathNumbers(keepPathNumbers) {}

TQxTagBldrPrimitiveBody::TQxTagBldrPrimitiveBody(const KRVTQ::KRVHVxTaggingScope& scope,
                                                 const KRVTQxFeatureIdentifier& feature, std::uint32_t startNumber,
                                                 bool skipFreeEdges, bool keepPathNumbers)
    : TQxTagBldrPrimitiveBody(scope, feature, startNumber, {}, skipFreeEdges, keepPathNumbers) {}

std::uint32_t TQxTagBldrPrimitiveBody::Tag(BODY* body) {
    const std::uint32_t nodeId = m_currentNodeId;
    auto named = [&](ENTITY* e) {
        TQxGenTagAttrib* existing = TQxGenTagAttrib::FindOn(e);
        // False hands the entity on to be named from the counter; true below reports it as
        // settled.
        if (existing == nullptr) return false;
        TQxNameInPartition(e, [&] {
            if (!m_keepPathNumbers) SetGenTagPathNumberFromNodeId(nodeId, existing);
            // Only a null identifier is filled in, so a name that already belongs to a feature
            // keeps its origin.
            if (existing->GetFeatureIdentifier().IsNull()) existing->SetFeatureIdentifier(get_featureIdentifier());
        });
        return true;
    };
    auto name = [&](ENTITY* e, std::uint32_t counter) {
        TQxNameByCounter(e, get_featureIdentifier(), counter, nodeId);
    };
    return TQxRunCounterPasses(body, TQxFreeformBodyPasses(), m_startNumber, m_skipFreeEdges, named, name);
}

std::uint32_t TQxTagBldrPrimitiveBody::Tag(const std::vector<BODY*>& bodies) {
    // The member is passed along so that it can hold the current body's node id by the time the
    // lambda calls Tag, which copies it at its start.
    return TQxTagBodiesInStep(bodies, m_nodeIds, m_currentNodeId, [this](BODY* body) { return Tag(body); });
}

bool TQxTagBldrPrimitiveBody::s_Tag(TQxTagBldrPrimitiveBody* builder, BODY* body, std::uint32_t& counter) {
    if (body == nullptr) return false;
    using Tagger = std::uint32_t (TQxTagBldrPrimitiveBody::*)(BODY*);
    // Tag is overloaded, so the cast is needed to select the single-body version as the template
    // argument.
    return TQxRunCountingSlot<static_cast<Tagger>(&TQxTagBldrPrimitiveBody::Tag)>(builder, counter, body);
}

bool TQxTagBldrPrimitiveBody::s_Tag(TQxTagBldrPrimitiveBody* builder, const std::vector<BODY*>& bodies,
                                    std::uint32_t& counter) {
    using Tagger = std::uint32_t (TQxTagBldrPrimitiveBody::*)(const std::vector<BODY*>&);
    return TQxRunCountingSlot<static_cast<Tagger>(&TQxTagBldrPrimitiveBody::Tag)>(builder, counter, bodies);
}

bool TQxTagBldrPrimitiveBody::s_ChangeFeatIds(const std::vector<BODY*>& bodies,
                                              const KRVTQxFeatureIdentifier& feature,
                                              std::vector<std::uint32_t>& nodeIds) {
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        const std::size_t n = std::min(bodies.size(), nodeIds.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (bodies[i] == nullptr) continue;
            // A fresh copy for each body keeps one node id from carrying over to the next. With
            // node ids 4 and 9, the first body's leading step gets 4 and the second's gets 9.
            KRVTQxFeatureIdentifier id = feature;
            // An empty identifier has no first step to change, so it is used as it is.
            if (!id.empty()) id[0].ArrayElemId() = nodeIds[i];
            const KRVTQxFeatureTag steps(id.begin(), id.end());
            std::vector<ENTITY*> entities;
            TagUtil::get_all_entities(bodies[i], entities);
            for (ENTITY* e : entities) {
                if (!TagUtil::IsNameTagAttrib(e)) continue;
                auto* tag = static_cast<TQxNameTagAttrib*>(e);
                TQxNameInPartition(e, [&] {
                    // A composite tag's identifier is replaced outright, while other tags keep
                    // their steps behind the new ones. Running this twice therefore lengthens the
                    // latter but not the former.
                    if (TQxCompositeFeatureTagAttrib::is_this(e)) tag->SetFeatureIdentifier(id);
                    else tag->PrependFeatureTag(steps);
                });
            }
        }
    });
}
