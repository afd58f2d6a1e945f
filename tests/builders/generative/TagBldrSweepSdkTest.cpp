#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/generative/SweepAnnoInfo.h"
#include "builders/generative/TagBldrSweepSdk.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/ZovAnno.h"
#include "testkit/BuilderBench.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;

const KRVTQxFeatureIdentifier& Feature() {
    static const KRVTQxFeatureIdentifier id = Id(9);
    return id;
}

// The extruded square as a sweep reports it through the annotation-data interface: the
// profile's edges carry generated tags 101 to 104, its vertices 201 to 204 (vertex 0 with
// the forward side), the path edge 301; the test reports each new entity with the
// records the sweep's creator built for its inputs.
class SdkBench {
public:
    explicit SdkBench(bool faceNames = false) : creator(nullptr, faceNames) {
        host = new TQxBuilderHost;
        TagUtil::set_tag_callbacks(host);
        square = std::make_unique<TQxExtrudedSquare>();
        creator = TQxSweep_progenitor_data_creator(&square->names, faceNames);
        for (std::size_t i = 0; i < square->profileEdges.size(); ++i)
            new TQxGenTagAttrib(square->profileEdges[i], Id(1), Tag(101 + std::uint32_t(i), 0, KRVTQxGenTag::c_edge));
        for (std::size_t i = 0; i < square->profileVertices.size(); ++i) {
            auto* tag = new TQxGenTagAttrib(square->profileVertices[i], Id(1),
                                            Tag(201 + std::uint32_t(i), 0, KRVTQxGenTag::c_vertex));
            if (i == 0) new TQxGenTagDisambiguationAttrib(tag, KRVTQxGenTag::eForwardUseCoedge);
        }
        new TQxGenTagAttrib(square->pathEdge, Id(1), Tag(301, 0, KRVTQxGenTag::c_edge));
    }
    ~SdkBench() {
        records.clear();
        square.reset();
        TagUtil::delete_tag_callbacks();
    }
    SdkBench(const SdkBench&) = delete;
    SdkBench& operator=(const SdkBench&) = delete;

    // The kernel's data of an input: null for none, else what the creator recorded.
    ZOV_ANNO::progenitor_data* DataOf(ENTITY* input) {
        if (input == nullptr) return nullptr;
        auto* data = new ZOV_ANNO::progenitor_data;
        creator.create_progenitor_data(input, data);
        return data;
    }
    // Reports `made` with one more record.
    ZOV_ANNO::sweep_annotation_data* Report(ENTITY* made, std::int32_t type, ENTITY* profile, ENTITY* path,
                                            const std::vector<ENTITY*>& guides = {}, int order = 0, int count = 0) {
        std::vector<ZOV_ANNO::progenitor_data*> extra;
        for (ENTITY* g : guides) extra.push_back(DataOf(g));
        records.emplace_back(
            new ZOV_ANNO::sweep_annotation_data(type, DataOf(profile), DataOf(path), extra, order, count));
        if (!reported[made]) host->AddAnnotatedEntity(square->Context(), made);
        reported[made] = true;
        host->AddProgenitor(square->Context(), made, records.back().get());
        return records.back().get();
    }
    ZOV_ANNO::sweep_annotation_data* Report(ENTITY* made, std::int32_t type, ENTITY* profile) {
        return Report(made, type, profile, square->pathEdge);
    }

    bool Run(KRVTQ::KRVHVxTaggingScope scope, bool extraFlag = false, std::uint32_t ribMask = 0) {
        TQxTagBldrSweep_SDK builder(scope, Feature(), &square->names, extraFlag, ribMask);
        builder.SetNamingVersion(200);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, square->Context());
    }

    TQxBuilderHost* host = nullptr;
    std::unique_ptr<TQxExtrudedSquare> square;
    TQxSweep_progenitor_data_creator creator;
    std::vector<std::unique_ptr<ZOV_ANNO::sweep_annotation_data>> records;
    std::map<ENTITY*, bool> reported;
};

std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", v);
    return text;
}

// The entity's sweep name as "profile,path,flags", "none" without one; the name carries
// the builder's feature and no side.
std::string SweepName(ENTITY* e) {
    const TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindLeafOn(e);
    if (s == nullptr) return "none";
    EXPECT_TRUE(s->GetFeatureIdentifier() == Feature());
    EXPECT_EQ(s->GetCoedgeDirection(), 0u);
    const KRVTQxGenTag& t = s->GetGenTag();
    return std::to_string(t.GetProfileNumber()) + "," + std::to_string(t.GetPathNumber()) + "," + Hex(t.GetFlags());
}

