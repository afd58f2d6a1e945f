/*
 * Names the faces a blend makes from the names of what the blend consumed. The progenitor builder
 * first hangs name carriers on the consumed entities; later the tag builder reads those carriers
 * back, either from annotations or, in version 02, from progenitor records. Edge carriers go
 * through one shared chain that makes a tag per name and merges them on the face, followed by the
 * names of merged faces; vertex and entity-entity blends get their tags directly. The names
 * consumed gather in one shared set, which is reported to the embedded-name builder after the
 * pass.
 */
#include "builders/facemod/TagBldrBlend.h"

#include <algorithm>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BlendTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/History.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

// ---- carriers

TQxAttribTagEmbeddedName* TQxBlendCarrier(ENTITY* entity) {
    return TQxAttribTagEmbeddedName::is_this(entity) ? static_cast<TQxAttribTagEmbeddedName*>(entity) : nullptr;
}

KRVTQxEmbeddedName TQxBlendCarrierName(const TQxAttribTagEmbeddedName* carrier) { return carrier->fields().m_name; }

std::uint32_t TQxBlendCarrierKind(const TQxAttribTagEmbeddedName* carrier) { return carrier->fields().m_ownerKind; }

std::vector<KRVTQxEmbeddedName> TQxBlendCarrierNames(ENTITY* entityOrList) {
    std::vector<KRVTQxEmbeddedName> names;
    for (ENTITY* e : ee_list_members(entityOrList))
        if (const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(e)) names.push_back(TQxBlendCarrierName(carrier));
    return names;
}

std::vector<KRVTQxEmbeddedName> TQxBlendCarrierNames(const ENTITY_LIST& list) {
    std::vector<KRVTQxEmbeddedName> names;
    for (int i = 0; i < list.count(); ++i)
        if (const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(list[i]))
            names.push_back(TQxBlendCarrierName(carrier));
    return names;
}

namespace {

// The name the face borrows from the edge blend or split that made it.
KRVTQxEmbeddedName BorrowedName(FACE* face) {
    // The edge blend is asked before the split. A blend whose input is a list has no single
    // carrier to borrow from, so the search goes on to the split.
    if (auto* blend = annotation_cast<BLEND_ANNO_EDGE>(find_annotation(face, BLEND_ANNO_EDGE_TYPE, 3)))
        if (const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(blend->input()))
            return TQxBlendCarrierName(carrier);
    if (auto* split = annotation_cast<SPLIT_ANNOTATION>(find_annotation(face, SPLIT_ANNOTATION_TYPE, 2)))
        if (const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(split->source()))
            return TQxBlendCarrierName(carrier);
    return KRVTQxEmbeddedName();
}

FACE* AsFace(ENTITY* entity) { return is_face(entity) ? static_cast<FACE*>(entity) : nullptr; }

TQxAttribTag_NameTagAttribCopyHolder* AsCopyHolder(ENTITY* entity) {
    return TQxAttribTag_NameTagAttribCopyHolder::is_this(entity) ? static_cast<TQxAttribTag_NameTagAttribCopyHolder*>(entity)
                                                                   : nullptr;
}

// Appends the holder unless one equal by content is there already.
void AppendDistinctHolder(ENTITY* entity, TQxCopyHolders& holders) {
    TQxAttribTag_NameTagAttribCopyHolder* holder = AsCopyHolder(entity);
    if (holder == nullptr) return;
    // Compared by content and not by address, so two holders with the same content lead to one
    // merge into the blend face, not two.
    for (TQxAttribTag_NameTagAttribCopyHolder* h : holders)
        if (h->IsSameContent(holder)) return;
    holders.push_back(holder);
}

} // namespace

ATTRIB_TAG* TQxProgenitorBldrBlend::make_progenitor_tag(ENTITY* entity) {
    // Without a name builder there is no name to carry, and coedges get no carrier at all. A null
    // answer means the entity goes unnamed into the blend.
    if (m_nameBuilder == nullptr || is_coedge(entity)) return nullptr;
    if (FACE* face = AsFace(entity)) return MakeFaceCarrier(face);
    return TQxMakeEmbeddedNameCarrier(entity, m_nameBuilder, eCarrierAllButCoedges);
}

