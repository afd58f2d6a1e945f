/*
 * Drives default-constructed sheet-metal tags through Accept with a visitor that logs the overload
 * it lands in, then compares the whole log. The log must hold exactly three entries in order: the
 * tag level, the name-tag level and a last one that depends on the class. A missing, extra or
 * reordered visit therefore fails the comparison.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <functional>
#include <string>
#include <vector>

#include "attributes/AttribClasses.h"
#include "attributes/AttribVisitor.h"

namespace {

using attrib_test::Id;

// Writes down which Visit each call reached.
class Recorder : public KRVTQxAttribVisitor {
public:
    std::vector<std::string> calls;
    void Visit(TQxTagAttrib*) override { calls.push_back("tag"); }
    void Visit(TQxNameTagAttrib*) override { calls.push_back("name"); }
    void Visit(TQxFoldTagAttrib*) override { calls.push_back("fold"); }
    void Visit(TQxCornerTagAttrib*) override { calls.push_back("corner"); }
    void Visit(TQxCutXBendRimFaceTagAttrib*) override { calls.push_back("rim"); }
    void Visit(TQxGrillSplitTagAttrib*) override { calls.push_back("grill split"); }
    void Visit(TQxGrillOffsetTagAttrib*) override { calls.push_back("grill offset"); }
    void Visit(TQxBPatchTagAttrib*) override { calls.push_back("boundary patch"); }
};

} // namespace

// The classes with a Visit of their own get it after the name tags'; the others the name
// tags' a second time.
TEST(SheetMetalVisit, EachClassReachesItsVisit) {
    struct Case {
        std::function<TQxNameTagAttrib*()> make;
        const char* last;
    };
    // `last` is the third log entry. A bend tag has to log tag, name, name, while a fold tag logs
    // tag, name, fold.
    const Case cases[] = {
        {[] { return new TQxBendTagAttrib(); }, "name"},
        {[] { return new TQxBendPartTagAttrib(); }, "name"},
        {[] { return new TQxFlangeTagAttrib(); }, "name"},
        {[] { return new TQxFoldTagAttrib(); }, "fold"},
        {[] { return new TQxCornerTagAttrib(); }, "corner"},
        {[] { return new TQxCornerSculptTagAttrib(); }, "name"},
        {[] { return new TQxCutXBendCappingFaceTagAttrib(); }, "name"},
        {[] { return new TQxCutXBendRimFaceTagAttrib(); }, "rim"},
        {[] { return new TQxUnfoldBendLineTagAttrib(); }, "name"},
        {[] { return new TQxUnfoldGeomReplTagAttrib(); }, "name"},
        {[] { return new TQxUnfoldTagAttrib(); }, "name"},
        {[] { return new TQxGrillSplitTagAttrib(); }, "grill split"},
        {[] { return new TQxGrillOffsetTagAttrib(); }, "grill offset"},
        {[] { return new TQxBPatchTagAttrib(); }, "boundary patch"},
    };
    // A fresh Recorder per case keeps one class's calls out of the next comparison. The tags have
    // no owner, so the loop disposes of them itself, after type_name() has been read for the
    // failure message.
    for (const Case& c : cases) {
        TQxNameTagAttrib* tag = c.make();
        Recorder visitor;
        tag->Accept(&visitor);
        EXPECT_EQ(visitor.calls, (std::vector<std::string>{"tag", "name", c.last})) << tag->type_name();
        tag->lose();
    }
}
