#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "name/SplitVTData.h"

class ENTITY;
class FACE;

// Puts split volume-track records on faces, reads them back, and collects and clears the
// faces of a split. Changes run inside the given entity's partition and the kernel's API
// bracket; a null entity changes nothing and answers false.
class KRVTQxSplitVTUtil {
public:
    KRVTQxSplitVTUtil() = delete;

    // The face's attribute (made when there is none) gets a record of the id, the
    // direction and a copy of the names.
    static bool AddSplitVTData(ENTITY* face, std::uint32_t id, bool direction, KRVTQxSplitVTData::NameSet& names);
    // Every face of the body gets a new attribute with one record (no names), also a face
    // that has one already.
    static bool AddVolumeTrackAttrib(ENTITY* body, std::uint32_t id, bool direction);
    // The face's records; false, and `records` untouched, for a face without any (or null).
    static bool GetTrackData(ENTITY* face, std::set<KRVTQxSplitVTData>& records);
    // Appends every face of the body that carries records to `faces` and takes their
    // attributes off; `id` and `direction` come from the smallest record of the first of
    // them whose smallest record has a non-zero id (0 and false when none has).
    static bool ProcessSplitFaces(ENTITY* body, std::uint32_t& id, bool& direction, std::vector<FACE*>& faces);
};
