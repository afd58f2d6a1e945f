#pragma once

// Two embedded names on an edge, as the application gives them: the edge's and a face's.
// Saved; follows splits and merges of its edge, not copies; the class keeps a list of its
// instances while the application has tracking on.

#include "attributes/MasterVornAttrib.h"
#include "name/EmbeddedName.h"

class BODY;
class KRVTQxAttribVisitor;

struct TQxEdgeCurveFields {
    KRVTQxEmbeddedName m_edgeName;
    KRVTQxEmbeddedName m_faceName;
    void save_fields() const;
    void restore_fields(int version);
};

class TQxEdgeCurveAttrib : public TQxAttribLevel<TQxEdgeCurveAttrib, ATTRIB_TQx, 3, TQxEdgeCurveFields> {
public:
    static constexpr const char* c_typeName = "TQxEdgeCurveAttrib";

    TQxEdgeCurveAttrib() { EnlistNew(); }
    TQxEdgeCurveAttrib(ENTITY* edge, const KRVTQxEmbeddedName& edgeName, const KRVTQxEmbeddedName& faceName);
    ~TQxEdgeCurveAttrib() override;

    const KRVTQxEmbeddedName& GetEdgeName() const { return fields().m_edgeName; }
    const KRVTQxEmbeddedName& GetFaceName() const { return fields().m_faceName; }

    // Loses every edge-curve attribute that the application's service reports for the
    // body, in one bracket inside the body's partition (errors go on to the caller).
    static void Strip(BODY* body);

    virtual void Accept(KRVTQxAttribVisitor* visitor);

    void lose() override;
    void split_owner(ENTITY* piece) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void replace_owner(ENTITY*) override {}
    void copy_owner(ENTITY*) override {}

private:
    // Joins the instance list while logging is on and no restore runs (the kernel enlists
    // restored ones itself); joining twice changes nothing.
    void EnlistNew();
};

bool is_TQxEdgeCurveAttrib(const ENTITY* entity);
