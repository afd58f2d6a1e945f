/*
 * Pairs a vector of slots, whose positions are the entities' numbers, with a hash table from
 * address to slot number. Adding, removing and looking up go through probe, which needs a table
 * with an empty slot in it: add grows the table before probing, and the other two return early
 * when nothing is present. Walking reads the slots alone and shares one cursor per list.
 */
#include "platform/kernel/EntityList.h"

ENTITY_LIST::ENTITY_LIST(const ENTITY_LIST& other) : KRV::KRV_heap() { add(other); }

ENTITY_LIST& ENTITY_LIST::operator=(const ENTITY_LIST& other) {
    if (this != &other) {
        clear();
        // Empty slots of the source are skipped, so a copy is compact: slots A, empty, B become A
        // at 0 and B at 1.
        add(other);
    }
    return *this;
}

std::size_t ENTITY_LIST::home(const ENTITY* entity) const {
    // Fibonacci hashing of the address without its always-zero low bits.
    const std::uint64_t a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entity)) >> 4;
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) >> (64 - m_indexBits));
}

std::size_t ENTITY_LIST::probe(const ENTITY* entity) const {
    const std::size_t mask = m_index.size() - 1;
    std::size_t s = home(entity);
    while (m_index[s].entity != nullptr && m_index[s].entity != entity) s = (s + 1) & mask;
    return s;
}

void ENTITY_LIST::grow() {
    std::vector<IndexSlot> old;
    old.swap(m_index);
    // The first growth gives 16 slots and each later one doubles the table. Slot numbers travel
    // with their entries, so indices handed out earlier still hold.
    m_indexBits = m_indexBits == 0 ? 4 : m_indexBits + 1;
    m_index.assign(std::size_t{1} << m_indexBits, IndexSlot{});
    for (const IndexSlot& slot : old)
        if (slot.entity != nullptr) m_index[probe(slot.entity)] = slot;
}

int ENTITY_LIST::add(const ENTITY* entity) {
    if (entity == nullptr) return -1;
    // Growing comes first because it would invalidate the reference taken below. With 16 slots,
    // the ninth entity gives 18 > 16 and the table goes to 32.
    if (2 * (static_cast<std::size_t>(m_present) + 1) > m_index.size()) grow();
    IndexSlot& slot = m_index[probe(entity)];
    if (slot.entity == nullptr) {
        slot = IndexSlot{entity, count()};
        ++m_present;
        m_slots.push_back(const_cast<ENTITY*>(entity));
    }
    return slot.index;
}

void ENTITY_LIST::add(const ENTITY_LIST& other) {
    for (ENTITY* e : other.m_slots) add(e);
}

int ENTITY_LIST::remove(const ENTITY* entity) {
    if (entity == nullptr || m_present == 0) return -1;
    std::size_t s = probe(entity);
    if (m_index[s].entity == nullptr) return -1;
    const int index = m_index[s].index;
    m_slots[static_cast<std::size_t>(index)] = nullptr;
    --m_present;
    // Backward shift: later entries of the run that may move into the gap do, so
    // that no probe meets an empty slot before its entity.
    const std::size_t mask = m_index.size() - 1;
    // In 16 slots with the gap at 15, an entry at 0 whose home is 15 gives 1 >= 1 and moves; one
    // whose home is 0 gives 0 >= 1 and stays.
    for (std::size_t next = (s + 1) & mask; m_index[next].entity != nullptr; next = (next + 1) & mask) {
        const std::size_t want = home(m_index[next].entity);
        // The entry at `next` may fill the gap at s unless its home lies in (s, next].
        if (((next - want) & mask) >= ((next - s) & mask)) {
            m_index[s] = m_index[next];
            s = next;
        }
    }
    m_index[s] = IndexSlot{};
    return index;
}

int ENTITY_LIST::lookup(const ENTITY* entity) const {
    if (entity == nullptr || m_present == 0) return -1;
    const IndexSlot& slot = m_index[probe(entity)];
    return slot.entity == nullptr ? -1 : slot.index;
}

void ENTITY_LIST::clear() {
    m_slots.clear();
    m_index.clear();
    m_indexBits = 0;
    m_present = 0;
    m_cursor = 0;
}

ENTITY* ENTITY_LIST::operator[](int i) const {
    if (i < 0 || i >= count()) return nullptr;
    return m_slots[static_cast<std::size_t>(i)];
}

ENTITY* ENTITY_LIST::next() const {
    while (m_cursor < count()) {
        // The cursor moves on before the return, so removing the entity just handed out does not
        // disturb the walk.
        ENTITY* e = m_slots[static_cast<std::size_t>(m_cursor++)];
        if (e != nullptr) return e;
    }
    return nullptr;
}
