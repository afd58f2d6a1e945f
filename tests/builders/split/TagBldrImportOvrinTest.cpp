/*
 * Tests the import tag builder from id text to numbered face tags. An id is four hex words,
 * optionally followed by an order and a count. The first test checks the parser on its own. The
 * fixture then puts import attributes on four squares, feeds them to the builder through the
 * host's annotated entities and progenitors, and reads the resulting tags as short strings. Each
 * case is undone before the next, which works because the imports and the builder's pass are noted
 * as separate states. The last test replaces GUIDs on faces that already have tags.
 */
#include <algorithm>
#include <memory>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "access/krvtq_NameUtil.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "builders/split/TagBldrImportOvrin.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/ImportTag.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Topology.h"
#include "testkit/BodyBench.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;
using Words = std::vector<std::uint32_t>;

// Splits a GUID into its four 32-bit words, first word first, to match the four fields of an id
// text.
Words WordsOf(const KRVTQxGUID& g) {
    std::uint32_t w[4];
    g.GetGUID(w);
    return {w[0], w[1], w[2], w[3]};
}

// Words follow strtoul with a 32-bit range whatever the platform's long is: a minus sign negates
// modulo 2^32, so -FFFFFFFF is 1, a larger magnitude clamps to FFFFFFFF even when negative, and a
// field without hex digits is 0. A false result does not mean untouched outputs: with four fields
// and a single number, the GUID is written and the sequence is not.
TEST(ImportIdText, ParsesByTheThirtyTwoBitRules) {
    constexpr std::uint32_t f = 0xFFFFFFFFu;
    // Order and count are signed decimals that clamp to these limits, so 99999999999 gives max and
    // -99999999999 gives min.
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::string text;
        bool result;
        std::optional<Words> guid;                              // none: unchanged
        std::optional<std::pair<std::int32_t, std::int32_t>> sequence; // none: unchanged
    };
    // Long enough that a parser cutting fields to a fixed buffer would lose the digit that follows
    // the zeros and read 0 instead of 1 or 9.
    const std::string zeros(65536, '0');
    // Blanks separate fields one by one. In "1-2-3-4  5 6" the second blank closes an empty order
    // field, which reads as 0, then 5 is the count and the 6 is ignored. A single trailing blank
    // opens an order with no count after it, so that text fails.
    const Case cases[] = {
        {"1a-2b-3c-4d", true, Words{0x1A, 0x2B, 0x3C, 0x4D}, {}},
        {"1a-2b-3c-4d 2 5", true, Words{0x1A, 0x2B, 0x3C, 0x4D}, {{2, 5}}},
        {"1a-2b-3c-4d 2", false, Words{0x1A, 0x2B, 0x3C, 0x4D}, {}},
        {"1a-2b-3c", false, {}, {}},
        {"", false, {}, {}},
        // The fourth field ends at the first blank, which opens it here: an empty field,
        // then "4d" holds no blank.
        {"0x1A-0X2B-3c- 4d", false, Words{0x1A, 0x2B, 0x3C, 0}, {}},
        {"0x1A-0X2B-3c-0x4d", true, Words{0x1A, 0x2B, 0x3C, 0x4D}, {}},
        {"  1a- \t2b-\n3c-4d", true, Words{0x1A, 0x2B, 0x3C, 0x4D}, {}},
        {"0-0-0--1", true, Words{0, 0, 0, f}, {}},
        {"0-0-0--FFFFFFFF", true, Words{0, 0, 0, 1}, {}},
        {"0-0-0--100000000", true, Words{0, 0, 0, f}, {}},
        {"123456789-000000001-+7-0x", true, Words{f, 1, 7, 0}, {}},
        {"1234567890123456789012345678901234567890-0-0-0", true, Words{f, 0, 0, 0}, {}},
        {"xyz-g1-0xg-0", true, Words{0, 0, 0, 0}, {}},
        {"1a-2b-3c-4d ", false, Words{0x1A, 0x2B, 0x3C, 0x4D}, {}},
        {"1-2-3-4 -5 +7", true, Words{1, 2, 3, 4}, {{-5, 7}}},
        {"1-2-3-4 99999999999 -99999999999", true, Words{1, 2, 3, 4}, {{max, min}}},
        {"1-2-3-4 2147483647 -2147483648", true, Words{1, 2, 3, 4}, {{max, min}}},
        {"1-2-3-4 x 8y", true, Words{1, 2, 3, 4}, {{0, 8}}},
        {"1-2-3-4  5 6", true, Words{1, 2, 3, 4}, {{0, 5}}},
        {"1-2-3-" + zeros + "1", true, Words{1, 2, 3, 1}, {}},
        {"1-2-3-4 " + zeros + "9 " + zeros, true, Words{1, 2, 3, 4}, {{9, 0}}},
        {"1-2-3-" + std::string(65536, 'f'), true, Words{1, 2, 3, f}, {}},
    };
    // Every word is non-zero, so an untouched GUID can be told from one that was parsed as zeros.
    const KRVTQxGUID before(0x0102030405060708ull, 0x090A0B0C0D0E0F10ull);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        KRVTQxGUID guid = before;
        // No case expects -7, so finding it afterwards means that the sequence was not written.
        KRVTQxOrderCountData sequence(-7, -7);
        EXPECT_EQ(TQxTagBldrImportOvrin::s_ParseIdString(c.text.c_str(), guid, sequence), c.result);
        EXPECT_EQ(WordsOf(guid), c.guid.value_or(WordsOf(before)));
        const auto expected = c.sequence.value_or(std::pair<std::int32_t, std::int32_t>{-7, -7});
        EXPECT_EQ(sequence.Order(), expected.first);
        EXPECT_EQ(sequence.Count(), expected.second);
    }
    KRVTQxGUID guid = before;
    KRVTQxOrderCountData sequence;
    // Null text answers false and leaves the GUID as it was, like a text with too few fields.
    EXPECT_FALSE(TQxTagBldrImportOvrin::s_ParseIdString(nullptr, guid, sequence));
    EXPECT_EQ(guid, before);
}

