// The primitive-body builder over the plain bodies of testkit/BodyBench: counter numbers by
// pass, existing names brought in line, several bodies, and the identifier rewrite.
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "attributes/CompositeTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/body/TagBldrPrimitiveBody.h"
#include "name/GenTag.h"
#include "platform/kernel/Topology.h"
#include "testkit/BodyBench.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

// Checks the numbers, path numbers and identifiers that the primitive-body builder puts on a
// block, a sheet and a seam face. Make adds bodies to the fixture, EachEntity gives every entity a
// short key, and Names turns the generated names into a map that is compared with the table. Names
// that a case needs in advance are attached under the same keys before tagging, and the bodies are
// released after each case so that keys start afresh. Further tests cover 16-bit numbers, the
// identifier rewrite and null arguments.
constexpr std::uint32_t c_feature = 7;

enum class Fixture { eBlock, eSheet, eSeam };

// "profile/path/flags@first node of the identifier" (flags in hex, "-" for no identifier).
std::string Text(const TQxGenTagAttrib* t) {
    // Only the flags are written in hex; the stream goes back to decimal for the node. Profile 1,
    // path 0 and flags 0x84 of feature 7 read "1/0/84@7".
    const KRVTQxGenTag& g = t->GetGenTag();
    std::ostringstream os;
    os << g.GetProfileNumber() << "/" << g.GetPathNumber() << "/" << std::hex << g.GetFlags() << std::dec << "@";
    const KRVTQxFeatureIdentifier& id = t->GetFeatureIdentifier();
    // The empty identifier is caught first, because there is no first node to read in it.
    if (id.empty()) os << "-";
    else os << id[0].NodeId();
    return os.str();
}

class PrimitiveBodyTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        // Converting a node id multiplies it by 100, so a converted path number is easy to tell
        // from a raw one: 7 becomes 700, and 5 stays visibly unconverted.
        host->SetNodeIdRule([](std::uint32_t n) { return 100 * n; });
    }
    // Clearing the list as well lets the table loop call this after each case without a body being
    // lost twice.
    void Release() override {
        for (const TQxPlainBody& b : bodies) b.body->lose();
        bodies.clear();
    }
    // The returned pointer stays good when further bodies are added, but a reference to an element
    // of the vector may not.
    BODY* Make(Fixture f) {
        bodies.push_back(f == Fixture::eBlock ? TQxBlockBody() : f == Fixture::eSheet ? TQxOneFaceSheet() : TQxSeamFace());
        return bodies.back().body;
    }
    // Entity keys: body index (none for the first), F/E/V and the host-order index.
    template <class F>
    void EachEntity(F&& f) const {
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            // The first body's keys have no index, so its first face is "F0" while that of the
            // second body is "1F0".
            const std::string lead = b == 0 ? "" : std::to_string(b);
            // Generic over the list, because faces, edges and vertices are held as different
            // pointer types.
            auto each = [&](char kind, const auto& list) {
                for (std::size_t i = 0; i < list.size(); ++i) f(lead + kind + std::to_string(i), list[i]);
            };
            each('F', bodies[b].faces);
            each('E', bodies[b].edges);
            each('V', bodies[b].vertices);
        }
    }
    // Entities without a generated name are missing from the map, so comparing whole maps also
    // catches names that should not be there.
    std::map<std::string, std::string> Names() const {
        std::map<std::string, std::string> out;
        EachEntity([&](const std::string& key, ENTITY* e) {
            if (const TQxGenTagAttrib* t = TQxGenTagAttrib::FindOn(e)) out[key] = Text(t);
        });
        return out;
    }

    std::vector<TQxPlainBody> bodies;
};

struct Prenamed {
    std::string key;
    Name name;
    // Since 0 stands for the empty identifier, a case cannot ask for a node numbered 0.
    std::uint32_t node; // 0: empty identifier
};

struct PrimitiveCase {
    const char* what;
    std::vector<Fixture> fixtures;
    std::uint32_t start;
    // One id per body, in order. With fewer ids than bodies the rest stay untouched, as the third
    // body in the last case does.
    std::vector<std::uint32_t> nodeIds; // empty: Tag(body) with the short constructor
    bool skipFreeEdges;
    bool keepPathNumbers;
    std::vector<Prenamed> prenamed;
    std::map<std::string, std::string> expected;
    // The largest number reached over the bodies. Each body counts from the same start: in the
    // last case the block ends at 16 and the sheet at 15, which gives 16.
    std::uint32_t counter;
};

