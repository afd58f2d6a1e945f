/*
 * Gives the application null-tolerant access to naming attributes and to the topology that carries
 * them, and attaches body-split, reversed-face, orientation and contour-match attributes. Work
 * passed to TQxView::Change or Mutate runs in one API bracket, and a failure there is rolled back.
 * GiveFeatureOrientationCurve and the two profile-curve setters open only a partition and leave
 * the bracket to their caller. Functions that fill a vector append to it, so earlier entries stay.
 */
#include "access/krvtq_NameUtil.h"

#include <algorithm>
#include <map>

#include "access/AttribViews.h"
#include "attributes/BodySplitTagAttrib.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "access/FeatureOrientationViews.h"
#include "attributes/ContourMatchAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "name/ChangePolicy.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/CornerTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/FlangeTagAttrib.h"
#include "access/FaceModViews.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/Debug.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "platform/sibling/HvServices.h"

namespace {

// The attributes of an entity's own chain, in chain order.
void AddOwnAttribs(const ENTITY* entity, ENTITY_LIST& into) {
    // The entity must not be null; callers test it or take it from a list.
    for (ATTRIB* a = entity->attrib(); a != nullptr; a = a->next()) into.add(a);
}
void AddOwnAttribs(const ENTITY_LIST& entities, ENTITY_LIST& into) {
    // The walk's position is kept in the list itself, so it is rewound first, and the same list
    // cannot be walked by two nested loops.
    entities.init();
    while (ENTITY* e = entities.next()) AddOwnAttribs(e, into);
}
void AppendList(const ENTITY_LIST& list, std::vector<ENTITY*>& out) {
    list.init();
    while (ENTITY* e = list.next()) out.push_back(e);
}

// The query of a null-safe accessor: null (or the default) for null.
template <class T, class F>
auto IfNotNull(T* p, F&& f) -> decltype(f(*p)) {
    // The empty parentheses value-initialise the result type: a null pointer for the topology
    // getters, false for the sense tests.
    return p == nullptr ? decltype(f(*p))() : f(*p);
}

template <class T>
T* ByLevel1Type(ENTITY* e, int type) {
    // Compares the type at derivation level 1, so an entity of a class derived from T matches too
    // and the static cast holds.
    return e != nullptr && e->identity(1) == type ? static_cast<T*>(e) : nullptr;
}

// Shared by both allocations in MakeVertex, which pass its address to the kernel's operator new.
int s_vertexAllocIndex = 0;

} // namespace

// ---- naming attributes

void KRVTQxNameUtil::PrependFeatureTag(TQxTagAttrib* attrib, const KRVTQxFeatureTag& tag) {
    // With no result to return, a null attribute or a failed bracket goes unreported.
    TQxView::Mutate(attrib, [&](TQxTagAttrib& a) { a.PrependFeatureTag(tag); });
}

bool KRVTQxNameUtil::UnPrependFeatureTag(TQxTagAttrib* attrib, const KRVTQxFeatureTag& tag) {
    // Carries the attribute's own answer out of the lambda; it stays false when attrib is null,
    // because the lambda then never runs.
    bool removed = false;
    TQxView::Mutate(attrib, [&](TQxTagAttrib& a) { removed = a.UnPrependFeatureTag(tag); });
    return removed;
}

// A null entity is answered as false before the sibling module is asked.
bool KRVTQxNameUtil::StripAttribs(ENTITY* entity, int level, int type) {
    if (entity == nullptr) return false;
    // The true that follows says that the strip was asked for, not that it removed anything.
    KRV_HV::api_hv_strip_attribs(entity, level, type);
    return true;
}

bool KRVTQxNameUtil::StripTQxAttribs(ENTITY* entity) {
    return StripAttribs(entity, GetAttribTQxLevel(), GetAttribTQxType());
}

