#pragma once

#include <cstdint>

#include "attributes/MasterVornAttrib.h"
#include "name/EmbeddedNameHash.h"
#include "name/SequentialSet.h"

// Node ids in the order they were first added, each once.
using KRVTQxNodeIdSet = KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash>;

struct TQxFeatureDependencyFields {
    KRVTQxNodeIdSet m_nodeIds;
    // A count and the ids; records before version 34 hold nothing.
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_feature_dependency_attrib", level 3: the node ids of the features a face, edge or
// vertex depends on. Follows splits and merges; not a name.
class TQxFeatureDependencyAttrib
    : public TQxAttribLevel<TQxFeatureDependencyAttrib, ATTRIB_TQx, 3, TQxFeatureDependencyFields> {
public:
    static constexpr const char* c_typeName = "TQx_feature_dependency_attrib";

    TQxFeatureDependencyAttrib() = default;
    // 0 is no feature: the set then starts empty.
    TQxFeatureDependencyAttrib(ENTITY* owner, std::uint32_t nodeId);
    TQxFeatureDependencyAttrib(ENTITY* owner, const KRVTQxNodeIdSet& nodeIds) : TQxAttribLevel(owner) {
        InitFields().m_nodeIds = nodeIds;
    }

    const KRVTQxNodeIdSet& GetNodeIds() const { return fields().m_nodeIds; }
    // Nothing for 0; an id already held is not added again.
    void AddNodeId(std::uint32_t nodeId);
    // The other's ids in its order.
    void AddNodeIds(const TQxFeatureDependencyAttrib& other);

    void split_owner(ENTITY* piece) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void roll_exchange_external_data(ENTITY* other) override;
};
