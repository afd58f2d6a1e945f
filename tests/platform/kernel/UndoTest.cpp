/*
 * Checks how history streams record changes to entities and roll them back and forward. A typical
 * case builds a small model, calls api_note_state so that the setup is a state of its own, changes
 * something inside api_bracket, then rolls and compares the result. Recorder attributes report
 * into the shared g_events, which is cleared before a roll so that sequence() shows that roll's
 * events alone. Counts of live heap blocks show what a history still holds and what it has let go.
 * The last two cases apply the same rolls to the coedge chain of a wire and the face list of a
 * shell.
 */
#include <gtest/gtest.h>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "tests/platform/kernel/Recorder.h"

namespace {

using Numbers = std::set<int>;
// A short string may be stored inside the object itself. A long one owns a heap buffer, so a
// backup that copied the object bytewise would share that buffer, and the label comparisons after
// a roll would be at risk.
const std::wstring k_label = L"a label long enough to live outside the string object";

// Walks from the head of the owner's chain and compares addresses. An attribute that still names
// its owner but is not linked in gives false, which is the difference the deletion case needs. The
// owner must not be null.
bool in_chain(const ENTITY* owner, const ENTITY* a) {
    for (const ATTRIB* x = owner->attrib(); x != nullptr; x = x->next())
        if (x == a) return true;
    return false;
}

// Counts heap blocks, not entities, so a vertex weighs two: itself and its point. Only differences
// between two readings mean anything here.
std::int64_t live() { return KRV::KRV_heap::live_blocks(); }

TEST_F(HistoryTest, UndoAndRedoOfACreationNotifyEachWayAndTheRecordFlips) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    // Closes the vertex's creation as its own state. Without it, the undo below would take back
    // the vertex together with the attribute.
    ASSERT_TRUE(api_note_state().ok());
    Recorder* r = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { r = new Recorder(v, 1, {1, 2}, k_label); }).ok());
    EXPECT_EQ(sequence(r), "enlist"); // when the bracket closed
    // The second round starts from a record that was already undone and redone. It must give the
    // same events as the first, which shows that the record flips back completely.
    for (int round = 0; round < 2; ++round) {
        g_events.clear();
        ASSERT_TRUE(api_undo(1).ok());
        // Leaving: told while its owner and history are in place, then delisted and detached.
        EXPECT_EQ(sequence(r), "roll1 delist");
        EXPECT_EQ(g_events[0].owner, v);
        EXPECT_EQ(g_events[0].stream, api_get_default_history());
        EXPECT_EQ(g_events[0].arg, nullptr);
        // Reading r after the undo is valid because the history keeps the lost attribute for redo,
        // and the redo brings back the same object at the same address.
        EXPECT_TRUE(r->is_lost());
        EXPECT_EQ(r->owner(), nullptr);
        EXPECT_EQ(v->attrib(), nullptr);

        g_events.clear();
        ASSERT_TRUE(api_redo(1).ok());
        // Coming back: re-attached and enlisted before it is told.
        EXPECT_EQ(sequence(r), "enlist roll3");
        // Index 1 is the roll3 event, since enlist comes first on the way back. The owner is
        // already v at that moment.
        EXPECT_EQ(g_events[1].owner, v);
        EXPECT_FALSE(r->is_lost());
        EXPECT_EQ(v->attrib(), r);
        EXPECT_EQ(r->numbers(), (Numbers{1, 2}));
    }
    v->lose();
}

