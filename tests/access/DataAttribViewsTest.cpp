/*
 * Tests the views over wire tag, thread and edge-curve attributes, from creation through search
 * and change to removal. Most cases use static creators and finders on the fixture's edges and
 * faces, then wrap the found attribute in a view, which turns out empty when the object is of
 * another type. Thread creation takes over two heap objects, so the helpers here make new ones for
 * each call. The version number test builds its own host, history and block instead of using the
 * fixture, and has to release them itself.
 */
#include <gtest/gtest.h>

#include "tests/access/ViewsFixture.h"

#include "access/DataAttribViews.h"
#include "attributes/MatchedAttrib.h"
#include "platform/kernel/History.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Operations.h"

namespace {

// The new thread comes back through the last argument of make. The result is a raw pointer that
// belongs to the caller until CreateThreadAttrib takes it.
KRVTQxThreadInfo* Thread() {
    KRVTQxAnsiThreadInfo* made = nullptr;
    KRVTQxAnsiThreadInfo::make(L"Tab", L"1/4", L"1/4-20 UNC", L"", L"20", true, L"2B", L"a", L"b", L"c", L"d", L"e",
                               L"f", L"g", true, true, false, made);
    return made;
}

KRVTQxThreadDisplayInfo* Display() { return new KRVTQxThreadDisplayInfo(); }

const KRVTQxTappedHoleInfo c_hole(PdGePoint3d(1, 2, 3), PdGeVector3d(0, 0, 1));

class DataViews : public ViewsTest {
protected:
    // EdgeCurveView switches instance tracking on. Switching it off here, not at the end of that
    // test, also covers a failed ASSERT, which leaves the test body early.
    void TearDown() override {
        KRVTQxEdgeCurveAttrib_xs::track_instances(0);
        ViewsTest::TearDown();
    }
};

} // namespace

TEST_F(DataViews, WireView) {
    // A value no attribute here carries: if a failed read wrote to it, the check for 77 would show
    // it.
    std::uint32_t tag = 77;
    EXPECT_FALSE(KRVTQxWireTagAttribute_xs::GetWireTag(edges[0], tag));
    // Setting changes an existing tag and does not create one, hence the count of 0 on the next
    // line.
    EXPECT_FALSE(KRVTQxWireTagAttribute_xs::SetWireTag(edges[0], 5u));
    EXPECT_EQ(AttribCount(edges[0]), 0);
    EXPECT_FALSE(KRVTQxWireTagAttribute_xs::CreateWireTagAttrib(nullptr, 1u));
    EXPECT_FALSE(KRVTQxWireTagAttribute_xs::GetWireTag(nullptr, tag));
    EXPECT_EQ(tag, 77u);

    // Two on one entity: the search finds the newer first, and only that one changes.
    ASSERT_TRUE(KRVTQxWireTagAttribute_xs::CreateWireTagAttrib(edges[0], 1u));
    ASSERT_TRUE(KRVTQxWireTagAttribute_xs::CreateWireTagAttrib(edges[0], 2u));
    ASSERT_TRUE(KRVTQxWireTagAttribute_xs::GetWireTag(edges[0], tag));
    EXPECT_EQ(tag, 2u);
    ASSERT_TRUE(KRVTQxWireTagAttribute_xs::SetWireTag(edges[0], 5u));
    TQxWireTagAttribute* first = TQxWireTagAttribute::FindOn(edges[0]);
    EXPECT_EQ(first->GetWireTag(), 5u);
    EXPECT_EQ(TQxWireTagAttribute::FindNextOn(first)->GetWireTag(), 1u);

    EXPECT_FALSE(KRVTQxWireTagAttribute_xs::CreateWireProgenitorEntityAttrib(nullptr, edges[1]));
    ASSERT_TRUE(KRVTQxWireTagAttribute_xs::CreateWireProgenitorEntityAttrib(edges[0], edges[1]));
    EXPECT_EQ(TQxWireProgenitorEntityAttribute::FindOn(edges[0])->GetProgenitor(), edges[1]);

    // The view keeps only a wire tag attribute.
    EXPECT_EQ(KRVTQxWireTagAttribute_xs(first).ptr(), first);
    auto* other = new TQxImmediateMatchedAttrib(edges[2], KRVTQxEmbeddedName(4));
    // The pointer claims to be a wire tag but leads to another attribute type, so the view must
    // test the object itself and not rely on the declared type.
    EXPECT_TRUE(KRVTQxWireTagAttribute_xs(reinterpret_cast<TQxWireTagAttribute*>(static_cast<ATTRIB*>(other))).IsNULL());
    EXPECT_TRUE(KRVTQxWireTagAttribute_xs().IsNULL());

    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxWireTagAttribute_xs::SetWireTag(edges[0], 6u));
    // The failed change leaves the 5 set earlier.
    EXPECT_EQ(first->GetWireTag(), 5u);
}

