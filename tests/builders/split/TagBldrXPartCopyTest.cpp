// The counter-numbered builders of bodies that no operation annotated (cross-part copies and
// freeform bodies) over the plain bodies of testkit/BodyBench, and the copy builder's statics.
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "attributes/CompositeTagAttrib.h"
#include "attributes/FaceEditTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/WireTagAttrib.h"
#include "builders/split/CounterPasses.h"
#include "builders/split/TagBldrOvrinFreeform.h"
#include "builders/split/TagBldrXPartCopy.h"
#include "platform/kernel/Topology.h"
#include "testkit/BodyBench.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

// Stands after the @ in the expected texts of what a builder names or completes. Names given
// beforehand use 9 or no node, so the text shows whose identifier an entity carries.
constexpr std::uint32_t c_feature = 7;

// The application converts node id n into 100 n, so a converted path number differs from
// the raw node id and from another node id's.
std::uint32_t Converted(std::uint32_t nodeId) { return 100 * nodeId; }

enum class Fixture { eBlock, eSheet, eSeam };
// The entry point a case runs. eCopyBody and eFreeform hand over the first body alone, eCopyBodies
// the whole list; the case's node ids reach the builder in eCopyBodies only.
enum class Call { eCopyBody, eCopyBodies, eFreeform };

// An entity as the tables write it: body index (omitted for the first), then F, E or V and
// its index in host order, e.g. "F0", "1V3".
std::string Key(std::size_t body, char kind, std::size_t index) {
    return (body == 0 ? std::string() : std::to_string(body)) + kind + std::to_string(index);
}

// A generated name as "profile/path/flags@first node of the identifier" (flags in hex; "-"
// for an empty identifier).
std::string Text(const TQxGenTagAttrib* t) {
    // Needs a tag that is not null. Profile 11, path 0, flags 0x84 and a first node 7 read
    // "11/0/84@7"; in the expected tables 84 marks names made by a pass, while names given
    // beforehand keep their 4 or 1.
    const KRVTQxGenTag& g = t->GetGenTag();
    std::ostringstream os;
    // std::hex stays in force on a stream, so std::dec has to follow the flags, or a node id of 10
    // would be written as "a".
    os << g.GetProfileNumber() << "/" << g.GetPathNumber() << "/" << std::hex << g.GetFlags() << std::dec << "@";
    const KRVTQxFeatureIdentifier& id = t->GetFeatureIdentifier();
    if (id.size() == 0) os << "-";
    else os << id[0].NodeId();
    return os.str();
}

class CounterPassTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        host->SetNodeIdRule(&Converted);
    }
    // Closes the set-up as a state of its own and drops the history before it, so that a later
    // rollback or undo ends at the finished set-up and cannot reach into it.
    void Settle() {
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    void Release() override {
        for (ENTITY* r : roots) r->lose();
        roots.clear();
    }
    TQxPlainBody Make(Fixture f) {
        TQxPlainBody b = f == Fixture::eBlock ? TQxBlockBody() : f == Fixture::eSheet ? TQxOneFaceSheet() : TQxSeamFace();
        roots.push_back(b.body);
        return b;
    }
    template <class F>
    static void EachEntity(const std::vector<TQxPlainBody>& bodies, F&& f) {
        // Naming beforehand and reading back both walk through here, so a key such as "1V3" means
        // the same vertex in both. The callback gets faces, edges and vertices alike as entities.
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            for (std::size_t i = 0; i < bodies[b].faces.size(); ++i) f(Key(b, 'F', i), bodies[b].faces[i]);
            for (std::size_t i = 0; i < bodies[b].edges.size(); ++i) f(Key(b, 'E', i), bodies[b].edges[i]);
            for (std::size_t i = 0; i < bodies[b].vertices.size(); ++i) f(Key(b, 'V', i), bodies[b].vertices[i]);
        }
    }
    // Every named entity's first generated name; a modified face's tag under the key with
    // "m" added, as "@first node of the identifier".
    static std::map<std::string, std::string> Names(const std::vector<TQxPlainBody>& bodies) {
        // An entity without a name leaves no entry. Comparing the whole map therefore also shows
        // that nothing beyond the expected entities was named, such as the slit E0 in the copy
        // case on the seam face.
        std::map<std::string, std::string> out;
        EachEntity(bodies, [&](const std::string& key, ENTITY* e) {
            if (const TQxGenTagAttrib* t = TQxGenTagAttrib::FindOn(e)) out[key] = Text(t);
            // Looked up apart from the generated name because a face can hold both: a copy pass
            // gives the prenamed F2 a generated name too, and the table then has "F2" and "F2m".
            if (const TQxModFaceTagAttrib* t = TQxModFaceTagAttrib::FindOn(e)) {
                const KRVTQxFeatureIdentifier& id = t->GetFeatureIdentifier();
                out[key + "m"] = id.size() == 0 ? "@-" : "@" + std::to_string(id[0].NodeId());
            }
        });
        return out;
    }

    std::vector<ENTITY*> roots;
};

