#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "builders/generative/TagBldrLoft.h"
#include "name/GenTag.h"
#include "name/KeyVecPairs.h"
#include "name/OrderCount.h"
#include "platform/geometry/PdGePoint3d.h"

class BODY;
class EDGE;
class ENTITY;
class ENTITY_LIST;
class FACE;
class SkinProgenitor;
class TQxOrderedGenTagAttrib;
class VERTEX;
class WIRE;

// The loft's section bodies and which section each profile name (edge or vertex) lies on,
// read once from the names the sections carry when the builder is made.
class TQxLoftSections {
public:
    enum ESectionType { eNoSection = 0, eStartSection = 1, eEndSection = 2, eMiddleSection = 3 };

    TQxLoftSections() = default;
    // With no bodies every section is null and the map empty.
    explicit TQxLoftSections(const std::vector<BODY*>& bodies);

    // 0 for a tag on no section.
    ESectionType TypeOf(const KRVTQxGenTag& tag) const;

    BODY* first = nullptr;
    BODY* last = nullptr;
    std::vector<BODY*> middle;
    std::map<KRVTQxGenTag, ESectionType> sectionOfTag;

private:
    // The first type entered for a tag stays.
    void Enter(const ENTITY* named, ESectionType type);
};

// The newest loft: named from the kernel's skin progenitor records. Caps get the profile face
// name; every other entity an ordered name of the profile entities it comes from. Pieces a
// profile entity only partly gave rise to are filed by that entity's tag and numbered, once
// every record is read, in their order along the section edge.
class TQxTagBldrLoft_02 : public TQxTagBldrLoft {
public:
    using Pairs = KRVTQxKeyVecPairs<KRVTQxGenTag, TQxOrderedGenTagAttrib*>;

    // The sections in loft order (two or more; none is taken as no sections at all).
    TQxTagBldrLoft_02(const KRVTQ::KRVHVxTaggingScope& scope, KRVTQxComputeStageId stage,
                      const KRVTQxFeatureIdentifier& feature, const std::vector<BODY*>& sections, bool firstFlag,
                      bool secondFlag);
    ~TQxTagBldrLoft_02() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    void ProcessWireBreakUpData(WIRE* wire) override;
    // The whole pass: records of the entities the host lists, then the numbering. A second
    // run adds to the same filed pieces.
    void ProcessAnnotatedEntities(const void* context) override;

protected:
    const TQxLoftSections& Sections() const { return m_sections; }
    bool BothEndsPoints() const { return m_bothEndsPoints; }
    bool NeedsPostProcess() const { return m_postProcess; }
    const std::vector<EDGE*>& LateralEdges() const { return m_lateralEdges; }

    // One record role by its type code: the entity kind it names, the section its single
    // datum must lie on (0: any), where its partial pieces are filed (a lateral face files
    // by the datum's second flag: vertex pairs when set), whether the entity joins the
    // lateral-edge list.
    struct Role {
        std::int32_t code;
        bool (*suits)(const ENTITY*);
        TQxLoftSections::ESectionType section;
        Pairs TQxTagBldrLoft_02::*pairs;
        Pairs TQxTagBldrLoft_02::*pairsBySecond;
        bool lateralEdge;
    };
    // Null for a code no kind handler takes (the caps are their own).
    static const Role* RoleOf(std::int32_t code);

    // A profile datum the record lists: its ordered tag, whole and second flags.
    struct Datum {
        KRVTQxOrderedGenTag tag;
        int whole;
        int second;
        bool operator==(const Datum& o) const { return tag == o.tag && whole == o.whole && second == o.second; }
    };

    void ProcessCapFace(bool start, ENTITY* face);
    // The start and end edges and vertices, lateral edges and faces: one body over the roles.
    void ProcessKind(const Role& role, const SkinProgenitor* record, ENTITY* entity);
    TQxOrderedGenTagAttrib* CreateOrderedGenTagAttribAndGetPartialData(
        const SkinProgenitor* record, ENTITY* entity, std::vector<std::pair<KRVTQxGenTag, bool>>& partials);
    bool IsSectionTypeValid(const SkinProgenitor* record, TQxLoftSections::ESectionType wanted) const;
    // Whether two records say the same: type, and datum by datum the flags and the
    // carriers' ordered tags (a datum without an ordered-tag carrier never equals).
    static bool SameRecord(const SkinProgenitor* a, const SkinProgenitor* b);
    static bool s_bIsDegenerateEdge(BODY* section);

