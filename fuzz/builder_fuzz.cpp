// Runs the registered builders over operation results the bytes choose. Each input
// extrudes a polygon of 3 or 4 edges, with the carriers the progenitor builders it picks
// give while the extrusion runs, and then runs up to three builder passes on it. A pass
// hands its builder annotations or records picked from the operation's own and from
// made-up ones: nulls, entities of the wrong kind, repeats, annotations and records of
// other classes, empty and long lists; its scope, stage and naming version may be out of
// range, and a kernel call may fail inside it. After every
// pass the quick-lookup table must hold exactly the live names and every partition scope
// must be closed. The polygons are built once, in a history of their own; an input's
// changes are all undone at its end and the undone states given up, after which the table
// must hold the polygon's own names again and the kernel's heap and the callback
// allocator must hold what they held before. A byte past the last pass may first ask for
// the model to be torn down, after which the table must hold nothing of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "builders/facemod/TagBldrBlend.h"
#include "builders/facemod/TagBldrTaper.h"
#include "builders/facemod/TagBldrTaperReblend.h"
#include "builders/facemod/TagBldrTweakReblend.h"
#include "builders/facemod/TagBldrMidSurface.h"
#include "builders/facemod/TagBldrThickenSolid.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "builders/generative/FeatOrientAttribBuilder.h"
#include "builders/generative/SweepAnnoInfo.h"
#include "builders/generative/TagBldrExtBool.h"
#include "builders/generative/TagBldrLoft.h"
#include "builders/generative/TagBldrLoft02.h"
#include "builders/generative/TagBldrSweep.h"
#include "builders/generative/TagBldrSweepSdk.h"
#include "builders/sheetmetal/TagBldrBend.h"
#include "builders/split/TagBldrOvrinSplit.h"
#include "builders/sheetmetal/TagBldrCorner.h"
#include "builders/sheetmetal/TagBldrFlange.h"
#include "builders/sheetmetal/TagBldrFlangeBend.h"
#include "builders/split/TagBldrOvrinFreeform.h"
#include "builders/split/TagBldrXPartCopy.h"
#include "builders/split/TagBldrSlice.h"
#include "builders/split/TagBldrSliceS.h"
#include "builders/split/TagBldrContourMatch.h"
#include "attributes/ContourMatchAttrib.h"
#include "platform/geometry/PdGePlane.h"
#include "builders/sheetmetal/TagBldrUnfold.h"
#include "builders/facemod/TagBldrHollow.h"
#include "builders/facemod/TagBldrOffset.h"
#include "builders/facemod/TagBldrBoundaryPatch.h"
#include "builders/facemod/TagBldrDeleteFace.h"
#include "builders/facemod/TagBldrExtendSurf.h"
#include "builders/facemod/TagBldrKnit.h"
#include "builders/facemod/TagBldrMold.h"
#include "builders/facemod/TagBldrMoveFace.h"
#include "builders/facemod/TagBldrReplaceFace.h"
#include "builders/facemod/TagBldrRunOff.h"
#include "builders/body/TagBldrBoundingBoxBody.h"
#include "builders/body/TagBldrFillDrain.h"
#include "builders/body/TagBldrForeign.h"
#include "builders/body/TagBldrHole.h"
#include "builders/body/TagBldrPrimitiveBody.h"
#include "builders/sheetmetal/TagBldrBendPart.h"
#include "builders/sheetmetal/TagBldrLoftedFlange.h"
#include "builders/sheetmetal/TagBldrUnfoldBendLine.h"
#include "builders/generative/TagBldrEmboss.h"
#include "fuzz/FuzzHost.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/History.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/ZovAnno.h"
#include "testkit/BuilderBench.h"
#include "testkit/ModelNames.h"
#include "testkit/OrientBench.h"
#include "testkit/TableCheck.h"

namespace {

constexpr int c_injected = KRV_ERR_BAD_ARGUMENT;
constexpr int c_maxPasses = 3;

KRVTQxFeatureIdentifier Feature(std::initializer_list<std::uint32_t> nodes) {
    KRVTQxFeatureIdentifier id;
    for (std::uint32_t node : nodes) id.push_back(KRVTQxFeatureId(node, 0xFFFFFFFFu));
    return id;
}
// The sketch that named the profile, and the features a builder or a progenitor builder
// may work for: its own, the sketch, one extending the sketch, none.
const KRVTQxFeatureIdentifier& Sketch() {
    static const KRVTQxFeatureIdentifier sketch = Feature({7});
    return sketch;
}
KRVTQxFeatureIdentifier PickFeature(TQxFuzzBytes& in) {
    switch (in.Pick(4)) {
    case 0: return Feature({9});
    case 1: return Sketch();
    case 2: return Feature({7, 3});
    default: return KRVTQxFeatureIdentifier();
    }
}

// ---- what the operation made, and the pools a pass picks from

// An information record of a class the sweep's creators never make.
class ForeignAnnoInfo : public ZOV_ANNO::anno_info_base {
public:
    void delete_self() override { delete this; }
    bool is_equal(const ZOV_ANNO::anno_info_base* other) const override { return other == this; }
};

// A polygon an input starts from (profile, path and prism, with the sketch's tags on the
// profile and path or without), and the quick-lookup entries its names stand under.
struct Fixture {
    std::unique_ptr<TQxExtrudedPolygon> shape;
    std::vector<TQxRecordingHost::Entry> names;

