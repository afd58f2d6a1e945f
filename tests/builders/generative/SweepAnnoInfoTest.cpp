/*
 * Checks two things about annotation records: how extrude and sweep records compare, and which
 * record a creator builds for an entity. The comparison half calls is_equal on prepared pairs,
 * where the receiver's type matters as well as the values. The creation half attaches tags to
 * entities, runs extrude and sweep creators over them, and turns each result into text to match
 * against a table. Tags, order counts and face names must be in place before the creators run,
 * because the records are built from them.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <string>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "builders/generative/SweepAnnoInfo.h"
#include "platform/kernel/ZovAnno.h"
#include "testkit/BuilderBench.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;

// Everything but the name stays at its default, so two results differ only when their cookies do.
TQxSweep_Anno_Info Named(std::uint32_t cookie) {
    TQxSweep_Anno_Info r;
    r.SetEmbeddedName(KRVTQxEmbeddedName(cookie));
    return r;
}

// Equality is not symmetric here. An extrude receiver compares just the four words both types
// have, so it equals a sweep that differs only in side or name. A sweep receiver also compares
// side, order count and name, and rejects a plain extrude even when all values are zero.
TEST(SweepAnnoInfoEquality, Table) {
    const TQxExtrude_Anno_Info extrude(7, 3, 2, 0x14);
    const TQxSweep_Anno_Info sweep(7, 3, 2, 0x14, 1, KRVTQxOrderCountData(2, 3));
    struct Case {
        const char* what;
        // The receiver of is_equal; swapping it with other can change the answer, so both
        // directions have rows.
        const ZOV_ANNO::anno_info_base* self;
        const ZOV_ANNO::anno_info_base* other;
        bool equal;
    };
    // Each of these changes one word of the reference extrude, so a failing row points at the word
    // that was not compared.
    const TQxExtrude_Anno_Info sameExtrude(7, 3, 2, 0x14), otherPrimary(8, 3, 2, 0x14), otherSecondary(7, 4, 2, 0x14),
        otherKind(7, 3, 1, 0x14), otherFlags(7, 3, 2, 0x15);
    // The same scheme for the sweep. sweepOtherFlags changes a word that extrudes have too, so it
    // must differ even from an extrude receiver, while otherSide must not. Despite its name,
    // zeroExtrudeAsSweep is a sweep built from explicit zeros, which pins the default constructor
    // to all-zero values.
    const TQxSweep_Anno_Info sameSweep(7, 3, 2, 0x14, 1, KRVTQxOrderCountData(2, 3)),
        otherSide(7, 3, 2, 0x14, 2, KRVTQxOrderCountData(2, 3)),
        otherOrder(7, 3, 2, 0x14, 1, KRVTQxOrderCountData(1, 3)),
        otherCount(7, 3, 2, 0x14, 1, KRVTQxOrderCountData(2, 4)), zeroSweep, zeroExtrudeAsSweep(0, 0, 0, 0, 0, {}),
        sweepOtherFlags(7, 3, 2, 0x15, 1, KRVTQxOrderCountData(2, 3));
    const TQxSweep_Anno_Info name5 = Named(5), name5Again = Named(5), name6 = Named(6);
    const TQxExtrude_Anno_Info zeroExtrude;
    const std::vector<Case> cases = {
        {"extrude, same words", &extrude, &sameExtrude, true},
        {"extrude, itself", &extrude, &extrude, true},
        {"extrude, other primary", &extrude, &otherPrimary, false},
        {"extrude, other secondary", &extrude, &otherSecondary, false},
        {"extrude, other kind", &extrude, &otherKind, false},
        {"extrude, other flags", &extrude, &otherFlags, false},
        {"extrude, null", &extrude, nullptr, false},
        {"extrude against sweep of the same words", &extrude, &sweep, true},
        {"extrude against sweep of other words", &extrude, &sweepOtherFlags, false},
        {"extrude against sweep differing only in side", &extrude, &otherSide, true},
        {"sweep against extrude of the same words", &sweep, &extrude, false},
        {"sweep, all fields equal", &sweep, &sameSweep, true},
        {"sweep, other side", &sweep, &otherSide, false},
        {"sweep, other order", &sweep, &otherOrder, false},
        {"sweep, other count", &sweep, &otherCount, false},
        {"sweep, null", &sweep, nullptr, false},
        {"sweep, same name", &name5, &name5Again, true},
        {"sweep, other name", &name5, &name6, false},
        {"sweep, name against none", &name5, &zeroSweep, false},
        {"sweep default against all-zero sweep", &zeroSweep, &zeroExtrudeAsSweep, true},
        {"all-zero sweep against all-zero extrude", &zeroSweep, &zeroExtrude, false},
        {"all-zero extrude against a named sweep", &zeroExtrude, &name5, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.self->is_equal(c.other), c.equal) << c.what;
}

// What a record holds, as one text for the table: "none" for no record.
std::string Describe(const ZOV_ANNO::anno_info_base* r) {
    if (r == nullptr) return "none";
    // A sweep record passes this cast too, so the four common words are printed for both types and
    // the sweep part is appended below. Testing for the sweep first is not needed.
    const auto* e = dynamic_cast<const TQxExtrude_Anno_Info*>(r);
    if (e == nullptr) return "foreign";
    // Numbers come out in decimal: flags of 0x14 would read 20 in an expected text.
    std::string s = std::to_string(e->GetPrimaryNumber()) + "," + std::to_string(e->GetSecondaryNumber()) + "," +
                    std::to_string(e->GetEntityKind()) + "," + std::to_string(e->GetFlags());
    if (const auto* w = dynamic_cast<const TQxSweep_Anno_Info*>(r))
        s += " side " + std::to_string(w->GetSide()) + " oc " + std::to_string(w->GetOrderCountData().Order()) + "/" +
             std::to_string(w->GetOrderCountData().Count()) + " name " +
             std::to_string(w->GetEmbeddedName().NameCookie());
    return s;
}

class SweepCreatorTest : public attrib_test::NamedBlockWith<TQxBuilderHost> {
protected:
    TQxMapNameBuilder names;

    // The entity's record from the creator, handed to a kernel data the way the kernel
    // asks for it.
    std::string Built(TQxProgenitorDataCreator& creator, ENTITY* entity) {
        ZOV_ANNO::progenitor_data data;
        const bool made = creator.create_progenitor_data(entity, &data);
        // The return value has to agree with the data: true exactly when a record was stored.
        EXPECT_EQ(made, data.get_anno_info_base() != nullptr);
        // The text is a copy, so the result stays valid after data goes out of scope.
        return Describe(data.get_anno_info_base());
    }
};

TEST_F(SweepCreatorTest, RecordsOfTaggedUntaggedAndNamedEntities) {
    EDGE* tagged = edges[0];
    EDGE* untagged = edges[1];
    VERTEX* vertex = vertices[0];
    FACE* namedFace = faces[0];
    FACE* zeroNameFace = faces[1];
    FACE* plainFace = faces[2];
    // Kept in a variable because the side and order count attach to the tag attribute, not to the
    // edge itself. The value 0x1 given below is what the sweep record reports as side 1.
    auto* edgeTag = new TQxGenTagAttrib(tagged, Id(1), Tag(11, 12, 0x2));
    new TQxGenTagDisambiguationAttrib(edgeTag, 0x1u);
    new TQxOrderCountAttrib(edgeTag, KRVTQxOrderCountData(2, 5));
    auto* vertexTag = new TQxGenTagAttrib(vertex, Id(1), Tag(21, 0, 0x1));
    new TQxGenTagDisambiguationAttrib(vertexTag, 0x2u);
    new TQxGenTagAttrib(namedFace, Id(1), Tag(31, 0, 0x4));
    // This face has a tag but no entry in names, which separates "no name" from "no tag".
    new TQxGenTagAttrib(zeroNameFace, Id(1), Tag(32, 0, 0x4));
    new TQxGenTagAttrib(plainFace, Id(1), Tag(33, 0, 0x4));
    names.names[namedFace] = KRVTQxEmbeddedName(900);

    TQxExtrude_progenitor_data_creator extrude;
    // Face names are used only with both a builder and the flag. The next two creators each lack
    // one of these, and the default one also falls back to the tag.
    TQxSweep_progenitor_data_creator faceNames(&names, true), noFaceNames(&names, false), noBuilder(nullptr, true),
        defaulted;
    struct Case {
        const char* what;
        TQxProgenitorDataCreator* creator;
        ENTITY* entity;
        std::string record;
    };
    // For example, the edge tagged (11, 12, 0x2) gives "11,12,2,2" from the extrude creator, and
    // the sweep creator adds side 1 and order count 2/5. With face names on, a named face yields
    // its name and zeros in place of its tag, and an unnamed one yields no record although it is
    // tagged.
    const std::vector<Case> cases = {
        {"extrude, tagged edge", &extrude, tagged, "11,12,2,2"},
        {"extrude, tagged vertex", &extrude, vertex, "21,0,1,1"},
        {"extrude, untagged edge", &extrude, untagged, "none"},
        {"extrude, named face", &extrude, namedFace, "31,0,4,4"},
        {"sweep, tagged edge: forward side and order count", &faceNames, tagged, "11,12,2,2 side 1 oc 2/5 name 0"},
        {"sweep, tagged vertex: reverse side", &faceNames, vertex, "21,0,1,1 side 2 oc 0/0 name 0"},
        {"sweep, untagged edge", &faceNames, untagged, "none"},
        {"sweep, named face: the name only", &faceNames, namedFace, "0,0,0,0 side 0 oc 0/0 name 900"},
        {"sweep, face with name 0: no record", &faceNames, zeroNameFace, "none"},
        {"sweep without face names, named face", &noFaceNames, namedFace, "31,0,4,4 side 0 oc 0/0 name 0"},
        {"sweep without a name builder, face", &noBuilder, plainFace, "33,0,4,4 side 0 oc 0/0 name 0"},
        {"sweep, default creator", &defaulted, namedFace, "31,0,4,4 side 0 oc 0/0 name 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Built(*c.creator, c.entity), c.record) << c.what;

    // Copies keep both fields.
    TQxSweep_progenitor_data_creator copied(faceNames);
    EXPECT_EQ(Built(copied, namedFace), "0,0,0,0 side 0 oc 0/0 name 900");
    // The default creator gave a tag record for a face in the table above. After the assignment
    // the unnamed face must give none, which needs both the builder and the flag to have been
    // copied.
    defaulted = faceNames;
    EXPECT_EQ(Built(defaulted, zeroNameFace), "none");
}

} // namespace
