/*
 * Exercises the static helpers of the lofted-flange tag builder, its progenitor builder and a
 * whole pass over annotated entities. Each test sets tags, carriers and records on a bent body and
 * two wire bodies, calls a helper directly or runs the pass through the base builder, then
 * compares names, lists and the host's recorded calls. Steps that change the model run inside
 * ExpectFailedPassesChangeNothing, which may run its callable more than once, so the callables
 * build their own state or tolerate repeats. Settle comes before a change that Undo must take
 * back, because Undo returns to the settled state.
 */
#include <algorithm>
#include <functional>

#include "access/GenTagViews.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/sheetmetal/TagBldrLoftedFlange.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/TagBldrUnfoldFixture.h"

namespace unfold_test {
namespace {

using Tags = std::vector<KRVTQxGenTag>;
using Lofted = std::vector<KRVTQxLoftedFlangeOrderedGenTag>;
using Flange = TQxTagBldrLoftedFlange;

// Lists built from these differ only in the tag's first word; the two order records are the same
// for every n, so comparing two lists compares the numbers and their order.
KRVTQxLoftedFlangeOrderedGenTag LoftedTag(std::uint32_t n) {
    return KRVTQxLoftedFlangeOrderedGenTag(Tag(n, 1, 0), KRVTQxOrderCountData(1, 1), KRVTQxOrderCountData(1, 2));
}

// Adds an open wire of several edges and a circle with a single closed edge to the bent body of
// the base fixture. The first gives edges with neighbours and plain end vertices, the second a
// periodic vertex.
class LoftedFlangeTest : public UnfoldTest {
protected:
    // The base set-up has to run first, since host is used here. Four points in a row give three
    // edges, and later tests index wireEdges from 0 to 2 as consecutive neighbours.
    void SetUp() override {
        UnfoldTest::SetUp();
        ASSERT_TRUE(KRV::api_bracket([&] {
                        wire = KRV::make_wire({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}}, false);
                        circle = TQxCircleWire({0, 0, 7}, 1.0);
                    }).ok());
        host->get_all_edges(wire, wireEdges);
        Settle();
    }
    // A failed assertion in SetUp can leave either body null, hence the check. The bodies made
    // here are lost before the base class releases what it holds.
    void Release() override {
        for (BODY* b : {wire, circle})
            if (b != nullptr) KRV::api_bracket([&] { b->lose(); });
        UnfoldTest::Release();
    }
    // Attaches a generated tag to e under the given feature. A failed bracket is reported but does
    // not stop the test, and the caller then gets null.
    TQxGenTagAttrib* GiveGen(ENTITY* e, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& t) {
        TQxGenTagAttrib* made = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { made = new TQxGenTagAttrib(e, id, t); }).ok());
        return made;
    }
    // The tag list may be empty: Skin relies on that to make carriers that count as list entries
    // but hold no tag.
    ATTRIB_TAG* Carrier(ENTITY* owner, const Tags& tags) {
        ATTRIB_TAG* made = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { made = new TQxAttribTagMultiGenTag(owner, tags); }).ok());
        return made;
    }
    static std::vector<Name> GenNames(const ENTITY* e) { return NamesOf<TQxGenTagAttrib>(e); }
    // Every body whose state is compared when a pass fails and when the table is checked. A body a
    // test makes for itself is not covered.
    std::vector<ENTITY*> Roots() const { return {bend->body, wire, circle}; }
    std::string TableCheck() const { return TQxTableMismatch(*host, Roots()); }

    BODY* wire = nullptr;
    BODY* circle = nullptr;
    std::vector<EDGE*> wireEdges;
};

