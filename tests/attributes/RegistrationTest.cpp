#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "attributes/AttribRegistration.h"
#include "platform/kernel/Restore.h"
#include "tests/attributes/RegisteredTypes.h"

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

} // namespace

TEST(Registration, EveryRegisteredTypeIsInTheTableUnderItsParent) {
    TQxRegisterAttributeTypes(); // a second call changes nothing
    std::multimap<std::string, std::string> expected;
    for (const TQxRegisteredTypeRow& row : c_registeredTypes) expected.emplace(row.typeName, row.parent);
    const auto found = LibraryRegistrations();
    ASSERT_FALSE(found.empty());
    for (const auto& [name, parent] : found) {
        if (name.rfind("Test_", 0) == 0) continue; // test fixtures
        auto range = expected.equal_range(name);
        bool match = false;
        for (auto it = range.first; it != range.second; ++it) match = match || it->second == parent;
        EXPECT_TRUE(match) << name << " registered under " << parent;
    }
    // No type registered more often than the table lists it.
    for (const auto& [name, parent] : found)
        if (name.rfind("Test_", 0) != 0) {
            EXPECT_LE(found.count(name), expected.count(name)) << name;
        }
}

TEST(Registration, TypeNumbersAreDistinctAndPositive) {
    std::set<int> numbers;
    std::size_t count = 0;
    for (const auto& [name, parent] : LibraryRegistrations()) {
        (void)parent;
        const restore_def* def = restore_def::find(name.c_str());
        ASSERT_NE(def, nullptr);
        EXPECT_GT(def->type_number(), 0);
        numbers.insert(def->type_number());
        ++count;
    }
    EXPECT_EQ(numbers.size(), count);
}
