#pragma once

#include <functional>
#include <vector>

#include "name/FeatureId.h"

class ENTITY;
class FACE;
class KRVTQxTagBuilder;
class TQxNameTagAttrib;

// The marks the face-modification families put on faces they changed (tapers, reblends,
// face edits), written once for all of them.

// The face's new mark, made by `make` inside the face's partition. When the face had a
// name tag before, the application's combiner gets (that tag, the mark) and the face gains
// a feature tag of `feature`. Answers the mark.
TQxNameTagAttrib* TQxMarkAndCombine(FACE* face, const KRVTQxFeatureIdentifier& feature,
                                    const std::function<TQxNameTagAttrib*()>& make);

// Where a family looks for its reversed mark, and what it does with one of its own.
enum class TQxReversedMarkPlace { eUnderNameTag, eOnFace };
enum class TQxOwnReversedMark { eLose, eFlip };

// A face turned over: the builder's own reversed mark where it looks is lost (or flipped),
// the face being turned back; otherwise a reversed mark (true) of the builder's feature is
// made and combined with the face's name tag. A face without a name tag is passed by.
// Under the name tag the one mark hung there is looked at; on the face, the first of the
// face's reversed marks that the builder made. Answers whether a mark was made.
bool TQxToggleReversedMark(KRVTQxTagBuilder& builder, FACE* face, TQxReversedMarkPlace place,
                           TQxOwnReversedMark own);

// The faces of an annotation's entry, each once: the face, or the faces of a list; none for
// anything else (or nothing).
std::vector<FACE*> TQxFacesOf(ENTITY* faceOrList);