std::string Numbers(const std::vector<std::uint32_t>& v) {
    std::string s;
    for (std::uint32_t n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

using Pick = std::function<ENTITY*(TQxExtrudedSquare&)>;
Pick LateralFace(int i) { return [i](TQxExtrudedSquare& s) { return s.lateralFaces[i]; }; }
Pick LateralEdge(int i) { return [i](TQxExtrudedSquare& s) { return s.lateralEdges[i]; }; }
Pick TopEdge(int i) { return [i](TQxExtrudedSquare& s) { return s.topEdges[i]; }; }
Pick BackVertex(int i) { return [i](TQxExtrudedSquare& s) { return s.backVertices[i]; }; }
Pick ProfileEdge(int i) { return [i](TQxExtrudedSquare& s) { return s.profileEdges[i]; }; }
Pick ProfileVertex(int i) { return [i](TQxExtrudedSquare& s) { return s.profileVertices[i]; }; }
Pick StartCap() { return [](TQxExtrudedSquare& s) { return s.startCap; }; }
Pick EndCap() { return [](TQxExtrudedSquare& s) { return s.endCap; }; }
Pick None() { return [](TQxExtrudedSquare&) { return nullptr; }; }

// Each dispatch code on the entity it names (and a few it must not), in each scope.
TEST(SweepSdkBuilder, DispatchCodesInEveryScope) {
    struct Case {
        const char* what;
        std::int32_t type;
        Pick made;
        Pick profile;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"start cap", 1, StartCap(), None(), "0,0,0x4"},
        {"end cap", 2, EndCap(), None(), "0,0,0xc"},
        {"lateral face of an edge", 3, LateralFace(0), ProfileEdge(0), "101,301,0x14"},
        {"lateral face of a vertex", 3, LateralFace(0), ProfileVertex(0), "201,301,0x214"},
        {"lateral face, any kind", 3, TopEdge(0), ProfileEdge(0), "101,301,0x14"},
        {"right lateral face", 4, LateralFace(0), ProfileVertex(0), "201,301,0x254"},
        {"left lateral face", 5, LateralFace(3), ProfileVertex(0), "201,301,0x234"},
        {"right lateral face, not a face", 4, LateralEdge(0), ProfileVertex(0), "none"},
        {"nothing for 6", 6, LateralEdge(0), ProfileVertex(0), "none"},
        {"right lateral edge", 7, LateralEdge(0), ProfileVertex(0), "201,301,0x52"},
        {"left lateral edge", 8, LateralEdge(1), ProfileVertex(1), "202,301,0x32"},
        {"lateral edge", 9, LateralEdge(2), ProfileVertex(2), "203,301,0x12"},
        {"lateral edge, not an edge", 9, LateralFace(2), ProfileVertex(2), "none"},
        {"top edge of an edge", 10, TopEdge(0), ProfileEdge(0), "101,301,0xa"},
        {"top edge of a vertex", 10, TopEdge(1), ProfileVertex(1), "202,301,0x20a"},
        {"top edge, not an edge", 10, BackVertex(1), ProfileEdge(1), "none"},
        {"nothing for 11", 11, BackVertex(0), ProfileVertex(0), "none"},
        {"right back edge", 12, TopEdge(0), ProfileVertex(0), "201,301,0x24a"},
        {"left back edge", 13, TopEdge(3), ProfileVertex(0), "201,301,0x22a"},
        {"back vertex", 14, BackVertex(0), ProfileVertex(0), "201,301,0x9"},
        {"right back vertex", 15, BackVertex(1), ProfileVertex(1), "202,301,0x49"},
        {"left back vertex", 16, BackVertex(2), ProfileVertex(2), "203,301,0x29"},
        {"back vertex, not a vertex", 14, TopEdge(0), ProfileVertex(0), "none"},
        {"unknown code 0", 0, LateralFace(0), ProfileEdge(0), "none"},
        {"unknown code 17", 17, LateralFace(0), ProfileEdge(0), "none"},
        {"no profile data", 3, LateralFace(0), None(), "none"},
        {"profile without a record", 3, LateralFace(0), [](TQxExtrudedSquare& s) { return s.endCap; }, "none"},
    };
    // Like every sweep builder, none acts in scope 0.
    for (KRVTQ::KRVHVxTaggingScope scope : {0u, 1u, 2u, 13u})
        for (const Case& c : cases) {
            SdkBench bench;
            ENTITY* made = c.made(*bench.square);
            bench.Report(made, c.type, c.profile(*bench.square));
            ASSERT_TRUE(bench.Run(scope)) << c.what;
            EXPECT_EQ(SweepName(made), scope == 0 ? "none" : c.name) << c.what << " in scope " << scope;
            if (scope != 0 && c.name != "none") EXPECT_GT(bench.host->PartitionScopes(made), 0) << c.what;
        }
}

// The flag rules the SDK pass shares with the family: the rib mask, the extra flag, the
// extent bit only on lateral faces and top edges, and the contour and shape-match bits.
TEST(SweepSdkBuilder, FlagRules) {
    constexpr std::uint32_t extent = KRVTQxGenTag::c_startEndExtentProfileEdge;
    constexpr std::uint32_t trimmed = KRVTQxGenTag::c_trimmedBySolid;
    struct Case {
        const char* what;
        std::int32_t type;
        Pick made;
        Pick profile;
        std::uint32_t profileFlags;
        bool extraFlag;
        std::uint32_t ribMask;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"extent edge to a lateral face", 3, LateralFace(0), ProfileEdge(0), 0x2 | extent, false, 0, "101,301,0x2014"},
        {"extent edge to a top edge", 10, TopEdge(0), ProfileEdge(0), 0x2 | extent, false, 0, "101,301,0x200a"},
        {"extent vertex to a lateral edge", 9, LateralEdge(0), ProfileVertex(0), 0x1 | extent, false, 0, "201,301,0x12"},
        {"extent vertex through the rib mask", 9, LateralEdge(0), ProfileVertex(0), 0x1 | extent, false, extent,
         "201,301,0x2012"},
        {"rib mask keeps only its bits", 3, LateralFace(0), ProfileEdge(0), 0x2 | 0x80, false, 0x82, "101,301,0x96"},
        {"extra flag", 14, BackVertex(0), ProfileVertex(0), 0x1, true, 0, "201,301,0x1009"},
        {"extra flag on a cap", 1, StartCap(), None(), 0, true, 0, "0,0,0x1004"},
        {"trim bit carried", 7, LateralEdge(0), ProfileVertex(0), 0x1 | trimmed, false, 0, "201,301,0x100052"},
    };
    for (const Case& c : cases) {
        SdkBench bench;
        if (ENTITY* p = c.profile(*bench.square)) {
            TQxGenTagAttrib* tag = TQxGenTagAttrib::FindLeafOn(p);
            KRVTQxGenTag t = tag->GetGenTag();
            t.SetFlags(c.profileFlags);
            tag->SetGenTag(t);
        }
        ENTITY* made = c.made(*bench.square);
        bench.Report(made, c.type, c.profile(*bench.square));
        TQxTagBldrSweep_SDK builder(1, Feature(), &bench.square->names, c.extraFlag, c.ribMask);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, bench.square->Context())) << c.what;
        EXPECT_EQ(SweepName(made), c.name) << c.what;
    }
}

