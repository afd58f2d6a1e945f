#pragma once

#include <string>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/Vectors.h"

// The import library's tag on a face it brought in from a freeform-surface model: the face's
// id text in the source model and a point on the face. The import's ImportProgenitor record
// lists these tags (get_import_progenitors). Level 4 under ATTRIB_TAG; never saved.
enum import_type_number : int { IMPORT_ATTRIB_TAG_TYPE = 400 };

class IMPORT_ATTRIB_TAG : public ATTRIB_TAG {
public:
    IMPORT_ATTRIB_TAG() = default;
    // The text is copied up to its terminator (null: empty).
    IMPORT_ATTRIB_TAG(ENTITY* owner, const char* idText, const KRV::position& point);
    IMPORT_ATTRIB_TAG(const IMPORT_ATTRIB_TAG& other) = default;
    IMPORT_ATTRIB_TAG& operator=(const IMPORT_ATTRIB_TAG& other) = default;

    KRV_IDENTITY_DECL

    // Zero-terminated.
    const char* id_text() const { return m_idText.c_str(); }
    const KRV::position& point() const { return m_point; }

    void roll_assign(const ENTITY& from) override;
    KRV_COPY_DECL

protected:
    using ATTRIB_TAG::copy_common;
    void copy_common(ENTITY_LIST& list, const IMPORT_ATTRIB_TAG* from, pointer_map* pm, unsigned flags,
                     SCAN_TYPE reason);

private:
    std::string m_idText;
    KRV::position m_point;
};
