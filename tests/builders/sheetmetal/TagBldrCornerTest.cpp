/*
 * Corner names are checked here from three sources: marks on a sweep path, entities given directly
 * and the neighbours of new faces. A mark placed on a path edge holds two entities; a progenitor
 * builder turns it into a carrier, and the tag builder reads that carrier back from the sweep
 * records and writes a corner name on the face or edge. Names come from a map from entity to
 * cookie, so a check can tell which entity a name was taken from, and the host keeps a list of
 * reported names.
 */
#include "builders/sheetmetal/TagBldrCorner.h"

#include "attributes/CornerTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/FlangeTestFixture.h"

namespace {

using namespace flange_test;
using Corner = KRVTQxCornerProgenitorId;

// Reduces names to their numbers in the same order, duplicates included, so an expected list can
// be written as plain integers. A null name shows up as 0, which the checks without a name builder
// rely on.
std::vector<std::uint32_t> Cookies(const std::vector<KRVTQxEmbeddedName>& names) {
    std::vector<std::uint32_t> out;
    for (const KRVTQxEmbeddedName& n : names) out.push_back(n.NameCookie());
    return out;
}

class CornerTest : public FlangeTest {
protected:
    std::vector<std::uint32_t> Used() const { return Cookies(host->UsedNames()); }
    TQxMapNameBuilder names;
};

// An edge yields a carrier once it has a mark; a face and a vertex yield none even when marked the
// same way. Making twice returns the one carrier, while copying returns a separate one with the
// same fields.
TEST_F(CornerTest, ProgenitorBuilderCarriesTheEdgeMark) {
    TQxBendBody& b = Make<TQxBendBody>();
    TQxProgenitorBldrCorner* progenitors = TQxTagBldrCorner::CreateProgenitorBldr(&names);
    ASSERT_NE(progenitors, nullptr);
    EXPECT_EQ(progenitors->NameBuilder(), &names);
    EDGE* edge = b.intcurveEdge;
    VERTEX* vertex = edge->start();
    ATTRIB_TAG* made = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { made = progenitors->make_progenitor_tag(edge); }).ok());
    EXPECT_EQ(made, nullptr) << "an edge without a mark";
    // The face and the vertex take the mark as well as the edge, so the null results below come
    // from the kind of entity and not from a missing mark.
    for (ENTITY* e : std::vector<ENTITY*>{b.front, vertex, edge})
        ASSERT_TRUE(TQxTagBldrCorner::TagSweepPathWireWithProgenitorAttribute(e, b.left, vertex));
    ATTRIB_TAG* again = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        EXPECT_EQ(progenitors->make_progenitor_tag(b.front), nullptr);
        EXPECT_EQ(progenitors->make_progenitor_tag(vertex), nullptr);
        made = progenitors->make_progenitor_tag(edge);
        again = progenitors->make_progenitor_tag(edge);
    }).ok());
    ASSERT_TRUE(TQxAttribTagCornerProgenitor::is_this(made));
    EXPECT_EQ(again, made) << "the edge's own carrier";
    const auto& p = static_cast<TQxAttribTagCornerProgenitor*>(made)->fields();
    EXPECT_EQ(p.m_first, b.left);
    EXPECT_EQ(p.m_second, vertex);
    ATTRIB_TAG* copy = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { copy = progenitors->copy_progenitor_tag(edge); }).ok());
    ASSERT_TRUE(TQxAttribTagCornerProgenitor::is_this(copy));
    EXPECT_NE(copy, made);
    EXPECT_EQ(static_cast<TQxAttribTagCornerProgenitor*>(copy)->fields().m_second, vertex);
    EXPECT_EQ(progenitors->copy_progenitor_tag(b.front), nullptr);
    // The copy and the made carrier are two objects, so each is lost once; again points to the
    // same object as made and must not be lost a second time.
    KRV::api_bracket([&] {
        copy->lose();
        made->lose();
    });
    delete progenitors;
}

