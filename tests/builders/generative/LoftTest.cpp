/*
 * Tests how loft sections are renamed with a profile number, how those names travel on carriers
 * through the operation, and how the two builder versions turn annotations into names on the
 * result. The full path is rename, loft, then s_ProcessAnnotations, which reads the carriers in an
 * annotation and names its output entities. Some tests enter this path half way, with carriers and
 * annotations made by hand. New attributes are made inside api_bracket, and a modelling step is
 * finished only after its annotations have been processed. Many tests end by comparing the host's
 * table with the bodies.
 */
#include "tests/builders/generative/LoftFixture.h"

#include <functional>
#include <string>

#include "platform/kernel/Annotations.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Queries.h"

namespace loft_test {
namespace {

using G = KRVTQxGenTag;

// Keeps the order of the listing, which the renaming test relies on when it pairs edgeTags with
// edges by index.
std::vector<EDGE*> EdgesListed(const std::vector<ENTITY*>& entities) {
    std::vector<EDGE*> out;
    for (ENTITY* e : entities)
        if (is_edge(e)) out.push_back(static_cast<EDGE*>(e));
    return out;
}

// ---- renaming the sections

TEST_F(LoftTest, SetLoftWireTagRenamesASectionOnceAndUndoTakesItBack) {
    // Wider than 16 bits, so that cutting shows: 0x12345 & 0xFFFF is 0x2345.
    constexpr std::uint32_t profile = 0x12345;
    struct Case {
        const char* what;
        bool circle;
        bool mode16;
        bool beforeVersion2;
    };
    const std::vector<Case> cases = {
        {"square", false, false, false},
        {"square, 16-bit", false, true, false},
        {"circle", true, false, false},
        {"circle, 16-bit", true, true, false},
        {"circle, before loft tagging version 2", true, false, true},
        {"circle, 16-bit, before loft tagging version 2", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The square cases share section 0 and rely on the undo at the end of the loop to restore
        // its names; a circle is built anew for each case.
        BODY* section = c.circle ? Keep(TQxCircleSection(sketch, 7)) : loft->sections[0];
        // Noted after the circle is built, so the undo below takes back the rename and not the
        // body.
        api_note_state(stream);
        std::vector<ENTITY*> listed;
        TagUtil::get_all_entities(section, listed);
        const std::vector<EDGE*> edges = EdgesListed(listed);
        std::vector<Name> oldEdgeNames;
        for (EDGE* e : edges) oldEdgeNames.push_back(NameOf(TQxGenTagAttrib::FindOn(e)->GetGenTag()));

        host->SetAnswer("less_than_loft_tagging_version_2", c.beforeVersion2);
        if (c.mode16) KRVTQxGenTag16Control::GenTag16();
        std::vector<KRVTQxGenTag> edgeTags{Tag(1, 1, 1)}; // appended to, not replaced
        const bool kept = TQxTagBldrLoft::SetLoftWireTag(section, profile, 3, edgeTags);
        // The mode and the host's answer outlive the call, so both are put back before the
        // assertion that may leave the test.
        if (c.mode16) KRVTQxGenTag16Control::GenTag32();
        host->ClearAnswer("less_than_loft_tagging_version_2");
        ASSERT_TRUE(kept);

        const std::uint32_t cut = c.mode16 ? profile & 0xFFFF : profile;
        ASSERT_EQ(edgeTags.size(), edges.size() + 1);
        for (std::size_t i = 0; i < edges.size(); ++i) {
            // The first number is the edge's own and stays; the second takes the profile. An edge
            // numbered 5, say, becomes {5, 0x2345, 258} in 16-bit mode and {5, 0x12345, 258}
            // otherwise.
            const Name expected{oldEdgeNames[i].profile, cut, 258};
            EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(edges[i], sketch), expected);
            EXPECT_EQ(NameOf(edgeTags[i + 1]), expected) << "in treatment order";
        }
        if (c.circle) {
            VERTEX* v = edges.front()->start();
            // The circle's vertex has no name until the rename gives it one with the section's
            // number 7. In 16-bit mode this is {7, 0x12345, 257}, uncut, before version 2, and {7,
            // 0x2345, 0x2000001} from then on.
            const Name closing = c.beforeVersion2 ? Name{7, profile, 257} : Name{7, cut, 0x2000001};
            EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(v, sketch), closing);
        } else {
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->sectionVertices[0][k], sketch),
                          (Name{TQxLoftedPolygon::VertexNumber(0, k), profile, 257}))
                    << "a vertex is never cut";
        }
        EXPECT_EQ(Mismatch(), "");

        // Closes the rename as a step of its own; api_undo(1) then reverts just that, and the
        // host's table has to follow.
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(edges[i], sketch), oldEdgeNames[i]);
        if (c.circle) {
            EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(edges.front()->start(), sketch), std::nullopt);
        }
        EXPECT_EQ(Mismatch(), "");
    }
}

