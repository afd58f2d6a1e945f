/*
 * Names the wire edges drawn as bend lines, and their end vertices, from one table of rules. Each
 * tagging method of a builder packs its arguments into a call record, picks a row of the table and
 * hands both to one shared routine. That routine builds the sets of source names, attaches the
 * attributes inside the line's partition and then reports the names used, so the methods differ
 * only in the row they pick and the fields they fill. The pass over a trimmed wire body stands
 * apart: it has no builder and copies what it needs from the tag already on each edge.
 */
#include "builders/sheetmetal/TagBldrUnfoldBendLine.h"

#include "attributes/BendTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

// What each kind of line does, one row each: the line type (by the second flag where it
// applies), the entity types of the edge and of its first and second end (by the line flag
// where it applies), how the three name sets are filled, which feature tag the edge gets
// and whose identifier the edge's name carries.
struct TQxBendLineRow {
    using Line = KRVTQxUnfoldBendLineProgenitorId::ELineType;
    // With eEmpty the edge's record lists no source names: the roll centreline puts the call's
    // identifier into the edge's name instead, and the cosmetic lines put generated tags there.
    enum class EdgeSet { eEmpty, eEdgeSources };
    enum class EndSets {
        eShareEdgeSet,        // the ends carry the edge set (and are not reported again)
        eEdgeAndEndSources,   // the edge's sources and the end's own
        eEndSources,          // the end's own sources only
        eEmpty
    };
    // eOwnerOfLastSource casts the last edge source to a face, so a row may choose it only if its
    // method fills edgeSources with faces, as both bend centreline methods do.
    enum class FeatureTag { eNone, eOwnerOfLastSource, eCallIdentifier };
    Line line[2];                   // [second flag clear, set]
    // A flag state is looked up for every row, so a row to which the flag does not apply repeats
    // its code: {1, 1} gives 1 either way, while {6, 5} gives 6 with the flag clear and 5 with it
    // set.
    std::uint32_t edgeType[2];      // [line flag clear, set]
    std::uint32_t firstEndType[2];
    std::uint32_t secondEndType[2];
    EdgeSet edgeSet;
    EndSets endSets;
    FeatureTag featureTag;
    bool edgeTakesCallIdentifier;
};

// The numeric value is the row index into c_rows, with no range check: eCentreline00 reads row 0
// and eCosmeticExtent row 7. A new kind needs its row at the same position, or the kinds after it
// take each other's rules.
enum class TQxBendLineKind {
    eCentreline00,
    eExtent00,
    eBendCentreline,
    eBendExtent,
    eRollExtent,
    eRollCentreline,
    eCosmeticCentreline,
    eCosmeticExtent
};

// One member's arguments as the row reads them.
struct TQxBendLineCall {
    // A null line makes the whole call do nothing; a null end loses only its own tag.
    EDGE* line = nullptr;
    VERTEX* ends[2] = {nullptr, nullptr};
    // The order counts where the row asks for the owner of the last source. Null entries are
    // allowed and add no name.
    std::vector<ENTITY*> edgeSources;
    std::vector<ENTITY*> endSources[2];
    KRVTQxGenTag tags[3]; // edge, first end, second end
    // Stays at its default in methods without an identifier argument; the rows they use do not
    // read it.
    KRVTQxFeatureIdentifier identifier;
    bool lineFlag = false;
    bool secondFlag = false;
};

using Id = KRVTQxUnfoldBendLineProgenitorId;
using Row = TQxBendLineRow;
using NameSet = Id::NameSet;
constexpr Id::ELineType c_centre = Id::eCentreLine;
constexpr Id::ELineType c_extent = Id::eExtentLine;

// Indexed by TQxBendLineKind.
const Row c_rows[] = {
    {{c_centre, c_centre}, {1, 1}, {2, 2}, {3, 3}, Row::EdgeSet::eEdgeSources, Row::EndSets::eShareEdgeSet,
     Row::FeatureTag::eOwnerOfLastSource, false},
    {{c_extent, c_extent}, {1, 1}, {2, 2}, {3, 3}, Row::EdgeSet::eEdgeSources, Row::EndSets::eShareEdgeSet,
     Row::FeatureTag::eNone, false},
    {{c_centre, c_centre}, {1, 1}, {4, 4}, {4, 4}, Row::EdgeSet::eEdgeSources, Row::EndSets::eEdgeAndEndSources,
     Row::FeatureTag::eOwnerOfLastSource, false},
    {{c_extent, c_extent}, {1, 1}, {4, 4}, {4, 4}, Row::EdgeSet::eEdgeSources, Row::EndSets::eEdgeAndEndSources,
     Row::FeatureTag::eNone, false},
    {{c_extent, c_extent}, {1, 1}, {4, 4}, {4, 4}, Row::EdgeSet::eEdgeSources, Row::EndSets::eEdgeAndEndSources,
     Row::FeatureTag::eNone, false},
    {{c_centre, c_centre}, {6, 5}, {8, 7}, {8, 7}, Row::EdgeSet::eEmpty, Row::EndSets::eEndSources,
     Row::FeatureTag::eNone, true},
    {{c_centre, c_centre}, {6, 5}, {8, 7}, {8, 7}, Row::EdgeSet::eEmpty, Row::EndSets::eEmpty,
     Row::FeatureTag::eCallIdentifier, false},
    {{Id::eCosmeticExtentLine, Id::eCosmeticExtentLineSecondFlag}, {6, 5}, {8, 7}, {8, 7}, Row::EdgeSet::eEmpty,
     Row::EndSets::eEmpty, Row::FeatureTag::eNone, false},
};

