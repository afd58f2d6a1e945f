#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/KernelHeap.h"

class BODY;
class ENTITY;
class FACE;
namespace ZOV_ANNO {
class progenitor_data_creator;
}

// The kernel's tracking of a body built from a T-spline surface: for each face, which
// T-spline face and parameter region it was made from.
namespace ZOV_QUERY {

struct t_spline_face_map {
    struct range {
        double low = 0.0;
        double high = 0.0;
    };
    std::uint32_t face_number = 0;
    range first;
    range second;
};

// What the rebuild left on a face, as a test sets it: the face's records, listed in this
// order by the tracking (none: the tracking lists no data for the face).
// The records are keyed by the face's address and held process-wide, so a test that sets
// them calls clear_t_spline_face_maps() when it is done: a later face at the same address
// would otherwise find them.
void set_t_spline_face_maps(const FACE* face, std::vector<t_spline_face_map> maps);
void clear_t_spline_face_maps();

} // namespace ZOV_QUERY

namespace ZOV_ANNO {

// One item of a face's tracking data; type 1 holds a face-map record.
class body_from_t_spline_annotation_data : public KRV::KRV_heap {
public:
    body_from_t_spline_annotation_data(int type, const ZOV_QUERY::t_spline_face_map& map) : m_type(type), m_map(map) {}
    int get_type() const { return m_type; }
    const ZOV_QUERY::t_spline_face_map& get_t_spline_map() const { return m_map; }

private:
    int m_type;
    ZOV_QUERY::t_spline_face_map m_map;
};

} // namespace ZOV_ANNO

// One tracking pass: start, annotate a body, read its annotated entities and their data,
// stop (which frees the data). Nothing of it outlives the object.
class ZOV_BODY_FROM_T_SPLINE {
public:
    ZOV_BODY_FROM_T_SPLINE() = default;
    ~ZOV_BODY_FROM_T_SPLINE();
    ZOV_BODY_FROM_T_SPLINE(const ZOV_BODY_FROM_T_SPLINE&) = delete;
    ZOV_BODY_FROM_T_SPLINE& operator=(const ZOV_BODY_FROM_T_SPLINE&) = delete;

    // Tracking type 0 is the only one; the creator is not asked.
    bool start_tracking(int trackingType, ZOV_ANNO::progenitor_data_creator* creator);
    // The body's faces that have records, in the body's face order; false when not started
    // or for a null body.
    bool annotate_body(BODY* body);
    // Selector 1: the annotated faces; any other selector lists nothing.
    void get_annotated_entities(int selector, std::vector<ENTITY*>& out) const;
    // The entity's items, one per record (owned by the tracking until it stops).
    void get_annotation_data(ENTITY* entity, std::vector<ZOV_ANNO::body_from_t_spline_annotation_data*>& out) const;
    void stop_tracking();

private:
    bool m_tracking = false;
    std::vector<ENTITY*> m_faces;
    std::vector<std::vector<ZOV_ANNO::body_from_t_spline_annotation_data*>> m_data;
};
