/*
 * Follows face names through the two unfolder builders, TQxTagBldrUnfolder and
 * TQxTagBldrUnfolder_01. Before the unfold, a pre-tag pass prefixes face names and clears edge and
 * vertex tags, and faces with equal names are marked as non-unique. During it, a progenitor
 * builder gives each named face a carrier with a copy of its name; afterwards the annotated-entity
 * pass reads the carriers from the context's records and offers their names to the combiner. The
 * tracking marks and the call log live in the host and are shared by all these stages, so the
 * tests reset them or count from a starting point.
 */
#include <algorithm>

#include "access/SplitTagViews.h"
#include "attributes/FlangeTagAttrib.h"
#include "attributes/SplitTagAttrib.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/TagBldrUnfoldFixture.h"

namespace unfold_test {
namespace {

class UnfolderTest : public UnfoldTest {
protected:
    // Tests call this more than once and index the result, as with Edges()[0] in the carrier test,
    // so they rely on the same order from call to call.
    std::vector<EDGE*> Edges() {
        std::vector<EDGE*> edges;
        host->get_all_edges(bend->body, edges);
        return edges;
    }
    std::vector<VERTEX*> Vertices() {
        std::vector<VERTEX*> vertices;
        host->get_all_vertices(bend->body, vertices);
        return vertices;
    }
    // The carriers the unfolder's progenitor builder gives the faces, in face order, as the
    // kernel's unfold asks for them.
    std::vector<ATTRIB_TAG*> Carry(const std::vector<FACE*>& faces) {
        TQxProgenitorBldrUnfolder* pb = TQxTagBldrUnfolder::CreateProgenitorBldr();
        // The callbacks have to be registered before consume runs, since that is when the carriers
        // are made. The matching call below also deletes pb, which must not be used after it.
        KRVTQxTagBuilder::SetAttribTagCallbacks(pb);
        std::vector<ATTRIB_TAG*> carriers;
        KRV::modelling_step& s = Step();
        // EXPECT and not ASSERT: the function returns a value, and the callbacks have to be
        // cleared even when the bracket fails.
        EXPECT_TRUE(KRV::api_bracket([&] {
                        for (FACE* f : faces) {
                            const std::vector<ATTRIB_TAG*> made = s.consume(f);
                            // A face without a carrier still takes a slot, as null, so that
                            // carriers[i] belongs to faces[i].
                            carriers.push_back(made.empty() ? nullptr : made.front());
                        }
                    }).ok());
        KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(pb);
        return carriers;
    }
    // The entity's unfold records in the context, one per carrier, and the entity listed
    // as annotated.
    void Records(const void* context, ENTITY* entity, const std::vector<ATTRIB_TAG*>& carriers) {
        // The entity is listed once however many carriers it has; the records are what multiply.
        host->AddAnnotatedEntity(context, entity);
        for (ATTRIB_TAG* c : carriers) {
            ProgenitorRecord::Places places;
            places.carriers = {c};
            host->AddProgenitor(context, entity, step->record<UnfoldProgenitor>(places));
        }
    }
    std::vector<std::uint32_t> MergedWords() const {
        std::vector<std::uint32_t> words;
        for (const auto& [first, second] : host->MergeCalls())
            if (auto* t = dynamic_cast<TestFaceOnlyTag*>(second)) words.push_back(t->Word());
        return words;
    }
};

TEST_F(UnfolderTest, PreTagPrefixesFacesAndClearsEdgesAndVerticesOnlyInScopeTwo) {
    NameOf(bend->front, 1);
    EDGE* plainEdge = Edges()[0];
    EDGE* splitEdge = Edges()[1];
    VERTEX* plainVertex = Vertices()[0];
    VERTEX* splitVertex = Vertices()[1];
    // One edge and one vertex get a plain tag, another edge and vertex get a split tag, because
    // the two builder versions treat split tags differently.
    ASSERT_TRUE(KRV::api_bracket([&] {
                    new TestEdgeOrVertexTag(plainEdge, feature, 2);
                    new TestEdgeOrVertexTag(plainVertex, feature, 3);
                    new TQxSplitEdgeTagAttrib(splitEdge, feature, KRVTQxEmbeddedName(5), KRVTQxSplitProgenitorId());
                    new TQxSplitVertexTagAttrib(splitVertex, feature, KRVTQxEmbeddedName(6), KRVTQxSplitProgenitorId(),
                                                {});
                }).ok());
    Settle();
    // Scope 2 prefixes the faces and clears the plain tags in both versions. Version 00 removes
    // the split tags as well, while version 01 keeps them. In scope 5 neither version touches
    // anything checked here.
    struct Case {
        int version;
        std::uint32_t scope;
        bool prefixes;
        bool splitNamesKept;
    } cases[] = {{0, 2, true, false}, {1, 2, true, true}, {0, 5, false, true}, {1, 5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", scope " << c.scope);
        host->ClearCalls();
        const std::vector<ENTITY*> roots = {bend->body};
        // A new builder for every run, since the sweep calls this repeatedly and no state should
        // pass from one run to the next.
        auto pass = [&] {
            if (c.version == 0) {
                TQxTagBldrUnfolder b(c.scope, feature);
                return TQxTagBldrUnfolder::s_PreTag(&b, bend->body);
            }
            TQxTagBldrUnfolder_01 b(c.scope, feature, nullptr);
            return TQxTagBldrUnfolder_01::s_PreTag(&b, bend->body);
        };
        if (c.prefixes) ExpectFailedPassesChangeNothing(*host, roots, pass);
        else EXPECT_TRUE(pass());
        std::vector<std::string> expected;
        // One call for each face in the body's face order, named or not. The first argument tells
        // the versions apart: true for 01, false for 00.
        if (c.prefixes)
            for (FACE* f : bend->faces) expected.push_back(Call("PrependFeatureIdToNameTag", c.version == 1, feature, f));
        const std::vector<std::string> prefixes = CallsOf("PrependFeatureIdToNameTag");
        // The failure sweep repeats the pass: the last run's calls are the last ones.
        ASSERT_GE(prefixes.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(prefixes.end() - expected.size(), prefixes.end()), expected);
        // Version 01 also resets the tracking marks in its pre-tag pass; version 00 makes no such
        // call.
        EXPECT_EQ(!CallsOf("ATTRIB_HVX_SMFaceTacking_Reset").empty(), c.prefixes && c.version == 1);
        EXPECT_EQ(TestEdgeOrVertexTag::FindOn(plainEdge) == nullptr, c.prefixes);
        EXPECT_EQ(TestEdgeOrVertexTag::FindOn(plainVertex) == nullptr, c.prefixes);
        EXPECT_EQ(KRVTQxSplitEdgeTagAttrib_xs::FindSplitEdgeTagAttrib(splitEdge) != nullptr, c.splitNamesKept);
        EXPECT_EQ(KRVTQxSplitVertexTagAttrib_xs::FindSplitVertexTagAttrib(splitVertex) != nullptr, c.splitNamesKept);
        EXPECT_NE(TQxNameTagAttrib::FindOn(bend->front), nullptr) << "face names stay";
        Undo(); // what version 00 removed, back for the next case
    }
}

TEST_F(UnfolderTest, MarkingIndexesEachFaceByTheFirstOfItsGroupAndComparesNestedNames) {
    // All four faces have the same outer word, so just the nested names added below can separate
    // them: 5 for profile, front and rear, 6 for right.
    for (FACE* f : {bend->profile, bend->front, bend->right, bend->rear}) NameOf(f, 1);
    NameOf(TQxNameTagAttrib::FindOn(bend->profile), 5);
    NameOf(TQxNameTagAttrib::FindOn(bend->front), 5);
    NameOf(TQxNameTagAttrib::FindOn(bend->right), 6); // equal but for the nested name
    NameOf(TQxNameTagAttrib::FindOn(bend->rear), 5);
    host->ClearCalls();
    ASSERT_TRUE(KRV::api_bracket([&] { TQxTagBldrUnfolder_01::MarkFaceTrackingUniqueness(bend->body); }).ok());
    const std::string set = "ATTRIB_HVX_SMFaceTacking_SetUniqueness";
    const std::string index = "ATTRIB_HVX_SMFaceTacking_GetIndex";
    FACE* first = bend->profile;
    // Profile starts as unique with index 0. Front equals it, so profile is set again as
    // non-unique, its index 0 is read back and front gets 1. Right differs in its nested name and
    // stays unique. Rear also matches profile and is again counted from profile's index 0, so it
    // gets 1 and not 2.
    const std::vector<std::string> expected = {
        Call("ATTRIB_HVX_SMFaceTacking_Reset"),
        Call(set, first, true, 0u),
        Call(set, first, false, 0u), Call(index, first), Call(set, bend->front, false, 1u),
        Call(set, bend->right, true, 0u),
        Call(set, first, false, 0u), Call(index, first), Call(set, bend->rear, false, 1u),
    };
    EXPECT_EQ(CallsOf("ATTRIB_HVX_SMFaceTacking"), expected);
    // Marking needs nested names compared, but the switch for that is static and would change
    // later comparisons elsewhere if it were left on.
    EXPECT_FALSE(TQxNameTagAttribSetDeepCompare::GetDeepCompare());
}

TEST_F(UnfolderTest, TheCarrierHoldsADetachedCopyOfTheFaceNameMadeWithLoggingOff) {
    TestFaceOnlyTag* name = NameOf(bend->front, 3);
    NameOf(name, 4);
    NameOf(Edges()[0], 8);
    TQxProgenitorBldrUnfolder pb;
    // A precondition: the check that logging is back on would mean nothing if it had been off from
    // the start.
    ASSERT_TRUE(logging_opt_on());
    ASSERT_TRUE(KRV::api_bracket([&] {
                    auto* holder = dynamic_cast<TQxAttribTag_NameTagAttribCopyHolder*>(pb.make_progenitor_tag(bend->front));
                    ASSERT_NE(holder, nullptr);
                    EXPECT_TRUE(logging_opt_on()) << "logging is back on";
                    EXPECT_EQ(holder->owner(), bend->front);
                    // The carrier's own embedded name stays null; the face's name is reached
                    // through the held tag alone.
                    EXPECT_TRUE(static_cast<const TQxAttribTagEmbeddedName*>(holder)->fields().m_name.IsNull());
                    auto* held = dynamic_cast<TestFaceOnlyTag*>(holder->GetHeldNameTag());
                    ASSERT_NE(held, nullptr);
                    EXPECT_NE(held, name);
                    EXPECT_EQ(held->Word(), 3u);
                    EXPECT_EQ(held->owner(), nullptr);
                    EXPECT_FALSE(TQxNameTagAttrib::HasHistory(held)) << "made with logging off";
                    // The copy is deep: word 3 arrives together with the name 4 nested under it.
                    EXPECT_EQ(NestedWords(held), std::vector<std::uint32_t>{4});

                    auto* copy = dynamic_cast<TQxAttribTag_NameTagAttribCopyHolder*>(pb.copy_progenitor_tag(bend->front));
                    ASSERT_NE(copy, nullptr);
                    EXPECT_NE(copy->GetHeldNameTag(), held) << "each holder owns its copy";
                    // The second holder has served its purpose and is removed inside the same
                    // bracket.
                    copy->lose();

                    // Two different reasons for no carrier: the back face has no name tag, and the
                    // edge has one but is not a face.
                    for (ENTITY* none : {static_cast<ENTITY*>(bend->back), static_cast<ENTITY*>(Edges()[0])}) {
                        EXPECT_EQ(pb.make_progenitor_tag(none), nullptr);
                        EXPECT_EQ(pb.copy_progenitor_tag(none), nullptr);
                    }
                }).ok());
    // The failure switch stays set until it is cleared, so it goes off straight after the one call
    // it is meant for.
    KRV::test_fail_callback_allocation(true);
    EXPECT_EQ(TQxTagBldrUnfolder::CreateProgenitorBldr(), nullptr);
    KRV::test_fail_callback_allocation(false);
}

TEST_F(UnfolderTest, CarriedNamesReachTheNewFaceWithoutFoldTags) {
    TestFaceOnlyTag* profile = NameOf(bend->profile, 10);
    NameOf(profile, 11);
    // The fold tag sits on the profile's name tag, not on the face. It has to be absent from the
    // name given to the combiner but still be on the held copy at the end.
    ASSERT_TRUE(KRV::api_bracket([&] { new TQxFoldTagAttrib(profile, feature, 3); }).ok());
    NameOf(bend->front, 20);
    TestFaceOnlyTag* flat = NameOf(bend->back, 99);
    const std::vector<ATTRIB_TAG*> carriers = Carry({bend->profile, bend->front});
    ASSERT_NE(carriers[0], nullptr);
    ASSERT_NE(carriers[1], nullptr);
    // With nesting, an accepted name ends up owned by the flat face's tag, which the owner check
    // in the loop relies on.
    host->SetCombinerMode(TQxCombinerMode::eNest);

    struct Case {
        const char* what;
        int version;
        std::vector<int> records; // indexes into the carriers
        int tracking;              // 01: 0 not marked, 1 unique, 2 non-unique
        // Words that must reach the combiner, in record order. Version 00 passes on 10 when it is
        // the single record and nothing when there are two. Version 01 goes by the mark: a
        // non-unique face gets both 10 and 20, a unique or unmarked one gets none.
        std::vector<std::uint32_t> merged;
    } cases[] = {
        {"00, one record", 0, {0}, 0, {10}},
        {"00, two records", 0, {0, 1}, 0, {}},
        {"01, non-unique, two records", 1, {0, 1}, 2, {10, 20}},
        {"01, unique", 1, {0, 1}, 1, {}},
        {"01, not marked", 1, {0, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->ClearCalls();
        // Marks from the previous case would otherwise decide this one, above all in the unmarked
        // case.
        host->ATTRIB_HVX_SMFaceTacking_Reset();
        if (c.tracking != 0) host->ATTRIB_HVX_SMFaceTacking_SetUniqueness(bend->back, c.tracking == 1, 0);
        std::vector<ATTRIB_TAG*> mine;
        for (int i : c.records) mine.push_back(carriers[static_cast<std::size_t>(i)]);
        // Each case its own context, so the records do not pile up.
        const void* context = &c;
        Records(context, bend->back, mine);
        // Merge calls are read from this position on, so that just this case's are compared.
        const std::size_t before = host->MergeCalls().size();
        TQxTagBldrUnfolder v00(5, feature);
        TQxTagBldrUnfolder_01 v01(5, feature, nullptr);
        KRVTQxTagBuilder* b = c.version == 0 ? static_cast<KRVTQxTagBuilder*>(&v00) : &v01;
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(b, context));
        std::vector<std::uint32_t> merged;
        for (std::size_t i = before; i < host->MergeCalls().size(); ++i) {
            const auto& [first, second] = host->MergeCalls()[i];
            EXPECT_EQ(first, flat);
            auto* carried = dynamic_cast<TestFaceOnlyTag*>(second);
            ASSERT_NE(carried, nullptr);
            merged.push_back(carried->Word());
            EXPECT_EQ(carried->owner(), flat) << "nested by the combiner";
            EXPECT_EQ(TQxFoldTagAttrib::FindOn(carried), nullptr);
            // Of the two carried names, the profile's is the one with a nested name, and its 11
            // has to come along even though the fold tag does not.
            if (carried->Word() == 10) {
                EXPECT_EQ(NestedWords(carried), std::vector<std::uint32_t>{11});
            }
        }
        EXPECT_EQ(merged, c.merged);
        // Version 01 makes a single strip call per pass, whether or not it merges names; version
        // 00 makes none.
        EXPECT_EQ(CallsOf("StripQTOnEntities").size(), c.version == 1 ? 1u : 0u);
    }
    // The held copy keeps what it was given.
    auto* held = static_cast<TQxAttribTag_NameTagAttribCopyHolder*>(carriers[0])->GetHeldNameTag();
    // Fold tags are taken off the duplicate made for the combiner, so the carrier's copy can serve
    // further passes unchanged.
    EXPECT_NE(TQxFoldTagAttrib::FindOn(held), nullptr);
}

TEST_F(UnfolderTest, VersionOneStripsTheOwnerOfEveryAnnotatedEntityRepeatsIncluded) {
    // The back face is listed twice on purpose, with a face of the same body between the two.
    for (ENTITY* e : {static_cast<ENTITY*>(bend->back), static_cast<ENTITY*>(bend->barrel),
                      static_cast<ENTITY*>(bend->back)})
        host->AddAnnotatedEntity(Context(), e);
    TQxTagBldrUnfolder_01 b(2, feature, nullptr);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()));
    // Three listed faces give three entries of the same body in one call: owners are not reduced
    // to distinct ones.
    const std::vector<ENTITY*> owners = {bend->body, bend->body, bend->body};
    EXPECT_EQ(CallsOf("StripQTOnEntities"), std::vector<std::string>{Call("StripQTOnEntities", owners)});
}

TEST_F(UnfolderTest, ADeclinedCarriedNameIsFreedAndFailedPassesChangeNothing) {
    NameOf(bend->profile, 10);
    NameOf(bend->back, 99);
    Records(Context(), bend->back, Carry({bend->profile}));
    // Version 01 passes on carried names for a non-unique face; without this mark there would be
    // no duplicate to decline.
    host->ATTRIB_HVX_SMFaceTacking_SetUniqueness(bend->back, false, 0);
    Settle();
    const std::vector<ENTITY*> roots = {bend->body};
    auto pass = [&] {
        TQxTagBldrUnfolder_01 b(2, feature, nullptr);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context());
    };
    // Declined, so that the duplicate is the builder's to free. (A combiner that nests it
    // is checked above, outside the sweep.)
    host->SetCombinerMode(TQxCombinerMode::eDecline);
    ExpectFailedPassesChangeNothing(*host, roots, pass);
    // Takes back what the first sweep's successful run changed, so that version 00 starts from the
    // same model.
    Undo();
    // Version 00 has its single record here, so its pass also gets as far as offering the name.
    ExpectFailedPassesChangeNothing(*host, roots, [&] {
        TQxTagBldrUnfolder b(2, feature);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context());
    });
    Undo();
    // A first pass outside the count, so that blocks allocated once and then kept do not show up
    // as a difference.
    ASSERT_TRUE(pass());
    Settle();
    const std::int64_t live = KRV::KRV_heap::live_blocks();
    const std::size_t merges = host->MergeCalls().size();
    ASSERT_TRUE(pass());
    Settle();
    // Shows that the counted pass did offer a name; otherwise the equal block counts below would
    // say nothing about the duplicate.
    EXPECT_EQ(host->MergeCalls().size(), merges + 1);
    EXPECT_EQ(KRV::KRV_heap::live_blocks(), live) << "the declined duplicate is freed";
}

} // namespace
} // namespace unfold_test
