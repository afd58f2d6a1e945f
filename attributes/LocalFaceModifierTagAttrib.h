#pragma once

#include <cstdint>
#include <vector>

#include "attributes/FaceModNameTag.h"
#include "name/ProgenitorFaceEdit.h"

// "TQx_local_face_modifier_tag": a local operation modified the face without naming it.
// The tag never gives a face name: asked whether it can, it moves into the face's
// feature-dependency information and goes. Its kind code is the plain name tag's, so it
// is told apart by its type (is_TQxLocalFaceModifierTagAttrib).
class TQxLocalFaceModifierTagAttrib
    : public TQxIdOnlyFaceTag<TQxLocalFaceModifierTagAttrib, KRVTQ::eNameTagAttrib, 27, void> {
public:
    static constexpr const char* c_typeName = "TQx_local_face_modifier_tag";
    TQxLocalFaceModifierTagAttrib() = default;
    TQxLocalFaceModifierTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id)
        : TQxIdOnlyFaceTag(owner, id, RegisterLater{}) {
        RegisterNewName();
    }

    // Runs MigrateOnTheFly, then answers false.
    bool CanProduceFaceName() const override;
    // Loses the tag inside the bracket, within the partition of the face it names (its
    // owner, or the face of the name it hangs on). Nothing for an empty identifier or a
    // tag without an owner.
    void MigrateOnTheFly();

    // Held in ordered sets as equivalent to every tag.
    bool Less(TQxNameTagAttrib*) override { return false; }

    // In and out of the table whenever it is attached, history or not: it enters when made
    // and after a restore or copy, and leaves when lost.
    bool StandsInTable() const override { return owner() != nullptr && !is_backup_copy(); }
};

bool is_TQxLocalFaceModifierTagAttrib(const ENTITY* entity);

struct TQxLocalFaceModifierForCornerTagFields {
    std::int32_t m_modifierFlag = 0;
    static constexpr std::uint32_t c_digestCode = 28;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
    static constexpr bool c_digestNestedNames = false;
    void save_fields() const { write_int(m_modifierFlag); }
    void restore_fields(int) { m_modifierFlag = read_int(); }
    bool operator==(const TQxLocalFaceModifierForCornerTagFields& o) const { return m_modifierFlag == o.m_modifierFlag; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        words.push_back(static_cast<std::uint32_t>(m_modifierFlag));
    }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxLocalFaceModifierForCornerProgenitorData(id, m_modifierFlag);
    }
};

// "TQx_local_face_modifier_for_corner_tag": left by local operations at corners, with a
// modifier flag. It never gives a face name.
class TQxLocalFaceModifierForCornerTagAttrib
    : public TQxFaceModNameTag<TQxLocalFaceModifierForCornerTagAttrib, KRVTQ::eLocalFaceModifierForCornerTagAttrib,
                               TQxNameCopyVariant::eFaceOnly, TQxLocalFaceModifierForCornerTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_local_face_modifier_for_corner_tag";

    TQxLocalFaceModifierForCornerTagAttrib() = default;
    TQxLocalFaceModifierForCornerTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t modifierFlag);

    std::int32_t GetModifierFlag() const { return fields().m_modifierFlag; }
    bool CanProduceFaceName() const override { return false; }
};
