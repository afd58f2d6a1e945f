#include "testkit/NameSequence.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "attributes/AttribClasses.h"
#include "attributes/AttribTypeTable.h"
#include "attributes/NameTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "testkit/ModelNames.h"
#include "testkit/TestNameTags.h"

namespace {

KRVTQxFeatureIdentifier Id(std::uint32_t node, std::uint32_t elem = 0xFFFFFFFFu) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(node, elem));
    return id;
}

} // namespace

std::vector<TQxNameClass> TQxBuiltNameClasses() {
    std::vector<TQxNameClass> classes{{"TestSameKindTag", [](ENTITY* target, const KRVTQxFeatureIdentifier& id,
                                                            std::uint32_t word) { new TestSameKindTag(target, id, word); }}};
    TQxForEachBuiltType([&classes](auto type, const TQxAttribTypeRow& row) {
        using X = typename decltype(type)::type;
        if constexpr (X::c_level == 5 && std::is_base_of<TQxNameTagAttrib, X>::value)
            classes.push_back({row.className, [](ENTITY* target, const KRVTQxFeatureIdentifier& id, std::uint32_t) {
                                   auto* tag = new X();
                                   tag->move(target);
                                   tag->SetFeatureIdentifier(id);
                               }});
    });
    return classes;
}

TQxNameSequence::TQxNameSequence(TQxRecordingHost& host, HISTORY_STREAM* stream, ENTITY* block,
                                 std::vector<TQxNameClass> classes)
    : m_host(host), m_stream(stream), m_block(block), m_classes(std::move(classes)) {}

std::vector<TQxNameTagAttrib*> TQxNameSequence::Names() const { return NameTags(TQxRegisteredNames({m_block})); }

std::vector<TQxNameTagAttrib*> TQxNameSequence::NameTags(const std::vector<TQxRecordingHost::Entry>& entries) {
    std::vector<TQxNameTagAttrib*> names;
    for (const auto& [key, attrib] : entries) {
        (void)key;
        auto* e = static_cast<ENTITY*>(const_cast<void*>(attrib));
        if (TQxNameTagAttrib::is_this(e)) names.push_back(static_cast<TQxNameTagAttrib*>(e));
    }
    // A sweep tag stands under several keys: each name once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string TQxNameSequence::Mismatch() {
    // A step that changed nothing leaves the last answer standing.
    if (m_checkedNow) return m_mismatch;
    m_checked = TQxRegisteredNames({m_block});
    m_checkedNow = true;
    m_mismatch = m_host.TableDifference(m_checked);
    return m_mismatch;
}

std::string TQxNameSequence::MismatchWith(ENTITY* other, bool checkedNow) const {
    // The two models share nothing, so their names add up.
    std::vector<TQxRecordingHost::Entry> names = checkedNow ? m_checked : TQxRegisteredNames({m_block});
    const std::vector<TQxRecordingHost::Entry> more = TQxRegisteredNames({other});
    names.insert(names.end(), more.begin(), more.end());
    return m_host.TableDifference(names);
}

