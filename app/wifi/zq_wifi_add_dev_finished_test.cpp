// The finish step without widgets on the set-up fakes: which cameras are
// searched for, the failure texts and the retry, the countdown and its one
// hand-over, the English interface's hand-over at once.
#include "app/wifi/zq_wifi_add_dev_finished.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/foundation/zq_local_device_info_bean.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"

namespace {

using ap_test::ApWorld;
using ap_test::kCode;

// Records what the step shows and holds its queued work until run() is called, so a test decides
// when background and main work happen, on one thread. The callbacks capture `this`, so a world
// must stay where it was built and not be copied or moved.
struct FinishWorld : ApWorld {
  std::shared_ptr<ZQWiFiAddDevModel> model = std::make_shared<ZQWiFiAddDevModel>();
  std::deque<std::function<void()>> bg, mainWork;
  std::vector<std::string> shown;
  int timerStarts = 0, timerStops = 0, handOvers = 0;
  std::shared_ptr<ZQWiFiAddDevFinished> finish;

  explicit FinishWorld(bool english = false, int64_t connectMode = 1, int64_t addMode = 1) {
    model->services = std::make_shared<ZQWiFiSetupServices>(services());
    model->wifiDevActCode = kCode;
    model->wifiDevName = "Porch";
    model->addDevConnectMode = connectMode;
    model->addDevAddMode = addMode;
    ZQWiFiAddDevFinished::Ui ui;
    ui.showAdding = [this] { shown.push_back("adding"); };
    ui.showSucceeded = [this](const std::string &line) { shown.push_back("ok " + line); };
    ui.showCount = [this](const std::string &line) { shown.push_back(line); };
    // Keeps the title only; the subtitle's wording is not checked by these tests.
    ui.showFailed = [this](const std::string &t, const std::string &) {
      shown.push_back("failed " + t);
    };
    ui.setTimer = [this](bool run) { ++(run ? timerStarts : timerStops); };
    ui.handOver = [this] { ++handOvers; };
    ZQWiFiAddDevFinished::Queues q;
    q.background = [this](std::function<void()> w) { bg.push_back(std::move(w)); };
    q.main = [this](std::function<void()> w) { mainWork.push_back(std::move(w)); };
    finish = std::make_shared<ZQWiFiAddDevFinished>(model, ui, q, english);
  }
  void run() {
    // Goes round until a whole pass finds nothing to do, because one job can queue another: the
    // search posts its outcome to the main queue.
    for (bool busy = true; busy;) {
      busy = false;
      settle();
      for (auto *queue : {&bg, &mainWork})
        while (!queue->empty()) {
          // Taken out and popped before it runs, as the job may add to this same queue.
          auto w = std::move(queue->front());
          queue->pop_front();
          w();
          busy = true;
        }
      busy = busy || !background.empty();
    }
  }
  // Joins the shown states with " | ", so one comparison checks both their content and their
  // order.
  std::string trail() const {
    std::string out;
    for (const auto &s : shown) out += (out.empty() ? "" : " | ") + s;
    return out;
  }
};

ZQDiscoveryDeviceInfoBean Camera() {
  ZQDiscoveryDeviceInfoBean c;
  c.ip = "10.78.0.10";
  c.port = 80;
  c.deviceSN = "SN1";
  return c;
}

// Only address and port are filled in; the retry test tells a matching record from a stale one by
// the port.
std::shared_ptr<ZQDeviceInfoBean> Stored(const std::string &ip, int port) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = ip;
  row->port = port;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setLocalDeviceInfo(row);
  return d;
}

TEST(WiFiAddDevFinished, OnlyALocalCameraSetUpByQRCodeIsSearchedFor) {
  const struct {
    int64_t connectMode, addMode;
    bool searched;
  } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
  for (const auto &c : cases) {
    // The trace number names the failing case: modes 1 and 0 give 10.
    SCOPED_TRACE(c.connectMode * 10 + c.addMode);
    FinishWorld w(false, c.connectMode, c.addMode);
    // A camera is there to be found in each case, so an empty call list shows that no search was
    // made, not that it came back empty.
    w.found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, Camera());
    w.finish->start();
    w.run();
    EXPECT_EQ(w.calls.empty() ? "" : w.calls.front(), c.searched ? "search " + kCode : "");
    EXPECT_EQ(w.trail(), c.searched ? "adding | ok 5s后自动跳转" : "ok 5s后自动跳转");
    EXPECT_EQ(w.finish->addDevStatus(), ZQWiFiAddDevFinished::kSucceeded);
  }
}