TEST_F(DataViews, ThreadViewCreateHandsTheObjectsOverInEveryCase) {
    // Sanitized builds report an object freed twice or never.
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(nullptr, Display(), Thread(), Id(5), c_hole));
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(faces[0], Display(), Thread(), Id(5), c_hole));
    // The 1 lets one kernel call pass and fails the one after it. By then the attribute owns both
    // objects, so they must be freed through it and not a second time by the creator.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, 1);  // after the attribute took them
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(faces[0], Display(), Thread(), Id(5), c_hole));
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::DoesEntityHaveThreadAttributes(faces[0]));

    KRVTQxThreadDisplayInfo* display = Display();
    KRVTQxThreadInfo* thread = Thread();
    ASSERT_TRUE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(faces[0], display, thread, Id(5), c_hole));
    EXPECT_TRUE(KRVTQxThreadAttrib_xs::DoesEntityHaveThreadAttributes(faces[0]));
    const KRVTQxThreadAttrib_xs view(KRVTQxThreadAttrib_xs::FindThreadAttrib(faces[0]));
    ASSERT_FALSE(view.IsNULL());
    // The same pointers that were passed in, so the attribute holds these very objects and not
    // copies. They must not be deleted by the caller.
    EXPECT_EQ(view.GetThreadInfo(), thread);
    EXPECT_EQ(view.GetThreadDisplayInfo(), display);
    EXPECT_TRUE(view.GetTappedHoleInfo().isEqualTo(c_hole));
    EXPECT_TRUE(view.GetFeatureIdentifier() == Id(5));
    EXPECT_EQ(view.GetAttributeVersionNumber(), 0);
    EXPECT_TRUE(KRVTQxThreadAttrib_xs::IsThreadAttrib(view.ptr()));
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::IsThreadAttrib(faces[0]));
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::DoesEntityHaveThreadAttributes(nullptr));
    // One attribute in all: the three failed attempts left nothing on the face.
    EXPECT_EQ(KRVTQxThreadAttrib_xs::FindNextThreadAttrib(KRVTQxThreadAttrib_xs::FindThreadAttrib(faces[0])), nullptr);
}

TEST_F(DataViews, ThreadViewChangesAndTheEmptyView) {
    KRVTQxFeatureTag tag;
    tag.push_back(KRVTQxFeatureId(5, 0xFFFFFFFFu));
    auto* other = new TQxImmediateMatchedAttrib(faces[1], KRVTQxEmbeddedName(4));
    // This view is handed an attribute of another type and comes out empty. Its calls must then do
    // nothing or return false without touching that attribute.
    KRVTQxThreadAttrib_xs empty(reinterpret_cast<TQxThreadAttrib*>(static_cast<ATTRIB*>(other)));
    EXPECT_TRUE(empty.IsNULL());
    EXPECT_FALSE(empty.UnPrependFeatureTag(tag));
    empty.PrependFeatureTag(tag);
    EXPECT_FALSE(empty.SetFeatureIdentifier(Id(1)));

    ASSERT_TRUE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(faces[0], Display(), Thread(), Id(5), c_hole));
    TQxThreadAttrib* a = KRVTQxThreadAttrib_xs::FindThreadAttrib(faces[0]);
    KRVTQxThreadAttrib_xs view(a);
    // The identifier now begins with the 5 that the tag holds, so the refusal that follows is due
    // to the data version and not to a tag that does not fit.
    ASSERT_TRUE(view.SetFeatureIdentifier(Id({5, 6})));
    EXPECT_FALSE(view.UnPrependFeatureTag(tag));  // data version 0
    // With version 2 the same call works: {5, 6} loses its front part and becomes {6}, and
    // prepending the tag gives {5, 6} again.
    a->SetAttributeVersionNumber(2);
    EXPECT_TRUE(view.UnPrependFeatureTag(tag));
    EXPECT_TRUE(a->GetFeatureIdentifier() == Id(6));
    view.PrependFeatureTag(tag);
    EXPECT_TRUE(a->GetFeatureIdentifier() == Id({5, 6}));
}

