// The shape-function cache of a meshfree block: four files that hold, for every
// integration point in block order, its support nodes (".dm": count and block-local node
// numbers, int32) and its shape-function values (".fi"), x derivatives (".dfx") and y
// derivatives (".dfy") as doubles, one entry per support node. No header, no trailer:
// ".dm" has 4 G + 4 S bytes and the others 8 S, S being the sum of the counts.
//
// The writer writes the records; the reader streams them back and checks every record
// against what the block can hold, so a damaged or stale cache stops the block with a
// message instead of indexing outside it.
//
// The edge-smoothed point-interpolation blocks keep their smoothed derivatives in the same
// layout without ".fi", one record per edge domain; the labels name the cache and its
// records in the messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

namespace shape_cache {

// Which files a reader needs, as bits; the supports (".dm") are always read.
enum FileBits { kValues = 1, kDx = 2, kDy = 4, kDerivatives = kDx | kDy, kAll = kValues | kDx | kDy };

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// What the messages call the cache and one of its records.
struct Labels {
    const char* cache = "shape-function cache";
    const char* record = "integration point";
};

}  // namespace shape_cache

// The node lists of a cache's records as its writer wrote them: what every later reading of
// the cache must find again, record by record.
class ShapeCacheSupports {
public:
    void Clear();
    void Add(int count, const int* nodes);
    int Records() const { return static_cast<int>(start_.size()) - 1; }
    int Count(int record) const;
    const int* Nodes(int record) const;

protected:
    std::size_t Start(int record) const { return start_[static_cast<std::size_t>(record)]; }

private:
    std::vector<int> nodes_;
    std::vector<std::size_t> start_{0};
};

// Supports with the slopes of their shape functions, held in memory for points that no
// cache file keeps.
class ShapeSlopes : public ShapeCacheSupports {
public:
    void Clear();
    void Add(int count, const int* nodes, const double* dx, const double* dy);
    // Every record of `other`, after this one's.
    void Append(const ShapeSlopes& other);
    const double* Dx(int record) const { return dx_.data() + Start(record); }
    const double* Dy(int record) const { return dy_.data() + Start(record); }

private:
    std::vector<double> dx_, dy_;
};

class ShapeCacheWriter {
public:
    explicit ShapeCacheWriter(shape_cache::Labels labels = {}) : labels_(labels) {}
    // Creates or empties ".dm" and the files of `which`; false after a message naming the
    // file that cannot be created. Write takes no values for a file left out. With `kept`,
    // the node list of every record written goes there too (emptied first).
    bool Open(const std::array<std::string, 4>& names, int which = shape_cache::kAll,
              ShapeCacheSupports* kept = nullptr);
    // Appends the record of the next integration point; false after a message when a
    // write failed.
    bool Write(int count, const int* nodes, const double* phi, const double* phix, const double* phiy);
    // Closes the files; false after a message when the last bytes could not be written.
    bool Close();

private:
    shape_cache::Labels labels_;
    std::array<std::string, 4> names_;
    std::array<shape_cache::File, 4> files_;
    std::vector<unsigned char> buffer_;
    ShapeCacheSupports* kept_ = nullptr;
    bool WriteBytes(int file, std::size_t bytes);
};

class ShapeCacheReader {
public:
    explicit ShapeCacheReader(shape_cache::Labels labels = {}) : labels_(labels) {}
    // Opens .dm and the files of `which` for `records` integration points of a block of
    // `nodeCount` nodes whose supports hold at most `maxNodes` nodes. False after a message
    // naming the file that cannot be opened. With `supports`, every record must hold the
    // nodes its writer kept there, in their order.
    bool Open(const std::array<std::string, 4>& names, int which, int records, int nodeCount, int maxNodes,
              const ShapeCacheSupports* supports = nullptr);
    // Reads the next record; false after a message naming the file and the record when the
    // files end early or the record is not one the block can hold.
    bool Next();
    // False after a message when the record read last does not hold exactly `nodes`, in
    // this order: records out of their places, nodes swapped, a cache of another model.
    bool HoldsNodes(const int* nodes, int count);
    // After the last record: false after a message when a file goes on.
    bool Finish();

    int Record() const { return record_; }  // number of the record last read
    int Which() const { return which_; }    // the files read besides ".dm"
    int Count() const { return count_; }
    const int* Nodes() const { return nodes_.data(); }
    const double* Values() const { return values_[0].data(); }
    const double* Dx() const { return values_[1].data(); }
    const double* Dy() const { return values_[2].data(); }

    // Stops the reading with "Error: the <cache> \"<file>\" <what>.\n"; always false.
    bool Fail(int file, const std::string& what);

private:
    bool ReadDoubles(int file, double* out);

    shape_cache::Labels labels_;
    std::array<std::string, 4> names_;
    std::array<shape_cache::File, 4> files_;
    const ShapeCacheSupports* supports_ = nullptr;
    int which_ = 0;
    int records_ = 0;
    int nodeCount_ = 0;
    int maxNodes_ = 0;
    int record_ = -1;
    int count_ = 0;
    std::vector<int> nodes_;
    std::array<std::vector<double>, 3> values_;
    std::vector<unsigned char> buffer_;
};

}  // namespace quarn
