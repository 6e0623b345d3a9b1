#pragma once
// The live screen with talk: a talk manager over scripted device calls
// (each start and stop answers the error code the test set, on the worker
// queue where the screen calls it), the microphone answered by script, and
// the alerts and toasts written down.

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/live/screens/zq_custom_suspend_button.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_voice_intercom_test_support.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace live_talk_test {

using live_view_test::Cell;
using live_view_test::Channel;
using live_view_test::Device;

struct ScriptedMicrophone : ZQPermissionSystem {
  int state = kRecordGranted;  // what recordPermission reads
  bool granted = true;         // what a request answers
  bool answerOnOtherThread = true;
  std::atomic<int> asked{0};
  // The answer comes later on a thread of its own, as a phone's does.
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override {
    ++asked;
    if (!answerOnOtherThread) return answer(granted);
    ++pending;
    std::thread([this, answer, g = granted] {
      answer(g);
      --pending;
    }).detach();
  }
  std::atomic<int> pending{0};
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(kAuthorized);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return kFullAccuracy; }
  void openApplicationSettings() override {}
  int recordPermission() override { return state; }
};

struct RecordedAlerts : ZQPermissionAlertPresenter {
  std::vector<std::string> messages;
  void presentAlert(platform::ui::ViewController *, const std::string &, const std::string &message,
                    std::function<void()>) override {
    messages.push_back(message);
  }
};

class LiveTalkTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    setQMTKPresenter(nullptr);
    mic_ = std::make_shared<ScriptedMicrophone>();
    alerts_ = std::make_shared<RecordedAlerts>();
    ZQPermissionAccess::setSystem(mic_);
    ZQPermissionAccess::setAlertPresenter(alerts_);
    manager_ = std::make_unique<zq_live::ZQVoiceIntercomManager>(services());
    host_ = zqInstallLiveTalkButtonHost(*manager_);
    zqSetLiveTalkManagerForTests(manager_.get());
  }
  void TearDown() override {
    settle();
    zqSetLiveTalkManagerForTests(nullptr);
    if (screen_ && screen_->liveModel) screen_->liveModel->waitUntilIdle(10);
    LiveViewTest::TearDown();
    manager_.reset();
    ZQPermissionAccess::setSystem(nullptr);
    ZQPermissionAccess::setAlertPresenter(nullptr);
  }

  zq_live::ZQVoiceIntercomManager::Services services() {
    return voice_intercom_test::scriptedTalkServices(
        [this](const Device &d, const Channel &c, fParseVoiceCallBack) {
          note("start " + d->deviceId() +
               (c ? "/" + std::to_string(c->channelDetailInfo()->channelIndex()) : ""));
          d->setLastErrorCode(startCode.load());
        },
        [this](const Device &d) {
          note("stop " + d->deviceId());
          stopThread = std::this_thread::get_id();  // read once the queues are quiet
          d->setLastErrorCode(stopCode.load());
        });
  }

  // Every worker block and what it queued to the main queue, until both
  // are quiet.
  void settle() {
    // A refusal's alert waits for the main queue: it is drained meanwhile.
    while (mic_ && mic_->pending.load() > 0) {
      platform::mainQueue()->drain();
      std::this_thread::yield();
    }
    for (int i = 0; i < 6; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }

  // A logged-in LAN recorder of `channels` channels, named "CH 1" ….
  Device onlineRecorder(int32_t rowid, int channels, std::vector<Channel> *out) {
    Device d = addLanDevice(rowid);
    d->setDVRType(1);
    d->setUserId(7);
    for (int i = 0; i < channels; ++i) {
      Channel c = channel(d->deviceId(), i + 1);
      c->channelDetailInfo()->setChannelName("CH " + std::to_string(i + 1));
      if (out) out->push_back(c);
    }
    return d;
  }

  // The screen with `channels` in its first panes, pane `selected` chosen.
  ZQLiveViewController &screenWith(const std::vector<Channel> &channels, int selected = 0) {
    ZQLiveViewController &s = makeScreen();
    window_->show();  // the chooser's rows are laid out only when shown
    s.liveModel->addLiveCellListWithChannelInfoList(channels, false);
    s.liveModel->selectLiveCellWithIndex(selected);
    s.reloadAllView();
    s.barStatePanel().updateStreamAndBottomBarStatus();
    settle();
    return s;
  }

  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    if (recorder)
      for (const auto &c : recorder->calls())
        if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  void clearRecords() {
    if (auto r = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter())) r->clear();
    std::lock_guard<std::mutex> g(callsLock_);
    calls_.clear();
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> g(callsLock_);
    return calls_;
  }

  std::atomic<int32_t> startCode{0}, stopCode{0};
  std::thread::id stopThread;
  std::shared_ptr<ScriptedMicrophone> mic_;
  std::shared_ptr<RecordedAlerts> alerts_;
  std::unique_ptr<zq_live::ZQVoiceIntercomManager> manager_;
  std::shared_ptr<ZQLiveTalkButtonHost> host_;

 private:
  void note(const std::string &what) {
    std::lock_guard<std::mutex> g(callsLock_);
    calls_.push_back(what);
  }
  std::mutex callsLock_;
  std::vector<std::string> calls_;
};

}  // namespace live_talk_test
