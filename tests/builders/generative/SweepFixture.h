#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/generative/TagBldrSweep.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/Queries.h"
#include "testkit/ModelNames.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/BenchTest.h"

namespace sweep_test {

using namespace bench_test;

// One entity of the square and the name a pass should give it (none: no name), with its side.
struct SquareRow {
    const char* what;
    ENTITY* entity;
    std::optional<Name> expected;
    std::uint32_t side;
};

// The extruded square in a history of its own, its profile named by a sketch feature:
// profile edge i (p = 11 + i), profile vertex i (v = 21 + i), the path edge (q = 31);
// profile edge 0 was made on the forward use of its coedge (side 1).
class SweepTest : public bench_test::HostInHistory<> {
protected:
    static constexpr std::uint32_t c_path = 31;
    static constexpr std::uint32_t c_cap = 5;
    static std::uint32_t P(std::size_t i) { return static_cast<std::uint32_t>(11 + i); }
    static std::uint32_t V(std::size_t i) { return static_cast<std::uint32_t>(21 + i); }

    void SetUp() override {
        HostInHistory::SetUp();
        square = std::make_unique<TQxExtrudedSquare>();
        ASSERT_EQ(square->profileEdges.size(), 4u);
        ASSERT_TRUE(KRV::api_bracket([&] {
            for (std::size_t i = 0; i < square->profileEdges.size(); ++i) {
                KRVTQxGenTag t;
                t.SetProfileEdgeTag(P(i));
                auto* g = new TQxGenTagAttrib(square->profileEdges[i], sketch, t);
                if (i == 0) new TQxGenTagDisambiguationAttrib(g, std::uint32_t(1));
            }
            for (std::size_t i = 0; i < square->profileVertices.size(); ++i) {
                KRVTQxGenTag t;
                t.SetProfileVertexTag(V(i));
                new TQxGenTagAttrib(square->profileVertices[i], sketch, t);
            }
            KRVTQxGenTag t;
            t.SetProfileEdgeTag(c_path);
            new TQxGenTagAttrib(square->pathEdge, sketch, t);
        }).ok());
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    void Release() override { square.reset(); }

    // The operation, with the sweep progenitor builder registered; its changes are a
    // state of their own, so that an undo takes back the naming pass only.
    void Extrude(bool faceNames = false) {
        TQxProgenitorBldrSweep* progenitors = TQxTagBldrSweep::CreateProgenitorBldr(&square->names, faceNames);
        ASSERT_NE(progenitors, nullptr);
        TQxTagBldrSweep::SetAttribTagCallbacks(progenitors);
        square->Extrude(*host);
        TQxTagBldrSweep::ClearAndDeleteAttribTagCallbacks(progenitors);
        api_note_state(stream);
    }
    void Undo() {
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
    }
    void Redo() { ASSERT_TRUE(api_redo(1, stream).ok()); }
    std::string Mismatch() const { return TQxTableMismatch(*host, Roots()); }
    // The carrier the operation made for an input.
    TQxAttribTagEmbeddedGenTag* CarrierOf(const ENTITY* input) const {
        return TQxSweepGenTagCarrier(square->carriers.at(input));
    }

    // What a pass names on the square: the lateral faces (p, q, 0x14) and the caps (cap,
    // capPath, 0x4 and 0xC) when `faces`; the lateral edges (v, q, 0x12), top edges (p, q,
    // 0x0A) and back vertices (v, q, 0x09) when `edgesAndVertices`. Profile edge 0's side
    // goes with its names.
    std::vector<SquareRow> SquareNames(bool faces, bool edgesAndVertices, std::uint32_t cap,
                                       std::uint32_t capPath) const {
        auto when = [](bool on, Name n) { return on ? std::optional<Name>(n) : std::nullopt; };
        std::vector<SquareRow> rows;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint32_t side = i == 0 ? 1 : 0;
            rows.push_back({"lateral face", square->lateralFaces[i], when(faces, {P(i), c_path, 0x14}), side});
            rows.push_back({"lateral edge", square->lateralEdges[i], when(edgesAndVertices, {V(i), c_path, 0x12}), 0});
            rows.push_back({"top edge", square->topEdges[i], when(edgesAndVertices, {P(i), c_path, 0x0A}), side});
            rows.push_back({"back vertex", square->backVertices[i], when(edgesAndVertices, {V(i), c_path, 0x09}), 0});
        }
        rows.push_back({"start cap", square->startCap, when(faces, {cap, capPath, 0x4}), 0});
        rows.push_back({"end cap", square->endCap, when(faces, {cap, capPath, 0xC}), 0});
        return rows;
    }
    // The rows' names of class T (none of them unless `named`), each made inside its
    // entity's partition.
    template <class T>
    void ExpectNames(const std::vector<SquareRow>& rows, bool named) const {
        for (const SquareRow& r : rows) {
            SCOPED_TRACE(r.what);
            EXPECT_EQ(OneNameOf<T>(r.entity, feature), named ? r.expected : std::nullopt);
            if (!named || !r.expected) continue;
            EXPECT_EQ(SideOf(TagsOf<T>(r.entity, feature).front()), r.side);
            EXPECT_GE(host->PartitionScopes(r.entity), 1);
        }
    }
    // The quick-lookup table equals the names after the pass, its undo and its redo, and
    // the rows' names go and come back with it.
    template <class T>
    void ExpectTableThroughUndoAndRedo(const std::vector<SquareRow>& rows) {
        EXPECT_EQ(Mismatch(), "");
        Undo();
        EXPECT_EQ(Mismatch(), "");
        ExpectNames<T>(rows, false);
        Redo();
        EXPECT_EQ(Mismatch(), "");
        ExpectNames<T>(rows, true);
    }

