#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "builders/facemod/TagBldrThicken.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "builders/framework/UsedNames.h"

class SPLIT_ANNOTATION;
class TQxShellTagAttrib;

// What a shell consumes is named by the application's name of it; a copy of an entity
// takes a copy of its carrier.
class TQxProgenitorBldrHollow : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The faces of a shelled body, in tagging scope 2: every offset face gets a shell tag with
// the name of the face it came from, its wall thickness and whether that name is unique
// among the shell's faces; faces split at the open edges become vent faces.
class TQxTagBldrHollow : public KRVTQxTagBuilder {
public:
    using NameIndex = TQxNameIndex<TQxShellTagAttrib>;

    TQxTagBldrHollow(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                     const std::map<FACE*, double>& thicknessMap, double defaultThickness, BODY* shellBody,
                     const std::vector<FACE*>& excludedFaces, const std::vector<FACE*>& namedFaces,
                     KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrHollow() override;

    using KRVTQxTagBuilder::ProcessAnnotatedEntities;
    using KRVTQxTagBuilder::ProcessAnnotations;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    void ProcessAnnotatedEntities(const void* context) override;
    // Slot 4: a face split at an open edge becomes a vent face of the edge's name.
    virtual void ProcessSplitAnnotation(SPLIT_ANNOTATION* annotation);

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrHollow* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    const NameIndex& Names() const { return m_index; }

private:
    // A wall's thickness and the shell tag's flags (1: unique; 3: unique, default thickness).
    struct Wall {
        double thickness;
        std::uint32_t flags;
    };
    Wall WallOf(FACE* inputFace) const;
    Wall DefaultWall() const { return {m_defaultThickness, 3}; }

    // The shell tag on the face in its partition, recorded and its name used; handed to
    // the combiner with `old` when there is one.
    TQxShellTagAttrib* MakeShellTag(FACE* face, const KRVTQxEmbeddedName& name, const Wall& wall, bool localOperation,
                                    TQxUsedNames& used, TQxNameTagAttrib* old = nullptr);
    // The face's naming attributes go (with its edges' and vertices' when asked); its shell
    // tags leave the name index first.
    void StripFace(FACE* face, bool edgesAndVertices);
    void InsertNameAttributes(const KRVTQxEmbeddedName& name, TQxShellTagAttrib* tag);
    void ProcessUntaggedOffsetFaces(BODY* body, TQxUsedNames& used);
    void SetUniqueFaceFlag();
    KRVTQxEmbeddedName NameOf(ENTITY* entity) const;

    BODY* m_shellBody;
    double m_defaultThickness;
    std::vector<FACE*> m_excluded;
    std::vector<FACE*> m_named;
    std::map<FACE*, double> m_thickness;
    NameIndex m_index;
    // The shell tags made on each face, so that a strip can take them out of the index.
    std::map<FACE*, std::vector<TQxShellTagAttrib*>> m_tagsOn;
};
