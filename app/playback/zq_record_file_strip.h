#pragma once
// The segment screen's record strip without widgets: the time scale of the
// time line (zq_time_line_scale.h) at the strip's own graduation, slot
// width and day, without daylight saving. Its spans are pairs (start
// offset, width) of the recordings of the range, of the automatic search,
// of the range the sliders mark and of the segment in focus; what it draws
// is a draw list the view paints.

#include <cstdint>
#include <vector>

#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_time_line_scale.h"

namespace zq_playback {

// The pairs of records at the strip's scale: the x offset of each start
// from `midnight` and the width of its whole seconds (`timeIntervel`).
std::vector<double> zqRecordFilePairs(const ZQFindData::List &records, ZQDate midnight,
                                      double halfHourWidth, int32_t gradution);

// The width the strip's middle is taken from: the longer side in landscape
// (less 88 points on a notched screen), the shorter in portrait.
double zqRecordFileCentreWidth(double screenWidth, double screenHeight, bool landscape,
                               bool notched);

struct ZQRecordFileDrawInput {
  double centreWidth = 0, bounds = 0, height = 0;
  double xOffset = 0, halfHourWidth = 0;
  int32_t gradution = 0;
  bool isLandScreen = false, isAutoSearch = false, isFocus = false;
  std::vector<double> autoSearchFileList, videoRecordList, updateRecordList, focusRecordList;
};
// Spans 80 points high in portrait, 57 in landscape, whatever the view's
// height; lines and labels the palette's secondary text in portrait, white in landscape.
ZQTimeLineDrawList zqRecordFileDrawList(const ZQRecordFileDrawInput &in);

inline constexpr ZQTimeLineColor kZQRecordFileAutoSearchColor{190, 210, 255, 1};
inline constexpr ZQTimeLineColor kZQRecordFileUpdateColor{126, 166, 255, 1};
inline constexpr ZQTimeLineColor kZQRecordFileVideoColor{135, 169, 246, 1};

}  // namespace zq_playback
