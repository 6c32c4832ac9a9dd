#include "QuarnPost/core/MsgFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace quarn::post {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The whole text in memory, read as whitespace-separated tokens with the line each one is on.
class Tokens {
public:
    explicit Tokens(std::string text) : text_(std::move(text)) {
        std::size_t p = 0;
        while (true) {
            while (p < text_.size() && IsBlank(text_[p])) ++p;
            if (p == text_.size()) break;
            ++left_;
            while (p < text_.size() && !IsBlank(text_[p])) ++p;
        }
    }

    // Tokens not yet taken: what bounds every count before anything is allocated for it.
    std::int64_t Left() const { return left_; }

    // The line the next token is on (the line after the last one at the end of the text).
    long long Line() {
        SkipBlanks();
        return line_;
    }

    // The next token, empty at the end of the text.
    std::string_view Next() {
        SkipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
        if (pos_ > start) --left_;
        return std::string_view(text_).substr(start, pos_ - start);
    }

    // Up to `most` tokens from the next one to the end of its line, without taking them.
    std::vector<std::string_view> AheadOnLine(std::size_t most) {
        SkipBlanks();
        std::vector<std::string_view> out;
        std::size_t p = pos_;
        while (out.size() < most && p < text_.size() && text_[p] != '\n') {
            if (IsBlank(text_[p])) {
                ++p;
                continue;
            }
            const std::size_t start = p;
            while (p < text_.size() && !IsBlank(text_[p])) ++p;
            out.push_back(std::string_view(text_).substr(start, p - start));
        }
        return out;
    }

private:
    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
    }

    std::string text_;
    std::size_t pos_ = 0;
    long long line_ = 1;
    std::int64_t left_ = 0;
};

// A token as a message shows it: the start of one that goes on and on (a file that is no
// text at all has few blanks).
std::string Quoted(std::string_view token) {
    constexpr std::size_t kShown = 24;
    if (token.size() > kShown) return "\"" + std::string(token.substr(0, kShown)) + "...\"";
    return "\"" + std::string(token) + "\"";
}

class Reader {
public:
    Reader(std::string text, StepRecords& out, std::string& fault)
        : tokens_(std::move(text)), out_(out), fault_(fault) {}

