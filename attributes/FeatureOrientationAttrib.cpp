/*
 * Keeps an orientation curve and an optional profile position curve with an entity through
 * copying, saving, splitting, merging and transforming. The attribute adds itself as an owner of
 * each curve it stores and withdraws when it replaces the curve or is lost, so Hold and Release
 * must stay paired. During a copy or restore the fields briefly contain indices, which fix_common
 * turns into owned curves. Splits and owner copies instead build a new attribute, whose
 * constructor brings the curves into its own partition.
 */
#include "attributes/FeatureOrientationAttrib.h"

#include "attributes/AttribVisitor.h"
#include "attributes/NameTagAttrib.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/SaveStream.h"

namespace {

// The curve to store in `attrib`'s partition: the curve itself when it is there, else the
// host's copy; with no copy it is shared rather than lost.
CURVE* InPartitionOf(CURVE* curve, TQxFeatureOrientationAttrib* attrib) {
    // A curve already in the right partition is returned as is, so several attributes may own the
    // same one.
    if (curve == nullptr || TagUtil::is_in_same_partition(curve, attrib)) return curve;
    ENTITY* copy = nullptr;
    TagUtil::copy_entity(curve, copy, attrib);
    auto* made = dynamic_cast<CURVE*>(copy);
    return made != nullptr ? made : curve;
}

void Release(CURVE* curve, ENTITY* holder) {
    if (curve != nullptr) curve->remove_owner(holder);
}

// Two unnamed entities do not count as having the same name. Only the tag class and feature are
// compared, not the rest of the payload.
bool SameName(const TQxNameTagAttrib* a, const TQxNameTagAttrib* b) {
    return a != nullptr && b != nullptr && a->identity(0) == b->identity(0) &&
           a->GetFeatureIdentifier() == b->GetFeatureIdentifier();
}

} // namespace

void TQxFeatureOrientationFields::save_fields() const {
    write_ptr(m_orientation);
    write_ptr(m_profile);
}

// No owner is added here, because the values are not yet usable pointers.
void TQxFeatureOrientationFields::restore_fields(int /*version*/) {
    // Record indices until fix_common.
    m_orientation = read_ptr<CURVE>();
    m_profile = read_ptr<CURVE>();
}

// Call this once for each field that stores the curve: one curve in both fields is held twice, and
// lose releases it twice.
CURVE* TQxFeatureOrientationAttrib::Hold(CURVE* curve) {
    if (curve != nullptr) curve->add_owner(this);
    return curve;
}

TQxFeatureOrientationAttrib::TQxFeatureOrientationAttrib(ENTITY* owner, CURVE* orientation) : TQxAttribLevel(owner) {
    InitFields().m_orientation = Hold(orientation);
}

TQxFeatureOrientationAttrib::TQxFeatureOrientationAttrib(ENTITY* owner, CURVE* orientation, CURVE* profile)
    : TQxAttribLevel(owner) {
    auto& f = InitFields();
    // Hold comes last, so ownership goes to the curve actually stored, which may be the copy and
    // not the argument.
    f.m_orientation = Hold(InPartitionOf(orientation, this));
    f.m_profile = Hold(InPartitionOf(profile, this));
}

void TQxFeatureOrientationAttrib::SetProfilePositionCurve(CURVE* curve) {
    // Null is ignored, so this method cannot clear a profile.
    if (curve == nullptr) return;
    Modify([&](auto& f) {
        // Without this test, setting the same curve again would release it before holding it,
        // briefly dropping what may be its last owner.
        if (f.m_profile == curve) return;
        Release(f.m_profile, this);
        f.m_profile = Hold(curve);
    });
}

void TQxFeatureOrientationAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    if (visitor != nullptr) visitor->Visit(this);
}

ENTITY* TQxFeatureOrientationAttrib::copy_data(ENTITY_LIST& list, pointer_map* pm, unsigned flags,
                                               SCAN_TYPE reason) const {
    auto* copy = static_cast<TQxFeatureOrientationAttrib*>(TQxAttribLevel::copy_data(list, pm, flags, reason));
    auto& f = copy->InitFields();
    // These overwrite the source's pointers with references into `list`. Hold is left to
    // fix_common, once they are resolved.
    f.m_orientation = KRV::copy_ptr<CURVE>(list, GetOrientationCurve());
    f.m_profile = KRV::copy_ptr<CURVE>(list, GetProfilePositionCurve());
    return copy;
}

// Both curves must enter the list here, so that copy_data can refer to them.
void TQxFeatureOrientationAttrib::copy_scan(ENTITY_LIST& list, SCAN_TYPE reason, bool dpcpy_skip) const {
    TQxAttribLevel::copy_scan(list, reason, dpcpy_skip);
    scan_add(list, GetOrientationCurve(), reason);
    scan_add(list, GetProfilePositionCurve(), reason);
}

void TQxFeatureOrientationAttrib::fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) {
    TQxAttribLevel::fix_common(array, reason);
    auto& f = InitFields();
    // Serves both restored and copied attributes, and is where they first become owners of their
    // curves.
    f.m_orientation = Hold(read_array_as<CURVE>(array, f.m_orientation));
    f.m_profile = Hold(read_array_as<CURVE>(array, f.m_profile));
}

// The curves are released while the attribute is still intact, before the base class disposes of
// it.
void TQxFeatureOrientationAttrib::lose() {
    Release(GetOrientationCurve(), this);
    Release(GetProfilePositionCurve(), this);
    TQxAttribLevel::lose();
}

void TQxFeatureOrientationAttrib::split_owner(ENTITY* piece) {
    // The piece's partition is made active first, so the new attribute and any curve copies are
    // created there.
    KRVTQxSetActivePartition partition(piece);
    new TQxFeatureOrientationAttrib(piece, GetOrientationCurve(), GetProfilePositionCurve());
}

void TQxFeatureOrientationAttrib::copy_owner(ENTITY* target) {
    if (!is_face(target)) return;
    KRVTQxSetActivePartition partition(target);
    new TQxFeatureOrientationAttrib(target, GetOrientationCurve(), GetProfilePositionCurve());
}

// When the names differ, or either is absent, the surviving entity loses its orientation: this
// attribute goes if its owner survives, otherwise the one on `other` does. With matching names
// both are left alone.
void TQxFeatureOrientationAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    KRVTQxSetActivePartition partition(other);
    if (SameName(TQxNameTagAttrib::FindOn(owner()), TQxNameTagAttrib::FindOn(other))) return;
    if (!ownerDeleted) {
        lose();
        return;
    }
    if (TQxFeatureOrientationAttrib* there = FindOn(other)) there->lose();
}

// The curves are transformed themselves, not copied, so another attribute sharing one sees the
// change too.
void TQxFeatureOrientationAttrib::trans_owner_list(const KRV::transf& t, ENTITY_LIST& done) {
    if (CURVE* c = GetOrientationCurve()) c->apply_transform(t, done, false);
    if (CURVE* c = GetProfilePositionCurve()) c->apply_transform(t, done, false);
}
