/*
 * Wraps the global heap with a small header per block and a process-wide book of live counts. Both
 * forms of new end in allocate(), which writes the index into the header and counts the block;
 * delete reads the index back to undo exactly that count. The book also maps each index to the
 * file that first asked for it.
 */
#include "platform/kernel/KernelHeap.h"

#include <new>
#include <string>
#include <vector>

namespace KRV {
namespace {

// Each block carries a header with its allocation index, so that delete can keep the
// per-index count without a lookup. The header keeps the block maximally aligned.
struct alignas(alignof(std::max_align_t)) BlockHeader {
    int allocIndex;
};

// liveByIndex and files grow together, one slot per index, so an index valid in one is valid in
// the other.
struct HeapBook {
    std::int64_t live = 0;
    std::vector<std::int64_t> liveByIndex{0}; // slot 0: untracked blocks
    std::vector<std::string> files{""};
};

HeapBook& book() {
    static HeapBook* b = new HeapBook; // never destroyed: blocks may be freed at exit
    return *b;
}

void* allocate(std::size_t size, int index) {
    // If this throws, no count has changed yet.
    auto* header = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + size));
    header->allocIndex = index;
    HeapBook& b = book();
    ++b.live;
    ++b.liveByIndex[static_cast<std::size_t>(index)];
    return header + 1;
}

} // namespace

void* KRV_heap::operator new(std::size_t size) { return allocate(size, 0); }

void* KRV_heap::operator new(std::size_t size, int, const char* file, int, int* allocIndex) {
    HeapBook& b = book();
    int index = 0;
    if (allocIndex != nullptr) {
        // An index outside the table counts as unassigned. Slot 0 is taken from the start, so the
        // first file gets 1 and the second 2.
        if (*allocIndex <= 0 || static_cast<std::size_t>(*allocIndex) >= b.files.size()) {
            b.files.emplace_back(file != nullptr ? file : "");
            b.liveByIndex.push_back(0);
            *allocIndex = static_cast<int>(b.files.size() - 1);
        }
        index = *allocIndex;
    }
    return allocate(size, index);
}

void KRV_heap::operator delete(void* block) noexcept {
    if (block == nullptr) return;
    // Steps back over the header that allocate() put in front of the block.
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    HeapBook& b = book();
    --b.live;
    --b.liveByIndex[static_cast<std::size_t>(header->allocIndex)];
    ::operator delete(header);
}

void KRV_heap::operator delete(void* block, int, const char*, int, int*) noexcept {
    KRV_heap::operator delete(block);
}

std::int64_t KRV_heap::live_blocks() { return book().live; }

std::int64_t KRV_heap::live_blocks(int allocIndex) {
    const HeapBook& b = book();
    // Index 0 is accepted here and gives the untracked count, whereas index_file(0) gives null.
    if (allocIndex < 0 || static_cast<std::size_t>(allocIndex) >= b.liveByIndex.size()) return 0;
    return b.liveByIndex[static_cast<std::size_t>(allocIndex)];
}

const char* KRV_heap::index_file(int allocIndex) {
    const HeapBook& b = book();
    if (allocIndex <= 0 || static_cast<std::size_t>(allocIndex) >= b.files.size()) return nullptr;
    // Use the pointer before another file is registered: growing the vector may move the strings.
    return b.files[static_cast<std::size_t>(allocIndex)].c_str();
}

} // namespace KRV
