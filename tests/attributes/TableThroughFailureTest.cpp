#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "attributes/DupAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "platform/kernel/Restore.h"

// The quick-lookup table through what can fail: a kernel call in the middle of a change,
// a restore that fails after it fixed its names, and streams no model needs.

namespace {

using attrib_test::Id;
using attrib_test::Tag;
using Table = std::multimap<KRVTQxQuickLookupIndex, const void*>;

constexpr int c_injected = KRV_ERR_BAD_ARGUMENT;

class TableThroughFailure : public attrib_test::BlockInHistory {
protected:
    FACE* Face(std::size_t i = 0) const { return TQxListed<FACE>(bodies[0], api_get_faces)[i]; }

    static std::vector<unsigned char> Save(ENTITY* e) {
        ENTITY_LIST list;
        list.add(e);
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(api_save_entity_list(list, bytes).ok());
        return bytes;
    }

    // The restored roots join `bodies`, so the table must hold their names too.
    outcome Restore(const std::vector<unsigned char>& bytes, HISTORY_STREAM* into) {
        ENTITY_LIST restored;
        const outcome o = api_restore_entity_list(bytes.data(), bytes.size(), restored, into);
        restored.init();
        while (ENTITY* e = restored.next()) bodies.push_back(e);
        return o;
    }

    // Runs `change` in a bracket whose k-th kernel call fails, for k = 0, 1, ... until one
    // run succeeds. After every failed run the table is exactly as before, and after every
    // run it holds the live names.
    void FailEachCallUntilItSucceeds(const std::function<void()>& change, const std::string& what) {
        for (int k = 0; k < 1000; ++k) {
            const Table before = host->Table();
            KRV::test_fail_next_call(c_injected, k);
            const outcome o = KRV::api_bracket(change);
            KRV::test_clear_hooks();
            ASSERT_EQ(Mismatch(), "") << what << ", kernel call " << k << " failing";
            if (o.ok()) return;
            ASSERT_EQ(o.error_number(), c_injected) << what;
            ASSERT_TRUE(host->Table() == before) << what << ", kernel call " << k << " failing";
        }
        FAIL() << what << " never succeeded";
    }
};

} // namespace

TEST_F(TableThroughFailure, ChangesMoveTheTableOnlyAfterTheKernelRecordedThem) {
    struct Case {
        const char* what;
        std::function<ENTITY*(FACE*)> make;        // in a bracket of its own
        std::function<void(ENTITY*)> change;       // with each kernel call failing in turn
    };
    auto sweep = [](FACE* f) -> ENTITY* {
        auto* tag = new TQxSweepGenTagAttrib(f, Id(4), Tag(2, 1, 0), 0);
        tag->AddExtraProfileNumber(7);
        tag->AddExtraProfileNumber(9);
        return tag;
    };
    auto lose = [](ENTITY* e) { e->lose(); };
    const Case cases[] = {
        {"lose a name", [](FACE* f) { return new TestSameKindTag(f, Id(3), 1); }, lose},
        {"lose a sweep tag with extra entries", sweep, lose},
        {"lose a name with nested names",
         [](FACE* f) {
             auto* top = new TestSameKindTag(f, Id(3), 1);
             new TestSameKindTag(new TestSameKindTag(top, Id(5), 2), Id(6), 3);
             return top;
         },
         lose},
        {"lose a matched mark", [](FACE* f) { return new TQxMatchedAttrib(f, Id(8), KRVTQxEmbeddedName(2), true); },
         lose},
        {"re-key a sweep tag",
         sweep, [](ENTITY* e) { static_cast<TQxSweepGenTagAttrib*>(e)->SetFeatureIdentifier(Id(5)); }},
        {"add a sweep extra", sweep, [](ENTITY* e) { static_cast<TQxSweepGenTagAttrib*>(e)->AddExtraProfileNumber(11); }},
        {"re-key a matched mark",
         [](FACE* f) { return new TQxMatchedAttrib(f, Id(8), KRVTQxEmbeddedName(2), true); },
         [](ENTITY* e) { static_cast<TQxMatchedAttrib*>(e)->SetFeatureIdentifier(Id(9)); }},
        // What the application's combiner does to nest names: the new name is made and
        // moved in the same bracket, so a roll must take it out from under the old one.
        {"nest a new name under a face's name", [](FACE* f) { return new TestSameKindTag(f, Id(3), 1); },
         [](ENTITY* e) { (new TestSameKindTag(static_cast<ATTRIB*>(e)->owner(), Id(7), 2))->move(e); }},
    };
    std::size_t face = 0;
    for (const Case& c : cases) {
        ENTITY* made = nullptr;
        FACE* f = Face(face++ % 6);
        ASSERT_TRUE(KRV::api_bracket([&] { made = c.make(f); }).ok());
        api_note_state(stream);
        FailEachCallUntilItSucceeds([&] { c.change(made); }, c.what);
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
        EXPECT_EQ(Mismatch(), "") << c.what << ", undone";
        ASSERT_TRUE(api_redo(1, stream).ok());
        EXPECT_EQ(Mismatch(), "") << c.what << ", redone";
    }
}

