// A pane's PTZ commands on the wire, handed through the facades of each
// device path: an "SDK3" camera on tools/zeze_sim.py, an "SDK2" recorder on
// tools/vmp_sim.py and a camera behind the platform that tools/zeze_sim.py
// plays with tools/zeze_sim_platform.json.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_sdk.h"
#include "app/facade/zq_sdk2_ops_test_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/panes/zq_pane_ptz_control.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using zq_live::ZQPtzGestureState;
namespace ptzcmd = zq_live::ZQPtzCommand;

// A pane 100 × 100 points showing `channel` of `device`, in PTZ play style.
struct PtzSimPane {
  // Fills in the cell completely, status and device included, before the control gets it. The 100
  // by 100 frame lets the coordinates in steer read as percentages of the pane.
  PtzSimPane(std::shared_ptr<ZQDeviceInfoBean> device, std::shared_ptr<ZQChannelInfoBean> channel) {
    cell->channelInfo = std::move(channel);
    cell->cellStatus = 1;
    cell->setDeviceInfo(std::move(device));
    ptz.setCell(cell);
    ptz.setFrameSize(100, 100);
    ptz.readPlayStyle = [] { return 1; };
    ptz.readPTZRevolutions = [] { return 5; };
  }
  // Touch at (41, 10) (up), lift; then a long press at (90, 90) (down
  // right) whose touch the recogniser cancels, lifted at the end.
  void steer() {
    // Two gestures should give four commands, up, stop, down right and stop, in that order. The
    // Ended call comes after the press has already been stopped, and the expected list has no
    // third stop for it.
    ptz.startPtzWithLocation(41, 10);
    ptz.stopPtz();
    ptz.handleLongPressPtz(ZQPtzGestureState::Began, 90, 90);
    ptz.stopPtz();
    ptz.handleLongPressPtz(ZQPtzGestureState::Ended, 90, 90);
  }
  std::shared_ptr<ZQLiveCellBean> cell = std::make_shared<ZQLiveCellBean>();
  zq_live::ZQPanePtzControl ptz;
};

// Both the expected sequence and, through its size, the number of requests each test waits for.
// The comparison is by position, so a stop that overtakes its start fails the test.
const std::vector<int> kPtzSteered = {ptzcmd::kUp, ptzcmd::kStop, ptzcmd::kDownRight,
                                      ptzcmd::kStop};

// Polls until `read` gives `n` entries (the facades send in the background).
template <class Read>
auto ptzWaitForCount(Read read, size_t n) {
  // Reads once before any sleep, then up to 300 times at 20 ms intervals, so it gives up after
  // about six seconds. A timeout is not reported here: the short list is returned and the caller's
  // comparison fails, showing what did arrive.
  auto got = read();
  for (int i = 0; i < 300 && got.size() < n; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Runs work posted to the main queue, which nothing else in this loop would do while the
    // thread waits.
    platform::mainQueue()->drain();
    got = read();
  }
  return got;
}

// "PTZCmd" of each PTZCtrl request the simulator logged for channel 1.
std::vector<int> ptzZezeMoves(SimDevice &sim) {
  std::vector<int> out;
  for (const std::string &entry : sim.requestsTo("/ZEZE/V1.0/Channels/1/PTZ/PTZCtrl")) {
    // With exceptions turned off, text that is not JSON parses to a discarded value, which is not
    // an object and is skipped on the next line.
    const auto logged = nlohmann::json::parse(entry, nullptr, false);
    if (!logged.is_object() || !logged.contains("body") || !logged["body"].is_string()) continue;
    // The body is JSON text held as a string inside the log entry, hence the second parse: an
    // entry {"body": "{\"PTZCmd\": 7}"} adds 7.
    const auto body = nlohmann::json::parse(logged["body"].get<std::string>(), nullptr, false);
    // A request without the key adds nothing, so it shows up as a list that is too short.
    if (body.is_object() && body.contains("PTZCmd")) out.push_back(body["PTZCmd"].get<int>());
  }
  return out;
}

// The SDK is initialised once for the suite, while the simulator and the recording presenter are
// members and so belong to one test each.
class PanePtzZeze : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    setQMTKPresenter(toasts_);
    ASSERT_TRUE(sim_.start());
  }
  // Takes the presenter out again so that later tests do not report into this fixture's recorder.
  void TearDown() override { setQMTKPresenter(nullptr); }
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  SimDevice sim_;
};

