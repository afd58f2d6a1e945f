/*
 * Tests the thread attribute of a face: restoring its fields from records of several format
 * versions, saving it with a model, and its reactions to split, merge, copy, transform and
 * geometry replacement. StoredThread writes a record by hand in the layout of a chosen version,
 * and the restore reads it back, so old layouts are covered although the current code no longer
 * writes them. Live attributes come from Make, which joins the values of Ansi and Display with a
 * tapped hole and a data version. The host stands for the application; its answers decide custom
 * designations, matrices and whether a geometry replacement is accepted.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <string>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/AttribVisitor.h"
#include "attributes/EdgeCurveAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "name/Scopes.h"
#include "platform/geometry/PdGeMatrix3d.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/kernel/Topology.h"
#include "platform/system/CodePage.h"

namespace {

using attrib_test::Id;

// The object comes back through the last argument of make as a bare pointer, which Make passes
// straight on to the attribute. The remaining texts are distinct letters, so that values put in
// the wrong place would show.
KRVTQxAnsiThreadInfo* Ansi(const std::wstring& pitch = L"1/4-20 UNC", bool metric = false) {
    KRVTQxAnsiThreadInfo* made = nullptr;
    KRVTQxAnsiThreadInfo::make(L"Tab", L"1/4", pitch, L"", L"20", true, L"2B", L"a", L"b", L"c", L"d", L"e", L"f",
                               L"g", true, true, metric, made);
    return made;
}

// The word 0x8 makes the thread valid for display, and marking the additional root point adds
// 0x10. Both calls for that point are needed, because an unmarked point reads back as the default
// one.
KRVTQxThreadDisplayInfo* Display() {
    auto* d = new KRVTQxThreadDisplayInfo(0.5, 0.25, KRVTQxThreadDisplayInfo::eThreadStyle1, PdGePoint3d(1, 2, 3),
                                          PdGePoint3d(4, 5, 6), 0x8u);
    d->SetAdditionalRootPoint(PdGePoint3d(7, 8, 9));
    d->SetAdditionalRootPointExists();
    return d;
}

// Text is stored as code page bytes, so the length written is the byte count after conversion and
// not the number of wide characters.
void WriteText(const std::wstring& text) {
    const std::string bytes = dwtq_sys::WideCharToMultiByte(text);
    write_string(bytes.data(), static_cast<int>(bytes.size()));
}

// One stored record of the thread fields as a model of attribute-format `version` holds it.
struct StoredThread {
    // The defaults describe an ANSI record of version 21. A test changes only the members it is
    // about, and Bytes lays the record out to match.
    int version = 21;
    int kind = 1;
    int style = 1;
    std::wstring pitch = L"1/4-20 UNC";
    std::uint32_t threadFlags = KRVTQxThreadInfo::eRightHanded;
    int standardHole = 1;

    // The order of the writes is the format and must mirror what restore_fields reads. Version 11
    // brings the additional root point and the tail with the tapped hole, 14 the raw texts, and 21
    // two more NPT texts. A kind other than 1 or 2 gets no block of its own.
    std::vector<unsigned char> Bytes() const {
        KRV::save_stream out;
        {
            // The write functions take no stream argument and go to the one the scope selects. The
            // inner block ends that scope before the bytes are taken.
            KRV::stream_scope scope(out);
            write_real(0.5);
            write_real(0.25);
            write_int(style);
            write_position(KRV::position(1, 2, 3));
            write_position(KRV::position(4, 5, 6));
            write_long(0x18);  // valid for display, additional root point
            if (version >= 11) write_position(KRV::position(7, 8, 9));
            write_int(kind);
            WriteText(L"1/4");
            WriteText(pitch);
            write_long(static_cast<std::int32_t>(threadFlags));
            WriteText(L"Tab");
            if (version >= 14) WriteText(L"RC");
            WriteText(L"10");
            // The hole word is stored apart from the thread flags, so a test can make the two
            // disagree.
            write_int(standardHole);
            if (kind == 1) {
                WriteText(L"2B");
                if (version >= 14) WriteText(L"R");
                for (const wchar_t* s : {L"M0", L"M1", L"P0", L"P1", L"m0", L"m1", L"T"}) WriteText(s);
            } else if (kind == 2) {
                // Numbered texts n0 to n14 tie each NPT value to its position: the outside pipe
                // diameter must come back as n0 and the basic minor diameter as n14.
                for (int i = 0; i < 15; ++i) WriteText(L"n" + std::to_wstring(i));
                if (version >= 21) {
                    WriteText(L"TD");
                    WriteText(L"TA");
                }
            }
            // The feature identifier is a count of 1 followed by one pair, 9 and -1, which must
            // restore as Id(9).
            write_int(1);
            write_int(9);
            write_int(-1);
            if (version >= 11) {
                // Hole centre, hole normal and data version. Older records end before them, so the
                // centre restores as the origin and the data version as 0.
                write_position(KRV::position(1, 1, 1));
                write_vector(KRV::vector3d(0, 0, 1));
                write_int(3);
            }
        }
        return out.take_bytes();
    }

    // Restores `fields` from the record; answers whether the whole record was read.
    bool RestoreInto(TQxThreadFields& fields) const {
        const std::vector<unsigned char> bytes = Bytes();
        KRV::restore_stream in(bytes.data(), bytes.size());
        KRV::stream_scope scope(in);
        fields.restore_fields(version);
        // Checking for the end catches a reader that skips trailing fields, even when the values
        // it did read are right.
        return in.at_end();
    }
};

// Turns the kernel's transform into the matrix, as the application does.
class MatrixHost : public TQxRecordingHost {
public:
    bool make_matrix3d(const KRV::transf& t, PdGeMatrix3d& m) override {
        // The base class runs first so that the call is still recorded, then its matrix is
        // replaced. Only the scale factor is used; a rotation or translation in t would be lost.
        TQxRecordingHost::make_matrix3d(t, m);
        m.setToScaling(t.scale());
        return true;
    }
};

class Threads : public attrib_test::NamedBlock {
protected:
    // The data version defaults to 0, and feature tags are prepended only from 2 on, so tests that
    // need this pass the version explicitly. Two calls with the same identifier and version give
    // equal attributes.
    TQxThreadAttrib* Make(ENTITY* owner, const KRVTQxFeatureIdentifier& id = Id(5), std::uint8_t version = 0) {
        auto* a = new TQxThreadAttrib(owner, Display(), Ansi(), id);
        a->SetTappedHoleInfo(KRVTQxTappedHoleInfo(PdGePoint3d(1, 1, 1), PdGeVector3d(0, 0, 1)));
        a->SetAttributeVersionNumber(version);
        return a;
    }
    static int Count(ENTITY* e) {
        ENTITY_LIST list;
        TQxThreadAttrib::GetThreadAttribs(e, list);
        return list.count();
    }
};

} // namespace

TEST_F(Threads, RestoresEveryStoredLayout) {
    struct Case {
        int version;
        int kind;
        bool additionalRoot; // field 7, and the tapped hole with the data version
        bool rawFields;      // raw custom designation and raw TPI-or-pitch stored
        bool nptTail;        // tap drill diameter and taper angle stored
    };
    // The versions sit on both sides of each layout change: 10 and 11, 13 and 14, 20 and 21. Kind
    // 1 has the same layout at 20 and 21, as only NPT records grow there.
    const Case cases[] = {
        {10, 1, false, false, false}, {11, 1, true, false, false}, {13, 1, true, false, false},
        {14, 1, true, true, false},   {20, 1, true, true, false},  {21, 1, true, true, false},
        {10, 2, false, false, false}, {13, 2, true, false, false}, {14, 2, true, true, false},
        {20, 2, true, true, false},   {21, 2, true, true, true},
    };
    for (const Case& c : cases) {
        const std::string what = "version " + std::to_string(c.version) + " kind " + std::to_string(c.kind);
        StoredThread stored;
        stored.version = c.version;
        stored.kind = c.kind;
        TQxThreadFields f;
        ASSERT_TRUE(stored.RestoreInto(f)) << what;
        ASSERT_TRUE(f.m_display && f.m_thread) << what;
        EXPECT_EQ(f.m_display->GetThreadAxialPitch(), 0.5) << what;
        EXPECT_EQ(f.m_display->GetFlags(), 0x18u) << what;
        EXPECT_EQ(f.m_display->GetAdditionalRootPoint(), c.additionalRoot ? PdGePoint3d(7, 8, 9) : PdGePoint3d()) << what;
        EXPECT_EQ(f.m_tappedHole.GetHoleCenterPoint(), c.additionalRoot ? PdGePoint3d(1, 1, 1) : PdGePoint3d()) << what;
        EXPECT_EQ(f.m_dataVersion, c.additionalRoot ? 3 : 0) << what;
        EXPECT_TRUE(f.m_featureId == Id(9)) << what;
        EXPECT_EQ(f.m_thread->GetRawCustomThreadDesignation(), c.rawFields ? L"RC" : L"") << what;
        EXPECT_EQ(f.m_thread->GetThreadDepth(), L"10") << what;
        EXPECT_EQ(f.m_thread->GetTabName(), L"Tab") << what;
        EXPECT_TRUE(f.m_thread->isStandardHole()) << what;
        EXPECT_TRUE(f.m_thread->isRightHanded()) << what;
        if (c.kind == 1) {
            auto& ansi = static_cast<const KRVTQxAnsiThreadInfo&>(*f.m_thread);
            ASSERT_TRUE(f.m_thread->isAnsiThread()) << what;
            // Records before 14 hold no raw value, so it is derived from the pitch text: "1/4-20
            // UNC" gives 20.
            EXPECT_EQ(ansi.GetRawTPIorPitch(), c.rawFields ? L"R" : L"20") << what;
            EXPECT_EQ(ansi.GetMajorDiameterMin(), L"M0") << what;
            EXPECT_EQ(ansi.GetMinorDiameterMax(), L"m1") << what;
            EXPECT_EQ(ansi.GetTapDrillDiameter(), L"T") << what;
            EXPECT_EQ(ansi.GetClass(), L"2B") << what;
        } else {
            auto& npt = static_cast<const KRVTQxNptThreadInfo&>(*f.m_thread);
            ASSERT_TRUE(f.m_thread->isNPTThread()) << what;
            EXPECT_EQ(npt.GetOutsidePipeDiameter(), L"n0") << what;
            EXPECT_EQ(npt.GetBasicMinorDiameter(), L"n14") << what;
            // Before version 21 these two values are not in the record, and the restore fills in
            // 0.25 and 1.79 itself.
            EXPECT_EQ(npt.GetTapDrillDiameter(), c.nptTail ? L"TD" : L"0.25") << what;
            EXPECT_EQ(npt.GetTaperAngle(), c.nptTail ? L"TA" : L"1.79") << what;
        }
    }
}

TEST_F(Threads, OlderRecordsDeriveTheRawTPIAndTheStoredStyleAndHoleWordsAreRead) {
    struct Case {
        std::wstring pitch;
        std::uint32_t flags;
        std::wstring raw;
        bool tpiFlag;
    };
    const std::uint32_t metric = KRVTQxThreadInfo::eMetric;
    // The number is taken after the dash, or after the x for metric threads, and ends where the
    // number ends: "1/4-2,5x" gives "2,5". Without a separator "M10" and "32" are kept whole.
    // "UNC" has no number, so the raw value is empty and the TPI flag is cleared although it was
    // stored as set.
    const Case cases[] = {
        {L"1/4-20 UNC", 0, L"20", true},
        {L"M10x1.5", metric, L"1.5", false},
        {L"M10", metric, L"M10", false},
        {L"32", 0, L"32", true},
        {L"1/4-2,5x", 0, L"2,5", true},
        {L"UNC", KRVTQxThreadInfo::eTPIforPitchInfo, L"", false},
    };
    for (const Case& c : cases) {
        StoredThread stored;
        stored.version = 13;
        stored.pitch = c.pitch;
        stored.threadFlags = c.flags;
        TQxThreadFields f;
        ASSERT_TRUE(stored.RestoreInto(f));
        auto& ansi = static_cast<const KRVTQxAnsiThreadInfo&>(*f.m_thread);
        EXPECT_EQ(ansi.GetRawTPIorPitch(), c.raw) << std::string(c.pitch.begin(), c.pitch.end());
        EXPECT_EQ(ansi.UseTPIforPitchInfo(), c.tpiFlag) << std::string(c.pitch.begin(), c.pitch.end());
    }

    // A style the attribute does not store reads as 0; the hole word sets or clears 0x40.
    StoredThread odd;
    // The stored flags say standard hole while the hole word is 2. The hole word wins and the flag
    // is cleared, just as a word of 1 sets it in the layout test although the flags there lack it.
    odd.style = 5;
    odd.standardHole = 2;
    odd.threadFlags = KRVTQxThreadInfo::eStandardHole;
    TQxThreadFields f;
    ASSERT_TRUE(odd.RestoreInto(f));
    EXPECT_EQ(f.m_display->GetThreadStyle(), KRVTQxThreadDisplayInfo::eThreadStyle0);
    EXPECT_FALSE(f.m_thread->isStandardHole());
}

TEST_F(Threads, OlderRecordsAskTheApplicationForTheCustomDesignation) {
    StoredThread stored;
    // Version 13 is below 14, so the record carries no raw designation and the restore has to ask
    // the host.
    stored.version = 13;
    TQxThreadFields f;
    ASSERT_TRUE(stored.RestoreInto(f));
    EXPECT_EQ(f.m_thread->GetRawCustomThreadDesignation(), L"");  // no answer, no family

    host->SetAnswer("GetCustomThreadDesignation", std::wstring(L"Custom"));
    ASSERT_TRUE(stored.RestoreInto(f));
    EXPECT_EQ(f.m_thread->GetRawCustomThreadDesignation(), L"Custom");
    // An answer equal to the record's own pitch text is no custom designation and is stored as
    // empty. Restoring into the same fields again also shows that the earlier "Custom" is
    // replaced.
    host->SetAnswer("GetCustomThreadDesignation", std::wstring(L"1/4-20 UNC"));  // the standard one
    ASSERT_TRUE(stored.RestoreInto(f));
    EXPECT_EQ(f.m_thread->GetRawCustomThreadDesignation(), L"");

    // An empty answer asks again under the tab's family name.
    host->ClearAnswer("GetCustomThreadDesignation");
    host->SetAnswer("GetThreadFamilyName", std::wstring(L"Family"));
    // Clearing the recorded calls keeps the restores above out of the count. The two calls
    // expected are the one for the tab name and the one for the family name.
    host->ClearCalls();
    EXPECT_EQ(TQxThreadDerivation::RawCustomDesignation(L"Tab", L"M10"), L"");
    EXPECT_EQ(host->CallCount("GetCustomThreadDesignation"), 2u);
}

TEST_F(Threads, AnUnknownKindFailsTheRestoreAndLeavesTheFields) {
    StoredThread stored;
    // Neither block in Bytes matches kind 3, and the restore has no thread type to build from it.
    stored.kind = 3;
    TQxThreadFields f;
    // The value 7 differs from the 3 in the record, so it would show if fields were assigned
    // before the failure. The restore must commit its results only once everything has been read.
    f.m_dataVersion = 7;
    EXPECT_THROW(stored.RestoreInto(f), vorn_exception);
    EXPECT_FALSE(f.m_thread);
    EXPECT_EQ(f.m_dataVersion, 7);
}

TEST_F(Threads, SavedAndRestoredWithTheModel) {
    TQxThreadAttrib* a = Make(faces[0], Id({5, 6}), 2);
    a->GetThreadInfo()->SetRawCustomThreadDesignation(L"\u00e9t\u20ac");  // beyond ASCII, inside the code page
    new TQxThreadAttrib(faces[1], nullptr, nullptr, Id(1));              // without thread: not saved
    BODY* restored = attrib_test::SavedAndRestored(body);
    ASSERT_NE(restored, nullptr);
    int found = 0;
    for (FACE* f = restored->lump()->shell()->face(); f != nullptr; f = f->next())
        for (TQxThreadAttrib* r = TQxThreadAttrib::FindOn(f); r != nullptr; r = TQxThreadAttrib::FindNextOn(r)) {
            ++found;
            EXPECT_TRUE(r->IsEqualThread(*a));
            EXPECT_EQ(r->GetThreadInfo()->GetRawCustomThreadDesignation(), L"\u00e9t\u20ac");
            EXPECT_EQ(r->GetThreadDisplayInfo()->GetAdditionalRootPoint(), PdGePoint3d(7, 8, 9));
        }
    EXPECT_EQ(found, 1);
    // The restored body is separate from the fixture's own, so the test removes it itself.
    restored->lose();
}

TEST_F(Threads, SplitAndMergeAddNoSecondEqualAttribute) {
    TQxThreadAttrib* a = Make(faces[0]);
    Make(faces[1]);                 // equal
    Make(faces[2], Id(6));          // another feature
    // An equal attribute already on the target suppresses the new one. faces[2] holds one for
    // another feature, which does not count as equal, so it ends up with two.
    a->split_owner(faces[1]);
    EXPECT_EQ(Count(faces[1]), 1);
    a->split_owner(faces[2]);
    ASSERT_EQ(Count(faces[2]), 2);
    // FindOn returns the attribute just added, ahead of the one with Id(6). The pointer checks
    // that follow make sure the thread values were duplicated, since sharing them would tie the
    // two attributes together.
    TQxThreadAttrib* split = TQxThreadAttrib::FindOn(faces[2]);
    EXPECT_TRUE(split->IsEqualThread(*a));
    EXPECT_NE(split->GetThreadInfo(), a->GetThreadInfo());
    EXPECT_NE(split->GetThreadDisplayInfo(), a->GetThreadDisplayInfo());

    // With false the attribute stays where it is. With true it moves to the given face unless an
    // equal one is there: it stays off faces[1] and moves to faces[3].
    a->merge_owner(faces[1], false);
    EXPECT_EQ(a->owner(), faces[0]);
    a->merge_owner(faces[1], true);  // the survivor has an equal one
    EXPECT_EQ(a->owner(), faces[0]);
    EXPECT_EQ(Count(faces[1]), 1);
    a->merge_owner(faces[3], true);
    EXPECT_EQ(a->owner(), faces[3]);

    // A copy always receives one, with its own thread values.
    a->copy_owner(faces[1]);
    EXPECT_EQ(Count(faces[1]), 2);
    EXPECT_EQ(is_TQxThreadAttrib(a), true);
    EXPECT_EQ(is_TQxThreadAttrib(faces[0]), false);
}

TEST_F(Threads, WithoutThreadInformationNothingBreaks) {
    // Null thread and display information is a valid state. It makes the attribute unsavable, but
    // split and copy still have to work and carry the nulls over.
    auto* bare = new TQxThreadAttrib(faces[0], nullptr, nullptr, Id(5));
    TQxThreadAttrib* full = Make(faces[1], Id(5));
    EXPECT_FALSE(bare->savable());
    EXPECT_FALSE(bare->IsEqualThread(*full));
    EXPECT_FALSE(full->IsEqualThread(*bare));
    bare->split_owner(faces[2]);
    ASSERT_NE(TQxThreadAttrib::FindOn(faces[2]), nullptr);
    EXPECT_EQ(TQxThreadAttrib::FindOn(faces[2])->GetThreadInfo(), nullptr);
    // Two attributes that both lack thread information and share the feature identifier are equal;
    // one with and one without are not, from either side.
    EXPECT_TRUE(TQxThreadAttrib::FindOn(faces[2])->IsEqualThread(*bare));
    ENTITY_LIST list;
    // Both calls return a new attribute that the caller owns.
    delete bare->copy_data(list);
    delete bare->make_copy();
    const TQxThreadAttrib restored;
    EXPECT_EQ(restored.GetThreadInfo(), nullptr);
    EXPECT_EQ(restored.GetAttributeVersionNumber(), 0);
}

TEST_F(Threads, ScalingMovesThePointsAndScalesTheDisplay) {
    TagUtil::delete_tag_callbacks();
    auto* matrices = new MatrixHost;
    TagUtil::set_tag_callbacks(matrices);
    // The fixture's pointer must follow the new host, because answers set through the old one
    // would no longer reach the code under test.
    host = matrices;
    TQxThreadAttrib* a = Make(faces[0]);
    // The normal has length 2 on purpose. Scaling by 2 must still leave a unit normal, which is
    // why (0, 0, 1) is expected below.
    a->SetTappedHoleInfo(KRVTQxTappedHoleInfo(PdGePoint3d(1, 1, 1), PdGeVector3d(0, 0, 2)));
    ASSERT_TRUE(api_transform_entity(body, KRV::transf::scaling(2.0)).ok());
    const KRVTQxThreadDisplayInfo& d = *a->GetThreadDisplayInfo();
    // Lengths and points grow by the factor 2: the axial pitch goes from 0.5 to 1.0, the radial
    // depth from 0.25 to 0.5, and the start point from (1, 2, 3) to (2, 4, 6).
    EXPECT_DOUBLE_EQ(d.GetThreadAxialPitch(), 1.0);
    EXPECT_DOUBLE_EQ(d.GetThreadRadialDepth(), 0.5);
    PdGePoint3d start, end;
    d.GetClippingPlaneRootPoint(start, true);
    d.GetClippingPlaneRootPoint(end, false);
    EXPECT_EQ(start, PdGePoint3d(2, 4, 6));
    EXPECT_EQ(end, PdGePoint3d(8, 10, 12));
    EXPECT_EQ(d.GetAdditionalRootPoint(), PdGePoint3d(14, 16, 18));
    EXPECT_EQ(a->GetTappedHoleInfo().GetHoleCenterPoint(), PdGePoint3d(2, 2, 2));
    EXPECT_TRUE(a->GetTappedHoleInfo().GetHoleNormal().isEqualTo(PdGeVector3d(0, 0, 1)));

    // A geometry replacement the application accepts takes the thread off the display.
    a->replace_owner_geometry(faces[1]);
    EXPECT_TRUE(a->GetThreadDisplayInfo()->isValidForDisplay());
    matrices->SetAnswer("check_thread_replace_geom", true);
    a->replace_owner_geometry(faces[1]);
    EXPECT_FALSE(a->GetThreadDisplayInfo()->isValidForDisplay());
}

TEST_F(Threads, PrependOnlyFromDataVersionTwo) {
    KRVTQxFeatureTag tag;
    tag.push_back(KRVTQxFeatureId(1, 0xFFFFFFFFu));
    tag.push_back(KRVTQxFeatureId(5, 0xFFFFFFFFu));
    tag.push_back(KRVTQxFeatureId(6, 0xFFFFFFFFu));
    TQxThreadAttrib* old = Make(faces[0], Id(5), 1);
    // Data version 1 is below the limit, so both calls leave the identifier alone and the removal
    // reports false.
    old->PrependFeatureTag(tag);
    EXPECT_TRUE(old->GetFeatureIdentifier() == Id(5));
    EXPECT_FALSE(old->UnPrependFeatureTag(tag));

    TQxThreadAttrib* a = Make(faces[1], Id(5), 2);
    a->PrependFeatureTag(tag);
    // The tag goes in front of what is there: {1, 5, 6} before {5} gives {1, 5, 6, 5}.
    EXPECT_TRUE(a->GetFeatureIdentifier() == Id({1, 5, 6, 5}));
    // The identifier is now shorter than the tag. Its entries 1 and 5 match the start of {1, 5, 6}
    // and are both removed; on the empty identifier the next call has nothing to remove and
    // reports false.
    a->SetFeatureIdentifier(Id({1, 5}));
    EXPECT_TRUE(a->UnPrependFeatureTag(tag));  // a longer tag removes all that match
    EXPECT_TRUE(a->GetFeatureIdentifier().empty());
    EXPECT_FALSE(a->UnPrependFeatureTag(tag));
}

TEST_F(Threads, ThreadAndEdgeCurveAttributesVisitTheirOwnSlots) {
    struct Visitor : KRVTQxAttribVisitor {
        using KRVTQxAttribVisitor::Visit;
        void Visit(TQxThreadAttrib* a) override { thread = a; }
        void Visit(TQxEdgeCurveAttrib* a) override { edgeCurve = a; }
        TQxThreadAttrib* thread = nullptr;
        TQxEdgeCurveAttrib* edgeCurve = nullptr;
    } visitor;
    TQxThreadAttrib* a = Make(faces[0]);
    auto* e = new TQxEdgeCurveAttrib(edges[0], KRVTQxEmbeddedName(1), KRVTQxEmbeddedName(2));
    // Both pointers start as null, so an Accept that ends in the wrong overload leaves one of them
    // unset and the checks fail.
    a->Accept(&visitor);
    e->Accept(&visitor);
    EXPECT_EQ(visitor.thread, a);
    EXPECT_EQ(visitor.edgeCurve, e);
}
