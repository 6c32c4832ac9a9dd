// Bars of plastic steel on meshfree blocks, run through the elastic solution and the
// plastic analysis by hand (so that a hardening slope can be set), and the result file read
// back record by record.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "approximation/PlasticAnalysis.h"
#include "kernel/BinaryIO.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

namespace quarn_test {

// A strip length x height of nx x ny squares, stretched along x: ux = 0 along x = 0 and
// either ux = endDisplacement along x = length (displacement control) or the traction
// endTraction on that side (load control); uy = 0 at the middle of the left side.
struct BarSpec {
    double length = 10.0, height = 1.0;
    int nx = 20, ny = 2;
    int problemType = 1;  // plane stress
    double youngsModulus = 2.0e5, poissonRatio = 0.0, yieldStress = 250.0;
    double endDisplacement = 0.08125;
    double endTraction = 0.0;  // used instead of the displacement when above 0
    // The cells left of x = elasticBelow are an elastic second material (phase 2); 0: none.
    double elasticBelow = 0.0;

    int Node(int i, int j) const { return quarn_gen::GridIndex(nx, i, j); }

    std::string MeshText() const {
        const quarn_gen::PlaneMesh mesh = quarn_gen::RectangleMesh(length, height, nx, ny);
        if (!(elasticBelow > 0.0)) return mesh.TemText();
        std::vector<int> plastic, elastic;
        for (std::size_t c = 0; c < mesh.cells.size(); ++c) {
            double cx = 0.0;
            for (int v : mesh.cells[c]) cx += mesh.nodes[static_cast<std::size_t>(v)][0] / 3.0;
            (cx < elasticBelow ? elastic : plastic).push_back(static_cast<int>(c) + 1);
        }
        std::ostringstream s;
        s << mesh.TemText() << "2\n1 " << plastic.size() << " 1\n";
        for (int c : plastic) s << c << "\n";
        s << "2 " << elastic.size() << " 2\n";
        for (int c : elastic) s << c << "\n";
        // The nodes on the interface, bottom to top.
        const int i = static_cast<int>(std::lround(elasticBelow / (length / nx)));
        s << "1\n1 " << ny + 1 << " 1 2\n";
        for (int j = 0; j <= ny; ++j) s << Node(i, j) + 1 << "\n";
        return s.str();
    }

    std::string AnalysisText() const {
        quarn_gen::AnalysisSpec a;
        a.problemType = problemType;
        std::ostringstream m;
        m.precision(17);
        m << "Steel Plastic " << youngsModulus << " " << poissonRatio << " 7.8 " << yieldStress;
        if (elasticBelow > 0.0) m << "\nSoft Elastic " << youngsModulus << " " << poissonRatio << " 7.8";
        a.material = m.str();
        quarn_gen::AnalysisSpec::Line left{1, {}}, right{1, {}};
        for (int j = ny; j >= 0; --j) left.rows.push_back({Node(0, j), 1, 0.0, 0.0});
        if (endTraction > 0.0) {
            std::vector<quarn_gen::LoadRow> rows;
            for (int j = 0; j <= ny; ++j) rows.push_back({Node(nx, j), endTraction, 0.0});
            a.loadLines.push_back(rows);
            a.fixedLines = {left};
        } else {
            for (int j = 0; j <= ny; ++j) right.rows.push_back({Node(nx, j), 1, endDisplacement, 0.0});
            a.fixedLines = {right, left};
        }
        a.fixedNodes.push_back({Node(0, ny / 2), 2, 0.0, 0.0});
        std::string text = a.InText();
        // The generator writes one material; the elastic one follows the plastic one.
        if (elasticBelow > 0.0) text.replace(text.find("\n1\n"), 3, "\n2\n");
        return text;
    }
};

// One result block of the binary result file: nodes and stress points in model order.
struct ResultBlock {
    std::vector<quarn::Node> nodes;
    std::vector<quarn::GaussPoint> points;
};

// The result file read whole: the record count of the header, the mesh counts and the
// result blocks after the mesh (block 0 is the elastic solution).
struct ResultFile {
    std::vector<unsigned char> bytes;
    int recordCount = -1;
    int nodeCount = 0, cellCount = 0, segmentCount = 0, pointCount = 0;

    static constexpr long kHeader = 64;
    static constexpr long kNode = 20, kCell = 24, kSegment = 16, kPoint = 28;
    static constexpr long kNodeResult = 64;
    static constexpr long kPointResult = quarn::GaussPoint::kResultRecordSize;

