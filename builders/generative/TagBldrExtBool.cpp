/*
 * Carries names through the boolean that adds or cuts an extrusion or revolution, and writes them
 * onto the resulting edges and vertices. Before the kernel step a progenitor builder gives each
 * input it can name either a generated-tag carrier or an id carrier. After it, the tag builder
 * reads the kernel's BoolProgenitor records, decodes the carriers found there and creates the
 * attributes. The payload layouts written by the one half are read by the other, so they must
 * change together. Both halves keep their own compute stage, which the application has to set to
 * match the kernel step.
 */
#include "builders/generative/TagBldrExtBool.h"

#include <algorithm>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BoolHoleTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "name/EmbeddedName.h"
#include "name/TagUtil.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

using EType = KRVTQxExtBoolProgenitorId::EEntityType;

// Both passes hand this mask to the entity walk, so they are concerned with edges and vertices and
// not with faces.
const KRVEAnnoEntityType c_edgesAndVertices = KRVEAnnoEntityType(eAnnoEntityEdge | eAnnoEntityVertex);

// The generated tag an entity was named with: its generated tag, else its sweep tag.
const TQxNameTagAttrib* GeneratedName(const ENTITY* entity, KRVTQxGenTag& tag) {
    // A generated tag takes precedence over a sweep tag when an entity has both. When neither is
    // found, the caller's tag is left as it was.
    if (const TQxGenTagAttrib* g = TQxGenTagAttrib::FindOn(entity)) {
        tag = g->GetGenTag();
        return g;
    }
    if (const TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindOn(entity)) {
        tag = s->GetGenTag();
        return s;
    }
    return nullptr;
}

// An entity without a generated or sweep tag counts as not lateral.
bool IsLateral(const ENTITY* entity) {
    KRVTQxGenTag tag;
    return GeneratedName(entity, tag) != nullptr && (tag.GetFlags() & KRVTQxGenTag::c_lateral) != 0;
}

// The one lateral entity among the host's list (an entity listed twice counts once);
// null when there is none or more than one.
template <class T>
ENTITY* SingleLateral(const std::vector<T*>& listed) {
    // Duplicates are dropped first, because an edge with the same face on both sides can list it
    // twice, and that must not look like two candidates. With A and B lateral and C not, the list
    // A, A, C gives A, while A, B gives null.
    std::vector<T*> seen;
    ENTITY* found = nullptr;
    for (T* e : listed) {
        if (e == nullptr || std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
        seen.push_back(e);
        if (!IsLateral(e)) continue;
        if (found != nullptr) return nullptr;
        found = e;
    }
    return found;
}

// The face (for an edge) or edge (for a vertex) that names the entity in a revolution;
// the entity itself when there is not exactly one.
ENTITY* LateralSource(ENTITY* entity) {
    // Faces and other kinds pass through both branches untouched and so name themselves.
    ENTITY* source = nullptr;
    if (is_edge(entity)) {
        std::vector<FACE*> faces;
        TagUtil::get_ordered_faces_on_edge(static_cast<EDGE*>(entity), faces);
        source = SingleLateral(faces);
    } else if (is_vertex(entity)) {
        std::vector<EDGE*> edges;
        TagUtil::get_edges_from_vertex(static_cast<VERTEX*>(entity), edges);
        source = SingleLateral(edges);
    }
    return source != nullptr ? source : entity;
}

// A kernel copy of a carrier the source has, moved onto the entity.
ATTRIB_TAG* CopyOnto(const ATTRIB_TAG* own, ENTITY* entity) {
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        // The copy is meant for the entity and not for the source it was taken from, hence the
        // move. A failed copy is handed back as null.
        ATTRIB_TAG* copy = own->copy();
        if (copy != nullptr) copy->move(entity);
        return copy;
    });
}

// The tag a tool-side carrier holds: primary and secondary numbers, flag word.
KRVTQxGenTag ToolTag(const TQxAttribTagEmbeddedGenTag* carrier) {
    // The inverse of GenTagCarrier: profile number in the first word, path number in the second,
    // flags in the fourth. Changing the order on one side only would scramble the tags.
    const auto& words = carrier->fields();
    KRVTQxGenTag tag;
    tag.SetProfileNumber(words.m_w1);
    tag.SetPathNumber(words.m_w2);
    tag.SetFlags(words.m_w4);
    return tag;
}

