/*
 * Creates, reads, re-keys, moves and loses the matched, immediate and duplicate marks on entities.
 * Creation and changes go through TQxView::Create and TQxView::Mutate, so each runs as one kernel
 * API bracket and answers null or false when that bracket fails. Reads accept a null mark: they
 * answer with a default value or leave the output as it was.
 */
#include "access/MarkViews.h"

#include "access/krvtq_NameUtil.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

// ---- matched marks

TQxMatchedAttrib* KRVTQxMatchedAttrib_xs::CreateMatchedAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                             const KRVTQxEmbeddedName& name, bool localOrientation) {
    return TQxView::Create<TQxMatchedAttrib>(owner, id, name, localOrientation);
}

KRVTQxFeatureIdentifier KRVTQxMatchedAttrib_xs::GetFeatureIdentifier(TQxMatchedAttrib* a) {
    return a == nullptr ? KRVTQxFeatureIdentifier() : a->GetFeatureIdentifier();
}

KRVTQxEmbeddedName KRVTQxMatchedAttrib_xs::GetNameFromMatchedAttrib(TQxMatchedAttrib* a) {
    return a == nullptr ? KRVTQxEmbeddedName() : a->GetName();
}

// The key stays as it was for a null mark, so the caller must give it a meaningful start value or
// test the mark first.
void KRVTQxMatchedAttrib_xs::GetQuickLookupIndex(const TQxMatchedAttrib* a, KRVTQxQuickLookupIndex& key) {
    if (a != nullptr) key = KRVTQxQuickLookupIndex(a->GetFeatureIdentifier(), -1);
}

bool KRVTQxMatchedAttrib_xs::SetFeatureIdentifier(TQxMatchedAttrib* a, const KRVTQxFeatureIdentifier& id) {
    return TQxView::Mutate(a, [&](TQxMatchedAttrib& mark) { mark.SetFeatureIdentifier(id); });
}

// Takes any entity, not only a matched mark; the other two views lose their marks through it too.
bool KRVTQxMatchedAttrib_xs::LoseMatchedAttrib(ENTITY* e) { return KRVTQxNameUtil::LoseEntity(e); }

TQxImmediateMatchedAttrib* KRVTQxImmediateMatchedAttrib_xs::CreateImmediateMatchedAttrib(ENTITY* owner,
                                                                                       const KRVTQxEmbeddedName& name) {
    return TQxView::Create<TQxImmediateMatchedAttrib>(owner, name);
}

// ---- duplicate marks

TQxDupAttrib* KRVTQxDupAttrib_xs::CreateDupAttrib(FACE* face, const KRVTQxGUID& guid) {
    return TQxView::Create<TQxDupAttrib>(face, guid);
}

bool KRVTQxDupAttrib_xs::SetProgenitorGUID(TQxDupAttrib* a, const KRVTQxGUID& guid) {
    return TQxView::Mutate(a, [&](TQxDupAttrib& mark) { mark.SetProgenitorGuid(guid); });
}

void KRVTQxDupAttrib_xs::GetQuickLookupIndex(TQxDupAttrib* a, KRVTQxQuickLookupIndex& key) {
    if (a != nullptr) key = KRVTQxQuickLookupIndex(a->GetProgenitorGuid());
}

bool KRVTQxDupAttrib_xs::move(TQxDupAttrib* a, ENTITY* target) {
    // Mutate tests only the mark, so a null target has to be refused here.
    if (target == nullptr) return false;
    return TQxView::Mutate(a, [target](TQxDupAttrib& mark) { mark.move(target); });
}

FACE* KRVTQxDupAttrib_xs::owner(TQxDupAttrib* a) {
    ENTITY* o = owner_entity(a);
    // The static cast checks nothing at run time, so the owner's kind must be tested first.
    return is_face(o) ? static_cast<FACE*>(o) : nullptr;
}
