/*
 * Maps each condition kind number to its project-file keyword and back through one four-row table,
 * so both directions always agree.
 */
#include "modeller/model/ConditionKinds.h"

namespace brisel::model::ConditionKinds {

namespace {

struct KindKeyword {
    int kind;
    const char* keyword;
};
constexpr KindKeyword kKeywords[] = {{kDistributedDisplacement, "DistributedDisplacement"},
                                     {kDistributedLoading, "DistributedLoading"},
                                     {kIntensiveDisplacement, "IntensiveDisplacement"},
                                     {kIntensiveLoading, "IntensiveLoading"}};

}  // namespace

const char* Keyword(int kind) {
    for (const KindKeyword& row : kKeywords)
        if (row.kind == kind) return row.keyword;
    // An unknown kind gives an empty string rather than null, so WriteProject can pass the result
    // straight to a %s format.
    return "";
}

int OfKeyword(const std::string& keyword) {
    for (const KindKeyword& row : kKeywords)
        if (keyword == row.keyword) return row.kind;
    // Matching is exact and case-sensitive, and 0 is returned because no kind uses that number.
    return 0;
}

}  // namespace brisel::model::ConditionKinds
