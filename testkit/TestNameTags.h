#pragma once

// Feature name tags for tests and benchmarks: one class per copy variant, each with one payload
// word that Select and IsEqual read.

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/MergeSelector.h"

struct TestWordFields {
    std::uint32_t m_word = 0;
    // The attribute-format version the leaf level saw at its last restore.
    static inline int s_versionSeen = -1;
    void save_fields() const { write_int(static_cast<int>(m_word)); }
    void restore_fields(int version) {
        s_versionSeen = version;
        m_word = static_cast<std::uint32_t>(read_int());
    }
};

template <class Self, TQxNameCopyVariant Copy>
class TestNameTag : public TQxFeatureNameTag<Self, KRVTQ::eGenTagAttrib, Copy, TestWordFields> {
    using Base = TQxFeatureNameTag<Self, KRVTQ::eGenTagAttrib, Copy, TestWordFields>;

public:
    TestNameTag() = default;
    TestNameTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t word) : Base(owner, id) {
        this->m_word = word;
        this->RegisterNewName();
    }

    // The word is the name's extra quick-lookup datum.
    std::uint32_t QLTExtraData() const override { return this->m_word; }

    // The smaller word wins; equal words cannot decide.
    std::uint32_t Select(TQxNameTagAttrib* other) override {
        auto* o = dynamic_cast<Self*>(other);
        if (o == nullptr || o->m_word == this->m_word) return KRVTQxMergeSelector::eUndecided;
        return this->m_word < o->m_word ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
    }
    bool IsEqual(TQxNameTagAttrib* other) override {
        auto* o = dynamic_cast<Self*>(other);
        return o != nullptr && o->m_word == this->m_word && o->GetFeatureIdentifier() == this->GetFeatureIdentifier() &&
               this->NestedNamesEqual(other, 0);
    }
    void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) override {
        this->AppendDigest(values, 99, {this->m_word}, limit);
    }
};

#define TEST_NAME_TAG(Class, Variant)                                          \
    class Class : public TestNameTag<Class, TQxNameCopyVariant::Variant> {      \
    public:                                                                    \
        static constexpr const char* c_typeName = "Test_" #Class;              \
        using TestNameTag::TestNameTag;                                        \
    };

TEST_NAME_TAG(TestFaceOnlyTag, eFaceOnly)
TEST_NAME_TAG(TestFaceOnlyAttachedTag, eFaceOnlyAttached)
TEST_NAME_TAG(TestSameKindTag, eSameKind)
TEST_NAME_TAG(TestAllButVertexTag, eAllButVertex)
TEST_NAME_TAG(TestEdgeOrVertexTag, eEdgeOrVertex)
TEST_NAME_TAG(TestEdgeOnlyTag, eEdgeOnly)
TEST_NAME_TAG(TestVertexOnlyTag, eVertexOnly)

#undef TEST_NAME_TAG

// Registers the test classes once.
void RegisterTestNameTags();
