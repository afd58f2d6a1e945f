#pragma once

// Small builders and fixtures the attribute tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <initializer_list>
#include <vector>

#include "name/FeatureId.h"
#include "name/GenTag.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "attributes/GenTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "testkit/ModelNames.h"
#include "testkit/RecordingHost.h"
#include "testkit/TestNameTags.h"

namespace attrib_test {

// An identifier of one feature per node, outside any pattern.
inline KRVTQxFeatureIdentifier Id(std::initializer_list<std::uint32_t> nodes) {
    KRVTQxFeatureIdentifier id;
    for (std::uint32_t n : nodes) id.push_back(KRVTQxFeatureId(n, 0xFFFFFFFFu));
    return id;
}
inline KRVTQxFeatureIdentifier Id(std::uint32_t node) { return Id({node}); }

inline KRVTQxGenTag Tag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

inline std::vector<ENTITY*> Entities(ENTITY* body, outcome (*get)(ENTITY*, ENTITY_LIST&)) { return TQxListed(body, get); }

// A unit block with the recording host installed. The process-wide switches that tests
// turn, and the kernel's test hooks, are reset after each test so that nothing a test left
// armed leaks into the next one.
class NamedBlock : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestNameTags();
        host = new TQxRecordingHost;
        TagUtil::set_tag_callbacks(host);
        body = KRV::make_block({0, 0, 0}, {1, 1, 1});
        faces = TQxListed<FACE>(body, api_get_faces);
        edges = TQxListed<EDGE>(body, api_get_edges);
        vertices = TQxListed<VERTEX>(body, api_get_vertices);
    }
    void TearDown() override {
        KRV::test_clear_hooks();
        TQxGenTagSwitches::SetSplitDisabled(false);
        TQxGenTagSwitches::SetCopyDisabled(false);
        KRVTQxGenTag::ResetPTMergeHandler();
        body->lose();
        TagUtil::delete_tag_callbacks();
    }

    TQxRecordingHost* host = nullptr;
    BODY* body = nullptr;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
};

// A block in a history of its own, whose making cannot be undone, with the recording
// host installed; `bodies` are the roots whose names the table must hold.
class BlockInHistory : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestNameTags();
        host = new TQxRecordingHost;
        TagUtil::set_tag_callbacks(host);
        ASSERT_TRUE(api_create_history(stream).ok());
        ASSERT_TRUE(api_set_default_history(stream).ok());
        bodies.push_back(KRV::make_block({0, 0, 0}, {1, 1, 1}));
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    void TearDown() override {
        KRVTQxGenTag::ResetPTMergeHandler();
        for (ENTITY* b : bodies) api_del_entity(b);
        TagUtil::delete_tag_callbacks();
        api_delete_history(stream);
    }
    std::string Mismatch() const { return TQxTableMismatch(*host, bodies); }

    TQxRecordingHost* host = nullptr;
    HISTORY_STREAM* stream = nullptr;
    std::vector<ENTITY*> bodies;
};

} // namespace attrib_test
