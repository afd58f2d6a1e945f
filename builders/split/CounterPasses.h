#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "builders/framework/SlotRunner.h"
#include "name/FeatureId.h"
#include "name/GenTag.h"

class BODY;
class ENTITY;
class TQxGenTagAttrib;

// The counter-numbered naming of a body that no operation annotated (a copied, freeform or
// primitive body): pass by pass, each entity either is named already (the builder's own
// action) or, when the pass's test calls it new, gets the next number.

// Brings an existing generated name's path number in line with the node id: nothing for node
// id 0 or a null attribute. The stored path number is compared with the raw node id, not with
// the converted number, and is left alone when equal: names stored earlier rely on that.
void SetGenTagPathNumberFromNodeId(std::uint32_t nodeId, TQxGenTagAttrib* attribute);

// A counter-numbered tag: the primitive face role of the number, then, for a node id other
// than 0, the host's conversion of it as the path number.
KRVTQxGenTag TQxCounterTag(std::uint32_t counter, std::uint32_t nodeId);

// Names a new entity in its partition by that tag, under the builder's feature.
void TQxNameByCounter(ENTITY* entity, const KRVTQxFeatureIdentifier& feature, std::uint32_t counter,
                      std::uint32_t nodeId);

// One pass: the entities it walks, in host order, and which of those without a name are new.
struct TQxCounterPass {
    std::vector<ENTITY*> (*entities)(BODY* body);
    bool (*isNew)(ENTITY* entity);
    // Left out when the builder skips free edges.
    bool freeEdges;
};

// The rows the passes are made of.
namespace tqx_counter {
// Every face of the body; every one is new.
extern const TQxCounterPass c_faces;
// The edges with exactly one coedge, then each of their vertices edge by edge; every one is new.
extern const TQxCounterPass c_freeEdgesAndTheirVertices;
// Every vertex; new when it lies on fewer than three faces.
extern const TQxCounterPass c_verticesOnFewFaces;
// Every edge; new when its two manifold faces exist and are the same face (a seam).
extern const TQxCounterPass c_seamEdges;
} // namespace tqx_counter

// The passes of a copied body: faces, free edges and their vertices, vertices on fewer than
// three faces.
const std::vector<TQxCounterPass>& TQxCopiedBodyPasses();
// A freeform body's (also the primitive body's): the same, then seam edges.
const std::vector<TQxCounterPass>& TQxFreeformBodyPasses();

// Runs the passes over the body, the counter starting at `start` and incremented before each
// new entity's number: `named(entity)` acts on an entity that has a name and answers whether
// it had one; `name(entity, counter)` names a new one. Answers the final counter (0 for a
// null body).
template <class Named, class Name>
std::uint32_t TQxRunCounterPasses(BODY* body, const std::vector<TQxCounterPass>& passes, std::uint32_t start,
                                  bool skipFreeEdges, Named&& named, Name&& name) {
    if (body == nullptr) return 0;
    std::uint32_t counter = start;
    for (const TQxCounterPass& pass : passes) {
        if (pass.freeEdges && skipFreeEdges) continue;
        for (ENTITY* entity : pass.entities(body)) {
            if (entity == nullptr || named(entity) || !pass.isNew(entity)) continue;
            name(entity, ++counter);
        }
    }
    return counter;
}

// Several bodies with their source node ids in step, up to the shorter list: for each
// non-null body the current node id becomes its id and `tag(body)` runs. Answers the largest
// counter (0 without bodies or node ids).
template <class Tag>
std::uint32_t TQxTagBodiesInStep(const std::vector<BODY*>& bodies, const std::vector<std::uint32_t>& nodeIds,
                                 std::uint32_t& currentNodeId, Tag&& tag) {
    std::uint32_t largest = 0;
    const std::size_t n = std::min(bodies.size(), nodeIds.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (bodies[i] == nullptr) continue;
        currentNodeId = nodeIds[i];
        largest = std::max(largest, tag(bodies[i]));
    }
    return largest;
}

// An entry point whose slot answers a counter: the slot runs in the bracket and the counter
// goes out after it, only when the bracket kept the names. Answers whether it kept them.
template <auto Slot, class Builder, class... Args>
bool TQxRunCountingSlot(Builder* builder, std::uint32_t& counter, Args&&... args) {
    const TQxStepResult<std::uint32_t> result = TQxRunSlot<Slot>(builder, std::forward<Args>(args)...);
    if (result.kept) counter = result.answer;
    return result.kept;
}
