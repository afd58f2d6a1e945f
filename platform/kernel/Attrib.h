#pragma once

#include "platform/kernel/Entity.h"

class ENTITY_LIST;

// An attribute: an entity that hangs on an owner entity (which may itself be an attribute).
//
// Chain order: a new attribute, and one that moves, goes to the HEAD of its owner's chain,
// and every search walks from the head, so the most recently attached attribute is found
// first. A restore rebuilds the saved order.
//
// Owner events: the kernel's operations (split, merge, copy, transform, replace) call these
// on each attribute directly on the entity concerned; the defaults do nothing.
class ATTRIB : public ENTITY {
public:
    // An owner-less attribute (a detached copy, or one being restored): safe to keep, copy
    // and delete.
    ATTRIB();
    // Attached at the head of the owner's chain (owner may be null).
    explicit ATTRIB(ENTITY* owner);
    // An unattached copy that remembers the source's place (owner and neighbours) without
    // being linked anywhere: what an undo backup needs to compare chain places.
    ATTRIB(const ATTRIB& other);
    // The kernel part only. Assigning into an attached attribute never changes its place;
    // assigning into an unattached one records the source's place, as the copy does.
    ATTRIB& operator=(const ATTRIB& other);
    ~ATTRIB() override;

    KRV_IDENTITY_DECL

    ENTITY* owner() const override { return m_owner; }
    ATTRIB* next() const { return m_next; }
    ATTRIB* previous() const { return m_previous; }
    // True while the attribute is linked in its owner's chain (false for copies and for
    // detached attributes).
    bool attached() const { return m_attached; }

    // Detaches from the current owner and attaches at the head of `newOwner`'s chain (null
    // leaves it detached). Recorded for undo.
    void move(ENTITY* newOwner);

    void lose() override;

    virtual void split_owner(ENTITY* newPiece);
    virtual void merge_owner(ENTITY* other, bool ownerDeleted);
    virtual void copy_owner(ENTITY* copy);
    virtual void replace_owner(ENTITY* replacement);
    // Called once per transformed owner; `done` collects the geometry already transformed.
    // The default calls trans_owner.
    virtual void trans_owner_list(const KRV::transf& t, ENTITY_LIST& done);
    virtual void trans_owner(const KRV::transf& t);
    virtual void replace_owner_geometry(ENTITY* newGeometry);

    void save_common(ENTITY_LIST& list) const override;
    void restore_common() override;
    KRV_COPY_DECL
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override;

protected:
    using ENTITY::copy_common;
    // The kernel attribute part of a model copy: the owner as an index into the list.
    void copy_common(ENTITY_LIST& list, const ATTRIB* from, pointer_map* pm, unsigned flags,
                     SCAN_TYPE reason);
    void unhook() override;

private:
    friend class ENTITY;
    friend struct EntityInternals;
    // At the head of the owner's chain; both record the entities they change for undo
    // (unlink without records serves destructors; move records both steps first).
    void link(ENTITY* owner, bool record = true);
    void unlink(bool record = true);
    void record_link(ENTITY* owner);
    void record_unlink();

    ENTITY* m_owner = nullptr;
    ATTRIB* m_next = nullptr;
    ATTRIB* m_previous = nullptr;
    bool m_attached = false;
};

// The base of the kernel's own system attributes (level 2).
class ATTRIB_SYS : public ATTRIB {
public:
    ATTRIB_SYS() = default;
    explicit ATTRIB_SYS(ENTITY* owner) : ATTRIB(owner) {}

    KRV_IDENTITY_DECL
    KRV_COPY_DECL
    void save_common(ENTITY_LIST& list) const override;
};

// A tag that a kernel operation hangs on an entity while it runs: an owner, the entity it
// came from (may be null, not owned) and a small state word. Never saved.
class ATTRIB_TAG : public ATTRIB_SYS {
public:
    ATTRIB_TAG() = default;
    ATTRIB_TAG(ENTITY* owner, ENTITY* origin, int state);
    ATTRIB_TAG(const ATTRIB_TAG& other) = default;
    ATTRIB_TAG& operator=(const ATTRIB_TAG& other);

    KRV_IDENTITY_DECL

    ENTITY* origin() const { return m_origin; }
    void set_origin(ENTITY* origin);
    int state() const { return m_state; }
    void set_state(int state);
    // A new tag of the same class and data, attached nowhere; this one stays on its owner.
    // The caller moves it onto an owner or loses it (lose, not delete: a copy may hold
    // shares that only its lose gives back). Classes whose copies need more than their
    // data override it.
    virtual ATTRIB_TAG* copy() const;

    bool savable() const override { return false; }
    void roll_assign(const ENTITY& from) override;
    KRV_COPY_DECL
    void save_common(ENTITY_LIST& list) const override;

protected:
    using ATTRIB_SYS::copy_common;
    void copy_common(ENTITY_LIST& list, const ATTRIB_TAG* from, pointer_map* pm, unsigned flags,
                     SCAN_TYPE reason);

private:
    ENTITY* m_origin = nullptr;
    int m_state = 0;
};

// Searches of one entity's own chain, from the head; nested attributes are not entered
// (a search started at an attribute searches that attribute's own chain). -1 matches any.
//
// The first attribute whose identities at levels 2 to 5 equal t2..t5.
ATTRIB* find_attrib(const ENTITY* entity, int t2 = -1, int t3 = -1, int t4 = -1, int t5 = -1);
// The next such attribute after `attrib` on the same owner.
ATTRIB* find_next_attrib(const ATTRIB* attrib, int t2 = -1, int t3 = -1, int t4 = -1, int t5 = -1);
// The first attribute whose identity(0), its most derived type, is `type`.
ATTRIB* find_leaf_attrib(const ENTITY* entity, int type);
// The next attribute after `attrib` of the same most derived type.
ATTRIB* find_next_leaf_attrib(const ATTRIB* attrib);
