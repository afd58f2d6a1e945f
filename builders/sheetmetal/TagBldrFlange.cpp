/*
 * Names the faces of a swept sheet-metal flange and later answers questions from those names. The
 * progenitor builders put a profile entity's generated name, or its bend data, into a carrier;
 * after the sweep, a shared pass hands a face and its record to the builder's cap or lateral step.
 * The step turns record type, flag bits or bend codes into side, near/far and extrude kinds, joins
 * them with the flange edge's name in a progenitor id, and attaches a new flange name. The face
 * queries then read those stored kinds and tag bits back.
 */
#include "builders/sheetmetal/TagBldrFlange.h"

#include <initializer_list>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/FlangeTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/generative/TagBldrSweep.h"
#include "builders/sheetmetal/SweptFacePass.h"
#include "name/TagUtil.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"

namespace {

// The base's removal is protected: reached through a family member.
struct TQxFlangeNamesRemoval : KRVTQxTagBuilder {
    static void Run(FACE* face) { RemoveAllNamingAttributes(face, 12, 4); }
};

using u32 = std::uint32_t;
using FlangeId = KRVTQxFlangeProgenitorId;

// The lateral steps of the two extrude builders ignore a profile whose flags lack this bit, and
// TQxHasSheetMetalBits wants it beside the bits asked for.
constexpr u32 c_marker = KRVTQxGenTag::c_sheetMetal;
constexpr u32 c_bend = KRVTQxGenTag::c_smfBend;
constexpr u32 c_corner = KRVTQxGenTag::c_smfCorner;
constexpr u32 c_cornerRelief = KRVTQxGenTag::c_smfCornerRelief;

// One classification row: the first row whose key matches gives the value(s).
struct Row {
    // A mask in the flag tables, where one shared bit is a match; a whole code in the code tables,
    // where it must be equal.
    u32 key;
    u32 value;
    // Matters for the table that yields two kinds at once: the single-edge extrude passes it on as
    // the near/far cap.
    u32 second = 0;
};
using Rows = std::initializer_list<Row>;

// Table order settles overlapping flags: 0x180 against c_nearFarRows meets the 0x100 row first and
// gives 2, so the 0x80 row is not reached. The result points into the table, which must outlive
// it.
const Row* FirstFlagRow(u32 flags, Rows rows) {
    for (const Row& r : rows)
        if ((flags & r.key) != 0) return &r;
    return nullptr;
}
// Codes are compared whole: 3 against c_bendSideRows passes over the row for 1 and yields 2, where
// a mask test would have stopped at the first row.
const Row* FirstCodeRow(u32 code, Rows rows) {
    for (const Row& r : rows)
        if (code == r.key) return &r;
    return nullptr;
}
// A miss reads as 0 and the face is still named with that kind. Code that must refuse a miss tests
// the row pointer instead.
u32 ValueOf(const Row* row) { return row == nullptr ? 0 : row->value; }

// The lateral rows shared by the two extrude builders.
constexpr Rows c_sideRows{{0x20, 1}, {0x40, 2}};
constexpr Rows c_nearFarRows{{0x100, 2}, {0x80, 1}};
// Picks the feature that owns a lateral face of the flange extrude: eCornerFace stands for corner
// and corner relief alike and selects the corner feature, eBendFace the bend feature, ePlain the
// builder's own.
enum Kind : u32 { ePlain, eCornerFace, eBendFace };
// Corner and corner relief are set independently; the bend bit only without either.
struct KindSetter {
    u32 key;
    void (KRVTQxGenTag::*set)();
};
constexpr KindSetter c_cornerSetters[]{{c_corner, &KRVTQxGenTag::SetSMFCorner},
                                       {c_cornerRelief, &KRVTQxGenTag::SetSMFCornerRelief}};

// Carries the kind bits from the profile's flags to the new tag and returns the owner kind. Flags
// with corner, corner relief and bend together set the first two, return eCornerFace and leave the
// bend bit off the tag.
Kind SetKind(u32 flags, KRVTQxGenTag& g) {
    Kind kind = ePlain;
    for (const KindSetter& s : c_cornerSetters)
        if ((flags & s.key) != 0) {
            (g.*s.set)();
            kind = eCornerFace;
        }
    if (kind == ePlain && (flags & c_bend) != 0) {
        g.SetSMFBend();
        kind = eBendFace;
    }
    return kind;
}
// Single-edge extrude, not a bend: value the extrude cap, second the near/far cap.
constexpr Rows c_singleEdgeRows{{0x8, 1, 0}, {0x10, 2, 0}, {0x100, 0, 2}, {0x80, 0, 1}};
// The near/far bits have no row here, so a bend face with 0x88 gets extrude cap 1 and near/far 0.
constexpr Rows c_singleEdgeBendRows{{0x8, 1}, {0x10, 2}};
// Bend carrier: side 1 and 3 give sides 1 and 2; laterals 1 and 2 the extrude caps.
constexpr Rows c_bendSideRows{{1, 1}, {3, 2}};
constexpr Rows c_bendLateralRows{{1, 1}, {2, 2}};

// The three kinds are plain integers cast without a range check, so swapped arguments would still
// compile: the order is side, near/far, extrude. Callers pass 0, 1 or 2 for each.
FlangeId MakeId(u32 side, u32 nearFar, u32 extrude, const KRVTQxEmbeddedName& edge, const KRVTQxGenTag& tag) {
    return FlangeId(static_cast<FlangeId::ESideType>(side), static_cast<FlangeId::ENearFarCapType>(nearFar),
                    static_cast<FlangeId::EExtrudeCapType>(extrude), edge, tag);
}

// Starts a tag from its two numbers; bend and corner bits have to be added before the tag goes
// into MakeId.
KRVTQxGenTag SheetMetalFace(u32 primary, u32 secondary) {
    KRVTQxGenTag g;
    g.SetSMFFaceTag(primary, secondary);
    return g;
}

// The profile's generated name from a gen-tag carrier; false for any other carrier.
bool ReadProfile(const SweepProgenitor& record, TQxSweepCarrierWords& words) {
    const TQxAttribTagEmbeddedGenTag* carrier = TQxSweepGenTagCarrier(record.get_profile_progenitor());
    // The words stay untouched here, so a caller has to leave on false before reading them.
    if (carrier == nullptr) return false;
    words = TQxSweepCarrierRead(carrier);
    return true;
}

const TQxFlangeTagAttrib* FlangeOf(const ENTITY* face) { return TQxFlangeTagAttrib::FindLeafOn(face); }

// A face without a flange name fails whatever the test is, so the test can take the name by
// reference and need not check for null.
template <class Test>
bool FlangeIs(FACE* face, Test&& test) {
    const TQxFlangeTagAttrib* flange = FlangeOf(face);
    return flange != nullptr && test(*flange);
}

// The vector is not cleared first, so results from several bodies can be gathered in one list.
template <class Test>
void AppendFacesWhere(BODY* body, std::vector<FACE*>& out, Test&& test) {
    for (FACE* f : TQxFacesOfBody(body))
        if (FlangeIs(f, test)) out.push_back(f);
}

// The new name, made at the head of the face's chain.
TQxFlangeTagAttrib* NewFlange(FACE* face, const KRVTQxFeatureIdentifier& id, const FlangeId& progenitor) {
    return new TQxFlangeTagAttrib(face, id, progenitor);
}

// The swept-face pass with the builder's steps; every flange builder clears the face's
// edges and vertices after its records.
template <class Cap, class Lateral>
void RunFlangePass(const void* context, Cap&& cap, Lateral&& lateral) {
    // The step lambdas refer to this call's arguments, so they are valid only until it returns.
    TQxSweptFaceSteps steps;
    // Record type 6 marks the first cap, and the builder decides what that means: extrude cap 1 in
    // the flange extrude, side 1 in the single-edge extrude, near/far cap 1 in the single-edge
    // bend. Other cap records give 2 in the same place.
    steps.cap = [&](FACE* f, const SweepProgenitor& r) { cap(f, r.get_type() == 6, r); };
    steps.lateral = [&](FACE* f, const SweepProgenitor& r) { lateral(f, r); };
    steps.afterFace = [](FACE* f) { TQxFlangeNamesRemoval::Run(f); };
    TQxRunSweptFacePass(context, steps);
}

} // namespace

