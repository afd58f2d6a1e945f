#pragma once

// The views of the naming attributes that carry the application's own data: wire tags,
// threads and edge curves.

#include <cstdint>

#include "access/ViewPattern.h"
#include "attributes/EdgeCurveAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "attributes/WireTagAttrib.h"

class BODY;
class EDGE;

class KRVTQxWireTagAttribute_xs
    : public TQxView::Base<KRVTQxWireTagAttribute_xs, TQxWireTagAttribute, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)

    // No test for an existing wire tag: an entity may carry several.
    static bool CreateWireTagAttrib(ENTITY* entity, const std::uint32_t& wireTag);
    static bool CreateWireProgenitorEntityAttrib(ENTITY* owner, ENTITY* progenitor);
    // The first wire tag attribute of the entity; false (and `wireTag` untouched) when there
    // is none.
    static bool GetWireTag(ENTITY* entity, std::uint32_t& wireTag);
    // Changes the first one only; false when there is none (nothing is created).
    static bool SetWireTag(ENTITY* entity, const std::uint32_t& wireTag);
};

class KRVTQxThreadAttrib_xs : public TQxView::Base<KRVTQxThreadAttrib_xs, TQxThreadAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    using Base::GetFeatureIdentifier;

    // The two objects belong to the library from the call on, whatever happens: they are
    // freed exactly once for a null entity or a failed bracket. True when the attribute
    // was made.
    static bool CreateThreadAttrib(ENTITY* entity, const KRVTQxThreadDisplayInfo* display, const KRVTQxThreadInfo* thread,
                                   const KRVTQxFeatureIdentifier& id, const KRVTQxTappedHoleInfo& tappedHole);
    static bool DoesEntityHaveThreadAttributes(const ENTITY* entity) { return Find(entity) != nullptr; }
    static TQxThreadAttrib* FindThreadAttrib(ENTITY* entity) { return Find(entity); }
    static TQxThreadAttrib* FindNextThreadAttrib(TQxThreadAttrib* attrib) { return FindNext(attrib); }
    static bool IsThreadAttrib(const ENTITY* entity) { return Is(entity); }

    // The view must not be empty; the objects stay the attribute's.
    std::uint8_t GetAttributeVersionNumber() const { return get()->GetAttributeVersionNumber(); }
    KRVTQxThreadDisplayInfo* GetThreadDisplayInfo() const { return get()->GetThreadDisplayInfo(); }
    KRVTQxThreadInfo* GetThreadInfo() const { return get()->GetThreadInfo(); }
    const KRVTQxTappedHoleInfo& GetTappedHoleInfo() const { return get()->GetTappedHoleInfo(); }

    // An empty view changes nothing (false).
    bool SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id);
    void PrependFeatureTag(const KRVTQxFeatureTag& tag);
    bool UnPrependFeatureTag(const KRVTQxFeatureTag& tag);

    // Sets the data version of each thread attribute of the entity with this identifier.
    static void SetVersionNumber(ENTITY* entity, const KRVTQxFeatureIdentifier& id, std::uint8_t version);
    // Removes every thread attribute of the body (at the attribute's own level).
    static void StripThreadAttrib(const BODY* body);
};

class KRVTQxEdgeCurveAttrib_xs
    : public TQxView::Base<KRVTQxEdgeCurveAttrib_xs, TQxEdgeCurveAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)

    static TQxEdgeCurveAttrib* ConvertToEdgeCurveAttrib(ENTITY* entity) { return ConvertTo(entity); }
    // No partition scope is set.
    static bool CreateEdgeCurveAttrib(EDGE* edge, const KRVTQxEmbeddedName& edgeName, const KRVTQxEmbeddedName& faceName);
    static TQxEdgeCurveAttrib* FindEdgeCurveAttrib(EDGE* edge);
    // False for null, the output untouched.
    static bool GetEdgeName(TQxEdgeCurveAttrib* attrib, KRVTQxEmbeddedName& name);
    static bool GetFaceName(TQxEdgeCurveAttrib* attrib, KRVTQxEmbeddedName& name);
    static bool IsEdgeCurveAttrib(ENTITY* entity) { return Is(entity); }
    static bool Strip(BODY* body);

    static void lose_all_instances();
    static void lose_all_instances_owned_by(ENTITY* owner);
    static int scan_instances(int (*fn)(TQxEdgeCurveAttrib*, void*), void* data) {
        return TQxEdgeCurveAttrib::scan_instances(fn, data);
    }
    static void track_instances(int on) { TQxEdgeCurveAttrib::track_instances(on); }
};
