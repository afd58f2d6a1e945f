#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EdgeSense.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

// A free wire of straight edges through the points.
WIRE* free_wire(const std::vector<KRV::position>& points) {
    auto* w = new WIRE;
    VERTEX* at = KRV::make_vertex(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        VERTEX* next = KRV::make_vertex(points[i]);
        w->add_coedge(new COEDGE(KRV::make_straight_edge(at, next), FORWARD));
        at = next;
    }
    return w;
}

int count_of(ENTITY* e, outcome (*query)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST list;
    EXPECT_TRUE(query(e, list).ok());
    return list.count();
}

TEST_F(KernelTest, ABlockIsAClosedCorrectlyConnectedSolid) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 2, 3});
    EXPECT_EQ(count_of(block, api_get_faces), 6);
    EXPECT_EQ(count_of(block, api_get_edges), 12);
    EXPECT_EQ(count_of(block, api_get_vertices), 8);
    EXPECT_TRUE(is_solid_body(block));

    ENTITY_LIST faces;
    api_get_faces(block, faces);
    KRV::position centre(0.5, 1.0, 1.5);
    for (int i = 0; i < faces.count(); ++i) {
        auto* f = static_cast<FACE*>(faces[i]);
        EXPECT_EQ(f->shell()->lump()->body(), block);
        EXPECT_EQ(get_owner(f), block);
        // Coedges chain head to tail by sense, and each has a partner running the other way.
        COEDGE* c = f->loop()->start();
        int n = 0;
        do {
            EXPECT_EQ(c->end(), c->next()->start());
            EXPECT_EQ(c->loop()->face(), f);
            ASSERT_NE(c->partner(), nullptr);
            EXPECT_EQ(c->partner()->partner(), c);
            EXPECT_NE(c->partner()->sense(), c->sense());
            EXPECT_EQ(c->partner()->start(), c->end());
            c = c->next();
            ++n;
        } while (c != f->loop()->start());
        EXPECT_EQ(n, 4);
        // Normals point outward.
        const auto& pl = static_cast<const plane&>(f->geometry()->equation());
        EXPECT_GT((pl.root_point() - centre) % pl.normal(), 0.0);
    }
    block->lose();
}

TEST_F(KernelTest, QueriesAnswerInAStableOrderFromEveryKindOfEntity) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST first, second;
    api_get_edges(block, first);
    api_get_edges(block, second);
    for (int i = 0; i < first.count(); ++i) EXPECT_EQ(first[i], second[i]);

    auto* edge = static_cast<EDGE*>(first[0]);
    EXPECT_EQ(count_of(edge, api_get_faces), 2);
    EXPECT_EQ(count_of(edge, api_get_vertices), 2);
    EXPECT_EQ(count_of(edge->start(), api_get_edges), 3);
    EXPECT_EQ(count_of(edge->start(), api_get_faces), 3);
    EXPECT_EQ(edge->start()->edges().size(), 3u);
    ENTITY* owner = nullptr;
    EXPECT_TRUE(api_get_owner(edge->start(), owner).ok());
    EXPECT_EQ(owner, block);
    EXPECT_FALSE(api_get_faces(nullptr, first).ok());
    block->lose();
}

TEST_F(KernelTest, SheetAndWireBodies) {
    BODY* sheet = KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(count_of(sheet, api_get_faces), 1);
    EXPECT_EQ(count_of(sheet, api_get_edges), 3);
    EXPECT_FALSE(is_solid_body(sheet));
    BODY* wire = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    EXPECT_TRUE(is_wire_body(wire));
    EXPECT_EQ(count_of(wire, api_get_edges), 2);
    EXPECT_EQ(count_of(wire, api_get_vertices), 3);
    EXPECT_EQ(count_of(wire, api_get_faces), 0);
    EXPECT_EQ(wire->wire()->coedge()->next()->start(), wire->wire()->coedge()->end());
    EXPECT_THROW(KRV::make_sheet({{0, 0, 0}, {1, 0, 0}}), vorn_exception);
    EXPECT_THROW(KRV::make_block({0, 0, 0}, {0, 1, 1}), vorn_exception);
    sheet->lose();
    wire->lose();
}

