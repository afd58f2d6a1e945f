/*
 * Checks three pieces that work during or after a modelling step: the generic builder that puts
 * markers on faces as the kernel consumes or copies them, the creator that hands a record over to
 * the kernel, and the shared loop that a tag builder runs over an extrusion's annotations and
 * entities. The fixture supplies a host and an extruded square and compares the number of live
 * callback blocks before and after each test. A test that creates a generic builder must therefore
 * clear and delete it before it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/BuilderBench.h"
#include "testkit/TestNameTags.h"

namespace {

// Both counters are global because the creator and the records have no link to the test; SetUp
// zeroes them so that no count carries over from the test before.
int g_built = 0;
int g_recordsDeleted = 0;

class CountedInfo : public TQxAnnoInfo<CountedInfo> {
public:
    explicit CountedInfo(int v) : m_v(v) {}
    // Counts stack instances as well as those the kernel frees, so a test must compare the counter
    // before its own local records go out of scope.
    ~CountedInfo() override { ++g_recordsDeleted; }
    bool is_equal(const ZOV_ANNO::anno_info_base* o) const override {
        // The cast gives null for a null pointer or a record of another class, so both compare as
        // unequal instead of being read as a CountedInfo.
        auto* c = dynamic_cast<const CountedInfo*>(o);
        return c != nullptr && c->m_v == m_v;
    }

private:
    int m_v;
};

// Builds a record for faces only.
class FaceCreator : public TQxProgenitorDataCreator {
public:
    ZOV_ANNO::anno_info_base* build_anno_info_data(ENTITY* entity) override {
        // Counted before the kind is tested, so the number tells how often a record was asked for,
        // not how many were made: an edge raises it and still gets null.
        ++g_built;
        return is_face(entity) ? new CountedInfo(1) : nullptr;
    }
};

class ProgenitorBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestNameTags();
        g_built = g_recordsDeleted = 0;
        host = new TQxBuilderHost;
        TagUtil::set_tag_callbacks(host);
        square = std::make_unique<TQxExtrudedSquare>();
        // Taken last, when the host and the square exist, so that the comparison in TearDown
        // measures only what the test itself left behind.
        blocks = KRV::live_callback_blocks();
    }
    void TearDown() override {
        // A test stopped by a failed ASSERT may leave the simulated allocation failure on, which
        // would spoil the tests after it.
        KRV::test_fail_callback_allocation(false);
        square.reset();
        // Compared while the host is still installed, as it was when the starting number was
        // taken.
        EXPECT_EQ(KRV::live_callback_blocks(), blocks);
        TagUtil::delete_tag_callbacks();
    }
    TQxBuilderHost* host = nullptr;
    std::unique_ptr<TQxExtrudedSquare> square;
    std::int64_t blocks = 0;
};

TEST_F(ProgenitorBuilderTest, TheGenericBuilderMarksFacesOnlyInsideTheirPartition) {
    TQxProgenitorBldrGeneric* generic = KRVTQxTagBuilder::CreateProgenitorBldr();
    ASSERT_NE(generic, nullptr);
    KRVTQxTagBuilder::SetAttribTagCallbacks(generic);
    FACE* face = square->lateralFaces[0];
    KRV::modelling_step& step = square->step;
    std::vector<ATTRIB_TAG*> onFace, onEdge, onVertex, copyOfEdge, copies;
    // The results are gathered in vectors outside the lambda, so they can be checked once the
    // bracket has ended and is known to have succeeded.
    ASSERT_TRUE(KRV::api_bracket([&] {
        onFace = step.consume(face);
        onEdge = step.consume(square->profileEdges[0]);
        onVertex = step.consume(square->profileVertices[0]);
        // The edge got no marker when it was consumed, so copying it must yield nothing either.
        copyOfEdge = step.copy(square->profileEdges[0]);
        copies = step.copy(face);
    }).ok());
    ASSERT_EQ(onFace.size(), 1u);
    EXPECT_TRUE(TQxAttribTagGeneric::is_this(onFace[0]));
    EXPECT_EQ(onFace[0]->owner(), face);
    EXPECT_EQ(onFace[0]->origin(), face);
    EXPECT_TRUE(onEdge.empty());
    EXPECT_TRUE(onVertex.empty());
    EXPECT_TRUE(copyOfEdge.empty());
    // The copy is a new marker; the face keeps its own.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0], onFace[0]);
    EXPECT_TRUE(TQxAttribTagGeneric::is_this(copies[0]));
    EXPECT_EQ(TQxAttribTagGeneric::FindLeafOn(face), onFace[0]);
    // Made and copied inside the face's partition; edges and vertices never opened one.
    EXPECT_EQ(host->PartitionScopes(face), 2);
    EXPECT_EQ(host->PartitionScopes(square->profileEdges[0]), 0);
    // A face without a marker has nothing to copy.
    ASSERT_TRUE(KRV::api_bracket([&] { EXPECT_TRUE(step.copy(square->endCap).empty()); }).ok());
    // Takes the builder out of the callback list and deletes it in one call; the pointer must not
    // be used afterwards.
    KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(generic);
    EXPECT_TRUE(get_attrib_tag_callbacks_list().members().empty());
}

TEST_F(ProgenitorBuilderTest, RegistrationAndAllocationFailure) {
    // Both calls accept null and leave the list empty, so a caller may pass on the result of a
    // failed CreateProgenitorBldr without testing it.
    KRVTQxTagBuilder::SetAttribTagCallbacks(nullptr);
    KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(nullptr);
    EXPECT_TRUE(get_attrib_tag_callbacks_list().members().empty());
    KRV::test_fail_callback_allocation(true);
    EXPECT_EQ(KRVTQxTagBuilder::CreateProgenitorBldr(), nullptr);
    KRV::test_fail_callback_allocation(false);
    TQxProgenitorBldrGeneric* generic = KRVTQxTagBuilder::CreateProgenitorBldr();
    KRVTQxTagBuilder::SetAttribTagCallbacks(generic);
    EXPECT_EQ(KRV::live_callback_blocks(), blocks + 1);
    KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(generic); // deleted through the allocator
    EXPECT_EQ(KRV::live_callback_blocks(), blocks);
}

TEST_F(ProgenitorBuilderTest, CreateProgenitorDataHandsTheRecordToTheKernel) {
    FaceCreator creator;
    ZOV_ANNO::progenitor_data data(3);
    // A null on either side is refused before build_anno_info_data is reached, which is why the
    // counter still stands at 0 after both calls.
    EXPECT_FALSE(creator.create_progenitor_data(square->lateralFaces[0], nullptr));
    EXPECT_FALSE(creator.create_progenitor_data(nullptr, &data));
    EXPECT_EQ(g_built, 0); // never asked for a record
    // Here the creator is asked and answers null for an edge: the call reports false and the data
    // stays without a record.
    EXPECT_FALSE(creator.create_progenitor_data(square->profileEdges[0], &data));
    EXPECT_EQ(data.get_anno_info_base(), nullptr);
    EXPECT_TRUE(creator.create_progenitor_data(square->lateralFaces[0], &data));
    const CountedInfo same(1), other(2);
    ASSERT_NE(data.get_anno_info_base(), nullptr);
    EXPECT_TRUE(data.get_anno_info_base()->is_equal(&same));
    EXPECT_FALSE(data.get_anno_info_base()->is_equal(&other));
    // Replacing the record with null frees the one held so far. `same` and `other` are still alive
    // at this point, so the count is exactly 1.
    data.set_anno_info_base(nullptr); // the kernel frees it through delete_self
    EXPECT_EQ(g_recordsDeleted, 1);
}

// The shared loop over what the extrusion left: annotations by class, entities by kind
// with their records, and naming inside each entity's partition.
class LoopBuilder : public KRVTQxTagBuilder {
public:
    using KRVTQxTagBuilder::KRVTQxTagBuilder;
    std::vector<ENTITY*> lateralFaces, capFaces, named;
    std::vector<std::int32_t> recordTypes;
    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override {
        TQxDispatchAnnotations<LoopBuilder>(*this, annotations,
                                            {TQxOn(&LoopBuilder::Lateral), TQxOn(&LoopBuilder::Caps)});
    }
    // The mask lets only edges and vertices through, so faces are never visited although the
    // extrusion left records for them too.
    void ProcessAnnotatedEntities(const void* context) override {
        TQxForEachAnnotatedEntity(context, KRVEAnnoEntityType(eAnnoEntityEdge | eAnnoEntityVertex),
                                  [&](ENTITY* e, const std::vector<void*>& records) {
                                      TQxForEachRecordOf<SweepProgenitor>(records, [&](SweepProgenitor* r) {
                                          recordTypes.push_back(r->get_type());
                                      });
                                      // No name is really made; the lambda just notes the entity,
                                      // and the host's scope count later shows that it ran inside
                                      // a partition of that entity.
                                      TQxNameInPartition(e, [&] { named.push_back(e); });
                                  });
    }
    void Lateral(SWEEP_ANNO_EDGE_LAT* a) { lateralFaces.push_back(a->generated()); }
    // Assigns instead of appending, so the list holds the start cap and then the end cap of the
    // last such annotation.
    void Caps(SWEEP_ANNO_END_CAPS* a) { capFaces = {a->start_face(), a->end_face()}; }
};

TEST_F(ProgenitorBuilderTest, TheSharedLoopOverTheExtrudedSquare) {
    // The generic builder is registered only while the extrusion runs, which is when the square's
    // carriers are collected, and is gone before the loop below starts.
    TQxProgenitorBldrGeneric* generic = KRVTQxTagBuilder::CreateProgenitorBldr();
    KRVTQxTagBuilder::SetAttribTagCallbacks(generic);
    square->Extrude(*host);
    KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(generic);

    TQxExtrudedSquare& s = *square;
    ASSERT_EQ(s.lateralFaces.size(), 4u);
    ASSERT_EQ(s.lateralEdges.size(), 4u);
    ASSERT_EQ(s.topEdges.size(), 4u);
    ASSERT_EQ(s.backVertices.size(), 4u);
    ASSERT_NE(s.startCap, nullptr);
    ASSERT_NE(s.endCap, nullptr);
    EXPECT_EQ(s.annotations.size(), 17u);
    EXPECT_EQ(s.names.GetEmbeddedName(s.profileEdges[2]), KRVTQxEmbeddedName(103));
    // An entity without a name, such as the body, answers with the default name.
    EXPECT_EQ(s.names.GetEmbeddedName(s.body), KRVTQxEmbeddedName());
    // The generic builder marks faces only: the profile and path wires have none.
    EXPECT_EQ(s.carriers.at(s.profileEdges[0]), nullptr);

    LoopBuilder builder(1, 0, KRVTQxFeatureIdentifier(), &s.names);
    std::vector<ENTITY*> withNull = s.annotations;
    // A null placed in front must be passed over: the expected faces are the same as for the plain
    // list, in the same order.
    withNull.insert(withNull.begin(), nullptr);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, withNull));
    EXPECT_EQ(builder.lateralFaces, std::vector<ENTITY*>(s.lateralFaces.begin(), s.lateralFaces.end()));
    EXPECT_EQ(builder.capFaces, (std::vector<ENTITY*>{s.startCap, s.endCap}));

    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, s.Context()));
    // Edges and vertices only, in the order the operation reported them.
    EXPECT_EQ(builder.recordTypes, (std::vector<std::int32_t>{15, 15, 15, 15, 14, 19, 14, 19, 14, 19, 14, 19}));
    ASSERT_EQ(builder.named.size(), 12u);
    for (ENTITY* e : builder.named) EXPECT_EQ(host->PartitionScopes(e), 1);

    // Vertex i of the profile lies between lateral faces i - 1 and i.
    auto* vlat = annotation_cast<SWEEP_ANNO_VERTEX_LAT>(s.annotations[8]);
    ASSERT_NE(vlat, nullptr);
    EXPECT_EQ(vlat->generated(), s.lateralEdges[0]);
    EXPECT_EQ(vlat->right_lateral_face(), s.lateralFaces[0]);
    EXPECT_EQ(vlat->left_lateral_face(), s.lateralFaces[3]);
}

} // namespace
