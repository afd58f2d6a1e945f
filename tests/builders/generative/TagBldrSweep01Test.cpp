/*
 * Runs the record pass of the sweep name builders over an extruded square and checks the names it
 * leaves on faces, edges and vertices. One group of tests uses the records held under the square's
 * own context. The others make records by hand, annotate an entity with them under a context of
 * the test's own, run the pass for that context and compare the resulting attribute. A few tests
 * call a builder method directly instead. Cases of one test often share an entity, so names and
 * merges are cleared between them; without that, one case would change the result of the next.
 */
#include "tests/builders/generative/SweepFixture.h"

#include <functional>
#include <string>
#include <tuple>

#include "attributes/OrderedGenTagAttrib.h"
#include "platform/kernel/Queries.h"

namespace sweep_test {
namespace {

using Numbers = std::vector<std::uint32_t>;

// The square extruded, with records made by hand under contexts of the test's own.
class SweepRecords : public SweepTest {
protected:
    // The extrusion is done here, so a test of this class starts with a finished body; tests that
    // must put names on the square before the sweep use SweepTest instead. The three carriers
    // supply the numbers seen in the case tables: 11 for the first profile edge, 21 for the first
    // profile vertex and 31 for the path.
    void SetUp() override {
        SweepTest::SetUp();
        Extrude();
        edgeCarrier = square->carriers.at(square->profileEdges[0]);
        vertexCarrier = square->carriers.at(square->profileVertices[0]);
        path = square->carriers.at(square->pathEdge);
        // A fatal failure during SetUp keeps the test body from running, so no test starts with a
        // profile carrier that cannot be read as a generated name.
        ASSERT_NE(TQxSweepGenTagCarrier(edgeCarrier), nullptr);
        ASSERT_NE(TQxSweepGenTagCarrier(vertexCarrier), nullptr);
    }
    // The profile and the path take the first two progenitor slots even when they are null, so a
    // guide is the third progenitor or a later one. The numbers are the record's order data, as in
    // {2, 3}.
    SweepProgenitor* Record(std::int32_t type, ENTITY* profile, ENTITY* pathCarrier, std::vector<ENTITY*> guides = {},
                            std::vector<std::int32_t> numbers = {}) {
        return square->step.record<SweepProgenitor>({type, {profile, pathCarrier}, std::move(guides), std::move(numbers)});
    }
    // The entity annotated under `context` with the records, in order.
    void Annotate(const void* context, ENTITY* e, std::vector<SweepProgenitor*> records) {
        // The entity is annotated before records are attached to it. The order of the records
        // matters: the first that can name the entity gives the name, and those after it add their
        // numbers.
        host->AddAnnotatedEntity(context, e);
        for (SweepProgenitor* r : records) host->AddProgenitor(context, e, r);
    }
    ENTITY* Carrier(ENTITY* on, std::uint32_t primary, std::uint32_t secondary, std::uint32_t kind) {
        ENTITY* c = nullptr;
        // The attribute is created inside a bracket, so a kernel error comes back as an outcome.
        // The check is non-fatal because the ASSERT macros need a function that returns void;
        // after a failure the caller can get null.
        EXPECT_TRUE(KRV::api_bracket([&] { c = new TQxAttribTagEmbeddedGenTag(on, primary, secondary, kind, 0, 0, {}); })
                        .ok());
        return c;
    }
    ENTITY* NameCarrier(ENTITY* on, std::uint32_t name) {
        ENTITY* c = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { c = new TQxAttribTagEmbeddedName(on, KRVTQxEmbeddedName(name)); }).ok());
        return c;
    }
    // Leaves the entities without names for the next case. A sweep name left behind would change
    // what the pass does, since a record on an entity that already has one adds numbers to it
    // instead of making a name.
    void Clear(std::vector<ENTITY*> entities) {
        ASSERT_TRUE(KRV::api_bracket([&] {
            for (ENTITY* e : entities) {
                // The names are collected first and removed afterwards, because losing an
                // attribute unlinks it from the chain that next() is walking.
                std::vector<ATTRIB*> names;
                for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
                    if (TQxNameTagAttrib::is_this(a)) names.push_back(a);
                for (ATTRIB* a : names) a->lose();
            }
        }).ok());
    }
    // Null when the entity has no sweep name; FurtherRecordsAddNumbers relies on that for its case
    // that names nothing.
    TQxSweepGenTagAttrib* SweepTag(ENTITY* e) const { return TQxSweepGenTagAttrib::FindLeafOn(e); }

