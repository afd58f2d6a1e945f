#pragma once

#include "attributes/MasterVornAttrib.h"
#include "attributes/TableExit.h"
#include "name/GUID.h"

struct TQxDupFields {
    KRVTQxGUID m_progenitorGuid = KRVTQxGUID::c_nil;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_Dup_Attrib", level 3: the face is a duplicate of the face with the recorded GUID.
// Saved, keyed in the quick-lookup table by the GUID, never copied or duplicated with its
// owner.
class TQxDupAttrib : public TQxAttribLevel<TQxDupAttrib, ATTRIB_TQx, 3, TQxDupFields> {
public:
    static constexpr const char* c_typeName = "TQx_Dup_Attrib";

    TQxDupAttrib() = default;
    // Does not register: the application keys the mark itself.
    TQxDupAttrib(ENTITY* owner, const KRVTQxGUID& progenitor) : TQxAttribLevel(owner) {
        InitFields().m_progenitorGuid = progenitor;
    }

    const KRVTQxGUID& GetProgenitorGuid() const { return fields().m_progenitorGuid; }
    // Records for undo; the application keys the mark itself, so no table entry moves.
    void SetProgenitorGuid(const KRVTQxGUID& guid);

    bool duplicatable() const override { return false; }
    bool copyable() const override { return false; }
    // A model copy carries no GUID of the original.
    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                      SCAN_TYPE reason = SCAN_COPY) const override;

    // The application's entry leaves once every kernel call of the loss has succeeded
    // (at unhook, below): no roll puts it back.
    void lose() override;
    void split_owner(ENTITY*) override {}
    void copy_owner(ENTITY*) override {}
    void merge_owner(ENTITY* other, bool ownerDeleted) override;

protected:
    void unhook() override;

private:
    TQxTableExit m_tableExit;
};