bool TQxHasSheetMetalBits(const KRVTQxGenTag& tag, u32 bits) {
    // Comparing with the full mask, not just testing for nonzero, is what demands the marker too:
    // the bend bit alone gives false.
    return (tag.GetFlags() & (c_marker | bits)) == (c_marker | bits);
}

bool TQxIsPlainFlange(const TQxFlangeTagAttrib& flange) {
    const u32 f = flange.GetProgenitor().GetGenTag().GetFlags();
    // Without the marker the other bits do not count and the name is plain; with it, one of the
    // three is enough to make it not plain.
    return (f & c_marker) == 0 || (f & (c_bend | c_corner | c_cornerRelief)) == 0;
}

std::vector<FACE*> TQxFacesOfBody(BODY* body) {
    std::vector<FACE*> faces;
    if (body != nullptr) TagUtil::get_all_faces(body, faces);
    return faces;
}

// ---- two names on one face

void TQxProcessDoubleAttributeOnFace(u32 namingVersion, TQxNameTagAttrib* kept, TQxNameTagAttrib* dropped, bool flag) {
    if (dropped == nullptr || kept == nullptr || flag) return;
    if (!TagUtil::entity_is_face(kept->owner()) || kept->IsSameTag(dropped)) return;
    TagUtil::ProcessDoubleAttributeOnFace(namingVersion, kept, dropped, false);
}