    ENTITY* edgeCarrier = nullptr;
    ENTITY* vertexCarrier = nullptr;
    ENTITY* path = nullptr;
};

// ---- the pass over the extruded square

class SweepRecordPass : public SweepTest, public ::testing::WithParamInterface<std::tuple<std::uint32_t, int>> {};

// The record pass of version 01 (with the cap number) or 02.
std::unique_ptr<TQxTagBldrSweep_01> RecordBuilder(int version, std::uint32_t scope, const KRVTQxFeatureIdentifier& feature,
                                                  TQxMapNameBuilder* names, std::uint32_t cap) {
    // The cap number goes to version 01 alone. Version 02 derives from 01 but takes no such
    // argument, so the value passed as cap has no effect there.
    if (version == 1) return std::make_unique<TQxTagBldrSweep_01>(scope, feature, names, cap, false, 0);
    return std::make_unique<TQxTagBldrSweep_02>(scope, feature, names, false, 0);
}

// Runs one version in one scope, compares the full table of names, then checks what became of the
// names that were on the start cap before the sweep. The parameters cover each of the four scopes
// with both versions.
TEST_P(SweepRecordPass, NamesTheExtrudedSquare) {
    const auto [scope, version] = GetParam();
    ENTITY* startCap = square->startCap;
    const std::vector<EDGE*> capEdges = TQxListed<EDGE>(startCap, api_get_edges);
    const std::vector<VERTEX*> capVertices = TQxListed<VERTEX>(startCap, api_get_vertices);
    ASSERT_TRUE(KRV::api_bracket([&] {
        // Names the operation carried over onto the start cap's edges and vertices (not
        // annotated, so never named here): sweep names (two on one vertex) and generated names.
        for (EDGE* e : capEdges) new TQxSweepGenTagAttrib(e, sketch, Tag(1, 0, 0x2), 0);
        for (int i = 0; i < 2; ++i) new TQxSweepGenTagAttrib(capVertices[0], sketch, Tag(2, 0, 0x1), 0);
        for (EDGE* e : capEdges) new TQxGenTagAttrib(e, sketch, Tag(3, 0, 0x2));
        for (VERTEX* v : capVertices) new TQxGenTagAttrib(v, sketch, Tag(4, 0, 0x1));
    }).ok());
    // The sweep comes after the names above are in place, so that the pass meets a start cap that
    // already carries names of another feature.
    Extrude();
    const std::unique_ptr<TQxTagBldrSweep_01> builder = RecordBuilder(version, scope, feature, &square->names, c_cap);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), square->Context()));

    const std::vector<SquareRow> rows =
        SquareNames(scope != 0, scope == 1 || scope == 13, version == 1 ? c_cap : 0, c_path);
    ExpectNames<TQxSweepGenTagAttrib>(rows, true);
    // One sweep name on each of four edges and two on a single vertex make six. They survive the
    // pass except in scope 2, where none is left.
    EXPECT_EQ(TagsOnEdgesAndVertices<TQxSweepGenTagAttrib>(square->body, sketch), scope == 2 ? 0u : 6u);
    // Version 02 gives the start cap's edges and vertices the feature in scope 1 only.
    std::size_t restamped = 0;
    // Four edges and four vertices, each with one generated name of the feature, add up to the 8
    // expected for version 02 in scope 1.
    for (EDGE* e : capEdges) restamped += TagsOf<TQxGenTagAttrib>(e, feature).size();
    for (VERTEX* v : capVertices) restamped += TagsOf<TQxGenTagAttrib>(v, feature).size();
    EXPECT_EQ(restamped, version == 2 && scope == 1 ? 8u : 0u);
    EXPECT_TRUE(builder->EdgeFaceNames().empty());

    ExpectTableThroughUndoAndRedo<TQxSweepGenTagAttrib>(rows);
}

