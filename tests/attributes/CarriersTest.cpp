/*
 * Checks the attributes that carry names, tags and tool geometry between entities during an
 * operation and are left out of saved models. The tests cover type identity, what survives each
 * kind of copy, when two carriers count as the same, and who owns what a carrier points to.
 * Geometry is held through a share count that copying, losing, undo and redo must keep in balance,
 * whereas the copy holder owns a whole name tag and duplicates it. The history tests close each
 * operation with api_note_state, so that one undo or redo step covers exactly that operation. The
 * last test covers carriers that leave an embedded name on copies of their owner.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <string>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/MasterNameCarriers.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;

class Carriers : public attrib_test::NamedBlock {
protected:
    template <class T>
    static T* On(const ENTITY* e) {
        // The search uses T's own type number, so what it finds can be cast without a further
        // check. When the entity has no such attribute the result is null, which some callers test
        // for.
        return static_cast<T*>(find_leaf_attrib(e, T::s_typeNumber));
    }
    // A model copy of one attribute: the copy's owner is not in the (empty) list.
    template <class T>
    static T* CopyData(const T* source) {
        ENTITY_LIST list;
        // The copy belongs to the caller, which has to delete or lose it.
        return static_cast<T*>(source->copy_data(list));
    }
};

// The identity rule of a class at `level` over a base whose identities `base` answers.
template <class X>
void ExpectIdentityRows(const ENTITY& made, int level, const ENTITY& base, const char* what) {
    // For a class at level 4, identity(0) and identity(4) give its own number, levels 5 and 6 give
    // -1, levels 1 to 3 repeat the base's answers, and -1 gives the number of the base class.
    EXPECT_EQ(made.identity(0), X::s_typeNumber) << what;
    EXPECT_EQ(made.identity(level), X::s_typeNumber) << what;
    for (int l = level + 1; l <= 6; ++l) EXPECT_EQ(made.identity(l), -1) << what << " level " << l;
    for (int l = 1; l < level; ++l) EXPECT_EQ(made.identity(l), base.identity(l)) << what << " level " << l;
    EXPECT_EQ(made.identity(-1), base.identity(0)) << what;
    EXPECT_STREQ(made.type_name(), X::c_typeName) << what;
    EXPECT_FALSE(made.savable()) << what;
}

template <class... X>
void ExpectCarrierRows() {
    // A bare kernel tag supplies the expected answers for levels 1 to 3 of the carriers, which sit
    // at level 4.
    const ATTRIB_TAG kernelTag;
    (
        [&] {
            const X made;
            ExpectIdentityRows<X>(made, 4, kernelTag, X::c_typeName);
            EXPECT_GT(X::s_typeNumber, 0) << X::c_typeName;
        }(),
        ...);
}

} // namespace

TEST_F(Carriers, EveryCarrierAnswersItsIdentityRowsAndIsNeverSaved) {
    // The list is written by hand, so a carrier class that is not added to it gets no identity
    // check here.
    ExpectCarrierRows<TQxAttribTagBendProgenitor, TQxAttribTagContourMatchProgenitor, TQxAttribTagCornerProgenitor,
                      TQxAttribTagEmbeddedGenTag, TQxAttribTagEmbeddedName, TQxAttribTagEmbeddedOrderedGenTag,
                      TQxAttribTagEmbossProgenitor, TQxAttribTagEntityCopyHolder, TQxAttribTagExtBoolProgenitor,
                      TQxAttribTagGeneric, TQxAttribTagMultiGenTag, TQxAttribTagSliceProgenitor,
                      TQxAttribTagTaperName, TQxAttribTagSplitProgenitor, TQxAttribTagTrimProgenitor>();

    // The holder sits one level below the embedded-name carrier.
    const TQxAttribTagEmbeddedName nameCarrier;
    const TQxAttribTag_NameTagAttribCopyHolder holder;
    // The base passed here is the name carrier instead of the kernel tag, so the levels below 5
    // must answer as that carrier does.
    ExpectIdentityRows<TQxAttribTag_NameTagAttribCopyHolder>(holder, 5, nameCarrier, "holder");
    EXPECT_EQ(holder.identity(4), TQxAttribTagEmbeddedName::s_typeNumber);

    // Searched under the kernel's tag type, so no kernel tag and no other carrier matches.
    auto* generic = new TQxAttribTagGeneric(faces[0]);
    // This tag and the name carrier below are decoys on the same face; the search must still
    // return the generic carrier.
    new ATTRIB_TAG(faces[0], faces[0], 0);
    new TQxAttribTagEmbeddedName(faces[0], KRVTQxEmbeddedName(3));
    EXPECT_EQ(TQxAttribTagGeneric::FindOn(faces[0]), generic);
    // Built from an owner alone, the carrier takes that owner as its origin and 0 as its state.
    EXPECT_EQ(generic->origin(), faces[0]);
    EXPECT_EQ(generic->state(), 0);

    // A carrier in a saved model is left out of the stream.
    new TQxAttribTagSliceProgenitor(faces[1], KRVTQxSliceProgenitorId(7), edges[0], edges[1]);
    BODY* restored = attrib_test::SavedAndRestored(body);
    ASSERT_NE(restored, nullptr);
    // No attribute of any kind may appear on a restored face, so the bare kernel tag has to be
    // gone as well as the carriers.
    for (FACE* f = restored->lump()->shell()->face(); f != nullptr; f = f->next()) EXPECT_EQ(f->attrib(), nullptr);
    restored->lose();
}

TEST_F(Carriers, PayloadsSurviveEveryCopy) {
    const KRVTQxOrderCountData order(2, 3);
    auto* emboss = new TQxAttribTagEmbossProgenitor(faces[0], Tag(1, 2, 0), 44u, 2.5);
    auto* extBool = new TQxAttribTagExtBoolProgenitor(faces[0], Tag(3, 4, 0), edges[0], edges[1]);
    auto* slice = new TQxAttribTagSliceProgenitor(faces[0], KRVTQxSliceProgenitorId(7), edges[2], edges[3]);
    auto* contour = new TQxAttribTagContourMatchProgenitor(faces[0], 19, Tag(5, 6, 0), 8u);
    auto* multi = new TQxAttribTagMultiGenTag(faces[0], {Tag(1, 1, 0), Tag(2, 2, 0)});
    auto* words = new TQxAttribTagEmbeddedGenTag(faces[0], 1, 2, 3, 4, 5, order);

    auto* e2 = CopyData(emboss);
    // The plain number 44 given to the constructor is kept as an embedded name, and so is the 8 of
    // the contour carrier.
    EXPECT_EQ(e2->fields().m_name, KRVTQxEmbeddedName(44));
    EXPECT_TRUE(e2->fields().m_genTag == Tag(1, 2, 0));
    EXPECT_EQ(e2->fields().m_value, 2.5);
    auto* x2 = CopyData(extBool);
    // The edges are not in the copy list either, and the copy keeps pointing at the original ones.
    EXPECT_EQ(x2->fields().m_first, edges[0]);
    EXPECT_EQ(x2->fields().m_second, edges[1]);
    auto* s2 = CopyData(slice);
    EXPECT_EQ(s2->fields().m_first, edges[2]);
    EXPECT_EQ(s2->fields().m_second, edges[3]);
    EXPECT_EQ(s2->fields().m_id.GetNodeId(), 7u);
    auto* c2 = CopyData(contour);
    EXPECT_EQ(c2->fields().m_number, 19u);
    EXPECT_EQ(c2->fields().m_name, KRVTQxEmbeddedName(8));
    // The last two carriers go through make_copy, the route used for undo snapshots, whose result
    // has to be cast back to the carrier type.
    auto* m2 = static_cast<TQxAttribTagMultiGenTag*>(multi->make_copy());
    ASSERT_EQ(m2->fields().m_genTags.size(), 2u);
    EXPECT_TRUE(m2->fields().m_genTags[1] == Tag(2, 2, 0));
    auto* w2 = static_cast<TQxAttribTagEmbeddedGenTag*>(words->make_copy());
    EXPECT_EQ(w2->fields().m_w5, 5u);
    EXPECT_TRUE(w2->fields().m_orderCount == order);
    // The origin is copied along with the payload.
    EXPECT_EQ(w2->origin(), faces[0]);
    // The copies are not attached to the model, so the test deletes them itself.
    for (ENTITY* copy : std::vector<ENTITY*>{e2, x2, s2, c2, m2, w2}) delete copy;

    // The owner kind comes from the owner; the default is the null name and kind 0.
    const TQxAttribTagEmbeddedName none;
    EXPECT_TRUE(none.fields().m_name.IsNull());
    EXPECT_EQ(none.fields().m_ownerKind, 0u);
    ENTITY* coedge = static_cast<EDGE*>(edges[0])->coedge();
    // Faces, edges and vertices give 1, 2 and 3. A coedge and a body give 0, the same as a carrier
    // without an owner.
    const std::vector<std::pair<ENTITY*, std::uint32_t>> kinds = {
        {faces[0], 1}, {edges[0], 2}, {vertices[0], 3}, {coedge, 0}, {body, 0}};
    for (const auto& [owner, kind] : kinds)
        EXPECT_EQ((new TQxAttribTagEmbeddedName(owner, KRVTQxEmbeddedName(1)))->fields().m_ownerKind, kind);
}

TEST_F(Carriers, SameContentByEachClassRule) {
    auto* generic = new TQxAttribTagGeneric(faces[0]);
    auto* genericElsewhere = new TQxAttribTagGeneric(edges[0]);
    auto* nameOnFace = new TQxAttribTagEmbeddedName(faces[0], KRVTQxEmbeddedName(5));
    auto* nameOnOtherFace = new TQxAttribTagEmbeddedName(faces[1], KRVTQxEmbeddedName(5));
    auto* otherName = new TQxAttribTagEmbeddedName(faces[1], KRVTQxEmbeddedName(6));
    auto* nameOnEdge = new TQxAttribTagEmbeddedName(edges[0], KRVTQxEmbeddedName(5));
    // The taper carriers sit on different faces on purpose: the owner face plays no part in the
    // comparison, while the second name and the entity each do.
    auto* taper = new TQxAttribTagTaperName(faces[0], KRVTQxEmbeddedName(1), 2u, edges[0]);
    auto* taperSame = new TQxAttribTagTaperName(faces[1], KRVTQxEmbeddedName(1), 2u, edges[0]);
    auto* taperOtherEntity = new TQxAttribTagTaperName(faces[1], KRVTQxEmbeddedName(1), 2u, edges[1]);
    auto* taperOtherSecond = new TQxAttribTagTaperName(faces[1], KRVTQxEmbeddedName(1), 3u, edges[0]);
    auto* held = new TQxAttribTagEntityCopyHolder();
    auto* heldToo = new TQxAttribTagEntityCopyHolder();
    struct Case {
        const char* what;
        bool same;
        bool answer;
    };
    // The answers are worked out while the table is built. A generic and a name carrier are
    // compared in both directions, because each class applies its own rule and both must refuse
    // the other.
    const Case cases[] = {
        {"generic, other owner", true, generic->IsSameContent(genericElsewhere)},
        {"generic against a name carrier", false, generic->IsSameContent(nameOnFace)},
        {"name, same name and kind", true, nameOnFace->IsSameContent(nameOnOtherFace)},
        {"name, other name", false, nameOnFace->IsSameContent(otherName)},
        {"name on a face against one on an edge", false, nameOnFace->IsSameContent(nameOnEdge)},
        {"name against a generic", false, nameOnFace->IsSameContent(generic)},
        {"taper, same names and entity", true, taper->IsSameContent(taperSame)},
        {"taper, other entity", false, taper->IsSameContent(taperOtherEntity)},
        {"taper, other second name", false, taper->IsSameContent(taperOtherSecond)},
        {"entity holders, both null", true, held->IsSameContent(heldToo)},
        {"entity holder against a generic", false, held->IsSameContent(generic)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.answer, c.same) << c.what;
    // The entity holders were made without an owner, so the test has to delete them.
    delete held;
    delete heldToo;
}

// ---- tool geometry

TEST_F(Carriers, GeometryCarriersHoldOneShareFromConstructionToLose) {
    CURVE* curve = static_cast<EDGE*>(edges[0])->geometry();
    SURFACE* surface = static_cast<FACE*>(faces[0])->geometry();
    // The edge and the face already hold shares of their geometry, so every later check is
    // relative to the counts taken here.
    const int curveUses = curve->use_count();
    const int surfaceUses = surface->use_count();

    auto* trim = new TQxAttribTagTrimProgenitor(edges[0], KRVTQxTrimProgenitorId(), curve, surface, true, 0xFFFFFFFFu);
    EXPECT_EQ(curve->use_count(), curveUses + 1);
    EXPECT_EQ(surface->use_count(), surfaceUses + 1);
    EXPECT_TRUE(curve->owners().contains(trim));

    // An undo snapshot holds the pointers without a share; a model copy takes one.
    auto* snapshot = static_cast<TQxAttribTagTrimProgenitor*>(trim->make_copy());
    EXPECT_EQ(snapshot->fields().m_curve, curve);
    // The largest 32-bit value was passed in, so a narrower field or a lossy conversion on the way
    // would show here.
    EXPECT_EQ(snapshot->fields().m_orientation, 0xFFFFFFFFu);
    EXPECT_EQ(curve->use_count(), curveUses + 1);
    // The snapshot took no share and must give none back. If deleting it lowered the count, the
    // check for curveUses + 2 after the next copy would fail.
    delete snapshot;
    auto* copy = CopyData(trim);
    EXPECT_TRUE(copy->fields().m_flag);
    EXPECT_EQ(copy->fields().m_orientation, 0xFFFFFFFFu);
    EXPECT_EQ(curve->use_count(), curveUses + 2);
    EXPECT_TRUE(curve->owners().contains(copy));
    // Losing the copy returns its own share, so the count falls from curveUses + 2 to curveUses +
    // 1 and the source keeps its hold.
    copy->lose();
    EXPECT_EQ(curve->use_count(), curveUses + 1);

    // A copy onto itself keeps its one share.
    ENTITY_LIST list;
    // The source already holds these pointers. A second share taken here would be left over after
    // the single lose below.
    trim->copy_pointers_under_this(list);
    EXPECT_EQ(curve->use_count(), curveUses + 1);

    trim->lose();
    EXPECT_FALSE(curve->owners().contains(trim));
    EXPECT_EQ(curve->use_count(), curveUses);
    EXPECT_EQ(surface->use_count(), surfaceUses);
    // The edge still has its curve, since the carrier gave up no more than its own share.
    EXPECT_EQ(static_cast<EDGE*>(edges[0])->geometry(), curve);

    // Without geometry nothing is asked of any owner list.
    auto* bare = new TQxAttribTagSplitProgenitor(edges[1], KRVTQxSplitProgenitorId(), nullptr, nullptr, false);
    delete CopyData(bare);
    // A carrier with null geometry must get through copying, rolling and losing without touching
    // an owner list.
    bare->roll_notify(1, nullptr);
    bare->roll_notify(3, nullptr);
    bare->lose();
}

TEST_F(Carriers, TrimCarrierEntityTypeInTheOwnerKindCoding) {
    using K = KRVTQxTrimProgenitorId;
    struct Case {
        K::EEntityType stored;
        std::uint32_t asked;
        bool answer;
    };
    // The asked codes 1, 2 and 3 stand for face, edge and vertex. Codes 0 and 4 match nothing, and
    // 0 is refused even when the stored type is eNoEntity.
    const Case cases[] = {
        {K::eFace, 1, true},   {K::eFace, 3, false},  {K::eEdge, 2, true}, {K::eVertex, 3, true},
        {K::eVertex, 1, false}, {K::eFace, 0, false}, {K::eFace, 4, false}, {K::eNoEntity, 0, false},
    };
    for (const Case& c : cases) {
        // The carrier has no owner, so the answer can come from nothing but the type stored in its
        // id.
        const TQxAttribTagTrimProgenitor carrier(nullptr, K(KRVTQxEmbeddedName(1), c.stored), nullptr, nullptr, false, 0);
        EXPECT_EQ(carrier.IsEntityType(c.asked), c.answer) << c.stored << " asked " << c.asked;
    }
}

// These tests need a history stream to undo and redo in, which this fixture supplies along with
// the block.
class CarriersInHistory : public attrib_test::BlockInHistory {};

TEST_F(CarriersInHistory, RollsReleaseAndRetakeTheShareOnce) {
    BODY* block = static_cast<BODY*>(bodies[0]);
    EDGE* edge = block->lump()->shell()->face()->loop()->start()->edge();
    CURVE* curve = edge->geometry();
    const int uses = curve->use_count();
    TQxAttribTagSplitProgenitor* split = nullptr;
    // The carrier is created inside a bracket and the state is noted afterwards, so the undo below
    // takes back its creation and nothing else.
    ASSERT_TRUE(KRV::api_bracket([&] {
                    split = new TQxAttribTagSplitProgenitor(edge, KRVTQxSplitProgenitorId(), curve, nullptr, true);
                }).ok());
    api_note_state(stream);
    ASSERT_EQ(curve->use_count(), uses + 1);

    // The second round catches a share that is leaked or returned twice while rolling, because the
    // count would then drift away from uses and uses + 1.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(api_undo(1, stream).ok());
        EXPECT_EQ(curve->use_count(), uses);
        EXPECT_FALSE(curve->owners().contains(split));
        ASSERT_TRUE(api_redo(1, stream).ok());
        EXPECT_EQ(curve->use_count(), uses + 1);
        EXPECT_TRUE(curve->owners().contains(split));
    }

    // Losing it and undoing the lose brings the one share back.
    ASSERT_TRUE(KRV::api_bracket([&] { split->lose(); }).ok());
    api_note_state(stream);
    // The lose returns the share at once, before any undo takes place.
    EXPECT_EQ(curve->use_count(), uses);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(curve->use_count(), uses + 1);
    EXPECT_TRUE(curve->owners().contains(split));
}

// ---- the copy holder

TEST_F(Carriers, HolderCopiesHoldTheirOwnEqualCopy) {
    auto* name = new TQxBaseTagAttrib(faces[0], Id(4), 12);
    // A null target gives a copy of the name without an owner. The holder takes that copy over,
    // while the original stays on its face.
    auto* detached = static_cast<TQxNameTagAttrib*>(name->CopyNameToEntity(nullptr));
    ASSERT_NE(detached, nullptr);
    auto* holder = new TQxAttribTag_NameTagAttribCopyHolder(faces[1], KRVTQxEmbeddedName(9), detached);
    EXPECT_EQ(holder->GetHeldNameTag(), detached);
    EXPECT_EQ(holder->fields().m_held, detached);
    // The holder's own fields() hides the one of its base, so the base class has to be named. The
    // kind is 1 because the owner is a face.
    EXPECT_EQ(holder->TQxAttribTagEmbeddedName::fields().m_ownerKind, 1u);

    auto* byModel = CopyData(holder);
    auto* snapshot = static_cast<TQxAttribTag_NameTagAttribCopyHolder*>(holder->make_copy());
    // Unlike shared geometry, the held tag is duplicated by both kinds of copy, the snapshot
    // included. Each copy can therefore be deleted without taking the source's tag with it.
    for (auto* copy : {byModel, snapshot}) {
        ASSERT_NE(copy->GetHeldNameTag(), nullptr);
        EXPECT_NE(copy->GetHeldNameTag(), detached);
        EXPECT_TRUE(copy->GetHeldNameTag()->IsEqual(detached));
        EXPECT_EQ(copy->TQxAttribTagEmbeddedName::fields().m_name, KRVTQxEmbeddedName(9));
        EXPECT_TRUE(copy->IsSameContent(holder));
    }
    EXPECT_EQ(holder->GetHeldNameTag(), detached);
    delete snapshot;
    delete byModel;

    // A copy onto itself swaps its held tag for an equal one.
    ENTITY_LIST list;
    holder->copy_pointers_under_this(list);
    ASSERT_NE(holder->GetHeldNameTag(), nullptr);
    // The held tag may no longer be the object that detached points to, so the comparison is made
    // with the original name.
    EXPECT_TRUE(holder->GetHeldNameTag()->IsEqual(name));
}

TEST_F(Carriers, HolderSameContentNeedsEqualHeldTagsAndNames) {
    auto* name = new TQxBaseTagAttrib(faces[0], Id(4), 12);
    auto* other = new TQxBaseTagAttrib(faces[0], Id(4), 13);
    // Every holder gets a fresh copy, because a holder owns its tag and two of them must not share
    // one.
    auto held = [](TQxNameTagAttrib* tag) { return static_cast<TQxNameTagAttrib*>(tag->CopyNameToEntity(nullptr)); };
    auto* a = new TQxAttribTag_NameTagAttribCopyHolder(faces[1], KRVTQxEmbeddedName(9), held(name));
    auto* sameHeld = new TQxAttribTag_NameTagAttribCopyHolder(faces[2], KRVTQxEmbeddedName(9), held(name));
    auto* otherName = new TQxAttribTag_NameTagAttribCopyHolder(faces[2], KRVTQxEmbeddedName(8), held(name));
    auto* otherHeld = new TQxAttribTag_NameTagAttribCopyHolder(faces[2], KRVTQxEmbeddedName(9), held(other));
    // The name is still 9, so the missing tag is the one thing that sets this holder apart from a.
    auto* empty = new TQxAttribTag_NameTagAttribCopyHolder(faces[2], KRVTQxEmbeddedName(9), nullptr);
    auto* emptyToo = new TQxAttribTag_NameTagAttribCopyHolder(faces[3], KRVTQxEmbeddedName(9), nullptr);
    // Same name and same owner kind as the holders; the refusal has to come from the class.
    auto* plain = new TQxAttribTagEmbeddedName(faces[2], KRVTQxEmbeddedName(9));
    struct Case {
        const char* what;
        bool same;
        bool answer;
    };
    const Case cases[] = {
        {"equal held tags and names", true, a->IsSameContent(sameHeld)},
        {"equal held tags, other names", false, a->IsSameContent(otherName)},
        {"other held tags", false, a->IsSameContent(otherHeld)},
        {"a plain name carrier of the same name", false, a->IsSameContent(plain)},
        {"one without a held tag", false, a->IsSameContent(empty)},
        {"without one against one with", false, empty->IsSameContent(a)},
        {"both without", true, empty->IsSameContent(emptyToo)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.answer, c.same) << c.what;

    // Copies of a holder without a held tag hold nothing either.
    auto* copy = CopyData(empty);
    EXPECT_EQ(copy->GetHeldNameTag(), nullptr);
    delete copy;
}

TEST_F(Carriers, HolderWithoutHistoryDeletesItsTagWithItself) {
    // Sanitized builds report the held tag if the holder leaks it.
    auto* name = new TQxBaseTagAttrib(faces[0], Id(4), 12);
    // With logging off, neither the copied tag nor the holder is recorded in a history. The
    // original name was made before this and is not affected.
    set_logging(0);
    auto* detached = static_cast<TQxNameTagAttrib*>(name->CopyNameToEntity(nullptr));
    auto* holder = new TQxAttribTag_NameTagAttribCopyHolder(nullptr, KRVTQxEmbeddedName(9), detached);
    set_logging(1);
    // Confirms the condition this test depends on: a held tag outside any history is deleted
    // together with its holder.
    EXPECT_FALSE(TQxNameTagAttrib::HasHistory(detached));
    delete holder;
}

TEST_F(CarriersInHistory, LosingAHolderLosesAHeldTagThatIsInAHistory) {
    BODY* block = static_cast<BODY*>(bodies[0]);
    FACE* face = block->lump()->shell()->face();
    TQxAttribTag_NameTagAttribCopyHolder* holder = nullptr;
    TQxNameTagAttrib* held = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    // Copied with logging on, so that the held tag is recorded in the history.
                    auto* name = new TQxBaseTagAttrib(face, Id(4), 12);
                    held = static_cast<TQxNameTagAttrib*>(name->CopyNameToEntity(nullptr));
                    holder = new TQxAttribTag_NameTagAttribCopyHolder(face, KRVTQxEmbeddedName(9), held);
                }).ok());
    api_note_state(stream);
    // The rest of the test applies to a recorded tag, so it stops here if the tag did not get into
    // the history.
    ASSERT_TRUE(TQxNameTagAttrib::HasHistory(held));
    ASSERT_TRUE(KRV::api_bracket([&] { holder->lose(); }).ok());
    // The tag is marked as lost and not deleted, which is why the pointer can still be read here
    // and the undo can bring it back.
    EXPECT_TRUE(held->is_lost());
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_FALSE(held->is_lost());
    // The undo restores the very same tag object, not an equal copy of it.
    EXPECT_EQ(holder->GetHeldNameTag(), held);
    EXPECT_EQ(Mismatch(), "");
}

// ---- never-saved name carriers on the master attribute

TEST_F(Carriers, MasterNameCarriersPutAnEmbeddedNameOnCopiesOnly) {
    struct Case {
        const char* what;
        ATTRIB* carrier;
        ENTITY* copy;
        bool putsName;
        std::uint32_t kind;
    };
    // Name 7 reaches an edge as kind 2 and a face as kind 1. Nothing is put on the copy when the
    // name is null, when the carrier is the offset one, or when the copy is a body; the kind in
    // those rows is not read.
    const Case cases[] = {
        {"thicken on an edge", new TQxAttribTagThickenName(edges[0], KRVTQxEmbeddedName(7)), edges[1], true, 2},
        {"mid-surface on a face", new TQxAttribTagMidSurfaceName(faces[0], KRVTQxEmbeddedName(7)), faces[1], true, 1},
        {"mid-surface, null name", new TQxAttribTagMidSurfaceName(faces[2], KRVTQxEmbeddedName()), faces[3], false, 0},
        {"offset", new TQxAttribTagOffsetName(vertices[0], KRVTQxEmbeddedName(7)), vertices[1], false, 0},
        {"mid-surface onto a body", new TQxAttribTagMidSurfaceName(faces[4], KRVTQxEmbeddedName(7)), body, false, 0},
    };
    for (const Case& c : cases) {
        // Called directly, with an existing entity playing the part of the copy.
        c.carrier->copy_owner(c.copy);
        auto* put = On<TQxAttribTagEmbeddedName>(c.copy);
        EXPECT_EQ(put != nullptr, c.putsName) << c.what;
        if (put != nullptr) {
            EXPECT_EQ(put->fields().m_name, KRVTQxEmbeddedName(7)) << c.what;
            EXPECT_EQ(put->fields().m_ownerKind, c.kind) << c.what;
        }
        // The carrier does not follow its owner to the copy; at most a plain embedded name arrives
        // there.
        EXPECT_EQ(find_leaf_attrib(c.copy, c.carrier->identity(0)), nullptr) << c.what;
        EXPECT_FALSE(c.carrier->savable()) << c.what;
    }

    // The offset carrier follows no split and no merge either.
    auto* offset = new TQxAttribTagOffsetName(edges[5], KRVTQxEmbeddedName(3));
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[5]), 0.5, piece).ok());
    EXPECT_EQ(piece->attrib(), nullptr);
    // Even when told that its edge merges with another, the carrier stays on edges[5].
    offset->merge_owner(edges[6], true);
    EXPECT_EQ(offset->owner(), edges[5]);
    EXPECT_EQ(On<TQxAttribTagThickenName>(edges[0])->fields().m_ownerKind, 2u);

    // Two classes under one type name, each with a number of its own.
    const KRVTQxEmbeddedNameMidSurfaceAttrib same;
    EXPECT_STREQ(same.type_name(), TQxAttribTagMidSurfaceName::c_typeName);
    // The type name cannot tell these two classes apart, so code that has to distinguish them must
    // use the number at level 3.
    EXPECT_NE(same.identity(3), TQxAttribTagMidSurfaceName::s_typeNumber);
    EXPECT_EQ(same.identity(3), KRVTQxEmbeddedNameMidSurfaceAttrib::s_typeNumber);
}
