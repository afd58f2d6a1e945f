/*
 * Exercises the attributes that carry weld names on a block's faces and edges: what a carrier
 * records about its owner, when two carriers count as equal, and what becomes of them when
 * entities are copied, split, merged or saved. The fixture registers the attribute types before a
 * test body runs. The merge rule is tested twice, by calling the carrier's own merge method and
 * through the kernel operation that triggers it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/WeldNameCarriers.h"
#include "tests/attributes/AttribTestValues.h"

namespace {

using Name = KRVTQxEmbeddedName;

class WeldNameCarriers : public attrib_test::NamedBlock {
protected:
    void SetUp() override {
        attrib_test::NamedBlock::SetUp();
        TQxRegisterAttributeTypes();
    }
    // Collects the carriers in the order FindOn and FindNextOn yield them, so a test can check
    // their number as well as their content. The vector owns nothing, and an entity without a
    // carrier gives an empty one.
    static std::vector<TQxAttribTagWeldName*> On(const ENTITY* e) {
        std::vector<TQxAttribTagWeldName*> all;
        for (TQxAttribTagWeldName* c = TQxAttribTagWeldName::FindOn(e); c != nullptr; c = TQxAttribTagWeldName::FindNextOn(c))
            all.push_back(c);
        return all;
    }
};

} // namespace

TEST_F(WeldNameCarriers, TagCarriersKnowTheirOwnerKindOriginAndContent) {
    auto* fillet = new TQxAttribTagFilletWeldName(edges[0], Name(5), 1);
    EXPECT_EQ(fillet->origin(), nullptr);
    EXPECT_TRUE(fillet->IsOfEntityKind(2));
    EXPECT_EQ(fillet->GetComponent(), 1);
    EXPECT_EQ(fillet->GetName(), Name(5));
    EXPECT_FALSE(fillet->savable());
    const TQxAttribTagFilletWeldName defaults;
    EXPECT_EQ(defaults.GetComponent(), -1);
    EXPECT_TRUE(defaults.GetName().IsNull() && defaults.IsOfEntityKind(0));

    auto* gap = new TQxAttribTagGapWeldName(faces[0], Name(), Name(6), 1, 0);
    // The fillet carrier's origin is null, but the gap carrier reports the entity it was built on.
    // Owner kind is 1 for a face and 2 for an edge.
    EXPECT_EQ(gap->origin(), faces[0]);
    EXPECT_EQ(gap->fields().m_ownerKind, 1u);
    EXPECT_EQ(TQxAttribTagGapWeldName::FindOn(faces[0]), gap);
    EXPECT_EQ(TQxAttribTagFilletWeldName::FindOn(faces[0]), nullptr);

    struct Case {
        ATTRIB_TAG* a;
        ATTRIB_TAG* b;
        bool same;
    };
    const std::uint64_t value = 0x3FF0000000000000u;
    // Unequal rows differ from a matching pair in one respect: component, owner kind or class, and
    // for gaps also the lowest payload bit (value ^ 1u) or Name(5) sitting in the second name
    // instead of the first. Keep the row order: cases[4], a gap with a non-zero payload, is used
    // again for the copy check.
    const Case cases[] = {
        {new TQxAttribTagFilletWeldName(edges[1], Name(5), 1), new TQxAttribTagFilletWeldName(edges[2], Name(5), 1), true},
        {new TQxAttribTagFilletWeldName(edges[1], Name(5), 1), new TQxAttribTagFilletWeldName(edges[2], Name(5), 2), false},
        {new TQxAttribTagFilletWeldName(edges[1], Name(5), 1), new TQxAttribTagFilletWeldName(faces[1], Name(5), 1), false},
        {new TQxAttribTagFilletWeldName(edges[1], Name(5), 1), new TQxAttribTagGapWeldName(edges[2], Name(5), Name(), 1, 0), false},
        {new TQxAttribTagGapWeldName(edges[1], Name(5), Name(), 1, value),
         new TQxAttribTagGapWeldName(edges[2], Name(5), Name(), 1, value), true},
        {new TQxAttribTagGapWeldName(edges[1], Name(5), Name(), 1, value),
         new TQxAttribTagGapWeldName(edges[2], Name(5), Name(), 1, value ^ 1u), false},
        {new TQxAttribTagGapWeldName(edges[1], Name(5), Name(), 1, value),
         new TQxAttribTagGapWeldName(edges[2], Name(5), Name(), -1, value), false},
        {new TQxAttribTagGapWeldName(edges[1], Name(5), Name(), 1, value),
         new TQxAttribTagGapWeldName(edges[2], Name(), Name(5), 1, value), false},
        {new TQxAttribTagGapWeldName(edges[1], Name(5), Name(), 1, value),
         new TQxAttribTagFilletWeldName(edges[2], Name(5), 1), false},
    };
    for (const Case& c : cases) {
        // The left side is cast to its concrete class, so a row that starts with anything but a
        // fillet or gap carrier would get a wrong cast. The right side may be of either class.
        const bool same = TQxAttribTagFilletWeldName::is_this(c.a)
                              ? static_cast<TQxAttribTagFilletWeldName*>(c.a)->IsSameContent(c.b)
                              : static_cast<TQxAttribTagGapWeldName*>(c.a)->IsSameContent(c.b);
        EXPECT_EQ(same, c.same) << c.a->type_name() << " " << c.b->type_name();
    }

    // Model copies carry the payload bit for bit.
    ENTITY_LIST list;
    auto* copy = static_cast<TQxAttribTagGapWeldName*>(cases[4].a->copy_data(list));
    EXPECT_TRUE(copy->IsSameContent(cases[4].a));
    delete copy;
}

TEST_F(WeldNameCarriers, WeldNameCopiesItselfOntoCopiesAndSplitPieces) {
    auto* named = new TQxAttribTagWeldName(faces[0], Name(7), 3);
    new TQxAttribTagWeldName(faces[1], Name(), 3);
    EXPECT_EQ(named->GetOwnerKind(), 1u);
    EXPECT_FALSE(named->savable());

    // One of three copies leaves a carrier: a null name is not passed on, and a face's carrier
    // does not go onto a lump.
    copy_attrib(faces[0], faces[2]);
    copy_attrib(faces[1], faces[3]);
    copy_attrib(faces[0], body->lump());
    ASSERT_EQ(On(faces[2]).size(), 1u);
    EXPECT_EQ(On(faces[2])[0]->GetName(), Name(7));
    EXPECT_EQ(On(faces[2])[0]->GetFaceType(), 3u);
    EXPECT_TRUE(On(faces[3]).empty());
    EXPECT_TRUE(On(body->lump()).empty());
    EXPECT_EQ(TQxAttribTagEmbeddedName::FindOn(faces[2]), nullptr);

    new TQxAttribTagWeldName(edges[0], Name(8), 4);
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edges[0], 0.5 * (edges[0]->start_param() + edges[0]->end_param()), piece).ok());
    ASSERT_EQ(On(piece).size(), 1u);
    EXPECT_EQ(On(piece)[0]->GetOwnerKind(), 2u);
    EXPECT_EQ(On(piece)[0]->GetName(), Name(8));

    // A saved model leaves the carriers out.
    BODY* back = attrib_test::SavedAndRestored(body);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(On(TQxListed<FACE>(back, api_get_faces)[0]).empty());
    back->lose();
}

TEST_F(WeldNameCarriers, WeldNameMergeMovesUnlessTheSurvivorHasAnEqual) {
    struct Case {
        bool survivorHasEqual;
        bool ownerDeleted;
        bool moves;
    };
    // The survivor holds Name(7) to be equal and Name(9) to differ. In the last row nothing equal
    // is in the way, yet the carrier stays on e[0] because its owner is not being deleted.
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        BODY* block = KRV::make_block({2, 0, 0}, {3, 1, 1});
        const auto e = TQxListed<EDGE>(block, api_get_edges);
        auto* carrier = new TQxAttribTagWeldName(e[0], Name(7), 3);
        new TQxAttribTagWeldName(e[1], c.survivorHasEqual ? Name(7) : Name(9), 3);
        if (c.ownerDeleted)
            carrier->merge_owner(e[1], true);
        else
            carrier->merge_owner(e[1], false);
        EXPECT_EQ(carrier->owner(), c.moves ? e[1] : e[0]) << c.survivorHasEqual << c.ownerDeleted;
        block->lose();
    }
    // Equality: the object itself, or equal name, owner kind and face type.
    auto* a = new TQxAttribTagWeldName(edges[0], Name(7), 3);
    EXPECT_TRUE(a->IsEqual(a));
    EXPECT_TRUE(a->IsEqual(new TQxAttribTagWeldName(edges[1], Name(7), 3)));
    EXPECT_FALSE(a->IsEqual(new TQxAttribTagWeldName(edges[2], Name(7), 4)));
    EXPECT_FALSE(a->IsEqual(new TQxAttribTagWeldName(faces[0], Name(7), 3)));
    EXPECT_FALSE(a->IsEqual(new TQxAttribTagMidSurfaceName(edges[3], Name(7))));
}

// Through the kernel's edge merge: the deleted edge's carrier moves unless the survivor
// already has an equal one.
TEST_F(WeldNameCarriers, WeldNameInAKernelMerge) {
    for (bool equalOnSurvivor : {false, true}) {
        BODY* block = KRV::make_block({2, 0, 0}, {3, 1, 1});
        EDGE* survivor = TQxListed<EDGE>(block, api_get_edges)[0];
        EDGE* deleted = nullptr;
        ASSERT_TRUE(api_split_edge(survivor, 0.5 * (survivor->start_param() + survivor->end_param()), deleted).ok());
        // Name the edges after the split, since a split copies a carrier onto the new piece and
        // would spoil the count. Name(9) on the survivor ends with 2 carriers there, Name(7) with
        // 1.
        new TQxAttribTagWeldName(deleted, Name(7), 3);
        new TQxAttribTagWeldName(survivor, Name(equalOnSurvivor ? 7 : 9), 3);
        ASSERT_TRUE(api_merge_edges(survivor, deleted).ok());
        EXPECT_EQ(On(survivor).size(), equalOnSurvivor ? 1u : 2u);
        block->lose();
    }
}
