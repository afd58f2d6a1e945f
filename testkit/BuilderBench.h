#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "builders/framework/TagBuilder.h"
#include "platform/kernel/ModellingStep.h"
#include "testkit/RecordingHost.h"

class BODY;
class EDGE;
class FACE;
class VERTEX;
class WIRE;
class HISTORY_STREAM;

// A face merge the builders handed to the application: which operation, the naming
// version it passed, the names (ProcessFaceMerge: the tag; ProcessFaceMergeData: current
// and incoming; ProcessFaceMergeDataWithOrder: first and second;
// ProcessDoubleAttributeOnFace: kept and dropped), the entity (ProcessFaceMerge's other
// entity, ProcessFaceMergeData's entity; null otherwise) and the flag (ownerIsDeleted,
// else the option flag).
struct TQxFaceMergeCall {
    enum Kind { eFaceMerge, eFaceMergeData, eFaceMergeDataWithOrder, eDoubleAttributeOnFace };
    Kind kind = eFaceMerge;
    std::uint32_t namingVersion = 0;
    TQxNameTagAttrib* first = nullptr;
    TQxNameTagAttrib* second = nullptr;
    ENTITY* entity = nullptr;
    bool flag = false;
};

// What the application's attribute combiner does with (first, second), an entity's
// earlier name and the one just made. Every mode records the pair (MergeCalls).
enum class TQxCombinerMode {
    eRecordOnly, // answers true and changes nothing
    eDecline,    // answers false and changes nothing
    eNest,       // absorbs: the second moves under the first (ATTRIB::move); true
    eLeaveBoth,  // keeps both on the first's entity: a second found elsewhere (detached,
                 // nested) moves there; true
};

// Per entity, the values an operation answers through its parameters: Read writes them
// through the pointers it is given (a null pointer is passed over) and answers whether
// the entity has any.
template <class... Values>
class TQxEntityValues {
public:
    void Set(const ENTITY* entity, Values... values) { m_values[entity] = std::tuple<Values...>(values...); }
    bool Read(const ENTITY* entity, Values*... out) const {
        const auto found = m_values.find(entity);
        if (found == m_values.end()) return false;
        std::apply([&](const Values&... v) { ((out != nullptr ? void(*out = v) : void()), ...); }, found->second);
        return true;
    }

private:
    std::map<const ENTITY*, std::tuple<Values...>> m_values;
};

// The recording host as a finished operation's application, with what every builder
// family's tests need:
// - the operation's results: the annotated entities (mask: faces 1, edges 4, vertices 8)
//   and progenitor records a test recorded for an operation context, in recording order;
// - what the builders report: used names, attribute-combiner pairs (the combiner acting
//   by its mode), face merges as records, partition scopes opened per entity;
// - topology and geometry from the stand-in kernel: get_wire, get_adjacent_face (the
//   first face across the edge other than the given one), find_common_edges (in the first
//   face's order), get_ordered_faces_on_edge (one face per coedge, in partner order),
//   get_edges_from_vertex, get_position, plane_normal (face sense applied; zero for a face
//   that is not planar), is_PlanarFace, is_point_on_edge (within the tolerance's point
//   distance, inside the edge's range), edge_rel_param (0 at the edge's start, 1 at its
//   end), make_point, make_line and make_circle (new kernel curves), copy_entity (the
//   kernel's model copy; a failed copy raises its error into the caller's bracket);
// - the application's marks, per entity: work-plane faces, wrapper-entity progenitors,
//   taper-tracked faces and parting-line sides.
// Every other answer is the recording host's. TQxBuilderHost adds answers per entity.
class TQxBuilderServices : public TQxRecordingHost {
public:
    void AddAnnotatedEntity(const void* context, ENTITY* entity);
    void AddProgenitor(const void* context, ENTITY* entity, void* record);

    const std::vector<KRVTQxEmbeddedName>& UsedNames() const { return m_usedNames; }
    // The attribute combiner's pairs, in call order.
    const std::vector<std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>>& MergeCalls() const { return m_merges; }
    void SetCombinerMode(TQxCombinerMode mode) { m_combiner = mode; }
    const std::vector<TQxFaceMergeCall>& FaceMerges() const { return m_faceMerges; }
    void ClearFaceMerges() { m_faceMerges.clear(); }
    int PartitionScopes(const ENTITY* entity) const;

