/*
 * Declares two builders that name the edge and end vertices of a bend line, each with static
 * wrappers that take the builder as first argument and run the matching method through TQxRunSlot.
 * The first reads the end vertices off the edge and gives them the edge's source names. The second
 * is handed the vertices, together with faces or generated tags of their own. The builders do not
 * derive from each other, so a change to one does not reach the other.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/TagBuilder.h"
#include "name/GenTag.h"
#include "name/ProgenitorUnfold.h"

class BODY;
class EDGE;
class ENTITY;
class FACE;
class VERTEX;

// The bend lines an application draws on a flat pattern (centrelines, extent lines,
// cosmetic and roll lines) are wire edges made outside any kernel operation; each line
// edge and its two end vertices get a bend-line name saying which line, which part of it,
// and the embedded names (or, for cosmetic lines, the generated tags) it was drawn from.

class TQxTagBldrUnfoldBendLine : public KRVTQxTagBuilder {
public:
    TQxTagBldrUnfoldBendLine(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                             KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrUnfoldBendLine() override;

    // The line also gets a feature tag with the owner of the last face, so the order of the faces
    // matters. An empty list still tags the line, with no source names and a default identifier.
    void TagBendCenterline(const std::vector<FACE*>& faces, EDGE* line);
    // Both arguments are edges, so swapping them compiles: the first is only read for its name,
    // while the second and its vertices receive the tags.
    void TagBendExtent(EDGE* source, EDGE* line);

    // The method itself returns nothing; the bool answer comes from TQxRunSlot.
    static bool s_TagBendCenterline(TQxTagBldrUnfoldBendLine* b, const std::vector<FACE*>& faces, EDGE* line) {
        return TQxRunSlot<&TQxTagBldrUnfoldBendLine::TagBendCenterline>(b, faces, line);
    }
    static bool s_TagBendExtent(TQxTagBldrUnfoldBendLine* b, EDGE* source, EDGE* line) {
        return TQxRunSlot<&TQxTagBldrUnfoldBendLine::TagBendExtent>(b, source, line);
    }
    // After the application trimmed a bend-line wire body: an end vertex without any name
    // gets the bend-line name of its edge as a start (2) or end (3) vertex. Nothing is
    // reported; false for a null body or a kernel error.
    static bool s_TagTrimmedWireBody(BODY* body);
};

// The caller supplies the end vertices, and their order must match that of the face or tag
// arguments, since the first group goes to the first vertex. A null vertex gets no tag, while the
// line and the other end are still tagged.
class TQxTagBldrUnfoldBendLine_01 : public KRVTQxTagBuilder {
public:
    TQxTagBldrUnfoldBendLine_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                KRVTQxEmbeddedNameBuilder* nameBuilder);
    ~TQxTagBldrUnfoldBendLine_01() override;

    // Each end carries the names of the line's faces plus those of its own list, so two ends with
    // different faces get different names.
    void TagBendCenterline(const std::vector<FACE*>& faces, VERTEX* first, VERTEX* second,
                           const std::vector<FACE*>& firstFaces, const std::vector<FACE*>& secondFaces, EDGE* line);
    void TagBendExtent(EDGE* source, VERTEX* first, VERTEX* second, FACE* firstFace, FACE* secondFace, EDGE* line);
    // The tags are for the edge, the first and the second vertex, in that order; all three have
    // one type, so a mix-up compiles. The identifier goes into a separate feature tag on the edge,
    // whose name keeps the builder's feature.
    void TagCosmeticCenterline(const KRVTQxFeatureIdentifier& identifier, const KRVTQxGenTag& edgeTag,
                               const KRVTQxGenTag& firstTag, const KRVTQxGenTag& secondTag, EDGE* line, VERTEX* first,
                               VERTEX* second, bool lineFlag);
    void TagCosmeticExtent(const KRVTQxFeatureIdentifier& identifier, const KRVTQxGenTag& edgeTag,
                           const KRVTQxGenTag& firstTag, const KRVTQxGenTag& secondTag, EDGE* line, VERTEX* first,
                           VERTEX* second, bool lineFlag, bool secondFlag);
    // Here the identifier goes into the edge's name itself, in place of the builder's feature, and
    // no feature tag is made.
    void TagRollCenterline(const KRVTQxFeatureIdentifier& identifier, VERTEX* first, VERTEX* second, FACE* firstFace,
                           FACE* secondFace, EDGE* line, bool lineFlag);
    // Only the first edge of the list is used as a source; an empty list leaves the line without
    // source names and the ends with those of their own faces.
    void TagRollExtent(const std::vector<EDGE*>& sources, VERTEX* first, VERTEX* second,
                       const std::vector<FACE*>& firstFaces, const std::vector<FACE*>& secondFaces, EDGE* line);

    using Self = TQxTagBldrUnfoldBendLine_01;
    // These wrappers repeat the parameter lists of their methods, so the two have to be changed
    // together.
    static bool s_TagBendCenterline(Self* b, const std::vector<FACE*>& faces, VERTEX* first, VERTEX* second,
                                    const std::vector<FACE*>& firstFaces, const std::vector<FACE*>& secondFaces,
                                    EDGE* line) {
        return TQxRunSlot<&Self::TagBendCenterline>(b, faces, first, second, firstFaces, secondFaces, line);
    }
    static bool s_TagBendExtent(Self* b, EDGE* source, VERTEX* first, VERTEX* second, FACE* firstFace,
                                FACE* secondFace, EDGE* line) {
        return TQxRunSlot<&Self::TagBendExtent>(b, source, first, second, firstFace, secondFace, line);
    }
    static bool s_TagCosmeticCenterline(Self* b, const KRVTQxFeatureIdentifier& identifier,
                                        const KRVTQxGenTag& edgeTag, const KRVTQxGenTag& firstTag,
                                        const KRVTQxGenTag& secondTag, EDGE* line, VERTEX* first, VERTEX* second,
                                        bool lineFlag) {
        return TQxRunSlot<&Self::TagCosmeticCenterline>(b, identifier, edgeTag, firstTag, secondTag, line, first, second, lineFlag);
    }
    static bool s_TagCosmeticExtent(Self* b, const KRVTQxFeatureIdentifier& identifier, const KRVTQxGenTag& edgeTag,
                                    const KRVTQxGenTag& firstTag, const KRVTQxGenTag& secondTag, EDGE* line,
                                    VERTEX* first, VERTEX* second, bool lineFlag, bool secondFlag) {
        return TQxRunSlot<&Self::TagCosmeticExtent>(b, identifier, edgeTag, firstTag, secondTag, line, first, second, lineFlag, secondFlag);
    }
    static bool s_TagRollCenterline(Self* b, const KRVTQxFeatureIdentifier& identifier, VERTEX* first,
                                    VERTEX* second, FACE* firstFace, FACE* secondFace, EDGE* line, bool lineFlag) {
        return TQxRunSlot<&Self::TagRollCenterline>(b, identifier, first, second, firstFace, secondFace, line, lineFlag);
    }
    static bool s_TagRollExtent(Self* b, const std::vector<EDGE*>& sources, VERTEX* first, VERTEX* second,
                                const std::vector<FACE*>& firstFaces, const std::vector<FACE*>& secondFaces,
                                EDGE* line) {
        return TQxRunSlot<&Self::TagRollExtent>(b, sources, first, second, firstFaces, secondFaces, line);
    }
};