TEST_F(LoftedFlangeTest, TheIntervalTableKeepsEachIntervalOnceAndTheRegionMapTheFirstRegion) {
    Flange b(0, 0, feature, nullptr, Id(3));
    EXPECT_EQ(b.GetBendFeatId(), Id(3));
    EXPECT_EQ(Flange::GetBendFeatId(&b), Id(3));
    EXPECT_EQ(Flange::GetBendFeatId(nullptr), KRVTQxFeatureIdentifier());
    ENTITY* e1 = bend->front;
    ENTITY* e2 = bend->rear;
    ENTITY* e3 = bend->left;
    // Six inserts leave three rows in order of first appearance: e1, e2, e3. The second (0, 1) for
    // e1 is dropped as a duplicate, while (-1, 0) is appended behind the first, so rows are stored
    // in arrival order and not sorted.
    for (auto [e, low, high] : {std::tuple<ENTITY*, double, double>{e1, 0, 1}, {e2, 5, 6}, {e1, 0, 1}, {e1, -1, 0},
                                {e3, 0, 2}, {e3, 0, 1}})
        Flange::InsertToIntervalTable(&b, e, PdGeInterval(low, high));
    // A null builder must be accepted and ignored; the sizes checked next still come from the six
    // inserts above.
    Flange::InsertToIntervalTable(nullptr, e1, PdGeInterval(8, 9));
    ASSERT_EQ(b.Intervals().size(), 3u);
    EXPECT_EQ(b.Intervals()[0].entity, e1);
    EXPECT_EQ(b.Intervals()[0].intervals, std::vector<PdGeInterval>({PdGeInterval(0, 1), PdGeInterval(-1, 0)}));
    EXPECT_EQ(b.Intervals()[1].entity, e2);
    // GetVector takes the table as an untyped pointer, so the const reference from the accessor
    // has to be cast before it can be passed.
    void* table = const_cast<Flange::IntervalTable*>(&b.Intervals());
    // The lookup sorts by lower bound while the stored row stays as it came: (0, 1), (-1, 0) is
    // returned as (-1, 0), (0, 1).
    EXPECT_EQ(Flange::GetVector(table, e1), std::vector<PdGeInterval>({PdGeInterval(-1, 0), PdGeInterval(0, 1)}));
    // Both intervals start at 0, so a sort that also compared upper bounds would put (0, 1) first.
    // The expected order needs a stable sort on the lower bound alone.
    EXPECT_EQ(Flange::GetVector(table, e3), std::vector<PdGeInterval>({PdGeInterval(0, 2), PdGeInterval(0, 1)}))
        << "equal lower bounds in the order they came";
    EXPECT_TRUE(Flange::GetVector(table, bend->back).empty());
    EXPECT_TRUE(Flange::GetVector(nullptr, e1).empty());

    // Only the addresses of these two matter, as distinct region pointers. The map keeps &first
    // for e1, so a later insert for the same entity must not overwrite it.
    int first = 0, second = 0;
    Flange::InsertToRegionMap(&b, e1, &first);
    Flange::InsertToRegionMap(&b, e1, &second);
    Flange::InsertToRegionMap(nullptr, e2, &second);
    EXPECT_EQ(b.Regions(), (std::map<ENTITY*, void*>{{e1, &first}}));
}

