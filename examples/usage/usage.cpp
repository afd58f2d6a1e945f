// Names an extruded square and reads the names back, before and after a save and restore.
#include <cstdio>
#include <map>
#include <vector>

#include "access/GenTagViews.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/generative/TagBldrSweep.h"
#include "name/Scopes.h"
#include "name/TagCallbacksDefault.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Extrusion.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"

// The application's host: its quick-lookup table of names, and the entities and records of
// the operation being named. Every other operation answers the default.
class Host : public TagCallbacksDefault {
public:
    std::multimap<KRVTQxQuickLookupIndex, const void*> table;
    const KRV::extrusion* operation = nullptr;

    bool AddToQuickLookUpTable(TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id, std::int32_t datum,
                               const KRVTQxGUID& guid) override {
        return Add(Key(id, datum, guid), tag);
    }
    bool AddToQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxNameTagAttrib* tag) override {
        return Add(key, tag);
    }
    bool RemoveFromQuickLookUpTable(TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id, std::int32_t datum,
                                    const KRVTQxGUID& guid) override {
        return Remove(Key(id, datum, guid), tag);
    }
    bool RemoveFromQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxNameTagAttrib* tag) override {
        return Remove(key, tag);
    }

    bool GetAnnotatedEntities(const void* context, KRVEAnnoEntityType kinds, std::vector<ENTITY*>& entities) override {
        if (operation == nullptr || context != operation->context()) return false;
        for (const KRV::extrusion::annotated_entity& a : operation->annotated())
            if (((kinds & eAnnoEntityFace) && is_face(a.entity)) || ((kinds & eAnnoEntityEdge) && is_edge(a.entity)) ||
                ((kinds & eAnnoEntityVertex) && is_vertex(a.entity)))
                entities.push_back(a.entity);
        return true;
    }
    bool GetProgenitors(const void* context, ENTITY* entity, std::vector<void*>& records) override {
        const std::vector<void*>* found =
            operation != nullptr && context == operation->context() ? operation->records_of(entity) : nullptr;
        if (found == nullptr) return false;
        records.insert(records.end(), found->begin(), found->end());
        return true;
    }

private:
    static KRVTQxQuickLookupIndex Key(const KRVTQxFeatureIdentifier& id, std::int32_t datum, const KRVTQxGUID& guid) {
        KRVTQxQuickLookupIndex key(id, datum);
        key.SetGuid(guid);
        return key;
    }
    // One entry per key and attribute; the answer says whether the table changed.
    bool Add(const KRVTQxQuickLookupIndex& key, const void* attrib) {
        const auto range = table.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == attrib) return false;
        table.emplace(key, attrib);
        return true;
    }
    bool Remove(const KRVTQxQuickLookupIndex& key, const void* attrib) {
        const auto range = table.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == attrib) {
                table.erase(it);
                return true;
            }
        return false;
    }
};

KRVTQxFeatureIdentifier Feature(std::uint32_t node) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(node, KRVTQxFeatureId::c_noArrayElem));
    return id;
}

std::vector<ENTITY*> Listed(ENTITY* owner, outcome (*query)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST list;
    query(owner, list);
    std::vector<ENTITY*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
    return out;
}

// The sweep names on the body's faces, one line each; answers how many.
int PrintFaceNames(const char* title, BODY* body) {
    std::printf("%s\n", title);
    int named = 0;
    for (ENTITY* face : Listed(body, api_get_faces))
        for (TQxNameTagAttrib* t = TagUtil::GetNameTagAttrib(face); t != nullptr; t = TagUtil::GetNextNameTagAttrib(t))
            if (TQxSweepGenTagAttrib::is_this(t)) {
                const KRVTQxGenTag tag = static_cast<TQxSweepGenTagAttrib*>(t)->GetGenTag();
                std::printf("  face %d: profile %u, path %u, flags 0x%x\n", ++named, tag.GetProfileNumber(),
                            tag.GetPathNumber(), tag.GetFlags());
            }
    return named;
}

int main() {
    auto* host = new Host;
    TagUtil::set_tag_callbacks(host);
    // Names stand in the table while their entities are in a history.
    HISTORY_STREAM* history = nullptr;
    api_create_history(history);
    api_set_default_history(history);

    // The sketch: a unit square and a path edge, its edges 101 to 104, vertices 201 to 204,
    // path 301.
    BODY* profile = nullptr;
    BODY* path = nullptr;
    KRV::api_bracket([&] {
        profile = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
        path = KRV::make_wire({{0, 0, 0}, {0, 0, 2}}, false);
    });
    const KRVTQxFeatureIdentifier sketch = Feature(1);
    auto name = [&](ENTITY* e, void (KRVTQxGenTag::*set)(std::uint32_t), std::uint32_t n) {
        KRVTQxGenTag tag;
        (tag.*set)(n);
        KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(e, sketch, tag);
    };
    std::uint32_t n = 101;
    for (ENTITY* e : Listed(profile, api_get_edges)) name(e, &KRVTQxGenTag::SetProfileEdgeTag, n++);
    n = 201;
    for (ENTITY* v : Listed(profile, api_get_vertices)) name(v, &KRVTQxGenTag::SetProfileVertexTag, n++);
    EDGE* pathEdge = static_cast<EDGE*>(Listed(path, api_get_edges).front());
    name(pathEdge, &KRVTQxGenTag::SetProfileEdgeTag, 301);
    const std::size_t sketchNames = host->table.size();

    // The extrusion, with the sweep's progenitor builder registered: it carries each
    // input's name through the operation.
    TQxProgenitorBldrSweep* carriers = TQxTagBldrSweep::CreateProgenitorBldr(nullptr, false);
    TQxTagBldrSweep::SetAttribTagCallbacks(carriers);
    KRV::extrusion extrusion;
    const bool extruded = KRV::api_extrude(profile, pathEdge, extrusion).ok();

    // The naming pass over the operation's records: scope 1 names faces, edges and vertices.
    TQxTagBldrSweep_02 builder(1, Feature(2), nullptr, false, 0);
    builder.SetNamingVersion(KRVTQxNamingVersionSingleton::GetInstance().GetNamingVersion());
    host->operation = &extrusion;
    const bool named = extruded && KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, extrusion.context());
    host->operation = nullptr;
    TQxTagBldrSweep::ClearAndDeleteAttribTagCallbacks(carriers);
    BODY* body = extrusion.body();
    extrusion.finish();
    if (!named) return 1;

    const int faces = PrintFaceNames("after the extrusion:", body);
    const std::size_t names = host->table.size();
    std::printf("the table holds %zu names\n", names);

    // Save the body and restore it into the history: its names enter the table.
    ENTITY_LIST saved;
    saved.add(body);
    std::vector<unsigned char> bytes;
    ENTITY_LIST restored;
    const bool ok = api_save_entity_list(saved, bytes).ok() &&
                    api_restore_entity_list(bytes.data(), bytes.size(), restored, history).ok();
    BODY* copy = ok ? static_cast<BODY*>(restored[0]) : nullptr;
    const int restoredFaces = ok ? PrintFaceNames("after the restore:", copy) : 0;
    std::printf("the table holds %zu names\n", host->table.size());
    bool whole = faces == 6 && restoredFaces == 6 && host->table.size() == names + (names - sketchNames);

    // Deleted entities take their names out of the table.
    for (BODY* b : {copy, body, profile, path})
        if (b != nullptr) api_del_entity(b);
    whole = whole && host->table.empty();
    api_delete_history(history);
    TagUtil::delete_tag_callbacks();
    return whole ? 0 : 1;
}
