/*
 * Exercises the attribute that holds an orientation curve and an optional profile-position curve
 * for an edge or face, mainly by counting shares: a curve's use count is compared with how often
 * an attribute is among its owners. One fixture records history, so creating, splitting, losing,
 * undo and redo are checked against tables of expected states. The other works on a plain block
 * for splits, copies, transforms, merges, saving and visiting. Splits and copies make attributes
 * that the tests never construct, so FO::FindOn leads from an entity back to its attribute.
 */
#include <gtest/gtest.h>

#include "tests/attributes/CurveFixture.h"
#include "tests/attributes/StreamFixture.h"

#include <vector>

#include "attributes/AttribVisitor.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"

namespace {

using attrib_test::Circle;
using attrib_test::Id;
using attrib_test::Line;

using FO = TQxFeatureOrientationAttrib;

// A curve's shares: its use count and how often `holder` is among its owners.
struct Shares {
    int uses;
    // Counts entries in the owner list, so a holder listed twice would show as 2, while a share
    // taken with add() alone raises `uses` and leaves this as it was.
    int heldBy;
    bool operator==(const Shares& o) const { return uses == o.uses && heldBy == o.heldBy; }
};
// Lets a failed EXPECT_EQ print both counts in words instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Shares& s) { return os << "{uses " << s.uses << ", held " << s.heldBy << "}"; }

// `holder` is compared by address and never dereferenced, so an attribute that is lost or undone
// at the time can still be passed.
Shares SharesOf(const CURVE* c, const ENTITY* holder) {
    int held = 0;
    for (int i = 0; i < c->owners().count(); ++i)
        if (c->owners()[i] == holder) ++held;
    return {c->use_count(), held};
}

class FeatureOrientation : public attrib_test::CurveBlock {};

// Every step in a bracket of its own and a state of its own, so that undo and redo walk
// them one at a time.
class FeatureOrientationHistory : public attrib_test::CurveBlock {
protected:
    // The base fixture comes first, then the stream is made the default before the block is built.
    // The block's state is noted and the history pruned before a test takes its first Step, so the
    // steps start from a finished block.
    void SetUp() override {
        attrib_test::CurveBlock::SetUp();
        ASSERT_TRUE(api_create_history(stream).ok());
        ASSERT_TRUE(api_set_default_history(stream).ok());
        block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    // Undoes SetUp in reverse: the block is deleted while its stream still exists, and the base
    // fixture goes last.
    void TearDown() override {
        api_del_entity(block);
        api_delete_history(stream);
        attrib_test::CurveBlock::TearDown();
    }
    // Runs `f` in one bracket and closes it with one noted state, which is what lets api_undo(1)
    // take back exactly one Step. A failed assertion returns from this helper alone: the state is
    // then not noted and the test body carries on.
    template <class F>
    void Step(F&& f) {
        ASSERT_TRUE(KRV::api_bracket(f).ok());
        api_note_state(stream);
    }
    HISTORY_STREAM* stream = nullptr;
    BODY* block = nullptr;
};

} // namespace

TEST_F(FeatureOrientationHistory, SharesFollowCreateSplitLoseUndoAndRedo) {
    EDGE* edge = TQxListed<EDGE>(block, api_get_edges)[0];
    CURVE* c = nullptr;
    FO* a = nullptr;
    EDGE* same = nullptr;
    EDGE* other = nullptr;
    Step([&] {
        c = Line();
        a = new FO(edge, c);
    });
    // The call hands back only the new edge; the attribute's copy is made on the side by the split
    // and has to be looked up on that edge.
    Step([&] { api_split_edge(edge, 0.5, same); });
    FO* sameCopy = FO::FindOn(same);
    ASSERT_NE(sameCopy, nullptr);
    // From here the host reports another partition, so the next split must duplicate the curve
    // instead of sharing it. The first split ran before this change and shared `c`.
    curveHost->samePartition = false;
    Step([&] { api_split_edge(same, 0.75, other); });
    FO* otherCopy = FO::FindOn(other);
    ASSERT_NE(otherCopy, nullptr);
    CURVE* copied = otherCopy->GetOrientationCurve();
    ASSERT_NE(copied, c);
    EXPECT_EQ(curveHost->copies, 1);
    // The two holders of `c` let go in separate steps: its uses fall from 2 to 1, then to 0, and
    // the second loss takes the curve with it.
    Step([&] { sameCopy->lose(); });
    Step([&] { a->lose(); });
    EXPECT_TRUE(c->is_lost());

    // The shares after each state, oldest first.
    struct State {
        // `bySame` repeats the use count seen from the second attribute. In state 0 it is {1, 0}:
        // the one use belongs to `a`, and `sameCopy` is not an owner yet.
        Shares byA, bySame;  // of the first curve
        int copyUses;        // of the copy made for the other partition
    };
    const State states[] = {
        {{1, 1}, {1, 0}, 0},  // made
        {{2, 1}, {2, 1}, 0},  // split in the same partition: shared
        {{2, 1}, {2, 1}, 1},  // split into another: the copy is the new one's
        {{1, 1}, {1, 0}, 1},  // the shared one lost
        {{0, 0}, {0, 0}, 1},  // the last user lost: the curve goes too
    };
    // Compares the model with row `i`. The pointers were taken at the end of the forward run and
    // are reused for earlier and later states, which works because the history keeps lost entities
    // and brings back the same objects.
    auto check = [&](int i, const char* when) {
        const State& s = states[i];
        EXPECT_EQ(SharesOf(c, a), s.byA) << when << " state " << i;
        EXPECT_EQ(SharesOf(c, sameCopy), s.bySame) << when << " state " << i;
        // The copied curve first appears in state 2, so there is nothing to compare in states 0
        // and 1.
        if (i >= 2) {
            EXPECT_EQ(SharesOf(copied, otherCopy), (Shares{s.copyUses, 1})) << when << " state " << i;
        }
        EXPECT_EQ(c->is_lost(), i == 4) << when << " state " << i;
    };
    check(4, "done");
    // Starts at 3 because the forward run ended in state 4, already checked. Each undo must
    // restore both the use count and the owner list, not just one of them.
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(api_undo(1, stream).ok());
        check(i, "undo");
    }
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(api_redo(1, stream).ok());
        check(i, "redo");
    }
}