    // Gives an input's host the polygon's entries (the sketch makes name tags only).
    void Register(TQxBuilderHost& host) const {
        for (const auto& [key, tag] : names)
            host.AddToQuickLookUpTable(key, static_cast<TQxNameTagAttrib*>(const_cast<void*>(tag)));
    }
};

// The polygons, built once in a history whose states are then forgotten, so that no undo
// reaches back past them. Never freed: every input leaves them as it found them.
class Fixtures {
public:
    Fixtures() {
        if (!api_create_history(m_stream).ok() || !api_set_default_history(m_stream).ok())
            TQxFuzzFail("no history stream");
        // The sketch's tags register with a host of their own while they are made.
        TQxBuilderHost host;
        TagUtil::set_tag_callbacks(&host);
        for (std::size_t size = 0; size < c_sizes; ++size) {
            for (bool sketch : {false, true}) {
                Fixture& f = m_fixtures[size][sketch];
                f.shape = std::make_unique<TQxExtrudedPolygon>(3 + size);
                if (f.shape->body == nullptr) TQxFuzzFail("the extruded polygon was not made");
                if (sketch) f.shape->TagInputsAsSketch(Sketch());
                f.names = TQxRegisteredNames({f.shape->body, f.shape->profileBody, f.shape->pathBody});
            }
        }
        TagUtil::set_tag_callbacks(nullptr);
        api_prune_history(m_stream, 0);
    }
    HISTORY_STREAM* Stream() const { return m_stream; }
    // The polygon of 3 or 4 edges, with the sketch's tags or without, as the bytes say.
    const Fixture& Pick(TQxFuzzBytes& in) const {
        const std::size_t size = in.Pick(c_sizes);
        return m_fixtures[size][in.Bit()];
    }

private:
    static constexpr std::size_t c_sizes = 2;
    HISTORY_STREAM* m_stream = nullptr;
    Fixture m_fixtures[c_sizes][2];
};

const Fixtures& TheFixtures() {
    static const Fixtures* fixtures = new Fixtures;
    return *fixtures;
}

class Operation {
public:
    // Starts from a polygon the bytes pick, its names given to the host.
    Operation(TQxFuzzBytes& in, TQxBuilderHost& host, const Fixtures& fixtures);
    // Everything the input did to the polygon, undone; the undone states given up, which
    // frees what they made; then the step and the polygon forget the operation.
    ~Operation() {
        // The data go before the entities they point into.
        m_data.clear();
        if (!api_undo(m_stream->undo_states(), m_stream).ok() || !api_discard_redo(m_stream).ok())
            TQxFuzzFail("the input's changes were not undone");
        shape->step.abandon();
        shape->annotations.clear();
        shape->carriers.clear();
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    const Fixture& fixture;
    TQxExtrudedPolygon* shape;

    std::vector<ENTITY*> Roots() const { return {shape->body, shape->profileBody, shape->pathBody}; }
    // Everything a builder may have named: the bodies, and the annotations and lists the
    // operation and the passes made, which a builder handed the wrong entity may name too.
    std::vector<ENTITY*> Named() const;
    // The operation's results, and the first record it left for each (null for none).
    const std::vector<ENTITY*>& Results() const { return m_results; }
    void* RecordOf(ENTITY* entity) const {
        const auto found = m_records.find(entity);
        return found == m_records.end() ? nullptr : found->second;
    }
    // The carriers a pass may pick: those a builder before it has not lost.
    void TakeStock();
    ENTITY* PickTopology(TQxFuzzBytes& in);
    // An entity for a role, a place or a list: mostly topology or a carrier, sometimes a
    // list of those, or null.
    ENTITY* PickEntity(TQxFuzzBytes& in);
    ENTITY* PickResult(TQxFuzzBytes& in) {
        return in.Pick(4) == 0 ? PickTopology(in) : m_results[in.Pick(m_results.size())];
    }
    // The input a carrier was made for (null when none of the operation's inputs has it).
    ENTITY* InputOf(const ENTITY* carrier) const;
    // Annotation data the pass hands out, kept until the operation goes.
    ZOV_ANNO::sweep_annotation_data* Keep(std::unique_ptr<ZOV_ANNO::sweep_annotation_data> data) {
        m_data.push_back(std::move(data));
        return m_data.back().get();
    }

private:
    std::vector<ENTITY*> m_results;
    std::map<const ENTITY*, void*> m_records;
    // Every kind of topology of the bodies, bodies and shells too, listed when a pass
    // first picks from it (builders change none).
    std::vector<ENTITY*> m_topology;
    std::vector<ENTITY*> m_carriers;
    std::vector<ENTITY*> m_lists;
    std::vector<std::unique_ptr<ZOV_ANNO::sweep_annotation_data>> m_data;
    HISTORY_STREAM* m_stream;
};

// The progenitor builders an operation may have registered while it ran.
using ProgenitorMaker = attrib_tag_callbacks* (*)(TQxFuzzBytes& in, KRVTQxEmbeddedNameBuilder* names);
template <bool FaceNames>
attrib_tag_callbacks* SweepProgenitors(TQxFuzzBytes&, KRVTQxEmbeddedNameBuilder* names) {
    return TQxTagBldrSweep::CreateProgenitorBldr(names, FaceNames);
}
template <TQxProgenitorBldrExtBool* (*Create)(KRVTQxEmbeddedNameBuilder*, const KRVTQxFeatureIdentifier&)>
attrib_tag_callbacks* ExtBoolProgenitors(TQxFuzzBytes& in, KRVTQxEmbeddedNameBuilder* names) {
    TQxProgenitorBldrExtBool* made = Create(names, PickFeature(in));
    TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(made, in.Usual({1, 0, 2}));
    return made;
}
const ProgenitorMaker c_progenitorBuilders[] = {
    &SweepProgenitors<false>,
    &SweepProgenitors<true>,
    &ExtBoolProgenitors<&TQxTagBldrExtBool::CreateProgenitorBldrForExtrude>,
    &ExtBoolProgenitors<&TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_00>,
    [](TQxFuzzBytes& in, KRVTQxEmbeddedNameBuilder* names) -> attrib_tag_callbacks* {
        const KRVTQxFeatureIdentifier feature = PickFeature(in);
        const bool skipStage0 = in.Bit();
        TQxProgenitorBldrExtBool* made =
            TQxTagBldrExtBool::CreateProgenitorBldrForRevolve_01(names, feature, skipStage0);
        TQxTagBldrExtBool::SetComputeStageForPrognitorBldr(made, in.Usual({0, 1, 2}));
        return made;
    },
    [](TQxFuzzBytes&, KRVTQxEmbeddedNameBuilder*) -> attrib_tag_callbacks* {
        return KRVTQxTagBuilder::CreateProgenitorBldr();
    },    [](TQxFuzzBytes&, KRVTQxEmbeddedNameBuilder* names) -> attrib_tag_callbacks* {
        return TQxTagBldrBlend::CreateProgenitorBldr(names);
    },
    [](TQxFuzzBytes&, KRVTQxEmbeddedNameBuilder* names) -> attrib_tag_callbacks* {
        return TQxTagBldrTaper::CreateProgenitorBldr(names);
    },
    [](TQxFuzzBytes&, KRVTQxEmbeddedNameBuilder* names) -> attrib_tag_callbacks* {
        return TQxTagBldrTaper_01::CreateProgenitorBldr(names);
    },
};

Operation::Operation(TQxFuzzBytes& in, TQxBuilderHost& host, const Fixtures& fixtures)
    : fixture(fixtures.Pick(in)), shape(fixture.shape.get()), m_stream(fixtures.Stream()) {
    fixture.Register(host);
    std::vector<attrib_tag_callbacks*> registered;
    for (std::size_t n = in.Pick(4); n > 0; --n) {
        const ProgenitorMaker make = c_progenitorBuilders[in.Pick(std::size(c_progenitorBuilders))];
        const bool failAllocation = in.Pick(8) == 7;
        KRV::test_fail_callback_allocation(failAllocation);
        attrib_tag_callbacks* made = make(in, &shape->names);
        KRV::test_fail_callback_allocation(false);
        if (failAllocation && made != nullptr) TQxFuzzFail("a progenitor builder was made without memory");
        KRVTQxTagBuilder::SetAttribTagCallbacks(made);
        registered.push_back(made);
    }
    shape->Extrude(host);
    // Carriers of the results and other entities too, as a boolean's second step asks.
    KRV::api_bracket([&] {
        for (std::size_t n = in.Pick(8); n > 0; --n) shape->step.consume(PickTopology(in));
    });
    for (attrib_tag_callbacks* made : registered) KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(made);

    const TQxExtrudedPolygon& s = *shape;
    m_results = {s.startCap, s.endCap};
    m_results.insert(m_results.end(), s.lateralFaces.begin(), s.lateralFaces.end());
    m_results.insert(m_results.end(), s.lateralEdges.begin(), s.lateralEdges.end());
    m_results.insert(m_results.end(), s.topEdges.begin(), s.topEdges.end());
    m_results.insert(m_results.end(), s.backVertices.begin(), s.backVertices.end());
    for (ENTITY* e : m_results) {
        std::vector<void*> records;
        host.GetProgenitors(s.Context(), e, records);
        if (!records.empty()) m_records[e] = records.front();
    }
}

void Operation::TakeStock() {
    m_carriers.clear();
    for (ATTRIB_TAG* c : shape->step.carriers())
        if (!c->is_lost()) m_carriers.push_back(c);
}

ENTITY* Operation::PickTopology(TQxFuzzBytes& in) {
    if (m_topology.empty()) {
        for (ENTITY* root : Roots()) {
            ENTITY_LIST list;
            get_topology(root, list);
            for (int i = 0; i < list.count(); ++i)
                if (list[i] != nullptr) m_topology.push_back(list[i]);
        }
    }
    return m_topology[in.Pick(m_topology.size())];
}

ENTITY* Operation::PickEntity(TQxFuzzBytes& in) {
    const std::size_t kind = in.Pick(8);
    if (kind == 7) return nullptr;
    if (kind <= 3 || (kind <= 5 && m_carriers.empty())) return PickTopology(in);
    if (kind <= 5) return m_carriers[in.Pick(m_carriers.size())];
    std::vector<ENTITY*> members;
    for (std::size_t n = in.Pick(5); n > 0; --n) {
        const bool topology = in.Bit() || m_carriers.empty();
        members.push_back(topology ? PickTopology(in) : m_carriers[in.Pick(m_carriers.size())]);
    }
    m_lists.push_back(shape->step.list(members));
    return m_lists.back();
}

std::vector<ENTITY*> Operation::Named() const {
    std::vector<ENTITY*> named = Roots();
    named.insert(named.end(), m_lists.begin(), m_lists.end());
    for (ANNOTATION* a : shape->step.annotations()) {
        named.push_back(a);
        for (int i = 0; i < a->role_count(); ++i)
            if (is_EE_LIST(a->entity(i))) named.push_back(a->entity(i));
    }
    return named;
}

ENTITY* Operation::InputOf(const ENTITY* carrier) const {
    for (const auto& [input, made] : shape->carriers)
        if (made != nullptr && made == carrier) return const_cast<ENTITY*>(input);
    return nullptr;
}

// A count: mostly a few, now and then a long list.
std::size_t Count(TQxFuzzBytes& in, std::size_t few, std::size_t many) {
    const std::uint8_t b = in.Byte();
    return b < 0xE0 ? b % (few + 1) : many + in.Pick(many);
}

// ---- made-up annotations and records

using AnnotationMaker = ANNOTATION* (*)(KRV::modelling_step&, const std::array<ENTITY*, 7>&);
template <class A>
ANNOTATION* MakeAnnotation(KRV::modelling_step& step, const std::array<ENTITY*, 7>& r) {
    return step.annotate<A>(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
}
const AnnotationMaker c_annotationClasses[] = {
    &MakeAnnotation<SWEEP_ANNO_EDGE_TOP>,  &MakeAnnotation<SWEEP_ANNO_EDGE_LAT>, &MakeAnnotation<SWEEP_ANNO_VERTEX_TOP>,
    &MakeAnnotation<SWEEP_ANNO_VERTEX_LAT>, &MakeAnnotation<SWEEP_ANNO_END_CAPS>, &MakeAnnotation<SWEEP_ANNOTATION>,
    &MakeAnnotation<SKIN_ANNO_LAT_FACE>,   &MakeAnnotation<BLEND_ANNO_EDGE>,     &MakeAnnotation<COPY_ANNOTATION>,
    &MakeAnnotation<REM_ANNO_EDGE>,        &MakeAnnotation<TWEAK_ANNO_FACE>,     &MakeAnnotation<IMPRINT_ANNOTATION>,
    &MakeAnnotation<SPLIT_ANNOTATION>,     &MakeAnnotation<RBI_ANNO_REVERSED_FACE>, &MakeAnnotation<SHADOW_TAPER_ANNO_FACE>,
};

using RecordMaker = void* (*)(KRV::modelling_step&, ProgenitorRecord::Places);
template <class R>
void* MakeRecord(KRV::modelling_step& step, ProgenitorRecord::Places places) {
    return step.record<R>(std::move(places));
}
const RecordMaker c_recordClasses[] = {
    &MakeRecord<SweepProgenitor>,     &MakeRecord<BoolProgenitor>,        &MakeRecord<SkinProgenitor>,
    &MakeRecord<BlendProgenitor>,     &MakeRecord<ReblendProgenitor>,     &MakeRecord<TaperProgenitor>,
    &MakeRecord<TweakProgenitor>,     &MakeRecord<ThickenProgenitor>,     &MakeRecord<MidsurfProgenitor>,
    &MakeRecord<NPatchProgenitor>,    &MakeRecord<AExtendSheetProgenitor>, &MakeRecord<BendProgenitor>,
    &MakeRecord<UnfoldProgenitor>,    &MakeRecord<GeomReplaceProgenitor>, &MakeRecord<ImportProgenitor>,
    &MakeRecord<SweepIntersectProgenitor>, &MakeRecord<TrimSheetProgenitor>, &MakeRecord<WeldProgenitor>,
};

std::int32_t PickNumber(TQxFuzzBytes& in) {
    return static_cast<std::int32_t>(in.Usual({0, 1, 2, 3, 0xFFFFFFFFu}));
}

ProgenitorRecord::Places PickPlaces(TQxFuzzBytes& in, Operation& op) {
    ProgenitorRecord::Places places;
    // Record types 6 to 21 are a sweep's roles; the others name nothing.
    places.type = static_cast<std::int32_t>(in.Usual({6, 7, 8, 9, 11, 14, 15, 16, 19, 21, 0, 5, 22}));
    for (std::size_t n = in.Pick(4); n > 0; --n) places.carriers.push_back(op.PickEntity(in));
    for (std::size_t n = Count(in, 3, 32); n > 0; --n) places.list.push_back(op.PickEntity(in));
    for (std::size_t n = in.Pick(4); n > 0; --n) places.numbers.push_back(PickNumber(in));
    return places;
}

// The kernel's data of an entity: what a creator of the sweep or of the extrusion records
// for it, a record of another class, no record, or no data at all.
ZOV_ANNO::progenitor_data* PickData(TQxFuzzBytes& in, Operation& op, ENTITY* usual) {
    const std::size_t kind = in.Pick(8);
    if (kind == 7) return nullptr;
    auto* data = new ZOV_ANNO::progenitor_data(PickNumber(in));
    if (kind == 6) data->set_anno_info_base(new ForeignAnnoInfo);
    if (kind >= 5) return data;
    ENTITY* entity = kind <= 2 && usual != nullptr ? usual : op.PickEntity(in);
    if (kind == 4) {
        TQxExtrude_progenitor_data_creator().create_progenitor_data(entity, data);
    } else {
        TQxSweep_progenitor_data_creator(&op.shape->names, in.Bit()).create_progenitor_data(entity, data);
    }
    return data;
}

// The annotation data of one result: its own record's code (the type less 5) and inputs,
// or any other code and inputs.
void* PickAnnotationData(TQxFuzzBytes& in, Operation& op, SweepProgenitor* own) {
    const bool asOwn = own != nullptr && in.Pick(4) != 3;
    // Codes 1 to 16 are a sweep's roles; the others name nothing.
    const std::int32_t type =
        asOwn ? own->get_type() - 5 : static_cast<std::int32_t>(in.Usual({1, 2, 3, 9, 10, 14, 0, 6, 17}));
    ENTITY* profileInput = asOwn ? op.InputOf(own->get_profile_progenitor()) : nullptr;
    ZOV_ANNO::progenitor_data* profile = PickData(in, op, profileInput);
    ZOV_ANNO::progenitor_data* path = PickData(in, op, op.shape->pathEdge);
    std::vector<ZOV_ANNO::progenitor_data*> extra;
    for (std::size_t n = Count(in, 2, 32); n > 0; --n) extra.push_back(PickData(in, op, nullptr));
    const int order = PickNumber(in);
    const int count = PickNumber(in);
    return op.Keep(std::make_unique<ZOV_ANNO::sweep_annotation_data>(type, profile, path, extra, order, count));
}

// ---- the builders

// What a builder is handed besides its settings.
enum class Inputs { eAnnotations, eRecords, eAnnotationData, eBodies };

// One pass: the builder's settings, read in this order, and what it reads.
struct Pass {
    Pass(TQxFuzzBytes& bytes, Operation& operation)
        : in(bytes), op(operation), scope(in.Usual({1, 2, 13, 0, 3, 5})), stage(in.Usual({1, 0, 2})),
          version(in.Usual({200, 0, 1, 100, 300})), feature(PickFeature(in)), capNumber(in.Usual({5, 0, 1})),
          extraFlag(in.Bit()), ribMask(in.Usual({0, 0xFFFFFFFFu, 0x10})), flag(in.Bit()),
          nullBuilder(in.Pick(16) == 15) {}

    template <class B>
    B* Builder(B& b) const {
        return nullBuilder ? nullptr : &b;
    }
    // One of the operation's bodies, or none.
    BODY* PickBody() {
        const std::size_t k = in.Pick(4);
        return k < 3 ? static_cast<BODY*>(op.Roots()[k]) : nullptr;
    }
    double Coordinate() {
        static const double values[] = {0, 1, -1, 0.5, 2, 1e-9, 1e9};
        return values[in.Pick(std::size(values))];
    }
    PdGePoint3d Point() {
        const double x = Coordinate(), y = Coordinate(), z = Coordinate();
        return {x, y, z};
    }
    PdGeVector3d Vector() {
        const PdGePoint3d p = Point();
        return {p.x, p.y, p.z};
    }
    template <class T>
    T* PickOf() {
        return dynamic_cast<T*>(op.PickEntity(in));
    }
    // The 01 builders' edge-face name set, which the application may fill before the pass.
    void MaybeEdgeFaceNames(TQxTagBldrSweep_01& b) {
        if (!in.Bit()) return;
        std::vector<ENTITY*> edges, faces;
        for (std::size_t n = in.Pick(6); n > 0; --n) edges.push_back(op.PickEntity(in));
        for (std::size_t n = in.Pick(6); n > 0; --n) faces.push_back(op.PickEntity(in));
        b.createEdgeFaceNameMap(edges, faces);
    }

    TQxFuzzBytes& in;
    Operation& op;
    const KRVTQ::KRVHVxTaggingScope scope;
    const KRVTQxComputeStageId stage;
    const std::uint32_t version;
    const KRVTQxFeatureIdentifier feature;
    const std::uint32_t capNumber;
    const bool extraFlag;
    const std::uint32_t ribMask;
    // The builder's switch: skip-copy for the booleans, profile positions for orientation.
    const bool flag;
    const bool nullBuilder;
    const void* context = nullptr;
    std::vector<ENTITY*> annotations;
};

template <class B>
bool RunRecordSweep(Pass& p, B& b) {
    p.MaybeEdgeFaceNames(b);
    b.SetNamingVersion(p.version);
    return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
}

template <class B>
bool RunExtBool(Pass& p) {
    B b(p.scope, p.feature, &p.op.shape->names, p.flag);
    b.SetComputeStage(p.stage);
    b.SetNamingVersion(p.version);
    return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
}

template <class B>
bool RunOrientSweep(Pass& p) {
    BODY* body = p.PickBody();
    BODY* profile = p.PickBody();
    B b(body, profile, p.flag);
    switch (p.in.Pick(5)) {
    case 0: {
        const PdGePoint3d centre = p.Point();
        const PdGeVector3d normal = p.Vector();
        const PdGeVector3d major = p.Vector();
        return B::s_SetFeatureOrientationCurve(p.Builder(b), centre, normal, major);
    }
    case 1: {
        const PdGePoint3d point = p.Point();
        return B::s_SetFeatureOrientationCurve(p.Builder(b), point, p.Vector());
    }
    case 2: return B::s_SetFeatureOrientationCurve(p.Builder(b), p.PickBody());
    case 3: return B::s_SetFeatureOrientationCurve(p.Builder(b), p.PickOf<EDGE>());
    default: {
        FACE* face = p.PickOf<FACE>();
        return B::s_SetFeatureOrientationCurve(p.Builder(b), face, p.Vector());
    }
    }
}

template <class B>
bool RunOrientLoft(Pass& p) {
    BODY* body = p.PickBody();
    BODY* profile = p.PickBody();
    const std::uint32_t start = p.in.Usual({0, 1, 2, 3});
    const std::uint32_t end = p.in.Usual({1, 2, 3, 0});
    B b(body, profile, start, end, p.flag);
    return B::s_SetFeatureOrientationCurve(p.Builder(b));
}

// The bend builders on the application's data: the wire step, the current name, the body
// step and the swept-face pass, one builder for all four.
template <class B>
bool RunBend(Pass& p) {
    KRVTQxBendTaggingData d;
    d.m_groupId = static_cast<std::int32_t>(p.in.Usual({1, 0, 7}));
    d.m_sideDirection = p.Vector();
    d.m_lateralDirection = p.Vector();
    d.m_secondLateralDirection = p.Vector();
    d.m_referencePoint = p.Point();
    d.m_trimExtensionKind = p.in.Usual({1, 2, 3, 4, 0});
    d.m_regionSelector = p.in.Usual({1, 2, 0});
    d.m_wireBody = p.PickBody();
    d.m_body = p.PickBody();
    d.m_otherBody = p.PickBody();
    d.m_profileNormal = p.Vector();
    d.m_backNormal = p.Vector();
    d.m_loopStartPoint = p.Point();
    d.m_markSmoothBendEdges = p.in.Bit();
    B b(p.in.Usual({18, 19, 20, 21, 22, 23, 25, 0}), p.feature, d, &p.op.shape->names);
    B* builder = p.Builder(b);
    bool ok = B::s_TagWireBody(builder);
    B::s_SetEmbeddedName(builder, p.PickOf<EDGE>());
    ok = B::s_TagBody(builder) && ok;
    return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(builder, p.context) && ok;
}

// The loft family: skin, split and copy annotations over picked entities whose inputs
// are often loft carriers of picked topology; then, as the application may, a section
// renamed, version 00 (with picked profile bodies) or 01, and a wire's break-up numbered.
bool RunLoft(Pass& p) {
    static const AnnotationMaker skin[] = {
        &MakeAnnotation<SKIN_ANNO_LAT_FACE>,   &MakeAnnotation<SKIN_ANNO_LAT_EDGE>, &MakeAnnotation<SKIN_ANNO_START_FACE>,
        &MakeAnnotation<SKIN_ANNO_END_FACE>,   &MakeAnnotation<SKIN_ANNO_START_EDGE>, &MakeAnnotation<SKIN_ANNO_END_EDGE>,
        &MakeAnnotation<SKIN_ANNO_START_VERTEX>, &MakeAnnotation<SKIN_ANNO_END_VERTEX>, &MakeAnnotation<SPLIT_ANNOTATION>,
        &MakeAnnotation<COPY_ANNOTATION>,
    };
    // The pass's own inputs are made before its failing call is armed (again, from the
    // bytes), as the other rows' are.
    KRV::test_clear_hooks();
    const outcome made = KRV::api_bracket([&] {
        TQxProgenitorBldrLoft carriers;
        for (std::size_t n = Count(p.in, 8, 32); n > 0; --n) {
            std::array<ENTITY*, 7> roles{};
            for (ENTITY*& r : roles)
                r = p.in.Bit() ? carriers.make_progenitor_tag(p.op.PickTopology(p.in)) : p.op.PickEntity(p.in);
            p.annotations.push_back(skin[p.in.Pick(std::size(skin))](p.op.shape->step, roles));
        }
    });
    if (!made.ok()) TQxFuzzFail("the loft annotations were not made:", made.info());
    const std::uint8_t failing = p.in.Byte();
    if ((failing & 0x80) != 0) KRV::test_fail_next_call(c_injected, failing & 0x3F);
    bool kept = true;
    if (p.in.Bit()) {
        std::vector<KRVTQxGenTag> edgeTags;
        kept = TQxTagBldrLoft::SetLoftWireTag(p.PickBody(), p.in.Usual({1, 2, 0, 0x12345}), p.version, edgeTags);
    }
    std::unique_ptr<TQxTagBldrLoft> b;
    if (p.in.Bit()) {
        BODY* start = p.PickBody();
        BODY* end = p.PickBody();
        b = std::make_unique<TQxTagBldrLoft_00>(p.scope, p.stage, p.feature, start, end, p.flag, p.extraFlag);
    } else {
        b = std::make_unique<TQxTagBldrLoft_01>(p.scope, p.stage, p.feature, p.flag, p.extraFlag);
    }
    b->SetNamingVersion(p.version);
    if (p.in.Bit()) {
        BODY* body = p.PickBody();
        kept = TQxTagBldrLoft::s_ProcessWireBreakUpData(p.Builder(*b), body != nullptr ? body->wire() : nullptr) && kept;
    }
    return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(*b), p.annotations) && kept;
}

// The blend builders: the annotation versions (root, 00, 01), and the record versions (02
// to 06, the later ones with or without a combined surface body).
template <class B>
bool RunBlend(Pass& p, B&& b) {
    b.SetNamingVersion(p.version);
    // The blend's application lists the operation's edges under the face kind too, so the
    // edge rules are reached; the other rows keep the plain listing.
    auto* host = dynamic_cast<TQxBuilderHost*>(TagUtil::get_tag_callbacks());
    if (host != nullptr) host->SetEdgesUnderFaceKind(true);
    const bool done = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
    if (host != nullptr) host->SetEdgesUnderFaceKind(false);
    return done;
}
bool RunBlendAnnotations(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    std::unique_ptr<TQxTagBldrBlend> b;
    switch (p.in.Pick(3)) {
    case 0: b = std::make_unique<TQxTagBldrBlend>(p.scope, p.feature, names); break;
    case 1: b = std::make_unique<TQxTagBldrBlend_00>(p.scope, p.feature, names); break;
    default: b = std::make_unique<TQxTagBldrBlend_01>(p.scope, p.feature, names); break;
    }
    b->SetNamingVersion(p.version);
    return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(*b), p.annotations);
}
bool RunBlendRecords(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    const std::size_t version = p.in.Pick(5);
    if (version == 0) return RunBlend(p, TQxTagBldrBlend_02(p.scope, p.feature, names));
    BODY* combined = p.PickBody();
    switch (version) {
    case 1: return RunBlend(p, TQxTagBldrBlend_03(p.scope, p.feature, names, combined));
    case 2: return RunBlend(p, TQxTagBldrBlend_04(p.scope, p.feature, names, combined));
    case 3: return RunBlend(p, TQxTagBldrBlend_05(p.scope, p.feature, names, combined));
    default: return RunBlend(p, TQxTagBldrBlend_06(p.scope, p.feature, names, combined));
    }
}
// The flange family: one of the three swept-face builders or the corner sculpt, then the
// name rewrites of a bent flange over picked bodies.
bool RunFlange(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    KRVTQxEmbeddedName edgeName(p.in.Usual({0, 7}));
    EDGE* edge = p.PickOf<EDGE>();
    bool ok = true;
    switch (p.in.Pick(4)) {
    case 0: {
        TQxTagBldrFlangeExtrude b(p.scope, p.feature, PickFeature(p.in), PickFeature(p.in), &edgeName);
        b.SetNamingVersion(p.version);
        TQxTagBldrFlangeExtrude::s_SetEmbeddedName(p.Builder(b), names, edge);
        ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
        break;
    }
    case 1: {
        TQxTagBldrSingleEdgeFlangeExtrude b(p.scope, p.feature, PickFeature(p.in), edge, edgeName, names);
        ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
        break;
    }
    case 2: {
        TQxTagBldrSingleEdgeFlangeBend b(p.scope, p.feature, PickFeature(p.in), p.in.Usual({1, 0}), edge, edgeName,
                                         names);
        ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
        break;
    }
    default: {
        TQxTagBldrCorner_01 b(p.scope, p.feature, names);
        b.SetNamingVersion(p.version);
        ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
        break;
    }
    }
    TQxTagBldrFlangeBend_01 bend(p.scope, PickFeature(p.in));
    BODY* body = p.PickBody();
    ok = bend.TagAllFacesAfterBend(p.PickBody(), body) && ok;
    if (p.in.Bit()) ok = TQxTagBldrFlangeExtrude::ResetSheetMetalEnumFlags(p.PickBody()) && ok;
    return ok;
}

// The taper's application tracks a picked face and edge under one index and puts a picked
// face on a side of a parting line, so the tapers find tilted faces and parting edges.
template <class T>
T* PickResultOf(Pass& p) {
    std::vector<T*> of;
    for (ENTITY* e : p.op.Results())
        if (auto* t = dynamic_cast<T*>(e)) of.push_back(t);
    return of.empty() ? nullptr : of[p.in.Pick(of.size())];
}
void TrackForTaper(Pass& p) {
    auto* host = dynamic_cast<TQxBuilderHost*>(TagUtil::get_tag_callbacks());
    if (host == nullptr) return;
    const int index = static_cast<int>(p.in.Usual({1, 2, 0}));
    if (FACE* face = PickResultOf<FACE>(p)) host->SetTaperTracked(face, index);
    if (EDGE* edge = PickResultOf<EDGE>(p)) host->SetTaperTracked(edge, index);
    if (FACE* face = PickResultOf<FACE>(p)) host->SetPartingLineSide(face, 1 + static_cast<int>(p.in.Pick(3)));
}
// A plane setting of a number, a face, both or neither.
TQxPlaneSetting PickPlaneSetting(Pass& p) {
    const std::uint32_t number = p.in.Bit() ? p.capNumber : 0;
    FACE* face = p.in.Bit() ? p.PickOf<FACE>() : nullptr;
    return {number, face};
}
bool RunTaperAnnotations(Pass& p) {
    TrackForTaper(p);
    TQxMapNameBuilder* names = &p.op.shape->names;
    std::unique_ptr<TQxTagBldrTaper> b;
    switch (p.in.Pick(3)) {
    case 0: b = std::make_unique<TQxTagBldrEdgeTaper>(p.scope, p.feature, names); break;
    case 1: {
        const TQxPlaneSetting plane = PickPlaneSetting(p);
        b = std::make_unique<TQxTagBldrPlaneTaper>(p.scope, p.feature, names, plane.number, plane.face);
        break;
    }
    default: b = std::make_unique<TQxTagBldrShadowTaper>(p.scope, p.feature, names); break;
    }
    b->SetNamingVersion(p.version);
    return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(*b), p.annotations);
}

