#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/ModellingStep.h"
#include "testkit/FaceModBench.h"
#include "testkit/NameTable.h"
#include "tests/attributes/AttribTestValues.h"

namespace facemod_test {

// A feature that named the model before the builder's.
inline const KRVTQxFeatureIdentifier& EarlierFeature() {
    static const KRVTQxFeatureIdentifier f = tqx_testkit::Id({{3, 1}});
    return f;
}
inline KRVTQxEmbeddedName N(std::uint32_t n) { return KRVTQxEmbeddedName(n); }
using Names = std::vector<KRVTQxEmbeddedName>;

// The operation's own entities, each made in a kernel call of its own on the modelling step
// the deriving fixture gives through `Step()`.
template <class Fixture>
class StepMaker {
public:
    // Runs f as a kernel call of its own, as the operation that ran before the builder.
    void Made(const std::function<void()>& f) { ASSERT_TRUE(KRV::api_bracket([&] { f(); }).ok()); }
    // An embedded-name carrier with the kernel state word it is left in.
    ATTRIB_TAG* Carrier(ENTITY* on, std::uint32_t name, int state = 0) {
        ATTRIB_TAG* c = nullptr;
        Made([&] {
            c = new TQxAttribTagEmbeddedName(on, N(name));
            if (state != 0) c->set_state(state);
        });
        return c;
    }
    EE_LIST* List(std::vector<ENTITY*> members) {
        EE_LIST* l = nullptr;
        Made([&] { l = Self().Step().list(std::move(members)); });
        return l;
    }
    template <class A, class... E>
    ENTITY* Annotate(E*... roles) {
        ENTITY* a = nullptr;
        Made([&] { a = Self().Step().template annotate<A>(static_cast<ENTITY*>(roles)...); });
        return a;
    }

private:
    Fixture& Self() { return static_cast<Fixture&>(*this); }
};

// The unit block on the face-modification host with a modelling step for a builder's
// annotations and records. A fixture sets `step` up and clears `annotated` when it starts over.
class FaceModStepTest : public attrib_test::NamedBlockWith<TQxFaceModHost>, public StepMaker<FaceModStepTest> {
public:
    using NamedBlockWith::host;

    KRV::modelling_step& Step() { return *step; }
    // A record of class R on the entity, which the step's context then lists.
    template <class R>
    void* RecordOf(ENTITY* entity, std::int32_t code, std::vector<ENTITY*> carriers, std::vector<ENTITY*> list,
                   std::vector<std::int32_t> numbers = {}) {
        void* r = step->record<R>({code, std::move(carriers), std::move(list), std::move(numbers)});
        if (std::find(annotated.begin(), annotated.end(), entity) == annotated.end()) {
            annotated.push_back(entity);
            host->AddAnnotatedEntity(Context(), entity);
        }
        host->AddProgenitor(Context(), entity, r);
        return r;
    }
    const void* Context() const { return step.get(); }
    // The names the host was told of, in report order.
    Names Used() const { return host->UsedNames(); }

    std::unique_ptr<KRV::modelling_step> step;
    std::vector<ENTITY*> annotated;
};

} // namespace facemod_test
