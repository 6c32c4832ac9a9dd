// The matrix inversion choices and the moving-least-squares forms of the bucket-search
// element-free Galerkin block.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Codes.h"
#include "kernel/Matrix.h"
#include "kernel/Reporter.h"
#include "solvers/efg/BucketEfgBlock.h"

using namespace quarn;

namespace {

Matrix FromRows(const std::vector<std::vector<double>>& rows) {
    Matrix m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 0; i < m.Rows(); ++i)
        for (int j = 0; j < m.Cols(); ++j) m[i][j] = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    return m;
}

std::vector<double> Values(const Matrix& m) { return std::vector<double>(m.Data(), m.Data() + m.Rows() * m.Cols()); }

// Largest entry of |a b - I|.
double IdentityDefect(const Matrix& a, const Matrix& b) {
    const Matrix p = a * b;
    double worst = 0.0;
    for (int i = 0; i < p.Rows(); ++i)
        for (int j = 0; j < p.Cols(); ++j) worst = std::fmax(worst, std::fabs(p[i][j] - (i == j ? 1.0 : 0.0)));
    return worst;
}

const char kNotInvertible[] = "Error: not invertible\n";

}  // namespace

TEST(MatrixInverse, ChoosesTheMethodAndReportsAFailedPivot) {
    // expected: the inverse, or empty when the inversion must refuse the matrix.
    struct Case {
        const char* what;
        std::vector<std::vector<double>> a;
        int method;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"1 x 1, symmetric", {{4.0}}, 1, {0.25}},
        {"1 x 1, pivoting", {{4.0}}, 0, {0.25}},
        {"1 x 1, any other method pivots", {{-8.0}}, 7, {-0.125}},
        // The pivoting method swaps the rows and the columns back; the symmetric method
        // meets the zero pivot at once.
        {"permutation, pivoting", {{0.0, 1.0}, {1.0, 0.0}}, 0, {0.0, 1.0, 1.0, 0.0}},
        {"permutation, symmetric", {{0.0, 1.0}, {1.0, 0.0}}, 1, {}},
        // 1 + 1e-17 rounds to 1, 1 + 1e-15 does not.
        {"pivot 1e-17, symmetric", {{1e-17}}, 1, {}},
        {"pivot 1e-17, pivoting", {{1e-17}}, 0, {}},
        {"pivot 1e-15, symmetric", {{1e-15}}, 1, {1.0 / 1e-15}},
        {"pivot 1e-15, pivoting", {{1e-15}}, 0, {1.0 / 1e-15}},
        {"rank one, zero pivot in the second sweep", {{1.0, 1.0}, {1.0, 1.0}}, 1, {}},
        {"singular 2 x 2, pivoting", {{1.0, 2.0}, {2.0, 4.0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Matrix a = FromRows(c.a);
        ReportCapture capture;
        bool ok = !c.expected.empty();
        const Matrix inverse = a.MatrixInverse(c.method, &ok);
        EXPECT_EQ(ok, !c.expected.empty());
        EXPECT_EQ(Values(a), Values(FromRows(c.a))) << "the operand is left as it was";
        EXPECT_EQ(inverse.Rows(), a.Rows());
        EXPECT_EQ(inverse.Cols(), a.Cols());
        if (c.expected.empty()) {
            EXPECT_EQ(capture.Text(), kNotInvertible);
            EXPECT_EQ(Values(inverse), std::vector<double>(c.a.size() * c.a.size(), 0.0));
        } else {
            EXPECT_EQ(capture.Text(), "");
            EXPECT_EQ(Values(inverse), c.expected);
        }
    }
}

TEST(MatrixInverse, SymmetricAndPivotingAgreeOnAMomentMatrix) {
    // The moment matrix of the linear basis over four weighted nodes: positive definite.
    const Matrix a = FromRows({{2.0, 0.3, -0.1}, {0.3, 0.6, 0.05}, {-0.1, 0.05, 0.45}});
    bool okSymmetric = false, okPivot = false;
    const Matrix symmetric = a.InverseSymmetric(&okSymmetric);
    const Matrix pivot = a.InverseFullPivot(&okPivot);
    ASSERT_TRUE(okSymmetric);
    ASSERT_TRUE(okPivot);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(symmetric[i][j], pivot[i][j], 1e-14 * std::fabs(pivot[i][j])) << i << ", " << j;
            EXPECT_EQ(symmetric[i][j], symmetric[j][i]) << i << ", " << j;
        }
    EXPECT_LT(IdentityDefect(a, symmetric), 1e-14);

    // Only the lower triangle is read: garbage above the diagonal changes nothing.
    Matrix lower = a;
    lower[0][1] = 1e6;
    lower[0][2] = -3.0;
    lower[1][2] = std::nan("");
    EXPECT_EQ(Values(lower.MatrixInverse(1)), Values(symmetric));
}

TEST(MatrixInverse, PivotingUndoesRowAndColumnExchangesOfAGeneralMatrix) {
    // The largest entries sit off the diagonal, so every step exchanges rows and columns.
    const Matrix a = FromRows({{0.5, 9.0, 1.0, -2.0}, {-7.0, 1.0, 0.25, 3.0}, {2.0, -1.0, 0.1, 8.5}, {1.0, 0.0, 6.0, 1.0}});
    bool ok = false;
    const Matrix inverse = a.InverseFullPivot(&ok);
    ASSERT_TRUE(ok);
    EXPECT_LT(IdentityDefect(a, inverse), 1e-14);
    EXPECT_LT(IdentityDefect(inverse, a), 1e-14);
}

namespace {

// Scattered nodes in and around the unit square, radius 0.9: the points below see most of
// them, and a few lie beyond their radius.
const std::vector<std::array<double, 2>> kCloud = {
    {0.02, 0.05}, {0.48, 0.01}, {0.97, 0.04}, {0.11, 0.52}, {0.55, 0.47}, {0.93, 0.58}, {0.04, 0.96},
    {0.51, 0.93}, {0.99, 0.97}, {0.27, 0.29}, {0.76, 0.23}, {0.31, 0.74}, {0.72, 0.78}, {1.45, 1.6},
};
constexpr double kRadius = 0.9;

void FillModel(AnalysisModel& model, const std::vector<std::array<double, 2>>& points, int searchMode) {
    model.Nodes.assign(points.size(), Node());
    for (std::size_t i = 0; i < points.size(); ++i) {
        Node& n = model.Nodes[i];
        n.number = static_cast<int>(i);
        n.x = points[i][0];
        n.y = points[i][1];
        n.radius = kRadius;
    }
    model.NodeCount = static_cast<int>(points.size());
    model.BlockTable.assign(1, BlockTableRow());
    model.BlockTable[0].name = "Block1";
    model.MaxNodes = 200;
    model.MinNodes = 3;
    model.SearchMode = searchMode;
    // Scaled weights would reach the nodes beyond their radius through twice the farthest
    // distance: the block must not take them.
    model.RadiusScale = 2.0;
}

// The program's block beside the kernel's block on the same nodes. The kernel's forms take
// the plain weights under the bucket search; the program's block takes them under either mode.
struct TwoBlocks {
    AnalysisModel efgModel, kernelModel;
    BucketEfgBlock efg;
    BlockAnalysis kernel;

    explicit TwoBlocks(const std::vector<std::array<double, 2>>& points) {
        FillModel(efgModel, points, SearchModes::kCandidateLists);
        FillModel(kernelModel, points, SearchModes::kBucketRadius);
        efg.SetModel(&efgModel);
        efg.ExtractBlock();
        kernel.SetModel(&kernelModel);
        kernel.ExtractBlock();
    }
};

struct Shape {
    std::vector<double> phi, phix, phiy;
    int status = -1;
    explicit Shape(std::size_t n) : phi(n, 7.0), phix(n, 7.0), phiy(n, 7.0) {}
};

std::vector<int> AllNodes(int n) {
    std::vector<int> nodes(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) nodes[static_cast<std::size_t>(k)] = k;
    return nodes;
}

}  // namespace

TEST(BucketEfgMls, EqualsTheKernelsPlainWeightFormsAndReproducesItsBasis) {
    TwoBlocks blocks(kCloud);
    const int n = static_cast<int>(kCloud.size());
    const std::vector<int> nodes = AllNodes(n);
    const std::size_t size = nodes.size();
    // Points inside, on a node, and towards a corner, at the node forms through node 4 and 9.
    struct Where { double x, y; int node; };
    const Where places[] = {{0.4, 0.6, -1}, {0.27, 0.29, -1}, {0.85, 0.15, -1}, {0.0, 0.0, 4}, {0.0, 0.0, 9}};
    for (int m : {3, 6}) {
        for (const Where& p : places) {
            SCOPED_TRACE("m = " + std::to_string(m) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                         ") node " + std::to_string(p.node));
            Shape mine(size), theirs(size), values(size), kernelValues(size);
            double x = p.x, y = p.y;
            if (p.node >= 0) {
                mine.status = blocks.efg.MlsShapeAtNode(*blocks.efg.GetNode(p.node), nodes.data(), n, mine.phi.data(),
                                                        mine.phix.data(), mine.phiy.data(), m);
                theirs.status = blocks.kernel.MlsShapeAtNode(*blocks.kernel.GetNode(p.node), nodes.data(), n,
                                                             theirs.phi.data(), theirs.phix.data(), theirs.phiy.data(), m);
                x = blocks.efg.GetNode(p.node)->x;
                y = blocks.efg.GetNode(p.node)->y;
            } else {
                mine.status = blocks.efg.MlsShapeAtPoint(x, y, nodes.data(), n, mine.phi.data(), mine.phix.data(),
                                                         mine.phiy.data(), m);
                theirs.status = blocks.kernel.MlsShapeAtPoint(x, y, nodes.data(), n, theirs.phi.data(),
                                                              theirs.phix.data(), theirs.phiy.data(), m);
                values.status = blocks.efg.MlsValuesAtPoint(x, y, nodes.data(), n, values.phi.data(), m);
                kernelValues.status = blocks.kernel.MlsValuesAtPoint(x, y, nodes.data(), n, kernelValues.phi.data(), m);
                ASSERT_EQ(values.status, 1);
                ASSERT_EQ(kernelValues.status, 1);
            }
            ASSERT_EQ(mine.status, 1);
            ASSERT_EQ(theirs.status, 1);
            for (std::size_t i = 0; i < size; ++i) {
                EXPECT_NEAR(mine.phi[i], theirs.phi[i], 1e-12) << "node " << i;
                EXPECT_NEAR(mine.phix[i], theirs.phix[i], 1e-12) << "node " << i;
                EXPECT_NEAR(mine.phiy[i], theirs.phiy[i], 1e-12) << "node " << i;
                if (p.node < 0) {
                    EXPECT_EQ(values.phi[i], mine.phi[i]) << "node " << i;
                    EXPECT_NEAR(values.phi[i], kernelValues.phi[i], 1e-12) << "node " << i;
                }
            }
            EXPECT_EQ(mine.phi[size - 1], 0.0) << "the node beyond its radius has no weight";

            // Every term of the basis is reproduced with its derivatives: for m = 3 the
            // values sum to 1 and give x and y, the derivatives sum to 0 and
            // sum phi_x x_I = 1.
            std::vector<double> term(static_cast<std::size_t>(m)), sum(term.size(), 0.0), sumX(term.size(), 0.0),
                sumY(term.size(), 0.0), exact(term.size()), exactX(term.size()), exactY(term.size());
            for (std::size_t i = 0; i < size; ++i) {
                BlockAnalysis::PolynomialBasis(kCloud[i][0], kCloud[i][1], m, term.data());
                for (std::size_t k = 0; k < term.size(); ++k) {
                    sum[k] += mine.phi[i] * term[k];
                    sumX[k] += mine.phix[i] * term[k];
                    sumY[k] += mine.phiy[i] * term[k];
                }
            }
            BlockAnalysis::PolynomialBasis(x, y, m, exact.data());
            BlockAnalysis::PolynomialBasisDx(x, y, m, exactX.data());
            BlockAnalysis::PolynomialBasisDy(x, y, m, exactY.data());
            for (std::size_t k = 0; k < term.size(); ++k) {
                EXPECT_NEAR(sum[k], exact[k], 1e-12) << "term " << k;
                EXPECT_NEAR(sumX[k], exactX[k], 1e-12) << "term " << k;
                EXPECT_NEAR(sumY[k], exactY[k], 1e-12) << "term " << k;
            }
        }
    }
}

TEST(BucketEfgMls, SingularMomentMatrixFailsWithZeroedOutputs) {
    // Nodes on one line leave the linear basis's moment matrix singular; no basis term
    // leaves none at all.
    TwoBlocks blocks({{0.0, 0.0}, {0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1.0, 1.0}});
    const std::vector<int> nodes = AllNodes(5);
    for (int m : {3, 0}) {
        SCOPED_TRACE("m = " + std::to_string(m));
        Shape point(5), at(5), values(5);
        // With a basis, the reason follows: the five nodes lie on one line.
        auto report = [m](const char* point) {
            return m < 1 ? std::string(kNotInvertible)
                         : std::string(kNotInvertible) + "Error: the support of the point " + point +
                               " holds 5 nodes with a weight, and they lie on one line; cells much longer than wide "
                               "leave such supports: refine across them.\n";
        };
        ReportCapture capture;
        EXPECT_EQ(blocks.efg.MlsShapeAtPoint(0.4, 0.4, nodes.data(), 5, point.phi.data(), point.phix.data(),
                                             point.phiy.data(), m),
                  0);
        EXPECT_EQ(capture.Take(), report("(0.4, 0.4)"));
        EXPECT_EQ(blocks.efg.MlsShapeAtNode(*blocks.efg.GetNode(2), nodes.data(), 5, at.phi.data(), at.phix.data(),
                                            at.phiy.data(), m),
                  0);
        EXPECT_EQ(capture.Take(), report("(0.5, 0.5)"));
        EXPECT_EQ(blocks.efg.MlsValuesAtPoint(0.4, 0.4, nodes.data(), 5, values.phi.data(), m), 0);
        EXPECT_EQ(capture.Take(), report("(0.4, 0.4)"));
        const std::vector<double> zeros(5, 0.0);
        for (const Shape* s : {&point, &at}) {
            EXPECT_EQ(s->phi, zeros);
            EXPECT_EQ(s->phix, zeros);
            EXPECT_EQ(s->phiy, zeros);
        }
        EXPECT_EQ(values.phi, zeros);
        EXPECT_EQ(values.phix, std::vector<double>(5, 7.0)) << "the value form writes no derivatives";
    }
}
