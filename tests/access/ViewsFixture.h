#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/RecordingHost.h"
#include "testkit/TestNameTags.h"

inline KRVTQxFeatureIdentifier Id(std::initializer_list<std::uint32_t> nodes) {
    KRVTQxFeatureIdentifier id;
    for (std::uint32_t n : nodes) id.push_back(KRVTQxFeatureId(n, KRVTQxFeatureId::c_noArrayElem));
    return id;
}

template <class T>
std::vector<T*> ListOf(const ENTITY_LIST& list) {
    std::vector<T*> out;
    list.init();
    while (ENTITY* e = list.next()) out.push_back(static_cast<T*>(e));
    return out;
}

// A unit block with the recording host installed; the test hooks are cleared after each
// test so that a fault left armed cannot leak into the next one.
class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestNameTags();
        host = new TQxRecordingHost;
        TagUtil::set_tag_callbacks(host);
        body = KRV::make_block({0, 0, 0}, {1, 1, 1});
        ENTITY_LIST f, e, v;
        api_get_faces(body, f);
        api_get_edges(body, e);
        api_get_vertices(body, v);
        faces = ListOf<FACE>(f);
        edges = ListOf<EDGE>(e);
        vertices = ListOf<VERTEX>(v);
    }
    void TearDown() override {
        KRV::test_clear_hooks();
        body->lose();
        TagUtil::delete_tag_callbacks();
    }
    static int AttribCount(const ENTITY* e) {
        int n = 0;
        for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next()) ++n;
        return n;
    }

    TQxRecordingHost* host = nullptr;
    BODY* body = nullptr;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
};
