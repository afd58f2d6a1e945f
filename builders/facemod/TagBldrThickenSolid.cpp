/*
 * Names the faces of the solid a thicken makes, working from the kernel's annotations.
 * ProcessAnnotations stores the offset and tool body, dispatches the annotations to handlers, then
 * names the collected rim faces and numbers what is left. The copy and split-vertex handlers name
 * faces at once through NameFace, while the split handler only fills the rim list. NameFace
 * follows a row of switches and adds the faces it tags to a list that the numbering step skips.
 * Numbering must therefore run last, when the other names are in place.
 */
#include "builders/facemod/TagBldrThickenSolid.h"

#include <algorithm>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/ThickenTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "name/GenTag.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// A copy list holding lower topology names nothing.
bool HoldsLowerTopology(ENTITY* copy) {
    for (ENTITY* e : ee_list_members(copy))
        if (is_coedge(e) || is_edge(e) || is_vertex(e)) return true;
    return false;
}

// The carrier a copy came from: the first entity, or the last carrier of its list; none
// when the kernel holds that one (a held carrier does not hand the choice to an earlier one).
TQxAttribTagEmbeddedName* CopySource(ENTITY* first) {
    if (!is_EE_LIST(first)) return TQxThickenCarrier(first);
    ENTITY* last = nullptr;
    // The last carrier wins here, where make_progenitor_tag takes the first. With a free carrier
    // followed by one in state 1, the second is chosen and the result is null.
    for (ENTITY* e : ee_list_members(first))
        if (TQxAttribTagEmbeddedName::is_this(e)) last = e;
    return TQxThickenCarrier(last);
}

} // namespace

// The strip must stay eKeep: this row hands the face's old tag to the combiner, and a strip would
// take that tag away first.
const TQxThickenRow TQxTagBldrThickenSolid::c_sideRow = {true, true, false, true, true, true, TQxThickenRow::eKeep};
const TQxThickenRow TQxTagBldrThickenSolid::c_splitVertexRow = {true,  true,  true,
                                                                 false, false, false,
                                                                 TQxThickenRow::eTestThenStrip};

TQxTagBldrThickenSolid::TQxTagBldrThickenSolid(const KRVTQ::KRVHVxTaggingScope& scope,
                                               const KRVTQxFeatureIdentifier& feature,
                                               KRVTQxEmbeddedNameBuilder* nameBuilder, bool towardsFaceNormal,
                                               bool bothSides, bool fullScan)
    : TQxTagBldrThicken(scope, feature, nameBuilder, towardsFaceNormal, bothSides, fullScan) {}

TQxTagBldrThickenSolid::~TQxTagBldrThickenSolid() = default;

FACE* TQxTagBldrThickenSolid::AsFace(ENTITY* entity) { return is_face(entity) ? static_cast<FACE*>(entity) : nullptr; }

void TQxTagBldrThickenSolid::StartPass(double offset, BODY* toolBody) {
    Offset() = offset;
    ToolBody() = toolBody;
    RemoveAllNamingAttributes(toolBody, 12, 2);
}

bool TQxTagBldrThickenSolid::RunAnnotationPass(const std::vector<ENTITY*>& annotations, double offset,
                                               BODY* toolBody) {
    // Tested before StartPass, so in another scheme the stored values and the tool body stay
    // untouched and the caller skips the numbering too.
    if (Scheme() != 6) return false;
    StartPass(offset, toolBody);
    // One table serves all builders, since its entries name members and the builder is passed at
    // dispatch. ProcessSPLIT_ANNOTATION is virtual, so a derived version is reached through it.
    static const std::vector<TQxAnnotationHandler<TQxTagBldrThickenSolid>> handlers = {
        TQxOn<COPY_ANNOTATION>(&TQxTagBldrThickenSolid::ProcessCOPY_ANNOTATION),
        TQxOn<SPLIT_ANNOTATION>(&TQxTagBldrThickenSolid::ProcessSPLIT_ANNOTATION),
        TQxOn<RBI_ANNO_REVERSED_FACE>(&TQxTagBldrThickenSolid::ProcessRBI_ANNO_REVERSED_FACE),
        TQxOn<SPLIT_VERTEX_ANNO_FACE>(&TQxTagBldrThickenSolid::ProcessSPLIT_VERTEX_ANNO_FACE),
    };
    TQxDispatchAnnotations<TQxTagBldrThickenSolid>(*this, annotations, handlers);
    TagRimFaces();
    return true;
}

