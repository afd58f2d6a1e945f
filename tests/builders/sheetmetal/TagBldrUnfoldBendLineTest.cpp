/*
 * Tags wire edges as unfold bend lines and checks the records left on the edge and on both of its
 * vertices. The fixture makes a two-edge wire and names faces and edges of the bend body as
 * sources. A table then drives both builder versions through their static calls, and each row is
 * compared with the tags read back and with the names reported to the host. The checked call of a
 * row runs through ExpectFailedPassesChangeNothing, and Undo clears its tags before the next row.
 * A second test hands over a whole wire body, where the names come from tags already on its edges.
 */
#include <functional>

#include "attributes/BendTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"
#include "builders/sheetmetal/TagBldrUnfoldBendLine.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Queries.h"
#include "tests/builders/sheetmetal/TagBldrUnfoldFixture.h"

namespace unfold_test {
namespace {

using Ids = std::vector<KRVTQxFeatureIdentifier>;

// A record as the table writes it: line and entity type, names, generated tag and the
// node of the tag's feature.
struct Rec {
    std::uint32_t line, entity;
    Names names;
    Name gen;
    std::uint32_t node;
    // Vectors of records are compared through this, so a tag that is right in all but its node
    // still fails the row.
    bool operator==(const Rec& o) const {
        return line == o.line && entity == o.entity && names == o.names && gen == o.gen && node == o.node;
    }
};
std::ostream& operator<<(std::ostream& os, const Rec& r) {
    os << "(" << r.line << ", " << r.entity << ", {";
    for (std::uint32_t n : r.names) os << n << " ";
    return os << "}, " << r.gen << ", node " << r.node << ")";
}

// The wire lies apart from the bend body, so tagging it never touches the sources. Faces are named
// 11 to 14 and edges 21 and 22, which lets a number in an expected record be traced to its source
// at a glance.
class BendLineTest : public UnfoldTest {
protected:
    void SetUp() override {
        UnfoldTest::SetUp();
        ASSERT_TRUE(KRV::api_bracket([&] { wire = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false); }).ok());
        std::vector<EDGE*> edges;
        host->get_all_edges(wire, edges);
        line = edges.at(0);
        next = edges.at(1);
        std::vector<EDGE*> bodyEdges;
        host->get_all_edges(bend->body, bodyEdges);
        source1 = bodyEdges.at(0);
        source2 = bodyEdges.at(1);
        const std::pair<ENTITY*, std::uint32_t> named[] = {{bend->profile, 11}, {bend->front, 12}, {bend->right, 13},
                                                           {bend->rear, 14},    {source1, 21},     {source2, 22}};
        for (const auto& [e, n] : named) names.names[e] = KRVTQxEmbeddedName(n);
        // Right and rear get no feature. The centreline given {rear, front} must therefore find
        // feature 6 on the front face although the rear face comes first.
        host->SetFaceFeature(bend->profile, Id(5));
        host->SetFaceFeature(bend->front, Id(6));
        // Undo takes back everything since the last Settle; without this one the first row's Undo
        // would reach back to the making of the wire.
        Settle();
    }
    void Release() override {
        // The wire is null when SetUp stopped at its assertion. Nothing in the base class knows of
        // it, so it has to be lost here.
        if (wire != nullptr) KRV::api_bracket([&] { wire->lose(); });
        UnfoldTest::Release();
    }
    static std::vector<Rec> Records(const ENTITY* e) {
        std::vector<Rec> out;
        for (TQxUnfoldBendLineTagAttrib* t : TagsOf<TQxUnfoldBendLineTagAttrib>(e)) {
            const KRVTQxUnfoldBendLineProgenitorId& id = t->GetProgenitor();
            const KRVTQxFeatureIdentifier& f = t->GetFeatureIdentifier();
            // A null feature identifier has no node to index, so it is read as 0 and shows up as a
            // mismatch against the expected 7 or 8.
            out.push_back({id.GetLineType(), id.GetEntityType(), NamesIn(id.GetNames()), tqx_testkit::NameOf(id.GetGenTag()),
                           f.IsNull() ? 0u : f[0].NodeId()});
        }
        return out;
    }
    static std::vector<Ids> FeatureTags(const ENTITY* e) {
        std::vector<Ids> out;
        for (auto* t = TQxBendLineFeatureTagAttrib::FindOn(e); t != nullptr; t = TQxBendLineFeatureTagAttrib::FindNextOn(t))
            out.push_back(t->GetFeatureIds());
        return out;
    }
    // The host's list grows over the whole test, so the caller takes its size before the pass and
    // hands it in. Order and repeats are kept.
    Names UsedSince(std::size_t from) const {
        Names out;
        for (std::size_t i = from; i < host->UsedNames().size(); ++i) out.push_back(host->UsedNames()[i].NameCookie());
        return out;
    }

