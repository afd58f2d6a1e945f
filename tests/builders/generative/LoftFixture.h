/*
 * Sets up what the loft tests share: a host with its own history, a four-sided loft through three
 * sections named by a sketch, and helpers to rename the sections, run the loft and read names
 * back. SetUp does not run the operation; a test calls RenameSections and then Loft, in that
 * order, when it needs annotations whose carriers hold profile numbers. Bodies given to Keep join
 * the loft's own in Roots, which the table check and the failure sweeps look at.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/generative/TagBldrLoft.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"
#include "testkit/LoftBench.h"
#include "testkit/ModelNames.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/BenchTest.h"

namespace loft_test {

using namespace bench_test;

// The protected pieces of the family, reachable from the tests.
class Loft01 : public TQxTagBldrLoft_01 {
public:
    using TQxTagBldrLoft_01::TQxTagBldrLoft_01;
    using TQxTagBldrLoft::CreateGenTagAttrib;
    using TQxTagBldrLoft::CreateOrderedGenTagAttrib;
    using TQxTagBldrLoft::GetMergedGenTag;
    using TQxTagBldrLoft::GetMergedPathNum;
};

inline KRVTQxOrderedGenTag Ordered(std::uint32_t primary, std::uint32_t secondary, std::uint32_t flags,
                                   std::int32_t order = 0, std::int32_t count = 0) {
    return KRVTQxOrderedGenTag(Tag(primary, secondary, flags), KRVTQxOrderCountData(order, count));
}

// The entries of the entity's one ordered name of the feature (none: empty).
inline std::vector<KRVTQxOrderedGenTag> EntriesOf(const ENTITY* e, const KRVTQxFeatureIdentifier& feature) {
    const std::vector<TQxOrderedGenTagAttrib*> tags = TagsOf<TQxOrderedGenTagAttrib>(e, feature);
    // Only an expectation, so with two names the first one's entries come back and the test fails
    // anyway.
    EXPECT_LE(tags.size(), 1u);
    return tags.empty() ? std::vector<KRVTQxOrderedGenTag>{} : tags.front()->GetEntries();
}

// The builder host installed, a history of its own, the loft of square sections through
// `sections` levels, named by the sketch.
class LoftTest : public bench_test::HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        loft = std::make_unique<TQxLoftedPolygon>(4, 3);
        ASSERT_NE(loft->body, nullptr);
        loft->NameSectionsAsSketch(sketch);
        // Ends the history step here, so undoing one step in a test doesn't reach the set-up.
        api_note_state(stream);
    }
    void Release() override {
        loft.reset();
        // Kept bodies belong to the fixture from Keep on; a test must not lose one itself, or it
        // would be lost twice.
        for (BODY* b : extra)
            KRV::api_bracket([&] { b->lose(); });
    }

    // Each section renamed with its profile number s + 1.
    void RenameSections() {
        for (std::size_t s = 0; s < loft->sections.size(); ++s) {
            std::vector<KRVTQxGenTag> edgeTags;
            ASSERT_TRUE(TQxTagBldrLoft::SetLoftWireTag(loft->sections[s], static_cast<std::uint32_t>(s + 1), 0, edgeTags));
        }
    }
    // The operation with the loft progenitor builder registered.
    void Loft() {
        TQxProgenitorBldrLoft* progenitors = TQxTagBldrLoft::CreateProgenitorBldr();
        ASSERT_NE(progenitors, nullptr);
        // Registered before the operation and cleared right after, since the carriers are made
        // while it runs; the clearing call also deletes the builder.
        TQxTagBldrLoft::SetAttribTagCallbacks(progenitors);
        loft->Loft();
        TQxTagBldrLoft::ClearAndDeleteAttribTagCallbacks(progenitors);
        api_note_state(stream);
    }
    BODY* Keep(BODY* b) {
        extra.push_back(b);
        return b;
    }
    std::vector<ENTITY*> Roots() const {
        std::vector<ENTITY*> roots{loft->body};
        roots.insert(roots.end(), loft->sections.begin(), loft->sections.end());
        roots.insert(roots.end(), extra.begin(), extra.end());
        return roots;
    }
    std::string Mismatch() const { return TQxTableMismatch(*host, Roots()); }

    // Two identifiers, so names on the input and names given by the builder can be told apart on
    // one entity.
    const KRVTQxFeatureIdentifier sketch = Id(7);
    const KRVTQxFeatureIdentifier feature = Id(9);
    std::unique_ptr<TQxLoftedPolygon> loft;
    std::vector<BODY*> extra;
};

} // namespace loft_test
