#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "builders/framework/TagBuilder.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "testkit/BuilderBench.h"

namespace {

ProgenitorRecord::Places Typed(std::int32_t type) { return {type, {}, {}, {}}; }

// The readers against lists that mix classes: a record of another class is never read as
// the one asked for, and a list of several is never "the one record".
TEST(BuilderLoop, RecordReadersTestTheClass) {
    SweepProgenitor sweep6(Typed(6)), sweep8(Typed(8));
    BoolProgenitor boolean(Typed(3));
    SkinProgenitor skin(Typed(9));
    struct Case {
        const char* what;
        std::vector<void*> records;
        SweepProgenitor* first;
        SweepProgenitor* only;
    };
    const Case cases[] = {
        {"empty", {}, nullptr, nullptr},
        {"one of the class", {&sweep6}, &sweep6, &sweep6},
        {"one of another class", {&boolean}, nullptr, nullptr},
        {"null, then one of the class", {nullptr, &sweep8}, &sweep8, nullptr},
        {"another class first", {&skin, &boolean, &sweep8, &sweep6}, &sweep8, nullptr},
        {"two of the class", {&sweep6, &sweep8}, &sweep6, nullptr},
        {"one of the class and one of another", {&sweep6, &boolean}, &sweep6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TQxFirstRecordOf<SweepProgenitor>(c.records), c.first);
        EXPECT_EQ(TQxOnlyRecordOf<SweepProgenitor>(c.records), c.only);
        std::vector<SweepProgenitor*> seen, expected;
        TQxForEachRecordOf<SweepProgenitor>(c.records, [&](SweepProgenitor* r) { seen.push_back(r); });
        for (void* r : c.records)
            if (r == &sweep6 || r == &sweep8) expected.push_back(static_cast<SweepProgenitor*>(r));
        EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(TQxOnlyRecordOf<BoolProgenitor>({&boolean}), &boolean);
}

// A handler that answers TQxNext::eStop ends the walk after itself; handlers that answer
// nothing go on, and annotations of a class without a handler are passed by.
class StoppingBuilder : public KRVTQxTagBuilder {
public:
    StoppingBuilder() : KRVTQxTagBuilder(1, 0, KRVTQxFeatureIdentifier(), nullptr) {}
    std::vector<ENTITY*> seen;
    ENTITY* stopAt = nullptr;
    TQxNext Lateral(SWEEP_ANNO_EDGE_LAT* a) {
        seen.push_back(a);
        return a == stopAt ? TQxNext::eStop : TQxNext::eGoOn;
    }
    void Top(SWEEP_ANNO_EDGE_TOP* a) { seen.push_back(a); }
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override {
        TQxDispatchAnnotations<StoppingBuilder>(*this, annotations,
                                                {TQxOn(&StoppingBuilder::Lateral), TQxOn(&StoppingBuilder::Top)});
    }
};

class BuilderLoopOnSquare : public ::testing::Test {
protected:
    void SetUp() override {
        host = new TQxBuilderHost;
        TagUtil::set_tag_callbacks(host);
        square = std::make_unique<TQxExtrudedSquare>();
        square->Extrude(*host);
    }
    void TearDown() override {
        square.reset();
        TagUtil::delete_tag_callbacks();
    }
    TQxBuilderHost* host = nullptr;
    std::unique_ptr<TQxExtrudedSquare> square;
};

TEST_F(BuilderLoopOnSquare, AHandlerCanEndTheWalk) {
    // The square's annotations start: lateral 0, top 0, lateral 1, top 1, ...
    const std::vector<ENTITY*>& all = square->annotations;
    ASSERT_GE(all.size(), 4u);
    StoppingBuilder builder;
    builder.stopAt = all[2];
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, all));
    EXPECT_EQ(builder.seen, (std::vector<ENTITY*>{all[0], all[1], all[2]}));

    StoppingBuilder goesOn;
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&goesOn, all));
    // Eight edge annotations of the square's seventeen have a handler.
    EXPECT_EQ(goesOn.seen.size(), 8u);
}

} // namespace
