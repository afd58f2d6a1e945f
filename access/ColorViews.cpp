/*
 * Makes, finds, recolours and removes the colour attributes of an entity. One attribute class
 * serves face and feature colours alike, and the type in its info object tells them apart. An info
 * is made first, with its flags, and then handed to CreateFaceColorAttrib, which builds the
 * attribute round it inside a bracket. Searches by type walk the entity's chain with Find and
 * FindNext, and an attribute without an info matches no type.
 */
#include "access/ColorViews.h"

#include <memory>
#include <vector>

#include "access/krvtq_NameUtil.h"
#include "platform/kernel/Topology.h"

namespace {

KRVFFColorInfo* WithFlags(KRVFFColorInfo* info, std::uint32_t flags) {
    info->SetFlag(flags);
    return info;
}

bool OfType(const TQxFFColorAttrib* a, unsigned short type) {
    return a->GetInfo() != nullptr && a->GetInfo()->GetFFColorType() == type;
}

} // namespace

KRVFFColorInfo* KRVTQxFFColorAttrib_xs::CreateFaceColorAttribInfo(const std::wstring& name, std::uint32_t flags) {
    return WithFlags(new KRVFaceColorInfo(name), flags);
}

KRVFFColorInfo* KRVTQxFFColorAttrib_xs::CreateFeatureColorAttribInfo(const std::wstring& name, std::uint32_t flags) {
    return WithFlags(new KRVFeatureColorInfo(name), flags);
}

TQxFFColorAttrib* KRVTQxFFColorAttrib_xs::CreateFaceColorAttrib(ENTITY* entity, KRVFFColorInfo* info,
                                                               KRVTQxFeatureIdentifier& id) {
    // Owned here until the new attribute holds it; a roll-back of the bracket then frees
    // it with the attribute.
    std::unique_ptr<KRVFFColorInfo> owned(info);
    if (entity == nullptr || owned == nullptr) return nullptr;
    TQxFFColorAttrib* made = nullptr;
    const bool ok = TQxView::Change([&] {
        made = new TQxFFColorAttrib(entity, owned.get(), id);
        // Let go only once the constructor has returned. If it throws, the info is still owned
        // here and is freed on the way out.
        owned.release();
    });
    // The pointer may be set even though the bracket failed later, and the roll-back has then
    // freed the attribute, so it is returned only on success.
    return ok ? made : nullptr;
}

TQxFFColorAttrib* KRVTQxFFColorAttrib_xs::FindFaceColorAttrib(const ENTITY* entity, KRVFFColorInfo::KRVColorTypes type) {
    if (entity == nullptr) return nullptr;
    TQxFFColorAttrib* found = nullptr;
    // The bracket's result is dropped, so a failure before a match looks the same as finding
    // nothing.
    TQxView::Change([&] {
        for (TQxFFColorAttrib* a = Find(entity); a != nullptr && found == nullptr; a = FindNext(a))
            if (OfType(a, type)) found = a;
    });
    return found;
}

TQxFFColorAttrib* KRVTQxFFColorAttrib_xs::FindFaceColorAttrib(const FACE* face, KRVFFColorInfo::KRVColorTypes type) {
    // The cast selects the ENTITY overload; without it this function would call itself.
    return FindFaceColorAttrib(static_cast<const ENTITY*>(face), type);
}

bool KRVTQxFFColorAttrib_xs::LoseFaceColorAttrib(const ENTITY* entity, KRVFFColorInfo::KRVColorTypes type) {
    if (entity == nullptr) return false;
    return TQxView::Change([&] {
        // Matches are gathered before any is lost, because FindNext needs the current attribute to
        // be still in the chain.
        std::vector<TQxFFColorAttrib*> found;
        for (TQxFFColorAttrib* a = Find(entity); a != nullptr; a = FindNext(a))
            if (OfType(a, type)) found.push_back(a);
        for (TQxFFColorAttrib* a : found) a->lose();
    });
}

std::wstring KRVTQxFFColorAttrib_xs::GetColorName(TQxFFColorAttrib* a) {
    return a == nullptr || a->GetInfo() == nullptr ? std::wstring() : a->GetInfo()->GetColorName();
}

unsigned short KRVTQxFFColorAttrib_xs::GetFFColorType(TQxFFColorAttrib* a) {
    // A missing attribute or info is reported as a feature colour, so this value alone does not
    // prove that a colour exists.
    return a == nullptr || a->GetInfo() == nullptr ? static_cast<unsigned short>(KRVFFColorInfo::KRVFeatureColor)
                                                    : a->GetInfo()->GetFFColorType();
}

KRVTQxFeatureIdentifier KRVTQxFFColorAttrib_xs::GetFeatureIdentifier(TQxFFColorAttrib* a) {
    return a == nullptr ? KRVTQxFeatureIdentifier() : a->GetFeatureIdentifier();
}

bool KRVTQxFFColorAttrib_xs::SetColor(TQxFFColorAttrib* a, const std::wstring& name) {
    return TQxView::Mutate(a, [&](TQxFFColorAttrib& colour) { colour.SetColorName(name); });
}

bool KRVTQxFFColorAttrib_xs::StripFaceColorAttribs(ENTITY* entity) {
    if (entity == nullptr) return false;
    KRVTQxNameUtil::StripAttribs(entity, 3, TQxFFColorAttrib::s_typeNumber);
    // Says only that there was an entity, not that any colour was removed.
    return true;
}