// A null name builder gives the null name; a null entity gives none.
void AddNames(NameSet& set, const std::vector<ENTITY*>& sources, KRVTQxEmbeddedNameBuilder* names) {
    // Names are gathered in a set, so a source listed twice counts once: {A, null, A} gives just
    // A's name. Without a name builder, any number of non-null sources leaves a single null name.
    for (ENTITY* e : sources)
        if (e != nullptr) set.insert(names != nullptr ? names->GetEmbeddedName(e) : KRVTQxEmbeddedName());
}

// Without a name builder the sets hold at most the null name, which is dropped here, so
// TagUtil::AddUsedName is not called with a null builder.
void Report(const NameSet& set, KRVTQxEmbeddedNameBuilder* names) {
    for (const KRVTQxEmbeddedName& n : set)
        if (n.IsNotNull()) TagUtil::AddUsedName(names, n);
}

// A vector of FACE or EDGE pointers does not convert to a vector of ENTITY pointers, so the
// elements are converted one by one. Order and null entries are kept, which the last-source rule
// relies on.
template <class T>
std::vector<ENTITY*> Entities(const std::vector<T*>& list) {
    return std::vector<ENTITY*>(list.begin(), list.end());
}

// Just the first entity of a list (none for an empty one).
template <class T>
std::vector<ENTITY*> FirstOf(const std::vector<T*>& list) {
    // A null first entry is still the one taken; the second is not tried in its place, and
    // AddNames then adds nothing.
    return list.empty() ? std::vector<ENTITY*>() : std::vector<ENTITY*>{list.front()};
}

// Sources, tags, identifier and flags stay at their defaults for the caller to fill as its row
// needs. With both flags false, the first column of the row is used.
TQxBendLineCall OnLine(EDGE* line, VERTEX* first, VERTEX* second) {
    TQxBendLineCall call;
    call.line = line;
    call.ends[0] = first;
    call.ends[1] = second;
    return call;
}

// The ends are read from the edge itself, so its topology must be in place before the call. A null
// line is passed on with null ends, and TQxApplyBendLineRow then returns at once.
TQxBendLineCall OnOwnEnds(EDGE* line) {
    return OnLine(line, line != nullptr ? line->start() : nullptr, line != nullptr ? line->end() : nullptr);
}

const TQxBendLineRow& TQxBendLineRowOf(TQxBendLineKind kind) { return c_rows[static_cast<int>(kind)]; }

