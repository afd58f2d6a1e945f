/*
 * Names the faces of a thickened body, working from split annotations or from the progenitor
 * records of faces. Both routes gather rim faces in m_groups under their carrier's name. The
 * record route names side faces during its walk, then re-roots, then tags the rims; that order
 * matters because a rim group of several faces is numbered by walking the named side faces.
 */
#include <algorithm>
#include <deque>

#include "attributes/ThickenTagAttrib.h"
#include "builders/facemod/TagBldrThickenSolid.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// What a progenitor record of one type does to its face: a side name from the carrier,
// a re-root (of the face, or of the carrier's origin after the side name), a rim face.
struct TQxThickenRecordRow {
    enum ReRoot { eNone, eFace, eOrigin };
    std::int32_t type;
    // Type 8 reads differently with the both-sides flag.
    enum BothSides { eEither, eClear, eSet } bothSides;
    bool sideName;
    ReRoot reRoot;
    bool rim;
};

const TQxThickenRecordRow* RecordRowOf(std::int32_t type, bool bothSides) {
    using R = TQxThickenRecordRow;
    // The two rows for type 8 exclude each other, so row order does not matter. For type 8 with
    // bothSides true, the eClear row fails and the eSet row matches, giving a re-root of the face
    // and no side name.
    static const R rows[] = {
        {6, R::eEither, true, R::eNone, false},  {7, R::eEither, false, R::eFace, false},
        {8, R::eClear, true, R::eOrigin, false}, {8, R::eSet, false, R::eFace, false},
        {9, R::eEither, false, R::eNone, true},
    };
    for (const R& row : rows)
        if (row.type == type && (row.bothSides == R::eEither || (row.bothSides == R::eSet) == bothSides)) return &row;
    return nullptr;
}

} // namespace

TQxTagBldrThickenSolid_01::~TQxTagBldrThickenSolid_01() = default;

void TQxTagBldrThickenSolid_01::ProcessAnnotations(const std::vector<ENTITY*>& annotations, double offset,
                                                   BODY* toolBody, bool) {
    RunAnnotationPass(annotations, offset, toolBody);
}

void TQxTagBldrThickenSolid_01::ProcessAnnotatedEntities(const void* context, double offset, BODY* toolBody, bool) {
    if (Scheme() != 6) return;
    StartPass(offset, toolBody);
    std::vector<ENTITY*> reRoots;
    bool stopped = false;
    // This test runs just before each face is handled, so once stopped is set every later face is
    // turned away without its records being fetched.
    auto keep = [&](ENTITY* e) {
        return !stopped && TagUtil::entity_is_face(e) && !isEntityNamed(e, get_featureIdentifier());
    };
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, keep, [&](ENTITY* entity, const std::vector<void*>& records) {
        // A first record of another class skips the face, even if a ThickenProgenitor follows it.
        const ThickenProgenitor* record = TQxFirstRecordAs<ThickenProgenitor>(records);
        if (record == nullptr) return;
        const TQxThickenRecordRow* row = RecordRowOf(record->get_type(), IsBothSides());
        if (row == nullptr) return;
        FACE* face = static_cast<FACE*>(entity);
        const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(record->get_progenitor());
        if (row->sideName) {
            TQxNameTagAttrib* old = TQxNameTagAttrib::FindOn(face);
            if (old == nullptr) {
                stopped = true;
                return;
            }
            if (carrier == nullptr) return;
            NameFace(face, c_sideRow, TQxThickenCarrierName(carrier), {0, 0}, old);
        }
        if (row->reRoot == TQxThickenRecordRow::eFace) reRoots.push_back(face);
        if (row->reRoot == TQxThickenRecordRow::eOrigin && carrier != nullptr) reRoots.push_back(carrier->origin());
        if (row->rim && carrier != nullptr) m_groups.Insert(TQxThickenCarrierName(carrier), face);
    });
    if (stopped) return;
    // Re-roots wait for the end of the walk, so a stopped pass makes none and tags no rims, though
    // side names already given stay.
    for (ENTITY* e : reRoots) ReRoot(e);
    TagRimFaces();
}

