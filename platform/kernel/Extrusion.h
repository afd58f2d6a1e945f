#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Prism.h"

namespace KRV {

// An extrusion: the body it made, by role, and what it leaves for the builders that name
// the body (annotations, progenitor records, the carriers the registered attribute-tag
// callbacks gave its inputs). A host serves the annotated entities and their records to
// the builders under context(). Kept until finish() or the destructor, which must come
// before the body or the inputs are lost. Neither copied nor moved: the context is its
// address.
class extrusion {
public:
    extrusion() = default;
    ~extrusion();
    extrusion(const extrusion&) = delete;
    extrusion& operator=(const extrusion&) = delete;

    // The inputs in the order of the profile's wire: profile edge i runs from profile
    // vertex i to vertex i + 1 (the last back to vertex 0).
    const std::vector<EDGE*>& profile_edges() const { return m_profileEdges; }
    const std::vector<VERTEX*>& profile_vertices() const { return m_profileVertices; }
    EDGE* path() const { return m_path; }

    // The body by role (Prism.h): side i (a lateral face) swept from profile edge i, rail i
    // (a lateral edge) from profile vertex i, end edge i (a top edge) and end vertex i (a
    // back vertex) over them; start edge and vertex i are the copies of profile edge and
    // vertex i, and carry the copies of their carriers.
    const prism& made() const { return m_made; }
    BODY* body() const { return m_made.body; }

    // The sweep annotations, in the order made. Roles: profile carrier, path carrier,
    // generated entity, then the class's further roles.
    //   for each i: SWEEP_ANNO_EDGE_LAT (edge i's carrier, side i),
    //               SWEEP_ANNO_EDGE_TOP (edge i's carrier, end edge i);
    //   for each i: SWEEP_ANNO_VERTEX_LAT (vertex i's carrier, rail i; right face side i,
    //               left face side i - 1), SWEEP_ANNO_VERTEX_TOP (vertex i's carrier, end
    //               vertex i);
    //   then SWEEP_ANNO_END_CAPS (a list of the edge carriers, no generated entity; start
    //               cap, end cap).
    // An input without a carrier leaves its role empty.
    const std::vector<ENTITY*>& annotations() const { return m_annotations; }

    // The annotated entities, each with its SweepProgenitor records (as void*, the form a
    // host hands them over in), in this order: the start cap (type 6) and the end cap (7);
    // for each i side i (8) and end edge i (15); for each i rail i (14) and end vertex i
    // (19). Carriers: profile (edge or vertex i's; none for the caps), path.
    struct annotated_entity {
        ENTITY* entity;
        std::vector<void*> records;
    };
    const std::vector<annotated_entity>& annotated() const { return m_annotated; }
    // The records of an annotated entity; null for any other.
    const std::vector<void*>* records_of(const ENTITY* entity) const;
    // The first carrier the registered callbacks gave the input; null when none did.
    ATTRIB_TAG* carrier_of(const ENTITY* input) const;

    const void* context() const { return this; }

    // Loses the annotations, their ties and lists in one kernel call and frees the records,
    // as an operation does once the builders have run; the object keeps the inputs, the
    // body by role and the carriers.
    void finish();

private:
    friend outcome api_extrude(BODY* profile, EDGE* path, extrusion& result);
    // After a failed call, which rolled back all it made: empties the object untouched.
    void forget();
    void drop_records();
    void record(ENTITY* made, std::int32_t type, ATTRIB_TAG* profile);

    std::vector<EDGE*> m_profileEdges;
    std::vector<VERTEX*> m_profileVertices;
    EDGE* m_path = nullptr;
    prism m_made;
    std::vector<ENTITY*> m_annotations;
    std::vector<annotated_entity> m_annotated;
    std::unordered_map<const ENTITY*, std::size_t> m_annotatedAt;
    std::unordered_map<const ENTITY*, ATTRIB_TAG*> m_carriers;
    modelling_step m_step;
};

// Extrudes a closed planar polygon along a straight path, as one kernel call: `profile` is
// a wire body of one closed wire of straight edges (at least 3, each vertex met once),
// `path` a straight edge whose direction (start to end) is the extrusion's, out of the
// profile's plane. Every registered attribute-tag callback is asked for a carrier of each
// profile edge, then each profile vertex, then the path (slot 1), and for copies of the
// profile edges' and vertices' carriers (slot 2), which go onto the start cap's edges and
// vertices; then the body, annotations and records described with `extrusion` are made.
// `result` is finished and emptied first; on failure (a null or unusable argument, a kernel
// error) the model is as it was and `result` stays empty.
outcome api_extrude(BODY* profile, EDGE* path, extrusion& result);

} // namespace KRV
