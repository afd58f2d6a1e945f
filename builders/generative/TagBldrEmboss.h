#pragma once

#include <cstdint>
#include <vector>

#include "builders/facemod/TagBldrThicken.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "builders/framework/UsedNames.h"
#include "name/GenTag.h"

class ATTRIB_TAG;
class BODY;
class EDGE;
class ENTITY;
class FACE;
class IMPRINT_ANNOTATION;
class INTR_ANNO_REVERSED_FACE;
class REPLACE_FACE_EXTEND_ANNO;
class REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO;
class REPLACE_FACE_INCOMING_FACE_ANNO;
class SPLIT_ANNOTATION;
class SWEEP_ANNO_END_CAPS;
class SWEEP_ANNOTATION;
class TWEAK_ANNO_FACE;

// An emboss raises or recesses a profile on a face in several kernel steps; one builder
// per step names what it made: the imprint marks the new edges and vertices, a thicken or
// a sweep names the bottom and rim faces, a replacement wraps the names onto a curved face.

// ---- the imprint

// What the imprint consumes: an entity the application wrapped carries the wrapper's
// generated tag and the wrapper's value; any other is named by the application's name
// (name 0: no carrier).
class TQxProgenitorBldrEmbossImprint : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// Marks the profile and the target face before the imprint, and the imprint's new edges
// and vertices after it (scope 12).
//
// One imprint builder at a time: the constructor installs the kernel boolean's topology
// handler and sets the class-wide m_pSNameBldr, the destructor takes both away. The handler
// is process-wide and the split builders install it too, so neither family may overlap.
class TQxTagBldrEmbossImprint : public KRVTQxTagBuilder {
public:
    TQxTagBldrEmbossImprint(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                            KRVTQxEmbeddedNameBuilder* nameBuilder, std::vector<EDGE*>& edges);
    ~TQxTagBldrEmbossImprint() override;
    TQxTagBldrEmbossImprint(const TQxTagBldrEmbossImprint&) = delete;
    TQxTagBldrEmbossImprint& operator=(const TQxTagBldrEmbossImprint&) = delete;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    void ProcessIMPRINT_ANNOTATION(IMPRINT_ANNOTATION* annotation);

    // An emboss carrier on a face with a generated tag (its tag) or on any edge (the
    // wrapper entity's tag, else the zero tag), with the application's name of
    // `nameSource`; the name is reported when a carrier was made. Other entities get none.
    void SetAnnotations(ENTITY* entity, ENTITY* nameSource);
    static bool s_SetAnnotations(TQxTagBldrEmbossImprint* builder, ENTITY* entity, ENTITY* nameSource);
    // The body's edges lose their kernel tags, annotation ties and wrapper marks, in one
    // kernel call; names stay and faces and vertices are not touched.
    static bool s_StripAttribTags(BODY* body);

    // The topology handler: a split-topology marker with the live builder's name of the
    // entity, on an entity without one.
    static void SetEntityTopologyAttrib(ENTITY* entity);

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrEmbossImprint* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // The application's edges at construction, then each edge the builder marked.
    const std::vector<EDGE*>& Edges() const { return m_edges; }

    static KRVTQxEmbeddedNameBuilder* m_pSNameBldr;

private:
    std::vector<EDGE*> m_edges;
};

// ---- the thicken

// A face is named by the application's name; an edge by the imprint marker it carries.
class TQxProgenitorBldrEmbossThicken : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The imprinted region thickened (scope 12): the moved face becomes the bottom face, the
// faces split off the imprint edges the rim faces.
class TQxTagBldrEmbossThicken : public TQxTagBldrThicken {
public:
    TQxTagBldrEmbossThicken(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                            KRVTQxEmbeddedNameBuilder* nameBuilder, std::uint32_t bottomNumber);
    ~TQxTagBldrEmbossThicken() override;

    using TQxTagBldrThicken::ProcessAnnotatedEntities;
    using TQxTagBldrThicken::ProcessAnnotations;

    // Slot 5; the offset and the flag are not read.
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* body,
                            bool useThicken) override;
    // Slot 6: nothing.
    void ProcessAnnotatedEntities(const void* context, double offset, BODY* body, bool flag) override;

    void ProcessTWEAK_ANNO_FACE(TWEAK_ANNO_FACE* annotation);
    void ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation);

    // Null for a null name builder or when the callback allocator has no memory.
    static TQxProgenitorBldrEmbossThicken* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    std::uint32_t BottomNumber() const { return m_bottomNumber; }

private:
    // Whether any rim-face tag on the face is this feature's.
    bool HoldsOwnRimTag(FACE* face);

    std::uint32_t m_bottomNumber;
    TQxUsedNames m_used;
};

// ---- the sweep

// The emboss made by a sweep, in every scope: the swept lateral faces become rim faces, the
// start cap the bottom face. It reads the sweep progenitor builder's generated-tag carriers.
class TQxTagBldrEmbossSweep : public KRVTQxTagBuilder {
public:
    TQxTagBldrEmbossSweep(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                          std::uint32_t bottomNumber);
    ~TQxTagBldrEmbossSweep() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    // The faces of the annotation's face rows in the sweep family's table, from one selection.
    void ProcessLateralFaces(SWEEP_ANNOTATION* annotation);
    void ProcessSWEEP_ANNO_END_CAPS(SWEEP_ANNO_END_CAPS* annotation);

    // Each adds a new tag inside the face's partition; one already there is not looked for.
    static void AddBottomTagAttrib(ENTITY* face, const KRVTQxFeatureIdentifier& feature,
                                   const std::uint32_t& bottomNumber);
    static void AddRimTagAttrib(ENTITY* face, const KRVTQxFeatureIdentifier& feature, const KRVTQxGenTag& tag);

    std::uint32_t BottomNumber() const { return m_bottomNumber; }

private:
    std::uint32_t m_bottomNumber;
};

// ---- the replacement onto a curved face

// Scope 12, compute stage 1 (after the faces are replaced) and 3 (after the reversal step).
class TQxTagBldrEmbossReplaceFace : public KRVTQxTagBuilder {
public:
    TQxTagBldrEmbossReplaceFace(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxComputeStageId& stage,
                                const KRVTQxFeatureIdentifier& feature);
    ~TQxTagBldrEmbossReplaceFace() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;

    void ProcessREPLACE_FACE_EXTEND_ANNO(REPLACE_FACE_EXTEND_ANNO* annotation);
    void ProcessREPLACE_FACE_INCOMING_FACE_ANNO(REPLACE_FACE_INCOMING_FACE_ANNO* annotation);
    void ProcessREPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO(REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO* annotation);
    void ProcessINTR_ANNO_REVERSED_FACE(INTR_ANNO_REVERSED_FACE* annotation);
};
