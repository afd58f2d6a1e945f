/*
 * Drives naming attributes through creation, datum changes, undo, redo, save and restore, and
 * after these steps compares the application's lookup table with the names in the model. Mismatch
 * returns a text that is empty when the two agree. The parameterized suite runs random operation
 * sequences, while the single tests each pin down one path with a known key. Changes are made
 * inside api_bracket and closed with api_note_state, so that a following api_undo of one state
 * takes back just the last change.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "attributes/AttribClasses.h"
#include "attributes/AttribTypeTable.h"
#include "attributes/NameTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "testkit/ModelNames.h"
#include "testkit/NameSequence.h"
#include "testkit/TestNameTags.h"

// The main invariant of the naming attributes: whatever happens to the model, the
// application's quick-lookup table holds exactly the live names under their current keys.

namespace {

// Builds an identifier of a single node and element pair; without an element the pair gets
// 0xFFFFFFFF.
KRVTQxFeatureIdentifier Id(std::uint32_t node, std::uint32_t elem = 0xFFFFFFFFu) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(node, elem));
    return id;
}

// "all" is not a class but the marker that makes the sequence test keep the whole list.
std::vector<std::string> NameClassNames() {
    std::vector<std::string> names{"all"};
    for (const TQxNameClass& c : TQxBuiltNameClasses()) names.push_back(c.name);
    return names;
}

class QuickLookupInvariant : public attrib_test::BlockInHistory {
protected:
    // Returns a copy, so adding to bodies later doesn't disturb a caller's loop.
    std::vector<ENTITY*> LiveBodies() const { return bodies; }
};

} // namespace

// One sequence per name class, and one that mixes them all; each runs once as it is and
// once with kernel calls failing at random: a bracket whose k-th kernel call fails (an
// entity construction or an undo record, k picked at random) is rolled back, and the
// table must follow it.
struct SequenceCase {
    // A name from TQxBuiltNameClasses, or "all" for the mixed run.
    std::string className;
    bool injected;
};

// GoogleTest finds this overload by argument lookup and uses it to describe the parameter in
// failure messages, instead of dumping the bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.className << (c.injected ? ", failing calls" : ""); }

class QuickLookupSequence : public QuickLookupInvariant, public ::testing::WithParamInterface<SequenceCase> {
protected:
    void RunRandomSequence(const std::vector<TQxNameClass>& classes, bool injected);
};

// With n name classes this gives 2 * (n + 1) cases: "all" and each class, first plain and then
// with failing calls.
std::vector<SequenceCase> SequenceCases() {
    std::vector<SequenceCase> cases;
    for (bool injected : {false, true})
        for (const std::string& name : NameClassNames()) cases.push_back({name, injected});
    return cases;
}

// Test names must be unique and may hold only letters, digits and underscores. The suffix
// separates the two runs of a class, and the text from PrintTo, with its comma and spaces, would
// not be accepted here.
INSTANTIATE_TEST_SUITE_P(EveryNameClass, QuickLookupSequence, ::testing::ValuesIn(SequenceCases()),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             return info.param.className + (info.param.injected ? "_FailingCalls" : "");
                         });

TEST_P(QuickLookupSequence, HoldsThroughRandomOperationSequences) {
    std::vector<TQxNameClass> classes = TQxBuiltNameClasses();
    const std::string only = GetParam().className;
    if (only != "all")
        classes.erase(std::remove_if(classes.begin(), classes.end(), [&only](const TQxNameClass& c) { return c.name != only; }),
                      classes.end());
    // Catches a class name that matches nothing, which would otherwise start a sequence without
    // any class to use.
    ASSERT_FALSE(classes.empty());
    RunRandomSequence(classes, GetParam().injected);
}

void QuickLookupSequence::RunRandomSequence(const std::vector<TQxNameClass>& classes, bool injected) {
    // The seed is fixed, so a failing step comes up again at the same number when the test is
    // rerun with the same standard library.
    std::mt19937 random(20261227);
    // Gives an index from 0 to n - 1. n must be at least 1, because n - 1 wraps around for an
    // unsigned zero.
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    TQxNameSequence sequence(*host, stream, bodies[0], classes);

    for (int step = 0; step < 400; ++step) {
        const int op = static_cast<int>(pick(TQxNameSequence::c_operations));
        // The extra draws happen only in an injected run, so the two runs of one class soon follow
        // different sequences. About half of the injected steps get a failure.
        if (injected && pick(2) == 0) {
            const int k = static_cast<int>(pick(4));
            // Must be armed before the step it is meant for. The note puts the failure into the
            // log, so the printed operations show where it was set.
            KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, k);
            sequence.Note("(fail " + std::to_string(k) + ") ");
        }
        // An exception is accepted only if this is an injected run and it carries the injected
        // error number; anything else ends the test.
        try {
            EXPECT_EQ(sequence.Step(op, pick), "") << "with a copy or a restored model, step " << step;
        } catch (const vorn_exception& e) {
            // Forwarders that raise errors again (LoseEntity) pass the injected one on.
            ASSERT_TRUE(injected && e.error_number() == KRV_ERR_BAD_ARGUMENT) << e.info();
        }
        // A step may make too few kernel calls to reach the armed failure. Left in place, it would
        // strike in a later step that has no note of it in the log.
        KRV::test_clear_hooks();
        // Stops at the first mismatch, since later steps would only build on a table that is
        // already wrong.
        ASSERT_EQ(Mismatch(), "") << "after step " << step << ", operations " << sequence.Log();
    }

    // Save the whole model and restore it into the history: the restored names join.
    std::vector<unsigned char> bytes;
    ENTITY_LIST all;
    for (ENTITY* b : LiveBodies()) all.add(b);
    ASSERT_TRUE(api_save_entity_list(all, bytes).ok());
    ENTITY_LIST restored;
    // Passing the stream is what lets the restored names enter the table, in contrast to the
    // restore with a null history in the next test.
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), restored, stream).ok());
    restored.init();
    while (ENTITY* e = restored.next()) bodies.push_back(e);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(QuickLookupInvariant, RestoreWithoutAHistoryRegistersNothing) {
    ENTITY* body = bodies[0];
    // Puts a name on the body before saving, so the restored copy has something that could be
    // registered.
    KRV::api_bracket([&] { new TestSameKindTag(TQxListed<FACE>(body, api_get_faces)[0], Id(3), 1); });
    std::vector<unsigned char> bytes;
    ENTITY_LIST list;
    list.add(body);
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    const std::size_t before = host->Table().size();
    // Logging is off only for the restore, and the stream is null, so no history takes part in it.
    set_logging(0);
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), restored, nullptr).ok());
    set_logging(1);
    EXPECT_EQ(host->Table().size(), before);
    restored.init();
    while (ENTITY* e = restored.next()) e->lose();
}

TEST_F(QuickLookupInvariant, UndoOfADatumChangeReKeysTheTable) {
    // A class whose datum is its payload: the same identifier under another datum is
    // another key, and undo must put the name back under the old one.
    ENTITY* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    TestSameKindTag* tag = nullptr;
    KRV::api_bracket([&] { tag = new TestSameKindTag(face, Id(4), 1); });
    // Separates the creation from the change of word. Undo then goes from 2 back to 1 without
    // removing the tag, and the pointer stays usable.
    api_note_state(stream);
    KRV::api_bracket([&] { tag->SetWord(2); });
    EXPECT_EQ(Mismatch(), "");
    api_note_state(stream);
    api_undo(1, stream);
    EXPECT_EQ(tag->Word(), 1u);
    EXPECT_EQ(Mismatch(), "");
    api_redo(1, stream);
    EXPECT_EQ(tag->Word(), 2u);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(QuickLookupInvariant, RollCallbackDisabledLeavesTheTableAlone) {
    ENTITY* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    // Starts a new state, so the undo below removes exactly the name made next.
    api_note_state(stream);
    KRV::api_bracket([&] { new TestSameKindTag(face, Id(4), 1); });
    api_note_state(stream);
    host->SetRollCallbackDisabled(true);
    api_undo(1, stream);
    EXPECT_EQ(host->Table().size(), 1u);  // the name left the model, its key stayed
    // Redo also runs with the callback off. It brings the name back to the model, where it meets
    // the key that had stayed, so table and model agree again.
    api_redo(1, stream);
    host->SetRollCallbackDisabled(false);
    EXPECT_EQ(Mismatch(), "");
}
TEST_F(QuickLookupInvariant, DatumSettersReKeyThroughUndoAndRedo) {
    ENTITY* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    KRVTQxGUID guid = KRVTQxGUID::c_nil;
    const std::uint32_t words[4] = {5, 6, 7, 8};
    // The first word, 5, is the datum the GUID case expects before its change.
    guid.SetGUID(words);
    struct Case {
        const char* what;
        // Called inside a bracket in the loop, so each tag is constructed only when its case runs.
        std::function<TQxNameTagAttrib*()> make;
        std::int32_t before, after;
    };
    const Case cases[] = {
        {"hole centre point",
         [&] {
             KRVTQxHoleTag hole(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(1));
             hole.SetCenterPointNumber(5);
             return new TQxHoleTagAttrib(face, Id(4), hole);
         },
         5, 2},
        {"imported-face GUID",
         [&] { return new TQxImportOvrinTagAttrib(face, Id(4), KRVTQxImportOvrinProgenitorId(
                                                                  KRVTQxImportOvrinPrimaryData(guid, {}), 0)); },
         5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxNameTagAttrib* tag = nullptr;
        KRV::api_bracket([&] { tag = c.make(); });
        api_note_state(stream);
        KRV::api_bracket([&] { TQxChangeDatum(tag, static_cast<std::uint32_t>(c.after)); });
        EXPECT_EQ(tag->QLTExtraData(), static_cast<std::uint32_t>(c.after));
        EXPECT_EQ(Mismatch(), "");
        // The name must have left its old key, 5, and not merely have been added under 2.
        EXPECT_TRUE(host->TableValues(KRVTQxQuickLookupIndex(Id(4), c.before)).empty());
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
        EXPECT_EQ(tag->QLTExtraData(), static_cast<std::uint32_t>(c.before));
        EXPECT_EQ(Mismatch(), "");
        ASSERT_TRUE(api_redo(1, stream).ok());
        EXPECT_EQ(tag->QLTExtraData(), static_cast<std::uint32_t>(c.after));
        EXPECT_EQ(Mismatch(), "");
        // Both cases use the same face and Id(4), so the tag is removed before the next case makes
        // its own.
        KRV::api_bracket([&] { TagUtil::LoseEntity(tag); });
        api_note_state(stream);
        EXPECT_EQ(Mismatch(), "");
    }
}
