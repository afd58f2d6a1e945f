#pragma once

// The table of attribute types (AttribTypes.def) as data and as a loop over the built
// classes. Row order is the table's.

#include <cstddef>
#include <type_traits>

#include "attributes/NameTagType.h"

#define TQX_ATTRIB_TYPE(Class, Type, Parent, Level, Kind, Built) class Class;
#include "attributes/AttribTypes.def"
#undef TQX_ATTRIB_TYPE

struct TQxAttribTypeRow {
    const char* className;
    const char* typeName;
    const char* parent; // type name of the parent: a library type, "ATTRIB" or "ATTRIB_TAG"
    int level;
    int kind; // the name-tag kind code, -1 for classes that are no name tags
    bool built;
};

inline constexpr TQxAttribTypeRow c_attribTypes[] = {
#define TQX_ATTRIB_TYPE(Class, Type, Parent, Level, Kind, Built) {#Class, Type, Parent, Level, Kind, Built != 0},
#include "attributes/AttribTypes.def"
#undef TQX_ATTRIB_TYPE
};

// Stands for a class in a loop over the table, also while the class is still incomplete.
template <class X>
struct TQxAttribType {
    using type = X;
};

namespace TQxAttribTableDetail {
template <class X, class = void>
struct HasKind : std::false_type {};
template <class X>
struct HasKind<X, std::void_t<decltype(X::c_kind)>> : std::true_type {};

// A built row's level and kind are checked against its class (its type name by the
// registration test); a row not built names no member of its class.
template <bool Built>
struct IfBuilt {
    template <class X, int Level, int Kind, class F>
    static void Apply(F&, const TQxAttribTypeRow&) {}
};
template <>
struct IfBuilt<true> {
    template <class X, int Level, int Kind, class F>
    static void Apply(F& f, const TQxAttribTypeRow& row) {
        static_assert(X::c_level == Level, "the table gives another identity level");
        if constexpr (HasKind<X>::value) static_assert(X::c_kind == Kind, "the table gives another kind code");
        f(TQxAttribType<X>{}, row);
    }
};
} // namespace TQxAttribTableDetail

// Calls f(TQxAttribType<X>{}, row) for each built class X in table order. The classes must
// be complete where this is instantiated (include attributes/AttribClasses.h).
template <class F>
void TQxForEachBuiltType(F&& f) {
    std::size_t i = 0;
#define TQX_ATTRIB_TYPE(Class, Type, Parent, Level, Kind, Built)                                     \
    TQxAttribTableDetail::IfBuilt<(Built) != 0>::Apply<Class, Level, Kind>(f, c_attribTypes[i]);          \
    ++i;
#include "attributes/AttribTypes.def"
#undef TQX_ATTRIB_TYPE
}
