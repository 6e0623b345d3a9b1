// The live screen's user-defined stream and alarm-output panel offscreen:
// the lists narrowed by the channel's maxima and encoder room, the
// resolution labels, the checks and messages before the sheet, the sheet's
// choices and the entry written on confirm; the outputs listed for a
// camera and a recorder, their switches, and the background taps that
// close a panel while its controls keep working.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/panes/zq_video_screen_modes.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/kit/screens/zq_live_panel_tap.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/screens/zq_stream_define_lists.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_capture.h"
#include "app/live/zq_live_stream_define.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/http_session.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using live_view_test::Cell;
using live_view_test::Channel;
using live_view_test::Channels;
using live_view_test::Device;
using Outs = std::vector<ZQAlarmOutBean>;

// An "SDK3" camera's third stream: 704*576 at 20 fps and 1536 kbit/s,
// offered up to 30 fps and 2048 kbit/s, two resolutions. As an "SDK2"
// device it reports an encoder of `total` blocks a second, or refuses with
// `code`.
struct Sdk3Camera {
  // capOk answers the capability calls of both SDK kinds; setOk answers the write.
  bool capOk = true, setOk = true;
  uint32_t streams = 3;
  uint32_t total = 400000;
  int32_t code = 0;
  // Holds the list of the latest write, refused ones included, since it is stored before setOk is
  // returned.
  tagTALVEXVideoStreamInfoList written{};
  int writes = 0;

  // The lambdas that capture this read the camera's fields when they are called, so a test can
  // change a flag after the sheet is open. The camera must outlive the services. Assigning a new
  // Sdk3Camera over it keeps the address, so services handed out earlier stay bound to it.
  ZQLiveStreamDefine::Services services() {
    ZQLiveStreamDefine::Services s;
    s.getStreamCapSDK3 = [this](const auto &, int32_t, tagTALVEXVideoCapInfo *cap) {
      *cap = {};
      cap->udwStreamCapabilityNum = streams;
      // At most three entries get an ID, whatever count is reported.
      for (uint32_t i = 0; i < streams && i < 3; ++i)
        cap->astStreamCapabilityList[i].udwstreamID = i;
      // The third entry is filled even when streams is 2, so the count alone tells the panel that
      // there is no third stream.
      auto &third = cap->astStreamCapabilityList[2];
      third.udwResolutionNum = 2;
      third.astResolutionCapabilityList[0] = {1280, 720, 64, 2048, 1024};
      third.astResolutionCapabilityList[1] = {704, 576, 64, 2048, 1024};
      return capOk;
    };
    s.getStreamCfgSDK3 = [](const auto &, int32_t, tagTALVEXVideoStreamInfoList *l,
                            tagTALVEXVideoModeInfo *m) {
      *l = {};
      l->udwNum = 3;
      for (uint32_t i = 0; i < 3; ++i) l->astVideoStreamInfoList[i].udwStreamID = i;
      // These are the values the sheet opens on, and those left alone are expected back in the
      // write.
      auto &e = l->astVideoStreamInfoList[2].stVideoEncodeInfo;
      e.udwWidth = 704;
      e.udwHeight = 576;
      e.udwBitrate = 1536;
      e.udwFrameRate = 20;
      *m = {1920, 1080, 30};
      return true;
    };
    s.setStreamCfgSDK3 = [this](const auto &, int32_t, tagTALVEXVideoStreamInfoList *l) {
      written = *l;
      ++writes;
      return setOk;
    };
    // The total is stored on a refusal too, but the error code is set only then. A total of 0 with
    // capOk true is therefore a different case: the call succeeds and the capacity is unknown.
    s.getStreamCap = [this](const auto &device, int32_t, uint32_t *t) {
      *t = total;
      if (!capOk) device->setLastErrorCode(code);
      return capOk;
    };
    s.getStreamCfg = [](const auto &, int32_t, tagVEXTALVideoCfg *c) {
      *c = {};
      return true;
    };
    s.getThirdAutoStreamCapabilities = [](const auto &, int32_t, auto handler) {
      // The handler runs before the call returns, so a test has nothing to wait for here.
      handler(-1, nlohmann::json());
    };
    // Waits return at once, which keeps the tests from sleeping.
    s.waitSeconds = [](double) {};
    return s;
  }
};