TEST_F(LoftedFlangeTest, TheProgenitorBuilderCarriesTheSourcesGeneratedTag) {
    EDGE* named = wireEdges[0];
    EDGE* unnamed = wireEdges[1];
    VERTEX* point = nullptr;
    EDGE* zero = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    point = KRV::make_vertex({9, 9, 9});
                    // Both ends are the same vertex, there is no curve and the parameter range is
                    // 0 to 0, which makes this the zero-length case. The edge itself gets no tag;
                    // only its vertex does.
                    zero = new EDGE(point, point, nullptr, 0.0, 0.0);
                }).ok());
    GiveGen(named, feature, Tag(1, 2, 3));
    GiveGen(named->start(), feature, Tag(4, 5, 6));
    GiveGen(point, feature, Tag(7, 8, 9));
    // The face does carry a tag, yet the table below expects no carrier for it. The refusal
    // therefore depends on the kind of entity and not on a missing tag.
    GiveGen(bend->front, feature, Tag(10, 11, 12));
    TQxProgenitorBldrLoftedFlange pb;
    // An empty carried value means that no carrier may be made at all, as opposed to a carrier
    // with an empty list.
    struct Case {
        const char* what;
        ENTITY* entity;
        std::optional<Name> carried;
    } cases[] = {
        {"edge", named, Name{1, 2, 3}},
        {"zero-length edge: its start vertex", zero, Name{7, 8, 9}},
        {"coedge: its edge", named->coedge(), Name{1, 2, 3}},
        {"vertex", named->start(), Name{4, 5, 6}},
        {"face", bend->front, std::nullopt},
        {"unnamed edge", unnamed, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = pb.make_progenitor_tag(c.entity); }).ok());
        // Called before the null check on purpose: in the last two cases made is null, and both
        // helpers must cope with that, the second by answering false.
        const Tags carried = Flange::GetGenTagsFromAttribTagMultiGen(made);
        EXPECT_EQ(Flange::IsAttribTagMultiGenTag(made), c.carried.has_value());
        if (!c.carried) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_EQ(carried.size(), 1u);
        EXPECT_EQ(tqx_testkit::NameOf(carried[0]), *c.carried);
        // The carrier sits on the entity that was asked about, even where the tag was read from
        // elsewhere: for the zero-length edge the owner is the edge, though 7, 8, 9 comes from its
        // vertex.
        EXPECT_EQ(made->owner(), c.entity);
        ATTRIB_TAG* copy = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { copy = pb.copy_progenitor_tag(c.entity); }).ok());
        EXPECT_EQ(Flange::GetGenTagsFromAttribTagMultiGen(copy), carried);
        // Both carriers go before the next case, so none is left on an entity that a later case
        // uses again.
        EXPECT_TRUE(KRV::api_bracket([&] {
                        made->lose();
                        if (copy != nullptr) copy->lose();
                    }).ok());
    }
    EXPECT_EQ(pb.copy_progenitor_tag(unnamed), nullptr);
    // This edge and vertex belong to no body, so Release would not reach them.
    EXPECT_TRUE(KRV::api_bracket([&] { zero->lose(); point->lose(); }).ok());
}

