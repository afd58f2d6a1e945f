/*
 * Saves the thread data of a face, rebuilds it from records of several format versions, and
 * carries it along when the owning entity is split, copied, merged, transformed or given new
 * geometry. save_fields and restore_fields must agree on the order of values; for older records
 * the restore derives what is absent through TQxThreadDerivation or falls back to defaults. Split
 * and copy end in DuplicateOnto, merge moves the attribute itself, and transforms and geometry
 * changes edit the fields through Modify. AlreadyOn, built on IsEqualThread, keeps splits and
 * merges from piling up equal threads on one entity.
 */
#include "attributes/ThreadAttrib.h"

#include <array>
#include <memory>
#include <string>

#include "attributes/AttribVisitor.h"
#include "attributes/TagAttrib.h"
#include "name/NameStreams.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGeMatrix3d.h"
#include "platform/kernel/KernelError.h"
#include "platform/system/CodePage.h"

template <>
KRVTQxThreadDisplayInfo* TQxOwnedThreadValue<KRVTQxThreadDisplayInfo>::Clone(const KRVTQxThreadDisplayInfo* value) {
    // The copy constructor keeps the whole flags word, whereas KRVTQxThreadDisplayInfo::make keeps
    // four flags only.
    return value == nullptr ? nullptr : new KRVTQxThreadDisplayInfo(*value);
}

template <>
KRVTQxThreadInfo* TQxOwnedThreadValue<KRVTQxThreadInfo>::Clone(const KRVTQxThreadInfo* value) {
    // The ANSI and NPT classes derive from KRVTQxThreadInfo, so copying through the base type here
    // would slice them; the factory makes the copy instead. It stays null for a null value.
    KRVTQxThreadInfo* copy = nullptr;
    if (value != nullptr) KRVTQxThreadInfo::make(*value, copy);
    return copy;
}

namespace {

// Both kind numbers are part of the stored form: changing one makes existing records unreadable. 0
// is what save_fields writes for neither kind.
constexpr std::int32_t c_ansiKind = 1;
constexpr std::int32_t c_nptKind = 2;
constexpr std::uint32_t c_displayValid = KRVTQxThreadDisplayInfo::eValidForDisplay;

// Strings are stored narrowed by the code page, so that the bytes never depend on the
// machine or on sizeof(wchar_t).
void WriteText(const std::wstring& text) {
    const std::string bytes = dwtq_sys::WideCharToMultiByte(text);
    write_string(bytes.data(), static_cast<int>(bytes.size()));
}

std::wstring ReadText() {
    // The stored length delimits the text, so the conversion does not rely on a terminator. The
    // buffer is owned here and freed once the wide string is built.
    int length = 0;
    std::unique_ptr<char[]> bytes(read_string(length));
    return dwtq_sys::MultiByteToWideChar(std::string_view(bytes.get(), static_cast<std::size_t>(length)));
}

void WritePoint(const PdGePoint3d& p) { write_position(KRV::position(p.x, p.y, p.z)); }
PdGePoint3d ReadPoint() {
    const KRV::position p = read_position();
    return PdGePoint3d(p.x(), p.y(), p.z());
}

// The stored strings of each kind, in stored order.
constexpr std::size_t c_ansiTexts = 9;
// The last two NPT strings are in the record only from version 21 on; restore_fields counts on
// them being last.
constexpr std::size_t c_nptTexts = 17;

// The restore reads these by position: class, raw TPI or pitch, then seven diameters. Reordering
// the list would swap values silently, since all of them are plain strings.
std::array<std::wstring, c_ansiTexts> AnsiTexts(const KRVTQxAnsiThreadInfo& t) {
    return {t.GetClass(),           t.GetRawTPIorPitch(),    t.GetMajorDiameterMin(),
            t.GetMajorDiameterMax(), t.GetPitchDiameterMin(), t.GetPitchDiameterMax(),
            t.GetMinorDiameterMin(), t.GetMinorDiameterMax(), t.GetTapDrillDiameter()};
}

// Index 15 is the tap drill diameter and index 16 the taper angle, the two that restore_fields
// replaces with defaults for records below version 21.
std::array<std::wstring, c_nptTexts> NptTexts(const KRVTQxNptThreadInfo& t) {
    return {t.GetOutsidePipeDiameter(),    t.GetThreadsPerInch(),          t.GetExtPitchDiameter(),
            t.GetHeightEngagementLength(), t.GetHeightEngagementDiameter(), t.GetEffectiveLength(),
            t.GetEffectiveLengthDiameter(), t.GetWrenchMakeUpLength(),      t.GetWrenchMakeUpDiameter(),
            t.GetVanishThread(),           t.GetOverallLengthExt(),         t.GetNominalPerfectExtLength(),
            t.GetNominalPerfectExtDiameter(), t.GetThreadHeight(),          t.GetBasicMinorDiameter(),
            t.GetTapDrillDiameter(),       t.GetTaperAngle()};
}

// Clears all bits first, so that flags set by a factory do not survive next to the stored ones.
void ReplaceFlags(KRVTQxThreadInfo& thread, std::uint32_t flags) {
    thread.UnsetFlag(0xFFFFFFFFu);
    thread.SetFlag(flags);
}

} // namespace

