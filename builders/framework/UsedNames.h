#pragma once

#include <set>

#include "name/EmbeddedName.h"
#include "name/TagUtil.h"

class KRVTQxEmbeddedNameBuilder;

// The embedded names a pass put into tags, reported to the application at the end of the
// pass: each once, ascending. Name 0 is no name and is never kept.
class TQxUsedNames {
public:
    void Add(const KRVTQxEmbeddedName& name) {
        if (name.IsNotNull()) m_names.insert(name);
    }
    bool Empty() const { return m_names.empty(); }
    const std::set<KRVTQxEmbeddedName, KRVTQxEmbeddedNameLess>& Names() const { return m_names; }

    // Reports every name with TagUtil::AddUsedName(nameBuilder, name), then forgets them.
    void Report(KRVTQxEmbeddedNameBuilder* nameBuilder) {
        for (const KRVTQxEmbeddedName& name : m_names) TagUtil::AddUsedName(nameBuilder, name);
        m_names.clear();
    }

private:
    std::set<KRVTQxEmbeddedName, KRVTQxEmbeddedNameLess> m_names;
};
