// Small hand-made meshes and analysis files for the kernel tests.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "tests/support/TestSupport.h"

namespace quarn_test {

// A free-standing node at (x, y).
inline quarn::Node NodeAt(double x, double y, int number = 0) {
    quarn::Node n;
    n.x = x;
    n.y = y;
    n.number = number;
    return n;
}

// An nx x ny grid of unit squares, nodes numbered row by row from 1, two counter-clockwise
// triangles per square, one counter-clockwise boundary loop. `tail` follows the cells
// (block count and what comes after it).
inline std::string GridMesh(int nx, int ny, const std::string& tail = "1\n") {
    std::ostringstream s;
    const int n = (nx + 1) * (ny + 1);
    auto id = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
    s << n << " 1 " << 2 * nx * ny << "\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) s << id(i, j) << " " << i << ".0 " << j << ".0\n";
    s << "1 " << 2 * (nx + ny) << "\n";
    int pos = 1;
    for (int i = 0; i < nx; ++i) s << pos++ << " " << id(i, 0) << "\n";
    for (int j = 0; j < ny; ++j) s << pos++ << " " << id(nx, j) << "\n";
    for (int i = nx; i > 0; --i) s << pos++ << " " << id(i, ny) << "\n";
    for (int j = ny; j > 0; --j) s << pos++ << " " << id(0, j) << "\n";
    int c = 1;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = id(i, j), b = id(i + 1, j), cc = id(i + 1, j + 1), d = id(i, j + 1);
            s << c++ << " " << a << " " << b << " " << cc << "\n";
            s << c++ << " " << a << " " << cc << " " << d << "\n";
        }
    s << tail;
    return s.str();
}

// An analysis file with one elastic material and the given condition sections.
inline std::string ElasticAnalysis(const std::string& conditions = "0\n0\n0\n0\n", const std::string& problem = "1 0",
                                   const std::string& gravity = "0\n") {
    return problem + "\n1\nSteel Elastic 2.0e5 0.3 7.8\n" + conditions + gravity;
}

// Writes t.tem and t.in in the current folder and reads them into the model. Returns the
// result of ReadInput; the console text goes into *output when given.
inline int LoadModel(quarn::AnalysisModel& model, const std::string& mesh, const std::string& analysis,
                     std::string* output = nullptr) {
    WriteFile("t.tem", mesh);
    WriteFile("t.in", analysis);
    model.SetBaseName("t.in");
    model.MakeFileNames();
    quarn::ReportCapture report;
    int r = model.ReadInput();
    if (output) *output = report.Text();
    return r;
}

// Reads and sets up; true when both succeed.
inline bool LoadAndSetUp(quarn::AnalysisModel& model, const std::string& mesh, const std::string& analysis,
                         std::string* output = nullptr) {
    std::string out;
    bool ok = LoadModel(model, mesh, analysis, &out) == 1;
    if (ok) {
        quarn::ReportCapture report;
        ok = model.SetUp();
        out += report.Text();
    }
    if (output) *output = out;
    return ok;
}

// A model read from text and set up, with its block bound to it; `prepare` also runs the
// finite-element block driver (extraction, numbering, assembly, elimination).
struct PreparedBlock {
    quarn::AnalysisModel model;
    quarn::BlockAnalysis block;
    bool Load(const std::string& mesh, const std::string& analysis, bool prepare = false) {
        std::string out;
        if (!LoadAndSetUp(model, mesh, analysis, &out)) {
            ADD_FAILURE() << out;
            return false;
        }
        block.SetModel(&model);
        if (prepare) block.Prepare();
        return true;
    }
};

}  // namespace quarn_test
