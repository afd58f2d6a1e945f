/*
 * Changes attribute fields through their setters inside an undo bracket and checks what happens to
 * the fields and to the host's quick-lookup table. Each test makes its tags in one bracket, then
 * runs setters in later ones and compares table snapshots or counted host calls from before and
 * after. Faces and table come through the fixture, which reads them from its first body and its
 * host.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <functional>
#include <map>
#include <string>

#include "attributes/MatchedAttrib.h"
#include "attributes/SweepGenTagAttrib.h"

// Every change of an attribute's fields passes one door: the undo record first, then the
// change, then the quick-lookup entries. A failed record changes nothing, neither the
// fields nor the table.

using namespace attrib_test;

namespace {

class ChangeDoor : public BlockInHistory {
protected:
    std::vector<FACE*> Faces() const { return TQxListed<FACE>(bodies[0], api_get_faces); }
    std::multimap<KRVTQxQuickLookupIndex, const void*> Table() const { return host->Table(); }
};

} // namespace

TEST_F(ChangeDoor, AFailedUndoRecordLeavesFieldsAndTable) {
    ENTITY* face = Faces()[0];
    TQxSweepGenTagAttrib* sweep = nullptr;
    TestSameKindTag* tag = nullptr;
    TQxMatchedAttrib* mark = nullptr;
    KRV::api_bracket([&] {
        sweep = new TQxSweepGenTagAttrib(face, Id(3), Tag(2, 1, 0x2), 1);
        tag = new TestSameKindTag(face, Id(4), 1);
        mark = new TQxMatchedAttrib(face, Id(5), KRVTQxEmbeddedName(9), true);
    });
    // Closes the state that holds the tags' creation, so the setters below start from tags that an
    // earlier state already holds.
    api_note_state(stream);
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<bool()> unchanged;
    } cases[] = {
        {"identifier", [&] { tag->SetFeatureIdentifier(Id(7)); }, [&] { return tag->GetFeatureIdentifier() == Id(4); }},
        {"datum", [&] { tag->SetWord(2); }, [&] { return tag->Word() == 1; }},
        {"extra profile", [&] { sweep->AddExtraProfileNumber(8); }, [&] { return sweep->GetExtraProfileNumbers().empty(); }},
        {"mark identifier", [&] { mark->SetFeatureIdentifier(Id(6)); },
         [&] { return mark->GetFeatureIdentifier() == Id(5); }},
    };
    for (const auto& c : cases) {
        const auto before = Table();
        // Armed anew for every case, just before the bracket. The bracket's result must then be
        // not ok, which shows that the setter did meet the failure.
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
        EXPECT_FALSE(KRV::api_bracket([&] { c.change(); }).ok()) << c.what;
        EXPECT_TRUE(c.unchanged()) << c.what;
        EXPECT_EQ(Table(), before) << c.what;
    }
}

TEST_F(ChangeDoor, TheRegistrationGuardKeepsAChangeOutOfTheTable) {
    TestSameKindTag* tag = nullptr;
    KRV::api_bracket([&] { tag = new TestSameKindTag(Faces()[0], Id(4), 1); });
    const auto before = Table();
    const int token = 0;
    QuickLookupRegistrationGuard::Set(&token);
    KRV::api_bracket([&] { tag->SetFeatureIdentifier(Id(7)); });
    QuickLookupRegistrationGuard::Clear(&token);
    EXPECT_EQ(Table(), before);
}

TEST_F(ChangeDoor, OnlyTheKeysThatChangeMove) {
    TQxSweepGenTagAttrib* sweep = nullptr;
    KRV::api_bracket([&] { sweep = new TQxSweepGenTagAttrib(Faces()[0], Id(3), Tag(2, 1, 0x2), 1, {7}, {}, {}, {}, {}); });
    // Drops the calls the constructor made, so the counts below come from the setters alone. They
    // add up across both brackets: adding 8 beside 7 gives one new entry, and the guide number
    // leaves that total at 1.
    host->ClearCalls();
    KRV::api_bracket([&] { sweep->AddExtraProfileNumber(8); });
    EXPECT_EQ(host->CallCount("RemoveFromQuickLookUpTable"), 0u);
    EXPECT_EQ(host->CallCount("AddToQuickLookUpTable"), 1u);
    KRV::api_bracket([&] { sweep->AddGuideNumber(4); });  // no key changes
    EXPECT_EQ(host->CallCount("AddToQuickLookUpTable"), 1u);
    EXPECT_EQ(Mismatch(), "");
}
