// The four kinds of boundary condition: their numbers (a ConditionRecord's kind, the order of
// the analysis file's sections) and their keywords in the project file.
#pragma once

#include <string>

namespace brisel::model {

namespace ConditionKinds {

inline constexpr int kDistributedDisplacement = 1;
inline constexpr int kDistributedLoading = 2;
inline constexpr int kIntensiveDisplacement = 3;
inline constexpr int kIntensiveLoading = 4;

// "DistributedDisplacement", "DistributedLoading", "IntensiveDisplacement",
// "IntensiveLoading"; empty for a number of no kind.
const char* Keyword(int kind);
// The kind a keyword names; 0 for any other word.
int OfKeyword(const std::string& keyword);

// CEntity::CreateCondition numbers the kinds the other way round, from 0.
constexpr int CreationIndex(int kind) { return kIntensiveLoading - kind; }

}  // namespace ConditionKinds

}  // namespace brisel::model
