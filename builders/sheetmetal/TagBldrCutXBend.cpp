#include "builders/sheetmetal/TagBldrCutXBend.h"

#include "attributes/CutXBendTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/GenTag.h"
#include "name/TagUtil.h"

KRVTQxEmbeddedName TQxTagBldrCutXBend::SourceName(ENTITY* source) {
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    const KRVTQxEmbeddedName name = names != nullptr && source != nullptr ? names->GetEmbeddedName(source)
                                                                          : KRVTQxEmbeddedName();
    if (name.IsNotNull()) TagUtil::AddUsedName(names, name);
    return name;
}

void TQxTagBldrCutXBend::TagCappingFace(FACE* face, bool bottom, FACE* source) {
    if (face == nullptr) return;
    using Id = KRVTQxCutXBendCappingFaceProgId;
    const Id id(bottom ? Id::eBottomFace : Id::eTopFace, SourceName(source));
    TQxNameInPartition(face, [&] { new TQxCutXBendCappingFaceTagAttrib(face, get_featureIdentifier(), id); });
}

void TQxTagBldrCutXBend::TagRimFace(FACE* face, ENTITY* source, std::uint32_t profileNumber,
                                    std::uint32_t lateralNumber) {
    if (face == nullptr) return;
    KRVTQxGenTag tag;
    tag.SetLateralFaceTag(profileNumber, lateralNumber);
    const KRVTQxCutXBendRimFaceProgId id(tag, false, KRVTQxWrapperDataCutXBend(SourceName(source), {}));
    TQxNameInPartition(face, [&] { new TQxCutXBendRimFaceTagAttrib(face, get_featureIdentifier(), id); });
}
