#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Queries.h"
#include "platform/sibling/VersionController.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

std::vector<unsigned char> save(ENTITY* e) {
    ENTITY_LIST list;
    list.add(e);
    std::vector<unsigned char> bytes;
    const outcome o = api_save_entity_list(list, bytes);
    EXPECT_TRUE(o.ok()) << o.info();
    return bytes;
}

BODY* restore_body(const std::vector<unsigned char>& bytes) {
    ENTITY_LIST list;
    const outcome o = api_restore_entity_list(bytes.data(), bytes.size(), list);
    EXPECT_TRUE(o.ok()) << o.info();
    return o.ok() ? dynamic_cast<BODY*>(list[0]) : nullptr;
}

// The values of the test attributes in chain order, nested ones in brackets.
std::string chain_of(const ENTITY* e) {
    std::string s;
    for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next()) {
        if (auto* t = dynamic_cast<TestMaster*>(a)) s += std::to_string(t->value());
        if (a->attrib() != nullptr) s += "[" + chain_of(a) + "]";
        s += " ";
    }
    return s;
}

// A block whose first face carries attributes (one nested, one that is never saved) and
// whose first edge carries a generic integer.
BODY* decorated_block() {
    BODY* block = KRV::make_block({0, 0, 0}, {2, 2, 2});
    FACE* face = block->lump()->shell()->face();
    new TestMaster(face, 1);
    auto* tag = new TestTag(face, 2);
    new TestLeaf(tag, 3);
    new ATTRIB_TAG(face, face, 9);
    new UnsavedAttrib(face, 4);
    new ATTRIB_GEN_INTEGER(face->loop()->start()->edge(), "edgeTracking", 42);
    return block;
}

TEST_F(KernelTest, ABlockWithAttributesRoundTripsExactly) {
    BODY* block = decorated_block();
    const std::vector<unsigned char> bytes = save(block);
    BODY* back = restore_body(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(is_solid_body(back));
    ENTITY_LIST faces, edges;
    api_get_faces(back, faces);
    api_get_edges(back, edges);
    EXPECT_EQ(faces.count(), 6);
    EXPECT_EQ(edges.count(), 12);
    FACE* face = back->lump()->shell()->face();
    EXPECT_EQ(chain_of(face), "2[3 ] 1 "); // order kept; the tag and the unsaved one left out
    EXPECT_EQ(find_attrib(face, ATTRIB_SYS_TYPE), nullptr);
    auto* gen = dynamic_cast<ATTRIB_GEN_INTEGER*>(find_named_attrib(face->loop()->start()->edge(), "edgeTracking"));
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->value(), 42);
    // Saving the restored model gives the same bytes.
    EXPECT_EQ(save(back), bytes);
    block->lose();
    back->lose();
}

TEST_F(KernelTest, SharedGeometryIsRestoredOnceWithItsUseCount) {
    BODY* body = wire_along(new STRAIGHT(straight({0, 0, 0}, {1, 0, 0})), {0, 1, 2});

    BODY* back = restore_body(save(body));
    ASSERT_NE(back, nullptr);
    EDGE* e1 = back->wire()->coedge()->edge();
    EDGE* e2 = back->wire()->coedge()->next()->edge();
    EXPECT_EQ(e1->geometry(), e2->geometry());
    EXPECT_EQ(e1->geometry()->use_count(), 2);
    EXPECT_EQ(e1->end(), e2->start());
    EXPECT_EQ(e2->start_param(), 1.0);
    body->lose();
    back->lose();
}