std::string TQxNameSequence::Step(int op, const Pick& pick) {
    ENTITY* body = m_block;
    // Each step walks the block only for what its operation reads: the names the last
    // check found still stand when nothing has changed since, and a list of faces, edges
    // or vertices is made only where the operation picks from it.
    const bool checkedNow = std::exchange(m_checkedNow, false);
    const auto currentNames = [&] { return checkedNow ? NameTags(m_checked) : Names(); };
    const auto listFaces = [body] { return TQxListed<FACE>(body, api_get_faces); };
    const auto listEdges = [body] { return TQxListed<EDGE>(body, api_get_edges); };
    // Set where the step ends before any kernel call that could change the model.
    bool idle = false;
    std::string seen;
    m_log += std::to_string(op) + " ";
    switch (op) {
    case 0: { // name an entity (sometimes a name)
        std::vector<ENTITY*> targets;
        for (auto* get : {api_get_faces, api_get_edges, api_get_vertices}) {
            const std::vector<ENTITY*> more = TQxListed(body, get);
            targets.insert(targets.end(), more.begin(), more.end());
        }
        ENTITY* target = targets[pick(targets.size())];
        const auto names = currentNames();
        if (!names.empty() && pick(4) == 0) target = names[pick(names.size())];
        const auto node = static_cast<std::uint32_t>(1 + pick(5));
        const TQxNameClass& made = m_classes[pick(m_classes.size())];
        m_log += made.name + " ";
        KRV::api_bracket([&] { made.make(target, Id(node), static_cast<std::uint32_t>(pick(3))); });
        break;
    }
    case 1: { // split an edge
        const auto edges = listEdges();
        EDGE* e = edges[pick(edges.size())];
        EDGE* piece = nullptr;
        if (api_split_edge(e, 0.5 * (e->start_param() + e->end_param()), piece).ok()) m_splitEdges.emplace_back(e, piece);
        break;
    }
    case 2: { // merge a split edge back
        if (m_splitEdges.empty()) {
            idle = true;
            break;
        }
        // Undo and redo can free what a pair names: use it only while both are in
        // the model (the kernel refuses a pair that no longer fits).
        const auto [e, piece] = m_splitEdges[pick(m_splitEdges.size())];
        const auto edges = listEdges();
        idle = !std::count(edges.begin(), edges.end(), e) || !std::count(edges.begin(), edges.end(), piece);
        if (!idle) api_merge_edges(e, piece);
        break;
    }
    case 3: { // split a face along a diagonal
        const auto faces = listFaces();
        FACE* f = faces[pick(faces.size())];
        auto fv = TQxListed<VERTEX>(f, api_get_vertices);
        if (fv.size() != 4) {
            idle = true;
            break;
        }
        FACE* piece = nullptr;
        EDGE* cut = nullptr;
        if (api_split_face(f, fv[0], fv[2], piece, cut).ok()) m_splitFaces.emplace_back(f, piece);
        break;
    }
    case 4: { // merge a split face back
        if (m_splitFaces.empty()) {
            idle = true;
            break;
        }
        const auto [f, piece] = m_splitFaces[pick(m_splitFaces.size())];
        const auto faces = listFaces();
        idle = !std::count(faces.begin(), faces.end(), f) || !std::count(faces.begin(), faces.end(), piece);
        if (!idle) api_merge_faces(f, piece);
        break;
    }
    case 5: { // model copy: the copy's names join the table, and leave it with the copy
        KRV::api_bracket([&] {
            BODY* copy = nullptr;
            if (!api_copy_body(static_cast<BODY*>(body), copy).ok()) return;
            seen += MismatchWith(copy, checkedNow);
            api_del_entity(copy);
        });
        break;
    }
    case 6: { // copy notification between two edges
        const auto edges = listEdges();
        EDGE* from = edges[pick(edges.size())];
        EDGE* to = edges[pick(edges.size())];
        KRV::api_bracket([&] { copy_attrib(from, to); });
        break;
    }
    case 7: { // lose a name
        const auto names = currentNames();
        idle = names.empty();
        if (!idle) TagUtil::LoseEntity(names[pick(names.size())]);
        break;
    }
    case 8: { // change a name's feature
        const auto names = currentNames();
        idle = names.empty();
        if (idle) break;
        TQxNameTagAttrib* tag = names[pick(names.size())];
        KRV::api_bracket([&] { tag->SetFeatureIdentifier(Id(static_cast<std::uint32_t>(1 + pick(5)), 2)); });
        break;
    }
    case 9: // undo
        api_note_state(m_stream);
        api_undo(1 + static_cast<int>(pick(2)), m_stream);
        break;
    case 10: // redo
        api_note_state(m_stream);
        api_redo(1, m_stream);
        break;
    case 11: { // save and restore into the history in one bracket, then lose the restored model
        std::vector<unsigned char> bytes;
        ENTITY_LIST saved;
        saved.add(body);
        if (!api_save_entity_list(saved, bytes).ok()) break;
        KRV::api_bracket([&] {
            ENTITY_LIST restored;
            const outcome o = api_restore_entity_list(bytes.data(), bytes.size(), restored, m_stream);
            if (!o.ok()) return;
            seen += MismatchWith(restored[0], checkedNow);
            api_del_entity(restored[0]);
        });
        break;
    }
    case 12: { // change a name's datum through its class's own setter
        const auto names = currentNames();
        idle = names.empty();
        if (idle) break;
        TQxNameTagAttrib* tag = names[pick(names.size())];
        const auto word = static_cast<std::uint32_t>(pick(3));
        KRV::api_bracket([&] { TQxChangeDatum(tag, word); });
        break;
    }
    }
    m_checkedNow = checkedNow && idle;
    return seen;
}

void TQxChangeDatum(TQxNameTagAttrib* tag, std::uint32_t word) {
    if (auto* test = dynamic_cast<TestSameKindTag*>(tag)) test->SetWord(word);
    if (auto* hole = dynamic_cast<TQxHoleTagAttrib*>(tag)) hole->SetCenterPointNumber(word);
    if (auto* imported = dynamic_cast<TQxImportOvrinTagAttrib*>(tag)) {
        KRVTQxGUID guid = KRVTQxGUID::c_nil;
        const std::uint32_t words[4] = {word, 0, 0, 1};
        guid.SetGUID(words);
        imported->SetUUID(guid);
        imported->SetFlag(word);
    }
}
