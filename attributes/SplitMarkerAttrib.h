#pragma once

// The markers the split builders put on topology while they work: tool-body entities,
// sketch ids, original entities and split topology. Plain level-3 attributes under the
// master level, never name tags and never saved (a restored one would hold only its
// defaults).

#include <cstdint>
#include <vector>

#include "attributes/MasterVornAttrib.h"
#include "name/EmbeddedName.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"

class BODY;
class FACE;

// How a marker follows its owner through splits, merges and copies.
enum class TQxMarkerFollow {
    eNever,         // nothing
    eAlways,        // a new marker on the other entity
    eUnlessMarked   // only when the other entity carries no marker of the class
};

// Loses every marker of the given classes among the service's entities of `root` (which
// lists the attributes on the root's topology too), inside the root's partition. Null:
// nothing.
template <class... Markers>
void TQxStripMarkers(ENTITY* root) {
    if (root == nullptr) return;
    KRVTQxSetActivePartition partition(root);
    std::vector<ENTITY*> entities;
    TagUtil::get_all_entities(root, entities);
    for (ENTITY* e : entities)
        if ((Markers::is_this(e) || ...)) TagUtil::LoseEntity(e);
}

template <class Payload>
struct TQxMarkerFields {
    Payload m_payload{};
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};
struct TQxNoMarkerPayload {};

// A marker class names its payload and how it follows a split, a merge (the marker moves
// onto the survivor when its own owner is deleted) and a copy notification.
template <class Self, class Payload, TQxMarkerFollow Split, TQxMarkerFollow Merge, TQxMarkerFollow Copy>
class TQxMarkerAttrib : public TQxAttribLevel<Self, ATTRIB_TQx, 3, TQxMarkerFields<Payload>> {
    using Level = TQxAttribLevel<Self, ATTRIB_TQx, 3, TQxMarkerFields<Payload>>;

public:
    using Level::Level;

    bool savable() const override { return false; }

    void split_owner(ENTITY* piece) override {
        KRVTQxSetActivePartition partition(piece);
        if (Follows(Split, piece)) MarkToo(piece);
    }
    // Without a partition scope.
    void copy_owner(ENTITY* copy) override {
        if (Follows(Copy, copy)) MarkToo(copy);
    }
    void merge_owner(ENTITY* other, bool ownerDeleted) override {
        if (!ownerDeleted || !Follows(Merge, other)) return;
        KRVTQxSetActivePartition partition(other);
        this->move(other);
    }

    static void StripAll(ENTITY* root) { TQxStripMarkers<Self>(root); }

protected:
    const Payload& payload() const { return this->fields().m_payload; }
    void InitPayload(const Payload& p) { this->InitFields().m_payload = p; }

private:
    bool Follows(TQxMarkerFollow rule, ENTITY* other) const {
        return other != nullptr &&
               (rule == TQxMarkerFollow::eAlways || (rule == TQxMarkerFollow::eUnlessMarked && Self::FindOn(other) == nullptr));
    }
    // A new marker of the class with the same payload.
    void MarkToo(ENTITY* other) const {
        Self* made = new Self(other);
        made->InitFields() = this->fields();
    }
};

// "TQxToolBodyEntityAttrib": a vertex, edge or face of a tool body.
class TQxToolBodyEntityAttrib
    : public TQxMarkerAttrib<TQxToolBodyEntityAttrib, TQxNoMarkerPayload, TQxMarkerFollow::eUnlessMarked,
                             TQxMarkerFollow::eUnlessMarked, TQxMarkerFollow::eUnlessMarked> {
public:
    static constexpr const char* c_typeName = "TQxToolBodyEntityAttrib";
    TQxToolBodyEntityAttrib() = default;
    explicit TQxToolBodyEntityAttrib(ENTITY* owner) : TQxMarkerAttrib(owner) {}

    static void Strip(BODY* body);
    // The first tool-body marker on the face, if any.
    static void Strip(FACE* face);
};

// "TQxEntitySketchIdAttrib": a vertex or edge made by the sketch with the id.
class TQxEntitySketchIdAttrib
    : public TQxMarkerAttrib<TQxEntitySketchIdAttrib, std::uint32_t, TQxMarkerFollow::eAlways,
                             TQxMarkerFollow::eAlways, TQxMarkerFollow::eUnlessMarked> {
public:
    static constexpr const char* c_typeName = "TQxEntitySketchIdAttrib";
    TQxEntitySketchIdAttrib() = default;
    explicit TQxEntitySketchIdAttrib(ENTITY* owner) : TQxMarkerAttrib(owner) {}
    TQxEntitySketchIdAttrib(ENTITY* owner, std::uint32_t sketchId) : TQxMarkerAttrib(owner) { InitPayload(sketchId); }

    std::uint32_t GetSketchId() const { return payload(); }
    static void Strip(BODY* body);
};

// "TQxOriginalTopologyAttrib": the entity this one was on when marked, so that the pieces
// a kernel operation makes still point to it. Not owned.
class TQxOriginalTopologyAttrib
    : public TQxMarkerAttrib<TQxOriginalTopologyAttrib, ENTITY*, TQxMarkerFollow::eAlways, TQxMarkerFollow::eAlways,
                             TQxMarkerFollow::eUnlessMarked> {
public:
    static constexpr const char* c_typeName = "TQxOriginalTopologyAttrib";
    TQxOriginalTopologyAttrib() = default;
    explicit TQxOriginalTopologyAttrib(ENTITY* owner) : TQxMarkerAttrib(owner) {}
    TQxOriginalTopologyAttrib(ENTITY* owner, ENTITY* original) : TQxMarkerAttrib(owner) { InitPayload(original); }

    ENTITY* GetOriginalEntity() const { return payload(); }
    static void Strip(ENTITY* entity);
};

// "TQxSplitTopologyAttrib": split topology, marked with a name before the kernel operation.
class TQxSplitTopologyAttrib
    : public TQxMarkerAttrib<TQxSplitTopologyAttrib, KRVTQxEmbeddedName, TQxMarkerFollow::eAlways,
                             TQxMarkerFollow::eAlways, TQxMarkerFollow::eNever> {
public:
    static constexpr const char* c_typeName = "TQxSplitTopologyAttrib";
    TQxSplitTopologyAttrib() = default;
    explicit TQxSplitTopologyAttrib(ENTITY* owner) : TQxMarkerAttrib(owner) {}
    TQxSplitTopologyAttrib(ENTITY* owner, const KRVTQxEmbeddedName& name) : TQxMarkerAttrib(owner) { InitPayload(name); }

    const KRVTQxEmbeddedName& GetName() const { return payload(); }
    static void Strip(BODY* body);
};

// The boolean's topology handler of the builders that mark what it creates: the entity gets
// one split-topology marker with its name from `names` (made in its partition), unless it
// has one already. Null names or entity: nothing. (A template: the name service is a
// builder-layer class.)
template <class NameBuilder>
void TQxMarkCreatedTopology(ENTITY* entity, NameBuilder* names) {
    if (names == nullptr || entity == nullptr || TQxSplitTopologyAttrib::FindLeafOn(entity) != nullptr) return;
    KRVTQxSetActivePartition partition(entity);
    new TQxSplitTopologyAttrib(entity, names->GetEmbeddedName(entity));
}
