/*
 * Answers whether a face is the bottom, top or rim of a cut across a bend, and reads the profile
 * and path numbers of a rim. The answers come from the tags found on the face and not from its
 * geometry.
 */
#include "access/krvtq_CutXBendNameUtil.h"

#include "attributes/CutXBendTagAttrib.h"
#include "platform/kernel/Topology.h"

namespace {

// A face without a capping tag is neither top nor bottom, so both predicates answer false for it.
bool IsCapping(const FACE* face, KRVTQxCutXBendCappingFaceProgId::ECappingType type) {
    const TQxCutXBendCappingFaceTagAttrib* tag = TQxCutXBendCappingFaceTagAttrib::FindOn(face);
    return tag != nullptr && tag->GetProgenitor().GetCappingType() == type;
}

} // namespace

bool KRVTQxCutXBendNameUtil::GetCutXBendRimFaceData(const FACE* face, std::uint32_t& profileNumber,
                                                    std::uint32_t& pathNumber) {
    const TQxCutXBendRimFaceTagAttrib* tag = TQxCutXBendRimFaceTagAttrib::FindOn(face);
    if (tag == nullptr) return false;
    profileNumber = tag->GetProgenitor().ProfileTag().GetProfileNumber();
    pathNumber = tag->GetProgenitor().ProfileTag().GetPathNumber();
    return true;
}

bool KRVTQxCutXBendNameUtil::IsCutXBendBottomFace(const FACE* face) {
    return IsCapping(face, KRVTQxCutXBendCappingFaceProgId::eBottomFace);
}

bool KRVTQxCutXBendNameUtil::IsCutXBendTopFace(const FACE* face) {
    return IsCapping(face, KRVTQxCutXBendCappingFaceProgId::eTopFace);
}

bool KRVTQxCutXBendNameUtil::IsCutXBendRimFace(const FACE* face) { return TQxCutXBendRimFaceTagAttrib::FindOn(face) != nullptr; }
