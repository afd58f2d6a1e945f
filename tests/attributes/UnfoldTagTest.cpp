/*
 * Tests the three tags that record unfolding: bend lines on edges, replaced geometry and unfolded
 * faces. Their ids hold sets of names, so the order and repetition of the input do not matter, and
 * most expectations here follow from that. Shared behaviour runs through the table in
 * SheetMetalNames; the remaining tests cover equality and digests, stored layouts by version, and
 * what happens to a bend-line tag when its edge is merged.
 */
#include <gtest/gtest.h>

#include "tests/attributes/SheetMetalRows.h"

#include <string>
#include <vector>

#include "attributes/UnfoldTagAttrib.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;
using sheet_test::NameRow;
using sheet_test::RecordAs;

using UnfoldTag = sheet_test::SheetMetalNames;
using BendLine = KRVTQxUnfoldBendLineProgenitorId;
using NameSet = KRVTQxProgenitorRules::NameSet;

// Being a set, the result drops repeated cookies and keeps the names in order, whatever the order
// of the arguments.
NameSet Set(std::initializer_list<std::uint32_t> cookies) {
    NameSet names;
    for (std::uint32_t c : cookies) names.insert(KRVTQxEmbeddedName(c));
    return names;
}

// The names are given as 5, 3 on purpose: they are stored as 3, 5. At namespace scope the object
// can be used in the lambdas below without a capture.
const BendLine c_line(BendLine::eExtentLine, BendLine::EEntityType(2), Set({5, 3}), Tag(1, 2, 0x4));

} // namespace

TEST_F(UnfoldTag, RowsOfTheThreeTags) {
    // These two are local, so the lambdas in the rows capture them by value and hold their own
    // copies.
    const KRVTQxUnfoldGeomReplProgenitorId repl(KRVTQxUnfoldGeomReplProgenitorId::EProgType(2), Set({4}));
    const KRVTQxUnfoldProgenitorId unfold(KRVTQxUnfoldProgenitorId::EProgFlag(1), Set({4, 6}));
    // The unfold digest is, after the leading 48, feature id 7, flag 1 and the number of names, 2;
    // the names themselves are absent.
    CheckNameRows({
        {"bend line", [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxUnfoldBendLineTagAttrib(o, id, c_line); },
         KRVTQ::eUnfoldBendLineTagAttrib, "TQx_unfold_bend_line_tag", "E", {0, 7}, 3,
         RecordAs<KRVTQxUnfoldBendLineProgenitorData>([](const KRVTQxUnfoldBendLineProgenitorData& r) {
             EXPECT_EQ(r.GetProgenitor(), c_line);
         })},
        {"geometry replacement",
         [repl](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxUnfoldGeomReplTagAttrib(o, id, repl); },
         KRVTQ::eUnfoldGeomReplTagAttrib, "TQx_unfold_geom_repl_tag", "F", {0, 7}, 0,
         RecordAs<KRVTQxUnfoldGeomReplProgenitorData>([repl](const KRVTQxUnfoldGeomReplProgenitorData& r) {
             EXPECT_EQ(r.GetProgenitor(), repl);
         })},
        {"unfold", [unfold](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxUnfoldTagAttrib(o, id, unfold); },
         KRVTQ::eUnfoldTagAttrib, "TQx_Unfold_face_tag", "F", {48, 7, 1, 2}, 0,
         RecordAs<KRVTQxUnfoldProgenitorData>([unfold](const KRVTQxUnfoldProgenitorData& r) {
             EXPECT_EQ(r.GetProgenitor(), unfold);
         })},
    });
}