// What only some entities use (a reversed edge's sense, a double-sided face, a shell's
// wires, a curve's limits) is stored at the end of their records, and only by them: the
// records of the others keep their layout.
TEST_F(KernelTest, TrailingFieldsRoundTripAndOnlyTheirUsersStoreThem) {
    BODY* sheet = KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    SHELL* shell = sheet->lump()->shell();
    auto* line = new STRAIGHT(straight({0, 0, 5}, {1, 0, 0}));
    auto* w = new WIRE;
    w->add_coedge(new COEDGE(new EDGE(KRV::make_vertex({2, 0, 5}), KRV::make_vertex({1, 0, 5}), line, -2, -1, REVERSED),
                             FORWARD));
    shell->add_wire(w);

    const std::vector<unsigned char> bytes = save(sheet);
    BODY* back = restore_body(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->lump()->shell()->face()->sides(), DOUBLE_SIDED);
    const WIRE* backWire = back->lump()->shell()->wire();
    ASSERT_NE(backWire, nullptr);
    EXPECT_EQ(backWire->shell(), back->lump()->shell());
    const EDGE* e = backWire->coedge()->edge();
    EXPECT_EQ(e->sense(), REVERSED);
    EXPECT_EQ(e->start_param(), -2.0);
    EXPECT_EQ(save(back), bytes);

    // Each trailing field adds its values and nothing else changes: a double-sided face
    // an int, a limited curve two reals, a reversed edge an int.
    constexpr std::size_t an_int = 5, a_real = 9;
    shell->face()->set_sides(SINGLE_SIDED);
    const std::size_t singleSided = save(sheet).size();
    EXPECT_EQ(singleSided, bytes.size() - an_int);
    line->limit({-3, 0});
    EXPECT_EQ(save(sheet).size(), singleSided + 2 * a_real);
    BODY* limitedBack = restore_body(save(sheet));
    ASSERT_NE(limitedBack, nullptr);
    const curve& limitedEq = limitedBack->lump()->shell()->wire()->coedge()->edge()->geometry()->equation();
    EXPECT_TRUE(limitedEq.limited());
    EXPECT_EQ(limitedEq.range().low, -3.0);
    EXPECT_EQ(limitedEq.range().high, 0.0);
    EXPECT_EQ(save(limitedBack), save(sheet));
    limitedBack->lose();
    back->lose();
    sheet->lose();

    // From (1, 0, 0) to (2, 0, 0) over [1, 2], on a line that runs the edge's way or the other.
    auto oneEdge = [](REVBIT sense) {
        const double s = sense == REVERSED ? -1 : 1;
        auto* body = new BODY;
        auto* wire = new WIRE;
        body->add_wire(wire);
        wire->add_coedge(new COEDGE(new EDGE(KRV::make_vertex({1, 0, 0}), KRV::make_vertex({2, 0, 0}),
                                             new STRAIGHT(straight({0, 0, 0}, {s, 0, 0})), 1, 2, sense),
                                    FORWARD));
        return body;
    };
    BODY* forward = oneEdge(FORWARD);
    BODY* reversed = oneEdge(REVERSED);
    EXPECT_EQ(save(reversed).size(), save(forward).size() + an_int);
    forward->lose();
    reversed->lose();
}

TEST_F(KernelTest, TheVersionSeenWhileRestoringIsTheOneSaved) {
    // An attribute that saves the format version the way the library's master level does.
    struct Versioned : TestMaster {
        using TestMaster::TestMaster;
        void save_common(ENTITY_LIST& list) const override {
            TestMaster::save_common(list);
            KRV_HV_VersionController c;
            c.SaveVersion();
            seenWhileSaving = c.GetVersion();
        }
        mutable int seenWhileSaving = 0;
    };
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* a = new Versioned(v, 1);
    const std::vector<unsigned char> bytes = save(v);
    EXPECT_EQ(a->seenWhileSaving, 38);
    EXPECT_NE(KRV::dump_stream(bytes.data(), bytes.size()).find("int 38"), std::string::npos);
    v->lose();
}

TEST_F(KernelTest, TheCopyProtocolMakesAnEqualIndependentModel) {
    // What a model copy drives: scan, copy_data of each, then fix_pointers on the copies.
    BODY* block = decorated_block();
    ENTITY_LIST scanned;
    scanned.add(block);
    for (int i = 0; i < scanned.count(); ++i) scanned[i]->copy_scan(scanned, SCAN_COPY);
    ENTITY_ARRAY copies;
    for (int i = 0; i < scanned.count(); ++i) copies.push_back(scanned[i]->copy_data(scanned));
    for (ENTITY* c : copies) c->fix_pointers(copies, SCAN_COPY);
    auto* copy = static_cast<BODY*>(copies[0]);
    EXPECT_TRUE(is_solid_body(copy));
    EXPECT_EQ(save(copy), save(block)); // the same model, entity for entity
    FACE* face = copy->lump()->shell()->face();
    EXPECT_NE(face, block->lump()->shell()->face());
    // Unlike a save, a copy carries the tag and the unsaved attribute; the order is kept.
    EXPECT_EQ(chain_of(face), "4  2[3 ] 1 ");
    EXPECT_NE(find_attrib(face, ATTRIB_SYS_TYPE, ATTRIB_TAG_TYPE), nullptr);
    block->lose();
    copy->lose();
}

// ---- failures: each gives the kernel's error and leaves nothing behind

outcome restore_bytes(const std::vector<unsigned char>& bytes) {
    ENTITY_LIST list;
    const outcome o = api_restore_entity_list(bytes.data(), bytes.size(), list);
    for (int i = 0; i < list.count(); ++i) list[i]->lose();
    return o;
}

std::size_t find_bytes(const std::vector<unsigned char>& bytes, const std::string& what) {
    const auto it = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    return static_cast<std::size_t>(it - bytes.begin());
}

