/*
 * Extrudes a unit square along a path edge and checks the annotations, records and tags that come
 * out, then checks that failed, interrupted and refused calls leave nothing behind. The fixture
 * owns the input wires and a list of bodies to delete; Extrude() adds a body to that list on
 * success, because finish() gives up the annotations but leaves the body alive. Tests that
 * register an InputTagger get tags on the inputs, and those tags are the carriers the annotations
 * and records refer to. Hooks armed to fail or interrupt a kernel call stay armed until cleared,
 * so they are cleared before the state is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Extrusion.h"
#include "platform/kernel/Queries.h"
#include "testkit/ModelNames.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

// Slot 1 gives every input a plain tag (its origin the input); slot 2 copies it.
class InputTagger : public attrib_tag_callbacks {
public:
    ATTRIB_TAG* make_progenitor_tag(ENTITY* e) override { return new ATTRIB_TAG(e, e, 0); }
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* e) override {
        // An entity without a tag gives null here, so no copy is made for it.
        ATTRIB* a = find_attrib(e, ATTRIB_SYS_TYPE, ATTRIB_TAG_TYPE);
        return a != nullptr ? static_cast<ATTRIB_TAG*>(a)->copy() : nullptr;
    }
};

// The unit square in z = 0 and a path edge from the origin to (0, 0, 1), in wires of their own.
class ExtrusionTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        ASSERT_TRUE(KRV::api_bracket([&] {
            profile = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
            pathBody = KRV::make_wire({{0, 0, 0}, {0, 0, 1}}, false);
        }).ok());
        // The path wire has a single edge, so the front of the list is the whole path.
        path = TQxListed<EDGE>(pathBody, api_get_edges).front();
        // The order of these two lists matters: the tests pair edges[i] and vertices[i] with the
        // entries at index i in the prism.
        edges = TQxListed<EDGE>(profile, api_get_edges);
        vertices = TQxListed<VERTEX>(profile, api_get_vertices);
    }
    void TearDown() override {
        // Hooks go first, since one that is still armed would hit the kernel calls of the cleanup
        // below.
        KRV::test_clear_hooks();
        // The loop walks a copy of the list because remove() changes the list itself.
        for (toolkit_callback* c : std::vector<toolkit_callback*>(get_attrib_tag_callbacks_list().members()))
            get_attrib_tag_callbacks_list().remove(c);
        // The annotations refer to entities of the bodies, so they are given up while those bodies
        // still exist.
        extrusion.finish();
        EXPECT_TRUE(KRV::api_bracket([&] {
            for (BODY* b : made) b->lose();
            profile->lose();
            pathBody->lose();
        }).ok());
        KernelTest::TearDown();
    }
    // Extrudes the fixture's square and hands a successful body to the cleanup list. On an error
    // the body is not recorded, and when the call throws, push_back is not reached either.
    outcome Extrude() {
        const outcome result = KRV::api_extrude(profile, path, extrusion);
        if (result.ok()) made.push_back(extrusion.body());
        return result;
    }
    // No attribute on any input, and the result empty.
    void ExpectNothingLeft() const {
        // A tag left behind on an input would show up here as a non-null attribute.
        for (ENTITY* e : Inputs()) EXPECT_EQ(e->attrib(), nullptr);
        EXPECT_EQ(extrusion.body(), nullptr);
        EXPECT_TRUE(extrusion.annotations().empty());
        EXPECT_TRUE(extrusion.annotated().empty());
        EXPECT_TRUE(extrusion.profile_edges().empty());
    }
    // Gives the four edges, then the four vertices, then the path: nine entities that a registered
    // tagger is expected to tag.
    std::vector<ENTITY*> Inputs() const {
        std::vector<ENTITY*> all(edges.begin(), edges.end());
        all.insert(all.end(), vertices.begin(), vertices.end());
        all.push_back(path);
        return all;
    }

    BODY* profile = nullptr;
    BODY* pathBody = nullptr;
    EDGE* path = nullptr;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    KRV::extrusion extrusion;
    std::vector<BODY*> made;
};

// One annotation as the test expects it: its class and its roles, a list role by its members.
struct AnnotationRow {
    int type;
    std::vector<std::vector<ENTITY*>> roles;
};

// Flattens the annotations into rows that compare with ==. A role holding one entity becomes a
// list of one, and an unset role becomes an empty list, so single and list roles are checked
// alike.
std::vector<AnnotationRow> Rows(const KRV::extrusion& x) {
    std::vector<AnnotationRow> rows;
    for (const ENTITY* a : x.annotations()) {
        const auto* annotation = static_cast<const ANNOTATION*>(a);
        AnnotationRow row{a->identity(3), {}};
        for (int i = 0; i < annotation->role_count(); ++i) row.roles.push_back(ee_list_members(annotation->entity(i)));
        rows.push_back(row);
    }
    return rows;
}

// The square's annotations and records, in the order and roles the sweep builders read,
// from the carriers the callbacks gave; the start cap's edges and vertices carry the
// copies; finish() takes the annotations away and leaves the body.
TEST_F(ExtrusionTest, TheSquareLeavesItsAnnotationsAndRecordsByRoleInOrder) {
    get_attrib_tag_callbacks_list().add(new InputTagger);
    ASSERT_TRUE(Extrude().ok());
    const KRV::prism p = extrusion.made(); // kept past finish()
    ASSERT_TRUE(is_solid_body(extrusion.body()));
    // The index pairing below rests on these two lists being equal, so a mismatch stops the test
    // here.
    ASSERT_EQ(extrusion.profile_edges(), edges);
    ASSERT_EQ(extrusion.profile_vertices(), vertices);
    EXPECT_EQ(extrusion.path(), path);
    ASSERT_EQ(p.sides.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Edge i starts at vertex i, hence vertex i lies between edge i - 1 and edge i. The
        // neighbouring sides in the vertex annotations follow from this.
        EXPECT_EQ(edges[i]->start(), vertices[i]);
        EXPECT_EQ(p.start_vertices[i]->geometry()->coords(), vertices[i]->geometry()->coords());
    }
    for (ENTITY* input : Inputs()) {
        ATTRIB_TAG* c = extrusion.carrier_of(input);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->owner(), input);
        EXPECT_EQ(c->origin(), input);
    }
    // Wraps a carrier in a list of one, the form in which Rows() gives a role.
    auto carrier = [&](ENTITY* input) -> std::vector<ENTITY*> { return {extrusion.carrier_of(input)}; };
    const std::vector<ENTITY*> q = carrier(path);

    std::vector<AnnotationRow> expected;
    // Lateral and top annotations alternate edge by edge, filling rows 0 to 7. The vertices follow
    // in rows 8 to 15 and the end caps in row 16, 17 in all.
    for (std::size_t i = 0; i < 4; ++i) {
        expected.push_back({SWEEP_ANNO_EDGE_LAT_TYPE, {carrier(edges[i]), q, {p.sides[i]}}});
        expected.push_back({SWEEP_ANNO_EDGE_TOP_TYPE, {carrier(edges[i]), q, {p.end_edges[i]}}});
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // The last role is the side before the vertex, counted round the square: vertex 0 gives (0
        // + 3) % 4 = 3, the closing side, and vertex 2 gives side 1.
        expected.push_back({SWEEP_ANNO_VERTEX_LAT_TYPE,
                            {carrier(vertices[i]), q, {p.rails[i]}, {p.sides[i]}, {p.sides[(i + 3) % 4]}}});
        expected.push_back({SWEEP_ANNO_VERTEX_TOP_TYPE, {carrier(vertices[i]), q, {p.end_vertices[i]}}});
    }
    std::vector<ENTITY*> edgeCarriers;
    for (EDGE* e : edges) edgeCarriers.push_back(extrusion.carrier_of(e));
    // The end caps have one annotation for the whole profile, so its first role lists the four
    // edge carriers together. The third role is expected to be empty.
    expected.push_back({SWEEP_ANNO_END_CAPS_TYPE, {edgeCarriers, q, {}, {p.start_cap}, {p.end_cap}}});
    const std::vector<AnnotationRow> rows = Rows(extrusion);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k].type, expected[k].type);
        EXPECT_EQ(rows[k].roles, expected[k].roles);
    }
    // Index 4 is the lateral row of edge 2, as two rows are written for each edge before it.
    EXPECT_EQ(find_annotation(p.sides[2], SWEEP_ANNO_EDGE_LAT_TYPE, 3), extrusion.annotations()[4]);

    // Records: (entity, type, profile carrier), each with the path carrier.
    struct RecordRow {
        ENTITY* entity;
        int type;
        ENTITY* profile;
    };
    // The caps come first and have no profile carrier, because they stem from the whole profile
    // and not from one edge or vertex. With two entries per edge and two per vertex this makes 2 +
    // 8 + 8 = 18.
    std::vector<RecordRow> records = {{p.start_cap, 6, nullptr}, {p.end_cap, 7, nullptr}};
    for (std::size_t i = 0; i < 4; ++i) {
        records.push_back({p.sides[i], 8, extrusion.carrier_of(edges[i])});
        records.push_back({p.end_edges[i], 15, extrusion.carrier_of(edges[i])});
    }
    for (std::size_t i = 0; i < 4; ++i) {
        records.push_back({p.rails[i], 14, extrusion.carrier_of(vertices[i])});
        records.push_back({p.end_vertices[i], 19, extrusion.carrier_of(vertices[i])});
    }
    ASSERT_EQ(extrusion.annotated().size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE(k);
        const KRV::extrusion::annotated_entity& a = extrusion.annotated()[k];
        EXPECT_EQ(a.entity, records[k].entity);
        ASSERT_EQ(a.records.size(), 1u);
        auto* r = progenitor_cast<SweepProgenitor>(a.records[0]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->get_type(), records[k].type);
        EXPECT_EQ(r->get_profile_progenitor(), records[k].profile);
        EXPECT_EQ(r->get_path_progenitor(), q.front());
        // A cap record counts the path alone; the others count the profile carrier and the path.
        EXPECT_EQ(r->get_progenitors_count(), records[k].profile != nullptr ? 2 : 1);
        // Compares addresses: records_of() must hand out the stored list, not a copy.
        EXPECT_EQ(extrusion.records_of(a.entity), &a.records);
    }
    // Neither the inputs nor the start cap's edges have records. The start edges are traced
    // through copied tags instead, as checked next.
    EXPECT_EQ(extrusion.records_of(edges[0]), nullptr);
    EXPECT_EQ(extrusion.records_of(p.start_edges[0]), nullptr);

    for (std::size_t i = 0; i < 4; ++i) {
        for (auto [copy, input] : {std::pair<ENTITY*, ENTITY*>{p.start_edges[i], edges[i]},
                                   std::pair<ENTITY*, ENTITY*>{p.start_vertices[i], vertices[i]}}) {
            ATTRIB* a = find_attrib(copy, ATTRIB_SYS_TYPE, ATTRIB_TAG_TYPE);
            ASSERT_NE(a, nullptr);
            // The copied tag sits on the new entity but still names the input as its origin, which
            // is what links the two.
            EXPECT_EQ(static_cast<ATTRIB_TAG*>(a)->origin(), input);
        }
    }

    extrusion.finish();
    // p was copied before finish(), so its face pointers can still be used to look for annotations
    // that should be gone.
    EXPECT_EQ(find_annotation(p.sides[2], SWEEP_ANNO_EDGE_LAT_TYPE, 3), nullptr);
    EXPECT_TRUE(extrusion.annotations().empty());
    EXPECT_TRUE(extrusion.annotated().empty());
    // Four sides and two caps: the body is untouched by finish().
    EXPECT_EQ(TQxListed<FACE>(made.front(), api_get_faces).size(), 6u);
}

// Without a registered callback the inputs' roles stay empty and the records carry nothing.
TEST_F(ExtrusionTest, WithoutCallbacksTheInputRolesStayEmpty) {
    ASSERT_TRUE(Extrude().ok());
    for (ENTITY* input : Inputs()) EXPECT_EQ(extrusion.carrier_of(input), nullptr);
    for (const AnnotationRow& row : Rows(extrusion)) {
        // Roles 0 and 1 are the profile and the path, the two that are filled from carriers.
        EXPECT_TRUE(row.roles[0].empty());
        EXPECT_TRUE(row.roles[1].empty());
    }
    ASSERT_EQ(extrusion.annotated().size(), 18u);
    // Index 2 is the first side, after the two caps. Its record would count two progenitors with
    // the tagger registered; here it counts none.
    EXPECT_EQ(progenitor_cast<SweepProgenitor>(extrusion.annotated()[2].records[0])->get_progenitors_count(), 0);
}

// Whichever kernel call fails (or is interrupted), the model and the result are as before
// the call, until a call succeeds.
TEST_F(ExtrusionTest, AFailedExtrusionLeavesNothing) {
    get_attrib_tag_callbacks_list().add(new InputTagger);
    const std::int64_t before = KRV::KRV_heap::live_blocks();
    // Each round lets skip kernel calls pass and fails the next one, so the failure moves one call
    // further every time. The loop ends once skip exceeds the number of calls an extrusion makes
    // and the armed failure is never met.
    for (int skip = 0;; ++skip) {
        SCOPED_TRACE(skip);
        ASSERT_LT(skip, 1000) << "no extrusion succeeded";
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, skip);
        const outcome result = Extrude();
        // In the successful round the failure is still armed and would otherwise hit a later call.
        KRV::test_clear_hooks();
        if (result.ok()) {
            // Success at skip 0 would mean that no call had been made to fail and the loop had
            // proved nothing.
            EXPECT_GT(skip, 0);
            EXPECT_EQ(extrusion.annotations().size(), 17u);
            const KRV::prism& p = extrusion.made();
            std::vector<ENTITY*> copies(p.start_edges.begin(), p.start_edges.end());
            copies.insert(copies.end(), p.start_vertices.begin(), p.start_vertices.end());
            for (ENTITY* e : copies) EXPECT_NE(find_attrib(e, ATTRIB_SYS_TYPE, ATTRIB_TAG_TYPE), nullptr);
            break;
        }
        EXPECT_EQ(result.error_number(), KRV_ERR_BAD_ARGUMENT);
        ExpectNothingLeft();
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), before);
    }
    // The successful round left a body and a tag on each input. Both are removed so that the
    // interrupt checks below start from inputs without attributes.
    extrusion.finish();
    EXPECT_TRUE(KRV::api_bracket([&] { made.back()->lose(); }).ok());
    // The body is already lost, so it must leave the list or TearDown would lose it a second time.
    made.clear();
    for (ENTITY* e : Inputs())
        EXPECT_TRUE(KRV::api_bracket([&] { e->attrib()->lose(); }).ok());

    for (int skip : {0, 12, 40}) {
        SCOPED_TRACE(skip);
        const std::int64_t held = KRV::KRV_heap::live_blocks();
        KRV::test_interrupt_next_call(skip);
        // An interrupt leaves api_extrude as an exception and not as an outcome, yet the same
        // clean-up is expected of it.
        EXPECT_THROW(Extrude(), vorn_exception);
        KRV::test_clear_hooks();
        ExpectNothingLeft();
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), held);
    }
}

// Inputs an extrusion cannot use are refused before anything is made; a result that held an
// extrusion is finished first and stays empty.
TEST_F(ExtrusionTest, UnusableInputsAreRefused) {
    BODY* open = nullptr;
    BODY* lifted = nullptr;
    BODY* block = nullptr;
    BODY* flat = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        open = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
        // Three corners lie in z = 0 and the third is raised to 0.5, so no plane holds all four.
        lifted = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}}, true);
        block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        flat = KRV::make_wire({{0, 0, 0}, {1, 1, 0}}, false);
    }).ok());
    // Hands the bodies to TearDown, which loses them whether or not the checks below pass.
    made = {open, lifted, block, flat};
    EDGE* inPlane = TQxListed<EDGE>(flat, api_get_edges).front();
    struct Case {
        const char* what;
        BODY* profile;
        EDGE* path;
        int error;
    };
    // A missing argument has its own error number; inputs that are present but unusable share
    // KRV_ERR_BAD_ARGUMENT.
    const std::vector<Case> cases = {
        {"no profile", nullptr, path, KRV_ERR_NULL_ARGUMENT},
        {"no path", profile, nullptr, KRV_ERR_NULL_ARGUMENT},
        {"an open profile", open, path, KRV_ERR_BAD_ARGUMENT},
        {"a profile out of its plane", lifted, path, KRV_ERR_BAD_ARGUMENT},
        {"a solid as the profile", block, path, KRV_ERR_BAD_ARGUMENT},
        {"a path in the profile's plane", profile, inPlane, KRV_ERR_BAD_ARGUMENT},
        {"a profile edge as the path", profile, edges[1], KRV_ERR_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t held = KRV::KRV_heap::live_blocks();
        EXPECT_EQ(KRV::api_extrude(c.profile, c.path, extrusion).error_number(), c.error);
        ExpectNothingLeft();
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), held);
    }
    ASSERT_TRUE(Extrude().ok());
    // The face is kept because the refused call empties the extrusion. The body itself stays alive
    // in made, so the pointer can still be queried afterwards.
    FACE* cap = extrusion.made().start_cap;
    EXPECT_NE(find_annotation(cap, SWEEP_ANNO_END_CAPS_TYPE, 3), nullptr);
    EXPECT_EQ(KRV::api_extrude(profile, nullptr, extrusion).error_number(), KRV_ERR_NULL_ARGUMENT);
    EXPECT_EQ(find_annotation(cap, SWEEP_ANNO_END_CAPS_TYPE, 3), nullptr);
    ExpectNothingLeft();
}

} // namespace
