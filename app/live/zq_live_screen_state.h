#pragma once
// The live screen's state is the video screens' one
// (app/panes/zq_video_screen_state.h), under the names the live screen and
// its panels use.

#include "app/panes/zq_video_screen_state.h"

namespace zq_live {

using ZQLivePlayStyle = ZQVideoPlayStyle;
using ZQLiveStateChange = ZQVideoStateChange;
using ZQLiveScreenState = ZQVideoScreenState;

}  // namespace zq_live
