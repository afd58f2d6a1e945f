#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "name/FeatureId.h"
#include "name/GenTag.h"

class APOINT;
class ATTRIB;
class ATTRIB_GEN_INTEGER;
class ATTRIB_GEN_NAME;
class BODY;
class COEDGE;
class CURVE;
class EDGE;
class ENTITY;
class FACE;
class LOOP;
class PdGePoint3d;
class SURFACE;
class TQxImportOvrinTagAttrib;
class TQxNameTagAttrib;
class TQxFeatureOrientationAttrib;
class TQxNameTagAttrib;
class TQxTagAttrib;
class VERTEX;
class curve;

// Static utilities around naming work: attributes, topology, geometry and ordering. Every
// change runs inside the kernel's API bracket; null arguments answer false, null, -1 or 0.
class KRVTQxNameUtil {
public:
    KRVTQxNameUtil() = delete;

    // ---- naming attributes

    // Without a partition scope, unlike the tag view's member.
    static void PrependFeatureTag(TQxTagAttrib* attrib, const KRVTQxFeatureTag& tag);
    // Whether any leading id was removed (false also when the bracket failed).
    static bool UnPrependFeatureTag(TQxTagAttrib* attrib, const KRVTQxFeatureTag& tag);

    static bool StripAttribs(ENTITY* entity, int level, int type);
    static bool StripTQxAttribs(ENTITY* entity);
    static bool StripAttribsExceptNameTagAttribs(BODY* body);
    static bool LoseEntity(ENTITY* entity);

    // Append the attributes of the faces, then of the edges, then of the vertices; each
    // attribute once, nested attributes not included.
    static bool GetAllAttribs(BODY* body, std::vector<ENTITY*>& attribs);
    static bool GetAllAttribs(int count, FACE** faces, std::vector<ENTITY*>& attribs);
    static bool GetSpecifiedAttribs(FACE* face, int level, int type, std::vector<ENTITY*>& attribs);
    static ATTRIB* GetAttrib(ENTITY* entity);
    static ATTRIB* NextAttrib(ATTRIB* attrib);
    static int GetAttribTQxType();
    static int GetAttribTQxLevel() { return 2; }

    static ATTRIB_GEN_NAME* FindAttribGenName(ENTITY* entity);
    static ATTRIB_GEN_NAME* ToAttribGenName(ENTITY* entity);
    static const char* GetName(ATTRIB_GEN_NAME* attrib);
    static int GetValue(ATTRIB_GEN_INTEGER* attrib);
    // -1 unless the attribute is an integer attribute.
    static int GetValue(ATTRIB_GEN_NAME* attrib);
    static bool EqualValue(ATTRIB_GEN_NAME* a, ATTRIB_GEN_NAME* b);

    // ---- body-split and imported-face names

