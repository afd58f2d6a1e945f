/*
 * Checks the bench's extruded polygon at several sizes: the names of its inputs, how its results
 * lie over those inputs, and what the extrusion reports. The number of sides n comes from the test
 * parameter, and the fixture builds a new polygon for each test. Inputs and result topology can be
 * read straight after construction; the annotations and records are read only after Extrude, which
 * the last test alone calls. One index i links a profile edge or vertex with the results that come
 * from it, and neighbours wrap round at n.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/GenTagAttrib.h"
#include "builders/framework/TagBuilder.h"
#include "platform/kernel/Queries.h"
#include "testkit/BuilderBench.h"

namespace {

class ExtrudedPolygonTest : public ::testing::TestWithParam<std::size_t> {
protected:
    // The host is installed before the polygon is built, and TearDown goes the other way round, so
    // the polygon never outlives the callbacks.
    void SetUp() override {
        TQxRegisterAttributeTypes();
        host = new TQxBuilderHost;
        TagUtil::set_tag_callbacks(host);
        polygon = std::make_unique<TQxExtrudedPolygon>(GetParam());
    }
    void TearDown() override {
        polygon.reset();
        TagUtil::delete_tag_callbacks();
    }
    TQxBuilderHost* host = nullptr;
    std::unique_ptr<TQxExtrudedPolygon> polygon;
};

const KRV::position& At(const VERTEX* v) { return v->geometry()->coords(); }

// z is the absolute height wanted, not a distance from `below`, whose own z is ignored. With z = 0
// this asks for the point straight under or at `below` in the base plane.
bool Above(const VERTEX* v, const VERTEX* below, double z) {
    return KRV::same_point(At(v), KRV::position(At(below).x(), At(below).y(), z));
}

// Each input gets its own name; the names of the square are the sketch's 101.., 201.., 301.
TEST_P(ExtrudedPolygonTest, EveryInputHasItsOwnNonZeroName) {
    const std::size_t n = GetParam();
    const TQxExtrudedPolygon& p = *polygon;
    ASSERT_EQ(p.profileEdges.size(), n);
    ASSERT_EQ(p.profileVertices.size(), n);
    // A set drops duplicates, so its final size of 2n + 1 proves the names distinct: 9 for the
    // square, from 4 edges, 4 vertices and the path.
    std::set<std::uint32_t> seen;
    std::vector<ENTITY*> inputs(p.profileEdges.begin(), p.profileEdges.end());
    inputs.insert(inputs.end(), p.profileVertices.begin(), p.profileVertices.end());
    inputs.push_back(p.pathEdge);
    for (ENTITY* e : inputs) {
        const auto found = p.names.names.find(e);
        ASSERT_NE(found, p.names.names.end());
        EXPECT_NE(found->second.NameCookie(), 0u);
        seen.insert(found->second.NameCookie());
    }
    EXPECT_EQ(seen.size(), 2 * n + 1);
    // The step s is chosen so that n names fit between two multiples of it and the ranges cannot
    // meet. With n = 100, edges start at 101, the last vertex is 300 and the path 301; with n =
    // 101, s becomes 1000, giving 1001, 2101 and 3001.
    const std::uint32_t s = n <= 100 ? 100 : n <= 1000 ? 1000 : 10000;
    EXPECT_EQ(p.names.names.at(p.profileEdges.front()).NameCookie(), s + 1);
    EXPECT_EQ(p.names.names.at(p.profileVertices.back()).NameCookie(), 2 * s + static_cast<std::uint32_t>(n));
    EXPECT_EQ(p.names.names.at(p.pathEdge).NameCookie(), 3 * s + 1);
}

// Lateral face, lateral edge, top edge and back vertex i stand over profile edge or vertex i.
TEST_P(ExtrudedPolygonTest, TheResultsStandOverTheInputsTheyComeFrom) {
    const std::size_t n = GetParam();
    const TQxExtrudedPolygon& p = *polygon;
    ASSERT_EQ(p.lateralFaces.size(), n);
    ASSERT_EQ(p.lateralEdges.size(), n);
    ASSERT_EQ(p.topEdges.size(), n);
    ASSERT_EQ(p.backVertices.size(), n);
    ASSERT_NE(p.startCap, nullptr);
    ASSERT_NE(p.endCap, nullptr);
    EXPECT_TRUE(KRV::same_point(At(p.profileVertices[0]), KRV::position(0, 0, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        // The next corner, wrapping at the end: for n = 4 and i = 3 it is 0, so the last edge
        // closes the profile and the last lateral face shares lateral edge 0 with the first.
        const std::size_t j = (i + 1) % n;
        EDGE* profile = p.profileEdges[i];
        EXPECT_EQ(profile->start(), p.profileVertices[i]);
        EXPECT_EQ(profile->end(), p.profileVertices[j]);
        EXPECT_TRUE(Above(p.backVertices[i], p.profileVertices[i], 1));
        EXPECT_TRUE(Above(p.topEdges[i]->start(), profile->start(), 1) && Above(p.topEdges[i]->end(), profile->end(), 1));
        // The lower end is compared by position only, while the upper end must be the very same
        // vertex object as back vertex i.
        EXPECT_TRUE(Above(p.lateralEdges[i]->start(), p.profileVertices[i], 0));
        EXPECT_EQ(p.lateralEdges[i]->end(), p.backVertices[i]);
        ENTITY_LIST edges;
        api_get_edges(p.lateralFaces[i], edges);
        EXPECT_TRUE(edges.contains(p.topEdges[i]) && edges.contains(p.lateralEdges[i]) && edges.contains(p.lateralEdges[j]));
    }
    if (n == 4) {
        // The unit square, exactly.
        const KRV::position corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(At(p.profileVertices[i]), corners[i]);
    }
}

// What the operation leaves: 4n + 1 annotations and one record for each of the 4n + 2
// results, caps first, then face and top edge i, then lateral edge and back vertex i.
TEST_P(ExtrudedPolygonTest, TheOperationLeavesOneAnnotationAndOneRecordPerResult) {
    const std::size_t n = GetParam();
    TQxExtrudedPolygon& p = *polygon;
    KRVTQxFeatureIdentifier sketch;
    sketch.push_back(KRVTQxFeatureId(7, KRVTQxFeatureId::c_noArrayElem));
    p.TagInputsAsSketch(sketch);
    for (EDGE* e : p.profileEdges)
        EXPECT_EQ(TQxGenTagAttrib::FindLeafOn(e)->GetGenTag().GetProfileNumber(), p.names.GetEmbeddedName(e).NameCookie());
    EXPECT_EQ(TQxGenTagAttrib::FindLeafOn(p.profileVertices[0])->GetGenTag().GetProfileNumber(),
              p.names.GetEmbeddedName(p.profileVertices[0]).NameCookie());

    p.Extrude(*host);
    // The count is one less than that of the results because both caps share a single annotation:
    // for n = 3, 13 annotations and 14 entities.
    EXPECT_EQ(p.annotations.size(), 4 * n + 1);
    std::vector<ENTITY*> all;
    ASSERT_TRUE(TagUtil::GetAnnotatedEntities(p.Context(), KRVEAnnoEntityType(13), all));
    ASSERT_EQ(all.size(), 4 * n + 2);
    std::vector<ENTITY*> expected = {p.startCap, p.endCap};
    // Two loops, since every pair of lateral face and top edge comes before the first pair of
    // lateral edge and back vertex.
    for (std::size_t i = 0; i < n; ++i) expected.insert(expected.end(), {p.lateralFaces[i], p.topEdges[i]});
    for (std::size_t i = 0; i < n; ++i) expected.insert(expected.end(), {p.lateralEdges[i], p.backVertices[i]});
    EXPECT_EQ(all, expected);
    std::vector<void*> records;
    ASSERT_TRUE(TagUtil::GetProgenitors(p.Context(), p.lateralFaces[n - 1], records));
    // Must hold before records[0] is read; the cast from void* below cannot check the record's
    // class.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(static_cast<SweepProgenitor*>(records[0])->get_type(), 8);
}

// 3 is the smallest polygon and 4 the one with exact corners; 100 and 101, like 1000 and 1001, lie
// on either side of a change of the name step s.
INSTANTIATE_TEST_SUITE_P(Sizes, ExtrudedPolygonTest, ::testing::Values(3u, 4u, 100u, 101u, 1000u, 1001u));

} // namespace
