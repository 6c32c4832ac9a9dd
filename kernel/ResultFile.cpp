// Writers of the binary result file: header, mesh block and result blocks. Every writer
// starts at the stored position and stores where it ended, so writers append one after
// another even when a header field was patched in between.
#include <cstdio>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/BinaryIO.h"

namespace quarn {

namespace {

// Writes a record buffer at the current position; false on failure.
bool Put(std::FILE* f, RecordBuffer& r) {
    // The buffer is cleared even on failure, so the next record starts empty.
    const bool ok = r.WriteTo(f);
    r.Clear();
    return ok;
}

// The records of a mesh block's node and integration-point parts.
bool PutNodeMeshRecords(std::FILE* f, RecordBuffer& r, const std::vector<Node>& nodes) {
    bool ok = true;
    for (const Node& n : nodes) {
        r.Int(n.block);
        r.Real(n.x);
        r.Real(n.y);
        // Once a write fails, later records are not written.
        ok = ok && Put(f, r);
    }
    return ok;
}

bool PutGaussPointMeshRecords(std::FILE* f, RecordBuffer& r, const std::vector<GaussPoint>& points) {
    bool ok = true;
    for (const GaussPoint& g : points) {
        r.Int(g.block);
        r.Int(g.phase);
        r.Int(g.material);
        r.Real(g.x);
        r.Real(g.y);
        ok = ok && Put(f, r);
    }
    return ok;
}

}  // namespace

// Returns -1 on failure; otherwise the position after the block. The flush brings out write errors
// that stdio still buffers.
long AnalysisModel::FinishWrite(bool ok) {
    std::FILE* f = Output.GetOutFile();
    if (!ok || std::fflush(f) != 0) return -1;
    return Output.TellOut();
}

long AnalysisModel::WriteHeader() {
    std::FILE* f = Output.GetOutFile();
    if (!f) return -1;
    Output.SeekOutMark();
    RecordBuffer r;
    r.Raw(Magic.data(), static_cast<std::size_t>(MagicLength));
    // After the magic bytes come five ints, then the size of each result record.
    for (int v : {1, 0, ProblemType, ProblemOption, BlockCount}) r.Int(v);
    for (int v : kResultRecordSizes) r.Int(v);
    return FinishWrite(Put(f, r));
}

long AnalysisModel::WriteMesh() {
    std::FILE* f = Output.GetOutFile();
    if (!f) return -1;
    Output.SeekOutMark();
    int segments = 0;
    // Each loop member starts one segment, and the loop is closed: a loop of 4 nodes gives 4
    // segment records, the last running from member 3 back to member 0.
    for (const BoundaryLoop& loop : Loops) segments += loop.Count();
    RecordBuffer r;
    bool ok = true;
    for (int v : {static_cast<int>(Nodes.size()), static_cast<int>(Cells.size()), segments,
                  static_cast<int>(GaussPoints.size())})
        r.Int(v);
    ok = ok && Put(f, r);
    ok = ok && PutNodeMeshRecords(f, r, Nodes);
    for (const Cell& c : Cells) {
        // Vertices are written as node numbers, not places in Nodes.
        for (const Node* v : c.vertices) r.Int(v->number);
        r.Int(c.block);
        r.Int(c.phase);
        r.Int(c.material);
        ok = ok && Put(f, r);
    }
    for (const BoundaryLoop& loop : Loops) {
        const int m = loop.Count();
        for (int i = 0; i < m; ++i) {
            r.Int(loop.ValueAt(i).node->number);
            r.Int(loop.ValueAt(i + 1 == m ? 0 : i + 1).node->number);
            r.Int(0);
            r.Int(-1);
            ok = ok && Put(f, r);
        }
    }
    ok = ok && PutGaussPointMeshRecords(f, r, GaussPoints);
    return FinishWrite(ok);
}

long AnalysisModel::WriteNodeMesh() {
    std::FILE* f = Output.GetOutFile();
    if (!f) return -1;
    Output.SeekOutMark();
    RecordBuffer r;
    // Only the node records are written, without the counts that WriteMesh puts first.
    return FinishWrite(PutNodeMeshRecords(f, r, Nodes));
}

long AnalysisModel::WriteGaussPointMesh() {
    std::FILE* f = Output.GetOutFile();
    if (!f) return -1;
    Output.SeekOutMark();
    RecordBuffer r;
    return FinishWrite(PutGaussPointMeshRecords(f, r, GaussPoints));
}

long AnalysisModel::WriteNodeResults() {
    std::FILE* f = Output.GetOutFile();
    if (!f) return -1;
    Output.SeekOutMark();
    bool ok = true;
    // Each node writes its own result straight to the file, not through a RecordBuffer.
    for (const Node& n : Nodes) ok = ok && n.WriteResult(f);
    return FinishWrite(ok);
}

long AnalysisModel::WriteGaussPointResults() {
    std::FILE* f = Output.GetOutFile();
    if (!f) return -1;
    Output.SeekOutMark();
    bool ok = true;
    for (const GaussPoint& g : GaussPoints) ok = ok && g.WriteResult(f);
    return FinishWrite(ok);
}

}  // namespace quarn