// ---- stored form

void TQxThreadFields::save_fields() const {
    // A missing display is written as a default one to keep the record layout fixed. After a
    // restore the attribute therefore has a display object with zero pitch, depth and flags, not a
    // null one.
    const KRVTQxThreadDisplayInfo display = m_display ? *m_display : KRVTQxThreadDisplayInfo();
    write_real(display.GetThreadAxialPitch());
    write_real(display.GetThreadRadialDepth());
    const std::int32_t style = display.GetThreadStyle();
    // Styles other than 1 and 2 are stored as 0; the restore applies the same mapping to what it
    // reads.
    write_int(style == 1 || style == 2 ? style : 0);
    PdGePoint3d start, end;
    display.GetClippingPlaneRootPoint(start, true);
    display.GetClippingPlaneRootPoint(end, false);
    WritePoint(start);
    WritePoint(end);
    write_long(static_cast<std::int32_t>(display.GetFlags()));
    // Without flag 0x10 the getter answers the origin, so that is what gets stored, whatever point
    // the object holds.
    WritePoint(display.GetAdditionalRootPoint());

    // An attribute without thread information is not savable; should one be written
    // anyway, it carries a kind no restore accepts rather than a record it misreads.
    const KRVTQxThreadInfo* thread = m_thread.get();
    const bool ansi = thread != nullptr && thread->isAnsiThread();
    const bool npt = thread != nullptr && thread->isNPTThread();
    // The kind decides which strings follow, so it has to precede them. With 0 the whole thread
    // block is left out.
    write_int(ansi ? c_ansiKind : npt ? c_nptKind : 0);
    if (ansi || npt) {
        WriteText(thread->GetNominalDiameter());
        WriteText(thread->GetPitch());
        write_long(static_cast<std::int32_t>(thread->GetFlags()));
        WriteText(thread->GetTabName());
        WriteText(thread->GetRawCustomThreadDesignation());
        WriteText(thread->GetThreadDepth());
        // The hole kind is stored as 1 for standard and 2 for custom, not as a boolean.
        write_int(thread->isStandardHole() ? 1 : 2);
        if (ansi)
            for (const std::wstring& s : AnsiTexts(static_cast<const KRVTQxAnsiThreadInfo&>(*thread))) WriteText(s);
        else
            for (const std::wstring& s : NptTexts(static_cast<const KRVTQxNptThreadInfo&>(*thread))) WriteText(s);
    }
    write_feature_identifier(m_featureId);
    // From here to the end of the record the values are read back only for version 11 and later.
    WritePoint(m_tappedHole.GetHoleCenterPoint());
    const PdGeVector3d& n = m_tappedHole.GetHoleNormal();
    write_vector(KRV::vector3d(n.x, n.y, n.z));
    write_int(m_dataVersion);
}

