#pragma once

#include <cstdint>

// Types of the application's side of the host service that the library only passes
// through. Those the application defines are declared here and nowhere else; the library
// never looks inside them.

// The application's extended GUID record and its file reader (legacy name records).
class KRVTQxExtendedGUID;
class FileInterface;

// The application's ordering of faces and of features for name merges.
class TQxFaceOrderOperator;
class TQxFeatureOrderOperator;

// The mask of annotated-entity kinds a builder asks for; masks combine the bits
// (12 edges and vertices, 13 all three).
enum KRVEAnnoEntityType : std::int32_t {
    eAnnoEntityFace = 1,
    eAnnoEntityEdge = 4,
    eAnnoEntityVertex = 8
};

// The pass of a taper reblend; the kernel's stages 0, 1 and 2 are 1, 2 and 3 here.
enum TaperReblendComputeStage : std::int32_t {
    eTaperReblendNoStage = 0,
    eTaperReblendTaperStage = 1,
    eTaperReblendIntermediateStage = 2,
    eTaperReblendBlendStage = 3
};

// Where a point lies against a face, by the application's codes; 3 is outside.
enum KRVTQ_point_face_containment : std::int32_t {
    KRVTQ_point_outside_face = 3
};

namespace KRVTQ {

// The application's bend-relief type of an edge; 0 when it has none. The bend builders
// read 1, 2, 3, 5 and 6.
enum EBendReliefEdgeType : std::int32_t {};

// The application's kind of one run of faces around a vertex.
enum KRVVertexFaceListType : std::int32_t {};

} // namespace KRVTQ