bool KRVTQxNameUtil::StripAttribsExceptNameTagAttribs(BODY* body) {
    if (body == nullptr) return false;
    // The first level and type pair names the class to strip, the second the name tags to keep.
    KRV_HV::api_hv_strip_attribs_except(body, GetAttribTQxLevel(), GetAttribTQxType(), TQxNameTagAttrib::c_level,
                                        TQxNameTagAttrib::s_typeNumber);
    return true;
}

bool KRVTQxNameUtil::LoseEntity(ENTITY* entity) {
    // The entity is lost through the kernel and not deleted, so the bracket can bring it back on a
    // roll-back. The mark views lose their attributes through here as well.
    return TQxView::Mutate(entity, [](ENTITY& e) { e.lose(); });
}

bool KRVTQxNameUtil::GetAllAttribs(BODY* body, std::vector<ENTITY*>& attribs) {
    if (body == nullptr) return false;
    // Faces have a list of their own while edges and vertices share one, so the attributes come
    // out as those of faces, then edges, then vertices. Attributes on the body itself are not
    // gathered.
    ENTITY_LIST faces, others, result;
    api_get_faces(body, faces);
    api_get_edges(body, others);
    api_get_vertices(body, others);
    AddOwnAttribs(faces, result);
    AddOwnAttribs(others, result);
    AppendList(result, attribs);
    return true;
}

// False only for a null array. Null slots are skipped, and a count of 0 answers true with nothing
// appended.
bool KRVTQxNameUtil::GetAllAttribs(int count, FACE** faces, std::vector<ENTITY*>& attribs) {
    if (faces == nullptr) return false;
    ENTITY_LIST edges, vertices, result;
    for (int i = 0; i < count; ++i) {
        if (faces[i] == nullptr) continue;
        api_get_edges(faces[i], edges);
        api_get_vertices(faces[i], vertices);
        // Face attributes go in during the loop and those of edges and vertices after it, so the
        // attributes of all given faces come first.
        AddOwnAttribs(faces[i], result);
    }
    AddOwnAttribs(edges, result);
    AddOwnAttribs(vertices, result);
    AppendList(result, attribs);
    return true;
}

// Looks at the face's own chain only, not at its edges or vertices. True does not mean that a
// match was found.
bool KRVTQxNameUtil::GetSpecifiedAttribs(FACE* face, int level, int type, std::vector<ENTITY*>& attribs) {
    if (face == nullptr) return false;
    for (ATTRIB* a = face->attrib(); a != nullptr; a = a->next())
        if (a->identity(level) == type) attribs.push_back(a);
    return true;
}

ATTRIB* KRVTQxNameUtil::GetAttrib(ENTITY* entity) { return KRVTQxAttrib_xs::GetAttrib(entity); }
ATTRIB* KRVTQxNameUtil::NextAttrib(ATTRIB* attrib) { return KRVTQxAttrib_xs::GetNextAttrib(attrib); }
int KRVTQxNameUtil::GetAttribTQxType() { return ATTRIB_TQx::s_typeNumber; }

ATTRIB_GEN_NAME* KRVTQxNameUtil::FindAttribGenName(ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    // The two -1 arguments leave the deeper type levels open, so an attribute of a class derived
    // from ATTRIB_GEN_NAME, such as ATTRIB_GEN_INTEGER, is found too.
    return static_cast<ATTRIB_GEN_NAME*>(find_attrib(entity, ATTRIB_GENERIC_TYPE, ATTRIB_GEN_NAME_TYPE, -1, -1));
}

ATTRIB_GEN_NAME* KRVTQxNameUtil::ToAttribGenName(ENTITY* entity) { return dynamic_cast<ATTRIB_GEN_NAME*>(entity); }

const char* KRVTQxNameUtil::GetName(ATTRIB_GEN_NAME* attrib) {
    return attrib == nullptr ? nullptr : attrib->name();
}

// A stored -1 cannot be told from a null attribute by this answer.
int KRVTQxNameUtil::GetValue(ATTRIB_GEN_INTEGER* attrib) { return attrib == nullptr ? -1 : attrib->value(); }

