/*
 * Names the faces of a finished bend body from the application's data, in one of three ways chosen
 * by the scope: by normals, round the profile loop, or by copying names from a second body.
 * TagBody is the way in and runs the chosen way as one change on the body. The ways share m_data
 * and above all its profile number: the first two move it on at their end, the third through the
 * inner run it starts on the second body. The static queries read bend names already on faces and
 * need no builder. The carrier methods at the end hand an edge's bend id to the sweep.
 */
#include "builders/sheetmetal/TagBldrBend.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

using u32 = std::uint32_t;

// The five names a bend body gets, each from the run's profile number p and the
// entity's number k among its kind.
enum TQxBendNameRole { eProfileFace, eBackFace, eLateralFace, eProfileVertex, eBackVertex };
struct TQxBendNameRow {
    void (*set)(KRVTQxGenTag& tag, u32 p, u32 k);
};
// Indexed by TQxBendNameRole, so the rows must stand in the order of the enum. A setter ignores
// the number it has no use for: profile vertices take k alone, back vertices both p and k.
constexpr TQxBendNameRow c_bendNames[] = {
    {[](KRVTQxGenTag& t, u32 p, u32) { t.SetProfileFaceTag(p); }},
    {[](KRVTQxGenTag& t, u32 p, u32) { t.SetBackFaceTag(p); }},
    {[](KRVTQxGenTag& t, u32 p, u32 k) { t.SetLateralFaceTag(p, k); }},
    {[](KRVTQxGenTag& t, u32, u32 k) { t.SetProfileVertexTag(k); }},
    {[](KRVTQxGenTag& t, u32 p, u32 k) { t.SetBackVertexTag(p, k); }},
};

KRVTQxGenTag BendName(TQxBendNameRole role, u32 p, u32 k) {
    KRVTQxGenTag tag;
    c_bendNames[role].set(tag, p, k);
    return tag;
}

// Normals as scope 20 keys them: coordinate by coordinate, x first, within 1e-6.
struct TQxNormalOrder {
    // A coordinate that differs by 1e-6 or less counts as equal and the next one decides. So (0,
    // 0, 1) and (5e-7, 0, 1) are one key, while (0, 0, 1) comes before (0, 1, 0) because of y.
    bool operator()(const PdGeVector3d& a, const PdGeVector3d& b) const {
        for (auto c : {&PdGeVector3d::x, &PdGeVector3d::y, &PdGeVector3d::z})
            if (std::fabs(a.*c - b.*c) > 1e-6) return a.*c < b.*c;
        return false;
    }
};
using TQxFacesByNormal = std::multimap<PdGeVector3d, FACE*, TQxNormalOrder>;

TQxFacesByNormal FacesByNormal(BODY* body) {
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    TQxFacesByNormal map;
    // A face that is not planar has no single normal and goes in under a default-built vector.
    // Faces with equal normals stay side by side, as the map takes duplicates.
    for (FACE* f : faces) map.emplace(TagUtil::is_PlanarFace(f) ? TagUtil::plane_normal(f) : PdGeVector3d(), f);
    return map;
}

// The pointer leads to the id held by the attribute, so it must not be used once that attribute is
// gone.
const KRVTQxBendProgenitorId* BendIdOf(FACE* face) {
    const TQxBendTagAttrib* tag = TQxBendTagAttrib::FindLeafOn(face);
    return tag == nullptr ? nullptr : &tag->GetProgenitor();
}

} // namespace

TQxTagBldrBend::TQxTagBldrBend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId,
                               KRVTQxBendTaggingData& data, KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, featureId, nameBuilder), m_data(data) {}

KRVTQxEmbeddedName TQxTagBldrBend::SetEmbeddedName(ENTITY* entity) {
    if (GetEmbeddedNameBuilder() == nullptr || entity == nullptr) return KRVTQxEmbeddedName();
    m_embeddedName = GetEmbeddedNameBuilder()->GetEmbeddedName(entity);
    return m_embeddedName;
}

