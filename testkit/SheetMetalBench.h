#pragma once

#include <vector>

#include "platform/kernel/Vectors.h"

class BODY;
class EDGE;
class FACE;
class VERTEX;
class WIRE;

// The bodies the sheet-metal builders name, shared by the bend, flange and unfold tests.

// A bend body from KRV::make_body: the unit cube's six planar faces and a cylindrical
// face apart from them, in this face order: profile (z = 0, normal -z), front (y = 0),
// right (x = 1), rear (y = 1), left (x = 0), back (z = 1, normal +z), barrel. The
// profile face's loop starts at the origin and runs to (0, 1, 0), so its coedges meet
// left, rear, right and front in that order. `intcurveEdge` (profile and front) is the
// edge a test answers as an intcurve.
struct TQxBendBody {
    TQxBendBody();
    ~TQxBendBody();
    TQxBendBody(const TQxBendBody&) = delete;
    TQxBendBody& operator=(const TQxBendBody&) = delete;

    BODY* body = nullptr;
    std::vector<FACE*> faces;
    FACE* profile = nullptr;
    FACE* front = nullptr;
    FACE* right = nullptr;
    FACE* rear = nullptr;
    FACE* left = nullptr;
    FACE* back = nullptr;
    FACE* barrel = nullptr;
    EDGE* intcurveEdge = nullptr;
};

// A bend wire through the points (four to eight), closed unless asked otherwise, its edges
// tagged as TQxTaggedWire tags them; edge i runs from point i to point i + 1, in the
// coedges' order.
struct TQxBendWire {
    explicit TQxBendWire(const std::vector<KRV::position>& points, bool closed = true);
    ~TQxBendWire();
    TQxBendWire(const TQxBendWire&) = delete;
    TQxBendWire& operator=(const TQxBendWire&) = delete;

    BODY* body = nullptr;
    WIRE* wire = nullptr;
    std::vector<EDGE*> edges;
};
