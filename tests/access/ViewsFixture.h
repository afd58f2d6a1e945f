/*
 * Gives the access tests a common fixture with an attribute counter, and a template that turns a
 * kernel list into a typed vector.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/RecordingHost.h"
#include "testkit/TestNameTags.h"
#include "tests/attributes/AttribTestValues.h"

using attrib_test::Id;

// The cast is unchecked, so T must fit every entity in the list.
template <class T>
std::vector<T*> ListOf(const ENTITY_LIST& list) {
    std::vector<T*> out;
    list.init();
    while (ENTITY* e = list.next()) out.push_back(static_cast<T*>(e));
    return out;
}

// The attribute tests' named block: the recording host, a unit block and its topology.
class ViewsTest : public attrib_test::NamedBlock {
protected:
    // Counts the whole chain, whatever the attribute types; e must not be null.
    static int AttribCount(const ENTITY* e) {
        int n = 0;
        for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next()) ++n;
        return n;
    }
};
