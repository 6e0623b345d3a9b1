// The image settings panel read back offscreen: which buttons it enables,
// its frames in both layouts, what a slider release, a rotation choice and
// a reset hand to the host, and how it returns to the model's values after
// a failed save.
#include "app/live/screens/zq_image_setting_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <memory>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "platform/ui/screen_metrics.h"

namespace {

using ImgSetParams = ZQImageSettingModel::Params;

// Runs the real panel in an offscreen window against a host that records saves and dismissals.
// `open` follows the host's order of model, layout, `initData` and `show`, and can be called again
// within a test for another screen. The recording host never answers a save, so a test plays the
// result itself by calling `faileImageSetBlock`. Network state, playing state and toasts come from
// the fixture and can be changed or read while the panel is open.
struct ImageSetHost : ZQImageSettingsDelegate {
  struct Save {
    ImgSetParams params;
    bool reset;
  };
  std::vector<Save> saves;
  int dismissed = 0;
  bool living = true;
  void dismissImageSettingView() override { ++dismissed; }
  void saveImagePamas(const ImgSetParams &p, bool reset) override { saves.push_back({p, reset}); }
  bool isLiving() override { return living; }
};

// Leaves 3D noise reduction and the vertical option unsupported, so tests have something disabled
// to look at. Rotation 2 makes the horizontal option the selected one.
std::shared_ptr<ZQImageSettingModel> imageSetModel() {
  auto m = std::make_shared<ZQImageSettingModel>();
  m->isSupportSharpness = m->isSupport2DNoiseReduce = true;
  m->isSupportImageRotation = m->isSupportNormal = m->isSupportHorizontal = true;
  m->isSupportRightRotate = true;
  m->initParamentsWithDic(ImgSetParams{{"Brightness", 100},
                                       {"Contrast", 110},
                                       {"Saturation", 120},
                                       {"Sharpness", 130},
                                       {"ImageRotation", 2},
                                       {"2DNoiseReduce", 140},
                                       {"3DNoiseReduce", 0}});
  return m;
}

// A host screen with the panel opened on it the way the live screen does.
class ImageSetPanel : public ::testing::Test {
 protected:
  // Replacing `window_` destroys the earlier window together with its panel, while `host_` keeps
  // its recorded saves across openings in one test.
  void open(QSize screen, bool land, std::shared_ptr<ZQImageSettingModel> model = imageSetModel()) {
    window_ = std::make_unique<QWidget>();
    window_->resize(screen);
    panel_ = new ZQImageSettingView(window_.get(), screen, land);
    panel_->delegate = &host_;
    // Reads `online_` at each call, so a test can go offline after the panel is open.
    panel_->isConnected = [this] { return online_; };
    panel_->imageSettingModel = std::move(model);
    land ? panel_->setLandFrame() : panel_->setFrame();
    panel_->initData();
    // A child widget reports itself visible only when its window is shown too, which the
    // visibility checks rely on.
    window_->show();
    panel_->show();
  }
  void SetUp() override {
    setQMTKPresenter(shown_);
    // The pixel size is shared by the whole process and the portrait test changes it. Clearing it
    // before and after keeps one test's device out of the next.
    platform::ui::ScreenMetrics::clearModePixelSize();
  }
  void TearDown() override {
    // The panel goes first, while the host and presenter it uses still exist.
    window_.reset();
    setQMTKPresenter(nullptr);
    platform::ui::ScreenMetrics::clearModePixelSize();
  }
  // A press without a release is enough, because the panel's buttons act on touch-down.
  void tap(ZQImageSetButton *b) { QTest::mousePress(b, Qt::LeftButton); }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : shown_->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // What the last save changed against the model's values.
  ImgSetParams changed() const {
    // Needs at least one recorded save; the test that uses it asserts the count first.
    ImgSetParams out;
    for (const auto &[key, value] : host_.saves.back().params)
      if (value != stored_.at(key)) out[key] = value;
    return out;
  }

