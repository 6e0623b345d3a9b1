/*
 * Places play time on the recordings time line, turns offsets back into label texts, and decides
 * what to do with segments, streams, slider moves and stream alarms. A caller takes the day's
 * origin from zqRecordingsZeroClock and hands it, with one width and graduation, to the label and
 * span functions; their offsets agree only if these three values match. Results come from the
 * arguments and the system time zone. The exception is a replaceable status reader, kept behind a
 * mutex and used by zqRecordingsScrambledStreamStops.
 */
#include "app/playback/zq_recordings_screen_time_line.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/codes/zq_device_kind.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_playback_speed.h"
#include "platform/foundation/dates.h"
#include "sdk/api/talvex_media_api.h"

namespace zq_playback {

namespace {

std::string timeLineFields(const char *format, uint32_t a, uint32_t b, uint32_t c) {
  // snprintf is bounded by the buffer, so fields too long for it would be cut off rather than
  // written past its end.
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The phone zone's daylight-saving offset at `date`, whole seconds.
double timeLinePhoneDst(ZQDate date) {
  return std::trunc(platform::TimeZone::system().daylightSavingOffset(date));
}

// An empty date stays empty, so callers can tell a missing end of a period from a real one.
std::optional<ZQDate> timeLineSeconds(const YYDate &date) {
  if (!date) return std::nullopt;
  return std::chrono::duration<double>(date->time_since_epoch()).count();
}

// Hand-out by reference: hold timeLineStatusReadLock() while reading or replacing the function.
ZQStreamStatusRead &timeLineStatusRead() {
  static ZQStreamStatusRead read;
  return read;
}
std::mutex &timeLineStatusReadLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

// ------------------------------------------------------------------ scale

ZQDate zqRecordingsZeroClock(ZQDate date) {
  // The offset is asked at midnight, not at `date`, so every time of one day gets the same origin,
  // even on a day when the clocks change later.
  const ZQDate midnight = ZQPublicUtil::localCalendar().startOfDay(date);
  return midnight + timeLinePhoneDst(midnight);
}

double zqRecordingsTimeLinePeriod(int32_t speed) {
  // Each speed code doubles the rate, so the period is a power of two: code 7 gives 2^(9-7) = 4
  // seconds, code 11 gives 2^(9-11) = 0.25.
  return std::ldexp(1.0, kZQPlaybackSpeedNormal - speed);
}

// ----------------------------------------------------------------- labels

std::string zqRecordingsDateText(ZQDate date) {
  const tagVEXTALTime t = ZQPublicUtil::getGregorianTimeStructWithDate(date);
  return timeLineFields("%04u-%02u-%02u", t.dwYear, t.dwMonth, t.dwDay);
}

std::string zqRecordingsTimeText(ZQDate date) {
  const tagVEXTALTime t = ZQPublicUtil::getGregorianTimeStructWithDate(date);
  return timeLineFields("%02u:%02u:%02u", t.dwHour, t.dwMinute, t.dwSecond);
}

ZQRecordingsDeviceDst zqRecordingsDeviceDst(const ZQDeviceZoneAndDstTimeBean *bean) {
  ZQRecordingsDeviceDst dst;
  // Without a bean the shift stays 0, which makes zqRecordingsLabelsAtOffset skip the device's
  // period altogether.
  if (!bean) return dst;
  dst.deviceTimeDST = bean->deviceTimeDST;
  dst.start = timeLineSeconds(bean->dstStartDate);
  dst.end = timeLineSeconds(bean->dstEndDate);
  return dst;
}

ZQRecordingsTimeLabels zqRecordingsLabelsAtOffset(double xOffset, ZQDate zeroClock,
                                                  double halfHourWidth, int32_t gradution,
                                                  const ZQRecordingsDeviceDst &dst) {
  ZQRecordingsTimeLabels labels;
  // Negative for times after the zero clock, because offsets shrink as time goes on; that is why
  // the date below is zeroClock minus t.
  double t = zqRecordingsSeconds(xOffset, halfHourWidth, gradution);
  if (dst.deviceTimeDST != 0) {
    // A period whose ends are unknown lies at offset 0, as a missing date
    // does on the line.
    labels.offsetDstStart =
        dst.start ? zqRecordingsXOffset(zeroClock, *dst.start, halfHourWidth, gradution) : 0;
    labels.offsetDstEnd =
        dst.end ? zqRecordingsXOffset(zeroClock, *dst.end, halfHourWidth, gradution) : 0;
    // Later times have smaller offsets, so inside means the start's offset is greater than xOffset
    // and the end's is smaller. Both tests are strict: exactly on either end counts as outside.
    // With both ends unknown the two offsets are 0 and the tests cannot both hold.
    if (*labels.offsetDstStart - xOffset > 0 && *labels.offsetDstEnd - xOffset < 0) {
      labels.isDstTimeIn = true;
      // Taking the shift from t moves the date later: t = -33330 with a shift of 3600 becomes
      // -36930, an hour further past the zero clock.
      t -= dst.deviceTimeDST;
    }
  }
  const ZQDate d = zeroClock - t;
  labels.lineDate = d;
  labels.dateLabelString = zqRecordingsDateText(d);
  labels.timeLabelString = zqRecordingsTimeText(d);
  // The phone's offset is looked up at the labelled date itself, after any device shift, and not
  // at the zero clock.
  const ZQDate shown = d - timeLinePhoneDst(d);
  labels.shownDate = zqRecordingsDateText(shown);
  labels.shownTime = zqRecordingsTimeText(shown);
  return labels;
}

std::optional<ZQDate> zqRecordingsMiddleDateFromLabels(const std::string &dateLabel,
                                                       const std::string &timeLabel,
                                                       bool isDstTimeIn, int32_t deviceTimeDST) {
  std::optional<ZQDate> d =
      ZQPublicUtil::getDateWithCurCalendarDateString(dateLabel + " " + timeLabel);
  // Undoes the shift that zqRecordingsLabelsAtOffset added, so the flag and the shift must be the
  // ones that produced these labels. The labels hold whole seconds, so a fraction in the original
  // time does not come back.
  if (d && isDstTimeIn) *d -= deviceTimeDST;
  return d;
}

std::vector<double> zqRecordingsSpans(const ZQFindData::List &segments, ZQDate zeroClock,
                                      double halfHourWidth, int32_t gradution) {
  std::vector<double> spans;
  spans.reserve(segments.size() * 3);
  for (const auto &segment : segments) {
    // Incomplete segments are left out, so the position of a triple does not have to match the
    // position of its segment in the list.
    if (!segment || !segment->startDate || !segment->stopDate) continue;
    spans.push_back(zqRecordingsXOffset(zeroClock, *segment->startDate, halfHourWidth, gradution));
    // The width comes from the length of the segment, stop minus start, and is therefore positive
    // although offsets fall with time.
    spans.push_back(
        zqRecordingsPoints(*segment->stopDate - *segment->startDate, halfHourWidth, gradution));
    spans.push_back(segment->fileType);
  }
  return spans;
}

// --------------------------------------------------------------- segments

bool zqRecordingsInRecordList(const ZQFindData::List &segments, ZQDate date) {
  for (const auto &s : segments)
    if (s && s->startDate && s->stopDate && *s->startDate <= date && date < *s->stopDate)
      return true;
  return false;
}

std::shared_ptr<ZQFindData> zqRecordingsSegmentHolding(const ZQFindData::List &segments,
                                                       ZQDate date) {
  std::shared_ptr<ZQFindData> found;
  // The loop runs on after a match, so the last one wins: where one segment stops at the instant
  // the next starts, the later one in the list is returned.
  for (const auto &s : segments)
    if (s && s->startDate && s->stopDate && *s->startDate <= date && date <= *s->stopDate)
      found = s;
  return found;
}

std::optional<size_t> zqRecordingsNextSegment(const ZQFindData::List &segments,
                                              const std::shared_ptr<ZQFindData> &current) {
  size_t next = 0;
  for (size_t i = 0; i < segments.size(); ++i)
    if (segments[i] == current) {
      next = i + 1;
      break;
    }
  // Also covers an empty list, where 0 is already past the end.
  if (next >= segments.size()) return std::nullopt;
  return next;
}

bool zqRecordingsSegmentChangeRestarts(int32_t dvrType, int32_t vmsAccessProtocol) {
  return dvrType == 0 || (dvrType == 2 && vmsAccessProtocol != 2);
}

ZQDragPlayTarget zqRecordingsDragPlayTarget(const ZQFindData::List &segments, ZQDate date) {
  ZQDragPlayTarget target;
  // The inside test comes first and returns without a search, so `next` is null for a time within
  // a segment.
  if (zqRecordingsInRecordList(segments, date)) {
    target.place = ZQDragPlayPlace::Inside;
    return target;
  }
  // Takes the first match in list order, which is the nearest following segment only when the list
  // is sorted by start. The first and last entries below are read as the day's limits on the same
  // condition.
  for (const auto &s : segments)
    if (s && s->startDate && *s->startDate >= date) {
      target.next = s;
      break;
    }
  if (segments.empty()) return target;
  const auto &first = segments.front();
  const auto &last = segments.back();
  // Strictly after: a time exactly on the last stop is reported as InGap, with `next` null if no
  // segment starts at or after it. Callers must be ready for that null.
  const bool afterLast = last && last->stopDate && date > *last->stopDate;
  const bool beforeFirst = first && first->startDate && date < *first->startDate;
  target.place = afterLast || beforeFirst ? ZQDragPlayPlace::Outside : ZQDragPlayPlace::InGap;
  return target;
}

bool zqRecordingsIsSdk2Refusal(int32_t lastRecordErrorCode, const std::string &sdkType) {
  return lastRecordErrorCode == 105 && zqDeviceKindOf(sdkType) == ZQDeviceKind::SDK2;
}

ZQDragPlayStreamStep zqRecordingsDragPlayStreamStep(const ZQDragPlayStream &s) {
  // Each following line can only withdraw `keep`, and type 0 never has it. Which handle is needed
  // depends on the device kind; a handle of another kind does not help.
  bool keep = s.dvrType != 0;
  if (s.dvrType == 1) keep = keep && s.isPlaying && s.lastRecordErrorCode == 0;
  const ZQDeviceKind kind = zqDeviceKindOf(s.sdkType);
  if (kind == ZQDeviceKind::SDK2) keep = keep && s.hasSdk2Handle;
  if (kind == ZQDeviceKind::SDK3) keep = keep && s.hasSdk3Handle;
  if (s.dvrType == 2) keep = keep && s.hasVmsHandle && s.vmsAccessProtocol == 2;
  if (keep) return ZQDragPlayStreamStep::Keep;
  // Asked only after Keep has been ruled out, and before the last-segment test: a paused pane past
  // the last segment gets Leave, not LeaveNoPicture.
  if (s.isPause || zqRecordingsIsSdk2Refusal(s.lastRecordErrorCode, s.sdkType))
    return ZQDragPlayStreamStep::Leave;
  if (s.pastLastSegment) return ZQDragPlayStreamStep::LeaveNoPicture;
  return ZQDragPlayStreamStep::Restart;
}

// ---------------------------------------------------------------- slider

ZQRecordingsSliderChange zqRecordingsSliderChange(double v, double old, double width) {
  const double eighth = width / 8, sixteenth = width / 16;
  // Rising and falling moves use different bands. Rising, the graduation starts at an eighth of
  // the width and grows towards a quarter before the next finer one takes over; at 2 the scale
  // runs on evenly, since 60 minutes over two eighths equals 30 minutes over one.
  if (v > old) {
    if (v < 2) return {true, 60, eighth * (1 + v / 2)};
    if (v < 4) return {true, 30, eighth * (1 + (v - 2) / 2)};
    if (v < 6) return {true, 10, eighth * (1 + (v - 4) / 2)};
    return {true, 5, eighth};
  }
  // Falling or unmoved. The bands start at a sixteenth and pair each graduation with a place two
  // lower than when rising: at width 400, a fall to 4.5 gives 5 minutes over 25 * 1.25 = 31.25
  // points.
  if (v == 0) return {true, 60, eighth};
  if (v < 2) return {true, 30, sixteenth * (1 + v / 2)};
  if (v < 4) return {true, 10, sixteenth * (1 + (v - 2) / 2)};
  if (v < 6) return {true, 5, sixteenth * (1 + (v - 4) / 2)};
  // Reached at 6 and above without a rise, where nothing is to change.
  return {};
}

double zqRecordingsSliderValue(int32_t gradution, double hw, double width,
                               std::optional<double> pinchScale) {
  // No pinch, or a scale of exactly 1, is read along the downward bands.
  const bool spread = pinchScale && *pinchScale > 1;
  // Inverts the width formulas of zqRecordingsSliderChange; the switch adds the start of the band.
  // For width 400, graduation 10 at 75 points: spread gives (75 - 50) / 25 + 4 = 5.
  const double up = (hw - width / 8) / (width / 16);     // along the upward graduations
  const double down = (hw - width / 16) / (width / 32);  // along the downward ones
  switch (gradution) {
    case 5: return spread ? 6 : down + 4;
    case 10: return spread ? up + 4 : down + 2;
    case 30: return spread ? up + 2 : down;
    case 60: return spread ? up : 0;
    default: return 0;
  }
}

// ------------------------------------------------------------ record types

bool zqRecordingsSupportsRecordTypeSearch(const ZQDeviceInfoBean *device) {
  if (!device || device->sdkKind() == ZQDeviceKind::SDK2) return false;
  // Devices of a type other than 0 are accepted before their records are looked at.
  if (device->DVRType() != 0) return true;
  // A cloud record that denies support decides at once, even if a local record would allow it.
  // With neither record the answer is yes.
  if (const auto cloud = device->cloudDeviceInfo(); cloud && !cloud->isSupportSearchByRecordType)
    return false;
  if (const auto local = device->localDeviceInfo()) return local->isSupportSearchByRecordType;
  return true;
}

bool zqRecordingsFilterOpensOnAll(const ZQDeviceInfoBean &device) {
  return device.DVRType() == 0 || device.sdkKind() == ZQDeviceKind::SDK2;
}

// ---------------------------------------------------------------- calendar

std::pair<int32_t, int32_t> zqRecordingsMonthMoved(int32_t year, int32_t month, int32_t delta) {
  // Months counted from year 0, so a step across a year needs no special case: (2024, 1) moved by
  // -1 is 24287, which splits into 2023 and month 12.
  const int32_t index = year * 12 + (month - 1) + delta;
  // Integer division rounds towards zero, so negative counts are lowered by 11 first to round
  // down: -1 gives year -1, month 12.
  const int32_t y = index >= 0 ? index / 12 : (index - 11) / 12;
  return {y, index - y * 12 + 1};
}

// ----------------------------------------------------------- stream alarms

ZQRecordStreamAlarm zqRecordingsStreamAlarm(int32_t type) {
  switch (type) {
    case 412: return ZQRecordStreamAlarm::FishEye;
    case 413: return ZQRecordStreamAlarm::NotFishEye;
    case 1544: return ZQRecordStreamAlarm::Scrambled;
    case 1522: return ZQRecordStreamAlarm::SoundOnly;
    default: return ZQRecordStreamAlarm::Other;
  }
}

bool zqRecordingsScrambledStreamStops(void *handle) {
  ZQStreamStatusRead read;
  {
    // The function is copied under the lock and called after its release, so a reader may itself
    // call the setter without deadlock, and replacing it does not destroy the copy in use.
    std::lock_guard<std::mutex> g(timeLineStatusReadLock());
    read = timeLineStatusRead();
  }
  tagTALVEXSupportInfo status{};
  status.udwType = 0;
  const bool ok = read ? read(handle, &status) : TALVEX_GetStatusByType(handle, &status) != 0;
  // A failed read counts as no answer and lets the stream go on.
  return ok && !status.bSupport;
}

void zqSetRecordingsStreamStatusReadForTests(ZQStreamStatusRead read) {
  std::lock_guard<std::mutex> g(timeLineStatusReadLock());
  // Storing an empty function brings back the call to TALVEX_GetStatusByType.
  timeLineStatusRead() = std::move(read);
}

}  // namespace zq_playback
