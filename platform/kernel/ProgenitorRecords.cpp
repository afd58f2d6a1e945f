/*
 * Reads a progenitor record by place number, answering a missing place with null, zero or the
 * caller's own value instead of failing. The constructor fills the places once, and the derived
 * classes' getters go through the few bounds-checked readers here.
 */
#include "platform/kernel/ProgenitorRecords.h"

#include <algorithm>

#include "platform/kernel/Attrib.h"

ProgenitorRecord::ProgenitorRecord(Places places)
    : m_type(places.type), m_carriers(std::move(places.carriers)), m_numbers(std::move(places.numbers)) {
    for (ENTITY* e : places.list) m_list.add(e);
}

ProgenitorRecord::~ProgenitorRecord() = default;

ENTITY* ProgenitorRecord::carrier(int i) const {
    return i >= 0 && i < static_cast<int>(m_carriers.size()) ? m_carriers[static_cast<std::size_t>(i)] : nullptr;
}

// Null means either an unfilled place or a carrier that is not an ATTRIB_TAG.
ATTRIB_TAG* ProgenitorRecord::tag(int i) const { return dynamic_cast<ATTRIB_TAG*>(carrier(i)); }

std::int32_t ProgenitorRecord::number(int i) const {
    int n = 0;
    number_into(i, n);
    return n;
}

void ProgenitorRecord::append_carriers(ENTITY_LIST& out) const {
    for (ENTITY* e : m_carriers)
        if (e != nullptr) out.add(e);
}

void ProgenitorRecord::number_into(int i, int& out) const {
    if (i >= 0 && i < static_cast<int>(m_numbers.size())) out = m_numbers[static_cast<std::size_t>(i)];
}

// Index 2 reads numbers 4 and 5. The carrier can be null on a true return, when the list member is
// no ATTRIB_TAG.
bool SkinProgenitor::get_progenitors_data(int index, ATTRIB_TAG*& carrier, int& whole, int& second) const {
    if (index < 0 || index >= list().count()) return false;
    carrier = dynamic_cast<ATTRIB_TAG*>(list()[index]);
    number_into(2 * index, whole);
    number_into(2 * index + 1, second);
    return true;
}

namespace {
// The last `n` members of the list (all of it when n is larger).
void append_tail(const ENTITY_LIST& list, int n, ENTITY_LIST& out) {
    const int first = n >= list.count() ? 0 : list.count() - n;
    for (int i = first; i < list.count(); ++i) out.add(list[i]);
}
} // namespace

void BlendProgenitor::get_blend_progenitors(ENTITY_LIST& out) const {
    // A negative count is taken as 0, or the loop would run past the list's end. With five members
    // and a count of 2, the first three go out here and the last two as merged.
    const int merged = number(0) < 0 ? 0 : number(0);
    for (int i = 0; i < list().count() - merged; ++i) out.add(list()[i]);
}

void BlendProgenitor::get_merged_progenitors(ENTITY_LIST& out) const {
    append_tail(list(), number(0) < 0 ? 0 : number(0), out);
}

// Capped by the merged count, so these are always among the merged ones.
void BlendProgenitor::get_unmerged_capface_progenitors(ENTITY_LIST& out) const {
    append_tail(list(), number(1) < 0 ? 0 : std::min(number(1), number(0)), out);
}