// The class of a name given beforehand: generated, or a name tag of another class (a
// modified face's, which has only its identifier).
enum class Cls { eGen, eModFace };

struct Prenamed {
    std::string key;
    Cls cls;
    Name name; // generated names only
    std::uint32_t node; // 0: empty identifier
};

struct CounterCase {
    const char* what;
    Call call;
    std::vector<Fixture> bodies;
    std::uint32_t start;
    // Matched with the bodies by position. With 3, 4, 5 and two bodies the paths are 300 and 400,
    // and 5 goes unused.
    std::vector<std::uint32_t> nodeIds;
    bool skipFreeEdges;
    // With node id 5 a copy pass leaves a path of 5 on such a name and turns 3 into 500; the
    // freeform pass fills in an empty identifier. New numbers do not step over those already held:
    // in the freeform case F0 gets profile 1 although F2 has it, and the flags 84 and 4 tell the
    // two apart.
    std::vector<Prenamed> prenamed;
    std::map<std::string, std::string> expected;
    // The last number given, or the start when nothing is new. With several bodies it is the
    // largest: the block ends at 16, the sheet at 15, the result is 16. A list without node ids
    // gives 0 even with start 10.
    std::uint32_t counter;
};

// Block: F0..F5, E0..E11, V0..V7. Sheet: F0; E0..E3 round the square (each from its start
// vertex); V0..V3 its corners in that order. Seam face: F0; E0 the slit, E1..E4 round the
// square from the slit's corner; V0 that corner, V1 the slit's inner end, V2..V4 the other
// corners in order.
const std::vector<CounterCase>& Cases() {
    // The numbers follow the order of the passes: faces, free edges, the vertices of those edges,
    // then the vertices left over. On the seam face F0 takes 1, E1 to E4 take 2 to 5, their
    // vertices V0, V2, V3 and V4 take 6 to 9, and V1, which lies on the slit alone, takes 10. The
    // freeform builder goes on to the slit E0 with 11; the copy builder leaves it out. The block
    // has no free edges, and neither its edges nor its vertices get a number.
    static const std::vector<CounterCase> cases = {
        {"copy: faces only on a block, numbers after the start",
         Call::eCopyBody, {Fixture::eBlock}, 10, {}, false, {},
         {{"F0", "11/0/84@7"}, {"F1", "12/0/84@7"}, {"F2", "13/0/84@7"},
          {"F3", "14/0/84@7"}, {"F4", "15/0/84@7"}, {"F5", "16/0/84@7"}}, 16},
        {"copy: only a generated name counts: a face with another name tag is new",
         Call::eCopyBody, {Fixture::eBlock}, 10, {}, false, {{"F2", Cls::eModFace, {}, 0}},
         {{"F0", "11/0/84@7"}, {"F1", "12/0/84@7"}, {"F2", "13/0/84@7"}, {"F2m", "@-"},
          {"F3", "14/0/84@7"}, {"F4", "15/0/84@7"}, {"F5", "16/0/84@7"}}, 16},
        {"copy: the path number equal to the raw node id is kept, another one converted",
         Call::eCopyBodies, {Fixture::eBlock}, 10, {5}, false,
         {{"F0", Cls::eGen, {1, 5, 4}, 9}, {"F1", Cls::eGen, {2, 3, 4}, 9}, {"V0", Cls::eGen, {3, 0, 1}, 9}},
         {{"F0", "1/5/4@9"}, {"F1", "2/500/4@9"}, {"F2", "11/500/84@7"},
          {"F3", "12/500/84@7"}, {"F4", "13/500/84@7"}, {"F5", "14/500/84@7"}, {"V0", "3/500/1@9"}}, 14},
        {"copy: nothing new gives the start number",
         Call::eCopyBodies, {Fixture::eSheet}, 10, {5}, true,
         {{"F0", Cls::eGen, {1, 5, 4}, 9}, {"V0", Cls::eGen, {2, 5, 1}, 9}, {"V1", Cls::eGen, {3, 5, 1}, 9},
          {"V2", Cls::eGen, {4, 5, 1}, 9}, {"V3", Cls::eGen, {5, 5, 1}, 9}},
         {{"F0", "1/5/4@9"}, {"V0", "2/5/1@9"}, {"V1", "3/5/1@9"}, {"V2", "4/5/1@9"}, {"V3", "5/5/1@9"}}, 10},
        {"copy: a sheet's free edges, then their vertices edge by edge",
         Call::eCopyBody, {Fixture::eSheet}, 10, {}, false, {},
         {{"F0", "11/0/84@7"}, {"E0", "12/0/84@7"}, {"E1", "13/0/84@7"}, {"E2", "14/0/84@7"}, {"E3", "15/0/84@7"},
          {"V0", "16/0/84@7"}, {"V1", "17/0/84@7"}, {"V2", "18/0/84@7"}, {"V3", "19/0/84@7"}}, 19},
        {"copy: free edges skipped, corners still numbered",
         Call::eCopyBody, {Fixture::eSheet}, 10, {}, true, {},
         {{"F0", "11/0/84@7"}, {"V0", "12/0/84@7"}, {"V1", "13/0/84@7"}, {"V2", "14/0/84@7"}, {"V3", "15/0/84@7"}},
         15},
        {"copy: a seam edge is no free edge and gets no number",
         Call::eCopyBody, {Fixture::eSeam}, 0, {}, false, {},
         {{"F0", "1/0/84@7"}, {"E1", "2/0/84@7"}, {"E2", "3/0/84@7"}, {"E3", "4/0/84@7"}, {"E4", "5/0/84@7"},
          {"V0", "6/0/84@7"}, {"V2", "7/0/84@7"}, {"V3", "8/0/84@7"}, {"V4", "9/0/84@7"}, {"V1", "10/0/84@7"}}, 10},
        {"copy: two bodies with three node ids, each from the start, the larger counter",
         Call::eCopyBodies, {Fixture::eBlock, Fixture::eSheet}, 10, {3, 4, 5}, true, {},
         {{"F0", "11/300/84@7"}, {"F1", "12/300/84@7"}, {"F2", "13/300/84@7"},
          {"F3", "14/300/84@7"}, {"F4", "15/300/84@7"}, {"F5", "16/300/84@7"},
          {"1F0", "11/400/84@7"}, {"1V0", "12/400/84@7"}, {"1V1", "13/400/84@7"}, {"1V2", "14/400/84@7"},
          {"1V3", "15/400/84@7"}}, 16},
        {"copy: two bodies without node ids tag nothing",
         Call::eCopyBodies, {Fixture::eBlock, Fixture::eSheet}, 10, {}, false, {}, {}, 0},
        {"freeform: faces only on a block",
         Call::eFreeform, {Fixture::eBlock}, 0, {}, false, {},
         {{"F0", "1/0/84@7"}, {"F1", "2/0/84@7"}, {"F2", "3/0/84@7"},
          {"F3", "4/0/84@7"}, {"F4", "5/0/84@7"}, {"F5", "6/0/84@7"}}, 6},
        {"freeform: an identifier-less name takes the builder's, another is left alone, neither uses a number",
         Call::eFreeform, {Fixture::eBlock}, 0, {}, false,
         {{"F2", Cls::eGen, {1, 0, 4}, 0}, {"F3", Cls::eGen, {2, 0, 4}, 9}},
         {{"F0", "1/0/84@7"}, {"F1", "2/0/84@7"}, {"F2", "1/0/4@7"},
          {"F3", "2/0/4@9"}, {"F4", "3/0/84@7"}, {"F5", "4/0/84@7"}}, 4},
        {"freeform: any name tag counts: an identifier-less one of another class takes the builder's",
         Call::eFreeform, {Fixture::eBlock}, 0, {}, false, {{"F2", Cls::eModFace, {}, 0}},
         {{"F0", "1/0/84@7"}, {"F1", "2/0/84@7"}, {"F2m", "@7"},
          {"F3", "3/0/84@7"}, {"F4", "4/0/84@7"}, {"F5", "5/0/84@7"}}, 5},
        {"freeform: free edges skipped, corners numbered in the vertex pass",
         Call::eFreeform, {Fixture::eSheet}, 0, {}, true, {},
         {{"F0", "1/0/84@7"}, {"V0", "2/0/84@7"}, {"V1", "3/0/84@7"}, {"V2", "4/0/84@7"}, {"V3", "5/0/84@7"}}, 5},
        {"freeform: the seam edge after every vertex",
         Call::eFreeform, {Fixture::eSeam}, 0, {}, false, {},
         {{"F0", "1/0/84@7"}, {"E1", "2/0/84@7"}, {"E2", "3/0/84@7"}, {"E3", "4/0/84@7"}, {"E4", "5/0/84@7"},
          {"V0", "6/0/84@7"}, {"V2", "7/0/84@7"}, {"V3", "8/0/84@7"}, {"V4", "9/0/84@7"}, {"V1", "10/0/84@7"},
          {"E0", "11/0/84@7"}}, 11},
    };
    return cases;
}