void TQxTagBldrThickenSolid_01::ProcessSPLIT_ANNOTATION(SPLIT_ANNOTATION* annotation) {
    const TQxAttribTagEmbeddedName* carrier = TQxThickenCarrier(annotation->source());
    if (carrier == nullptr) return;
    ENTITY* second = annotation->entity(1);
    ENTITY* third = annotation->new_entity();
    FACE* face = nullptr;
    // Without a new entity, the second one joins the rim group only for owner kinds 1 and 2. When
    // a face is paired with a new edge, the face is taken.
    if (third == nullptr && second != nullptr) {
        const std::uint32_t kind = carrier->fields().m_ownerKind;
        if (kind == 1 || kind == 2) face = AsFace(second);
    } else if (is_edge(third) && is_face(second)) {
        face = AsFace(second);
    } else {
        face = AsFace(third);
    }
    if (face != nullptr) m_groups.Insert(TQxThickenCarrierName(carrier), face);
}

std::vector<FACE*> TQxTagBldrThickenSolid_01::OrderRimGroup(const std::vector<FACE*>& group) const {
    // Group faces are listed in the order they are met across the side faces' edges. The walk may
    // start in the middle of a run, so the first outside neighbour met after a group face leaves
    // one null to mark the gap.
    std::deque<FACE*> sequence;
    bool marked = false;
    // The null takes a slot too: a group of 4 is complete at 5 entries once marked. A full scan
    // never ends early.
    auto done = [&] { return !IsFullScan() && sequence.size() == group.size() + (marked ? 1 : 0); };
    auto visit = [&](COEDGE* coedge) {
        COEDGE* partner = coedge->partner();
        if (partner == nullptr || partner->loop() == nullptr) return;
        FACE* neighbour = partner->loop()->face();
        if (std::find(group.begin(), group.end(), neighbour) != group.end()) {
            if (std::find(sequence.begin(), sequence.end(), neighbour) == sequence.end()) sequence.push_back(neighbour);
        } else if (!marked && !sequence.empty()) {
            sequence.push_back(nullptr);
            marked = true;
        }
    };
    for (FACE* side : NamedSideFaces()) {
        for (LOOP* loop = side->loop(); loop != nullptr && !done(); loop = loop->next()) {
            COEDGE* first = loop->start();
            for (COEDGE* c = first; c != nullptr && !done();) {
                visit(c);
                c = c->next();
                if (c == first) break;
            }
        }
        if (done()) break;
    }
    if (marked) {
        // Faces met after the gap come before those met first: A, B, null, C, D turns into C, D,
        // A, B, null, and the null is then dropped.
        while (sequence.back() != nullptr) {
            sequence.push_front(sequence.back());
            sequence.pop_back();
        }
        sequence.pop_back();
    }
    return {sequence.begin(), sequence.end()};
}

void TQxTagBldrThickenSolid_01::TagRimFaces() {
    static const TQxThickenRow singleRow = {false, false, false, false, false, true, TQxThickenRow::eStripThenTest};
    static const TQxThickenRow groupRow = {false, false, false, false, false, false, TQxThickenRow::eStripThenTest};
    const RimGroups groups = m_groups;
    for (const auto& [name, faces] : groups) {
        if (faces.size() == 1) {
            NameFace(faces.front(), singleRow, name, {0, 0}, nullptr);
            continue;
        }
        const std::vector<FACE*> ordered = OrderRimGroup(faces);
        // Positions start at 1 and count covers the faces the walk reached, so the first of four
        // gets {1, 4}. A lone face takes {0, 0} instead.
        const auto count = static_cast<std::int32_t>(ordered.size());
        for (std::int32_t i = 0; i < count; ++i)
            NameFace(ordered[static_cast<std::size_t>(i)], groupRow, name, {i + 1, count}, nullptr);
        TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
    }
}
