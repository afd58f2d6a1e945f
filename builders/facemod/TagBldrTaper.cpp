/*
 * Names the faces a taper tilts, adds as shadow faces or splits off as vents, from either of two
 * inputs. The annotation path follows kernel annotations to name carriers; the progenitor path
 * reads records attached to entities and picks a handler by record code. Both use the root
 * builder's tagging helpers, which also gather the vent faces for a clean-up pass at the end.
 * Shadow faces are collected by source name first and tagged after the walk, because their numbers
 * depend on how they lie relative to each other on the source surface. Names used for tilted and
 * shadow faces are gathered and reported to the name builder once tagging is over.
 */
#include "builders/facemod/TagBldrTaper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "access/SplitTagViews.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

FACE* AsFace(ENTITY* entity) { return is_face(entity) ? static_cast<FACE*>(entity) : nullptr; }
EDGE* AsEdge(ENTITY* entity) { return is_edge(entity) ? static_cast<EDGE*>(entity) : nullptr; }

TQxAttribTagEmbeddedName* AsNameCarrier(ENTITY* entity) {
    return TQxAttribTagEmbeddedName::is_this(entity) ? static_cast<TQxAttribTagEmbeddedName*>(entity) : nullptr;
}
TQxAttribTagTaperName* AsTaperCarrier(ENTITY* entity) {
    return TQxAttribTagTaperName::is_this(entity) ? static_cast<TQxAttribTagTaperName*>(entity) : nullptr;
}

bool IsTracked(ENTITY* entity) { return TagUtil::FindFaceTaperTrackingAttrib(entity, nullptr); }

// The least gap between neighbours of the sorted values (infinite for fewer than two).
double LeastGap(const std::vector<double>& sorted) {
    double gap = std::numeric_limits<double>::infinity();
    // For 0, 0.2 and 0.5 the gaps are 0.2 and 0.3, so the answer is 0.2. The order keeps the
    // differences from going negative.
    for (std::size_t i = 1; i < sorted.size(); ++i) gap = std::min(gap, sorted[i] - sorted[i - 1]);
    return gap;
}

// Positions no further apart than this count as equal when shadow faces are ordered, and so do two
// least gaps that differ by no more than this.
constexpr double c_shadowGap = 5e-14;

} // namespace

// ---- carriers

ATTRIB_TAG* TQxProgenitorBldrTaper::make_progenitor_tag(ENTITY* entity) {
    return TQxMakeEmbeddedNameCarrier(entity, m_nameBuilder, eCarrierTopology);
}

ATTRIB_TAG* TQxProgenitorBldrTaper::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity, eCarrierTopology);
}

ATTRIB_TAG* TQxProgenitorBldrTaper_02::make_progenitor_tag(ENTITY* entity) {
    if (m_nameBuilder == nullptr || !TQxIsCarrierKind(entity, eCarrierFaces | eCarrierEdges)) return nullptr;
    const KRVTQxEmbeddedName name = m_nameBuilder->GetEmbeddedName(entity);
    // An entity without a name gets no carrier, so the handlers that look for one later pass it
    // by.
    if (name.IsNull()) return nullptr;
    return TQxNameInPartition(entity, [&]() -> ATTRIB_TAG* {
        // A face's carrier takes the name and the surface, an edge's an empty name and the name's
        // cookie. The shadow pass depends on the surface, since it measures positions on it rather
        // than on the face.
        if (FACE* face = AsFace(entity)) return new TQxAttribTagTaperName(face, name, 0u, face->geometry());
        return new TQxAttribTagTaperName(entity, KRVTQxEmbeddedName(), name.NameCookie(), nullptr);
    });
}

ATTRIB_TAG* TQxProgenitorBldrTaper_02::copy_progenitor_tag(ENTITY* entity) {
    // Copies are limited to faces, although make_progenitor_tag makes carriers for edges too.
    return TQxCopyOwnCarrier<TQxAttribTagTaperName>(entity, eCarrierFaces);
}

