/*
 * Creates generated tags, hangs disambiguation and order-count leaves on them, and changes them
 * through views. A leaf is owned by the tag attribute itself, so the viewed tag is passed where an
 * entity would otherwise stand as owner. Changes go through TQxView::Create or Mutate, except the
 * ordered tag's identifier, which is set directly.
 */
#include "access/GenTagViews.h"

// ---- generated tags

TQxGenTagAttrib* KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                           const KRVTQxGenTag& tag) {
    return TQxView::Create<TQxGenTagAttrib>(owner, id, tag);
}

TQxGenTagDisambiguationAttrib* KRVTQxGenTagAttrib_xs::FindLeafDisambiguationAttrib() const {
    return TQxView::FindLeaf<TQxGenTagDisambiguationAttrib>(get());
}

TQxOrderCountAttrib* KRVTQxGenTagAttrib_xs::FindLeafOrderCountAttrib() const {
    return TQxView::FindLeaf<TQxOrderCountAttrib>(get());
}

bool KRVTQxGenTagAttrib_xs::AddDisambiguationAttrib(const std::uint32_t& flags) {
    // The emptiness test comes first, so an empty view answers false without reaching Create.
    return !IsNULL() && TQxView::Create<TQxGenTagDisambiguationAttrib>(get(), flags) != nullptr;
}

bool KRVTQxGenTagAttrib_xs::AddOrderCountAttrib(const KRVTQxOrderCountData& data) {
    return !IsNULL() && TQxView::Create<TQxOrderCountAttrib>(get(), data) != nullptr;
}

void KRVTQxGenTagAttrib_xs::lose() {
    TQxView::Mutate(get(), [](TQxGenTagAttrib& a) { a.lose(); });
}

bool KRVTQxGenTagDisambiguationAttrib_xs::SetBits(std::uint32_t bits) {
    return TQxView::Mutate(get(), [bits](TQxGenTagDisambiguationAttrib& a) {
        // The OR keeps bits already set: flags 1 with bits 2 become 3, so both directions can hold
        // at once.
        a.Modify([bits](auto& f) { f.m_flags |= bits; });
    });
}

// ---- loft-surface tags

std::vector<KRVTQxOrderedGenTag> KRVTQxOrderedGenTagAttrib_xs::GetOrderedGenTags() const {
    return IsNULL() ? std::vector<KRVTQxOrderedGenTag>() : get()->GetEntries();
}

void KRVTQxOrderedGenTagAttrib_xs::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    if (!IsNULL()) get()->SetFeatureIdentifier(id);
}
