/*
 * Looks up hole and emboss tags, copies out the hole tag's value and creates base-face tags. The
 * lookups change nothing on the entity; creation goes through TQxView::Create.
 */
#include "access/HoleEmbossViews.h"

#include "platform/kernel/Topology.h"

bool KRVTQxHoleTagAttrib_xs::GetHoleTagFromEntity(ENTITY* entity, KRVTQxHoleTag& out) {
    const TQxHoleTagAttrib* tag = FindHoleTagAttrib(entity);
    if (tag == nullptr) return false;
    out = tag->GetHoleTag();
    return true;
}

// Presence of the attribute is the whole answer; its contents are not read.
bool KRVTQxEmbossNameUtil::IsEmbossBottomFace(FACE* face) { return TQxView::Find<TQxEmbossBottomFaceTagAttrib>(face) != nullptr; }
bool KRVTQxEmbossNameUtil::IsEmbossRimFace(FACE* face) { return TQxView::Find<TQxEmbossRimFaceTagAttrib>(face) != nullptr; }

TQxBaseTagAttrib* KRVTQxBaseTagAttrib_xs::CreateBaseTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id,
                                                             const std::uint32_t& number) {
    return TQxView::Create<TQxBaseTagAttrib>(face, id, number);
}
