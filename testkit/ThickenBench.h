#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/ModellingStep.h"
#include "testkit/FaceModBench.h"

class ATTRIB_TAG;
class BODY;
class EDGE;
class FACE;
class VERTEX;

// A named square sheet face thickened into a block, as the kernel leaves it for the
// thicken builders: the block [0,1]x[0,1]x[0,0.5] is the tool body; its bottom face is the
// input face (it was the sheet's), its top face the copy of it and its four side faces
// the rim faces, one on each input edge. Names (in `names`): the input face 11, its edges
// 21 to 24 and vertices 41 to 44 in the kernel's listing order. Construct it with a host
// installed; destroy it before the host goes.
class TQxThickenedSheet {
public:
    TQxThickenedSheet();
    ~TQxThickenedSheet();
    TQxThickenedSheet(const TQxThickenedSheet&) = delete;
    TQxThickenedSheet& operator=(const TQxThickenedSheet&) = delete;

    // Gives the input face a name of `feature` (a base-face tag of number 1) and the copy
    // face the same name, as the kernel's copy of the face carried it.
    void NameFaces(const KRVTQxFeatureIdentifier& feature);
    // As the operation: the registered progenitor builders' carriers of the input face and
    // its edges (first answers kept), the input face's carrier copied onto the copy face,
    // then the annotations a thicken leaves: the copy (the face's carrier to the copy face)
    // and a split per rim face (its edge's carrier, the rim face). False when the kernel
    // call failed.
    bool Thicken();
    // One progenitor record (ThickenProgenitor of the type and carrier) for the entity,
    // recorded in the host for Context().
    void Record(TQxBuilderHost& host, ENTITY* entity, std::int32_t type, ATTRIB_TAG* carrier);
    const void* Context() const { return this; }

    BODY* body = nullptr;
    FACE* input = nullptr;
    FACE* copy = nullptr;
    // Rim face i stands on input edge i.
    std::vector<FACE*> rims;
    std::vector<EDGE*> inputEdges;
    std::vector<VERTEX*> inputVertices;
    TQxMapNameBuilder names;
    KRV::modelling_step step;

    ATTRIB_TAG* faceCarrier = nullptr;
    ATTRIB_TAG* copyCarrier = nullptr;
    std::vector<ATTRIB_TAG*> edgeCarriers;
    ENTITY* copyAnnotation = nullptr;
    std::vector<ENTITY*> rimAnnotations;
    // Every annotation, in the order the operation made them.
    std::vector<ENTITY*> annotations;
};

// A thin block and the sheet half-way through it, as a mid-surface operation leaves them:
// the block [0,1]x[0,1]x[0,0.2] (faces named 11 to 16 in the kernel's order) and the unit
// square sheet at z = 0.1, whose face comes from the block's bottom and top faces, each
// edge from the side face it lies under and each vertex from the two side faces at its
// corner. Construct it with a host installed.
class TQxMidSheet {
public:
    TQxMidSheet();
    ~TQxMidSheet();
    TQxMidSheet(const TQxMidSheet&) = delete;
    TQxMidSheet& operator=(const TQxMidSheet&) = delete;

    // As the operation: the registered progenitor builders' carriers of the block's faces
    // (first answers kept). False when the kernel call failed.
    bool Consume();
    // The entity's record: a MidsurfProgenitor of the given carriers (null ones included),
    // with the entity listed as annotated for Context().
    void Record(TQxBuilderHost& host, ENTITY* entity, const std::vector<ENTITY*>& carriers);
    // The records the operation leaves for the sheet's face, edges and vertices, from the
    // carriers Consume() took.
    void RecordAll(TQxBuilderHost& host);
    // A triangle face on the sheet edge (in a body of its own), so that the edge gets one
    // more coedge.
    FACE* AddFaceOn(EDGE* edge);
    const void* Context() const { return this; }

    BODY* block = nullptr;
    // bottom, top, front, back, left, right
    std::vector<FACE*> blockFaces;
    BODY* sheet = nullptr;
    FACE* face = nullptr;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    // The block faces each sheet edge and vertex comes from.
    std::vector<FACE*> edgeSource;
    std::vector<std::vector<FACE*>> vertexSources;
    std::vector<BODY*> extras;
    TQxMapNameBuilder names;
    KRV::modelling_step step;
    // Each block face's carrier (null when none was given), in blockFaces order.
    std::vector<ATTRIB_TAG*> carriers;
};
