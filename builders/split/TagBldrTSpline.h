#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"
#include "platform/kernel/TSplineTracking.h"

class BODY;
class FACE;

// Face-map records in the tracking's order: face number, then the lower bounds of the first
// and second ranges, then their upper bounds. Bounds within 1e-11 of each other count as
// equal (a precedes b when b > a + 1e-11); the first difference decides.
struct TQxTSplineFaceMapLess {
    bool operator()(const ZOV_QUERY::t_spline_face_map& a, const ZOV_QUERY::t_spline_face_map& b) const;
};

// Carries names across a rebuild of a body from a T-spline surface: the faces of the two
// bodies whose tracking records are equal are paired, and each face of the second body
// whose pairing is unambiguous gets a copy of its counterpart's name.
class TQxTagBldrTSpline : public KRVTQxTagBuilder {
public:
    TQxTagBldrTSpline(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                      std::uint32_t startNumber, bool flag);
    TQxTagBldrTSpline(const TQxTagBldrTSpline&) = default;
    TQxTagBldrTSpline& operator=(const TQxTagBldrTSpline&) = default;

    // No naming here: the work is s_ProcessAnnotatedEntities below.
    void ProcessAnnotatedEntities(const void* context) override;

    using KRVTQxTagBuilder::s_ProcessAnnotatedEntities;
    // The names of the first body's faces onto their counterparts in the second body, each
    // copy in a bracket of its own (the application calls this directly). False for a null
    // builder, for a counterpart without a name tag, for a copy that failed and for a face
    // whose counterparts are several faces besides a record without one; the copies made
    // stay. The context and the surfaces are not read.
    static bool s_ProcessAnnotatedEntities(TQxTagBldrTSpline* builder, const void* context, BODY* first,
                                           const void* firstSurface, BODY* second, const void* secondSurface);
    // The face's first generated name has an empty identifier, and so has `feature`.
    static bool s_TSplineTagExist(FACE* face, const KRVTQxFeatureIdentifier& feature);

    // Kept for the application; no operation here reads them.
    std::uint32_t GetStartNumber() const { return m_startNumber; }
    bool GetFlag() const { return m_flag; }

private:
    std::uint32_t m_startNumber;
    bool m_flag;
};
