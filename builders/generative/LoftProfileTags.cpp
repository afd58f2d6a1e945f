/*
 * Moves the generated names under a loft profile into the loft's own numbering, in a single change
 * call. The walk rewrites each leaf generated tag it finds on an edge or vertex, then deals with
 * untagged vertices, which take a name only from a tagged edge that starts and ends on them. New
 * edge tags collect in a local list, which reaches the caller's vector after the change is known
 * to be kept.
 */
#include "builders/generative/LoftProfileTags.h"

#include "attributes/GenTagAttrib.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

ENTITY* TQxLoftNameSourceOf(EDGE* edge) {
    if (edge == nullptr) return nullptr;
    return edge->length() == 0.0 ? static_cast<ENTITY*>(edge->start()) : edge;
}

bool TQxRenameLoftProfileTags(ENTITY* root, std::uint32_t profile, std::uint32_t namingVersion,
                              std::vector<KRVTQxGenTag>& edgeTags) {
    if (root == nullptr) return false;
    std::vector<KRVTQxGenTag> renamed;
    const bool kept = TQxRunChangeIn<TQxOnError::eAnswerFalse>(root, [&] {
        std::vector<ENTITY*> entities;
        // The entities are gathered before the loop, so attaching attributes does not disturb the
        // walk.
        TagUtil::get_all_entities(root, entities);
        for (ENTITY* e : entities) {
            if (!is_edge(e) && !is_vertex(e)) continue;
            if (TQxGenTagAttrib* g = TQxGenTagAttrib::FindLeafOn(e)) {
                KRVTQxGenTag t;
                // The old profile number survives as the second argument: an edge numbered 7 under
                // profile 2 gets SetLoftProfileEdgeTag(2, 7).
                const std::uint32_t primary = g->GetGenTag().GetProfileNumber();
                if (is_edge(e)) {
                    t.SetLoftProfileEdgeTag(profile, primary);
                    renamed.push_back(t);
                } else {
                    t.SetLoftProfileVertexTag(profile, primary);
                }
                g->SetGenTag(t);
                continue;
            }
            if (!is_vertex(e)) continue;
            auto* vertex = static_cast<VERTEX*>(e);
            EDGE* closing = vertex->edge();
            if (closing == nullptr || closing->start() != vertex || closing->end() != vertex) continue;
            const TQxGenTagAttrib* edgeName = TQxGenTagAttrib::FindLeafOn(closing);
            if (edgeName == nullptr) continue;
            KRVTQxGenTag t;
            if (TagUtil::less_than_loft_tagging_version_2(namingVersion)) {
                t.SetLoftProfileVertexTag(profile, edgeName->GetGenTag().GetProfileNumber());
            } else {
                // From version 2 on, the vertex starts from the edge's whole tag, and only the
                // path number and the flags are replaced.
                t = edgeName->GetGenTag();
                t.SetPathNumber(profile);
                t.SetFlags(c_loftClosedProfileVertex);
            }
            new TQxGenTagAttrib(vertex, edgeName->GetFeatureIdentifier(), t);
        }
    });
    if (kept) edgeTags.insert(edgeTags.end(), renamed.begin(), renamed.end());
    return kept;
}
