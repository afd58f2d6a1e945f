#include "tests/builders/generative/SweepFixture.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builders/generative/SweepAnnoInfo.h"
#include "builders/generative/TagBldrSweepSdk.h"
#include "platform/kernel/ZovAnno.h"

namespace sweep_test {
namespace {

using Numbers = std::vector<std::uint32_t>;
using Data = ZOV_ANNO::sweep_annotation_data;

// The square as a sweep reports it through the annotation data: the test reports each
// new entity, under a context of its choosing, with the records the sweep's creator built
// for the profile, path and guide entities.
class SweepSdkTest : public SweepTest {
protected:
    void TearDown() override {
        records.clear();
        SweepTest::TearDown();
    }

    // The kernel's data of an input: null for none, else what the creator recorded.
    ZOV_ANNO::progenitor_data* DataOf(ENTITY* input) {
        if (input == nullptr) return nullptr;
        auto* data = new ZOV_ANNO::progenitor_data;
        TQxSweep_progenitor_data_creator creator(&square->names, faceNames);
        creator.create_progenitor_data(input, data);
        return data;
    }
    Data* Report(const void* context, ENTITY* made, std::int32_t type, ENTITY* profile, ENTITY* path,
                 const std::vector<ENTITY*>& guides = {}, int order = 0, int count = 0) {
        std::vector<ZOV_ANNO::progenitor_data*> extra;
        for (ENTITY* g : guides) extra.push_back(DataOf(g));
        records.emplace_back(new Data(type, DataOf(profile), DataOf(path), extra, order, count));
        host->AddAnnotatedEntity(context, made);
        host->AddProgenitor(context, made, records.back().get());
        return records.back().get();
    }
    Data* Report(const void* context, ENTITY* made, std::int32_t type, ENTITY* profile) {
        return Report(context, made, type, profile, square->pathEdge);
    }
    // Every entity of the square with the code of its role.
    void ReportTheSquare(const void* context) {
        Report(context, square->startCap, 1, nullptr);
        Report(context, square->endCap, 2, nullptr);
        for (std::size_t i = 0; i < 4; ++i) {
            Report(context, square->lateralFaces[i], 3, square->profileEdges[i]);
            Report(context, square->topEdges[i], 10, square->profileEdges[i]);
            Report(context, square->lateralEdges[i], 9, square->profileVertices[i]);
            Report(context, square->backVertices[i], 14, square->profileVertices[i]);
        }
    }
    bool Run(const void* context, std::uint32_t scope, bool extraFlag = false, std::uint32_t ribMask = 0) {
        TQxTagBldrSweep_SDK builder(scope, feature, &square->names, extraFlag, ribMask);
        builder.SetNamingVersion(200);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, context);
    }
    std::optional<Name> SweepName(const ENTITY* e) const { return OneNameOf<TQxSweepGenTagAttrib>(e, feature); }
    const TQxSweepGenTagAttrib* SweepTag(const ENTITY* e) const { return TQxSweepGenTagAttrib::FindLeafOn(e); }
    // The profile input's generated tag, changed in the state the pass will be in.
    void Retag(ENTITY* input, const KRVTQxGenTag& tag) {
        ASSERT_TRUE(KRV::api_bracket([&] { TQxGenTagAttrib::FindLeafOn(input)->SetGenTag(tag); }).ok());
    }

