#pragma once

#include <cstdint>
#include <vector>

#include "access/ViewPattern.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/MasterVornAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TagAttrib.h"

class BODY;
class EDGE;
class FACE;
class VERTEX;
class KRVTQxTagProgenitorData;
class TQxFeatureOrderOperator;

// The master naming attribute.
class KRVTQxAttrib_xs : public TQxView::Base<KRVTQxAttrib_xs, ATTRIB_TQx, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)

    static ATTRIB* GetAttrib(ENTITY* entity);
    static ATTRIB* GetNextAttrib(ATTRIB* attrib);
    static bool Is_ATTRIB_TQx(const ENTITY* entity) { return Is(entity); }
    static void lose(ATTRIB* attrib);
};

// Any name tag, whatever its feature kind.
class KRVTQxNameTagAttrib_xs
    : public TQxView::Base<KRVTQxNameTagAttrib_xs, TQxNameTagAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    TQX_VIEW_FINDERS(NameTagAttrib, TQxNameTagAttrib)

    static TQxNameTagAttrib* FindNameTagAttribFromVertex(const VERTEX* v);
    static KRVTQxNameTagAttrib_xs FindNameTagAttribOnEntity(const ENTITY* e) { return FindNameTagAttrib(e); }
    static KRVTQxNameTagAttrib_xs FindNameTagAttribOnEdge(const EDGE* e);
    static KRVTQxNameTagAttrib_xs FindNameTagAttribOnFace(const FACE* f);
    static KRVTQxNameTagAttrib_xs FindNameTagAttribOnVertex(const VERTEX* v);
    static ATTRIB* FindNextLeafTagAttrib(ATTRIB* a) { return TQxView::FindNextLeaf(a); }

    static ATTRIB_TQx* ConvertToAttribTQx(TQxNameTagAttrib* a) { return a; }
    static TQxTagAttrib* ConvertToTagAttrib(TQxNameTagAttrib* a) { return a; }

    KRVTQ::ENameTagAttribType type() const;
    static const char* type_name(TQxNameTagAttrib* a);

    static KRVTQxFeatureIdentifier GetFeatureIdentifierFromAttrib(TQxNameTagAttrib* a);
    // No result: an empty view or a failed bracket changes nothing.
    void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id);
    static bool SetFeatureIdentifierOnAttrib(TQxNameTagAttrib* a, const KRVTQxFeatureIdentifier& id);
    static void GetQuickLookupIndex(const TQxNameTagAttrib* a, KRVTQxQuickLookupIndex& key);

    static bool AttribEqual(TQxNameTagAttrib* a, TQxNameTagAttrib* b);
    // False when either side is null.
    static bool Equals(TQxNameTagAttrib* a, TQxNameTagAttrib* b, std::uint32_t limit);
    static void GetMd5DigestValues(TQxNameTagAttrib* a, std::vector<std::uint32_t>& values, std::uint32_t limit);
    static void AppendFeatureToDigestValues(TQxNameTagAttrib* a, std::vector<std::uint32_t>& values);

    bool CanProduceFaceName() const;
    // A new record owned by the caller, or null.
    KRVTQxTagProgenitorData* MakeProgenitorData() const;

    // A plain name tag on the owner; the view is left empty when the bracket fails.
    void MakeNameTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id);
    // A plain name tag on no owner. Its construction is the bracket's only kernel call,
    // so the view keeps whatever the bracket made.
    void MakeNameTagAttrib();

    // Moves `attrib` onto `target`: the first argument becomes the owner.
    static bool move(TQxNameTagAttrib* target, TQxNameTagAttrib* attrib);
    static bool move(TQxNameTagAttrib* attrib, ENTITY* owner);
    static bool lose(TQxNameTagAttrib* attrib);
    // Loses the duplicate mark of the tag's owner face, if it has one; true with nothing to
    // do (an owner that is no face).
    static bool DetachDupAttrib(TQxNameTagAttrib* attrib);
    static ENTITY* owner(TQxNameTagAttrib* a) { return a == nullptr ? nullptr : a->owner(); }
    static ENTITY* owner(ENTITY* e) { return e == nullptr ? nullptr : e->owner(); }
    static ENTITY* entity(TQxNameTagAttrib* a) { return owner(a); }

    // The name tags hung on the viewed name, ordered by the host's feature order.
    static std::vector<KRVTQxNameTagAttrib_xs> FindLocalModifiersOnNameTagAttrib(
        const KRVTQxNameTagAttrib_xs& name, const TQxFeatureOrderOperator* order);
};

// Anything that carries a feature identifier.
class KRVTQxTagAttrib_xs : public TQxView::Base<KRVTQxTagAttrib_xs, TQxTagAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    TQX_VIEW_FINDERS(TagAttrib, TQxTagAttrib)

    bool SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id);
    static bool PrependFeatureTag(TQxTagAttrib* a, const KRVTQxFeatureTag& tag);
    // The copy the attribute made on the target, or null (also for classes that make none).
    static TQxTagAttrib* CopyTagAttribute(TQxTagAttrib* a, ENTITY* target);
};

// The feature-only tag.
class KRVTQxFeatureTagAttrib_xs
    : public TQxView::Base<KRVTQxFeatureTagAttrib_xs, TQxFeatureTagAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    TQX_VIEW_FINDERS(FeatureTagAttrib, TQxFeatureTagAttrib)

    static bool CreateFeatureTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id);
    static TQxTagAttrib* ConvertToTagAttrib(TQxFeatureTagAttrib* a) { return a; }
    static bool SetFeatureIdentifier(TQxFeatureTagAttrib* a, const KRVTQxFeatureIdentifier& id);
    static bool Strip(BODY* body);
};
