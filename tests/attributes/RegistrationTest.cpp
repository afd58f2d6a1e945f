#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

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

TEST(Registration, GeneratedNamesAndMarksAreRegisteredInTableOrder) {
    const std::multimap<std::string, std::string> found = LibraryRegistrations();
    const TQxRegisteredTypeRow built[] = {
        {"NamingMatching", "TQx_Dup_Attrib", "TQxDupAttrib"},
        {"NamingMatching", "TQx_GenTag_Disambiguation_Attrib", "TQxGenTagDisambiguationAttrib"},
        {"NamingMatching", "TQx_Immediate_Matched_Entity", "TQxImmediateMatchedAttrib"},
        {"NamingMatching", "TQx_Matched_Entity", "TQxMatchedAttrib"},
        {"NamingMatching", "TQx_Order_Count_Attrib", "TQxOrderCountAttrib"},
        {"TQx_Brep_Name_tag", "TQx_base_face_tag", "TQxBaseTagAttrib"},
        {"TQx_Brep_Name_tag", "TQx_Generated_Brep_tag", "TQxGenTagAttrib"},
        {"TQx_Brep_Name_tag", "TQx_LoftedFlange_Brep_tag", "TQxLoftedFlangeOrderedGenTagAttrib"},
        {"TQx_Brep_Name_tag", "TQx_Loft_Surface_Brep_tag", "TQxOrderedGenTagAttrib"},
        {"TQx_Brep_Name_tag", "TQx_Sweep_Generated_Brep_tag", "TQxSweepGenTagAttrib"},
    };
    for (const TQxRegisteredTypeRow& row : built) {
        auto range = found.equal_range(row.typeName);
        bool match = false;
        for (auto it = range.first; it != range.second; ++it) match = match || it->second == row.parent;
        EXPECT_TRUE(match) << row.typeName;
    }

    // Within each parent, the registrations follow the table.
    auto position = [](const std::string& parent, const std::string& name) {
        int i = 0;
        for (const TQxRegisteredTypeRow& row : c_registeredTypes) {
            if (parent == row.parent && name == row.typeName) return i;
            ++i;
        }
        return -1;
    };
    for (const char* parentName : {"NamingMatching", "TQx_Brep_tag", "TQx_Brep_Name_tag"}) {
        const restore_def* parent = restore_def::find(parentName);
        ASSERT_NE(parent, nullptr) << parentName;
        std::vector<int> order;
        for (const restore_def* c = parent->first_child(); c != nullptr; c = c->next_sibling()) {
            const int p = position(parentName, c->name());
            if (p >= 0) order.push_back(p);
        }
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << parentName;
    }
}
