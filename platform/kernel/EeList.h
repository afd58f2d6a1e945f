#pragma once

#include <vector>

#include "platform/kernel/Entity.h"

// Type numbers of the kernel's operation records (lists, annotations and their attribute):
// constants like the kernel's own, kept clear of those and of the registered range.
enum krv_operation_type_number : int {
    EE_LIST_TYPE = 200,
    ATTRIB_ANNOTATION_TYPE = 201,
};

// A kernel entity that is a list: what an operation puts in one role of an annotation or
// a record when several entities fill it. Members (carriers or plain topology) keep the
// order of addition; a null member is refused. The list never owns its members.
class EE_LIST : public ENTITY {
public:
    EE_LIST() = default;
    explicit EE_LIST(std::vector<ENTITY*> members);
    EE_LIST(const EE_LIST& other) = default;

    KRV_IDENTITY_DECL
    KRV_COPY_DECL

    void add(ENTITY* member);
    int count() const { return static_cast<int>(m_members.size()); }
    // The member at `i`, null outside the list.
    ENTITY* member(int i) const;
    const std::vector<ENTITY*>& members() const { return m_members; }

    bool savable() const override { return false; }
    bool copyable() const override { return false; }
    void roll_assign(const ENTITY& from) override;

private:
    std::vector<ENTITY*> m_members;
};

bool is_EE_LIST(const ENTITY* entity);
// The entity itself, or the members of a list, in order; nothing for null.
std::vector<ENTITY*> ee_list_members(ENTITY* entity);