TEST_F(HistoryTest, AChangeIsExchangedThroughTheClassesCopiesSoContainersSurvive) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1, {1, 2}, k_label);
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(KRV::api_bracket([&] {
        r->add_number(3);
        r->add_number(4); // a second backup in the same board records nothing more
        r->set_value(9);
    }).ok());
    // Samples the live set at each event of a roll. Both entries of the undo are {1, 2, 3, 4}, so
    // the exchange event is also sent before the contents are swapped.
    std::vector<Numbers> heldWhenTold;
    g_onEvent = [&](const Event& e) {
        if (e.self == r) heldWhenTold.push_back(r->numbers());
    };

    g_events.clear();
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(sequence(r), "roll2 exchange");
    // The event's argument is the backup object. The roll swaps contents between it and r and
    // keeps both objects, so after the undo it holds the newer state: {1, 2, 3, 4} and 9.
    const auto* other = static_cast<const Recorder*>(g_events[0].arg);
    EXPECT_TRUE(g_events[0].argIsBackup);
    EXPECT_EQ(g_events[1].arg, other);
    EXPECT_EQ(heldWhenTold, (std::vector<Numbers>{{1, 2, 3, 4}, {1, 2, 3, 4}})); // current state when told
    EXPECT_EQ(r->numbers(), (Numbers{1, 2}));
    EXPECT_EQ(r->value(), 1);
    EXPECT_EQ(r->label(), k_label);
    EXPECT_EQ(other->numbers(), (Numbers{1, 2, 3, 4}));
    EXPECT_EQ(other->value(), 9);
    EXPECT_TRUE(r->attached());
    EXPECT_EQ(v->attrib(), r);

    g_events.clear();
    heldWhenTold.clear();
    ASSERT_TRUE(api_redo(1).ok());
    EXPECT_EQ(sequence(r), "roll2 exchange");
    // The redo uses the same backup object again and swaps back, so r returns to the four numbers
    // while the backup returns to {1, 2}.
    EXPECT_EQ(g_events[0].arg, other);
    EXPECT_EQ(heldWhenTold.front(), (Numbers{1, 2}));
    EXPECT_EQ(r->numbers(), (Numbers{1, 2, 3, 4}));
    EXPECT_EQ(other->numbers(), (Numbers{1, 2}));
    v->lose();
}

TEST_F(HistoryTest, ADeletionComesBackReattachedBeforeItIsTold) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    // A new attribute goes to the head of its owner's chain, so the chain of v is r, then keep.
    // Deleting r makes keep the head and changes its back link, which is why keep gets a record
    // too.
    auto* keep = new Recorder(v, 1);
    auto* r = new Recorder(v, 2);
    // Owned by r and not by v, so it has to leave and return together with r without being named
    // in the deletion.
    auto* nested = new Recorder(r, 3);
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(api_del_entity(r).ok());
    EXPECT_EQ(v->attrib(), keep);
    std::vector<bool> inPlace;
    g_onEvent = [&](const Event& e) {
        // Three attributes are told once each in a roll: r, nested and keep. That gives the three
        // entries expected below. The owner is tested first because in_chain dereferences it.
        if (e.what == "roll") inPlace.push_back(e.owner != nullptr && in_chain(e.owner, e.self));
    };

    g_events.clear();
    ASSERT_TRUE(api_undo(1).ok());
    // The exchange first restores the contents from before the deletion, links included, then the
    // attribute is enlisted, and only then is it told. Telling it earlier would show it an owner
    // it does not yet hang on.
    EXPECT_EQ(sequence(r), "exchange enlist roll3");
    EXPECT_EQ(sequence(nested), "exchange enlist roll3");
    EXPECT_EQ(sequence(keep), "roll2 exchange"); // its neighbour changed
    EXPECT_EQ(inPlace, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(v->attrib(), r);
    EXPECT_EQ(r->next(), keep);
    EXPECT_EQ(r->attrib(), nested);

    g_events.clear();
    inPlace.clear();
    ASSERT_TRUE(api_redo(1).ok());
    // The exact mirror of the undo: told while still linked, then delisted, and the exchange that
    // empties its place comes last.
    EXPECT_EQ(sequence(r), "roll1 delist exchange");
    EXPECT_EQ(sequence(nested), "roll1 delist exchange");
    EXPECT_EQ(inPlace, (std::vector<bool>{true, true, true})); // still in place when told they leave
    EXPECT_TRUE(r->is_lost());
    EXPECT_EQ(v->attrib(), keep);
    v->lose();
}

TEST_F(HistoryTest, AMoveIsAChangeWhoseBackupRemembersTheOldPlace) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    VERTEX* w = KRV::make_vertex({1, 0, 0});
    auto* a = new Recorder(v, 1);
    auto* r = new Recorder(v, 2);
    auto* b = new Recorder(w, 3);
    ASSERT_TRUE(api_note_state().ok());
    // Before the move v holds r, a and w holds b. Afterwards v holds a and w holds r, b, so a and
    // b change their links as well and must be rolled along with r.
    ASSERT_TRUE(KRV::api_bracket([&] { r->move(w); }).ok());
    const ENTITY* placeOfOther[2] = {};
    g_onEvent = [&](const Event& e) {
        if (e.self == r && e.what == "roll") {
            // The place has to be read during the roll event. Once the exchange is done the backup
            // holds the other place, so the same calls after api_undo would answer differently.
            placeOfOther[0] = static_cast<const ATTRIB*>(e.arg)->owner();
            placeOfOther[1] = static_cast<const ATTRIB*>(e.arg)->next();
        }
    };

    g_events.clear();
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(sequence(r), "roll2 exchange");
    EXPECT_EQ(events_for(r)[0].owner, w); // the live object still where it is
    EXPECT_EQ(placeOfOther[0], v);
    EXPECT_EQ(placeOfOther[1], a);
    EXPECT_EQ(v->attrib(), r);
    EXPECT_EQ(r->next(), a);
    EXPECT_EQ(w->attrib(), b);
    // The neighbours' back links are part of the rollback: b is the head again, as a is after the
    // redo.
    EXPECT_EQ(b->previous(), nullptr);

    ASSERT_TRUE(api_redo(1).ok());
    EXPECT_EQ(w->attrib(), r);
    EXPECT_EQ(r->next(), b);
    EXPECT_EQ(v->attrib(), a);
    EXPECT_EQ(a->previous(), nullptr);
    v->lose();
    w->lose();
}