TEST_F(LoftTest, TheProfileIdOfASection) {
    RenameSections();
    // The answer 0 stands for a body with no loft profile, so a section numbered 0 could not be
    // told from one never renamed; RenameSections starts at 1.
    EXPECT_EQ(TQxTagBldrLoft::GetLoftProfileId(loft->sections[1]), 2u);

    BODY* point = Keep(TQxPointSection(sketch, {5, 5, 5}, 61));
    EXPECT_EQ(TQxTagBldrLoft::GetLoftProfileId(point), 0u) << "a sketch name has no profile yet";
    std::vector<KRVTQxGenTag> edgeTags;
    // With no edge name to renumber, the rename still succeeds and appends nothing. It does
    // renumber the vertex, and the profile is read back from there.
    ASSERT_TRUE(TQxTagBldrLoft::SetLoftWireTag(point, 8, 0, edgeTags));
    EXPECT_TRUE(edgeTags.empty()) << "the point section's edge has no name";
    EXPECT_EQ(TQxTagBldrLoft::GetLoftProfileId(point), 8u) << "read from the start vertex";

    BODY* block = Keep(KRV::make_block({0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(TQxTagBldrLoft::GetLoftProfileId(block), 0u);
    EXPECT_EQ(TQxTagBldrLoft::GetLoftProfileId(nullptr), 0u);
}

TEST_F(LoftTest, AFailedRenameChangesNothing) {
    const TQxFailureSweep sweep = ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        // Made anew in each pass: the rename appends, so a vector shared between passes would hide
        // whether a failed one leaves its output empty.
        std::vector<KRVTQxGenTag> edgeTags;
        const bool kept = TQxTagBldrLoft::SetLoftWireTag(loft->sections[0], 1, 0, edgeTags);
        EXPECT_EQ(edgeTags.size(), kept ? 4u : 0u);
        return kept;
    });
    // A rename that meets a failure reports it; none is swallowed by a pass that still returns
    // true.
    EXPECT_FALSE(sweep.absorbed);
}

// ---- the carriers

TEST_F(LoftTest, TheProgenitorBuilderCarriesTheNameOfWhatTheEntityComesFrom) {
    RenameSections();
    BODY* point = Keep(TQxPointSection(sketch, {5, 5, 5}, 61));
    EDGE* edge = loft->sectionEdges[0][1];
    EDGE* counted = loft->sectionEdges[0][2];
    FACE* face = loft->grid->bottom;
    // The face has no name at this point, so it is given one by hand. The count is attached to the
    // edge's name and not to the edge, so the builder has to go through the name to find it.
    ASSERT_TRUE(KRV::api_bracket([&] {
        new TQxGenTagAttrib(face, sketch, Tag(3, 4, G::c_face));
        new TQxOrderCountAttrib(TQxGenTagAttrib::FindOn(counted), KRVTQxOrderCountData(2, 3));
    }).ok());
    auto nameOf = [&](ENTITY* e) { return NameOf(TQxGenTagAttrib::FindOn(e)->GetGenTag()); };
    EDGE* pointEdge = point->wire()->coedge()->edge();
    ASSERT_EQ(pointEdge->length(), 0.0);

    struct Case {
        const char* what;
        ENTITY* entity;
        std::optional<Name> carried;
        KRVTQxOrderCountData orderCount;
    };
    // A coedge carries its edge's name. The zero-length edge has no name of its own, so it and its
    // coedge carry the start vertex's name. A lump, a shell and an unnamed edge give no carrier,
    // which is a normal result: the bracket around the call still succeeds.
    const std::vector<Case> cases = {
        {"edge", edge, nameOf(edge), {}},
        {"coedge", edge->coedge(), nameOf(edge), {}},
        {"zero-length edge", pointEdge, nameOf(pointEdge->start()), {}},
        {"coedge of a zero-length edge", pointEdge->coedge(), nameOf(pointEdge->start()), {}},
        {"vertex", loft->sectionVertices[0][1], nameOf(loft->sectionVertices[0][1]), {}},
        {"face", face, Name{3, 4, G::c_face}, {}},
        {"counted edge", counted, nameOf(counted), {2, 3}},
        {"lump", loft->body->lump(), std::nullopt, {}},
        {"shell", loft->body->lump()->shell(), std::nullopt, {}},
        {"unnamed edge", loft->grid->rows[0][0], std::nullopt, {}},
    };
    TQxProgenitorBldrLoft* builder = TQxTagBldrLoft::CreateProgenitorBldr();
    ASSERT_NE(builder, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = builder->make_progenitor_tag(c.entity); }).ok());
        if (!c.carried) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_TRUE(TQxAttribTagEmbeddedOrderedGenTag::is_this(made));
        // The carrier sits on the entity asked about even when the name comes from elsewhere, as
        // with a coedge.
        EXPECT_EQ(made->owner(), c.entity);
        const KRVTQxOrderedGenTag& t = static_cast<TQxAttribTagEmbeddedOrderedGenTag*>(made)->fields().m_orderedGenTag;
        EXPECT_EQ(NameOf(t.GenTag()), *c.carried);
        EXPECT_EQ(t.OrderCountData(), c.orderCount);

        ATTRIB_TAG* copy = nullptr;
        // The copy starts from the carrier already on the entity, so `made` must not be lost
        // before this call.
        ASSERT_TRUE(KRV::api_bracket([&] { copy = builder->copy_progenitor_tag(c.entity); }).ok());
        ASSERT_TRUE(TQxAttribTagEmbeddedOrderedGenTag::is_this(copy));
        EXPECT_EQ(static_cast<TQxAttribTagEmbeddedOrderedGenTag*>(copy)->fields().m_orderedGenTag, t);
        // Both go, so that no case leaves a carrier behind on the shared bodies.
        KRV::api_bracket([&] {
            copy->lose();
            made->lose();
        });
    }
    // This edge has a name but no carrier, and a copy is made from a carrier only.
    ATTRIB_TAG* none = builder->copy_progenitor_tag(loft->sectionEdges[1][0]);
    EXPECT_EQ(none, nullptr);
    // This builder was never registered for callbacks, so the test deletes it itself; in Loft()
    // the clearing call does that.
    delete builder;
}

