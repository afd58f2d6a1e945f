#pragma once

#include "attributes/MasterVornAttrib.h"
#include "name/FeatureId.h"

class KRVTQxAttribVisitor;

// The identifier with the tag's elements in front.
KRVTQxFeatureIdentifier TQxPrependedIdentifier(const KRVTQxFeatureTag& tag, const KRVTQxFeatureIdentifier& id);
// The identifier without its leading elements that match the tag's, in order; `removed`
// answers whether any did.
KRVTQxFeatureIdentifier TQxUnPrependedIdentifier(const KRVTQxFeatureTag& tag, const KRVTQxFeatureIdentifier& id,
                                                 bool& removed);

// The feature identifier every tag carries, stored as its element count and pairs.
struct TQxTagFields {
    KRVTQxFeatureIdentifier m_featureId;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_Brep_tag", level 3: the level of every naming attribute that records which
// feature made it. It opens the library's own virtual operations.
class TQxTagAttrib : public TQxAttribLevel<TQxTagAttrib, ATTRIB_TQx, 3, TQxTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Brep_tag";

    TQxTagAttrib() = default;
    TQxTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id) : TQxAttribLevel(owner) { InitFields().m_featureId = id; }

    const KRVTQxFeatureIdentifier& GetFeatureIdentifier() const { return fields().m_featureId; }

    // Records for undo, then assigns (name tags re-key the quick-lookup table through the
    // change door).
    virtual void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id);
    // Puts a duplicate of the name on another entity; a plain tag makes none.
    virtual ATTRIB* CopyNameToEntity(ENTITY* target);
    virtual void Accept(KRVTQxAttribVisitor* visitor);

    // The tag's elements go in front of the identifier.
    void PrependFeatureTag(const KRVTQxFeatureTag& tag);
    // Removes the leading elements that match the tag in order; stores the result in
    // any case and answers whether anything was removed.
    bool UnPrependFeatureTag(const KRVTQxFeatureTag& tag);

    void roll_exchange_external_data(ENTITY* other) override;
    // No tag follows a copy or replacement of its owner unless its class says so.
    void replace_owner(ENTITY*) override {}
    void copy_owner(ENTITY*) override {}
};