// ---- shared pieces

KRVTQxTweakProgenitorId TQxEdgeTiltId(const KRVTQxEmbeddedName& edgeName, std::uint32_t side) {
    // The side is cast as it stands, so callers keep it to 0, 1 or 2: the annotation path passes
    // 0, and the record path turns other values into 0.
    return KRVTQxTweakProgenitorId(KRVTQxTweakProgenitorId::eFixedEdge, edgeName,
                                   KRVTQxTweakProgenitorId::GetCurrentEdgeVersion(), KRVTQxEmbeddedName(), 0u,
                                   static_cast<KRVTQxTweakProgenitorId::EPartingLineSide>(side));
}

KRVTQxTweakProgenitorId TQxPlaneTiltId(std::uint32_t planeNumber, const KRVTQxEmbeddedName& planeFaceName) {
    using Id = KRVTQxTweakProgenitorId;
    // A non-zero number decides alone: number 3 gives a fixed-plane id with 3 and no face name,
    // even if a face name was passed. Zero means the plane is known by its face.
    if (planeNumber != 0) return Id(Id::eFixedPlane, KRVTQxEmbeddedName(), 0, KRVTQxEmbeddedName(), planeNumber, {});
    return Id(Id::eFixedFace, KRVTQxEmbeddedName(), 0, planeFaceName, 0u, {});
}

KRVTQxTweakProgenitorId TQxPlaneSetting::Id(KRVTQxEmbeddedNameBuilder* nameBuilder) const {
    // The face's name is asked for only when the number is 0. Without a face or a name builder the
    // id is still made, with an empty name.
    const KRVTQxEmbeddedName faceName =
        number == 0 && face != nullptr && nameBuilder != nullptr ? nameBuilder->GetEmbeddedName(face) : KRVTQxEmbeddedName();
    return TQxPlaneTiltId(number, faceName);
}

std::vector<FACE*> TQxShadowOrder(const std::vector<TQxShadowEntry>& entries) {
    auto sortedBy = [&](double TQxShadowEntry::*value) {
        std::vector<TQxShadowEntry> sorted = entries;
        // The sort is stable, so entries with equal values stay in the order they came in.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [value](const TQxShadowEntry& a, const TQxShadowEntry& b) { return a.*value < b.*value; });
        return sorted;
    };
    std::vector<TQxShadowEntry> chosen = entries;
    if (entries.size() > 1) {
        const std::vector<TQxShadowEntry> byU = sortedBy(&TQxShadowEntry::u);
        const std::vector<TQxShadowEntry> byV = sortedBy(&TQxShadowEntry::v);
        std::vector<double> us, vs;
        for (const TQxShadowEntry& e : byU) us.push_back(e.u);
        for (const TQxShadowEntry& e : byV) vs.push_back(e.v);
        const double gapU = LeastGap(us);
        const double gapV = LeastGap(vs);
        // Neighbours coincide in both directions, so no order can be told. The empty answer makes
        // the callers tag none of these faces.
        if (gapU <= c_shadowGap && gapV <= c_shadowGap) return {};
        // v is taken only when its gap is larger by more than the tolerance. Near ties fall to u,
        // so rounding noise does not switch the direction between runs.
        const bool useV = std::abs(gapU - gapV) > c_shadowGap && gapU <= gapV;
        chosen = useV ? byV : byU;
    }
    std::vector<FACE*> faces;
    for (const TQxShadowEntry& e : chosen) faces.push_back(e.face);
    return faces;
}

// Looks at the edge's own coedge and that coedge's partner, no further round the edge. When both
// lie on the face the edge's own is returned; null means neither does, or there is no edge.
COEDGE* TQxCoedgeOn(EDGE* edge, const FACE* face) {
    COEDGE* c = edge != nullptr ? edge->coedge() : nullptr;
    if (c == nullptr) return nullptr;
    auto on = [face](const COEDGE* k) { return k != nullptr && k->loop() != nullptr && k->loop()->face() == face; };
    if (on(c)) return c;
    return on(c->partner()) ? c->partner() : nullptr;
}

