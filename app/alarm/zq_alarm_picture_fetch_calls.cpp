// The page fetch over the app's pieces: the picture loader and its cache,
// the cloud's address renewal, the alarm-event table, the engine's snapshot
// lookup and the snapshot downloads.
#include <chrono>
#include <fstream>
#include <iterator>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_picture_fetch.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/net/zq_image_cache.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/logger.h"

namespace zqalarm {

namespace {

// Nothing means that the path is empty or cannot be opened. An empty file gives an empty vector
// instead, so callers have to check the size as well.
std::optional<std::vector<uint8_t>> pagerReadWholeFile(const std::string &path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace

// Fills the whole table with stateless lambdas over the app's shared services, so a caller can
// replace single entries, as a test does, and leave the others working.
ZQAlarmPictureFetchCalls zqAlarmPictureFetchDefaultCalls() {
  ZQAlarmPictureFetchCalls c;
  c.cachedPicture = [](const std::string &url) { return ZQImageCache::shared().imageForKey(url); };
  c.download = [](const std::string &url,
                  std::function<void(std::optional<std::vector<uint8_t>>)> done) {
    ZQImageRequest request;
    request.url = url;
    zqLoadImage(request, [done](int64_t code, const ZQImageCache::Bytes &bytes) {
      // A success without bytes is reported as a failure, so done receives either a picture with
      // content or nothing.
      if (code != 0 || bytes.empty()) return done(std::nullopt);
      done(bytes);
    });
  };
  c.renewURL = [](const std::string &picID,
                  std::function<void(bool, const std::string &, int32_t)> done) {
    // Both callbacks end in done, which matters because the waiting batch holds a count until it
    // hears back; a request that fails must release it too.
    zqcloud::ZQHttpApi::getMediaURLInfoWithMediaID(
        picID, nullptr, [done](const QMTKHttpResponse &) { done(false, "", 0); },
        [done](const QMTKHttpResponse &r) {
          std::shared_ptr<ZQCloudAlarmPicInfo> info;
          if (r.status == 0 && r.data) {
            // The reply may hold one record or a list, of which the first entry is used. The cast
            // gives null for a record of another type, and an empty list leaves info null, so both
            // end as a failed renewal.
            if (const auto *one = std::get_if<YYRecordPtr>(&*r.data))
              info = std::dynamic_pointer_cast<ZQCloudAlarmPicInfo>(*one);
            else if (const auto *list = std::get_if<YYRecordList>(&*r.data); list && !list->empty())
              info = std::dynamic_pointer_cast<ZQCloudAlarmPicInfo>(list->front());
          }
          if (!info) return done(false, "", 0);
          done(true, info->picURL, info->expire);
        });
  };
  c.updateAlarmEvent = [](const ZQAlarmEventBean &event) {
    // The table entry receives a plain reference while the table of events takes a shared pointer,
    // so a copy is made instead of sharing an object this code does not own.
    return ZQAlarmEventDao::sharedInstance().updateAlarmEvent(
        std::make_shared<ZQAlarmEventBean>(event));
  };
  c.getCatchImageURL = [](const ZQPagerEvent &event, const std::shared_ptr<ZQDeviceInfoBean> &d) {
    ZQAlarmEventsManager::sharedInstance()->getCatchImageURLForEventBean(event, d);
  };
  c.downloadAllImages = [](const ZQPagerEvent &event, std::function<void()> done) {
    downloadAllImageFromDeviceEventWithComplete(event, std::move(done));
  };
  c.readFile = pagerReadWholeFile;
  c.deviceByDeviceId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  c.isNetworkConnected = [] { return QMTKNetworkUtil::isConnected(); };
  c.runInBackground = [](std::function<void()> t) {
    // The page fetch may block while it looks up snapshots, so its work goes to the global queue
    // and leaves the main queue free.
    platform::DispatchQueue::global()->async(std::move(t));
  };
  c.runOnMain = [](std::function<void()> t) { platform::mainQueue()->async(std::move(t)); };
  c.now = [] {
    using namespace std::chrono;
    // The double keeps fractions of a second, and the value is wall-clock time so that it can be
    // compared with the expiry of an address.
    return duration<double>(system_clock::now().time_since_epoch()).count();
  };
  // The line is passed as an argument and not as the format, so a percent sign inside it is not
  // read as a directive.
  c.log = [](const std::string &line) { APP_LOG_INFO("%@", line); };
  return c;
}

}  // namespace zqalarm
