/*
 * Checks the extrude and revolve boolean tag builders at both of their layers. A progenitor
 * builder hangs a carrier on an entity a modelling step consumes. A tag builder later reads those
 * carriers from the host's records, copying profile tags to the tool in stage 0 and joining tool
 * tag and blank id into an ext-bool tag in stage 1. The first two tests call the progenitor
 * builders directly, the cut tests run a sweep and a boolean through both layers, and the last two
 * put hand-made carriers into records. The order matters: a carrier holds what was true when it
 * was made, so stage 0 has to be processed before the boolean consumes the tool. The fixture
 * shares the host, the name map and a baseline count of callback memory blocks, which every
 * teardown compares.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/BoolHoleTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/generative/TagBldrExtBool.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/ModelNames.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/BenchTest.h"

namespace {

using Id = KRVTQxExtBoolProgenitorId;
using Names = std::vector<KRVTQxEmbeddedName>;

using tqx_testkit::Tag;

// The feature under test is {7, 1}. The tests set it against {8, 1}, a different feature, and {7,
// 1}{2, 0}, which starts the same but is longer and so has to count as different too.
const KRVTQxFeatureIdentifier& OurFeature() {
    static const KRVTQxFeatureIdentifier f = tqx_testkit::Id({{7, 1}});
    return f;
}

// The block of the base fixture is the blank (faces named 11.., edges 21.., vertices 41..).
class ExtBoolTest : public attrib_test::NamedBlockWith<TQxBuilderHost> {
protected:
    // The base class has to run first, because the loops number the entities it creates. Names
    // follow list position: faces[0] is 11, edges[1] is 22, vertices[0] is 41. The expected ids
    // further down rely on these numbers.
    void SetUp() override {
        NamedBlockWith::SetUp();
        for (std::size_t i = 0; i < faces.size(); ++i) names.names[faces[i]] = KRVTQxEmbeddedName(std::uint32_t(11 + i));
        for (std::size_t i = 0; i < edges.size(); ++i) names.names[edges[i]] = KRVTQxEmbeddedName(std::uint32_t(21 + i));
        for (std::size_t i = 0; i < vertices.size(); ++i)
            names.names[vertices[i]] = KRVTQxEmbeddedName(std::uint32_t(41 + i));
        // Taken last, so that only blocks allocated after setup count against the test.
        blocks = KRV::live_callback_blocks();
    }
    void TearDown() override {
        // Switched off first because the allocation test ends with failures still on, and the
        // setting would otherwise reach whatever runs next.
        KRV::test_fail_callback_allocation(false);
        // A progenitor builder lives in callback memory, so one that a test forgets to release
        // shows up here as an extra block.
        EXPECT_EQ(KRV::live_callback_blocks(), blocks);
        NamedBlockWith::TearDown();
    }

public:
    // The case tables arrange the fixture through these.
    using NamedBlockWith::body;
    using NamedBlockWith::edges;
    using NamedBlockWith::faces;
    using NamedBlockWith::host;
    using NamedBlockWith::vertices;

    // The two faces on the edge, in the host's order.
    std::vector<FACE*> FacesOn(EDGE* edge) {
        // The order returned decides which face the cases call on[0] and on[1].
        std::vector<FACE*> out;
        host->get_ordered_faces_on_edge(edge, out);
        return out;
    }

    // Makes the name (and any carrier) in a kernel call, as a step that ran before.
    void Name(std::function<void()> f) { ASSERT_TRUE(KRV::api_bracket([&] { f(); }).ok()); }

    // Progenitor builders get a pointer to this map as their source of names, so a case may still
    // change a name after the builder exists, as long as it does so before the carrier is made.
    TQxMapNameBuilder names;
    std::int64_t blocks = 0;
    // A carrier a case hung on the source beforehand.
    ATTRIB_TAG* sourceCarrier = nullptr;
};

// ---- progenitor builders

enum class Variant { eBase, eExtrude, eRevolve00, eRevolve01, eRevolve01Skip };

// The caller owns the result and has to delete it before teardown counts the callback blocks. A
// null names pointer is passed straight on, which is how the cases without a name builder are set
// up.
TQxProgenitorBldrExtBool* Make(Variant v, KRVTQxEmbeddedNameBuilder* names) {
    switch (v) {
    case Variant::eBase: return new TQxProgenitorBldrExtBool(names, OurFeature());
    case Variant::eExtrude: return TQxTagBldrExtBool::CreateProgenitorBldrForExtrude(names, OurFeature());
    case Variant::eRevolve00: return TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_00(names, OurFeature());
    case Variant::eRevolve01: return TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_01(names, OurFeature(), false);
    case Variant::eRevolve01Skip: return TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_01(names, OurFeature(), true);
    }
    return nullptr;
}

// The carrier a case expects. The kind says which of tag and id counts, and the other stays
// default. The factories use aggregate initialisation, so the order kind, tag, id has to be kept.
struct Carrier {
    enum Kind { eNone, eGenTag, eId } kind = eNone;
    KRVTQxGenTag tag;
    Id id;
    static Carrier None() { return {}; }
    static Carrier GenTag(KRVTQxGenTag t) { return {eGenTag, t, {}}; }
    static Carrier IdOf(Id i) { return {eId, {}, i}; }
};

// What the carrier holds, as the test expects it.
std::string Describe(const ATTRIB_TAG* c) {
    // The same word as for Carrier::None(), so an expected absence is compared like any other
    // result.
    if (c == nullptr) return "none";
    // The class check guards the cast; the payload may be read only once it has passed.
    if (TQxAttribTagEmbeddedGenTag::is_this(c)) {
        const auto& w = static_cast<const TQxAttribTagEmbeddedGenTag*>(c)->fields();
        // This text has to match the other overload character for character. A carrier made from
        // Tag(3, 4, f) reads "tag 3 4 0 f 0 oc 0 0": words one, two and four hold profile number,
        // path number and flags, and the rest are zero.
        return "tag " + std::to_string(w.m_w1) + " " + std::to_string(w.m_w2) + " " + std::to_string(w.m_w3) + " " +
               std::to_string(w.m_w4) + " " + std::to_string(w.m_w5) + " oc " + std::to_string(w.m_orderCount.Order()) +
               " " + std::to_string(w.m_orderCount.Count());
    }
    if (TQxAttribTagExtBoolProgenitor::is_this(c)) {
        const auto& f = static_cast<const TQxAttribTagExtBoolProgenitor*>(c)->fields();
        const Id id = TQxProgenitorBldrExtBool::IdFromWords(f.m_genTag);
        // The suffix appears when either entity pointer is set. An expected Carrier never yields
        // it, so a match also proves that both pointers are null.
        return "id " + std::to_string(id.GetEntityType()) + " " + std::to_string(id.GetProgenitorName().NameCookie()) +
               " " + std::to_string(id.GetPlaneNodeId()) + (f.m_first || f.m_second ? " with entities" : "");
    }
    // No expected Carrier gives this text, so a carrier of an unforeseen class fails the
    // comparison.
    return "other";
}

// Puts an expectation into the format of the overload above. The fixed zeros are part of the
// check: a carrier built from a tag must leave its third and fifth words and its order and count
// at zero.
std::string Describe(const Carrier& c) {
    switch (c.kind) {
    case Carrier::eGenTag:
        return "tag " + std::to_string(c.tag.GetProfileNumber()) + " " + std::to_string(c.tag.GetPathNumber()) + " 0 " +
               std::to_string(c.tag.GetFlags()) + " 0 oc 0 0";
    case Carrier::eId:
        return "id " + std::to_string(c.id.GetEntityType()) + " " + std::to_string(c.id.GetProgenitorName().NameCookie()) +
               " " + std::to_string(c.id.GetPlaneNodeId());
    case Carrier::eNone: break;
    }
    return "none";
}

const std::uint32_t c_lateralFace = KRVTQxGenTag::c_lateral | KRVTQxGenTag::c_face;

TEST_F(ExtBoolTest, ProgenitorBuildersCarryTheSameFeatureTagElseTheEntityId) {
    const KRVTQxFeatureIdentifier other = tqx_testkit::Id({{8, 1}});
    const KRVTQxFeatureIdentifier longer = tqx_testkit::Id({{7, 1}, {2, 0}});
    // One question to a progenitor builder: the variant and stage to use, the entity to ask about,
    // and the carrier that should come back. When copied is set, expected is ignored and the
    // result is compared with sourceCarrier instead.
    struct Case {
        const char* name;
        Variant variant;
        KRVTQxComputeStageId stage;
        // Names what the case needs and answers the entity the kernel asks about.
        std::function<ENTITY*(ExtBoolTest&)> arrange;
        Carrier expected;
        bool withNames = true;
        // The carrier is a kernel copy of one the source already had.
        bool copied = false;
    };
    auto face0 = [](ExtBoolTest& t) -> ENTITY* { return t.faces[0]; };
    // A null entity stands for faces[0], looked up when the case runs. The table is built once but
    // the block is rebuilt for each case, so a face pointer captured here would be out of date by
    // then. Every use in the table passes null.
    auto genTagOn = [](ENTITY* e, const KRVTQxFeatureIdentifier& f, KRVTQxGenTag tag) {
        return [=](ExtBoolTest& t) -> ENTITY* {
            t.Name([&] { new TQxGenTagAttrib(e != nullptr ? e : t.faces[0], f, tag); });
            return e != nullptr ? e : t.faces[0];
        };
    };
    // An edge with `lateral` of its two faces tagged lateral by this feature.
    auto edgeWithLateralFaces = [](int lateral, bool edgeNamed) {
        return [=](ExtBoolTest& t) -> ENTITY* {
            EDGE* e = t.edges[0];
            // The faces are read before anything is tagged, and the first `lateral` of them get
            // tags: one gives Tag(5, 9) on on[0], two add Tag(6, 9) on on[1].
            const std::vector<FACE*> on = t.FacesOn(e);
            t.Name([&] {
                for (int i = 0; i < lateral; ++i) new TQxGenTagAttrib(on[i], OurFeature(), Tag(5 + i, 9, c_lateralFace));
                // The name belongs to a third feature, {3, 3}. Revolve 01 still has to treat the
                // edge as named, so a tag of any feature counts, not just this one's.
                if (edgeNamed) new TQxBaseTagAttrib(e, tqx_testkit::Id({{3, 3}}), 1);
            });
            return e;
        };
    };
    // The same, with the host listing each face on the edge twice.
    auto listedTwice = [](std::function<ENTITY*(ExtBoolTest&)> arrange) {
        return [=](ExtBoolTest& t) -> ENTITY* {
            // The arrangement runs first, and FacesOn then reads the genuine answer before
            // AnswerFor replaces it. Faces a and b become a, a, b, b, so one lateral face appears
            // twice and must still count as one.
            ENTITY* e = arrange(t);
            std::vector<FACE*> twice;
            for (FACE* f : t.FacesOn(static_cast<EDGE*>(e))) twice.insert(twice.end(), {f, f});
            t.host->AnswerFor("get_ordered_faces_on_edge", e, twice);
            return e;
        };
    };
    // The fallback identities, built from the names SetUp gives faces[0] and edges[0], with plane
    // node 0.
    const Carrier faceId = Carrier::IdOf(Id(Id::eFace, KRVTQxEmbeddedName(11), 0));
    const Carrier edgeId = Carrier::IdOf(Id(Id::eEdge, KRVTQxEmbeddedName(21), 0));
    const std::vector<Case> cases = {
        {"extrude: same-feature tag", Variant::eExtrude, 1, genTagOn(nullptr, OurFeature(), Tag(3, 4, c_lateralFace)),
         Carrier::GenTag(Tag(3, 4, c_lateralFace))},
        {"extrude: same-feature sweep tag", Variant::eExtrude, 0,
         [](ExtBoolTest& t) -> ENTITY* {
             // The face has no plain generated tag here, so the search goes on to the sweep tag
             // and carries its value.
             t.Name([&] { new TQxSweepGenTagAttrib(t.faces[0], OurFeature(), Tag(6, 2, KRVTQxGenTag::c_face), 0); });
             return t.faces[0];
         },
         Carrier::GenTag(Tag(6, 2, KRVTQxGenTag::c_face))},
        {"extrude: another feature", Variant::eExtrude, 1, genTagOn(nullptr, other, Tag(3, 4, c_lateralFace)), faceId},
        {"extrude: a longer identifier is another feature", Variant::eExtrude, 1,
         genTagOn(nullptr, longer, Tag(3, 4, c_lateralFace)), faceId},
        {"extrude: start plane 0x400", Variant::eExtrude, 1, genTagOn(nullptr, OurFeature(), Tag(3, 4, 0x400 | 0x4)),
         faceId},
        {"extrude: end plane 0x800", Variant::eExtrude, 1, genTagOn(nullptr, OurFeature(), Tag(3, 4, 0x800 | 0x4)),
         faceId},
        {"extrude: the generated tag is asked before the sweep tag", Variant::eExtrude, 1,
         [](ExtBoolTest& t) -> ENTITY* {
             t.Name([&] {
                 // The face has both kinds of tag. The generated one is found first and belongs to
                 // feature {8, 1}, which ends the search: the sweep tag is not tried although its
                 // feature matches, and the result falls back to the face id 11.
                 new TQxSweepGenTagAttrib(t.faces[0], OurFeature(), Tag(6, 2, KRVTQxGenTag::c_face), 0);
                 new TQxGenTagAttrib(t.faces[0], tqx_testkit::Id({{8, 1}}), Tag(1, 1, KRVTQxGenTag::c_face));
             });
             return t.faces[0];
         },
         faceId},
        {"extrude: a work-plane face", Variant::eExtrude, 1,
         [](ExtBoolTest& t) -> ENTITY* {
             // The plane node takes the place of the name: the face is still called 11 in the map,
             // but the id has to be Id(77).
             t.host->SetWorkPlaneFace(t.faces[0], 77);
             return t.faces[0];
         },
         Carrier::IdOf(Id(77))},
        {"extrude: an untagged edge", Variant::eExtrude, 1, [](ExtBoolTest& t) -> ENTITY* { return t.edges[0]; }, edgeId},
        {"extrude: an untagged vertex", Variant::eExtrude, 1, [](ExtBoolTest& t) -> ENTITY* { return t.vertices[0]; },
         Carrier::IdOf(Id(Id::eVertex, KRVTQxEmbeddedName(41), 0))},
        {"extrude: a body is of no kind", Variant::eExtrude, 1, [](ExtBoolTest& t) -> ENTITY* { return t.body; },
         Carrier::IdOf(Id(Id::eOther, KRVTQxEmbeddedName(), 0))},
        {"extrude: no name builder", Variant::eExtrude, 1, genTagOn(nullptr, OurFeature(), Tag(3, 4, c_lateralFace)),
         Carrier::None(), false},
        {"base class carries nothing", Variant::eBase, 1, face0, Carrier::None()},

        {"revolve: no lateral face", Variant::eRevolve00, 1, edgeWithLateralFaces(0, false), edgeId},
        {"revolve: one lateral face names the edge", Variant::eRevolve00, 1, edgeWithLateralFaces(1, false),
         Carrier::GenTag(Tag(5, 9, c_lateralFace))},
        {"revolve: one lateral face listed twice", Variant::eRevolve00, 1, listedTwice(edgeWithLateralFaces(1, false)),
         Carrier::GenTag(Tag(5, 9, c_lateralFace))},
        {"revolve: two lateral faces leave the edge its own", Variant::eRevolve00, 1, edgeWithLateralFaces(2, false),
         edgeId},
        {"revolve: a lateral face of another feature gives the face's id", Variant::eRevolve00, 1,
         [](ExtBoolTest& t) -> ENTITY* {
             const std::vector<FACE*> on = t.FacesOn(t.edges[0]);
             // The new name 90 shows where the id came from: the face reached through the edge,
             // not the edge itself, which is 21. Tagging the second face also shows that the
             // search goes past the first.
             t.names.names[on[1]] = KRVTQxEmbeddedName(90);
             t.Name([&] { new TQxGenTagAttrib(on[1], tqx_testkit::Id({{8, 1}}), Tag(5, 9, c_lateralFace)); });
             return t.edges[0];
         },
         Carrier::IdOf(Id(Id::eFace, KRVTQxEmbeddedName(90), 0))},
        {"revolve: one lateral edge names the vertex", Variant::eRevolve00, 1,
         [](ExtBoolTest& t) -> ENTITY* {
             VERTEX* v = t.vertices[0];
             // The same look-through one dimension lower: the vertex takes the tag of a lateral
             // edge that meets it. Using the second edge shows that the search does not stop at
             // the first.
             t.Name([&] { new TQxGenTagAttrib(v->edges()[1], OurFeature(), Tag(2, 8, KRVTQxGenTag::c_lateral | 0x2)); });
             return v;
         },
         Carrier::GenTag(Tag(2, 8, KRVTQxGenTag::c_lateral | 0x2))},
        {"revolve: the lateral face's own carrier is copied", Variant::eRevolve00, 1,
         [](ExtBoolTest& t) -> ENTITY* {
             const std::vector<FACE*> on = t.FacesOn(t.edges[0]);
             t.Name([&] {
                 new TQxGenTagAttrib(on[0], OurFeature(), Tag(5, 9, c_lateralFace));
                 // The words 50 to 54 differ from the face's own Tag(5, 9), so the comparison can
                 // tell a copy of this carrier from one rebuilt out of the tag.
                 t.sourceCarrier = new TQxAttribTagEmbeddedGenTag(on[0], 50, 51, 52, 53, 54, KRVTQxOrderCountData(1, 2));
             });
             return t.edges[0];
         },
         Carrier::None(), true, true},
        {"revolve: the source's id carrier is copied", Variant::eRevolve00, 1,
         [](ExtBoolTest& t) -> ENTITY* {
             // The carrier sits on the edge that is asked about. Its 99 is not the edge's name 21,
             // so a freshly built id would not match.
             t.Name([&] { t.sourceCarrier = new TQxAttribTagExtBoolProgenitor(t.edges[0], Tag(2, 99, 0), nullptr, nullptr); });
             return t.edges[0];
         },
         Carrier::None(), true, true},
        {"revolve: no name builder", Variant::eRevolve00, 1, edgeWithLateralFaces(1, false), Carrier::None(), false},

        {"revolve 01 stage 0: a face carries nothing", Variant::eRevolve01, 0,
         genTagOn(nullptr, other, Tag(3, 4, 0x400)), Carrier::None()},
        {"revolve 01 stage 0: a profile edge", Variant::eRevolve01, 0,
         [](ExtBoolTest& t) -> ENTITY* {
             // Stage 0 of revolve 01 takes the tag as it stands. It belongs to another feature and
             // has the 0x400 bit, and either would make the extrude variant fall back to an id.
             t.Name([&] { new TQxGenTagAttrib(t.edges[0], tqx_testkit::Id({{8, 1}}), Tag(3, 4, 0x400 | 0x2)); });
             return t.edges[0];
         },
         Carrier::GenTag(Tag(3, 4, 0x400 | 0x2))},
        {"revolve 01 stage 0: a profile vertex", Variant::eRevolve01, 0,
         [](ExtBoolTest& t) -> ENTITY* {
             t.Name([&] { new TQxGenTagAttrib(t.vertices[0], OurFeature(), Tag(1, 0, 0x1)); });
             return t.vertices[0];
         },
         Carrier::GenTag(Tag(1, 0, 0x1))},
        {"revolve 01 stage 0: an untagged edge", Variant::eRevolve01, 0,
         [](ExtBoolTest& t) -> ENTITY* { return t.edges[0]; }, Carrier::None()},
        {"revolve 01 stage 0 skipped", Variant::eRevolve01Skip, 0,
         [](ExtBoolTest& t) -> ENTITY* {
             // The unskipped variant would carry this tag in stage 0; the skip flag alone makes
             // the result empty.
             t.Name([&] { new TQxGenTagAttrib(t.edges[0], OurFeature(), Tag(3, 4, 0x2)); });
             return t.edges[0];
         },
         Carrier::None()},
        {"revolve 01 stage 1: an unnamed edge looks through", Variant::eRevolve01, 1, edgeWithLateralFaces(1, false),
         Carrier::GenTag(Tag(5, 9, c_lateralFace))},
        {"revolve 01 stage 1: a named edge does not", Variant::eRevolve01, 1, edgeWithLateralFaces(1, true), edgeId},
        {"revolve 01 stage 1 after a skipped stage 0", Variant::eRevolve01Skip, 1, edgeWithLateralFaces(1, false),
         Carrier::GenTag(Tag(5, 9, c_lateralFace))},
        {"revolve 01 stage 2", Variant::eRevolve01, 2, edgeWithLateralFaces(1, false), Carrier::None()},
        {"revolve 01: no name builder", Variant::eRevolve01, 0,
         [](ExtBoolTest& t) -> ENTITY* {
             t.Name([&] { new TQxGenTagAttrib(t.edges[0], OurFeature(), Tag(3, 4, 0x2)); });
             return t.edges[0];
         },
         Carrier::None(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh block, since tags and host answers from the last one would
        // change its result. The first pass undoes the SetUp that gtest has already run. Each
        // later pass also checks that the previous case released its progenitor builder.
        TearDown();
        SetUp();
        // SetUp does not clear this, and the old value belonged to a block that has just been torn
        // down.
        sourceCarrier = nullptr;
        TQxProgenitorBldrExtBool* pb = Make(c.variant, c.withNames ? &names : nullptr);
        ASSERT_NE(pb, nullptr);
        // Stage 1 is the starting value; the last two tests rely on the tag builder starting there
        // too.
        EXPECT_EQ(pb->GetComputeStage(), 1u);
        TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(pb, c.stage);
        ENTITY* entity = c.arrange(*this);
        // Counted after the arrangement, so that only scopes opened by make_progenitor_tag itself
        // show in the difference.
        const int scopesBefore = host->PartitionScopes(entity);
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = pb->make_progenitor_tag(entity); }).ok());
        if (c.copied) {
            ASSERT_NE(made, nullptr);
            ASSERT_NE(sourceCarrier, nullptr);
            // The copy has to be a new object with the same content; handing back the source's own
            // carrier would be wrong.
            EXPECT_NE(made, sourceCarrier);
            EXPECT_EQ(Describe(made), Describe(sourceCarrier));
        } else {
            EXPECT_EQ(Describe(made), Describe(c.expected));
        }
        if (made != nullptr) {
            // The carrier has to sit on the entity asked about even when its content came from a
            // neighbouring face or edge, and making it opens exactly one partition scope there.
            EXPECT_EQ(made->owner(), entity);
            EXPECT_EQ(host->PartitionScopes(entity), scopesBefore + 1);
        }
        delete pb;
    }
}

// Asks each variant to copy from a face that has both a matching tag and a carrier, the setting
// most likely to tempt it, and from an edge, a coedge and a vertex. The answer has to be null
// every time.
TEST_F(ExtBoolTest, ProgenitorBuildersNeverCopyAndTheirAllocationMayFail) {
    for (Variant v : {Variant::eBase, Variant::eExtrude, Variant::eRevolve00, Variant::eRevolve01}) {
        TQxProgenitorBldrExtBool* pb = Make(v, &names);
        ASSERT_NE(pb, nullptr);
        COEDGE* coedge = faces[0]->loop()->start();
        // The block is not rebuilt between variants, so the face gains one more tag and carrier on
        // each round.
        Name([&] {
            new TQxGenTagAttrib(faces[0], OurFeature(), Tag(3, 4, c_lateralFace));
            new TQxAttribTagEmbeddedGenTag(faces[0], 3, 4, 0, c_lateralFace, 0, KRVTQxOrderCountData(0, 0));
        });
        for (ENTITY* e : std::vector<ENTITY*>{faces[0], edges[0], coedge, vertices[0]})
            EXPECT_EQ(pb->copy_progenitor_tag(e), nullptr);
        // Exactly one block is live per builder, which shows that the object itself comes from the
        // callback allocator.
        EXPECT_EQ(KRV::live_callback_blocks(), blocks + 1);
        delete pb; // through the callback allocator
        EXPECT_EQ(KRV::live_callback_blocks(), blocks);
    }
    // A null builder has to be accepted and ignored, because the factories below can return one.
    TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(nullptr, 0);
    // From here on callback allocations fail, and each factory has to report that by returning
    // null. TearDown switches the failure off again.
    KRV::test_fail_callback_allocation(true);
    EXPECT_EQ(TQxTagBldrExtBool::CreateProgenitorBldrForExtrude(&names, OurFeature()), nullptr);
    EXPECT_EQ(TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_00(&names, OurFeature()), nullptr);
    EXPECT_EQ(TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_01(&names, OurFeature(), false), nullptr);
}

// ---- the builders

std::unique_ptr<TQxTagBldrExtBool> MakeBuilder(int version, bool skipCopy, KRVTQxEmbeddedNameBuilder* names) {
    // Version 0 picks the _00 class and any other number the _01 class.
    if (version == 0) return std::make_unique<TQxTagBldrExtBool_00>(5u, OurFeature(), names, skipCopy);
    return std::make_unique<TQxTagBldrExtBool_01>(5u, OurFeature(), names, skipCopy);
}

// Puts both halves of an ext-bool tag in one comparable string, as "profile path flags | type name
// plane". Tag(2, 0, 0x2) joined with an edge named 22 gives "2 0 2 | ", the edge type's number,
// then "22 0".
std::string ToolBlank(KRVTQxGenTag g, Id id) {
    return std::to_string(g.GetProfileNumber()) + " " + std::to_string(g.GetPathNumber()) + " " +
           std::to_string(g.GetFlags()) + " | " + std::to_string(id.GetEntityType()) + " " +
           std::to_string(id.GetProgenitorName().NameCookie()) + " " + std::to_string(id.GetPlaneNodeId());
}

// Each ext-bool tag on the entity, newest first.
std::vector<std::string> ExtBoolTagsOn(ENTITY* e) {
    std::vector<std::string> out;
    // FindNextOn continues from the tag just read, so several tags on one entity are all listed.
    // The suffix marks a foreign feature; as expected strings lack it, each comparison also checks
    // the feature.
    for (TQxExtBoolTagAttrib* t = TQxExtBoolTagAttrib::FindOn(e); t != nullptr; t = TQxExtBoolTagAttrib::FindNextOn(t))
        out.push_back(ToolBlank(t->GetToolGenTag(), t->GetBlankProgenitorId()) +
                      (t->GetFeatureIdentifier() == OurFeature() ? "" : " (other feature)"));
    return out;
}

std::vector<KRVTQxGenTag> GenTagsOn(ENTITY* e) {
    std::vector<KRVTQxGenTag> out;
    for (TQxGenTagAttrib* t : tqx_testkit::TagsOf<TQxGenTagAttrib>(e)) out.push_back(t->GetGenTag());
    return out;
}

// A tool box swept from a named profile wire (profile edge i named (i+1, 0, edge), vertex
// i (i+1, 0, vertex); the tool's top edge 0 already named by this feature) and cut
// through the fixture's block, the blank, in two kernel steps acting as the operation.
class ExtBoolCutTest : public ExtBoolTest {
protected:
    void SetUp() override {
        ExtBoolTest::SetUp();
        tool = std::make_unique<TQxExtrudedSquare>();
        Name([&] {
            for (std::size_t i = 0; i < 4; ++i) {
                const auto n = static_cast<std::uint32_t>(i + 1);
                // Square side i gets profile number i + 1, so a tag found on the tool later shows
                // which profile entity it came from.
                new TQxGenTagAttrib(tool->profileEdges[i], OurFeature(), Tag(n, 0, KRVTQxGenTag::c_edge));
                new TQxGenTagAttrib(tool->profileVertices[i], OurFeature(), Tag(n, 0, KRVTQxGenTag::c_vertex));
            }
            // One tool edge has a name from the start. Stage 0 must leave it alone, and stage 1
            // can join it even when no profile tag was copied.
            new TQxGenTagAttrib(tool->topEdges[0], OurFeature(), Tag(9, 9, KRVTQxGenTag::c_edge));
        });
        // faces[0] is among the blank sides below, so one join has to carry plane node 77 instead
        // of the name 11.
        host->SetWorkPlaneFace(faces[0], 77);
    }
    void TearDown() override {
        // The tool goes first, while the fixture under it is still up and before the block count
        // is compared.
        tool.reset();
        ExtBoolTest::TearDown();
    }

    // The order is a contract: indices 0 to 3 are top edges, 4 to 7 lateral edges, 8 to 11 back
    // vertices. BlankSides() and the expected blank ids run parallel to it. Lateral faces are left
    // out, as the boolean records none.
    std::vector<ENTITY*> ToolResult() const {
        std::vector<ENTITY*> out(tool->topEdges.begin(), tool->topEdges.end());
        out.insert(out.end(), tool->lateralEdges.begin(), tool->lateralEdges.end());
        out.insert(out.end(), tool->backVertices.begin(), tool->backVertices.end());
        return out;
    }

    // Runs the installed callbacks on an entity the step consumes and keeps the first carrier, or
    // null if none was made. The progenitor builder has to be registered beforehand, and the call
    // belongs inside Name().
    ATTRIB_TAG* Consume(ENTITY* e) {
        const std::vector<ATTRIB_TAG*> made = tool->step.consume(e);
        return made.empty() ? nullptr : made.front();
    }
    // Files an entity under a context with its two carriers, the tool side first and the blank
    // side second. The context pointer is the key by which a processing pass later finds the
    // record.
    void Record(const void* context, ENTITY* made, ATTRIB_TAG* toolSide, ATTRIB_TAG* blankSide) {
        host->AddAnnotatedEntity(context, made);
        host->AddProgenitor(context, made, tool->step.record<BoolProgenitor>({0, {toolSide, blankSide}, {}, {}}));
    }

    // The sweep: the tool's faces, edges and vertices from the profile's.
    void Sweep() {
        // All carriers are made in one kernel call before any record is filed. Each is then shared
        // by two results: edge i serves lateral face i and top edge i, vertex i serves lateral
        // edge i and back vertex i.
        std::vector<ATTRIB_TAG*> fromEdge(4), fromVertex(4);
        Name([&] {
            for (std::size_t i = 0; i < 4; ++i) {
                fromEdge[i] = Consume(tool->profileEdges[i]);
                fromVertex[i] = Consume(tool->profileVertices[i]);
            }
        });
        for (std::size_t i = 0; i < 4; ++i) {
            Record(&sweep, tool->lateralFaces[i], fromEdge[i], nullptr);
            Record(&sweep, tool->topEdges[i], fromEdge[i], nullptr);
            Record(&sweep, tool->lateralEdges[i], fromVertex[i], nullptr);
            Record(&sweep, tool->backVertices[i], fromVertex[i], nullptr);
        }
    }
    // The blank entity each tool entity meets, in ToolResult() order.
    std::vector<ENTITY*> BlankSides() const {
        // The repeats are deliberate. Several tool entities meet edges[0], vertices[0] and
        // faces[1], which tests that a name used many times is reported once. faces[0] is the
        // work-plane face.
        return {edges[0], edges[1], edges[2], edges[0], faces[0], vertices[0], vertices[0], vertices[0],
                faces[1], faces[1], faces[1], faces[1]};
    }
    // The boolean: each tool edge and vertex with the blank entity it meets.
    void Cut() {
        const std::vector<ENTITY*> result = ToolResult(), blank = BlankSides();
        std::map<ENTITY*, ATTRIB_TAG*> blankCarrier;
        std::vector<ATTRIB_TAG*> toolCarrier;
        Name([&] {
            // The carriers fix the tool's tags as they are now. A tool entity that stage 0 left
            // unnamed therefore gets an id carrier, which stage 1 does not accept on the tool
            // side.
            for (ENTITY* e : result) toolCarrier.push_back(Consume(e));
            for (ENTITY* b : blank)
                if (blankCarrier.count(b) == 0) blankCarrier[b] = Consume(b);
        });
        for (std::size_t i = 0; i < result.size(); ++i) Record(&cut, result[i], toolCarrier[i], blankCarrier[blank[i]]);
    }

    std::unique_ptr<TQxExtrudedSquare> tool;
    // Only the addresses are used, as the contexts that keep the two steps' records apart.
    int sweep = 0, cut = 0;
};

TEST_F(ExtBoolCutTest, TwoStagesNameTheToolFromTheProfileThenJoinToolAndBlank) {
    struct Case {
        const char* name;
        int version;
        bool skipCopy;
        bool copiesProfileTags;
    };
    const std::vector<Case> cases = {
        {"version 00 never copies", 0, false, false},
        {"version 00 with skip-copy", 0, true, false},
        {"version 01 copies", 1, false, true},
        {"version 01 with skip-copy", 1, true, false},
    };
    // The first entry is 9 9, not 1 0, because top edge 0 keeps the name it had before the sweep.
    const KRVTQxGenTag edgeTag[] = {Tag(9, 9, 0x2), Tag(2, 0, 0x2), Tag(3, 0, 0x2), Tag(4, 0, 0x2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::unique_ptr<TQxTagBldrExtBool> builder = MakeBuilder(c.version, c.skipCopy, &names);
        EXPECT_EQ(builder->GetComputeStage(), 1u);
        EXPECT_EQ(builder->SkipsCopy(), c.skipCopy);
        TQxProgenitorBldrExtBool* pb = TQxTagBldrExtBool::CreateProgenitorBldrForExtrude(&names, OurFeature());
        // The kernel callbacks now use this builder until it is cleared and deleted at the end of
        // the round; the next round's TearDown would otherwise count its block.
        KRVTQxTagBuilder::SetAttribTagCallbacks(pb);

        // The stage is held separately by the tag builder and the progenitor builder, so both are
        // set. This comes before Sweep(), since that is when the carriers are made.
        builder->SetComputeStage(0);
        TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(pb, 0);
        Sweep();
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), &sweep));
        // Stage 0: the tool's unnamed edges and vertices get their profile entity's tag;
        // the named top edge keeps its one name, and faces are never listed.
        for (std::size_t i = 0; i < 4; ++i) {
            const auto n = static_cast<std::uint32_t>(i + 1);
            std::vector<KRVTQxGenTag> top, vertex;
            if (i == 0) top.push_back(edgeTag[0]);
            else if (c.copiesProfileTags) top.push_back(edgeTag[i]);
            if (c.copiesProfileTags) vertex.push_back(Tag(n, 0, KRVTQxGenTag::c_vertex));
            EXPECT_EQ(GenTagsOn(tool->topEdges[i]), top);
            EXPECT_EQ(GenTagsOn(tool->lateralEdges[i]), vertex);
            EXPECT_EQ(GenTagsOn(tool->backVertices[i]), vertex);
            EXPECT_TRUE(GenTagsOn(tool->lateralFaces[i]).empty());
            // A vertex that gets a tag has one partition scope opened on it, and one that gets
            // none has to stay untouched.
            EXPECT_EQ(host->PartitionScopes(tool->backVertices[i]), c.copiesProfileTags ? 1 : 0);
        }
        EXPECT_TRUE(ExtBoolTagsOn(tool->topEdges[0]).empty());

        builder->SetComputeStage(1);
        TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(pb, 1);
        Cut();
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), &cut));
        // Stage 1: an ext-bool tag wherever the tool side carried this feature's tag.
        const std::vector<ENTITY*> result = ToolResult();
        // Runs parallel to BlankSides(): entry 4 is the work plane's node, and the last four are
        // faces[1], named 12.
        const std::vector<Id> blankId = {
            Id(Id::eEdge, KRVTQxEmbeddedName(21), 0), Id(Id::eEdge, KRVTQxEmbeddedName(22), 0),
            Id(Id::eEdge, KRVTQxEmbeddedName(23), 0), Id(Id::eEdge, KRVTQxEmbeddedName(21), 0),
            Id(77),                                   Id(Id::eVertex, KRVTQxEmbeddedName(41), 0),
            Id(Id::eVertex, KRVTQxEmbeddedName(41), 0), Id(Id::eVertex, KRVTQxEmbeddedName(41), 0),
            Id(Id::eFace, KRVTQxEmbeddedName(12), 0),   Id(Id::eFace, KRVTQxEmbeddedName(12), 0),
            Id(Id::eFace, KRVTQxEmbeddedName(12), 0),   Id(Id::eFace, KRVTQxEmbeddedName(12), 0)};
        for (std::size_t i = 0; i < result.size(); ++i) {
            // Lateral edge k and back vertex k both come from profile vertex k. For i = 6, n is 3,
            // so the tool tag is the vertex tag 3 0, joined with vertex 41.
            const auto n = static_cast<std::uint32_t>(i % 4 + 1);
            const KRVTQxGenTag toolTag = i < 4 ? edgeTag[i] : Tag(n, 0, KRVTQxGenTag::c_vertex);
            std::vector<std::string> expected;
            // Tool entity 0 had its name before the sweep and joins in every case; the others join
            // only if stage 0 gave them a tag.
            if (i == 0 || c.copiesProfileTags) expected.push_back(ToolBlank(toolTag, blankId[i]));
            EXPECT_EQ(ExtBoolTagsOn(result[i]), expected) << "tool entity " << i;
        }
        // Each blank name once, ascending; the work-plane face's name is never reported.
        const Names used = c.copiesProfileTags ? Names{KRVTQxEmbeddedName(12), KRVTQxEmbeddedName(21),
                                                       KRVTQxEmbeddedName(22), KRVTQxEmbeddedName(23),
                                                       KRVTQxEmbeddedName(41)}
                                               : Names{KRVTQxEmbeddedName(21)};
        EXPECT_EQ(host->UsedNames(), used);
        EXPECT_EQ(TQxTableMismatch(*host, {body, tool->body, tool->profileBody, tool->pathBody}), "");

        // Any other stage does nothing.
        const std::size_t tableSize = host->Table().size();
        builder->SetComputeStage(2);
        // Both contexts still have their records, so an unchanged table shows that the stage
        // number alone stops the work.
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), &cut));
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), &sweep));
        EXPECT_EQ(host->Table().size(), tableSize);
        EXPECT_EQ(host->UsedNames(), used);

        KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(pb);
    }
}

// A stage whose k-th kernel call fails changes nothing, for every k up to the first stage
// that succeeds: version 01's stage 0 and both versions' stage 1.
TEST_F(ExtBoolCutTest, AFailedStageChangesNothing) {
    for (const int version : {0, 1}) {
        SCOPED_TRACE(version);
        TearDown();
        SetUp();
        const std::vector<ENTITY*> roots = {body, tool->body, tool->profileBody, tool->pathBody};
        std::unique_ptr<TQxTagBldrExtBool> builder = MakeBuilder(version, false, &names);
        TQxProgenitorBldrExtBool* pb = TQxTagBldrExtBool::CreateProgenitorBldrForExtrude(&names, OurFeature());
        KRVTQxTagBuilder::SetAttribTagCallbacks(pb);
        // The stage is set as soon as this is called, and the returned function only runs the
        // pass, so it can be repeated. The context is captured by value because the parameter is
        // gone by the time the function runs.
        auto stage = [&](std::uint32_t s, const void* context) {
            builder->SetComputeStage(s);
            TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(pb, s);
            return [&, context] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), context); };
        };
        // The sweep runs here while the progenitor builder is still at its initial stage 1. The
        // extrude variant does not mind, as it carries a matching tag in that stage too.
        Sweep();
        if (version == 1)
            EXPECT_FALSE(bench_test::ExpectFailedPassesChangeNothing(*host, roots, stage(0, &sweep)).absorbed);
        else
            ASSERT_TRUE(stage(0, &sweep)());
        Cut();
        EXPECT_FALSE(bench_test::ExpectFailedPassesChangeNothing(*host, roots, stage(1, &cut)).absorbed);
        std::size_t joined = 0;
        for (ENTITY* e : ToolResult()) joined += ExtBoolTagsOn(e).size();
        // Version 01 has tagged the whole tool in stage 0, so all twelve results join. Version 00
        // joins only the top edge that was named in advance.
        EXPECT_EQ(joined, version == 1 ? 12u : 1u);
        KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(pb);
    }
}

// Stage 1 reads a tool-side tag only from a generated-tag carrier and a blank-side id only
// from an id carrier; a record with any other carrier (or none) on either side names
// nothing, however its payload words look.
TEST_F(ExtBoolTest, StageOneReadsOnlyCarriersOfTheirOwnClass) {
    using Maker = std::function<ATTRIB_TAG*(ENTITY*)>;
    const Maker genTag = [](ENTITY* e) {
        // Only the first, second and fourth words reach the result, which is Tag(3, 4, 0x12); the
        // 5 and the 6 must not show up in it.
        return new TQxAttribTagEmbeddedGenTag(e, 3, 4, 5, 0x12, 6, KRVTQxOrderCountData(0, 0));
    };
    const Maker id = [](ENTITY* e) {
        // The id names an edge 30, while the carrier hangs on a vertex with another name. The name
        // reported at the end therefore comes from the carrier's words and not from its owner.
        return new TQxAttribTagExtBoolProgenitor(e, TQxProgenitorBldrExtBool::IdWords(Id(Id::eEdge, KRVTQxEmbeddedName(30), 0)),
                                                 nullptr, nullptr);
    };
    const Maker generic = [](ENTITY* e) { return new TQxAttribTagGeneric(e); };
    const Maker embeddedName = [](ENTITY* e) { return new TQxAttribTagEmbeddedName(e, KRVTQxEmbeddedName(31)); };
    const Maker none = [](ENTITY*) -> ATTRIB_TAG* { return nullptr; };
    struct Case {
        const char* name;
        Maker toolSide, blankSide;
        bool names;
    };
    const std::vector<Case> cases = {
        {"tag and id", genTag, id, true},
        {"id on the tool side", id, id, false},
        {"tag on the blank side", genTag, genTag, false},
        {"both swapped", id, genTag, false},
        {"a marker on the tool side", generic, id, false},
        {"a name carrier on the blank side", genTag, embeddedName, false},
        {"no tool side", none, id, false},
        {"no blank side", genTag, none, false},
    };
    // The carriers go into the records by hand, so no progenitor builder is registered. This step
    // both makes the records and serves as their context.
    KRV::modelling_step step;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Case i writes to edges[i], so the eight cases take edges 0 to 7 and the sweep record
        // below takes edges[8]. One more case would collide with it unless that index moves.
        ENTITY* made = edges[i];
        ATTRIB_TAG *toolSide = nullptr, *blankSide = nullptr;
        Name([&] {
            toolSide = c.toolSide(vertices[0]);
            blankSide = c.blankSide(vertices[1]);
        });
        host->AddAnnotatedEntity(&step, made);
        host->AddProgenitor(&step, made, step.record<BoolProgenitor>({0, {toolSide, blankSide}, {}, {}}));
    }
    // A record of another class with the same places is no boolean's.
    Name([&] {
        host->AddAnnotatedEntity(&step, edges[8]);
        host->AddProgenitor(&step, edges[8],
                            step.record<SweepProgenitor>({0, {genTag(vertices[2]), id(vertices[3])}, {}, {}}));
    });
    // No stage is set here, because a new builder already stands at stage 1.
    std::unique_ptr<TQxTagBldrExtBool> builder = MakeBuilder(1, false, &names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), &step));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<std::string> expected =
            cases[i].names ? std::vector<std::string>{ToolBlank(Tag(3, 4, 0x12), Id(Id::eEdge, KRVTQxEmbeddedName(30), 0))}
                           : std::vector<std::string>{};
        EXPECT_EQ(ExtBoolTagsOn(edges[i]), expected);
    }
    EXPECT_TRUE(ExtBoolTagsOn(edges[8]).empty());
    // One case joins, so its blank name is the whole list; a name taken from any rejected record
    // would show up here.
    EXPECT_EQ(host->UsedNames(), Names{KRVTQxEmbeddedName(30)});
}

// A blank entity without a name still joins the tool's tag, but name 0 is never reported.
TEST_F(ExtBoolTest, StageOneNeverReportsTheNullName) {
    KRV::modelling_step step;
    // The type is a face but the name is default-built, which is the id a progenitor builder would
    // have to give for an entity without a name.
    const Id nameless(Id::eFace, KRVTQxEmbeddedName(), 0);
    Name([&] {
        ATTRIB_TAG* toolSide = new TQxAttribTagEmbeddedGenTag(vertices[0], 3, 4, 5, 0x12, 6, KRVTQxOrderCountData(0, 0));
        ATTRIB_TAG* blankSide =
            new TQxAttribTagExtBoolProgenitor(vertices[1], TQxProgenitorBldrExtBool::IdWords(nameless), nullptr, nullptr);
        host->AddAnnotatedEntity(&step, edges[0]);
        host->AddProgenitor(&step, edges[0], step.record<BoolProgenitor>({0, {toolSide, blankSide}, {}, {}}));
    });
    std::unique_ptr<TQxTagBldrExtBool> builder = MakeBuilder(1, false, &names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder.get(), &step));
    // The join has to happen with the empty name kept in the id; leaving it out applies only to
    // the list of used names checked next.
    EXPECT_EQ(ExtBoolTagsOn(edges[0]), std::vector<std::string>{ToolBlank(Tag(3, 4, 0x12), nameless)});
    EXPECT_TRUE(host->UsedNames().empty());
}

} // namespace
