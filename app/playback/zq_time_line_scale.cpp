#include "app/playback/zq_time_line_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zq_playback {

namespace {

// Seconds of play time per graduation, in single precision as the step
// length has always been formed.
float timeScaleGradutionSeconds(int32_t gradution) { return static_cast<float>(gradution) * 60.0f; }

// Positions further apart than this many to a view width are no scale a
// person reads: the runs are left out rather than looped over.
constexpr double kTimeScaleMostPositions = 100000;
constexpr int64_t kMinutesPerDay = 24 * 60;

std::string timeScaleLabelText(int64_t minutes, bool wholeHours) {
  const int64_t m = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  char text[16];
  if (wholeHours)
    std::snprintf(text, sizeof text, "%lu:00", static_cast<unsigned long>(m / 60));
  else
    std::snprintf(text, sizeof text, "%lu:%02ld", static_cast<unsigned long>(m / 60),
                  static_cast<long>(m % 60));
  return text;
}

// One run of positions x0 + direction·i·slot. `visible` says whether the
// position of index i (its x, its distance from the start) is drawn, given
// whether it is labelled; the run stops at the first position past `end`
// (rightward: x > end; leftward: x < end).
struct TimeScaleRun {
  double x0 = 0;
  int direction = 1;
  bool firstLabelled = true;
  int64_t minutes = 0;  // the first labelled position's time
  double end = 0;
};

template <class Visible>
void timeScaleRun(const ZQTimeLineRunsInput &in, const TimeScaleRun &run, Visible visible,
                  ZQTimeLineRunsDrawn &out) {
  const double s = in.slot;
  // Jump to a slot or two before the first one on screen: the run's start
  // may lie months away.
  int64_t first = 0;
  const double before = run.direction > 0 ? (0 - run.x0) / s : (run.x0 - in.bounds) / s;
  if (before > 2) first = static_cast<int64_t>(std::floor(before)) - 2;
  const int64_t step =
      (in.labelStep != 0 ? in.labelStep : zqTimeLineLabelStep(in.gradution)) * run.direction;
  const bool wholeHours = in.gradution == 30 || (in.hourLabels && in.gradution == 60);
  const int parity = run.firstLabelled ? 0 : 1;
  const auto limit = static_cast<int64_t>(in.bounds / s) + 8;
  for (int64_t i = first; i <= first + limit; ++i) {
    const double x = run.x0 + static_cast<double>(run.direction) * static_cast<double>(i) * s;
    if (run.direction > 0 ? x > run.end : x < run.end) break;
    const bool labelled = (i + parity) % 2 == 0;
    if (!visible(i, x, labelled)) continue;
    out.ticks.push_back({x, in.offsetY, labelled ? in.labelTickHeight : in.tickHeight});
    if (!labelled) continue;
    const int64_t labelledBefore = (i + 1 - parity) / 2;
    out.labels.push_back({x - 6, in.offsetY - 17.5,
                          timeScaleLabelText(run.minutes + step * labelledBefore, wholeHours)});
  }
}

// Positions two runs share are drawn once.
template <class T, class Same>
void timeScaleSortUnique(std::vector<T> &items, Same same) {
  std::stable_sort(items.begin(), items.end(), [](const T &a, const T &b) { return a.x < b.x; });
  std::vector<T> kept;
  for (const T &t : items) {
    bool twice = false;
    for (auto k = kept.rbegin(); k != kept.rend() && std::abs(k->x - t.x) < 1e-6; ++k)
      if (same(*k, t)) twice = true;
    if (!twice) kept.push_back(t);
  }
  items.swap(kept);
}

double timeScaleAt(const std::vector<double> &list, size_t i) {
  return i < list.size() ? list[i] : 0;
}

}  // namespace

// ------------------------------------------------------------------ scale

double zqRecordingsStepLength(double halfHourWidth, int32_t gradution) {
  const float seconds = timeScaleGradutionSeconds(gradution);
  return seconds > 0 ? halfHourWidth / seconds : 0;
}

double zqRecordingsHalfScreenWidthOfTime(double screenWidth, int32_t gradution,
                                         double halfHourWidth) {
  if (halfHourWidth <= 0) return 0;
  return screenWidth * 60 * gradution / halfHourWidth * 0.5;
}

