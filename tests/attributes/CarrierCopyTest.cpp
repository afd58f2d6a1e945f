#include <gtest/gtest.h>

#include "attributes/AttribTagCarriers.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Geometry.h"
#include "tests/attributes/AttribTestValues.h"

namespace {

class CarrierCopy : public attrib_test::NamedBlock {};

// The operation's copy of a carrier that shares its tool's geometry holds a share of its
// own, so the tool curve outlives the source carrier as long as the copy needs it.
TEST_F(CarrierCopy, AGeometryCarriersCopyHoldsItsOwnShare) {
    STRAIGHT* tool = nullptr;
    TQxAttribTagSplitProgenitor* source = nullptr;
    ATTRIB_TAG* copy = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        tool = new STRAIGHT(KRV::position(0, 0, 0), KRV::vector3d(1, 0, 0));
        source = new TQxAttribTagSplitProgenitor(edges[0], KRVTQxSplitProgenitorId(), tool, nullptr, true);
        copy = source->copy();
    }).ok());
    ASSERT_TRUE(TQxAttribTagSplitProgenitor::is_this(copy));
    auto* typed = static_cast<TQxAttribTagSplitProgenitor*>(copy);
    EXPECT_EQ(typed->fields().m_curve, tool);
    EXPECT_TRUE(typed->fields().m_flag);
    EXPECT_EQ(copy->owner(), nullptr);
    EXPECT_EQ(tool->use_count(), 2);

    ASSERT_TRUE(KRV::api_bracket([&] {
        source->lose();
        copy->move(edges[1]);
    }).ok());
    EXPECT_FALSE(tool->is_lost());
    EXPECT_EQ(tool->use_count(), 1);
    EXPECT_TRUE(tool->owners().contains(copy));
    ASSERT_TRUE(KRV::api_bracket([&] { copy->lose(); }).ok());
}

} // namespace