    // ---- numbering
    void PostProcess();
    void PostProcess_StartEdgesAndVertices();
    void PostProcess_EndEdgesAndVertices();
    // Start and end alike: the section and its edge and vertex pairs.
    void PostProcess_EdgesAndVertices(BODY* section, const Pairs& edges, const Pairs& vertices);
    void PostProcess_LateralFacesFromEdge();
    void PostProcess_LateralEdgesFromVertex();
    void PostProcess_LateralFacesFromVertex();
    // The start (type 1) or end (type 2) pairs of the kind; null for other types.
    const Pairs* EndPairs(TQxLoftSections::ESectionType type, bool vertices) const;

    // The middle-section numbering, reached only for a tag on the wire's first edge.
    bool AssignOrderCountForLatFacesEdgesFromMidSection(WIRE* sectionWire, const KRVTQxGenTag& tag);
    bool SortLateralFaces_Closed(std::list<FACE*> faces, EDGE* sectionEdge, std::vector<FACE*>& sorted);
    bool SortLateralFaces_Open(std::list<FACE*> faces, EDGE* sectionEdge, const std::vector<EDGE*>& wireEdges,
                               const std::vector<VERTEX*>& wireVertices, std::vector<FACE*>& sorted);
    FACE* FindNextFaceForSortedChain(FACE* face, const std::vector<EDGE*>& junction, std::vector<EDGE*>& nextJunction);
    FACE* FindNextFaceForSortedChain_Degenerate(FACE* face, const std::list<FACE*>& remaining, VERTEX*& vertex,
                                                std::vector<EDGE*>& nextJunction);
    bool GetFirstAndSecondEdges(const FACE* face, std::vector<EDGE*>& first, std::vector<EDGE*>& second) const;
    bool GetFirstAndSecondEdges_LoftTo2Pts(const FACE* face, std::vector<EDGE*>& first,
                                           std::vector<EDGE*>& second) const;
    bool ContainsDegenerateLatEdge(const FACE* face) const;
    bool ArrivedAtEitherPoint(const VERTEX* vertex) const;
    bool IsLateralEdge(const EDGE* edge) const;
    // The front or back point of an open face sort.
    PdGePoint3d EndPointOfChain(FACE* end, const std::vector<EDGE*>& junction, const std::vector<EDGE*>& wireEdges,
                                const std::vector<VERTEX*>& wireVertices) const;

    static bool s_AssignOrderCountForStartOrEndEdgesVertices(BODY* section, const KRVTQxGenTag& tag,
                                                             std::vector<TQxOrderedGenTagAttrib*>& names);
    static bool s_SortStartOrEndEdges_Closed(std::list<EDGE*> pieces, EDGE* sectionEdge, std::vector<EDGE*>& sorted);
    static bool s_SortStartOrEndEdges_Open(std::list<EDGE*> pieces, EDGE* sectionEdge, std::vector<EDGE*>& sorted);
    static bool s_GetEdgeFromOrigWire(WIRE* wire, const KRVTQxGenTag& tag, EDGE*& edge);
    static bool s_GetAllEdgesFromOrigWire(WIRE* wire, const KRVTQxGenTag& tag, std::vector<EDGE*>& out);
    static EDGE* s_FindNextEdgeForSortedChain(const std::list<EDGE*>& edges, const VERTEX* vertex, VERTEX*& other);
    static VERTEX* s_FindCommonVertex(const EDGE* a, const EDGE* b);
    static void s_CollectOwners(const KRVTQxGenTag& tag, const Pairs& pairs, std::vector<ENTITY*>& out);
    static bool s_GetMatchEntityAndOrderCountData(const ENTITY_LIST& list, const std::vector<ENTITY*>& candidates,
                                                  const KRVTQxGenTag& tag, ENTITY*& entity,
                                                  KRVTQxOrderCountData& data);
    static bool s_AreEqualEdges_BackwardOrForward(const std::vector<EDGE*>& a, const std::vector<EDGE*>& b);
    static bool s_IsPointOnOneOfEdges(const std::vector<EDGE*>& edges, const PdGePoint3d& point);
    static bool s_GetIntersectionPoint(EDGE* edge, const std::vector<EDGE*>& edges, bool bounded, PdGePoint3d& point);
    static bool s_GetIntersectionPoint(const std::vector<EDGE*>& a, const std::vector<EDGE*>& b, bool bounded,
                                       PdGePoint3d& point);
    static bool s_IsClosedEdge(EDGE* edge);

    bool m_bothEndsPoints = false;
    std::vector<EDGE*> m_lateralEdges;
    bool m_postProcess = false;
    TQxLoftSections m_sections;
    Pairs m_startEdgePairs;
    Pairs m_endEdgePairs;
    Pairs m_latFaceByEdgePairs;
    Pairs m_startVertexPairs;
    Pairs m_endVertexPairs;
    Pairs m_latEdgePairs;
    Pairs m_latFaceByVertexPairs;
};
