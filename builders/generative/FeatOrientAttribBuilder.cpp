/*
 * Makes curves that run along a sweep or across the spans of a loft, hands each to the body's
 * faces with a list of faces to leave out, and then has the profile-position curves stored. The
 * static entry points go through one shared bracket, Run, to the member functions. The sweep side
 * builds or copies its curve from what the caller gives and sorts faces by their generated tags.
 * The loft side finds a start coedge, then steps from face to face through partner coedges, and
 * the point and section reached by one crossing are the input of the next. The start search may
 * rewrite the end section, so it has to come before the crossings that compare with it.
 */
#include "builders/generative/FeatOrientAttribBuilder.h"

#include <cmath>
#include <set>

#include "access/GenTagViews.h"
#include "access/krvtq_NameUtil.h"
#include "builders/framework/SlotRunner.h"
#include "name/ChangePolicy.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/EdgeSense.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/Topology.h"

using KRV::position;
using KRV::vector3d;

namespace {

// A tagged face with none of these bits counts as a cap or profile face in the sweep's
// ExcludedFaces.
constexpr std::uint32_t c_lateralOrSide = KRVTQxGenTag::c_lateral | KRVTQxGenTag::c_left | KRVTQxGenTag::c_right;

// A kernel call's failure goes on to the entry point's bracket.
void RaiseOnError(const outcome& result) {
    if (!result.ok()) sys_error(result.error_number(), result.info());
}

// The point is read without a test, so it must not be null.
position At(const APOINT* point) { return point->coords(); }

// The loft tags of an entity; null when it has none.
const std::vector<KRVTQxOrderedGenTag>* LoftTags(ENTITY* entity) {
    // The result points into the attribute's own list, so it must not be used once that attribute
    // is gone.
    const TQxOrderedGenTagAttrib* loft = KRVTQxOrderedGenTagAttrib_xs::FindOrderedGenTagAttrib(entity);
    return loft != nullptr ? &loft->GetEntries() : nullptr;
}

// The entity's only loft tag; null when it has none or several.
const KRVTQxGenTag* SingleLoftTag(ENTITY* entity) {
    // An empty list gives null as well. The e01 walk takes a single tag as naming one section,
    // while a face between sections is recognised by the first and last entries of its list.
    const auto* tags = LoftTags(entity);
    return tags != nullptr && tags->size() == 1 ? &tags->front().GenTag() : nullptr;
}

// Borrowed from the attribute, like the loft tags; null when the entity has no generated tag.
const KRVTQxGenTag* GenTagOf(ENTITY* entity) {
    const TQxGenTagAttrib* gen = KRVTQxGenTagAttrib_xs::FindGenTagAttrib(entity);
    return gen != nullptr ? &gen->GetGenTag() : nullptr;
}

} // namespace

bool IsSamePosition(const position& a, const position& b, double tol) {
    const vector3d d = a - b;
    // The coordinate test alone accepts a cube, so the distance test must follow. With tol 1, a
    // difference of (0.8, 0.8, 0) passes here, but its squared length 1.28 is above 1 and the
    // answer is false. A difference exactly at the tolerance along one axis still counts as the
    // same.
    for (double c : {d.x(), d.y(), d.z()})
        if (c < -tol || c > tol) return false;
    return d % d <= tol * tol;
}

// ---- base

TQxFeatOrientAttribBuilder::TQxFeatOrientAttribBuilder(BODY* body, BODY* profileBody)
    : m_body(body), m_profileBody(profileBody) {}

TQxFeatOrientAttribBuilder::~TQxFeatOrientAttribBuilder() = default;

// Defined here and not in the header, so the entry points that use it have to stay in this source
// file.
template <class Builder, class Work>
bool TQxFeatOrientAttribBuilder::Run(Builder* builder, Work&& work) {
    // Without a body no face could take a curve the step makes.
    if (builder != nullptr && builder->GetBody() == nullptr) return false;
    // The builder type is deduced, so the work receives the sweep or loft class itself and can
    // call its overloads and virtual functions.
    return TQxRunStepIn(builder, [](Builder& b) { return b.GetBody(); }, std::forward<Work>(work));
}

