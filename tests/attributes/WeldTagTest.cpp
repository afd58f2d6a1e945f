/*
 * Checks the name tags for weld entities, fillet welds, gap welds and groove welds: the progenitor
 * data they yield, their stream records, equality and ordering, and how they follow edges and
 * faces through copies, splits and merges. A shared table of cases covers the behaviour common to
 * the four, and the later tests take up what is peculiar to one kind. Layout tests save and
 * restore the bare field structs, at version 38 and in the older form of version 17. Several tests
 * also watch the host's quick-lookup table, which a fillet tag normally enters and a weld entity
 * tag must never reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/WeldTagAttrib.h"
#include "name/ProgenitorWeld.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/FeatureNameCases.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using NodeIds = std::vector<std::uint32_t>;

KRVTQxEmbeddedNameVec Names(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec names;
    for (std::uint32_t c : cookies) names.push_back(KRVTQxEmbeddedName(c));
    return names;
}
// Puts the same order and count on every name in the list. The defaults, order 2 of count 5,
// reappear as literal numbers in the expected records below.
KRVTQxOrderedEmbeddedNameVec Ordered(std::initializer_list<std::uint32_t> cookies, std::int32_t order = 2,
                                     std::int32_t count = 5) {
    KRVTQxOrderedEmbeddedNameVec names;
    for (std::uint32_t c : cookies) names.emplace_back(KRVTQxEmbeddedName(c), KRVTQxOrderCountData(order, count));
    return names;
}
KRVTQxFilletWeldProgenitorId Fillet(std::int32_t flags, KRVTQxOrderCountData oc = KRVTQxOrderCountData(2, 5)) {
    return KRVTQxFilletWeldProgenitorId({KRVTQxEmbeddedName(3), KRVTQxEmbeddedName(8)}, flags, oc);
}
// Tags made here share feature id 4 and the face cyclic flag 3, so two of them can differ just in
// their name lists and cap.
TQxGapWeldTagAttrib* Gap(ENTITY* owner, const KRVTQxOrderedEmbeddedNameVec& e1, const KRVTQxEmbeddedNameVec& f1,
                         const KRVTQxOrderedEmbeddedNameVec& e2, const KRVTQxEmbeddedNameVec& f2, std::uint32_t cap = 1) {
    return new TQxGapWeldTagAttrib(owner, Id(4), e1, f1, e2, f2, 3, cap);
}

class WeldTag : public attrib_test::RegisteredBlock {};
class WeldTagInHistory : public attrib_test::BlockInHistory {
protected:
    void SetUp() override {
        BlockInHistory::SetUp();
        TQxRegisterAttributeTypes();
    }
};

} // namespace

TEST(WeldTagNames, SharedNameTagBehaviour) {
    // The two factories of a case build tags that differ in one datum: the first-edge flag here,
    // flags 0x14 against 0x18 for the fillet, cap 1 against 2 for the gap, name 12 against 13 for
    // the groove. The checks in the closing lambda match the first factory, so change the two
    // together.
    attrib_test::FeatureNameCase weld{
        "TQx_weld_ent_tag", KRVTQ::eWeldTagAttrib,
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxWeldTagAttrib(o, id, {7, 9}, Names({12, 13}), true); },
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxWeldTagAttrib(o, id, {7, 9}, Names({12, 13}), false); },
        -1, {43, 2, 2, 1}, true, false, false, true, false,
        [](TQxNameTagAttrib* tag) {
            // CreateProgenitorData returns an object the caller must free, hence the unique_ptr.
            // The cast holds because the case builds no other class of tag.
            std::unique_ptr<KRVTQxWeldProgenitorData> r(static_cast<KRVTQxWeldProgenitorData*>(tag->CreateProgenitorData()));
            EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
            EXPECT_EQ(r->GetNameVec(), Names({12, 13}));
            EXPECT_EQ(r->GetNodeIdVec(), (NodeIds{7, 9}));
            EXPECT_TRUE(r->IsFirstEdge());
        }};
    weld.inTable = false;
    weld.namesVisitedOnce = true;
    attrib_test::FeatureNameCase fillet{
        "TQx_FilletWeld_Tag", KRVTQ::eFilletWeldTagAttrib,
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxFilletWeldTagAttrib(o, id, Fillet(0x14)); },
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxFilletWeldTagAttrib(o, id, Fillet(0x18)); },
        0x14, {15, 3, 8, 2, 5, 0x14}, false, true, true, true, false,
        [](TQxNameTagAttrib* tag) {
            std::unique_ptr<KRVTQxFilletWeldProgenitorData> r(
                static_cast<KRVTQxFilletWeldProgenitorData*>(tag->CreateProgenitorData()));
            EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
            EXPECT_TRUE(r->GetProgenitor() == Fillet(0x14));
        }};
    fillet.edgeSplitKeeps = false;
    attrib_test::FeatureNameCase gap{
        "TQx_GapWeld_face_tag", KRVTQ::eGapWeldTagAttrib,
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
            // Edge list 2 gets order 1 of count 3 while list 1 keeps 2 of 5, so swapped lists
            // would show in the expected numbers: 2, 5, 12 for the first and 1, 3, 13 for the
            // second.
            return new TQxGapWeldTagAttrib(o, id, Ordered({12}), Names({20}), Ordered({13}, 1, 3), Names({21}), 3, 1);
        },
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
            return new TQxGapWeldTagAttrib(o, id, Ordered({12}), Names({20}), Ordered({13}, 1, 3), Names({21}), 3, 2);
        },
        -1, {19, 1, 1, 1, 1, 2, 5, 12, 20, 1, 3, 13, 21, 3, 1}, true, false, false, true, true,
        [](TQxNameTagAttrib* tag) {
            std::unique_ptr<KRVTQxGapWeldProgenitorData> r(
                static_cast<KRVTQxGapWeldProgenitorData*>(tag->CreateProgenitorData()));
            EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
            EXPECT_EQ(r->GetEdgeNames_1(), Ordered({12}));
            EXPECT_EQ(r->GetFaceNames_2(), Names({21}));
            EXPECT_TRUE(r->IsStartFace());
            EXPECT_EQ(r->GetFaceCyclicFlag(), 3);
        }};
    gap.copiesToFaces = true;
    attrib_test::FeatureNameCase groove{
        "TQx_grooveweld_tag", KRVTQ::eGrooveWeldTagAttrib,
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxGrooveWeldTagAttrib(o, id, KRVTQxEmbeddedName(12)); },
        [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxGrooveWeldTagAttrib(o, id, KRVTQxEmbeddedName(13)); },
        12, {23, 12}, true, true, true, true, false,
        [](TQxNameTagAttrib* tag) {
            std::unique_ptr<KRVTQxGrooveWeldProgenitorData> r(
                static_cast<KRVTQxGrooveWeldProgenitorData*>(tag->CreateProgenitorData()));
            EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
            EXPECT_EQ(r->GetEdgeName(), KRVTQxEmbeddedName(12));
        }};
    for (const auto* c : {&weld, &fillet, &gap, &groove}) attrib_test::CheckFeatureName(*c);
}

TEST_F(WeldTag, WeldEntityTagStreamWritesOneNodeIdPerName) {
    struct Case {
        NodeIds nodeIds;
        std::vector<double> written;
        NodeIds restored;
    };
    // Missing node ids are written as 0, extra ones are cut, so the record reads back whole.
    const Case cases[] = {
        {{7, 0xFFFFFFFFu}, {2, 12, 13, 7.0, 4294967295.0, 1}, {7, 0xFFFFFFFFu}},
        {{7}, {2, 12, 13, 7.0, 0.0, 1}, {7, 0}},
        {{7, 8, 9}, {2, 12, 13, 7.0, 8.0, 1}, {7, 8}},
    };
    for (const Case& c : cases) {
        // The record is the name count, the names, one real per name and the flags. A real holds
        // the full unsigned range exactly, so 0xFFFFFFFF goes out as 4294967295.0. With names 12
        // and 13 but the single id 7, the reals are 7.0 and 0.0, and two ids come back.
        const TQxWeldTagFields fields{Names({12, 13}), c.nodeIds, 1};
        EXPECT_EQ(SavedNumbers(fields), c.written);
        const TQxWeldTagFields back = SavedAndRestored(fields, 38);
        EXPECT_EQ(back.m_nodeIds, c.restored);
        EXPECT_EQ(back.m_names, Names({12, 13}));
        EXPECT_EQ(back.m_flags, 1u);
    }

    // Stored reals: truncated toward zero, low 32 bits kept; not finite or out of range is 0.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // 4294967301 is 2^32 + 5, so its low 32 bits give 5, and -1.0 wraps to 0xFFFFFFFF. The values
    // of 1e300 are finite but out of range, so they read as 0 like the infinities.
    const std::pair<double, std::uint32_t> reals[] = {{7.9, 7},   {4294967301.0, 5}, {-1.0, 0xFFFFFFFFu},
                                                      {nan, 0},   {inf, 0},          {-inf, 0},
                                                      {1e300, 0}, {-1e300, 0}};
    for (const auto& [storedReal, read] : reals) {
        // The lambda below captures this copy because C++17 does not let a lambda capture a
        // structured binding.
        const double stored = storedReal;
        TQxWeldTagFields back;
        EXPECT_TRUE(RestoreWritten(back, [&](KRV::save_stream& out) {
            out.put_int(KRV::value_kind::int_value, 1);
            out.put_int(KRV::value_kind::int_value, 12);
            out.put_real(stored);
            out.put_int(KRV::value_kind::long_value, 0);
        }, 38));
        EXPECT_EQ(back.m_nodeIds, NodeIds{read}) << stored;
    }

    // Before version 18 a name is the legacy record (here the cookie and one more word); a
    // count of 0 or less reads no names and no node ids; a corrupt count fails the restore.
    TQxWeldTagFields legacy;
    EXPECT_TRUE(RestoreWritten(legacy, [](KRV::save_stream& out) {
        // The leading 2 is the name count, followed by two legacy names of two words, 12 0 and 13
        // 0. Node ids are reals in this version too.
        for (int v : {2, 12, 0, 13, 0}) out.put_int(KRV::value_kind::int_value, v);
        out.put_real(7.0);
        out.put_real(9.0);
        out.put_int(KRV::value_kind::long_value, 1);
    }, 17));
    EXPECT_TRUE(legacy == (TQxWeldTagFields{Names({12, 13}), {7, 9}, 1}));
    for (int count : {0, -2}) {
        TQxWeldTagFields none;
        EXPECT_TRUE(RestoreWritten(none, [count](KRV::save_stream& out) {
            out.put_int(KRV::value_kind::int_value, count);
            out.put_int(KRV::value_kind::long_value, 1);
        }, 38));
        EXPECT_TRUE(none.m_names.empty() && none.m_nodeIds.empty());
    }
    TQxWeldTagFields corrupt;
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {0x7FFFFFFF, 12, 13}, 38));
}

TEST_F(WeldTag, WeldEntityTagEqualityIsOneSided) {
    struct Case {
        KRVTQxEmbeddedNameVec mine, theirs;
        NodeIds myIds, theirIds;
        bool theirFirstEdge;
        bool equal;  // mine->IsEqual(theirs)
    };
    // The rows fit this rule: both sides have equally many names and node ids, and each of theirs
    // occurs among mine, in any position and without counting repeats. So {1, 2} equals {1, 1},
    // but {1, 1} does not equal {1, 2}, because 2 is missing from mine. {1, 2, 2} fails on length
    // alone. The first-edge flag must match as well.
    const Case cases[] = {
        {Names({1, 2}), Names({2, 1}), {1, 2}, {2, 1}, true, true},
        {Names({1, 1}), Names({1, 2}), {1, 2}, {1, 2}, true, false},
        {Names({1, 2}), Names({1, 1}), {1, 2}, {1, 2}, true, true},
        {Names({1, 2}), Names({1, 2}), {1, 2}, {1, 3}, true, false},
        {Names({1, 2}), Names({1, 2}), {1, 2}, {1, 2}, false, false},
        {Names({1, 2}), Names({1, 2, 2}), {1, 2}, {1, 2, 2}, true, false},
    };
    for (const Case& c : cases) {
        auto* mine = new TQxWeldTagAttrib(edges[0], Id(3), c.myIds, c.mine, true);
        auto* theirs = new TQxWeldTagAttrib(edges[1], Id(3), c.theirIds, c.theirs, c.theirFirstEdge);
        EXPECT_EQ(mine->IsEqual(theirs), c.equal);
        EXPECT_EQ(mine->IsEqualUpTo(theirs, 1), c.equal);
        mine->lose();
        theirs->lose();
    }
    auto* a = new TQxWeldTagAttrib(edges[0], Id(3), {1}, Names({1}), true);
    EXPECT_FALSE(a->IsEqual(new TQxWeldTagAttrib(edges[1], Id(4), {1}, Names({1}), true)));
    EXPECT_FALSE(a->IsEqual(new TQxGrooveWeldTagAttrib(edges[2], Id(3), KRVTQxEmbeddedName(1))));
    // A face is refused as a target: the call returns null and leaves no tag behind on it.
    EXPECT_EQ(a->CopyNameToEntity(faces[0]), nullptr);
    EXPECT_EQ(TQxWeldTagAttrib::FindOn(faces[0]), nullptr);
}

TEST_F(WeldTag, WeldEntityTagMergeJoinsAnEdgeThatHasOne) {
    auto* gone = new TQxWeldTagAttrib(edges[0], Id(3), {1}, Names({1}), true);
    // The rule is the reverse of the weld-name carrier's: a tag moves to the survivor just when
    // the survivor already has a weld entity tag. Here edges[1] has none, so the tag stays on its
    // old owner and no copy is made.
    gone->merge_owner(edges[1], true);
    EXPECT_EQ(gone->owner(), edges[0]);
    EXPECT_EQ(TQxWeldTagAttrib::FindOn(edges[1]), nullptr);
    auto* there = new TQxWeldTagAttrib(edges[1], Id(3), {2}, Names({2}), false);
    new TQxWeldTagAttrib(edges[1], Id(5), {2}, Names({2}), false);
    // Still no move, because the old owner is not being deleted; the next call fails for another
    // reason, that the target is a face. The last merge meets both conditions and moves the tag
    // next to the one there, whose names, ids and flag all differ, so equality plays no part.
    gone->merge_owner(edges[1], false);
    EXPECT_EQ(gone->owner(), edges[0]);
    gone->merge_owner(faces[0], true);
    EXPECT_EQ(gone->owner(), edges[0]);
    gone->merge_owner(edges[1], true);
    EXPECT_EQ(gone->owner(), edges[1]);
    EXPECT_EQ(there->owner(), edges[1]);
    EXPECT_TRUE(host->Table().empty());
}

// Constructing, changing, losing, undoing and redoing never reach the host's table.
TEST_F(WeldTagInHistory, WeldEntityTagNeverTouchesTheTable) {
    EDGE* edge = TQxListed<EDGE>(bodies[0], api_get_edges)[0];
    TQxWeldTagAttrib* tag = nullptr;
    // Each change runs in its own bracket and is followed by api_note_state, which makes it a
    // separate undo step. The counts below depend on that: one undo takes back the loss, the next
    // the id change from 4 to 3, and a redo of 2 repeats both.
    KRV::api_bracket([&] { tag = new TQxWeldTagAttrib(edge, Id(3), {7}, Names({12}), true); });
    api_note_state(stream);
    KRV::api_bracket([&] { tag->SetFeatureIdentifier(Id(4)); });
    api_note_state(stream);
    KRV::api_bracket([&] { tag->lose(); });
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(TQxWeldTagAttrib::FindOn(edge), tag);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(tag->GetFeatureIdentifier(), Id(3));
    ASSERT_TRUE(api_redo(2, stream).ok());
    EXPECT_EQ(TQxWeldTagAttrib::FindOn(edge), nullptr);
    // Brings the tag back from its last loss, so that the model saved next has one to restore.
    ASSERT_TRUE(api_undo(1, stream).ok());
    BODY* back = attrib_test::SavedAndRestored(static_cast<BODY*>(bodies[0]));
    ASSERT_NE(back, nullptr);
    const TQxWeldTagAttrib* restored = TQxWeldTagAttrib::FindOn(TQxListed<EDGE>(back, api_get_edges)[0]);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetNodeIdVec(), NodeIds{7});
    back->lose();
    EXPECT_EQ(host->CallCount("AddToQuickLookUpTable"), 0u);
    EXPECT_EQ(host->CallCount("RemoveFromQuickLookUpTable"), 0u);
    EXPECT_TRUE(host->Table().empty());
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(WeldTag, FilletWeldLayoutRegistrationAndSplits) {
    const TQxFilletWeldTagFields fields{Fillet(0x14)};
    // Two names, 3 and 8, then the flags, then order 2 before count 5. The gap-weld record stores
    // those last two the other way round.
    EXPECT_EQ(SavedNumbers(fields), (std::vector<double>{2, 3, 8, 0x14, 2, 5}));
    // Repeated names are stored once; names are one integer at every version.
    for (int version : {17, 38}) {
        TQxFilletWeldTagFields back;
        EXPECT_TRUE(RestoreWritten(back, [](KRV::save_stream& out) {
            // The first 3 is the count, so the names read are 8, 3, 8. They restore to the same
            // progenitor as the pair 3, 8.
            for (int v : {3, 8, 3, 8}) out.put_int(KRV::value_kind::int_value, v);
            out.put_int(KRV::value_kind::long_value, 0x14);
            out.put_int(KRV::value_kind::int_value, 2);
            out.put_int(KRV::value_kind::int_value, 5);
        }, version));
        EXPECT_TRUE(back == fields) << version;
    }

    // While the guard is set for this object, a new fillet tag stays out of the lookup table.
    // Clear it before the next construction, which is expected to register.
    QuickLookupRegistrationGuard::Set(this);
    auto* hidden = new TQxFilletWeldTagAttrib(faces[0], Id(3), Fillet(0x14));
    QuickLookupRegistrationGuard::Clear(this);
    EXPECT_TRUE(host->Table().empty());
    hidden->lose();
    auto* tag = new TQxFilletWeldTagAttrib(faces[1], Id(3), Fillet(0x14));
    EXPECT_EQ(host->Table().size(), 1u);
    // A null target yields null from both copying calls and must not add a table entry.
    EXPECT_EQ(tag->CopyNameToEntity(nullptr), nullptr);
    EXPECT_EQ(tag->DuplicateOnto(nullptr), nullptr);
    EXPECT_EQ(host->Table().size(), 1u);

    auto fv = TQxListed<VERTEX>(faces[1], api_get_vertices);
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(api_split_face(faces[1], fv[0], fv[2], piece, cut).ok());
    // The split gives the new face an equal tag of its own, while the edge created by the cut gets
    // none. After the original tag is lost one table entry remains, so the piece's tag was
    // registered as well.
    ASSERT_NE(TQxFilletWeldTagAttrib::Find(piece), nullptr);
    EXPECT_TRUE(TQxFilletWeldTagAttrib::Find(piece)->IsEqual(tag));
    EXPECT_EQ(TQxFilletWeldTagAttrib::Find(cut), nullptr);
    tag->lose();
    EXPECT_EQ(host->Table().size(), 1u);

    // Selection only against another fillet-weld tag.
    auto* a = new TQxFilletWeldTagAttrib(faces[2], Id(3), Fillet(0x14));
    auto* weld = new TQxWeldTagAttrib(faces[3], Id(3), {1}, Names({1}), true);
    auto* gap = Gap(faces[4], Ordered({1}), Names({2}), Ordered({3}), Names({4}));
    EXPECT_EQ(a->Select(weld), 0u);
    EXPECT_EQ(a->Select(gap), 0u);
    auto* null = new TQxFilletWeldTagAttrib(faces[5], Id(3), KRVTQxFilletWeldProgenitorId());
    // Between two fillet tags the answer is that of the progenitors' own Select, called on this
    // tag's progenitor with the other's as argument. Here the other one is default-built.
    EXPECT_EQ(a->Select(null), KRVTQxFilletWeldProgenitorId(Fillet(0x14)).Select(KRVTQxFilletWeldProgenitorId()));
}

TEST(FilletWeldTagRoles, RoleTestsReadTheProgenitorFlags) {
    struct Case {
        std::int32_t flags;
        bool front, back, weld, weldOrSupport, component1, component2;
    };
    // support 0x20, support 1 0x40, support 2 0x80; a support bit alone is neither component.
    const Case cases[] = {
        {0x04, true, false, false, false, false, false}, {0x08, false, true, false, false, false, false},
        {0x10, false, false, true, true, false, false},  {0x20, false, false, false, true, false, false},
        {0x60, false, false, false, true, true, false},  {0xA0, false, false, false, true, false, true},
        {0xE0, false, false, false, true, true, true},   {0xC0, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const TQxFilletWeldTagAttrib tag;
        // The role tests need no model, so the tag lives on the stack with a null owner.
        TQxFilletWeldTagAttrib made(nullptr, Id(1), Fillet(c.flags));
        EXPECT_EQ(made.IsFront(), c.front) << c.flags;
        EXPECT_EQ(made.IsBack(), c.back) << c.flags;
        EXPECT_EQ(made.IsWeld(), c.weld) << c.flags;
        EXPECT_EQ(made.IsWeldOrSupport(), c.weldOrSupport) << c.flags;
        EXPECT_EQ(made.IsComponent1(), c.component1) << c.flags;
        EXPECT_EQ(made.IsComponent2(), c.component2) << c.flags;
        EXPECT_EQ(made.IsLeg(1), c.component1) << c.flags;
        // Leg 1 means component 1, and the other numbers tried, 0 and 3 included, are answered as
        // component 2. A leg number out of range is therefore not rejected.
        for (int leg : {0, 2, 3}) EXPECT_EQ(made.IsLeg(leg), c.component2) << c.flags << " " << leg;
        EXPECT_FALSE(tag.IsWeldOrSupport());
    }
}

TEST_F(WeldTag, GapWeldLayoutAndLegacyNames) {
    const TQxGapWeldTagFields fields{Ordered({12}), Names({20, 21}), Ordered({}), Names({}), 3, 2};
    // Each of the four lists is written as its length and then its entries, and the cyclic flag
    // and cap close the record. An ordered entry is name, count, order, so 12, 5, 2 means order 2
    // of 5. The two zeros are the empty lists of the second side.
    EXPECT_EQ(SavedInts(fields), (std::vector<int>{1, 12, 5, 2, 2, 20, 21, 0, 0, 3, 2}));
    TQxGapWeldTagFields back;
    EXPECT_TRUE(RestoreFrom(back, {1, 12, 5, 2, 2, 20, 21, 0, 0, 3, 2}, 38));
    EXPECT_TRUE(back == fields);
    ASSERT_EQ(back.m_edgeNames1.size(), 1u);
    EXPECT_EQ(back.m_edgeNames1[0].OrderCountData().Order(), 2);
    EXPECT_EQ(back.m_edgeNames1[0].OrderCountData().Count(), 5);
    // Version 17: every name the legacy record; the counts and order counts unchanged.
    TQxGapWeldTagFields legacy;
    // Same fields in the older form: a name takes two words (12 0, 20 0, 21 0), while 5 2 still
    // follows the ordered name directly. The -1 is the length of the last list and reads as empty.
    EXPECT_TRUE(RestoreFrom(legacy, {1, 12, 0, 5, 2, 2, 20, 0, 21, 0, 0, -1, 3, 2}, 17));
    EXPECT_TRUE(legacy == fields);
    TQxGapWeldTagFields corrupt;
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {0x7FFFFFFF, 1, 2}, 38));
    TQxGrooveWeldTagFields groove{KRVTQxEmbeddedName(12)};
    EXPECT_EQ(SavedInts(groove), std::vector<int>{12});
    TQxGrooveWeldTagFields grooveBack;
    EXPECT_TRUE(RestoreFrom(grooveBack, {12, 0}, 17));
    EXPECT_TRUE(grooveBack == groove);
}

TEST_F(WeldTag, GapWeldLessIsAStrictWeakOrderOnFirstNames) {
    struct Case {
        KRVTQxOrderedEmbeddedNameVec e1a;
        KRVTQxEmbeddedNameVec f1a;
        KRVTQxOrderedEmbeddedNameVec e1b;
        KRVTQxEmbeddedNameVec f1b;
        KRVTQxEmbeddedNameVec f2a, f2b;
        bool aLess, bLess;
    };
    // The first name of edge list 1 decides, then that of face list 1, then that of face list 2.
    // In the first row 3 < 4 settles it although the face names 9 and 1 point the other way; in
    // the fourth the edges tie and 5 < 6 outranks 9 against 1.
    const Case cases[] = {
        {Ordered({3, 9}), Names({9}), Ordered({4, 1}), Names({1}), Names({1}), Names({1}), true, false},
        // Only the order count differs: equivalent.
        {Ordered({3}, 1, 2), Names({5}), Ordered({3}, 2, 2), Names({5}), Names({1}), Names({1}), false, false},
        // Later entries take no part.
        {Ordered({3, 1}), Names({5, 1}), Ordered({3, 9}), Names({5, 9}), Names({1}), Names({1}), false, false},
        {Ordered({3}), Names({5}), Ordered({3}), Names({6}), Names({9}), Names({1}), true, false},
        {Ordered({3}), Names({5}), Ordered({3}), Names({5}), Names({1}), Names({2}), true, false},
        // Empty lists come first; two empty lists tie.
        {Ordered({}), Names({5}), Ordered({3}), Names({5}), Names({1}), Names({1}), true, false},
        {Ordered({}), Names({}), Ordered({}), Names({}), Names({}), Names({}), false, false},
        {Ordered({3}), Names({}), Ordered({3}), Names({5}), Names({9}), Names({1}), true, false},
    };
    for (const Case& c : cases) {
        TQxGapWeldTagAttrib* a = Gap(faces[0], c.e1a, c.f1a, Ordered({7}), c.f2a);
        // The second tag has cap 2 against 1 in every row, so the rows that tie also show that the
        // cap takes no part in the order. Edge list 2 is the same on both sides and is not
        // exercised here.
        TQxGapWeldTagAttrib* b = Gap(faces[1], c.e1b, c.f1b, Ordered({7}), c.f2b, 2);
        EXPECT_EQ(a->Less(*b), c.aLess);
        EXPECT_EQ(b->Less(*a), c.bLess);
        EXPECT_FALSE(a->Less(*a));
        a->lose();
        b->lose();
    }
    // Differing only in an order count: not equal, yet equivalent.
    TQxGapWeldTagAttrib* a = Gap(faces[0], Ordered({3}, 1, 2), Names({5}), Ordered({7}), Names({1}));
    TQxGapWeldTagAttrib* b = Gap(faces[1], Ordered({3}, 2, 2), Names({5}), Ordered({7}), Names({1}));
    // Less is coarser than IsEqual. An ordered set or map keyed by Less would take these two
    // unequal tags for the same key.
    EXPECT_FALSE(a->IsEqual(b));
    EXPECT_FALSE(a->Less(*b) || b->Less(*a));
    EXPECT_EQ(a->CopyNameToEntity(vertices[0]), nullptr);
    EXPECT_NE(a->CopyNameToEntity(edges[0]), nullptr);

    // The groove-weld tag: edges only; its name is the datum of its key.
    auto* g1 = new TQxGrooveWeldTagAttrib(edges[1], Id(4), KRVTQxEmbeddedName(12));
    auto* g2 = new TQxGrooveWeldTagAttrib(edges[2], Id(4), KRVTQxEmbeddedName(13));
    EXPECT_EQ(g1->CopyNameToEntity(faces[2]), nullptr);
    EXPECT_NE(g1->CopyNameToEntity(edges[3]), nullptr);
    KRVTQxQuickLookupIndex k1, k2;
    g1->GetQuickLookupIndex(k1);
    g2->GetQuickLookupIndex(k2);
    // The key pairs the feature id with the edge name's cookie, so two groove tags of the same
    // feature are told apart by 12 and 13.
    EXPECT_TRUE(k1 == KRVTQxQuickLookupIndex(Id(4), 12));
    EXPECT_FALSE(k1 == k2);
}

// Through the kernel's edge merge: the deleted edge's tag joins a survivor that has one.
TEST_F(WeldTag, WeldEntityTagInAKernelMerge) {
    for (bool survivorTagged : {false, true}) {
        BODY* block = KRV::make_block({2, 0, 0}, {3, 1, 1});
        EDGE* survivor = TQxListed<EDGE>(block, api_get_edges)[0];
        EDGE* deleted = nullptr;
        ASSERT_TRUE(api_split_edge(survivor, 0.5 * (survivor->start_param() + survivor->end_param()), deleted).ok());
        // The tag goes on after the split, so the survivor starts without one unless the next line
        // adds it. The two tags differ in name, id and flag, which keeps them from being taken for
        // duplicates.
        auto* gone = new TQxWeldTagAttrib(deleted, Id(3), {1}, Names({1}), true);
        if (survivorTagged) new TQxWeldTagAttrib(survivor, Id(3), {2}, Names({2}), false);
        ASSERT_TRUE(api_merge_edges(survivor, deleted).ok());
        std::size_t onSurvivor = 0;
        for (TQxWeldTagAttrib* t = TQxWeldTagAttrib::FindOn(survivor); t != nullptr; t = TQxWeldTagAttrib::FindNextOn(t)) {
            ++onSurvivor;
            if (survivorTagged) {
                // Whatever is found must be the deleted edge's own tag object, moved rather than
                // copied, or the survivor's tag with node id 2. An untagged survivor ends with no
                // tag at all, as the direct merge test also expects.
                EXPECT_TRUE(t == gone || t->GetNodeIdVec() == NodeIds{2});
            }
        }
        EXPECT_EQ(onSurvivor, survivorTagged ? 2u : 0u);
        block->lose();
    }
    EXPECT_TRUE(host->Table().empty());
}