// Without path data the entity is still named, with the profile record's own second
// number (here 55), which is then no extra path number.
TEST(SweepSdkBuilder, MissingPathDataNamesWithTheProfileSecondaryNumber) {
    SdkBench bench;
    TQxGenTagAttrib* tag = TQxGenTagAttrib::FindLeafOn(bench.square->profileEdges[0]);
    tag->SetGenTag(Tag(101, 55, KRVTQxGenTag::c_edge));
    FACE* face = bench.square->lateralFaces[0];
    bench.Report(face, 3, bench.square->profileEdges[0], nullptr);
    ASSERT_TRUE(bench.Run(1));
    EXPECT_EQ(SweepName(face), "101,55,0x14");
    EXPECT_EQ(Numbers(TQxSweepGenTagAttrib::FindLeafOn(face)->GetExtraPathNumbers()), "");

    // With path data the path's number wins, and the profile's second number is an extra.
    SdkBench withPath;
    TQxGenTagAttrib::FindLeafOn(withPath.square->profileEdges[0])->SetGenTag(Tag(101, 55, KRVTQxGenTag::c_edge));
    FACE* other = withPath.square->lateralFaces[0];
    withPath.Report(other, 3, withPath.square->profileEdges[0]);
    ASSERT_TRUE(withPath.Run(1));
    EXPECT_EQ(SweepName(other), "101,301,0x14");
    EXPECT_EQ(Numbers(TQxSweepGenTagAttrib::FindLeafOn(other)->GetExtraPathNumbers()), "55");
}

// An entity met through two records: the first names it, the second (even of a code that
// names nothing) adds its numbers as extras.
TEST(SweepSdkBuilder, SecondRecordAddsExtraNumbers) {
    SdkBench bench;
    FACE* face = bench.square->lateralFaces[0];
    bench.Report(face, 3, bench.square->profileEdges[0]);
    bench.Report(face, 6, bench.square->profileVertices[1]);
    ASSERT_TRUE(bench.Run(1));
    const TQxSweepGenTagAttrib* s = TQxSweepGenTagAttrib::FindLeafOn(face);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SweepName(face), "101,301,0x14");
    EXPECT_EQ(Numbers(s->GetExtraProfileNumbers()), "202");
    EXPECT_EQ(Numbers(s->GetExtraPathNumbers()), "");
}