    void SetWorkPlaneFace(const ENTITY* face, std::uint32_t number) { m_workPlanes.Set(face, number); }
    void SetWrapperEntity(const ENTITY* entity, ENTITY* wrapper, double value) {
        m_wrappers.Set(entity, wrapper, value);
    }
    void SetTaperTracked(const ENTITY* entity, int index) { m_taperTracked.Set(entity, index); }
    void SetPartingLineSide(const ENTITY* entity, int side) { m_partingLineSides.Set(entity, side); }
    // With the switch on, the face kind of the annotated entities (eAnnoEntityFace) lists the
    // operation's edges too, as a blend's application does for the blend-tag versions.
    void SetEdgesUnderFaceKind(bool on) { m_edgesUnderFaceKind = on; }

    bool GetAnnotatedEntities(const void* context, KRVEAnnoEntityType kinds, std::vector<ENTITY*>& entities) override;
    bool GetProgenitors(const void* context, ENTITY* entity, std::vector<void*>& progenitors) override;
    bool AddUsedName(void* nameBuilder, KRVTQxEmbeddedName name) override;
    bool AttributeCombinerProcessAttributes(TQxNameTagAttrib* first, TQxNameTagAttrib* second) override;
    bool ProcessFaceMerge(std::uint32_t version, TQxNameTagAttrib* tag, ENTITY* other, bool ownerIsDeleted) override;
    bool ProcessFaceMergeData(std::uint32_t version, ENTITY* entity, TQxNameTagAttrib* current,
                              TQxNameTagAttrib* incoming, bool flag) override;
    bool ProcessFaceMergeDataWithOrder(std::uint32_t version, TQxNameTagAttrib* first, TQxNameTagAttrib* second,
                                       bool flag) override;
    void ProcessDoubleAttributeOnFace(std::uint32_t version, TQxNameTagAttrib* kept, TQxNameTagAttrib* dropped,
                                      bool flag) override;
    void* ActivateEntityPartition(ENTITY* entity) override;

    WIRE* get_wire(BODY* body) override;
    FACE* get_adjacent_face(EDGE* edge, FACE* face) override;
    void find_common_edges(FACE* a, FACE* b, std::vector<EDGE*>& edges) override;
    void get_ordered_faces_on_edge(EDGE* edge, std::vector<FACE*>& faces) override;
    void get_edges_from_vertex(VERTEX* vertex, std::vector<EDGE*>& edges) override;
    PdGePoint3d get_position(VERTEX* vertex) override;
    PdGeVector3d plane_normal(FACE* face) override;
    bool is_PlanarFace(ENTITY* entity) override;
    bool is_point_on_edge(EDGE* edge, const PdGePoint3d& point, const PdGeTol& tol) override;
    double edge_rel_param(EDGE* edge, PdGePoint3d& point) override;
    PdGePoint3d make_point(APOINT* point) override;
    CURVE* make_line(const PdGePoint3d& point, const PdGeVector3d& direction, ENTITY* owner) override;
    void make_circle(PdGePoint3d center, PdGeVector3d normal, PdGeVector3d majorAxis, ELLIPSE*& circle,
                     ENTITY* owner) override;
    void copy_entity(ENTITY* entity, ENTITY*& copy, ENTITY* owner) override;
    // The topology answers the sheet-metal builders add: a coedge's start and an edge's
    // middle (at its middle parameter, the transform applied when given); the distinct
    // faces next to an entity (an edge's faces, a face's neighbours across its edges, a
    // vertex's faces); the two faces of an edge with exactly two (else null both) and a
    // face's neighbours across such edges; a face's body.
    PdGePoint3d coedge_start_position(COEDGE* coedge) override;
    PdGePoint3d edge_mid_position(EDGE* edge, const PdGeMatrix3d* transform) override;
    void get_all_adjacent_faces(ENTITY* entity, std::vector<FACE*>& faces) override;
    void get_manifold_adjacent_faces(EDGE* edge, FACE*& first, FACE*& second) override;
    void get_manifold_adjacent_faces(ENTITY* entity, std::vector<FACE*>& faces) override;
    BODY* get_body(FACE* face) override;
    // The application's give of a feature-orientation curve to the body's faces but the
    // listed ones, inside the caller's kernel call (the curve goes when no face takes it).
    void SetFeatureOrientationCurve(BODY* body, const std::vector<FACE*>& faces, CURVE* curve) override;
    // The geometry answers the split, slice and trim builders share, from the stand-in's
    // curves and surfaces: the foot of the perpendicular on a curve or surface and its
    // parameters, an edge's range (its own parameters) and points, and a copy of one entity
    // (a curve's equation into a new curve, else the kernel's model copy). Curve and surface
    // ranges are unbounded unless a test sets them (param_range_curve through AnswerFor,
    // surface ranges with SetSurfaceRange); copy_single_ent fails through AnswerFor(false).
    PdGePoint3d find_point_perp(CURVE* geometry, PdGePoint3d& point) override;
    PdGePoint3d find_point_perp(SURFACE* geometry, PdGePoint3d& point) override;
    double param_curve(CURVE* geometry, PdGePoint3d& point) override;
    PdGeInterval param_range_curve(CURVE* geometry) override;
    PdGePoint2d param_surface(SURFACE* geometry, const PdGePoint3d& point, const PdGePoint2d* guess) override;
    void surface_param_range(surface* equation, PdGeInterval& u, PdGeInterval& v) override;
    PdGeInterval param_range_edge(EDGE* edge) override;
    PdGePoint3d edge_param_position(EDGE* edge, double t) override;
    using TQxRecordingHost::edge_param_position;
    bool copy_single_ent(ENTITY* entity, ENTITY*& copy, const PdGeMatrix3d& transform, ENTITY* owner) override;
    void SetSurfaceRange(const surface* equation, const PdGeInterval& u, const PdGeInterval& v) {
        m_surfaceRanges[equation] = {u, v};
    }

