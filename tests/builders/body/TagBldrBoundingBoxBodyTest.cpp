// The bounding-box builder over the block (rays by a host table) and the combine statics.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/body/TagBldrBoundingBoxBody.h"
#include "name/GenTag.h"
#include "platform/geometry/PdGeVector3d.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"
#include "testkit/BodyBench.h"
#include "testkit/ModelNames.h"
#include "testkit/OrientBench.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

// Drives the bounding-box builder and the two combine statics over a block whose faces the host
// reports as ray hits. The fixture holds one block at a time; Hit tells the host which rays
// strike, the builder runs inside a failure check, and Numbers reads back what was written. The
// combine tests start from the fixture's own block and look at the dependency, feature and
// reversed-face attributes left on its faces and edges. Names or marks that a case needs
// beforehand must be in place before the static is called.
const KRVTQxFeatureIdentifier c_feature = Id(8);

// make_block's faces: z low, z high, y low, y high, x low, x high.
enum BlockFace { eZLow, eZHigh, eYLow, eYHigh, eXLow, eXHigh };

// The face doubles as an index into block.faces, so the enum order has to match the order in which
// the block lists its faces.
struct Ray {
    PdGeVector3d direction;
    BlockFace face;
};
// The entry order is the numbering order the cases expect: +X, +Y, +Z, then -X, -Y, -Z. With six
// hits the high X face gets 1 and the low Z face 6. Cases refer to rays by index, so moving an
// entry changes their meaning.
const Ray c_rays[] = {{PdGeVector3d::kXAxis, eXHigh},  {PdGeVector3d::kYAxis, eYHigh},  {PdGeVector3d::kZAxis, eZHigh},
                      {-PdGeVector3d::kXAxis, eXLow},  {-PdGeVector3d::kYAxis, eYLow},  {-PdGeVector3d::kZAxis, eZLow}};

class BodyBuilderTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        block = TQxBlockBody();
    }
    // The pointer is not cleared here, so a caller that releases by hand must assign a new block
    // before Release runs again. The null check covers a fixture that holds no body.
    void Release() override {
        if (block.body != nullptr) block.body->lose();
    }
    // The listed rays hit their faces, the others nothing.
    void Hit(const std::vector<std::size_t>& rays) {
        // Misses are set too, as null. Otherwise an answer from the previous case would still
        // point at a face of the block that has been released.
        for (std::size_t r = 0; r < std::size(c_rays); ++r) {
            const bool hits = std::find(rays.begin(), rays.end(), r) != rays.end();
            host->SetRayHit(c_rays[r].direction, hits ? block.faces[c_rays[r].face] : nullptr);
        }
    }
    // Each face's bounding-box number of this feature (flags 4, no path), by face.
    std::map<int, std::uint32_t> Numbers() const {
        // A face without a name of this feature gets no entry, so comparing with an expected map
        // also proves that the unlisted faces were left unnamed.
        std::map<int, std::uint32_t> out;
        for (int f = eZLow; f <= eXHigh; ++f)
            for (const Name& n : NamesOf<TQxGenTagAttrib>(block.faces[f], c_feature)) {
                EXPECT_EQ(n.flags, 4u);
                EXPECT_EQ(n.path, 0u);
                out[f] = n.profile;
            }
        return out;
    }

    TQxPlainBody block;
};

// The first number handed out is start + 1, and counter is the value returned, which equals the
// last number used. Starting at 20 with two hits gives 21 and 22 and returns 22.
struct BoxCase {
    const char* what;
    std::vector<std::size_t> rays; // indexes into c_rays that hit their face
    std::vector<BlockFace> named;  // faces with a generated name of another feature
    std::uint32_t start;
    std::map<int, std::uint32_t> expected;
    std::uint32_t counter;
};

