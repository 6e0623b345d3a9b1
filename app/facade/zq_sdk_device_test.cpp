// The "SDK2" facade's device operations on the VMP recorder simulator
// (tools/vmp_sim.py and its operations module); a single camera's ZEZE
// operations on the ZEZE device simulator (tools/zeze_sim.py).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/codes/zq_code_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using nlohmann::json;
using sdk2_test::channelOf;
using vextal::testing::VmpOpsSim;

class Sdk2Device : public sdk2_test::Sdk2Test {
 protected:
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new VmpOpsSim;
    zeze_ = new zeze_app_test::SimDevice;
    if (!zeze_->start()) zeze_->port = 0;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
    delete zeze_;
    zeze_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    sim_->config(R"({"local_channels": 2, "ip_channels": 2})");
    setQMTKPresenter(toasts_);
    nvr_ = loggedIn(sim_->web, 1, "nvr");
  }
  void TearDown() override {
    setQMTKPresenter(nullptr);
    Sdk2Test::TearDown();
  }
  // Pumps the main queue until the toasts shown say so.
  bool toastsShown(size_t n) {
    return platform::mainQueue()->runUntil([&] { return toasts_->calls().size() >= n; }, 30);
  }
  // A single camera on the ZEZE simulator, logged in through "SDK2".
  std::shared_ptr<ZQDeviceInfoBean> zezeCamera() {
    EXPECT_GT(zeze_->port, 0) << "zeze_sim.py did not start";
    zeze_->reset();
    auto camera = zeze_app_test::deviceOn(*zeze_, "cam");
    camera->setSdkType("SDK2");
    return camera;
  }

  inline static VmpOpsSim *sim_ = nullptr;
  inline static zeze_app_test::SimDevice *zeze_ = nullptr;
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  std::shared_ptr<ZQDeviceInfoBean> nvr_;
};

TEST_F(Sdk2Device, ChannelListBuildsTheChannelRecords) {
  sim_->config(R"({"channel_bytes": {"2": [2, 1, 0], "3": [0, 3, 5]}})");
  nvr_->setLiveStreamType(2);
  nvr_->setRecordingStreamType(1);
  nvr_->setLinkMode(0);
  nvr_->setLastErrorCode(7);
  ZQSDK::Channels out{std::make_shared<ZQChannelInfoBean>()};
  ZQSDK::queryChannerList(out, nvr_);
  EXPECT_EQ(nvr_->lastErrorCode(), 0);
  ASSERT_EQ(out.size(), 5u);
  struct Want {
    int32_t index;
    bool ipc, ptz;
    int32_t status, streams, camera;
  } want[] = {
      {1, false, true, 1, 2, 3},
      {2, false, false, 0, 1, 0},  // status 2 is not online
      {3, true, true, 0, 3, 5},
      {4, true, true, 1, 2, 3},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto &c = out[i + 1];
    auto d = c->channelDetailInfo();
    EXPECT_EQ(d->channelIndex(), want[i].index);
    EXPECT_EQ(d->isIPC(), want[i].ipc);
    EXPECT_EQ(d->isSupportPTZ(), want[i].ptz);
    EXPECT_EQ(d->statusCode(), want[i].status);
    EXPECT_EQ(d->streamNum(), want[i].streams);
    EXPECT_EQ(d->cameraTypeCode(), want[i].camera);
    EXPECT_EQ(d->DVRType(), 1);
    EXPECT_FALSE(d->isCacheInfo());
    EXPECT_EQ(d->channelName(), "Camera " + std::to_string(want[i].index));
    EXPECT_EQ(d->ipAddress(), "192.168.1." + std::to_string(100 + want[i].index));
    EXPECT_EQ(d->parentDeviceId(), nvr_->getTempChannelParentDeviceId());
    EXPECT_NE(d->cameraThumFile().find("/CameraThumb/" + nvr_->deviceId() + "/" +
                                       std::to_string(want[i].index) + ".jpg"),
              std::string::npos);
    EXPECT_EQ(c->deviceId(), nvr_->deviceId());
    EXPECT_EQ(c->permission(), -1);
    EXPECT_EQ(c->previewInfoBean()->liveStreamType(), 2);
    EXPECT_EQ(c->previewInfoBean()->recordingStreamType(), 1);
    EXPECT_EQ(c->previewInfoBean()->linkMode(), 0);
  }
}

