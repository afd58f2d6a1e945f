/*
 * Runs the refold builder and its annotation-data version over annotated edges and faces and
 * checks which marks and tags they leave. Each case records progenitors under a context of its
 * own, lets s_ProcessAnnotatedEntities visit them, and then reads the calls the host noted or the
 * tags on the faces. The host is told which face counts as an unfolded bend, and the faces next to
 * it are the ones to be kept from the combiner. The last test calls the members for local
 * modifiers and feature tags directly.
 */
#include <algorithm>
#include <optional>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/TagBldrUnfoldFixture.h"

namespace unfold_test {
namespace {

// The members are public because a test takes the address of RefoldTest::Record, which the
// language does not allow for a protected member named through the base class.
class RefoldTest : public UnfoldTest {
public:
    void Release() override {
        steps.clear();
        data.clear();
        UnfoldTest::Release();
    }
    // The edge between two faces of the bend body.
    EDGE* EdgeBetween(FACE* a, FACE* b) {
        std::vector<EDGE*> common;
        host->find_common_edges(a, b, common);
        EXPECT_EQ(common.size(), 1u);
        // A missing edge has already failed the expectation above; null is returned so that
        // front() is not called on an empty vector.
        return common.empty() ? nullptr : common.front();
    }
    template <class R>
    void Record(const void* context, ENTITY* entity, std::vector<std::int32_t> numbers = {}) {
        ProgenitorRecord::Places places;
        places.numbers = std::move(numbers);
        host->AddProgenitor(context, entity, Step().record<R>(places));
        // Step() destroys the step it replaces, so each one is moved away here to live as long as
        // the record the host was given.
        steps.push_back(std::move(step));
    }
    void Unfolded(FACE* face) { host->AnswerFor("is_unfolded_bend_face_entity", face, true); }
    // Marks are grouped by operation, no-combine first, and not in the order they were set.
    std::vector<std::string> Marks() const {
        std::vector<std::string> out;
        for (const char* op : {"set_no_combine_attrib", "set_refoldedpunchface_attrib"})
            for (const std::string& c : CallsOf(op)) out.push_back(c);
        return out;
    }
    // The text of the expected call: a list holding just this entity, then false.
    std::string NoCombine(ENTITY* e) const { return Call("set_no_combine_attrib", std::vector<ENTITY*>{e}, false); }

    std::vector<std::unique_ptr<KRV::modelling_step>> steps;
    // The host is handed a plain pointer to each of these, so they are kept until Release.
    std::vector<std::unique_ptr<ZOV_ANNO::unfold_annotation_data>> data;
    TQxMapNameBuilder names;
};

// On the edge between front and right only the front face borders the bend, so it alone gets the
// mark and the dependency entry. A face already marked gets neither again.
TEST_F(RefoldTest, BendNeighboursAreKeptFromTheCombinerAndDependOnTheFeature) {
    // The left face is the unfolded bend: every face of the cube but the right one is next
    // to it.
    Unfolded(bend->left);
    struct Case {
        const char* what;
        EDGE* edge;
        bool frontMarked;
        bool frontProtected;
    } cases[] = {
        {"a neighbour of the bend and one that is not", EdgeBetween(bend->front, bend->right), false, true},
        {"a neighbour already marked", EdgeBetween(bend->front, bend->right), true, false},
        {"an edge of the bend face itself", EdgeBetween(bend->left, bend->front), false, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The address of the case serves as its context, which keeps the records of one case out
        // of the passes of the next.
        const void* context = &cases[k++];
        host->ClearCalls();
        if (c.frontMarked) host->AnswerFor("find_no_combine_attrib", bend->front, true);
        host->AddAnnotatedEntity(context, c.edge);
        Record<BendProgenitor>(context, c.edge);
        // The flag is true in this test alone, the one that looks for dependency entries.
        TQxTagBldrUnfoldRefold b(5, feature, true, nullptr);
        auto pass = [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, context); };
        // A pass that has nothing to mark is run plainly, as there is no change that a failure
        // could leave half done.
        if (c.frontProtected) ExpectFailedPassesChangeNothing(*host, {bend->body}, pass);
        else EXPECT_TRUE(pass());
        // The failed passes asked too: the last pass's mark is the last call.
        const std::vector<std::string> marks = CallsOf("set_no_combine_attrib");
        EXPECT_EQ(marks.empty() ? std::string() : marks.back(), c.frontProtected ? NoCombine(bend->front) : "");
        EXPECT_EQ(TagUtil::GetFDA(bend->front) != nullptr, c.frontProtected) << "the dependency entry";
        EXPECT_EQ(TagUtil::GetFDA(bend->right), nullptr);
        Undo();
    }
}

// Both versions want exactly one record. The plain one also looks at its class, so a single
// geometry replacement record is passed over by it and accepted by the annotation-data version.
TEST_F(RefoldTest, OnlyAnEdgeWithOneBendOrUnfoldRecordIsLookedAt) {
    EDGE* edge = EdgeBetween(bend->front, bend->right);
    Unfolded(bend->left);
    struct Case {
        const char* what;
        std::vector<void (RefoldTest::*)(const void*, ENTITY*, std::vector<std::int32_t>)> records;
        bool sdkMarks;
        bool marks;
    } cases[] = {
        {"one unfold record", {&RefoldTest::Record<UnfoldProgenitor>}, true, true},
        {"one record of another class", {&RefoldTest::Record<GeomReplaceProgenitor>}, true, false},
        {"two bend records", {&RefoldTest::Record<BendProgenitor>, &RefoldTest::Record<BendProgenitor>}, false, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const void* context = &cases[k++];
        host->AddAnnotatedEntity(context, edge);
        for (auto record : c.records) (this->*record)(context, edge, {});
        for (bool sdk : {false, true}) {
            // Both builders visit the same records, so the calls are cleared in between to count
            // the marks of one builder at a time.
            host->ClearCalls();
            TQxTagBldrUnfoldRefold plain(5, feature, false, nullptr);
            TQxTagBldrUnfoldRefold_SDK withData(5, feature, false, nullptr);
            // The two builders have different types, and the conditional needs one side cast to
            // the base before it can choose.
            KRVTQxTagBuilder* b = sdk ? static_cast<KRVTQxTagBuilder*>(&withData) : &plain;
            ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(b, context));
            EXPECT_EQ(!Marks().empty(), sdk ? c.sdkMarks : c.marks) << (sdk ? "annotation data" : "records");
        }
    }
}

// The first number of a bend record is set for a deformed face and the second for a transformed
// one. Two deformed records cancel the mark just as having none does.
TEST_F(RefoldTest, OnlyASingleDeformedBendRecordMarksARefoldedPunchFace) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::int32_t>> bends;
        bool marked;
    } cases[] = {
        {"deformed", {{1, 0}}, true},
        {"transformed only", {{0, 1}}, false},
        {"deformed, two records", {{1, 0}, {1, 0}}, false},
        {"no record", {}, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const void* context = &cases[k++];
        host->ClearCalls();
        host->AddAnnotatedEntity(context, bend->back);
        for (const auto& numbers : c.bends) Record<BendProgenitor>(context, bend->back, numbers);
        TQxTagBldrUnfoldRefold b(5, feature, false, nullptr);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, context));
        EXPECT_EQ(CallsOf("set_refoldedpunchface_attrib"),
                  c.marked ? std::vector<std::string>{Call("set_refoldedpunchface_attrib", bend->back)}
                           : std::vector<std::string>{});
    }
}

