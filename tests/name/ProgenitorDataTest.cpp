/*
 * Checks how progenitor records of many derived classes behave when handled through their common
 * base. One test deletes them through a base pointer, and the other reads a derived record's name
 * through the base accessor. Both rely on the derived classes adding no state that the base
 * handling would miss.
 */
#include <gtest/gtest.h>

#include "name/ProgenitorBlend.h"
#include "name/ProgenitorCutXBend.h"
#include "name/ProgenitorGenerative.h"
#include "name/ProgenitorTaperTweak.h"
#include "tests/name/NameTestIds.h"

// Records of derived classes whose payload is plain words are freed through
// the base: under AddressSanitizer a free of the wrong size would show.
TEST(ProgenitorData, DeleteFreesRecordsOfPlainWordPayload) {
    const KRVTQxFeatureIdentifier id = Ident({{1, X}, {2, 3}});
    KRVTQxTagProgenitorData* records[] = {
        new KRVTQxTagProgenitorData(id),
        new KRVTQxBaseProgenitorData(id, 7),
        new KRVTQxEdgeBlendProgenitorData(id, KRVTQxEmbeddedName(4)),
        new KRVTQxVentProgenitorData(id, KRVTQxEmbeddedName(4)),
        new KRVTQxTweakProgenitorData(id, KRVTQxEmbeddedName(4), KRVTQxTweakProgenitorId()),
        new KRVTQxExtBoolProgenitorData(id, KRVTQxGenTag(), KRVTQxExtBoolProgenitorId(3)),
        new KRVTQxHoleProgenitorData(id, KRVTQxHoleTag()),
        new KRVTQxCutXBendCappingFaceProgenitorData(id, KRVTQxCutXBendCappingFaceProgId()),
        new KRVTQxReversedFaceProgenitorData(id, true),
    };
    for (KRVTQxTagProgenitorData* record : records) {
        // The identifier has to be read first, because the next call ends the record's lifetime
        // and the pointer must not be used after it.
        EXPECT_EQ(record->GetFeatureId(), id);
        KRVTQxTagProgenitorData::DeleteProgenitorData(record);
    }
    // Deleting a null record must do nothing, so callers need no check of their own.
    KRVTQxTagProgenitorData::DeleteProgenitorData(nullptr);
}

// The one-name records keep the shared one-word layout.
TEST(ProgenitorData, NameRecordsShareTheOneWordLayout) {
    const KRVTQxFeatureIdentifier id = Ident({{1, X}});
    const KRVTQxVertexBlendProgenitorData vertex(id, KRVTQxEmbeddedName(11));
    // The name 11 is read both as a plain number through the base and as a name through the
    // derived class, so both accessors must use the same stored word.
    const KRVTQxBaseProgenitorData& base = vertex;
    EXPECT_EQ(base.GetGenTagNumber(), 11u);
    EXPECT_EQ(vertex.GetVertexName(), KRVTQxEmbeddedName(11));
    // Adding a data member that enlarges the edge record breaks the build here, before any test
    // runs.
    static_assert(sizeof(KRVTQxEdgeBlendProgenitorData) == sizeof(KRVTQxBaseProgenitorData));
}
