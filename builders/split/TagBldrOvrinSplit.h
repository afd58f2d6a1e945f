#pragma once

#include <vector>

#include "builders/split/TagBldrSplit.h"

class BODY;

// The split of a freeform body, where the application hands over which new edges and
// vertices came from which blank and tool entities, as flat lists of triples (new, blank,
// tool), instead of annotations. The naming is the split builder 03's.
class TQxTagBldrOvrinSplit : public TQxTagBldrSplit_03 {
public:
    TQxTagBldrOvrinSplit(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         CURVE* toolCurve, KRVTQxEmbeddedNameBuilder* nameBuilder, std::vector<BODY*>& bodies,
                         std::vector<FACE*>& faces, std::vector<EDGE*>& edges, std::vector<VERTEX*>& vertices);

    // The annotation path names nothing here.
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    void ProcessAnnotatedEntities(const void* context) override;

    // False for a null builder; else ProcessEntities in the kernel's bracket.
    static bool s_ProcessEntities(TQxTagBldrOvrinSplit* builder, const std::vector<ENTITY*>& list,
                                  const std::vector<ENTITY*>& edgeTriples, const std::vector<ENTITY*>& vertexTriples);
    // `list` is not read.
    void ProcessEntities(const std::vector<ENTITY*>& list, const std::vector<ENTITY*>& edgeTriples,
                         const std::vector<ENTITY*>& vertexTriples);
    // By the entities' own kinds; the two out-parameters are left as they are.
    EAnnoType IdentifySplitType(ENTITY* made, ENTITY* blank, ENTITY* tool, ENTITY*& first, ENTITY*& second);
    void ProcessSplitEdges(const std::vector<ENTITY*>& triples);
    void ProcessSplitVertices(const std::vector<ENTITY*>& triples);
    void ProcessSPLIT_EDGE_FACE_EDGE(ENTITY* made, ENTITY* blank, ENTITY* tool);
    void ProcessSPLIT_VERTEX_EDGE_FACE(ENTITY* made, ENTITY* blank, ENTITY* tool);

    // False when an argument is null; else in the kernel's bracket: the face's carrier;
    // the edge's split-topology marker, then its carrier.
    static bool s_Insure_Attrib_Tag(TQxProgenitorBldrSplit* progenitorBuilder, FACE* face);
    static bool s_SetTop_and_Insure_Attrib_Tag(TQxTagBldrOvrinSplit* builder, TQxProgenitorBldrSplit* progenitorBuilder,
                                               EDGE* edge);
    void _SetEntityTopologyAttrib(ENTITY* entity);

    const std::vector<BODY*>& Bodies() const { return m_bodies; }
    const std::vector<FACE*>& Faces() const { return m_faces; }
    const std::vector<EDGE*>& Edges() const { return m_edges; }
    const std::vector<VERTEX*>& Vertices() const { return m_vertices; }

private:
    // handle(code, new, blank, tool) for each whole triple, in order.
    template <class Handle>
    void ForEachTriple(const std::vector<ENTITY*>& triples, Handle&& handle);
    // The code's row through the common naming, from the entities' own carriers.
    void NameFromCarriers(ENTITY* made, ENTITY* blank, ENTITY* tool, std::uint32_t code);

    std::vector<BODY*> m_bodies;
    std::vector<FACE*> m_faces;
    std::vector<EDGE*> m_edges;
    std::vector<VERTEX*> m_vertices;
};