// Squares side by side along x (0: [0, 1]^2, 1: x in [2, 3], 2: x in [4, 5]) and one of side
// 2 below the origin (3: [-2, 0]^2), so squares 0 and 3 both have a corner at the origin.
class ImportTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        squares = {TQxBoxedSquare(0, 0, 1), TQxBoxedSquare(2, 0, 1), TQxBoxedSquare(4, 0, 1), TQxBoxedSquare(-2, -2, 2)};
        body = KRV::make_body(squares);
        roots = {body};
        // Closes the making of the body as a state of its own and prunes what lies before it, so
        // that the undo in a test goes back to the bare squares and no further.
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    void Release() override {
        // The step's records list the import attributes on the faces, so the step goes before the
        // body does.
        step.reset();
        body->lose();
    }

    // Each face's import tag attributes in chain order, as "first GUID word:flag".
    std::vector<std::string> Tags() const {
        // One string for each square, empty when it has no tag. A face with two tags reads like
        // "b:1 a:0": the GUID word in hex, the flag in decimal, and the newest tag first.
        std::vector<std::string> out;
        for (FACE* f : squares) {
            std::ostringstream os;
            for (TQxImportOvrinTagAttrib* t = TQxImportOvrinTagAttrib::FindOn(f); t != nullptr;
                 t = TQxImportOvrinTagAttrib::FindNextOn(t)) {
                const KRVTQxImportOvrinProgenitorId& id = t->GetProgenitorId();
                os << (os.tellp() > 0 ? " " : "") << std::hex << WordsOf(id.GetPrimaryData().GetUUID())[0] << std::dec
                   << ":" << id.GetTieIndex();
            }
            out.push_back(os.str());
        }
        return out;
    }

    std::vector<FACE*> squares;
    BODY* body = nullptr;
    std::vector<ENTITY*> roots;
    std::unique_ptr<KRV::modelling_step> step;
    const int context = 0;
};

