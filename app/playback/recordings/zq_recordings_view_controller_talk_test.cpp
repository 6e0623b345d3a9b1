// A pane's camera switched to the newer protocol from its switch button:
// the choice written to the LAN row (read back with the sqlite3 tool) and
// the stored cloud choice, the question first when a two-way audio with the
// device runs (cancel changes nothing, continue ends the talk, then
// switches), and a device's panes stopped for a device edit's switch with
// every local recording ended first.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <mutex>
#include <thread>

#include "app/foundation/zq_data_base_test_support.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/live/zq_voice_intercom_test_support.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

using recordings_grid_test::kNotched;
using recordings_grid_test::Pane;
using recordings_view_test::Channel;
using recordings_view_test::Device;

class RecordingsTalkTest : public recordings_grid_test::RecordingsGridTest {
 protected:
  void SetUp() override {
    RecordingsGridTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels_);
    talk_ = std::make_unique<zq_live::ZQVoiceIntercomManager>(talkServices());
    zqSetLiveTalkManagerForTests(talk_.get());
  }
  void TearDown() override {
    drain();
    zqSetLiveTalkManagerForTests(nullptr);
    RecordingsGridTest::TearDown();
    talk_.reset();
    ZQChannelInfoManger::setShareInstance(nullptr);
  }

  // A talk manager whose device calls only write down what they were asked.
  zq_live::ZQVoiceIntercomManager::Services talkServices() {
    return voice_intercom_test::scriptedTalkServices(
        [this](const Device &d, const Channel &, fParseVoiceCallBack) {
          note("talk " + d->deviceId());
          d->setLastErrorCode(0);
        },
        [this](const Device &d) {
          note("end talk " + d->deviceId());
          d->setLastErrorCode(0);
        });
  }

  // A logged-in camera on the older protocol whose LAN row is in the app
  // database; pane `item` shows its channel 1, in error.
  Device lanCamera(int64_t item) {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->ip = "127.0.0.1";
    row->deviceName = "camera";
    row->sdkTypeProtocol = "SDK2";
    EXPECT_TRUE(ZQLocalDeviceInfoDao::sharedInstance().insertLocalDeviceInfo(row));
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(row);
    return showOn(item, d);
  }
  // The same for a cloud camera.
  Device cloudCamera(int64_t item, const std::string &serial) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d->cloudDeviceInfo()->serialNumber = serial;
    d->cloudDeviceInfo()->sdkTypeProtocol = "SDK2";
    return showOn(item, d);
  }
  Device showOn(int64_t item, const Device &d) {
    d->setDVRType(0);
    d->setSdkType("SDK2");
    d->setUserId(7);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    Channel c = channel(d->deviceId(), 1);
    c->channelDetailInfo()->setStatusCode(1);
    c->previewInfoBean()->setLastRecordErrorCode(2287);
    channels_.addChannelInfoList({c});
    model_->bind(static_cast<size_t>(item), c);
    pane(item)->isHasVideoFile = false;
    return d;
  }
  // Taps pane `item`'s switch button as the tick left it.
  void tapSwitch(int64_t item) {
    screen_->render.updateRecordPlayer();
    ASSERT_FALSE(view(item)->switchProtocolButton->isHidden());
    view(item)->switchProtocolButton->click();
  }
  QMessageBox *question() {
    return qobject_cast<QMessageBox *>(screen_->talk.protocolConflictAlert_);
  }
  static void press(QMessageBox *box, const char *title) {
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(title)) return b->click();
    ADD_FAILURE() << "no button " << title;
  }
  // The background work and what it queued for the main queue.
  static void drain() {
    for (int i = 0; i < 4; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> g(callsLock_);
    return calls_;
  }
  void note(const std::string &what) {
    std::lock_guard<std::mutex> g(callsLock_);
    calls_.push_back(what);
  }

  ZQChannelInfoManger channels_;
  std::unique_ptr<zq_live::ZQVoiceIntercomManager> talk_;
  std::mutex callsLock_;
  std::vector<std::string> calls_;
};

