/*
 * Names the faces that result from thickening an emboss. Before the kernel step the progenitor
 * builder hangs carriers on the input: faces carry their embedded name, and edges carry the values
 * of their imprint marker. Afterwards the tag builder walks the kernel's annotations: a split
 * whose source is such an edge carrier yields a rim face tag, and a tweak yields bottom face tags.
 * Both handlers collect the names they consumed in m_used, which is emptied before the walk and
 * reported after it.
 */
#include "builders/generative/TagBldrEmboss.h"

#include "attributes/AttribTagCarriers.h"
#include "attributes/EmbossTagAttrib.h"
#include "name/ProgenitorCutXBend.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

// ---- carriers

ATTRIB_TAG* TQxProgenitorBldrEmbossThicken::make_progenitor_tag(ENTITY* entity) {
    if (NameBuilder() == nullptr) return nullptr;
    if (is_face(entity)) return TQxMakeEmbeddedNameCarrier(entity, NameBuilder(), eCarrierFaces);
    // Apart from faces, only an edge with an imprint marker carries anything; a plain edge, a
    // vertex or a body ends in null.
    const TQxEmbossImprintTagAttrib* marker = is_edge(entity) ? TQxEmbossImprintTagAttrib::FindLeafOn(entity) : nullptr;
    if (marker == nullptr) return nullptr;
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        return new TQxAttribTagEmbossProgenitor(entity, marker->GetGenTag(), marker->GetWord(), marker->GetValue());
    });
}

// The kind of entity decides which carrier type is looked for, so this split has to match the one
// in make_progenitor_tag.
ATTRIB_TAG* TQxProgenitorBldrEmbossThicken::copy_progenitor_tag(ENTITY* entity) {
    if (is_face(entity)) return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity, eCarrierFaces);
    return TQxCopyOwnCarrier<TQxAttribTagEmbossProgenitor>(entity, eCarrierEdges);
}

// ---- the thicken builder

TQxTagBldrEmbossThicken::TQxTagBldrEmbossThicken(const KRVTQ::KRVHVxTaggingScope& scope,
                                                 const KRVTQxFeatureIdentifier& feature,
                                                 KRVTQxEmbeddedNameBuilder* nameBuilder, std::uint32_t bottomNumber)
    : TQxTagBldrThicken(scope, feature, nameBuilder, true, false, false), m_bottomNumber(bottomNumber) {}

TQxTagBldrEmbossThicken::~TQxTagBldrEmbossThicken() = default;

void TQxTagBldrEmbossThicken::ProcessAnnotations(const std::vector<ENTITY*>& annotations, double, BODY* body, bool) {
    if (Scheme() != 12) return;
    // Starting from an empty set keeps names of an earlier run out of this run's report.
    m_used = TQxUsedNames();
    // Has to come before the dispatch, so that it acts on what the body came with and not on the
    // tags the handlers add.
    RemoveAllNamingAttributes(body, 0xC, 0x2);
    // Built once and shared by all instances; it holds only member function pointers, and the
    // dispatch supplies the object.
    static const std::vector<TQxAnnotationHandler<TQxTagBldrEmbossThicken>> handlers = {
        TQxOn<TWEAK_ANNO_FACE>(&TQxTagBldrEmbossThicken::ProcessTWEAK_ANNO_FACE),
        TQxOn<SPLIT_ANNOTATION>(&TQxTagBldrEmbossThicken::ProcessSPLIT_ANNOTATION),
    };
    TQxDispatchAnnotations(*this, annotations, handlers);
    m_used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrEmbossThicken::ProcessAnnotatedEntities(const void*, double, BODY*, bool) {}

// A face can hold several rim tags, so the whole chain is searched for one made by this feature;
// rim tags of other features do not count.
bool TQxTagBldrEmbossThicken::HoldsOwnRimTag(FACE* face) {
    for (TQxEmbossRimFaceTagAttrib* rim = TQxEmbossRimFaceTagAttrib::FindOn(face); rim != nullptr;
         rim = TQxEmbossRimFaceTagAttrib::FindNextOn(rim))
        if (CreatedByTheFeature(rim)) return true;
    return false;
}

void TQxTagBldrEmbossThicken::ProcessTWEAK_ANNO_FACE(TWEAK_ANNO_FACE* annotation) {
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    for (ENTITY* e : ee_list_members(annotation->entity(0))) {
        if (!is_face(e)) continue;
        auto* face = static_cast<FACE*>(e);
        // A face already tagged as this feature's rim stays a rim and is not turned into a bottom
        // face.
        if (!TagUtil::IsEntityNamable(face) || HoldsOwnRimTag(face)) continue;
        TQxNameInPartition(face, [&] {
            // The name is taken before the face's naming attributes are removed, then used for
            // both the new tag and the used set. Without a name builder it is a default, empty
            // name.
            const KRVTQxEmbeddedName name = names != nullptr ? names->GetEmbeddedName(face) : KRVTQxEmbeddedName();
            RemoveAllNamingAttributes(face, 0xE, 0x2);
            new TQxEmbossBottomFaceTagAttrib(face, get_featureIdentifier(),
                                             KRVTQxEmbossBottomFaceProgId(m_bottomNumber, name));
            m_used.Add(name);
        });
    }
}

void TQxTagBldrEmbossThicken::ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation) {
    // Splits that do not come from one of our edge carriers are ignored, as are those whose new
    // entity is not a face.
    if (!TQxAttribTagEmbossProgenitor::is_this(annotation->source())) return;
    const auto& carried = static_cast<const TQxAttribTagEmbossProgenitor*>(annotation->source())->fields();
    ENTITY* face = annotation->new_entity();
    if (!is_face(face)) return;
    // The rim face is identified through the edge it grew from: the edge's carried name plus one
    // profile position built from the carried value.
    const KRVTQxWrapperDataCutXBend wrapper(carried.m_name, {KRVTQxCutXBendProfilePosition(carried.m_value, 0, 0)});
    TQxNameInPartition(face, [&] {
        new TQxEmbossRimFaceTagAttrib(face, get_featureIdentifier(),
                                      KRVTQxEmbossRimFaceProgId(carried.m_genTag, false, wrapper));
    });
    m_used.Add(carried.m_name);
}

TQxProgenitorBldrEmbossThicken* TQxTagBldrEmbossThicken::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    // Callers must accept null here: without a name builder there is no progenitor builder at all.
    return nameBuilder != nullptr ? new TQxProgenitorBldrEmbossThicken(nameBuilder) : nullptr;
}
