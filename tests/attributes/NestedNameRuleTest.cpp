#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Topology.h"
#include "tests/attributes/AttribTestValues.h"
#include "testkit/TestNameTags.h"

// What each value of the nested-name rule (and the digest flag) makes of the generic
// equality and digest of a feature name tag: one class per value, one table.
namespace {

using attrib_test::Id;

template <TQxNestedNameRule Rule, bool Digest>
struct RuleFields : TestWordFields {
    static constexpr TQxNestedNameRule c_nestedNames = Rule;
    static constexpr bool c_digestNestedNames = Digest;
};

template <class Self, class Fields>
class RuleTag : public TQxFeatureNameTag<Self, KRVTQ::eGenTagAttrib, TQxNameCopyVariant::eSameKind, Fields> {
    using Base = TQxFeatureNameTag<Self, KRVTQ::eGenTagAttrib, TQxNameCopyVariant::eSameKind, Fields>;

public:
    RuleTag() = default;
    RuleTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t word) : Base(owner, id) {
        this->InitFields().m_word = word;
        this->RegisterNewName();
    }
};

#define RULE_TAG(Class, Rule, Digest)                                                         \
    class Class : public RuleTag<Class, RuleFields<TQxNestedNameRule::Rule, Digest>> {         \
    public:                                                                                   \
        static constexpr const char* c_typeName = "Test_" #Class;                             \
        using RuleTag::RuleTag;                                                               \
    };
RULE_TAG(ComparedTag, eCompared, true)
RULE_TAG(ComparedNoUpToTag, eComparedNoUpTo, false)
RULE_TAG(IgnoredTag, eIgnored, false)
RULE_TAG(NoEqualUpToTag, eNoEqualUpTo, true)
RULE_TAG(NoEqualUpToUndigestedTag, eNoEqualUpTo, false)
#undef RULE_TAG

// The default of a fields struct that names no rule, and the digest default of eIgnored.
static_assert(TQxNestedNamesOf<TestWordFields>::c_rule == TQxNestedNameRule::eCompared);
static_assert(TQxNestedNamesOf<TestWordFields>::c_digest);
static_assert(!TQxNestedNamesOf<TestWordFields, TQxNestedNameRule::eIgnored>::c_digest);

using Make = std::function<TQxNameTagAttrib*(ENTITY*, std::uint32_t)>;
template <class T>
Make MakeOf() {
    return [](ENTITY* owner, std::uint32_t word) { return new T(owner, Id({5, 6}), word); };
}

class NestedNameRule : public attrib_test::NamedBlock {
protected:
    void SetUp() override {
        attrib_test::NamedBlock::SetUp();
        ComparedTag::register_type();
        ComparedNoUpToTag::register_type();
        IgnoredTag::register_type();
        NoEqualUpToTag::register_type();
        NoEqualUpToUndigestedTag::register_type();
    }
};

} // namespace

TEST_F(NestedNameRule, EqualityAndDigestTakeTheNestedNamesTheRuleNames) {
    const struct {
        const char* name;
        Make make;
        bool equalDespiteNested;  // IsEqual with a nested name only on one side
        bool upToBelowNested;     // IsEqualUpTo with a limit that leaves the nested name out
        bool upToWithNested;      // ... and with one that takes it
        bool digestsNested;
    } cases[] = {
        {"compared", MakeOf<ComparedTag>(), false, true, false, true},
        {"compared, no up-to", MakeOf<ComparedNoUpToTag>(), false, false, false, false},
        {"ignored", MakeOf<IgnoredTag>(), true, true, true, false},
        {"no up-to", MakeOf<NoEqualUpToTag>(), true, false, false, true},
        {"no up-to, undigested", MakeOf<NoEqualUpToUndigestedTag>(), true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        const auto edges = TQxListed<EDGE>(block, api_get_edges);
        TQxNameTagAttrib* withNested = c.make(edges[0], 1);
        TQxNameTagAttrib* plain = c.make(edges[1], 1);
        TQxNameTagAttrib* otherWord = c.make(edges[2], 2);
        new TestSameKindTag(withNested, Id(2), 7);

        EXPECT_EQ(withNested->IsEqual(plain), c.equalDespiteNested);
        EXPECT_EQ(plain->IsEqual(withNested), c.equalDespiteNested);
        EXPECT_EQ(withNested->IsEqualUpTo(plain, 2), c.upToBelowNested);
        EXPECT_EQ(withNested->IsEqualUpTo(plain, 3), c.upToWithNested);
        // The payload and the class decide under every rule.
        EXPECT_FALSE(plain->IsEqual(otherWord));
        EXPECT_FALSE(plain->IsEqualUpTo(otherWord, 3));
        EXPECT_FALSE(plain->IsEqual(new TestSameKindTag(edges[3], Id({5, 6}), 1)));

        std::vector<std::uint32_t> digest;
        withNested->AppendDigestValues(digest, 0xFFFFFFFFu);
        std::vector<std::uint32_t> expected{99, 5, 6, 1};
        if (c.digestsNested) expected.insert(expected.end(), {99, 2, 7});
        EXPECT_EQ(digest, expected);
        // No limit takes a nested name whose first node id is not below it.
        digest.clear();
        withNested->AppendDigestValues(digest, 2);
        EXPECT_EQ(digest, (std::vector<std::uint32_t>{99, 5, 6, 1}));
        block->lose();
    }
}
