#include "access/SplitTagViews.h"

#include <cmath>

namespace {

double Distance(const KRVTQxTrimProgenitorId& p, const KRVTQxTrimProgenitorId& q) {
    return std::hypot(p.GetUParameter() - q.GetUParameter(), p.GetVParameter() - q.GetVParameter());
}

} // namespace

bool KRVTQxTrimTagAttrib_xs::FirstCloserToNameThanSecond(const std::vector<KRVTQxTrimProgenitorId>& a,
                                                        const std::vector<KRVTQxTrimProgenitorId>& b,
                                                        const std::vector<KRVTQxTrimProgenitorId>& c) {
    // A shorter list has no point to compare with: no answer rather than a read past it.
    if (b.size() < a.size() || c.size() < a.size()) return false;
    double toB = 0.0, toC = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        toB += Distance(b[i], a[i]);
        toC += Distance(c[i], a[i]);
    }
    return toC > toB;
}