TEST(WiFiAddDevFinished, FailuresShowTheirTextsAndRetrySearchesAgain) {
  FinishWorld w;
  // `found` is still unset, so the first search comes back without a camera.
  w.finish->start();
  w.run();
  EXPECT_EQ(w.trail(), "adding | failed 未在本地局域网中查询到匹配的设备");
  EXPECT_EQ(w.finish->addDevStatus(), ZQWiFiAddDevFinished::kFailed);

  // Found, but a stored camera at the same address and port refuses the
  // add: the stale one at another port stays too.
  w.shown.clear();
  w.found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, Camera());
  // Port 8000 is the stale record and port 80 the camera's own. With addError at 5 the add fails,
  // and the stale record must survive that.
  w.stored = {Stored("10.78.0.10", 8000), Stored("10.78.0.10", 80)};
  w.addError = 5;
  w.finish->finishButton();
  w.run();
  EXPECT_EQ(w.trail(), "adding | failed 设备添加失败");
  EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "delete 10.78.0.10:8000 with favourites"),
            0);

  // Retried once more, now added: the stale record goes after the add.
  w.shown.clear();
  w.addError = 0;
  w.finish->finishButton();
  w.run();
  EXPECT_EQ(w.trail(), "adding | ok 5s后自动跳转");
  // The delete is the last call recorded, so it can't have come before the add.
  EXPECT_EQ(w.calls.back(), "delete 10.78.0.10:8000 with favourites");
  ASSERT_TRUE(w.model->wifiDevInfo);
  EXPECT_EQ(w.model->wifiDevInfo->localDeviceInfo()->ip, "10.78.0.10");
  EXPECT_EQ(w.handOvers, 0);
}

TEST(WiFiAddDevFinished, TheCountdownHandsOverOnceOnTheSixthTickOrTheButton) {
  // Modes 0 and 0 skip the search, so start() leads straight to the countdown without run().
  FinishWorld w(false, 0, 0);
  w.finish->start();
  EXPECT_EQ(w.timerStarts, 1);
  // start() shows 5 and the five ticks show 4 to 0; the hand-over waits for one more tick after 0.
  for (int i = 0; i < 5; ++i) w.finish->tick();
  EXPECT_EQ(w.trail(),
            "ok 5s后自动跳转 | 4s后自动跳转 | 3s后自动跳转 | 2s后自动跳转 | "
            "1s后自动跳转 | 0s后自动跳转");
  EXPECT_EQ(w.handOvers, 0);
  w.finish->tick();
  EXPECT_EQ(w.handOvers, 1);
  EXPECT_EQ(w.timerStops, 1);
  w.finish->tick();
  w.finish->finishButton();
  EXPECT_EQ(w.handOvers, 1);

  FinishWorld now(false, 0, 0);
  now.finish->start();
  now.finish->tick();
  now.finish->finishButton();
  // Ticks still arriving after the button ended the count must not hand over again.
  for (int i = 0; i < 8; ++i) now.finish->tick();
  EXPECT_EQ(now.handOvers, 1);
}

TEST(WiFiAddDevFinished, TheEnglishInterfaceHandsOverAtOnceWithoutACountdown) {
  FinishWorld w(true, 0, 0);
  w.finish->start();
  EXPECT_EQ(w.handOvers, 1);
  EXPECT_EQ(w.timerStarts, 0);
  EXPECT_TRUE(w.shown.empty());
}

TEST(WiFiAddDevFinished, LayoutStacksPictureTextsAndButton) {
  ZQWiFiAddDevMetrics m;
  // At 375 by 667 the design sizes come out unscaled, so the expected values are the plain numbers
  // of compute.
  m.screen.width = 375;
  m.screen.height = 667;
  const auto f = ZQWiFiAddDevFinishedLayout::compute(m, 375, 40);
  EXPECT_DOUBLE_EQ(f.image.y, 120);
  EXPECT_DOUBLE_EQ(f.image.width, 100);
  EXPECT_DOUBLE_EQ(f.title.y, 120 + 90 + 20);
  EXPECT_DOUBLE_EQ(f.title.x, 30);
  EXPECT_DOUBLE_EQ(f.subTitle.y, f.title.bottom());
  EXPECT_DOUBLE_EQ(f.button.y, f.subTitle.bottom() + 110);
  EXPECT_DOUBLE_EQ(f.button.width, 227);
  // Only the 40 is added, so this screen reserves nothing for a home indicator.
  EXPECT_DOUBLE_EQ(f.contentHeight, f.button.bottom() + 40);
  EXPECT_DOUBLE_EQ(ZQWiFiAddDevFinishedLayout::subTitleWidth(m, 375), 375 - 60);
}

}  // namespace
