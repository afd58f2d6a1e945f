#pragma once

#include <cstdint>
#include <map>

#include "attributes/AttribVisitor.h"
#include "name/FeatureId.h"

// Gives every tag it visits the identifier made of its tag's elements.
class KRVTQxResetFeatureTagVisitor : public KRVTQxAttribVisitor {
public:
    explicit KRVTQxResetFeatureTagVisitor(KRVTQxFeatureTag& tag) : m_tag(tag) {}
    KRVTQxResetFeatureTagVisitor(const KRVTQxResetFeatureTagVisitor&) = default;
    KRVTQxResetFeatureTagVisitor& operator=(const KRVTQxResetFeatureTagVisitor&) = default;
    ~KRVTQxResetFeatureTagVisitor() override = default;

    using KRVTQxAttribVisitor::Visit;
    void Visit(TQxTagAttrib* attrib) override;

private:
    KRVTQxFeatureTag m_tag;
};

// Rewrites identifiers for a pattern: with a node id, renumbers (or, with new index 0,
// removes the first) elements (node, old index); without one, prepends its tag. Either
// way it then substitutes node ids by its map. Thread attributes below data version 2
// are left alone.
class KRVTQxResetPatternOccurrenceIndexVisitor : public KRVTQxAttribVisitor {
public:
    using NodeIdMap = std::map<std::uint32_t, std::uint32_t>;

    explicit KRVTQxResetPatternOccurrenceIndexVisitor(KRVTQxFeatureTag& tag) : m_tag(tag) {}
    KRVTQxResetPatternOccurrenceIndexVisitor(const KRVTQxFeatureTag& tag, const NodeIdMap& nodeIds)
        : m_tag(tag), m_nodeIds(nodeIds) {}
    KRVTQxResetPatternOccurrenceIndexVisitor(std::uint32_t node, std::uint32_t oldIndex, std::uint32_t newIndex)
        : m_node(node), m_oldIndex(oldIndex), m_newIndex(newIndex) {}
    KRVTQxResetPatternOccurrenceIndexVisitor(const KRVTQxResetPatternOccurrenceIndexVisitor&) = default;
    KRVTQxResetPatternOccurrenceIndexVisitor& operator=(const KRVTQxResetPatternOccurrenceIndexVisitor&) = default;
    ~KRVTQxResetPatternOccurrenceIndexVisitor() override = default;

    std::uint32_t GetPatternId() const { return m_node; }
    std::uint32_t GetOldIndex() const { return m_oldIndex; }
    std::uint32_t GetNewIndex() const { return m_newIndex; }
    const KRVTQxFeatureTag& GetFeatureTag() const { return m_tag; }
    const NodeIdMap& GetNodeIdMap() const { return m_nodeIds; }

    using KRVTQxAttribVisitor::Visit;
    void Visit(TQxTagAttrib* attrib) override;
    void Visit(TQxThreadAttrib* attrib) override;

private:
    template <class X>
    void Reset(X* attrib, bool versionRule);
    template <class X>
    void SubstituteNodeIds(X* attrib);
    KRVTQxFeatureIdentifier Renumbered(const KRVTQxFeatureIdentifier& id) const;

    std::uint32_t m_node = 0;
    std::uint32_t m_oldIndex = 0;
    std::uint32_t m_newIndex = 0;
    KRVTQxFeatureTag m_tag;
    NodeIdMap m_nodeIds;
};
