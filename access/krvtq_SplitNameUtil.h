#pragma once

#include <cstdint>
#include <vector>

#include "access/ViewPattern.h"
#include "attributes/SplitMarkerAttrib.h"

class BODY;
class COEDGE;
class CURVE;
class EDGE;
class FACE;
class PdGePoint3d;
class PdGeVector3d;

// What the application calls around a split by a tool body: it marks the tool body's
// topology, finds marked faces, compares the names of two faces, finds a generated face by
// its profile number and strips the markers. Marking runs inside the given entity's
// partition with one API bracket per entity; the answer is false for null or when a bracket
// failed.
class KRVTQxSplitNameUtil {
public:
    KRVTQxSplitNameUtil() = delete;

    // Every vertex, edge and face gets a tool-body marker, also one that has one already.
    static bool AddToolBodyAttrib(BODY* body);
    // Every vertex and edge gets a sketch-id marker.
    static bool AddEntitySketchIdAttrib(BODY* body, std::uint32_t sketchId);
    // Every vertex, edge (and for a face, face) gets a marker pointing to itself.
    static bool AddOriginalEntityAttrib(FACE* face);
    static bool AddOriginalEntityAttrib(EDGE* edge);
    static bool AddOriginalEntityAttrib(COEDGE* coedge);

    // The body's faces that carry a tool-body marker, in the host's order; `faces` is
    // emptied first (left as it is for a null body).
    static void FindFacesWithToolBodyAttrib(BODY* body, std::vector<FACE*>& faces);
    // The first face whose generated or sweep generated name has the profile number;
    // false, and `face` untouched, when there is none.
    static bool GetLatFace(BODY* body, std::uint32_t number, FACE*& face);
    // Whether the two faces carry equal first names (or both none); false for null.
    static bool IsSplitFaces(FACE* a, FACE* b);

    // The orientation curve of the face's feature-orientation attribute, or null.
    static CURVE* GetFeatureOrientationCurve(FACE* face);
    // A straight line through `point` along `direction`, made by the host, becomes the
    // body's feature-orientation curve (no face excluded). False for null or a failed
    // bracket.
    static bool SetFeatureOrientCurve(BODY* body, const PdGePoint3d& point, const PdGeVector3d& direction);
    // The same line becomes the profile-position curve of the face's feature-orientation
    // attribute. A face without one gets nothing, and no line is made for it. False for
    // null or a failed bracket.
    static bool SetProfilePositionCurve(FACE* face, const PdGePoint3d& point, const PdGeVector3d& direction);

    static void StripToolBodyAttrib(BODY* body) { TQxToolBodyEntityAttrib::Strip(body); }
    static void StripEntitySketchIdAttrib(BODY* body) { TQxEntitySketchIdAttrib::Strip(body); }
    static void StripSplitTopAttrib(BODY* body) { TQxSplitTopologyAttrib::Strip(body); }
    static void StripOriginalEntityAttrib(FACE* face);
    static void StripOriginalEntityAttrib(EDGE* edge);
    // On the coedge's edge.
    static void StripOriginalEntityAttrib(COEDGE* coedge);
    // Tool-body, split-topology and original-topology markers; sketch ids stay.
    static void StripAllToolRelatedAttrib(BODY* body);
};

class KRVTQxToolBodyEntityAttrib_xs
    : public TQxView::Base<KRVTQxToolBodyEntityAttrib_xs, TQxToolBodyEntityAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)

    // A new marker, also on an entity that has one; false for null or a failed bracket.
    static bool CreateToolBodyEntityAttrib(ENTITY* entity);
    static bool HasToolBodyTag(FACE* face) { return face != nullptr && FindLeaf(face) != nullptr; }
    // The marker's strips inside the bracket; false for null or a failed bracket.
    static bool Strip(BODY* body);
    static bool Strip(FACE* face);
};
