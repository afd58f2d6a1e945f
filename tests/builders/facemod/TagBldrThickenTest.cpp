/*
 * Checks how the thicken and mid-surface builders hang name carriers on a face's edges and
 * vertices and take them away again, and how the thicken progenitor builder picks the name for a
 * new carrier. It also covers when a feature counts as having named an entity, and how the name
 * index groups tags. The carrier tests run through one table of callbacks, so the same steps are
 * asked of both builders. Loops over cases call Fresh() first, which replaces host, bench and
 * sheet, so an entity pointer taken before that call must not be used after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "attributes/EmbossTagAttrib.h"
#include "attributes/MasterNameCarriers.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/facemod/ThickenTestFixture.h"

namespace {

using namespace thicken_test;

// The protected members, for the cases that reach them directly.
class OpenThicken : public TQxTagBldrThickenSolid {
public:
    using TQxTagBldrThickenSolid::TQxTagBldrThickenSolid;
    using TQxTagBldrThicken::InsertNameAttributes;
    using TQxTagBldrThicken::isEntityNamed;
};

// Counts the name builder's answers.
class CountingNames : public TQxMapNameBuilder {
public:
    KRVTQxEmbeddedName GetEmbeddedName(ENTITY* entity) override {
        // Counted before the lookup, so an entity whose name comes back null counts as well.
        ++asked;
        return TQxMapNameBuilder::GetEmbeddedName(entity);
    }
    int asked = 0;
};

// The carriers each family hangs before the operation and takes away after it.
struct CarrierFamily {
    const char* name;
    // Attach and remove each set up a short-lived builder around the name builder they are given.
    // Nothing passes from one to the other except what hangs on the entities.
    std::function<bool(FACE*, KRVTQxEmbeddedNameBuilder*)> attach;
    std::function<bool(ENTITY*, KRVTQxEmbeddedNameBuilder*)> remove;
    bool (*has)(ENTITY*);
    // The family's own carrier on the entity, and its name.
    std::function<const TQxMasterNameCarrierFields*(const ENTITY*)> own;
    // A carrier the family's remove also takes besides the embedded-name one (or none).
    std::function<void(ENTITY*)> hangOther;
    // Always false for a family without a second carrier, so the shared test can ask it of either
    // family.
    std::function<bool(const ENTITY*)> hasOther;
    // Whether HasAttribTagEmbeddedName counts the family's own carriers.
    bool ownCounts;
};

template <class C>
const TQxMasterNameCarrierFields* OwnCarrier(const ENTITY* e) {
    // Null means the entity has no carrier of class C. Handing out the common fields lets one test
    // compare names and owner kinds without knowing the carrier's class.
    const C* c = C::FindLeafOn(e);
    return c != nullptr ? &c->fields() : nullptr;
}

const std::vector<CarrierFamily>& Families() {
    // Built on the first call and kept for the whole run. The callbacks capture nothing, so the
    // table stays valid when Fresh() replaces the sheet.
    static const std::vector<CarrierFamily> families = {
        {"thicken",
         [](FACE* f, KRVTQxEmbeddedNameBuilder* n) {
             TQxTagBldrThickenSolid b(6, OurFeature(), n, false, false, false);
             return TQxTagBldrThicken::s_AttachEmbeddedNameAttributes(&b, f);
         },
         [](ENTITY* e, KRVTQxEmbeddedNameBuilder* n) {
             TQxTagBldrThickenSolid b(6, OurFeature(), n, false, false, false);
             return TQxTagBldrThicken::s_RemoveEmbeddedNameAttributes(&b, e);
         },
         &TQxTagBldrThicken::HasAttribTagEmbeddedName, &OwnCarrier<TQxAttribTagThickenName>,
         [](ENTITY* e) { new TQxEmbossImprintTagAttrib(e, KRVTQxGenTag(), 0, 0.0); },
         [](const ENTITY* e) { return TQxEmbossImprintTagAttrib::FindLeafOn(e) != nullptr; }, false},
        {"mid-surface",
         [](FACE* f, KRVTQxEmbeddedNameBuilder* n) {
             TQxTagBldrMidSurface b(33, OurFeature(), n);
             return TQxTagBldrMidSurface::s_AttachEmbeddedNameAttributes(&b, f);
         },
         [](ENTITY* e, KRVTQxEmbeddedNameBuilder* n) {
             TQxTagBldrMidSurface b(33, OurFeature(), n);
             return TQxTagBldrMidSurface::s_RemoveEmbeddedNameAttributes(&b, e);
         },
         &TQxTagBldrMidSurface::HasAttribTagEmbeddedName, &OwnCarrier<TQxAttribTagMidSurfaceName>,
         [](ENTITY*) {}, [](const ENTITY*) { return false; }, true},
    };
    return families;
}

// ---- carriers

TEST_F(ThickenTest, CarriersGoOnEdgesThenVerticesAndAllGoAgain) {
    for (const CarrierFamily& family : Families()) {
        SCOPED_TRACE(family.name);
        // A new sheet for each family, so that carriers left by the first cannot be taken for the
        // second's.
        Fresh();
        CountingNames names;
        // A copy of the sheet's names with its own counter, which starts at zero for each family.
        names.names = sheet->names.names;
        names.names.erase(sheet->inputEdges[1]); // a null name still gives a carrier
        FACE* face = sheet->input;
        EXPECT_TRUE(family.has(face)) << "the operation's embedded-name carriers are there";
        // The operation's carriers go first, so that whatever is found further down was put there
        // by attach.
        ASSERT_TRUE(family.remove(face, &names));
        EXPECT_FALSE(family.has(face));

        ASSERT_TRUE(family.attach(face, &names));
        EXPECT_EQ(family.own(face), nullptr) << "the face gets none";
        // Each edge and each vertex is to be asked for exactly once. A vertex where two edges meet
        // must not be counted once per edge.
        const std::size_t listed = sheet->inputEdges.size() + sheet->inputVertices.size();
        EXPECT_EQ(names.asked, static_cast<int>(listed));
        for (std::size_t i = 0; i < sheet->inputEdges.size(); ++i) {
            const TQxMasterNameCarrierFields* c = family.own(sheet->inputEdges[i]);
            ASSERT_NE(c, nullptr);
            // Edge 0 is expected to carry 21 and edge 2 to carry 23. Edge 1 lost its entry in the
            // map above, so its carrier is there but holds the null name.
            EXPECT_EQ(c->m_name, i == 1 ? N(0) : N(21 + static_cast<std::uint32_t>(i)));
            // The owner kind tells the two sorts of carrier apart: 2 on an edge, 3 on a vertex.
            EXPECT_EQ(c->m_ownerKind, 2u);
        }
        for (std::size_t i = 0; i < sheet->inputVertices.size(); ++i) {
            const TQxMasterNameCarrierFields* c = family.own(sheet->inputVertices[i]);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->m_name, N(41 + static_cast<std::uint32_t>(i)));
            EXPECT_EQ(c->m_ownerKind, 3u);
        }
        // Only the family's own carriers hang here now. The mid-surface check counts them and
        // answers true; the thicken check does not and answers false.
        EXPECT_EQ(family.has(face), family.ownCounts);

        ASSERT_TRUE(family.attach(face, &names));
        // The counter was not reset, so an unchanged total shows that the carriers already in
        // place were kept without a new lookup.
        EXPECT_EQ(names.asked, static_cast<int>(listed)) << "a second attach asks nothing";

        EDGE* edge = sheet->inputEdges[0];
        // Foreign carriers on one edge: an embedded-name carrier for both families, and for
        // thicken an emboss imprint too. Remove has to take them together with the family's own.
        Made([&] {
            new TQxAttribTagEmbeddedName(edge, N(99));
            family.hangOther(edge);
        });
        // Asked of the face although the new carrier hangs on an edge. For thicken this is what
        // turns the answer to true, since its own carriers do not count.
        EXPECT_TRUE(family.has(face));
        ASSERT_TRUE(family.remove(face, &names));
        EXPECT_FALSE(family.has(face));
        for (EDGE* e : sheet->inputEdges) EXPECT_EQ(family.own(e), nullptr);
        for (VERTEX* v : sheet->inputVertices) EXPECT_EQ(family.own(v), nullptr);
        // This can only fail for thicken, because the mid-surface row hangs nothing extra.
        EXPECT_FALSE(family.hasOther(edge));
    }
}

TEST_F(ThickenTest, AFailingKernelCallLeavesTheCarriersAsTheyWere) {
    for (const CarrierFamily& family : Families()) {
        SCOPED_TRACE(family.name);
        Fresh();
        bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return family.attach(sheet->input, &sheet->names); });
        // The carrier on edge 0 shows that the run ended with an attach that went through. It is
        // also what the remove below needs to have something to take away.
        EXPECT_NE(family.own(sheet->inputEdges[0]), nullptr);
        bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return family.remove(sheet->input, &sheet->names); });
        EXPECT_EQ(family.own(sheet->inputEdges[0]), nullptr);
    }
}

TEST_F(ThickenTest, EveryStaticAnswersFalseForANullBuilder) {
    std::vector<ENTITY*> none;
    std::vector<FACE*> faces;
    // The entity arguments are valid throughout, so the null builder is the only reason to refuse.
    EXPECT_FALSE(TQxTagBldrThicken::s_AttachEmbeddedNameAttributes(nullptr, sheet->input));
    EXPECT_FALSE(TQxTagBldrThicken::s_RemoveEmbeddedNameAttributes(nullptr, sheet->input));
    EXPECT_FALSE(TQxTagBldrThicken::s_ProcessAnnotations(nullptr, none, 0.5, sheet->body, faces, false));
    // The overload without a face list, which has to refuse in the same way as the one above.
    EXPECT_FALSE(TQxTagBldrThicken::s_ProcessAnnotations(nullptr, none, 0.5, sheet->body, false));
    EXPECT_FALSE(TQxTagBldrThicken::s_ProcessAnnotatedEntities(nullptr, sheet->Context(), 0.5, sheet->body, false));
    EXPECT_FALSE(TQxTagBldrMidSurface::s_AttachEmbeddedNameAttributes(nullptr, sheet->input));
    EXPECT_FALSE(TQxTagBldrMidSurface::s_RemoveEmbeddedNameAttributes(nullptr, sheet->input));
    EXPECT_FALSE(TQxTagBldrMidSurface::s_ProcessAnnotatedEntities(nullptr, sheet->Context(), 0.5, sheet->body));
    // A refused call must not have marked a name as used before it answered.
    EXPECT_TRUE(host->UsedNames().empty());
}

// ---- the progenitor builder

TEST_F(ThickenTest, ProgenitorBuilderNamesByAnnotationInputsOrTheNameBuilder) {
    struct Case {
        const char* name;
        // Arranges the entity's attributes and annotations; answers the entity asked for.
        std::function<ENTITY*(ThickenTest&, FACE*)> arrange;
        std::uint32_t expected; // 0: no carrier
        // Only the first row turns this off; the others leave it out and get the default.
        bool withNameBuilder = true;
    };
    // Hangs a named carrier on an input edge. The annotations are given the carrier itself, not
    // the edge that owns it.
    auto carrier = [](ThickenTest& t, ENTITY* owner, std::uint32_t name) {
        ENTITY* c = nullptr;
        t.Made([&] { c = new TQxAttribTagEmbeddedName(owner, N(name)); });
        return c;
    };
    // A kernel tag that holds no name, used to show that a tag alone is not enough.
    auto plainTag = [](ThickenTest& t, ENTITY* owner) {
        ENTITY* c = nullptr;
        t.Made([&] { c = new TQxAttribTagGeneric(owner); });
        return c;
    };
    // The target is a rim face the name builder names 77.
    const std::vector<Case> cases = {
        {"no name builder", [](ThickenTest&, FACE* f) -> ENTITY* { return f; }, 0, false},
        {"a coedge", [](ThickenTest&, FACE* f) -> ENTITY* { return f->loop()->start(); }, 0},
        {"no annotation: the name builder", [](ThickenTest&, FACE* f) -> ENTITY* { return f; }, 77},
        {"copy: its first entity",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             // The face is named 77 in the name builder, so a result of 21 can only come from the
             // annotation's input.
             t.Annotate<COPY_ANNOTATION>(carrier(t, t.sheet->inputEdges[0], 21), f);
             return f;
         }, 21},
        {"split: its first entity",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             // A split annotation takes one entity more than a copy; it is left null here.
             ENTITY* none = nullptr;
             t.Annotate<SPLIT_ANNOTATION>(carrier(t, t.sheet->inputEdges[0], 21), f, none);
             return f;
         }, 21},
        {"tolerance: its first entity",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             t.Annotate<REVERT_TOL_ANNO>(carrier(t, t.sheet->inputEdges[0], 21), f);
             return f;
         }, 21},
        {"split vertex: its second entity",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             // Both inputs hold a name, 21 and 22. The expected 22 shows that the first one is
             // passed over.
             t.Annotate<SPLIT_VERTEX_ANNO_FACE>(carrier(t, t.sheet->inputEdges[0], 21),
                                                carrier(t, t.sheet->inputEdges[1], 22), f);
             return f;
         }, 22},
        {"tweak: no input, the name builder",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             // The face stands first and the carrier second, the reverse of the copy case. The
             // carrier is then no input, so 21 is ignored and the name builder's 77 is used.
             t.Annotate<TWEAK_ANNO_FACE>(f, carrier(t, t.sheet->inputEdges[0], 21));
             return f;
         }, 77},
        {"removal: no input, the name builder",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             t.Annotate<REM_ANNO_EDGE>(f, carrier(t, t.sheet->inputEdges[0], 21));
             return f;
         }, 77},
        {"a list: its kernel-tag members, the first carrier among them",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             // The list runs plain tag, 22, 21. The plain tag is passed over for having no name,
             // and 22 wins because it comes before 21.
             ENTITY* plain = plainTag(t, t.sheet->inputEdges[2]);
             t.Annotate<COPY_ANNOTATION>(t.List({plain, carrier(t, t.sheet->inputEdges[1], 22),
                                                 carrier(t, t.sheet->inputEdges[0], 21)}),
                                         f);
             return f;
         }, 22},
        {"inputs without a carrier give none, though the entity has a name",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             // Once there are inputs, the name builder is no fallback: it would answer 77, yet no
             // carrier is made.
             t.Annotate<COPY_ANNOTATION>(plainTag(t, t.sheet->inputEdges[2]), f);
             return f;
         }, 0},
        {"a carrier the kernel holds (state bit set) is none",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             auto* c = static_cast<ATTRIB_TAG*>(carrier(t, t.sheet->inputEdges[0], 21));
             // The state is set after the carrier exists and before the annotation refers to it,
             // so the builder meets it already held.
             t.Made([&] { c->set_state(1); });
             t.Annotate<COPY_ANNOTATION>(static_cast<ENTITY*>(c), f);
             return f;
         }, 0},
        {"a list: a held first carrier is none, though a later one is free",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             auto* held = static_cast<ATTRIB_TAG*>(carrier(t, t.sheet->inputEdges[0], 21));
             // State 2 here and 1 in the case above: either value makes the carrier held. The
             // search ends at this first carrier and does not go on to the free 22.
             t.Made([&] { held->set_state(2); });
             t.Annotate<COPY_ANNOTATION>(t.List({held, carrier(t, t.sheet->inputEdges[1], 22)}), f);
             return f;
         }, 0},
        {"any kernel tag on the entity: annotations ignored, the name builder",
         [&](ThickenTest& t, FACE* f) -> ENTITY* {
             // The tag sits on the face itself, not on an input. That alone switches the
             // annotations off, so 21 is not used.
             plainTag(t, f);
             t.Annotate<COPY_ANNOTATION>(carrier(t, t.sheet->inputEdges[0], 21), f);
             return f;
         }, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faces are named but the thicken is not run, so the annotations the builder finds are
        // those the case arranges.
        Fresh(true, false);
        FACE* target = sheet->rims[0];
        // Set after Fresh(), because the name map belongs to the bench that Fresh() has just made.
        sheet->names.names[target] = N(77);
        ENTITY* entity = c.arrange(*this, target);
        TQxProgenitorBldrThicken builder(c.withNameBuilder ? &sheet->names : nullptr);
        ATTRIB_TAG* made = nullptr;
        Made([&] { made = builder.make_progenitor_tag(entity); });
        if (c.expected == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(made);
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(TQxThickenCarrierName(carrier), N(c.expected));
        // The new carrier belongs on the entity asked for; the input's carrier only lends its
        // name.
        EXPECT_EQ(carrier->owner(), entity);
    }
}

TEST_F(ThickenTest, ProgenitorBuilderCopiesOnlyAnOwnCarrier) {
    TQxProgenitorBldrThicken builder(&sheet->names);
    ATTRIB_TAG* copy = nullptr;
    // This edge got its carrier, named 21, when the fixture ran the thicken.
    Made([&] { copy = builder.copy_progenitor_tag(sheet->inputEdges[0]); });
    const TQxAttribTagEmbeddedName* c = TQxThickenCarrier(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(TQxThickenCarrierName(c), N(21));
    Made([&] { copy->lose(); });
    // The variable still holds the old address at this point, so a null afterwards is this call's
    // own answer. The rim face has no carrier to copy, and none is made from its name.
    Made([&] { copy = builder.copy_progenitor_tag(sheet->rims[0]); });
    EXPECT_EQ(copy, nullptr);
}

// ---- whether this feature named an entity

TEST_F(ThickenTest, AnEntityIsNamedByItsFirstThickenTagOfExactlyTheIdentifier) {
    struct Case {
        const char* name;
        KRVTQxFeatureIdentifier builder;
        // The tag put on the rim face: none, a base tag, a thicken tag of the identifier.
        enum { eNone, eBase, eThicken } tag;
        // Has no effect in the row without a tag.
        KRVTQxFeatureIdentifier tagId;
        bool named;
    };
    const KRVTQxFeatureIdentifier empty = tqx_testkit::Id({});
    // Begins with the same pair as our feature's identifier and then goes on, so a comparison that
    // stops at the shorter length would wrongly accept it.
    const KRVTQxFeatureIdentifier longer = tqx_testkit::Id({{7, 1}, {3, 1}});
    const std::vector<Case> cases = {
        {"no tag", OurFeature(), Case::eNone, OurFeature(), false},
        {"another class", OurFeature(), Case::eBase, OurFeature(), false},
        {"equal identifiers", OurFeature(), Case::eThicken, OurFeature(), true},
        {"another identifier", OurFeature(), Case::eThicken, EarlierFeature(), false},
        {"a longer identifier", OurFeature(), Case::eThicken, longer, false},
        {"both empty", empty, Case::eThicken, empty, true},
        {"only the builder's empty", empty, Case::eThicken, OurFeature(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        FACE* face = sheet->rims[0];
        Made([&] {
            // The base tag carries the very identifier asked for. The answer still has to be
            // false, because its class is not the thicken tag's.
            if (c.tag == Case::eBase) new TQxBaseTagAttrib(face, c.tagId, 1);
            if (c.tag == Case::eThicken)
                new TQxThickenTagAttrib(face, c.tagId, N(5), {}, 0.0, false, false, {0, 0}, 0, false);
        });
        EXPECT_EQ(OpenThicken::isEntityNamed(face, c.builder), c.named);
    }
}

// ---- the name index

TEST(ThickenNameIndex, GroupsTagsByNameAndSwitchesToSlotsAtTheSixteenthName) {
    OpenThicken b(6, OurFeature(), nullptr, false, false, false);
    // Made-up addresses that are never read through. The index may store and compare tag pointers
    // here but must not look into them.
    auto* first = reinterpret_cast<TQxThickenTagAttrib*>(std::uintptr_t{0x10});
    auto* second = reinterpret_cast<TQxThickenTagAttrib*>(std::uintptr_t{0x20});
    b.InsertNameAttributes(N(1), first);
    b.InsertNameAttributes(N(1), second);
    // Names 2 to 15 join name 1, which makes 15 entries; the second tag of name 1 went into its
    // existing group.
    for (std::uint32_t n = 2; n <= 15; ++n) b.InsertNameAttributes(N(n), first);
    EXPECT_EQ(b.Names().size(), 15);
    EXPECT_EQ(b.Names().index_length(), 0u) << "15 names are scanned";
    b.InsertNameAttributes(N(16), first);
    EXPECT_EQ(b.Names().size(), 16);
    EXPECT_GT(b.Names().index_length(), 0u) << "the 16th name builds the slots";
    // Appends the second tag to each of the 16 groups, now found through the slots instead of a
    // scan.
    for (std::uint32_t n = 1; n <= 16; ++n) b.InsertNameAttributes(N(n), second);
    EXPECT_EQ(b.Names().size(), 16) << "a present name never adds an entry";
    // The key has an empty tag list and is still found, so a group is looked up by its name alone.
    // Position 0 shows that building the slots kept the order of insertion.
    const std::int32_t at = b.Names().find_index(TQxNameTagGroup<TQxThickenTagAttrib>{N(1), {}});
    ASSERT_EQ(at, 0);
    // Name 1 received the second tag twice and keeps both: a group does not drop duplicates.
    EXPECT_EQ(b.Names()[at].tags, (std::vector<TQxThickenTagAttrib*>{first, second, second}));
    EXPECT_EQ(b.Names()[15].tags, (std::vector<TQxThickenTagAttrib*>{first, second}));
}

} // namespace
