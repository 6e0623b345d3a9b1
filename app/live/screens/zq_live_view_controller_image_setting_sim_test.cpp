// The live screen's image settings against the ZEZE device simulator: the
// panel opens over one pane with the camera's values, a reset saves them on
// the camera, and closing leaves the single pane — offscreen, the streams
// written down.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using live_view_test::Channel;
using nlohmann::json;

// Runs the real fetch and save path of the image settings against a simulated camera. The SDK is
// started once for the suite, while each test gets its own simulator and a presenter that records
// toasts. Answers arrive through the main queue, so the test pumps that queue until a visible
// effect appears and checks the screen, the shared model and the requests the simulator answered.
class LiveImageSettingSim : public live_view_test::LiveViewTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    LiveViewTest::SetUp();
    ASSERT_TRUE(sim_.start());
    setQMTKPresenter(shown_);
  }
  // The recorder is taken out after the base has torn down, so it is still installed while the
  // screen goes away.
  void TearDown() override {
    LiveViewTest::TearDown();
    setQMTKPresenter(nullptr);
  }

  bool toasted(const std::string &text) const {
    const auto calls = shown_->calls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const auto &c) { return c.what == "toast" && c.text == text; });
  }

  zeze_app_test::SimDevice sim_;
  std::shared_ptr<QMTKRecordingPresenter> shown_ = std::make_shared<QMTKRecordingPresenter>();
};

TEST_F(LiveImageSettingSim, ThePanelOpensOverOnePaneWithTheCamerasValues) {
  // Each field has a value of its own, so two fields swapped on the way to the panel would fail
  // the comparison below.
  sim_.config(json{{"family_state",
                    {{"image",
                      {{"enhance",
                        {{"Brightness", 40},
                         {"Contrast", 41},
                         {"Saturation", 42},
                         {"Sharpness", 43},
                         {"ImageRotation", 2},
                         {"2DNoiseReduce", 44},
                         {"3DNoiseReduce", 45}}}}}}}}
                  .dump());
  auto device = zeze_app_test::deviceOn(sim_, "cam");
  device->setSdkType("SDK2");
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  Channel camera = channel(device->deviceId(), 1);

  ZQLiveViewController &s = makeScreen();
  s.liveModel->addLiveCellListWithChannelInfoList({camera}, false);
  s.liveModel->selectLiveCellWithIndex(0);
  s.reloadAllView();
  // Kept to compare with after closing. It has to exceed 1, or neither the shrink to one pane nor
  // the return could be told from no change at all.
  const uint64_t layout = s.screenState().paneCount();
  ASSERT_GT(layout, 1u);
  // The pane plays: no cover over it.
  s.gridPanel().selectCell()->coverView->hide();
  s.gridPanel().selectCell()->coverView3->hide();

  s.imageSettingPanel().onImageSettingButtonClick();
  // The button becomes checked in getImageInfoSuccessfull, so waiting for it means waiting for the
  // camera's answer.
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] { return s.layoutPanel().imageSettingButton->isChecked(); }, 20))
      << ::testing::PrintToString(shown_->calls().size());
  EXPECT_EQ(s.screenState().paneCount(), 1u);
  ZQImageSettingView *panel = s.imageSettingPanel().imageSettingView();
  EXPECT_FALSE(panel->isHidden());
  ASSERT_TRUE(panel->imageSettingModel);
  // The factory hands back the same model object for the channel. That is why a save, which asks
  // the factory again, also changes what the open panel holds.
  EXPECT_EQ(panel->imageSettingModel, ZQImageSettingModel::imageSettingModel(camera));
  EXPECT_EQ(std::vector<int64_t>({panel->brightness, panel->contrast, panel->saturation,
                                  panel->sharpness, panel->imageRotation}),
            std::vector<int64_t>({40, 41, 42, 43, 2}));
  EXPECT_EQ(s.layoutPanel().titleLabel->text(), "图像调节");

  // A reset is saved on the camera and reported.
  s.imageSettingPanel().saveImagePamas({{"Brightness", 128},
                                        {"Contrast", 128},
                                        {"Saturation", 128},
                                        {"Sharpness", 128},
                                        {"ImageRotation", 0},
                                        {"2DNoiseReduce", 128},
                                        {"3DNoiseReduce", 128}},
                                       true);
  // This toast appears on success only because the save was called with isResumeDefault true; an
  // ordinary change would leave the wait to run out.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return toasted("图像参数保存成功"); }, 20));
  EXPECT_EQ(panel->imageSettingModel->brightness, 128);
  // The toast alone would not prove that the camera was written to, so the simulator's log must
  // also show a PUT whose body carries the new value.
  bool sent = false;
  for (const auto &r : sim_.answeredUnder("/ZEZE/V1.0/Channels/"))
    sent = sent || (r.method == "PUT" && r.body.find("128") != std::string::npos);
  EXPECT_TRUE(sent);

  // The pane stops playing: the panel's check puts up the alert, whose
  // answer closes the panel.
  s.gridPanel().selectCell()->coverView->show();
  ASSERT_TRUE(panel->delegate);
  // The call goes through the panel's delegate and not straight to the screen, because the
  // delegate is what connects the alert's buttons to the closing steps.
  EXPECT_FALSE(panel->delegate->isLiving());
  auto *alert = qobject_cast<QMessageBox *>(s.pagePanel().imageSettingViewAlert);
  ASSERT_TRUE(alert);
  // The click delivers its signal before it returns, so the closed state can be checked without
  // pumping the queue.
  alert->buttons().first()->click();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(s.layoutPanel().imageSettingButton->isChecked());
  EXPECT_FALSE(store_.imageSetAlertShow);
  EXPECT_EQ(s.layoutPanel().titleLabel->text(), "实况");
  EXPECT_EQ(s.screenState().paneCount(), layout) << "closing goes back to the layout the user had";

  // Closing a panel that is already closed must leave it closed and the button unchecked.
  s.imageSettingPanel().dismissImageSettingView();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(s.layoutPanel().imageSettingButton->isChecked());
}

}  // namespace
