#pragma once

#include <cstdint>
#include <vector>

#include "attributes/NameTagType.h"
#include "attributes/TagAttrib.h"
#include "name/QuickLookupIndex.h"

class KRVTQxTagProgenitorData;

// Suspends quick-lookup registration of new name tags while a name is duplicated
// onto no entity. The first holder keeps it; only the holder clears it.
class QuickLookupRegistrationGuard {
public:
    static void Set(const void* token);
    static void Clear(const void* token);
    static bool IsSet();
};

// How CopyNameToEntity chooses the entities that receive a duplicate.
enum class TQxNameCopyVariant {
    eNone,           // nothing is made, with or without a target
    eFaceOnly,       // a face; without a target, a detached copy
    eFaceOnlyAttached, // a face; without a target, nothing
    eSameKind,       // an entity of the owner's kernel type
    eAllButVertex,   // anything but a vertex
    eEdgeOrVertex,
    eEdgeOnly,
    eVertexOnly
};

// "TQx_Brep_Name_tag", level 4: the base of every feature name tag. It adds no data;
// it defines how names enter and leave the application's quick-lookup table, how they
// are selected, compared, digested and duplicated, and how they follow their owner
// through splits, copies, merges, undo and loss.
class TQxNameTagAttrib : public TQxAttribLevel<TQxNameTagAttrib, TQxTagAttrib, 4> {
public:
    static constexpr const char* c_typeName = "TQx_Brep_Name_tag";

    TQxNameTagAttrib() = default;
    // The name-tag level does not register itself; feature name tags do.
    TQxNameTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id) : TQxAttribLevel(owner, id) {}

    // Module operations.
    void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) override;
    ATTRIB* CopyNameToEntity(ENTITY* target) override;
    void Accept(KRVTQxAttribVisitor* visitor) override;
    virtual bool CanProduceFaceName() const { return true; }
    virtual std::uint32_t QLTExtraData() const { return 0xFFFFFFFFu; }
    virtual void GetQuickLookupIndex(KRVTQxQuickLookupIndex& key) const;
    // Every key under which the tag stands in the quick-lookup table: its own key, and
    // more for classes with several entries; none with an empty identifier.
    virtual std::vector<KRVTQxQuickLookupIndex> QuickLookupKeys() const;
    virtual std::uint32_t Select(TQxNameTagAttrib* other);
    virtual bool IsEqual(TQxNameTagAttrib* other);
    virtual bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit);
    virtual void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit);
    virtual ATTRIB* DuplicateOnto(ENTITY* target);
    virtual KRVTQxTagProgenitorData* CreateProgenitorData() const { return nullptr; }
    virtual KRVTQ::ENameTagAttribType type() const { return KRVTQ::eNameTagAttrib; }

    // Owner events and undo.
    void roll_notify(int type, ENTITY* other) override;
    bool bulletin_no_change_vf(const ENTITY* before) const override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void copy_owner(ENTITY* copy) override;
    void replace_owner(ENTITY*) override {}

    // Deletes a held copy that has no owner and no history: the kernel record that
    // points at it forgets it first.
    static void DeleteDetachedCopy(TQxNameTagAttrib* copy);

    // The name tags nested directly on this one, in chain order.
    std::vector<TQxNameTagAttrib*> NestedNames() const;

    // Whether the kernel records the entity in a history stream.
    static bool HasHistory(const ENTITY* entity);

protected:
    // Enters the table as a new name tag does, unless registration is suspended.
    void RegisterNewName();

    // CopyNameToEntity by one of the variants.
    ATTRIB* CopyNameByVariant(ENTITY* target, TQxNameCopyVariant variant);

    // This level's part of DuplicateOnto: duplicates the nested names onto `copy` and
    // returns it (null when `copy` is not a name tag).
    ATTRIB* DuplicateNestedOnto(ATTRIB* copy);

    // The digest of this level: the class code, the identifier's values, then the
    // payload words of the class, then the nested names below the limit.
    void AppendDigest(std::vector<std::uint32_t>& values, std::uint32_t classCode,
                      const std::vector<std::uint32_t>& payload, std::uint32_t limit);

    // Nested-name equality that every IsEqual ends with (limit 0: all nested names).
    bool NestedNamesEqual(TQxNameTagAttrib* other, std::uint32_t limit);

    // The shared events of feature name tags.
    void LoseFeatureName();
    void FixFeatureName(const ENTITY_ARRAY& array, SCAN_TYPE reason);
    void DuplicateOntoNewPiece(ENTITY* piece);

private:
    void MergeEdgeOrVertex(ENTITY* owner, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted);
    void MergeByFeatureOrder(ENTITY* owner, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted);
    void MergeByExtendSurface(ENTITY* owner, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted);
    void MergeFaces(ENTITY* owner, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted);
    void MergeByFaceOrder(ENTITY* owner, ENTITY* other, TQxNameTagAttrib* a, bool ownerDeleted);
};

// Switches nested-name comparison from identity to deep comparison. The scope's end
// clears the switch whatever it was before, so the end of an inner scope ends deep
// comparison for the outer one too (callers rely on that shape).
class TQxNameTagAttribSetDeepCompare {
public:
    TQxNameTagAttribSetDeepCompare() { SetDeepCompare(true); }
    ~TQxNameTagAttribSetDeepCompare() { SetDeepCompare(false); }
    TQxNameTagAttribSetDeepCompare(const TQxNameTagAttribSetDeepCompare&) = delete;
    TQxNameTagAttribSetDeepCompare& operator=(const TQxNameTagAttribSetDeepCompare&) = delete;
    static bool GetDeepCompare();
    static void SetDeepCompare(bool on);
};

// The level-5 shape of every feature name tag: its kind code, how it copies onto other
// entities, and the shared lose, fix, split and copy events. A class writes its fields,
// its constructors (ending with RegisterNewName()), Select/IsEqual/digest payload and
// its departures.
template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields = TQxNoFields<Self>>
class TQxFeatureNameTag : public TQxAttribLevel<Self, TQxNameTagAttrib, 5, Fields> {
    using Level = TQxAttribLevel<Self, TQxNameTagAttrib, 5, Fields>;

public:
    using Level::Level;

    KRVTQ::ENameTagAttribType type() const override { return Kind; }
    ATTRIB* CopyNameToEntity(ENTITY* target) override { return this->CopyNameByVariant(target, Copy); }

    // A new attribute of the class with the same identifier and payload on the target
    // (none: detached), registered as any new name, with the nested names.
    ATTRIB* DuplicateOnto(ENTITY* target) override {
        Self* copy = new Self();
        copy->assign_levels(static_cast<const Self&>(*this));
        if (target != nullptr) copy->move(target);
        copy->RegisterNewName();
        return this->DuplicateNestedOnto(copy);
    }

    void lose() override { this->LoseFeatureName(); }
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override { this->FixFeatureName(array, reason); }
    void split_owner(ENTITY* piece) override { this->DuplicateOntoNewPiece(piece); }
    void copy_owner(ENTITY* copy) override { this->DuplicateOntoNewPiece(copy); }
};
