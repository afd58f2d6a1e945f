/*
 * Checks how orientation attributes are put on faces and how they later receive a profile-position
 * curve. The first two tests cover making and finding the attribute on one face, then giving one
 * shared curve to a whole body except for listed faces. The last test names seven faces in
 * different ways, runs the sweep and loft functions against a wire profile, and compares each face
 * with a table of expected curves. A face's name is matched to a profile edge through the profile
 * number in the generated tags of both.
 */
#include "access/FeatureOrientationViews.h"
#include "access/krvtq_NameUtil.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "tests/access/ViewsFixture.h"
#include "tests/attributes/CurveFixture.h"

#include <functional>
#include <vector>

namespace {

using attrib_test::Circle;
using attrib_test::Line;
using attrib_test::Tag;
using View = KRVTQxFeatureOrientationAttrib_xs;
using FO = TQxFeatureOrientationAttrib;

using FeatureOrientationViews = attrib_test::CurveBlockOf<ViewsTest>;

// A wire body with one edge per curve, each edge named by a generated tag of the given
// profile number (0: no tag).
BODY* Profile(const std::vector<std::pair<CURVE*, std::uint32_t>>& edges) {
    // Edges are chained: each starts at the vertex where the one before ended, at x = 0, 1, 2 and
    // so on. The curves are not fitted to those points, since the tests look only at curve type,
    // radius and identity.
    auto* wire = new WIRE;
    VERTEX* at = KRV::make_vertex({0, 0, 0});
    double x = 0;
    for (const auto& [curve, profile] : edges) {
        VERTEX* next = KRV::make_vertex({x += 1, 0, 0});
        auto* edge = new EDGE(at, next, curve, 0, 1);
        if (profile != 0) new TQxGenTagAttrib(edge, Id({1}), Tag(profile, 0, KRVTQxGenTag::c_edge));
        wire->add_coedge(new COEDGE(edge, FORWARD));
        at = next;
    }
    auto* body = new BODY;
    body->add_wire(wire);
    return body;
}

// What a face's profile-position curve is: none, a line, or a circle of that radius.
double ProfileOf(const FACE* face) {
    // A face with no attribute and a face whose attribute has no profile curve both give -1. A
    // line gives 0, which no circle used here can give, and any other curve is read as an ellipse,
    // so only lines and circles may be used in the profiles.
    const FO* fo = FO::FindOn(face);
    const CURVE* c = fo == nullptr ? nullptr : fo->GetProfilePositionCurve();
    if (c == nullptr) return -1;
    if (c->identity(2) == STRAIGHT_TYPE) return 0;
    return static_cast<const ellipse&>(c->equation()).major_axis().len();
}

} // namespace

TEST_F(FeatureOrientationViews, CreateFindConvert) {
    EXPECT_FALSE(View::CreateFeatureOrientationAttrib(nullptr, Line()));
    EXPECT_FALSE(View::CreateFeatureOrientationAttrib(static_cast<FACE*>(faces[0]), nullptr));
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(View::CreateFeatureOrientationAttrib(static_cast<FACE*>(faces[0]), Line()));
    EXPECT_EQ(AttribCount(faces[0]), 0);

    // The attribute holds this very curve and not a copy, which is why the pointers are compared
    // below. The profile-position curve stays null until it is set separately.
    CURVE* c = Line();
    ASSERT_TRUE(View::CreateFeatureOrientationAttrib(static_cast<FACE*>(faces[0]), c));
    FO* a = View::FindFeatureOrientationAttrib(static_cast<FACE*>(faces[0]));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(View::GetOrientationCurve(a), c);
    EXPECT_EQ(View::GetProfilePostionCurve(a), nullptr);
    EXPECT_EQ(View::GetOrientationCurve(nullptr), nullptr);
    EXPECT_EQ(KRVTQxNameUtil::GetProfilePostionCurve(nullptr), nullptr);
    EXPECT_EQ(View::FindFeatureOrientationAttrib(nullptr), nullptr);
    EXPECT_TRUE(View::IsFeatureOrientationAttrib(a));
    EXPECT_FALSE(View::IsFeatureOrientationAttrib(faces[0]));
    EXPECT_EQ(View::ConvertToFeatureOrientationAttrib(a), a);
    EXPECT_EQ(View::ConvertToFeatureOrientationAttrib(faces[0]), nullptr);
    EXPECT_EQ(View(a).ptr(), a);
    // A generated tag disguised by the cast must leave the view null, as the constructor tests the
    // class of what it is given.
    auto* gen = new TQxGenTagAttrib(faces[1], Id({1}), Tag(1, 0, 0));
    EXPECT_TRUE(View(reinterpret_cast<FO*>(gen)).IsNULL());
}

