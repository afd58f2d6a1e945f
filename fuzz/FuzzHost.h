#pragma once

// What the fuzz targets that watch the quick-lookup table share: the recording host,
// installed once, the reading of the input's bytes, the heap counts an input must leave
// as it found them, and the way a target stops on a broken invariant.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "name/TagUtil.h"
#include "platform/kernel/AttribTagCallbacks.h"
#include "platform/kernel/KernelHeap.h"
#include "testkit/RecordingHost.h"
#include "testkit/TestNameTags.h"

// For LLVMFuzzerInitialize: the test name tags registered, the recording host installed.
inline void TQxFuzzInstallHost() {
    RegisterTestNameTags();
    TagUtil::set_tag_callbacks(new TQxRecordingHost);
}

inline TQxRecordingHost& TQxFuzzHost() { return *static_cast<TQxRecordingHost*>(TagUtil::get_tag_callbacks()); }

[[noreturn]] inline void TQxFuzzFail(const std::string& what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "%s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

// The input read front to back; past its end every byte reads 0.
class TQxFuzzBytes {
public:
    TQxFuzzBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool More() const { return m_at < m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A number below n (0, reading nothing, when n is 0 or 1).
    std::size_t Pick(std::size_t n) { return n <= 1 ? 0 : Byte() % n; }
    bool Bit() { return (Byte() & 1) != 0; }
    std::uint32_t Word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
        return w;
    }
    // Mostly one of the usual values, now and then any word.
    std::uint32_t Usual(std::initializer_list<std::uint32_t> usual) {
        const std::uint8_t b = Byte();
        return b < 0xF0 ? usual.begin()[b % usual.size()] : Word();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The kernel's live blocks and the callback allocator's, taken before an input: its
// teardown must leave both as they were.
class TQxFuzzHeap {
public:
    void ExpectBack() const {
        const std::int64_t blocks = KRV::KRV_heap::live_blocks() - m_blocks;
        const std::int64_t callbacks = KRV::live_callback_blocks() - m_callbacks;
        if (blocks != 0 || callbacks != 0)
            TQxFuzzFail("kernel blocks leaked:", std::to_string(blocks) + " blocks, " + std::to_string(callbacks) +
                                                     " callback blocks");
    }

private:
    std::int64_t m_blocks = KRV::KRV_heap::live_blocks();
    std::int64_t m_callbacks = KRV::live_callback_blocks();
};
