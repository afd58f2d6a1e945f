#pragma once

#include <vector>

#include "builders/facemod/TagBldrThicken.h"
#include "name/EmbeddedName.h"

class TQxMidSurfaceTagAttrib;

// The mid-surface's carriers are the thicken builder's.
class TQxProgenitorBldrMidSurface : public TQxProgenitorBldrThicken {
public:
    using TQxProgenitorBldrThicken::TQxProgenitorBldrThicken;
};

// The sheet half-way between opposite faces of a solid, in tagging scope 33: its faces and
// free edges and vertices are named by the solid's entities they come from.
class TQxTagBldrMidSurface : public KRVTQxTagBuilder {
public:
    using NameIndex = TQxNameIndex<TQxMidSurfaceTagAttrib>;

    TQxTagBldrMidSurface(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrMidSurface() override;

    using KRVTQxTagBuilder::ProcessAnnotatedEntities;
    using KRVTQxTagBuilder::s_ProcessAnnotatedEntities;

    // Slot 4.
    virtual void ProcessAnnotatedEntities(const void* context, double offset, BODY* midSurfaceBody);
    // Slot 5: mid-surface carriers on the face's edges and vertices.
    virtual void AttachEmbeddedNameAttributes(FACE* face);
    // Slot 6: the mid-surface and embedded-name carriers of the entity's edges and
    // vertices go.
    virtual void RemoveEmbeddedNameAttributes(ENTITY* entity);

    // Each false for a null builder or a kernel error.
    static bool s_ProcessAnnotatedEntities(TQxTagBldrMidSurface* builder, const void* context, double offset,
                                           BODY* midSurfaceBody);
    static bool s_AttachEmbeddedNameAttributes(TQxTagBldrMidSurface* builder, FACE* face);
    static bool s_RemoveEmbeddedNameAttributes(TQxTagBldrMidSurface* builder, ENTITY* entity);

    static TQxProgenitorBldrMidSurface* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);
    static bool HasAttribTagEmbeddedName(ENTITY* entity);

    double Offset() const { return m_offset; }
    BODY* MidsurfBody() const { return m_body; }
    const NameIndex& Names() const { return m_index; }

protected:
    // The distinct names of the carriers in the entity's mid-surface record (the first
    // record, when it is one); whether there are any.
    static bool GetProgenitorNames(const void* context, ENTITY* entity, KRVTQxEmbeddedNameVec& names);
    static bool isEntityNamed(ENTITY* entity, const KRVTQxFeatureIdentifier& feature);
    // An edge without exactly two coedges; a vertex with such an edge.
    static bool IsFreeEdge(EDGE* edge);
    static bool IsFreeVertex(VERTEX* vertex);
    void InsertNameAttributes(const KRVTQxEmbeddedName& name, TQxMidSurfaceTagAttrib* tag);

private:
    double m_offset = 0.0;
    BODY* m_body = nullptr;
    NameIndex m_index;
};
