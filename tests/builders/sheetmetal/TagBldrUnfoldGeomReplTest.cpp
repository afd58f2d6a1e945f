/*
 * Tags faces whose geometry was replaced with the names of the faces they came from. Named input
 * faces are consumed in a modelling step to get carriers, the carriers are listed in progenitor
 * records, and the builder turns each record into one tag on the annotated face. Other tests tag a
 * face straight from two entities, or call the progenitor builder by itself. Carry has to run
 * before Replaced, because the records are made by the step that Carry opens.
 */
#include "attributes/UnfoldTagAttrib.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/TagBldrUnfoldFixture.h"

namespace unfold_test {
namespace {

// The names do not ascend in the order profile, front, right, so a sorted name set cannot be
// mistaken for one left in input order.
class GeomReplTest : public UnfoldTest {
protected:
    void SetUp() override {
        UnfoldTest::SetUp();
        names.names = {{bend->profile, KRVTQxEmbeddedName(30)},
                       {bend->front, KRVTQxEmbeddedName(10)},
                       {bend->right, KRVTQxEmbeddedName(20)}};
    }
    // The carriers the progenitor builder gives the faces, in face order.
    std::vector<ATTRIB_TAG*> Carry(const std::vector<FACE*>& faces) {
        TQxProgenitorBldrUnfoldGeomRepl* pb = TQxTagBldrUnfoldGeomRepl::CreateProgenitorBldr(&names);
        // Consuming a face asks the registered builder for a carrier, so the registration has to
        // surround the bracket. Clearing it also deletes pb, which must not be used afterwards.
        KRVTQxTagBuilder::SetAttribTagCallbacks(pb);
        std::vector<ATTRIB_TAG*> carriers;
        KRV::modelling_step& s = Step();
        EXPECT_TRUE(KRV::api_bracket([&] {
                        // A face without a name adds nothing, so later carriers move up: an index
                        // into the result counts named faces, not the faces passed in.
                        for (FACE* f : faces)
                            for (ATTRIB_TAG* c : s.consume(f)) carriers.push_back(c);
                    }).ok());
        KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(pb);
        return carriers;
    }
    // Each inner list becomes a record of its own, and an empty outer list annotates the face
    // without any record.
    void Replaced(const void* context, ENTITY* face, std::vector<std::vector<ENTITY*>> lists) {
        host->AddAnnotatedEntity(context, face);
        for (auto& list : lists) {
            ProgenitorRecord::Places places;
            places.list = std::move(list);
            host->AddProgenitor(context, face, step->record<GeomReplaceProgenitor>(places));
        }
    }
    std::vector<Names> TagNames(ENTITY* face) const {
        std::vector<Names> out;
        for (TQxUnfoldGeomReplTagAttrib* t : TagsOf<TQxUnfoldGeomReplTagAttrib>(face, feature))
            out.push_back(NamesIn(t->GetProgenitor().GetNames()));
        return out;
    }
    Names Used() const {
        Names out;
        for (const KRVTQxEmbeddedName& n : host->UsedNames()) out.push_back(n.NameCookie());
        return out;
    }

    TQxMapNameBuilder names;
};

// Scopes without a record type of their own, here 29, 31 and 2, give 0.
TEST_F(GeomReplTest, TheScopeChoosesTheRecordType) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{26, 1}, {27, 2}, {28, 3}, {32, 4}, {29, 0}, {31, 0}, {2, 0}};
    for (const auto& [scope, type] : cases) {
        EXPECT_EQ(TQxTagBldrUnfoldGeomRepl(scope, feature, &names).GetProgenitorType(), type) << scope;
    }
}

// The carriers hold 10, 20 and 30. The first record lists 30 and 20 and becomes {20, 30}; the
// second lists 10, a face without carrier and 10 again, and becomes {10}. The tag of the second
// record is found first on the face.
TEST_F(GeomReplTest, EachRecordTagsTheFaceOnceWithItsInputNames) {
    TestFaceOnlyTag* current = NameOf(bend->back, 99);
    const std::vector<ATTRIB_TAG*> carriers = Carry({bend->front, bend->right, bend->profile, bend->barrel});
    ASSERT_EQ(carriers.size(), 3u) << "the unnamed barrel has none";
    // Two records, the second with the rear face (no carrier) and a repeat; the barrel a
    // record without any carrier.
    Replaced(Context(), bend->back, {{carriers[2], carriers[1]}, {carriers[0], bend->rear, carriers[0]}});
    Replaced(Context(), bend->barrel, {{bend->rear}});
    host->AddAnnotatedEntity(Context(), step->list({carriers[0]})); // not a face
    Settle();
    TQxTagBldrUnfoldGeomRepl b(27, feature, &names);
    ExpectFailedPassesChangeNothing(*host, {bend->body},
                                    [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()); });
    EXPECT_EQ(TagNames(bend->back), (std::vector<Names>{{10}, {20, 30}}));
    for (auto* t : TagsOf<TQxUnfoldGeomReplTagAttrib>(bend->back, feature)) EXPECT_EQ(t->GetProgenitor().GetProgType(), 2u);
    EXPECT_EQ(TagNames(bend->barrel), (std::vector<Names>{{}})) << "an empty set";
    // Both back tags went to the combiner with the face's name; the barrel has none.
    std::size_t withCurrent = 0;
    // Failed passes call the combiner too, so the count has a lower bound and no exact value.
    for (const auto& [first, second] : host->MergeCalls()) withCurrent += first == current ? 1 : 0;
    EXPECT_GE(withCurrent, 2u);
    const Names used = Used();
    ASSERT_GE(used.size(), 3u);
    // The names of both records are reported together at the end of the pass. Names from failed
    // passes may stand before them, hence the look at the last three.
    EXPECT_EQ(Names(used.end() - 3, used.end()), (Names{10, 20, 30})) << "once each, ascending";
}

