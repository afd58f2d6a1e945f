/*
 * Drives the offset builder over annotations made by hand or by a small sheet operation, and
 * compares the thicken tags it leaves with expected names, distances and kinds. A test starts a
 * bench with Fresh, performs the operation, makes a builder with Make and hands both to the pass
 * through Run or RunWith. OffsetTags then turns the tags on an entity into comparable values,
 * while Used tells which names the host saw used. The bench's carriers have fixed names, 11 for
 * the face, 21 to 24 for its edges and 41 to 44 for its vertices, so a number in an expectation
 * tells which source entity a tag came from. Builders and tests borrow pointers into the bench, so
 * these must be fetched again after Fresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attributes/BaseTagAttrib.h"
#include "attributes/FaceEditTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/MasterNameCarriers.h"
#include "attributes/ThickenTagAttrib.h"
#include "builders/facemod/TagBldrOffset.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Topology.h"
#include "testkit/OffsetBench.h"
#include "tests/builders/BenchTest.h"
#include "tests/builders/facemod/ThickenTestFixture.h"

namespace {

using facemod_test::EarlierFeature;
using facemod_test::N;
using facemod_test::Names;
using Strategy = TQxTagBldrOffset::Strategy;

const KRVTQxFeatureIdentifier& OurFeature() {
    static const KRVTQxFeatureIdentifier f = tqx_testkit::Id({{7, 1}});
    return f;
}

// What an offset tag says; its flags read back as the (isOffset, kind) pair that builds them.
struct OffsetTag {
    // Zero when the tag has no single source name, as for an imprint vertex, whose sources are in
    // the list below.
    std::uint32_t name;
    std::vector<std::uint32_t> names;
    double offset;
    bool isOffset;
    // 0 on a face, 1 on an edge and 2 on a vertex in the expectations here.
    std::uint32_t kind;
    bool operator==(const OffsetTag& o) const {
        return name == o.name && names == o.names && offset == o.offset && isOffset == o.isOffset && kind == o.kind;
    }
};
// Lets a failed comparison print the tag's fields instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const OffsetTag& t) {
    os << "(" << t.name << ", [";
    for (std::uint32_t n : t.names) os << n << " ";
    return os << "], " << t.offset << ", " << (t.isOffset ? "offset" : "not offset") << ", kind " << t.kind << ")";
}
// Flags are decoded by search: the six (isOffset, kind) pairs are encoded in turn and compared
// with the tag's flags. The other two arguments stay false, so a tag built with different flags
// matches no pair.
std::vector<OffsetTag> OffsetTags(const ENTITY* e) {
    std::vector<OffsetTag> out;
    for (TQxThickenTagAttrib* t : tqx_testkit::TagsOf<TQxThickenTagAttrib>(e, OurFeature())) {
        // Kind 9 is outside the range tried below. It survives when no pair matches, and the tag
        // then equals none of the expected ones.
        OffsetTag tag{t->GetName().NameCookie(), {}, t->GetOffset(), false, 9};
        for (const KRVTQxEmbeddedName& n : t->GetNames()) tag.names.push_back(n.NameCookie());
        for (const bool isOffset : {false, true})
            for (const std::uint32_t kind : {0u, 1u, 2u})
                if (TQxThickenTagFields::Flags(isOffset, false, kind, false) == t->GetFlags()) {
                    tag.isOffset = isOffset;
                    tag.kind = kind;
                }
        out.push_back(tag);
    }
    return out;
}
std::vector<OffsetTag> One(OffsetTag t) { return {std::move(t)}; }
// No value means no tag at all. A tag that has only a list of names yields 0, which is a different
// answer.
std::optional<std::uint32_t> FirstName(const ENTITY* e) {
    const std::vector<OffsetTag> tags = OffsetTags(e);
    if (tags.empty()) return std::nullopt;
    return tags.front().name;
}

// Records which slots the dispatch reached.
class SpyOffset : public TQxTagBldrOffset_01 {
public:
    using TQxTagBldrOffset_01::TQxTagBldrOffset_01;
    // The slot is noted before the base runs, so it counts as reached even if the base finds
    // nothing to do. The same holds for the two overrides after it.
    void ProcessAnnotationsOffset(const std::vector<ENTITY*>& a, std::vector<FACE*>& f) override {
        ran.push_back(Strategy::eOffset);
        TQxTagBldrOffset_01::ProcessAnnotationsOffset(a, f);
    }
    void ProcessAnnotationsUseThicken(const std::vector<ENTITY*>& a) override {
        ran.push_back(Strategy::eUseThicken);
        TQxTagBldrOffset_01::ProcessAnnotationsUseThicken(a);
    }
    void ProcessAnnotationsWithSide(const std::vector<ENTITY*>& a) override {
        ran.push_back(Strategy::eWithSide);
        TQxTagBldrOffset_01::ProcessAnnotationsWithSide(a);
    }
    // Set by the attempt, whatever its result.
    bool FindFacePairsByGeom(std::vector<FACE*>& in, std::vector<FACE*>& tool, FacePairs& pairs) override {
        pairingTried = true;
        return TQxTagBldrOffset_01::FindFacePairsByGeom(in, tool, pairs);
    }
    // Kept in call order, with repeats, so a test can check both which entities were cleaned and
    // how often.
    void RemoveEmbeddedNameAttributes(ENTITY* e) override {
        removed.push_back(e);
        TQxTagBldrOffset_01::RemoveEmbeddedNameAttributes(e);
    }
    std::vector<Strategy> ran;
    bool pairingTried = false;
    std::vector<ENTITY*> removed;
};

class OffsetTest : public thicken_test::BenchTest<TQxOffsetSheet, TQxOffsetHost> {
public:
    // The bench is built through Fresh, the same way a test rebuilds it for the next row of a
    // table.
    void SetUp() override {
        HostInHistory::SetUp();
        Fresh();
    }
    void Release() override {
        // The list is cleared right after its bodies are lost. Otherwise the next release would
        // lose them again, and Roots would hand out dead pointers.
        KRV::api_bracket([&] {
            for (BODY* b : extras) b->lose();
        });
        extras.clear();
        BenchTest::Release();
    }
    // A new sheet on a new host, the thicken progenitor builder registered.
    void Fresh(bool twoFaces = false) {
        Start(&TQxTagBldrThicken::CreateProgenitorBldr, twoFaces);
        // A borrowed pointer: the next Fresh replaces the bench, and with it the faces, carriers
        // and annotations reached through it.
        sheet = bench.get();
    }
    // The body is put in extras, which gets it released with the bench and included in Roots, so a
    // stray tag on it is noticed too.
    BODY* Sheet(std::vector<KRV::position> corners) {
        BODY* b = nullptr;
        Made([&] { b = KRV::make_sheet(corners); });
        extras.push_back(b);
        return b;
    }
    static FACE* FaceOf(BODY* b) { return TQxListed<FACE>(b, api_get_faces).front(); }
    template <class B = TQxTagBldrOffset>
    std::unique_ptr<B> Make(KRVTQ::KRVHVxTaggingScope scope, bool bothSides = false) {
        // The builder keeps to the name table of the current sheet, so Make has to come after
        // Fresh, not before.
        auto b = std::make_unique<B>(scope, OurFeature(), &sheet->names, true, bothSides, false);
        b->SetNamingVersion(3);
        return b;
    }
    // Uses the overload without input faces, which rules out geometric pairing. The distance 0.5
    // is the offset expected in the tags.
    bool Run(TQxTagBldrOffset& b, const std::vector<ENTITY*>& annotations, bool useThicken = false) {
        return TQxTagBldrThicken::s_ProcessAnnotations(&b, annotations, 0.5, sheet->tool, useThicken);
    }
    // The faces are taken by value, so a test can pass a braced list and its own vector stays as
    // it was.
    bool RunWith(TQxTagBldrOffset& b, const std::vector<ENTITY*>& annotations, std::vector<FACE*> faces) {
        return TQxTagBldrThicken::s_ProcessAnnotations(&b, annotations, 0.5, sheet->tool, faces, false);
    }
    // The bodies to search for changes or stray tags. Not every bench has all of them, hence the
    // null check.
    std::vector<ENTITY*> Roots() const {
        std::vector<ENTITY*> roots;
        for (BODY* b : {sheet->input, sheet->input2, sheet->tool, sheet->sideBody, sheet->extendedBody})
            if (b != nullptr) roots.push_back(b);
        roots.insert(roots.end(), extras.begin(), extras.end());
        return roots;
    }
    Names Used() const { return host->UsedNames(); }
    // Counts the tags over the groups, where Names().size() counts the groups themselves. Tags
    // that the pass makes without indexing them, such as those for imprints, show up as a lower
    // number here.
    static std::size_t Indexed(const TQxTagBldrThicken& b) {
        std::size_t n = 0;
        for (const auto& group : b.Names()) n += group.tags.size();
        return n;
    }

    TQxOffsetSheet* sheet = nullptr;
    std::vector<BODY*> extras;
};

// The six rows run with both sides off and on and with zero, one and two input faces, 36 passes in
// all. Setting both sides does not keep the slot from being reached; it keeps the slot from
// tagging.
TEST_F(OffsetTest, DispatchPicksTheStrategyByScopeAndFlagAndBothSidesStopsIt) {
    struct Row {
        KRVTQ::KRVHVxTaggingScope scope;
        bool useThicken;
        std::optional<Strategy> slot;
        bool tags; // what the slot makes from the sheet's copy annotations
    };
    // The use-thicken flag wins over the scope for 7 and 9, but scope 2 reaches no slot with or
    // without it. The with-side slot makes nothing here because the annotations hold only copies.
    const Row rows[] = {
        {7, false, Strategy::eOffset, true},     {7, true, Strategy::eUseThicken, true},
        {9, false, Strategy::eWithSide, false},  {9, true, Strategy::eUseThicken, true},
        {2, false, std::nullopt, false},         {2, true, std::nullopt, false},
    };
    for (const Row& row : rows)
        for (const bool both : {false, true})
            for (const std::size_t faces : {0u, 1u, 2u}) {
                SCOPED_TRACE("scope " + std::to_string(row.scope) + (row.useThicken ? " use-thicken" : "") +
                             (both ? " both sides" : "") + ", faces " + std::to_string(faces));
                Fresh(true);
                ASSERT_TRUE(sheet->Offset());
                auto b = Make<SpyOffset>(row.scope, both);
                std::vector<FACE*> input = {sheet->inputFace, sheet->inputFace2};
                // Cut down from two faces. Zero faces goes through the overload that takes none.
                input.resize(faces);
                ASSERT_TRUE(faces == 0 ? Run(*b, sheet->annotations, row.useThicken)
                                       : TQxTagBldrThicken::s_ProcessAnnotations(b.get(), sheet->annotations, 0.5,
                                                                                 sheet->tool, input, row.useThicken));
                EXPECT_EQ(b->ran, row.slot ? std::vector<Strategy>{*row.slot} : std::vector<Strategy>{});
                // Pairing by geometry takes at least two faces as well as the plain offset slot; a
                // single face leaves nothing to tell apart.
                EXPECT_EQ(b->pairingTried, row.slot == Strategy::eOffset && !both && faces == 2);
                EXPECT_EQ(tqx_testkit::TagsOnBody<TQxThickenTagAttrib>(sheet->tool, OurFeature()) != 0,
                          row.tags && !both);
                // The use-thicken slot clears the flag, but not when both sides are set. In scope
                // 2 the flag stays set even with use-thicken on, as no slot runs.
                EXPECT_EQ(b->IsTowardsFaceNormal(), row.slot != Strategy::eUseThicken || both);
                // The distance and the tool body are stored even when no slot is reached.
                EXPECT_EQ(b->Offset(), 0.5);
                EXPECT_EQ(b->ToolBody(), sheet->tool);
            }
}

TEST_F(OffsetTest, PlainOffsetTagsTheOffsetFaceFreeEdgesAndVerticesWithTheirSourceNames) {
    ASSERT_TRUE(sheet->Offset());
    auto b = Make(7);
    ASSERT_TRUE(Run(*b, sheet->annotations));
    EXPECT_EQ(OffsetTags(sheet->offsetFace), One({11, {}, 0.5, true, 0}));
    // Edge i takes name 21 + i and vertex i takes 41 + i, so edge 2 must say 23 and vertex 2 must
    // say 43. A mix-up in the pairing order would show as a shifted number.
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(OffsetTags(sheet->offsetEdges[i]), One({21 + i, {}, 0.5, true, 1})) << i;
        EXPECT_EQ(OffsetTags(sheet->offsetVertices[i]), One({41 + i, {}, 0.5, true, 2})) << i;
    }
    // One face, four edges and four vertices give nine names with one tag each, so the groups and
    // the tags both count nine.
    EXPECT_EQ(b->Names().size(), 9);
    EXPECT_EQ(Indexed(*b), 9u);
    EXPECT_EQ(Used(), (Names{N(11), N(21), N(22), N(23), N(24), N(41), N(42), N(43), N(44)}));
}

// The copy is mostly the same list of a face, an edge and a vertex, so it is the carrier that
// decides which of them is tagged. The final count makes sure nothing else on the tool body got a
// tag.
TEST_F(OffsetTest, CopiesPairByTheKindOfTheirCarriersOrigin) {
    struct Row {
        const char* name;
        std::function<ENTITY*(OffsetTest&)> carrier;
        std::function<ENTITY*(OffsetTest&)> copy;
        // The names of the offset face, edge 0 and vertex 0.
        std::optional<std::uint32_t> face, edge, vertex;
    };
    auto all = [](OffsetTest& t) -> ENTITY* {
        return t.List({t.sheet->offsetFace, t.sheet->offsetEdges[0], t.sheet->offsetVertices[0]});
    };
    const std::vector<Row> rows = {
        {"a face carrier pairs the faces of a list", [](OffsetTest& t) { return t.sheet->faceCarrier; }, all, 11, {}, {}},
        {"an edge carrier its free edges", [](OffsetTest& t) { return t.sheet->edgeCarriers[0]; }, all, {}, 21, {}},
        {"a vertex carrier its free vertices", [](OffsetTest& t) { return t.sheet->vertexCarriers[0]; }, all, {}, {}, 41},
        {"a list of carriers: its last carrier decides",
         [](OffsetTest& t) -> ENTITY* {
             // The face at the end is no carrier and is passed over, which makes the edge carrier
             // the last one. The face carrier before it has no say: edge 0 gets 22 and the offset
             // face gets nothing.
             return t.List({t.sheet->faceCarrier, t.sheet->edgeCarriers[1], t.sheet->inputFace});
         },
         all, {}, 22, {}},
        {"a carrier with a low state bit set pairs nothing",
         [](OffsetTest& t) { return t.Carrier(t.sheet->inputFace, 77, 1); }, all, {}, {}, {}},
        {"nor does it for a single copy", [](OffsetTest& t) { return t.Carrier(t.sheet->inputFace, 77, 2); },
         [](OffsetTest& t) -> ENTITY* { return t.sheet->offsetFace; }, {}, {}, {}},
        {"a single copy of another kind than its carrier's origin pairs nothing",
         [](OffsetTest& t) { return t.sheet->edgeCarriers[0]; },
         [](OffsetTest& t) -> ENTITY* { return t.sheet->offsetFace; }, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        ASSERT_TRUE(sheet->Offset());
        ENTITY* copy = Annotate<COPY_ANNOTATION>(row.carrier(*this), row.copy(*this));
        auto b = Make(7);
        ASSERT_TRUE(Run(*b, {copy}));
        EXPECT_EQ(FirstName(sheet->offsetFace), row.face);
        EXPECT_EQ(FirstName(sheet->offsetEdges[0]), row.edge);
        EXPECT_EQ(FirstName(sheet->offsetVertices[0]), row.vertex);
        // Adds up the expected names, so a row with one name allows exactly one tag on the whole
        // body.
        EXPECT_EQ(tqx_testkit::TagsOnBody<TQxThickenTagAttrib>(sheet->tool, OurFeature()),
                  std::size_t(row.face.has_value() + row.edge.has_value() + row.vertex.has_value()));
    }
}

// The second copy offers name 99 for a face already paired with 11. It must leave no trace, either
// in the tag or among the used names.
TEST_F(OffsetTest, AFaceTwoCopiesNameKeepsTheFirstName) {
    ASSERT_TRUE(sheet->Offset());
    ENTITY* second = Annotate<COPY_ANNOTATION>(Carrier(sheet->inputFace, 99), sheet->offsetFace);
    auto b = Make(7);
    ASSERT_TRUE(Run(*b, {sheet->annotations[0], second}));
    EXPECT_EQ(OffsetTags(sheet->offsetFace), One({11, {}, 0.5, true, 0}));
    EXPECT_EQ(Used(), Names{N(11)});
}

// The state works the other way round than for copies: a carrier in state 0 pairs nothing here,
// and one in state 1 or 2 does. The tag's kind follows the reverted entity, not the carrier's
// origin, so a carrier from a face still tags an edge and a vertex.
TEST_F(OffsetTest, ARevertedToleranceWithAHeldCarrierPairsAFreeEdgeAndVertex) {
    for (const int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        Fresh();
        ENTITY* carrier = Carrier(sheet->inputFace, 77, state);
        const std::vector<ENTITY*> annotations = {Annotate<REVERT_TOL_ANNO>(carrier, sheet->offsetEdges[0]),
                                                  Annotate<REVERT_TOL_ANNO>(carrier, sheet->offsetVertices[0])};
        auto b = Make(7);
        ASSERT_TRUE(Run(*b, annotations));
        const std::vector<OffsetTag> none;
        EXPECT_EQ(OffsetTags(sheet->offsetEdges[0]), state == 0 ? none : One({77, {}, 0.5, true, 1}));
        EXPECT_EQ(OffsetTags(sheet->offsetVertices[0]), state == 0 ? none : One({77, {}, 0.5, true, 2}));
    }
}

// The tag has no single name. It lists the tool's name first and then the blank's, as in {21, 42}.
// A blank without a carrier only shortens the list, while a blank carrier that came from a face
// suppresses the tag. A state bit on the blank carrier makes no difference.
TEST_F(OffsetTest, AnImprintVertexIsTaggedWithToolAndBlankNamesUnlessTheBlankIsAFace) {
    struct Row {
        const char* name;
        std::function<ENTITY*(OffsetTest&)> blank;
        std::vector<OffsetTag> tags;
        Names used;
    };
    const std::vector<Row> rows = {
        {"tool and blank carriers", [](OffsetTest& t) { return t.sheet->vertexCarriers[1]; },
         One({0, {21, 42}, 0.5, true, 2}), {N(21), N(42)}},
        {"a blank that is no carrier", [](OffsetTest& t) -> ENTITY* { return t.sheet->inputFace; },
         One({0, {21}, 0.5, true, 2}), {N(21)}},
        {"a face carrier as the blank", [](OffsetTest& t) { return t.sheet->faceCarrier; }, {}, {}},
        {"a blank carrier with a state bit set",
         [](OffsetTest& t) { return t.Carrier(t.sheet->inputVertices[1], 45, 1); },
         One({0, {21, 45}, 0.5, true, 2}), {N(21), N(45)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        ASSERT_TRUE(sheet->Offset());
        ENTITY* imprint = Annotate<IMPRINT_ANNOTATION>(sheet->edgeCarriers[0], row.blank(*this), sheet->offsetVertices[0]);
        auto b = Make(7);
        ASSERT_TRUE(Run(*b, {imprint}));
        EXPECT_EQ(OffsetTags(sheet->offsetVertices[0]), row.tags);
        // Imprint tags are attached but not entered in the builder's name index.
        EXPECT_EQ(Indexed(*b), 0u);
        EXPECT_EQ(Used(), row.used);
    }
}

// The rays are crossed on purpose. Copies give the offset faces 11 and 12, geometry gives 12 and
// 11, so the order of the names tells which pairing was used. Most rows spoil one face only and
// expect 11, 12: one failure discards the whole geometric pairing, including the face that did
// pair.
TEST_F(OffsetTest, GeometricPairingReplacesTheFacePairsOnlyWhenItPairsThemAll) {
    struct Row {
        const char* name;
        std::function<void(OffsetTest&, std::vector<FACE*>& faces, std::vector<ENTITY*>& annotations)> setUp;
        // The names of the two offset faces.
        std::optional<std::uint32_t> first, second;
    };
    // The second input face replaced by a face of its own, with a carrier of the name or none,
    // and with a sample point or none.
    auto bare = [](OffsetTest& t, std::vector<FACE*>& faces, std::optional<std::uint32_t> carrierName,
                   bool sample = true) {
        FACE* f = FaceOf(t.Sheet({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}}));
        if (carrierName) t.Carrier(f, *carrierName);
        if (sample) t.host->SetSamplePoint(f, {2.5, 2.5, 0});
        // The ray finds the face that the replaced input face would have found, so a success shows
        // as the new carrier's name on the first offset face.
        t.host->SetRayHits(f, {t.sheet->offsetFace});
        faces[1] = f;
    };
    const std::vector<Row> rows = {
        {"one input face: not tried", [](OffsetTest&, std::vector<FACE*>& f, auto&) { f.resize(1); }, 11, 12},
        {"a full pairing replaces the face pairs", [](OffsetTest&, auto&, auto&) {}, 12, 11},
        {"one that pairs fewer faces than the copies did is discarded",
         [](OffsetTest& t, auto&, std::vector<ENTITY*>& a) {
             // Makes a third face pair from the copies. Geometry can pair only the two input
             // faces, and two is fewer than three, so the copies' pairs stand.
             a.push_back(t.Annotate<COPY_ANNOTATION>(t.Carrier(t.sheet->inputFace2, 13),
                                                     FaceOf(t.Sheet({{0, 5, 0}, {1, 5, 0}, {1, 6, 0}}))));
         },
         11, 12},
        {"a sample point outside the face",
         [](OffsetTest& t, auto&, auto&) {
             t.host->AnswerFor("point_in_face", t.sheet->inputFace2, KRVTQ_point_outside_face);
         },
         11, 12},
        {"no sample point", [&](OffsetTest& t, auto& f, auto&) { bare(t, f, 14, false); }, 11, 12},
        {"a ray hitting two entities",
         [](OffsetTest& t, auto&, auto&) {
             t.host->SetRayHits(t.sheet->inputFace2, {t.sheet->offsetFace, t.sheet->offsetFace2});
         },
         11, 12},
        {"a ray hitting an edge",
         [](OffsetTest& t, auto&, auto&) { t.host->SetRayHits(t.sheet->inputFace2, {t.sheet->offsetEdges[0]}); }, 11,
         12},
        {"a hit face with other edges",
         [](OffsetTest& t, auto&, auto&) {
             t.host->AnswerFor("get_all_edges", t.sheet->inputFace2, std::vector<EDGE*>{t.sheet->inputEdges[0]});
         },
         11, 12},
        {"an input face without a carrier", [&](OffsetTest& t, auto& f, auto&) { bare(t, f, std::nullopt); }, 11, 12},
        {"an input face whose carrier has no name", [&](OffsetTest& t, auto& f, auto&) { bare(t, f, 0); }, 11, 12},
        {"the bare face with a named carrier pairs", [&](OffsetTest& t, auto& f, auto&) { bare(t, f, 14); }, 14, 11},
    };
    // Two offset faces each input face's ray finds the other of.
    auto crossed = [&] {
        // Starts from a new host, so ray hits and answers set for one row do not reach the next.
        Fresh(true);
        ASSERT_TRUE(sheet->Offset());
        host->SetSamplePoint(sheet->inputFace, {0.5, 0.5, 0});
        host->SetSamplePoint(sheet->inputFace2, {2.5, 0.5, 0});
        host->SetRayHits(sheet->inputFace, {sheet->offsetFace2});
        host->SetRayHits(sheet->inputFace2, {sheet->offsetFace});
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to come before the row's own set-up, which overrides some of these hits and uses the
        // new bench.
        crossed();
        std::vector<FACE*> faces = {sheet->inputFace, sheet->inputFace2};
        std::vector<ENTITY*> annotations = sheet->annotations;
        row.setUp(*this, faces, annotations);
        auto b = Make<TQxTagBldrOffset_01>(7);
        ASSERT_TRUE(RunWith(*b, annotations, faces));
        EXPECT_EQ(FirstName(sheet->offsetFace), row.first);
        EXPECT_EQ(FirstName(sheet->offsetFace2), row.second);
    }
    // The ray goes along the face's normal, or against it when the flag is clear.
    for (const bool towards : {true, false}) {
        SCOPED_TRACE(towards);
        crossed();
        // Two different unit normals, so the comparison also shows that each ray used the normal
        // of its own face, in the order of the input.
        const PdGeVector3d normal(0, 0, 1), normal2(0, 0.6, 0.8);
        host->AnswerFor("face_normal", sheet->inputFace, normal);
        host->AnswerFor("face_normal", sheet->inputFace2, normal2);
        auto b = Make<TQxTagBldrOffset_01>(7);
        // Changed between making the builder and running it. The plain offset slot leaves the flag
        // as it finds it.
        b->IsTowardsFaceNormal() = towards;
        ASSERT_TRUE(RunWith(*b, sheet->annotations, {sheet->inputFace, sheet->inputFace2}));
        const std::vector<PdGeVector3d> rays =
            towards ? std::vector<PdGeVector3d>{normal, normal2} : std::vector<PdGeVector3d>{-normal, -normal2};
        EXPECT_EQ(host->RayDirections(), rays);
        // The hits are set per face and do not depend on the direction, so the pairing succeeds
        // both ways.
        EXPECT_EQ(FirstName(sheet->offsetFace), 12u);
    }
    // Version 00 never pairs by geometry.
    Fresh(true);
    ASSERT_TRUE(sheet->Offset());
    auto b = Make(7);
    ASSERT_TRUE(RunWith(*b, sheet->annotations, {sheet->inputFace, sheet->inputFace2}));
    // The names alone could also come from a pairing that was tried and discarded; the call count
    // rules that out.
    EXPECT_EQ(host->CallCount("GetSamplePoint"), 0u);
    EXPECT_EQ(FirstName(sheet->offsetFace), 11u);
}

// The tag takes its single name from the progenitor's carrier and its list from the carriers in
// the moat. Edge 0 has a moat list of 22, a plain face and 23, and progenitor 11, which gives {11,
// {22, 23}}. A moat that is a lone carrier instead of a list adds no names, as on edge 1. A
// progenitor that is no carrier leaves the name at 0, as on vertex 0.
TEST_F(OffsetTest, UseThickenTagsRemovedEntitiesWithTheMoatAndProgenitorNames) {
    for (const KRVTQ::KRVHVxTaggingScope scope : {7u, 9u}) {
        SCOPED_TRACE(scope);
        Fresh();
        ASSERT_TRUE(sheet->Offset());
        TQxOffsetSheet& s = *sheet;
        const std::vector<ENTITY*> annotations = {
            s.annotations[0],
            Annotate<REM_ANNO_EDGE>(s.offsetEdges[0], List({s.edgeCarriers[1], s.inputFace, s.edgeCarriers[2]}),
                                    s.faceCarrier),
            Annotate<REM_ANNO_EDGE>(s.offsetEdges[1], s.edgeCarriers[1], s.faceCarrier),
            Annotate<REM_ANNO_VERTEX>(s.offsetVertices[0], List({s.vertexCarriers[1]}), s.offsetFace),
            // Carriers the kernel left in a state of their own are read all the same.
            Annotate<REM_ANNO_EDGE>(s.offsetEdges[2], List({Carrier(s.inputEdges[3], 25, 1)}),
                                    Carrier(s.inputFace, 13, 2)),
        };
        auto b = Make(scope);
        ASSERT_TRUE(Run(*b, annotations, true));
        EXPECT_EQ(OffsetTags(s.offsetFace), One({11, {}, 0.5, true, 0}));
        EXPECT_EQ(OffsetTags(s.offsetEdges[0]), One({11, {22, 23}, 0.5, true, 1}));
        EXPECT_EQ(OffsetTags(s.offsetEdges[1]), One({11, {}, 0.5, true, 1}));
        EXPECT_EQ(OffsetTags(s.offsetVertices[0]), One({0, {42}, 0.5, true, 2}));
        EXPECT_EQ(OffsetTags(s.offsetEdges[2]), One({13, {25}, 0.5, true, 1}));
        // Only the copy's tag is indexed; the four tags on removed entities are not.
        EXPECT_EQ(Indexed(*b), 1u);
        EXPECT_EQ(Used(), (Names{N(11), N(13), N(22), N(23), N(25), N(42)}));
        EXPECT_FALSE(b->IsTowardsFaceNormal());
    }
}

class WithSideTest : public OffsetTest {
public:
    // The scope-9 carriers on the input face, names on the side's top edge and the extended
    // face, then the operation.
    void Operate() {
        // The carriers go on before the operation, because the pass later takes its names from
        // them. This builder only attaches; tests run the pass with another one.
        attach = Make<SpyOffset>(9);
        ASSERT_TRUE(TQxTagBldrThicken::s_AttachEmbeddedNameAttributes(attach.get(), sheet->inputFace));
        ASSERT_TRUE(sheet->OffsetWithSides());
        Made([&] {
            new TQxBaseTagAttrib(sheet->sideTop, EarlierFeature(), 1);
            extendedName = new TQxBaseTagAttrib(sheet->extended, EarlierFeature(), 2);
        });
    }
    std::unique_ptr<SpyOffset> attach;
    // Kept so that a test can check that the merge went into this very name.
    TQxNameTagAttrib* extendedName = nullptr;
};

// The second round also lists the split and the extended face as tweaked and expects the same
// results, so the rules for split and extended faces take precedence over the one for tweaked
// faces.
TEST_F(WithSideTest, SplitTweakedAndExtendedFacesAreNamedByTheirRules) {
    for (const bool alsoTweaked : {false, true}) {
        SCOPED_TRACE(alsoTweaked ? "split and extended faces also tweaked" : "");
        Fresh();
        Operate();
        std::vector<ENTITY*> annotations = sheet->annotations;
        if (alsoTweaked) annotations.push_back(Annotate<TWEAK_ANNO_FACE>(List({sheet->side, sheet->extended})));
        auto b = Make<SpyOffset>(9);
        ASSERT_TRUE(Run(*b, annotations));
        const TQxOffsetSheet& s = *sheet;
        // The side face grew from edge 0, so it takes that edge's name 21, and its bottom edge and
        // vertex take 41 from vertex 0. They did not move by the offset, hence distance 0.0 and
        // isOffset false, while vertex 0 itself keeps 0.5.
        EXPECT_EQ(OffsetTags(s.side), One({21, {}, 0.0, false, 0}));
        EXPECT_EQ(OffsetTags(s.sideBottom), One({41, {}, 0.0, false, 1}));
        EXPECT_EQ(OffsetTags(s.sideVertex), One({41, {}, 0.0, false, 2}));
        EXPECT_EQ(OffsetTags(s.inputVertices[0]), One({41, {}, 0.5, true, 2}));
        // The strip list: the split's edge and the edge the carrier came from.
        EXPECT_EQ(TQxNameTagAttrib::FindOn(s.sideTop), nullptr);
        EXPECT_EQ(TQxAttribTagOffsetName::FindLeafOn(s.inputEdges[0]), nullptr);
        EXPECT_EQ(OffsetTags(s.inputEdges[0]), std::vector<OffsetTag>{});
        // The tweaked face, its free edges and wholly free vertices by their offset carriers.
        EXPECT_EQ(OffsetTags(s.inputFace), One({11, {}, 0.5, true, 0}));
        // Starts at 1 because edge 0 is on the strip list and has no tag, and vertex 0 was checked
        // above.
        for (std::uint32_t i = 1; i < 4; ++i) {
            EXPECT_EQ(OffsetTags(s.inputEdges[i]), One({21 + i, {}, 0.5, true, 1})) << i;
            EXPECT_EQ(OffsetTags(s.inputVertices[i]), One({41 + i, {}, 0.5, true, 2})) << i;
        }
        // The extended face: a modified-face tag combined into its name, and a feature tag.
        EXPECT_EQ(OffsetTags(s.extended), std::vector<OffsetTag>{});
        const auto mods = tqx_testkit::TagsOf<TQxModFaceTagAttrib>(s.extended, OurFeature());
        ASSERT_EQ(mods.size(), 1u);
        ASSERT_EQ(host->MergeCalls().size(), 1u);
        EXPECT_EQ(host->MergeCalls()[0].first, extendedName);
        EXPECT_EQ(host->MergeCalls()[0].second, mods[0]);
        EXPECT_NE(TQxFeatureTagAttrib::FindOn(s.extended), nullptr);
        // The carriers are taken off once, and from the tweaked input face only, even when more
        // faces are listed as tweaked.
        EXPECT_EQ(b->removed, std::vector<ENTITY*>{s.inputFace});
        // A name counts once however many entities use it: 41 is on an edge and two vertices here.
        EXPECT_EQ(Used(), (Names{N(11), N(21), N(22), N(23), N(24), N(41), N(42), N(43), N(44)}));
    }
}

// The lone sheet has nothing but free edges and wholly free vertices, so its carriers are of the
// offset sort throughout. The block's face has one open side and shows the difference: its free
// edge gets an offset carrier, while its shared edges and its vertices get plain embedded ones.
TEST_F(WithSideTest, TheScopeNineCarriersGoOnTheOffsetSideAndComeOffAgain) {
    BODY* open = nullptr;
    Made([&] { open = KRV::make_open_block({0, 0, 0}, {1, 1, 1}, 1); });
    extras.push_back(open);
    FACE* front = TQxListed<FACE>(open, api_get_faces)[1];
    const std::vector<EDGE*> frontEdges = TQxListed<EDGE>(front, api_get_edges);
    // At most one edge of this face is open, so if the first has no partner the second must have
    // one.
    EDGE* shared = frontEdges[0]->coedge()->partner() != nullptr ? frontEdges[0] : frontEdges[1];
    // This edge has a carrier before the attach call and must still have exactly one after it, not
    // two.
    Carrier(shared, 5);
    auto b = Make(9);
    for (FACE* f : {sheet->inputFace, front}) ASSERT_TRUE(TQxTagBldrThicken::s_AttachEmbeddedNameAttributes(b.get(), f));

    auto offsetCarried = [](ENTITY* e) { return TQxAttribTagOffsetName::FindLeafOn(e) != nullptr; };
    // Counts along the attribute chain, because a search that stops at the first hit would miss a
    // duplicate.
    auto embeddedCarriers = [](ENTITY* e) {
        std::size_t n = 0;
        for (const ATTRIB* a = e->attrib(); a != nullptr; a = a->next()) n += TQxAttribTagEmbeddedName::is_this(a);
        return n;
    };
    EXPECT_TRUE(offsetCarried(sheet->inputFace));
    for (EDGE* e : sheet->inputEdges) EXPECT_TRUE(offsetCarried(e) && embeddedCarriers(e) == 0);
    for (VERTEX* v : sheet->inputVertices) EXPECT_TRUE(offsetCarried(v) && embeddedCarriers(v) == 0);
    EXPECT_TRUE(offsetCarried(front));
    for (EDGE* e : frontEdges) {
        // An edge is free when its coedge has no partner or is its own partner.
        const bool free = e->coedge()->partner() == nullptr || e->coedge()->partner() == e->coedge();
        EXPECT_EQ(offsetCarried(e), free);
        EXPECT_EQ(embeddedCarriers(e), free ? 0u : 1u);
    }
    // Corners of the open edge are free but not wholly free.
    for (VERTEX* v : TQxListed<VERTEX>(front, api_get_vertices)) {
        EXPECT_FALSE(offsetCarried(v));
        EXPECT_EQ(embeddedCarriers(v), 1u);
    }

    for (FACE* f : {sheet->inputFace, front}) ASSERT_TRUE(TQxTagBldrThicken::s_RemoveEmbeddedNameAttributes(b.get(), f));
    for (FACE* f : {sheet->inputFace, front}) {
        EXPECT_FALSE(offsetCarried(f));
        EXPECT_FALSE(TQxTagBldrThicken::HasAttribTagEmbeddedName(f));
    }
}

// The annotations hold material for the different strategies: copies, a removed edge and the
// results of the side operation. That no tag appears is therefore due to the both-sides setting
// and not to an empty input.
TEST_F(WithSideTest, WithBothSidesSetNoStrategyTagsAnything) {
    for (const KRVTQ::KRVHVxTaggingScope scope : {7u, 9u})
        for (const bool useThicken : {false, true}) {
            SCOPED_TRACE(std::to_string(scope) + (useThicken ? " use-thicken" : ""));
            Fresh();
            ASSERT_TRUE(sheet->Offset());
            Operate();
            std::vector<ENTITY*> annotations = sheet->annotations;
            annotations.push_back(Annotate<REM_ANNO_EDGE>(sheet->offsetEdges[0], sheet->edgeCarriers[1],
                                                          sheet->faceCarrier));
            auto b = Make(scope, true);
            ASSERT_TRUE(Run(*b, annotations, useThicken));
            // Looks at every body of the bench, since the with-side strategy tags the input sheet
            // and the others tag the tool body.
            for (ENTITY* root : Roots()) {
                EXPECT_EQ(tqx_testkit::TagsOnBody<TQxThickenTagAttrib>(root, OurFeature()), 0u);
                EXPECT_EQ(tqx_testkit::TagsOnBody<TQxModFaceTagAttrib>(root, OurFeature()), 0u);
            }
            EXPECT_TRUE(Used().empty());
        }
}

// The rows take the pass through each strategy and through geometric pairing, so a failing kernel
// call is tried in the steps of each.
TEST_F(WithSideTest, APassWhoseKthKernelCallFailsChangesNothing) {
    struct Row {
        const char* name;
        KRVTQ::KRVHVxTaggingScope scope;
        bool useThicken;
        bool version01;
    };
    const Row rows[] = {
        {"plain", 7, false, false}, {"geometric pairing", 7, false, true}, {"use-thicken", 7, true, false},
        {"with side", 9, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh(true);
        ASSERT_TRUE(sheet->Offset());
        Operate();
        std::vector<ENTITY*> annotations = sheet->annotations;
        // A removed edge and an imprint are added so that the passes that read them have more
        // steps at which a call can fail.
        annotations.push_back(
            Annotate<REM_ANNO_EDGE>(sheet->offsetEdges[0], List({sheet->edgeCarriers[1]}), sheet->faceCarrier));
        annotations.push_back(Annotate<IMPRINT_ANNOTATION>(sheet->edgeCarriers[0], sheet->vertexCarriers[1],
                                                           sheet->offsetVertices[0]));
        // With these hits the geometric pairing runs to its end instead of giving up at the first
        // face.
        host->SetSamplePoint(sheet->inputFace, {0.5, 0.5, 0});
        host->SetSamplePoint(sheet->inputFace2, {2.5, 0.5, 0});
        host->SetRayHits(sheet->inputFace, {sheet->offsetFace2});
        host->SetRayHits(sheet->inputFace2, {sheet->offsetFace});
        const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
            // The builder and the face list are made anew for each attempt, so nothing kept in
            // them by a failed attempt can affect the next.
            std::unique_ptr<TQxTagBldrOffset> b =
                row.version01 ? std::unique_ptr<TQxTagBldrOffset>(Make<TQxTagBldrOffset_01>(row.scope))
                              : Make(row.scope);
            std::vector<FACE*> faces = {sheet->inputFace, sheet->inputFace2};
            return TQxTagBldrThicken::s_ProcessAnnotations(b.get(), annotations, 0.5, sheet->tool, faces,
                                                           row.useThicken);
        });
        // Without an attempt that gets through, "changes nothing" would also hold for a pass that
        // never does anything. The tag count after it confirms that the successful attempt did its
        // work, on the input sheet in scope 9 and on the tool body otherwise.
        EXPECT_TRUE(sweep.succeeded);
        EXPECT_NE(tqx_testkit::TagsOnBody<TQxThickenTagAttrib>(row.scope == 9 ? sheet->input : sheet->tool,
                                                                OurFeature()),
                  0u);
    }
}

} // namespace