// ---- merges and the two makers

TEST_F(LoftTest, MergesTakeWhatTheSelectionPrefers) {
    Loft01 builder(1, 1, feature, false, false);
    KRV::modelling_step step;
    EE_LIST* seven = nullptr;
    EE_LIST* mixed = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        auto carrier = [&](const KRVTQxOrderedGenTag& t) -> ENTITY* {
            return new TQxAttribTagEmbeddedOrderedGenTag(loft->sectionEdges[0][0], t);
        };
        // The preferred entry comes last in both lists, so simply taking the first would fail.
        // Between 7 and 3 the 3 wins. In the mixed list the face has no carrier and is passed
        // over, and {5, 3} brings its own 2 of 2, not the 1 of 2 that belongs to {5, 7}.
        seven = step.list({carrier(Ordered(0, 7, 0)), carrier(Ordered(0, 3, 0))});
        mixed = step.list({carrier(Ordered(5, 7, 258, 1, 2)), loft->grid->bottom, carrier(Ordered(5, 3, 258, 2, 2))});
    }).ok());

    std::uint32_t path = 0;
    ASSERT_TRUE(Loft01::GetMergedPathNum(seven, path));
    EXPECT_EQ(path, 3u);
    KRVTQxOrderedGenTag merged;
    ASSERT_TRUE(Loft01::GetMergedGenTag(mixed, merged));
    EXPECT_EQ(merged, Ordered(5, 3, 258, 2, 2)) << "the order count comes with the tag";
    KRVTQxOrderedGenTag none;
    EXPECT_FALSE(Loft01::GetMergedGenTag(nullptr, none));

    // The start face through the handler: a list of carriers 7 and 3.
    ASSERT_TRUE(KRV::api_bracket([&] {
        // The handler has to merge the list before it names the face: the winning 3 becomes the
        // second number of {0, 3, 260}.
        step.annotate<SKIN_ANNO_START_FACE>(static_cast<ENTITY*>(seven), static_cast<ENTITY*>(loft->grid->bottom));
    }).ok());
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(
        &builder, std::vector<ENTITY*>(step.annotations().begin(), step.annotations().end())));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->grid->bottom, feature), (Name{0, 3, 260}));
    // Not earlier, as the annotations are read from the step just above.
    step.finish();
}

TEST_F(LoftTest, CreateGenTagAttribKeepsOrReplacesOnlyTheFeaturesOwnName) {
    Loft01 builder(1, 1, feature, false, false);
    const KRVTQxOrderedGenTag tag = Ordered(5, 3, 258, 4, 4);
    struct Case {
        const char* what;
        std::optional<std::pair<KRVTQxFeatureIdentifier, Name>> before;
        bool made;
        std::vector<Name> featureNames;
        std::vector<Name> sketchNames;
    };
    // The new name has 3 as its second number. A name of the same feature with 2 is preferred, so
    // it stays and null comes back; one with 4 gives way. Another feature's name does not block
    // the new one even when it holds 2, and the sketch's name stays beside it. An identifier that
    // begins with 9 but goes on is another feature, so features are compared by the whole
    // identifier.
    const std::vector<Case> cases = {
        {"none yet", std::nullopt, true, {{5, 3, 258}}, {}},
        {"same feature preferred", std::pair{feature, Name{5, 2, 258}}, false, {{5, 2, 258}}, {}},
        {"same feature less preferred", std::pair{feature, Name{5, 4, 258}}, true, {{5, 3, 258}}, {}},
        {"a longer identifier is another feature", std::pair{Id({{9, KRVTQxFeatureId::c_noArrayElem}, {1, KRVTQxFeatureId::c_noArrayElem}}), Name{5, 2, 258}},
         true, {{5, 3, 258}}, {}},
        {"other feature", std::pair{sketch, Name{5, 2, 258}}, true, {{5, 3, 258}}, {{5, 2, 258}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ENTITY* e = loft->grid->rows[1][0];
        ASSERT_TRUE(KRV::api_bracket([&] {
            if (c.before) new TQxGenTagAttrib(e, c.before->first, Tag(c.before->second.profile, c.before->second.path,
                                                                        c.before->second.flags));
        }).ok());
        TQxGenTagAttrib* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = builder.CreateGenTagAttrib(e, tag); }).ok());
        EXPECT_EQ(made != nullptr, c.made);
        if (made != nullptr) {
            EXPECT_EQ(made->owner(), e);
        }
        EXPECT_EQ(NamesOf<TQxGenTagAttrib>(e, feature), c.featureNames);
        EXPECT_EQ(NamesOf<TQxGenTagAttrib>(e, sketch), c.sketchNames);
        EXPECT_EQ(TQxOrderCountAttrib::FindOn(TQxGenTagAttrib::FindOn(e)), nullptr) << "the order count is not used";
        EXPECT_EQ(Mismatch(), "");
        // Each lose() takes one name off, so the search is repeated until it finds none; the cases
        // share this entity and must start without names.
        ASSERT_TRUE(KRV::api_bracket([&] {
            while (TQxGenTagAttrib* g = TQxGenTagAttrib::FindOn(e)) g->lose();
        }).ok());
    }
}

