#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "testkit/BuilderBench.h"

class BODY;
class EDGE;
class FACE;
class VERTEX;

// The builder host for the face-modification families (blend, taper, thicken, face edit):
// the builder host's answers, and from the stand-in's model (unless a test scripts the
// operation for the entity with AnswerFor):
// - IsEntityNamable: true for faces, edges and vertices;
// - MakeEmbeddedName: the name builder's GetEmbeddedName (false for name 0);
// - param_surface: the kernel's (u, v) of the point on the surface;
// - edge_mid_position: the point halfway along the edge;
// - get_manifold_adjacent_faces: the faces of an edge's first two coedges; a face's
//   neighbours across its manifold edges (the builder host's); the faces around any
//   other entity;
// - ProcessFaceMergeData and ProcessFaceMergeDataWithOrder: keep the first tag and lose
//   the second (detached duplicates included), recorded as the base's face merge and the
//   second's feature identifier (read before it goes); answer true.
class TQxFaceModHost : public TQxBuilderHost {
public:
    // Per pair, the identifier of the tag that went (empty for none).
    const std::vector<KRVTQxFeatureIdentifier>& LostIdentifiers() const { return m_lost; }

    bool IsEntityNamable(ENTITY* entity) override;
    bool MakeEmbeddedName(void* nameBuilder, ENTITY* entity, KRVTQxEmbeddedName& name) override;
    PdGePoint2d param_surface(SURFACE* geometry, const PdGePoint3d& point, const PdGePoint2d* guess) override;
    PdGePoint3d edge_mid_position(EDGE* edge, const PdGeMatrix3d* transform) override;
    void get_manifold_adjacent_faces(EDGE* edge, FACE*& first, FACE*& second) override;
    void get_manifold_adjacent_faces(ENTITY* entity, std::vector<FACE*>& faces) override;
    bool ProcessFaceMergeData(std::uint32_t version, ENTITY* entity, TQxNameTagAttrib* current,
                              TQxNameTagAttrib* incoming, bool flag) override;
    bool ProcessFaceMergeDataWithOrder(std::uint32_t version, TQxNameTagAttrib* first, TQxNameTagAttrib* second,
                                       bool flag) override;
    // The faces around a vertex as the application orders them, scripted per vertex: the
    // list kinds of its runs (true, no faces listed), or failure (false); an unscripted
    // vertex answers as the builder host does.
    void SetOrderedFacesOnVertex(const VERTEX* vertex, const std::vector<int>& kinds) { m_vertexRuns[vertex] = kinds; }
    void SetOrderedFacesOnVertexFails(const VERTEX* vertex) { m_vertexRuns[vertex] = std::nullopt; }
    bool get_ordered_faces_on_vertex(VERTEX* vertex, std::vector<FACE*>& faces, int& count,
                                     std::vector<KRVTQ::KRVVertexFaceListType>& types, std::vector<int>& runs) override;

private:
    bool KeepFirst(TQxNameTagAttrib* first, TQxNameTagAttrib* second);
    std::vector<KRVTQxFeatureIdentifier> m_lost;
    std::map<const VERTEX*, std::optional<std::vector<int>>> m_vertexRuns;
};

// The unit block with its edge along x at y = 0, z = 1 replaced by a planar chamfer face
// (from z = 0.75 on the front face to y = 0.25 on the top face), built from planar faces;
// beside it the unit block the chamfer was made from (the input block), whose faces,
// edges and vertices are named in `names` (faces 11 to 16, edges 21 to 32, vertices 41 to
// 48, in the kernel's listing order), as are the chamfered body's six block faces (61
// to 66, in `faces` order; the chamfers and the corner face have no name). With
// `twoPieces` the chamfer is two faces split at x = 0.5 (as a blend leaves a face it
// made twice), the front and top faces running through the split points. With `corner` the edge along y at x = 0, z = 1 is
// chamfered too (from z = 0.75 on the left face to x = 0.25 on the top face), and where
// the two chamfers would meet at the corner (0, 0, 1) a planar corner face x + y - z =
// -0.375 cuts in, as a vertex blend would: a pentagon on both chamfers and on the front,
// left and top faces; the first chamfer then starts at x = 0.375. Construct it with a
// host installed.
struct TQxChamferOptions {
    bool twoPieces = false;
    bool corner = false;
};