TEST_F(SweepTest, AFailedRecordPassChangesNothing) {
    Extrude();
    for (const int version : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "version " << version);
        // The last value of an entry is true for version 02 in scope 1 alone, the pair that
        // re-stamps the start cap and so can go on after a failed query. Each run gets a new
        // builder, so nothing that a failed run collected in it reaches the next one.
        ExpectFailedPassesChangeNothing<TQxSweepGenTagAttrib>({{1, 18, version == 2}, {2, 6, false}}, [&](std::uint32_t scope) {
            return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(RecordBuilder(version, scope, feature, &square->names, c_cap).get(),
                                                               square->Context());
        });
    }
}

// Version 02's re-stamp of the start cap lists the cap's edges, then its vertices; a list
// that fails leaves its half as it was, and the pass goes on.
TEST_F(SweepTest, AFailedRestampQuerySkipsItsHalf) {
    // The edges and vertices are listed before the sweep and looked at again after it, which works
    // because the start cap keeps the same entities through the extrusion.
    const std::vector<EDGE*> capEdges = TQxListed<EDGE>(square->startCap, api_get_edges);
    const std::vector<VERTEX*> capVertices = TQxListed<VERTEX>(square->startCap, api_get_vertices);
    ASSERT_TRUE(KRV::api_bracket([&] {
        for (EDGE* e : capEdges) new TQxGenTagAttrib(e, sketch, Tag(3, 0, 0x2));
        for (VERTEX* v : capVertices) new TQxGenTagAttrib(v, sketch, Tag(4, 0, 0x1));
    }).ok());
    Extrude();
    const TQxFailureSweep sweep = TQxSweepKernelFailures(*host, Roots(), [&] {
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(RecordBuilder(2, 1, feature, &square->names, 0).get(),
                                                           square->Context());
    });
    EXPECT_EQ(sweep.fault, "");
    // The first pass that goes on is the one whose edge list failed.
    ASSERT_TRUE(sweep.absorbed);
    // The counts show the state that this pass left: no edge was stamped, yet all four vertices
    // were, so the vertex half does not depend on the edge half.
    std::size_t edges = 0, vertices = 0;
    for (EDGE* e : capEdges) edges += TagsOf<TQxGenTagAttrib>(e, feature).size();
    for (VERTEX* v : capVertices) vertices += TagsOf<TQxGenTagAttrib>(v, feature).size();
    EXPECT_EQ(edges, 0u);
    EXPECT_EQ(vertices, 4u);
    EXPECT_EQ(Mismatch(), "");
}

INSTANTIATE_TEST_SUITE_P(ScopesAndVersions, SweepRecordPass,
                         ::testing::Combine(::testing::Values(0u, 1u, 2u, 13u), ::testing::Values(1, 2)));

// ---- the record types

