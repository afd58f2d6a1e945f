/*
 * Answers a builder's questions about faces, edges and vertices from real kernel topology, and
 * builds the bodies those questions are asked about. Most host overrides follow one pattern: an
 * answer scripted by the test goes straight to the base host; otherwise the base is still called,
 * its result is dropped, and the answer is worked out from the model. The fixtures build their
 * faces from shared vertices and edges inside one kernel bracket, so that neighbouring faces
 * really meet in the same edge, and they throw when that bracket fails.
 */
#include "testkit/FaceModBench.h"

#include <array>
#include <stdexcept>

#include "attributes/NameTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/ModelNames.h"

bool TQxFaceModHost::IsEntityNamable(ENTITY* entity) {
    if (HasAnswerFor("IsEntityNamable", entity)) return TQxBuilderHost::IsEntityNamable(entity);
    // Called for its side effects only; the result below replaces its answer.
    TQxBuilderHost::IsEntityNamable(entity);
    return is_face(entity) || is_edge(entity) || is_vertex(entity);
}

bool TQxFaceModHost::MakeEmbeddedName(void* nameBuilder, ENTITY* entity, KRVTQxEmbeddedName& name) {
    // Scripted answers are looked up by the name builder, not by the entity, so one script covers
    // every entity asked of that builder.
    if (HasAnswerFor("MakeEmbeddedName", nameBuilder)) return TQxBuilderHost::MakeEmbeddedName(nameBuilder, entity, name);
    TQxBuilderHost::MakeEmbeddedName(nameBuilder, entity, name);
    auto* builder = static_cast<KRVTQxEmbeddedNameBuilder*>(nameBuilder);
    // The name is written even when the answer is false, so the caller's old value does not
    // survive.
    name = builder != nullptr ? builder->GetEmbeddedName(entity) : KRVTQxEmbeddedName();
    return name.IsNotNull();
}

PdGePoint2d TQxFaceModHost::param_surface(SURFACE* geometry, const PdGePoint3d& point, const PdGePoint2d* guess) {
    if (HasAnswerFor("param_surface", geometry)) return TQxBuilderHost::param_surface(geometry, point, guess);
    TQxBuilderHost::param_surface(geometry, point, guess);
    double u = 0.0, v = 0.0;
    // A null surface and a point the kernel cannot invert both give a default point. The guess
    // plays no part in the kernel's result.
    if (geometry == nullptr || !KRV::surface_param(geometry->equation(), KRV::position(point.x, point.y, point.z), u, v))
        return PdGePoint2d();
    return PdGePoint2d(u, v);
}

PdGePoint3d TQxFaceModHost::edge_mid_position(EDGE* edge, const PdGeMatrix3d* transform) {
    if (HasAnswerFor("edge_mid_position", edge)) return TQxBuilderHost::edge_mid_position(edge, transform);
    TQxBuilderHost::edge_mid_position(edge, transform);
    // An edge without a coedge belongs to no face or wire that could be measured along, so it gets
    // a default point.
    if (edge == nullptr || edge->coedge() == nullptr) return PdGePoint3d();
    const KRV::position p = coedge_mid_pos(edge->coedge());
    return PdGePoint3d(p.x(), p.y(), p.z());
}

void TQxFaceModHost::get_manifold_adjacent_faces(EDGE* edge, FACE*& first, FACE*& second) {
    if (HasAnswerFor("get_manifold_adjacent_faces", edge))
        return TQxBuilderHost::get_manifold_adjacent_faces(edge, first, second);
    TQxBuilderHost::get_manifold_adjacent_faces(edge, first, second);
    // Cleared after the base call, so nothing the base wrote survives when the edge is null or has
    // no coedge.
    first = second = nullptr;
    COEDGE* c = edge != nullptr ? edge->coedge() : nullptr;
    if (c == nullptr) return;
    first = c->loop() != nullptr ? c->loop()->face() : nullptr;
    COEDGE* p = c->partner();
    // A boundary edge has no partner coedge, or one that is the coedge itself; both leave the
    // second face null. When one face lies on both sides of the edge, first and second are the
    // same face.
    second = p != nullptr && p != c && p->loop() != nullptr ? p->loop()->face() : nullptr;
}

void TQxFaceModHost::get_manifold_adjacent_faces(ENTITY* entity, std::vector<FACE*>& faces) {
    if (HasAnswerFor("get_manifold_adjacent_faces", entity))
        return TQxBuilderHost::get_manifold_adjacent_faces(entity, faces);
    TQxBuilderHost::get_manifold_adjacent_faces(entity, faces);
    // A face's answer is the builder host's: its neighbours across its manifold edges.
    if (entity == nullptr || is_face(entity)) return;
    // Appended rather than assigned: entries already in the caller's vector stay.
    for (FACE* f : TQxListed<FACE>(entity, api_get_faces)) faces.push_back(f);
}

