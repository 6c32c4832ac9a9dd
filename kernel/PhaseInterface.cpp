/*
 * Matches interface nodes by number rather than address; a node joins a phase only when it is
 * listed and the phase is one of the two.
 */
#include "kernel/PhaseInterface.h"

#include "kernel/Node.h"

namespace quarn {

void PhaseInterface::SetBlockFromFirstNode() { block = nodes.ValueAt(0)->block; }

bool PhaseInterface::HasNode(const Node* n) const {
    for (const Node* m : nodes)
        if (m->number == n->number) return true;
    return false;
}

bool PhaseInterface::JoinsPhase(const Node* n, int phase) const {
    return HasNode(n) && (phase == phaseA || phase == phaseB);
}

}  // namespace quarn