void TQxTagBldrThickenSolid::ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset,
                                                BODY* toolBody, bool) {
    if (RunAnnotationPass(annotations, offset, toolBody)) ProcessUntaggedThickenFaces(toolBody, m_tagged, offset);
}

void TQxTagBldrThickenSolid::ProcessAnnotatedEntities(const void*, double, BODY*, bool) {}

TQxThickenTagAttrib* TQxTagBldrThickenSolid::NameFace(FACE* face, const TQxThickenRow& row,
                                                     const KRVTQxEmbeddedName& name,
                                                     const KRVTQxOrderCountData& orderCount,
                                                     TQxNameTagAttrib* oldTag) {
    return TQxNameInPartition(face, [&]() -> TQxThickenTagAttrib* {
        // Stripping first drops a name this feature gave the face earlier, so the face is named
        // again; eTestThenStrip instead leaves such a face as it is.
        if (row.strip == TQxThickenRow::eStripThenTest) RemoveAllNamingAttributes(face, 14, 2);
        if (isEntityNamed(face, get_featureIdentifier())) return nullptr;
        if (row.strip == TQxThickenRow::eTestThenStrip) RemoveAllNamingAttributes(face, 14, 2);
        auto* tag = new TQxThickenTagAttrib(face, get_featureIdentifier(), name, {}, row.builderOffset ? Offset() : 0.0,
                                            row.isOffset, false, orderCount, 0, row.vertexGeneratedFace);
        if (row.indexed) InsertNameAttributes(name, tag);
        // A combined row needs a non-null oldTag, which ProcessCOPY_ANNOTATION checks for; the
        // other callers pass null with rows that do not combine.
        if (row.combined) {
            TagUtil::AttributeCombinerProcessAttributes(oldTag, tag);
            new TQxFeatureTagAttrib(face, get_featureIdentifier());
        }
        if (row.reported) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
        m_tagged.push_back(face);
        if (row.combined) m_namedSide.push_back(face);
        return tag;
    });
}

void TQxTagBldrThickenSolid::ReRoot(ENTITY* entity) {
    TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(entity);
    if (tag == nullptr) return;
    const KRVTQxFeatureIdentifier& ours = get_featureIdentifier();
    KRVTQxFeatureIdentifier rooted = ours;
    // Elements with our first element's node are dropped so it is not listed twice: with ours 7
    // and a tag of 3, 7, 5 the result is 7, 3, 5, and a second call changes nothing. The empty
    // test comes first so that ours[0] is not read from an empty identifier.
    for (const KRVTQxFeatureId& element : tag->GetFeatureIdentifier())
        if (ours.empty() || element.NodeId() != ours[0].NodeId()) rooted.push_back(element);
    TQxNameInPartition(entity, [&] { tag->SetFeatureIdentifier(rooted); });
    // A re-rooted face counts as tagged though it got no new tag; a face without a name tag
    // returned earlier and can still be numbered.
    if (FACE* face = AsFace(entity)) m_tagged.push_back(face);
}

void TQxTagBldrThickenSolid::ProcessCOPY_ANNOTATION(COPY_ANNOTATION* annotation) {
    if (HoldsLowerTopology(annotation->copy())) return;
    const std::vector<FACE*> copies = TQxFacesOf(annotation->copy());
    if (copies.empty()) return;
    const TQxAttribTagEmbeddedName* carrier = CopySource(annotation->original());
    if (carrier == nullptr) return;
    FACE* origin = AsFace(carrier->origin());
    if (origin == nullptr) return;
    const KRVTQxEmbeddedName name = TQxThickenCarrierName(carrier);
    // Decides which side gets the new tag. With copies c1 and c2 of origin o, true gives named o,
    // o and reRooted c1, c2; false swaps the two lists.
    const bool namesOrigin = IsBothSides() || IsTowardsFaceNormal();
    std::vector<FACE*> named;
    std::vector<FACE*> reRooted;
    for (FACE* copy : copies) {
        named.push_back(namesOrigin ? origin : copy);
        reRooted.push_back(namesOrigin ? copy : origin);
    }
    for (FACE* face : named) {
        TQxNameTagAttrib* old = TQxNameTagAttrib::FindOn(face);
        if (old == nullptr) return;
        NameFace(face, c_sideRow, name, {0, 0}, old);
    }
    for (FACE* face : reRooted) ReRoot(face);
}

