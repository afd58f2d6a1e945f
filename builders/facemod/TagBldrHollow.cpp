/*
 * Gives the faces of a shelled body their shell and vent tags. Carriers made by the progenitor
 * builder hold the names of the consumed entities, and ProcessAnnotations reads them back through
 * one handler per annotation type. It then handles the split-vertex faces set aside, sweeps the
 * shell body for remaining faces, and finally settles which names are unique. MakeShellTag enters
 * each tag in both m_index (by name) and m_tagsOn (by face), and StripFace takes it out of both;
 * the two tables must stay in step, since the last pass follows the pointers in the index.
 */
#include "builders/facemod/TagBldrHollow.h"

#include <algorithm>
#include <exception>

#include "access/FaceModViews.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/ThickenTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

bool Holds(const std::vector<FACE*>& faces, const FACE* face) {
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// A readable embedded-name carrier whose origin is a face, or null.
const TQxAttribTagEmbeddedName* FaceCarrier(ENTITY* entity) {
    const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(entity);
    // Callers cast the origin to FACE without a further test, so a carrier of an edge or vertex
    // must come back as null here.
    return carrier != nullptr && is_face(carrier->origin()) ? carrier : nullptr;
}

// Puts the value back when the kernel call of the pass fails: what it points at was
// rolled back with the bracket.
template <class T>
class TQxRestoreOnError {
public:
    // The count of exceptions in flight is taken at the start so that the destructor reacts only
    // to a new one. If one was already in flight, a normal exit compares 1 > 1 and keeps the new
    // value; a throw inside the scope makes it 2 > 1 and puts the old value back.
    explicit TQxRestoreOnError(T& value) : m_value(value), m_before(value), m_errors(std::uncaught_exceptions()) {}
    ~TQxRestoreOnError() {
        if (std::uncaught_exceptions() > m_errors) m_value = std::move(m_before);
    }
    TQxRestoreOnError(const TQxRestoreOnError&) = delete;
    TQxRestoreOnError& operator=(const TQxRestoreOnError&) = delete;

private:
    // Held by reference, so the guarded object must outlive the guard; m_before is a full copy
    // taken on entry.
    T& m_value;
    T m_before;
    int m_errors;
};

} // namespace

// ---- carriers

ATTRIB_TAG* TQxProgenitorBldrHollow::make_progenitor_tag(ENTITY* entity) {
    return TQxMakeEmbeddedNameCarrier(entity, NameBuilder());
}

ATTRIB_TAG* TQxProgenitorBldrHollow::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity, eCarrierTopology);
}

// ---- the builder

TQxTagBldrHollow::TQxTagBldrHollow(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                   const std::map<FACE*, double>& thicknessMap, double defaultThickness,
                                   BODY* shellBody, const std::vector<FACE*>& excludedFaces,
                                   const std::vector<FACE*>& namedFaces, KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder),
      m_shellBody(shellBody),
      m_defaultThickness(defaultThickness),
      m_excluded(excludedFaces),
      m_named(namedFaces),
      m_thickness(thicknessMap) {}

TQxTagBldrHollow::~TQxTagBldrHollow() = default;

TQxProgenitorBldrHollow* TQxTagBldrHollow::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrHollow(nameBuilder);
}

// Deliberately empty: this builder works from the annotation list given to ProcessAnnotations, not
// from a context.
void TQxTagBldrHollow::ProcessAnnotatedEntities(const void*) {}

TQxTagBldrHollow::Wall TQxTagBldrHollow::WallOf(FACE* inputFace) const {
    // The map alone decides the flags. With {A: 2.0} and a default of 1.0, A gives thickness 2.0
    // with flags 1, and an unlisted B gives 1.0 with flags 3. A face listed with exactly the
    // default thickness still gets flags 1. The key is the input face, so a face of the result
    // must first be traced back to its origin.
    const auto at = m_thickness.find(inputFace);
    return at != m_thickness.end() ? Wall{at->second, 1} : DefaultWall();
}

KRVTQxEmbeddedName TQxTagBldrHollow::NameOf(ENTITY* entity) const {
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    // Without a name builder the result is a null name, so callers can go on and still tag the
    // face.
    return names != nullptr ? names->GetEmbeddedName(entity) : KRVTQxEmbeddedName();
}

void TQxTagBldrHollow::InsertNameAttributes(const KRVTQxEmbeddedName& name, TQxShellTagAttrib* tag) {
    TQxInsertNameAttributes(m_index, name, tag);
}

