/*
 * Chooses between three layouts in a fixed order: portrait, full screen, then fill. Each branch
 * first compares its result with the view's current right edge, and the two fitted ones also with
 * the top.
 */
#include "app/playback/zq_record_player_placement.h"

namespace zq_playback {

namespace {

// The hair's breadth every placed edge keeps from the view's edge.
constexpr double kPlacementEdge = 0.5;

ZQPlayerPlacement placementFit(double side, double top) {
  return {side, side, top, top, ZQPlayerContentMode::AspectFit};
}

}  // namespace

std::optional<ZQPlayerPlacement> playerPlacement(int32_t picWith, int32_t picHeight,
                                                 double viewWidth, double viewHeight, bool isHNVR,
                                                 bool isFullScreen,
                                                 const ZQPlayerPlacement &current) {
  if (picWith == 0 || picHeight == 0) return std::nullopt;
  const double w = picWith, h = picHeight;
  if (picHeight > picWith && !isHNVR) {
    double side = (viewWidth - viewHeight * w / h) / 2, top = kPlacementEdge;
    // A negative side means the picture at full height is wider than the view, so the width is
    // fitted instead. For 360×640 in 180×400, side is (180 - 225) / 2 = -22.5, and top becomes
    // (400 - 320) / 2 = 40.
    if (side < 0) {
      side = kPlacementEdge;
      top = (viewHeight - viewWidth * h / w) / 2;
    }
    if (current.right == side && current.top == top) return std::nullopt;
    return placementFit(side, top);
  }
  if (isFullScreen) {
    const double top = (viewHeight - viewWidth * h / w) / 2;
    if (current.right == kPlacementEdge && current.top == top) return std::nullopt;
    return placementFit(kPlacementEdge, top);
  }
  if (current.right == kPlacementEdge) return std::nullopt;
  return ZQPlayerPlacement{kPlacementEdge, kPlacementEdge, kPlacementEdge, kPlacementEdge,
                           ZQPlayerContentMode::ScaleToFill};
}

}  // namespace zq_playback
