/*
 * Checks how a face, edge or vertex name survives a kernel unfold as a record on its progenitor. A
 * creator puts a name, or a detached copy of a face's name tag, into a record; annotation data of
 * some type carries such records to an entity in a context; and the builder pass turns them into
 * an unfold tag or into combiner calls. The fixture owns the annotation data while the host is
 * handed plain pointers, so the data has to stay alive until the pass has run. Heap block counts
 * at the end show that copies go when their owners do.
 */
#include <optional>

#include "attributes/FlangeTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/TagBldrUnfoldFixture.h"

namespace unfold_test {
namespace {

class UnfoldSdkTest : public UnfoldTest {
protected:
    // The annotation data, with the records and name copies inside it, is destroyed before the
    // base fixture releases its own state.
    void Release() override {
        data.clear();
        UnfoldTest::Release();
    }
    // One input's kernel data: this library's record (progenitor type 3) of a name, or of a
    // copy of `copyOf`'s name when the name is 0.
    ZOV_ANNO::progenitor_data* Input(std::uint32_t name, ENTITY* copyOf = nullptr, std::int32_t type = 3) {
        // Ownership goes to the caller: the tests put the result in a unique_ptr or in annotation
        // data, which deletes its inputs along with their records.
        auto* d = new ZOV_ANNO::progenitor_data(type);
        // copyOf is read just when name is 0, and it must then be an entity whose name tag can be
        // copied.
        if (name != 0) d->set_anno_info_base(new TQxUnfold_Anno_Info(KRVTQxEmbeddedName(name)));
        else d->set_anno_info_base(new TQxUnfold_Anno_Info(TQxDetachedNameCopy(TagUtil::GetNameTagAttrib(copyOf))));
        return d;
    }
    // Annotation data of the type for the entity, in the context.
    void Data(const void* context, ENTITY* entity, std::int32_t type, std::vector<ZOV_ANNO::progenitor_data*> inputs) {
        // The host gets the raw pointer from data.back(). Growth of the vector moves the
        // unique_ptr, not the object, so pointers handed over earlier stay valid.
        data.push_back(std::make_unique<ZOV_ANNO::unfold_annotation_data>(type, std::move(inputs)));
        host->AddProgenitor(context, entity, data.back().get());
    }
    std::vector<KRVTQxEmbeddedName> Used() const { return host->UsedNames(); }