TEST_F(BodyBuilderTest, BoundingBoxFacesAreNumberedByRayOrder) {
    // A face that already carries a name uses up no number: with +Y named, the high Z face moves
    // from 3 to 2 and the result drops from 6 to 5.
    const BoxCase cases[] = {
        {"all six rays", {0, 1, 2, 3, 4, 5}, {}, 0,
         {{eXHigh, 1}, {eYHigh, 2}, {eZHigh, 3}, {eXLow, 4}, {eYLow, 5}, {eZLow, 6}}, 6},
        {"the +Y face named already", {0, 1, 2, 3, 4, 5}, {eYHigh}, 0,
         {{eXHigh, 1}, {eZHigh, 2}, {eXLow, 3}, {eYLow, 4}, {eZLow, 5}}, 5},
        {"rays that miss give nothing", {0, 5}, {}, 20, {{eXHigh, 21}, {eZLow, 22}}, 22},
        {"a counter beyond 16 bits goes whole", {2}, {}, 0x1FFFF, {{eZHigh, 0x20000}}, 0x20000},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already made a block, so the first turn of the loop has one to release as
        // well.
        Release();
        block = TQxBlockBody();
        host->SetAnswer("get_centroid_box", PdGePoint3d(0.5, 0.5, 0.5));
        Hit(c.rays);
        // These names belong to another feature, so Numbers does not list them although they keep
        // the builder from numbering the face.
        for (BlockFace f : c.named) TQxGiveGenTag(block.faces[f], 1, 0, 4);
        TQxTagBldrBoundingBoxBody builder(0, c_feature, c.start);
        std::uint32_t counter = 0;
        // The mode is switched on so that the last case can show 0x1FFFF + 1 stored as 0x20000 and
        // not cut to 0. It is changed through a static call that no scope undoes, hence the switch
        // back right after the passes.
        KRVTQxGenTag16Control::GenTag16();
        ExpectFailedPassesChangeNothing(*host, {block.body}, [&] {
            // Success comes back through the reference and the number through the return value, so
            // the lambda hands on the flag and keeps the number outside for the checks below.
            bool kept = true;
            counter = TQxTagBldrBoundingBoxBody::s_Tag(&builder, block.body, kept);
            return kept;
        });
        KRVTQxGenTag16Control::GenTag32();
        EXPECT_EQ(counter, c.counter);
        EXPECT_EQ(Numbers(), c.expected);
        // Numbered already: the start number, nothing made.
        bool kept = false;
        // A second run finds the hit faces named and so returns the start, not the last number: 0
        // and not 6 in the first case. Starting kept at false shows that the call sets it.
        EXPECT_EQ(TQxTagBldrBoundingBoxBody::s_Tag(&builder, block.body, kept), c.start);
        EXPECT_TRUE(kept);
        EXPECT_EQ(Numbers(), c.expected);
        EXPECT_EQ(TQxTableMismatch(*host, {block.body}), "");
    }
    bool kept = true;
    // The flag starts as true so that the refusal has to write false.
    EXPECT_EQ(TQxTagBldrBoundingBoxBody::s_Tag(nullptr, block.body, kept), 0u);
    EXPECT_FALSE(kept);
}

// An absent attribute and an empty node list both come back as an empty vector; comparing with a
// one-element list excludes both.
std::vector<std::uint32_t> DependencyOf(const ENTITY* e) {
    const TQxFeatureDependencyAttrib* d = TQxFeatureDependencyAttrib::FindOn(e);
    return d == nullptr ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>(d->GetNodeIds().begin(), d->GetNodeIds().end());
}

bool HasFeatureTag(const ENTITY* e) {
    const TQxFeatureTagAttrib* t = TQxFeatureTagAttrib::FindOn(e);
    return t != nullptr && t->GetFeatureIdentifier() == c_feature;
}

TEST_F(BodyBuilderTest, CombineMarksDependencyAndFeatureOnEveryVersion) {
    FACE* face = block.faces[0];
    EDGE* edge = block.edges[0];
    // Different node ids, 31 and 32, keep the results of the two statics apart, one being run on a
    // face and the other on an edge.
    ExpectFailedPassesChangeNothing(*host, {block.body}, [&] {
        return TQxTagBldrCombine::s_CreateAttribsForVersionZero(face, 31, c_feature);
    });
    ExpectFailedPassesChangeNothing(*host, {block.body}, [&] {
        return TQxTagBldrCombine::s_CreateAttribsForVersionAboveZero(edge, 32, c_feature, false);
    });
    EXPECT_EQ(DependencyOf(face), std::vector<std::uint32_t>{31});
    EXPECT_EQ(DependencyOf(edge), std::vector<std::uint32_t>{32});
    EXPECT_TRUE(HasFeatureTag(face) && HasFeatureTag(edge));
    EXPECT_FALSE(TQxTagBldrCombine::s_CreateAttribsForVersionZero(nullptr, 1, c_feature));
    EXPECT_FALSE(TQxTagBldrCombine::s_CreateAttribsForVersionAboveZero(nullptr, 1, c_feature, true));
}