// The thicken family on the pass's records and its own annotations (copy, split,
// reversed-face, split-vertex, tolerance and tweak ones whose roles are often thicken
// carriers of picked topology, and a few mid-surface records of such carriers): the
// carriers put on a picked face and taken away, then version 00's annotation pass
// (numbering what nothing named), version 01's progenitor pass (its annotation pass after
// it, as the application may run both), or the mid-surface pass, mostly in the scopes
// they act in.
bool RunThicken(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    static const AnnotationMaker thicken[] = {
        &MakeAnnotation<COPY_ANNOTATION>,        &MakeAnnotation<SPLIT_ANNOTATION>,
        &MakeAnnotation<RBI_ANNO_REVERSED_FACE>, &MakeAnnotation<SPLIT_VERTEX_ANNO_FACE>,
        &MakeAnnotation<REVERT_TOL_ANNO>,        &MakeAnnotation<TWEAK_ANNO_FACE>,
    };
    // As the loft row: the inputs first, then the failing call armed again from the bytes.
    KRV::test_clear_hooks();
    auto* host = dynamic_cast<TQxBuilderHost*>(TagUtil::get_tag_callbacks());
    const outcome made = KRV::api_bracket([&] {
        TQxProgenitorBldrThicken carriers(names);
        auto role = [&] {
            return p.in.Bit() ? carriers.make_progenitor_tag(p.op.PickTopology(p.in)) : p.op.PickEntity(p.in);
        };
        for (std::size_t n = Count(p.in, 8, 32); n > 0; --n) {
            std::array<ENTITY*, 7> roles{};
            for (ENTITY*& r : roles) r = role();
            p.annotations.push_back(thicken[p.in.Pick(std::size(thicken))](p.op.shape->step, roles));
        }
        for (std::size_t n = host != nullptr ? p.in.Pick(4) : 0; n > 0; --n) {
            ProgenitorRecord::Places places;
            for (std::size_t k = Count(p.in, 3, 8); k > 0; --k) places.list.push_back(role());
            ENTITY* e = p.op.PickResult(p.in);
            host->AddAnnotatedEntity(p.context, e);
            host->AddProgenitor(p.context, e, MakeRecord<MidsurfProgenitor>(p.op.shape->step, std::move(places)));
        }
    });
    if (!made.ok()) TQxFuzzFail("the thicken annotations were not made:", made.info());
    const std::uint8_t failing = p.in.Byte();
    if ((failing & 0x80) != 0) KRV::test_fail_next_call(c_injected, failing & 0x3F);
    const double offset = p.in.Bit() ? 0.5 : -1.0;
    BODY* body = p.PickBody();
    const std::size_t which = p.in.Pick(4);
    if (which == 3) {
        TQxTagBldrMidSurface b(p.in.Usual({33, 6, p.scope}), p.feature, names);
        b.SetNamingVersion(p.version);
        FACE* face = p.PickOf<FACE>();
        bool ok = TQxTagBldrMidSurface::s_AttachEmbeddedNameAttributes(p.Builder(b), face);
        ok = TQxTagBldrMidSurface::s_ProcessAnnotatedEntities(p.Builder(b), p.context, offset, body) && ok;
        return TQxTagBldrMidSurface::s_RemoveEmbeddedNameAttributes(p.Builder(b), face) && ok;
    }
    const std::uint32_t scope = p.in.Usual({6, 33, p.scope});
    const bool towards = p.in.Bit();
    const bool both = p.in.Bit();
    const bool fullScan = p.flag;
    std::unique_ptr<TQxTagBldrThickenSolid> b;
    if (which == 0) b = std::make_unique<TQxTagBldrThickenSolid>(scope, p.feature, names, towards, both, fullScan);
    else b = std::make_unique<TQxTagBldrThickenSolid_01>(scope, p.feature, names, towards, both, fullScan);
    b->SetNamingVersion(p.version);
    TQxTagBldrThicken* builder = p.Builder(*b);
    FACE* face = p.PickOf<FACE>();
    bool ok = TQxTagBldrThicken::s_AttachEmbeddedNameAttributes(builder, face);
    if (which != 0) ok = TQxTagBldrThicken::s_ProcessAnnotatedEntities(builder, p.context, offset, body, false) && ok;
    if (which != 1) ok = TQxTagBldrThicken::s_ProcessAnnotations(builder, p.annotations, offset, body, false) && ok;
    return TQxTagBldrThicken::s_RemoveEmbeddedNameAttributes(builder, face) && ok;
}

