// The live screen's user-defined stream on an "SDK3" camera of the ZEZE
// device simulator: the sheet opens on what the camera reports, a chosen
// resolution and frame rate are confirmed, and the camera's log shows the
// third stream's entry written with them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_stream_define.h"
#include "app/live/zq_live_stream_define_sim_test_support.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

using live_stream_define_sim_test::kThreeStreamCamera;

// Drives the define sheet against a simulated camera, from login to the bytes it receives. SetUp
// starts the simulator, logs in and puts the device in the shared list; the test then opens a
// screen on channel 1, works the sheet through to okAction and reads the simulator's log. The
// values are thus checked at both ends: in the panel's lists and in the JSON that was sent. The
// SDK is initialised once for the suite, while the simulator and the login are new for each test.
class LiveDefineSim : public live_view_test::LiveViewTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    LiveViewTest::SetUp();
    // toasts() casts the presenter in force after this call to QMTKRecordingPresenter and uses it
    // unchecked.
    setQMTKPresenter(nullptr);
    ASSERT_TRUE(sim_.start());
    // The three streams are configured before the login, so nothing learnt while logging in
    // predates them.
    sim_.config(kThreeStreamCamera);
    device_ = zeze_app_test::sdk3LoginOn(sim_);
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    device_->setDVRType(0);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, so device_ may still be null. The
    // logout comes while sim_ is still alive to answer it.
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    LiveViewTest::TearDown();
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    for (const auto &call : recorder->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }

  SimDevice sim_;
  live_view_test::Device device_;
};

TEST_F(LiveDefineSim, TheChosenEncodingIsWrittenToTheThirdStream) {
  // The qualified name is needed: the local being declared already hides the inherited channel()
  // in its own initialiser.
  const auto channel = live_view_test::LiveViewTest::channel(device_->deviceId(), 1);
  ZQLiveViewController &s =
      makeScreen({390, 844}, [&](ZQLiveViewController &sc) { sc.setInitialList({channel}); });
  const auto cells = s.liveModel->getLiveCellList();
  for (size_t item = 0; item < cells.size(); ++item)
    if (cells[item]->channelInfo == channel)
      s.liveModel->selectLiveCellWithIndex(static_cast<int64_t>(item));

  s.streamDefinePanel().onstreamButton4Click();
  ASSERT_NE(s.streamDefinePanel().markView, nullptr) << ::testing::PrintToString(toasts());
  EXPECT_EQ(s.streamDefinePanel().resolutionList,
            (std::vector<std::string>{"1280*720(720P)", "704*576(4CIF)"}));
  EXPECT_EQ(s.streamDefinePanel().headDisplayList,
            (std::vector<std::string>{"704*576(4CIF)", "20", "512K"}));
  // Tags 11 and 12 are the headers of sections 1 and 2.
  s.streamDefinePanel().refreshSection(zqkit::viewWithTag(s.streamDefinePanel().markView, 11));
  s.streamDefinePanel().selectCellWithIndexPath({1, 0});  // 1280*720
  s.streamDefinePanel().refreshSection(zqkit::viewWithTag(s.streamDefinePanel().markView, 12));
  s.streamDefinePanel().selectCellWithIndexPath({2, 7});  // 15
  s.streamDefinePanel().okAction();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !toasts().empty(); }, 15));
  EXPECT_EQ(toasts(), std::vector<std::string>{"成功"});

  // The camera's log: the streams written, the third one as chosen.
  nlohmann::json third;
  for (const auto &put : sim_.answeredUnder("/ZEZE/V1.0/Channels/")) {
    if (put.method != "PUT" || put.body.empty()) continue;
    // With exceptions off, a malformed body gives a discarded value, which is_object() turns away.
    const auto body = nlohmann::json::parse(put.body, nullptr, false);
    if (!body.is_object() || !body.contains("VideoStreamInfos")) continue;
    // IDs count from 0, so the third stream is 2; a later write replaces an earlier one.
    for (const auto &entry : body["VideoStreamInfos"])
      if (entry.value("ID", -1) == 2) third = entry;
  }
  ASSERT_TRUE(third.is_object());
  const auto &encode = third["VideoEncodeInfo"];
  EXPECT_EQ(encode["Resolution"]["Width"], 1280);
  EXPECT_EQ(encode["Resolution"]["Height"], 720);
  EXPECT_EQ(encode["FrameRate"], 15);
  // The bit rate was not touched in the sheet, so the 512 it opened on is sent back.
  EXPECT_EQ(encode["BitRate"], 512);
}

}  // namespace