TEST_F(Sdk2Device, DemoDeviceChannelsHaveNoPtzAndFailuresKeepTheList) {
  nvr_->localDeviceInfo()->isDemo = true;
  ZQSDK::Channels out;
  ZQSDK::queryChannerList(out, nvr_);
  ASSERT_EQ(out.size(), 4u);
  for (const auto &c : out) EXPECT_FALSE(c->channelDetailInfo()->isSupportPTZ());

  auto offline = sdk2_test::deviceAt(sim_->web, 1);
  ZQSDK::Channels kept{out[0]};
  ZQSDK::queryChannerList(kept, offline);
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_NE(offline->lastErrorCode(), 0);
}

// Recorder stream indexes 0, 1 and 3 are the three stream types; index 2 is
// none of them.
TEST_F(Sdk2Device, RecorderEncodeFormatsFromTheStreamSettings) {
  struct Case {
    const char *config;
    std::vector<int32_t> types;
    int32_t encode;
  } cases[] = {
      {R"({"stream_entries": 3, "stream_indexes": [0, 1, 2]})", {1, 2}, 0},
      {R"({"stream_entries": 3, "stream_indexes": [0, 1, 3], "stream_code_type": 7})",
       {1, 2, 3},
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.config);
    sim_->config(c.config);
    auto channel = channelOf(*nvr_, 1);
    channel->channelDetailInfo()->addEncodeFormat({9, 9, 9, 9});
    ZQSDK::queryEncodeFormatInfo(channel, nvr_);
    auto formats = channel->channelDetailInfo()->encodeFormatInfoArray();
    std::vector<int32_t> types;
    for (const auto &f : formats) {
      types.push_back(f.streamType);
      EXPECT_EQ(f.width, 1280);
      EXPECT_EQ(f.height, 720);
      EXPECT_EQ(f.encodeType, c.encode);
    }
    EXPECT_EQ(types, c.types);
  }
}

