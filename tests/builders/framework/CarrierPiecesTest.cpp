/*
 * Tries the small helpers that builders share: making and copying name carriers, collecting used
 * names, and deciding which tagging scopes a rule runs in and which merge scheme a scope gets. The
 * carrier tests work on the fixture's named block and its host, whose count of partition scopes
 * per entity shows whether a helper opened one. Each carrier a helper hands out there is removed
 * again with lose(). The used-names test installs a host of its own, while the scope rules are
 * plain values and need none.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <cstdint>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/ScopeRules.h"
#include "builders/framework/UsedNames.h"
#include "platform/kernel/Topology.h"
#include "testkit/BuilderBench.h"

namespace {

class CarrierPiecesTest : public attrib_test::NamedBlockWith<TQxBuilderHost> {
protected:
    COEDGE* Coedge() const { return faces[0]->loop()->start(); }
};

// Which entities get a name carrier: the asked kinds only, with a name builder and a name.
TEST_F(CarrierPiecesTest, AnEmbeddedNameCarrierNeedsTheKindABuilderAndAName) {
    // Only faces[1] is left without a name. The other entities in the table have one, so where
    // they expect no carrier, the kind mask or the missing builder must be the cause: edges[0] is
    // named 12 and still gets nothing under eCarrierFaces.
    TQxMapNameBuilder names;
    names.names[faces[0]] = KRVTQxEmbeddedName(11);
    names.names[edges[0]] = KRVTQxEmbeddedName(12);
    names.names[body] = KRVTQxEmbeddedName(13);
    names.names[Coedge()] = KRVTQxEmbeddedName(14);
    struct Case {
        const char* what;
        ENTITY* entity;
        KRVTQxEmbeddedNameBuilder* builder;
        std::uint32_t kinds;
        std::uint32_t name; // 0: no carrier
    };
    const Case cases[] = {
        {"a named face", faces[0], &names, eCarrierTopology, 11},
        {"a face of the name 0", faces[1], &names, eCarrierTopology, 0},
        {"no name builder", faces[0], nullptr, eCarrierTopology, 0},
        {"an edge when only faces count", edges[0], &names, eCarrierFaces, 0},
        {"an edge", edges[0], &names, eCarrierEdges, 12},
        {"a body among the others", body, &names, eCarrierAllButCoedges, 13},
        {"a body among the topology", body, &names, eCarrierTopology, 0},
        {"a coedge among all but coedges", Coedge(), &names, eCarrierAllButCoedges, 0},
        {"null", nullptr, &names, eCarrierAny, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the call because only the increase matters: making one carrier must open
        // exactly one scope on its entity.
        const int scopes = host->PartitionScopes(c.entity);
        ATTRIB_TAG* made = TQxMakeEmbeddedNameCarrier(c.entity, c.builder, c.kinds);
        if (c.name == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        // The class must be settled before the static_cast below, which checks nothing itself; a
        // failed ASSERT leaves the test before the cast is reached.
        ASSERT_TRUE(TQxAttribTagEmbeddedName::is_this(made));
        auto* carrier = static_cast<TQxAttribTagEmbeddedName*>(made);
        EXPECT_EQ(carrier->owner(), c.entity);
        EXPECT_EQ(carrier->fields().m_name, KRVTQxEmbeddedName(c.name));
        EXPECT_EQ(host->PartitionScopes(c.entity), scopes + 1);
        made->lose();
    }
}

TEST_F(CarrierPiecesTest, ACopyIsOfTheEntitysOwnLeafCarrier) {
    auto* own = new TQxAttribTagEmbeddedName(edges[0], KRVTQxEmbeddedName(5));
    // The second edge carries a marker of another class, so the null answer for it further down
    // comes from the class test and not from an empty edge.
    new TQxAttribTagGeneric(edges[1]);

    ATTRIB_TAG* copy = TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(edges[0]);
    ASSERT_TRUE(TQxAttribTagEmbeddedName::is_this(copy));
    EXPECT_NE(copy, own);
    EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(copy)->fields().m_name, KRVTQxEmbeddedName(5));
    // Asked while the copy still exists, so a copy that had taken the original's place on the edge
    // would show here.
    EXPECT_EQ(TQxAttribTagEmbeddedName::FindLeafOn(edges[0]), own) << "the entity keeps its own";
    EXPECT_EQ(host->PartitionScopes(edges[0]), 1);
    copy->lose();

    EXPECT_EQ(TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(edges[1]), nullptr) << "a carrier of another class";
    EXPECT_EQ(TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(edges[0], eCarrierFaces), nullptr) << "another kind";
    EXPECT_EQ(TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(nullptr), nullptr);
}

TEST(UsedNames, ReportsEachNameOnceAscendingAndNeverZero) {
    TQxBuilderHost* host = new TQxBuilderHost;
    TagUtil::set_tag_callbacks(host);
    TQxUsedNames used;
    // Out of order, with 30 and 10 twice and one zero: six calls to Add end as the three names 10,
    // 20, 30.
    for (std::uint32_t n : {30u, 0u, 10u, 30u, 20u, 10u}) used.Add(KRVTQxEmbeddedName(n));
    used.Report(nullptr);
    EXPECT_TRUE(used.Empty());
    // Reporting an empty collection must leave the host's list as it was, neither repeated nor
    // cleared.
    used.Report(nullptr);
    EXPECT_EQ(host->UsedNames(),
              (std::vector<KRVTQxEmbeddedName>{KRVTQxEmbeddedName(10), KRVTQxEmbeddedName(20), KRVTQxEmbeddedName(30)}));
    TagUtil::delete_tag_callbacks();
}

TEST(ScopeRules, RowsAndMergeSchemes) {
    const TQxScopeRule every = TQxScopeRule::Every();
    // Of the five listed values only 1 and 13 take effect. 64 is listed yet expected not to run,
    // and the last check finds this rule equal to Only({13, 1}), so neither the ignored values nor
    // the order count.
    const TQxScopeRule some = TQxScopeRule::Only({1, 13, 0, 64, 70});
    struct Case {
        KRVTQ::KRVHVxTaggingScope scope;
        bool every, some;
        KRVTQxMergeSelector::EScheme scheme;
    };
    const Case cases[] = {
        {0, false, false, KRVTQxMergeSelector::eSchemeDefault},
        {1, true, true, KRVTQxMergeSelector::eSchemeDefault},
        {2, true, false, KRVTQxMergeSelector::eSchemeDefault},
        {13, true, true, KRVTQxMergeSelector::eSchemeLateralOverBack},
        {63, true, false, KRVTQxMergeSelector::eSchemeDefault},
        {64, true, false, KRVTQxMergeSelector::eSchemeDefault},
        {0xFFFFFFFFu, true, false, KRVTQxMergeSelector::eSchemeDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(every.RunsIn(c.scope), c.every);
        EXPECT_EQ(some.RunsIn(c.scope), c.some);
        EXPECT_EQ(TQxMergeSchemeOf(c.scope), c.scheme);
    }
    EXPECT_NE(every, some);
    EXPECT_EQ(some, TQxScopeRule::Only({13, 1}));
}

} // namespace
