/*
 * Makes and compares the records that stand for a sweep's or extrusion's input entities. Each
 * creator reads the entity's leaf generated tag and copies its numbers into a new record, and the
 * sweep's creator can store an embedded name instead. The comparisons start with a dynamic_cast,
 * so a null or unrelated record compares unequal.
 */
#include "builders/generative/SweepAnnoInfo.h"

#include "attributes/GenTagAttrib.h"
#include "builders/framework/TagBuilder.h"
#include "builders/generative/TagBldrSweep.h"
#include "platform/kernel/Queries.h"

bool TQxExtrude_Anno_Info::is_equal(const ZOV_ANNO::anno_info_base* other) const {
    const auto* o = dynamic_cast<const TQxExtrude_Anno_Info*>(other);
    return o != nullptr && SameWords(*o);
}

bool TQxSweep_Anno_Info::is_equal(const ZOV_ANNO::anno_info_base* other) const {
    // Equality is not symmetric: an extrusion record may equal a sweep record with the same four
    // words, but never the other way round.
    const auto* o = dynamic_cast<const TQxSweep_Anno_Info*>(other);
    return o != nullptr && SameWords(*o) && m_side == o->m_side && m_orderCount == o->m_orderCount &&
           m_name == o->m_name;
}

ZOV_ANNO::anno_info_base* TQxExtrude_progenitor_data_creator::build_anno_info_data(ENTITY* entity) {
    const TQxGenTagAttrib* attrib = TQxGenTagAttrib::FindLeafOn(entity);
    if (attrib == nullptr) return nullptr;
    const KRVTQxGenTag& tag = attrib->GetGenTag();
    return new TQxExtrude_Anno_Info(tag.GetProfileNumber(), tag.GetPathNumber(), TQxSweepCarrierKind(entity),
                                    tag.GetFlags());
}

ZOV_ANNO::anno_info_base* TQxSweep_progenitor_data_creator::build_anno_info_data(ENTITY* entity) {
    // With the switch on but no name builder, a face falls through to its generated tag.
    if (is_face(entity) && m_faceNames && m_nameBuilder != nullptr) {
        const KRVTQxEmbeddedName name = m_nameBuilder->GetEmbeddedName(entity);
        if (name.IsNull()) return nullptr;
        // The other fields keep their defaults, even the kind, which stays 0 for a face, so two
        // such records differ only by name.
        auto* record = new TQxSweep_Anno_Info;
        record->SetEmbeddedName(name);
        return record;
    }
    const TQxGenTagAttrib* attrib = TQxGenTagAttrib::FindLeafOn(entity);
    if (attrib == nullptr) return nullptr;
    const KRVTQxGenTag& tag = attrib->GetGenTag();
    return new TQxSweep_Anno_Info(tag.GetProfileNumber(), tag.GetPathNumber(), TQxSweepCarrierKind(entity),
                                  tag.GetFlags(), TQxSweepSideOf(attrib), TQxSweepOrderCountOf(attrib));
}