TEST_F(DataViews, ThreadViewStripsThreadsAtTheirOwnLevel) {
    ASSERT_TRUE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(faces[0], Display(), Thread(), Id(5), c_hole));
    ASSERT_TRUE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(faces[2], Display(), Thread(), Id(6), c_hole));
    new TQxImmediateMatchedAttrib(faces[0], KRVTQxEmbeddedName(4));
    // Called on the body, yet it reaches the threads on its faces. The matched attribute on
    // faces[0] is no thread and stays, which is the count of 1 below.
    KRVTQxThreadAttrib_xs::StripThreadAttrib(body);
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::DoesEntityHaveThreadAttributes(faces[0]));
    EXPECT_FALSE(KRVTQxThreadAttrib_xs::DoesEntityHaveThreadAttributes(faces[2]));
    EXPECT_EQ(AttribCount(faces[0]), 1);
}

TEST(DataViewsInHistory, SetVersionNumberChangesOnlyTheMatchingThreadAndIsUndone) {
    auto* host = new TQxRecordingHost;
    TagUtil::set_tag_callbacks(host);
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = block->lump()->shell()->face();
    ASSERT_TRUE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(face, Display(), Thread(), Id(5), c_hole));
    ASSERT_TRUE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(face, Display(), Thread(), Id(6), c_hole));
    // Notes before and after the change make it a step of its own, so that undoing one state
    // resets the version from 4 to 0 and keeps both threads on the face.
    api_note_state(stream);
    KRVTQxThreadAttrib_xs::SetVersionNumber(face, Id(5), 4);
    api_note_state(stream);
    // The newer attribute is found first, so the search gives 6 and then 5, the reverse of the
    // order of creation.
    TQxThreadAttrib* six = KRVTQxThreadAttrib_xs::FindThreadAttrib(face);
    TQxThreadAttrib* five = KRVTQxThreadAttrib_xs::FindNextThreadAttrib(six);
    ASSERT_TRUE(five->GetFeatureIdentifier() == Id(5));
    EXPECT_EQ(five->GetAttributeVersionNumber(), 4);
    EXPECT_EQ(six->GetAttributeVersionNumber(), 0);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(five->GetAttributeVersionNumber(), 0);
    // The undo exchanged states through copies: each state still owns its own thread.
    EXPECT_NE(five->GetThreadInfo(), nullptr);
    ASSERT_TRUE(api_redo(1, stream).ok());
    EXPECT_EQ(five->GetAttributeVersionNumber(), 4);
    // Releases in the reverse order of the set-up: block, history, host. No fixture does it for
    // this test.
    api_del_entity(block);
    api_delete_history(stream);
    TagUtil::delete_tag_callbacks();
}

