// The hole builders over coaxial profile bodies (testkit/HoleBench): one table of bodies
// and builders with the hole kind each face, edge and the apex gets, and the statics.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "attributes/BoolHoleTagAttrib.h"
#include "builders/body/TagBldrHole.h"
#include "platform/kernel/Topology.h"
#include "testkit/HoleBench.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

// Checks which hole kind the drill, counterbore and countersink builders give to each face, edge
// and apex, using bodies described by a profile. A table row supplies the profile, the builder,
// its scope and the expected kinds; the main test builds the body, lets a script adjust the host's
// answers, tags, and reads the kinds back with KindOn. The remaining tests tag a simple hole first
// and then exercise the centre-point number, the finders and the punch-tool marking. Tagging must
// come before these, as they work on existing hole names.
const KRVTQxFeatureIdentifier c_feature = Id(12);

enum class Builder { eDrill, eBore, eSink };

// The final return serves a value outside the enum; the three enumerators each return from the
// switch.
std::unique_ptr<TQxTagBldrHole> Make(Builder b, std::uint32_t scope) {
    switch (b) {
    case Builder::eDrill: return std::make_unique<TQxTagBldrDrillHole>(scope, c_feature);
    case Builder::eBore: return std::make_unique<TQxTagBldrCtBoreHole>(scope, c_feature);
    case Builder::eSink: return std::make_unique<TQxTagBldrCtSinkHole>(scope, c_feature);
    }
    return nullptr;
}

// Each builder names a hole only in its own scope: 3, 4 or 5. The last three table rows pass a
// neighbour's scope and expect no names.
std::uint32_t OwnScope(Builder b) { return b == Builder::eDrill ? 3 : b == Builder::eBore ? 4 : 5; }

// The kind of the entity's one hole name (0: none; a second one fails the test).
int KindOn(const ENTITY* e) {
    // Zero can stand for "none" because the table uses it for no kind. More than one name is
    // reported but does not stop the test, and the front one is then read.
    const std::vector<TQxHoleTagAttrib*> tags = TagsOf<TQxHoleTagAttrib>(e);
    EXPECT_LE(tags.size(), 1u);
    if (tags.empty()) return 0;
    EXPECT_EQ(tags.front()->GetFeatureIdentifier(), c_feature);
    return tags.front()->GetHoleTag().GetHoleEntity();
}

using Script = std::function<void(TQxBuilderHost&, const TQxProfileBody&)>;

// Faces and edges hold one expected kind per entity, so their lengths must match the body built
// from the profile. The test asserts this before it compares.
struct HoleCase {
    const char* what;
    Builder builder;
    std::vector<TQxProfilePoint> profile;
    std::vector<int> faces; // profile order
    std::vector<int> edges; // circles in profile order, then the apex edge
    int apex = 0;
    // Makes the body list its faces the other way round, while the expected kinds stay in profile
    // order. This shows that the result does not hang on the listing order.
    bool reversedFaces = false;
    Script script = nullptr;
    std::uint32_t scope = 0; // 0: the builder's own
};

// Three faces: the plane at height 0 (kind 1), the cylinder of radius 1 (7) and the plane at
// height 2 (9). The two circles between them get 2 and 8.
const std::vector<TQxProfilePoint> c_flat{{0, 0}, {1, 0}, {1, 2}, {0, 2}};
// Five faces, the last a cone running up to the axis at height 4. The drill gives kinds 1, 0, 0,
// 7, 9, so only the circle between the wall and the tip has named faces on both sides and gets 8.
// The other circles stay 0.
const std::vector<TQxProfilePoint> c_conicalTip{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 4}};
// Both cones are one unit high, from 0 to 1 and from 1 to 2. Left alone the lower one gets kind 3
// and the upper 7; when the script denies that they are strongly conical, the two swap.
const std::vector<TQxProfilePoint> c_sink{{0, 0}, {3, 0}, {2, 1}, {1, 2}, {1, 4}, {0, 4}};

