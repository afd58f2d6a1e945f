#pragma once

// The one shape every naming attribute class takes.
//
// A class names its base, its identity level and a struct of its own fields; the
// pattern supplies identity, type name, size, the copies (make_copy, copy_data,
// copy_common, copy_pointers_under_this), the undo exchange, instance lists, the
// restore factory and the save/restore chain. A class then writes only its fields,
// their stored layout, its constructors and its departures:
//
//     struct TQxFooFields {
//         std::uint32_t m_word = 0;
//         void save_fields() const { write_int(static_cast<int>(m_word)); }
//         void restore_fields(int version) { if (version >= 12) m_word = read_int(); }
//     };
//
//     class TQxFooAttrib : public TQxAttribLevel<TQxFooAttrib, ATTRIB_TQx, 3, TQxFooFields> {
//     public:
//         static constexpr const char* c_typeName = "TQx_foo_attrib";
//         TQxFooAttrib() = default;
//         TQxFooAttrib(ENTITY* owner, std::uint32_t word) : TQxAttribLevel(owner) { InitFields().m_word = word; }
//         std::uint32_t GetWord() const { return fields().m_word; }
//         void SetWord(std::uint32_t w) { Modify([w](auto& f) { f.m_word = w; }); }
//     };
//
// and gives it a row in AttribTypes.def. Fields structs are assigned member by member by
// their compiler-generated assignment; `version` is the attribute-format version of the
// record being read, so older layouts are read by it.
//
// The fields are a private base: anyone reads them through fields(), and every change
// after construction goes through Modify(), which records the attribute for undo and then
// applies the change. Name tags and matched marks keep their quick-lookup entries in step
// there (their levels override ApplyFieldChange). Constructors fill the fields of the new
// object through InitFields(), which records nothing.
//
// Stored form of a record, as the chain writes it: each level writes its type name and
// level, then its base's part, then its own fields; the kernel writes the leaf's id
// level first, so a record holds the id-level chain leaf first, the kernel attribute
// data, the master's attribute-format version, then each level's fields from the master
// down to the leaf.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

// A level without fields of its own. The owner parameter keeps each level's empty
// struct a distinct base, so field assignment by base class is never ambiguous.
template <class Owner>
struct TQxNoFields {
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
    bool operator==(const TQxNoFields&) const { return true; }
};

// A change of an attribute's fields, handed to the level that records and applies it
// (a non-owning reference to the caller's closure).
class TQxFieldChange {
public:
    template <class F>
    explicit TQxFieldChange(F& change) : m_change(&change), m_call([](void* c) { (*static_cast<F*>(c))(); }) {}
    void operator()() const { m_call(m_change); }

private:
    void* m_change;
    void (*m_call)(void*);
};

// The root of the library's levels over a kernel class: the one door through which every
// field change passes. The default records the attribute for undo, then applies.
template <class Kernel>
class TQxAttribRoot : public Kernel {
public:
    using Kernel::Kernel;

protected:
    using Kernel::copy_common;
    virtual void ApplyFieldChange(TQxFieldChange apply) {
        this->backup();
        apply();
    }
};

// The attribute-format version of the record being restored (the current one during
// a save). Defined with the master level.
int TQxCurrentAttribVersion();

namespace TQxAttribDetail {
// Whether B is one of the library's levels (as opposed to a kernel class).
template <class B, class = void>
struct IsLevel : std::false_type {};
template <class B>
struct IsLevel<B, std::void_t<typename B::LevelFields>> : std::true_type {};

template <class B, bool = IsLevel<B>::value>
struct KernelBaseOf {
    using type = B;
};
template <class B>
struct KernelBaseOf<B, true> {
    using type = typename B::KernelBase;
};

// The direct base of a level: the level below, or the root over the kernel class.
template <class B, bool = IsLevel<B>::value>
struct DirectBaseOf {
    using type = TQxAttribRoot<B>;
};
template <class B>
struct DirectBaseOf<B, true> {
    using type = B;
};

// The kernel's search key below the library's levels: levels 2 and 3 for the
// operation-time carriers over ATTRIB_TAG, nothing over ATTRIB.
template <class Kernel>
void FillKernelKey(int (&key)[4]) {
    if constexpr (std::is_base_of<ATTRIB_TAG, Kernel>::value) {
        key[0] = ATTRIB_SYS_TYPE;
        key[1] = ATTRIB_TAG_TYPE;
    }
}
} // namespace TQxAttribDetail

