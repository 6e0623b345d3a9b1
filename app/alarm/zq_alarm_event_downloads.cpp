// Placeholder bodies until the downloads land.
#include "app/alarm/zq_alarm_event_downloads.h"

namespace zqalarm {
std::string plainFileName(const std::string &) { return ""; }
std::string alarmPicFolder() { return ""; }
std::string creatFilePath(const std::string &) { return ""; }
ZQAlarmDownloadCalls &zqAlarmDownloadCalls() {
  static ZQAlarmDownloadCalls calls;
  return calls;
}
void downloadAllImageFromDeviceEventWithComplete(const std::shared_ptr<ZQAlarmEventBean> &,
                                                 std::function<void()> complete) {
  if (complete) complete();
}
}  // namespace zqalarm
