#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "name/HostTypes.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ProgenitorRecords.h"

// The loop every builder family shares, so that a family is its handlers:
//  - annotations: each non-null annotation, in list order, goes to the first handler
//    whose class it is (by the class's own identity level); others are passed by;
//  - annotated entities: the host's entities of the given kinds, in host order, each with
//    its progenitor records;
//  - naming: a handler's change of an entity runs inside that entity's partition.
// The entry point's bracket is around all of it (KRVTQxTagBuilder).

template <class Builder>
struct TQxAnnotationHandler {
    int level;
    int type;
    std::function<void(Builder&, ANNOTATION*)> run;
};

// A handler for the annotations of class A: `member(A*)` of the builder.
template <class A, class Builder>
TQxAnnotationHandler<Builder> TQxOn(void (Builder::*member)(A*)) {
    return {A::c_level, A::c_type, [member](Builder& b, ANNOTATION* a) { (b.*member)(static_cast<A*>(a)); }};
}
// The same with a handler of the test's or family's choosing.
template <class A, class Builder, class F>
TQxAnnotationHandler<Builder> TQxOn(F&& f) {
    return {A::c_level, A::c_type,
            [f = std::forward<F>(f)](Builder& b, ANNOTATION* a) { f(b, static_cast<A*>(a)); }};
}

template <class Builder>
void TQxDispatchAnnotations(Builder& builder, const std::vector<ENTITY*>& annotations,
                            const std::vector<TQxAnnotationHandler<Builder>>& handlers) {
    for (ENTITY* e : annotations) {
        if (e == nullptr || e->identity(1) != ANNOTATION_TYPE) continue;
        auto* annotation = static_cast<ANNOTATION*>(e);
        for (const TQxAnnotationHandler<Builder>& h : handlers)
            if (annotation->identity(h.level) == h.type) {
                h.run(builder, annotation);
                break;
            }
    }
}

// f(entity, records) for each entity the host lists for the operation, in host order;
// the records as the host gives them (elements may be null).
template <class F>
void TQxForEachAnnotatedEntity(const void* context, KRVEAnnoEntityType kinds, F&& f) {
    std::vector<ENTITY*> entities;
    if (!TagUtil::GetAnnotatedEntities(context, kinds, entities)) return;
    for (ENTITY* entity : entities) {
        if (entity == nullptr) continue;
        std::vector<void*> records;
        TagUtil::GetProgenitors(context, entity, records);
        f(entity, records);
    }
}

// f(record) for each record of class R among `records`, in order.
template <class R, class F>
void TQxForEachRecordOf(const std::vector<void*>& records, F&& f) {
    for (void* r : records)
        if (R* typed = r != nullptr ? progenitor_cast<R>(r) : nullptr) f(typed);
}

// Runs `f` with the entity's partition active: where every attribute a builder makes on
// the entity is made.
template <class F>
decltype(auto) TQxNameInPartition(ENTITY* entity, F&& f) {
    KRVTQxSetActivePartition partition(entity);
    return std::forward<F>(f)();
}