template <class Self, class Base, int Level, class Fields = TQxNoFields<Self>>
class TQxAttribLevel : public TQxAttribDetail::DirectBaseOf<Base>::type, private Fields {
    using Direct = typename TQxAttribDetail::DirectBaseOf<Base>::type;

public:
    using LevelBase = Base;
    using LevelFields = Fields;
    // The kernel class at the root of the library's levels (ATTRIB, or ATTRIB_TAG for
    // the operation-time carriers).
    using KernelBase = typename TQxAttribDetail::KernelBaseOf<Base>::type;
    static constexpr int c_level = Level;

    // Per class, process-wide: the number the restore registry gives the type, the
    // allocation index of the class for the kernel's tracking allocator, the instance
    // list (null unless tracking is on) and the table its child types register in.
    static inline int s_typeNumber = 0;
    static inline int s_allocIndex = 0;
    static inline ENTITY_LIST* s_instances = nullptr;
    static inline restore_def* s_subclasses = nullptr;

    using Direct::Direct;
    using Direct::copy_common;

    // This level's own fields, for reading.
    const Fields& fields() const { return *this; }

    // The one door for changing this level's fields: the attribute is recorded for undo,
    // then `change` is applied to the fields; a name tag's or mark's quick-lookup entries
    // follow a change of its keys.
    template <class F>
    void Modify(F&& change) {
        Fields& mine = *this;
        auto apply = [&] { change(mine); };
        this->ApplyFieldChange(TQxFieldChange(apply));
    }

    int identity(int level = 0) const override {
        return KRV::identity_rule<Direct>(this, level, Level, s_typeNumber);
    }
    const char* type_name() const override { return Self::c_typeName; }
    std::size_t size() const override { return sizeof(Self); }

