/*
 * Runs the blend tag builders on a chamfered block and compares the names they leave with tables
 * of expected ones. The passes take their input either as annotation entities or as progenitor
 * records, and both read names from carriers hung on the consumed edges, faces and vertices; the
 * first tests check how such carriers are made and copied. Each table case starts from a fresh
 * block, arranges it, runs a builder, then looks at the tags, the used names, the merges the host
 * recorded and the lookup table. ProbeTag and Foreign keep static state across tests, so a test
 * that changes the copy mode sets it back. The last test makes passes fail and expects the model
 * unchanged until one succeeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;

// ---- the progenitor builder

TEST_F(BlendTest, ProgenitorBuilderCarriesNamesAndCopiesOfFaceNames) {
    // When made is false the other two fields are not compared, so their values in those rows mean
    // nothing.
    struct Result {
        bool made;
        bool holder;
        std::uint32_t name;
    };
    // The entity function arranges the fresh block and answers the entity to ask about; it runs
    // before the builder exists.
    struct Case {
        const char* name;
        // False hands a null name builder to CreateProgenitorBldr, which must still answer a
        // builder, though one that makes no carrier.
        bool withNames;
        bool loggingOn;
        std::function<ENTITY*(BlendTest&)> entity;
        Result expected;
    };
    // The expected 21 and 12 are the names the block's map gives its first edge and second face.
    // 77 and 78 occur only on carriers made by a case, so they show that a name was borrowed
    // rather than looked up.
    const std::vector<Case> cases = {
        {"no name builder: nothing", false, true, [](BlendTest& t) -> ENTITY* { return t.InFace(0); }, {false, false, 0}},
        {"a coedge: nothing", true, true,
         [](BlendTest& t) -> ENTITY* { return t.InEdge(0)->coedge(); }, {false, false, 0}},
        {"an edge: its name", true, true, [](BlendTest& t) -> ENTITY* { return t.InEdge(0); }, {true, false, 21}},
        {"a named face with a name tag: a copy holder", true, true,
         [](BlendTest& t) -> ENTITY* {
             // The name tag decides only the class of the carrier: with it a holder is made,
             // without it a plain carrier, and the name is 12 from the map either way.
             t.OldName(t.InFace(1));
             return t.InFace(1);
         },
         {true, true, 12}},
        {"the same with logging off", true, false,
         [](BlendTest& t) -> ENTITY* {
             t.OldName(t.InFace(1));
             return t.InFace(1);
         },
         {true, true, 12}},
        {"a named face without a name tag: a plain carrier", true, true,
         [](BlendTest& t) -> ENTITY* { return t.InFace(1); }, {true, false, 12}},
        {"an unnamed face borrows from its edge blend", true, true,
         [](BlendTest& t) -> ENTITY* {
             ATTRIB_TAG* edge = t.Carrier(t.InEdge(0), 77);
             ATTRIB_TAG* split = t.Carrier(t.InEdge(1), 78);
             // The split is annotated before the edge blend, so taking whichever annotation came
             // first would give 78. The expected 77 shows that the edge blend has precedence.
             t.Annotate<SPLIT_ANNOTATION>(split, t.Chamfer(), t.Chamfer());
             t.Annotate<BLEND_ANNO_EDGE>(edge, t.Chamfer());
             return t.Chamfer();
         },
         {true, false, 77}},
        {"then from its split", true, true,
         [](BlendTest& t) -> ENTITY* {
             ATTRIB_TAG* split = t.Carrier(t.InEdge(1), 78);
             // The edge blend's input is a bare edge without a carrier, so it offers no name and
             // the search goes on to the split's 78.
             t.Annotate<BLEND_ANNO_EDGE>(t.InEdge(2), t.Chamfer());
             t.Annotate<SPLIT_ANNOTATION>(split, t.Chamfer(), t.Chamfer());
             return t.Chamfer();
         },
         {true, false, 78}},
        {"then nothing", true, true, [](BlendTest& t) -> ENTITY* { return t.Chamfer(); }, {false, false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ENTITY* entity = c.entity(*this);
        TQxProgenitorBldrBlend* builder = TQxTagBldrBlend::CreateProgenitorBldr(c.withNames ? &block->names : nullptr);
        ASSERT_NE(builder, nullptr);
        // Set only after the arrangement, so that just the call under test runs with the case's
        // logging state.
        set_logging(c.loggingOn ? 1 : 0);
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = TQxTagBldrBlend::Insure_Attrib_Tag(builder, entity); }).ok());
        EXPECT_EQ(logging_opt_on(), c.loggingOn);
        // Back on before the next case builds its block; the state the builder left has been
        // compared by now.
        set_logging(1);
        EXPECT_EQ(made != nullptr, c.expected.made);
        if (made != nullptr) {
            // Holds for borrowed names too: the new carrier sits on the face asked about, not on
            // the edge whose carrier supplied 77 or 78.
            EXPECT_EQ(made->owner(), entity);
            EXPECT_EQ(TQxAttribTag_NameTagAttribCopyHolder::is_this(made), c.expected.holder);
            EXPECT_EQ(TQxBlendCarrierName(TQxBlendCarrier(made)), N(c.expected.name));
            if (c.expected.holder) {
                auto* held = static_cast<TQxAttribTag_NameTagAttribCopyHolder*>(made)->GetHeldNameTag();
                ASSERT_NE(held, nullptr);
                // The held tag is a detached duplicate: it has no owner, yet equals the tag that
                // is still on the face.
                EXPECT_EQ(held->owner(), nullptr);
                EXPECT_TRUE(held->IsEqual(TQxNameTagAttrib::FindOn(entity)));
            }
        }
        // With a null builder or a null entity nothing is made, which is why these calls can stand
        // outside a bracket.
        EXPECT_EQ(TQxTagBldrBlend::Insure_Attrib_Tag(nullptr, entity), nullptr);
        EXPECT_EQ(TQxTagBldrBlend::Insure_Attrib_Tag(builder, nullptr), nullptr);
        delete builder;
    }
}

// An attribute a name class may hand back as its duplicate that is no name tag; counts
// the live ones.
class Foreign : public ATTRIB {
public:
    Foreign() { ++s_alive; }
    ~Foreign() override { --s_alive; }
    // Goes up and down with construction and destruction, so zero after a run means the builder
    // freed the duplicate it could not use.
    static inline int s_alive = 0;
};

// A face name whose detached duplicate notes whether logging was on, and may throw or be
// a Foreign.
class ProbeTag : public TestNameTag<ProbeTag, TQxNameCopyVariant::eFaceOnly> {
public:
    static constexpr const char* c_typeName = "Test_BlendProbeTag";
    using TestNameTag::TestNameTag;
    enum class Copy { eName, eThrow, eForeign };
    // Affects detached duplicates only. It outlives a test, so whoever changes it has to put eName
    // back.
    static inline Copy s_copy = Copy::eName;
    // Gains one entry for each detached duplicate, so its length also tells how many were asked
    // for. It has to be cleared before a run that compares it.
    static inline std::vector<bool> s_loggingSeen;
    // A null target asks for a detached duplicate; a copy onto a real entity goes straight to the
    // base and leaves no trace here. The logging state is noted before the throw, so the throwing
    // mode records it as well.
    ATTRIB* CopyNameToEntity(ENTITY* target) override {
        if (target != nullptr) return TestNameTag::CopyNameToEntity(target);
        s_loggingSeen.push_back(logging_opt_on());
        if (s_copy == Copy::eThrow) throw std::runtime_error("no duplicate");
        if (s_copy == Copy::eForeign) return new Foreign;
        return TestNameTag::CopyNameToEntity(target);
    }
};

// Each case names the second face with a ProbeTag, so that making its carrier needs one detached
// duplicate, and watches the logging state during and after it. A thrown exception must pass
// through the builder with logging restored.
TEST_F(BlendTest, ProgenitorBuilderDuplicatesWithLoggingOff) {
    // Both tests that create a ProbeTag register the type themselves, so either can run alone.
    ProbeTag::register_type();
    struct Case {
        const char* name;
        bool loggingOn;
        ProbeTag::Copy copy;
        bool threw;
        bool holder;
    };
    const std::vector<Case> cases = {
        {"logging on: off for the duplicate, on after", true, ProbeTag::Copy::eName, false, true},
        {"logging off: stays off", false, ProbeTag::Copy::eName, false, true},
        {"the duplicate throws: logging back on", true, ProbeTag::Copy::eThrow, true, false},
        {"a duplicate that is no name tag: freed, a plain carrier", true, ProbeTag::Copy::eForeign, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Made([&] { new ProbeTag(InFace(1), EarlierFeature(), 1); });
        ProbeTag::s_copy = c.copy;
        ProbeTag::s_loggingSeen.clear();
        TQxProgenitorBldrBlend builder(&block->names);
        set_logging(c.loggingOn ? 1 : 0);
        ATTRIB_TAG* made = nullptr;
        bool threw = false;
        const outcome run = KRV::api_bracket([&] {
            // Caught inside the bracket, so the exception does not reach api_bracket and the
            // outcome is still expected to be ok in the throwing case.
            try {
                made = TQxTagBldrBlend::Insure_Attrib_Tag(&builder, InFace(1));
            } catch (const std::runtime_error&) {
                threw = true;
            }
        });
        // Must be read before the next line switches logging on, or the check would say nothing
        // about the builder.
        EXPECT_EQ(logging_opt_on(), c.loggingOn);
        set_logging(1);
        // Reset ahead of the ASSERT below, which leaves the test on failure and would otherwise
        // carry the case's mode into later tests.
        ProbeTag::s_copy = ProbeTag::Copy::eName;
        ASSERT_TRUE(run.ok());
        // The same for all four cases: exactly one duplicate, made with logging off, whatever the
        // state was before.
        EXPECT_EQ(ProbeTag::s_loggingSeen, std::vector<bool>{false});
        EXPECT_EQ(threw, c.threw);
        EXPECT_EQ(Foreign::s_alive, 0);
        // Only the exception prevents a carrier. A Foreign duplicate costs the held tag alone: the
        // face still gets a plain carrier with name 12.
        EXPECT_EQ(made != nullptr, !c.threw);
        if (made != nullptr) {
            EXPECT_EQ(TQxAttribTag_NameTagAttribCopyHolder::is_this(made), c.holder);
            EXPECT_EQ(TQxBlendCarrierName(TQxBlendCarrier(made)), N(12));
        }
    }
}

// The edge has a plain carrier and the face a holder. Copying answers a second carrier with the
// same name 21 for the edge and null for the face.
TEST_F(BlendTest, ProgenitorBuilderCopiesPlainCarriersOnly) {
    ATTRIB_TAG* plain = Carrier(InEdge(0), 21);
    Holder(InFace(0), 11, 90);
    TQxProgenitorBldrBlend builder(&block->names);
    ATTRIB_TAG* edgeCopy = nullptr;
    ATTRIB_TAG* faceCopy = nullptr;
    Made([&] {
        edgeCopy = builder.copy_progenitor_tag(InEdge(0));
        faceCopy = builder.copy_progenitor_tag(InFace(0));
    });
    ASSERT_NE(edgeCopy, nullptr);
    EXPECT_NE(edgeCopy, plain);
    EXPECT_EQ(TQxBlendCarrierName(TQxBlendCarrier(edgeCopy)), N(21));
    EXPECT_EQ(faceCopy, nullptr);
    // Takes the extra carrier off again, in a bracket of its own like the one that made it.
    Made([&] { edgeCopy->lose(); });
}

// ---- the annotation path

using Factory = std::function<std::unique_ptr<TQxTagBldrBlend>(std::uint32_t scope, TQxMapNameBuilder*)>;
// Hides the builder class behind one signature, so a single loop can run several versions. The
// naming version 5 set here is the one the merge case expects to find in the host's record.
template <class B>
Factory Make() {
    return [](std::uint32_t scope, TQxMapNameBuilder* names) -> std::unique_ptr<TQxTagBldrBlend> {
        auto b = std::make_unique<B>(scope, OurFeature(), names);
        b->SetNamingVersion(5);
        return b;
    };
}

// The edge-blend names on the face, in chain order.
Names EdgeNames(BlendTest& t, const ENTITY* face) {
    Names out;
    for (auto* tag : t.Ours<TQxEdgeBlendTagAttrib>(face)) out.push_back(tag->GetEdgeName());
    return out;
}

// Answers the 1-based position of the last such call, or 0 if there was none. For calls A, B, A it
// gives 3 for A and 2 for B. An operation that was never called gives 0 and so fails an EXPECT_GT
// in which it should come later.
std::size_t LastCall(const TQxRecordingHost& host, const std::string& operation) {
    const auto& calls = host.Calls();
    for (std::size_t i = calls.size(); i > 0; --i)
        if (calls[i - 1].operation == operation) return i;
    return 0;
}

// Scope 2 names (the case's check, the names used); scope 1 changes nothing. The table
// follows the names either way.
void CheckScope(BlendTest& t, std::uint32_t scope, const std::function<void()>& check, const Names& used) {
    if (scope == 2) {
        check();
        EXPECT_EQ(t.Used(), used);
    } else {
        // Looks at the chamfer only, the face most cases name; the used names below cover tags
        // meant for other faces.
        EXPECT_TRUE(t.Ours<TQxNameTagAttrib>(t.Chamfer()).empty());
        EXPECT_TRUE(t.Used().empty());
    }
    // Compares the host's table with the names found on the model from the roots, so a tag lost or
    // added without its table entry shows up in either scope.
    EXPECT_EQ(t.host->TableDifference(TQxRegisteredNames(t.Roots())), "");
}

TEST_F(BlendTest, AnnotationPathNamesWhatTheBlendConsumed) {
    struct Case {
        const char* name;
        // Answers the annotations in the order in which the builder is to take them.
        std::function<std::vector<ENTITY*>(BlendTest&)> arrange;
        // The flag tells whether the version under test sorts the support names; the entity-entity
        // case is the one that uses it.
        std::function<void(BlendTest&, bool sorted)> check;
        // Expected in scope 2 only; scope 1 must report no used names.
        Names used;
    };
    const std::vector<Case> cases = {
        {"edge blend from one carrier",
         [](BlendTest& t) {
             t.OldName(t.Chamfer());
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_EDGE>(t.Carrier(t.InEdge(0), 21), t.Chamfer())};
         },
         [](BlendTest& t, bool) {
             EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(21)}));
             EXPECT_EQ(TQxNameTagAttrib::FindOn(t.Chamfer())->GetFeatureIdentifier(), OurFeature()) << "old name lost";
             EXPECT_TRUE(t.host->FaceMerges().empty());
             EXPECT_EQ(t.host->CallCount("AddToQuickLookUpTable"), 2u) << "the old name and the new tag, once each";
         },
         {N(21)}},
        {"edge blend from two carriers: one tag left, one merge, registered again",
         [](BlendTest& t) {
             // The carriers are listed as 22 then 21. After the merge the chamfer keeps 22 alone,
             // yet both names count as used.
             EE_LIST* in = t.List({t.Carrier(t.InEdge(0), 22), t.Carrier(t.InEdge(1), 21)});
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_EDGE>(in, t.Chamfer())};
         },
         [](BlendTest& t, bool) {
             EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(22)}));
             ASSERT_EQ(t.host->FaceMerges().size(), 1u);
             EXPECT_EQ(t.host->FaceMerges()[0].namingVersion, 5u);
             EXPECT_EQ(t.host->FaceMerges()[0].entity, t.Chamfer());
             // Merging comes after the tags are first registered, so the survivor has to be
             // registered once more; an entry from before the merge does not satisfy this.
             EXPECT_GT(LastCall(*t.host, "AddToQuickLookUpTable"), LastCall(*t.host, "ProcessFaceMergeData"));
         },
         {N(21), N(22)}},
        {"a list without carriers: old name lost, nothing made",
         [](BlendTest& t) {
             t.OldName(t.Chamfer());
             // The block's map does have a name for this edge, but the annotation path reads
             // carriers only, so the list supplies nothing. The old name goes all the same.
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_EDGE>(t.List({t.InEdge(0)}), t.Chamfer())};
         },
         [](BlendTest& t, bool) { EXPECT_EQ(TQxNameTagAttrib::FindOn(t.Chamfer()), nullptr); },
         {}},
        {"merged faces: holders in holder order, one equal by content taken once",
         [](BlendTest& t) {
             ATTRIB_TAG* a = t.Holder(t.InFace(0), 11, 91);
             ATTRIB_TAG* b = t.Holder(t.InFace(1), 12, 92);
             // Same name 11 and identifier 91 as the first holder, but on another face: equality
             // goes by content, not by owner.
             ATTRIB_TAG* again = t.Holder(t.InFace(3), 11, 91);
             // The third face has no carrier and is passed over. Of the three holders two differ,
             // so the lost identifiers are 91 and then 92, each once.
             EE_LIST* merged = t.List({a, t.InFace(2), b, again});
             return std::vector<ENTITY*>{
                 t.Annotate<BLEND_ANNO_EDGE>(t.Carrier(t.InEdge(0), 21), t.Chamfer(), merged)};
         },
         [](BlendTest& t, bool) {
             EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(21)}));
             EXPECT_EQ(t.host->LostIdentifiers(), (std::vector<KRVTQxFeatureIdentifier>{
                                                      tqx_testkit::Id(91), tqx_testkit::Id(92)}));
             EXPECT_GT(LastCall(*t.host, "AddToQuickLookUpTable"), LastCall(*t.host, "ProcessFaceMergeData"));
         },
         {N(21)}},
        {"vertex blend onto a face and onto a list",
         [](BlendTest& t) {
             // One carrier serves two annotations. The second one's output is a list, of which the
             // two faces get tags and the edge between them is skipped.
             ATTRIB_TAG* v = t.Carrier(t.InVertex(0), 41);
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_VERTEX>(v, t.Chamfer()),
                                         t.Annotate<BLEND_ANNO_VERTEX>(v, t.List({t.block->top, t.InEdge(0),
                                                                                  t.block->front}))};
         },
         [](BlendTest& t, bool) {
             // Three faces carry the name 41, but it is expected only once among the used names.
             for (FACE* f : {t.Chamfer(), t.block->top, t.block->front}) {
                 ASSERT_EQ(t.Ours<TQxVertexBlendTagAttrib>(f).size(), 1u);
                 EXPECT_EQ(t.Ours<TQxVertexBlendTagAttrib>(f)[0]->GetVertexName(), N(41));
             }
         },
         {N(41)}},
        {"entity-entity blend over 7 and 3",
         [](BlendTest& t) {
             // The bare edge between the two carriers adds no support name. The carriers come in
             // falling order so that a sorting version can be told from one that keeps the list's
             // order.
             EE_LIST* in = t.List({t.Carrier(t.InFace(0), 7), t.InEdge(5), t.Carrier(t.InFace(1), 3)});
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_ENTITY>(in, t.Chamfer())};
         },
         [](BlendTest& t, bool sorted) {
             ASSERT_EQ(t.Ours<TQxEntityEntityBlendTagAttrib>(t.Chamfer()).size(), 1u);
             const KRVTQxEmbeddedNameVec& names = t.Ours<TQxEntityEntityBlendTagAttrib>(t.Chamfer())[0]->GetSupportNames();
             // The same input gives 3, 7 when sorted and 7, 3 when not; the used names are 3, 7 in
             // both cases.
             EXPECT_EQ(Names(names.begin(), names.end()), sorted ? (Names{N(3), N(7)}) : (Names{N(7), N(3)}));
         },
         {N(3), N(7)}},
        {"split face the host calls not namable: an edge-blend tag; namable: nothing; copies ignored",
         [](BlendTest& t) {
             // Only the top face is answered as not namable. The front face keeps the host's usual
             // answer, and the different outcomes below rest on that.
             t.host->AnswerFor("IsEntityNamable", t.block->top, false);
             ATTRIB_TAG* c = t.Carrier(t.InEdge(3), 24);
             return std::vector<ENTITY*>{t.Annotate<SPLIT_ANNOTATION>(c, t.block->top, t.block->top),
                                         t.Annotate<SPLIT_ANNOTATION>(c, t.block->front, t.block->front),
                                         t.Annotate<COPY_ANNOTATION>(c, t.Chamfer())};
         },
         [](BlendTest& t, bool) {
             EXPECT_EQ(EdgeNames(t, t.block->top), (Names{N(24)}));
             EXPECT_TRUE(EdgeNames(t, t.block->front).empty());
             EXPECT_EQ(TQxNameTagAttrib::FindOn(t.Chamfer()), nullptr);
         },
         {N(24)}},
    };
    // Root and 01 sort the support names, 00 keeps them as listed; the rest of the expectations
    // are the same for all three.
    const std::vector<std::pair<const char*, Factory>> versions = {
        {"root", Make<TQxTagBldrBlend>()}, {"00", Make<TQxTagBldrBlend_00>()}, {"01", Make<TQxTagBldrBlend_01>()}};
    // Seven cases, three versions and two scopes make 42 runs, each on its own fresh block since a
    // pass changes the model.
    for (const Case& c : cases)
        for (const auto& [version, make] : versions)
            for (std::uint32_t scope : {1u, 2u}) {
                SCOPED_TRACE(std::string(c.name) + " / " + version + " / scope " + std::to_string(scope));
                Fresh();
                const std::vector<ENTITY*> annotations = c.arrange(*this);
                auto builder = make(scope, &block->names);
                ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotations(builder.get(), annotations));
                // A structured binding cannot be captured in C++17: take the answer first.
                const bool sorts = std::string(version) != "00";
                CheckScope(*this, scope, [&] { c.check(*this, sorts); }, c.used);
            }
}

// The second duplicate is the one that goes wrong here: the holder gets a proper held name, and
// the pass then receives a Foreign when it duplicates that name for merging.
TEST_F(BlendTest, AHeldNameWhoseDuplicateIsNoNameTagMergesNothing) {
    ProbeTag::register_type();
    ATTRIB_TAG* holder = nullptr;
    Made([&] {
        auto* old = new ProbeTag(InFace(0), EarlierFeature(), 1);
        // The cast relies on the copy mode still being eName, so the duplicate is a ProbeTag;
        // eForeign may be set only after this.
        holder = new TQxAttribTag_NameTagAttribCopyHolder(
            InFace(0), N(11), static_cast<TQxNameTagAttrib*>(old->CopyNameToEntity(nullptr)));
    });
    const std::vector<ENTITY*> annotations = {
        Annotate<BLEND_ANNO_EDGE>(Carrier(InEdge(0), 21), Chamfer(), holder)};
    ProbeTag::s_copy = ProbeTag::Copy::eForeign;
    TQxTagBldrBlend builder(2, OurFeature(), &block->names);
    const bool done = TQxTagBldrBlend::s_ProcessAnnotations(&builder, annotations);
    // Reset before the assertion, since a failing one returns from the test.
    ProbeTag::s_copy = ProbeTag::Copy::eName;
    ASSERT_TRUE(done);
    EXPECT_EQ(Foreign::s_alive, 0);
    // Losing the held name must not stop the rest: no merge takes place, but the chamfer still
    // gets its edge-blend tag 21.
    EXPECT_TRUE(host->FaceMerges().empty());
    EXPECT_EQ(EdgeNames(*this, Chamfer()), (Names{N(21)}));
    EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
}

// ---- version 02

TEST_F(BlendTest, ProgenitorPathNamesFacesFromTheirRecords) {
    struct Case {
        const char* name;
        std::function<void(BlendTest&)> arrange;
        std::function<void(BlendTest&)> check;
        Names used;
    };
    const std::vector<Case> cases = {
        {"type 6 on a named face: migration and dependency",
         [](BlendTest& t) {
             // The face needs a name for type 6 to act: here it gains a dependency attribute,
             // while the same record on an unnamed face leaves nothing.
             t.OldName(t.Chamfer());
             t.Record(t.Chamfer(), 6, {}, {});
         },
         [](BlendTest& t) {
             ASSERT_NE(TagUtil::GetFDA(t.Chamfer()), nullptr);
             // The feature adds no name of its own for type 6, which is why the used names stay
             // empty.
             EXPECT_EQ(t.Ours<TQxNameTagAttrib>(t.Chamfer()).size(), 0u);
         },
         {}},
        {"type 6 with a local-face-modifier tag on the face's name: migrated",
         [](BlendTest& t) {
             TQxNameTagAttrib* old = t.OldName(t.Chamfer());
             // The modifier tag is attached to the name attribute, not to the face, so it has to
             // be looked up through the name.
             t.Made([&] { new TQxLocalFaceModifierTagAttrib(old, tqx_testkit::Id(5)); });
             t.Record(t.Chamfer(), 6, {}, {});
         },
         [](BlendTest& t) {
             // Migration moves the modifier: it is gone from the name, and its identifier's node 5
             // is found in the face's dependency attribute.
             EXPECT_EQ(TagUtil::GetLocalFaceModifier(TQxNameTagAttrib::FindOn(t.Chamfer())), nullptr);
             ASSERT_NE(TagUtil::GetFDA(t.Chamfer()), nullptr);
             EXPECT_EQ(TagUtil::GetFDA(t.Chamfer())->GetNodeIds().find_index(5) >= 0, true);
         },
         {}},
        {"type 6 on a face without a name: nothing",
         [](BlendTest& t) { t.Record(t.Chamfer(), 6, {}, {}); },
         [](BlendTest& t) { EXPECT_EQ(TagUtil::GetFDA(t.Chamfer()), nullptr); }, {}},
        {"one edge carrier: the old name lost, an edge-blend tag",
         [](BlendTest& t) {
             t.OldName(t.Chamfer());
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21)});
         },
         [](BlendTest& t) {
             EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(21)}));
             EXPECT_EQ(TQxNameTagAttrib::FindOn(t.Chamfer())->GetFeatureIdentifier(), OurFeature());
         },
         {N(21)}},
        {"one vertex carrier",
         [](BlendTest& t) { t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InVertex(0), 41)}); },
         [](BlendTest& t) { EXPECT_EQ(t.Ours<TQxVertexBlendTagAttrib>(t.Chamfer()).size(), 1u); }, {N(41)}},
        {"two entities, one a carrier: nothing",
         [](BlendTest& t) { t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InFace(0), 11), t.InEdge(0)}); },
         [](BlendTest& t) { EXPECT_EQ(TQxNameTagAttrib::FindOn(t.Chamfer()), nullptr); }, {}},
        {"two carriers: entity-entity, sorted",
         [](BlendTest& t) { t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InFace(1), 12), t.Carrier(t.InFace(0), 11)}); },
         [](BlendTest& t) {
             ASSERT_EQ(t.Ours<TQxEntityEntityBlendTagAttrib>(t.Chamfer()).size(), 1u);
             const auto& names = t.Ours<TQxEntityEntityBlendTagAttrib>(t.Chamfer())[0]->GetSupportNames();
             // The record lists 12 before 11, so this order shows the sorting.
             EXPECT_EQ(Names(names.begin(), names.end()), (Names{N(11), N(12)}));
         },
         {N(11), N(12)}},
        {"merged progenitors with edge carriers; another record class skipped",
         [](BlendTest& t) {
             // A record of another class on the same face, with carrier 26. That 26 is missing
             // from the used names shows the record was skipped rather than merged.
             void* other = t.step->record<BoolProgenitor>({1, {t.Carrier(t.InEdge(5), 26)}, {}, {}});
             t.host->AddProgenitor(t.Context(), t.Chamfer(), other);
             // Together with the next record the chamfer has two edge carriers, 21 and 22, and one
             // holder; 21 survives and both edge names count as used.
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21), t.Holder(t.InFace(0), 11, 91)}, {1});
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(1), 22)});
         },
         [](BlendTest& t) {
             EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(21)}));
             // Two names go in the merge: first this feature's tag for the other edge, then the
             // held name with identifier 91.
             EXPECT_EQ(t.host->LostIdentifiers(),
                       (std::vector<KRVTQxFeatureIdentifier>{OurFeature(), tqx_testkit::Id(91)}));
         },
         {N(21), N(22)}},
        {"merged progenitors without edge carriers: unused",
         [](BlendTest& t) { t.Record(t.Chamfer(), 1, {}, {t.Holder(t.InFace(0), 11, 91)}, {1}); },
         [](BlendTest& t) { EXPECT_TRUE(t.host->FaceMerges().empty()); }, {}},
    };
    // Nine cases in two scopes; as above, scope 1 has to leave the chamfer without this feature's
    // names.
    for (const Case& c : cases)
        for (std::uint32_t scope : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.name) + " / scope " + std::to_string(scope));
            Fresh();
            c.arrange(*this);
            TQxTagBldrBlend_02 builder(scope, OurFeature(), &block->names);
            builder.SetNamingVersion(5);
            ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(&builder, Context()));
            CheckScope(*this, scope, [&] { c.check(*this); }, c.used);
        }
}

// ---- failures

TEST_F(BlendTest, EachPassFailsWithoutTrace) {
    struct Case {
        const char* name;
        // Arranges the operation; answers the pass.
        std::function<std::function<bool()>(BlendTest&)> arrange;
        // Runs after the failure helper, on the model as it leaves it, so it passes only if the
        // pass finally went through.
        std::function<void(BlendTest&)> check;
    };
    const std::vector<Case> cases = {
        {"annotations",
         [](BlendTest& t) -> std::function<bool()> {
             // Puts a merge of two carriers, a held name, a vertex blend and an old name into one
             // pass, so that a failure can strike at many different stages.
             EE_LIST* in = t.List({t.Carrier(t.InEdge(0), 22), t.Carrier(t.InEdge(1), 21)});
             EE_LIST* merged = t.List({t.Holder(t.InFace(0), 11, 91)});
             const std::vector<ENTITY*> annotations = {
                 t.Annotate<BLEND_ANNO_EDGE>(in, t.Chamfer(), merged),
                 t.Annotate<BLEND_ANNO_VERTEX>(t.Carrier(t.InVertex(0), 41), t.block->top)};
             t.OldName(t.Chamfer());
             // Shared ownership keeps the builder alive after the arrangement returns and lets the
             // closure be copied, as std::function requires. Each call of the pass uses this same
             // builder, so a failed call must not spoil it for the next.
             auto b = std::make_shared<TQxTagBldrBlend_01>(2, OurFeature(), &t.block->names);
             return [b, annotations] { return TQxTagBldrBlend::s_ProcessAnnotations(b.get(), annotations); };
         },
         [](BlendTest& t) { EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(22)})); }},
        {"progenitor records",
         [](BlendTest& t) -> std::function<bool()> {
             t.OldName(t.Chamfer());
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21), t.Holder(t.InFace(0), 11, 91)}, {1});
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(1), 22)});
             t.Record(t.block->top, 1, {}, {t.Carrier(t.InFace(1), 12), t.Carrier(t.InFace(0), 11)});
             auto b = std::make_shared<TQxTagBldrBlend_02>(2, OurFeature(), &t.block->names);
             const void* context = t.Context();
             return [b, context] { return TQxTagBldrBlend::s_ProcessAnnotatedEntities(b.get(), context); };
         },
         [](BlendTest& t) { EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(21)})); }},
        {"blend tags",
         [](BlendTest& t) -> std::function<bool()> {
             // Two records of the chamfer carry different edges, 21 and 22, yet a single blend tag
             // is expected on it at the end.
             t.OldName(t.Chamfer());
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21)});
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(1), 22), t.Holder(t.InFace(0), 11, 91)}, {1});
             t.Record(t.block->top, 1, {}, {t.Carrier(t.InFace(1), 12), t.Carrier(t.InEdge(2), 23)});
             // Besides the faces the pass gets a boundary edge with a record, an annotated edge to
             // which no record is added here, and a face already named by an earlier feature.
             t.Record(t.block->chamferFront, 8, {}, {t.Carrier(t.InVertex(0), 41)});
             t.host->AddAnnotatedEntity(t.Context(), t.block->chamferTop);
             t.Made([&] { new TQxEdgeBlendTagAttrib(t.block->left, EarlierFeature(), N(5)); });
             auto b = std::make_shared<TQxTagBldrBlend_05>(2, OurFeature(), &t.block->names, t.block->body);
             b->SetNamingVersion(6);
             const void* context = t.Context();
             return [b, context] { return TQxTagBldrBlend::s_ProcessAnnotatedEntities(b.get(), context); };
         },
         [](BlendTest& t) { EXPECT_EQ(t.Ours<TQxBlendTagAttrib>(t.Chamfer()).size(), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const std::function<bool()> pass = c.arrange(*this);
        // The host is where the failures are set up, and the roots give the model whose names are
        // compared before and after.
        bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), pass);
        c.check(*this);
    }
}

} // namespace