void TQxKeepOneName(u32 namingVersion, TQxNameTagAttrib* kept, TQxNameTagAttrib* dropped) {
    // The report comes first because it compares both names, and the dropped one is gone after
    // LoseEntity. The loss does not depend on the report: a dropped name equal to the kept one
    // goes without the host hearing of it.
    TQxProcessDoubleAttributeOnFace(namingVersion, kept, dropped, false);
    if (dropped != nullptr) TagUtil::LoseEntity(dropped);
}

// ---- progenitor builders

ATTRIB_TAG* TQxProgenitorBldrGenTagFlange::make_progenitor_tag(ENTITY* entity) {
    const TQxGenTagAttrib* tag = TQxGenTagAttrib::FindLeafOn(entity);
    if (tag == nullptr) return nullptr;
    const KRVTQxGenTag g = tag->GetGenTag();
    const u32 kind = TQxSweepCarrierKind(entity);
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        // The lateral steps get these words back through ReadProfile: the two numbers go into the
        // face's new tag, and the flags choose its kinds and its owning feature.
        return new TQxAttribTagEmbeddedGenTag(entity, g.GetProfileNumber(), g.GetPathNumber(), kind, g.GetFlags(), 0,
                                              KRVTQxOrderCountData(0, 0));
    });
}

ATTRIB_TAG* TQxProgenitorBldrGenTagFlange::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedGenTag>(entity);
}

ATTRIB_TAG* TQxProgenitorBldrSingleEdgeFlangeBend::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedGenTag>(entity);
}

// ---- flange extrude

TQxTagBldrFlangeExtrude::TQxTagBldrFlangeExtrude(const KRVTQ::KRVHVxTaggingScope& scope,
                                                 const KRVTQxFeatureIdentifier& own,
                                                 const KRVTQxFeatureIdentifier& corner,
                                                 const KRVTQxFeatureIdentifier& bend, void* edgeHandle)
    : KRVTQxTagBuilder(scope, 0, own, nullptr), m_cornerFeatureIdentifier(corner), m_bendFeatureIdentifier(bend),
      m_edgeHandle(edgeHandle) {}

TQxProgenitorBldrFlangeExtrude* TQxTagBldrFlangeExtrude::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrFlangeExtrude(nameBuilder);
}

void TQxTagBldrFlangeExtrude::ProcessAnnotatedEntities(const void* context) {
    // With another scheme the whole pass is skipped, so faces get no flange name and their edges
    // and vertices are not cleared either.
    if (Scheme() != 2) return;
    RunFlangePass(
        context, [this](FACE* f, bool front, const SweepProgenitor& r) { ProcessFrontBackFace(front, f, r); },
        [this](FACE* f, const SweepProgenitor& r) { ProcessLateralFace(f, r); });
}

