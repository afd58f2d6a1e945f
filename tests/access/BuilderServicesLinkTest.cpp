/*
 * Turns a set of declarations into link-time references through a single gtest case.
 * ServiceForwarders does run: it collects the address of each host-service forwarder and the test
 * checks that none is null. The other Use functions are reached only behind the g_run flag, so
 * their calls are compiled and must resolve, but are not executed while the flag stays false.
 * UseAttributes also calls UseFaceModAndWeldAttributes, so the test names four of the five Use
 * functions directly. The arguments are mostly nulls, empty containers and small numbers chosen to
 * fit a signature, so the call sequences are not examples of how to build a tag.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "access/AttribViews.h"
#include "access/FaceModViews.h"
#include "access/KRVTQxWeldFaceUtil.h"
#include "access/GenTagViews.h"
#include "access/SplitTagViews.h"
#include "access/krvtq_NameUtil.h"
#include "access/krvtq_SplitNameUtil.h"
#include "attributes/AttribClasses.h"
#include "attributes/AttribVisitor.h"
#include "attributes/ResetVisitors.h"
#include "name/EmbeddedNameHash.h"
#include "name/ProgenitorWeld.h"
#include "name/KeyVecPairs.h"
#include "name/Scopes.h"
#include "name/SequentialSet.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

// What the tag builders call of the layers below them, each named once here so that a
// missing or unlinkable symbol fails the build. Nothing runs the body: it only has to link.

namespace {

// volatile obliges the compiler to read the flag at run time. With a plain or const false in this
// unnamed namespace, the optimiser could prove the branch dead and drop the Use functions together
// with the symbols they refer to, and the test would then check nothing about them. No code here
// writes the flag.
volatile bool g_run = false;

// Supplies an object that a non-const reference parameter can bind to, where a temporary could
// not. There is one static per type T, value-initialised on first use, so T must be default
// constructible, and repeated calls with the same T return the same object with whatever earlier
// callers left in it.
template <class T>
T& Lvalue() {
    static T value{};
    return value;
}

// Each record's copy constructor.
template <class... Record>
void CopyEach(const Record&... records) {
    (..., (void)Record(records));
}

// Each forwarder of the host service by its exact signature.
std::vector<const void*> ServiceForwarders() {
    // Addresses are held as const void* because the forwarders have different function types and
    // could not share a vector otherwise.
    std::vector<const void*> all;
// The static_cast names the full function pointer type, so it selects one overload and stops
// compiling if the return type or a parameter changes. Params is pasted straight after the pointer
// declarator and so has to arrive with its own parentheses: a row with Result R, Name N and Params
// (A, B) becomes static_cast<R(*) (A, B)>(&TagUtil::N). Further columns of the row fall into the
// variadic part and are ignored.
#define TQX_ADDRESS(Result, Name, Params, ...) all.push_back(reinterpret_cast<const void*>(static_cast<Result(*) Params>(&TagUtil::Name)));
// Keyed rows carry no parameter list. The signature is fixed here as an index plus a pointer to
// the row's Attrib type, and the lower-case attrib column is accepted but unused.
#define TQX_ADDRESS_KEYED(Result, Name, Attrib, attrib) \
    all.push_back(reinterpret_cast<const void*>(static_cast<Result (*)(KRVTQxQuickLookupIndex, Attrib*)>(&TagUtil::Name)));
// Expands to nothing, so rows handed to it add no address.
#define TQX_NONE(...)
    // The operation list takes six row handlers: the first two positions share the plain form, the
    // third uses the keyed form and the last three are dropped. A new row in one of the first
    // three groups is therefore covered with no edit here. The forwarder pushed by hand afterwards
    // has no cast, which compiles only while its name has a single overload.
    TQX_TAG_SERVICE_OPERATIONS(TQX_ADDRESS, TQX_ADDRESS, TQX_ADDRESS_KEYED, TQX_NONE, TQX_NONE, TQX_NONE)
#undef TQX_ADDRESS
#undef TQX_ADDRESS_KEYED
#undef TQX_NONE
    all.push_back(reinterpret_cast<const void*>(&TagUtil::get_ATTRIB_HVX_WrapperEntityProgenitor_data));
    return all;
}

// The name model: values, the generated tag's setters, records, the scope, TagUtil's own.
void UseNameModel() {
    KRVTQxEmbeddedName name(1);
    // Naming KRVTQxEmbeddedNameLess as the comparator makes the set's insertion code call it, so
    // the ordering has to link as well as the name itself.
    std::set<KRVTQxEmbeddedName, KRVTQxEmbeddedNameLess> used{name};
    KRVTQxFeatureId id(1, 2);
    KRVTQxFeatureIdentifier identifier;
    identifier.push_back(id);
    (void)identifier.IsNull();
    KRVTQxGUID guid(KRVTQxGUID::eCreateNew);
    (void)guid.IsNull();
    // One tag receives all the setters below, back to back. The sequence exists to refer to each
    // setter and does not describe a tag that a builder would produce.
    KRVTQxGenTag tag;
    tag.SetProfileNumber(1);
    tag.SetPathNumber(2);
    tag.SetProfileFaceTag(1);
    tag.SetProfileVertexTag(1);
    tag.SetBackFaceTag(1);
    tag.SetPrimitiveFaceTag(1);
    tag.SetBoundingBoxFaceTag(1);
    tag.SetLateralFaceTag(1, 2);
    tag.SetBackVertexTag(1, 2);
    tag.SetLateralEdgeTag(1, 2);
    tag.SetBackEdgeTag(1, 2);
    tag.SetLeftLateralFaceTag(1, 2);
    tag.SetRightLateralFaceTag(1, 2);
    tag.SetLeftLateralEdgeTag(1, 2);
    tag.SetRightLateralEdgeTag(1, 2);
    tag.SetLeftBackVertexTag(1, 2);
    tag.SetRightBackVertexTag(1, 2);
    tag.SetLoftProfileEdgeTag(1, 2);
    tag.SetLoftProfileVertexTag(1, 2);
    tag.SetLoftProfileFaceTag(1);
    tag.SetSMFFaceTag(1, 2);
    tag.SetVertex();
    tag.SetEdge();
    tag.SetStartEndExtentProfileEdgeBit();
    tag.SetExtensionEdgeVertex();
    tag.SetTrimmedBySolid();
    tag.SetIntersectionGraph();
    tag.SetFacingStartPoint();
    tag.SetFacingEndPoint();
    tag.SetSMFBend();
    tag.SetSMFCorner();
    tag.SetSMFCornerRelief();
    // Feeds the getter into the setter, so one statement refers to both and also checks that the
    // types agree.
    tag.SetFlags(tag.GetFlags());
    tag.SetPropagatedBit(0x4);
    (void)tag.Select(KRVTQxGenTag(), KRVTQxMergeSelector::EScheme(2));
    (void)KRVTQxMergeSelector::Select(static_cast<TQxNameTagAttrib*>(nullptr), static_cast<TQxNameTagAttrib*>(nullptr));
    // A named local, not a temporary, so it would stay alive until the end of the function and its
    // destructor is referenced too. Being declared after the tag, it is destroyed before it.
    KRVTQxSetActivePartition partition(nullptr);

    (void)TagUtil::entity_is_face(nullptr);
    (void)TagUtil::entity_is_edge(nullptr);
    (void)TagUtil::entity_is_coedge(nullptr);
    (void)TagUtil::entity_is_vertex(nullptr);
    (void)TagUtil::get_coedge(static_cast<EDGE*>(nullptr));
    (void)TagUtil::get_partner_coedge(nullptr);
    (void)TagUtil::get_face(static_cast<COEDGE*>(nullptr));
    (void)TagUtil::get_start_vertex(static_cast<EDGE*>(nullptr));
    (void)TagUtil::get_end_vertex(static_cast<EDGE*>(nullptr));
    (void)TagUtil::get_start_vertex(static_cast<COEDGE*>(nullptr));
    (void)TagUtil::get_end_vertex(static_cast<COEDGE*>(nullptr));
    (void)TagUtil::is_ReverseCoedge(nullptr);
    (void)TagUtil::get_resabs();
    (void)TagUtil::GetNameTagAttrib(nullptr);
    (void)TagUtil::LoseEntity(nullptr);
    (void)TagUtil::MakeGenTagAttrib(nullptr, identifier, tag);
    // Around this call, typed nulls are used where a function may have several overloads.
    // get_start_vertex, for example, is called once with EDGE* and once with COEDGE*, and a bare
    // nullptr could not choose between those two.
    TagUtil::AddFeatureDependencyInfo(nullptr, identifier, true);
    (void)TagUtil::AddToQuickLookUpTable(static_cast<TQxNameTagAttrib*>(nullptr));
    (void)TagUtil::RemoveFromQuickLookUpTable(static_cast<TQxNameTagAttrib*>(nullptr));

    // Members of a class template are instantiated only when used, so declaring the set is not
    // enough: the insert call is what brings in its code and the hash it depends on.
    KRVTQxSequentialSet<KRVTQxEmbeddedName, KRVTQxEmbeddedNameHash> names;
    names.insert(name);
    (void)KRVTQxEmbeddedNameHash()(name, 7);
    // Each key and value pairing is a separate class with its own Insert. All three are exercised
    // because linking one instantiation says nothing about the other two.
    KRVTQxKeyVecPairs<KRVTQxEmbeddedName, FACE*> byName;
    byName.Insert(name, nullptr);
    KRVTQxKeyVecPairs<KRVTQxGenTag, TQxOrderedGenTagAttrib*> byTag;
    byTag.Insert(tag, nullptr);
    KRVTQxKeyVecPairs<std::uint32_t, ENTITY*> byNumber;
    byNumber.Insert(1, nullptr);
}

// The progenitor records of the face-modification and weld names.
void UseFaceModAndWeldRecords() {
    // Being const, the identifier and the name below can be passed only to constructors that take
    // them by value or by const reference, so a parameter changed to a non-const reference fails
    // to compile here.
    const KRVTQxFeatureIdentifier id;
    const KRVTQxEmbeddedName name(1);
    const KRVTQxBaseProgenitorData base(id, 1u);
    // CopyEach deduces each argument's own type, so a derived record is copied by its own copy
    // constructor and is not sliced to the base. The temporaries live until the whole call ends,
    // which covers the copies made inside it.
    CopyEach(base, KRVTQxDelFaceProgenitorData(id, name), KRVTQxEdgeBlendProgenitorData(id, name),
             KRVTQxGrooveWeldProgenitorData(id, name), KRVTQxLocalFaceModifierForCornerProgenitorData(id, 1),
             KRVTQxVentProgenitorData(id, name), KRVTQxVertexBlendProgenitorData(id, name));

    const KRVTQxBlendProgenitorId::NameSet names{name};
    KRVTQxBlendProgenitorId blend;
    // Fills the id through the constructor, while the default-constructed blend goes through
    // SetData below, so both routes are covered.
    KRVTQxBlendProgenitorId full(KRVTQxBlendProgenitorId::eMatchByInclusion, names, names,
                                 KRVTQxBlendProgenitorId::eStartVertex, KRVTQxOrderCountData(1, 2));
    // The comparison that follows works on a copy of full, which adds the copy constructor and
    // operator== to the references. The two ids were given different values, but the result is
    // discarded, so that has no effect.
    blend.SetData(KRVTQxBlendProgenitorId::eNoProgType, names, names, KRVTQxBlendProgenitorId::eEndVertex,
                  KRVTQxOrderCountData());
    (void)(KRVTQxBlendProgenitorId(full) == blend);

    KRVTQxExtendSurfProgenitorId extend;
    extend.AddEdgeProgen(name);
    extend.AddFaceProgen(name);
    extend.AddVertexProgen(name);

    KRVTQxFilletWeldProgenitorId fillet;
    // Passes the set type declared by KRVTQxBlendProgenitorId, so the fillet id's parameter has to
    // stay compatible with it.
    fillet.SetData(names, 0x10, KRVTQxOrderCountData());

    // Two pairs of ordered edge names and face names, followed by two unsigned values.
    // TQxGapWeldTagAttrib takes the same four vectors but is given bools at the end. The object is
    // const, so the accessors called on it must be const members.
    const KRVTQxGapWeldProgenitorData gap(id, KRVTQxOrderedEmbeddedNameVec(), KRVTQxEmbeddedNameVec(),
                                          KRVTQxOrderedEmbeddedNameVec(), KRVTQxEmbeddedNameVec(), 0u, 1u);
    (void)gap.GetEdgeNames_2();
    (void)gap.GetFaceNames_2();
    (void)gap.GetFaceCyclicFlag();
    (void)gap.GetCapFaceFlag();
    (void)gap.IsOnLateralFace();
    (void)gap.IsStartFace();
    (void)gap.IsEndFace();

    const KRVTQxShellProgenitorData shell(id, name, 1u, 0.5, false);
    (void)shell.GetFaceName();
    (void)shell.IsUniqueShellFace();
    (void)shell.IsDefaultThickness();
    (void)shell.GetShellThickness();
    (void)shell.GetLocalOperationModifier();

    const KRVTQxThickenProgenitorData thicken(id, name, KRVTQxEmbeddedNameVec(), 0.5, 0x2u, KRVTQxOrderCountData());
    const KRVTQxMidSurfaceProgenitorData midSurface(id, name, KRVTQxEmbeddedNameVec(), 0.5, 0x2u,
                                                    KRVTQxOrderCountData());
    (void)thicken.GetMoatProgenitors();
    (void)midSurface.GetProgenitorNames();
    // The explicit casts give both list elements one pointer type; a braced list of two different
    // pointer types would not deduce. They also require both classes to derive from
    // TQxOffsetProgenitorData. The accessors are looked up on the base, so the loop body serves
    // thicken first and midSurface second.
    for (const TQxOffsetProgenitorData* offset : {static_cast<const TQxOffsetProgenitorData*>(&thicken),
                                                  static_cast<const TQxOffsetProgenitorData*>(&midSurface)}) {
        (void)offset->GetName();
        (void)offset->GetOffset();
        (void)offset->IsOffset();
        (void)offset->GetLocalOperationModifier();
        (void)offset->IsFace();
        (void)offset->IsEdge();
        (void)offset->IsVertex();
        (void)offset->IsVertexGeneratedFace();
        (void)offset->GetRimFaceBreakUpData();
    }

    // The edge version comes from the class's own static function, which puts that function among
    // the references too.
    const KRVTQxTweakProgenitorId tweak(KRVTQxTweakProgenitorId::eFixedEdge, name,
                                        KRVTQxTweakProgenitorId::GetCurrentEdgeVersion(), name, 1u,
                                        KRVTQxTweakProgenitorId::eNoPartingLineSide);
    (void)KRVTQxTweakProgenitorId().IsNull();
    (void)tweak.GetFaceName();
    (void)tweak.GetPartingLineSide();
    (void)tweak.IsNotNull();
    // Left non-const because the next statement assigns over it. That pulls in assignment from a
    // record built with a default tweak id, in addition to the constructor.
    KRVTQxTweakProgenitorData tweakData(id, name, tweak);
    tweakData = KRVTQxTweakProgenitorData(id, name, KRVTQxTweakProgenitorId());

    (void)TagUtil::GetLocalFaceModifier(nullptr);
}

// The face-modification and weld attributes and carriers.
void UseFaceModAndWeldAttributes(ENTITY* e, FACE* f) {
    const KRVTQxFeatureIdentifier id;
    const KRVTQxEmbeddedName name(1);
    const TQxMoldTagAttrib::NameSet names{name};
    (new TQxReversedFaceTagAttrib(e, id, true))->SetReversed(false);
    // Kept in a variable because a member call follows. Most attributes below are only
    // constructed, and the new expression by itself already refers to the constructor.
    auto* blend = new TQxBlendTagAttrib(e, id, KRVTQxBlendProgenitorId());
    blend->SetOrderCountData(KRVTQxOrderCountData(1, 2));
    (void)TQxBlendTagAttrib::HasBlendTagAttrib(e);
    new TQxEdgeBlendTagAttrib(e, id, name);
    new TQxVertexBlendTagAttrib(e, id, name);
    new TQxEntityEntityBlendTagAttrib(e, id, KRVTQxEmbeddedNameVec());
    new TQxTweakTagAttrib(e, id, name, KRVTQxTweakProgenitorId());
    new TQxShadowTaperTagAttrib(e, id, name, 1u);
    new TQxVentTagAttrib(e, id, name);
    new TQxTaperReblendTagAttrib(e, id);
    new TQxTweakReblendTagAttrib(e, id);
    new TQxMoveFaceTagAttrib(e, id);
    (new TQxReplaceFaceTagAttrib(e, id, 1u))->SetFaceCount(2u);
    new TQxMoldTagAttrib(e, id, 1u, names, names);
    // Spells the sets as std::set with its default ordering, where the call above uses the
    // attribute's own NameSet. The second set is deliberately a different case: empty, against one
    // name in the first.
    new TQxMoldTagAttrib(e, id, 1u, std::set<KRVTQxEmbeddedName>{name}, std::set<KRVTQxEmbeddedName>());
    auto* extend = new TQxExtendSurfTagAttrib(e, id);
    extend->AddEdgeProgen(name);
    extend->AddFaceProgen(name);
    extend->AddVertexProgen(name);
    new TQxThickenTagAttrib(e, id, name, KRVTQxEmbeddedNameVec(), 0.5, true, false, KRVTQxOrderCountData(), 0u, false);
    // The argument types match those of the thicken attribute exactly, so exchanging the two class
    // names would still compile. Keep both lines, since neither covers the other's constructor.
    new TQxMidSurfaceTagAttrib(e, id, name, KRVTQxEmbeddedNameVec(), 0.5, true, false, KRVTQxOrderCountData(), 1u,
                               false);
    (new TQxShellTagAttrib(e, id, name, 1u, 0.5, false))->ClearUniqueFaceFlag();
    new TQxDelFaceTagAttrib(e, id, name);
    new TQxModFaceTagAttrib(e, id);
    new TQxLocalFaceModifierForCornerTagAttrib(e, id, 1u);
    (new TQxLocalFaceModifierTagAttrib(e, id))->MigrateOnTheFly();

    // The fillet and gap weld attributes are given the face pointer f, whereas the groove weld and
    // plain weld attributes further down are given e.
    new TQxFilletWeldTagAttrib(f, id, KRVTQxFilletWeldProgenitorId());
    auto* gap = new TQxGapWeldTagAttrib(f, id, KRVTQxOrderedEmbeddedNameVec(), KRVTQxEmbeddedNameVec(),
                                        KRVTQxOrderedEmbeddedNameVec(), KRVTQxEmbeddedNameVec(), false, true);
    (void)gap->SetFirstEdgeOrderCount_1(KRVTQxOrderCountData(1, 2));
    gap->SetFaceNames_1(KRVTQxEmbeddedNameVec());
    gap->SetFaceNames_2(KRVTQxEmbeddedNameVec());
    gap->SetFaceCyclicFlag(1u);
    new TQxGrooveWeldTagAttrib(e, id, name);
    new TQxWeldTagAttrib(e, id, std::vector<std::uint32_t>(), KRVTQxEmbeddedNameVec(), true);
    (new TQxWeldAttrib(e, std::vector<KRVTQxFeatureIdentifier>()))->AddFeatureIdentifier(id);
    (void)(new TQxWeldCapFaceAttrib(f, 0, id))->GetFeatureIdentifier();
    new TQxAttribTagWeldName(e, name, 1u);
    auto* filletName = new TQxAttribTagFilletWeldName(e, name, 1);
    (void)filletName->GetName();
    (void)filletName->GetComponent();
    (void)filletName->IsOfEntityKind(1u);
    new TQxAttribTagGapWeldName(e, name, name, 1, 0u);
}

// The attributes: the name tags' operations and the constructors the builders call.
void UseAttributes(ENTITY* e, FACE* f) {
    const KRVTQxFeatureIdentifier id;
    const KRVTQxGenTag tag;
    TQxTagAttrib* t = new TQxTagAttrib(e, id);
    t->SetFeatureIdentifier(id);
    // Prepend and un-prepend are called as a pair with equal default-constructed feature tags.
    t->PrependFeatureTag(KRVTQxFeatureTag());
    (void)t->UnPrependFeatureTag(KRVTQxFeatureTag());
    auto* name = new TQxGenTagAttrib(e, id, tag);
    (void)name->CopyNameToEntity(e);
    (void)name->IsSameTag(name);
    (void)name->LessThan(name);
    // Treats the returned progenitor data as belonging to the caller. Deleting it also makes the
    // destructor of the returned type part of what has to link.
    delete name->NewProgenitorData();
    name->copy_owner(e);
    // A named local that stays in scope for the rest of the function, including the call to
    // UseFaceModAndWeldAttributes, and whose destructor is referenced at the end.
    TQxNameTagAttribSetDeepCompare deep;
    new TQxFeatureTagAttrib(e, id);
    new TQxGenTagDisambiguationAttrib(e, 1u);
    new TQxOrderCountAttrib(e, KRVTQxOrderCountData(1, 2));
    auto* sweep = new TQxSweepGenTagAttrib(e, id, tag, 1u);
    sweep->AddExtraProfileNumber(1u);
    sweep->AddExtraPathNumber(1u);
    sweep->AddGuideNumber(1u);
    sweep->AddGuideFaceName(KRVTQxEmbeddedName());
    sweep->SetOrderCountData(KRVTQxOrderCountData());
    // Order counts are read and set by tag on this attribute, which is built from a vector of
    // ordered tags; the sweep attribute above takes the order count alone. The vector is empty, so
    // the lookups are given a tag that was not supplied.
    auto* ordered = new TQxOrderedGenTagAttrib(e, id, std::vector<KRVTQxOrderedGenTag>());
    (void)ordered->ContainsGenTag(tag);
    (void)ordered->GetOrderCountData(tag);
    (void)ordered->SetOrderCountData(tag, KRVTQxOrderCountData());
    new TQxLoftedFlangeOrderedGenTagAttrib(e, id, std::vector<KRVTQxLoftedFlangeOrderedGenTag>());
    new TQxExtBoolTagAttrib(e, id, tag, KRVTQxExtBoolProgenitorId());
    (new TQxHoleTagAttrib(e, id, KRVTQxHoleTag()))->SetCenterPointNumber(1);
    new TQxForeignTagAttrib(e, id, KRVTQxForeignTag());
    new TQxBPatchTagAttrib(e, id, KRVTQxBPatchProgenitorId());
    // A second constructor of the same class, taking vertex progenitor ids as well. The shorter
    // call above does not cover it unless both are one constructor with a default argument.
    new TQxBPatchTagAttrib(e, id, KRVTQxBPatchProgenitorId(), std::vector<KRVTQxBPatchVertexProgenitorId>());
    new TQxStitchTagAttrib(e, id);
    new TQxBendTagAttrib(e, id, KRVTQxBendProgenitorId());
    new TQxBendPartTagAttrib(e, id, 1u, KRVTQxOrderCountData());
    new TQxFlangeTagAttrib(e, id, KRVTQxFlangeProgenitorId());
    new TQxCornerTagAttrib(e, id, 1u, KRVTQxEmbeddedNameVec());
    new TQxCornerSculptTagAttrib(e, id, KRVTQxCornerProgenitorId());
    new TQxCutXBendCappingFaceTagAttrib(e, id, KRVTQxCutXBendCappingFaceProgId());
    new TQxCutXBendRimFaceTagAttrib(e, id, KRVTQxCutXBendRimFaceProgId());
    new TQxUnfoldBendLineTagAttrib(e, id, KRVTQxUnfoldBendLineProgenitorId());
    new TQxUnfoldGeomReplTagAttrib(e, id, KRVTQxUnfoldGeomReplProgenitorId());
    new TQxUnfoldTagAttrib(e, id, KRVTQxUnfoldProgenitorId());
    new TQxCompositeFeatureTagAttrib(e, id, KRVTQxEmbeddedName());
    auto* ovrin = new TQxImportOvrinTagAttrib(f, id, KRVTQxImportOvrinProgenitorId());
    ovrin->SetFlag(1);
    ovrin->SetUUID(KRVTQxGUID());
    new TQxSplitEdgeTagAttrib(e, id, KRVTQxEmbeddedName(), KRVTQxSplitProgenitorId());
    (new TQxSplitVertexTagAttrib(e, id, KRVTQxEmbeddedName(), KRVTQxSplitProgenitorId(),
                                 std::vector<KRVTQxSplitProfilePosition>()))
        ->SetProfilePositionVect(KRVTQxSplitProfilePosition());
    (new TQxSplitFaceTagAttrib(e, id, KRVTQxEmbeddedName(), std::vector<KRVTQxSplitFaceNameData>()))
        ->SetLastFaceNameDataRecords(1u, KRVTQxSplitFaceRecord());
    new TQxSliceEdgeTagAttrib(e, id, KRVTQxSliceProgenitorId(), KRVTQxSliceProgenitorId());
    (void)(new TQxSliceVertexTagAttrib(e, id, KRVTQxSliceProgenitorId(), KRVTQxSliceProgenitorId(),
                                       std::vector<KRVTQxSliceCurvePosition>()))
        ->GetCurvePositionVect();
    (void)(new TQxTrimTagAttrib(e, id, KRVTQxEmbeddedName(), std::vector<KRVTQxTrimProgenitorId>()))
        ->GetTrimProgenitorIdVect();
    // From here on, most constructors take their own data with no feature identifier;
    // TQxBendLineFeatureTagAttrib is an exception.
    new TQxFeatureDependencyAttrib(e, 1u);
    new TQxEmbossImprintTagAttrib(e, tag, 1u, 0.5);
    new TQxPunchToolAttrib(e, KRVTQxHoleTag());
    new TQxCornerSculptAttrib(e, nullptr, nullptr);
    new TQxBendLineFeatureTagAttrib(e, id);
    new TQxEntitySketchIdAttrib(e, 1u);
    new TQxOriginalTopologyAttrib(e, nullptr);
    new TQxSplitTopologyAttrib(e, KRVTQxEmbeddedName());
    new TQxContourMatchAttrib(e, 1u, tag, KRVTQxEmbeddedName());
    new TQxAttribTagThickenName(e, KRVTQxEmbeddedName());
    new TQxAttribTagOffsetName(e, KRVTQxEmbeddedName());
    new TQxAttribTagMidSurfaceName(e, KRVTQxEmbeddedName());
    new TQxAttribTagEmbeddedName(e, KRVTQxEmbeddedName());
    new TQxAttribTagGeneric(e);
    new TQxAttribTagEmbossProgenitor(e, tag, 1u, 0.5);
    new TQxAttribTagExtBoolProgenitor(e, tag, nullptr, nullptr);
    new TQxAttribTagTaperName(e, KRVTQxEmbeddedName(), 1u, nullptr);
    new TQxAttribTag_NameTagAttribCopyHolder(e, KRVTQxEmbeddedName(), nullptr);
    // Five unsigned values in a row share one type, so the compiler cannot notice if two of them
    // change places.
    new TQxAttribTagEmbeddedGenTag(e, 1u, 2u, 3u, 4u, 5u, KRVTQxOrderCountData());
    new TQxAttribTagEmbeddedOrderedGenTag(e, KRVTQxOrderedGenTag());
    new TQxAttribTagMultiGenTag(e, std::vector<KRVTQxGenTag>());
    new TQxAttribTagBendProgenitor(e, KRVTQxBendProgenitorId());
    new TQxAttribTagCornerProgenitor(e, nullptr, nullptr);
    new TQxAttribTagContourMatchProgenitor(e, 1u, tag, 1u);
    new TQxAttribTagSliceProgenitor(e, KRVTQxSliceProgenitorId(), nullptr, nullptr);
    new TQxAttribTagSplitProgenitor(e, KRVTQxSplitProgenitorId(), nullptr, nullptr, false);
    (void)(new TQxAttribTagTrimProgenitor(e, KRVTQxTrimProgenitorId(), nullptr, nullptr, false, 1u))->IsEntityType(1);
    // The only call to this function. Without it, an unused function in an unnamed namespace can
    // be discarded, and the face-modification and weld attributes would drop out of the link check
    // with no error.
    UseFaceModAndWeldAttributes(e, f);
    // Declared before the visitor that receives it, so it is still alive when the visitor is
    // destroyed.
    KRVTQxFeatureTag featureTag;
    KRVTQxResetFeatureTagVisitor reset(featureTag);
    KRVTQxResetPatternOccurrenceIndexVisitor occurrence(1, 2, 3);
    // Both visitors go through the same static Accept, so each has to convert to the visitor
    // pointer it expects.
    KRVTQxAttribVisitor::Accept(e, &reset);
    KRVTQxAttribVisitor::Accept(e, &occurrence);
}

// The views and the name utilities.
void UseAccess(ENTITY* e, FACE* f, BODY* b, VERTEX* v) {
    // The cast to a pointer to const selects the view's constructor by type. The
    // KRVTQxGenTagAttrib_xs view below is built from a non-const pointer instead, and it is the
    // one whose setters are called.
    KRVTQxNameTagAttrib_xs nameView(static_cast<const TQxNameTagAttrib*>(nullptr));
    (void)nameView.ptr();
    (void)nameView.IsNULL();
    (void)nameView.type();
    (void)KRVTQxNameTagAttrib_xs::FindNameTagAttrib(e);
    (void)KRVTQxNameTagAttrib_xs::FindNameTagAttribOnFace(f);
    KRVTQxGenTagAttrib_xs gen(static_cast<TQxNameTagAttrib*>(nullptr));
    (void)KRVTQxGenTagAttrib_xs::FindGenTagAttrib(e);
    (void)KRVTQxGenTagAttrib_xs::FindLeafGenTagAttrib(e);
    (void)gen.GetGenTag();
    (void)gen.GetFeatureIdentifier();
    gen.SetGenTag(KRVTQxGenTag());
    gen.SetFeatureIdentifier(KRVTQxFeatureIdentifier());
    gen.lose();
    (void)KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(e, KRVTQxFeatureIdentifier(), KRVTQxGenTag());
    (void)gen.AddOrderCountAttrib(KRVTQxOrderCountData());
    (void)KRVTQxSweepGenTagAttrib_xs::FindSweepGenTagAttrib(e);
    (void)KRVTQxSweepGenTagAttrib_xs::FindLeafSweepGenTagAttrib(e);
    // Builds the view from the finder's own result, so the finder's return type and the view's
    // constructor must keep fitting together.
    KRVTQxOrderedGenTagAttrib_xs ordered(KRVTQxOrderedGenTagAttrib_xs::FindOrderedGenTagAttrib(e));
    (void)ordered.GetOrderedGenTags();
    (void)ordered.ContainsMultiTags();
    (void)KRVTQxOrderCountAttrib_xs(static_cast<TQxOrderCountAttrib*>(nullptr)).Data();
    (void)KRVTQxSplitEdgeTagAttrib_xs::FindSplitEdgeTagAttrib(e);
    // Kept as a named view because it is compared with itself on the next line, once as the object
    // and once as the argument.
    KRVTQxSplitVertexTagAttrib_xs vertexView(KRVTQxSplitVertexTagAttrib_xs::FindSplitVertexTagAttrib(e));
    (void)vertexView.IsSameVertexTagAttribObject(vertexView);
    KRVTQxFeatureIdentifier id;
    (void)KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(e, id);
    (void)KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(f, id);
    // Named vectors, not temporaries, so that parameters taken by non-const reference can bind.
    // Both are empty.
    std::vector<double> values;
    std::vector<int> ranks;
    KRVTQxNameUtil::GetOrderForDoubleValues(values, ranks);
    (void)KRVTQxNameUtil::GetOvrinTag(e);
    (void)KRVTQxNameUtil::IsDeleteFaceOpenSolid(e);
    KRVTQxNameUtil::SetFeatureOrientationCurve(b, std::vector<FACE*>(), nullptr);
    // One body stands in for both body arguments here and in the loft variant below; only the
    // types matter.
    KRVTQxNameUtil::SetProfilePositionCurve(b, b, false);
    KRVTQxNameUtil::SetLoftProfilePositionCurve(b, b, false);
    (void)KRVTQxNameUtil::CreateContourMatchAttrib_Gentag(e, KRVTQxGenTag());
    (void)KRVTQxNameUtil::CreateContourMatchAttrib_Trim(v);
    (void)KRVTQxNameUtil::CreateContourMatchAttrib_Extend(b);
    (void)KRVTQxNameUtil::StripContourMatchAttribs(Lvalue<std::vector<ENTITY*>>());
    (void)KRVTQxSplitNameUtil::AddEntitySketchIdAttrib(b, 1);
    // Strips from the same body that the call just above adds the sketch id to.
    KRVTQxSplitNameUtil::StripEntitySketchIdAttrib(b);
    (void)KRVTQxNameUtil::AddReversedFaceTagAttrib(f, id, nullptr);
    (void)KRVTQxBlendTagAttrib_xs::FindBlendTagAttrib(e);
    (void)KRVTQxVentTagAttrib_xs::FindVentTagAttrib(f);
    (void)KRVTQxVentTagAttrib_xs::CreateVentTagAttrib(f, id, KRVTQxEmbeddedName());
    (void)KRVTQxLocalFaceModifierTagAttrib_xs::MigrateOnTheFly(nullptr);
    // Takes the same argument types as the TQxWeldCapFaceAttrib constructor used earlier: a face,
    // a number and a feature identifier.
    KRVTQxWeldFaceUtil::NameWeldCapFace(f, 0, id);
}

} // namespace

TEST(BuilderServices, EverySymbolTheBuildersUseLinks) {
    // Runs on each execution of the test, outside the flag, because taking addresses calls none of
    // the forwarders.
    const std::vector<const void*> forwarders = ServiceForwarders();
    // EXPECT rather than ASSERT lets the loop report each null address instead of stopping at the
    // first. The list holds at least the one address pushed by hand, so the check is not vacuous
    // even if the operation list yields no rows.
    for (const void* f : forwarders) EXPECT_NE(f, nullptr);
    // The calls must stay behind this run-time test and not be commented out or moved under a
    // preprocessor condition, since it is their compiled presence that forces the symbols to
    // resolve. A new Use function needs a call here, or from one already listed, to count. Setting
    // the flag would execute the bodies with null entities.
    if (g_run) {
        UseNameModel();
        UseFaceModAndWeldRecords();
        UseAttributes(nullptr, nullptr);
        UseAccess(nullptr, nullptr, nullptr, nullptr);
    }
}