TEST_F(Sdk2Device, SingleCameraEncodeFormatsComeOverZeze) {
  auto camera = zezeCamera();
  camera->setIPChanNum(1);
  const json data = {{"VideoEncoderCfg",
                      {{{"StreamID", 0},
                        {"VideoStreamCfg",
                         {{"Resolution", {{"Width", 2560}, {"Height", 1440}}}, {"EncodeFmt", 13}}}},
                       {{"StreamID", 5}},
                       {{"StreamID", "2"},
                        {"VideoStreamCfg",
                         {{"Resolution", {{"Width", 640}, {"Height", 360}}}, {"EncodeFmt", 1}}}}}}};
  struct Case {
    json answer;
    std::vector<int32_t> types;
  } cases[] = {
      {{{"json", zeze_app_test::envelope(0, data)}}, {9, 1, 3}},
      {{{"json", zeze_app_test::envelope(401, data)}}, {9}},
      {{{"drop", true}}, {9}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    zeze_->reset();
    zeze_app_test::route(*zeze_, "GET /ZEZE/V1.0/Channel/0/Media/VideoEncode", c.answer);
    auto channel = channelOf(*camera, 1);
    channel->channelDetailInfo()->addEncodeFormat({9, 0, 0, 0});
    ZQSDK::queryEncodeFormatInfo(channel, camera);
    auto formats = channel->channelDetailInfo()->encodeFormatInfoArray();
    std::vector<int32_t> types;
    for (const auto &f : formats) types.push_back(f.streamType);
    EXPECT_EQ(types, c.types);
    EXPECT_FALSE(zeze_->requestsTo("/ZEZE/V1.0/Channel/0/Media/VideoEncode").empty());
    if (c.types.size() == 3u) {
      ASSERT_EQ(formats.size(), 3u);
      EXPECT_EQ(formats[1].width, 2560);
      EXPECT_EQ(formats[1].height, 1440);
      EXPECT_EQ(formats[1].encodeType, 1);
      EXPECT_EQ(formats[2].encodeType, 0);
    }
  }
  EXPECT_TRUE(sim_->requests(706).empty());
}

TEST_F(Sdk2Device, StreamSettingsWithoutARecordAskNothing) {
  nvr_->setLastErrorCode(0);
  EXPECT_FALSE(ZQSDK::getStreamCfgWithDev(nvr_, 1, nullptr));
  EXPECT_EQ(nvr_->lastErrorCode(), 5);
  nvr_->setLastErrorCode(0);
  EXPECT_FALSE(ZQSDK::setStreamCfgWithDev(nvr_, 1, nullptr));
  EXPECT_EQ(nvr_->lastErrorCode(), 5);
  nvr_->setLastErrorCode(0);
  EXPECT_FALSE(ZQSDK::getStreamCapWithDev(nvr_, 1, nullptr));
  EXPECT_EQ(nvr_->lastErrorCode(), 5);
  EXPECT_TRUE(sim_->requests(706).empty());
  EXPECT_TRUE(sim_->requests(707).empty());
  EXPECT_TRUE(sim_->requests(506).empty());

  uint32_t cap = 0;
  EXPECT_TRUE(ZQSDK::getStreamCapWithDev(nvr_, 1, &cap));
  EXPECT_EQ(cap, 0x1Fu);
  tagVEXTALVideoCfg cfg{};
  EXPECT_TRUE(ZQSDK::getStreamCfgWithDev(nvr_, 1, &cfg));
  EXPECT_TRUE(ZQSDK::setStreamCfgWithDev(nvr_, 1, &cfg));
  EXPECT_EQ(nvr_->lastErrorCode(), 0);
  auto offline = sdk2_test::deviceAt(sim_->web, 1);
  EXPECT_FALSE(ZQSDK::getStreamCfgWithDev(offline, 1, &cfg));
  EXPECT_NE(offline->lastErrorCode(), 0);
}

// A failed move or preset is shown on the main queue: code 1 as the generic
// text, others as the code table's message; the pane keeps the code and its
// error code is cleared.
TEST_F(Sdk2Device, PtzFailuresAreToastedOnTheMainQueue) {
  struct Case {
    int code;
    std::string text;
    int kind;
  } cases[] = {
      {1, zqfacade::localized("操作失败，原因未知"), static_cast<int>(QMTKToastKind::Plain)},
      {102, app::ZQCodeManager::errorStringByCode(102, 0), static_cast<int>(QMTKToastKind::Error)},
  };
  for (const auto &c : cases) {
    for (bool preset : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.code << (preset ? " preset" : " move"));
      toasts_->clear();
      sim_->config(R"({"ptz_result": )" + std::to_string(c.code) + "}");
      auto channel = channelOf(*nvr_, 2);
      auto p = channel->previewInfoBean();
      p->setLastErrorCode(77);
      if (preset) {
        ZQSDK::ptzPreset(channel, nvr_, 3);
        EXPECT_TRUE(toasts_->calls().empty()) << "shown off the main queue";
      } else {
        ZQSDK::ptzControl(channel, nvr_, 514, 0, 5);
      }
      ASSERT_TRUE(toastsShown(1));
      ASSERT_TRUE(platform::mainQueue()->runUntil(
          [&] { return p->lastPtzErrorCode() == c.code && p->lastErrorCode() == 0; }, 30));
      auto calls = toasts_->calls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].text, c.text);
      EXPECT_EQ(calls[0].kind, c.kind);
    }
  }
}

