// The foreign-body builder over a three-face body, with keys the host hands out per face,
// and the fill/drain limit builders.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "builders/body/TagBldrFillDrain.h"
#include "builders/body/TagBldrForeign.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Topology.h"
#include "testkit/BodyBench.h"
#include "testkit/HoleBench.h"
#include "testkit/ModelNames.h"
#include "testkit/OrientBench.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

// Runs the foreign-body builder and the fill/drain limit builders, then compares the names they
// leave on faces, edges and vertices. In the foreign tests the host is given a key for one face,
// the builder walks the body, and NamesOn turns the result into short strings. The fill/drain
// tests sweep kernel failures first and then check either the name on a one-face limit or the
// re-rooting calls the host recorded. Keys and earlier names have to be set before the builder
// runs.
const KRVTQxFeatureIdentifier c_feature = Id(9);
// Four points make three faces, one between each pair of neighbours, so faces[1] lies between the
// second and third point.
const std::vector<TQxProfilePoint> c_threeFaces{{0, 0}, {1, 0}, {1, 2}, {0, 2}};

// A face's names of the feature, newest last: "g<number>" for a generated name (flags 0x84),
// "k<length>" for a foreign one.
std::vector<std::string> NamesOn(const FACE* face) {
    // Inserting at the front turns round the order TagsOf delivers. The foreign loop runs second,
    // so foreign names stand before generated ones whatever their age: one of each gives {"k3",
    // "g3"}.
    std::vector<std::string> out;
    for (const TQxGenTagAttrib* t : TagsOf<TQxGenTagAttrib>(face, c_feature)) {
        // The flags are checked while reading, so a caller that compares only the strings has
        // tested them as well.
        EXPECT_EQ(t->GetGenTag().GetFlags(), 0x84u);
        out.insert(out.begin(), "g" + std::to_string(t->GetGenTag().GetProfileNumber()));
    }
    for (const TQxForeignTagAttrib* t : TagsOf<TQxForeignTagAttrib>(face, c_feature))
        out.insert(out.begin(), "k" + std::to_string(t->GetForeignTag().GetKeyLength()));
    return out;
}

using ForeignTest = HostInHistory<>;

