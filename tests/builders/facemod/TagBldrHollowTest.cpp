/*
 * Checks the shell tags and vent tags that the hollow builder leaves on a shelled block, where
 * input faces are tweaked and walls are copied or split from them. Each test starts a fresh block,
 * builds a hollow builder with its thicknesses and face lists, and hands it a chosen list of
 * annotations. The resulting tags are read back as plain values and compared together with the
 * names and merges that the host recorded. Fresh must come before Make, since the builder is tied
 * to the current block's shell and names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attributes/BaseTagAttrib.h"
#include "attributes/ThickenTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/TagBldrHollow.h"
#include "platform/kernel/Topology.h"
#include "testkit/OffsetBench.h"
#include "tests/builders/BenchTest.h"
#include "tests/builders/facemod/ThickenTestFixture.h"

namespace {

using facemod_test::EarlierFeature;
using facemod_test::N;
using facemod_test::Names;

const KRVTQxFeatureIdentifier& OurFeature() {
    static const KRVTQxFeatureIdentifier f = tqx_testkit::Id({{8, 1}});
    return f;
}

struct ShellTag {
    std::uint32_t name;
    // Bit 1 is set when no other face of the same kind has the name, bit 2 when the thickness is
    // the default. So 3 is a unique face at 0.1, 1 a unique face with its own thickness, and 2 one
    // of several at the default.
    std::uint32_t flags;
    double thickness;
    // True on tweaked input faces, false on walls made by copying, splitting or retagging.
    bool local;
    bool operator==(const ShellTag& o) const {
        // Thickness is compared exactly, which works because the values are handed through and not
        // computed.
        return name == o.name && flags == o.flags && thickness == o.thickness && local == o.local;
    }
};
std::ostream& operator<<(std::ostream& os, const ShellTag& t) {
    return os << "(" << t.name << ", flags " << t.flags << ", " << t.thickness << (t.local ? ", local" : "") << ")";
}
std::vector<ShellTag> ShellTags(const ENTITY* e) {
    std::vector<ShellTag> out;
    // Tags of earlier features are left out, so an empty result means that this pass tagged
    // nothing, not that the face is bare.
    for (TQxShellTagAttrib* t : tqx_testkit::TagsOf<TQxShellTagAttrib>(e, OurFeature()))
        out.push_back({t->GetFaceName().NameCookie(), t->GetFlags(), t->GetThickness(), t->GetLocalOperationModifier()});
    return out;
}
using Tags = std::vector<ShellTag>;

class HollowTest : public thicken_test::BenchTest<TQxShelledBlock> {
public:
    void SetUp() override {
        HostInHistory::SetUp();
        Fresh();
    }
    // A new shelled block on a new host, its carriers and annotations made.
    void Fresh() {
        // The carrier factory is handed over before Shell runs, because shelling is when the
        // carriers get made.
        Start(&TQxTagBldrHollow::CreateProgenitorBldr);
        // Borrowed from bench. After another Fresh, faces and annotations taken from the old block
        // must not be used.
        block = bench.get();
        ASSERT_TRUE(block->Shell());
    }
    FACE* In(std::size_t i) const { return block->inputFaces[i]; }
    FACE* Wall(std::size_t i) const { return block->walls[i]; }
    std::unique_ptr<TQxTagBldrHollow> Make(const std::map<FACE*, double>& thickness = {},
                                           const std::vector<FACE*>& named = {},
                                           const std::vector<FACE*>& excluded = {},
                                           KRVTQ::KRVHVxTaggingScope scope = 2) {
        // Mind the order: the constructor takes the excluded faces before the named ones, the
        // reverse of this helper. Faces missing from the thickness map get 0.1.
        auto b = std::make_unique<TQxTagBldrHollow>(scope, OurFeature(), thickness, 0.1, block->shell, excluded, named,
                                                    &block->names);
        // Ordered merges pass this version on; the vent test expects to see the 3 again.
        b->SetNamingVersion(3);
        return b;
    }
    static bool Run(TQxTagBldrHollow& b, const std::vector<ENTITY*>& annotations) {
        // The annotations are given explicitly, so a test can leave some of the block's own out or
        // add others.
        return KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations);
    }
    // Both bodies are watched, since tweaks tag the input body and copies tag the shell.
    std::vector<ENTITY*> Roots() const { return {block->input, block->shell}; }
    Names Used() const { return host->UsedNames(); }

    TQxShelledBlock* block = nullptr;
};

TEST_F(HollowTest, TweakedFacesAreTaggedOnlyWhenNamedAndNotExcluded) {
    struct Row {
        const char* name;
        bool excluded, named, inMap, nameTag;
        KRVTQ::KRVHVxTaggingScope scope;
        Tags tags;
    };
    // Exclusion wins over being named, and a face in neither list is left alone. The map's 0.2
    // clears bit 2, so flags 3 become 1.
    const Row rows[] = {
        {"excluded and named", true, true, false, false, 2, {}},
        {"neither", false, false, false, false, 2, {}},
        {"named, with a thickness in the map", false, true, true, false, 2, {{13, 1, 0.2, true}}},
        {"named, without", false, true, false, false, 2, {{13, 3, 0.1, true}}},
        {"named, with a name tag: combined", false, true, false, true, 2, {{13, 3, 0.1, true}}},
        {"another scope", false, true, false, false, 5, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        TQxNameTagAttrib* old = nullptr;
        // An older name on the face makes the new tag go through a merge, which the host records.
        if (row.nameTag) Made([&] { old = new TQxBaseTagAttrib(In(2), EarlierFeature(), 1); });
        std::map<FACE*, double> thickness;
        if (row.inMap) thickness[In(2)] = 0.2;
        auto b = Make(thickness, row.named ? std::vector<FACE*>{In(2)} : std::vector<FACE*>{},
                      row.excluded ? std::vector<FACE*>{In(2)} : std::vector<FACE*>{}, row.scope);
        // In(0) is tweaked too but stands in no list, so it must stay untagged in every row.
        ASSERT_TRUE(Run(*b, {Annotate<TWEAK_ANNO_FACE>(List({In(2), In(0)}))}));
        EXPECT_EQ(ShellTags(In(2)), row.tags);
        EXPECT_EQ(ShellTags(In(0)), Tags{});
        ASSERT_EQ(host->MergeCalls().size(), row.nameTag ? 1u : 0u);
        if (row.nameTag) {
            EXPECT_EQ(host->MergeCalls()[0].first, old);
        }
        // A name counts as used only when a tag was made with it.
        EXPECT_EQ(Used(), row.tags.empty() ? Names{} : Names{N(13)});
    }
}

TEST_F(HollowTest, ASplitVertexFaceIsNamedByItsCarrierOrLaterByItsOriginFace) {
    // This older tag must be replaced by the new shell tag, not kept beside it.
    Made([&] { new TQxBaseTagAttrib(Wall(0), EarlierFeature(), 1); });
    // The null-named carrier's face is also a copy, which the later naming replaces.
    ENTITY* unnamed = Carrier(In(3), 0);
    const std::vector<ENTITY*> annotations = {
        Annotate<SPLIT_VERTEX_ANNO_FACE>(In(0), block->faceCarriers[0], Wall(0)),
        Annotate<SPLIT_VERTEX_ANNO_FACE>(In(3), unnamed, Wall(2)),
        block->copies[2],
    };
    // The 0.3 belongs to the origin face of Wall(2), but faces from a vertex split don't look it
    // up: that wall is expected to have the default 0.1 with bit 2 set.
    auto b = Make({{In(3), 0.3}});
    ASSERT_TRUE(Run(*b, annotations));
    EXPECT_EQ(TQxBaseTagAttrib::FindOn(Wall(0)), nullptr);
    EXPECT_EQ(ShellTags(Wall(0)), (Tags{{11, 3, 0.1, false}}));
    EXPECT_EQ(ShellTags(Wall(2)), (Tags{{14, 3, 0.1, false}}));
    // The name from the replaced copy must not linger here; 14 is the origin face's own name.
    EXPECT_EQ(Used(), (Names{N(11), N(14)}));
}

TEST_F(HollowTest, CopiedFacesTakeTheThicknessOfTheirOriginFace) {
    const std::vector<ENTITY*> annotations = {
        block->copies[0], block->copies[1],
        // Not a single carrier: nothing.
        Annotate<COPY_ANNOTATION>(List({block->faceCarriers[3]}), Wall(2)),
        Annotate<COPY_ANNOTATION>(block->faceCarriers[4], List({Wall(3), Wall(4)})),
    };
    // The map is keyed by input face, not by wall. Wall(0) gets 0.25 because it was copied from
    // In(0).
    auto b = Make({{In(0), 0.25}});
    ASSERT_TRUE(Run(*b, annotations));
    EXPECT_EQ(ShellTags(Wall(0)), (Tags{{11, 1, 0.25, false}}));
    EXPECT_EQ(ShellTags(Wall(1)), (Tags{{13, 3, 0.1, false}}));
    // The carrier was wrapped in a list, so the annotation is passed over even though the list has
    // just one entry.
    EXPECT_EQ(ShellTags(Wall(2)), Tags{});
    // Two copies of one name: neither is unique.
    EXPECT_EQ(ShellTags(Wall(3)), (Tags{{15, 2, 0.1, false}}));
    EXPECT_EQ(ShellTags(Wall(4)), (Tags{{15, 2, 0.1, false}}));
}

TEST_F(HollowTest, AVentSplitMergesWithAnOldVentTagThroughTheOrderedMerge) {
    struct Row {
        const char* name;
        bool oldVent;
        // State to set on the edge carrier before the pass. The row that uses it expects the same
        // result as a plain vent, so the bit must not matter.
        int carrierState;
    };
    const Row rows[] = {
        {"no vent tag", false, 0},
        {"old vent tag", true, 0},
        {"an edge carrier with a state bit set", false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        TQxNameTagAttrib* old = nullptr;
        if (row.oldVent) Made([&] { old = new TQxVentTagAttrib(Wall(1), EarlierFeature(), N(7)); });
        if (row.carrierState != 0) Made([&] { block->edgeCarrier->set_state(row.carrierState); });
        // A face carrier splits no vent.
        ENTITY* faceSplit = Annotate<SPLIT_ANNOTATION>(block->faceCarriers[2], static_cast<ENTITY*>(nullptr), Wall(2));
        auto b = Make();
        ASSERT_TRUE(Run(*b, {block->ventSplit, faceSplit}));
        EXPECT_EQ(tqx_testkit::TagsOf<TQxVentTagAttrib>(Wall(2), OurFeature()).size(), 0u);
        // The edge name counts as used even when the new vent tag loses the merge.
        EXPECT_EQ(Used(), Names{N(31)});
        const auto vents = tqx_testkit::TagsOf<TQxVentTagAttrib>(Wall(1), OurFeature());
        // Without an older tag there is nothing to merge with: one new vent tag, named after the
        // carrier's edge.
        if (!row.oldVent) {
            ASSERT_EQ(vents.size(), 1u);
            EXPECT_EQ(vents[0]->GetEdgeName(), N(31));
            EXPECT_TRUE(host->FaceMerges().empty());
            continue;
        }
        ASSERT_EQ(host->FaceMerges().size(), 1u);
        const TQxFaceMergeCall& merge = host->FaceMerges()[0];
        EXPECT_EQ(merge.kind, TQxFaceMergeCall::eFaceMergeDataWithOrder);
        // The version set by Make has to reach the merge.
        EXPECT_EQ(merge.namingVersion, 3u);
        EXPECT_EQ(merge.first, old);
        EXPECT_FALSE(merge.flag);
        // The second is this feature's new vent tag on the face, which the host drops for
        // the first.
        EXPECT_NE(merge.second, nullptr);
        EXPECT_NE(merge.second, old);
        // The host gives up the second tag, so this feature is listed as lost and the earlier vent
        // tag is the one that remains.
        EXPECT_EQ(host->LostIdentifiers(), std::vector<KRVTQxFeatureIdentifier>{OurFeature()});
        EXPECT_TRUE(vents.empty());
        EXPECT_EQ(tqx_testkit::TagsOf<TQxVentTagAttrib>(Wall(1), EarlierFeature()).size(), 1u);
    }
}

TEST_F(HollowTest, NamedShellFacesWithoutAnOriginalFaceMarkAreRetagged) {
    // Every wall gets a name, 51 to 55, so that a wall left untagged is skipped because of its
    // tags and not for lack of a name.
    for (std::uint32_t i = 0; i < 5; ++i) block->names.names[Wall(i)] = N(51 + i);
    TQxNameTagAttrib* marked = nullptr;
    Made([&] {
        new TQxBaseTagAttrib(Wall(0), EarlierFeature(), 1);
        marked = new TQxBaseTagAttrib(Wall(1), EarlierFeature(), 2);
        new TQxVentTagAttrib(Wall(2), EarlierFeature(), N(7));
        // A shell tag this feature already made: its name 99 must survive and not be replaced by
        // the wall's 54.
        new TQxShellTagAttrib(Wall(3), OurFeature(), N(99), 3, 0.1, false);
    });
    // The host reports this tag as the original-face mark, which shields Wall(1) from being
    // retagged.
    host->AnswerFor("FindShellOperationOriginalFaceAttrib", Wall(1), static_cast<ATTRIB*>(marked));
    auto b = Make();
    // No annotations are needed: retagging the shell's faces is part of the pass itself.
    ASSERT_TRUE(Run(*b, {}));
    EXPECT_EQ(ShellTags(Wall(0)), (Tags{{51, 3, 0.1, false}}));
    EXPECT_EQ(TQxBaseTagAttrib::FindOn(Wall(0)), nullptr);
    EXPECT_EQ(ShellTags(Wall(1)), Tags{});
    EXPECT_EQ(TQxBaseTagAttrib::FindOn(Wall(1)), marked);
    EXPECT_EQ(ShellTags(Wall(2)), Tags{});
    EXPECT_NE(TQxVentTagAttrib::FindOn(Wall(2)), nullptr);
    EXPECT_EQ(ShellTags(Wall(3)), (Tags{{99, 3, 0.1, false}}));
    // Wall(4) has name 55 but no older tag to replace, so it stays bare.
    EXPECT_EQ(ShellTags(Wall(4)), Tags{});
    EXPECT_EQ(Used(), Names{N(51)});
}

TEST_F(HollowTest, TheUniqueBitGoesOnlyWithinTweakedOrWithinCopiedFacesOfOneName) {
    struct Row {
        const char* name;
        std::function<std::vector<ENTITY*>(HollowTest&)> annotations;
        // The flags of the front input face and of the front wall (none: no tag).
        std::vector<std::uint32_t> front, wall;
    };
    const std::vector<Row> rows = {
        {"two tweaked faces of one name",
         [](HollowTest& t) { return std::vector<ENTITY*>{t.Annotate<TWEAK_ANNO_FACE>(t.List({t.In(2), t.In(3)}))}; },
         {2}, {}},
        {"a tweaked and a copied face of one name",
         [](HollowTest& t) { return std::vector<ENTITY*>{t.Annotate<TWEAK_ANNO_FACE>(t.In(2)), t.block->copies[1]}; },
         {3}, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // Gives In(3) the name of In(2), so that 13 now stands for two input faces.
        block->names.names[In(3)] = N(13);
        // Both are listed as named, otherwise the tweak would not tag them and there would be no
        // clash to see.
        auto b = Make({}, {In(2), In(3)});
        ASSERT_TRUE(Run(*b, row.annotations(*this)));
        auto flags = [](const ENTITY* e) {
            std::vector<std::uint32_t> out;
            for (const ShellTag& t : ShellTags(e)) out.push_back(t.flags);
            return out;
        };
        // Two tweaked faces sharing 13 both lose bit 1, leaving 2. A tweaked face and a copied
        // wall sharing it are counted apart, so each keeps 3.
        EXPECT_EQ(flags(In(2)), row.front);
        EXPECT_EQ(flags(Wall(1)), row.wall);
        // In the row without a wall tag In(3) was tweaked as well, and it must lose the bit just
        // as In(2) does.
        if (row.wall.empty()) {
            EXPECT_EQ(flags(In(3)), row.front);
        }
    }
}

TEST_F(HollowTest, TheProgenitorBuilderCarriesNamedTopologyAndCopiesItsOwnCarrier) {
    TQxProgenitorBldrHollow p(&block->names);
    Made([&] {
        ATTRIB_TAG* face = p.make_progenitor_tag(In(1));
        // A failed assertion leaves just this lambda, so the checks after it still run.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(face)->fields().m_name, N(12));
        // The new carrier is attached to the entity it was made for.
        EXPECT_EQ(p.make_progenitor_tag(block->openEdge)->owner(), block->openEdge);
        EXPECT_EQ(p.make_progenitor_tag(Wall(0)), nullptr);      // no name
        EXPECT_EQ(p.make_progenitor_tag(block->input), nullptr); // not a face, edge or vertex
        // Copying needs a carrier on the entity already, which is why the wall without one gives
        // null below.
        ATTRIB_TAG* copy = p.copy_progenitor_tag(In(1));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(copy)->fields().m_name,
                  static_cast<TQxAttribTagEmbeddedName*>(TQxAttribTagEmbeddedName::FindLeafOn(In(1)))->fields().m_name);
        copy->lose();
        EXPECT_EQ(p.copy_progenitor_tag(Wall(0)), nullptr);
    });
    // Without a source of names even a face that has one gets no carrier.
    TQxProgenitorBldrHollow unnamed(nullptr);
    EXPECT_EQ(unnamed.make_progenitor_tag(In(1)), nullptr);
}

TEST_F(HollowTest, APassWhoseKthKernelCallFailsChangesNothing) {
    for (std::uint32_t i = 0; i < 5; ++i) block->names.names[Wall(i)] = N(51 + i);
    // The old vent tag forces the ordered merge and the old base tag forces a retagging, so
    // failures are tried on those routes too.
    Made([&] {
        new TQxVentTagAttrib(Wall(1), EarlierFeature(), N(7));
        new TQxBaseTagAttrib(Wall(4), EarlierFeature(), 1);
    });
    std::vector<ENTITY*> annotations = {Annotate<TWEAK_ANNO_FACE>(List({In(2), In(3)})),
                                        Annotate<SPLIT_VERTEX_ANNO_FACE>(In(3), Carrier(In(3), 0), Wall(2)),
                                        block->copies[0], block->ventSplit};
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        // A new builder for each attempt, while the annotations are shared and must come through
        // each failed pass unchanged.
        auto b = Make({{In(0), 0.25}}, {In(2), In(3)});
        return Run(*b, annotations);
    });
    // Without a pass that gets through, the comparisons would prove little. The wall's tag below
    // confirms that it did its work: 0.25 from the map, so flags 1.
    EXPECT_TRUE(sweep.succeeded);
    EXPECT_EQ(ShellTags(Wall(0)), (Tags{{11, 1, 0.25, false}}));
}

} // namespace