// Applies the row to the call inside the line's partition: the names, the records, the
// attributes; then every name of every set it built, but 0, goes to the application.
void TQxApplyBendLineRow(const KRVTQxTagBuilder& builder, const TQxBendLineRow& row, const TQxBendLineCall& call) {
    // This precedes all other work because the line gives the partition the tags are made in;
    // without it the ends are not tagged and no name is reported either.
    if (call.line == nullptr) return;
    KRVTQxEmbeddedNameBuilder* names = builder.GetEmbeddedNameBuilder();
    const KRVTQxFeatureIdentifier& own = builder.get_featureIdentifier();
    NameSet edgeSet;
    if (row.edgeSet == Row::EdgeSet::eEdgeSources) AddNames(edgeSet, call.edgeSources, names);
    const bool shared = row.endSets == Row::EndSets::eShareEdgeSet;
    NameSet endSets[2];
    for (int i = 0; i < 2; ++i) {
        // For a bend centreline with faces {A, B} and first-end faces {C}, the edge set is {A, B}
        // and the first end's {A, B, C}. A roll centreline has an empty edge set, so its ends
        // carry only their own faces. The sets are filled for a null end too, so its source names
        // are still reported.
        if (shared || row.endSets == Row::EndSets::eEdgeAndEndSources) endSets[i] = edgeSet;
        if (row.endSets == Row::EndSets::eEdgeAndEndSources || row.endSets == Row::EndSets::eEndSources)
            AddNames(endSets[i], call.endSources[i], names);
    }
    // Only the cosmetic extent row has two different line types here; in the other rows the second
    // flag changes nothing.
    const Id::ELineType line = row.line[call.secondFlag ? 1 : 0];
    const int flag = call.lineFlag ? 1 : 0;
    auto type = [](std::uint32_t code) { return static_cast<Id::EEntityType>(code); };
    TQxNameInPartition(call.line, [&] {
        // Only the edge can take the call's identifier; the two ends are named with the builder's
        // own feature in every row.
        new TQxUnfoldBendLineTagAttrib(call.line, row.edgeTakesCallIdentifier ? call.identifier : own,
                                       Id(line, type(row.edgeType[flag]), edgeSet, call.tags[0]));
        // The last source alone decides. With no sources, or a null last one, the feature tag is
        // still made, with a default identifier, even if earlier faces had an owner.
        if (row.featureTag == Row::FeatureTag::eOwnerOfLastSource) {
            ENTITY* last = call.edgeSources.empty() ? nullptr : call.edgeSources.back();
            new TQxBendLineFeatureTagAttrib(call.line, last != nullptr ? TagUtil::GetOwnerFeature(static_cast<FACE*>(last))
                                                                       : KRVTQxFeatureIdentifier());
        } else if (row.featureTag == Row::FeatureTag::eCallIdentifier) {
            new TQxBendLineFeatureTagAttrib(call.line, call.identifier);
        }
        // The end types follow the same line flag as the edge: a cosmetic line with the flag clear
        // gives edge 6 and ends 8, with it set edge 5 and ends 7.
        const std::uint32_t endTypes[2] = {row.firstEndType[flag], row.secondEndType[flag]};
        for (int i = 0; i < 2; ++i)
            if (call.ends[i] != nullptr)
                new TQxUnfoldBendLineTagAttrib(call.ends[i], own, Id(line, type(endTypes[i]), endSets[i], call.tags[1 + i]));
    });
    // With a shared set the ends hold the same names as the edge, so one report covers all three.
    // When the ends add their own sources to the edge's, the edge's names are reported again with
    // each end.
    Report(edgeSet, names);
    if (!shared)
        for (const NameSet& set : endSets) Report(set, names);
}

} // namespace

// ---- version 00

TQxTagBldrUnfoldBendLine::TQxTagBldrUnfoldBendLine(const KRVTQ::KRVHVxTaggingScope& scope,
                                                   const KRVTQxFeatureIdentifier& feature,
                                                   KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

TQxTagBldrUnfoldBendLine::~TQxTagBldrUnfoldBendLine() = default;

// The faces serve twice: all of them name the line and its ends, and the last one also supplies
// the owner feature, so their order must be kept.
void TQxTagBldrUnfoldBendLine::TagBendCenterline(const std::vector<FACE*>& faces, EDGE* line) {
    TQxBendLineCall call = OnOwnEnds(line);
    call.edgeSources = Entities(faces);
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eCentreline00), call);
}

void TQxTagBldrUnfoldBendLine::TagBendExtent(EDGE* source, EDGE* line) {
    TQxBendLineCall call = OnOwnEnds(line);
    call.edgeSources = {source};
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eExtent00), call);
}

// Static because everything a new tag needs, that is feature, line type and source names, is taken
// from the edge's existing tag.
bool TQxTagBldrUnfoldBendLine::s_TagTrimmedWireBody(BODY* body) {
    if (body == nullptr) return false;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(body, [&] {
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(body, edges);
        for (EDGE* edge : edges) {
            // An edge without a bend-line tag has nothing to hand on, so its vertices are left as
            // they are.
            const TQxUnfoldBendLineTagAttrib* tag = TQxUnfoldBendLineTagAttrib::FindOn(edge);
            if (tag == nullptr) continue;
            const Id& id = tag->GetProgenitor();
            VERTEX* ends[2] = {edge->start(), edge->end()};
            // An end that already has a name tag keeps it. For the others 2 + i gives 2 at the
            // start vertex and 3 at the end vertex, whatever type the edge's own record has, and
            // the generated tag is left at its default.
            for (int i = 0; i < 2; ++i)
                if (ends[i] != nullptr && TagUtil::GetNameTagAttrib(ends[i]) == nullptr)
                    new TQxUnfoldBendLineTagAttrib(ends[i], tag->GetFeatureIdentifier(),
                                                   Id(id.GetLineType(), static_cast<Id::EEntityType>(2 + i),
                                                      id.GetNames(), KRVTQxGenTag()));
        }
    });
}

// ---- version 01

