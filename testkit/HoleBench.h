#pragma once

#include <vector>

class BODY;
class EDGE;
class FACE;
class VERTEX;

// One point of a hole profile: radius and height along z, and, for the plane that starts
// at this point, a tilt of its normal away from z (radians; 0: level).
struct TQxProfilePoint {
    double r = 0.0;
    double z = 0.0;
    double tilt = 0.0;
};

// A body coaxial with z swept from a profile of (radius, z) points: each segment between two
// points is a face, a cylinder (equal radii), a level annular plane or disc (equal heights)
// or a cone; a segment on the axis (both radii 0) makes nothing. Between two faces runs a
// circle of one edge and one vertex; a cone down to radius 0 ends on an apex edge without a
// curve, from and to the apex vertex. The faces are in profile order (reversed with
// `reversedFaces`); edges are the circles in profile order, then the apex edge.
struct TQxProfileBody {
    explicit TQxProfileBody(const std::vector<TQxProfilePoint>& profile, bool reversedFaces = false);
    ~TQxProfileBody();
    TQxProfileBody(const TQxProfileBody&) = delete;
    TQxProfileBody& operator=(const TQxProfileBody&) = delete;

    BODY* body = nullptr;
    // In profile order, whatever the body's order.
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    EDGE* apexEdge = nullptr;
    VERTEX* apex = nullptr;
};
