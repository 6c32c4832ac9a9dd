/*
 * Moving-least-squares shape functions at one point at a time, built from an owner block.
 * DefinitionDomain picks the covering nodes into arrays sized by the capacity. The weight methods
 * then fill those arrays through the owner, and Shape hands them to the owner's MlsFromWeights
 * with a three-term basis. SetOwner must come before any other call, since each one goes through
 * owner_.
 */
#include "approximation/MlsInterpolant.h"

#include <algorithm>
#include <cmath>

#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "approximation/ShapeFunctions.h"

namespace quarn::approx {

// A negative capacity becomes 0, and every array gets that same length.
MlsInterpolant::MlsInterpolant(int minimumCount, int capacity)
    : minimumCount_(minimumCount),
      capacity_(capacity > 0 ? capacity : 0),
      nodes_(static_cast<std::size_t>(capacity_)),
      w_(nodes_.size()),
      wx_(nodes_.size()),
      wy_(nodes_.size()),
      phi_(nodes_.size()),
      phix_(nodes_.size()),
      phiy_(nodes_.size()) {}

void MlsInterpolant::SetOwner(BlockAnalysis* block) {
    owner_ = block;
    model_ = block->GetModel();
}

// Needed after the owner's model pointer changes, since model_ is only a copy taken by SetOwner.
void MlsInterpolant::RefreshModel() { model_ = owner_->GetModel(); }

Node* MlsInterpolant::GetNode(int k) const { return owner_->GetNode(k); }

int MlsInterpolant::DefinitionDomain(double x, double y) {
    std::fill(nodes_.begin(), nodes_.end(), 0);
    int found = 0;
    const int total = owner_->GetNodeCount();
    for (int k = 0; k < total; ++k) {
        const Node* node = owner_->GetNode(k);
        const double r = std::sqrt((x - node->x) * (x - node->x) + (y - node->y) * (y - node->y));
        // Written as !(r < radius) so that a NaN distance is skipped, as is a node exactly on its
        // radius.
        if (!(r < node->radius)) continue;
        // Once the capacity is full, the next covering node ends the search with success and the
        // later nodes are ignored.
        if (found == capacity_) {
            count_ = capacity_;
            return 1;
        }
        nodes_[static_cast<std::size_t>(found++)] = k;
    }
    if (found < minimumCount_) {
        Reportf("Err: Point (%15.5E,%15.5E) - Nodes in the definition domain (%d) is insufficient.\n", x, y,
                found);
        return 0;
    }
    count_ = found;
    return 1;
}

// The weights cover the count_ nodes of the last successful DefinitionDomain.
void MlsInterpolant::ComputeWeights(double x, double y) {
    owner_->ComputeWeights(x, y, nodes_.data(), count_, w_.data(), wx_.data(), wy_.data());
}

void MlsInterpolant::ComputeWeightsAtNode(const Node& node) {
    owner_->ComputeWeightsAtNode(node, nodes_.data(), count_, w_.data(), wx_.data(), wy_.data());
}

// Offsets are point minus node, with one radius for all n, unlike ComputeWeights, which leaves the
// radii to the owner.
void MlsInterpolant::ComputeWeightsWithRadius(double x, double y, const int* nodes, double radius, double* w,
                                              double* wx, double* wy, int n) const {
    for (int i = 0; i < n; ++i) {
        const Node* node = owner_->GetNode(nodes[i]);
        StraightWeight(x - node->x, y - node->y, radius, w[i], wx[i], wy[i]);
    }
}

int MlsInterpolant::Shape(double x, double y, const Node* at, double* phi, double* phix, double* phiy) {
    if (at)
        ComputeWeightsAtNode(*at);
    else
        ComputeWeights(x, y);
    // The interpolant keeps the basis in absolute coordinates: origin (0, 0).
    return owner_->MlsFromWeights(x, y, 0.0, 0.0, nodes_.data(), count_, w_.data(), wx_.data(), wy_.data(), phi,
                                  phix, phiy, 3, BlockAnalysis::SingularTail::kNothing);
}

int MlsInterpolant::MlsShape(double x, double y) {
    return Shape(x, y, nullptr, phi_.data(), phix_.data(), phiy_.data());
}

int MlsInterpolant::MlsShapeAtNode(const Node& node) {
    return Shape(node.x, node.y, &node, phi_.data(), phix_.data(), phiy_.data());
}

// Null derivative arrays make MlsFromWeights skip the derivative moment matrices.
int MlsInterpolant::MlsValues(double x, double y, double* out) { return Shape(x, y, nullptr, out, nullptr, nullptr); }

int MlsInterpolant::MlsValuesAtNode(const Node& node, double* out) {
    return Shape(node.x, node.y, &node, out, nullptr, nullptr);
}

// profile is indexed by node number, and -1 marks an entry not yet set. For example, with current
// nodes {7, 3, 9}, profile[7] = -1 becomes 3, profile[9] = 2 stays 2, and 3 is returned.
int MlsInterpolant::UpdateProfile(std::vector<int>& profile) const {
    if (count_ < 1) return -1;
    const int smallest = *std::min_element(nodes_.begin(), nodes_.begin() + count_);
    for (int i = 0; i < count_; ++i) {
        int& entry = profile[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(i)])];
        if (entry == -1 || entry > smallest) entry = smallest;
    }
    return smallest;
}

}  // namespace quarn::approx