    bool Read() {
        // Node count, loop count, the node count again (skipped), a value not used, the
        // step field, the cell count. The file holds one state, whatever its step field
        // says (the writer puts 1 there): that field is taken and not looked at.
        constexpr int kStepField = 4;
        int header[6];
        if (!IntegerRecord(header, 6, "the count line", kStepField)) return false;
        const int n = header[0], loops = header[1], cells = header[5];
        if (!NonNegative(n, "node count") || !NonNegative(loops, "loop count") || !NonNegative(cells, "cell count"))
            return false;
        if (n == 0) return Fail(1, "the file holds no nodes");
        // A node takes three numbers in its node line and a cell four: counts the text
        // cannot hold are refused before anything is allocated for them.
        const std::int64_t needed = 3 * std::int64_t{n} + 4 * std::int64_t{cells};
        if (needed > tokens_.Left())
            return Fail(1, std::to_string(n) + " nodes and " + std::to_string(cells) + " cells need " +
                               std::to_string(needed) + " numbers; the file holds " +
                               std::to_string(tokens_.Left()) + " more");
        out_.nodes.assign(static_cast<std::size_t>(n), Node{});
        out_.cells.assign(static_cast<std::size_t>(cells), Cell{});
        out_.loopCount = loops;
        out_.refinementSteps = 1;

        std::vector<char> seen;
        StartSection(seen);
        for (int i = 0; i < n; ++i) {
            Node* node = nullptr;
            double v[2];
            if (!NodeRecord(seen, "node", i, node) || !Reals(v, 2, "node")) return false;
            // As in the binary file: a node without a place cannot be drawn or fitted.
            if (!std::isfinite(v[0]) || !std::isfinite(v[1]))
                return Fail(lastLine_, "node " + std::to_string(node->number + 1) + " has a coordinate that is not finite");
            node->x = v[0];
            node->y = v[1];
        }

        for (int l = 0; l < loops; ++l) {
            int head[2];
            if (!IntegerRecord(head, 2, "the loop lines")) return false;
            const int m = head[1];
            const long long line = lastLine_;
            if (!NonNegative(m, "member count")) return false;
            if (2 * std::int64_t{m} > tokens_.Left())
                return Fail(line, "a loop of " + std::to_string(m) + " members needs " +
                                      std::to_string(2 * std::int64_t{m}) + " numbers; the file holds " +
                                      std::to_string(tokens_.Left()) + " more");
            const std::size_t first = out_.segments.size();
            for (int j = 0; j < m; ++j) {
                int member[2];
                if (!IntegerRecord(member, 2, "the loop lines")) return false;
                Node* node = nullptr;
                if (!NodeByNumber(member[1], lastLine_, node)) return false;
                // Each member starts its segment and ends the one before; the first member
                // ends the loop's last segment, closing the polygon.
                Segment s;
                s.SetStartNode(node);
                if (j > 0) out_.segments.back().SetEndNode(node);
                out_.segments.push_back(s);
                out_.segments.back().SetEndNode(out_.segments[first].start);
            }
        }

        for (int c = 0; c < cells; ++c) {
            int record[4];
            if (!IntegerRecord(record, 4, "the cell lines")) return false;
            Cell& cell = out_.cells[static_cast<std::size_t>(c)];
            cell.number = c;
            for (int k = 0; k < 3; ++k)
                if (!NodeByNumber(record[1 + k], lastLine_, cell.vertices[k])) return false;
            cell.ComputeArea();
        }

        StartSection(seen);
        for (int i = 0; i < n; ++i) {
            Node* node = nullptr;
            double v[3];
            if (!NodeRecord(seen, "displacement", i, node) || !Reals(v, 3, "displacement")) return false;
            node->ux = v[0];
            node->uy = v[1];
        }
        StartSection(seen);
        for (int i = 0; i < n; ++i) {
            Node* node = nullptr;
            double v[3];
            if (!NodeRecord(seen, "strain", i, node) || !Reals(v, 3, "strain")) return false;
            node->exx = v[0];
            node->eyy = v[1];
            node->exy = v[2];
        }
        StartSection(seen);
        for (int i = 0; i < n; ++i) {
            Node* node = nullptr;
            double v[5];
            // The line's principal stresses are read past: the viewer derives its own.
            if (!NodeRecord(seen, "stress", i, node) || !Reals(v, 5, "stress")) return false;
            node->sxx = v[0];
            node->syy = v[1];
            node->sxy = v[2];
        }
        // The stress lines end the file: anything more means the file is not what its
        // counts say.
        const long long line = tokens_.Line();
        const std::string_view more = tokens_.Next();
        if (!more.empty()) return Fail(line, Quoted(more) + " follows the stress lines");
        return true;
    }

private:
    bool Fail(long long line, const std::string& what) {
        fault_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool NonNegative(int value, const char* what) {
        if (value >= 0) return true;
        return Fail(lastLine_, std::string("the ") + what + " " + std::to_string(value) + " is negative");
    }

    // A sign of its own in front of a number ("+5"): from_chars reads none.
    static const char* AfterPlus(std::string_view t) {
        return t.size() > 1 && t[0] == '+' && t[1] != '+' && t[1] != '-' ? t.data() + 1 : t.data();
    }

    bool Integer(const std::string& where, int& value) {
        lastLine_ = tokens_.Line();
        const std::string_view t = tokens_.Next();
        if (t.empty()) return Fail(lastLine_, "the file ends " + where);
        const char* end = t.data() + t.size();
        const auto r = std::from_chars(AfterPlus(t), end, value);
        if (r.ec == std::errc::result_out_of_range && r.ptr == end)
            return Fail(lastLine_, Quoted(t) + " is too large an integer");
        if (r.ec != std::errc() || r.ptr != end) return Fail(lastLine_, Quoted(t) + " is not an integer");
        return true;
    }

    bool Reals(double* values, int count, const char* kind) {
        for (int k = 0; k < count; ++k) {
            lastLine_ = tokens_.Line();
            const std::string_view t = tokens_.Next();
            if (t.empty()) return Fail(lastLine_, std::string("the file ends in the ") + kind + " lines");
            const char* end = t.data() + t.size();
            const auto r = std::from_chars(AfterPlus(t), end, values[k]);
            if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
                // Beyond the doubles or below them: what strtod makes of it (an infinity
                // or the nearest small value) is kept.
                values[k] = std::strtod(std::string(t).c_str(), nullptr);
                continue;
            }
            if (r.ec != std::errc() || r.ptr != end) return Fail(lastLine_, Quoted(t) + " is not a number");
        }
        return true;
    }

