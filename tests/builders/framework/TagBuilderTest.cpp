/*
 * Runs the tag builder through its static entry points on the fixture's block and checks what is
 * left on the entities. The table-driven tests put attributes on a face, edge or vertex, run one
 * builder operation, and compare the attribute chain and the host's name table with what the case
 * predicts. All cases of a test share one block, so each case clears what it added before the next
 * one starts. A small builder subclass supplies scripted steps and opens the inherited static
 * functions to the tests.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/MasterVornAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "builders/framework/TagBuilder.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "testkit/BuilderBench.h"
#include "testkit/ModelNames.h"
#include "testkit/NameTable.h"
#include "testkit/TestNameTags.h"

namespace {

// A mark of the feature-orientation type, with no data.
class TestOrientationMark : public TQxAttribLevel<TestOrientationMark, ATTRIB_TQx, 3> {
public:
    // SetUp looks this string up with restore_def::find, so another spelling would give the mark a
    // type number of its own and the removal would not take it for an orientation attribute.
    static constexpr const char* c_typeName = "TQx_Feature_Orientation";
    TestOrientationMark() = default;
    explicit TestOrientationMark(ENTITY* owner) : TQxAttribLevel(owner) {}
};

using tqx_testkit::Id;

// Slot 1 runs what the test gives it; a family's own slot 4 counts its calls.
class ScriptedBuilder : public KRVTQxTagBuilder {
public:
    using KRVTQxTagBuilder::KRVTQxTagBuilder;
    using KRVTQxTagBuilder::GetSpecifiedAttribs;
    using KRVTQxTagBuilder::RemoveAllNamingAttributes;
    using KRVTQxTagBuilder::RemoveNamingAttributes;
    // Must be set before ProcessAnnotations runs, since calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> step;
    void ProcessAnnotations(const std::vector<ENTITY*>&) override { step(); }
    virtual void PreTag(BODY* body) { pretagged.push_back(body); }
    // The member pointer is a template argument, so the slot is fixed at compile time and only the
    // builder and the body travel at run time. A null builder has to give false without reaching
    // PreTag.
    static bool s_PreTag(ScriptedBuilder* b, BODY* body) { return TQxRunSlot<&ScriptedBuilder::PreTag>(b, body); }
    std::vector<BODY*> pretagged;
};

class TagBuilderTest : public attrib_test::NamedBlockWith<TQxBuilderHost> {
protected:
    void SetUp() override {
        // The removal knows the type by its registered name: a mark of the number registered
        // under it stands for the real class (registered here while that is not built).
        if (const restore_def* known = restore_def::find(TestOrientationMark::c_typeName))
            TestOrientationMark::s_typeNumber = known->type_number();
        else
            TestOrientationMark::register_type(ATTRIB_TQx::s_subclasses);
        NamedBlockWith::SetUp();
    }
};

// A kernel attribute and a name, as a step makes them.
void Make(ENTITY* e) {
    // The pointers are not kept: the cases find the attributes again through the face's chain and
    // the name table. The generic one shows whether the chain was rolled back, the name whether
    // the table followed.
    new ATTRIB_GEN_INTEGER(e, "n", 1);
    new TQxBaseTagAttrib(e, Id({{5, 1}}), 1);
}

TEST_F(TagBuilderTest, TheBracketAnswersByOutcome) {
    // The first two are return values. eRaised expects a vorn_exception to leave the call, and
    // ePassedThrough a std::runtime_error that still has its own type.
    enum class Ends { eTrue, eFalse, eRaised, ePassedThrough };
    struct Case {
        const char* name;
        std::function<void(ENTITY*)> step;
        Ends ends;
    };
    const std::vector<Case> cases = {
        {"success", [](ENTITY* e) { Make(e); }, Ends::eTrue},
        {"a kernel error", [](ENTITY* e) { Make(e); sys_error(KRV_ERR_BAD_ARGUMENT); },
         Ends::eFalse},
        {"an interruption",
         [](ENTITY* e) {
             // Armed as the first act of the step, so that the calls made on the way into the step
             // cannot use up the hook.
             KRV::test_interrupt_next_call();
             Make(e);
         },
         Ends::eRaised},
        {"message 33", [](ENTITY*) { sys_error(get_baseutil_errorbase_errmod().message_code(33)); }, Ends::eRaised},
        {"another exception", [](ENTITY* e) { Make(e); throw std::runtime_error("x"); },
         Ends::ePassedThrough},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBuilder builder(1, 0, Id({{5, 1}}), nullptr);
        FACE* face = faces[0];
        // The lambda refers to locals of this loop turn. The builder that holds it dies at the end
        // of the same turn, so it never outlives them.
        builder.step = [&] { c.step(face); };
        switch (c.ends) {
        case Ends::eTrue: EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {})); break;
        case Ends::eFalse: EXPECT_FALSE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {})); break;
        case Ends::eRaised: EXPECT_THROW(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {}), vorn_exception); break;
        case Ends::ePassedThrough:
            EXPECT_THROW(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {}), std::runtime_error);
            break;
        }
        // Cleared before the clean-up bracket below, where a hook that is still pending would
        // otherwise fire.
        KRV::test_clear_hooks();
        // Only a step that ended well keeps its change.
        ATTRIB* kept = find_attrib(face, ATTRIB_GENERIC_TYPE);
        EXPECT_EQ(kept != nullptr, c.ends == Ends::eTrue);
        // Make creates two attributes but only the name has a table entry, hence 1 and not 2 after
        // a success.
        EXPECT_EQ(host->Table().size(), c.ends == Ends::eTrue ? 1u : 0u);
        KRV::api_bracket([&] {
            while (face->attrib() != nullptr) face->attrib()->lose();
        });
        EXPECT_TRUE(host->Table().empty());
    }
}

TEST_F(TagBuilderTest, NullAndBaseBuildersAndFamilySlots) {
    // The fixture may already have recorded calls; after clearing, an empty list proves that the
    // three null calls reached nothing.
    host->ClearCalls();
    EXPECT_FALSE(KRVTQxTagBuilder::s_ProcessAnnotations(nullptr, {faces[0]}));
    EXPECT_FALSE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(nullptr, this));
    EXPECT_FALSE(ScriptedBuilder::s_PreTag(nullptr, body));
    EXPECT_TRUE(host->Calls().empty());

    // The base class steps add nothing and still answer true, so false is left to mean a missing
    // builder or a failed step.
    KRVTQxTagBuilder base(2, 0, Id({{5, 1}}), nullptr);
    EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&base, {faces[0]}));
    EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&base, this));
    EXPECT_EQ(faces[0]->attrib(), nullptr);

    ScriptedBuilder family(2, 0, Id({}), nullptr);
    EXPECT_TRUE(ScriptedBuilder::s_PreTag(&family, body));
    EXPECT_EQ(family.pretagged, std::vector<BODY*>{body});

    // Fields and their copies.
    TQxMapNameBuilder names;
    // The numbers all differ, so a copy that mixed up two fields would show. The name builder is
    // expected back as the same pointer, and being declared first it is destroyed after both
    // builders.
    KRVTQxTagBuilder b(7, 3, Id({{5, 1}}), &names);
    b.SetNamingVersion(12);
    b.SetComputeStage(4);
    const KRVTQxTagBuilder copy(b);
    EXPECT_EQ(copy.Scheme(), 7u);
    EXPECT_EQ(copy.GetComputeStage(), 4u);
    EXPECT_EQ(copy.GetNamingVersion(), 12u);
    EXPECT_EQ(copy.get_featureIdentifier(), Id({{5, 1}}));
    EXPECT_EQ(copy.GetEmbeddedNameBuilder(), &names);
}

TEST_F(TagBuilderTest, CreatedByTheFeatureComparesTheCommonLength) {
    // An ordinary value to the comparison and not a wildcard: {5, none} against {5, 1} must
    // differ.
    const std::uint32_t none = 0xFFFFFFFFu;
    struct Case {
        KRVTQxFeatureIdentifier builder, tag;
        bool same;
    };
    // Pairs are compared up to the length of the shorter identifier, in either direction. {5, 1},
    // {9, 2} against {5, 1}, {9, 3} fails at the second pair, while an empty identifier leaves
    // nothing to compare and so matches.
    const std::vector<Case> cases = {
        {Id({{5, none}}), Id({{5, none}, {9, 2}}), true},
        {Id({{5, none}, {9, 2}}), Id({{5, none}}), true},
        {Id({{5, none}}), Id({{6, none}}), false},
        {Id({{5, none}}), Id({{5, 1}}), false},
        {Id({{5, 1}, {9, 2}}), Id({{5, 1}, {9, 3}}), false},
        {Id({}), Id({{5, none}}), true},
        {Id({{5, none}}), Id({}), true},
    };
    for (const Case& c : cases) {
        TQxBaseTagAttrib* tag = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { tag = new TQxBaseTagAttrib(faces[0], c.tag, 1); }).ok());
        KRVTQxTagBuilder builder(1, 0, c.builder, nullptr);
        EXPECT_EQ(builder.CreatedByTheFeature(tag), c.same);
        KRV::api_bracket([&] { tag->lose(); });
    }
    // By the length rule an empty identifier would match, so this shows that a null tag is refused
    // before any comparison.
    KRVTQxTagBuilder builder(1, 0, Id({}), nullptr);
    EXPECT_FALSE(builder.CreatedByTheFeature(nullptr));
}

TEST_F(TagBuilderTest, RemoveNamingAttributesByFilter) {
    struct Case {
        std::uint32_t filter;
        bool orientationLost, threadLost;
    };
    // The name goes whatever the filter. Bit 0x2 also takes the thread attribute and bit 0x4 the
    // orientation mark, so filter 0 leaves four of the five attributes and 0x6 leaves two.
    const std::vector<Case> cases = {
        {0, false, false}, {0x2, false, true}, {0x4, true, false}, {0x6, true, true}, {0xFFFFFFFFu, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        FACE* face = faces[1];
        ATTRIB *kernel = nullptr, *carrier = nullptr, *orientation = nullptr, *thread = nullptr, *name = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
            kernel = new ATTRIB_GEN_INTEGER(face, "kernel", 1);
            carrier = new TQxAttribTagGeneric(face);
            orientation = new TestOrientationMark(face);
            auto* t = new TQxThreadAttrib;
            t->move(face);
            thread = t;
            name = new TQxBaseTagAttrib(face, Id({{5, 1}}), 3);
        }).ok());
        // Read after the set-up bracket, so that the difference of one belongs to the removal
        // alone.
        const int scopes = host->PartitionScopes(face);
        ASSERT_TRUE(KRV::api_bracket([&] { ScriptedBuilder::RemoveNamingAttributes(face, c.filter); }).ok());
        EXPECT_EQ(host->PartitionScopes(face), scopes + 1);
        std::vector<ATTRIB*> left;
        for (ATTRIB* a = face->attrib(); a != nullptr; a = a->next()) left.push_back(a);
        // Compares addresses only. A removed attribute must not be read any more, so its pointer
        // serves just as a key.
        auto has = [&](ATTRIB* a) { return std::find(left.begin(), left.end(), a) != left.end(); };
        EXPECT_TRUE(has(kernel));
        EXPECT_TRUE(has(carrier));
        EXPECT_FALSE(has(name));
        EXPECT_EQ(has(orientation), !c.orientationLost);
        EXPECT_EQ(has(thread), !c.threadLost);
        EXPECT_EQ(host->TableDifference({}), ""); // the lost name left the quick-lookup table
        KRV::api_bracket([&] {
            // Goes through the saved list and not the chain, because lose() takes the attribute
            // out of the chain being walked.
            for (ATTRIB* a : left) a->lose();
        });
    }
}

TEST_F(TagBuilderTest, RemoveAllNamingAttributesByKind) {
    struct Case {
        std::uint32_t kinds;
        bool faces, edges, vertices;
    };
    // Bit 0x2 stands for faces, 0x4 for edges and 0x8 for vertices; 0xE is all three together.
    const std::vector<Case> cases = {
        {0x2, true, false, false}, {0x4, false, true, false}, {0x8, false, false, true}, {0xE, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        ASSERT_TRUE(KRV::api_bracket([&] {
            new TQxBaseTagAttrib(faces[0], Id({{5, 1}}), 1);
            new TQxBaseTagAttrib(edges[0], Id({{5, 1}}), 2);
            new TQxBaseTagAttrib(vertices[0], Id({{5, 1}}), 3);
        }).ok());
        ASSERT_TRUE(KRV::api_bracket([&] { ScriptedBuilder::RemoveAllNamingAttributes(body, c.kinds, 0); }).ok());
        EXPECT_EQ(faces[0]->attrib() == nullptr, c.faces);
        EXPECT_EQ(edges[0]->attrib() == nullptr, c.edges);
        EXPECT_EQ(vertices[0]->attrib() == nullptr, c.vertices);
        // Each kind that was not asked for keeps one name: with 0x2 the face's name goes and 0 + 1
        // + 1 = 2 entries remain.
        EXPECT_EQ(host->Table().size(), std::size_t(!c.faces + !c.edges + !c.vertices));
        // Takes the names this case left, so the next case starts with bare entities.
        ScriptedBuilder::RemoveAllNamingAttributes(body, 0xE, 0xFFFFFFFFu);
    }
}

TEST_F(TagBuilderTest, GetSpecifiedAttribsAppendsInChainOrder) {
    // Starts with an entry of its own, which shows that results are appended and that a null
    // entity leaves the list alone.
    std::vector<ENTITY*> out{body};
    ScriptedBuilder::GetSpecifiedAttribs(nullptr, 2, ATTRIB_GENERIC_TYPE, out);
    EXPECT_EQ(out, std::vector<ENTITY*>{body});
    ATTRIB *first = nullptr, *second = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        first = new ATTRIB_GEN_INTEGER(faces[0], "a", 1);
        // Sits between the two matches, so the search has to skip another type without stopping
        // there.
        new TQxAttribTagGeneric(faces[0]);
        second = new ATTRIB_GEN_INTEGER(faces[0], "b", 2);
    }).ok());
    ScriptedBuilder::GetSpecifiedAttribs(faces[0], 2, ATTRIB_GENERIC_TYPE, out);
    // A new attribute goes to the head of the chain, so the one made last is found first.
    EXPECT_EQ(out, (std::vector<ENTITY*>{body, second, first}));
    ScriptedBuilder::RemoveNamingAttributes(faces[0], 0xFFFFFFFFu);
    KRV::api_bracket([&] {
        while (faces[0]->attrib() != nullptr) faces[0]->attrib()->lose();
    });
}

} // namespace