// ---- the root

TQxTagBldrTaper::TQxTagBldrTaper(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                 KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

TQxTagBldrTaper::~TQxTagBldrTaper() { m_ventFaces.clear(); }

TQxProgenitorBldrTaper* TQxTagBldrTaper::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrTaper(nameBuilder);
}

// A missing name builder or a null entity gives an empty name, so callers need no check of their
// own.
KRVTQxEmbeddedName TQxTagBldrTaper::NameOf(ENTITY* entity) const {
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    return names != nullptr && entity != nullptr ? names->GetEmbeddedName(entity) : KRVTQxEmbeddedName();
}

void TQxTagBldrTaper::InsertVentFace(FACE* face) {
    // Keeping a face once means the clean-up pass walks its edges once, however many annotations
    // named it.
    if (face != nullptr && std::find(m_ventFaces.begin(), m_ventFaces.end(), face) == m_ventFaces.end())
        m_ventFaces.push_back(face);
}

// The caller looks up the old tag before this call, while the new vent tag does not yet exist.
// Once the new tag is there, the old one's merge data is handed on to it. The name goes to the
// name builder at once instead of through the gathered used names.
void TQxTagBldrTaper::MakeVentTag(FACE* face, const KRVTQxEmbeddedName& name, TQxNameTagAttrib* old) {
    TQxNameTagAttrib* vent =
        TQxNameInPartition(face, [&] { return new TQxVentTagAttrib(face, get_featureIdentifier(), name); });
    TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
    InsertVentFace(face);
    if (old != nullptr && vent != nullptr) TagUtil::ProcessFaceMergeDataWithOrder(GetNamingVersion(), old, vent, false);
}

void TQxTagBldrTaper::ProcessTaperSplitAnnotation(SPLIT_ANNOTATION* split) {
    FACE* face = AsFace(split->new_entity());
    const TQxAttribTagEmbeddedName* carrier = AsNameCarrier(split->source());
    if (face == nullptr || carrier == nullptr) return;
    // Only an earlier vent tag counts as the old tag here; the progenitor path accepts any name
    // tag on the face.
    MakeVentTag(face, carrier->fields().m_name, TQxVentTagAttrib::FindOn(face));
}

// Clears split tags that the vents left on their border. An edge with a split tag loses it, along
// with its end vertices' tags, if a face around it carries a feature tag. An edge without one
// loses the vertex tags when both ends share the same tag. It runs last because it depends on the
// tags made before it.
void TQxTagBldrTaper::VentFacePostProcess() {
    auto lose = [](ENTITY* tag) {
        if (tag != nullptr) TagUtil::LoseEntity(tag);
    };
    for (FACE* face : m_ventFaces) {
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(face, edges);
        for (EDGE* edge : edges) {
            // Read anew for each edge, since an edge handled earlier may have removed the tag of a
            // shared vertex.
            TQxSplitVertexTagAttrib* atStart = KRVTQxSplitVertexTagAttrib_xs::FindSplitVertexTagAttrib(edge->start());
            TQxSplitVertexTagAttrib* atEnd = KRVTQxSplitVertexTagAttrib_xs::FindSplitVertexTagAttrib(edge->end());
            if (TQxSplitEdgeTagAttrib* split = KRVTQxSplitEdgeTagAttrib_xs::FindSplitEdgeTagAttrib(edge)) {
                // This happens even when no feature face is near and the split tags stay.
                TQxNameInPartition(edge, [&] { TagUtil::remove_no_merge_attribute(edge); });
                std::vector<FACE*> around;
                TagUtil::get_ordered_faces_on_edge(edge, around);
                const bool featureFaceNear = std::any_of(around.begin(), around.end(), [](FACE* f) {
                    return f != nullptr && TQxFeatureTagAttrib::FindOn(f) != nullptr;
                });
                if (!featureFaceNear) continue;
                lose(split);
                lose(atStart);
                // Both ends can yield the same tag, which must not be lost twice.
                if (atEnd != atStart) lose(atEnd);
            } else if (atStart != nullptr && atEnd != nullptr &&
                       KRVTQxSplitVertexTagAttrib_xs(atStart).IsSameVertexTagAttribObject(atEnd)) {
                // A closed edge's ends are one vertex with one tag.
                lose(atStart);
                if (atEnd != atStart) lose(atEnd);
            }
        }
    }
}

