/*
 * Keeps an ordered list of entity pointers whose additions can be undone, and lets callers treat
 * one entity and a list alike.
 */
#include "platform/kernel/EeList.h"

#include <utility>

#include "platform/kernel/EntityList.h"

EE_LIST::EE_LIST(std::vector<ENTITY*> members) {
    for (ENTITY* m : members) add(m);
}

KRV_IDENTITY_DEF(EE_LIST, ENTITY, 1, EE_LIST_TYPE, "EE_LIST")
KRV_COPY_DEF(EE_LIST)

void EE_LIST::add(ENTITY* member) {
    if (member == nullptr) return;
    // Must come before the push, so that the backup copy holds the old members.
    backup();
    m_members.push_back(member);
}

ENTITY* EE_LIST::member(int i) const {
    return i >= 0 && i < count() ? m_members[static_cast<std::size_t>(i)] : nullptr;
}

void EE_LIST::roll_assign(const ENTITY& from) {
    ENTITY::roll_assign(from);
    m_members = static_cast<const EE_LIST&>(from).m_members;
}

// Level 1 is this class's own level, so a class derived from it would match too.
bool is_EE_LIST(const ENTITY* entity) { return entity != nullptr && entity->identity(1) == EE_LIST_TYPE; }

std::vector<ENTITY*> ee_list_members(ENTITY* entity) {
    if (entity == nullptr) return {};
    // Returns a copy, so later additions to the list don't disturb a caller's loop.
    if (is_EE_LIST(entity)) return static_cast<EE_LIST*>(entity)->members();
    return {entity};
}