void TQxThreadFields::restore_fields(int version) {
    // Everything is read into locals first: a failed read leaves the fields as they were.
    const double axialPitch = read_real();
    const double radialDepth = read_real();
    const int storedStyle = read_int();
    const auto style = static_cast<KRVTQxThreadDisplayInfo::EThreadStyle>(storedStyle == 1 || storedStyle == 2 ? storedStyle : 0);
    const PdGePoint3d start = ReadPoint();
    const PdGePoint3d end = ReadPoint();
    const auto displayFlags = static_cast<std::uint32_t>(read_long());
    // The holder owns the new display at once, so an exception in a later read frees it.
    TQxOwnedThreadValue<KRVTQxThreadDisplayInfo> display(
        new KRVTQxThreadDisplayInfo(axialPitch, radialDepth, style, start, end, displayFlags));
    // Whether this point counts is decided by flag 0x10 in the flags already read; older records
    // have no point here, and reading one would shift everything after it.
    if (version >= 11) display->SetAdditionalRootPoint(ReadPoint());

    const std::int32_t kind = read_int();
    // Kind 0 fails here too, before any string is read and with the fields still untouched.
    if (kind != c_ansiKind && kind != c_nptKind) sys_error(KRV_ERR_STREAM_BAD_VALUE, "unknown thread kind");
    const std::wstring nominal = ReadText();
    const std::wstring pitch = ReadText();
    auto threadFlags = static_cast<std::uint32_t>(read_long());
    const std::wstring storedTab = ReadText();
    std::wstring rawCustom = version >= 14 ? ReadText() : std::wstring();
    const std::wstring depth = ReadText();
    const int standardHole = read_int();
    // Records below version 14 lack the custom designation, so it is looked up: by the pitch text
    // for an ANSI thread, by the nominal diameter for an NPT one.
    if (version < 14)
        rawCustom = TQxThreadDerivation::RawCustomDesignation(storedTab, kind == c_ansiKind ? pitch : nominal);

    const bool rightHanded = (threadFlags & KRVTQxThreadInfo::eRightHanded) != 0;
    const bool internal = (threadFlags & KRVTQxThreadInfo::eInternal) != 0;
    const bool metric = (threadFlags & KRVTQxThreadInfo::eMetric) != 0;
    TQxOwnedThreadValue<KRVTQxThreadInfo> thread;
    if (kind == c_ansiKind) {
        const std::wstring threadClass = ReadText();
        std::wstring rawTPIorPitch = version >= 14 ? ReadText() : std::wstring();
        std::array<std::wstring, 7> d; // major min, max, pitch min, max, minor min, max, tap drill
        for (std::wstring& s : d) s = ReadText();
        // The raw value and its flag are derived together. An inch designation "1/4-20 UNC" gives
        // "20" and sets eTPIforPitchInfo; a metric "M10x1.5" gives "1.5" and clears it. An inch
        // designation with no number where one is looked for leaves the raw value empty and the
        // flag cleared.
        if (version < 14) {
            std::wstring tpi, metricPitch;
            TQxThreadDerivation::SplitAnsiDesignation(pitch, metric, tpi, metricPitch);
            rawTPIorPitch = tpi.empty() ? metricPitch : tpi;
            if (tpi.empty())
                threadFlags &= ~static_cast<std::uint32_t>(KRVTQxThreadInfo::eTPIforPitchInfo);
            else
                threadFlags |= KRVTQxThreadInfo::eTPIforPitchInfo;
        }
        KRVTQxAnsiThreadInfo* made = nullptr;
        // The record holds major, pitch, then minor diameters, while this call passes minor,
        // pitch, then major; hence the indices 4, 5, 2, 3, 0, 1.
        KRVTQxAnsiThreadInfo::make(storedTab, nominal, pitch, rawCustom, rawTPIorPitch,
                                   (threadFlags & KRVTQxThreadInfo::eTPIforPitchInfo) != 0, threadClass, d[4], d[5],
                                   d[2], d[3], d[0], d[1], d[6], rightHanded, internal, metric, made);
        thread.reset(made);
    } else {
        std::array<std::wstring, c_nptTexts> s;
        // Reads indices 0 to 14, the fifteen strings found in every accepted NPT record; the last
        // two depend on the version.
        for (std::size_t i = 0; i + 2 < c_nptTexts; ++i) s[i] = ReadText();
        s[15] = version >= 21 ? ReadText() : L"0.25";
        s[16] = version >= 21 ? ReadText() : L"1.79";
        KRVTQxNptThreadInfo* made = nullptr;
        KRVTQxNptThreadInfo::make(storedTab, nominal, pitch, rawCustom, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7],
                                  s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15], s[16], rightHanded, internal,
                                  metric, made);
        thread.reset(made);
    }
    // Done after the factory call so that the stored word wins, including the eTPIforPitchInfo bit
    // adjusted above for older ANSI records.
    ReplaceFlags(*thread, threadFlags);
    thread->SetThreadDepth(depth);
    // Any value other than 1 or 2 leaves the hole kind as it is at this point.
    if (standardHole == 1) thread->setToStandardHole();
    if (standardHole == 2) thread->setToCustomHole();

    KRVTQxFeatureIdentifier id;
    read_feature_identifier(id, version);
    // Below version 11 the tapped hole keeps its default values and the data version stays 0,
    // which in turn makes PrependFeatureTag and UnPrependFeatureTag do nothing.
    KRVTQxTappedHoleInfo tappedHole;
    std::uint8_t dataVersion = 0;
    if (version >= 11) {
        tappedHole.SetHoleCenterPoint(ReadPoint());
        const KRV::vector3d n = read_vector();
        tappedHole.SetHoleNormal(PdGeVector3d(n.x(), n.y(), n.z()));
        dataVersion = static_cast<std::uint8_t>(read_int());
    }

    // After the swaps the locals hold the previous display and thread and delete them on return.
    m_display.swap(display);
    m_thread.swap(thread);
    m_featureId = id;
    m_tappedHole = tappedHole;
    m_dataVersion = dataVersion;
}

