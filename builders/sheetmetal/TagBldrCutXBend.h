#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"

class ENTITY;
class FACE;

// The faces a cut across a bend makes, named on the application's direct calls; each name
// carries its source's name, reported as used on every call.
class TQxTagBldrCutXBend : public KRVTQxTagBuilder {
public:
    TQxTagBldrCutXBend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& featureId,
                       KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, featureId, nameBuilder) {}

    // Capping type 1 when `bottom`, else 2.
    void TagCappingFace(FACE* face, bool bottom, FACE* source);
    void TagRimFace(FACE* face, ENTITY* source, std::uint32_t profileNumber, std::uint32_t lateralNumber);

    static bool s_TagCappingFace(TQxTagBldrCutXBend* builder, FACE* face, bool bottom, FACE* source) {
        return TQxRunSlot<&TQxTagBldrCutXBend::TagCappingFace>(builder, face, bottom, source);
    }
    static bool s_TagRimFace(TQxTagBldrCutXBend* builder, FACE* face, ENTITY* source, std::uint32_t profileNumber,
                             std::uint32_t lateralNumber) {
        return TQxRunSlot<&TQxTagBldrCutXBend::TagRimFace>(builder, face, source, profileNumber, lateralNumber);
    }

private:
    // The source's name; null without a name builder or source.
    KRVTQxEmbeddedName SourceName(ENTITY* source);
    // The used name, unless null.
    void ReportUsed(const KRVTQxEmbeddedName& name);
};