    // For undo: a new object with the same data, never registered anywhere.
    ENTITY* make_copy() const override {
        Self* copy = allocate();
        copy->KernelBase::operator=(*this);
        copy->assign_levels(self());
        this->fixup_copy(copy);
        return copy;
    }

    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                      SCAN_TYPE reason = SCAN_COPY) const override {
        Self* copy = allocate();
        copy->copy_common(list, &self(), pm, flags, reason);
        return copy;
    }

    void copy_pointers_under_this(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                                  SCAN_TYPE reason = SCAN_COPY) override {
        this->backup();
        copy_common(list, &self(), pm, flags, reason);
    }

    // Undo's exchange of states: every level's fields from the other state, by the
    // fields' own assignment.
    void roll_assign(const ENTITY& from) override {
        Direct::roll_assign(from);
        if (&from != this) static_cast<Fields&>(*this) = FieldsOf(static_cast<const Self&>(from));
    }

    void enlist() override {
        if (s_instances != nullptr) s_instances->add(this);
        Direct::enlist();
    }
    void delist() override {
        if (s_instances != nullptr) s_instances->remove(this);
        Direct::delist();
    }

    void save_common(ENTITY_LIST& list) const override {
        write_id_level(Self::c_typeName, Level);
        Direct::save_common(list);
        Fields::save_fields();
    }
    void restore_common() override {
        Direct::restore_common();
        Fields::restore_fields(TQxCurrentAttribVersion());
    }

    // The restore factory given to the registry.
    static ENTITY* restore_factory() {
        Self* restored = allocate();
        restored->restore_common();
        return restored;
    }

    // Registers the type with the kernel's restore registry, once, in the parent's
    // subclass table (by default the table of the class it derives from).
    static void register_type() { register_type(default_parent_table()); }
    static void register_type(restore_def*& parentTable) {
        static restore_def registration(parentTable, Self::c_typeName, &s_typeNumber, &restore_factory,
                                        s_subclasses, 1);
    }

    // Type test: the entity's identity at this class's level is this class's number.
    static bool is_this(const ENTITY* e) { return e != nullptr && e->identity(Level) == s_typeNumber; }

    // Searches by this class: the first attribute of the class (or of a class below it) in
    // the entity's own chain, the next one after `attrib` in its chain, and the first
    // whose leaf type is exactly this class. Null for null.
    static Self* FindOn(const ENTITY* entity) {
        if (entity == nullptr) return nullptr;
        const SearchKey k = Key();
        return static_cast<Self*>(find_attrib(entity, k.t[0], k.t[1], k.t[2], k.t[3]));
    }
    static Self* FindNextOn(const ATTRIB* attrib) {
        if (attrib == nullptr) return nullptr;
        const SearchKey k = Key();
        return static_cast<Self*>(find_next_attrib(attrib, k.t[0], k.t[1], k.t[2], k.t[3]));
    }
    static Self* FindLeafOn(const ENTITY* entity) {
        return entity == nullptr ? nullptr : static_cast<Self*>(find_leaf_attrib(entity, s_typeNumber));
    }

    // The search key: the type numbers of levels 2 to 5 from the master down to this
    // class, -1 below it.
    struct SearchKey {
        int t[4] = {-1, -1, -1, -1};
    };
    static SearchKey Key() {
        SearchKey key;
        FillKey(key.t);
        return key;
    }
    static void FillKey(int (&key)[4]) {
        static_assert(Level >= 2 && Level <= 5, "naming attributes live at levels 2 to 5");
        if constexpr (TQxAttribDetail::IsLevel<Base>::value)
            Base::FillKey(key);
        else
            TQxAttribDetail::FillKernelKey<Base>(key);
        key[Level - 2] = s_typeNumber;
    }

    // Instance tracking: on makes an empty list when there is none; off deletes the
    // list (the attributes stay).
    static void track_instances(int on) {
        if (on != 0) {
            if (s_instances == nullptr) s_instances = new ENTITY_LIST;
        } else {
            delete s_instances;
            s_instances = nullptr;
        }
    }
    // 1 when there is no list, no function, or every call answered non-zero; 0 as
    // soon as one answers 0.
    static int scan_instances(int (*fn)(Self*, void*), void* data) {
        if (s_instances == nullptr || fn == nullptr) return 1;
        s_instances->init();
        while (ENTITY* e = s_instances->next())
            if (fn(static_cast<Self*>(e), data) == 0) return 0;
        return 1;
    }
    static void lose_all_instances() {
        if (s_instances == nullptr) return;
        s_instances->init();
        while (ENTITY* e = s_instances->next()) e->lose();
    }
    static void lose_all_instances_owned_by(ENTITY* owner) {
        if (s_instances == nullptr) return;
        s_instances->init();
        while (ENTITY* e = s_instances->next()) {
            ENTITY* top = get_owner(e);
            if (top == owner)
                e->lose();
            else if (top != nullptr && top->is_use_counted())
                lose_usecounted_owned_by(e, owner);
        }
    }

protected:
    // The fields of an object that is still being made (or restored, or exchanged by
    // undo): writing them records nothing and moves no quick-lookup entry.
    Fields& InitFields() { return *this; }

    // This class's part of a model copy: the base's part, then the own fields. Copying
    // from itself leaves everything as it is.
    void copy_common(ENTITY_LIST& list, const Self* from, pointer_map* pm, unsigned flags, SCAN_TYPE reason) {
        Direct::copy_common(list, from, pm, flags, reason);
        if (from != &self()) InitFields() = FieldsOf(*from);
    }

    // Every level's fields from the master down, member by member.
    template <class From>
    void assign_levels(const From& from) {
        if constexpr (TQxAttribDetail::IsLevel<Base>::value) Base::assign_levels(from);
        if (static_cast<const void*>(&from) != static_cast<const void*>(this))
            InitFields() = FieldsOf(from);
    }

private:
    static restore_def*& default_parent_table() {
        if constexpr (TQxAttribDetail::IsLevel<Base>::value)
            return Base::s_subclasses;
        else if constexpr (std::is_base_of<ATTRIB_TAG, Base>::value)
            return ATTRIB_TAG_subclasses;
        else
            return ATTRIB_subclasses;
    }

    template <class, class, int, class>
    friend class TQxAttribLevel;

    const Self& self() const { return static_cast<const Self&>(*this); }
    // This level's fields of an object of this or a derived class. A qualified
    // `from.TQxAttribLevel::fields()` would name the most derived level's on some
    // compilers (the injected class name is looked up in the object's class first).
    static const Fields& FieldsOf(const TQxAttribLevel& from) { return from; }
    // The type name stands for the source file in the kernel's allocation tracking.
    static Self* allocate() { return new (1, Self::c_typeName, __LINE__, &s_allocIndex) Self(); }
};
