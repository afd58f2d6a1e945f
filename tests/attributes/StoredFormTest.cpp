/*
 * Attributes are put on a face of a block, saved and restored through the kernel's entity list
 * calls, then compared with the originals. RoundTrip does this once per attribute class, taking
 * the construction and the comparison as callbacks. The second test leaves the model out and feeds
 * hand-written integers straight to a fields struct at chosen versions, which pins down where the
 * layout changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/kernel/Topology.h"
#include "testkit/TestNameTags.h"

namespace {

// The two elements differ on purpose: the first has 0xFFFFFFFF as its array element, which a
// stored -1 reads back as, and the second has the ordinary value 7.
KRVTQxFeatureIdentifier Id(std::uint32_t a, std::uint32_t b) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(a, 0xFFFFFFFFu));
    id.push_back(KRVTQxFeatureId(b, 7));
    return id;
}

// Saves a block carrying one attribute made by `make`, restores it, and hands the
// restored attribute of the same class to `check`.
void RoundTrip(const std::function<ATTRIB*(ENTITY*)>& make, const std::function<void(ATTRIB*, ATTRIB*)>& check) {
    BODY* body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ATTRIB* original = make(body->lump()->shell()->face());
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    // A failed ASSERT returns from this helper only, so the calling test goes on to its next
    // attribute class.
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    ENTITY_LIST back;
    const outcome result = api_restore_entity_list(bytes.data(), bytes.size(), back);
    ASSERT_TRUE(result.ok()) << result.info();
    auto* restoredBody = static_cast<BODY*>(back[0]);
    ATTRIB* restored = find_leaf_attrib(restoredBody->lump()->shell()->face(), original->identity(0));
    ASSERT_NE(restored, nullptr) << original->type_name();
    // Both attributes hang on their bodies, so the check has to run before either body is lost.
    check(original, restored);
    restoredBody->lose();
    body->lose();
}

} // namespace

TEST(StoredForm, EveryLevelRoundTrips) {
    RegisterTestNameTags();
    const KRVTQxFeatureIdentifier id = Id(5, 6);
    auto sameTag = [&](ATTRIB* a, ATTRIB* b) {
        EXPECT_STREQ(a->type_name(), b->type_name());
        EXPECT_TRUE(static_cast<TQxTagAttrib*>(a)->GetFeatureIdentifier() ==
                    static_cast<TQxTagAttrib*>(b)->GetFeatureIdentifier())
            << a->type_name();
    };
    RoundTrip([&](ENTITY* f) { return new TQxTagAttrib(f, id); }, sameTag);
    RoundTrip([&](ENTITY* f) { return new TQxNameTagAttrib(f, id); }, sameTag);
    RoundTrip([&](ENTITY* f) { return new TQxFeatureTagAttrib(f, id); }, sameTag);
    RoundTrip([&](ENTITY* f) { return new TQxStitchTagAttrib(f, id); }, sameTag);
    // The field is static, so it is reset first; the 38 expected below can then come only from
    // this restore.
    TestWordFields::s_versionSeen = -1;
    RoundTrip([&](ENTITY* f) { return new TestSameKindTag(f, id, 42); },
              [&](ATTRIB* a, ATTRIB* b) {
                  sameTag(a, b);
                  EXPECT_EQ(static_cast<TestSameKindTag*>(b)->Word(), 42u);
                  // The leaf level reads the version that the master level read.
                  EXPECT_EQ(TestWordFields::s_versionSeen, 38);
                  EXPECT_TRUE(static_cast<TestSameKindTag*>(a)->IsEqual(static_cast<TestSameKindTag*>(b)));
              });
}

TEST(StoredForm, IdentifiersBeforeVersionSevenCarryAnExtraWord) {
    struct Case { int version; std::vector<int> stored; };
    // At version 6 the leading 0 is the extra word; then 1 is the element count, 9 the node and -1
    // the array element.
    const Case cases[] = {{6, {0, 1, 9, -1}}, {7, {1, 9, -1}}, {38, {1, 9, -1}}};
    for (const Case& c : cases) {
        KRV::save_stream out;
        for (int v : c.stored) out.put_int(KRV::value_kind::int_value, v);
        const std::vector<unsigned char> bytes = out.take_bytes();
        KRV::restore_stream in(bytes.data(), bytes.size());
        KRV::stream_scope scope(in);
        TQxTagFields fields;
        fields.restore_fields(c.version);
        ASSERT_EQ(fields.m_featureId.size(), 1u) << c.version;
        EXPECT_EQ(fields.m_featureId[0].NodeId(), 9u);
        EXPECT_EQ(fields.m_featureId[0].ArrayElemId(), 0xFFFFFFFFu);
        EXPECT_TRUE(in.at_end());
    }
}