TEST_F(CounterPassTest, NumbersWhatIsNewAndAlignsWhatIsNamed) {
    for (const CounterCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<TQxPlainBody> bodies;
        for (Fixture f : c.bodies) bodies.push_back(Make(f));
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
            EachEntity(bodies, [&](const std::string& key, ENTITY* e) {
                for (const Prenamed& p : c.prenamed)
                    if (p.key == key) {
                        const KRVTQxFeatureIdentifier id = p.node == 0 ? Id({}) : Id(p.node);
                        if (p.cls == Cls::eModFace) new TQxModFaceTagAttrib(e, id);
                        else new TQxGenTagAttrib(e, id, Tag(p.name.profile, p.name.path, p.name.flags));
                    }
            });
        }));
        Settle();

        std::vector<BODY*> list;
        // The bodies go over in the order of the case, since node ids are matched by position; the
        // single-body calls take the front, and their cases have one body.
        for (const TQxPlainBody& b : bodies) list.push_back(b.body);
        // A value that no case expects, so a run that leaves the counter unwritten cannot be
        // mistaken for one that counted.
        std::uint32_t counter = 0xDEAD;
        // Makes a new builder on each run, so nothing a failed run left in a builder, such as how
        // far it had counted, carries into the next one.
        const auto pass = [&] {
            bool ok = false;
            switch (c.call) {
            case Call::eCopyBody: {
                TQxTagBldrXPartCopy builder(0, Id(c_feature), c.start, c.skipFreeEdges);
                return TQxTagBldrXPartCopy::s_Tag(&builder, list.front(), counter);
            }
            case Call::eCopyBodies: {
                TQxTagBldrXPartCopy builder(0, Id(c_feature), c.start, c.nodeIds, c.skipFreeEdges);
                return TQxTagBldrXPartCopy::s_Tag(&builder, list, counter);
            }
            case Call::eFreeform: {
                TQxTagBldrOvrinFreeform builder(0, Id(c_feature), c.start, c.skipFreeEdges);
                // Reports the other way round from the copy builder: the counter is the return
                // value and success goes through ok, so the assignment happens on failure too.
                counter = TQxTagBldrOvrinFreeform::s_Tag(&builder, list.front(), ok);
                return ok;
            }
            }
            return ok;
        };
        const std::uint32_t before = counter;
        if (c.expected.empty()) {
            // Nothing to name: no kernel call to fail.
            EXPECT_TRUE(pass());
        } else ExpectFailedPassesChangeNothing(*host, roots, [&] {
            // Called repeatedly: runs with a failing kernel call come first and must change
            // nothing, then one succeeds and is kept. The checks after the sweep read the result
            // of that last run.
            const bool ok = pass();
            // A failed copy pass leaves the caller's counter alone.
            if (!ok && c.call != Call::eFreeform) {
                EXPECT_EQ(counter, before);
            }
            return ok;
        });
        EXPECT_EQ(counter, c.counter);
        EXPECT_EQ(Names(bodies), c.expected);
    }
}

