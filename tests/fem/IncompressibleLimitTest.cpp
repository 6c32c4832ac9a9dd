// Poisson's ratio close to 0.5 in plane strain: the elastic matrix grows without bound along
// the volume change while its shear part stays, and within a few units of the last digit of
// 0.5 the shear part is lost to round-off. Such a material is refused by name; one a hair
// further from 0.5 is still analysed.
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

double BlockEnergyOf(const std::string& output) {
    const std::string label = " Block energy: ";
    const std::size_t at = output.find(label);
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + label.size()));
}

}  // namespace

// A jittered 4 x 3 plate of 8 x 6 squares (E 3e7) in plane strain, pulled by 50 along x: the
// energy sigma^2 (1 - nu^2) / (2 E) times the area where nu leaves the matrix regular, else a
// message naming the ratio and the material and no result file.
TEST(IncompressibleLimit, APlaneStrainRatioThatLeavesTheElasticMatrixSingularIsRefused) {
    const struct {
        const char* nu;
        bool solves;
    } cases[] = {
        {"0.3", true},
        {"0.4999999999", true},
        {"0.4999999999999999", false},
        {"0.49999999999999994", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nu);
        ScopedTempDir dir;
        Problem p = PulledRectangle(4.0, 3.0, 8, 6, 50.0, 0.3, 5);
        p.analysis.problemType = 2;
        p.analysis.material = std::string("Rubber Elastic 3.0e7 ") + c.nu + " 1.0";
        ASSERT_TRUE(WriteProblem(p, "plate"));
        const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {"plate.in"}, 120);
        if (c.solves) {
            const double nu = std::stod(c.nu);
            const double energy = 50.0 * 50.0 * (1.0 - nu * nu) / (2.0 * 3.0e7) * 12.0;
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_NEAR(BlockEnergyOf(run.output), energy, 1e-5 * energy) << run.output;
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("Error: file \"plate.in\", line 3: Poisson's ratio ") + c.nu +
                                  " of material 1 \"Rubber\" makes the plane-strain elastic matrix singular in double "
                                  "precision; take it further from 0.5.\n"),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(FileExists("plateFEM.out"));
    }
}