TEST_F(FeatureOrientationHistory, UndoOfAProfileCurveSetOnAnEmptyField) {
    FACE* face = block->lump()->shell()->face();
    CURVE* path = nullptr;
    CURVE* first = nullptr;
    CURVE* second = nullptr;
    FO* a = nullptr;
    Step([&] {
        path = Line();
        first = Circle();
        second = Circle(2);
        // This extra use has no owner entry, which is why `first` reads {1, 0} when no attribute
        // holds it. Without it, replacing the curve in the third step would drop its last use.
        first->add();  // the test's own hold keeps it after its release
        a = new FO(face, path);
    });
    Step([&] { a->SetProfilePositionCurve(first); });
    // Replacing must release the old curve as well as take the new one: `first` goes from {2, 1}
    // back to {1, 0} while `second` goes from {0, 0} to {1, 1}.
    Step([&] { a->SetProfilePositionCurve(second); });
    struct State {
        CURVE* held;
        Shares first, second;
    };
    const State states[] = {
        {nullptr, {1, 0}, {0, 0}},  // the type-2 roll of an empty field
        {first, {2, 1}, {0, 0}},
        {second, {1, 0}, {1, 1}},
    };
    auto check = [&](int i, const char* when) {
        EXPECT_EQ(a->GetProfilePositionCurve(), states[i].held) << when << " state " << i;
        EXPECT_EQ(SharesOf(first, a), states[i].first) << when << " state " << i;
        EXPECT_EQ(SharesOf(second, a), states[i].second) << when << " state " << i;
        // The orientation curve is the control: changing the profile field, or rolling it back,
        // must not touch its single share.
        EXPECT_EQ(SharesOf(path, a), (Shares{1, 1})) << when << " state " << i;
    };
    check(2, "done");
    for (int i = 1; i >= 0; --i) {
        ASSERT_TRUE(api_undo(1, stream).ok());
        check(i, "undo");
    }
    // Both steps are redone in one call, so the end state must come out right without a check in
    // between.
    ASSERT_TRUE(api_redo(2, stream).ok());
    check(2, "redo");
    // A null curve is refused and the same one is not taken twice.
    Step([&] {
        a->SetProfilePositionCurve(nullptr);
        a->SetProfilePositionCurve(second);
    });
    // Taking the same curve again would have raised the uses to 2; accepting the null would have
    // dropped them to 0.
    EXPECT_EQ(SharesOf(second, a), (Shares{1, 1}));
    // Gives back the use taken by add() in the first step.
    Step([&] { first->remove(true); });
}

TEST_F(FeatureOrientation, WithoutAHostASplitSharesTheCurve) {
    // Removes the host that could ask for a curve copy. The fixture's pointer is cleared along
    // with it so that it does not refer to the removed host.
    TagUtil::delete_tag_callbacks();
    host = nullptr;
    CURVE* c = Line();
    CURVE* p = Circle();
    auto* a = new FO(edges[0], c, p);
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, piece).ok());
    FO* copy = FO::FindOn(piece);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOrientationCurve(), c);
    EXPECT_EQ(copy->GetProfilePositionCurve(), p);
    // The copy is one of two users of each curve. The line is checked from the copy's side and the
    // circle from the original's, so both attributes are seen as owners.
    EXPECT_EQ(SharesOf(c, copy), (Shares{2, 1}));
    EXPECT_EQ(SharesOf(p, a), (Shares{2, 1}));
    TagUtil::set_tag_callbacks(new TQxRecordingHost);  // for the fixture's tear-down
}

