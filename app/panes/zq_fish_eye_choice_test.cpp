// The fisheye choice headless: the stored record, the tables of buttons and
// modes, the point transform, the guide's steps and frames, and what the
// panel's selection stores and sends.
#include <gtest/gtest.h>

#include "app/facade/zq_facade_neighbours.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/panes/zq_fish_eye_apply.h"
#include "app/panes/zq_fish_eye_choice.h"
#include "app/panes/zq_fish_eye_chooser.h"
#include "app/panes/zq_fish_eye_test_support.h"

namespace {

using fish_eye_test::FishEyeCall;
using zq_live::tagFishEyeModel;
using zq_live::ZQFishEyeButton;
using zq_live::ZQFishEyeChooser;
using zq_live::ZQFishEyeRect;

class FishEyeChoice : public ::testing::Test {
 protected:
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  fish_eye_test::RecordingFishEyeCalls calls;
};

TEST_F(FishEyeChoice, StoredChoiceRoundTripsAcrossRuns) {
  auto device = fish_eye_test::lanDevice(12);
  auto channel = fish_eye_test::channel(3);
  const std::string key = zq_live::fishEyeInfoKey(*device, *channel);
  EXPECT_EQ(key, "12/3");
  EXPECT_EQ(zq_live::readFishEyeModel(store, key), tagFishEyeModel{});
  const tagFishEyeModel chosen{2, 10, {4321.0, 9876.5}};
  zq_live::writeFishEyeModel(store, chosen, key);
  ZQAppStorage next(scratch.restart());
  EXPECT_EQ(zq_live::readFishEyeModel(next, key), chosen);
  next.deleteFisheyeInfoWithDeviceOnlyId("12");
  EXPECT_EQ(zq_live::readFishEyeModel(next, key), tagFishEyeModel{});
}

TEST_F(FishEyeChoice, DamagedRecordIsReadAsNone) {
  for (size_t size : {0u, 8u, 31u, 33u, 64u}) {
    SCOPED_TRACE(size);
    platform::Value::Dict d;
    d["12/0"] = platform::Value(platform::Value::Bytes(size, 0x01));
    d["12/1"] = platform::Value(std::string("not bytes"));
    store.saveObject("STORAGE_FISHEYE_CONFIG_INFO", platform::Value(d));
    EXPECT_EQ(zq_live::readFishEyeModel(store, "12/0"), tagFishEyeModel{});
    EXPECT_EQ(zq_live::readFishEyeModel(store, "12/1"), tagFishEyeModel{});
  }
}

TEST(FishEyeTables, ModePairAndCallbackPerMountAndDisplay) {
  struct Case {
    int64_t install, play;
    int32_t ptz, fix, callback;
    bool ptzDrags;
  } cases[] = {
      {0, 0, 0, 0, 0, false}, {0, 2, 2, 0, 1, true},   {0, 1, 1, 0, 1, true},
      {0, 4, 4, 0, 1, true},  {1, 0, 0, 1, 0, false},  {1, 2, 2, 1, 1, true},
      {1, 1, 1, 1, 1, true},  {1, 4, 4, 1, 1, true},   {2, 0, 0, 2, 0, false},
      {2, 9, 9, 2, 1, false}, {2, 10, 10, 2, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.install) + "/" + std::to_string(c.play));
    const tagFishEyeModel m{c.install, c.play, {}};
    EXPECT_EQ(zq_live::fishEyeModePair(m), (zq_live::ZQFishEyeModePair{c.ptz, c.fix}));
    EXPECT_EQ(zq_live::fishEyeCallbackMode(c.play), c.callback);
    EXPECT_EQ(zq_live::fishEyeIsSupportPTZ(c.play), c.ptzDrags);
  }
  using B = ZQFishEyeButton;
  EXPECT_EQ(zq_live::fishEyeButtonsToPlace(true),
            (std::vector<B>{B::mountTop, B::mountWall, B::mountDesktop, B::fisheyeOriginal,
                            B::panoramic, B::panoramic3PTZ}));
  EXPECT_EQ(zq_live::fishEyeButtonsToPlace(false),
            (std::vector<B>{B::mountTop, B::mountWall, B::mountDesktop, B::fisheyeOriginal,
                            B::fisheye360TPZ, B::fisheye180, B::fisheye3PTZ}));
  EXPECT_EQ(zq_live::fishEyeMountButton(1), B::mountDesktop);
  EXPECT_EQ(zq_live::fishEyeMountButton(3), std::nullopt);
  EXPECT_EQ(zq_live::fishEyeDisplayButton(9), B::panoramic);
  EXPECT_EQ(zq_live::fishEyeDisplayButton(3), std::nullopt);
}

