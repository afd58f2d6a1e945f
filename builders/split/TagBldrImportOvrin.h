#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"
#include "name/GUID.h"
#include "name/OrderCountData.h"

class BODY;
class ENTITY;

// Names the faces of a body the kernel's import brought in from a freeform-surface model.
// Each of a face's import tags (the id text in the source model and a point on the face)
// gives it an import tag attribute of the parsed GUID and (order, count); faces that share
// one id are numbered apart (the attribute's flag) by which of them touches the stored point
// and by their distance from it. The application calls ProcessAnnotatedEntities directly:
// it opens no bracket of its own and tests no scope.
class TQxTagBldrImportOvrin : public KRVTQxTagBuilder {
public:
    explicit TQxTagBldrImportOvrin(const KRVTQ::KRVHVxTaggingScope& scope);

    void ProcessAnnotatedEntities(const void* context) override;

    // The id text: four hexadecimal fields joined by "-", optionally a blank, a decimal
    // order, a blank and a decimal count. Each field is read into 32 bits as a 32-bit
    // reader of unsigned numbers reads it (too large: 0xFFFFFFFF; "-" negates modulo 2^32;
    // no digits: 0), order and count as a 32-bit reader of signed numbers (saturating).
    // False for a null text or fewer than three "-" (nothing written), and for a blank after
    // the fourth field not followed by order, blank and count (the GUID written, the
    // sequence not).
    static bool s_ParseIdString(const char* text, KRVTQxGUID& guid, KRVTQxOrderCountData& sequence);
    // The face is not null and has an import tag attribute.
    static bool s_OvrinTagExist(ENTITY* face);
    // The parsed GUID replaces the one of the first import tag attribute on each face of the
    // body, each face in a bracket of its own (a face whose bracket fails keeps its GUID, the
    // others still change). Nothing for a null text or body, a text that does not parse or a
    // nil GUID.
    static void s_ReplaceUUIDsOnFaceTags(const char* text, BODY* body);
};
