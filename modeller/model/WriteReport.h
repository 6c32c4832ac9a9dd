// What the writers of the solver files refused or left out. A refusal (error) means nothing
// was written; warnings name what the files do not carry although the model has it.
#pragma once

#include <string>
#include <vector>

namespace brisel::model {

struct WriteReport {
    std::string error;
    std::vector<std::string> warnings;

    // Adds a warning once, however often the same thing is met.
    void Warn(const std::string& text);
    // 0 with the error set, for a writer to return.
    int Refuse(const std::string& text);
    // The warnings one a line.
    std::string WarningText() const;
};

}  // namespace brisel::model