TQxTagBldrUnfoldBendLine_01::TQxTagBldrUnfoldBendLine_01(const KRVTQ::KRVHVxTaggingScope& scope,
                                                         const KRVTQxFeatureIdentifier& feature,
                                                         KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

TQxTagBldrUnfoldBendLine_01::~TQxTagBldrUnfoldBendLine_01() = default;

void TQxTagBldrUnfoldBendLine_01::TagBendCenterline(const std::vector<FACE*>& faces, VERTEX* first, VERTEX* second,
                                                    const std::vector<FACE*>& firstFaces,
                                                    const std::vector<FACE*>& secondFaces, EDGE* line) {
    TQxBendLineCall call = OnLine(line, first, second);
    call.edgeSources = Entities(faces);
    call.endSources[0] = Entities(firstFaces);
    call.endSources[1] = Entities(secondFaces);
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eBendCentreline), call);
}

void TQxTagBldrUnfoldBendLine_01::TagBendExtent(EDGE* source, VERTEX* first, VERTEX* second, FACE* firstFace,
                                                FACE* secondFace, EDGE* line) {
    TQxBendLineCall call = OnLine(line, first, second);
    call.edgeSources = {source};
    call.endSources[0] = {firstFace};
    call.endSources[1] = {secondFace};
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eBendExtent), call);
}

// Of several source edges only the first gives a name: {E1, E2, E3} puts E1 in the edge's set and
// in both ends' sets, each end then adding its own faces.
void TQxTagBldrUnfoldBendLine_01::TagRollExtent(const std::vector<EDGE*>& sources, VERTEX* first, VERTEX* second,
                                                const std::vector<FACE*>& firstFaces,
                                                const std::vector<FACE*>& secondFaces, EDGE* line) {
    TQxBendLineCall call = OnLine(line, first, second);
    call.edgeSources = FirstOf(sources);
    call.endSources[0] = Entities(firstFaces);
    call.endSources[1] = Entities(secondFaces);
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eRollExtent), call);
}

// No edge sources are filled in: the line is known by the identifier in its name, and each end by
// the one face given for it.
void TQxTagBldrUnfoldBendLine_01::TagRollCenterline(const KRVTQxFeatureIdentifier& identifier, VERTEX* first,
                                                    VERTEX* second, FACE* firstFace, FACE* secondFace, EDGE* line,
                                                    bool lineFlag) {
    TQxBendLineCall call = OnLine(line, first, second);
    call.endSources[0] = {firstFace};
    call.endSources[1] = {secondFace};
    call.identifier = identifier;
    call.lineFlag = lineFlag;
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eRollCentreline), call);
}

namespace {
// The slots must stay in the order edge, first end, second end, since the ends read tags[1 + i].
TQxBendLineCall Cosmetic(const KRVTQxFeatureIdentifier& identifier, const KRVTQxGenTag& edgeTag,
                         const KRVTQxGenTag& firstTag, const KRVTQxGenTag& secondTag, EDGE* line, VERTEX* first,
                         VERTEX* second, bool lineFlag, bool secondFlag) {
    TQxBendLineCall call = OnLine(line, first, second);
    call.tags[0] = edgeTag;
    call.tags[1] = firstTag;
    call.tags[2] = secondTag;
    call.identifier = identifier;
    call.lineFlag = lineFlag;
    call.secondFlag = secondFlag;
    return call;
}
} // namespace

// The second flag is fixed at false, which has no effect on the result, as the centreline row
// holds the same line type in both places.
void TQxTagBldrUnfoldBendLine_01::TagCosmeticCenterline(const KRVTQxFeatureIdentifier& identifier,
                                                        const KRVTQxGenTag& edgeTag, const KRVTQxGenTag& firstTag,
                                                        const KRVTQxGenTag& secondTag, EDGE* line, VERTEX* first,
                                                        VERTEX* second, bool lineFlag) {
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eCosmeticCentreline),
                        Cosmetic(identifier, edgeTag, firstTag, secondTag, line, first, second, lineFlag, false));
}

// The two flags are independent: secondFlag picks one of two line types, lineFlag the type codes
// of edge and ends, which makes four combinations.
void TQxTagBldrUnfoldBendLine_01::TagCosmeticExtent(const KRVTQxFeatureIdentifier& identifier,
                                                    const KRVTQxGenTag& edgeTag, const KRVTQxGenTag& firstTag,
                                                    const KRVTQxGenTag& secondTag, EDGE* line, VERTEX* first,
                                                    VERTEX* second, bool lineFlag, bool secondFlag) {
    TQxApplyBendLineRow(*this, TQxBendLineRowOf(TQxBendLineKind::eCosmeticExtent),
                        Cosmetic(identifier, edgeTag, firstTag, secondTag, line, first, second, lineFlag, secondFlag));
}