TEST_F(ForeignTest, KeyedFacesGetTheKeyOthersTheirPlace) {
    // One byte more than the longest accepted key, so that the case of length 1001 still describes
    // a real buffer.
    std::vector<unsigned char> bytes(1001, 0x5A);
    int context = 0;
    struct Case {
        const char* what;
        std::uint32_t length;
        unsigned char* key; // the second face's, when length or key is set
        std::string second;
    };
    // Generated numbers follow the face's place, starting at 2. A keyed face still uses up its
    // place, which is why the third face is g4 in every case, whether the second is g3 or k4.
    const Case cases[] = {
        {"no keys", 0, nullptr, "g3"},
        {"a key for the second face", 4, bytes.data(), "k4"},
        {"a key of exactly the longest length is kept whole", 1000, bytes.data(), "k1000"},
        {"a key without bytes is no key", 5, nullptr, "g3"},
        {"a key longer than the longest is no key", 1001, bytes.data(), "g3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxProfileBody body(c_threeFaces);
        // The first case registers nothing at all, while the case with length 5 and a null pointer
        // does register a key without bytes. The two reach the same name by different ways.
        if (c.length != 0 || c.key != nullptr) host->SetEntityKey(body.faces[1], c.length, c.key);
        TQxTagBldrForeign builder(0, c_feature);
        ExpectFailedPassesChangeNothing(*host, {body.body}, [&] { return TQxTagBldrForeign::s_Tag(&builder, body.body, &context); });
        EXPECT_EQ(NamesOn(body.faces[0]), std::vector<std::string>{"g2"});
        EXPECT_EQ(NamesOn(body.faces[1]), std::vector<std::string>{c.second});
        EXPECT_EQ(NamesOn(body.faces[2]), std::vector<std::string>{"g4"});
        if (c.second == "k1000") {
            // The length in the string proves only the size, so the longest key is also compared
            // byte by byte.
            const KRVTQxForeignTag& kept = TQxForeignTagAttrib::FindOn(body.faces[1])->GetForeignTag();
            EXPECT_EQ(std::vector<unsigned char>(kept.GetBytePtr(), kept.GetBytePtr() + 1000),
                      std::vector<unsigned char>(bytes.begin(), bytes.begin() + 1000));
        }
        EXPECT_EQ(TQxTableMismatch(*host, {body.body}), "");
    }
}

TEST_F(ForeignTest, SecondRunAddsASetAndANullContextGivesGeneratedNames) {
    TQxProfileBody body(c_threeFaces);
    unsigned char key[] = {1, 2, 3};
    host->SetEntityKey(body.faces[1], 3, key);
    int context = 0;
    TQxTagBldrForeign builder(0, c_feature);
    // The static refuses a null context, whereas the member Tag further down accepts one and then
    // asks for no keys.
    EXPECT_FALSE(TQxTagBldrForeign::s_Tag(&builder, body.body, nullptr));
    EXPECT_FALSE(TQxTagBldrForeign::s_Tag(nullptr, body.body, &context));
    EXPECT_FALSE(TQxTagBldrForeign::s_Tag(&builder, nullptr, &context));
    // The three refusals above must leave no name, or the counts after the real runs would be too
    // high.
    EXPECT_TRUE(NamesOn(body.faces[0]).empty());
    ASSERT_TRUE(TQxTagBldrForeign::s_Tag(&builder, body.body, &context));
    // The member is called directly, so the test opens the bracket for the changes itself.
    ASSERT_TRUE(KRV::api_bracket([&] { builder.Tag(body.body, nullptr); }).ok());
    EXPECT_EQ(NamesOn(body.faces[0]), (std::vector<std::string>{"g2", "g2"}));
    // The first run gives k3 from the key and the second, without a context, g3 from the place.
    // Both stay, since a run adds names and does not replace the earlier ones.
    EXPECT_EQ(NamesOn(body.faces[1]), (std::vector<std::string>{"k3", "g3"}));
    EXPECT_EQ(NamesOn(body.faces[2]), (std::vector<std::string>{"g4", "g4"}));
    EXPECT_EQ(TQxTableMismatch(*host, {body.body}), "");
}

using FillDrainTest = HostInHistory<>;

TEST_F(FillDrainTest, GeometryLimitOfOneFaceGetsAPrimitiveFaceName) {
    TQxPlainBody sheet = TQxOneFaceSheet();
    // Three points make two faces. This is the body on which a geometry limit must stay unnamed.
    TQxProfileBody twoFaces({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_EQ(twoFaces.faces.size(), 2u);
    TQxTagBldrFillDrain builder(0, c_feature);
    // The name's own bracket takes a failing call: the limit stays unnamed, nothing is raised
    // and the table still equals the live names.
    const TQxFailureSweep sweep = TQxSweepKernelFailures(
        *host, {sheet.body}, [&] { return TQxTagBldrFillDrain::s_TagGeometryLimitEntity(&builder, sheet.body, 5); });
    EXPECT_EQ(sweep.fault, "");
    EXPECT_TRUE(sweep.succeeded);
    // A failure was swallowed on the way and the call still answered true, so a true answer does
    // not prove that the name exists.
    EXPECT_TRUE(sweep.absorbed);
    EXPECT_TRUE(NamesOn(sheet.faces[0]).empty());
    EXPECT_EQ(TQxTableMismatch(*host, {sheet.body}), "");
    // A run without failures follows, and the single g5 below also shows that the sweep left no
    // name behind.
    EXPECT_TRUE(TQxTagBldrFillDrain::s_TagGeometryLimitEntity(&builder, sheet.body, 5));
    // More than one face is no error: the answer is true and the faces get nothing.
    EXPECT_TRUE(TQxTagBldrFillDrain::s_TagGeometryLimitEntity(&builder, twoFaces.body, 5));
    EXPECT_EQ(NamesOn(sheet.faces[0]), std::vector<std::string>{"g5"});
    for (FACE* f : twoFaces.faces) EXPECT_TRUE(TagsOf<TQxGenTagAttrib>(f).empty());
    EXPECT_FALSE(TQxTagBldrFillDrain::s_TagGeometryLimitEntity(nullptr, sheet.body, 5));
    EXPECT_EQ(TQxTableMismatch(*host, {sheet.body}), "");
    sheet.body->lose();
}

TEST_F(FillDrainTest, TopologyLimitIsReRootedByVersion) {
    // The static takes the base pointer, so the type of the object in builder is what sets the
    // cases apart. The flag is the first argument as the call record prints it.
    struct Case {
        const char* what;
        std::unique_ptr<TQxTagBldrFillDrain> builder;
        const char* flag;
        // True when edges and vertices lose their generated names and only the faces are
        // re-rooted.
        bool strips;
    };
    Case cases[] = {
        {"00", std::make_unique<TQxTagBldrFillDrain>(0, c_feature), "false", true},
        {"01", std::make_unique<TQxTagBldrFillDrain_01>(0, c_feature), "true", true},
        {"02", std::make_unique<TQxTagBldrFillDrain_02>(0, c_feature), "true", false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxPlainBody block = TQxBlockBody();
        // Faces, then edges, then vertices: the expected call order is read from this list, and
        // the index checks below rely on the faces coming first.
        std::vector<ENTITY*> all(block.faces.begin(), block.faces.end());
        all.insert(all.end(), block.edges.begin(), block.edges.end());
        all.insert(all.end(), block.vertices.begin(), block.vertices.end());
        for (ENTITY* e : all) TQxGiveGenTag(e, 1, 0, 4);
        // Empties the record after the names are given, so that setting up the case adds no calls
        // to it.
        host->ClearCalls();
        const TQxFailureSweep sweep = TQxSweepKernelFailures(*host, {block.body}, [&] {
            return TQxTagBldrFillDrain::s_TagTopologyLimitEntity(c.builder.get(), block.body);
        });
        EXPECT_EQ(sweep.fault, "");
        EXPECT_TRUE(sweep.succeeded);
        // The entities re-rooted, each once, in order, by the version's flag.
        std::vector<std::string> calls;
        for (const auto& call : host->Calls())
            if (call.operation == "PrependFeatureIdToNameTag") calls.push_back(call.arguments);
        // A block has 6 faces, 12 edges and 8 vertices, so a stripping version re-roots 6 entities
        // and the other one 26.
        const std::size_t reRooted = c.strips ? block.faces.size() : all.size();
        ASSERT_GE(calls.size(), reRooted);
        // The sweep runs the static repeatedly and the record keeps the calls of failed passes
        // too, so only the tail belongs to the pass that completed.
        const std::vector<std::string> last(calls.end() - static_cast<std::ptrdiff_t>(reRooted), calls.end());
        for (std::size_t i = 0; i < reRooted; ++i) {
            const std::string expected = std::string(c.flag) + ", " + tqx_testkit::CallText(c_feature) + ", " +
                                         tqx_testkit::CallText(static_cast<const void*>(all[i]));
            EXPECT_EQ(last[i], expected);
        }
        // Starts behind the faces: the remaining entities must have no generated name if the
        // version strips, and must still have one if it does not.
        for (std::size_t i = block.faces.size(); i < all.size(); ++i)
            EXPECT_EQ(TagsOf<TQxGenTagAttrib>(all[i]).empty(), c.strips);
        EXPECT_EQ(TQxTableMismatch(*host, {block.body}), "");
        block.body->lose();
    }
    EXPECT_FALSE(TQxTagBldrFillDrain::s_TagTopologyLimitEntity(nullptr, nullptr));
}

} // namespace
