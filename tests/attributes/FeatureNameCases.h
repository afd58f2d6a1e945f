#pragma once

// The behaviours every feature name tag shares, checked from one row per class: identity,
// type name and kind, the quick-lookup key, the copy variant, equality, digests with and
// without nested names, split and copy of nested names, the progenitor record, and a save
// and restore of the model.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "attributes/AttribClasses.h"
#include "attributes/AttribRegistration.h"
#include "name/ProgenitorData.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/StreamFixture.h"

namespace attrib_test {

// The named block with the library's attribute types registered.
class RegisteredBlock : public NamedBlock {
protected:
    void SetUp() override {
        attrib_test::NamedBlock::SetUp();
        TQxRegisterAttributeTypes();
    }
};

// Counts the visits a name's Accept makes: the name tags' and those of the classes that
// have a Visit of their own.
class CountingVisitor : public KRVTQxAttribVisitor {
public:
    int names = 0, own = 0;
    void Visit(TQxNameTagAttrib*) override { ++names; }
    void Visit(TQxExtBoolTagAttrib*) override { ++own; }
    void Visit(TQxHoleTagAttrib*) override { ++own; }
    void Visit(TQxEmbossBottomFaceTagAttrib*) override { ++own; }
    void Visit(TQxEmbossRimFaceTagAttrib*) override { ++own; }
    void Visit(TQxBodySplitTagAttrib*) override { ++own; }
    void Visit(TQxCompositeFeatureTagAttrib*) override { ++own; }
    void Visit(TQxGapWeldTagAttrib*) override { ++own; }
};

struct FeatureNameCase {
    const char* typeName;
    KRVTQ::ENameTagAttribType kind;
    // A tag of the class, and one of the class with another payload.
    std::function<TQxNameTagAttrib*(ENTITY* owner, const KRVTQxFeatureIdentifier& id)> make;
    std::function<TQxNameTagAttrib*(ENTITY* owner, const KRVTQxFeatureIdentifier& id)> makeOther;
    std::int32_t datum;                  // of the tag `make` builds
    std::vector<std::uint32_t> digest;   // class code and payload words around the identifier
    bool sameKindCopy;                   // else face-only
    bool nestedNamesEqual;               // take part in equality
    bool nestedNamesDigested;
    bool splitTakesNestedNames;
    bool ownVisit;                       // the visitor has a Visit for the class
    // Checks the record CreateProgenitorData gives (and frees it as its own class).
    std::function<void(TQxNameTagAttrib* tag)> checkRecord;
    bool inTable = true;                 // stands in the host's quick-lookup table
    bool copiesToFaces = false;          // with a same-kind copy, also onto faces (all but vertices)
    bool edgeSplitKeeps = true;          // a split edge piece gets the name
    bool namesVisitedOnce = false;       // the name tags' Visit once, as the weld entity tag
};

// The checks of `c` on a unit block whose names the host's table holds.
inline void CheckFeatureNameOn(const FeatureNameCase& c, TQxRecordingHost& host, BODY* body) {
    const auto faces = TQxListed<FACE>(body, api_get_faces);
    const auto edges = TQxListed<EDGE>(body, api_get_edges);
    const KRVTQxFeatureIdentifier id = Id({5, 6});
    TQxNameTagAttrib* tag = c.make(edges[0], id);

    EXPECT_STREQ(tag->type_name(), c.typeName);
    EXPECT_EQ(tag->type(), c.kind);
    EXPECT_EQ(tag->identity(0), tag->identity(5));
    EXPECT_EQ(tag->identity(6), -1);
    EXPECT_EQ(tag->identity(-1), TQxNameTagAttrib::s_typeNumber);
    CountingVisitor visitor;
    tag->Accept(&visitor);
    EXPECT_EQ(visitor.own, c.ownVisit ? 1 : 0);
    EXPECT_EQ(visitor.names, c.ownVisit || c.namesVisitedOnce ? 1 : 2);
    KRVTQxQuickLookupIndex key;
    tag->GetQuickLookupIndex(key);
    if (c.inTable) {
        EXPECT_TRUE(key == KRVTQxQuickLookupIndex(id, c.datum));
        EXPECT_EQ(host.TableDifference({{key, tag}}), "");
    } else {
        EXPECT_TRUE(key == KRVTQxQuickLookupIndex());
        EXPECT_TRUE(tag->QuickLookupKeys().empty());
        EXPECT_EQ(host.TableDifference({}), "");
    }

    // The copy variant, from an edge: a same-kind copy goes to another edge, a face-only one
    // to a face; the own owner gives the tag itself.
    ATTRIB* onEdge = tag->CopyNameToEntity(edges[1]);
    ATTRIB* onFace = tag->CopyNameToEntity(faces[0]);
    EXPECT_EQ(onEdge != nullptr, c.sameKindCopy);
    EXPECT_EQ(onFace != nullptr, !c.sameKindCopy || c.copiesToFaces);
    EXPECT_EQ(tag->CopyNameToEntity(edges[0]), tag);
    auto* copy = static_cast<TQxNameTagAttrib*>(onEdge != nullptr ? onEdge : onFace);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(tag) && tag->IsEqual(copy));
    EXPECT_FALSE(tag->IsEqual(c.makeOther(edges[2], id)));
    auto* stranger = new TestSameKindTag(edges[3], id, static_cast<std::uint32_t>(c.datum));
    EXPECT_FALSE(tag->IsEqual(stranger));
    EXPECT_EQ(tag->Select(stranger), KRVTQxMergeSelector::eUndecided);