    TQxMapNameBuilder names;
    BODY* wire = nullptr;
    EDGE* line = nullptr;
    EDGE* next = nullptr;
    EDGE* source1 = nullptr;
    EDGE* source2 = nullptr;
};

// The second number of a record is the entity type. Version 00 gives the edge 1, the start vertex
// 2 and the end vertex 3. Version 01 gives 1 and 4 for bend lines and roll extents, with both ends
// alike; roll centrelines and cosmetic lines take 5 for the edge and 7 for the ends with the flag
// set, 6 and 8 with it clear.
TEST_F(BendLineTest, EachLineKindNamesItsEdgeAndEndsAndReportsItsSets) {
    using V0 = TQxTagBldrUnfoldBendLine;
    using V1 = TQxTagBldrUnfoldBendLine_01;
    // Version 01 is given the ends swapped, so the first end is the line's end vertex.
    struct Builders {
        V0 v0;
        V1 v1;
    };
    // Three different generated tags make a swap between the edge and its two ends visible. The
    // default n0 is what a record without a generated tag reads as.
    const KRVTQxGenTag t1 = Tag(1, 2, 3), t2 = Tag(4, 5, 6), t3 = Tag(7, 8, 9);
    const Name n0, n1 = tqx_testkit::NameOf(t1), n2 = tqx_testkit::NameOf(t2), n3 = tqx_testkit::NameOf(t3);
    FACE* none = nullptr;
    struct Case {
        const char* what;
        bool v01;
        bool withNames;
        std::function<bool(Builders&, VERTEX* first, VERTEX* second)> call;
        // With 2 the line is tagged once more beforehand. Tags add up and do not replace each
        // other, so that row expects every record and feature tag twice.
        int calls;
        std::vector<Rec> edge, first, second;
        std::vector<Ids> featureTags;
        Names used;
    } cases[] = {
        {"00 centreline", false, true,
         [&](Builders& b, VERTEX*, VERTEX*) { return V0::s_TagBendCenterline(&b.v0, {bend->front, bend->profile}, line); }, 1,
         {{1, 1, {11, 12}, n0, 7}}, {{1, 2, {11, 12}, n0, 7}}, {{1, 3, {11, 12}, n0, 7}}, {{Id(5)}}, {11, 12}},
        {"00 centreline, no faces", false, true,
         [&](Builders& b, VERTEX*, VERTEX*) { return V0::s_TagBendCenterline(&b.v0, {}, line); }, 1,
         {{1, 1, {}, n0, 7}}, {{1, 2, {}, n0, 7}}, {{1, 3, {}, n0, 7}}, {{KRVTQxFeatureIdentifier()}}, {}},
        {"00 centreline, twice", false, true,
         [&](Builders& b, VERTEX*, VERTEX*) { return V0::s_TagBendCenterline(&b.v0, {bend->front}, line); }, 2,
         {{1, 1, {12}, n0, 7}, {1, 1, {12}, n0, 7}}, {{1, 2, {12}, n0, 7}, {1, 2, {12}, n0, 7}},
         {{1, 3, {12}, n0, 7}, {1, 3, {12}, n0, 7}}, {{Id(6)}, {Id(6)}}, {12}},
        {"00 centreline, no name builder", false, false,
         [&](Builders& b, VERTEX*, VERTEX*) { return V0::s_TagBendCenterline(&b.v0, {bend->rear, bend->front}, line); }, 1,
         {{1, 1, {0}, n0, 7}}, {{1, 2, {0}, n0, 7}}, {{1, 3, {0}, n0, 7}}, {{Id(6)}}, {}},
        {"00 extent", false, true,
         [&](Builders& b, VERTEX*, VERTEX*) { return V0::s_TagBendExtent(&b.v0, source1, line); }, 1,
         {{2, 1, {21}, n0, 7}}, {{2, 2, {21}, n0, 7}}, {{2, 3, {21}, n0, 7}}, {}, {21}},
        {"01 bend centreline", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) {
             // The centre face names all three entities and the side lists add to one end each: 11
             // for the edge, 11 12 13 for the first end, 11 14 for the second. The used names are
             // these three sets one after the other.
             return V1::s_TagBendCenterline(&b.v1, {bend->profile}, f, s, {bend->front, bend->right}, {bend->rear}, line);
         }, 1,
         {{1, 1, {11}, n0, 7}}, {{1, 4, {11, 12, 13}, n0, 7}}, {{1, 4, {11, 14}, n0, 7}}, {{Id(5)}},
         {11, 11, 12, 13, 11, 14}},
        {"01 bend extent, no second face", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) { return V1::s_TagBendExtent(&b.v1, source1, f, s, bend->front, none, line); }, 1,
         {{2, 1, {21}, n0, 7}}, {{2, 4, {12, 21}, n0, 7}}, {{2, 4, {21}, n0, 7}}, {}, {21, 12, 21, 21}},
        {"01 roll extent, two sources", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) {
             // Of the two sources the first in the list names the line: 22 appears throughout and
             // 21 nowhere.
             return V1::s_TagRollExtent(&b.v1, {source2, source1}, f, s, {bend->front}, {}, line);
         }, 1,
         {{2, 1, {22}, n0, 7}}, {{2, 4, {12, 22}, n0, 7}}, {{2, 4, {22}, n0, 7}}, {}, {22, 12, 22, 22}},
        {"01 roll centreline, null first face", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) {
             // The identifier passed in, 8, goes into the edge's record, while both ends keep the
             // builder's own feature 7. The null face leaves the first end with an empty set and
             // is no error.
             return V1::s_TagRollCenterline(&b.v1, Id(8), f, s, none, bend->rear, line, true);
         }, 1,
         {{1, 5, {}, n0, 8}}, {{1, 7, {}, n0, 7}}, {{1, 7, {14}, n0, 7}}, {}, {14}},
        {"01 roll centreline, flag clear", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) {
             return V1::s_TagRollCenterline(&b.v1, Id(8), f, s, bend->front, bend->rear, line, false);
         }, 1,
         {{1, 6, {}, n0, 8}}, {{1, 8, {12}, n0, 7}}, {{1, 8, {14}, n0, 7}}, {}, {12, 14}},
        {"01 cosmetic centreline", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) {
             // Here 8 ends up in a feature tag on the line and the records keep 7, the reverse of
             // the roll centreline.
             return V1::s_TagCosmeticCenterline(&b.v1, Id(8), t1, t2, t3, line, f, s, false);
         }, 1,
         {{1, 6, {}, n1, 7}}, {{1, 8, {}, n2, 7}}, {{1, 8, {}, n3, 7}}, {{Id(8)}}, {}},
        {"01 cosmetic extent, both flags", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) {
             return V1::s_TagCosmeticExtent(&b.v1, Id(8), t1, t2, t3, line, f, s, true, true);
         }, 1,
         {{4, 5, {}, n1, 7}}, {{4, 7, {}, n2, 7}}, {{4, 7, {}, n3, 7}}, {}, {}},
        {"01 cosmetic extent, no flags", true, true,
         [&](Builders& b, VERTEX* f, VERTEX* s) {
             return V1::s_TagCosmeticExtent(&b.v1, Id(8), t1, t2, t3, line, f, s, false, false);
         }, 1,
         {{3, 6, {}, n1, 7}}, {{3, 8, {}, n2, 7}}, {{3, 8, {}, n3, 7}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KRVTQxEmbeddedNameBuilder* nb = c.withNames ? &names : nullptr;
        Builders b{V0(0, feature, nb), V1(0, feature, nb)};
        VERTEX* first = c.v01 ? line->end() : line->start();
        VERTEX* second = c.v01 ? line->start() : line->end();
        if (c.calls == 2) {
            ASSERT_TRUE(c.call(b, first, second));
        }
        const std::size_t used = host->UsedNames().size();
        // The used names are compared exactly below, so a name reported by a pass that failed
        // would show as an extra entry.
        ExpectFailedPassesChangeNothing(*host, {wire}, [&] { return c.call(b, first, second); });
        EXPECT_EQ(Records(line), c.edge);
        EXPECT_EQ(Records(first), c.first);
        EXPECT_EQ(Records(second), c.second);
        EXPECT_EQ(FeatureTags(line), c.featureTags);
        EXPECT_EQ(UsedSince(used), c.used);
        EXPECT_EQ(TQxTableMismatch(*host, {wire}), "");
        Undo();
    }
    // A null builder is refused with false, even when the vertices are null as well.
    EXPECT_FALSE(V0::s_TagBendExtent(nullptr, source1, line));
    EXPECT_FALSE(V1::s_TagCosmeticExtent(nullptr, Id(8), t1, t2, t3, line, nullptr, nullptr, true, true));
}