    TQxMapNameBuilder names;
    std::vector<std::unique_ptr<ZOV_ANNO::unfold_annotation_data>> data;
};

TEST_F(UnfoldSdkTest, TheCreatorKeepsAnEntityByNameOrByACopyOfItsFaceName) {
    NameOf(bend->front, 40);
    std::vector<EDGE*> edges;
    host->get_all_edges(bend->body, edges);
    std::vector<VERTEX*> vertices;
    host->get_all_vertices(bend->body, vertices);
    // edges[1] is left out on purpose and serves as the edge of name 0. The face has 13 here and
    // word 40 on its own tag, so the checks can tell which of the two a record took.
    names.names = {{edges[0], KRVTQxEmbeddedName(11)}, {vertices[0], KRVTQxEmbeddedName(12)},
                   {bend->front, KRVTQxEmbeddedName(13)}};
    ZOV_UNFOLD zeroRadius;
    zeroRadius.set_process_zero_radius_bend(true);
    ZOV_UNFOLD withRadius;
    struct Case {
        const char* what;
        ENTITY* entity;
        bool nameBuilder;
        ZOV_UNFOLD* unfold;
        std::uint32_t name; // the record's name; 0: none
        std::optional<std::uint32_t> copyWord;
        bool none;
    } cases[] = {
        {"named edge", edges[0], true, nullptr, 11, std::nullopt, false},
        {"named vertex", vertices[0], true, nullptr, 12, std::nullopt, false},
        {"edge of name 0", edges[1], true, nullptr, 0, std::nullopt, true},
        {"edge without a name builder", edges[0], false, nullptr, 0, std::nullopt, true},
        {"face, zero-radius bends", bend->front, true, &zeroRadius, 13, std::nullopt, false},
        {"face, bends with a radius", bend->front, true, &withRadius, 0, 40u, false},
        {"face without an unfold object", bend->front, true, nullptr, 0, std::nullopt, true},
        {"face without a name tag", bend->back, true, &withRadius, 0, std::nullopt, true},
        {"a body", bend->body, true, &withRadius, 0, std::nullopt, true},
        {"null", nullptr, true, &withRadius, 0, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxUnfold_progenitor_data_creator creator(c.nameBuilder ? &names : nullptr, nullptr);
        if (c.unfold != nullptr) creator.SetZovObj(c.unfold);
        // A fresh progenitor for each case, so a record left by an earlier case cannot pass for
        // this one's.
        ZOV_ANNO::progenitor_data kept(3);
        EXPECT_EQ(creator.create_progenitor_data(c.entity, &kept), !c.none);
        auto* record = dynamic_cast<TQxUnfold_Anno_Info*>(kept.get_anno_info_base());
        // Has to be an ASSERT: after it, record is known to be non-null whenever the case expects
        // one, and it is dereferenced below.
        ASSERT_EQ(record == nullptr, c.none);
        if (c.none) continue;
        // A record holds either a name or a copy. For the face with ordinary bends the name is 0
        // and the copy has word 40; with zero-radius bends the name is 13 and there is no copy.
        EXPECT_EQ(record->GetEmbeddedName().NameCookie(), c.name);
        auto* copy = dynamic_cast<TestFaceOnlyTag*>(record->GetNameTagCopy());
        EXPECT_EQ(copy != nullptr, c.copyWord.has_value());
        if (copy != nullptr) {
            EXPECT_EQ(copy->Word(), *c.copyWord);
            EXPECT_EQ(copy->owner(), nullptr);
        }
    }
    // The refold's creator keeps a face by name only, and only for zero-radius bends.
    TQxUnfoldRefold_progenitor_data_creator refold(&names, &withRadius);
    // The name builder does know this face as 13; it is the unfold object with ordinary bends that
    // makes the refold creator refuse it.
    EXPECT_EQ(refold.build_anno_info_data(bend->front), nullptr);
    TQxUnfoldRefold_progenitor_data_creator copied(refold);
    // The copied creator takes the name builder over from refold, and swapping just the unfold
    // object is enough to make the same face yield 13.
    copied.SetZovObj(&zeroRadius);
    std::unique_ptr<ZOV_ANNO::progenitor_data> kept(new ZOV_ANNO::progenitor_data(3));
    ASSERT_TRUE(copied.create_progenitor_data(bend->front, kept.get()));
    EXPECT_EQ(static_cast<TQxUnfold_Anno_Info*>(kept->get_anno_info_base())->GetEmbeddedName().NameCookie(), 13u);
    ZOV_ANNO::anno_info_base* edgeRecord = refold.build_anno_info_data(edges[0]);
    EXPECT_NE(edgeRecord, nullptr) << "an edge by its name";
    // build_anno_info_data hands its record to the caller; no progenitor has taken it, so it is
    // released here.
    if (edgeRecord != nullptr) edgeRecord->delete_self();
}

TEST_F(UnfoldSdkTest, RecordsAreEqualOnlyWithTheSameNameAndTheVeryCopy) {
    NameOf(bend->front, 40);
    // a and b each make their own copy of the same tag of word 40, while n and m share name 5 and
    // have no copy. Copies compare by identity, names by value.
    std::unique_ptr<ZOV_ANNO::progenitor_data> a(Input(0, bend->front)), b(Input(0, bend->front)), n(Input(5)),
        m(Input(5));
    const ZOV_ANNO::anno_info_base* ra = a->get_anno_info_base();
    EXPECT_TRUE(ra->is_equal(ra));
    EXPECT_FALSE(ra->is_equal(b->get_anno_info_base())) << "equal but distinct copies";
    EXPECT_TRUE(n->get_anno_info_base()->is_equal(m->get_anno_info_base()));
    EXPECT_FALSE(n->get_anno_info_base()->is_equal(ra));
    EXPECT_FALSE(n->get_anno_info_base()->is_equal(nullptr));
}

TEST_F(UnfoldSdkTest, TheLastRecordTypeDecidesTheUnfoldTag) {
    NameOf(bend->front, 40);
    Settle();
    // Nested, the carried copies are the model's.
    host->SetCombinerMode(TQxCombinerMode::eNest);
    TQxTagBldrUnfold_SDK builder(2, feature, &names);
    // Each In becomes annotation data of its own with a single input, so the order of the list is
    // the order in which the types are met.
    struct In {
        std::int32_t type;
        std::uint32_t name; // 0: a copy of the front face's name
    };
    struct Case {
        const char* what;
        std::vector<In> inputs;
        int tracking; // 0 not marked, 1 unique, 2 non-unique
        std::optional<std::uint32_t> flag;
        Names tagNames;
        bool oldNameKept;
        std::size_t combined;
        // For {5, 31} then {4, 32}, the last type is 4, which gives flag 1, yet both names are
        // gathered. With 5 last the flag is 2, and {32, 31} still comes out as {31, 32}. With 2
        // last there is no tag, and the face's old name stays. Copies reach the combiner when the
        // face is marked non-unique, one call for each of the four.
        Names used;
    } cases[] = {
        {"last 4 after 5", {{5, 31}, {4, 32}}, 2, 1u, {31, 32}, false, 0, {31, 32}},
        {"last 5", {{5, 32}, {5, 31}}, 2, 2u, {31, 32}, false, 0, {31, 32}},
        {"last 2 after 5", {{5, 31}, {2, 33}}, 2, std::nullopt, {}, true, 0, {}},
        {"radius, non-unique", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2, std::nullopt, {}, true, 4, {}},
        {"radius, unique", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1, std::nullopt, {}, true, 0, {}},
        {"not listed: zero-radius only", {{1, 0}, {4, 33}}, 0, 1u, {33}, false, 0, {33}},
        {"other types", {{6, 31}, {-1, 32}}, 2, std::nullopt, {}, true, 0, {}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The address of the case is the context key. Elements of the array have distinct
        // addresses, so data from earlier cases is not met again.
        const void* context = &cases[k++];
        TestFaceOnlyTag* old = NameOf(bend->back, 99);
        host->ATTRIB_HVX_SMFaceTacking_Reset();
        // Not marked is a state of its own, apart from unique, so the mark is set after the reset
        // and just when the case asks for it.
        if (c.tracking != 0) host->ATTRIB_HVX_SMFaceTacking_SetUniqueness(bend->back, c.tracking == 1, 0);
        host->AddAnnotatedEntity(context, bend->back);
        for (const In& in : c.inputs) Data(context, bend->back, in.type, {Input(in.name, bend->front)});
        // The host's logs run on across cases, so the results are measured from these two counts.
        const std::size_t merges = host->MergeCalls().size();
        const std::size_t used = Used().size();
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, context));

        const std::vector<TQxUnfoldTagAttrib*> tags = TagsOf<TQxUnfoldTagAttrib>(bend->back, feature);
        ASSERT_EQ(tags.size(), c.flag ? 1u : 0u);
        if (c.flag) {
            EXPECT_EQ(tags.front()->GetProgenitor().GetProgFlag(), *c.flag);
            EXPECT_EQ(NamesIn(tags.front()->GetProgenitor().GetNames()), c.tagNames);
        }
        // Compares pointers: the very tag made above has to remain, not an equal one.
        EXPECT_EQ(TestFaceOnlyTag::FindOn(bend->back) == old, c.oldNameKept);
        EXPECT_EQ(host->MergeCalls().size() - merges, c.combined);
        Names reported;
        for (std::size_t i = used; i < Used().size(); ++i) reported.push_back(Used()[i].NameCookie());
        EXPECT_EQ(reported, c.used);
        Undo();
    }
}

TEST_F(UnfoldSdkTest, FailedPassesChangeNothingAndAnEntityListedTwiceIsProcessedTwice) {
    host->SetCombinerMode(TQxCombinerMode::eDecline);
    NameOf(bend->front, 40);
    NameOf(bend->back, 99);
    host->ATTRIB_HVX_SMFaceTacking_SetUniqueness(bend->back, false, 0);
    for (int twice = 0; twice < 2; ++twice) host->AddAnnotatedEntity(Context(), bend->back);
    // A null input and one of progenitor type 2 stand beside a valid one. The pass has to get
    // through them, and name 7 does not turn up in the reports checked below.
    Data(Context(), bend->back, 1, {Input(0, bend->front), nullptr, Input(7, nullptr, 2)});
    // This type 5 data comes last for the back face and so decides its tag. The input that holds a
    // copy has no name to report, which leaves 31 alone.
    Data(Context(), bend->back, 5, {Input(31), Input(0, bend->front)});
    Data(Context(), bend->barrel, 4, {Input(32)});
    host->AddAnnotatedEntity(Context(), bend->barrel);
    Settle();
    TQxTagBldrUnfold_SDK b(2, feature, &names);
    const TQxFailureSweep sweep = ExpectFailedPassesChangeNothing(
        *host, {bend->body}, [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()); });
    ASSERT_TRUE(sweep.succeeded);
    // The last pass reported the back face's names once per listing, then the barrel's.
    const std::vector<KRVTQxEmbeddedName>& used = Used();
    // The sweep runs the pass repeatedly and earlier runs may have reported names too, so the
    // count is a lower bound and the names are read from the end.
    ASSERT_GE(used.size(), 3u);
    EXPECT_EQ(Names({used[used.size() - 3].NameCookie(), used[used.size() - 2].NameCookie(),
                     used.back().NameCookie()}),
              Names({31, 31, 32}));
    EXPECT_EQ(TagsOf<TQxUnfoldTagAttrib>(bend->back, feature).size(), 1u) << "the second replaced the first";
    EXPECT_EQ(TagsOf<TQxUnfoldTagAttrib>(bend->barrel, feature).size(), 1u);
}

TEST_F(UnfoldSdkTest, NoCopyOutlivesItsRecord) {
    NameOf(bend->front, 40);
    Settle();
    // Taken after Settle, as are the later counts, so that they compare like with like.
    const std::int64_t live = KRV::KRV_heap::live_blocks();
    for (bool inHistory : {false, true}) {
        SCOPED_TRACE(inHistory ? "copy in a history" : "copy outside any history");
        TQxNameTagAttrib* copy = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
                        TQxNameTagAttrib* tag = TagUtil::GetNameTagAttrib(bend->front);
                        // The two ways of copying differ in whether the copy is in a history; the
                        // record has to free its copy in either case.
                        copy = inHistory ? dynamic_cast<TQxNameTagAttrib*>(tag->CopyNameToEntity(nullptr))
                                         : TQxDetachedNameCopy(tag);
                    }).ok());
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(TQxNameTagAttrib::HasHistory(copy), inHistory);
        auto* input = new ZOV_ANNO::progenitor_data(3);
        input->set_anno_info_base(new TQxUnfold_Anno_Info(copy));
        // The one delete in this loop: it has to take the input, its record and the name copy with
        // it.
        delete new ZOV_ANNO::unfold_annotation_data(4, {input});
        Settle();
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), live);
    }
    // A declining combiner: the duplicate handed to it goes too.
    host->SetCombinerMode(TQxCombinerMode::eDecline);
    NameOf(bend->back, 99);
    host->ATTRIB_HVX_SMFaceTacking_SetUniqueness(bend->back, false, 0);
    host->AddAnnotatedEntity(Context(), bend->back);
    Data(Context(), bend->back, 0, {Input(0, bend->front)});
    Settle();
    // The input's own copy is already part of this count, so a difference afterwards comes from
    // what the pass allocates.
    const std::int64_t before = KRV::KRV_heap::live_blocks();
    TQxTagBldrUnfold_SDK b(2, feature, &names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()));
    Settle();
    // Without this call the combiner would have been handed no duplicate, and the equal block
    // counts would prove nothing.
    EXPECT_EQ(host->MergeCalls().size(), 1u);
    EXPECT_EQ(KRV::KRV_heap::live_blocks(), before);
}

} // namespace
} // namespace unfold_test