TEST_F(BodyBuilderTest, CombineFlipsItsOwnReversedMarkOrMakesOneForTheCombiner) {
    FACE* own = block.faces[0];
    FACE* other = block.faces[1];
    FACE* plain = block.faces[2];
    EDGE* edge = block.edges[0];
    TQxReversedFaceTagAttrib* mark = nullptr;
    TQxReversedFaceTagAttrib* foreignMark = nullptr;
    // The names come first because the reversed marks below are attached to the name attribute,
    // not to the face.
    for (ENTITY* e : std::vector<ENTITY*>{own, other, plain, edge}) TQxGiveGenTag(e, 1, 0, 4);
    ASSERT_TRUE(KRV::api_bracket([&] {
        mark = new TQxReversedFaceTagAttrib(TagUtil::GetNameTagAttrib(own), c_feature, true);
        // This identifier shares the 8 with c_feature but has a 1 beside it, so the mark counts as
        // foreign only if the whole identifier is compared.
        foreignMark = new TQxReversedFaceTagAttrib(TagUtil::GetNameTagAttrib(other), Id({{8, 1}}), true);
    }).ok());
    api_note_state(stream);

    auto reverse = [&](ENTITY* e) { return TQxTagBldrCombine::s_CreateAttribsForVersionAboveZero(e, 3, c_feature, true); };
    // The mark starts reversed and one completed pass flips it to false. A failed pass that left
    // its flip behind would upset this and the later checks.
    ExpectFailedPassesChangeNothing(*host, {block.body}, [&] { return reverse(own); });
    EXPECT_FALSE(mark->IsReversed());
    // The flip happens on the mark hanging from the name, so no second mark may turn up on the
    // face itself.
    EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(own), nullptr);
    ASSERT_TRUE(reverse(own));
    EXPECT_TRUE(mark->IsReversed());
    EXPECT_EQ(TQxTableMismatch(*host, {block.body}), "");
    // Closing the state here, with the mark true, gives the next flip a state of its own. Undoing
    // one state then takes the mark from false back to true.
    api_note_state(stream);
    ASSERT_TRUE(reverse(own));
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_TRUE(mark->IsReversed());
    EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(TagUtil::GetNameTagAttrib(own)), mark);
    EXPECT_EQ(TQxTableMismatch(*host, {block.body}), "");

    // Another feature's mark, or none: a new mark on the face, handed to the combiner.
    for (FACE* f : {other, plain}) {
        SCOPED_TRACE(f == other ? "another feature's mark" : "no mark");
        ExpectFailedPassesChangeNothing(*host, {block.body}, [&] { return reverse(f); });
        const TQxReversedFaceTagAttrib* made = TQxReversedFaceTagAttrib::FindOn(f);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->IsReversed());
        EXPECT_EQ(made->GetFeatureIdentifier(), c_feature);
        // Must stop the test when the list is empty, since back() on an empty container is
        // undefined.
        ASSERT_FALSE(host->MergeCalls().empty());
        // The pair is compared by pointer: the face's generated name first, then the new mark. The
        // casts only bring both to the pair's type.
        EXPECT_EQ(host->MergeCalls().back(),
                  std::make_pair(static_cast<TQxNameTagAttrib*>(TQxGenTagAttrib::FindOn(f)),
                                 static_cast<TQxNameTagAttrib*>(const_cast<TQxReversedFaceTagAttrib*>(made))));
    }
    EXPECT_TRUE(foreignMark->IsReversed());

    // An edge: the dependency and feature tag only.
    const std::size_t merges = host->MergeCalls().size();
    ASSERT_TRUE(reverse(edge));
    EXPECT_EQ(TQxReversedFaceTagAttrib::FindOn(edge), nullptr);
    EXPECT_EQ(host->MergeCalls().size(), merges);
    EXPECT_EQ(DependencyOf(edge), std::vector<std::uint32_t>{3});
    EXPECT_TRUE(HasFeatureTag(edge));
    EXPECT_EQ(TQxTableMismatch(*host, {block.body}), "");
}

TEST_F(BodyBuilderTest, CombineWithoutANameTagAnswersFalseAndKeepsItsMarks) {
    FACE* face = block.faces[3];
    // False does not mean untouched here: the dependency and the feature tag stay on the face, and
    // only the reversed mark's merge is absent.
    EXPECT_FALSE(TQxTagBldrCombine::s_CreateAttribsForVersionAboveZero(face, 4, c_feature, true));
    EXPECT_EQ(DependencyOf(face), std::vector<std::uint32_t>{4});
    EXPECT_TRUE(HasFeatureTag(face));
    EXPECT_TRUE(host->MergeCalls().empty());
    // The bracket closes the normal way: an interruption inside it is raised again.
    for (int skip : {0, 1}) {
        SCOPED_TRACE(skip);
        KRV::test_interrupt_next_call(skip);
        // Unlike the plain false answer above, a thrown interruption must leave no dependency
        // behind.
        EXPECT_THROW(TQxTagBldrCombine::s_CreateAttribsForVersionAboveZero(block.faces[4], 4, c_feature, true),
                     vorn_exception);
        // Clears the hook before the next turn, so that a leftover interruption cannot strike a
        // later call.
        KRV::test_clear_hooks();
        EXPECT_EQ(TQxFeatureDependencyAttrib::FindOn(block.faces[4]), nullptr);
    }
}

} // namespace
