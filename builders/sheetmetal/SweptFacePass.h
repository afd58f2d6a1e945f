#pragma once

#include <functional>

class FACE;
class SweepProgenitor;

// The one pass the sheet-metal builders run over a sweep's new faces: for each face the
// host lists for the operation, its sweep records by type (6 start cap, 7 end cap, 8
// lateral face; others are passed by), then the after-face step. Every step runs inside
// the face's partition; an empty step does nothing.
struct TQxSweptFaceSteps {
    std::function<void(FACE*, const SweepProgenitor&)> cap;
    std::function<void(FACE*, const SweepProgenitor&)> lateral;
    std::function<void(FACE*)> afterFace;
};

void TQxRunSweptFacePass(const void* context, const TQxSweptFaceSteps& steps);
