/*
 * Gives thicken builders their shared ground: reading embedded names from kernel carriers, passing
 * those names on to entities the kernel makes, and static entry points into a builder's virtual
 * methods. Carriers go on a face's edges and vertices before the operation, and the progenitor
 * builder makes or hands on more of them. A derived builder's annotation pass then reads names
 * back through TQxThickenCarrier and can record its tags in the name index. Removing the carriers
 * comes last, because that pass reads them.
 */
#include "builders/facemod/TagBldrThicken.h"

#include <algorithm>

#include "attributes/AttribTagCarriers.h"
#include "attributes/EmbossTagAttrib.h"
#include "attributes/MasterNameCarriers.h"
#include "attributes/ThickenTagAttrib.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"

// ---- carriers

TQxAttribTagEmbeddedName* TQxThickenCarrier(ENTITY* entity) {
    if (!TQxAttribTagEmbeddedName::is_this(entity)) return nullptr;
    auto* carrier = static_cast<TQxAttribTagEmbeddedName*>(entity);
    // State 4 passes because 4 & 3 is 0, while 1, 2 and 3 give null, so callers treat a held
    // carrier like a missing one.
    return (carrier->state() & 0x3) == 0 ? carrier : nullptr;
}

KRVTQxEmbeddedName TQxThickenCarrierName(const TQxAttribTagEmbeddedName* carrier) { return carrier->fields().m_name; }

namespace {

// The input an annotation names for the entity it is tied to, by the annotation's class.
ENTITY* AnnotationInput(ANNOTATION* annotation) {
    if (annotation_cast<COPY_ANNOTATION>(annotation) != nullptr || annotation_cast<SPLIT_ANNOTATION>(annotation) != nullptr ||
        annotation_cast<REVERT_TOL_ANNO>(annotation) != nullptr)
        return annotation->entity(0);
    // The split-vertex annotation has its input in slot 1, where ProcessSPLIT_VERTEX_ANNO_FACE
    // also reads its carrier; a class not tested here gives null and the caller skips it.
    if (annotation_cast<SPLIT_VERTEX_ANNO_FACE>(annotation) != nullptr) return annotation->entity(1);
    return nullptr;
}

bool IsKernelTag(const ENTITY* entity) { return entity != nullptr && entity->identity(3) == ATTRIB_TAG_TYPE; }

} // namespace

std::vector<ENTITY*> TQxProgenitorBldrThicken::AnnotationInputs(ENTITY* entity) {
    std::vector<ENTITY*> inputs;
    // An entity that already has a kernel tag gives the same empty list as one without
    // annotations, so make_progenitor_tag sends both to the application's name.
    if (find_attrib(entity, ATTRIB_SYS_TYPE, ATTRIB_TAG_TYPE) != nullptr) return inputs;
    for (ATTRIB* a = find_leaf_attrib(entity, ATTRIB_ANNOTATION_TYPE); a != nullptr; a = find_next_leaf_attrib(a)) {
        ENTITY* input = AnnotationInput(static_cast<ATTRIB_ANNOTATION*>(a)->annotation());
        if (input == nullptr) continue;
        // A list input is flattened in place, so its members keep their position among the other
        // inputs; the first-carrier choice in make_progenitor_tag rests on this order.
        if (is_EE_LIST(input)) {
            for (ENTITY* member : ee_list_members(input))
                if (IsKernelTag(member)) inputs.push_back(member);
        } else if (IsKernelTag(input)) {
            inputs.push_back(input);
        }
    }
    return inputs;
}

ATTRIB_TAG* TQxProgenitorBldrThicken::make_progenitor_tag(ENTITY* entity) {
    if (m_nameBuilder == nullptr || !TQxIsCarrierKind(entity, eCarrierTopology)) return nullptr;
    const std::vector<ENTITY*> inputs = AnnotationInputs(entity);
    if (inputs.empty()) return TQxMakeEmbeddedNameCarrier(entity, m_nameBuilder);
    // The first carrier decides, even when the kernel holds it.
    const auto first = std::find_if(inputs.begin(), inputs.end(), &TQxAttribTagEmbeddedName::is_this);
    const TQxAttribTagEmbeddedName* carrier = first != inputs.end() ? TQxThickenCarrier(*first) : nullptr;
    // Inputs without a readable first carrier give no tag at all, with no fallback to the
    // application's name. With a held carrier followed by a free one, the held one is picked and
    // the result is null.
    if (carrier == nullptr) return nullptr;
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        return new TQxAttribTagEmbeddedName(entity, TQxThickenCarrierName(carrier));
    });
}

ATTRIB_TAG* TQxProgenitorBldrThicken::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity, eCarrierTopology);
}

// ---- the thicken builder base

TQxTagBldrThicken::TQxTagBldrThicken(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                     KRVTQxEmbeddedNameBuilder* nameBuilder, bool towardsFaceNormal, bool bothSides,
                                     bool fullScan)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder),
      m_towardsFaceNormal(towardsFaceNormal),
      m_bothSides(bothSides),
      m_fullScan(fullScan) {}

