/*
 * Checks who owns a colour, and how colour attributes are found, read, lost and changed on the
 * faces of a test body. Colours are made first, then handed to a creator that ties them to a face
 * and an identifier; from there the tests work with the returned attribute or search the face for
 * it. One colour type counts its live objects, which makes ownership visible on both failure and
 * success. The undo test runs on the history fixture, because it needs a stream with Undo and
 * Redo.
 */
#include "access/ColorViews.h"
#include "attributes/MatchedAttrib.h"
#include "tests/access/HistoryViewsFixture.h"

#include <string>

namespace {

using View = KRVTQxFFColorAttrib_xs;
using ColorViews = ViewsTest;
using ColorHistory = HistoryViewsTest;

// A face colour that counts the live ones, to see who frees what.
struct CountedColor : KRVFaceColorInfo {
    // Goes up on construction and down on destruction, so 0 after a failed create means the colour
    // was freed, while a leak would leave 1.
    static inline int s_live = 0;
    CountedColor() : KRVFaceColorInfo(L"Counted") { ++s_live; }
    ~CountedColor() override { --s_live; }
};

} // namespace

TEST_F(ColorViews, CreateTakesTheColourOverAndFreesItOnceOnFailure) {
    KRVTQxFeatureIdentifier id = Id({3});
    // The creator has consumed the colour even though there was no face to put it on; a caller
    // that deleted it after the null result would free it twice.
    EXPECT_EQ(View::CreateFaceColorAttrib(nullptr, new CountedColor, id), nullptr);
    EXPECT_EQ(CountedColor::s_live, 0);
    EXPECT_EQ(View::CreateFaceColorAttrib(faces[0], nullptr, id), nullptr);
    // Face and colour are both valid in the next call, so its null result comes from the injected
    // error.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(View::CreateFaceColorAttrib(faces[0], new CountedColor, id), nullptr);
    EXPECT_EQ(CountedColor::s_live, 0);
    EXPECT_EQ(View::find_attrib_ffcolor(faces[0]), nullptr);

    TQxFFColorAttrib* made = View::CreateFaceColorAttrib(faces[0], new CountedColor, id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CountedColor::s_live, 1);
    EXPECT_EQ(View::GetColorName(made), L"Counted");
}

TEST_F(ColorViews, FindLoseReadAndStripByType) {
    KRVTQxFeatureIdentifier id = Id({3});
    KRVFFColorInfo* face = View::CreateFaceColorAttribInfo(L"Red", 5);
    KRVFFColorInfo* feature = View::CreateFeatureColorAttribInfo(L"Blue", 2);
    EXPECT_TRUE(face->isFaceColor());
    EXPECT_EQ(face->GetFlags(), 5u);
    EXPECT_TRUE(feature->isFeatureColor());
    // The feature colour goes on first. The later face colour is then met first in the search,
    // which is why find_next_attrib_ffcolor(faceAttrib) yields featureAttrib below.
    TQxFFColorAttrib* featureAttrib = View::CreateFaceColorAttrib(faces[0], feature, id);
    TQxFFColorAttrib* faceAttrib = View::CreateFaceColorAttrib(faces[0], face, id);
    ASSERT_NE(featureAttrib, nullptr);
    ASSERT_NE(faceAttrib, nullptr);

    EXPECT_EQ(View::FindFaceColorAttrib(faces[0], KRVFFColorInfo::KRVFaceColor), faceAttrib);
    EXPECT_EQ(View::FindFaceColorAttrib(static_cast<const FACE*>(faces[0]), KRVFFColorInfo::KRVFeatureColor), featureAttrib);
    EXPECT_EQ(View::FindFaceColorAttrib(faces[1], KRVFFColorInfo::KRVFaceColor), nullptr);
    EXPECT_EQ(View::FindFaceColorAttrib(static_cast<const ENTITY*>(nullptr), KRVFFColorInfo::KRVFaceColor), nullptr);
    EXPECT_TRUE(View::IsFaceColorAttrib(featureAttrib));
    EXPECT_FALSE(View::IsFaceColorAttrib(faces[0]));
    EXPECT_EQ(View::find_next_attrib_ffcolor(faceAttrib), featureAttrib);
    EXPECT_EQ(View::GetFFColorType(faceAttrib), 2);
    // Null gives fixed fallbacks: type 1, an empty name and an empty identifier.
    EXPECT_EQ(View::GetFFColorType(nullptr), 1);
    EXPECT_EQ(View::GetColorName(nullptr), L"");
    EXPECT_TRUE(View::GetFeatureIdentifier(faceAttrib) == id);
    EXPECT_TRUE(View::GetFeatureIdentifier(nullptr).empty());
    EXPECT_EQ(View(faceAttrib).ptr(), faceAttrib);
    auto* mark = new TQxMatchedAttrib(faces[0], KRVTQxFeatureIdentifier(), KRVTQxEmbeddedName(1), true);
    EXPECT_TRUE(View(reinterpret_cast<TQxFFColorAttrib*>(mark)).IsNULL());

    EXPECT_FALSE(View::LoseFaceColorAttrib(nullptr, KRVFFColorInfo::KRVFeatureColor));
    ASSERT_TRUE(View::LoseFaceColorAttrib(faces[0], KRVFFColorInfo::KRVFeatureColor));
    EXPECT_EQ(View::find_attrib_ffcolor(faces[0]), faceAttrib);
    EXPECT_EQ(View::find_next_attrib_ffcolor(faceAttrib), nullptr);
    // No feature colour is left by now, yet the call succeeds: true does not mean that something
    // was removed.
    EXPECT_TRUE(View::LoseFaceColorAttrib(faces[0], KRVFFColorInfo::KRVFeatureColor));

    View::CreateFaceColorAttrib(faces[0], View::CreateFeatureColorAttribInfo(L"Blue", 0), id);
    EXPECT_FALSE(View::StripFaceColorAttribs(nullptr));
    EXPECT_TRUE(View::StripFaceColorAttribs(faces[0]));
    EXPECT_EQ(View::find_attrib_ffcolor(faces[0]), nullptr);
    // The matched attribute set further up outlives the strip, which takes colours of both types
    // but nothing else.
    EXPECT_NE(TQxMatchedAttrib::FindOn(faces[0]), nullptr);
}

TEST_F(ColorHistory, SetColorIsUndone) {
    KRVTQxFeatureIdentifier id = Id({3});
    TQxFFColorAttrib* colour = View::CreateFaceColorAttrib(faces[0], View::CreateFaceColorAttribInfo(L"Red", 1), id);
    ASSERT_NE(colour, nullptr);
    // Closes the creation off as an earlier state, so that Undo takes back the new name and not
    // the attribute itself.
    api_note_state(stream);
    EXPECT_FALSE(View::SetColor(nullptr, L"Green"));
    ASSERT_TRUE(View::SetColor(colour, L"Green"));
    Undo();
    EXPECT_EQ(View::GetColorName(colour), L"Red");
    Redo();
    EXPECT_EQ(View::GetColorName(colour), L"Green");
    EXPECT_EQ(colour->GetInfo()->GetFlags(), 1u);
}
