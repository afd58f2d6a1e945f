#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"
#include "name/FeatureId.h"

class BODY;
class ENTITY;

// Names the limit bodies of a fill or drain: a limit given as geometry (one face) gets a
// primitive face name; a limit taken from the model has its names re-rooted in the feature.
class TQxTagBldrFillDrain : public KRVTQxTagBuilder {
public:
    TQxTagBldrFillDrain(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature);

    // Slot 4: every face re-rooted, then the edges' and vertices' naming attributes lost.
    virtual void TagTopologyLimitEntity(BODY* body);
    // Slot 5: the application puts the feature in front of the entity's names (flag false).
    virtual void PrependNameTag(ENTITY* entity);
    // A body of exactly one face: that face gets the primitive face name of the number.
    void TagGeometryLimitEntity(BODY* body, const std::uint32_t& faceNumber);

    static bool s_TagGeometryLimitEntity(TQxTagBldrFillDrain* builder, BODY* body, const std::uint32_t& faceNumber) {
        return TQxRunSlot<&TQxTagBldrFillDrain::TagGeometryLimitEntity>(builder, body, faceNumber);
    }
    static bool s_TagTopologyLimitEntity(TQxTagBldrFillDrain* builder, BODY* body) {
        return TQxRunSlot<&TQxTagBldrFillDrain::TagTopologyLimitEntity>(builder, body);
    }

protected:
    void Prepend(ENTITY* entity, bool flag) const;
};

class TQxTagBldrFillDrain_01 : public TQxTagBldrFillDrain {
public:
    using TQxTagBldrFillDrain::TQxTagBldrFillDrain;
    // Flag true.
    void PrependNameTag(ENTITY* entity) override;
};

class TQxTagBldrFillDrain_02 : public TQxTagBldrFillDrain_01 {
public:
    using TQxTagBldrFillDrain_01::TQxTagBldrFillDrain_01;
    // Faces, edges and vertices re-rooted; nothing lost.
    void TagTopologyLimitEntity(BODY* body) override;
};
