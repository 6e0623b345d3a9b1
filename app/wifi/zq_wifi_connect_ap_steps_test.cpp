// The connect step's chain on the set-up model over fakes: every run of the
// chain's table, the bound-elsewhere question, the waits on the user and
// the header rule.
#include "app/wifi/zq_wifi_connect_ap_steps.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/wifi/wifi_hotspot_fake.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"

namespace {

using ap_test::ApWorld;
using ap_test::kApName;
using ap_test::kCode;

// An ApWorld with the chain on top: its two queues are lists, the Ui callbacks note what they are
// told, and run() plays it all out. The trail and offMain here hide the base's members of those
// names.
struct ChainWorld : ApWorld {
  std::shared_ptr<ZQWiFiAddDevModel> model = std::make_shared<ZQWiFiAddDevModel>();
  std::shared_ptr<ZQWiFiConnectApSteps> steps;
  std::deque<std::function<void()>> global, mainWork;
  std::vector<std::string> trail;  // codes, "ask", "qr+"/"qr-", "finish"
  std::vector<bool> headers;
  std::string cannotJoin;
  // Ui callbacks that came while onMain was false, that is, outside a closure run() took from
  // mainWork.
  int offMain = 0;
  bool onMain = false;

  ChainWorld() {
    model->services = std::make_shared<ZQWiFiSetupServices>(services());
    model->wifiDevActCode = kCode;
    model->wifiDevName = "Porch";
    model->wifiSSID = "Home";
    model->wifiPwd = "secret-pw";
    ZQWiFiConnectApSteps::Ui ui;
    const auto mainOnly = [this] {
      if (!onMain) ++offMain;
    };
    ui.setConnectResult = [this, mainOnly](int64_t code) {
      mainOnly();
      // Noted before execute(), which could lead straight to the next code; the other way round,
      // nested codes would stand in the trail in reverse.
      trail.push_back(std::to_string(code));
      // The view hands every code that is not a wait back to the chain.
      if (!ZQWiFiConnectApSteps::isWaiting(code)) steps->execute(code);
    };
    ui.setHeaderButtonsHidden = [this, mainOnly](bool hidden) {
      mainOnly();
      headers.push_back(hidden);
    };
    ui.askLocalAdd = [this, mainOnly] {
      mainOnly();
      trail.push_back("ask");
    };
    ui.switchToQRCode = [this, mainOnly](bool remove) {
      mainOnly();
      trail.push_back(remove ? "qr+" : "qr-");
    };
    ui.finish = [this, mainOnly] {
      mainOnly();
      trail.push_back("finish");
    };
    ZQWiFiConnectApSteps::Queues queues;
    queues.global = [this](std::function<void()> w) { global.push_back(std::move(w)); };
    queues.main = [this](std::function<void()> w) { mainWork.push_back(std::move(w)); };
    // Set last, so the callbacks above must not run before this. The lambda reads cannotJoin when
    // asked, so a test can set it after the world is built.
    steps =
        std::make_shared<ZQWiFiConnectApSteps>(model, ui, queues, [this] { return cannotJoin; });
  }
  // The hotspot service is process-wide: left in place, a scripted one would answer in a later
  // test, with an onAnswer that points at this dead world.
  ~ChainWorld() { platform::WifiHotspot::setShared(nullptr); }

