/*
 * Exercises the naming utilities on a solid block: ranking numbers, walking topology, editing
 * identifiers, collecting and stripping attributes, adding body-split tags and classifying
 * sheet-metal faces. Most tests hang attributes on the fixture's faces, edges or vertices, call
 * one utility and look at what is left on the entity. Null arguments and armed kernel failures are
 * mixed in to pin down the answer and the unchanged state in those cases. Many expectations rest
 * on chain order, since a newly made attribute goes to the head of its owner's chain. The
 * body-split test also swaps the tag host, because that host decides where a new tag ends up.
 */
#include <cstdio>
#include <functional>
#include <string>

#include "access/AttribViews.h"
#include "access/krvtq_NameUtil.h"
#include "attributes/AttribRegistration.h"
#include "attributes/BodySplitTagAttrib.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/CornerTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/FlangeTagAttrib.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Geometry.h"
#include "tests/access/ViewsFixture.h"

namespace {

using NameUtil = ViewsTest;

// The identifier is kept in a named variable so that begin and end come from the same object; two
// separate Id(nodes) calls would give iterators into different ones.
KRVTQxFeatureTag Tag(std::initializer_list<std::uint32_t> nodes) {
    const KRVTQxFeatureIdentifier id = Id(nodes);
    return KRVTQxFeatureTag(id.begin(), id.end());
}

TEST(NameUtilOrder, RanksDistinctValuesAndAppends) {
    struct Case {
        std::vector<double> values;
        std::vector<int> before, after;
    };
    // The order holds one rank per value, counted from 1 and placed at the value's own position:
    // in 2.5, 0.5, 1.0 the smallest is the second, so the ranks are 3, 1, 2.
    const std::vector<Case> cases = {
        {{2.5, 0.5, 1.0}, {}, {3, 1, 2}},
        {{1.0, 1.0}, {}, {}},
        {{}, {7}, {7}},
        {{1.0, 1.0 + 1e-12}, {}, {1, 2}},      // no tolerance
        {{3.0, -1.0, 3.0, 0.0}, {9}, {9}},     // a repeat anywhere: nothing, order kept
        {{-2.0, 4.0}, {5, 6}, {5, 6, 1, 2}},   // never cleared
    };
    for (const Case& c : cases) {
        // A working copy, so that it can be compared with the case afterwards: the call must rank
        // the values without sorting the caller's list.
        std::vector<double> values = c.values;
        std::vector<int> order = c.before;
        KRVTQxNameUtil::GetOrderForDoubleValues(values, order);
        EXPECT_EQ(order, c.after) << "values of size " << c.values.size();
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(NameUtil, NullSafeTopology) {
    EXPECT_EQ(KRVTQxNameUtil::CoEdgeStartVertex(nullptr), nullptr);
    EXPECT_EQ(KRVTQxNameUtil::LoopOfFace(nullptr), nullptr);
    EXPECT_EQ(KRVTQxNameUtil::EdgeGeometry(nullptr), nullptr);
    EXPECT_FALSE(KRVTQxNameUtil::IsCoEdgeSenseForward(nullptr));
    EXPECT_FALSE(KRVTQxNameUtil::IsCoEdgeSenseReversed(nullptr));
    EXPECT_EQ(KRVTQxNameUtil::ToEntity(static_cast<FACE*>(nullptr)), nullptr);
    EXPECT_EQ(KRVTQxNameUtil::GetOwner(nullptr), nullptr);
    EXPECT_EQ(KRVTQxNameUtil::get_num_of_faces(nullptr), 0u);
    EXPECT_FALSE(KRVTQxNameUtil::FaceGeometryIsCone(nullptr));

    // The conversions check the kind of the entity: an edge asked for as a face gives null, not a
    // miscast pointer.
    EXPECT_EQ(KRVTQxNameUtil::ToFace(edges[0]), nullptr);
    EXPECT_EQ(KRVTQxNameUtil::ToFace(faces[0]), faces[0]);
    EXPECT_EQ(KRVTQxNameUtil::ToVertex(vertices[0]), vertices[0]);
    EXPECT_EQ(KRVTQxNameUtil::get_num_of_faces(body), 6u);

    // Walking a loop through the utilities comes back to its start; the coedge's ends
    // follow its sense.
    COEDGE* start = KRVTQxNameUtil::LoopStartCoEdge(KRVTQxNameUtil::LoopOfFace(faces[0]));
    ASSERT_NE(start, nullptr);
    int steps = 0;
    COEDGE* c = start;
    // The step is counted only when the walk has not yet come back to the start, so the four
    // coedges of a block's face give 3, not 4. The limit of 10 ends the test if the ring never
    // closes.
    do {
        EDGE* e = KRVTQxNameUtil::EdgeOfCoEdge(c);
        const bool forward = KRVTQxNameUtil::IsCoEdgeSenseForward(c);
        // For a real coedge exactly one of the two sense questions is true, whereas for null both
        // are false, so neither may be written as the negation of the other.
        EXPECT_NE(forward, KRVTQxNameUtil::IsCoEdgeSenseReversed(c));
        EXPECT_EQ(KRVTQxNameUtil::CoEdgeStartVertex(c),
                  forward ? KRVTQxNameUtil::EdgeStartVertex(e) : KRVTQxNameUtil::EdgeEndVertex(e));
        c = KRVTQxNameUtil::NextCoEdge(c);
    } while (c != start && ++steps < 10);
    EXPECT_EQ(steps, 3);
    // The owner of a face is given as the body at the top, not as whatever lies between the two.
    EXPECT_EQ(KRVTQxNameUtil::GetOwner(faces[0]), body);
}

TEST_F(NameUtil, ConeCentreAndNormal) {
    // The base normal has length 5 but (0, 0, 1) is expected back, so callers receive a unit
    // direction.
    const ellipse base(KRV::position(1, 2, 3), KRV::vector3d(0, 0, 5), KRV::vector3d(1, 0, 0), 1.0);
    FACE* coneFace = new FACE(new CONE(cone(base, 0.0, 1.0)), FORWARD);
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    EXPECT_TRUE(KRVTQxNameUtil::FaceGeometryIsCone(coneFace));
    ASSERT_TRUE(KRVTQxNameUtil::GetConeCenterAndNormal(coneFace, c[0], c[1], c[2], n[0], n[1], n[2]));
    EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(n, n + 3), (std::vector<double>{0, 0, 1}));
    EXPECT_FALSE(KRVTQxNameUtil::FaceGeometryIsCone(faces[0]));
    EXPECT_FALSE(KRVTQxNameUtil::GetConeCenterAndNormal(faces[0], c[0], c[1], c[2], n[0], n[1], n[2]));
    // This face was made on its own and does not belong to the fixture's body, so the test has to
    // lose it itself.
    coneFace->lose();
}

TEST_F(NameUtil, MakeVertexInsideTheBracket) {
    VERTEX* v = KRVTQxNameUtil::MakeVertex(PdGePoint3d(1, 2, 3));
    ASSERT_NE(v, nullptr);
    APOINT* p = KRVTQxNameUtil::VertexGeometry(v);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->coords().x(), 1);
    EXPECT_EQ(p->coords().z(), 3);
    v->lose();

    // Counted after the vertex above is lost, so any difference at the end can only come from the
    // failing call.
    const std::int64_t live = KRV::KRV_heap::live_blocks();
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, 1);  // the vertex, after the point
    EXPECT_EQ(KRVTQxNameUtil::MakeVertex(PdGePoint3d(0, 0, 0)), nullptr);
    EXPECT_EQ(KRV::KRV_heap::live_blocks(), live) << "the point made first is rolled back too";
}