    bool faceNames = false;
    std::vector<std::unique_ptr<Data>> records;
};

// ---- the whole square

class SweepSdkPass : public SweepSdkTest, public ::testing::WithParamInterface<std::uint32_t> {};

// Every entity from its code. Names carry no side, the caps cap number 0 and no path
// number, every scope but 0 names top edges and vertices, and nothing is removed after
// the pass (scope 2 included); the table follows through undo and redo.
TEST_P(SweepSdkPass, NamesTheExtrudedSquare) {
    const std::uint32_t scope = GetParam();
    const void* context = square->Context();
    ReportTheSquare(context);
    ASSERT_TRUE(Run(context, scope));
    std::vector<SquareRow> rows = SquareNames(scope != 0, scope != 0, 0, 0);
    for (SquareRow& r : rows) r.side = 0;
    ExpectNames<TQxSweepGenTagAttrib>(rows, true);
    EXPECT_EQ(host->CallCount("LoseEntity"), 0u);
    ExpectTableThroughUndoAndRedo<TQxSweepGenTagAttrib>(rows);
}

INSTANTIATE_TEST_SUITE_P(Scopes, SweepSdkPass, ::testing::Values(0u, 1u, 2u, 13u));

TEST_F(SweepSdkTest, AFailedPassChangesNothing) {
    ReportTheSquare(square->Context());
    ExpectFailedPassesChangeNothing<TQxSweepGenTagAttrib>({{1, 18, true}, {2, 18, true}},
                                                          [&](std::uint32_t scope) { return Run(square->Context(), scope); });
}

// ---- one record at a time

using Pick = std::function<ENTITY*(TQxExtrudedSquare&)>;
Pick LateralFace(int i) { return [i](TQxExtrudedSquare& s) { return s.lateralFaces[i]; }; }
Pick LateralEdge(int i) { return [i](TQxExtrudedSquare& s) { return s.lateralEdges[i]; }; }
Pick TopEdge(int i) { return [i](TQxExtrudedSquare& s) { return s.topEdges[i]; }; }
Pick BackVertex(int i) { return [i](TQxExtrudedSquare& s) { return s.backVertices[i]; }; }
Pick ProfileEdge(int i) { return [i](TQxExtrudedSquare& s) { return s.profileEdges[i]; }; }
Pick ProfileVertex(int i) { return [i](TQxExtrudedSquare& s) { return s.profileVertices[i]; }; }
Pick StartCap() { return [](TQxExtrudedSquare& s) { return s.startCap; }; }
Pick EndCap() { return [](TQxExtrudedSquare& s) { return s.endCap; }; }
Pick None() { return [](TQxExtrudedSquare&) { return nullptr; }; }

struct RecordCase {
    const char* what;
    std::int32_t type;
    Pick made;
    Pick profile;
    std::optional<Name> name;
    // The profile input's flag word for the case (0: as the sketch named it).
    std::uint32_t profileFlags = 0;
    bool extraFlag = false;
    std::uint32_t ribMask = 0;
};

// Each case reports one record under a context of its own, runs the pass, checks the
// name and the table, and undoes the pass (and any change of the profile with it).
class SweepSdkRecords : public SweepSdkTest {
protected:
    void RunCases(const std::vector<RecordCase>& cases, const std::vector<std::uint32_t>& scopes) {
        std::vector<int> contexts(cases.size() * scopes.size());
        std::size_t next = 0;
        for (std::uint32_t scope : scopes)
            for (const RecordCase& c : cases) {
                SCOPED_TRACE(::testing::Message() << c.what << ", scope " << scope);
                const void* context = &contexts[next++];
                api_note_state(stream);
                ENTITY* profile = c.profile(*square);
                if (c.profileFlags != 0) {
                    KRVTQxGenTag t = TQxGenTagAttrib::FindLeafOn(profile)->GetGenTag();
                    t.SetFlags(c.profileFlags);
                    Retag(profile, t);
                }
                ENTITY* made = c.made(*square);
                Report(context, made, c.type, profile);
                ASSERT_TRUE(Run(context, scope, c.extraFlag, c.ribMask));
                EXPECT_EQ(SweepName(made), c.name);
                if (c.name) {
                    EXPECT_EQ(SweepTag(made)->GetCoedgeDirection(), 0u);
                    EXPECT_GE(host->PartitionScopes(made), 1);
                }
                EXPECT_EQ(Mismatch(), "");
                Undo();
                EXPECT_EQ(SweepName(made), std::nullopt);
                EXPECT_EQ(Mismatch(), "");
            }
    }
};

// Each code on the entity it names (and a few it must not), in each acting scope.
TEST_F(SweepSdkRecords, EveryCodeNamesItsRole) {
    const std::vector<RecordCase> cases = {
        {"start cap", 1, StartCap(), None(), Name{0, 0, 0x4}},
        {"end cap", 2, EndCap(), None(), Name{0, 0, 0xC}},
        {"lateral face of an edge (no side)", 3, LateralFace(0), ProfileEdge(0), Name{11, 31, 0x14}},
        {"lateral face of a vertex", 3, LateralFace(0), ProfileVertex(0), Name{21, 31, 0x214}},
        {"lateral face, any kind", 3, TopEdge(0), ProfileEdge(0), Name{11, 31, 0x14}},
        {"right lateral face", 4, LateralFace(0), ProfileVertex(0), Name{21, 31, 0x254}},
        {"left lateral face", 5, LateralFace(3), ProfileVertex(0), Name{21, 31, 0x234}},
        {"right lateral face, not a face", 4, LateralEdge(0), ProfileVertex(0), std::nullopt},
        {"nothing for 6", 6, LateralEdge(0), ProfileVertex(0), std::nullopt},
        {"right lateral edge", 7, LateralEdge(0), ProfileVertex(0), Name{21, 31, 0x52}},
        {"left lateral edge", 8, LateralEdge(1), ProfileVertex(1), Name{22, 31, 0x32}},
        {"lateral edge", 9, LateralEdge(2), ProfileVertex(2), Name{23, 31, 0x12}},
        {"lateral edge, not an edge", 9, LateralFace(2), ProfileVertex(2), std::nullopt},
        {"top edge of an edge", 10, TopEdge(0), ProfileEdge(0), Name{11, 31, 0xA}},
        {"top edge of a vertex", 10, TopEdge(1), ProfileVertex(1), Name{22, 31, 0x20A}},
        {"top edge, not an edge", 10, BackVertex(1), ProfileEdge(1), std::nullopt},
        {"nothing for 11", 11, BackVertex(0), ProfileVertex(0), std::nullopt},
        {"right back edge", 12, TopEdge(0), ProfileVertex(0), Name{21, 31, 0x24A}},
        {"left back edge", 13, TopEdge(3), ProfileVertex(0), Name{21, 31, 0x22A}},
        {"back vertex", 14, BackVertex(0), ProfileVertex(0), Name{21, 31, 0x9}},
        {"right back vertex", 15, BackVertex(1), ProfileVertex(1), Name{22, 31, 0x49}},
        {"left back vertex", 16, BackVertex(2), ProfileVertex(2), Name{23, 31, 0x29}},
        {"back vertex, not a vertex", 14, TopEdge(0), ProfileVertex(0), std::nullopt},
        {"unknown code 0", 0, LateralFace(0), ProfileEdge(0), std::nullopt},
        {"unknown code 17", 17, LateralFace(0), ProfileEdge(0), std::nullopt},
        {"the largest code", std::numeric_limits<std::int32_t>::max(), LateralFace(0), ProfileEdge(0), std::nullopt},
        {"no profile data", 3, LateralFace(0), None(), std::nullopt},
        {"profile data without a record", 3, LateralFace(0), EndCap(), std::nullopt},
    };
    RunCases(cases, {1, 2, 13});
}

// The flag rules the pass shares with the family: the rib mask, the extra flag, the
// extent bit only on lateral faces and top edges, and the contour and shape-match bits.
TEST_F(SweepSdkRecords, FlagRules) {
    constexpr std::uint32_t extent = KRVTQxGenTag::c_startEndExtentProfileEdge;
    constexpr std::uint32_t trimmed = KRVTQxGenTag::c_trimmedBySolid;
    const std::vector<RecordCase> cases = {
        {"extent edge to a lateral face", 3, LateralFace(0), ProfileEdge(0), Name{11, 31, 0x2014}, 0x2 | extent},
        {"extent edge to a top edge", 10, TopEdge(0), ProfileEdge(0), Name{11, 31, 0x200A}, 0x2 | extent},
        {"extent vertex to a lateral edge", 9, LateralEdge(0), ProfileVertex(0), Name{21, 31, 0x12}, 0x1 | extent},
        {"extent vertex through the rib mask", 9, LateralEdge(0), ProfileVertex(0), Name{21, 31, 0x2012},
         0x1 | extent, false, extent},
        {"rib mask keeps only its bits", 3, LateralFace(0), ProfileEdge(0), Name{11, 31, 0x96}, 0x82, false, 0x82},
        {"extra flag", 14, BackVertex(0), ProfileVertex(0), Name{21, 31, 0x1009}, 0, true},
        {"extra flag on a cap", 1, StartCap(), None(), Name{0, 0, 0x1004}, 0, true},
        {"trim bit carried", 7, LateralEdge(0), ProfileVertex(0), Name{21, 31, 0x100052}, 0x1 | trimmed},
    };
    RunCases(cases, {1});
}

// ---- further data

// Without path data the entity is still named, with the profile record's own second
// number, which then is no extra path number; with path data the path's number wins and
// the profile's second number is an extra.
TEST_F(SweepSdkTest, MissingPathDataNamesWithTheProfileSecondaryNumber) {
    ENTITY* profile = square->profileEdges[0];
    Retag(profile, Tag(11, 55, KRVTQxGenTag::c_edge));
    int withoutPath = 0, withPath = 0;
    Report(&withoutPath, square->lateralFaces[0], 3, profile, nullptr);
    Report(&withPath, square->lateralFaces[1], 3, profile, square->pathEdge);
    ASSERT_TRUE(Run(&withoutPath, 1));
    ASSERT_TRUE(Run(&withPath, 1));
    EXPECT_EQ(SweepName(square->lateralFaces[0]), (Name{11, 55, 0x14}));
    EXPECT_EQ(SweepTag(square->lateralFaces[0])->GetExtraPathNumbers(), Numbers{});
    EXPECT_EQ(SweepName(square->lateralFaces[1]), (Name{11, 31, 0x14}));
    EXPECT_EQ(SweepTag(square->lateralFaces[1])->GetExtraPathNumbers(), Numbers{55});
    EXPECT_EQ(Mismatch(), "");
}

// An entity met through two records: the first names it, the second (even of a code that
// names nothing) adds its numbers as extras.
TEST_F(SweepSdkTest, ASecondRecordAddsExtraNumbers) {
    ENTITY* face = square->lateralFaces[0];
    Report(square->Context(), face, 3, square->profileEdges[0]);
    Report(square->Context(), face, 6, square->profileVertices[1]);
    ASSERT_TRUE(Run(square->Context(), 1));
    EXPECT_EQ(SweepName(face), (Name{11, 31, 0x14}));
    EXPECT_EQ(SweepTag(face)->GetExtraProfileNumbers(), Numbers{22});
    EXPECT_EQ(SweepTag(face)->GetExtraPathNumbers(), Numbers{});
    EXPECT_EQ(Mismatch(), "");
}

// A guide face recorded by its name (primary number 0) is the guide face name and a used
// name, not guide number 0; a tagged guide is a guide number; the guide surface's order
// and count go on the name. The caps take no guide data.
TEST_F(SweepSdkTest, GuideNumbersFaceNamesAndOrderCount) {
    faceNames = true;
    FACE* guideFace = square->endCap;
    square->names.names[guideFace] = KRVTQxEmbeddedName(777);
    ENTITY* guideEdge = square->profileEdges[2];
    ENTITY* face = square->lateralFaces[0];
    Report(square->Context(), face, 3, square->profileEdges[0], square->pathEdge, {guideFace, guideEdge}, 2, 3);
    Report(square->Context(), square->startCap, 1, nullptr, square->pathEdge, {guideEdge}, 1, 2);
    ASSERT_TRUE(Run(square->Context(), 1));
    EXPECT_EQ(SweepTag(face)->GetGuideFaceName(), KRVTQxEmbeddedName(777));
    EXPECT_EQ(SweepTag(face)->GetGuideNumbers(), Numbers{13});
    EXPECT_TRUE(SweepTag(face)->GetOrderCountData() == KRVTQxOrderCountData(2, 3));
    EXPECT_EQ(host->UsedNames(), std::vector<KRVTQxEmbeddedName>{KRVTQxEmbeddedName(777)});
    EXPECT_EQ(SweepTag(square->startCap)->GetGuideNumbers(), Numbers{});
    EXPECT_TRUE(SweepTag(square->startCap)->GetOrderCountData() == KRVTQxOrderCountData(1, 2));
    EXPECT_EQ(Mismatch(), "");
}

// The start cap gives the generated names of its edges and vertices the builder's
// feature, in every acting scope; the end cap does not.
TEST_F(SweepSdkTest, TheStartCapRestampsItsEdgesAndVertices) {
    auto mark = [&](FACE* cap) {
        std::vector<TQxGenTagAttrib*> marks;
        EXPECT_TRUE(KRV::api_bracket([&] {
            for (EDGE* e : TQxListed<EDGE>(cap, api_get_edges)) marks.push_back(new TQxGenTagAttrib(e, sketch, Tag(1, 0, 2)));
            for (VERTEX* v : TQxListed<VERTEX>(cap, api_get_vertices))
                marks.push_back(new TQxGenTagAttrib(v, sketch, Tag(2, 0, 1)));
        }).ok());
        return marks;
    };
    const std::vector<TQxGenTagAttrib*> start = mark(square->startCap), end = mark(square->endCap);
    api_note_state(stream);
    int contexts[3];
    int next = 0;
    for (std::uint32_t scope : {1u, 2u, 13u}) {
        SCOPED_TRACE(::testing::Message() << "scope " << scope);
        const void* context = &contexts[next++];
        Report(context, square->startCap, 1, nullptr);
        Report(context, square->endCap, 2, nullptr);
        ASSERT_TRUE(Run(context, scope));
        for (TQxGenTagAttrib* a : start) EXPECT_TRUE(a->GetFeatureIdentifier() == feature);
        std::size_t kept = 0;
        for (TQxGenTagAttrib* a : end) kept += a->GetFeatureIdentifier() == sketch;
        EXPECT_EQ(kept, end.size());
        EXPECT_EQ(Mismatch(), "");
        Undo();
        for (TQxGenTagAttrib* a : start) EXPECT_TRUE(a->GetFeatureIdentifier() == sketch);
        EXPECT_EQ(Mismatch(), "");
    }
}

// ---- the selections

// A kernel data holding the record (none: no record).
ZOV_ANNO::progenitor_data* Holding(ZOV_ANNO::anno_info_base* record) {
    auto* data = new ZOV_ANNO::progenitor_data;
    data->set_anno_info_base(record);
    return data;
}

// A cap face met twice selects with scheme 1 in every scope. In scope 13 the other sweep
// builders let a lateral name win over a back-face name; here, with both numbers 0, the
// new end-cap name wins on its smaller flag word and goes first to the application's merge.
TEST_F(SweepSdkTest, ACapFaceSelectsWithSchemeOneInScope13) {
    ENTITY* face = square->endCap;
    TQxSweepGenTagAttrib* old = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { old = new TQxSweepGenTagAttrib(face, feature, Tag(0, 0, 0x14), 0); }).ok());
    TQxTagBldrSweep_SDK builder(13, feature, &square->names, false, 0);
    builder.SetNamingVersion(200);
    ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] { builder.ProcessCapFace(false, face, nullptr); }));
    const auto merges = OrderedMerges(200);
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_NE(merges[0].first, old);
    EXPECT_EQ(merges[0].second, old);
    EXPECT_EQ(NameOf(static_cast<TQxSweepGenTagAttrib*>(merges[0].first)->GetGenTag()), (Name{0, 0, 0xC}));
}