TEST_F(FeatureOrientation, CopyReachesFacesOnlyAndTransformMovesASharedCurveOnce) {
    CURVE* c = Line();
    auto* a = new FO(faces[0], c);
    // The attribute sits on a face, so copying to an edge or a body must leave nothing there,
    // while another face gets its own attribute sharing the same curve.
    a->copy_owner(edges[0]);
    a->copy_owner(body);
    EXPECT_EQ(FO::FindOn(edges[0]), nullptr);
    EXPECT_EQ(FO::FindOn(body), nullptr);
    a->copy_owner(faces[1]);
    ASSERT_NE(FO::FindOn(faces[1]), nullptr);
    EXPECT_EQ(SharesOf(c, FO::FindOn(faces[1])), (Shares{2, 1}));

    ASSERT_TRUE(api_transform_entity(body, KRV::transf::translation({0, 0, 3})).ok());
    const auto& line = static_cast<const straight&>(c->equation());
    // Two attributes hold this line. One move by 3 gives z = 3; moving it once for each attribute
    // would give 6.
    EXPECT_DOUBLE_EQ(line.root().z(), 3.0);
}

TEST_F(FeatureOrientation, MergeKeepsTheAttributeOnlyBetweenEqualNames) {
    struct Case {
        const char* what;
        std::uint32_t mine, theirs;  // identifiers of the first name tags; 0: none
        bool ownerDeleted;
        bool mineKept, theirsKept;
    };
    const Case cases[] = {
        {"equal names", 3, 3, true, true, true},
        {"equal names, survivor side", 3, 3, false, true, true},
        {"different names, merged away: the other's goes", 3, 4, true, true, false},
        {"different names, survivor side: this one goes", 3, 4, false, false, true},
        {"no name on the other", 3, 0, false, false, true},
    };
    for (const Case& c : cases) {
        // Keeps the name tags made for this case so they can be removed at its end; otherwise the
        // next case would find names left over on the faces.
        std::vector<ENTITY*> made;
        if (c.mine != 0) made.push_back(new TQxNameTagAttrib(faces[0], Id(c.mine)));
        if (c.theirs != 0) made.push_back(new TQxNameTagAttrib(faces[1], Id(c.theirs)));
        auto* mine = new FO(faces[0], Line());
        auto* theirs = new FO(faces[1], Line(1));
        mine->merge_owner(faces[1], c.ownerDeleted);
        // Only addresses are compared, because an attribute that lost the merge must not be
        // dereferenced any more.
        EXPECT_EQ(FO::FindOn(faces[0]) == mine, c.mineKept) << c.what;
        EXPECT_EQ(FO::FindOn(faces[1]) == theirs, c.theirsKept) << c.what;
        // A lost one is freed at once here (no history): clear what is left by search.
        for (ENTITY* f : {faces[0], faces[1]})
            while (FO* fo = FO::FindOn(f)) fo->lose();
        for (ENTITY* e : made) e->lose();
    }
}

TEST_F(FeatureOrientation, SavedAndCopiedWithTheirCurves) {
    CURVE* shared = Line();
    // Two faces share one line, and only the first has a profile curve. After a round trip the
    // sharing has to survive and the missing curve has to stay missing.
    new FO(faces[0], shared, Circle(2));
    new FO(faces[1], shared);
    ENTITY* restored = SavedAndRestoredModel(body);
    ASSERT_NE(restored, nullptr);
    ENTITY* copy = nullptr;
    ASSERT_TRUE(api_copy_entity(body, copy).ok());

    for (ENTITY* other : {restored, copy}) {
        // Relies on the faces being listed in the same order as in the source body, so index 0 is
        // again the face with both curves.
        const std::vector<FACE*> theirs = TQxListed<FACE>(other, api_get_faces);
        FO* first = FO::FindOn(theirs[0]);
        FO* second = FO::FindOn(theirs[1]);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        CURVE* line = first->GetOrientationCurve();
        ASSERT_NE(line, nullptr);
        EXPECT_NE(line, shared);
        // The restored or copied model has a line of its own, and both attributes point to that
        // one line. Two separate lines with one use each would mean the sharing was lost.
        EXPECT_EQ(second->GetOrientationCurve(), line);
        EXPECT_EQ(SharesOf(line, first), (Shares{2, 1}));
        EXPECT_EQ(second->GetProfilePositionCurve(), nullptr);
        ASSERT_NE(first->GetProfilePositionCurve(), nullptr);
        EXPECT_EQ(first->GetProfilePositionCurve()->identity(2), ELLIPSE_TYPE);
        EXPECT_EQ(SharesOf(first->GetProfilePositionCurve(), first), (Shares{1, 1}));
        other->lose();
    }
}

TEST_F(FeatureOrientation, AcceptVisitsTheClass) {
    struct Visitor : KRVTQxAttribVisitor {
        // The using-declaration below keeps the base's other Visit overloads visible; the override
        // would otherwise hide them.
        int seen = 0;
        using KRVTQxAttribVisitor::Visit;
        void Visit(TQxFeatureOrientationAttrib*) override { ++seen; }
    } visitor;
    auto* a = new FO(faces[0], Line());
    // Goes through Accept rather than calling Visit directly, so the count shows that the
    // attribute picks the overload for its own class.
    a->Accept(&visitor);
    EXPECT_EQ(visitor.seen, 1);
}
