/*
 * Checks the name tags for imported and foreign geometry, whose identity comes from outside data:
 * a GUID with an order count and tie index for the first, a byte key for the second. Builders make
 * the ids from short values. A table of cases runs the behaviour shared by name tags, and the
 * remaining tests cover stored layouts, the setters, the lookup datum and choosing between two
 * tags.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "name/ProgenitorForeign.h"
#include "name/ProgenitorImport.h"
#include "tests/attributes/FeatureNameCases.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;

// Starts from the nil GUID and overwrites it with the four words in the given order, so a test can
// tell later which word a result came from.
KRVTQxGUID Guid(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
    KRVTQxGUID guid = KRVTQxGUID::c_nil;
    const std::uint32_t words[4] = {w0, w1, w2, w3};
    guid.SetGUID(words);
    return guid;
}

// The order count is fixed at (2, 3), so two ids made here differ only by GUID or tie index.
KRVTQxImportOvrinProgenitorId Import(const KRVTQxGUID& guid, std::uint32_t tie) {
    return KRVTQxImportOvrinProgenitorId(KRVTQxImportOvrinPrimaryData(guid, KRVTQxOrderCountData(2, 3)), tie);
}

// The length is passed apart from the bytes, so a key can cover just the start of a string:
// Key("abcX", 3) uses "abc".
KRVTQxForeignTag Key(const char* bytes, std::uint32_t length) {
    return KRVTQxForeignTag(length, reinterpret_cast<const unsigned char*>(bytes));
}

class ImportForeignTag : public attrib_test::RegisteredBlock {};

} // namespace

TEST(ImportForeignTagNames, SharedNameTagBehaviour) {
    // Computed from the same key the case uses instead of being written as a number. The table
    // needs it twice: signed as the datum and unsigned in the value list.
    const std::uint32_t hash = static_cast<std::uint32_t>(Key("abc", 3).GetHash());
    // The two makers in a row differ in one detail: tie index 1 against 0, and "abc" against
    // "abd". The imported row's values after 25 are the GUID words 1 to 4, the order count 2, 3
    // and the tie 1; its datum 1 is the first GUID word.
    const attrib_test::FeatureNameCase cases[] = {
        {"TQx_import_ovrin_tag", KRVTQ::eImportOvrinTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxImportOvrinTagAttrib(o, id, Import(Guid(1, 2, 3, 4), 1)); },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxImportOvrinTagAttrib(o, id, Import(Guid(1, 2, 3, 4), 0)); },
         1, {25, 1, 2, 3, 4, 2, 3, 1}, false, true, true, true, false,
         [](TQxNameTagAttrib* tag) {
             std::unique_ptr<KRVTQxImportOvrinProgenitorData> r(
                 static_cast<KRVTQxImportOvrinProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_TRUE(r->GetProgenitor() == Import(Guid(1, 2, 3, 4), 1));
         }},
        {"TQx_Foreign_Brep_tag", KRVTQ::eForeignTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxForeignTagAttrib(o, id, Key("abc", 3)); },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxForeignTagAttrib(o, id, Key("abd", 3)); },
         static_cast<std::int32_t>(hash), {18, hash}, true, true, true, true, false,
         [](TQxNameTagAttrib* tag) {
             std::unique_ptr<KRVTQxForeignProgenitorData> r(static_cast<KRVTQxForeignProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_TRUE(r->GetForeignTag() == Key("abc", 3));
         }},
    };
    for (const auto& c : cases) attrib_test::CheckFeatureName(c);
}

TEST_F(ImportForeignTag, StoredLayouts) {
    TQxImportOvrinTagFields imported{Import(Guid(1, 2, 3, 4), 1)};
    // Stored in this order: the four GUID words, the order count and then the tie index.
    EXPECT_EQ(SavedInts(imported), (std::vector<int>{1, 2, 3, 4, 2, 3, 1}));
    TQxImportOvrinTagFields back;
    EXPECT_TRUE(RestoreFrom(back, {1, 2, 3, 4, 2, 3, 1}, 38));
    EXPECT_TRUE(back == imported);

    // The key's text form, the length and the stored digest come back as written.
    for (const KRVTQxForeignTag& key : {Key("abc", 3), Key("", 0), KRVTQxForeignTag()}) {
        const TQxForeignTagFields foreign{key};
        const TQxForeignTagFields again = SavedAndRestored(foreign, 38);
        // Length and digest are compared on their own, so a difference in either is reported
        // separately from the equality check at the end.
        EXPECT_EQ(again.m_tag.GetKeyLength(), key.GetKeyLength());
        EXPECT_TRUE(again.m_tag.GetDigest() == key.GetDigest());
        EXPECT_TRUE(again == foreign);
    }
}

TEST_F(ImportForeignTag, ImportedFaceTieIndexGuidAndDatum) {
    auto* a = new TQxImportOvrinTagAttrib(faces[0], Id(3), Import(Guid(7, 2, 3, 4), 1));
    auto* b = new TQxImportOvrinTagAttrib(faces[1], Id(3), Import(Guid(7, 2, 3, 4), 2));
    // The GUIDs and order counts agree, so the tie index alone, 1 against 2, keeps the tags apart.
    EXPECT_FALSE(a->IsEqual(b));
    // Equal first GUID words decide for the other side, both ways.
    EXPECT_EQ(a->Select(b), KRVTQxMergeSelector::eSelectOther);
    EXPECT_EQ(b->Select(a), KRVTQxMergeSelector::eSelectOther);

    // Replaces the GUID alone: the order count (2, 3) and tie index 1 must survive.
    a->SetUUID(Guid(9, 0, 0, 0));
    EXPECT_TRUE(a->GetProgenitorId().GetPrimaryData().GetSequenceId() == KRVTQxOrderCountData(2, 3));
    EXPECT_EQ(a->GetProgenitorId().GetTieIndex(), 1u);
    // Writes the tie index, and in turn must leave the new GUID alone.
    a->SetFlag(4);
    EXPECT_EQ(a->GetProgenitorId().GetTieIndex(), 4u);
    EXPECT_TRUE(a->GetProgenitorId().GetPrimaryData().GetUUID() == Guid(9, 0, 0, 0));
    // The datum follows the first GUID word, so SetUUID changed it from 7 to 9.
    EXPECT_EQ(a->QLTExtraData(), 9u);

    auto* nil = new TQxImportOvrinTagAttrib(faces[2], Id(3), Import(KRVTQxGUID::c_nil, 0));
    EXPECT_EQ(nil->QLTExtraData(), 0u);
    // After that change the host's table must still agree with the tags on the body; an entry left
    // under the old datum would show here.
    EXPECT_EQ(TQxTableMismatch(*host, {body}), "");
    // A restored or copied tag starts from a random GUID until its own is read.
    EXPECT_FALSE(TQxImportOvrinTagAttrib().GetProgenitorId().GetPrimaryData().GetUUID().IsNull());
}

TEST_F(ImportForeignTag, ForeignKeysCompareBySignificantBytes) {
    // The fourth bytes differ but lie beyond the length of 3, so both keys are "abc": the tags are
    // equal and neither is preferred.
    auto* a = new TQxForeignTagAttrib(edges[0], Id(3), Key("abcX", 3));
    auto* b = new TQxForeignTagAttrib(edges[1], Id(3), Key("abcY", 3));
    EXPECT_TRUE(a->IsEqual(b));
    // The hash serves as lookup datum, and it must fit in 16 bits.
    EXPECT_LE(a->QLTExtraData(), 0xFFFFu);
    EXPECT_EQ(a->Select(b), KRVTQxMergeSelector::eUndecided);
}