TEST_F(LoftTest, CreateOrderedGenTagAttribReplacesTheFeaturesGeneratedName) {
    Loft01 builder(1, 1, feature, false, false);
    const std::vector<KRVTQxOrderedGenTag> list{Ordered(5, 3, 258, 1, 2), Ordered(6, 3, 258)};
    const std::vector<KRVTQxOrderedGenTag> other{Ordered(8, 3, 258)};
    struct Case {
        const char* what;
        std::function<void(ENTITY*)> before;
        bool made;
        std::size_t orderedOfFeature;
        std::size_t generatedOfFeature;
        std::size_t generatedOfSketch;
    };
    // An equal list makes nothing and returns null. Otherwise the new list is added: a generated
    // name of the same feature goes, while an older list with other entries stays, which leaves
    // two. Equality covers the order counts, so {5, 3, 258} as 1 of 2 and as 2 of 2 are different
    // entries.
    const std::vector<Case> cases = {
        {"an equal list", [&](ENTITY* e) { new TQxOrderedGenTagAttrib(e, feature, list); }, false, 1, 0, 0},
        {"a generated name of the feature is lost", [&](ENTITY* e) { new TQxGenTagAttrib(e, feature, Tag(5, 3, 258)); },
         true, 1, 0, 0},
        {"one of another feature stays", [&](ENTITY* e) { new TQxGenTagAttrib(e, sketch, Tag(5, 3, 258)); }, true, 1, 0, 1},
        {"an older list stays", [&](ENTITY* e) { new TQxOrderedGenTagAttrib(e, feature, other); }, true, 2, 0, 0},
        {"a list differing only in an order count is another list",
         [&](ENTITY* e) { new TQxOrderedGenTagAttrib(e, feature, {Ordered(5, 3, 258, 2, 2), Ordered(6, 3, 258)}); }, true,
         2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ENTITY* e = loft->grid->columns[0][1];
        ASSERT_TRUE(KRV::api_bracket([&] { c.before(e); }).ok());
        TQxOrderedGenTagAttrib* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = builder.CreateOrderedGenTagAttrib(e, list); }).ok());
        EXPECT_EQ(made != nullptr, c.made);
        if (made != nullptr) {
            EXPECT_EQ(made->GetEntries(), list);
        }
        // Counted with TagsOf, since EntriesOf expects at most one list and two are right in some
        // cases.
        EXPECT_EQ(TagsOf<TQxOrderedGenTagAttrib>(e, feature).size(), c.orderedOfFeature);
        EXPECT_EQ(TagsOf<TQxGenTagAttrib>(e, feature).size(), c.generatedOfFeature);
        EXPECT_EQ(TagsOf<TQxGenTagAttrib>(e, sketch).size(), c.generatedOfSketch);
        EXPECT_EQ(Mismatch(), "");
        // Stripped through TQxNameTagAttrib, which finds ordered and generated names alike, so the
        // next case starts clear of both.
        ASSERT_TRUE(KRV::api_bracket([&] {
            while (TQxNameTagAttrib* t = TQxNameTagAttrib::FindOn(e)) t->lose();
        }).ok());
    }
}

// ---- dispatch

