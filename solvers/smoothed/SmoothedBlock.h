// The block driver of the smoothed-domain programs: the kernel's extraction, numbering,
// loads and elimination around a stiffness integrated over smoothing domains instead of
// the triangles. A program's block supplies its domains' profile and assembly.
#pragma once

#include <vector>

#include "kernel/BlockAnalysis.h"
#include "kernel/Matrix.h"

namespace quarn {

class SmoothedBlock : public BlockAnalysis {
public:
    // Extraction (the target node count of the first step three times the kernel's),
    // numbering, block file names, buckets when searched, the domains' profile, skyline,
    // loads, penalty terms for the penalty methods, the domains' stiffness and the
    // elimination of prescribed displacements for the others. False after a message.
    bool PrepareSmoothed();

    double BlockEnergy() const override { return SmoothedBlockEnergy(); }
    // The strain energy summed over the smoothing domains.
    virtual double SmoothedBlockEnergy() const = 0;

protected:
    // ProfileMinNode from the domains (ProfileFromDomains), then their stiffness into the
    // store (AddDomainStiffness).
    virtual void DomainProfile() = 0;
    // False after a message.
    virtual bool AssembleDomains() = 0;

    // The kernel's profile rule over node sets instead of triangles: every node of a set is
    // coupled down to the set's smallest position. `nodes` are model numbers.
    void ClearProfile();
    void CoupleInProfile(const int* nodes, int n);
    // A node that no domain couples keeps a column of its own.
    void FinishProfile();

    // The lower triangle (s <= r) of a domain's 2n x 2n stiffness into the store, at the
    // equations of its n nodes (model numbers, x then y).
    void AddDomainStiffness(const Matrix& k, const int* nodes, int n);

    // D of a domain over `count` cells, holding a third of each: the material's own matrix
    // when the cells share one material, else the cells' matrices weighted by their areas
    // (the exact integral over the domain of its constant strain). The reference stays
    // valid until the next call.
    const Matrix& DomainElasticMatrix(const Cell* const* cells, int count);

private:
    Matrix meanD_ = Matrix(3, 3);
    std::vector<int> equations_;
};

}  // namespace quarn
