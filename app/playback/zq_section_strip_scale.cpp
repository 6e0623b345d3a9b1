/*
 * Maps between dates and points on the record strip and builds from that what a level's strip
 * shows. A scale is chosen from the range's length; offsets, bars, slider positions and the
 * visible window all follow from that scale and the zero clock. `zqSectionStripForLevel` joins
 * these steps, taking the centre's offset first because the sliders are placed relative to it. The
 * functions share no state. The range title and its styled runs stand apart and depend on each
 * other through fixed character positions.
 */
#include "app/playback/zq_section_strip_scale.h"

#include <cstdio>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_record_file_strip.h"
#include "app/playback/zq_recordings_screen_time_line.h"

namespace zq_playback {

namespace {

constexpr double kLongRangeSeconds = 12600;  // 3.5 hours
constexpr double kShortRangeSeconds = 1800;
// A full title has 16 + 3 + 16 = 35 characters, so exactly the complete form passes this limit.
constexpr size_t kStyledTitleAbove = 34;

}  // namespace

double zqSectionStripWidth(double boundsWidth, double boundsHeight, bool landscape,
                           bool notchedScreen) {
  // The record strip's own width rule: the strip is that view.
  return zqRecordFileCentreWidth(boundsWidth, boundsHeight, landscape, notchedScreen);
}

ZQSectionStripScale zqSectionStripScaleForRange(double rangeSeconds, double width) {
  // Tested first and inclusively: 12600 seconds already take the hourly scale, 12599 do not. The
  // lower limit is exclusive, so 1800 seconds stay on 5 minutes and 1801 go to 30.
  if (rangeSeconds >= kLongRangeSeconds) return {zqSectionStripSmallestUnitWidth(width), 60};
  return {zqSectionStripUnitWidth(width), rangeSeconds > kShortRangeSeconds ? 30 : 5};
}

double zqSectionStripUnitWidth(double width) { return width * 0.125; }

// At 375 points this is 365 / 24, about 15.2. A width of 10 or less leaves no positive graduation.
double zqSectionStripSmallestUnitWidth(double width) { return (width - 10) / 24; }

double zqSectionStripXOffset(double zeroClock, double date, const ZQSectionStripScale &scale) {
  return zqRecordingsXOffset(zeroClock, date, scale.halfHourWidth, scale.gradutionState);
}

// With 46.875 points per 30 minutes and a zero clock at midnight, an offset of -93.75 is 3600
// seconds, 01:00:00; -93.76 is 3600.38 and reads the same.
tagVEXTALTime zqSectionStripTimeAtOffset(double zeroClock, double xOffset,
                                         const ZQSectionStripScale &scale) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(
      zqRecordingsDateAtOffset(zeroClock, xOffset, scale.halfHourWidth, scale.gradutionState));
}

std::vector<double> zqSectionStripBars(const ZQFindData::List &records, double zeroClock,
                                       const ZQSectionStripScale &scale) {
  // The same pairs the record strip draws.
  return zqRecordFilePairs(records, zeroClock, scale.halfHourWidth, scale.gradutionState);
}

ZQSectionSliders zqSectionSliders(double width, double zeroClock, double xOffset,
                                  const ZQSectionStripScale &scale, double from, double to) {
  // Later dates have smaller offsets, so for `from` before `to`, `a` is the larger one and the
  // left slider falls to the left of the right one. Nothing is clamped: a span wider than the
  // strip puts sliders outside it.
  const double a = zqSectionStripXOffset(zeroClock, from, scale);
  const double b = zqSectionStripXOffset(zeroClock, to, scale);
  ZQSectionSliders s;
  s.leftX = width / 2 - (a - xOffset);
  s.rightX = width / 2 + (xOffset - b);
  // Read back from the offsets instead of copied from the dates, the same way
  // `zqSectionSliderLineTime` reads a line, since `a` equals width / 2 - leftX + xOffset.
  s.leftTime = zqSectionStripTimeAtOffset(zeroClock, a, scale);
  s.rightTime = zqSectionStripTimeAtOffset(zeroClock, b, scale);
  return s;
}

