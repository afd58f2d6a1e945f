/*
 * Checks how two versions of a thicken builder name the faces of a thickened sheet: the input
 * face, its copy and the rim faces between them. A test sets up a sheet, adds annotations or
 * per-entity records, makes a builder over the sheet's name table and runs one of two static
 * passes on it. Results are then read from the tags on the faces, the names entered in the table
 * and the merges the host saw. Version 00 is driven through annotations. Version 01 takes
 * annotations too and adds the record pass, which the second fixture sets up. The builder has to
 * be made after Fresh(), because it takes the address of the current sheet's table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/facemod/ThickenTestFixture.h"

namespace {

using namespace thicken_test;

// Goes into both passes and is expected back in the tags of side faces; rim faces are expected
// with 0.0 instead.
constexpr double c_offset = 0.5;

// Filled by position in the case tables: {false, true} sets both and leaves fullScan clear.
struct Flags {
    bool towards = false;
    bool both = false;
    bool fullScan = false;
};

template <class B>
std::unique_ptr<B> Make(TQxThickenedSheet& s, Flags f = {}, std::uint32_t scope = 6,
                        const KRVTQxFeatureIdentifier& id = OurFeature()) {
    // The builder gets a pointer to the sheet's own name table, so the sheet must outlive the
    // builder's use, and names it reports can be read back through the sheet.
    auto b = std::make_unique<B>(scope, id, &s.names, f.towards, f.both, f.fullScan);
    b->SetNamingVersion(3);
    return b;
}

class ThickenSolidTest : public ThickenTest {
public:
    // Taking the list as a parameter lets a test run a single annotation by itself; the overload
    // below runs the ones the sheet came with.
    bool RunAnnotations(TQxTagBldrThicken* b, const std::vector<ENTITY*>& annotations) {
        return TQxTagBldrThicken::s_ProcessAnnotations(b, annotations, c_offset, sheet->body, false);
    }
    bool RunAnnotations(TQxTagBldrThicken* b) { return RunAnnotations(b, sheet->annotations); }
    // Takes no list: the entities and their records are looked up through the sheet's context, so
    // they must be recorded there before the call.
    bool RunRecords(TQxTagBldrThicken* b) {
        return TQxTagBldrThicken::s_ProcessAnnotatedEntities(b, sheet->Context(), c_offset, sheet->body, false);
    }
    // A face without a name gives a default identifier rather than a null dereference, so a
    // missing name shows up as a failed comparison.
    KRVTQxFeatureIdentifier IdOfFirstName(const FACE* f) const {
        const TQxNameTagAttrib* t = TQxNameTagAttrib::FindOn(f);
        return t != nullptr ? t->GetFeatureIdentifier() : KRVTQxFeatureIdentifier();
    }
    // The identifier expected on a face whose earlier name was re-rooted. It differs from
    // EarlierFeature(), which a face left alone keeps. Being static, it can be returned by
    // reference.
    const KRVTQxFeatureIdentifier& ReRooted() const {
        static const KRVTQxFeatureIdentifier id = tqx_testkit::Id({{7, 1}, {3, 1}});
        return id;
    }
    // The carrier of the i-th input edge. Its name is 21 + i, so a rim face named through Edge(1)
    // is expected to show 22.
    ATTRIB_TAG* Edge(std::size_t i) const { return sheet->edgeCarriers[i]; }
    // A null that already has the type ENTITY*, for annotation arguments where a bare nullptr
    // would not say which pointer type is meant.
    ENTITY* NoEntity() const { return nullptr; }
};

// The tag expected on a named side face: the carrier's name, the offset, and {0, 0} because side
// faces are not ordered in a group.
ThickenTag Side(std::uint32_t name) { return {name, c_offset, true, false, {0, 0}}; }
// The tag expected on a rim face. Order counts from 1, so the second of three faces sharing name
// 21 is Rim(21, 2, 3); a face alone under its name keeps {0, 0}.
ThickenTag Rim(std::uint32_t name, std::int32_t order = 0, std::int32_t count = 0) {
    return {name, 0.0, false, false, {order, count}};
}

// ---- version 00

TEST_F(ThickenSolidTest, CopyNamesTheOriginOrTheCopyByTheFlagsAndReRootsTheOther) {
    struct Case {
        const char* name;
        Flags flags;
        // True if the input face should get the side tag and the copy be re-rooted; false for the
        // reverse.
        bool namesOrigin;
    };
    const std::vector<Case> cases = {
        {"neither flag", {}, false},
        {"towards the face normal", {true, false}, true},
        {"both sides", {false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched sheet: tags and merge calls from the case before would
        // upset the exact counts below.
        Fresh();
        auto b = Make<TQxTagBldrThickenSolid>(*sheet, c.flags);
        ASSERT_TRUE(RunAnnotations(b.get()));
        // The two faces swap roles with the flags. With neither flag the copy gets Side(11) and
        // the input is re-rooted; with either one set it is the other way round.
        FACE* named = c.namesOrigin ? sheet->input : sheet->copy;
        FACE* rooted = c.namesOrigin ? sheet->copy : sheet->input;
        EXPECT_EQ(ThickenTags(named), std::vector<ThickenTag>{Side(11)});
        EXPECT_EQ(tqx_testkit::TagsOf<TQxFeatureTagAttrib>(named, OurFeature()).size(), 1u);
        // Re-rooting changes the identifier of the name already there and adds no thicken tag.
        EXPECT_TRUE(ThickenTags(rooted).empty());
        EXPECT_EQ(IdOfFirstName(rooted), ReRooted());
        EXPECT_EQ(b->NamedSideFaces(), std::vector<FACE*>{named});
        // Five faces are named but only one merge happens, that of the side face's earlier name
        // with its new one. The rim faces cause none.
        ASSERT_EQ(host->MergeCalls().size(), 1u);
        EXPECT_EQ(host->MergeCalls()[0].second->owner(), named);
        EXPECT_EQ(host->MergeCalls()[0].first->GetFeatureIdentifier(), EarlierFeature());
        // The rim faces, by their edges' carriers.
        for (std::size_t i = 0; i < sheet->rims.size(); ++i)
            EXPECT_EQ(ThickenTags(sheet->rims[i]), std::vector<ThickenTag>{Rim(21 + static_cast<std::uint32_t>(i))});
        // One name from the face carrier (11) and four from the edge carriers (21 to 24).
        EXPECT_EQ(b->Names().size(), 5);
        EXPECT_EQ(Used(), (Names{N(11), N(21), N(22), N(23), N(24)}));
        // The re-rooted face has no thicken tag, but it does have a name, so the numbering of
        // leftover faces passes it by.
        EXPECT_EQ(tqx_testkit::TagsOnBody<TQxGenTagAttrib>(sheet->body, OurFeature()), 0u);
    }
}

TEST_F(ThickenSolidTest, ACopyIsIgnoredForAListWithAnEdgeOrNoFacesOrAHeldLastCarrier) {
    struct Case {
        const char* name;
        // The copy annotation's original and copy.
        std::function<std::pair<ENTITY*, ENTITY*>(ThickenSolidTest&)> roles;
    };
    const std::vector<Case> cases = {
        {"a copy list with an edge",
         [](ThickenSolidTest& t) {
             // One edge rules out the list as a whole, even though the copy face is in it.
             return std::make_pair(static_cast<ENTITY*>(t.sheet->faceCarrier),
                                   static_cast<ENTITY*>(t.List({t.sheet->copy, t.sheet->inputEdges[0]})));
         }},
        {"a copy list without faces",
         [](ThickenSolidTest& t) {
             // The list holds a carrier and no face, so there is nothing to name.
             return std::make_pair(static_cast<ENTITY*>(t.sheet->faceCarrier),
                                   static_cast<ENTITY*>(t.List({t.sheet->faceCarrier})));
         }},
        {"an original list whose last carrier the kernel holds",
         [](ThickenSolidTest& t) {
             // The usable face carrier stands first and the held one last; it is the last that
             // decides, so the annotation is ignored.
             ATTRIB_TAG* held = nullptr;
             t.Made([&] {
                 held = new TQxAttribTagEmbeddedName(t.sheet->input, N(12));
                 held->set_state(1);
             });
             return std::make_pair(static_cast<ENTITY*>(t.List({t.sheet->faceCarrier, held})),
                                   static_cast<ENTITY*>(t.sheet->copy));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const auto [original, copy] = c.roles(*this);
        ENTITY* annotation = Annotate<COPY_ANNOTATION>(original, copy);
        auto b = Make<TQxTagBldrThickenSolid>(*sheet);
        // An ignored annotation is no failure: the pass still returns true, and neither face is
        // tagged, re-rooted or merged.
        ASSERT_TRUE(RunAnnotations(b.get(), {annotation}));
        EXPECT_TRUE(ThickenTags(sheet->copy).empty());
        EXPECT_EQ(IdOfFirstName(sheet->input), EarlierFeature());
        EXPECT_TRUE(host->MergeCalls().empty());
    }
}

TEST_F(ThickenSolidTest, UntaggedUnnamedFacesAreNumberedInBodyOrder) {
    // Faces numbered (n, 0, 20) from 1 in body order, the others passed by.
    auto expectNumbers = [&](const std::vector<FACE*>& passedBy, std::uint32_t count) {
        // Advances only for faces that should be numbered, so those passed by leave no gaps: three
        // free faces get 1, 2 and 3 wherever the others lie between them.
        std::uint32_t n = 0;
        for (FACE* f : TQxListed<FACE>(sheet->body, api_get_faces)) {
            const auto names = tqx_testkit::NamesOf<TQxGenTagAttrib>(f, OurFeature());
            if (std::find(passedBy.begin(), passedBy.end(), f) != passedBy.end()) {
                EXPECT_TRUE(names.empty());
                continue;
            }
            ++n;
            EXPECT_EQ(names, (std::vector<tqx_testkit::Name>{{n, 0, 20}}));
        }
        // Without this check a body listing too few faces would pass unnoticed.
        EXPECT_EQ(n, count);
    };
    // Only the copy: the rim faces are left to the numbering, but for one another feature
    // named (not tagged here, yet named).
    Made([&] { new TQxBaseTagAttrib(sheet->rims[1], EarlierFeature(), 2); });
    // The temporary builder lives until the end of the full expression, so the pointer from get()
    // stays valid throughout the call.
    ASSERT_TRUE(RunAnnotations(Make<TQxTagBldrThickenSolid>(*sheet).get(), {sheet->copyAnnotation}));
    // Of the six faces, the input, the copy and the second rim face have names, which leaves three
    // to number.
    expectNumbers({sheet->input, sheet->copy, sheet->rims[1]}, 3);

    // A face listed as tagged is passed by though it has no name.
    struct Numbering : TQxTagBldrThickenSolid {
        using TQxTagBldrThickenSolid::ProcessUntaggedThickenFaces;
        using TQxTagBldrThickenSolid::TQxTagBldrThickenSolid;
    };
    // Here the faces start without names, so the input and the copy are numbered as well: six
    // faces less the listed one makes five.
    Fresh(false);
    // Calls the numbering step directly with a hand-made list of tagged faces, so that only the
    // list can be what keeps the first rim face out.
    Made([&] { Make<Numbering>(*sheet)->ProcessUntaggedThickenFaces(sheet->body, {sheet->rims[0]}, c_offset); });
    expectNumbers({sheet->rims[0]}, 5);
}

TEST_F(ThickenSolidTest, ReversedFacesLoseThisFeaturesMarkOrGainOne) {
    struct Case {
        const char* name;
        // Decides where a merged mark ends up: nested under the face's existing name, or beside it
        // on the face.
        TQxCombinerMode mode;
        // The reversed-face marks of this feature on the face and under its name, after
        // the first and the second pass.
        std::size_t firstOnFace, firstNested, secondOnFace, secondNested;
    };
    const std::vector<Case> cases = {
        {"nested: found under the name the second time, and lost", TQxCombinerMode::eNest, 0, 1, 0, 0},
        {"left beside: not under the name, so gained again", TQxCombinerMode::eLeaveBoth, 1, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        host->SetCombinerMode(c.mode);
        FACE* face = sheet->input;
        // Unlike a copy annotation, this one is not ruled out by an edge in its list: the face is
        // still marked.
        ENTITY* reversed = Annotate<RBI_ANNO_REVERSED_FACE>(static_cast<ENTITY*>(List({face, sheet->inputEdges[0]})));
        TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(face);
        // Counts on the face and under its name separately, since the second pass depends on which
        // of the two places holds the mark.
        auto count = [&] {
            return std::make_pair(tqx_testkit::TagsOf<TQxReversedFaceTagAttrib>(face, OurFeature()).size(),
                                  tqx_testkit::TagsOf<TQxReversedFaceTagAttrib>(name, OurFeature()).size());
        };
        ASSERT_TRUE(RunAnnotations(Make<TQxTagBldrThickenSolid>(*sheet).get(), {reversed}));
        EXPECT_EQ(count(), std::make_pair(c.firstOnFace, c.firstNested));
        ASSERT_EQ(host->MergeCalls().size(), 1u);
        EXPECT_EQ(host->MergeCalls()[0].first, name);
        // A new builder runs over the same annotation, so what differs from the first pass is what
        // that pass left on the face. A mark under the name is removed (1 to 0); one beside it is
        // not found, and a second is added (1 to 2).
        ASSERT_TRUE(RunAnnotations(Make<TQxTagBldrThickenSolid>(*sheet).get(), {reversed}));
        EXPECT_EQ(count(), std::make_pair(c.secondOnFace, c.secondNested));
    }
    // Another feature's mark under the name: one of this feature is gained.
    Fresh();
    host->SetCombinerMode(TQxCombinerMode::eNest);
    TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(sheet->input);
    // Placed under the name, where the search looks, but with another feature's identifier. It
    // must neither be removed nor stop a new mark, so one of each remains.
    Made([&] { new TQxReversedFaceTagAttrib(name, EarlierFeature(), true); });
    ENTITY* reversed = Annotate<RBI_ANNO_REVERSED_FACE>(static_cast<ENTITY*>(sheet->input));
    ASSERT_TRUE(RunAnnotations(Make<TQxTagBldrThickenSolid>(*sheet).get(), {reversed}));
    EXPECT_EQ(tqx_testkit::TagsOf<TQxReversedFaceTagAttrib>(name, OurFeature()).size(), 1u);
    EXPECT_EQ(tqx_testkit::TagsOf<TQxReversedFaceTagAttrib>(name, EarlierFeature()).size(), 1u);
}

TEST_F(ThickenSolidTest, ASplitVertexFaceIsNamedUnindexedAndUnreported) {
    FACE* face = sheet->rims[0];
    ENTITY* annotation =
        Annotate<SPLIT_VERTEX_ANNO_FACE>(NoEntity(), static_cast<ENTITY*>(sheet->faceCarrier), face);
    auto b = Make<TQxTagBldrThickenSolid>(*sheet);
    ASSERT_TRUE(RunAnnotations(b.get(), {annotation}));
    // Name 11 comes from the face carrier. The second flag is set, which tells this tag from
    // Side(11), and the face takes no order in a group.
    EXPECT_EQ(ThickenTags(face), (std::vector<ThickenTag>{{11, c_offset, true, true, {0, 0}}}));
    // The name reaches neither the builder's names nor the table, yet the face counts as tagged,
    // which keeps the numbering away from it.
    EXPECT_EQ(b->Names().size(), 0);
    EXPECT_TRUE(Used().empty());
    EXPECT_EQ(b->TaggedFaces(), std::vector<FACE*>{face});
    // A carrier from an edge is no face's.
    Fresh();
    annotation = Annotate<SPLIT_VERTEX_ANNO_FACE>(NoEntity(), static_cast<ENTITY*>(Edge(1)), sheet->rims[0]);
    ASSERT_TRUE(RunAnnotations(Make<TQxTagBldrThickenSolid>(*sheet).get(), {annotation}));
    EXPECT_TRUE(ThickenTags(sheet->rims[0]).empty());
}

TEST_F(ThickenSolidTest, OnlyScopeSixIsNamed) {
    // Make uses scope 6 unless told otherwise. With these values the same annotations must leave
    // the body as it was: no tags, no numbering, no re-rooting and no table entries, while the
    // pass still returns true.
    for (const std::uint32_t scope : {7u, 2u, 33u}) {
        SCOPED_TRACE(scope);
        Fresh();
        auto b = Make<TQxTagBldrThickenSolid>(*sheet, {}, scope);
        ASSERT_TRUE(RunAnnotations(b.get()));
        EXPECT_EQ(tqx_testkit::TagsOnBody<TQxThickenTagAttrib>(sheet->body, OurFeature()), 0u);
        EXPECT_EQ(tqx_testkit::TagsOnBody<TQxGenTagAttrib>(sheet->body, OurFeature()), 0u);
        EXPECT_EQ(IdOfFirstName(sheet->input), EarlierFeature());
        EXPECT_TRUE(Used().empty());
    }
}

// The faults mended on the annotation path.
TEST_F(ThickenSolidTest, ReRootingAndSplitCarriersEdgeCases) {
    // A listed face without a name is not re-rooted (nor does it stop the pass).
    Fresh(false);
    // Only the input has a name. With towards set it is the face to be tagged, so the copy, which
    // has none, is the one re-rooting meets.
    Made([&] { new TQxBaseTagAttrib(sheet->input, EarlierFeature(), 1); });
    auto towards = Make<TQxTagBldrThickenSolid>(*sheet, {true, false});
    ASSERT_TRUE(RunAnnotations(towards.get()));
    EXPECT_EQ(ThickenTags(sheet->input), std::vector<ThickenTag>{Side(11)});
    // Not re-rooted, the copy is still untagged and unnamed when the numbering runs, so its first
    // name is a number from this feature.
    EXPECT_EQ(TQxNameTagAttrib::FindOn(sheet->copy)->GetFeatureIdentifier(), OurFeature()) << "numbered instead";
    EXPECT_EQ(tqx_testkit::TagsOf<TQxGenTagAttrib>(sheet->copy, OurFeature()).size(), 1u);

    // An empty identifier drops nothing when re-rooting.
    Fresh();
    auto unrooted = Make<TQxTagBldrThickenSolid>(*sheet, {}, 6, tqx_testkit::Id({}));
    ASSERT_TRUE(RunAnnotations(unrooted.get()));
    EXPECT_EQ(IdOfFirstName(sheet->input), EarlierFeature());

    // A split whose first entity is no carrier collects nothing, in both versions.
    for (const bool v01 : {false, true}) {
        Fresh();
        ATTRIB_TAG* plain = nullptr;
        // An attribute on an edge, but not one that carries an embedded name, so the split has no
        // name to give its rim face.
        Made([&] { plain = new TQxAttribTagGeneric(sheet->inputEdges[0]); });
        ENTITY* split = Annotate<SPLIT_ANNOTATION>(static_cast<ENTITY*>(plain), NoEntity(), sheet->rims[0]);
        std::unique_ptr<TQxTagBldrThickenSolid> b = v01 ? Make<TQxTagBldrThickenSolid_01>(*sheet)
                                                        : Make<TQxTagBldrThickenSolid>(*sheet);
        ASSERT_TRUE(RunAnnotations(b.get(), {split}));
        EXPECT_TRUE(ThickenTags(sheet->rims[0]).empty());
        // The versions collect rim faces in different containers, so each is checked through its
        // own accessor. The cast is valid only because v01 chose the derived class above.
        if (v01) {
            EXPECT_TRUE(static_cast<TQxTagBldrThickenSolid_01&>(*b).RimFaceGroups().empty());
        } else {
            EXPECT_TRUE(b->RimFaceList().empty());
        }
    }
}

TEST_F(ThickenSolidTest, AFailingKernelCallLeavesNamesAndTable) {
    for (const bool v01 : {false, true}) {
        SCOPED_TRACE(v01 ? "01" : "00");
        Fresh();
        const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
            // Built inside the callback so that each run starts with a fresh builder and nothing
            // collected in an earlier run carries over.
            std::unique_ptr<TQxTagBldrThickenSolid> b = v01 ? Make<TQxTagBldrThickenSolid_01>(*sheet)
                                                            : Make<TQxTagBldrThickenSolid>(*sheet);
            return RunAnnotations(b.get());
        });
        EXPECT_TRUE(sweep.succeeded);
        // Exactly one tag is expected; one left behind by a failed run would show up as an extra
        // entry.
        EXPECT_EQ(ThickenTags(sheet->copy), std::vector<ThickenTag>{Side(11)});
    }
}

// ---- version 01: the progenitor path

class ThickenRecordTest : public ThickenSolidTest {
public:
    // Puts a thicken record of the given type on the entity. The carrier supplies the name, and
    // may be null for type 7, which works on the name the face already has.
    void Record(ENTITY* e, std::int32_t type, ATTRIB_TAG* carrier) { sheet->Record(*host, e, type, carrier); }
    // The copy face named from the input face's carrier (a named side face).
    void RecordSide() { Record(sheet->copy, 6, sheet->faceCarrier); }
    // The faces the walk over the copy face's loop meets, in order.
    std::vector<FACE*> WalkOrder() const {
        std::vector<FACE*> order;
        COEDGE* first = sheet->copy->loop()->start();
        // The end test comes after the step, so the first coedge is visited once and the walk
        // stops on returning to it. This needs a closed loop whose coedges all have partners.
        for (COEDGE* c = first;;) {
            // The partner coedge lies on the neighbouring face, so each step gives the rim face
            // across one edge of the copy.
            order.push_back(c->partner()->loop()->face());
            c = c->next();
            if (c == first) break;
        }
        return order;
    }
};

TEST_F(ThickenRecordTest, RecordTypesNameReRootAndCollect) {
    struct Case {
        const char* name;
        Flags flags;
        std::function<void(ThickenRecordTest&)> record;
        std::vector<ThickenTag> copyTags;
        KRVTQxFeatureIdentifier inputId;
        // The first rim face's tags.
        std::vector<ThickenTag> rimTags;
    };
    const KRVTQxFeatureIdentifier rooted = tqx_testkit::Id({{7, 1}, {3, 1}});
    const std::vector<Case> cases = {
        {"6 names, 7 re-roots, 9 collects",
         {},
         [](ThickenRecordTest& t) {
             t.Record(t.sheet->input, 7, nullptr);
             t.RecordSide();
             t.Record(t.sheet->rims[0], 9, t.Edge(0));
         },
         {Side(11)}, rooted, {Rim(21)}},
        {"6 on a face without a name ends the pass",
         {},
         [](ThickenRecordTest& t) {
             // The copy loses its name before the pass. The input's type 7 record is added first,
             // yet the input is expected to keep its earlier identifier: ending the pass leaves
             // the re-rooting undone, and the rim face untagged.
             t.Made([&] { TQxNameTagAttrib::FindOn(t.sheet->copy)->lose(); });
             t.Record(t.sheet->input, 7, nullptr);
             t.RecordSide();
             t.Record(t.sheet->rims[0], 9, t.Edge(0));
         },
         {}, EarlierFeature(), {}},
        {"8 with both sides clear names and re-roots the carrier's origin",
         {},
         [](ThickenRecordTest& t) { t.Record(t.sheet->copy, 8, t.sheet->faceCarrier); },
         {Side(11)}, rooted, {}},
        {"8 with both sides set re-roots the face",
         {false, true},
         [](ThickenRecordTest& t) { t.Record(t.sheet->copy, 8, t.sheet->faceCarrier); },
         {}, EarlierFeature(), {}},
        {"another type does nothing",
         {},
         [](ThickenRecordTest& t) { t.Record(t.sheet->copy, 5, t.sheet->faceCarrier); },
         {}, EarlierFeature(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.record(*this);
        auto b = Make<TQxTagBldrThickenSolid_01>(*sheet, c.flags);
        // True is expected in every case, including the one where the pass ends early, so the
        // return value does not tell them apart.
        ASSERT_TRUE(RunRecords(b.get()));
        EXPECT_EQ(ThickenTags(sheet->copy), c.copyTags);
        EXPECT_EQ(IdOfFirstName(sheet->input), c.inputId);
        EXPECT_EQ(ThickenTags(sheet->rims[0]), c.rimTags);
    }
    // Type 8 with both sides set: the copy face's name is re-rooted.
    Fresh();
    Record(sheet->copy, 8, sheet->faceCarrier);
    ASSERT_TRUE(RunRecords(Make<TQxTagBldrThickenSolid_01>(*sheet, {false, true}).get()));
    EXPECT_EQ(IdOfFirstName(sheet->copy), rooted);
}

TEST_F(ThickenRecordTest, RimFacesOfOneNameAreOrderedAlongTheSideFacesLoop) {
    struct Case {
        const char* name;
        // The walk position of the face that is not in the group.
        std::size_t outside;
        // The walk positions in the order the group is numbered.
        std::vector<std::size_t> order;
    };
    // Numbering starts just after the gap in the ring and goes round. With position 1 outside,
    // position 2 gets {1, 3}, position 3 gets {2, 3} and position 0, reached last, gets {3, 3}.
    const std::vector<Case> cases = {
        {"the first neighbour outside", 0, {1, 2, 3}},
        {"the second neighbour outside: from the face after it, around", 1, {2, 3, 0}},
        {"the last neighbour outside", 3, {0, 1, 2}},
    };
    for (const Case& c : cases)
        for (const bool fullScan : {false, true}) {
            // The full scan flag must make no difference to the order or the count.
            SCOPED_TRACE(::testing::Message() << c.name << (fullScan ? ", full scan" : ""));
            Fresh();
            const std::vector<FACE*> walk = WalkOrder();
            // The order is taken along the loop of a named side face, so without this record the
            // group would get no tags.
            RecordSide();
            for (std::size_t i = 0; i < walk.size(); ++i)
                Record(walk[i], 9, i == c.outside ? Edge(1) : Edge(0));
            // Three faces now share name 21 through Edge(0), and the one outside has 22 to itself.
            auto b = Make<TQxTagBldrThickenSolid_01>(*sheet, {false, false, fullScan});
            ASSERT_TRUE(RunRecords(b.get()));
            for (std::size_t k = 0; k < c.order.size(); ++k)
                EXPECT_EQ(ThickenTags(walk[c.order[k]]), std::vector<ThickenTag>{Rim(21, static_cast<std::int32_t>(k + 1), 3)})
                    << "walk position " << c.order[k];
            EXPECT_EQ(ThickenTags(walk[c.outside]), std::vector<ThickenTag>{Rim(22)}) << "a single rim face";
            const Names used = Used();
            // Three faces bear the name, but it is entered in the table once.
            EXPECT_EQ(std::count(used.begin(), used.end(), N(21)), 1);
        }
}

TEST_F(ThickenRecordTest, AGroupAwayFromNamedSideFacesGetsNoTagsButIsReported) {
    // Two rim faces share name 21 and no side face is recorded, so there is no loop to order them
    // along. They stay untagged, though the name is still reported. A single rim face needs no
    // such order and is tagged regardless.
    Record(sheet->rims[0], 9, Edge(0));
    Record(sheet->rims[1], 9, Edge(0));
    auto b = Make<TQxTagBldrThickenSolid_01>(*sheet);
    ASSERT_TRUE(RunRecords(b.get()));
    EXPECT_TRUE(ThickenTags(sheet->rims[0]).empty());
    EXPECT_TRUE(ThickenTags(sheet->rims[1]).empty());
    EXPECT_EQ(Used(), Names{N(21)});
}

TEST_F(ThickenRecordTest, BothPassesLeaveOneTagPerRimFace) {
    // The records use the same edge carriers as the annotations, so both passes arrive at the same
    // name for each rim face.
    for (std::size_t i = 0; i < sheet->rims.size(); ++i) Record(sheet->rims[i], 9, Edge(i));
    auto b = Make<TQxTagBldrThickenSolid_01>(*sheet);
    ASSERT_TRUE(RunAnnotations(b.get()));
    // The same builder runs both passes and keeps what the first collected; a rim face met twice
    // must still end with one tag.
    ASSERT_TRUE(RunRecords(b.get()));
    for (std::size_t i = 0; i < sheet->rims.size(); ++i)
        EXPECT_EQ(ThickenTags(sheet->rims[i]), std::vector<ThickenTag>{Rim(21 + static_cast<std::uint32_t>(i))});
    EXPECT_EQ(ThickenTags(sheet->copy), std::vector<ThickenTag>{Side(11)});
    EXPECT_EQ(tqx_testkit::TagsOnBody<TQxGenTagAttrib>(sheet->body, OurFeature()), 0u) << "01 numbers nothing";
}

// The first record only, and only a thicken record: none, a null one or another class
// skips the face.
TEST_F(ThickenRecordTest, AFaceWithoutAFirstThickenRecordIsSkipped) {
    struct Case {
        const char* name;
        std::function<void(ThickenRecordTest&)> record;
    };
    const std::vector<Case> cases = {
        {"no records", [](ThickenRecordTest& t) { t.host->AddAnnotatedEntity(t.sheet->Context(), t.sheet->copy); }},
        {"a null first record",
         [](ThickenRecordTest& t) {
             t.host->AddAnnotatedEntity(t.sheet->Context(), t.sheet->copy);
             t.host->AddProgenitor(t.sheet->Context(), t.sheet->copy, nullptr);
             // A valid record follows the null one and would name the copy by itself; it must not
             // be reached.
             t.RecordSide();
         }},
        {"another class first",
         [](ThickenRecordTest& t) {
             t.host->AddAnnotatedEntity(t.sheet->Context(), t.sheet->copy);
             // Type 6 and the face carrier match what RecordSide() gives, so the record's class is
             // the only reason to skip the face.
             t.host->AddProgenitor(t.sheet->Context(), t.sheet->copy,
                                   t.sheet->step.record<MidsurfProgenitor>({6, {t.sheet->faceCarrier}, {}, {}}));
             t.RecordSide();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.record(*this);
        // Lies beyond the skipped face, and being alone under its name it needs no named side
        // face, so its tag shows that the pass carried on.
        Record(sheet->rims[0], 9, Edge(0));
        ASSERT_TRUE(RunRecords(Make<TQxTagBldrThickenSolid_01>(*sheet).get()));
        EXPECT_TRUE(ThickenTags(sheet->copy).empty());
        EXPECT_EQ(ThickenTags(sheet->rims[0]), std::vector<ThickenTag>{Rim(21)}) << "the pass goes on";
    }
}

TEST_F(ThickenRecordTest, AFailingKernelCallLeavesNamesAndTable) {
    Record(sheet->input, 7, nullptr);
    RecordSide();
    // Alternates two carriers, so rim faces 0 and 2 share name 21 and 1 and 3 share 22. That
    // brings the ordering of groups into the failure runs, next to naming and re-rooting.
    for (std::size_t i = 0; i < sheet->rims.size(); ++i) Record(sheet->rims[i], 9, Edge(i % 2));
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        return RunRecords(Make<TQxTagBldrThickenSolid_01>(*sheet).get());
    });
    EXPECT_TRUE(sweep.succeeded);
    EXPECT_EQ(IdOfFirstName(sheet->input), ReRooted());
}

} // namespace