EType KindOf(const ENTITY* entity) {
    if (is_face(entity)) return KRVTQxExtBoolProgenitorId::eFace;
    if (is_edge(entity)) return KRVTQxExtBoolProgenitorId::eEdge;
    if (is_vertex(entity)) return KRVTQxExtBoolProgenitorId::eVertex;
    return KRVTQxExtBoolProgenitorId::eOther;
}

} // namespace

// ---- progenitor builders

TQxProgenitorBldrExtBool::TQxProgenitorBldrExtBool(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                   const KRVTQxFeatureIdentifier& feature)
    : m_feature(feature), m_nameBuilder(nameBuilder) {}

// Since this allocator is noexcept, a null result makes the new expression yield null without
// running the constructor. That is how the Create functions come to return null when memory runs
// out.
void* TQxProgenitorBldrExtBool::operator new(std::size_t size) noexcept { return toolkit_callback::operator new(size); }
void TQxProgenitorBldrExtBool::operator delete(void* block) noexcept { TQxProgenitorBldr::operator delete(block); }

ATTRIB_TAG* TQxProgenitorBldrExtBool::make_progenitor_tag(ENTITY*) { return nullptr; }
ATTRIB_TAG* TQxProgenitorBldrExtBool::copy_progenitor_tag(ENTITY*) { return nullptr; }

KRVTQxExtBoolProgenitorId TQxProgenitorBldrExtBool::ProgenitorId(ENTITY* entity) const {
    // The work-plane test comes first, so such a face is identified by its plane number and its
    // embedded name is never looked up.
    std::uint32_t plane = 0;
    if (TagUtil::get_ATTRIB_HVX_WorkPlaneFace_data(entity, plane)) return KRVTQxExtBoolProgenitorId(plane);
    const KRVTQxEmbeddedName name = m_nameBuilder != nullptr ? m_nameBuilder->GetEmbeddedName(entity) : KRVTQxEmbeddedName();
    return KRVTQxExtBoolProgenitorId(KindOf(entity), name, 0);
}

bool TQxProgenitorBldrExtBool::SameFeatureTag(ENTITY* entity, KRVTQxGenTag& tag) const {
    KRVTQxGenTag found;
    const TQxNameTagAttrib* name = GeneratedName(entity, found);
    // A tag left by another feature is refused, even if its numbers would fit; the caller then
    // falls back to an id carrier.
    if (name == nullptr || !(name->GetFeatureIdentifier() == m_feature)) return false;
    // Faces on the start or end plane are refused although they belong to this feature, so they
    // too are carried by id. The output tag is written only after both tests pass.
    if ((found.GetFlags() & (KRVTQxGenTag::c_faceOnStartPlane | KRVTQxGenTag::c_faceOnTermPlane)) != 0) return false;
    tag = found;
    return true;
}

// Packs the id into a generated tag, whose third word comes back through GetFlags. An edge with
// name cookie 57 becomes 2, 57, 0, and IdFromWords turns that back into an edge named 57 with
// plane 0. A work-plane face with plane number 9 keeps the 9 in the third word.
KRVTQxGenTag TQxProgenitorBldrExtBool::IdWords(const KRVTQxExtBoolProgenitorId& id) {
    KRVTQxGenTag words;
    words.SetProfilePathDumTag(id.GetEntityType(), id.GetProgenitorName().NameCookie(), id.GetPlaneNodeId());
    return words;
}

// The entity type is cast back without a range check, so the words must come from IdWords.
KRVTQxExtBoolProgenitorId TQxProgenitorBldrExtBool::IdFromWords(const KRVTQxGenTag& words) {
    return KRVTQxExtBoolProgenitorId(static_cast<EType>(words.GetProfileNumber()),
                                     KRVTQxEmbeddedName(words.GetPathNumber()), words.GetFlags());
}

ATTRIB_TAG* TQxProgenitorBldrExtBool::GenTagCarrier(ENTITY* owner, const KRVTQxGenTag& tag) {
    return TQxNameInPartition(owner, [&] {
        return new TQxAttribTagEmbeddedGenTag(owner, tag.GetProfileNumber(), tag.GetPathNumber(), 0, tag.GetFlags(),
                                              0, KRVTQxOrderCountData(0, 0));
    });
}

