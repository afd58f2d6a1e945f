#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "attributes/AttribClasses.h"
#include "attributes/AttribTypeTable.h"
#include "attributes/NameTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "testkit/ModelNames.h"
#include "testkit/TestNameTags.h"

// The main invariant of the naming attributes: whatever happens to the model, the
// application's quick-lookup table holds exactly the live names under their current keys.

namespace {

KRVTQxFeatureIdentifier Id(std::uint32_t node, std::uint32_t elem = 0xFFFFFFFFu) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(node, elem));
    return id;
}

// A way to put a name of one class on an entity.
using NameMaker = std::function<void(ENTITY* target, const KRVTQxFeatureIdentifier& id, std::uint32_t word)>;
struct NameClass {
    std::string name;
    NameMaker make;
};

// The test tag, whose word is its quick-lookup datum, and every built feature name tag of
// the type table, made empty, moved onto the target and given the identifier through the
// change door (which enters it in the table).
std::vector<NameClass> NameClasses() {
    std::vector<NameClass> classes{{"TestSameKindTag", [](ENTITY* target, const KRVTQxFeatureIdentifier& id,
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

std::vector<std::string> NameClassNames() {
    std::vector<std::string> names{"all"};
    for (const NameClass& c : NameClasses()) names.push_back(c.name);
    return names;
}

class QuickLookupInvariant : public attrib_test::BlockInHistory {
protected:
    // One random operation of the sequences below (op 0 to 11).
    template <class Pick>
    void RunStep(int op, int step, const std::vector<NameClass>& classes, Pick& pick,
                 std::vector<std::pair<EDGE*, EDGE*>>& splitEdges, std::vector<std::pair<FACE*, FACE*>>& splitFaces,
                 std::string& history);

    std::vector<ENTITY*> LiveBodies() const { return bodies; }

    // Every name tag on the live model, nested ones included.
    std::vector<TQxNameTagAttrib*> Names() const {
        std::vector<TQxNameTagAttrib*> names;
        for (const auto& [key, attrib] : TQxRegisteredNames(LiveBodies())) {
            (void)key;
            auto* e = static_cast<ENTITY*>(const_cast<void*>(attrib));
            if (TQxNameTagAttrib::is_this(e)) names.push_back(static_cast<TQxNameTagAttrib*>(e));
        }
        return names;
    }
};

} // namespace

// One sequence per name class, and one that mixes them all; each runs once as it is and
// once with kernel calls failing at random: a bracket whose k-th kernel call fails (an
// entity construction or an undo record, k picked at random) is rolled back, and the
// table must follow it.
struct SequenceCase {
    std::string className;
    bool injected;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.className << (c.injected ? ", failing calls" : ""); }

class QuickLookupSequence : public QuickLookupInvariant, public ::testing::WithParamInterface<SequenceCase> {
protected:
    void RunRandomSequence(const std::vector<NameClass>& classes, bool injected);
};

std::vector<SequenceCase> SequenceCases() {
    std::vector<SequenceCase> cases;
    for (bool injected : {false, true})
        for (const std::string& name : NameClassNames()) cases.push_back({name, injected});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryNameClass, QuickLookupSequence, ::testing::ValuesIn(SequenceCases()),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             return info.param.className + (info.param.injected ? "_FailingCalls" : "");
                         });

TEST_P(QuickLookupSequence, HoldsThroughRandomOperationSequences) {
    std::vector<NameClass> classes = NameClasses();
    const std::string only = GetParam().className;
    if (only != "all")
        classes.erase(std::remove_if(classes.begin(), classes.end(), [&only](const NameClass& c) { return c.name != only; }),
                      classes.end());
    ASSERT_FALSE(classes.empty());
    RunRandomSequence(classes, GetParam().injected);
}

template <class Pick>
void QuickLookupInvariant::RunStep(int op, int step, const std::vector<NameClass>& classes, Pick& pick,
                                   std::vector<std::pair<EDGE*, EDGE*>>& splitEdges,
                                   std::vector<std::pair<FACE*, FACE*>>& splitFaces, std::string& history) {
    ENTITY* body = bodies[0];
    auto faces = TQxListed<FACE>(body, api_get_faces);
    auto edges = TQxListed<EDGE>(body, api_get_edges);
    auto vertices = TQxListed<VERTEX>(body, api_get_vertices);
    switch (op) {
    case 0: { // name an entity (sometimes a name)
        std::vector<ENTITY*> targets(faces.begin(), faces.end());
        targets.insert(targets.end(), edges.begin(), edges.end());
        targets.insert(targets.end(), vertices.begin(), vertices.end());
        ENTITY* target = targets[pick(targets.size())];
        const auto names = Names();
        if (!names.empty() && pick(4) == 0) target = names[pick(names.size())];
        const auto node = static_cast<std::uint32_t>(1 + pick(5));
        const NameClass& made = classes[pick(classes.size())];
        history += made.name + " ";
        KRV::api_bracket([&] { made.make(target, Id(node), static_cast<std::uint32_t>(pick(3))); });
        break;
    }
    case 1: { // split an edge
        EDGE* e = edges[pick(edges.size())];
        EDGE* piece = nullptr;
        if (api_split_edge(e, 0.5 * (e->start_param() + e->end_param()), piece).ok()) splitEdges.emplace_back(e, piece);
        break;
    }
    case 2: { // merge a split edge back
        if (splitEdges.empty()) break;
        // Undo and redo can free what a pair names: use it only while both are in
        // the model (the kernel refuses a pair that no longer fits).
        const auto [e, piece] = splitEdges[pick(splitEdges.size())];
        if (std::count(edges.begin(), edges.end(), e) && std::count(edges.begin(), edges.end(), piece))
            api_merge_edges(e, piece);
        break;
    }
    case 3: { // split a face along a diagonal
        FACE* f = faces[pick(faces.size())];
        auto fv = TQxListed<VERTEX>(f, api_get_vertices);
        if (fv.size() != 4) break;
        FACE* piece = nullptr;
        EDGE* cut = nullptr;
        if (api_split_face(f, fv[0], fv[2], piece, cut).ok()) splitFaces.emplace_back(f, piece);
        break;
    }
    case 4: { // merge a split face back
        if (splitFaces.empty()) break;
        const auto [f, piece] = splitFaces[pick(splitFaces.size())];
        if (std::count(faces.begin(), faces.end(), f) && std::count(faces.begin(), faces.end(), piece))
            api_merge_faces(f, piece);
        break;
    }
    case 5: { // model copy: the copy's names join the table, and leave it with the copy
        KRV::api_bracket([&] {
            BODY* copy = nullptr;
            if (!api_copy_body(static_cast<BODY*>(body), copy).ok()) return;
            EXPECT_EQ(TQxTableMismatch(*host, {body, copy}), "") << "with a copy, step " << step;
            api_del_entity(copy);
        });
        break;
    }
    case 6: { // copy notification between two edges
        EDGE* from = edges[pick(edges.size())];
        EDGE* to = edges[pick(edges.size())];
        KRV::api_bracket([&] { copy_attrib(from, to); });
        break;
    }
    case 7: { // lose a name
        const auto names = Names();
        if (!names.empty()) TagUtil::LoseEntity(names[pick(names.size())]);
        break;
    }
    case 8: { // change a name's feature
        const auto names = Names();
        if (names.empty()) break;
        TQxNameTagAttrib* tag = names[pick(names.size())];
        KRV::api_bracket([&] { tag->SetFeatureIdentifier(Id(static_cast<std::uint32_t>(1 + pick(5)), 2)); });
        break;
    }
    case 9: // undo
        api_note_state(stream);
        api_undo(1 + static_cast<int>(pick(2)), stream);
        break;
    case 10: // redo
        api_note_state(stream);
        api_redo(1, stream);
        break;
    case 11: { // save and restore into the history in one bracket, then lose the restored model
        std::vector<unsigned char> bytes;
        ENTITY_LIST saved;
        saved.add(body);
        if (!api_save_entity_list(saved, bytes).ok()) break;
        KRV::api_bracket([&] {
            ENTITY_LIST restored;
            const outcome o = api_restore_entity_list(bytes.data(), bytes.size(), restored, stream);
            if (!o.ok()) return;
            EXPECT_EQ(TQxTableMismatch(*host, {body, restored[0]}), "") << "with the restored model, step " << step;
            api_del_entity(restored[0]);
        });
        break;
    }
    }
}


void QuickLookupSequence::RunRandomSequence(const std::vector<NameClass>& classes, bool injected) {
    std::mt19937 random(20261227);
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::vector<std::pair<EDGE*, EDGE*>> splitEdges;
    std::vector<std::pair<FACE*, FACE*>> splitFaces;
    std::string history;

    for (int step = 0; step < 400; ++step) {
        const int op = static_cast<int>(pick(12));
        history += std::to_string(op) + " ";
        if (injected && pick(2) == 0) {
            const int k = static_cast<int>(pick(4));
            KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, k);
            history += "(fail " + std::to_string(k) + ") ";
        }
        try {
            RunStep(op, step, classes, pick, splitEdges, splitFaces, history);
        } catch (const vorn_exception& e) {
            // Forwarders that raise errors again (LoseEntity) pass the injected one on.
            ASSERT_TRUE(injected && e.error_number() == KRV_ERR_BAD_ARGUMENT) << e.info();
        }
        KRV::test_clear_hooks();
        ASSERT_EQ(Mismatch(), "") << "after step " << step << ", operations " << history;
    }

    // Save the whole model and restore it into the history: the restored names join.
    std::vector<unsigned char> bytes;
    ENTITY_LIST all;
    for (ENTITY* b : LiveBodies()) all.add(b);
    ASSERT_TRUE(api_save_entity_list(all, bytes).ok());
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), restored, stream).ok());
    restored.init();
    while (ENTITY* e = restored.next()) bodies.push_back(e);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(QuickLookupInvariant, RestoreWithoutAHistoryRegistersNothing) {
    ENTITY* body = bodies[0];
    KRV::api_bracket([&] { new TestSameKindTag(TQxListed<FACE>(body, api_get_faces)[0], Id(3), 1); });
    std::vector<unsigned char> bytes;
    ENTITY_LIST list;
    list.add(body);
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    const std::size_t before = host->Table().size();
    set_logging(0);
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), restored, nullptr).ok());
    set_logging(1);
    EXPECT_EQ(host->Table().size(), before);
    restored.init();
    while (ENTITY* e = restored.next()) e->lose();
}

