/*
 * Runs the adaptive programs with a refiner chosen through the environment, and reads back what
 * they leave: the binary result file parsed step by step, text mesh files, and figures in the
 * masked console. RunFirstPass joins RunAdaptive and ReadAdaptiveResults to get one stored pass,
 * which StrainEnergy can then evaluate. BlockBytes and StepBytes give the same record sizes the
 * reader walks, so they must change together with it.
 */
#include "tests/support/AdaptiveResults.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "tests/support/TestSupport.h"

namespace quarn_test {

// A node's result is 8 doubles (64 bytes), and a point's is a 4-byte state and 13 doubles (108
// bytes); 3 nodes and 3 points give 192 + 324 = 516.
std::size_t BlockBytes(const Step& s) {
    return 64u * static_cast<std::size_t>(s.nodes) + 108u * static_cast<std::size_t>(s.points);
}

// The step starts with 16 bytes of counts, then takes 20 per node, 24 per cell, 16 per segment and
// 28 per point; 3 nodes, 1 cell and 3 points give 16 + 60 + 24 + 84 + 516 = 700.
std::size_t StepBytes(const Step& s) {
    return 16u + 20u * static_cast<std::size_t>(s.nodes) + 24u * static_cast<std::size_t>(s.cells) +
           16u * static_cast<std::size_t>(s.segments) + 28u * static_cast<std::size_t>(s.points) + BlockBytes(s);
}

AdaptiveRunResult RunAdaptive(const std::string& program, const std::string& argument, const std::string& refinerMode,
                              int timeoutSeconds) {
    // These are set before RunProgram copies the environment into the child, and each ScopedEnv
    // restores its old value when the function returns.
    ScopedEnv refiner("QUARN_REFINE",
                      refinerMode == "stand-in" ? BinaryPath("refine") : BinaryPath("quarn_test_refiner"));
    ScopedEnv mode("QUARN_TEST_REFINER", refinerMode);
    ScopedEnv record("QUARN_TEST_REFINER_RECORD", "refiner-called");
    AdaptiveRunResult run;
    run.result = RunProgram(BinaryPath(program), {argument}, timeoutSeconds);
    run.console = MaskTimeStamps(run.result.output);
    return run;
}

Step RunFirstPass(const std::string& program, const std::string& in, std::string* console) {
    const AdaptiveRunResult run = RunAdaptive(program, in, "none");
    if (console) *console = run.console;
    // "case.in" gives "case.out", and a name without a dot keeps all of it.
    const std::string out = in.substr(0, in.rfind('.')) + ".out";
    if (run.result.exitCode != 1 || !FileExists(out)) {
        ADD_FAILURE() << program << " on " << in << ": status " << run.result.exitCode << "\n" << run.console;
        return Step();
    }
    const AdaptiveResults r = ReadAdaptiveResults(out);
    if (!r.valid || r.count != 1) {
        ADD_FAILURE() << program << " on " << in << ": " << r.fault << " (" << r.count << " steps)\n" << run.console;
        return Step();
    }
    return r.steps[0];
}

AdaptiveResults ReadAdaptiveResults(const std::string& path) {
    AdaptiveResults r;
    const std::string bytes = ReadFile(path);
    r.size = bytes.size();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // need() checks that n bytes remain from the cursor, while integer() and real() read and
    // advance without checks of their own.
    std::size_t at = 64;
    auto need = [&](std::size_t n) { return at + n <= bytes.size(); };
    auto integer = [&] {
        const int v = quarn::GetInt32(b + at);
        at += 4;
        return v;
    };
    auto real = [&] {
        const double v = quarn::GetDouble(b + at);
        at += 8;
        return v;
    };
    auto resultBlock = [&](int nodes, int points) {
        StoredBlock block;
        for (int i = 0; i < nodes; ++i) {
            std::array<double, 8> v;
            for (double& d : v) d = real();
            block.nodes.push_back(v);
        }
        for (int i = 0; i < points; ++i) {
            block.pointStates.push_back(integer());
            std::array<double, 13> v;
            for (double& d : v) d = real();
            block.points.push_back(v);
        }
        return block;
    };
    if (bytes.size() < 64 || bytes.compare(0, 20, "{QuarnCenterForTovi}") != 0) {
        r.fault = "no header";
        return r;
    }
    r.count = quarn::GetInt32(b + 20);
    r.increments = quarn::GetInt32(b + 24);
    for (int k = 0; k < r.count; ++k) {
        Step s;
        s.offset = at;
        if (!need(16)) return r.fault = "step " + std::to_string(k) + " missing", r;
        s.nodes = integer(), s.cells = integer(), s.segments = integer(), s.points = integer();
        // One check covers the whole step after its counts, so the record loops below read and
        // skip without checking again.
        const std::size_t size = 20u * s.nodes + 24u * s.cells + 16u * s.segments + 28u * s.points + 64u * s.nodes +
                                 108u * s.points;
        if (!need(size)) return r.fault = "step " + std::to_string(k) + " short", r;
        for (int i = 0; i < s.nodes; ++i) {
            integer();
            const double x = real();
            s.xy.push_back({x, real()});
        }
        for (int i = 0; i < s.cells; ++i) {
            s.cellNodes.push_back({integer(), integer(), integer()});
            at += 12;
        }
        at += 16u * s.segments;
        for (int i = 0; i < s.points; ++i) {
            at += 12;
            const double x = real();
            s.pointXy.push_back({x, real()});
        }
        s.results = resultBlock(s.nodes, s.points);
        s.nodeResults = s.results.nodes;
        r.steps.push_back(s);
    }
    if (r.increments > 0) {
        if (r.steps.empty()) return r.fault = "increments without a step", r;
        const Step& last = r.steps.back();
        for (int k = 0; k < r.increments; ++k) {
            if (!need(64u * last.nodes + 108u * last.points))
                return r.fault = "increment " + std::to_string(k + 1) + " short", r;
            r.incrementBlocks.push_back(resultBlock(last.nodes, last.points));
        }
    }
    // Leftover bytes fail the file: a 740-byte file read only to byte 700 gives "40 bytes after
    // the last block".
    if (at != bytes.size()) return r.fault = std::to_string(bytes.size() - at) + " bytes after the last block", r;
    r.valid = true;
    return r;
}

Step ReadMeshText(const std::string& path) {
    // The tokens are three counts, then node lines (index, x, y), loop lines (a token, a member
    // count, two tokens per member) and cell lines (a token and three 1-based node numbers); t.at
    // throws when they run out.
    const std::vector<std::string> t = Tokens(ReadFile(path));
    std::size_t at = 0;
    auto next = [&] { return t.at(at++); };
    Step s;
    s.nodes = std::stoi(next());
    const int loops = std::stoi(next());
    s.cells = std::stoi(next());
    for (int i = 0; i < s.nodes; ++i) {
        next();
        const double x = std::stod(next());
        s.xy.push_back({x, std::stod(next())});
    }
    for (int l = 0; l < loops; ++l) {
        next();
        at += 2 * static_cast<std::size_t>(std::stoi(next()));
    }
    for (int c = 0; c < s.cells; ++c) {
        next();
        const int a = std::stoi(next()) - 1, b = std::stoi(next()) - 1;
        s.cellNodes.push_back({a, b, std::stoi(next()) - 1});
    }
    return s;
}

std::string StopLinesOf(const std::string& console) {
    const std::string head = "Refinement process is stopped ";
    const std::size_t at = console.find(head);
    if (at == std::string::npos) return "<none>";
    const std::size_t end = console.find("\nEnding Time: ", at);
    // The result ends before the newline that precedes "Ending Time: ", or takes the rest of the
    // console when that line is missing.
    return console.substr(at + head.size(), end == std::string::npos ? std::string::npos : end - at - head.size());
}

double FirstFigure(const std::string& console, const std::string& label) {
    const std::size_t at = console.find(label);
    // strtod gives 0.0 when no number follows, so only a missing label gives -1.
    return at == std::string::npos ? -1.0 : std::strtod(console.c_str() + at + label.size(), nullptr);
}

int StepLines(const std::string& console) {
    int n = 0;
    for (std::size_t at = console.find("Refinement step: "); at != std::string::npos;
         at = console.find("Refinement step: ", at + 1))
        ++n;
    return n;
}

double StrainEnergy(const Step& s) {
    double energy = 0.0;
    for (std::size_t k = 0; k < s.results.points.size(); ++k) {
        // Points come three to a cell in cell order: points 0 to 2 belong to cell 0, and point 4
        // belongs to cell 1.
        const auto& c = s.cellNodes.at(k / 3);
        const auto& a = s.xy.at(static_cast<std::size_t>(c[0]));
        const auto& b = s.xy.at(static_cast<std::size_t>(c[1]));
        const auto& d = s.xy.at(static_cast<std::size_t>(c[2]));
        const double area = 0.5 * std::fabs((b[0] - a[0]) * (d[1] - a[1]) - (d[0] - a[0]) * (b[1] - a[1]));
        const auto& v = s.results.points[k];  // ux, uy, exx, eyy, gxy, sxx, syy, sxy, ...
        // Each point weighs a third of the cell area; with area 0.5 and a product sum of 2, a
        // point adds 0.5 * 2 * 0.5 / 3 = 1/6.
        energy += 0.5 * (v[5] * v[2] + v[6] * v[3] + v[7] * v[4]) * area / 3.0;
    }
    return energy;
}

}  // namespace quarn_test