// Owner and source may differ: the id describes the source, while the carrier hangs on the owner.
// This lets an edge be known by its lateral face.
ATTRIB_TAG* TQxProgenitorBldrExtBool::IdCarrier(ENTITY* owner, ENTITY* source) const {
    const KRVTQxGenTag id = IdWords(ProgenitorId(source));
    return TQxNameInPartition(owner, [&] { return new TQxAttribTagExtBoolProgenitor(owner, id, nullptr, nullptr); });
}

// Every entity answers for itself here; unlike a revolution, an extrusion never looks through to a
// neighbouring face or edge.
ATTRIB_TAG* TQxProgenitorBldrExtBool::ExtrudeCarrier(ENTITY* entity) const {
    if (m_nameBuilder == nullptr || entity == nullptr) return nullptr;
    KRVTQxGenTag tag;
    if (SameFeatureTag(entity, tag)) return GenTagCarrier(entity, tag);
    return IdCarrier(entity, entity);
}

ATTRIB_TAG* TQxProgenitorBldrExtBool::RevolveCarrier(ENTITY* entity, bool throughLateral) const {
    if (m_nameBuilder == nullptr || entity == nullptr) return nullptr;
    // From here on the source decides what the carrier says and the entity only where it hangs. An
    // edge with exactly one lateral face thus carries that face's tag or id.
    ENTITY* source = throughLateral ? LateralSource(entity) : entity;
    KRVTQxGenTag tag;
    if (SameFeatureTag(source, tag)) {
        // A carrier already on the source is copied; otherwise an equivalent one is built from the
        // tag just found. The result therefore does not depend on whether the source was visited
        // before the entity.
        if (const TQxAttribTagEmbeddedGenTag* own = TQxAttribTagEmbeddedGenTag::FindLeafOn(source))
            return CopyOnto(own, entity);
        return GenTagCarrier(entity, tag);
    }
    // The same preference applies to id carriers: copy the source's own if it has one, else
    // compute the id.
    if (const TQxAttribTagExtBoolProgenitor* own = TQxAttribTagExtBoolProgenitor::FindLeafOn(source))
        return CopyOnto(own, entity);
    return IdCarrier(entity, source);
}

ATTRIB_TAG* TQxProgenitorBldrExtBoolForExtrude::make_progenitor_tag(ENTITY* entity) { return ExtrudeCarrier(entity); }

ATTRIB_TAG* TQxProgenitorBldrExtBoolForRevolve_00::make_progenitor_tag(ENTITY* entity) {
    return RevolveCarrier(entity, true);
}

ATTRIB_TAG* TQxProgenitorBldrExtBoolForRevolve_01::make_progenitor_tag(ENTITY* entity) {
    // Checked here as well as in RevolveCarrier, because stage 0 does not go through that method.
    if (GetEmbeddedNameBuilder() == nullptr || entity == nullptr) return nullptr;
    switch (GetComputeStage()) {
    case 0: {
        if (m_skipStage0 || !(is_edge(entity) || is_vertex(entity))) return nullptr;
        // Only a generated tag counts at this stage, not a sweep tag, and it is taken whichever
        // feature made it.
        const TQxGenTagAttrib* generated = TQxGenTagAttrib::FindOn(entity);
        return generated != nullptr ? GenTagCarrier(entity, generated->GetGenTag()) : nullptr;
    }
    case 1:
        // Any name attribute on the entity, of whatever feature, is enough to make it speak for
        // itself.
        return RevolveCarrier(entity, TQxNameTagAttrib::FindOn(entity) == nullptr);
    default:
        return nullptr;
    }
}

// ---- the builders

TQxTagBldrExtBool::TQxTagBldrExtBool(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                     KRVTQxEmbeddedNameBuilder* nameBuilder, bool skipCopy)
    : KRVTQxTagBuilder(scope, 1, feature, nameBuilder), m_skipCopy(skipCopy) {}

void TQxTagBldrExtBool::ProcessAnnotatedEntities(const void* context) {
    switch (GetComputeStage()) {
    case 0:
        if (!m_skipCopy) ProcessAnnotatedEntities_CopyTagFromProfileWire(context);
        break;
    case 1:
        ProcessAnnotatedEntities_BothToolAndBlank(context);
        break;
    default:
        break;
    }
}

