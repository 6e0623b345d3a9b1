#pragma once
// The live screen over a scratch app folder (the live model's fixture): a
// LAN device with channels in the device list, a screen made offscreen at a
// window size, its view loaded, and the start and stop requests its model
// hands to the streams side written down instead of reaching a device.

#include <QApplication>
#include <mutex>
#include <vector>
#include <memory>
#include <string>

#include "app/panes/zq_video_screen_modes.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/kit/screens/zq_screen_test_support.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/live/zq_live_paths.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace live_view_test {

using live_model_test::Cell;
using live_model_test::Cells;
using live_model_test::Channel;
using live_model_test::Channels;
using live_model_test::Device;

// The live model's stream opens and closes, each written down; an open
// succeeds at once.
class RecordedPaths {
 public:
  void install() {
    zq_live::ZQLivePathCalls calls;
    calls.start = [this](zq_live::ZQLivePath, const Channel &c, const Device &) {
      c->previewInfoBean()->setLastErrorCode(0);
      note("start");
    };
    calls.stop = [this](zq_live::ZQLivePath, const Channel &, const Device &) { note("stop"); };
    calls.switchStart = [](zq_live::ZQLivePath, const Channel &, const Device &) { return false; };
    calls.switchStop = [](zq_live::ZQLivePath, const Channel &, const Device &, int32_t, void *) {};
    zq_live::ZQLivePathCalls::install(calls);
  }
  int count(const std::string &what) const {
    std::lock_guard<std::mutex> g(m_);
    int n = 0;
    for (const auto &call : calls_) n += call == what;
    return n;
  }

 private:
  void note(const std::string &what) {
    std::lock_guard<std::mutex> g(m_);
    calls_.push_back(what);
  }
  mutable std::mutex m_;
  std::vector<std::string> calls_;
};

class LiveViewTest : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    zqSetVideoFishEyeMode(false);
    // Whatever path starts a stream, it reaches no device: the opens and
    // closes the model asks for are written down, an open succeeds at once
    // (no handle, no pictures).
    pathsBefore_ = zq_live::ZQLivePathCalls::current();
    paths_.install();
  }
  void TearDown() override {
    // Closing stops the page on a global queue with the hook it holds then:
    // without one that task cannot reach the fixture once it is gone.
    if (screen_) screen_->pagePanel().pageStreamsForTests = nullptr;
    screen_test::closeScreen(screen_, window_);
    if (auto *model = zq_live::ZQLiveModel::currentLiveModel().get()) model->waitUntilIdle(10);
    zq_live::ZQLivePathCalls::install(pathsBefore_);
    live_model_test::LiveModelTest::TearDown();
  }

  // `count` channels of one LAN recorder, named "CH 1" … (a recorder: a
  // camera's stream start takes its channel index to 0).
  Channels lanChannels(int count, int32_t rowid = 1) {
    Device device = addLanDevice(rowid);
    device->setDVRType(1);
    Channels out;
    for (int i = 0; i < count; ++i) {
      Channel c = channel(device->deviceId(), i + 1);
      c->channelDetailInfo()->setChannelName("CH " + std::to_string(i + 1));
      out.push_back(c);
    }
    return out;
  }

  // The screen in a window of `size` (the key window, so the screen's
  // geometry rules read it), `prepare` run before its view loads.
  ZQLiveViewController &makeScreen(QSize size = {390, 844},
                                   std::function<void(ZQLiveViewController &)> prepare = {}) {
    // The screen is the window's child: it goes first.
    screen_.reset();
    window_ = screen_test::keyWindow(size);
    screen_ = std::make_unique<ZQLiveViewController>(window_.get());
    screen_->resize(size);
    // The page's streams are written down, never started on a device.
    // The hook holds the log, not the fixture: a start or stop queued on a
    // global queue (a screen replaced here, say) may run after the test.
    screen_->pagePanel().pageStreamsForTests = [log = pageStreamsLog_](bool start) {
      notePageStreams(*log, start);
    };
    if (prepare) prepare(*screen_);
    screen_->loadViewIfNeeded();
    if (screen_->liveModel)
      screen_->liveModel->paneStreamRequestsForTests = [this](bool start, const Cells &cells) {
        requests_.push_back({start, cells});
      };
    return *screen_;
  }

  // The page's starts and stops run on the global queue's workers, two of
  // them at once when a stop and the next start are queued together.
  static void notePageStreams(std::vector<bool> &log, bool start) {
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    log.push_back(start);
  }

  zq_live::ZQLivePathCalls pathsBefore_;
  RecordedPaths paths_;
  std::shared_ptr<std::vector<bool>> pageStreamsLog_ = std::make_shared<std::vector<bool>>();
  std::vector<bool> &pageStreams_ =
      *pageStreamsLog_;  // true for each start of the page, false for each stop
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQLiveViewController> screen_;
};

}  // namespace live_view_test
