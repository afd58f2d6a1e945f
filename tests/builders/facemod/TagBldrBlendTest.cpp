#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "attributes/NameTagAttrib.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;

// ---- the progenitor builder

TEST_F(BlendTest, ProgenitorBuilderCarriesNamesAndCopiesOfFaceNames) {
    struct Result {
        bool made;
        bool holder;
        std::uint32_t name;
    };
    struct Case {
        const char* name;
        bool withNames;
        bool loggingOn;
        std::function<ENTITY*(BlendTest&)> entity;
        Result expected;
    };
    const std::vector<Case> cases = {
        {"no name builder: nothing", false, true, [](BlendTest& t) -> ENTITY* { return t.InFace(0); }, {false, false, 0}},
        {"a coedge: nothing", true, true,
         [](BlendTest& t) -> ENTITY* { return t.InEdge(0)->coedge(); }, {false, false, 0}},
        {"an edge: its name", true, true, [](BlendTest& t) -> ENTITY* { return t.InEdge(0); }, {true, false, 21}},
        {"a named face with a name tag: a copy holder", true, true,
         [](BlendTest& t) -> ENTITY* {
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
             t.Annotate<SPLIT_ANNOTATION>(split, t.Chamfer(), t.Chamfer());
             t.Annotate<BLEND_ANNO_EDGE>(edge, t.Chamfer());
             return t.Chamfer();
         },
         {true, false, 77}},
        {"then from its split", true, true,
         [](BlendTest& t) -> ENTITY* {
             ATTRIB_TAG* split = t.Carrier(t.InEdge(1), 78);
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
        set_logging(c.loggingOn ? 1 : 0);
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = TQxTagBldrBlend::Insure_Attrib_Tag(builder, entity); }).ok());
        EXPECT_EQ(logging_opt_on(), c.loggingOn);
        set_logging(1);
        EXPECT_EQ(made != nullptr, c.expected.made);
        if (made != nullptr) {
            EXPECT_EQ(made->owner(), entity);
            EXPECT_EQ(TQxAttribTag_NameTagAttribCopyHolder::is_this(made), c.expected.holder);
            EXPECT_EQ(TQxBlendCarrierName(TQxBlendCarrier(made)), N(c.expected.name));
            if (c.expected.holder) {
                auto* held = static_cast<TQxAttribTag_NameTagAttribCopyHolder*>(made)->GetHeldNameTag();
                ASSERT_NE(held, nullptr);
                EXPECT_EQ(held->owner(), nullptr);
                EXPECT_TRUE(held->IsEqual(TQxNameTagAttrib::FindOn(entity)));
            }
        }
        EXPECT_EQ(TQxTagBldrBlend::Insure_Attrib_Tag(nullptr, entity), nullptr);
        EXPECT_EQ(TQxTagBldrBlend::Insure_Attrib_Tag(builder, nullptr), nullptr);
        delete builder;
    }
}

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
    Made([&] { edgeCopy->lose(); });
}

// ---- the annotation path

using Factory = std::function<std::unique_ptr<TQxTagBldrBlend>(std::uint32_t scope, TQxMapNameBuilder*)>;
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

std::size_t LastCall(const TQxRecordingHost& host, const std::string& operation) {
    const auto& calls = host.Calls();
    for (std::size_t i = calls.size(); i > 0; --i)
        if (calls[i - 1].operation == operation) return i;
    return 0;
}