    bool get_ATTRIB_HVX_WorkPlaneFace_data(ENTITY* entity, std::uint32_t& number) override;
    bool get_ATTRIB_HVX_WrapperEntityProgenitor_data(ENTITY* entity, ENTITY*& wrapper, double& value) override;
    bool FindFaceTaperTrackingAttrib(ENTITY* entity, int* index) override;
    bool FindPartingLineTaperTrackingAttribSide(ENTITY* entity, int& side) override;
    // The application's edge context is a KRVTQxEmbeddedName the test owns (null: the
    // null name, and nothing kept).
    KRVTQxEmbeddedName GetEdgeEmbeddedName(void* edgeContext) override;
    void SetEdgeEmbeddedName(void* edgeContext, KRVTQxEmbeddedName name) override;

    // The application's conversion of a node id into a generated-tag number, by the test's
    // rule (none set: the recording host's answer).
    void SetNodeIdRule(std::function<std::uint32_t(std::uint32_t)> rule) { m_nodeIdRule = std::move(rule); }
    std::uint32_t NodeIdToGenTagNumber(const std::uint32_t& nodeId) override;
    // The name an entity has with an occurrence path: the one set for it (written into the
    // output, true); an entity without one fails (false, nothing written).
    void SetOccurrenceName(const ENTITY* entity, KRVTQxEmbeddedName name) { m_occurrenceNames.Set(entity, name); }
    bool MakeEmbeddedNameWithOccPath(void* nameBuilder, ENTITY* entity, void* occurrencePath,
                                     KRVTQxEmbeddedName& name) override;

    // The application's sheet-metal face tracking, as a table per entity: a face marked
    // non-unique with index 0 and none yet gets the next group index (1, 2, ...), any other
    // index is kept as given; an entity never marked is not unique, has index 0 and is not
    // listed among the non-unique faces (which keep the order of the list asked about).
    void ATTRIB_HVX_SMFaceTacking_Reset() override;
    void ATTRIB_HVX_SMFaceTacking_SetUniqueness(ENTITY* entity, bool unique, std::uint32_t index) override;
    std::uint32_t ATTRIB_HVX_SMFaceTacking_GetIndex(ENTITY* entity) override;
    bool ATTRIB_HVX_SMFaceTacking_IsUnique(ENTITY* entity) override;
    void ATTRIB_HVX_SMFaceTacking_GetNonUniqueFaces(const std::vector<ENTITY*>& in, std::vector<ENTITY*>& out) override;

