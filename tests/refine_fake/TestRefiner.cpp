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
//   refine               refines as the stand-in refiner does, on the list it is given
//   uniform              the same on a list naming every node (factor 0.5)
//   first                hands back the block mesh it was given at its first call
//   malformed            writes a mesh file whose counts agree and whose records do not read
//   twoblocks            writes the mesh file with two blocks
//   badpa                overwrites every ".pa" file in the current directory with a mode 7,
//                        then hands back the mesh unchanged
//   <path>.msh           hands back that block mesh
// A comma-separated list of modes names one mode per call, in the order of the calls; the
// last one serves every further call. The calls are counted in test-refiner.calls in the
// current directory, where the first block mesh is kept as test-refiner.first.msh.
// With QUARN_TEST_REFINER_KEEP set, call n keeps the block mesh it was given as given-n.msh
// and the one it leaves as left-n.msh.
// With QUARN_TEST_REFINER_RECORD set it first writes its argument vector, one a line, to
// the file that variable names.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/RefineMeshFile.h"
#include "tests/generators/MeshGenerator.h"
#include "tools/refine/Refiner.h"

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

int calls_ = 0;
std::string given_;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The mode of this call from a comma-separated list, counting the calls in the current
// directory and keeping the first block mesh given.
std::string ModeOfThisCall(const std::string& modes, const std::string& blockMesh) {
    std::vector<std::string> list;
    std::stringstream in(modes);
    for (std::string item; std::getline(in, item, ',');) list.push_back(item);
    given_ = ReadText(blockMesh);
    if (list.size() < 2 && modes != "first" && !std::getenv("QUARN_TEST_REFINER_KEEP")) return modes;
    const std::string counter = "test-refiner.calls";
    const int call = std::atoi(ReadText(counter).c_str()) + 1;
    calls_ = call;
    WriteText(counter, std::to_string(call));
    if (call == 1) WriteText("test-refiner.first.msh", ReadText(blockMesh));
    return list[static_cast<std::size_t>(call) <= list.size() ? static_cast<std::size_t>(call - 1) : list.size() - 1];
}

// Every node of the block mesh listed with the factor 0.5.
bool WriteFullList(const std::string& blockMesh, const std::string& list) {
    quarn::RefineMeshFile mesh;
    std::string error;
    if (!mesh.Read(blockMesh, error)) return false;
    std::string text = std::to_string(mesh.nodes.size()) + "\n";
    for (const auto& node : mesh.nodes) text += std::to_string(node.number) + " 5.00000E-01\n";
    return WriteText(list, text + "Global Energy in Block: 1\nGlobal Error in Block: 1\nError Ratio in Block: 1\n");
}

}  // namespace

int Act(const std::string& mode, char** argv);

int main(int argc, char** argv) {
    if (const char* record = std::getenv("QUARN_TEST_REFINER_RECORD")) {
        std::string text;
        for (int i = 0; i < argc; ++i) text += std::string(argv[i]) + "\n";
        if (!WriteText(record, text)) return Fail(std::string("cannot write ") + record);
    }
    if (argc != 5) return Fail("expects four arguments");
    const char* chosen = std::getenv("QUARN_TEST_REFINER");
    const std::string mode = ModeOfThisCall(chosen && *chosen ? chosen : "identity", argv[1]);
    const int status = Act(mode, argv);
    if (std::getenv("QUARN_TEST_REFINER_KEEP")) {
        const std::string call = std::to_string(calls_);
        WriteText("given-" + call + ".msh", given_);
        WriteText("left-" + call + ".msh", ReadText(argv[4]));
    }
    return status;
}

int Act(const std::string& mode, char** argv) {
    if (mode == "badpa") {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == ".pa") WriteText(entry.path().string(), "0.1\n7\n");
    }
    if (mode == "fail") return Fail("failing as asked");
    if (mode == "none") return 0;
    if (mode == "signal") {
        std::raise(SIGTERM);
        return Fail("SIGTERM did not end the program");
    }

    if (mode == "refine" || mode == "uniform") {
        if (mode == "uniform" && !WriteFullList(argv[1], argv[2])) return Fail("cannot list every node");
        return quarn::refine::Run({argv[1], argv[2], argv[3], argv[4]}, std::cerr);
    }

    quarn::RefineMeshFile mesh;
    std::string error;
    const bool handBack = mode == "first" || (mode.size() > 4 && mode.compare(mode.size() - 4, 4, ".msh") == 0);
    if (!mesh.Read(mode == "first" ? "test-refiner.first.msh" : handBack ? mode : argv[1], error)) return Fail(error);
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
    std::string tem = plane.TemText();
    if (mode == "malformed") tem = tem.substr(0, tem.find('\n') + 1) + "1 x y\n";
    if (mode == "twoblocks") {
        // The first node and cell in a block of their own, the rest in a second one.
        tem.resize(tem.size() - 2);
        tem += "2\nBlockA 1 1 0 0\n1\n1\nBlockB " + std::to_string(n - 1) + " " + std::to_string(mesh.cells.size() - 1) +
               " 0 0\n";
        for (int i = 2; i <= n; ++i) tem += std::to_string(i) + "\n";
        for (std::size_t c = 2; c <= mesh.cells.size(); ++c) tem += std::to_string(c) + "\n";
    }
    if (!WriteText(argv[3], tem)) return Fail(std::string("cannot write ") + argv[3]);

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