TEST_F(BlendTest, AnnotationPathNamesWhatTheBlendConsumed) {
    struct Case {
        const char* name;
        std::function<std::vector<ENTITY*>(BlendTest&)> arrange;
        std::function<void(BlendTest&, bool sorted)> check;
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
         },
         {N(21)}},
        {"edge blend from two carriers: one tag left, one merge, registered again",
         [](BlendTest& t) {
             EE_LIST* in = t.List({t.Carrier(t.InEdge(0), 22), t.Carrier(t.InEdge(1), 21)});
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_EDGE>(in, t.Chamfer())};
         },
         [](BlendTest& t, bool) {
             EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(22)}));
             ASSERT_EQ(t.host->FaceMerges().size(), 1u);
             EXPECT_EQ(t.host->FaceMerges()[0].namingVersion, 5u);
             EXPECT_EQ(t.host->FaceMerges()[0].entity, t.Chamfer());
             EXPECT_GT(LastCall(*t.host, "AddToQuickLookUpTable"), LastCall(*t.host, "ProcessFaceMergeData"));
         },
         {N(21), N(22)}},
        {"a list without carriers: old name lost, nothing made",
         [](BlendTest& t) {
             t.OldName(t.Chamfer());
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_EDGE>(t.List({t.InEdge(0)}), t.Chamfer())};
         },
         [](BlendTest& t, bool) { EXPECT_EQ(TQxNameTagAttrib::FindOn(t.Chamfer()), nullptr); },
         {}},
        {"merged faces: holders in holder order, one equal by content taken once",
         [](BlendTest& t) {
             ATTRIB_TAG* a = t.Holder(t.InFace(0), 11, 91);
             ATTRIB_TAG* b = t.Holder(t.InFace(1), 12, 92);
             ATTRIB_TAG* again = t.Holder(t.InFace(3), 11, 91);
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
             ATTRIB_TAG* v = t.Carrier(t.InVertex(0), 41);
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_VERTEX>(v, t.Chamfer()),
                                         t.Annotate<BLEND_ANNO_VERTEX>(v, t.List({t.block->top, t.InEdge(0),
                                                                                  t.block->front}))};
         },
         [](BlendTest& t, bool) {
             for (FACE* f : {t.Chamfer(), t.block->top, t.block->front}) {
                 ASSERT_EQ(t.Ours<TQxVertexBlendTagAttrib>(f).size(), 1u);
                 EXPECT_EQ(t.Ours<TQxVertexBlendTagAttrib>(f)[0]->GetVertexName(), N(41));
             }
         },
         {N(41)}},
        {"entity-entity blend over 7 and 3",
         [](BlendTest& t) {
             EE_LIST* in = t.List({t.Carrier(t.InFace(0), 7), t.InEdge(5), t.Carrier(t.InFace(1), 3)});
             return std::vector<ENTITY*>{t.Annotate<BLEND_ANNO_ENTITY>(in, t.Chamfer())};
         },
         [](BlendTest& t, bool sorted) {
             ASSERT_EQ(t.Ours<TQxEntityEntityBlendTagAttrib>(t.Chamfer()).size(), 1u);
             const KRVTQxEmbeddedNameVec& names = t.Ours<TQxEntityEntityBlendTagAttrib>(t.Chamfer())[0]->GetSupportNames();
             EXPECT_EQ(Names(names.begin(), names.end()), sorted ? (Names{N(3), N(7)}) : (Names{N(7), N(3)}));
         },
         {N(3), N(7)}},
        {"split face the host calls not namable: an edge-blend tag; namable: nothing; copies ignored",
         [](BlendTest& t) {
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
    const std::vector<std::pair<const char*, Factory>> versions = {
        {"root", Make<TQxTagBldrBlend>()}, {"00", Make<TQxTagBldrBlend_00>()}, {"01", Make<TQxTagBldrBlend_01>()}};
    for (const Case& c : cases)
        for (const auto& [version, make] : versions)
            for (std::uint32_t scope : {1u, 2u}) {
                SCOPED_TRACE(std::string(c.name) + " / " + version + " / scope " + std::to_string(scope));
                Fresh();
                const std::vector<ENTITY*> annotations = c.arrange(*this);
                auto builder = make(scope, &block->names);
                ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotations(builder.get(), annotations));
                if (scope == 2) {
                    c.check(*this, std::string(version) != "00");
                    EXPECT_EQ(Used(), c.used);
                } else {
                    EXPECT_TRUE(Ours<TQxNameTagAttrib>(Chamfer()).empty());
                    EXPECT_TRUE(Used().empty());
                }
                EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
            }
}