std::optional<ZQSectionDateSpan> zqSectionSliderSpan(const ZQFindData::List &records,
                                                     const tagVEXTALTime &rangeStart,
                                                     const tagVEXTALTime &rangeEnd) {
  std::optional<double> from, to;
  // Only the two end records are looked at, so the list has to be in time order for the span to
  // cover it. A null at either end sends both dates to the range; the two sources are never mixed.
  if (!records.empty() && records.front() && records.back()) {
    from = records.front()->startDate;
    to = records.back()->stopDate;
  } else {
    from = ZQPublicUtil::getDateWithTime(rangeStart);
    to = ZQPublicUtil::getDateWithTime(rangeEnd);
  }
  if (!from || !to) return std::nullopt;
  return ZQSectionDateSpan{*from, *to};
}

ZQSectionStripDrawing zqSectionStripForLevel(const ZQFindData::List &levelRecords,
                                             const tagVEXTALTime &rangeStart,
                                             const tagVEXTALTime &rangeEnd, double zeroClock,
                                             double middle, const ZQSectionStripScale &scale,
                                             double width) {
  ZQSectionStripDrawing d;
  // Only the sliders depend on this offset; the bars are measured from the zero clock and do not
  // change with `middle`.
  d.xOffset = zqSectionStripXOffset(zeroClock, middle, scale);
  d.bars = zqSectionStripBars(levelRecords, zeroClock, scale);
  if (const auto span = zqSectionSliderSpan(levelRecords, rangeStart, rangeEnd))
    d.sliders = zqSectionSliders(width, zeroClock, d.xOffset, scale, span->from, span->to);
  return d;
}

ZQSectionDateSpan zqSectionVisibleWindow(double middle, double width,
                                         const ZQSectionStripScale &scale) {
  // 375 points at 46.875 per 30 minutes are 8 graduations, 4 hours, so 10:00 in the middle shows
  // 08:00 to 12:00. The window may reach past midnight on either side.
  const double shown = zqRecordingsSeconds(width, scale.halfHourWidth, scale.gradutionState);
  return {middle - shown / 2, middle + shown / 2};
}

std::string zqSectionRangeTitle(const tagVEXTALTime &start, const tagVEXTALTime &end) {
  const auto minuteText = [](const tagVEXTALTime &time) -> std::optional<std::string> {
    // The way through a timestamp sorts out times that are no date; one such end empties the whole
    // title. Seconds are left out and not rounded, so 09:05:59 gives 09:05.
    const auto seconds = ZQPublicUtil::getTimestampWithTimeStruct(time);
    if (!seconds) return std::nullopt;
    const tagVEXTALTime t = ZQPublicUtil::getTimeStructWithTimestamp(*seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u", t.dwYear, t.dwMonth, t.dwDay,
                  t.dwHour, t.dwMinute);
    return std::string(text);
  };
  const auto a = minuteText(start), b = minuteText(end);
  if (!a || !b) return {};
  return *a + " - " + *b;
}

std::vector<ZQSectionTitleRun> zqSectionRangeTitleRuns(const std::string &title, bool landscape) {
  if (title.size() <= kStyledTitleAbove) return {};
  const double plain = landscape ? 12 : 14, time = landscape ? 16 : 17;
  // Positions in "yyyy/MM/dd HH:mm - yyyy/MM/dd HH:mm": the second date's run starts at the dash,
  // 17, and the last time fills 30 to 34. That run needs all 35 characters, which the size check
  // above ensures. The dates come before the times, not in text order.
  return {{0, 10, false, plain}, {17, 12, false, plain}, {11, 5, true, time}, {30, 5, true, time}};
}

}  // namespace zq_playback
