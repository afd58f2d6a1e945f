#pragma once

// What the fuzz targets that watch the quick-lookup table share: the recording host,
// installed once, and the way a target stops on a broken invariant.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "name/TagUtil.h"
#include "testkit/RecordingHost.h"
#include "testkit/TestNameTags.h"

// For LLVMFuzzerInitialize: the test name tags registered, the recording host installed.
inline void TQxFuzzInstallHost() {
    RegisterTestNameTags();
    TagUtil::set_tag_callbacks(new TQxRecordingHost);
}

inline TQxRecordingHost& TQxFuzzHost() { return *static_cast<TQxRecordingHost*>(TagUtil::get_tag_callbacks()); }

[[noreturn]] inline void TQxFuzzFail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}
