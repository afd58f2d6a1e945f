#pragma once

#include <vector>

#include "builders/framework/TagBuilder.h"

class EDGE;
class FACE;

// The edges of the listed faces (face order, then edge order; an edge of two listed faces
// twice) whose two manifold neighbours are both there, each with whether exactly one
// neighbour is listed.
struct TQxFaceListEdge {
    EDGE* edge = nullptr;
    bool boundary = false;
};
std::vector<TQxFaceListEdge> TQxTwoSidedEdges(const std::vector<FACE*>& faces);
// The boundary edges among them, each once.
std::vector<EDGE*> TQxBoundaryEdges(const std::vector<FACE*>& faces);

// What borders the faces a feature deletes.
class TQxTagBldrDeleteFace : public KRVTQxTagBuilder {
public:
    TQxTagBldrDeleteFace(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

    virtual void Tag(const std::vector<FACE*>& deletedFaces) = 0;
    static bool s_Tag(TQxTagBldrDeleteFace* builder, const std::vector<FACE*>& deletedFaces) {
        return TQxRunSlot<&TQxTagBldrDeleteFace::Tag>(builder, deletedFaces);
    }
};

// The boundary edges and their vertices get a delete-face tag with their former name.
class TQxTagBldrDFTagAdjEdges : public TQxTagBldrDeleteFace {
public:
    using TQxTagBldrDeleteFace::TQxTagBldrDeleteFace;
    void Tag(const std::vector<FACE*>& deletedFaces) override;
};

// The kept faces next to the deleted ones are marked as modified, each once.
class TQxTagBldrDFTagAdjFaces : public TQxTagBldrDeleteFace {
public:
    TQxTagBldrDFTagAdjFaces(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
        : TQxTagBldrDeleteFace(scope, feature, nullptr) {}
    void Tag(const std::vector<FACE*>& deletedFaces) override;
};
