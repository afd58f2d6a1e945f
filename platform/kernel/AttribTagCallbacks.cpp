/*
 * Supplies the counted allocator for callbacks, the lists that own registered callbacks, and the
 * detached copy of a tag. Creating a callback goes through vorn_allocate and deleting it through
 * vorn_discard, which share the live block count. A list takes ownership in add and deletes in
 * remove.
 */
#include "platform/kernel/AttribTagCallbacks.h"

#include <algorithm>
#include <new>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EntityInternals.h"

namespace {
bool g_failAllocation = false;
std::int64_t g_liveBlocks = 0;
} // namespace

void* vorn_allocate(std::size_t size, int /*memoryCall*/, int /*flags*/) {
    if (g_failAllocation) return nullptr;
    void* block = ::operator new(size, std::nothrow);
    if (block != nullptr) ++g_liveBlocks;
    return block;
}

void vorn_discard(void* block, int /*memoryCall*/, int /*flags*/) {
    // Null returns before the count drops, so the count follows real blocks only.
    if (block == nullptr) return;
    --g_liveBlocks;
    ::operator delete(block);
}

void KRV::test_fail_callback_allocation(bool fail) { g_failAllocation = fail; }
std::int64_t KRV::live_callback_blocks() { return g_liveBlocks; }

// ---- callbacks and their lists

toolkit_callback::~toolkit_callback() = default;

// Being noexcept, this may return null, and the new expression then skips the constructor and
// yields null.
void* toolkit_callback::operator new(std::size_t size) noexcept { return vorn_allocate(size, 13, 0); }
void toolkit_callback::operator delete(void* block) noexcept { vorn_discard(block, 13, 0); }

void toolkit_callback_list::add(toolkit_callback* callback) {
    // The flag sits in the callback, not in the list, so a callback held by one list is refused by
    // another and has a single owner.
    if (callback == nullptr || callback->m_listed) return;
    callback->m_listed = true;
    m_members.push_back(callback);
}

void toolkit_callback_list::remove(toolkit_callback* callback) {
    const auto found = std::find(m_members.begin(), m_members.end(), callback);
    if (callback == nullptr || found == m_members.end()) return;
    // Erased first, so the list no longer holds the callback while its destructor runs.
    m_members.erase(found);
    delete callback;
}

bool toolkit_callback_list::contains(const toolkit_callback* callback) const {
    return std::find(m_members.begin(), m_members.end(), callback) != m_members.end();
}

ATTRIB_TAG* attrib_tag_callbacks::make_progenitor_tag(ENTITY*) { return nullptr; }
ATTRIB_TAG* attrib_tag_callbacks::copy_progenitor_tag(ENTITY*) { return nullptr; }

std::vector<attrib_tag_callbacks*> attrib_tag_callbacks_list::callbacks() const {
    std::vector<attrib_tag_callbacks*> out;
    // The cast relies on this list being given attrib_tag_callbacks only; add itself accepts any
    // toolkit_callback.
    for (toolkit_callback* c : members()) out.push_back(static_cast<attrib_tag_callbacks*>(c));
    return out;
}

attrib_tag_callbacks_list& get_attrib_tag_callbacks_list() {
    // Created on first use and not destroyed at exit, so it stays usable while other statics are
    // torn down.
    static attrib_tag_callbacks_list* list = new attrib_tag_callbacks_list;
    return *list;
}

// ---- the tag's copy

ATTRIB_TAG* ATTRIB_TAG::copy() const {
    auto* c = static_cast<ATTRIB_TAG*>(make_copy());
    // A copy of an attribute remembers its source's place; this one is new and belongs
    // nowhere until the operation moves it.
    EntityInternals::forget_place(c);
    return c;
}

void EntityInternals::forget_place(ATTRIB* attrib) {
    // Clearing the links of an attached attribute would leave its neighbours pointing at it.
    if (attrib->m_attached) return;
    attrib->m_owner = nullptr;
    attrib->m_next = attrib->m_previous = nullptr;
}

void ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB::start_stage(std::int32_t) {}
void ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB::end_stage(std::int32_t) {}
