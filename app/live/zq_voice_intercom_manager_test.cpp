// The talk manager over fake facades: logins, the party and the button, the
// close notice, names, and the audio both ways.
#include "app/live/zq_voice_intercom_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/pcm_players_test_support.h"
#include "app/files/zq_audio_unit_manager.h"
#include "app/files/zq_audio_unit_test_support.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/system/zq_network_traffic_counter.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

using Manager = zq_live::ZQVoiceIntercomManager;

// Writes each call with its arguments as one string, so a test compares order and values together.
// Coordinates are cut to whole numbers.
struct FakeButtonHost : ZQTalkButtonHost {
  std::vector<std::string> calls;
  // A screen without a sensor housing. A test that wants another one sets it before the talk
  // starts, since the manager asks when it shows the button.
  ZQSuspendScreen shown{750, 1334, 375, 667, 0};
  void showSuspendButton(double x, double y, double w, double h) override {
    calls.push_back("show " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " " +
                    std::to_string(int(w)) + "x" + std::to_string(int(h)));
  }
  void removeSuspendButtonFromWindow() override { calls.push_back("remove"); }
  void showHangUpView() override { calls.push_back("hang-up view"); }
  ZQSuspendScreen screen() const override { return shown; }
};

// Only its address matters: it serves as a non-null login handle.
int gTalkHandle = 0;

// Puts a manager over fakes that append to one list, so the order across logins, talk and audio
// can be checked. The fakes capture the fixture and read its codes when called, which lets a test
// change startCode or stopCode between calls.
class VoiceIntercom : public ::testing::Test {
 protected:
  void SetUp() override {
    Manager::Services s;
    s.localLoginSDK3 = [this](const Manager::Device &d) {
      calls.push_back("local login");
      // Leaves the device with an SDK3 login, as the manager expects before it starts the talk.
      d->setUserId1(&gTalkHandle);
    };
    s.cloudLoginSDK3 = [this](const Manager::Device &d, const std::string &user,
                              const std::string &password) {
      calls.push_back("cloud login " + user + "/" + password);
      d->setUserId1(&gTalkHandle);
    };
    s.startTalk = [this](const Manager::Device &d, const Manager::Channel &c,
                         fParseVoiceCallBack cb) {
      calls.push_back(c ? "talk channel" : "talk device");
      // Kept so that a test can play the SDK's part and deliver audio itself.
      callback = cb;
      // The manager learns the outcome only from the device's last error, so the fake has to set
      // it on each start.
      d->setLastErrorCode(startCode);
    };
    s.startVmsTalk = [this](const Manager::Device &d, const Manager::Channel &,
                            fParseVoiceCallBack cb) {
      calls.push_back("vms talk");
      callback = cb;
      d->setLastErrorCode(startCode);
    };
    s.stopTalk = [this](const Manager::Device &d) {
      calls.push_back("stop");
      d->setLastErrorCode(stopCode);
    };
    s.stopVmsTalk = [this](const Manager::Device &d) {
      calls.push_back("vms stop");
      d->setLastErrorCode(stopCode);
    };
    s.switchCopyIDToUserID = [this](const Manager::Device &) {
      calls.push_back("switch");
      return false;
    };
    // With false the list is never reloaded, so a "reload" entry in the calls would fail the
    // comparison.
    s.isPlentifulModel = [] { return false; };
    s.reloadDeviceAndChannelList = [this](const Manager::Device &) { calls.push_back("reload"); };
    // The id is ignored: closing a channel talk stops the fixture's device, whichever channel it
    // was.
    s.deviceInfoByDeviceId = [this](const std::string &) { return device; };
    s.cloudAccount = [] { return std::pair<std::string, std::string>{"owner", "s3cret-digest"}; };
    s.startRecordAndPlay = [this] { calls.push_back("audio on"); };
    s.stopRecordAndPlay = [this] { calls.push_back("audio off"); };
    s.playAudio = [this](const uint8_t *, uint32_t length, int32_t type) {
      calls.push_back("play " + std::to_string(length) + " type " + std::to_string(type));
    };
    s.inputVoiceData = [this](void *handle, const uint8_t *, uint32_t length) {
      // The handle's address tells which path the manager chose.
      calls.push_back(std::string(handle == &sdk3Handle ? "sdk3" : "vms") + " voice " +
                      std::to_string(length));
    };
    s.talkHandle = [this]() -> void * { return &sdk3Handle; };
    s.vmsTalkHandle = [this]() -> void * { return &vmsHandle; };
    s.addTrafficBytes = [this](int64_t n) { traffic += n; };
    manager = std::make_unique<Manager>(s);
    manager->setButtonHost(host);

    device = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = 7;
    row->deviceName = "Front door";
    device->setLocalDeviceInfo(row);
    // SDK3 with userId1 set counts as online and needs no login, so tests that use this device as
    // it is see no login call.
    device->setSdkType("SDK3");
    device->setUserId1(&gTalkHandle);
    platform::Logger::setSink(
        [this](platform::LogLevel, const std::string &line) { logLines.push_back(line); });
  }
  void TearDown() override {
    // The sink captures the fixture, so it must go before the fixture's lines are destroyed.
    platform::Logger::setSink(nullptr);
    // Runs what is still queued while the manager and the host exist, so nothing is left for the
    // next test.
    platform::mainQueue()->drain();
  }
  void pump() { platform::mainQueue()->drain(); }