// Both caps get tag numbers 0 and 0, the same edge name and the builder's own feature, so the
// extrude kind alone tells front from back.
void TQxTagBldrFlangeExtrude::ProcessFrontBackFace(bool isFront, FACE* face, const SweepProgenitor&) {
    const FlangeId id = MakeId(0, 0, isFront ? 1 : 2, TagUtil::GetEdgeEmbeddedName(m_edgeHandle), SheetMetalFace(0, 0));
    NewFlange(face, get_featureIdentifier(), id);
}

// Names one lateral face and, if it already has a flange name, settles which of the two stays.
// Flags with the marker, the bend bit, 0x20 and 0x80 but no corner bit give side 1, near/far 1 and
// the bend feature.
void TQxTagBldrFlangeExtrude::ProcessLateralFace(FACE* face, const SweepProgenitor& record) {
    TQxSweepCarrierWords pg;
    if (!ReadProfile(record, pg) || (pg.flags & c_marker) == 0) return;
    KRVTQxGenTag g = SheetMetalFace(pg.primary, pg.secondary);
    const Kind kind = SetKind(pg.flags, g);
    const FlangeId id = MakeId(ValueOf(FirstFlagRow(pg.flags, c_sideRows)), ValueOf(FirstFlagRow(pg.flags, c_nearFarRows)),
                               0, TagUtil::GetEdgeEmbeddedName(m_edgeHandle), g);
    const KRVTQxFeatureIdentifier& b = kind == eCornerFace ? m_cornerFeatureIdentifier
                                       : kind == eBendFace ? m_bendFeatureIdentifier
                                                           : get_featureIdentifier();
    // Newest first: the face's current flange name.
    TQxFlangeTagAttrib* existing = TQxFlangeTagAttrib::FindOn(face);
    bool replace = true;
    if (existing != nullptr) {
        const KRVTQxFeatureIdentifier& e = existing->GetFeatureIdentifier();
        // Within one feature the old progenitor id decides through Select. Between two features
        // the lexically lower identifier wins, so the result is the same whichever name was made
        // first.
        replace = b == e ? existing->GetProgenitor().Select(id) == KRVTQxMergeSelector::eSelectOther
                         : KRVTQxFeatureIdentifierLexLess()(b, e);
    }
    // Made after the lookup, since a name at the head of the chain would itself be found as the
    // existing one. It is made even when it will lose, because both names are needed for the
    // report of the pair.
    TQxFlangeTagAttrib* made = NewFlange(face, b, id);
    if (existing == nullptr) return;
    if (replace) TQxKeepOneName(GetNamingVersion(), made, existing);
    else TQxKeepOneName(GetNamingVersion(), existing, made);
}

// The pass looks the name up through the same handle for each face it names, so this has to be
// called before the pass for the faces to carry the name.
void TQxTagBldrFlangeExtrude::SetEmbeddedName(const KRVTQxEmbeddedName& name) {
    TagUtil::SetEdgeEmbeddedName(m_edgeHandle, name);
}

void TQxTagBldrFlangeExtrude::s_SetEmbeddedName(TQxTagBldrFlangeExtrude* builder,
                                                KRVTQxEmbeddedNameBuilder* nameBuilder, ENTITY* entity) {
    TQxRunStep(builder, [&](TQxTagBldrFlangeExtrude& b) {
        // A missing name builder or entity writes a null name to the edge context; a name set
        // earlier does not stay in force.
        b.SetEmbeddedName(nameBuilder != nullptr && entity != nullptr ? nameBuilder->GetEmbeddedName(entity)
                                                                      : KRVTQxEmbeddedName());
    });
}

