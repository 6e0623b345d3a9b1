#pragma once
// What every device facade does the same way: its log lines, bounded copies
// into the SDKs' text fields, notifications, the one logout queue, toasts on
// the main queue, work on the default global queue, and the zone rule of
// record times.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/vextal_time.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/notification_center.h"

class ZQChannelInfoBean;
class ZQPreviewInfoBean;

namespace zqfacade {

// One app-log line; the line carries the facade's tag ("[SDK3]", "[sdk2]").
void log(const std::string &line);
// The same from a format text of the phone's conversions ("%@", "%d" ...).
template <typename... Args>
void logf(const std::string &format, const Args &...args) {
  log(platform::stringWithFormat(format, args...));
}
// printf's conversions, checked by the compiler.
std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));
// "%p" of a handle, as the log lines show handles.
std::string pointerText(const void *p);

// The channel number and name a call sends or logs (0 and "" without a
// record).
int32_t channelNumber(const std::shared_ptr<ZQChannelInfoBean> &channel);
std::string channelName(const std::shared_ptr<ZQChannelInfoBean> &channel);
// The channel's pane state (none without a channel).
std::shared_ptr<ZQPreviewInfoBean> paneOf(const std::shared_ptr<ZQChannelInfoBean> &channel);
// A pane coordinate as the whole number the media layer takes.
int32_t wholePoint(double v);

// A stream's statistics as the panes show them: the bit rate ("50.0Kbps",
// "512Kbps", "1.50Mbps"), then the share lost of `packets` ("%.1f%%") when
// packets were counted and some were lost.
std::string streamStatisticsText(double bitsPerSecond, double packets, double lost);

// Copies at most `maxChars` bytes of `src` and a terminator into `dst`,
// never more than `size` bytes in all, cutting on a UTF-8 character boundary.
void copyText(char *dst, std::size_t size, const std::string &src, std::size_t maxChars);
// The text of a fixed-size SDK field that may lack its terminator.
std::string fieldText(const char *field, std::size_t size);
// Overwrites a secret that has been handed to an SDK call.
void wipe(void *p, std::size_t size);

void post(const std::string &name, platform::UserInfo info = {});
// While one lives, `post` on this thread sends nothing: a login made only to
// write a setting must not look like the device's own login or logout.
class QuietNotices {
 public:
  QuietNotices();
  ~QuietNotices();
  QuietNotices(const QuietNotices &) = delete;
  QuietNotices &operator=(const QuietNotices &) = delete;
};

// The device manager's logout queue (ten at once).
void runOnLogoutQueue(std::function<void()> work);
// The platform's default-priority global queue.
void runInBackground(std::function<void()> work);
// PTZ moves leave in the order they were handed over, one at a time: on the
// global queue a stop could overtake its start and leave a camera turning.
void runPtzInOrder(std::function<void()> work);
// A toast on the main queue: an error toast, or a plain one.
void toastOnMain(const std::string &text, bool error);
// The localised text of a Chinese key.
std::string localized(const std::string &key);

// Record times and a device's clock: when the settings store's record-time
// synchronisation is on and the channel knows its device's zone, times sent
// to the device move from the phone's clock into that zone and received
// times move back; otherwise both sides use the phone's zone.
struct ZoneRule {
  // The zone to convert with, or nothing.
  static std::optional<std::string> zoneOf(const ZQChannelInfoBean &channel);
  // Seconds for the device of a time in the phone's clock.
  static int64_t toDeviceSeconds(const ZQChannelInfoBean &channel, const tagVEXTALTime &time);
  // A time record of the phone's clock from the device's seconds.
  static tagVEXTALTime fromDeviceSeconds(const ZQChannelInfoBean &channel, int64_t seconds);
  // The date of the device's seconds.
  static double dateFromDeviceSeconds(const ZQChannelInfoBean &channel, int64_t seconds);
  // Record to record, for the VexTal SDK that takes times as records.
  static tagVEXTALTime toDeviceTime(const ZQChannelInfoBean &channel, const tagVEXTALTime &time);
  static tagVEXTALTime fromDeviceTime(const ZQChannelInfoBean &channel, const tagVEXTALTime &time);
  static std::optional<double> dateFromDeviceTime(const ZQChannelInfoBean &channel,
                                                  const tagVEXTALTime &time);
};

}  // namespace zqfacade
