#pragma once

// Feature name tags for tests and benchmarks: one class per copy variant, each with one payload
// word that Select and IsEqual read.

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/MergeSelector.h"

struct TestWordFields {
    std::uint32_t m_word = 0;
    static constexpr std::uint32_t c_digestCode = 99;
    // The attribute-format version the leaf level saw at its last restore.
    static inline int s_versionSeen = -1;
    void save_fields() const { write_int(static_cast<int>(m_word)); }
    void restore_fields(int version) {
        s_versionSeen = version;
        m_word = static_cast<std::uint32_t>(read_int());
    }
    bool operator==(const TestWordFields& o) const { return m_word == o.m_word; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(m_word); }
    // The word is the name's extra quick-lookup datum.
    std::uint32_t QLTExtraData() const { return m_word; }
    // The smaller word wins; equal words cannot decide.
    std::uint32_t Select(const TestWordFields& o) const {
        if (o.m_word == m_word) return KRVTQxMergeSelector::eUndecided;
        return m_word < o.m_word ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
    }
};

template <class Self, TQxNameCopyVariant Copy>
class TestNameTag : public TQxFeatureNameTag<Self, KRVTQ::eGenTagAttrib, Copy, TestWordFields> {
    using Base = TQxFeatureNameTag<Self, KRVTQ::eGenTagAttrib, Copy, TestWordFields>;

public:
    TestNameTag() = default;
    TestNameTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t word) : Base(owner, id) {
        this->InitFields().m_word = word;
        this->RegisterNewName();
    }

    std::uint32_t Word() const { return this->fields().m_word; }
    // Records for undo; the table follows the datum.
    void SetWord(std::uint32_t word) {
        this->Modify([word](auto& f) { f.m_word = word; });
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
