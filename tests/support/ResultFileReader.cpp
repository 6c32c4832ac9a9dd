#include "tests/support/ResultFileReader.h"

#include <stdexcept>

#include "kernel/BinaryIO.h"
#include "tests/support/TestSupport.h"

namespace quarn_test {

namespace {

struct Cursor {
    const std::string& bytes;
    std::size_t pos = 0;
    const unsigned char* Take(std::size_t n) {
        if (pos + n > bytes.size()) throw std::runtime_error("result file too short");
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + pos;
        pos += n;
        return p;
    }
    int Int() { return quarn::GetInt32(Take(4)); }
    double Real() { return quarn::GetDouble(Take(8)); }
};

}  // namespace

ResultFile ReadResultFile(const std::string& path) {
    const std::string bytes = ReadFile(path);
    ResultFile r;
    r.size = bytes.size();
    Cursor c{bytes};
    r.magic.assign(reinterpret_cast<const char*>(c.Take(20)), 20);
    for (int& v : r.header) v = c.Int();
    r.nodes = c.Int();
    r.cells = c.Int();
    r.segments = c.Int();
    r.points = c.Int();
    for (int i = 0; i < r.nodes; ++i) {
        ResultFile::NodeMesh n;
        n.block = c.Int();
        n.x = c.Real();
        n.y = c.Real();
        r.nodeMesh.push_back(n);
    }
    for (int i = 0; i < r.cells; ++i) {
        ResultFile::CellMesh m;
        for (int& v : m.v) v = c.Int();
        m.block = c.Int();
        m.phase = c.Int();
        m.material = c.Int();
        r.cellMesh.push_back(m);
    }
    for (int i = 0; i < r.segments; ++i) {
        ResultFile::SegmentMesh s;
        s.a = c.Int();
        s.b = c.Int();
        s.c = c.Int();
        s.d = c.Int();
        r.segmentMesh.push_back(s);
    }
    for (int i = 0; i < r.points; ++i) {
        ResultFile::PointMesh p;
        p.block = c.Int();
        p.phase = c.Int();
        p.material = c.Int();
        p.x = c.Real();
        p.y = c.Real();
        r.pointMesh.push_back(p);
    }
    while (c.pos < bytes.size()) {
        std::vector<std::array<double, 8>> nodes(static_cast<std::size_t>(r.nodes));
        for (auto& n : nodes)
            for (double& v : n) v = c.Real();
        std::vector<std::pair<int, std::array<double, 13>>> points(static_cast<std::size_t>(r.points));
        for (auto& p : points) {
            p.first = c.Int();
            for (double& v : p.second) v = c.Real();
        }
        r.nodeResults.push_back(nodes);
        r.pointResults.push_back(points);
    }
    return r;
}

}  // namespace quarn_test