bool TQxFaceModHost::KeepFirst(TQxNameTagAttrib* first, TQxNameTagAttrib* second) {
    // One entry is recorded for each merge, even when there is no second tag, so entry i always
    // belongs to merge i. The identifier has to be read before lose, after which the attribute
    // must not be used.
    m_lost.push_back(second != nullptr ? second->GetFeatureIdentifier() : KRVTQxFeatureIdentifier());
    // When both arguments are the same tag it has to survive as the kept one, though its
    // identifier is still recorded.
    if (second != nullptr && second != first) second->lose();
    return true;
}

bool TQxFaceModHost::ProcessFaceMergeData(std::uint32_t version, ENTITY* entity, TQxNameTagAttrib* current,
                                          TQxNameTagAttrib* incoming, bool flag) {
    TQxBuilderHost::ProcessFaceMergeData(version, entity, current, incoming, flag);
    return KeepFirst(current, incoming);
}

bool TQxFaceModHost::ProcessFaceMergeDataWithOrder(std::uint32_t version, TQxNameTagAttrib* first,
                                                   TQxNameTagAttrib* second, bool flag) {
    TQxBuilderHost::ProcessFaceMergeDataWithOrder(version, first, second, flag);
    return KeepFirst(first, second);
}

bool TQxFaceModHost::get_ordered_faces_on_vertex(VERTEX* vertex, std::vector<FACE*>& faces, int& count,
                                                 std::vector<KRVTQ::KRVVertexFaceListType>& types,
                                                 std::vector<int>& runs) {
    const bool base = TQxBuilderHost::get_ordered_faces_on_vertex(vertex, faces, count, types, runs);
    // Three cases: no entry leaves the base's answer, an entry without a value means failure, and
    // an entry with a list replaces the types. Kinds {2, 0} give two types and a count of 2, while
    // faces and runs stay as the base left them.
    const auto found = m_vertexRuns.find(vertex);
    if (found == m_vertexRuns.end()) return base;
    if (!found->second) return false;
    // The script is the whole answer, not an addition to the base host's.
    types.clear();
    for (int kind : *found->second) types.push_back(KRVTQ::KRVVertexFaceListType(kind));
    count = static_cast<int>(types.size());
    return true;
}

// ---- the chamfered block

namespace {
// One straight edge per vertex pair, whichever way a face runs along it.
class EdgeMaker {
public:
    EDGE* operator()(VERTEX* a, VERTEX* b) {
        // Ordering the pair by address makes (a, b) and (b, a) the same key, so two faces that run
        // along an edge in opposite directions share it. The edge itself points the way of the
        // first request.
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        auto found = m_edges.find(key);
        if (found != m_edges.end()) return found->second;
        return m_edges[key] = KRV::make_straight_edge(a, b);
    }
    FACE* Face(const std::vector<VERTEX*>& chain) {
        std::vector<EDGE*> edges;
        // The modulo closes the loop: in a chain of four, i = 3 joins the last vertex to the
        // first. Neighbouring vertices must differ, or an edge from a vertex to itself would be
        // asked for.
        for (std::size_t i = 0; i < chain.size(); ++i) edges.push_back((*this)(chain[i], chain[(i + 1) % chain.size()]));
        return KRV::make_planar_face(edges);
    }

private:
    std::map<std::pair<VERTEX*, VERTEX*>, EDGE*> m_edges;
};
} // namespace

TQxChamferedBlock::TQxChamferedBlock(bool twoPieces) : TQxChamferedBlock(TQxChamferOptions{twoPieces, false}) {}