// A face deleted from a block leaves an open solid: its edges round the gap keep one
// coedge, and the body still classifies as a solid; a sheet's faces are double-sided and
// a body with a wire in its shell is no solid.
TEST_F(KernelTest, AnOpenSolidIsASolidAndASheetIsNot) {
    for (int removed = 0; removed < 6; ++removed) {
        BODY* open = KRV::make_open_block({0, 0, 0}, {1, 2, 3}, removed);
        EXPECT_EQ(count_of(open, api_get_faces), 5) << removed;
        ENTITY_LIST edges;
        api_get_edges(open, edges);
        ASSERT_EQ(edges.count(), 12);
        int openEdges = 0;
        for (int i = 0; i < edges.count(); ++i) openEdges += static_cast<EDGE*>(edges[i])->coedge()->partner() == nullptr;
        EXPECT_EQ(openEdges, 4) << removed;
        EXPECT_TRUE(is_solid_body(open)) << removed;
        open->lose();
    }
    EXPECT_THROW(KRV::make_open_block({0, 0, 0}, {1, 1, 1}, 6), vorn_exception);

    BODY* sheet = KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(sheet->lump()->shell()->face()->sides(), DOUBLE_SIDED);
    EXPECT_FALSE(is_solid_body(sheet));
    sheet->lump()->shell()->face()->set_sides(SINGLE_SIDED); // a solid's face now: an open solid
    EXPECT_TRUE(is_solid_body(sheet));
    sheet->lose();

    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    block->lump()->shell()->add_wire(free_wire({{0, 0, 5}, {1, 0, 5}}));
    EXPECT_FALSE(is_solid_body(block));
    block->lose();
}