void TQxTagBldrTaper::TagTiltedFace(FACE* face, const KRVTQxTweakProgenitorId& id, TQxUsedNames& used) {
    // The name is read before the new tag goes on, so the tag records what the face was called
    // until then.
    const KRVTQxEmbeddedName name = NameOf(face);
    TQxMarkAndCombine(face, get_featureIdentifier(),
                      [&] { return new TQxTweakTagAttrib(face, get_featureIdentifier(), name, id); });
    used.Add(name);
}

void TQxTagBldrTaper::TagStrippedShadowFace(FACE* face, const KRVTQxEmbeddedName& name, std::uint32_t index,
                                            bool strip) {
    // Stripping comes before the new tag is made, so that it works on the old naming attributes
    // alone.
    if (strip) RemoveAllNamingAttributes(face, 14, 4);
    TQxNameInPartition(face, [&] { new TQxShadowTaperTagAttrib(face, get_featureIdentifier(), name, index); });
}

std::vector<FACE*> TQxTagBldrTaper::ShadowFacesInOrder(const std::vector<std::pair<COEDGE*, FACE*>>& pairs,
                                                      SURFACE* surface) {
    // A lone face needs no order, so it is named even when its coedge or the surface is missing.
    if (pairs.size() == 1) return {pairs.front().second};
    std::vector<FACE*> seen;
    std::vector<TQxShadowEntry> entries;
    for (const auto& [coedge, face] : pairs) {
        // A face that meets the source along several edges is placed by its first pair and gets
        // one number.
        if (std::find(seen.begin(), seen.end(), face) != seen.end()) continue;
        seen.push_back(face);
        double u = 0.0, v = 0.0;
        // A face whose position cannot be found is left out, and the numbers close up: of three
        // faces with one unplaced, the other two get 0 and 1.
        if (coedge == nullptr || surface == nullptr ||
            !KRV::surface_param(surface->equation(), coedge_mid_pos(coedge), u, v))
            continue;
        entries.push_back({u, v, face});
    }
    return TQxShadowOrder(entries);
}

// ---- edge and plane tapers

void TQxTagBldrTiltTaper::RunTiltPass(const std::vector<ENTITY*>& annotations) {
    if (Scheme() != 2) return;
    static const std::vector<TQxAnnotationHandler<TQxTagBldrTiltTaper>> handlers = {
        TQxOn<TWEAK_ANNO_FACE>(&TQxTagBldrTiltTaper::ProcessTWEAK_ANNO_FACE),
        TQxOn<SPLIT_ANNOTATION>(&TQxTagBldrTiltTaper::ProcessSPLIT_ANNOTATION),
        TQxOn<RBI_ANNO_REVERSED_FACE>(&TQxTagBldrTiltTaper::ProcessRBI_ANNO_REVERSED_FACE),
    };
    m_turnedOver.clear();
    TQxDispatchAnnotations(*this, annotations, handlers);
    // The marks wait until the dispatch is over because they sit under name tags, which the other
    // handlers may still be making. Toggled earlier, a mark could land under a tag that is then
    // replaced.
    for (FACE* face : m_turnedOver)
        TQxToggleReversedMark(*this, face, TQxReversedMarkPlace::eUnderNameTag, TQxOwnReversedMark::eLose);
    m_turnedOver.clear();
    m_used.Report(GetEmbeddedNameBuilder());
    VentFacePostProcess();
}

