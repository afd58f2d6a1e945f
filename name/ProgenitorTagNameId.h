#pragma once

// The key that the split, trim and boundary-patch ids begin with: an entity kind,
// a generated tag and a progenitor name. The families select, key and compare this
// part the same way; each adds its own fields and decides what it exposes.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/ProgenitorRules.h"

// Entity kinds of the split and trim ids (unsigned 32-bit).
struct TQxSplitTrimEntityKinds {
    enum EEntityType : std::uint32_t { eNoEntity = 0, eVertex = 1, eEdge = 2, eFace = 3 };
};

// Entity kinds of the boundary-patch ids (signed 32-bit, compared as such).
struct TQxBPatchEntityKinds {
    enum EEntityType : std::int32_t { eNoEntity = 0, eVertex = 1, eEdge = 2, eFace = 3 };
};

// Derived names the concrete id, so Select and the comparisons only take ids of
// the same family.
template <class Derived, class Kinds>
class TQxTagNameProgenitorId : public Kinds {
public:
    using EEntityType = typename Kinds::EEntityType;

    // Defaults: kind 0, null tag, null name. From a tag alone: the kind of the
    // tag's flags and a null name.
    TQxTagNameProgenitorId() = default;
    explicit TQxTagNameProgenitorId(const KRVTQxGenTag& tag)
        : m_entityType(static_cast<EEntityType>(KRVTQxProgenitorRules::EntityTypeFromGenTagFlags(tag))),
          m_genTag(tag) {}
    TQxTagNameProgenitorId(const KRVTQxGenTag& tag, const KRVTQxEmbeddedName& name, EEntityType type)
        : m_entityType(type), m_genTag(tag), m_name(name) {}
    TQxTagNameProgenitorId(const KRVTQxEmbeddedName& name, EEntityType type) : m_entityType(type), m_name(name) {}

    EEntityType GetEntityType() const { return m_entityType; }
    KRVTQxGenTag GetGenTag() const { return m_genTag; }
    const KRVTQxEmbeddedName& GetProgenitorName() const { return m_name; }

    // Entity kinds take no part.
    KRVTQxMergeSelector::ESelection Select(const Derived& other) const {
        return KRVTQxProgenitorRules::TagThenName(m_genTag, m_name, other.m_genTag, other.m_name);
    }

protected:
    std::uint32_t ProgenitorId() const { return KRVTQxProgenitorRules::KeyFromTagOrName(m_genTag, m_name); }

    bool SameProgenitor(const TQxTagNameProgenitorId& other) const {
        return m_entityType == other.m_entityType && m_genTag == other.m_genTag && m_name == other.m_name;
    }

    void SetGenTag(const KRVTQxGenTag& tag) { m_genTag = tag; }
    KRVTQxEmbeddedName& NameRef() { return m_name; }

private:
    EEntityType m_entityType = EEntityType(0);
    KRVTQxGenTag m_genTag;
    KRVTQxEmbeddedName m_name;
};