TQxChamferedBlock::TQxChamferedBlock(const TQxChamferOptions& options) {
    const bool twoPieces = options.twoPieces;
    const bool corner = options.corner;
    const bool ok = KRV::api_bracket([&] {
        input = KRV::make_block({0, 0, 0}, {1, 1, 1});
        auto v = [](double x, double y, double z) { return KRV::make_vertex({x, y, z}); };
        VERTEX* a0 = v(0, 0, 0);
        VERTEX* a1 = v(1, 0, 0);
        VERTEX* a2 = v(1, 1, 0);
        VERTEX* a3 = v(0, 1, 0);
        VERTEX* b2 = v(1, 1, 1);
        VERTEX* f1 = v(1, 0, 0.75);
        VERTEX* t1 = v(1, 0.25, 1);
        // Where the first chamfer starts: at the left face, or at the corner face.
        VERTEX* f0 = corner ? v(0.375, 0, 0.75) : v(0, 0, 0.75);
        // Each corner of the corner face has to lie in its one plane; here 0.375 + 0.25 - 1 =
        // -0.375, and f0 gives 0.375 + 0 - 0.75 = -0.375.
        VERTEX* t0 = corner ? v(0.375, 0.25, 1) : v(0, 0.25, 1);
        // The corner face's other corners (on the front-left edge, the left face and the
        // top face) and the second chamfer's corners on the back face; else the block's
        // corner b3.
        VERTEX* cl = corner ? v(0, 0, 0.375) : nullptr;
        VERTEX* c2 = corner ? v(0, 0.375, 0.75) : nullptr;
        VERTEX* ct = corner ? v(0.25, 0.375, 1) : nullptr;
        VERTEX* g1 = corner ? v(0, 1, 0.75) : nullptr;
        // The second chamfer's corners all satisfy z - x = 0.75: here 1 - 0.25, and at g1 0.75 -
        // 0.
        VERTEX* h1 = corner ? v(0.25, 1, 1) : nullptr;
        VERTEX* b3 = corner ? nullptr : v(0, 1, 1);
        // The split points, when the chamfer is in two.
        VERTEX* fm = twoPieces ? v(0.5, 0, 0.75) : nullptr;
        VERTEX* tm = twoPieces ? v(0.5, 0.25, 1) : nullptr;
        auto through = [](std::vector<VERTEX*> chain, std::size_t after, VERTEX* extra) {
            // A null extra leaves the chain alone, so one call serves both the whole and the split
            // chamfer. Inserting tm after index 0 turns t0, t1 into t0, tm, t1; the front face
            // runs the other way, so fm goes in after f1 at index 2.
            if (extra != nullptr) chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(after) + 1, extra);
            return chain;
        };
        EdgeMaker edge;
        // Every chain turns anticlockwise as seen from outside the body, which makes the face
        // normals point outwards. Reversing one would turn its face inside out.
        FACE* bottom = edge.Face({a0, a3, a2, a1});
        if (corner) {
            top = edge.Face(through({t0, t1, b2, h1, ct}, 0, tm));
            front = edge.Face(through({a0, a1, f1, f0, cl}, 2, fm));
            back = edge.Face({a2, a3, g1, h1, b2});
            left = edge.Face({a0, cl, c2, g1, a3});
        } else {
            top = edge.Face(through({t0, t1, b2, b3}, 0, tm));
            front = edge.Face(through({a0, a1, f1, f0}, 2, fm));
            back = edge.Face({a2, a3, b3, b2});
            left = edge.Face({a0, f0, t0, b3, a3});
        }
        // The right face is out of the corner cut's reach, so one chain fits both shapes.
        right = edge.Face({a1, a2, b2, t1, f1});
        if (twoPieces) chamferPieces = {edge.Face({f0, fm, tm, t0}), edge.Face({fm, f1, t1, tm})};
        else chamferPieces = {edge.Face({f0, f1, t1, t0})};
        chamfer = chamferPieces.front();
        // The six block faces must stay first and in this order, since the naming loop below goes
        // by position.
        faces = {bottom, top, front, back, left, right};
        faces.insert(faces.end(), chamferPieces.begin(), chamferPieces.end());
        if (corner) {
            secondChamfer = edge.Face({c2, ct, h1, g1});
            cornerFace = edge.Face({f0, t0, ct, c2, cl});
            faces.push_back(secondChamfer);
            faces.push_back(cornerFace);
        }
        body = KRV::make_body(faces);
        // The faces have already made these edges, so the calls below only look them up. In two
        // pieces the first one ends at x = 0.5, and chamferRight is then the edge it shares with
        // the second piece.
        VERTEX* fEnd = twoPieces ? fm : f1;
        VERTEX* tEnd = twoPieces ? tm : t1;
        chamferFront = edge(f0, fEnd);
        chamferRight = edge(fEnd, tEnd);
        chamferTop = edge(tEnd, t0);
        chamferLeft = edge(t0, f0);
    }).ok();
    if (!ok) throw std::runtime_error("the chamfered block could not be built");
    inputFaces = TQxListed<FACE>(input, api_get_faces);
    inputEdges = TQxListed<EDGE>(input, api_get_edges);
    inputVertices = TQxListed<VERTEX>(input, api_get_vertices);
    for (std::size_t i = 0; i < inputFaces.size(); ++i) names.names[inputFaces[i]] = KRVTQxEmbeddedName(std::uint32_t(11 + i));
    for (std::size_t i = 0; i < inputEdges.size(); ++i) names.names[inputEdges[i]] = KRVTQxEmbeddedName(std::uint32_t(21 + i));
    for (std::size_t i = 0; i < inputVertices.size(); ++i)
        names.names[inputVertices[i]] = KRVTQxEmbeddedName(std::uint32_t(41 + i));
    // Stops at six to leave the chamfers and the corner face unnamed: bottom gets 61 and right
    // gets 66.
    for (std::size_t i = 0; i < 6; ++i) names.names[faces[i]] = KRVTQxEmbeddedName(std::uint32_t(61 + i));
    // The input block's front-top edge: the one on its front (y low) and top (z high)
    // faces; the second, its left-top edge (x low, z high).
    chamferedEdge = CommonEdge(inputFaces[2], inputFaces[1]);
    // The fixed indices rely on the kernel's listing order for a block: top at 1, front at 2, left
    // at 4.
    if (corner) secondChamferedEdge = CommonEdge(inputFaces[4], inputFaces[1]);
}