TEST_F(DataViews, EdgeCurveView) {
    auto* edge = static_cast<EDGE*>(edges[0]);
    EXPECT_FALSE(KRVTQxEdgeCurveAttrib_xs::CreateEdgeCurveAttrib(nullptr, KRVTQxEmbeddedName(1), KRVTQxEmbeddedName(2)));
    EXPECT_EQ(KRVTQxEdgeCurveAttrib_xs::FindEdgeCurveAttrib(nullptr), nullptr);
    // Both failed reads must leave this 99 in place.
    KRVTQxEmbeddedName out(99);
    EXPECT_FALSE(KRVTQxEdgeCurveAttrib_xs::GetEdgeName(nullptr, out));
    EXPECT_FALSE(KRVTQxEdgeCurveAttrib_xs::GetFaceName(nullptr, out));
    EXPECT_EQ(out, KRVTQxEmbeddedName(99));

    // Switched on before the attribute is created, so that the scan further down can meet it.
    KRVTQxEdgeCurveAttrib_xs::track_instances(1);
    ASSERT_TRUE(KRVTQxEdgeCurveAttrib_xs::CreateEdgeCurveAttrib(edge, KRVTQxEmbeddedName(1), KRVTQxEmbeddedName(2)));
    TQxEdgeCurveAttrib* a = KRVTQxEdgeCurveAttrib_xs::FindEdgeCurveAttrib(edge);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(KRVTQxEdgeCurveAttrib_xs::GetEdgeName(a, out));
    EXPECT_EQ(out, KRVTQxEmbeddedName(1));
    ASSERT_TRUE(KRVTQxEdgeCurveAttrib_xs::GetFaceName(a, out));
    EXPECT_EQ(out, KRVTQxEmbeddedName(2));
    EXPECT_EQ(KRVTQxEdgeCurveAttrib_xs::ConvertToEdgeCurveAttrib(a), a);
    EXPECT_TRUE(KRVTQxEdgeCurveAttrib_xs::IsEdgeCurveAttrib(a));
    EXPECT_EQ(KRVTQxEdgeCurveAttrib_xs(a).ptr(), a);

    // A thread attribute is no edge-curve attribute.
    ASSERT_TRUE(KRVTQxThreadAttrib_xs::CreateThreadAttrib(faces[0], Display(), Thread(), Id(5), c_hole));
    TQxThreadAttrib* thread = KRVTQxThreadAttrib_xs::FindThreadAttrib(faces[0]);
    // The conversion tests the type and gives null for a mismatch, so its result has to be checked
    // before use.
    EXPECT_EQ(KRVTQxEdgeCurveAttrib_xs::ConvertToEdgeCurveAttrib(thread), nullptr);
    EXPECT_FALSE(KRVTQxEdgeCurveAttrib_xs::IsEdgeCurveAttrib(thread));

    int visited = 0;
    // The callback raises the counter behind the void pointer, then returns 1 through the comma
    // operator. The scan's own result is 1 as well, with one instance visited.
    EXPECT_EQ(KRVTQxEdgeCurveAttrib_xs::scan_instances([](TQxEdgeCurveAttrib*, void* n) { return ++*static_cast<int*>(n), 1; }, &visited), 1);
    EXPECT_EQ(visited, 1);
    KRVTQxEdgeCurveAttrib_xs::lose_all_instances();
    EXPECT_EQ(KRVTQxEdgeCurveAttrib_xs::FindEdgeCurveAttrib(edge), nullptr);

    ASSERT_TRUE(KRVTQxEdgeCurveAttrib_xs::CreateEdgeCurveAttrib(edge, KRVTQxEmbeddedName(1), KRVTQxEmbeddedName(2)));
    // Names a different edge as owner, so the attribute on this edge must survive.
    KRVTQxEdgeCurveAttrib_xs::lose_all_instances_owned_by(edges[1]);
    EXPECT_NE(KRVTQxEdgeCurveAttrib_xs::FindEdgeCurveAttrib(edge), nullptr);
    EXPECT_FALSE(KRVTQxEdgeCurveAttrib_xs::Strip(nullptr));
    // Strip is given the body and still clears the attribute on one of its edges.
    EXPECT_TRUE(KRVTQxEdgeCurveAttrib_xs::Strip(body));
    EXPECT_EQ(KRVTQxEdgeCurveAttrib_xs::FindEdgeCurveAttrib(edge), nullptr);
}