// The cast gives null for a name attribute that holds no integer, which then answers -1 like a
// null one.
int KRVTQxNameUtil::GetValue(ATTRIB_GEN_NAME* attrib) { return GetValue(dynamic_cast<ATTRIB_GEN_INTEGER*>(attrib)); }

// Two null or non-integer attributes are not equal here, whereas comparing their GetValue results
// would find -1 on both sides.
bool KRVTQxNameUtil::EqualValue(ATTRIB_GEN_NAME* a, ATTRIB_GEN_NAME* b) {
    auto* x = dynamic_cast<ATTRIB_GEN_INTEGER*>(a);
    auto* y = dynamic_cast<ATTRIB_GEN_INTEGER*>(b);
    return x != nullptr && y != nullptr && x->value() == y->value();
}

// ---- sheet-metal face predicates

bool KRVTQxNameUtil::IsEntityCornerSculptFace(ENTITY* entity) {
    return is_face(entity) && TQxCornerSculptTagAttrib::FindOn(entity) != nullptr;
}

bool KRVTQxNameUtil::IsEntityFlangeFarFace(ENTITY* entity) {
    if (!is_face(entity)) return false;
    const TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindOn(entity);
    return flange != nullptr && flange->IsFarFace();
}

bool KRVTQxNameUtil::IsEntityCylindricalBendFace(ENTITY* entity) {
    if (!is_face(entity)) return false;
    // A flange tag decides alone: once the face has one, its bend tag is not consulted, even if
    // the flange answer is false.
    if (const TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindOn(entity)) {
        constexpr std::uint32_t bendBits = KRVTQxGenTag::c_sheetMetal | KRVTQxGenTag::c_smfBend;
        // Both bits must be set. With c_smfBend alone the masked value is just c_smfBend, which
        // differs from bendBits, so the answer is false.
        return (flange->GetProgenitor().GetGenTag().GetFlags() & bendBits) == bendBits;
    }
    // Reached only without a flange tag; region type and side type must then both match.
    const TQxBendTagAttrib* bend = TQxBendTagAttrib::FindOn(entity);
    return bend != nullptr && bend->GetProgenitor().GetRegionType() == KRVTQxBendProgenitorId::eBendRegion &&
           bend->GetProgenitor().GetSideType() == KRVTQxBendProgenitorId::ESideType(2);
}

// ---- topology and geometry