// The offset and hollow builders on the pass's annotations and their own (copy, split,
// tolerance, imprint, removal, tweak, extended-face and split-vertex ones whose roles are
// often embedded-name carriers of picked topology): an offset pass of either version in a
// picked strategy, with up to two input faces and the carriers put on a picked face and
// taken away around it, or a hollow pass over picked excluded, named and thick faces,
// mostly in the scopes they act in.
bool RunOffset(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    static const AnnotationMaker offset[] = {
        &MakeAnnotation<COPY_ANNOTATION>,        &MakeAnnotation<SPLIT_ANNOTATION>,
        &MakeAnnotation<REVERT_TOL_ANNO>,        &MakeAnnotation<IMPRINT_ANNOTATION>,
        &MakeAnnotation<REM_ANNO_EDGE>,          &MakeAnnotation<REM_ANNO_VERTEX>,
        &MakeAnnotation<TWEAK_ANNO_FACE>,        &MakeAnnotation<SHL_ANNO_EXTENDED_FACE>,
        &MakeAnnotation<SPLIT_VERTEX_ANNO_FACE>,
    };
    KRV::test_clear_hooks();
    const outcome made = KRV::api_bracket([&] {
        TQxProgenitorBldrThicken carriers(names);
        for (std::size_t n = Count(p.in, 8, 32); n > 0; --n) {
            std::array<ENTITY*, 7> roles{};
            for (ENTITY*& r : roles)
                r = p.in.Bit() ? carriers.make_progenitor_tag(p.op.PickTopology(p.in)) : p.op.PickEntity(p.in);
            p.annotations.push_back(offset[p.in.Pick(std::size(offset))](p.op.shape->step, roles));
        }
    });
    if (!made.ok()) TQxFuzzFail("the offset annotations were not made:", made.info());
    const std::uint8_t failing = p.in.Byte();
    if ((failing & 0x80) != 0) KRV::test_fail_next_call(c_injected, failing & 0x3F);
    std::vector<FACE*> faces;
    for (std::size_t n = p.in.Pick(3); n > 0; --n) faces.push_back(p.PickOf<FACE>());
    if (p.in.Bit()) {
        std::map<FACE*, double> thickness;
        std::vector<FACE*> excluded;
        std::vector<FACE*> named = {p.PickOf<FACE>()};
        for (FACE* f : faces) {
            thickness[f] = 0.25;
            (p.in.Bit() ? excluded : named).push_back(f);
        }
        TQxTagBldrHollow b(p.in.Usual({2, p.scope}), p.feature, thickness, 0.1, p.PickBody(), excluded, named, names);
        b.SetNamingVersion(p.version);
        return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), p.annotations);
    }
    const std::uint32_t scope = p.in.Usual({7, 9, p.scope});
    const bool useThicken = p.in.Bit();
    const bool towards = p.in.Bit();
    const bool both = p.in.Bit();
    std::unique_ptr<TQxTagBldrOffset> b;
    if (p.flag) b = std::make_unique<TQxTagBldrOffset_01>(scope, p.feature, names, towards, both, false);
    else b = std::make_unique<TQxTagBldrOffset>(scope, p.feature, names, towards, both, false);
    b->SetNamingVersion(p.version);
    TQxTagBldrThicken* builder = p.Builder(*b);
    FACE* face = p.PickOf<FACE>();
    bool ok = TQxTagBldrThicken::s_AttachEmbeddedNameAttributes(builder, face);
    ok = TQxTagBldrThicken::s_ProcessAnnotations(builder, p.annotations, 0.5, p.PickBody(), faces, useThicken) && ok;
    return TQxTagBldrThicken::s_RemoveEmbeddedNameAttributes(builder, face) && ok;
}