// ---- sweep

TQxFeatOrientAttribBldrSweep::TQxFeatOrientAttribBldrSweep(BODY* body, BODY* profileBody, bool profilePositionSwitch)
    : TQxFeatOrientAttribBuilder(body, profileBody), m_profilePositionSwitch(profilePositionSwitch) {}

// The tag is written on a miss too, so a caller that reuses its variable can't see the tag of an
// earlier entity.
bool TQxFeatOrientAttribBldrSweep::GetGenTagFromAttrib(ENTITY* entity, KRVTQxGenTag& tag) {
    const KRVTQxGenTag* gen = GenTagOf(entity);
    tag = gen != nullptr ? *gen : KRVTQxGenTag();
    return gen != nullptr;
}

// ExcludedFaces and ShowsTwoPathNumbers read tags through this virtual function, so the override
// changes both. The number of a path edge comes from its leaf generated tag and is not affected.
bool TQxFeatOrientAttribBldrSweep_01::GetGenTagFromAttrib(ENTITY* entity, KRVTQxGenTag& tag) {
    if (const TQxSweepGenTagAttrib* sweep = KRVTQxSweepGenTagAttrib_xs::FindSweepGenTagAttrib(entity)) {
        tag = sweep->GetGenTag();
        return true;
    }
    return TQxFeatOrientAttribBldrSweep::GetGenTagFromAttrib(entity, tag);
}

bool TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder,
                                                                const PdGePoint3d& centre, const PdGeVector3d& normal,
                                                                const PdGeVector3d& majorAxis) {
    return Run(builder, [&](auto& b) { return b.SetFeatureOrientationCurve(centre, normal, majorAxis); });
}

bool TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder,
                                                                const PdGePoint3d& point,
                                                                const PdGeVector3d& direction) {
    return Run(builder, [&](auto& b) { return b.SetFeatureOrientationCurve(point, direction); });
}

bool TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, BODY* pathWire) {
    return Run(builder, [&](auto& b) { return b.SetFeatureOrientationCurve(pathWire); });
}

bool TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, EDGE* pathEdge) {
    return Run(builder, [&](auto& b) { return b.SetFeatureOrientationCurve(pathEdge); });
}

bool TQxFeatOrientAttribBldrSweep::s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, FACE* face,
                                                                const PdGeVector3d& direction) {
    return Run(builder, [&](auto& b) { return b.SetFeatureOrientationCurve(face, direction); });
}

// The pointer starts as null, so if no circle is set the orientation step is skipped and the
// profile positions are still stored.
bool TQxFeatOrientAttribBldrSweep::SetFeatureOrientationCurve(const PdGePoint3d& centre, const PdGeVector3d& normal,
                                                              const PdGeVector3d& majorAxis) {
    ELLIPSE* circle = nullptr;
    TagUtil::make_circle(centre, normal, majorAxis, circle, GetBody());
    return OrientAndPosition(circle);
}

bool TQxFeatOrientAttribBldrSweep::SetFeatureOrientationCurve(const PdGePoint3d& point, const PdGeVector3d& direction) {
    return OrientAndPosition(TagUtil::make_line(point, direction, GetBody()));
}

// The line starts at the start vertex of the first coedge's edge. Each link down to the point is
// tested first, and a missing one answers false before any curve is made or any profile position
// stored.
bool TQxFeatOrientAttribBldrSweep::SetFeatureOrientationCurve(FACE* face, const PdGeVector3d& direction) {
    const LOOP* loop = face != nullptr ? face->loop() : nullptr;
    const COEDGE* coedge = loop != nullptr ? loop->start() : nullptr;
    const EDGE* edge = coedge != nullptr ? coedge->edge() : nullptr;
    const VERTEX* vertex = edge != nullptr ? edge->start() : nullptr;
    if (vertex == nullptr || vertex->geometry() == nullptr) return false;
    const PdGePoint3d point = TagUtil::make_point(vertex->geometry());
    return OrientAndPosition(TagUtil::make_line(point, direction, GetBody()));
}