TEST(FishEyeTables, TransformPoint) {
  struct Case {
    zq_live::ZQFishEyeScreen screen;
    zq_live::ZQFishEyePoint in, out;
  } cases[] = {
      {{375, 667, false, false}, {187.5, 168.75}, {5000, 5000}},
      {{375, 667, false, false}, {-5, 400}, {0, 10000}},
      {{375, 667, false, false}, {375, 337.5}, {10000, 10000}},
      {{667, 375, true, false}, {333.5, 93.75}, {5000, 2500}},
      // Landscape on a notched phone leaves out the 88 points of the notch.
      {{896, 414, true, true}, {404, 207}, {5000, 5000}},
      {{0, 0, false, false}, {10, 10}, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.in.x) + "," + std::to_string(c.in.y));
    EXPECT_EQ(zq_live::fishEyeTransformPoint(c.in, c.screen), c.out);
  }
  EXPECT_TRUE(zq_live::fishEyeIsNotchedPixelSize(1125, 2436));
  EXPECT_TRUE(zq_live::fishEyeIsNotchedPixelSize(2778, 1284));
  EXPECT_FALSE(zq_live::fishEyeIsNotchedPixelSize(750, 1334));
}

TEST(FishEyeTables, ButtonFrames) {
  const auto portrait = zq_live::fishEyeButtonFrames(false, true, 375);
  ASSERT_EQ(portrait.size(), 7u);
  EXPECT_TRUE(portrait[2].inDeepView);
  EXPECT_EQ(portrait[1].frame, (ZQFishEyeRect{125 + 32.5, 10, 60, 60}));
  EXPECT_FALSE(portrait[3].inDeepView);
  EXPECT_EQ(portrait[6].frame, (ZQFishEyeRect{3 * 93.75 + (93.75 - 60) / 2, 10, 60, 60}));
  const auto landscape = zq_live::fishEyeButtonFrames(true, false, 300);
  ASSERT_EQ(landscape.size(), 6u);
  EXPECT_EQ(landscape[5].button, ZQFishEyeButton::panoramic3PTZ);
  EXPECT_EQ(landscape[5].frame, (ZQFishEyeRect{10, 200 + 20, 60, 60}));
}

TEST_F(FishEyeChoice, EnteringSendsTheStoredChoiceOnTheDevicePath) {
  struct Case {
    int32_t dvrType;
    bool live;
    void *handle;
    bool vms;
  } cases[] = {
      {0, true, fish_eye_test::kLiveSDK3, false},
      {0, false, fish_eye_test::kRecordSDK3, false},
      {2, true, fish_eye_test::kLiveVMS, true},
      {2, false, fish_eye_test::kRecordVMS, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.dvrType) + (c.live ? " live" : " playback"));
    calls.calls.clear();
    auto device = fish_eye_test::lanDevice(7, c.dvrType);
    auto channel = fish_eye_test::channel(1, c.live);
    zq_live::writeFishEyeModel(store, {1, 4, {100, 200}}, "7/1");
    zq_live::enterFishEyeModelWithDeviceInfo(device, channel, store);
    ASSERT_EQ(calls.calls.size(), 2u);
    EXPECT_EQ(calls.calls[0].what, "callback");
    EXPECT_EQ(calls.calls[0].a, 1);
    EXPECT_EQ(calls.calls[1].what, "param");
    EXPECT_EQ(calls.calls[1].a, 4);
    EXPECT_EQ(calls.calls[1].b, 1);
    for (const FishEyeCall &call : calls.calls) {
      EXPECT_EQ(call.vms, c.vms);
      EXPECT_EQ(call.handle, c.handle);
    }
  }
  // No stored entry: ceiling and the original picture, no rectified callback.
  calls.calls.clear();
  zq_live::enterFishEyeModelWithDeviceInfo(fish_eye_test::lanDevice(8), fish_eye_test::channel(0),
                                           store);
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[0].a, 0);
  EXPECT_EQ(calls.calls[1].a, 0);
  EXPECT_EQ(calls.calls[1].b, 0);
}

TEST_F(FishEyeChoice, FacadesReachTheInstalledNeighbours) {
  const ZQFacadeNeighbours before = ZQFacadeNeighbours::current();
  zq_live::installFishEyeNeighbours();
  zqSetFishEyeModeActive(true);
  EXPECT_TRUE(::ZQFishEyeView::isFishEyeModel());
  zqSetFishEyeModeActive(false);
  EXPECT_FALSE(::ZQFishEyeView::isFishEyeModel());
  ::ZQFishEyeView::enterFishEyeModelWithDeviceInfo(fish_eye_test::lanDevice(9),
                                                   fish_eye_test::channel(2));
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[1].handle, fish_eye_test::kLiveSDK3);
  ZQFacadeNeighbours::install(before);
}

