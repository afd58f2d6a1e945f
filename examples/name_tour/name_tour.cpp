// A tour of the library's main path, printed step by step.
#include <cstdio>
#include <functional>
#include <string>

#include "name/EmbeddedName.h"
#include "name/FeatureId.h"
#include "name/GUID.h"
#include "name/GenTag.h"
#include "name/OrderCount.h"
#include "name/QuickLookupIndex.h"

namespace {

void PrintTag(const char* role, const KRVTQxGenTag& tag) {
    std::printf("  %-28s profile %-4u path %-4u flags 0x%08x\n", role, tag.GetProfileNumber(), tag.GetPathNumber(),
                tag.GetFlags());
}

KRVTQxGenTag Made(const std::function<void(KRVTQxGenTag&)>& set) {
    KRVTQxGenTag tag;
    set(tag);
    return tag;
}

void PrintGuid(const char* what, const KRVTQxGUID& guid) {
    std::uint32_t w[4];
    wchar_t text[28];
    guid.GetGUID(w);
    guid.GetName(text);
    std::printf("  %-28s %08x %08x %08x %08x  text %ls\n", what, w[0], w[1], w[2], w[3], text);
}

std::string Show(const KRVTQxFeatureIdentifier& id) {
    std::string s;
    for (const KRVTQxFeatureId& e : id) {
        s += (s.empty() ? "(" : ", (") + std::to_string(e.NodeId()) + ", " +
             (e.ArrayElemId() == KRVTQxFeatureId::c_noArrayElem ? std::string("-") : std::to_string(e.ArrayElemId())) +
             ")";
    }
    return "[" + s + "]";
}

} // namespace

int main() {
    std::printf("== Embedded names ==\n");
    const KRVTQxEmbeddedName a(3), b(7);
    std::printf("  select(%u, %u) keeps %u\n", a.NameCookie(), b.NameCookie(),
                a.Select(b) == KRVTQxMergeSelector::eSelectThis ? a.NameCookie() : b.NameCookie());

    std::printf("\n== Generated tags: extrusion of profile edge 12 along path 3 ==\n");
    PrintTag("profile vertex", Made([](KRVTQxGenTag& t) { t.SetProfileVertexTag(12); }));
    PrintTag("profile edge", Made([](KRVTQxGenTag& t) { t.SetProfileEdgeTag(12); }));
    PrintTag("profile face", Made([](KRVTQxGenTag& t) { t.SetProfileFaceTag(12); }));
    PrintTag("back face", Made([](KRVTQxGenTag& t) { t.SetBackFaceTag(12); }));
    PrintTag("lateral edge (path, prof.)", Made([](KRVTQxGenTag& t) { t.SetLateralEdgeTag(3, 12); }));
    PrintTag("lateral face (path, prof.)", Made([](KRVTQxGenTag& t) { t.SetLateralFaceTag(3, 12); }));
    PrintTag("start cap", Made([](KRVTQxGenTag& t) { t.SetStartPlaneFaceTag(); }));
    PrintTag("end cap", Made([](KRVTQxGenTag& t) { t.SetTermPlaneFaceTag(); }));
    std::printf("  loft, primitive and sheet metal:\n");
    PrintTag("loft profile", Made([](KRVTQxGenTag& t) { t.SetLoftProfileTag(2); }));
    PrintTag("primitive face", Made([](KRVTQxGenTag& t) { t.SetPrimitiveFaceTag(5); }));
    PrintTag("sheet-metal front edge", Made([](KRVTQxGenTag& t) { t.SetSMFFrontEdge(12, 3); }));
    PrintTag("sheet-metal bend face", Made([](KRVTQxGenTag& t) {
                 t.SetSMFBend();
                 t.SetSMFFaceTag(12, 3);
             }));
    const KRVTQxGenTag lateral = Made([](KRVTQxGenTag& t) { t.SetLateralFaceTag(3, 12); });
    const KRVTQxGenTag back = Made([](KRVTQxGenTag& t) { t.SetBackFaceTag(12); });
    std::printf("  merge of lateral face and back face keeps the %s face (lateral over back)\n",
                lateral.Select(back, KRVTQxMergeSelector::eSchemeLateralOverBack) == KRVTQxMergeSelector::eSelectThis
                    ? "lateral"
                    : "back");
    KRVTQxGenTag16Control::GenTag16();
    std::printf("  in 16-bit mode the numbers 0x12345 and 0x10012 are cut:\n");
    PrintTag("lateral face, 16-bit", Made([](KRVTQxGenTag& t) { t.SetLateralFaceTag(0x12345, 0x10012); }));
    KRVTQxGenTag16Control::GenTag32();

    std::printf("\n== Feature identifier ==\n");
    KRVTQxFeatureIdentifier feature;
    feature.push_back(KRVTQxFeatureId(42, KRVTQxFeatureId::c_noArrayElem));
    KRVTQxFeatureIdentifier pattern;
    pattern.push_back(KRVTQxFeatureId(7, 2));
    const KRVTQxFeatureIdentifier inPattern(feature, pattern);
    std::printf("  feature %s inside pattern occurrence %s: %s (within a pattern: %s)\n", Show(feature).c_str(),
                Show(pattern).c_str(), Show(inPattern).c_str(), inPattern.IsWithinPatternOccurrence() ? "yes" : "no");
    const KRVTQxQuickLookupIndex key(inPattern, lateral.GetAdditionalDataForQuickLookupIndex());
    std::printf("  quick-lookup key: identifier %s, datum %d, nil GUID\n", Show(key.FeatureIdentifier()).c_str(),
                key.AdditionalData());

    std::printf("\n== GUIDs ==\n");
    PrintGuid("random", KRVTQxGUID());
    std::uint32_t seed = 0;
    KRVTQxGUID::CreateSeed(seed, 5);
    KRVTQxGUID::IncrementSeed(seed);
    const bool wasAlgorithmic = KRVTQxGUID::GetAlgorithmic();
    KRVTQxGUID::SetAlgorithmic(false);
    PrintGuid("seeded, flag off (random)", KRVTQxGUID(seed));
    KRVTQxGUID::SetAlgorithmic(true);
    PrintGuid("seeded, flag on (prefix 5)", KRVTQxGUID(seed));
    KRVTQxGUID::SetAlgorithmic(wasAlgorithmic);
    PrintGuid("name-based, L\"Extrude1\"", KRVTQxGUID(std::wstring(L"Extrude1")));
    PrintGuid("nil", KRVTQxGUID::c_nil);

    std::printf("\n== Order counts: 2nd of 3 edges against a later computation with 6 ==\n");
    const KRVTQxOrderCountData before(2, 3);
    for (std::int32_t order = 1; order <= 6; ++order) {
        const KRVTQxOrderCountData after(order, 6);
        std::printf("  (2, 3) matches (%d, 6): %s\n", order,
                    KRVTQxOrderCountData::Match(before, after, 180) ? "yes" : "no");
    }
    return 0;
}
