#include "QuarnPost/core/MsgFile.h"

namespace quarn::post {

bool ReadMsgFile(std::FILE*, StepRecords&, std::string& fault) {
    fault = "the text result file reader is not there yet";
    return false;
}

}  // namespace quarn::post
