#pragma once

#include <type_traits>

#include "name/TagCallbacksBase.h"

class TQxFeatureDependencyAttrib;
class TQxGenTagAttrib;
class TQxImmediateMatchedAttrib;
class TQxLocalFaceModifierTagAttrib;

// What a forwarder of TagUtil returns when it does not call the service: false, null,
// zero, the origin, empty containers and names, and the unbounded interval of
// tolerance 1e-12.
template <class R>
R TQxNoServiceResult() {
    if constexpr (std::is_same_v<R, PdGeInterval>) {
        return PdGeInterval(1e-12);
    } else if constexpr (!std::is_void_v<R>) {
        return R();
    }
}

// The library's only way to the application's service. set_tag_callbacks installs the
// application's object (the library never deletes it except in delete_tag_callbacks);
// every other member forwards to it by the rule of TQX_TAG_SERVICE_OPERATIONS.
class TagUtil {
public:
    // Stores the pointer (null uninstalls) and returns true; the object installed before
    // is neither deleted nor told.
    static bool set_tag_callbacks(TagCallbacksBase* service);
    static TagCallbacksBase* get_tag_callbacks();
    // Deletes the installed object, if any, and uninstalls it.
    static void delete_tag_callbacks();

#define TQX_FORWARDER(Result, Name, Params, ...) static Result Name Params;
#define TQX_FORWARDER_KEYED(Result, Name, Attrib, attrib) \
    static Result Name(KRVTQxQuickLookupIndex key, Attrib* attrib);
#define TQX_NO_FORWARDER(...)
    TQX_TAG_SERVICE_OPERATIONS(TQX_FORWARDER, TQX_FORWARDER, TQX_FORWARDER_KEYED, TQX_NO_FORWARDER, TQX_NO_FORWARDER,
                               TQX_NO_FORWARDER)
#undef TQX_FORWARDER
#undef TQX_FORWARDER_KEYED
#undef TQX_NO_FORWARDER

    // TagUtil's own operations (defined with the attribute classes they read).
    //
    // Quick-lookup wrappers: the key is the tag's identifier, its extra datum and the
    // nil GUID; a tag with an empty identifier never reaches the service.
    static bool AddToQuickLookUpTable(TQxNameTagAttrib* tag);
    static bool RemoveFromQuickLookUpTable(TQxNameTagAttrib* tag);
    static void GetQuickLookupIndex(const TQxNameTagAttrib* tag, KRVTQxQuickLookupIndex& key);
    // A matched mark's key is its identifier, datum -1 and the nil GUID.
    static bool AddToQuickLookUpTable(TQxMatchedAttrib* mark);
    static bool RemoveFromQuickLookUpTable(TQxMatchedAttrib* mark);

    // Matched marks. lose_MatchedAttrib answers whether `attrib` is a matched mark; with an
    // identifier, the mark goes only when its identifier is that one.
    static bool lose_MatchedAttrib(ENTITY* attrib);
    static bool lose_MatchedAttrib(ENTITY* attrib, KRVTQxFeatureIdentifier id);
    static TQxImmediateMatchedAttrib* FindImmediateMatchedAttrib(ENTITY* entity);
    static KRVTQxEmbeddedName GetNameFromImmediateMatchedAttrib(const TQxImmediateMatchedAttrib* mark);

    // Generated names: a new generated-name tag on the entity inside the kernel's API
    // bracket (null without a service, an entity or on a kernel error), and the switch
    // that keeps generated names off the new pieces of a split.
    static TQxGenTagAttrib* MakeGenTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag);
    static void SetGenTagFlag_SplitDisabled(bool disabled);

    // Loses the entity inside its partition and the kernel's API bracket; a kernel error
    // is raised again after the bracket. Null does nothing.
    static void LoseEntity(ENTITY* entity);

    // Finders: the first (or next) attribute of the tag or name-tag level.
    static TQxTagAttrib* GetTagAttrib(const ENTITY* entity);
    static TQxNameTagAttrib* GetNameTagAttrib(const ENTITY* entity);
    static TQxTagAttrib* GetNextTagAttrib(const ATTRIB* attrib);
    static TQxNameTagAttrib* GetNextNameTagAttrib(const ATTRIB* attrib);
    // The first local-face-modifier tag that hangs on the name tag; null for null.
    static TQxLocalFaceModifierTagAttrib* GetLocalFaceModifier(const TQxNameTagAttrib* tag);

    // Type tests; false for null.
    static bool entity_is_face(const ENTITY* entity);
    static bool entity_is_edge(const ENTITY* entity);
    static bool entity_is_coedge(const ENTITY* entity);
    static bool entity_is_vertex(const ENTITY* entity);
    static bool IsNameTagAttrib(const ENTITY* entity);
    static bool entity_is_MatchedAttribute(const ENTITY* entity);

    // Topology; null (or false) for null.
    static VERTEX* get_start_vertex(EDGE* edge);
    static VERTEX* get_end_vertex(EDGE* edge);
    static VERTEX* get_start_vertex(COEDGE* coedge);
    static VERTEX* get_end_vertex(COEDGE* coedge);
    static COEDGE* get_coedge(EDGE* edge);
    static FACE* get_face(COEDGE* coedge);
    static COEDGE* get_partner_coedge(COEDGE* coedge);
    static bool is_ReverseCoedge(COEDGE* coedge);
    static double get_resabs();

    // Feature dependencies. GetFDA: the entity's dependency attribute; null unless the
    // entity is a face, an edge or a vertex. AddFeatureDependencyInfo adds the node id of
    // the identifier's first feature (inside the entity's partition and the kernel's API
    // bracket, a kernel error raised again), making the attribute when there is none; an
    // empty identifier adds no id. With `onlyNamed`, entities without a name tag are left alone.
    static TQxFeatureDependencyAttrib* GetFDA(ENTITY* entity);
    static void AddFeatureDependencyInfo(ENTITY* entity, const KRVTQxFeatureIdentifier& id, bool onlyNamed);

    // Sets `wrapper` to null before anything else, so callers never read a stale pointer;
    // then the service's answer, false without a service or for a null entity.
    static bool get_ATTRIB_HVX_WrapperEntityProgenitor_data(ENTITY* entity, ENTITY*& wrapper, double& value);
};
