/*
 * Checks which faces of a swept or lofted body are given an orientation curve, and what that curve
 * looks like. The tests tag faces and edges as a sweep or a loft would, run a builder's static
 * entry point on the body and read the attributes back from the faces. A sweep picks its faces by
 * their tags, while a loft walks from the start section over one face after another to the end
 * section, so a tag or a face shape can end it early. Several tests run both the earlier and the
 * later builder, because the two read different tags.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "attributes/FeatureOrientationAttrib.h"
#include "builders/generative/FeatOrientAttribBuilder.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/KernelHeap.h"
#include "platform/kernel/Topology.h"
#include "testkit/OrientBench.h"
#include "tests/builders/BenchTest.h"

namespace {

using KRV::position;
using Words = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

constexpr double c_pi = 3.141592653589793;

// The orientation curves a face holds, newest first.
std::vector<CURVE*> Curves(const ENTITY* face) {
    std::vector<CURVE*> curves;
    for (auto* a = TQxFeatureOrientationAttrib::FindOn(face); a != nullptr; a = TQxFeatureOrientationAttrib::FindNextOn(a))
        curves.push_back(a->GetOrientationCurve());
    return curves;
}

// Counts attributes in the order of the faces passed in, so the expected vectors below have to be
// read in that same order.
std::vector<std::size_t> CurveCounts(const std::vector<FACE*>& faces) {
    std::vector<std::size_t> counts;
    for (FACE* f : faces) counts.push_back(Curves(f).size());
    return counts;
}

// The line a face was given, as (root, direction).
const straight* LineOf(const ENTITY* face) {
    const std::vector<CURVE*> curves = Curves(face);
    // More than one curve also gives null, so a caller that gets a line knows it is the face's
    // only one. The result points into the curve and is valid only as long as the attribute keeps
    // it.
    if (curves.size() != 1) return nullptr;
    const auto* line = dynamic_cast<const STRAIGHT*>(curves.front());
    return line != nullptr ? &line->def() : nullptr;
}

void StripOrientation(FACE* face) {
    KRV::api_bracket([&] {
        while (auto* a = TQxFeatureOrientationAttrib::FindOn(face)) a->lose();
    });
}

// Positions go through IsSamePosition, which has its own test below. Directions are compared by
// the length of their difference, so opposite directions do not match.
bool Near(const position& a, const position& b) { return IsSamePosition(a, b, 1e-9); }
bool Near(const KRV::vector3d& a, const KRV::vector3d& b) { return (a - b).len() < 1e-9; }

class FeatOrientTest : public attrib_test::NamedBlockWith<TQxBuilderHost> {
protected:
    void TearDown() override {
        for (BODY* b : bodies) b->lose();
        NamedBlockWith::TearDown();
    }
    // Bodies are handed over here because TearDown runs even when an ASSERT leaves the test early,
    // where a lose() at the end of the test would be skipped.
    BODY* Keep(BODY* b) {
        bodies.push_back(b);
        return b;
    }
    std::vector<BODY*> bodies;
};

// ---- the point test

TEST(IsSamePosition, CoordinatesThenDistance) {
    struct Case {
        position a, b;
        bool same;
    };
    // With tolerance 1e-6 the second case passes the test of each coordinate, but its distance is
    // about 1.41e-6 and so too large. The first lies exactly on the limit and still counts as the
    // same.
    const Case cases[] = {
        {{1e-6, 0, 0}, {0, 0, 0}, true},     // at the tolerance along one axis
        {{1e-6, 1e-6, 0}, {0, 0, 0}, false}, // every coordinate within, the distance beyond
        {{0, 0, -2e-6}, {0, 0, 0}, false},
        {{5, 5, 5}, {5, 5, 5 + 5e-7}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSamePosition(c.a, c.b, 1e-6), c.same) << c.a.x() << " " << c.a.y() << " " << c.a.z();
        // Swapping the two points must not change the answer.
        EXPECT_EQ(IsSamePosition(c.b, c.a, 1e-6), c.same);
    }
}

// ---- sweep

// Faces of the block, each tagged as a sweep leaves it; what each form's curve reaches.
struct SweepFace {
    const char* role;
    std::function<void(FACE*)> tag;
    // takesCurve00 is the answer expected from the earlier builder, takesCurve01 from the later
    // one. They differ only in the last row, whose two tags disagree.
    bool takesCurve00, takesCurve01;
};

// Rows are matched to the block's faces by index, so the table needs at least one row for each
// face.
const std::vector<SweepFace>& SweepFaces() {
    static const std::vector<SweepFace> faces = {
        {"start cap", [](FACE* f) { TQxGiveGenTag(f, 1, 0, 0x4); }, false, false},
        {"lateral", [](FACE* f) { TQxGiveGenTag(f, 1, 1, 0x14); }, true, true},
        {"left side", [](FACE* f) { TQxGiveGenTag(f, 2, 1, 0x34); }, true, true},
        {"loft-tagged", [](FACE* f) { TQxGiveLoftTags(f, {{3, 1}}); }, true, true},
        {"untagged", [](FACE*) {}, true, true},
        // The sweep tag, which only the later builder reads, says lateral.
        {"cap by name, lateral by sweep tag",
         [](FACE* f) {
             // The generated tag has the start cap's values (0, 0x4) and the sweep tag the
             // lateral's (1, 0x14), so the result shows which of the two a builder goes by.
             TQxGiveGenTag(f, 4, 0, 0x4);
             TQxGiveSweepTag(f, 4, 1, 0x14);
         },
         false, true},
    };
    return faces;
}

TEST_F(FeatOrientTest, EachSweepFormReachesTheLateralSideLoftAndUntaggedFaces) {
    for (std::size_t i = 0; i < faces.size(); ++i) SweepFaces()[i].tag(faces[i]);
    BODY* pathWire = Keep(KRV::make_wire({{0, 0, 0}, {0, 0, 2}}, false));
    EDGE* pathEdge = pathWire->wire()->coedge()->edge();
    struct Form {
        const char* name;
        std::function<bool(TQxFeatOrientAttribBldrSweep*)> run;
        int curveType;
    };
    const Form forms[] = {
        {"circle",
         [](auto* b) { return TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(b, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}); },
         ELLIPSE_TYPE},
        {"line", [](auto* b) { return TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(b, {0, 0, 0}, {0, 0, 1}); },
         STRAIGHT_TYPE},
        {"path edge", [&](auto* b) { return TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(b, pathEdge); },
         STRAIGHT_TYPE},
        {"face", [&](auto* b) { return TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(b, faces[0], {0, 0, 1}); },
         STRAIGHT_TYPE},
    };
    // The tags stay on the faces for all eight passes, four forms by two builders. Only the
    // orientation attributes are stripped in between; without that the counts would add up from
    // pass to pass.
    for (const bool later : {false, true}) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(form.name) + (later ? " (later builder)" : ""));
            TQxFeatOrientAttribBldrSweep sweep(body, nullptr, false);
            TQxFeatOrientAttribBldrSweep_01 sweep01(body, nullptr, false);
            // Both builders go through the earlier class's static functions, so a different result
            // can come only from the object passed in.
            ASSERT_TRUE(form.run(later ? &sweep01 : &sweep));
            for (std::size_t i = 0; i < faces.size(); ++i) {
                const SweepFace& f = SweepFaces()[i];
                const std::vector<CURVE*> curves = Curves(faces[i]);
                // An ASSERT, because the curves of the lateral face are read further down without
                // another check of their number.
                ASSERT_EQ(curves.size(), (later ? f.takesCurve01 : f.takesCurve00) ? 1u : 0u) << f.role;
                if (!curves.empty()) {
                    EXPECT_EQ(curves[0]->identity(2), form.curveType) << f.role;
                }
            }
            if (form.curveType == STRAIGHT_TYPE) {
                // The path edge's curve is a copy; the face form's line starts at the face's first vertex.
                const straight* line = LineOf(faces[1]);
                ASSERT_NE(line, nullptr);
                EXPECT_NE(Curves(faces[1])[0], pathEdge->geometry());
                EXPECT_TRUE(Near(line->direction(), {0, 0, 1}));
                if (std::string(form.name) == "face") {
                    EXPECT_TRUE(Near(line->root(), faces[0]->loop()->start()->edge()->start()->geometry()->coords()));
                }
            }
            for (FACE* f : faces) StripOrientation(f);
        }
    }
}

TEST_F(FeatOrientTest, WithoutTheHostsCurvesOnlyProfilePositionsAreStored) {
    TagUtil::set_tag_callbacks(nullptr);
    // There is no profile here, so no profile positions are stored either: both calls answer true
    // and the face stays bare.
    TQxFeatOrientAttribBldrSweep sweep(body, nullptr, false);
    EXPECT_TRUE(TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(&sweep, {0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(&sweep, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
    // The checks above are EXPECTs, which do not leave the test, so the host is put back even when
    // one of them fails.
    TagUtil::set_tag_callbacks(host);
    EXPECT_EQ(Curves(faces[0]).size(), 0u);
}

TEST_F(FeatOrientTest, PathWireGivesEachPathEdgeItsOwnFaces) {
    FACE* lateral1 = faces[0];
    FACE* lateral2 = faces[1];
    FACE* cap = faces[2];
    FACE* between = faces[3];
    FACE* untagged = faces[4];
    FACE* lofted = faces[5];
    // The second number in these tags is the path edge the face came from. Edge 1 runs from (0, 0,
    // 0) to (0, 0, 1) and edge 2 on to (0, 1, 1), hence the directions (0, 0, 1) and (0, 1, 0)
    // expected of the two lateral faces.
    TQxGiveGenTag(lateral1, 1, 1, 0x14);
    TQxGiveGenTag(lateral2, 2, 2, 0x14);
    TQxGiveGenTag(cap, 1, 0, 0x4);
    // A planar side face of path edge 1 whose lateral edges come from both path edges.
    TQxGiveGenTag(between, 3, 1, 0x34);
    std::vector<EDGE*> betweenEdges;
    TagUtil::get_all_edges(between, betweenEdges);
    // One lateral edge from path edge 1 and one from path edge 2 make this a face between the two.
    // It must take neither curve, although its own tag names edge 1.
    TQxGiveGenTag(betweenEdges[0], 3, 1, 0x12);
    TQxGiveGenTag(betweenEdges[1], 3, 2, 0x12);
    // Loft-tagged, so it is not tied to one path edge in spite of the 1 in its tag.
    TQxGiveLoftTags(lofted, {{1, 1}});
    BODY* profile = Keep(TQxTaggedWire({{0, 0, 0}, {1, 0, 0}}, false));

    struct Case {
        const char* name;
        bool numbered;
        std::vector<std::size_t> curves; // lateral1, lateral2, cap, between, untagged, lofted
    };
    // The untagged and the lofted face take a curve from each path edge, 1 + 1 = 2. A path edge
    // without a number is passed over completely, so even these two faces get nothing in the
    // second case.
    const Case cases[] = {
        {"path edges 1 and 2", true, {1, 1, 0, 0, 2, 2}},
        {"path edges without a number", false, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* path = Keep(c.numbered ? TQxTaggedWire({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, false)
                                     : KRV::make_wire({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, false));
        // Resets the count, so that the single copy_entity checked below belongs to this case. It
        // is expected for the path without numbers too.
        host->ClearCalls();
        TQxFeatOrientAttribBldrSweep sweep(body, profile, true);
        ASSERT_TRUE(TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(&sweep, path));
        EXPECT_EQ(CurveCounts({lateral1, lateral2, cap, between, untagged, lofted}), c.curves);
        // The profile positions once, after all path edges.
        EXPECT_EQ(host->CallCount("copy_entity"), 1u);
        if (c.numbered) {
            std::vector<EDGE*> pathEdges;
            TagUtil::get_all_edges(path, pathEdges);
            // LineOf gives null unless there is exactly one curve, so this also confirms that
            // neither lateral face took the other edge's line.
            const straight* first = LineOf(lateral1);
            const straight* second = LineOf(lateral2);
            ASSERT_TRUE(first != nullptr && second != nullptr);
            EXPECT_TRUE(Near(first->direction(), {0, 0, 1}));
            EXPECT_TRUE(Near(second->direction(), {0, 1, 0}));
            EXPECT_NE(TQxFeatureOrientationAttrib::FindOn(lateral1)->GetProfilePositionCurve(), nullptr);
        }
        for (FACE* f : faces) StripOrientation(f);
    }
}

// ---- loft

// Tags as a loft leaves them: the earlier builder reads generated tags on the sections'
// edges and faces, the later one single loft tags.
void TagSection(ENTITY* e, bool later, std::uint32_t word0, std::uint32_t section, std::uint32_t flags) {
    // The two forms carry the same word and section. The flags have no place in a loft tag and are
    // dropped for the later builder.
    if (later)
        TQxGiveLoftTags(e, {{word0, section}});
    else
        TQxGiveGenTag(e, word0, section, flags);
}

// A square tube lofted through sections 1 (z = 0) to storeys + 1, capped.
struct Tube {
    // With storeys = 2 the sections are 1, 2 and 3, and row s carries section s + 1. The caps have
    // first word 0 and the edges of a row count from 1. splitTopRow splits the top row so that a
    // side face below it has five edges instead of four.
    Tube(bool later, int storeys, bool splitTopRow = false)
        : grid({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, storeys, true, splitTopRow) {
        const auto top = static_cast<std::uint32_t>(storeys) + 1;
        TagSection(grid.bottom, later, 0, 1, 260);
        TagSection(grid.top, later, 0, top, 260);
        for (std::size_t s = 0; s < grid.rows.size(); ++s)
            for (std::size_t k = 0; k < grid.rows[s].size(); ++k)
                TagSection(grid.rows[s][k], later, static_cast<std::uint32_t>(k) + 1, static_cast<std::uint32_t>(s) + 1, 258);
        for (std::size_t s = 0; s < grid.quads.size(); ++s)
            for (std::size_t k = 0; k < grid.quads[s].size(); ++k) {
                // Each side face gets one loft tag for either section it spans: the faces of
                // quads[1] lie between sections 2 and 3, and side 4 there has {4, 2} and {4, 3}.
                const auto side = static_cast<std::uint32_t>(k) + 1, from = static_cast<std::uint32_t>(s) + 1;
                TQxGiveLoftTags(grid.quads[s][k], {{side, from}, {side, from + 1}});
            }
        profile = TQxTaggedWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    }
    // The profile is a plain pointer released here, so a Tube must not be copied: both copies
    // would lose the same body.
    ~Tube() { profile->lose(); }
    TQxQuadGrid grid;
    BODY* profile;
};

// Makes both builders and runs only the chosen one. The answer is also true for a walk that set
// nothing, so callers have to look at the curves as well.
bool WalkLoft(bool later, BODY* body, BODY* profile, std::uint32_t start, std::uint32_t end, bool sw) {
    TQxFeatOrientAttribBldrLoft loft(body, profile, start, end, sw);
    TQxFeatOrientAttribBldrLoft_01 loft01(body, profile, start, end, sw);
    return TQxFeatOrientAttribBldrLoft::s_SetFeatureOrientationCurve(later ? &loft01 : &loft);
}

// Looks at the first attribute only. Null means either that the face has no orientation attribute
// or that the attribute has no profile position curve.
CURVE* ProfilePosition(const FACE* face) {
    const auto* a = TQxFeatureOrientationAttrib::FindOn(face);
    return a != nullptr ? a->GetProfilePositionCurve() : nullptr;
}

TEST_F(FeatOrientTest, LoftAcrossTwoSpansGivesEachSpanItsCurve) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "later builder" : "earlier builder");
        Tube tube(later, 2);
        const auto& q = tube.grid.quads;
        ASSERT_TRUE(WalkLoft(later, tube.grid.body, tube.profile, 1, 3, false));
        for (std::size_t s = 0; s < 2; ++s)
            for (FACE* f : q[s]) {
                ASSERT_EQ(Curves(f).size(), 1u);
                // Compared by address: the four side faces of one storey share a single curve
                // object, and the check after the loop makes sure that the two storeys do not
                // share theirs.
                EXPECT_EQ(Curves(f)[0], Curves(q[s][0])[0]);
                // Stored after the second span, so the upper span has it too.
                EXPECT_NE(ProfilePosition(f), nullptr);
            }
        EXPECT_NE(Curves(q[0][0])[0], Curves(q[1][0])[0]);
        ASSERT_NE(LineOf(q[1][0]), nullptr);
        EXPECT_TRUE(Near(LineOf(q[1][0])->direction(), {0, 0, 1}));
        // The caps carry section tags as well, but only the faces between two sections may take a
        // curve.
        EXPECT_EQ(CurveCounts({tube.grid.bottom, tube.grid.top}), (std::vector<std::size_t>{0, 0}));
    }
}

TEST_F(FeatOrientTest, LoftWalksThatSetNothing) {
    struct Case {
        const char* name;
        std::uint32_t start, end;
        bool sw;
    };
    // The tube has sections 1 to 3, so section 7 is on none of its faces or edges. Having nowhere
    // to start counts as success, not as failure.
    const Case cases[] = {
        {"start section is the end section", 1, 1, true},
        {"no face or edge of the start section", 7, 3, true},
        {"nor without the switch", 7, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tube tube(false, 2);
        // Read once the tube exists. The builders are locals of WalkLoft and are gone when the
        // count is read again, so a difference would be something the walk left behind.
        const std::int64_t blocks = KRV::KRV_heap::live_blocks();
        EXPECT_TRUE(WalkLoft(false, tube.grid.body, tube.profile, c.start, c.end, c.sw));
        EXPECT_EQ(CurveCounts(tube.grid.faces), std::vector<std::size_t>(tube.grid.faces.size(), 0));
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), blocks);
    }
}

// Two faces over an L-shaped profile: without the switch nothing is set; with it the
// start is the span of section 1 to 2 that the replacement rule chooses, and the walk
// starts on its profile coedge.
TEST_F(FeatOrientTest, TwoFaceLoftWalksOnlyWithTheSwitch) {
    struct Case {
        const char* name;
        bool sw;
        std::uint32_t secondProfile;
        bool namedFirstFace;
        position root;
    };
    // The first face stands on the profile edge from (0, 0, 0) to (1, 0, 0) and has profile number
    // 2, the second on the edge from (1, 0, 0) to (1, 1, 0). Number 1 on the second face beats 2,
    // so the line starts at that edge's middle (1, 0.5, 0). Number 3 does not, and it starts at
    // (0.5, 0, 0).
    const Case cases[] = {
        {"no switch", false, 1, false, {}},
        {"a smaller profile number replaces the first face", true, 1, false, {1, 0.5, 0}},
        {"a larger one does not", true, 3, false, {0.5, 0, 0}},
        // Found first, and its first coedge has no partner: the search ends there.
        {"a named face of the start section on the boundary", true, 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQxQuadGrid two({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, 1, false);
        if (c.namedFirstFace) TQxGiveGenTag(two.quads[0][0], 0, 1, 0x4);
        TQxGiveLoftTags(two.quads[0][0], {{2, 1}, {2, 2}});
        TQxGiveLoftTags(two.quads[0][1], {{c.secondProfile, 1}, {c.secondProfile, 2}});
        // Only the edges of the end section are tagged. Those of section 1 stay bare, so without
        // the switch the walk finds no edge to start from.
        for (std::size_t k = 0; k < 2; ++k) TQxGiveGenTag(two.rows[1][k], static_cast<std::uint32_t>(k) + 1, 2, 258);
        BODY* profile = Keep(TQxTaggedWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false));
        ASSERT_TRUE(WalkLoft(false, two.body, profile, 1, 2, c.sw));
        const bool walks = c.sw && !c.namedFirstFace;
        EXPECT_EQ(CurveCounts(two.faces), (std::vector<std::size_t>(2, walks ? 1 : 0)));
        // Without a walk there is no line, and LineOf would give null below.
        if (!walks) continue;
        ASSERT_NE(LineOf(two.faces[0]), nullptr);
        EXPECT_TRUE(Near(LineOf(two.faces[0])->root(), c.root));
        EXPECT_TRUE(Near(LineOf(two.faces[0])->direction(), {0, 0, 1}));
    }
}

TEST_F(FeatOrientTest, APlanarFaceWithoutFourEdgesEndsTheWalk) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "later builder" : "earlier builder");
        Tube tube(later, 2, true);
        // The answer is still true: a face the walk cannot cross ends it without making the pass
        // fail.
        ASSERT_TRUE(WalkLoft(later, tube.grid.body, tube.profile, 1, 3, false));
        // The first span keeps its curve; the five-edged face ends the walk before the
        // second span and the profile positions.
        EXPECT_EQ(CurveCounts(tube.grid.quads[0]), (std::vector<std::size_t>{1, 1, 1, 1}));
        EXPECT_EQ(CurveCounts(tube.grid.quads[1]), (std::vector<std::size_t>{0, 0, 0, 0}));
        for (FACE* f : tube.grid.quads[0]) EXPECT_EQ(ProfilePosition(f), nullptr);
    }
}

// Four planar faces closing on themselves: sections 1 to 4 are the vertical edges, face k
// spans section k + 1 to the next.
struct Ring {
    Ring(bool later, std::uint32_t firstSpanEnd)
        : grid({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, 1, false) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            TagSection(grid.columns[0][k], later, 1, k + 1, 258);
            // The last face closes the ring: for k = 3, (3 + 1) % 4 + 1 = 1, so it spans section 4
            // to 1, while k = 1 gives section 2 to 3. firstSpanEnd replaces the far section of
            // face 0 only and is 2 for a regular ring.
            TQxGiveLoftTags(grid.quads[0][k], {{1, k + 1}, {1, k == 0 ? firstSpanEnd : (k + 1) % 4 + 1}});
        }
        // The sections are the vertical edges, so the profile is a single vertical segment.
        profile = TQxTaggedWire({{0, 0, 0}, {0, 0, 1}}, false);
    }
    ~Ring() { profile->lose(); }
    TQxQuadGrid grid;
    BODY* profile;
};

// Without the switch the start is an edge of the start section. The earlier builder then
// ends where it began, going round; the later one ends at the section of the first other
// loft-tagged edge in body order (the second vertical edge here).
TEST_F(FeatOrientTest, AClosedLoftWithoutTheSwitchStartsOnAnEdgeOfTheStartSection) {
    struct Case {
        bool later;
        std::uint32_t endSection;
        std::vector<std::size_t> curves;
    };
    // The earlier builder goes all the way round back to section 1 and serves four faces. The
    // later one takes section 2 as its end and stops after the first face.
    const Case cases[] = {{false, 1, {1, 1, 1, 1}}, {true, 2, {1, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later ? "later builder" : "earlier builder");
        Ring ring(c.later, 2);
        // The builders are made here and not in WalkLoft because the end section is read from them
        // after the pass. The 9 passed in is carried by no edge and must have been replaced by
        // then.
        TQxFeatOrientAttribBldrLoft loft(ring.grid.body, ring.profile, 1, 9, false);
        TQxFeatOrientAttribBldrLoft_01 loft01(ring.grid.body, ring.profile, 1, 9, false);
        TQxFeatOrientAttribBldrLoft* b = c.later ? &loft01 : &loft;
        ASSERT_TRUE(TQxFeatOrientAttribBldrLoft::s_SetFeatureOrientationCurve(b));
        EXPECT_EQ(b->GetEndSection(), c.endSection);
        EXPECT_EQ(CurveCounts(ring.grid.quads[0]), c.curves);
        // Profile positions belong on exactly those faces that took a curve.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(ProfilePosition(ring.grid.quads[0][k]) != nullptr, c.curves[k] == 1);
    }
}

TEST_F(FeatOrientTest, AClosedLoftWhoseEndSectionNoEdgeCarriesStopsAfterOneRound) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "later builder" : "earlier builder");
        // The first face spans section 1 to 5, which no edge carries.
        Ring ring(later, 5);
        // Unlike a walk that stops at a face it cannot cross, going once round without meeting the
        // end section is a failure. The curves set on the way stay, so here false does not mean
        // that the faces are unchanged.
        EXPECT_FALSE(WalkLoft(later, ring.grid.body, ring.profile, 1, 5, true));
        EXPECT_EQ(CurveCounts(ring.grid.quads[0]), (std::vector<std::size_t>{0, 1, 1, 1}));
    }
}

TEST_F(FeatOrientTest, ACurvedFaceIsCrossedToTheOtherEnd) {
    struct Case {
        const char* name;
        bool later;
        double topSeam;
        bool crossed;
    };
    const Case cases[] = {
        {"along the iso line", false, 0.0, true},
        // The iso line ends on the top circle's vertex, not on a coedge.
        {"iso line ending on a vertex", false, c_pi, false},
        {"straight to the other loop", true, c_pi, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line across the barrel runs at x = -1, half a turn from (1, 0, 0). A top seam at
        // that angle puts the circle's vertex right where the line arrives, and a seam at 0 leaves
        // it in the middle of the edge.
        TQxCylinder cyl(c.topSeam);
        TagSection(cyl.bottomDisc, c.later, 0, 1, 260);
        TagSection(cyl.topDisc, c.later, 0, 2, 260);
        TagSection(cyl.bottomCircle, c.later, 1, 1, 258);
        TagSection(cyl.topCircle, c.later, 1, 2, 258);
        TQxGiveLoftTags(cyl.barrel, {{1, 1}, {1, 2}});
        BODY* profile = Keep(TQxTaggedWire({{1, 0, 0}, {0, 1, 0}}, false));
        const std::int64_t blocks = KRV::KRV_heap::live_blocks();
        // True is expected in each case, also where the barrel is not crossed, so only the curve
        // counts tell the outcomes apart.
        ASSERT_TRUE(WalkLoft(c.later, cyl.body, profile, 1, 2, true));
        EXPECT_EQ(CurveCounts({cyl.bottomDisc, cyl.barrel, cyl.topDisc}),
                  (std::vector<std::size_t>{0, c.crossed ? 1u : 0u, 0}));
        if (c.crossed) {
            const straight* line = LineOf(cyl.barrel);
            ASSERT_NE(line, nullptr);
            // The line starts on the bottom circle opposite the profile's first point (1, 0, 0).
            EXPECT_TRUE(Near(line->root(), {-1, 0, 0}));
            EXPECT_TRUE(Near(line->direction(), {0, 0, 1}));
        } else {
            // Neither the iso edge nor the copy of its curve is left behind.
            EXPECT_EQ(KRV::KRV_heap::live_blocks(), blocks);
        }
    }
}

// ---- entry points

TEST_F(FeatOrientTest, NullInputsAnswerFalse) {
    // Faces and an edge whose topology or geometry is missing, in a body of their own.
    auto* loopless = new FACE(nullptr, FORWARD);
    auto* coedgeless = new FACE(nullptr, FORWARD);
    coedgeless->add_loop(new LOOP);
    auto* pointless = new FACE(nullptr, FORWARD);
    // Serves two cases: its start vertex has no point, which the face form must notice, and it has
    // no curve, which the path edge form must notice.
    auto* curveless = new EDGE(new VERTEX(nullptr), new VERTEX(nullptr), nullptr, 0, 1);
    auto* loop = new LOOP;
    pointless->add_loop(loop);
    loop->add_coedge(new COEDGE(curveless, FORWARD));
    // One body holds all three faces and through them the edge, so TearDown releases everything
    // together.
    Keep(KRV::make_body({loopless, coedgeless, pointless}));

    TQxFeatOrientAttribBldrSweep sweep(body, nullptr, false);
    TQxFeatOrientAttribBldrSweep bodiless(nullptr, nullptr, false);
    TQxFeatOrientAttribBldrLoft loftless(nullptr, nullptr, 1, 2, false);
    // Taken after the entities and builders exist, so a rejected call that made a curve before
    // checking its input would raise the count.
    const std::int64_t blocks = KRV::KRV_heap::live_blocks();
    using S = TQxFeatOrientAttribBldrSweep;
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    // The casts choose the overload: a bare nullptr in the path edge case could just as well mean
    // a path body.
    const Case cases[] = {
        {"circle, no builder", [] { return S::s_SetFeatureOrientationCurve(nullptr, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}); }},
        {"line, no builder", [] { return S::s_SetFeatureOrientationCurve(nullptr, {0, 0, 0}, {0, 0, 1}); }},
        {"path wire, no builder", [&] { return S::s_SetFeatureOrientationCurve(nullptr, body); }},
        {"path edge, no builder", [&] { return S::s_SetFeatureOrientationCurve(nullptr, edges[0]); }},
        {"face, no builder", [&] { return S::s_SetFeatureOrientationCurve(nullptr, faces[0], {0, 0, 1}); }},
        {"loft, no builder", [] { return TQxFeatOrientAttribBldrLoft::s_SetFeatureOrientationCurve(nullptr); }},
        // Nothing is made for a builder without a body (a curve no face takes would stay).
        {"circle, no body", [&] { return S::s_SetFeatureOrientationCurve(&bodiless, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}); }},
        {"line, no body", [&] { return S::s_SetFeatureOrientationCurve(&bodiless, {0, 0, 0}, {0, 0, 1}); }},
        {"loft, no body", [&] { return TQxFeatOrientAttribBldrLoft::s_SetFeatureOrientationCurve(&loftless); }},
        {"no face", [&] { return S::s_SetFeatureOrientationCurve(&sweep, static_cast<FACE*>(nullptr), {0, 0, 1}); }},
        {"face without a loop", [&] { return S::s_SetFeatureOrientationCurve(&sweep, loopless, {0, 0, 1}); }},
        {"loop without a coedge", [&] { return S::s_SetFeatureOrientationCurve(&sweep, coedgeless, {0, 0, 1}); }},
        {"vertex without a point", [&] { return S::s_SetFeatureOrientationCurve(&sweep, pointless, {0, 0, 1}); }},
        {"no path edge", [&] { return S::s_SetFeatureOrientationCurve(&sweep, static_cast<EDGE*>(nullptr)); }},
        {"path edge without a curve", [&] { return S::s_SetFeatureOrientationCurve(&sweep, curveless); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.run()) << c.name;
        // Nothing is stripped between the cases, because none of them may leave a curve on the
        // block.
        EXPECT_EQ(CurveCounts(faces), std::vector<std::size_t>(faces.size(), 0)) << c.name;
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), blocks) << c.name;
    }
}

// A kernel call that fails anywhere in the pass, the making of the curves included, fails
// the pass and changes nothing.
TEST_F(FeatOrientTest, AFailedPassChangesNothing) {
    TQxFeatOrientAttribBldrSweep sweep(body, nullptr, false);
    // Wrapped so that the helper can repeat the same pass. The builder is made once and reused, so
    // a failed pass must not spoil it for the next attempt.
    auto line = [&] { return TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(&sweep, {0, 0, 0}, {0, 0, 1}); };
    const int before = host->PartitionScopes(body);
    EXPECT_FALSE(bench_test::ExpectFailedPassesChangeNothing(*host, {body}, line).absorbed);
    // The pass that succeeded ran in the body's partition and gave every face the line.
    EXPECT_GT(host->PartitionScopes(body), before);
    // Exactly one for each face: a curve left by a failed attempt would bring the count to two.
    EXPECT_EQ(CurveCounts(faces), std::vector<std::size_t>(faces.size(), 1));

    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "later builder" : "earlier builder");
        Tube tube(later, 2);
        const TQxFailureSweep loft =
            bench_test::ExpectFailedPassesChangeNothing(*host, {tube.grid.body, tube.profile}, [&] {
                return WalkLoft(later, tube.grid.body, tube.profile, 1, 3, false);
            });
        EXPECT_FALSE(loft.absorbed);
        // Without at least one pass that really failed, the claim that failures change nothing
        // would hold for no reason.
        EXPECT_GT(loft.failed, 0);
        EXPECT_EQ(CurveCounts(tube.grid.quads[0]), (std::vector<std::size_t>{1, 1, 1, 1}));
        EXPECT_EQ(CurveCounts(tube.grid.quads[1]), (std::vector<std::size_t>{1, 1, 1, 1}));
    }

    // An interruption is raised again.
    KRV::test_interrupt_next_call();
    // The hook is armed before the pass, so it meets the pass's first kernel call. The exception
    // has to come out of the entry point and not be turned into false as a plain kernel error is.
    EXPECT_THROW(line(), vorn_exception);
    // Cleared so that the kernel calls of TearDown run without the hook.
    KRV::test_clear_hooks();
}

} // namespace
