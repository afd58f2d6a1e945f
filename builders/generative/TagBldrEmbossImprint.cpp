/*
 * Carries names through an emboss imprint. Before the imprint, carriers holding a generated tag, a
 * name and a value are put on the inputs; afterwards each imprint annotation's tool and blank
 * carriers are combined into one marker on the new edges and vertices. While a builder lives, a
 * topology handler also marks entities the kernel creates, reading the name builder through a
 * static pointer. Stripping the leftover attributes from the body's edges is a separate step that
 * needs no builder.
 */
#include "builders/generative/TagBldrEmboss.h"

#include <utility>

#include "attributes/AttribTagCarriers.h"
#include "attributes/EmbossTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/TopologyHook.h"
#include "platform/sibling/HvServices.h"
#include "platform/sibling/WrapperAttrib.h"

namespace {

// An entity without a leaf tag gives a default-constructed tag, so callers need no separate case
// for it.
KRVTQxGenTag LeafGenTagOf(const ENTITY* entity) {
    const TQxGenTagAttrib* tag = TQxGenTagAttrib::FindLeafOn(entity);
    return tag != nullptr ? tag->GetGenTag() : KRVTQxGenTag();
}

// The class is tested before the static_cast, which checks nothing itself; null means the entity
// is no emboss carrier.
const TQxAttribTagEmbossProgenitor* EmbossCarrier(const ENTITY* entity) {
    return TQxAttribTagEmbossProgenitor::is_this(entity) ? static_cast<const TQxAttribTagEmbossProgenitor*>(entity)
                                                         : nullptr;
}

ATTRIB_TAG* NewEmbossCarrier(ENTITY* entity, const KRVTQxGenTag& tag, const KRVTQxEmbeddedName& name, double value) {
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        return new TQxAttribTagEmbossProgenitor(entity, tag, name.NameCookie(), value);
    });
}

// The attribute classes the imprint leaves on edges for the steps after it, by their
// level-2 and level-3 types.
bool IsImprintLeftover(const ATTRIB* a) {
    // A type number counts only together with its family, so both levels must match before an
    // attribute is treated as a leftover.
    const int family = a->identity(2);
    const int type = a->identity(3);
    return (family == ATTRIB_SYS_TYPE && (type == ATTRIB_TAG_TYPE || type == ATTRIB_ANNOTATION_TYPE)) ||
           (family == ATTRIB_HVX_TYPE && type == ATTRIB_HVX_WrapperEntityProgenitor_TYPE);
}

} // namespace

// ---- carriers

ATTRIB_TAG* TQxProgenitorBldrEmbossImprint::make_progenitor_tag(ENTITY* entity) {
    // This test comes before the wrapper lookup, so without a name builder even a wrapped entity
    // gets no carrier.
    if (NameBuilder() == nullptr || !TQxIsCarrierKind(entity, eCarrierTopology)) return nullptr;
    ENTITY* wrapper = nullptr;
    double value = 0.0;
    // The wrapper wins over the application's name: its carrier has a null name, while the carrier
    // made below has a zero tag and the value 0.0.
    if (TagUtil::get_ATTRIB_HVX_WrapperEntityProgenitor_data(entity, wrapper, value))
        return NewEmbossCarrier(entity, LeafGenTagOf(wrapper), KRVTQxEmbeddedName(), value);
    const KRVTQxEmbeddedName name = NameBuilder()->GetEmbeddedName(entity);
    return name.IsNotNull() ? NewEmbossCarrier(entity, KRVTQxGenTag(), name, 0.0) : nullptr;
}

ATTRIB_TAG* TQxProgenitorBldrEmbossImprint::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbossProgenitor>(entity);
}

// ---- the imprint builder

KRVTQxEmbeddedNameBuilder* TQxTagBldrEmbossImprint::m_pSNameBldr = nullptr;

TQxTagBldrEmbossImprint::TQxTagBldrEmbossImprint(const KRVTQ::KRVHVxTaggingScope& scope,
                                                 const KRVTQxFeatureIdentifier& feature,
                                                 KRVTQxEmbeddedNameBuilder* nameBuilder, std::vector<EDGE*>& edges)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder), m_edges(edges) {
    // The handler is a static function with no builder argument, so the name builder must be in
    // the static pointer before the handler is installed. The edge list was copied above, so edges
    // marked later show up in Edges() and not in the caller's vector.
    m_pSNameBldr = nameBuilder;
    VornTopologyAttribHandlers(&TQxTagBldrEmbossImprint::SetEntityTopologyAttrib);
}

