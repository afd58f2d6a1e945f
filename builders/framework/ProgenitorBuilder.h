#pragma once

#include <cstdint>

#include "platform/kernel/AttribTagCallbacks.h"
#include "platform/kernel/ZovAnno.h"

// The library's side of the kernel's attribute-tag callbacks. Every family's progenitor
// builder derives from TQxProgenitorBldr, whose deleting destructor is the one body the
// families share: the kernel callback's destructor, then the memory back to the kernel's
// callback allocator. Carriers are made inside the entity's partition, like every other
// attribute the library makes.
class TQxProgenitorBldr : public attrib_tag_callbacks {
public:
    TQxProgenitorBldr() = default;
    ~TQxProgenitorBldr() override;
    static void operator delete(void* block) noexcept;
};

// The default: a marker carrier on each face about to change, and a kernel copy of a
// face's marker when the kernel copies the face. Nothing for any other entity.
class TQxProgenitorBldrGeneric : public TQxProgenitorBldr {
public:
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The library's annotation-information records: delete_self is the one body they share;
// each class gives is_equal (true only for a record of its own class with equal data).
template <class Self>
class TQxAnnoInfo : public ZOV_ANNO::anno_info_base {
public:
    void delete_self() override { delete static_cast<Self*>(this); }
};

// The library's progenitor-data creators: create_progenitor_data is the one body they
// share; each class builds its own record.
class TQxProgenitorDataCreator : public ZOV_ANNO::progenitor_data_creator {
public:
    // False, touching nothing, for a null entity or data, or when no record is built;
    // otherwise the kernel's data owns the record.
    bool create_progenitor_data(ENTITY* entity, ZOV_ANNO::progenitor_data* data) override;
};