  ImageSetHost host_;
  bool online_ = true;
  std::unique_ptr<QWidget> window_;
  ZQImageSettingView *panel_ = nullptr;
  std::shared_ptr<QMTKRecordingPresenter> shown_ = std::make_shared<QMTKRecordingPresenter>();
  // Has to repeat the numbers in `imageSetModel`, because `changed` reports each difference from
  // this table as a change.
  const ImgSetParams stored_ = {{"Brightness", 100}, {"Contrast", 110},    {"Saturation", 120},
                                {"Sharpness", 130},  {"ImageRotation", 2}, {"2DNoiseReduce", 140},
                                {"3DNoiseReduce", 0}};
};

TEST_F(ImageSetPanel, EnablingFollowsTheModel) {
  auto vms = std::make_shared<ZQImageSettingModel>();
  vms->isVMS = true;
  // These two flags are set on purpose: the expected row shows that both buttons stay disabled for
  // this kind of model all the same.
  vms->isSupport2DNoiseReduce = vms->isSupportImageRotation = true;
  struct Case {
    const char *name;
    std::shared_ptr<ZQImageSettingModel> model;
    bool sharp, two, three, rotation, normal, horizontal, right;
  } cases[] = {
      {"offered", imageSetModel(), true, true, false, true, true, true, true},
      // Sharpness although the platform's record says no; nothing else.
      {"vms", vms, true, false, false, false, false, false, false},
      {"none", nullptr, false, false, false, false, false, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    open({390, 844}, false, c.model);
    EXPECT_EQ(panel_->sharpnessButton->isEnabled(), c.sharp);
    EXPECT_EQ(panel_->towDNoiseReduceButton->isEnabled(), c.two);
    EXPECT_EQ(panel_->threeDNoiseReduceButton->isEnabled(), c.three);
    EXPECT_EQ(panel_->imageRotationButton->isEnabled(), c.rotation);
    if (c.model && c.model->isVMS) continue;  // the options are not touched
    EXPECT_EQ(panel_->normalButton->isEnabled(), c.normal);
    EXPECT_EQ(panel_->horizonButton->isEnabled(), c.horizontal);
    EXPECT_EQ(panel_->rightRotationButton->isEnabled(), c.right);
    // Neither remaining case supports the vertical option, so one check serves both.
    EXPECT_FALSE(panel_->verticalButton->isEnabled());
    for (auto *b : {panel_->brightnessButton, panel_->contrastButton, panel_->saturationButton,
                    panel_->resumeButton, panel_->closeButton})
      EXPECT_TRUE(b->isEnabled());
  }
}

TEST_F(ImageSetPanel, PortraitFramesAndTheGapBetweenButtons) {
  open({320, 568}, false);
  // Sharing out the spare width would leave (320 - 308) / 14, less than one point, where 308 is
  // seven buttons of 44. The expected gap is 18 instead.
  EXPECT_EQ(panel_->getLengthOfButton(), 18.0);
  EXPECT_EQ(panel_->geometry(), QRect(0, 568 - 179, 320, 179));
  ZQImageSetButton *tabs[] = {panel_->brightnessButton,      panel_->saturationButton,
                              panel_->contrastButton,        panel_->sharpnessButton,
                              panel_->towDNoiseReduceButton, panel_->threeDNoiseReduceButton,
                              panel_->imageRotationButton};
  for (int k = 0; k < 7; ++k) {
    // Each tab takes 44 plus a gap of 18 on both sides, 80 in all, and seven of them make the 560
    // checked below.
    EXPECT_EQ(tabs[k]->geometry(), QRect(18 + 80 * k, 6, 44, 44)) << k;
    EXPECT_EQ(tabs[k]->parentWidget(), panel_->middleSubView->widget());
  }
  // The band scrolls over its 560-point content.
  EXPECT_EQ(panel_->middleSubView->widget()->width(), 560);
  // 560 of content less the 320 of the screen leaves 240 to scroll.
  EXPECT_EQ(panel_->middleSubView->horizontalScrollBar()->maximum(), 240);
  EXPECT_EQ(panel_->slideView->geometry(), QRect(80, 24, 160, 18));
  EXPECT_EQ(panel_->paramsNum->geometry(), QRect(230, 0, 90, 65));
  EXPECT_EQ(panel_->resumeButton->geometry(), QRect(256, 6, 44, 44));
  EXPECT_EQ(panel_->closeButton->geometry(), QRect(20, 6, 44, 44));
  EXPECT_TRUE(panel_->brightnessButton->isSelected());
  EXPECT_EQ(panel_->paramsName->text(), "亮度");
  EXPECT_EQ(panel_->paramsNum->text(), "100");
  EXPECT_EQ(panel_->slideValue(), 100.0);
  EXPECT_EQ(panel_->brightnessButton->imageName(), "brightness_selected");
  // The picture names do not follow the tab names: the saturation tab is expected to show a
  // contrast_ratio picture.
  EXPECT_EQ(panel_->saturationButton->imageName(), "contrast_ratio_normal");
  EXPECT_EQ(panel_->threeDNoiseReduceButton->imageName(), "3d_noise_reduction_disable");

  open({768, 1024}, false);
  const double g = (768 - 308) / 14.0;
  EXPECT_DOUBLE_EQ(panel_->getLengthOfButton(), g);
  // Sharpness is the fourth tab, so three buttons (132) and seven gaps lie before it: 230 + 132 =
  // 362. All fourteen gaps use up the spare 460 exactly, which is why nothing scrolls at this
  // width.
  EXPECT_EQ(panel_->sharpnessButton->x(), qRound(7 * g + 132));
  EXPECT_EQ(panel_->middleSubView->horizontalScrollBar()->maximum(), 0);

  // A notched phone's bottom band is 91 high, a large tablet's 77.
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  open({375, 812}, false);
  // The part above the bottom band is 122 high on both devices: 213 - 91 here and 199 - 77 below.
  EXPECT_EQ(panel_->geometry(), QRect(0, 812 - 213, 375, 213));
  platform::ui::ScreenMetrics::setModePixelSize(QSize(2048, 2732));
  open({1024, 1366}, false);
  EXPECT_EQ(panel_->height(), 199);
}

TEST_F(ImageSetPanel, LandscapeFramesAndTheRotationRow) {
  open({667, 375}, true);
  // 667 / 375 is above 1.7: the panel runs the screen's whole height.
  EXPECT_EQ(panel_->geometry(), QRect(375, 0, 292, 375));
  // The last row ends 210 + 44 = 254 below y0, so the content is centred in the height: 60.5,
  // rounded to 61.
  const int y0 = qRound((375 - 254) / 2.0);
  EXPECT_EQ(panel_->paramsName->geometry(), QRect(30, y0, 90, 65));
  EXPECT_EQ(panel_->paramsNum->geometry(), QRect(222, y0, 40, 65));
  EXPECT_EQ(panel_->slideView->geometry(), QRect(31, y0 + 68, 230, 18));
  EXPECT_EQ(panel_->sharpnessButton->geometry(), QRect(225, y0 + 144, 44, 44));
  EXPECT_EQ(panel_->imageRotationButton->geometry(), QRect(158, y0 + 210, 44, 44));
  EXPECT_EQ(panel_->brightnessButton->imageName(), "brightness_selected");
  EXPECT_EQ(panel_->contrastButton->imageName(), "saturation_normal1");
  EXPECT_FALSE(panel_->middleSubView->isVisible());

  tap(panel_->imageRotationButton);
  EXPECT_TRUE(panel_->landImageRotationView->isVisible());
  EXPECT_FALSE(panel_->slideView->isVisible());
  EXPECT_EQ(panel_->paramsName->text(), "图像镜像");
  // 17.5 is half of 65 - 30 and centres the button on the name label's height.
  EXPECT_EQ(panel_->normalButton->geometry(), QRect(212, qRound(y0 + 17.5), 50, 30));
  EXPECT_EQ(panel_->rightRotationButton->geometry(), QRect(180, 0, 44, 44));
  // The horizontal and vertical options swap pictures in landscape.
  EXPECT_EQ(panel_->horizonButton->imageName(), "vertical_selected");
  EXPECT_EQ(panel_->verticalButton->imageName(), "level_disable1");
  EXPECT_TRUE(host_.saves.empty());

  // A screen of 4:3 keeps the 64-point header; turning to portrait lays the
  // open rotation tab out again.
  open({1024, 768}, true);
  // 1024 / 768 is about 1.33, below the limit, so the height is 768 - 64 = 704.
  EXPECT_EQ(panel_->geometry(), QRect(1024 - 292, 64, 292, 704));
  tap(panel_->imageRotationButton);
  // The new size has to be set before the layout that uses it.
  panel_->setScreenSize({768, 1024});
  panel_->setFrame();
  EXPECT_TRUE(panel_->imageRotationView->isVisible());
  EXPECT_FALSE(panel_->landImageRotationView->isVisible());
  EXPECT_EQ(panel_->horizonButton->parentWidget(), panel_->upScrollView->widget());
  EXPECT_TRUE(panel_->horizonButton->isSelected());
  // Neither opening the tab nor laying it out again counts as a choice.
  EXPECT_TRUE(host_.saves.empty());
}

TEST_F(ImageSetPanel, ReleaseIsTruncatedAndRepeatsAreKeptPerParameter) {
  open({390, 844}, false);
  panel_->lineSliderValueChanged(127.6);
  EXPECT_EQ(panel_->paramsNum->text(), "127");
  EXPECT_EQ(panel_->brightness, 127);
  ASSERT_EQ(host_.saves.size(), 1u);
  EXPECT_EQ(host_.saves[0].params.at("Brightness"), 127);
  EXPECT_FALSE(host_.saves[0].reset);
  // This is the model's value, which a release does not change.
  EXPECT_EQ(panel_->oldSlideValue, 100);
  // 128.4 rounds to the 128 acted on: nothing.
  panel_->lineSliderValueChanged(128.4);
  EXPECT_EQ(host_.saves.size(), 1u);
  EXPECT_EQ(panel_->paramsNum->text(), "127");

  // The same position on another parameter is that parameter's change.
  tap(panel_->contrastButton);
  EXPECT_EQ(panel_->paramsName->text(), "对比度");
  EXPECT_EQ(panel_->slideValue(), 110.0);
  panel_->lineSliderValueChanged(128.0);
  ASSERT_EQ(host_.saves.size(), 2u);
  EXPECT_EQ(host_.saves[1].params.at("Contrast"), 128);
  // The second save still carries the first change, since the whole working set is sent each time.
  EXPECT_EQ(host_.saves[1].params.at("Brightness"), 127);

  // A new opening forgets the positions of the last one.
  panel_->show();
  EXPECT_TRUE(panel_->brightnessButton->isSelected());
  panel_->lineSliderValueChanged(128.2);
  ASSERT_EQ(host_.saves.size(), 3u);
  EXPECT_EQ(host_.saves[2].params.at("Brightness"), 128);

  // The real slider's release reaches the same path.
  panel_->slideView->setValue(20000);
  ASSERT_EQ(host_.saves.size(), 4u);
  EXPECT_EQ(host_.saves[3].params.at("Brightness"), 200);
}

TEST_F(ImageSetPanel, NothingIsSentOfflineOrWhileThePaneIsNotPlaying) {
  open({390, 844}, false);
  online_ = false;
  // Puts the slider where a drag would have left it, so that its return to 100 can be seen.
  panel_->setSlideValue(50);
  panel_->lineSliderValueChanged(50);
  EXPECT_EQ(panel_->slideValue(), 100.0);
  EXPECT_EQ(toasts(), std::vector<std::string>({"当前网络不可用"}));
  tap(panel_->resumeButton);
  // Offline, the question is not even asked; the tap only adds the second toast counted further
  // down.
  EXPECT_FALSE(panel_->imageSetResumeDefaultAlert);
  online_ = true;
  host_.living = false;
  panel_->lineSliderValueChanged(60);
  EXPECT_EQ(panel_->slideValue(), 100.0);
  tap(panel_->imageRotationButton);
  tap(panel_->rightRotationButton);
  // Opening the rotation tab is allowed while the pane is not playing, but choosing an option is
  // refused and the old one stays selected.
  EXPECT_TRUE(panel_->horizonButton->isSelected());
  EXPECT_TRUE(host_.saves.empty());
  EXPECT_EQ(toasts().size(), 2u);
  tap(panel_->closeButton);
  EXPECT_EQ(host_.dismissed, 1);
}

TEST_F(ImageSetPanel, ResetCancelledThenConfirmed) {
  open({390, 844}, false);
  tap(panel_->resumeButton);
  QPointer<QMessageBox> box = panel_->imageSetResumeDefaultAlert;
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), "是否恢复图像参数默认值？");
  // Captures `box` by reference, so it also finds the buttons of the box assigned for the second
  // question.
  auto button = [&](const char *title) -> QAbstractButton * {
    for (QAbstractButton *b : box->buttons())
      if (b->text() == title) return b;
    return nullptr;
  };
  ASSERT_NE(button("取消"), nullptr);
  button("取消")->click();
  EXPECT_TRUE(host_.saves.empty());
  panel_->lineSliderValueChanged(90);
  ASSERT_EQ(host_.saves.size(), 1u);
  // Cancelling left the working values alone, so brightness is the only difference from the stored
  // ones.
  EXPECT_EQ(changed(), (ImgSetParams{{"Brightness", 90}}));