TEST(FishEyeProtocol, TheSwitchQuestionForSDK2) {
  struct Case {
    std::string lanProtocol;  // empty: a cloud record
    std::string cloudProtocol, sdkType;
    int32_t dvrType;
    std::string protocol;
    bool asks;
    std::string screen;
  } cases[] = {
      {"SDK2", "", "SDK3", 0, "SDK2", true, "ZQModifyLocalDeviceViewController"},
      {"Default", "", "SDK2", 0, "SDK2", true, "ZQModifyLocalDeviceViewController"},
      {"Default", "", "SDK3", 0, "SDK3", false, "ZQModifyLocalDeviceViewController"},
      {"SDK2", "", "SDK2", 2, "SDK2", false, "ZQModifyLocalDeviceViewController"},
      {"", "SDK2", "SDK3", 0, "SDK2", true, "ZQModifyCloudDeviceViewController"},
      {"", "Default", "SDK3", 0, "SDK3", false, "ZQModifyCloudDeviceViewController"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lanProtocol + "|" + c.cloudProtocol + "|" + c.sdkType);
    ZQDeviceInfoBean d;
    if (!c.lanProtocol.empty()) {
      auto row = std::make_shared<ZQLocalDeviceInfoBean>();
      row->sdkTypeProtocol = c.lanProtocol;
      d.setLocalDeviceInfo(row);
    } else {
      auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
      cloud->sdkTypeProtocol = c.cloudProtocol;
      d.setCloudDeviceInfo(cloud);
    }
    d.setSdkType(c.sdkType);
    d.setDVRType(c.dvrType);
    EXPECT_EQ(zq_live::fishEyeProtocolOf(d), c.protocol);
    EXPECT_EQ(zq_live::fishEyeNeedsProtocolSwitch(d), c.asks);
    EXPECT_EQ(zq_live::fishEyeProtocolSwitchScreen(d), c.screen);
  }
}

// --- the panel's selection

class FishEyeSelection : public FishEyeChoice {
 protected:
  void SetUp() override {
    chooser.setDeviceInfo(device);
    chooser.setChannelInfo(channel);
  }
  std::vector<ZQFishEyeButton> selected() const {
    std::vector<ZQFishEyeButton> out;
    for (const auto &info : zq_live::fishEyeButtons())
      if (chooser.isSelected(info.button)) out.push_back(info.button);
    return out;
  }
  ZQFishEyeChooser::Click tap(ZQFishEyeButton b, bool accept = true) {
    return chooser.buttonOnClicked(b, [&, accept](ZQFishEyeButton asked) {
      asks.push_back(asked);
      return accept;
    });
  }
  std::shared_ptr<ZQDeviceInfoBean> device = fish_eye_test::lanDevice(5);
  std::shared_ptr<ZQChannelInfoBean> channel = fish_eye_test::channel(0);
  ZQFishEyeChooser chooser{store};
  std::vector<ZQFishEyeButton> asks;
};

using B = ZQFishEyeButton;

TEST_F(FishEyeSelection, NoStoredEntryOpensOnCeilingAndOriginal) {
  chooser.updateButtons();
  EXPECT_EQ(selected(), (std::vector<B>{B::mountTop, B::fisheyeOriginal}));
  EXPECT_EQ(tap(B::fisheyeOriginal), ZQFishEyeChooser::Click::ignored);
  EXPECT_EQ(tap(B::mountTop), ZQFishEyeChooser::Click::ignored);
  EXPECT_TRUE(asks.empty());
  EXPECT_TRUE(calls.calls.empty());
}

TEST_F(FishEyeSelection, MountAloneIsNeitherStoredNorSent) {
  zq_live::writeFishEyeModel(store, {0, 2, {}}, "5/0");
  EXPECT_EQ(chooser.updateButtons().size(), 7u);
  EXPECT_EQ(selected(), (std::vector<B>{B::mountTop, B::fisheye360TPZ}));
  EXPECT_EQ(tap(B::mountWall), ZQFishEyeChooser::Click::mountShown);
  EXPECT_EQ(selected(), (std::vector<B>{B::mountWall}));
  EXPECT_EQ(chooser.placedButtons(), zq_live::fishEyeButtonsToPlace(true));
  EXPECT_EQ(zq_live::readFishEyeModel(store, "5/0"), (tagFishEyeModel{0, 2, {}}));
  EXPECT_TRUE(calls.calls.empty());
  // Back on the stored mount the stored display mode returns.
  EXPECT_EQ(tap(B::mountTop), ZQFishEyeChooser::Click::mountShown);
  EXPECT_EQ(selected(), (std::vector<B>{B::mountTop, B::fisheye360TPZ}));
  EXPECT_TRUE(calls.calls.empty());
  EXPECT_TRUE(asks.empty());
}