VERTEX* KRVTQxNameUtil::CoEdgeStartVertex(COEDGE* c) { return IfNotNull(c, [](COEDGE& x) { return x.start(); }); }
VERTEX* KRVTQxNameUtil::CoEdgeEndVertex(COEDGE* c) { return IfNotNull(c, [](COEDGE& x) { return x.end(); }); }
COEDGE* KRVTQxNameUtil::CoEdgeOfEdge(EDGE* e) { return IfNotNull(e, [](EDGE& x) { return x.coedge(); }); }
EDGE* KRVTQxNameUtil::EdgeOfCoEdge(COEDGE* c) { return IfNotNull(c, [](COEDGE& x) { return x.edge(); }); }
VERTEX* KRVTQxNameUtil::EdgeStartVertex(EDGE* e) { return IfNotNull(e, [](EDGE& x) { return x.start(); }); }
VERTEX* KRVTQxNameUtil::EdgeEndVertex(EDGE* e) { return IfNotNull(e, [](EDGE& x) { return x.end(); }); }
CURVE* KRVTQxNameUtil::EdgeGeometry(const EDGE* e) { return IfNotNull(e, [](const EDGE& x) { return x.geometry(); }); }
SURFACE* KRVTQxNameUtil::FaceGeometry(FACE* f) { return IfNotNull(f, [](FACE& x) { return x.geometry(); }); }
APOINT* KRVTQxNameUtil::VertexGeometry(const VERTEX* v) {
    return IfNotNull(v, [](const VERTEX& x) { return x.geometry(); });
}
LOOP* KRVTQxNameUtil::LoopOfFace(FACE* f) { return IfNotNull(f, [](FACE& x) { return x.loop(); }); }
LOOP* KRVTQxNameUtil::LoopOfCoEdge(COEDGE* c) { return IfNotNull(c, [](COEDGE& x) { return x.loop(); }); }
COEDGE* KRVTQxNameUtil::LoopStartCoEdge(LOOP* l) { return IfNotNull(l, [](LOOP& x) { return x.start(); }); }
COEDGE* KRVTQxNameUtil::NextCoEdge(COEDGE* c) { return IfNotNull(c, [](COEDGE& x) { return x.next(); }); }
LOOP* KRVTQxNameUtil::NextLoop(LOOP* l) { return IfNotNull(l, [](LOOP& x) { return x.next(); }); }
// A null coedge is neither forward nor reversed, so this is not simply the opposite of
// IsCoEdgeSenseReversed.
bool KRVTQxNameUtil::IsCoEdgeSenseForward(COEDGE* c) {
    return IfNotNull(c, [](COEDGE& x) { return x.sense() == FORWARD; });
}
bool KRVTQxNameUtil::IsCoEdgeSenseReversed(COEDGE* c) {
    return IfNotNull(c, [](COEDGE& x) { return x.sense() == REVERSED; });
}

bool KRVTQxNameUtil::IsFace(ENTITY* e) { return TagUtil::entity_is_face(e); }
bool KRVTQxNameUtil::IsEdge(ENTITY* e) { return TagUtil::entity_is_edge(e); }
bool KRVTQxNameUtil::IsVertex(ENTITY* e) { return TagUtil::entity_is_vertex(e); }
// This and the next two are checked downcasts: an entity of another kind gives null.
FACE* KRVTQxNameUtil::ToFace(ENTITY* e) { return ByLevel1Type<FACE>(e, FACE_TYPE); }
EDGE* KRVTQxNameUtil::ToEdge(ENTITY* e) { return ByLevel1Type<EDGE>(e, EDGE_TYPE); }
VERTEX* KRVTQxNameUtil::ToVertex(ENTITY* e) { return ByLevel1Type<VERTEX>(e, VERTEX_TYPE); }
ENTITY* KRVTQxNameUtil::ToEntity(BODY* b) { return b; }
ENTITY* KRVTQxNameUtil::ToEntity(EDGE* e) { return e; }
ENTITY* KRVTQxNameUtil::ToEntity(FACE* f) { return f; }
ENTITY* KRVTQxNameUtil::ToEntity(VERTEX* v) { return v; }

ENTITY* KRVTQxNameUtil::GetOwner(ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    ENTITY* owner = nullptr;
    // The owner is handed out only when the call succeeded, whatever it may have written before
    // failing.
    return api_get_owner(entity, owner).ok() ? owner : nullptr;
}

bool KRVTQxNameUtil::FaceGeometryIsCone(FACE* face) {
    SURFACE* s = FaceGeometry(face);
    // The kernel describes a cylinder as a cone without taper, so a cylindrical face answers true
    // as well.
    return s != nullptr && s->equation().type() == cone_type;
}

bool KRVTQxNameUtil::GetConeCenterAndNormal(FACE* face, double& cx, double& cy, double& cz, double& nx, double& ny,
                                            double& nz) {
    // This test also proves that the geometry is not null and that its equation is a cone, which
    // the unchecked cast below relies on. The outputs stay untouched when it fails.
    if (!FaceGeometryIsCone(face)) return false;
    const ellipse& base = static_cast<const cone&>(face->geometry()->equation()).base();
    // The normal of the base ellipse gives the axis direction; it is scaled to length 1 before it
    // is handed out.
    const KRV::vector3d n = base.normal().unit();
    cx = base.centre().x();
    cy = base.centre().y();
    cz = base.centre().z();
    nx = n.x();
    ny = n.y();
    nz = n.z();
    return true;
}

