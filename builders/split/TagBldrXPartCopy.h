#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/TagBuilder.h"
#include "builders/split/CounterPasses.h"
#include "name/EmbeddedName.h"
#include "name/FeatureId.h"

class BODY;
class ENTITY;

// Names a body the application copied in from another part: every face, every free edge
// with its vertices and every vertex on fewer than three faces without a generated name gets
// one numbered by a running counter, its path number taken from the node id of the source
// (TQxCopiedBodyPasses); an entity named already only has its path number brought in line
// with that node id. No naming step of its own: the application calls s_Tag and the statics.
class TQxTagBldrXPartCopy : public KRVTQxTagBuilder {
public:
    TQxTagBldrXPartCopy(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                        std::uint32_t startNumber, bool skipFreeEdges);
    TQxTagBldrXPartCopy(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                        std::uint32_t startNumber, const std::vector<std::uint32_t>& nodeIds, bool skipFreeEdges);
    TQxTagBldrXPartCopy(const TQxTagBldrXPartCopy&) = default;
    TQxTagBldrXPartCopy& operator=(const TQxTagBldrXPartCopy&) = default;

    // The counter after the body (0 for a null body); it starts at the start number.
    std::uint32_t Tag(BODY* body);
    // Bodies and node ids in step, up to the shorter list; each body's counter starts again at
    // the start number. The largest counter; 0 without bodies or node ids.
    std::uint32_t Tag(const std::vector<BODY*>& bodies);

    // The counter is written only when the bracket kept the names.
    static bool s_Tag(TQxTagBldrXPartCopy* builder, BODY* body, std::uint32_t& counter);
    static bool s_Tag(TQxTagBldrXPartCopy* builder, const std::vector<BODY*>& bodies, std::uint32_t& counter);

    // A composite-feature tag on the entity of the name the host gives it with the occurrence
    // path (whether the host gave one is not asked); `name` gets that name when it was kept,
    // and a kept name other than 0 is reported to the name builder as used.
    static bool s_CreateXPartCopyAttrib(KRVTQxEmbeddedNameBuilder* nameBuilder, ENTITY* entity, void* occurrencePath,
                                        KRVTQxFeatureIdentifier& feature, KRVTQxEmbeddedName& name);
    // The host's name of the entity with the occurrence path; `name` is written only on success.
    static bool s_MakeEmbeddedName(KRVTQxEmbeddedNameBuilder* nameBuilder, ENTITY* entity, void* occurrencePath,
                                   KRVTQxEmbeddedName& name);
    // Loses the entity's first composite-feature tag, when it has one.
    static bool s_StripXPartCopyAttrib(ENTITY* entity);
    // The participants' ids (node id, no array element) go in front of the tag's identifier,
    // or, with fewer ids than the identifier has entries, its matching leading entries go.
    // Anything below the tag level: true, nothing changed.
    static bool s_SwitchParticipantIds(ENTITY* attribute, std::vector<std::uint32_t>& nodeIds);

    std::uint32_t GetCurrentNodeId() const { return m_currentNodeId; }

private:
    bool m_skipFreeEdges;
    std::uint32_t m_startNumber;
    std::vector<std::uint32_t> m_nodeIds;
    std::uint32_t m_currentNodeId = 0;
};
