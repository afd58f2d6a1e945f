/*
 * Marks vertices, edges and faces with attributes, finds or compares faces by what they carry,
 * strips the marks again, and attaches orientation and profile-position lines to faces. Nothing is
 * kept between calls: all results live on the entities, so a search for marked faces finds only
 * what an earlier marking call left there. All bulk marking passes through one template, which
 * takes the set of entity kinds and a callback that creates the attribute. Marking uses a separate
 * bracket per entity, while each line-setting call does its work in one.
 */
#include "access/krvtq_SplitNameUtil.h"

#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

enum class Kinds { eVerticesAndEdges, eVerticesEdgesAndFaces };

// Marks each vertex and edge (and face) of the service's entities of `root`, in the list's
// order, inside the root's partition, one bracket each.
template <class Make>
bool MarkTopology(ENTITY* root, Kinds kinds, Make&& make) {
    if (root == nullptr) return false;
    // A named local, so the partition scope lasts until return and covers both the entity search
    // and every bracket in the loop.
    KRVTQxSetActivePartition partition(root);
    std::vector<ENTITY*> entities;
    TagUtil::get_all_entities(root, entities);
    bool ok = true;
    for (ENTITY* e : entities) {
        const bool wanted = TagUtil::entity_is_vertex(e) || TagUtil::entity_is_edge(e) ||
                            (kinds == Kinds::eVerticesEdgesAndFaces && TagUtil::entity_is_face(e));
        // The bracket call stands left of `&& ok`, so it still runs after an earlier failure. One
        // failed entity makes the answer false, but the others keep their marks. A list of one
        // face, four edges and four vertices runs nine brackets with faces wanted, eight without.
        if (wanted) ok = TQxView::Change([&] { make(e); }) && ok;
    }
    return ok;
}

bool MarkOriginals(ENTITY* root, Kinds kinds) {
    return MarkTopology(root, kinds, [](ENTITY* e) { new TQxOriginalTopologyAttrib(e, e); });
}

// The generated tag of a generated or sweep generated name; null for anything else.
const KRVTQxGenTag* GeneratedTagOf(const ATTRIB* a) {
    if (const TQxGenTagAttrib* gen = TQxView::ConvertTo<TQxGenTagAttrib>(a)) return &gen->GetGenTag();
    if (const TQxSweepGenTagAttrib* sweep = TQxView::ConvertTo<TQxSweepGenTagAttrib>(a)) return &sweep->GetGenTag();
    return nullptr;
}

} // namespace

bool KRVTQxSplitNameUtil::AddToolBodyAttrib(BODY* body) {
    return MarkTopology(body, Kinds::eVerticesEdgesAndFaces, [](ENTITY* e) { new TQxToolBodyEntityAttrib(e); });
}

bool KRVTQxSplitNameUtil::AddEntitySketchIdAttrib(BODY* body, std::uint32_t sketchId) {
    return MarkTopology(body, Kinds::eVerticesAndEdges, [sketchId](ENTITY* e) { new TQxEntitySketchIdAttrib(e, sketchId); });
}

bool KRVTQxSplitNameUtil::AddOriginalEntityAttrib(FACE* face) { return MarkOriginals(face, Kinds::eVerticesEdgesAndFaces); }
bool KRVTQxSplitNameUtil::AddOriginalEntityAttrib(EDGE* edge) { return MarkOriginals(edge, Kinds::eVerticesAndEdges); }
// Coedges are not among the wanted kinds, so the coedge itself gets no mark; it only serves as the
// root of the search.
bool KRVTQxSplitNameUtil::AddOriginalEntityAttrib(COEDGE* coedge) { return MarkOriginals(coedge, Kinds::eVerticesAndEdges); }

void KRVTQxSplitNameUtil::FindFacesWithToolBodyAttrib(BODY* body, std::vector<FACE*>& faces) {
    if (body == nullptr) return;
    faces.clear();
    // Collected apart from the output, so a failed bracket leaves `faces` empty, not half filled.
    // A null body leaves the caller's list as it was.
    std::vector<FACE*> found;
    const bool ok = TQxView::Change([&] {
        std::vector<FACE*> all;
        TagUtil::get_all_faces(body, all);
        for (FACE* f : all)
            if (TQxToolBodyEntityAttrib::FindOn(f) != nullptr) found.push_back(f);
    });
    if (ok) faces = found;
}