// Three outcomes: a face with an application name and a name tag gets a copy holder, one with a
// name but no usable tag copy gets a plain carrier, and one without an application name gets a
// plain carrier with the borrowed name. Null is answered when nothing can be borrowed either.
ATTRIB_TAG* TQxProgenitorBldrBlend::MakeFaceCarrier(FACE* face) {
    KRVTQxEmbeddedName name = m_nameBuilder->GetEmbeddedName(face);
    // Stays in scope to the end of the method, because both kinds of carrier below are created on
    // the face and belong in its partition.
    KRVTQxSetActivePartition partition(face);
    if (name.IsNotNull()) {
        if (TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(face)) {
            ATTRIB* duplicate = nullptr;
            {
                // The copy is no change to the model.
                TQxLoggingOffScope off;
                // Copied with no target entity, so the copy hangs on nothing and has to be given
                // to the holder made below.
                duplicate = tag->CopyNameToEntity(nullptr);
            }
            // When no usable copy comes back, control drops to the last line and the face still
            // gets a plain carrier with its application name.
            if (TQxNameTagAttrib* copy = TQxNameCopyOrFree(duplicate))
                return new TQxAttribTag_NameTagAttribCopyHolder(face, name, copy);
        }
    } else {
        name = BorrowedName(face);
    }
    return name.IsNull() ? nullptr : new TQxAttribTagEmbeddedName(face, name);
}

ATTRIB_TAG* TQxProgenitorBldrBlend::copy_progenitor_tag(ENTITY* entity) { return CopyNameCarrier(entity); }

ATTRIB_TAG* TQxProgenitorBldrBlend::CopyNameCarrier(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity, eCarrierTopology);
}

// ---- the family root

TQxTagBldrBlend::TQxTagBldrBlend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                 KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

TQxTagBldrBlend::~TQxTagBldrBlend() = default;

TQxProgenitorBldrBlend* TQxTagBldrBlend::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrBlend(nameBuilder);
}

ATTRIB_TAG* TQxTagBldrBlend::Insure_Attrib_Tag(TQxProgenitorBldrBlend* progenitorBuilder, ENTITY* entity) {
    if (progenitorBuilder == nullptr || entity == nullptr) return nullptr;
    return progenitorBuilder->make_progenitor_tag(entity);
}

void TQxTagBldrBlend::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() != 2) return;
    static const std::vector<TQxAnnotationHandler<TQxTagBldrBlend>> handlers = {
        TQxOn<BLEND_ANNO_EDGE>(&TQxTagBldrBlend::ProcessBLEND_ANNO_EDGE),
        TQxOn<BLEND_ANNO_VERTEX>(&TQxTagBldrBlend::ProcessBLEND_ANNO_VERTEX),
        TQxOn<BLEND_ANNO_ENTITY>(&TQxTagBldrBlend::ProcessBLEND_ANNO_ENTITY),
        TQxOn<SPLIT_ANNOTATION>(&TQxTagBldrBlend::ProcessSPLIT_ANNOTATION),
    };
    TQxDispatchAnnotations(*this, annotations, handlers);
    // Comes after the dispatch because the handlers fill the set as they run; an earlier report
    // would miss their names.
    m_used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrBlend::LoseNameTag(FACE* face) {
    if (TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(face)) TQxNameInPartition(face, [&] { tag->lose(); });
}

// For the names A, B and C the maker runs three times and the host merges twice: A with B, then
// the result with C. The holders' names are merged only after that, so the edge names take
// precedence in order over the names of merged faces. An empty list of names leaves the face and
// the used names untouched.
void TQxTagBldrBlend::NameFromEdgeCarriers(FACE* face, const std::vector<KRVTQxEmbeddedName>& names,
                                           const TagMaker& make, const TQxCopyHolders& holders, bool registerAfter) {
    if (names.empty()) return;
    TQxNameTagAttrib* current = TQxNameInPartition(face, [&] {
        TQxNameTagAttrib* tag = make(names.front());
        for (std::size_t i = 1; i < names.size(); ++i) {
            TQxNameTagAttrib* next = make(names[i]);
            TagUtil::ProcessFaceMergeData(GetNamingVersion(), face, tag, next, false);
            // Read back from the face, since the merge decides which tag the face ends up with;
            // the pointer passed in may no longer be the current one.
            tag = TQxNameTagAttrib::FindOn(face);
        }
        return tag;
    });
    for (const KRVTQxEmbeddedName& name : names) m_used.Add(name);
    if (!holders.empty()) current = ProcessBlendFaceMerge(face, holders, current);
    // The merges can leave no tag or one that no longer sits on this face, so both are checked
    // before the tag is registered.
    if (registerAfter && current != nullptr && current->owner() == face) TagUtil::AddToQuickLookUpTable(current);
}

void TQxTagBldrBlend::ProcessBLEND_ANNO_EDGE(BLEND_ANNO_EDGE* annotation) {
    FACE* face = AsFace(annotation->output());
    if (face == nullptr) return;
    // The old tag goes before the input is looked at, so it is lost even when the input turns out
    // to be neither a carrier nor a list.
    LoseNameTag(face);
    ENTITY* input = annotation->input();
    if (TQxBlendCarrier(input) == nullptr && !is_EE_LIST(input)) return;
    TQxCopyHolders holders;
    ConvertMergedFacesToCopyHolders(annotation->merged(), holders);
    // One carrier registers again only after merged faces; a list always.
    const bool registerAfter = is_EE_LIST(input) || annotation->merged() != nullptr;
    // A list without carriers yields no names, and the chain then returns at once without making a
    // tag.
    NameFromEdgeCarriers(face, TQxBlendCarrierNames(input), EdgeBlendTagMaker(face), holders, registerAfter);
}

