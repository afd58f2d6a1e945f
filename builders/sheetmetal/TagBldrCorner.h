#pragma once

#include <vector>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/ProgenitorCorner.h"

class ENTITY;
class FACE;
class TQxAttribTagCornerProgenitor;
class TQxNameTagAttrib;

// Carries the corner-sculpt mark of a sweep path edge across the kernel's sweep.
class TQxProgenitorBldrCorner : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;

    // Edges only: the edge's own carrier when it has one, else one from its mark, else null.
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// A corner between flanges: the marks on a corner sculpt's path before the kernel runs.
class TQxTagBldrCorner : public KRVTQxTagBuilder {
public:
    TQxTagBldrCorner(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId,
                     KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, featureId, nameBuilder) {}

    // The wire's mark replaced by one of the two entities; false when the kernel call failed.
    static bool TagSweepPathWireWithProgenitorAttribute(ENTITY* wire, ENTITY* first, ENTITY* second);
    // A new mark on `to` with the entities of the leaf mark of `from` (nothing without one).
    static bool CopyProgenitorAttribute(ENTITY* from, ENTITY* to);
    static TQxProgenitorBldrCorner* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);
};

// Corner names on the application's direct calls.
class TQxTagBldrCorner_00 : public KRVTQxTagBuilder {
public:
    TQxTagBldrCorner_00(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId,
                        KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, featureId, nameBuilder) {}

    // The source face's first name tag (a source without one: the modifier name alone).
    static bool s_TagFlangeModifiedFaceImp(TQxTagBldrCorner_00* builder, FACE* face, FACE* source, bool withFeatureTag);
    static bool s_TagFlangeModifiedFaceImp(TQxTagBldrCorner_00* builder, FACE* face, TQxNameTagAttrib* name,
                                           bool withFeatureTag);
    static bool s_TagNewFacesByFlangeImp(TQxTagBldrCorner_00* builder, std::vector<FACE*>& faces) {
        return TQxRunSlot<&TQxTagBldrCorner_00::TagNewFacesByFlangeImp>(builder, faces);
    }

    // The local-face-modifier name, combined with a copy of `name` (when there is one).
    void TagFlangeModifiedFaceImp(FACE* face, TQxNameTagAttrib* name, bool withFeatureTag);
    // Each face a corner name listing its neighbours' names, but this corner's own faces.
    void TagNewFacesByFlangeImp(std::vector<FACE*>& faces);
};

// Corner sculpt names from the sweep's records and on direct calls.
class TQxTagBldrCorner_01 : public KRVTQxTagBuilder {
public:
    TQxTagBldrCorner_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId,
                        KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, featureId, nameBuilder) {}

    void ProcessAnnotatedEntities(const void* context) override;

    // By the edge's leaf mark; nothing for another entity or an edge without one.
    static void s_TagCornerDetailFace(TQxTagBldrCorner_01* builder, FACE* face, ENTITY* edge);
    static bool s_TagCornerDetailFace(TQxTagBldrCorner_01* builder, FACE* face, ENTITY* left, ENTITY* right) {
        return TQxRunSlot<&TQxTagBldrCorner_01::TagCornerDetailFace>(builder, face, left, right);
    }

    bool CornerSculptGenTagAttribCreated(ENTITY* entity);
    // The sculpt name from the carrier's two entities; an earlier name at the chain's head
    // meets it and goes.
    void AddCornerSculptGenTagAttribToFace(ENTITY* entity, const KRVTQxFeatureIdentifier& featureId,
                                           const TQxAttribTagCornerProgenitor* carrier);
    // Nothing for a face that already has a sculpt name.
    void TagCornerDetailFace(FACE* face, ENTITY* left, ENTITY* right);

private:
    // Reports each non-null side's name as used.
    KRVTQxCornerProgenitorId CornerId(ENTITY* left, ENTITY* right);
};
