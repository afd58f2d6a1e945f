/*
 * Renumbers the flange names on a body after bending so that they follow the edges of the profile
 * wire. It finds the near cap, corrects side and corner-relief faces, then walks two chains of
 * faces away from the cap, one for each extrude cap type, in step with the wire's named coedges. A
 * face takes the numbers of its coedge's edge and, for a bend edge, the bend bit and this
 * builder's feature. The names on the faces are the only record of progress, so the corrections
 * must come before the walk.
 */
#include "builders/sheetmetal/TagBldrFlangeBend.h"

#include <set>
#include <vector>

#include "attributes/FlangeTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/sheetmetal/TagBldrFlange.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

using u32 = std::uint32_t;

std::vector<FACE*> NeighboursOf(FACE* face) {
    std::vector<FACE*> faces;
    TagUtil::get_all_adjacent_faces(face, faces);
    return faces;
}

// Looks at the relief bit alone; the sheet-metal marker is not required here.
bool IsCornerRelief(const FACE* face) {
    const TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindLeafOn(face);
    return flange != nullptr && (flange->GetProgenitor().GetGenTag().GetFlags() & KRVTQxGenTag::c_smfCornerRelief) != 0;
}

// The flange name's generated name changed and written back through the change door.
template <class Change>
void Rewrite(TQxFlangeTagAttrib* flange, Change&& change) {
    // The change works on a copy, so nothing is stored until the last line. Callers wrap this in
    // TQxNameInPartition for the face that holds the name.
    KRVTQxGenTag g = flange->GetProgenitor().GetGenTag();
    change(g);
    flange->SetProgenitorGenTag(g);
}

// The leaf generated name of a coedge's edge; null without one.
const TQxGenTagAttrib* EdgeNameOf(COEDGE* coedge) {
    return coedge == nullptr ? nullptr : TQxGenTagAttrib::FindLeafOn(coedge->edge());
}

// A null body and a body without a wire both give an empty list, which the callers take as nothing
// to do.
std::vector<COEDGE*> WireCoedges(BODY* wireBody) {
    std::vector<COEDGE*> coedges;
    if (wireBody == nullptr) return coedges;
    if (WIRE* wire = TagUtil::get_wire(wireBody)) TagUtil::get_all_coedges(wire, coedges);
    return coedges;
}

// One chain of faces from the near cap along faces of one extrude cap type.
struct Chain {
    u32 extrudeCap;
    FACE* current;
    FACE* previous = nullptr;

    // Moves to the first neighbour with the chain's extrude cap type, leaving out the face it came
    // from so that it does not turn back. Null means no such neighbour, and the chain stays where
    // it is.
    TQxFlangeTagAttrib* Step() {
        for (FACE* next : NeighboursOf(current)) {
            if (next == previous) continue;
            TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindLeafOn(next);
            if (flange == nullptr || flange->GetProgenitor().GetExtrudeCapType() != extrudeCap) continue;
            previous = current;
            current = next;
            return flange;
        }
        return nullptr;
    }
};

} // namespace

TQxTagBldrFlangeBend::TQxTagBldrFlangeBend(const KRVTQ::KRVHVxTaggingScope&, const KRVTQxFeatureIdentifier& featureId)
    : m_featureIdentifier(featureId) {}

void TQxTagBldrFlangeBend::CorrectConnectionBendSideFaceTag(BODY*, FACE*) {}

// True says that the change ended without a kernel error, not that a face was renamed: an empty
// wire or a missing near cap also ends in true.
bool TQxTagBldrFlangeBend::TagAllFacesAfterBend(BODY* wireBody, BODY*& body) {
    if (body == nullptr) return false;
    BODY* bent = body;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(bent, [&] { TagAllFaces(wireBody, bent); });
}

// The caller must pass in a null face, since one already set stops the search at once. It stays
// null when no face fits.
void TQxTagBldrFlangeBend::GetNearCapFace(BODY* body, FACE*& face) {
    for (FACE* f : TQxFacesOfBody(body)) {
        if (face != nullptr) return;
        const TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindLeafOn(f);
        if (flange != nullptr && flange->GetProgenitor().GetNearFarCapType() == 1 &&
            flange->GetProgenitor().GetGenTag().GetPathNumber() == 0)
            face = f;
    }
}