// With eNest the new tag hangs under the face's name and not on the face itself, so the second
// pass has to search there to find it. The passes build on each other and nothing is undone
// between them.
TEST_F(GeomReplTest, AFaceAlreadyTaggedByThisFeatureWithTheSameRecordGetsNothing) {
    NameOf(bend->back, 99);
    const std::vector<ATTRIB_TAG*> carriers = Carry({bend->front});
    Replaced(Context(), bend->back, {{carriers[0]}});
    host->SetCombinerMode(TQxCombinerMode::eNest);
    TQxTagBldrUnfoldGeomRepl b(26, feature, &names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()));
    ASSERT_EQ(host->MergeCalls().size(), 1u);
    ASSERT_NE(TQxUnfoldGeomReplTagAttrib::FindOn(TQxNameTagAttrib::FindOn(bend->back)), nullptr) << "nested";
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()));
    EXPECT_EQ(host->MergeCalls().size(), 1u);
    // Another feature, or another type, is not the same tag.
    TQxTagBldrUnfoldGeomRepl other(26, Id(8), &names);
    TQxTagBldrUnfoldGeomRepl otherType(28, feature, &names);
    for (TQxTagBldrUnfoldGeomRepl* x : {&other, &otherType}) ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(x, Context()));
    // One merge from the first pass, one for feature 8 and one for scope 28, whose record type is
    // 3 where scope 26 gives 1.
    EXPECT_EQ(host->MergeCalls().size(), 3u);
}

// The set is sorted and holds a name once: right and front give {10, 20}, front twice gives {10}.
// Without a name builder both entities count as name 0, which makes the set {0} and reports
// nothing as used.
TEST_F(GeomReplTest, TaggingFromTwoEntities) {
    NameOf(bend->back, 99);
    struct Case {
        const char* what;
        bool nameBuilder;
        ENTITY* first;
        ENTITY* second;
        Names tagNames;
        Names used;
    } cases[] = {
        {"two entities", true, bend->right, bend->front, {10, 20}, {10, 20}},
        {"the same entity twice", true, bend->front, bend->front, {10}, {10}},
        {"no name builder", false, bend->front, bend->right, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->ClearCalls();
        TQxTagBldrUnfoldGeomRepl b(32, feature, c.nameBuilder ? &names : nullptr);
        ExpectFailedPassesChangeNothing(*host, {bend->body}, [&] {
            return TQxTagBldrUnfoldGeomRepl::s_TagFaceWithProgenitors(&b, bend->barrel, c.first, c.second);
        });
        EXPECT_EQ(TagNames(bend->barrel), std::vector<Names>{c.tagNames});
        // The failed passes reported too: the last pass's names are the last ones.
        const Names all = Used();
        ASSERT_GE(all.size(), c.used.size());
        EXPECT_EQ(Names(all.end() - static_cast<std::ptrdiff_t>(c.used.size()), all.end()), c.used);
        EXPECT_TRUE(host->MergeCalls().empty()) << "the barrel has no name to combine with";
        Undo();
    }
    EXPECT_FALSE(TQxTagBldrUnfoldGeomRepl::s_TagFaceWithProgenitors(nullptr, bend->back, bend->front, bend->right));
    EXPECT_TRUE(TagsOf<TQxUnfoldGeomReplTagAttrib>(bend->back, feature).empty());
}

TEST_F(GeomReplTest, TheCarrierIsTheFaceEmbeddedName) {
    TQxProgenitorBldrUnfoldGeomRepl pb(&names), none(nullptr);
    std::vector<EDGE*> edges;
    host->get_all_edges(bend->body, edges);
    // The edge gets a name so that its null carrier below can only come from its not being a face.
    names.names[edges[0]] = KRVTQxEmbeddedName(5);
    ASSERT_TRUE(KRV::api_bracket([&] {
                    auto* carrier = dynamic_cast<TQxAttribTagEmbeddedName*>(pb.make_progenitor_tag(bend->front));
                    ASSERT_NE(carrier, nullptr);
                    EXPECT_EQ(carrier->fields().m_name.NameCookie(), 10u);
                    ATTRIB_TAG* copy = pb.copy_progenitor_tag(bend->front);
                    ASSERT_NE(copy, nullptr);
                    copy->lose();
                    EXPECT_EQ(pb.make_progenitor_tag(bend->barrel), nullptr) << "name 0";
                    EXPECT_EQ(pb.make_progenitor_tag(edges[0]), nullptr) << "faces only";
                    EXPECT_EQ(none.make_progenitor_tag(bend->right), nullptr) << "no name builder";
                    // The right face has a name, but pb was never asked to make its carrier, so
                    // there is nothing to copy.
                    EXPECT_EQ(pb.copy_progenitor_tag(bend->right), nullptr);
                }).ok());
}

} // namespace
} // namespace unfold_test