// One annotation of every class the family reads, each on entities of its own, and
// whether its output was named.
struct DispatchBench {
    // Each row has an output of its own, so a name on that entity shows that its handler ran.
    // vertices[7] is kept out of the outputs because it holds the carriers and the sketch name
    // that the copy handler passes on.
    explicit DispatchBench(const KRVTQxFeatureIdentifier& sketch) {
        KRV::api_bracket([&] {
            block = KRV::make_block({0, 0, 0}, {1, 1, 1});
            ENTITY_LIST faces, edges, vertices;
            api_get_faces(block, faces);
            api_get_edges(block, edges);
            api_get_vertices(block, vertices);
            VERTEX* origin = static_cast<VERTEX*>(vertices[7]);
            new TQxGenTagAttrib(origin, sketch, Tag(40, 1, 257));
            auto carrier = [&] { return static_cast<ENTITY*>(new TQxAttribTagEmbeddedOrderedGenTag(origin, Ordered(40, 1, 257))); };
            auto add = [&](const char* name, ANNOTATION* a, ENTITY* output) {
                annotations.push_back(a);
                rows.push_back({name, output});
            };
            add("LF", step.annotate<SKIN_ANNO_LAT_FACE>(carrier(), faces[0]), faces[0]);
            add("LE", step.annotate<SKIN_ANNO_LAT_EDGE>(carrier(), edges[0]), edges[0]);
            add("SF", step.annotate<SKIN_ANNO_START_FACE>(carrier(), faces[1]), faces[1]);
            add("EF", step.annotate<SKIN_ANNO_END_FACE>(carrier(), faces[2]), faces[2]);
            add("SE", step.annotate<SKIN_ANNO_START_EDGE>(carrier(), edges[1]), edges[1]);
            add("EE", step.annotate<SKIN_ANNO_END_EDGE>(carrier(), edges[2]), edges[2]);
            add("SV", step.annotate<SKIN_ANNO_START_VERTEX>(carrier(), vertices[0]), vertices[0]);
            add("EV", step.annotate<SKIN_ANNO_END_VERTEX>(carrier(), vertices[1]), vertices[1]);
            // The split handler can name the edge as well. edges[3] is no other row's output, so
            // that name can't be taken for another handler's work.
            add("SP", step.annotate<SPLIT_ANNOTATION>(carrier(), edges[3], vertices[2]), vertices[2]);
            // A plain ATTRIB_TAG and no carrier: the copy handler works from its origin, here the
            // named vertices[7], and from its state, here 0.
            ENTITY* plain = new ATTRIB_TAG(vertices[6], origin, 0);
            add("CP", step.annotate<COPY_ANNOTATION>(plain, vertices[3]), vertices[3]);
        });
    }
    ~DispatchBench() {
        // Finished first, while the entities its annotations refer to still exist.
        step.finish();
        KRV::api_bracket([&] { block->lose(); });
    }
    struct Row {
        const char* what;
        ENTITY* output;
    };
    BODY* block = nullptr;
    KRV::modelling_step step;
    std::vector<ENTITY*> annotations;
    std::vector<Row> rows;
};

TEST_F(LoftTest, EachAnnotationIsHandledExactlyWhenItsConditionHolds) {
    // What each builder names, by class: LF lateral face, LE lateral edge, SF start face,
    // EF end face, SE start edge, EE end edge, SV start vertex, EV end vertex, SP split,
    // CP copy.
    struct Case {
        int version;
        std::uint32_t scope;
        bool first, second;
        std::uint32_t stage;
        const char* handled;
    };
    // These are all 48 combinations of the values tried. Scope 0 names nothing, and scope 2 leaves
    // out LE, SE, EE, SV and EV. `first` drops SE and EE. Version 00 ignores `second` and the
    // stage. In version 01 `second` drops EE and EV, stage 1 adds SP, and the two together add CP.
    // So version 1, scope 1, false, true, stage 1 starts from the eight face, edge and vertex
    // classes, loses EE and EV and gains SP and CP.
    const std::vector<Case> cases = {
        // version scope first second stage  handled
        {0, 0, false, false, 0, ""},
        {0, 0, false, false, 1, ""},
        {0, 0, false, true, 0, ""},
        {0, 0, false, true, 1, ""},
        {0, 0, true, false, 0, ""},
        {0, 0, true, false, 1, ""},
        {0, 0, true, true, 0, ""},
        {0, 0, true, true, 1, ""},
        {0, 1, false, false, 0, "LF LE SF EF SE EE"},
        {0, 1, false, false, 1, "LF LE SF EF SE EE"},
        {0, 1, false, true, 0, "LF LE SF EF SE EE"},
        {0, 1, false, true, 1, "LF LE SF EF SE EE"},
        {0, 1, true, false, 0, "LF LE SF EF"},
        {0, 1, true, false, 1, "LF LE SF EF"},
        {0, 1, true, true, 0, "LF LE SF EF"},
        {0, 1, true, true, 1, "LF LE SF EF"},
        {0, 2, false, false, 0, "LF SF EF"},
        {0, 2, false, false, 1, "LF SF EF"},
        {0, 2, false, true, 0, "LF SF EF"},
        {0, 2, false, true, 1, "LF SF EF"},
        {0, 2, true, false, 0, "LF SF EF"},
        {0, 2, true, false, 1, "LF SF EF"},
        {0, 2, true, true, 0, "LF SF EF"},
        {0, 2, true, true, 1, "LF SF EF"},
        {1, 0, false, false, 0, ""},
        {1, 0, false, false, 1, ""},
        {1, 0, false, true, 0, ""},
        {1, 0, false, true, 1, ""},
        {1, 0, true, false, 0, ""},
        {1, 0, true, false, 1, ""},
        {1, 0, true, true, 0, ""},
        {1, 0, true, true, 1, ""},
        {1, 1, false, false, 0, "LF LE SF EF SE EE SV EV"},
        {1, 1, false, false, 1, "LF LE SF EF SE EE SV EV SP"},
        {1, 1, false, true, 0, "LF LE SF EF SE SV"},
        {1, 1, false, true, 1, "LF LE SF EF SE SV SP CP"},
        {1, 1, true, false, 0, "LF LE SF EF SV EV"},
        {1, 1, true, false, 1, "LF LE SF EF SV EV SP"},
        {1, 1, true, true, 0, "LF LE SF EF SV"},
        {1, 1, true, true, 1, "LF LE SF EF SV SP CP"},
        {1, 2, false, false, 0, "LF SF EF"},
        {1, 2, false, false, 1, "LF SF EF SP"},
        {1, 2, false, true, 0, "LF SF EF"},
        {1, 2, false, true, 1, "LF SF EF SP CP"},
        {1, 2, true, false, 0, "LF SF EF"},
        {1, 2, true, false, 1, "LF SF EF SP"},
        {1, 2, true, true, 0, "LF SF EF"},
        {1, 2, true, true, 1, "LF SF EF SP CP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " scope " << c.scope << " flags " << c.first
                                          << c.second << " stage " << c.stage);
        // A new bench for each case, or names given by one builder would count for the next.
        DispatchBench bench(sketch);
        std::unique_ptr<TQxTagBldrLoft> builder;
        // Version 00 also takes the start and end sections; null will do here, because the check
        // is only which annotation classes lead to a name.
        if (c.version == 0)
            builder = std::make_unique<TQxTagBldrLoft_00>(c.scope, c.stage, feature, nullptr, nullptr, c.first, c.second);
        else
            builder = std::make_unique<TQxTagBldrLoft_01>(c.scope, c.stage, feature, c.first, c.second);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(builder.get(), bench.annotations));
        std::string named;
        // Any name of any feature counts, since the copy handler passes on the sketch's name and
        // not one of `feature`. The rows are in the order used by the expected strings, so the
        // joined text can be compared directly.
        for (const DispatchBench::Row& r : bench.rows)
            if (TQxNameTagAttrib::FindOn(r.output) != nullptr) named += (named.empty() ? "" : " ") + std::string(r.what);
        EXPECT_EQ(named, c.handled);
    }
}

