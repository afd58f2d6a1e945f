/*
 * Turns a call's argument list into one line of text, choosing each argument's form at compile
 * time from its static type. ArgumentsText joins what CallText gives for each argument; CallText
 * calls itself for list elements and hands known value types to the ValueText overloads.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "name/TagCallbacksBase.h"

// Compact text of the arguments of a recorded service call: numbers as numbers, pointers
// as "null" or "@" and the address, names and keys by their values, vectors as
// "[a b c]", anything else by its address.
namespace tqx_testkit {

std::string PointerText(const void* p);
std::string NumberText(double v);
std::string ValueText(const KRVTQxEmbeddedName& name);
std::string ValueText(const KRVTQxFeatureId& id);
std::string ValueText(const KRVTQxGUID& guid);
std::string ValueText(const KRVTQxQuickLookupIndex& key);
std::string ValueText(const KRVTQxGenTag& tag);
std::string ValueText(const PdGePoint3d& p);
std::string ValueText(const PdGeVector3d& v);
std::string ValueText(const PdGePoint2d& p);
std::string ValueText(const std::wstring& text);

// sizeof fails to substitute for a type that is only declared, which selects the false case. The
// answer is fixed at first use, so defining the type later in the same source doesn't change it.
template <class T, class = void>
struct IsComplete : std::false_type {};
template <class T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// Having begin() isn't enough: the type must be or derive from a vector or TQxFeatureIdSequence,
// so a map prints as an address.
template <class T, class = void>
struct IsSequence : std::false_type {};
template <class T>
struct IsSequence<T, std::void_t<typename T::value_type, decltype(std::declval<const T&>().begin())>>
    : std::bool_constant<std::is_base_of_v<std::vector<typename T::value_type>, T> ||
                         std::is_base_of_v<TQxFeatureIdSequence, T>> {};

// Branch order matters: bool is also integral and would print as 1, and completeness must be
// settled before IsSequence, whose is_base_of test needs a complete class.
template <class T>
std::string CallText(const T& v) {
    if constexpr (std::is_pointer_v<T>) {
        return PointerText(static_cast<const void*>(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberText(v);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else if constexpr (!IsComplete<T>::value) {
        return PointerText(&v);
    } else if constexpr (std::is_same_v<T, KRVTQxEmbeddedName> || std::is_same_v<T, KRVTQxFeatureId> ||
                         std::is_same_v<T, KRVTQxGUID> || std::is_same_v<T, KRVTQxQuickLookupIndex> ||
                         std::is_same_v<T, KRVTQxGenTag> || std::is_same_v<T, PdGePoint3d> ||
                         std::is_same_v<T, PdGeVector3d> || std::is_same_v<T, PdGePoint2d> ||
                         std::is_same_v<T, std::wstring>) {
        return ValueText(v);
    } else if constexpr (IsSequence<T>::value) {
        std::string s = "[";
        for (const auto& e : v) {
            // Size 1 means only the bracket is there, so no space precedes the first element: 1,
            // 2, 3 gives [1 2 3], an empty list [].
            s += (s.size() > 1 ? " " : "") + CallText(e);
        }
        return s + "]";
    } else {
        return PointerText(&v);
    }
}

// "a, b, c".
template <class... A>
std::string ArgumentsText(const A&... args) {
    // An empty string marks the first argument, which works because CallText never returns empty
    // text; no arguments give an empty string.
    std::string s;
    ((s += (s.empty() ? "" : ", ") + CallText(args)), ...);
    return s;
}

} // namespace tqx_testkit
