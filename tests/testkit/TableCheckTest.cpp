#include <gtest/gtest.h>

#include <vector>

#include "name/TagUtil.h"
#include "testkit/RecordingHost.h"
#include "testkit/TableCheck.h"
#include "tests/name/NameTestIds.h"

namespace {

// Attributes stand in by address only; the table never looks behind them.
alignas(8) char g_attribs[4];
TQxNameTagAttrib* Tag(int i) { return reinterpret_cast<TQxNameTagAttrib*>(&g_attribs[i]); }

KRVTQxQuickLookupIndex Key(std::uint32_t node, std::int32_t datum) {
    return KRVTQxQuickLookupIndex(Ident({{node, X}}), datum);
}

} // namespace

// The check answers as an empty difference does, also where the table's own key order
// would let a GUID stand for an entry it is not, and where a repeated expected entry
// makes the counts agree.
TEST(TableCheckTest, TheTableHoldsExactlyWhenThereIsNoDifference) {
    TQxRecordingHost host;
    TagUtil::set_tag_callbacks(&host);
    KRVTQxGUID guid = KRVTQxGUID::c_nil;
    const std::uint32_t words[4] = {1, 2, 3, 4};
    guid.SetGUID(words);
    auto withGuid = [&](std::uint32_t node, std::int32_t datum) {
        KRVTQxQuickLookupIndex key = Key(node, datum);
        key.SetGuid(guid);
        return key;
    };
    ASSERT_TRUE(TagUtil::AddToQuickLookUpTable(withGuid(1, 5), Tag(0)));
    ASSERT_TRUE(TagUtil::AddToQuickLookUpTable(Key(3, 5), Tag(1)));
    ASSERT_TRUE(TagUtil::AddToQuickLookUpTable(Key(3, 5), Tag(2)));
    TagUtil::set_tag_callbacks(nullptr);
    using Entries = std::vector<TQxRecordingHost::Entry>;
    const struct {
        Entries expected;
        bool holds;
    } cases[] = {
        {{{Key(3, 5), Tag(2)}, {withGuid(1, 5), Tag(0)}, {Key(3, 5), Tag(1)}}, true},
        {{{withGuid(2, 5), Tag(0)}, {Key(3, 5), Tag(1)}, {Key(3, 5), Tag(2)}}, false}, // the GUID, another id
        {{{withGuid(1, 6), Tag(0)}, {Key(3, 5), Tag(1)}, {Key(3, 5), Tag(2)}}, false}, // another datum
        {{{withGuid(1, 5), Tag(0)}, {Key(3, 5), Tag(1)}, {Key(3, 5), Tag(1)}}, false}, // one twice, one left
        {{{withGuid(1, 5), Tag(0)}, {Key(3, 5), Tag(1)}}, false},
        {{{withGuid(1, 5), Tag(0)}, {Key(3, 5), Tag(1)}, {Key(3, 5), Tag(2)}, {Key(3, 5), Tag(3)}}, false},
        {{{withGuid(1, 5), Tag(0)}, {Key(3, 5), Tag(1)}, {Key(4, 5), Tag(2)}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TQxTableHolds(host, c.expected), c.holds) << host.TableDifference(c.expected);
        EXPECT_EQ(host.TableDifference(c.expected).empty(), c.holds);
    }
    EXPECT_TRUE(TQxTableHolds(TQxRecordingHost(), {}));
}