TEST_F(NameUtil, UnPrependRemovesOnlyALeadingMatch) {
    struct Case {
        KRVTQxFeatureIdentifier id;
        KRVTQxFeatureTag tag;
        bool removed;
        KRVTQxFeatureIdentifier after;
    };
    // What goes is the leading run that the identifier shares with the tag: {1, 2, 3} against {1,
    // 2} loses two nodes, while {2} differs at the first node and removes nothing. True therefore
    // means that something was removed, not that the whole tag matched.
    const std::vector<Case> cases = {
        {Id({1, 2, 3}), Tag({1, 2}), true, Id({3})},
        {Id({1, 2, 3}), Tag({2}), false, Id({1, 2, 3})},
        {Id({1, 2}), Tag({1, 5}), true, Id({2})},  // matching stops at the first difference
        {Id({4}), Tag({}), false, Id({4})},
    };
    for (const Case& c : cases) {
        auto* tag = new TestSameKindTag(faces[0], c.id, 0);
        EXPECT_EQ(KRVTQxNameUtil::UnPrependFeatureTag(tag, c.tag), c.removed);
        EXPECT_EQ(tag->GetFeatureIdentifier(), c.after);
        // Lost before the next case, so that the cases do not pile up names on the same face.
        tag->lose();
    }
    EXPECT_FALSE(KRVTQxNameUtil::UnPrependFeatureTag(nullptr, Tag({1})));

    auto* tag = new TestSameKindTag(faces[0], Id({3}), 0);
    // The tag's nodes go in front in their own order, so {3} with {1, 2} becomes {1, 2, 3}.
    KRVTQxNameUtil::PrependFeatureTag(tag, Tag({1, 2}));
    EXPECT_EQ(tag->GetFeatureIdentifier(), Id({1, 2, 3}));
    // The result of the call is not looked at, so the unchanged identifier is the evidence that
    // the failed change was rolled back.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    KRVTQxNameUtil::PrependFeatureTag(tag, Tag({9}));
    EXPECT_EQ(tag->GetFeatureIdentifier(), Id({1, 2, 3}));
    KRVTQxNameUtil::PrependFeatureTag(nullptr, Tag({9}));
}

