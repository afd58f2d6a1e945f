#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "name/GenTag.h"
#include "platform/kernel/Vectors.h"

// The bodies the feature-orientation builders walk, and tags as sweeps and lofts leave
// them; TQxBuilderHost answers the builders' geometry questions.

class BODY;
class EDGE;
class ENTITY;
class FACE;

// Planar quads over a polyline stacked in storeys: level s is the polyline at height s.
// Quad [s][k] lies between points k and k + 1 of levels s and s + 1; its loop runs down
// column k, along row s, up column k + 1 and back along row s + 1, so its first coedge is
// on the column. A closed polyline can be capped at the lowest and highest levels (each
// cap's first coedge on the last row segment). With `splitTopRow`, the top row's last
// segment is two edges, so the quad under it and the top cap have five.
struct TQxQuadGrid {
    TQxQuadGrid(const std::vector<KRV::position>& polyline, bool closed, int storeys, bool caps,
                bool splitTopRow = false);
    ~TQxQuadGrid();
    TQxQuadGrid(const TQxQuadGrid&) = delete;
    TQxQuadGrid& operator=(const TQxQuadGrid&) = delete;

    BODY* body = nullptr;
    std::vector<std::vector<FACE*>> quads;   // [storey][segment]
    std::vector<std::vector<EDGE*>> rows;    // [level][segment]
    std::vector<std::vector<EDGE*>> columns; // [storey][point]
    FACE* bottom = nullptr;
    FACE* top = nullptr;
    std::vector<FACE*> faces;                // in the body's order
};

// A closed cylinder of radius 1 from z = 0 to z = 1 along z: the barrel has two loops, a
// circle of one edge at each end (the bottom circle's vertex at angle 0, the top circle's
// at `topSeam`), and two planar discs close it, the bottom disc first.
struct TQxCylinder {
    explicit TQxCylinder(double topSeam);
    ~TQxCylinder();
    TQxCylinder(const TQxCylinder&) = delete;
    TQxCylinder& operator=(const TQxCylinder&) = delete;

    BODY* body = nullptr;
    FACE* barrel = nullptr;
    FACE* bottomDisc = nullptr;
    FACE* topDisc = nullptr;
    EDGE* bottomCircle = nullptr;
    EDGE* topCircle = nullptr;
};

// A wire body through the points, each edge with a generated tag of profile number
// first + index (word 1: 0).
BODY* TQxTaggedWire(const std::vector<KRV::position>& points, bool closed, std::uint32_t first = 1);

// Tags made as a sweep or loft leaves them (no feature identifier), each inside a bracket.
void TQxGiveGenTag(ENTITY* entity, std::uint32_t word0, std::uint32_t word1, std::uint32_t flags);
void TQxGiveSweepTag(ENTITY* entity, std::uint32_t word0, std::uint32_t word1, std::uint32_t flags);
// A loft tag per (word 0, word 1) pair, in order.
void TQxGiveLoftTags(ENTITY* entity, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& words);
