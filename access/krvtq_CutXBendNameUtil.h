#pragma once

#include <cstdint>

class FACE;

// What the application asks of a face cut across a bend. Each looks through the
// name-tag levels for the face's first tag of the class.
namespace KRVTQxCutXBendNameUtil {
// False, outputs untouched, for a face without a rim tag.
bool GetCutXBendRimFaceData(const FACE* face, std::uint32_t& profileNumber, std::uint32_t& pathNumber);
bool IsCutXBendBottomFace(const FACE* face);
bool IsCutXBendTopFace(const FACE* face);
bool IsCutXBendRimFace(const FACE* face);
} // namespace KRVTQxCutXBendNameUtil
