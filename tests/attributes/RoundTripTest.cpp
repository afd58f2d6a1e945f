#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "attributes/AttribClasses.h"
#include "attributes/AttribRegistration.h"
#include "attributes/AttribTypeTable.h"

// One object of every built class on a face, the model saved and restored: what the
// restored face carries.

namespace {

using attrib_test::Id;

enum class After {
    eSame,      // an object of the class; a tag with the same identifier, a name tag equal
    eNotEqual,  // as eSame, but the restored name tag is not equal to the original
    eAbsent     // not written, so not restored
};

// Classes the table gives the parent of operation-time carriers are never written.
bool IsCarrier(const TQxAttribTypeRow& row) {
    return std::string(row.parent) == "ATTRIB_TAG" || std::string(row.parent) == "TQxAttribTagEmbeddedName";
}

// The departures from "restored as it was".
const std::map<std::string, After> c_after = {
    // never-saved marks and carriers under the library's root
    {"TQxContourMatchAttrib", After::eAbsent},
    {"TQxImmediateMatchedAttrib", After::eAbsent},
    {"TQxSplitTopologyAttrib", After::eAbsent},
    {"TQxEntitySketchIdAttrib", After::eAbsent},
    {"TQxOriginalTopologyAttrib", After::eAbsent},
    {"TQxToolBodyEntityAttrib", After::eAbsent},
    {"TQxAttribTagMidSurfaceName", After::eAbsent},
    {"TQxAttribTagOffsetName", After::eAbsent},
    {"TQxAttribTagThickenName", After::eAbsent},
    {"KRVTQxEmbeddedNameMidSurfaceAttrib", After::eAbsent},
    {"TQxAttribTagWeldName", After::eAbsent},
    // without thread information or a colour there is nothing a restore could read
    {"TQxThreadAttrib", After::eAbsent},
    {"TQxFFColorAttrib", After::eAbsent},
    // a corner tag with an empty name list is never equal, not even to itself, and the
    // plain name tag has no equality of its own
    {"TQxCornerTagAttrib", After::eNotEqual},
    {"TQxNameTagAttrib", After::eNotEqual},
    // the flag is stored inverted and read back as stored, so it comes back flipped
    {"TQxReversedFaceTagAttrib", After::eNotEqual},
};

After Expected(const TQxAttribTypeRow& row) {
    if (IsCarrier(row)) return After::eAbsent;
    const auto it = c_after.find(row.className);
    return it != c_after.end() ? it->second : After::eSame;
}

class RoundTrip : public attrib_test::NamedBlock {
protected:
    void SetUp() override {
        attrib_test::NamedBlock::SetUp();
        TQxRegisterAttributeTypes();
    }
    // The restored face's first attribute of the type, or null; the restored body in `back`.
    ATTRIB* Restored(const char* typeName, BODY*& back) {
        back = attrib_test::SavedAndRestored(body);
        if (back == nullptr) return nullptr;
        FACE* face = TQxListed<FACE>(back, api_get_faces)[0];
        for (ATTRIB* a = face->attrib(); a != nullptr; a = a->next())
            if (std::string(a->type_name()) == typeName) return a;
        return nullptr;
    }
};

} // namespace

TEST_F(RoundTrip, EveryBuiltClassRestoresAsItsRowSays) {
    int checked = 0;
    TQxForEachBuiltType([&](auto type, const TQxAttribTypeRow& row) {
        using X = typename decltype(type)::type;
        if constexpr (std::is_default_constructible_v<X> && !std::is_abstract_v<X>) {
            SCOPED_TRACE(row.className);
            X* original = new X();
            original->move(faces[0]);
            if constexpr (std::is_base_of_v<TQxTagAttrib, X>) original->SetFeatureIdentifier(Id({4, 2}));
            BODY* back = nullptr;
            ATTRIB* restored = Restored(row.typeName, back);
            ASSERT_NE(back, nullptr) << "save or restore failed";
            const After expected = Expected(row);
            if (expected == After::eAbsent) {
                EXPECT_EQ(restored, nullptr);
            } else {
                ASSERT_NE(restored, nullptr);
                EXPECT_TRUE(X::is_this(restored));
                if constexpr (std::is_base_of_v<TQxTagAttrib, X>) {
                    EXPECT_EQ(static_cast<X*>(restored)->GetFeatureIdentifier(), Id({4, 2}));
                }
                if constexpr (std::is_base_of_v<TQxNameTagAttrib, X>) {
                    EXPECT_EQ(original->IsEqual(static_cast<X*>(restored)), expected == After::eSame);
                }
            }
            back->lose();
            original->lose();
            ++checked;
        }
    });
    EXPECT_GT(checked, 40);
}

// The slice tags' progenitor ids are not written: a restored slice tag has default ids.
TEST_F(RoundTrip, SlicePayloadsAreNotSaved) {
    const KRVTQxSliceProgenitorId blank(3, 4, KRVTQxSliceProgenitorId::EEntityType(2));
    const KRVTQxSliceProgenitorId tool(5, 6, KRVTQxSliceProgenitorId::EEntityType(2));
    const std::function<TQxNameTagAttrib*()> makers[] = {
        [&] { return new TQxSliceEdgeTagAttrib(faces[0], Id(7), blank, tool); },
        [&] { return new TQxSliceVertexTagAttrib(faces[0], Id(7), blank, tool, {KRVTQxSliceCurvePosition{}}); },
    };
    for (const auto& make : makers) {
        TQxNameTagAttrib* original = make();
        BODY* back = nullptr;
        ATTRIB* restored = Restored(original->type_name(), back);
        ASSERT_NE(restored, nullptr) << original->type_name();
        auto* tag = static_cast<TQxNameTagAttrib*>(restored);
        EXPECT_EQ(tag->GetFeatureIdentifier(), Id(7));
        EXPECT_FALSE(original->IsEqual(tag)) << original->type_name();
        if (auto* edge = dynamic_cast<TQxSliceEdgeTagAttrib*>(tag)) {
            EXPECT_EQ(edge->GetBlankProgenitorId(), KRVTQxSliceProgenitorId());
            EXPECT_EQ(edge->GetToolProgenitorId(), KRVTQxSliceProgenitorId());
        }
        if (auto* vertex = dynamic_cast<TQxSliceVertexTagAttrib*>(tag)) {
            EXPECT_TRUE(vertex->GetCurvePositionVect().empty());
        }
        back->lose();
        original->lose();
    }
}
