#pragma once

#include "platform/kernel/Topology.h"

// A wire's coedges form a chain: the first has no predecessor, the last no successor. When
// the last one ends where the first begins the chain bounds a ring, and walks that go round
// the section read it as one: past the last coedge comes the first and back.

namespace tqx_wire_walk {

// The far end of the chain from `c` along `step`; `c`'s own ring stops the walk.
inline COEDGE* ChainEnd(COEDGE* c, COEDGE* (COEDGE::*step)() const) {
    for (COEDGE* n = (c->*step)(); n != nullptr && n != c; n = (n->*step)())
        if ((n->*step)() == nullptr) return n;
    return c;
}

// Whether the chain running `first` to `last` closes on itself.
inline bool Closes(const COEDGE* first, const COEDGE* last) {
    return first->start() != nullptr && last->end() == first->start();
}

} // namespace tqx_wire_walk

// Whether the wire's chain closes: its last coedge ends on its first coedge's start vertex.
// False for a null wire or one without coedges.
inline bool TQxWireCloses(const WIRE* wire) {
    if (wire == nullptr || wire->coedge() == nullptr) return false;
    COEDGE* any = wire->coedge();
    if (any->next() != nullptr && any->previous() != nullptr && tqx_wire_walk::ChainEnd(any, &COEDGE::next) == any)
        return true; // already linked as a ring
    return tqx_wire_walk::Closes(tqx_wire_walk::ChainEnd(any, &COEDGE::previous),
                                 tqx_wire_walk::ChainEnd(any, &COEDGE::next));
}

// The coedge after `c` round the ring: the chain's next, and past the last coedge of a
// closing chain the first. Null for a null coedge and at a truly open end.
inline COEDGE* TQxRingNext(COEDGE* c) {
    if (c == nullptr || c->next() != nullptr) return c != nullptr ? c->next() : nullptr;
    COEDGE* first = tqx_wire_walk::ChainEnd(c, &COEDGE::previous);
    return tqx_wire_walk::Closes(first, c) ? first : nullptr;
}

// The coedge before `c` round the ring: the chain's previous, and before the first coedge
// of a closing chain the last. Null for a null coedge and at a truly open end.
inline COEDGE* TQxRingPrevious(COEDGE* c) {
    if (c == nullptr || c->previous() != nullptr) return c != nullptr ? c->previous() : nullptr;
    COEDGE* last = tqx_wire_walk::ChainEnd(c, &COEDGE::next);
    return tqx_wire_walk::Closes(c, last) ? last : nullptr;
}