bool TQxFeatOrientAttribBldrSweep::SetFeatureOrientationCurve(EDGE* pathEdge) {
    if (pathEdge == nullptr || pathEdge->geometry() == nullptr) return false;
    // Set here as well as by the entry point, because this public function can be called directly.
    // The curve is copied because the one on the edge stays with the path.
    KRVTQxSetActivePartition partition(GetBody());
    return OrientAndPosition(ZOV_COPY::make_copy(pathEdge->geometry()));
}

// With path edges numbered 1 and 2, the first copy goes to the faces of path number 1 and the
// second to those of 2. The answer is true even when no edge has a number.
bool TQxFeatOrientAttribBldrSweep::SetFeatureOrientationCurve(BODY* pathWire) {
    KRVTQxSetActivePartition partition(GetBody());
    std::vector<EDGE*> pathEdges;
    TagUtil::get_all_edges(pathWire, pathEdges);
    for (EDGE* edge : pathEdges) {
        const std::uint32_t n = GetPathEntityNumber(edge);
        // Zero means that the edge has no number to match with faces, so it gives no curve.
        if (n == 0) continue;
        if (CURVE* curve = ZOV_COPY::make_copy(edge->geometry()))
            KRVTQxNameUtil::GiveFeatureOrientationCurve(GetBody(), ExcludedFaces(&n), curve);
    }
    // Comes after the loop so that it runs once for the whole path, not once for each edge.
    KRVTQxNameUtil::SetProfilePositionCurve(GetBody(), GetProfileBody(), m_profilePositionSwitch);
    return true;
}

// The edge's own profile number is what faces carry as their path number: a path edge with profile
// number 3 orients the faces whose path number is 3.
std::uint32_t TQxFeatOrientAttribBldrSweep::GetPathEntityNumber(EDGE* edge) {
    const TQxGenTagAttrib* leaf = KRVTQxGenTagAttrib_xs::FindLeafGenTagAttrib(edge);
    return leaf != nullptr ? leaf->GetGenTag().GetProfileNumber() : 0;
}

// A null curve skips only the orientation; the profile positions are stored either way and the
// answer is true.
bool TQxFeatOrientAttribBldrSweep::OrientAndPosition(CURVE* curve) {
    if (curve != nullptr) KRVTQxNameUtil::GiveFeatureOrientationCurve(GetBody(), ExcludedFaces(nullptr), curve);
    KRVTQxNameUtil::SetProfilePositionCurve(GetBody(), GetProfileBody(), m_profilePositionSwitch);
    return true;
}

// Faces with loft tags or no readable tag are never put in the list, so they take every curve. For
// path number 2, a lateral face of path number 1 is excluded, a curved lateral face of 2 is kept,
// and a planar one of 2 is excluded if its lateral edges show both 2 and 3. A null path number
// excludes just the caps and profile faces.
std::vector<FACE*> TQxFeatOrientAttribBldrSweep::ExcludedFaces(const std::uint32_t* pathNumber) {
    std::vector<FACE*> faces, excluded;
    TagUtil::get_all_faces(GetBody(), faces);
    for (FACE* face : faces) {
        if (LoftTags(face) != nullptr) continue;
        KRVTQxGenTag tag;
        if (!GetGenTagFromAttrib(face, tag)) continue;
        const bool capOrProfile = (tag.GetFlags() & c_lateralOrSide) == 0;
        if (capOrProfile || (pathNumber != nullptr && tag.GetPathNumber() != *pathNumber))
            excluded.push_back(face);
        else if (pathNumber != nullptr && dynamic_cast<const PLANE*>(face->geometry()) != nullptr &&
                 ShowsTwoPathNumbers(face))
            excluded.push_back(face);
    }
    return excluded;
}

// Compares the path numbers of the face's lateral edges and passes over edges without a tag or
// without the lateral bit. Numbers 2, 2, 3 give true at the third edge; 2, 2 gives false.
bool TQxFeatOrientAttribBldrSweep::ShowsTwoPathNumbers(FACE* face) {
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(face, edges);
    std::uint32_t first = 0;
    for (EDGE* edge : edges) {
        KRVTQxGenTag tag;
        if (!GetGenTagFromAttrib(edge, tag) || (tag.GetFlags() & KRVTQxGenTag::c_lateral) == 0) continue;
        if (first == 0)
            first = tag.GetPathNumber();
        else if (tag.GetPathNumber() != first)
            return true;
    }
    return false;
}

