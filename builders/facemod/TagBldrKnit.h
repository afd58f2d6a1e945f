#pragma once

#include <vector>

#include "builders/framework/TagBuilder.h"

class BODY;
class EDGE;
class FACE;

// A knit stitches faces into a body: the knitted entities' names are re-rooted in the
// feature, the edges along the knitted faces' boundary get feature tags and lose their old
// names (by version), and edges left open get stitch tags.
class TQxTagBldrKnit : public KRVTQxTagBuilder {
public:
    TQxTagBldrKnit(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
        : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}

    // The host prepends the feature to each entity's name (flag false here).
    virtual void TagEditedEntities(const std::vector<ENTITY*>& entities);
    // The boundary edges get feature tags; they and their end vertices lose their names.
    virtual void TagAdjacentEdges(const std::vector<FACE*>& faces);
    // Each edge of the body with a curve and no partner coedge gets one stitch tag.
    void TagOpenEdges(BODY* body);

    static bool s_TagEditedEntities(TQxTagBldrKnit* builder, const std::vector<ENTITY*>& entities) {
        return TQxRunSlot<&TQxTagBldrKnit::TagEditedEntities>(builder, entities);
    }
    static bool s_TagAdjacentEdges(TQxTagBldrKnit* builder, const std::vector<FACE*>& faces) {
        return TQxRunSlot<&TQxTagBldrKnit::TagAdjacentEdges>(builder, faces);
    }
    static bool s_TagOpenEdges(TQxTagBldrKnit* builder, BODY* body) {
        return TQxRunSlot<&TQxTagBldrKnit::TagOpenEdges>(builder, body);
    }

protected:
    void PrependFeature(const std::vector<ENTITY*>& entities, bool flag);
    void AddFeatureTag(EDGE* edge);
    // Loses every name tag of the entity, in its partition; for a vertex with
    // `vertexCheck` only when the host can order the faces around it.
    static void StripNameTagAttribs(ENTITY* entity, bool vertexCheck);
};

// Every edge of the faces with two manifold neighbours loses its names, a boundary one
// gains a feature tag first; an end vertex loses its names when the host's faces around it
// form one run of kind 0.
class TQxTagBldrKnit_01 : public TQxTagBldrKnit {
public:
    using TQxTagBldrKnit::TQxTagBldrKnit;
    void TagAdjacentEdges(const std::vector<FACE*>& faces) override;
};

// The host prepends with flag true.
class TQxTagBldrKnit_02 : public TQxTagBldrKnit_01 {
public:
    using TQxTagBldrKnit_01::TQxTagBldrKnit_01;
    void TagEditedEntities(const std::vector<ENTITY*>& entities) override;
};

// Feature tags on the boundary edges; old names stay.
class TQxTagBldrKnit_03 : public TQxTagBldrKnit_02 {
public:
    using TQxTagBldrKnit_02::TQxTagBldrKnit_02;
    void TagAdjacentEdges(const std::vector<FACE*>& faces) override;
};