// Block: F0..F5, E0..E11, V0..V7. Sheet: F0, E0..E3 round it, V0..V3. Seam face: F0, E0 the
// slit, E1..E4 round the square, V0 the slit's corner, V1 its inner end, V2..V4.
const std::vector<PrimitiveCase>& Cases() {
    // With node id 7 and path numbers not kept, F0 keeps path 7 because it equals the id, while V0
    // and V1 go from 5 to 700. V0's empty identifier becomes 7 and V1's stays 9. Only V2 and V3
    // are new and get 1 and 2, so the counter ends at 2. With path numbers kept, V0 and V1 stay at
    // 5 but the identifier is still filled in.
    static const std::vector<PrimitiveCase> cases = {
        {"box from 0: the faces only", {Fixture::eBlock}, 0, {}, false, false, {},
         {{"F0", "1/0/84@7"}, {"F1", "2/0/84@7"}, {"F2", "3/0/84@7"}, {"F3", "4/0/84@7"}, {"F4", "5/0/84@7"},
          {"F5", "6/0/84@7"}}, 6},
        {"box from 10, its first face named: the first new face gets 11", {Fixture::eBlock}, 10, {}, false, false,
         {{"F0", {3, 0, 4}, 9}},
         {{"F0", "3/0/4@9"}, {"F1", "11/0/84@7"}, {"F2", "12/0/84@7"}, {"F3", "13/0/84@7"}, {"F4", "14/0/84@7"},
          {"F5", "15/0/84@7"}}, 15},
        {"seam face: faces, free edges, their vertices, few-face vertices, then the seam", {Fixture::eSeam}, 0, {},
         false, false, {},
         {{"F0", "1/0/84@7"}, {"E1", "2/0/84@7"}, {"E2", "3/0/84@7"}, {"E3", "4/0/84@7"}, {"E4", "5/0/84@7"},
          {"V0", "6/0/84@7"}, {"V2", "7/0/84@7"}, {"V3", "8/0/84@7"}, {"V4", "9/0/84@7"}, {"V1", "10/0/84@7"},
          {"E0", "11/0/84@7"}}, 11},
        {"sheet, free edges skipped: corners still numbered", {Fixture::eSheet}, 0, {}, true, false, {},
         {{"F0", "1/0/84@7"}, {"V0", "2/0/84@7"}, {"V1", "3/0/84@7"}, {"V2", "4/0/84@7"}, {"V3", "5/0/84@7"}}, 5},
        {"node id 7: a path number equal to it stays, another one is converted, an empty identifier filled in",
         {Fixture::eSheet}, 0, {7}, true, false,
         {{"F0", {1, 7, 4}, 9}, {"V0", {2, 5, 1}, 0}, {"V1", {3, 5, 1}, 9}},
         {{"F0", "1/7/4@9"}, {"V0", "2/700/1@7"}, {"V1", "3/700/1@9"}, {"V2", "1/700/84@7"}, {"V3", "2/700/84@7"}},
         2},
        {"node id 7 with path numbers kept", {Fixture::eSheet}, 0, {7}, true, true,
         {{"F0", {1, 7, 4}, 9}, {"V0", {2, 5, 1}, 0}, {"V1", {3, 5, 1}, 9}},
         {{"F0", "1/7/4@9"}, {"V0", "2/5/1@7"}, {"V1", "3/5/1@9"}, {"V2", "1/700/84@7"}, {"V3", "2/700/84@7"}}, 2},
        {"three bodies, two node ids: the third body untouched, the larger counter",
         {Fixture::eBlock, Fixture::eSheet, Fixture::eSheet}, 10, {3, 4}, true, false, {},
         {{"F0", "11/300/84@7"}, {"F1", "12/300/84@7"}, {"F2", "13/300/84@7"}, {"F3", "14/300/84@7"},
          {"F4", "15/300/84@7"}, {"F5", "16/300/84@7"}, {"1F0", "11/400/84@7"}, {"1V0", "12/400/84@7"},
          {"1V1", "13/400/84@7"}, {"1V2", "14/400/84@7"}, {"1V3", "15/400/84@7"}}, 16},
    };
    return cases;
}

TEST_F(PrimitiveBodyTest, NumbersWhatIsNewAndAlignsWhatIsNamed) {
    for (const PrimitiveCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<BODY*> list;
        for (Fixture f : c.fixtures) list.push_back(Make(f));
        // Attributes are created inside a bracket, and before the builder runs, so that it meets
        // them as existing names.
        ASSERT_TRUE(KRV::api_bracket([&] {
            EachEntity([&](const std::string& key, ENTITY* e) {
                for (const Prenamed& p : c.prenamed)
                    if (p.key == key)
                        new TQxGenTagAttrib(e, p.node == 0 ? Id({}) : Id(p.node),
                                            Tag(p.name.profile, p.name.path, p.name.flags));
            });
        }).ok());
        // A value no case expects, so that a counter which was not written shows up.
        std::uint32_t counter = 0xDEAD;
        ExpectFailedPassesChangeNothing(*host, {list.begin(), list.end()}, [&] {
            const std::uint32_t before = counter;
            bool kept = false;
            if (c.nodeIds.empty()) {
                // Built anew inside the lambda, so that each pass counts from c.start whatever an
                // earlier pass has done.
                TQxTagBldrPrimitiveBody builder(0, Id(c_feature), c.start, c.skipFreeEdges, c.keepPathNumbers);
                kept = TQxTagBldrPrimitiveBody::s_Tag(&builder, list.front(), counter);
            } else {
                TQxTagBldrPrimitiveBody builder(0, Id(c_feature), c.start, c.nodeIds, c.skipFreeEdges,
                                                c.keepPathNumbers);
                kept = TQxTagBldrPrimitiveBody::s_Tag(&builder, list, counter);
            }
            if (!kept) {
                // A pass that fails must not touch the caller's counter.
                EXPECT_EQ(counter, before);
            }
            return kept;
        });
        EXPECT_EQ(counter, c.counter);
        EXPECT_EQ(Names(), c.expected);
        EXPECT_EQ(TQxTableMismatch(*host, {list.begin(), list.end()}), "");
        // Empties the body list, or the next case's first body would get keys with an index and
        // match nothing in the table.
        Release();
    }
}