TEST_F(SweepRecords, EveryRecordTypeNamesItsRole) {
    ENTITY* face = square->lateralFaces[1];
    ENTITY* edge = square->lateralEdges[1];
    ENTITY* vertex = square->backVertices[1];
    // The record's profile is the vertex carrier (21) or the edge carrier (11), as the flag says.
    // An empty expected name means that the record must leave the entity unnamed.
    struct Case {
        std::int32_t type;
        std::uint32_t scope;
        ENTITY* entity;
        bool fromVertexCarrier;
        std::optional<Name> expected;
    };
    // A name is the profile number, the path number and the type bits. Types 6 and 7 take the
    // profile number from the builder's cap number, 5, and not from the carrier, while type 8
    // takes the carrier's 11. The same type 8 record made from the vertex carrier gives 21 and
    // adds the bit 0x200, so 0x14 becomes 0x214. The result also depends on the entity and the
    // scope: type 9 names a face but not an edge, and type 12 names an edge in scope 1 but not in
    // scope 2.
    const std::vector<Case> cases = {
        {6, 1, face, false, Name{5, 31, 0x4}},
        {7, 1, face, false, Name{5, 31, 0xC}},
        {8, 1, face, false, Name{11, 31, 0x14}},
        {8, 1, edge, false, Name{11, 31, 0x14}},
        {8, 1, face, true, Name{21, 31, 0x214}},
        {9, 1, face, true, Name{21, 31, 0x254}},
        {9, 2, face, false, Name{11, 31, 0x54}},
        {9, 1, edge, true, std::nullopt},
        {10, 1, face, true, Name{21, 31, 0x234}},
        {11, 1, face, true, std::nullopt},
        {12, 1, edge, true, Name{21, 31, 0x52}},
        {12, 2, edge, true, std::nullopt},
        {13, 1, edge, true, Name{21, 31, 0x32}},
        {14, 13, edge, true, Name{21, 31, 0x12}},
        {15, 1, edge, false, Name{11, 31, 0x0A}},
        {15, 2, edge, false, std::nullopt},
        {16, 1, edge, true, std::nullopt},
        {17, 1, edge, true, Name{21, 31, 0x24A}},
        {18, 1, edge, false, Name{11, 31, 0x2A}},
        {19, 1, vertex, true, Name{21, 31, 0x09}},
        {19, 1, edge, true, std::nullopt},
        {20, 1, vertex, true, Name{21, 31, 0x49}},
        {21, 13, vertex, true, Name{21, 31, 0x29}},
        {22, 1, face, true, std::nullopt},
        {5, 1, face, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", scope " << c.scope);
        // The address of the case serves as the context. It is different for each case and stays
        // put because the vector is const, so a pass sees the record of its own case and none from
        // earlier ones.
        Annotate(&c, c.entity, {Record(c.type, c.fromVertexCarrier ? vertexCarrier : edgeCarrier, path)});
        TQxTagBldrSweep_01 builder(c.scope, feature, &square->names, 5, false, 0);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &c));
        EXPECT_EQ(OneNameOf<TQxSweepGenTagAttrib>(c.entity, feature), c.expected);
        // In scope 2 the named faces' body is a tool body.
        EXPECT_EQ(builder.ToolBodies().size(), c.scope == 2 && c.expected ? 1u : 0u);
        EXPECT_EQ(Mismatch(), "");
        Clear({c.entity});
    }
}

// Records the handlers cannot read name nothing.
TEST_F(SweepRecords, UnreadableRecordsNameNothing) {
    ENTITY* face = square->lateralFaces[1];
    ENTITY* nameCarrier = NameCarrier(square->profileEdges[3], 601);
    struct Case {
        const char* what;
        SweepProgenitor* record;
    };
    const std::vector<Case> cases = {
        {"no record", nullptr},
        {"no profile carrier", Record(8, nullptr, path)},
        {"a profile that is no generated-name carrier", Record(8, nameCarrier, path)},
        {"no path carrier", Record(8, edgeCarrier, nullptr)},
    };
    TQxTagBldrSweep_01 builder(1, feature, &square->names, 5, false, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxEmbeddedGenTagData data;
        // The combined reader needs both a readable profile and a path, so it fails for each of
        // the four cases.
        EXPECT_FALSE(TQxTagBldrSweep_01::GetNewGenTagFromProgenitor(c.record, data, KRVTQxMergeSelector::eSchemeDefault));
        // The handlers are called without the pass here, so the test opens the change itself. The
        // change must still succeed: an unreadable record is skipped and is not an error.
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
            builder.ProcessEdgeLateral(face, c.record);
            builder.ProcessVertexLateral(face, c.record);
        }));
        EXPECT_EQ(OneNameOf<TQxSweepGenTagAttrib>(face, feature), std::nullopt);
    }
    // Without a path the profile alone still gives its own numbers.
    TQxEmbeddedGenTagData data;
    // The last case has the edge carrier as its profile and lacks just the path, so the reader
    // that looks at the profile alone succeeds and yields 11.
    EXPECT_TRUE(TQxTagBldrSweep_01::GetNewGenTagFromProfileProgenitor(cases[3].record, data,
                                                                     KRVTQxMergeSelector::eSchemeDefault));
    EXPECT_EQ(data.tag.GetProfileNumber(), 11u);
}

