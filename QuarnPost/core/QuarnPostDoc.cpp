/*
 * Loads a result file into the document. A name ending in ".out" is read as binary: a layout
 * header, then each refinement step's mesh, then node and integration point results at offsets the
 * layout gives. A name ending in ".msg" is read as text. Everything is read into separate
 * StepRecords and checked before DeleteContents and TakeOver replace the shown data, so a failed
 * load leaves the shown file in place. Later refinement-step or increment-step loads reread from
 * the kept-open file, but only after FileUnchanged finds that its layout still matches the one
 * read at the open. A change is announced once by message, and after that only on the status line.
 */
#include "QuarnPost/core/QuarnPostDoc.h"

#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <utility>

#include "QuarnPost/core/MsgFile.h"
#include "kernel/BinaryIO.h"
#include "platform/InputFile.h"

namespace quarn::post {

namespace {

// The message texts with the path in place of %s.
std::string WithPath(const char* format, const std::string& path) {
    // Only the first "%s" is replaced; a format without one comes back unchanged.
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, path);
    return text;
}

constexpr const char* kReload = "Do you want to reload %s?";
constexpr const char* kNotValidType = "%s is not a valid file type.\n";
constexpr const char* kCannotOpen = "Can't open %s.\n";
constexpr const char* kInvalidFormat = "Invalid file format. %s is not recognizable.\n";
constexpr const char* kChanged = "%s has changed since it was opened; open it again.";
constexpr const char* kNoMemory = "There is not enough memory to open %s.\n";

// The ending must be given in lower case, because only the path's characters are lowered. For
// example, "A.OUT" has the tail ".OUT", which lowers to ".out" and matches, while the path "out"
// has a three-character tail and never matches a four-character ending.
bool EndsWithNoCase(const std::string& path, const char* ending) {
    // The last four characters, or the whole path when it is shorter.
    const std::string tail = path.size() > 4 ? path.substr(path.size() - 4) : path;
    const std::string want(ending);
    if (tail.size() != want.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != want[i]) return false;
    return true;
}

// A section of `count` records of `size` bytes at the file's position; the count was checked
// against the file's size, so the buffer is bounded by the file.
bool ReadSection(std::FILE* file, int count, int size, std::vector<unsigned char>& bytes) {
    // The product is formed in size_t so that count times size cannot overflow an int. An empty
    // section skips fread and succeeds.
    bytes.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
    return bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// fseeko with off_t reaches offsets beyond the range of a long.
bool SeekTo(std::FILE* file, std::int64_t offset) { return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0; }

// Folds a value into a range that starts empty; values that are not finite stay out.
struct Range {
    // Stays false when every value added is non-finite or none is added; low and high then keep
    // 0.0.
    bool any = false;
    double low = 0.0, high = 0.0;
    void Add(double v) {
        if (!std::isfinite(v)) return;
        if (!any) {
            low = high = v;
            any = true;
            return;
        }
        if (v < low) low = v;
        if (v > high) high = v;
    }
};

}  // namespace

CQuarnPostDoc::CQuarnPostDoc(DocumentHost& host) : host_(host) {}

// Built once. IsCommandEnabled searches it linearly.
const std::array<int, 19>& CQuarnPostDoc::ResultCommands() {
    // Copy Image, Select Node, Select Cell, Save Image, Print, Print Preview, Zoom In, Zoom
    // Out, Zoom At, Zoom Region, Translate, Restore All, Create Section, Font, Background
    // Color, View Animation, View Previous Frame, View Next Frame, Step to Show.
    static const std::array<int, 19> ids = {57634, 32002, 32003, 32902, 57607, 57609, 32106, 32107, 32108, 32906,
                                            32109, 32110, 32910, 32200, 32202, 33006, 33009, 33008, 32208};
    return ids;
}

bool CQuarnPostDoc::IsCommandEnabled(int id) const {
    const auto& ids = ResultCommands();
    // Every command is off until the first load sets ResultLoaded, and any id not in the list is
    // always off here.
    return ResultLoaded != 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool CQuarnPostDoc::OnNewDocument() {
    DeleteContents();
    return true;
}

void CQuarnPostDoc::DeleteContents() {
    RefinementStepCount = IncrementStepCount = CellCount = NodeCount = SegmentCount = GaussPointCount = LoopCount = 0;
    // Cells and segments point into the nodes: they go first.
    Cells.clear();
    Segments.clear();
    GaussPoints.clear();
    Nodes.clear();
    // -1 marks that no mesh is in memory, so LoadIncrementStep reads a whole step rather than only
    // results.
    meshStep_ = -1;
}

void CQuarnPostDoc::Serialize(bool) {}

void CQuarnPostDoc::Refuse(const std::string& path, const std::string& fault) {
    // The fault text from the reader follows the generic message on a line of its own.
    host_.ShowMessage(WithPath(kInvalidFormat, path) + fault + "\n");
}

bool CQuarnPostDoc::OnOpenDocument(const std::string& path) {
    // Opening the shown path again asks first; answering no keeps the current contents.
    if (path == FilePath && !host_.AskYesNo(WithPath(kReload, path))) return false;
    // The extension alone decides the format: ".out" is opened "rb", ".msg" is opened "r", and
    // anything else is refused.
    const bool binary = EndsWithNoCase(path, ".out");
    if (!binary && !EndsWithNoCase(path, ".msg")) {
        host_.ShowMessage(WithPath(kNotValidType, path));
        return false;
    }
    platform::InputCheck check;
    FileHandle file(platform::OpenRegularStream(path, binary ? "rb" : "r", check));
    // The not-regular problem is checked before the null handle, so that case gets its own text
    // rather than "Can't open".
    if (check.problem == platform::InputProblem::kNotRegular) {
        host_.ShowMessage(path + " " + check.Text() + ".\n");
        return false;
    }
    if (!file) {
        host_.ShowMessage(WithPath(kCannotOpen, path));
        return false;
    }
    try {
        return LoadOpened(path, binary, std::move(file));
    } catch (const std::bad_alloc&) {
        // The counts are checked against the file's size, so only a file larger than the
        // memory gets here; the shown file stays.
        host_.ShowMessage(WithPath(kNoMemory, path));
        return false;
    }
}

// Reads and checks into locals: the layout, every mesh, and the shown step's mesh and results.
// Only then does it clear the document and take the file handle and records over.
bool CQuarnPostDoc::LoadOpened(const std::string& path, bool binary, FileHandle file) {
    StepRecords records;
    ResultFileLayout layout;
    std::string fault;
    int meshStep = -1;
    if (binary) {
        if (!layout.Read(file.get(), fault)) {
            Refuse(path, fault);
            return false;
        }
        // Every mesh is checked now, so that a later step load meets no surprise but a
        // changed file; the last one is read again as the shown step's.
        for (int k = 0; k + 1 < layout.refinementSteps; ++k) {
            StepRecords earlier;
            if (!SeekTo(file.get(), layout.RefinementStepOffset(k)) || !ReadMesh(file.get(), layout.steps[static_cast<std::size_t>(k)], k, earlier, fault)) {
                Refuse(path, fault);
                return false;
            }
        }
        meshStep = layout.refinementSteps - 1;
        const bool increments = layout.incrementSteps > 0;
        // The shown step is the last load increment when there is one. Otherwise it is the last
        // refinement step, whose results sit right after its mesh block; with 4 increments, for
        // example, increment 3 is read at IncrementStepOffset(3).
        const int shown = increments ? layout.incrementSteps - 1 : meshStep;
        const std::int64_t resultOffset = increments
                                              ? layout.IncrementStepOffset(shown)
                                              : layout.RefinementStepOffset(shown) + layout.MeshBlockSize(layout.steps.back());
        // Names the step in any fault text.
        const std::string where = (increments ? "load increment " : "refinement step ") + std::to_string(shown);
        if (!ReadStep(file.get(), layout, meshStep, resultOffset, where, records, fault)) {
            Refuse(path, fault);
            return false;
        }
    } else if (!ReadMsgFile(file.get(), records, fault)) {
        Refuse(path, fault);
        return false;
    }

    // Everything read and checked: the new file replaces the shown one.
    DeleteContents();
    OpenFile = std::move(file);
    isText_ = !binary;
    // Set only for text files; a binary load always clears it.
    strainHoldsError_ = !binary && quarn::post::StrainHoldsNodalError(records);
    if (binary) {
        layout_ = std::move(layout);
        RefinementStepCount = layout_.refinementSteps;
        IncrementStepCount = layout_.incrementSteps;
        NodeMeshSize = layout_.nodeMeshSize;
        CellMeshSize = layout_.cellMeshSize;
        SegmentMeshSize = layout_.segmentMeshSize;
        PointMeshSize = layout_.pointMeshSize;
        NodeResultSize = layout_.nodeResultSize;
        PointResultSize = layout_.pointResultSize;
    } else {
        // A text file keeps no layout; step loads refuse text files anyway.
        layout_ = ResultFileLayout();
        RefinementStepCount = records.refinementSteps;
        IncrementStepCount = 0;
    }
    TakeOver(std::move(records), meshStep);
    // A new file starts with no change report.
    ClearChangeReport();

    FilePath = path;
    const std::size_t slash = path.find_last_of('/');
    FileFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    ImageFileName = FileFolder + "*.bmp";
    // The main menu is enabled only on the first successful load.
    if (!ResultLoaded) {
        host_.EnableMainMenu();
        ResultLoaded = 1;
    }
    return true;
}

void CQuarnPostDoc::TakeOver(StepRecords&& records, int meshStep) {
    // Moving the vectors keeps their elements where they are, so the cells' and segments'
    // pointers into the nodes stay valid.
    Cells = std::move(records.cells);
    Segments = std::move(records.segments);
    GaussPoints = std::move(records.points);
    Nodes = std::move(records.nodes);
    NodeCount = static_cast<int>(Nodes.size());
    CellCount = static_cast<int>(Cells.size());
    SegmentCount = static_cast<int>(Segments.size());
    GaussPointCount = static_cast<int>(GaussPoints.size());
    LoopCount = records.loopCount;
    meshStep_ = meshStep;
    // The ranges are rebuilt for each step taken over, so the colour scales follow the shown step.
    ComputeValueRanges();
}

bool CQuarnPostDoc::ReadMsgFile(std::FILE* file, StepRecords& into, std::string& fault) {
    return quarn::post::ReadMsgFile(file, into, fault);
}

bool CQuarnPostDoc::FileUnchanged() {
    // Reopens the stored path in binary when no handle is kept.
    if (!OpenFile) {
        platform::InputCheck check;
        OpenFile.reset(platform::OpenRegularStream(FilePath, "rb", check));
        if (!OpenFile) {
            host_.ShowMessage(WithPath(kCannotOpen, FilePath));
            return false;
        }
    }
    ResultFileLayout now;
    std::string fault;
    // A layout that fails to read counts as a change, just like one that no longer matches.
    if (!now.Read(OpenFile.get(), fault) || !layout_.StillMatches(now)) {
        ReportChangedFile(now);
        return false;
    }
    // As it was opened again: its next change is news.
    ClearChangeReport();
    return true;
}

void CQuarnPostDoc::ReportChangedFile(const ResultFileLayout& now) {
    // The file's size and its two step counts identify the change.
    const FileState seen{now.fileSize, now.refinementSteps, now.incrementSteps};
    const std::string text = WithPath(kChanged, FilePath);
    // The same state as the last one reported goes only to the status line, so repeated step loads
    // do not raise the same dialog again. For example, a file grown from 3 to 4 increments gives
    // one message, then status-line notes.
    if (changeSaid_ == seen) {
        host_.ShowStatus(text);
        changeInStatus_ = true;
        return;
    }
    changeSaid_ = seen;
    host_.ShowMessage(text);
}

void CQuarnPostDoc::ClearChangeReport() {
    changeSaid_.reset();
    // Blanks the status line only when this class wrote to it.
    if (changeInStatus_) host_.ShowStatus(std::string());
    changeInStatus_ = false;
}

bool CQuarnPostDoc::LoadRefinementStep(int k) {
    // Text files have no step offsets, so step loads refuse them, as they refuse any k outside 0
    // to RefinementStepCount - 1.
    if (isText_ || ResultLoaded == 0 || k < 0 || k >= RefinementStepCount) return false;
    if (!FileUnchanged()) return false;
    StepRecords records;
    std::string fault;
    // A refinement step's results start right after its own mesh block.
    const std::int64_t results = GetRefinementStepOffset(k) + layout_.MeshBlockSize(layout_.steps[static_cast<std::size_t>(k)]);
    if (!ReadStep(OpenFile.get(), layout_, k, results, "refinement step " + std::to_string(k), records, fault)) {
        Refuse(FilePath, fault);
        return false;
    }
    TakeOver(std::move(records), k);
    return true;
}

bool CQuarnPostDoc::LoadIncrementStep(int k) {
    if (isText_ || ResultLoaded == 0 || k < 0 || k >= IncrementStepCount) return false;
    if (!FileUnchanged()) return false;
    const int last = RefinementStepCount - 1;
    const std::string where = "load increment " + std::to_string(k);
    std::string fault;
    // Another step's mesh is shown, so the last mesh and this increment's results are read
    // together.
    if (meshStep_ != last) {
        StepRecords records;
        if (!ReadStep(OpenFile.get(), layout_, last, GetIncrementStepOffset(k), where, records, fault)) {
            Refuse(FilePath, fault);
            return false;
        }
        TakeOver(std::move(records), last);
        return true;
    }
    // The last step's mesh is in memory: only the results are read, into copies that
    // replace the shown ones once all of them are in.
    std::vector<Node> nodes(Nodes.size());
    // The points start as copies of the shown ones, so anything ReadResult leaves untouched keeps
    // the shown values. The nodes start as default records, and only the fields copied below reach
    // the shown nodes.
    std::vector<GaussPoint> points = GaussPoints;
    if (!SeekTo(OpenFile.get(), GetIncrementStepOffset(k)) || !ReadNodeResults(OpenFile.get(), nodes, where, fault) ||
        !ReadGaussPointResults(OpenFile.get(), points, where, fault)) {
        Refuse(FilePath, fault);
        return false;
    }
    // Coordinates, numbers and the cells' pointers stay; only displacements, strains and stresses
    // are replaced.
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        Node& n = Nodes[i];
        const Node& r = nodes[i];
        n.ux = r.ux, n.uy = r.uy, n.exx = r.exx, n.eyy = r.eyy, n.exy = r.exy, n.sxx = r.sxx, n.syy = r.syy, n.sxy = r.sxy;
    }
    GaussPoints = std::move(points);
    ComputeValueRanges();
    return true;
}

bool CQuarnPostDoc::ReadStep(std::FILE* file, const ResultFileLayout& layout, int meshStep, std::int64_t resultOffset,
                             const std::string& where, StepRecords& into, std::string& fault) {
    // The mesh is read first, then the results at their own offset: node results, then integration
    // point results, in file order.
    if (!SeekTo(file, layout.RefinementStepOffset(meshStep)) ||
        !ReadMesh(file, layout.steps[static_cast<std::size_t>(meshStep)], meshStep, into, fault))
        return false;
    if (!SeekTo(file, resultOffset)) {
        fault = "the results of " + where + " cannot be reached";
        return false;
    }
    return ReadNodeResults(file, into.nodes, where, fault) && ReadGaussPointResults(file, into.points, where, fault);
}

bool CQuarnPostDoc::ReadMesh(std::FILE* file, const StepCounts& expected, int step, StepRecords& into,
                            std::string& fault) {
    const std::string where = "refinement step " + std::to_string(step);
    std::vector<unsigned char> bytes;
    // Four 32-bit counts, in the order nodes, cells, segments and integration points.
    if (!ReadSection(file, 4, 4, bytes)) {
        fault = "the counts of " + where + " do not read";
        return false;
    }
    const StepCounts counts{quarn::GetInt32(bytes.data()), quarn::GetInt32(bytes.data() + 4),
                            quarn::GetInt32(bytes.data() + 8), quarn::GetInt32(bytes.data() + 12)};
    // The counts were walked at the open; others here mean the file moved under the reader.
    if (!(counts == expected)) {
        fault = "the counts of " + where + " differ from those seen at the open";
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(counts.nodes);
    into.nodes.assign(n, Node());
    into.cells.assign(static_cast<std::size_t>(counts.cells), Cell());
    into.segments.assign(static_cast<std::size_t>(counts.segments), Segment());
    into.points.assign(static_cast<std::size_t>(counts.points), GaussPoint());
    const auto cut = [&](const char* part) {
        fault = "the file ends inside the " + std::string(part) + " of " + where;
        return false;
    };

    // Each node record is an int32 block at offset 0 and doubles x at 4 and y at 12; the node's
    // number is its index.
    if (!ReadSection(file, counts.nodes, ResultFileLayout::kNodeMeshSize, bytes)) return cut("node records");
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* r = bytes.data() + i * ResultFileLayout::kNodeMeshSize;
        Node& node = into.nodes[i];
        node.number = static_cast<int>(i);
        node.block = quarn::GetInt32(r);
        node.x = quarn::GetDouble(r + 4);
        node.y = quarn::GetDouble(r + 12);
        // Rejected here, so every loaded node has finite coordinates for the ranges and the screen
        // mapping.
        if (!std::isfinite(node.x) || !std::isfinite(node.y)) {
            fault = "node " + std::to_string(i) + " of " + where + " has a coordinate that is not finite";
            return false;
        }
    }
    // Bounds-checks an index against the node count and points into into.nodes. That vector is not
    // resized after this point, and TakeOver moves it, so the pointers stay valid.
    const auto nodeAt = [&](int index, const std::string& what, Node*& out) {
        if (index < 0 || index >= counts.nodes) {
            fault = what + " of " + where + " names node " + std::to_string(index) + " of " +
                    std::to_string(counts.nodes);
            return false;
        }
        out = &into.nodes[static_cast<std::size_t>(index)];
        return true;
    };

    // Each cell record holds three vertex indices at offsets 0, 4 and 8, then block, phase and
    // material at 12, 16 and 20.
    if (!ReadSection(file, counts.cells, ResultFileLayout::kCellMeshSize, bytes)) return cut("cell records");
    for (std::size_t i = 0; i < into.cells.size(); ++i) {
        const unsigned char* r = bytes.data() + i * ResultFileLayout::kCellMeshSize;
        Cell& cell = into.cells[i];
        cell.number = static_cast<int>(i);
        for (int v = 0; v < 3; ++v)
            if (!nodeAt(quarn::GetInt32(r + 4 * v), "cell " + std::to_string(i), cell.vertices[v])) return false;
        cell.block = quarn::GetInt32(r + 12);
        cell.phase = quarn::GetInt32(r + 16);
        cell.material = quarn::GetInt32(r + 20);
        // The area is computed after all three vertices are set.
        cell.ComputeArea();
    }

    // Each segment record holds start and end node indices, then two tags at offsets 8 and 12.
    if (!ReadSection(file, counts.segments, ResultFileLayout::kSegmentMeshSize, bytes)) return cut("segment records");
    for (std::size_t i = 0; i < into.segments.size(); ++i) {
        const unsigned char* r = bytes.data() + i * ResultFileLayout::kSegmentMeshSize;
        Segment& segment = into.segments[i];
        const std::string what = "segment " + std::to_string(i);
        if (!nodeAt(quarn::GetInt32(r), what, segment.start) || !nodeAt(quarn::GetInt32(r + 4), what, segment.end))
            return false;
        segment.SetFirstTag(quarn::GetInt32(r + 8));
        segment.SetSecondTag(quarn::GetInt32(r + 12));
    }

    // Each integration point record holds block, cell and third as int32s, then x and y as doubles
    // at offsets 12 and 20.
    if (!ReadSection(file, counts.points, ResultFileLayout::kPointMeshSize, bytes)) return cut("integration point records");
    for (std::size_t i = 0; i < into.points.size(); ++i) {
        const unsigned char* r = bytes.data() + i * ResultFileLayout::kPointMeshSize;
        GaussPoint& point = into.points[i];
        point.block = quarn::GetInt32(r);
        point.cell = quarn::GetInt32(r + 4);
        point.third = quarn::GetInt32(r + 8);
        point.x = quarn::GetDouble(r + 12);
        point.y = quarn::GetDouble(r + 20);
    }
    return true;
}

bool CQuarnPostDoc::ReadNodeResults(std::FILE* file, std::vector<Node>& nodes, const std::string& where,
                                    std::string& fault) {
    // Reads the records one after another and stops at the first one that does not read.
    for (Node& node : nodes)
        if (!node.ReadResult(file)) {
            fault = "the file ends inside the node results of " + where;
            return false;
        }
    return true;
}

bool CQuarnPostDoc::ReadGaussPointResults(std::FILE* file, std::vector<GaussPoint>& points, const std::string& where,
                                          std::string& fault) {
    for (GaussPoint& point : points)
        if (!point.ReadResult(file)) {
            fault = "the file ends inside the integration point results of " + where;
            return false;
        }
    return true;
}

// Each quantity's range is kept at its slot in the code list, then written at the code's own
// index. kStressXX, for example, is folded in values[10] and stored in MinValue[32] and
// MaxValue[32]; every other index holds 0.0.
void CQuarnPostDoc::ComputeValueRanges() {
    Range x, y;
    std::array<Range, 16> values;
    const auto& codes = NodeQuantityCodes();
    for (const Node& node : Nodes) {
        x.Add(node.x);
        y.Add(node.y);
        for (std::size_t q = 0; q < codes.size(); ++q) values[q].Add(QuantityValue(node, codes[q]));
    }
    // With no nodes, or no finite coordinates, all four bounds are 0.0.
    XMin = x.low, XMax = x.high, YMin = y.low, YMax = y.high;
    MinValue.fill(0.0);
    MaxValue.fill(0.0);
    for (std::size_t q = 0; q < codes.size(); ++q) {
        MinValue[static_cast<std::size_t>(codes[q])] = values[q].low;
        MaxValue[static_cast<std::size_t>(codes[q])] = values[q].high;
    }
}

// Empty when no file is kept open.
std::string CQuarnPostDoc::ReadOutTitle() { return OpenFile ? ResultFileLayout::ReadTitle(OpenFile.get()) : std::string(); }

// Refreshes the counts and record sizes from the header; layout_ itself is left as it was.
bool CQuarnPostDoc::ReadOutHeader() {
    if (!OpenFile) return false;
    ResultFileLayout header;
    if (!header.ReadHeader(OpenFile.get())) return false;
    RefinementStepCount = header.refinementSteps;
    IncrementStepCount = header.incrementSteps;
    NodeMeshSize = header.nodeMeshSize;
    CellMeshSize = header.cellMeshSize;
    SegmentMeshSize = header.segmentMeshSize;
    PointMeshSize = header.pointMeshSize;
    NodeResultSize = header.nodeResultSize;
    PointResultSize = header.pointResultSize;
    return true;
}

std::int64_t CQuarnPostDoc::GetMeshBlockSize(int n, int c, int s, int g) const {
    return layout_.MeshBlockSize(StepCounts{n, c, s, g});
}

// Result blocks hold only node and integration point records, so the cell and segment counts are
// passed as zero.
std::int64_t CQuarnPostDoc::GetResultBlockSize(int n, int g) const { return layout_.ResultBlockSize(StepCounts{n, 0, 0, g}); }

std::int64_t CQuarnPostDoc::GetRefinementStepOffset(int k) const { return layout_.RefinementStepOffset(k); }

std::int64_t CQuarnPostDoc::GetIncrementStepOffset(int k) const { return layout_.IncrementStepOffset(k); }

}  // namespace quarn::post
