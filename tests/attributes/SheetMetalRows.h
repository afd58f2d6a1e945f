#pragma once

// The shared row table of the sheet-metal name tags: one row per class says how to make
// a tag and what it must answer; CheckNameRow runs every row through the same checks
// (kind, digest, quick-lookup datum, copy variants, detached copy, split, equality of
// copies, a model save and restore).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "attributes/NameTagMerge.h"
#include "name/ProgenitorData.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Restore.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/StreamFixture.h"

namespace sheet_test {

struct NameRow {
    std::string what;
    // A tag of the class with its payload on the owner, with the identifier.
    std::function<TQxNameTagAttrib*(ENTITY* owner, const KRVTQxFeatureIdentifier& id)> make;
    KRVTQ::ENameTagAttribType kind;
    const char* typeName;
    // The kinds of entity that receive a duplicate ("F", "E", "V"); the first is the owner's.
    std::string copiesOnto;
    // The digest values with the identifier [(7, 0xFFFFFFFF)] and no nested names.
    std::vector<std::uint32_t> digest;
    std::uint32_t datum;
    // Makes the tag's progenitor record and checks it (RecordAs).
    std::function<void(TQxNameTagAttrib*)> record;
};

// Creates the tag's record as R, checks its identifier and hands it to `check`; frees it
// as R (records holding containers must be).
template <class R>
std::function<void(TQxNameTagAttrib*)> RecordAs(std::function<void(const R&)> check) {
    return [check](TQxNameTagAttrib* tag) {
        std::unique_ptr<R> record(static_cast<R*>(tag->CreateProgenitorData()));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetFeatureId(), tag->GetFeatureIdentifier());
        check(*record);
    };
}

// The vertex of the face's loop two coedges on from its first.
inline VERTEX* OppositeOfStart(FACE* f) { return f->loop()->start()->next()->next()->start(); }

class SheetMetalNames : public attrib_test::NamedBlock {
protected:
    ENTITY* Of(char kind, std::size_t i) const {
        if (kind == 'E') return edges[i];
        if (kind == 'V') return vertices[i];
        return faces[i];
    }
    // Each row on a block of its own.
    void CheckNameRows(const std::vector<NameRow>& rows) {
        for (const NameRow& row : rows) {
            BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
            std::swap(body, block);
            faces = TQxListed<FACE>(body, api_get_faces);
            edges = TQxListed<EDGE>(body, api_get_edges);
            vertices = TQxListed<VERTEX>(body, api_get_vertices);
            CheckNameRow(row);
            std::swap(body, block);
            block->lose();
        }
        faces = TQxListed<FACE>(body, api_get_faces);
        edges = TQxListed<EDGE>(body, api_get_edges);
        vertices = TQxListed<VERTEX>(body, api_get_vertices);
    }

    // The first name tag of the kind on the entity (through the name-tag levels).
    static TQxNameTagAttrib* OfKind(const ENTITY* e, KRVTQ::ENameTagAttribType kind) {
        return TQxFindNameTagOfKind(e, kind);
    }

private:
    void CheckNameRow(const NameRow& row) {
        SCOPED_TRACE(row.what);
        const KRVTQxFeatureIdentifier id = attrib_test::Id(7);
        ENTITY* owner = Of(row.copiesOnto.at(0), 0);
        TQxNameTagAttrib* tag = row.make(owner, id);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->type(), row.kind);
        EXPECT_STREQ(tag->type_name(), row.typeName);
        EXPECT_EQ(OfKind(owner, row.kind), tag);
        std::vector<std::uint32_t> digest;
        tag->AppendDigestValues(digest, 0xFFFFFFFFu);
        EXPECT_EQ(digest, row.digest);
        EXPECT_EQ(tag->QLTExtraData(), row.datum);
        EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex(id, static_cast<std::int32_t>(row.datum))),
                  std::vector<const void*>{tag});
        row.record(tag);

        // Copy variants: a duplicate equal to the tag on the kinds the class allows.
        EXPECT_EQ(tag->CopyNameToEntity(owner), tag);
        for (char kind : std::string("FEV")) {
            ATTRIB* copy = tag->CopyNameToEntity(Of(kind, 1));
            const bool wanted = row.copiesOnto.find(kind) != std::string::npos;
            EXPECT_EQ(copy != nullptr, wanted) << kind;
            if (copy == nullptr) continue;
            auto* name = static_cast<TQxNameTagAttrib*>(copy);
            EXPECT_TRUE(name->IsEqual(tag) && tag->IsEqual(name)) << kind;
            EXPECT_EQ(name->owner(), Of(kind, 1));
        }
        auto* detached = static_cast<TQxNameTagAttrib*>(tag->CopyNameToEntity(nullptr));
        ASSERT_NE(detached, nullptr);
        EXPECT_TRUE(detached->IsEqual(tag));
        EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex(id, static_cast<std::int32_t>(row.datum))).size(),
                  row.copiesOnto.size() + 1);
        TQxNameTagAttrib::DeleteDetachedCopy(detached);

        // A new piece of the owner gets an equal name.
        if (owner->identity(1) == EDGE_TYPE) {
            EDGE* piece = nullptr;
            ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(owner), 0.5, piece).ok());
            ASSERT_NE(OfKind(piece, row.kind), nullptr);
            EXPECT_TRUE(OfKind(piece, row.kind)->IsEqual(tag));
        } else if (owner->identity(1) == FACE_TYPE) {
            auto* face = static_cast<FACE*>(owner);
            FACE* piece = nullptr;
            EDGE* cut = nullptr;
            ASSERT_TRUE(api_split_face(face, face->loop()->start()->start(), OppositeOfStart(face), piece, cut).ok());
            ASSERT_NE(OfKind(piece, row.kind), nullptr);
            EXPECT_TRUE(OfKind(piece, row.kind)->IsEqual(tag));
        }

        // The whole chain saved and restored gives an equal tag on the same entity.
        ENTITY* back = attrib_test::SavedAndRestored(body);
        ASSERT_NE(back, nullptr);
        auto restoredAt = [&](const ENTITY* original) -> TQxNameTagAttrib* {
            const std::vector<ENTITY*> before = attrib_test::Entities(body, Lister(original));
            const std::vector<ENTITY*> after = attrib_test::Entities(back, Lister(original));
            for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
                if (before[i] == original) return OfKind(after[i], row.kind);
            return nullptr;
        };
        TQxNameTagAttrib* restored = restoredAt(owner);
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(restored->IsEqual(tag));
        back->lose();

        // A name of another class is never equal, and Select cannot choose against it.
        auto* stranger = new TestSameKindTag(Of(row.copiesOnto.at(0), 2), id, 1);
        EXPECT_FALSE(tag->IsEqual(stranger));
        EXPECT_EQ(tag->Select(stranger), 0u);
        EXPECT_EQ(stranger->Select(tag), 0u);
    }

    static outcome (*Lister(const ENTITY* e))(ENTITY*, ENTITY_LIST&) {
        if (e->identity(1) == EDGE_TYPE) return api_get_edges;
        if (e->identity(1) == VERTEX_TYPE) return api_get_vertices;
        return api_get_faces;
    }
};

} // namespace sheet_test