void TQxTagBldrTiltTaper::ProcessTWEAK_ANNO_FACE(TWEAK_ANNO_FACE* annotation) {
    for (FACE* face : TQxFacesOf(annotation->entity(0)))
        if (IsTracked(face)) TagTiltedFace(face, TiltIdOf(face), m_used);
}

void TQxTagBldrTiltTaper::ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation) {
    ProcessTaperSplitAnnotation(annotation);
}

void TQxTagBldrTiltTaper::ProcessRBI_ANNO_REVERSED_FACE(RBI_ANNO_REVERSED_FACE* annotation) {
    // A face reported twice is kept once, so its mark is toggled once.
    for (FACE* face : TQxFacesOf(annotation->entity(0)))
        if (std::find(m_turnedOver.begin(), m_turnedOver.end(), face) == m_turnedOver.end())
            m_turnedOver.push_back(face);
}

void TQxTagBldrEdgeTaper::ProcessAnnotations(const std::vector<ENTITY*>& annotations) { RunTiltPass(annotations); }

KRVTQxTweakProgenitorId TQxTagBldrEdgeTaper::TiltIdOf(FACE* face) { return TQxEdgeTiltId(MakeTaperEdgeName(face), 0); }

// Finds the edge that the face was tilted about by matching tracking indices. A face with index 3
// whose edges have 1 and 3 takes the name of the second; the first match wins. Without a match the
// name is empty, and the face is still tagged with it.
KRVTQxEmbeddedName TQxTagBldrEdgeTaper::MakeTaperEdgeName(ENTITY* entity) {
    int index = 0;
    if (!is_face(entity) || !TagUtil::FindFaceTaperTrackingAttrib(entity, &index)) return KRVTQxEmbeddedName();
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(entity, edges);
    for (EDGE* edge : edges) {
        int edgeIndex = 0;
        if (edge != nullptr && TagUtil::FindFaceTaperTrackingAttrib(edge, &edgeIndex) && edgeIndex == index)
            return NameOf(edge);
    }
    return KRVTQxEmbeddedName();
}

TQxTagBldrPlaneTaper::TQxTagBldrPlaneTaper(const KRVTQ::KRVHVxTaggingScope& scope,
                                           const KRVTQxFeatureIdentifier& feature,
                                           KRVTQxEmbeddedNameBuilder* nameBuilder, const std::uint32_t& planeNumber,
                                           FACE* planeFace)
    : TQxTagBldrTiltTaper(scope, feature, nameBuilder), m_plane{planeNumber, planeFace} {}

void TQxTagBldrPlaneTaper::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    // When the plane setting fails this test the whole pass is skipped, including its vent and
    // reversed faces.
    if (m_plane.ExactlyOne()) RunTiltPass(annotations);
}

// The plane is shared by the whole taper, so the id does not depend on the face.
KRVTQxTweakProgenitorId TQxTagBldrPlaneTaper::TiltIdOf(FACE*) { return m_plane.Id(GetEmbeddedNameBuilder()); }

// ---- shadow taper

