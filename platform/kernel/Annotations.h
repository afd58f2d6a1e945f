#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EeList.h"

// What a modelling operation leaves behind to say which new entity came from which input:
// annotations. An annotation is an entity holding its roles in a fixed order (the places
// the builders call first, second, third entity): inputs are carriers or lists of
// carriers (EE_LIST), outputs plain topology or lists of it. Each class is a few lines
// on KRV_annotation: its level, its type number, its role names.
//
// Annotations are never saved or copied with the model.

enum krv_annotation_type_number : int {
    ANNOTATION_TYPE = 300,
    // level 2
    SWEEP_ANNOTATION_TYPE, SKIN_ANNOTATION_TYPE, BLEND_ANNOTATION_TYPE, REM_ANNOTATION_TYPE,
    LOP_ANNOTATION_TYPE, SHL_ANNOTATION_TYPE, REPLACE_FACE_ANNOTATION_TYPE, TOL_ANNOTATION_TYPE,
    SPLIT_ANNOTATION_TYPE, COPY_ANNOTATION_TYPE, IMPRINT_ANNOTATION_TYPE, RBI_ANNO_REVERSED_FACE_TYPE,
    INTR_ANNO_REVERSED_FACE_TYPE, SINGULAR_VERTEX_ANNO_TYPE, WIRE_OFFSET_ANNO_TYPE,
    // level 3
    SWEEP_ANNO_EDGE_TOP_TYPE, SWEEP_ANNO_EDGE_LAT_TYPE, SWEEP_ANNO_VERTEX_TOP_TYPE, SWEEP_ANNO_VERTEX_LAT_TYPE,
    SWEEP_ANNO_END_CAPS_TYPE,
    SKIN_ANNO_LAT_FACE_TYPE, SKIN_ANNO_LAT_EDGE_TYPE, SKIN_ANNO_START_FACE_TYPE, SKIN_ANNO_END_FACE_TYPE,
    SKIN_ANNO_START_EDGE_TYPE, SKIN_ANNO_END_EDGE_TYPE, SKIN_ANNO_START_VERTEX_TYPE, SKIN_ANNO_END_VERTEX_TYPE,
    BLEND_ANNO_EDGE_TYPE, BLEND_ANNO_VERTEX_TYPE, BLEND_ANNO_ENTITY_TYPE,
    REM_ANNO_EDGE_TYPE, REM_ANNO_VERTEX_TYPE,
    TWEAK_ANNO_FACE_TYPE, SHADOW_TAPER_ANNO_FACE_TYPE,
    SHL_ANNO_EXTENDED_FACE_TYPE, SPLIT_VERTEX_ANNO_FACE_TYPE,
    REPLACE_FACE_EXTEND_ANNO_TYPE, REPLACE_FACE_INCOMING_FACE_ANNO_TYPE, REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO_TYPE,
    CREATE_TOL_ANNO_TYPE, REVERT_TOL_ANNO_TYPE,
};

class ANNOTATION : public ENTITY {
public:
    KRV_IDENTITY_DECL
    KRV_COPY_DECL

    // The entity in role `i` (0 the first); null for an empty role or one the class lacks.
    ENTITY* entity(int i) const;
    int role_count() const { return static_cast<int>(m_roles.size()); }

    bool savable() const override { return false; }
    bool copyable() const override { return false; }
    void roll_assign(const ENTITY& from) override;

protected:
    ANNOTATION() = default;
    explicit ANNOTATION(std::vector<ENTITY*> roles) : m_roles(std::move(roles)) {}
    ANNOTATION(const ANNOTATION&) = default;

private:
    std::vector<ENTITY*> m_roles;
};

// The pattern: level, type number and name of one class; the roles stay in ANNOTATION.
template <class Self, class Base, int Level, int Type>
class KRV_annotation : public Base {
public:
    static constexpr int c_type = Type;
    static constexpr int c_level = Level;

    int identity(int level = 0) const override { return KRV::identity_rule<Base>(this, level, Level, Type); }
    const char* type_name() const override { return Self::c_name; }
    std::size_t size() const override { return sizeof(Self); }
    ENTITY* make_copy() const override {
        Self* copy = new Self(static_cast<const Self&>(*this));
        this->fixup_copy(copy);
        return copy;
    }

protected:
    KRV_annotation() = default;
    explicit KRV_annotation(std::vector<ENTITY*> roles) : Base(std::move(roles)) {}
    KRV_annotation(const KRV_annotation&) = default;
};

// The annotation as a T when its identity at T's level is T's type, else null.
template <class T>
T* annotation_cast(ENTITY* entity) {
    return entity != nullptr && entity->identity(T::c_level) == T::c_type ? static_cast<T*>(entity) : nullptr;
}