    // For each (scope, count, restamps): a pass in the scope whose k-th kernel call fails
    // answers false and leaves the names and the quick-lookup table as they were, for every
    // k up to the first pass that succeeds, which leaves `count` names of class T and the
    // feature on the body and is undone after. A pass that re-stamps the start cap skips
    // the half of it whose kernel query fails and still answers true: the first pass that
    // succeeds is then that one (SweepTest.AFailedRestampQuerySkipsItsHalf).
    struct FailedPassRow {
        std::uint32_t scope;
        std::size_t named;
        bool restamps;
    };
    template <class T>
    void ExpectFailedPassesChangeNothing(std::initializer_list<FailedPassRow> rows,
                                         const std::function<bool(std::uint32_t scope)>& pass) {
        for (const FailedPassRow& row : rows) {
            SCOPED_TRACE(::testing::Message() << "scope " << row.scope);
            const TQxFailureSweep sweep =
                bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&, s = row.scope] { return pass(s); });
            EXPECT_EQ(sweep.absorbed, row.restamps);
            EXPECT_EQ(TagsOnBody<T>(square->body, feature), row.named);
            Undo();
        }
    }
    std::vector<ENTITY*> Roots() const { return {square->body, square->profileBody, square->pathBody}; }
    // The face merges handed to the application since the last ClearFaceMerges(): the sweep
    // builders hand each over with its order, as (first, second), in the naming version.
    std::vector<std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>> OrderedMerges(std::uint32_t version) const {
        std::vector<std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>> out;
        for (const TQxFaceMergeCall& m : host->FaceMerges()) {
            EXPECT_EQ(m.kind, TQxFaceMergeCall::eFaceMergeDataWithOrder);
            EXPECT_EQ(m.namingVersion, version);
            EXPECT_FALSE(m.flag);
            out.emplace_back(m.first, m.second);
        }
        return out;
    }

    const KRVTQxFeatureIdentifier sketch = Id(7);
    const KRVTQxFeatureIdentifier feature = Id(9);
    std::unique_ptr<TQxExtrudedSquare> square;
};

} // namespace sweep_test