void TQxTagBldrShadowTaper::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    if (Scheme() != 2) return;
    std::map<KRVTQxEmbeddedName, FACE*, KRVTQxEmbeddedNameLess> sources;
    std::multimap<KRVTQxEmbeddedName, std::pair<EDGE*, FACE*>, KRVTQxEmbeddedNameLess> shadows;
    // Not static, unlike the other tables: the handler captures the maps of this call, and a
    // static table would keep references to them after they are gone.
    const std::vector<TQxAnnotationHandler<TQxTagBldrShadowTaper>> handlers = {
        TQxOn<SHADOW_TAPER_ANNO_FACE, TQxTagBldrShadowTaper>([&](TQxTagBldrShadowTaper&, SHADOW_TAPER_ANNO_FACE* shadow) {
            const TQxAttribTagEmbeddedName* carrier = AsNameCarrier(shadow->input());
            // A carrier with either low state bit set says nothing of its origin.
            if (carrier == nullptr || (carrier->state() & 0x3) != 0) return;
            FACE* source = AsFace(carrier->origin());
            if (source == nullptr) return;
            const KRVTQxEmbeddedName name = carrier->fields().m_name;
            // The first source met under a name stays. It is entered before the shadow itself, so
            // the at() lookup below always finds one.
            sources.emplace(name, source);
            EDGE* edge = AsEdge(shadow->edge());
            FACE* face = AsFace(shadow->face());
            if (edge != nullptr && face != nullptr) shadows.insert({name, {edge, face}});
        }),
    };
    TQxDispatchAnnotations(*this, annotations, handlers);
    TQxUsedNames used;
    // Steps from one name to the next: upper_bound jumps over the shadows that share the name just
    // handled.
    for (auto at = shadows.begin(); at != shadows.end(); at = shadows.upper_bound(at->first)) {
        const KRVTQxEmbeddedName name = at->first;
        FACE* source = sources.at(name);
        TQxNameTagAttrib* sourceTag = TQxNameTagAttrib::FindOn(source);
        if (sourceTag == nullptr) continue;
        std::vector<std::pair<COEDGE*, FACE*>> pairs;
        // The keys are sorted, so the first key greater than the name ends its group. The coedge
        // is the one on the source face, whose surface gives the positions.
        for (auto it = at; it != shadows.end() && !KRVTQxEmbeddedNameLess()(name, it->first); ++it)
            pairs.emplace_back(TQxCoedgeOn(it->second.first, source), it->second.second);
        const std::vector<FACE*> ordered = ShadowFacesInOrder(pairs, source->geometry());
        for (std::size_t i = 0; i < ordered.size(); ++i)
            TagShadowFace(ordered[i], name, static_cast<std::uint32_t>(i), sourceTag);
        // A name counts as used only if at least one face took it, which is not so when the order
        // could not be told.
        if (!ordered.empty()) used.Add(name);
    }
    used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrShadowTaper::TagShadowFace(FACE* face, const KRVTQxEmbeddedName& name, std::uint32_t index,
                                          TQxNameTagAttrib* sourceTag) {
    TQxNameTagAttrib* own = TQxNameTagAttrib::FindOn(face);
    // A tracked face with a name of its own, different from the source's, has the shadow tag
    // combined with what it carries. Otherwise the old naming is removed and the shadow tag stands
    // alone.
    if (IsTracked(face) && own != nullptr && !own->IsEqual(sourceTag)) {
        TQxMarkAndCombine(face, get_featureIdentifier(),
                          [&] { return new TQxShadowTaperTagAttrib(face, get_featureIdentifier(), name, index); });
        return;
    }
    TagStrippedShadowFace(face, name, index, true);
}

// ---- the progenitor path

namespace {

// Ties a record code to the entity kinds it applies to and the method that handles it.
struct TQxTaperRecordRow {
    std::int32_t code;
    std::uint32_t kinds;
    TQxNext (TQxTagBldrTaper_01::*handler)(ENTITY*, TaperProgenitor*);
};

const TQxTaperRecordRow* TQxTaperRecordRowOf(std::int32_t code) {
    static const TQxTaperRecordRow rows[] = {
        {6, eCarrierFaces, &TQxTagBldrTaper_01::EdgeTaperFace},
        {7, eCarrierFaces, &TQxTagBldrTaper_01::ShadowFace},
        {8, eCarrierEdges, &TQxTagBldrTaper_01::ShadowEdge},
        {9, eCarrierFaces, &TQxTagBldrTaper_01::VentFace},
        {10, eCarrierFaces, &TQxTagBldrTaper_01::TurnedOverFace},
        // The plane setting's stop comes before the entity's kind.
        {11, eCarrierAny, &TQxTagBldrTaper_01::PlaneTaperFace},
    };
    for (const TQxTaperRecordRow& row : rows)
        if (row.code == code) return &row;
    // A code without a row makes the caller skip the record.
    return nullptr;
}

} // namespace

