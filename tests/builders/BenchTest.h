#pragma once

// What every builder family's tests share on top of the bench (testkit/BuilderBench.h,
// testkit/NameTable.h, testkit/FailureSweep.h): the checks that report through gtest.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "name/TagUtil.h"
#include "platform/kernel/History.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/AttribTagCallbacks.h"
#include "testkit/BuilderBench.h"
#include "testkit/FailureSweep.h"
#include "testkit/NameTable.h"
#include "testkit/TestNameTags.h"

namespace bench_test {

using namespace tqx_testkit;

// The entity's one name of class T and the feature; none when it has none (a second one
// fails the test).
template <class T>
std::optional<Name> OneNameOf(const ENTITY* e, const KRVTQxFeatureIdentifier& feature) {
    const std::vector<T*> tags = TagsOf<T>(e, feature);
    EXPECT_LE(tags.size(), 1u);
    if (tags.empty()) return std::nullopt;
    return NameOf(tags.front()->GetGenTag());
}

// The pass run with its k-th kernel call failing, for k = 1, 2, ...: every failed pass
// answers false and leaves the names the roots reach and the quick-lookup table as they
// were, until a pass succeeds, which the first failure must not let happen. That pass's
// names stay for the caller to check, with the sweep.
inline TQxFailureSweep ExpectFailedPassesChangeNothing(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots,
                                                       const std::function<bool()>& pass) {
    const TQxFailureSweep sweep = TQxSweepKernelFailures(host, roots, pass);
    EXPECT_EQ(sweep.fault, "");
    EXPECT_TRUE(sweep.succeeded || !sweep.fault.empty()) << "no pass succeeded";
    EXPECT_GT(sweep.failed, 0) << "the pass made no kernel call";
    return sweep;
}

// The builder host (or one derived from it) installed and a history of its own. A family's
// fixture makes its bodies after this SetUp and lets them go in Release, which runs once
// the kernel's test hooks are cleared and before the host and the history go.
template <class Host = TQxBuilderHost>
class HostInHistory : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestNameTags();
        TQxRegisterAttributeTypes();
        host = new Host;
        TagUtil::set_tag_callbacks(host);
        ASSERT_TRUE(api_create_history(stream).ok());
        ASSERT_TRUE(api_set_default_history(stream).ok());
    }
    void TearDown() override {
        KRV::test_clear_hooks();
        KRV::test_fail_callback_allocation(false);
        Release();
        TagUtil::delete_tag_callbacks();
        api_delete_history(stream);
    }
    virtual void Release() {}

    Host* host = nullptr;
    HISTORY_STREAM* stream = nullptr;
};

} // namespace bench_test