    // A record of integers only (the count line, a loop or member line, a cell line). The
    // writers print these in fields six characters wide; one that prints "%6d" leaves no
    // blank before a number of six or more digits, which then runs into the number before
    // it ("     1100000" for 1 and 100000). Such a line has fewer numbers than its record
    // and one of them wider than the six-character field: it cannot be taken apart again,
    // so it is refused as such rather than read shifted into the following lines. A line
    // with all its numbers is read whatever their widths (ours keep a blank before each).
    // `count` integers of one record; the field at `ignored` (when given) may hold anything,
    // is taken and reads as 0.
    bool IntegerRecord(int* values, int count, const char* section, int ignored = -1) {
        const long long line = tokens_.Line();
        const std::vector<std::string_view> rest = tokens_.AheadOnLine(static_cast<std::size_t>(count));
        if (static_cast<int>(rest.size()) < count) {
            for (std::string_view t : rest) {
                if (t.size() > 6) {
                    lastLine_ = line;
                    return Fail(line, "integer fields run together in " + Quoted(t) + " (" +
                                          std::to_string(rest.size()) + " numbers where " +
                                          std::to_string(count) + " are due)");
                }
            }
        }
        for (int k = 0; k < count; ++k) {
            if (k == ignored) {
                values[k] = 0;
                lastLine_ = tokens_.Line();
                if (tokens_.Next().empty()) return Fail(lastLine_, std::string("the file ends in ") + section);
            } else if (!Integer(std::string("in ") + section, values[k])) {
                return false;
            }
        }
        lastLine_ = line;
        return true;
    }

    bool NodeByNumber(int number, long long line, Node*& node) {
        const int n = static_cast<int>(out_.nodes.size());
        if (number < 1 || number > n)
            return Fail(line, "node " + std::to_string(number) + " is outside 1 to " + std::to_string(n));
        node = &out_.nodes[static_cast<std::size_t>(number - 1)];
        return true;
    }

    void StartSection(std::vector<char>& seen) const { seen.assign(out_.nodes.size(), 0); }

    // The node number that opens line `index` of the node, displacement, strain or stress
    // lines: each node once in each of these sections, in any order.
    bool NodeRecord(std::vector<char>& seen, const char* kind, int index, Node*& node) {
        const std::string section = std::string("the ") + kind + " lines";
        int number = 0;
        if (!Integer((index == 0 ? "before " : "in ") + section, number)) return false;
        if (!NodeByNumber(number, lastLine_, node)) return false;
        char& once = seen[static_cast<std::size_t>(number - 1)];
        if (once) return Fail(lastLine_, "node " + std::to_string(number) + " comes twice in " + section);
        once = 1;
        node->number = number - 1;
        return true;
    }

    Tokens tokens_;
    StepRecords& out_;
    std::string& fault_;
    long long lastLine_ = 1;
};

}  // namespace

bool ReadMsgFile(std::FILE* file, StepRecords& out, std::string& fault) {
    // Read in one piece where the size is known, in pieces otherwise (a pipe).
    std::string text;
    const long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (std::fseek(file, start, SEEK_SET) != 0) {
            fault = "the file cannot be read";
            return false;
        }
        if (end > start) text.resize(static_cast<std::size_t>(end - start));
        text.resize(std::fread(text.data(), 1, text.size(), file));
    }
    char piece[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) text.append(piece, got);
    if (std::ferror(file)) {
        fault = "the file cannot be read";
        return false;
    }
    fault.clear();
    return Reader(std::move(text), out, fault).Read();
}

bool StrainHoldsNodalError(const StepRecords& records) {
    bool someError = false, someStress = false;
    for (const Node& n : records.nodes) {
        if (n.eyy != 0.0 || !std::isfinite(n.exx) || n.exx < 0.0) return false;
        someError = someError || n.exx > 0.0;
        someStress = someStress || n.syy != 0.0;
    }
    return someError && someStress;
}

}  // namespace quarn::post