// ---- loft

namespace {

// One crossing of a face: the coedge where the walk leaves it (null: the walk ends), the
// point there, and the curve across (null when none was made).
struct Step {
    COEDGE* target = nullptr;
    position to;
    CURVE* curve = nullptr;
};

// The line from p towards q.
CURVE* StraightTowards(const position& p, const position& q) { return new STRAIGHT(straight(p, q - p)); }

// A planar face with four edges is crossed straight to the opposite side.
Step CrossPlanar(COEDGE* coedge, FACE* face, const position& p) {
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(face, edges);
    if (edges.size() != 4) return {};
    // Two steps on from the entry coedge is the opposite side of a four-sided loop: from A in A,
    // B, C, D it is C. An empty step makes the walk end quietly.
    COEDGE* target = coedge->next() != nullptr ? coedge->next()->next() : nullptr;
    if (target == nullptr || target->edge() == nullptr || target->edge()->geometry() == nullptr) return {};
    // The foot of the perpendicular from p on the opposite curve is both the end of this line and
    // the point the next crossing starts from.
    const position t = KRV::curve_point_perp(target->edge()->geometry()->equation(), p);
    return {target, t, StraightTowards(p, t)};
}

// A curved face is crossed along the iso line through p that runs across the coedge,
// to where that line meets the face's boundary again.
Step CrossAlongIso(COEDGE* coedge, FACE* face, const position& p) {
    const EDGE* edge = coedge->edge();
    if (edge == nullptr || edge->geometry() == nullptr || face->geometry() == nullptr) return {};
    // The curve's parameter is turned into the coedge's: the sign changes once if the edge runs
    // against its curve and once more if the coedge runs against its edge. With both reversed, 3
    // becomes -3 and then 3 again.
    double t = KRV::curve_param(edge->geometry()->equation(), p);
    if (edge_sense(edge) == REVERSED) t = -t;
    if (coedge->sense() == REVERSED) t = -t;
    // The face normal crossed with the coedge's direction lies in the face at right angles to the
    // coedge, which is the way the walk wants to go.
    const vector3d across = (coedge_param_norm(coedge, t) * coedge_param_dir(coedge, t)).unit();
    const surface& s = face->geometry()->equation();
    double u = 0, v = 0;
    vector3d du, dv;
    KRV::surface_param(s, p, u, v);
    KRV::surface_eval_derivs(s, u, v, du, dv);
    ENTITY_LIST isos;
    // Takes the iso line closer to that direction. Unit vectors keep the lengths of the
    // derivatives out of the comparison, and absolute values ignore which way they point. If
    // across matches dv (1 against 0), the line is the one at fixed u that runs along v; a tie
    // takes the line at fixed v.
    const outcome made = std::fabs(across % dv.unit()) > std::fabs(across % du.unit())
                             ? api_face_v_iso(u, face, KRV::transf(), isos)
                             : api_face_u_iso(v, face, KRV::transf(), isos);
    auto* iso = made.ok() ? dynamic_cast<EDGE*>(isos[0]) : nullptr;
    if (iso == nullptr) return {};
    position to = At(iso->end()->geometry());
    bool reversed = edge_sense(iso) == REVERSED;
    // One end of the iso line is expected at p, and the walk needs the other. If the edge ends at
    // p, its start is the far end and travel goes against the edge, so the flag flips. A reversed
    // edge that ends at p flips twice, and its curve already runs the right way.
    if (IsSamePosition(to, p, KRV::get_resabs())) {
        to = At(iso->start()->geometry());
        reversed = !reversed;
    }
    // Copied before the iso edges are deleted below, because the curve has to outlive them.
    CURVE* curve = ZOV_COPY::make_copy(iso->geometry());
    if (curve != nullptr && reversed) RaiseOnError(KRV::negate_curve(curve));
    isos.init();
    for (ENTITY* e = isos.next(); e != nullptr; e = isos.next()) RaiseOnError(api_delent(e));
    ENTITY* hit = nullptr;
    sg_point_on_boundary(to, face, hit);
    // The walk goes on through a coedge's partner, so a far end found on anything else, such as a
    // vertex, can't be used.
    if (!TagUtil::entity_is_coedge(hit)) {
        // Nothing takes it: it must not stay behind in the model.
        if (curve != nullptr) curve->lose();
        return {};
    }
    return {static_cast<COEDGE*>(hit), to, curve};
}

// A curved face with two loops is crossed straight to the other loop's first coedge.
Step CrossToOtherLoop(COEDGE* coedge, const std::vector<LOOP*>& loops, const position& p) {
    // Relies on exactly two loops, which Walk checks before it calls this.
    LOOP* other = loops[0] == coedge->loop() ? loops[1] : loops[0];
    COEDGE* target = other->start();
    if (target == nullptr || target->edge() == nullptr) return {};
    const CURVE* curve = target->edge()->geometry();
    const VERTEX* start = target->start();
    if (curve == nullptr && (start == nullptr || start->geometry() == nullptr)) return {};
    // An edge without a curve stands for a point, so its start vertex is the target instead of a
    // perpendicular foot.
    const position t = curve != nullptr ? KRV::curve_point_perp(curve->equation(), p) : At(start->geometry());
    return {target, t, StraightTowards(p, t)};
}

} // namespace

