#pragma once

#include <type_traits>
#include <utility>

#include "attributes/NameTagAttrib.h"
#include "name/Scopes.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Attrib.h"

class ENTITY;

// The shape every accessor view shares: one non-owning pointer to an attribute of class X,
// the searches by X's key, the identity test, and changes run inside the kernel's API
// bracket. A view adds its own names as one-line forwards.
namespace TQxView {

// Runs a change as one kernel API call. Interruptions and the unrecoverable base error
// are raised again by the bracket itself; every other error is answered as false after
// the roll-back.
template <class F>
bool Change(F&& body) {
    return KRV::api_bracket(std::forward<F>(body)).ok();
}

// The same inside a partition scope on `entity`; the scope is the outer one, so it also
// closes when the bracket raises.
template <class F>
bool ChangeInPartition(ENTITY* entity, F&& body) {
    KRVTQxSetActivePartition partition(entity);
    return Change(std::forward<F>(body));
}

// The search key of X: its ancestors' type numbers from the master level down to X's
// own, padded with -1 to four numbers (levels 2 to 5).
struct Key {
    int t[4] = {-1, -1, -1, -1};
};
template <class X>
void FillKey(Key& key) {
    static_assert(X::c_level >= 2 && X::c_level <= 5, "naming attributes live at levels 2 to 5");
    key.t[X::c_level - 2] = X::s_typeNumber;
    if constexpr (X::c_level > 2) FillKey<typename X::LevelBase>(key);
}
template <class X>
Key KeyOf() {
    Key key;
    FillKey<X>(key);
    return key;
}

template <class X>
X* Find(const ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    const Key k = KeyOf<X>();
    return static_cast<X*>(find_attrib(entity, k.t[0], k.t[1], k.t[2], k.t[3]));
}
template <class X>
X* FindNext(const ATTRIB* attrib) {
    if (attrib == nullptr) return nullptr;
    const Key k = KeyOf<X>();
    return static_cast<X*>(find_next_attrib(attrib, k.t[0], k.t[1], k.t[2], k.t[3]));
}
template <class X>
X* FindLeaf(const ENTITY* entity) {
    return entity == nullptr ? nullptr : static_cast<X*>(find_leaf_attrib(entity, X::s_typeNumber));
}
inline ATTRIB* FindNextLeaf(const ATTRIB* attrib) {
    return attrib == nullptr ? nullptr : find_next_leaf_attrib(attrib);
}
template <class X>
bool Is(const ENTITY* entity) {
    return X::is_this(entity);
}
template <class X>
X* ConvertTo(const ENTITY* entity) {
    return Is<X>(entity) ? static_cast<X*>(const_cast<ENTITY*>(entity)) : nullptr;
}

// A new X on the owner, made inside the bracket; null for a null owner or when the
// bracket reports an error (the roll-back has then freed it).
template <class X, class... A>
X* Create(ENTITY* owner, const A&... args) {
    if (owner == nullptr) return nullptr;
    X* made = nullptr;
    const bool ok = Change([&] { made = new X(owner, args...); });
    return ok ? made : nullptr;
}

// Runs the attribute's own change inside the bracket; false for null.
template <class X, class F>
bool Mutate(X* attrib, F&& change) {
    if (attrib == nullptr) return false;
    return Change([&] { change(*attrib); });
}
template <class X, class F>
bool MutateInPartition(X* attrib, F&& change) {
    if (attrib == nullptr) return false;
    return ChangeInPartition(attrib, [&] { change(*attrib); });
}

// Whether a view's constructor from its own class tests the identity.
enum class Ctor { Keeps, Tests };

// The members every view has. `View` is the view class (for the assignments' result).
template <class View, class X, Ctor Rule>
class Base {
public:
    using Attrib = X;

    Base() = default;
    Base(const X* attrib) : m_attrib(Accept(attrib)) {}  // NOLINT: views convert implicitly
    ~Base() = default;