// The counter-numbered builders of bodies no operation annotated: a freeform body, or copied
// bodies with node ids (fewer, as many or more than bodies), over the operation's bodies or
// none; then the participants of a picked entity's first name (or of the entity itself).
bool RunCopiedBodies(Pass& p) {
    const std::uint32_t start = p.in.Usual({0, 10, 0xFFFFFFFEu});
    if (p.in.Bit()) {
        TQxTagBldrOvrinFreeform b(p.scope, p.feature, start, p.flag);
        bool ok = false;
        TQxTagBldrOvrinFreeform::s_Tag(p.Builder(b), p.PickBody(), ok);
        return ok;
    }
    std::vector<std::uint32_t> ids;
    for (std::size_t n = Count(p.in, 4, 8); n > 0; --n) ids.push_back(p.in.Usual({1, 2, 0, 7}));
    std::vector<BODY*> bodies;
    for (std::size_t n = Count(p.in, 3, 4); n > 0; --n) bodies.push_back(p.PickBody());
    TQxTagBldrXPartCopy b(p.scope, p.feature, start, ids, p.flag);
    std::uint32_t counter = 0;
    bool ok = TQxTagBldrXPartCopy::s_Tag(p.Builder(b), bodies, counter);
    if (p.in.Bit()) {
        ENTITY* e = p.op.PickEntity(p.in);
        ENTITY* name = p.in.Bit() ? TQxNameTagAttrib::FindOn(e) : e;
        ok = TQxTagBldrXPartCopy::s_SwitchParticipantIds(name, ids) && ok;
    }
    return ok;
}

// The registered builders, one row each: a later family adds its row here.
struct BuilderRow {
    const char* name;
    Inputs inputs;
    // The record class the family reads (records only).
    RecordMaker ownRecord;
    // Makes the builder from the pass's settings and calls its entry point.
    bool (*run)(Pass& p);
};

// The body builders the application calls directly, one picked per pass, over one of the
// operation's bodies or none: the hole builders (in any scope) and their statics, the
// primitive, bounding-box, foreign and fill/drain builders, and a combine on a picked entity.
bool RunBodyBuilders(Pass& p) {
    BODY* body = p.PickBody();
    const std::uint32_t start = p.in.Usual({0, 10, 0xFFFFFFFEu});
    switch (p.in.Pick(7)) {
    case 0: {
        std::unique_ptr<TQxTagBldrHole> b;
        switch (p.in.Pick(3)) {
        case 0: b = std::make_unique<TQxTagBldrDrillHole>(p.scope, p.feature); break;
        case 1: b = std::make_unique<TQxTagBldrCtBoreHole>(p.scope, p.feature); break;
        default: b = std::make_unique<TQxTagBldrCtSinkHole>(p.scope, p.feature); break;
        }
        const bool ok = TQxTagBldrHole::s_Tag(p.Builder(*b), body);
        return TQxTagBldrHole::s_AddCenterPointNumber(body, start) && ok;
    }
    case 1: return TQxTagBldrPunchToolHole::TagPunchToolFace(p.PickOf<FACE>(), start);
    case 2: {
        std::vector<std::uint32_t> ids;
        for (std::size_t n = Count(p.in, 3, 8); n > 0; --n) ids.push_back(p.in.Usual({1, 2, 0, 7}));
        TQxTagBldrPrimitiveBody b(p.scope, p.feature, start, ids, p.flag, p.extraFlag);
        std::uint32_t counter = 0;
        bool ok = TQxTagBldrPrimitiveBody::s_Tag(p.Builder(b), std::vector<BODY*>{body, p.PickBody()}, counter);
        if (p.in.Bit()) ok = TQxTagBldrPrimitiveBody::s_ChangeFeatIds({body}, p.feature, ids) && ok;
        return ok;
    }
    case 3: {
        TQxTagBldrBoundingBoxBody b(p.scope, p.feature, start);
        bool kept = false;
        TQxTagBldrBoundingBoxBody::s_Tag(p.Builder(b), body, kept);
        return kept;
    }
    case 4: {
        TQxTagBldrForeign b(p.scope, p.feature);
        return TQxTagBldrForeign::s_Tag(p.Builder(b), body, p.flag ? &b : nullptr);
    }
    case 5: {
        std::unique_ptr<TQxTagBldrFillDrain> b;
        switch (p.in.Pick(3)) {
        case 0: b = std::make_unique<TQxTagBldrFillDrain>(p.scope, p.feature); break;
        case 1: b = std::make_unique<TQxTagBldrFillDrain_01>(p.scope, p.feature); break;
        default: b = std::make_unique<TQxTagBldrFillDrain_02>(p.scope, p.feature); break;
        }
        if (p.flag) return TQxTagBldrFillDrain::s_TagGeometryLimitEntity(p.Builder(*b), body, start);
        return TQxTagBldrFillDrain::s_TagTopologyLimitEntity(p.Builder(*b), body);
    }
    default: {
        ENTITY* e = p.in.Pick(8) == 7 ? nullptr : p.op.PickTopology(p.in);
        const std::uint32_t node = p.in.Usual({1, 0, 7});
        if (!p.flag) return TQxTagBldrCombine::s_CreateAttribsForVersionZero(e, node, p.feature);
        return TQxTagBldrCombine::s_CreateAttribsForVersionAboveZero(e, node, p.feature, p.extraFlag);
    }
    }
}

// The split builders (00 to 03, and the freeform split's triples): split carriers and
// name carriers on picked entities, in imprints of its own beside the picked annotations,
// then one or two passes of one builder (a second pass ranks old and new together, or runs
// after the first is undone). The imprints are the row's own (an injected failure may roll
// back the bracket that makes them, which frees them: so they hold no list the step would
// keep), lost again at its end.
bool RunSplit(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    std::vector<ENTITY*> triples;
    std::vector<ENTITY*> imprints;
    const outcome made = KRV::api_bracket([&] {
        for (std::size_t n = Count(p.in, 4, 16); n > 0; --n) {
            ENTITY* toolOn = p.op.PickTopology(p.in);
            ENTITY* blankOn = p.op.PickTopology(p.in);
            const auto kind = static_cast<KRVTQxSplitProgenitorId::EEntityType>(p.in.Pick(4));
            auto* edge = dynamic_cast<EDGE*>(p.op.PickTopology(p.in));
            ENTITY* tool = new TQxAttribTagSplitProgenitor(toolOn, KRVTQxSplitProgenitorId(KRVTQxEmbeddedName(p.in.Pick(3)), kind),
                                                           p.in.Bit() && edge != nullptr ? edge->geometry() : nullptr,
                                                           nullptr, p.in.Bit());
            ENTITY* blank = new TQxAttribTagEmbeddedName(blankOn, KRVTQxEmbeddedName(1 + p.in.Pick(3)));
            imprints.push_back(new IMPRINT_ANNOTATION(tool, blank, p.op.PickTopology(p.in)));
            triples.insert(triples.end(), {p.op.PickTopology(p.in), blankOn, toolOn});
        }
    });
    if (!made.ok()) return false;
    std::vector<ENTITY*> annotations = p.annotations;
    annotations.insert(annotations.end(), imprints.begin(), imprints.end());
    CURVE* toolCurve = nullptr;
    if (auto* edge = p.in.Bit() ? p.PickOf<EDGE>() : nullptr) toolCurve = edge->geometry();
    std::unique_ptr<TQxTagBldrSplit> b;
    std::vector<BODY*> bodies;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    TQxTagBldrOvrinSplit* freeform = nullptr;
    switch (p.in.Pick(5)) {
    case 0: b = std::make_unique<TQxTagBldrSplit>(p.scope, p.feature, toolCurve, names); break;
    case 1: b = std::make_unique<TQxTagBldrSplit_01>(p.scope, p.feature, toolCurve, names); break;
    case 2: b = std::make_unique<TQxTagBldrSplit_02>(p.scope, p.feature, toolCurve, names); break;
    case 3: b = std::make_unique<TQxTagBldrSplit_03>(p.scope, p.feature, toolCurve, names); break;
    default:
        b = std::make_unique<TQxTagBldrOvrinSplit>(p.scope, p.feature, toolCurve, names, bodies, faces, edges, vertices);
        freeform = static_cast<TQxTagBldrOvrinSplit*>(b.get());
        break;
    }
    b->SetNamingVersion(p.version);
    bool kept = true;
    HISTORY_STREAM* stream = api_get_default_history();
    for (std::size_t pass = 1 + p.in.Pick(2); pass > 0; --pass) {
        api_note_state();
        const int states = stream->undo_states();
        if (freeform != nullptr)
            kept = TQxTagBldrOvrinSplit::s_ProcessEntities(p.Builder(*freeform), {}, triples, triples) && kept;
        else
            kept = KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(*b), annotations) && kept;
        // The first pass undone (only when it changed something: else the undo would take
        // the model's last state): the second must touch nothing the undo took back.
        if (pass > 1 && p.in.Bit()) {
            api_note_state();
            if (stream->undo_states() > states) api_undo(1);
        }
    }
    // The harness clears the failure hook after the row; the imprints must go regardless.
    KRV::test_clear_hooks();
    KRV::api_bracket([&] {
        for (ENTITY* a : imprints) a->lose();
    });
    return kept;
}

