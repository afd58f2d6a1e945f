/*
 * Declares attributes that carry a name, or a name and an integer, on top of a base that adds no
 * data. A class that adds a field overrides the roll, save and restore steps and has its own
 * copy_common, and each of these has to handle that field or it is lost on that route.
 */
#pragma once

#include <string>

#include "platform/kernel/Attrib.h"

// The kernel's generic attributes: a named attribute, and a named integer under it.
class ATTRIB_GENERIC : public ATTRIB {
public:
    ATTRIB_GENERIC() = default;
    explicit ATTRIB_GENERIC(ENTITY* owner) : ATTRIB(owner) {}
    KRV_IDENTITY_DECL
    KRV_COPY_DECL
    void save_common(ENTITY_LIST& list) const override;
};

class ATTRIB_GEN_NAME : public ATTRIB_GENERIC {
public:
    ATTRIB_GEN_NAME() = default;
    ATTRIB_GEN_NAME(ENTITY* owner, const char* name);
    KRV_IDENTITY_DECL

    const char* name() const { return m_name.c_str(); }

    void roll_assign(const ENTITY& from) override;
    void save_common(ENTITY_LIST& list) const override;
    void restore_common() override;
    KRV_COPY_DECL

protected:
    using ATTRIB_GENERIC::copy_common;
    // Takes the source by its own class, so the name can be copied without a cast. The using line
    // above keeps the inherited overloads visible, which this declaration would otherwise hide.
    void copy_common(ENTITY_LIST& list, const ATTRIB_GEN_NAME* from, pointer_map* pm, unsigned flags,
                     SCAN_TYPE reason);

private:
    std::string m_name;
};

class ATTRIB_GEN_INTEGER : public ATTRIB_GEN_NAME {
public:
    ATTRIB_GEN_INTEGER() = default;
    ATTRIB_GEN_INTEGER(ENTITY* owner, const char* name, int value);
    KRV_IDENTITY_DECL

    int value() const { return m_value; }
    // Backs the attribute up first, so a change made through here can be rolled back.
    void set_value(int value);

    void roll_assign(const ENTITY& from) override;
    void save_common(ENTITY_LIST& list) const override;
    void restore_common() override;
    KRV_COPY_DECL

protected:
    using ATTRIB_GEN_NAME::copy_common;
    void copy_common(ENTITY_LIST& list, const ATTRIB_GEN_INTEGER* from, pointer_map* pm, unsigned flags,
                     SCAN_TYPE reason);

private:
    int m_value = 0;
};

// The first generic attribute of that name in the entity's own chain, or null.
ATTRIB_GEN_NAME* find_named_attrib(const ENTITY* entity, const char* name);
