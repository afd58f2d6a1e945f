/*
 * Sets the boundary between the naming library and its host application: one macro table of
 * operations, expanded at the end into an abstract class. A call goes from the library through
 * TagUtil to the installed object, and answers come back as return values or through references to
 * the caller's variables. The expansion here uses a row's result, name and parameters; the
 * argument and guard lists matter to the forwarders. The host's object has to be installed before
 * a forwarded call can reach it. Library and host must be built from the same table, or their
 * virtual calls will not match.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "name/EmbeddedName.h"
#include "name/FeatureId.h"
#include "name/GUID.h"
#include "name/GenTag.h"
#include "name/HostTypes.h"
#include "name/OrderCount.h"
#include "name/QuickLookupIndex.h"
#include "platform/geometry/PdGeInterval.h"
#include "platform/geometry/PdGeMatrix3d.h"
#include "platform/geometry/PdGePoint2d.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeTol.h"
#include "platform/geometry/PdGeVector3d.h"

// Forward declarations are enough for the kernel types because the table handles them as pointers,
// references to pointers, or vectors of pointers. They do not show which type derives from which,
// so a source file that passes a FACE* where an ENTITY* is expected must include the complete
// class first; otherwise the conversion does not compile.
class ENTITY;
// FindShellOperationOriginalFaceAttrib is the operation that returns this type. Its entity is
// guarded, so a null entity gives the same substitute result as having no service. Operations that
// list attributes, such as findGenericAttributesOnEntity, put them in a vector of ENTITY* instead,
// and a caller must convert each element itself.
class ATTRIB;
// A null body is treated differently from row to row. get_wire, StripNonWeldAttribs and
// disambiguate_two_points_on_traversals guard it, so the service is not called. get_centroid_box
// has an empty guard list, so its implementation receives the null and must deal with it. Read the
// last list of a row before relying on the forwarder to stop a null.
class BODY;
// Where a row has two faces, the guard list tells whether both are checked. get_adjacent_face
// stops on a null edge or a null face, while find_common_edges and the face form of
// ComputesPriorTo hand both faces over unchecked. An implementation of those must accept null, or
// its callers must rule it out beforehand.
class FACE;
// get_all_loops guards its entity, unlike get_all_faces, get_all_edges, get_all_coedges and
// get_all_vertices, which pass a null on. When the guard stops the call, nothing touches the
// caller's vector: if it held two loops before, it still holds those two afterwards. A caller that
// reuses a vector must therefore clear it first, since the void result does not report the skipped
// call.
class LOOP;
// coedge_start_position returns a point by value and has no separate success flag. For a null
// coedge the forwarder returns TQxNoServiceResult<PdGePoint3d>(), which the caller cannot tell
// from a real position by the return type alone, so check the coedge before the call when that
// difference matters.
class COEDGE;
// edge_param_position has two forms, and the three-argument form guards the edge but not the
// transform pointer. A null transform therefore still reaches the service, and its implementation
// must handle that case. edge_mid_position and param_range_edge guard nothing, so there even a
// null edge arrives at the implementation.
class EDGE;
// get_position passes a null vertex on, while get_edges_from_vertex and
// get_ordered_faces_on_vertex stop at one. In the last of these four outputs are filled by
// reference (faces, count, types and runs), and a stopped call leaves all four as the caller had
// them. Give count a value before the call rather than reading it uninitialised afterwards.
class VERTEX;
class WIRE;
// make_point goes from the kernel's point object to a PdGePoint3d returned by value, so the caller
// gets coordinates of its own and not a pointer into the model.
class APOINT;
// find_point_perp is overloaded on CURVE* and SURFACE* with the same second parameter, so a bare
// nullptr as the first argument is ambiguous and needs a typed pointer. The guards differ among
// the curve rows too: param_curve checks its geometry and param_range_curve does not. make_line
// checks the owner, so asking for a line with a null owner never reaches the service.
class CURVE;
// make_circle returns its result through a reference to the caller's pointer and has a void
// result. With no service installed the pointer keeps its earlier value, so set it to null before
// the call and test it afterwards. Unlike make_line, this row does not guard the owner, and a null
// owner is passed to the implementation.
class ELLIPSE;
// This and the lower-case surface below are separate types, told apart by case alone.
// param_surface and find_point_perp take this one, whereas surface_param_range takes the other,
// and a pointer to one cannot stand in for a pointer to the other.
class SURFACE;
// surface_param_range has an empty guard list, so a null equation goes through to the service. Its
// two intervals are outputs: when no service is installed, u and v keep whatever the caller put in
// them.
class surface;
// SortEntitiesByLocationOnSketchPlane takes the plane as a guarded pointer, so a null plane ends
// the call in the forwarder and ranks is left unchanged. The entities vector is a const reference,
// so its element order stays as given and the result comes back in ranks.
class PdGePlane;
// make_cirarc returns a pointer, and for a null edge or a missing service that pointer is
// TQxNoServiceResult<PdGeCircArc3d*>(). Its flag argument is passed on unchanged and has no part
// in the guard.
class PdGeCircArc3d;
namespace KRV {
// The declaration has to sit inside the namespace, because a global transf would be a different
// type and the make_matrix3d row would not find KRV::transf. That row takes it by reference, which
// leaves nothing to test for null. The matrix is an output and is not written when no service is
// installed.
class transf;
}

// The naming attributes the service is told about (declared with the attribute classes).
class TQxMatchedAttrib;
// Rows that take two of these tags do not share one null rule. AttributeCombinerProcessAttributes
// and ProcessDoubleAttributeOnFace need both to be non-null before the service runs.
// ProcessFaceMergeData and ProcessFaceMergeDataWithOrder check neither, so a merge with a tag on
// one side alone can still reach the implementation. FindLeafGrooveWeldTagAttrib works the other
// way round and writes a tag pointer into the caller's variable.
class TQxNameTagAttrib;
class TQxTagAttrib;
// RemoveFromQuickLookUpTable has a one-argument form for this attribute: no key travels with it,
// so the service receives the attribute alone. The mark is not guarded, and a null is passed on.
class TQxDupAttrib;

// Every operation of the application's host service, in the order of its virtual table,
// which is part of the contract with the application. Each row is one of:
//
//   SERVICE(result, name, (parameters), (arguments), (guarded arguments))
//       TagUtil has a forwarder of the same name and signature. It calls the installed
//       service with the arguments unchanged; with no service installed, or with one of
//       the guarded arguments null, it returns TQxNoServiceResult<result>() instead.
//   BRACKETED(...)  the same; the service runs inside the kernel's API bracket.
//   KEYED(result, name, attribute class, attribute parameter)
//       parameters (const KRVTQxQuickLookupIndex& key, attribute class* parameter); the
//       forwarder takes the key by value and does not check the attribute.
//   DIRECT(result, name, (parameters), (arguments))
//       no generated forwarder: the library calls the installed object itself, or TagUtil
//       declares a forwarder of its own (get_ATTRIB_HVX_WrapperEntityProgenitor_data).
//   WRAPPED(result, name, (parameters), (arguments))
//       the quick-lookup calls whose key parts TagUtil's own wrappers build from an
//       attribute; no forwarder of this signature.
//   RESERVED(name)  a position the application's layout keeps; the library never calls it.
//
// get_all_entities(entity, entities) must list the attributes on the entity's topology
// (with those they own) as well as the topology: the marker strips pick their attributes
// from that list.
#define TQX_TAG_SERVICE_OPERATIONS(SERVICE, BRACKETED, KEYED, DIRECT, WRAPPED, RESERVED)                          \
    WRAPPED(bool, AddToQuickLookUpTable, (TQxMatchedAttrib* mark, const KRVTQxFeatureIdentifier& id, std::int32_t datum, const KRVTQxGUID& guid), (mark, id, datum, guid)) \
    WRAPPED(bool, AddToQuickLookUpTable, (TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id, std::int32_t datum, const KRVTQxGUID& guid), (tag, id, datum, guid)) \
    KEYED(bool, AddToQuickLookUpTable, TQxMatchedAttrib, mark)                                                   \
    RESERVED(Reserved1)                                                                                         \
    KEYED(bool, AddToQuickLookUpTable, TQxNameTagAttrib, tag)                                                    \
    RESERVED(Reserved2)                                                                                         \
    WRAPPED(bool, RemoveFromQuickLookUpTable, (TQxMatchedAttrib* mark, const KRVTQxFeatureIdentifier& id, std::int32_t datum, const KRVTQxGUID& guid), (mark, id, datum, guid)) \
    WRAPPED(bool, RemoveFromQuickLookUpTable, (TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id, std::int32_t datum, const KRVTQxGUID& guid), (tag, id, datum, guid)) \
    RESERVED(Reserved3)                                                                                         \
    SERVICE(bool, RemoveFromQuickLookUpTable, (TQxDupAttrib* mark), (mark), ())                                  \
    KEYED(bool, RemoveFromQuickLookUpTable, TQxNameTagAttrib, tag)                                               \
    RESERVED(Reserved4)                                                                                         \
    DIRECT(std::uint32_t, GetFaceMergeMode, (), ())                                                             \
    SERVICE(bool, ProcessFaceMerge, (std::uint32_t namingVersion, TQxNameTagAttrib* tag, ENTITY* other, bool ownerIsDeleted), (namingVersion, tag, other, ownerIsDeleted), ()) \
    SERVICE(bool, ProcessFaceMergeData, (std::uint32_t namingVersion, ENTITY* entity, TQxNameTagAttrib* current, TQxNameTagAttrib* incoming, bool flag), (namingVersion, entity, current, incoming, flag), ()) \
    SERVICE(bool, ProcessFaceMergeDataWithOrder, (std::uint32_t namingVersion, TQxNameTagAttrib* first, TQxNameTagAttrib* second, bool flag), (namingVersion, first, second, flag), ()) \
    SERVICE(bool, AttributeCombinerProcessAttributes, (TQxNameTagAttrib* first, TQxNameTagAttrib* second), (first, second), (first, second)) \
    DIRECT(void*, ActivateEntityPartition, (ENTITY* entity), (entity))                                         \
    DIRECT(void, RestoreActivePartition, (void* token), (token))                                                \
    SERVICE(bool, IsEntityNamable, (ENTITY* entity), (entity), ())                                               \
    SERVICE(bool, RollCallbackDisabled, (), (), ())                                                             \
    SERVICE(bool, SuppressBackups, (), (), ())                                                                  \
    SERVICE(bool, CopyMatchedAttribute, (), (), ())                                                             \
    SERVICE(bool, GUIDSavingSettingIsCurtailed, (), (), ())                                                     \
    SERVICE(void, ReadOutExtendedGuid, (), (), ())                                                              \
    SERVICE(bool, ReadExtendedGUID, (FileInterface* file, KRVTQxExtendedGUID& guid), (file, guid), ())           \
    SERVICE(TQxFaceOrderOperator*, GetFaceMergeFaceOrderOperator, (), (), ())                                   \
    SERVICE(bool, MergeAuxiliaryAttributes, (TQxFaceOrderOperator* order, FACE* face, FACE* otherFace, bool ownerIsDeleted), (order, face, otherFace, ownerIsDeleted), ()) \
    SERVICE(TQxFeatureOrderOperator*, GetFeatureOrderOperator, (TQxFaceOrderOperator* order), (order), ())       \
    DIRECT(bool, MergeEdgesAndVerticesByFeatureOrder, (), ())                                                   \
    DIRECT(bool, MergeVerticesByFeatureOrder, (), ())                                                           \
    DIRECT(bool, MergeByExtendSurfaceTags, (), ())                                                              \
    DIRECT(bool, MoveNameOnUnmatchedMerge, (), ())                                                              \
    SERVICE(bool, ComputesPriorTo, (const TQxFeatureOrderOperator* order, const KRVTQxFeatureTag& a, const KRVTQxFeatureTag& b), (order, a, b), ()) \
    SERVICE(bool, ComputesPriorTo, (const TQxFaceOrderOperator* order, FACE* a, FACE* b), (order, a, b), ())     \
    SERVICE(bool, GetAnnotatedEntities, (const void* context, KRVEAnnoEntityType kinds, std::vector<ENTITY*>& entities), (context, kinds, entities), ()) \
    SERVICE(bool, GetProgenitors, (const void* context, ENTITY* entity, std::vector<void*>& progenitors), (context, entity, progenitors), ()) \
    SERVICE(bool, AddUsedName, (void* nameBuilder, KRVTQxEmbeddedName name), (nameBuilder, name), ())            \
    SERVICE(bool, MakeEmbeddedName, (void* nameBuilder, ENTITY* entity, KRVTQxEmbeddedName& name), (nameBuilder, entity, name), ()) \
    SERVICE(bool, MakeEmbeddedNameWithOccPath, (void* nameBuilder, ENTITY* entity, void* occurrencePath, KRVTQxEmbeddedName& name), (nameBuilder, entity, occurrencePath, name), ()) \
    SERVICE(PdGePoint3d, edge_mid_position, (EDGE* edge, const PdGeMatrix3d* transform), (edge, transform), ())  \
    SERVICE(void, get_all_adjacent_faces, (ENTITY* entity, std::vector<FACE*>& faces), (entity, faces), ())      \
    SERVICE(void, get_manifold_adjacent_faces, (EDGE* edge, FACE*& first, FACE*& second), (edge, first, second), (edge)) \
    SERVICE(void, get_manifold_adjacent_faces, (ENTITY* entity, std::vector<FACE*>& faces), (entity, faces), ()) \
    SERVICE(void, get_all_entities, (ENTITY* entity, std::vector<ENTITY*>& entities), (entity, entities), ())    \
    SERVICE(void, get_all_faces, (ENTITY* entity, std::vector<FACE*>& faces), (entity, faces), ())               \
    SERVICE(void, get_all_edges, (ENTITY* entity, std::vector<EDGE*>& edges), (entity, edges), ())               \
    SERVICE(void, get_all_coedges, (ENTITY* entity, std::vector<COEDGE*>& coedges), (entity, coedges), ())       \
    SERVICE(void, get_all_vertices, (ENTITY* entity, std::vector<VERTEX*>& vertices), (entity, vertices), ())    \
    SERVICE(void, get_all_loops, (ENTITY* entity, std::vector<LOOP*>& loops), (entity, loops), (entity))         \
    SERVICE(void, find_common_edges, (FACE* a, FACE* b, std::vector<EDGE*>& edges), (a, b, edges), ())           \
    SERVICE(FACE*, get_adjacent_face, (EDGE* edge, FACE* face), (edge, face), (edge, face))                      \
    SERVICE(bool, is_point_on_edge, (EDGE* edge, const PdGePoint3d& point, const PdGeTol& tol), (edge, point, tol), (edge)) \
    SERVICE(PdGePoint3d, get_position, (VERTEX* vertex), (vertex), ())                                           \
    SERVICE(PdGePoint2d, param_surface, (SURFACE* geometry, const PdGePoint3d& point, const PdGePoint2d* guess), (geometry, point, guess), (geometry)) \
    SERVICE(void, get_ordered_faces_on_edge, (EDGE* edge, std::vector<FACE*>& faces), (edge, faces), ())         \
    SERVICE(void, get_edges_from_vertex, (VERTEX* vertex, std::vector<EDGE*>& edges), (vertex, edges), (vertex)) \
    SERVICE(PdGePoint3d, find_point_perp, (SURFACE* geometry, PdGePoint3d& point), (geometry, point), (geometry)) \
    SERVICE(PdGePoint3d, find_point_perp, (CURVE* geometry, PdGePoint3d& point), (geometry, point), (geometry))  \
    SERVICE(double, param_curve, (CURVE* geometry, PdGePoint3d& point), (geometry, point), (geometry))           \
    SERVICE(PdGeInterval, param_range_curve, (CURVE* geometry), (geometry), ())                                  \
    SERVICE(void, surface_param_range, (surface* equation, PdGeInterval& u, PdGeInterval& v), (equation, u, v), ()) \
    SERVICE(PdGePoint3d, edge_param_position, (EDGE* edge, double t, PdGeMatrix3d* transform), (edge, t, transform), (edge)) \
    SERVICE(PdGePoint3d, edge_param_position, (EDGE* edge, double t), (edge, t), (edge))                         \
    SERVICE(PdGeInterval, param_range_edge, (EDGE* edge), (edge), ())                                            \
    SERVICE(double, edge_rel_param, (EDGE* edge, PdGePoint3d& point), (edge, point), (edge))                     \
    SERVICE(WIRE*, get_wire, (BODY* body), (body), (body))                                                       \
    SERVICE(PdGePoint3d, get_centroid_box, (BODY* body), (body), ())                                             \
    SERVICE(bool, ray_test_entity, (const PdGePoint3d& from, const PdGeVector3d& direction, double tolerance, int count, ENTITY* target, std::vector<ENTITY*>& hits, std::vector<double>& parameters), (from, direction, tolerance, count, target, hits, parameters), ()) \
    SERVICE(PdGePoint3d, make_point, (APOINT* point), (point), (point))                                          \
    SERVICE(CURVE*, make_line, (const PdGePoint3d& point, const PdGeVector3d& direction, ENTITY* owner), (point, direction, owner), (owner)) \
    SERVICE(void, SetFeatureOrientationCurve, (BODY* body, const std::vector<FACE*>& faces, CURVE* curve), (body, faces, curve), (body)) \
    SERVICE(bool, GetSamplePoint, (FACE* face, PdGePoint3d& point), (face, point), (face))                       \
    SERVICE(KRVTQ_point_face_containment, point_in_face, (const PdGePoint3d& point, FACE* face), (point, face), (face)) \
    SERVICE(PdGeVector3d, face_normal, (FACE* face, const PdGePoint3d& point), (face, point), (face))             \
    SERVICE(bool, ray_test_entities, (const PdGePoint3d& from, const PdGeVector3d& direction, double tolerance, int limit, std::vector<ENTITY*>& targets, std::vector<ENTITY*>& hits, std::vector<double>& parameters), (from, direction, tolerance, limit, targets, hits, parameters), ()) \
    DIRECT(bool, get_ATTRIB_HVX_WrapperEntityProgenitor_data, (ENTITY* entity, ENTITY*& wrapper, double& value), (entity, wrapper, value)) \
    SERVICE(bool, FindFaceTaperTrackingAttrib, (ENTITY* entity, int* index), (entity, index), (entity))           \
    SERVICE(bool, FindPartingLineTaperTrackingAttribSide, (ENTITY* entity, int& side), (entity, side), (entity)) \
    SERVICE(void, remove_no_merge_attribute, (EDGE* edge), (edge), (edge))                                       \
    SERVICE(bool, less_than_loft_tagging_version_2, (std::uint32_t namingVersion), (namingVersion), ())          \
    SERVICE(bool, find_no_combine_attrib, (ENTITY* entity), (entity), (entity))                                  \
    SERVICE(bool, is_unfolded_bend_face_entity, (ENTITY* entity), (entity), (entity))                            \
    SERVICE(void, set_no_combine_attrib, (std::vector<ENTITY*>& entities, const bool& value), (entities, value), ()) \
    SERVICE(void, set_refoldedpunchface_attrib, (FACE* face), (face), (face))                                    \
    SERVICE(BODY*, get_body, (FACE* face), (face), (face))                                                       \
    SERVICE(KRVTQxEmbeddedName, GetEdgeEmbeddedName, (void* edgeContext), (edgeContext), (edgeContext))          \
    SERVICE(void, SetEdgeEmbeddedName, (void* edgeContext, KRVTQxEmbeddedName name), (edgeContext, name), ())    \
    SERVICE(void, ProcessDoubleAttributeOnFace, (std::uint32_t namingVersion, TQxNameTagAttrib* kept, TQxNameTagAttrib* dropped, bool flag), (namingVersion, kept, dropped, flag), (kept, dropped)) \
    SERVICE(std::vector<KRVTQxLoftedFlangeOrderedGenTag>, CreateLoftedFlangeGenTags, (const void* skinProgenitor, ENTITY* entity, const void* annotations, void* region, void* intervalTable, std::uint64_t count, void* firstProgenitor, std::uint64_t firstCount), (skinProgenitor, entity, annotations, region, intervalTable, count, firstProgenitor, firstCount), (annotations)) \
    SERVICE(void, SetComputeStage, (void* context, TaperReblendComputeStage stage), (context, stage), (context)) \
    SERVICE(void, ProcessSubFeatures, (void* context, TaperReblendComputeStage stage), (context, stage), (context)) \
    SERVICE(bool, DebugLevelLow, (), (), ())                                                                    \
    SERVICE(void, add_no_merge_attribute, (ENTITY* entity), (entity), (entity))                                  \
    SERVICE(bool, get_ATTRIB_HVX_WorkPlaneFace_data, (ENTITY* entity, std::uint32_t& number), (entity, number), ()) \
    SERVICE(bool, is_in_same_partition, (ENTITY* a, ENTITY* b), (a, b), ())                                      \
    SERVICE(void, copy_entity, (ENTITY* entity, ENTITY*& copy, ENTITY* owner), (entity, copy, owner), (entity))  \
    SERVICE(bool, copy_single_ent, (ENTITY* entity, ENTITY*& copy, const PdGeMatrix3d& transform, ENTITY* owner), (entity, copy, transform, owner), (entity)) \
    SERVICE(KRVTQxFeatureIdentifier, GetOwnerFeature, (FACE* face), (face), (face))                              \
    SERVICE(bool, PrependFeatureIdToNameTag, (bool flag, KRVTQxFeatureIdentifier id, ENTITY* entity), (flag, id, entity), (entity)) \
    SERVICE(void, ATTRIB_HVX_SMFaceTacking_GetNonUniqueFaces, (const std::vector<ENTITY*>& in, std::vector<ENTITY*>& out), (in, out), ()) \
    SERVICE(bool, ATTRIB_HVX_SMFaceTacking_IsUnique, (ENTITY* entity), (entity), (entity))                       \
    SERVICE(void, StripQTOnEntities, (std::vector<ENTITY*>& entities), (entities), ())                           \
    SERVICE(void, ATTRIB_HVX_SMFaceTacking_Reset, (), (), ())                                                   \
    SERVICE(std::uint32_t, ATTRIB_HVX_SMFaceTacking_GetIndex, (ENTITY* entity), (entity), (entity))              \
    SERVICE(void, ATTRIB_HVX_SMFaceTacking_SetUniqueness, (ENTITY* entity, bool unique, std::uint32_t index), (entity, unique, index), ()) \
    SERVICE(bool, is_PlanarFace, (ENTITY* entity), (entity), (entity))                                           \
    SERVICE(PdGeVector3d, plane_normal, (FACE* face), (face), (face))                                            \
    SERVICE(void, make_circle, (PdGePoint3d center, PdGeVector3d normal, PdGeVector3d majorAxis, ELLIPSE*& circle, ENTITY* owner), (center, normal, majorAxis, circle, owner), ()) \
    SERVICE(bool, is_IntcurveEdge, (ENTITY* entity), (entity), (entity))                                         \
    SERVICE(void, set_smoothbendedge_attrib, (EDGE* edge, int kind, double value), (edge, kind, value), (edge))  \
    SERVICE(PdGePoint3d, coedge_start_position, (COEDGE* coedge), (coedge), (coedge))                            \
    SERVICE(bool, is_ESMWireEdgeType_NonSide, (EDGE* edge), (edge), (edge))                                      \
    SERVICE(KRVTQ::EBendReliefEdgeType, get_bendreliefedge_attrib_data, (EDGE* edge), (edge), (edge))            \
    SERVICE(int, GetProfileIdFromTagMgrBend, (), (), ())                                                        \
    SERVICE(void, incrementProfileIdInTagMgrBend, (), (), ())                                                   \
    SERVICE(double, GetMatchingEqualityTolerance, (), (), ())                                                   \
    SERVICE(bool, IsEntityCylindricalBendFace, (ENTITY* entity), (entity), (entity))                             \
    SERVICE(bool, IsTaggingCorner, (), (), ())                                                                  \
    SERVICE(ATTRIB*, FindShellOperationOriginalFaceAttrib, (ENTITY* entity), (entity), (entity))                 \
    SERVICE(std::uint32_t, NodeIdToGenTagNumber, (const std::uint32_t& nodeId), (nodeId), ())                    \
    SERVICE(bool, IsLateralGrooveWeldFace, (FACE* face), (face), (face))                                         \
    SERVICE(bool, IsLateralGrooveWeldEdge, (EDGE* edge), (edge), (edge))                                         \
    SERVICE(bool, FindLeafGrooveWeldTagAttrib, (ENTITY* entity, TQxNameTagAttrib*& tag), (entity, tag), (entity)) \
    SERVICE(KRVTQxGenTag, GetGenTagBySketchTable, (void* sketchTable, KRVTQxEmbeddedNameVecH& names, const std::vector<std::uint32_t>& counters, int entityKind, int profileIndex), (sketchTable, names, counters, entityKind, profileIndex), (sketchTable)) \
    SERVICE(void, findGenericAttributesOnEntity, (ENTITY* entity, std::vector<ENTITY*>& attributes), (entity, attributes), (entity)) \
    SERVICE(bool, CreateGenericIntAttribute, (ENTITY* entity, char* name, int value), (entity, name, value), (entity)) \
    SERVICE(void, StripNonWeldAttribs, (BODY* body, int level1, int type1, int level2, int type2), (body, level1, type1, level2, type2), (body)) \
    SERVICE(bool, IsLateralFace, (FACE* face), (face), (face))                                                   \
    SERVICE(char*, getComponentName, (int component), (component), ())                                           \
    SERVICE(bool, is_ParentOrEqualFeatureAttrib, (const KRVTQxFeatureTag& parent, KRVTQxFeatureTag& feature), (parent, feature), ()) \
    SERVICE(bool, is_WireBody, (ENTITY* entity), (entity), (entity))                                             \
    SERVICE(void, BugAlertBox, (const wchar_t* message, bool flag, const wchar_t* title), (message, flag, title), (message)) \
    SERVICE(bool, is_StronglyConicalFace, (FACE* face), (face), (face))                                          \
    SERVICE(bool, is_CircularEdge, (EDGE* edge), (edge), (edge))                                                 \
    SERVICE(PdGeCircArc3d*, make_cirarc, (EDGE* edge, int flag), (edge, flag), (edge))                           \
    SERVICE(bool, get_ordered_faces_on_vertex, (VERTEX* vertex, std::vector<FACE*>& faces, int& count, std::vector<KRVTQ::KRVVertexFaceListType>& types, std::vector<int>& runs), (vertex, faces, count, types, runs), (vertex)) \
    SERVICE(bool, disambiguate_two_points_on_traversals, (const PdGePoint3d& a, const PdGePoint3d& b, BODY* body, const PdGePoint3d& first, const PdGePoint3d& second, bool& aFacesStart), (a, b, body, first, second, aFacesStart), (body)) \
    SERVICE(bool, SortEntitiesByLocationOnSketchPlane, (const PdGePlane* plane, const std::vector<ENTITY*>& entities, std::vector<int>& ranks), (plane, entities, ranks), (plane)) \
    SERVICE(bool, GetKeyFromEntity, (void* context, ENTITY* entity, std::uint32_t* length, unsigned char** bytes), (context, entity, length, bytes), (entity)) \
    SERVICE(bool, dump_entity_for_WeldFace, (ENTITY* entity, int level), (entity, level), (entity))              \
    SERVICE(std::wstring, GetCustomThreadDesignation, (const std::wstring& designation, const std::wstring& family), (designation, family), ()) \
    SERVICE(std::wstring, GetThreadFamilyName, (const std::wstring& designation), (designation), ())             \
    BRACKETED(bool, MakeFaceName, (void* context, FACE* face), (context, face), (context, face))                 \
    BRACKETED(bool, MakeEdgeName, (void* context, EDGE* edge), (context, edge), (context, edge))                 \
    BRACKETED(bool, MakeVertexName, (void* context, VERTEX* vertex), (context, vertex), (context, vertex))       \
    SERVICE(bool, check_thread_replace_geom, (ENTITY* a, ENTITY* b), (a, b), (a, b))                             \
    SERVICE(bool, make_matrix3d, (const KRV::transf& transform, PdGeMatrix3d& matrix), (transform, matrix), ())

// The application's service: everything that depends on its feature model. The
// application implements every operation and installs its object with
// TagUtil::set_tag_callbacks; the library reaches it only through TagUtil.
class TagCallbacksBase {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it is
    // asked for again here. Without it, a host class whose constructor does not name this base
    // would fail to compile. The pure operations mean that it can run just as part of constructing
    // a derived object.
    TagCallbacksBase() = default;
    TagCallbacksBase(const TagCallbacksBase&) = default;
    // The class has no data members, so this copies no state. It is not virtual either: assigning
    // through two TagCallbacksBase references leaves the host objects' own members as they were.
    TagCallbacksBase& operator=(const TagCallbacksBase&) = default;
    // Being virtual lets a host object be deleted through a TagCallbacksBase pointer with its own
    // destructor run first. It is also declared ahead of the operations, so moving it below them
    // would shift their positions in the virtual table.
    virtual ~TagCallbacksBase();

// Each parameter list comes in its own parentheses, so its commas do not split it and it can be
// pasted straight after the name. The trailing dots absorb what the class does not need: two lists
// from SERVICE and BRACKETED, one from DIRECT and WRAPPED. For example, the get_wire row becomes
// "virtual WIRE* get_wire (BODY* body) = 0;". The result type has no such protection, so one with
// a bare comma, like a two-argument template, would be cut in two and needs an alias.
#define TQX_PURE(Result, Name, Params, ...) virtual Result Name Params = 0;
// Attrib is the class and attrib the parameter name, told apart by case. The row with
// TQxMatchedAttrib and mark gives AddToQuickLookUpTable(const KRVTQxQuickLookupIndex& key,
// TQxMatchedAttrib* mark). The forwarder holds the key by value, so this reference ends with the
// call, and an implementation that wants to keep the key must copy it.
#define TQX_PURE_KEYED(Result, Name, Attrib, attrib) \
    virtual Result Name(const KRVTQxQuickLookupIndex& key, Attrib* attrib) = 0;
// A reserved position is pure as well, so the host must override it before its class can be
// instantiated, even though the body is not called. The names must differ, since two members with
// the same name and no parameters would be a redeclaration. Reserved1 holds the place between the
// two keyed AddToQuickLookUpTable rows; deleting it would move the operations after it.
#define TQX_PURE_RESERVED(Name) virtual void Name() = 0;
    // The macros are matched by position: service, bracketed, keyed, direct, wrapped, reserved.
    // Four of the six are TQX_PURE because the difference between those kinds lies in how the
    // library calls them, not in what the host implements. Changing a row from SERVICE to
    // BRACKETED therefore leaves this class as it is, while adding, removing or reordering rows
    // changes the interface and requires the host to be rebuilt with it.
    TQX_TAG_SERVICE_OPERATIONS(TQX_PURE, TQX_PURE, TQX_PURE_KEYED, TQX_PURE, TQX_PURE, TQX_PURE_RESERVED)
#undef TQX_PURE
#undef TQX_PURE_KEYED
#undef TQX_PURE_RESERVED
};