TQxShellTagAttrib* TQxTagBldrHollow::MakeShellTag(FACE* face, const KRVTQxEmbeddedName& name, const Wall& wall,
                                                  bool localOperation, TQxUsedNames& used, TQxNameTagAttrib* old) {
    return TQxNameInPartition(face, [&] {
        auto* tag = new TQxShellTagAttrib(face, get_featureIdentifier(), name, wall.flags, wall.thickness,
                                          localOperation);
        // The index serves the uniqueness count and m_tagsOn lets StripFace find this tag again.
        // Both are filled before the combiner merges `old` into the new tag.
        InsertNameAttributes(name, tag);
        m_tagsOn[face].push_back(tag);
        used.Add(name);
        if (old != nullptr) TagUtil::AttributeCombinerProcessAttributes(old, tag);
        return tag;
    });
}

void TQxTagBldrHollow::StripFace(FACE* face, bool edgesAndVertices) {
    // The tags leave the index while they are still alive, because their face name is needed as
    // the key and because a pointer left behind would be followed by SetUniqueFaceFlag after its
    // tag had gone. A name may end with an empty list, which adds nothing to the count.
    const auto made = m_tagsOn.find(face);
    if (made != m_tagsOn.end()) {
        for (TQxShellTagAttrib* tag : made->second)
            if (auto* tags = m_index.find_mapped({tag->GetFaceName(), {}}))
                tags->erase(std::remove(tags->begin(), tags->end(), tag), tags->end());
        m_tagsOn.erase(made);
    }
    TQxNameInPartition(face, [&] {
        if (edgesAndVertices) RemoveAllNamingAttributes(face, 14, 2);
        else RemoveNamingAttributes(face, 2);
    });
}

void TQxTagBldrHollow::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    // With another scheme nothing is tagged and no used names are reported.
    if (Scheme() != 2) return;
    // Both guards are set up before the dispatch and cover every later pass, so on a failure the
    // two tables go back together to their state on entry.
    TQxRestoreOnError<NameIndex> keepIndex(m_index);
    TQxRestoreOnError<std::map<FACE*, std::vector<TQxShellTagAttrib*>>> keepFaces(m_tagsOn);
    TQxUsedNames used;
    std::vector<SPLIT_VERTEX_ANNO_FACE*> unnamed;
    using Self = TQxTagBldrHollow;
    const std::vector<TQxAnnotationHandler<Self>> handlers = {
        TQxOn<TWEAK_ANNO_FACE, Self>([&](Self& b, TWEAK_ANNO_FACE* a) {
            for (FACE* face : TQxFacesOf(a->entity(0))) {
                // Exclusion wins when a face is in both lists. These faces are their own input
                // faces, so name and wall are looked up directly; the face is not stripped, and
                // its present tag is handed over to be combined with the new one.
                if (Holds(b.m_excluded, face) || !Holds(b.m_named, face)) continue;
                b.MakeShellTag(face, b.NameOf(face), b.WallOf(face), true, used, TQxNameTagAttrib::FindOn(face));
            }
        }),
        TQxOn<SPLIT_VERTEX_ANNO_FACE, Self>([&](Self& b, SPLIT_VERTEX_ANNO_FACE* a) {
            const TQxAttribTagEmbeddedName* carrier = FaceCarrier(a->entity(1));
            if (carrier == nullptr) return;
            const KRVTQxEmbeddedName name = TQxThickenCarrierName(carrier);
            // Nameless carriers are set aside before the new face is checked, so the later pass
            // has to repeat the is_face test.
            if (name.IsNull()) {
                unnamed.push_back(a);
                return;
            }
            if (!is_face(a->entity(2))) return;
            auto* face = static_cast<FACE*>(a->entity(2));
            b.StripFace(face, true);
            b.MakeShellTag(face, name, b.DefaultWall(), false, used);
        }),
        TQxOn<COPY_ANNOTATION, Self>([&](Self& b, COPY_ANNOTATION* a) {
            const TQxAttribTagEmbeddedName* carrier = FaceCarrier(a->original());
            if (carrier == nullptr) return;
            // The thickness map is keyed by input faces, so the wall comes from the carrier's
            // origin and not from the copied face.
            const Wall wall = b.WallOf(static_cast<FACE*>(carrier->origin()));
            for (FACE* face : TQxFacesOf(a->copy())) {
                // If a face is reported by two copy annotations, the last one's tag stands: the
                // strip takes the earlier tag out of the index, so the face is not counted twice
                // and its name does not lose uniqueness by that.
                b.StripFace(face, false);
                b.MakeShellTag(face, TQxThickenCarrierName(carrier), wall, false, used);
            }
        }),
        TQxOn<SPLIT_ANNOTATION>(&Self::ProcessSplitAnnotation),
    };
    TQxDispatchAnnotations<Self>(*this, annotations, handlers);
    // A split-vertex face whose carrier has no name takes its origin face's name, once
    // every other annotation has been read.
    for (SPLIT_VERTEX_ANNO_FACE* a : unnamed) {
        // The carrier is read again rather than kept from the first pass, so an annotation that no
        // longer leads to a nameless face carrier is passed over.
        const TQxAttribTagEmbeddedName* carrier = FaceCarrier(a->entity(1));
        if (carrier == nullptr || TQxThickenCarrierName(carrier).IsNotNull() || !is_face(a->entity(2))) continue;
        auto* face = static_cast<FACE*>(a->entity(2));
        const KRVTQxEmbeddedName name = NameOf(carrier->origin());
        StripFace(face, false);
        MakeShellTag(face, name, DefaultWall(), false, used);
    }
    // The order matters: the sweep recognises faces already done by the shell tags of this
    // feature, and the uniqueness count needs every tag, including those of the sweep, in the
    // index.
    ProcessUntaggedOffsetFaces(m_shellBody, used);
    SetUniqueFaceFlag();
    used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrHollow::ProcessSplitAnnotation(SPLIT_ANNOTATION* annotation) {
    ENTITY* source = annotation->source();
    if (!is_face(annotation->new_entity()) || !TQxAttribTagEmbeddedName::is_this(source)) return;
    const auto* carrier = static_cast<const TQxAttribTagEmbeddedName*>(source);
    // Kind 2 is an edge. A face split from a carrier of another kind gets no vent tag here and is
    // left to the sweep over the body.
    if (carrier->fields().m_ownerKind != 2) return;
    auto* face = static_cast<FACE*>(annotation->new_entity());
    const KRVTQxEmbeddedName name = TQxThickenCarrierName(carrier);
    // Looked up before the new vent tag exists, so that the search can't return the new one. Vent
    // tags stay out of m_index and play no part in the uniqueness count.
    TQxVentTagAttrib* old = KRVTQxVentTagAttrib_xs::FindVentTagAttrib(face);
    TQxNameInPartition(face, [&] {
        auto* vent = new TQxVentTagAttrib(face, get_featureIdentifier(), name);
        // The pass's collection of used names is not passed to this handler, so the name is
        // reported to the name builder directly.
        if (name.IsNotNull()) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
        if (old != nullptr) TagUtil::ProcessFaceMergeDataWithOrder(GetNamingVersion(), old, vent, false);
    });
}

