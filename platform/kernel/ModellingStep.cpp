/*
 * Gathers what a simulated modelling operation makes and takes it down again at the end. consume()
 * and copy() collect callback answers, and place() hands a copy over to the model, taking it off
 * the list of copies to lose. tie(), list() and record() register the rest, and finish() loses or
 * frees what is still registered.
 */
#include "platform/kernel/ModellingStep.h"

#include <algorithm>

#include "platform/kernel/ApiBracket.h"

namespace KRV {

modelling_step::~modelling_step() { finish(); }

namespace {
// The non-null answers of one slot of every registered callback, in list order.
std::vector<ATTRIB_TAG*> ask_callbacks(ATTRIB_TAG* (attrib_tag_callbacks::*slot)(ENTITY*), ENTITY* entity) {
    // The slot is a pointer to member function, so consume() and copy() share this loop and differ
    // only in the callback they name.
    std::vector<ATTRIB_TAG*> out;
    for (attrib_tag_callbacks* cb : get_attrib_tag_callbacks_list().callbacks())
        if (ATTRIB_TAG* t = (cb->*slot)(entity)) out.push_back(t);
    return out;
}
} // namespace

std::vector<ATTRIB_TAG*> modelling_step::consume(ENTITY* entity) {
    std::vector<ATTRIB_TAG*> out = ask_callbacks(&attrib_tag_callbacks::make_progenitor_tag, entity);
    m_carriers.insert(m_carriers.end(), out.begin(), out.end());
    return out;
}

std::vector<ATTRIB_TAG*> modelling_step::copy(ENTITY* entity) {
    std::vector<ATTRIB_TAG*> out = ask_callbacks(&attrib_tag_callbacks::copy_progenitor_tag, entity);
    m_carriers.insert(m_carriers.end(), out.begin(), out.end());
    m_copies.insert(m_copies.end(), out.begin(), out.end());
    return out;
}

outcome modelling_step::place(ATTRIB_TAG* copy, ENTITY* owner) {
    const auto found = std::find(m_copies.begin(), m_copies.end(), copy);
    if (found == m_copies.end()) return outcome(KRV_ERR_BAD_ARGUMENT, "not an unplaced copy of this step");
    const outcome result = api_bracket([&] { copy->move(owner); });
    // A failed move leaves the copy registered, so place() can be tried again and finish() still
    // loses it.
    if (result.ok()) m_copies.erase(found);
    return result;
}

EE_LIST* modelling_step::list(std::vector<ENTITY*> members) {
    auto* l = new EE_LIST(std::move(members));
    m_lists.push_back(l);
    return l;
}

void modelling_step::tie(ANNOTATION* annotation) {
    m_annotations.push_back(annotation);
    // Attributes in a role get no tie; an entity that fills two roles gets two.
    for (int i = 0; i < annotation->role_count(); ++i)
        for (ENTITY* e : ee_list_members(annotation->entity(i)))
            if (dynamic_cast<ATTRIB*>(e) == nullptr) m_ties.push_back(new ATTRIB_ANNOTATION(e, annotation));
}

void modelling_step::finish() {
    m_records.clear();
    // With nothing to lose, no kernel call is opened. This is also how the destructor passes after
    // an explicit finish().
    if (m_ties.empty() && m_annotations.empty() && m_lists.empty() && m_copies.empty()) return;
    api_bracket([&] {
        // Ties go before the annotations they refer to, and one that is already lost is passed by.
        for (ATTRIB_ANNOTATION* t : m_ties)
            if (!t->is_lost()) t->lose();
        for (ANNOTATION* a : m_annotations) a->lose();
        for (EE_LIST* l : m_lists) l->lose();
        for (ATTRIB_TAG* c : m_copies) c->lose();
    });
    // Empties the lists so that a later finish() cannot lose the same entities twice.
    abandon();
}

void modelling_step::abandon() {
    m_records.clear();
    m_ties.clear();
    m_annotations.clear();
    m_lists.clear();
    m_copies.clear();
    m_carriers.clear();
}

} // namespace KRV
