#include "app/facade/zq_facade_support.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zqfacade {

void log(const std::string &line) {
  // Made once: a device exchange logs several lines.
  static const std::string function = "facade";
  platform::Logger::log(platform::LogLevel::Info, function, 0, line);
}

std::string format(const char *pattern, ...) {
  char buf[1024];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(buf, sizeof buf, pattern, args);
  va_end(args);
  return buf;
}

std::string pointerText(const void *p) { return format("%p", p); }

int32_t channelNumber(const std::shared_ptr<ZQChannelInfoBean> &channel) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  return detail ? detail->channelIndex() : 0;
}

std::string channelName(const std::shared_ptr<ZQChannelInfoBean> &channel) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  return detail ? detail->channelName() : std::string();
}

std::shared_ptr<ZQPreviewInfoBean> paneOf(const std::shared_ptr<ZQChannelInfoBean> &channel) {
  return channel ? channel->previewInfoBean() : nullptr;
}

int32_t wholePoint(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -1e9, 1e9));
}

std::string streamStatisticsText(double bitsPerSecond, double packets, double lost) {
  double k = bitsPerSecond / 1024.0;
  std::string rate = k < 100    ? format("%.1fKbps", k)
                     : k < 1000 ? format("%.0fKbps", k)
                                : format("%.2fMbps", k / 1024);
  // Nothing counted yet: a loss share would read "inf%" or "nan%".
  if (lost <= 0 || packets <= 0) return rate;
  return rate + format(" %.1f%%", lost / packets * 100);
}

void copyText(char *dst, std::size_t size, const std::string &src, std::size_t maxChars) {
  if (!dst || size == 0) return;
  std::size_t n = std::min({src.size(), maxChars, size - 1});
  // Never leave half of a multi-byte character behind.
  if (n < src.size())
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
  std::memcpy(dst, src.data(), n);
  std::memset(dst + n, 0, size - n);
}

std::string fieldText(const char *field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

void wipe(void *p, std::size_t size) {
  volatile unsigned char *b = static_cast<volatile unsigned char *>(p);
  while (size--) *b++ = 0;
}

namespace {
thread_local int quietDepth = 0;
}  // namespace

QuietNotices::QuietNotices() { ++quietDepth; }
QuietNotices::~QuietNotices() { --quietDepth; }

void post(const std::string &name, platform::UserInfo info) {
  if (quietDepth > 0) return;
  platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

void runOnLogoutQueue(std::function<void()> work) {
  ZQDeviceInfoManager::runOnLogOutDevicequeue(std::move(work));
}

void runInBackground(std::function<void()> work) {
  platform::DispatchQueue::global()->async(std::move(work));
}

void runPtzInOrder(std::function<void()> work) {
  static const std::shared_ptr<platform::DispatchQueue> queue =
      platform::DispatchQueue::serial("app.facade.ptz");
  queue->async(std::move(work));
}

void toastOnMain(const std::string &text, bool error) {
  platform::mainQueue()->async([text, error] {
    if (error)
      QMTKToast::showErrorWithText(text);
    else
      QMTKToast::showWithText(text);
  });
}

std::string localized(const std::string &key) { return platform::Localizer::localizedString(key); }

std::optional<std::string> ZoneRule::zoneOf(const ZQChannelInfoBean &channel) {
  if (!ZQPublicUtil::storage().readRecodTimeSynFlag()) return std::nullopt;
  auto zone = channel.previewDstTimeBean();
  if (!zone || zone->deviceTimeZone.empty()) return std::nullopt;
  return zone->deviceTimeZone;
}

int64_t ZoneRule::toDeviceSeconds(const ZQChannelInfoBean &channel, const tagVEXTALTime &time) {
  auto zone = zoneOf(channel);
  auto s = zone ? ZQPublicUtil::getTimestampWithTimeZone(*zone, time)
                : ZQPublicUtil::getTimestampWithTimeStruct(time);
  return s.value_or(0);
}

tagVEXTALTime ZoneRule::fromDeviceSeconds(const ZQChannelInfoBean &channel, int64_t seconds) {
  auto zone = zoneOf(channel);
  return zone ? ZQPublicUtil::deviceGetTimeStructWithTimeZone(*zone, seconds)
              : ZQPublicUtil::getTimeStructWithTimestamp(seconds);
}

double ZoneRule::dateFromDeviceSeconds(const ZQChannelInfoBean &channel, int64_t seconds) {
  auto zone = zoneOf(channel);
  return zone ? ZQPublicUtil::deviceDateFromTimeWithTimeZone(*zone, seconds)
              : ZQPublicUtil::getDateWithTimestamp(seconds);
}

tagVEXTALTime ZoneRule::toDeviceTime(const ZQChannelInfoBean &channel, const tagVEXTALTime &time) {
  auto zone = zoneOf(channel);
  if (!zone) return time;
  auto s = ZQPublicUtil::getTimestampWithTimeZone(*zone, time);
  return s ? ZQPublicUtil::getTimeStructWithTimestamp(*s) : time;
}

tagVEXTALTime ZoneRule::fromDeviceTime(const ZQChannelInfoBean &channel,
                                       const tagVEXTALTime &time) {
  auto zone = zoneOf(channel);
  if (!zone) return time;
  auto s = ZQPublicUtil::deviceGetTimestampWithTimeZone(*zone, time);
  return s ? ZQPublicUtil::getTimeStructWithTimestamp(*s) : time;
}

std::optional<double> ZoneRule::dateFromDeviceTime(const ZQChannelInfoBean &channel,
                                                   const tagVEXTALTime &time) {
  auto zone = zoneOf(channel);
  return zone ? ZQPublicUtil::deviceGetDateWithTimeZone(*zone, time)
              : ZQPublicUtil::getDateWithTime(time);
}

}  // namespace zqfacade