// The slice family: slice carriers (a picked edge's curve or none, some with their status
// bits set) and contour-match marks of any kind on picked entities, in imprints of its
// own beside the picked annotations; then one of the slice builder (scope 1, 15 or the
// pass's), the contour imprint (16), slice-S on a picked entity or body, or the wire-body
// builder (17) over picked entities, twice over for the last (a second call must start
// from empty groups). The imprints are lost again at its end, as the split row's are.
bool RunSlice(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    std::vector<ENTITY*> imprints;
    std::vector<ENTITY*> picked;
    const outcome made = KRV::api_bracket([&] {
        for (std::size_t n = Count(p.in, 4, 16); n > 0; --n) {
            auto* edge = dynamic_cast<EDGE*>(p.op.PickTopology(p.in));
            CURVE* curve = p.in.Bit() && edge != nullptr ? edge->geometry() : nullptr;
            auto id = [&] {
                return KRVTQxSliceProgenitorId(KRVTQxEmbeddedName(p.in.Pick(3)),
                                               static_cast<KRVTQxSliceProgenitorId::EEntityType>(p.in.Pick(4)));
            };
            auto* a = new TQxAttribTagSliceProgenitor(p.op.PickTopology(p.in), id(), curve, p.in.Bit() ? curve : nullptr);
            if (p.in.Bit()) a->set_state(1 + static_cast<int>(p.in.Pick(3)));
            auto* b = new TQxAttribTagSliceProgenitor(p.op.PickTopology(p.in), id(), p.in.Bit() ? curve : nullptr, nullptr);
            KRVTQxGenTag tag;
            tag.SetProfilePathDumTag(p.in.Pick(3), p.in.Pick(3), p.in.Bit() ? 0x1 : 0x2);
            new TQxContourMatchAttrib(p.op.PickTopology(p.in), p.in.Pick(6), tag, KRVTQxEmbeddedName(p.in.Pick(3)));
            imprints.push_back(new IMPRINT_ANNOTATION(p.in.Bit() ? static_cast<ENTITY*>(a) : b, b, p.op.PickTopology(p.in)));
            picked.push_back(p.op.PickTopology(p.in));
        }
    });
    if (!made.ok()) return false;
    std::vector<ENTITY*> annotations = p.annotations;
    annotations.insert(annotations.end(), imprints.begin(), imprints.end());
    bool kept = true;
    switch (p.in.Pick(4)) {
    case 0: {
        TQxTagBldrSlice b(p.in.Bit() ? 1 : p.in.Bit() ? 15 : p.scope, p.feature, names);
        kept = KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), annotations);
        break;
    }
    case 1: {
        TQxTagBldrContourMatchImprint b(p.in.Bit() ? 16 : p.scope, p.feature, names);
        kept = KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), annotations);
        break;
    }
    case 2: {
        TQxTagBldrSliceS b(p.in.Bit() ? 1 : p.scope, p.feature, names);
        b.SetNamingVersion(p.version);
        KRVProgenitorData blank, tool;
        blank.m_entity = p.op.PickTopology(p.in);
        blank.m_kindFlag = p.in.Pick(2);
        blank.m_parameter = p.Coordinate();
        tool.m_nodeId = p.in.Pick(3);
        tool.m_order = static_cast<std::uint16_t>(p.in.Pick(3));
        ENTITY* target = p.in.Bit() ? static_cast<ENTITY*>(p.PickBody()) : p.op.PickTopology(p.in);
        kept = TQxTagBldrSliceS::s_TagEntity(p.Builder(b), target, blank, tool);
        break;
    }
    default: {
        TQxTagBldrContourMatchWireBodies b(p.in.Bit() ? 17 : p.scope, p.feature, names);
        const PdGePlane plane(p.Point(), PdGeVector3d(0, 0, 1));
        for (int call = 0; call < 2; ++call)
            kept = TQxTagBldrContourMatchWireBodies::s_Tag(p.Builder(b), picked, p.PickBody(), p.Point(), p.Point(),
                                                           p.in.Bit() ? &plane : nullptr) &&
                   kept;
        break;
    }
    }
    KRV::test_clear_hooks();
    KRV::api_bracket([&] {
        for (ENTITY* a : imprints) a->lose();
    });
    return kept;
}

// The face-edit builders: one record pass (move face, run-off, extend surface, boundary
// patch 01, mold) or one of the direct calls on picked faces (core and cavity, delete face,
// knit, open edges, intersect vertices).
bool RunFaceEdit(Pass& p) {
    TQxMapNameBuilder* names = &p.op.shape->names;
    std::vector<FACE*> faces;
    for (std::size_t n = p.in.Pick(4); n > 0; --n)
        if (auto* f = p.PickOf<FACE>()) faces.push_back(f);
    auto records = [&p](auto&& b) {
        b.SetNamingVersion(p.version);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
    };
    switch (p.in.Pick(12)) {
    case 0: return records(TQxTagBldrMoveFace(p.scope, p.feature));
    case 1: return records(TQxTagBldrRunOffSurface(p.scope, p.feature));
    case 2: return records(TQxTagBldrExtendSurf(p.scope, p.feature, names));
    case 3: return records(TQxTagBldrBoundaryPatch_01(p.scope, p.feature, names, p.capNumber));
    case 4: return records(TQxTagBldrMold(p.scope, p.feature, names));
    case 5:
        TQxTagBldrMold::s_TagCoreCavity(p.flag, p.PickBody(), p.feature);
        return true;
    case 6: {
        TQxTagBldrDFTagAdjEdges edges(p.scope, p.feature, names);
        TQxTagBldrDFTagAdjFaces adjacent(p.scope, p.feature);
        return TQxTagBldrDeleteFace::s_Tag(p.flag ? p.Builder(edges) : static_cast<TQxTagBldrDeleteFace*>(p.Builder(adjacent)), faces);
    }
    case 7:
    case 8: {
        std::unique_ptr<TQxTagBldrKnit> b;
        switch (p.in.Pick(4)) {
        case 0: b = std::make_unique<TQxTagBldrKnit>(p.scope, p.feature); break;
        case 1: b = std::make_unique<TQxTagBldrKnit_01>(p.scope, p.feature); break;
        case 2: b = std::make_unique<TQxTagBldrKnit_02>(p.scope, p.feature); break;
        default: b = std::make_unique<TQxTagBldrKnit_03>(p.scope, p.feature); break;
        }
        const std::vector<ENTITY*> edited(faces.begin(), faces.end());
        return TQxTagBldrKnit::s_TagEditedEntities(p.Builder(*b), edited) &&
               TQxTagBldrKnit::s_TagAdjacentEdges(p.Builder(*b), faces) &&
               TQxTagBldrKnit::s_TagOpenEdges(p.Builder(*b), p.PickBody());
    }
    case 9: {
        KRVTQxFeatureIdentifier feature = p.feature;
        TQxTagBldrBoundaryPatch root(p.scope, p.feature, names);
        TQxTagBldrBoundaryPatch_01 patch(p.scope, p.feature, names, p.capNumber);
        TQxTagBldrBoundaryPatch* b = p.flag ? static_cast<TQxTagBldrBoundaryPatch*>(&patch) : &root;
        return TQxTagBldrBoundaryPatch::s_TagBoundaryPatchFace(p.Builder(*b), feature, p.op.PickTopology(p.in), p.capNumber);
    }
    case 10: {
        // The row feeds records, so the replace face's annotations are made here, among the pass's own.
        static const AnnotationMaker replaced[] = {
            &MakeAnnotation<REPLACE_FACE_EXTEND_ANNO>, &MakeAnnotation<REPLACE_FACE_INCOMING_FACE_ANNO>,
            &MakeAnnotation<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>, &MakeAnnotation<INTR_ANNO_REVERSED_FACE>};
        std::vector<ENTITY*> annotations = p.annotations;
        for (std::size_t n = p.in.Pick(6); n > 0; --n) {
            std::array<ENTITY*, 7> roles{};
            for (ENTITY*& r : roles) r = p.op.PickEntity(p.in);
            annotations.push_back(replaced[p.in.Pick(std::size(replaced))](p.op.shape->step, roles));
        }
        TQxTagBldrReplaceFace b(p.scope, p.in.Pick(2) == 0 ? 1 : 3, p.feature);
        b.SetNamingVersion(p.version);
        return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), annotations);
    }
    default:
        return TQxTagBldrBoundaryPatch_01::s_TagIntersectVertices(p.feature, faces.empty() ? nullptr : faces.front(),
                                                                 p.capNumber);
    }
}

