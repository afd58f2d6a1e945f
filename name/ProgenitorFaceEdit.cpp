/*
 * Fills an extended-surface id with three name lists, hands those lists pairwise to the shared
 * roll swap, and builds mold records from two name sets.
 */
#include "name/ProgenitorFaceEdit.h"

#include <utility>

#include "name/ProgenitorRules.h"

// Replaces all three lists, so names added earlier are dropped and an empty argument empties its
// list.
void KRVTQxExtendSurfProgenitorId::SetData(const KRVTQxEmbeddedNameVec& vertices, const KRVTQxEmbeddedNameVec& edges,
                                           const KRVTQxEmbeddedNameVec& faces) {
    m_vertices = vertices;
    m_edges = edges;
    m_faces = faces;
}

void KRVTQxExtendSurfProgenitorId::swap_stl_memory_for_roll(KRVTQxExtendSurfProgenitorId* other) {
    if (other == nullptr) return;
    KRVTQxProgenitorRules::SwapStlMemoryForRoll(m_vertices, other->m_vertices);
    KRVTQxProgenitorRules::SwapStlMemoryForRoll(m_edges, other->m_edges);
    KRVTQxProgenitorRules::SwapStlMemoryForRoll(m_faces, other->m_faces);
}

// The sets come by value and are moved in, so temporaries are not copied node by node.
KRVTQxMoldProgenitorData::KRVTQxMoldProgenitorData(const KRVTQxFeatureIdentifier& featureId, EMoldType moldType,
                                                   NameSet primary, NameSet secondary)
    : KRVTQxTagProgenitorData(featureId), m_moldType(moldType), m_primary(std::move(primary)),
      m_secondary(std::move(secondary)) {}