// Null builders and bodies touch nothing.
TEST_F(CounterPassTest, NullBuilderOrBody) {
    TQxPlainBody block = Make(Fixture::eBlock);
    std::uint32_t counter = 5;
    EXPECT_FALSE(TQxTagBldrXPartCopy::s_Tag(nullptr, block.body, counter));
    EXPECT_FALSE(TQxTagBldrXPartCopy::s_Tag(nullptr, std::vector<BODY*>{block.body}, counter));
    EXPECT_EQ(counter, 5u);
    bool ok = true;
    EXPECT_EQ(TQxTagBldrOvrinFreeform::s_Tag(nullptr, block.body, ok), 0u);
    EXPECT_FALSE(ok);

    TQxTagBldrXPartCopy copy(0, Id(c_feature), 10, {3, 4}, false);
    EXPECT_TRUE(TQxTagBldrXPartCopy::s_Tag(&copy, std::vector<BODY*>{nullptr, block.body}, counter));
    EXPECT_EQ(counter, 16u); // the null body's node id is passed by with it: the block gets 4
    EXPECT_EQ(copy.GetCurrentNodeId(), 4u);
    TQxTagBldrOvrinFreeform freeform(0, Id(c_feature), 3, false);
    // A null body is no failure, but it gives 0 and not the start of 3. ok was false from the call
    // with the null builder, so the true below has been written anew.
    EXPECT_EQ(TQxTagBldrOvrinFreeform::s_Tag(&freeform, nullptr, ok), 0u);
    EXPECT_TRUE(ok);
}