// Base of the sheet and alarm-output tests. A test makes a device, opens a screen on its channel
// with screenOn(), replaces the panel's services or query, and only then presses the button,
// because the press is what uses them. The toasts recorded by the presenter tell which path was
// taken.
class LiveDefineTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    setQMTKPresenter(nullptr);
    // Reachability is process-wide and some tests switch it off, so each test starts from WiFi and
    // TearDown puts it back to unknown.
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    // Capture calls are process-wide as well. They are cleared before and after a test, so an
    // override whose lambda refers to a finished test's locals is not left behind.
    zq_live::setLiveCaptureCallsForTests(std::nullopt);
  }
  void TearDown() override {
    zq_live::setLiveCaptureCallsForTests(std::nullopt);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    LiveViewTest::TearDown();
  }
  // A screen showing `channel`, its pane selected.
  ZQLiveViewController &screenOn(const Channel &channel) {
    ZQLiveViewController &s =
        makeScreen({390, 844}, [&](ZQLiveViewController &sc) { sc.setInitialList({channel}); });
    const auto cells = s.liveModel->getLiveCellList();
    // The search tests the size before it reads a cell, so a channel without a pane ends at
    // cells.size() and does not read past the end.
    int64_t item = 0;
    while (item < static_cast<int64_t>(cells.size()) && cells[item]->channelInfo != channel) ++item;
    // EXPECT and not ASSERT, since gtest's fatal assertions need a function returning void.
    EXPECT_TRUE(s.liveModel->selectLiveCellWithIndex(item));
    return s;
  }
  Channel channelOf(const Device &device, int32_t index = 1) {
    return channel(device->deviceId(), index);
  }
  Device sdk3Device(int32_t dvrType = 0) {
    Device d = addLanDevice(1);
    d->setSdkType("SDK3");
    d->setDVRType(dvrType);
    return d;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    // Without a recording presenter the list is simply empty, so a test that expects silence
    // should be sure one is in force.
    if (recorder)
      for (const auto &call : recorder->calls())
        if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  // The toasts live in the presenter, so replacing it drops those recorded so far.
  void clearToasts() { setQMTKPresenter(nullptr); }
  // A left click at `at` in `target`, delivered as the window would.
  static void tapAt(QWidget *target, QPoint at) {
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    // Runs what the click posted before the caller looks at the result.
    QCoreApplication::processEvents();
  }
  // Opens the sheet on an "SDK3" camera's channel.
  ZQLiveViewController &openSheet() {
    const Channel c = channelOf(sdk3Device());
    ZQLiveViewController &s = screenOn(c);
    // Must come before the press, which reads the capabilities through this object.
    s.streamDefinePanel().streamDefine_ = std::make_shared<ZQLiveStreamDefine>(camera.services());
    s.streamDefinePanel().onstreamButton4Click();
    return s;
  }

  // A fixture member, so that it stays alive while the panel holds services pointing to it.
  Sdk3Camera camera;
};

// ---------------------------------------------------------------- the lists

TEST(StreamDefineLists, ResolutionsAreLabelledByContainmentElseSplitAtTheStar) {
  struct Case {
    std::string text, label;
    int64_t width, height;
  } cases[] = {
      {"1920*1080", "1920*1080(1080P)", 1920, 1080},
      {"704*576", "704*576(4CIF)", 704, 576},
      {"720*576(D1)", "720*576(D1)", 720, 576},
      {"2704*576", "704*576(4CIF)", 704, 576},  // containment, in the table's order
      {"2560*1440", "2560*1440", 2560, 1440},
      {"640*", "640*", 640, 0},
      {"junk", "junk", 0, 0},
  };
  for (const Case &c : cases) {
    // The label table is searched first: "2704*576" contains "704*576" and so takes that entry's
    // label and its width of 704, not 2704. "2560*1440" matches nothing and is split at the star
    // with its text unchanged. "640*" has nothing after the star, which gives height 0, and "junk"
    // has no star, which gives 0 and 0.
    const ZQStreamResolution r = zqStreamResolution(c.text);
    EXPECT_EQ(r.label, c.label) << c.text;
    EXPECT_EQ(r.width, c.width) << c.text;
    EXPECT_EQ(r.height, c.height) << c.text;
  }
}

