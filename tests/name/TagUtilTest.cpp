/*
 * Runs TagUtil's forwarders against substitute services and checks when a call reaches the
 * service, with which arguments, and what the caller gets back otherwise. A table built from the
 * service's operation list turns functions of different signatures into uniform ForwarderCase
 * entries, which the first two tests walk with one pointer argument null at a time or none. The
 * remaining tests cover scripted answers, ownership of the installed service, kernel errors and
 * one output argument. The installed service is state shared across tests, so the fixture clears
 * it after each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "name/TagCallbacksDefault.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGeCircArc3d.h"
#include "platform/geometry/PdGePlane.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/Vectors.h"
#include "testkit/RecordingHost.h"

namespace {

// The arguments, by position from 1, whose null value keeps each forwarder from calling
// the service, as the service's contract lists them. Both find_point_perp overloads
// guard their geometry.
const std::map<std::string, std::set<std::size_t>> c_guarded = {
    {"AttributeCombinerProcessAttributes/2", {1, 2}},
    {"get_manifold_adjacent_faces/3", {1}},
    {"get_all_loops/2", {1}},
    {"get_adjacent_face/2", {1, 2}},
    {"is_point_on_edge/3", {1}},
    {"param_surface/3", {1}},
    {"get_edges_from_vertex/2", {1}},
    {"find_point_perp/2", {1}},
    {"param_curve/2", {1}},
    {"edge_param_position/3", {1}},
    {"edge_param_position/2", {1}},
    {"edge_rel_param/2", {1}},
    {"get_wire/1", {1}},
    {"make_point/1", {1}},
    {"make_line/3", {3}},
    {"SetFeatureOrientationCurve/3", {1}},
    {"GetSamplePoint/2", {1}},
    {"point_in_face/2", {2}},
    {"face_normal/2", {1}},
    {"FindFaceTaperTrackingAttrib/2", {1}},
    {"FindPartingLineTaperTrackingAttribSide/2", {1}},
    {"remove_no_merge_attribute/1", {1}},
    {"find_no_combine_attrib/1", {1}},
    {"is_unfolded_bend_face_entity/1", {1}},
    {"set_refoldedpunchface_attrib/1", {1}},
    {"get_body/1", {1}},
    {"GetEdgeEmbeddedName/1", {1}},
    {"ProcessDoubleAttributeOnFace/4", {2, 3}},
    {"CreateLoftedFlangeGenTags/8", {3}},
    {"SetComputeStage/2", {1}},
    {"ProcessSubFeatures/2", {1}},
    {"add_no_merge_attribute/1", {1}},
    {"copy_entity/3", {1}},
    {"copy_single_ent/4", {1}},
    {"GetOwnerFeature/1", {1}},
    {"PrependFeatureIdToNameTag/3", {3}},
    {"ATTRIB_HVX_SMFaceTacking_IsUnique/1", {1}},
    {"ATTRIB_HVX_SMFaceTacking_GetIndex/1", {1}},
    {"is_PlanarFace/1", {1}},
    {"plane_normal/1", {1}},
    {"is_IntcurveEdge/1", {1}},
    {"set_smoothbendedge_attrib/3", {1}},
    {"coedge_start_position/1", {1}},
    {"is_ESMWireEdgeType_NonSide/1", {1}},
    {"get_bendreliefedge_attrib_data/1", {1}},
    {"IsEntityCylindricalBendFace/1", {1}},
    {"FindShellOperationOriginalFaceAttrib/1", {1}},
    {"IsLateralGrooveWeldFace/1", {1}},
    {"IsLateralGrooveWeldEdge/1", {1}},
    {"FindLeafGrooveWeldTagAttrib/2", {1}},
    {"GetGenTagBySketchTable/5", {1}},
    {"findGenericAttributesOnEntity/2", {1}},
    {"CreateGenericIntAttribute/3", {1}},
    {"StripNonWeldAttribs/5", {1}},
    {"IsLateralFace/1", {1}},
    {"is_WireBody/1", {1}},
    {"BugAlertBox/3", {1}},
    {"is_StronglyConicalFace/1", {1}},
    {"is_CircularEdge/1", {1}},
    {"make_cirarc/2", {1}},
    {"get_ordered_faces_on_vertex/5", {1}},
    {"disambiguate_two_points_on_traversals/6", {3}},
    {"SortEntitiesByLocationOnSketchPlane/3", {1}},
    {"GetKeyFromEntity/4", {2}},
    {"dump_entity_for_WeldFace/2", {1}},
    {"MakeFaceName/2", {1, 2}},
    {"MakeEdgeName/2", {1, 2}},
    {"MakeVertexName/2", {1, 2}},
    {"check_thread_replace_geom/2", {1, 2}},
};

// What a forwarder must answer without a service, by result type.
template <class R>
bool IsNoServiceDefault(const R& r) {
    // With if constexpr the branches not taken are discarded, so r.x or r.IsNull() need not exist
    // for a plain number. The default here is false, 0, the zero enumerator value or a null
    // pointer.
    if constexpr (std::is_arithmetic_v<R> || std::is_enum_v<R> || std::is_pointer_v<R>) {
        return r == R{};
    } else if constexpr (std::is_same_v<R, PdGePoint3d> || std::is_same_v<R, PdGeVector3d>) {
        return r.x == 0.0 && r.y == 0.0 && r.z == 0.0;
    } else if constexpr (std::is_same_v<R, PdGePoint2d>) {
        return r.x == 0.0 && r.y == 0.0;
    } else if constexpr (std::is_same_v<R, PdGeInterval>) {
        // The default interval is not an empty range such as 0 to 0: it has no bound on either
        // side and carries exactly the tolerance 1e-12, as PdGeInterval(1e-12) would.
        return !r.isBoundedBelow() && !r.isBoundedAbove() && r.tolerance() == 1e-12;
    } else if constexpr (std::is_same_v<R, KRVTQxEmbeddedName> || std::is_same_v<R, KRVTQxGenTag> ||
                         std::is_same_v<R, KRVTQxFeatureIdentifier>) {
        return r.IsNull();
    } else {
        // A new result type without an empty() member does not compile here, so it needs a branch
        // of its own above.
        return r.empty(); // vectors and wide strings
    }
}

// Stand-ins for non-null pointers: never looked through by the recorder.
alignas(16) unsigned char g_pointee[64];

// Taking sizeof of a type that is only declared is a substitution failure, which leaves this false
// version in place. The answer is fixed at the first use for a type, so the headers that define it
// must come before that.
template <class T, class = void>
struct IsComplete : std::false_type {};
template <class T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// An argument for a parameter of type P: pointers are null or the stand-in, references
// bind to one object per type, values are default values.
template <class P>
decltype(auto) MakeArgument(bool null) {
    using T = std::remove_cv_t<std::remove_reference_t<P>>;
    if constexpr (std::is_pointer_v<P>) {
        // The detour through an integer lets one cast form serve whatever pointer type P is,
        // constness and function pointers included.
        return null ? P(nullptr) : reinterpret_cast<P>(reinterpret_cast<std::uintptr_t>(g_pointee));
    } else if constexpr (std::is_reference_v<P>) {
        if constexpr (IsComplete<T>::value) {
            // The object is static because the returned reference must stay valid after this
            // function ends. Later calls with the same P get the same object, so the text taken
            // from it in Make and the text recorded during a call describe the same argument.
            static T object{};
            return static_cast<P>(object);
        } else {
            // A type that is only declared cannot be constructed, so the reference is bound to the
            // buffer and nothing but its address has a meaning.
            return static_cast<P>(*reinterpret_cast<T*>(g_pointee));
        }
    } else {
        return P{};
    }
}

// Hides the signature of a forwarder behind a std::function, so that all of them fit in one vector
// and one loop can drive them.
struct ForwarderCase {
    std::string name;       // "name/arity"
    std::string operation;  // the name alone
    // Indexed from 0, while nullAt and the sets in c_guarded count from 1: pointerAt[0] describes
    // argument 1.
    std::vector<bool> pointerAt;
    // Calls the forwarder with the pointer at the position (from 1; 0 none) null, the
    // others not; answers whether the result was the no-service default (true for void).
    std::function<bool(std::size_t nullAt)> call;
    // The argument text the service must record for a call without nulls.
    std::string argumentText;
};

// Left undefined on purpose of matching: a Signature that is not a plain function type R(P...)
// fails to compile instead of giving an empty case.
template <class Signature>
struct Forwarder;

template <class R, class... P>
struct Forwarder<R(P...)> {
    template <std::size_t... I>
    static bool Call(R (*f)(P...), std::size_t nullAt, std::index_sequence<I...>) {
        // A void result cannot be passed on to IsNoServiceDefault, so such a forwarder counts as
        // having answered its default, and only the recorded calls can tell a served call from a
        // guarded one.
        if constexpr (std::is_void_v<R>) {
            f(MakeArgument<P>(nullAt == I + 1)...);
            return true;
        } else {
            return IsNoServiceDefault(f(MakeArgument<P>(nullAt == I + 1)...));
        }
    }

    // The parameter count becomes part of the name, which keeps overloads apart:
    // edge_param_position yields both edge_param_position/3 and edge_param_position/2, each with
    // its own entry in c_guarded.
    static ForwarderCase Make(const char* operation, R (*f)(P...)) {
        return {std::string(operation) + "/" + std::to_string(sizeof...(P)), operation, {std::is_pointer_v<P>...},
                [f](std::size_t nullAt) { return Call(f, nullAt, std::index_sequence_for<P...>{}); },
                tqx_testkit::ArgumentsText(MakeArgument<P>(false)...)};
    }
};

// Naming Signature explicitly, as the macros below do, also selects the right overload when the
// address of an overloaded TagUtil function is passed.
template <class Signature>
ForwarderCase Case(const char* operation, Signature* f) {
    return Forwarder<Signature>::Make(operation, f);
}

// One case per forwarder of TagUtil, in the service's order.
std::vector<ForwarderCase> AllForwarders() {
    // The operation list expands one macro per kind of operation. The first three kinds produce an
    // entry, the last three expand to nothing. An operation added to one of the first three
    // therefore joins the tests by itself, but changes the expected count of 132 in the first
    // test.
    return {
#define FORWARDER_CASE(Result, Name, Params, ...) Case<Result Params>(#Name, &TagUtil::Name),
#define KEYED_CASE(Result, Name, Attrib, attrib) \
    Case<Result(KRVTQxQuickLookupIndex, Attrib*)>(#Name, &TagUtil::Name),
#define NO_CASE(...)
        TQX_TAG_SERVICE_OPERATIONS(FORWARDER_CASE, FORWARDER_CASE, KEYED_CASE, NO_CASE, NO_CASE, NO_CASE)
#undef FORWARDER_CASE
#undef KEYED_CASE
#undef NO_CASE
    };
}

class TagUtilTest : public ::testing::Test {
protected:
    // A service that a test kept as a local object is already destroyed when this runs. Clearing
    // the pointer keeps it from reaching the next test, and relies on set_tag_callbacks not
    // deleting the former service.
    void TearDown() override { TagUtil::set_tag_callbacks(nullptr); }
};

} // namespace

TEST_F(TagUtilTest, EveryForwarderReturnsItsDefaultWithoutAServiceAndHonoursItsGuards) {
    const std::vector<ForwarderCase> cases = AllForwarders();
    // Every service operation but the four reserved, the seven read directly, the one
    // TagUtil forwards by hand and the four whose key the attribute wrappers build.
    EXPECT_EQ(cases.size(), 148u - 4u - 7u - 1u - 4u);

    // This has to run before a service is installed. No argument is null in call(0), so the
    // default can only come from the absent service and not from a guard.
    for (const ForwarderCase& c : cases) {
        EXPECT_TRUE(c.call(0)) << c.name << " without a service";
    }

    TQxCallRecorder service;
    TagUtil::set_tag_callbacks(&service);
    // Counts the cases that have an entry in c_guarded. Comparing it with the table's size at the
    // end exposes an entry whose name or arity matches no forwarder.
    std::size_t guardsSeen = 0;
    for (const ForwarderCase& c : cases) {
        const auto listed = c_guarded.find(c.name);
        // A forwarder without an entry gets an empty set, which means that a null in any of its
        // pointer arguments must still reach the service.
        const std::set<std::size_t> guards = listed != c_guarded.end() ? listed->second : std::set<std::size_t>();
        guardsSeen += listed != c_guarded.end() ? 1 : 0;

        service.ClearCalls();
        c.call(0);
        // Fatal for the test, since the next line reads the first recorded call.
        ASSERT_EQ(service.Calls().size(), 1u) << c.name;
        EXPECT_EQ(service.Calls()[0], (TQxCallRecorder::Call{c.operation, c.argumentText})) << c.name;

        // One pointer at a time is null. MakeFaceName/2 lists 1 and 2, so both rounds must leave
        // the recorder empty and return false, while an unlisted position must give exactly one
        // recorded call.
        for (std::size_t at = 1; at <= c.pointerAt.size(); ++at) {
            if (!c.pointerAt[at - 1]) {
                continue;
            }
            service.ClearCalls();
            const bool isDefault = c.call(at);
            if (guards.count(at) != 0) {
                EXPECT_TRUE(service.Calls().empty()) << c.name << " called with argument " << at << " null";
                EXPECT_TRUE(isDefault) << c.name << " with argument " << at << " null";
            } else {
                EXPECT_EQ(service.Calls().size(), 1u) << c.name << " not called with argument " << at << " null";
            }
        }
    }
    // Both find_point_perp overloads share one entry.
    EXPECT_EQ(guardsSeen, c_guarded.size() + 1);
}

// An application's host on the default base serves the one operation it overrides; every
// other forwarder, and what the library reads from the host directly, answers the
// no-service default and leaves the output arguments as they were.
TEST_F(TagUtilTest, AHostOnTheDefaultBaseServesOnlyWhatItOverrides) {
    struct OneService : TagCallbacksDefault {
        bool IsEntityNamable(ENTITY*) override { return true; }
    };
    OneService host;
    TagUtil::set_tag_callbacks(&host);
    // call(0) answers true for a default result. The override returns true, which is not the
    // default of bool, so IsEntityNamable is the one case expected to answer false.
    for (const ForwarderCase& c : AllForwarders())
        EXPECT_EQ(c.call(0), c.operation != "IsEntityNamable") << c.name;
    EXPECT_EQ(host.GetFaceMergeMode(), 0u);
    EXPECT_EQ(host.ActivateEntityPartition(nullptr), nullptr);
    EXPECT_FALSE(host.MergeEdgesAndVerticesByFeatureOrder());

    int context = 0;
    auto* face = reinterpret_cast<FACE*>(g_pointee);
    // The output starts with one element, so that a forwarder clearing the vector would be
    // noticed.
    std::vector<ENTITY*> entities = {face};
    EXPECT_FALSE(TagUtil::GetAnnotatedEntities(&context, KRVEAnnoEntityType(13), entities));
    EXPECT_EQ(entities, std::vector<ENTITY*>{face});
    // Both outputs start non-null for the same reason: being set to null would count as a change.
    FACE* first = face;
    FACE* second = face;
    TagUtil::get_manifold_adjacent_faces(reinterpret_cast<EDGE*>(g_pointee), first, second);
    EXPECT_EQ(first, face);
    EXPECT_EQ(second, face);
}

TEST_F(TagUtilTest, ScriptedAnswersReachTheCallerUnchanged) {
    TQxRecordingHost host;
    TagUtil::set_tag_callbacks(&host);
    host.SetAnswer("param_range_edge", PdGeInterval(1.0, 2.0));
    host.SetAnswer("GetEdgeEmbeddedName", KRVTQxEmbeddedName(9));
    host.SetAnswer("GetThreadFamilyName", std::wstring(L"M"));
    int context = 0;
    // The null edge still reaches the host because param_range_edge has no guard.
    // GetEdgeEmbeddedName does guard its first argument and needs the address of context to get
    // its answer.
    EXPECT_EQ(TagUtil::param_range_edge(nullptr), PdGeInterval(1.0, 2.0));
    EXPECT_EQ(TagUtil::GetEdgeEmbeddedName(&context), KRVTQxEmbeddedName(9));
    EXPECT_EQ(TagUtil::GetThreadFamilyName(L"M6"), L"M");

    host.SetAnswer("GetEdgeEmbeddedName", 9); // not the operation's result type
    // The mismatch shows up when the operation is called, not when the answer is set, and the
    // forwarder lets the exception through.
    EXPECT_THROW(TagUtil::GetEdgeEmbeddedName(&context), std::logic_error);
}

TEST_F(TagUtilTest, InstallingDoesNotDeleteAndDeletingDeletesTheInstalledObjectOnce) {
    // The count lives outside the object, so it can still be read after the object has been
    // deleted.
    struct Counted : TQxCallRecorder {
        explicit Counted(int& deaths) : m_deaths(deaths) {}
        ~Counted() override { ++m_deaths; }
        int& m_deaths;
    };
    int deathsOfA = 0;
    int deathsOfB = 0;
    Counted a(deathsOfA);
    // Must come from new, because delete_tag_callbacks deletes whatever is installed. The object a
    // is replaced before that call and may live on the stack.
    auto* b = new Counted(deathsOfB);

    EXPECT_TRUE(TagUtil::set_tag_callbacks(&a));
    EXPECT_TRUE(TagUtil::set_tag_callbacks(b));
    EXPECT_EQ(deathsOfA, 0);
    EXPECT_EQ(TagUtil::get_tag_callbacks(), b);

    TagUtil::delete_tag_callbacks();
    EXPECT_EQ(deathsOfB, 1);
    EXPECT_EQ(TagUtil::get_tag_callbacks(), nullptr);
    // With nothing installed a second delete does nothing, so the count stays at 1.
    TagUtil::delete_tag_callbacks();
    EXPECT_EQ(deathsOfB, 1);
    EXPECT_EQ(deathsOfA, 0);

    // Installing null is accepted and reported as success; the forwarders then answer their
    // defaults again.
    EXPECT_TRUE(TagUtil::set_tag_callbacks(nullptr));
    EXPECT_FALSE(TagUtil::IsEntityNamable(nullptr));
}

TEST_F(TagUtilTest, NameMakersRaiseAKernelErrorOfTheServiceAgainAfterTheBracket) {
    struct Failing : TQxCallRecorder {
        // sys_error raises instead of returning, so the function needs no return statement.
        bool MakeFaceName(void*, FACE*) override { sys_error(KRV_ERR_BAD_ARGUMENT, "no name for this face"); }
        bool MakeEdgeName(void*, EDGE*) override { return true; }
    };
    Failing service;
    TagUtil::set_tag_callbacks(&service);
    int context = 0;
    auto* face = reinterpret_cast<FACE*>(g_pointee);
    try {
        TagUtil::MakeFaceName(&context, face);
        // Reached only if the error got lost on the way; without this line the test would then
        // pass unnoticed.
        ADD_FAILURE() << "no error raised";
    } catch (const vorn_exception& e) {
        EXPECT_EQ(e.error_number(), KRV_ERR_BAD_ARGUMENT);
        EXPECT_EQ(e.info(), "no name for this face");
    }
    // The earlier error leaves no trace: the same service is still installed and its true comes
    // back.
    EXPECT_TRUE(TagUtil::MakeEdgeName(&context, reinterpret_cast<EDGE*>(g_pointee)));
}

// The wrapper pointer is an output the builders read whatever the answer: it is nulled
// first, also with no service installed and for a null entity.
TEST_F(TagUtilTest, WrapperProgenitorDataNullsItsOutputFirst) {
    BODY* body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    struct Case {
        bool installed;
        ENTITY* entity;
        bool answer;
        bool expected;
        std::size_t calls;
    };
    // In order: no service, so false and no call; a null entity, so false and no call; then two
    // calls that go through and return the host's true and false.
    const Case cases[] = {{false, body, true, false, 0}, {true, nullptr, true, false, 0},
                          {true, body, true, true, 1},   {true, body, false, false, 1}};
    for (const Case& c : cases) {
        TQxRecordingHost host;
        host.SetAnswer("get_ATTRIB_HVX_WrapperEntityProgenitor_data", c.answer);
        TagUtil::set_tag_callbacks(c.installed ? &host : nullptr);
        // Starts non-null, so that the null expected below proves a write even in the rows where
        // the host is not called.
        ENTITY* wrapper = body;
        double value = 0.0;
        EXPECT_EQ(TagUtil::get_ATTRIB_HVX_WrapperEntityProgenitor_data(c.entity, wrapper, value), c.expected);
        EXPECT_EQ(wrapper, nullptr);
        EXPECT_EQ(host.CallCount("get_ATTRIB_HVX_WrapperEntityProgenitor_data"), c.calls);
        // The host ends with this iteration, so it is uninstalled before it goes.
        TagUtil::set_tag_callbacks(nullptr);
    }
    body->lose();
}