TQxTagBldrTaper_01::TQxTagBldrTaper_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                       KRVTQxEmbeddedNameBuilder* nameBuilder)
    : TQxTagBldrTaper_01(scope, feature, nameBuilder, 0u, nullptr) {}

TQxTagBldrTaper_01::TQxTagBldrTaper_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                       KRVTQxEmbeddedNameBuilder* nameBuilder, const std::uint32_t& planeNumber,
                                       FACE* planeFace)
    : TQxTagBldrTaper(scope, feature, nameBuilder), m_plane{planeNumber, planeFace} {}

// The record handlers read taper-name carriers, so this builder has to supply the progenitor
// builder that makes them.
TQxProgenitorBldrTaper_02* TQxTagBldrTaper_01::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrTaper_02(nameBuilder);
}

void TQxTagBldrTaper_01::ProcessAnnotatedEntities(const void* context) {
    // Edges and shadows of an earlier run must not mix with this one's.
    m_edges.clear();
    m_sources.clear();
    m_shadows.clear();
    bool stopped = false;
    // After a stop the filter turns away the remaining entities, and the check inside the record
    // loop drops the remaining records of the current one.
    TQxForEachAnnotatedEntity(
        context, eAnnoEntityFace, [&](ENTITY*) { return !stopped; },
        [&](ENTITY* entity, const std::vector<void*>& records) {
            TQxForEachRecordOf<TaperProgenitor>(records, [&](TaperProgenitor* record) {
                if (stopped) return;
                const TQxTaperRecordRow* row = TQxTaperRecordRowOf(record->get_type());
                // The kind check comes before the call, so handlers limited to faces or edges can
                // cast the entity without a null test.
                if (row == nullptr || !TQxIsCarrierKind(entity, row->kinds)) return;
                stopped = (this->*row->handler)(entity, record) == TQxNext::eStop;
            });
        });
    // A stop leaves the collected shadow faces untagged and skips the vent clean-up, but tags made
    // before it stay.
    if (stopped) {
        // The names of the tags already made are still the application's to know.
        m_used.Report(GetEmbeddedNameBuilder());
        return;
    }
    // Edges are matched to faces only now, because their records can come in any order. A face
    // keeps the first coedge found, and it is a coedge on the shadow face itself, not on the
    // source as in the annotation path.
    for (EDGE* edge : m_edges)
        for (auto& [name, pair] : m_shadows)
            if (pair.coedge == nullptr) pair.coedge = TQxCoedgeOn(edge, pair.face);
    NameShadowFaces();
    m_used.Report(GetEmbeddedNameBuilder());
    VentFacePostProcess();
}

TQxNext TQxTagBldrTaper_01::EdgeTaperFace(ENTITY* entity, TaperProgenitor* record) {
    FACE* face = AsFace(entity);
    const TQxAttribTagTaperName* carrier = AsTaperCarrier(record->get_edge_progenitor());
    if (carrier == nullptr || !IsTracked(face)) return TQxNext::eGoOn;
    int side = 0;
    // Anything other than side 1 or 2, or no side at all, becomes 0.
    if (!TagUtil::FindPartingLineTaperTrackingAttribSide(face, side) || (side != 1 && side != 2)) side = 0;
    const KRVTQxEmbeddedName edgeName = carrier->fields().m_secondName;
    TagTiltedFace(face, TQxEdgeTiltId(edgeName, static_cast<std::uint32_t>(side)), m_used);
    // The edge's name is part of the tag's id, so it is reported as used besides the face's own
    // name.
    m_used.Add(edgeName);
    return TQxNext::eGoOn;
}