TEST_F(QuickLookupInvariant, UndoOfADatumChangeReKeysTheTable) {
    // A class whose datum is its payload: the same identifier under another datum is
    // another key, and undo must put the name back under the old one.
    ENTITY* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    TestSameKindTag* tag = nullptr;
    KRV::api_bracket([&] { tag = new TestSameKindTag(face, Id(4), 1); });
    api_note_state(stream);
    KRV::api_bracket([&] { tag->SetWord(2); });
    EXPECT_EQ(Mismatch(), "");
    api_note_state(stream);
    api_undo(1, stream);
    EXPECT_EQ(tag->Word(), 1u);
    EXPECT_EQ(Mismatch(), "");
    api_redo(1, stream);
    EXPECT_EQ(tag->Word(), 2u);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(QuickLookupInvariant, RollCallbackDisabledLeavesTheTableAlone) {
    ENTITY* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    api_note_state(stream);
    KRV::api_bracket([&] { new TestSameKindTag(face, Id(4), 1); });
    api_note_state(stream);
    host->SetRollCallbackDisabled(true);
    api_undo(1, stream);
    EXPECT_EQ(host->Table().size(), 1u);  // the name left the model, its key stayed
    api_redo(1, stream);
    host->SetRollCallbackDisabled(false);
    EXPECT_EQ(Mismatch(), "");
}