// The path mark is replaced, never doubled; a copy takes the same two entities.
TEST_F(CornerTest, PathMarkReplacedAndCopied) {
    TQxBendBody& b = Make<TQxBendBody>();
    EDGE* edge = b.intcurveEdge;
    ASSERT_TRUE(TQxTagBldrCorner::TagSweepPathWireWithProgenitorAttribute(edge, b.left, b.right));
    Settle();
    ExpectFailedPassesChangeNothing(
        *host, roots, [&] { return TQxTagBldrCorner::TagSweepPathWireWithProgenitorAttribute(edge, b.rear, nullptr); });
    std::vector<TQxCornerSculptAttrib*> marks;
    for (auto* m = TQxCornerSculptAttrib::FindOn(edge); m != nullptr; m = TQxCornerSculptAttrib::FindNextOn(m))
        marks.push_back(m);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetFirstProgenitor(), b.rear);
    EXPECT_EQ(marks[0]->GetSecondProgenitor(), nullptr);
    EXPECT_FALSE(TQxTagBldrCorner::TagSweepPathWireWithProgenitorAttribute(nullptr, b.rear, nullptr));

    EDGE* other = b.front->loop()->start()->next()->edge();
    ASSERT_TRUE(TQxTagBldrCorner::CopyProgenitorAttribute(edge, other));
    const TQxCornerSculptAttrib* copied = TQxCornerSculptAttrib::FindLeafOn(other);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetFirstProgenitor(), b.rear);
    // Copying from an unmarked source counts as success and leaves the target without a mark, so a
    // true result does not prove that a mark was copied.
    EXPECT_TRUE(TQxTagBldrCorner::CopyProgenitorAttribute(b.back, b.profile));
    EXPECT_EQ(TQxCornerSculptAttrib::FindOn(b.profile), nullptr);
}

