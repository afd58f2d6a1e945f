/*
 * Tags the faces, vertices and edges of small bend bodies through the bend builder's static entry
 * points and compares the names with hand-worked ones. The scope given to the builder chooses the
 * way of naming: by normals against the profile and back directions, round the profile loop from a
 * start point, or by copying from another body. The fixture's data is the input that a test
 * adjusts before it constructs a builder; the builder works on its own copy, whose profile number
 * moves on by one with a successful naming run. Further tests cover failing kernel calls, the
 * predicates that read a bend name, and null arguments.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/CallText.h"
#include "tests/builders/sheetmetal/BendTestFixture.h"

namespace {

using namespace bend_test;

// The profile number that each test starts from; a builder that has numbered once holds 8.
constexpr std::uint32_t c_p = 7;
Name Profile(std::uint32_t p) { return {p, 0, 0x4}; }
Name Back(std::uint32_t p) { return {p, 0, 0xC}; }
// A lateral name puts its running number first and the profile number second, whereas profile and
// back names carry the profile number first. The default suits a first run; a second run needs p =
// 8.
Name Lateral(std::uint32_t k, std::uint32_t p = c_p) { return {k, p, 0x14}; }

class BendBodyTest : public BendTest {
protected:
    void SetUp() override {
        BendTest::SetUp();
        bend = &Make<TQxBendBody>();
        other = &Make<TQxBendBody>();
        Settle();
        // The normals fit the body's own faces: the profile face looks along -z and the back face
        // along +z. Tests that need other directions overwrite them.
        data.m_body = bend->body;
        data.m_profileId = c_p;
        data.m_profileNormal = {0, 0, -1};
        data.m_backNormal = {0, 0, 1};
    }
    // The bend body's faces' newest names of the feature, in face order.
    std::vector<std::optional<Name>> FaceNames(const TQxBendBody& b) const {
        // A face without a name keeps its place as nullopt, so positions in the result still match
        // the face order.
        std::vector<std::optional<Name>> out;
        for (FACE* f : b.faces) {
            const std::vector<Name> names = NamesOf<TQxGenTagAttrib>(f, feature);
            out.push_back(names.empty() ? std::nullopt : std::optional<Name>(names.front()));
        }
        return out;
    }
    // Wraps plain names for comparison with FaceNames. It cannot express an unnamed face, so the
    // case that expects none builds its vector directly.
    static std::vector<std::optional<Name>> Expect(std::initializer_list<Name> names) {
        return {names.begin(), names.end()};
    }
    // Keeps the order of the kernel's list, because the scope 18 test expects the vertex at
    // position i to be numbered i.
    static std::vector<VERTEX*> VerticesOf(FACE* f) {
        ENTITY_LIST list;
        api_get_vertices(f, list);
        std::vector<VERTEX*> out;
        for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<VERTEX*>(list[i]));
        return out;
    }

    KRVTQxBendTaggingData data;
    TQxBendBody* bend = nullptr;
    TQxBendBody* other = nullptr;
};

// Face order: profile (-z), front (-y), right (+x), rear (+y), left (-x), back (+z), barrel.
TEST_F(BendBodyTest, FacesByTheirNormalsInEachScope) {
    struct Case {
        const char* what;
        std::uint32_t scope;
        PdGeVector3d profileNormal, backNormal;
        // Number of runs of the same builder. Each run uses the current profile number and then
        // raises it, so two runs name with 7 and then 8 and leave 9.
        int runs;
        PdGePoint3d loopStart;
        std::vector<std::optional<Name>> expected;
        std::uint32_t profileAfter;
    };
    // A face pointing along the profile normal is tested first and becomes the profile; otherwise
    // one parallel to the back normal, in either direction, becomes a back face. With back normal
    // (1, 0, 0) both right and left are therefore back faces. The rest are lateral, counted from 0
    // in face order, and zero normals match nothing, so all seven become lateral. Scope 21 falls
    // back to face order when no loop edge starts at the given point or no profile face was found.
    const Case cases[] = {
        {"scope 19", 19, {0, 0, -1}, {0, 0, 1}, 1, {},
         Expect({Profile(7), Lateral(0), Lateral(1), Lateral(2), Lateral(3), Back(7), Lateral(4)}), 8},
        // The bottom face is parallel to the profile normal but points away: lateral,
        // unless it is parallel to the back normal (no sign test there).
        {"pointing away", 19, {0, 0, 1}, {1, 0, 0}, 1, {},
         Expect({Lateral(0), Lateral(1), Back(7), Lateral(2), Back(7), Profile(7), Lateral(3)}), 8},
        {"pointing away, back parallel", 19, {0, 0, 1}, {0, 0, 1}, 1, {},
         Expect({Back(7), Lateral(0), Lateral(1), Lateral(2), Lateral(3), Profile(7), Lateral(4)}), 8},
        {"zero normals", 19, {}, {}, 1, {},
         Expect({Lateral(0), Lateral(1), Lateral(2), Lateral(3), Lateral(4), Lateral(5), Lateral(6)}), 8},
        {"two runs", 19, {0, 0, -1}, {0, 0, 1}, 2, {},
         Expect({Profile(8), Lateral(0, 8), Lateral(1, 8), Lateral(2, 8), Lateral(3, 8), Back(8), Lateral(4, 8)}), 9},
        {"scope 18", 18, {0, 0, -1}, {0, 0, 1}, 1, {},
         Expect({Profile(7), Lateral(0), Lateral(1), Lateral(2), Lateral(3), Back(7), Lateral(4)}), 8},
        // Round the profile loop from the origin: left, rear, right, front; then the rest.
        {"scope 21 from the origin", 21, {0, 0, -1}, {0, 0, 1}, 1, {0, 0, 0},
         Expect({Profile(7), Lateral(3), Lateral(2), Lateral(1), Lateral(0), Back(7), Lateral(4)}), 8},
        {"scope 21 from (0, 1, 0)", 21, {0, 0, -1}, {0, 0, 1}, 1, {0, 1, 0},
         Expect({Profile(7), Lateral(2), Lateral(1), Lateral(0), Lateral(3), Back(7), Lateral(4)}), 8},
        {"scope 21 without a coedge there", 21, {0, 0, -1}, {0, 0, 1}, 1, {0.5, 0, 0},
         Expect({Profile(7), Lateral(0), Lateral(1), Lateral(2), Lateral(3), Back(7), Lateral(4)}), 8},
        {"scope 21 without a profile face", 21, {}, {0, 0, 1}, 1, {0, 0, 0},
         Expect({Back(7), Lateral(0), Lateral(1), Lateral(2), Lateral(3), Back(7), Lateral(4)}), 8},
        {"another scope", 22, {0, 0, -1}, {0, 0, 1}, 1, {}, std::vector<std::optional<Name>>(7), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh body for each case, so that names from an earlier case cannot be counted.
        TQxBendBody& b = Make<TQxBendBody>();
        data.m_body = b.body;
        data.m_profileNormal = c.profileNormal;
        data.m_backNormal = c.backNormal;
        data.m_loopStartPoint = c.loopStart;
        TQxTagBldrBend builder(c.scope, feature, data, nullptr);
        // The unknown scope 22 also answers true: it names nothing and leaves the number at 7, but
        // is not a failure.
        for (int run = 0; run < c.runs; ++run) EXPECT_TRUE(TQxTagBldrBend::s_TagBody(&builder));
        EXPECT_EQ(FaceNames(b), c.expected);
        EXPECT_EQ(builder.Data().m_profileId, c.profileAfter);
        EXPECT_EQ(data.m_profileId, c_p) << "the builder numbers its own copy";
        // Names of earlier runs stay on the face beside the new ones, so two runs leave two tags.
        // An empty first expectation marks the case that names nothing.
        for (FACE* f : b.faces) EXPECT_EQ(TagsOf<TQxGenTagAttrib>(f, feature).size(), c.expected[0] ? std::size_t(c.runs) : 0u);
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

TEST_F(BendBodyTest, Scope18NamesVerticesAndAsksTheHost) {
    data.m_circleCentre = {1, 2, 3};
    data.m_circleVector1 = {0, 0, 1};
    data.m_circleVector2 = {1, 0, 0};
    data.m_smoothBendEdgeCode = 4;
    data.m_smoothBendEdgeParameter = 0.25;
    // The host is told to say yes for this one edge, which is why the marking pass below has to
    // use this body while the other pass takes a new one.
    host->AnswerFor("is_IntcurveEdge", bend->intcurveEdge, true);
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "marking" : "not marking");
        TQxBendBody& b = mark ? *bend : Make<TQxBendBody>();
        data.m_body = b.body;
        data.m_markSmoothBendEdges = mark;
        // Drops the calls made while building the body, so that the list below holds this run's
        // calls alone.
        host->ClearCalls();
        TQxTagBldrBend builder(18, feature, data, nullptr);
        ASSERT_TRUE(TQxTagBldrBend::s_TagBody(&builder));

        const std::vector<VERTEX*> profile = VerticesOf(b.profile), back = VerticesOf(b.back);
        ASSERT_EQ(profile.size(), 4u);
        for (std::uint32_t i = 0; i < 4; ++i) {
            // Profile and back vertices are both numbered from 0; the back ones also carry the
            // profile number 7 in second place.
            EXPECT_EQ(NamesOf<TQxGenTagAttrib>(profile[i], feature), std::vector<Name>({{i, 0, 0x1}}));
            EXPECT_EQ(NamesOf<TQxGenTagAttrib>(back[i], feature), std::vector<Name>({{i, c_p, 0x9}}));
        }
        // Other kernel calls are filtered out, but the order of these three is kept, so the
        // indexes below also check that the circle is made before it is used.
        std::vector<std::string> calls;
        for (const auto& call : host->Calls())
            if (call.operation == "make_circle" || call.operation == "SetFeatureOrientationCurve" ||
                call.operation == "set_smoothbendedge_attrib")
                calls.push_back(call.operation + " " + call.arguments);
        ASSERT_EQ(calls.size(), mark ? 3u : 2u);
        // The ellipse argument is null in the record because the circle does not exist yet when
        // the call is made.
        EXPECT_EQ(calls[0], "make_circle " + tqx_testkit::ArgumentsText(data.m_circleCentre, data.m_circleVector1,
                                                                       data.m_circleVector2, (ELLIPSE*)nullptr, b.body));
        // Profile and back are missing from this list: the orientation curve is set for the
        // lateral faces, the barrel included.
        const std::vector<FACE*> laterals = {b.front, b.right, b.rear, b.left, b.barrel};
        // Only the start of the text is compared, because the test does not know the address of
        // the circle made during the run.
        EXPECT_EQ(calls[1].rfind("SetFeatureOrientationCurve " + tqx_testkit::ArgumentsText(b.body, laterals), 0), 0u);
        EXPECT_EQ(calls[1].find("null"), std::string::npos) << "the circle is handed on";
        if (mark) {
            EXPECT_EQ(calls[2], "set_smoothbendedge_attrib " + tqx_testkit::ArgumentsText(b.intcurveEdge, 4, 0.25));
        }
    }
}

// Scope 20 copies the other body's scope-19 names by plane normal; what finds none gets a
// lateral name numbered above the greatest primary number copied.
TEST_F(BendBodyTest, Scope20CopiesNamesByNormal) {
    struct Case {
        const char* what;
        bool withOther;
        PdGeVector3d leftNormal; // scripted for the bend body's left face; zero: its own
        std::vector<std::optional<Name>> expected;
        std::uint32_t profileAfter;
    };
    // The tolerance lies between the second and third case: a left normal off by 1e-6 still takes
    // the front's name, so two faces share Lateral(0), while 2e-6 finds no match. Unmatched faces
    // are then numbered in order of their normals, by x, then y, then z. The barrel's zero key
    // precedes (2e-6, -1, 0), so they get 8 and 9. Without another body nothing is copied,
    // numbering starts at 1, and the profile number stays 7.
    const Case cases[] = {
        // The copied profile name (7) is the greatest: the barrel gets 8.
        {"matched", true, {},
         Expect({Profile(7), Lateral(0), Lateral(1), Lateral(2), Lateral(3), Back(7), Lateral(8)}), 8},
        {"1e-6 from the front", true, {1e-6, -1, 0},
         Expect({Profile(7), Lateral(0), Lateral(1), Lateral(2), Lateral(0), Back(7), Lateral(8)}), 8},
        // No match: after the barrel's zero key in key order.
        {"2e-6 from the front", true, {2e-6, -1, 0},
         Expect({Profile(7), Lateral(0), Lateral(1), Lateral(2), Lateral(9), Back(7), Lateral(8)}), 8},
        // Key order: left, front, profile, barrel, back, rear, right.
        {"no other body", false, {},
         Expect({Lateral(3), Lateral(2), Lateral(7), Lateral(6), Lateral(1), Lateral(5), Lateral(4)}), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBendBody& b = Make<TQxBendBody>();
        TQxBendBody& o = Make<TQxBendBody>();
        data.m_body = b.body;
        data.m_otherBody = c.withOther ? o.body : nullptr;
        // A zero normal in the table means that nothing is scripted and the face answers with its
        // own.
        if (!c.leftNormal.isZeroLength()) host->AnswerFor("plane_normal", b.left, c.leftNormal);
        TQxTagBldrBend builder(20, feature, data, nullptr);
        ASSERT_TRUE(TQxTagBldrBend::s_TagBody(&builder));
        EXPECT_EQ(FaceNames(b), c.expected);
        if (c.withOther) {
            // The source body is named by the same run, with its barrel as Lateral(4). That name
            // is not copied, since the bend body's barrel gets 8.
            EXPECT_EQ(FaceNames(o), Expect({Profile(7), Lateral(0), Lateral(1), Lateral(2), Lateral(3), Back(7), Lateral(4)}));
        }
        EXPECT_EQ(builder.Data().m_profileId, c.profileAfter);
        // The other body is named under scope 19 within the run, so these checks make sure that
        // the builder holds its own scope and body again afterwards.
        EXPECT_EQ(builder.Scheme(), 20u);
        EXPECT_EQ(builder.Data().m_body, b.body);
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

// The k-th kernel call failing anywhere in a run (scope 20's inner run included) leaves
// no name, answers false and leaves the builder as it was.
TEST_F(BendBodyTest, FailedRunsLeaveNothing) {
    // Switched on so that the sweep of scope 18 also passes through the edge-marking call.
    data.m_markSmoothBendEdges = true;
    for (const std::uint32_t scope : {18u, 19u, 20u, 21u}) {
        SCOPED_TRACE(scope);
        TQxBendBody& b = Make<TQxBendBody>();
        TQxBendBody& o = Make<TQxBendBody>();
        Settle();
        host->AnswerFor("is_IntcurveEdge", b.intcurveEdge, true);
        data.m_body = b.body;
        data.m_otherBody = o.body;
        // Made outside the lambda so that all passes share one builder. If a failed pass had
        // raised the profile number, the final value would be above 8.
        TQxTagBldrBend builder(scope, feature, data, nullptr);
        const TQxFailureSweep sweep = ExpectFailedPassesChangeNothing(*host, roots, [&] {
            const bool ok = TQxTagBldrBend::s_TagBody(&builder);
            // Checked inside the pass, so it holds after failed runs too, including one that
            // breaks off during the inner naming of the other body.
            EXPECT_EQ(builder.Scheme(), scope);
            EXPECT_EQ(builder.Data().m_body, b.body);
            return ok;
        });
        EXPECT_FALSE(sweep.absorbed);
        EXPECT_EQ(builder.Data().m_profileId, c_p + 1) << "only the run that succeeded numbered";
        EXPECT_EQ(TagsOf<TQxGenTagAttrib>(b.profile, feature).size(), 1u);
    }
}

TEST_F(BendBodyTest, PredicatesReadTheBendName) {
    using BendId = KRVTQxBendProgenitorId;
    struct Case {
        const char* what;
        // Region type and relief type as numbers; nullopt leaves the face without a bend name.
        // Region 1 shows that both are needed: with relief 3 it is a relief face, with relief 0 a
        // trim extension. A start cap counts as a relief face as well.
        std::optional<std::pair<std::uint32_t, std::uint32_t>> regionRelief;
        bool bend, relief, startCap, trimExtend;
    };
    const Case cases[] = {
        {"bend region", {{2, 0}}, true, false, false, false},
        {"bend relief", {{1, 3}}, false, true, false, false},
        {"relief start cap", {{3, 6}}, false, true, true, false},
        {"trim extension", {{1, 0}}, false, false, false, true},
        {"no bend name", std::nullopt, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBendBody& b = Make<TQxBendBody>();
        if (c.regionRelief) {
            ASSERT_TRUE(KRV::api_bracket([&] {
                new TQxBendTagAttrib(b.front, feature,
                                     BendId(1, static_cast<BendId::ERegionType>(c.regionRelief->first),
                                            static_cast<BendId::ESideType>(3), BendId::eNoLateral,
                                            static_cast<BendId::EReliefType>(c.regionRelief->second), {}, {}));
            }).ok());
        }
        EXPECT_EQ(TQxTagBldrBend::IsBendFace(b.front), c.bend);
        EXPECT_EQ(TQxTagBldrBend::IsBendReliefFace(b.front), c.relief);
        EXPECT_EQ(TQxTagBldrBend::IsBendReliefStartCapFace(b.front), c.startCap);
        EXPECT_EQ(TQxTagBldrBend::IsTrimExtendFace(b.front), c.trimExtend);
        // Starts at a value that no case expects from a named face, so the check shows that a face
        // without a bend name leaves the argument untouched.
        int side = -1;
        EXPECT_EQ(TQxTagBldrBend::GetBendFaceSideType(b.front, side), c.regionRelief.has_value());
        EXPECT_EQ(side, c.regionRelief ? 3 : -1);

        // Without a source name the copy answers false and the rear face stays bare; otherwise the
        // copy has an equal progenitor.
        EXPECT_EQ(TQxTagBldrBend::s_CopyBendTagAttrib(b.front, b.rear), c.regionRelief.has_value());
        const TQxBendTagAttrib* copied = TQxBendTagAttrib::FindLeafOn(b.rear);
        ASSERT_EQ(copied != nullptr, c.regionRelief.has_value());
        if (copied != nullptr) {
            EXPECT_EQ(copied->GetProgenitor(), TQxBendTagAttrib::FindLeafOn(b.front)->GetProgenitor());
        }
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
    // The copy as one kernel call: a failed one leaves no copy.
    TQxBendBody& b = Make<TQxBendBody>();
    ASSERT_TRUE(KRV::api_bracket([&] { new TQxBendTagAttrib(b.front, feature, BendId(1, BendId::eBendRegion, {}, {}, {}, {}, {})); }).ok());
    Settle();
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return TQxTagBldrBend::s_CopyBendTagAttrib(b.front, b.left); });
    // The sweep ends with a successful pass, whose copy is still in place here.
    EXPECT_TRUE(TQxTagBldrBend::IsBendFace(b.left));

    int side = -1;
    // One joined check: a single true from any of the five for a null face would fail it.
    EXPECT_FALSE(TQxTagBldrBend::IsBendFace(nullptr) || TQxTagBldrBend::IsBendReliefFace(nullptr) ||
                 TQxTagBldrBend::IsBendReliefStartCapFace(nullptr) || TQxTagBldrBend::IsTrimExtendFace(nullptr) ||
                 TQxTagBldrBend::GetBendFaceSideType(nullptr, side));
    EXPECT_FALSE(TQxTagBldrBend::s_CopyBendTagAttrib(nullptr, bend->rear));
}

TEST_F(BendBodyTest, StaticsWithoutBuilderNameBuilderOrEdge) {
    EXPECT_FALSE(TQxTagBldrBend::s_TagBody(nullptr));
    EXPECT_FALSE(TQxTagBldrBend::s_TagWireBody(nullptr));
    EXPECT_TRUE(TQxTagBldrBend::s_SetEmbeddedName(nullptr, bend->intcurveEdge).IsNull());
    // There is no result to compare; the call only has to return with a null builder.
    TQxTagBldrBend::s_SetEmbeddedName(nullptr, KRVTQxEmbeddedName(5));

    TQxMapNameBuilder names;
    // The one edge known to the name builder; looking it up must give 41.
    names.names[bend->intcurveEdge] = KRVTQxEmbeddedName(41);
    TQxTagBldrBend unnamed(19, feature, data, nullptr);
    TQxTagBldrBend named(19, feature, data, &names);
    // This overload takes the name itself, so it works without a name builder. The value 5 then
    // serves as a marker for the lookups that follow.
    for (TQxTagBldrBend* b : {&unnamed, &named}) TQxTagBldrBend::s_SetEmbeddedName(b, KRVTQxEmbeddedName(5));
    EXPECT_TRUE(TQxTagBldrBend::s_SetEmbeddedName(&unnamed, bend->intcurveEdge).IsNull());
    EXPECT_TRUE(TQxTagBldrBend::s_SetEmbeddedName(&named, nullptr).IsNull());
    // Both failed lookups, one without a name builder and one with a null edge, leave the stored
    // name at 5. A successful one replaces it with 41.
    EXPECT_EQ(unnamed.GetEmbeddedName(), KRVTQxEmbeddedName(5));
    EXPECT_EQ(named.GetEmbeddedName(), KRVTQxEmbeddedName(5));
    EXPECT_EQ(TQxTagBldrBend::s_SetEmbeddedName(&named, bend->intcurveEdge), KRVTQxEmbeddedName(41));
    EXPECT_EQ(named.GetEmbeddedName(), KRVTQxEmbeddedName(41));
    // The root names no wire, and a body-less run names nothing.
    EXPECT_TRUE(TQxTagBldrBend::s_TagWireBody(&named));
    // Must be cleared before the builder is constructed, as the builder copies the data.
    data.m_body = nullptr;
    TQxTagBldrBend bodiless(19, feature, data, nullptr);
    // A missing body counts as success, but the profile number does not move on.
    EXPECT_TRUE(TQxTagBldrBend::s_TagBody(&bodiless));
    EXPECT_EQ(bodiless.Data().m_profileId, c_p);
}

} // namespace