// Takes face indexes because no body exists yet while the table is built. They are captured by
// value, since the script runs long after this function has returned.
Script NotStronglyConical(std::vector<std::size_t> faces) {
    return [faces](TQxBuilderHost& host, const TQxProfileBody& b) {
        for (std::size_t f : faces) host.AnswerFor("is_StronglyConicalFace", b.faces[f], false);
    };
}

const std::vector<HoleCase>& Cases() {
    // Built on the first call and kept, so the returned reference stays valid. In rows whose faces
    // are all 0 the edges are 0 too: a body that does not classify gets no partial naming. The
    // plane pair at heights 0 and 5e-7 is such a row, because the two count as one height.
    static const std::vector<HoleCase> cases = {
        {"drill, flat bottom: the lower plane is the top", Builder::eDrill, c_flat, {1, 7, 9}, {2, 8}},
        {"drill, conical tip: the last cylinder is the wall, the second plane unnamed", Builder::eDrill,
         c_conicalTip, {1, 0, 0, 7, 9}, {0, 0, 0, 8, 0}, 10},
        {"drill, step cone and step plane", Builder::eDrill, {{0, 0}, {2, 0}, {1.5, 1}, {1, 1}, {1, 3}, {0, 3}},
         {1, 7, 13, 11, 9}, {2, 12, 14, 8}},
        {"counterbore, four planes in ascending height", Builder::eBore,
         {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {1.5, 1.5}, {1, 1.5}, {1, 3}, {0, 3}}, {1, 3, 5, 7, 13, 11, 9},
         {2, 4, 6, 12, 14, 8}},
        {"counterbore, two cylinders listed hole wall first: the one at the top face is the counterbore wall",
         Builder::eBore, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {1, 3, 5, 7, 9}, {2, 4, 6, 8}, 0, true},
        {"counterbore, one cylinder and two planes: a plain hole", Builder::eBore, c_flat, {1, 7, 9}, {2, 8}},
        {"countersink, the lower cone first", Builder::eSink, c_sink, {1, 3, 7, 11, 9}, {2, 4, 12, 8}},
        {"countersink, equal cone heights: the second-found cone is the countersink cone", Builder::eSink, c_sink,
         {1, 7, 3, 11, 9}, {0, 4, 0, 8}, 0, false, NotStronglyConical({1, 2})},
        {"countersink, a tip the host calls planar beside one cone: that cone stays the countersink cone",
         Builder::eSink, {{0, 0}, {3, 0}, {1, 1}, {1, 3}, {0, 4}}, {1, 3, 7, 9}, {2, 4, 8, 0}, 10, false,
         [](TQxBuilderHost& host, const TQxProfileBody& b) { host.AnswerFor("is_PlanarFace", b.faces[3], true); }},
        {"drill, two planes at one height within resabs", Builder::eDrill, {{0, 0}, {1, 0}, {1, 5e-7}, {0, 5e-7}},
         {0, 0, 0}, {0, 0}},
        {"drill, a plane that is not level", Builder::eDrill, {{0, 0}, {1, 0}, {1, 2, 0.1}, {0, 2}}, {0, 0, 0},
         {0, 0}},
        {"countersink without a true cone", Builder::eSink, c_flat, {0, 0, 0}, {0, 0}},
        {"countersink with four true cones", Builder::eSink,
         {{0, 0}, {5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {1, 5}, {0, 5}}, {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0}},
        {"drill in the counterbore's scope", Builder::eDrill, c_flat, {0, 0, 0}, {0, 0}, 0, false, nullptr, 4},
        {"counterbore in the countersink's scope", Builder::eBore, c_flat, {0, 0, 0}, {0, 0}, 0, false, nullptr, 5},
        {"countersink in the drill's scope", Builder::eSink, c_sink, {0, 0, 0, 0, 0}, {0, 0, 0, 0}, 0, false,
         nullptr, 3},
    };
    return cases;
}

using HoleTest = HostInHistory<>;

TEST_F(HoleTest, EachBuilderNamesTheRolesItsClassificationFinds) {
    for (const HoleCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        TQxProfileBody hole(c.profile, c.reversedFaces);
        ASSERT_EQ(hole.faces.size(), c.faces.size());
        ASSERT_EQ(hole.edges.size(), c.edges.size());
        // The host's answers must be changed before the builder runs, since they steer how it
        // classifies the faces.
        if (c.script) c.script(*host, hole);
        std::unique_ptr<TQxTagBldrHole> builder = Make(c.builder, c.scope != 0 ? c.scope : OwnScope(c.builder));
        auto pass = [&] { return TQxTagBldrHole::s_Tag(builder.get(), hole.body); };
        // Looks at faces and apex only, which is enough because no row expects a named edge
        // without a named face.
        const bool names = c.apex != 0 || c.faces != std::vector<int>(c.faces.size(), 0);
        if (names) {
            ExpectFailedPassesChangeNothing(*host, {hole.body}, pass);
        } else {
            // Finding no hole is not a failure: the call still answers true and leaves the body
            // unnamed.
            EXPECT_TRUE(pass());
        }

        std::vector<int> faces, edges;
        for (FACE* f : hole.faces) faces.push_back(KindOn(f));
        for (EDGE* e : hole.edges) {
            edges.push_back(KindOn(e));
            // The start vertex of a circle must have no hole name. The apex edge is left out
            // because the apex may hold kind 10.
            if (e != hole.apexEdge) {
                EXPECT_EQ(KindOn(e->start()), 0);
            }
        }
        EXPECT_EQ(faces, c.faces);
        EXPECT_EQ(edges, c.edges);
        EXPECT_EQ(hole.apex == nullptr ? 0 : KindOn(hole.apex), c.apex);
        EXPECT_EQ(TQxTableMismatch(*host, {hole.body}), "");
        // Answers are stored by face pointer, so they are dropped before the body goes; a later
        // face at the same address could otherwise inherit one.
        for (const char* operation : {"is_StronglyConicalFace", "is_PlanarFace"})
            for (FACE* f : hole.faces) host->ClearAnswerFor(operation, f);
    }
    EXPECT_FALSE(TQxTagBldrHole::s_Tag(nullptr, nullptr));
}

TEST_F(HoleTest, CentrePointNumberReachesEveryHoleNameAndItsKeyAndUndoTakesItBack) {
    TQxProfileBody hole(c_flat);
    ASSERT_TRUE(TQxTagBldrHole::s_Tag(Make(Builder::eDrill, 3).get(), hole.body));
    // A hole name of another feature on the wall.
    ASSERT_TRUE(KRV::api_bracket([&] {
        // Gives the wall a second hole name, from another feature, to show that the number is
        // written to that one too.
        new TQxHoleTagAttrib(hole.faces[1], Id(40), KRVTQxHoleTag(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(7)));
    }).ok());
    // Separates the tagging from the number change, so that undoing one state later takes back
    // only the numbers.
    api_note_state(stream);

    auto numbers = [&] {
        std::vector<std::uint32_t> out;
        for (ENTITY* e : std::vector<ENTITY*>{hole.faces[0], hole.faces[1], hole.faces[2], hole.edges[0], hole.edges[1]})
            for (TQxHoleTagAttrib* t : TagsOf<TQxHoleTagAttrib>(e)) out.push_back(t->GetHoleTag().GetCenterPointNumber());
        return out;
    };
    // Six values from five entities: three faces and two edges with one name each, plus the extra
    // name on the wall.
    ASSERT_EQ(numbers(), std::vector<std::uint32_t>(6, 0));
    const std::size_t entries = host->Table().size();
    ExpectFailedPassesChangeNothing(*host, {hole.body}, [&] { return TQxTagBldrHole::s_AddCenterPointNumber(hole.body, 77); });
    EXPECT_EQ(numbers(), std::vector<std::uint32_t>(6, 77));
    // The number changes under an unchanged count of table entries: names move to their new key
    // and no old entry remains.
    EXPECT_EQ(host->Table().size(), entries);
    EXPECT_EQ(TQxTableMismatch(*host, {hole.body}), "");
    // The wall has two hole names, and each must be found exactly once under the key worked out
    // from its changed content.
    for (TQxHoleTagAttrib* t : TagsOf<TQxHoleTagAttrib>(hole.faces[1])) {
        KRVTQxQuickLookupIndex key;
        TagUtil::GetQuickLookupIndex(t, key);
        const std::vector<const void*> values = host->TableValues(key);
        EXPECT_EQ(std::count(values.begin(), values.end(), t), 1);
    }
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(numbers(), std::vector<std::uint32_t>(6, 0));
    EXPECT_EQ(TQxTableMismatch(*host, {hole.body}), "");
    EXPECT_FALSE(TQxTagBldrHole::s_AddCenterPointNumber(nullptr, 1));
}

TEST_F(HoleTest, FindersAppendAndReadTheFirstHoleName) {
    TQxProfileBody hole(c_flat);
    TQxProfileBody plain(c_flat);
    ASSERT_TRUE(TQxTagBldrHole::s_Tag(Make(Builder::eDrill, 3).get(), hole.body));
    // A face of another body is put in beforehand, so the result shows that the finders append and
    // do not clear the vector.
    std::vector<FACE*> faces{plain.faces[0]};
    TQxTagBldrHole::s_GetTopFaces(hole.body, faces);
    TQxTagBldrHole::s_GetTipFaces(hole.body, faces);
    EXPECT_EQ(faces, (std::vector<FACE*>{plain.faces[0], hole.faces[0], hole.faces[2]}));
    EXPECT_EQ(TQxTagBldrHole::s_GetTopEdge(hole.body), hole.edges[0]);
    // A body without hole names gives null, so a caller has to test the result.
    EXPECT_EQ(TQxTagBldrHole::s_GetTopEdge(plain.body), nullptr);
    // A null body leaves the vector as it was, still with three faces.
    TQxTagBldrHole::s_GetTopFaces(nullptr, faces);
    EXPECT_EQ(faces.size(), 3u);
    // A conical tip holds kind 9 but is no plane: not a tip face.
    TQxProfileBody tipped(c_conicalTip);
    ASSERT_TRUE(TQxTagBldrHole::s_Tag(Make(Builder::eDrill, 3).get(), tipped.body));
    ASSERT_EQ(KindOn(tipped.faces[4]), 9);
    std::vector<FACE*> tips;
    TQxTagBldrHole::s_GetTipFaces(tipped.body, tips);
    EXPECT_TRUE(tips.empty());
    TQxTagBldrHole::s_GetTopFaces(tipped.body, tips);
    EXPECT_EQ(tips, std::vector<FACE*>{tipped.faces[0]});
}

TEST_F(HoleTest, PunchToolFaceIsMarkedOnce) {
    TQxProfileBody tool(c_flat);
    FACE* face = tool.faces[1];
    KRVTQxHoleTag tag;
    EXPECT_FALSE(TQxTagBldrPunchToolHole::GetPunchToolHoleTag(face, tag));
    // The refused read must leave the tag at its default value.
    EXPECT_EQ(tag, KRVTQxHoleTag());
    ExpectFailedPassesChangeNothing(*host, {tool.body}, [&] { return TQxTagBldrPunchToolHole::TagPunchToolFace(face, 5); });
    // A face takes one punch-tool mark. The second call answers false and the number stays 5, not
    // 6.
    EXPECT_FALSE(TQxTagBldrPunchToolHole::TagPunchToolFace(face, 6));
    ASSERT_TRUE(TQxTagBldrPunchToolHole::GetPunchToolHoleTag(face, tag));
    EXPECT_EQ(tag.GetHoleEntity(), 7);
    EXPECT_EQ(tag.GetCenterPointNumber(), 5u);
    const TQxPunchToolAttrib* mark = TQxPunchToolAttrib::FindOn(face);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(TQxPunchToolAttrib::FindNextOn(mark), nullptr);
    EXPECT_FALSE(TQxTagBldrPunchToolHole::TagPunchToolFace(nullptr, 1));
    EXPECT_FALSE(TQxTagBldrPunchToolHole::GetPunchToolHoleTag(nullptr, tag));
}

} // namespace