TEST_F(NameUtil, CollectsFacesThenEdgesThenVertices) {
    // Made in the order vertex, edge, face, the reverse of the order expected below, so the result
    // can't simply follow creation.
    auto* onVertex = new TestSameKindTag(vertices[0], Id({3}), 0);
    auto* onEdge = new TestSameKindTag(edges[0], Id({2}), 0);
    auto* onFace = new TestSameKindTag(faces[0], Id({1}), 0);
    auto* generic = new ATTRIB_GEN_INTEGER(faces[0], "n", 4);  // the head of the face chain
    new TestSameKindTag(onFace, Id({5}), 0);                    // nested: not collected

    // The list starts with an entry of its own to show that the attributes are appended and
    // earlier content is kept.
    std::vector<ENTITY*> all{body};
    EXPECT_TRUE(KRVTQxNameUtil::GetAllAttribs(body, all));
    EXPECT_EQ(all, (std::vector<ENTITY*>{body, generic, onFace, onEdge, onVertex}));

    // The edge and vertex of another face are listed once, after every face.
    std::vector<FACE*> two;
    // Looks for another face that shares edges[0] and puts it first. A walk that finished one face
    // with its edges before the next would then list onEdge ahead of the attributes of faces[0].
    for (FACE* f : faces) {
        ENTITY_LIST fe;
        api_get_edges(f, fe);
        // ENTITY_LIST::lookup gives a negative index for an entity that is not in the list.
        if (f != faces[0] && fe.lookup(edges[0]) >= 0) two = {f, faces[0]};
    }
    ASSERT_EQ(two.size(), 2u);
    std::vector<ENTITY*> some;
    EXPECT_TRUE(KRVTQxNameUtil::GetAllAttribs(2, two.data(), some));
    // At least three, because the vertex's name may follow; only the part up to the edge is fixed
    // here.
    ASSERT_GE(some.size(), 3u);
    EXPECT_EQ(std::vector<ENTITY*>(some.begin(), some.begin() + 3), (std::vector<ENTITY*>{generic, onFace, onEdge}));
    EXPECT_FALSE(KRVTQxNameUtil::GetAllAttribs(0, nullptr, some));
    EXPECT_FALSE(KRVTQxNameUtil::GetAllAttribs(nullptr, some));

    std::vector<ENTITY*> names;
    // The level and type number select name tags whatever their leaf kind, so the test tag is
    // found, while the generic attribute ahead of it in the chain is passed over.
    EXPECT_TRUE(KRVTQxNameUtil::GetSpecifiedAttribs(faces[0], 4, TQxNameTagAttrib::s_typeNumber, names));
    EXPECT_EQ(names, (std::vector<ENTITY*>{onFace}));
}