// ---- the handlers on the loft

TEST_F(LoftTest, Version00NamesTheLoftFromItsSections) {
    // The rename has to come first: carriers take the names as they stand during the operation,
    // and the second numbers 1 to 3 expected below are set here.
    RenameSections();
    Loft();
    TQxTagBldrLoft_00 builder(1, 0, feature, loft->sections.front(), loft->sections.back(), false, false);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, loft->annotations));
    // Index 2. Section index s goes with profile number s + 1 throughout, so the last section
    // shows as 3.
    const std::size_t last = loft->sections.size() - 1;
    using P = TQxLoftedPolygon;
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->grid->bottom, feature), (Name{0, 1, 260}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->grid->top, feature), (Name{0, 3, 260}));
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->grid->rows[0][k], feature), (Name{P::EdgeNumber(0, k), 1, 258}));
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->grid->rows[last][k], feature), (Name{P::EdgeNumber(last, k), 3, 258}));
        // Version 00 handles no vertex annotation. These names come from the two sections given to
        // its constructor, whose vertices are matched by position when the start and end edges are
        // handled.
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->GridVertex(0, k), feature), (Name{P::VertexNumber(0, k), 1, 257}));
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->GridVertex(last, k), feature), (Name{P::VertexNumber(last, k), 3, 257}));
        // Lateral faces and edges run between two sections, so they list both sources in order:
        // quads[1][k] has edge k of section 1 with number 2, then edge k of section 2 with number
        // 3.
        EXPECT_EQ(EntriesOf(loft->grid->quads[1][k], feature),
                  (std::vector<KRVTQxOrderedGenTag>{Ordered(P::EdgeNumber(1, k), 2, 258), Ordered(P::EdgeNumber(2, k), 3, 258)}));
        EXPECT_EQ(EntriesOf(loft->grid->columns[0][k], feature),
                  (std::vector<KRVTQxOrderedGenTag>{Ordered(P::VertexNumber(0, k), 1, 257),
                                                    Ordered(P::VertexNumber(1, k), 2, 257)}));
    }
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->GridVertex(1, 0), feature), std::nullopt) << "no middle vertex role";
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(LoftTest, Version01NamesStartAndEndEntitiesWithOrderedNames) {
    RenameSections();
    Loft();
    TQxTagBldrLoft_01 builder(1, 0, feature, false, false);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, loft->annotations));
    using P = TQxLoftedPolygon;
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The start edges and end vertices get an ordered name with a single entry, where version
        // 00 gives them a generated name; the end face keeps the generated kind.
        EXPECT_EQ(EntriesOf(loft->grid->rows[0][k], feature),
                  (std::vector<KRVTQxOrderedGenTag>{Ordered(P::EdgeNumber(0, k), 1, 258)}));
        EXPECT_EQ(EntriesOf(loft->GridVertex(2, k), feature),
                  (std::vector<KRVTQxOrderedGenTag>{Ordered(P::VertexNumber(2, k), 3, 257)}));
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->grid->rows[0][k], feature), std::nullopt);
    }
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(loft->grid->top, feature), (Name{0, 3, 260}));
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(LoftTest, FailedPassesChangeNothing) {
    RenameSections();
    Loft();
    // A split and a copy over the loft's entities, for version 01's stage-1 handlers.
    KRV::modelling_step step;
    std::vector<ENTITY*> splitAndCopy;
    ASSERT_TRUE(KRV::api_bracket([&] {
        ENTITY* source = new TQxAttribTagEmbeddedOrderedGenTag(loft->sectionEdges[0][0], Ordered(5, 1, 258));
        EDGE* split = loft->grid->rows[1][0];
        splitAndCopy.push_back(step.annotate<SPLIT_ANNOTATION>(source, static_cast<ENTITY*>(split),
                                                              static_cast<ENTITY*>(split->start())));
        // The name to copy is that of the origin, the second argument, which the sketch has named;
        // the first argument is just where the tag is stored.
        ENTITY* plain = new ATTRIB_TAG(loft->sectionVertices[1][0], loft->sectionVertices[0][0], 0);
        splitAndCopy.push_back(step.annotate<COPY_ANNOTATION>(plain, static_cast<ENTITY*>(loft->GridVertex(2, 1))));
    }).ok());
    struct Case {
        const char* what;
        std::function<bool()> pass;
        bool absorbed;
    };
    const std::vector<Case> cases = {
        {"version 00",
         [&] {
             TQxTagBldrLoft_00 b(1, 0, feature, loft->sections.front(), loft->sections.back(), false, false);
             return KRVTQxTagBuilder::s_ProcessAnnotations(&b, loft->annotations);
         },
         true}, // a failed vertex search leaves its vertex unnamed
        {"version 01",
         [&] {
             TQxTagBldrLoft_01 b(1, 1, feature, false, true);
             return KRVTQxTagBuilder::s_ProcessAnnotations(&b, loft->annotations);
         },
         false},
        {"version 01, split and copy",
         [&] {
             // Stage 1 with the second flag set is the one setting that lets the split and copy
             // handlers both run, as the dispatch table shows. The builder is made inside the
             // lambda, so no pass inherits state from a failed one.
             TQxTagBldrLoft_01 b(1, 1, feature, false, true);
             return KRVTQxTagBuilder::s_ProcessAnnotations(&b, splitAndCopy);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The marks before and after the sweep make whatever it leaves behind one step, so the
        // undo gives the next case the same loft again.
        api_note_state(stream);
        const TQxFailureSweep sweep = ExpectFailedPassesChangeNothing(*host, Roots(), c.pass);
        EXPECT_EQ(sweep.absorbed, c.absorbed);
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
    }
    step.finish();
}

// Hand-made annotations over the loft's entities.
class LoftHandlers : public LoftTest {
protected:
    ENTITY* Carrier(ENTITY* owner, const KRVTQxOrderedGenTag& t) {
        ENTITY* made = nullptr;
        KRV::api_bracket([&] { made = new TQxAttribTagEmbeddedOrderedGenTag(owner, t); });
        return made;
    }
    // Makes one annotation from the roles, in the order given, and processes it alone. An
    // assertion that fails here ends this helper only, so the checks in the calling test still
    // run.
    template <class A, class... E>
    void Run(TQxTagBldrLoft* builder, E*... roles) {
        ANNOTATION* a = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { a = step.annotate<A>(static_cast<ENTITY*>(roles)...); }).ok());
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(builder, {a}));
    }
    void TearDown() override {
        // Has to precede the base tear-down, while the bodies that the annotations refer to are
        // still there.
        step.finish();
        LoftTest::TearDown();
    }
    KRV::modelling_step step;
};

