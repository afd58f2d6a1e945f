#include "platform/kernel/EntityList.h"

ENTITY_LIST::ENTITY_LIST(const ENTITY_LIST& other) : KRV::KRV_heap() { add(other); }

ENTITY_LIST& ENTITY_LIST::operator=(const ENTITY_LIST& other) {
    if (this != &other) {
        clear();
        add(other);
    }
    return *this;
}

int ENTITY_LIST::add(const ENTITY* entity) {
    if (entity == nullptr) return -1;
    auto [it, inserted] = m_index.emplace(entity, count());
    if (inserted) m_slots.push_back(const_cast<ENTITY*>(entity));
    return it->second;
}

void ENTITY_LIST::add(const ENTITY_LIST& other) {
    for (ENTITY* e : other.m_slots) add(e);
}

int ENTITY_LIST::remove(const ENTITY* entity) {
    auto it = m_index.find(entity);
    if (it == m_index.end()) return -1;
    const int index = it->second;
    m_slots[static_cast<std::size_t>(index)] = nullptr;
    m_index.erase(it);
    return index;
}

int ENTITY_LIST::lookup(const ENTITY* entity) const {
    auto it = m_index.find(entity);
    return it == m_index.end() ? -1 : it->second;
}

void ENTITY_LIST::clear() {
    m_slots.clear();
    m_index.clear();
    m_cursor = 0;
}

ENTITY* ENTITY_LIST::operator[](int i) const {
    if (i < 0 || i >= count()) return nullptr;
    return m_slots[static_cast<std::size_t>(i)];
}

ENTITY* ENTITY_LIST::next() const {
    while (m_cursor < count()) {
        ENTITY* e = m_slots[static_cast<std::size_t>(m_cursor++)];
        if (e != nullptr) return e;
    }
    return nullptr;
}