TEST_F(LoftedFlangeTest, CarriersListsWiresAndRecordsReadAsTheApplicationExpects) {
    KRV::modelling_step& s = Step();
    ATTRIB_TAG* c7 = Carrier(bend->front, {Tag(7, 7, 0)});
    ATTRIB_TAG* c3 = Carrier(bend->rear, {Tag(3, 3, 0), Tag(1, 1, 0)});
    ATTRIB_TAG* c4 = Carrier(bend->left, {Tag(4, 4, 0)});
    // A carrier of another kind at the head of the list. The merges below must step over it rather
    // than read tags from it.
    ATTRIB_TAG* other = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { other = new TQxAttribTagEmbeddedName(bend->right, KRVTQxEmbeddedName(5)); }).ok());
    EE_LIST* list = s.list({other, c7, c3, c4});
    KRVTQxGenTag tag = Tag(5, 5, 0);
    // Starting from 5, the first tags 7, 3 and 4 are compared in turn: 7 is not smaller, 3
    // replaces 5, 4 does not replace 3. The second tag of c3, 1, is smaller still but is not
    // looked at. The result is true because the tag changed.
    EXPECT_TRUE(Flange::GetMergedGenTag(list, tag));
    EXPECT_EQ(tqx_testkit::NameOf(tag), (Name{3, 3, 0})) << "each carrier's first tag against the tag so far";
    // 2 is below 7, 3 and 4, so nothing replaces it: the answer is false and the argument keeps
    // its value.
    KRVTQxGenTag smallest = Tag(2, 2, 0);
    EXPECT_FALSE(Flange::GetMergedGenTag(list, smallest));
    EXPECT_EQ(tqx_testkit::NameOf(smallest), (Name{2, 2, 0}));
    // Path numbers merge by the same rule: 5 falls to 3 and reports a change, while 1 is already
    // lowest and reports none.
    int path = 5;
    EXPECT_TRUE(Flange::GetMergedPathNum(list, path));
    EXPECT_EQ(path, 3);
    path = 1;
    EXPECT_FALSE(Flange::GetMergedPathNum(list, path));
    EXPECT_FALSE(Flange::GetMergedGenTag(nullptr, tag));
    EXPECT_FALSE(Flange::IsAttribTagMultiGenTag(other));
    EXPECT_EQ(Flange::GetOrigin(c7), c7->origin());
    EXPECT_EQ(Flange::GetOrigin(nullptr), nullptr);

    // The profile id is word 1 of the first edge's tag, or of its start vertex's for a
    // zero-length first edge.
    EXPECT_EQ(Flange::GetLoftProfileId(wire->wire()), 0u);
    GiveGen(wireEdges[0], feature, Tag(1, 42, 0));
    EXPECT_EQ(Flange::GetLoftProfileId(wire->wire()), 42u);
    EXPECT_EQ(Flange::GetLoftProfileId(nullptr), 0u);
    BODY* zeroWire = nullptr;
    // Builds a wire whose only edge has zero length and no tag, so the profile id 43 can come only
    // from the vertex.
    ASSERT_TRUE(KRV::api_bracket([&] {
                    VERTEX* v = KRV::make_vertex({9, 9, 9});
                    auto* w = new WIRE;
                    w->add_coedge(new COEDGE(new EDGE(v, v, nullptr, 0.0, 0.0), FORWARD));
                    zeroWire = new BODY;
                    zeroWire->add_wire(w);
                    new TQxGenTagAttrib(v, feature, Tag(1, 43, 0));
                }).ok());
    EXPECT_EQ(Flange::GetLoftProfileId(zeroWire->wire()), 43u);

    VERTEX* periodic = circle->wire()->coedge()->edge()->start();
    EXPECT_TRUE(Flange::TestPeriodic(periodic));
    EXPECT_FALSE(Flange::TestPeriodic(wireEdges[0]->start()));
    EXPECT_FALSE(Flange::TestPeriodic(nullptr));
    EXPECT_EQ(Flange::GetVertexEdge(periodic), circle->wire()->coedge()->edge());
    EXPECT_EQ(Flange::GetVertexEdge(nullptr), nullptr);

    ProgenitorRecord::Places places;
    places.type = 8;
    places.list = {c7, c3};
    // Flags are stored in pairs, one pair per list entry: entry 0 has 1, 1 and entry 1 has 0, 2. A
    // flag reads as true only when it equals 1, so the 2 gives false.
    places.numbers = {1, 1, 0, 2};
    SkinProgenitor* skin = s.record<SkinProgenitor>(places);
    // Without stored numbers the flags fall back to true and false, the same pair that an index
    // beyond the list gives.
    ProgenitorRecord::Places bare;
    bare.list = {c4};
    SkinProgenitor* noFlags = s.record<SkinProgenitor>(bare);
    struct Case {
        const char* what;
        const void* record;
        std::uint32_t index;
        ATTRIB_TAG* carrier;
        bool first, second;
    } cases[] = {
        {"both flags", skin, 0, c7, true, true},
        {"neither flag is 1", skin, 1, c3, false, false},
        {"outside the list", skin, 2, nullptr, true, false},
        {"no flags stored", noFlags, 0, c4, true, false},
        {"no record", nullptr, 0, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ATTRIB_TAG* carrier = nullptr;
        // These starting values are the reverse of the fallback true, false, so a fallback that
        // was not written would show. With a null record they are expected to come back unchanged.
        bool first = false, second = true;
        Flange::get_progenitors_data(c.index, c.record, carrier, first, second);
        EXPECT_EQ(carrier, c.carrier);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    host->AddAnnotatedEntity(Context(), bend->front);
    // The null record is passed over when looking for the first one but still counted, which is
    // why the count below is 2 while the result is skin.
    host->AddProgenitor(Context(), bend->front, nullptr);
    host->AddProgenitor(Context(), bend->front, skin);
    // Starts at a value no case expects, which shows that the count is written, also when it is 0.
    std::uint64_t count = 9;
    EXPECT_EQ(Flange::get_first_progenitor_and_count(Context(), bend->front, count), skin);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Flange::get_first_progenitor_and_count(Context(), bend->rear, count), nullptr);
    EXPECT_EQ(count, 0u);
    host->AddAnnotatedEntity(Context(), bend->left);
    // Here a bend record comes before the skin. The search does not go on to the skin behind it:
    // the result is null and the count is 0 despite two records.
    host->AddProgenitor(Context(), bend->left, s.record<BendProgenitor>(places));
    host->AddProgenitor(Context(), bend->left, skin);
    count = 9;
    EXPECT_EQ(Flange::get_first_progenitor_and_count(Context(), bend->left, count), nullptr) << "first record not a skin";
    EXPECT_EQ(count, 0u);
    // This body is local to the test and not among those Release loses.
    EXPECT_TRUE(KRV::api_bracket([&] { zeroWire->lose(); }).ok());
}

