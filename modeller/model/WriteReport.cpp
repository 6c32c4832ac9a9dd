/*
 * Collects one error and distinct warnings for the file writers.
 */
#include "modeller/model/WriteReport.h"

#include <algorithm>

namespace brisel::model {

void WriteReport::Warn(const std::string& text) {
    if (std::find(warnings.begin(), warnings.end(), text) == warnings.end()) warnings.push_back(text);
}

// A later refusal replaces the earlier error text.
int WriteReport::Refuse(const std::string& text) {
    error = text;
    return 0;
}

std::string WriteReport::WarningText() const {
    std::string out;
    for (const std::string& warning : warnings) {
        // The newline goes only between warnings: no warnings gives "", and there is no trailing
        // break.
        if (!out.empty()) out += '\n';
        out += warning;
    }
    return out;
}

}  // namespace brisel::model
