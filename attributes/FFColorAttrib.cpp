/*
 * Keeps a colour and a feature identifier on an entity and decides what becomes of them when it is
 * saved, split, copied or merged. The colour object is held by an owning wrapper, so every new
 * attribute gets its own object and never shares a pointer. Splitting duplicates the colour in
 * full, while copying takes only its type and name.
 */
#include "attributes/FFColorAttrib.h"

#include <memory>

#include "name/NameStreams.h"
#include "name/Scopes.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"
#include "platform/system/CodePage.h"

TQxOwnedColorInfo::TQxOwnedColorInfo(const TQxOwnedColorInfo& other) {
    if (other.m_info != nullptr) KRVFFColorInfo::make(*other.m_info, m_info);
}

TQxOwnedColorInfo& TQxOwnedColorInfo::operator=(const TQxOwnedColorInfo& other) {
    if (&other == this) return *this;
    // The new object is made before the old one is deleted, so an error during the copy leaves the
    // present colour untouched.
    KRVFFColorInfo* made = nullptr;
    if (other.m_info != nullptr) KRVFFColorInfo::make(*other.m_info, made);
    delete m_info;
    m_info = made;
    return *this;
}

void TQxFFColorFields::save_fields() const {
    const KRVFFColorInfo* info = m_info.get();
    // Without a colour, zeros and an empty name are written, so the record has the same number of
    // values either way.
    write_int(info != nullptr ? info->GetFFColorType() : 0);
    write_long(static_cast<std::int32_t>(info != nullptr ? info->GetFlags() : 0u));
    const std::string name = dwtq_sys::WideCharToMultiByte(info != nullptr ? info->GetColorName() : std::wstring());
    write_string(name.c_str(), static_cast<int>(name.size()));
    write_feature_identifier(m_featureId);
}

void TQxFFColorFields::restore_fields(int version) {
    const int type = read_int();
    const auto flags = static_cast<std::uint32_t>(read_long());
    int length = 0;
    // The buffer from read_string is owned here and is freed even if a later step raises an error.
    const std::unique_ptr<char[]> narrow(read_string(length));
    read_feature_identifier(m_featureId, version);
    KRVFFColorInfo* made = nullptr;
    if (type == KRVFFColorInfo::KRVFeatureColor || type == KRVFFColorInfo::KRVFaceColor)
        KRVFFColorInfo::make(static_cast<unsigned short>(type), dwtq_sys::MultiByteToWideChar({narrow.get(), static_cast<std::size_t>(length)}), made);
    // Only the two types named above produce an object, so any other number ends here. The whole
    // record has been read by then.
    if (made == nullptr) sys_error(KRV_ERR_RESTORE_BAD_RECORD, "colour of an unknown type");
    // The object was made from type and name alone, so the saved flags have to be added
    // separately.
    made->SetFlag(flags);
    m_info = TQxOwnedColorInfo(made);
}

void TQxFFColorAttrib::SetColorName(const std::wstring& name) {
    Modify([&](auto& f) {
        if (KRVFFColorInfo* info = f.m_info.get()) info->SetColorName(name);
    });
}

void TQxFFColorAttrib::split_owner(ENTITY* piece) {
    const KRVFFColorInfo* mine = GetInfo();
    if (mine == nullptr) return;
    KRVTQxSetActivePartition partition(piece);
    // A piece that already has the same type, name and flags gets no second attribute. A
    // difference in one of them, such as the flags, is enough to add one. The feature identifier
    // is not compared.
    for (const TQxFFColorAttrib* there = FindOn(piece); there != nullptr; there = FindNextOn(there)) {
        const KRVFFColorInfo* theirs = there->GetInfo();
        if (theirs != nullptr && theirs->GetFFColorType() == mine->GetFFColorType() &&
            theirs->GetColorName() == mine->GetColorName() && theirs->GetFlags() == mine->GetFlags())
            return;
    }
    KRVFFColorInfo* made = nullptr;
    KRVFFColorInfo::make(*mine, made);
    new TQxFFColorAttrib(piece, made, GetFeatureIdentifier());
}

void TQxFFColorAttrib::copy_owner(ENTITY* target) {
    const KRVFFColorInfo* mine = GetInfo();
    if (mine == nullptr) return;
    KRVTQxSetActivePartition partition(target);
    // Nothing is added if this very attribute already sits on the target. An equal colour in
    // another attribute does not stop the copy, unlike in split_owner.
    for (const TQxFFColorAttrib* there = FindOn(target); there != nullptr; there = FindNextOn(there))
        if (there == this) return;
    // A copy carries the colour, not its flags.
    KRVFFColorInfo* made = nullptr;
    KRVFFColorInfo::make(mine->GetFFColorType(), mine->GetColorName(), made);
    new TQxFFColorAttrib(target, made, GetFeatureIdentifier());
}

void TQxFFColorAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    KRVTQxSetActivePartition partition(other);
    // If the owner survives the merge, the colour stays with it and the other entity is left as it
    // is.
    if (ownerDeleted) move(other);
}

void TQxFFColorAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    // The identifier's memory is exchanged after the base part. The test against this avoids
    // swapping an attribute with itself.
    if (auto* state = dynamic_cast<TQxFFColorAttrib*>(other); state != nullptr && state != this)
        InitFields().m_featureId.swap_stl_memory_for_roll(state->InitFields().m_featureId);
}