TEST_F(LoftedFlangeTest, WireTagsBecomeLoftProfileTagsUnderBothLoftTaggingVersions) {
    // The edges get first words 10, 11 and 12, which the loft tags below must take up in wire
    // order. Of this wire's vertices only the first start vertex is tagged.
    for (std::size_t i = 0; i < wireEdges.size(); ++i) GiveGen(wireEdges[i], feature, Tag(10 + std::uint32_t(i), 0, 0));
    GiveGen(wireEdges[0]->start(), feature, Tag(20, 0, 0));
    EDGE* ring = circle->wire()->coedge()->edge();
    VERTEX* periodic = ring->start();
    // The ring's edge is tagged under a different feature and its vertex is left untagged, so the
    // vertex tag made later has to be derived from the edge, feature included.
    GiveGen(ring, Id(4), Tag(30, 0, 0));
    Settle();
    const std::uint32_t profile = 6;
    // Expected names come from the tag class's own setters, so the test checks which numbers go
    // in, not how they are packed.
    auto loft = [](std::uint32_t first, std::uint32_t second, bool edge) {
        KRVTQxGenTag t;
        if (edge) t.SetLoftProfileEdgeTag(first, second);
        else t.SetLoftProfileVertexTag(first, second);
        return tqx_testkit::NameOf(t);
    };
    // The two versions differ only for an untagged periodic vertex. From version 2 on it takes the
    // first word of the edge's loft tag together with the profile; below version 2 it gets a
    // vertex tag made from the profile and that same word.
    struct Case {
        bool belowVersion2;
        Name periodicVertex;
    } cases[] = {
        {false, Name{loft(profile, 30, true).profile, profile, 0x2000001}},
        {true, loft(profile, loft(profile, 30, true).profile, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "below loft tagging version 2: " << c.belowVersion2);
        host->SetAnswer("less_than_loft_tagging_version_2", c.belowVersion2);
        // The entry already present shows that the call appends: tag 99 stays at index 0 and the
        // wire's tags follow from index 1.
        Tags edgeTags = {Tag(99, 0, 0)};
        ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
            return Flange::SetLoftWireTag(wire->wire(), profile, 7, edgeTags);
        });
        ASSERT_EQ(edgeTags.size(), 1 + wireEdges.size()) << "appended once, by the pass that stayed";
        for (std::size_t i = 0; i < wireEdges.size(); ++i) {
            EXPECT_EQ(GenNames(wireEdges[i]), std::vector<Name>({loft(profile, 10 + std::uint32_t(i), true)}));
            EXPECT_EQ(tqx_testkit::NameOf(edgeTags[1 + i]), loft(profile, 10 + std::uint32_t(i), true));
        }
        EXPECT_EQ(GenNames(wireEdges[0]->start()), std::vector<Name>({loft(profile, 20, false)}));
        EXPECT_TRUE(GenNames(wireEdges[0]->end()).empty()) << "not periodic, no tag: left alone";
        EXPECT_EQ(TableCheck(), "");

        Tags ringTags;
        // Runs on top of the first wire's changes without a Settle between them, so the single
        // Undo below has to take back both wires.
        ASSERT_TRUE(Flange::SetLoftWireTag(circle->wire(), profile, 7, ringTags));
        const std::vector<TQxGenTagAttrib*> made = TagsOf<TQxGenTagAttrib>(periodic);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(tqx_testkit::NameOf(made[0]->GetGenTag()), c.periodicVertex);
        EXPECT_EQ(made[0]->GetFeatureIdentifier(), Id(4)) << "the edge's feature";
        EXPECT_EQ(TableCheck(), "");
        Undo();
        EXPECT_EQ(GenNames(wireEdges[1]), std::vector<Name>({Name{11, 0, 0}}));
        EXPECT_TRUE(GenNames(periodic).empty());
        EXPECT_EQ(TableCheck(), "");
    }
    Tags untouched;
    EXPECT_FALSE(Flange::SetLoftWireTag(nullptr, profile, 7, untouched));
}

