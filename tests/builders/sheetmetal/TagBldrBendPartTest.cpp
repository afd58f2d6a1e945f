/*
 * Runs the bend-part tag builder over a small body whose faces are annotated with bend records,
 * then reads the resulting names back from the faces. A test first names the faces, adds older
 * bend-part names and records, and calls Settle; Run then drives the builder through the failure
 * sweep, and Undo restores the old names before the next case of a table. The lookups search both
 * under a face's first name and on the face itself, since the host's combiner mode decides where a
 * new name lands. Face types, order and count pairs, the thread flag and the host's table are
 * checked against hand-worked values.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "attributes/BendTagAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "builders/sheetmetal/TagBldrBendPart.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "tests/builders/sheetmetal/TagBldrUnfoldFixture.h"

namespace unfold_test {
namespace {

using FaceType = std::optional<std::uint32_t>;
using OrderCount = std::pair<std::int32_t, std::int32_t>;

class BendPartTest : public UnfoldTest {
protected:
    // The base set-up comes first because the combiner mode is set on its host. Nesting is the
    // default here, so new names are looked for under the face's first name; a test that wants
    // another mode sets it itself.
    void SetUp() override {
        UnfoldTest::SetUp();
        host->SetCombinerMode(TQxCombinerMode::eNest);
    }
    // The kinds differ in the record's two numbers: eBent gives {1, 0}, eMoved {0, 1} and eNeither
    // {0, 0}. With eNull the face is still listed, but its progenitor is a null pointer.
    enum Record { eBent, eMoved, eNeither, eNull };
    // The face listed as annotated with one bend record of the kind.
    void Annotate(FACE* face, Record kind) {
        host->AddAnnotatedEntity(Context(), face);
        if (kind == eNull) {
            host->AddProgenitor(Context(), face, nullptr);
            return;
        }
        ProgenitorRecord::Places places;
        places.numbers = {kind == eBent ? 1 : 0, kind == eMoved ? 1 : 0};
        // The record is made through step, so a step has to exist before the first one; later
        // calls share it.
        if (step == nullptr) Step();
        host->AddProgenitor(Context(), face, step->record<BendProgenitor>(places));
    }
    TQxBendPartTagAttrib* GiveBendPart(TQxNameTagAttrib* name, const KRVTQxFeatureIdentifier& id,
                                       std::uint32_t faceType) {
        // Stays null if the bracket fails. The check is an EXPECT because an ASSERT cannot be used
        // in a function that returns a value.
        TQxBendPartTagAttrib* made = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { made = new TQxBendPartTagAttrib(name, id, faceType, KRVTQxOrderCountData()); }).ok());
        return made;
    }
    // The bend-part names of the feature under the face's first name.
    std::vector<TQxBendPartTagAttrib*> BendParts(FACE* face, const KRVTQxFeatureIdentifier& id) const {
        std::vector<TQxBendPartTagAttrib*> out;
        TQxNameTagAttrib* name = TagUtil::GetNameTagAttrib(face);
        // The walk runs over the attributes of the name, not of the face, so a bend-part name
        // lying beside the first name is not found here. A face without a name gives an empty
        // list.
        for (TQxBendPartTagAttrib* bp = name ? TQxBendPartTagAttrib::FindOn(name) : nullptr; bp != nullptr;
             bp = TQxBendPartTagAttrib::FindNextOn(bp))
            if (bp->GetFeatureIdentifier() == id) out.push_back(bp);
        return out;
    }
    // This feature's bend-part names of the face, nested under its first name or beside it.
    std::vector<TQxBendPartTagAttrib*> AllBendParts(FACE* face) const {
        std::vector<TQxBendPartTagAttrib*> out = BendParts(face, feature);
        for (TQxBendPartTagAttrib* bp : TagsOf<TQxBendPartTagAttrib>(face, feature)) out.push_back(bp);
        return out;
    }
    // No bend-part name gives nullopt, which keeps "unnamed" apart from face type 0. More than one
    // name fails the check, yet the first one's type is still returned so that the test goes on.
    FaceType TypeOf(FACE* face) const {
        const auto found = AllBendParts(face);
        if (found.empty()) return std::nullopt;
        EXPECT_EQ(found.size(), 1u);
        return found.front()->GetFaceType();
    }
    // {-1, -1} means that no nested bend-part name was found, while {0, 0} is a name that carries
    // no ordering. Only nested names are read, so this needs a combiner mode that nests.
    OrderCount OrderOf(FACE* face) const {
        const auto found = BendParts(face, feature);
        if (found.empty()) return {-1, -1};
        return {found.front()->GetOrderCountData().Order(), found.front()->GetOrderCountData().Count()};
    }
    std::string TableCheck() const { return TQxTableMismatch(*host, {bend->body}); }
    // The pass of a new builder of the version, in the failure sweep; answers the builder's
    // thread flag after the successful pass.
    bool Run(int version, bool movedSide, const std::vector<PdGePoint3d>& points) {
        // The sweep calls the lambda repeatedly, and each pass overwrites this value, so what
        // remains comes from the last one.
        bool thread = false;
        ExpectFailedPassesChangeNothing(*host, {bend->body}, [&] {
            // The builder gets a pointer to the side flag, so each pass has its own copy: whatever
            // one pass might write there cannot reach the next.
            bool flag = movedSide;
            std::unique_ptr<TQxTagBldrBendPart> b;
            if (version == 0) b = std::make_unique<TQxTagBldrBendPart>(0, feature, true, &flag, points);
            else b = std::make_unique<TQxTagBldrBendPart_01>(0, feature, true, &flag, points);
            const bool ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(b.get(), Context());
            // Read while the builder is still alive, since it is destroyed when the pass ends.
            thread = b->BentFaceHasThreadAttrib();
            return ok;
        });
        return thread;
    }
    const KRVTQxFeatureIdentifier other = Id(9);
};

TEST_F(BendPartTest, RecordsAndTheSideFlagGiveFaceTypesAndUndoTakesThemBack) {
    // The barrel is left out on purpose: it is annotated as bent below but has no name to carry a
    // bend part.
    for (FACE* f : {bend->profile, bend->front, bend->right, bend->rear, bend->left, bend->back}) NameOf(f, 1);
    GiveBendPart(TagUtil::GetNameTagAttrib(bend->left), feature, 2);  // bent now: becomes 1
    GiveBendPart(TagUtil::GetNameTagAttrib(bend->back), feature, 1);  // moved now: stays 1
    GiveBendPart(TagUtil::GetNameTagAttrib(bend->right), other, 1);   // another feature's
    EDGE* edge = bend->intcurveEdge;
    ATTRIB* thread = nullptr;
    ATTRIB* orientation = nullptr;
    // The edge carries three attributes, of which the pass must remove just the feature's own tag.
    // The thread on the profile is there because that face is bent, which is what makes Run answer
    // true.
    ASSERT_TRUE(KRV::api_bracket([&] {
                    new TestEdgeOrVertexTag(edge, feature, 4);
                    orientation = new TQxFeatureOrientationAttrib(edge, nullptr);
                    auto* t = new TQxThreadAttrib;
                    t->move(edge);
                    thread = t;
                    auto* onFace = new TQxThreadAttrib;
                    onFace->move(bend->profile);
                }).ok());
    Annotate(bend->profile, eBent);
    Annotate(bend->front, eMoved);
    Annotate(bend->right, eNeither);
    Annotate(bend->rear, eNull);
    Annotate(bend->left, eBent);
    Annotate(bend->back, eMoved);
    Annotate(bend->barrel, eBent); // no name: nothing
    Settle();
    // A combiner that leaves the new name beside the old one: the face still gets one.
    struct Case {
        // The side flag swaps two types: when true, a moved face gets 0 and an untouched one 2;
        // when false, 2 and 0. A bent face gets 1 either way.
        bool movedSide;
        std::uint32_t moved, untouched;
        TQxCombinerMode combiner;
    } cases[] = {{true, 0, 2, TQxCombinerMode::eNest},
                 {false, 2, 0, TQxCombinerMode::eNest},
                 {true, 0, 2, TQxCombinerMode::eLeaveBoth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side flag " << c.movedSide << ", combiner " << int(c.combiner));
        host->SetCombinerMode(c.combiner);
        EXPECT_TRUE(Run(0, c.movedSide, {}));
        // The left face goes from its old 2 to 1 because it is bent now, while the back keeps its
        // old 1 although its record says moved. A null record counts like one with neither number
        // set, so right and rear agree.
        const std::map<FACE*, FaceType> expected = {
            {bend->profile, 1u}, {bend->front, c.moved},    {bend->right, c.untouched}, {bend->rear, c.untouched},
            {bend->left, 1u},    {bend->back, 1u},          {bend->barrel, std::nullopt}};
        for (const auto& [face, type] : expected) EXPECT_EQ(TypeOf(face), type);
        // A feature tag goes to the faces that were bent or moved; the untouched ones get a
        // bend-part name without it.
        for (FACE* f : {bend->profile, bend->front, bend->left, bend->back})
            EXPECT_NE(TQxFeatureTagAttrib::FindOn(f), nullptr);
        for (FACE* f : {bend->right, bend->rear}) EXPECT_EQ(TQxFeatureTagAttrib::FindOn(f), nullptr);
        EXPECT_EQ(TestEdgeOrVertexTag::FindOn(edge), nullptr);
        // Comparing pointers proves that the very same attributes survived, not equal ones made
        // anew.
        EXPECT_EQ(TQxThreadAttrib::FindOn(edge), thread);
        EXPECT_EQ(TQxFeatureOrientationAttrib::FindOn(edge), orientation);
        if (c.combiner == TQxCombinerMode::eNest) { // the old name is still the first
            EXPECT_EQ(BendParts(bend->right, other).size(), 1u) << "another feature's name stays";
            EXPECT_TRUE(TQxTagBldrBendPart::IsBendPartMiddleFace(bend->profile));
            EXPECT_FALSE(TQxTagBldrBendPart::IsBendPartMiddleFace(bend->rear));
        }
        EXPECT_EQ(TableCheck(), "");
        // Each case must start from the same old names, so the pass is undone here. The left face
        // is back at 2, and the front has no bend-part name again.
        Undo();
        EXPECT_EQ(TypeOf(bend->left), FaceType(2u));
        EXPECT_EQ(TypeOf(bend->front), std::nullopt);
        EXPECT_EQ(TableCheck(), "");
    }
}

// The counterpart of the test above: here the thread sits on a moved face, and the bent profile
// has none, so the flag stays false.
TEST_F(BendPartTest, TheThreadFlagComesOnlyFromABentFace) {
    for (FACE* f : {bend->profile, bend->front}) NameOf(f, 1);
    ASSERT_TRUE(KRV::api_bracket([&] { (new TQxThreadAttrib)->move(bend->front); }).ok());
    Annotate(bend->profile, eBent);
    Annotate(bend->front, eMoved);
    Settle();
    EXPECT_FALSE(Run(0, true, {}));
}

TEST_F(BendPartTest, VersionOneFindsThisFeaturesNameBehindAnother) {
    NameOf(bend->front, 1);
    GiveBendPart(TagUtil::GetNameTagAttrib(bend->front), feature, 2);
    GiveBendPart(TagUtil::GetNameTagAttrib(bend->front), other, 2); // now the first
    Annotate(bend->front, eBent);
    Settle();
    // The root sees only the other feature's name and makes a second one of its own.
    struct Case {
        // Version 0 leaves the older name at type 2 and adds one of type 1, giving {1, 2}. Version
        // 1 finds the older name behind the other feature's and turns it into type 1, giving {1}.
        int version;
        std::vector<std::uint32_t> typesOfFeature; // ascending
    } cases[] = {{0, {1, 2}}, {1, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        Run(c.version, true, {});
        std::vector<std::uint32_t> types;
        for (TQxBendPartTagAttrib* bp : BendParts(bend->front, feature)) types.push_back(bp->GetFaceType());
        // Sorted because the order in which the names hang on the face is not what is tested.
        std::sort(types.begin(), types.end());
        EXPECT_EQ(types, c.typesOfFeature);
        EXPECT_EQ(BendParts(bend->front, other).size(), 1u);
        Undo();
    }
}

TEST_F(BendPartTest, EqualBentNamesAreOrderedByDistanceFromTheFirstPoint) {
    // front (y = 0) and rear (y = 1) carry equal names with an older bend-part name of this
    // feature; left and right carry another equal pair, always as far as each other from the
    // point (so in the order they came: right first); profile's name differs only by a
    // nested name.
    for (FACE* f : {bend->front, bend->rear, bend->left, bend->right, bend->profile, bend->back}) NameOf(f, 1);
    // The older names have type 2 and no ordering, which is what the checks after Undo find again.
    for (FACE* f : {bend->front, bend->rear}) GiveBendPart(TagUtil::GetNameTagAttrib(f), feature, 2);
    for (FACE* f : {bend->left, bend->right}) NameOf(TagUtil::GetNameTagAttrib(f), 3);
    NameOf(TagUtil::GetNameTagAttrib(bend->profile), 4);
    // The order of annotation matters for ties: rear comes before front and right before left, so
    // with equal distances rear and right are numbered first.
    for (FACE* f : {bend->rear, bend->front, bend->right, bend->left, bend->profile}) Annotate(f, eBent);
    Settle();
    const OrderCount none = {0, 0};
    struct Case {
        const char* what;
        std::vector<PdGePoint3d> points;
        // Each pair is order and count. From (0.5, -1, 0.5) the front at y = 0 is nearer than the
        // rear at y = 1, so they get 1 of 2 and 2 of 2; the second point would favour the rear,
        // which shows that it plays no part. With a NaN first point no later point takes over, and
        // squaring 1e308 overflows a double, so neither case gives an ordering.
        OrderCount front, rear, left, right;
    } cases[] = {
        {"nearer the front", {{0.5, -1, 0.5}, {0.5, 9, 0.5}}, {1, 2}, {2, 2}, {2, 2}, {1, 2}},
        {"nearer the rear", {{0.5, 3, 0.5}}, {2, 2}, {1, 2}, {2, 2}, {1, 2}},
        {"above the middle", {{0.5, 0.5, 5}}, {2, 2}, {1, 2}, {2, 2}, {1, 2}},
        {"no point", {}, none, none, none, none},
        {"a first point that is not finite", {{NAN, 0, 0}, {0.5, -1, 0.5}}, none, none, none, none},
        {"too far for a finite distance", {{1e308, 1e308, 1e308}}, none, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(0, true, c.points);
        EXPECT_EQ(OrderOf(bend->front), c.front);
        EXPECT_EQ(OrderOf(bend->rear), c.rear);
        EXPECT_EQ(OrderOf(bend->right), c.right);
        EXPECT_EQ(OrderOf(bend->left), c.left);
        // A name without an equal partner stays at {0, 0} rather than becoming 1 of 1, even when a
        // point is given.
        EXPECT_EQ(OrderOf(bend->profile), none) << "alone in its group";
        EXPECT_EQ(TableCheck(), "");
        Undo();
        // {0, 0} and not {-1, -1}: the older name is back, and it never had an ordering.
        EXPECT_EQ(OrderOf(bend->front), none);
        EXPECT_EQ(TypeOf(bend->front), FaceType(2u));
        EXPECT_EQ(TableCheck(), "");
    }
}

} // namespace
} // namespace unfold_test
