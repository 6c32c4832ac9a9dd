/*
 * Reads, checks and writes the six-line adaptive parameter file: refine fraction, scaling update
 * mode, scaling update value, unrefinement scaling, allowable error and step limit, one per line.
 * ReadAdaptiveParameterFile reads at most kReadLimit bytes and passes the text to
 * ParseAdaptiveParameters. That function walks the lines against a LineRule table chosen by
 * AdaptiveParameterRules: the narrower dialog ranges or the wider solver ranges. It stores only
 * valid values and leaves the rest as they were, reporting each refusal as a message. Writing goes
 * through AdaptiveParameterText, whose number form is chosen so that reading it back gives the
 * same bits.
 */
#include "kernel/AdaptiveParameterFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unistd.h>

#include "kernel/TokenReader.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"

namespace quarn {

namespace {

// More than six numbers ever need; the rest of a larger file is not looked at.
constexpr std::size_t kReadLimit = 64 * 1024;

// The test is bitwise, so 0.0 and -0.0 differ; the round-trip check in AdaptiveParameterNumber
// needs the exact value back.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// from_chars takes no sign '+', which the file's "%lf" and "%d" readers take: one is let
// through, but never before another sign.
bool SkipPlus(std::string_view& text) {
    // "+5" becomes "5"; "+-5" and a lone "+" are refused, as is empty text. A lone "-" passes here
    // and fails later in from_chars.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return false;
    }
    return !text.empty();
}

// The conversions ignore the locale, so a program that sets a comma locale for its windows
// still writes and reads the points the solvers expect.
bool ParseReal(std::string_view text, double& value) {
    if (!SkipPlus(text))
        return false;
    const char* end = text.data() + text.size();
    double parsed = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    // Trailing characters are refused, as are "inf" and "nan" and a value too large for double,
    // which from_chars reports as out of range.
    if (error != std::errc() || stop != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// A whole number that int cannot hold is told apart from a text that is none.
enum class IntRead { kValue, kNotWhole, kTooLarge, kTooSmall };

IntRead ParseInt(std::string_view text, int& value) {
    if (!SkipPlus(text))
        return IntRead::kNotWhole;
    const char* end = text.data() + text.size();
    int parsed = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (stop != end)
        return IntRead::kNotWhole;
    // from_chars still consumes every digit of a number out of range, so stop == end holds for
    // "99999999999". The leading sign then tells which bound was passed.
    if (error == std::errc::result_out_of_range)
        return text.front() == '-' ? IntRead::kTooSmall : IntRead::kTooLarge;
    if (error != std::errc())
        return IntRead::kNotWhole;
    value = parsed;
    return IntRead::kValue;
}

// Spaces and tabs go from both ends, and a trailing carriage return from CRLF line ends. Inner
// blanks stay, so "0 .5" is refused.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A control character (a NUL above all, which would end the message where it stands) is
// shown by its code, as the other readers show it.
std::string Shown(std::string_view text) {
    // At most 40 characters are shown; a longer field gets "..." appended.
    constexpr std::size_t kLongest = 40;
    const std::string shown = ShownToken(std::string(text.substr(0, kLongest)));
    return text.size() <= kLongest ? shown : shown + "...";
}

// In both tables, exactly one of realValid and intValid is set, matching integer.
struct LineRule {
    const char* what;      // the value's name in a message
    const char* expected;  // what the line must hold
    bool integer;
    bool (*realValid)(double);
    bool (*intValid)(int);
};

// Rows are in file-line order, the same order RealSlot and IntSlot use.
const LineRule kDialogRules[6] = {
    {"refine fraction", "a number greater than 0 and less than 1", false,
     ValidRefineFraction, nullptr},
    {"scaling update mode", "0, 1 or 2", true, nullptr, ValidScalingUpdateMode},
    {"scaling update value", "a number from 0 to 1", false, ValidScalingValue, nullptr},
    {"unrefinement scaling factor", "a number from 0 to 1", false, ValidScalingValue, nullptr},
    {"allowable global error", "a number greater than 0", false, ValidAllowableError,
     nullptr},
    {"allowable number of steps", "a whole number of at least 1", true, nullptr,
     ValidRefinementSteps},
};

// Inclusive at both ends, unlike ValidRefineFraction: 0 and 1 pass for the solver.
bool SolverFraction(double value) { return value >= 0.0 && value <= 1.0; }
bool SolverPositive(double value) { return std::isfinite(value) && value > 0.0; }
bool SolverAllowableError(double value) { return std::isfinite(value) && value >= 0.0; }
bool AnySteps(int) { return true; }

// What the refinement loop can run with: every listed share, a spacing factor that keeps
// spacings finite and positive, any threshold it can compare with, any step limit (one or
// less stops after the first step).
const LineRule kSolverRules[6] = {
    {"refine fraction", "a number from 0 to 1", false, SolverFraction, nullptr},
    {"scaling update mode", "0, 1 or 2", true, nullptr, ValidScalingUpdateMode},
    {"scaling update value", "a finite number greater than 0", false, SolverPositive, nullptr},
    {"unrefinement scaling factor", "a finite number greater than 0", false, SolverPositive,
     nullptr},
    {"allowable global error", "a finite number of at least 0", false, SolverAllowableError,
     nullptr},
    {"allowable number of steps", "a whole number", true, nullptr, AnySteps},
};

bool OnlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

double* RealSlot(AdaptiveParameters& values, int line) {
    switch (line) {
    case 0: return &values.RefineFraction;
    case 2: return &values.ScalingUpdateValue;
    case 3: return &values.UnrefinementScaling;
    case 4: return &values.AllowableError;
    default: return nullptr;
    }
}

int* IntSlot(AdaptiveParameters& values, int line) {
    return line == 1 ? &values.ScalingUpdateMode : &values.MaxRefinementSteps;
}

}  // namespace

bool ValidRefineFraction(double value) { return value > 0.0 && value < 1.0; }
bool ValidScalingUpdateMode(int value) { return value >= 0 && value <= 2; }
bool ValidScalingValue(double value) { return value >= 0.0 && value <= 1.0; }
bool ValidAllowableError(double value) { return std::isfinite(value) && value > 0.0; }
bool ValidRefinementSteps(int value) { return value >= 1; }

std::string AdaptiveParameterFileName(const std::string& base) { return base + ".pa"; }

std::string AdaptiveParameterNumber(double value) {
    char buffer[400];  // the widest fixed form of a finite double with six decimals
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    // The fixed form with six decimals is kept only when it reads back to the same bits. Example:
    // 0.25 gives "0.250000", but 1e-9 would read back as 0.000000, so it falls through to "1e-09".
    if (error == std::errc()) {
        double back = 0;
        const auto read = std::from_chars(buffer, end, back);
        if (read.ec == std::errc() && read.ptr == end && SameBits(back, value))
            return std::string(buffer, end);
    }
    // Shortest round trip (or "inf" and "nan", which the reader refuses).
    end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Six lines, each ending in a newline, in the order the parser expects.
std::string AdaptiveParameterText(const AdaptiveParameters& values) {
    std::string text;
    text += AdaptiveParameterNumber(values.RefineFraction) + "\n";
    text += std::to_string(values.ScalingUpdateMode) + "\n";
    text += AdaptiveParameterNumber(values.ScalingUpdateValue) + "\n";
    text += AdaptiveParameterNumber(values.UnrefinementScaling) + "\n";
    text += AdaptiveParameterNumber(values.AllowableError) + "\n";
    text += std::to_string(values.MaxRefinementSteps) + "\n";
    return text;
}

std::string WriteAdaptiveParameterFile(const std::string& path,
                                       const AdaptiveParameters& values) {
    const platform::OutputCheck written = platform::WriteWholeFile(path, AdaptiveParameterText(values));
    // An empty string means success; otherwise the message carries the system error text.
    if (written) return {};
    return "Could not write " + path + ": " + std::strerror(written.error);
}

std::vector<std::string> ParseAdaptiveParameters(const std::string& text,
                                                 const std::string& name,
                                                 AdaptiveParameters& values,
                                                 AdaptiveParameterRules rules) {
    // Each line's current value is formatted before it is read, so messages show the value that
    // remains.
    const bool solver = rules == AdaptiveParameterRules::kSolver;
    std::vector<std::string> problems;
    std::size_t start = 0;
    for (int line = 0; line < 6; ++line) {
        const LineRule& rule = (solver ? kSolverRules : kDialogRules)[line];
        double* real = RealSlot(values, line);
        int* whole = rule.integer ? IntSlot(values, line) : nullptr;
        const std::string kept =
            real ? AdaptiveParameterNumber(*real) : std::to_string(*whole);
        const std::string place = name + ", line " + std::to_string(line + 1) + ": ";

        // The solver reads a short file as the lines it holds: the rest keep their values.
        if (start >= text.size() || (solver && OnlyBlanks(std::string_view(text).substr(start)))) {
            if (!solver)
                problems.push_back(place + "missing; the " + rule.what + " stays " + kept + ".");
            continue;
        }
        std::size_t stop = text.find('\n', start);
        // A last line without a newline ends at the text's end. start then passes size, so any
        // later line counts as missing.
        if (stop == std::string::npos)
            stop = text.size();
        const std::string_view field =
            Trim(std::string_view(text).substr(start, stop - start));
        start = stop + 1;

        bool valid = false;
        std::string fault = std::string("not ") + rule.expected;
        if (real) {
            double value = 0;
            valid = ParseReal(field, value) && rule.realValid(value);
            if (valid)
                *real = value;
        } else {
            int value = 0;
            const IntRead read = ParseInt(field, value);
            valid = read == IntRead::kValue && rule.intValid(value);
            if (valid)
                *whole = value;
            else if (read == IntRead::kTooLarge || read == IntRead::kTooSmall)
                fault = IntegerRangeText(read == IntRead::kTooLarge);
        }
        if (valid)
            continue;
        std::string problem = place + "\"" + Shown(field) + "\" is " + fault;
        // Solver messages end at the fault; dialog messages also give the value that stays.
        problem += solver ? std::string(".") : "; the " + std::string(rule.what) + " stays " + kept + ".";
        problems.push_back(problem);
    }
    return problems;
}

AdaptiveParameterRead ReadAdaptiveParameterFile(const std::string& path,
                                                AdaptiveParameters& values,
                                                AdaptiveParameterRules rules) {
    AdaptiveParameterRead result;
    platform::InputCheck check;
    const int fd = platform::OpenRegularFile(path, check);
    // A missing file, meaning ENOENT or ENOTDIR on open, gives found false and no error, so the
    // values keep their defaults. A path that is not a regular file, or any other failure to open,
    // counts as found and carries an error.
    if (fd < 0) {
        result.found = check.problem != platform::InputProblem::kCannotOpen ||
                       (check.error != ENOENT && check.error != ENOTDIR);
        if (check.problem == platform::InputProblem::kNotRegular)
            result.error = path + " " + check.Text();
        else if (result.found)
            result.error = "Could not read " + path + ": " + std::strerror(check.error);
        return result;
    }
    result.found = true;
    std::string text(kReadLimit, '\0');
    std::size_t size = 0;
    // Reads until end of file or kReadLimit bytes, retrying interrupted reads. A larger file is
    // cut at the limit, possibly in mid-line.
    while (size < text.size()) {
        const ssize_t n = read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = "Could not read " + path + ": " + std::strerror(errno);
            close(fd);
            return result;
        }
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
    }
    close(fd);
    text.resize(size);
    // Parsing starts only after the descriptor is closed and the buffer is cut to the bytes read.
    result.problems = ParseAdaptiveParameters(text, path, values, rules);
    return result;
}

}  // namespace quarn
