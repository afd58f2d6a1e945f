// A tour of the library's main path, printed step by step.
#include <cstdio>

#include "name/EmbeddedName.h"

int main() {
    std::printf("== Embedded names ==\n");
    KRVTQxEmbeddedName a(3), b(7);
    std::printf("select(%u, %u) keeps %u\n", a.NameCookie(), b.NameCookie(),
                a.Select(b) == KRVTQxMergeSelector::eSelectThis ? a.NameCookie() : b.NameCookie());
    return 0;
}
