/*
 * Names limit bodies along two routes. A geometry limit gets one generated face name built from
 * the caller's number, while a topology limit keeps its names and has the feature id put in front
 * of them. The topology loops go through the virtual PrependNameTag, so a derived class changes
 * the flag without repeating them.
 */
#include "builders/body/TagBldrFillDrain.h"

#include <vector>

#include "builders/body/BodyTopology.h"
#include "builders/framework/BuilderLoop.h"
#include "name/GenTag.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

TQxTagBldrFillDrain::TQxTagBldrFillDrain(const KRVTQ::KRVHVxTaggingScope& scope,
                                         const KRVTQxFeatureIdentifier& feature)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}

using tqx_body::FacesOf;

void TQxTagBldrFillDrain::Prepend(ENTITY* entity, bool flag) const {
    TagUtil::PrependFeatureIdToNameTag(flag, get_featureIdentifier(), entity);
}

void TQxTagBldrFillDrain::PrependNameTag(ENTITY* entity) { Prepend(entity, false); }
void TQxTagBldrFillDrain_01::PrependNameTag(ENTITY* entity) { Prepend(entity, true); }

void TQxTagBldrFillDrain::TagTopologyLimitEntity(BODY* body) {
    for (FACE* f : FacesOf(body)) PrependNameTag(f);
    RemoveAllNamingAttributes(body, 12, 0xFFFFFFFFu);
}

void TQxTagBldrFillDrain_02::TagTopologyLimitEntity(BODY* body) {
    for (FACE* f : FacesOf(body)) PrependNameTag(f);
    // The call resolves to the override inherited from _01, so edges and vertices get flag true as
    // well.
    TQxForEdgesThenVertices(body, [&](ENTITY* e) { PrependNameTag(e); });
}

void TQxTagBldrFillDrain::TagGeometryLimitEntity(BODY* body, const std::uint32_t& faceNumber) {
    const std::vector<FACE*> faces = FacesOf(body);
    if (faces.size() != 1) return;
    KRVTQxGenTag tag;
    tag.SetPrimitiveFaceTag(faceNumber);
    TagUtil::MakeGenTagAttrib(faces.front(), get_featureIdentifier(), tag);
}
