/*
 * Checks the lookup of environment variables, the GUID helpers, and the conversion between wide
 * text and code page 1252. The expected values are written out by hand in tables, so the functions
 * are not measured against themselves, except where widening and narrowing must cancel out. Long
 * texts are tried with a special character at each position, because the position must not affect
 * the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/CodePage.h"
#include "platform/system/Environment.h"
#include "platform/system/Uuid.h"

namespace {

// Takes unsigned values because a braced list of char would reject constants such as 0x80 as
// narrowing where char is signed.
std::string Bytes(std::initializer_list<unsigned char> b) {
    return std::string(b.begin(), b.end());
}

// Builds text from raw units, so lone surrogates can be written, which a string literal does not
// allow. 0x1F600 stays one unit only where wchar_t has 32 bits.
std::wstring Wide(std::initializer_list<std::uint32_t> units) {
    std::wstring s;
    for (const std::uint32_t u : units) {
        s.push_back(static_cast<wchar_t>(u));
    }
    return s;
}

} // namespace

TEST(Environment, AVariableWithAnEmptyValueExists) {
    ::setenv("DWTQ_SYSTEM_TEST_EMPTY", "", 1);
    ::unsetenv("DWTQ_SYSTEM_TEST_UNSET");
    EXPECT_TRUE(dwtq_sys::EnvironmentVariableExists("DWTQ_SYSTEM_TEST_EMPTY"));
    EXPECT_FALSE(dwtq_sys::EnvironmentVariableExists("DWTQ_SYSTEM_TEST_UNSET"));
    EXPECT_FALSE(dwtq_sys::EnvironmentVariableExists(nullptr));
}

TEST(Uuid, NilRecords) {
    dwtq_sys::GUID g{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_FALSE(dwtq_sys::UuidIsNil(g));
    dwtq_sys::UuidCreateNil(g);
    EXPECT_TRUE(dwtq_sys::UuidIsNil(g));
    // Sets a single bit in the last byte, so a test that stopped before the end of the record
    // would still call it nil.
    g.Data4[7] = 1;
    EXPECT_FALSE(dwtq_sys::UuidIsNil(g));
}

TEST(Uuid, RandomGuidsAreVersion4AndDistinct) {
    dwtq_sys::GUID a{}, b{};
    ASSERT_TRUE(dwtq_sys::CoCreateGuid(a));
    ASSERT_TRUE(dwtq_sys::CoCreateGuid(b));
    // The top four bits of Data3 hold the version, 4 for random GUIDs. The top two bits of
    // Data4[0] hold the variant, binary 10, which is 2.
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] >> 6, 2);
    EXPECT_FALSE(dwtq_sys::UuidIsNil(a));
    // Comparing raw bytes is valid because the fields of 4, 2, 2 and 8 bytes leave no padding
    // between them.
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
}

// Hand-derived from the reference algorithm (see the GUID tests for the rule):
// the record's bytes run Data1 least significant first, Data2, Data3, Data4.
TEST(Uuid, HashFollowsTheReferenceIncludingThe16BitWrap) {
    // The expected value is y * 256 + x, where c0 sums the bytes, c1 sums the successive c0, x is
    // -c1 mod 255 and y is (c1 - c0) mod 255. For byte 0 = 1, c0 is 1 and c1 is 16, so x = 239, y
    // = 15 and the hash is 15 * 256 + 239 = 4079.
    struct Case { dwtq_sys::GUID g; std::uint16_t want; };
    const Case cases[] = {
        {{0, 0, 0, {}}, 0},
        {{1, 0, 0, {}}, 4079},                       // byte 0 = 1
        {{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}}, 254},  // byte 15 = 1
        {{0, 0x0100, 0, {}}, 2804},                  // byte 5: c0 = 1, c1 = 11 -> x = 244, y = 10
        {{0, 0, 1, {}}, 2549},                       // byte 6: c1 = 10 -> x = 245, y = 9
        // every byte 0xFF: c1 = 34680 wraps to -30856, c0 = 4080
        {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, 65025},
        // byte 0 = 0x80 only: c0 = 128, c1 = 2048 -> x = (-2048 mod 255) = 247, y = 1920 mod 255 = 135
        {{0x80, 0, 0, {}}, 34807},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dwtq_sys::UuidHash(c.g), c.want) << c.g.Data1;
    }
}

TEST(CodePage, NarrowsByCodePage1252) {
    struct Case { const char* why; std::wstring in; std::string out; };
    // The explicit length 4 keeps the text after the embedded NUL, where a plain literal would
    // end. The character 0x80 becomes '?' because byte 0x80 stands for the euro sign, while 0x81
    // has no character of its own and passes through.
    const Case cases[] = {
        {"empty", L"", ""},
        {"ASCII with a NUL inside", std::wstring(L"a\0b~", 4), std::string("a\0b~", 4)},
        {"Latin-1 part", Wide({0xA0, 0xE9, 0xFF}), Bytes({0xA0, 0xE9, 0xFF})},
        {"the 0x80 row", Wide({0x20AC, 0x201A, 0x0192, 0x2122, 0x0178}), Bytes({0x80, 0x82, 0x83, 0x99, 0x9F})},
        {"bytes without a character keep their control code", Wide({0x81, 0x8D, 0x8F, 0x90, 0x9D}),
         Bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D})},
        {"other control codes of that row", Wide({0x80, 0x9F}), "??"},
        {"outside the code page", Wide({0x100, 0x65E5, 0xFFFD}), "???"},
        {"a surrogate pair is one character", Wide({L'a', 0xD83D, 0xDE00, L'b'}), "a?b"},
        {"lone surrogates", Wide({0xDE00, 0xD83D}), "??"},
        {"beyond the BMP as one unit", Wide({0x1F600}), "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dwtq_sys::WideCharToMultiByte(c.in), c.out) << c.why;
    }
}

// Every byte widens to the character that narrows back to it.
TEST(CodePage, WideningInvertsNarrowingOverEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::wstring wide = dwtq_sys::MultiByteToWideChar(all);
    // One unit per byte. It must hold before the fixed positions below are read, so a mismatch
    // ends the test here.
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide[0x80], static_cast<wchar_t>(0x20AC));
    EXPECT_EQ(wide[0xE9], static_cast<wchar_t>(0xE9));
    EXPECT_EQ(dwtq_sys::WideCharToMultiByte(wide), all);
}

// The ASCII fast path works on blocks; characters that need the table, and a
// pair split by a block boundary, must come out the same anywhere.
TEST(CodePage, LongTextNarrowsTheSameAtEveryPosition) {
    struct Unit { wchar_t in; char out; };
    // The value -1 sets every bit of the unit. Where wchar_t is signed it is negative, so a range
    // check that looked only at the upper limit would take it for ASCII.
    const Unit units[] = {
        {static_cast<wchar_t>(0x20AC), static_cast<char>(0x80)},
        {static_cast<wchar_t>(0xE9), static_cast<char>(0xE9)},
        {static_cast<wchar_t>(0x100), '?'},
        {static_cast<wchar_t>(-1), '?'},
        {L'\0', '\0'},
    };
    for (std::size_t at = 0; at < 200; ++at) {
        for (const Unit& u : units) {
            std::wstring in(200, L'x');
            std::string want(200, 'x');
            in[at] = u.in;
            want[at] = u.out;
            EXPECT_EQ(dwtq_sys::WideCharToMultiByte(in), want) << at << " unit " << static_cast<long>(u.in);
        }

        std::wstring pair(200, L'y');
        pair[at] = static_cast<wchar_t>(0xD83D);
        // The low half is inserted, not overwritten, so the input grows to 201 units while the
        // result stays at 200 bytes: the pair becomes one '?'. At position 199 the insertion point
        // is the end of the string, which insert allows.
        pair.insert(pair.begin() + static_cast<std::ptrdiff_t>(at) + 1, static_cast<wchar_t>(0xDE00));
        std::string pairWant(200, 'y');
        pairWant[at] = '?';
        EXPECT_EQ(dwtq_sys::WideCharToMultiByte(pair), pairWant) << at;
    }
}