// Entries above the limit are dropped, so a maximum of 24 ends the frame rates at 20 and 1000 ends
// the bit rates at 896K. The first entry stays even when the limit is below it. For "SDK2" the
// frame rate is also held to the room divided by the blocks in a picture: 36000 / 3600 leaves 1,
// 3, 5, 6, 8, 10, and 100 / 3600 is 0, which still leaves "1". The bit rates ignore the room, and
// "SDK3" ignores it altogether: its rows carry 0.
TEST_F(LiveDefineTest, FrameAndBitRatesAreCutAtTheMaximaAndTheEncoderRoom) {
  struct Case {
    const char *what;
    std::string sdk;
    int64_t maxFrameRate, maxBitRate, remain, width, height;
    std::string lastFrameRate, lastBitRate;
    size_t frameRates;
  } cases[] = {
      {"SDK3: the maxima", "SDK3", 25, 1024, 0, 1920, 1080, "25", "1024K", 10},
      {"SDK3: between entries", "SDK3", 24, 1000, 0, 1920, 1080, "20", "896K", 9},
      {"SDK3: above all", "SDK3", 100, 99999, 0, 1920, 1080, "60", "2048K", 13},
      {"SDK3: below all", "SDK3", 0, 100, 0, 1920, 1080, "1", "128K", 1},
      // 1280*720 is 3600 blocks a picture: 36000 a second is 10 fps.
      {"SDK2: the room", "SDK2", 30, 2048, 36000, 1280, 720, "10", "2048K", 6},
      {"SDK2: room for more than the maximum", "SDK2", 15, 512, 1 << 30, 1280, 720, "15", "512K",
       8},
      {"SDK2: no room", "SDK2", 30, 2048, 100, 1280, 720, "1", "2048K", 1},
  };
  for (const Case &c : cases) {
    Device d = addLanDevice(7);
    d->setSdkType(c.sdk);
    const Channel ch = channelOf(d);
    ch->setRemainStreamCap(c.remain);
    ZQLiveViewController &s = screenOn(ch);
    s.streamDefinePanel().streamDefine_ = std::make_shared<ZQLiveStreamDefine>(camera.services());
    // The limits are set by hand, as no sheet is opened here. The maxima live in the stream
    // define, the picture size in the panel and the room in the channel; the refresh combines all
    // three.
    s.streamDefinePanel().streamDefine_->userDefinedMaxFrameRate = c.maxFrameRate;
    s.streamDefinePanel().streamDefine_->userDefinedMaxBitRate = c.maxBitRate;
    s.streamDefinePanel().userDefinedWidth = c.width;
    s.streamDefinePanel().userDefinedHeight = c.height;
    s.streamDefinePanel().refreshUserDefineFrameRate();
    // Fatal, because back() and front() on an empty list are undefined.
    ASSERT_FALSE(s.streamDefinePanel().frameRateList.empty()) << c.what;
    EXPECT_EQ(s.streamDefinePanel().frameRateList.back(), c.lastFrameRate) << c.what;
    EXPECT_EQ(s.streamDefinePanel().frameRateList.size(), c.frameRates) << c.what;
    EXPECT_EQ(s.streamDefinePanel().frameRateList.front(), "1") << c.what;
    EXPECT_EQ(s.streamDefinePanel().bitRateList.back(), c.lastBitRate) << c.what;
    EXPECT_EQ(s.streamDefinePanel().bitRateList.front(), "128K") << c.what;
    // The next round adds a device with the same number, so the old one has to go first.
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  }
}

// ------------------------------------------------------- opening the sheet

TEST_F(LiveDefineTest, TheSheetOpensOnTheCurrentValuesWithLabelledResolutions) {
  ZQLiveViewController &s = openSheet();
  EXPECT_TRUE(toasts().empty());
  ASSERT_NE(s.streamDefinePanel().markView, nullptr);
  ASSERT_NE(s.streamDefinePanel().selectSheetView, nullptr);
  // The sheet is 266 high and docked at the bottom, so its top is at 578 on an 844-high screen.
  EXPECT_EQ(s.streamDefinePanel().selectSheetView->geometry(), QRect(0, 844 - 266, 390, 266));
  EXPECT_EQ(s.streamDefinePanel().resolutionList,
            (std::vector<std::string>{"1280*720(720P)", "704*576(4CIF)"}));
  // The shown bit rate carries a "K" while the frame rate is a bare number; the panel keeps both
  // as plain integers.
  EXPECT_EQ(s.streamDefinePanel().headDisplayList,
            (std::vector<std::string>{"704*576(4CIF)", "20", "1536K"}));
  EXPECT_EQ(s.streamDefinePanel().frameRateList.back(), "30");
  EXPECT_EQ(s.streamDefinePanel().bitRateList.back(), "2048K");
  // All sections folded: no rows, four headers.
  ASSERT_NE(s.streamDefinePanel().defineTableView, nullptr);
  for (int section = 0; section < 4; ++section)
    EXPECT_EQ(s.streamDefinePanel().defineTableView->numberOfRowsInSection(section), 0);
}