void TQxTagBldrThickenSolid::ProcessRBI_ANNO_REVERSED_FACE(RBI_ANNO_REVERSED_FACE* annotation) {
    for (FACE* face : TQxFacesOf(annotation->entity(0))) {
        TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(face);
        if (tag == nullptr) continue;
        TQxNameInPartition(face, [&] {
            TQxReversedFaceTagAttrib* reversed = TQxReversedFaceTagAttrib::FindOn(tag);
            // Reversals by this feature cancel in pairs: the first adds the mark, the second finds
            // it and loses it. A mark from another feature stays, and a new one is added.
            if (reversed != nullptr && CreatedByTheFeature(reversed)) {
                reversed->lose();
                return;
            }
            auto* mark = new TQxReversedFaceTagAttrib(face, get_featureIdentifier(), true);
            TagUtil::AttributeCombinerProcessAttributes(tag, mark);
        });
    }
}

void TQxTagBldrThickenSolid::ProcessSPLIT_VERTEX_ANNO_FACE(SPLIT_VERTEX_ANNO_FACE* annotation) {
    const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(annotation->entity(1));
    FACE* face = AsFace(annotation->entity(2));
    if (carrier == nullptr || face == nullptr || !is_face(carrier->origin())) return;
    const KRVTQxEmbeddedName name = TQxThickenCarrierName(carrier);
    if (name.IsNull()) return;
    NameFace(face, c_splitVertexRow, name, {0, 0}, nullptr);
}

void TQxTagBldrThickenSolid::ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation) {
    const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(annotation->source());
    if (carrier == nullptr) return;
    ENTITY* third = annotation->new_entity();
    FACE* face = nullptr;
    if (third != nullptr) {
        face = AsFace(third);
    } else {
        // Without a new entity, slot 1 is tried, but just for these owner kinds. A new entity that
        // is not a face leaves face null, and slot 1 is not tried.
        const std::uint32_t kind = carrier->fields().m_ownerKind;
        if (kind == 1 || kind == 2) face = AsFace(annotation->entity(1));
    }
    // The first split to report a face decides its name; a later one with another name is ignored.
    // FindFaceInPair answers false for null, so the null test has to be made here.
    if (face != nullptr && !FindFaceInPair(face, m_rim)) m_rim.emplace_back(face, TQxThickenCarrierName(carrier));
}

void TQxTagBldrThickenSolid::TagRimFaces() {
    static const TQxThickenRow rimRow = {false, false, false, true, false, true, TQxThickenRow::eStripThenTest};
    for (const auto& [face, name] : m_rim) NameFace(face, rimRow, name, {0, 0}, nullptr);
}

void TQxTagBldrThickenSolid::ProcessUntaggedThickenFaces(BODY* toolBody, const std::vector<FACE*>& taggedFaces,
                                                         double) {
    if (toolBody == nullptr) return;
    TQxNameInPartition(toolBody, [&] {
        std::vector<FACE*> faces;
        TagUtil::get_all_faces(toolBody, faces);
        std::uint32_t n = 0;
        for (FACE* face : faces) {
            if (FindFace(face, taggedFaces) || TQxNameTagAttrib::FindOn(face) != nullptr) continue;
            KRVTQxGenTag tag;
            // The number grows just for faces that get a tag: with A named, B, C listed and D, B
            // gets 1 and D gets 2. The order is the one get_all_faces gives.
            tag.SetLateralFaceTag(0, ++n);
            new TQxGenTagAttrib(face, get_featureIdentifier(), tag);
        }
    });
}