KRVTQxEmbeddedName TQxTagBldrBend::s_SetEmbeddedName(TQxTagBldrBend* builder, EDGE* edge) {
    return TQxRunStep(builder, [&](TQxTagBldrBend& b) { return b.SetEmbeddedName(static_cast<ENTITY*>(edge)); })
        .answer;
}

void TQxTagBldrBend::s_SetEmbeddedName(TQxTagBldrBend* builder, const KRVTQxEmbeddedName& name) {
    TQxRunStep(builder, [&](TQxTagBldrBend& b) { b.SetEmbeddedName(name); });
}

bool TQxTagBldrBend::s_CopyBendTagAttrib(FACE* from, FACE* to) {
    TQxBendTagAttrib* tag = TQxBendTagAttrib::FindLeafOn(from);
    if (tag == nullptr || to == nullptr) return false;
    ATTRIB* copy = nullptr;
    const bool kept = TQxRunChangeIn<TQxOnError::eAnswerFalse>(to, [&] { copy = tag->CopyNameToEntity(to); });
    // A change that went through without making a copy still answers false, because `copy` is then
    // null.
    return kept && copy != nullptr;
}

TQxProgenitorBldrBend* TQxTagBldrBend::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrBend(nameBuilder);
}

bool TQxTagBldrBend::IsBendFace(FACE* face) {
    const KRVTQxBendProgenitorId* id = BendIdOf(face);
    return id != nullptr && id->GetRegionType() == 2;
}
bool TQxTagBldrBend::IsBendReliefFace(FACE* face) {
    const KRVTQxBendProgenitorId* id = BendIdOf(face);
    return id != nullptr && id->GetReliefType() != 0;
}
// Relief type 6 is the one NameStartCap gives to the start cap in scope 25.
bool TQxTagBldrBend::IsBendReliefStartCapFace(FACE* face) {
    const KRVTQxBendProgenitorId* id = BendIdOf(face);
    return id != nullptr && id->GetReliefType() == 6;
}
// Takes named faces that are neither bend region nor relief: region 3 with relief 0 passes, region
// 3 with relief 6 is a relief face, and region 2 with relief 0 is a bend face.
bool TQxTagBldrBend::IsTrimExtendFace(FACE* face) {
    const KRVTQxBendProgenitorId* id = BendIdOf(face);
    return id != nullptr && id->GetReliefType() == 0 && id->GetRegionType() != 2;
}
// `side` is left as it was when the answer is false.
bool TQxTagBldrBend::GetBendFaceSideType(FACE* face, int& side) {
    const KRVTQxBendProgenitorId* id = BendIdOf(face);
    if (id == nullptr) return false;
    side = static_cast<int>(id->GetSideType());
    return true;
}

// ---- body tagging

TQxTagBldrBend::Role TQxTagBldrBend::Classify(FACE* face) const {
    // The profile test comes first and wants the same sense as well as a parallel normal; the back
    // test does not check the sense. With profile (0, 0, 1) and back (0, 0, -1), a face normal of
    // (0, 0, 1) gives the profile face, (0, 0, -1) fails the dot product and gives the back face,
    // and (1, 0, 0) is lateral. A zero normal in the data switches its test off, and curved faces
    // are lateral.
    if (TagUtil::is_PlanarFace(face)) {
        const PdGeVector3d n = TagUtil::plane_normal(face);
        const PdGeVector3d& profile = m_data.m_profileNormal;
        const PdGeVector3d& back = m_data.m_backNormal;
        if (!profile.isZeroLength() && n.isParallelTo(profile) && profile.dotProduct(n) > TagUtil::get_resabs())
            return Role::eProfileFace;
        if (!back.isZeroLength() && n.isParallelTo(back)) return Role::eBackFace;
    }
    return Role::eLateralFace;
}

void TQxTagBldrBend::Give(ENTITY* entity, const KRVTQxGenTag& tag) {
    if (entity == nullptr) return;
    TQxNameInPartition(entity, [&] { new TQxGenTagAttrib(entity, get_featureIdentifier(), tag); });
}

