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

    // The program's tag between the prefix and the extension: "FEM" gives prefix + "FEM.out"
    // and prefix + "FEM.log"; the adaptive programs use an empty tag.
    void SetTag(const std::string& tag) { tag_ = tag; }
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
    std::string tag_ = "FEM";
    std::string logName_;
    std::string resultName_;
    long logMark_ = 0;
    long outMark_ = 0;
    std::FILE* log_ = nullptr;
    std::FILE* out_ = nullptr;
};

}  // namespace quarn