TEST_F(CounterPassTest, PathNumberFromNodeId) {
    TQxPlainBody block = Make(Fixture::eBlock);
    TQxGenTagAttrib* tag = nullptr;
    ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>(
        [&] { tag = new TQxGenTagAttrib(block.faces[0], Id(9), Tag(1, 2, 4)); }));
    struct Step {
        std::uint32_t nodeId;
        Name after;
    };
    // Node 0 changes nothing; 2 equals the stored path number (kept although the host would
    // give 200); 3 differs and is converted; 300 now equals the stored one.
    for (const Step& s : {Step{0, {1, 2, 4}}, Step{2, {1, 2, 4}}, Step{3, {1, 300, 4}}, Step{300, {1, 300, 4}}}) {
        // The steps share one tag and depend on their order: 300 is kept only because the step
        // with node 3 stored it, and would otherwise be converted to 30000.
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] { SetGenTagPathNumberFromNodeId(s.nodeId, tag); }));
        EXPECT_EQ(NameOf(tag->GetGenTag()), s.after) << s.nodeId;
    }
    SetGenTagPathNumberFromNodeId(3, nullptr);
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

// Adds a block in a settled state for the tests of the copy builder's static helpers, which work
// on single faces and tags and need no numbering pass. The block sits among the base's roots and
// is released there.
class XPartCopyStaticsTest : public CounterPassTest {
protected:
    void SetUp() override {
        CounterPassTest::SetUp();
        block = Make(Fixture::eBlock);
        Settle();
    }
    TQxPlainBody block;
    TQxMapNameBuilder names;
};

TEST_F(XPartCopyStaticsTest, CompositeFeatureNames) {
    FACE* face = block.faces[0];
    KRVTQxFeatureIdentifier feature = Id(c_feature);
    int path = 0;
    // 77 is a cookie that no other name here has, so finding it unchanged shows that a refused
    // call did not write its result.
    KRVTQxEmbeddedName name(77);

    // No name builder: false at once, nothing made, nothing written.
    EXPECT_FALSE(TQxTagBldrXPartCopy::s_MakeEmbeddedName(nullptr, face, &path, name));
    EXPECT_FALSE(TQxTagBldrXPartCopy::s_CreateXPartCopyAttrib(nullptr, face, &path, feature, name));
    EXPECT_EQ(name.NameCookie(), 77u);
    EXPECT_EQ(TQxCompositeFeatureTagAttrib::FindOn(face), nullptr);

    // The host has no name for the face: making fails; creating does not ask and names 0,
    // which is never reported as used.
    EXPECT_FALSE(TQxTagBldrXPartCopy::s_MakeEmbeddedName(&names, face, &path, name));
    EXPECT_EQ(name.NameCookie(), 77u);
    EXPECT_TRUE(TQxTagBldrXPartCopy::s_CreateXPartCopyAttrib(&names, face, &path, feature, name));
    EXPECT_EQ(name.NameCookie(), 0u);
    EXPECT_TRUE(host->UsedNames().empty());
    // Clears the face, so that the attribute found further down can only come from the second
    // creation.
    ASSERT_TRUE(TQxTagBldrXPartCopy::s_StripXPartCopyAttrib(face));
    EXPECT_EQ(TQxCompositeFeatureTagAttrib::FindOn(face), nullptr);

    host->SetOccurrenceName(face, KRVTQxEmbeddedName(41));
    EXPECT_TRUE(TQxTagBldrXPartCopy::s_MakeEmbeddedName(&names, face, &path, name));
    EXPECT_EQ(name.NameCookie(), 41u);
    // Set back to empty, or the 41 that the making call just wrote would hide a creation that does
    // not fill it in.
    name = KRVTQxEmbeddedName();
    ExpectFailedPassesChangeNothing(*host, roots, [&] {
        return TQxTagBldrXPartCopy::s_CreateXPartCopyAttrib(&names, face, &path, feature, name);
    });
    EXPECT_EQ(name.NameCookie(), 41u);
    // Reported once, by the pass that kept it; the failed passes report nothing.
    ASSERT_EQ(host->UsedNames().size(), 1u);
    EXPECT_EQ(host->UsedNames()[0].NameCookie(), 41u);
    const TQxCompositeFeatureTagAttrib* made = TQxCompositeFeatureTagAttrib::FindOn(face);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetEntityName().NameCookie(), 41u);
    EXPECT_EQ(made->GetFeatureIdentifier(), feature);

    // Strip: only the first one goes; a face without one answers true.
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return TQxTagBldrXPartCopy::s_StripXPartCopyAttrib(face); });
    EXPECT_EQ(TQxCompositeFeatureTagAttrib::FindOn(face), nullptr);
    EXPECT_TRUE(TQxTagBldrXPartCopy::s_StripXPartCopyAttrib(block.faces[1]));
    EXPECT_FALSE(TQxTagBldrXPartCopy::s_StripXPartCopyAttrib(nullptr));
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