// Takes over the curve: after true, the caller's pointer must not be used again. This is the plain
// geometry class and not the model entity CURVE, which goes by use counts.
bool KRVTQxNameUtil::DeleteCurve(const curve* c) {
    if (c == nullptr) return false;
    delete c;
    return true;
}

void KRVTQxNameUtil::get_body_faces(BODY* body, std::vector<FACE*>& faces) {
    if (body == nullptr) return;
    ENTITY_LIST list;
    api_get_faces(body, list);
    list.init();
    while (ENTITY* f = list.next()) faces.push_back(static_cast<FACE*>(f));
}

// Builds the full face list to count it; a null body leaves that list empty and gives 0.
std::uint64_t KRVTQxNameUtil::get_num_of_faces(BODY* body) {
    std::vector<FACE*> faces;
    get_body_faces(body, faces);
    return faces.size();
}

VERTEX* KRVTQxNameUtil::MakeVertex(const PdGePoint3d& point) {
    VERTEX* made = nullptr;
    // Point and vertex are made in one bracket, so a failure leaves neither behind.
    const bool ok = TQxView::Change([&] {
        auto* at = new (1, __FILE__, __LINE__, &s_vertexAllocIndex) APOINT(KRV::position(point.x, point.y, point.z));
        made = new (1, __FILE__, __LINE__, &s_vertexAllocIndex) VERTEX(at);
    });
    // The pointer may already be set when the bracket fails, and it then refers to a rolled-back
    // vertex, so the bracket's result decides.
    return ok ? made : nullptr;
}

// Appends the rank of each value, counted from 1 in ascending order, and leaves the values as they
// are. For {3.0, 1.0, 2.0} the map runs 1.0, 2.0, 3.0 with indices 1, 2, 0, so the ranks appended
// are 3, 1, 2.
void KRVTQxNameUtil::GetOrderForDoubleValues(std::vector<double>& values, std::vector<int>& order) {
    std::map<double, std::size_t> byValue;
    for (std::size_t i = 0; i < values.size(); ++i) byValue.emplace(values[i], i);
    // The map keeps one entry per distinct value, so a smaller map means equal values. They have
    // no clear order, and nothing is appended: {2.0, 2.0} gives one entry for two values.
    if (byValue.size() < values.size()) return;
    std::vector<int> ranks(values.size());
    int rank = 0;
    for (const auto& entry : byValue) ranks[entry.second] = ++rank;
    order.insert(order.end(), ranks.begin(), ranks.end());
}

// ---- debug output

void KRVTQxNameUtil::krv_debug_title(const char* title, FILE* fp) { debug_title(title, fp); }
void KRVTQxNameUtil::krv_debug_string(const char* name, const char* value, FILE* fp) { debug_string(name, value, fp); }
void KRVTQxNameUtil::krv_debug_int(const char* name, int value, FILE* fp) { debug_int(name, value, fp); }
void KRVTQxNameUtil::krv_debug_int64(const char* name, std::int64_t value, FILE* fp) { debug_int64(name, value, fp); }
void KRVTQxNameUtil::krv_debug_real(const char* name, double value, FILE* fp) { debug_real(name, value, fp); }
void KRVTQxNameUtil::krv_debug_newline(FILE* fp) { debug_newline(fp); }

// ---- body-split and imported-face names

bool KRVTQxNameUtil::AddBodySplitTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id, std::uint32_t number,
                                           TQxNameTagAttrib* name) {
    if (face == nullptr) return false;
    return TQxView::Change([&] {
        const TQxBodySplitTagAttrib* newest = TQxBodySplitTagAttrib::FindOn(name);
        // The name already carries this feature's split tag. Nothing is added and the call still
        // answers true, so repeating it for the same feature does no harm.
        if (newest != nullptr && newest->GetFeatureIdentifier() == id) return;
        auto* tag = new TQxBodySplitTagAttrib(face, id, number);
        // Without an earlier name there is nothing to combine, and the new tag stays on the face
        // as made.
        if (name != nullptr) TagUtil::AttributeCombinerProcessAttributes(name, tag);
    });
}

