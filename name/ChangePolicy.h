#pragma once

#include <utility>

#include "name/Scopes.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/KernelError.h"

// The one way the library runs a change of the model: as one kernel API call, optionally
// inside the partition of an entity (the outer scope, so that it closes also when the
// bracket raises). A failed bracket has rolled its own changes back; interruptions and the
// unrecoverable base error are raised again by the bracket itself. Any other error is, by
// the caller's policy, answered as false or raised again.
enum class TQxOnError {
    eAnswerFalse, // views and creators: the caller gets false (or null)
    eRaiseAgain   // the library's own operations: the error goes on to the caller's bracket
};

template <TQxOnError OnError, class F>
bool TQxRunChange(F&& body) {
    const outcome result = KRV::api_bracket(std::forward<F>(body));
    if constexpr (OnError == TQxOnError::eRaiseAgain)
        raise_if_failed(result);
    return result.ok();
}

template <TQxOnError OnError, class F>
bool TQxRunChangeIn(ENTITY* entity, F&& body) {
    KRVTQxSetActivePartition partition(entity);
    return TQxRunChange<OnError>(std::forward<F>(body));
}
