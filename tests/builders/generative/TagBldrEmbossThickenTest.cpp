/*
 * Checks how the emboss thicken builder renames the faces of a sheet. Names and imprint markers on
 * the sheet are picked up by the registered progenitor builder while the thicken runs, reach the
 * pass through the annotations, and end as a bottom tag on the moved face and rim tags on the
 * faces split off. Fresh, Thicken and Pass therefore have to run in that order, and whatever is to
 * be carried must be on the sheet before Thicken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/EmbossTagAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/generative/TagBldrEmboss.h"
#include "name/ProgenitorCutXBend.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/EmbossBench.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

KRVTQxEmbeddedName N(std::uint32_t n) { return KRVTQxEmbeddedName(n); }

class EmbossThickenTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        // The pass asks the host whether it may name an entity; the default is yes, and one case
        // below answers no for the moved face.
        host->SetAnswer("IsEntityNamable", true);
        Fresh();
    }
    void Fresh() {
        // Clears the last sheet and its registered callbacks, so that a test can start over as
        // often as it has cases.
        Release();
        sheet = std::make_unique<TQxEmbossThickenedSheet>();
        // This is the name the bottom tag of the moved face has to carry in the end.
        sheet->names.names[sheet->copy] = N(12);
        sheet->NameFaces(earlier);
        sheet->MarkImprintEdges();
        api_note_state(stream);
    }
    void Release() override {
        // The callbacks go before the sheet because they were given the address of its name table.
        // Setting the pointer to null makes a second call harmless, which matters since Fresh
        // calls this too, even before the first sheet exists.
        if (progenitors != nullptr) KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(progenitors);
        progenitors = nullptr;
        sheet.reset();
    }
    // The thicken with the emboss thicken progenitor builder registered.
    void Thicken() {
        // Kept in a member because the callbacks stay registered after this method returns, until
        // Release clears and deletes them.
        progenitors = TQxTagBldrEmbossThicken::CreateProgenitorBldr(&sheet->names);
        ASSERT_NE(progenitors, nullptr);
        KRVTQxTagBuilder::SetAttribTagCallbacks(progenitors);
        ASSERT_TRUE(sheet->EmbossThicken());
        api_note_state(stream);
    }
    bool Pass(std::uint32_t scope, KRVTQxEmbeddedNameBuilder* names) {
        TQxTagBldrEmbossThicken b(scope, feature, names, c_bottom);
        // The call goes through the plain thicken builder's static entry point with an emboss
        // builder as its argument, so the emboss naming has to come from the object passed in.
        return TQxTagBldrThicken::s_ProcessAnnotations(&b, sheet->annotations, 0.5, sheet->body, false);
    }
    std::vector<ENTITY*> Roots() const { return {sheet->body}; }
    // Builds the id expected on rim i: the tag and position of marker i, the name 11 and no
    // midplace index.
    static KRVTQxEmbossRimFaceProgId RimId(std::size_t i) {
        return KRVTQxEmbossRimFaceProgId(
            TQxEmbossThickenedSheet::MarkerTag(i), false,
            KRVTQxWrapperDataCutXBend(N(11), {KRVTQxCutXBendProfilePosition(TQxEmbossThickenedSheet::MarkerPosition(i), 0, 0)}));
    }
    // The content is always that of rim 0; what the cases vary is the feature that owns the tag.
    void RimTag(FACE* face, const KRVTQxFeatureIdentifier& of) {
        ASSERT_TRUE(KRV::api_bracket([&] { new TQxEmbossRimFaceTagAttrib(face, of, RimId(0)); }).ok());
    }

    static constexpr std::uint32_t c_bottom = 7;
    const KRVTQxFeatureIdentifier earlier = Id(3);
    const KRVTQxFeatureIdentifier feature = Id(9);
    std::unique_ptr<TQxEmbossThickenedSheet> sheet;
    attrib_tag_callbacks* progenitors = nullptr;
};

TEST_F(EmbossThickenTest, TheProgenitorBuilderCarriesFaceNamesAndImprintMarkers) {
    EXPECT_EQ(TQxTagBldrEmbossThicken::CreateProgenitorBldr(nullptr), nullptr);
    TQxProgenitorBldrEmbossThicken named(&sheet->names);
    TQxProgenitorBldrEmbossThicken unnamed(nullptr);
    // Looks for an edge of the first rim that the imprint did not mark; if there are several, the
    // last one listed is used.
    EDGE* plainEdge = nullptr;
    for (EDGE* e : TQxListed<EDGE>(sheet->rims[0], api_get_edges))
        if (TQxEmbossImprintTagAttrib::FindLeafOn(e) == nullptr) plainEdge = e;
    ASSERT_NE(plainEdge, nullptr);
    // This face has name 0, which counts as unnamed, so no carrier may be made for it.
    FACE* unnamedFace = sheet->rims[1];

    enum class Kind { eNone, eName, eEmboss };
    struct Case {
        const char* what;
        ENTITY* entity;
        Kind kind;
        std::uint32_t name;
    };
    // Faces pass on their embedded name and imprint edges the whole marker: edge 2 gives
    // MarkerTag(2), name 11 and MarkerPosition(2). A vertex gives nothing even when it is named.
    const std::vector<Case> cases = {
        {"named face", sheet->input, Kind::eName, 11},
        {"face of name 0", unnamedFace, Kind::eNone, 0},
        {"imprint edge", sheet->inputEdges[2], Kind::eEmboss, 11},
        {"edge without a marker", plainEdge, Kind::eNone, 0},
        {"named vertex", sheet->inputVertices[0], Kind::eNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(KRV::api_bracket([&] {
            EXPECT_EQ(unnamed.make_progenitor_tag(c.entity), nullptr);
            ATTRIB_TAG* made = named.make_progenitor_tag(c.entity);
            ATTRIB_TAG* copy = named.copy_progenitor_tag(c.entity);
            // Copying must succeed for exactly the entities for which making does.
            EXPECT_EQ(copy != nullptr, made != nullptr);
            switch (c.kind) {
            case Kind::eNone: EXPECT_EQ(made, nullptr); break;
            case Kind::eName:
                // The cast below is valid only for this class, so a wrong type has to end the
                // lambda here.
                ASSERT_TRUE(TQxAttribTagEmbeddedName::is_this(made));
                EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(made)->fields().m_name, N(c.name));
                EXPECT_TRUE(TQxAttribTagEmbeddedName::is_this(copy));
                break;
            case Kind::eEmboss: {
                ASSERT_TRUE(TQxAttribTagEmbossProgenitor::is_this(made));
                const auto& f = static_cast<TQxAttribTagEmbossProgenitor*>(made)->fields();
                EXPECT_EQ(f.m_genTag, TQxEmbossThickenedSheet::MarkerTag(2));
                EXPECT_EQ(f.m_name, N(c.name));
                EXPECT_EQ(f.m_value, TQxEmbossThickenedSheet::MarkerPosition(2));
                EXPECT_TRUE(TQxAttribTagEmbossProgenitor::is_this(copy));
                break;
            }
            }
            // Both carriers were put on the same entity, so the copy is removed again.
            if (copy != nullptr) copy->lose();
        }).ok());
    }
}

TEST_F(EmbossThickenTest, TheMovedFaceBecomesTheBottomAndSplitFacesTheRims) {
    // What the pass must strip from edges and vertices, and the orientation it keeps.
    EDGE* edge = sheet->inputEdges[0];
    VERTEX* vertex = sheet->inputVertices[0];
    // The orientation is an attribute on the edge but not a name, so the pass must leave it there
    // while it strips the tags added below.
    auto* orientation = new STRAIGHT(straight({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(KRV::api_bracket([&] {
        new TQxGenTagAttrib(edge, earlier, Tag(5, 0, 0x2));
        new TQxGenTagAttrib(vertex, earlier, Tag(5, 0, 0x1));
        new TQxFeatureOrientationAttrib(edge, orientation);
    }).ok());
    api_note_state(stream);
    // Has to follow the tagging above, so that the thicken works on the sheet with these tags on
    // it.
    Thicken();
    const TQxFailureSweep sweep =
        ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return Pass(12, &sheet->names); });
    EXPECT_EQ(TagsOnEdgesAndVertices<TQxNameTagAttrib>(sheet->body, earlier), 0u);
    EXPECT_NE(TQxFeatureOrientationAttrib::FindOn(edge), nullptr);

    // Asked without a feature, so a count of one shows that the bottom tag replaced the earlier
    // name and was not added beside it.
    const std::vector<TQxNameTagAttrib*> moved = TagsOf<TQxNameTagAttrib>(sheet->copy);
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_TRUE(TQxEmbossBottomFaceTagAttrib::is_this(moved.front()));
    const auto* bottom = static_cast<TQxEmbossBottomFaceTagAttrib*>(moved.front());
    EXPECT_EQ(bottom->GetFeatureIdentifier(), feature);
    EXPECT_EQ(bottom->GetProgenitorId().GetKind(), c_bottom);
    // Name 12 was entered for the moved face in Fresh, while the rims take 11 from their markers.
    EXPECT_EQ(bottom->GetProgenitorId().GetName(), N(12));

    for (std::size_t i = 0; i < sheet->rims.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "rim " << i);
        const std::vector<TQxEmbossRimFaceTagAttrib*> rims = TagsOf<TQxEmbossRimFaceTagAttrib>(sheet->rims[i], feature);
        ASSERT_EQ(rims.size(), 1u);
        const KRVTQxEmbossRimFaceProgId& id = rims.front()->GetProgenitorId();
        // Rim i must match marker i, which would fail if the markers were mixed up between the
        // split faces.
        EXPECT_EQ(id, RimId(i));
        ASSERT_EQ(id.GetWrapperData().GetProfilePositionVect().size(), 1u);
        EXPECT_EQ(id.GetWrapperData().GetProfilePositionVect().front().GetParam(),
                  TQxEmbossThickenedSheet::MarkerPosition(i));
        EXPECT_FALSE(id.GetMidplaceIndex());
    }
    // Name 11 is reported once although several rims use it, and before the 12 of the moved face.
    EXPECT_EQ(host->UsedNames(), (std::vector<KRVTQxEmbeddedName>{N(11), N(12)}));
    EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
}

// Rebuilds the sheet for each case, changes one condition and checks the bottom tag and the tag on
// rim 3 separately, as a condition may stop one and not the other.
TEST_F(EmbossThickenTest, FacesTheStepMustLeaveAndOtherScopes) {
    struct Case {
        const char* what;
        // Runs on the fresh sheet before the thicken, so its changes are present when the carriers
        // are made.
        std::function<void()> before;
        std::uint32_t scope;
        bool withNames;
        // The moved face's bottom tag and its name; none: it keeps its earlier name.
        std::optional<std::uint32_t> bottomName;
        // Whether rim 3 gets this feature's rim tag.
        bool rims;
        // Run after the thicken, before the pass.
        std::function<void()> after = [] {};
    };
    // The lambdas look up the sheet when they are called, so they act on the one Fresh has just
    // made. A rim tag of this feature keeps the moved face from becoming a bottom, even with an
    // earlier feature's tag beside it; an earlier feature's tag alone does not. Without a name
    // builder the bottom tag is still made, with name 0.
    const std::vector<Case> cases = {
        {"not namable", [&] { host->AnswerFor("IsEntityNamable", sheet->copy, false); }, 12, true, std::nullopt, true},
        {"this feature's rim tag", [&] { RimTag(sheet->copy, feature); }, 12, true, std::nullopt, true},
        {"this feature's rim tag second", [&] {
             RimTag(sheet->copy, feature);
             RimTag(sheet->copy, earlier);
         }, 12, true, std::nullopt, true},
        {"an earlier feature's rim tag", [&] { RimTag(sheet->copy, earlier); }, 12, true, 12, true},
        {"no name builder", [] {}, 12, false, 0, true},
        {"another scope", [] {}, 6, true, std::nullopt, false},
        {"a split with the rim face first and no second new entity", [] {}, 12, true, 12, false, [&] {
             // Taken by reference because the annotation is replaced in place in the list that
             // Pass reads.
             for (ENTITY*& a : sheet->annotations) {
                 auto* split = dynamic_cast<SPLIT_ANNOTATION*>(a);
                 if (split == nullptr || split->new_entity() != sheet->rims[3]) continue;
                 ENTITY* none = nullptr;
                 ASSERT_TRUE(KRV::api_bracket([&] {
                     // The source stays the same, but rim 3 now comes first and the second entity
                     // is null. The pass must then leave rim 3 without a rim tag and still make
                     // the bottom tag with name 12.
                     a = sheet->step.annotate<SPLIT_ANNOTATION>(split->source(), static_cast<ENTITY*>(sheet->rims[3]), none);
                 }).ok());
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.before();
        Thicken();
        c.after();
        ASSERT_TRUE(Pass(c.scope, c.withNames ? &sheet->names : nullptr));
        const std::vector<TQxEmbossBottomFaceTagAttrib*> bottoms = TagsOf<TQxEmbossBottomFaceTagAttrib>(sheet->copy);
        EXPECT_EQ(bottoms.size(), c.bottomName ? 1u : 0u);
        // The count above does not stop the test when it fails, so the list is tested again before
        // front() is used.
        if (c.bottomName && !bottoms.empty()) { EXPECT_EQ(bottoms.front()->GetProgenitorId().GetName(), N(*c.bottomName)); }
        // With no bottom tag expected, the earlier feature's base tag must still be in place.
        if (!c.bottomName) { EXPECT_EQ(TagsOf<TQxBaseTagAttrib>(sheet->copy, earlier).size(), 1u); }
        EXPECT_EQ(TagsOf<TQxEmbossRimFaceTagAttrib>(sheet->rims[3], feature).size(), c.rims ? 1u : 0u);
        EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
    }
}

} // namespace
