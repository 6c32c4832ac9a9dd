// The smoothing domain of one field node: the node with a third of every triangle around
// it. Over it the strain is the area-weighted mean of those triangles' constant strains.
#pragma once

#include <vector>

namespace quarn {

class Cell;
class Matrix;
class Node;

// The derivative sums of a domain, one x and one y value per domain node. The caller keeps
// them and hands the same arrays from domain to domain, so that they grow to the largest
// domain once instead of being allocated for every domain.
struct NodeDomainSums {
    std::vector<double> x, y;
};

class NodeDomain {
public:
    NodeDomain() = default;
    virtual ~NodeDomain() = default;
    NodeDomain(const NodeDomain&) = default;
    NodeDomain& operator=(const NodeDomain&) = default;
    NodeDomain(NodeDomain&&) = default;
    NodeDomain& operator=(NodeDomain&&) = default;

    void SetCentreNode(Node* n) { centre_ = n; }
    Node* GetCentreNode() const { return centre_; }
    // 0 for the centre, the 1-based position among the support nodes, or -1.
    int FindNode(const Node* n) const;
    // Append and return the 0-based position; a null pointer appends nothing and gives -1.
    int AddSupportNode(Node* n);
    int AddCell(Cell* c);

    // Support nodes + 1.
    int GetNodeCount() const { return static_cast<int>(support_.size()) + 1; }
    // Model numbers in domain order (the centre, then the support nodes); returns the count.
    int GetNodeNumbers(int* numbers) const;
    const std::vector<Node*>& SupportNodes() const { return support_; }
    const std::vector<Cell*>& Cells() const { return cells_; }

    // Per domain node the x and y derivatives of the cells' shape functions times a third of
    // each cell's area, summed; divided by the centre's nodal area they are the smoothed B.
    void DerivativeSums(NodeDomainSums& sums) const;
    // K = B^T D B x area of the smoothed B into the leading 2n x 2n entries of k (which may
    // be larger); writes the n node numbers.
    void NodeDomainStiffness(const Matrix& d, int* nodes, Matrix& k, NodeDomainSums& sums) const;
    // The centre node's strain set to B u, its stress to D strain. The sums are formed anew,
    // so the recovery does not depend on what the assembly left behind.
    void NodeDomainStrainStress(const Matrix& d, NodeDomainSums& sums) const;
    // |1/2 (sxx exx + syy eyy + sxy gxy)| of the centre node times its nodal area.
    double Energy() const;

    int material = 0;  // never set: the domain's D comes from its cells

private:
    Node* centre_ = nullptr;
    std::vector<Node*> support_;
    std::vector<Cell*> cells_;
};

}  // namespace quarn