  std::unique_ptr<Manager> manager;
  std::shared_ptr<FakeButtonHost> host = std::make_shared<FakeButtonHost>();
  Manager::Device device;
  std::vector<std::string> calls, logLines;
  fParseVoiceCallBack callback = nullptr;
  int32_t startCode = 0, stopCode = 0;
  int64_t traffic = 0;
  int sdk3Handle = 0, vmsHandle = 0;
};

TEST_F(VoiceIntercom, DeviceTalkShowsTheButtonAndStopsWithIt) {
  ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  EXPECT_EQ(calls, (std::vector<std::string>{"talk device", "audio on"}));
  // The title is set before the start returns, so it can be read without draining the queue.
  EXPECT_EQ(manager->titleInfo(), "Front door");
  EXPECT_FALSE(manager->isChannel());
  pump();  // the party and the button change on the main queue
  EXPECT_TRUE(manager->hasOpenVoiceIntercome());
  EXPECT_EQ(manager->intercomingDeviceInfo(), device);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"show 10,60 55x60"}));
  manager->onbuttonClicked();
  EXPECT_EQ(host->calls.back(), "hang-up view");

  calls.clear();
  EXPECT_TRUE(manager->closeCurrentVoiceIntercom());
  pump();
  // The id switch comes between the stop and the audio, and the audio goes off only because
  // stopCode is 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"stop", "switch", "audio off"}));
  EXPECT_FALSE(manager->hasOpenVoiceIntercome());
  EXPECT_EQ(host->calls.back(), "remove");
}

TEST_F(VoiceIntercom, NotchScreensPutTheButtonLower) {
  host->shown = {1170, 2532, 390, 844, 47};
  ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  pump();
  EXPECT_EQ(host->calls, (std::vector<std::string>{"show 10,84 55x60"}));
}

