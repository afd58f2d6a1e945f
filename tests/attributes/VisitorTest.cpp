/*
 * Checks attribute dispatch and the two visitors that rewrite feature identifiers. The first half
 * builds each constructible class of the type table, passes it through Accept with a recording
 * visitor, and compares the recorded call order with one computed from the table row. The second
 * half puts real names on a face inside a history, runs a reset visitor over them and compares the
 * resulting identifiers. Attribute types are registered before attributes are built, and the
 * history tests call Mismatch after many of the edits, so a change has to pass that check as well
 * as give the right identifier.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "attributes/AttribClasses.h"
#include "attributes/AttribRegistration.h"
#include "attributes/AttribTypeTable.h"
#include "attributes/AttribVisitor.h"
#include "attributes/ResetVisitors.h"
#include "name/Scopes.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/sibling/HvServices.h"

namespace {

using attrib_test::Id;

// The classes the visitor has a Visit for, in its slot order; the recorder writes each
// call down by class name.
#define TQX_VISIT_SLOTS(X)                                                                                   \
    X(TQxBaseTagAttrib) X(TQxTaperReblendTagAttrib) X(TQxBodySplitTagAttrib) X(TQxTweakReblendTagAttrib)     \
    X(TQxThreadAttrib) X(ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT) X(TQxGrillSplitTagAttrib)                        \
    X(TQxGrillOffsetTagAttrib) X(TQxCompositeFeatureTagAttrib) X(TQxBPatchTagAttrib) X(TQxTrimTagAttrib)     \
    X(TQxSweepGenTagAttrib) X(TQxCutXBendRimFaceTagAttrib) X(TQxMoveFaceTagAttrib) X(TQxExtBoolTagAttrib)    \
    X(TQxGapWeldTagAttrib) X(TQxCornerTagAttrib) X(TQxThickenTagAttrib) X(TQxDelFaceTagAttrib)               \
    X(TQxEmbossBottomFaceTagAttrib) X(TQxEmbossRimFaceTagAttrib) X(TQxFoldTagAttrib)                         \
    X(TQxSplitFaceTagAttrib) X(TQxSplitVertexTagAttrib) X(TQxSplitEdgeTagAttrib) X(TQxVentTagAttrib)         \
    X(TQxShadowTaperTagAttrib) X(TQxTweakTagAttrib) X(TQxVertexBlendTagAttrib) X(TQxShellTagAttrib)          \
    X(TQxOrderedGenTagAttrib) X(TQxHoleTagAttrib) X(TQxGenTagAttrib) X(TQxEntityEntityBlendTagAttrib)        \
    X(TQxEdgeBlendTagAttrib) X(TQxNameTagAttrib) X(TQxFeatureTagAttrib) X(TQxTagAttrib) X(TQxMatchedAttrib)  \
    X(TQxFeatureOrientationAttrib) X(TQxEdgeCurveAttrib)

// Appends one class name for each Visit call, so the vector shows order and repetition as well as
// which overloads ran. The overrides are generated from the slot list, and `override` makes the
// build fail if a listed class has no matching Visit in the base. An overload that is absent from
// the list would go unrecorded.
class Recorder : public KRVTQxAttribVisitor {
public:
    std::vector<std::string> calls;
#define TQX_RECORD(C) \
    void Visit(C*) override { calls.push_back(#C); }
    TQX_VISIT_SLOTS(TQX_RECORD)
#undef TQX_RECORD
};

// Expands the same slot list that generates the recorder's overrides, so the set of names and the
// recorded overloads stay in step when a slot is added or removed.
const std::set<std::string>& OwnVisitClasses() {
#define TQX_NAME(C) #C,
    static const std::set<std::string> names = {TQX_VISIT_SLOTS(TQX_NAME)};
#undef TQX_NAME
    return names;
}

// Name tags without a Visit of their own: the name tags' Visit comes a second time.
const std::set<std::string> c_namesVisitedTwice = {
    "TQxBendPartTagAttrib", "TQxBendTagAttrib", "TQxBlendTagAttrib", "TQxCornerSculptTagAttrib",
    "TQxCutXBendCappingFaceTagAttrib", "TQxExtendSurfTagAttrib", "TQxFilletWeldTagAttrib", "TQxFlangeTagAttrib",
    "TQxForeignTagAttrib", "TQxGrooveWeldTagAttrib", "TQxImportOvrinTagAttrib",
    "TQxLocalFaceModifierForCornerTagAttrib", "TQxLocalFaceModifierTagAttrib", "TQxLoftedFlangeOrderedGenTagAttrib",
    "TQxMidSurfaceTagAttrib", "TQxModFaceTagAttrib", "TQxMoldTagAttrib", "TQxReplaceFaceTagAttrib",
    "TQxReversedFaceTagAttrib", "TQxSliceEdgeTagAttrib", "TQxSliceVertexTagAttrib", "TQxUnfoldBendLineTagAttrib",
    "TQxUnfoldGeomReplTagAttrib", "TQxUnfoldTagAttrib"};

// The Visit calls KRVTQxAttribVisitor::Accept makes for a class of the table.
std::vector<std::string> ExpectedVisits(const TQxAttribTypeRow& row) {
    // The special cases come before the general level test, because a class caught here would
    // otherwise get a third call. TQxWeldTagAttrib, for example, has to stop after the tag and
    // name tag calls.
    const std::string c = row.className;
    const std::vector<std::string> named = {"TQxTagAttrib", "TQxNameTagAttrib"};
    if (c == "TQxTagAttrib" || c == "TQxStitchTagAttrib") return {"TQxTagAttrib"};
    if (c == "TQxFeatureTagAttrib") return {"TQxTagAttrib", "TQxFeatureTagAttrib"};
    if (c == "TQxNameTagAttrib" || c == "TQxWeldTagAttrib") return named;
    if (c == "TQxThreadAttrib" || c == "TQxMatchedAttrib" || c == "TQxFeatureOrientationAttrib" ||
        c == "TQxEdgeCurveAttrib")
        return {c};
    // The remaining name tags get three calls, from general to specific. TQxGenTagAttrib gives
    // TQxTagAttrib, TQxNameTagAttrib, TQxGenTagAttrib, while TQxBendTagAttrib, listed in
    // c_namesVisitedTwice, gives TQxTagAttrib, TQxNameTagAttrib, TQxNameTagAttrib.
    if (row.level == 5 && row.kind >= 0) {
        std::vector<std::string> calls = named;
        calls.push_back(c_namesVisitedTwice.count(c) != 0 ? "TQxNameTagAttrib" : c);
        return calls;
    }
    // A row that matches none of the rules is expected to reach the visitor without causing a
    // single call.
    return {};
}

} // namespace

// Every built class of the table, default-constructed and handed to the visitor: the Visit
// calls a recording visitor sees, in order.
TEST(AttribVisitor, DispatchTableOverEveryBuiltClass) {
    TQxRegisterAttributeTypes();
    int checked = 0;
    TQxForEachBuiltType([&](auto type, const TQxAttribTypeRow& row) {
        using X = typename decltype(type)::type;
        // The test must be `if constexpr`: the lambda is instantiated for each type, and `new X()`
        // would not compile for an abstract class or one without a default constructor. Such
        // classes are skipped and not counted.
        if constexpr (std::is_default_constructible_v<X> && !std::is_abstract_v<X>) {
            const std::string c = row.className;
            // Comparing two booleans with EXPECT_NE acts as an exclusive or. A name tag found in
            // both lists fails, and so does a new one entered in neither, which makes an addition
            // to the table show up here.
            if (row.level == 5 && row.kind >= 0 && c != "TQxWeldTagAttrib") {
                // A name tag has either its own Visit or the name tags' a second time (the
                // weld entity tag is visited as a name tag once).
                EXPECT_NE(OwnVisitClasses().count(c) != 0, c_namesVisitedTwice.count(c) != 0) << c;
            }
            X* attrib = new X();
            // A new recorder for each class keeps the calls of one class out of the next
            // comparison.
            Recorder visitor;
            KRVTQxAttribVisitor::Accept(attrib, &visitor);
            EXPECT_EQ(visitor.calls, ExpectedVisits(row)) << c;
            attrib->lose();
            ++checked;
        }
    });
    // Without this the test would pass even if the table walk produced no constructible class at
    // all.
    EXPECT_GT(checked, 0);
}

// One recorder serves all three calls. A null attribute and a generic attribute must leave it
// empty, and the final comparison with a one-element list shows that only the extent attribute was
// recorded.
TEST(AttribVisitor, AcceptOutsideTheLibrarysTags) {
    TQxRegisterAttributeTypes();
    Recorder visitor;
    KRVTQxAttribVisitor::Accept(nullptr, &visitor);
    auto* generic = new ATTRIB_GENERIC();
    KRVTQxAttribVisitor::Accept(generic, &visitor);
    EXPECT_TRUE(visitor.calls.empty());
    auto* extent = new ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT();
    KRVTQxAttribVisitor::Accept(extent, &visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT"});
    generic->lose();
    extent->lose();
}

namespace {

// Takes (node id, array element id) pairs, for the tests where the array element matters; Id, used
// elsewhere in these tests, is given node ids alone.
KRVTQxFeatureIdentifier Ids(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> elements) {
    KRVTQxFeatureIdentifier id;
    for (const auto& [node, elem] : elements) id.push_back(KRVTQxFeatureId(node, elem));
    return id;
}

KRVTQxFeatureTag TagOf(const KRVTQxFeatureIdentifier& id) { return KRVTQxFeatureTag(id.begin(), id.end()); }

// Marks an element that belongs to no array occurrence, the case that the version rule for
// prepending treats differently.
constexpr std::uint32_t c_none = KRVTQxFeatureId::c_noArrayElem;

// The base SetUp has to run first, since the face is taken from bodies[0]. Registration follows
// before a test creates its first attribute.
class ResetVisitors : public attrib_test::BlockInHistory {
protected:
    void SetUp() override {
        BlockInHistory::SetUp();
        TQxRegisterAttributeTypes();
        face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    }
    // A generated name on the face, made in a bracket of its own.
    TQxGenTagAttrib* Name(const KRVTQxFeatureIdentifier& id) {
        // EXPECT is used instead of ASSERT because a fatal assertion can only be used in a
        // function returning void. The pointer is assigned inside the bracket and returned after
        // it has closed.
        TQxGenTagAttrib* tag = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { tag = new TQxGenTagAttrib(face, id, attrib_test::Tag(1, 2, 0)); }).ok());
        return tag;
    }
    FACE* face = nullptr;
};

} // namespace

TEST_F(ResetVisitors, ResetFeatureTagReplacesTheIdentifierAndTheKey) {
    TQxGenTagAttrib* tag = Name(Id({3, 4}));
    // The second pass replaces {9} with an empty identifier, so clearing a name goes through the
    // same route as changing it.
    for (const KRVTQxFeatureIdentifier& replacement : {Id({9}), KRVTQxFeatureIdentifier()}) {
        KRVTQxFeatureTag t = TagOf(replacement);
        KRVTQxResetFeatureTagVisitor visitor(t);
        KRVTQxAttribVisitor::Accept(tag, &visitor);
        EXPECT_EQ(tag->GetFeatureIdentifier(), replacement);
        EXPECT_EQ(Mismatch(), "");
    }
    // One step back must give {3, 4} again, and not the {9} that stood between the two
    // replacements.
    ASSERT_TRUE(api_note_state(stream).ok());
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(tag->GetFeatureIdentifier(), Id({3, 4}));
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(ResetVisitors, PatternOccurrenceRenumbersOrRemovesTheFirstMatch) {
    struct Case {
        std::uint32_t node, oldIndex, newIndex;
        KRVTQxFeatureIdentifier before, after;
    };
    // With a new index of 5 both (7, 2) elements become (7, 5), while (1, 2) and (7, 3) stay
    // because node and index must both match. With a new index of 0 one matching element is
    // removed and the second (7, 2) survives. An identifier without a match comes back unchanged.
    const Case cases[] = {
        {7, 2, 5, Ids({{7, 2}, {1, 2}, {7, 2}, {7, 3}}), Ids({{7, 5}, {1, 2}, {7, 5}, {7, 3}})},
        {7, 2, 0, Ids({{1, 2}, {7, 2}, {7, 2}}), Ids({{1, 2}, {7, 2}})},
        {7, 2, 5, Ids({{8, 2}}), Ids({{8, 2}})},
    };
    for (const Case& c : cases) {
        TQxGenTagAttrib* tag = Name(c.before);
        KRVTQxResetPatternOccurrenceIndexVisitor visitor(c.node, c.oldIndex, c.newIndex);
        KRVTQxAttribVisitor::Accept(tag, &visitor);
        EXPECT_EQ(tag->GetFeatureIdentifier(), c.after);
        EXPECT_EQ(Mismatch(), "");
        // Removing the name leaves the face clear for the next case.
        tag->lose();
    }
}

TEST_F(ResetVisitors, PatternOccurrencePrependsWithTheVersionRule) {
    // This two-element tag is prepended in each case of the table. Its first element (7, 1) is the
    // one compared with the start of the existing identifier, and its second, (3, 4), lies inside
    // an occurrence.
    const KRVTQxFeatureIdentifier tag = Ids({{7, 1}, {3, 4}});
    struct Case {
        std::uint32_t version;
        KRVTQxFeatureIdentifier before, after;
    };
    const Case cases[] = {
        // From version 150 the identifier's first element gives way to the tag's.
        {150, Ids({{7, 1}, {5, c_none}}), Ids({{7, 1}, {3, 4}, {5, c_none}})},
        {149, Ids({{7, 1}, {5, c_none}}), Ids({{7, 1}, {3, 4}, {7, 1}, {5, c_none}})},
        // Another first element, or an identifier of one element, is kept.
        {150, Ids({{6, 1}, {5, c_none}}), Ids({{7, 1}, {3, 4}, {6, 1}, {5, c_none}})},
        {150, Ids({{7, 1}}), Ids({{7, 1}, {3, 4}, {7, 1}})},
    };
    for (const Case& c : cases) {
        TQxGenTagAttrib* name = Name(c.before);
        // The pushed version is in force while the visitor is built and while it runs. It is
        // popped before the checks, so each case starts from the version that was current before.
        KRVTQxNamingVersionSingleton::GetInstance().Push(c.version);
        // The empty map means that no node ids are substituted, which leaves prepending as the
        // only effect.
        KRVTQxResetPatternOccurrenceIndexVisitor visitor(TagOf(tag), {});
        KRVTQxAttribVisitor::Accept(name, &visitor);
        KRVTQxNamingVersionSingleton::GetInstance().Pop();
        EXPECT_EQ(name->GetFeatureIdentifier(), c.after) << c.version;
        EXPECT_EQ(Mismatch(), "");
        name->lose();
    }
    // A tag whose second element lies outside any occurrence drops nothing.
    TQxGenTagAttrib* name = Name(Ids({{7, 1}, {5, c_none}}));
    // No version is pushed here. Compared with the first case of the table, (3, c_none) takes the
    // place of (3, 4), and the identifier's own (7, 1) is kept, so it appears twice in the result.
    KRVTQxResetPatternOccurrenceIndexVisitor visitor(TagOf(Ids({{7, 1}, {3, c_none}})), {});
    KRVTQxAttribVisitor::Accept(name, &visitor);
    EXPECT_EQ(name->GetFeatureIdentifier(), Ids({{7, 1}, {3, c_none}, {7, 1}, {5, c_none}}));
}

TEST_F(ResetVisitors, PatternOccurrenceSubstitutesNodeIdsAfterItsStep) {
    // The prefix (5, 9) is put in front first, giving (5, 9), (5, 1), (6, 2). Mapping 5 to 50 then
    // changes the first two elements, and 6 has no entry and stays.
    TQxGenTagAttrib* name = Name(Ids({{5, 1}, {6, 2}}));
    KRVTQxResetPatternOccurrenceIndexVisitor visitor(TagOf(Ids({{5, 9}})), {{5, 50}, {8, 80}});
    KRVTQxAttribVisitor::Accept(name, &visitor);
    // The prepended element is substituted too; array element ids stay.
    EXPECT_EQ(name->GetFeatureIdentifier(), Ids({{50, 9}, {50, 1}, {6, 2}}));
    // The entry for node 8 matched nothing, yet the visitor still reports both entries: the map is
    // not used up by substitution.
    EXPECT_EQ(visitor.GetNodeIdMap().size(), 2u);
    EXPECT_EQ(Mismatch(), "");
}

// By ExpectedVisits a stitch tag gets a single call, the one for TQxTagAttrib, where a generated
// name gets three. The prefix has to come from that one call and appear once.
TEST_F(ResetVisitors, AStitchTagIsPrefixedOnce) {
    TQxStitchTagAttrib* stitch = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { stitch = new TQxStitchTagAttrib(face, Id({5})); }).ok());
    KRVTQxResetPatternOccurrenceIndexVisitor visitor(TagOf(Id({7})), {});
    KRVTQxAttribVisitor::Accept(stitch, &visitor);
    EXPECT_EQ(stitch->GetFeatureIdentifier(), Id({7, 5}));
}

// At version 1 both visitors leave (7, 2) as it is. At version 2 the renumbering gives (7, 5),
// prepending gives (7, 1), (3, 4), (7, 5), and mapping 7 to 70 ends with (70, 1), (3, 4), (70, 5).
TEST_F(ResetVisitors, ThreadAttributesBelowDataVersionTwoAreLeftAlone) {
    for (std::uint8_t version : {std::uint8_t(1), std::uint8_t(2)}) {
        TQxThreadAttrib* thread = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
                        thread = new TQxThreadAttrib(face, nullptr, nullptr, Ids({{7, 2}}));
                        thread->SetAttributeVersionNumber(version);
                    }).ok());
        KRVTQxResetPatternOccurrenceIndexVisitor renumber(7, 2, 5);
        KRVTQxAttribVisitor::Accept(thread, &renumber);
        KRVTQxResetPatternOccurrenceIndexVisitor prepend(TagOf(Ids({{7, 1}, {3, 4}})), {{7, 70}});
        KRVTQxAttribVisitor::Accept(thread, &prepend);
        // The version is converted to int for the failure message, since a uint8_t would be
        // streamed as a character.
        EXPECT_EQ(thread->GetFeatureIdentifier(),
                  version < 2 ? Ids({{7, 2}}) : Ids({{70, 1}, {3, 4}, {70, 5}}))
            << int(version);
    }
}