double zqRecordingsPoints(double seconds, double halfHourWidth, int32_t gradution) {
  if (gradution <= 0) return 0;
  return seconds * halfHourWidth / (gradution * 60.0);
}

double zqRecordingsSeconds(double points, double halfHourWidth, int32_t gradution) {
  if (halfHourWidth <= 0) return 0;
  return points * 60.0 * gradution / halfHourWidth;
}

double zqRecordingsXOffset(ZQDate zeroClock, ZQDate date, double halfHourWidth, int32_t gradution) {
  return zqRecordingsPoints(zeroClock - date, halfHourWidth, gradution);
}

ZQDate zqRecordingsDateAtOffset(ZQDate zeroClock, double xOffset, double halfHourWidth,
                                int32_t gradution) {
  return zeroClock - zqRecordingsSeconds(xOffset, halfHourWidth, gradution);
}

double zqTimeLineCentreWidth(double screenWidth, bool landscape, bool notched) {
  return landscape && notched ? screenWidth - 88 : screenWidth;
}

// ------------------------------------------------------------------- runs

int32_t zqTimeLineLabelStep(int32_t gradution) {
  switch (gradution) {
    case 5: return 10;
    case 30: return 60;
    case 60: return 120;
    default: return 20;
  }
}

ZQTimeLineRunsDrawn zqTimeLineRuns(const ZQTimeLineRunsInput &in) {
  ZQTimeLineRunsDrawn out;
  const double s = in.slot, B = in.bounds, M = in.midnight;
  // A slot of no width would never advance the runs.
  if (!(s > 0) || !std::isfinite(s) || !std::isfinite(M) || !(B >= 0) || !std::isfinite(B) ||
      B / s > kTimeScaleMostPositions)
    return out;
  const std::optional<ZQTimeLineDst> &dst = in.dst;

  // Earlier times, leftward from one slot right of midnight (or of the
  // period's start).
  TimeScaleRun left;
  left.x0 = (dst ? M - dst->offsetStart : M) + s;
  left.direction = -1;
  left.firstLabelled = false;
  left.minutes = dst ? dst->beginHour * 60 : kMinutesPerDay;
  left.end = 0;
  timeScaleRun(
      in, left, [&](int64_t, double x, bool) { return x < B; }, out);

  // The period itself in shifted wall-clock time.
  if (dst) {
    TimeScaleRun period;
    period.x0 = M - dst->offsetStart;
    int64_t hour = (dst->beginHour + dst->shift / 3600 + 24) % 24;
    int64_t minute = 0;
    if (dst->shift % 3600 != 0) {
      if (in.gradution == 30) {
        hour += 1;
        period.x0 += s;
      } else if (in.gradution == 5 || in.gradution == 10 || in.gradution == 60) {
        minute = 30;
      }
    }
    period.minutes = hour * 60 + minute;
    period.end = B;
    const double length = std::abs(dst->offsetEnd - dst->offsetStart);
    if (period.x0 <= B)
      timeScaleRun(
          in, period,
          [&](int64_t i, double x, bool labelled) {
            const double v = length - static_cast<double>(i) * s;
            if (x < 0 || v < 0) return false;
            return !labelled || (v != length && v > s);
          },
          out);
  }

  // Later times, rightward from midnight (or the period's end). The end
  // hour is a summer-time hour: the clock then reads the shift less (3:00
  // summer time ends at 2:00), and so does the rest of the day.
  TimeScaleRun right;
  right.x0 = dst ? M - dst->offsetEnd : M;
  right.minutes = dst ? dst->endHour * 60 - dst->shift / 60 : kMinutesPerDay;
  right.end = B;
  timeScaleRun(
      in, right, [&](int64_t, double x, bool) { return x >= 0; }, out);

  timeScaleSortUnique(out.ticks, [](const ZQTimeLineTick &a, const ZQTimeLineTick &b) {
    return a.height == b.height;
  });
  timeScaleSortUnique(out.labels, [](const ZQTimeLineLabel &a, const ZQTimeLineLabel &b) {
    return a.text == b.text;
  });
  return out;
}