TQxTagBldrEmbossImprint::~TQxTagBldrEmbossImprint() {
    m_pSNameBldr = nullptr;
    VornResetTopologyAttribHandlers();
}

void TQxTagBldrEmbossImprint::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() != 12) return;
    static const std::vector<TQxAnnotationHandler<TQxTagBldrEmbossImprint>> handlers = {
        TQxOn<IMPRINT_ANNOTATION>(&TQxTagBldrEmbossImprint::ProcessIMPRINT_ANNOTATION),
    };
    TQxDispatchAnnotations(*this, annotations, handlers);
}

void TQxTagBldrEmbossImprint::ProcessIMPRINT_ANNOTATION(IMPRINT_ANNOTATION* annotation) {
    const TQxAttribTagEmbossProgenitor* tool = EmbossCarrier(annotation->get_tool_ent());
    const TQxAttribTagEmbossProgenitor* blank = EmbossCarrier(annotation->get_blank_ent());
    // The marker takes its tag and value from the tool and its name from the blank, so with either
    // carrier missing the annotation is skipped.
    if (tool == nullptr || blank == nullptr) return;
    TQxNameInPartition(annotation, [&] {
        for (ENTITY* made : ee_list_members(annotation->get_new_ent())) {
            // Anything in the list that is neither vertex nor edge is passed over; vertices get a
            // marker but do not join the edge list.
            if (!is_vertex(made) && !is_edge(made)) continue;
            new TQxEmbossImprintTagAttrib(made, tool->fields().m_genTag, blank->fields().m_name.NameCookie(),
                                          tool->fields().m_value);
            if (is_edge(made)) m_edges.push_back(static_cast<EDGE*>(made));
        }
    });
}

void TQxTagBldrEmbossImprint::SetAnnotations(ENTITY* entity, ENTITY* nameSource) {
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    // Without a name builder the carrier is still made, with a null name.
    const KRVTQxEmbeddedName name = names != nullptr ? names->GetEmbeddedName(nameSource) : KRVTQxEmbeddedName();
    KRVTQxGenTag tag;
    if (is_face(entity)) {
        const TQxGenTagAttrib* own = TQxGenTagAttrib::FindLeafOn(entity);
        // A face without a generated tag leaves here, before any carrier is made or name reported.
        if (own == nullptr) return;
        tag = own->GetGenTag();
    } else if (is_edge(entity)) {
        ENTITY* wrapper = nullptr;
        double value = 0.0;
        // Only the wrapper's tag is used; the value read with it is dropped and the carrier gets
        // 0.0, unlike in make_progenitor_tag. An edge without a wrapper keeps the zero tag.
        if (TagUtil::get_ATTRIB_HVX_WrapperEntityProgenitor_data(entity, wrapper, value)) tag = LeafGenTagOf(wrapper);
    } else {
        return;
    }
    NewEmbossCarrier(entity, tag, name, 0.0);
    TQxUsedNames used;
    used.Add(name);
    used.Report(names);
}

bool TQxTagBldrEmbossImprint::s_SetAnnotations(TQxTagBldrEmbossImprint* builder, ENTITY* entity,
                                               ENTITY* nameSource) {
    return TQxRunSlot<&TQxTagBldrEmbossImprint::SetAnnotations>(builder, entity, nameSource);
}

bool TQxTagBldrEmbossImprint::s_StripAttribTags(BODY* body) {
    if (body == nullptr) return false;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(body, [&] {
        ENTITY_LIST edges;
        // A failed query raises inside the change call, whose policy turns the error into a false
        // answer.
        raise_if_failed(api_get_edges(body, edges));
        edges.init();
        while (ENTITY* edge = edges.next()) {
            // Leftovers are collected first and lost afterwards, because losing an attribute takes
            // it out of the chain that next() is following.
            std::vector<ATTRIB*> leftovers;
            for (ATTRIB* a = edge->attrib(); a != nullptr; a = a->next())
                if (IsImprintLeftover(a)) leftovers.push_back(a);
            for (ATTRIB* a : leftovers) a->lose();
        }
    });
}

void TQxTagBldrEmbossImprint::SetEntityTopologyAttrib(ENTITY* entity) {
    // The pointer is read at each call, so the name comes from the builder that is live when the
    // entity is created.
    TQxMarkCreatedTopology(entity, m_pSNameBldr);
}

TQxProgenitorBldrEmbossImprint* TQxTagBldrEmbossImprint::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrEmbossImprint(nameBuilder);
}