TQxImportOvrinTagAttrib* KRVTQxNameUtil::GetOvrinTag(ENTITY* entity) { return TQxImportOvrinTagAttrib::FindOn(entity); }
// ---- feature orientation

namespace {

// Level 2 is the kind of curve, one level below CURVE itself. The curve must not be null; the loop
// that calls this tests it first.
bool IsStraight(const CURVE* c) { return c->identity(2) == STRAIGHT_TYPE; }
bool IsCurved(const CURVE* c) { return !IsStraight(c); }
bool AnyCurve(const CURVE*) { return true; }

// The result points into the attribute's first entry, so it must not be kept past a change to that
// attribute. Null when there is no attribute or it has no entries.
const KRVTQxGenTag* FirstLoftTag(const FACE* face) {
    const TQxOrderedGenTagAttrib* loft = TQxOrderedGenTagAttrib::FindOn(face);
    return loft != nullptr && !loft->GetEntries().empty() ? &loft->GetEntries().front().GenTag() : nullptr;
}

// A sweep's lateral face of profile p: its generated, else sweep, else first loft tag.
bool SweepLateralFaceOf(const FACE* face, std::uint32_t p) {
    const KRVTQxGenTag* tag = nullptr;
    if (const auto* g = TQxGenTagAttrib::FindOn(face))
        tag = &g->GetGenTag();
    else if (const auto* s = TQxSweepGenTagAttrib::FindOn(face))
        tag = &s->GetGenTag();
    else
        tag = FirstLoftTag(face);
    if (tag == nullptr || tag->GetProfileNumber() != p) return false;
    const std::uint32_t flags = tag->GetFlags();
    // The lateral bit is not enough: a face that also carries the left or the right bit is
    // refused.
    return (flags & KRVTQxGenTag::c_lateral) != 0 && (flags & (KRVTQxGenTag::c_left | KRVTQxGenTag::c_right)) == 0;
}

// Goes by the profile number of the first entry alone; the flags that SweepLateralFaceOf tests
// play no part here.
bool LoftFaceOf(const FACE* face, std::uint32_t p) {
    const KRVTQxGenTag* tag = FirstLoftTag(face);
    return tag != nullptr && tag->GetProfileNumber() == p;
}

// Each profile edge that `useEdge` accepts and that carries a generated tag gives a copy of
// its curve to the orientation attributes of the target's faces that `matches` its profile
// number; a face matched again takes the later edge's curve.
void GiveProfilePositionCurves(BODY* target, BODY* profile, bool (*useEdge)(const CURVE*),
                               bool (*matches)(const FACE*, std::uint32_t)) {
    if (target == nullptr || profile == nullptr) return;
    // Makes the target's partition the active one until the function returns, because the copies
    // and the changes belong to the target and not to the profile.
    KRVTQxSetActivePartition partition(target);
    std::vector<EDGE*> edges;
    std::vector<FACE*> faces;
    TagUtil::get_all_edges(profile, edges);
    TagUtil::get_all_faces(target, faces);
    for (EDGE* edge : edges) {
        CURVE* curve = edge->geometry();
        if (curve == nullptr || !useEdge(curve)) continue;
        const TQxGenTagAttrib* gen = TQxGenTagAttrib::FindOn(edge);
        if (gen == nullptr) continue;
        // An edge tagged with profile 3 serves the faces that the chosen test accepts for 3, and
        // all of them share one copy of its curve.
        const std::uint32_t p = gen->GetGenTag().GetProfileNumber();
        std::vector<FACE*> matched;
        for (FACE* face : faces)
            if (matches(face, p)) matched.push_back(face);
        // Decided before copying, so that an edge without a matching face leaves no stray curve in
        // the target.
        if (matched.empty()) continue;
        ENTITY* made = nullptr;
        TagUtil::copy_entity(curve, made, target);
        // No copy, nothing to give: the profile's own curve stays the profile's.
        auto* copy = dynamic_cast<CURVE*>(made);
        if (copy == nullptr) continue;
        // The loop's own hold on the copy. A matched face without an orientation attribute takes
        // nothing, so the copy may end up with no other user.
        copy->add();
        for (FACE* face : matched)
            if (TQxFeatureOrientationAttrib* fo = TQxFeatureOrientationAttrib::FindOn(face)) fo->SetProfilePositionCurve(copy);
        // Gives up that hold, and a copy that no face took goes with it.
        copy->remove(true);
    }
}

} // namespace