// ---- what further records add

TEST_F(SweepRecords, FurtherRecordsAddNumbers) {
    ENTITY* face = square->lateralFaces[2];
    ENTITY* secondProfile = square->carriers.at(square->profileEdges[1]);
    // Besides the carriers of the square, these cases need a path with another number, a profile
    // that brings a path number of its own, and two kinds of guide: one that carries a number and
    // one that carries an embedded name.
    ENTITY* otherPath = Carrier(square->profileEdges[3], 41, 0, 2);
    ENTITY* withSecondary = Carrier(square->profileEdges[3], 13, 77, 2);
    ENTITY* guide = Carrier(square->profileEdges[3], 51, 0, 2);
    ENTITY* guideFace = NameCarrier(square->profileEdges[3], 601);
    struct Case {
        const char* what;
        // The records are made when the case runs, not when the table is built. The lambdas
        // capture by reference, so they have to be called while the carriers above are in scope.
        std::function<std::vector<SweepProgenitor*>()> records;
        std::optional<Name> name;
        Numbers extraProfiles, extraPaths, guides;
        KRVTQxEmbeddedName guideFaceName;
        KRVTQxOrderCountData order;
    };
    // The first record gives 11 and 31 for the name; a second one with 12 and 41 adds these to the
    // extra profile and path numbers. A record without a path is dropped whole, so its 12 is not
    // added either. A profile carrier with 13 and 77 puts 13 in the name and 77 among the extra
    // paths, as the name's path number comes from the path carrier. Order data {2, 3} is kept,
    // while {0, 3} and {2, 0} leave the order at its default.
    const std::vector<Case> cases = {
        {"a second record adds its numbers",
         [&] { return std::vector{Record(8, edgeCarrier, path), Record(8, secondProfile, otherPath)}; },
         Name{11, 31, 0x14}, {12}, {41}, {}, {}, {}},
        {"a record of type 11 adds to a name",
         [&] { return std::vector{Record(8, edgeCarrier, path), Record(11, secondProfile, otherPath)}; },
         Name{11, 31, 0x14}, {12}, {41}, {}, {}, {}},
        {"a record of type 11 alone names nothing", [&] { return std::vector{Record(11, secondProfile, otherPath)}; },
         std::nullopt, {}, {}, {}, {}, {}},
        {"a record without a path adds nothing",
         [&] { return std::vector{Record(8, edgeCarrier, path), Record(8, secondProfile, nullptr)}; },
         Name{11, 31, 0x14}, {}, {}, {}, {}, {}},
        {"the profile's own path number", [&] { return std::vector{Record(8, withSecondary, path)}; },
         Name{13, 31, 0x14}, {}, {77}, {}, {}, {}},
        {"two progenitors add no guides", [&] { return std::vector{Record(8, edgeCarrier, path, {}, {2, 3})}; },
         Name{11, 31, 0x14}, {}, {}, {}, {}, {2, 3}},
        {"three progenitors add a guide",
         [&] { return std::vector{Record(8, edgeCarrier, path, {guide}, {0, 3})}; }, Name{11, 31, 0x14}, {}, {},
         {51}, {}, {}},
        {"a guide face gives its name",
         [&] { return std::vector{Record(8, edgeCarrier, path, {guideFace, guide}, {2, 0})}; }, Name{11, 31, 0x14},
         {}, {}, {51}, KRVTQxEmbeddedName(601), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Annotate(&c, face, c.records());
        TQxTagBldrSweep_01 builder(1, feature, &square->names, 5, false, 0);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &c));
        EXPECT_EQ(OneNameOf<TQxSweepGenTagAttrib>(face, feature), c.name);
        // The case with a lone type 11 record leaves no attribute, so there are no extra numbers
        // to compare.
        if (const TQxSweepGenTagAttrib* s = SweepTag(face)) {
            EXPECT_EQ(s->GetExtraProfileNumbers(), c.extraProfiles);
            EXPECT_EQ(s->GetExtraPathNumbers(), c.extraPaths);
            EXPECT_EQ(s->GetGuideNumbers(), c.guides);
            EXPECT_EQ(s->GetGuideFaceName(), c.guideFaceName);
            EXPECT_EQ(s->GetOrderCountData(), c.order);
        }
        EXPECT_EQ(Mismatch(), "");
        Clear({face});
    }
}