// Guide data: a guide face recorded by its name (primary number 0) is the guide face
// name and a used name, a tagged guide a guide number; the guide surface's order and
// count go on the name. Caps take no guide data.
TEST(SweepSdkBuilder, GuideNumbersFaceNamesAndOrderCount) {
    SdkBench bench(true);
    TQxExtrudedSquare& s = *bench.square;
    FACE* guideFace = s.endCap;
    s.names.names[guideFace] = KRVTQxEmbeddedName(777);
    EDGE* guideEdge = s.profileEdges[2];
    FACE* face = s.lateralFaces[0];
    bench.Report(face, 3, s.profileEdges[0], s.pathEdge, {guideFace, guideEdge}, 2, 3);
    bench.Report(s.startCap, 1, nullptr, s.pathEdge, {guideEdge}, 1, 2);
    ASSERT_TRUE(bench.Run(1));
    const TQxSweepGenTagAttrib* named = TQxSweepGenTagAttrib::FindLeafOn(face);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetGuideFaceName(), KRVTQxEmbeddedName(777));
    EXPECT_EQ(Numbers(named->GetGuideNumbers()), "103");
    EXPECT_TRUE(named->GetOrderCountData() == KRVTQxOrderCountData(2, 3));
    ASSERT_EQ(bench.host->UsedNames().size(), 1u);
    EXPECT_EQ(bench.host->UsedNames()[0], KRVTQxEmbeddedName(777));
    const TQxSweepGenTagAttrib* cap = TQxSweepGenTagAttrib::FindLeafOn(s.startCap);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(Numbers(cap->GetGuideNumbers()), "");
    EXPECT_TRUE(cap->GetOrderCountData() == KRVTQxOrderCountData(1, 2));
}

// Scope 2: the top edges and vertices are named too, and nothing is removed afterwards.
TEST(SweepSdkBuilder, ScopeTwoNamesTopEntitiesAndRemovesNothing) {
    SdkBench bench;
    TQxExtrudedSquare& s = *bench.square;
    bench.Report(s.startCap, 1, nullptr);
    bench.Report(s.endCap, 2, nullptr);
    for (int i = 0; i < 4; ++i) {
        bench.Report(s.lateralFaces[i], 3, s.profileEdges[i]);
        bench.Report(s.topEdges[i], 10, s.profileEdges[i]);
        bench.Report(s.lateralEdges[i], 9, s.profileVertices[i]);
        bench.Report(s.backVertices[i], 14, s.profileVertices[i]);
    }
    ASSERT_TRUE(bench.Run(2));
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(SweepName(s.lateralFaces[i]), std::to_string(101 + i) + ",301,0x14") << n;
        EXPECT_EQ(SweepName(s.topEdges[i]), std::to_string(101 + i) + ",301,0xa") << n;
        EXPECT_EQ(SweepName(s.lateralEdges[i]), std::to_string(201 + i) + ",301,0x12") << n;
        EXPECT_EQ(SweepName(s.backVertices[i]), std::to_string(201 + i) + ",301,0x9") << n;
    }
    EXPECT_EQ(SweepName(s.startCap), "0,0,0x4");
    EXPECT_EQ(SweepName(s.endCap), "0,0,0xc");
    EXPECT_EQ(bench.host->CallCount("LoseEntity"), 0u);
}

// The start cap re-stamps the generated names of its edges and vertices with the
// builder's feature, in every scope; the end cap does not.
TEST(SweepSdkBuilder, StartCapRestampsItsEdgesAndVertices) {
    for (KRVTQ::KRVHVxTaggingScope scope : {1u, 2u, 13u}) {
        SdkBench bench;
        TQxExtrudedSquare& s = *bench.square;
        auto mark = [](FACE* cap) {
            const std::vector<ENTITY*> edges = attrib_test::Entities(cap, api_get_edges);
            const std::vector<ENTITY*> vertices = attrib_test::Entities(cap, api_get_vertices);
            return std::vector<TQxGenTagAttrib*>{new TQxGenTagAttrib(edges[0], Id(4), Tag(1, 0, 2)),
                                                 new TQxGenTagAttrib(vertices[0], Id(4), Tag(2, 0, 1))};
        };
        const std::vector<TQxGenTagAttrib*> start = mark(s.startCap), end = mark(s.endCap);
        bench.Report(s.startCap, 1, nullptr);
        bench.Report(s.endCap, 2, nullptr);
        ASSERT_TRUE(bench.Run(scope));
        for (TQxGenTagAttrib* a : start) EXPECT_TRUE(a->GetFeatureIdentifier() == Feature()) << scope;
        for (TQxGenTagAttrib* a : end) EXPECT_TRUE(a->GetFeatureIdentifier() == Id(4)) << scope;
    }
}

} // namespace