TEST_F(FeatureOrientationViews, SetFeatureOrientationCurveSkipsTheExcludedFaces) {
    std::vector<FACE*> all(faces.begin(), faces.end());
    CURVE* unused = Line();
    // With all faces excluded nobody takes the curve, and the call disposes of it, so the caller
    // must not go on using a curve that had no other user.
    KRVTQxNameUtil::SetFeatureOrientationCurve(body, all, unused);
    for (FACE* f : all) EXPECT_EQ(FO::FindOn(f), nullptr);
    EXPECT_TRUE(unused->is_lost());

    EXPECT_FALSE(KRVTQxNameUtil::SetFeatureOrientationCurve(nullptr, {}, Line()));
    EXPECT_FALSE(KRVTQxNameUtil::SetFeatureOrientationCurve(body, {}, nullptr));
    CURVE* c = Line();
    // Two of the six faces are excluded, so the other four share the one curve and its use count
    // is 4.
    EXPECT_TRUE(KRVTQxNameUtil::SetFeatureOrientationCurve(body, {all[1], all[4]}, c));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const FO* fo = FO::FindOn(all[i]);
        EXPECT_EQ(fo == nullptr, i == 1 || i == 4) << i;
        if (fo != nullptr) {
            EXPECT_EQ(fo->GetOrientationCurve(), c) << i;
        }
    }
    EXPECT_EQ(c->use_count(), 4);
    // A failed bracket leaves no attribute and the curve as it was.
    CURVE* held = Line(2);
    // This use belongs to the test. It keeps the curve alive when the attributes are rolled back,
    // and the count must return to exactly 1.
    held->add();
    // The second argument lets eight calls through before the failure, so the bracket is already
    // under way when it breaks and there is work to roll back.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, 8);
    EXPECT_FALSE(KRVTQxNameUtil::SetFeatureOrientationCurve(body, {}, held));
    EXPECT_EQ(held->use_count(), 1);
    EXPECT_EQ(FO::FindOn(all[1]), nullptr);
}

