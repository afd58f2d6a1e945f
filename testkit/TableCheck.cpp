#include "testkit/TableCheck.h"

#include <algorithm>
#include <functional>

bool TQxTableHolds(const TQxRecordingHost& host, const std::vector<TQxRecordingHost::Entry>& expected) {
    const auto& table = host.Table();
    if (expected.size() != table.size()) return false;
    // Each expected entry found in the table, no table entry found twice: with the sizes
    // equal, the two hold the same entries. The table's key order lets a GUID stand for
    // the rest of a key, so the keys found under it are compared whole.
    std::vector<const void*> found;
    found.reserve(expected.size());
    for (const TQxRecordingHost::Entry& e : expected) {
        const auto [first, last] = table.equal_range(e.first);
        const auto at = std::find_if(first, last, [&](const auto& entry) {
            return entry.second == e.second && entry.first == e.first;
        });
        if (at == last) return false;
        found.push_back(&*at);
    }
    std::sort(found.begin(), found.end(), std::less<const void*>());
    return std::adjacent_find(found.begin(), found.end()) == found.end();
}