TEST_F(UnfoldTag, EqualityUpToAndDigestsOfNameSets) {
    using Unfold = KRVTQxUnfoldProgenitorId;
    auto* a = new TQxUnfoldTagAttrib(faces[0], Id(7), Unfold(Unfold::EProgFlag(1), Set({4, 6})));
    // Differs from a in one name but not in the number of names, so the digests agree while
    // IsEqual tells the tags apart. A matching digest is therefore no proof of equality.
    auto* b = new TQxUnfoldTagAttrib(faces[1], Id(7), Unfold(Unfold::EProgFlag(1), Set({4, 8})));
    auto* c = new TQxUnfoldTagAttrib(faces[2], Id(7), Unfold(Unfold::EProgFlag(1), Set({4, 6})));
    std::vector<std::uint32_t> da, db;
    a->AppendDigestValues(da, 0xFFFFFFFFu);
    b->AppendDigestValues(db, 0xFFFFFFFFu);
    EXPECT_EQ(da, db);
    EXPECT_FALSE(a->IsEqual(b));
    // The two tags count as equal up to a limit as low as 1, although their feature id is 7.
    EXPECT_TRUE(a->IsEqual(c) && a->IsEqualUpTo(c, 1));
    EXPECT_EQ(a->Select(c), 0u);

    // The bend-line and geometry-replacement tags have no IsEqualUpTo.
    auto* line = new TQxUnfoldBendLineTagAttrib(edges[0], Id(7), c_line);
    auto* line2 = new TQxUnfoldBendLineTagAttrib(edges[1], Id(7), c_line);
    EXPECT_TRUE(line->IsEqual(line2));
    EXPECT_FALSE(line->IsEqualUpTo(line2, 0xFFFFFFFFu));
    using Repl = KRVTQxUnfoldGeomReplProgenitorId;
    auto* repl = new TQxUnfoldGeomReplTagAttrib(faces[3], Id(7), Repl(Repl::EProgType(1), Set({2})));
    auto* repl2 = new TQxUnfoldGeomReplTagAttrib(faces[4], Id(7), Repl(Repl::EProgType(1), Set({2})));
    EXPECT_TRUE(repl->IsEqual(repl2));
    EXPECT_FALSE(repl->IsEqualUpTo(repl2, 0xFFFFFFFFu));
}

TEST_F(UnfoldTag, StoredLayoutsByVersion) {
    TQxUnfoldBendLineTagFields line;
    line.m_id = c_line;
    // Line type 2, entity type 2, a count of 2, the names 3 and 5 in set order, then the tag 1, 2,
    // 4.
    const std::vector<int> current{2, 2, 2, 3, 5, 1, 2, 4};
    EXPECT_EQ(SavedInts(line), current);
    struct Case {
        int version;
        std::vector<int> stored;
        KRVTQxGenTag tag;
    };
    // Before 32 no gen tag.
    for (const Case& c : {Case{32, current, Tag(1, 2, 0x4)}, Case{31, {2, 2, 2, 3, 5}, KRVTQxGenTag()}}) {
        TQxUnfoldBendLineTagFields back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_id.GetNames(), Set({3, 5}));
        EXPECT_EQ(back.m_id.GetGenTag(), c.tag) << c.version;
    }

    // A repeated name collapses; saved again, the smaller count.
    TQxUnfoldTagFields unfold;
    // Flag 1 and a count of 3, then 6, 4, 6. The set keeps two of them, so saving writes a count
    // of 2 and the restored layout is not repeated value for value.
    EXPECT_TRUE(RestoreFrom(unfold, {1, 3, 6, 4, 6}, 38));
    EXPECT_EQ(unfold.m_id.GetNames(), Set({4, 6}));
    EXPECT_EQ(SavedInts(unfold), (std::vector<int>{1, 2, 4, 6}));
    TQxUnfoldGeomReplTagFields repl;
    // A negative count restores as an empty set, and the type before it is still kept.
    EXPECT_TRUE(RestoreFrom(repl, {2, -1}, 10));
    EXPECT_TRUE(repl.m_id.GetNames().empty());
    EXPECT_EQ(repl.m_id.GetProgType(), 2u);
    TQxUnfoldGeomReplTagFields corrupt;
    // The count far exceeds the single value that follows, so restoring has to throw.
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {2, 0x7FFFFFFF, 1}, 38));
}

TEST_F(UnfoldTag, BendLineMergeMovesOntoAnUnnamedEntityOnly) {
    for (bool otherNamed : {false, true})
        for (bool ownerDeleted : {false, true}) {
            // Each of the four combinations gets its own block, because a merge can move the tag
            // and would spoil the next case.
            BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
            const std::vector<EDGE*> e = TQxListed<EDGE>(block, api_get_edges);
            auto* line = new TQxUnfoldBendLineTagAttrib(e[0], Id(7), c_line);
            TQxNameTagAttrib* other = otherNamed ? new TestSameKindTag(e[1], Id(7), 1) : nullptr;
            // The second argument says whether the tag's present owner is about to disappear.
            line->merge_owner(e[1], ownerDeleted);
            const std::string what = std::string(otherNamed ? "named" : "unnamed") + (ownerDeleted ? ", owner goes" : "");
            // The tag moves to e[1] in one case of four, when its own edge goes and the other edge
            // has no name. If the other is named, the tag stays on e[0] even though that edge is
            // going.
            EXPECT_EQ(line->owner(), !otherNamed && ownerDeleted ? e[1] : e[0]) << what;
            if (other != nullptr) {
                // The name already on the other edge must neither be displaced nor moved by the
                // merge.
                EXPECT_EQ(other->owner(), e[1]) << what;
            }
            EXPECT_EQ(line->GetProgenitor(), c_line);
            block->lose();
        }
}
