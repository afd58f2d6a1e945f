#pragma once

#include <cstdint>
#include <utility>

#include "builders/framework/SlotRunner.h"

// The body builders' entry points whose slot answers a counter: the slot runs in the bracket
// and the counter goes out after it, only when the bracket kept the names (as the copied
// bodies' builder does). Answers whether it kept them.
template <auto Slot, class Builder, class... Args>
bool TQxRunCountingSlot(Builder* builder, std::uint32_t& counter, Args&&... args) {
    const TQxStepResult<std::uint32_t> result = TQxRunSlot<Slot>(builder, std::forward<Args>(args)...);
    if (result.kept) counter = result.answer;
    return result.kept;
}
