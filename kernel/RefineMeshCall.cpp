// The call of the outside mesh refiner: started with an argument vector and waited for; its
// results are taken only when it ended well and left both files with counts that agree.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "kernel/BlockAnalysis.h"
#include "kernel/RefineMeshFile.h"
#include "kernel/Reporter.h"
#include "kernel/TokenReader.h"
#include "platform/ProcessStarter.h"

namespace quarn {

namespace {

// The refiner to start: QUARN_REFINE when set, else `refine` beside the running program.
std::string RefinerProgram() {
    const char* chosen = std::getenv("QUARN_REFINE");
    if (chosen && *chosen) return chosen;
    const std::string folder = platform::ExecutableFolder();
    return (folder.empty() || folder == "/" ? folder : folder + "/") + "refine";
}

// Waits for the child; false when it cannot be waited for.
bool WaitFor(pid_t pid, int& status) {
    for (;;) {
        if (waitpid(pid, &status, 0) == pid) return true;
        if (errno != EINTR) return false;
    }
}

// The first three counts of a text mesh file; false when it cannot be read or does not
// begin with three integers.
bool MeshFileCounts(const std::string& path, int counts[3]) {
    TokenReader in;
    if (!in.Open(path)) return false;
    try {
        counts[0] = in.ReadInt("the node count");
        counts[1] = in.ReadInt("the boundary-loop count");
        counts[2] = in.ReadInt("the cell count");
    } catch (const InputError&) {
        return false;
    }
    return true;
}

}  // namespace

int BlockAnalysis::RefineMesh() {
    const std::string& blockMesh = BlockFileNames[kMesh];
    const std::string& adapt = BlockFileNames[kAdapt];
    const std::string& meshFile = Model->FileNames[AnalysisModel::kMeshFile];
    Report("Mesh refining......");

    // A mesh file left from an earlier run must never pass for the refiner's result.
    if (std::remove(meshFile.c_str()) != 0 && errno != ENOENT) {
        Reportf("\nError: the mesh refiner cannot run: the old mesh file \"%s\" cannot be removed.\n",
                meshFile.c_str());
        return -1;
    }

    platform::StartRequest request;
    request.program = RefinerProgram();
    request.args = {"refine", blockMesh, adapt, meshFile, blockMesh};
    // The refiner prints on the same console: what was reported so far comes first.
    std::fflush(stdout);
    const platform::StartedProcess started = platform::StartProcess(request);
    if (started.pid < 0) {
        Reportf("\nError: the mesh refiner did not start. %s\n", started.error.c_str());
        return -1;
    }
    int status = 0;
    if (!WaitFor(started.pid, status)) {
        Reportf("\nError: the mesh refiner %s could not be waited for.\n", request.program.c_str());
        return -1;
    }
    if (WIFSIGNALED(status)) {
        Reportf("\nError: the mesh refiner %s was ended by signal %d.\n", request.program.c_str(), WTERMSIG(status));
        return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Reportf("\nError: the mesh refiner %s failed with exit status %d.\n", request.program.c_str(),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return -1;
    }

    struct stat info {};
    if (stat(meshFile.c_str(), &info) != 0) {
        Reportf("\nError: the mesh refiner left no mesh file \"%s\".\n", meshFile.c_str());
        return -1;
    }
    // The whole block mesh is read, so that counts the rest of the file cannot hold are told.
    RefineMeshFile refined;
    std::string error;
    if (!refined.Read(blockMesh, error)) {
        Reportf("\nError: the mesh refiner left no valid block mesh: %s.\n", error.c_str());
        return -1;
    }
    const int nodes = static_cast<int>(refined.nodes.size());
    const int loops = static_cast<int>(refined.loops.size());
    const int cells = static_cast<int>(refined.cells.size());
    if (nodes <= 0 || loops <= 0 || cells <= 0) {
        Reportf("\nError: the mesh refiner left the block mesh \"%s\" with %d nodes, %d loops and %d cells.\n",
                blockMesh.c_str(), nodes, loops, cells);
        return -1;
    }
    int counts[3] = {0, 0, 0};
    if (!MeshFileCounts(meshFile, counts)) {
        Reportf("\nError: the mesh refiner left the mesh file \"%s\" without its node, loop and cell counts.\n",
                meshFile.c_str());
        return -1;
    }
    if (counts[0] != nodes || counts[1] != loops || counts[2] != cells) {
        Reportf("\nError: the mesh refiner left the block mesh \"%s\" (%d nodes, %d loops, %d cells) and the "
                "mesh file \"%s\" (%d nodes, %d loops, %d cells) with different counts.\n",
                blockMesh.c_str(), nodes, loops, cells, meshFile.c_str(), counts[0], counts[1], counts[2]);
        return -1;
    }

    Report(" completed.\n");
    Reportf("New mesh has %d nodes and %d cells.\n", nodes, cells);
    return TargetNodeCount >= nodes ? 1 : 0;
}

}  // namespace quarn
