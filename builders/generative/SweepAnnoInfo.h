#pragma once

#include <cstdint>

#include "builders/framework/ProgenitorBuilder.h"
#include "name/EmbeddedName.h"
#include "name/OrderCountData.h"

class ENTITY;
class KRVTQxEmbeddedNameBuilder;

// What an extrusion's creator keeps for one input entity: its generated tag's two
// numbers, the entity's kind (vertex 1, edge 2, coedge 3, face 4, other 0) and the tag's
// flag word.
class TQxExtrude_Anno_Info : public TQxAnnoInfo<TQxExtrude_Anno_Info> {
public:
    TQxExtrude_Anno_Info() = default;
    TQxExtrude_Anno_Info(std::uint32_t primary, std::uint32_t secondary, std::uint32_t kind, std::uint32_t flags)
        : m_primary(primary), m_secondary(secondary), m_kind(kind), m_flags(flags) {}

    std::uint32_t GetPrimaryNumber() const { return m_primary; }
    std::uint32_t GetSecondaryNumber() const { return m_secondary; }
    std::uint32_t GetEntityKind() const { return m_kind; }
    std::uint32_t GetFlags() const { return m_flags; }

    // True for any record of this class or a derived one with the same four words: an
    // extrusion's reader only ever looks at these, so a sweep record serves it as well.
    bool is_equal(const ZOV_ANNO::anno_info_base* other) const override;

protected:
    bool SameWords(const TQxExtrude_Anno_Info& o) const {
        return m_primary == o.m_primary && m_secondary == o.m_secondary && m_kind == o.m_kind && m_flags == o.m_flags;
    }

private:
    std::uint32_t m_primary = 0;
    std::uint32_t m_secondary = 0;
    std::uint32_t m_kind = 0;
    std::uint32_t m_flags = 0;
};

// A sweep's record adds the side (1 or 2 from the tag's disambiguation, 0 without one),
// the order count and, for a face the application names, that name (0 otherwise).
class TQxSweep_Anno_Info : public TQxExtrude_Anno_Info {
public:
    TQxSweep_Anno_Info() = default;
    TQxSweep_Anno_Info(std::uint32_t primary, std::uint32_t secondary, std::uint32_t kind, std::uint32_t flags,
                       std::uint32_t side, const KRVTQxOrderCountData& orderCount)
        : TQxExtrude_Anno_Info(primary, secondary, kind, flags), m_side(side), m_orderCount(orderCount) {}

    std::uint32_t GetSide() const { return m_side; }
    const KRVTQxOrderCountData& GetOrderCountData() const { return m_orderCount; }
    const KRVTQxEmbeddedName& GetEmbeddedName() const { return m_name; }
    void SetEmbeddedName(const KRVTQxEmbeddedName& name) { m_name = name; }

    // Only another sweep record with all seven fields equal: an extrusion's record lacks
    // what a sweep's reader relies on.
    bool is_equal(const ZOV_ANNO::anno_info_base* other) const override;

private:
    std::uint32_t m_side = 0;
    KRVTQxOrderCountData m_orderCount;
    KRVTQxEmbeddedName m_name;
};

// The extrusion's creator: a record for each input entity that carries a generated tag.
class TQxExtrude_progenitor_data_creator : public TQxProgenitorDataCreator {
public:
    TQxExtrude_progenitor_data_creator() = default;
    // Null for an entity without a generated tag: the kernel keeps no record then.
    ZOV_ANNO::anno_info_base* build_anno_info_data(ENTITY* entity) override;
};

// The sweep's creator: with the face-names switch and a name builder, a face's record is
// its embedded name; otherwise the generated tag with its side and order count.
class TQxSweep_progenitor_data_creator : public TQxExtrude_progenitor_data_creator {
public:
    TQxSweep_progenitor_data_creator() = default;
    TQxSweep_progenitor_data_creator(KRVTQxEmbeddedNameBuilder* nameBuilder, bool faceNames)
        : m_nameBuilder(nameBuilder), m_faceNames(faceNames) {}
    TQxSweep_progenitor_data_creator(const TQxSweep_progenitor_data_creator&) = default;
    TQxSweep_progenitor_data_creator& operator=(const TQxSweep_progenitor_data_creator&) = default;

    // Null for an entity without a generated tag, and for a named face whose name is 0
    // (such a face gets no record at all, not its generated tag).
    ZOV_ANNO::anno_info_base* build_anno_info_data(ENTITY* entity) override;

private:
    KRVTQxEmbeddedNameBuilder* m_nameBuilder = nullptr; // not owned
    bool m_faceNames = false;
};