// The cases share one fixture, so each round clears the toasts, restores the camera and empties
// the device list. A case leaves make empty to get the ordinary "SDK3" camera, and prepare empty
// when the device alone brings on the refusal.
TEST_F(LiveDefineTest, EachRefusalBeforeTheSheetHasItsMessage) {
  // A cloud device shared to this user whose function share grants all
  // but the stream settings.
  auto sharedWithoutStreamRight = [this] {
    Device d = addDevice("SH1", 0, "SDK3");
    d->cloudDeviceInfo()->shareDeviceFlagString = "true";
    d->cloudDeviceInfo()->deviceJqName = "SH1";
    auto share = std::make_shared<ZQShareDeviceInfoBean>();
    share->deviceShareType = 2;
    // The sixth field is the one withheld; the five before it are granted, so the refusal can only
    // come from that one.
    share->permissionStr = "1;1;1;1;1;0";
    d->setShareDeviceInfo(share);
    return d;
  };
  auto sdk2Device = [this] {
    Device d = addLanDevice(1);
    d->setSdkType("SDK2");
    return d;
  };
  struct Case {
    const char *what;
    std::function<Device()> make;
    std::function<void(Device &, Sdk3Camera &)> prepare;
    std::string toast;
  } cases[] = {
      {"a platform device", {}, [](Device &d, Sdk3Camera &) { d->setDVRType(2); }, "设备不支持"},
      {"a share without the stream right", sharedWithoutStreamRight, {}, "用户无权限"},
      {"no third stream",
       {},
       [](Device &, Sdk3Camera &c) { c.streams = 2; },
       "请确认设备侧已开启多路码流"},
      {"a camera that cannot tell its encoder's capacity", sdk2Device,
       [](Device &, Sdk3Camera &c) { c.total = 0; }, "获取配置失败，请升级IPC版本"},
      {"an \"SDK2\" refusal", sdk2Device,
       [](Device &, Sdk3Camera &c) {
         c.capOk = false;
         // The fake puts this code on the device when it refuses, and the message shows it in
         // brackets.
         c.code = 8;
       },
       "设备不支持(8)"},
      {"capabilities unreadable",
       {},
       [](Device &d, Sdk3Camera &c) {
         c.capOk = false;
         // The "SDK3" capability call of the fake sets no error code, so the code is put on the
         // device beforehand. The panel has to read it after the failed call.
         d->setLastErrorCode(-999999);
       },
       "操作失败，原因未知(-999999)"},
  };
  for (const Case &c : cases) {
    clearToasts();
    Device d = c.make ? c.make() : sdk3Device();
    // Runs before the screen is built, so the panel never sees the device in its unprepared state.
    // Calling an empty std::function would throw, hence the check.
    if (c.prepare) c.prepare(d, camera);
    ZQLiveViewController &s = screenOn(channelOf(d));
    s.streamDefinePanel().streamDefine_ = std::make_shared<ZQLiveStreamDefine>(camera.services());
    s.streamDefinePanel().onstreamButton4Click();
    // Comparing the whole list also shows that no second message follows the first.
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << c.what;
    EXPECT_EQ(s.streamDefinePanel().markView, nullptr) << c.what;
    EXPECT_EQ(camera.writes, 0) << c.what;
    // Assigned in place: the services' captured pointer remains valid and the write count returns
    // to 0.
    camera = Sdk3Camera();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  }
}

TEST_F(LiveDefineTest, ValuesOutsideTheOfferedListsAreInvalid) {
  Device d = sdk3Device();
  const Channel ch = channelOf(d);
  ZQLiveViewController &s = screenOn(ch);
  s.streamDefinePanel().streamDefine_ = std::make_shared<ZQLiveStreamDefine>(camera.services());
  s.streamDefinePanel().userDefinedWidth = 704;
  s.streamDefinePanel().userDefinedHeight = 576;
  s.streamDefinePanel().userDefinedFrameRate = 20;
  s.streamDefinePanel().userDefinedBitRate = 1536;
  // Only this resolution is on offer, so a width of 720 with the height still 576 has no match.
  s.streamDefinePanel().resolutionList = {"704*576(4CIF)"};
  // The unchanged values must pass first, otherwise the refusals below would prove nothing.
  EXPECT_TRUE(s.streamDefinePanel().updateUserDefineStreamData());
  for (auto change :
       std::vector<std::function<void()>>{[&] { s.streamDefinePanel().userDefinedFrameRate = 21; },
                                          [&] { s.streamDefinePanel().userDefinedBitRate = 1000; },
                                          [&] { s.streamDefinePanel().userDefinedWidth = 720; }}) {
    // One value is wrong at a time: 21 falls between the offered 20 and 25, 1000 between 896 and
    // 1024. The values are put back after each check, so that one bad value does not hide the
    // next.
    change();
    EXPECT_FALSE(s.streamDefinePanel().updateUserDefineStreamData());
    s.streamDefinePanel().userDefinedWidth = 704;
    s.streamDefinePanel().userDefinedFrameRate = 20;
    s.streamDefinePanel().userDefinedBitRate = 1536;
  }
}