// Through the kernel's sweep: each entity whose record's path carrier is a corner carrier
// gets a sculpt name; an earlier name at the head of its chain goes, anything else stays.
TEST_F(CornerTest, SculptSweepNamesFromThePathCarrier) {
    TQxBendBody& b = Make<TQxBendBody>();
    EDGE* path = b.intcurveEdge;
    VERTEX* vertex = path->end();
    names.names[b.left] = KRVTQxEmbeddedName(31);
    names.names[vertex] = KRVTQxEmbeddedName(32);
    // Makes the host call b.left a cylindrical bend face. That is why the expected id below has
    // eBendFace, where the detail-face test, which scripts no such answer, gets eFace for the same
    // face.
    host->AnswerFor("IsEntityCylindricalBendFace", b.left, true);
    ASSERT_TRUE(TQxTagBldrCorner::TagSweepPathWireWithProgenitorAttribute(path, b.left, vertex));
    TQxProgenitorBldrCorner* progenitors = TQxTagBldrCorner::CreateProgenitorBldr(&names);
    // The callbacks must be in place before the step consumes the path, as the carrier is made
    // from the edge's mark at that point. The carrier is still used after they are cleared, when
    // it goes into the records.
    TQxTagBldrCorner::SetAttribTagCallbacks(progenitors);
    KRV::modelling_step step;
    const std::vector<ATTRIB_TAG*> carriers = step.consume(path);
    ASSERT_EQ(carriers.size(), 1u);
    TQxTagBldrCorner::ClearAndDeleteAttribTagCallbacks(progenitors);

    // The two faces differ in what heads their attribute chain: on b.front it is the old name,
    // while on b.rear an integer attribute is added after the name and so comes before it.
    TQxGenTagAttrib* oldName = Give<TQxGenTagAttrib>(b.front, feature, Tag(1, 2, 3));
    Give<TQxGenTagAttrib>(b.rear, feature, Tag(1, 2, 3));
    ATTRIB* plain = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { plain = new ATTRIB_GEN_INTEGER(b.rear, "kept", 1); }).ok());
    EDGE* edge = b.rear->loop()->start()->edge();
    ATTRIB_TAG* other = GenCarrier(b.barrel, 1, 1, 1);
    // Leaves the first carrier null and puts the corner carrier second, in the path's place,
    // matching the record written out for the edge below.
    Record(step, &b, b.front, 8, nullptr, carriers[0]);
    Record(step, &b, b.rear, 8, nullptr, carriers[0]);
    host->AddAnnotatedEntity(&b, edge);
    host->AddProgenitor(&b, edge, step.record<SweepProgenitor>({9, {nullptr, carriers[0]}, {}, {}}));
    Record(step, &b, b.right, 8, nullptr, other);
    Settle();
    host->ClearFaceMerges();
    // The application lists the edge under the face kind.
    host->SetEdgesUnderFaceKind(true);
    TQxTagBldrCorner_01 builder(0, feature, &names);
    builder.SetNamingVersion(4);
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b); });

    const Corner expected(KRVTQxEmbeddedName(31), KRVTQxEmbeddedName(32), Corner::eBendFace, Corner::eVertex);
    for (ENTITY* e : std::vector<ENTITY*>{b.front, b.rear, edge}) {
        const TQxCornerSculptTagAttrib* t = TQxCornerSculptTagAttrib::FindLeafOn(e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetProgenitor(), expected);
    }
    EXPECT_EQ(TQxCornerSculptTagAttrib::FindOn(b.right), nullptr) << "not a corner carrier";
    EXPECT_TRUE(TagsOf<TQxGenTagAttrib>(b.front).empty()) << "the head name met the new one and went";
    EXPECT_EQ(TagsOf<TQxGenTagAttrib>(b.rear).size(), 1u) << "the head was not a name";
    EXPECT_EQ(plain->owner(), b.rear);
    // The host's records of the successful pass, the last ones (failed passes report too).
    ASSERT_FALSE(host->FaceMerges().empty());
    EXPECT_EQ(host->FaceMerges().back().namingVersion, 4u);
    EXPECT_EQ(host->FaceMerges().back().first, TQxCornerSculptTagAttrib::FindLeafOn(b.front));
    EXPECT_EQ(host->FaceMerges().back().second, oldName);
    // Each corner id reports its two names as it is made.
    const std::vector<std::uint32_t> used = Used();
    // Three entities with two names each make the last six cookies. Comparing the tail and not the
    // whole list leaves room for the reports of failed passes before it.
    ASSERT_GE(used.size(), 6u);
    EXPECT_EQ(std::vector<std::uint32_t>(used.end() - 6, used.end()), (std::vector<std::uint32_t>{31, 32, 31, 32, 31, 32}));
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

