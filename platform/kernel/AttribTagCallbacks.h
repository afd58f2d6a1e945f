#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ENTITY;
class ATTRIB_TAG;

// The callback allocator: blocks for callbacks, counted apart from the kernel heap.
// `memoryCall` says which kind of block it is (13: a callback); the stand-in keeps no
// per-kind pools. Null when the test switch below is on.
void* vorn_allocate(std::size_t size, int memoryCall, int flags);
void vorn_discard(void* block, int memoryCall, int flags);

namespace KRV {
// Test switch: while on, vorn_allocate answers null.
void test_fail_callback_allocation(bool fail);
// Callback blocks allocated and not yet discarded.
std::int64_t live_callback_blocks();
} // namespace KRV

// The base of everything the kernel calls back during an operation. Allocated through
// the callback allocator; a failed allocation makes `new` answer null.
class toolkit_callback {
public:
    toolkit_callback() = default;
    virtual ~toolkit_callback();
    toolkit_callback(const toolkit_callback&) = default;
    toolkit_callback& operator=(const toolkit_callback&) = default;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

private:
    friend class toolkit_callback_list;
    bool m_listed = false;
};

// A process-wide list of callbacks in order of addition. Adding one that is already
// listed does nothing; removing takes a listed callback out and deletes it (one that was
// never added is left alone: the list owns only its members).
class toolkit_callback_list {
public:
    virtual void add(toolkit_callback* callback);
    virtual void remove(toolkit_callback* callback);

    const std::vector<toolkit_callback*>& members() const { return m_members; }
    bool contains(const toolkit_callback* callback) const;

protected:
    toolkit_callback_list() = default;
    ~toolkit_callback_list() = default;

private:
    std::vector<toolkit_callback*> m_members;
};

// What a modelling operation asks of the library for each input entity: a carrier for an
// entity it is about to change or consume (slot 1), and a copy of the carrier an entity
// already has (slot 2). Null means none.
class attrib_tag_callbacks : public toolkit_callback {
public:
    attrib_tag_callbacks() = default;
    virtual ATTRIB_TAG* make_progenitor_tag(ENTITY* entity);
    virtual ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity);
};

class attrib_tag_callbacks_list : public toolkit_callback_list {
public:
    // The registered attribute-tag callbacks, in order of addition.
    std::vector<attrib_tag_callbacks*> callbacks() const;

private:
    friend attrib_tag_callbacks_list& get_attrib_tag_callbacks_list();
    attrib_tag_callbacks_list() = default;
};

attrib_tag_callbacks_list& get_attrib_tag_callbacks_list();

// What the kernel tells the application while a tweak with reblend runs in stages: a
// stage (the kernel's number: 0, 1, 2) starts, and it ends. Made through the callback
// allocator like every callback (a failed allocation makes `new` answer null); the
// default answers nothing.
class ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB : public toolkit_callback {
public:
    ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB() = default;
    virtual void start_stage(std::int32_t stage);
    virtual void end_stage(std::int32_t stage);
};