TEST_F(BlendTest, AnnotationPathFailsWithoutTrace) {
    EE_LIST* in = List({Carrier(InEdge(0), 22), Carrier(InEdge(1), 21)});
    EE_LIST* merged = List({Holder(InFace(0), 11, 91)});
    const std::vector<ENTITY*> annotations = {Annotate<BLEND_ANNO_EDGE>(in, Chamfer(), merged),
                                              Annotate<BLEND_ANNO_VERTEX>(Carrier(InVertex(0), 41), block->top)};
    OldName(Chamfer());
    TQxTagBldrBlend_01 builder(2, OurFeature(), &block->names);
    bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        return TQxTagBldrBlend::s_ProcessAnnotations(&builder, annotations);
    });
    EXPECT_EQ(EdgeNames(*this, Chamfer()), (Names{N(22)}));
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
             t.OldName(t.Chamfer());
             t.Record(t.Chamfer(), 6, {}, {});
         },
         [](BlendTest& t) {
             ASSERT_NE(TagUtil::GetFDA(t.Chamfer()), nullptr);
             EXPECT_EQ(t.Ours<TQxNameTagAttrib>(t.Chamfer()).size(), 0u);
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
             EXPECT_EQ(Names(names.begin(), names.end()), (Names{N(11), N(12)}));
         },
         {N(11), N(12)}},
        {"merged progenitors with edge carriers; another record class skipped",
         [](BlendTest& t) {
             void* other = t.step->record<BoolProgenitor>({1, {t.Carrier(t.InEdge(5), 26)}, {}, {}});
             t.host->AddProgenitor(t.Context(), t.Chamfer(), other);
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21), t.Holder(t.InFace(0), 11, 91)}, {1});
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(1), 22)});
         },
         [](BlendTest& t) {
             EXPECT_EQ(EdgeNames(t, t.Chamfer()), (Names{N(21)}));
             EXPECT_EQ(t.host->LostIdentifiers(),
                       (std::vector<KRVTQxFeatureIdentifier>{OurFeature(), tqx_testkit::Id(91)}));
         },
         {N(21), N(22)}},
        {"merged progenitors without edge carriers: unused",
         [](BlendTest& t) { t.Record(t.Chamfer(), 1, {}, {t.Holder(t.InFace(0), 11, 91)}, {1}); },
         [](BlendTest& t) { EXPECT_TRUE(t.host->FaceMerges().empty()); }, {}},
    };
    for (const Case& c : cases)
        for (std::uint32_t scope : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.name) + " / scope " + std::to_string(scope));
            Fresh();
            c.arrange(*this);
            TQxTagBldrBlend_02 builder(scope, OurFeature(), &block->names);
            builder.SetNamingVersion(5);
            ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(&builder, Context()));
            if (scope == 2) {
                c.check(*this);
                EXPECT_EQ(Used(), c.used);
            } else {
                EXPECT_TRUE(Ours<TQxNameTagAttrib>(Chamfer()).empty());
                EXPECT_TRUE(Used().empty());
            }
            EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
        }
}

TEST_F(BlendTest, ProgenitorPathFailsWithoutTrace) {
    OldName(Chamfer());
    Record(Chamfer(), 1, {}, {Carrier(InEdge(0), 21), Holder(InFace(0), 11, 91)}, {1});
    Record(Chamfer(), 1, {}, {Carrier(InEdge(1), 22)});
    Record(block->top, 1, {}, {Carrier(InFace(1), 12), Carrier(InFace(0), 11)});
    TQxTagBldrBlend_02 builder(2, OurFeature(), &block->names);
    bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        return TQxTagBldrBlend::s_ProcessAnnotatedEntities(&builder, Context());
    });
    EXPECT_EQ(EdgeNames(*this, Chamfer()), (Names{N(21)}));
}

} // namespace
