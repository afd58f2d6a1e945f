#pragma once

#include "attributes/MasterVornAttrib.h"

class CURVE;
class KRVTQxAttribVisitor;

struct TQxFeatureOrientationFields {
    // Each non-null curve is held as one owner share (the kernel's add_owner).
    CURVE* m_orientation = nullptr;
    CURVE* m_profile = nullptr;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_Feature_Orientation", level 3: the curves that orient a feature on a face (its path
// and where its profile lies). Not a name. The curves' shares are kernel state, recorded
// when they change, so undo and redo restore them with the curves themselves.
class TQxFeatureOrientationAttrib
    : public TQxAttribLevel<TQxFeatureOrientationAttrib, ATTRIB_TQx, 3, TQxFeatureOrientationFields> {
public:
    static constexpr const char* c_typeName = "TQx_Feature_Orientation";

    TQxFeatureOrientationAttrib() = default;
    TQxFeatureOrientationAttrib(ENTITY* owner, CURVE* orientation);
    // For split and copy: a curve outside the new attribute's partition is copied into it
    // by the host; without a copy (no host, or none made) the curve is shared.
    TQxFeatureOrientationAttrib(ENTITY* owner, CURVE* orientation, CURVE* profile);

    CURVE* GetOrientationCurve() const { return fields().m_orientation; }
    CURVE* GetProfilePositionCurve() const { return fields().m_profile; }
    // Releases the curve held before (losing it when nothing else uses it); null is refused.
    void SetProfilePositionCurve(CURVE* curve);

    void Accept(KRVTQxAttribVisitor* visitor);

    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                      SCAN_TYPE reason = SCAN_COPY) const override;
    void copy_scan(ENTITY_LIST& list, SCAN_TYPE reason = SCAN_COPY, bool dpcpy_skip = false) const override;
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override;
    void lose() override;

    void split_owner(ENTITY* piece) override;
    void copy_owner(ENTITY* target) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void trans_owner_list(const KRV::transf& t, ENTITY_LIST& done) override;

private:
    CURVE* Hold(CURVE* curve);
};