  tap(panel_->resumeButton);
  box = panel_->imageSetResumeDefaultAlert;
  ASSERT_TRUE(box);
  button("确定")->click();
  ASSERT_EQ(host_.saves.size(), 2u);
  EXPECT_TRUE(host_.saves[1].reset);
  // A reset sends 128 for 3D noise reduction as well, although this model does not offer it.
  EXPECT_EQ(host_.saves[1].params, (ImgSetParams{{"Brightness", 128},
                                                 {"Contrast", 128},
                                                 {"Saturation", 128},
                                                 {"Sharpness", 128},
                                                 {"ImageRotation", 0},
                                                 {"2DNoiseReduce", 128},
                                                 {"3DNoiseReduce", 128}}));
  // The host saved it and says so.
  panel_->faileImageSetBlock(true);
  EXPECT_EQ(panel_->paramsNum->text(), "128");
  EXPECT_EQ(panel_->slideValue(), 128.0);
  // On a slider tab the result only updates the display; the rotation tab behaves differently, as
  // the next test shows.
  EXPECT_EQ(host_.saves.size(), 2u);
}

TEST_F(ImageSetPanel, SavedResetOnTheRotationTabSendsTheValuesOnceMore) {
  open({390, 844}, false);
  tap(panel_->imageRotationButton);
  EXPECT_TRUE(panel_->imageRotationView->isVisible());
  EXPECT_TRUE(panel_->horizonButton->isSelected());
  EXPECT_FALSE(panel_->normalButton->isSelected());
  // Answers the question directly, without opening the box.
  panel_->alertViewClickedButtonAtIndex(1);
  ASSERT_EQ(host_.saves.size(), 1u);
  panel_->faileImageSetBlock(true);
  // Showing mode 0 after the reset goes through the same method as a tapped option, which saves
  // again as an ordinary change.
  ASSERT_EQ(host_.saves.size(), 2u);
  EXPECT_FALSE(host_.saves[1].reset);
  EXPECT_EQ(host_.saves[1].params.at("ImageRotation"), 0);
  EXPECT_TRUE(panel_->normalButton->isSelected());
  EXPECT_FALSE(panel_->horizonButton->isSelected());
  EXPECT_EQ(panel_->normalButton->titleStyle().background, QColor("#4D97E4"));
}