// ---- derivations for older records

std::wstring TQxThreadDerivation::RawCustomDesignation(const std::wstring& tabName,
                                                       const std::wstring& standardDesignation) {
    // The tab name itself has priority; the family name is tried only when that lookup yields
    // nothing and the family is known.
    std::wstring custom = TagUtil::GetCustomThreadDesignation(tabName, standardDesignation);
    if (custom.empty()) {
        const std::wstring family = TagUtil::GetThreadFamilyName(tabName);
        if (!family.empty()) custom = TagUtil::GetCustomThreadDesignation(family, standardDesignation);
    }
    // An empty result thus stands both for no custom designation found and for one equal to the
    // standard.
    return custom == standardDesignation ? std::wstring() : custom;
}

void TQxThreadDerivation::SplitAnsiDesignation(const std::wstring& designation, bool metric, std::wstring& tpi,
                                               std::wstring& pitch) {
    tpi.clear();
    pitch.clear();
    if (metric) {
        // "M10x1.5" gives "1.5"; without an "x" the whole designation is taken as the pitch.
        const std::size_t x = designation.find(L'x');
        pitch = x == std::wstring::npos ? designation : designation.substr(x + 1);
        return;
    }
    // Scanning starts after the first dash, or at the beginning if there is none, and stops at the
    // first character that is not a digit, point or comma: "1/4-20 UNC" gives "20".
    const std::size_t dash = designation.find(L'-');
    for (std::size_t i = dash == std::wstring::npos ? 0 : dash + 1; i < designation.size(); ++i) {
        const wchar_t c = designation[i];
        if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L',')) break;
        tpi.push_back(c);
    }
}

