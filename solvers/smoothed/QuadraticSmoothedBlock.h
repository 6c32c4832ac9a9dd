// The block of the point-interpolation edge-smoothed analysis. Its shape functions are built
// on up to six nodes a triangle, so their derivatives vary inside a triangle: a domain's
// smoothed derivatives are taken from the shape values at Gauss points on the domain's
// boundary (the divergence theorem). The assembly leaves them in the block's derivative
// cache (".dm", ".dfx", ".dfy", one record per edge domain), from which the strains are
// recovered once the displacements are known.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "approximation/EdgeDomain.h"
#include "kernel/Matrix.h"
#include "solvers/smoothed/EdgeSmoothedBlock.h"

namespace quarn {

class QuadraticSmoothedBlock : public EdgeSmoothedBlock {
public:
    // Two Gauss points on each side of a domain's boundary: exact for the boundary integral
    // of a linear field, and of a quadratic one along the straight sides.
    static constexpr int kPointsPerSide = 2;

    // ProfileMinNode from every domain's node list (DomainNodeList).
    void EdgeDomainProfile();
    // Every domain's smoothed derivatives from its boundary points, its stiffness A_d B^T D B
    // into the store and its record into the derivative cache. False after a message: the
    // cache cannot be written, or a point has no shape values.
    bool AssembleEdgeDomains();
    // Every domain's strain (B u) and stress (D strain) from the derivative cache, set. Each
    // record must be the one this model's domain would write (its node count and block-local
    // numbers) and every file must end after the last: the cache lies in the current folder,
    // where another run can replace it between the assembly and the recovery. False after a
    // message naming the file.
    bool ReadEdgeDomainCache();
    // The recovery, the nodal means (BuildNodeEdgeLists), then the text result file with the
    // kernel's columns. False after a message.
    bool WriteMessageFile();

    // The derivative cache's files: the block name with ".dm", "" (no values file), ".dfx",
    // ".dfy".
    std::array<std::string, 4> EdgeDomainCacheNames() const;

    // The domain's nodes (model numbers): the first cell's support list, then the entries of
    // the second cell's list that the first's does not hold. Its order is that of the
    // domain's stiffness and cache record.
    void DomainNodeList(const EdgeDomain& e, std::vector<int>& nodes) const;

    // The most nodes a point's support holds in this program; the assembly's size limit.
    virtual int SupportCapacity() const { return 6; }

protected:
    void DomainProfile() override { EdgeDomainProfile(); }
    bool AssembleDomains() override { return AssembleEdgeDomains(); }
    // The strains wait for the text results, which read them from the cache.
    bool RecoverFromSolution() override { return true; }

    // Block-local numbers of the point's support: its cell's list in order, at most
    // SupportCapacity() nodes. False after a message when fewer than the basis size.
    virtual bool FindSupportNodesOfGaussPoint(const BoundaryPoint& p, int* nodes, int& count);
    // Shape values at the point over its support; the support may be reordered and shortened
    // (count). False after a message.
    virtual bool PointValues(const BoundaryPoint& p, int* nodes, int& count, double* phi);
    // The message of a support smaller than the basis; always false.
    bool InsufficientSupport(const BoundaryPoint& p, int count) const;

private:
    // Scratch of one domain and one point, kept between domains.
    std::vector<int> domainNodes_, local_, support_;
    std::vector<double> bx_, by_, phi_;
    std::vector<BoundaryPoint> points_;
    Matrix domainStiffness_;
};

}  // namespace quarn