    // Stores the pointer as given: only the constructors test.
    View& operator=(const X* attrib) {
        m_attrib = const_cast<X*>(attrib);
        return static_cast<View&>(*this);
    }

    const X* ptr() const { return m_attrib; }
    bool IsNULL() const { return m_attrib == nullptr; }

    // Views of classes that carry an identifier; the view must not be empty.
    template <class Y = X>
    const auto& GetFeatureIdentifier() const {
        return static_cast<const Y*>(m_attrib)->GetFeatureIdentifier();
    }

    static X* Find(const ENTITY* e) { return TQxView::Find<X>(e); }
    static X* FindNext(const ATTRIB* a) { return TQxView::FindNext<X>(a); }
    static X* FindLeaf(const ENTITY* e) { return TQxView::FindLeaf<X>(e); }
    static ATTRIB* FindNextLeaf(const ATTRIB* a) { return TQxView::FindNextLeaf(a); }
    static bool Is(const ENTITY* e) { return TQxView::Is<X>(e); }
    static X* ConvertTo(const ENTITY* e) { return TQxView::ConvertTo<X>(e); }
    static ATTRIB* ConvertToAttrib(X* a) { return a; }
    static ENTITY* ConvertToEntity(X* a) { return a; }

protected:
    X* get() const { return m_attrib; }
    void reset(X* attrib = nullptr) { m_attrib = attrib; }
    // The member creators: the view is emptied first and holds the new attribute only
    // when the bracket succeeded (never one its roll-back freed).
    template <class... A>
    bool MakeOn(ENTITY* owner, const A&... args) {
        reset();
        reset(TQxView::Create<X>(owner, args...));
        return !IsNULL();
    }

private:
    static X* Accept(const X* attrib) {
        if (Rule == Ctor::Tests && !Is(attrib)) return nullptr;
        return const_cast<X*>(attrib);
    }

    X* m_attrib = nullptr;
};

// The kind code of a feature name-tag class, read from its level-5 base.
template <class S, KRVTQ::ENameTagAttribType K, TQxNameCopyVariant C, class F>
constexpr KRVTQ::ENameTagAttribType KindOf(const TQxFeatureNameTag<S, K, C, F>*) {
    return K;
}
template <class X>
constexpr KRVTQ::ENameTagAttribType c_kind = KindOf(static_cast<const X*>(nullptr));

// The views of name-tag leaf classes: the own-class constructor keeps the pointer; the one
// from a general name tag keeps it only for a tag of the class's kind.
template <class View, class X>
class LeafBase : public Base<View, X, Ctor::Keeps> {
public:
    using Base<View, X, Ctor::Keeps>::Base;
    // Assigning a pointer stores it untested, as in every view.
    using Base<View, X, Ctor::Keeps>::operator=;
    LeafBase(TQxNameTagAttrib* name)  // NOLINT: views convert implicitly
        : Base<View, X, Ctor::Keeps>(name != nullptr && name->type() == c_kind<X> ? static_cast<X*>(name) : nullptr) {}
};

} // namespace TQxView

// The view's shared members: constructors and both assignments of the base.
#define TQX_VIEW_MEMBERS(ViewBase) \
    using ViewBase::ViewBase;      \
    using ViewBase::operator=;

// The pattern's static names for attribute name <A> (the class name without "TQx").
#define TQX_VIEW_FINDERS(A, X)                                                         \
    static X* Find##A(const ENTITY* e) { return TQxView::Find<X>(e); }                 \
    static X* FindLeaf##A(const ENTITY* e) { return TQxView::FindLeaf<X>(e); }         \
    static X* FindNext##A(const ATTRIB* a) { return TQxView::FindNext<X>(a); }         \
    static X* FindNextLeaf##A(const ATTRIB* a) { return static_cast<X*>(TQxView::FindNextLeaf(a)); } \
    static bool Is##A(const ENTITY* e) { return TQxView::Is<X>(e); }                   \
    static X* ConvertTo##A(const ENTITY* e) { return TQxView::ConvertTo<X>(e); }