    std::vector<std::uint32_t> digest;
    tag->AppendDigestValues(digest, 0xFFFFFFFFu);
    std::vector<std::uint32_t> expected{c.digest[0], 5, 6};
    expected.insert(expected.end(), c.digest.begin() + 1, c.digest.end());
    EXPECT_EQ(digest, expected);

    // A nested name on the original.
    new TestSameKindTag(tag, Id(2), 7);
    EXPECT_EQ(copy->IsEqual(tag), !c.nestedNamesEqual);
    digest.clear();
    tag->AppendDigestValues(digest, 0xFFFFFFFFu);
    if (c.nestedNamesDigested) expected.insert(expected.end(), {99, 2, 7});
    EXPECT_EQ(digest, expected);

    // A split piece, and a copy notification, carry the name.
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edges[0], 0.5 * (edges[0]->start_param() + edges[0]->end_param()), piece).ok());
    auto* onPiece = static_cast<TQxNameTagAttrib*>(find_leaf_attrib(piece, tag->identity(0)));
    if (c.edgeSplitKeeps) {
        ASSERT_NE(onPiece, nullptr);
        EXPECT_EQ(onPiece->NestedNames().size(), c.splitTakesNestedNames ? 1u : 0u);
    } else {
        EXPECT_EQ(onPiece, nullptr);
    }
    copy_attrib(edges[0], edges[4]);
    auto* copied = static_cast<TQxNameTagAttrib*>(find_leaf_attrib(edges[4], tag->identity(0)));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->NestedNames().size(), 1u);
    {
        TQxNameTagAttribSetDeepCompare deep;
        EXPECT_TRUE(copied->IsEqual(tag));
    }

    c.checkRecord(tag);

    // Saved and restored, a name without nested names compares equal.
    TQxNameTagAttrib* plain = c.make(faces[5], id);
    ENTITY* back = SavedAndRestoredModel(body);
    ASSERT_NE(back, nullptr);
    auto* again = static_cast<TQxNameTagAttrib*>(find_leaf_attrib(TQxListed<FACE>(back, api_get_faces)[5], plain->identity(0)));
    EXPECT_TRUE(again != nullptr && again->IsEqual(plain));
    back->lose();

    EXPECT_EQ(TQxTableMismatch(host, {body}), "");
}

// Every shared check of `c`, on a block and a recording host of its own.
inline void CheckFeatureName(const FeatureNameCase& c) {
    SCOPED_TRACE(c.typeName);
    RegisterTestNameTags();
    TQxRegisterAttributeTypes();
    auto* host = new TQxRecordingHost;
    TagUtil::set_tag_callbacks(host);
    BODY* body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    CheckFeatureNameOn(c, *host, body);
    body->lose();
    TagUtil::delete_tag_callbacks();
}

} // namespace attrib_test