TQxFeatOrientAttribBldrLoft::TQxFeatOrientAttribBldrLoft(BODY* body, BODY* profileBody, std::uint32_t startSection,
                                                         std::uint32_t endSection, bool profilePositionSwitch)
    : TQxFeatOrientAttribBuilder(body, profileBody),
      m_startSection(startSection),
      m_endSection(endSection),
      m_profilePositionSwitch(profilePositionSwitch) {}

bool TQxFeatOrientAttribBldrLoft::s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrLoft* builder) {
    // The call is virtual, so this one entry point also serves the derived loft builder with its
    // own walk.
    return Run(builder, [](auto& b) { return b.SetFeatureOrientationCurve(); });
}

bool TQxFeatOrientAttribBldrLoft::SetFeatureOrientationCurve() { return Walk(EWalk::e00); }
bool TQxFeatOrientAttribBldrLoft_01::SetFeatureOrientationCurve() { return Walk(EWalk::e01); }

COEDGE* TQxFeatOrientAttribBldrLoft::GetFirstProfileCoedge(FACE* face) { return FirstProfileCoedge(face, EWalk::e00); }
COEDGE* TQxFeatOrientAttribBldrLoft_01::GetFirstProfileCoedge(FACE* face) {
    return FirstProfileCoedge(face, EWalk::e01);
}

COEDGE* TQxFeatOrientAttribBldrLoft::FirstProfileCoedge(FACE* face, EWalk walk) {
    const LOOP* loop = face != nullptr ? face->loop() : nullptr;
    COEDGE* first = loop != nullptr ? loop->start() : nullptr;
    if (first == nullptr) return nullptr;
    std::vector<COEDGE*> profile;
    TagUtil::get_all_coedges(GetProfileBody(), profile);
    COEDGE* c = first;
    do {
        const auto* tags = LoftTags(c->edge());
        // The e00 walk tries edges without loft tags; the e01 walk tries edges that have a loft
        // list of at most one entry.
        const bool looked = walk == EWalk::e00 ? tags == nullptr : tags != nullptr && tags->size() <= 1;
        const VERTEX* start = c->start();
        if (looked && start != nullptr && start->geometry() != nullptr) {
            const position q = At(start->geometry());
            for (COEDGE* pc : profile) {
                const EDGE* pe = pc->edge();
                if (pe == nullptr) continue;
                if (pe->geometry() == nullptr) {
                    if (walk == EWalk::e01) return pc;
                    continue;
                }
                // The start point lies on the profile curve when its perpendicular foot on that
                // curve is the point itself, within the kernel's tolerance.
                if (IsSamePosition(KRV::curve_point_perp(pe->geometry()->equation(), q), q, KRV::get_resabs()))
                    return c;
            }
        }
        // Stops at the end of an open chain as well as on coming back to the first coedge.
        c = c->next();
    } while (c != nullptr && c != first);
    return nullptr;
}

