/*
 * Checks how name tags register in the host's lookup table, copy themselves to other entities,
 * compare, produce digests and settle merges, and how feature tags follow their entities. A merge
 * test puts tags on two entities, sets the host's answers, calls merge_owner on one tag and then
 * reads from the attribute chains where both tags are. The host decides much of the outcome, so
 * its settings must be in place before the merge call. The registration guard, the deep-compare
 * switch, instance tracking and the installed service reach beyond a single tag, and the tests
 * that change them put them back.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <string>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/RecordingHost.h"
#include "testkit/TestNameTags.h"

namespace {

using attrib_test::Entities;
using attrib_test::Id;
using attrib_test::Tag;

// A block with the recording host installed.
class NameTag : public attrib_test::NamedBlock {
protected:
    // Where a tag is now: "O", "X", or "lost" (not on either entity).
    static std::string Place(const ATTRIB* tag, const ENTITY* o, const ENTITY* x) {
        // The tag is compared by address and never dereferenced, so the question may be asked
        // about a tag that has already been lost. Both entities are read, so they must still
        // exist, even after a merge that was told its owner is deleted.
        for (const ENTITY* e : {o, x})
            for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
                if (a == tag) return e == o ? "O" : "X";
        // Only the direct chains of the two entities are searched, so a tag nested on another tag
        // would also count as lost.
        return "lost";
    }
};

} // namespace

TEST_F(NameTag, IdentityOfAFeatureNameTag) {
    TestSameKindTag tag;
    // Level 0 is the leaf type. Positive levels count down from the base, with this type at 5 and
    // its parents at 4, 3 and 2, and a level beyond the leaf gives -1. Negative levels count
    // upwards from the leaf, so -1 gives the same type as 4.
    EXPECT_EQ(tag.identity(0), TestSameKindTag::s_typeNumber);
    EXPECT_EQ(tag.identity(5), TestSameKindTag::s_typeNumber);
    EXPECT_EQ(tag.identity(6), -1);
    EXPECT_EQ(tag.identity(4), TQxNameTagAttrib::s_typeNumber);
    EXPECT_EQ(tag.identity(3), TQxTagAttrib::s_typeNumber);
    EXPECT_EQ(tag.identity(2), ATTRIB_TQx::s_typeNumber);
    EXPECT_EQ(tag.identity(-1), TQxNameTagAttrib::s_typeNumber);
    EXPECT_EQ(tag.identity(-2), TQxTagAttrib::s_typeNumber);
}

TEST_F(NameTag, NewNamesEnterTheTableUnlessTheGuardIsSet) {
    auto* named = new TestSameKindTag(edges[0], Id({7}), 1);
    auto* unnamed = new TestSameKindTag(edges[1], KRVTQxFeatureIdentifier(), 1);  // empty identifier
    int token = 0, intruder = 0;
    QuickLookupRegistrationGuard::Set(&token);
    QuickLookupRegistrationGuard::Set(&intruder);  // a set guard keeps its holder
    // The guard is known by the address that set it. Clearing with another address does nothing,
    // so the guard still holds when the next tag is made.
    QuickLookupRegistrationGuard::Clear(&intruder);
    EXPECT_TRUE(QuickLookupRegistrationGuard::IsSet());
    auto* guarded = new TestSameKindTag(edges[2], Id({8}), 1);
    QuickLookupRegistrationGuard::Clear(&token);
    EXPECT_FALSE(QuickLookupRegistrationGuard::IsSet());
    (void)unnamed;
    (void)guarded;
    // One entry is left of three tags: the second has an empty identifier, and the third was made
    // while the guard was set. Clearing the guard does not register it afterwards.
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id({7}), 1), named}}), "");
}

TEST_F(NameTag, SetFeatureIdentifierReKeysTheTable) {
    auto* tag = new TestSameKindTag(faces[0], Id({7}), 1);
    tag->SetFeatureIdentifier(Id({9, 3}));
    // The comparison covers the whole table, so an entry left behind under the old identifier 7
    // would fail it as well as a missing new one.
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id({9, 3}), 1), tag}}), "");
    EXPECT_TRUE(tag->GetFeatureIdentifier() == Id({9, 3}));
}

TEST_F(NameTag, CopyNameToEntityByVariantAndTargetKind) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing and state ENTITY* as their return type, so they all
        // convert to this one pointer type and share a table.
        ENTITY* (*make)(ENTITY* owner);
        ENTITY* owner;
        bool onFace, onEdge, onVertex;
    };
    auto faceOnly = [](ENTITY* o) -> ENTITY* { return new TestFaceOnlyTag(o, Id({1}), 1); };
    auto faceOnlyAttached = [](ENTITY* o) -> ENTITY* { return new TestFaceOnlyAttachedTag(o, Id({1}), 1); };
    auto sameKind = [](ENTITY* o) -> ENTITY* { return new TestSameKindTag(o, Id({1}), 1); };
    auto allButVertex = [](ENTITY* o) -> ENTITY* { return new TestAllButVertexTag(o, Id({1}), 1); };
    auto edgeOrVertex = [](ENTITY* o) -> ENTITY* { return new TestEdgeOrVertexTag(o, Id({1}), 1); };
    auto edgeOnly = [](ENTITY* o) -> ENTITY* { return new TestEdgeOnlyTag(o, Id({1}), 1); };
    auto vertexOnly = [](ENTITY* o) -> ENTITY* { return new TestVertexOnlyTag(o, Id({1}), 1); };
    // Some variants fix the target kinds, others take them from the owner. The same-kind tag
    // reaches only edges from an edge and only faces from a face, while the all-but-vertex tag on
    // an edge reaches both.
    const Case cases[] = {
        {"face only", faceOnly, faces[0], true, false, false},
        {"face only, attached", faceOnlyAttached, faces[0], true, false, false},
        {"same kind on an edge", sameKind, edges[0], false, true, false},
        {"same kind on a face", sameKind, faces[0], true, false, false},
        {"all but vertex", allButVertex, edges[0], true, true, false},
        {"edge or vertex", edgeOrVertex, edges[0], false, true, true},
        {"edge only", edgeOnly, edges[0], false, true, false},
        {"vertex only", vertexOnly, vertices[0], false, false, true},
    };
    for (const Case& c : cases) {
        auto* tag = static_cast<TQxNameTagAttrib*>(c.make(c.owner));
        // Copying onto the entity that already holds the tag returns the tag itself, so a caller
        // must not take the result for a new object it may dispose of.
        EXPECT_EQ(tag->CopyNameToEntity(c.owner), tag) << c.what << ": its own owner";
        // The targets have index 1 while the owners have index 0, so none of them hits the
        // own-owner case.
        const struct { ENTITY* target; bool want; } targets[] = {
            {faces[1], c.onFace}, {edges[1], c.onEdge}, {vertices[1], c.onVertex}};
        for (const auto& t : targets) {
            ATTRIB* copy = tag->CopyNameToEntity(t.target);
            EXPECT_EQ(copy != nullptr, t.want) << c.what << " onto " << t.target->type_name();
            if (copy != nullptr) {
                EXPECT_EQ(copy->owner(), t.target);
                EXPECT_EQ(copy->identity(0), tag->identity(0));
                // The copy goes at once, so the following rows find the same targets without
                // names.
                copy->lose();
            }
        }
        tag->lose();
    }
    host->ClearCalls();
}

TEST_F(NameTag, CopyWithoutATargetIsDetachedAndUnregistered) {
    auto* tag = new TestFaceOnlyTag(faces[0], Id({5}), 3);
    new TestFaceOnlyTag(tag, Id({6}), 4);  // a nested name
    // With no target the copy has no owner, yet it carries the word and the nested name along.
    // Neither it nor its nested name may enter the table, and the guard must be clear again
    // afterwards.
    auto* detached = static_cast<TestFaceOnlyTag*>(tag->CopyNameToEntity(nullptr));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->owner(), nullptr);
    EXPECT_EQ(detached->Word(), 3u);
    EXPECT_EQ(detached->NestedNames().size(), 1u);
    EXPECT_FALSE(QuickLookupRegistrationGuard::IsSet());
    EXPECT_EQ(host->Table().size(), 2u);  // the original and its nested name only
    // No entity owns the detached copy, so the caller has to dispose of it, and this call is the
    // way to do so.
    TQxNameTagAttrib::DeleteDetachedCopy(detached);

    auto* attachedOnly = new TestFaceOnlyAttachedTag(faces[1], Id({5}), 3);
    EXPECT_EQ(attachedOnly->CopyNameToEntity(nullptr), nullptr);
    TQxNameTagAttrib plain(nullptr, Id({5}));
    // The base tag gives no copy at all, with a target or without one. A null result therefore has
    // to be expected from any call through the base type.
    EXPECT_EQ(plain.CopyNameToEntity(nullptr), nullptr);
    EXPECT_EQ(plain.CopyNameToEntity(faces[2]), nullptr);
}

TEST_F(NameTag, DigestOfTheIdentifierAndNestedNames) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(7, 2));
    id.push_back(KRVTQxFeatureId(0, 5));
    id.push_back(KRVTQxFeatureId(9, 0xFFFFFFFFu));
    auto* plain = new TQxNameTagAttrib(faces[0], id);
    std::vector<std::uint32_t> values;
    plain->AppendDigestValues(values, 0xFFFFFFFFu);
    // After the leading 0 come 7 and 2 from the first id. The id with feature 0 adds nothing, not
    // even its 5, and the last adds 9 alone because its second part is 0xFFFFFFFF.
    EXPECT_EQ(values, (std::vector<std::uint32_t>{0, 7, 2, 9}));

    auto* tag = new TestSameKindTag(faces[1], Id({3}), 8);
    new TestSameKindTag(tag, Id({4}), 5);
    new TestSameKindTag(tag, Id({50}), 6);           // not below the limit
    new TestSameKindTag(tag, KRVTQxFeatureIdentifier(), 7);  // empty: skipped
    values.clear();
    tag->AppendDigestValues(values, 10);
    // The tag itself gives 99, 3, 8 and the nested tag with identifier 4 gives 99, 4, 5. With the
    // limit at 10, the nested 50 is left out.
    EXPECT_EQ(values, (std::vector<std::uint32_t>{99, 3, 8, 99, 4, 5}));
}

TEST_F(NameTag, NestedEqualityWithAndWithoutDeepCompare) {
    auto* a = new TestSameKindTag(faces[0], Id({3}), 8);
    auto* b = new TestSameKindTag(faces[1], Id({3}), 8);
    EXPECT_TRUE(a->IsEqual(b));
    auto* na = new TestSameKindTag(a, Id({4}), 1);
    new TestSameKindTag(b, Id({4}), 1);
    EXPECT_FALSE(a->IsEqual(b));  // identity: different nested objects
    {
        // While this object lives, nested names are compared by content instead of by address, so
        // the two separate tags with identifier 4 and word 1 count as equal.
        TQxNameTagAttribSetDeepCompare deep;
        EXPECT_TRUE(a->IsEqual(b));
        // Changing one nested word from 1 to 2 shows that the deep comparison reads the nested
        // values and not just their number or identifiers.
        KRV::api_bracket([&] { na->SetWord(2); });
        EXPECT_FALSE(a->IsEqual(b));
    }
    EXPECT_FALSE(TQxNameTagAttribSetDeepCompare::GetDeepCompare());
    {
        TQxNameTagAttribSetDeepCompare outer;
        { TQxNameTagAttribSetDeepCompare inner; }
        // The scopes do not stack. After an inner one ends, comparisons inside the outer one are
        // back to addresses, so code that relies on deep comparison must not open a second scope
        // in between.
        EXPECT_FALSE(TQxNameTagAttribSetDeepCompare::GetDeepCompare());  // the inner end clears it
    }
}

// Edge and vertex merges decided by Select, with every service setting off.
TEST_F(NameTag, EdgeMergeDecisionTable) {
    struct Case {
        const char* what;
        bool otherHasName, sameIdentifier;
        std::uint32_t thisWord, otherWord;  // the smaller word wins Select; equal words give 0
        bool ownerDeleted, moveOnUnmatched;
        const char* wantThis;
        // "-" marks the rows without a second tag; it is never compared, as the check is skipped
        // when other is null.
        const char* wantOther;
    };
    // Words 1 and 2 let this tag win: if its owner goes it moves to X and the other is lost, and
    // if the owner stays nothing moves. Words 2 and 1 mirror that. Equal words lose both tags.
    // With different identifiers Select plays no part, and the move-on-unmatched answer puts this
    // tag on X beside the other.
    const Case cases[] = {
        {"select keeps this, owner goes", true, true, 1, 2, true, false, "X", "lost"},
        {"select keeps this, owner stays", true, true, 1, 2, false, false, "O", "X"},
        {"select takes other, owner stays", true, true, 2, 1, false, false, "lost", "O"},
        {"select takes other, owner goes", true, true, 2, 1, true, false, "O", "X"},
        {"select undecided", true, true, 3, 3, true, false, "lost", "lost"},
        {"select undecided, owner stays", true, true, 3, 3, false, false, "lost", "lost"},
        {"other feature, owner goes", true, false, 1, 2, true, false, "O", "lost"},
        {"other feature, owner stays", true, false, 1, 2, false, false, "lost", "X"},
        {"other feature, move on unmatched", true, false, 1, 2, false, true, "X", "X"},
        {"no name on other, owner goes", false, false, 1, 0, true, false, "O", "-"},
        {"no name on other, owner stays", false, false, 1, 0, false, false, "lost", "-"},
        {"no name on other, move on unmatched", false, false, 1, 0, false, true, "X", "-"},
    };
    for (const Case& c : cases) {
        // A merge moves or destroys tags, so each row works on its own block and removes it at the
        // end.
        BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        const std::vector<ENTITY*> blockEdges = Entities(block, api_get_edges);
        ENTITY* o = blockEdges[0];
        ENTITY* x = blockEdges[1];
        // Set in every row, to true or false, so that no row inherits the answer of the row
        // before.
        host->SetAnswer("MoveNameOnUnmatchedMerge", c.moveOnUnmatched);
        auto* self = new TestSameKindTag(o, Id({1}), c.thisWord);
        TestSameKindTag* other =
            c.otherHasName ? new TestSameKindTag(x, c.sameIdentifier ? Id({1}) : Id({2}), c.otherWord) : nullptr;
        self->merge_owner(x, c.ownerDeleted);
        EXPECT_EQ(Place(self, o, x), c.wantThis) << c.what;
        if (other != nullptr) {
            EXPECT_EQ(Place(other, o, x), c.wantOther) << c.what;
        }
        block->lose();
    }
}

TEST_F(NameTag, FeatureOrderMergeOfVertices) {
    host->SetAnswer("MergeVerticesByFeatureOrder", true);
    host->SetFeatureOrder({Id({1}), Id({2})});
    struct Case {
        const char* what;
        std::uint32_t thisFeature, otherFeature;
        bool ownerDeleted;
        const char* wantThis;
        const char* wantOther;
    };
    // The words are equal and the identifiers differ, so the feature order alone decides. Feature
    // 1 comes first: its tag beats feature 2's, and it moves only when the entity it sits on is
    // not the one that stays.
    const Case cases[] = {
        {"earlier feature, owner goes", 1, 2, true, "X", "lost"},
        {"earlier feature, owner stays", 1, 2, false, "O", "X"},
        {"later feature, owner stays", 2, 1, false, "lost", "O"},
        {"later feature, owner goes", 2, 1, true, "O", "X"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each row takes a fresh pair of vertices, 0 and 1 up to 6 and 7. That uses up the eight
        // corners of a block, so a fifth row would need another source.
        ENTITY* o = vertices[2 * i];
        ENTITY* x = vertices[2 * i + 1];
        auto* self = new TestSameKindTag(o, Id({c.thisFeature}), 1);
        auto* other = new TestSameKindTag(x, Id({c.otherFeature}), 1);
        self->merge_owner(x, c.ownerDeleted);
        EXPECT_EQ(Place(self, o, x), c.wantThis) << c.what;
        EXPECT_EQ(Place(other, o, x), c.wantOther) << c.what;
    }
}

TEST_F(NameTag, FaceMergeModes) {
    ENTITY* o = faces[0];
    ENTITY* x = faces[1];
    // The order is looked up by the feature of the face, so both faces need one in addition to the
    // names they carry. Here o belongs to the earlier feature and x to the later one.
    host->SetFaceFeature(static_cast<FACE*>(o), Id({1}));
    host->SetFaceFeature(static_cast<FACE*>(x), Id({2}));
    host->SetFeatureOrder({Id({1}), Id({2})});

    // Mode 1: the earlier face's name survives when its owner goes.
    host->SetFaceMergeMode(1);
    auto* self = new TestSameKindTag(o, Id({1}), 1);
    auto* other = new TestSameKindTag(x, Id({2}), 1);
    self->merge_owner(x, true);
    EXPECT_EQ(Place(self, o, x), "X");
    EXPECT_EQ(Place(other, o, x), "lost");
    EXPECT_EQ(host->CallCount("MergeAuxiliaryAttributes"), 1u);
    // Both faces must be free of names before the loop below puts new ones on them.
    self->lose();

    // Modes 0 and 2 leave the decision to the service; mode 3 leaves both names.
    for (std::uint32_t mode : {0u, 2u, 3u}) {
        host->SetFaceMergeMode(mode);
        // The counts add up over calls, so they are cleared to make the expected 0 or 1 apply to
        // this mode alone.
        host->ClearCalls();
        auto* a = new TestSameKindTag(o, Id({1}), 1);
        auto* b = new TestSameKindTag(x, Id({2}), 1);
        a->merge_owner(x, true);
        EXPECT_EQ(host->CallCount("ProcessFaceMerge"), mode == 3 ? 0u : 1u) << mode;
        EXPECT_EQ(Place(a, o, x), "O") << mode;
        EXPECT_EQ(Place(b, o, x), "X") << mode;
        a->lose();
        b->lose();
    }

    // A preview merge follows the face order only.
    host->SetFaceMergeMode(0);
    host->ClearCalls();
    // The preview state lasts as long as this object. In mode 0 the loop above saw one
    // ProcessFaceMerge call, so a count of zero now is due to the preview.
    KRVTQxPreviewCompute preview;
    auto* a = new TestSameKindTag(o, Id({1}), 1);
    a->merge_owner(x, true);
    EXPECT_EQ(host->CallCount("ProcessFaceMerge"), 0u);
}

TEST_F(NameTag, MergeWithoutAServiceChangesNothing) {
    auto* self = new TestSameKindTag(edges[0], Id({1}), 1);
    auto* other = new TestSameKindTag(edges[1], Id({1}), 2);
    // With the service in place, an equal identifier and words 1 and 2 would move this tag and
    // lose the other, as in the first row of the edge table. Without it both stay.
    TagUtil::set_tag_callbacks(nullptr);
    self->merge_owner(edges[1], true);
    EXPECT_EQ(Place(self, edges[0], edges[1]), "O");
    EXPECT_EQ(Place(other, edges[0], edges[1]), "X");
    // The host goes back in before the fixture takes the block down.
    TagUtil::set_tag_callbacks(host);
}

TEST_F(NameTag, FeatureTagFollowsMergesByItsOwnRule) {
    auto* tag = new TQxFeatureTagAttrib(faces[0], Id({1}));
    // A surviving owner keeps its feature tag to itself; the target receives one only when the
    // owner goes.
    tag->merge_owner(faces[1], false);
    EXPECT_EQ(TagUtil::GetTagAttrib(faces[1]), nullptr);
    tag->merge_owner(faces[1], true);
    tag->merge_owner(faces[1], true);  // the same feature is there already
    int count = 0;
    for (ATTRIB* a = faces[1]->attrib(); a != nullptr; a = a->next()) count += TQxFeatureTagAttrib::is_this(a);
    EXPECT_EQ(count, 1);
    // A different feature is no duplicate, so the face ends up with two feature tags, while
    // repeating the merge for feature 1 left it at one.
    auto* another = new TQxFeatureTagAttrib(faces[2], Id({2}));
    another->merge_owner(faces[1], true);
    count = 0;
    for (ATTRIB* a = faces[1]->attrib(); a != nullptr; a = a->next()) count += TQxFeatureTagAttrib::is_this(a);
    EXPECT_EQ(count, 2);
    TQxFeatureTagAttrib::Strip(nullptr);
    // Stripping starts at the body and reaches the tags on its faces.
    TQxFeatureTagAttrib::Strip(body);
    EXPECT_EQ(TagUtil::GetTagAttrib(faces[1]), nullptr);
    EXPECT_TRUE(host->Table().empty());  // feature tags never enter the table
}

TEST_F(NameTag, PrependAndUnprepend) {
    auto& tag = *new TQxTagAttrib(faces[0], Id({9}));
    KRVTQxFeatureTag lead;
    lead.push_back(KRVTQxFeatureId(5, 0xFFFFFFFFu));
    tag.PrependFeatureTag(lead);
    EXPECT_TRUE(tag.GetFeatureIdentifier() == Id({5, 9}));
    EXPECT_TRUE(tag.UnPrependFeatureTag(lead));
    EXPECT_TRUE(tag.GetFeatureIdentifier() == Id({9}));
    // The identifier is now 9 and does not begin with 5, so nothing is removed and the answer is
    // false.
    EXPECT_FALSE(tag.UnPrependFeatureTag(lead));
    KRVTQxFeatureTag longer;
    longer.push_back(KRVTQxFeatureId(9, 0xFFFFFFFFu));
    longer.push_back(KRVTQxFeatureId(4, 0xFFFFFFFFu));
    // The tag to remove may be longer than the identifier. Here 9 matches and the identifier ends
    // before the 4 is reached; that counts as a match and leaves it empty.
    EXPECT_TRUE(tag.UnPrependFeatureTag(longer));
    EXPECT_TRUE(tag.GetFeatureIdentifier().empty());
}

TEST_F(NameTag, LoseEntityOfNullDoesNothing) { TagUtil::LoseEntity(nullptr); }

TEST_F(NameTag, FeatureTagFollowsSplitsAndTrackedInstancesGoWithTheirBody) {
    // Tracking is switched on before the first tag is made, so that the scan below can find them
    // all.
    TQxFeatureTagAttrib::track_instances(1);
    auto* edge = static_cast<EDGE*>(edges[0]);
    KRV::api_bracket([&] { new TQxFeatureTagAttrib(edge, Id({4})); });
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edge, 0.5 * (edge->start_param() + edge->end_param()), piece).ok());
    TQxTagAttrib* follower = TagUtil::GetTagAttrib(piece);
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(TQxFeatureTagAttrib::is_this(follower));
    EXPECT_TRUE(follower->GetFeatureIdentifier() == Id({4}));

    BODY* other = KRV::make_block({0, 0, 0}, {1, 1, 1});
    KRV::api_bracket([&] { new TQxFeatureTagAttrib(other->lump()->shell()->face(), Id({5})); });
    int count = 0;
    // The callback captures nothing, so the counter travels through the void pointer. It returns 1
    // each time and the scan goes on: the edge, its split piece and the face of the second block
    // make three.
    TQxFeatureTagAttrib::scan_instances([](TQxFeatureTagAttrib*, void* n) { return ++*static_cast<int*>(n), 1; }, &count);
    EXPECT_EQ(count, 3);
    // The tag on the second block has to survive, which shows that the owning body is checked and
    // not just the list of instances emptied.
    TQxFeatureTagAttrib::lose_all_instances_owned_by(body);
    EXPECT_EQ(TagUtil::GetTagAttrib(edge), nullptr);
    EXPECT_EQ(TagUtil::GetTagAttrib(piece), nullptr);
    EXPECT_NE(TagUtil::GetTagAttrib(other->lump()->shell()->face()), nullptr);
    TQxFeatureTagAttrib::track_instances(0);
    other->lose();
}

TEST_F(NameTag, MergeSelectorKeepsTheFirstUnlessItsSelectTakesTheOther) {
    auto* small = new TestSameKindTag(edges[0], Id({1}), 1);
    auto* large = new TestSameKindTag(edges[1], Id({1}), 2);
    auto* same = new TestSameKindTag(edges[2], Id({1}), 2);
    EXPECT_TRUE(KRVTQxMergeSelector::Select(small, nullptr));
    // True means that the first argument is kept, even when it is null, so a caller has to check
    // for null itself.
    EXPECT_TRUE(KRVTQxMergeSelector::Select(nullptr, small));
    EXPECT_TRUE(KRVTQxMergeSelector::Select(small, large));   // 1: keep this
    EXPECT_FALSE(KRVTQxMergeSelector::Select(large, small));  // 2: take the other
    EXPECT_TRUE(KRVTQxMergeSelector::Select(large, same));    // 0: cannot choose
}
