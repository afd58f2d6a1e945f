#pragma once

#include <map>
#include <vector>

#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/ModellingStep.h"
#include "testkit/FaceModBench.h"

class ATTRIB_TAG;
class BODY;
class EDGE;
class FACE;
class VERTEX;

// The face-modification host that also answers, per face, what the offset builders' geometric
// pairing asks: a sample point (SetSamplePoint; none: the call fails) and the entities a ray
// from a face's sample point hits, in order (SetRayHits; none: no hits). Containment codes
// and normals are scripted with AnswerFor("point_in_face" / "face_normal", face, ...).
class TQxOffsetHost : public TQxFaceModHost {
public:
    void SetSamplePoint(FACE* face, const PdGePoint3d& point) { m_samples[face] = point; }
    void SetRayHits(FACE* face, std::vector<ENTITY*> hits) { m_hits[face] = std::move(hits); }
    // The direction of each ray cast, in call order.
    const std::vector<PdGeVector3d>& RayDirections() const { return m_rayDirections; }

    bool GetSamplePoint(FACE* face, PdGePoint3d& point) override;
    bool ray_test_entities(const PdGePoint3d& from, const PdGeVector3d& direction, double tolerance, int limit,
                           std::vector<ENTITY*>& targets, std::vector<ENTITY*>& hits,
                           std::vector<double>& parameters) override;

private:
    std::map<FACE*, PdGePoint3d> m_samples;
    std::map<FACE*, std::vector<ENTITY*>> m_hits;
    std::vector<PdGeVector3d> m_rayDirections;
};

// A named square sheet face offset into a sheet, as the kernel leaves it for the offset
// builders: the input is the unit square sheet at z = 0 (its face named 11, edges 21 to 24,
// vertices 41 to 44 in the kernel's listing order, in `names`), the tool body the unit
// square sheet at z = 0.5, whose face, four free edges and four wholly free vertices are
// offsets of the input's of the same index. With `twoFaces` a second input sheet, the unit
// square at x = 2 (face named 12), is offset too: the tool body then holds two faces.
// Construct it with a host installed; destroy it before the host goes.
class TQxOffsetSheet {
public:
    explicit TQxOffsetSheet(bool twoFaces = false);
    ~TQxOffsetSheet();
    TQxOffsetSheet(const TQxOffsetSheet&) = delete;
    TQxOffsetSheet& operator=(const TQxOffsetSheet&) = delete;

    // As the operation: the registered progenitor builders' carriers of the input face, its
    // edges and vertices (first answers kept), then a copy annotation from each carrier to
    // the offset entity of the same index (face, edges, vertices; with two faces also the
    // second face's). False when the kernel call failed.
    bool Offset();
    // The same face offset with side faces instead: the carriers of the input face's edges
    // and vertices, then a tweak of the input face, a split of the side face (edge 0's carrier,
    // the side's top edge, the side face), a split of the side's bottom edge (vertex 0's
    // carrier, the side's new vertex, the bottom edge) and an extended face.
    bool OffsetWithSides();

    BODY* input = nullptr;
    FACE* inputFace = nullptr;
    std::vector<EDGE*> inputEdges;
    std::vector<VERTEX*> inputVertices;
    BODY* input2 = nullptr;
    FACE* inputFace2 = nullptr;
    ATTRIB_TAG* faceCarrier2 = nullptr;
    BODY* tool = nullptr;
    FACE* offsetFace = nullptr;
    FACE* offsetFace2 = nullptr;
    std::vector<EDGE*> offsetEdges;
    std::vector<VERTEX*> offsetVertices;
    // With sides: a side face standing below input edge 0 (a sheet of its own: its edges are
    // free), its top edge, its bottom edge and the bottom edge's vertex that is no input's;
    // and an extended face (a sheet of its own).
    BODY* sideBody = nullptr;
    FACE* side = nullptr;
    EDGE* sideTop = nullptr;
    EDGE* sideBottom = nullptr;
    VERTEX* sideVertex = nullptr;
    BODY* extendedBody = nullptr;
    FACE* extended = nullptr;

    TQxMapNameBuilder names;
    KRV::modelling_step step;
    ATTRIB_TAG* faceCarrier = nullptr;
    std::vector<ATTRIB_TAG*> edgeCarriers;
    std::vector<ATTRIB_TAG*> vertexCarriers;
    // Every annotation, in the order the operation made them.
    std::vector<ENTITY*> annotations;
};

// A block shelled with its top face open: the input is the unit block (faces named 11 to 16
// in make_block's order, in `names`), the shell body the open block [0.1,0.9]x[0.1,0.9]x
// [0.1,1] without its top, whose faces (bottom, front, back, left, right) are the walls
// offset from the input's faces of the same name. Construct it with a host installed.
class TQxShelledBlock {
public:
    TQxShelledBlock();
    ~TQxShelledBlock();
    TQxShelledBlock(const TQxShelledBlock&) = delete;
    TQxShelledBlock& operator=(const TQxShelledBlock&) = delete;

    // As the operation: the registered progenitor builders' carriers of the input's faces
    // and of the open edge (input top and front), then a copy annotation from the carrier of
    // each input face but the top to its wall, and a split of the front wall at the open
    // edge (the edge's carrier, null, the front wall). False when the kernel call failed.
    bool Shell();

    BODY* input = nullptr;
    // bottom, top, front, back, left, right
    std::vector<FACE*> inputFaces;
    EDGE* openEdge = nullptr;
    BODY* shell = nullptr;
    // bottom, front, back, left, right
    std::vector<FACE*> walls;
    TQxMapNameBuilder names;
    KRV::modelling_step step;
    // Per input face (null when none was given), and the open edge's.
    std::vector<ATTRIB_TAG*> faceCarriers;
    ATTRIB_TAG* edgeCarrier = nullptr;
    std::vector<ENTITY*> copies;
    ENTITY* ventSplit = nullptr;
    std::vector<ENTITY*> annotations;
};