// Tries three sources in order: a face of the start section, an edge of it when the switch is off,
// and then a face that spans from start to end. It may change m_endSection on the way.
COEDGE* TQxFeatOrientAttribBldrLoft::FindStart(EWalk walk, const std::vector<FACE*>& faces) {
    // A face of the start section: the walk enters its neighbour through the first coedge.
    for (FACE* face : faces) {
        const KRVTQxGenTag* tag = walk == EWalk::e00 ? GenTagOf(face) : SingleLoftTag(face);
        if (tag == nullptr || tag->GetPathNumber() != m_startSection) continue;
        const COEDGE* first = face->loop() != nullptr ? face->loop()->start() : nullptr;
        // The partner is the same edge seen from the neighbouring face, so the first crossing is
        // of the span and not of the section face. Null here ends the walk without trying the
        // other sources.
        return first != nullptr ? first->partner() : nullptr;
    }
    // Without the switch, an edge of the start section: the walk goes round and back to it.
    if (!m_profilePositionSwitch) {
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(GetBody(), edges);
        COEDGE* start = nullptr;
        bool found = false;
        for (EDGE* edge : edges) {
            const KRVTQxGenTag* tag = walk == EWalk::e00 ? GenTagOf(edge) : SingleLoftTag(edge);
            if (tag != nullptr && tag->GetPathNumber() == m_startSection) {
                start = edge->coedge();
                found = true;
                // The end becomes the start: for sections 1 to 4 the end is now 1, and the walk
                // finishes when it comes back to section 1.
                m_endSection = m_startSection;
                break;
            }
        }
        // Replaces the end with the first other section found on a singly tagged edge. This
        // happens even when no start edge was found, and ChosenSpanStart then compares with the
        // new end.
        if (walk == EWalk::e01)
            for (EDGE* edge : edges) {
                const KRVTQxGenTag* tag = SingleLoftTag(edge);
                if (tag != nullptr && tag->GetPathNumber() != m_startSection) {
                    m_endSection = tag->GetPathNumber();
                    break;
                }
            }
        // The flag is tested and not the pointer, so a start edge without a coedge ends the search
        // here with null.
        if (found) return start;
    }
    return ChosenSpanStart(faces);
}

COEDGE* TQxFeatOrientAttribBldrLoft::ChosenSpanStart(const std::vector<FACE*>& faces) {
    FACE* chosen = nullptr;
    const std::vector<KRVTQxOrderedGenTag>* chosenTags = nullptr;
    // A later span replaces the chosen one when its list is as long and a profile number
    // at any place below the chosen list's length is smaller, not only at the first
    // place where the two differ.
    auto replaces = [&](const std::vector<KRVTQxOrderedGenTag>& tags) {
        // A shorter list never replaces the chosen one, which also keeps the index below within
        // both lists. If the chosen profile numbers are 2, 5 and the later ones 3, 4, the later
        // span wins because 4 is below 5.
        if (tags.size() < chosenTags->size()) return false;
        for (std::size_t i = 0; i < chosenTags->size(); ++i)
            if (tags[i].GetProfileNumber() < (*chosenTags)[i].GetProfileNumber()) return true;
        return false;
    };
    for (FACE* face : faces) {
        const auto* tags = LoftTags(face);
        if (tags == nullptr || tags->empty() || tags->front().GetPathNumber() != m_startSection ||
            tags->back().GetPathNumber() != m_endSection)
            continue;
        // The null test must come first, since the comparison reads chosenTags, which is set
        // together with chosen.
        if (chosen == nullptr || replaces(*tags)) {
            chosen = face;
            chosenTags = tags;
        }
    }
    return chosen != nullptr ? GetFirstProfileCoedge(chosen) : nullptr;
}