TQxTagBldrThicken::~TQxTagBldrThicken() = default;

// Not pure, unlike slots 5 and 6: a derived builder that does not override it, such as the solid
// one, does nothing here and leaves faces as passed.
void TQxTagBldrThicken::ProcessAnnotations(const std::vector<ENTITY*>&, double, BODY*, std::vector<FACE*>&, bool) {}

void TQxTagBldrThicken::ProcessAnnotatedEntities(const void*, double, BODY*, bool) {}

void TQxTagBldrThicken::AttachEmbeddedNameAttributes(FACE* face) {
    TQxAttachNameCarriers<TQxAttribTagThickenName>(face, GetEmbeddedNameBuilder());
}

// Call it only after the annotation pass, since the TQxAttribTagEmbeddedName carriers lost here
// are the class the solid builder's handlers read names from.
void TQxTagBldrThicken::RemoveEmbeddedNameAttributes(ENTITY* entity) {
    TQxRemoveNameCarriers<TQxAttribTagThickenName, TQxAttribTagEmbeddedName, TQxEmbossImprintTagAttrib>(entity);
}

namespace {
using ProcessWithFaces = void (TQxTagBldrThicken::*)(const std::vector<ENTITY*>&, double, BODY*, std::vector<FACE*>&,
                                                     bool);
using ProcessPlain = void (TQxTagBldrThicken::*)(const std::vector<ENTITY*>&, double, BODY*, bool);
using ProcessRecords = void (TQxTagBldrThicken::*)(const void*, double, BODY*, bool);
} // namespace

bool TQxTagBldrThicken::s_AttachEmbeddedNameAttributes(TQxTagBldrThicken* builder, FACE* face) {
    return TQxRunSlot<&TQxTagBldrThicken::AttachEmbeddedNameAttributes>(builder, face);
}

bool TQxTagBldrThicken::s_ProcessAnnotations(TQxTagBldrThicken* builder, const std::vector<ENTITY*>& annotations,
                                             double offset, BODY* toolBody, std::vector<FACE*>& faces,
                                             bool useThicken) {
    // The cast picks one overload, as the bare member address would be ambiguous. The slot is
    // virtual, so a call through the pointer reaches the derived override.
    return TQxRunSlot<static_cast<ProcessWithFaces>(&TQxTagBldrThicken::ProcessAnnotations)>(
        builder, annotations, offset, toolBody, faces, useThicken);
}

bool TQxTagBldrThicken::s_ProcessAnnotations(TQxTagBldrThicken* builder, const std::vector<ENTITY*>& annotations,
                                             double offset, BODY* toolBody, bool useThicken) {
    return TQxRunSlot<static_cast<ProcessPlain>(&TQxTagBldrThicken::ProcessAnnotations)>(builder, annotations, offset,
                                                                                          toolBody, useThicken);
}

bool TQxTagBldrThicken::s_ProcessAnnotatedEntities(TQxTagBldrThicken* builder, const void* context, double offset,
                                                   BODY* toolBody, bool flag) {
    return TQxRunSlot<static_cast<ProcessRecords>(&TQxTagBldrThicken::ProcessAnnotatedEntities)>(builder, context,
                                                                                                  offset, toolBody, flag);
}

bool TQxTagBldrThicken::s_RemoveEmbeddedNameAttributes(TQxTagBldrThicken* builder, ENTITY* entity) {
    return TQxRunSlot<&TQxTagBldrThicken::RemoveEmbeddedNameAttributes>(builder, entity);
}

TQxProgenitorBldrThicken* TQxTagBldrThicken::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrThicken(nameBuilder);
}

bool TQxTagBldrThicken::HasAttribTagEmbeddedName(ENTITY* entity) {
    return TQxHasNameCarriers<TQxAttribTagEmbeddedName, TQxAttribTagOffsetName>(entity);
}

// Looks at the first name tag only and needs equal identifiers, so a tag whose identifier ReRoot
// made 7, 3 does not count as named by feature 7.
bool TQxTagBldrThicken::isEntityNamed(ENTITY* entity, const KRVTQxFeatureIdentifier& feature) {
    return TQxIsNamedBy<TQxThickenTagAttrib>(entity, feature);
}

bool TQxTagBldrThicken::FindFace(FACE* face, const std::vector<FACE*>& faces) {
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

bool TQxTagBldrThicken::FindFaceInPair(FACE* face, const std::list<std::pair<FACE*, KRVTQxEmbeddedName>>& pairs) {
    if (face == nullptr) return false;
    return std::any_of(pairs.begin(), pairs.end(), [face](const auto& p) { return p.first == face; });
}

// Two tags under one name share a single entry, in the order added. The index holds plain pointers
// and does not own the tags.
void TQxTagBldrThicken::InsertNameAttributes(const KRVTQxEmbeddedName& name, TQxThickenTagAttrib* tag) {
    TQxInsertNameAttributes(m_index, name, tag);
}
