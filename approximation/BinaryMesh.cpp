// Reader of the binary twin of the mesh file: the same sections as little-endian 32-bit
// integers and 64-bit doubles, block names in 100-byte fields.
#include <cmath>
#include <string>

#include "kernel/AnalysisModel.h"
#include "kernel/BinaryIO.h"
#include "kernel/Codes.h"
#include "kernel/MeshSections.h"
#include "kernel/TokenReader.h"

namespace quarn {

namespace {

// The whole file in memory, read value by value with the checks of TokenReader: every
// value must be there, counts must fit in the bytes left, numbers must be finite.
class BinaryMeshReader {
public:
    static constexpr std::size_t kNameField = 100;

    explicit BinaryMeshReader(const std::string& path) : name_(path) {
        const platform::InputCheck check = platform::ReadRegularFile(path, bytes_);
        if (check.problem == platform::InputProblem::kCannotRead)
            throw InputError("Error: cannot read the binary mesh file \"" + path + "\".");
        if (!check) throw InputError(InputFileMessage(check, "the binary mesh file", path));
    }

    bool AtEnd() const { return pos_ >= bytes_.size(); }

    [[noreturn]] void Fail(const std::string& message) const {
        throw InputError("Error: file \"" + name_ + "\" (byte " + std::to_string(pos_) + "): " + message + ".");
    }

    int ReadInt(const std::string& what) {
        const unsigned char* p = Take(4, what);
        return GetInt32(p);
    }

    double ReadReal(const std::string& what) {
        const double v = GetDouble(Take(8, what));
        if (!std::isfinite(v)) Fail(what + " is not a finite number");
        return v;
    }

    int ReadIntIn(const std::string& what, long lo, long hi) {
        const int v = ReadInt(what);
        if (v < lo || v > hi)
            Fail(what + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }

    // A count of items of at least valuesEach values (of at least 4 bytes) each.
    int ReadCount(const std::string& what, std::size_t valuesEach) {
        const int v = ReadInt(what);
        if (v < 0) Fail(what + " " + std::to_string(v) + " is negative");
        CheckCountFits(what, v, valuesEach);
        return v;
    }

    void CheckCountFits(const std::string& what, int count, std::size_t valuesEach) {
        const std::size_t valuesLeft = (bytes_.size() - pos_) / 4;
        if (valuesEach > 0 && count > 0 && static_cast<std::size_t>(count) > valuesLeft / valuesEach)
            Fail(what + " " + std::to_string(count) + " is more than the rest of the file holds");
    }

    void ExpectEnd(const std::string& last) {
        if (!AtEnd())
            Fail(std::to_string(bytes_.size() - pos_) + " bytes follow " + last + ", where the file should end");
    }

    // A block name: a text ended by a zero byte within its fixed field.
    std::string ReadWord(const std::string& what) {
        const char* p = reinterpret_cast<const char*>(Take(kNameField, what));
        std::size_t length = 0;
        while (length < kNameField && p[length] != '\0') ++length;
        if (length == kNameField) Fail(what + " has no end within its " + std::to_string(kNameField) + " bytes");
        return std::string(p, length);
    }

private:
    const unsigned char* Take(std::size_t n, const std::string& what) {
        if (bytes_.size() - pos_ < n) Fail("the file ends where " + what + " was expected");
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + pos_;
        pos_ += n;
        return p;
    }

    std::string name_;
    std::string bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

int AnalysisModel::ReadBinaryMesh(const std::string& path) {
    BinaryMeshReader in(path);
    int complete = 1;
    const BlockHeadLayout layout{BinaryMeshReader::kNameField / 4, false};
    ReadMeshSections(*this, in, layout, [this, &complete] { complete = BuildCandidateLists(); });
    return complete;
}

int AnalysisModel::BuildCandidateLists() {
    // An even method code searches the cell's lists whatever the search mode says, so they
    // must exist then too.
    const bool cellSearch = MethodCode == MethodCodes::kMlsCandidates || MethodCode == MethodCodes::kRpimCandidates ||
                            MethodCode == MethodCodes::kPimCandidates;
    if (SearchMode != SearchModes::kCandidateLists && !cellSearch) return 1;
    int complete = 1;
    if (MethodCode == MethodCodes::kPimCandidates)
        BuildCellVertexLists();
    else if (!BuildTriangleRings())
        complete = 0;
    if (!BuildNodeRings()) complete = 0;
    return complete;
}

}  // namespace quarn