TEST_F(HistoryTest, BackupCopiesAreNeverEnlistedAndAnswerTheLiveEntitysStream) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1, {1});
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_get_history_from_entity(r, stream));
    EXPECT_EQ(stream, api_get_default_history());
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(KRV::api_bracket([&] { r->set_value(2); }).ok());

    g_events.clear();
    ASSERT_TRUE(api_undo(1).ok());
    // Uses at() so that an empty event list throws instead of being read out of bounds. The backup
    // can still be examined after the undo because the redo needs it.
    const ENTITY* backup = g_events.at(0).arg;
    EXPECT_TRUE(backup->is_backup_copy());
    EXPECT_FALSE(r->is_backup_copy());
    HISTORY_STREAM* backupStream = nullptr;
    EXPECT_TRUE(api_get_history_from_entity(backup, backupStream));
    EXPECT_EQ(backupStream, stream);
    // Neither the backup nor the roll's temporary was enlisted or delisted.
    EXPECT_EQ(sequence(r), "roll2 exchange");
    EXPECT_TRUE(events_of("enlist").empty());
    EXPECT_TRUE(events_of("delist").empty());
    EXPECT_FALSE(KRV::making_backup());

    // A copy the library makes for itself is no backup.
    ENTITY* own = r->make_copy();
    EXPECT_FALSE(own->is_backup_copy());
    delete own;
    // Starts out non-null so that the check below proves the failing call resets its output
    // argument and does not just leave it alone.
    HISTORY_STREAM* none = stream;
    EXPECT_FALSE(api_get_history_from_entity(nullptr, none));
    EXPECT_EQ(none, nullptr);
    v->lose();
}

TEST_F(HistoryTest, EntitiesMadeWhileLoggingIsOffBelongToNoHistoryAndGoAtOnce) {
    // Membership of a history is settled when an entity is made. The switch must therefore be off
    // before make_vertex, and it is turned on again before w is made, which does have to belong to
    // one.
    set_logging(0);
    EXPECT_FALSE(logging_opt_on());
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1);
    HISTORY_STREAM* stream = nullptr;
    EXPECT_FALSE(api_get_history_from_entity(r, stream));
    const std::int64_t before = live();
    ASSERT_TRUE(api_del_entity(v).ok());
    EXPECT_EQ(live(), before - 3); // vertex, point and attribute, nothing kept
    set_logging(1);

    // An entity already in a history is still recorded while logging is off.
    VERTEX* w = KRV::make_vertex({0, 0, 0});
    auto* t = new Recorder(w, 1);
    ASSERT_TRUE(api_note_state().ok());
    set_logging(0);
    ASSERT_TRUE(KRV::api_bracket([&] { t->set_value(5); }).ok());
    set_logging(1);
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(t->value(), 1);
    w->lose();
}