TEST_F(FishEyeSelection, DisplayChoiceIsStoredAndSent) {
  chooser.updateButtons();
  tap(B::mountWall);
  EXPECT_EQ(tap(B::panoramic), ZQFishEyeChooser::Click::applied);
  EXPECT_EQ(asks, std::vector<B>{B::panoramic});
  EXPECT_EQ(selected(), (std::vector<B>{B::mountWall, B::panoramic}));
  EXPECT_EQ(zq_live::readFishEyeModel(store, "5/0"), (tagFishEyeModel{2, 9, {}}));
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[0].what, "callback");
  EXPECT_EQ(calls.calls[0].a, 1);
  EXPECT_EQ(calls.calls[1].a, 9);
  EXPECT_EQ(calls.calls[1].b, 2);
}

TEST_F(FishEyeSelection, RefusedDisplayChoiceChangesNothing) {
  zq_live::writeFishEyeModel(store, {1, 1, {}}, "5/0");
  chooser.updateButtons();
  EXPECT_EQ(tap(B::fisheye3PTZ, false), ZQFishEyeChooser::Click::refused);
  EXPECT_EQ(selected(), (std::vector<B>{B::mountDesktop, B::fisheye180}));
  EXPECT_EQ(chooser.fisheyeModel().playModel, 1);
  EXPECT_TRUE(chooser.isUpdate());
  EXPECT_EQ(zq_live::readFishEyeModel(store, "5/0"), (tagFishEyeModel{1, 1, {}}));
  EXPECT_TRUE(calls.calls.empty());
}

TEST_F(FishEyeSelection, ReleasePointIsStored) {
  zq_live::writeFishEyeModel(store, {0, 4, {}}, "5/0");
  chooser.updateButtons();
  chooser.storePointOffset({5000, 2500});
  EXPECT_EQ(zq_live::readFishEyeModel(store, "5/0"), (tagFishEyeModel{0, 4, {5000, 2500}}));
  EXPECT_EQ(chooser.fisheyeModel().pointOffset, (zq_live::ZQFishEyePoint{5000, 2500}));
}

// --- the first-use guide

TEST_F(FishEyeChoice, GuideStepsFromAFreshInstall) {
  EXPECT_EQ(zq_live::checkGuideViewIsFirstStep(store, true), 1);
  EXPECT_EQ(zq_live::checkGuideViewIsFirstStep(store, true), std::nullopt);
  EXPECT_FALSE(zq_live::fishEyeGuideContinuesAfterClose(store.readFisheyeGuideFlag()));
  EXPECT_EQ(zq_live::checkGuideViewIsFirstStep(store, false), 2);
  EXPECT_TRUE(zq_live::fishEyeGuideContinuesAfterClose(store.readFisheyeGuideFlag()));
  EXPECT_EQ(zq_live::checkGuideViewIsFirstStep(store, false), 3);
  EXPECT_EQ(zq_live::checkGuideViewIsFirstStep(store, false), std::nullopt);
  EXPECT_EQ(zq_live::checkGuideViewIsFirstStep(store, true), std::nullopt);
  ZQAppStorage next(scratch.restart());
  EXPECT_EQ(next.readFisheyeGuideFlag(), 3);
}

TEST(FishEyeGuide, AdvanceTable) {
  struct Case {
    int64_t stored;
    bool first;
    std::optional<int64_t> next;
  } cases[] = {
      {0, true, 1},  {1, true, std::nullopt}, {2, true, std::nullopt}, {3, true, std::nullopt},
      {0, false, 2}, {1, false, 2},           {2, false, 3},           {3, false, std::nullopt},
      {7, true, 1}};
  for (const Case &c : cases)
    EXPECT_EQ(zq_live::fishEyeGuideAdvance(c.stored, c.first), c.next)
        << c.stored << " " << c.first;
}