// One import attribute to make: the index of its square, its id text and its point.
struct ImportTagAt {
    std::size_t square;
    const char* text;
    KRV::position point;
};

// Faces with the same id are numbered from 0 by growing distance from the point, not in host
// order. From left at x = -5 the squares 0, 1 and 2 begin 5, 7 and 9 away, so they get 0, 1 and 2
// although square 1 is listed first. In the case with two points, right would put square 1 nearer
// (3 against 5), but the left point came first and square 0 gets 0.
TEST_F(ImportTest, FacesSharingAnIdAreNumberedByThePointAndTheirDistance) {
    const KRV::position origin{0, 0, 0}, left{-5, 0.5, 0}, right{6, 0.5, 0};
    struct Case {
        const char* what;
        std::vector<ImportTagAt> tags; // in host order
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two faces, one at the point", {{1, "a-0-0-0", origin}, {0, "a-0-0-0", origin}}, {"a:0", "a:1", "", ""}},
        {"three faces, one at the point", {{2, "a-0-0-0", origin}, {0, "a-0-0-0", origin}, {1, "a-0-0-0", origin}},
         {"a:0", "a:1", "a:2", ""}},
        {"three faces, none at the point", {{1, "a-0-0-0", left}, {2, "a-0-0-0", left}, {0, "a-0-0-0", left}},
         {"a:0", "a:1", "a:2", ""}},
        {"two faces, both at the point", {{3, "a-0-0-0", origin}, {0, "a-0-0-0", origin}}, {"a:0", "", "", "a:1"}},
        {"the first point of an id counts", {{1, "a-0-0-0", left}, {0, "a-0-0-0", right}}, {"a:0", "a:1", "", ""}},
        // Square 0's first import tag attribute is its newest, the one of id b: the flag
        // its id-a tag earns goes there.
        {"a face with two import tags",
         {{0, "a-0-0-0", right}, {0, "b-0-0-0", right}, {2, "a-0-0-0", right}}, {"b:1 a:0", "", "a:0", ""}},
        {"an id that does not parse skips that tag only",
         {{0, "a-0-0-0", origin}, {1, "a-0", origin}, {1, "a-0-0-0", origin}}, {"a:0", "a:1", "", ""}},
        // Same GUID and order, other counts: one point, two face lists; the numbered list
        // is the one of the key that entered first, which has one face.
        {"counts differ", {{0, "a-0-0-0 1 2", origin}, {1, "a-0-0-0 1 3", origin}, {2, "a-0-0-0 1 3", origin}},
         {"a:0", "a:0", "a:0", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        step = std::make_unique<KRV::modelling_step>();
        std::vector<std::vector<ENTITY*>> perSquare(squares.size());
        // Squares in order of first mention. A square with two import tags is given to the host
        // once, with both attributes in one progenitor record.
        std::vector<std::size_t> order;
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
            for (const ImportTagAt& t : c.tags) {
                perSquare[t.square].push_back(new IMPORT_ATTRIB_TAG(squares[t.square], t.text, t.point));
                if (std::find(order.begin(), order.end(), t.square) == order.end()) order.push_back(t.square);
            }
        }));
        // The address of the case serves as the context, so the host keeps the entities of one
        // case apart from those of the others.
        const void* ctx = &c;
        // An edge among the annotated entities is passed by.
        host->AddAnnotatedEntity(ctx, squares[0]->loop()->start()->edge());
        for (std::size_t s : order) {
            host->AddAnnotatedEntity(ctx, squares[s]);
            host->AddProgenitor(ctx, squares[s], step->record<ImportProgenitor>({0, {}, perSquare[s], {}}));
        }
        // Makes the import attributes a state of their own; without it the undo of two states
        // below would go back too far.
        api_note_state(stream);
        TQxTagBldrImportOvrin builder(0);
        ExpectFailedPassesChangeNothing(*host, roots, [&] {
            return TQxRunChange<TQxOnError::eAnswerFalse>([&] { builder.ProcessAnnotatedEntities(ctx); });
        });
        EXPECT_EQ(Tags(), c.expected);
        // The exists query has to agree with the tags just read: true for exactly the squares
        // whose string is not empty.
        for (std::size_t s = 0; s < squares.size(); ++s)
            EXPECT_EQ(TQxTagBldrImportOvrin::s_OvrinTagExist(squares[s]), !c.expected[s].empty());
        // Next case on clean faces.
        api_note_state(stream);
        // Two states go back: the builder's pass, noted just above, and the import attributes
        // before it.
        ASSERT_TRUE(api_undo(2, stream).ok());
        // Dropped once the undo has taken back the attributes that its records list; the next case
        // makes a new step.
        step.reset();
        EXPECT_EQ(Tags(), std::vector<std::string>(squares.size()));
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
    EXPECT_FALSE(TQxTagBldrImportOvrin::s_OvrinTagExist(nullptr));
}

