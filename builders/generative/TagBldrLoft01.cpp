#include "attributes/GenTagAttrib.h"
#include "builders/framework/WireWalk.h"
#include "builders/generative/TagBldrLoft.h"
#include "platform/kernel/Topology.h"

// A closing wire is walked as the ring it bounds, so its first vertex is filed once and a
// run across the chain's two ends is one run.
void TQxTagBldrLoft_01::ProcessWireBreakUpData(WIRE* wire) {
    if (wire == nullptr || wire->coedge() == nullptr) return;
    TQxNameInPartition(wire, [&] {
        auto nameOf = [](ENTITY* e) { return TQxGenTagAttrib::FindLeafOn(e); };
        COEDGE* const first = wire->coedge();

        // Back to the first coedge of the run the first one is in.
        COEDGE* start = first;
        for (COEDGE* before = TQxRingPrevious(start); before != nullptr && before != first && before != start;
             before = TQxRingPrevious(start)) {
            const TQxGenTagAttrib* mine = nameOf(start->edge());
            const TQxGenTagAttrib* theirs = nameOf(before->edge());
            if (mine == nullptr || theirs == nullptr) return;
            if (mine->GetGenTag().GetProfileNumber() != theirs->GetGenTag().GetProfileNumber()) break;
            start = before;
        }

        TQxLoftWireBreakupMap map;
        for (COEDGE* c = start; c != nullptr;) {
            if (TQxGenTagAttrib* e = nameOf(c->edge())) AddBreakUpData(map, e, true);
            if (TQxGenTagAttrib* v = nameOf(c->start())) AddBreakUpData(map, v, false);
            COEDGE* next = TQxRingNext(c);
            if (next == nullptr || next == c) {
                if (c->end() != c->start())
                    if (TQxGenTagAttrib* v = nameOf(c->end())) AddBreakUpData(map, v, false);
                break;
            }
            if (next == start) break;
            c = next;
        }

        // An edge group needs two names; a vertex group too, unless edges share its number.
        for (auto& [key, names] : map)
            AddBreakUpData(names, key.isEdge || map.find(TQxLoftWireBreakupKey{key.number, true}) == map.end());
    });
}

void TQxTagBldrLoft_01::AddBreakUpData(TQxLoftWireBreakupMap& map, TQxGenTagAttrib* name, bool isEdge) {
    map[TQxLoftWireBreakupKey{name->GetGenTag().GetProfileNumber(), isEdge}].push_back(name);
}

void TQxTagBldrLoft_01::AddBreakUpData(std::vector<TQxGenTagAttrib*>& names, bool needsTwo) {
    if (needsTwo && names.size() < 2) return;
    const auto n = static_cast<std::int32_t>(names.size());
    for (std::int32_t i = 0; i < n; ++i)
        if (TQxGenTagAttrib* name = names[static_cast<std::size_t>(i)])
            new TQxOrderCountAttrib(name, KRVTQxOrderCountData(i + 1, n));
}
