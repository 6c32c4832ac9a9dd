/*
 * Helpers for tests that run the adaptive solver programs against a refiner and check what they
 * leave. RunAdaptive sets the environment the test refiner reads, runs a solver binary and keeps
 * its console with time stamps masked. ScopedEnv puts each variable back when the run returns.
 * ReadAdaptiveResults walks the binary result file step by step, using StepBytes to check that
 * each step fits before reading it. ReadMeshText reads a text mesh into the same Step shape so the
 * two can be compared.
 */
#include "tests/solvers/AdaptiveRunSupport.h"

#include <cstdlib>

#include "kernel/BinaryIO.h"

namespace quarn_test {

// Keeps any earlier value so the destructor can restore it; a variable that was unset before is
// unset again rather than left empty.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (hadOld_)
        setenv(name_, old_.c_str(), 1);
    else
        unsetenv(name_);
}

// Each node takes 20 bytes (an int and two doubles) plus 64 bytes of results (eight doubles), and
// each cell takes 24 bytes (three ints and 12 skipped bytes); for 3 nodes and 1 cell this gives 16
// + 60 + 24 + 192 = 292.
long StepBytes(int nodes, int cells, int segments, int points) {
    return 16L + 20L * nodes + 24L * cells + 16L * segments + 28L * points + 64L * nodes + 108L * points;
}

AdaptiveResults ReadAdaptiveResults(const std::string& path) {
    AdaptiveResults r;
    const std::string bytes = ReadFile(path);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = kResultHeaderBytes;
    // integer and real advance without checking, so each step is tested whole with need before any
    // of it is read.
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
    if (bytes.size() < kResultHeaderBytes || bytes.compare(0, 20, "{QuarnCenterForTovi}") != 0) {
        r.fault = "no header";
        return r;
    }
    // The step count follows directly after the 20-byte marker.
    r.count = quarn::GetInt32(b + 20);
    for (int k = 0; k < r.count; ++k) {
        Step s;
        if (!need(16)) return r.fault = "step " + std::to_string(k) + " missing", r;
        s.nodes = integer(), s.cells = integer(), s.segments = integer(), s.points = integer();
        const std::size_t size = static_cast<std::size_t>(StepBytes(s.nodes, s.cells, s.segments, s.points)) - 16u;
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
        at += 16u * s.segments + 28u * s.points;
        for (int i = 0; i < s.nodes; ++i) {
            std::array<double, 8> v;
            for (double& d : v) d = real();
            s.nodeResults.push_back(v);
        }
        at += 108u * s.points;
        r.steps.push_back(s);
    }
    // Bytes left after the last step make the file invalid even when every step read.
    if (at != bytes.size()) return r.fault = std::to_string(bytes.size() - at) + " bytes after the last step", r;
    r.valid = true;
    return r;
}

Step ReadMeshText(const std::string& path) {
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
        // Each loop is a leading token, a member count and two tokens per member, all skipped;
        // t.at throws if the file ends early.
        at += 2 * static_cast<std::size_t>(std::stoi(next()));
    }
    for (int c = 0; c < s.cells; ++c) {
        next();
        // Vertices are 1-based in the file and stored 0-based.
        const int a = std::stoi(next()) - 1, b = std::stoi(next()) - 1;
        s.cellNodes.push_back({a, b, std::stoi(next()) - 1});
    }
    return s;
}

AdaptiveRunResult RunAdaptive(const std::string& program, const std::string& argument, const std::string& refinerMode) {
    ScopedEnv refiner("QUARN_REFINE", refinerMode == "stand-in" ? BinaryPath("refine") : BinaryPath("quarn_test_refiner"));
    ScopedEnv mode("QUARN_TEST_REFINER", refinerMode);
    ScopedEnv record("QUARN_TEST_REFINER_RECORD", "refiner-called");
    AdaptiveRunResult run;
    run.result = RunProgram(BinaryPath(program), {argument}, 60);
    run.console = MaskTimeStamps(run.result.output);
    return run;
}

int StepLines(const std::string& console) {
    int n = 0;
    // Searching again from at + 1 counts each occurrence once.
    for (std::size_t at = console.find("Refinement step: "); at != std::string::npos;
         at = console.find("Refinement step: ", at + 1))
        ++n;
    return n;
}

}  // namespace quarn_test
