/*
 * Takes contour-match marks through an imprint and then turns them into generated names. For the
 * imprint, make_progenitor_tag copies a mark's values into a carrier, and
 * ProcessIMPRINT_ANNOTATION reads them back from the annotation's tool entity to mark the new
 * entities. Later Tag reads the marks on a wire body: some kinds are named at once, while
 * face-name groups and trim vertices wait until the whole list has been seen, because their names
 * depend on each other. Each of the two stages does nothing under a scope other than its own.
 */
#include "builders/split/TagBldrContourMatch.h"

#include <optional>
#include <utility>

#include "access/GenTagViews.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/ContourMatchAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Topology.h"

namespace {

constexpr KRVTQ::KRVHVxTaggingScope c_imprintScope = 16;
constexpr KRVTQ::KRVHVxTaggingScope c_wireBodyScope = 17;
using Mark = TQxContourMatchAttrib;

// The entity's mark of the kind, or null.
const Mark* MarkOf(const ENTITY* entity, std::uint32_t kind) {
    // Null is accepted so that calls can be nested: the result of EdgeMarked, or an edge's start
    // or end, goes in unchecked.
    const Mark* m = entity != nullptr ? Mark::FindLeafOn(entity) : nullptr;
    return m != nullptr && m->GetKind() == kind ? m : nullptr;
}

// The first edge at the vertex (host order) whose mark is of the kind.
EDGE* EdgeMarked(VERTEX* vertex, std::uint32_t kind) {
    std::vector<EDGE*> edges;
    TagUtil::get_edges_from_vertex(vertex, edges);
    for (EDGE* e : edges)
        if (MarkOf(e, kind) != nullptr) return e;
    return nullptr;
}

// A tag made from numbers holds only the bits named for it.
KRVTQxGenTag Numbered(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag g;
    g.SetProfileNumber(profile);
    g.SetPathNumber(path);
    g.SetFlags(flags);
    return g;
}

} // namespace

// ---- the imprint

ATTRIB_TAG* TQxProgenitorBldrContourMatchImprint::make_progenitor_tag(ENTITY* entity) {
    if (!TQxIsCarrierKind(entity, eCarrierTopology) || NameBuilder() == nullptr) return nullptr;
    const Mark* mark = Mark::FindLeafOn(entity);
    if (mark == nullptr) return nullptr;
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        // The name travels as its cookie only, next to the kind and the generated tag.
        return new TQxAttribTagContourMatchProgenitor(entity, mark->GetKind(), mark->GetGenTag(),
                                                      mark->GetName().NameCookie());
    });
}

ATTRIB_TAG* TQxProgenitorBldrContourMatchImprint::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagContourMatchProgenitor>(entity);
}

TQxProgenitorBldrContourMatchImprint* TQxTagBldrContourMatchImprint::CreateProgenitorBldr(
    KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrContourMatchImprint(nameBuilder);
}

void TQxTagBldrContourMatchImprint::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() != c_imprintScope) return;
    TQxDispatchAnnotations(*this, annotations, {TQxOn(&TQxTagBldrContourMatchImprint::ProcessIMPRINT_ANNOTATION)});
}

// An annotation without a new entity or a tool carrier makes nothing.
void TQxTagBldrContourMatchImprint::ProcessIMPRINT_ANNOTATION(IMPRINT_ANNOTATION* annotation) {
    // The cast also answers null for a missing tool entity or one of another type, so the test
    // below covers these cases together.
    const auto* carrier = dynamic_cast<const TQxAttribTagContourMatchProgenitor*>(annotation->get_tool_ent());
    ENTITY* made = annotation->get_new_ent();
    if (carrier == nullptr || made == nullptr) return;
    std::vector<ENTITY*> entities;
    // A single vertex or edge is taken as it is and a list by its members; anything else leaves
    // the vector empty and nothing is marked.
    if (TagUtil::entity_is_vertex(made) || TagUtil::entity_is_edge(made)) entities.push_back(made);
    else if (auto* list = dynamic_cast<EE_LIST*>(made)) entities = list->members();
    // Must stand before the loop, so that the annotation's partition is active while the marks are
    // created.
    KRVTQxSetActivePartition partition(annotation);
    for (ENTITY* e : entities)
        if (e != nullptr)
            new Mark(e, carrier->fields().m_number, carrier->fields().m_genTag, carrier->fields().m_name);
}

// ---- the wire bodies

