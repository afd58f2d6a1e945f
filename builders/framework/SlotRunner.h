#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "name/ChangePolicy.h"

class ENTITY;

// A step's answer that is a value (a count, a pointer, ...) comes back beside the
// bracket's outcome. When the bracket did not keep the step, `answer` is the value a
// default-constructed R holds, so a caller never reads what a rolled-back step computed.
template <class R>
struct TQxStepResult {
    bool kept = false;
    R answer{};
};

namespace tqx_slot {

// A step that answers nothing gives the bracket's outcome; one that answers bool gives
// both at once (kept and true), so that a failure the step saw inside a nested bracket of
// its own comes back as a failure; any other answer comes back in a TQxStepResult.
template <class R>
struct Answer {
    static_assert(!std::is_reference_v<R>, "a step answers by value");
    using type = TQxStepResult<R>;
};
template <>
struct Answer<void> {
    using type = bool;
};
template <>
struct Answer<bool> {
    using type = bool;
};

struct NoPartition {};

template <class Builder, class Step, class Partition>
auto Run(Builder* builder, Step& step, Partition partitionOf) {
    using R = std::invoke_result_t<Step&, Builder&>;
    using Out = typename Answer<R>::type;
    if (builder == nullptr) return Out{};
    auto bracket = [&](auto&& body) {
        if constexpr (std::is_same_v<Partition, NoPartition>)
            return TQxRunChange<TQxOnError::eAnswerFalse>(body);
        else
            return TQxRunChangeIn<TQxOnError::eAnswerFalse>(partitionOf(*builder), body);
    };
    if constexpr (std::is_void_v<R>) {
        return bracket([&] { step(*builder); });
    } else if constexpr (std::is_same_v<R, bool>) {
        bool answer = false;
        const bool kept = bracket([&] { answer = step(*builder); });
        return kept && answer;
    } else {
        Out out;
        out.kept = bracket([&] { out.answer = step(*builder); });
        if (!out.kept) out.answer = R{};
        return out;
    }
}

} // namespace tqx_slot

// The bracket of every builder entry point: `step(*builder)` runs as one kernel call (the
// change policy's, errors answered as false; interruptions and the base module's message
// 33 raised again). A null builder answers false (or a result not kept) before the kernel
// is touched. What it answers: see tqx_slot::Answer.
template <class Builder, class Step>
auto TQxRunStep(Builder* builder, Step&& step) {
    return tqx_slot::Run(builder, step, tqx_slot::NoPartition{});
}

// The same inside the partition of the entity `partitionOf(*builder)` names (the outer
// scope, so it closes when the bracket raises).
template <class Builder, class PartitionOf, class Step>
auto TQxRunStepIn(Builder* builder, PartitionOf&& partitionOf, Step&& step) {
    return tqx_slot::Run(builder, step, std::forward<PartitionOf>(partitionOf));
}

// A family's entry point for one of its own slots: `Slot` of the builder, with the
// arguments unchanged (out-parameters included), inside the bracket. A family writes its
// exported static as one line:
//   static bool s_PreTag(TQxTagBldrUnfolder* b, BODY* body) { return TQxRunSlot<&TQxTagBldrUnfolder::PreTag>(b, body); }
template <auto Slot, class Builder, class... Args>
auto TQxRunSlot(Builder* builder, Args&&... args) {
    return TQxRunStep(builder, [&](Builder& b) { return (b.*Slot)(std::forward<Args>(args)...); });
}
