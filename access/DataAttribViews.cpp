/*
 * Makes, reads, changes and strips the attributes that hold wire tags, thread data and edge curve
 * names. The wire tag calls take an entity and work on the first match, the thread calls are
 * partly view members and partly walks over an entity, and the edge curve readers take an
 * attribute that the caller has already found. Changes run in TQxView brackets, except that
 * StripThreadAttrib calls the kernel service directly. Making a thread and the entity-wide thread
 * changes also set the partition from the entity.
 */
#include "access/DataAttribViews.h"

#include <memory>

#include "platform/kernel/Topology.h"
#include "platform/sibling/HvServices.h"

// ---- wire tags

bool KRVTQxWireTagAttribute_xs::CreateWireTagAttrib(ENTITY* entity, const std::uint32_t& wireTag) {
    return TQxView::Create<TQxWireTagAttribute>(entity, wireTag) != nullptr;
}

bool KRVTQxWireTagAttribute_xs::CreateWireProgenitorEntityAttrib(ENTITY* owner, ENTITY* progenitor) {
    // The attribute made here is of another class than the one this view holds.
    return TQxView::Create<TQxWireProgenitorEntityAttribute>(owner, progenitor) != nullptr;
}

bool KRVTQxWireTagAttribute_xs::GetWireTag(ENTITY* entity, std::uint32_t& wireTag) {
    const TQxWireTagAttribute* a = Find(entity);
    if (a == nullptr) return false;
    wireTag = a->GetWireTag();
    return true;
}

bool KRVTQxWireTagAttribute_xs::SetWireTag(ENTITY* entity, const std::uint32_t& wireTag) {
    // A null from Find goes straight into Mutate, which changes nothing and answers false.
    return TQxView::Mutate(Find(entity), [&wireTag](TQxWireTagAttribute& a) { a.SetWireTag(wireTag); });
}

// ---- threads

bool KRVTQxThreadAttrib_xs::CreateThreadAttrib(ENTITY* entity, const KRVTQxThreadDisplayInfo* display,
                                               const KRVTQxThreadInfo* thread, const KRVTQxFeatureIdentifier& id,
                                               const KRVTQxTappedHoleInfo& tappedHole) {
    // Held here until the attribute takes them; after that a failed bracket's roll-back
    // frees the attribute and them with it.
    std::unique_ptr<KRVTQxThreadDisplayInfo> ownDisplay(const_cast<KRVTQxThreadDisplayInfo*>(display));
    // Both objects are deleted through these pointers despite the const in the signature, so the
    // caller must pass objects made with new and not use them again unless through the attribute.
    std::unique_ptr<KRVTQxThreadInfo> ownThread(const_cast<KRVTQxThreadInfo*>(thread));
    // Tested only after both owners exist, so that this return frees the two objects. Moved above
    // them, it would leak both.
    if (entity == nullptr) return false;
    return TQxView::ChangeInPartition(entity, [&] {
        auto* made = new TQxThreadAttrib(entity, ownDisplay.get(), ownThread.get(), id);
        // Both are let go before SetTappedHoleInfo runs. If that call fails, the attribute already
        // owns them and the roll-back frees them; letting go later would free them twice.
        ownDisplay.release();
        ownThread.release();
        made->SetTappedHoleInfo(tappedHole);
    });
}

bool KRVTQxThreadAttrib_xs::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    return TQxView::Mutate(get(), [&id](TQxThreadAttrib& a) { a.SetFeatureIdentifier(id); });
}

void KRVTQxThreadAttrib_xs::PrependFeatureTag(const KRVTQxFeatureTag& tag) {
    TQxView::Mutate(get(), [&tag](TQxThreadAttrib& a) { a.PrependFeatureTag(tag); });
}

bool KRVTQxThreadAttrib_xs::UnPrependFeatureTag(const KRVTQxFeatureTag& tag) {
    bool removed = false;
    const bool ok = TQxView::Mutate(get(), [&](TQxThreadAttrib& a) { removed = a.UnPrependFeatureTag(tag); });
    // Two answers are joined: the tag may not have been there though the bracket succeeded, or it
    // was removed and a failed bracket then put it back.
    return ok && removed;
}

void KRVTQxThreadAttrib_xs::SetVersionNumber(ENTITY* entity, const KRVTQxFeatureIdentifier& id, std::uint8_t version) {
    // Named so that it lasts for the whole walk; an unnamed temporary would end with this
    // statement. Each match below has its own bracket, so a failure on one leaves the others
    // changed, and it is not reported.
    KRVTQxSetActivePartition partition(entity);
    for (TQxThreadAttrib* a = Find(entity); a != nullptr; a = FindNext(a))
        if (a->GetFeatureIdentifier() == id)
            TQxView::Mutate(a, [version](TQxThreadAttrib& t) { t.SetAttributeVersionNumber(version); });
}

void KRVTQxThreadAttrib_xs::StripThreadAttrib(const BODY* body) {
    // The kernel call needs a non-const entity: the body is changed even though it is passed as
    // const.
    ENTITY* entity = const_cast<BODY*>(body);
    KRVTQxSetActivePartition partition(entity);
    KRV_HV::api_hv_strip_attribs(entity, TQxThreadAttrib::c_level, TQxThreadAttrib::s_typeNumber);
}

// ---- edge curves

bool KRVTQxEdgeCurveAttrib_xs::CreateEdgeCurveAttrib(EDGE* edge, const KRVTQxEmbeddedName& edgeName,
                                                     const KRVTQxEmbeddedName& faceName) {
    return TQxView::Create<TQxEdgeCurveAttrib>(edge, edgeName, faceName) != nullptr;
}

TQxEdgeCurveAttrib* KRVTQxEdgeCurveAttrib_xs::FindEdgeCurveAttrib(EDGE* edge) { return Find(edge); }

bool KRVTQxEdgeCurveAttrib_xs::GetEdgeName(TQxEdgeCurveAttrib* attrib, KRVTQxEmbeddedName& name) {
    if (attrib == nullptr) return false;
    name = attrib->GetEdgeName();
    return true;
}

bool KRVTQxEdgeCurveAttrib_xs::GetFaceName(TQxEdgeCurveAttrib* attrib, KRVTQxEmbeddedName& name) {
    if (attrib == nullptr) return false;
    name = attrib->GetFaceName();
    return true;
}

bool KRVTQxEdgeCurveAttrib_xs::Strip(BODY* body) {
    if (body == nullptr) return false;
    // True even when the body had no edge curve attribute, as long as the bracket succeeded.
    return TQxView::Change([body] { TQxEdgeCurveAttrib::Strip(body); });
}

// Neither this call nor the next reports a failed bracket.
void KRVTQxEdgeCurveAttrib_xs::lose_all_instances() { TQxView::Change([] { TQxEdgeCurveAttrib::lose_all_instances(); }); }

void KRVTQxEdgeCurveAttrib_xs::lose_all_instances_owned_by(ENTITY* owner) {
    TQxView::Change([owner] { TQxEdgeCurveAttrib::lose_all_instances_owned_by(owner); });
}
