#pragma once

#include "builders/framework/TagBuilder.h"
#include "name/FeatureId.h"

class BODY;
class FACE;

// A bent flange body's names follow the bend wire: the generated names inside its flange
// names are rewritten in place (no name is made or lost).
class TQxTagBldrFlangeBend {
public:
    TQxTagBldrFlangeBend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId);
    TQxTagBldrFlangeBend(const TQxTagBldrFlangeBend&) = default;
    TQxTagBldrFlangeBend& operator=(const TQxTagBldrFlangeBend&) = default;
    virtual ~TQxTagBldrFlangeBend() = default;

    virtual void CorrectConnectionBendSideFaceTag(BODY* wireBody, FACE* nearCap);

    // One kernel call in the body's partition; false when it failed (nothing changed).
    bool TagAllFacesAfterBend(BODY* wireBody, BODY*& body);
    // The first face whose flange name is a near cap of secondary number 0, while `face`
    // is still null.
    static void GetNearCapFace(BODY* body, FACE*& face);

protected:
    const KRVTQxFeatureIdentifier& FeatureIdentifier() const { return m_featureIdentifier; }

private:
    void TagAllFaces(BODY* wireBody, BODY* body);
    void CorrectCornerAndCornerReliefFaceTags(BODY* body, FACE* nearCap);
    void TraverseCornerReliefFaces(FACE* start, int& counter);

    KRVTQxFeatureIdentifier m_featureIdentifier;
};

class TQxTagBldrFlangeBend_01 : public TQxTagBldrFlangeBend {
public:
    using TQxTagBldrFlangeBend::TQxTagBldrFlangeBend;
    // After a bend edge, the plain side faces next to the near cap become bend faces of this
    // feature.
    void CorrectConnectionBendSideFaceTag(BODY* wireBody, FACE* nearCap) override;
};