// ------------------------------------------------- choosing and confirming

TEST_F(LiveDefineTest, ChoosingRowsFoldsTheirSectionAndConfirmWritesTheThirdStream) {
  ZQLiveViewController &s = openSheet();
  QWidget *resolutionHeader = zqkit::viewWithTag(s.streamDefinePanel().markView, 11);
  ASSERT_NE(resolutionHeader, nullptr);
  // The sections start folded, so a header is tapped to give its section rows before one is
  // chosen. Header tags are the section number plus 10.
  s.streamDefinePanel().refreshSection(resolutionHeader);
  s.streamDefinePanel().refreshSection(zqkit::viewWithTag(s.streamDefinePanel().markView, 12));
  EXPECT_EQ(s.streamDefinePanel().defineTableView->numberOfRowsInSection(1), 2);
  // The offered rates are 1, 3, 5, 6, 8, 10, 12, 15, 20, 25 and 30.
  EXPECT_EQ(s.streamDefinePanel().defineTableView->numberOfRowsInSection(2), 11);  // up to 30
  // Choosing a row folds only its own section, so the frame rates opened above keep their rows.
  s.streamDefinePanel().selectCellWithIndexPath({1, 0});                           // 1280*720
  EXPECT_EQ(s.streamDefinePanel().headDisplayList[0], "1280*720(720P)");
  EXPECT_EQ(s.streamDefinePanel().defineTableView->numberOfRowsInSection(1), 0);   // folded
  EXPECT_EQ(s.streamDefinePanel().defineTableView->numberOfRowsInSection(2), 11);  // still open
  // Rows count from 0, so row 7 is the eighth rate.
  s.streamDefinePanel().selectCellWithIndexPath({2, 7});                           // "15"
  EXPECT_EQ(s.streamDefinePanel().userDefinedFrameRate, 15);
  EXPECT_EQ(s.streamDefinePanel().headDisplayList[1], "15");

  s.streamDefinePanel().okAction();
  // The sheet is gone as soon as okAction returns, while the result is reported later. The chosen
  // values must therefore not depend on the sheet's widgets still being there.
  EXPECT_EQ(s.streamDefinePanel().markView, nullptr);
  // The outcome arrives through the main queue, which moves on only while it is pumped.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !toasts().empty(); }, 10));
  EXPECT_EQ(toasts(), std::vector<std::string>{"成功"});
  ASSERT_EQ(camera.writes, 1);
  const auto &e = camera.written.astVideoStreamInfoList[2].stVideoEncodeInfo;
  EXPECT_EQ(e.udwWidth, 1280u);
  EXPECT_EQ(e.udwHeight, 720u);
  EXPECT_EQ(e.udwFrameRate, 15u);
  // Not changed in the sheet, so the camera's own 1536 must survive the write.
  EXPECT_EQ(e.udwBitrate, 1536u);
}

TEST_F(LiveDefineTest, ARateNoLongerOfferedIsLoweredAndAFailedWriteSaysWhy) {
  ZQLiveViewController &s = openSheet();
  // The user chose 25 fps, then the channel's limits narrowed to 20.
  s.streamDefinePanel().userDefinedFrameRate = 25;
  // 25 is no longer in the list. On confirm the rate drops to the highest one left, 20, and the
  // write goes ahead instead of being refused.
  s.streamDefinePanel().frameRateList = {"1", "3", "5", "6", "8", "10", "12", "15", "20"};
  // The fake still records a refused write, which lets the lowered rate be checked below.
  camera.setOk = false;
  s.streamDefinePanel().okAction();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !toasts().empty(); }, 10));
  EXPECT_EQ(camera.written.astVideoStreamInfoList[2].stVideoEncodeInfo.udwFrameRate, 20u);
  ASSERT_EQ(toasts().size(), 1u);
  // Only success is ruled out; the wording of the failure is left open.
  EXPECT_NE(toasts()[0], "成功");
}

