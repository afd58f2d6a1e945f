#pragma once

#include <list>
#include <utility>
#include <vector>

#include "builders/facemod/TagBldrThicken.h"
#include "builders/framework/UsedNames.h"
#include "name/EmbeddedName.h"

class COPY_ANNOTATION;
class TQxAttribTagEmbeddedName;

// How an offset tag is made for one rule; the tag's entity kind (face 0, edge 1, vertex 2)
// comes from the entity.
struct TQxOffsetRow {
    bool builderOffset; // else 0.0
    bool isOffset;
    bool indexed;       // recorded in the name index
    bool inPartition;   // made inside the entity's partition
};

// Entities paired with the name they take, in pairing order; an entity is paired once.
template <class T>
struct TQxOffsetPairs {
    std::list<std::pair<T*, KRVTQxEmbeddedName>> pairs;
    std::vector<T*> paired;
    void Add(T* entity, const KRVTQxEmbeddedName& name);
};

// The sheet (or side faces) an offset builds from a set of faces: each result entity that
// comes from an input entity gets a thicken tag with that entity's name. The strategy is
// picked by the scope and the use-thicken flag: a plain offset (scope 7), an offset with
// side faces (scope 9), or one that reads the kernel's removal annotations.
class TQxTagBldrOffset : public TQxTagBldrThicken {
public:
    using FacePairs = std::list<std::pair<FACE*, KRVTQxEmbeddedName>>;
    enum class Strategy { eNone, eOffset, eUseThicken, eWithSide };

    TQxTagBldrOffset(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                     KRVTQxEmbeddedNameBuilder* nameBuilder, bool towardsFaceNormal, bool bothSides, bool fullScan);
    ~TQxTagBldrOffset() override;

    using TQxTagBldrThicken::ProcessAnnotatedEntities;
    using TQxTagBldrThicken::ProcessAnnotations;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                            std::vector<FACE*>& faces, bool useThicken) override;
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                            bool useThicken) override;
    void ProcessAnnotatedEntities(const void* context, double offset, BODY* toolBody, bool flag) override;
    void AttachEmbeddedNameAttributes(FACE* face) override;
    void RemoveEmbeddedNameAttributes(ENTITY* entity) override;

    // Slot 9: no geometric pairing here.
    virtual bool FindFacePairsByGeom(std::vector<FACE*>& inputFaces, std::vector<FACE*>& toolFaces, FacePairs& pairs);
    // Slots 10 to 12: the strategies; each does nothing outside its scopes or when the
    // material went both ways.
    virtual void ProcessAnnotationsOffset(const std::vector<ENTITY*>& annotations, std::vector<FACE*>& faces);
    virtual void ProcessAnnotationsUseThicken(const std::vector<ENTITY*>& annotations);
    virtual void ProcessAnnotationsWithSide(const std::vector<ENTITY*>& annotations);

    // The strategy of a scope, use-thicken flag and both-sides flag.
    static Strategy StrategyFor(KRVTQ::KRVHVxTaggingScope scope, bool useThicken, bool bothSides);

protected:
    struct Pairs {
        TQxOffsetPairs<FACE> faces;
        TQxOffsetPairs<EDGE> edges;
        TQxOffsetPairs<VERTEX> vertices;
    };

    // Whether the strategy runs in this builder's scope and sides.
    bool Runs(Strategy strategy, bool useThicken) const;
    // The copy annotation's pairs (plain and use-thicken offsets).
    void PairCopy(COPY_ANNOTATION* annotation, Pairs& pairs);
    void ProcessBoundaryEdgesOfOffsetSurf(ENTITY* entity, TQxAttribTagEmbeddedName* carrier,
                                          std::list<std::pair<EDGE*, KRVTQxEmbeddedName>>& edgePairs,
                                          std::vector<EDGE*>& pairedEdges);
    void ProcessBoundaryVerticesOfOffsetSurf(ENTITY* entity, TQxAttribTagEmbeddedName* carrier,
                                             std::list<std::pair<VERTEX*, KRVTQxEmbeddedName>>& vertexPairs,
                                             std::vector<VERTEX*>& pairedVertices);
    // The tool body's faces, whose names (and their edges' and vertices') go.
    std::vector<FACE*> StripToolFaces();
    // Each face pair, then edge pair, then vertex pair tagged with the builder's offset.
    void TagPairs(const Pairs& pairs, TQxUsedNames& used);
    // The row's tag on the entity; the name and every listed name are used names.
    TQxThickenTagAttrib* MakeTag(ENTITY* entity, const TQxOffsetRow& row, const KRVTQxEmbeddedName& name,
                                 const KRVTQxEmbeddedNameVec& names, TQxUsedNames& used);

    // A free edge has one coedge; a free vertex a free edge; a wholly free vertex only free
    // edges.
    static bool IsFreeEdge(EDGE* edge);
    static bool IsFreeVertex(VERTEX* vertex);
    static bool IsTrueFreeVertex(VERTEX* vertex);
    // A free edge or a wholly free vertex: where the scope-9 offset carriers go.
    static bool OnOffsetSide(ENTITY* edgeOrVertex);
    static bool FindEdge(EDGE* edge, const std::vector<EDGE*>& edges);
    static bool FindVertex(VERTEX* vertex, const std::vector<VERTEX*>& vertices);
    // Append to `untagged` each of `all` that `tagged` lacks; true when any was appended.
    static bool FindUntaggedFaces(const std::vector<FACE*>& all, const std::vector<FACE*>& tagged,
                                  std::vector<FACE*>& untagged);
    static bool FindUntaggedEdges(const std::vector<EDGE*>& all, const std::vector<EDGE*>& tagged,
                                  std::vector<EDGE*>& untagged);
    static bool FindUntaggedVertices(const std::vector<VERTEX*>& all, const std::vector<VERTEX*>& tagged,
                                     std::vector<VERTEX*>& untagged);

    static const TQxOffsetRow c_pairRow;
    static const TQxOffsetRow c_listRow;

private:
    void Dispatch(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody, std::vector<FACE*>& faces,
                  bool useThicken);
};

// Adds the geometric pairing of the offset faces with the input faces.
class TQxTagBldrOffset_01 : public TQxTagBldrOffset {
public:
    using TQxTagBldrOffset::TQxTagBldrOffset;
    ~TQxTagBldrOffset_01() override;

    // Each input face paired with the one tool face a ray from it along its offset side
    // hits; false at the first face that does not pair.
    bool FindFacePairsByGeom(std::vector<FACE*>& inputFaces, std::vector<FACE*>& toolFaces,
                             FacePairs& pairs) override;
};
