// The nodes shared by two phases.
#pragma once

#include "kernel/RingList.h"

namespace quarn {

class Node;

class PhaseInterface {
public:
    PhaseInterface() = default;
    virtual ~PhaseInterface() = default;
    PhaseInterface(const PhaseInterface&) = default;
    PhaseInterface& operator=(const PhaseInterface&) = default;

    void SetPhases(int a, int b) { phaseA = a; phaseB = b; }
    void AddNode(Node* n) { nodes.Append(n); }
    int GetNodeCount() const { return nodes.Count(); }
    // The list must not be empty.
    void SetBlockFromFirstNode();
    bool HasNode(const Node* n) const;
    bool JoinsPhase(const Node* n, int phase) const;

    int block = 0;
    int phaseA = 0;
    int phaseB = 0;
    RingList<Node*> nodes;
};

}  // namespace quarn
