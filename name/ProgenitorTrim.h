#pragma once

// The tool entities that meet a new edge or vertex of a trim or an instance
// slice, with where the entity lies on the tool.

#include <cstdint>
#include <vector>

#include "name/OrderCountData.h"
#include "name/ProgenitorPayloadData.h"
#include "name/ProgenitorTagNameId.h"

class KRVTQxTrimProgenitorId : public TQxTagNameProgenitorId<KRVTQxTrimProgenitorId, TQxSplitTrimEntityKinds> {
public:
    // The kind of cutting tool, given to the progenitor builders; the id does not
    // store it.
    enum KRVHVxCuttingToolType : std::uint32_t {};

    KRVTQxTrimProgenitorId() = default;
    KRVTQxTrimProgenitorId(const KRVTQxEmbeddedName& name, EEntityType type) : TQxTagNameProgenitorId(name, type) {}
    // The entity kind comes from the tag's flags; the name is null.
    explicit KRVTQxTrimProgenitorId(const KRVTQxGenTag& tag) : TQxTagNameProgenitorId(tag) {}
    KRVTQxTrimProgenitorId(const KRVTQxGenTag& tag, const KRVTQxEmbeddedName& name, EEntityType type,
                           const KRVTQxOrderCountData& u, const KRVTQxOrderCountData& v, double uParameter,
                           double vParameter)
        : TQxTagNameProgenitorId(tag, name, type), m_u(u), m_v(v), m_uParameter(uParameter),
          m_vParameter(vParameter) {}

    // All seven fields, the parameters exactly.
    bool operator==(const KRVTQxTrimProgenitorId& o) const {
        return SameProgenitor(o) && m_u == o.m_u && m_v == o.m_v && m_uParameter == o.m_uParameter &&
               m_vParameter == o.m_vParameter;
    }
    bool operator!=(const KRVTQxTrimProgenitorId& o) const { return !(*this == o); }

    KRVTQxOrderCountData GetUOrderCount() const { return m_u; }
    KRVTQxOrderCountData GetVOrderCount() const { return m_v; }
    double GetUParameter() const { return m_uParameter; }
    double GetVParameter() const { return m_vParameter; }
    void SetUOrderCount(const KRVTQxOrderCountData& u) { m_u = u; }
    void SetVOrderCount(const KRVTQxOrderCountData& v) { m_v = v; }
    void SetUParameter(double u) { m_uParameter = u; }
    void SetVParameter(double v) { m_vParameter = v; }

    // The same tool entity; the naming version is not used.
    bool MatchesProgenitor_Pass1(const KRVTQxTrimProgenitorId& o, std::uint32_t namingVersion) const;
    // The same place on the tool; `inverse` counts the other's places from the
    // other end (the tool was reversed).
    bool MatchesProgenitor_Pass2(const KRVTQxTrimProgenitorId& o, std::uint32_t namingVersion, bool inverse) const;
    // Both passes at once, without inversion: the rule of older files.
    bool MatchProgenitorId_uptoR14(const KRVTQxTrimProgenitorId& o, std::uint32_t namingVersion) const;

private:
    KRVTQxOrderCountData m_u;
    KRVTQxOrderCountData m_v;
    double m_uParameter = 0.0;
    double m_vParameter = 0.0;
};

// The trim tag's own name and the tool entities. Holds a vector: delete it as its
// own type.
class KRVTQxTrimProgenitorData : public TQxPayloadProgenitorData<KRVTQxEmbeddedName> {
public:
    KRVTQxTrimProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& name,
                             const std::vector<KRVTQxTrimProgenitorId>& progenitors)
        : TQxPayloadProgenitorData(id, name), m_progenitors(progenitors) {}

    KRVTQxEmbeddedName GetName() const { return GetPayload(); }
    std::vector<KRVTQxTrimProgenitorId> GetTrimProgenitorIdVect() const { return m_progenitors; }

private:
    std::vector<KRVTQxTrimProgenitorId> m_progenitors;
};