bool TQxTagBldrFlangeExtrude::ResetSheetMetalEnumFlags(BODY* body) {
    if (body == nullptr) return true;
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        for (FACE* f : TQxFacesOfBody(body)) {
            TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindLeafOn(f);
            if (flange == nullptr) continue;
            // A copy is changed and stored in one step. Its generated tag is left alone, so
            // IsFlangeBendFace and IsCornerReliefFace answer as before the reset, while the front,
            // back and near tests lose the kinds they rely on.
            FlangeId id = flange->GetProgenitor();
            id.SetSideType(FlangeId::eNoSide);
            id.SetNearFarCapType(FlangeId::eNoNearFarCap);
            id.SetExtrudeCapType(FlangeId::eNoExtrudeCap);
            TQxNameInPartition(f, [&] { flange->SetProgenitor(id); });
        }
    });
}

bool TQxTagBldrFlangeExtrude::IsFlangeFace(FACE* face) {
    return FlangeIs(face, [](const TQxFlangeTagAttrib&) { return true; });
}
// Extrude cap 1 comes from a type 6 cap in the flange extrude but from lateral bit 0x8 in the
// single-edge extrude; both count as front here.
bool TQxTagBldrFlangeExtrude::IsFrontFace(FACE* face) {
    return FlangeIs(face, [](const TQxFlangeTagAttrib& t) { return t.GetProgenitor().GetExtrudeCapType() == 1; });
}
bool TQxTagBldrFlangeExtrude::IsBackFace(FACE* face) {
    return FlangeIs(face, [](const TQxFlangeTagAttrib& t) { return t.GetProgenitor().GetExtrudeCapType() == 2; });
}
bool TQxTagBldrFlangeExtrude::IsFlangeBendFace(FACE* face) {
    return FlangeIs(face, [](const TQxFlangeTagAttrib& t) { return TQxHasSheetMetalBits(t.GetProgenitor().GetGenTag(), c_bend); });
}
bool TQxTagBldrFlangeExtrude::IsCornerReliefFace(FACE* face) {
    return FlangeIs(face,
                    [](const TQxFlangeTagAttrib& t) { return TQxHasSheetMetalBits(t.GetProgenitor().GetGenTag(), c_cornerRelief); });
}

bool TQxTagBldrFlangeExtrude::IsFlangeNearBendFace(FACE* face) {
    const TQxFlangeTagAttrib* flange = FlangeOf(face);
    if (flange == nullptr) return false;
    const KRVTQxGenTag& g = flange->GetProgenitor().GetGenTag();
    // A bend with profile number 0 settles the answer without a search. Other named faces, bend or
    // not, need a neighbour whose near/far cap type is 1.
    if (TQxHasSheetMetalBits(g, c_bend) && g.GetProfileNumber() == 0) return true;
    std::vector<FACE*> neighbours;
    TagUtil::get_manifold_adjacent_faces(static_cast<ENTITY*>(face), neighbours);
    for (FACE* n : neighbours)
        if (FlangeIs(n, [](const TQxFlangeTagAttrib& t) { return t.GetProgenitor().GetNearFarCapType() == 1; }))
            return true;
    return false;
}

// ---- single-edge flange extrude

TQxTagBldrSingleEdgeFlangeExtrude::TQxTagBldrSingleEdgeFlangeExtrude(const KRVTQ::KRVHVxTaggingScope& scope,
                                                                     const KRVTQxFeatureIdentifier& own,
                                                                     const KRVTQxFeatureIdentifier& bend, EDGE* edge,
                                                                     KRVTQxEmbeddedName& edgeName,
                                                                     KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, own, nameBuilder), m_bendFeatureIdentifier(bend), m_edge(edge), m_edgeName(edgeName) {}

TQxProgenitorBldrSingleEdgeFlangeExtrude*
TQxTagBldrSingleEdgeFlangeExtrude::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrSingleEdgeFlangeExtrude(nameBuilder);
}

// Unlike the flange extrude, this pass does not look at the scheme.
void TQxTagBldrSingleEdgeFlangeExtrude::ProcessAnnotatedEntities(const void* context) {
    RunFlangePass(
        context, [this](FACE* f, bool start, const SweepProgenitor&) { ProcessStartEndFace(f, start); },
        [this](FACE* f, const SweepProgenitor& r) { ProcessLateralFace(f, r); });
}