// Each output face gets its own tag with the same vertex name. The name counts as used once the
// input is a carrier, even if the output holds no face.
void TQxTagBldrBlend::ProcessBLEND_ANNO_VERTEX(BLEND_ANNO_VERTEX* annotation) {
    const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(annotation->input());
    if (carrier == nullptr) return;
    // Taken by value, so the later steps do not depend on the carrier.
    const KRVTQxEmbeddedName name = TQxBlendCarrierName(carrier);
    ENTITY* output = annotation->output();
    if (is_face(output) || is_EE_LIST(output))
        for (ENTITY* e : ee_list_members(output))
            if (FACE* face = AsFace(e))
                TQxNameInPartition(face, [&] { new TQxVertexBlendTagAttrib(face, get_featureIdentifier(), name); });
    m_used.Add(name);
}

void TQxTagBldrBlend::ProcessBLEND_ANNO_ENTITY(BLEND_ANNO_ENTITY* annotation) {
    ENTITY* input = annotation->input();
    FACE* face = AsFace(annotation->output());
    // The input may be one carrier or a list; unlike the edge handler, nothing on the face is
    // changed before this check, and the old name tag is left in place.
    if (face == nullptr || (TQxBlendCarrier(input) == nullptr && !is_EE_LIST(input))) return;
    const std::vector<KRVTQxEmbeddedName> found = TQxBlendCarrierNames(input);
    if (!found.empty()) NameEntityEntity(face, found);
}

void TQxTagBldrBlend::NameEntityEntity(FACE* face, const std::vector<KRVTQxEmbeddedName>& found) {
    KRVTQxEmbeddedNameVecH names;
    // A copy is made because the ordering below works in place and the caller's names are const.
    names.assign(found.begin(), found.end());
    TQxNameInPartition(face, [&] {
        // A virtual call: the base class sorts, while version 00 keeps the incoming order, so the
        // same two names can give differently ordered tags under the two versions.
        SortNamesForEntityEntityBlend(names);
        new TQxEntityEntityBlendTagAttrib(face, get_featureIdentifier(), KRVTQxEmbeddedNameVec(names));
    });
    for (const KRVTQxEmbeddedName& name : names) m_used.Add(name);
}

TQxTagBldrBlend::TagMaker TQxTagBldrBlend::EdgeBlendTagMaker(FACE* face) const {
    // Captures the builder and the face as bare pointers, so the maker must not be kept beyond the
    // naming of that face.
    return [this, face](const KRVTQxEmbeddedName& name) -> TQxNameTagAttrib* {
        return new TQxEdgeBlendTagAttrib(face, get_featureIdentifier(), name);
    };
}

void TQxTagBldrBlend::ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation) {
    FACE* face = AsFace(annotation->new_entity());
    // A split face that can already be named keeps what it has; only one that cannot takes the
    // name of the split's source.
    if (face == nullptr || TagUtil::IsEntityNamable(face)) return;
    const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(annotation->source());
    if (carrier == nullptr) return;
    const KRVTQxEmbeddedName name = TQxBlendCarrierName(carrier);
    TQxNameInPartition(face, [&] { new TQxEdgeBlendTagAttrib(face, get_featureIdentifier(), name); });
    m_used.Add(name);
}

void TQxTagBldrBlend::ConvertMergedFacesToCopyHolders(ENTITY* entity, TQxCopyHolders& holders) {
    holders.clear();
    if (entity == nullptr) return;
    // Lets in a single attribute tag as well as a list. The appending step then drops whatever is
    // not a copy holder, so plain carriers pass without effect.
    if (entity->identity(3) == ATTRIB_TAG_TYPE || is_EE_LIST(entity))
        for (ENTITY* e : ee_list_members(entity)) AppendDistinctHolder(e, holders);
}

void TQxTagBldrBlend::ConvertMergedProgenitorsToCopyHolders(ENTITY_LIST list, TQxCopyHolders& holders) {
    holders.clear();
    for (int i = 0; i < list.count(); ++i) AppendDistinctHolder(list[i], holders);
}

void TQxTagBldrBlend::SortNamesForEntityEntityBlend(KRVTQxEmbeddedNameVecH& names) {
    // Stable, so names that compare equal stay in the order they came in and the result is
    // repeatable.
    std::stable_sort(names.begin(), names.end(), KRVTQxEmbeddedNameLess());
}