// ---- the attribute

TQxThreadAttrib::TQxThreadAttrib(ENTITY* owner, KRVTQxThreadDisplayInfo* display, KRVTQxThreadInfo* thread,
                                 const KRVTQxFeatureIdentifier& id)
    : TQxAttribLevel(owner) {
    // From here the holders own both raw pointers, so the caller must not delete them.
    InitFields().m_display.reset(display);
    InitFields().m_thread.reset(thread);
    InitFields().m_featureId = id;
}

void TQxThreadAttrib::SetTappedHoleInfo(const KRVTQxTappedHoleInfo& info) {
    Modify([&info](auto& f) { f.m_tappedHole = info; });
}

void TQxThreadAttrib::SetAttributeVersionNumber(std::uint8_t version) {
    Modify([version](auto& f) { f.m_dataVersion = version; });
}

void TQxThreadAttrib::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    Modify([&id](auto& f) { f.m_featureId = id; });
}

void TQxThreadAttrib::Accept(KRVTQxAttribVisitor* visitor) { visitor->Visit(this); }

void TQxThreadAttrib::GetThreadAttribs(ENTITY* entity, ENTITY_LIST& list) {
    list.clear();
    for (TQxThreadAttrib* a = FindOn(entity); a != nullptr; a = FindNextOn(a)) list.add(a);
}

void TQxThreadAttrib::PrependFeatureTag(const KRVTQxFeatureTag& tag) {
    if (GetAttributeVersionNumber() < 2) return;
    // Goes through the virtual setter, so an override sees the change and it is recorded for undo
    // like any other.
    SetFeatureIdentifier(TQxPrependedIdentifier(tag, GetFeatureIdentifier()));
}

bool TQxThreadAttrib::UnPrependFeatureTag(const KRVTQxFeatureTag& tag) {
    if (GetAttributeVersionNumber() < 2) return false;
    bool removed = false;
    // The setter runs even when the tag was not found; only the returned flag tells whether
    // something was removed.
    SetFeatureIdentifier(TQxUnPrependedIdentifier(tag, GetFeatureIdentifier(), removed));
    return removed;
}

bool TQxThreadAttrib::IsEqualThread(const TQxThreadAttrib& other) const {
    if (!(GetFeatureIdentifier() == other.GetFeatureIdentifier())) return false;
    if (GetAttributeVersionNumber() != other.GetAttributeVersionNumber()) return false;
    const KRVTQxThreadInfo* mine = GetThreadInfo();
    const KRVTQxThreadInfo* theirs = other.GetThreadInfo();
    // One thread missing means unequal. Past this test both are null or both are set, so checking
    // one pointer is enough below.
    if ((mine == nullptr) != (theirs == nullptr)) return false;
    if (mine != nullptr && !theirs->isEqualTo(*mine)) return false;
    return GetTappedHoleInfo().isEqualTo(other.GetTappedHoleInfo());
}

// The identity test comes first and spares the full comparison when the entity carries this very
// attribute.
bool TQxThreadAttrib::AlreadyOn(ENTITY* entity) const {
    for (TQxThreadAttrib* a = FindOn(entity); a != nullptr; a = FindNextOn(a))
        if (a == this || a->IsEqualThread(*this)) return true;
    return false;
}