TEST_F(PanePtzZeze, Sdk3CameraGetsEveryStartAndStop) {
  auto device = zeze_app_test::sdk3LoginOn(sim_);
  // Stops the test before any steering if the login gave no user id, and prints the device's error
  // code as the reason.
  ASSERT_NE(device->userId1(), nullptr) << device->lastErrorCode();
  auto channel = std::make_shared<ZQChannelInfoBean>();
  // Must agree with the channel number in the path that ptzZezeMoves reads. With another index the
  // list would stay empty until the wait ran out.
  channel->channelDetailInfo()->setChannelIndex(1);
  PtzSimPane pane(device, channel);
  pane.steer();
  EXPECT_EQ(ptzWaitForCount([&] { return ptzZezeMoves(sim_); }, kPtzSteered.size()), kPtzSteered);
  EXPECT_FALSE(pane.ptz.bPtzMoving);
  // Steering must not have shown the user any message along the way.
  EXPECT_TRUE(toasts_->calls().empty());
  ZQTalvexSDK::logoutSDK3(device);
}

// A file that cannot be opened gives an empty text here, not an error.
std::string ptzPlatformScenario() {
  std::ifstream f(std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim_platform.json");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST_F(PanePtzZeze, PlatformCameraGetsEveryStartAndStop) {
  // The scenario has to be in place before the login below, which the simulator answers.
  sim_.config(ptzPlatformScenario());
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->ip = "127.0.0.1";
  l->port = sim_.port;
  l->deviceUserName = "operator";
  l->password = "op-Pass12";
  l->deviceName = "platform";
  l->rowid = 78;
  device->setLocalDeviceInfo(l);
  ZQTalvexSDK::localLoginVMS(device);
  // The platform login is checked through userId2, where the direct camera login is checked
  // through userId1.
  ASSERT_NE(device->userId2(), nullptr) << device->lastErrorCode();
  device->setDVRType(2);
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->channelDetailInfo()->setChannelIndex(1);
  PtzSimPane pane(device, channel);
  pane.steer();
  EXPECT_EQ(ptzWaitForCount([&] { return ptzZezeMoves(sim_); }, kPtzSteered.size()), kPtzSteered);
  ZQTalvexSDK::logout(ZQTalvexSDK::Login::Platform, device);
}

class PanePtzVmp : public sdk2_test::Sdk2Test {
 protected:
  // One simulator serves the whole suite and is created only after the SDK has started, hence a
  // pointer and not a static object.
  static void SetUpTestSuite() {
    StartSdk();
    sim_ = new vextal::testing::VmpOpsSim;
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  inline static vextal::testing::VmpOpsSim *sim_ = nullptr;
};

TEST_F(PanePtzVmp, Sdk2RecorderGetsEveryStartAndStop) {
  // Clears what the shared simulator holds from an earlier test before this one configures it and
  // counts its requests.
  sim_->reset();
  sim_->config(R"({"local_channels": 2, "ip_channels": 2})");
  auto recorder = loggedIn(sim_->web, 1, "nvr");
  PtzSimPane pane(recorder, sdk2_test::channelOf(*recorder, 2));
  pane.steer();
  auto moves = ptzWaitForCount([&] { return sim_->requests(407); }, kPtzSteered.size());
  // Must be an assertion that ends the test, as the loop indexes kPtzSteered by the position in
  // moves and a longer list would run past its end.
  ASSERT_EQ(moves.size(), kPtzSteered.size());
  for (size_t i = 0; i < moves.size(); ++i) {
    // The command leads the IE, little-endian.
    char hex[8];
    // Low byte first: a command of 0x0102 gives "0201", the form of the first four hex digits of
    // the element's text.
    std::snprintf(hex, sizeof hex, "%02x%02x", kPtzSteered[i] & 0xFF, (kPtzSteered[i] >> 8) & 0xFF);
    EXPECT_EQ(moves[i].ie(560).substr(0, 4), hex) << i;
  }
  EXPECT_FALSE(pane.ptz.bPtzMoving);
}

}  // namespace