// The family's made-up records: a bend record, or by the low bit of the picked type a skin
// record of one of the lofted flange's types (6 to 13) or of one outside them.
void* MakeBendPartFamilyRecord(KRV::modelling_step& step, ProgenitorRecord::Places places) {
    if (places.type % 2 == 0) return MakeRecord<BendProgenitor>(step, std::move(places));
    static constexpr std::int32_t c_skinTypes[] = {6, 7, 8, 9, 10, 11, 12, 13, 22};
    places.type = c_skinTypes[(places.list.size() + 4 * places.numbers.size()) % std::size(c_skinTypes)];
    return MakeRecord<SkinProgenitor>(step, std::move(places));
}

// The bend-part builders over bend records; the bend lines on picked entities (any kind
// where an edge, vertex or face is asked for); the lofted flange's pass over the regions
// and intervals of picked entities, then its wire and tag statics.
bool RunBendPartFamily(Pass& p) {
    TQxMapNameBuilder* names = p.in.Bit() ? &p.op.shape->names : nullptr;
    auto faces = [&] {
        std::vector<FACE*> out;
        for (std::size_t n = p.in.Pick(4); n > 0; --n) out.push_back(p.PickOf<FACE>());
        return out;
    };
    switch (p.in.Pick(4)) {
    case 0: {
        bool side = p.in.Bit();
        std::vector<PdGePoint3d> points;
        for (std::size_t n = p.in.Pick(3); n > 0; --n) points.push_back(p.Point());
        std::unique_ptr<TQxTagBldrBendPart> b;
        if (p.in.Bit()) b = std::make_unique<TQxTagBldrBendPart>(p.scope, p.feature, p.flag, &side, points);
        else b = std::make_unique<TQxTagBldrBendPart_01>(p.scope, p.feature, p.flag, &side, points);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(*b), p.context);
    }
    case 1: {
        TQxTagBldrUnfoldBendLine b(p.scope, p.feature, names);
        EDGE* line = p.PickOf<EDGE>();
        bool ok = p.in.Bit() ? TQxTagBldrUnfoldBendLine::s_TagBendCenterline(p.Builder(b), faces(), line)
                             : TQxTagBldrUnfoldBendLine::s_TagBendExtent(p.Builder(b), p.PickOf<EDGE>(), line);
        if (p.in.Bit()) ok = TQxTagBldrUnfoldBendLine::s_TagTrimmedWireBody(p.PickBody()) && ok;
        return ok;
    }
    case 2: {
        using V1 = TQxTagBldrUnfoldBendLine_01;
        V1 b(p.scope, p.feature, names);
        V1* builder = p.Builder(b);
        EDGE* line = p.PickOf<EDGE>();
        VERTEX* first = p.PickOf<VERTEX>();
        VERTEX* second = p.PickOf<VERTEX>();
        const KRVTQxFeatureIdentifier id = PickFeature(p.in);
        KRVTQxGenTag t;
        t.SetProfilePathDumTag(p.in.Usual({1, 0}), p.in.Usual({2, 0}), p.in.Usual({0, 4}));
        switch (p.in.Pick(6)) {
        case 0: return V1::s_TagBendCenterline(builder, faces(), first, second, faces(), faces(), line);
        case 1: return V1::s_TagBendExtent(builder, p.PickOf<EDGE>(), first, second, p.PickOf<FACE>(), p.PickOf<FACE>(), line);
        case 2: return V1::s_TagCosmeticCenterline(builder, id, t, t, t, line, first, second, p.flag);
        case 3: return V1::s_TagCosmeticExtent(builder, id, t, t, t, line, first, second, p.flag, p.extraFlag);
        case 4: return V1::s_TagRollCenterline(builder, id, first, second, p.PickOf<FACE>(), p.PickOf<FACE>(), line, p.flag);
        default: return V1::s_TagRollExtent(builder, {p.PickOf<EDGE>(), p.PickOf<EDGE>()}, first, second, faces(), faces(), line);
        }
    }
    default: {
        TQxTagBldrLoftedFlange b(p.scope, p.stage, p.feature, names, PickFeature(p.in));
        int regions[4] = {};
        for (std::size_t n = p.in.Pick(8); n > 0; --n) {
            ENTITY* e = p.op.PickEntity(p.in);
            TQxTagBldrLoftedFlange::InsertToRegionMap(p.Builder(b), e, &regions[p.in.Pick(4)]);
            TQxTagBldrLoftedFlange::InsertToIntervalTable(p.Builder(b), e, PdGeInterval(p.Coordinate(), p.Coordinate()));
        }
        bool ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
        BODY* body = p.PickBody();
        std::vector<KRVTQxGenTag> edgeTags;
        if (body != nullptr && body->wire() != nullptr)
            ok = TQxTagBldrLoftedFlange::SetLoftWireTag(body->wire(), p.in.Usual({1, 7}), p.version, edgeTags) && ok;
        ENTITY* e = p.op.PickEntity(p.in);
        KRVTQxGenTag t;
        t.SetProfilePathDumTag(p.in.Usual({1, 3}), 1, 0);
        if (p.in.Bit()) TQxTagBldrLoftedFlange::CreateGenTagAttrib(p.feature, e, t);
        else TQxTagBldrLoftedFlange::CreateOrderedGenTagAttrib(p.feature, e, edgeTags);
        return ok;
    }
    }
}

// An annotation the row owns: not tied to the step (a rolled-back bracket frees it), lost
// again at the row's end.
using OwnAnnotationMaker = ANNOTATION* (*)(const std::array<ENTITY*, 7>&);
template <class A>
ANNOTATION* NewOwnAnnotation(const std::array<ENTITY*, 7>& r) {
    return new A(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
}

// One of the emboss steps, mostly in the emboss's own scope: the imprint's marking or its
// pass, the thicken, the sweep, the replacement at the pass's stage, or the final strip.
// Beside the picked annotations it makes its own (replacement, reversed-face, imprint,
// split and tweak ones) whose roles are often emboss carriers of picked topology, or name
// carriers with random low state bits.
bool RunEmboss(Pass& p) {
    static const OwnAnnotationMaker emboss[] = {
        &NewOwnAnnotation<REPLACE_FACE_EXTEND_ANNO>, &NewOwnAnnotation<REPLACE_FACE_INCOMING_FACE_ANNO>,
        &NewOwnAnnotation<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>, &NewOwnAnnotation<INTR_ANNO_REVERSED_FACE>,
        &NewOwnAnnotation<IMPRINT_ANNOTATION>, &NewOwnAnnotation<SPLIT_ANNOTATION>,
        &NewOwnAnnotation<TWEAK_ANNO_FACE>,
    };
    TQxMapNameBuilder* carrierNames = &p.op.shape->names;
    std::vector<ENTITY*> own;
    const outcome made = KRV::api_bracket([&] {
        TQxProgenitorBldrEmbossImprint imprint(carrierNames);
        TQxProgenitorBldrEmbossThicken thicken(carrierNames);
        auto role = [&]() -> ENTITY* {
            switch (p.in.Pick(4)) {
            case 0: return imprint.make_progenitor_tag(p.op.PickTopology(p.in));
            case 1: return thicken.make_progenitor_tag(p.op.PickTopology(p.in));
            case 2: {
                auto* carrier = new TQxAttribTagEmbeddedName(p.op.PickTopology(p.in), KRVTQxEmbeddedName(p.in.Pick(3)));
                carrier->set_state(static_cast<int>(p.in.Pick(4)));
                return carrier;
            }
            // No step list: an injected failure may roll this bracket back, which would free
            // a list the operation keeps.
            default: return p.in.Bit() ? p.op.PickTopology(p.in) : nullptr;
            }
        };
        for (std::size_t n = Count(p.in, 8, 32); n > 0; --n) {
            std::array<ENTITY*, 7> roles{};
            for (ENTITY*& r : roles) r = role();
            own.push_back(emboss[p.in.Pick(std::size(emboss))](roles));
        }
    });
    if (!made.ok()) return false;
    std::vector<ENTITY*> annotations = p.annotations;
    annotations.insert(annotations.end(), own.begin(), own.end());
    const KRVTQ::KRVHVxTaggingScope scope = p.in.Bit() ? 12 : p.scope;
    KRVTQxEmbeddedNameBuilder* names = p.in.Pick(4) != 3 ? carrierNames : nullptr;
    auto run = [&] {
        switch (p.in.Pick(6)) {
        case 0: {
            std::vector<EDGE*> edges;
            TQxTagBldrEmbossImprint b(scope, p.feature, names, edges);
            ENTITY* entity = p.op.PickTopology(p.in);
            return TQxTagBldrEmbossImprint::s_SetAnnotations(p.Builder(b), entity, p.op.PickTopology(p.in));
        }
        case 1: {
            std::vector<EDGE*> edges;
            TQxTagBldrEmbossImprint b(scope, p.feature, names, edges);
            return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), annotations);
        }
        case 2: {
            TQxTagBldrEmbossThicken b(scope, p.feature, names, p.capNumber);
            return TQxTagBldrThicken::s_ProcessAnnotations(p.Builder(b), annotations, 0.5, p.PickBody(), p.flag);
        }
        case 3: {
            TQxTagBldrEmbossSweep b(p.scope, p.feature, p.capNumber);
            return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), annotations);
        }
        case 4: {
            TQxTagBldrEmbossReplaceFace b(scope, p.in.Usual({1, 3, 2}), p.feature);
            return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), annotations);
        }
        default: return TQxTagBldrEmbossImprint::s_StripAttribTags(p.PickBody());
        }
    };
    const bool kept = run();
    // As the split row: the harness clears the failure hook after the row, and the own
    // annotations must go regardless.
    KRV::test_clear_hooks();
    KRV::api_bracket([&] {
        for (ENTITY* a : own) a->lose();
    });
    return kept;
}