void TQxTagBldrFlangeBend::TagAllFaces(BODY* wireBody, BODY* body) {
    const std::vector<COEDGE*> coedges = WireCoedges(wireBody);
    if (coedges.empty() || coedges.front() == nullptr) return;
    FACE* nearCap = nullptr;
    GetNearCapFace(body, nearCap);
    if (nearCap == nullptr) return;
    // Goes before the corner correction: a marked side face that it turns into a bend is no longer
    // plain and so is not counted there.
    CorrectConnectionBendSideFaceTag(wireBody, nearCap);
    CorrectCornerAndCornerReliefFaceTags(body, nearCap);
    Chain chains[2] = {{1, nearCap}, {2, nearCap}};
    for (COEDGE* coedge : coedges) {
        const TQxGenTagAttrib* edgeName = EdgeNameOf(coedge);
        // A coedge without a name moves neither chain: with named, unnamed, named, the first face
        // takes the first edge's numbers and the second face the third's.
        if (edgeName == nullptr) continue;
        const KRVTQxGenTag& gt = edgeName->GetGenTag();
        const bool bendEdge = TQxHasSheetMetalBits(gt, KRVTQxGenTag::c_smfBend);
        for (Chain& chain : chains) {
            TQxFlangeTagAttrib* flange = chain.Step();
            if (flange == nullptr) continue;
            // Step has already moved on, so current is the face that holds this flange name.
            TQxNameInPartition(chain.current, [&] {
                Rewrite(flange, [&](KRVTQxGenTag& g) {
                    g.SetProfileNumber(gt.GetProfileNumber());
                    g.SetPathNumber(gt.GetPathNumber());
                    if (bendEdge) g.SetSMFBend();
                });
                // Other edges leave the face's feature as it was, and a bend bit already set is
                // not cleared.
                if (bendEdge) flange->SetFeatureIdentifier(m_featureIdentifier);
            });
        }
    }
}

void TQxTagBldrFlangeBend::CorrectCornerAndCornerReliefFaceTags(BODY* body, FACE* nearCap) {
    struct Side {
        int count = 0;
        FACE* last = nullptr;
    } sides[2];
    for (FACE* f : TQxFacesOfBody(body)) {
        const TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindLeafOn(f);
        if (flange == nullptr || !TQxIsPlainFlange(*flange)) continue;
        const u32 side = flange->GetProgenitor().GetSideType();
        if (side == 1 || side == 2) {
            ++sides[side - 1].count;
            sides[side - 1].last = f;
        }
    }
    // A side with a single plain face gets numbers 0 and 0. With one face on side 1 and three on
    // side 2, only side 1 is reset.
    for (const Side& s : sides) {
        if (s.count != 1) continue;
        TQxNameInPartition(s.last, [&] {
            Rewrite(TQxFlangeTagAttrib::FindLeafOn(s.last), [](KRVTQxGenTag& g) {
                g.SetProfileNumber(0);
                g.SetPathNumber(0);
            });
        });
    }
    int counter = 0;
    for (FACE* f : NeighboursOf(nearCap))
        if (IsCornerRelief(f)) TraverseCornerReliefFaces(f, counter);
}

// A closed ring would lead the walk round for ever: it ends at a face it has met.
void TQxTagBldrFlangeBend::TraverseCornerReliefFaces(FACE* start, int& counter) {
    // Numbering starts again at 1 for each start face, so a strip of three relief faces leading
    // from the near cap gets 1, 2 and 3.
    u32 k = 1;
    FACE* previous = nullptr;
    FACE* current = start;
    std::set<FACE*> visited;
    while (current != nullptr && visited.insert(current).second) {
        if (TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindLeafOn(current)) {
            TQxNameInPartition(current, [&] { Rewrite(flange, [k](KRVTQxGenTag& g) { g.SetProfileNumber(k); }); });
            ++k;
            ++counter;
        }
        FACE* next = nullptr;
        for (FACE* n : NeighboursOf(current))
            if (n != previous && IsCornerRelief(n)) {
                next = n;
                break;
            }
        // A face listed as its own neighbour ends the walk.
        if (next == current) break;
        previous = current;
        current = next;
    }
}

// Acts only when the wire's first edge is a bend: the plain side faces next to the near cap then
// become bend faces of this builder's feature, with their numbers unchanged.
void TQxTagBldrFlangeBend_01::CorrectConnectionBendSideFaceTag(BODY* wireBody, FACE* nearCap) {
    const std::vector<COEDGE*> coedges = WireCoedges(wireBody);
    const TQxGenTagAttrib* first = coedges.empty() ? nullptr : EdgeNameOf(coedges.front());
    if (first == nullptr || !TQxHasSheetMetalBits(first->GetGenTag(), KRVTQxGenTag::c_smfBend)) return;
    for (FACE* f : NeighboursOf(nearCap)) {
        TQxFlangeTagAttrib* flange = TQxFlangeTagAttrib::FindLeafOn(f);
        if (flange == nullptr || !TQxIsPlainFlange(*flange)) continue;
        const u32 side = flange->GetProgenitor().GetSideType();
        if (side != 1 && side != 2) continue;
        TQxNameInPartition(f, [&] {
            Rewrite(flange, [](KRVTQxGenTag& g) { g.SetSMFBend(); });
            flange->SetFeatureIdentifier(FeatureIdentifier());
        });
    }
}
