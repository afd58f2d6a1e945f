/*
 * Checks the body-split tag and the composite tag by three routes: a table of cases passed to the
 * shared CheckFeatureName, field structs saved and restored at given stream versions, and direct
 * comparisons between attributes on the faces of a block. The case table runs without a fixture,
 * while the other two tests take their stream helpers, faces and edges from one. Names attached to
 * a tag are themselves entities owned by that tag, which lets a test give one tag a nested name
 * and leave its partner without.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/BodySplitTagAttrib.h"
#include "attributes/CompositeTagAttrib.h"
#include "name/ProgenitorBodySplit.h"
#include "name/ProgenitorComposite.h"
#include "tests/attributes/FeatureNameCases.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;

class BodySplitCompositeTag : public attrib_test::RegisteredBlock {};

} // namespace

TEST(BodySplitCompositeTagNames, SharedNameTagBehaviour) {
    // The two factories of a case differ in one value, body id 4 against 5 and name 12 against 13.
    const attrib_test::FeatureNameCase cases[] = {
        // No datum and no payload in the digest; nested names are digested but not compared.
        {"TQx_body_split_tag", KRVTQ::eBodySplitTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxBodySplitTagAttrib(o, id, 4); },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxBodySplitTagAttrib(o, id, 5); },
         -1, {0}, false, false, true, true, true,
         [](TQxNameTagAttrib* tag) {
             // The caller owns the created data, so the unique_ptr frees it when the lambda ends.
             std::unique_ptr<KRVTQxBodySplitProgenitorData> r(
                 static_cast<KRVTQxBodySplitProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_EQ(r->GetBodyId(), 4u);
         }},
        {"TQx_Composite_feature_tag", KRVTQ::eCompositeFeatureTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
             return new TQxCompositeFeatureTagAttrib(o, id, KRVTQxEmbeddedName(12));
         },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
             return new TQxCompositeFeatureTagAttrib(o, id, KRVTQxEmbeddedName(13));
         },
         12, {4, 12}, false, false, false, true, true,
         [](TQxNameTagAttrib* tag) {
             std::unique_ptr<KRVTQxCompositeProgenitorData> r(
                 static_cast<KRVTQxCompositeProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_EQ(r->GetEntityName(), KRVTQxEmbeddedName(12));
         }},
    };
    for (const auto& c : cases) attrib_test::CheckFeatureName(c);
}

TEST_F(BodySplitCompositeTag, StoredLayoutsByVersion) {
    TQxBodySplitTagFields split{4};
    EXPECT_EQ(SavedInts(split), std::vector<int>{4});
    TQxBodySplitTagFields splitBack;
    EXPECT_TRUE(RestoreFrom(splitBack, {4}, 38));
    EXPECT_EQ(splitBack.m_bodyId, 4u);

    TQxCompositeFeatureTagFields composite{KRVTQxEmbeddedName(12)};
    EXPECT_EQ(SavedInts(composite), std::vector<int>{12});
    // Before 18 the name is the legacy record (here its name and one more word).
    for (const auto& [version, stored] : {std::pair<int, std::vector<int>>{38, {12}}, {18, {12}}, {17, {12, 0}}}) {
        // A fresh object in each round, so that a value read under one version cannot satisfy the
        // check for the next.
        TQxCompositeFeatureTagFields back;
        EXPECT_TRUE(RestoreFrom(back, stored, version)) << version;
        EXPECT_TRUE(back == composite) << version;
    }
}

TEST_F(BodySplitCompositeTag, EqualityLeavesNestedNamesOutAndTheLimitUnused) {
    auto* a = new TQxCompositeFeatureTagAttrib(faces[0], Id(3), KRVTQxEmbeddedName(12));
    auto* b = new TQxCompositeFeatureTagAttrib(faces[1], Id(3), KRVTQxEmbeddedName(12));
    // b now owns a nested name and a does not, yet they still compare equal, in both directions
    // and with limits 2 and 0.
    new TQxCompositeFeatureTagAttrib(b, Id(1), KRVTQxEmbeddedName(1));
    EXPECT_TRUE(a->IsEqual(b) && a->IsEqualUpTo(b, 2) && b->IsEqualUpTo(a, 0));

    auto* s1 = new TQxBodySplitTagAttrib(faces[2], Id(3), 1);
    auto* s2 = new TQxBodySplitTagAttrib(faces[3], Id(3), 1);
    new TQxBodySplitTagAttrib(s2, Id(1), 9);
    EXPECT_TRUE(s1->IsEqual(s2));
    // Same feature id but body id 2 against 1, so the body id does take part in equality.
    EXPECT_FALSE(s1->IsEqual(new TQxBodySplitTagAttrib(faces[4], Id(3), 2)));
    // The limited comparison is the name-tag level's, which answers false.
    EXPECT_FALSE(s1->IsEqualUpTo(s2, 0));
    // The target is a valid edge, and the call still answers null: this tag makes no copy of
    // itself for another entity.
    EXPECT_EQ(s1->CopyNameToEntity(edges[0]), nullptr);
}
