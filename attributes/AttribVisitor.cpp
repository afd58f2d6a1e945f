/*
 * Routes an attribute to a Visit overload through a chain of class tests in which the first match
 * wins. Marks and the contour-roll extent are visited directly, while tags and thread attributes
 * go through their own Accept, which takes the visitor on from there.
 */
#include "attributes/AttribVisitor.h"

#include "attributes/EdgeCurveAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/TagAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "platform/sibling/HvServices.h"

void KRVTQxAttribVisitor::Accept(ENTITY* attribute, KRVTQxAttribVisitor* visitor) {
    if (attribute == nullptr) return;
    // Each cast fixes the Visit overload at compile time, so the test before it must prove the
    // class.
    if (TQxFeatureOrientationAttrib::is_this(attribute))
        visitor->Visit(static_cast<TQxFeatureOrientationAttrib*>(attribute));
    else if (TQxEdgeCurveAttrib::is_this(attribute))
        visitor->Visit(static_cast<TQxEdgeCurveAttrib*>(attribute));
    else if (TQxMatchedAttrib::is_this(attribute))
        visitor->Visit(static_cast<TQxMatchedAttrib*>(attribute));
    else if (attribute->identity(3) == ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE)
        visitor->Visit(static_cast<ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT*>(attribute));
    else if (TQxTagAttrib::is_this(attribute))
        static_cast<TQxTagAttrib*>(attribute)->Accept(visitor);
    else if (TQxThreadAttrib::is_this(attribute))
        static_cast<TQxThreadAttrib*>(attribute)->Accept(visitor);
}