// An existing tag of the same feature may be replaced; one of another feature stays beside the new
// one. Plain creation keeps the smaller tag, so 2 replaces 3 but 5 does not. Ordered creation only
// asks whether the first tag differs, so 5 does replace 3.
TEST_F(LoftedFlangeTest, GeneratedTagCreatorsReplaceOnlyWhatLoses) {
    const KRVTQxFeatureIdentifier mine = Id(3);
    struct Case {
        const char* what;
        bool ordered;
        std::optional<KRVTQxFeatureIdentifier> existingFeature;
        Tags given;
        bool makes;
        std::vector<Name> after; // newest first
    } cases[] = {
        {"existing wins", false, mine, {Tag(5, 1, 0)}, false, {{3, 1, 0}}},
        {"existing loses", false, mine, {Tag(2, 1, 0)}, true, {{2, 1, 0}}},
        {"equal tag", false, mine, {Tag(3, 1, 0)}, false, {{3, 1, 0}}},
        {"another feature's", false, Id(9), {Tag(5, 1, 0)}, true, {{5, 1, 0}, {3, 1, 0}}},
        {"ordered: equal first tag", true, mine, {Tag(3, 1, 0), Tag(1, 1, 0)}, false, {{3, 1, 0}}},
        {"ordered: another first tag", true, mine, {Tag(5, 1, 0), Tag(3, 1, 0)}, true, {{5, 1, 0}}},
        {"ordered: another feature's", true, Id(9), {Tag(5, 1, 0)}, true, {{5, 1, 0}, {3, 1, 0}}},
        {"ordered: empty list", true, mine, {}, false, {{3, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EDGE* e = wireEdges[0];
        if (c.existingFeature) GiveGen(e, *c.existingFeature, Tag(3, 1, 0));
        Settle();
        TQxGenTagAttrib* made = nullptr;
        auto create = [&] {
            // The plain creator takes one tag, so its cases must give at least one; the empty list
            // is tried only with the ordered creator.
            made = c.ordered ? Flange::CreateOrderedGenTagAttrib(mine, e, c.given)
                             : Flange::CreateGenTagAttrib(mine, e, c.given.front());
            return made != nullptr;
        };
        // When nothing is to be made, create returns false, which would not count as a pass that
        // succeeds, so those cases call it directly.
        if (c.makes) {
            ExpectFailedPassesChangeNothing(*host, Roots(), create);
        } else {
            EXPECT_FALSE(create());
        }
        EXPECT_EQ(made != nullptr, c.makes);
        if (made != nullptr) {
            EXPECT_EQ(made->GetFeatureIdentifier(), mine);
        }
        EXPECT_EQ(GenNames(e), c.after);
        EXPECT_EQ(TableCheck(), "");
        if (c.makes) Undo(); // an undo with nothing to take back would take the earlier state
        // All cases share one edge. Tags of both features are removed and the removal settled, so
        // the next case starts from a bare edge.
        ASSERT_TRUE(KRV::api_bracket([&] {
                        for (TQxGenTagAttrib* t : TagsOf<TQxGenTagAttrib>(e)) t->lose();
                    }).ok());
        Settle();
    }
    EXPECT_EQ(Flange::CreateGenTagAttrib(mine, nullptr, Tag(1, 1, 1)), nullptr);
    EXPECT_FALSE(Flange::CreateFeatureTagAttrib(nullptr, mine));

    Lofted tags = {LoftedTag(4), LoftedTag(5)};
    // Lets one loop check both creators: create makes the attribute and find looks it up again by
    // its own type.
    struct Made {
        const char* what;
        std::function<bool(ENTITY*)> create;
        std::function<const TQxTagAttrib*(ENTITY*)> find;
        Lofted lofted; // what a lofted-flange tag carries
    } made[] = {
        {"feature tag", [&](ENTITY* e) { return Flange::CreateFeatureTagAttrib(e, mine); },
         [](ENTITY* e) -> const TQxTagAttrib* { return TQxFeatureTagAttrib::FindOn(e); }, {}},
        {"lofted-flange tag", [&](ENTITY* e) { return Flange::CreateLoftedFlangeOrderedGenTagAttrib(e, mine, tags); },
         [](ENTITY* e) -> const TQxTagAttrib* { return TQxLoftedFlangeOrderedGenTagAttrib::FindOn(e); }, tags},
    };
    for (const Made& m : made) {
        SCOPED_TRACE(m.what);
        ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return m.create(bend->front); });
        const TQxTagAttrib* tag = m.find(bend->front);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->owner(), bend->front);
        EXPECT_EQ(tag->GetFeatureIdentifier(), mine);
        // In the feature-tag case the lookup does not return the tag found above, so the entries
        // are compared only for the lofted-flange tag.
        if (const auto* lofted = TQxLoftedFlangeOrderedGenTagAttrib::FindOn(bend->front); lofted == tag) {
            EXPECT_EQ(lofted->fields().m_entries, m.lofted);
        }
        EXPECT_EQ(TableCheck(), "");
        Undo();
        EXPECT_EQ(m.find(bend->front), nullptr);
    }
}