TEST_F(FeatureOrientationViews, ProfilePositionCurvesByGeneratedTag) {
    // Profile edges: a line of profile 1, circles of radius 2 and 3 of profile 2 (the later
    // wins), a circle of radius 5 with no tag.
    BODY* profile = Profile({{Line(), 1}, {Circle(2), 2}, {Circle(3), 2}, {Circle(5), 0}});
    const std::uint32_t lateral = KRVTQxGenTag::c_face | KRVTQxGenTag::c_lateral;
    // One row for each face: how it is named, whether it has an orientation attribute, and the
    // value ProfileOf should return after each of the four runs.
    struct Face {
        const char* what;
        std::function<void(FACE*)> name;
        bool oriented;
        double sweep, sweepStraight, loft, loftCurved;  // -1 none, 0 the line, r a circle
    };
    // For example, the lateral face of profile 1 matches a line, which the sweep run takes only
    // when straight edges are asked for: -1, then 0. Profile 2 matches circles of radius 2 and 3,
    // and the later gives 3 in both sweep runs. Left and right laterals get nothing. The sweep
    // runs pass over ordered tags and the loft runs pass over the other two kinds.
    const Face table[] = {
        {"generated lateral of 1", [&](FACE* f) { new TQxGenTagAttrib(f, Id({1}), Tag(1, 0, lateral)); }, true, -1, 0, -1, -1},
        {"generated lateral of 2", [&](FACE* f) { new TQxGenTagAttrib(f, Id({1}), Tag(2, 0, lateral)); }, true, 3, 3, -1, -1},
        {"generated left lateral", [&](FACE* f) { new TQxGenTagAttrib(f, Id({1}), Tag(2, 0, lateral | KRVTQxGenTag::c_left)); }, true, -1, -1, -1, -1},
        {"generated right lateral", [&](FACE* f) { new TQxGenTagAttrib(f, Id({1}), Tag(2, 0, lateral | KRVTQxGenTag::c_right)); }, true, -1, -1, -1, -1},
        {"sweep lateral of 2", [&](FACE* f) { new TQxSweepGenTagAttrib(f, Id({1}), Tag(2, 0, lateral | 0x8), 0); }, true, 3, 3, -1, -1},
        {"loft of 1, not lateral", [&](FACE* f) {
             new TQxOrderedGenTagAttrib(f, Id({1}), {KRVTQxOrderedGenTag(Tag(1, 0, KRVTQxGenTag::c_face), KRVTQxOrderCountData(1, 1))});
         }, true, -1, -1, 0, 0},
        {"loft of 2, lateral, no orientation", [&](FACE* f) {
             new TQxOrderedGenTagAttrib(f, Id({1}), {KRVTQxOrderedGenTag(Tag(2, 0, lateral), KRVTQxOrderCountData(1, 1))});
         }, false, -1, -1, -1, -1},
    };
    // A seventh face: one of the block's split along its diagonal.
    std::vector<FACE*> targets = TQxListed<FACE>(body, api_get_faces);
    // The cut runs from the loop's start vertex to the one two coedges further on, which is the
    // opposite corner of a four-sided face. The split has to come before the naming, so that no
    // name is carried over to the new half.
    COEDGE* start = targets.back()->loop()->start();
    FACE* half = nullptr;
    EDGE* diagonal = nullptr;
    ASSERT_TRUE(api_split_face(targets.back(), start->start(), start->next()->next()->start(), half, diagonal).ok());
    targets.push_back(half);
    ASSERT_EQ(targets.size(), std::size(table));
    std::vector<FACE*> named;
    for (std::size_t i = 0; i < std::size(table); ++i) {
        FACE* f = targets[i];
        table[i].name(f);
        if (table[i].oriented) new FO(f, Line(9));
        named.push_back(f);
    }
    struct Run {
        const char* what;
        std::function<void()> run;
        // A pointer to member picks the column of the table that belongs to this run.
        double Face::*expected;
    };
    const Run runs[] = {
        {"sweep", [&] { KRVTQxNameUtil::SetProfilePositionCurve(body, profile, false); }, &Face::sweep},
        {"sweep with straight edges", [&] { KRVTQxNameUtil::SetProfilePositionCurve(body, profile, true); }, &Face::sweepStraight},
        {"loft", [&] { KRVTQxNameUtil::SetLoftProfilePositionCurve(body, profile, false); }, &Face::loft},
        {"loft with curved edges", [&] { KRVTQxNameUtil::SetLoftProfilePositionCurve(body, profile, true); }, &Face::loftCurved},
    };
    for (const Run& r : runs) {
        for (FACE* f : named)
            if (FO* fo = FO::FindOn(f)) {
                // Each run starts from a fresh orientation attribute, as a profile curve set by
                // the run before would otherwise still be there and be taken for this run's
                // result.
                fo->lose();
                new FO(f, Line(9));
            }
        r.run();
        for (std::size_t i = 0; i < named.size(); ++i) {
            EXPECT_EQ(ProfileOf(named[i]), table[i].*r.expected) << r.what << ": " << table[i].what;
            // The face holds a copy, never the profile's own curve.
            if (const FO* fo = FO::FindOn(named[i]); fo != nullptr && fo->GetProfilePositionCurve() != nullptr) {
                for (EDGE* e : TQxListed<EDGE>(profile, api_get_edges))
                    EXPECT_NE(fo->GetProfilePositionCurve(), e->geometry()) << r.what << ": " << table[i].what;
            }
        }
    }
    // The profile's own curves are untouched.
    for (EDGE* e : TQxListed<EDGE>(profile, api_get_edges)) EXPECT_EQ(e->geometry()->use_count(), 1);
    // Without a host there are no lists, so nothing changes.
    TagUtil::set_tag_callbacks(nullptr);
    KRVTQxNameUtil::SetProfilePositionCurve(body, profile, true);
    // The host goes back before the profile is deleted, so that the deletion and the fixture's
    // clean-up run with the callbacks in place.
    TagUtil::set_tag_callbacks(host);
    profile->lose();
}