// One record of type 4 or 5 anywhere is enough for a tag, and the last record then sets its flag:
// 4 gives 1, 5 gives 2, anything else gives 0. So {4, 2} is tagged with flag 0, while {1, 2} is
// not tagged.
TEST_F(RefoldTest, TheAnnotationDataVersionTagsZeroRadiusFacesByTheLastType) {
    // Declined, so a failed pass has no nested tag to roll back.
    host->SetCombinerMode(TQxCombinerMode::eDecline);
    Unfolded(bend->left);
    struct Case {
        const char* what;
        std::vector<std::int32_t> types; // each with one input named 31, 32, ... in turn
        std::optional<std::uint32_t> flag;
        // The old name goes when the last type is 4. It is offered to the combiner together with
        // the new tag when the last type is 5, and stays on the face because the combiner
        // declines.
        bool oldNameKept;
        bool combined;
    } cases[] = {
        {"last 4", {5, 4}, 1u, false, false},
        {"last 5", {4, 5}, 2u, true, true},
        {"last of another type", {4, 2}, 0u, true, false},
        {"no zero-radius record", {1, 2}, std::nullopt, true, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const void* context = &cases[k++];
        host->ClearCalls();
        TestFaceOnlyTag* old = NameOf(bend->front, 99);
        host->AddAnnotatedEntity(context, bend->front);
        // Names are handed out in list order: for {5, 4} the record of type 5 holds 31 and that of
        // type 4 holds 32.
        std::uint32_t name = 31;
        for (std::int32_t type : c.types) {
            auto* input = new ZOV_ANNO::progenitor_data(3);
            input->set_anno_info_base(new TQxUnfold_Anno_Info(KRVTQxEmbeddedName(name++)));
            data.push_back(std::make_unique<ZOV_ANNO::unfold_annotation_data>(type, std::vector{input}));
            host->AddProgenitor(context, bend->front, data.back().get());
        }
        // Both lists keep growing, so their sizes are taken first and the checks below look at
        // what this case added.
        const std::size_t merges = host->MergeCalls().size();
        const std::size_t used = host->UsedNames().size();
        TQxTagBldrUnfoldRefold_SDK b(5, feature, false, &names);
        auto pass = [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, context); };
        if (c.flag) ExpectFailedPassesChangeNothing(*host, {bend->body}, pass);
        else EXPECT_TRUE(pass()) << "nothing to name: no kernel call";
        const std::vector<TQxUnfoldTagAttrib*> tags = TagsOf<TQxUnfoldTagAttrib>(bend->front, feature);
        ASSERT_EQ(tags.size(), c.flag ? 1u : 0u);
        EXPECT_EQ(TestFaceOnlyTag::FindOn(bend->front) == old, c.oldNameKept);
        // Without a tag there are no used names and no marks either, although the front face
        // borders the unfolded bend.
        if (!c.flag) {
            EXPECT_EQ(host->UsedNames().size(), used);
            EXPECT_TRUE(Marks().empty());
            Undo();
            continue;
        }
        EXPECT_EQ(tags.front()->GetProgenitor().GetProgFlag(), *c.flag);
        const bool withOld = std::any_of(host->MergeCalls().begin() + static_cast<std::ptrdiff_t>(merges),
                                         host->MergeCalls().end(), [&](const auto& m) {
                                             return m.first == old && m.second == tags.front();
                                         });
        EXPECT_EQ(withOld, c.combined);
        EXPECT_GT(host->UsedNames().size(), used);
        // The front face is next to the unfolded left face.
        const std::vector<std::string> marks = CallsOf("set_no_combine_attrib");
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks.back(), NoCombine(bend->front));
        Undo();
    }
}