// The form with two entities names the face from them directly; the form with one reads the mark
// on an edge. In both, the id stores each side's name together with its kind of entity, and a
// missing second entity becomes the null name with eNoEntity.
TEST_F(CornerTest, DetailFaceByEntitiesOrEdgeMark) {
    TQxBendBody& b = Make<TQxBendBody>();
    names.names[b.left] = KRVTQxEmbeddedName(31);
    names.names[b.intcurveEdge] = KRVTQxEmbeddedName(33);
    TQxTagBldrCorner_01 builder(0, feature, &names);
    Settle();
    ExpectFailedPassesChangeNothing(
        *host, roots, [&] { return TQxTagBldrCorner_01::s_TagCornerDetailFace(&builder, b.front, b.left, nullptr); });
    const TQxCornerSculptTagAttrib* t = TQxCornerSculptTagAttrib::FindLeafOn(b.front);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetProgenitor(), Corner(KRVTQxEmbeddedName(31), KRVTQxEmbeddedName(), Corner::eFace, Corner::eNoEntity));
    // The id reports as it is made, so failed passes report too: the left name only.
    const std::vector<std::uint32_t> used = Used();
    // The expected list takes its length from the actual one, because the number of failed passes
    // is not fixed here; this check keeps an empty list from passing.
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(used, std::vector<std::uint32_t>(used.size(), 31));
    ASSERT_TRUE(TQxTagBldrCorner_01::s_TagCornerDetailFace(&builder, b.front, b.intcurveEdge, b.left));
    EXPECT_EQ(TagsOf<TQxCornerSculptTagAttrib>(b.front).size(), 1u) << "a named face is left alone";
    EXPECT_FALSE(TQxTagBldrCorner_01::s_TagCornerDetailFace(nullptr, b.rear, b.left, nullptr));

    // By an edge's mark; nothing for an unmarked edge or another entity.
    TQxTagBldrCorner_01::s_TagCornerDetailFace(&builder, b.rear, b.intcurveEdge);
    TQxTagBldrCorner_01::s_TagCornerDetailFace(&builder, b.rear, b.left);
    EXPECT_EQ(TQxCornerSculptTagAttrib::FindOn(b.rear), nullptr);
    // Marks the edge with itself as the first entity, so the face's first side is the edge (33,
    // eEdge) and its second is b.left (31, eFace).
    ASSERT_TRUE(TQxTagBldrCorner::TagSweepPathWireWithProgenitorAttribute(b.intcurveEdge, b.intcurveEdge, b.left));
    TQxTagBldrCorner_01::s_TagCornerDetailFace(&builder, b.rear, b.intcurveEdge);
    ASSERT_NE(TQxCornerSculptTagAttrib::FindLeafOn(b.rear), nullptr);
    EXPECT_EQ(TQxCornerSculptTagAttrib::FindLeafOn(b.rear)->GetProgenitor(),
              Corner(KRVTQxEmbeddedName(33), KRVTQxEmbeddedName(31), Corner::eEdge, Corner::eFace));
    EXPECT_TRUE(builder.CornerSculptGenTagAttribCreated(b.rear));
    EXPECT_FALSE(builder.CornerSculptGenTagAttribCreated(b.right));

    // Without a name builder the sides are unnamed and nothing is reported.
    TQxTagBldrCorner_01 unnamed(0, feature, nullptr);
    const std::size_t reported = host->UsedNames().size();
    ASSERT_TRUE(TQxTagBldrCorner_01::s_TagCornerDetailFace(&unnamed, b.right, b.left, b.intcurveEdge));
    EXPECT_EQ(TQxCornerSculptTagAttrib::FindLeafOn(b.right)->GetProgenitor(),
              Corner(KRVTQxEmbeddedName(), KRVTQxEmbeddedName(), Corner::eFace, Corner::eEdge));
    EXPECT_EQ(host->UsedNames().size(), reported);
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

