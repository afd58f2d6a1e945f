/*
 * Checks how the mid-surface builder names a sheet body from the progenitor records the host holds
 * for its face, edges and vertices. Fresh() starts a bench with the builder's own progenitor
 * builder and must run first; a test then adds records, calls Run() and reads the result back
 * through MidTags(). Expected tags are written with Mid(), so a comparison covers both the names
 * and the flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/kernel/Topology.h"
#include "testkit/ModelNames.h"
#include "tests/builders/facemod/ThickenTestFixture.h"

namespace {

using namespace thicken_test;

// Run() passes this value in and MidTags() compares it exactly, which works because the tag must
// hold the offset unchanged.
constexpr double c_offset = 0.1;

// What a mid-surface tag says.
struct MidTag {
    Names names;
    std::uint32_t flags;
    // The names are compared in order, so a tag with the right names in another order does not
    // match.
    bool operator==(const MidTag& o) const { return names == o.names && flags == o.flags; }
};
// GoogleTest picks this up to print readable names in a failed comparison.
std::ostream& operator<<(std::ostream& os, const MidTag& t) {
    os << "({";
    for (const auto& n : t.names) os << n.NameCookie() << " ";
    return os << "}, " << t.flags << ")";
}
// Besides collecting the tags, this checks on each one that its single name is null and its offset
// is the one passed in. The names live in the list alone.
std::vector<MidTag> MidTags(const ENTITY* e) {
    std::vector<MidTag> out;
    for (TQxMidSurfaceTagAttrib* t : tqx_testkit::TagsOf<TQxMidSurfaceTagAttrib>(e, OurFeature())) {
        EXPECT_TRUE(t->GetName().IsNull());
        EXPECT_EQ(t->GetOffset(), c_offset);
        out.push_back({Names(t->GetNames().begin(), t->GetNames().end()), t->GetFlags()});
    }
    return out;
}
// The kind is 0 for the face, 1 for an edge and 2 for a vertex; the other three arguments are the
// same for all tags expected here.
MidTag Mid(Names names, std::uint32_t kind) {
    return {std::move(names), TQxMidSurfaceTagFields::Flags(true, false, kind, false)};
}

class MidSurfaceTest : public BenchTest<TQxMidSheet> {
public:
    void SetUp() override {
        HostInHistory::SetUp();
        Fresh();
    }
    // Replaces the bench, so entity pointers must be read through mid again afterwards.
    void Fresh() {
        Start(&TQxTagBldrMidSurface::CreateProgenitorBldr);
        mid = bench.get();
        ASSERT_TRUE(mid->Consume());
    }
    bool Run(std::uint32_t scope = 33) {
        TQxTagBldrMidSurface b(scope, OurFeature(), &mid->names);
        b.SetNamingVersion(3);
        return TQxTagBldrMidSurface::s_ProcessAnnotatedEntities(&b, mid->Context(), c_offset, mid->sheet);
    }
    ENTITY* Carrier(std::size_t blockFace) const { return mid->carriers[blockFace]; }
    // The block is included so that snapshots also show a change to the body the sheet came from.
    std::vector<ENTITY*> Roots() const { return {mid->sheet, mid->block}; }

    TQxMidSheet* mid = nullptr;
};

KRVTQxEmbeddedName NameOfFace(const TQxMidSheet& m, const FACE* f) { return m.names.names.at(f); }

TEST_F(MidSurfaceTest, TheSheetIsNamedFromItsRecordsInScope33Only) {
    mid->RecordAll(*host);
    // A run in another scope succeeds but tags nothing, and the records remain for the scope 33
    // run that follows.
    ASSERT_TRUE(Run(6));
    EXPECT_EQ(tqx_testkit::TagsOnBody<TQxMidSurfaceTagAttrib>(mid->sheet, OurFeature()), 0u);
    ASSERT_TRUE(Run());
    EXPECT_EQ(MidTags(mid->face), std::vector<MidTag>{Mid({N(11), N(12)}, 0)});
    // Filled in the order face, edges, vertices, with no merging of repeats between entities. The
    // scope 6 run must not have reported any name, or the final comparison would fail.
    Names expectedUsed = {N(11), N(12)};
    for (std::size_t i = 0; i < mid->edges.size(); ++i) {
        const KRVTQxEmbeddedName side = NameOfFace(*mid, mid->edgeSource[i]);
        EXPECT_EQ(MidTags(mid->edges[i]), std::vector<MidTag>{Mid({side}, 1)});
        expectedUsed.push_back(side);
    }
    for (std::size_t i = 0; i < mid->vertices.size(); ++i) {
        Names sides;
        for (FACE* f : mid->vertexSources[i]) sides.push_back(NameOfFace(*mid, f));
        EXPECT_EQ(MidTags(mid->vertices[i]), std::vector<MidTag>{Mid(sides, 2)}) << "a free vertex";
        expectedUsed.insert(expectedUsed.end(), sides.begin(), sides.end());
    }
    EXPECT_EQ(host->UsedNames(), expectedUsed) << "each entity's names in list order";
}

TEST_F(MidSurfaceTest, ProgenitorNamesAreDistinctAndOnlyFromAFirstMidSurfaceRecord) {
    struct Case {
        const char* name;
        std::function<void(MidSurfaceTest&)> record;
        std::vector<MidTag> tags;
    };
    const std::vector<Case> cases = {
        {"two carriers of one name", [](MidSurfaceTest& t) {
             // The same carrier twice and a null one give name 11 once: the repeat is dropped and
             // the null skipped.
             t.mid->Record(*t.host, t.mid->face, {t.Carrier(0), t.Carrier(0), nullptr});
         }, {Mid({N(11)}, 0)}},
        {"no carriers", [](MidSurfaceTest& t) { t.mid->Record(*t.host, t.mid->face, {nullptr}); }, {}},
        {"no records", [](MidSurfaceTest& t) { t.host->AddAnnotatedEntity(t.mid->Context(), t.mid->face); }, {}},
        {"a null first record", [](MidSurfaceTest& t) {
             // A usable record follows the null one, yet no tag is expected, so the builder must
             // not search on past the first record.
             t.host->AddAnnotatedEntity(t.mid->Context(), t.mid->face);
             t.host->AddProgenitor(t.mid->Context(), t.mid->face, nullptr);
             t.mid->Record(*t.host, t.mid->face, {t.Carrier(0)});
         }, {}},
        {"another class first", [](MidSurfaceTest& t) {
             // The first record is of the thicken class and even holds the same carrier. Neither
             // it nor the fitting record behind it may give a name.
             t.host->AddAnnotatedEntity(t.mid->Context(), t.mid->face);
             t.host->AddProgenitor(t.mid->Context(), t.mid->face,
                                   t.mid->step.record<ThickenProgenitor>({0, {t.Carrier(0)}, {t.Carrier(0)}, {}}));
             t.mid->Record(*t.host, t.mid->face, {t.Carrier(0)});
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.record(*this);
        ASSERT_TRUE(Run());
        EXPECT_EQ(MidTags(mid->face), c.tags);
    }
}

TEST_F(MidSurfaceTest, AnEdgeIsNamedUnlessItHasExactlyTwoCoedges) {
    // An edge of the bare sheet has one coedge and each added face brings one more, so edges 0, 1
    // and 2 end with two, three and one. Only the count of exactly two blocks naming.
    mid->AddFaceOn(mid->edges[0]);
    mid->AddFaceOn(mid->edges[1]);
    mid->AddFaceOn(mid->edges[1]);
    mid->RecordAll(*host);
    // A block vertex: each of its edges has two coedges.
    VERTEX* blockVertex = TQxListed<VERTEX>(mid->block, api_get_vertices).front();
    // The vertex gets a valid record with a named carrier, so a missing tag can only be due to its
    // edges.
    mid->Record(*host, blockVertex, {Carrier(2)});
    ASSERT_TRUE(Run());
    EXPECT_TRUE(MidTags(mid->edges[0]).empty()) << "two coedges";
    EXPECT_EQ(MidTags(mid->edges[1]).size(), 1u) << "three coedges";
    EXPECT_EQ(MidTags(mid->edges[2]).size(), 1u) << "one coedge";
    EXPECT_TRUE(MidTags(blockVertex).empty()) << "no free edge at the vertex";
}

TEST_F(MidSurfaceTest, ASecondRunLeavesTheBodyAsTheFirstLeftIt) {
    mid->RecordAll(*host);
    // What another feature named goes in the first run.
    EDGE* edge = mid->edges[0];
    Made([&] { new TQxBaseTagAttrib(edge, EarlierFeature(), 1); });
    ASSERT_TRUE(Run());
    EXPECT_TRUE(tqx_testkit::TagsOf<TQxBaseTagAttrib>(edge).empty());
    EXPECT_EQ(MidTags(edge).size(), 1u);
    // Taken after the first run, so the second is measured against an already named sheet.
    const TQxNameSnapshot first = TQxTakeNameSnapshot(*host, Roots());
    const std::size_t used = host->UsedNames().size();
    ASSERT_TRUE(Run());
    EXPECT_EQ(TQxSnapshotDifference(first, TQxTakeNameSnapshot(*host, Roots())), "");
    // Equal snapshots alone would not show names being reported again for tags that already exist,
    // so the count of used names is checked too.
    EXPECT_EQ(host->UsedNames().size(), used) << "nothing named again";
}

TEST_F(MidSurfaceTest, AFailingKernelCallLeavesNamesAndTable) {
    mid->RecordAll(*host);
    // The records are added once, before the sweep, and each attempt has to find them intact.
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return Run(); });
    EXPECT_TRUE(sweep.succeeded);
    // After the failed attempts and the successful one the face has a single tag, so no attempt
    // left one behind.
    EXPECT_EQ(MidTags(mid->face).size(), 1u);
}

} // namespace