TEST_F(SweepRecords, UsedNamesAreReportedOnceInOrder) {
    // Each record gets a carrier of its own for the guide name, so two records with 601 hold equal
    // names on different entities.
    auto guided = [&](std::uint32_t name) {
        return Record(8, edgeCarrier, path, {NameCarrier(square->profileEdges[3], name)});
    };
    Annotate(this, square->lateralFaces[0], {guided(602)});
    Annotate(this, square->lateralFaces[1], {guided(601)});
    Annotate(this, square->lateralFaces[2], {guided(601)});
    TQxTagBldrSweep_01 builder(1, feature, &square->names, 5, false, 0);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, this));
    // 602 is annotated first and 601 twice, yet the host gets 601 once and then 602: duplicates
    // are dropped and the names come in ascending order.
    EXPECT_EQ(host->UsedNames(), (std::vector<KRVTQxEmbeddedName>{KRVTQxEmbeddedName(601), KRVTQxEmbeddedName(602)}));
}

// ---- caps

TEST_F(SweepRecords, ACapFaceWithANameGetsASecondAndOneMerge) {
    ENTITY* face = square->startCap;
    // The new name is always {5, 31, 0x4}, so a case varies just the name that is on the face
    // beforehand. names counts the attributes of the builder's feature afterwards, and newFirst
    // tells which side of the merge the new name must take.
    struct Case {
        const char* what;
        const KRVTQxFeatureIdentifier* existingFeature;
        KRVTQxGenTag existing;
        std::size_t names;
        bool merged;
        bool newFirst;
    };
    // The smaller name wins and goes first: against 6 the new 5 leads, against 4 the old name
    // does. Equal names both stay on the face but need no merge. A name of another feature is
    // neither counted nor merged.
    const std::vector<Case> cases = {
        {"the new name wins", &feature, Tag(6, 31, 0x4), 2, true, true},
        {"the old name wins", &feature, Tag(4, 31, 0x4), 2, true, false},
        {"equal names", &feature, Tag(5, 31, 0x4), 2, false, false},
        {"another feature's name", &sketch, Tag(6, 31, 0x4), 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Merges collect in the host from case to case, so the count below would include earlier
        // ones without this.
        host->ClearFaceMerges();
        TQxSweepGenTagAttrib* old = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { old = new TQxSweepGenTagAttrib(face, *c.existingFeature, c.existing, 0); })
                        .ok());
        TQxTagBldrSweep_01 builder(1, feature, &square->names, 5, false, 0);
        // The merges are read back under 140, so the builder has to hand them over in that same
        // version.
        builder.SetNamingVersion(140);
        // The record has no profile carrier; the cap number 5 in the last argument supplies the
        // profile number of the name.
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>(
            [&] { builder.ProcessCapFace(true, face, Record(6, nullptr, path), 5); }));
        const std::vector<TQxSweepGenTagAttrib*> mine = TagsOf<TQxSweepGenTagAttrib>(face, feature);
        ASSERT_EQ(mine.size(), c.names);
        // The attribute added last comes first in the list, so front() is the new name even in the
        // case where the old one wins the merge.
        EXPECT_EQ(NameOf(mine.front()->GetGenTag()), (Name{5, 31, 0x4}));
        const auto merges = OrderedMerges(140);
        ASSERT_EQ(merges.size(), c.merged ? 1u : 0u);
        if (c.merged) {
            EXPECT_EQ(merges[0].first, c.newFirst ? mine.front() : old);
            EXPECT_EQ(merges[0].second, c.newFirst ? old : mine.front());
        }
        EXPECT_EQ(Mismatch(), "");
        Clear({face});
    }
    // Through the pass, a face that has a sweep name already only gains numbers.
    ASSERT_TRUE(KRV::api_bracket([&] { new TQxSweepGenTagAttrib(face, feature, Tag(6, 31, 0x4), 0); }).ok());
    // In contrast to the direct call, this record has a readable profile. The face keeps its
    // single name with 6, and the carrier's 11 goes to the extra profile numbers.
    Annotate(this, face, {Record(6, edgeCarrier, path)});
    TQxTagBldrSweep_01 builder(1, feature, &square->names, 5, false, 0);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, this));
    EXPECT_EQ(TagsOf<TQxSweepGenTagAttrib>(face, feature).size(), 1u);
    EXPECT_EQ(SweepTag(face)->GetExtraProfileNumbers(), Numbers{11});
}

