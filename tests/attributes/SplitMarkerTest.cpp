/*
 * Tests four marker attributes that sit on model entities: how they behave in a save, a split, a
 * merge, a copy and a strip. The tests put markers on by hand, run a kernel operation or call the
 * attribute hook directly, then count what is left with Count for one class on one entity or
 * MarkersOn for a whole model. The rules differ by class, so the expected counts do too. Name tags
 * placed beside the markers show that saving and stripping leave names alone.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "attributes/SplitMarkerAttrib.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/Restore.h"

namespace {

using attrib_test::Id;
using Name = KRVTQxEmbeddedName;

// Walks the attributes of one class on an entity through FindOn and FindNextOn. A base class
// counts its derived ones as well: TQxNameTagAttrib finds a TestSameKindTag.
template <class X>
int Count(const ENTITY* e) {
    int n = 0;
    for (X* a = X::FindOn(e); a != nullptr; a = X::FindNextOn(a)) ++n;
    return n;
}

class SplitMarker : public attrib_test::NamedBlock {
protected:
    // Splits the face along its diagonal; the new face.
    FACE* SplitFace(FACE* f) {
        auto fv = TQxListed<VERTEX>(f, api_get_vertices);
        FACE* piece = nullptr;
        EDGE* cut = nullptr;
        // A function that returns a value cannot use ASSERT_TRUE, so a failed split is reported
        // and the caller gets a piece that may be null.
        EXPECT_TRUE(api_split_face(f, fv[0], fv[2], piece, cut).ok());
        return piece;
    }
    // Every marker on the model, of any of the four classes.
    int MarkersOn(ENTITY* root) {
        // Works on the full entity list instead of the faces, edges and vertices, so a marker that
        // sits on another attribute is counted too.
        int n = 0;
        std::vector<ENTITY*> all;
        TagUtil::get_all_entities(root, all);
        for (ENTITY* e : all)
            n += TQxToolBodyEntityAttrib::is_this(e) + TQxEntitySketchIdAttrib::is_this(e) +
                 TQxOriginalTopologyAttrib::is_this(e) + TQxSplitTopologyAttrib::is_this(e);
        return n;
    }
};

} // namespace

TEST_F(SplitMarker, NoneIsSaved) {
    new TQxToolBodyEntityAttrib(faces[0]);
    new TQxEntitySketchIdAttrib(edges[0], 7);
    new TQxOriginalTopologyAttrib(vertices[0], vertices[0]);
    new TQxSplitTopologyAttrib(faces[1], Name(4));
    new TestSameKindTag(faces[2], Id(3), 1);
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    // Searching the raw bytes shows that the save wrote no marker. Counting after the restore
    // alone could not tell that from a restore that drops them.
    for (const char* name : {"TQxToolBodyEntityAttrib", "TQxEntitySketchIdAttrib", "TQxOriginalTopologyAttrib",
                             "TQxSplitTopologyAttrib"})
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), name, name + std::strlen(name)), bytes.end()) << name;
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), back).ok());
    EXPECT_EQ(MarkersOn(back[0]), 0);
    int names = 0;
    for (FACE* f : TQxListed<FACE>(back[0], api_get_faces)) names += Count<TQxNameTagAttrib>(f);
    EXPECT_EQ(names, 1);  // the name beside them is kept
    back[0]->lose();
}

TEST_F(SplitMarker, SplitsFollowByEachClassRule) {
    auto* tool = new TQxToolBodyEntityAttrib(faces[0]);
    new TQxSplitTopologyAttrib(faces[0], Name(4));
    // Both markers on the face must reach the new piece, the split-topology one with its name.
    FACE* piece = SplitFace(faces[0]);
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(piece), 1);
    ASSERT_EQ(Count<TQxSplitTopologyAttrib>(piece), 1);
    EXPECT_EQ(TQxSplitTopologyAttrib::FindOn(piece)->GetName(), Name(4));

    // Onto an entity that already carries one: the tool-body marker adds none, the
    // sketch-id marker adds another.
    auto* sketch = new TQxEntitySketchIdAttrib(edges[0], 7);
    new TQxEntitySketchIdAttrib(edges[1], 8);
    // Calling split_owner directly applies the split rule to a target that is already marked. The
    // piece has a tool-body marker from the split above and stays at one, while edges[1] goes from
    // one sketch id to two.
    KRV::api_bracket([&] {
        tool->split_owner(piece);
        sketch->split_owner(edges[1]);
    });
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(piece), 1);
    EXPECT_EQ(Count<TQxEntitySketchIdAttrib>(edges[1]), 2);

    auto* original = new TQxOriginalTopologyAttrib(edges[2], edges[2]);
    EDGE* edgePiece = nullptr;
    ASSERT_TRUE(api_split_edge(edges[2], 0.5 * (edges[2]->start_param() + edges[2]->end_param()), edgePiece).ok());
    ASSERT_EQ(Count<TQxOriginalTopologyAttrib>(edgePiece), 1);
    // The marker on the piece still refers to the entity recorded before the split, not to the
    // piece.
    EXPECT_EQ(TQxOriginalTopologyAttrib::FindOn(edgePiece)->GetOriginalEntity(), original->GetOriginalEntity());
}

TEST_F(SplitMarker, MergesMoveOntoTheSurvivor) {
    // The split comes before any marker is placed, so both faces carry exactly what the next lines
    // give them.
    FACE* piece = SplitFace(faces[0]);
    new TQxToolBodyEntityAttrib(faces[0]);
    new TQxToolBodyEntityAttrib(piece);
    new TQxEntitySketchIdAttrib(piece, 9);
    ASSERT_TRUE(api_merge_faces(faces[0], piece).ok());
    // Two tool-body markers meet in the merge and one remains. The sketch id was on the absorbed
    // face alone, so it has to move over with its value 9.
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(faces[0]), 1);
    ASSERT_EQ(Count<TQxEntitySketchIdAttrib>(faces[0]), 1);
    EXPECT_EQ(TQxEntitySketchIdAttrib::FindOn(faces[0])->GetSketchId(), 9u);
}

TEST_F(SplitMarker, CopiesFollowByEachClassRule) {
    new TQxToolBodyEntityAttrib(edges[0]);
    new TQxEntitySketchIdAttrib(edges[0], 7);
    new TQxOriginalTopologyAttrib(edges[0], edges[0]);
    new TQxSplitTopologyAttrib(edges[0], Name(4));
    new TQxEntitySketchIdAttrib(edges[2], 8);
    KRV::api_bracket([&] {
        // edges[1] starts without markers and shows which classes copy_attrib carries: all but the
        // split-topology one. edges[2] already has a sketch id and must not gain a second, unlike
        // in a split.
        copy_attrib(edges[0], edges[1]);
        copy_attrib(edges[0], edges[2]);
    });
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(edges[1]), 1);
    EXPECT_EQ(Count<TQxEntitySketchIdAttrib>(edges[1]), 1);
    EXPECT_EQ(Count<TQxOriginalTopologyAttrib>(edges[1]), 1);
    EXPECT_EQ(Count<TQxSplitTopologyAttrib>(edges[1]), 0);
    EXPECT_EQ(Count<TQxEntitySketchIdAttrib>(edges[2]), 1);  // it had one

    // A model copy carries every marker with its payload.
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    // Copying the whole body follows another rule than copy_attrib: the split-topology marker is
    // carried as well, so the totals match.
    EXPECT_EQ(MarkersOn(copy), MarkersOn(body));
    int sketch7 = 0;
    for (EDGE* e : TQxListed<EDGE>(copy, api_get_edges))
        for (auto* m = TQxEntitySketchIdAttrib::FindOn(e); m != nullptr; m = TQxEntitySketchIdAttrib::FindNextOn(m))
            sketch7 += m->GetSketchId() == 7;
    // The two are the copies of edges[0] and edges[1]. A third would mean that copy_attrib had put
    // a 7 on edges[2], which holds 8.
    EXPECT_EQ(sketch7, 2);
    copy->lose();
}

TEST_F(SplitMarker, StripsRemoveTheirClassAndNothingElse) {
    new TQxToolBodyEntityAttrib(faces[0]);
    new TQxToolBodyEntityAttrib(faces[0]);
    new TQxToolBodyEntityAttrib(vertices[0]);
    new TQxEntitySketchIdAttrib(edges[0], 7);
    new TQxSplitTopologyAttrib(edges[0], Name(4));
    new TQxOriginalTopologyAttrib(vertices[1], vertices[1]);
    auto* name = new TestSameKindTag(faces[0], Id(3), 1);
    new TQxToolBodyEntityAttrib(name);  // on a name, which the service lists too

    // The casts pick the overload, since a bare nullptr would fit both the body and the face
    // version. A null argument removes nothing.
    TQxToolBodyEntityAttrib::Strip(static_cast<BODY*>(nullptr));
    TQxToolBodyEntityAttrib::Strip(static_cast<FACE*>(nullptr));
    // Four tool-body markers, two on the face, one on the vertex and one on the name, plus one of
    // each other class make seven.
    EXPECT_EQ(MarkersOn(body), 7);
    TQxToolBodyEntityAttrib::Strip(faces[0]);  // the first one only
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(faces[0]), 1);
    // Six markers are left here. Stripping the body takes the three remaining tool-body ones
    // wherever they sit, including the one on the name, and leaves three.
    TQxToolBodyEntityAttrib::Strip(body);
    EXPECT_EQ(MarkersOn(body), 3);
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(name), 0);
    TQxEntitySketchIdAttrib::Strip(body);
    TQxSplitTopologyAttrib::Strip(body);
    EXPECT_EQ(MarkersOn(body), 1);
    // A face away from the marked vertex: its topology lists no marker.
    for (FACE* f : faces) {
        const auto fv = TQxListed<VERTEX>(f, api_get_vertices);
        if (std::find(fv.begin(), fv.end(), vertices[1]) != fv.end()) continue;
        TQxOriginalTopologyAttrib::Strip(f);
        break;
    }
    EXPECT_EQ(MarkersOn(body), 1);
    TQxOriginalTopologyAttrib::Strip(body);
    EXPECT_EQ(MarkersOn(body), 0);
    EXPECT_EQ(Count<TQxNameTagAttrib>(faces[0]), 1);
    // The name tag that carried a marker is still there, and the lookup table must still agree
    // with the model.
    EXPECT_EQ(TQxTableMismatch(*host, {body}), "");
}

TEST_F(SplitMarker, ToolBodyInstancesAreTracked) {
    // Tracking is switched on before the markers are created, so that the scan has both to report.
    TQxToolBodyEntityAttrib::track_instances(1);
    KRV::api_bracket([&] {
        new TQxToolBodyEntityAttrib(faces[0]);
        new TQxToolBodyEntityAttrib(edges[0]);
    });
    int seen = 0;
    // The lambda captures nothing and gets its counter through the void pointer. The comma
    // expression adds one and then returns 1.
    TQxToolBodyEntityAttrib::scan_instances([](TQxToolBodyEntityAttrib*, void* n) { return ++*static_cast<int*>(n), 1; },
                                            &seen);
    EXPECT_EQ(seen, 2);
    // One marker is on a face and the other on an edge, so this has to reach entities below the
    // body, not just attributes on the body itself.
    KRV::api_bracket([&] { TQxToolBodyEntityAttrib::lose_all_instances_owned_by(body); });
    EXPECT_EQ(MarkersOn(body), 0);
    // The switch is static and outlives the fixture. The checks above are all EXPECTs, so a failed
    // one still lets the test get here and turn it off.
    TQxToolBodyEntityAttrib::track_instances(0);
}
