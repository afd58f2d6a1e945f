#pragma once

#include <vector>

#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

// The host's face and edge lists of an entity, as values.
namespace tqx_body {

inline std::vector<FACE*> FacesOf(BODY* body) {
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    return faces;
}

inline std::vector<EDGE*> EdgesOf(ENTITY* entity) {
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(entity, edges);
    return edges;
}

} // namespace tqx_body
