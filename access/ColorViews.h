#pragma once

#include <cstdint>
#include <string>

#include "access/ViewPattern.h"
#include "attributes/FFColorAttrib.h"

class FACE;

class KRVTQxFFColorAttrib_xs : public TQxView::Base<KRVTQxFFColorAttrib_xs, TQxFFColorAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    using Base::GetFeatureIdentifier;

    // New colours with the flags set; the caller owns them until it hands them over.
    static KRVFFColorInfo* CreateFaceColorAttribInfo(const std::wstring& name, std::uint32_t flags);
    static KRVFFColorInfo* CreateFeatureColorAttribInfo(const std::wstring& name, std::uint32_t flags);
    // Takes `info` over whatever happens: with no entity or a failed bracket it is freed.
    // Null then (and for a null colour).
    static TQxFFColorAttrib* CreateFaceColorAttrib(ENTITY* entity, KRVFFColorInfo* info, KRVTQxFeatureIdentifier& id);

    static TQxFFColorAttrib* find_attrib_ffcolor(ENTITY* entity) { return Find(entity); }
    static TQxFFColorAttrib* find_next_attrib_ffcolor(TQxFFColorAttrib* a) { return FindNext(a); }
    // The first colour of the type in chain order; null for none.
    static TQxFFColorAttrib* FindFaceColorAttrib(const ENTITY* entity, KRVFFColorInfo::KRVColorTypes type);
    static TQxFFColorAttrib* FindFaceColorAttrib(const FACE* face, KRVFFColorInfo::KRVColorTypes type);
    // Every colour of the type; true also when there was none.
    static bool LoseFaceColorAttrib(const ENTITY* entity, KRVFFColorInfo::KRVColorTypes type);
    static bool IsFaceColorAttrib(ENTITY* e) { return Is(e); }

    // Empty, 1 (a feature colour) and empty for null.
    static std::wstring GetColorName(TQxFFColorAttrib* a);
    static unsigned short GetFFColorType(TQxFFColorAttrib* a);
    static KRVTQxFeatureIdentifier GetFeatureIdentifier(TQxFFColorAttrib* a);
    // Recorded for undo.
    static bool SetColor(TQxFFColorAttrib* a, const std::wstring& name);
    // Face and feature colours alike.
    static bool StripFaceColorAttribs(ENTITY* entity);
};