// The sweep's caps are the flange's two plate sides here, which is why the start flag becomes a
// side type; GetFlangePlateFaceSideType reads it back.
bool TQxTagBldrSingleEdgeFlangeExtrude::ProcessStartEndFace(FACE* face, bool isStart) {
    NewFlange(face, get_featureIdentifier(), MakeId(isStart ? 1 : 2, 0, 0, m_edgeName, SheetMetalFace(0, 0)));
    return true;
}

// False means the face got no new name from this record. The pass drops the result, so it goes on
// with the next face either way.
bool TQxTagBldrSingleEdgeFlangeExtrude::ProcessLateralFace(FACE* face, const SweepProgenitor& record) {
    TQxSweepCarrierWords pg;
    if (!ReadProfile(record, pg) || (pg.flags & c_marker) == 0) return false;
    KRVTQxGenTag g = SheetMetalFace(pg.primary, pg.secondary);
    // Bend faces are taken first because they use their own table and belong to the bend feature,
    // not the builder's own.
    if ((pg.flags & c_bend) != 0) {
        const Row* cap = FirstFlagRow(pg.flags, c_singleEdgeBendRows);
        if (cap == nullptr) return false;
        g.SetSMFBend();
        NewFlange(face, m_bendFeatureIdentifier, MakeId(0, 0, cap->value, m_edgeName, g));
        return true;
    }
    // One row gives both kinds, and the extrude rows come first: 0x90 matches 0x10 and gives
    // extrude cap 2 with near/far 0, while 0x80 alone gives near/far 1 with extrude cap 0.
    const Row* row = FirstFlagRow(pg.flags, c_singleEdgeRows);
    if (row == nullptr) return false;
    NewFlange(face, get_featureIdentifier(), MakeId(0, row->second, row->value, m_edgeName, g));
    return true;
}

// On false, side keeps the caller's value. True does not promise a real side: a plain lateral face
// was named with side 0 and reports that.
bool TQxTagBldrSingleEdgeFlangeExtrude::GetFlangePlateFaceSideType(FACE* face, int& side) {
    const TQxFlangeTagAttrib* flange = FlangeOf(face);
    if (flange == nullptr || !TQxIsPlainFlange(*flange)) return false;
    side = static_cast<int>(flange->GetProgenitor().GetSideType());
    return true;
}

void TQxTagBldrSingleEdgeFlangeExtrude::GetFrontFaces(BODY* body, std::vector<FACE*>& faces) {
    AppendFacesWhere(body, faces, [](const TQxFlangeTagAttrib& t) { return t.GetProgenitor().GetExtrudeCapType() == 1; });
}

void TQxTagBldrSingleEdgeFlangeExtrude::GetNearFaces(BODY* body, std::vector<FACE*>& faces) {
    AppendFacesWhere(body, faces, [](const TQxFlangeTagAttrib& t) { return t.GetProgenitor().GetNearFarCapType() == 1; });
}

// The search ends at the first match in the kernel's edge order. A result of 0 can also be the
// number of a near edge, so it does not prove that there is none.
u32 TQxTagBldrSingleEdgeFlangeExtrude::GetNearEdgeProfileNumber(BODY* body) {
    if (body == nullptr) return 0;
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(body, edges);
    for (EDGE* e : edges) {
        const TQxGenTagAttrib* tag = TQxGenTagAttrib::FindOn(e);
        if (tag != nullptr && TQxHasSheetMetalBits(tag->GetGenTag(), KRVTQxGenTag::c_smfNear)) return tag->GetGenTag().GetProfileNumber();
    }
    return 0;
}

// Gives a side face a bend name that shares the plate's edge name, with start as side 1 and the
// other end as side 2.
bool TQxTagBldrSingleEdgeFlangeExtrude::MakeFlangeTagAttribOnSideFace(FACE* face, bool isStart, const u32& primary,
                                                                      const u32& secondary, FACE* plateFace,
                                                                      const KRVTQxFeatureIdentifier& featureId) {
    const TQxFlangeTagAttrib* plate = TQxFlangeTagAttrib::FindOn(plateFace);
    if (face == nullptr || plate == nullptr || !TQxIsPlainFlange(*plate)) return false;
    // Copied before the change, because losing the old name would take the plate's name with it if
    // both arguments were the same face.
    const KRVTQxEmbeddedName edgeName = plate->GetProgenitor().GetEdgeName();
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(face, [&] {
        // The old name goes before the new one is made, so the two do not meet on the face and no
        // pair is reported, unlike in TQxKeepOneName.
        if (TQxNameTagAttrib* old = TagUtil::GetNameTagAttrib(face)) TagUtil::LoseEntity(old);
        KRVTQxGenTag g = SheetMetalFace(primary, secondary);
        g.SetSMFBend();
        NewFlange(face, featureId, MakeId(isStart ? 1 : 2, 0, 0, edgeName, g));
    });
}