// The selection from the records keeps the default scheme in every scope: against a
// lateral tag already chosen, a back-face candidate wins by its smaller flags, where the
// lateral-over-back scheme would keep the lateral one. The side never comes along; the
// order count does.
TEST(SweepSdkSelection, FromTheRecords) {
    const KRVTQxGenTag lateral = Tag(0, 0, 0x14);
    struct Case {
        const char* what;
        ZOV_ANNO::anno_info_base* profile; // null: no profile data
        ZOV_ANNO::anno_info_base* path;    // null: no path data
        KRVTQxGenTag chosen;
        bool selected;
        Name tag;
        KRVTQxOrderCountData orderCount;
    };
    const std::vector<Case> cases = {
        {"back face over the chosen lateral tag", new TQxExtrude_Anno_Info(0, 0, 4, 0xC), nullptr, lateral, true,
         Name{0, 0, 0xC}, {}},
        {"path record's primary as second number", new TQxSweep_Anno_Info(7, 8, 2, 0x2, 1, {2, 3}),
         new TQxExtrude_Anno_Info(31, 32, 2, 0x2), KRVTQxGenTag(), true, Name{7, 31, 0x2}, {2, 3}},
        {"no path record: the profile's second number", new TQxSweep_Anno_Info(7, 8, 2, 0x2, 2, {}), nullptr,
         KRVTQxGenTag(), true, Name{7, 8, 0x2}, {}},
        {"the chosen tag stays when it wins", new TQxExtrude_Anno_Info(9, 0, 2, 0x2), nullptr, Tag(3, 0, 0x2), true,
         Name{3, 0, 0x2}, {}},
        {"no profile data", nullptr, new TQxExtrude_Anno_Info(31, 0, 2, 0x2), KRVTQxGenTag(), false, Name{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Data record(10, c.profile != nullptr ? Holding(c.profile) : nullptr,
                          c.path != nullptr ? Holding(c.path) : nullptr);
        TQxEmbeddedGenTagData data;
        data.tag = c.chosen;
        EXPECT_EQ(TQxTagBldrSweep_SDK::GetNewGenTagFromProgenitor(&record, data), c.selected);
        EXPECT_EQ(NameOf(data.tag), c.tag);
        EXPECT_EQ(data.disambiguation, KRVTQxGenTag::eNoDisambiguation);
        EXPECT_TRUE(data.orderCount == c.orderCount);
    }
    // A profile data without a record, or with a record of another class, selects nothing.
    class Foreign : public TQxAnnoInfo<Foreign> {
    public:
        bool is_equal(const ZOV_ANNO::anno_info_base*) const override { return false; }
    };
    for (ZOV_ANNO::anno_info_base* r : {static_cast<ZOV_ANNO::anno_info_base*>(nullptr),
                                        static_cast<ZOV_ANNO::anno_info_base*>(new Foreign)}) {
        const Data record(3, Holding(r), nullptr);
        TQxEmbeddedGenTagData data;
        EXPECT_FALSE(TQxTagBldrSweep_SDK::GetNewGenTagFromProgenitor(&record, data));
        EXPECT_FALSE(TQxTagBldrSweep_SDK::GetNewGenTagFromProfileProgenitor(&record, data,
                                                                           KRVTQxMergeSelector::eSchemeDefault));
    }
    TQxEmbeddedGenTagData none;
    EXPECT_FALSE(TQxTagBldrSweep_SDK::GetNewGenTagFromProgenitor(nullptr, none));
}

// The profile record as it is, with its side and order count (a sweep record's only).
TEST(SweepSdkSelection, FromTheProfileRecordAlone) {
    const Data sweep(3, Holding(new TQxSweep_Anno_Info(7, 8, 1, 0x1, 2, {1, 4})), nullptr);
    TQxEmbeddedGenTagData data;
    data.tag = Tag(1, 1, 0x14);
    ASSERT_TRUE(TQxTagBldrSweep_SDK::GetNewGenTagFromProfileProgenitor(&sweep, data,
                                                                      KRVTQxMergeSelector::eSchemeLateralOverBack));
    EXPECT_EQ(NameOf(data.tag), (Name{7, 8, 0x1}));
    EXPECT_EQ(data.disambiguation, KRVTQxGenTag::eReverseUseCoedge);
    EXPECT_TRUE(data.orderCount == KRVTQxOrderCountData(1, 4));

    const Data extrude(3, Holding(new TQxExtrude_Anno_Info(7, 8, 1, 0x1)), nullptr);
    TQxEmbeddedGenTagData plain;
    ASSERT_TRUE(TQxTagBldrSweep_SDK::GetNewGenTagFromProfileProgenitor(&extrude, plain,
                                                                      KRVTQxMergeSelector::eSchemeDefault));
    EXPECT_EQ(NameOf(plain.tag), (Name{7, 8, 0x1}));
    EXPECT_EQ(plain.disambiguation, KRVTQxGenTag::eNoDisambiguation);
    EXPECT_TRUE(plain.orderCount == KRVTQxOrderCountData());

    const TQxExtrude_Anno_Info vertex(1, 0, 1, 0), edge(1, 0, 2, 0);
    EXPECT_FALSE(TQxTagBldrSweep_SDK::GetFromVertexFlag(static_cast<const TQxExtrude_Anno_Info*>(nullptr)));
    EXPECT_TRUE(TQxTagBldrSweep_SDK::GetFromVertexFlag(&vertex));
    EXPECT_FALSE(TQxTagBldrSweep_SDK::GetFromVertexFlag(&edge));
}

} // namespace
} // namespace sweep_test
