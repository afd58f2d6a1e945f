/*
 * Exercises the taper tag builders on small test bodies and checks the tags, reported names and
 * merge calls they leave behind. The first tests ask the progenitor builders to make and copy the
 * carriers that hold an entity's name. The later ones feed such carriers into a pass, through
 * annotations for the edge, plane and shadow tapers or through records for TQxTagBldrTaper_01, and
 * then read the tags off the faces. Table-driven tests call Fresh before each case, so that tags
 * and merge calls from one case are not counted in the next. The last test runs the passes again
 * with failures injected and expects the model to be unchanged.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "access/SplitTagViews.h"
#include "builders/facemod/FaceModMarks.h"
#include "attributes/SplitTagAttrib.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/History.h"
#include "tests/builders/facemod/TagBldrTaperFixture.h"

namespace {

using namespace taper_test;

// ---- carriers

enum class Kind { eFace, eEdge, eVertex, eCoedge };

// Runs 4 kinds by 2 by 2 by 2 settings, 32 combinations. A carrier is due when three things hold
// together: the entity has a name other than N(0), the builder was given a name source, and the
// chosen path supports the kind.
TEST_F(TaperTest, ProgenitorBuildersCarryTheEntityName) {
    struct Case {
        Kind kind;
        // Two flags are needed because the paths differ: a vertex gets a carrier from
        // TQxTagBldrTaper but not from TQxTagBldrTaper_01, and a coedge gets none from either.
        bool madeByTaper;
        bool madeByRecordTaper;
    };
    const Case cases[] = {
        {Kind::eFace, true, true}, {Kind::eEdge, true, true}, {Kind::eVertex, true, false}, {Kind::eCoedge, false, false}};
    for (const Case& c : cases)
        for (bool named : {true, false})
            for (bool withBuilder : {true, false})
                for (bool recordPath : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " named " << named << " builder "
                                                    << withBuilder << " record path " << recordPath);
                    // Fresh comes before the entity is picked, so that the pointer belongs to the
                    // body this combination works on.
                    Fresh();
                    ENTITY* e = c.kind == Kind::eFace     ? static_cast<ENTITY*>(Side(0))
                                : c.kind == Kind::eEdge   ? static_cast<ENTITY*>(Bottom(0))
                                : c.kind == Kind::eVertex ? static_cast<ENTITY*>(vertices[0])
                                                          : static_cast<ENTITY*>(Bottom(0)->coedge());
                    // An unnamed entity is entered with N(0) instead of being left out, which
                    // checks that the null name counts as having no name.
                    names.names[e] = N(named ? 77 : 0);
                    KRVTQxEmbeddedNameBuilder* nb = withBuilder ? &names : nullptr;
                    std::unique_ptr<attrib_tag_callbacks> builder(
                        recordPath ? static_cast<attrib_tag_callbacks*>(TQxTagBldrTaper_01::CreateProgenitorBldr(nb))
                                   : TQxTagBldrTaper::CreateProgenitorBldr(nb));
                    ATTRIB_TAG* made = nullptr;
                    Made([&] { made = builder->make_progenitor_tag(e); });
                    const bool expected = named && withBuilder && (recordPath ? c.madeByRecordTaper : c.madeByTaper);
                    // A mismatch ends the whole test here, so a null carrier that gets past this
                    // line was expected and the loop can go on.
                    ASSERT_EQ(made != nullptr, expected);
                    if (made == nullptr) continue;
                    EXPECT_EQ(made->owner(), e);
                    if (!recordPath) {
                        // The type is checked before the static_cast below, which would otherwise
                        // read the fields of an unrelated class.
                        ASSERT_TRUE(TQxAttribTagEmbeddedName::is_this(made));
                        EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(made)->fields().m_name, N(77));
                        continue;
                    }
                    ASSERT_TRUE(TQxAttribTagTaperName::is_this(made));
                    const auto& payload = static_cast<TQxAttribTagTaperName*>(made)->fields();
                    const bool face = c.kind == Kind::eFace;
                    // The slot depends on the kind. A face named 77 gives first name 77, second
                    // name 0 and its surface as the entity; an edge named 77 gives first name 0,
                    // second name 77 and no entity.
                    EXPECT_EQ(payload.m_name, face ? N(77) : N(0));
                    EXPECT_EQ(payload.m_secondName, face ? N(0) : N(77));
                    EXPECT_EQ(payload.m_entity, face ? static_cast<ENTITY*>(Side(0)->geometry()) : nullptr);
                    if (face) {
                        // The carrier has to be listed as an owner of the surface, not just point
                        // at it, because ownership is what keeps the surface alive once the face
                        // drops it.
                        EXPECT_TRUE(Side(0)->geometry()->owners().contains(made));
                    }
                }
}

// Both kinds of carrier sit on the same entity, with different names, so a builder that picked the
// other one's carrier would show up by type or by name.
TEST_F(TaperTest, ProgenitorBuildersCopyTheirOwnCarriers) {
    ENTITY* kinds[] = {Side(0), Bottom(0), vertices[0]};
    std::unique_ptr<attrib_tag_callbacks> taper(TQxTagBldrTaper::CreateProgenitorBldr(&names));
    std::unique_ptr<attrib_tag_callbacks> recordTaper(TQxTagBldrTaper_01::CreateProgenitorBldr(&names));
    for (ENTITY* e : kinds) {
        SCOPED_TRACE(e->type_name());
        Carrier(e, 5);
        // The surface is passed for a face alone; edges and vertices get a taper carrier with a
        // null entity.
        TaperCarrier(e, 6, 7, is_face(e) ? static_cast<FACE*>(e)->geometry() : nullptr);
        Made([&] {
            ATTRIB_TAG* copy = taper->copy_progenitor_tag(e);
            // Inside the lambda a failed ASSERT returns from the lambda and not from the test, so
            // the remaining kinds are still tried.
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(TQxAttribTagEmbeddedName::is_this(copy));
            // The copy is lost at once, so that the entity holds just its two original carriers
            // when the second builder looks at it.
            copy->lose();
            ATTRIB_TAG* taperCopy = recordTaper->copy_progenitor_tag(e);
            // The edge and the vertex have a taper carrier too, yet the record builder copies it
            // for the face alone.
            EXPECT_EQ(taperCopy != nullptr, is_face(e));
            if (taperCopy == nullptr) return;
            EXPECT_EQ(static_cast<TQxAttribTagTaperName*>(taperCopy)->fields().m_name, N(6));
            // The copy must register as an owner of the surface in its own right, as a newly made
            // carrier does.
            EXPECT_TRUE(static_cast<FACE*>(e)->geometry()->owners().contains(taperCopy));
            taperCopy->lose();
        });
    }
    // No carrier was put on the coedge, so there is nothing to copy and the result is null.
    Made([&] { EXPECT_EQ(taper->copy_progenitor_tag(Bottom(0)->coedge()), nullptr); });
}

// Follows the use count of a surface through its owners: the face and the carrier make 2, the face
// leaving makes 1, and losing the carrier loses the surface.
TEST_F(TaperTest, TaperNameCarrierKeepsTheSurfaceUntilItGoes) {
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    SURFACE* surface = nullptr;
    ATTRIB_TAG* carrier = nullptr;
    Made([&] {
        surface = new PLANE(::plane(KRV::position(0, 0, 0), KRV::vector3d(0, 0, 1)));
        // The face is added as an owner by hand; this is the first of the two uses counted below,
        // and the carrier's constructor adds the second.
        surface->add_owner(Side(1));
        carrier = new TQxAttribTagTaperName(Side(1), N(5), 0u, surface);
    });
    EXPECT_EQ(surface->use_count(), 2);
    // The face lets go of it (a taper gave the face another surface).
    Made([&] { surface->remove_owner(Side(1), true, true); });
    // The carrier is now the sole owner. If it held a bare pointer, the surface would be lost here
    // and the carrier would be left pointing at it.
    EXPECT_FALSE(surface->is_lost());
    EXPECT_EQ(surface->use_count(), 1);
    Made([&] { carrier->lose(); });
    // The surface is asked for its state while the history stream still exists; the stream is
    // deleted last.
    EXPECT_TRUE(surface->is_lost());
    api_delete_history(stream);
}

// ---- edge and plane tapers

// The tweak tags of our feature on the face, as id parts, with the face name.
std::vector<std::pair<std::uint32_t, IdParts>> Tweaks(TaperTest& t, const ENTITY* face) {
    std::vector<std::pair<std::uint32_t, IdParts>> out;
    // A tweak tag can sit on the face itself or beneath one of its name tags, so both places are
    // read. Tags on the face come first, followed by those under the name tags in chain order.
    for (const TQxTweakTagAttrib* tag : t.Ours<TQxTweakTagAttrib>(face))
        out.push_back({tag->GetFaceName().NameCookie(), PartsOf(tag->GetProgenitor())});
    for (TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(face); name != nullptr;
         name = TQxNameTagAttrib::FindNextOn(name))
        for (const TQxTweakTagAttrib* tag : t.Ours<TQxTweakTagAttrib>(name))
            out.push_back({tag->GetFaceName().NameCookie(), PartsOf(tag->GetProgenitor())});
    return out;
}

// Each case arranges the body, makes its annotations, runs one edge taper pass and checks the
// outcome. The callbacks take the fixture as an argument, so the lambdas in the table need no
// captures.
TEST_F(TaperTest, EdgeTaperTagsTrackedFacesByTheirPartingEdge) {
    using Tweak = std::pair<std::uint32_t, IdParts>;
    struct Case {
        const char* what;
        int scope;
        std::function<void(TaperTest&)> arrange;
        std::function<std::vector<ENTITY*>(TaperTest&)> annotations;
        std::function<void(TaperTest&)> check;
    };
    const Case cases[] = {
        {"a tracked face: its bottom edge's name", 2, [](TaperTest&) {},
         [](TaperTest& t) { return std::vector<ENTITY*>{t.Annotate<TWEAK_ANNO_FACE>(t.Side(0))}; },
         [](TaperTest& t) {
             // The expected id has 1 in its first and third parts and the cookie of the bottom
             // edge's name in the second; the face's own name is kept beside it as the pair's
             // first member.
             EXPECT_EQ(Tweaks(t, t.Side(0)),
                       (std::vector<Tweak>{{t.NameOf(t.Side(0)).NameCookie(),
                                            IdParts{1, t.NameOf(t.Bottom(0)).NameCookie(), 1, 0, 0, 0}}}));
             // With no older name tag on the face there is nothing to combine, and therefore
             // neither a feature tag nor a merge call.
             EXPECT_FALSE(t.HasFeatureTag(t.Side(0)));
             EXPECT_TRUE(t.host->MergeCalls().empty());
             EXPECT_EQ(t.Used(), (Names{t.NameOf(t.Side(0))}));
         }},
        {"scope 1: nothing", 1, [](TaperTest&) {},
         [](TaperTest& t) { return std::vector<ENTITY*>{t.Annotate<TWEAK_ANNO_FACE>(t.Side(0))}; },
         [](TaperTest& t) {
             EXPECT_TRUE(Tweaks(t, t.Side(0)).empty());
             EXPECT_TRUE(t.Used().empty());
         }},
        {"an untracked face: nothing", 2, [](TaperTest&) {},
         [](TaperTest& t) { return std::vector<ENTITY*>{t.Annotate<TWEAK_ANNO_FACE>(t.sides->top)}; },
         [](TaperTest& t) { EXPECT_TRUE(Tweaks(t, t.sides->top).empty()); }},
        {"a list: each tracked face, names ascending once", 2, [](TaperTest&) {},
         [](TaperTest& t) {
             // Side(1) is annotated twice, in the list and alone, while the top face in the list
             // is untracked and should be skipped.
             return std::vector<ENTITY*>{
                 t.Annotate<TWEAK_ANNO_FACE>(t.List({t.Side(2), t.sides->top, t.Side(1)})),
                 t.Annotate<TWEAK_ANNO_FACE>(t.Side(1))};
         },
         [](TaperTest& t) {
             // The two annotations leave two tweak tags on Side(1), but its name is reported once
             // below: tags are counted per annotation, names are not.
             EXPECT_EQ(Tweaks(t, t.Side(1)).size(), 2u);
             EXPECT_EQ(Tweaks(t, t.Side(2)).size(), 1u);
             Names expected = {t.NameOf(t.Side(1)), t.NameOf(t.Side(2))};
             // The order of the two names is not fixed by the test, so the expected list is sorted
             // with the library's own comparison.
             std::sort(expected.begin(), expected.end(), KRVTQxEmbeddedNameLess());
             EXPECT_EQ(t.Used(), expected);
         }},
        {"a named face: combined, and a feature tag", 2, [](TaperTest& t) { t.OldName(t.Side(0)); },
         [](TaperTest& t) { return std::vector<ENTITY*>{t.Annotate<TWEAK_ANNO_FACE>(t.Side(0))}; },
         [](TaperTest& t) {
             ASSERT_EQ(t.host->MergeCalls().size(), 1u);
             // The argument order matters: the tag already on the face goes in first and the new
             // one second.
             EXPECT_EQ(t.host->MergeCalls()[0].first->GetFeatureIdentifier(), EarlierFeature());
             EXPECT_EQ(t.host->MergeCalls()[0].second->GetFeatureIdentifier(), OurFeature());
             EXPECT_TRUE(t.HasFeatureTag(t.Side(0)));
             EXPECT_EQ(Tweaks(t, t.Side(0)).size(), 1u);
         }},
        {"no edge under the face's index: the null edge name", 2,
         [](TaperTest& t) { t.host->SetTaperTracked(t.Side(0), 9); },
         [](TaperTest& t) { return std::vector<ENTITY*>{t.Annotate<TWEAK_ANNO_FACE>(t.Side(0))}; },
         [](TaperTest& t) {
             // A missing edge does not suppress the tag. The face name is still recorded, and the
             // edge part of the id is 0.
             EXPECT_EQ(Tweaks(t, t.Side(0)),
                       (std::vector<Tweak>{{t.NameOf(t.Side(0)).NameCookie(), IdParts{1, 0, 1, 0, 0, 0}}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.arrange(*this);
        const std::vector<ENTITY*> annotations = c.annotations(*this);
        TQxTagBldrEdgeTaper b(static_cast<std::uint32_t>(c.scope), OurFeature(), &names);
        EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations));
        c.check(*this);
        // An empty string means that no mismatch was found. The test compares text so that a
        // failure prints what differs.
        EXPECT_EQ(TableMismatch(), "");
    }
}

// The plane is given either by a number or by a face. A number of 0 and a null face both mean not
// given, and a pass with both or neither must leave no tags at all.
TEST_F(TaperTest, PlaneTaperNeedsExactlyOneSetting) {
    struct Case {
        const char* what;
        std::uint32_t number;
        bool face;
        // An empty optional means that the pass should do nothing, as opposed to making a tag with
        // zero parts.
        std::optional<IdParts> expected;
    };
    // The setting decides the first part of the id and which later part is filled: number 5 gives
    // 3 first and 5 in the fifth part, and the face named 16 gives 2 first and 16 in the fourth.
    const Case cases[] = {
        {"number only", 5, false, IdParts{3, 0, 0, 0, 5, 0}},
        {"face only", 0, true, IdParts{2, 0, 0, 16, 0, 0}},
        {"both: nothing", 5, true, std::nullopt},
        {"neither: nothing", 0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        names.names[sides->bottom] = N(16);
        // One annotation of each sort, a tweak, a reversed face and a split, so that the cases
        // without a valid setting show that all three are dropped and not just the tweak.
        const std::vector<ENTITY*> annotations = {Annotate<TWEAK_ANNO_FACE>(Side(0)),
                                                  Annotate<RBI_ANNO_REVERSED_FACE>(Side(1)),
                                                  Annotate<SPLIT_ANNOTATION>(Carrier(Bottom(2), 55), Side(2), Side(2))};
        // The reversed mark is looked for under a name tag, so Side(1) needs one before the pass.
        OldName(Side(1));
        TQxTagBldrPlaneTaper b(2, OurFeature(), &names, c.number, c.face ? sides->bottom : nullptr);
        // The pass reports success even when the settings make it do nothing.
        EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations));
        const auto tweaks = Tweaks(*this, Side(0));
        if (!c.expected) {
            EXPECT_TRUE(tweaks.empty());
            EXPECT_TRUE(Used().empty());
            EXPECT_TRUE(Ours<TQxVentTagAttrib>(Side(2)).empty());
            EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(TQxNameTagAttrib::FindOn(Side(1))), nullptr);
            continue;
        }
        ASSERT_EQ(tweaks.size(), 1u);
        EXPECT_EQ(tweaks[0].second, *c.expected);
        EXPECT_EQ(Ours<TQxVentTagAttrib>(Side(2)).size(), 1u);
        EXPECT_NE(TQxReversedFaceTagAttrib::FindOn(TQxNameTagAttrib::FindOn(Side(1))), nullptr);
    }
}

// ---- turned-over faces

TEST_F(TaperTest, TurnedOverFacesToggleTheirReversedMark) {
    // A new builder is made for each pass, so whatever the second pass knows about the first has
    // to come from the marks on the model.
    auto pass = [&](std::vector<ENTITY*> annotations) {
        TQxTagBldrEdgeTaper b(2, OurFeature(), &names);
        EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations));
    };
    TQxNameTagAttrib* name = OldName(Side(0));
    // Twice in one pass counts once.
    pass({Annotate<RBI_ANNO_REVERSED_FACE>(List({Side(0), Side(1)})), Annotate<RBI_ANNO_REVERSED_FACE>(Side(0))});
    TQxReversedFaceTagAttrib* mark = TQxReversedFaceTagAttrib::FindOn(name);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsReversed());
    EXPECT_EQ(mark->GetFeatureIdentifier(), OurFeature());
    // Side(0) was named by two annotations in the one pass. Toggling per annotation would have
    // left no mark, and making one per annotation would have left two.
    EXPECT_EQ(TQxReversedFaceTagAttrib::FindNextOn(mark), nullptr);
    EXPECT_EQ(host->MergeCalls().size(), 1u);
    EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(Side(1)), nullptr) << "no name tag: passed by";
    // Turned back by the same feature: the mark goes and none is made.
    pass({Annotate<RBI_ANNO_REVERSED_FACE>(Side(0))});
    EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(name), nullptr);
    EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(Side(0)), nullptr);
    // The count is still 1 from the first pass: taking a mark away does not go through the
    // combiner.
    EXPECT_EQ(host->MergeCalls().size(), 1u);
    EXPECT_EQ(TableMismatch(), "");
}

// Where the toggle looks and what it does with the builder's own mark, as the reblend and
// face-edit families will use it.
TEST_F(TaperTest, ReversedMarkToggleLooksWhereItIsTold) {
    // Says where a mark exists before the toggle and which feature it belongs to; a mark of
    // another feature must not be taken for the builder's own.
    enum class Held { eNone, eOursUnderName, eOursOnFace, eEarlierUnderName };
    struct Case {
        const char* what;
        TQxReversedMarkPlace place;
        TQxOwnReversedMark own;
        Held held;
        // Afterwards: how many reversed marks of ours (anywhere), their flag, and whether
        // a new one went to the combiner.
        std::size_t ours;
        // Compared with each of our marks that is left, so it has no effect in the cases that
        // expect none.
        bool reversed;
        bool combined;
    };
    using P = TQxReversedMarkPlace;
    using O = TQxOwnReversedMark;
    // Marks start out reversed. A flip therefore leaves one mark with the flag false and no merge
    // call, while losing it leaves none. In the case that expects 2, the mark under the name is
    // overlooked and a second one is made for the face.
    const Case cases[] = {
        {"under the name: ours goes", P::eUnderNameTag, O::eLose, Held::eOursUnderName, 0, false, false},
        {"under the name: an earlier feature's stays, ours is made", P::eUnderNameTag, O::eLose,
         Held::eEarlierUnderName, 1, true, true},
        {"on the face: ours goes", P::eOnFace, O::eLose, Held::eOursOnFace, 0, false, false},
        {"on the face: ours flips", P::eOnFace, O::eFlip, Held::eOursOnFace, 1, false, false},
        {"on the face: ours under the name is not looked at", P::eOnFace, O::eLose, Held::eOursUnderName, 2, true, true},
        {"nothing held: made", P::eOnFace, O::eFlip, Held::eNone, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        host->SetCombinerMode(c.place == P::eOnFace ? TQxCombinerMode::eLeaveBoth : TQxCombinerMode::eNest);
        TQxNameTagAttrib* name = OldName(Side(0));
        if (c.held != Held::eNone)
            Made([&] {
                // The mark is created on the face and then moved under the name tag where the case
                // asks for that.
                auto* mark = new TQxReversedFaceTagAttrib(
                    Side(0), c.held == Held::eEarlierUnderName ? EarlierFeature() : OurFeature(), true);
                if (c.held != Held::eOursOnFace) mark->move(name);
            });
        TQxTagBldrEdgeTaper b(2, OurFeature(), &names);
        Made([&] { TQxToggleReversedMark(b, Side(0), c.place, c.own); });
        // Our marks are gathered from the face and from beneath its name tag, because the total
        // must not depend on where the combiner put a new one.
        std::vector<TQxReversedFaceTagAttrib*> ours = Ours<TQxReversedFaceTagAttrib>(Side(0));
        for (TQxReversedFaceTagAttrib* m : Ours<TQxReversedFaceTagAttrib>(name)) ours.push_back(m);
        EXPECT_EQ(ours.size(), c.ours);
        for (const TQxReversedFaceTagAttrib* m : ours) EXPECT_EQ(m->IsReversed(), c.reversed);
        EXPECT_EQ(host->MergeCalls().size(), c.combined ? 1u : 0u);
        EXPECT_EQ(TableMismatch(), "");
    }
}

// ---- vent faces

TEST_F(TaperTest, SplitsMakeVentFacesWithOneVentTag) {
    // The first two splits name the same new face, Side(2), with different edge names. One vent
    // tag must result, with the second split going to a merge.
    const std::vector<ENTITY*> annotations = {
        Annotate<SPLIT_ANNOTATION>(Carrier(Bottom(0), 56), Side(3), Side(2)),
        Annotate<SPLIT_ANNOTATION>(Carrier(Bottom(1), 55), Side(3), Side(2)),
        // Not a face as the second new entity, and not a carrier as the source: passed by.
        Annotate<SPLIT_ANNOTATION>(Carrier(Bottom(1), 57), Side(3), Bottom(2)),
        Annotate<SPLIT_ANNOTATION>(Bottom(1), Side(3), Side(1))};
    TQxTagBldrEdgeTaper b(2, OurFeature(), &names);
    EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations));
    const auto vents = Ours<TQxVentTagAttrib>(Side(2));
    ASSERT_EQ(vents.size(), 1u);
    // The tag has the name from the first annotation; the name 55 of the second reaches the merge
    // call instead of a second tag.
    EXPECT_EQ(vents[0]->GetEdgeName(), N(56));
    ASSERT_EQ(host->FaceMerges().size(), 1u);
    EXPECT_EQ(host->FaceMerges()[0].kind, TQxFaceMergeCall::eFaceMergeDataWithOrder);
    EXPECT_EQ(host->FaceMerges()[0].first, vents[0]);
    EXPECT_FALSE(host->FaceMerges()[0].flag);
    // Both reported at once, in the order made.
    EXPECT_EQ(Used(), (Names{N(56), N(55)}));
    EXPECT_TRUE(Ours<TQxVentTagAttrib>(Side(1)).empty());
    // The face is listed once although two splits led to it.
    EXPECT_EQ(b.VentFaces(), std::vector<FACE*>{Side(2)});
    EXPECT_EQ(TableMismatch(), "");
}

// The edges of the vent face, with split names: post-processing after one split.
TEST_F(TaperTest, VentPostProcessLosesSplitNamesNextToFeatureFaces) {
    // Sets up three vent faces to tell apart the reasons for losing a split name: a feature tag on
    // the neighbouring face, and equal names at both ends of an edge.
    FACE* vent = Side(0);
    auto splitEdge = [&](EDGE* e) {
        Made([&] { new TQxSplitEdgeTagAttrib(e, EarlierFeature(), N(1), {}); });
    };
    // The names differ in their position alone, so two vertices count as named alike when they are
    // given the same number.
    auto splitVertex = [&](VERTEX* v, double position) {
        Made([&] { new TQxSplitVertexTagAttrib(v, EarlierFeature(), N(1), {}, {KRVTQxSplitProfilePosition(1, position)}); });
    };
    std::vector<EDGE*> ventEdges = TQxListed<EDGE>(vent, api_get_edges);
    ASSERT_EQ(ventEdges.size(), 4u);
    // True when two edges share a vertex. Among the four edges of a block's side this picks out
    // the two neighbours of an edge and leaves the opposite one.
    auto touches = [](EDGE* a, EDGE* b) {
        return a->start() == b->start() || a->start() == b->end() || a->end() == b->start() || a->end() == b->end();
    };
    EDGE* nearFeature = ventEdges[0];
    EDGE* sameVertexNames = nullptr;
    EDGE* plain = nullptr;
    for (EDGE* e : ventEdges)
        if (e != nearFeature) (touches(e, nearFeature) ? plain : sameVertexNames) = e;
    ASSERT_NE(sameVertexNames, nullptr);
    // A feature tag on a face around the first edge, none around the second.
    FACE* other = nullptr;
    // Finds the face on the other side of the first edge, by asking which face shares that edge
    // with the vent face.
    for (FACE* f : TQxListed<FACE>(body, api_get_faces))
        if (f != vent && TQxChamferedBlock::CommonEdge(f, vent) == nearFeature) other = f;
    ASSERT_NE(other, nullptr);
    Made([&] { new TQxFeatureTagAttrib(other, EarlierFeature()); });
    splitEdge(nearFeature);
    splitVertex(nearFeature->start(), 0.1);
    splitEdge(plain);
    // Both ends of the opposite edge get 0.3, so they are named alike. They share no vertex with
    // the first edge, so its own name at 0.1 does not interfere.
    splitVertex(sameVertexNames->start(), 0.3);
    splitVertex(sameVertexNames->end(), 0.3);
    // On a second vent face (the opposite side, no vertex shared): ends of unlike names.
    EDGE* unlikeVertexNames = TQxListed<EDGE>(Side(1), api_get_edges).front();
    splitVertex(unlikeVertexNames->start(), 0.1);
    splitVertex(unlikeVertexNames->end(), 0.3);
    // A third, a disc bounded by one closed edge: its one vertex has one name.
    BODY* disc = nullptr;
    FACE* discFace = nullptr;
    VERTEX* ringVertex = nullptr;
    Made([&] {
        // The circle has its centre at x = 2 and radius 1, so the vertex at x = 3 lies on it where
        // the parameter is 0.
        ringVertex = KRV::make_vertex({3, 0, 0});
        // The same vertex is passed as start and end, which closes the edge over a full turn of
        // two pi.
        auto* ring = new EDGE(ringVertex, ringVertex,
                              new ELLIPSE(ellipse({2, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1)), 0, 6.283185307179586);
        discFace = new FACE(new PLANE(plane(KRV::position(2, 0, 0), KRV::vector3d(0, 0, 1))), FORWARD);
        auto* loop = new LOOP;
        discFace->add_loop(loop);
        loop->add_coedge(new COEDGE(ring, FORWARD));
        disc = KRV::make_body({discFace});
    });
    splitVertex(ringVertex, 0.3);
    // Taken just before the pass, so that calls made during the setup are left out of the
    // difference checked below.
    const std::size_t noMergeBefore = host->CallCount("remove_no_merge_attribute");
    TQxTagBldrEdgeTaper b(2, OurFeature(), &names);
    EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(
        &b, {Annotate<SPLIT_ANNOTATION>(Carrier(Bottom(3), 58), vent, vent),
             Annotate<SPLIT_ANNOTATION>(Carrier(Bottom(2), 59), Side(1), Side(1)),
             Annotate<SPLIT_ANNOTATION>(Carrier(Bottom(2), 60), discFace, discFace)}));
    EXPECT_EQ(TQxSplitEdgeTagAttrib::FindOn(nearFeature), nullptr);
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindOn(nearFeature->start()), nullptr);
    // This edge has a split name as well but no tagged face beyond it, which shows that the name
    // alone is not a reason to remove it.
    EXPECT_NE(TQxSplitEdgeTagAttrib::FindOn(plain), nullptr);
    EXPECT_EQ(host->CallCount("remove_no_merge_attribute") - noMergeBefore, 2u);
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindOn(sameVertexNames->start()), nullptr);
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindOn(sameVertexNames->end()), nullptr);
    // Positions 0.1 and 0.3 make the two ends unlike, so both names stay.
    EXPECT_NE(TQxSplitVertexTagAttrib::FindOn(unlikeVertexNames->start()), nullptr);
    EXPECT_NE(TQxSplitVertexTagAttrib::FindOn(unlikeVertexNames->end()), nullptr);
    // Start and end are one vertex, so the names at the two ends are equal by necessity and the
    // name is lost.
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindOn(ringVertex), nullptr);
    // The disc is a body of its own and has to be named as a second root to be included in the
    // comparison.
    EXPECT_EQ(TQxTableMismatch(*host, {body, disc}), "");
    Made([&] { disc->lose(); });
}

// ---- the shadow ordering, both paths

struct ShadowCase {
    const char* what;
    // One pair per shadow face, u first and then v, giving the place of its middle on the source
    // surface.
    std::vector<std::pair<double, double>> middles;
    // Per shadow face its expected index (-1: untagged), on each path.
    std::vector<int> annotationIndexes;
    std::vector<int> recordIndexes;
    // The face whose annotation gives its top edge (no coedge on the source), and whose
    // record path gets no type-8 edge; -1 for none.
    int offSource = -1;
    // The source carrier has a low state bit set.
    bool stateBit = false;
};

const std::vector<ShadowCase>& ShadowCases() {
    // Faces are numbered along the direction whose smallest gap is larger, and along u on a tie.
    // In the case of three, sorted u is 0.1, 0.5, 0.9 with least gap 0.4 and sorted v is 0.5, 1.0,
    // 1.5 with least gap 0.5. So v decides, and the middles at v 1.0, 1.5 and 0.5 get 1, 2 and 0.
    static const std::vector<ShadowCase> cases = {
        {"one face", {{0.5, 1.0}}, {0}, {0}},
        {"by u", {{0.7, 1.0}, {0.2, 1.0}}, {1, 0}, {1, 0}},
        {"least gaps alike, orders apart: by u", {{0.2, 1.5}, {0.7, 1.0}}, {0, 1}, {0, 1}},
        {"u within the gap: by v", {{0.5, 2.0}, {0.5 + 1e-14, 1.0}}, {1, 0}, {1, 0}},
        {"both within the gap: none", {{0.5, 1.0}, {0.5 + 1e-14, 1.0 + 1e-14}}, {-1, -1}, {-1, -1}},
        {"three: by v, its least gap the larger", {{0.9, 1.0}, {0.1, 1.5}, {0.5, 0.5}}, {1, 2, 0}, {1, 2, 0}},
        {"a face without a coedge: untagged", {{0.2, 1.0}, {0.7, 1.0}, {0.5, 1.0}}, {0, -1, 1}, {0, -1, 1}, 1},
        {"alone without a coedge: index 0", {{0.2, 1.0}}, {0}, {0}, 0},
        {"a source carrier with a state bit: not read", {{0.2, 1.0}, {0.7, 1.0}}, {-1, -1}, {0, 1}, -1, true},
    };
    return cases;
}

// Returns one number per shadow face in the order the faces were made, so the result can be
// compared directly with a case's list; -1 stands for a face without a tag of ours.
std::vector<int> ShadowIndexes(TaperTest& t) {
    std::vector<int> out;
    for (FACE* f : t.shadows->shadows) {
        const auto tags = t.Ours<TQxShadowTaperTagAttrib>(f);
        EXPECT_LE(tags.size(), 1u);
        if (!tags.empty()) {
            // The tag carries the name of the source, which the caller must have set to 70, and
            // not a name of the shadow face.
            EXPECT_EQ(tags[0]->GetFaceName(), N(70));
        }
        out.push_back(tags.empty() ? -1 : int(tags[0]->GetIndex()));
    }
    return out;
}

TEST_F(TaperTest, ShadowFacesAreNumberedAlongTheSourceSurface) {
    for (const ShadowCase& c : ShadowCases())
        for (bool recordPath : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (recordPath ? " (records)" : " (annotations)"));
            Fresh();
            MakeShadows(c.middles);
            FACE* source = shadows->source;
            OldName(source, 70);
            bool done = false;
            if (!recordPath) {
                // The annotations share one carrier, which ties their faces to the same source so
                // that they are numbered together.
                ATTRIB_TAG* carrier = Carrier(source, 70);
                if (c.stateBit) Made([&] { carrier->set_state(1); });
                std::vector<ENTITY*> annotations;
                for (std::size_t i = 0; i < c.middles.size(); ++i) {
                    // The top edge has no coedge on the source, so no place on the surface can be
                    // read from it. The face then gets no number, unless it is alone.
                    EDGE* e = int(i) == c.offSource ? shadows->tops[i] : shadows->silhouettes[i];
                    annotations.push_back(Annotate<SHADOW_TAPER_ANNO_FACE>(carrier, e, shadows->shadows[i]));
                }
                TQxTagBldrShadowTaper b(2, OurFeature(), &names);
                done = KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations);
            } else {
                ATTRIB_TAG* carrier = TaperCarrier(source, 70, 0, source->geometry());
                if (c.stateBit) Made([&] { carrier->set_state(1); });
                for (std::size_t i = 0; i < c.middles.size(); ++i) {
                    // On this path the face's record has the source carrier in its second slot,
                    // and the silhouette is recorded separately with type 8. Leaving that record
                    // out is the counterpart of handing over the top edge.
                    Record(shadows->shadows[i], 7, {nullptr, carrier});
                    if (int(i) != c.offSource) Record(shadows->silhouettes[i], 8);
                }
                TQxTagBldrTaper_01 b(2, OurFeature(), &names);
                done = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context());
            }
            EXPECT_TRUE(done);
            EXPECT_EQ(ShadowIndexes(*this), recordPath ? c.recordIndexes : c.annotationIndexes);
            const auto& expected = recordPath ? c.recordIndexes : c.annotationIndexes;
            const bool any = std::any_of(expected.begin(), expected.end(), [](int i) { return i >= 0; });
            // The source's name is reported once however many faces are numbered, and not at all
            // when none is.
            EXPECT_EQ(Used(), any ? Names{N(70)} : Names{});
            EXPECT_EQ(TableMismatch(), "");
        }
}

// Which old names a shadow face keeps: on the annotation path a tracked face with another
// name keeps it; on the record path every tagged face is stripped.
TEST_F(TaperTest, ShadowFacesKeepOrLoseTheirOldNames) {
    struct Case {
        const char* what;
        bool tracked;
        std::uint32_t oldName;
        bool recordPath;
        bool kept;
    };
    // On the annotation path an old name stays when the face is tracked and the name differs from
    // the source's 70; both conditions are needed. The last case repeats the first one's setup on
    // the record path and expects the opposite.
    const Case cases[] = {
        {"tracked, another name: kept and combined", true, 90, false, true},
        {"tracked, the source's own name: stripped", true, 70, false, false},
        {"untracked, another name: stripped", false, 90, false, false},
        {"record path, tracked, another name: stripped", true, 90, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Two faces are made so that there is an order to find; the one under test has the smaller
        // u, 0.2 against 0.7, and so gets index 0.
        MakeShadows({{0.2, 1.0}, {0.7, 1.0}});
        FACE* source = shadows->source;
        FACE* face = shadows->shadows[0];
        OldName(source, 70);
        OldName(face, c.oldName);
        // A name on the silhouette edge shows whether stripping a face reaches its edges as well.
        OldName(shadows->silhouettes[0], 91);
        if (c.tracked) host->SetTaperTracked(face, 3);
        if (!c.recordPath) {
            ATTRIB_TAG* carrier = Carrier(source, 70);
            TQxTagBldrShadowTaper b(2, OurFeature(), &names);
            EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(
                &b, {Annotate<SHADOW_TAPER_ANNO_FACE>(carrier, shadows->silhouettes[0], face),
                     Annotate<SHADOW_TAPER_ANNO_FACE>(carrier, shadows->silhouettes[1], shadows->shadows[1])}));
        } else {
            ATTRIB_TAG* carrier = TaperCarrier(source, 70, 0, source->geometry());
            Record(face, 7, {nullptr, carrier});
            Record(shadows->shadows[1], 7, {nullptr, carrier});
            Record(shadows->silhouettes[0], 8);
            Record(shadows->silhouettes[1], 8);
            TQxTagBldrTaper_01 b(2, OurFeature(), &names);
            EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()));
        }
        TQxNameTagAttrib* first = TQxNameTagAttrib::FindOn(face);
        ASSERT_NE(first, nullptr);
        if (c.kept) {
            EXPECT_EQ(first->GetFeatureIdentifier(), EarlierFeature());
            // For a face that keeps its old name, the shadow tag is found beneath that name tag.
            EXPECT_EQ(TQxShadowTaperTagAttrib::FindOn(first)->GetIndex(), 0u);
            EXPECT_TRUE(HasFeatureTag(face));
            EXPECT_NE(TQxNameTagAttrib::FindOn(shadows->silhouettes[0]), nullptr);
        } else {
            // After stripping, one name tag is left and it is ours: the old one has been replaced,
            // not joined by a second.
            EXPECT_EQ(first->GetFeatureIdentifier(), OurFeature());
            EXPECT_EQ(TQxNameTagAttrib::FindNextOn(first), nullptr);
            EXPECT_EQ(TQxNameTagAttrib::FindOn(shadows->silhouettes[0]), nullptr) << "its edges are stripped too";
        }
        EXPECT_EQ(TableMismatch(), "");
    }
}

// ---- every pass, with each kernel call failing in turn

TEST_F(TaperTest, FailedPassesChangeNothing) {
    struct Case {
        const char* what;
        // Prepares the body and returns the pass as a function, so that setting up is kept apart
        // from the step in which failures are injected.
        std::function<std::function<bool()>(TaperTest&)> arrange;
    };
    const Case cases[] = {
        {"edge taper",
         [](TaperTest& t) -> std::function<bool()> {
             t.OldName(t.Side(0));
             const std::vector<ENTITY*> annotations = {
                 t.Annotate<TWEAK_ANNO_FACE>(t.List({t.Side(0), t.Side(1)})),
                 t.Annotate<SPLIT_ANNOTATION>(t.Carrier(t.Bottom(2), 55), t.Side(2), t.Side(2)),
                 t.Annotate<RBI_ANNO_REVERSED_FACE>(t.Side(0))};
             // Gives the vent post-processing a split name on the new face's bottom edge to look
             // at.
             t.Made([&] { new TQxSplitEdgeTagAttrib(t.Bottom(2), EarlierFeature(), N(1), {}); });
             // The returned function outlives this lambda, so the builder is held by a shared
             // pointer. std::function also needs a copyable target, which a unique pointer in the
             // capture would prevent.
             auto b = std::make_shared<TQxTagBldrEdgeTaper>(2, OurFeature(), &t.names);
             return [b, annotations] { return KRVTQxTagBuilder::s_ProcessAnnotations(b.get(), annotations); };
         }},
        {"plane taper",
         [](TaperTest& t) -> std::function<bool()> {
             t.OldName(t.Side(1));
             const std::vector<ENTITY*> annotations = {t.Annotate<TWEAK_ANNO_FACE>(t.Side(1))};
             // Number 4 with a null face is a valid single setting; with both or neither the pass
             // would do nothing and the test would prove nothing.
             auto b = std::make_shared<TQxTagBldrPlaneTaper>(2, OurFeature(), &t.names, 4u, nullptr);
             return [b, annotations] { return KRVTQxTagBuilder::s_ProcessAnnotations(b.get(), annotations); };
         }},
        {"shadow taper",
         [](TaperTest& t) -> std::function<bool()> {
             t.MakeShadows({{0.2, 1.0}, {0.7, 1.0}});
             t.OldName(t.shadows->source, 70);
             // The old name equals the source's 70, so the pass also has to strip a face and has
             // more to undo after a failure.
             t.OldName(t.shadows->shadows[1], 70);
             ATTRIB_TAG* carrier = t.Carrier(t.shadows->source, 70);
             const std::vector<ENTITY*> annotations = {
                 t.Annotate<SHADOW_TAPER_ANNO_FACE>(carrier, t.shadows->silhouettes[0], t.shadows->shadows[0]),
                 t.Annotate<SHADOW_TAPER_ANNO_FACE>(carrier, t.shadows->silhouettes[1], t.shadows->shadows[1])};
             auto b = std::make_shared<TQxTagBldrShadowTaper>(2, OurFeature(), &t.names);
             return [b, annotations] { return KRVTQxTagBuilder::s_ProcessAnnotations(b.get(), annotations); };
         }},
        {"record path",
         [](TaperTest& t) -> std::function<bool()> {
             t.MakeShadows({{0.2, 1.0}, {0.7, 1.0}});
             t.OldName(t.Side(0));
             t.OldName(t.Side(3));
             t.OldName(t.shadows->shadows[0], 80);
             // Record types 6 to 11 all occur in this one pass, so a failure can land in the
             // handling of any of them.
             t.Record(t.Side(0), 6, {t.TaperCarrier(t.Bottom(0), 0, 21, nullptr)});
             ATTRIB_TAG* carrier = t.TaperCarrier(t.shadows->source, 70, 0, t.shadows->source->geometry());
             t.Record(t.shadows->shadows[0], 7, {nullptr, carrier});
             t.Record(t.shadows->shadows[1], 7, {nullptr, carrier});
             t.Record(t.shadows->silhouettes[0], 8);
             t.Record(t.shadows->silhouettes[1], 8);
             t.Record(t.Side(2), 9, {}, {t.TaperCarrier(t.Bottom(2), 0, 23, nullptr)});
             t.Record(t.Side(3), 10);
             t.Record(t.Side(1), 11);
             auto b = std::make_shared<TQxTagBldrTaper_01>(2, OurFeature(), &t.names, 4u, nullptr);
             // The context is fetched once the records are in place, and the same pointer is used
             // whenever the pass is run.
             const void* context = t.Context();
             return [b, context] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(b.get(), context); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The combiner nests, so failures land after a move as well.
        host->SetCombinerMode(TQxCombinerMode::eNest);
        // Arranging comes after Fresh and the combiner mode, and before Roots is called, because
        // some cases build the shadow shapes here.
        const std::function<bool()> pass = c.arrange(*this);
        bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), pass);
    }
}

} // namespace
