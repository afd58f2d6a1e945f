/*
 * Checks how the extend-surface builder tags what a sheet extension changed or created. Carriers
 * holding names are put on source entities, records on the results refer to those carriers, and a
 * pass turns the records into tags. Extended faces keep their name and get a feature mark, while
 * edges and vertices get a tag listing the names of their sources by kind. The records must exist
 * before the pass, which finds its work through them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "attributes/LocalFaceModifierTagAttrib.h"
#include "builders/facemod/TagBldrExtendSurf.h"
#include "tests/builders/facemod/TagBldrMoldFixture.h"

namespace {

using namespace faceedit_test;

using NameLists = std::vector<std::vector<std::uint32_t>>;
// The tag's (edge, face, vertex) lists.
NameLists ListsOf(const TQxExtendSurfTagAttrib* t) {
    // Three slots are made up front, so an empty kind keeps its place: no edges, face 14 and
    // vertex 30 read as {{}, {14}, {30}}.
    NameLists out(3);
    const KRVTQxExtendSurfProgenitorId& id = t->GetProgenitor();
    for (const auto& n : id.GetEdges()) out[0].push_back(n.NameCookie());
    for (const auto& n : id.GetTerminals()) out[1].push_back(n.NameCookie());
    for (const auto& n : id.GetVertices()) out[2].push_back(n.NameCookie());
    return out;
}

class ExtendSurfTest : public FaceEditTest {
public:
    // The carriers go in the record's last list; the list before it stays empty.
    void* Extended(ENTITY* e, std::vector<ENTITY*> carriers) {
        return RecordOf<AExtendSheetProgenitor>(e, 0, {}, std::move(carriers));
    }
    bool Pass() {
        TQxTagBldrExtendSurf b(0, OurFeature(), &names);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context());
    }
    // Limited to this feature, so tags put on by OldName are not counted.
    std::vector<TQxExtendSurfTagAttrib*> Ours(const ENTITY* e) const {
        return tqx_testkit::TagsOf<TQxExtendSurfTagAttrib>(e, OurFeature());
    }
};

TEST_F(ExtendSurfTest, CarriersGoOnEdgesAndVerticesOnly) {
    std::unique_ptr<TQxProgenitorBldrExtendSurf> b(TQxTagBldrExtendSurf::CreateProgenitorBldr(&names));
    std::unique_ptr<TQxProgenitorBldrExtendSurf> none(TQxTagBldrExtendSurf::CreateProgenitorBldr(nullptr));
    for (ENTITY* e : {static_cast<ENTITY*>(edges[0]), static_cast<ENTITY*>(vertices[0])}) {
        ATTRIB_TAG* made = nullptr;
        Made([&] { made = b->make_progenitor_tag(e); });
        ASSERT_TRUE(TQxAttribTagEmbeddedName::is_this(made));
        EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(made)->fields().m_name, NameOf(e));
        ATTRIB_TAG* copy = nullptr;
        Made([&] { copy = b->copy_progenitor_tag(e); });
        ASSERT_NE(copy, nullptr);
        Made([&] { copy->lose(); });
        EXPECT_EQ(none->make_progenitor_tag(e), nullptr);
    }
    // The face is given a carrier first, so the null from copying shows that faces are refused,
    // not that there was nothing to copy.
    Carrier(faces[0], 11);
    EXPECT_EQ(b->make_progenitor_tag(faces[0]), nullptr);
    EXPECT_EQ(b->copy_progenitor_tag(faces[0]), nullptr);
}

TEST_F(ExtendSurfTest, ExtendedFacesAreMarkedWhenNamed) {
    OldName(faces[0]);
    // The mark hangs on the name tag, not on the face. The pass has to move what it says to the
    // face and remove it.
    Made([&] { new TQxLocalFaceModifierTagAttrib(TQxNameTagAttrib::FindOn(faces[0]), EarlierFeature()); });
    Extended(faces[0], {});
    Extended(faces[1], {});
    EXPECT_TRUE(Pass());
    EXPECT_EQ(FeatureTags(faces[0]), 1u);
    EXPECT_EQ(TQxLocalFaceModifierTagAttrib::FindOn(TQxNameTagAttrib::FindOn(faces[0])), nullptr) << "migrated";
    EXPECT_TRUE(DependsOn(faces[0], 3));
    EXPECT_TRUE(DependsOn(faces[0], 8));
    EXPECT_EQ(tqx_testkit::TagsOf<TQxTweakTagAttrib>(faces[0]).size(), 1u) << "the name stays";
    // This face has the same record but no name tag, so it gets neither a mark nor feature data.
    EXPECT_EQ(FeatureTags(faces[1]), 0u);
    EXPECT_EQ(TagUtil::GetFDA(faces[1]), nullptr);
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(ExtendSurfTest, NewEdgesAndVerticesAreNamedByTheirSources) {
    OldName(edges[0]);
    // Two old names, so that replacing just the first one found would be noticed.
    OldName(edges[0], 91);
    ATTRIB_TAG* e12 = Carrier(edges[5], 12);
    ATTRIB_TAG* v30 = Carrier(vertices[5], 30);
    ATTRIB_TAG* f14 = Carrier(faces[5], 14);
    ATTRIB_TAG* nameless = Carrier(edges[6], 0);
    // Names are sorted by the kind of entity that holds the carrier, and the nameless one is
    // dropped: {{12}, {}, {30}}.
    Extended(edges[0], {e12, nameless, v30});
    // The last record's tag stays; every record's names are used.
    Extended(edges[1], {e12});
    RecordOf<TaperProgenitor>(edges[1], 0, {}, {f14});
    Extended(edges[1], {f14, v30});
    // Only embedded-name carriers are read.
    ATTRIB_TAG* other = nullptr;
    // A split carrier has a name too, 77, but it must appear neither in the vertex's lists nor
    // among the used names.
    Made([&] { other = new TQxAttribTagSplitProgenitor(edges[7], KRVTQxSplitProgenitorId(N(77), KRVTQxSplitProgenitorId::eEdge), nullptr, nullptr, false); });
    Extended(vertices[2], {other, v30});
    Extended(vertices[3], {});
    EXPECT_TRUE(Pass());
    ASSERT_EQ(Ours(edges[0]).size(), 1u);
    EXPECT_EQ(ListsOf(Ours(edges[0])[0]), (NameLists{{12}, {}, {30}}));
    EXPECT_EQ(tqx_testkit::TagsOf<TQxNameTagAttrib>(edges[0]).size(), 1u) << "old names replaced";
    ASSERT_EQ(Ours(edges[1]).size(), 1u);
    // Edge name 12 came from an earlier record and is not merged in: the last record's 14 and 30
    // replace it.
    EXPECT_EQ(ListsOf(Ours(edges[1])[0]), (NameLists{{}, {14}, {30}}));
    ASSERT_EQ(Ours(vertices[2]).size(), 1u);
    EXPECT_EQ(ListsOf(Ours(vertices[2])[0]), (NameLists{{}, {}, {30}}));
    ASSERT_EQ(Ours(vertices[3]).size(), 1u) << "a record without carriers: an empty tag";
    EXPECT_EQ(Used(), (Names{N(12), N(14), N(30)}));
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(ExtendSurfTest, FailedPassesChangeNothing) {
    OldName(faces[0]);
    OldName(edges[0]);
    Extended(faces[0], {});
    Extended(edges[0], {Carrier(edges[5], 12), Carrier(vertices[5], 30)});
    Extended(edges[1], {Carrier(faces[5], 14)});
    // One builder serves every attempt, so this also shows that a failed pass leaves nothing
    // behind in it.
    TQxTagBldrExtendSurf b(0, OurFeature(), &names);
    bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()); });
}

} // namespace
