#pragma once
// The recordings screen's time line, search and calendar without widgets:
// the scale that turns play time into x offsets of the line and back, the
// line's origin, the labels under its middle line (the device's and the
// phone's daylight saving), the spans of a pane's segments, the segment
// tests and the drag-play step's decisions, the zoom slider's graduations,
// the period of the line's timer, the time picked in the calendar, the
// record-type codes of the filter, the calendar's month steps and the stream alarms'
// meaning. The screen holds the state; these answer from what it passes.
//
// Coordinates: one `halfHourWidth` (points) of the line shows `gradution`
// minutes of play time; the x offset of a date is (zero clock − date) in
// points, so later times lie at smaller offsets. Dates are seconds since
// 1970 (ZQPublicUtil's), read and written in the phone's zone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_time_line_scale.h"
#include "sdk/records/talvex_media_records.h"

class ZQDeviceInfoBean;
struct ZQDeviceZoneAndDstTimeBean;

namespace zq_playback {

// ------------------------------------------------------------------ scale

// Seconds ⇄ points and x offsets are the time scale's
// (zq_time_line_scale.h).

// The origin of the line for a shown day: its midnight, moved on by the
// phone's daylight-saving offset at that midnight.
ZQDate zqRecordingsZeroClock(ZQDate date);
// The line's timer period for a speed code: one second of play time per
// tick (4 s at 1/4X … 0.25 s at 4X).
double zqRecordingsTimeLinePeriod(int32_t speed);

// ----------------------------------------------------------------- labels

// "yyyy-MM-dd" and "HH:mm:ss" of a date's Gregorian fields in the phone's zone.
std::string zqRecordingsDateText(ZQDate date);
std::string zqRecordingsTimeText(ZQDate date);

// A device's daylight saving as the line sees it: its shift and the current
// year's period.
struct ZQRecordingsDeviceDst {
  int32_t deviceTimeDST = 0;  // seconds, 0: none
  std::optional<ZQDate> start, end;
};
ZQRecordingsDeviceDst zqRecordingsDeviceDst(const ZQDeviceZoneAndDstTimeBean *bean);

struct ZQRecordingsTimeLabels {
  // The device time under the middle line, and as texts.
  ZQDate lineDate = 0;
  std::string dateLabelString, timeLabelString;
  // The tool bar's date and time: the phone's daylight saving taken off.
  std::string shownDate, shownTime;
  bool isDstTimeIn = false;
  // The device period's offsets (only when the device has daylight saving).
  std::optional<double> offsetDstStart, offsetDstEnd;
};
ZQRecordingsTimeLabels zqRecordingsLabelsAtOffset(double xOffset, ZQDate zeroClock,
                                                  double halfHourWidth, int32_t gradution,
                                                  const ZQRecordingsDeviceDst &dst);
// The middle time rebuilt from the label strings: the device's shift taken
// off again inside its period.
std::optional<ZQDate> zqRecordingsMiddleDateFromLabels(const std::string &dateLabel,
                                                       const std::string &timeLabel,
                                                       bool isDstTimeIn, int32_t deviceTimeDST);

// Three numbers per segment (start offset, width, file type), in list order.
std::vector<double> zqRecordingsSpans(const ZQFindData::List &segments, ZQDate zeroClock,
                                      double halfHourWidth, int32_t gradution);

// --------------------------------------------------------------- segments

// A segment holds the date from its start up to, not including, its stop.
bool zqRecordingsInRecordList(const ZQFindData::List &segments, ZQDate date);
// The last segment whose start ≤ date ≤ stop (stop included); null when none.
std::shared_ptr<ZQFindData> zqRecordingsSegmentHolding(const ZQFindData::List &segments,
                                                       ZQDate date);
// The position after `current` (0 when it is not in the list); nothing when
// that is past the end: the segments have been played out.
std::optional<size_t> zqRecordingsNextSegment(const ZQFindData::List &segments,
                                              const std::shared_ptr<ZQFindData> &current);
// A move to the next segment restarts the stream (a camera, or a platform
// channel whose access protocol is not 2) rather than seeking it.
bool zqRecordingsSegmentChangeRestarts(int32_t dvrType, int32_t vmsAccessProtocol);

// Where a dragged-to time lies.
enum class ZQDragPlayPlace {
  Inside,      // in a segment
  NoSegments,  // none known
  Outside,     // before the first or after the last
  InGap,       // between two: playing goes on from `next`
};
struct ZQDragPlayTarget {
  ZQDragPlayPlace place = ZQDragPlayPlace::NoSegments;
  std::shared_ptr<ZQFindData> next;  // the first segment starting at or after the time
};
ZQDragPlayTarget zqRecordingsDragPlayTarget(const ZQFindData::List &segments, ZQDate date);

// "SDK2" devices refuse playback with 105; the drag-play step leaves such a
// pane alone.
bool zqRecordingsIsSdk2Refusal(int32_t lastRecordErrorCode, const std::string &sdkType);

// What the drag-play step does with the pane's stream once the time is set.
struct ZQDragPlayStream {
  int32_t dvrType = 0;
  std::string sdkType;
  bool isPlaying = false;
  bool isPause = false;
  int32_t lastRecordErrorCode = 0;
  bool hasSdk2Handle = false, hasSdk3Handle = false, hasVmsHandle = false;
  int32_t vmsAccessProtocol = 0;  // 0 without a platform record
  bool pastLastSegment = false;   // the time is not before the last segment's stop
};
enum class ZQDragPlayStreamStep {
  Keep,            // the running stream goes on (it was sought already)
  Restart,         // stop and start from the pane's time
  Leave,           // paused or refused: nothing
  LeaveNoPicture,  // past the last segment: nothing, and no picture data
};
ZQDragPlayStreamStep zqRecordingsDragPlayStreamStep(const ZQDragPlayStream &stream);

// ---------------------------------------------------------------- slider

// A slider move from `old` to `value` (0 … 6) at screen width `width`.
struct ZQRecordingsSliderChange {
  bool changes = false;
  int32_t gradution = 0;
  double halfHourWidth = 0;
};
ZQRecordingsSliderChange zqRecordingsSliderChange(double value, double old, double width);
// The slider's place for a graduation and the line's width; `pinchScale`
// the pinch that brought it there, if any.
double zqRecordingsSliderValue(int32_t gradution, double halfHourWidth, double width,
                               std::optional<double> pinchScale);

// ------------------------------------------------------------ record types

// The filter's codes and their ticks are ZQFindData's
// (app/foundation/zq_find_data.h: zqRecordTypeCode, zqRecordKindsOfCode).
// The device can search its recordings by type (the filter is offered).
bool zqRecordingsSupportsRecordTypeSearch(const ZQDeviceInfoBean *device);
// Cameras and "SDK2" devices search by one type at a time only from the
// filter: it opens on all types.
bool zqRecordingsFilterOpensOnAll(const ZQDeviceInfoBean &device);

// ---------------------------------------------------------------- calendar

// The month grid itself is zq_calendar_month.h's.
// The month `delta` months from (year, month).
std::pair<int32_t, int32_t> zqRecordingsMonthMoved(int32_t year, int32_t month, int32_t delta);

// ----------------------------------------------------------- stream alarms

enum class ZQRecordStreamAlarm {
  FishEye,     // 412: the stream is a fisheye's
  NotFishEye,  // 413
  Scrambled,   // 1544: a scrambled stream, if the session says it cannot play it
  SoundOnly,   // 1522: its sound cannot be decoded; the pictures play on
  Other,       // any other: the pane stops with the type as its error
};
ZQRecordStreamAlarm zqRecordingsStreamAlarm(int32_t type);
// A scrambled-stream alarm stops the pane only when the session's status
// reads and says it does not support the scrambling.
bool zqRecordingsScrambledStreamStops(void *handle);
// Tests: what reads the session's status (TALVEX_GetStatusByType when none).
using ZQStreamStatusRead = std::function<bool(void *handle, tagTALVEXSupportInfo *status)>;
void zqSetRecordingsStreamStatusReadForTests(ZQStreamStatusRead read);

}  // namespace zq_playback
