#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/SlotRunner.h"
#include "builders/framework/TagBuilder.h"
#include "builders/generative/LoftProfileTags.h"
#include "builders/generative/LoftWireBreakupKey.h"
#include "name/GenTag.h"
#include "name/OrderCount.h"

class ANNOTATION;
class BODY;
class EDGE;
class EE_LIST;
class ENTITY;
class TQxAttribTagEmbeddedOrderedGenTag;
class TQxGenTagAttrib;
class TQxOrderedGenTagAttrib;
class WIRE;

// The loft's carriers: the generated name of a profile edge, coedge (its edge's), point
// section edge (its start vertex's: a zero-length edge has no name of its own), vertex or
// face, with the order count a broken-up wire gave it, on the entity the kernel asks about.
class TQxProgenitorBldrLoft : public TQxProgenitorBldr {
public:
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The loft family over the kernel's skin annotations. Before the operation each section's
// names are renamed with its profile number (SetLoftWireTag); the progenitor builder
// carries them through; the passes name the caps, start and end edges and vertices and the
// lateral faces and edges. The embedded-name builder is always null.
class TQxTagBldrLoft : public KRVTQxTagBuilder {
public:
    // The first flag keeps version 00 off the start and end edges; the second keeps the end
    // vertices and version 01's end edges unnamed and lets version 01 name copies in stage 1.
    TQxTagBldrLoft(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage, const KRVTQxFeatureIdentifier& feature,
                   bool firstFlag, bool secondFlag);
    ~TQxTagBldrLoft() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override = 0;
    virtual void ProcessWireBreakUpData(WIRE* wire) = 0;

    // Null when the kernel's callback allocator has no memory.
    static TQxProgenitorBldrLoft* CreateProgenitorBldr();

    // One section's generated names renamed before the operation, in one kernel call inside
    // the section's partition: an edge (old primary, profile, 258), a vertex (old primary,
    // profile, 257); a vertex closing a one-edge section takes its edge's name as a closed
    // profile vertex. The edge tags are appended in the order they were renamed, only when
    // the call is kept. False for a kernel error (nothing changed).
    static bool SetLoftWireTag(BODY* section, const std::uint32_t& profile, const std::uint32_t& namingVersion,
                               std::vector<KRVTQxGenTag>& edgeTags);
    // The profile number of a section (after SetLoftWireTag): the secondary number of its
    // wire's first edge (a point section's start vertex); 0 without a wire or a name.
    static std::uint32_t GetLoftProfileId(BODY* section);

    // The order counts of a broken-up wire reach the carriers only when this runs before
    // the kernel asks for carriers (before the operation, or before a later compute stage).
    // Nothing enforces that order: it is the application's.
    static bool s_ProcessWireBreakUpData(TQxTagBldrLoft* builder, WIRE* wire) {
        return TQxRunSlot<&TQxTagBldrLoft::ProcessWireBreakUpData>(builder, wire);
    }

    bool FirstFlag() const { return m_firstFlag; }
    bool SecondFlag() const { return m_secondFlag; }

protected:
    // A generated name of the ordered tag's generated tag; an existing one of exactly this
    // feature stays (null) unless the merge selection (scheme 1) takes the new tag, when it
    // is lost after the new one is made.
    TQxGenTagAttrib* CreateGenTagAttrib(ENTITY* entity, const KRVTQxOrderedGenTag& tag);
    // An ordered name of the list; null when the first ordered name is this feature's with
    // an equal list. A generated name of this feature goes.
    TQxOrderedGenTagAttrib* CreateOrderedGenTagAttrib(ENTITY* entity, const std::vector<KRVTQxOrderedGenTag>& tags);
    // The carriers of the list merged by the selection (scheme 1) into `tag`; false when
    // none was taken. The caller starts `tag` at zero.
    static bool GetMergedGenTag(EE_LIST* list, KRVTQxOrderedGenTag& tag);
    // The same over the carriers' secondary numbers alone; the caller starts `path` at 0.
    static bool GetMergedPathNum(EE_LIST* list, std::uint32_t& path);

