/*
 * Tags four faces as bottom, top, uncapped and rim, leaves one untagged, and runs the face queries
 * over all of them and over null. A table gives the expected answer for each face, so a new sort
 * of face needs a tag and a row.
 */
#include <string>

#include "access/krvtq_CutXBendNameUtil.h"
#include "attributes/CutXBendTagAttrib.h"
#include "tests/access/ViewsFixture.h"

using CutXBendNameUtil = ViewsTest;

TEST_F(CutXBendNameUtil, WhatAFaceIs) {
    using Capping = KRVTQxCutXBendCappingFaceProgId;
    struct Case {
        const char* what;
        FACE* face;
        bool bottom, top, rim;
    };
    new TQxCutXBendCappingFaceTagAttrib(faces[0], Id({1}), Capping(Capping::eBottomFace, KRVTQxEmbeddedName(1)));
    new TQxCutXBendCappingFaceTagAttrib(faces[1], Id({1}), Capping(Capping::eTopFace, KRVTQxEmbeddedName(1)));
    // Having a capping tag is not enough: with eNoCapping the face is neither bottom nor top.
    new TQxCutXBendCappingFaceTagAttrib(faces[2], Id({1}), Capping(Capping::eNoCapping, KRVTQxEmbeddedName(1)));
    // The first two numbers of the tag, 6 and 7, come back below as profile and path.
    new TQxCutXBendRimFaceTagAttrib(faces[3], Id({1}),
                                    KRVTQxCutXBendRimFaceProgId(attrib_test::Tag(6, 7, 0), false, KRVTQxWrapperDataCutXBend()));
    const Case cases[] = {
        {"bottom", faces[0], true, false, false}, {"top", faces[1], false, true, false},
        {"capping type 0", faces[2], false, false, false}, {"rim", faces[3], false, false, true},
        {"unnamed", faces[4], false, false, false}, {"null", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KRVTQxCutXBendNameUtil::IsCutXBendBottomFace(c.face), c.bottom) << c.what;
        EXPECT_EQ(KRVTQxCutXBendNameUtil::IsCutXBendTopFace(c.face), c.top) << c.what;
        EXPECT_EQ(KRVTQxCutXBendNameUtil::IsCutXBendRimFace(c.face), c.rim) << c.what;
        // Start values that differ from 6 and 7: for a face that is no rim, both must still be 11
        // and 12 after the call.
        std::uint32_t profile = 11, path = 12;
        EXPECT_EQ(KRVTQxCutXBendNameUtil::GetCutXBendRimFaceData(c.face, profile, path), c.rim) << c.what;
        EXPECT_EQ(profile, c.rim ? 6u : 11u) << c.what;
        EXPECT_EQ(path, c.rim ? 7u : 12u) << c.what;
    }
}