TEST_F(NameUtil, GenericAttributes) {
    auto* named = new ATTRIB_GEN_NAME(faces[0], "label");
    auto* four = new ATTRIB_GEN_INTEGER(faces[1], "n", 4);
    auto* alsoFour = new ATTRIB_GEN_INTEGER(faces[2], "m", 4);
    EXPECT_EQ(KRVTQxNameUtil::FindAttribGenName(faces[0]), named);
    // An integer attribute is also a generic named attribute, so the search accepts it as well.
    EXPECT_EQ(KRVTQxNameUtil::FindAttribGenName(faces[1]), four);
    // The conversion looks at the entity itself, unlike the search above, so a face gives null
    // even though it carries a named attribute.
    EXPECT_EQ(KRVTQxNameUtil::ToAttribGenName(faces[0]), nullptr);
    EXPECT_STREQ(KRVTQxNameUtil::GetName(named), "label");
    // A generic attribute without an integer answers -1, the same as null does, so -1 can't be
    // told from a stored -1.
    EXPECT_EQ(KRVTQxNameUtil::GetValue(named), -1);
    EXPECT_EQ(KRVTQxNameUtil::GetValue(static_cast<ATTRIB_GEN_NAME*>(four)), 4);
    EXPECT_EQ(KRVTQxNameUtil::GetValue(static_cast<ATTRIB_GEN_NAME*>(nullptr)), -1);
    // Only the values count: the two attributes are named n and m, yet both hold 4 and compare as
    // equal.
    EXPECT_TRUE(KRVTQxNameUtil::EqualValue(four, alsoFour));
    EXPECT_FALSE(KRVTQxNameUtil::EqualValue(four, named));
    // Two nulls are not equal, as there is no value on either side to compare.
    EXPECT_FALSE(KRVTQxNameUtil::EqualValue(nullptr, nullptr));
}

TEST_F(NameUtil, StripAndLose) {
    new TestSameKindTag(faces[0], Id({1}), 0);
    new TQxFeatureTagAttrib(faces[0], Id({2}));
    auto* generic = new ATTRIB_GEN_NAME(faces[0], "kept");
    // Called on the body, it reaches the attributes of its faces: the feature tag goes, while the
    // name tag and, as the check of the chain further down shows, the generic attribute remain.
    EXPECT_TRUE(KRVTQxNameUtil::StripAttribsExceptNameTagAttribs(body));
    EXPECT_EQ(KRVTQxFeatureTagAttrib_xs::FindFeatureTagAttrib(faces[0]), nullptr);
    EXPECT_NE(KRVTQxNameTagAttrib_xs::FindNameTagAttrib(faces[0]), nullptr);
    EXPECT_TRUE(KRVTQxNameUtil::StripTQxAttribs(faces[0]));
    EXPECT_EQ(KRVTQxNameTagAttrib_xs::FindNameTagAttrib(faces[0]), nullptr);
    // The generic attribute is now the head of the chain, so the stripping took the product's own
    // attributes and left the kernel's.
    EXPECT_EQ(faces[0]->attrib(), generic);
    EXPECT_FALSE(KRVTQxNameUtil::StripTQxAttribs(nullptr));

    // The first LoseEntity fails in its bracket and must leave the attribute attached; the second
    // has no failure armed and removes it.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxNameUtil::LoseEntity(generic));
    EXPECT_EQ(faces[0]->attrib(), generic);
    EXPECT_TRUE(KRVTQxNameUtil::LoseEntity(generic));
    EXPECT_EQ(faces[0]->attrib(), nullptr);
    EXPECT_FALSE(KRVTQxNameUtil::LoseEntity(nullptr));
}

