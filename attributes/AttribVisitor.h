#pragma once

// The library's double-dispatch visitor over naming attributes: one Visit per
// visitable class, each doing nothing here. Each class's Accept calls its base's
// Accept first and then its own Visit; a feature name tag without a Visit of its own
// calls Visit(TQxNameTagAttrib*) a second time (applications' visitors count on that
// double call, so it stays). The stitch tag has no Visit of its own and calls
// Visit(TQxTagAttrib*) only once: a second call made the pattern-occurrence visitor
// prepend its tag twice.

class ENTITY;
// An attribute class of the sibling module.
class ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT;
// Every class of the library's type table.
#define TQX_ATTRIB_TYPE(Class, Type, Parent, Level, Kind, Built) class Class;
#include "attributes/AttribTypes.def"
#undef TQX_ATTRIB_TYPE

// The Visit operations stand in the visitor's own slot order, not the table's.
class KRVTQxAttribVisitor {
public:
    KRVTQxAttribVisitor() = default;
    KRVTQxAttribVisitor(const KRVTQxAttribVisitor&) = default;
    KRVTQxAttribVisitor& operator=(const KRVTQxAttribVisitor&) = default;
    virtual ~KRVTQxAttribVisitor() = default;

    // Hands the attribute to the visitor by its class at level 3: the feature-orientation,
    // edge-curve and matched marks and the sibling module's contour-roll extent directly,
    // tags and thread attributes through their own Accept; anything else (and null) to
    // no Visit. The visitor must not be null.
    static void Accept(ENTITY* attribute, KRVTQxAttribVisitor* visitor);

    virtual void Visit(TQxBaseTagAttrib*) {}
    virtual void Visit(TQxTaperReblendTagAttrib*) {}
    virtual void Visit(TQxBodySplitTagAttrib*) {}
    virtual void Visit(TQxTweakReblendTagAttrib*) {}
    virtual void Visit(TQxThreadAttrib*) {}
    virtual void Visit(ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT*) {}
    virtual void Visit(TQxGrillSplitTagAttrib*) {}
    virtual void Visit(TQxGrillOffsetTagAttrib*) {}
    virtual void Visit(TQxCompositeFeatureTagAttrib*) {}
    virtual void Visit(TQxBPatchTagAttrib*) {}
    virtual void Visit(TQxTrimTagAttrib*) {}
    virtual void Visit(TQxSweepGenTagAttrib*) {}
    virtual void Visit(TQxCutXBendRimFaceTagAttrib*) {}
    virtual void Visit(TQxMoveFaceTagAttrib*) {}
    virtual void Visit(TQxExtBoolTagAttrib*) {}
    virtual void Visit(TQxGapWeldTagAttrib*) {}
    virtual void Visit(TQxCornerTagAttrib*) {}
    virtual void Visit(TQxThickenTagAttrib*) {}
    virtual void Visit(TQxDelFaceTagAttrib*) {}
    virtual void Visit(TQxEmbossBottomFaceTagAttrib*) {}
    virtual void Visit(TQxEmbossRimFaceTagAttrib*) {}
    virtual void Visit(TQxFoldTagAttrib*) {}
    virtual void Visit(TQxSplitFaceTagAttrib*) {}
    virtual void Visit(TQxSplitVertexTagAttrib*) {}
    virtual void Visit(TQxSplitEdgeTagAttrib*) {}
    virtual void Visit(TQxVentTagAttrib*) {}
    virtual void Visit(TQxShadowTaperTagAttrib*) {}
    virtual void Visit(TQxTweakTagAttrib*) {}
    virtual void Visit(TQxVertexBlendTagAttrib*) {}
    virtual void Visit(TQxShellTagAttrib*) {}
    virtual void Visit(TQxOrderedGenTagAttrib*) {}
    virtual void Visit(TQxHoleTagAttrib*) {}
    virtual void Visit(TQxGenTagAttrib*) {}
    virtual void Visit(TQxEntityEntityBlendTagAttrib*) {}
    virtual void Visit(TQxEdgeBlendTagAttrib*) {}
    virtual void Visit(TQxNameTagAttrib*) {}
    virtual void Visit(TQxFeatureTagAttrib*) {}
    virtual void Visit(TQxTagAttrib*) {}
    virtual void Visit(TQxMatchedAttrib*) {}
    virtual void Visit(TQxFeatureOrientationAttrib*) {}
    virtual void Visit(TQxEdgeCurveAttrib*) {}
};
