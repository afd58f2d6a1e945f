/*
 * Exercises the attributes that carry an operation's origins, the callbacks that make and copy
 * them, and the annotations and records that name them. One test runs a table of cases in order on
 * one fixture, so an attribute or listed callback left by one case is still there for the next.
 * Callbacks reach modelling_step through a shared list, and the step asks them for carriers on
 * consume and copy. The deletion counters and the live callback blocks are global: SetUp notes
 * them once for the whole table, and TearDown empties the list before comparing the blocks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/TopologyHook.h"
#include "platform/kernel/ZovAnno.h"
#include "platform/sibling/WrapperAttrib.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

// A carrier with a payload, as the library's carriers are.
class PayloadTag : public ATTRIB_TAG {
public:
    PayloadTag() = default;
    // The owner is passed twice, as the entity to sit on and as the origin. A later move changes
    // the first and leaves the second, which the move case checks.
    PayloadTag(ENTITY* owner, int payload) : ATTRIB_TAG(owner, owner, 0), m_payload(payload) {}
    PayloadTag(const PayloadTag&) = default;
    KRV_IDENTITY_DECL
    KRV_COPY_DECL
    int payload() const { return m_payload; }
    // The base part goes over first, then the payload, which the base class knows nothing of;
    // without the last line the target would keep a stale payload. The cast is unchecked, so from
    // must be a PayloadTag.
    void roll_assign(const ENTITY& from) override {
        ATTRIB_TAG::roll_assign(from);
        m_payload = static_cast<const PayloadTag&>(from).m_payload;
    }

private:
    int m_payload = 0;
};
constexpr int c_payloadTagType = 990;
// Level 4 sits one below ATTRIB_TAG, so identity(4) answers this type and the copy case can test
// for it.
KRV_IDENTITY_DEF(PayloadTag, ATTRIB_TAG, 4, c_payloadTagType, "PayloadTag")
KRV_COPY_DEF(PayloadTag)

// Slot 1 tags faces; slot 2 copies a face's tag; the destructor is seen.
int g_deleted = 0;
class FaceTagger : public attrib_tag_callbacks {
public:
    ~FaceTagger() override { ++g_deleted; }
    // An edge or other non-face gets null, which the step leaves out of its result instead of
    // passing on.
    ATTRIB_TAG* make_progenitor_tag(ENTITY* e) override { return is_face(e) ? new PayloadTag(e, 7) : nullptr; }
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* e) override {
        // Found by type number, which is what makes the static_cast below hold. An entity without
        // a PayloadTag yields null, so there is nothing to copy until slot 1 or a case has tagged
        // it.
        ATTRIB* a = find_leaf_attrib(e, c_payloadTagType);
        return a != nullptr ? static_cast<PayloadTag*>(a)->copy() : nullptr;
    }
};

int g_deletedRecords = 0;
// A record compared by value whose destruction is counted. delete_self runs delete this, so only
// an instance made with new may be handed to an owner.
class CountedRecord : public ZOV_ANNO::anno_info_base {
public:
    explicit CountedRecord(int v) : m_v(v) {}
    ~CountedRecord() override { ++g_deletedRecords; }
    void delete_self() override { delete this; }
    bool is_equal(const anno_info_base* o) const override {
        // The cast gives null both for a null argument and for a record of another class, so
        // either compares unequal.
        auto* c = dynamic_cast<const CountedRecord*>(o);
        return c != nullptr && c->m_v == m_v;
    }

private:
    int m_v;
};

// Global so that the handler lambda can reach it without a capture.
std::vector<ENTITY*> g_hooked;

class OperationRecordsTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        g_deleted = g_deletedRecords = 0;
        m_blocks = KRV::live_callback_blocks();
        block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        face = block->lump()->shell()->face();
        other = face->next();
        edge = face->loop()->start()->edge();
    }
    void TearDown() override {
        // The failing allocator and the topology handler are global, so they are put back here
        // even if a case stopped half way.
        KRV::test_fail_callback_allocation(false);
        VornResetTopologyAttribHandlers();
        // Walks a copy of the members, because remove takes entries out of the list being read. It
        // also deletes the callback, which brings the block count back to its starting level.
        for (toolkit_callback* c : std::vector<toolkit_callback*>(get_attrib_tag_callbacks_list().members()))
            get_attrib_tag_callbacks_list().remove(c);
        EXPECT_EQ(KRV::live_callback_blocks(), m_blocks) << "callback blocks leaked";
        EXPECT_TRUE(KRV::api_bracket([&] { block->lose(); }).ok());
        KernelTest::TearDown();
    }
    std::int64_t m_blocks = 0;

public:
    // Public because the cases reach these through an OperationRecordsTest reference, and a
    // derived test class may not use protected members through a reference to its base.
    BODY* block = nullptr;
    FACE* face = nullptr;
    FACE* other = nullptr;
    EDGE* edge = nullptr;
};

TEST_F(OperationRecordsTest, WhatTheBuildersRelyOn) {
    struct Case {
        const char* name;
        // An ASSERT that fails inside run returns from that lambda alone, so the loop goes on to
        // the remaining cases.
        std::function<void(OperationRecordsTest&)> run;
    };
    const std::vector<Case> cases = {
        {"copy keeps the payload and the source",
         [](OperationRecordsTest& t) {
             PayloadTag* tag = nullptr;
             ATTRIB_TAG* copy = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] {
                 tag = new PayloadTag(t.face, 5);
                 tag->set_state(2);
                 copy = tag->copy();
             }).ok());
             ASSERT_NE(copy, nullptr);
             EXPECT_EQ(copy->identity(4), c_payloadTagType);
             EXPECT_EQ(static_cast<PayloadTag*>(copy)->payload(), 5);
             EXPECT_EQ(copy->origin(), t.face);
             EXPECT_EQ(copy->state(), 2);
             EXPECT_EQ(copy->owner(), nullptr);
             EXPECT_FALSE(copy->attached());
             EXPECT_EQ(tag->owner(), t.face);
             EXPECT_EQ(t.face->attrib(), tag);
             EXPECT_TRUE(KRV::api_bracket([&] {
                 // The copy has no owner, so losing the tag or the block would not reach it.
                 copy->lose();
                 tag->lose();
             }).ok());
         }},
        {"move re-homes a carrier",
         [](OperationRecordsTest& t) {
             PayloadTag* tag = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] {
                 tag = new PayloadTag(t.face, 1);
                 tag->move(t.other);
             }).ok());
             EXPECT_EQ(tag->owner(), t.other);
             EXPECT_EQ(find_leaf_attrib(t.face, c_payloadTagType), nullptr);
             EXPECT_EQ(find_leaf_attrib(t.other, c_payloadTagType), tag);
             EXPECT_EQ(tag->origin(), t.face);
             EXPECT_TRUE(KRV::api_bracket([&] { tag->lose(); }).ok());
         }},
        {"an entity list keeps its order and refuses null",
         [](OperationRecordsTest& t) {
             EE_LIST* list = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] {
                 list = new EE_LIST({t.other, t.edge});
                 // The null is dropped without leaving a gap: the face becomes member 2, and
                 // member(3) is already past the end and answers null.
                 list->add(nullptr);
                 list->add(t.face);
             }).ok());
             EXPECT_EQ(list->identity(1), EE_LIST_TYPE);
             EXPECT_EQ(list->members(), (std::vector<ENTITY*>{t.other, t.edge, t.face}));
             EXPECT_EQ(list->member(3), nullptr);
             EXPECT_EQ(ee_list_members(list), list->members());
             // An entity that is no list counts as a list of itself.
             EXPECT_EQ(ee_list_members(t.edge), std::vector<ENTITY*>{t.edge});
             EXPECT_TRUE(KRV::api_bracket([&] { list->lose(); }).ok());
         }},
        {"slot 1 through the list gives an attached carrier; slot 2 a detached copy",
         [](OperationRecordsTest& t) {
             auto* cb = new FaceTagger;
             // Listing hands the callback over, since remove deletes it. This case leaves it
             // listed, so TearDown does the removal.
             get_attrib_tag_callbacks_list().add(cb);
             get_attrib_tag_callbacks_list().add(cb); // once only
             ASSERT_EQ(get_attrib_tag_callbacks_list().callbacks().size(), 1u);
             KRV::modelling_step step;
             std::vector<ATTRIB_TAG*> made, none, copies;
             ASSERT_TRUE(KRV::api_bracket([&] {
                 made = step.consume(t.face);
                 none = step.consume(t.edge);
                 // Finds the PayloadTag that consume has just put on the face; in the other order
                 // there would be no tag to copy.
                 copies = step.copy(t.face);
             }).ok());
             ASSERT_EQ(made.size(), 1u);
             EXPECT_TRUE(none.empty());
             EXPECT_EQ(made[0]->owner(), t.face);
             EXPECT_EQ(made[0]->origin(), t.face);
             ASSERT_EQ(copies.size(), 1u);
             EXPECT_EQ(copies[0]->owner(), nullptr);
             step.place(copies[0], t.other);
             EXPECT_EQ(copies[0]->owner(), t.other);
             // One made and one copied. The edge's null answer added nothing.
             EXPECT_EQ(step.carriers().size(), 2u);
         }},
        {"removal deletes a listed callback and leaves an unlisted one alone",
         [](OperationRecordsTest& t) {
             auto* listed = new FaceTagger;
             auto* unlisted = new FaceTagger;
             get_attrib_tag_callbacks_list().add(listed);
             get_attrib_tag_callbacks_list().remove(listed);
             // An absolute count, which holds because no earlier case deletes a FaceTagger; one
             // that does must not be put ahead of this case.
             EXPECT_EQ(g_deleted, 1);
             EXPECT_FALSE(get_attrib_tag_callbacks_list().contains(listed));
             get_attrib_tag_callbacks_list().remove(unlisted);
             get_attrib_tag_callbacks_list().remove(nullptr);
             EXPECT_EQ(g_deleted, 1);
             delete unlisted;
             (void)t;
         }},
        {"a failing allocator makes new answer null",
         [](OperationRecordsTest&) {
             KRV::test_fail_callback_allocation(true);
             // new answers null, with no constructor run, only where the class's operator new is
             // declared non-throwing. Code that makes callbacks therefore has to test the pointer.
             EXPECT_EQ(new FaceTagger, nullptr);
             KRV::test_fail_callback_allocation(false);
             auto* cb = new FaceTagger;
             EXPECT_NE(cb, nullptr);
             delete cb;
         }},
        {"annotations answer their class by level and are found from the topology they name",
         [](OperationRecordsTest& t) {
             KRV::modelling_step step;
             BLEND_ANNO_EDGE* blend = nullptr;
             SPLIT_ANNOTATION* split = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] {
                 auto* tag = new PayloadTag(t.edge, 1);
                 blend = step.annotate<BLEND_ANNO_EDGE>(static_cast<ENTITY*>(tag), static_cast<ENTITY*>(t.face));
                 split = step.annotate<SPLIT_ANNOTATION>(static_cast<ENTITY*>(tag), static_cast<ENTITY*>(t.face),
                                                         step.list({t.other, t.edge}));
             }).ok());
             EXPECT_EQ(blend->identity(2), BLEND_ANNOTATION_TYPE);
             EXPECT_EQ(blend->identity(3), BLEND_ANNO_EDGE_TYPE);
             EXPECT_EQ(annotation_cast<BLEND_ANNOTATION>(blend), blend);
             EXPECT_EQ(annotation_cast<SPLIT_ANNOTATION>(blend), nullptr);
             EXPECT_EQ(blend->output(), t.face);
             EXPECT_EQ(blend->entity(5), nullptr);
             // The level goes with the type: 3 for BLEND_ANNO_EDGE, 2 for SPLIT_ANNOTATION.
             EXPECT_EQ(find_annotation(t.face, BLEND_ANNO_EDGE_TYPE, 3), blend);
             EXPECT_EQ(find_annotation(t.face, SPLIT_ANNOTATION_TYPE, 2), split);
             EXPECT_EQ(find_annotation(t.other, SPLIT_ANNOTATION_TYPE, 2), split); // a list member
             EXPECT_EQ(find_annotation(t.other, BLEND_ANNO_EDGE_TYPE, 3), nullptr);
             // Annotations can be found only until the step finishes, so anything that needs them
             // must look before this call.
             step.finish();
             EXPECT_EQ(find_annotation(t.face, BLEND_ANNO_EDGE_TYPE, 3), nullptr);
         }},
        {"progenitor records are recognised by their dynamic type",
         [](OperationRecordsTest& t) {
             KRV::modelling_step step;
             PayloadTag* tool = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] { tool = new PayloadTag(t.face, 3); }).ok());
             // The fields are the type number, two entity lists and a list of numbers. The tool
             // comes from the first list, while the weld below reads its carrier from the second
             // and its order and count, 2 and 5, from the numbers.
             void* record = step.record<BoolProgenitor>({4, {tool, nullptr}, {}, {}});
             void* weld = step.record<WeldProgenitor>({6, {}, {tool}, {2, 5}});
             ASSERT_NE(progenitor_cast<BoolProgenitor>(record), nullptr);
             // record is a void pointer, yet asking for the wrong class gives null instead of a
             // misread object.
             EXPECT_EQ(progenitor_cast<SweepProgenitor>(record), nullptr);
             EXPECT_EQ(progenitor_cast<BoolProgenitor>(record)->get_tool_progenitor(), tool);
             EXPECT_EQ(progenitor_cast<BoolProgenitor>(record)->get_blank_progenitor(), nullptr);
             std::uint32_t order = 0, count = 0;
             progenitor_cast<WeldProgenitor>(weld)->get_order_count(order, count);
             EXPECT_EQ(order, 2u);
             EXPECT_EQ(count, 5u);
             ENTITY_LIST carriers;
             progenitor_cast<WeldProgenitor>(weld)->get_progenitor(carriers);
             EXPECT_EQ(carriers[0], tool);
             EXPECT_EQ(progenitor_cast<WeldProgenitor>(weld)->get_type(), 6);
         }},
        {"a skin record writes only what it has: flags it lacks keep the caller's values",
         [](OperationRecordsTest& t) {
             KRV::modelling_step step;
             PayloadTag* section = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] { section = new PayloadTag(t.face, 1); }).ok());
             // Numbers for the first carrier's whole flag only.
             auto* skin = progenitor_cast<SkinProgenitor>(step.record<SkinProgenitor>({9, {}, {section, t.edge}, {1}}));
             ASSERT_NE(skin, nullptr);
             struct Case {
                 int index;
                 bool inList;
                 ATTRIB_TAG* carrier;
                 // -7 stands for a value left untouched. At index 1 the edge sets the carrier to
                 // null but has no flags, so both stay -7; at 2 and -1 the call answers false and
                 // writes nothing.
                 int whole, second;
             } cases[] = {{0, true, section, 1, -7}, {1, true, nullptr, -7, -7}, {2, false, section, -7, -7},
                          {-1, false, section, -7, -7}};
             for (const Case& c : cases) {
                 ATTRIB_TAG* carrier = section;
                 int whole = -7, second = -7;
                 EXPECT_EQ(skin->get_progenitors_data(c.index, carrier, whole, second), c.inList) << c.index;
                 EXPECT_EQ(carrier, c.carrier) << c.index; // the edge in the list is no carrier
                 EXPECT_EQ(whole, c.whole) << c.index;
                 EXPECT_EQ(second, c.second) << c.index;
             }
         }},
        {"progenitor data owns its record and frees it through delete_self",
         [](OperationRecordsTest&) {
             auto* data = new ZOV_ANNO::progenitor_data(3);
             data->set_anno_info_base(new CountedRecord(1));
             // The second record displaces the first, which is freed at once: the count is 1 while
             // data is still alive.
             data->set_anno_info_base(new CountedRecord(2));
             EXPECT_EQ(g_deletedRecords, 1);
             CountedRecord same(2);
             EXPECT_TRUE(data->get_anno_info_base()->is_equal(&same));
             ZOV_ANNO::sweep_annotation_data sweep(8, data, nullptr);
             ZOV_ANNO::progenitor_data* out = nullptr;
             EXPECT_TRUE(sweep.get_profile_progenitor(out));
             EXPECT_EQ(out->get_progenitor_type(), 3);
             // No path was given, so the answer is false and out, still pointing at data, is reset
             // to null.
             EXPECT_FALSE(sweep.get_path_progenitor(out));
             EXPECT_EQ(out, nullptr);
             EXPECT_FALSE(sweep.get_nth_extra_progenitors(0, out));
         }},
        {"unfold data owns its progenitors, answers each by index and says when there is none",
         [](OperationRecordsTest&) {
             // The case before has raised the count, if only through its local record, so it
             // starts again from zero.
             g_deletedRecords = 0;
             auto* first = new ZOV_ANNO::progenitor_data(3);
             first->set_anno_info_base(new CountedRecord(1));
             {
                 // In a scope of its own, so that its destructor runs before the count is read: it
                 // frees first, which frees the record.
                 ZOV_ANNO::unfold_annotation_data unfold(5, {first, nullptr});
                 EXPECT_EQ(unfold.get_type(), 5);
                 ASSERT_EQ(unfold.num_progenitors(), 2);
                 outcome result(KRV_ERR_BAD_ARGUMENT);
                 EXPECT_EQ(unfold.get_nth_progenitor(0, result), first);
                 EXPECT_TRUE(result.ok());
                 // Null alone does not mean a bad index: slot 1 is empty and gives ok, while -1
                 // and 2 give null with KRV_ERR_BAD_ARGUMENT.
                 EXPECT_EQ(unfold.get_nth_progenitor(1, result), nullptr);
                 EXPECT_TRUE(result.ok());
                 for (int outside : {-1, 2}) {
                     EXPECT_EQ(unfold.get_nth_progenitor(outside, result), nullptr);
                     EXPECT_EQ(result.error_number(), KRV_ERR_BAD_ARGUMENT) << outside;
                 }
             }
             EXPECT_EQ(g_deletedRecords, 1);
             ZOV_UNFOLD op;
             EXPECT_FALSE(op.process_zero_radius_bend());
             op.set_process_zero_radius_bend(true);
             EXPECT_TRUE(op.process_zero_radius_bend());
         }},
        {"the topology hook calls the one installed handler",
         [](OperationRecordsTest& t) {
             g_hooked.clear();
             KRV::boolean_created_topology(t.face); // none installed
             VornTopologyAttribHandlers([](ENTITY* e) { g_hooked.push_back(e); });
             KRV::boolean_created_topology(t.face);
             // A null entity does not reach the handler, or the list would hold two entries.
             KRV::boolean_created_topology(nullptr);
             VornResetTopologyAttribHandlers();
             KRV::boolean_created_topology(t.edge);
             EXPECT_EQ(g_hooked, std::vector<ENTITY*>{t.face});
         }},
        {"a blend edge names its merged faces; a blend record lists its secondary carriers",
         [](OperationRecordsTest& t) {
             KRV::modelling_step step;
             PayloadTag *a = nullptr, *b = nullptr, *c = nullptr;
             BLEND_ANNO_EDGE* blend = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] {
                 a = new PayloadTag(t.edge, 1);
                 b = new PayloadTag(t.face, 2);
                 c = new PayloadTag(t.other, 3);
                 blend = step.annotate<BLEND_ANNO_EDGE>(static_cast<ENTITY*>(a), static_cast<ENTITY*>(t.face),
                                                        static_cast<ENTITY*>(b));
             }).ok());
             EXPECT_EQ(blend->merged(), b);
             auto* none = progenitor_cast<BlendProgenitor>(step.record<BlendProgenitor>({1, {}, {a}, {}}));
             // Secondary carriers come from the first list. The null between b and c is passed
             // over, so the count is 2 and not 3.
             auto* two = progenitor_cast<BlendProgenitor>(step.record<BlendProgenitor>({1, {b, nullptr, c}, {a}, {}}));
             ENTITY_LIST out;
             none->get_secondary_progenitor(out);
             EXPECT_EQ(out.count(), 0);
             two->get_secondary_progenitor(out);
             ASSERT_EQ(out.count(), 2);
             EXPECT_EQ(out[0], b);
             EXPECT_EQ(out[1], c);
             // The form without a list answers the first secondary carrier alone.
             EXPECT_EQ(two->get_secondary_progenitor(), b);
         }},
        {"removal annotations name the edge or vertex, its progenitors and the moat entity",
         [](OperationRecordsTest& t) {
             KRV::modelling_step step;
             PayloadTag *a = nullptr, *b = nullptr;
             REM_ANNO_EDGE* edge = nullptr;
             REM_ANNO_VERTEX* vertex = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] {
                 a = new PayloadTag(t.face, 1);
                 b = new PayloadTag(t.other, 2);
                 edge = step.annotate<REM_ANNO_EDGE>(static_cast<ENTITY*>(t.edge), static_cast<ENTITY*>(a),
                                                     static_cast<ENTITY*>(b));
                 vertex = step.annotate<REM_ANNO_VERTEX>(static_cast<ENTITY*>(t.edge->start()),
                                                         static_cast<ENTITY*>(b), static_cast<ENTITY*>(a));
             }).ok());
             EXPECT_EQ(edge->edge(), t.edge);
             EXPECT_EQ(edge->progenitors(), a);
             EXPECT_EQ(edge->moat_entity(), b);
             EXPECT_EQ(vertex->vertex(), t.edge->start());
             EXPECT_EQ(vertex->progenitors(), b);
             EXPECT_EQ(vertex->moat_entity(), a);
         }},
        {"the wrapper mark and the annotation tie sit at level 3",
         [](OperationRecordsTest& t) {
             ATTRIB* wrapper = nullptr;
             ASSERT_TRUE(KRV::api_bracket([&] { wrapper = new ATTRIB_HVX_WrapperEntityProgenitor(t.edge, t.face, 2.5); }).ok());
             EXPECT_EQ(wrapper->identity(3), ATTRIB_HVX_WrapperEntityProgenitor_TYPE);
             EXPECT_EQ(wrapper->identity(2), ATTRIB_HVX_TYPE);
             EXPECT_FALSE(wrapper->savable());
         }},
        {"the reblend compute-stage callback comes from the callback allocator and answers nothing",
         [](OperationRecordsTest&) {
             const std::int64_t before = KRV::live_callback_blocks();
             auto* cb = new ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB;
             ASSERT_NE(cb, nullptr);
             // Exactly one block for one callback, and the delete must give it back; TearDown's
             // leak check rests on this count.
             EXPECT_EQ(KRV::live_callback_blocks(), before + 1);
             cb->start_stage(0);
             cb->end_stage(0);
             delete cb;
             EXPECT_EQ(KRV::live_callback_blocks(), before);
             KRV::test_fail_callback_allocation(true);
             EXPECT_EQ(new ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB, nullptr);
             KRV::test_fail_callback_allocation(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*this);
    }
}

} // namespace
