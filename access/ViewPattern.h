#pragma once

#include <type_traits>
#include <utility>

#include "attributes/NameTagAttrib.h"
#include "name/ChangePolicy.h"
#include "platform/kernel/Attrib.h"

class ENTITY;

// The shape every accessor view shares: one non-owning pointer to an attribute of class X,
// the searches by X's key, the identity test, and changes run inside the kernel's API
// bracket. A view adds its own names as one-line forwards.
namespace TQxView {

// Runs a change as one kernel API call; an error is answered as false after the
// roll-back (interruptions and the unrecoverable base error are raised again).
template <class F>
bool Change(F&& body) {
    return TQxRunChange<TQxOnError::eAnswerFalse>(std::forward<F>(body));
}

// The same inside a partition scope on `entity`, the outer scope.
template <class F>
bool ChangeInPartition(ENTITY* entity, F&& body) {
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, std::forward<F>(body));
}

// The searches by class are the attribute pattern's.
template <class X>
X* Find(const ENTITY* entity) {
    return X::FindOn(entity);
}
template <class X>
X* FindNext(const ATTRIB* attrib) {
    return X::FindNextOn(attrib);
}
template <class X>
X* FindLeaf(const ENTITY* entity) {
    return X::FindLeafOn(entity);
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

// The views of name-tag leaf classes: the own-class constructor keeps the pointer; the one
// from a general name tag keeps it only for a tag of the class's kind.
template <class View, class X>
class LeafBase : public Base<View, X, Ctor::Keeps> {
public:
    using Base<View, X, Ctor::Keeps>::Base;
    // Assigning a pointer stores it untested, as in every view.
    using Base<View, X, Ctor::Keeps>::operator=;
    LeafBase(TQxNameTagAttrib* name)  // NOLINT: views convert implicitly
        : Base<View, X, Ctor::Keeps>(name != nullptr && name->type() == X::c_kind ? static_cast<X*>(name) : nullptr) {}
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