#define KRV_ANNOTATION_CLASS(Class, Base, Level)                                  \
    class Class : public KRV_annotation<Class, Base, Level, Class##_TYPE> {        \
    public:                                                                        \
        static constexpr const char* c_name = #Class;                             \
        explicit Class(std::vector<ENTITY*> roles) : KRV_annotation(std::move(roles)) {} \
        template <class... E>                                                      \
        explicit Class(E*... roles) : KRV_annotation(std::vector<ENTITY*>{roles...}) {}

// ---- families (level 2)

// Roles: profile input, path input, generated entities.
KRV_ANNOTATION_CLASS(SWEEP_ANNOTATION, ANNOTATION, 2)
    enum Role : int { eProfile = 0, ePath = 1, eGenerated = 2 };
    ENTITY* profile() const { return entity(eProfile); }
    ENTITY* path() const { return entity(ePath); }
    ENTITY* generated() const { return entity(eGenerated); }
};
// Roles: inputs (a carrier or a list), generated entities.
KRV_ANNOTATION_CLASS(SKIN_ANNOTATION, ANNOTATION, 2)
    ENTITY* inputs() const { return entity(0); }
    ENTITY* generated() const { return entity(1); }
};
// Roles: input, output.
KRV_ANNOTATION_CLASS(BLEND_ANNOTATION, ANNOTATION, 2)
    ENTITY* input() const { return entity(0); }
    ENTITY* output() const { return entity(1); }
};
// Roles: the edge or vertex, its progenitors (a carrier or a list), the moat entity.
KRV_ANNOTATION_CLASS(REM_ANNOTATION, ANNOTATION, 2)
    ENTITY* moat_entity() const { return entity(2); }
};
KRV_ANNOTATION_CLASS(LOP_ANNOTATION, ANNOTATION, 2)
};
KRV_ANNOTATION_CLASS(SHL_ANNOTATION, ANNOTATION, 2)
};
// Roles: input, output.
KRV_ANNOTATION_CLASS(REPLACE_FACE_ANNOTATION, ANNOTATION, 2)
    ENTITY* input() const { return entity(0); }
    ENTITY* output() const { return entity(1); }
};
// Roles: the carrier, the edge or vertex.
KRV_ANNOTATION_CLASS(TOL_ANNOTATION, ANNOTATION, 2)
};
// Roles: source (a carrier), first new entity, second new entity.
KRV_ANNOTATION_CLASS(SPLIT_ANNOTATION, ANNOTATION, 2)
    ENTITY* source() const { return entity(0); }
    ENTITY* new_entity() const { return entity(2); }
};
// Roles: original (a carrier), copy.
KRV_ANNOTATION_CLASS(COPY_ANNOTATION, ANNOTATION, 2)
    ENTITY* original() const { return entity(0); }
    ENTITY* copy() const { return entity(1); }
};
// Roles: tool input, blank input, new entity (a vertex, an edge or a list).
KRV_ANNOTATION_CLASS(IMPRINT_ANNOTATION, ANNOTATION, 2)
    ENTITY* get_tool_ent() const { return entity(0); }
    ENTITY* get_blank_ent() const { return entity(1); }
    ENTITY* get_new_ent() const { return entity(2); }
};
// Role: the turned-over face or a list of them.
KRV_ANNOTATION_CLASS(RBI_ANNO_REVERSED_FACE, ANNOTATION, 2)
};
KRV_ANNOTATION_CLASS(INTR_ANNO_REVERSED_FACE, ANNOTATION, 2)
};
KRV_ANNOTATION_CLASS(SINGULAR_VERTEX_ANNO, ANNOTATION, 2)
};
KRV_ANNOTATION_CLASS(WIRE_OFFSET_ANNO, ANNOTATION, 2)
};

// ---- classes (level 3)

KRV_ANNOTATION_CLASS(SWEEP_ANNO_EDGE_TOP, SWEEP_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SWEEP_ANNO_EDGE_LAT, SWEEP_ANNOTATION, 3)
};
// The generated entity is the back vertex. Further roles: right and left back vertices,
// right and left back edges.
KRV_ANNOTATION_CLASS(SWEEP_ANNO_VERTEX_TOP, SWEEP_ANNOTATION, 3)
    enum : int { eRightBackVertex = 3, eLeftBackVertex = 4, eRightBackEdge = 5, eLeftBackEdge = 6 };
    ENTITY* right_back_vertex() const { return entity(eRightBackVertex); }
    ENTITY* left_back_vertex() const { return entity(eLeftBackVertex); }
    ENTITY* right_back_edge() const { return entity(eRightBackEdge); }
    ENTITY* left_back_edge() const { return entity(eLeftBackEdge); }
};
// The generated entity is the lateral edge. Further roles: right and left lateral faces,
// right and left lateral edges.
KRV_ANNOTATION_CLASS(SWEEP_ANNO_VERTEX_LAT, SWEEP_ANNOTATION, 3)
    enum : int { eRightLateralFace = 3, eLeftLateralFace = 4, eRightLateralEdge = 5, eLeftLateralEdge = 6 };
    ENTITY* right_lateral_face() const { return entity(eRightLateralFace); }
    ENTITY* left_lateral_face() const { return entity(eLeftLateralFace); }
    ENTITY* right_lateral_edge() const { return entity(eRightLateralEdge); }
    ENTITY* left_lateral_edge() const { return entity(eLeftLateralEdge); }
};
// Further roles: start cap face, end cap face.
KRV_ANNOTATION_CLASS(SWEEP_ANNO_END_CAPS, SWEEP_ANNOTATION, 3)
    enum : int { eStartFace = 3, eEndFace = 4 };
    ENTITY* start_face() const { return entity(eStartFace); }
    ENTITY* end_face() const { return entity(eEndFace); }
};

