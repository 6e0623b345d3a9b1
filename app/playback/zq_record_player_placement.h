#pragma once
// Where a pane's picture sits in its view: the four edge distances of the
// player image inside the pane view and how the image fills them. A portrait
// picture (of a device that is not an H-NVR) keeps its aspect centred; in
// full screen every picture keeps its aspect across the width; otherwise the
// picture fills the view. The screens apply the result to the pane view.

#include <cstdint>
#include <optional>

namespace zq_playback {

enum class ZQPlayerContentMode { ScaleToFill, AspectFit };

struct ZQPlayerPlacement {
  double left = 0, right = 0, top = 0, bottom = 0;
  ZQPlayerContentMode contentMode = ZQPlayerContentMode::ScaleToFill;
  bool operator==(const ZQPlayerPlacement &) const = default;
};

// The placement for a picture of picWith × picHeight in a view of
// viewWidth × viewHeight, given what the view has now (`current`); nothing
// when the view is to stay as it is (no picture yet, or already placed).
std::optional<ZQPlayerPlacement> playerPlacement(int32_t picWith, int32_t picHeight,
                                                 double viewWidth, double viewHeight, bool isHNVR,
                                                 bool isFullScreen,
                                                 const ZQPlayerPlacement &current);

}  // namespace zq_playback