    // The slice and contour-match builders' answers: a wire body is the kernel's (wires, no
    // lumps); the sketch plane's order writes into ranks[i] the rank a test set for
    // entities[i] (0 for one it did not set); the disambiguation of two points answers
    // what a test set (false and the flag left as it came, unless set).
    bool is_WireBody(ENTITY* entity) override;
    void SetSketchRank(const ENTITY* entity, int rank) { m_sketchRanks.Set(entity, rank); }
    bool SortEntitiesByLocationOnSketchPlane(const PdGePlane* plane, const std::vector<ENTITY*>& entities,
                                             std::vector<int>& ranks) override;
    void SetDisambiguation(bool answer, bool aFacesStart) {
        m_disambiguation = answer;
        m_disambiguationFlag = aFacesStart;
        m_disambiguationSet = true;
    }
    bool disambiguate_two_points_on_traversals(const PdGePoint3d& a, const PdGePoint3d& b, BODY* body,
                                               const PdGePoint3d& first, const PdGePoint3d& second,
                                               bool& aFacesStart) override;
    // The body builders' geometry, from the stand-in's model: a face on a cone that is no
    // cylinder (sine at least resnor), an edge on a circle, and a new arc of that circle
    // (the caller deletes it; null for any other edge).
    bool is_StronglyConicalFace(FACE* face) override;
    bool is_CircularEdge(EDGE* edge) override;
    PdGeCircArc3d* make_cirarc(EDGE* edge, int flag) override;
    // Rays by a table of direction (exactly as cast) to the first face hit; a direction set
    // to null or not in the table hits nothing.
    void SetRayHit(const PdGeVector3d& direction, FACE* face) { m_rayHits[{direction.x, direction.y, direction.z}] = face; }
    bool ray_test_entity(const PdGePoint3d& from, const PdGeVector3d& direction, double tolerance, int count,
                         ENTITY* target, std::vector<ENTITY*>& hits, std::vector<double>& parameters) override;
    // The application's key of an entity: length and bytes as set (the test owns them); an
    // entity without one has no key.
    void SetEntityKey(const ENTITY* entity, std::uint32_t length, unsigned char* bytes) {
        m_entityKeys.Set(entity, length, bytes);
    }
    bool GetKeyFromEntity(void* context, ENTITY* entity, std::uint32_t* length, unsigned char** bytes) override;
    // The application's lofted-flange tags: the list a test set for the entity (none for
    // an entity without one); the call is recorded.
    void SetLoftedFlangeGenTags(const ENTITY* entity, std::vector<KRVTQxLoftedFlangeOrderedGenTag> tags) {
        m_loftedFlangeTags.Set(entity, std::move(tags));
    }
    std::vector<KRVTQxLoftedFlangeOrderedGenTag> CreateLoftedFlangeGenTags(const void* skinProgenitor, ENTITY* entity,
                                                                           const void* annotations, void* region,
                                                                           void* intervalTable, std::uint64_t count,
                                                                           void* firstProgenitor,
                                                                           std::uint64_t firstCount) override;

private:
    std::map<const void*, std::vector<ENTITY*>> m_annotated;
    std::map<std::pair<const void*, const ENTITY*>, std::vector<void*>> m_records;
    std::vector<KRVTQxEmbeddedName> m_usedNames;
    std::vector<std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>> m_merges;
    TQxCombinerMode m_combiner = TQxCombinerMode::eRecordOnly;
    std::vector<TQxFaceMergeCall> m_faceMerges;
    std::map<const ENTITY*, int> m_scopes;
    TQxEntityValues<std::uint32_t> m_workPlanes;
    TQxEntityValues<ENTITY*, double> m_wrappers;
    TQxEntityValues<int> m_taperTracked;
    TQxEntityValues<int> m_partingLineSides;
    bool m_edgesUnderFaceKind = false;
    std::function<std::uint32_t(std::uint32_t)> m_nodeIdRule;
    TQxEntityValues<KRVTQxEmbeddedName> m_occurrenceNames;
    std::map<const surface*, std::pair<PdGeInterval, PdGeInterval>> m_surfaceRanges;
    struct FaceTracking {
        bool unique = false;
        std::uint32_t index = 0;
    };
    std::map<const ENTITY*, FaceTracking> m_faceTracking;
    std::uint32_t m_faceTrackingGroups = 0;
    TQxEntityValues<int> m_sketchRanks;
    bool m_disambiguation = false;
    bool m_disambiguationFlag = true;
    bool m_disambiguationSet = false;
    std::map<std::tuple<double, double, double>, FACE*> m_rayHits;
    TQxEntityValues<std::uint32_t, unsigned char*> m_entityKeys;
    TQxEntityValues<std::vector<KRVTQxLoftedFlangeOrderedGenTag>> m_loftedFlangeTags;
};