KRV_ANNOTATION_CLASS(SKIN_ANNO_LAT_FACE, SKIN_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SKIN_ANNO_LAT_EDGE, SKIN_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SKIN_ANNO_START_FACE, SKIN_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SKIN_ANNO_END_FACE, SKIN_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SKIN_ANNO_START_EDGE, SKIN_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SKIN_ANNO_END_EDGE, SKIN_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SKIN_ANNO_START_VERTEX, SKIN_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(SKIN_ANNO_END_VERTEX, SKIN_ANNOTATION, 3)
};

// Further role: the faces merged into the blend face (one carrier, a list, or none).
KRV_ANNOTATION_CLASS(BLEND_ANNO_EDGE, BLEND_ANNOTATION, 3)
    enum : int { eMerged = 2 };
    ENTITY* merged() const { return entity(eMerged); }
};
KRV_ANNOTATION_CLASS(BLEND_ANNO_VERTEX, BLEND_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(BLEND_ANNO_ENTITY, BLEND_ANNOTATION, 3)
};

KRV_ANNOTATION_CLASS(REM_ANNO_EDGE, REM_ANNOTATION, 3)
    ENTITY* edge() const { return entity(0); }
    ENTITY* progenitors() const { return entity(1); }
};
KRV_ANNOTATION_CLASS(REM_ANNO_VERTEX, REM_ANNOTATION, 3)
    ENTITY* vertex() const { return entity(0); }
    ENTITY* progenitors() const { return entity(1); }
};

// Role: the tilted face or a list of them.
KRV_ANNOTATION_CLASS(TWEAK_ANNO_FACE, LOP_ANNOTATION, 3)
};
// Roles: input carrier, edge, face.
KRV_ANNOTATION_CLASS(SHADOW_TAPER_ANNO_FACE, LOP_ANNOTATION, 3)
    enum Role : int { eInput = 0, eEdge = 1, eFace = 2 };
    ENTITY* input() const { return entity(eInput); }
    ENTITY* edge() const { return entity(eEdge); }
    ENTITY* face() const { return entity(eFace); }
};
KRV_ANNOTATION_CLASS(SHL_ANNO_EXTENDED_FACE, SHL_ANNOTATION, 3)
};
// Roles: first entity, the carrier, the face.
KRV_ANNOTATION_CLASS(SPLIT_VERTEX_ANNO_FACE, SHL_ANNOTATION, 3)
};

KRV_ANNOTATION_CLASS(REPLACE_FACE_EXTEND_ANNO, REPLACE_FACE_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(REPLACE_FACE_INCOMING_FACE_ANNO, REPLACE_FACE_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO, REPLACE_FACE_ANNOTATION, 3)
};

KRV_ANNOTATION_CLASS(CREATE_TOL_ANNO, TOL_ANNOTATION, 3)
};
KRV_ANNOTATION_CLASS(REVERT_TOL_ANNO, TOL_ANNOTATION, 3)
};

#undef KRV_ANNOTATION_CLASS

// The attribute that ties an entity to an annotation naming it (level 3, never saved or
// copied). It does not own the annotation.
class ATTRIB_ANNOTATION : public ATTRIB_SYS {
public:
    ATTRIB_ANNOTATION() = default;
    ATTRIB_ANNOTATION(ENTITY* owner, ANNOTATION* annotation) : ATTRIB_SYS(owner), m_annotation(annotation) {}
    ATTRIB_ANNOTATION(const ATTRIB_ANNOTATION&) = default;

    KRV_IDENTITY_DECL
    KRV_COPY_DECL

    ANNOTATION* annotation() const { return m_annotation; }

    bool savable() const override { return false; }
    bool copyable() const override { return false; }
    void roll_assign(const ENTITY& from) override;

private:
    ANNOTATION* m_annotation = nullptr;
};

// The first annotation tied to `entity` whose identity at `level` is `type`, in chain
// order; null when there is none.
ANNOTATION* find_annotation(const ENTITY* entity, int type, int level);
