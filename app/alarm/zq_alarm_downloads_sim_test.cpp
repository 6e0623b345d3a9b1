// An alarm's snapshots over the wire against tools/zeze_sim.py on
// 127.0.0.1: a camera's log search narrowed to the query's window and types,
// its snapshot addresses, a picture saved through the device SDK (a real
// JPEG under the "alarmPic" folder), and the ZEZE fetch into the image cache,
// both under Digest.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_alarm.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/net/zq_image_cache.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ns_RirIRE::zeze_test::SimDevice;

constexpr int64_t kAlarmTime = 1741050000;

// Whether ffmpeg's decoder reads the file as one picture.
bool decodesAsJpeg(const std::string &path) {
  int status = -1;
  const std::string out = foundation_test::ScratchFolder::run(
      "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width -of csv=p=0 '" +
          path + "'",
      &status);
  return status == 0 && out.rfind("mjpeg,64", 0) == 0;
}

class AlarmDownloadsOnSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    platform::Paths::setAppHome(home_.path());
    ZQPublicUtil::useStorage(&store_);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    saved_ = zqalarm::zqAlarmDownloadCalls();
    ASSERT_TRUE(sim_.start());
    sim_.config(json{{"auth", "digest"},
                     {"family_state",
                      {{"system", {{"device_info", {{"DeviceType", 0}}}, {"channels", 1}}},
                       {"alarm_records", snapshots(nullptr)}}}}
                    .dump());
    device_ = zeze_app_test::sdk3LoginOn(sim_, "yard");
    ASSERT_NE(device_->userId1(), nullptr);
    // The downloads find the device by its id; the rest stays as the app has it.
    auto &calls = zqalarm::zqAlarmDownloadCalls();
    calls.deviceByDeviceId = [this](const std::string &id) {
      return id == device_->deviceId() ? device_ : nullptr;
    };
    calls.runInBackground = [](std::function<void()> task) { task(); };
    calls.runOnMain = [](std::function<void()> task) { task(); };
  }
  void TearDown() override {
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    zqalarm::zqAlarmDownloadCalls() = saved_;
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
  }
  // Two pictures of one motion alarm, their addresses on `host` (null: the
  // simulator's own).
  static json snapshots(const json &host) {
    json pictures = json::array();
    for (const char *name : {"snap_a", "snap_b"})
      pictures.push_back(
          {{"Channel", 1}, {"Type", "MotionAlarmOn"}, {"Time", kAlarmTime}, {"Name", name}});
    return {{"snapshots", pictures}, {"picture_host", host}};
  }
  std::shared_ptr<ZQAlarmEventBean> motionAlarm() {
    auto e = std::make_shared<ZQAlarmEventBean>();
    e->deviceId = device_->deviceId();
    e->mainType = 1;
    e->subType = 350;
    e->channelIndex = 1;
    e->timestamp = static_cast<int32_t>(kAlarmTime);
    e->sdkType = "SDK3";
    e->picInfo = std::make_shared<ZQAlarmPicInfo>();
    return e;
  }
  size_t requestsTo(const std::string &part) {
    size_t n = 0;
    for (const auto &e : sim_.answeredUnder(part)) n += e.path.find(part) == 0;
    return n;
  }

  foundation_test::ScratchFolder home_;
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  SimDevice sim_;
  zqalarm::ZQAlarmDownloadCalls saved_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
};