// An edge that names no section counts as the end section, so the walk finishes after that face.
// In the e01 walk an edge still tagged with the current section does the same: with current 2, a
// tag of 2 gives the end section.
std::uint32_t TQxFeatOrientAttribBldrLoft::SectionAcross(EWalk walk, EDGE* edge, std::uint32_t current) const {
    if (walk == EWalk::e00) {
        const KRVTQxGenTag* tag = GenTagOf(edge);
        return tag != nullptr ? tag->GetPathNumber() : m_endSection;
    }
    const KRVTQxGenTag* tag = SingleLoftTag(edge);
    return tag != nullptr && tag->GetPathNumber() != current ? tag->GetPathNumber() : m_endSection;
}

// For the span from 1 to 2, a face whose loft tags begin with 1 and end with 2 takes the curve,
// and one running from 2 to 3 is excluded. Faces with a generated tag are excluded whatever their
// loft tags say, and untagged faces take the curve of every span.
std::vector<FACE*> TQxFeatOrientAttribBldrLoft::ExcludedFaces(const std::vector<FACE*>& faces, std::uint32_t from,
                                                              std::uint32_t to) const {
    std::vector<FACE*> excluded;
    for (FACE* face : faces) {
        if (GenTagOf(face) != nullptr) {
            excluded.push_back(face);
        } else if (const auto* tags = LoftTags(face)) {
            const bool spans = !tags->empty() && tags->front().GetPathNumber() == from &&
                               tags->back().GetPathNumber() == to;
            if (!spans) excluded.push_back(face);
        }
    }
    return excluded;
}

bool TQxFeatOrientAttribBldrLoft::Walk(EWalk walk) {
    // Tested before the start search, which may itself make the two sections equal for a walk that
    // goes round.
    if (m_startSection == m_endSection) return true;
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(GetBody(), faces);
    if (faces.size() <= 2 && !m_profilePositionSwitch) return true;
    COEDGE* coedge = FindStart(walk, faces);
    if (coedge == nullptr) return true;
    std::uint32_t current = m_startSection;
    // The walk starts from the middle of the first coedge; after that, each crossing supplies the
    // next point.
    position p = coedge_mid_pos(coedge);
    std::set<const FACE*> met;
    for (;;) {
        if (coedge == nullptr || coedge->loop() == nullptr) return true;
        FACE* face = coedge->loop()->face();
        if (face == nullptr) return true;
        // Every span is crossed once: a face met again means the end section is never reached.
        if (!met.insert(face).second || met.size() > faces.size()) return false;
        Step step;
        if (TagUtil::is_PlanarFace(face)) {
            step = CrossPlanar(coedge, face, p);
        } else if (walk == EWalk::e00) {
            step = CrossAlongIso(coedge, face, p);
        } else {
            std::vector<LOOP*> loops;
            TagUtil::get_all_loops(face, loops);
            if (loops.size() > 2) return true;
            step = loops.size() == 2 ? CrossToOtherLoop(coedge, loops, p) : CrossAlongIso(coedge, face, p);
        }
        if (step.target == nullptr) return true;
        // The section reached is needed before the curve is given, because the excluded faces
        // depend on both ends of the span.
        const std::uint32_t n = SectionAcross(walk, step.target->edge(), current);
        if (step.curve != nullptr)
            KRVTQxNameUtil::GiveFeatureOrientationCurve(GetBody(), ExcludedFaces(faces, current, n), step.curve);
        p = step.to;
        // The partner leads into the next face. At an open border it is null, and the next turn
        // ends the walk with true.
        coedge = step.target->partner();
        current = n;
        // Tested after a crossing, so a walk whose start and end are equal still goes round. For
        // sections 1, 2, 3 the first crossing gives 2 and goes on, the second gives 3 and stores
        // the profile positions. A walk that ends earlier leaves them unstored but keeps the
        // curves already given.
        if (n == m_endSection) {
            KRVTQxNameUtil::SetLoftProfilePositionCurve(GetBody(), GetProfileBody(), m_profilePositionSwitch);
            return true;
        }
    }
}
