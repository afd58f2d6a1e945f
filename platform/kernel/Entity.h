#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/kernel/KernelHeap.h"

class ENTITY;
class ATTRIB;
class ENTITY_LIST;
class ENTITY_Visitor;
class HISTORY_STREAM; // the undo layer's (History.h)
class BULLETIN;       // the undo layer's record of one entity in one bulletin board
class pointer_map;    // the model copy's

namespace KRV {
class transf;
}

// Why an entity is scanned, copied or fixed.
enum SCAN_TYPE {
    SCAN_UNSPECIFIED = 0,
    SCAN_SAVE = 1,    // collecting what a save writes: entities whose savable() is false are left out
    SCAN_RESTORE = 2, // fixing pointers of restored entities
    SCAN_COPY = 3,    // a model copy: entities whose copyable() is false are left out
    SCAN_DEEP_COPY = 4
};

// Type numbers of the kernel's own classes: constants, so they are fixed before anything
// runs. Types registered with restore_def get numbers from KRV_FIRST_REGISTERED_TYPE up.
enum krv_type_number : int {
    ENTITY_TYPE = 1,
    ATTRIB_TYPE = 2,
    ATTRIB_SYS_TYPE = 3,
    ATTRIB_TAG_TYPE = 4,
    ATTRIB_GENERIC_TYPE = 5,
    ATTRIB_GEN_NAME_TYPE = 6,
    ATTRIB_GEN_INTEGER_TYPE = 7,
    BODY_TYPE = 10,
    LUMP_TYPE = 11,
    SHELL_TYPE = 12,
    FACE_TYPE = 13,
    LOOP_TYPE = 14,
    COEDGE_TYPE = 15,
    EDGE_TYPE = 16,
    VERTEX_TYPE = 17,
    WIRE_TYPE = 18,
    APOINT_TYPE = 20,
    CURVE_TYPE = 21,
    SURFACE_TYPE = 22,
    STRAIGHT_TYPE = 30,
    ELLIPSE_TYPE = 31,
    INTCURVE_TYPE = 32,
    PLANE_TYPE = 40,
    CONE_TYPE = 41,
    SPHERE_TYPE = 42,
    TORUS_TYPE = 43,
    SPLINE_TYPE = 44,
    KRV_FIRST_REGISTERED_TYPE = 1000
};

// The restored or copied entities, by record index, handed to fix_pointers.
using ENTITY_ARRAY = std::vector<ENTITY*>;

namespace KRV {

// The identity rule shared by every class at level `ownLevel` with type number `ownType`:
// level 0 and the own level give the type, higher levels -1, levels between the base's,
// negative levels the base's identity(level + 1).
template <class Base, class Self>
int identity_rule(const Self* self, int level, int ownLevel, int ownType) {
    if (level == 0 || level == ownLevel) return ownType;
    if (level > ownLevel) return -1;
    return self->Base::identity(level < 0 ? level + 1 : level);
}

// Between restore_common (or copy_common) and fix_common, pointer fields hold record
// indices instead of entities. These keep such a value in a pointer field without ever
// converting it as an object pointer; only read_array turns it back into an entity.
template <class T> T* index_as_ptr(int index) {
    if (index < 0) return nullptr;
    return reinterpret_cast<T*>((static_cast<std::uintptr_t>(index) + 1) << 4);
}
int ptr_as_index(const void* encoded); // -1 for null

// The copy of a pointer field for copy_common: the index of `target` in the copy list.
template <class T> T* copy_ptr(const ENTITY_LIST& list, const ENTITY* target);

// Enlists every attribute attached to an owner since the last call (the undo layer calls
// this when an API bracket closes). A constructor cannot make the virtual call itself.
void enlist_new_entities();

} // namespace KRV

[[noreturn]] void krv_bad_pointer_class(const ENTITY* found);

// The entity that `encoded` (an index from read_ptr or copy_ptr) names in `array`; null for
// a null index. Throws KRV_ERR_STREAM_BAD_VALUE for an index outside the array.
ENTITY* read_array(const ENTITY_ARRAY& array, const void* encoded);
// The same, checked to be a T: throws KRV_ERR_STREAM_BAD_VALUE for an entity of another class.
template <class T> T* read_array_as(const ENTITY_ARRAY& array, const void* encoded) {
    ENTITY* e = read_array(array, encoded);
    if (e == nullptr) return nullptr;
    T* t = dynamic_cast<T*>(e);
    if (t == nullptr) krv_bad_pointer_class(e);
    return t;
}