void TQxTagBldrHollow::ProcessUntaggedOffsetFaces(BODY* body, TQxUsedNames& used) {
    if (body == nullptr) return;
    TQxNameInPartition(body, [&] {
        std::vector<FACE*> faces;
        TagUtil::get_all_faces(body, faces);
        for (FACE* face : faces) {
            // Four kinds of face are passed over: those with an original-face attribute, those
            // with no name tag, vent faces, and those with a shell tag of this feature. What
            // remains still has a tag from elsewhere, such as a shell tag of another feature.
            if (TagUtil::FindShellOperationOriginalFaceAttrib(face) != nullptr) continue;
            const TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(face);
            if (tag == nullptr || tag->type() == KRVTQ::eVentTagAttrib) continue;
            if (TQxShellTagAttrib::is_this(tag) && tag->GetFeatureIdentifier() == get_featureIdentifier()) continue;
            // The name must be read before the strip, which removes the face's naming attributes.
            const KRVTQxEmbeddedName name = NameOf(face);
            StripFace(face, false);
            MakeShellTag(face, name, DefaultWall(), false, used);
        }
    });
}

void TQxTagBldrHollow::SetUniqueFaceFlag() {
    for (std::int32_t i = 0; i < m_index.size(); ++i) {
        const std::vector<TQxShellTagAttrib*>& tags = m_index.mapped_at(i);
        // Local-operation tags and the others are counted apart. A name with one local tag and two
        // others gives local = 1 and other = 2: the local tag stays unique and the two others lose
        // the flag. Tags start out flagged as unique, so this pass only has to clear.
        const auto local = static_cast<std::size_t>(
            std::count_if(tags.begin(), tags.end(), [](const TQxShellTagAttrib* t) { return t->GetLocalOperationModifier(); }));
        const std::size_t other = tags.size() - local;
        for (TQxShellTagAttrib* tag : tags)
            if ((tag->GetLocalOperationModifier() ? local : other) >= 2)
                TQxNameInPartition(tag->owner(), [&] { tag->ClearUniqueFaceFlag(); });
    }
}
