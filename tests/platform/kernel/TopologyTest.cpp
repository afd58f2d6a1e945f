#include <gtest/gtest.h>

#include "platform/kernel/Builders.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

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

} // namespace