// `role` is a TQxBendNameRole passed as an int, because the header does not know that enum. It is
// not the class's own Role.
void TQxTagBldrBend::Name(ENTITY* entity, int role, u32 first, u32 second) {
    Give(entity, BendName(static_cast<TQxBendNameRole>(role), first, second));
}

void TQxTagBldrBend::TagBody() {
    if (m_data.m_body == nullptr) return;
    // A failed run numbers nothing: its names are rolled back, so is its profile number.
    const u32 profileId = m_data.m_profileId;
    try {
        TQxRunChangeIn<TQxOnError::eRaiseAgain>(m_data.m_body, [&] {
            switch (Scheme()) {
            case 18:
            case 19: TagByNormals(); break;
            case 21: TagAroundProfile(); break;
            case 20: TagFromOtherBody(); break;
            // Another scope names nothing and leaves the profile number unchanged.
            default: break;
            }
        });
    } catch (...) {
        // In scope 20 the inner run has already moved the number on by the time the faces are
        // matched, so a failure there must also put it back.
        m_data.m_profileId = profileId;
        throw;
    }
}

void TQxTagBldrBend::TagByNormals() {
    const bool withOrientation = Scheme() == 18;
    BODY* body = m_data.m_body;
    const u32 p = m_data.m_profileId;
    // Stays null in scope 19, which returns before the curve is used.
    ELLIPSE* curve = nullptr;
    if (withOrientation)
        TagUtil::make_circle(m_data.m_circleCentre, m_data.m_circleVector1, m_data.m_circleVector2, curve, body);

    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    std::vector<FACE*> laterals;
    FACE* profile = nullptr;
    FACE* back = nullptr;
    // `profile` and `back` keep the last face found for their role, and the vertices are taken
    // from those faces below. Laterals are numbered from 0 in the order the body lists them, the
    // size being read before the face is added.
    for (FACE* f : faces) {
        switch (Classify(f)) {
        case Role::eProfileFace: Name(f, eProfileFace, p, 0), profile = f; break;
        case Role::eBackFace: Name(f, eBackFace, p, 0), back = f; break;
        case Role::eLateralFace:
            Name(f, eLateralFace, p, static_cast<u32>(laterals.size()));
            laterals.push_back(f);
            break;
        }
    }
    if (withOrientation)
        for (auto [face, role] : {std::pair{profile, eProfileVertex}, std::pair{back, eBackVertex}}) {
            if (face == nullptr) continue;
            std::vector<VERTEX*> vertices;
            TagUtil::get_all_vertices(face, vertices);
            // The count starts again at 0 for each of the two faces; the role keeps their vertex
            // names apart.
            for (std::size_t i = 0; i < vertices.size(); ++i) Name(vertices[i], role, p, static_cast<u32>(i));
        }
    // Stands before the return for scope 19, so that both scopes use up a number. The names above
    // used the copy in p.
    ++m_data.m_profileId;
    if (!withOrientation) return;
    TagUtil::SetFeatureOrientationCurve(body, laterals, curve);
    if (!m_data.m_markSmoothBendEdges) return;
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(body, edges);
    for (EDGE* e : edges)
        if (TagUtil::is_IntcurveEdge(e))
            TagUtil::set_smoothbendedge_attrib(e, m_data.m_smoothBendEdgeCode, m_data.m_smoothBendEdgeParameter);
}

