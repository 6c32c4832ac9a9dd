// Names for the numbers that select the approximation and the prescribed directions. The
// fields that hold them stay plain integers, as the entries and the files give them.
#pragma once

namespace quarn {

// AnalysisModel::MethodCode and its copy in each block. Codes 1 to 6 pair a support search
// with a shape function: odd codes scan all nodes of the block against each node's support
// radius, even codes take the mesh candidate lists of the point's cell or of the node.
namespace MethodCodes {
inline constexpr int kMlsScan = 1;
inline constexpr int kMlsCandidates = 2;
inline constexpr int kRpimScan = 3;
inline constexpr int kRpimCandidates = 4;
inline constexpr int kPimScan = 5;
inline constexpr int kPimCandidates = 6;
inline constexpr int kEdgeSmoothing = 7;
inline constexpr int kNodeSmoothing = 8;
inline constexpr int kFiniteElements = 9;
}  // namespace MethodCodes

// AnalysisModel::SearchMode and its copy in each block: any value other than the candidate
// lists means the bucket search.
namespace SearchModes {
inline constexpr int kCandidateLists = 0;
inline constexpr int kBucketRadius = 1;
}  // namespace SearchModes

// The type of a prescribed node or segment, and the constraint bits it gives its nodes.
namespace ConstraintTypes {
inline constexpr int kX = 1;
inline constexpr int kY = 2;
inline constexpr int kXY = 3;
}  // namespace ConstraintTypes

}  // namespace quarn