TQxNext TQxTagBldrTaper_01::ShadowFace(ENTITY* entity, TaperProgenitor* record) {
    const TQxAttribTagTaperName* carrier = AsTaperCarrier(record->get_silface_progenitor());
    if (carrier == nullptr) return TQxNext::eGoOn;
    const KRVTQxEmbeddedName name = carrier->fields().m_name;
    // The first surface recorded for a name stays. If the carrier's entity is not a surface the
    // cast gives null, and NameShadowFaces later skips that name.
    m_sources.emplace(name, dynamic_cast<SURFACE*>(carrier->fields().m_entity));
    // The coedge stays null until the edges are matched after the walk.
    m_shadows.insert({name, {nullptr, AsFace(entity)}});
    return TQxNext::eGoOn;
}

TQxNext TQxTagBldrTaper_01::ShadowEdge(ENTITY* entity, TaperProgenitor*) {
    m_edges.push_back(AsEdge(entity));
    return TQxNext::eGoOn;
}

TQxNext TQxTagBldrTaper_01::VentFace(ENTITY* entity, TaperProgenitor* record) {
    ENTITY_LIST vents;
    record->get_vent_progenitors(vents);
    ProcessTaperSplitAnnotation(entity, &vents);
    return TQxNext::eGoOn;
}

TQxNext TQxTagBldrTaper_01::TurnedOverFace(ENTITY* entity, TaperProgenitor*) {
    // The mark is toggled at once here, while the annotation path saves it for after its dispatch.
    TQxToggleReversedMark(*this, AsFace(entity), TQxReversedMarkPlace::eUnderNameTag, TQxOwnReversedMark::eLose);
    return TQxNext::eGoOn;
}

TQxNext TQxTagBldrTaper_01::PlaneTaperFace(ENTITY* entity, TaperProgenitor*) {
    // This ends the whole walk, not just this record, and applies even if the entity is not a
    // face.
    if (!m_plane.ExactlyOne()) return TQxNext::eStop;
    FACE* face = AsFace(entity);
    if (face != nullptr && IsTracked(face)) TagTiltedFace(face, m_plane.Id(GetEmbeddedNameBuilder()), m_used);
    return TQxNext::eGoOn;
}

void TQxTagBldrTaper_01::ProcessTaperSplitAnnotation(ENTITY* entity, ENTITY_LIST* ventProgenitors) {
    FACE* face = AsFace(entity);
    if (face == nullptr || ventProgenitors == nullptr) return;
    const TQxAttribTagTaperName* only = nullptr;
    int carriers = 0;
    for (int i = 0; i < ventProgenitors->count(); ++i)
        if (const TQxAttribTagTaperName* c = AsTaperCarrier((*ventProgenitors)[i])) {
            only = c;
            ++carriers;
        }
    // Exactly one carrier must be present: one among other entities names the vent, while two
    // would leave its source ambiguous, so the face is left untagged.
    if (carriers != 1) return;
    MakeVentTag(face, only->fields().m_secondName, TQxNameTagAttrib::FindOn(face));
}

void TQxTagBldrTaper_01::NameShadowFaces() {
    for (auto at = m_shadows.begin(); at != m_shadows.end(); at = m_shadows.upper_bound(at->first)) {
        const KRVTQxEmbeddedName name = at->first;
        const auto source = m_sources.find(name);
        // Without a surface the faces cannot be placed, so the group is passed over, even if it
        // holds a single face.
        if (source == m_sources.end() || source->second == nullptr) continue;
        std::vector<std::pair<COEDGE*, FACE*>> pairs;
        for (auto it = at; it != m_shadows.end() && !KRVTQxEmbeddedNameLess()(name, it->first); ++it)
            pairs.emplace_back(it->second.coedge, it->second.face);
        const std::vector<FACE*> ordered = ShadowFacesInOrder(pairs, source->second);
        // The index follows the order on the surface, starting from 0. Stripping is asked for only
        // if the face already has a name tag.
        for (std::size_t i = 0; i < ordered.size(); ++i)
            TagStrippedShadowFace(ordered[i], name, static_cast<std::uint32_t>(i),
                                  TQxNameTagAttrib::FindOn(ordered[i]) != nullptr);
        if (!ordered.empty()) m_used.Add(name);
    }
}
