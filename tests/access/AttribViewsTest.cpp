/*
 * Tests the views that wrap naming attributes: how they check classes, walk attribute chains, and
 * make, move, copy, compare and strip attributes. The attributes are mostly made by hand on the
 * fixture's faces and edges, then read or changed through the views, and the model and the
 * recording host are asked what came of it. Failures and interruptions are armed directly before
 * the call under test, so that no other kernel call uses them up. The last part defines a leaf
 * view of its own and puts it through the same kinds of check.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "access/AttribViews.h"
#include "tests/access/ViewsFixture.h"

namespace {

using Views = ViewsTest;

// A view's constructor checks the class of the attribute it is given and stays empty on a
// mismatch, while assigning a pointer stores it unchecked. The reinterpret_casts get a pointer of
// the wrong class past the compiler to show both.
TEST_F(Views, OnlyTheConstructorsTestTheClass) {
    auto* name = new TestSameKindTag(faces[0], Id({7}), 1);
    auto* feature = new TQxFeatureTagAttrib(faces[1], Id({8}));

    EXPECT_TRUE(KRVTQxNameTagAttrib_xs(nullptr).IsNULL());
    EXPECT_EQ(KRVTQxNameTagAttrib_xs(name).ptr(), name);
    // A feature tag is a tag but not a name tag; every naming attribute is a master one.
    EXPECT_TRUE(KRVTQxNameTagAttrib_xs(reinterpret_cast<TQxNameTagAttrib*>(feature)).IsNULL());
    EXPECT_EQ(KRVTQxTagAttrib_xs(name).ptr(), name);
    EXPECT_EQ(KRVTQxTagAttrib_xs(feature).ptr(), feature);
    EXPECT_EQ(KRVTQxAttrib_xs(name).ptr(), name);
    EXPECT_TRUE(KRVTQxFeatureTagAttrib_xs(reinterpret_cast<TQxFeatureTagAttrib*>(name)).IsNULL());

    KRVTQxNameTagAttrib_xs assigned;
    assigned = reinterpret_cast<TQxNameTagAttrib*>(feature);
    // The view now holds the feature tag that the constructor refused above. It is compared as a
    // bare address, since the object is no name tag and must not be used as one.
    EXPECT_EQ(static_cast<const void*>(assigned.ptr()), feature);
    KRVTQxNameTagAttrib_xs copy;
    copy = KRVTQxNameTagAttrib_xs(name);
    EXPECT_EQ(copy.ptr(), name);
    // An empty view answers the plain kind; IsNULL tells them apart.
    EXPECT_EQ(KRVTQxNameTagAttrib_xs().type(), KRVTQ::eNameTagAttrib);
    // The kind is the one TestNameTag hands to its base class, so it differs from the plain kind
    // of the empty view above.
    EXPECT_EQ(copy.type(), KRVTQ::eGenTagAttrib);
}

// A new attribute goes to the head of its owner's chain, so faces[0] reads second, first, feature.
// An attribute can own a chain too: nested hangs on second, and a search on the face does not go
// down to it.
TEST_F(Views, FindersWalkTheOwnChainByKey) {
    auto* feature = new TQxFeatureTagAttrib(faces[0], Id({1}));
    auto* first = new TestSameKindTag(faces[0], Id({2}), 1);
    auto* second = new TestSameKindTag(faces[0], Id({3}), 2);  // the head of the chain
    auto* nested = new TestSameKindTag(second, Id({4}), 3);

    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNameTagAttrib(faces[0]), second);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNextNameTagAttrib(second), first);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNextNameTagAttrib(first), nullptr);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNameTagAttribOnFace(faces[1]).ptr(), nullptr);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNameTagAttrib(second), nested);
    // The name search ended at first, but the wider tag search goes on to feature, which is a tag
    // without being a name.
    EXPECT_EQ(KRVTQxTagAttrib_xs::FindNextTagAttrib(first), feature);
    EXPECT_EQ(KRVTQxFeatureTagAttrib_xs::FindFeatureTagAttrib(faces[0]), feature);
    EXPECT_EQ(KRVTQxFeatureTagAttrib_xs::FindLeafFeatureTagAttrib(faces[0]), feature);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNextLeafTagAttrib(second), first);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::ConvertToNameTagAttrib(feature), nullptr);
    EXPECT_EQ(KRVTQxTagAttrib_xs::ConvertToTagAttrib(feature), feature);
    EXPECT_STREQ(KRVTQxNameTagAttrib_xs::type_name(first), TestSameKindTag::c_typeName);
}

// Every change with a null argument or an empty view answers without touching the model.
TEST_F(Views, NullArgumentsChangeNothing) {
    host->ClearCalls();
    // Each entry answers true only if something was changed, copied or found equal, so one loop
    // can expect false of them all. The lambdas run in that loop, not while the table is built.
    // The tags they need sit on edges, which leaves faces[0] free for the count of 0 afterwards.
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"SetFeatureIdentifierOnAttrib", [] { return KRVTQxNameTagAttrib_xs::SetFeatureIdentifierOnAttrib(nullptr, Id({1})); }},
        {"move onto null", [&] { return KRVTQxNameTagAttrib_xs::move(new TestSameKindTag(edges[0], Id({}), 0), static_cast<ENTITY*>(nullptr)); }},
        {"move null", [&] { return KRVTQxNameTagAttrib_xs::move(nullptr, static_cast<ENTITY*>(faces[0])); }},
        {"lose", [] { return KRVTQxNameTagAttrib_xs::lose(nullptr); }},
        {"empty tag view", [] { return KRVTQxTagAttrib_xs().SetFeatureIdentifier(Id({1})); }},
        {"PrependFeatureTag", [] { return KRVTQxTagAttrib_xs::PrependFeatureTag(nullptr, KRVTQxFeatureTag()); }},
        {"CopyTagAttribute", [&] { return KRVTQxTagAttrib_xs::CopyTagAttribute(nullptr, faces[0]) != nullptr; }},
        {"CreateFeatureTagAttrib", [] { return KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(nullptr, Id({1})); }},
        {"feature SetFeatureIdentifier", [] { return KRVTQxFeatureTagAttrib_xs::SetFeatureIdentifier(nullptr, Id({1})); }},
        {"Strip", [] { return KRVTQxFeatureTagAttrib_xs::Strip(nullptr); }},
        {"Equals with a null side", [&] { return KRVTQxNameTagAttrib_xs::Equals(new TestSameKindTag(edges[1], Id({}), 0), nullptr, 0); }},
        {"AttribEqual with a null side", [] { return KRVTQxNameTagAttrib_xs::AttribEqual(nullptr, nullptr); }},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.second()) << c.first;
    EXPECT_EQ(AttribCount(faces[0]), 0);

    KRVTQxNameTagAttrib_xs view(new TestSameKindTag(faces[2], Id({5}), 0));
    view.MakeNameTagAttrib(nullptr, Id({6}));
    EXPECT_FALSE(view.IsNULL()) << "a null owner leaves the view as it was";
    KRVTQxAttrib_xs::lose(nullptr);
    std::vector<std::uint32_t> digest;
    // Both functions append to the vector, so it staying empty shows that a null name adds no
    // words.
    KRVTQxNameTagAttrib_xs::GetMd5DigestValues(nullptr, digest, 0);
    KRVTQxNameTagAttrib_xs::AppendFeatureToDigestValues(nullptr, digest);
    EXPECT_TRUE(digest.empty());
    EXPECT_TRUE(KRVTQxNameTagAttrib_xs::GetFeatureIdentifierFromAttrib(nullptr).empty());
    EXPECT_FALSE(KRVTQxNameTagAttrib_xs().CanProduceFaceName());
    EXPECT_EQ(KRVTQxNameTagAttrib_xs().MakeProgenitorData(), nullptr);
}

// A kernel error inside the bracket: the answer is false or null, the model is as it was
// and no view keeps an attribute the roll-back freed.
TEST_F(Views, AFailedChangeRollsBackAndLeavesTheViewEmpty) {
    // Arms a single failure: the next kernel call reports the error and later ones work again,
    // which is why the same MakeNameTagAttrib succeeds when it is repeated below.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(faces[0], Id({1})));
    EXPECT_EQ(AttribCount(faces[0]), 0);

    KRVTQxNameTagAttrib_xs view;
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    view.MakeNameTagAttrib(faces[0], Id({2}));
    // A failed make empties the view, unlike a null owner, which leaves the view as it was.
    // Keeping the pointer here would leave it on an attribute the roll-back had freed.
    EXPECT_TRUE(view.IsNULL());
    EXPECT_EQ(AttribCount(faces[0]), 0);
    view.MakeNameTagAttrib(faces[0], Id({2}));
    ASSERT_FALSE(view.IsNULL());
    EXPECT_EQ(view.ptr()->owner(), faces[0]);

    auto* tag = new TestSameKindTag(faces[1], Id({3}), 0);
    host->ClearCalls();
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxNameTagAttrib_xs::SetFeatureIdentifierOnAttrib(tag, Id({4})));
    EXPECT_EQ(tag->GetFeatureIdentifier(), Id({3}));
    // The failing call is the backup, before the table is touched.
    EXPECT_TRUE(host->TableValues(KRVTQxQuickLookupIndex(Id({4}), 0)).empty());

    // The identifier change failed, so tag still has its old name and place, and the move starts
    // from an unchanged model.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxNameTagAttrib_xs::move(tag, static_cast<ENTITY*>(faces[2])));
    EXPECT_EQ(tag->owner(), faces[1]);

    // The second kernel call of the copy fails: the copy made first is rolled back too.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, 1);
    EXPECT_EQ(KRVTQxTagAttrib_xs::CopyTagAttribute(tag, faces[3]), nullptr);
    EXPECT_EQ(AttribCount(faces[3]), 0);
}

TEST_F(Views, InterruptionIsRaisedAgainAndThePartitionCloses) {
    int token = 0;
    host->SetPartitionToken(&token);
    auto* tag = new TestSameKindTag(faces[0], Id({3}), 0);
    KRVTQxFeatureTag prefix;
    prefix.push_back(KRVTQxFeatureId(9, KRVTQxFeatureId::c_noArrayElem));

    // An interruption leaves the view function as an exception, where an ordinary kernel error is
    // answered as false. The identifier must still be {3} afterwards, so the change is undone
    // before the exception goes on.
    KRV::test_interrupt_next_call();
    EXPECT_THROW(KRVTQxTagAttrib_xs::PrependFeatureTag(tag, prefix), vorn_exception);
    // Zero means that a partition opened for the change was closed on the way out of the exception
    // as well.
    EXPECT_EQ(host->OpenPartitions(), 0);
    EXPECT_EQ(tag->GetFeatureIdentifier(), Id({3}));

    // The unrecoverable base error is not swallowed either.
    const int code33 = get_baseutil_errorbase_errmod().message_code(33);
    KRV::test_fail_next_call(code33);
    // A try block is used because the error number has to be compared too. Reaching ADD_FAILURE
    // means the call returned normally and the error was lost.
    try {
        KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(faces[1], Id({1}));
        ADD_FAILURE() << "message 33 was answered as false";
    } catch (const vorn_exception& e) {
        EXPECT_EQ(e.error_number(), code33);
    }
    EXPECT_EQ(AttribCount(faces[1]), 0);

    // The same call without an interruption: the prefix goes in front, so 9 before {3} gives {9,
    // 3}, with no trace of the first attempt.
    EXPECT_TRUE(KRVTQxTagAttrib_xs::PrependFeatureTag(tag, prefix));
    EXPECT_EQ(tag->GetFeatureIdentifier(), Id({9, 3}));
    EXPECT_EQ(host->OpenPartitions(), 0);
}

TEST_F(Views, DigestWordsAndComparisonThroughTheViews) {
    KRVTQxFeatureIdentifier id;
    for (auto [node, elem] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {0, 5}, {5, 0}, {6, KRVTQxFeatureId::c_noArrayElem}, {7, 3}})
        id.push_back(KRVTQxFeatureId(node, elem));
    auto* a = new TestSameKindTag(faces[0], id, 1);
    // The 99 already in the vector must stay in front, as the words are appended. The first two
    // features yield a single 5 between them, the third gives 6 with no word for its missing array
    // element, and the last gives both 7 and 3.
    std::vector<std::uint32_t> words{99};
    KRVTQxNameTagAttrib_xs::AppendFeatureToDigestValues(a, words);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{99, 5, 6, 7, 3}));

    std::vector<std::uint32_t> viaView, direct;
    KRVTQxNameTagAttrib_xs::GetMd5DigestValues(a, viaView, 0);
    a->AppendDigestValues(direct, 0);
    EXPECT_EQ(viaView, direct);

    // Two names alike but for the nested names: equal only under deep comparison.
    auto* b = new TestSameKindTag(faces[1], id, 1);
    new TestSameKindTag(a, Id({8}), 2);
    new TestSameKindTag(b, Id({8}), 2);
    EXPECT_FALSE(KRVTQxNameTagAttrib_xs::AttribEqual(a, b));
    {
        // Deep comparison holds for as long as this object lives. The braces end it, and the check
        // after them finds the same two names unequal again.
        TQxNameTagAttribSetDeepCompare deep;
        EXPECT_TRUE(KRVTQxNameTagAttrib_xs::AttribEqual(a, b));
        EXPECT_FALSE(KRVTQxNameTagAttrib_xs::AttribEqual(a, nullptr));
    }
    EXPECT_FALSE(KRVTQxNameTagAttrib_xs::AttribEqual(a, b));
}

// The two forms of move read in opposite directions: move(tag, entity) puts the tag on its second
// argument, while move(a, b) with two names hangs b on its first. Swapping the arguments here
// would compile and reverse the ownership.
TEST_F(Views, MoveMakesTheFirstArgumentTheOwner) {
    auto* a = new TestSameKindTag(faces[0], Id({1}), 0);
    auto* b = new TestSameKindTag(faces[1], Id({2}), 0);
    EXPECT_TRUE(KRVTQxNameTagAttrib_xs::move(a, b));
    EXPECT_EQ(b->owner(), a);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::owner(b), a);
    EXPECT_TRUE(KRVTQxNameTagAttrib_xs::lose(b));
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNameTagAttrib(a), nullptr);
}

// A null copy is not always an error: a feature tag simply makes none, whereas the copy in the
// roll-back test came back null because a kernel call failed. The name tag then shows a real copy,
// on the new owner and with the same identifier.
TEST_F(Views, CopyOfATagThatMakesNoCopyIsNullWithoutError) {
    auto* feature = new TQxFeatureTagAttrib(faces[0], Id({1}));
    EXPECT_EQ(KRVTQxTagAttrib_xs::CopyTagAttribute(feature, faces[1]), nullptr);
    auto* name = new TestSameKindTag(faces[0], Id({2}), 4);
    TQxTagAttrib* copy = KRVTQxTagAttrib_xs::CopyTagAttribute(name, faces[1]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner(), faces[1]);
    EXPECT_EQ(copy->GetFeatureIdentifier(), Id({2}));
}

// Strip is given the body and reaches the tags on its faces and edges alike. It goes by class and
// not by owner, so the name tag that shares faces[0] with a feature tag stays.
TEST_F(Views, StripLosesTheFeatureTagsOfTheBody) {
    ASSERT_TRUE(KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(faces[0], Id({1})));
    ASSERT_TRUE(KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(edges[0], Id({1})));
    auto* name = new TestSameKindTag(faces[0], Id({2}), 0);
    EXPECT_TRUE(KRVTQxFeatureTagAttrib_xs::Strip(body));
    EXPECT_EQ(KRVTQxFeatureTagAttrib_xs::FindFeatureTagAttrib(faces[0]), nullptr);
    EXPECT_EQ(KRVTQxFeatureTagAttrib_xs::FindFeatureTagAttrib(edges[0]), nullptr);
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNameTagAttrib(faces[0]), name);
}

// A host whose feature order says "prior" to everything: no strict weak order.
class AlwaysPriorHost : public TQxRecordingHost {
public:
    // With true for both (a, b) and (b, a) the order contradicts itself, which std::sort does not
    // allow, so the finder has to order the modifiers in a way that bears it. The using line keeps
    // the base's other overloads visible, which this override would hide.
    bool ComputesPriorTo(const TQxFeatureOrderOperator*, const KRVTQxFeatureTag&, const KRVTQxFeatureTag&) override {
        return true;
    }
    using TQxRecordingHost::ComputesPriorTo;
};

TEST_F(Views, LocalModifiersComeInFeatureOrder) {
    auto* name = new TestSameKindTag(faces[0], Id({1}), 0);
    std::vector<TQxNameTagAttrib*> mods;
    // Made in the order 30, 10, 40, 20, so neither the chain, newest first, nor its reverse is the
    // expected 10, 20, 30, 40; that can come only from the host's feature order.
    for (std::uint32_t n : {30u, 10u, 40u, 20u}) mods.push_back(new TestSameKindTag(name, Id({n}), 0));
    host->SetFeatureOrder({Id({10}), Id({20}), Id({30}), Id({40})});

    std::vector<KRVTQxFeatureIdentifier> ids;
    for (const auto& v : KRVTQxNameTagAttrib_xs::FindLocalModifiersOnNameTagAttrib(KRVTQxNameTagAttrib_xs(name),
                                                                                 host->FeatureOrderOperator()))
        ids.push_back(v.GetFeatureIdentifier());
    EXPECT_EQ(ids, (std::vector<KRVTQxFeatureIdentifier>{Id({10}), Id({20}), Id({30}), Id({40})}));
    EXPECT_TRUE(KRVTQxNameTagAttrib_xs::FindLocalModifiersOnNameTagAttrib(KRVTQxNameTagAttrib_xs(), nullptr).empty());

    // Whatever the host answers, the result holds each modifier once.
    TagUtil::delete_tag_callbacks();
    // The fixture's pointer is replaced along with the registered callbacks, so that both name the
    // same host from here on.
    host = new AlwaysPriorHost;
    TagUtil::set_tag_callbacks(host);
    std::vector<const TQxNameTagAttrib*> got;
    for (const auto& v : KRVTQxNameTagAttrib_xs::FindLocalModifiersOnNameTagAttrib(KRVTQxNameTagAttrib_xs(name), nullptr))
        got.push_back(v.ptr());
    std::vector<const TQxNameTagAttrib*> expected(mods.begin(), mods.end());
    // The order means nothing under such a host, so both lists are sorted by address; a modifier
    // missing or held twice would still make them differ.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

} // namespace

namespace {

// A leaf view as later views are written: the pattern plus the names.
class TestSameKindView : public TQxView::LeafBase<TestSameKindView, TestSameKindTag> {
public:
    // The finder macro builds its function names from its first argument, giving the
    // FindSameKindTag, FindNextSameKindTag, FindLeafSameKindTag and ConvertToSameKindTag called
    // below. Make adds the word 3 that the tag's constructor needs besides owner and identifier.
    TQX_VIEW_MEMBERS(LeafBase)
    TQX_VIEW_FINDERS(SameKindTag, TestSameKindTag)
    bool Make(ENTITY* owner, const KRVTQxFeatureIdentifier& id) { return MakeOn(owner, id, 3u); }
};

TEST_F(Views, LeafViewsKeepTheirClassAndTestTheKindOfGeneralNames) {
    // From the head the chain on faces[0] reads other, leaf, plain. A search that looked at the
    // kind code alone would stop at other, so the order of creation matters here.
    auto* plain = new TQxNameTagAttrib(faces[0], Id({1}));
    auto* leaf = new TestSameKindTag(faces[0], Id({2}), 0);
    auto* other = new TestEdgeOnlyTag(faces[0], Id({3}), 0);  // same kind code, other class

    // The casts choose the constructor that takes a general name and has to test its class; the
    // leaf's own type would not show that test.
    EXPECT_TRUE(TestSameKindView(static_cast<TQxNameTagAttrib*>(plain)).IsNULL());
    EXPECT_EQ(TestSameKindView(static_cast<TQxNameTagAttrib*>(leaf)).ptr(), leaf);
    EXPECT_TRUE(TestSameKindView(static_cast<TQxNameTagAttrib*>(nullptr)).IsNULL());
    // The search key ends with the leaf class, so the other class of the kind is passed by.
    EXPECT_EQ(TestSameKindView::FindSameKindTag(faces[0]), leaf);
    // What follows leaf is plain, a general name and not the leaf class, so the search runs to the
    // end of the chain.
    EXPECT_EQ(TestSameKindView::FindNextSameKindTag(leaf), nullptr);
    EXPECT_EQ(TestSameKindView::ConvertToSameKindTag(other), nullptr);
    EXPECT_EQ(TestSameKindView::FindLeafSameKindTag(faces[1]), nullptr);

    TestSameKindView made;
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    // The leaf view keeps the same rule as the general one: a failed make answers false and leaves
    // it empty, and the view can then be used for another try.
    EXPECT_FALSE(made.Make(faces[1], Id({4})));
    EXPECT_TRUE(made.IsNULL());
    EXPECT_TRUE(made.Make(faces[1], Id({4})));
    EXPECT_EQ(TestSameKindView::FindLeafSameKindTag(faces[1]), made.ptr());
    EXPECT_EQ(made.GetFeatureIdentifier(), Id({4}));
}

} // namespace
