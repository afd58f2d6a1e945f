#pragma once

// A host that copies geometry into another partition, and curves to hand to attributes.

#include "tests/attributes/AttribTestValues.h"

#include "platform/kernel/Geometry.h"
#include "platform/kernel/Operations.h"

namespace attrib_test {

// The recording host whose partitions are one or many as a test says, and which copies an
// entity through the kernel's model copy.
class CurveHost : public TQxRecordingHost {
public:
    bool samePartition = true;
    int copies = 0;

    bool is_in_same_partition(ENTITY* a, ENTITY* b) override {
        TQxRecordingHost::is_in_same_partition(a, b);
        return samePartition;
    }
    void copy_entity(ENTITY* entity, ENTITY*& copy, ENTITY* owner) override {
        TQxRecordingHost::copy_entity(entity, copy, owner);
        ENTITY* made = nullptr;
        if (api_copy_entity(entity, made).ok()) {
            copy = made;
            ++copies;
        }
    }
};

inline STRAIGHT* Line(double y = 0) { return new STRAIGHT(straight({0, y, 0}, {1, 0, 0})); }
inline ELLIPSE* Circle(double r = 1) { return new ELLIPSE(ellipse({0, 0, 0}, {0, 0, 1}, {r, 0, 0}, 1.0)); }

// A named-block fixture with the copying host in place of the plain one.
template <class Block = NamedBlock>
class CurveBlockOf : public Block {
protected:
    void SetUp() override {
        Block::SetUp();
        TagUtil::delete_tag_callbacks();
        curveHost = new CurveHost;
        this->host = curveHost;
        TagUtil::set_tag_callbacks(curveHost);
    }
    CurveHost* curveHost = nullptr;
};
using CurveBlock = CurveBlockOf<>;

} // namespace attrib_test
