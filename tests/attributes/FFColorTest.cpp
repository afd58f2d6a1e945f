/*
 * Checks colour records and the attribute that attaches them to model entities. The record tests
 * cover creation by type number, flag arithmetic and copying; the attribute tests cover what a
 * split, a copy and a merge do to the colour and its flags. The storage tests go from one field
 * block written to a stream up to a whole model whose saved bytes are altered. Expected colours
 * are written as Seen values and compared with the list ColorsOn gathers from an entity, so chain
 * order matters in those comparisons.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/StreamFixture.h"

#include <string>
#include <vector>

#include "attributes/FFColorAttrib.h"
#include "name/ColorInfo.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/kernel/Topology.h"

namespace {

using attrib_test::Id;
using Color = TQxFFColorAttrib;

// Returns null when the type number makes no colour, as with 0 or 3, so the flags are set only
// after the test for null. The caller owns the result until it passes it to an attribute or a
// field block.
KRVFFColorInfo* Info(unsigned short type, const std::wstring& name, std::uint32_t flags = 0) {
    KRVFFColorInfo* info = nullptr;
    KRVFFColorInfo::make(type, name, info);
    if (info != nullptr) info->SetFlag(flags);
    return info;
}

// A plain value copy of a colour record, so that expected lists can be written inline and compared
// without owning any records.
struct Seen {
    unsigned short type;
    std::wstring name;
    std::uint32_t flags;
    bool operator==(const Seen& o) const { return type == o.type && name == o.name && flags == o.flags; }
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    // Narrows the wide name one character at a time. That loses characters beyond a char, but it
    // affects only the text of a failure message, not the comparison.
    return os << "{type " << s.type << ", " << std::string(s.name.begin(), s.name.end()) << ", flags " << s.flags << "}";
}

// The colours on an entity in chain order.
std::vector<Seen> ColorsOn(const ENTITY* e) {
    std::vector<Seen> out;
    // Reads through GetInfo without a test for null, so it must not be called on an entity
    // carrying a colour attribute made without a record.
    for (const Color* c = Color::FindOn(e); c != nullptr; c = Color::FindNextOn(c))
        out.push_back({c->GetInfo()->GetFFColorType(), c->GetInfo()->GetColorName(), c->GetInfo()->GetFlags()});
    return out;
}

class FFColor : public attrib_test::NamedBlock {};

} // namespace

TEST(ColorInfo, MakeFlagsAndCopies) {
    struct Case {
        unsigned short type;
        bool made, face;
    };
    for (const Case& c : {Case{1, true, false}, Case{2, true, true}, Case{3, false, false}, Case{0, false, false}}) {
        KRVFFColorInfo* info = Info(2, L"old");  // make starts from null
        // make overwrites the pointer without deleting what it held, so the old record is kept
        // here and deleted by the test. For types 3 and 0 the pointer ends as null although it
        // started on a valid record.
        KRVFFColorInfo* kept = info;
        KRVFFColorInfo::make(c.type, L"Red", info);
        delete kept;
        ASSERT_EQ(info != nullptr, c.made) << c.type;
        if (info == nullptr) continue;
        EXPECT_EQ(info->GetFFColorType(), c.type);
        EXPECT_EQ(info->isFaceColor(), c.face);
        EXPECT_EQ(info->isFeatureColor(), !c.face);
        EXPECT_EQ(info->GetColorName(), L"Red");
        EXPECT_EQ(info->GetFlags(), 0u);
        delete info;
    }

    KRVFaceColorInfo face(L"Green");
    face.SetFlag(1);
    face.SetFlag(4);
    // SetFlag adds bits to those already set: 1 and then 4 give 5.
    EXPECT_EQ(face.GetFlags(), 5u);
    EXPECT_FALSE(face.IsFlagOn(2));
    // One shared bit is enough: 6 and 5 have bit 4 in common, so the answer is true, while 2 and 5
    // have none.
    EXPECT_TRUE(face.IsFlagOn(6));
    const KRVFaceColorInfo& same = face;
    // Assigning or duplicating a record onto itself must not empty the name before it is read. The
    // cast in the next line selects the call that takes the base class.
    face = same;
    face.Duplicate(static_cast<const KRVFFColorInfo&>(face));
    EXPECT_EQ(face.GetColorName(), L"Green");
    KRVFFColorInfo* copy = nullptr;
    KRVFFColorInfo::make(face, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isFaceColor());
    EXPECT_EQ(copy->GetColorName(), L"Green");
    EXPECT_EQ(copy->GetFlags(), 5u);
    delete copy;
    KRVFeatureColorInfo feature(L"Blue");
    feature.Duplicate(face);  // name and flags, not the kind
    EXPECT_EQ(feature.GetFlags(), 5u);
    EXPECT_EQ(feature.GetFFColorType(), 1);
}

TEST_F(FFColor, SplitAddsAColourOnlyWhereThePieceLacksIt) {
    auto* red = new Color(faces[0], Info(2, L"Red", 4), Id(3));
    // The piece gets the same type, name, flags and identifier but a record of its own, so either
    // attribute can go without taking the other's colour with it.
    red->split_owner(faces[1]);
    EXPECT_EQ(ColorsOn(faces[1]), (std::vector<Seen>{{2, L"Red", 4}}));
    EXPECT_TRUE(Color::FindOn(faces[1])->GetFeatureIdentifier() == Id(3));
    EXPECT_NE(Color::FindOn(faces[1])->GetInfo(), red->GetInfo());
    red->split_owner(faces[1]);
    EXPECT_EQ(ColorsOn(faces[1]).size(), 1u);

    struct Case {
        const char* what;
        unsigned short type;
        const wchar_t* name;
        std::uint32_t flags;
        bool added;
    };
    // Type, flags and the exact name, including letter case, decide whether the piece already has
    // the colour. The feature identifier does not: the first row carries Id(4) against Id(3) and
    // still counts as the same colour.
    const Case cases[] = {
        {"the same colour", 2, L"Red", 4, false},
        {"other flags", 2, L"Red", 5, true},
        {"another name", 2, L"red", 4, true},
        {"a feature colour", 1, L"Red", 4, true},
    };
    for (const Case& c : cases) {
        auto* there = new Color(faces[2], Info(c.type, c.name, c.flags), Id(4));
        red->split_owner(faces[2]);
        EXPECT_EQ(ColorsOn(faces[2]).size(), c.added ? 2u : 1u) << c.what;
        // The colours are gathered before any is removed, because the walk needs the current
        // attribute to find the next one.
        ENTITY_LIST all;
        for (Color* a = Color::FindOn(faces[2]); a != nullptr; a = Color::FindNextOn(a)) all.add(a);
        for (int i = 0; i < all.count(); ++i) all[i]->lose();
        (void)there;
    }
}

TEST_F(FFColor, CopyDropsTheFlagsAndMergeMovesOnlyWhenMergedAway) {
    auto* red = new Color(faces[0], Info(1, L"Red", 4), Id(3));
    red->copy_owner(faces[0]);  // its own owner: nothing
    EXPECT_EQ(ColorsOn(faces[0]).size(), 1u);
    // A copy starts with flags 0, whereas a split keeps the flags at 4.
    red->copy_owner(edges[0]);
    EXPECT_EQ(ColorsOn(edges[0]), (std::vector<Seen>{{1, L"Red", 0}}));

    red->merge_owner(faces[1], false);
    EXPECT_EQ(red->owner(), faces[0]);
    new Color(faces[1], Info(1, L"Blue"), Id(5));
    // The attribute itself moves to the other face and joins the colour already there, so the face
    // ends with two feature colours.
    red->merge_owner(faces[1], true);  // no test for a colour of the same type there
    EXPECT_EQ(red->owner(), faces[1]);
    EXPECT_EQ(ColorsOn(faces[1]).size(), 2u);
}

TEST_F(FFColor, CopiesAreDeepAndCopyingOntoItselfKeepsTheColour) {
    auto* red = new Color(faces[0], Info(2, L"Red", 4), Id(3));
    const KRVFFColorInfo* held = red->GetInfo();
    ENTITY_LIST list;
    // Called on the original instead of a fresh copy, so the attribute is its own source. It must
    // keep the very same record, neither replaced nor freed.
    red->copy_pointers_under_this(list);
    ASSERT_EQ(red->GetInfo(), held);
    EXPECT_EQ(red->GetInfo()->GetColorName(), L"Red");

    ENTITY* copy = nullptr;
    ASSERT_TRUE(api_copy_entity(body, copy).ok());
    const Color* copied = Color::FindOn(TQxListed<FACE>(copy, api_get_faces)[0]);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->GetInfo(), held);
    // Copying the whole body keeps the flags at 4, unlike copy_owner, and still gives the copy a
    // separate record.
    EXPECT_EQ(ColorsOn(copied->owner()), (std::vector<Seen>{{2, L"Red", 4}}));
    copy->lose();
}

TEST_F(FFColor, StoredForm) {
    TQxFFColorFields fields;
    fields.m_info = TQxOwnedColorInfo(Info(1, L"Blue", 3));
    fields.m_featureId = Id(12);
    KRV::save_stream out;
    {
        KRV::stream_scope scope(out);
        fields.save_fields();
    }
    // int type, long flags, the narrow name, the identifier's count and pairs.
    const std::vector<unsigned char> bytes = out.take_bytes();
    {
        KRV::restore_stream in(bytes.data(), bytes.size());
        EXPECT_EQ(in.get_int(KRV::value_kind::int_value), 1);
        EXPECT_EQ(in.get_int(KRV::value_kind::long_value), 3);
        EXPECT_EQ(in.get_string(), "Blue");
        EXPECT_EQ(in.get_int(KRV::value_kind::int_value), 1);
    }

    struct Case {
        const char* what;
        int type;
        std::string name;
        bool ok;
        Seen seen;
    };
    const Case cases[] = {
        {"feature colour", 1, "Blue", true, {1, L"Blue", 3}},
        {"face colour, a name beyond ASCII", 2, "Gr\xFCn \x80", true, {2, L"Gr\u00FCn \u20AC", 3}},
        {"unknown type", 3, "Blue", false, {}},
        {"type 0", 0, "Blue", false, {}},
    };
    for (const Case& c : cases) {
        KRV::save_stream record;
        record.put_int(KRV::value_kind::int_value, c.type);
        record.put_int(KRV::value_kind::long_value, 3);
        record.put_string(c.name.data(), static_cast<std::int32_t>(c.name.size()));
        // One identifier entry: the count 1 followed by the pair 12 and -1, which must restore as
        // Id(12).
        for (int v : {1, 12, -1}) record.put_int(KRV::value_kind::int_value, v);
        const std::vector<unsigned char> stored = record.take_bytes();
        KRV::restore_stream in(stored.data(), stored.size());
        KRV::stream_scope scope(in);
        TQxFFColorFields back;
        if (!c.ok) {
            EXPECT_THROW(back.restore_fields(38), vorn_exception) << c.what;
            // After the exception the block holds no colour, so a failed restore leaves nothing
            // half built.
            EXPECT_EQ(back.m_info.get(), nullptr) << c.what;
            continue;
        }
        back.restore_fields(38);
        ASSERT_NE(back.m_info.get(), nullptr) << c.what;
        const KRVFFColorInfo& info = *back.m_info.get();
        EXPECT_EQ((Seen{info.GetFFColorType(), info.GetColorName(), info.GetFlags()}), c.seen) << c.what;
        EXPECT_TRUE(back.m_featureId == Id(12)) << c.what;
        EXPECT_TRUE(in.at_end()) << c.what;
    }
}

TEST_F(FFColor, SavedWithTheModelAndAnUnknownTypeFailsTheRestore) {
    new Color(faces[0], Info(2, L"Red", 4), Id(3));
    new Color(faces[0], Info(1, L"Blue"), Id(4));
    new Color(faces[1], nullptr, Id(5));  // no colour: nothing to write
    std::vector<unsigned char> bytes;
    ENTITY* back = SavedAndRestoredModel(body, &bytes);
    ASSERT_NE(back, nullptr);
    const std::vector<FACE*> restored = TQxListed<FACE>(back, api_get_faces);
    // The colour added second comes first in the restored chain, so the expected list is in the
    // reverse of creation order.
    EXPECT_EQ(ColorsOn(restored[0]), (std::vector<Seen>{{1, L"Blue", 0}, {2, L"Red", 4}}));
    EXPECT_EQ(Color::FindOn(restored[1]), nullptr);
    back->lose();

    // The same model with the face colour's type byte turned to 3.
    std::vector<unsigned char> bad = bytes;
    const std::string red = "Red";
    // Searching for narrow bytes works because the name is stored as a narrow string.
    auto at = std::search(bad.begin(), bad.end(), red.begin(), red.end());
    ASSERT_NE(at, bad.end());
    // Before the name: the kind byte and 4-byte length of the string, the long (kind + 4),
    // then the int's value.
    auto type = at - 4 - 1 - 4 - 1 - 4;
    // Confirms that the backward steps landed on the face colour's type before it is overwritten.
    // The value's low byte comes first, so 2 stands in this byte; a change of the record layout
    // would stop the test here.
    ASSERT_EQ(*type, 2);
    *type = 3;
    ENTITY_LIST none;
    // One bad colour record makes the whole restore fail, and no entity is handed back.
    EXPECT_FALSE(api_restore_entity_list(bad.data(), bad.size(), none).ok());
    EXPECT_EQ(none.count(), 0);
}