TEST_F(PrimitiveBodyTest, SixteenBitModeCutsTheNumbers) {
    BODY* sheet = Make(Fixture::eSheet);
    // With free edges skipped, the sheet needs five numbers, 0x20000 to 0x20004. The stored names
    // keep the low 16 bits, 0 for F0 and 4 for V3, while the returned counter stays whole.
    TQxTagBldrPrimitiveBody builder(0, Id(c_feature), 0x1FFFF, true, false);
    std::uint32_t counter = 0;
    KRVTQxGenTag16Control::GenTag16();
    const bool kept = TQxTagBldrPrimitiveBody::s_Tag(&builder, sheet, counter);
    // Switched back before the assertion, which would otherwise leave the test with the 16-bit
    // mode still on.
    KRVTQxGenTag16Control::GenTag32();
    ASSERT_TRUE(kept);
    EXPECT_EQ(counter, 0x20004u);
    EXPECT_EQ(Names().at("F0"), "0/0/84@7");
    EXPECT_EQ(Names().at("V3"), "4/0/84@7");
}

TEST_F(PrimitiveBodyTest, ChangeFeatIdsReplacesCompositeIdentifiersAndPrependsToOthers) {
    BODY* block = Make(Fixture::eBlock);
    BODY* other = Make(Fixture::eBlock);
    // Taken after both bodies are made, because adding one may move the elements and leave the
    // reference dangling.
    const TQxPlainBody& b = bodies.front();
    TQxCompositeFeatureTagAttrib* composite = nullptr;
    TQxGenTagAttrib* gen = nullptr;
    TQxGenTagAttrib* untouched = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        // Three steps here against two in the new identifier: the result has exactly two, which
        // shows a replacement and not a step-by-step overwrite.
        composite = new TQxCompositeFeatureTagAttrib(b.faces[0], Id({{50, 1}, {51, 2}, {52, 3}}), KRVTQxEmbeddedName(9));
        gen = new TQxGenTagAttrib(b.edges[0], Id({{60, 4}}), Tag(1, 0, 2));
        untouched = new TQxGenTagAttrib(bodies[1].faces[0], Id({{70, 5}}), Tag(1, 0, 2));
    }).ok());
    const KRVTQxFeatureIdentifier steps = Id({{1, 0}, {2, 0}});
    // One id for two bodies, so only the first body is rewritten and the name on the second keeps
    // its identifier.
    std::vector<std::uint32_t> nodeIds{7};
    ExpectFailedPassesChangeNothing(*host, {block, other}, [&] {
        return TQxTagBldrPrimitiveBody::s_ChangeFeatIds({block, other}, steps, nodeIds);
    });
    // The node id goes into the first step, so {1, 0} becomes {1, 7} and {2, 0} stays. The
    // generated name gets both steps in front of its own {60, 4}.
    EXPECT_EQ(composite->GetFeatureIdentifier(), Id({{1, 7}, {2, 0}}));
    EXPECT_EQ(gen->GetFeatureIdentifier(), Id({{1, 7}, {2, 0}, {60, 4}}));
    EXPECT_EQ(untouched->GetFeatureIdentifier(), Id({{70, 5}}));
    EXPECT_EQ(TQxTableMismatch(*host, {block, other}), "");
}

TEST_F(PrimitiveBodyTest, NullBuilderOrBodyTouchesNothing) {
    BODY* block = Make(Fixture::eBlock);
    std::uint32_t counter = 5;
    TQxTagBldrPrimitiveBody builder(0, Id(c_feature), 0, false, false);
    EXPECT_FALSE(TQxTagBldrPrimitiveBody::s_Tag(nullptr, block, counter));
    // The cast picks the overload for a single body; a bare nullptr does not say which one is
    // meant.
    EXPECT_FALSE(TQxTagBldrPrimitiveBody::s_Tag(&builder, static_cast<BODY*>(nullptr), counter));
    EXPECT_FALSE(TQxTagBldrPrimitiveBody::s_Tag(nullptr, std::vector<BODY*>{block}, counter));
    EXPECT_EQ(counter, 5u);
    EXPECT_TRUE(Names().empty());
    std::vector<std::uint32_t> none;
    // A null entry in the list is passed over and the answer is still true, unlike the refusals of
    // s_Tag above.
    EXPECT_TRUE(TQxTagBldrPrimitiveBody::s_ChangeFeatIds({nullptr}, Id(1), none));
}

} // namespace
