#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kernel/Entity.h"

// A list of distinct entities in order of addition. Removing an entity leaves an empty
// slot, so indices stay valid and a walk with init/next tolerates removal (and sees
// entities added during the walk). count() is the number of slots, empty ones included.
class ENTITY_LIST : public KRV::KRV_heap {
public:
    ENTITY_LIST() = default;
    ENTITY_LIST(const ENTITY_LIST& other);
    ENTITY_LIST& operator=(const ENTITY_LIST& other);
    ~ENTITY_LIST() = default;

    // The entity's index; an entity already present keeps its index. -1 for null.
    int add(const ENTITY* entity);
    void add(const ENTITY_LIST& other);
    // The index the entity had, or -1 when it was not present.
    int remove(const ENTITY* entity);
    int lookup(const ENTITY* entity) const;
    bool contains(const ENTITY* entity) const { return lookup(entity) >= 0; }
    void clear();

    int count() const { return static_cast<int>(m_slots.size()); }
    int iteration_count() const { return m_present; }
    // The entity in slot i; null for an empty slot or an index out of range.
    ENTITY* operator[](int i) const;

    void init() const { m_cursor = 0; }
    // The next entity of the walk, skipping empty slots; null at the end.
    ENTITY* next() const;

private:
    // The index of each present entity: open addressing over a power-of-two table
    // at most half full, one flat array (a save indexes every entity it writes,
    // and a node per entity made that cost more than the writing).
    struct IndexSlot {
        const ENTITY* entity = nullptr; // null: empty
        int index = 0;
    };
    std::size_t home(const ENTITY* entity) const;
    // The slot holding the entity, or the empty slot where it would go.
    std::size_t probe(const ENTITY* entity) const;
    void grow();

    std::vector<ENTITY*> m_slots;
    std::vector<IndexSlot> m_index;
    unsigned m_indexBits = 0;
    int m_present = 0;
    mutable int m_cursor = 0;
};

template <class T> T* KRV::copy_ptr(const ENTITY_LIST& list, const ENTITY* target) {
    return index_as_ptr<T>(target == nullptr ? -1 : list.lookup(target));
}
