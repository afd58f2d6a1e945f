// Makes a name-based GUID and a feature identifier and prints them, with a kind code
// from the attribute headers.
#include <cstdio>

#include "attributes/NameTagAttrib.h"
#include "name/FeatureId.h"
#include "name/GUID.h"

int main() {
    const KRVTQxGUID guid(std::wstring(L"consumer"));
    wchar_t text[28];
    guid.GetName(text);
    std::printf("GUID ");
    for (const wchar_t* c = text; *c != 0; ++c)
        std::printf("%c", static_cast<char>(*c)); // the text form's alphabet is ASCII
    std::printf("\n");

    const KRVTQxFeatureId ids[] = {{7, KRVTQxFeatureId::c_noArrayElem}, {3, 2}};
    const KRVTQxFeatureIdentifier feature(KRVTQxFeatureTag(std::begin(ids), std::end(ids)));
    std::printf("feature identifier");
    for (const KRVTQxFeatureId& id : feature)
        std::printf(" (%u, %u)", static_cast<unsigned>(id.NodeId()), static_cast<unsigned>(id.ArrayElemId()));
    std::printf("\n");

    // The attribute headers are installed whole, with the tables they include.
    std::printf("base-face kind code %d\n", static_cast<int>(KRVTQ::eBaseTagAttrib));

    // A round trip through the text form shows the library's code, not just its headers, ran.
    KRVTQxGUID back(KRVTQxGUID::eCreateNil);
    return back.SetName(text) && back == guid && !guid.IsNull() ? 0 : 1;
}