void TQxTagBldrBend::TagAroundProfile() {
    const PdGeTol tol(TagUtil::get_resabs(), TagUtil::get_resabs());
    const u32 p = m_data.m_profileId;
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(m_data.m_body, faces);
    std::vector<FACE*> remaining;
    FACE* profile = nullptr;
    for (FACE* f : faces) {
        switch (Classify(f)) {
        case Role::eProfileFace: Name(f, eProfileFace, p, 0), profile = f; break;
        case Role::eBackFace: Name(f, eBackFace, p, 0); break;
        case Role::eLateralFace: remaining.push_back(f); break;
        }
    }
    // Lateral numbers follow the profile's loop from the given start point, not the body's face
    // order. Four sides met on the walk get 0 to 3, and a lateral face that does not touch the
    // profile gets 4.
    u32 k = 0;
    COEDGE* start = nullptr;
    if (profile != nullptr) {
        std::vector<COEDGE*> coedges;
        TagUtil::get_all_coedges(profile, coedges);
        // The first coedge that starts at the point within tolerance is taken. If none does, or
        // there is no profile face, the walk is skipped and the laterals are numbered in body
        // order.
        for (COEDGE* c : coedges)
            if (start == nullptr && TagUtil::coedge_start_position(c).isEqualTo(m_data.m_loopStartPoint, tol)) start = c;
    }
    for (COEDGE* c = start; c != nullptr;) {
        if (FACE* across = TagUtil::get_adjacent_face(c->edge(), profile)) {
            Name(across, eLateralFace, p, k++);
            const auto met = std::find(remaining.begin(), remaining.end(), across);
            // Taken off the list so that the last loop does not number the face again.
            if (met != remaining.end()) remaining.erase(met);
        }
        // The walk ends back at the start, or at a null next if the loop is open.
        c = c->next();
        if (c == start) break;
    }
    for (FACE* f : remaining) Name(f, eLateralFace, p, k++);
    ++m_data.m_profileId;
}

void TQxTagBldrBend::TagFromOtherBody() {
    // Read before the inner run moves the number on, so the leftover faces below share the profile
    // number of the names in the other body.
    const u32 p0 = m_data.m_profileId;
    {
        // The inner run names the other body in scope 19; body and scope come back also
        // when it raises.
        struct Restore {
            TQxTagBldrBend& b;
            BODY* body;
            ~Restore() {
                b.m_data.m_body = body;
                b.SetScheme(20);
            }
        } restore{*this, m_data.m_body};
        m_data.m_body = m_data.m_otherBody;
        SetScheme(19);
        TagBody();
    }
    // Must come after the block above: only then is m_body this body again, and the other body's
    // faces have the names to copy.
    const TQxFacesByNormal other = FacesByNormal(m_data.m_otherBody);
    const TQxFacesByNormal mine = FacesByNormal(m_data.m_body);
    TQxFacesByNormal unmatched;
    u32 m = 0;
    for (const auto& [key, face] : mine) {
        const TQxGenTagAttrib* match = nullptr;
        if (!key.isZeroLength()) {
            // lower_bound gives the first key not before this one, and the second test rejects a
            // key that lies after it. For (0, 0, 1) a neighbour (0, 1, 0) is found but refused.
            // Where the other body has several faces with one normal, the first of them gives its
            // name.
            const auto found = other.lower_bound(key);
            if (found != other.end() && !TQxNormalOrder()(key, found->first))
                match = TQxGenTagAttrib::FindLeafOn(found->second);
        }
        // Curved faces, normals with no partner and partners without a name all end up here.
        if (match == nullptr) {
            unmatched.emplace(key, face);
            continue;
        }
        const KRVTQxGenTag tag = match->GetGenTag();
        Give(face, tag);
        m = std::max(m, tag.GetProfileNumber());
    }
    // Numbering goes on from m in order of normal: with m at 4 the first leftover face gets 5 and
    // the next 6.
    for (const auto& entry : unmatched) Name(entry.second, eLateralFace, p0, ++m);
}

// ---- the carrier

ATTRIB_TAG* TQxProgenitorBldrBend::make_progenitor_tag(ENTITY* entity) {
    // The id taken here comes back in NameLateralFace, which reads it from the carrier after the
    // sweep.
    const TQxBendTagAttrib* tag = TQxBendTagAttrib::FindLeafOn(entity);
    if (tag == nullptr) return nullptr;
    const KRVTQxBendProgenitorId id = tag->GetProgenitor();
    return TQxNameInPartition(entity, [&] { return new TQxAttribTagBendProgenitor(entity, id); });
}

ATTRIB_TAG* TQxProgenitorBldrBend::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagBendProgenitor>(entity);
}
