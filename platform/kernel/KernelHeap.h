#pragma once

#include <cstddef>
#include <cstdint>

namespace KRV {

// Base of everything the kernel owns. Objects of derived classes are allocated here,
// and every block is counted so that tests can prove that nothing leaks.
//
// The tracking form takes a memory type, the allocating source file and line, and a
// pointer to that file's allocation index: 0 means "not yet assigned", and the heap
// fills in a fresh positive index the first time the file allocates.
class KRV_heap {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int memoryType, const char* file, int line,
                              int* allocIndex);
    static void operator delete(void* block) noexcept;
    // Used by the language only when a constructor throws inside the tracking form.
    static void operator delete(void* block, int memoryType, const char* file, int line,
                                int* allocIndex) noexcept;

    // Blocks allocated and not yet freed, in all and per allocation index.
    static std::int64_t live_blocks();
    static std::int64_t live_blocks(int allocIndex);
    // The source file that owns an allocation index, or null.
    static const char* index_file(int allocIndex);

protected:
    KRV_heap() = default;
    ~KRV_heap() = default;
};

} // namespace KRV
