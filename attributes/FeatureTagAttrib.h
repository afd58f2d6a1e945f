#pragma once

#include "attributes/TagAttrib.h"

class BODY;

// "TQx_Brep_Feature_tag", level 4: marks an entity as touched by a feature without
// naming it. It never enters the quick-lookup table and follows its owner by rules of
// its own.
class TQxFeatureTagAttrib : public TQxAttribLevel<TQxFeatureTagAttrib, TQxTagAttrib, 4> {
public:
    static constexpr const char* c_typeName = "TQx_Brep_Feature_tag";

    TQxFeatureTagAttrib() = default;
    TQxFeatureTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id) : TQxAttribLevel(owner, id) {}

    void Accept(KRVTQxAttribVisitor* visitor) override;

    void split_owner(ENTITY* piece) override;
    void copy_owner(ENTITY* copy) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;

    // Loses every feature tag on the body's entities, as the service lists them.
    static void Strip(BODY* body);
};

// "TQx_stitch_tag", level 4 under the tag level; not a name tag. It marks the open edges of
// a knitted body: it follows its entity's new pieces and copies, never enters the
// quick-lookup table, and goes when its entity merges.
class TQxStitchTagAttrib : public TQxAttribLevel<TQxStitchTagAttrib, TQxTagAttrib, 4> {
public:
    static constexpr const char* c_typeName = "TQx_stitch_tag";

    TQxStitchTagAttrib() = default;
    TQxStitchTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id) : TQxAttribLevel(owner, id) {}

    void split_owner(ENTITY* piece) override;
    void copy_owner(ENTITY* copy) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};
