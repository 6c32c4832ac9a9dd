// A figure export under way. Its file is made at once, beside its place under a temporary
// name, so that a file that cannot be made is told before the questions of what the figure
// is to hold; the figure replaces the file there only once it is written whole, so a failed
// or abandoned export leaves an earlier file as it was.
#pragma once

#include <string>

#include "platform/OutputFile.h"

namespace brisel::model {

class CBriselDoc;
struct FigureContent;

class FigureFile {
public:
    explicit FigureFile(const std::string& path);

    // Empty while the file can be written; else why not, naming the file and the system's
    // reason.
    std::string Failure() const;
    // Writes the document's figure with what the answers ask for and puts it in the file's
    // place. 1 when it was; 0 with the reason in the message (the earlier file stays).
    int Commit(const CBriselDoc& doc, const FigureContent& content, std::string& message);

private:
    std::string path_;
    quarn::platform::ReplacingFile file_;
};

}  // namespace brisel::model
