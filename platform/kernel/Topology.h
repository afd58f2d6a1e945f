#pragma once

#include <vector>

#include "platform/kernel/Entity.h"
#include "platform/kernel/Geometry.h"

class BODY;
class LUMP;
class SHELL;
class FACE;
class LOOP;
class COEDGE;
class EDGE;
class VERTEX;
class WIRE;

enum REVBIT { FORWARD = 0, REVERSED = 1 };
// Whether a face bounds material on one side (the faces of solids) or on neither (sheets).
enum face_sides { SINGLE_SIDED = 0, DOUBLE_SIDED = 1 };

namespace KRV {

struct topo_links;

// The part every topology class shares: children are saved as lists of pointers, and the
// links back (parent, next sibling, rings) are rebuilt when pointers are fixed, so a stream
// can never describe a structure that loops or shares a child.
class topology_entity : public ENTITY {
public:
    ~topology_entity() override;

protected:
    topology_entity() = default;
    topology_entity(const topology_entity&) : ENTITY() {}
    // Copies and roll exchanges take the fields of the derived class, never what a restore
    // or copy has pending.
    topology_entity& operator=(const topology_entity&) { return *this; }
    // Child indices read by restore_common or copy_common, consumed by fix_common.
    std::vector<int>& pending();
    std::vector<int>* m_pending = nullptr;
    friend struct topo_links;
};

} // namespace KRV

// The save, restore, copy, scan and fix steps of a topology class, all driven by its one
// description of its fields (template <class Op> static void fields(Op&)).
#define KRV_TOPOLOGY_PROTOCOL                                                                        \
    KRV_IDENTITY_DECL                                                                               \
    ENTITY* owner() const override;                                                                 \
    void lose() override;                                                                           \
    void save_common(ENTITY_LIST& list) const override;                                             \
    void restore_common() override;                                                                 \
    ENTITY* make_copy() const override;                                                             \
    void roll_assign(const ENTITY& from) override;                                                  \
    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,             \
                      SCAN_TYPE reason = SCAN_COPY) const override;                                 \
    void copy_scan(ENTITY_LIST& list, SCAN_TYPE reason = SCAN_COPY, bool dpcpy_skip = false) const override; \
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override;                          \
                                                                                                    \
protected:                                                                                          \
    void unhook() override;                                                                         \
                                                                                                    \
private:                                                                                            \
    friend struct KRV::topo_links;                                                                  \
    template <class Op> static void fields(Op& op);                                                 \
                                                                                                    \
public:

// Navigation: body -> lumps -> shells -> faces -> loops -> coedges; lists are walked with
// next(); a loop's coedges form a ring (the last one's next is the first) and the coedges
// of one edge form the partner ring. Wire bodies, and shells, hold wires of coedges in an
// open chain.
class BODY : public KRV::topology_entity {
public:
    BODY() = default;
    LUMP* lump() const { return m_lump; }
    WIRE* wire() const { return m_wire; }
    void add_lump(LUMP* lump);
    void add_wire(WIRE* wire);

    KRV_TOPOLOGY_PROTOCOL

private:
    LUMP* m_lump = nullptr;
    WIRE* m_wire = nullptr;
};

class LUMP : public KRV::topology_entity {
public:
    LUMP() = default;
    BODY* body() const { return m_up; }
    LUMP* next() const { return m_next; }
    SHELL* shell() const { return m_shell; }
    void add_shell(SHELL* shell);

    KRV_TOPOLOGY_PROTOCOL

private:
    BODY* m_up = nullptr;
    LUMP* m_next = nullptr;
    SHELL* m_shell = nullptr;
};

class SHELL : public KRV::topology_entity {
public:
    SHELL() = default;
    LUMP* lump() const { return m_up; }
    SHELL* next() const { return m_next; }
    FACE* face() const { return m_face; }
    WIRE* wire() const { return m_wire; }
    // Appends in constant time.
    void add_face(FACE* face);
    void add_wire(WIRE* wire);

    KRV_TOPOLOGY_PROTOCOL

private:
    LUMP* m_up = nullptr;
    SHELL* m_next = nullptr;
    FACE* m_face = nullptr;
    WIRE* m_wire = nullptr;
    // The face list's last face (null when empty), kept by every change of the list. Not
    // saved; rebuilt by the appends that restore and copy make.
    FACE* m_lastFace = nullptr;
};

class FACE : public KRV::topology_entity {
public:
    FACE() = default;
    // A face on `geometry` (which gains this face as an owner).
    FACE(SURFACE* geometry, REVBIT sense, face_sides sides = SINGLE_SIDED);
    SHELL* shell() const { return m_up; }
    FACE* next() const { return m_next; }
    LOOP* loop() const { return m_loop; }
    SURFACE* geometry() const { return m_surface; }
    REVBIT sense() const { return m_sense; }
    face_sides sides() const { return m_sides; }
    void set_sides(face_sides sides);
    void add_loop(LOOP* loop);

    KRV_TOPOLOGY_PROTOCOL

private:
    SHELL* m_up = nullptr;
    FACE* m_next = nullptr;
    LOOP* m_loop = nullptr;
    SURFACE* m_surface = nullptr;
    REVBIT m_sense = FORWARD;
    face_sides m_sides = SINGLE_SIDED;
};

