/*
 * Tests edge curve attributes, which carry an edge name and a face name, and two wire attributes,
 * one with a number and one with a pointer to an entity. It checks which of them follow splits,
 * copies and merges, what a save keeps, and that a changed wire tag can be undone. Edge curve
 * attributes can also be listed in a static instance list, which takes new ones only while
 * tracking is on; the list outlives a single test, so the fixture turns tracking off at the end.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/EdgeCurveAttrib.h"
#include "attributes/WireTagAttrib.h"
#include "name/NameStreams.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/kernel/Topology.h"
#include "tests/attributes/StreamFixture.h"

namespace {

class EdgeCurves : public attrib_test::NamedBlock {
protected:
    // Tracking is static state, so leaving it on would let attributes of later tests join the
    // list. It goes off before the base fixture tears down its own part.
    void TearDown() override {
        TQxEdgeCurveAttrib::track_instances(0);
        attrib_test::NamedBlock::TearDown();
    }
    // Follows the chain of edge curve attributes on this one entity; those on the edges of a body
    // are not counted for the body.
    static int Count(const ENTITY* e) {
        int n = 0;
        for (auto* a = TQxEdgeCurveAttrib::FindOn(e); a != nullptr; a = TQxEdgeCurveAttrib::FindNextOn(a)) ++n;
        return n;
    }
    static int Tracked() {
        int n = 0;
        // The comma operator makes the callback return 1 after counting, which keeps the scan
        // going to the next instance.
        TQxEdgeCurveAttrib::scan_instances([](TQxEdgeCurveAttrib*, void* count) { return ++*static_cast<int*>(count), 1; }, &n);
        return n;
    }
    static EDGE* FirstEdge(BODY* b) { return b->lump()->shell()->face()->loop()->start()->edge(); }
};

const KRVTQxEmbeddedName e1(11), e2(12), f1(21), f2(22);

} // namespace

TEST_F(EdgeCurves, FollowsSplitsAndMergesButNoCopies) {
    auto* a = new TQxEdgeCurveAttrib(edges[0], e1, f1);
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, piece).ok());
    ASSERT_EQ(Count(piece), 1);
    EXPECT_EQ(TQxEdgeCurveAttrib::FindOn(piece)->GetEdgeName(), e1);
    EXPECT_EQ(TQxEdgeCurveAttrib::FindOn(piece)->GetFaceName(), f1);

    a->copy_owner(edges[1]);
    EXPECT_EQ(Count(edges[1]), 0);

    struct Case {
        const char* what;
        KRVTQxEmbeddedName edgeName, faceName;  // the survivor's
        bool moves;
    };
    // The attribute moves only if the survivor has none, or one in which both names differ. With
    // e1, f1 moving, a survivor with e2, f1 shares the face name and one with e1, f2 the edge
    // name, so in both cases it stays.
    const Case cases[] = {
        {"survivor without one", {}, {}, true},
        {"same face name, other edge name", e2, f1, false},
        {"same edge name, other face name", e1, f2, false},
        {"other names", e2, f2, true},
    };
    for (const Case& c : cases) {
        auto* moving = new TQxEdgeCurveAttrib(edges[2], e1, f1);
        // A null edge name in a row means that the survivor gets no attribute at all.
        if (c.edgeName.IsNotNull()) new TQxEdgeCurveAttrib(edges[3], c.edgeName, c.faceName);
        // First with the owner kept, where no row may move anything, then with the owner deleted,
        // where the row decides.
        moving->merge_owner(edges[3], false);
        EXPECT_EQ(moving->owner(), edges[2]) << c.what;
        moving->merge_owner(edges[3], true);
        EXPECT_EQ(moving->owner(), c.moves ? edges[3] : edges[2]) << c.what;
        // Clears both edges for the next row. The moved attribute may sit on edges[3] by now, so
        // it goes first, and the loop then asks for the first one again after each loss.
        moving->lose();
        while (TQxEdgeCurveAttrib* left = TQxEdgeCurveAttrib::FindOn(edges[3])) left->lose();
    }
    EXPECT_TRUE(is_TQxEdgeCurveAttrib(a));
    EXPECT_FALSE(is_TQxEdgeCurveAttrib(edges[0]));
}

TEST_F(EdgeCurves, SavedWithTheModelInEitherNameForm) {
    new TQxEdgeCurveAttrib(edges[0], e1, f1);
    BODY* restored = attrib_test::SavedAndRestored(body);
    ASSERT_NE(restored, nullptr);
    TQxEdgeCurveAttrib* back = nullptr;
    // Searches every edge, so the test doesn't depend on the order of edges in the restored body.
    for (ENTITY* e : TQxListed<EDGE>(restored, api_get_edges))
        if (TQxEdgeCurveAttrib* a = TQxEdgeCurveAttrib::FindOn(e)) back = a;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetEdgeName(), e1);
    EXPECT_EQ(back->GetFaceName(), f1);
    restored->lose();

    // Before version 18 both names are the legacy record: GUID words, cookie, one more.
    TQxEdgeCurveFields fields;
    const std::vector<int> legacy = {1, 2, 3, 4, 11, 0, 5, 6, 7, 8, 21, 0};
    // With this answer in place a legacy name is read as six integers, and the fifth of them is
    // the one the name keeps: 11 and 21.
    host->SetAnswer("GUIDSavingSettingIsCurtailed", true);
    ASSERT_TRUE(RestoreFrom(fields, legacy, 17));
    EXPECT_EQ(fields.m_edgeName, e1);
    EXPECT_EQ(fields.m_faceName, f1);
    ASSERT_TRUE(RestoreFrom(fields, {12, 22}, 18));
    EXPECT_EQ(fields.m_edgeName, e2);
    EXPECT_EQ(fields.m_faceName, f2);
}

TEST_F(EdgeCurves, TrackedInstancesStripAndLose) {
    // A scan of an empty list returns 1. The callback would return 0, so the result shows that it
    // was not run. This has to come before any attribute is listed.
    EXPECT_EQ(TQxEdgeCurveAttrib::scan_instances([](TQxEdgeCurveAttrib*, void*) { return 0; }, nullptr), 1);
    new TQxEdgeCurveAttrib(edges[0], e1, f1);  // before tracking: not listed
    TQxEdgeCurveAttrib::track_instances(1);
    auto* a = new TQxEdgeCurveAttrib(edges[1], e1, f1);
    new TQxEdgeCurveAttrib(edges[2], e2, f2);
    a->enlist();  // listing twice keeps one entry
    EXPECT_EQ(Tracked(), 2);
    // With logging off a new attribute stays out of the list although tracking is on. Logging is
    // back on before the attribute is lost.
    set_logging(0);
    auto* unlogged = new TQxEdgeCurveAttrib(edges[3], e2, f2);
    set_logging(1);
    EXPECT_EQ(Tracked(), 2);
    unlogged->lose();

    TQxEdgeCurveAttrib::lose_all_instances_owned_by(edges[5]);  // owns none
    EXPECT_EQ(Tracked(), 2);
    // The body owns the edges, so both listed attributes go even though they sit on edges and not
    // on the body itself.
    TQxEdgeCurveAttrib::lose_all_instances_owned_by(body);
    EXPECT_EQ(Tracked(), 0);
    EXPECT_EQ(Count(edges[1]), 0);
    EXPECT_EQ(Count(edges[0]), 1);  // never listed

    // Strip removes every one the application reports for the body, listed or not.
    new TQxEdgeCurveAttrib(edges[4], e1, f1);
    TQxEdgeCurveAttrib::Strip(body);
    for (ENTITY* e : edges) EXPECT_EQ(Count(e), 0);
    // The attribute on edges[4] was made with tracking on and so was listed; stripping must take
    // it off the list too.
    EXPECT_EQ(Tracked(), 0);

    // A restored body's attributes join the list once, when the kernel enlists them.
    new TQxEdgeCurveAttrib(edges[0], e1, f1);
    BODY* restored = attrib_test::SavedAndRestored(body);
    ASSERT_NE(restored, nullptr);
    // One is the attribute on edges[0], the other its restored counterpart. Losing the restored
    // body takes its own entry away and leaves 1.
    EXPECT_EQ(Tracked(), 2);
    restored->lose();
    EXPECT_EQ(Tracked(), 1);
}

// ---- wire tags

TEST_F(EdgeCurves, WireTagsFollowSplitsAndCopiesAndSaveOnlyTheTag) {
    auto* tag = new TQxWireTagAttribute(edges[0], 9u);
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, piece).ok());
    ASSERT_NE(TQxWireTagAttribute::FindOn(piece), nullptr);
    EXPECT_EQ(TQxWireTagAttribute::FindOn(piece)->GetWireTag(), 9u);
    tag->split_owner(piece);  // a second one, without looking
    EXPECT_NE(TQxWireTagAttribute::FindNextOn(TQxWireTagAttribute::FindOn(piece)), nullptr);
    tag->copy_owner(edges[1]);
    EXPECT_EQ(TQxWireTagAttribute::FindOn(edges[1])->GetWireTag(), 9u);
    ENTITY_LIST list;
    // The copy belongs to no entity, so the test deletes it itself.
    auto* copy = static_cast<TQxWireTagAttribute*>(tag->copy_data(list));
    EXPECT_EQ(copy->GetWireTag(), 9u);
    delete copy;

    auto* from = new TQxWireProgenitorEntityAttribute(edges[2], edges[3]);
    EXPECT_EQ(from->GetProgenitor(), edges[3]);
    // Unlike the wire tag, the progenitor attribute puts nothing on the other edge, though
    // copy_data below does keep its pointer.
    from->split_owner(edges[4]);
    EXPECT_EQ(TQxWireProgenitorEntityAttribute::FindOn(edges[4]), nullptr);
    auto* fromCopy = static_cast<TQxWireProgenitorEntityAttribute*>(from->copy_data(list));
    EXPECT_EQ(fromCopy->GetProgenitor(), edges[3]);
    delete fromCopy;

    // The unsigned tag is stored as an integer with the same bits, so 0xFFFFFFFF comes out as -1.
    // The progenitor fields write nothing, which is why the restored pointer is null.
    EXPECT_EQ(SavedInts(TQxWireTagFields{0xFFFFFFFFu}), std::vector<int>{-1});
    EXPECT_TRUE(SavedInts(TQxWireProgenitorFields{edges[0]}).empty());

    BODY* restored = attrib_test::SavedAndRestored(body);
    ASSERT_NE(restored, nullptr);
    int tags = 0, progenitors = 0;
    for (ENTITY* e : TQxListed<EDGE>(restored, api_get_edges)) {
        for (auto* t = TQxWireTagAttribute::FindOn(e); t != nullptr; t = TQxWireTagAttribute::FindNextOn(t)) {
            EXPECT_EQ(t->GetWireTag(), 9u);
            ++tags;
        }
        if (auto* p = TQxWireProgenitorEntityAttribute::FindOn(e)) {
            EXPECT_EQ(p->GetProgenitor(), nullptr);
            ++progenitors;
        }
    }
    // One on edges[0], two on the split piece and one on edges[1].
    EXPECT_EQ(tags, 4);
    EXPECT_EQ(progenitors, 1);
    restored->lose();
}

TEST_F(EdgeCurves, SetWireTagIsUndone) {
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    EDGE* edge = FirstEdge(block);
    TQxWireTagAttribute* tag = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { tag = new TQxWireTagAttribute(edge, 3u); }).ok());
    // Separates creation from change. Without a noted state in between, undoing one step would
    // take back the new tag as well, and the pointer read below could not be relied on.
    api_note_state(stream);
    ASSERT_TRUE(KRV::api_bracket([&] { tag->SetWireTag(4u); }).ok());
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(tag->GetWireTag(), 3u);
    ASSERT_TRUE(api_redo(1, stream).ok());
    EXPECT_EQ(tag->GetWireTag(), 4u);
    api_del_entity(block);
    api_delete_history(stream);
}
