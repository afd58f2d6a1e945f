/*
 * Checks the weld naming helpers on the faces, edges and lump of kernel blocks: a test attaches
 * weld attributes or tags, then asks a helper to read, add or change them. The weld attribute
 * keeps its roles as bits of one flag word, and roles such as front or hidden count only beside
 * the face bit 0x10 or the edge bit 0x8. Fillet weld tags carry a separate flag word with its own
 * bit layout. Attributes stay on their entity until lost, so later steps of a test build on
 * earlier ones, and loops that reuse an entity must clear it in each round.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "access/KRVTQxNameUtilFilletWeld.h"
#include "access/KRVTQxNameUtilWeld.h"
#include "access/KRVTQxWeldFaceUtil.h"
#include "attributes/AttribRegistration.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/WeldAttrib.h"
#include "attributes/WeldNameCarriers.h"
#include "attributes/WeldTagAttrib.h"
#include "tests/access/ViewsFixture.h"

namespace {

using Util = KRVTQxNameUtilWeld;
using Ids = std::vector<KRVTQxFeatureIdentifier>;

KRVTQxFeatureIdentifier Pairs(std::initializer_list<std::uint32_t> nodes) { return Id(nodes); }
// Copies the range of an identifier, so a tag and an identifier written with the same numbers hold
// the same elements and can be matched against each other.
KRVTQxFeatureTag TagOf(std::initializer_list<std::uint32_t> nodes) {
    const KRVTQxFeatureIdentifier id = Id(nodes);
    return KRVTQxFeatureTag(id.begin(), id.end());
}

// A list with one entry, for tags whose names play no part in the result.
KRVTQxEmbeddedNameVec OneName() {
    KRVTQxEmbeddedNameVec names;
    names.push_back(KRVTQxEmbeddedName(1));
    return names;
}

class WeldUtil : public ViewsTest {
protected:
    // The base class sets up the host and block first; the attribute types are then registered
    // before a test body attaches any attribute.
    void SetUp() override {
        ViewsTest::SetUp();
        TQxRegisterAttributeTypes();
    }
};

} // namespace

// Every role selector of the weld attribute, on the entity kind it asks about.
TEST_F(WeldUtil, RoleTestsReadTheFlagWord) {
    using Test = std::function<bool(ENTITY*)>;
    struct Case {
        const char* what;
        std::uint32_t flags;
        Test test;
        bool expected;
        bool onEdge = false;  // the edge tests are asked of an edge
    };
    // Wraps a test that takes a FACE* so that it fits the table's ENTITY* signature. The downcast
    // is unchecked, so such a case must leave onEdge false; a null pointer stays null through it.
    auto face = [](bool (*f)(FACE*)) { return [f](ENTITY* e) { return f(static_cast<FACE*>(e)); }; };
    // The number is captured by value because the returned lambda outlives this call.
    auto leg = [](int l) { return [l](ENTITY* e) { return Util::IsFilletWeldLegFaceUsingWeldAttr(e, l); }; };
    auto lateralEdge = [](int w) {
        return [w](ENTITY* e) { return Util::IsLateralEdgeForFilletUsingWeldAttr(static_cast<EDGE*>(e), w); };
    };
    const Test hidden = [](ENTITY* e) { return Util::IsHiddenLateralEdgeForFilletUsingWeldAttr(static_cast<EDGE*>(e)); };
    // Number 0 accepts either side, 1 and 2 ask for one side each, and other numbers are refused.
    // For legs, 0x2010 is the face bit plus 0x2000, so legs 0 and 2 hold and leg 1 does not;
    // 0x3010 has both leg bits, yet leg 3 is still false. Lateral edges follow the same pattern
    // with 0x100 and 0x200 beside the edge bit 0x8.
    const Case cases[] = {
        {"weld face", 0x10, Util::IsWeldFace, true},
        {"weld face, edge bit", 0x8, Util::IsWeldFace, false},
        {"front without face bit", 0x40, Util::IsWeldFrontFace, false},
        {"front", 0x50, Util::IsWeldFrontFace, true},
        {"back", 0x90, Util::IsWeldBackFace, true},
        {"back without face bit", 0x80, Util::IsWeldBackFace, false},
        {"lateral", 0x30, face(Util::IsLateralGrooveWeldFace), true},
        {"lateral, other name", 0x30, Util::IsFilletWeldLateralEntity, true},
        {"lateral without face bit", 0x20, Util::IsFilletWeldLateralEntity, false},
        {"natural", 0x8010, face(Util::IsNaturalWeldEndCapFace), true},
        {"natural, painted only", 0x4010, face(Util::IsNaturalWeldEndCapFace), false},
        {"painted", 0x4010, face(Util::IsPaintedWeldEndCapFace), true},
        {"painted without face bit", 0x4000, face(Util::IsPaintedWeldEndCapFace), false},
        {"leg 0, second", 0x2010, leg(0), true},
        {"leg 0, first", 0x1010, leg(0), true},
        {"leg 0, none", 0x0010, leg(0), false},
        {"leg 1", 0x1010, leg(1), true},
        {"leg 1, second", 0x2010, leg(1), false},
        {"leg 2", 0x2010, leg(2), true},
        {"leg 3", 0x3010, leg(3), false},
        {"leg -1", 0x3010, leg(-1), false},
        {"leg 1 without face bit", 0x1000, leg(1), false},
        {"edge 0, top", 0x108, lateralEdge(0), true, true},
        {"edge 0, bottom", 0x208, lateralEdge(0), true, true},
        {"edge 0, none", 0x8, lateralEdge(0), false, true},
        {"edge 1", 0x108, lateralEdge(1), true, true},
        {"edge 1, bottom", 0x208, lateralEdge(1), false, true},
        {"edge 2", 0x208, lateralEdge(2), true, true},
        {"edge 5", 0x308, lateralEdge(5), false, true},
        {"edge 1 without edge bit", 0x100, lateralEdge(1), false, true},
        {"hidden", 0x408, hidden, true, true},
        {"hidden without edge bit", 0x400, hidden, false, true},
    };
    for (const Case& c : cases) {
        ENTITY* owner = c.onEdge ? static_cast<ENTITY*>(edges[0]) : faces[0];
        auto* weld = new TQxWeldAttrib(owner, {Id(1)}, c.flags);
        EXPECT_EQ(c.test(owner), c.expected) << c.what;
        // Losing the attribute bares the entity again, both for the checks below and for the next
        // case, which uses the same face or edge.
        weld->lose();
        // Without a weld attribute, and for null, every test answers false.
        EXPECT_FALSE(c.test(owner)) << c.what;
        EXPECT_FALSE(c.test(nullptr)) << c.what;
    }
    EXPECT_FALSE(Util::IsLateralGrooveWeldEdge(edges[0]));
}

TEST_F(WeldUtil, FindWeldTagAttribMatchesIdentifiersAgainstTheFeatureTag) {
    struct Case {
        KRVTQxFeatureTag tag;
        KRVTQxFeatureIdentifier id;
        bool match;
    };
    // A tag matches where its nodes line up with neighbouring nodes anywhere in the identifier: 7
    // is found in the middle of 3, 7, 9. With tag 7, 8 against 1, 2, 7 the identifier ends after
    // the 7 fits, which still counts, but in 7, 9, 1 the 9 meets the 8 and fails. An empty tag
    // matches everything.
    const Case cases[] = {
        {TagOf({7}), Pairs({3, 7, 9}), true},
        {TagOf({7}), Pairs({3, 7}), true},
        {TagOf({7, 8}), Pairs({1, 2, 7}), true},   // the end of the identifier is reached
        {TagOf({7, 8}), Pairs({7, 9, 1}), false},
        {TagOf({7, 8}), Pairs({3, 7, 8}), true},
        {TagOf({7, 8}), Pairs({7}), false},         // shorter than the tag
        {TagOf({7}), Pairs({3, 9}), false},
        {TagOf({}), Pairs({}), true},
        {TagOf({}), Pairs({4}), true},
        {TagOf({3, 7}), Pairs({3, 7}), true},
    };
    for (const Case& c : cases) {
        // Identifier 99 is the older attribute and must not be returned when the newer one fails
        // to match. With an empty tag both would match, so there the result rests on the search
        // order alone.
        auto* other = new TQxWeldTagAttrib(edges[0], Id(99), {1}, OneName(), false);
        auto* tag = new TQxWeldTagAttrib(edges[0], c.id, {1}, OneName(), false);
        // The newer tag is found first; a non-matching one is passed by.
        EXPECT_EQ(Util::FindWeldTagAttrib(edges[0], c.tag), c.match ? tag : nullptr) << c.id.size() << " " << c.tag.size();
        tag->lose();
        other->lose();
    }
    EXPECT_EQ(Util::FindWeldTagAttrib(nullptr, TagOf({7})), nullptr);
    // The last constructor argument is what the first-edge test reports. An edge without a tag,
    // such as edge 3, answers false like one built with false.
    auto* first = new TQxWeldTagAttrib(edges[1], Id(3), {1}, OneName(), true);
    EXPECT_EQ(Util::FindWeldTagAttrib(edges[1]), first);
    EXPECT_TRUE(Util::IsFirstEdgeInCosmeticWeld(edges[1]));
    new TQxWeldTagAttrib(edges[2], Id(3), {1}, OneName(), false);
    EXPECT_FALSE(Util::IsFirstEdgeInCosmeticWeld(edges[2]));
    EXPECT_FALSE(Util::IsFirstEdgeInCosmeticWeld(edges[3]));
}

TEST_F(WeldUtil, GrooveWeldFaceLookups) {
    // A recognisable non-null value that is never dereferenced. It shows that a null face leaves
    // the output alone, while a face without a groove tag sets it to null.
    TQxNameTagAttrib* out = reinterpret_cast<TQxNameTagAttrib*>(this);
    EXPECT_FALSE(Util::FindLeafGrooveWeldTagAttrib(nullptr, out));
    EXPECT_EQ(out, reinterpret_cast<TQxNameTagAttrib*>(this));
    EXPECT_FALSE(Util::FindLeafGrooveWeldTagAttrib(faces[0], out));
    EXPECT_EQ(out, nullptr);

    Ids ids{Id(1)};
    // The call appends and does not clear: this failed call leaves identifier 1 in place, and the
    // next one adds 5 and 6 behind it.
    EXPECT_FALSE(Util::GetWeldOneFaceFeatureIdentifierVec(faces[0], ids));
    new TQxWeldAttrib(faces[0], {Id(5), Id(6)});
    EXPECT_TRUE(Util::GetWeldOneFaceFeatureIdentifierVec(faces[0], ids));
    EXPECT_EQ(ids, (Ids{Id(1), Id(5), Id(6)}));
    // Once the gap weld tag is there, its identifier 8 is answered in place of 5 and 6, although
    // the weld attribute is still on the face.
    auto* gap = new TQxGapWeldTagAttrib(faces[0], Id(8), {}, {}, {}, {}, 0, 0);
    EXPECT_TRUE(Util::FindLeafGrooveWeldTagAttrib(faces[0], out));
    EXPECT_EQ(out, gap);
    EXPECT_TRUE(Util::IsGrooveWeldFace(faces[0]));
    EXPECT_FALSE(Util::IsGrooveWeldFace(faces[1]));
    ids.clear();
    EXPECT_TRUE(Util::GetWeldOneFaceFeatureIdentifierVec(faces[0], ids));
    EXPECT_EQ(ids, Ids{Id(8)});
    // An attribute with no identifiers still counts as success. Nothing is appended, so the list
    // keeps the 8 from the call before.
    new TQxWeldAttrib(faces[1], {});
    EXPECT_TRUE(Util::GetWeldOneFaceFeatureIdentifierVec(faces[1], ids));
    EXPECT_EQ(ids, Ids{Id(8)});
}

TEST_F(WeldUtil, OwnedByFeatureAsksTheHostPerIdentifier) {
    EXPECT_FALSE(Util::IsWeldEntityOwnedByFeature(faces[0], TagOf({1})));
    new TQxWeldAttrib(faces[0], {Id(5), Id(6)});
    EXPECT_FALSE(Util::IsWeldEntityOwnedByFeature(faces[0], TagOf({1})));
    // One host call for each of the identifiers 5 and 6; the bare face asked about earlier added
    // none.
    EXPECT_EQ(host->CallCount("is_ParentOrEqualFeatureAttrib"), 2u);
    host->SetAnswer("is_ParentOrEqualFeatureAttrib", true);
    EXPECT_TRUE(Util::IsWeldEntityOwnedByFeature(faces[0], TagOf({1})));
    // The first yes ends the search, so the count rises by one and not by two.
    EXPECT_EQ(host->CallCount("is_ParentOrEqualFeatureAttrib"), 3u);
}

TEST_F(WeldUtil, CreatorsAndRoleSetters) {
    // The weld utility's creator answers the attribute the search finds: the new one.
    auto* old = new TQxWeldAttrib(faces[0], {Id(1)}, 0);
    // This creator sets the bit for the entity kind, 0x10 on a face and 0x8 on an edge. It adds a
    // new attribute even though the face already has one, and the older one keeps its flags.
    TQxWeldAttrib* made = Util::CreateWeldAttrib(faces[0], {Id(2)});
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_EQ(made->GetFeatureIdentifiers(), Ids{Id(2)});
    EXPECT_EQ(made->GetFlags(), 0x10u);
    EXPECT_EQ(old->GetFlags(), 0u);
    EXPECT_EQ(Util::CreateWeldAttrib(nullptr, {Id(2)}), nullptr);
    EXPECT_EQ(Util::CreateWeldAttrib(edges[0], {})->GetFlags(), 0x8u);

    // The fillet weld creator sets no kind bit, so the setters below start from an empty flag
    // word.
    TQxWeldAttrib* plain = KRVTQxNameUtilFilletWeld::CreateWeldAttrib(body->lump(), {Id(3)});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetFlags(), 0u);
    using Setter = void (*)(TQxWeldAttrib*);
    using FW = KRVTQxNameUtilFilletWeld;
    const std::pair<Setter, std::uint32_t> setters[] = {
        {FW::WeldAttribSetLateral, 0x20},          {FW::WeldAttribSetFrontFace, 0x40},
        {FW::WeldAttribSetBackFace, 0x80},         {FW::WeldAttribSetTopLateralEdge, 0x100},
        {FW::WeldAttribSetBottomLateralEdge, 0x200}, {FW::WeldAttribSetHidden, 0x400},
        {FW::WeldAttribSetTopShape, 0x800},        {FW::WeldAttribSetComponent1, 0x1000},
        {FW::WeldAttribSetComponent2, 0x2000},     {FW::WeldAttribSetPaintedEndCap, 0x4000},
        {FW::WeldAttribSetNaturalEndCap, 0x8000},
    };
    // Bits pile up across the loop, 0x20, then 0x60, then 0xE0 and so on up to 0xFFE0, so a setter
    // that cleared or replaced an earlier bit would fail here. The null call in each round must
    // change nothing.
    std::uint32_t expected = 0;
    for (const auto& [set, bit] : setters) {
        set(plain);
        set(nullptr);
        expected |= bit;
        EXPECT_EQ(plain->GetFlags(), expected) << bit;
    }

    KRVTQxFeatureIdentifier id = Id(4);
    // This creator does not look for an existing attribute: the second call also succeeds and
    // leaves two on the face. NameWeldLateralFace, tested further down, keeps to one.
    EXPECT_TRUE(FW::CreateWeldLateralFaceAttrib(faces[1], id));
    EXPECT_TRUE(FW::CreateWeldLateralFaceAttrib(faces[1], id));
    EXPECT_NE(TQxWeldLateralFaceAttrib::FindNextOn(TQxWeldLateralFaceAttrib::FindOn(faces[1])), nullptr);
    EXPECT_FALSE(FW::CreateWeldLateralFaceAttrib(nullptr, id));
    FW::CreateWeldLumpAttrib(body->lump(), id);
    ASSERT_NE(TQxWeldLumpAttrib::FindOn(body->lump()), nullptr);
    EXPECT_EQ(TQxWeldLumpAttrib::FindOn(body->lump())->GetFeatureIdentifier(), Id(4));

    // Painted end cap: only with the face bit, and only that bit.
    auto* cap = new TQxWeldAttrib(faces[2], {Id(1)}, 0xC050);
    Util::SetPaintedWeldEndCapFace(static_cast<FACE*>(faces[2]), false);
    EXPECT_EQ(cap->GetFlags(), 0x8050u);
    Util::SetPaintedWeldEndCapFace(static_cast<FACE*>(faces[2]), true);
    EXPECT_EQ(cap->GetFlags(), 0xC050u);
    auto* noFace = new TQxWeldAttrib(faces[3], {Id(1)}, 0xC040);
    Util::SetPaintedWeldEndCapFace(static_cast<FACE*>(faces[3]), false);
    EXPECT_EQ(noFace->GetFlags(), 0xC040u);
    Util::SetPaintedWeldEndCapFace(nullptr, true);
}

TEST(WeldUtilHandles, AreDataFreePolymorphicHandles) {
    static_assert(std::is_polymorphic_v<KRVTQxNameUtilFilletWeld> && std::is_polymorphic_v<KRVTQxNameUtilFilletWeld_02>);
    KRVTQxNameUtilFilletWeld a(Id(1));
    KRVTQxNameUtilFilletWeld b(a);
    b = a;
    KRVTQxNameUtilFilletWeld_02 c(Id(2));
    KRVTQxNameUtilFilletWeld_02 d(c);
    d = c;
    // The object is no larger than its virtual table pointer, so the identifier given to the
    // constructor is not stored in it.
    EXPECT_EQ(sizeof(a), sizeof(void*));
}

TEST_F(WeldUtil, FromToNamingGivesStartAndTerminationPlaneNames) {
    BODY* to = KRV::make_block({2, 0, 0}, {3, 1, 1});
    Util::NameFromToBodies(body, to, Id(6));
    // ASSERT_NE needs a function that returns void and leaves only this lambda, not the whole
    // test.
    auto expectAll = [](BODY* b, std::uint32_t flags) {
        for (FACE* f : TQxListed<FACE>(b, api_get_faces)) {
            const TQxGenTagAttrib* tag = TQxGenTagAttrib::FindLeafOn(f);
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(tag->GetFeatureIdentifier(), Id(6));
            EXPECT_TRUE(tag->GetGenTag() == attrib_test::Tag(0, 0, flags));
        }
    };
    // The two bodies share feature 6 and the bit 0x4, and are told apart by 0x400 on the first and
    // 0x800 on the second.
    expectAll(body, 0x404);
    expectAll(to, 0x804);
    Util::MakeFromToTag(nullptr, Id(6), true);
    to->lose();
}

TEST_F(WeldUtil, FilletWeldTagAnswers) {
    using FW2 = KRVTQxNameUtilFilletWeld_02;
    // These flags are not those of the weld attribute: the second component is 0x80 here but
    // 0x2000 there. Face 0 below gets 0xA0, which is 0x80 with 0x20, and so answers as leg 2 and
    // as a lateral face.
    auto fillet = [](std::int32_t flags) {
        return KRVTQxFilletWeldProgenitorId({KRVTQxEmbeddedName(3)}, flags, KRVTQxOrderCountData(0, 0));
    };
    // Second component only; weld; support; front; back.
    new TQxFilletWeldTagAttrib(faces[0], Id(1), fillet(0xA0));
    new TQxFilletWeldTagAttrib(faces[1], Id(1), fillet(0x14));
    EXPECT_TRUE(FW2::IsNameable(faces[0]));
    EXPECT_FALSE(FW2::IsNameable(faces[2]));
    EXPECT_TRUE(FW2::IsFilletWeldLegFace(faces[0], 0));
    EXPECT_TRUE(FW2::IsFilletWeldLegFace(faces[0], 2));
    EXPECT_FALSE(FW2::IsFilletWeldLegFace(faces[0], 1));
    EXPECT_TRUE(FW2::IsComponent2(faces[0]));
    EXPECT_FALSE(FW2::IsComponent1(faces[0]));
    EXPECT_TRUE(FW2::IsLateralFace(faces[0]));
    EXPECT_FALSE(FW2::IsFilletWeldTopOrTopAdjFace(faces[0]));
    EXPECT_TRUE(FW2::IsFilletWeldTopOrTopAdjFace(faces[1]));
    EXPECT_TRUE(FW2::IsFrontFace(faces[1]));
    EXPECT_FALSE(FW2::IsBackFace(faces[1]));
    EXPECT_FALSE(FW2::IsFrontFace(nullptr));
    EXPECT_FALSE(FW2::IsTopShape(faces[1]));
    // Unlike the attribute form, leg 0 asks only the second component there.
    new TQxWeldAttrib(faces[2], {Id(1)}, 0x1010);
    // 0x1010 has only the first component, which is enough for leg 0 in the attribute form. The
    // tag form reads the fillet tag added next, whose 0x60 lacks 0x80, and answers false.
    EXPECT_TRUE(Util::IsFilletWeldLegFaceUsingWeldAttr(faces[2], 0));
    new TQxFilletWeldTagAttrib(faces[2], Id(1), fillet(0x60));
    EXPECT_FALSE(FW2::IsFilletWeldLegFace(faces[2], 0));

    // A lateral edge needs two faces with a weld or support tag.
    BODY* block = KRV::make_block({2, 0, 0}, {3, 1, 1});
    EDGE* edge = TQxListed<EDGE>(block, api_get_edges)[0];
    std::vector<FACE*> sides;
    TagUtil::get_all_faces(edge, sides);
    ASSERT_EQ(sides.size(), 2u);
    new TQxFilletWeldTagAttrib(sides[0], Id(1), fillet(0x10));
    new TQxFilletWeldTagAttrib(sides[1], Id(1), fillet(0x04));
    EXPECT_FALSE(FW2::IsLateralEdge(edge));
    // The 0x04 tag is not removed first; adding a newer one with 0x20 is enough to turn the
    // answer.
    new TQxFilletWeldTagAttrib(sides[1], Id(1), fillet(0x20));
    EXPECT_TRUE(FW2::IsLateralEdge(edge));
    block->lose();
    EXPECT_FALSE(FW2::IsLateralEdge(nullptr));
}

TEST_F(WeldUtil, CapLateralAndLumpNaming) {
    using Face = KRVTQxWeldFaceUtil;
    struct Case {
        int index;
        std::uint32_t flags;
        int readBack;  // IsWeldCapFaceNamed
    };
    // The flags are the face bit 0x10, both end cap bits 0xC000, and a side: 0x40 for index 0,
    // 0x90 in all with the face bit for index 1. Index 2 has no side bit, and the read-back then
    // gives 0, so the number does not survive the round trip.
    const Case cases[] = {{0, 0xC050, 0}, {1, 0xC090, 1}, {2, 0xC010, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        Face::NameWeldCapFace(faces[i], c.index, Id(5));
        const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(faces[i]);
        ASSERT_NE(weld, nullptr);
        EXPECT_EQ(weld->GetFlags(), c.flags);
        EXPECT_EQ(weld->GetFeatureIdentifiers(), Ids{Id(5)});
        // 7 is no valid result here, so a call that fails to write the index is noticed.
        int index = 7;
        EXPECT_TRUE(Face::IsWeldCapFaceNamed(faces[i], index));
        EXPECT_EQ(index, c.readBack);
        // Named once only.
        Face::NameWeldCapFace(faces[i], 1 - c.index, Id(6));
        EXPECT_EQ(TQxWeldAttrib::FindNextOn(weld), nullptr);
    }
    int untouched = 7;
    EXPECT_FALSE(Face::IsWeldCapFaceNamed(faces[3], untouched));
    EXPECT_EQ(untouched, 7);
    EXPECT_FALSE(Face::IsWeldCapFaceNamed(nullptr, untouched));

    // The cap's name by feature tag: an identifier of the list equal to the tag.
    new TQxWeldAttrib(faces[3], {Id(1), Id({5, 6})}, 0x90);
    struct NameCase {
        FACE* face;
        KRVTQxFeatureTag tag;
        bool found;
        int index;
    };
    // The whole identifier must equal the tag, so 5 alone does not match 5, 6. Without a match the
    // index stays 7. Face 2 does match, but its 0xC010 has neither front nor back bit, so this
    // lookup fails with -1, where IsWeldCapFaceNamed answers 0.
    const NameCase names[] = {{faces[3], TagOf({5, 6}), true, 1}, {faces[3], TagOf({5}), false, 7},
                              {faces[0], TagOf({5}), true, 0},    {faces[2], TagOf({5}), false, -1},
                              {faces[4], TagOf({5}), false, 7}};
    for (const NameCase& n : names) {
        int index = 7;
        EXPECT_EQ(Face::GetWeldCapFaceName(n.face, n.tag, index), n.found);
        EXPECT_EQ(index, n.index);
    }

    // The face is already named, so the call below must keep this attribute and its identifier 8.
    auto* lateral = new TQxWeldLateralFaceAttrib(faces[4], Id(8));
    Face::NameWeldLateralFace(faces[4], Id(9));
    EXPECT_EQ(TQxWeldLateralFaceAttrib::FindOn(faces[4]), lateral);
    EXPECT_EQ(TQxWeldLateralFaceAttrib::FindNextOn(lateral), nullptr);
    EXPECT_EQ(lateral->GetFeatureIdentifier(), Id(8));
    Face::NameWeldLateralFace(faces[5], Id(9), 3);
    EXPECT_TRUE(Face::IsWeldLateralFaceNamed(faces[5]));
    Face::NameWeldLump(body->lump(), Id(9));
    Face::NameWeldLump(body->lump(), Id(10));
    EXPECT_TRUE(Face::IsWeldLumpNamed(body->lump()));
    EXPECT_EQ(TQxWeldLumpAttrib::FindNextOn(TQxWeldLumpAttrib::FindOn(body->lump())), nullptr);
    Face::NameWeldLump(nullptr, Id(9));
    Face::NameWeldLateralFace(nullptr, Id(9));

    // The carriers of a face are visited and left as they were.
    new TQxAttribTagWeldName(faces[0], KRVTQxEmbeddedName(3), 1);
    // Counted after the carrier is attached, so a visit that added or removed anything would show
    // as a difference.
    const int before = AttribCount(faces[0]);
    Face::findTQxAttribTagWeldNameAttrs(faces[0]);
    Face::findTQxAttribTagWeldNameAttrs(nullptr);
    EXPECT_EQ(AttribCount(faces[0]), before);
}

TEST_F(WeldUtil, FindUnnamedWeldFacesTellsWhichSingleCapIsNamed) {
    struct Case {
        // Entry i goes on face i + 1. A block has six faces and face 0 is always named, so 5 minus
        // the number of entries stay unnamed.
        std::vector<std::uint32_t> capFlags;  // weld attributes on faces 1.. (face 0 lateral)
        std::size_t unnamed;
        // The side that the named caps agree on, or -1 if there are none or they differ: two caps
        // with 0x50 give 0, while 0x90 with 0x50 gives -1.
        int index;
    };
    // A cap with neither front nor back bit counts as cap 0.
    const Case cases[] = {{{0x90}, 4, 1}, {{0x90, 0x50}, 3, -1}, {{}, 5, -1}, {{0x10}, 4, 0}, {{0x10, 0x90}, 3, -1},
                          {{0x50, 0x50}, 3, 0}};
    for (const Case& c : cases) {
        BODY* bead = KRV::make_block({2, 0, 0}, {3, 1, 1});
        const auto beadFaces = TQxListed<FACE>(bead, api_get_faces);
        new TQxWeldLateralFaceAttrib(beadFaces[0], Id(5));
        for (std::size_t i = 0; i < c.capFlags.size(); ++i) new TQxWeldAttrib(beadFaces[1 + i], {Id(5)}, c.capFlags[i]);
        // The entry already in the list shows that faces are appended. It accounts for the 1 in
        // the expected size and puts the first unnamed face at position 1.
        std::vector<FACE*> found{nullptr};
        int index = 7;
        KRVTQxWeldFaceUtil::FindUnnamedWeldFaces(bead, found, index);
        ASSERT_EQ(found.size(), 1 + c.unnamed);
        EXPECT_EQ(found[1], beadFaces[1 + c.capFlags.size()]);
        EXPECT_EQ(index, c.index);
        // Each case builds its own block, so names from one case cannot reach the next.
        bead->lose();
    }
}
