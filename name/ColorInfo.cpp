/*
 * Makes heap colours of the concrete class chosen by a type number or by an existing colour's
 * kind.
 */
#include "name/ColorInfo.h"

void KRVFFColorInfo::make(unsigned short type, const std::wstring& name, KRVFFColorInfo*& made) {
    made = nullptr;
    if (type == KRVFeatureColor)
        made = new KRVFeatureColorInfo(name);
    else if (type == KRVFaceColor)
        made = new KRVFaceColorInfo(name);
}

void KRVFFColorInfo::make(const KRVFFColorInfo& source, KRVFFColorInfo*& made) {
    KRVFFColorInfo* copy = nullptr;
    if (source.isFeatureColor())
        copy = new KRVFeatureColorInfo;
    else if (source.isFaceColor())
        copy = new KRVFaceColorInfo;
    else
        return;
    copy->Duplicate(source);
    // Assigned only once the copy is filled, so source may be the very colour made points to.
    made = copy;
}