void TQxTagBldrExtBool::ProcessAnnotatedEntities_CopyTagFromProfileWire(const void* context) {
    TQxForEachAnnotatedEntity(context, c_edgesAndVertices, [&](ENTITY* entity, const std::vector<void*>& records) {
        // An entity that already has a name of any kind keeps it and receives no copied tag.
        if (TQxNameTagAttrib::FindOn(entity) != nullptr) return;
        TQxForEachRecordOf<BoolProgenitor>(records, [&](BoolProgenitor* record) {
            ATTRIB_TAG* tool = record->get_tool_progenitor();
            // The blank side is not consulted in this pass; records whose tool side holds another
            // kind of carrier are passed over.
            if (!TQxAttribTagEmbeddedGenTag::is_this(tool)) return;
            const KRVTQxGenTag tag = ToolTag(static_cast<const TQxAttribTagEmbeddedGenTag*>(tool));
            TQxNameInPartition(entity, [&] { new TQxGenTagAttrib(entity, get_featureIdentifier(), tag); });
        });
    });
}

void TQxTagBldrExtBool::ProcessAnnotatedEntities_BothToolAndBlank(const void* context) {
    // Gathers names over the whole walk so that they are reported once, after the last entity.
    TQxUsedNames used;
    TQxForEachAnnotatedEntity(context, c_edgesAndVertices, [&](ENTITY* entity, const std::vector<void*>& records) {
        TQxForEachRecordOf<BoolProgenitor>(records, [&](BoolProgenitor* record) {
            // The tool side must be a generated-tag carrier and the blank side an id
            // carrier; a record with any other carrier says nothing this pass can read.
            ATTRIB_TAG* tool = record->get_tool_progenitor();
            ATTRIB_TAG* blank = record->get_blank_progenitor();
            if (!TQxAttribTagEmbeddedGenTag::is_this(tool) || !TQxAttribTagExtBoolProgenitor::is_this(blank)) return;
            const KRVTQxGenTag tag = ToolTag(static_cast<const TQxAttribTagEmbeddedGenTag*>(tool));
            const KRVTQxExtBoolProgenitorId id = TQxProgenitorBldrExtBool::IdFromWords(
                static_cast<TQxAttribTagExtBoolProgenitor*>(blank)->fields().m_genTag);
            // Each readable record adds its own attribute, so an entity with two such records
            // receives two tags.
            TQxNameInPartition(entity, [&] { new TQxExtBoolTagAttrib(entity, get_featureIdentifier(), tag, id); });
            // Work-plane ids and those of kind eOther still appear in the tag above, but add
            // nothing to the used names.
            const EType type = id.GetEntityType();
            // A blank entity the application never named has name 0, which the set never reports.
            if (type == KRVTQxExtBoolProgenitorId::eVertex || type == KRVTQxExtBoolProgenitorId::eEdge ||
                type == KRVTQxExtBoolProgenitorId::eFace)
                used.Add(id.GetProgenitorName());
        });
    });
    used.Report(GetEmbeddedNameBuilder());
}

// Emptying the override makes stage 0 a no-op for this variant, whatever the skip-copy switch
// says; stage 1 is inherited unchanged.
void TQxTagBldrExtBool_00::ProcessAnnotatedEntities_CopyTagFromProfileWire(const void*) {}

TQxProgenitorBldrExtBool* TQxTagBldrExtBool::CreateProgenitorBldrForExtrude(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                            const KRVTQxFeatureIdentifier& feature) {
    return new TQxProgenitorBldrExtBoolForExtrude(nameBuilder, feature);
}

TQxProgenitorBldrExtBool* TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_00(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                               const KRVTQxFeatureIdentifier& feature) {
    return new TQxProgenitorBldrExtBoolForRevolve_00(nameBuilder, feature);
}

TQxProgenitorBldrExtBool* TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_01(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                               const KRVTQxFeatureIdentifier& feature,
                                                                               bool skipStage0) {
    return new TQxProgenitorBldrExtBoolForRevolve_01(nameBuilder, feature, skipStage0);
}

// Of the progenitor builders here, only the Revolve_01 variant reads the stage when making a
// carrier; for the others the call changes nothing in their answers.
void TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(TQxProgenitorBldrExtBool* progenitorBuilder,
                                                        KRVTQxComputeStageId stage) {
    if (progenitorBuilder != nullptr) progenitorBuilder->SetComputeStage(stage);
}
