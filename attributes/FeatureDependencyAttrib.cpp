#include "attributes/FeatureDependencyAttrib.h"

#include "name/NameStreams.h"
#include "name/TagUtil.h"
#include "platform/kernel/SaveStream.h"

void TQxFeatureDependencyFields::save_fields() const {
    write_counted_list(m_nodeIds, [](std::uint32_t id) { write_int(static_cast<int>(id)); });
}

void TQxFeatureDependencyFields::restore_fields(int version) {
    m_nodeIds.clear();
    if (version < 34) return;
    // The stream bounds the count; the set grows one id at a time and drops stored duplicates.
    read_counted_list(1, [&] { m_nodeIds.insert(static_cast<std::uint32_t>(read_int())); });
}

TQxFeatureDependencyAttrib::TQxFeatureDependencyAttrib(ENTITY* owner, std::uint32_t nodeId) : TQxAttribLevel(owner) {
    if (nodeId != 0) InitFields().m_nodeIds.insert(nodeId);
}

void TQxFeatureDependencyAttrib::AddNodeId(std::uint32_t nodeId) {
    if (nodeId == 0) return;
    Modify([nodeId](auto& f) { f.m_nodeIds.insert(nodeId); });
}

void TQxFeatureDependencyAttrib::AddNodeIds(const TQxFeatureDependencyAttrib& other) {
    // A copy: adding to itself must not walk a vector it grows.
    const KRVTQxNodeIdSet ids = other.GetNodeIds();
    for (std::uint32_t id : ids) AddNodeId(id);
}

void TQxFeatureDependencyAttrib::split_owner(ENTITY* piece) { new TQxFeatureDependencyAttrib(piece, GetNodeIds()); }

void TQxFeatureDependencyAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!ownerDeleted) return;
    if (TQxFeatureDependencyAttrib* there = TagUtil::GetFDA(other))
        there->AddNodeIds(*this);
    else
        move(other);
}

void TQxFeatureDependencyAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    auto* state = dynamic_cast<TQxFeatureDependencyAttrib*>(other);
    if (state == nullptr || state == this) return;
    // Values exchanged by copy, then the representations swapped back: each side keeps its
    // values in the storage the other held, and the roll's own exchange does the rest.
    KRVTQxNodeIdSet& mine = InitFields().m_nodeIds;
    KRVTQxNodeIdSet& theirs = state->InitFields().m_nodeIds;
    KRVTQxNodeIdSet held = mine;
    mine = theirs;
    theirs = held;
    mine.swap(theirs);
}