TEST_F(Sdk2Device, PtzSuccessClearsTheCodeAndShowsNothing) {
  auto channel = channelOf(*nvr_, 2);
  auto p = channel->previewInfoBean();
  p->setLastErrorCode(77);
  ZQSDK::ptzControl(channel, nvr_, 514, 0, 5);
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return p->lastErrorCode() == 0; }, 30));
  p->setLastErrorCode(77);
  ZQSDK::ptzPreset(channel, nvr_, 3);
  EXPECT_EQ(p->lastErrorCode(), 0);
  platform::mainQueue()->drain();
  EXPECT_TRUE(toasts_->calls().empty());
  EXPECT_EQ(p->lastPtzErrorCode(), 0);
  EXPECT_EQ(sim_->requests(407).size(), 2u);
}

TEST_F(Sdk2Device, PresetListOverZeze) {
  auto camera = zezeCamera();
  const json presets = {
      {"PresetInfos", {{{"ID", 1}, {"Name", "door"}}, {{"ID", "2"}, {"Name", "gate"}}}}};
  struct Case {
    json answer;
    bool result;
    size_t count;
  } cases[] = {
      {{{"json", zeze_app_test::envelope(0, presets)}}, true, 2},
      {{{"json", zeze_app_test::envelope(0)}}, false, 0},
      {{{"json", zeze_app_test::envelope(60031, presets)}}, true, 0},  // no presets yet
      {{{"json", zeze_app_test::envelope(401, presets)}}, false, 0},
      {{{"drop", true}}, false, 0},
  };
  auto channel = channelOf(*camera, 3);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    zeze_->reset();
    zeze_app_test::route(*zeze_, "GET /ZEZE/V1.0/Channels/3/PTZ/Presets", c.answer);
    std::vector<ZQChannelPTZInfo> list;
    EXPECT_EQ(ZQSDK::queryPTZinfoWithDeviceInfo(camera, channel, list), c.result);
    EXPECT_FALSE(zeze_->requestsTo("/ZEZE/V1.0/Channels/3/PTZ/Presets").empty());
    ASSERT_EQ(list.size(), c.count);
    if (c.count == 2) {
      EXPECT_EQ(list[0].ID, 1);
      EXPECT_EQ(list[0].ptzName, "door");
      EXPECT_EQ(list[1].ID, 2);
      EXPECT_EQ(list[1].ptzName, "gate");
    }
  }
}

// What is read goes back as it came: the eight code bytes and the state.
TEST_F(Sdk2Device, AlarmOutputsRoundTrip) {
  std::vector<ZQAlarmOutBean> outputs;
  ASSERT_TRUE(ZQSDK::getAlarmOutCfgWithDev(nvr_, outputs));
  ASSERT_EQ(outputs.size(), 256u);  // the list's capacity, of 300
  const ZQAlarmOutBean &third = outputs[2];
  EXPECT_EQ(third.deviceType, 0x10);
  EXPECT_EQ(third.chlIndex, 3);
  EXPECT_EQ(third.resType, 2);
  EXPECT_EQ(third.chlID, 3);
  EXPECT_FALSE(third.isActive);
  EXPECT_TRUE(outputs[1].isActive);
  EXPECT_EQ(nvr_->lastErrorCode(), 0);

  for (const ZQAlarmOutBean &b : {outputs[1], outputs[2]}) {
    sim_->reset();
    ASSERT_TRUE(ZQSDK::setAlarmOutCfgWithDev(nvr_, b));
    auto reqs = sim_->requests(1004);
    ASSERT_EQ(reqs.size(), 1u);
    char code[17];
    std::snprintf(code, sizeof code, "%02x%02x%02x%02x%02x%02x%02x%02x", b.deviceType,
                  b.deviceIndex, b.chlIndex, b.reserved, b.resType, b.slotID, b.portID, b.chlID);
    EXPECT_EQ(reqs[0].ie(5), code);
    EXPECT_EQ(reqs[0].ie(536).substr(0, 2), b.isActive ? "01" : "00");
  }

  auto offline = sdk2_test::deviceAt(sim_->web, 1);
  sdk2_test::LogLines log;
  std::vector<ZQAlarmOutBean> none;
  EXPECT_FALSE(ZQSDK::getAlarmOutCfgWithDev(offline, none));
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(ZQSDK::setAlarmOutCfgWithDev(offline, outputs[1]));
  EXPECT_NE(offline->lastErrorCode(), 0);
  EXPECT_EQ(log.count("Alarm acquisition failed, error code:"), 1u);
  EXPECT_EQ(log.count("Alarm setting failed, error code:"), 1u);
}

