#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/NameTagAttrib.h"
#include "builders/sheetmetal/TagBldrUnfold.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "platform/kernel/KernelHeap.h"
#include "platform/kernel/ModellingStep.h"
#include "testkit/CallText.h"
#include "testkit/SheetMetalBench.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/BenchTest.h"

namespace unfold_test {

using namespace bench_test;

using Names = std::vector<std::uint32_t>;

inline Names NamesIn(const TQxUnfoldNameSet& set) {
    Names out;
    for (const KRVTQxEmbeddedName& n : set) out.push_back(n.NameCookie());
    return out;
}

// The builder host, a history and a bend body whose faces a test names; the body is made
// inside the history and pruned, so a failed pass can be compared with what was there.
class UnfoldTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        bend = std::make_unique<TQxBendBody>();
        Settle();
    }
    void Release() override {
        step.reset();
        bend.reset();
    }
    void Settle() {
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    // Takes back what was done since the last Settle.
    void Undo() {
        api_note_state(stream);
        api_undo(1, stream);
        Settle();
    }
    // A test name on the entity (a face, or a name it nests on).
    TestFaceOnlyTag* NameOf(ENTITY* e, std::uint32_t word) {
        TestFaceOnlyTag* made = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { made = new TestFaceOnlyTag(e, feature, word); }).ok());
        return made;
    }
    // The calls of the operations whose names start with `prefix`, as "name(arguments)".
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : host->Calls())
            if (c.operation.rfind(prefix, 0) == 0) out.push_back(c.operation + "(" + c.arguments + ")");
        return out;
    }
    template <class... A>
    static std::string Call(const std::string& operation, const A&... args) {
        return operation + "(" + tqx_testkit::ArgumentsText(args...) + ")";
    }
    // The words of the test names nested on the tag, in chain order.
    static std::vector<std::uint32_t> NestedWords(const TQxNameTagAttrib* tag) {
        std::vector<std::uint32_t> words;
        for (TQxNameTagAttrib* n : tag->NestedNames())
            if (auto* t = dynamic_cast<TestFaceOnlyTag*>(n)) words.push_back(t->Word());
        return words;
    }
    // A new modelling step that the test acts as.
    KRV::modelling_step& Step() {
        step = std::make_unique<KRV::modelling_step>();
        return *step;
    }

    const KRVTQxFeatureIdentifier feature = Id(7);
    std::unique_ptr<TQxBendBody> bend;
    std::unique_ptr<KRV::modelling_step> step;
    const int context = 0;
    const void* Context() const { return &context; }
};

} // namespace unfold_test
