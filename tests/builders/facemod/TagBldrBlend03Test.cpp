/*
 * Runs the blend tag builders 03 to 06 against hand-made records and reads back what they left on
 * the model and in the host. A case sets the scene on a fresh block, puts carriers and records on
 * entities through the modelling step, makes a builder and calls s_ProcessAnnotatedEntities with
 * the step as context. Tags, blend faces, boundary edges and used names are then compared.
 * Records, old names and changes to the name map must be in place before that call, and table
 * cases start with Fresh(), because host, step and block gather state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "attributes/NameTagAttrib.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;
using BlendId = KRVTQxBlendProgenitorId;
using NameSet = BlendId::NameSet;

// The protected steps, for the cases that reach them directly.
template <class B>
class Open : public B {
public:
    using B::B;
    using B::PrependFeatureIdToCombinedSurfBody;
    using B::TagBoundaryVertex;
};

// The contents of one blend tag as a plain value, so whole lists can be compared at once. The
// feature identifier is left out because BlendTags already picks the tags of our feature.
struct Tag {
    std::uint32_t kind;
    NameSet primary;
    NameSet secondary;
    std::uint32_t vertexType;
    std::pair<std::int32_t, std::int32_t> orderCount;
    bool operator==(const Tag& o) const {
        return kind == o.kind && primary == o.primary && secondary == o.secondary && vertexType == o.vertexType &&
               orderCount == o.orderCount;
    }
};
// Lets gtest print a tag in a failed comparison; it is found by argument lookup because it shares
// the namespace of Tag.
std::ostream& operator<<(std::ostream& os, const Tag& t) {
    os << "(" << t.kind << ", {";
    for (const auto& n : t.primary) os << n.NameCookie() << " ";
    os << "}, {";
    for (const auto& n : t.secondary) os << n.NameCookie() << " ";
    return os << "}, " << t.vertexType << ", (" << t.orderCount.first << ", " << t.orderCount.second << "))";
}

// Keeps the order and the duplicates of the tags found, so a case with two equal records expects
// two equal tags. An entity without tags of our feature gives an empty list.
std::vector<Tag> BlendTags(BlendTest& t, const ENTITY* e) {
    std::vector<Tag> out;
    for (TQxBlendTagAttrib* tag : t.Ours<TQxBlendTagAttrib>(e)) {
        const BlendId& id = tag->GetProgenitor();
        out.push_back({id.GetProgType(), id.GetPrimary(), id.GetSecondary(), id.GetVertexType(),
                       {id.GetOrderCount().Order(), id.GetOrderCount().Count()}});
    }
    return out;
}
// Duplicates collapse and the order of the arguments is lost, as in the sets of the tag itself.
NameSet Set(std::initializer_list<std::uint32_t> names) {
    NameSet s;
    for (std::uint32_t n : names) s.insert(N(n));
    return s;
}

// Returns every version through the base 03, so B must be that class or derive from it. The
// defaults give a builder of our feature without a combined body.
template <class B>
std::unique_ptr<TQxTagBldrBlend_03> Make(TQxMapNameBuilder* names, BODY* combined = nullptr,
                                         const KRVTQxFeatureIdentifier& id = OurFeature()) {
    auto b = std::make_unique<B>(2, id, names, combined);
    // Set before the builder is handed out, so every case runs under the same naming version.
    b->SetNamingVersion(6);
    return b;
}

// The blend-tag versions; 04 reads as 03 does, 06 as 05.
struct TagVersion {
    const char* name;
    // Chooses the column of expected results where versions differ: false for 03, true for 05.
    bool as05;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    std::unique_ptr<TQxTagBldrBlend_03> (*make)(TQxMapNameBuilder*);
};
const std::vector<TagVersion>& TagVersions() {
    static const std::vector<TagVersion> versions = {
        {"03", false, [](TQxMapNameBuilder* n) { return Make<TQxTagBldrBlend_03>(n); }},
        {"04", false, [](TQxMapNameBuilder* n) { return Make<TQxTagBldrBlend_04>(n); }},
        {"05", true, [](TQxMapNameBuilder* n) { return Make<TQxTagBldrBlend_05>(n); }},
        {"06", true, [](TQxMapNameBuilder* n) { return Make<TQxTagBldrBlend_06>(n); }}};
    return versions;
}

// ---- the kind table

TEST(BlendKindTable, EachCarrierTurnsTheKindAsTheTableSays) {
    struct Case {
        std::uint32_t ownerKind, before, after;
    };
    // The value `other` stands for an owner that is none of the three; it leaves the kind as it
    // was.
    const std::uint32_t face = 1, edge = 2, vertex = 3, other = 0;
    // Kinds build up carrier by carrier from 0. Two faces go 0, 5, 4 and two edges 0, 1, 6; a face
    // and an edge end at 7 in either order, by 0, 5, 7 or 0, 1, 7. A vertex gives 3, which later
    // faces and edges keep.
    const std::vector<Case> cases = {
        {face, 0, 5},   {face, 5, 4},   {face, 3, 3},   {face, 4, 4},   {face, 7, 7},   {face, 1, 7},
        {face, 6, 7},   {edge, 0, 1},   {edge, 1, 6},   {edge, 3, 3},   {edge, 6, 6},   {edge, 7, 7},
        {edge, 4, 7},   {edge, 5, 7},   {vertex, 0, 3}, {vertex, 1, 3}, {vertex, 4, 3}, {vertex, 5, 3},
        {vertex, 7, 3}, {other, 0, 0},  {other, 1, 1},  {other, 5, 5},  {other, 7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQxBlendKindAfter(c.ownerKind, c.before), c.after) << "owner " << c.ownerKind << ", kind " << c.before;
}

// ---- faces

TEST_F(BlendTest, FaceRecordsGiveBlendTagsByTheKindTable) {
    struct Case {
        const char* name;
        // Takes the fixture because it runs after Fresh(), when the entities of the former block
        // are gone.
        std::function<void(BlendTest&)> arrange;
        std::vector<Tag> tags;
        // How often the chamfer is expected in BlendFaces(): once for each record that the edge
        // rule takes.
        std::size_t blendFaces;
        // Names used besides those of the tags left.
        std::vector<std::uint32_t> alsoUsed = {};
        // A merged holder (of feature 91) joins the face's name through the host.
        bool heldMerged = false;
    };
    // Each tag reads kind, primary names, secondary names, vertex type, then order and count. A
    // lone vertex carrier ends at kind 2, not at the 3 of the kind table, and counts as a blend
    // face like a lone edge carrier.
    const std::vector<Case> cases = {
        {"face + face", [](BlendTest& t) {
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InFace(0), 11), t.Carrier(t.InFace(1), 12)});
         }, {{4, Set({11, 12}), {}, 0, {0, 0}}}, 0},
        {"edge + edge", [](BlendTest& t) {
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21), t.Carrier(t.InEdge(1), 22)});
         }, {{6, Set({21, 22}), {}, 0, {0, 0}}}, 0},
        {"face + edge, with secondaries", [](BlendTest& t) {
             // The first list goes to the secondary names, the second to the primary ones. The
             // kind goes 0, 5, 7.
             t.Record(t.Chamfer(), 1, {t.Carrier(t.InFace(2), 13)},
                      {t.Carrier(t.InFace(0), 11), t.Carrier(t.InEdge(1), 22)});
         }, {{7, Set({11, 22}), Set({13}), 0, {0, 0}}}, 0},
        {"edge + face", [](BlendTest& t) {
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(1), 22), t.Carrier(t.InFace(0), 11)});
         }, {{7, Set({11, 22}), {}, 0, {0, 0}}}, 0},
        {"anything with a vertex", [](BlendTest& t) {
             // The kind goes 0, 5, 3 and stays 3 when the edge follows.
             t.Record(t.Chamfer(), 1, {},
                      {t.Carrier(t.InFace(0), 11), t.Carrier(t.InVertex(0), 41), t.Carrier(t.InEdge(0), 21)});
         }, {{3, Set({11, 21, 41}), {}, 0, {0, 0}}}, 0},
        {"one face carrier among others", [](BlendTest& t) {
             // The bare edge is no carrier, so it adds neither a name nor a step in the kind,
             // which goes from 0 to 5 only.
             t.Record(t.Chamfer(), 1, {}, {t.InEdge(0), t.Carrier(t.InFace(0), 11)});
         }, {{5, Set({11}), {}, 0, {0, 0}}}, 0},
        {"no carrier", [](BlendTest& t) { t.Record(t.Chamfer(), 1, {}, {t.InEdge(0), t.InEdge(1)}); },
         {{0, {}, {}, 0, {0, 0}}}, 0},
        {"one edge carrier without secondaries: the edge rule", [](BlendTest& t) {
             // A name of an earlier feature is already on the face, yet no face merge is expected
             // here.
             t.OldName(t.Chamfer());
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21)});
         }, {{1, Set({21}), {}, 0, {0, 0}}}, 1},
        {"one edge carrier with secondaries", [](BlendTest& t) {
             // The kind stays 1 although both secondary carriers sit on faces.
             t.Record(t.Chamfer(), 1, {t.Carrier(t.InFace(0), 11), t.Carrier(t.InFace(1), 12)},
                      {t.Carrier(t.InEdge(0), 21)});
         }, {{1, Set({21}), Set({11, 12}), 0, {0, 0}}}, 1},
        {"one edge carrier with a merged holder", [](BlendTest& t) {
             // The holder carries a copy of a tag of feature 91. That copy comes in through a face
             // merge, and its names are not among the used ones: only 21 is.
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21), t.Holder(t.InFace(0), 11, 91)}, {1});
         }, {{1, Set({21}), {}, 0, {0, 0}}}, 1, {}, true},
        {"one vertex carrier", [](BlendTest& t) { t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InVertex(0), 41)}); },
         {{2, Set({41}), {}, 0, {0, 0}}}, 1},
        {"three edge carriers: three kind-1 tags merged into the first", [](BlendTest& t) {
             // Each record makes a tag of its own, and the later two are merged into the first. So
             // 22 and 23 are reported as used though only 21 is left in a tag.
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21)});
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(1), 22)});
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(2), 23)});
         }, {{1, Set({21}), {}, 0, {0, 0}}}, 3, {22, 23}},
        {"a record of another class is skipped", [](BlendTest& t) {
             // Record() makes blend records only, so this one goes to the host by hand. The
             // chamfer has to be listed too, or the builder would have no reason to look at its
             // records.
             void* other = t.step->record<BoolProgenitor>({1, {}, {t.Carrier(t.InVertex(0), 41)}, {}});
             t.host->AddAnnotatedEntity(t.Context(), t.Chamfer());
             t.host->AddProgenitor(t.Context(), t.Chamfer(), other);
         }, {}, 0},
    };
    // The expectations have no column for the version: all four must agree on these records.
    for (const Case& c : cases)
        for (const TagVersion& version : TagVersions()) {
            SCOPED_TRACE(std::string(c.name) + " / " + version.name);
            Fresh();
            c.arrange(*this);
            auto builder = version.make(&block->names);
            ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()));
            EXPECT_EQ(BlendTags(*this, Chamfer()), c.tags);
            EXPECT_EQ(builder->BlendFaces(), std::vector<FACE*>(c.blendFaces, Chamfer()));
            if (c.blendFaces > 0) {
                // The first tag needs no merge, so three records give 3 - 1 = 2 merges and a
                // single one gives 0. A merged holder adds one, which makes 1 - 0 = 1.
                EXPECT_EQ(host->FaceMerges().size(), c.blendFaces - (c.heldMerged ? 0 : 1));
                if (c.heldMerged) {
                    EXPECT_EQ(host->LostIdentifiers().back(), tqx_testkit::Id(91));
                }
                EXPECT_EQ(Ours<TQxNameTagAttrib>(Chamfer()).size(), 1u) << "the old name is lost";
            }
            // Collected in a set, so the host must report each name once and in the set's order,
            // not in the order of the records.
            NameSet used;
            for (std::uint32_t n : c.alsoUsed) used.insert(N(n));
            for (const Tag& t : c.tags) {
                used.insert(t.primary.begin(), t.primary.end());
                used.insert(t.secondary.begin(), t.secondary.end());
            }
            EXPECT_EQ(Used(), Names(used.begin(), used.end()));
            EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
        }
}

TEST_F(BlendTest, ExtendedFacesByVersion) {
    struct Case {
        const char* name;
        bool named;
        // Makes the single carrier of the record's list; called after Fresh() so that it sits on
        // the current block.
        std::function<ENTITY*(BlendTest&)> capFace;
        // The tags expected from 05 and 06. Versions 03 and 04 leave none in these cases.
        std::vector<Tag> in05;
    };
    // In the first case the kind goes from 0 to 5 and the secondary name 13, also from a face,
    // does not take it on to 4.
    const std::vector<Case> cases = {
        {"unmerged, from one face carrier", false, [](BlendTest& t) -> ENTITY* { return t.Carrier(t.InFace(0), 11); },
         {{5, Set({11}), Set({13}), 0, {0, 0}}}},
        {"unmerged, from an edge carrier", false, [](BlendTest& t) -> ENTITY* { return t.Carrier(t.InEdge(0), 21); },
         {}},
        {"named: the dependency only", true, [](BlendTest& t) -> ENTITY* { return t.Carrier(t.InFace(0), 11); }, {}},
    };
    for (const Case& c : cases)
        for (const TagVersion& version : TagVersions()) {
            SCOPED_TRACE(std::string(c.name) + " / " + version.name);
            const bool v05 = version.as05;
            Fresh();
            // Has to be there before the builder runs, since a name already on the face is what
            // turns the result from a tag into a mere dependency.
            if (c.named) OldName(Chamfer());
            Record(Chamfer(), 6, {Carrier(InFace(2), 13)}, {c.capFace(*this)}, {1, 1});
            auto builder = version.make(&block->names);
            ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()));
            EXPECT_EQ(BlendTags(*this, Chamfer()), v05 ? c.in05 : std::vector<Tag>{});
            // The dependency hangs on the old name alone, not on the version.
            EXPECT_EQ(TagUtil::GetFDA(Chamfer()) != nullptr, c.named);
            EXPECT_TRUE(builder->BlendFaces().empty());
        }
}

// Lists a vertex among the annotated entities whatever the kinds asked.
class ListsAVertexToo : public TQxFaceModHost {
public:
    // Must be set before the builder asks, because the override appends it unchecked, null or not.
    ENTITY* vertex = nullptr;
    bool GetAnnotatedEntities(const void* context, KRVEAnnoEntityType kinds, std::vector<ENTITY*>& entities) override {
        const bool listed = TQxFaceModHost::GetAnnotatedEntities(context, kinds, entities);
        // Added after the host's own answer and without a look at `kinds`, so the builder itself
        // has to pass the vertex over.
        entities.push_back(vertex);
        return listed;
    }
};

TEST_F(BlendTest, RecordsAreAskedForFacesAndEdgesOnly) {
    // Kept under its own type as well, because `host` gives no access to `vertex`.
    auto* lists = new ListsAVertexToo;
    FreshOn(lists);
    // FreshOn replaces the block, so the vertex can be taken only after it.
    lists->vertex = block->chamferTop->start();
    Record(Chamfer(), 1, {}, {Carrier(InFace(0), 11), Carrier(InFace(1), 12)});
    // Listed without any record, which makes it a boundary edge.
    host->AddAnnotatedEntity(Context(), block->chamferFront);
    auto builder = Make<TQxTagBldrBlend_03>(&block->names);
    ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()));
    // One call for the chamfer and one for the edge; a third would mean that the vertex was asked
    // too.
    EXPECT_EQ(host->CallCount("GetProgenitors"), 2u);
    EXPECT_EQ(BlendTags(*this, Chamfer()).size(), 1u);
    EXPECT_EQ(builder->BoundaryEdges(), std::vector<EDGE*>{block->chamferFront});
}

// ---- edges

TEST_F(BlendTest, EdgesOfAVertexBlendAndBoundaryEdges) {
    struct Case {
        const char* name;
        // One record is made for each entry; with none the edge is still listed.
        std::vector<std::int32_t> recordTypes;
        // When false, the carrier sits on an edge instead, so the record names no vertex.
        bool vertexCarrier;
        std::size_t tags03, tags05;
        bool boundary03, boundary05;
        // The vertex carrier first in a list of two; the records of another class.
        bool listOfTwo = false;
        bool otherClass = false;
    };
    // Giving no tag does not make an edge a boundary edge: under 05 the type-1 record yields
    // neither. A type-8 record without a vertex does leave the edge on the boundary, in all
    // versions.
    const std::vector<Case> cases = {
        {"one vertex record", {8}, true, 1, 1, false, false},
        {"two vertex records", {8, 8}, true, 2, 2, false, false},
        {"no records", {}, true, 0, 0, true, false},
        {"a record of another type: only 05 passes it by", {1}, true, 1, 0, false, false},
        {"a type-8 record of no vertex", {8}, false, 0, 0, true, true},
        {"a vertex carrier first in a list of two: only 03 takes it", {8}, true, 1, 0, false, true, true},
        {"a type-8 record of another class: skipped", {8}, true, 0, 0, true, false, false, true},
    };
    for (const Case& c : cases)
        for (const TagVersion& version : TagVersions()) {
            SCOPED_TRACE(std::string(c.name) + " / " + version.name);
            const bool v05 = version.as05;
            Fresh();
            EDGE* edge = block->chamferFront;
            ENTITY* carrier = c.vertexCarrier ? Carrier(InVertex(0), 41) : Carrier(InEdge(0), 21);
            // Listed by hand so that the case without records has an edge to process. The entry in
            // `annotated` keeps Record() from listing it a second time.
            host->AddAnnotatedEntity(Context(), edge);
            annotated.push_back(edge);
            std::vector<ENTITY*> list = {carrier};
            if (c.listOfTwo) list.push_back(Carrier(InEdge(1), 22));
            for (std::int32_t type : c.recordTypes) {
                if (c.otherClass) host->AddProgenitor(Context(), edge, step->record<BoolProgenitor>({type, {}, list, {}}));
                else Record(edge, type, {}, list);
            }
            auto builder = version.make(&block->names);
            ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()));
            const std::size_t n = v05 ? c.tags05 : c.tags03;
            // Start and end are taken from the coedge, not the edge, since the two may run in
            // opposite directions and would then swap vertex types 1 and 2.
            COEDGE* coedge = TagUtil::get_coedge(edge);
            // The parentheses matter: they ask for n copies of the tag, and for an empty list when
            // n is 0.
            EXPECT_EQ(BlendTags(*this, edge), std::vector<Tag>(n, {2, Set({41}), {}, 0, {0, 0}}));
            if (n > 0) {
                EXPECT_EQ(BlendTags(*this, coedge->start()), std::vector<Tag>(n, {2, Set({41}), {}, 1, {0, 0}}));
                EXPECT_EQ(BlendTags(*this, coedge->end()), std::vector<Tag>(n, {2, Set({41}), {}, 2, {0, 0}}));
            }
            const bool boundary = v05 ? c.boundary05 : c.boundary03;
            EXPECT_EQ(builder->BoundaryEdges(), boundary ? std::vector<EDGE*>{edge} : std::vector<EDGE*>{});
        }
}

// ---- boundary vertices

TEST_F(BlendTest, BoundaryVerticesAreNamedAndOrderedAlongTheLoop) {
    // The bottom face's edges as boundary edges. The side faces are named in pairs (front
    // and back 70, left and right 80), so some corners of the bottom look alike: those
    // get orders along the bottom's loop from the least (u, v); the others keep (0, 0).
    FACE* bottom = block->faces[0];
    // Changes the map that the builder gets, so it must come before the run. Equal names on
    // opposite sides are what make corners look alike.
    block->names.names[block->front] = block->names.names[block->faces[3]] = N(70);
    block->names.names[block->left] = block->names.names[block->right] = N(80);
    std::vector<EDGE*> edges = TQxListed<EDGE>(bottom, api_get_edges);
    ASSERT_EQ(edges.size(), 4u);
    // Two edges that share no corner, so together they reach all four corners, each once.
    for (EDGE* e : {edges[0], edges[2]}) {
        host->AddAnnotatedEntity(Context(), e);
        // The expected orders hold only if the builder walks the loop of the bottom, so the coedge
        // it starts from must lie on that face.
        ASSERT_EQ(TagUtil::get_face(TagUtil::get_coedge(e)), bottom);
    }
    auto builder = Make<TQxTagBldrBlend_03>(&block->names);
    ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()));
    // The two corners named after 80 at their end are ordered from the least (u, v) on the
    // bottom; the others are alone.
    struct Corner {
        double x, y;
        std::uint32_t name, vertexType;
        std::pair<std::int32_t, std::int32_t> orderCount;
    };
    // Corners are alike when both name and vertex type match. (0, 1) and (1, 0) are both 80 at an
    // end, so they get orders 1 and 2 of 2. (0, 0) is also 80 but at a start, and (1, 1) is the
    // only 70, so both keep (0, 0).
    const std::vector<Corner> corners = {
        {0, 0, 80, 1, {0, 0}}, {0, 1, 80, 2, {1, 2}}, {1, 0, 80, 2, {2, 2}}, {1, 1, 70, 2, {0, 0}}};
    const std::vector<VERTEX*> vertices = TQxListed<VERTEX>(bottom, api_get_vertices);
    ASSERT_EQ(vertices.size(), corners.size());
    for (const Corner& c : corners) {
        SCOPED_TRACE("corner " + std::to_string(c.x) + ", " + std::to_string(c.y));
        // Exact comparison of doubles works because the corners lie at exactly 0 and 1.
        const auto at = std::find_if(vertices.begin(), vertices.end(), [&](VERTEX* v) {
            const PdGePoint3d p = host->get_position(v);
            return p.x == c.x && p.y == c.y && p.z == 0;
        });
        ASSERT_NE(at, vertices.end());
        EXPECT_EQ(BlendTags(*this, *at), (std::vector<Tag>{{5, Set({c.name}), {}, c.vertexType, c.orderCount}}));
    }
    // Three corners are named after 80, yet the name is reported once.
    EXPECT_EQ(Used(), (Names{N(70), N(80)}));
}

TEST_F(BlendTest, ALoneBoundaryVertexAndTheFacesReadAroundOne) {
    FACE* bottom = block->faces[0];
    EDGE* edge = TQxListed<EDGE>(bottom, api_get_edges)[0];
    host->AddAnnotatedEntity(Context(), edge);
    auto builder = Make<TQxTagBldrBlend_03>(&block->names);
    ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()));
    // This run also tags the vertex that the last direct call further down expects to find tagged.
    for (VERTEX* v : {edge->start(), edge->end()}) {
        ASSERT_EQ(BlendTags(*this, v).size(), 1u);
        EXPECT_EQ(BlendTags(*this, v)[0].kind, 5u);
        EXPECT_EQ(BlendTags(*this, v)[0].orderCount, (std::pair<std::int32_t, std::int32_t>{0, 0}));
    }

    // A second builder, which opens the protected step so that it can be called for one vertex and
    // face at a time.
    Open<TQxTagBldrBlend_03> open(2, OurFeature(), &block->names, nullptr);
    TQxUsedNames used;
    VERTEX* corner = block->chamferFront->start();
    BODY* sheet = nullptr;
    // A single triangle apart from the block, so its vertices have one face around them and there
    // is no other face to name them after.
    Made([&] { sheet = KRV::make_sheet({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}); });
    VERTEX* lone = TQxListed<VERTEX>(sheet, api_get_vertices)[0];
    // Start as true, so that the checks for false prove an answer from the calls and not a
    // leftover value.
    bool third = true, single = true, tagged = true;
    ASSERT_TRUE(KRV::api_bracket([&] {
        third = open.TagBoundaryVertex(corner, Chamfer(), used); // the chamfer is the third face listed
        single = open.TagBoundaryVertex(lone, TQxListed<FACE>(sheet, api_get_faces)[0], used);
        tagged = open.TagBoundaryVertex(edge->start(), bottom, used); // tagged already
    }).ok());
    EXPECT_FALSE(third);
    EXPECT_FALSE(single);
    EXPECT_FALSE(tagged);
    // A refusal must leave nothing behind on the vertex.
    EXPECT_TRUE(BlendTags(*this, corner).empty());
    // The sheet belongs to neither body of the block, so the case removes it itself.
    Made([&] { sheet->lose(); });
}

// ---- the combined surface body

TEST_F(BlendTest, CombinedBodyTagsGainTheFeaturePrefix) {
    struct Case {
        const char* name;
        // The builder's identifier, the one on the tags before the run, and the one they must have
        // after it.
        KRVTQxFeatureIdentifier builderId;
        KRVTQxFeatureIdentifier tagId;
        KRVTQxFeatureIdentifier expected;
        bool combined = true;
    };
    // A default identifier plays the part of a missing one, on the tag or on the builder.
    const KRVTQxFeatureIdentifier none;
    // The prefix depends on the first number of the first node: {3, 1} under {7, 1} becomes {7,
    // 1}, {3, 1}, while {7, 2} already starts with 7 and stays, though its second number differs.
    const std::vector<Case> cases = {
        {"another first node", OurFeature(), tqx_testkit::Id({{3, 1}}), tqx_testkit::Id({{7, 1}, {3, 1}})},
        {"the same first node", OurFeature(), tqx_testkit::Id({{7, 2}}), tqx_testkit::Id({{7, 2}})},
        {"a tag without identifier", OurFeature(), none, OurFeature()},
        {"a builder without identifier", none, tqx_testkit::Id({{3, 1}}), tqx_testkit::Id({{3, 1}})},
        {"no combined body", OurFeature(), tqx_testkit::Id({{3, 1}}), tqx_testkit::Id({{3, 1}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        TQxNameTagAttrib *face = nullptr, *edge = nullptr, *vertex = nullptr;
        // One tag each on a face, an edge and a vertex, to show that the prefix reaches all three.
        // Nothing is annotated, so any change comes from the combined body.
        Made([&] {
            face = new TQxEdgeBlendTagAttrib(block->top, c.tagId, N(1));
            edge = new TQxEdgeBlendTagAttrib(block->chamferTop, c.tagId, N(2));
            vertex = new TQxEdgeBlendTagAttrib(block->chamferTop->start(), c.tagId, N(3));
        });
        auto builder = Make<TQxTagBldrBlend_03>(&block->names, c.combined ? block->body : nullptr, c.builderId);
        ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()));
        // Read through the pointers from before the run: the tags are changed in place, not
        // replaced.
        for (TQxNameTagAttrib* t : {face, edge, vertex}) EXPECT_EQ(t->GetFeatureIdentifier(), c.expected);
        // The host's table has to follow the changed identifiers, or it would still hold the names
        // under the old ones.
        EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
    }
}

} // namespace