TEST(FishEyeGuide, Frames) {
  zq_live::ZQFishEyeGuideInput in;
  in.step = 1;
  in.portrait = false;
  in.screen = {667, 375, true, false};
  in.contollerType = 3;
  zq_live::ZQFishEyeGuideFrames f = zq_live::fishEyeGuideFrames(in);
  EXPECT_EQ(f.sheet, (ZQFishEyeRect{0, 0, 667, 375}));
  EXPECT_EQ(f.image1, (ZQFishEyeRect{445, 5, 80, 74}));
  EXPECT_EQ(f.label1, (ZQFishEyeRect{0, 42, 435, 14}));
  EXPECT_EQ(f.confirm, (ZQFishEyeRect{273.5, 168.5, 120, 38}));
  // A notched phone moves it in by the inset.
  in.screen = {896, 414, true, true};
  EXPECT_EQ(zq_live::fishEyeGuideFrames(in).image1.x, 896 - 90 - 132 - 44);

  in = {};
  in.step = 1;
  in.screen = {375, 667, false, false};
  in.middleViewTop = 275;
  f = zq_live::fishEyeGuideFrames(in);
  EXPECT_EQ(f.sheet, (ZQFishEyeRect{0, 0, 375, 667}));
  const double a = 287.0 * 240 / 290;
  EXPECT_EQ(f.image1, (ZQFishEyeRect{44, (275 - 64 - a) / 2 + 64, 287, a}));
  EXPECT_EQ(f.confirm, (ZQFishEyeRect{127.5, 363, 120, 38}));

  in.step = 2;
  in.label3HeightFor = [](double width) { return width > 170 ? 16.0 : 32.0; };
  f = zq_live::fishEyeGuideFrames(in);
  EXPECT_EQ(f.image1, (ZQFishEyeRect{80.5, 96.5, 82, 48}));
  EXPECT_EQ(f.label1, (ZQFishEyeRect{197.5, 101.5, 177.5, 14}));
  EXPECT_EQ(f.label2, (ZQFishEyeRect{197.5, 120.5, 177.5, 14}));
  EXPECT_EQ(f.image2, (ZQFishEyeRect{63.5, 194.5, 109, 48}));
  EXPECT_EQ(f.label3, (ZQFishEyeRect{197.5, 211.5, 177.5, 16}));

  in.step = 3;
  f = zq_live::fishEyeGuideFrames(in);
  EXPECT_EQ(f.image1, (ZQFishEyeRect{152.5, 262, 70, 70}));
  EXPECT_EQ(f.label1, (ZQFishEyeRect{0, 228, 375, 14}));
  EXPECT_EQ(f.image2, (ZQFishEyeRect{42.5, 342, 290, 130}));
  EXPECT_EQ(f.confirm, (ZQFishEyeRect{127.5, 487, 120, 38}));
  EXPECT_FALSE(f.image3Shown);
  // With the button past the screen's bottom it goes above the text.
  in.middleViewTop = 560;
  EXPECT_EQ(zq_live::fishEyeGuideFrames(in).confirm, (ZQFishEyeRect{127.5, 461, 120, 38}));

  in = {};
  in.step = 3;
  in.portrait = false;
  in.screen = {667, 375, true, false};
  f = zq_live::fishEyeGuideFrames(in);
  EXPECT_EQ(f.image1, (ZQFishEyeRect{0, 152.5, 70, 70}));
  EXPECT_EQ(f.image2, (ZQFishEyeRect{100, 70, 120, 275}));
  EXPECT_EQ(f.label1, (ZQFishEyeRect{27, 50, 640, 14}));
  EXPECT_TRUE(f.image3Shown);
  EXPECT_EQ(f.image3, (ZQFishEyeRect{32, 74, 11, 68.5}));
  EXPECT_EQ(f.confirm, (ZQFishEyeRect{273.5, 168.5, 120, 38}));

  in.step = 5;  // outside the steps: only the sheet
  f = zq_live::fishEyeGuideFrames(in);
  EXPECT_EQ(f.sheet, (ZQFishEyeRect{0, 0, 667, 375}));
  EXPECT_EQ(f.image1, ZQFishEyeRect{});
}

}  // namespace

namespace {

// Through the facades to the media layer: a channel without a stream
// leaves the SDK's invalid-parameter code on the device.
TEST(FishEyeFacadePath, NoStreamLeavesTheInvalidParameterCode) {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  for (int32_t dvrType : {0, 2}) {
    SCOPED_TRACE(dvrType);
    auto device = fish_eye_test::lanDevice(3, dvrType);
    zq_live::enterFishEyeModelWithDeviceInfo(device, std::make_shared<ZQChannelInfoBean>(), store);
    EXPECT_EQ(device->lastErrorCode(), 102);
  }
}

}  // namespace
