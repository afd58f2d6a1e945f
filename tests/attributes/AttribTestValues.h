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
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"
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

// Where a tag is now: "O", "X", or "lost" (in neither entity's own chain).
inline std::string Place(const ATTRIB* tag, const ENTITY* o, const ENTITY* x) {
    for (const ENTITY* e : {o, x})
        for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
            if (a == tag) return e == o ? "O" : "X";
    return "lost";
}

// The model under `root` saved and restored, outside any history: the restored root, which
// the caller loses; null when either step failed.
inline ENTITY* SavedAndRestored(ENTITY* root) {
    ENTITY_LIST list;
    list.add(root);
    std::vector<unsigned char> bytes;
    ENTITY_LIST back;
    if (!api_save_entity_list(list, bytes).ok() || !api_restore_entity_list(bytes.data(), bytes.size(), back).ok() ||
        back.count() != 1)
        return nullptr;
    return back[0];
}

// A unit block with a recording host (or one derived from it) installed. The process-wide
// switches that tests turn, and the kernel's test hooks, are reset after each test so that
// nothing a test left armed leaks into the next one.
template <class Host>
class NamedBlockWith : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestNameTags();
        host = new Host;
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

    Host* host = nullptr;
    BODY* body = nullptr;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
};

using NamedBlock = NamedBlockWith<TQxRecordingHost>;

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

// The body saved and restored as a model of its own: the restored body (the caller loses
// it), or null when either step failed.
inline BODY* SavedAndRestored(BODY* body) {
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    if (!api_save_entity_list(list, bytes).ok()) return nullptr;
    ENTITY_LIST back;
    if (!api_restore_entity_list(bytes.data(), bytes.size(), back).ok()) return nullptr;
    return static_cast<BODY*>(back[0]);
}

} // namespace attrib_test
