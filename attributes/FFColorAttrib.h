#pragma once

#include <string>
#include <utility>

#include "attributes/MasterVornAttrib.h"
#include "name/ColorInfo.h"
#include "name/FeatureId.h"

// The colour an attribute owns: copying makes a new colour of the same kind, name and
// flags, and assigning frees the one held before (never on assigning it to itself).
class TQxOwnedColorInfo {
public:
    TQxOwnedColorInfo() = default;
    explicit TQxOwnedColorInfo(KRVFFColorInfo* adopted) : m_info(adopted) {}
    TQxOwnedColorInfo(const TQxOwnedColorInfo& other);
    TQxOwnedColorInfo& operator=(const TQxOwnedColorInfo& other);
    TQxOwnedColorInfo(TQxOwnedColorInfo&& other) noexcept : m_info(other.m_info) { other.m_info = nullptr; }
    TQxOwnedColorInfo& operator=(TQxOwnedColorInfo&& other) noexcept {
        std::swap(m_info, other.m_info);
        return *this;
    }
    ~TQxOwnedColorInfo() { delete m_info; }

    KRVFFColorInfo* get() const { return m_info; }

private:
    KRVFFColorInfo* m_info = nullptr;
};

struct TQxFFColorFields {
    TQxOwnedColorInfo m_info;
    KRVTQxFeatureIdentifier m_featureId;
    // Colour type, flags, the name narrowed by the code page, the identifier.
    void save_fields() const;
    // A colour type that is neither face nor feature fails the restore.
    void restore_fields(int version);
};

// "TQx_FFColor_Entity", level 3: a face or feature colour set on an entity by a feature.
// Owns its colour; an entity may carry one of each type.
class TQxFFColorAttrib : public TQxAttribLevel<TQxFFColorAttrib, ATTRIB_TQx, 3, TQxFFColorFields> {
public:
    static constexpr const char* c_typeName = "TQx_FFColor_Entity";

    TQxFFColorAttrib() = default;
    // Takes `info` over.
    TQxFFColorAttrib(ENTITY* owner, KRVFFColorInfo* info, const KRVTQxFeatureIdentifier& id) : TQxAttribLevel(owner) {
        auto& f = InitFields();
        f.m_info = TQxOwnedColorInfo(info);
        f.m_featureId = id;
    }

    // Null only before a restore has filled it.
    const KRVFFColorInfo* GetInfo() const { return fields().m_info.get(); }
    const KRVTQxFeatureIdentifier& GetFeatureIdentifier() const { return fields().m_featureId; }
    void SetColorName(const std::wstring& name);

    // An attribute without a colour has nothing to write.
    bool savable() const override { return GetInfo() != nullptr; }
    void split_owner(ENTITY* piece) override;
    void copy_owner(ENTITY* target) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void roll_exchange_external_data(ENTITY* other) override;
};
