#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "builders/framework/TagBuilder.h"
#include "platform/kernel/ModellingStep.h"
#include "testkit/RecordingHost.h"

class BODY;
class EDGE;
class FACE;
class VERTEX;

// The recording host as a finished operation's host: it serves the annotated entities
// (mask: faces 1, edges 4, vertices 8) and the progenitor records a test recorded for an
// operation context, in recording order, keeps the used names and the merge calls the
// builders make, and counts the partition scopes opened on each entity.
class TQxBuilderHost : public TQxRecordingHost {
public:
    void AddAnnotatedEntity(const void* context, ENTITY* entity);
    void AddProgenitor(const void* context, ENTITY* entity, void* record);

    const std::vector<KRVTQxEmbeddedName>& UsedNames() const { return m_usedNames; }
    const std::vector<std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>>& MergeCalls() const { return m_merges; }
    int PartitionScopes(const ENTITY* entity) const;

    bool GetAnnotatedEntities(const void* context, KRVEAnnoEntityType kinds, std::vector<ENTITY*>& entities) override;
    bool GetProgenitors(const void* context, ENTITY* entity, std::vector<void*>& progenitors) override;
    bool AddUsedName(void* nameBuilder, KRVTQxEmbeddedName name) override;
    bool AttributeCombinerProcessAttributes(TQxNameTagAttrib* first, TQxNameTagAttrib* second) override;
    void* ActivateEntityPartition(ENTITY* entity) override;

private:
    std::map<const void*, std::vector<ENTITY*>> m_annotated;
    std::map<std::pair<const void*, const ENTITY*>, std::vector<void*>> m_records;
    std::vector<KRVTQxEmbeddedName> m_usedNames;
    std::vector<std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>> m_merges;
    std::map<const ENTITY*, int> m_scopes;
};

// The application's name service answering from a map (0 for entities it does not list).
class TQxMapNameBuilder : public KRVTQxEmbeddedNameBuilder {
public:
    std::map<const ENTITY*, KRVTQxEmbeddedName> names;
    // What GetEmbeddedNames reports.
    std::vector<KRVTQxEmbeddedName> reported;

    void GetEmbeddedNameInContext(KRVTQxEmbeddedName& out, ENTITY* entity, void* context) override;
    KRVTQxEmbeddedName GetEmbeddedName(ENTITY* entity) override;
    void GetEmbeddedNames(std::vector<KRVTQxEmbeddedName>& out) override;
};

// An extrusion of a closed profile of n straight edges (n >= 3; a regular polygon around
// (0.5, 0.5) in z = 0 whose first point is the origin, so n = 4 is the unit square) along
// a path of one edge from the origin to (0, 0, 1), as the kernel's extrusion leaves it for
// the builders: the profile wire (edges and vertices named by the sketch), the path wire,
// and the result body: n lateral faces, the start and end caps, n lateral edges, n top
// edges and n back vertices. Lateral face, lateral edge, top edge and back vertex i come
// from profile edge i or vertex i; profile edge i runs from vertex i to vertex i + 1.
//
// Embedded names (in `names`): with s the least power of ten that is at least 100 and at
// least n, profile edge i is s + 1 + i, profile vertex i is 2s + 1 + i and the path edge
// 3s + 1; all distinct and non-zero (the square: edges 101 to 104, vertices 201 to 204,
// path 301).
//
// Extrude() acts as the operation: every registered progenitor builder is asked for the
// carriers of the profile and path entities, then the annotations and the progenitor
// records an extrusion leaves are made from those carriers and recorded in the host for
// Context(). Building and extruding take time linear in n. Construct it with the host
// installed; destroy it before the host goes.
class TQxExtrudedPolygon {
public:
    explicit TQxExtrudedPolygon(std::size_t n);
    ~TQxExtrudedPolygon();
    TQxExtrudedPolygon(const TQxExtrudedPolygon&) = delete;
    TQxExtrudedPolygon& operator=(const TQxExtrudedPolygon&) = delete;

    // Gives every profile edge and vertex and the path edge the generated tag a sketch
    // gives it (a profile edge or vertex tag numbered by its embedded name), so that a
    // sweep's progenitor builder has something to carry. Call it before Extrude().
    void TagInputsAsSketch(const KRVTQxFeatureIdentifier& sketch);
    void Extrude(TQxBuilderHost& host);
    const void* Context() const { return this; }

    BODY* profileBody = nullptr;
    BODY* pathBody = nullptr;
    BODY* body = nullptr;
    std::vector<EDGE*> profileEdges;
    std::vector<VERTEX*> profileVertices;
    EDGE* pathEdge = nullptr;

    std::vector<FACE*> lateralFaces;
    FACE* startCap = nullptr;
    FACE* endCap = nullptr;
    std::vector<EDGE*> lateralEdges;
    std::vector<EDGE*> topEdges;
    std::vector<VERTEX*> backVertices;

    TQxMapNameBuilder names;
    KRV::modelling_step step;
    // The annotations, in the order the operation made them.
    std::vector<ENTITY*> annotations;
    // The first carrier each input got (null when no progenitor builder gave one).
    std::map<const ENTITY*, ATTRIB_TAG*> carriers;
};

// The extrusion of the unit square: profile edges 101 to 104, vertices 201 to 204, path 301.
class TQxExtrudedSquare : public TQxExtrudedPolygon {
public:
    TQxExtrudedSquare() : TQxExtrudedPolygon(4) {}
};
