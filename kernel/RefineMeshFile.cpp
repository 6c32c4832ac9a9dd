/*
 * Reads and writes the refiner's binary block mesh. Write packs the counts and every record into
 * one RecordBuffer and writes it in one go. Read loads the whole file into memory and checks each
 * count against the bytes left before sizing any vector, then walks the records with an unchecked
 * Cursor. ReadCounts reads only the 12-byte head from a stream. FileSize gives the byte count
 * Write produces.
 */
#include "kernel/RefineMeshFile.h"

#include <cstdio>
#include <memory>

#include "kernel/BinaryIO.h"
#include "platform/InputFile.h"

namespace quarn {

namespace {

// Lets a File close its stream on every early return.
struct Closer {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, Closer>;

// Field-by-field reader over the bytes of a file.
class Cursor {
public:
    // Keeps a reference, so the bytes must outlive the cursor. Int and Real do no bounds check:
    // Read must make sure Left() covers every field before it reads.
    explicit Cursor(const std::string& bytes) : bytes_(bytes) {}
    std::size_t Left() const { return bytes_.size() - at_; }
    std::size_t Offset() const { return at_; }
    int Int() {
        const int v = GetInt32(reinterpret_cast<const unsigned char*>(bytes_.data()) + at_);
        at_ += 4;
        return v;
    }
    double Real() {
        const double v = GetDouble(reinterpret_cast<const unsigned char*>(bytes_.data()) + at_);
        at_ += 8;
        return v;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

// For example, 3 nodes, one loop of 3 members and 1 cell give 12 + 84 + (8 + 24) + 16 = 144 bytes.
long RefineMeshFile::FileSize() const {
    long size = 12 + static_cast<long>(kNodeRecordSize) * static_cast<long>(nodes.size()) +
                static_cast<long>(kCellRecordSize) * static_cast<long>(cells.size());
    for (const LoopRecord& l : loops) size += 8 + 8 * static_cast<long>(l.members.size());
    return size;
}

bool RefineMeshFile::Write(const std::string& path, std::string& error) const {
    RecordBuffer r;
    r.Int(static_cast<int>(nodes.size()));
    r.Int(static_cast<int>(loops.size()));
    r.Int(static_cast<int>(cells.size()));
    for (const NodeRecord& n : nodes) {
        r.Int(n.number);
        r.Real(n.x);
        r.Real(n.y);
        r.Real(n.spacing);
    }
    for (const LoopRecord& l : loops) {
        r.Int(l.number);
        r.Int(static_cast<int>(l.members.size()));
        for (const LoopMember& m : l.members) {
            r.Int(m.position);
            r.Int(m.node);
        }
    }
    for (const CellRecord& c : cells) {
        r.Int(c.number);
        for (int v : c.vertices) r.Int(v);
    }
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot create \"" + path + "\"";
        return false;
    }
    const bool written = r.WriteTo(f.get());
    // The stream is released and closed here so that a failing close, which can lose buffered
    // bytes, is reported; the File then holds nothing and does not close it again.
    if (std::fclose(f.release()) != 0 || !written) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

bool RefineMeshFile::Read(const std::string& path, std::string& error) {
    // Cleared first so that no records of an earlier read remain; a read that fails later may
    // leave them partly filled.
    nodes.clear();
    loops.clear();
    cells.clear();
    std::string bytes;
    const platform::InputCheck check = platform::ReadRegularFile(path, bytes);
    // Open and read failures get a plain message; any other problem the check reports uses the
    // check's own text.
    if (check.problem == platform::InputProblem::kCannotOpen || check.problem == platform::InputProblem::kCannotRead) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    if (!check) {
        error = "\"" + path + "\" " + check.Text();
        return false;
    }
    const std::string file = "\"" + path + "\"";
    Cursor in(bytes);
    if (in.Left() < 12) {
        error = file + " ends before its three counts (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const int n = in.Int(), l = in.Int(), e = in.Int();
    if (n < 0 || l < 0 || e < 0) {
        error = file + " gives a negative count (" + std::to_string(n) + " nodes, " + std::to_string(l) + " loops, " +
                std::to_string(e) + " cells)";
        return false;
    }
    // Nodes and cells must fit in what is left, loops at 8 bytes each at least.
    using Size = unsigned long long;
    // The least the records can take: 28 bytes per node, 16 per cell and 8 per loop head. The sum
    // is taken in 64-bit unsigned arithmetic, so counts up to INT_MAX cannot overflow it. For
    // example, 2 nodes, 1 loop and 1 cell need at least 80 bytes.
    const Size need = 28ULL * static_cast<Size>(n) + 8ULL * static_cast<Size>(l) + 16ULL * static_cast<Size>(e);
    if (need > in.Left()) {
        error = file + " is too short for its counts (" + std::to_string(n) + " nodes, " + std::to_string(l) +
                " loops, " + std::to_string(e) + " cells in " + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    // The counts are checked before this point, so a huge count in a short file allocates nothing.
    nodes.resize(static_cast<std::size_t>(n));
    for (NodeRecord& r : nodes) {
        r.number = in.Int();
        r.x = in.Real();
        r.y = in.Real();
        r.spacing = in.Real();
    }
    loops.resize(static_cast<std::size_t>(l));
    for (std::size_t i = 0; i < loops.size(); ++i) {
        LoopRecord& r = loops[i];
        if (in.Left() < 8) {
            error = file + " ends within the record of loop " + std::to_string(i + 1);
            return false;
        }
        r.number = in.Int();
        const int m = in.Int();
        // What the later loop heads and all cells still need; m is accepted only if its 8m bytes
        // leave room for them. For example, with one cell and two loops, rest at i = 0 is 16 + 8 =
        // 24.
        const Size rest = 16ULL * static_cast<Size>(e) + 8ULL * static_cast<Size>(loops.size() - i - 1);
        if (m < 0 || 8ULL * static_cast<Size>(m) + rest > in.Left()) {
            error = file + " gives loop " + std::to_string(i + 1) + " " + std::to_string(m) +
                    " members, more than the file holds";
            return false;
        }
        r.members.resize(static_cast<std::size_t>(m));
        for (LoopMember& member : r.members) {
            member.position = in.Int();
            member.node = in.Int();
        }
    }
    cells.resize(static_cast<std::size_t>(e));
    for (CellRecord& c : cells) {
        c.number = in.Int();
        for (int& v : c.vertices) v = in.Int();
    }
    if (in.Left() != 0) {
        error = file + " goes on for " + std::to_string(in.Left()) + " bytes after its last cell";
        return false;
    }
    return true;
}

bool RefineMeshFile::ReadCounts(const std::string& path, int& nodes, int& loops, int& cells, std::string& error) {
    platform::InputCheck check;
    File f(platform::OpenRegularStream(path, "rb", check));
    if (!f) {
        error = check.problem == platform::InputProblem::kNotRegular ? "\"" + path + "\" " + check.Text()
                                                                     : "cannot open \"" + path + "\"";
        return false;
    }
    unsigned char b[12];
    // The counts are returned as they stand, with no check of their signs.
    if (std::fread(b, 1, 12, f.get()) != 12) {
        error = "\"" + path + "\" ends before its three counts";
        return false;
    }
    nodes = GetInt32(b);
    loops = GetInt32(b + 4);
    cells = GetInt32(b + 8);
    return true;
}

}  // namespace quarn
