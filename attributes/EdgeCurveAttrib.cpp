/*
 * Carries an edge name and a face name along with an edge through saving, splitting and merging,
 * and keeps the class's instance list in step. Attributes join the list on construction and leave
 * it on loss or destruction.
 */
#include "attributes/EdgeCurveAttrib.h"

#include <vector>

#include "attributes/AttribVisitor.h"
#include "name/ChangePolicy.h"
#include "name/NameStreams.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"

void TQxEdgeCurveFields::save_fields() const {
    write_embedded_name(m_edgeName);
    write_embedded_name(m_faceName);
}

void TQxEdgeCurveFields::restore_fields(int version) {
    // Both names use one record layout, chosen by version: 17 takes the legacy reader, 18 and
    // later the current one.
    auto read = version >= 18 ? &read_embedded_name : &read_legacy_name_record;
    read(m_edgeName);
    read(m_faceName);
}

TQxEdgeCurveAttrib::TQxEdgeCurveAttrib(ENTITY* edge, const KRVTQxEmbeddedName& edgeName,
                                       const KRVTQxEmbeddedName& faceName)
    : TQxAttribLevel(edge) {
    InitFields().m_edgeName = edgeName;
    InitFields().m_faceName = faceName;
    EnlistNew();
}

TQxEdgeCurveAttrib::~TQxEdgeCurveAttrib() {
    // The list exists only while tracking is on, hence the null test.
    if (s_instances != nullptr) s_instances->remove(this);
}

void TQxEdgeCurveAttrib::EnlistNew() {
    if (s_instances != nullptr && logging_opt_on() && !get_restoring_history() && !is_backup_copy())
        s_instances->add(this);
}

void TQxEdgeCurveAttrib::Strip(BODY* body) {
    ENTITY* entity = body;
    TQxRunChangeIn<TQxOnError::eRaiseAgain>(entity, [entity] {
        std::vector<ENTITY*> entities;
        // The entities are gathered before the first loss, so the collection does not run over a
        // structure that is being changed.
        TagUtil::get_all_entities(entity, entities);
        for (ENTITY* e : entities)
            if (is_this(e) && !e->is_lost()) e->lose();
    });
}

void TQxEdgeCurveAttrib::Accept(KRVTQxAttribVisitor* visitor) { visitor->Visit(this); }

void TQxEdgeCurveAttrib::lose() {
    delist();
    TQxAttribLevel::lose();
}

void TQxEdgeCurveAttrib::split_owner(ENTITY* piece) {
    KRVTQxSetActivePartition partition(piece);
    new TQxEdgeCurveAttrib(piece, GetEdgeName(), GetFaceName());
}

void TQxEdgeCurveAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!ownerDeleted || other == nullptr) return;
    for (TQxEdgeCurveAttrib* a = FindOn(other); a != nullptr; a = FindNextOn(a))
        if (a->GetEdgeName() == GetEdgeName() || a->GetFaceName() == GetFaceName()) return;
    move(other);
}

bool is_TQxEdgeCurveAttrib(const ENTITY* entity) { return TQxEdgeCurveAttrib::is_this(entity); }
