#pragma once

#include <cstdint>
#include <set>

#include "attributes/MasterVornAttrib.h"
#include "name/SplitVTData.h"

// "TQx_Volume_Track_Attrib", level 3: the empty base of the volume-track marks. It does
// not follow its owner.
class TQxVolumeTrackAttrib : public TQxAttribLevel<TQxVolumeTrackAttrib, ATTRIB_TQx, 3> {
public:
    static constexpr const char* c_typeName = "TQx_Volume_Track_Attrib";
    TQxVolumeTrackAttrib() = default;
    explicit TQxVolumeTrackAttrib(ENTITY* owner) : TQxAttribLevel(owner) {}
};

struct TQxSplitVTFields {
    std::set<KRVTQxSplitVTData> m_records;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_split_volume_track_attrib", level 4: the splits whose volumes a face belongs to.
// Its record skips the volume-track level: its own id level, then the master level's part,
// then the records.
class TQxSplitVTAttrib : public TQxAttribLevel<TQxSplitVTAttrib, TQxVolumeTrackAttrib, 4, TQxSplitVTFields> {
public:
    static constexpr const char* c_typeName = "TQx_split_volume_track_attrib";
    TQxSplitVTAttrib() = default;
    explicit TQxSplitVTAttrib(ENTITY* owner) : TQxAttribLevel(owner) {}

    const std::set<KRVTQxSplitVTData>& GetRecords() const { return fields().m_records; }
    // Records for undo, then inserts (an equal record already there is kept instead).
    bool AddSplitVTData(const KRVTQxSplitVTData& record);

    void save_common(ENTITY_LIST& list) const override;
    void restore_common() override;

    // A new piece and a copy get an attribute with the same records, in their partition.
    void split_owner(ENTITY* piece) override { FollowOnto(piece); }
    void copy_owner(ENTITY* copy) override { FollowOnto(copy); }

private:
    void FollowOnto(ENTITY* entity) const;
};
