#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/sheetmetal/TagBldrBend.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "testkit/SheetMetalBench.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/BenchTest.h"

namespace bend_test {

using namespace bench_test;

// The builder host installed and a history of its own, whose making is pruned; the
// fixtures are made inside it, so a failed pass can be compared with what was there.
class BendTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestNameTags();
        TQxRegisterAttributeTypes();
        host = new TQxBuilderHost;
        TagUtil::set_tag_callbacks(host);
        ASSERT_TRUE(api_create_history(stream).ok());
        ASSERT_TRUE(api_set_default_history(stream).ok());
    }
    void Settle() {
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    void TearDown() override {
        KRV::test_clear_hooks();
        owned.clear();
        roots.clear();
        TagUtil::delete_tag_callbacks();
        api_delete_history(stream);
    }
    template <class T, class... A>
    T& Make(A&&... args) {
        auto made = std::make_shared<T>(std::forward<A>(args)...);
        owned.push_back(made);
        roots.push_back(made->body);
        return *made;
    }

    const KRVTQxFeatureIdentifier feature = Id(7);
    TQxBuilderHost* host = nullptr;
    HISTORY_STREAM* stream = nullptr;
    std::vector<std::shared_ptr<void>> owned;
    // Every body made, whose names the table must hold.
    std::vector<ENTITY*> roots;
};

} // namespace bend_test
