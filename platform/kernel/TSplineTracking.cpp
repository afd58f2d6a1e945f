/*
 * Reports which T-spline regions a body's faces came from, by looking each face up in a
 * process-wide map filled beforehand. A pass starts, walks the body's lumps, shells and faces, and
 * copies the records it finds into heap items that it owns. Faces and items sit in two vectors
 * matched by index. Stopping, restarting or destroying the pass deletes the items, so pointers
 * handed out end with it.
 */
#include "platform/kernel/TSplineTracking.h"

#include <map>
#include <utility>

#include "platform/kernel/Topology.h"

namespace {

std::map<const FACE*, std::vector<ZOV_QUERY::t_spline_face_map>>& FaceMaps() {
    // Never deleted, so the map stays usable while other static objects are destroyed.
    static auto* maps = new std::map<const FACE*, std::vector<ZOV_QUERY::t_spline_face_map>>;
    return *maps;
}

} // namespace

void ZOV_QUERY::set_t_spline_face_maps(const FACE* face, std::vector<t_spline_face_map> maps) {
    FaceMaps()[face] = std::move(maps);
}

void ZOV_QUERY::clear_t_spline_face_maps() { FaceMaps().clear(); }

ZOV_BODY_FROM_T_SPLINE::~ZOV_BODY_FROM_T_SPLINE() { stop_tracking(); }

bool ZOV_BODY_FROM_T_SPLINE::start_tracking(int trackingType, ZOV_ANNO::progenitor_data_creator*) {
    // Runs before the type is checked, so a refused type also ends the previous pass.
    stop_tracking();
    m_tracking = trackingType == 0;
    return m_tracking;
}

bool ZOV_BODY_FROM_T_SPLINE::annotate_body(BODY* body) {
    if (!m_tracking || body == nullptr) return false;
    for (LUMP* lump = body->lump(); lump != nullptr; lump = lump->next())
        for (SHELL* shell = lump->shell(); shell != nullptr; shell = shell->next())
            for (FACE* face = shell->face(); face != nullptr; face = face->next()) {
                const auto found = FaceMaps().find(face);
                // A face with an empty record list is still annotated, with no items; only a face
                // without an entry is passed over.
                if (found == FaceMaps().end()) continue;
                std::vector<ZOV_ANNO::body_from_t_spline_annotation_data*> items;
                for (const ZOV_QUERY::t_spline_face_map& m : found->second)
                    items.push_back(new ZOV_ANNO::body_from_t_spline_annotation_data(1, m));
                m_faces.push_back(face);
                m_data.push_back(std::move(items));
            }
    return true;
}

void ZOV_BODY_FROM_T_SPLINE::get_annotated_entities(int selector, std::vector<ENTITY*>& out) const {
    if (selector == 1) out.insert(out.end(), m_faces.begin(), m_faces.end());
}

void ZOV_BODY_FROM_T_SPLINE::get_annotation_data(
    ENTITY* entity, std::vector<ZOV_ANNO::body_from_t_spline_annotation_data*>& out) const {
    // Does not stop at the first match: a face annotated twice yields the items of both calls.
    for (std::size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i] == entity) out.insert(out.end(), m_data[i].begin(), m_data[i].end());
}

void ZOV_BODY_FROM_T_SPLINE::stop_tracking() {
    for (auto& items : m_data)
        for (auto* item : items) delete item;
    m_data.clear();
    m_faces.clear();
    m_tracking = false;
}
