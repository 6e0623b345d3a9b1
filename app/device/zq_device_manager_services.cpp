/*
 * Builds the service table the device manager runs on. Background tasks go to the platform's
 * global queue, while notifications, immediate tasks and delayed ones go to the main queue. The
 * cloud login state is asked afresh on each call, but the host name and app model are read once,
 * when the table is built.
 */
#include "app/device/zq_device_manager_services.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

ZQDeviceManagerServices ZQDeviceManagerServices::platformDefaults() {
  ZQDeviceManagerServices s;
  s.runInBackground = [](Task t) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(t));
  };
  s.postOnMain = [](const std::string &name, platform::UserInfo info) {
    platform::NotificationCenter::defaultCenter().postOnMain(name, nullptr, std::move(info));
  };
  s.runOnMain = [](Task t) { platform::mainQueue()->async(std::move(t)); };
  s.runAfterOnMain = [](double seconds, Task t) {
    platform::mainQueue()->after(seconds, std::move(t));
  };
  s.isCloudLoggedIn = [] { return ZQAppStorage::sharedInstance().isLogin(); };
  s.appCloudHost = ZQPublicUtil::hostName();
  s.appModel = ZQAppStorage::sharedInstance().readAppModel();
  // The account service, the SDK facades, the alarm engine and the stores
  // register themselves when their areas start.
  return s;
}
