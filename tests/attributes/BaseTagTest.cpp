/*
 * Takes one base tag through filing in the host's table, copying, equality, digest, progenitor
 * record and stored form. The recording host is installed before the first tag is made, so that
 * the table check can see it filed, and it stays in place until the body is lost.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/BaseTagAttrib.h"
#include "name/ProgenitorData.h"
#include "name/TagUtil.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/RecordingHost.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Entities;
using attrib_test::Id;
using attrib_test::Tag;

} // namespace

TEST(BaseTag, KeyCopyEqualityDigestAndStoredForm) {
    TQxRegisterAttributeTypes();
    auto* host = new TQxRecordingHost;
    TagUtil::set_tag_callbacks(host);
    BODY* body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST faces, edges;
    api_get_faces(body, faces);
    api_get_edges(body, edges);

    auto* tag = new TQxBaseTagAttrib(faces[0], Id(5), 12);
    // The lookup key combines the identifier with the base number 12; an empty string means the
    // table holds exactly this entry.
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id(5), 12), tag}}), "");
    // An edge is refused with null and left without a tag, while the face below accepts the copy.
    EXPECT_EQ(tag->CopyNameToEntity(edges[0]), nullptr);
    EXPECT_EQ(find_leaf_attrib(edges[0], TQxBaseTagAttrib::s_typeNumber), nullptr);
    auto* copy = static_cast<TQxBaseTagAttrib*>(tag->CopyNameToEntity(faces[1]));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner(), faces[1]);
    EXPECT_TRUE(copy->IsEqual(tag));

    // A nested name makes the difference.
    new TQxBaseTagAttrib(copy, Id(6), 1);
    EXPECT_FALSE(copy->IsEqual(tag));
    EXPECT_FALSE(tag->IsEqual(new TQxBaseTagAttrib(faces[2], Id(5), 13)));

    std::vector<std::uint32_t> digest;
    tag->AppendDigestValues(digest, 0xFFFFFFFFu);
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{47, 5, 12}));
    // The caller owns the record that CreateProgenitorData returns, hence the unique_ptr.
    std::unique_ptr<KRVTQxBaseProgenitorData> data(static_cast<KRVTQxBaseProgenitorData*>(tag->CreateProgenitorData()));
    EXPECT_EQ(data->GetGenTagNumber(), 12u);

    // This level stores its number alone; the identifier is not part of these fields.
    EXPECT_EQ(SavedInts(tag->fields()), std::vector<int>{12});
    TQxBaseTagFields back;
    EXPECT_TRUE(RestoreFrom(back, {12}, 1));
    EXPECT_EQ(back.m_baseNumber, 12u);

    body->lose();
    TagUtil::delete_tag_callbacks();
}
