#pragma once

#include <list>
#include <utility>
#include <vector>

#include "builders/facemod/TagBldrThicken.h"
#include "name/KeyVecPairs.h"
#include "name/OrderCountData.h"

class COPY_ANNOTATION;
class RBI_ANNO_REVERSED_FACE;
class SPLIT_ANNOTATION;
class SPLIT_VERTEX_ANNO_FACE;
class TQxNameTagAttrib;

// How a thicken-solid tag is made for one rule (side face, rim face, split-vertex face).
struct TQxThickenRow {
    enum Strip {
        eKeep,          // the face's names stay
        eStripThenTest, // its names (and its edges' and vertices') go, then the test
        eTestThenStrip, // the test, then its names go
    };
    bool builderOffset;       // else 0.0
    bool isOffset;
    bool vertexGeneratedFace;
    bool indexed;             // recorded in the name index
    bool combined;            // handed to the combiner with the face's name, a feature tag
                              // added, the face a named side face
    bool reported;            // the name reported at once
    Strip strip;
};

// The solid a thicken makes from faces, in tagging scope 6. Version 00 reads the kernel's
// annotations and numbers what nothing named.
class TQxTagBldrThickenSolid : public TQxTagBldrThicken {
public:
    using RimFaces = std::list<std::pair<FACE*, KRVTQxEmbeddedName>>;

    TQxTagBldrThickenSolid(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                           KRVTQxEmbeddedNameBuilder* nameBuilder, bool towardsFaceNormal, bool bothSides,
                           bool fullScan);
    ~TQxTagBldrThickenSolid() override;

    using TQxTagBldrThicken::ProcessAnnotatedEntities;
    using TQxTagBldrThicken::ProcessAnnotations;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                            bool useThicken) override;
    void ProcessAnnotatedEntities(const void* context, double offset, BODY* toolBody, bool flag) override;
    // Slot 9: collects the rim face the split made.
    virtual void ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation);
    // Slot 10: names the collected rim faces.
    virtual void TagRimFaces();

    const std::vector<FACE*>& TaggedFaces() const { return m_tagged; }
    const std::vector<FACE*>& NamedSideFaces() const { return m_namedSide; }
    const RimFaces& RimFaceList() const { return m_rim; }

protected:
    void ProcessCOPY_ANNOTATION(COPY_ANNOTATION* annotation);
    void ProcessRBI_ANNO_REVERSED_FACE(RBI_ANNO_REVERSED_FACE* annotation);
    void ProcessSPLIT_VERTEX_ANNO_FACE(SPLIT_VERTEX_ANNO_FACE* annotation);

    // Steps 1 to 4 of the annotation pass; false when the scope is not this family's.
    bool RunAnnotationPass(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody);
    // Stores the operation's values and strips the tool body's edges and vertices.
    void StartPass(double offset, BODY* toolBody);
    // The row's tag on the face in its partition, unless this feature already named it
    // (after the row's strip); answers the tag, or null.
    TQxThickenTagAttrib* NameFace(FACE* face, const TQxThickenRow& row, const KRVTQxEmbeddedName& name,
                                  const KRVTQxOrderCountData& orderCount, TQxNameTagAttrib* oldTag);
    // The entity's first name tag takes this feature's identifier in front of its own
    // elements of other nodes; an entity without one is passed by.
    void ReRoot(ENTITY* entity);

    // The entity as a face, or null.
    static FACE* AsFace(ENTITY* entity);
    // Numbers the tool body's faces that are neither listed nor named.
    void ProcessUntaggedThickenFaces(BODY* toolBody, const std::vector<FACE*>& taggedFaces, double offset);

    static const TQxThickenRow c_sideRow;
    static const TQxThickenRow c_splitVertexRow;

private:

    std::vector<FACE*> m_tagged;
    std::vector<FACE*> m_namedSide;
    RimFaces m_rim;
};

// Version 01: the annotation path without numbering, a progenitor path, and rim faces of
// one name ordered along the named side faces' loops.
class TQxTagBldrThickenSolid_01 : public TQxTagBldrThickenSolid {
public:
    using RimGroups = KRVTQxKeyVecPairs<KRVTQxEmbeddedName, FACE*>;

    using TQxTagBldrThickenSolid::TQxTagBldrThickenSolid;
    ~TQxTagBldrThickenSolid_01() override;

    using TQxTagBldrThickenSolid::ProcessAnnotatedEntities;
    using TQxTagBldrThickenSolid::ProcessAnnotations;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset, BODY* toolBody,
                            bool useThicken) override;
    void ProcessAnnotatedEntities(const void* context, double offset, BODY* toolBody, bool flag) override;
    void ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation) override;
    void TagRimFaces() override;

    const RimGroups& RimFaceGroups() const { return m_groups; }

private:
    // The group's faces in the order the walk over the named side faces meets them.
    std::vector<FACE*> OrderRimGroup(const std::vector<FACE*>& group) const;

    RimGroups m_groups;
};