TEST_F(KernelTest, EveryTruncationFailsCleanly) {
    BODY* block = decorated_block();
    const std::vector<unsigned char> bytes = save(block);
    block->lose();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const outcome o = restore_bytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + n));
        ASSERT_FALSE(o.ok()) << "prefix of " << n << " bytes restored";
    }
}

TEST_F(KernelTest, BrokenStreamsFailWithTheMatchingError) {
    BODY* block = decorated_block();
    const std::vector<unsigned char> good = save(block);
    block->lose();
    struct Case {
        const char* what;
        int error;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    auto patched = [&](std::size_t at, std::vector<unsigned char> with) {
        std::vector<unsigned char> b = good;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    cases.push_back({"bad magic", KRV_ERR_STREAM_HEADER, patched(0, {'X'})});
    cases.push_back({"future format", KRV_ERR_STREAM_HEADER, patched(4, {9})});
    // The record count is the first value after the header; the listed count follows.
    cases.push_back({"hostile record count", KRV_ERR_STREAM_BAD_VALUE, patched(9, {0xff, 0xff, 0xff, 0x7f})});
    cases.push_back({"listed count above records", KRV_ERR_STREAM_BAD_VALUE, patched(14, {0xff, 0xff, 0, 0})});
    cases.push_back({"int where a pointer is read", KRV_ERR_STREAM_WRONG_KIND,
                     patched(18, {static_cast<unsigned char>(KRV::value_kind::int_value)})});
    cases.push_back({"pointer to no record", KRV_ERR_STREAM_BAD_VALUE, patched(19, {0x00, 0x00, 0x01, 0x00})});
    // Renaming the test leaf's type makes it unknown.
    const std::size_t leaf = find_bytes(good, "TestLeaf");
    std::vector<unsigned char> unknown = good;
    unknown[leaf] = 'Q';
    cases.push_back({"unknown type", KRV_ERR_RESTORE_UNKNOWN_TYPE, unknown});
    cases.push_back({"trailing data", KRV_ERR_RESTORE_BAD_RECORD, [&] {
                         auto b = good;
                         b.push_back(static_cast<unsigned char>(KRV::value_kind::record_end));
                         return b;
                     }()});
    for (const Case& c : cases) {
        const outcome o = restore_bytes(c.bytes);
        EXPECT_EQ(o.error_number(), c.error) << c.what << ": " << o.info();
    }
    const outcome o = restore_bytes(unknown);
    EXPECT_NE(o.info().find("QestLeaf"), std::string::npos) << o.info();
}

// A stream written by hand, record by record, for structures no model can produce.
std::vector<unsigned char> hand_stream(int records, const std::vector<int>& listed,
                                       void (*body)()) {
    ENTITY_LIST none;
    KRV::save_stream ss(&none);
    KRV::stream_scope scope(ss);
    write_int(records);
    write_int(static_cast<int>(listed.size()));
    for (int i : listed) ss.put_int(KRV::value_kind::pointer_value, i);
    body();
    return ss.take_bytes();
}

void attrib_record(int owner) {
    KRV::save_stream& ss = *KRV::current_save_stream();
    ss.put_marker(KRV::value_kind::record_begin);
    write_id_level("TestMaster", 2);
    write_id_level("ATTRIB", 1);
    ss.put_marker(KRV::value_kind::id_end);
    ss.put_int(KRV::value_kind::pointer_value, owner);
    write_int(0);
    ss.put_marker(KRV::value_kind::record_end);
}

TEST_F(KernelTest, StructuresThatNothingWouldFreeAreRefused) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"attribute owning itself", hand_stream(1, {}, [] { attrib_record(0); })},
        {"attributes owning each other", hand_stream(2, {}, [] { attrib_record(1); attrib_record(0); })},
        {"orphan record", hand_stream(2, {0}, [] { attrib_record(-1); attrib_record(-1); })},
        {"a face listed as a loop", [] {
             BODY* sheet = KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
             auto bytes = save(sheet);
             sheet->lose();
             // The face's loop pointer comes right before its sides, the last value before
             // its record end (an int: a kind byte and four); aim it at record 0 (the body).
             const std::size_t face = find_bytes(bytes, "FACE");
             const std::size_t end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(face), bytes.end(),
                                               static_cast<unsigned char>(KRV::value_kind::record_end)) - bytes.begin();
             std::memset(&bytes[end - 5 - 4], 0, 4);
             return bytes;
         }()},
    };
    for (const Case& c : cases) {
        const outcome o = restore_bytes(c.bytes);
        EXPECT_FALSE(o.ok()) << c.what;
        EXPECT_TRUE(o.error_number() == KRV_ERR_RESTORE_BAD_RECORD || o.error_number() == KRV_ERR_STREAM_BAD_VALUE)
            << c.what << ": " << o.info();
    }
    // The same hand-made record with a proper owner restores.
    EXPECT_TRUE(restore_bytes(hand_stream(1, {0}, [] { attrib_record(-1); })).ok());
}

