/*
 * Gives the leaf values of a recorded call their text, each form with its own brackets or prefix
 * so that kinds stay apart in a log. Composite values are built from the simpler overloads here,
 * and a lookup key also goes back through CallText.
 */
#include "testkit/CallText.h"

#include <cstdio>

namespace tqx_testkit {

std::string PointerText(const void* p) {
    if (p == nullptr) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "@%p", p);
    return text;
}

// Six significant digits: 0.12345678 becomes 0.123457, so doubles that differ only beyond that
// give the same text.
std::string NumberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string ValueText(const KRVTQxEmbeddedName& name) {
    return "name " + std::to_string(name.NameCookie());
}

std::string ValueText(const KRVTQxFeatureId& id) {
    // The no-element value becomes a dash, which keeps (12,-) apart from element zero, (12,0).
    const std::string element =
        id.ArrayElemId() == KRVTQxFeatureId::c_noArrayElem ? "-" : std::to_string(id.ArrayElemId());
    return "(" + std::to_string(id.NodeId()) + "," + element + ")";
}

std::string ValueText(const KRVTQxGUID& guid) {
    if (guid.IsNull()) {
        return "nil";
    }
    wchar_t text[28];
    guid.GetName(text);
    // The wstring overload adds quotes, so a GUID's name can't be mistaken for the bare nil.
    return ValueText(std::wstring(text));
}

std::string ValueText(const KRVTQxQuickLookupIndex& key) {
    return "{" + CallText(key.FeatureIdentifier()) + " " + std::to_string(key.AdditionalData()) + " " +
           ValueText(key.Guid()) + "}";
}

std::string ValueText(const KRVTQxGenTag& tag) {
    return "tag(" + std::to_string(tag.GetProfileNumber()) + "," + std::to_string(tag.GetPathNumber()) + "," +
           std::to_string(tag.GetFlags()) + ")";
}

std::string ValueText(const PdGePoint3d& p) {
    return "(" + NumberText(p.x) + "," + NumberText(p.y) + "," + NumberText(p.z) + ")";
}

std::string ValueText(const PdGeVector3d& v) {
    return "<" + NumberText(v.x) + "," + NumberText(v.y) + "," + NumberText(v.z) + ">";
}

std::string ValueText(const PdGePoint2d& p) {
    return "(" + NumberText(p.x) + "," + NumberText(p.y) + ")";
}

std::string ValueText(const std::wstring& text) {
    std::string s;
    for (const wchar_t c : text) {
        // Keeps the result printable ASCII, one character per wchar_t; quotes and backslashes pass
        // unescaped.
        s += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return "\"" + s + "\"";
}

} // namespace tqx_testkit