// Visits entities by their kernel class.
class ENTITY_Visitor {
public:
    virtual ~ENTITY_Visitor() = default;
    virtual void visit(ENTITY* entity) = 0;
};

// The base of every kernel object: topology, geometry and attributes.
//
// Life: an entity is made with new (on the kernel heap) and ends with lose(), which records
// it for undo, loses its attributes (head first, each still attached while its own lose
// runs), delists it, tells the undo layer, takes it out of the structures that point at
// it, and frees it unless a history keeps it. lose() overrides do their own work and call their base's
// lose() last. Only detached attributes (no owner) may be deleted directly; deleting one
// deletes the attributes it owns.
//
// Undo: every change of an entity's data after construction is preceded by backup() (see
// History.h for what is recorded and how a roll exchanges states).
class ENTITY : public KRV::KRV_heap {
public:
    ENTITY();
    // A new entity with no attributes and no history: the kernel's own state is never copied.
    ENTITY(const ENTITY&);
    ENTITY& operator=(const ENTITY&) { return *this; }
    virtual ~ENTITY();

    virtual int identity(int level = 0) const;
    virtual const char* type_name() const;
    virtual std::size_t size() const;

    // The attribute chain, most recently attached first.
    ATTRIB* attrib() const { return m_attrib; }
    // The entity this one belongs to (topological parent, or an attribute's owner); null at
    // the top. Use-counted geometry has no single owner.
    virtual ENTITY* owner() const;
    virtual bool is_use_counted() const { return false; }
    virtual int use_count() const { return 0; }

    virtual void lose();
    bool is_lost() const { return m_lost; }
    // Records the entity for undo before a change: the first call in the open bulletin
    // board keeps a backup made by make_copy; later calls in that board, calls for an
    // entity created in it, and calls for an entity in no history do nothing.
    void backup();
    // True for the copies the undo layer makes (backups and the temporaries of a roll) and
    // for every entity constructed while it makes one: such objects are never recorded,
    // enlisted or registered anywhere, and answer the live entity's history.
    bool is_backup_copy() const { return m_backupCopy; }

    // Instance lists: the kernel calls enlist when the entity joins the model (attached
    // attributes when the bracket closes, restored entities after their pointers are fixed)
    // and delist when it leaves (lose).
    virtual void enlist();
    virtual void delist();

    // Save: save() writes one record: save_begin, save_common, save_end. Each class's
    // save_common first writes write_id_level(type name, level), then calls its base's,
    // then writes its own fields.
    void save_begin() const;
    void save_end() const;
    virtual void save() const;
    virtual void save_common(ENTITY_LIST& list) const;
    // Restore: the base's restore_common first, then the own fields in stored order.
    virtual void restore_common();
    virtual bool savable() const { return true; }