// No builder is passed in, so the start vertex has to take its line type, names and feature from
// the tag on its edge.
TEST_F(BendLineTest, ATrimmedWireBodyNamesOnlyUnnamedEndsOfNamedEdges) {
    KRVTQxUnfoldBendLineProgenitorId::NameSet set = {KRVTQxEmbeddedName(21)};
    ASSERT_TRUE(KRV::api_bracket([&] {
                    new TQxUnfoldBendLineTagAttrib(line, feature,
                                                   KRVTQxUnfoldBendLineProgenitorId(KRVTQxUnfoldBendLineProgenitorId::eExtentLine,
                                                                                    KRVTQxUnfoldBendLineProgenitorId::EEntityType(1),
                                                                                    set, Tag(1, 1, 1)));
                    new TestEdgeOrVertexTag(line->end(), feature, 3);
                }).ok());
    Settle();
    const std::size_t used = host->UsedNames().size();
    ExpectFailedPassesChangeNothing(*host, {wire}, [&] { return TQxTagBldrUnfoldBendLine::s_TagTrimmedWireBody(wire); });
    // Line type 2 and name 21 are copied from the edge, the entity type becomes 2 for a start
    // vertex, and the edge's generated tag (1, 1, 1) is not carried over.
    EXPECT_EQ(Records(line->start()), std::vector<Rec>({{2, 2, {21}, Name(), 7}}));
    EXPECT_EQ(Records(line->end()), std::vector<Rec>()) << "a named vertex is left alone";
    EXPECT_EQ(Records(next->end()), std::vector<Rec>()) << "the end of an unnamed edge";
    // The name was already in use through the edge's tag, so copying it to the vertex reports
    // nothing.
    EXPECT_EQ(UsedSince(used), Names());
    EXPECT_EQ(TQxTableMismatch(*host, {wire}), "");
    EXPECT_FALSE(TQxTagBldrUnfoldBendLine::s_TagTrimmedWireBody(nullptr));
}

} // namespace
} // namespace unfold_test