TEST_F(AlarmDownloadsOnSim, TheLogSearchAnswersItsWindowAndTypes) {
  const json logs = json::array({
      {{"Time", kAlarmTime - 10}, {"MainType", "Alarm"}, {"SubType", "MotionAlarmOn"}, {"ID", 1}},
      {{"Time", kAlarmTime}, {"MainType", "Alarm"}, {"SubType", "MotionAlarmOn"}, {"ID", 1}},
      {{"Time", kAlarmTime + 5}, {"MainType", "Alarm"}, {"SubType", "MotionAlarmOff"}, {"ID", 1}},
      {{"Time", kAlarmTime + 6}, {"MainType", "Alert"}, {"SubType", "MotionAlarmOn"}, {"ID", 2}},
      {{"Time", kAlarmTime + 99}, {"MainType", "Alarm"}, {"SubType", "MotionAlarmOn"}, {"ID", 3}},
  });
  sim_.config(json{{"family_state",
                    {{"system_devices",
                      {{"filter_logs", true},
                       {"logs", logs},
                       {"log_sub_types", {"AllTypes", "MotionAlarmOn", "MotionAlarmOff"}}}}}}}
                  .dump());
  ZQTalvexSDK::AlarmEvents list;
  ASSERT_TRUE(ZQTalvexSDK::queryAlarmEventListV30WithDeviceSDK3(
      device_, kAlarmTime, kAlarmTime + 50, "Alarm", "350", list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->timestamp, kAlarmTime);
  EXPECT_EQ(list[0]->subType, 350);
  EXPECT_EQ(list[0]->channelIndex, 1);
}

TEST_F(AlarmDownloadsOnSim, SnapshotsAreFoundAndSavedThroughTheDeviceSdk) {
  auto event = motionAlarm();
  ZQTalvexSDK::queryAlarmImageListWithAlarmSDK3(*event, device_, *event->picInfo);
  const ZQAlarmPicInfo found = event->picInfo->snapshot();
  ASSERT_EQ(found.queryPicInfoStatus, 3);
  ASSERT_EQ(found.alarmPicList.size(), 2u);
  EXPECT_EQ(found.alarmPicList[0].imageUrl,
            "http://127.0.0.1:" + std::to_string(sim_.port) +
                "/ZEZE/V1.0/Channels/1/Alarm/Snapshot/Files/snap_a");

  int completions = 0;
  zqalarm::downloadAllImageFromDeviceEventWithComplete(event, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  const ZQAlarmPicInfo saved = event->picInfo->snapshot();
  for (const auto &item : saved.alarmPicList) {
    EXPECT_EQ(item.path,
              zqalarm::alarmPicFolder() + "/" + found.fileName + "/" + item.fileName + ".jpg");
    EXPECT_TRUE(decodesAsJpeg(item.path)) << item.path;
  }
  EXPECT_EQ(requestsTo("/ZEZE/V1.0/Channels/1/Alarm/Snapshot/Files/"), 2u);
}

TEST_F(AlarmDownloadsOnSim, PicturesNamedAtAnotherAddressAreAskedOfTheDeviceItself) {
  // A recorder behind a port mapping names its own address, which the app
  // cannot reach: the pictures come from the address it is reached at, and
  // nothing goes to the address named.
  sim_.config(json{{"family_state", {{"alarm_records", snapshots("192.168.1.64:80")}}}}.dump());
  auto event = motionAlarm();
  ZQTalvexSDK::queryAlarmImageListWithAlarmSDK3(*event, device_, *event->picInfo);
  ASSERT_EQ(event->picInfo->snapshot().alarmPicList.size(), 2u);
  EXPECT_EQ(event->picInfo->snapshot().alarmPicList[0].imageUrl,
            "http://192.168.1.64:80/ZEZE/V1.0/Channels/1/Alarm/Snapshot/Files/snap_a");
  int completions = 0;
  zqalarm::downloadAllImageFromDeviceEventWithComplete(event, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  for (const auto &item : event->picInfo->snapshot().alarmPicList)
    EXPECT_TRUE(decodesAsJpeg(item.path)) << item.path;
  EXPECT_EQ(requestsTo("/ZEZE/V1.0/Channels/1/Alarm/Snapshot/Files/"), 2u);
}

TEST_F(AlarmDownloadsOnSim, TheZezePathFetchesWithDigestIntoTheCache) {
  const std::string url = "http://127.0.0.1:" + std::to_string(sim_.port) +
                          "/ZEZE/V1.0/Media/Picture/Alarm/Files/1.jpg";
  auto event = motionAlarm();
  ZQFileBean item;
  item.imageUrl = url;
  item.fileName = "1";
  int completions = 0;
  zqalarm::downloadImageWithImageFile(*event, item, ZQAlarmPicInfo(), [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(item.path, "");
  const auto cached = ZQImageCache::shared().imageForKey(url);
  ASSERT_TRUE(cached);
  EXPECT_EQ(std::string(cached->begin(), cached->end()), "\xff\xd8sim-picture\xff\xd9");
  // The device answers only requests with a Digest answer: one came.
  EXPECT_FALSE(sim_.answeredUnder("/ZEZE/V1.0/Media/Picture/Alarm/Files/").empty());
}

}  // namespace