TEST_F(HistoryTest, LostEntitiesStayWhileAHistoryNeedsThemAndPruningLeavesNothing) {
    const std::int64_t start = live();
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    // Gives each face an attribute that owns a container, so the deletion and the pruning below
    // also have to deal with contents beyond plain fields.
    int i = 0;
    for (FACE* f = block->lump()->shell()->face(); f != nullptr; f = f->next(), ++i) new Recorder(f, i, {i});
    ASSERT_TRUE(api_note_state().ok());
    const std::int64_t made = live();
    ASSERT_TRUE(api_del_entity(block).ok());
    EXPECT_GT(live(), made); // everything kept, with a backup each
    // Closes the deletion as a state. Pruning to one state then drops the creation of the block
    // but keeps the deletion, and with it the lost entities and their backups.
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(api_prune_history(nullptr, 1).ok()); // the deletion can still be undone
    EXPECT_GT(live(), made);
    EXPECT_EQ(api_get_default_history()->undo_states(), 1);
    // With the last state gone nothing can bring the block back, so the entities and the backups
    // are freed and the count returns exactly to its start.
    ASSERT_TRUE(api_prune_history(nullptr, 0).ok());
    EXPECT_EQ(live(), start);
    EXPECT_EQ(api_get_default_history()->undo_states(), 0);

    // An undone creation stays for redo until a new change gives the redo branch up.
    BODY* again = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { again = KRV::make_block({0, 0, 0}, {1, 1, 1}); }).ok());
    ASSERT_TRUE(api_note_state().ok());
    const std::int64_t withBlock = live();
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_TRUE(again->is_lost());
    EXPECT_EQ(live(), withBlock);
    EXPECT_EQ(api_get_default_history()->redo_states(), 1);
    // Making a vertex outside a bracket is already a new change, so the redo branch is given up at
    // this point. Of the two blocks above the start, one is the vertex and one its point; the
    // whole undone block is gone.
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    EXPECT_EQ(api_get_default_history()->redo_states(), 0);
    EXPECT_EQ(live(), start + 2);
    v->lose();
}

TEST_F(HistoryTest, DiscardingTheRedoBranchFreesWhatOnlyItKeptAndLeavesTheUndoneModel) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1, {1});
    ASSERT_TRUE(api_note_state().ok());
    // Empties the history before the count is taken, so that start covers the model alone and
    // undo_states() can be expected to be 0 later.
    api_prune_history(nullptr, 0);
    const std::int64_t start = live();
    // A creation and a change, unnoted: discarding notes them first, so both are undone.
    ASSERT_TRUE(KRV::api_bracket([&] {
        new Recorder(v, 2, {2}, k_label);
        r->set_value(5);
    }).ok());
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_GT(live(), start); // the undone creation and the backup stay for redo
    EXPECT_EQ(api_get_default_history()->redo_states(), 1);
    ASSERT_TRUE(api_discard_redo().ok());
    EXPECT_EQ(live(), start);
    EXPECT_EQ(api_get_default_history()->redo_states(), 0);
    EXPECT_EQ(api_get_default_history()->undo_states(), 0);
    EXPECT_EQ(v->attrib(), r);
    EXPECT_EQ(r->next(), nullptr);
    EXPECT_EQ(r->value(), 1);
    ASSERT_TRUE(api_redo(1).ok()); // nothing left to redo
    EXPECT_EQ(r->value(), 1);

    // Inside a bracket it is refused and changes nothing; with no redo branch it is a no-op.
    ASSERT_TRUE(KRV::api_bracket([&] { r->set_value(6); }).ok());
    ASSERT_TRUE(api_undo(1).ok());
    // raise_if_failed turns the refused call into a failure of the bracket, which makes the
    // refusal visible out here. The redo that follows proves that the branch was left intact.
    EXPECT_FALSE(KRV::api_bracket([&] { raise_if_failed(api_discard_redo()); }).ok());
    EXPECT_EQ(api_get_default_history()->redo_states(), 1);
    ASSERT_TRUE(api_redo(1).ok());
    EXPECT_EQ(r->value(), 6);
    ASSERT_TRUE(api_discard_redo().ok());
    EXPECT_EQ(api_get_default_history()->undo_states(), 1);
    v->lose();
}

TEST_F(HistoryTest, AnEntityMadeAndLostInOneBoardIsFreedAtOnce) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(KRV::api_bracket([&] {
        auto* r = new Recorder(v, 1);
        const std::int64_t before = live();
        // The creation and the loss fall into the same board, so no state exists to which a roll
        // could bring the attribute back. It is freed during this call and r must not be used
        // afterwards.
        r->lose();
        EXPECT_EQ(live(), before - 1);
    }).ok());
    g_events.clear();
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_TRUE(g_events.empty());
    v->lose();
}

