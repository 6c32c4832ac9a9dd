// The binary result file with its stored write position, and the name of a log file.
#pragma once

#include <cstdio>
#include <string>

namespace quarn {

class OutputFiles {
public:
    OutputFiles() = default;
    virtual ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // What each program appends to the prefix: "FEM.out" and "FEM.log" in the finite-element
    // program, ".out" and ".log" in the adaptive ones.
    void SetSuffixes(const std::string& result, const std::string& log) {
        resultSuffix_ = result;
        logSuffix_ = log;
    }
    int SetNames(const std::string& prefix);
    const std::string& ResultName() const { return resultName_; }
    const std::string& LogName() const { return logName_; }

    // Open when not open yet (the result file is created or truncated); null on failure.
    std::FILE* OpenOut();
    std::FILE* OpenLog();
    std::FILE* GetOutFile() const { return out_; }
    std::FILE* GetLogFile() const { return log_; }
    void CloseOut();
    void CloseLog();

    // Store and return the current offset.
    long TellOut();
    long TellLog();
    long GetOutMark() const { return outMark_; }
    long GetLogMark() const { return logMark_; }
    // Store the offset as the mark and move there.
    void SeekOut(long offset);
    // Move to the stored mark.
    void SeekOutMark();

private:
    std::string resultSuffix_ = "FEM.out";
    std::string logSuffix_ = "FEM.log";
    std::string logName_;
    std::string resultName_;
    long logMark_ = 0;
    long outMark_ = 0;
    std::FILE* log_ = nullptr;
    std::FILE* out_ = nullptr;
};

}  // namespace quarn