// A new face lists its neighbours' generated names but this corner's own faces; a shared
// neighbour is listed on both faces and reported once.
TEST_F(CornerTest, NewFacesListTheirNeighbours) {
    TQxBendBody& b = Make<TQxBendBody>();
    const KRVTQxFeatureIdentifier other = Id(3);
    struct Neighbour {
        FACE* face;
        KRVTQxFeatureIdentifier feature;
        std::uint32_t secondary;
        std::uint32_t name;
    };
    // All six belong to the builder's own feature, and their second numbers 1, 10, 70, 80, 90 and
    // 100 are among those left out of a new face's list; cookies 41 to 46 must therefore not
    // appear.
    const Neighbour around[] = {
        {b.left, feature, 1, 41}, {b.rear, feature, 10, 42},  {b.right, feature, 70, 43},
        {b.back, feature, 80, 44}, {b.profile, feature, 90, 45}, {b.barrel, feature, 100, 46},
    };
    for (const Neighbour& n : around) {
        Give<TQxGenTagAttrib>(n.face, n.feature, Tag(1, n.secondary, 0));
        names.names[n.face] = KRVTQxEmbeddedName(n.name);
    }
    TQxBendBody& more = Make<TQxBendBody>();
    // The number alone does not exclude a neighbour: 10 under another feature is listed (52), and
    // so is 11 under the builder's own feature (51). A flange name is not a generated name, so 53
    // is not listed.
    Give<TQxGenTagAttrib>(more.left, other, Tag(1, 10, 0));
    Give<TQxGenTagAttrib>(more.rear, feature, Tag(1, 11, 0));
    Give<TQxFlangeTagAttrib>(more.right, feature, FlangeId(0, 0, 0, 0, Tag(1, 2, 3)));
    names.names[more.left] = KRVTQxEmbeddedName(52);
    names.names[more.rear] = KRVTQxEmbeddedName(51);
    names.names[more.right] = KRVTQxEmbeddedName(53);
    host->AnswerFor("get_all_adjacent_faces", b.front,
                    std::vector<FACE*>{b.left, b.rear, b.right, b.back, b.profile, b.barrel, more.left, more.right});
    host->AnswerFor("get_all_adjacent_faces", more.front, std::vector<FACE*>{more.rear, more.left});
    Settle();
    TQxTagBldrCorner_00 builder(0, feature, &names);
    std::vector<FACE*> faces{b.front, more.front};
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return TQxTagBldrCorner_00::s_TagNewFacesByFlangeImp(&builder, faces); });
    const TQxCornerTagAttrib* first = TQxCornerTagAttrib::FindLeafOn(b.front);
    const TQxCornerTagAttrib* second = TQxCornerTagAttrib::FindLeafOn(more.front);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetType(), 1u);
    EXPECT_EQ(Cookies(first->GetNames()), std::vector<std::uint32_t>{52});
    EXPECT_EQ(Cookies(second->GetNames()), (std::vector<std::uint32_t>{51, 52}));
    // Failed passes report nothing: the set is reported after all faces.
    EXPECT_EQ(Used(), (std::vector<std::uint32_t>{51, 52}));
    EXPECT_FALSE(TQxTagBldrCorner_00::s_TagNewFacesByFlangeImp(nullptr, faces));

    // Without a name builder: null names listed, none reported.
    const std::size_t reported = host->UsedNames().size();
    TQxTagBldrCorner_00 unnamed(0, feature, nullptr);
    std::vector<FACE*> again{more.front};
    ASSERT_TRUE(TQxTagBldrCorner_00::s_TagNewFacesByFlangeImp(&unnamed, again));
    EXPECT_EQ(Cookies(TQxCornerTagAttrib::FindLeafOn(more.front)->GetNames()), (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(host->UsedNames().size(), reported);
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

// A face a flange changed: the modifier name, combined with a copy of the source's name
// and followed by a feature name when asked; a source without a name gives the modifier alone.
TEST_F(CornerTest, FlangeModifiedFace) {
    // The two flags give three results. (true, true) sets modifier flag 1 and adds a copied name
    // and a feature name; (true, false) sets flag 0 and adds the copied name; (false, true) sets
    // flag 1 and adds nothing more, since the feature name also needs a named source.
    struct Case {
        bool sourceNamed;
        bool withFeature;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.sourceNamed * 10 + c.withFeature);
        TQxBendBody& b = Make<TQxBendBody>();
        if (c.sourceNamed) Give<TQxGenTagAttrib>(b.rear, Id(3), Tag(1, 2, 3));
        // The host is shared by all three cases, so its merge calls add up; the count taken here
        // is the base for this case.
        const std::size_t merges = host->MergeCalls().size();
        TQxTagBldrCorner_00 builder(0, feature, &names);
        Settle();
        ExpectFailedPassesChangeNothing(*host, roots, [&] {
            return TQxTagBldrCorner_00::s_TagFlangeModifiedFaceImp(&builder, b.front, b.rear, c.withFeature);
        });
        const auto* modifier = TQxLocalFaceModifierForCornerTagAttrib::FindLeafOn(b.front);
        ASSERT_NE(modifier, nullptr);
        EXPECT_EQ(modifier->GetModifierFlag(), c.withFeature ? 1 : 0);
        EXPECT_EQ(TagsOf<TQxGenTagAttrib>(b.front).size(), c.sourceNamed ? 1u : 0u);
        // Failed passes combine too: the last call is the successful pass's.
        if (c.sourceNamed) {
            ASSERT_GT(host->MergeCalls().size(), merges);
            EXPECT_EQ(host->MergeCalls().back().second, modifier);
        } else {
            EXPECT_EQ(host->MergeCalls().size(), merges);
        }
        EXPECT_EQ(TQxFeatureTagAttrib::FindLeafOn(b.front) != nullptr, c.sourceNamed && c.withFeature);
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

} // namespace
