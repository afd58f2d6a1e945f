#pragma once

// What every builder family's tests share on top of the bench (testkit/BuilderBench.h,
// testkit/NameTable.h, testkit/FailureSweep.h): the checks that report through gtest.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "testkit/BuilderBench.h"
#include "testkit/FailureSweep.h"
#include "testkit/NameTable.h"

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

} // namespace bench_test