void TQxTagBldrBlend_00::SortNamesForEntityEntityBlend(KRVTQxEmbeddedNameVecH&) {}

TQxNameTagAttrib* TQxTagBldrBlend::ProcessBlendFaceMerge(FACE* face, const TQxCopyHolders& holders,
                                                         TQxNameTagAttrib* current) {
    for (TQxAttribTag_NameTagAttribCopyHolder* holder : holders) {
        if (holder == nullptr || holder->GetHeldNameTag() == nullptr) continue;
        TQxNameInPartition(face, [&] {
            // Each merge gets a fresh copy, because the holder keeps its own tag and may be asked
            // for it again for another face.
            TQxNameTagAttrib* copy = TQxNameCopyOrFree(holder->GetHeldNameTag()->CopyNameToEntity(nullptr));
            // Leaves only the lambda: the loop goes on with the next holder and the current tag
            // stays as it was.
            if (copy == nullptr) return;
            TagUtil::ProcessFaceMergeData(GetNamingVersion(), face, current, copy, false);
            // The next holder has to merge into the tag that this merge left on the face.
            current = TQxNameTagAttrib::FindOn(face);
        });
    }
    return current;
}

bool TQxTagBldrBlend::NameExtendedFace(FACE* face) {
    TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(face);
    // The false answer lets the caller treat the unnamed face in another way, as version 03 does
    // through its hook for unmerged extended faces.
    if (tag == nullptr) return false;
    TQxNameInPartition(face, [&] {
        if (TQxLocalFaceModifierTagAttrib* modifier = TagUtil::GetLocalFaceModifier(tag)) modifier->MigrateOnTheFly();
    });
    TagUtil::AddFeatureDependencyInfo(face, get_featureIdentifier(), false);
    return true;
}

// ---- version 02

void TQxTagBldrBlend_02::ProcessAnnotations(const std::vector<ENTITY*>&) {}

void TQxTagBldrBlend_02::ProcessAnnotatedEntities(const void* context) {
    if (Scheme() != 2) return;
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, [&](ENTITY* entity, const std::vector<void*>& records) {
        if (TagUtil::entity_is_face(entity)) ProcessFace(static_cast<FACE*>(entity), records);
    });
    UsedNames().Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrBlend_02::ProcessFace(FACE* face, const std::vector<void*>& records) {
    // Filled across all the records of the face and used once after the loop, so edges from
    // several records end up in one chain instead of each replacing the name made before.
    ENTITY_LIST edges, merged;
    TQxForEachRecordOf<BlendProgenitor>(records, [&](BlendProgenitor* record) {
        if (record->get_type() == 6) {
            NameExtendedFace(face);
            // An extension record ends here, so its merged progenitors are not collected.
            return;
        }
        ENTITY_LIST blend;
        record->get_blend_progenitors(blend);
        if (blend.count() == 1) {
            if (TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(blend[0])) {
                // An edge carrier waits for the chain below, while a vertex carrier is turned into
                // a tag at once. A single carrier of any other kind adds nothing.
                if (TQxBlendCarrierKind(carrier) == 2) {
                    edges.add(carrier);
                } else if (TQxBlendCarrierKind(carrier) == 3) {
                    const KRVTQxEmbeddedName name = TQxBlendCarrierName(carrier);
                    TQxNameInPartition(face, [&] { new TQxVertexBlendTagAttrib(face, get_featureIdentifier(), name); });
                    UsedNames().Add(name);
                }
            }
        } else if (blend.count() == 2) {
            // Both progenitors must be carriers: with only one name found there is no pair to name
            // and the face gets no tag from this record.
            const std::vector<KRVTQxEmbeddedName> found = TQxBlendCarrierNames(blend);
            if (found.size() >= 2) NameEntityEntity(face, found);
        }
        // Runs whatever the blend progenitors were, so merged faces listed in one record still
        // join edges found in another.
        record->get_merged_progenitors(merged);
    });
    NameFromEdgeRecords(face, edges, merged, EdgeBlendTagMaker(face));
}

void TQxTagBldrBlend::NameFromEdgeRecords(FACE* face, const ENTITY_LIST& edges, const ENTITY_LIST& merged,
                                          const TagMaker& make) {
    // With no edge carrier the face keeps its old name and the merged progenitors are left unused.
    if (edges.count() == 0) return;
    // Must come before the chain, which would otherwise find the old name on the face when it
    // reads the tag back after a merge.
    LoseNameTag(face);
    TQxCopyHolders holders;
    if (merged.count() > 0) ConvertMergedProgenitorsToCopyHolders(merged, holders);
    NameFromEdgeCarriers(face, TQxBlendCarrierNames(edges), make, holders, true);
}