  // Both queues, the cloud's main-queue answers and the LAN search, until
  // nothing is left.
  void run() {
    // A closure from one queue may fill another, so a pass that ran anything is followed by one
    // more.
    for (bool busy = true; busy;) {
      busy = false;
      settle();  // the app's main queue (the cloud fakes) and the search
      while (!global.empty()) {
        auto w = std::move(global.front());
        global.pop_front();
        w();
        busy = true;
      }
      while (!mainWork.empty()) {
        auto w = std::move(mainWork.front());
        mainWork.pop_front();
        // Raised around this call alone, so a Ui callback reached from global work or from
        // settle() counts in offMain.
        onMain = true;
        w();
        onMain = false;
        busy = true;
      }
      busy = busy || !background.empty();
    }
  }
  std::string path() const {
    std::string out;
    for (const auto &t : trail) out += (out.empty() ? "" : " ") + t;
    return out;
  }
};

TEST(WiFiConnectApSteps, EachRunOfTheChain) {
  ZQDiscoveryDeviceInfoBean camera;
  camera.ip = "10.78.0.10";
  camera.port = 80;
  // connectMode 0 binds first and then reports 1; connectMode 1 begins at 2 without a bind. A join
  // failing with error 5 gives 9 and the QR view, a reason not to join stops at 10.
  struct Case {
    const char *name;
    int64_t connectMode, devMode;
    std::string cannotJoin;
    int hotspotError;
    std::string path;
  } cases[] = {
      {"cloud, automatic", 0, 0, "", 0, "1 2 3 4 finish"},
      {"cloud, manual", 0, 1, "", 0, "1 2 qr+"},
      {"local, automatic", 1, 0, "", 0, "2 3 4 5 finish"},
      {"no hotspot service", 1, 0, ZQWiFiConnectApSteps::kNoHotspotKey, 0, "2 10"},
      {"the join fails", 1, 0, "", 5, "2 9 qr+"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChainWorld w;
    w.model->addDevConnectMode = c.connectMode;
    w.model->addDevMode = c.devMode;
    w.cannotJoin = c.cannotJoin;
    // The computer starts away from the access point, so getting past 2 depends on the hotspot: a
    // join that works moves the reading to the joined network, an error leaves it on HomeNet.
    w.wifi->setSSID("HomeNet");
    auto hotspot = ScriptedWifiHotspot::install();
    hotspot->error = c.hotspotError;
    hotspot->onAnswer = [&w](const std::string &ssid, int error) {
      if (!error) w.wifi->setSSID(ssid);
    };
    w.found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, camera);
    w.steps->execute(0);
    w.run();
    EXPECT_EQ(w.path(), c.path);
    EXPECT_EQ(w.offMain, 0);
    // A cloud device is never searched for on the LAN, a local one never
    // bound.
    EXPECT_EQ(w.calls.end() !=
                  std::find_if(w.calls.begin(), w.calls.end(),
                               [](const std::string &s) { return s.rfind("search ", 0) == 0; }),
              c.path.find(" 5 ") != std::string::npos);
    EXPECT_EQ(!w.calls.empty() && w.calls.front().rfind("bind ", 0) == 0, c.connectMode == 0);
    if (!c.cannotJoin.empty()) {
      EXPECT_EQ(w.model->errorReson, c.cannotJoin);
    }
    if (c.path.find("finish") != std::string::npos) {
      EXPECT_EQ(w.model->addDevAddMode, 0);
    }
  }
}

TEST(WiFiConnectApSteps, BindFailuresAndTheBoundElsewhereQuestion) {
  struct Case {
    int code;
    int answer;  // -1 none, 0 cancel, 1 add locally
    std::string path;
  } cases[] = {
      {21, -1, "6"},
      {5, -1, "7"},
      {22, 0, "ask 6"},
      {22, 1, "ask 2 3 4 5 finish"},
  };
  ZQDiscoveryDeviceInfoBean camera;
  camera.ip = "10.78.0.10";
  camera.port = 80;
  for (const Case &c : cases) {
    // A distinct label for each case: 21 with -1 is 209, 5 with -1 is 49, and 22 gives 220 and
    // 221.
    SCOPED_TRACE(c.code * 10 + c.answer);
    ChainWorld w;
    QMTKHttpResponse failure;
    failure.status = 1;
    failure.apiErrorCode = c.code;
    w.bindFailure = failure;
    // This test installs no hotspot, so the reading names the access point from the start and a
    // yes can pass 2 without a join.
    w.wifi->setSSID(kApName);
    w.found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, camera);
    w.steps->execute(0);
    w.run();
    if (c.answer >= 0) {
      // The question leaves the view at 0 with its header hidden.
      EXPECT_EQ(w.path(), "ask");
      EXPECT_TRUE(w.headers.back());
      w.steps->answerLocalAdd(c.answer == 1);
      w.run();
    }
    EXPECT_EQ(w.path(), c.path);
    // A yes turns the cloud set-up into a local one, which is why 5, the LAN search, follows in a
    // path that began with a bind.
    EXPECT_EQ(w.model->addDevConnectMode, c.answer == 1 ? 1 : 0);
  }
}

TEST(WiFiConnectApSteps, TheQRButtonAfterAJoinByHandKeepsTheStep) {
  ChainWorld w;
  w.model->addDevConnectMode = 1;
  w.cannotJoin = ZQWiFiConnectApSteps::kNoHotspotKey;
  w.steps->execute(0);
  w.run();
  ASSERT_EQ(w.path(), "2 10");
  // Queued as main work, so that the view switches with onMain set.
  w.mainWork.push_back([&w] { w.steps->switchWifiQRCodeView(); });
  w.run();
  EXPECT_EQ(w.path(), "2 10 qr-");
}

TEST(WiFiConnectApSteps, HeaderRetryAndVersionTables) {
  for (int64_t code = -1; code <= 14; ++code) {
    SCOPED_TRACE(code);
    const bool hidden = code >= 0 && (code <= 5 || code == 9);
    EXPECT_EQ(ZQWiFiConnectApSteps::headerButtonsHidden(code), hidden);
  }
  // 7, where the bind refused with 5 ends, starts again from 0; -1 means no step to go back to, as
  // for 6.
  EXPECT_EQ(ZQWiFiConnectApSteps::retryCode(7), 0);
  EXPECT_EQ(ZQWiFiConnectApSteps::retryCode(8), 1);
  EXPECT_EQ(ZQWiFiConnectApSteps::retryCode(11), 3);
  EXPECT_EQ(ZQWiFiConnectApSteps::retryCode(12), 4);
  EXPECT_EQ(ZQWiFiConnectApSteps::retryCode(6), -1);
  // The wanted version comes first, the running one second: 12.4.1 is at least 12.4 but not 12.5.
  EXPECT_TRUE(ZQWiFiConnectApSteps::systemVersionAtLeast(10, "10.3"));
  EXPECT_FALSE(ZQWiFiConnectApSteps::systemVersionAtLeast(11, "10.3"));
  EXPECT_TRUE(ZQWiFiConnectApSteps::systemVersionAtLeast(12.4, "12.4.1"));
  EXPECT_FALSE(ZQWiFiConnectApSteps::systemVersionAtLeast(12.5, "12.4.1"));
  // A desktop without a hotspot service joins by hand.
  platform::WifiHotspot::setShared(nullptr);
  EXPECT_EQ(ZQWiFiConnectApSteps::defaultCannotJoinReason(), ZQWiFiConnectApSteps::kNoHotspotKey);
}

}  // namespace