TEST_F(TableThroughFailure, AFailedLoseOfADuplicateMarkLeavesTheApplicationsEntry) {
    TQxDupAttrib* mark = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { mark = new TQxDupAttrib(Face(), KRVTQxGUID(KRVTQxGUID::eCreateNew)); }).ok());
    api_note_state(stream);
    for (int k = 0;; ++k) {
        const std::size_t removals = host->CallCount("RemoveFromQuickLookUpTable");
        KRV::test_fail_next_call(c_injected, k);
        const outcome o = KRV::api_bracket([&] { mark->lose(); });
        KRV::test_clear_hooks();
        if (o.ok()) {
            EXPECT_EQ(host->CallCount("RemoveFromQuickLookUpTable"), removals + 1);
            break;
        }
        EXPECT_EQ(host->CallCount("RemoveFromQuickLookUpTable"), removals) << "kernel call " << k << " failing";
    }
}

TEST_F(TableThroughFailure, AFailedRestoreLeavesTheTableAsItWas) {
    ASSERT_TRUE(KRV::api_bracket([&] {
                    new TestSameKindTag(Face(), Id(3), 1);
                    new TQxMatchedAttrib(Face(1), Id(4), KRVTQxEmbeddedName(2), true);
                }).ok());
    const std::vector<unsigned char> good = Save(bodies[0]);
    // The listed pointer (bytes 19 to 22) set to -1: the body then belongs to nothing,
    // which the restore finds only after it has fixed every record.
    std::vector<unsigned char> orphan = good;
    std::fill(orphan.begin() + 19, orphan.begin() + 23, 0xff);
    for (HISTORY_STREAM* into : {stream, static_cast<HISTORY_STREAM*>(nullptr)}) {
        const Table before = host->Table();
        EXPECT_FALSE(Restore(orphan, into).ok());
        EXPECT_TRUE(host->Table() == before) << (into != nullptr ? "into the history" : "into none");
    }
    // The same stream unbroken: its names join the table once, and leave with the model.
    ASSERT_TRUE(Restore(good, stream).ok());
    EXPECT_EQ(Mismatch(), "");
    EXPECT_EQ(host->Table().size(), 4u);
    api_del_entity(bodies.back());
    bodies.pop_back();
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(TableThroughFailure, ADetachedNameRestoredIntoAHistoryStaysOutOfTheTable) {
    TestFaceOnlyTag* name = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { name = new TestFaceOnlyTag(Face(), Id(3), 1); }).ok());
    auto* detached = static_cast<TQxNameTagAttrib*>(name->CopyNameToEntity(nullptr));
    ASSERT_NE(detached, nullptr);
    const std::vector<unsigned char> bytes = Save(detached);
    TQxNameTagAttrib::DeleteDetachedCopy(detached);
    const Table before = host->Table();
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), restored, stream).ok());
    EXPECT_TRUE(host->Table() == before);
    ASSERT_TRUE(KRV::api_bracket([&] { restored[0]->lose(); }).ok());
    EXPECT_TRUE(host->Table() == before);
}

TEST_F(TableThroughFailure, NestedNamesRestoreAndWalkUpToTheBoundAndNoFurther) {
    // One name on a face and each further one on the last: the face's attribute nesting
    // is the chain's length.
    std::vector<TestSameKindTag*> chain;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    ENTITY* on = Face();
                    for (int i = 0; i < KRV_MAX_RESTORED_ATTRIB_NESTING; ++i) {
                        chain.push_back(new TestSameKindTag(on, Id(1 + static_cast<std::uint32_t>(i % 7)), 1));
                        on = chain.back();
                    }
                }).ok());
    ASSERT_TRUE(Restore(Save(bodies[0]), stream).ok());
    FACE* restoredFace = TQxListed<FACE>(bodies.back(), api_get_faces)[0];
    auto* top = TestSameKindTag::FindOn(restoredFace);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Mismatch(), "");

    // The recursive walks: digest, deep equality, nested duplication, lose.
    std::vector<std::uint32_t> digest, original;
    top->AppendDigestValues(digest, 0xFFFFFFFFu);
    chain[0]->AppendDigestValues(original, 0xFFFFFFFFu);
    EXPECT_EQ(digest, original);
    {
        TQxNameTagAttribSetDeepCompare deep;
        EXPECT_TRUE(top->IsEqual(chain[0]));
    }
    ASSERT_TRUE(KRV::api_bracket([&] { top->DuplicateOnto(Face(1)); }).ok());
    EXPECT_EQ(Mismatch(), "");
    ASSERT_TRUE(KRV::api_bracket([&] { top->lose(); }).ok());
    EXPECT_EQ(Mismatch(), "");

    // One level more is refused with the kernel's error, and the table stays.
    ASSERT_TRUE(KRV::api_bracket([&] { new TestSameKindTag(chain.back(), Id(2), 1); }).ok());
    const Table before = host->Table();
    const outcome deeper = Restore(Save(bodies[0]), stream);
    EXPECT_EQ(deeper.error_number(), KRV_ERR_RESTORE_BAD_RECORD) << deeper.info();
    EXPECT_TRUE(host->Table() == before);
}

TEST_F(TableThroughFailure, ANameMadeOutsideAnyHistoryNeverEntersTheTable) {
    // Its loss is not recorded and frees it at once: an entry made for it would outlive it.
    const Table before = host->Table();
    set_logging(0);
    auto* name = new TestSameKindTag(Face(), Id(3), 1);
    EXPECT_TRUE(host->Table() == before);
    name->SetWord(2);
    EXPECT_TRUE(host->Table() == before);
    name->lose();
    set_logging(1);
    EXPECT_TRUE(host->Table() == before);
}