// A shell holds wires beside its faces: the queries reach their edges after the faces',
// the wire's owner is the shell, and losing the body takes the wire with it.
TEST_F(KernelTest, AShellHoldsWiresAfterItsFaces) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    SHELL* shell = block->lump()->shell();
    WIRE* w = free_wire({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}});
    EXPECT_EQ(w->body(), nullptr);
    EXPECT_EQ(w->shell(), nullptr);
    shell->add_wire(w);
    BODY* other = KRV::make_wire({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_THROW(other->add_wire(w), vorn_exception); // one parent at a time
    EXPECT_EQ(shell->wire(), w);
    EXPECT_EQ(w->shell(), shell);
    EXPECT_EQ(w->body(), nullptr);
    EXPECT_EQ(get_owner(w->coedge()->edge()), block);
    EXPECT_EQ(count_of(block, api_get_faces), 6);
    EXPECT_EQ(count_of(block, api_get_edges), 12 + 2);
    EXPECT_EQ(count_of(block, api_get_vertices), 8 + 3);
    ENTITY_LIST edges;
    api_get_edges(block, edges);
    EXPECT_EQ(edges[12], w->coedge()->edge());
    EXPECT_EQ(count_of(shell, api_get_edges), 14);
    other->lose();
    block->lose(); // the leak check shows the wire went with it
}

// A reversed edge runs against its curve: its parameter is the curve's negated, its
// start lies at the curve's greater parameter, and directions, lengths and splits follow.
TEST_F(KernelTest, AReversedEdgeRunsAgainstItsCurve) {
    const double quarter = M_PI / 2;
    struct Case {
        const char* what;
        CURVE* curve;
        double from, to; // curve parameters at the edge's start and end
        KRV::vector3d startDirection;
        double length;
    } cases[] = {
        {"line", new STRAIGHT(straight({0, 0, 0}, {1, 0, 0})), 3, 1, {-1, 0, 0}, 2},
        {"arc", new ELLIPSE(ellipse({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 1)), quarter, 0, {1, 0, 0}, 2 * quarter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const curve& eq = c.curve->equation();
        VERTEX* a = KRV::make_vertex(eq.eval_position(c.from));
        VERTEX* b = KRV::make_vertex(eq.eval_position(c.to));
        auto* e = new EDGE(a, b, c.curve, -c.from, -c.to, REVERSED);
        EXPECT_EQ(e->sense(), REVERSED);
        EXPECT_EQ(edge_sense(e), REVERSED);
        EXPECT_LT(e->start_param(), e->end_param());
        EXPECT_EQ(e->param_on_curve(e->start_param()), c.from);
        EXPECT_TRUE(KRV::same_point(e->start_pos(), a->geometry()->coords()));
        EXPECT_TRUE(KRV::same_point(e->end_pos(), b->geometry()->coords()));
        const double middle = 0.5 * (e->start_param() + e->end_param());
        EXPECT_TRUE(KRV::same_point(e->eval_position(middle), eq.eval_position(-middle)));
        EXPECT_NEAR(KRV::edge_param(e, e->eval_position(middle)), middle, 1e-9);
        EXPECT_NEAR(e->length(), c.length, 1e-9);
        // The point the edge gives for itself is its middle.
        EXPECT_TRUE(KRV::same_point(e->mid_pos(), e->eval_position(middle)));

        // A coedge along the edge starts off the way the edge does; one against it the other way.
        auto* along = new COEDGE(e, FORWARD);
        auto* against = new COEDGE(e, REVERSED);
        EXPECT_TRUE(KRV::same_vector(coedge_param_dir(along, e->start_param()), c.startDirection));
        EXPECT_TRUE(KRV::same_vector(coedge_param_dir(against, -e->start_param()), -c.startDirection));
        EXPECT_TRUE(KRV::same_point(coedge_mid_pos(along), e->eval_position(middle)));

        // The split keeps the part from the start; the piece runs against the curve too.
        EDGE* piece = nullptr;
        ASSERT_TRUE(api_split_edge(e, middle, piece).ok());
        EXPECT_EQ(piece->sense(), REVERSED);
        EXPECT_EQ(piece->start_param(), middle);
        EXPECT_TRUE(KRV::same_point(piece->start()->geometry()->coords(), eq.eval_position(-middle)));
        EXPECT_TRUE(KRV::same_point(piece->end_pos(), b->geometry()->coords()));
        EXPECT_TRUE(KRV::api_bracket([&] {
            e->lose();
            piece->lose();
        }).ok());
    }
    EXPECT_EQ(edge_sense(nullptr), FORWARD);
}

TEST_F(KernelTest, UseCountsKeepSharedGeometryUntilTheLastUserLetsGo) {
    auto* line = new STRAIGHT(straight({0, 0, 0}, {1, 0, 0}));
    VERTEX* a = KRV::make_vertex({0, 0, 0});
    VERTEX* b = KRV::make_vertex({1, 0, 0});
    VERTEX* c = KRV::make_vertex({2, 0, 0});
    auto* e1 = new EDGE(a, b, line, 0, 1);
    auto* e2 = new EDGE(b, c, line, 1, 2);
    EXPECT_EQ(line->use_count(), 2);
    EXPECT_TRUE(line->owners().contains(e1));
    e1->lose(); // takes vertex a with it, not the shared curve
    EXPECT_EQ(line->use_count(), 1);
    EXPECT_FALSE(line->is_lost());
    line->add();
    line->remove(false);
    EXPECT_EQ(line->use_count(), 1);
    e2->lose(); // the last user: the curve goes too (the test's leak check proves it)
}

TEST_F(KernelTest, SharedGeometryIsTransformedOncePerTransform) {
    auto* line = new STRAIGHT(straight({0, 0, 0}, {1, 0, 0}));
    line->add();
    ENTITY_LIST done;
    const KRV::transf shift = KRV::transf::translation({0, 5, 0});
    line->apply_transform(shift, done);
    line->apply_transform(shift, done); // a second user of the same curve
    EXPECT_EQ(line->def().root(), KRV::position(0, 5, 0));
    ENTITY_LIST again;
    line->apply_transform(KRV::transf::rotation(3.14159265358979323846 / 2, {0, 0, 1}), again, true);
    EXPECT_TRUE(KRV::same_vector(line->def().direction(), {0, -1, 0}));
    EXPECT_TRUE(KRV::same_point(line->def().root(), {-5, 0, 0}));
    line->remove();
}

TEST_F(KernelTest, LosingABodyFreesItsWholeTopologyAndItsAttributes) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST all;
    get_topology(block, all);
    EXPECT_EQ(all.count(), 1 + 1 + 1 + 6 + 6 + 24 + 12 + 8);
    for (int i = 0; i < all.count(); ++i) new TestLeaf(all[i], i);
    block->lose();
    EXPECT_EQ(g_loses.size(), static_cast<std::size_t>(all.count()));
}

TEST(VectorTest, BiparallelTakesOppositeDirectionsAndAnyLengthButNotZero) {
    struct Case {
        KRV::vector3d a, b;
        double tol;
        bool expected;
    };
    const Case cases[] = {
        {KRV::z_axis, {0, 0, 5}, KRV::get_resnor(), true},
        {KRV::z_axis, {0, 0, -2}, KRV::get_resnor(), true},
        {KRV::z_axis, {1e-6, 0, 1}, KRV::get_resnor(), false},
        {KRV::z_axis, {1e-6, 0, 1}, 1e-5, true},
        {KRV::z_axis, {1, 0, 0}, 0.5, false},
        {KRV::z_axis, {0, 0, 0}, 1.0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(KRV::biparallel(c.a, c.b, c.tol), c.expected) << c.b.x() << " " << c.b.z();
    EXPECT_EQ(KRV::z_axis, KRV::vector3d(0, 0, 1));
}

} // namespace