// Adds what a whole pass needs: skin records of a chosen type, entities annotated with them, and a
// way to read back the resulting lists.
class LoftedFlangePassTest : public LoftedFlangeTest {
protected:
    // A skin record of the type with `n` carriers of nothing in particular.
    SkinProgenitor* Skin(std::int32_t type, std::size_t n = 0) {
        ProgenitorRecord::Places places;
        places.type = type;
        // Only the number of carriers matters: it is the list size that the pass hands to the
        // application, 2 for the lateral face and 1 for the start edge.
        for (std::size_t i = 0; i < n; ++i) places.list.push_back(Carrier(bend->back, {}));
        // A new step is asked for only if the fixture holds none, so records made one after
        // another can share it.
        if (step == nullptr) Step();
        return step->record<SkinProgenitor>(places);
    }
    void Annotate(ENTITY* e, SkinProgenitor* record) {
        host->AddAnnotatedEntity(Context(), e);
        host->AddProgenitor(Context(), e, record);
    }
    // An entity without the attribute yields a list of one default tag, which cannot be mistaken
    // for an attribute holding an empty list. The expectations below rely on that difference.
    static Lofted LoftedOn(const ENTITY* e) {
        const auto* tag = TQxLoftedFlangeOrderedGenTagAttrib::FindOn(e);
        return tag != nullptr ? tag->fields().m_entries : Lofted{{KRVTQxLoftedFlangeOrderedGenTag()}};
    }
};