// Each row sets up a fresh device and gives the exact calls expected. A refused device must cause
// none at all, not even a login.
TEST_F(VoiceIntercom, OfflineDevicesAreRefusedAndSdk2OnesLogInOnSdk3First) {
  struct Case {
    const char *what;
    std::string sdkType;
    int32_t userId;
    // Whether the device already has an SDK3 handle. Only the last row has one, and it is the only
    // started row without a login call.
    bool userId1;
    bool cloud;
    bool started;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"SDK3 without a login", "SDK3", -1, false, false, false, {}},
      {"SDK2 without a login", "SDK2", -1, false, false, false, {}},
      {"SDK2 on its own path",
       "SDK2",
       3,
       false,
       false,
       true,
       {"local login", "talk channel", "audio on"}},
      {"cloud SDK2 device",
       "SDK2",
       3,
       false,
       true,
       true,
       {"cloud login owner/s3cret-digest", "talk channel", "audio on"}},
      {"SDK3 logged in", "SDK3", -1, true, false, true, {"talk channel", "audio on"}},
  };
  // The talks are not closed between rows: a start does not refuse because another talk is open.
  // Their queued button work runs in one go after the loop.
  for (const Case &c : cases) {
    calls.clear();
    auto d = std::make_shared<ZQDeviceInfoBean>();
    if (c.cloud) {
      auto rec = std::make_shared<ZQCloudDeviceInfoBean>();
      rec->deviceName = "Cloud cam";
      d->setCloudDeviceInfo(rec);
    } else {
      d->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    }
    d->setSdkType(c.sdkType);
    d->setUserId(c.userId);
    d->setUserId1(c.userId1 ? &gTalkHandle : nullptr);
    auto cell = std::make_shared<ZQLiveCellBean>();
    cell->channelInfo = std::make_shared<ZQChannelInfoBean>();
    // The device has another name or none, so the title "Yard" can only come from the channel.
    cell->channelInfo->channelDetailInfo()->setChannelName("Yard");
    EXPECT_EQ(manager->startVoiceIntercomWithDeviceInfo(d, cell), c.started) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    if (c.started) {
      EXPECT_EQ(manager->titleInfo(), "Yard");
      EXPECT_TRUE(manager->isChannel());
      EXPECT_EQ(manager->cloudDeviceInfo(), d);
    }
  }
  pump();
  // The account's password went to the login, never into the log.
  for (const auto &line : logLines) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(VoiceIntercom, FailedStartsAndStopsKeepTheirState) {
  // Two failures that leave the start at different points: -1 returns right after the talk call,
  // 316 only after the channel fields are set. Neither may show a button or set a party.
  startCode = -1;
  EXPECT_FALSE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  startCode = 316;
  EXPECT_FALSE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  pump();
  EXPECT_FALSE(manager->hasOpenVoiceIntercome());
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(device->lastErrorCode(), 316);

  startCode = 0;
  ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  pump();
  // With the stop refused, the party must stay and the host must get no "remove", so its last call
  // is still the "show" from the start.
  stopCode = 11;
  EXPECT_FALSE(manager->closeCurrentVoiceIntercom());
  pump();
  EXPECT_TRUE(manager->hasOpenVoiceIntercome());
  EXPECT_EQ(host->calls.back(), "show 10,60 55x60");
}

TEST_F(VoiceIntercom, CloseNoticeIsPostedOnTheMainQueueEvenWithoutTalk) {
  int notices = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventCloseVoiceIntercomCallBack,
      [&](const platform::Notification &) { ++notices; });
  // No talk has run yet. The close counts as done and the notice is queued, which is why the count
  // changes only after the pump.
  manager->closeCurrentVoiceIntercomState();
  EXPECT_EQ(notices, 0);  // not on the calling thread
  pump();
  EXPECT_EQ(notices, 1);

  ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  pump();
  manager->closeCurrentVoiceIntercomState();
  pump();
  EXPECT_EQ(notices, 2);
  // The same pump that delivered the notice has also cleared the party.
  EXPECT_FALSE(manager->hasOpenVoiceIntercome());

  ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  pump();
  stopCode = 11;  // a stop that fails posts nothing
  manager->closeCurrentVoiceIntercomState();
  pump();
  EXPECT_EQ(notices, 2);
}

