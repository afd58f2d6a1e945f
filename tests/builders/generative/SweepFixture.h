#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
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
#include "testkit/BuilderBench.h"
#include "testkit/ModelNames.h"
#include "testkit/TestNameTags.h"

namespace sweep_test {

// The builder host that also keeps the face merges the builders ask for, in order.
class SweepHost : public TQxBuilderHost {
public:
    std::vector<std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>> faceMerges;
    bool ProcessFaceMergeDataWithOrder(std::uint32_t version, TQxNameTagAttrib* first, TQxNameTagAttrib* second,
                                       bool flag) override {
        faceMerges.emplace_back(first, second);
        return TQxBuilderHost::ProcessFaceMergeDataWithOrder(version, first, second, flag);
    }
};

inline KRVTQxFeatureIdentifier Id(std::uint32_t node) {
    KRVTQxFeatureTag tag;
    tag.push_back(KRVTQxFeatureId(node, 0xFFFFFFFFu));
    return KRVTQxFeatureIdentifier(tag);
}

inline KRVTQxGenTag Tag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

// A name as the tables write it.
struct Name {
    std::uint32_t profile = 0, path = 0, flags = 0;
    bool operator==(const Name& o) const { return profile == o.profile && path == o.path && flags == o.flags; }
};
inline std::ostream& operator<<(std::ostream& os, const Name& n) {
    return os << "(" << n.profile << ", " << n.path << ", 0x" << std::hex << n.flags << std::dec << ")";
}
inline std::ostream& operator<<(std::ostream& os, const std::optional<Name>& n) {
    if (!n) return os << "none";
    return os << *n;
}
inline Name NameOf(const KRVTQxGenTag& t) { return {t.GetProfileNumber(), t.GetPathNumber(), t.GetFlags()}; }

// The tags of class T of the feature on the entity, newest first.
template <class T>
std::vector<T*> TagsOf(const ENTITY* e, const KRVTQxFeatureIdentifier& feature) {
    std::vector<T*> out;
    for (T* t = T::FindOn(e); t != nullptr; t = T::FindNextOn(t))
        if (t->GetFeatureIdentifier() == feature) out.push_back(t);
    return out;
}
// The entity's one name of class T and the feature; none when it has none (a second one
// fails the test).
template <class T>
std::optional<Name> OneNameOf(const ENTITY* e, const KRVTQxFeatureIdentifier& feature) {
    const std::vector<T*> tags = TagsOf<T>(e, feature);
    EXPECT_LE(tags.size(), 1u);
    if (tags.empty()) return std::nullopt;
    return NameOf(tags.front()->GetGenTag());
}

// The extruded square in a history of its own, its profile named by a sketch feature:
// profile edge i (p = 11 + i), profile vertex i (v = 21 + i), the path edge (q = 31);
// profile edge 0 was made on the forward use of its coedge (side 1).
class SweepTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t c_path = 31;
    static constexpr std::uint32_t c_cap = 5;
    static std::uint32_t P(std::size_t i) { return static_cast<std::uint32_t>(11 + i); }
    static std::uint32_t V(std::size_t i) { return static_cast<std::uint32_t>(21 + i); }

    void SetUp() override {
        RegisterTestNameTags();
        TQxRegisterAttributeTypes();
        host = new SweepHost;
        TagUtil::set_tag_callbacks(host);
        ASSERT_TRUE(api_create_history(stream).ok());
        ASSERT_TRUE(api_set_default_history(stream).ok());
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
    void TearDown() override {
        KRV::test_clear_hooks();
        KRV::test_fail_callback_allocation(false);
        square.reset();
        TagUtil::delete_tag_callbacks();
        api_delete_history(stream);
    }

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
    std::string Mismatch() const {
        return TQxTableMismatch(*host, {square->body, square->profileBody, square->pathBody});
    }
    // The carrier the operation made for an input.
    TQxAttribTagEmbeddedGenTag* CarrierOf(const ENTITY* input) const {
        return TQxSweepGenTagCarrier(square->carriers.at(input));
    }

    const KRVTQxFeatureIdentifier sketch = Id(7);
    const KRVTQxFeatureIdentifier feature = Id(9);
    SweepHost* host = nullptr;
    HISTORY_STREAM* stream = nullptr;
    std::unique_ptr<TQxExtrudedSquare> square;
};

} // namespace sweep_test
