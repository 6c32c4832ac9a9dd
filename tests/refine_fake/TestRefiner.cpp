// Stands in for the mesh refiner in tests: called as the solver calls the refiner
// (refine <block>.msh <block>.adp <mesh file> <block>.msh), it behaves as the environment
// variable QUARN_TEST_REFINER asks:
//   identity (or unset)  writes the mesh file from the block mesh and the block mesh unchanged
//   fail                 exits 1 writing nothing
//   none                 exits 0 writing nothing
//   short                writes the mesh file and a block mesh of 8 bytes
//   truncated            writes the mesh file and the block mesh without its last cell record
//   mismatch             writes the mesh file and a block mesh with one cell less
//   signal               ends by SIGTERM writing nothing
// With QUARN_TEST_REFINER_RECORD set it first writes its argument vector, one a line, to
// the file that variable names.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kernel/RefineMeshFile.h"
#include "tests/generators/MeshGenerator.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "test refiner: %s\n", message.c_str());
    return 1;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* record = std::getenv("QUARN_TEST_REFINER_RECORD")) {
        std::string text;
        for (int i = 0; i < argc; ++i) text += std::string(argv[i]) + "\n";
        if (!WriteText(record, text)) return Fail(std::string("cannot write ") + record);
    }
    if (argc != 5) return Fail("expects four arguments");
    const char* chosen = std::getenv("QUARN_TEST_REFINER");
    const std::string mode = chosen && *chosen ? chosen : "identity";
    if (mode == "fail") return Fail("failing as asked");
    if (mode == "none") return 0;
    if (mode == "signal") {
        std::raise(SIGTERM);
        return Fail("SIGTERM did not end the program");
    }

    quarn::RefineMeshFile mesh;
    std::string error;
    if (!mesh.Read(argv[1], error)) return Fail(error);
    quarn_gen::PlaneMesh plane;
    const int n = static_cast<int>(mesh.nodes.size());
    plane.nodes.resize(mesh.nodes.size());
    for (const auto& node : mesh.nodes) {
        if (node.number < 1 || node.number > n) return Fail("node number out of range");
        plane.nodes[static_cast<std::size_t>(node.number - 1)] = {node.x, node.y};
    }
    for (const auto& loop : mesh.loops) {
        plane.loops.emplace_back();
        for (const auto& member : loop.members) plane.loops.back().push_back(member.node - 1);
    }
    for (const auto& cell : mesh.cells)
        plane.cells.push_back({cell.vertices[0] - 1, cell.vertices[1] - 1, cell.vertices[2] - 1});
    if (!WriteText(argv[3], plane.TemText())) return Fail(std::string("cannot write ") + argv[3]);

    if (mode == "short") return WriteText(argv[4], std::string(8, '\0')) ? 0 : Fail("cannot write");
    if (mode == "mismatch") {
        if (mesh.cells.empty()) return Fail("no cell to drop");
        mesh.cells.pop_back();
    }
    if (!mesh.Write(argv[4], error)) return Fail(error);
    if (mode == "truncated") {
        std::ifstream in(argv[4], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(bytes.size() - quarn::RefineMeshFile::kCellRecordSize);
        if (!WriteText(argv[4], bytes)) return Fail("cannot write");
    }
    return 0;
}
