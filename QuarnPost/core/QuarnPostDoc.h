// The viewer's document: one step of a binary (".out") or text (".msg") result file in
// records, the box of its nodes and the range of every node quantity. The binary file stays
// open so that the view can load any other stored step. Every read goes into fresh records
// that replace the shown ones only when the whole step was read and checked, so a refused
// file or step leaves the document as it was.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/DocumentHost.h"
#include "QuarnPost/core/GaussPoint.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/Quantities.h"
#include "QuarnPost/core/ResultFileLayout.h"
#include "QuarnPost/core/Segment.h"
#include "QuarnPost/core/StepRecords.h"

namespace quarn::post {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

class CQuarnPostDoc {
public:
    explicit CQuarnPostDoc(DocumentHost& host);
    CQuarnPostDoc(const CQuarnPostDoc&) = delete;
    CQuarnPostDoc& operator=(const CQuarnPostDoc&) = delete;

    // Framework overrides.
    bool OnOpenDocument(const std::string& path);
    bool OnNewDocument();
    void DeleteContents();
    // The document has no save format: nothing is written or read.
    void Serialize(bool storing);

    // Step loads of a binary result file (0-based). False, the shown step unchanged, when the
    // document holds a text file, the step is not in the file, the file changed since it was
    // opened or the step does not read.
    bool LoadRefinementStep(int k);
    bool LoadIncrementStep(int k);
    // The box of the nodes and the range of every node quantity from `Nodes`; values that are
    // not finite are left out (a quantity with none finite gets 0..0).
    void ComputeValueRanges();

    // The commands whose update handlers enable them exactly when a result is loaded.
    static const std::array<int, 19>& ResultCommands();
    bool IsCommandEnabled(int id) const;

    // The refinement step whose mesh `Nodes`, `Cells`, `Segments` and `GaussPoints` hold
    // (-1: none, or a text file).
    int MeshStep() const { return meshStep_; }
    bool IsTextDocument() const { return isText_; }
    // A text file whose strain lines carry the edge-smoothed solver's nodal error estimate
    // (StrainHoldsNodalError): what is shown as Strain_xx is that error.
    bool StrainHoldsNodalError() const { return strainHoldsError_; }

    int RefinementStepCount = 0;
    int IncrementStepCount = 0;
    int NodeCount = 0;
    int CellCount = 0;
    int GaussPointCount = 0;
    int LoopCount = 0;
    int SegmentCount = 0;
    std::vector<Node> Nodes;
    std::vector<Cell> Cells;  // vertices into Nodes
    std::vector<GaussPoint> GaussPoints;
    std::vector<Segment> Segments;  // ends into Nodes
    std::string FileFolder;
    std::string FilePath;
    std::string ImageFileName;
    FileHandle OpenFile;
    double XMin = 0.0, XMax = 0.0, YMin = 0.0, YMax = 0.0;
    std::array<double, QuantityCodes::kTableSize> MinValue{};
    std::array<double, QuantityCodes::kTableSize> MaxValue{};
    int NodeMeshSize = 0, CellMeshSize = 0, SegmentMeshSize = 0, PointMeshSize = 0;
    int NodeResultSize = 0, PointResultSize = 0;
    int ResultLoaded = 0;

    // The binary layout, on the file kept open.
    std::string ReadOutTitle();
    bool ReadOutHeader();
    static std::int64_t GetHeaderSize() { return ResultFileLayout::kHeaderSize; }
    std::int64_t GetMeshBlockSize(int n, int c, int s, int g) const;
    std::int64_t GetResultBlockSize(int n, int g) const;
    std::int64_t GetRefinementStepOffset(int k) const;
    std::int64_t GetIncrementStepOffset(int k) const;

private:
    // The rest of OnOpenDocument on the opened file: read and check, then take over.
    bool LoadOpened(const std::string& path, bool binary, FileHandle file);
    // Readers into fresh records, at the file's current position; false with `fault` naming
    // the place. `file` is the one being opened or the kept one.
    bool ReadMesh(std::FILE* file, const StepCounts& expected, int step, StepRecords& into, std::string& fault);
    bool ReadNodeResults(std::FILE* file, std::vector<Node>& nodes, const std::string& where, std::string& fault);
    bool ReadGaussPointResults(std::FILE* file, std::vector<GaussPoint>& points, const std::string& where,
                               std::string& fault);
    bool ReadMsgFile(std::FILE* file, StepRecords& into, std::string& fault);

    // Reads a whole stored step of `layout` from `file` into `into` (mesh of refinement step
    // `meshStep`, results at `resultOffset`).
    bool ReadStep(std::FILE* file, const ResultFileLayout& layout, int meshStep, std::int64_t resultOffset,
                  const std::string& where, StepRecords& into, std::string& fault);
    // Before a step load: the kept file (reopened when it was closed) still has the steps seen
    // at the open. Says why and gives false otherwise.
    bool FileUnchanged();
    // A changed file is said in a message box once for each size and step counts it shows
    // (a solver writing it goes on changing it); a refusal of the file as it was when last
    // said gives the reason in the status bar.
    void ReportChangedFile(const ResultFileLayout& now);
    // The status bar's reason goes once the file is shown as it is again.
    void ClearChangeReport();
    void TakeOver(StepRecords&& records, int meshStep);
    void Refuse(const std::string& path, const std::string& fault);

    DocumentHost& host_;
    ResultFileLayout layout_;
    bool isText_ = false;
    bool strainHoldsError_ = false;
    // The size and step counts of the file at the last change said in a box.
    struct FileState {
        std::int64_t size = 0;
        int refinementSteps = 0, incrementSteps = 0;
        bool operator==(const FileState& o) const {
            return size == o.size && refinementSteps == o.refinementSteps && incrementSteps == o.incrementSteps;
        }
    };
    std::optional<FileState> changeSaid_;
    bool changeInStatus_ = false;
    int meshStep_ = -1;
};

}  // namespace quarn::post
