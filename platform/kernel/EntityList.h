#pragma once

#include <unordered_map>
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
    int iteration_count() const { return static_cast<int>(m_index.size()); }
    // The entity in slot i; null for an empty slot or an index out of range.
    ENTITY* operator[](int i) const;

    void init() const { m_cursor = 0; }
    // The next entity of the walk, skipping empty slots; null at the end.
    ENTITY* next() const;

private:
    std::vector<ENTITY*> m_slots;
    std::unordered_map<const ENTITY*, int> m_index;
    mutable int m_cursor = 0;
};

template <class T> T* KRV::copy_ptr(const ENTITY_LIST& list, const ENTITY* target) {
    return index_as_ptr<T>(target == nullptr ? -1 : list.lookup(target));
}
