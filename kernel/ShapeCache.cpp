/*
 * Writes and reads the shape-cache files record by record, and remembers the node lists written so
 * that a later read can be checked against them. ShapeCacheSupports keeps every node list in one
 * flat array with a start offset per record, and ShapeSlopes stores x and y slopes at the same
 * offsets. The writer builds each record in one reused byte buffer, sends the supports to file 0
 * and each enabled value column to its own file. The reader must be opened, then Next is called
 * once per record and Finish at the end. Each Next checks the count, the node range and, when kept
 * supports are given, the exact node list before it reads any values.
 */
#include "kernel/ShapeCache.h"

#include "kernel/BinaryIO.h"
#include "kernel/Reporter.h"

namespace quarn {

// --- supports kept ----------------------------------------------------------------------

void ShapeCacheSupports::Clear() {
    nodes_.clear();
    // start_ always has one entry more than there are records, and start_[0] is 0, so Count(r) is
    // start_[r + 1] - start_[r]. For example, after Add(3, ...) and Add(2, ...), start_ is {0, 3,
    // 5}, Records() is 2 and Count(1) is 2.
    start_.assign(1, 0);
}

void ShapeCacheSupports::Add(int count, const int* nodes) {
    // A negative count stores no nodes but still adds an empty record, so record numbers stay in
    // step with the writer's calls.
    nodes_.insert(nodes_.end(), nodes, nodes + (count > 0 ? count : 0));
    start_.push_back(nodes_.size());
}

int ShapeCacheSupports::Count(int record) const {
    const std::size_t r = static_cast<std::size_t>(record);
    // record must lie in 0 to Records() - 1.
    return static_cast<int>(start_[r + 1] - start_[r]);
}

const int* ShapeCacheSupports::Nodes(int record) const {
    return nodes_.data() + start_[static_cast<std::size_t>(record)];
}

void ShapeSlopes::Clear() {
    ShapeCacheSupports::Clear();
    dx_.clear();
    dy_.clear();
}

void ShapeSlopes::Add(int count, const int* nodes, const double* dx, const double* dy) {
    // The same clamped count sizes the node list and both slope arrays, so Dx(r) and Dy(r) can use
    // the node offset Start(r).
    const int n = count > 0 ? count : 0;
    ShapeCacheSupports::Add(n, nodes);
    dx_.insert(dx_.end(), dx, dx + n);
    dy_.insert(dy_.end(), dy, dy + n);
}

void ShapeSlopes::Append(const ShapeSlopes& other) {
    // Each record goes through Add, so the offsets from other are rebuilt on top of this object's
    // arrays.
    for (int r = 0; r < other.Records(); ++r) Add(other.Count(r), other.Nodes(r), other.Dx(r), other.Dy(r));
}

// --- writer ---------------------------------------------------------------------------

bool ShapeCacheWriter::Open(const std::array<std::string, 4>& names, int which, ShapeCacheSupports* kept) {
    // kept is emptied before any file is opened, so it is also empty after a failed Open.
    names_ = names;
    kept_ = kept;
    if (kept_) kept_->Clear();
    for (std::size_t i = 0; i < 4; ++i) {
        files_[i].reset();
        // File 0 (".dm") is always opened. File i > 0 is opened only when bit i - 1 of which is
        // set, so which = 6 opens files 0, 2 and 3.
        if (i > 0 && !(which & (1 << (i - 1)))) continue;
        files_[i].reset(std::fopen(names[i].c_str(), "wb"));
        if (!files_[i]) {
            Reportf("Error: cannot create the %s \"%s\".\n", labels_.cache, names[i].c_str());
            // On a failure, every file opened so far is closed, so the writer holds no file.
            for (auto& f : files_) f.reset();
            return false;
        }
    }
    return true;
}

bool ShapeCacheWriter::WriteBytes(int file, std::size_t bytes) {
    std::FILE* f = files_[static_cast<std::size_t>(file)].get();
    // When bytes is 0, fwrite returns 0, which equals bytes, so an empty record counts as written.
    if (std::fwrite(buffer_.data(), 1, bytes, f) == bytes) return true;
    Reportf("Error: cannot write the %s \"%s\".\n", labels_.cache, names_[static_cast<std::size_t>(file)].c_str());
    return false;
}

bool ShapeCacheWriter::Write(int count, const int* nodes, const double* phi, const double* phix, const double* phiy) {
    if (count < 0) count = 0;
    // The node list is kept before the write is tried, so after a failed write kept already holds
    // this record.
    if (kept_) kept_->Add(count, nodes);
    const std::size_t n = static_cast<std::size_t>(count);
    // One buffer serves both passes: 4 + 4n bytes for the count and nodes, and 8n bytes for one
    // column of doubles. 8n + 4 covers both; n = 10 needs 84 bytes.
    if (buffer_.size() < 8 * n + 4) buffer_.resize(8 * n + 4);
    PutInt32(buffer_.data(), count);
    for (std::size_t i = 0; i < n; ++i) PutInt32(buffer_.data() + 4 + 4 * i, nodes[i]);
    if (!WriteBytes(0, 4 + 4 * n)) return false;
    const double* columns[3] = {phi, phix, phiy};
    for (int c = 0; c < 3; ++c) {
        // A column whose file was not opened is skipped and its pointer is never read, so it may
        // be null.
        if (!files_[static_cast<std::size_t>(c + 1)]) continue;
        for (std::size_t i = 0; i < n; ++i) PutDouble(buffer_.data() + 8 * i, columns[c][i]);
        if (!WriteBytes(c + 1, 8 * n)) return false;
    }
    return true;
}

bool ShapeCacheWriter::Close() {
    bool ok = true;
    for (std::size_t i = 0; i < 4; ++i) {
        // release takes the FILE out of the unique_ptr, so it is closed only once, here.
        std::FILE* f = files_[i].release();
        if (!f) continue;
        // The error flag is read before fclose because the stream cannot be queried once closed. A
        // buffered write that failed shows up either here or as a failing fclose.
        const bool failed = std::ferror(f) != 0;
        if (std::fclose(f) != 0 || failed) {
            // Only the first failing file is reported, but every file is still closed.
            if (ok) Reportf("Error: cannot write the %s \"%s\".\n", labels_.cache, names_[i].c_str());
            ok = false;
        }
    }
    return ok;
}

// --- reader ---------------------------------------------------------------------------

bool ShapeCacheReader::Open(const std::array<std::string, 4>& names, int which, int records, int nodeCount,
                            int maxNodes, const ShapeCacheSupports* supports) {
    names_ = names;
    supports_ = supports;
    which_ = which;
    records_ = records;
    nodeCount_ = nodeCount;
    maxNodes_ = maxNodes;
    record_ = -1;
    count_ = 0;
    // With a maxNodes of zero or less the buffers are empty, and Next then rejects every record,
    // since a count must lie between 1 and maxNodes.
    const std::size_t capacity = maxNodes > 0 ? static_cast<std::size_t>(maxNodes) : 0;
    nodes_.assign(capacity, 0);
    for (auto& v : values_) v.assign(capacity, 0.0);
    // 8 * maxNodes + 4 bytes holds either the 4 + 4 * count node bytes or the 8 * count value
    // bytes of any accepted record.
    buffer_.resize(8 * capacity + 4);
    for (std::size_t i = 0; i < 4; ++i) {
        files_[i].reset();
        if (i > 0 && !(which & (1 << (i - 1)))) continue;
        files_[i].reset(std::fopen(names[i].c_str(), "rb"));
        if (!files_[i]) {
            Reportf("Error: cannot open the %s \"%s\".\n", labels_.cache, names[i].c_str());
            for (auto& f : files_) f.reset();
            return false;
        }
    }
    return true;
}

bool ShapeCacheReader::Fail(int file, const std::string& what) {
    Reportf("Error: the %s \"%s\" %s.\n", labels_.cache, names_[static_cast<std::size_t>(file)].c_str(),
            what.c_str());
    // count_ is reset so that a failed record shows no nodes or values.
    count_ = 0;
    return false;
}

bool ShapeCacheReader::ReadDoubles(int file, double* out) {
    std::FILE* f = files_[static_cast<std::size_t>(file)].get();
    const std::size_t n = static_cast<std::size_t>(count_);
    if (std::fread(buffer_.data(), 1, 8 * n, f) != 8 * n)
        return Fail(file, std::string("ends within the record of ") + labels_.record + " " + std::to_string(record_ + 1));
    for (std::size_t i = 0; i < n; ++i) out[i] = GetDouble(buffer_.data() + 8 * i);
    return true;
}

bool ShapeCacheReader::Next() {
    ++record_;
    const std::string point = std::string(labels_.record) + " " + std::to_string(record_ + 1);
    // record_ is advanced before this check, so Record() names the record that failed. Reading
    // past records_ is an error even when the files hold more bytes.
    if (record_ >= records_) return Fail(0, "is read past its " + std::to_string(records_) + " records");
    std::FILE* dm = files_[0].get();
    if (std::fread(buffer_.data(), 1, 4, dm) != 4) return Fail(0, "ends before the record of " + point);
    const int count = GetInt32(buffer_.data());
    // The count is checked before the node bytes are read, so the read stays within the buffer
    // sized in Open.
    if (count < 1 || count > maxNodes_)
        return Fail(0, "gives " + point + " " + std::to_string(count) + " support nodes; 1 to " +
                           std::to_string(maxNodes_) + " are possible");
    count_ = count;
    const std::size_t n = static_cast<std::size_t>(count);
    if (std::fread(buffer_.data(), 1, 4 * n, dm) != 4 * n) return Fail(0, "ends within the record of " + point);
    for (std::size_t i = 0; i < n; ++i) {
        const int node = GetInt32(buffer_.data() + 4 * i);
        // Each node must be a block-local index from 0 to nodeCount - 1.
        if (node < 0 || node >= nodeCount_)
            return Fail(0, "gives " + point + " the support node " + std::to_string(node) + ", outside the block's " +
                               std::to_string(nodeCount_) + " nodes");
        nodes_[i] = node;
    }
    if (supports_) {
        // A record the writer never wrote has no nodes to hold.
        const bool kept = record_ < supports_->Records();
        // count_ is at least 1 here, so an uncovered record, compared with an empty list, always
        // fails.
        if (!HoldsNodes(kept ? supports_->Nodes(record_) : nullptr, kept ? supports_->Count(record_) : 0))
            return false;
    }
    for (int c = 0; c < 3; ++c)
        if ((which_ & (1 << c)) && !ReadDoubles(c + 1, values_[static_cast<std::size_t>(c)].data())) return false;
    return true;
}

bool ShapeCacheReader::HoldsNodes(const int* nodes, int count) {
    bool same = count_ == count;
    // The lists are compared only while their counts agree, so a different count fails without
    // reading past either list.
    for (int i = 0; same && i < count; ++i) same = nodes_[static_cast<std::size_t>(i)] == nodes[i];
    if (same) return true;
    return Fail(0, std::string("does not hold the nodes of ") + labels_.record + " " + std::to_string(record_ + 1) +
                       " of this model: another run may have replaced it, or it is corrupt");
}

bool ShapeCacheReader::Finish() {
    for (std::size_t i = 0; i < 4; ++i) {
        std::FILE* f = files_[i].get();
        if (!f) continue;
        // One more byte in any open file means it holds more than records_ records.
        if (std::fgetc(f) != EOF) {
            Fail(static_cast<int>(i), "goes on after its " + std::to_string(records_) + " records");
            // On a failure all files are closed. On success each file is closed as soon as it has
            // been checked.
            for (auto& g : files_) g.reset();
            return false;
        }
        files_[i].reset();
    }
    return true;
}

}  // namespace quarn
