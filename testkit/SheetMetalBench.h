#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "name/FeatureId.h"
#include "platform/kernel/Vectors.h"

class BODY;
class EDGE;
class FACE;
class VERTEX;
class WIRE;
class TQxBuilderHost;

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

// A bent flange body: separate unit squares (face order: near cap, front 1 to 3, back 1
// to 3, side 1, side 2, the corner-relief chain 1 to 3, the corner-relief ring 1 to 3),
// each with a flange name of `feature`, and whose neighbours the host is told
// (ScriptNeighbours): the near cap touches front 1, back 1, both sides, chain 1 and ring
// 1; the fronts, the backs and the chain run in order; the ring closes on itself.
// Names (i = 1 to 3): near cap (near/far 1; 0, 0); front i (extrude cap 1; 10 + i,
// 20 + i); back i (extrude cap 2; 30 + i, 40 + i); sides 1 and 2 (side type 1 and 2; 61,
// 62 and 63, 64); chain i (corner relief; 70 + i, 0); ring i (corner relief; 73 + i, 0);
// every edge name 50. The bend wire's four edges
// (open) carry (5, 6) bend, nothing, (7, 8) plain and (9, 10) bend.
struct TQxBentFlange {
    explicit TQxBentFlange(const KRVTQxFeatureIdentifier& feature);
    ~TQxBentFlange();
    TQxBentFlange(const TQxBentFlange&) = delete;
    TQxBentFlange& operator=(const TQxBentFlange&) = delete;

    void ScriptNeighbours(TQxBuilderHost& host) const;

    BODY* body = nullptr;
    BODY* wireBody = nullptr;
    std::vector<EDGE*> wireEdges;
    std::vector<FACE*> faces;
    FACE* nearCap = nullptr;
    std::vector<FACE*> front, back, reliefChain, reliefRing;
    FACE* side1 = nullptr;
    FACE* side2 = nullptr;
    std::map<FACE*, std::vector<FACE*>> neighbours;
};

// A wire body of one closed circular edge (centre, radius, in a plane of constant z) that
// starts and ends at its one vertex: a periodic profile of a lofted flange. Not in any
// kernel call; make it inside one.
BODY* TQxCircleWire(const KRV::position& centre, double radius);
