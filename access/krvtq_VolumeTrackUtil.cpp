/*
 * Keeps split records on faces and later harvests them. Two writers put records on one face or on
 * a body's faces, a reader copies them out, and ProcessSplitFaces ends the cycle by taking
 * attributes off and reporting their faces, so records have to be read before it runs. The writers
 * and the harvest return the answer of ChangeInPartition.
 */
#include "access/krvtq_VolumeTrackUtil.h"

#include "access/ViewPattern.h"
#include "attributes/VolumeTrackAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

bool KRVTQxSplitVTUtil::AddSplitVTData(ENTITY* face, std::uint32_t id, bool direction,
                                       KRVTQxSplitVTData::NameSet& names) {
    if (face == nullptr) return false;
    KRVTQxSplitVTData record(id, direction);
    record.set_embedded_name(names);
    return TQxView::ChangeInPartition(face, [&] {
        // A face that already has an attribute collects the record there, so repeated calls do not
        // stack attributes.
        TQxSplitVTAttrib* attrib = TQxSplitVTAttrib::FindOn(face);
        if (attrib == nullptr) attrib = new TQxSplitVTAttrib(face);
        attrib->AddSplitVTData(record);
    });
}

bool KRVTQxSplitVTUtil::AddVolumeTrackAttrib(ENTITY* body, std::uint32_t id, bool direction) {
    if (body == nullptr) return false;
    return TQxView::ChangeInPartition(body, [&] {
        std::vector<FACE*> faces;
        TagUtil::get_all_faces(body, faces);
        for (FACE* f : faces) (new TQxSplitVTAttrib(f))->AddSplitVTData(KRVTQxSplitVTData(id, direction));
    });
}

bool KRVTQxSplitVTUtil::GetTrackData(ENTITY* face, std::set<KRVTQxSplitVTData>& records) {
    const TQxSplitVTAttrib* attrib = TQxSplitVTAttrib::FindOn(face);
    if (attrib == nullptr) return false;
    records = attrib->GetRecords();
    return true;
}

bool KRVTQxSplitVTUtil::ProcessSplitFaces(ENTITY* body, std::uint32_t& id, bool& direction, std::vector<FACE*>& faces) {
    id = 0;
    direction = false;
    if (body == nullptr) return false;
    std::vector<FACE*> marked;
    std::uint32_t takenId = 0;
    bool takenDirection = false;
    // The outputs change only once the bracket has kept the changes.
    const bool ok = TQxView::ChangeInPartition(body, [&] {
        std::vector<FACE*> all;
        TagUtil::get_all_faces(body, all);
        // Marked faces whose smallest records have ids 0, 7 and 9 give id 7 with that record's
        // direction, yet all three are cleared and reported.
        for (FACE* f : all) {
            TQxSplitVTAttrib* attrib = TQxSplitVTAttrib::FindOn(f);
            if (attrib == nullptr) continue;
            // Once per face: a smallest record with id 0 leaves the choice to the next face.
            if (takenId == 0 && !attrib->GetRecords().empty()) {
                // The reference points into the attribute, so both values are copied before lose()
                // below.
                const KRVTQxSplitVTData& first = *attrib->GetRecords().begin();
                takenId = first.get_split_id();
                takenDirection = first.get_split_direction();
            }
            attrib->lose();
            marked.push_back(f);
        }
    });
    if (!ok) return false;
    id = takenId;
    direction = takenDirection;
    // Appending keeps the caller's earlier entries; with no marked face the call still succeeds
    // with id 0.
    faces.insert(faces.end(), marked.begin(), marked.end());
    return true;
}