    bool Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (bytes.size() < static_cast<std::size_t>(kHeader + 16)) return false;
        recordCount = quarn::GetInt32(&bytes[24]);
        nodeCount = quarn::GetInt32(&bytes[kHeader]);
        cellCount = quarn::GetInt32(&bytes[kHeader + 4]);
        segmentCount = quarn::GetInt32(&bytes[kHeader + 8]);
        pointCount = quarn::GetInt32(&bytes[kHeader + 12]);
        return true;
    }
    long MeshBytes() const {
        return 16 + kNode * nodeCount + kCell * cellCount + kSegment * segmentCount + kPoint * pointCount;
    }
    long BlockBytes() const { return kNodeResult * nodeCount + kPointResult * pointCount; }
    long BlockOffset(int b) const { return kHeader + MeshBytes() + b * BlockBytes(); }
    // Result blocks the file holds in full.
    long BlocksHeld() const {
        return (static_cast<long>(bytes.size()) - kHeader - MeshBytes()) / BlockBytes();
    }
    std::vector<unsigned char> BlockBytesOf(int b) const {
        const auto from = bytes.begin() + BlockOffset(b);
        return std::vector<unsigned char>(from, from + BlockBytes());
    }
    ResultBlock Block(int b) const {
        ResultBlock r;
        const unsigned char* p = bytes.data() + BlockOffset(b);
        for (int k = 0; k < nodeCount; ++k, p += kNodeResult) {
            quarn::Node n;
            double* fields[] = {&n.ux, &n.uy, &n.exx, &n.eyy, &n.gxy, &n.sxx, &n.syy, &n.sxy};
            for (int i = 0; i < 8; ++i) *fields[i] = quarn::GetDouble(p + 8 * i);
            r.nodes.push_back(n);
        }
        for (int k = 0; k < pointCount; ++k, p += kPointResult) {
            quarn::GaussPoint g;
            g.state = quarn::GetInt32(p);
            double* fields[] = {&g.ux,  &g.uy,  &g.exx, &g.eyy, &g.gxy,           &g.sxx,        &g.syy,
                                &g.sxy, &g.bxx, &g.byy, &g.bxy, &g.plasticStrain, &g.yieldRadius};
            for (int i = 0; i < 13; ++i) *fields[i] = quarn::GetDouble(p + 4 + 8 * i);
            r.points.push_back(g);
        }
        return r;
    }
};

// Forwards what is reported to a callback as well as keeping it.
class ReportWatch : public quarn::ReportSink {
public:
    explicit ReportWatch(std::function<void(const std::string&)> onText)
        : onText_(std::move(onText)), previous_(quarn::SetReportSink(this)) {}
    ~ReportWatch() override { quarn::SetReportSink(previous_); }
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;
    void Write(const std::string& text) override {
        text_ += text;
        if (onText_) onText_(text);
    }
    const std::string& Text() const { return text_; }

private:
    std::function<void(const std::string&)> onText_;
    quarn::ReportSink* previous_;
    std::string text_;
};

// A model read with the meshfree set-up in a folder of its own (t.tem, t.in; results in
// t.out and t.msg), solved elastically with the elastic result block written after the
// header and the mesh, then read again and analysed plastically, as the programs do, with
// the hardening slope set on every material after each reading.
struct PlasticRun {
    ScopedTempDir dir;
    quarn::AnalysisModel model;
    quarn::BlockAnalysis block;
    quarn::PlasticAnalysis plastic;
    std::string output;  // everything reported
    double hardening = 0.0;
    // Called with each piece of reported text during RunPlastic.
    std::function<void(const std::string&)> onReport;

    // Reads, solves elastically and prepares the block of the plastic analysis; false after
    // a failure (reported in `output`).
    bool Prepare(const BarSpec& bar, int code, double h = 0.0, int pointsPerCell = 3) {
        return Prepare(bar.MeshText(), bar.AnalysisText(), code, h, pointsPerCell);
    }
    bool Prepare(const std::string& tem, const std::string& in, int code, double h, int pointsPerCell = 3) {
        WriteFile("t.tem", tem);
        WriteFile("t.in", in);
        hardening = h;
        quarn::approx::MeshfreeSettings s;
        s.methodCode = code;
        s.pointsPerCell = pointsPerCell;
        quarn::ReportCapture report;
        bool ok = ReadElasticAndWrite(s) && ReadAgain();
        output += report.Take();
        return ok;
    }

    // Prepares and runs; the result of RunPlastic (false also when the preparation failed).
    bool Run(const BarSpec& bar, int code, double h = 0.0) {
        if (!Prepare(bar, code, h)) {
            ADD_FAILURE() << output;
            return false;
        }
        return RunPlastic();
    }

    bool RunPlastic() {
        ReportWatch watch(onReport);
        const bool ok = plastic.SetUp(&block) && plastic.RunPlastic();
        output += watch.Text();
        return ok;
    }

    ResultFile Results() const {
        ResultFile f;
        // The result file is flushed after each record.
        EXPECT_TRUE(f.Read(model.Output.ResultName()));
        return f;
    }

private:
    void SetHardening() {
        for (quarn::BlockMaterial& m : model.Materials) m.SetHardening(hardening);
    }

    bool ReadElasticAndWrite(const quarn::approx::MeshfreeSettings& s) {
        model.Output.SetSuffixes(".out", ".log");
        if (!quarn::approx::ReadMeshfreeModel(model, "t.in", s)) return false;
        SetHardening();
        if (model.WriteHeader() < 0 || model.WriteMesh() < 0) return false;
        quarn::BlockAnalysis elastic;
        elastic.SetModel(&model);
        const bool ok = elastic.PrepareMeshfree() && elastic.Solve() && elastic.WriteMsgFile() &&
                        model.WriteNodeResults() >= 0 && model.WriteGaussPointResults() >= 0;
        elastic.Release();
        return ok;
    }

    bool ReadAgain() {
        model.Release();
        if (!model.ReadInput()) return false;
        model.BuildCandidateLists();
        if (!model.SetUp()) return false;
        SetHardening();
        block.BlockIndex = 0;
        block.SetModel(&model);
        return block.PrepareMeshfree();
    }
};

}  // namespace quarn_test