// The first match in face order wins, whichever tag in the face's chain supplies it. Without a
// match `face` keeps its old value, so test the answer before using it.
bool KRVTQxSplitNameUtil::GetLatFace(BODY* body, std::uint32_t number, FACE*& face) {
    if (body == nullptr) return false;
    std::vector<FACE*> all;
    TagUtil::get_all_faces(body, all);
    for (FACE* f : all)
        for (const ATTRIB* a = f->attrib(); a != nullptr; a = a->next()) {
            const KRVTQxGenTag* tag = GeneratedTagOf(a);
            if (tag != nullptr && tag->GetProfileNumber() == number) {
                face = f;
                return true;
            }
        }
    return false;
}

bool KRVTQxSplitNameUtil::IsSplitFaces(FACE* a, FACE* b) {
    if (a == nullptr || b == nullptr) return false;
    TQxNameTagAttrib* first = TQxNameTagAttrib::FindOn(a);
    TQxNameTagAttrib* second = TQxNameTagAttrib::FindOn(b);
    // Here at least one name is missing: two unnamed faces compare equal (null == null), a named
    // and an unnamed one do not.
    if (first == nullptr || second == nullptr) return first == second;
    return first->IsEqual(second);
}

void KRVTQxSplitNameUtil::StripOriginalEntityAttrib(FACE* face) { TQxOriginalTopologyAttrib::Strip(face); }
void KRVTQxSplitNameUtil::StripOriginalEntityAttrib(EDGE* edge) { TQxOriginalTopologyAttrib::Strip(edge); }

void KRVTQxSplitNameUtil::StripOriginalEntityAttrib(COEDGE* coedge) {
    // The marks are stripped from the coedge's edge, not from the coedge.
    if (coedge != nullptr) TQxOriginalTopologyAttrib::Strip(coedge->edge());
}

void KRVTQxSplitNameUtil::StripAllToolRelatedAttrib(BODY* body) {
    // Sketch id attributes are not in this list, so they stay on the body.
    TQxStripMarkers<TQxToolBodyEntityAttrib, TQxSplitTopologyAttrib, TQxOriginalTopologyAttrib>(body);
}

bool KRVTQxToolBodyEntityAttrib_xs::CreateToolBodyEntityAttrib(ENTITY* entity) {
    return TQxView::Create<TQxToolBodyEntityAttrib>(entity) != nullptr;
}

bool KRVTQxToolBodyEntityAttrib_xs::Strip(BODY* body) {
    return body != nullptr && TQxView::Change([body] { TQxToolBodyEntityAttrib::Strip(body); });
}

bool KRVTQxToolBodyEntityAttrib_xs::Strip(FACE* face) {
    return face != nullptr && TQxView::Change([face] { TQxToolBodyEntityAttrib::Strip(face); });
}

CURVE* KRVTQxSplitNameUtil::GetFeatureOrientationCurve(FACE* face) {
    const TQxFeatureOrientationAttrib* orientation = TQxFeatureOrientationAttrib::FindOn(face);
    return orientation != nullptr ? orientation->GetOrientationCurve() : nullptr;
}

bool KRVTQxSplitNameUtil::SetFeatureOrientCurve(BODY* body, const PdGePoint3d& point, const PdGeVector3d& direction) {
    if (body == nullptr) return false;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(body, [&] {
        // The empty list excludes no face. The line is made inside the bracket, so a failure there
        // also makes the answer false.
        TagUtil::SetFeatureOrientationCurve(body, {}, TagUtil::make_line(point, direction, body));
    });
}

bool KRVTQxSplitNameUtil::SetProfilePositionCurve(FACE* face, const PdGePoint3d& point, const PdGeVector3d& direction) {
    if (face == nullptr) return false;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(face, [&] {
        // Looked for first: a line made for a face without the attribute would be left behind.
        TQxFeatureOrientationAttrib* orientation = TQxFeatureOrientationAttrib::FindOn(face);
        // Leaving here ends the change normally, not as an error, and no line has been made yet.
        if (orientation == nullptr) return;
        if (CURVE* line = TagUtil::make_line(point, direction, face)) orientation->SetProfilePositionCurve(line);
    });
}
