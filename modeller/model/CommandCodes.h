// The codes of the document's current drawing or picking command (CBriselDoc::m_nCommand):
// the view's commands set them, its mouse and keyboard handlers act on them, the prompt pane
// and the model tree's check marks read them. The model tree's display modes (marked below)
// are read only by those check marks; as codes they end any drawing command in progress.
#pragma once

namespace brisel::model {

namespace CommandCodes {

inline constexpr int kIdle = 0;
inline constexpr int kLine = 1;
inline constexpr int kCircle = 2;
inline constexpr int kArc = 3;
inline constexpr int kSeedNode = 4;
inline constexpr int kFillet = 5;
inline constexpr int kOffset = 6;
inline constexpr int kModifyEntity = 100;
inline constexpr int kDeleteConditions = 102;
inline constexpr int kSelectBoundary = 200;
inline constexpr int kBoundaryNodeSwitch = 201;  // tree display mode
inline constexpr int kModifyDensity = 202;       // also the tree's entity-nodes check mark
inline constexpr int kNodeFreedom = 401;
inline constexpr int kPlaceForce = 501;
inline constexpr int kPlaceTraction = 502;
inline constexpr int kNodes = 600;  // tree display mode
// A rectangle being dragged, and released.
inline constexpr int kRectangleDrag = 601;
inline constexpr int kRectangleReleased = 602;
inline constexpr int kBackgroundMesh = 701;  // tree display mode
inline constexpr int kBoundaryNodes = 800;   // tree display mode
inline constexpr int kPlaceNodalDisplacement = 801;
inline constexpr int kPlaceEssentialBoundary = 802;
inline constexpr int kSquare = 900;
inline constexpr int kSelectObjects = 901;
// Codes that only make the prompt pane speak.
inline constexpr int kErrorPrompt = 3000;
inline constexpr int kBlankPrompt = 3001;

}  // namespace CommandCodes

}  // namespace brisel::model
