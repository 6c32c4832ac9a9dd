// The window logic works on the modeller's model and names its types unqualified; the model
// keeps its own namespace, so it never sees the window's names.
#pragma once

namespace brisel::model {
class CBoundary;
class CBriselDoc;
}  // namespace brisel::model

namespace brisel {
using namespace brisel::model;
}  // namespace brisel
