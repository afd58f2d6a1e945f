#pragma once

#include <cstdint>
#include <vector>

#include "name/FeatureId.h"
#include "platform/kernel/ModellingStep.h"
#include "testkit/BuilderBench.h"
#include "testkit/ThickenBench.h"

class ATTRIB_TAG;
class BODY;
class EDGE;
class FACE;
class VERTEX;

// The builder host, and an entity without a wrapper answer scripted by the test answers
// from the sibling module's wrapper mark on it (wrapper and value), when it has one.
class TQxEmbossHost : public TQxBuilderHost {
public:
    bool get_ATTRIB_HVX_WrapperEntityProgenitor_data(ENTITY* entity, ENTITY*& wrapper, double& value) override;
};

// A square profile imprinted on the top face of a block, as the kernel's imprint leaves it
// for the emboss imprint builder: the block [0,2]x[0,2]x[0,1] (its top face the target),
// the profile wire round the square [0.5,1.5]^2 at z = 1, and the imprint's new edges and
// vertices, the edges and vertices of a second wire on the same square (new edge i lies
// under profile edge i, new vertex i under profile vertex i). Names (in `names`): the
// target face 11, profile edges 21 to 24, profile vertices 31 to 34. Construct it with a
// host installed; destroy it before the host goes.
class TQxEmbossImprint {
public:
    TQxEmbossImprint();
    ~TQxEmbossImprint();
    TQxEmbossImprint(const TQxEmbossImprint&) = delete;
    TQxEmbossImprint& operator=(const TQxEmbossImprint&) = delete;

    // The sibling module's wrapper mark (wrapper, value) on the entity, in a kernel call.
    static void Wrap(ENTITY* entity, ENTITY* wrapper, double value);
    // As the boolean: the registered progenitor builders' carriers of the profile edges
    // (tool side) and the target face (blank side), first answers kept, unless the entity
    // already holds an emboss carrier (then that one); the boolean's topology call for every
    // new edge and vertex; then one imprint annotation per profile edge i: (its carrier,
    // the target's carrier, new edge i) for i > 0, and for i = 0 a list of new edge 0 and
    // new vertex 0; then (profile edge i's carrier, the target's, new vertex i) for i > 0.
    // False when the kernel call failed.
    bool Imprint();

    BODY* block = nullptr;
    FACE* target = nullptr;
    BODY* profile = nullptr;
    std::vector<EDGE*> profileEdges;
    std::vector<VERTEX*> profileVertices;
    BODY* imprinted = nullptr;
    std::vector<EDGE*> newEdges;
    std::vector<VERTEX*> newVertices;
    TQxMapNameBuilder names;
    KRV::modelling_step step;

    std::vector<ATTRIB_TAG*> toolCarriers;
    ATTRIB_TAG* blankCarrier = nullptr;
    std::vector<ENTITY*> annotations;
};

// The thickened sheet as an emboss's thicken step leaves it: the input edges were imprint
// edges and carry imprint markers, the copy face is the moved face and the rim faces were
// split off the input edges.
class TQxEmbossThickenedSheet : public TQxThickenedSheet {
public:
    // Input edge i's marker: the profile-edge tag 31 + i, the target's name 11 and the
    // position 0.125 * (i + 1).
    static KRVTQxGenTag MarkerTag(std::size_t i);
    static double MarkerPosition(std::size_t i);
    void MarkImprintEdges();
    // As the thicken: the registered progenitor builders' carriers of the input face and
    // edges (first answers kept), then a tweak of the moved face and a split per rim face
    // (its edge's carrier, the rim face as the new face). False when the kernel call failed.
    bool EmbossThicken();

    ENTITY* tweakAnnotation = nullptr;
};
