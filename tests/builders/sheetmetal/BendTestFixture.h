#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/sheetmetal/TagBldrBend.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "testkit/SheetMetalBench.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/BenchTest.h"

namespace bend_test {

using namespace bench_test;

// The builder host installed and a history of its own, whose making is pruned; the
// fixtures are made inside it, so a failed pass can be compared with what was there.
class BendTest : public HostInHistory<> {
protected:
    void Settle() {
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    void Release() override {
        owned.clear();
        roots.clear();
    }
    template <class T, class... A>
    T& Make(A&&... args) {
        auto made = std::make_shared<T>(std::forward<A>(args)...);
        owned.push_back(made);
        roots.push_back(made->body);
        return *made;
    }

    const KRVTQxFeatureIdentifier feature = Id(7);
    std::vector<std::shared_ptr<void>> owned;
    // Every body made, whose names the table must hold.
    std::vector<ENTITY*> roots;
};

} // namespace bend_test
