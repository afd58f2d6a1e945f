#pragma once

// The weld roles of the entities of a weld bead and of the bodies it joins (the weld
// attribute), and the markers of the bead's cap faces, lateral faces and lump. None of
// them is a name tag: they never enter the quick-lookup table.

#include <cstdint>
#include <vector>

#include "attributes/MasterVornAttrib.h"
#include "name/FeatureId.h"

// The role bits of the weld attribute's flag word; the other bits have no role and are
// kept as they are.
namespace TQxWeldRole {
enum : std::uint32_t {
    eVertex = 0x4,
    eEdge = 0x8,
    eFace = 0x10,
    eLateral = 0x20,
    eFront = 0x40,
    eBack = 0x80,
    eTopLateralEdge = 0x100,
    eBottomLateralEdge = 0x200,
    eHidden = 0x400,
    eTopShape = 0x800,
    eComponent1 = 0x1000,
    eComponent2 = 0x2000,
    ePaintedEndCap = 0x4000,
    eNaturalEndCap = 0x8000
};
} // namespace TQxWeldRole

// Same length and equal (node id, array element id) pairs in order, whatever the two
// sequences' types.
inline bool TQxSameFeatureIds(const TQxFeatureIdSequence& a, const TQxFeatureIdSequence& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

struct TQxWeldFields {
    std::vector<KRVTQxFeatureIdentifier> m_ids;
    std::uint32_t m_flags = 0;
    void save_fields() const;
    // Records before version 16 knew no end-cap bits: an old front face (with the face
    // bit) or any old back face becomes a painted and natural end cap.
    void restore_fields(int version);
};

// "TQx_Weld_Attrib": the identifiers of the weld features that made or touched the
// entity, and its roles.
class TQxWeldAttrib : public TQxAttribLevel<TQxWeldAttrib, ATTRIB_TQx, 3, TQxWeldFields> {
public:
    static constexpr const char* c_typeName = "TQx_Weld_Attrib";

    TQxWeldAttrib() = default;
    // The owner-kind bit (edge, face or vertex; none for another owner) is set.
    TQxWeldAttrib(ENTITY* owner, const std::vector<KRVTQxFeatureIdentifier>& ids);
    // The flag word as given (split and copy).
    TQxWeldAttrib(ENTITY* owner, const std::vector<KRVTQxFeatureIdentifier>& ids, std::uint32_t flags);

    const std::vector<KRVTQxFeatureIdentifier>& GetFeatureIdentifiers() const { return fields().m_ids; }
    std::uint32_t GetFlags() const { return fields().m_flags; }
    // Every bit of `bits` set.
    bool HasRoles(std::uint32_t bits) const { return (fields().m_flags & bits) == bits; }

    void SetFlags(std::uint32_t flags) { Modify([&](auto& f) { f.m_flags = flags; }); }
    void AddRoles(std::uint32_t bits) { Modify([&](auto& f) { f.m_flags |= bits; }); }
    void ClearRoles(std::uint32_t bits) { Modify([&](auto& f) { f.m_flags &= ~bits; }); }
    // Nothing for an empty identifier or one the list already holds.
    void AddFeatureIdentifier(const KRVTQxFeatureIdentifier& id);

    void split_owner(ENTITY* piece) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void copy_owner(ENTITY* copy) override;
    void roll_exchange_external_data(ENTITY* other) override;
};

// ---- markers of a weld bead's pieces

// The weld feature's identifier; records before version 10 have none.
struct TQxWeldMarkerFields {
    KRVTQxFeatureIdentifier m_id;
    void save_fields() const;
    void restore_fields(int version);
};

struct TQxWeldCapFaceFields : TQxWeldMarkerFields {
    // 0 front, 1 back.
    std::int32_t m_index = 0;
    void save_fields() const;
    void restore_fields(int version);
};

// A marker's identifier and its undo exchange.
template <class Self, class Fields>
class TQxWeldMarker : public TQxAttribLevel<Self, ATTRIB_TQx, 3, Fields> {
    using Level = TQxAttribLevel<Self, ATTRIB_TQx, 3, Fields>;

public:
    TQxWeldMarker() = default;
    TQxWeldMarker(ENTITY* owner, const KRVTQxFeatureIdentifier& id) : Level(owner) { this->InitFields().m_id = id; }

    KRVTQxFeatureIdentifier GetFeatureIdentifier() const { return this->fields().m_id; }
    void SetFeatureId(const KRVTQxFeatureIdentifier& id) {
        this->Modify([&](auto& f) { f.m_id = id; });
    }

    void roll_exchange_external_data(ENTITY* other) override {
        Level::roll_exchange_external_data(other);
        if (auto* same = dynamic_cast<Self*>(other)) this->InitFields().m_id.swap_stl_memory_for_roll(same->InitFields().m_id);
    }
};

// "TQxAttribTagWeldCapFaceName": a cap face of the bead. A split piece, a replacement or a
// copy of its face is named as a cap by a weld attribute, not by another marker.
class TQxWeldCapFaceAttrib : public TQxWeldMarker<TQxWeldCapFaceAttrib, TQxWeldCapFaceFields> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagWeldCapFaceName";

    TQxWeldCapFaceAttrib() = default;
    TQxWeldCapFaceAttrib(ENTITY* owner, int index, const KRVTQxFeatureIdentifier& id) : TQxWeldMarker(owner, id) {
        InitFields().m_index = index;
    }

    int get_index() const { return fields().m_index; }
    void set_index(int index) { Modify([&](auto& f) { f.m_index = index; }); }

    void split_owner(ENTITY* piece) override { NameAsCap(piece); }
    void replace_owner(ENTITY* replacement) override { NameAsCap(replacement); }
    void copy_owner(ENTITY* copy) override { NameAsCap(copy); }

private:
    void NameAsCap(ENTITY* entity) const;
};

// "TQxAttribTagWeldLateralFaceName": a lateral face of the bead; split pieces and
// replacements stay lateral, copies are not marked.
class TQxWeldLateralFaceAttrib : public TQxWeldMarker<TQxWeldLateralFaceAttrib, TQxWeldMarkerFields> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagWeldLateralFaceName";
    TQxWeldLateralFaceAttrib() = default;
    using TQxWeldMarker::TQxWeldMarker;

    void split_owner(ENTITY* piece) override { NameAsLateral(piece); }
    void replace_owner(ENTITY* replacement) override { NameAsLateral(replacement); }

private:
    void NameAsLateral(ENTITY* entity) const;
};

// "TQxAttribTagWeldLumpFaceName": the bead's lump. A new lump from a split is marked and
// its first unnamed face named: the missing cap when exactly one cap is named, else a
// lateral face.
class TQxWeldLumpAttrib : public TQxWeldMarker<TQxWeldLumpAttrib, TQxWeldMarkerFields> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagWeldLumpFaceName";
    TQxWeldLumpAttrib() = default;
    using TQxWeldMarker::TQxWeldMarker;

    void split_owner(ENTITY* piece) override;
};