TEST_F(Sdk2Device, FirmwareCheckKeepsOrClearsTheNewVersion) {
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> listed;
  ZQFacadeNeighbours n;
  n.addHasNewVersionDeviceInfo = [&](const ZQFacadeNeighbours::Device &d) { listed.push_back(d); };
  ZQFacadeNeighbours::install(n);
  int posted = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventUpgradeNewVersion, [&](const platform::Notification &) { ++posted; });

  const std::string longVersion(150, 'V');
  struct Case {
    std::string config;
    bool fresh;
    std::string version;
  } cases[] = {
      {R"({"update_states": [0], "ver_num": 3, "version": "V5.2.0"})", true, "V5.2.0"},
      {R"({"update_states": [0], "ver_num": 0})", false, ""},
      // A longer text than the record keeps: its first 99 bytes.
      {R"({"update_states": [0], "ver_num": 3, "version": ")" + longVersion + "\"}", true,
       std::string(99, 'V')},
      // A check that fails leaves what is known.
      {R"({"update_states": [0], "web": "404"})", true, std::string(99, 'V')},
  };
  int wantPosts = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.config);
    sim_->reset();
    sim_->config(c.config);
    const size_t before = listed.size();
    const bool announced = c.fresh && c.config.find("404") == std::string::npos;
    ZQSDK::queryNVRNewVersionWithDeviceInfo(nvr_);
    auto info = nvr_->upgradeInfo();
    EXPECT_EQ(info->isNewFirmwareVersion(), c.fresh);
    EXPECT_EQ(info->upgradeNewFirmwareVersion(), c.version);
    EXPECT_EQ(listed.size(), before + (announced ? 1 : 0));
    if (announced) ++wantPosts;
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return posted == wantPosts; }, 30));
  }
  platform::mainQueue()->drain();
  EXPECT_EQ(posted, wantPosts);
}

TEST_F(Sdk2Device, UpgradeAndDiagnosisKeepTheSdkAnswer) {
  sim_->config(R"({"update_states": [0], "ver_num": 0})");
  ZQSDK::upgradeCloudDevice(nvr_);
  EXPECT_EQ(nvr_->lastErrorCode(), 701);

  const std::string url = "http://target.example/" + std::string(300, 'u');
  ZQSDK::setNetworkDiagnosisWithDeviceInfo(nvr_, 64, 4, 10, url);
  EXPECT_EQ(nvr_->lastErrorCode(), 0);
  auto reqs = sim_->webRequests("/cgi-bin/main-cgi");
  ASSERT_FALSE(reqs.empty());
  const std::string body = reqs.back().body;
  EXPECT_NE(body.find(R"("size":64,"num":4,"duration":10,"url":")" + url.substr(0, 255) + "\"}"),
            std::string::npos)
      << body;
  auto offline = sdk2_test::deviceAt(sim_->web, 1);
  ZQSDK::setNetworkDiagnosisWithDeviceInfo(offline, 64, 4, 10, url);
  EXPECT_NE(offline->lastErrorCode(), 0);
}

TEST_F(Sdk2Device, PlainGetRequestAnswersOnTheMainQueue) {
  platform::HttpRequest request;
  request.url = sim_->base() + "/Version.html";
  std::optional<platform::HttpResponse> got;
  ZQSDK::placeGetRequest(request, [&](const platform::HttpResponse &r) { got = r; });
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return got.has_value(); }, 30));
  EXPECT_EQ(got->statusCode, 200);
  EXPECT_EQ(got->json.value("DeviceType", ""), "NVR-16");
}

}  // namespace
