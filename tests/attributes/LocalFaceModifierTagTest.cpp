#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/FaceEditTagAttrib.h"
#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "name/TagUtil.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/FaceModTestRows.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using facemod_test::Row;

class LocalFaceModifiers : public facemod_test::FaceModFamily {};
// Without a history stream, where the local-face-modifier tag keeps its own table rules.
class LocalFaceModifiersOutsideHistory : public attrib_test::NamedBlock {
protected:
    void TearDown() override {
        set_logging(1);
        attrib_test::NamedBlock::TearDown();
    }
};

} // namespace

TEST_F(LocalFaceModifiers, FamilyTable) {
    const std::vector<Row> rows = {
        {"local face modifier", [](ENTITY* o) { return new TQxLocalFaceModifierTagAttrib(o, Id(5)); },
         [](ENTITY* o) { return new TQxLocalFaceModifierTagAttrib(o, Id(6)); }, 0, "TQx_local_face_modifier_tag", true,
         false, false, -1, {27, 5}, false},
        {"local face modifier for corner", [](ENTITY* o) { return new TQxLocalFaceModifierForCornerTagAttrib(o, Id(5), 1); },
         [](ENTITY* o) { return new TQxLocalFaceModifierForCornerTagAttrib(o, Id(5), 2); }, 31,
         "TQx_local_face_modifier_for_corner_tag", true, false, false, -1, {28, 5, 1}, false},
    };
    RunRows(rows);
}

TEST_F(LocalFaceModifiers, AskingForAFaceNameMigratesTheTag) {
    const auto faces = Of(api_get_faces);
    struct Case {
        const char* what;
        bool nested;    // on the face's name tag rather than on the face
        bool emptyId;   // stays: nothing to migrate
    };
    const Case cases[] = {{"on the face", false, false}, {"on the face's name", true, false}, {"no identifier", false, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        FACE* face = static_cast<FACE*>(faces[i]);
        TQxLocalFaceModifierTagAttrib* tag = nullptr;
        TQxNameTagAttrib* name = nullptr;
        Step([&] {
            name = new TQxModFaceTagAttrib(face, Id(3));
            tag = new TQxLocalFaceModifierTagAttrib(c.nested ? static_cast<ENTITY*>(name) : face,
                                                    c.emptyId ? KRVTQxFeatureIdentifier() : Id(5));
        });
        EXPECT_FALSE(tag->CanProduceFaceName()) << c.what;
        const TQxLocalFaceModifierTagAttrib* left =
            c.nested ? TagUtil::GetLocalFaceModifier(name) : TQxLocalFaceModifierTagAttrib::FindOn(face);
        EXPECT_EQ(left, c.emptyId ? tag : nullptr) << c.what;
        // The feature goes into the face's dependency information.
        const TQxFeatureDependencyAttrib* fda = TagUtil::GetFDA(face);
        EXPECT_EQ(fda != nullptr && fda->GetNodeIds().find(5) != fda->GetNodeIds().end(), !c.emptyId) << c.what;
        EXPECT_EQ(Mismatch(), "") << c.what;
        api_note_state(stream);
    }
    // The migration is one change: undo brings the tag back into the table.
    ASSERT_TRUE(api_undo(1, stream).ok());
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_NE(TagUtil::GetLocalFaceModifier(TQxModFaceTagAttrib::FindOn(faces[1])), nullptr);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(LocalFaceModifiers, TypeCodeEqualityAndRecords) {
    const auto faces = Of(api_get_faces);
    auto* plain = new TQxNameTagAttrib(faces[0], Id(5));
    auto* lfm = new TQxLocalFaceModifierTagAttrib(faces[1], Id(5));
    EXPECT_EQ(plain->type(), lfm->type());
    EXPECT_FALSE(is_TQxLocalFaceModifierTagAttrib(plain));
    EXPECT_TRUE(is_TQxLocalFaceModifierTagAttrib(lfm));
    EXPECT_FALSE(is_TQxLocalFaceModifierTagAttrib(nullptr));
    EXPECT_EQ(lfm->CreateProgenitorData(), nullptr);
    EXPECT_FALSE(lfm->Less(plain));
    EXPECT_FALSE(lfm->IsEqualUpTo(lfm, 0));
    EXPECT_EQ(TagUtil::GetLocalFaceModifier(nullptr), nullptr);
    EXPECT_EQ(TagUtil::GetLocalFaceModifier(plain), nullptr);  // hangs on the face, not on the name

    auto* c1 = new TQxLocalFaceModifierForCornerTagAttrib(faces[2], Id(5), 1);
    auto* c2 = new TQxLocalFaceModifierForCornerTagAttrib(faces[3], Id(5), 2);
    EXPECT_FALSE(c1->IsEqual(c2));
    EXPECT_FALSE(c1->CanProduceFaceName());
    EXPECT_NE(c1->owner(), nullptr);  // asking does not move the corner tag
    std::vector<std::uint32_t> d1, d2;
    c1->AppendDigestValues(d1, 0xFFFFFFFFu);
    c2->AppendDigestValues(d2, 0xFFFFFFFFu);
    EXPECT_EQ(d1.back(), 1u);
    EXPECT_EQ(d2.back(), 2u);
    std::unique_ptr<KRVTQxLocalFaceModifierForCornerProgenitorData> data(
        static_cast<KRVTQxLocalFaceModifierForCornerProgenitorData*>(c2->CreateProgenitorData()));
    EXPECT_EQ(data->GetModifierFlag(), 2);
    TQxLocalFaceModifierForCornerTagFields f;
    EXPECT_TRUE(RestoreFrom(f, {-3}, 0));  // no version gate
    EXPECT_EQ(f.m_modifierFlag, -3);
    EXPECT_EQ(SavedInts(f), std::vector<int>{-3});
}

// Outside a history, a local-face-modifier tag still enters the table when made and with a
// model copy, and leaves it when lost; the other names never enter it there.
TEST_F(LocalFaceModifiersOutsideHistory, TableRulesOfItsOwn) {
    set_logging(0);  // what is made now joins no history
    auto* lfm = new TQxLocalFaceModifierTagAttrib(faces[0], Id(5));
    auto* other = new TQxModFaceTagAttrib(faces[1], Id(6));
    auto count = [this](std::uint32_t node) { return host->TableValues(KRVTQxQuickLookupIndex(Id(node), -1)).size(); };
    EXPECT_EQ(count(5), 1u);
    EXPECT_EQ(count(6), 0u);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    EXPECT_EQ(count(5), 2u);
    EXPECT_EQ(count(6), 0u);
    lfm->lose();
    other->lose();
    EXPECT_EQ(count(5), 1u);
    EXPECT_EQ(count(6), 0u);
    copy->lose();
    EXPECT_EQ(count(5), 0u);
}