TEST_F(LiveDefineTest, ConfirmWithoutAPaneOrChannelSaysSo) {
  ZQLiveViewController &s = openSheet();
  // The pane stays selected but shows no channel. The sheet was already open, so the confirm has
  // to check this again for itself.
  s.liveModel->getSelectLiveCell()->channelInfo = nullptr;
  s.streamDefinePanel().okAction();
  // Checked without pumping: the message comes directly from okAction, before any work is queued.
  EXPECT_EQ(toasts(), std::vector<std::string>{"暂无视频信息"});
  EXPECT_EQ(camera.writes, 0);
}

// ------------------------------------------------------- background taps

TEST_F(LiveDefineTest, ATapOnTheDimmedAreaClosesTheSheetAndOneOnItsControlsDoesNot) {
  ZQLiveViewController &s = openSheet();
  // A QPointer turns null when its widget is destroyed, so it can tell a closed sheet from one
  // merely hidden.
  QPointer<QWidget> mark = s.streamDefinePanel().markView;
  s.streamDefinePanel().refreshSection(zqkit::viewWithTag(s.streamDefinePanel().markView, 11));
  tapAt(s.streamDefinePanel().selectSheetView, QPoint(20, 10));  // the title
  auto *confirm = s.streamDefinePanel().markView->findChild<QPushButton *>("defineConfirmButton");
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(ZQLivePanelTap::gestureRecognizerShouldReceiveTouch(confirm));
  // The filter lets the sheet's own surface through, yet the tap on the title above left it open.
  // Passing the filter is not enough to close; the tap must also land outside the sheet.
  EXPECT_TRUE(
      ZQLivePanelTap::gestureRecognizerShouldReceiveTouch(s.streamDefinePanel().selectSheetView));
  EXPECT_EQ(s.streamDefinePanel().markView, mark.data());
  // The sheet begins at y 578, so this point is on the dimmed area.
  tapAt(s.streamDefinePanel().markView, QPoint(100, 100));
  // deleteLater() only posts an event, and a plain processEvents() need not deliver it outside an
  // event loop. Without this line the widget could still exist at the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(mark, nullptr);
  EXPECT_EQ(camera.writes, 0);
}

TEST(LivePanelTap, ATouchOnAControlIsLeftToIt) {
  QWidget background;
  background.resize(300, 300);
  auto *button = new QPushButton(&background);
  button->setGeometry(10, 10, 80, 30);
  auto *label = new QLabel("x", &background);
  label->setGeometry(10, 100, 80, 30);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  std::vector<QPoint> taps;
  // The filter is given the widget under the touch and here turns buttons away. The handler gets
  // the point in the background's coordinates.
  ZQLivePanelTap::attach(
      &background, [](QWidget *w) { return qobject_cast<QAbstractButton *>(w) == nullptr; },
      [&](QPoint at) { taps.push_back(at); });
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
  // A label does not take the click, so it counts as a tap on the background. The label sits at
  // (10, 100), so its point (5, 5) is reported as (15, 105).
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(&background, Qt::LeftButton, {}, QPoint(200, 200));
  // The button keeps its own click and adds no tap, so the filter must not swallow the event.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(taps, (std::vector<QPoint>{QPoint(15, 105), QPoint(200, 200)}));
}

// ------------------------------------------------------------ alarm outputs

class LiveAlarmOutTest : public LiveDefineTest {
 protected:
  // A screen on channel 2 of `device`, its query answered with `outs`.
  ZQLiveViewController &openOn(const Device &device, std::optional<Outs> outs) {
    // A user id of -1 is refused as not logged in, so the device gets a valid one before the
    // button is pressed.
    device->setUserId(5);
    ZQLiveViewController &s = screenOn(channelOf(device, 2));
    // The handler is called at once, so the panel is already open, or refused, when openOn
    // returns. An empty optional means a failed query, which differs from an empty list of
    // outputs.
    s.alarmOutPanel().alarmOutQuery_ = [outs](const Device &, auto handler) { handler(outs); };
    s.alarmOutPanel().onAlarmOutButtonClick();
    return s;
  }
  // chlIndex is the channel the output belongs to and is what a recorder's list is filtered by;
  // chlID identifies the output itself.
  static ZQAlarmOutBean out(int32_t chlIndex, int32_t id, bool on) {
    ZQAlarmOutBean b;
    b.szName = "relay " + std::to_string(id);
    b.szName = "relay " + std::to_string(id);
    b.chlIndex = chlIndex;
    b.chlID = id;
    b.isActive = on;
    return b;
  }
  static std::vector<int32_t> ids(ZQLiveViewController &s) {
    std::vector<int32_t> out;
    for (const auto &b : s.alarmOutPanel().chlAlarmOutList) out.push_back(b->chlID);
    return out;
  }
};

