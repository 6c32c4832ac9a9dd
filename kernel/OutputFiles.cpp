/*
 * Builds the result and log names from a prefix and the suffixes. It opens each file only when it
 * is not open yet, and keeps a stored offset for each file that Tell and Seek update.
 */
#include "kernel/OutputFiles.h"

namespace quarn {

OutputFiles::~OutputFiles() {
    CloseLog();
    CloseOut();
}

int OutputFiles::SetNames(const std::string& prefix) {
    // Only the names change; an open file stays as it is. For example, prefix "run" with the
    // default suffixes gives "runFEM.out".
    resultName_ = prefix + resultSuffix_;
    logName_ = prefix + logSuffix_;
    return 0;
}

std::FILE* OutputFiles::OpenOut() {
    if (!out_) out_ = std::fopen(resultName_.c_str(), "w+b");
    return out_;
}

std::FILE* OutputFiles::OpenLog() {
    if (!log_) log_ = std::fopen(logName_.c_str(), "w");
    return log_;
}

void OutputFiles::CloseOut() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
    // Closing also resets the mark to 0.
    outMark_ = 0;
}

void OutputFiles::CloseLog() {
    if (log_) std::fclose(log_);
    log_ = nullptr;
    logMark_ = 0;
}

long OutputFiles::TellOut() {
    // With no open file, the last stored mark comes back unchanged.
    if (out_) outMark_ = std::ftell(out_);
    return outMark_;
}

long OutputFiles::TellLog() {
    if (log_) logMark_ = std::ftell(log_);
    return logMark_;
}

void OutputFiles::SeekOut(long offset) {
    // The mark is stored even with no file open, so a later SeekOutMark uses it.
    outMark_ = offset;
    if (out_) std::fseek(out_, offset, SEEK_SET);
}

void OutputFiles::SeekOutMark() {
    if (out_) std::fseek(out_, outMark_, SEEK_SET);
}

}  // namespace quarn
