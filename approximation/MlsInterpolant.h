// Moving-least-squares interpolation with the linear basis as an object of its own: the
// nodes of its owner block whose support covers a point, their weights and shape functions,
// in arrays sized once by a capacity.
#pragma once

#include <vector>

namespace quarn {
class AnalysisModel;
class BlockAnalysis;
class Node;
}  // namespace quarn

namespace quarn::approx {


class MlsInterpolant {
public:
    MlsInterpolant() = default;
    MlsInterpolant(int minimumCount, int capacity);
    virtual ~MlsInterpolant() = default;

    void SetOwner(BlockAnalysis* block);
    void RefreshModel();
    Node* GetNode(int k) const;

    // Collects the owner's nodes whose support radius covers (x, y), in node order, up to
    // the capacity. 1 on success; 0 with a message when fewer than the minimum count cover
    // the point (the stored count then stays as it was).
    int DefinitionDomain(double x, double y);

    void ComputeWeights(double x, double y);
    void ComputeWeightsAtNode(const Node& node);
    // Cubic-spline weights of n given nodes with one common radius, into caller arrays.
    void ComputeWeightsWithRadius(double x, double y, const int* nodes, double radius, double* w, double* wx,
                                  double* wy, int n) const;

    // Shape functions of the current nodes; 1 on success, 0 after a singular moment matrix
    // (message printed, outputs zero).
    int MlsShape(double x, double y);
    int MlsShapeAtNode(const Node& node);
    int MlsValues(double x, double y, double* out);
    int MlsValuesAtNode(const Node& node, double* out);

    // Lowers the profile entry of every current node to the smallest current node number
    // and returns that number; -1 and no change when there are no current nodes.
    int UpdateProfile(std::vector<int>& profile) const;

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    const std::vector<int>& Nodes() const { return nodes_; }
    const std::vector<double>& Weights() const { return w_; }
    const std::vector<double>& WeightsX() const { return wx_; }
    const std::vector<double>& WeightsY() const { return wy_; }
    const std::vector<double>& Phi() const { return phi_; }
    const std::vector<double>& PhiX() const { return phix_; }
    const std::vector<double>& PhiY() const { return phiy_; }

private:
    int Shape(double x, double y, const Node* at, double* phi, double* phix, double* phiy);

    BlockAnalysis* owner_ = nullptr;
    AnalysisModel* model_ = nullptr;
    int minimumCount_ = 0;
    int capacity_ = 0;
    int count_ = 0;
    std::vector<int> nodes_;
    std::vector<double> w_, wx_, wy_;
    std::vector<double> phi_, phix_, phiy_;
};

}  // namespace quarn::approx
