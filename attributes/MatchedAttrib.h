#pragma once

#include "attributes/MasterVornAttrib.h"
#include "attributes/TableExit.h"
#include "name/EmbeddedName.h"
#include "name/FeatureId.h"

struct TQxMatchedFields {
    KRVTQxFeatureIdentifier m_featureId;
    KRVTQxEmbeddedName m_name;
    bool m_localOrientation = true;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_Matched_Entity", level 3: the entity has been matched to a name. Saved with the
// model and kept in the application's quick-lookup table under (identifier, -1, nil).
class TQxMatchedAttrib : public TQxAttribLevel<TQxMatchedAttrib, ATTRIB_TQx, 3, TQxMatchedFields> {
public:
    static constexpr const char* c_typeName = "TQx_Matched_Entity";

    TQxMatchedAttrib() = default;
    // Always registers: the name tags' registration guard does not apply to marks.
    TQxMatchedAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& name,
                     bool localOrientation);

    const KRVTQxFeatureIdentifier& GetFeatureIdentifier() const { return fields().m_featureId; }
    const KRVTQxEmbeddedName& GetName() const { return fields().m_name; }
    bool GetLocalOrientation() const { return fields().m_localOrientation; }
    // Records for undo and re-keys the mark's entry, so that its lose and undo find it
    // under the key of the identifier it holds.
    void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id);

    // The entry leaves once the kernel has recorded the loss (at delist).
    void lose() override;
    void delist() override;
    // A restore may still fail after this: the entry enters once it has succeeded.
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override;
    bool bulletin_no_change_vf(const ENTITY* before) const override;
    void roll_exchange_external_data(ENTITY* other) override;
    void roll_notify(int type, ENTITY* other) override;

    void split_owner(ENTITY* piece) override;
    void copy_owner(ENTITY* copy) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void replace_owner(ENTITY*) override {}

protected:
    // The entry leaves the table after the undo record and comes back after the change.
    void ApplyFieldChange(TQxFieldChange apply) override;

private:
    TQxTableExit m_tableExit;
};

// The name lives only for the current computation: it is never written.
struct TQxImmediateMatchedFields {
    KRVTQxEmbeddedName m_name;
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

// "TQx_Immediate_Matched_Entity", level 3: a match made during the current computation.
class TQxImmediateMatchedAttrib
    : public TQxAttribLevel<TQxImmediateMatchedAttrib, ATTRIB_TQx, 3, TQxImmediateMatchedFields> {
public:
    static constexpr const char* c_typeName = "TQx_Immediate_Matched_Entity";

    TQxImmediateMatchedAttrib() = default;
    TQxImmediateMatchedAttrib(ENTITY* owner, const KRVTQxEmbeddedName& name) : TQxAttribLevel(owner) {
        InitFields().m_name = name;
    }

    const KRVTQxEmbeddedName& GetName() const { return fields().m_name; }

    bool savable() const override { return false; }
    bool bulletin_no_change_vf(const ENTITY* before) const override;
    void split_owner(ENTITY* piece) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};