// False for a null body or curve, or when the bracket fails. True does not promise that a face
// took the curve, as all of them may be excluded.
bool KRVTQxNameUtil::SetFeatureOrientationCurve(BODY* body, const std::vector<FACE*>& excluded, CURVE* curve) {
    if (body == nullptr || curve == nullptr) return false;
    // The partition is the body's, opened by the give itself.
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] { GiveFeatureOrientationCurve(body, excluded, curve); });
}

// For callers that already hold a bracket: an error here is not turned into an answer, as
// SetFeatureOrientationCurve does.
void KRVTQxNameUtil::GiveFeatureOrientationCurve(BODY* body, const std::vector<FACE*>& excluded, CURVE* curve) {
    if (body == nullptr || curve == nullptr) return;
    KRVTQxSetActivePartition partition(body);
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    // Held while the faces take theirs, so that it goes only if none does.
    curve->add();
    for (FACE* face : faces)
        if (std::find(excluded.begin(), excluded.end(), face) == excluded.end())
            new TQxFeatureOrientationAttrib(face, curve);
    // If every face was excluded, the curve may be gone after this, so a caller that still needs
    // it must have a hold of its own.
    curve->remove(true);
}

// The flag widens the choice and does not switch it: true takes straight and curved edges, false
// only curved ones.
void KRVTQxNameUtil::SetProfilePositionCurve(BODY* target, BODY* profile, bool useStraightEdges) {
    GiveProfilePositionCurves(target, profile, useStraightEdges ? &AnyCurve : &IsCurved, &SweepLateralFaceOf);
}

// The flag works the other way round from the sweep's: true takes every edge with a curve, false
// only straight ones.
void KRVTQxNameUtil::SetLoftProfilePositionCurve(BODY* target, BODY* profile, bool useCurvedEdges) {
    GiveProfilePositionCurves(target, profile, useCurvedEdges ? &AnyCurve : &IsStraight, &LoftFaceOf);
}

CURVE* KRVTQxNameUtil::GetProfilePostionCurve(TQxFeatureOrientationAttrib* attrib) {
    return KRVTQxFeatureOrientationAttrib_xs::GetProfilePostionCurve(attrib);
}

// ---- contour-match marks

namespace {

// A mark of the kind on an entity that has none yet.
void MarkUnmarked(ENTITY* entity, std::uint32_t kind, const KRVTQxGenTag& tag = KRVTQxGenTag()) {
    // The first mark wins: an entity marked earlier keeps its kind and tag, and callers get no
    // sign that nothing was added.
    if (TQxContourMatchAttrib::FindOn(entity) == nullptr)
        new TQxContourMatchAttrib(entity, kind, tag, KRVTQxEmbeddedName());
}

} // namespace

// True also when the entity was marked before and the given tag was therefore not stored.
bool KRVTQxNameUtil::CreateContourMatchAttrib_Gentag(ENTITY* entity, KRVTQxGenTag tag) {
    if (entity == nullptr) return false;
    return TQxView::Change([&] { MarkUnmarked(entity, TQxContourMatchAttrib::eGenTagSource, tag); });
}

