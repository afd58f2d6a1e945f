#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/kernel/Annotations.h"
#include "platform/kernel/AttribTagCallbacks.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/ProgenitorRecords.h"

namespace KRV {

// A test acting as a modelling operation: it makes the calls an operation makes of the
// registered attribute-tag callbacks (keeping the carriers they return, in call order),
// and leaves the annotations, entity lists and progenitor records an operation leaves.
// Copies (slot 2) arrive detached; place() puts one on its new entity (the model owns it
// from then on), and those never placed are lost at the end. Annotations are tied to the topology in their
// roles (list members too) by ATTRIB_ANNOTATION. finish(), or the destructor, loses the
// ties, annotations and lists in one kernel call and frees the records, as an operation
// does once the builders have run.
class modelling_step {
public:
    modelling_step() = default;
    ~modelling_step();
    modelling_step(const modelling_step&) = delete;
    modelling_step& operator=(const modelling_step&) = delete;

    // Slot 1 of every registered callback on the entity; the non-null answers.
    std::vector<ATTRIB_TAG*> consume(ENTITY* entity);
    // Slot 2 of every registered callback on the entity; the non-null answers.
    std::vector<ATTRIB_TAG*> copy(ENTITY* entity);
    const std::vector<ATTRIB_TAG*>& carriers() const { return m_carriers; }
    // Moves a copy from copy() onto `owner`, in a kernel call of its own, and answers that
    // call's outcome (a bad argument for a copy the step did not make or already placed).
    outcome place(ATTRIB_TAG* copy, ENTITY* owner);

    EE_LIST* list(std::vector<ENTITY*> members);

    template <class A, class... E>
    A* annotate(E*... roles) {
        A* a = new A(roles...);
        tie(a);
        return a;
    }
    const std::vector<ANNOTATION*>& annotations() const { return m_annotations; }

    template <class R>
    R* record(ProgenitorRecord::Places places) {
        auto* r = new R(std::move(places));
        m_records.emplace_back(r);
        return r;
    }

    void finish();
    // For a step whose every call ran inside one kernel call that failed, which rolled back
    // (and freed) all the step made: forgets those entities without touching them, and
    // frees the records.
    void abandon();

private:
    void tie(ANNOTATION* annotation);

    std::vector<ATTRIB_TAG*> m_carriers;
    std::vector<ATTRIB_TAG*> m_copies;
    std::vector<EE_LIST*> m_lists;
    std::vector<ANNOTATION*> m_annotations;
    std::vector<ATTRIB_ANNOTATION*> m_ties;
    std::vector<std::unique_ptr<ProgenitorRecord>> m_records;
};

} // namespace KRV