TEST_F(KernelTest, TheDumpShowsEveryValueAndWhereAStreamBreaks) {
    VERTEX* v = KRV::make_vertex({1, 2, 3});
    new ATTRIB_GEN_NAME(v, "label");
    std::vector<unsigned char> bytes = save(v);
    v->lose();
    const std::string dump = KRV::dump_stream(bytes.data(), bytes.size());
    for (const char* expected : {"id-level \"VERTEX\" 1", "position (1, 2, 3)", "string \"label\"", "record-end"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    bytes.resize(bytes.size() - 3);
    EXPECT_NE(KRV::dump_stream(bytes.data(), bytes.size()).find("error:"), std::string::npos);
}

TEST_F(KernelTest, StreamCallsOutsideASaveOrRestoreRaiseTheKernelError) {
    try {
        write_int(1);
        FAIL() << "no error";
    } catch (const vorn_exception& e) {
        EXPECT_EQ(e.error_number(), KRV_ERR_NO_STREAM);
    }
    EXPECT_THROW(read_int(), vorn_exception);
}

} // namespace

// A chain of `depth` test attributes, each owned by the one before; the first is listed.
std::vector<unsigned char> nested_attribs(int depth) {
    static int s_depth = 0;
    s_depth = depth;
    return hand_stream(depth, {0}, [] {
        for (int i = 0; i < s_depth; ++i) attrib_record(i - 1);
    });
}

TEST_F(KernelTest, NestingIsBoundedAtRestoreAndWalksWithinTheBound) {
    const outcome deeper = restore_bytes(nested_attribs(KRV_MAX_RESTORED_ATTRIB_NESTING + 1));
    EXPECT_EQ(deeper.error_number(), KRV_ERR_RESTORE_BAD_RECORD) << deeper.info();
    EXPECT_NE(deeper.info().find("nested"), std::string::npos) << deeper.info();
    // At the bound the model restores, and losing it walks the whole chain.
    const std::vector<unsigned char> bytes = nested_attribs(KRV_MAX_RESTORED_ATTRIB_NESTING);
    ENTITY_LIST list;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), list).ok());
    int depth = 0;
    for (const ENTITY* e = list[0]; e != nullptr; e = e->attrib()) ++depth;
    EXPECT_EQ(depth, KRV_MAX_RESTORED_ATTRIB_NESTING);
    list[0]->lose();
}

TEST_F(KernelTest, StoredCountsAreCheckedAgainstWhatTheirElementsTake) {
    auto* curve = new INTCURVE(intcurve({{0, 0, 0}, {1, 0, 0}}));
    std::vector<unsigned char> bytes = save(curve);
    curve->lose();
    // The point count is the int just before the first position: 40 points fit in the
    // bytes left at one byte each, not at a stored point's 25.
    const std::size_t first = static_cast<std::size_t>(
        std::find(bytes.begin(), bytes.end(), static_cast<unsigned char>(KRV::value_kind::position_value)) - bytes.begin());
    ASSERT_LT(first, bytes.size());
    bytes[first - 4] = 40;
    outcome o = restore_bytes(bytes);
    EXPECT_EQ(o.error_number(), KRV_ERR_STREAM_BAD_VALUE) << o.info();
    EXPECT_NE(o.info().find("point count"), std::string::npos) << o.info();
    bytes[first - 4] = 0xff;  // -1 after the three 0xff bytes below
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(first) - 3, bytes.begin() + static_cast<std::ptrdiff_t>(first), 0xff);
    o = restore_bytes(bytes);
    EXPECT_EQ(o.error_number(), KRV_ERR_STREAM_BAD_VALUE) << o.info();

    // A negative count of children is refused too (the body's lump list comes first,
    // right after its id end).
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    std::vector<unsigned char> body = save(block);
    block->lose();
    const std::size_t name = find_bytes(body, "BODY");
    const std::size_t count = 1 + static_cast<std::size_t>(
        std::find(body.begin() + static_cast<std::ptrdiff_t>(name), body.end(),
                  static_cast<unsigned char>(KRV::value_kind::id_end)) - body.begin());
    ASSERT_LT(count, body.size());
    std::fill(body.begin() + static_cast<std::ptrdiff_t>(count) + 1, body.begin() + static_cast<std::ptrdiff_t>(count) + 5, 0xff);
    o = restore_bytes(body);
    EXPECT_EQ(o.error_number(), KRV_ERR_STREAM_BAD_VALUE) << o.info();
}
