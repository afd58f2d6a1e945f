/*
 * Tests three face tags, thicken, mid-surface and shell: how constructor arguments become a flag
 * word, when two tags count as equal, which stored layouts can be restored, and how changes are
 * undone. Tags are built on faces of the fixture's model, while the stream tests fill plain field
 * structs from lists of stored words and need no face. Shell results also depend on the equality
 * tolerance the host answers, so those tests set that answer before they restore or compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/ThickenTagAttrib.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/FaceModTestRows.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using facemod_test::RestoreValues;
using facemod_test::Row;

KRVTQxEmbeddedName N(std::uint32_t c) { return KRVTQxEmbeddedName(c); }
// Order and repeats are kept as given. The equality cases depend on that when they pass {9, 4} and
// {4, 4}.
KRVTQxEmbeddedNameVec Vec(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec v;
    for (std::uint32_t c : cookies) v.push_back(N(c));
    return v;
}

// A thicken or mid-surface tag: offset, not local, face kind, rim-face pair (1, 2).
template <class X>
X* Offset(ENTITY* o, KRVTQxEmbeddedNameVec names, double offset = 1.0, std::uint32_t kind = 0) {
    // With the default kind the flag word is 0xA: 0x2 for the offset and 0x8 for face kind 0.
    // Expected values of 0xA in the tests below come from these fixed arguments.
    return new X(o, Id(5), N(7), names, offset, true, false, KRVTQxOrderCountData(1, 2), kind, false);
}

class ThickenTags : public facemod_test::FaceModFamily {};

} // namespace

TEST_F(ThickenTags, FamilyTable) {
    // In each row the second builder changes a single argument of the first: the offset, the
    // progenitor name or the last shell flag. A difference between the two tags can therefore only
    // come from that argument.
    const std::vector<Row> rows = {
        {"thicken", [](ENTITY* o) { return Offset<TQxThickenTagAttrib>(o, Vec({4, 9})); },
         [](ENTITY* o) { return Offset<TQxThickenTagAttrib>(o, Vec({4, 9}), 2.0); }, 16, "TQx_Thicken_face_tag", true,
         true, false, 7, {38, 5, 7, 0xA, 2}, true},
        {"mid-surface", [](ENTITY* o) { return Offset<TQxMidSurfaceTagAttrib>(o, Vec({4})); },
         [](ENTITY* o) { return Offset<TQxMidSurfaceTagAttrib>(o, Vec({5})); }, 41, "TQx_MidSurface_face_tag", true,
         true, false, 7, {46, 5, 7, 0xA, 1}, false},
        {"shell", [](ENTITY* o) { return new TQxShellTagAttrib(o, Id(5), N(7), 1, 2.5, true); },
         [](ENTITY* o) { return new TQxShellTagAttrib(o, Id(5), N(7), 1, 2.5, false); }, 33, "TQx_shell_face_tag", true,
         false, false, 7, {35, 5, 7, 1, 1}, true},
    };
    RunRows(rows);
}

TEST_F(ThickenTags, FlagWordFromTheConstructor) {
    const auto faces = Of(api_get_faces);
    struct Case {
        bool isOffset, local;
        std::uint32_t kind;
        bool vertexFace;
        std::uint32_t flags;
    };
    // The bits add up per argument: 0x2 offset, 0x4 local, 0x8, 0x10 or 0x20 for kind 0, 1 or 2,
    // and 0x40 vertex face. Not offset, local and kind 1 gives 0x4 + 0x10 = 0x14; kind 2 with a
    // vertex face gives 0x20 + 0x40 = 0x60.
    const Case cases[] = {
        {false, true, 1, false, 0x14}, {true, false, 0, false, 0xA}, {false, false, 2, true, 0x60},
        {true, true, 7, false, 0x6},  // no kind bit
    };
    for (const Case& c : cases) {
        auto* t = new TQxThickenTagAttrib(faces[0], Id(5), N(7), {}, 1.0, c.isOffset, c.local, {}, c.kind, c.vertexFace);
        EXPECT_EQ(t->GetFlags(), c.flags) << c.kind;
        // The duplicate derives its kind from the flag word, so kind 7, which left no bit, turns
        // 0x6 into 0xE.
        auto* dup = static_cast<TQxThickenTagAttrib*>(t->DuplicateOnto(faces[1]));
        // A duplicate without a kind becomes a face and so differs.
        EXPECT_EQ(dup->GetFlags(), c.kind > 2 ? c.flags | 0x8 : c.flags) << c.kind;
        EXPECT_EQ(dup->IsEqual(t), c.kind <= 2) << c.kind;
        EXPECT_TRUE(dup->GetRimFaceBreakUp() == t->GetRimFaceBreakUp());
    }
}

// Offsets within 5e-14 are equal; the progenitor names are looked up from this side only.
TEST_F(ThickenTags, EqualityFromThisSide) {
    const auto faces = Of(api_get_faces);
    struct Case {
        KRVTQxEmbeddedNameVec a, b;
        double offsetB;
        bool aEqualsB, bEqualsA;
    };
    // The number of names must agree, then each name of the left tag is looked up in the right
    // one. {4, 4} finds 4 twice in {4, 9} and is equal, but from the other side 9 is not found.
    // {4} against {4, 9} already fails on the count.
    const Case cases[] = {
        {Vec({4, 9}), Vec({9, 4}), 1.0 + 1e-14, true, true},
        {Vec({4, 4}), Vec({4, 9}), 1.0, true, false},
        {Vec({4}), Vec({4, 9}), 1.0, false, false},
        {Vec({4}), Vec({4}), 1.0 + 1e-13, false, false},
    };
    for (const Case& c : cases) {
        auto* a = Offset<TQxThickenTagAttrib>(faces[0], c.a);
        auto* b = Offset<TQxThickenTagAttrib>(faces[1], c.b, c.offsetB);
        EXPECT_EQ(a->IsEqual(b), c.aEqualsB);
        EXPECT_EQ(b->IsEqual(a), c.bEqualsA);
        // The next case attaches its pair to the same two faces, so these two are removed first.
        a->lose();
        b->lose();
    }
    // A thicken and a mid-surface tag with one payload are different names.
    auto* t = Offset<TQxThickenTagAttrib>(faces[2], Vec({4}));
    auto* m = Offset<TQxMidSurfaceTagAttrib>(faces[3], Vec({4}));
    EXPECT_FALSE(t->IsEqual(m));
    // The caller owns the progenitor data, hence the unique_ptr. The cast is unchecked and relies
    // on m being a mid-surface tag.
    std::unique_ptr<KRVTQxMidSurfaceProgenitorData> data(static_cast<KRVTQxMidSurfaceProgenitorData*>(m->CreateProgenitorData()));
    EXPECT_EQ(data->GetProgenitorNames(), Vec({4}));
    EXPECT_EQ(data->GetMidSurfaceFlags(), 0xAu);
}

TEST_F(ThickenTags, OffsetLayoutsByVersion) {
    TQxMidSurfaceTagFields full;
    full.m_name = N(7);
    full.m_names = Vec({4, 9});
    full.m_offset = 1.5;
    full.m_flags = 0x14;
    full.m_rimFaceBreakUp = KRVTQxOrderCountData(1, 2);
    struct Case {
        int version;
        std::vector<facemod_test::Value> stored;  // legacy names: cookie and one more word
        KRVTQxEmbeddedNameVec names;
        KRVTQxOrderCountData rim;
    };
    // Version 8 holds name, offset and flags. Version 12 has a count and the progenitor names
    // before the offset, version 15 also the rim-face pair at the end, and at 18 a name takes one
    // word instead of two. What a layout lacks restores as empty.
    const Case cases[] = {
        {8, {7, 0, 1.5, 0x14}, {}, {}},
        {12, {7, 0, 2, 4, 0, 9, 0, 1.5, 0x14}, Vec({4, 9}), {}},
        {15, {7, 0, 2, 4, 0, 9, 0, 1.5, 0x14, 1, 2}, Vec({4, 9}), {1, 2}},
        {18, {7, 2, 4, 9, 1.5, 0x14, 1, 2}, Vec({4, 9}), {1, 2}},
    };
    for (const Case& c : cases) {
        TQxMidSurfaceTagFields back;
        EXPECT_TRUE(RestoreValues(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_name, N(7)) << c.version;
        EXPECT_EQ(back.m_names, c.names) << c.version;
        EXPECT_EQ(back.m_offset, 1.5) << c.version;
        EXPECT_EQ(back.m_flags, 0x14u) << c.version;
        EXPECT_TRUE(back.m_rimFaceBreakUp == c.rim) << c.version;
    }
    // A count of zero or below means no names follow, so the next word is read as the offset.
    for (int n : {0, -3}) {
        TQxThickenTagFields none;
        EXPECT_TRUE(RestoreValues(none, {7, n, 1.5, 0x14, 1, 2}, 18));
        EXPECT_TRUE(none.m_names.empty());
    }
    // The count promises far more names than the single one stored, and the restore must end in an
    // exception.
    TQxThickenTagFields corrupt;
    EXPECT_ANY_THROW(RestoreValues(corrupt, {7, 0x7FFFFFFF, 4}, 18));
}

TEST_F(ThickenTags, ShellLayoutsByVersion) {
    TQxShellTagFields shell;
    shell.m_faceName = N(7);
    shell.m_flags = 2;
    shell.m_thickness = 2.5;
    shell.m_localOperation = true;
    KRV::save_stream out;
    {
        KRV::stream_scope scope(out);
        shell.save_fields();
    }
    const std::vector<unsigned char> bytes = out.take_bytes();
    // Reading word by word pins the order itself; a save and restore pair that swapped two fields
    // on both sides would still agree with each other. The result 7, 2.5, 1, 2 is also the version
    // 18 row below.
    KRV::restore_stream in(bytes.data(), bytes.size());
    // Stream order: face name, thickness, local-operation flag, flags.
    EXPECT_EQ(in.get_int(KRV::value_kind::int_value), 7);
    EXPECT_EQ(in.get_real(), 2.5);
    EXPECT_EQ(in.get_int(KRV::value_kind::int_value), 1);
    EXPECT_EQ(in.get_int(KRV::value_kind::int_value), 2);

    host->SetAnswer("GetMatchingEqualityTolerance", 1e-6);
    struct Case {
        int version;
        std::vector<facemod_test::Value> stored;
        double thickness;
        bool local;
        std::uint32_t flags;
    };
    // Before 3 the flags follow from the thickness: at most the tolerance is the default one.
    const Case cases[] = {
        {0, {7, 0}, 0.0, false, 3},
        {1, {7, 0, 1e-6}, 1e-6, false, 3},
        {2, {7, 0, 2.5, 1}, 2.5, true, 1},
        {3, {7, 0, 2.5, 0, 2}, 2.5, false, 2},
        {18, {7, 2.5, 1, 2}, 2.5, true, 2},
    };
    for (const Case& c : cases) {
        TQxShellTagFields back;
        EXPECT_TRUE(RestoreValues(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_faceName, N(7)) << c.version;
        EXPECT_EQ(back.m_thickness, c.thickness) << c.version;
        EXPECT_EQ(back.m_localOperation, c.local) << c.version;
        EXPECT_EQ(back.m_flags, c.flags) << c.version;
    }
}

TEST_F(ThickenTags, SettersRecordForUndoAndShellTolerance) {
    const auto faces = Of(api_get_faces);
    TQxThickenTagAttrib* thicken = nullptr;
    TQxShellTagAttrib* shell = nullptr;
    // Creation gets a step of its own, so that undoing one step later takes back the setters and
    // leaves both tags in place.
    Step([&] {
        thicken = Offset<TQxThickenTagAttrib>(faces[0], Vec({4}));
        shell = new TQxShellTagAttrib(faces[1], Id(5), N(7), 3, 2.5, false);
    });
    // Both setters run in one step and are undone together. Clearing the unique-face flag removes
    // 0x1, which takes 3 to 2.
    Step([&] {
        thicken->SetOffset(4.0);
        shell->ClearUniqueFaceFlag();
    });
    EXPECT_EQ(thicken->GetOffset(), 4.0);
    EXPECT_EQ(shell->GetFlags(), 2u);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(thicken->GetOffset(), 1.0);
    EXPECT_EQ(shell->GetFlags(), 3u);
    EXPECT_EQ(Mismatch(), "");

    // Thicknesses at most the tolerance apart are equal.
    host->SetAnswer("GetMatchingEqualityTolerance", 0.5);
    // Against the thickness 2.5, 3.0 is exactly 0.5 away and still equal, while 3.25 is 0.75 away
    // and is not. These values are exact in binary, so the limit itself is tested without
    // rounding.
    auto* near = new TQxShellTagAttrib(faces[2], Id(5), N(7), 3, 3.0, false);
    auto* far = new TQxShellTagAttrib(faces[3], Id(5), N(7), 3, 3.25, false);
    EXPECT_TRUE(shell->IsEqual(near));
    EXPECT_FALSE(shell->IsEqual(far));
}
