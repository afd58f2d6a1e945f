/*
 * Checks how the emboss imprint tag builder names what an imprint makes. The base fixture sets up
 * a block, a profile and two named wrapper edges; the derived one also runs the imprint with the
 * progenitor builder registered, so that carriers and annotations are ready for the pass. A pass
 * then turns pairs of tool and blank carriers into markers on new edges and vertices, and the last
 * test strips leftovers. Carriers and markers are read back as one value triple. Model changes run
 * inside api_bracket, and api_note_state closes a state that api_undo can roll back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/EmbossTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "builders/generative/TagBldrEmboss.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/TopologyHook.h"
#include "platform/sibling/HvServices.h"
#include "platform/sibling/WrapperAttrib.h"
#include "testkit/EmbossBench.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

KRVTQxEmbeddedName N(std::uint32_t n) { return KRVTQxEmbeddedName(n); }

// What an emboss carrier or imprint marker holds.
struct Emboss {
    // A default tag means there is no wrapper, or a wrapper without a generated name.
    KRVTQxGenTag tag;
    // Cookie of the embedded name; 0 stands for no name.
    std::uint32_t name;
    // Place on the wrapper edge. s_SetAnnotations leaves it at 0.0 even for a wrapped edge, while
    // the imprint progenitor builder carries the real place.
    double value;
    // Exact comparison of the doubles works because the places compared are multiples of 0.25,
    // which binary floating point holds exactly.
    bool operator==(const Emboss& o) const { return tag == o.tag && name == o.name && value == o.value; }
};
// GoogleTest prints the triple through this operator when an expectation fails; it must stay in
// the struct's namespace to be found.
std::ostream& operator<<(std::ostream& os, const Emboss& e) {
    return os << "(" << NameOf(e.tag) << ", " << e.name << ", " << e.value << ")";
}

// The type is tested before the cast, so an attribute of another class gives nullopt. One caller
// passes the result of make_progenitor_tag before its own null check.
std::optional<Emboss> CarrierHolds(const ENTITY* carrier) {
    if (!TQxAttribTagEmbossProgenitor::is_this(carrier)) return std::nullopt;
    const auto& f = static_cast<const TQxAttribTagEmbossProgenitor*>(carrier)->fields();
    return Emboss{f.m_genTag, f.m_name.NameCookie(), f.m_value};
}
// The entity's one emboss carrier; none when it has none (a second one fails the test).
std::optional<Emboss> CarrierOn(const ENTITY* e) {
    std::optional<Emboss> found;
    for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next()) {
        if (!TQxAttribTagEmbossProgenitor::is_this(a)) continue;
        // The failure is recorded but the walk goes on, so with two carriers the later one in the
        // chain is returned.
        EXPECT_FALSE(found) << "a second carrier";
        found = CarrierHolds(a);
    }
    return found;
}
// Collects the whole chain of markers first, so that a duplicate is reported and not hidden behind
// the first one, whose values are returned.
std::optional<Emboss> MarkerOn(const ENTITY* e) {
    std::vector<TQxEmbossImprintTagAttrib*> marks;
    for (auto* m = TQxEmbossImprintTagAttrib::FindOn(e); m != nullptr; m = TQxEmbossImprintTagAttrib::FindNextOn(m))
        marks.push_back(m);
    EXPECT_LE(marks.size(), 1u);
    if (marks.empty()) return std::nullopt;
    return Emboss{marks.front()->GetGenTag(), marks.front()->GetWord(), marks.front()->GetValue()};
}

class EmbossImprintTest : public HostInHistory<TQxEmbossHost> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        bench = std::make_unique<TQxEmbossImprint>();
        // The tests index into this one list: 0 and 1 are named here, 2 and 3 by the derived
        // fixture, 5 and 6 serve as unnamed edges, 8 and 9 as outputs that must stay unmarked, and
        // 11 as the application's edge.
        blockEdges = TQxListed<EDGE>(bench->block, api_get_edges);
        // The wrapper entities: block edges with generated names of an earlier sketch.
        ASSERT_TRUE(KRV::api_bracket([&] {
            for (std::size_t i = 0; i < 2; ++i) new TQxGenTagAttrib(blockEdges[i], sketch, WrapperTag(i));
        }).ok());
    }
    // The builder goes first because it was given the address of the bench's name table.
    void Release() override {
        builder.reset();
        bench.reset();
    }
    // Index 0 gives Tag(61, 0, 0x2) and index 3 gives Tag(64, 0, 0x2), so each wrapper edge can be
    // told apart by its first number.
    static KRVTQxGenTag WrapperTag(std::size_t i) { return Tag(61 + static_cast<std::uint32_t>(i), 0, 0x2); }
    void Build(KRVTQxEmbeddedNameBuilder* names, std::uint32_t scope = 12) {
        // The old builder must be gone before the new one is constructed. Its destruction clears
        // the static name builder and the topology handler, so a plain assignment, which destroys
        // the old one last, would wipe out the new registration.
        builder.reset();
        builder = std::make_unique<TQxTagBldrEmbossImprint>(scope, feature, names, applicationEdges);
    }
    // The bodies that the failure sweep and the table comparison start from.
    std::vector<ENTITY*> Roots() const { return {bench->block, bench->profile, bench->imprinted}; }

    const KRVTQxFeatureIdentifier sketch = Id(3);
    const KRVTQxFeatureIdentifier feature = Id(9);
    std::unique_ptr<TQxEmbossImprint> bench;
    std::vector<EDGE*> blockEdges;
    // Edges handed to each builder as the start of its own list; empty unless the derived fixture
    // fills it.
    std::vector<EDGE*> applicationEdges;
    // Null until a test calls Build.
    std::unique_ptr<TQxTagBldrEmbossImprint> builder;
};

// Runs s_SetAnnotations on one shared bench, case by case. A face needs a generated name to get a
// carrier, an edge gets one in each case here, and a vertex gets none.
TEST_F(EmbossImprintTest, SetAnnotationsMarksGeneratedFacesAndEveryEdge) {
    FACE* target = bench->target;
    FACE* bottom = TQxListed<FACE>(bench->block, api_get_faces)[0];
    ASSERT_TRUE(KRV::api_bracket([&] { new TQxGenTagAttrib(target, sketch, Tag(71, 0, 0x4)); }).ok());
    // The bottom face has an embedded name but no generated one, and its case shows that this is
    // not enough for a carrier.
    bench->names.names[bottom] = N(12);
    // This wrapper is named, so its tag Tag(61, 0, 0x2) must reach the carrier, but the place 0.75
    // must not: the expected value is 0.0.
    TQxEmbossImprint::Wrap(bench->profileEdges[1], blockEdges[0], 0.75);
    // Block edge 5 has no generated name, so this edge ends up with the default tag, like an edge
    // with no wrapper.
    TQxEmbossImprint::Wrap(bench->profileEdges[2], blockEdges[5], 0.5);
    // No name is entered for this edge, so as a name source it gives name 0 and reports nothing to
    // the host.
    EDGE* unnamedSource = blockEdges[6];

    struct Case {
        const char* what;
        ENTITY* entity;
        ENTITY* nameSource;
        bool withNames;
        std::optional<Emboss> carrier;
        std::vector<KRVTQxEmbeddedName> used;
    };
    // In the wrapped case, for example, profile edge 1 lies on block edge 0 and the name source is
    // the target, which gives the wrapper's tag, name 11 and one reported use of 11.
    const std::vector<Case> cases = {
        {"face with a generated name", target, target, true, Emboss{Tag(71, 0, 0x4), 11, 0.0}, {N(11)}},
        {"face without one", bottom, target, true, std::nullopt, {}},
        {"edge without wrapper data", bench->profileEdges[0], target, true, Emboss{KRVTQxGenTag(), 11, 0.0}, {N(11)}},
        {"edge on a named wrapper", bench->profileEdges[1], target, true, Emboss{WrapperTag(0), 11, 0.0}, {N(11)}},
        {"edge on an unnamed wrapper", bench->profileEdges[2], target, true, Emboss{KRVTQxGenTag(), 11, 0.0}, {N(11)}},
        {"vertex", bench->profileVertices[0], target, true, std::nullopt, {}},
        {"name source without a name", bench->profileEdges[3], unnamedSource, true, Emboss{KRVTQxGenTag(), 0, 0.0}, {}},
        {"no embedded-name builder", bench->profileEdges[3], target, false, Emboss{KRVTQxGenTag(), 0, 0.0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(KRV::api_bracket([&] {
            // Profile edge 3 appears in two cases, so a carrier left from the first would count as
            // a second one. The attributes are gathered into a list before they are lost, so the
            // removal does not disturb the walk.
            for (ATTRIB* a : TQxLeavesOf(c.entity, TQxAttribTagEmbossProgenitor::s_typeNumber)) a->lose();
        }).ok());
        Build(c.withNames ? &bench->names : nullptr);
        // The host's list of used names grows over all cases; only what comes after this size
        // belongs to the current call.
        const std::size_t reported = host->UsedNames().size();
        // The call succeeds even where nothing is to be marked, such as for the vertex.
        EXPECT_TRUE(TQxTagBldrEmbossImprint::s_SetAnnotations(builder.get(), c.entity, c.nameSource));
        EXPECT_EQ(CarrierOn(c.entity), c.carrier);
        if (c.carrier) { EXPECT_GE(host->PartitionScopes(c.entity), 1); }
        EXPECT_EQ(std::vector<KRVTQxEmbeddedName>(host->UsedNames().begin() + static_cast<std::ptrdiff_t>(reported),
                                                  host->UsedNames().end()),
                  c.used);
    }
    // Without a builder the call reports failure.
    EXPECT_FALSE(TQxTagBldrEmbossImprint::s_SetAnnotations(nullptr, bench->profileEdges[0], target));
}

TEST_F(EmbossImprintTest, AFailedSetAnnotationsChangesNothing) {
    Build(&bench->names);
    // The sweep runs the call with its kernel calls failing, and expects the model unchanged after
    // each failure.
    const TQxFailureSweep sweep = ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        return TQxTagBldrEmbossImprint::s_SetAnnotations(builder.get(), bench->profileEdges[0], bench->target);
    });
    // The sweep leaves the result of a successful run behind, so the carrier can be checked here.
    EXPECT_EQ(CarrierOn(bench->profileEdges[0]), (Emboss{KRVTQxGenTag(), 11, 0.0}));
}

TEST_F(EmbossImprintTest, TheTopologyHandlerMarksWhatTheBooleanMakesOnce) {
    // With four edges the names run from 51 to 54 and from 56 to 59, so an edge's name cannot be
    // mistaken for a vertex's. There must be at least as many new vertices as new edges.
    for (std::size_t i = 0; i < bench->newEdges.size(); ++i) {
        bench->names.names[bench->newEdges[i]] = N(51 + static_cast<std::uint32_t>(i));
        bench->names.names[bench->newVertices[i]] = N(56 + static_cast<std::uint32_t>(i));
    }
    std::vector<ENTITY*> made(bench->newEdges.begin(), bench->newEdges.end());
    made.insert(made.end(), bench->newVertices.begin(), bench->newVertices.end());
    Build(&bench->names);
    EXPECT_EQ(TQxTagBldrEmbossImprint::m_pSNameBldr, &bench->names);
    // The kernel's hook is called twice for each entity; the second call must find the marker and
    // add no other.
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(KRV::api_bracket([&] {
            for (ENTITY* e : made) KRV::boolean_created_topology(e);
        }).ok());
    for (ENTITY* e : made) {
        const std::vector<ATTRIB*> marks = TQxLeavesOf(e, TQxSplitTopologyAttrib::s_typeNumber);
        ASSERT_EQ(marks.size(), 1u);
        // The marker holds the new entity's own name, looked up in the name table given to the
        // builder.
        EXPECT_EQ(static_cast<TQxSplitTopologyAttrib*>(marks.front())->GetName(), bench->names.names[e]);
    }
    // Destroying the builder has to clear both globals, or the kernel would go on calling a
    // handler whose builder is gone.
    builder.reset();
    EXPECT_EQ(KRV::current_topology_attrib_handler(), nullptr);
    EXPECT_EQ(TQxTagBldrEmbossImprint::m_pSNameBldr, nullptr);
}

// The imprint run with the imprint progenitor builder registered: the profile edges wrapped
// (edge i on block edge i, at 0.25 * (i + 1)), so that each tool carrier holds the wrapper's
// name and place, and the target carries the application's name.
class EmbossImprintPassTest : public EmbossImprintTest {
protected:
    void SetUp() override {
        EmbossImprintTest::SetUp();
        ASSERT_TRUE(KRV::api_bracket([&] {
            // The base fixture named block edges 0 and 1; with 2 and 3 named as well, all four
            // wrappers carry a tag.
            for (std::size_t i = 2; i < 4; ++i) new TQxGenTagAttrib(blockEdges[i], sketch, WrapperTag(i));
        }).ok());
        // The wrapping must precede the imprint, because the carriers take the wrapper's tag and
        // place while the imprint runs. Profile edge 2, for example, lies on block edge 2 at 0.75.
        for (std::size_t i = 0; i < 4; ++i) TQxEmbossImprint::Wrap(bench->profileEdges[i], blockEdges[i], Place(i));
        applicationEdges = {blockEdges[11]};
        TQxProgenitorBldrEmbossImprint* progenitors = TQxTagBldrEmbossImprint::CreateProgenitorBldr(&bench->names);
        ASSERT_NE(progenitors, nullptr);
        // The callbacks are registered for the imprint alone. Clearing them also deletes the
        // builder, so the pointer must not be used afterwards.
        TQxTagBldrEmbossImprint::SetAttribTagCallbacks(progenitors);
        ASSERT_TRUE(bench->Imprint());
        TQxTagBldrEmbossImprint::ClearAndDeleteAttribTagCallbacks(progenitors);
        api_note_state(stream);
    }
    // Gives 0.25, 0.5, 0.75 and 1.0 for indices 0 to 3, a different place for each edge.
    static double Place(std::size_t i) { return 0.25 * static_cast<double>(i + 1); }
};

TEST_F(EmbossImprintPassTest, NewEdgesAndVerticesTakeTheToolNameAndTheBlankName) {
    // Inputs that are not both emboss carriers name nothing.
    FACE* bottom = TQxListed<FACE>(bench->block, api_get_faces)[0];
    ASSERT_TRUE(KRV::api_bracket([&] {
        // An embedded-name attribute stands in for one carrier of the pair, first as the blank and
        // then as the tool, so that both positions are checked.
        ENTITY* other = new TQxAttribTagEmbeddedName(bottom, N(12));
        bench->annotations.push_back(bench->step.annotate<IMPRINT_ANNOTATION>(static_cast<ENTITY*>(bench->toolCarriers[0]), other,
                                                                              static_cast<ENTITY*>(blockEdges[8])));
        bench->annotations.push_back(bench->step.annotate<IMPRINT_ANNOTATION>(other, static_cast<ENTITY*>(bench->blankCarrier),
                                                                              static_cast<ENTITY*>(blockEdges[9])));
    }).ok());
    // Closes a state here so that the undo in the loop takes back the pass alone and not these two
    // annotations.
    api_note_state(stream);
    // Scope 12 runs first and is undone, so that the pass with scope 1 starts from an unmarked
    // model and must leave it so.
    for (const std::uint32_t scope : {12u, 1u}) {
        SCOPED_TRACE(::testing::Message() << "scope " << scope);
        Build(&bench->names, scope);
        ASSERT_TRUE(TQxTagBldrEmbossImprint::s_ProcessAnnotations(builder.get(), bench->annotations));
        const bool named = scope == 12;
        for (std::size_t i = 0; i < 4; ++i) {
            // The tag and place come from the tool carrier and the name from the blank carrier:
            // edge 2 expects Tag(63, 0, 0x2), 11 and 0.75. The vertex of the same index expects
            // the same triple.
            const std::optional<Emboss> expected =
                named ? std::optional<Emboss>(Emboss{WrapperTag(i), 11, Place(i)}) : std::nullopt;
            EXPECT_EQ(MarkerOn(bench->newEdges[i]), expected) << "edge " << i;
            EXPECT_EQ(MarkerOn(bench->newVertices[i]), expected) << "vertex " << i;
        }
        EXPECT_EQ(MarkerOn(blockEdges[8]), std::nullopt);
        EXPECT_EQ(MarkerOn(blockEdges[9]), std::nullopt);
        // The builder lists the application's edges first and then the new edges in order. Marked
        // vertices are not listed.
        std::vector<EDGE*> edges = applicationEdges;
        if (named) edges.insert(edges.end(), bench->newEdges.begin(), bench->newEdges.end());
        EXPECT_EQ(builder->Edges(), edges);
        // The builder must add to its own list and leave the caller's as it was.
        EXPECT_EQ(applicationEdges, std::vector<EDGE*>{blockEdges[11]});
        EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
        api_note_state(stream);
        if (named) { ASSERT_TRUE(api_undo(1, stream).ok()); }
    }
}

TEST_F(EmbossImprintPassTest, AFailedImprintPassChangesNothing) {
    Build(&bench->names);
    ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        return TQxTagBldrEmbossImprint::s_ProcessAnnotations(builder.get(), bench->annotations);
    });
    // Edge 1 must hold the tag of block edge 1, the blank's name 11 and the place 0.5.
    EXPECT_EQ(MarkerOn(bench->newEdges[1]), (Emboss{WrapperTag(1), 11, Place(1)}));
}

// Calls the progenitor builder directly, without registering it. A wrapped edge gives the
// wrapper's tag and place with name 0, while an entity with only an embedded name gives that name
// with a default tag.
TEST_F(EmbossImprintPassTest, TheImprintProgenitorBuilderCarriesWrappersOrNames) {
    TQxProgenitorBldrEmbossImprint progenitors(&bench->names);
    // Without a name table nothing is made, not even for a wrapped edge.
    TQxProgenitorBldrEmbossImprint without(nullptr);
    FACE* bottom = TQxListed<FACE>(bench->block, api_get_faces)[0];
    struct Case {
        const char* what;
        ENTITY* entity;
        std::optional<Emboss> carrier;
    };
    const std::vector<Case> cases = {
        {"wrapped edge", bench->profileEdges[2], Emboss{WrapperTag(2), 0, Place(2)}},
        {"named vertex", bench->profileVertices[1], Emboss{KRVTQxGenTag(), 32, 0.0}},
        {"unnamed face", bottom, std::nullopt},
        {"a body", bench->block, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the bracket so that the carrier can be examined after the bracket has
        // closed.
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
            made = progenitors.make_progenitor_tag(c.entity);
            EXPECT_EQ(without.make_progenitor_tag(c.entity), nullptr);
        }).ok());
        EXPECT_EQ(CarrierHolds(made), c.carrier);
        if (made != nullptr) {
            EXPECT_EQ(made->owner(), c.entity);
            ATTRIB_TAG* copy = nullptr;
            ASSERT_TRUE(KRV::api_bracket([&] {
                copy = progenitors.copy_progenitor_tag(c.entity);
                // A failed ASSERT leaves only the lambda, which keeps the null copy away from the
                // calls below.
                ASSERT_NE(copy, nullptr);
                EXPECT_TRUE(TQxAttribTagEmbossProgenitor::is_this(copy));
                // The copy is taken off again at once, so the entity keeps just the carrier that
                // was made first.
                copy->lose();
            }).ok());
        }
    }
    ASSERT_TRUE(KRV::api_bracket([&] { EXPECT_EQ(progenitors.copy_progenitor_tag(bottom), nullptr); }).ok());
}

TEST_F(EmbossImprintTest, StripTakesTheImprintLeftoversOffEdgesOnly) {
    FACE* face = bench->target;
    VERTEX* vertex = TQxListed<VERTEX>(bench->block, api_get_vertices)[0];
    ASSERT_TRUE(KRV::api_bracket([&] {
        // Each block edge gets one of each kind of leftover: an emboss carrier, a wrapper
        // progenitor and an annotation.
        for (EDGE* e : blockEdges) {
            new TQxAttribTagEmbossProgenitor(e, KRVTQxGenTag(), 11, 0.0);
            new ATTRIB_HVX_WrapperEntityProgenitor(e, face, 0.5);
            bench->step.annotate<TWEAK_ANNO_FACE>(static_cast<ENTITY*>(e));
        }
        // The same kinds of attribute on a face and a vertex must survive, as stripping is meant
        // for edges alone.
        new TQxAttribTagEmbossProgenitor(face, KRVTQxGenTag(), 11, 0.0);
        new ATTRIB_HVX_WrapperEntityProgenitor(face, face, 0.5);
        new TQxAttribTagEmbossProgenitor(vertex, KRVTQxGenTag(), 11, 0.0);
    }).ok());
    api_note_state(stream);
    // Types are compared at derivation level 3 and not at the leaf, so an emboss carrier counts as
    // an ATTRIB_TAG. An attribute adds 1 at most, whichever of the three types it has.
    auto leftovers = [](const ENTITY* e) {
        int n = 0;
        for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
            n += a->identity(3) == ATTRIB_TAG_TYPE || a->identity(3) == ATTRIB_ANNOTATION_TYPE ||
                 a->identity(3) == ATTRIB_HVX_WrapperEntityProgenitor_TYPE;
        return n;
    };
    ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return TQxTagBldrEmbossImprint::s_StripAttribTags(bench->block); });
    for (std::size_t i = 0; i < blockEdges.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "edge " << i);
        EXPECT_EQ(leftovers(blockEdges[i]), 0);
        // Generated names are no leftovers: the two edges named in SetUp keep theirs.
        EXPECT_EQ(TagsOf<TQxGenTagAttrib>(blockEdges[i]).size(), i < 2 ? 1u : 0u);
    }
    // The face keeps its carrier and its wrapper progenitor, and the vertex below its single
    // carrier.
    EXPECT_EQ(leftovers(face), 2);
    EXPECT_EQ(leftovers(vertex), 1);
    EXPECT_FALSE(TQxTagBldrEmbossImprint::s_StripAttribTags(nullptr));
}

} // namespace