// The copy is attached to the owner by its constructor, so no pointer is returned. The display
// goes through make, so flags outside its four are not carried over.
void TQxThreadAttrib::DuplicateOnto(ENTITY* owner) const {
    KRVTQxThreadDisplayInfo* display = nullptr;
    if (const KRVTQxThreadDisplayInfo* d = GetThreadDisplayInfo()) KRVTQxThreadDisplayInfo::make(*d, display);
    KRVTQxThreadInfo* thread = nullptr;
    if (const KRVTQxThreadInfo* t = GetThreadInfo()) KRVTQxThreadInfo::make(*t, thread);
    auto* copy = new TQxThreadAttrib(owner, display, thread, GetFeatureIdentifier());
    copy->InitFields().m_tappedHole = GetTappedHoleInfo();
    copy->InitFields().m_dataVersion = GetAttributeVersionNumber();
}

void TQxThreadAttrib::split_owner(ENTITY* piece) {
    // The guard lives until the method returns, so it spans the creation of the duplicate.
    KRVTQxSetActivePartition partition(piece);
    if (!AlreadyOn(piece)) DuplicateOnto(piece);
}

void TQxThreadAttrib::copy_owner(ENTITY* copy) {
    KRVTQxSetActivePartition partition(copy);
    // Only this same attribute blocks the copy; unlike split_owner, an equal but separate
    // attribute on the target does not.
    for (TQxThreadAttrib* a = FindOn(copy); a != nullptr; a = FindNextOn(a))
        if (a == this) return;
    DuplicateOnto(copy);
}

void TQxThreadAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    // While the owner survives the merge it keeps its thread, so nothing is moved.
    if (!ownerDeleted || other == nullptr) return;
    if (!AlreadyOn(other)) move(other);
}

void TQxThreadAttrib::trans_owner(const KRV::transf& t) {
    PdGeMatrix3d m;
    // If no matrix can be made from the transform, the fields stay unchanged and nothing is
    // recorded.
    if (!TagUtil::make_matrix3d(t, m)) return;
    const double scale = m.scale();
    Modify([&](auto& f) {
        if (KRVTQxThreadDisplayInfo* d = f.m_display.get()) {
            for (const bool atStart : {true, false}) {
                PdGePoint3d p;
                d->GetClippingPlaneRootPoint(p, atStart);
                d->SetClippingPlaneRootPoint(p.transformBy(m), atStart);
            }
            PdGePoint3d extra = d->GetAdditionalRootPoint();
            d->SetAdditionalRootPoint(extra.transformBy(m));
            // Pitch and depth are lengths, so they take the scale factor alone: at scale 2 a pitch
            // of 1.5 becomes 3. The texts of the thread information are not touched.
            d->SetThreadAxialPitch(d->GetThreadAxialPitch() * scale);
            d->SetThreadRadialDepth(d->GetThreadRadialDepth() * scale);
        }
        PdGePoint3d centre = f.m_tappedHole.GetHoleCenterPoint();
        f.m_tappedHole.SetHoleCenterPoint(centre.transformBy(m));
        PdGeVector3d normal = f.m_tappedHole.GetHoleNormal();
        normal.transformBy(m);
        // The matrix also scales the vector, so (0,0,1) at scale 2 becomes (0,0,2) and is brought
        // back to unit length. A zero normal, as in a default tapped hole, has no direction and is
        // left alone.
        if (!normal.isZeroLength()) normal.normalize();
        f.m_tappedHole.SetHoleNormal(normal);
    });
}

void TQxThreadAttrib::replace_owner_geometry(ENTITY* geometry) {
    // Only when this check answers true is the display marked as not valid; its root points, pitch
    // and depth remain.
    if (!TagUtil::check_thread_replace_geom(owner(), geometry)) return;
    Modify([](auto& f) {
        if (f.m_display) f.m_display->UnsetFlag(c_displayValid);
    });
}

void TQxThreadAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    // The base class exchange comes first; the identifier is then swapped only if the other entity
    // is a thread attribute as well.
    if (auto* thread = dynamic_cast<TQxThreadAttrib*>(other))
        InitFields().m_featureId.swap_stl_memory_for_roll(thread->InitFields().m_featureId);
}

bool is_TQxThreadAttrib(const ENTITY* entity) { return TQxThreadAttrib::is_this(entity); }
