/*
 * Gives typed, non-owning views over three kinds of marks, together with static functions that
 * work on raw attribute pointers. A view holds one pointer, and its non-static readers need that
 * pointer to be set, while the static forms accept null. The creators, setters and losers run in
 * the kernel's API bracket, so a failure leaves the model as it was.
 */
#pragma once

#include "access/ViewPattern.h"
#include "attributes/DupAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "name/QuickLookupIndex.h"

class FACE;

// Constructing this view stores the pointer without an identity test.
class KRVTQxMatchedAttrib_xs : public TQxView::Base<KRVTQxMatchedAttrib_xs, TQxMatchedAttrib, TQxView::Ctor::Keeps> {
public:
    TQX_VIEW_MEMBERS(Base)
    TQX_VIEW_FINDERS(MatchedAttrib, TQxMatchedAttrib)
    using Base::GetFeatureIdentifier;

    // The view must not be empty.
    const KRVTQxEmbeddedName& GetName() const { return get()->GetName(); }

    // Null for a null owner or a failed bracket.
    static TQxMatchedAttrib* CreateMatchedAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxEmbeddedName& name, bool localOrientation);
    static TQxMatchedAttrib* GetMatechAttrib(ENTITY* e) { return FindMatchedAttrib(e); }
    static TQxMatchedAttrib* find_leaf_matched_attrib(const ENTITY* e) { return FindLeafMatchedAttrib(e); }
    // Typed as a plain ATTRIB because the next-leaf search is the kernel's own and not one by this
    // class; null for null.
    static ATTRIB* find_next_leaf_matched_attrib(TQxMatchedAttrib* a) { return TQxView::FindNextLeaf(a); }

    // Overloads the inherited member that reads the view's own mark; the using declaration above
    // keeps both callable.
    static KRVTQxFeatureIdentifier GetFeatureIdentifier(TQxMatchedAttrib* a);
    static KRVTQxEmbeddedName GetNameFromMatchedAttrib(TQxMatchedAttrib* a);
    // False for null as well, so false alone does not prove that a mark exists.
    static bool GetLocalOrientation(TQxMatchedAttrib* a) { return a != nullptr && a->GetLocalOrientation(); }
    static void GetQuickLookupIndex(const TQxMatchedAttrib* a, KRVTQxQuickLookupIndex& key);

    // Re-keys the mark's quick-lookup entry, so that its lose and undo find it under the
    // key of the identifier it holds.
    static bool SetFeatureIdentifier(TQxMatchedAttrib* a, const KRVTQxFeatureIdentifier& id);
    static bool LoseMatchedAttrib(ENTITY* e);

    static ENTITY* owner(TQxMatchedAttrib* a) { return a == nullptr ? nullptr : a->owner(); }
    static ATTRIB_TQx* ConvertToAttribTQx(TQxMatchedAttrib* a) { return a; }
};

class KRVTQxImmediateMatchedAttrib_xs
    : public TQxView::Base<KRVTQxImmediateMatchedAttrib_xs, TQxImmediateMatchedAttrib, TQxView::Ctor::Keeps> {
public:
    TQX_VIEW_MEMBERS(Base)

    // The view must not be empty.
    const KRVTQxEmbeddedName& GetName() const { return get()->GetName(); }

    static TQxImmediateMatchedAttrib* CreateImmediateMatchedAttrib(ENTITY* owner, const KRVTQxEmbeddedName& name);
    static TQxImmediateMatchedAttrib* GetImmediateMatechAttrib(ENTITY* e) { return Find(e); }
    static bool LoseImmediateMatchedAttrib(TQxImmediateMatchedAttrib* a) { return KRVTQxMatchedAttrib_xs::LoseMatchedAttrib(a); }
};

// Unlike the two views above, construction from a pointer that fails the identity test gives an
// empty view. Assignment still stores the pointer untested.
class KRVTQxDupAttrib_xs : public TQxView::Base<KRVTQxDupAttrib_xs, TQxDupAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    TQX_VIEW_FINDERS(DupAttrib, TQxDupAttrib)

    static TQxDupAttrib* CreateDupAttrib(FACE* face, const KRVTQxGUID& guid);
    // The nil GUID for null.
    static KRVTQxGUID GetProgenitorGUID(TQxDupAttrib* a) { return a == nullptr ? KRVTQxGUID::c_nil : a->GetProgenitorGuid(); }
    static bool SetProgenitorGUID(TQxDupAttrib* a, const KRVTQxGUID& guid);
    static void GetQuickLookupIndex(TQxDupAttrib* a, KRVTQxQuickLookupIndex& key);
    static bool LoseDupAttrib(TQxDupAttrib* a) { return KRVTQxMatchedAttrib_xs::LoseMatchedAttrib(a); }
    // False for a null mark, a null target or a failed bracket. The target may be any entity, not
    // only a face.
    static bool move(TQxDupAttrib* a, ENTITY* target);

    // Null also when the mark has been moved onto something other than a face.
    static FACE* owner(TQxDupAttrib* a);
    // Answers an owner of any kind, so it tells a mark on a non-face from a null mark, which
    // owner() cannot.
    static ENTITY* owner_entity(TQxDupAttrib* a) { return a == nullptr ? nullptr : a->owner(); }
    static ATTRIB_TQx* ConvertToAttribTQx(TQxDupAttrib* a) { return a; }
};