TEST_F(SweepRecords, DoubleAttributeOnFace) {
    TQxSweepGenTagAttrib *a = nullptr, *b = nullptr, *same = nullptr, *onEdge = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        // a and b differ in their first number on one face, same repeats the tag of a on another
        // face, and onEdge has an owner that is not a face.
        a = new TQxSweepGenTagAttrib(square->lateralFaces[0], feature, Tag(1, 2, 0x14), 0);
        b = new TQxSweepGenTagAttrib(square->lateralFaces[0], feature, Tag(3, 2, 0x14), 0);
        same = new TQxSweepGenTagAttrib(square->lateralFaces[1], feature, Tag(1, 2, 0x14), 0);
        onEdge = new TQxSweepGenTagAttrib(square->lateralEdges[0], feature, Tag(1, 2, 0x12), 0);
    }).ok());
    struct Case {
        const char* what;
        TQxNameTagAttrib *first, *second;
        bool flag, merged;
    };
    // A merge needs two names, an unset flag, different tags and a face as owner. Each case after
    // the first breaks one of these conditions and must hand over nothing.
    const std::vector<Case> cases = {
        {"two names on a face", a, b, false, true},
        {"no second", a, nullptr, false, false},
        {"the flag set", a, b, true, false},
        {"equal names", a, same, false, false},
        {"not on a face", onEdge, a, false, false},
    };
    TQxTagBldrSweep_01 builder(1, feature, nullptr, 0, false, 0);
    builder.SetNamingVersion(140);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->ClearFaceMerges();
        // The 7 is a naming version unlike the builder's 140, so a merge filed under the argument
        // would be absent from the list read below.
        builder.ProcessDoubleAttributeOnFace(7, c.first, c.second, c.flag);
        // Handed over in the builder's naming version, not the one passed in.
        const auto merges = OrderedMerges(140);
        ASSERT_EQ(merges.size(), c.merged ? 1u : 0u);
        if (c.merged) {
            EXPECT_EQ(merges[0].first, c.first);
            EXPECT_EQ(merges[0].second, c.second);
        }
    }
}

// ---- making the names