// Two identifiers are in play: the modifier carries the builder's own feature 7, the feature tag
// on the face the 12 passed in.
TEST_F(RefoldTest, LocalModifiersAndFeatureTags) {
    const KRVTQxFeatureIdentifier passed = Id(12);
    TQxTagBldrUnfoldRefold b(5, feature, false, nullptr);
    TestFaceOnlyTag* name = NameOf(bend->front, 99);
    // The name is settled so that the Undo calls below leave it on the face; the pointer is
    // compared again after each of them.
    Settle();
    // The members answer nothing: a pass took when its tag is there (a failed one left none).
    auto sweep = [&](auto step, auto took) {
        EXPECT_TRUE(ExpectFailedPassesChangeNothing(*host, {bend->body}, [&] {
                        step();
                        return took() != nullptr;
                    }).succeeded);
    };
    // An unnamed face: the modifier only.
    sweep([&] { b.AddLocalModifierToFace(bend->barrel, passed); },
          [&] { return TQxLocalFaceModifierTagAttrib::FindOn(bend->barrel); });
    EXPECT_NE(TQxLocalFaceModifierTagAttrib::FindOn(bend->barrel), nullptr);
    EXPECT_EQ(TQxFeatureTagAttrib::FindOn(bend->barrel), nullptr);
    EXPECT_TRUE(host->MergeCalls().empty());
    Undo();
    // A named face whose combiner declines: still the feature tag of the identifier passed in.
    host->SetCombinerMode(TQxCombinerMode::eDecline);
    sweep([&] { b.AddLocalModifierToFace(bend->front, passed); },
          [&] { return TQxFeatureTagAttrib::FindOn(bend->front); });
    ASSERT_FALSE(host->MergeCalls().empty());
    EXPECT_EQ(host->MergeCalls().back().first, name);
    ASSERT_NE(TQxFeatureTagAttrib::FindOn(bend->front), nullptr);
    EXPECT_EQ(TQxFeatureTagAttrib::FindOn(bend->front)->GetFeatureIdentifier(), passed);
    Undo();
    // A named face: combined, then the feature tag of the identifier passed in.
    host->SetCombinerMode(TQxCombinerMode::eNest);
    const std::size_t merges = host->MergeCalls().size();
    // Called directly and not through the sweep, whose failed passes would add merges of their own
    // and spoil the exact count.
    b.AddLocalModifierToFace(bend->front, passed);
    ASSERT_EQ(host->MergeCalls().size(), merges + 1);
    EXPECT_EQ(host->MergeCalls().back().first, name);
    // The modifier was nested by the combiner, so it is looked for on the name and not on the
    // face.
    TQxLocalFaceModifierTagAttrib* modifier = TQxLocalFaceModifierTagAttrib::FindOn(name);
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->GetFeatureIdentifier(), feature);
    TQxFeatureTagAttrib* tag = TQxFeatureTagAttrib::FindOn(bend->front);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetFeatureIdentifier(), passed);
    // Already modified by this feature: nothing more.
    b.AddLocalModifierToFace(bend->front, passed);
    EXPECT_EQ(host->MergeCalls().size(), merges + 1);
    EXPECT_EQ(TagsOf<TQxFeatureTagAttrib>(bend->front).size(), 1u);
    // A null face is ignored; the call just has to return.
    b.AddLocalModifierToFace(nullptr, passed);
    Undo();

    sweep([&] { b.AddFeatureTagAttribOnModifiedFace(bend->back, Id(13)); },
          [&] { return TQxFeatureTagAttrib::FindOn(bend->back); });
    ASSERT_NE(TQxFeatureTagAttrib::FindOn(bend->back), nullptr);
    EXPECT_EQ(TQxFeatureTagAttrib::FindOn(bend->back)->GetFeatureIdentifier(), Id(13));
    b.AddFeatureTagAttribOnModifiedFace(nullptr, Id(13));
}

} // namespace
} // namespace unfold_test