TEST_F(HistoryTest, ARestoreIntoAStreamRecordsTheEntitiesBeforeTheirPointersAreFixed) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    new Recorder(v, 1, {7, 8});
    // The bytes are taken while the vertex is alive and stand on their own, so both restores below
    // make new entities after v is lost.
    const std::vector<unsigned char> bytes = model_bytes(v);
    v->lose();
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    const int defaultStates = api_get_default_history()->undo_states();

    g_events.clear();
    ENTITY_LIST list;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), list, stream).ok());
    ASSERT_EQ(events_of("fix").size(), 1u);
    // The attribute already answers with the target stream while its pointers are being fixed, so
    // it was enlisted before that step.
    EXPECT_EQ(events_of("fix")[0].stream, stream);
    auto* back = static_cast<Recorder*>(list[0]->attrib());
    EXPECT_EQ(back->numbers(), (Numbers{7, 8}));
    HISTORY_STREAM* found = nullptr;
    EXPECT_TRUE(api_get_history_from_entity(list[0], found));
    EXPECT_EQ(found, stream);
    EXPECT_EQ(api_get_default_history()->undo_states(), defaultStates);

    g_events.clear();
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(sequence(back), "roll1 delist");
    // The lost vertex can still be read because the stream keeps it for redo. After
    // api_delete_history the pointers in list must not be followed.
    EXPECT_TRUE(list[0]->is_lost());
    ASSERT_TRUE(api_delete_history(stream).ok());

    // Restored into no stream: in no history.
    ENTITY_LIST plain;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), plain).ok());
    EXPECT_FALSE(api_get_history_from_entity(plain[0], found));
    plain[0]->lose();
}

TEST_F(HistoryTest, AChangeThatChangedNothingIsDroppedWhenTheBracketCloses) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* same = new Recorder(v, 1, {1});
    auto* changed = new Recorder(v, 2, {2});
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(KRV::api_bracket([&] {
        // Writes the value it already has, and the next line inserts a number the set already
        // contains. The state at the end equals the backup, so the record is dropped and the undo
        // sends no event to this attribute.
        same->set_value(1);
        same->add_number(1);
        changed->set_value(3);
    }).ok());
    g_events.clear();
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(sequence(same), "");
    EXPECT_EQ(sequence(changed), "roll2 exchange");
    EXPECT_EQ(changed->value(), 2);
    v->lose();
}

TEST_F(HistoryTest, UndoAndRedoWalkTheStatesAndPassByAForgottenEntity) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 0);
    auto* detached = new Recorder(nullptr, 7);
    ASSERT_TRUE(api_note_state().ok());
    for (int value = 1; value <= 3; ++value) {
        ASSERT_TRUE(KRV::api_bracket([&] {
            r->set_value(value);
            detached->set_value(value);
        }).ok());
        ASSERT_TRUE(api_note_state().ok());
    }
    // The library deletes an owner-less copy directly, after taking it out of its records.
    detached->clear_rollback();
    EXPECT_EQ(detached->rollback(), nullptr);
    delete detached;

    HISTORY_STREAM* h = api_get_default_history();
    const int states = h->undo_states();
    // From 3, two states back leads to 2 and then 1. The redo asks for five but finds two,
    // succeeds, and ends at 3 again.
    ASSERT_TRUE(api_undo(2).ok());
    EXPECT_EQ(r->value(), 1);
    EXPECT_EQ(h->redo_states(), 2);
    ASSERT_TRUE(api_redo(5).ok()); // as many as there are
    EXPECT_EQ(r->value(), 3);
    EXPECT_EQ(h->undo_states(), states);
    EXPECT_FALSE(api_undo(-1).ok());
    // An undo inside an open bracket is refused. The refusal is only checked here and not raised,
    // so the bracket itself still succeeds.
    ASSERT_TRUE(KRV::api_bracket([&] { EXPECT_FALSE(api_undo(1).ok()); }).ok());
    v->lose();
}

// The wire's chain, first to last, as the x of each coedge's start; checks that
// the links run both ways and that the last coedge ends the chain.
std::vector<double> chain_of(const WIRE* w) {
    std::vector<double> xs;
    const COEDGE* before = nullptr;
    // The walk ends at a null link, so the chain must be open: links that ran back to the first
    // coedge would keep it going forever.
    for (const COEDGE* c = w->coedge(); c != nullptr; c = c->next()) {
        EXPECT_EQ(c->previous(), before);
        EXPECT_EQ(c->wire(), w);
        xs.push_back(c->start()->geometry()->coords().x());
        before = c;
    }
    return xs;
}