TEST_F(ImageSetPanel, FailedSavesReturnToTheModelsValues) {
  open({390, 844}, false);
  tap(panel_->sharpnessButton);
  panel_->lineSliderValueChanged(200);
  ASSERT_EQ(host_.saves.size(), 1u);
  panel_->faileImageSetBlock(false);
  // The recording host leaves the model untouched, so 130 is still there to return to.
  EXPECT_EQ(panel_->sharpness, 130);
  EXPECT_EQ(panel_->paramsNum->text(), "130");
  EXPECT_EQ(panel_->slideValue(), 130.0);
  EXPECT_FALSE(panel_->isHasFixParmas());
  // The same position again is tried again.
  panel_->lineSliderValueChanged(200);
  // Without the clearing on failure, 200 would be taken for a repeat and dropped.
  EXPECT_EQ(host_.saves.size(), 2u);
  panel_->faileImageSetBlock(false);

  // A failed rotation choice puts the previous option back without a
  // second request.
  tap(panel_->imageRotationButton);
  tap(panel_->rightRotationButton);
  ASSERT_EQ(host_.saves.size(), 3u);
  EXPECT_EQ(host_.saves[2].params.at("ImageRotation"), 4);
  EXPECT_EQ(panel_->oldImageRotation, 2);
  EXPECT_TRUE(panel_->rightRotationButton->isSelected());
  panel_->faileImageSetBlock(false);
  EXPECT_TRUE(panel_->horizonButton->isSelected());
  EXPECT_FALSE(panel_->rightRotationButton->isSelected());
  EXPECT_EQ(panel_->imageRotation, 2);
  // Restoring the option only changes the selection; going through the option's tap path would
  // have sent a fourth save.
  EXPECT_EQ(host_.saves.size(), 3u);
}