// ---- single-edge flange bend

TQxTagBldrSingleEdgeFlangeBend::TQxTagBldrSingleEdgeFlangeBend(const KRVTQ::KRVHVxTaggingScope& scope,
                                                               const KRVTQxFeatureIdentifier& own,
                                                               const KRVTQxFeatureIdentifier& lateral,
                                                               u32 profileNumber, EDGE* edge,
                                                               KRVTQxEmbeddedName& edgeName,
                                                               KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, own, nameBuilder), m_lateralFeatureIdentifier(lateral),
      m_profileNumber(profileNumber), m_edge(edge), m_edgeName(edgeName) {}

TQxProgenitorBldrSingleEdgeFlangeBend*
TQxTagBldrSingleEdgeFlangeBend::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrSingleEdgeFlangeBend(nameBuilder);
}

void TQxTagBldrSingleEdgeFlangeBend::ProcessAnnotatedEntities(const void* context) {
    RunFlangePass(
        context, [this](FACE* f, bool start, const SweepProgenitor&) { ProcessStartEndFace(f, start); },
        [this](FACE* f, const SweepProgenitor& r) { ProcessLateralFace(f, r); });
}

bool TQxTagBldrSingleEdgeFlangeBend::ProcessStartEndFace(FACE* face, bool isStart) {
    NewFlange(face, get_featureIdentifier(), MakeId(0, isStart ? 1 : 2, 0, m_edgeName, SheetMetalFace(0, 0)));
    return true;
}

// Works from bend codes instead of flag bits: side code 3 with lateral code 1 gives side 2 and
// extrude cap 1. Codes without a row give 0, and the face is still named.
bool TQxTagBldrSingleEdgeFlangeBend::ProcessLateralFace(FACE* face, const SweepProgenitor& record) {
    ATTRIB_TAG* carrier = record.get_profile_progenitor();
    // The cast below holds only for this carrier type, so other carriers leave the face without a
    // new name.
    if (!TQxAttribTagBendProgenitor::is_this(carrier)) return false;
    const KRVTQxBendProgenitorId& bend = static_cast<const TQxAttribTagBendProgenitor*>(carrier)->fields().m_id;
    // The number comes from the builder, not the carrier, so the lateral faces of one bend share
    // it and differ by side and extrude cap.
    KRVTQxGenTag g = SheetMetalFace(m_profileNumber, 0);
    g.SetSMFBend();
    const u32 side = ValueOf(FirstCodeRow(static_cast<u32>(bend.GetSideType()), c_bendSideRows));
    const u32 cap = ValueOf(FirstCodeRow(static_cast<u32>(bend.GetLateralType()), c_bendLateralRows));
    NewFlange(face, m_lateralFeatureIdentifier, MakeId(side, 0, cap, m_edgeName, g));
    return true;
}

bool TQxTagBldrSingleEdgeFlangeBend::CopyBendTagAttrib(FACE* from, FACE* to) {
    if (from == nullptr || to == nullptr) return false;
    TQxNameTagAttrib* source = TQxFlangeTagAttrib::FindLeafOn(from);
    if (source == nullptr) source = TQxBendTagAttrib::FindLeafOn(from);
    if (source == nullptr) return false;
    bool copied = false;
    // Two results are needed: the change can end without a kernel error although the copy gave no
    // attribute, and only both together count as success.
    const bool kept = TQxRunChangeIn<TQxOnError::eAnswerFalse>(to, [&] { copied = source->CopyNameToEntity(to) != nullptr; });
    return kept && copied;
}