TEST(NameUtilDebug, ForwardsToTheKernelWriters) {
    std::FILE* fp = std::tmpfile();
    ASSERT_NE(fp, nullptr);
    KRVTQxNameUtil::krv_debug_title("names", fp);
    KRVTQxNameUtil::krv_debug_int("count", 3, fp);
    // This value is 1099511627776, which does not fit in 32 bits, so the text check would catch a
    // value cut short on its way to the writer.
    KRVTQxNameUtil::krv_debug_int64("big", 1LL << 40, fp);
    KRVTQxNameUtil::krv_debug_newline(fp);
    // C requires a repositioning between writing to a stream and reading from it; this one also
    // returns to the start, so that everything written is read.
    std::rewind(fp);
    std::string text;
    // The character is kept as an int so that EOF stays distinct from every byte value; it is
    // narrowed only after the test.
    for (int ch; (ch = std::fgetc(fp)) != EOF;) text += static_cast<char>(ch);
    std::fclose(fp);
    EXPECT_NE(text.find("names"), std::string::npos);
    EXPECT_NE(text.find("count: 3"), std::string::npos);
    EXPECT_NE(text.find("1099511627776"), std::string::npos);
}

} // namespace

// ---- body-split and imported-face names

namespace {

// The application's attribute combiner, as far as naming sees it: the new name goes onto the
// given one.
class CombiningHost : public TQxRecordingHost {
public:
    bool AttributeCombinerProcessAttributes(TQxNameTagAttrib* first, TQxNameTagAttrib* second) override {
        // The base host is called first so that the call is still recorded; the test below counts
        // these calls.
        TQxRecordingHost::AttributeCombinerProcessAttributes(first, second);
        // Moving the new tag makes the given name its owner, so it leaves the face's chain and is
        // found on the name instead.
        second->move(first);
        return true;
    }
};

// Counts the tags directly on one entity. An attribute is an entity too, so this serves for a face
// and for a name that carries tags.
std::size_t BodySplitTags(const ENTITY* e) {
    std::size_t n = 0;
    for (auto* t = TQxBodySplitTagAttrib::FindOn(e); t != nullptr; t = TQxBodySplitTagAttrib::FindNextOn(t)) ++n;
    return n;
}

} // namespace

TEST_F(NameUtil, AddBodySplitTagComparesOnlyTheNewestOnTheName) {
    TQxRegisterAttributeTypes();
    // The fixture's callbacks have to go before the combining host is installed, and host is
    // repointed so that the call counts below are read from the new one.
    TagUtil::delete_tag_callbacks();
    auto* combining = new CombiningHost;
    TagUtil::set_tag_callbacks(combining);
    host = combining;
    auto* name = new TestFaceOnlyTag(faces[0], Id({1}), 0);

    EXPECT_FALSE(KRVTQxNameUtil::AddBodySplitTagAttrib(nullptr, Id({7}), 1, name));
    struct Step {
        std::uint32_t node;
        std::size_t tags;
    };
    // The second call finds its identifier; the fourth finds the third's, which is newer.
    const Step steps[] = {{7, 1}, {7, 1}, {8, 2}, {7, 3}};
    for (const Step& s : steps) {
        EXPECT_TRUE(KRVTQxNameUtil::AddBodySplitTagAttrib(faces[1], Id({s.node}), 2, name));
        EXPECT_EQ(BodySplitTags(name), s.tags) << s.node;
    }
    // Four successful calls but three combinations: the second 7 matches the newest tag on the
    // name, so it succeeds without making a tag.
    EXPECT_EQ(host->CallCount("AttributeCombinerProcessAttributes"), 3u);
    // The tags were made for this face but the combiner moved them to the name, which belongs to
    // another face.
    EXPECT_EQ(BodySplitTags(faces[1]), 0u);
    EXPECT_EQ(TQxTableMismatch(*host, {body}), "");

    // A null name: the tag stays on the face and the host is not asked.
    EXPECT_TRUE(KRVTQxNameUtil::AddBodySplitTagAttrib(faces[1], Id({7}), 2, nullptr));
    EXPECT_EQ(BodySplitTags(faces[1]), 1u);
    EXPECT_EQ(host->CallCount("AttributeCombinerProcessAttributes"), 3u);

    // With no service nothing puts the tags on the name: every call adds one.
    TagUtil::delete_tag_callbacks();
    host = nullptr;
    // The repeat is looked for on the name. Here the first tag stayed on the face, so the second
    // call with the same identifier does not see it and adds another.
    EXPECT_TRUE(KRVTQxNameUtil::AddBodySplitTagAttrib(faces[2], Id({9}), 2, name));
    EXPECT_TRUE(KRVTQxNameUtil::AddBodySplitTagAttrib(faces[2], Id({9}), 2, name));
    EXPECT_EQ(BodySplitTags(faces[2]), 2u);
}