TEST_F(LiveAlarmOutTest, ACameraListsAllItsOutputsAndARecorderItsChannels) {
  // The screen is on channel 2, so a recorder keeps only 20 and 21. Access control is not
  // filtered, even with the recorder's type 1.
  const Outs outs = {out(1, 10, false), out(2, 20, true), out(2, 21, false), out(3, 30, true)};
  // The recorder's first output of channel 2 is on; the camera's first is off.
  struct Case {
    const char *what;
    int32_t dvrType;
    bool acs;
    std::vector<int32_t> shown;
  } cases[] = {
      {"camera", 0, false, {10, 20, 21, 30}},
      {"recorder", 1, false, {20, 21}},
      {"access control", 1, true, {10, 20, 21, 30}},
  };
  for (const Case &c : cases) {
    Device d = addLanDevice(3);
    d->setDVRType(c.dvrType);
    d->setIsACSDevice(c.acs);
    ZQLiveViewController &s = openOn(d, outs);
    EXPECT_EQ(ids(s), c.shown) << c.what;
    ASSERT_NE(s.alarmOutPanel().alarmOutView, nullptr) << c.what;
    // 270 high and docked at the bottom, so the top is at 574.
    EXPECT_EQ(s.alarmOutPanel().alarmOutView->geometry(), QRect(0, 844 - 270, 390, 270)) << c.what;
    ASSERT_NE(s.alarmOutPanel().alarmOutTableView, nullptr);
    ASSERT_EQ(s.alarmOutPanel().alarmOutTableView->numberOfRowsInSection(0),
              static_cast<int>(c.shown.size()));
    // The table returns its general cell type; the cast relies on this table making only
    // alarm-output cells.
    auto *row = static_cast<ZQAlarmOutTableViewCell *>(
        s.alarmOutPanel().alarmOutTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr) << c.what;
    // Named by place, not by the device's name.
    EXPECT_EQ(row->alarmOutNameLabel->text().toStdString(), "告警输出1") << c.what;
    // The first row is output 10, off, for the camera and output 20, on, for the recorder, so both
    // positions of the switch are covered.
    EXPECT_EQ(row->alarmOutSwitch->isOn(), s.alarmOutPanel().chlAlarmOutList[0]->isActive)
        << c.what;
    // The row and the list share one bean, so a change made through the row shows in the panel's
    // list.
    EXPECT_EQ(row->alarmOutBean, s.alarmOutPanel().chlAlarmOutList[0]) << c.what;
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  }
}

TEST_F(LiveAlarmOutTest, EachRefusalBeforeTheQueryHasItsMessage) {
  struct Case {
    const char *what;
    std::function<void(Device &)> prepare;
    std::string toast;
  } cases[] = {
      // A device added by its address is asked over a LAN without a
      // gateway; the account's cloud device needs the network.
      {"no network, a cloud device",
       [](Device &d) {
         asCloudDevice(d);
         platform::Reachability::setStatus(platform::kReachabilityNotReachable);
       },
       "当前网络不可用"},
      {"platform device", [](Device &d) { d->setDVRType(2); }, "设备不支持"},
      {"not logged in", [](Device &d) { d->setUserId(-1); }, "请确认设备是否正常在线"},
  };
  for (const Case &c : cases) {
    clearToasts();
    // The first case switches the network off, which would otherwise decide the cases after it.
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    Device d = addLanDevice(3);
    // Logged in before prepare runs, so only the case that undoes it meets that refusal.
    d->setUserId(5);
    c.prepare(d);
    ZQLiveViewController &s = screenOn(channelOf(d, 2));
    int asked = 0;
    s.alarmOutPanel().alarmOutQuery_ = [&asked](const Device &, auto handler) {
      // Counting the calls shows that the refusal comes before the device is asked, not after an
      // answer.
      ++asked;
      handler(Outs{});
    };
    s.alarmOutPanel().onAlarmOutButtonClick();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << c.what;
    EXPECT_EQ(asked, 0) << c.what;
    EXPECT_EQ(s.alarmOutPanel().alarmOutBgView, nullptr) << c.what;
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  }
}

TEST_F(LiveAlarmOutTest, ADeviceTypedInIsAskedOnALanWithoutAGateway) {
  // Set before the button is pressed, so the query has to go out while the network counts as
  // unreachable.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  Device d = addLanDevice(3);
  ZQLiveViewController &s = openOn(d, Outs{out(2, 20, true)});
  // Put back only after openOn has returned, by which time the query has been answered.
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  EXPECT_EQ(toasts(), std::vector<std::string>{});
  EXPECT_EQ(ids(s), std::vector<int32_t>{20});
  EXPECT_NE(s.alarmOutPanel().alarmOutBgView, nullptr);
}

