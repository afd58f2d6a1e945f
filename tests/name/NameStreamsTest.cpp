/*
 * Checks that the stream readers for name values give back what the matching writers stored, and
 * that a malformed stream raises the expected kernel error without changing the target. Bytes come
 * from a write callback run on a save stream, or from a plain list of integers, and are then read
 * back through a restore stream. The read and write functions take no stream argument, so both
 * directions work inside a stream scope. Failure cases wrap the read so that it checks the value
 * and then passes the exception on to be turned into a number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "name/NameStreams.h"
#include "name/TagUtil.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"
#include "testkit/RecordingHost.h"
#include "tests/name/NameTestIds.h"

namespace {

// Stands right after a record. A reader that takes one integer too few or too many makes the next
// read_int miss this value.
constexpr int c_sentinel = 0x5EA1;

// The scope must be open before the callback runs, since the write functions find their stream
// through it. The entity list and the stream are locals, so only the returned bytes outlive the
// call.
std::vector<unsigned char> Saved(const std::function<void()>& write) {
    ENTITY_LIST none;
    KRV::save_stream out(&none);
    KRV::stream_scope scope(out);
    write();
    return out.take_bytes();
}

// Values go through write_int, so the bytes carry the stream's own integer encoding. An empty list
// gives a stream from which not even a count can be read.
std::vector<unsigned char> Integers(std::initializer_list<int> values) {
    return Saved([&] {
        for (const int v : values) {
            write_int(v);
        }
    });
}

// Runs `read` on a restore stream over the bytes.
void Restored(const std::vector<unsigned char>& bytes, const std::function<void()>& read) {
    // The stream is built on the vector's pointer and size, so the bytes must stay alive until the
    // read ends. An exception from the read leaves through here, and the scope is closed on the
    // way.
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    read();
}

// The kernel error number a read raises; 0 when it raises none.
int ErrorOf(const std::vector<unsigned char>& bytes, const std::function<void()>& read) {
    try {
        Restored(bytes, read);
    } catch (const vorn_exception& e) {
        // Other exception types are not caught and fail the test directly.
        return e.error_number();
    }
    return 0;
}

KRVTQxGUID Words(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
    KRVTQxGUID g(KRVTQxGUID::eCreateNil);
    const std::uint32_t words[4] = {w0, w1, w2, w3};
    g.SetGUID(words);
    return g;
}

// A read of `start` by `read` that must fail and leave the value as it was.
template <class T, class Read>
std::function<void()> FailsKeeping(const T& start, Read read) {
    // Captures copies, because the case tables keep the returned function after the arguments are
    // gone. Each run starts from a fresh copy of the start value.
    return [start, read] {
        T value = start;
        try {
            read(value);
        } catch (const vorn_exception&) {
            EXPECT_TRUE(value == start);
            // Without the rethrow ErrorOf would see a normal return and report 0 instead of the
            // error number.
            throw;
        }
    };
}

class NameStreamsTest : public ::testing::Test {
protected:
    // The registered host is a local of the test body, so its pointer must not stay registered for
    // a later test.
    void TearDown() override { TagUtil::set_tag_callbacks(nullptr); }
};

} // namespace

TEST(NameStreams, EveryFormReadsBackWhatWasWrittenAndNothingMore) {
    // The values sit at the edges: high bits set, all ones, and an enum code of 0xFFFF, so sign or
    // width mistakes in the round trip would show.
    const KRVTQxEmbeddedName name(0xFFFFFFFEu);
    KRVTQxGenTag tag;
    tag.SetProfilePathDumTag(0x12345, 0xFFFFFFFFu, 0x80000004u);
    const KRVTQxGUID guid = Words(0x80000000u, 1, 0xFFFFFFFFu, 0x7FFFFFFF);
    KRVTQxHoleTag hole;
    hole.SetCenterPointNumber(0x80000001u);
    hole.SetHoleEntity(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(0xFFFF));
    const KRVTQxFeatureIdentifier id = Ident({{5, X}, {0xFFFFFFFFu, 3}});
    const std::vector<unsigned char> bytes = Saved([&] {
        write_embedded_name(name);
        write_gen_tag(tag);
        write_guid(guid);
        write_hole_tag(hole);
        write_feature_identifier(id);
        write_feature_identifier(KRVTQxFeatureIdentifier());
        write_int(c_sentinel);
    });

    // Switched after writing and before reading. The profile number 0x12345 needs more than 16
    // bits, so a reader that applied this setting would return a different tag.
    KRVTQxGenTag16Control::GenTag16(); // stored numbers are not cut
    Restored(bytes, [&] {
        KRVTQxEmbeddedName nameBack;
        read_embedded_name(nameBack);
        EXPECT_EQ(nameBack, name);
        KRVTQxGenTag tagBack;
        read_gen_tag(tagBack);
        EXPECT_EQ(tagBack, tag);
        KRVTQxGUID guidBack(KRVTQxGUID::eCreateNil);
        read_guid(guidBack);
        EXPECT_EQ(guidBack, guid);
        KRVTQxHoleTag holeBack;
        read_hole_tag(holeBack);
        EXPECT_EQ(holeBack, hole);
        KRVTQxFeatureIdentifier idBack;
        read_feature_identifier(idBack, 38);
        EXPECT_EQ(idBack, id);
        // The empty identifier is the single integer 0.
        EXPECT_EQ(read_int(), 0);
        EXPECT_EQ(read_int(), c_sentinel);
    });
    // The setting is static and would otherwise carry over into later tests.
    KRVTQxGenTag16Control::GenTag32();
}

TEST(NameStreams, FeatureIdentifiersBelowVersion7HaveAnIntegerBeforeTheCount) {
    struct Case { int version; std::vector<unsigned char> bytes; };
    // At version 6 the 99 is passed over, 1 is the count and (5, -1) the pair; at version 7 the
    // count comes first. The -1 comes back as the unsigned X.
    const Case cases[] = {{6, Integers({99, 1, 5, -1, c_sentinel})}, {7, Integers({1, 5, -1, c_sentinel})}};
    for (const Case& c : cases) {
        Restored(c.bytes, [&] {
            KRVTQxFeatureIdentifier id = Ident({{8, 1}}); // what the identifier held stays in front
            read_feature_identifier(id, c.version);
            EXPECT_EQ(id, Ident({{8, 1}, {5, X}})) << "version " << c.version;
            EXPECT_EQ(read_int(), c_sentinel);
        });
    }
}

TEST(NameStreams, HostileOrTruncatedStreamsFailWithTheKernelErrorAndLeaveTheValue) {
    struct Case { const char* why; std::vector<unsigned char> bytes; std::function<void()> read; int error; };
    const auto identifier = [](int version) {
        // The identifier starts with one pair and the reader appends to what is there, so elements
        // read before the failure must not remain.
        return FailsKeeping(Ident({{8, 1}}),
                            [version](KRVTQxFeatureIdentifier& id) { read_feature_identifier(id, version); });
    };
    // The two count errors differ by when they are found. 0x7FFFFFFF with two integers left is
    // refused as a bad value, while a count of 2 with three integers left gets as far as the
    // second element and then runs out.
    const Case cases[] = {
        {"negative count", Integers({-1, 5, 6}), identifier(38), KRV_ERR_STREAM_BAD_VALUE},
        {"count beyond the stream", Integers({0x7FFFFFFF, 5, 6}), identifier(38), KRV_ERR_STREAM_BAD_VALUE},
        {"count of two, one element", Integers({2, 5, 6, 7}), identifier(38), KRV_ERR_STREAM_TRUNCATED},
        {"no count", Integers({}), identifier(38), KRV_ERR_STREAM_TRUNCATED},
        {"old layout, no count", Integers({99}), identifier(6), KRV_ERR_STREAM_TRUNCATED},
        {"gen tag of two integers", Integers({1, 2}),
         FailsKeeping(KRVTQxGenTag(), [](KRVTQxGenTag& tag) { read_gen_tag(tag); }), KRV_ERR_STREAM_TRUNCATED},
        {"GUID of three integers", Integers({1, 2, 3}),
         FailsKeeping(Words(4, 4, 4, 4), [](KRVTQxGUID& guid) { read_guid(guid); }), KRV_ERR_STREAM_TRUNCATED},
        {"hole tag without its code", Integers({1}),
         FailsKeeping(KRVTQxHoleTag(), [](KRVTQxHoleTag& hole) { read_hole_tag(hole); }), KRV_ERR_STREAM_TRUNCATED},
        {"a real where the name stands", Saved([] { write_real(1.5); }),
         FailsKeeping(KRVTQxEmbeddedName(3), [](KRVTQxEmbeddedName& name) { read_embedded_name(name); }),
         KRV_ERR_STREAM_WRONG_KIND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.bytes, c.read), c.error) << c.why;
    }
}

TEST_F(NameStreamsTest, LegacyNameRecordSkipsTheGuidByTheServiceSetting) {
    // A service that reads the extended GUID itself, as the application does.
    struct Reading : TQxRecordingHost {
        // The base call records the visit for CallCount; the loop then takes the four GUID
        // integers off the current stream, which leaves 42 next.
        void ReadOutExtendedGuid() override {
            TQxRecordingHost::ReadOutExtendedGuid();
            for (int i = 0; i < 4; ++i) {
                read_int();
            }
        }
    };
    Reading host;
    TagUtil::set_tag_callbacks(&host);
    for (const bool curtailed : {true, false}) {
        // When curtailed, the reader passes over the four GUID integers itself and the host is not
        // called. Otherwise the host must consume them. Both ways end at name 42, with 7 read as
        // the record's last integer.
        host.SetAnswer("GUIDSavingSettingIsCurtailed", curtailed);
        // Calls are counted per pass, so the record of the previous pass has to go.
        host.ClearCalls();
        Restored(Integers({1, 2, 3, 4, 42, 7, c_sentinel}), [] {
            KRVTQxEmbeddedName name;
            read_legacy_name_record(name);
            EXPECT_EQ(name, KRVTQxEmbeddedName(42));
            EXPECT_EQ(read_int(), c_sentinel);
        });
        EXPECT_EQ(host.CallCount("ReadOutExtendedGuid"), curtailed ? 0u : 1u);
    }
    host.SetAnswer("GUIDSavingSettingIsCurtailed", true);
    // The name 42 is present but the integer after it is missing, so the target must still hold 5:
    // the name may be stored only once the whole record has been read.
    EXPECT_EQ(ErrorOf(Integers({1, 2, 3, 4, 42}),
                      FailsKeeping(KRVTQxEmbeddedName(5),
                                   [](KRVTQxEmbeddedName& name) { read_legacy_name_record(name); })),
              KRV_ERR_STREAM_TRUNCATED);
}

TEST_F(NameStreamsTest, LegacyNameRecordWithoutAServiceFailsInsteadOfReadingTheGuidAsTheName) {
    // The record is complete, so the error comes from the absent service and not from running out
    // of data. This relies on no callbacks being registered when the test starts.
    EXPECT_EQ(ErrorOf(Integers({1, 2, 3, 4, 42, 7}),
                      FailsKeeping(KRVTQxEmbeddedName(5),
                                   [](KRVTQxEmbeddedName& name) { read_legacy_name_record(name); })),
              KRV_ERR_RESTORE_BAD_RECORD);
}