bool TQxTagBldrContourMatchWireBodies::Tag(const std::vector<ENTITY*>& entities, BODY* body, const PdGePoint3d& first,
                                           const PdGePoint3d& second, const PdGePlane* plane) {
    // Nothing to do counts as success; false is kept for a failed change. The first entity also
    // selects where the change runs, which is why a null there ends the call while later nulls are
    // just skipped.
    if (Scheme() != c_wireBodyScope || entities.empty() || entities.front() == nullptr) return true;
    m_edgeGroups.clear();
    m_vertexGroups.clear();
    const KRVTQxFeatureIdentifier& feature = get_featureIdentifier();
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(entities.front(), [&] {
        // Trim vertices are held back because two of them can come out with the same tag and then
        // need telling apart. There are two slots; a further trim vertex finds both taken and gets
        // no name here.
        std::optional<std::pair<VERTEX*, KRVTQxGenTag>> trims[2];
        for (ENTITY* e : entities) {
            if (e == nullptr) continue;
            const bool edge = TagUtil::entity_is_edge(e);
            if (!edge && !TagUtil::entity_is_vertex(e)) continue;
            const Mark* mark = Mark::FindLeafOn(e);
            if (mark == nullptr) continue;
            switch (mark->GetKind()) {
            case Mark::eGenTagSource:
                KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(e, feature, mark->GetGenTag());
                break;
            case Mark::eFaceNameSource:
                (edge ? m_edgeGroups : m_vertexGroups).Insert(mark->GetName().NameCookie(), e);
                if (mark->GetName().IsNotNull()) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), mark->GetName());
                break;
            case Mark::eTrimVertex: {
                if (edge) break;
                const Mark* source = MarkOf(EdgeMarked(static_cast<VERTEX*>(e), Mark::eGenTagSource), Mark::eGenTagSource);
                if (source == nullptr || source->GetGenTag().IsNull()) break;
                const KRVTQxGenTag& t = source->GetGenTag();
                // Only the numbers come from the edge, not its flags: an edge tag with profile 3
                // and path 2 gives the vertex profile 3, path 2 and just the two flags named here.
                const KRVTQxGenTag g = Numbered(t.GetProfileNumber(), t.GetPathNumber(),
                                                KRVTQxGenTag::c_trimmedBySolid | KRVTQxGenTag::c_vertex);
                for (auto& trim : trims)
                    if (!trim) {
                        trim.emplace(static_cast<VERTEX*>(e), g);
                        break;
                    }
                break;
            }
            case Mark::eExtendedBody: {
                // A vertex goes by the extension edge that meets it, so both take their numbers
                // from the same source; without such an edge it stays unnamed.
                EDGE* extension = edge ? static_cast<EDGE*>(e) : EdgeMarked(static_cast<VERTEX*>(e), Mark::eExtendedBody);
                if (extension == nullptr) break;
                // The start vertex has precedence over the end vertex. If neither has a
                // generated-tag mark, the numbers are those of a default tag.
                const Mark* end = MarkOf(extension->start(), Mark::eGenTagSource);
                if (end == nullptr) end = MarkOf(extension->end(), Mark::eGenTagSource);
                const KRVTQxGenTag t = end != nullptr ? end->GetGenTag() : KRVTQxGenTag();
                const std::uint32_t role = edge ? KRVTQxGenTag::c_startEndExtentProfileEdge | KRVTQxGenTag::c_edge
                                                : KRVTQxGenTag::c_vertex;
                KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(
                    e, feature,
                    Numbered(t.GetProfileNumber(), t.GetPathNumber(), KRVTQxGenTag::c_extensionEdgeVertex | role));
                break;
            }
            default:
                break;
            }
        }
        TagEntitiesFromSlice(m_edgeGroups, plane);
        TagEntitiesFromSlice(m_vertexGroups, plane);
        auto& [a, b] = trims;
        // Both tags were built with the same flags, so they are equal just when profile and path
        // agree. Different tags already tell the vertices apart and need no facing flag.
        if (a && b && a->second == b->second) {
            bool aFacesStart = true;
            if (TagUtil::disambiguate_two_points_on_traversals(TagUtil::get_position(a->first),
                                                               TagUtil::get_position(b->first), body, first, second,
                                                               aFacesStart)) {
                const std::uint32_t start = KRVTQxGenTag::c_facingStartPoint, end = KRVTQxGenTag::c_facingEndPoint;
                // The two always get opposite flags: with aFacesStart false, a takes the end flag
                // and b the start flag. If the points cannot be told apart, both keep their equal
                // tags.
                a->second.SetFlags(a->second.GetFlags() | (aFacesStart ? start : end));
                b->second.SetFlags(b->second.GetFlags() | (aFacesStart ? end : start));
            }
        }
        // Created last, since the facing flags above must be in the tag before the attribute is
        // made from it.
        for (auto& trim : trims)
            if (trim) KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(trim->first, feature, trim->second);
    });
}

void TQxTagBldrContourMatchWireBodies::TagEntitiesFromSlice(Groups groups, const PdGePlane* plane) {
    const KRVTQxFeatureIdentifier& feature = get_featureIdentifier();
    for (const auto& [key, list] : groups) {
        // The first entity can speak for the whole group because edges and vertices are collected
        // in separate groups.
        const std::uint32_t role = TagUtil::entity_is_edge(list.front()) ? KRVTQxGenTag::c_edge : KRVTQxGenTag::c_vertex;
        // The name cookie that formed the group becomes the profile number, so members of one
        // group share one tag.
        const KRVTQxGenTag g = Numbered(key, 0, KRVTQxGenTag::c_intersectionGraph | role);
        if (list.size() == 1) {
            KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(list.front(), feature, g);
            continue;
        }
        // ranks[i] belongs to list[i], and orders count from 1: ranks 2, 0, 1 for three edges give
        // the orders 3, 1, 2, each with count 3. A group of one has left the loop body before this
        // and carries no order.
        std::vector<int> ranks(list.size(), 0);
        TagUtil::SortEntitiesByLocationOnSketchPlane(plane, list, ranks);
        const auto count = static_cast<std::int32_t>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            KRVTQxGenTagAttrib_xs made(KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(list[i], feature, g));
            if (!made.IsNULL()) made.AddOrderCountAttrib(KRVTQxOrderCountData(ranks[i] + 1, count));
        }
    }
}