// The builder host: the services above, and answers scripted per operation and entity.
// AnswerFor(operation, entity, answer) makes every overload of the operation answer
// `answer` when its first pointer argument is `entity` (the call is still recorded, and
// nothing else happens): a value of the operation's result type exactly, or, for an
// operation that answers by filling a list (get_ordered_faces_on_edge, get_all_faces ...),
// the list it then fills. Other calls answer as the services do, then as scripted by
// operation (SetAnswer), then as with no service.
class TQxBuilderHost : public TQxBuilderServices {
public:
    template <class R>
    void AnswerFor(const std::string& operation, const void* entity, R answer) {
        m_entityAnswers[{operation, entity}] = std::move(answer);
    }
    void ClearAnswerFor(const std::string& operation, const void* entity) {
        m_entityAnswers.erase({operation, entity});
    }
    // Whether the operation has an answer scripted for the entity (a host derived from this
    // one asks before it answers from its own model).
    bool HasAnswerFor(const std::string& operation, const void* entity) const {
        return entity != nullptr && m_entityAnswers.count({operation, entity}) != 0;
    }

#define TQX_BENCH_ANSWER(Result, Name, Params, Args, ...)                                              \
    Result Name Params override {                                                                    \
        auto base = [&]() -> Result { return TQxBuilderServices::Name Args; };                        \
        auto answer = [&](auto&... args) -> Result { return ScriptedOr<Result>(#Name, base, args...); }; \
        return answer Args;                                                                          \
    }
#define TQX_BENCH_NONE(...)
    TQX_TAG_SERVICE_OPERATIONS(TQX_BENCH_ANSWER, TQX_BENCH_ANSWER, TQX_BENCH_NONE, TQX_BENCH_ANSWER, TQX_BENCH_NONE,
                               TQX_BENCH_NONE)
#undef TQX_BENCH_ANSWER
#undef TQX_BENCH_NONE
    // The quick-lookup forms the answers above leave out stay callable beside them.
    using TQxBuilderServices::RemoveFromQuickLookUpTable;

private:
    template <class T>
    static bool FillList(const std::any&, T&) {
        return false;
    }
    template <class T>
    static bool FillList(const std::any& answer, std::vector<T>& out) {
        const auto* list = std::any_cast<std::vector<T>>(&answer);
        if (list != nullptr) out.insert(out.end(), list->begin(), list->end());
        return list != nullptr;
    }
    template <class T>
    static const void* PointerOf(const T& a) {
        if constexpr (std::is_pointer_v<T>) return a;
        else return nullptr;
    }
    template <class... A>
    static const void* FirstPointer(const A&... args) {
        const void* first = nullptr;
        ((first = first != nullptr ? first : PointerOf(args)), ...);
        return first;
    }
    [[noreturn]] static void WrongEntityAnswer(const char* operation);

    template <class R, class Base, class... A>
    R ScriptedOr(const char* operation, Base& base, A&... args) {
        if (!m_entityAnswers.empty()) {
            const auto found = m_entityAnswers.find({operation, FirstPointer(args...)});
            if (found != m_entityAnswers.end() && found->first.second != nullptr) {
                Record(operation, args...);
                if constexpr (std::is_void_v<R>) {
                    if (!(FillList(found->second, args) || ...)) WrongEntityAnswer(operation);
                    return;
                } else {
                    if (const R* answer = std::any_cast<R>(&found->second)) return *answer;
                    WrongEntityAnswer(operation);
                }
            }
        }
        return base();
    }

    std::map<std::pair<std::string, const void*>, std::any> m_entityAnswers;
};

// The application's name service answering from a map (0 for entities it does not list).
class TQxMapNameBuilder : public KRVTQxEmbeddedNameBuilder {
public:
    std::map<const ENTITY*, KRVTQxEmbeddedName> names;
    // What GetEmbeddedNames reports.
    std::vector<KRVTQxEmbeddedName> reported;

    void GetEmbeddedNameInContext(KRVTQxEmbeddedName& out, ENTITY* entity, void* context) override;
    KRVTQxEmbeddedName GetEmbeddedName(ENTITY* entity) override;
    void GetEmbeddedNames(std::vector<KRVTQxEmbeddedName>& out) override;
};

// An extrusion of a closed profile of n straight edges (n >= 3; a regular polygon around
// (0.5, 0.5) in z = 0 whose first point is the origin, so n = 4 is the unit square) along
// a path of one edge from the origin to (0, 0, 1), as the kernel's extrusion leaves it for
// the builders: the profile wire (edges and vertices named by the sketch), the path wire,
// and the result body: n lateral faces, the start and end caps, n lateral edges, n top
// edges and n back vertices. Lateral face, lateral edge, top edge and back vertex i come
// from profile edge i or vertex i; profile edge i runs from vertex i to vertex i + 1.
//
// Embedded names (in `names`): with s the least power of ten that is at least 100 and at
// least n, profile edge i is s + 1 + i, profile vertex i is 2s + 1 + i and the path edge
// 3s + 1; all distinct and non-zero (the square: edges 101 to 104, vertices 201 to 204,
// path 301).
//
// Extrude() acts as the operation: every registered progenitor builder is asked for the
// carriers of the profile and path entities, then the annotations and the progenitor
// records an extrusion leaves are made from those carriers and recorded in the host for
// Context(). Building and extruding take time linear in n. Construct it with the host
// installed; destroy it before the host goes.
class TQxExtrudedPolygon {
public:
    explicit TQxExtrudedPolygon(std::size_t n);
    ~TQxExtrudedPolygon();
    TQxExtrudedPolygon(const TQxExtrudedPolygon&) = delete;
    TQxExtrudedPolygon& operator=(const TQxExtrudedPolygon&) = delete;

    // Gives every profile edge and vertex and the path edge the generated tag a sketch
    // gives it (a profile edge or vertex tag numbered by its embedded name), so that a
    // sweep's progenitor builder has something to carry. Call it before Extrude().
    void TagInputsAsSketch(const KRVTQxFeatureIdentifier& sketch);
    void Extrude(TQxBuilderHost& host);
    const void* Context() const { return this; }

    BODY* profileBody = nullptr;
    BODY* pathBody = nullptr;
    BODY* body = nullptr;
    std::vector<EDGE*> profileEdges;
    std::vector<VERTEX*> profileVertices;
    EDGE* pathEdge = nullptr;

    std::vector<FACE*> lateralFaces;
    FACE* startCap = nullptr;
    FACE* endCap = nullptr;
    std::vector<EDGE*> lateralEdges;
    std::vector<EDGE*> topEdges;
    std::vector<VERTEX*> backVertices;

    TQxMapNameBuilder names;
    KRV::modelling_step step;
    // The annotations, in the order the operation made them.
    std::vector<ENTITY*> annotations;
    // The first carrier each input got (null when no progenitor builder gave one).
    std::map<const ENTITY*, ATTRIB_TAG*> carriers;
};

// The extrusion of the unit square: profile edges 101 to 104, vertices 201 to 204, path 301.
class TQxExtrudedSquare : public TQxExtrudedPolygon {
public:
    TQxExtrudedSquare() : TQxExtrudedPolygon(4) {}
};

// A builder host installed and a history of its own, for one iteration of a benchmark;
// both go with the session.
struct TQxBenchSession {
    TQxBenchSession();
    ~TQxBenchSession();
    TQxBenchSession(const TQxBenchSession&) = delete;
    TQxBenchSession& operator=(const TQxBenchSession&) = delete;
    TQxBuilderHost* host = new TQxBuilderHost;
    HISTORY_STREAM* history = nullptr;
};