class LOOP : public KRV::topology_entity {
public:
    LOOP() = default;
    FACE* face() const { return m_up; }
    LOOP* next() const { return m_next; }
    COEDGE* start() const { return m_start; }
    // Appends a free coedge to the ring.
    void add_coedge(COEDGE* coedge);

    KRV_TOPOLOGY_PROTOCOL

private:
    FACE* m_up = nullptr;
    LOOP* m_next = nullptr;
    COEDGE* m_start = nullptr;
};

class WIRE : public KRV::topology_entity {
public:
    WIRE() = default;
    // The body or the shell that holds it (null for the other, and both when free).
    BODY* body() const;
    SHELL* shell() const;
    WIRE* next() const { return m_next; }
    COEDGE* coedge() const { return m_start; }
    // Appends a free coedge to the end of the chain, in constant time.
    void add_coedge(COEDGE* coedge);

    KRV_TOPOLOGY_PROTOCOL

private:
    ENTITY* m_up = nullptr;
    WIRE* m_next = nullptr;
    COEDGE* m_start = nullptr;
    // The chain's last coedge (null when empty): a loop finds its last through the
    // ring, an open chain keeps it here. Not saved; rebuilt by the appends that
    // restore and copy make.
    COEDGE* m_last = nullptr;
};

class COEDGE : public KRV::topology_entity {
public:
    COEDGE() = default;
    // A free coedge on `edge`, joining the edge's partner ring.
    COEDGE(EDGE* edge, REVBIT sense);
    LOOP* loop() const { return m_loop; }
    WIRE* wire() const { return m_wire; }
    COEDGE* next() const { return m_next; }
    COEDGE* previous() const { return m_previous; }
    // The next coedge of the edge's partner ring; null when the edge has this one only.
    COEDGE* partner() const { return m_partner; }
    EDGE* edge() const { return m_edge; }
    REVBIT sense() const { return m_sense; }
    // By sense: a reversed coedge starts at its edge's end.
    VERTEX* start() const;
    VERTEX* end() const;

    KRV_TOPOLOGY_PROTOCOL

private:
    LOOP* m_loop = nullptr;
    WIRE* m_wire = nullptr;
    COEDGE* m_next = nullptr;
    COEDGE* m_previous = nullptr;
    COEDGE* m_partner = nullptr;
    EDGE* m_edge = nullptr;
    REVBIT m_sense = FORWARD;
};

// An edge's parameter is its curve's, negated when the edge runs against the curve (sense
// REVERSED), so that it grows from start to end either way; a coedge's is its edge's,
// negated when the coedge runs against the edge.
class EDGE : public KRV::topology_entity {
public:
    EDGE() = default;
    // An edge from `start` to `end` along `geometry`, in `sense` against it, over its own
    // parameters [startParam, endParam] (for a reversed edge the curve's negated: the edge
    // from curve parameter 3 down to 1 runs over [-3, -1]); the vertices and the curve
    // register it.
    EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, double startParam, double endParam, REVBIT sense = FORWARD);
    VERTEX* start() const { return m_start; }
    VERTEX* end() const { return m_end; }
    CURVE* geometry() const { return m_curve; }
    REVBIT sense() const { return m_sense; }
    // One of its coedges; the others follow through partner().
    COEDGE* coedge() const { return m_coedge; }
    void coedges(ENTITY_LIST& list) const;
    double start_param() const { return m_t0; }
    double end_param() const { return m_t1; }
    // The curve's parameter at the edge's parameter `t`, and the other way round (the same
    // sign change).
    double param_on_curve(double t) const { return m_sense == REVERSED ? -t : t; }
    // The point at the edge's parameter `t`; without a curve, the start vertex's.
    KRV::position eval_position(double t) const;
    // The points at start_param() and end_param(); without a curve, the vertices'.
    KRV::position start_pos() const;
    KRV::position end_pos() const;
    // Along the curve from start to end; 0 without a curve.
    double length() const;
    // The point the edge gives for itself: the one at its middle parameter (without a
    // curve, the start vertex's).
    KRV::position mid_pos() const;

    KRV_TOPOLOGY_PROTOCOL

private:
    VERTEX* m_start = nullptr;
    VERTEX* m_end = nullptr;
    CURVE* m_curve = nullptr;
    COEDGE* m_coedge = nullptr;
    double m_t0 = 0.0, m_t1 = 0.0;
    REVBIT m_sense = FORWARD;
};

class VERTEX : public KRV::topology_entity {
public:
    VERTEX() = default;
    // A vertex at `point` (which gains this vertex as an owner).
    explicit VERTEX(APOINT* point);
    APOINT* geometry() const { return m_point; }
    // The edges that start or end here, in the order they were made.
    const std::vector<EDGE*>& edges() const { return m_edges; }
    // The first of them; null when none.
    EDGE* edge() const { return m_edges.empty() ? nullptr : m_edges.front(); }

    KRV_TOPOLOGY_PROTOCOL

private:
    APOINT* m_point = nullptr;
    std::vector<EDGE*> m_edges;
};
