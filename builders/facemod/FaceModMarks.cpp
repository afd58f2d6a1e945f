/*
 * Puts name marks on faces that a modification changed, and collects the faces an entry stands
 * for. Both marking functions read the face's existing name tag first, then work inside the face's
 * partition and hand that tag and a newly made mark to the same combiner. Nothing is kept between
 * calls: what an earlier call did is read back from the attributes.
 */
#include "builders/facemod/FaceModMarks.h"

#include <algorithm>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/TagBuilder.h"
#include "name/TagUtil.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

TQxNameTagAttrib* TQxMarkAndCombine(FACE* face, const KRVTQxFeatureIdentifier& feature,
                                    const std::function<TQxNameTagAttrib*()>& make) {
    // Looked up before make runs, since the mark it answers is itself a name tag and could be
    // found in place of the old one.
    TQxNameTagAttrib* old = TQxNameTagAttrib::FindOn(face);
    return TQxNameInPartition(face, [&] {
        TQxNameTagAttrib* mark = make();
        if (old != nullptr) {
            TagUtil::AttributeCombinerProcessAttributes(old, mark);
            new TQxFeatureTagAttrib(face, feature);
        }
        return mark;
    });
}

bool TQxToggleReversedMark(KRVTQxTagBuilder& builder, FACE* face, TQxReversedMarkPlace place,
                           TQxOwnReversedMark own) {
    TQxNameTagAttrib* nameTag = TQxNameTagAttrib::FindOn(face);
    if (nameTag == nullptr) return false;
    return TQxNameInPartition(face, [&] {
        TQxReversedFaceTagAttrib* mark = nullptr;
        if (place == TQxReversedMarkPlace::eUnderNameTag) {
            mark = TQxReversedFaceTagAttrib::FindOn(nameTag);
            if (mark != nullptr && !builder.CreatedByTheFeature(mark)) mark = nullptr;
        } else {
            mark = TQxReversedFaceTagAttrib::FindOn(face);
            while (mark != nullptr && !builder.CreatedByTheFeature(mark)) mark = TQxReversedFaceTagAttrib::FindNextOn(mark);
        }
        if (mark != nullptr) {
            // With eFlip a mark made as true turns false on the next call and true on the one
            // after; with eLose the next call removes it and the one after makes a new mark.
            if (own == TQxOwnReversedMark::eLose) mark->lose();
            else mark->SetReversed(!mark->IsReversed());
            return false;
        }
        TagUtil::AttributeCombinerProcessAttributes(nameTag, new TQxReversedFaceTagAttrib(face, builder.get_featureIdentifier(), true));
        return true;
    });
}

std::vector<FACE*> TQxFacesOf(ENTITY* faceOrList) {
    std::vector<FACE*> faces;
    if (!is_face(faceOrList) && !is_EE_LIST(faceOrList)) return faces;
    for (ENTITY* e : ee_list_members(faceOrList))
        if (is_face(e) && std::find(faces.begin(), faces.end(), e) == faces.end()) faces.push_back(static_cast<FACE*>(e));
    return faces;
}