    // Copy for undo: a new object holding the same data (never registered anywhere).
    virtual ENTITY* make_copy() const;
    // Model copy: copy_scan collects what is copied, copy_data makes each copy with pointer
    // fields as indices into the list, fix_pointers turns them into the copies.
    virtual ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                              SCAN_TYPE reason = SCAN_COPY) const;
    virtual void copy_pointers_under_this(ENTITY_LIST& list, pointer_map* pm = nullptr,
                                          unsigned flags = 0, SCAN_TYPE reason = SCAN_COPY);
    virtual void copy_scan(ENTITY_LIST& list, SCAN_TYPE reason = SCAN_COPY, bool dpcpy_skip = false) const;
    virtual bool is_deepcopyable() const { return true; }
    virtual bool copyable() const { return true; }
    virtual bool duplicatable() const { return true; }
    virtual void fix_pointers(const ENTITY_ARRAY& array, SCAN_TYPE reason);
    virtual void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason);
    // Run on the original after make_copy: the copy answers the same history.
    virtual void fixup_copy(ENTITY* copy) const;

    virtual void accept(ENTITY_Visitor& visitor);
    virtual void debug_ent(FILE* fp) const;

    // Asked when an API bracket closes: true when the change recorded against `before`
    // changed nothing, so that the record can be dropped.
    virtual bool bulletin_no_change_vf(const ENTITY* before) const;
    // Undo and redo (History.h gives the sequence): type 1 the entity leaves the model, 3 it
    // comes back, 2 its state is about to be exchanged with `other` (its backup).
    virtual void roll_notify(int type, ENTITY* other);
    virtual void roll_exchange_external_data(ENTITY* other);
    // The exchange of a roll: assigns this class's data, every level of it, from `from`,
    // an object of the same class (a backup or a roll's temporary), through the fields' own
    // assignments. The attribute chain (the entity's own chain head, an attribute's owner
    // and neighbours) and the lost state are the kernel's: the undo layer exchanges them
    // itself. Topology links and use counts are class data. Each class assigns its own
    // fields after calling its base's.
    virtual void roll_assign(const ENTITY& from);

    // The history stream the entity (live, being lost, or a backup copy) is recorded in;
    // null for none or a deleted stream.
    HISTORY_STREAM* history() const;
    // The entity's newest record in its history (null: none).
    BULLETIN* rollback() const { return m_rollback; }
    // Takes the entity out of every record that names it, so that it can be deleted
    // directly (an owner-less copy); rolls then pass its records by. Deleting an entity
    // does this itself.
    void clear_rollback();

protected:
    // The kernel entity's copy: nothing of its own. Classes hide it with a non-virtual
    // copy_common taking their own class.
    virtual void copy_common(ENTITY_LIST& list, const ENTITY* from, pointer_map* pm, unsigned flags,
                             SCAN_TYPE reason);
    // The last step of lose: take this entity out of whatever points at it.
    virtual void unhook();
    // Loses the attributes on this entity, head first, each while still attached.
    void lose_attribs();

private:
    friend class ATTRIB;
    friend struct EntityInternals;
    friend void krv_queue_new_attached(ENTITY*);
    friend void KRV::enlist_new_entities();

    ATTRIB* m_attrib = nullptr;
    HISTORY_STREAM* m_history = nullptr;
    BULLETIN* m_rollback = nullptr;
    int m_newSlot = -1;     // place in the queue of attributes waiting for enlist
    int m_restoreSlot = -1; // place among the entities made by a running restore
    bool m_lost = false;
    bool m_backupCopy = false;
};

// The top-level owner: owner() followed to the end (the entity itself when it has none).
ENTITY* get_owner(const ENTITY* entity);

// Adds `entity` to `list` for a scan of the given reason, unless it is null or the reason
// excludes it (save: not savable; copy: not copyable).
void scan_add(ENTITY_LIST& list, const ENTITY* entity, SCAN_TYPE reason);

// Declares and defines the identity protocol of a class.
#define KRV_IDENTITY_DECL                                  \
    int identity(int level = 0) const override;            \
    const char* type_name() const override;                \
    std::size_t size() const override;

#define KRV_IDENTITY_DEF(Class, Base, Level, TypeNumber, Name)                                       \
    int Class::identity(int level) const {                                                          \
        return KRV::identity_rule<Base>(this, level, Level, TypeNumber);                             \
    }                                                                                               \
    const char* Class::type_name() const { return Name; }                                           \
    std::size_t Class::size() const { return sizeof(Class); }

// Declares and defines make_copy (the copy constructor, then fixup_copy) and copy_data (a
// default-constructed object filled by the class's copy_common) of a class.
#define KRV_COPY_DECL                                                                            \
    ENTITY* make_copy() const override;                                                          \
    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,          \
                      SCAN_TYPE reason = SCAN_COPY) const override;

#define KRV_COPY_DEF(Class)                                                                         \
    ENTITY* Class::make_copy() const {                                                              \
        Class* copy = new Class(*this);                                                             \
        fixup_copy(copy);                                                                           \
        return copy;                                                                                \
    }                                                                                               \
    ENTITY* Class::copy_data(ENTITY_LIST& list, pointer_map* pm, unsigned flags, SCAN_TYPE reason) const { \
        Class* copy = new Class;                                                                    \
        copy->copy_common(list, this, pm, flags, reason);                                           \
        return copy;                                                                                \
    }
