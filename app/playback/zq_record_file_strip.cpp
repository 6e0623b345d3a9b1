/*
 * Converts recordings into a flat list of numbers (offset, width, offset, width and so on) and
 * converts such lists into rectangles, ticks and labels placed around the x of midnight. The two
 * halves share only that layout and its sign rule, so a change to one needs the same change in the
 * other. No state is kept between calls.
 */
#include "app/playback/zq_record_file_strip.h"

#include <algorithm>

namespace zq_playback {

namespace {

void recordFileSpans(const std::vector<double> &pairs, double midnight, double height,
                     ZQTimeLineColor color, std::vector<ZQTimeLineRect> &out) {
  for (size_t i = 0; i < pairs.size(); i += 2) {
    const double width = i + 1 < pairs.size() ? pairs[i + 1] : 0;  // a missing number reads 0
    // Offsets count backwards from midnight, so subtracting one moves a later start to the right:
    // with midnight at 195, an offset of -120 gives x 315.
    out.push_back({midnight - pairs[i], 0, width, height, color, true});
  }
}

}  // namespace

std::vector<double> zqRecordFilePairs(const ZQFindData::List &records, ZQDate midnight,
                                      double halfHourWidth, int32_t gradution) {
  std::vector<double> pairs;
  for (const auto &r : records) {
    // A skipped record adds neither number, so the pairs stay aligned, but a pair's position need
    // not match its record's index.
    if (!r || !r->startDate) continue;
    pairs.push_back(zqRecordingsXOffset(midnight, *r->startDate, halfHourWidth, gradution));
    pairs.push_back(
        zqRecordingsPoints(static_cast<double>(r->timeIntervel), halfHourWidth, gradution));
  }
  return pairs;
}

double zqRecordFileCentreWidth(double screenWidth, double screenHeight, bool landscape,
                               bool notched) {
  const double longer = std::max(screenWidth, screenHeight);
  const double shorter = std::min(screenWidth, screenHeight);
  if (!landscape) return shorter;
  // A notched screen of 844 by 390 gives 844 - 88 = 756 in landscape; portrait ignores the notch.
  return notched ? longer - 88 : longer;
}

ZQTimeLineDrawList zqRecordFileDrawList(const ZQRecordFileDrawInput &in) {
  ZQTimeLineDrawList out;
  // The x of midnight: the middle of the strip when xOffset is 0, so 195 for a width of 390.
  const double M = in.centreWidth / 2 + in.xOffset;
  const double spanHeight = in.isLandScreen ? 57 : 80;
  if (in.isAutoSearch) {
    recordFileSpans(in.autoSearchFileList, M, spanHeight, kZQRecordFileAutoSearchColor, out.spans);
    recordFileSpans(in.updateRecordList, M, spanHeight, kZQRecordFileUpdateColor, out.spans);
  } else {
    recordFileSpans(in.videoRecordList, M, spanHeight, kZQRecordFileVideoColor, out.spans);
  }
  // Focus is independent of the search mode and is appended last, after the spans of either mode.
  if (in.isFocus)
    recordFileSpans(in.focusRecordList, M, spanHeight, kZQTimeLineFocusColor, out.spans);
  out.lineColor =
      in.isLandScreen ? ZQTimeLineColor{255, 255, 255, 1} : ZQTimeLineColor{0x66, 0x66, 0x66, 1};
  out.offsetY = in.height;

  ZQTimeLineRunsInput runs;
  runs.gradution = in.gradution;
  // Labels fall on every second graduation, so 30 minutes a slot gives one label an hour.
  runs.labelStep = 2 * in.gradution;
  runs.hourLabels = true;
  runs.slot = in.halfHourWidth;
  runs.midnight = M;
  runs.bounds = in.bounds;
  runs.offsetY = out.offsetY;
  out.runs = zqTimeLineRuns(runs);
  return out;
}

}  // namespace zq_playback