TQxChamferedBlock::~TQxChamferedBlock() {
    KRV::api_bracket([&] {
        if (body != nullptr) body->lose();
        if (input != nullptr) input->lose();
    });
}

EDGE* TQxChamferedBlock::CommonEdge(FACE* a, FACE* b) {
    // Edges are compared by address, so edges that merely coincide in space, as between the two
    // bodies, do not match. If the faces share several, the first in a's listing is returned.
    for (EDGE* e : TQxListed<EDGE>(a, api_get_edges))
        for (EDGE* f : TQxListed<EDGE>(b, api_get_edges))
            if (e == f) return e;
    return nullptr;
}

// ---- the taper fixtures

TQxTaperSides::TQxTaperSides(BODY* block) {
    for (FACE* f : TQxListed<FACE>(block, api_get_faces)) {
        // The cast requires a planar face. The plane's own normal is read, without the face's
        // sense, so the two must agree for top and bottom to be told apart.
        const KRV::vector3d n = static_cast<const ::plane&>(f->geometry()->equation()).normal();
        if (n.z() > 0.5) top = f;
        else if (n.z() < -0.5) bottom = f;
        else sides.push_back(f);
    }
    // Sides and bottoms are parallel lists, and Track indexes both with one counter. Each side
    // must therefore have an edge at exactly z = 0, which holds for a block standing on that
    // plane; the break keeps it to one edge per side.
    for (FACE* side : sides)
        for (EDGE* e : TQxListed<EDGE>(side, api_get_edges))
            if (e->start()->geometry()->coords().z() == 0.0 && e->end()->geometry()->coords().z() == 0.0) {
                bottoms.push_back(e);
                break;
            }
}

void TQxTaperSides::Track(TQxBuilderServices& host) const {
    for (std::size_t i = 0; i < sides.size(); ++i) {
        host.SetTaperTracked(sides[i], int(i + 1));
        host.SetTaperTracked(bottoms[i], int(i + 1));
    }
}

TQxShadowFaces::TQxShadowFaces(const std::vector<std::pair<double, double>>& middles) {
    const bool ok = KRV::api_bracket([&] {
        // The source face's plane: its root is the loop's first point (the origin) and its
        // normal +z, as the kernel makes a planar face from a loop turning anticlockwise.
        KRV::vector3d du, dv;
        ::plane(KRV::position(0, 0, 0), KRV::vector3d(0, 0, 1)).frame(du, dv);
        // Points are given in the plane's own u and v directions, so a silhouette's middle has the
        // parameters listed in the table whichever way the frame is turned. The z argument then
        // lifts the point straight up.
        auto at = [&](double u, double v, double z) {
            const KRV::position p = KRV::position(0, 0, 0) + u * du + v * dv;
            return KRV::make_vertex({p.x(), p.y(), z});
        };
        EdgeMaker edge;
        std::vector<VERTEX*> loop = {at(0, 0, 0), at(10, 0, 0), at(10, 10, 0)};
        for (const auto& [u, v] : middles) {
            VERTEX* a = at(u - 0.05, v, 0);
            VERTEX* b = at(u + 0.05, v, 0);
            // The loop comes back from the far corner towards low u, so b goes in before a. A
            // middle at (0.5, 1) adds (0.55, 1) and then (0.45, 1).
            loop.push_back(b);
            loop.push_back(a);
            silhouettes.push_back(edge(b, a));
            VERTEX* a1 = at(u - 0.05, v, 1);
            VERTEX* b1 = at(u + 0.05, v, 1);
            tops.push_back(edge(a1, b1));
            // Asking for a to b finds the silhouette edge made above, which joins the shadow face
            // to the source face.
            shadows.push_back(edge.Face({a, b, b1, a1}));
        }
        // Made last because its loop needs the vertices of all silhouettes; with no middles it is
        // a plain triangle.
        source = edge.Face(loop);
        std::vector<FACE*> faces = {source};
        faces.insert(faces.end(), shadows.begin(), shadows.end());
        body = KRV::make_body(faces);
    }).ok();
    if (!ok) throw std::runtime_error("the shadow faces could not be built");
}

TQxShadowFaces::~TQxShadowFaces() {
    KRV::api_bracket([&] {
        if (body != nullptr) body->lose();
    });
}
