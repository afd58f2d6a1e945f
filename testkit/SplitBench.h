#pragma once

#include <cstdint>
#include <vector>

#include "builders/split/TagBldrSplit.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/Vectors.h"
#include "testkit/BuilderBench.h"

class IMPRINT_ANNOTATION;

// The entities of class T that a topology query lists under the root, in its order.
template <class T>
std::vector<T*> TQxListedOf(outcome (*get)(ENTITY*, ENTITY_LIST&), ENTITY* root) {
    ENTITY_LIST list;
    get(root, list);
    std::vector<T*> out;
    for (int i = 0; i < list.count(); ++i)
        if (auto* t = dynamic_cast<T*>(list[i])) out.push_back(t);
    return out;
}

// An imprint's inputs and what it leaves, for the split builders: a blank unit block
// named by the application (faces 11 to 16, edges 21 to 32, vertices 41 to 48, in the
// kernel's order), a tool sheet (its face named 5) and a tool wire along x through the
// block's middle (its edge named 6), the tool entities marked as such; the split
// progenitor builder registered; a modelling step that asks it for carriers and leaves
// imprint annotations. Every change runs in a kernel call of its own; construct it with
// the host installed and a history set.
class TQxSplitImprint {
public:
    // The progenitor builder given, or CreateProgenitorBldrSplit(true, &names); it is
    // registered until the fixture goes.
    explicit TQxSplitImprint(TQxProgenitorBldrSplit* progenitorBuilder = nullptr);
    ~TQxSplitImprint();
    TQxSplitImprint(const TQxSplitImprint&) = delete;
    TQxSplitImprint& operator=(const TQxSplitImprint&) = delete;

    // The progenitor builder's carrier on the entity (the first the step got; null when none).
    ATTRIB_TAG* Consume(ENTITY* entity);
    IMPRINT_ANNOTATION* Imprint(ENTITY* toolCarrier, ENTITY* blankCarrier, ENTITY* made);
    EE_LIST* List(std::vector<ENTITY*> members);
    VERTEX* FreeVertex(const KRV::position& p);
    // A free straight edge between two new vertices.
    EDGE* FreeEdge(const KRV::position& from, const KRV::position& to);
    CURVE* Line(const KRV::position& root, const KRV::vector3d& direction);
    std::vector<ENTITY*> Roots() const { return {blank, toolSheet, toolWire}; }
    // The annotations made so far, in order.
    std::vector<ENTITY*> Annotations() const;
    // Something a test made for the imprint, lost with the fixture (a vertex takes its
    // edges and their coedges with it; geometry goes unless topology still uses it).
    template <class T>
    T* Keep(T* made) {
        m_made.push_back(made);
        return made;
    }

    TQxMapNameBuilder names;
    TQxProgenitorBldrSplit* progenitorBuilder = nullptr;
    BODY* blank = nullptr;
    BODY* toolSheet = nullptr;
    BODY* toolWire = nullptr;
    FACE* toolFace = nullptr;
    EDGE* toolEdge = nullptr;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    KRV::modelling_step step;

private:
    std::vector<ENTITY*> m_made;
};
