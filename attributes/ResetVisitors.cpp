/*
 * Rewrites the feature identifiers held by tag and thread attributes when a visitor reaches them.
 * One visitor replaces the identifier outright. The other edits it: a nonzero node id selects
 * renumbering, a zero one selects prepending its tag, and a node id map, if given, is applied
 * last. The edits of one visit run inside a single TQxRunChangeIn call on the attribute.
 */
#include "attributes/ResetVisitors.h"

#include "attributes/TagAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "name/ChangePolicy.h"
#include "name/Scopes.h"

void KRVTQxResetFeatureTagVisitor::Visit(TQxTagAttrib* attrib) {
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(attrib, [&] { attrib->SetFeatureIdentifier(KRVTQxFeatureIdentifier(m_tag)); });
}

KRVTQxFeatureIdentifier KRVTQxResetPatternOccurrenceIndexVisitor::Renumbered(const KRVTQxFeatureIdentifier& id) const {
    // Works on a copy. With node 7, old index 3 and new index 5, (7,3)(9,3)(7,3) becomes
    // (7,5)(9,3)(7,5); with new index 0 it becomes (9,3)(7,3).
    KRVTQxFeatureIdentifier out = id;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it->NodeId() != m_node || it->ArrayElemId() != m_oldIndex) continue;
        if (m_newIndex == 0) {
            // Erasing invalidates the iterator, so the loop must end here.
            out.erase(it);
            break;
        }
        it->ArrayElemId() = m_newIndex;
    }
    return out;
}

// Names made from version 150 on already carry the pattern's node as their first element
// when the tag's occurrence is a real one; that element gives way to the tag's.
template <class X>
void KRVTQxResetPatternOccurrenceIndexVisitor::Reset(X* attrib, bool versionRule) {
    TQxRunChangeIn<TQxOnError::eAnswerFalse>(attrib, [&] {
        if (m_node != 0) {
            attrib->SetFeatureIdentifier(Renumbered(attrib->GetFeatureIdentifier()));
        } else {
            const KRVTQxFeatureIdentifier& id = attrib->GetFeatureIdentifier();
            if (versionRule && KRVTQxNamingVersionSingleton::GetInstance().GetNamingVersion() >= 150 &&
                m_tag.size() >= 2 && id.size() >= 2 && m_tag[0] == id[0] &&
                m_tag[1].ArrayElemId() != KRVTQxFeatureId::c_noArrayElem) {
                KRVTQxFeatureIdentifier rest = id;
                rest.erase(rest.begin());
                attrib->SetFeatureIdentifier(rest);
            }
            attrib->PrependFeatureTag(m_tag);
        }
        // Runs after the prepend, so the node ids of the tag just added are mapped too.
        if (!m_nodeIds.empty()) SubstituteNodeIds(attrib);
    });
}

template <class X>
void KRVTQxResetPatternOccurrenceIndexVisitor::SubstituteNodeIds(X* attrib) {
    KRVTQxFeatureIdentifier id = attrib->GetFeatureIdentifier();
    for (KRVTQxFeatureId& element : id) {
        // Each element is looked up once: with 4->9 and 9->12 in the map, 4 becomes 9, not 12.
        const auto found = m_nodeIds.find(element.NodeId());
        if (found != m_nodeIds.end()) element.NodeId() = found->second;
    }
    attrib->SetFeatureIdentifier(id);
}

void KRVTQxResetPatternOccurrenceIndexVisitor::Visit(TQxTagAttrib* attrib) { Reset(attrib, true); }

void KRVTQxResetPatternOccurrenceIndexVisitor::Visit(TQxThreadAttrib* attrib) {
    if (attrib->GetAttributeVersionNumber() < 2) return;
    Reset(attrib, false);
}