TEST_F(SweepRecords, TheFirstSweepNameStays) {
    ENTITY* e = square->lateralFaces[3];
    TQxTagBldrSweep_01 builder(1, feature, nullptr, 0, false, 0);
    // Adding a name changes the model, so each call runs in a change of its own. A failed
    // assertion here leaves the lambda and not the test.
    auto add = [&](KRVTQxGenTag t, std::uint32_t side, KRVTQxOrderCountData oc) {
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
            builder.AddSweepGenTagAttrib(e, feature, t, KRVTQxGenTag::KRVGenTagDisambiguationFlags(side), oc);
        }));
    };
    // The second name is smaller, 11 against 12, but size plays no part here: the name and side
    // already on the entity stay, and the second call alters neither.
    add(Tag(12, 31, 0x14), 2, {});
    add(Tag(11, 31, 0x14), 1, {});
    EXPECT_EQ(OneNameOf<TQxSweepGenTagAttrib>(e, feature), (Name{12, 31, 0x14}));
    EXPECT_EQ(SweepTag(e)->GetCoedgeDirection(), 2u);
    EXPECT_TRUE(builder.SweepGenTagAttribCreated(e));
    // With an order the ordered form comes, and a same-feature generated name goes.
    ASSERT_TRUE(KRV::api_bracket([&] { new TQxGenTagAttrib(e, feature, Tag(9, 9, 0x14)); }).ok());
    // A set order selects another attribute class, so the earlier sweep name does not block this
    // one as it blocked the second call.
    add(Tag(11, 31, 0x14), 0, {2, 4});
    EXPECT_EQ(TagsOf<TQxGenTagAttrib>(e, feature).size(), 0u);
    const std::vector<TQxOrderedGenTagAttrib*> ordered = TagsOf<TQxOrderedGenTagAttrib>(e, feature);
    ASSERT_EQ(ordered.size(), 1u);
    EXPECT_EQ(ordered[0]->GetEntries(), std::vector<KRVTQxOrderedGenTag>{KRVTQxOrderedGenTag(Tag(11, 31, 0x14), {2, 4})});
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(SweepRecords, EdgeFaceNames) {
    // Edges and faces are matched by position, edges[0] with faces[0] and so on.
    std::vector<ENTITY*> edges(square->topEdges.begin(), square->topEdges.begin() + 2);
    std::vector<ENTITY*> faces(square->lateralFaces.begin(), square->lateralFaces.begin() + 2);
    square->names.names[faces[0]] = KRVTQxEmbeddedName(701);
    ASSERT_TRUE(KRV::api_bracket([&] {
        // An entry needs a generated name on the edge and an embedded name for the face. The first
        // pair gets both here; the order count is attached to the name attribute and not to the
        // edge.
        auto* g = new TQxGenTagAttrib(edges[0], sketch, Tag(1, 2, 0xA));
        new TQxOrderCountAttrib(g, KRVTQxOrderCountData(1, 2));
    }).ok());
    TQxTagBldrSweep_01 noNames(1, feature, nullptr, 0, false, 0);
    // Without a name map no face name can be looked up, so the map stays empty even for the
    // complete first pair.
    noNames.createEdgeFaceNameMap(edges, faces);
    EXPECT_TRUE(noNames.EdgeFaceNames().empty());

    TQxTagBldrSweep_01 builder(1, feature, &square->names, 0, false, 0);
    // Two edges against one face: lists of different lengths are refused as a whole, although the
    // first pair alone would give an entry.
    builder.createEdgeFaceNameMap(edges, {faces[0]});
    EXPECT_TRUE(builder.EdgeFaceNames().empty());
    // With equal lengths the first pair gives the one entry, while the second edge was given no
    // name here and adds none.
    builder.createEdgeFaceNameMap(edges, faces);
    ASSERT_EQ(builder.EdgeFaceNames().size(), 1u);
    const TQxSweepEdgeFaceName& entry = *builder.EdgeFaceNames().begin();
    EXPECT_EQ(NameOf(entry.tag), (Name{1, 2, 0xA}));
    EXPECT_EQ(entry.orderCount, KRVTQxOrderCountData(1, 2));
    EXPECT_EQ(entry.faceName, KRVTQxEmbeddedName(701));
    // Nothing was annotated under this context, yet the pass succeeds and empties the map, so the
    // entries must be read before it runs.
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, this));
    EXPECT_TRUE(builder.EdgeFaceNames().empty());
}

} // namespace
} // namespace sweep_test