// Replacement writes the GUID alone. The faces start with words 5, 6, 7 and 8, sequence (2, 5) and
// flag 3, and the last two have to survive each call.
TEST_F(ImportTest, ReplacingTheGuidKeepsSequenceAndFlag) {
    const KRVTQxImportOvrinPrimaryData primary(KRVTQxGUID(0x0000000500000006ull, 0x0000000700000008ull),
                                               KRVTQxOrderCountData(2, 5));
    ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        for (std::size_t s = 0; s < 3; ++s)
            new TQxImportOvrinTagAttrib(squares[s], Id(4), KRVTQxImportOvrinProgenitorId(primary, 3));
    }));
    api_note_state(stream);
    const std::vector<std::string> start{"5:3", "5:3", "5:3", ""};
    ASSERT_EQ(Tags(), start);

    // Three ways to change nothing: a text that parses to four zero words, one with too few
    // fields, and one whose GUID is readable but whose lone order makes the parse fail.
    for (const char* unchanged : {"0-0-0-0", "1a-2b", "1a-2b-3c-4d 1"}) {
        TQxTagBldrImportOvrin::s_ReplaceUUIDsOnFaceTags(unchanged, body);
        EXPECT_EQ(Tags(), start) << unchanged;
    }
    // A null text or a null body is accepted and leaves the faces alone.
    TQxTagBldrImportOvrin::s_ReplaceUUIDsOnFaceTags(nullptr, body);
    TQxTagBldrImportOvrin::s_ReplaceUUIDsOnFaceTags("1a-2b-3c-4d", nullptr);
    EXPECT_EQ(Tags(), start);

    // The second face's bracket fails: the other faces still change.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, 1);
    // Each face is changed in its own bracket, so the failure costs square 1 its new GUID and
    // nothing else: squares 0 and 2 read 1a:3 and square 1 stays 5:3.
    TQxTagBldrImportOvrin::s_ReplaceUUIDsOnFaceTags("1a-2b-3c-4d", body);
    KRV::test_clear_hooks();
    EXPECT_EQ(Tags(), (std::vector<std::string>{"1a:3", "5:3", "1a:3", ""}));
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");

    // The 9 9 in the text is parsed but not stored. This call also brings square 1, left behind by
    // the failure, up to the new GUID.
    TQxTagBldrImportOvrin::s_ReplaceUUIDsOnFaceTags("1a-2b-3c-4d 9 9", body);
    // Stops at three because square 3 has no tag, and the lookup result is dereferenced without a
    // test.
    for (std::size_t s = 0; s < 3; ++s) {
        const KRVTQxImportOvrinProgenitorId& id = KRVTQxNameUtil::GetOvrinTag(squares[s])->GetProgenitorId();
        EXPECT_EQ(WordsOf(id.GetPrimaryData().GetUUID()), (Words{0x1A, 0x2B, 0x3C, 0x4D}));
        EXPECT_EQ(id.GetPrimaryData().GetSequenceId(), KRVTQxOrderCountData(2, 5));
        EXPECT_EQ(id.GetTieIndex(), 3u);
    }
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

} // namespace