class TQxChamferedBlock {
public:
    explicit TQxChamferedBlock(bool twoPieces = false);
    explicit TQxChamferedBlock(const TQxChamferOptions& options);
    ~TQxChamferedBlock();
    TQxChamferedBlock(const TQxChamferedBlock&) = delete;
    TQxChamferedBlock& operator=(const TQxChamferedBlock&) = delete;

    // The edge of two faces of the chamfered body, null when they share none.
    static EDGE* CommonEdge(FACE* a, FACE* b);

    BODY* input = nullptr;
    std::vector<FACE*> inputFaces;
    std::vector<EDGE*> inputEdges;
    std::vector<VERTEX*> inputVertices;
    // The input block's chamfered edge, and with `corner` its second one (left-top).
    EDGE* chamferedEdge = nullptr;
    EDGE* secondChamferedEdge = nullptr;

    BODY* body = nullptr;
    // bottom, top, front, back, left, right, then the chamfer's pieces, then with `corner`
    // the second chamfer and the corner face.
    std::vector<FACE*> faces;
    FACE* top = nullptr;
    FACE* front = nullptr;
    FACE* back = nullptr;
    FACE* left = nullptr;
    FACE* right = nullptr;
    // The chamfer (its piece at x = 0 when in two) and its pieces.
    FACE* chamfer = nullptr;
    std::vector<FACE*> chamferPieces;
    // With `corner`: the chamfer on the left-top edge and the corner face; else null.
    FACE* secondChamfer = nullptr;
    FACE* cornerFace = nullptr;
    // The edges round the chamfer (round its piece at x = 0 when in two): front (on the
    // front face), right (on the right face, or the other piece), top, left (on the left
    // face, or the corner face).
    EDGE* chamferFront = nullptr;
    EDGE* chamferRight = nullptr;
    EDGE* chamferTop = nullptr;
    EDGE* chamferLeft = nullptr;
    TQxMapNameBuilder names;
};

// ---- the taper fixtures

// The unit block's four side faces (normal horizontal), each with its bottom edge (z = 0),
// in the kernel's face order, and its top and bottom faces. Track() marks side face i and
// its bottom edge as tracked by the taper under index i + 1.
struct TQxTaperSides {
    explicit TQxTaperSides(BODY* block);
    void Track(TQxBuilderServices& host) const;

    std::vector<FACE*> sides;
    std::vector<EDGE*> bottoms;
    FACE* top = nullptr;
    FACE* bottom = nullptr;
};

// A planar source face in z = 0 and shadow faces standing on its boundary: shadow face i
// is a vertical quad on silhouette edge i, whose middle lies at (u_i, v_i) of the source
// face's plane (its end points at u_i -/+ 0.05, v_i), and whose top edge (z = 1) lies on
// no face but its own. The silhouettes are in the source face's loop in table order, with
// two far corners, so u in [0, 1] and v in [0.5, 3] keep the loop turning one way. All in
// one body. Construct it with a host installed.
class TQxShadowFaces {
public:
    explicit TQxShadowFaces(const std::vector<std::pair<double, double>>& middles);
    ~TQxShadowFaces();
    TQxShadowFaces(const TQxShadowFaces&) = delete;
    TQxShadowFaces& operator=(const TQxShadowFaces&) = delete;

    BODY* body = nullptr;
    FACE* source = nullptr;
    std::vector<FACE*> shadows;
    std::vector<EDGE*> silhouettes;
    std::vector<EDGE*> tops;
};