TEST_F(ImageSetPanel, HiddenUntilOpenedAndOpenedOnBrightness) {
  QWidget window;
  window.resize(390, 844);
  // The empty size makes the panel take its parent's, 390 by 844. No delegate is set, and opening
  // works without one.
  auto *panel = new ZQImageSettingView(&window, {}, false);
  window.show();
  // Showing a window also shows its children unless they were hidden explicitly, so the panel has
  // to hide itself when it is created.
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->screenSize(), QSize(390, 844));
  auto m = imageSetModel();
  // Too large for 32 bits. The working value and the number label keep it whole, while the slider
  // stops at its upper end of 255.
  m->brightness = 4000000000LL;  // as a device may report it
  panel->imageSettingModel = m;
  panel->setFrame();
  panel->initData();
  // Moves the band away from its start so that the return to 0 on opening can be seen.
  panel->middleSubView->horizontalScrollBar()->setValue(200);
  panel->show();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->middleSubView->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(panel->brightnessButton->isSelected());
  EXPECT_EQ(panel->paramsNum->text(), "4000000000");
  EXPECT_EQ(panel->slideValue(), 255.0);
}

TEST_F(ImageSetPanel, DefaultsAndTheDictionary) {
  auto m = imageSetModel();
  open({390, 844}, false, m);
  EXPECT_FALSE(panel_->isDefault());
  panel_->brightness = panel_->contrast = panel_->saturation = panel_->sharpness = 128;
  panel_->towDNoiseReduce = 128;
  panel_->threeDNoiseReduce = 0;  // not offered
  panel_->imageRotation = 0;
  EXPECT_TRUE(panel_->isDefault());
  // Both answers are true together because they compare with different things: the values are the
  // defaults, but the model still holds 100, 110 and so on.
  EXPECT_TRUE(panel_->isHasFixParmas());
  // The level an offered parameter would need is wrong for one that is not offered, where 0 is
  // expected.
  panel_->threeDNoiseReduce = 128;
  EXPECT_FALSE(panel_->isDefault());
  EXPECT_EQ(panel_->imageParamsDic().size(), 7u);
}

}  // namespace