// ---------------------------------------------------------------- drawing

ZQTimeLineColor zqTimeLineSpanColor(int32_t fileType, bool isSectionPlay) {
  if (isSectionPlay) return {131, 169, 255, 1};
  switch (fileType) {
    case 2: return {255, 119, 109, 1};  // motion
    case 3: return {178, 96, 255, 1};   // smart event
    case 4: return {255, 193, 96, 1};   // alarm
    default: return {131, 169, 255, 1};
  }
}

ZQTimeLineDrawList zqTimeLineDrawList(const ZQTimeLineDrawInput &in) {
  ZQTimeLineDrawList out;
  const double M = in.centreWidth / 2 + in.xOffset;
  const std::vector<double> &spans = in.offsetRecordList;
  for (size_t i = 0; i < spans.size(); i += 3) {
    const double code = timeScaleAt(spans, i + 2);
    // A code no integer holds is no type the table knows.
    const bool known = std::isfinite(code) && std::abs(code) < 1e9;
    const auto type = known ? static_cast<int32_t>(code) : 0;
    out.spans.push_back({M - timeScaleAt(spans, i), 0, timeScaleAt(spans, i + 1), in.height,
                         zqTimeLineSpanColor(type, in.isSectionPlay), true});
  }
  const std::vector<double> &focus = in.focusOffsetRecordList;
  for (size_t i = 0; i < focus.size(); i += 2)
    out.spans.push_back({M - timeScaleAt(focus, i), 0, timeScaleAt(focus, i + 1), in.height,
                         kZQTimeLineFocusColor, false});

  if (in.landscapeOrFullScreen) {
    out.lineColor = {255, 255, 255, 0.8};
    out.offsetY = in.height + 1;
  } else {
    out.lineColor = {85, 85, 85, 1};
    out.offsetY = in.height;
  }

  ZQTimeLineRunsInput runs;
  runs.gradution = in.hasPane ? in.gradution : 0;
  runs.slot = in.halfHourWidth;
  runs.midnight = M;
  runs.bounds = in.bounds;
  runs.offsetY = out.offsetY;
  if (in.hasPane && in.dst.shift != 0 && in.dst.offsetStart != 0 && in.dst.offsetEnd != 0)
    runs.dst = in.dst;
  out.runs = zqTimeLineRuns(runs);
  return out;
}

// ------------------------------------------------------------------- zoom

ZQTimeLineZoom zqTimeLineZoom(double previous, double width, double tickHeight, double screenWidth,
                              std::optional<int32_t> gradution) {
  ZQTimeLineZoom zoom;
  if (width == tickHeight) {
    zoom.applies = false;
    return zoom;
  }
  zoom.ratio = previous == 0 ? std::numeric_limits<double>::infinity() : width / previous;
  const bool level =
      gradution && (*gradution == 60 || *gradution == 10 || *gradution == 30 || *gradution == 5);
  char line[128];
  if (level && previous >= screenWidth * 2 * 0.125) {
    std::snprintf(line, sizeof line, "TimeLine:Gesture zoom out critical point does not zoom%f",
                  zoom.ratio);
    zoom.refusal = line;
    return zoom;
  }
  if (level && previous <= screenWidth * 0.125 * 0.5) {
    std::snprintf(line, sizeof line, "TimeLine:Gestures enlarge critical points without zoom in%f",
                  zoom.ratio);
    zoom.refusal = line;
    return zoom;
  }
  zoom.rescales = previous != 0;
  return zoom;
}

void zqTimeLineRescaleSpans(std::vector<double> &list, double ratio, size_t stride) {
  if (stride < 2) return;
  for (size_t i = 0; i + 1 < list.size(); i += stride) {
    list[i] *= ratio;
    list[i + 1] *= ratio;
  }
}

std::optional<ZQDate> zqTimeLineMomentToKeep(ZQDate zeroClock, double xOffset, double halfHourWidth,
                                             int32_t gradution) {
  if (zeroClock == 0 || halfHourWidth <= 0 || gradution <= 0) return std::nullopt;
  return zqRecordingsDateAtOffset(zeroClock, xOffset, halfHourWidth, gradution);
}

}  // namespace zq_playback