TEST_F(LoftedFlangePassTest, EachRecordTypeGetsItsListFromTheApplication) {
    const auto a = LoftedTag(1), b = LoftedTag(2), c = LoftedTag(3);
    // The wire's edges e0, e1, e2: e1 is the lateral edge and e0 a start edge; e2, like the
    // face's edges, has a region but no record of its own.
    EDGE* e0 = wireEdges[0];
    EDGE* e1 = wireEdges[1];
    EDGE* e2 = wireEdges[2];
    std::vector<EDGE*> faceEdges;
    host->get_all_edges(bend->front, faceEdges);
    SkinProgenitor* lateralFace = Skin(8, 2);
    SkinProgenitor* lateralEdge = Skin(9, 3);
    SkinProgenitor* start = Skin(10, 1);
    Annotate(bend->front, lateralFace);
    Annotate(e1, lateralEdge);
    Annotate(e0, start);
    Annotate(faceEdges[2], Skin(11));
    Annotate(bend->rear, Skin(12)); // a vertex type on a face: nothing
    Annotate(faceEdges[3], Skin(10)); // no region
    // These are the application's prepared answers. Edge 2 of the face has none and so yields an
    // empty list; edge 3 has one that must not be fetched, because the edge is not in the region
    // map.
    host->SetLoftedFlangeGenTags(faceEdges[0], {a, b});
    host->SetLoftedFlangeGenTags(faceEdges[1], {b, c});
    host->SetLoftedFlangeGenTags(faceEdges[3], {c});
    host->SetLoftedFlangeGenTags(e0, {a});
    host->SetLoftedFlangeGenTags(e2, {a});
    int regions[5] = {};
    Settle();
    std::vector<std::string> expected;
    // Each run needs a fresh builder, since a successful pass empties the region map. The table's
    // address belongs to that builder, so the expected calls are composed anew each time.
    const auto pass = [&] {
        Flange builder(0, 0, feature, nullptr, Id(3));
        Flange::InsertToIntervalTable(&builder, e0, PdGeInterval(0, 1));
        for (auto [e, r] : {std::pair<ENTITY*, int*>{faceEdges[0], &regions[0]}, {faceEdges[1], &regions[1]},
                            {faceEdges[2], &regions[2]}, {e0, &regions[3]}, {e2, &regions[4]}})
            Flange::InsertToRegionMap(&builder, e, r);
        void* table = const_cast<Flange::IntervalTable*>(&builder.Intervals());
        const std::vector<std::string> calls = {
            Call("CreateLoftedFlangeGenTags", static_cast<const void*>(lateralFace), static_cast<ENTITY*>(faceEdges[0]),
                 Context(), static_cast<void*>(&regions[0]), table, std::uint64_t(2), static_cast<void*>(nullptr),
                 std::uint64_t(0)),
            Call("CreateLoftedFlangeGenTags", static_cast<const void*>(start), static_cast<ENTITY*>(e0), Context(),
                 static_cast<void*>(&regions[3]), table, std::uint64_t(1), static_cast<void*>(start), std::uint64_t(1)),
        };
        expected = calls;
        // Clearing first means that the calls examined after the last run are those of that run
        // alone.
        host->ClearCalls();
        const bool ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, Context());
        // A failed pass must leave the regions in place; the interval table survives either way.
        EXPECT_EQ(builder.Regions().empty(), ok) << "emptied by a pass that ends";
        EXPECT_EQ(builder.Intervals().size(), 1u);
        return ok;
    };
    ExpectFailedPassesChangeNothing(*host, Roots(), pass);
    // The region edges give {a, b}, {b, c} and an empty list; b comes twice but is kept once. For
    // the lateral edge the neighbours e0 and e2 each give {a}, and there the repeat stays.
    EXPECT_EQ(LoftedOn(bend->front), (Lofted{a, b, c})) << "each tag once";
    EXPECT_EQ(LoftedOn(e1), (Lofted{a, a})) << "both neighbours, repeats kept";
    EXPECT_EQ(LoftedOn(e0), (Lofted{a}));
    EXPECT_EQ(LoftedOn(faceEdges[2]), (Lofted{})) << "tagged with the empty list";
    EXPECT_EQ(TQxLoftedFlangeOrderedGenTagAttrib::FindOn(e2), nullptr);
    EXPECT_EQ(LoftedOn(faceEdges[3]), (Lofted{})) << "no region: nothing asked";
    EXPECT_EQ(TQxLoftedFlangeOrderedGenTagAttrib::FindOn(bend->rear), nullptr);
    const std::vector<std::string> asked = CallsOf("CreateLoftedFlangeGenTags");
    // Guards the call to front() that follows.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), expected.front()) << "a region but no record: no first progenitor, count 0";
    // e0 is also asked about on behalf of e1, but with the lateral edge's record as first
    // argument, so only the request for its own record matches this text.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), expected.back()), 1) << "e0: its own record first, count 1";
    // Three calls for the face's region edges 0, 1 and 2, two for e1's neighbours, one for e0 and
    // one for face edge 2 with its own record: 3 + 2 + 1 + 1 = 7.
    EXPECT_EQ(host->CallCount("CreateLoftedFlangeGenTags"), 7u);
    EXPECT_EQ(TableCheck(), "");
}

} // namespace
} // namespace unfold_test
