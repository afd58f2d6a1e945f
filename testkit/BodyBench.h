#pragma once

#include <vector>

class BODY;
class EDGE;
class FACE;
class VERTEX;

// Small bodies that no operation annotated, for the counter-numbered builders: their
// entities in the host's order (the kernel's face, edge and vertex queries).
struct TQxPlainBody {
    BODY* body = nullptr;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
};

// The unit block: every edge with two coedges, every vertex on three faces.
TQxPlainBody TQxBlockBody();
// A one-face square sheet: four free edges, each corner on the one face.
TQxPlainBody TQxOneFaceSheet();
// A square face with a slit from a corner to its middle: the slit is one edge whose two
// coedges both lie in the face (a seam), the square's four edges are free, and the slit's
// inner end is a vertex of the seam only.
TQxPlainBody TQxSeamFace();

// A square face of side `size` in the plane z = 0 from corner (x, y), on its own vertices
// and edges, whose plane is bounded to the square (parameter box [0, size] in both, the
// middle its centre): the imported faces' fixture.
FACE* TQxBoxedSquare(double x, double y, double size);
