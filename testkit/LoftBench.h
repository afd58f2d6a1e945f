#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "name/FeatureId.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Vectors.h"
#include "testkit/OrientBench.h"

class ATTRIB_TAG;
class BODY;
class EDGE;
class FACE;
class ENTITY;
class VERTEX;

// A loft through sections of n straight edges (n >= 3, a regular polygon of radius 1 round
// the z axis whose first point is (1, 0, s)), section s at height s. The body is the quad
// grid of the sections (storeys = sections - 1, capped), so level s of the grid lies on
// section s. Section entities are named as a sketch names them: edge k of section s
// (s + 1) * 100 + k + 1, vertex k (s + 1) * 100 + 50 + k + 1.
class TQxLoftedPolygon {
public:
    TQxLoftedPolygon(std::size_t edges, std::size_t sections);
    ~TQxLoftedPolygon();
    TQxLoftedPolygon(const TQxLoftedPolygon&) = delete;
    TQxLoftedPolygon& operator=(const TQxLoftedPolygon&) = delete;

    static std::uint32_t EdgeNumber(std::size_t section, std::size_t k) {
        return static_cast<std::uint32_t>((section + 1) * 100 + k + 1);
    }
    static std::uint32_t VertexNumber(std::size_t section, std::size_t k) {
        return static_cast<std::uint32_t>((section + 1) * 100 + 50 + k + 1);
    }

    // The sketch's generated tags on every section edge and vertex, in one kernel call.
    void NameSectionsAsSketch(const KRVTQxFeatureIdentifier& sketch);
    // The operation: carriers from the registered progenitor builders for every section
    // edge and vertex, then the skin annotations of every role, in one kernel call.
    void Loft();

    std::vector<BODY*> sections;
    std::vector<std::vector<EDGE*>> sectionEdges;      // [section][k], in wire order
    std::vector<std::vector<VERTEX*>> sectionVertices; // [section][k]: the start of edge k
    std::unique_ptr<TQxQuadGrid> grid;
    BODY* body = nullptr;

    KRV::modelling_step step;
    // The annotations, in the order the operation made them.
    std::vector<ENTITY*> annotations;
    // The first carrier each section entity got (null when none was given).
    std::map<const ENTITY*, ATTRIB_TAG*> carriers;

    // The grid's vertex k at level s (the start of its row edge k).
    VERTEX* GridVertex(std::size_t level, std::size_t k) const;
};

// A section of one circle edge (radius 1 in z = 0) that closes on its one vertex, which
// has no name; the edge has the sketch's edge tag `number`.
BODY* TQxCircleSection(const KRVTQxFeatureIdentifier& sketch, std::uint32_t number);
// A point section at `p`: one edge of zero length from its one vertex to itself; the vertex
// has the sketch's vertex tag `number`, the edge none.
BODY* TQxPointSection(const KRVTQxFeatureIdentifier& sketch, const KRV::position& p, std::uint32_t number);
// A wire body through the points (open, or closed by an edge back to the first point), its
// edges and vertices (in wire order) given the generated tags of the primary numbers listed
// (0: no name).
BODY* TQxNumberedWire(const std::vector<KRV::position>& points, const std::vector<std::uint32_t>& edgeNumbers,
                      const std::vector<std::uint32_t>& vertexNumbers, bool closed = false);

class TQxBuilderServices;
class KRVTQxOrderedGenTag;
class KRVTQxOrderCountData;

// Skin progenitor records made by hand, for a loft whose topology a test builds itself:
// carriers of ordered tags hung on the section entities they stand for, records of their
// data, and the entities filed with the host under the records' operation context.
class TQxSkinRecords {
public:
    explicit TQxSkinRecords(TQxBuilderServices& host) : m_host(host) {}
    TQxSkinRecords(const TQxSkinRecords&) = delete;
    TQxSkinRecords& operator=(const TQxSkinRecords&) = delete;

    struct Datum {
        ENTITY* carrier;
        std::int32_t whole = 1;
        std::int32_t second = 0;
    };
    // A carrier of the ordered tag on `on`.
    ENTITY* Carrier(ENTITY* on, const KRVTQxOrderedGenTag& tag);
    // A carrier of the entity's generated name with the order count (null without a name).
    ENTITY* CarrierOfName(ENTITY* named, const KRVTQxOrderCountData& count);
    // A record of the type code over the data, with their flags as numbers or without any.
    void* Record(std::int32_t type, const std::vector<Datum>& data, bool numbers = true);
    // The entity listed for the operation, with the records in order.
    void File(ENTITY* entity, const std::vector<void*>& records);
    const void* Context() const { return &step; }

    KRV::modelling_step step;

private:
    TQxBuilderServices& m_host;
};

// The lateral faces of a loft between two points over a closed section: two planar faces
// in y = 0 on the same square, one against the other, both bounded by the two lateral
// sides from `low` (0, 0, -1) to `high` (0, 0, 1), one through (1, 0, 0) (first[0], first[1])
// and one through (-1, 0, 0) (second[0], second[1]). The first face runs up the first side.
struct TQxTwoPointLoft {
    TQxTwoPointLoft();
    ~TQxTwoPointLoft();
    TQxTwoPointLoft(const TQxTwoPointLoft&) = delete;
    TQxTwoPointLoft& operator=(const TQxTwoPointLoft&) = delete;

    BODY* body = nullptr;
    FACE* faces[2] = {nullptr, nullptr};
    EDGE* first[2] = {nullptr, nullptr};
    EDGE* second[2] = {nullptr, nullptr};
    VERTEX* low = nullptr;
    VERTEX* high = nullptr;
};