    // An annotation input: a carrier's tag, or the merge of a list (which must take one).
    static std::optional<KRVTQxOrderedGenTag> ResolveInput(ENTITY* input);
    // The distinct ordered tags of an input: a carrier's; a list's carriers and nested
    // lists' merges, in order.
    static std::vector<KRVTQxOrderedGenTag> DistinctTags(ENTITY* input);

    // The flags of a vertex that closes a one-edge section, named after its edge.
    static constexpr std::uint32_t c_closedProfileVertex = c_loftClosedProfileVertex;
    // The entity as an ordered-tag carrier; null for anything else (and null).
    static const TQxAttribTagEmbeddedOrderedGenTag* CarrierOf(const ENTITY* e);

private:
    bool m_firstFlag;
    bool m_secondFlag;
};

class TQxTagBldrLoft_00;

// One annotation role of the family: its class and handler, the first version that
// handles it and when it runs.
struct TQxLoftRow {
    TQxAnnotationHandler<TQxTagBldrLoft_00> on;
    int firstVersion;
    bool scopeOneOnly;
    bool firstFlagClear;
    // The versions from this one on need the second flag clear (never: a large number).
    int secondFlagClearFrom;
    bool stageOne;
    bool secondFlagSet;
};

class TQxTagBldrLoft_00 : public TQxTagBldrLoft {
public:
    // The bodies of the first and last sections (not owned): where start- and end-edge
    // vertices find their counterparts.
    TQxTagBldrLoft_00(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                      const KRVTQxFeatureIdentifier& feature, BODY* startProfile, BODY* endProfile, bool firstFlag,
                      bool secondFlag);
    ~TQxTagBldrLoft_00() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    void ProcessWireBreakUpData(WIRE* wire) override;
    virtual void ProcessSKIN_ANNO_START_EDGE(SKIN_ANNO_START_EDGE* annotation);
    virtual void ProcessSKIN_ANNO_END_EDGE(SKIN_ANNO_END_EDGE* annotation);

    BODY* StartProfile() const { return m_startProfile; }
    BODY* EndProfile() const { return m_endProfile; }

protected:
    // The family's roles, in dispatch order; the copy role is its own walk.
    static const std::vector<TQxLoftRow>& Rows();
    static const TQxLoftRow& CopyRow();
    // Whether the row's condition holds now for the version.
    bool Runs(const TQxLoftRow& row, int version) const;
    // The rows whose condition holds now for the version.
    std::vector<TQxAnnotationHandler<TQxTagBldrLoft_00>> ActiveHandlers(int version) const;

    void CapFace(ANNOTATION* annotation);
    void LateralFace(ANNOTATION* annotation);
    void LateralEdge(ANNOTATION* annotation);
    // The start and end edge's two vertices named after their counterparts in the body.
    void ProcessVERTEX(EDGE* edge, BODY* body);
    // Version 01's handlers.
    void OneOrderedTag(ANNOTATION* annotation, bool edge);
    void Split(ANNOTATION* annotation);
    void Copy(ANNOTATION* annotation);

private:
    void ProfileEdge(ANNOTATION* annotation, BODY* body);

    BODY* m_startProfile;
    BODY* m_endProfile;
};

class TQxTagBldrLoft_01 : public TQxTagBldrLoft_00 {
public:
    TQxTagBldrLoft_01(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                      const KRVTQxFeatureIdentifier& feature, bool firstFlag, bool secondFlag);
    ~TQxTagBldrLoft_01() override;

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    // Numbers the look-alike names of a broken-up wire: the edges, and the vertices, that
    // share a primary number get order counts (i, n) in wire order.
    void ProcessWireBreakUpData(WIRE* wire) override;
    void ProcessSKIN_ANNO_START_EDGE(SKIN_ANNO_START_EDGE* annotation) override;
    void ProcessSKIN_ANNO_END_EDGE(SKIN_ANNO_END_EDGE* annotation) override;

private:
    static void AddBreakUpData(TQxLoftWireBreakupMap& map, TQxGenTagAttrib* name, bool isEdge);
    static void AddBreakUpData(std::vector<TQxGenTagAttrib*>& names, bool needsTwo);
};
