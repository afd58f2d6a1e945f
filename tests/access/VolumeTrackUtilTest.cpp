#include <set>

#include "access/krvtq_VolumeTrackUtil.h"
#include "attributes/VolumeTrackAttrib.h"
#include "tests/access/ViewsFixture.h"

namespace {

using Name = KRVTQxEmbeddedName;

class VolumeTrackUtil : public ViewsTest {
protected:
    int AttribsOn(const ENTITY* face) const {
        int n = 0;
        for (auto* a = TQxSplitVTAttrib::FindOn(face); a != nullptr; a = TQxSplitVTAttrib::FindNextOn(a)) ++n;
        return n;
    }
};

} // namespace

TEST_F(VolumeTrackUtil, AddAndRead) {
    KRVTQxSplitVTData::NameSet names;
    names.insert(Name(12));
    ASSERT_TRUE(KRVTQxSplitVTUtil::AddSplitVTData(faces[0], 7, true, names));
    ASSERT_TRUE(KRVTQxSplitVTUtil::AddSplitVTData(faces[0], 7, true, names));
    EXPECT_EQ(AttribsOn(faces[0]), 1);
    std::set<KRVTQxSplitVTData> records;
    ASSERT_TRUE(KRVTQxSplitVTUtil::GetTrackData(faces[0], records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->get_embedded_names().size(), 1);

    // No data: a face without records and a null face leave the output as it was.
    EXPECT_FALSE(KRVTQxSplitVTUtil::GetTrackData(faces[1], records));
    EXPECT_FALSE(KRVTQxSplitVTUtil::GetTrackData(nullptr, records));
    EXPECT_EQ(records.size(), 1u);
    EXPECT_FALSE(KRVTQxSplitVTUtil::AddSplitVTData(nullptr, 7, true, names));

    ASSERT_TRUE(KRVTQxSplitVTUtil::AddVolumeTrackAttrib(body, 9, false));
    EXPECT_EQ(AttribsOn(faces[0]), 2);  // a second one beside the first
    for (FACE* f : faces) EXPECT_GE(AttribsOn(f), 1);
}

TEST_F(VolumeTrackUtil, ProcessSplitFacesTakesTheFirstNonZeroIdOnce) {
    // Face 1's smallest record has id 0: the id comes from the next marked face, face 3.
    KRVTQxSplitVTData::NameSet none;
    KRVTQxSplitVTUtil::AddSplitVTData(faces[1], 0, true, none);
    KRVTQxSplitVTUtil::AddSplitVTData(faces[1], 5, false, none);
    KRVTQxSplitVTUtil::AddSplitVTData(faces[3], 6, true, none);
    KRVTQxSplitVTUtil::AddSplitVTData(faces[4], 2, false, none);
    std::vector<FACE*> found{faces[0]};
    std::uint32_t id = 99;
    bool direction = false;
    ASSERT_TRUE(KRVTQxSplitVTUtil::ProcessSplitFaces(body, id, direction, found));
    EXPECT_EQ(id, 6u);
    EXPECT_TRUE(direction);
    EXPECT_EQ(found, (std::vector<FACE*>{faces[0], faces[1], faces[3], faces[4]}));  // appended, in the host's order
    for (FACE* f : faces) EXPECT_EQ(AttribsOn(f), 0);

    // Nothing marked: id 0, nothing appended.
    found.clear();
    ASSERT_TRUE(KRVTQxSplitVTUtil::ProcessSplitFaces(body, id, direction, found));
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(direction);
    EXPECT_TRUE(found.empty());
}
