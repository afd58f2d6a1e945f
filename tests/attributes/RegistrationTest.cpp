#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "attributes/AttribClasses.h"
#include "attributes/AttribRegistration.h"
#include "attributes/AttribTypeTable.h"
#include "platform/kernel/Restore.h"

namespace {

// The library's registrations: everything under its root type, and the carriers it
// registers under the kernel's tag type. Type name -> parent type name.
std::multimap<std::string, std::string> LibraryRegistrations() {
    std::multimap<std::string, std::string> found;
    auto walk = [&found](auto& self, const restore_def* parent) -> void {
        for (const restore_def* c = parent->first_child(); c != nullptr; c = c->next_sibling()) {
            found.emplace(c->name(), parent->name());
            self(self, c);
        }
    };
    const restore_def* attrib = restore_def::find("ATTRIB");
    for (const restore_def* c = attrib->first_child(); c != nullptr; c = c->next_sibling())
        if (std::string(c->name()) == "NamingMatching") {
            found.emplace(c->name(), "ATTRIB");
            walk(walk, c);
        }
    const restore_def* tag = restore_def::find("ATTRIB_TAG");
    for (const restore_def* c = tag->first_child(); c != nullptr; c = c->next_sibling()) {
        found.emplace(c->name(), "ATTRIB_TAG");
        walk(walk, c);
    }
    return found;
}

bool RegisteredUnder(const std::multimap<std::string, std::string>& found, const std::string& name,
                     const std::string& parent) {
    auto range = found.equal_range(name);
    return std::any_of(range.first, range.second, [&](const auto& entry) { return entry.second == parent; });
}

} // namespace

TEST(Registration, TheTableHoldsEveryTypeOnceUnderItsParent) {
    // The counts per parent are the library's published list, kept apart from the table.
    const std::map<std::string, std::size_t> perParent = {{"ATTRIB_TAG", 17},        {"NamingMatching", 33},
                                                          {"TQxAttribTagEmbeddedName", 1}, {"TQx_Brep_Name_tag", 58},
                                                          {"TQx_Brep_tag", 3},       {"ATTRIB", 1}};
    std::map<std::string, std::size_t> counted;
    std::set<std::string> classes;
    for (const TQxAttribTypeRow& row : c_attribTypes) {
        ++counted[row.parent];
        EXPECT_TRUE(classes.insert(row.className).second) << row.className;
    }
    EXPECT_EQ(counted, perParent);
    EXPECT_EQ(std::size(c_attribTypes), 113u);
}

TEST(Registration, RegistryAndTableAgree) {
    TQxRegisterAttributeTypes(); // a second call changes nothing
    std::multimap<std::string, std::string> expected;
    for (const TQxAttribTypeRow& row : c_attribTypes) expected.emplace(row.typeName, row.parent);
    const auto found = LibraryRegistrations();
    ASSERT_FALSE(found.empty());
    for (const auto& [name, parent] : found) {
        if (name.rfind("Test_", 0) == 0) continue; // test fixtures
        EXPECT_TRUE(RegisteredUnder(expected, name, parent)) << name << " registered under " << parent;
        // No type registered more often than the table lists it.
        EXPECT_LE(found.count(name), expected.count(name)) << name;
    }
    for (const TQxAttribTypeRow& row : c_attribTypes)
        if (row.built) {
            EXPECT_TRUE(RegisteredUnder(found, row.typeName, row.parent)) << row.className;
        }
}

TEST(Registration, TypeNumbersAreDistinctAndPositive) {
    // Walks the registrations themselves: a type name registered twice (by two classes)
    // has a number per registration.
    std::set<int> numbers;
    std::size_t count = 0;
    auto walk = [&](auto& self, const restore_def* parent) -> void {
        for (const restore_def* c = parent->first_child(); c != nullptr; c = c->next_sibling()) {
            EXPECT_GT(c->type_number(), 0) << c->name();
            numbers.insert(c->type_number());
            ++count;
            self(self, c);
        }
    };
    for (const char* root : {"NamingMatching", "ATTRIB_TAG"}) walk(walk, restore_def::find(root));
    EXPECT_EQ(count + 1, LibraryRegistrations().size()); // the walk reaches every registration
    EXPECT_EQ(numbers.size(), count);
}

TEST(Registration, WithinEachParentTheTableOrderIsKept) {
    // The n-th registration of a type name under a parent stands for the n-th such row.
    auto position = [](const std::string& parent, const std::string& name, int nth) {
        int i = 0;
        for (const TQxAttribTypeRow& row : c_attribTypes) {
            if (parent == row.parent && name == row.typeName && nth-- == 0) return i;
            ++i;
        }
        return -1;
    };
    for (const char* parentName : {"NamingMatching", "TQx_Brep_tag", "TQx_Brep_Name_tag"}) {
        const restore_def* parent = restore_def::find(parentName);
        ASSERT_NE(parent, nullptr) << parentName;
        std::vector<int> order;
        std::map<std::string, int> seen;
        for (const restore_def* c = parent->first_child(); c != nullptr; c = c->next_sibling()) {
            const int p = position(parentName, c->name(), seen[c->name()]++);
            if (p >= 0) order.push_back(p);
        }
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << parentName;
    }
}

// Every built class has its number from the registration, before any object of it is
// made, and an object of it answers that number at its level and at level 0.
TEST(Registration, EachBuiltClassAnswersItsOwnTypeNumber) {
    TQxRegisterAttributeTypes();
    std::set<int> numbers;
    TQxForEachBuiltType([&](auto type, const TQxAttribTypeRow& row) {
        using X = typename decltype(type)::type;
        ASSERT_GT(X::s_typeNumber, 0) << row.className;
        EXPECT_TRUE(numbers.insert(X::s_typeNumber).second) << row.className;
        if constexpr (std::is_default_constructible_v<X> && !std::is_abstract_v<X>) {
            X* object = new X();
            EXPECT_EQ(object->identity(row.level), X::s_typeNumber) << row.className;
            EXPECT_EQ(object->identity(0), X::s_typeNumber) << row.className;
            EXPECT_STREQ(object->type_name(), row.typeName);
            object->lose();
        }
    });
}