// Appending finds the end of the chain through a tail that the chain's changes and
// rolls keep: after a split of the last edge, after the last coedge is lost, and
// after undoing an append, a new coedge still goes last.
TEST_F(HistoryTest, WireAppendsGoLastAfterSplitsLossesAndUndo) {
    BODY* body = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    WIRE* w = body->wire();
    auto append = [&](double x) {
        ASSERT_TRUE(KRV::api_bracket([&] {
            // The walk finds the vertex to continue from and nothing more. The place in the chain
            // is left to add_coedge, which is what is under test. The new coedge shows up by its
            // start, so append(3) adds a 2 to the list.
            const COEDGE* last = w->coedge();
            while (last->next() != nullptr) last = last->next();
            w->add_coedge(new COEDGE(KRV::make_straight_edge(last->end(), KRV::make_vertex({x, 0, 0})), FORWARD));
        }).ok());
    };
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1}));
    ASSERT_TRUE(api_note_state().ok());
    append(3);
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1, 2}));

    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1}));
    append(5);
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1, 2}));

    const COEDGE* last = w->coedge()->next()->next();
    EDGE* piece = nullptr;
    // The last edge runs from x = 2 to x = 5 after append(5), so its middle parameter gives a
    // piece that starts at 3.5.
    const double middle = (last->edge()->start_param() + last->edge()->end_param()) / 2;
    ASSERT_TRUE(api_split_edge(last->edge(), middle, piece).ok());
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1, 2, 3.5}));
    append(6);
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1, 2, 3.5, 5}));

    // The fifth coedge, from 5 to 6. Once it is deleted the split piece is last again, and
    // append(7) starts at its end, x = 5.
    const COEDGE* tail = w->coedge()->next()->next()->next()->next();
    ASSERT_TRUE(api_del_entity(const_cast<COEDGE*>(tail)).ok());
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1, 2, 3.5}));
    append(7);
    EXPECT_EQ(chain_of(w), (std::vector<double>{0, 1, 2, 3.5, 5}));
    body->lose();
}

// A free unit square at height z.
FACE* square_at(double z) {
    std::vector<VERTEX*> v;
    for (const KRV::position& p : {KRV::position(0, 0, z), {1, 0, z}, {1, 1, z}, {0, 1, z}}) v.push_back(KRV::make_vertex(p));
    std::vector<EDGE*> edges;
    // The remainder closes the ring: for i = 3 the edge runs from the fourth corner back to the
    // first.
    for (std::size_t i = 0; i < 4; ++i) edges.push_back(KRV::make_straight_edge(v[i], v[(i + 1) % 4]));
    return KRV::make_planar_face(edges);
}

// The shell's faces, first to last, as the height of each.
std::vector<double> faces_of(const SHELL* s) {
    std::vector<double> zs;
    for (const FACE* f = s->face(); f != nullptr; f = f->next()) {
        EXPECT_EQ(f->shell(), s);
        // One corner is enough, because each face here is flat at a constant height, and so are
        // the pieces of a split one.
        zs.push_back(f->loop()->start()->start()->geometry()->coords().z());
    }
    return zs;
}

// A shell's face appends take constant time through a tail that every change of the face
// list and every roll keeps: after undoing an append, after a split of the last face (its
// piece goes right after it) and after the last face is lost, a new face still goes last.
TEST_F(HistoryTest, ShellFaceAppendsGoLastAfterUndoSplitsAndLosses) {
    BODY* body = KRV::make_body({square_at(0), square_at(1)});
    SHELL* shell = body->lump()->shell();
    auto append = [&](double z) { ASSERT_TRUE(KRV::api_bracket([&] { shell->add_face(square_at(z)); }).ok()); };
    ASSERT_TRUE(api_note_state().ok());
    append(2);
    EXPECT_EQ(faces_of(shell), (std::vector<double>{0, 1, 2}));
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(faces_of(shell), (std::vector<double>{0, 1}));
    append(3);
    EXPECT_EQ(faces_of(shell), (std::vector<double>{0, 1, 3}));

    FACE* last = shell->face()->next()->next();
    COEDGE* start = last->loop()->start();
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    // The two vertices lie two edges apart on the square, so the cut is a diagonal. Both halves
    // keep the height 3, hence the two 3s in the list below.
    ASSERT_TRUE(api_split_face(last, start->start(), start->next()->end(), piece, cut).ok());
    EXPECT_EQ(last->next(), piece);
    append(4);
    EXPECT_EQ(faces_of(shell), (std::vector<double>{0, 1, 3, 3, 4}));

    // The face at height 4 goes first because it is reached through piece. Each deletion takes
    // away the current last face, so the end of the list has to move back twice before append(5).
    ASSERT_TRUE(api_del_entity(piece->next()).ok());
    ASSERT_TRUE(api_del_entity(piece).ok());
    append(5);
    EXPECT_EQ(faces_of(shell), (std::vector<double>{0, 1, 3, 5}));
    body->lose();
}

} // namespace
