/*
 * Tests the split edge, vertex and face tags from stored form to behaviour on a model. The stored
 * fields are saved and restored as plain value lists for several stream versions, including
 * damaged ones. The tags are then compared, selected between, looked up, split, copied and
 * visited. The helpers Tool, Edge and Vertex fix the feature identifier and most of the tool tag,
 * so a case shows just the values that matter to it. Changes to a tag are tested under a history
 * stream of the test's own, where undo must bring the old payload back.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <string>
#include <vector>

#include "attributes/SplitTagAttrib.h"
#include "platform/kernel/Attrib.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;

using Id_ = KRVTQxSplitProgenitorId;
using Pos = KRVTQxSplitProfilePosition;
using Name = KRVTQxEmbeddedName;
using V = StoredValue;

// Builds a progenitor that has a generated tag, with `profile` as its first number. Tests that
// need a null tag construct Id_ from a name and a type instead.
Id_ Tool(std::uint32_t profile, std::uint32_t name = 0, Id_::EEntityType type = Id_::eEdge) {
    return Id_(Tag(profile, 1, 0x2), Name(name), type);
}

class SplitTag : public attrib_test::NamedBlock {
protected:
    // The feature identifier is the same for all tags built here, so two of them differ by face
    // name, tool or positions.
    TQxSplitEdgeTagAttrib* Edge(int i, std::uint32_t face, const Id_& tool) {
        return new TQxSplitEdgeTagAttrib(edges[i], Id(2), Name(face), tool);
    }
    TQxSplitVertexTagAttrib* Vertex(int i, std::uint32_t face, const Id_& tool, std::vector<Pos> positions = {}) {
        return new TQxSplitVertexTagAttrib(vertices[i], Id(2), Name(face), tool, positions);
    }
};

} // namespace

TEST_F(SplitTag, StoredLayoutsByVersion) {
    TQxSplitVertexTagFields vertex;
    vertex.m_faceName = Name(12);
    vertex.m_progenitor = Id_(Tag(7, 3, 0x2), Name(44), Id_::eEdge);
    vertex.m_positions = {Pos(5, 0.25, 2, 1)};
    // The order is the face name 12, then the tool's type, name 44 and tag (7, 3, 0x2), then the
    // list length 1 and the position's number, parameter, count and order. An empty list is stored
    // as the length 0 alone.
    EXPECT_EQ(SavedValues(vertex), (std::vector<V>{12, 2, 44, 7, 3, 0x2, 1, 5, 0.25, 2, 1}));
    vertex.m_positions.clear();
    EXPECT_EQ(SavedValues(vertex), (std::vector<V>{12, 2, 44, 7, 3, 0x2, 0}));

    struct Case {
        int version;
        std::vector<V> stored;
        Id_ expected;
        std::size_t positions;
    };
    // The third row has a negative list length, which restores as no positions and is not an
    // error. In the version 17 row, 12 and 44 are each followed by the extra word 0. The version 3
    // rows go from the face name straight to the tag, so the tool's name is 0, and flags 0x6 give
    // a face where 0x2 gives an edge.
    const Case cases[] = {
        {38, {12, 2, 44, 7, 3, 0x2, 1, 5, 0.25, 0x10002, 1}, Id_(Tag(7, 3, 0x2), Name(44), Id_::eEdge), 1},
        {38, {12, 2, 44, 7, 3, 0x2, 0}, Id_(Tag(7, 3, 0x2), Name(44), Id_::eEdge), 0},
        {38, {12, 2, 44, 7, 3, 0x2, -4}, Id_(Tag(7, 3, 0x2), Name(44), Id_::eEdge), 0},
        // Before 18 both names are legacy records (the service reads out the GUID; then
        // the cookie and one more word).
        {17, {12, 0, 2, 44, 0, 7, 3, 0x2, 0}, Id_(Tag(7, 3, 0x2), Name(44), Id_::eEdge), 0},
        // Before 4 only the generated tag is stored; the kind comes from its flags.
        {3, {12, 0, 7, 3, 0x6, 0}, Id_(Tag(7, 3, 0x6), Name(0), Id_::eFace), 0},
        {3, {12, 0, 7, 3, 0x2, 0}, Id_(Tag(7, 3, 0x2), Name(0), Id_::eEdge), 0},
    };
    for (const Case& c : cases) {
        TQxSplitVertexTagFields back;
        EXPECT_TRUE(RestoreFromValues(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_faceName, Name(12)) << c.version;
        EXPECT_TRUE(back.m_progenitor == c.expected) << c.version;
        // Must be an ASSERT, because the next check indexes the list.
        ASSERT_EQ(back.m_positions.size(), c.positions) << c.version;
        if (c.positions == 1) {
            // The stored word is 0x10002, and its low half is 2.
            EXPECT_EQ(back.m_positions[0].GetCount(), 2u);  // the low 16 bits
        }
    }

    TQxSplitFaceTagFields face;
    face.m_faceName = Name(9);
    face.m_entries = {KRVTQxSplitFaceNameData(7, {KRVTQxSplitFaceRecord(1, Pos(3, 0.5, 2, 1))}),
                      KRVTQxSplitFaceNameData(8, {})};
    // Lists are nested by length: face name 9, two entries, then entry 7 with one record (side 1,
    // number 3, parameter 0.5, count 2, order 1) and entry 8 with none.
    const std::vector<V> stored{9, 2, 7, 1, 1, 3, 0.5, 2, 1, 8, 0};
    EXPECT_EQ(SavedValues(face), stored);
    TQxSplitFaceTagFields back;
    EXPECT_TRUE(RestoreFromValues(back, stored, 38));
    EXPECT_TRUE(back == face);
}

TEST_F(SplitTag, CorruptCountsFailTheRestore) {
    // A count the rest of the stream cannot hold, and a stream that ends inside a list.
    TQxSplitVertexTagFields vertex;
    EXPECT_ANY_THROW(RestoreFromValues(vertex, {12, 2, 44, 7, 3, 0x2, 0x7FFFFFFF}, 38));
    // One position is announced, but its last value, the order, is missing.
    EXPECT_ANY_THROW(RestoreFromValues(vertex, {12, 2, 44, 7, 3, 0x2, 1, 5, 0.25, 2}, 38));
    TQxSplitFaceTagFields face;
    // The bad length is in the inner list: one entry, 7, which claims 0x7FFFFFFF records.
    EXPECT_ANY_THROW(RestoreFromValues(face, {9, 1, 7, 0x7FFFFFFF}, 38));
    // A negative length is read as an empty list, as for the vertex tag, so the restore succeeds.
    EXPECT_TRUE(RestoreFromValues(face, {9, -1}, 38));
    EXPECT_TRUE(face.m_entries.empty());
}

TEST_F(SplitTag, SelectByClassThenFaceNameThenTool) {
    auto* a = Edge(0, 5, Tool(3));
    struct Case {
        TQxNameTagAttrib* other;
        std::uint32_t expected;
    };
    // `a` has face name 5 and tool 3. The first two rows are decided by face name although the
    // tool numbers point the other way: 5 beats 6 even against tool 1, and loses to 4 even against
    // tool 9. The tool counts once the face names are equal, as in the third row.
    const Case cases[] = {
        {Edge(1, 6, Tool(1)), KRVTQxMergeSelector::eSelectThis},   // smaller face name wins
        {Edge(2, 4, Tool(9)), KRVTQxMergeSelector::eSelectOther},
        {Edge(3, 5, Id_(Name(8), Id_::eEdge)), KRVTQxMergeSelector::eSelectThis},  // a tag beats no tag
        {Vertex(0, 5, Tool(3)), KRVTQxMergeSelector::eUndecided},  // another class
    };
    for (const Case& c : cases) EXPECT_EQ(a->Select(c.other), c.expected) << c.other->type_name();
    // Null tags and equal names: the other, from both sides.
    auto* n1 = Edge(4, 5, Id_(Name(8), Id_::eEdge));
    auto* n2 = Edge(5, 5, Id_(Name(8), Id_::eEdge));
    // Each tag gives way to the other, so the result depends on which of the two is asked.
    EXPECT_EQ(n1->Select(n2), KRVTQxMergeSelector::eSelectOther);
    EXPECT_EQ(n2->Select(n1), KRVTQxMergeSelector::eSelectOther);
}

TEST_F(SplitTag, VertexEqualityWithinTheParameterTolerance) {
    struct Case {
        double parameter;
        bool equal;
    };
    // The limit lies just below the fourth row: a difference of 0.0000009 is still equal, one of
    // 0.000001 is not.
    const Case cases[] = {{0.5, true}, {0.5000005, true}, {0.5000009, true}, {0.500001, false}, {0.502, false}};
    auto* a = Vertex(0, 5, Tool(3), {Pos(1, 0.5, 2, 1)});
    for (const Case& c : cases) {
        auto* b = Vertex(1, 5, Tool(3), {Pos(1, c.parameter, 2, 1)});
        EXPECT_EQ(a->IsEqual(b), c.equal) << c.parameter;
        // IsEqualUpTo stays false for every row, even when the parameters are identical.
        EXPECT_FALSE(a->IsEqualUpTo(b, 0xFFFFFFFFu));
        b->lose();
    }
    // The first position matches, but the longer list makes the tags unequal. The next line has
    // the same face name and tool in another class.
    EXPECT_FALSE(a->IsEqual(Vertex(2, 5, Tool(3), {Pos(1, 0.5, 2, 1), Pos(2, 0.7, 2, 2)})));
    EXPECT_FALSE(a->IsEqual(Edge(0, 5, Tool(3))));
    // Nested names take no part in the edge and vertex tags' equality.
    auto* b = Vertex(3, 5, Tool(3), {Pos(1, 0.5, 2, 1)});
    new TestSameKindTag(b, Id(9), 1);
    EXPECT_TRUE(a->IsEqual(b));
}

TEST_F(SplitTag, QuickLookupDataAndRecords) {
    auto* empty = new TQxSplitFaceTagAttrib(faces[0], Id(2), Name(9), {});
    auto* bounded = new TQxSplitFaceTagAttrib(faces[1], Id(2), Name(9), {KRVTQxSplitFaceNameData(7, {})});
    auto* edge = Edge(0, 5, Id_(Name(42), Id_::eEdge));  // a null tag: the name's number
    auto* vertex = Vertex(0, 5, Tool(7));
    // Without entries the face tag is filed under 0. With one it uses its own face name, 9, and
    // not the entry's 7. The edge's tag is null, so the name 42 serves, while the vertex uses its
    // tag's first number, 7.
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id(2), 0), empty},
                                     {KRVTQxQuickLookupIndex(Id(2), 9), bounded},
                                     {KRVTQxQuickLookupIndex(Id(2), 42), edge},
                                     {KRVTQxQuickLookupIndex(Id(2), 7), vertex}}),
              "");

    // This second vertex tag also has tool 7, so creating it before the table check would add an
    // entry there. The record is owned through its concrete type, so its vector is destroyed with
    // it.
    std::unique_ptr<KRVTQxSplitVertexProgenitorData> data(
        static_cast<KRVTQxSplitVertexProgenitorData*>(Vertex(1, 5, Tool(7), {Pos(1, 0.5)})->CreateProgenitorData()));
    EXPECT_EQ(data->GetFaceName(), Name(5));
    EXPECT_TRUE(data->GetProgenitorId() == Tool(7));
    EXPECT_EQ(data->GetProfilePositionVect().size(), 1u);
    std::unique_ptr<KRVTQxSplitFaceProgenitorData> faceData(
        static_cast<KRVTQxSplitFaceProgenitorData*>(bounded->CreateProgenitorData()));
    EXPECT_TRUE(faceData->GetFaceDataVect() == bounded->GetFaceNameDataVect());

    // Digests: the edge and vertex tags the name-tag level's, the face tag its entries
    // without the parameters.
    std::vector<std::uint32_t> digest;
    edge->AppendDigestValues(digest, 0xFFFFFFFFu);
    // Neither the face name 5 nor the tool's name 42 appears.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{0, 2}));
    auto* face = new TQxSplitFaceTagAttrib(faces[2], Id(2), Name(9),
                                           {KRVTQxSplitFaceNameData(7, {KRVTQxSplitFaceRecord(1, Pos(3, 0.5, 4, 2))})});
    digest.clear();
    face->AppendDigestValues(digest, 0xFFFFFFFFu);
    // The face name 9 and the entry's 7 are in the digest, and the position ends it with order 2
    // before count 4, the reverse of the constructor. The parameter 0.5 is left out.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{36, 2, 9, 7, 1, 3, 2, 4}));
}

TEST_F(SplitTag, SettersAppendAfterTheUndoRecord) {
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    // The stream becomes the default before the block is built, so the block and the tags are made
    // under it.
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    auto blockFaces = attrib_test::Entities(block, api_get_faces);
    auto blockVertices = attrib_test::Entities(block, api_get_vertices);
    api_note_state(stream);
    TQxSplitVertexTagAttrib* vertex = nullptr;
    TQxSplitFaceTagAttrib* face = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    vertex = new TQxSplitVertexTagAttrib(blockVertices[0], Id(2), Name(5), Tool(7), {Pos(1, 0.5)});
                    face = new TQxSplitFaceTagAttrib(blockFaces[0], Id(2), Name(9), {KRVTQxSplitFaceNameData(7, {})});
                }).ok());
    api_note_state(stream);
    ASSERT_TRUE(KRV::api_bracket([&] {
                    vertex->SetProfilePositionVect(Pos(2, 0.75));
                    // The name must match the last entry. That entry is 7, so the call with 8 adds
                    // nothing, and the record with side 1 must not turn up below.
                    face->SetLastFaceNameDataRecords(8, KRVTQxSplitFaceRecord(1, Pos(3, 0.5)));  // not the last
                    face->SetLastFaceNameDataRecords(7, KRVTQxSplitFaceRecord(2, Pos(4, 0.5)));
                }).ok());
    // States are noted after the block, after the tags and after the setters, so undoing one state
    // takes back the setters alone.
    api_note_state(stream);
    ASSERT_EQ(vertex->GetProfilePositionVect().size(), 2u);
    EXPECT_EQ(vertex->GetProfilePositionVect()[1].GetNumber(), 2);
    ASSERT_EQ(face->GetFaceNameDataVect()[0].GetRecords().size(), 1u);
    EXPECT_EQ(face->GetFaceNameDataVect()[0].GetRecords()[0].GetSide(), 2u);

    ASSERT_TRUE(api_undo(1, stream).ok());
    // The old lengths return only if each setter saved the tag's state before it appended;
    // otherwise the undo would bring back the longer lists.
    EXPECT_EQ(vertex->GetProfilePositionVect().size(), 1u);
    EXPECT_TRUE(face->GetFaceNameDataVect()[0].GetRecords().empty());
    EXPECT_EQ(TQxTableMismatch(*host, {block}), "");
    // The fixture does not know this block or stream, so the test disposes of both, the block
    // while its stream still exists.
    api_del_entity(block);
    api_delete_history(stream);
}

TEST_F(SplitTag, SplitsCarryNestedNamesOnlyForTheFaceTag) {
    auto* edge = Edge(0, 5, Tool(3));
    // The edge and face tags each get one nested name, so the two splits below differ by the
    // class's rule and not by the setup.
    new TestSameKindTag(edge, Id(9), 1);
    auto* face = new TQxSplitFaceTagAttrib(faces[0], Id(2), Name(9), {KRVTQxSplitFaceNameData(7, {})});
    new TestSameKindTag(face, Id(9), 1);

    EDGE* edgePiece = nullptr;
    ASSERT_TRUE(api_split_edge(edges[0], 0.5 * (edges[0]->start_param() + edges[0]->end_param()), edgePiece).ok());
    auto* edgeCopy = TQxSplitEdgeTagAttrib::FindLeafOn(edgePiece);
    ASSERT_NE(edgeCopy, nullptr);
    EXPECT_TRUE(edgeCopy->IsEqual(edge));
    EXPECT_TRUE(edgeCopy->NestedNames().empty());

    auto fv = attrib_test::Entities(faces[0], api_get_vertices);
    FACE* facePiece = nullptr;
    EDGE* cut = nullptr;
    // Vertices 0 and 2 are opposite corners, so the cut runs across the face. Entities() returns
    // plain ENTITY pointers, hence the casts.
    ASSERT_TRUE(api_split_face(faces[0], static_cast<VERTEX*>(fv[0]), static_cast<VERTEX*>(fv[2]), facePiece, cut).ok());
    auto* faceCopy = TQxSplitFaceTagAttrib::FindLeafOn(facePiece);
    ASSERT_NE(faceCopy, nullptr);
    EXPECT_EQ(faceCopy->NestedNames().size(), 1u);
    EXPECT_TRUE(faceCopy->GetFaceNameDataVect() == face->GetFaceNameDataVect());
    EXPECT_EQ(TQxTableMismatch(*host, {body}), "");

    // Copies by variant: the vertex tag onto vertices only, the face tag onto faces.
    auto* vertex = Vertex(0, 5, Tool(3));
    EXPECT_EQ(vertex->CopyNameToEntity(edges[1]), nullptr);
    EXPECT_NE(vertex->CopyNameToEntity(vertices[1]), nullptr);
    EXPECT_EQ(face->CopyNameToEntity(edges[1]), nullptr);
}

namespace {
// Which visits an Accept makes, in order.
struct RecordingVisitor : KRVTQxAttribVisitor {
    using KRVTQxAttribVisitor::Visit;
    // Each visit appends a word and a space, which is why the expected strings end in a space.
    std::string seen;
    void Visit(TQxSplitEdgeTagAttrib*) override { seen += "edge "; }
    void Visit(TQxSplitVertexTagAttrib*) override { seen += "vertex "; }
    void Visit(TQxSplitFaceTagAttrib*) override { seen += "face "; }
    void Visit(TQxNameTagAttrib*) override { seen += "name "; }
    void Visit(TQxTagAttrib*) override { seen += "tag "; }
};
} // namespace

TEST_F(SplitTag, AcceptVisitsTheClassAfterTheNameTagLevel) {
    struct Case {
        TQxNameTagAttrib* tag;
        const char* visits;
    };
    // The levels run from general to specific, and each class ends in an overload of its own
    // instead of a second name-tag visit.
    const Case cases[] = {
        {Edge(0, 5, Tool(3)), "tag name edge "},
        {Vertex(0, 5, Tool(3)), "tag name vertex "},
        {new TQxSplitFaceTagAttrib(faces[0], Id(2), Name(9), {}), "tag name face "},
    };
    for (const Case& c : cases) {
        RecordingVisitor visitor;
        c.tag->Accept(&visitor);
        EXPECT_EQ(visitor.seen, c.visits);
    }
}