TEST_F(VoiceIntercom, NewDeviceNamesReachTheTitleOfCamerasOnly) {
  auto cell = std::make_shared<ZQLiveCellBean>();
  cell->channelInfo = std::make_shared<ZQChannelInfoBean>();
  cell->channelInfo->channelDetailInfo()->setChannelName("Ch 1");
  struct Case {
    int32_t dvrType;
    bool channelTalk;
    std::string title;
  };
  // Type 1 with a channel keeps "Ch 1"; type 0 with a channel takes the new name because the
  // remembered device matches; type 1 without a channel takes it because the party is the device
  // itself.
  for (const Case &c : {Case{1, true, "Ch 1"}, Case{0, true, "Porch"}, Case{1, false, "Porch"}}) {
    device->setDVRType(c.dvrType);
    ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, c.channelTalk ? cell : nullptr));
    pump();
    auto other = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    // The fixture's device has row 7, so the two must compare as different devices.
    row->rowid = 8;  // another device: never
    other->setLocalDeviceInfo(row);
    other->setDVRType(c.dvrType);
    manager->modifyVoiceIntercomFrameDeviceNameWithDeviceInfo(other, "Other");
    manager->modifyVoiceIntercomFrameDeviceNameWithDeviceInfo(device, "Porch");
    EXPECT_EQ(manager->titleInfo(), c.title) << c.dvrType << " " << c.channelTalk;
    ASSERT_TRUE(manager->closeCurrentVoiceIntercom());
    pump();
    // The party is gone after the pump, so even the right device no longer changes the title.
    manager->modifyVoiceIntercomFrameDeviceNameWithDeviceInfo(device, "After");
    EXPECT_EQ(manager->titleInfo(), c.title);  // no talk: nothing
  }
}

TEST_F(VoiceIntercom, DeviceAudioIsCountedAndPlayedAndTheMicrophoneGoesToThePathsTalk) {
  ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  ASSERT_NE(callback, nullptr);
  uint8_t pcm[320] = {};
  tagTALVEXWaveData wave{pcm, 320, 2};
  // All 320 bytes are counted as traffic, and the 2 reaches the player as the type.
  callback(nullptr, &wave, nullptr, 0);
  // A null buffer is dropped despite its length, so the traffic stays at 320 and does not become
  // 640.
  tagTALVEXWaveData empty{nullptr, 320, 0};
  callback(nullptr, &empty, nullptr, 0);
  EXPECT_EQ(traffic, 320);
  EXPECT_EQ(calls.back(), "play 320 type 2");

  // The audio unit's blocks go to the talk of the path in use.
  ZQAudioUnitManager::setManualSteps(true);
  auto scripted = std::make_shared<ScriptedPcm>();
  platform::audio::setPcmInputFactory(
      [scripted] { return std::make_unique<ScriptedPcmInput>(scripted); });
  RecordingPcmOutputScope out;
  auto unit = ZQAudioUnitManager::sharedInstance();
  // Started by hand, because the fixture's startRecordAndPlay only records "audio on".
  unit->startRecordAndPlay();
  // 320 samples leave as 640 bytes, two for each sample.
  scripted->ready.assign(320, 100);
  unit->runUnitSteps(1);
  EXPECT_EQ(calls.back(), "sdk3 voice 640");
  // The fake "audio off" does not touch the real unit, so it keeps running and needs no second
  // start for the next talk.
  ASSERT_TRUE(manager->closeCurrentVoiceIntercom());
  pump();

  device->setDVRType(2);  // behind a video-management platform
  ASSERT_TRUE(manager->startVoiceIntercomWithDeviceInfo(device, nullptr));
  // Already true without a pump: the path is set on the calling thread, before the talk starts.
  EXPECT_TRUE(manager->isVMS());
  scripted->ready.assign(320, 100);
  unit->runUnitSteps(1);
  EXPECT_EQ(calls.back(), "vms voice 640");
  // The unit, the step mode and the input factory are shared by the whole process, so they are put
  // back for the tests that follow.
  unit->stopRecordAndPlay();
  ZQAudioUnitManager::setManualSteps(false);
  platform::audio::setPcmInputFactory(nullptr);
}

// The talk callback's bytes go to the app's traffic count unless a test
// or the app installs another counter.
TEST(VoiceIntercomTraffic, TheFacadesCountTalkBytesInTheAppsTrafficCounter) {
  const auto services = Manager::Services::facades();
  ASSERT_TRUE(services.addTrafficBytes);
  // Empties the shared counter first, so bytes counted by earlier tests do not add to the 640 +
  // 320 = 960 expected below.
  ZQNetworkTrafficCounter::take();
  services.addTrafficBytes(640);
  services.addTrafficBytes(320);
  EXPECT_EQ(ZQNetworkTrafficCounter::take(), 960);
}

}  // namespace