TEST_F(LiveAlarmOutTest, ARecorderSwitchIsWrittenAndTurnsBackWhenRefused) {
  std::vector<bool> written;
  bool accept = true;
  zq_live::ZQLiveCaptureCalls calls;
  // Receives the bean with the state that is wanted, not the one the output had. It refers to this
  // test's locals, and TearDown removes it before another test runs.
  calls.setAlarmOutSDK2 = [&](const Device &, const ZQAlarmOutBean &b) {
    written.push_back(b.isActive);
    return accept;
  };
  zq_live::setLiveCaptureCallsForTests(calls);
  Device d = addLanDevice(3);
  d->setDVRType(1);
  ZQLiveViewController &s = openOn(d, Outs{out(2, 20, false)});
  auto *row = static_cast<ZQAlarmOutTableViewCell *>(
      s.alarmOutPanel().alarmOutTableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_NE(row, nullptr);
  // The switch starts off, so this click asks for on. It is accepted, and the list follows.
  row->alarmOutSwitch->click();
  EXPECT_TRUE(s.alarmOutPanel().chlAlarmOutList[0]->isActive);
  accept = false;
  // This click asks for off and is refused, so the switch and the bean both go back to on.
  row->alarmOutSwitch->click();
  // Two entries for two clicks: turning the switch back must not send a third write.
  EXPECT_EQ(written, (std::vector<bool>{true, false}));
  EXPECT_TRUE(row->alarmOutSwitch->isOn());
  EXPECT_TRUE(s.alarmOutPanel().chlAlarmOutList[0]->isActive);
  // Only the refused click says anything; the accepted one is silent.
  EXPECT_EQ(toasts(), std::vector<std::string>{"通用错误"});
  // The switch's tap left the panel open; a tap above it closes it.
  QPointer<QWidget> background = s.alarmOutPanel().alarmOutBgView.data();
  EXPECT_FALSE(ZQLivePanelTap::gestureRecognizerShouldReceiveTouch(row->alarmOutSwitch));
  tapAt(s.alarmOutPanel().alarmOutBgView, QPoint(100, 100));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(background, nullptr);
  // The panel's pointer to the table must go as well, or later code would reach into a deleted
  // widget.
  EXPECT_EQ(s.alarmOutPanel().alarmOutTableView, nullptr);
}

TEST_F(LiveAlarmOutTest, TurningTheScreenLaysTheOpenPanelOutForTheNotch) {
  // 1170*2532 is 390*844 at three pixels a point. With this size the panel leaves 34 points at the
  // bottom: it is 304 high and starts at 540.
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  Device d = addLanDevice(3);
  ZQLiveViewController &s = openOn(d, Outs{out(2, 20, false)});
  ASSERT_NE(s.alarmOutPanel().alarmOutView, nullptr);
  EXPECT_EQ(s.alarmOutPanel().alarmOutView->geometry(), QRect(0, 844 - 270 - 34, 390, 270 + 34));
  // Landscape on a notched screen: 44 points off each side, 21 at the bottom.
  zqSetVideoLandScreen(true);
  s.resize(844, 390);
  s.alarmOutPanel().reloadRotationAlarmOutView();
  EXPECT_EQ(s.alarmOutPanel().alarmOutBgView->geometry(), QRect(0, 0, 844, 390));
  // In numbers: x 44, top 99, width 756 and height 291.
  EXPECT_EQ(s.alarmOutPanel().alarmOutView->geometry(),
            QRect(44, 390 - 270 - 21, 844 - 88, 270 + 21));
  // The button ends at 270, so the 21 points added at the bottom stay below it. Its width follows
  // the narrowed panel.
  EXPECT_EQ(s.alarmOutPanel().cancelButton->geometry(), QRect(0, 225, 844 - 88, 45));
  // The orientation flag is process-wide and would otherwise change the layout in later tests.
  zqSetVideoLandScreen(false);
}

TEST_F(LiveAlarmOutTest, AFailedQueryOpensNoPanel) {
  Device d = addLanDevice(3);
  // The press passes its checks and the query is made, but without an answer no background may be
  // left over the screen.
  ZQLiveViewController &s = openOn(d, std::nullopt);
  EXPECT_EQ(s.alarmOutPanel().alarmOutBgView, nullptr);
}

}  // namespace