bool KRVTQxNameUtil::CreateContourMatchAttrib_Trim(VERTEX* vertex) {
    if (vertex == nullptr) return false;
    return TQxView::Change([&] { MarkUnmarked(vertex, TQxContourMatchAttrib::eTrimVertex); });
}

bool KRVTQxNameUtil::CreateContourMatchAttrib_Extend(BODY* body) {
    if (body == nullptr) return false;
    // Vertices and edges are marked in one bracket, so a failure leaves the body without half of
    // its marks. A vertex already marked as a trim vertex keeps that kind.
    return TQxView::Change([&] {
        std::vector<VERTEX*> vertices;
        std::vector<EDGE*> edges;
        TagUtil::get_all_vertices(body, vertices);
        for (VERTEX* v : vertices) MarkUnmarked(v, TQxContourMatchAttrib::eExtendedBody);
        TagUtil::get_all_edges(body, edges);
        for (EDGE* e : edges) MarkUnmarked(e, TQxContourMatchAttrib::eExtendedBody);
    });
}

// An empty list answers false although nothing failed; entities without a mark are passed over and
// do not change the answer.
bool KRVTQxNameUtil::StripContourMatchAttribs(std::vector<ENTITY*>& entities) {
    if (entities.empty()) return false;
    return TQxView::Change([&] {
        // One mark is lost per entity, which suits MarkUnmarked, as it adds none where one is
        // found.
        for (ENTITY* e : entities)
            if (TQxContourMatchAttrib* mark = TQxContourMatchAttrib::FindLeafOn(e)) TagUtil::LoseEntity(mark);
    });
}

// ---- face-modification names

bool KRVTQxNameUtil::AddReversedFaceTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id, TQxNameTagAttrib* name) {
    if (face == nullptr) return false;
    return TQxView::Change([&] {
        // Made before the combiner runs, which needs both attributes. Unlike
        // AddBodySplitTagAttrib, this does not look for an earlier tag of the same feature, so
        // each successful call makes a new one.
        auto* reversed = new TQxReversedFaceTagAttrib(face, id, true);
        TagUtil::AttributeCombinerProcessAttributes(name, reversed);
    });
}

bool KRVTQxNameUtil::IsDeleteFaceOpenSolid(ENTITY* entity) {
    // A body without a lump is refused before the solid test is asked.
    if (entity == nullptr || (is_body(entity) && static_cast<BODY*>(entity)->lump() == nullptr) || !is_solid_body(entity))
        return false;
    ENTITY_LIST edges;
    api_get_edges(entity, edges);
    edges.init();
    while (auto* edge = static_cast<EDGE*>(edges.next())) {
        const COEDGE* coedge = edge->coedge();
        // Two faces that meet at an edge give it partnered coedges. A coedge with no partner, or
        // partnered with itself, therefore marks an open border.
        const bool open = coedge != nullptr && (coedge->partner() == nullptr || coedge->partner() == coedge);
        // Closed edges do not count whatever tags they carry, nor do edges without a curve, such
        // as the point at a cone's apex.
        if (!open || edge->geometry() == nullptr) continue;
        for (ATTRIB* a = edge->attrib(); a != nullptr; a = a->next()) {
            // The identity test comes first because type() can be read only from a name tag, while
            // the chain holds attributes of other classes as well.
            const bool deleteFace = TQxNameTagAttrib::is_this(a) &&
                                    static_cast<TQxNameTagAttrib*>(a)->type() == KRVTQ::eDelFaceTagAttrib;
            // One delete-face or stitch tag on one open edge settles the answer, so the search
            // stops here.
            if (deleteFace || !KRVTQxStitchTagAttrib_xs(a).IsNULL()) return true;
        }
    }
    // Open edges alone are not enough: a solid whose open edges carry neither tag ends here.
    return false;
}
