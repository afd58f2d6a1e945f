#pragma once

#include "builders/facemod/TagBldrBlend.h"
#include "builders/framework/TagBuilder.h"

class FACE;
class TQxTagBldrBlend_06;

// A face tweak's reblend names what is blended again as a blend does.
class TQxProgenitorBldrTweakReblend : public TQxProgenitorBldrBlend {
public:
    using TQxProgenitorBldrBlend::TQxProgenitorBldrBlend;
};

// A face tweak on a blended body: the tweaked faces get the tweak-reblend tag (or their
// reversed mark toggled), the reblended faces their blend tags from a blend builder 06
// made for each pass.
class TQxTagBldrTweakReblend : public KRVTQxTagBuilder {
public:
    TQxTagBldrTweakReblend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                           KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrTweakReblend() override;
    TQxTagBldrTweakReblend(const TQxTagBldrTweakReblend&) = delete;
    TQxTagBldrTweakReblend& operator=(const TQxTagBldrTweakReblend&) = delete;

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrTweakReblend* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // Slot 2 (in any scope): a new blend sub-builder (the previous one goes); per face, its
    // first tweak record marks it, or without one its first reblend record (once), and the
    // first blend record sends it to the blend sub-builder; then the blend's tail and the
    // used names.
    void ProcessAnnotatedEntities(const void* context) override;
    void ProcessFace(bool reversed, FACE*& face);

    TQxTagBldrBlend_06* BlendSubBuilder() const { return m_blend; }

private:
    TQxTagBldrBlend_06* m_blend = nullptr;
};