    // A body-split tag (identifier, body `number`) on the face, handed with `name` to the
    // host's attribute combiner, unless the first body-split tag on `name` already carries
    // `id`. New attributes go to the head of a chain, so that is the newest one. The
    // combiner is what puts the new tag on `name`: with no host service installed (or a
    // null name) nothing does, and every call adds a tag. False for a null face or a failed
    // bracket.
    static bool AddBodySplitTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id, std::uint32_t number,
                                      TQxNameTagAttrib* name);
    static TQxImportOvrinTagAttrib* GetOvrinTag(ENTITY* entity);
    // ---- sheet-metal face predicates (false for null and for anything but a face)

    static bool IsEntityCornerSculptFace(ENTITY* entity);
    // The first flange tag found is the flange's far face.
    static bool IsEntityFlangeFarFace(ENTITY* entity);
    // A flange tag decides by its gen tag's sheet-metal and bend bits; without one, a bend
    // tag by its region and side.
    static bool IsEntityCylindricalBendFace(ENTITY* entity);
    // ---- face-modification names

    // A reversed-face tag (flag true) on the face, then the service's combination of the
    // name with it; an existing reversed-face tag is not looked for. False for a null face
    // or a failed bracket.
    static bool AddReversedFaceTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id, TQxNameTagAttrib* name);
    // Whether a solid has an open edge (a curve, no second coedge) whose chain holds a
    // delete-face or stitch tag.
    static bool IsDeleteFaceOpenSolid(ENTITY* entity);

    // ---- topology and geometry

    static VERTEX* CoEdgeStartVertex(COEDGE* coedge);
    static VERTEX* CoEdgeEndVertex(COEDGE* coedge);
    static COEDGE* CoEdgeOfEdge(EDGE* edge);
    static EDGE* EdgeOfCoEdge(COEDGE* coedge);
    static VERTEX* EdgeStartVertex(EDGE* edge);
    static VERTEX* EdgeEndVertex(EDGE* edge);
    static CURVE* EdgeGeometry(const EDGE* edge);
    static SURFACE* FaceGeometry(FACE* face);
    static APOINT* VertexGeometry(const VERTEX* vertex);
    static LOOP* LoopOfFace(FACE* face);
    static LOOP* LoopOfCoEdge(COEDGE* coedge);
    static COEDGE* LoopStartCoEdge(LOOP* loop);
    static COEDGE* NextCoEdge(COEDGE* coedge);
    static LOOP* NextLoop(LOOP* loop);
    static bool IsCoEdgeSenseForward(COEDGE* coedge);
    static bool IsCoEdgeSenseReversed(COEDGE* coedge);
    static bool IsFace(ENTITY* entity);
    static bool IsEdge(ENTITY* entity);
    static bool IsVertex(ENTITY* entity);
    static FACE* ToFace(ENTITY* entity);
    static EDGE* ToEdge(ENTITY* entity);
    static VERTEX* ToVertex(ENTITY* entity);
    static ENTITY* ToEntity(BODY* body);
    static ENTITY* ToEntity(EDGE* edge);
    static ENTITY* ToEntity(FACE* face);
    static ENTITY* ToEntity(VERTEX* vertex);
    static ENTITY* GetOwner(ENTITY* entity);
    static bool FaceGeometryIsCone(FACE* face);
    // The centre and unit normal of the cone's base ellipse; false (outputs untouched)
    // for a face that is not conical.
    static bool GetConeCenterAndNormal(FACE* face, double& cx, double& cy, double& cz, double& nx, double& ny,
                                       double& nz);
    static bool DeleteCurve(const curve* c);
    static void get_body_faces(BODY* body, std::vector<FACE*>& faces);
    static std::uint64_t get_num_of_faces(BODY* body);
    // A free vertex at the point; null when the bracket fails.
    static VERTEX* MakeVertex(const PdGePoint3d& point);
    // Appends each value's 1-based ascending rank; appends nothing when a value repeats.
    static void GetOrderForDoubleValues(std::vector<double>& values, std::vector<int>& order);

    // ---- debug output on the caller's stream

    static void krv_debug_title(const char* title, FILE* fp);
    static void krv_debug_string(const char* name, const char* value, FILE* fp);
    static void krv_debug_int(const char* name, int value, FILE* fp);
    static void krv_debug_int64(const char* name, std::int64_t value, FILE* fp);
    static void krv_debug_real(const char* name, double value, FILE* fp);
    static void krv_debug_newline(FILE* fp);

    // ---- feature orientation

    // An orientation attribute with the curve on every face of the body but the excluded
    // ones, in one bracket; a curve that no face takes is lost. False for a null body or
    // curve and when the bracket failed (it then changed nothing).
    static bool SetFeatureOrientationCurve(BODY* body, const std::vector<FACE*>& excluded, CURVE* curve);
    // The same inside the caller's bracket, which a kernel error fails (a builder's pass,
    // rolled back whole); nothing for a null body or curve.
    static void GiveFeatureOrientationCurve(BODY* body, const std::vector<FACE*>& excluded, CURVE* curve);
    // Gives the lateral faces of `target` (generated, sweep or first loft tag; lateral, not
    // left or right) a copy of the profile edge's curve whose generated tag has their profile
    // number; straight edges only when asked. Outside any bracket: kernel errors pass on.
    static void SetProfilePositionCurve(BODY* target, BODY* profile, bool useStraightEdges);
    // The same for lofts: faces by the first loft tag's profile number alone; curved
    // edges only when asked.
    static void SetLoftProfilePositionCurve(BODY* target, BODY* profile, bool useCurvedEdges);
    // Null for null.
    static CURVE* GetProfilePostionCurve(TQxFeatureOrientationAttrib* attrib);

    // ---- contour-match marks (each change in one bracket; false for null or a failed bracket)

    // A generated-tag source, unless the entity has a mark already.
    static bool CreateContourMatchAttrib_Gentag(ENTITY* entity, KRVTQxGenTag tag);
    // A trim vertex, unless it has a mark already.
    static bool CreateContourMatchAttrib_Trim(VERTEX* vertex);
    // The body's unmarked vertices, then its unmarked edges, marked as of an extended body.
    static bool CreateContourMatchAttrib_Extend(BODY* body);
    // Loses one mark of each entity (null entries passed by); false for an empty list.
    static bool StripContourMatchAttribs(std::vector<ENTITY*>& entities);
};
