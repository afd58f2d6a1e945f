#pragma once

// The row table every face-modification family runs: identity, kind, copy variants, key,
// digest, equality, Accept, the kernel's save and restore, and a split with its undo.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "attributes/AttribVisitor.h"
#include "attributes/NameTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"
#include "testkit/ModelNames.h"
#include "tests/attributes/AttribTestValues.h"

namespace facemod_test {

using Maker = std::function<TQxNameTagAttrib*(ENTITY* owner)>;

struct Row {
    const char* name;
    Maker make;                  // identifier [5] and a payload
    Maker makeOther;             // identifier [5], another payload: not equal to `make`'s
    int kind;
    const char* typeName;
    bool onFace, onEdge, onVertex;  // where CopyNameToEntity puts a duplicate
    std::int32_t datum;
    std::vector<std::uint32_t> digest;  // of the tag `make` gives, without nested names
    bool ownVisit;                   // the visitor has a Visit for the class
    bool restoresEqual = true;       // false where the stored form changes the payload
};

// Where a tag is after a merge of O and X: "O", "X", or "lost" (on neither).
inline std::string Place(const ATTRIB* tag, const ENTITY* o, const ENTITY* x) {
    for (const ENTITY* e : {o, x})
        for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
            if (a == tag) return e == o ? "O" : "X";
    return "lost";
}

// Counts the visits of name tags.
struct NameVisits : KRVTQxAttribVisitor {
    using KRVTQxAttribVisitor::Visit;
    void Visit(TQxNameTagAttrib*) override { ++names; }
    int names = 0;
};

class FaceModFamily : public attrib_test::BlockInHistory {
protected:
    template <class F>
    void Step(F&& change) {
        ASSERT_TRUE(KRV::api_bracket(change).ok());
        api_note_state(stream);
    }
    std::vector<ENTITY*> Of(outcome (*get)(ENTITY*, ENTITY_LIST&)) const { return TQxListed(bodies[0], get); }

    // The block saved and restored into the same history; the restored root joins
    // `bodies` (null when the save or the restore failed).
    ENTITY* SavedAndRestored() {
        ENTITY_LIST list;
        list.add(bodies[0]);
        std::vector<unsigned char> bytes;
        ENTITY_LIST back;
        if (!api_save_entity_list(list, bytes).ok() ||
            !api_restore_entity_list(bytes.data(), bytes.size(), back, stream).ok() || back.count() == 0) {
            ADD_FAILURE() << "save and restore";
            return nullptr;
        }
        bodies.push_back(back[0]);
        return back[0];
    }

    // Splits the edge at its middle parameter in a step of its own; the new piece.
    EDGE* SplitInHalf(EDGE* edge) {
        EDGE* piece = nullptr;
        Step([&] { api_split_edge(edge, 0.5 * (edge->start_param() + edge->end_param()), piece); });
        return piece;
    }

    void RunRows(const std::vector<Row>& rows) {
        for (const Row& r : rows) RunRow(r);
    }

private:
    void RunRow(const Row& r) {
        SCOPED_TRACE(r.name);
        const std::vector<ENTITY*> faces = Of(api_get_faces), edges = Of(api_get_edges), vertices = Of(api_get_vertices);
        TQxNameTagAttrib* tag = nullptr;
        Step([&] { tag = r.make(faces[0]); });
        EXPECT_EQ(static_cast<int>(tag->type()), r.kind);
        EXPECT_STREQ(tag->type_name(), r.typeName);
        EXPECT_EQ(tag->identity(5), tag->identity(0));
        EXPECT_EQ(tag->identity(4), TQxNameTagAttrib::s_typeNumber);
        EXPECT_EQ(static_cast<std::int32_t>(tag->QLTExtraData()), r.datum);
        EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex(attrib_test::Id(5), r.datum)),
                  std::vector<const void*>{tag});
        std::vector<std::uint32_t> digest;
        tag->AppendDigestValues(digest, 0xFFFFFFFFu);
        EXPECT_EQ(digest, r.digest);
        NameVisits visits;
        tag->Accept(&visits);
        EXPECT_EQ(visits.names, r.ownVisit ? 1 : 2);

        // Copy variants: a duplicate that equals the original, or nothing.
        EXPECT_EQ(tag->CopyNameToEntity(faces[0]), tag);
        const struct { ENTITY* target; bool want; } targets[] = {
            {faces[1], r.onFace}, {edges[1], r.onEdge}, {vertices[1], r.onVertex}};
        for (const auto& t : targets) {
            ATTRIB* copy = nullptr;
            Step([&] { copy = tag->CopyNameToEntity(t.target); });
            EXPECT_EQ(copy != nullptr, t.want) << t.target->type_name();
            if (copy == nullptr) continue;
            EXPECT_EQ(copy->owner(), t.target);
            EXPECT_TRUE(static_cast<TQxNameTagAttrib*>(copy)->IsEqual(tag));
            EXPECT_TRUE(tag->IsEqual(static_cast<TQxNameTagAttrib*>(copy)));
            Step([&] { copy->lose(); });
        }
        TQxNameTagAttrib* other = nullptr;
        Step([&] { other = r.makeOther(faces[2]); });
        EXPECT_FALSE(tag->IsEqual(other));
        EXPECT_FALSE(other->IsEqual(tag));
        EXPECT_EQ(Mismatch(), "");

        // Split: the piece carries an equal name; undo takes it away again.
        TQxNameTagAttrib* onEdge = nullptr;
        Step([&] { onEdge = r.make(edges[0]); });
        EDGE* piece = SplitInHalf(static_cast<EDGE*>(edges[0]));
        auto* follower = static_cast<TQxNameTagAttrib*>(find_leaf_attrib(piece, tag->identity(0)));
        ASSERT_NE(follower, nullptr);
        EXPECT_TRUE(follower->IsEqual(onEdge));
        EXPECT_EQ(Mismatch(), "");
        ASSERT_TRUE(api_undo(1, stream).ok());
        EXPECT_EQ(Mismatch(), "");

        // The kernel's save and restore bring back an equal name, in the table.
        ENTITY* back = SavedAndRestored();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Mismatch(), "");
        // The restored body lists its faces in the saved order.
        bool found = false;
        for (ATTRIB* a = TQxListed<FACE>(back, api_get_faces)[0]->attrib(); a != nullptr; a = a->next())
            if (a->identity(0) == tag->identity(0) && static_cast<TQxNameTagAttrib*>(a)->IsEqual(tag)) found = true;
        EXPECT_EQ(found, r.restoresEqual);

        Step([&] {
            api_del_entity(back);
            tag->lose();
            other->lose();
            onEdge->lose();
        });
        bodies.pop_back();
        EXPECT_EQ(Mismatch(), "");
    }
};

// Mixed integers and reals written as a record's fields, restored at a version.
struct Value {
    bool real;
    double d;
    Value(int i) : real(false), d(i) {}  // NOLINT: rows read as plain numbers
    Value(double x) : real(true), d(x) {}  // NOLINT
};
template <class Fields>
bool RestoreValues(Fields& fields, const std::vector<Value>& stored, int version) {
    KRV::save_stream out;
    for (const Value& v : stored)
        v.real ? out.put_real(v.d) : out.put_int(KRV::value_kind::int_value, static_cast<std::int32_t>(v.d));
    const std::vector<unsigned char> bytes = out.take_bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    fields.restore_fields(version);
    return in.at_end();
}

} // namespace facemod_test