const BuilderRow c_builders[] = {
    {"sweep annotations", Inputs::eAnnotations, nullptr,
     [](Pass& p) {
         TQxTagBldrSweep b(p.scope, p.feature, p.capNumber, p.extraFlag, p.ribMask, &p.op.shape->names);
         b.SetNamingVersion(p.version);
         return KRVTQxTagBuilder::s_ProcessAnnotations(p.Builder(b), p.annotations);
     }},
    {"sweep 01", Inputs::eRecords, &MakeRecord<SweepProgenitor>,
     [](Pass& p) {
         TQxTagBldrSweep_01 b(p.scope, p.feature, &p.op.shape->names, p.capNumber, p.extraFlag, p.ribMask);
         return RunRecordSweep(p, b);
     }},
    {"sweep 02", Inputs::eRecords, &MakeRecord<SweepProgenitor>,
     [](Pass& p) {
         TQxTagBldrSweep_02 b(p.scope, p.feature, &p.op.shape->names, p.extraFlag, p.ribMask);
         return RunRecordSweep(p, b);
     }},
    {"sweep annotation data", Inputs::eAnnotationData, nullptr,
     [](Pass& p) {
         TQxTagBldrSweep_SDK b(p.scope, p.feature, &p.op.shape->names, p.extraFlag, p.ribMask);
         return RunRecordSweep(p, b);
     }},
    {"extruded boolean 00", Inputs::eRecords, &MakeRecord<BoolProgenitor>, &RunExtBool<TQxTagBldrExtBool_00>},
    {"extruded boolean 01", Inputs::eRecords, &MakeRecord<BoolProgenitor>, &RunExtBool<TQxTagBldrExtBool_01>},
    {"orientation sweep", Inputs::eBodies, nullptr, &RunOrientSweep<TQxFeatOrientAttribBldrSweep>},
    {"orientation sweep 01", Inputs::eBodies, nullptr, &RunOrientSweep<TQxFeatOrientAttribBldrSweep_01>},
    {"orientation loft", Inputs::eBodies, nullptr, &RunOrientLoft<TQxFeatOrientAttribBldrLoft>},
    {"orientation loft 01", Inputs::eBodies, nullptr, &RunOrientLoft<TQxFeatOrientAttribBldrLoft_01>},
    {"bend 01", Inputs::eRecords, &MakeRecord<SweepProgenitor>, &RunBend<TQxTagBldrBend_01>},
    {"loft", Inputs::eAnnotations, nullptr, &RunLoft},
    {"blend annotations", Inputs::eAnnotations, nullptr, &RunBlendAnnotations},
    {"blend records", Inputs::eRecords, &MakeRecord<BlendProgenitor>, &RunBlendRecords},
    {"split", Inputs::eAnnotations, nullptr, &RunSplit},
    {"flange", Inputs::eRecords, &MakeRecord<SweepProgenitor>, &RunFlange},
    {"taper 01", Inputs::eRecords, &MakeRecord<TaperProgenitor>,
     [](Pass& p) {
         TrackForTaper(p);
         TQxMapNameBuilder* names = &p.op.shape->names;
         // The plain constructor, or a plane setting.
         if (!p.flag) return RunBlend(p, TQxTagBldrTaper_01(p.scope, p.feature, names));
         const TQxPlaneSetting plane = PickPlaneSetting(p);
         return RunBlend(p, TQxTagBldrTaper_01(p.scope, p.feature, names, plane.number, plane.face));
     }},
    {"taper annotations", Inputs::eAnnotations, nullptr, &RunTaperAnnotations},
    {"thicken and mid-surface", Inputs::eRecords, &MakeRecord<ThickenProgenitor>, &RunThicken},
    {"copied and freeform bodies", Inputs::eBodies, nullptr, &RunCopiedBodies},
    {"loft 02", Inputs::eRecords, &MakeRecord<SkinProgenitor>,
     [](Pass& p) {
         // Up to three sections, any of them missing: fewer than two is no loft at all.
         std::vector<BODY*> sections;
         for (std::size_t n = p.in.Pick(4); n > 0; --n) sections.push_back(p.PickBody());
         TQxTagBldrLoft_02 b(p.scope, p.stage, p.feature, sections, p.flag, p.extraFlag);
         b.SetNamingVersion(p.version);
         return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
     }},
    {"unfold geometry replacement", Inputs::eRecords, &MakeRecord<GeomReplaceProgenitor>,
     [](Pass& p) {
         TQxTagBldrUnfoldGeomRepl b(p.scope, p.feature, &p.op.shape->names);
         b.SetNamingVersion(p.version);
         return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(p.Builder(b), p.context);
     }},
    {"slice", Inputs::eAnnotations, nullptr, &RunSlice},
    {"offset and hollow", Inputs::eAnnotations, nullptr, &RunOffset},
    {"reblend", Inputs::eRecords, &MakeRecord<ReblendProgenitor>,
     [](Pass& p) {
         // The tweak reblend, or the taper reblend with its sub-builders (plane setting picked).
         TrackForTaper(p);
         TQxMapNameBuilder* names = &p.op.shape->names;
         if (!p.flag) return RunBlend(p, TQxTagBldrTweakReblend(p.scope, p.feature, names));
         TQxTagBldrTaperReblend b(p.scope, p.feature, names, nullptr);
         const TQxPlaneSetting plane = PickPlaneSetting(p);
         b.InitializeSubFeatureUtilities(p.scope, 0, p.feature, names, names, plane.number, plane.face);
         return RunBlend(p, b);
     }},
    {"face edits", Inputs::eRecords, &MakeRecord<AExtendSheetProgenitor>, &RunFaceEdit},
    {"body builders", Inputs::eBodies, nullptr, &RunBodyBuilders},
    {"bend part, bend lines and lofted flange", Inputs::eRecords, &MakeBendPartFamilyRecord, &RunBendPartFamily},
    {"emboss", Inputs::eAnnotations, nullptr, &RunEmboss},
};

// ---- a pass's inputs

void PickAnnotations(Pass& p) {
    const std::vector<ENTITY*>& own = p.op.shape->annotations;
    if (p.in.Bit()) p.annotations = own;
    for (std::size_t n = Count(p.in, 8, 64); n > 0; --n) {
        const std::size_t kind = p.in.Pick(8);
        if (kind <= 3 && !own.empty()) {
            p.annotations.push_back(own[p.in.Pick(own.size())]);
        } else if (kind == 4) {
            std::array<ENTITY*, 7> roles{};
            const AnnotationMaker make = c_annotationClasses[p.in.Pick(std::size(c_annotationClasses))];
            for (ENTITY*& r : roles) r = p.op.PickEntity(p.in);
            p.annotations.push_back(make(p.op.shape->step, roles));
        } else if (kind == 5 && !p.annotations.empty()) {
            p.annotations.push_back(p.annotations[p.in.Pick(p.annotations.size())]);
        } else {
            p.annotations.push_back(kind == 6 ? nullptr : p.op.PickEntity(p.in));
        }
    }
}

// The results (and other entities) the pass's context lists, each with its records: its
// own, another's, none, null, or made-up ones of the family's class or any other.
void PickRecords(Pass& p, TQxBuilderHost& host, const BuilderRow& row) {
    // Every result as the operation made it, first, or only the picked entities.
    const bool asMade = !p.in.Bit();
    const std::size_t more = Count(p.in, 6, 32);
    const std::vector<ENTITY*>& results = p.op.Results();
    const std::size_t made = asMade ? results.size() : 0;
    for (std::size_t k = 0; k < made + more; ++k) {
        ENTITY* e = k < made ? results[k] : p.op.PickResult(p.in);
        host.AddAnnotatedEntity(p.context, e);
        void* own = p.op.RecordOf(e);
        auto* ownSweep = own != nullptr ? progenitor_cast<SweepProgenitor>(own) : nullptr;
        const std::size_t records = k < made ? 1 : Count(p.in, 3, 64);
        for (std::size_t r = 0; r < records; ++r) {
            void* record = nullptr;
            if (row.inputs == Inputs::eAnnotationData) {
                if (p.in.Pick(8) != 7) record = PickAnnotationData(p.in, p.op, ownSweep);
            } else {
                const std::size_t kind = p.in.Pick(8);
                if (kind <= 2) {
                    record = own;
                } else if (kind == 3) {
                    record = p.op.RecordOf(p.op.PickResult(p.in));
                } else if (kind <= 5) {
                    record = row.ownRecord(p.op.shape->step, PickPlaces(p.in, p.op));
                } else if (kind == 6) {
                    const RecordMaker make = c_recordClasses[p.in.Pick(std::size(c_recordClasses))];
                    record = make(p.op.shape->step, PickPlaces(p.in, p.op));
                }
            }
            host.AddProgenitor(p.context, e, record);
        }
    }
}

void CheckTable(const TQxBuilderHost& host, const Operation& op, const char* step) {
    const std::string after = std::string(" after ") + step;
    const std::vector<TQxRecordingHost::Entry> names = TQxRegisteredNames(op.Named());
    if (!TQxTableHolds(host, names))
        TQxFuzzFail("the table differs from the live names" + after, host.TableDifference(names));
    if (host.OpenPartitions() != 0) TQxFuzzFail("a partition scope stayed open" + after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixtures& fixtures = TheFixtures();
    const TQxFuzzHeap heap;
    TQxFuzzBytes in(data, size);
    auto* host = new TQxBuilderHost;
    TagUtil::set_tag_callbacks(host);
    int partition = 0;
    host->SetPartitionToken(&partition);
    const std::vector<TQxRecordingHost::Entry>* names = nullptr;
    {
        Operation op(in, *host, fixtures);
        names = &op.fixture.names;
        int contexts[c_maxPasses];
        for (int k = 0; k < c_maxPasses && in.More(); ++k) {
            const BuilderRow& row = c_builders[in.Pick(std::size(c_builders))];
            Pass pass(in, op);
            pass.context = &contexts[k];
            op.TakeStock();
            const outcome made = KRV::api_bracket([&] {
                if (row.inputs == Inputs::eAnnotations) PickAnnotations(pass);
                if (row.inputs == Inputs::eRecords || row.inputs == Inputs::eAnnotationData)
                    PickRecords(pass, *host, row);
            });
            if (!made.ok()) TQxFuzzFail("the pass's inputs were not made:", made.info());
            const std::uint8_t failing = in.Byte();
            if ((failing & 0x80) != 0) KRV::test_fail_next_call(c_injected, failing & 0x3F);
            try {
                row.run(pass);
            } catch (const std::exception& e) {
                TQxFuzzFail(std::string("an entry point raised: ") + row.name, e.what());
            }
            KRV::test_clear_hooks();
            CheckTable(*host, op, row.name);
        }
        // A byte past the last pass may ask for the model to be torn down as an
        // application would (the operation's entities, then the bodies, each in a kernel
        // call), before all is undone.
        if ((in.Byte() & 1) != 0) {
            op.shape->step.finish();
            KRV::api_bracket([&] {
                for (ENTITY* root : op.Roots()) root->lose();
            });
            CheckTable(*host, op, "the teardown");
        }
    }
    if (!TQxTableHolds(*host, *names))
        TQxFuzzFail("the table differs from the polygon's names once the input is undone",
                    host->TableDifference(*names));
    TagUtil::delete_tag_callbacks();
    heap.ExpectBack();
    return 0;
}
