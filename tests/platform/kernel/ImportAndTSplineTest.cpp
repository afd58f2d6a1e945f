// The import library's stand-ins: the import tag, a plane bounded to a face's region (the
// middle of a surface's parameter box) and the T-spline tracking.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/ImportTag.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/TSplineTracking.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

using KRV::position;

class ImportAndTSplineTest : public KernelTest {};

TEST_F(ImportAndTSplineTest, ImportTagHoldsItsTextAndPointAndIsListedByTheRecord) {
    BODY* sheet = KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    FACE* face = sheet->lump()->shell()->face();
    IMPORT_ATTRIB_TAG* tag = nullptr;
    IMPORT_ATTRIB_TAG* empty = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    tag = new IMPORT_ATTRIB_TAG(face, "1a-2b-3c-4d", {1, 2, 3});
                    // A null text is allowed and reads back as an empty string, not as null.
                    empty = new IMPORT_ATTRIB_TAG(face, nullptr, {});
                }).ok());
    EXPECT_EQ(tag->identity(4), IMPORT_ATTRIB_TAG_TYPE);
    EXPECT_EQ(tag->identity(3), ATTRIB_TAG_TYPE);
    EXPECT_STREQ(tag->id_text(), "1a-2b-3c-4d");
    EXPECT_STREQ(empty->id_text(), "");
    EXPECT_FALSE(tag->savable());
    // copy() answers the base type, so the class is confirmed through identity(4) before the casts
    // below rely on it.
    ATTRIB_TAG* copy = tag->copy();
    ASSERT_EQ(copy->identity(4), IMPORT_ATTRIB_TAG_TYPE);
    EXPECT_STREQ(static_cast<IMPORT_ATTRIB_TAG*>(copy)->id_text(), "1a-2b-3c-4d");
    EXPECT_EQ(static_cast<IMPORT_ATTRIB_TAG*>(copy)->point().y(), 2.0);

    ImportProgenitor record({0, {}, {tag, empty}, {}});
    ENTITY_LIST listed;
    // Both tags were given in the record's third field, and they come back with tag still first.
    record.get_import_progenitors(listed);
    ASSERT_EQ(listed.count(), 2);
    EXPECT_EQ(listed[0], tag);
    EXPECT_TRUE(KRV::api_bracket([&] {
                    copy->lose();
                    sheet->lose();
                }).ok());
}

TEST_F(ImportAndTSplineTest, MiddleOfAParameterBox) {
    // The box runs u over 0..2 and v over 0..4, so its middle is u = 1, v = 2. From the root (1,
    // 1, 0) that gives x = 1 + 1 = 2 and y = 1 + 2 = 3.
    const plane bounded({1, 1, 0}, {0, 0, 1}, param_box{{0.0, 2.0}, {0.0, 4.0}});
    // Starts away from the expected answer, so an untouched p cannot pass.
    position p(9, 9, 9);
    ASSERT_TRUE(surface_box_mid_pos(bounded, p));
    EXPECT_NEAR(p.x(), 2.0, 1e-12);
    EXPECT_NEAR(p.y(), 3.0, 1e-12);
    EXPECT_NEAR(p.z(), 0.0, 1e-12);
    // Unbounded: the plane's default, and a cylinder along its length.
    const position before = p;
    EXPECT_FALSE(surface_box_mid_pos(plane({0, 0, 0}, {0, 0, 1}), p));
    const cone cylinder(ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0.0, 1.0);
    EXPECT_FALSE(surface_box_mid_pos(cylinder, p));
    // Both refusals must leave the caller's position as the first call set it.
    EXPECT_EQ(p.x(), before.x());
}

TEST_F(ImportAndTSplineTest, TrackingListsTheFacesWithRecordsInBodyOrder) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    std::vector<FACE*> faces;
    for (FACE* f = block->lump()->shell()->face(); f != nullptr; f = f->next()) faces.push_back(f);
    ZOV_QUERY::t_spline_face_map first, second;
    first.face_number = 4;
    second.face_number = 5;
    second.first = {0.25, 0.5};
    ZOV_QUERY::set_t_spline_face_maps(faces[3], {second});
    // faces[3] got its record before faces[1], so a list kept in order of setting would differ
    // from the body order expected below.
    ZOV_QUERY::set_t_spline_face_maps(faces[1], {first, second});

    ZOV_BODY_FROM_T_SPLINE tracking;
    EXPECT_FALSE(tracking.annotate_body(block)); // not started
    EXPECT_FALSE(tracking.start_tracking(1, nullptr));
    ASSERT_TRUE(tracking.start_tracking(0, nullptr));
    EXPECT_FALSE(tracking.annotate_body(nullptr));
    ASSERT_TRUE(tracking.annotate_body(block));
    std::vector<ENTITY*> annotated, none;
    tracking.get_annotated_entities(1, annotated);
    tracking.get_annotated_entities(2, none);
    // faces[1] has two records but is listed once.
    EXPECT_EQ(annotated, (std::vector<ENTITY*>{faces[1], faces[3]}));
    EXPECT_TRUE(none.empty());
    std::vector<ZOV_ANNO::body_from_t_spline_annotation_data*> data;
    tracking.get_annotation_data(faces[1], data);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]->get_type(), 1);
    EXPECT_EQ(data[1]->get_t_spline_map().face_number, 5u);
    EXPECT_EQ(data[1]->get_t_spline_map().first.low, 0.25);
    tracking.stop_tracking();
    // Emptied first, so that what it holds next can only come from the call after the stop.
    annotated.clear();
    tracking.get_annotated_entities(1, annotated);
    EXPECT_TRUE(annotated.empty());

    // The records were set without going through the tracking object, so stopping it is not relied
    // on to drop them; they are cleared while the faces still exist.
    ZOV_QUERY::clear_t_spline_face_maps();
    EXPECT_TRUE(KRV::api_bracket([&] { block->lose(); }).ok());
}

} // namespace
