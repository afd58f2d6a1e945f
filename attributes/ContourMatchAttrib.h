#pragma once

#include <cstdint>

#include "attributes/MasterVornAttrib.h"
#include "name/EmbeddedName.h"
#include "name/GenTag.h"

// A working mark: nothing of it is ever written.
struct TQxContourMatchFields {
    std::uint32_t m_kind = 0;
    KRVTQxGenTag m_genTag;
    KRVTQxEmbeddedName m_name;
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

// "TQxAttribForContourMatch", level 3: the source a contour-matching step uses for a
// vertex, edge or face. Lives between the steps of one computation: follows splits and
// copies, never saved.
class TQxContourMatchAttrib : public TQxAttribLevel<TQxContourMatchAttrib, ATTRIB_TQx, 3, TQxContourMatchFields> {
public:
    static constexpr const char* c_typeName = "TQxAttribForContourMatch";

    enum EKind : std::uint32_t {
        eNone = 0,
        eGenTagSource = 1,
        eFaceNameSource = 2,
        eTrimVertex = 3,
        eExtendedBody = 4
    };

    TQxContourMatchAttrib() = default;
    TQxContourMatchAttrib(ENTITY* owner, std::uint32_t kind, const KRVTQxGenTag& tag, const KRVTQxEmbeddedName& name)
        : TQxAttribLevel(owner) {
        auto& f = InitFields();
        f.m_kind = kind;
        f.m_genTag = tag;
        f.m_name = name;
    }

    std::uint32_t GetKind() const { return fields().m_kind; }
    const KRVTQxGenTag& GetGenTag() const { return fields().m_genTag; }
    const KRVTQxEmbeddedName& GetName() const { return fields().m_name; }

    bool savable() const override { return false; }
    void split_owner(ENTITY* piece) override;
    // Faces, edges and vertices only, and only a mark of some kind.
    void copy_owner(ENTITY* target) override;
    void merge_owner(ENTITY*, bool) override {}
};
