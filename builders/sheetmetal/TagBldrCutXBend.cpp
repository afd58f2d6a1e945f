/*
 * Names one capping or rim face per direct call. The source's embedded name goes into an id, the
 * id into a new attribute on the face, and the source name is reported as used only after that.
 */
#include "builders/sheetmetal/TagBldrCutXBend.h"

#include "attributes/CutXBendTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/GenTag.h"
#include "name/TagUtil.h"

KRVTQxEmbeddedName TQxTagBldrCutXBend::SourceName(ENTITY* source) {
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    // A missing builder or source gives a default name; the face is still named.
    return names != nullptr && source != nullptr ? names->GetEmbeddedName(source) : KRVTQxEmbeddedName();
}

// Reported once the name that carries it is made.
void TQxTagBldrCutXBend::ReportUsed(const KRVTQxEmbeddedName& name) {
    if (name.IsNotNull()) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
}

void TQxTagBldrCutXBend::TagCappingFace(FACE* face, bool bottom, FACE* source) {
    if (face == nullptr) return;
    using Id = KRVTQxCutXBendCappingFaceProgId;
    const KRVTQxEmbeddedName name = SourceName(source);
    // The side is part of the id, so two caps from one source stay distinct.
    const Id id(bottom ? Id::eBottomFace : Id::eTopFace, name);
    TQxNameInPartition(face, [&] { new TQxCutXBendCappingFaceTagAttrib(face, get_featureIdentifier(), id); });
    ReportUsed(name);
}

void TQxTagBldrCutXBend::TagRimFace(FACE* face, ENTITY* source, std::uint32_t profileNumber,
                                    std::uint32_t lateralNumber) {
    if (face == nullptr) return;
    KRVTQxGenTag tag;
    // Both numbers enter the id, so rim faces that share a source can still differ.
    tag.SetLateralFaceTag(profileNumber, lateralNumber);
    const KRVTQxEmbeddedName name = SourceName(source);
    const KRVTQxCutXBendRimFaceProgId id(tag, false, KRVTQxWrapperDataCutXBend(name, {}));
    TQxNameInPartition(face, [&] { new TQxCutXBendRimFaceTagAttrib(face, get_featureIdentifier(), id); });
    ReportUsed(name);
}