TEST_F(RecordingsTalkTest, TheSwitchWritesTheNewerProtocolToTheLanRowAndTheCloudChoice) {
  screenOn(kNotched);
  const Device lan = lanCamera(0);
  const Device cloud = cloudCamera(1, "SN-CLOUD");
  ASSERT_GT(lan->localDeviceInfo()->rowid, 0);
  for (int64_t item : {0, 1}) {
    tapSwitch(item);
    EXPECT_TRUE(view(item)->switchProtocolButton->isHidden());
    // The pane's error goes at once; the device comes back over its login.
    EXPECT_EQ(pane(item)->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);
    EXPECT_TRUE(pane(item)->isHasVideoFile.load());
    drain();
  }
  EXPECT_EQ(lan->localDeviceInfo()->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(zq_data_base_test::appDatabaseAnswer(
                "SELECT sdkTypeProtocol FROM ZQLocalDeviceInfo WHERE rowid = " +
                std::to_string(lan->localDeviceInfo()->rowid)),
            "SDK3");
  EXPECT_EQ(cloud->cloudDeviceInfo()->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(store_.readCloudDeviceSdkTypeProtocolWithDeviceInfo(*cloud), "SDK3");
  // Logged out for the switch (nothing logs the tests' devices in again):
  // the panes' channels are off line and the switch is offered no more.
  EXPECT_FALSE(lan->isDeviceSDKLoggedIn());
  screen_->render.updateRecordPlayer();
  for (int64_t item : {0, 1}) {
    EXPECT_FALSE(view(item)->coverView3->isHidden()) << item;
    EXPECT_FALSE(view(item)->deviceOffLineLabel->isHidden()) << item;
    EXPECT_TRUE(view(item)->switchProtocolButton->isHidden()) << item;
  }
}

TEST_F(RecordingsTalkTest, ADeviceWithBothRecordsGetsTheNewerProtocolInBoth) {
  screenOn(kNotched);
  const Device d = lanCamera(0);
  d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  d->cloudDeviceInfo()->sdkTypeProtocol = "Default";
  screen_->talk.saveProtocolWithControlDevice(d);
  EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(d->cloudDeviceInfo()->sdkTypeProtocol, "SDK3");
}

TEST_F(RecordingsTalkTest, ARunningTalkWithTheDeviceIsAskedAboutFirst) {
  screenOn(kNotched);
  const Device d = lanCamera(0);
  ASSERT_TRUE(talk_->startVoiceIntercomWithDeviceInfo(d, nullptr));
  drain();
  ASSERT_TRUE(talk_->hasOpenVoiceIntercome());
  d->setIsOpenVoiceIntercom(true);

  // Cancel: the button comes back and nothing changes.
  tapSwitch(0);
  QMessageBox *box = question();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("切换媒体流协议后，将关闭语音对讲，是否继续？"));
  EXPECT_TRUE(box->text().isEmpty());
  ASSERT_EQ(box->buttons().size(), 2);
  for (QAbstractButton *b : box->buttons())
    EXPECT_EQ(box->buttonRole(b), b->text() == QString::fromUtf8("取消") ? QMessageBox::RejectRole
                                                                         : QMessageBox::AcceptRole)
        << b->text().toStdString();
  EXPECT_TRUE(view(0)->switchProtocolButton->isHidden());
  press(box, "取消");
  drain();
  EXPECT_FALSE(view(0)->switchProtocolButton->isHidden());
  EXPECT_EQ(pane(0)->channelInfo->previewInfoBean()->lastRecordErrorCode(), 2287);
  EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "SDK2");
  EXPECT_TRUE(talk_->hasOpenVoiceIntercome());
  EXPECT_EQ(calls(), std::vector<std::string>{"talk " + d->deviceId()});

  // Continue: the talk ends, then the switch runs.
  tapSwitch(0);
  box = question();
  ASSERT_TRUE(box);
  press(box, "继续");
  EXPECT_EQ(pane(0)->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);
  EXPECT_TRUE(pane(0)->isHasVideoFile.load());
  drain();
  EXPECT_FALSE(talk_->hasOpenVoiceIntercome());
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"talk " + d->deviceId(), "end talk " + d->deviceId()}));
  EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(zq_data_base_test::appDatabaseAnswer(
                "SELECT sdkTypeProtocol FROM ZQLocalDeviceInfo WHERE rowid = " +
                std::to_string(d->localDeviceInfo()->rowid)),
            "SDK3");
}

TEST_F(RecordingsTalkTest, ADeviceStopStopsItsPanesAndEndsEveryRecordingFirst) {
  screenOn(kNotched);
  const Device a = lanCamera(0);
  model_->bind(1, channel(a->deviceId(), 2));
  const Device b = cloudCamera(2, "SN-B");
  ASSERT_TRUE(pane(0)->startRecording());
  ASSERT_TRUE(pane(2)->startRecording());
  model_->clearCalls();

  int completed = 0;
  bool recordingsEnded = false;
  std::thread::id completedOn;
  screen_->talk.switchSDKToStopPlayDevice(a, [&] {
    ++completed;
    completedOn = std::this_thread::get_id();
    recordingsEnded = !pane(0)->isRecording.load() && !pane(2)->isRecording.load();
  });
  drain();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(completedOn, std::this_thread::get_id()) << "on the main queue";
  EXPECT_TRUE(recordingsEnded) << "another device's recording ends too";
  EXPECT_EQ(model_->calls(), std::vector<std::string>{"listStop 0,1"});

  // A device no pane shows: nothing stopped, the edit carries on.
  model_->clearCalls();
  auto elsewhere = std::make_shared<ZQDeviceInfoBean>();
  screen_->talk.switchSDKToStopPlayDevice(elsewhere, [&] { ++completed; });
  drain();
  EXPECT_EQ(completed, 2);
  EXPECT_TRUE(model_->calls().empty());

  // The screen gone before the stop ends: the edit still carries on.
  screen_->talk.switchSDKToStopPlayDevice(b, [&] { ++completed; });
  screen_.reset();
  drain();
  EXPECT_EQ(completed, 3);
}

}  // namespace
