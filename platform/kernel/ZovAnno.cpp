/*
 * Ownership and lookup for the annotation data of sweeps and unfolds. Each annotation deletes the
 * progenitor_data objects it was given, and each of those in turn frees its record, so deleting
 * the annotation releases the whole tree. The getters lend pointers that stay valid only as long
 * as their annotation does.
 */
#include "platform/kernel/ZovAnno.h"

#include <utility>

namespace ZOV_ANNO {

anno_info_base::~anno_info_base() = default;
progenitor_data_creator::~progenitor_data_creator() = default;

progenitor_data::~progenitor_data() {
    if (m_record != nullptr) m_record->delete_self();
}

void progenitor_data::set_anno_info_base(anno_info_base* record) {
    // Setting the same record again must do nothing, or it would be freed and then kept as a
    // dangling pointer.
    if (record == m_record) return;
    if (m_record != nullptr) m_record->delete_self();
    m_record = record;
}

sweep_annotation_data::sweep_annotation_data(std::int32_t type, progenitor_data* profile, progenitor_data* path,
                                             std::vector<progenitor_data*> extra, int guideOrder, int guideCount)
    : m_type(type), m_profile(profile), m_path(path), m_extra(std::move(extra)), m_guideOrder(guideOrder),
      m_guideCount(guideCount) {}

// Null entries are harmless to delete, but one object passed in two places would be deleted twice.
sweep_annotation_data::~sweep_annotation_data() {
    delete m_profile;
    delete m_path;
    for (progenitor_data* d : m_extra) delete d;
}

bool sweep_annotation_data::get_profile_progenitor(progenitor_data*& out) const {
    out = m_profile;
    return out != nullptr;
}

bool sweep_annotation_data::get_path_progenitor(progenitor_data*& out) const {
    out = m_path;
    return out != nullptr;
}

bool sweep_annotation_data::get_nth_extra_progenitors(int index, progenitor_data*& out) const {
    // The range test comes before the cast, which would turn -1 into a huge index.
    out = index >= 0 && index < num_extra_progenitors() ? m_extra[static_cast<std::size_t>(index)] : nullptr;
    return out != nullptr;
}

void sweep_annotation_data::get_guide_surf_order_count(int& order, int& count) const {
    order = m_guideOrder;
    count = m_guideCount;
}

unfold_annotation_data::unfold_annotation_data(std::int32_t type, std::vector<progenitor_data*> progenitors)
    : m_type(type), m_progenitors(std::move(progenitors)) {}

unfold_annotation_data::~unfold_annotation_data() {
    for (progenitor_data* d : m_progenitors) delete d;
}

progenitor_data* unfold_annotation_data::get_nth_progenitor(int index, outcome& result) const {
    if (index < 0 || index >= num_progenitors()) {
        result = outcome(KRV_ERR_BAD_ARGUMENT, "no such progenitor");
        return nullptr;
    }
    // Overwrites whatever outcome the caller passed in, so an earlier error does not outlive a
    // good lookup.
    result = outcome();
    return m_progenitors[static_cast<std::size_t>(index)];
}

} // namespace ZOV_ANNO