TEST_F(NameUtil, GetOvrinTagFindsTheImportedFaceNameAmongOthers) {
    TQxRegisterAttributeTypes();
    auto* imported = new TQxImportOvrinTagAttrib(faces[0], Id({1}), KRVTQxImportOvrinProgenitorId());
    // Made later, so it stands ahead of the imported name in the chain; the search has to go past
    // a first name of another kind.
    new TestFaceOnlyTag(faces[0], Id({2}), 0);
    EXPECT_EQ(KRVTQxNameUtil::GetOvrinTag(faces[0]), imported);
    EXPECT_EQ(KRVTQxNameUtil::GetOvrinTag(faces[1]), nullptr);
    EXPECT_EQ(KRVTQxNameUtil::GetOvrinTag(nullptr), nullptr);
}

// The sheet-metal face predicates, which the name-tag merge policy relies on.
TEST_F(NameUtil, SheetMetalFacePredicates) {
    using Bend = KRVTQxBendProgenitorId;
    using FlangeId = KRVTQxFlangeProgenitorId;
    // Takes plain numbers for the two parts that vary, the near or far cap and the flag bits of
    // the generated tag; everything else in the identifier is fixed.
    auto flangeId = [](std::uint32_t nearFar, std::uint32_t flags) {
        KRVTQxGenTag tag;
        tag.SetProfilePathDumTag(1, 1, flags);
        return FlangeId(FlangeId::eNoSide, FlangeId::ENearFarCapType(nearFar), FlangeId::eNoExtrudeCap,
                        KRVTQxEmbeddedName(1), tag);
    };
    auto bendId = [](std::uint32_t region, std::uint32_t side) {
        return Bend(1, Bend::ERegionType(region), Bend::ESideType(side), Bend::eNoLateral, Bend::eNoRelief,
                    KRVTQxOrderCountData(), KRVTQxEmbeddedName());
    };
    // Both bits are needed for a flange face to count as a cylindrical bend: the case with
    // c_smfBend alone expects false.
    const std::uint32_t bendBits = KRVTQxGenTag::c_sheetMetal | KRVTQxGenTag::c_smfBend;
    struct Case {
        const char* what;
        std::function<void(ENTITY*)> name;
        bool sculpt, far, cylindrical;
    };
    const Case cases[] = {
        {"unnamed", [](ENTITY*) {}, false, false, false},
        {"corner sculpt", [](ENTITY* f) { new TQxCornerSculptTagAttrib(f, Id({1}), KRVTQxCornerProgenitorId()); }, true, false, false},
        {"far flange", [&](ENTITY* f) { new TQxFlangeTagAttrib(f, Id({1}), flangeId(2, 0)); }, false, true, false},
        {"near flange", [&](ENTITY* f) { new TQxFlangeTagAttrib(f, Id({1}), flangeId(1, 0)); }, false, false, false},
        // The first flange tag decides.
        {"near then far flange",
         [&](ENTITY* f) {
             // The far tag is made first, so the near one made after it heads the chain and is the
             // first that the search meets.
             new TQxFlangeTagAttrib(f, Id({1}), flangeId(2, 0));
             new TQxFlangeTagAttrib(f, Id({1}), flangeId(1, 0));
         },
         false, false, false},
        {"flange with bend bits", [&](ENTITY* f) { new TQxFlangeTagAttrib(f, Id({1}), flangeId(0, bendBits)); }, false, false, true},
        {"flange with the bend bit only",
         [&](ENTITY* f) { new TQxFlangeTagAttrib(f, Id({1}), flangeId(0, KRVTQxGenTag::c_smfBend)); }, false, false, false},
        {"bend region 2 side 2", [&](ENTITY* f) { new TQxBendTagAttrib(f, Id({1}), bendId(2, 2)); }, false, false, true},
        {"bend region 2 side 1", [&](ENTITY* f) { new TQxBendTagAttrib(f, Id({1}), bendId(2, 1)); }, false, false, false},
        // A flange tag without the bend bits decides before a cylindrical bend tag.
        {"flange and bend",
         [&](ENTITY* f) {
             // Alone this bend tag would make the face cylindrical, as the region 2, side 2 case
             // shows, so the false expected here comes from the flange tag.
             new TQxBendTagAttrib(f, Id({1}), bendId(2, 2));
             new TQxFlangeTagAttrib(f, Id({1}), flangeId(0, 0));
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        // A new block for each case keeps the names of one case from influencing the next.
        BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        FACE* face = TQxListed<FACE>(block, api_get_faces)[0];
        EDGE* edge = TQxListed<EDGE>(block, api_get_edges)[0];
        c.name(face);
        // The edge gets the very same name, so the false answers for it below show that the
        // predicates ask for a face and not just for a fitting tag.
        c.name(edge);
        EXPECT_EQ(KRVTQxNameUtil::IsEntityCornerSculptFace(face), c.sculpt) << c.what;
        EXPECT_EQ(KRVTQxNameUtil::IsEntityFlangeFarFace(face), c.far) << c.what;
        EXPECT_EQ(KRVTQxNameUtil::IsEntityCylindricalBendFace(face), c.cylindrical) << c.what;
        EXPECT_FALSE(KRVTQxNameUtil::IsEntityCornerSculptFace(edge) || KRVTQxNameUtil::IsEntityFlangeFarFace(edge) ||
                     KRVTQxNameUtil::IsEntityCylindricalBendFace(edge))
            << c.what;
        block->lose();
    }
    EXPECT_FALSE(KRVTQxNameUtil::IsEntityCornerSculptFace(nullptr));
    EXPECT_FALSE(KRVTQxNameUtil::IsEntityFlangeFarFace(nullptr));
    EXPECT_FALSE(KRVTQxNameUtil::IsEntityCylindricalBendFace(nullptr));
}

// A closed solid has no open edge, so no tag on its edges makes it a delete-face open
// solid; a face or null is not a solid at all.
TEST_F(NameUtil, IsDeleteFaceOpenSolidNeedsAnOpenEdge) {
    TQxRegisterAttributeTypes();
    // All the tags are made in one bracket whose outcome is asserted; otherwise a failed setup
    // could pass for the expected false.
    ASSERT_TRUE(KRV::api_bracket([&] {
                    for (EDGE* e : edges) new TQxStitchTagAttrib(e, attrib_test::Id(3));
                }).ok());
    EXPECT_FALSE(KRVTQxNameUtil::IsDeleteFaceOpenSolid(body));
    EXPECT_FALSE(KRVTQxNameUtil::IsDeleteFaceOpenSolid(faces[0]));
    EXPECT_FALSE(KRVTQxNameUtil::IsDeleteFaceOpenSolid(nullptr));
}
