#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "access/krvtq_NameUtil.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "builders/framework/TagBuilder.h"
#include "builders/generative/FeatOrientAttribBuilder.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Queries.h"
#include "testkit/BuilderBench.h"

namespace {

KRVTQxFeatureIdentifier Feature() {
    KRVTQxFeatureTag tag;
    tag.push_back(KRVTQxFeatureId(9, 0xFFFFFFFFu));
    return KRVTQxFeatureIdentifier(tag);
}

// A family whose slots take none to eight arguments and answer nothing, a bool or a
// value; each names the block's first face when `names` is set, so that a failed bracket
// has something to roll back.
class ArityBuilder : public KRVTQxTagBuilder {
public:
    ArityBuilder(FACE* face) : KRVTQxTagBuilder(1, 0, Feature(), nullptr), m_face(face) {}

    void None() { Name(1); }
    void Two(int a, int b) { Name(static_cast<std::uint32_t>(a + b)); }
    bool Three(int a, int b, bool answer) {
        Name(static_cast<std::uint32_t>(a + b));
        return answer;
    }
    int Eight(int a, int b, int c, int d, int e, int f, int g, int h) {
        Name(1);
        return a + b + c + d + e + f + g + h;
    }
    // An out-result beside the answer.
    bool Out(int in, int& out) {
        Name(static_cast<std::uint32_t>(in));
        out = 2 * in;
        return true;
    }
    // A step that ends its own bracket inside the entry point's and answers its outcome.
    bool Nested() {
        return TQxRunChange<TQxOnError::eAnswerFalse>([&] { Name(7); });
    }

    static bool s_None(ArityBuilder* b) { return TQxRunSlot<&ArityBuilder::None>(b); }
    static bool s_Two(ArityBuilder* b, int x, int y) { return TQxRunSlot<&ArityBuilder::Two>(b, x, y); }
    static bool s_Three(ArityBuilder* b, int x, int y, bool answer) {
        return TQxRunSlot<&ArityBuilder::Three>(b, x, y, answer);
    }
    static TQxStepResult<int> s_Eight(ArityBuilder* b, int x) {
        return TQxRunSlot<&ArityBuilder::Eight>(b, x, 1, 1, 1, 1, 1, 1, 1);
    }
    static bool s_Out(ArityBuilder* b, int in, int& out) { return TQxRunSlot<&ArityBuilder::Out>(b, in, out); }
    static bool s_Nested(ArityBuilder* b) { return TQxRunSlot<&ArityBuilder::Nested>(b); }

    int calls = 0;

private:
    void Name(std::uint32_t n) {
        ++calls;
        if (names) new TQxBaseTagAttrib(m_face, get_featureIdentifier(), n);
    }
    FACE* m_face;

public:
    bool names = true;
};

class SlotRunnerTest : public attrib_test::NamedBlockWith<TQxBuilderHost> {
protected:
    std::size_t NamesOnFace() const {
        std::size_t n = 0;
        for (TQxBaseTagAttrib* t = TQxBaseTagAttrib::FindOn(faces[0]); t != nullptr; t = TQxBaseTagAttrib::FindNextOn(t))
            ++n;
        return n;
    }
};

// What one entry point answers when its step runs, when its bracket fails (the first
// kernel call of the step raises) and for a null builder (the step never runs).
struct ArityCase {
    const char* what;
    std::function<bool(ArityBuilder*)> run;
    bool answerWhenRun;
};

TEST_F(SlotRunnerTest, EveryArityAnswersTheStepAndTheBracket) {
    int out = 0;
    const ArityCase cases[] = {
        {"no argument", [](ArityBuilder* b) { return ArityBuilder::s_None(b); }, true},
        {"two arguments", [](ArityBuilder* b) { return ArityBuilder::s_Two(b, 2, 3); }, true},
        {"three, answering true", [](ArityBuilder* b) { return ArityBuilder::s_Three(b, 2, 3, true); }, true},
        {"three, answering false", [](ArityBuilder* b) { return ArityBuilder::s_Three(b, 2, 3, false); }, false},
        {"eight, answering a value",
         [](ArityBuilder* b) {
             const TQxStepResult<int> r = ArityBuilder::s_Eight(b, 3);
             // A value never comes back from a step the bracket did not keep.
             EXPECT_EQ(r.answer, r.kept ? 10 : 0);
             return r.kept;
         },
         true},
        {"an out-result", [&out](ArityBuilder* b) { return ArityBuilder::s_Out(b, 4, out); }, true},
        // Its failure is inside the step's own bracket, which the entry point's keeps: only
        // the step's answer can tell the caller.
        {"a nested bracket", [](ArityBuilder* b) { return ArityBuilder::s_Nested(b); }, true},
    };
    for (const ArityCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArityBuilder builder(faces[0]);
        const std::size_t before = NamesOnFace();

        EXPECT_EQ(c.run(&builder), c.answerWhenRun);
        EXPECT_EQ(builder.calls, 1);
        EXPECT_EQ(NamesOnFace(), before + 1);

        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
        EXPECT_FALSE(c.run(&builder));
        KRV::test_clear_hooks();
        EXPECT_EQ(NamesOnFace(), before + 1) << "the failed bracket rolls its name back";

        EXPECT_FALSE(c.run(nullptr));
        EXPECT_EQ(builder.calls, 2);
    }
    EXPECT_EQ(out, 8);
}

TEST_F(SlotRunnerTest, AStepInAPartitionOpensItOnTheNamedEntity) {
    ArityBuilder builder(faces[0]);
    const int before = host->PartitionScopes(faces[1]);
    EXPECT_TRUE(TQxRunStepIn(&builder, [&](ArityBuilder&) -> ENTITY* { return faces[1]; },
                             [](ArityBuilder& b) { b.None(); }));
    EXPECT_EQ(host->PartitionScopes(faces[1]), before + 1);
    const TQxStepResult<int> none =
        TQxRunStepIn(static_cast<ArityBuilder*>(nullptr), [&](ArityBuilder&) -> ENTITY* { return faces[1]; },
                     [](ArityBuilder&) { return 5; });
    EXPECT_FALSE(none.kept);
    EXPECT_EQ(none.answer, 0);
    EXPECT_EQ(host->PartitionScopes(faces[1]), before + 1);
}

// The orientation utility ends its own bracket; an orientation pass whose utility call
// failed stored no curve and must not answer success.
TEST_F(SlotRunnerTest, AnOrientationPassAnswersItsUtilitysFailure) {
    BODY* path = KRV::make_wire({{0, 0, 0}, {0, 0, 1}}, false);
    EDGE* pathEdge = TQxListed<EDGE>(path, api_get_edges).front();
    bool succeeded = false;
    for (int skip = 0; skip < 100 && !succeeded; ++skip) {
        SCOPED_TRACE(::testing::Message() << "failing call " << skip + 1);
        TQxFeatOrientAttribBldrSweep builder(body, nullptr, false);
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, skip);
        const bool ok = TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(&builder, pathEdge);
        KRV::test_clear_hooks();
        std::size_t oriented = 0;
        for (FACE* f : faces) oriented += TQxFeatureOrientationAttrib::FindOn(f) != nullptr ? 1 : 0;
        EXPECT_EQ(oriented, ok ? faces.size() : 0u);
        succeeded = ok;
    }
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(KRVTQxNameUtil::SetFeatureOrientationCurve(nullptr, {}, nullptr));
    path->lose();
}

} // namespace
