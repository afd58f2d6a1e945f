/*
 * Checks foreign tags, which hold a key of at most 1,000 bytes and a 128-bit digest, through their
 * text form, digest, equality and stream form. Small helpers build keys as byte vectors, run the
 * text codec and move tags through in-memory streams. Saved writes a tag through the class itself,
 * while Stored writes the same fields by hand, so that a test can supply a length or digest that
 * disagrees with the text. The stream calls take no stream argument, so a stream_scope has to be
 * alive around them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "name/ForeignTag.h"
#include "name/ProgenitorForeign.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"
#include "tests/name/NameTestIds.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

// 0, 1, 2, ... wrapping at 256.
std::vector<unsigned char> Counting(std::size_t n) {
    std::vector<unsigned char> b(n);
    for (std::size_t i = 0; i < n; ++i) {
        b[i] = static_cast<unsigned char>(i);
    }
    return b;
}

// No digest is passed, so the tag computes its own from the key.
KRVTQxForeignTag TagOf(const std::vector<unsigned char>& key) {
    return KRVTQxForeignTag(static_cast<std::uint32_t>(key.size()), key.data());
}

std::string Encoded(const std::vector<unsigned char>& key) {
    char text[KRVTQxForeignTag::c_textBufferSize];
    std::uint32_t count = 0;
    EXPECT_TRUE(KRVTQxForeignTag::encode(key.data(), static_cast<std::uint32_t>(key.size()), text, sizeof text, count));
    // The count leaves out the terminating zero, so it has to equal the string length.
    EXPECT_EQ(std::strlen(text), count);
    return std::string(text, count);
}

// Decodes from a heap copy of exactly the text into a heap buffer of exactly `capacity`
// bytes, so a read or write past either is caught by the address sanitizer.
std::vector<unsigned char> Decoded(const std::string& text, std::uint32_t capacity) {
    const std::unique_ptr<char[]> in(new char[text.size() + 1]);
    std::memcpy(in.get(), text.data(), text.size());
    const std::unique_ptr<unsigned char[]> out(new unsigned char[capacity + 1]);
    std::uint32_t count = 0;
    KRVTQxForeignTag::decode(in.get(), static_cast<std::uint32_t>(text.size()), out.get(), capacity, count);
    return std::vector<unsigned char>(out.get(), out.get() + count);
}

std::vector<std::uint32_t> WordsOf(const KRVTQxGUID& g) {
    std::uint32_t w[4];
    g.GetGUID(w);
    return {w[0], w[1], w[2], w[3]};
}

// The line of the 45 bytes 0 .. 44, as a reference uuencoder writes it.
const std::string c_line45 = "M``$\"`P0%!@<(\"0H+#`T.#Q`1$A,4%187&!D:&QP='A\\@(2(C)\"4F)R@I*BLL\n";

// The entity list stays empty because a tag is written without reference to any entity.
std::vector<unsigned char> Saved(const KRVTQxForeignTag& tag) {
    ENTITY_LIST none;
    KRV::save_stream out(&none);
    KRV::stream_scope scope(out);
    KRVTQxForeignTag::WriteForeignTag(tag);
    return out.take_bytes();
}

// The field order has to match WriteForeignTag: four digest words, the key length, then the text.
// Nothing here checks that length fits text, which lets tests store contradictions.
std::vector<unsigned char> Stored(const KRVTQxGUID& digest, int length, const std::string& text) {
    ENTITY_LIST none;
    KRV::save_stream out(&none);
    KRV::stream_scope scope(out);
    std::uint32_t w[4];
    digest.GetGUID(w);
    // Words above 0x7FFFFFFF go out as negative ints and regain their value when the reader casts
    // them back to unsigned.
    for (const std::uint32_t word : w) {
        write_int(static_cast<int>(word));
    }
    write_int(length);
    write_string(text.data(), static_cast<int>(text.size()));
    return out.take_bytes();
}

// Reads a tag over `tag`; the kernel error number, or 0.
int Read(const std::vector<unsigned char>& bytes, KRVTQxForeignTag& tag) {
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    try {
        KRVTQxForeignTag::ReadForeignTag(tag);
    } catch (const vorn_exception& e) {
        return e.error_number();
    }
    return 0;
}

} // namespace

TEST(ForeignTag, TextFormIsTheUuencodeLineFormat) {
    struct Case { const char* why; std::vector<unsigned char> key; std::string text; };
    const Case cases[] = {
        {"abc", Bytes("abc"), std::string{35, 56, 54, 41, 67, '\n'}},
        {"no key, no text", {}, ""},
        {"one full line", Counting(45), c_line45},
        {"a line and one byte", Counting(46), c_line45 + "!+0``\n"},
    };
    // The first character of a line is 32 plus its number of key bytes, so 3 gives 35. The 24 bits
    // of "abc" split into the six-bit values 24, 22, 9 and 35, and adding 32 gives 56, 54, 41 and
    // 67.
    for (const Case& c : cases) {
        EXPECT_EQ(Encoded(c.key), c.text) << c.why;
        EXPECT_EQ(Decoded(c.text, 1000), c.key) << c.why;
    }
    // Exactly two lines, no empty one after them.
    EXPECT_EQ(Encoded(Counting(90)).size(), 124u);
    // A full line is 1 + 60 + 1 = 62 characters for 45 bytes. 1,000 bytes make 22 full lines,
    // 1,364 characters, and the last 10 bytes need 4 groups, 1 + 16 + 1 = 18 more.
    EXPECT_EQ(Encoded(Counting(1000)).size(), 1382u);
}

TEST(ForeignTag, EncodeRefusesATextThatWouldNotFit) {
    const std::vector<unsigned char> key = Counting(45);
    char text[63];
    std::uint32_t count = 7;
    // The 62 characters and the terminator fill the 63 bytes exactly.
    EXPECT_TRUE(KRVTQxForeignTag::encode(key.data(), 45, text, 63, count));
    EXPECT_EQ(count, 62u);
    // One byte less is refused as a whole: no partial line remains, and count drops from 62 to 0.
    EXPECT_FALSE(KRVTQxForeignTag::encode(key.data(), 45, text, 62, count));
    EXPECT_EQ(count, 0u);
    EXPECT_STREQ(text, "");
}

TEST(ForeignTag, DecodingStaysWithinTheTextAndTheKey) {
    struct Case { const char* why; std::string text; std::uint32_t capacity; std::vector<unsigned char> key; };
    // In "#86" the count says 3 bytes but only the values 24 and 22 are present; with two zeros
    // after them the group becomes 0x61, 0x60, 0x00. In the line feed case the valid line after
    // the 62 line feeds must not be reached.
    const Case cases[] = {
        // Missing characters count as blanks (0).
        {"short line", "#86", 1000, {0x61, 0x60, 0x00}},
        {"count character 0 ends the key", "`\n#86)C\n", 1000, {}},
        {"line feed where a line starts", std::string(62, '\n') + "#86)C\n", 1000, {}},
        {"key smaller than the text says", "#86)C\n", 2, {0x61, 0x62}},
        // A count character of 63 in a line of 62: the missing groups are zero.
        {"line longer than a line", "_" + std::string(61, '!'), 1000, [] {
             std::vector<unsigned char> k;
             // Each '!' stands for the value 1, and four of them give the bytes 0x04, 0x10, 0x41.
             // The 61 characters make 15 such groups with one left over.
             for (int g = 0; g < 15; ++g) {
                 k.insert(k.end(), {0x04, 0x10, 0x41});
             }
             k.insert(k.end(), {0x04, 0x00, 0x00});
             // The 16 groups yield 48 bytes, and the count of 63 is filled up with 15 zeros.
             k.resize(63, 0);
             return k;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decoded(c.text, c.capacity), c.key) << c.why;
    }
    // An oversize text: never more than the key holds.
    std::string huge;
    // 40 lines of 45 bytes describe 1,800 bytes, well over the capacity of 1,000.
    for (int i = 0; i < 40; ++i) {
        huge += c_line45;
    }
    EXPECT_EQ(Decoded(huge, 1000).size(), 1000u);
}

TEST(ForeignTag, DigestIsTheMd5OfTheTextFormAsBigEndianWords) {
    EXPECT_EQ(WordsOf(TagOf(Bytes("abc")).GetDigest()),
              (std::vector<std::uint32_t>{0xf7d754d1u, 0x49f43f3au, 0xacaaf40cu, 0xf48872d9u}));
    // An empty key has an empty text, so this is the MD5 of no bytes at all.
    EXPECT_EQ(WordsOf(TagOf({}).GetDigest()),
              (std::vector<std::uint32_t>{0xd41d8cd9u, 0x8f00b204u, 0xe9800998u, 0xecf8427eu}));
    const KRVTQxForeignTag tag = TagOf(Counting(300));
    // The hash comes from the digest, not from the key bytes, and stays within 16 bits although
    // its type is wider.
    EXPECT_EQ(tag.GetHash(), static_cast<std::int32_t>(tag.GetDigest().Hash()));
    EXPECT_LE(tag.GetHash(), 0xFFFF);
    EXPECT_GE(tag.GetHash(), 0);
}

TEST(ForeignTag, EqualityNeedsLengthDigestAndKeyBytes) {
    const std::vector<unsigned char> key = Bytes("face key 17");
    EXPECT_EQ(TagOf(key), TagOf(key));
    EXPECT_NE(TagOf(key), TagOf(Bytes("face key 18")));
    EXPECT_NE(KRVTQxForeignTag(), KRVTQxForeignTag()); // random digests
    EXPECT_EQ(KRVTQxForeignTag().GetKeyLength(), 0u);

    // The given digest is taken as it is, so only it tells these apart.
    const KRVTQxGUID digest(KRVTQxGUID::eCreateNew);
    const KRVTQxForeignTag given(static_cast<std::uint32_t>(key.size()), key.data(), digest);
    EXPECT_EQ(given.GetDigest(), digest);
    EXPECT_NE(given, TagOf(key));
    EXPECT_EQ(given, KRVTQxForeignTag(static_cast<std::uint32_t>(key.size()), key.data(), digest));

    const KRVTQxForeignTag tag = TagOf(key);
    EXPECT_TRUE(tag.IsFaceTag());
    EXPECT_FALSE(tag.IsEdgeTag());
    EXPECT_FALSE(tag.IsVertexTag());
}

TEST(ForeignTag, KeysAreCutTo1000BytesAndNeverReadPastThem) {
    // A source of exactly 1,000 bytes on the heap with a larger length claimed.
    const std::unique_ptr<unsigned char[]> source(new unsigned char[1000]);
    std::memcpy(source.get(), Counting(1000).data(), 1000);
    const KRVTQxForeignTag cut(5000, source.get());
    EXPECT_EQ(cut.GetKeyLength(), 1000u);
    // Equality includes the digest, so this also shows that the digest was computed from the cut
    // key and not from the claimed length.
    EXPECT_EQ(cut, TagOf(Counting(1000)));

    // A null source gives an empty key whatever length is claimed.
    EXPECT_EQ(KRVTQxForeignTag(5, nullptr).GetKeyLength(), 0u);
    const KRVTQxForeignTag shortKey = TagOf(Bytes("ab"));
    // The whole 1,000-byte buffer is readable through GetBytePtr, and the part behind the key has
    // to be zero.
    for (std::uint32_t i = 2; i < KRVTQxForeignTag::c_maxKeyLength; ++i) {
        ASSERT_EQ(shortKey.GetBytePtr()[i], 0) << i;
    }
}

TEST(ForeignTag, StreamFormReadsBackEqual) {
    // The lengths cover no text, a short line, exactly one full line and the largest key.
    for (const std::size_t n : {0u, 3u, 45u, 1000u}) {
        const KRVTQxForeignTag tag = TagOf(Counting(n));
        // This tag starts with a random digest, so it can equal `tag` only if the digest was read
        // as well.
        KRVTQxForeignTag back;
        ASSERT_EQ(Read(Saved(tag), back), 0) << n;
        EXPECT_EQ(back, tag) << n;
    }
    // The layout: digest words, length, text.
    const KRVTQxForeignTag abc = TagOf(Bytes("abc"));
    const std::vector<unsigned char> bytes = Saved(abc);
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    std::vector<std::uint32_t> words;
    for (int i = 0; i < 4; ++i) {
        words.push_back(static_cast<std::uint32_t>(read_int()));
    }
    EXPECT_EQ(words, WordsOf(abc.GetDigest()));
    EXPECT_EQ(read_int(), 3);
    int length = 0;
    // The caller owns the array that read_string returns, and its size comes back through length.
    const std::unique_ptr<char[]> text(read_string(length));
    EXPECT_EQ(std::string(text.get(), length), "#86)C\n");
    EXPECT_TRUE(in.at_end());
}

TEST(ForeignTag, ReaderKeepsTheStoredDigestAndBoundsTheKeyByTheStoredLength) {
    const KRVTQxGUID digest(KRVTQxGUID::eCreateNew);
    const std::string text100 = Encoded(Counting(100));
    struct Case { const char* why; int length; std::string text; std::vector<unsigned char> key; };
    const Case cases[] = {
        {"text longer than the key", 10, text100, Counting(10)},
        {"text shorter than the key", 10, Encoded(Counting(5)), [] {
             std::vector<unsigned char> k = Counting(5);
             k.resize(10, 0);
             return k;
         }()},
    };
    // The random digest belongs to neither text, so a reader that recomputed it would fail here.
    // The stored length alone sets the key size: 10 bytes remain of 100, and 5 bytes are padded to
    // 10.
    for (const Case& c : cases) {
        KRVTQxForeignTag tag;
        ASSERT_EQ(Read(Stored(digest, c.length, c.text), tag), 0) << c.why;
        EXPECT_EQ(tag.GetDigest(), digest) << c.why;
        EXPECT_EQ(std::vector<unsigned char>(tag.GetBytePtr(), tag.GetBytePtr() + tag.GetKeyLength()), c.key) << c.why;
        for (std::uint32_t i = tag.GetKeyLength(); i < KRVTQxForeignTag::c_maxKeyLength; ++i) {
            ASSERT_EQ(tag.GetBytePtr()[i], 0) << c.why << " byte " << i;
        }
    }
    // 1001 is one above the limit, and -1 would become a huge length if it were taken as unsigned.
    // Both have to fail before the tag is changed.
    for (const int length : {1001, -1}) {
        const KRVTQxForeignTag before = TagOf(Bytes("kept"));
        KRVTQxForeignTag tag = before;
        EXPECT_EQ(Read(Stored(digest, length, text100), tag), KRV_ERR_STREAM_BAD_VALUE) << length;
        EXPECT_EQ(tag, before) << length;
    }
}

TEST(ForeignProgenitorData, CarriesTheIdentifierAndTheTag) {
    const KRVTQxFeatureIdentifier id = Ident({{4, X}});
    const KRVTQxForeignTag tag = TagOf(Bytes("imported face"));
    const KRVTQxForeignProgenitorData data(id, tag);
    EXPECT_EQ(data.GetFeatureId(), id);
    EXPECT_EQ(data.GetForeignTag(), tag);
    KRVTQxForeignProgenitorData copy = data;
    EXPECT_EQ(copy.GetForeignTag(), tag);
    // The temporary is gone after this statement, so the assigned object must hold its own
    // identifier and key bytes. The 2,000-byte key was already cut when its tag was built.
    copy = KRVTQxForeignProgenitorData(Ident({{5, X}}), TagOf(Counting(2000)));
    EXPECT_EQ(copy.GetForeignTag().GetKeyLength(), 1000u);
    EXPECT_EQ(copy.GetFeatureId(), Ident({{5, X}}));
}