TEST_F(XPartCopyStaticsTest, SwitchParticipantIds) {
    // The length of three decides what happens: a list of at least three ids is put in front,
    // while a shorter one is taken off the front as long as it matches. {1, 9} removes 1 and stops
    // at 9 against 2; {9, 1} stops at once, although 1 is the first node.
    const KRVTQxFeatureIdentifier start = Id({{1, 0xFFFFFFFFu}, {2, 0xFFFFFFFFu}, {3, 0xFFFFFFFFu}});
    struct Case {
        const char* what;
        std::vector<std::uint32_t> ids;
        KRVTQxFeatureIdentifier after;
    };
    // The second value of each node. Ids put in front get it as well: 8 becomes {8, 0xFFFFFFFF}.
    constexpr std::uint32_t x = 0xFFFFFFFFu;
    const Case cases[] = {
        {"as many ids: prepended", {8, 9, 10}, Id({{8, x}, {9, x}, {10, x}, {1, x}, {2, x}, {3, x}})},
        {"more ids: prepended", {8, 9, 10, 11}, Id({{8, x}, {9, x}, {10, x}, {11, x}, {1, x}, {2, x}, {3, x}})},
        {"fewer, matching: removed", {1, 2}, Id({{3, x}})},
        {"fewer, first matching only", {1, 9}, Id({{2, x}, {3, x}})},
        {"fewer, first not matching: nothing removed", {9, 1}, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxGenTagAttrib* tag = nullptr;
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>(
            [&] { tag = new TQxGenTagAttrib(block.faces[2], start, Tag(1, 0, 4)); }));
        // Separates the making of the tag from the switch, so the undo below takes back the switch
        // alone and the tag stays alive to be read.
        Settle();
        std::vector<std::uint32_t> ids = c.ids;
        ExpectFailedPassesChangeNothing(*host, roots,
                                        [&] { return TQxTagBldrXPartCopy::s_SwitchParticipantIds(tag, ids); });
        EXPECT_EQ(tag->GetFeatureIdentifier(), c.after);
        // Undo brings the identifier back and its quick-lookup entry with it.
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
        EXPECT_EQ(tag->GetFeatureIdentifier(), start);
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] { tag->lose(); }));
        Settle();
    }

    // Below the tag level: true and unchanged.
    TQxWireTagAttribute* wire = nullptr;
    ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] { wire = new TQxWireTagAttribute(block.edges[0], 5); }));
    // On the generated names above, a short list starting with 1 removes a node; the wire tag has
    // to keep its 5 all the same.
    std::vector<std::uint32_t> ids{1};
    EXPECT_TRUE(TQxTagBldrXPartCopy::s_SwitchParticipantIds(wire, ids));
    EXPECT_EQ(wire->GetWireTag(), 5u);
    EXPECT_FALSE(TQxTagBldrXPartCopy::s_SwitchParticipantIds(nullptr, ids));
}

} // namespace