TEST_F(LoftHandlers, LateralListsHoldEachOrderedTagOnce) {
    TQxTagBldrLoft_00 builder(1, 0, feature, nullptr, nullptr, false, false);
    ENTITY* owner = loft->sectionEdges[0][0];
    ENTITY* a = Carrier(owner, Ordered(5, 1, 258, 1, 2));
    ENTITY* b = Carrier(owner, Ordered(5, 1, 258, 2, 2));
    ENTITY* again = Carrier(owner, Ordered(5, 1, 258, 1, 2));
    ENTITY* nested = nullptr;
    ENTITY* input = nullptr;
    ENTITY* edges = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        nested = step.list({Carrier(owner, Ordered(6, 1, 258)), Carrier(owner, Ordered(6, 2, 258))});
        // `again` equals `a` and drops out, the face has no carrier, and `b` stays because its
        // order differs. The nested list counts as one input and is merged, so of {6, 1} and {6,
        // 2} only {6, 1} is listed. That leaves three entries, in order of first appearance.
        input = step.list({a, loft->grid->top, again, b, nested});
        edges = step.list({loft->grid->columns[1][0], loft->grid->quads[1][0], loft->grid->columns[1][1]});
    }).ok());
    const std::vector<KRVTQxOrderedGenTag> expected{Ordered(5, 1, 258, 1, 2), Ordered(5, 1, 258, 2, 2), Ordered(6, 1, 258)};
    Run<SKIN_ANNO_LAT_FACE>(&builder, input, loft->grid->quads[0][0]);
    EXPECT_EQ(EntriesOf(loft->grid->quads[0][0], feature), expected);
    Run<SKIN_ANNO_LAT_EDGE>(&builder, input, edges);
    EXPECT_EQ(EntriesOf(loft->grid->columns[1][0], feature), expected);
    EXPECT_EQ(EntriesOf(loft->grid->columns[1][1], feature), expected);
    EXPECT_TRUE(EntriesOf(loft->grid->quads[1][0], feature).empty()) << "only the list's edges";
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(LoftHandlers, Version00VertexStepNamesOnlyCoincidentUnnamedVertices) {
    // The start profile: one named vertex at the origin.
    BODY* profile = Keep(TQxNumberedWire({{0, 0, 0}, {0, 9, 0}}, {3}, {1, 0}));
    TQxTagBldrLoft_00 builder(1, 0, feature, profile, nullptr, false, false);
    struct Case {
        const char* what;
        KRV::position start;
        bool ordered;
        std::optional<Name> expected;
    };
    // The limit is on distance, not on each axis: 1e-6 along one axis is accepted, while 1e-6
    // along two is about 1.41e-6 and is not. In the last case the position fits exactly, and only
    // the ordered name already there prevents a generated one, although it belongs to the sketch
    // and not to `feature`.
    const std::vector<Case> cases = {
        {"1e-6 away", {1e-6, 0, 0}, false, Name{1, 0, 0x1}},
        {"1e-6 on two axes", {1e-6, 1e-6, 0}, false, std::nullopt},
        {"already an ordered loft name", {0, 0, 0}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EDGE* edge = nullptr;
        BODY* out = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
            out = KRV::make_wire({c.start, {50, 0, 0}}, false);
            edge = out->wire()->coedge()->edge();
            if (c.ordered) new TQxOrderedGenTagAttrib(edge->start(), sketch, {Ordered(1, 1, 257)});
        }).ok());
        Keep(out);
        // This one annotation does both jobs: the edge takes its name from the carrier, and its
        // vertices are looked up in the start profile.
        Run<SKIN_ANNO_START_EDGE>(&builder, Carrier(loft->sectionEdges[0][0], Ordered(3, 1, 258)), edge);
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(edge, feature), (Name{3, 1, 258}));
        // The counterpart's numbers are taken over as they are, with 0 as the second number since
        // this profile was never renamed, but under the builder's feature.
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(edge->start(), feature), c.expected);
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(edge->end(), feature), std::nullopt) << "no counterpart";
    }
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(LoftHandlers, Version01SplitAndCopy) {
    TQxTagBldrLoft_01 builder(1, 1, feature, false, true);
    ENTITY* source = Carrier(loft->sectionEdges[0][0], Ordered(5, 1, 258));
    EDGE* unnamed = loft->grid->rows[1][0];
    EDGE* named = loft->grid->rows[1][1];
    ASSERT_TRUE(KRV::api_bracket([&] { new TQxGenTagAttrib(named, sketch, Tag(2, 2, 258)); }).ok());
    // The roles are source, split edge and new vertex. The vertex takes the source's tag in both
    // runs. The edge takes it only when it has no generated name yet, and one from another
    // feature, here the sketch, is enough to stop that.
    Run<SPLIT_ANNOTATION>(&builder, source, unnamed, unnamed->start());
    Run<SPLIT_ANNOTATION>(&builder, source, named, named->end());
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(unnamed->start(), feature), (Name{5, 1, 258}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(unnamed, feature), (Name{5, 1, 258}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(named->end(), feature), (Name{5, 1, 258}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(named, feature), std::nullopt) << "it had a generated name";

    VERTEX* origin = loft->sectionVertices[0][0];
    struct Case {
        const char* what;
        ENTITY* origin;
        int state;
        bool copied;
    };
    // Bit 0x1 or bit 0x2 in the state, or a null origin, means that nothing is copied and the pass
    // still succeeds. The last case shows that a nonzero state is not itself a bar: 0x4 lets the
    // copy through.
    const std::vector<Case> cases = {
        {"state bit 0x1", origin, 0x1, false},
        {"state bit 0x2", origin, 0x2, false},
        {"no origin", nullptr, 0, false},
        {"sound", origin, 0x4, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Each case has a vertex of its own, so an earlier copy can't be mistaken for a later one.
        // The index runs over the four corners of the end section, which is just enough for the
        // four cases.
        VERTEX* copy = loft->GridVertex(2, i);
        ENTITY* plain = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { plain = new ATTRIB_TAG(loft->sectionVertices[1][0], c.origin, c.state); }).ok());
        Run<COPY_ANNOTATION>(&builder, plain, copy);
        // The copy keeps the feature of the name it came from, the sketch, and does not get one
        // under the builder's `feature`. The tag's owner, a vertex of another section, plays no
        // part in the result.
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(copy, sketch),
                  c.copied ? std::optional<Name>(NameOf(TQxGenTagAttrib::FindOn(origin)->GetGenTag())) : std::nullopt);
    }
    EXPECT_EQ(Mismatch(), "");
}

} // namespace
} // namespace loft_test
