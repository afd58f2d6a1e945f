#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "name/HostTypes.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/ProgenitorRecords.h"

// The loop every builder family shares, so that a family is its handlers:
//  - annotations: each non-null annotation, in list order, goes to the first handler
//    whose class it is (by the class's own identity level); others are passed by;
//  - annotated entities: the host's entities of the given kinds, in host order, each with
//    its progenitor records;
//  - naming: a handler's change of an entity runs inside that entity's partition.
// The entry point's bracket is around all of it (KRVTQxTagBuilder).

// What an annotation handler answers when it may end the pass early (the weld's edge
// tracking stops mid-list); a handler that answers nothing always goes on.
enum class TQxNext { eGoOn, eStop };

template <class Builder>
struct TQxAnnotationHandler {
    int level;
    int type;
    std::function<TQxNext(Builder&, ANNOTATION*)> run;
};

namespace tqx_loop {
template <class F, class... A>
TQxNext Call(F& f, A&&... a) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, A...>>) {
        f(std::forward<A>(a)...);
        return TQxNext::eGoOn;
    } else {
        return f(std::forward<A>(a)...);
    }
}
} // namespace tqx_loop

// A handler for the annotations of class A: `member(A*)` of the builder, answering
// nothing or TQxNext.
template <class A, class Builder, class R>
TQxAnnotationHandler<Builder> TQxOn(R (Builder::*member)(A*)) {
    return {A::c_level, A::c_type, [member](Builder& b, ANNOTATION* a) {
                auto call = [&] { return (b.*member)(static_cast<A*>(a)); };
                return tqx_loop::Call(call);
            }};
}
// The same with a handler of the test's or family's choosing: f(builder, A*).
template <class A, class Builder, class F>
TQxAnnotationHandler<Builder> TQxOn(F&& f) {
    return {A::c_level, A::c_type, [f = std::forward<F>(f)](Builder& b, ANNOTATION* a) mutable {
                return tqx_loop::Call(f, b, static_cast<A*>(a));
            }};
}

// Each non-null annotation in list order goes to the first handler of its class; the
// walk ends after a handler answers TQxNext::eStop.
template <class Builder>
void TQxDispatchAnnotations(Builder& builder, const std::vector<ENTITY*>& annotations,
                            const std::vector<TQxAnnotationHandler<Builder>>& handlers) {
    for (ENTITY* e : annotations) {
        if (e == nullptr || e->identity(1) != ANNOTATION_TYPE) continue;
        auto* annotation = static_cast<ANNOTATION*>(e);
        for (const TQxAnnotationHandler<Builder>& h : handlers)
            if (annotation->identity(h.level) == h.type) {
                if (h.run(builder, annotation) == TQxNext::eStop) return;
                break;
            }
    }
}

// f(entity, records) for each entity the host lists for the operation that `keep` accepts,
// in host order (the host is asked for no other entity's records); the records as the host
// gives them (elements may be null).
template <class Keep, class F>
void TQxForEachAnnotatedEntity(const void* context, KRVEAnnoEntityType kinds, Keep&& keep, F&& f) {
    std::vector<ENTITY*> entities;
    if (!TagUtil::GetAnnotatedEntities(context, kinds, entities)) return;
    for (ENTITY* entity : entities) {
        if (entity == nullptr || !keep(entity)) continue;
        std::vector<void*> records;
        TagUtil::GetProgenitors(context, entity, records);
        f(entity, records);
    }
}

// The same over every listed entity.
template <class F>
void TQxForEachAnnotatedEntity(const void* context, KRVEAnnoEntityType kinds, F&& f) {
    TQxForEachAnnotatedEntity(context, kinds, [](ENTITY*) { return true; }, std::forward<F>(f));
}

// The record as class R, or null: the class is tested, so a record of another class is
// never read as R.
template <class R>
R* TQxRecordAs(void* record) {
    return record != nullptr ? progenitor_cast<R>(record) : nullptr;
}

// f(record) for each record of class R among `records`, in order.
template <class R, class F>
void TQxForEachRecordOf(const std::vector<void*>& records, F&& f) {
    for (void* r : records)
        if (R* typed = TQxRecordAs<R>(r)) f(typed);
}

// The first record of class R among `records`, or null.
template <class R>
R* TQxFirstRecordOf(const std::vector<void*>& records) {
    for (void* r : records)
        if (R* typed = TQxRecordAs<R>(r)) return typed;
    return nullptr;
}

// The entity's one record, when the host gives exactly one and it is of class R; null
// for none, for several (of any class) and for one of another class.
template <class R>
R* TQxOnlyRecordOf(const std::vector<void*>& records) {
    return records.size() == 1 ? TQxRecordAs<R>(records.front()) : nullptr;
}

// The first record as class R, or null: null for no records, a null first record and a
// first record of another class (later records are not read).
template <class R>
R* TQxFirstRecordAs(const std::vector<void*>& records) {
    return records.empty() ? nullptr : TQxRecordAs<R>(records.front());
}

// Runs `f` with the entity's partition active: where every attribute a builder makes on
// the entity is made.
template <class F>
decltype(auto) TQxNameInPartition(ENTITY* entity, F&& f) {
    KRVTQxSetActivePartition partition(entity);
    return std::forward<F>(f)();
}

// The entity's leaf attributes of the type, listed before a caller loses them (losing one
// while walking the chain would cut the walk).
inline std::vector<ATTRIB*> TQxLeavesOf(const ENTITY* entity, int leafType) {
    std::vector<ATTRIB*> found;
    for (ATTRIB* a = find_leaf_attrib(entity, leafType); a != nullptr; a = find_next_leaf_attrib(a)) found.push_back(a);
    return found;
}

// Calls f on every edge of the entity, then on every vertex (each listed before the first
// call, so f may change their attributes).
template <class F>
void TQxForEdgesThenVertices(ENTITY* entity, F&& f) {
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(entity, edges);
    for (EDGE* e : edges) f(e);
    std::vector<VERTEX*> vertices;
    TagUtil::get_all_vertices(entity, vertices);
    for (VERTEX* v : vertices) f(v);
}
