// The alarm outputs screen offscreen, read back from its widgets: the
// grouped list's sections, folding and scrolling, the flat list of a
// channel share, the rows' labels and bottom lines, the recorders' writes
// off the main thread under the loading indicator with a failure turned
// back, a camera's switch without network, and the no-content word.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <optional>
#include <thread>

#include "app/alarm/screens/alarm_screens.h"
#include "app/alarm/screens/zq_alarm_out_view_controller.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Device = ZQAlarmOutViewController::Device;
using Channel = ZQAlarmOutViewController::Channel;

Device outScreenDevice(int dvrType, const char *sdk) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = 77;
  l->deviceName = "NVR";
  l->DVRType = dvrType;
  d->setLocalDeviceInfo(l);
  d->setSdkType(sdk);
  return d;
}

ZQAlarmOutBean outScreenBean(int32_t chlIndex, int32_t deviceType = 0, bool on = false) {
  ZQAlarmOutBean b;
  b.chlIndex = chlIndex;
  b.deviceType = deviceType;
  b.isActive = on;
  return b;
}

class AlarmOutScreenTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerAlarmScreens();
    platform::ui::Animations::setInstant(true);
    ZQAlarmOutViewController::Services s;
    s.channelList = [this](const std::string &) { return channels; };
    s.writeSDK3 = [this](const Device &, int32_t channel, const ZQAlarmOutBean &b) {
      record("SDK3", channel, b);
      return answer;
    };
    s.writeSDK2 = [this](const Device &, const ZQAlarmOutBean &b) {
      record("SDK2", b.deviceType, b);
      return answer;
    };
    ZQAlarmOutViewController::installServices(s);
    ZQAlarmOutTableViewCell::Services cell;
    cell.reaches = [this](const Device &) { return network != 0; };
    cell.configureOutput = [this](const Device &, int32_t id, int32_t mode,
                                  std::function<void(int64_t, const nlohmann::json &)> done) {
      cameraSent.push_back({id, mode});
      if (cameraCode) done(*cameraCode, nlohmann::json::object());
    };
    ZQAlarmOutTableViewCell::installServices(cell);
    nav = new ZQBaseNavigationController;
    nav->resize(390, 844);
    nav->pushViewController(new ZQStubViewController("root"), false);
    nav->show();
  }
  void TearDown() override {
    delete nav;
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
    ZQAlarmOutViewController::installServices({});
    ZQAlarmOutTableViewCell::installServices({});
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }
  void record(const char *path, int32_t key, const ZQAlarmOutBean &b) {
    std::lock_guard<std::mutex> lock(mutex);
    writes.push_back({path, key, b.isActive});
    offMain = offMain && std::this_thread::get_id() != mainThread;
  }
  void addChannel(int32_t index, const char *name) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    auto d = std::make_shared<ZQChannelDetailInfoBean>();
    d->setChannelIndex(index);
    d->setChannelName(name);
    c->setChannelDetailInfo(d);
    channels.push_back(c);
  }
  // Opened as the device list opens it: with the device and the list as
  // its input, pushed.
  ZQAlarmOutViewController *open(const Device &device, const std::vector<ZQAlarmOutBean> &outs) {
    auto *screen = dynamic_cast<ZQAlarmOutViewController *>(ZQOpen(ZQAlarmOutInput{device, outs}));
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    platform::ui::pumpFor(0.02);
    return screen;
  }
  ZQAlarmOutTableViewCell *row(ZQAlarmOutViewController *s, int section, int r) {
    return dynamic_cast<ZQAlarmOutTableViewCell *>(
        s->alarmOutTableView->cellForRowAtIndexPath({section, r}));
  }
  ZQAlarmOutHeaderView *header(ZQAlarmOutViewController *s, int section) {
    for (auto *h : s->alarmOutTableView->findChildren<ZQAlarmOutHeaderView *>())
      if (h->section == section) return h;
    return nullptr;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  int hudCalls(QMTKHudState state) {
    int n = 0;
    for (const auto &call : presenter->calls())
      if (call.what == "hud" && call.kind == static_cast<int>(state)) ++n;
    return n;
  }
  // Taps a row's switch; for a recorder, waits for the write to come back.
  void tapSwitch(ZQAlarmOutTableViewCell *cell, bool waitForWrite) {
    const int before = hudCalls(QMTKHudState::Hidden);
    cell->alarmOutSwitch->click();
    if (waitForWrite) {
      ASSERT_TRUE(
          platform::ui::pumpUntil([&] { return hudCalls(QMTKHudState::Hidden) > before; }, 10));
    }
  }

  struct Write {
    std::string path;
    int32_t key;
    bool on;
    bool operator==(const Write &o) const { return path == o.path && key == o.key && on == o.on; }
  };
  ZQBaseNavigationController *nav = nullptr;
  std::vector<Channel> channels;
  std::mutex mutex;
  std::vector<Write> writes;
  std::atomic<bool> offMain{true};
  std::thread::id mainThread = std::this_thread::get_id();
  bool answer = true;
  int network = 2;
  std::vector<std::pair<int32_t, int32_t>> cameraSent;
  std::optional<int64_t> cameraCode;
};

TEST_F(AlarmOutScreenTest, ARecorderShowsItsOwnAndItsChannelsSectionsFoldedUnderItsName) {
  addChannel(1, "门口");
  addChannel(2, "院子");
  auto *s =
      open(outScreenDevice(1, "SDK3"), {outScreenBean(0), outScreenBean(1), outScreenBean(2)});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->titleLabel->text(), "NVR");
  ASSERT_EQ(s->alarmOutTableView->numberOfSections(), 3);
  for (int sec = 0; sec < 3; ++sec) EXPECT_EQ(s->alarmOutTableView->numberOfRowsInSection(sec), 0);
  ASSERT_NE(header(s, 0), nullptr);
  EXPECT_EQ(header(s, 0)->deviceNameLabel->text(), "NVR");
  EXPECT_EQ(header(s, 2)->deviceNameLabel->text(), "NVR-院子");
  EXPECT_EQ(header(s, 2)->iconImageView->property("iconName").toString(), "通道");
  EXPECT_EQ(header(s, 1)->arrowImageView->property("imageName").toString(), "fold_two");
  EXPECT_EQ(s->heightForHeaderInSection(s->alarmOutTableView, 0), 50);
}

TEST_F(AlarmOutScreenTest, AnEmptyListSaysSoAndAnOutputOfAnUnlistedChannelIsUnderTheRecorder) {
  addChannel(1, "门口");
  struct Case {
    const char *what;
    int dvrType;
    std::vector<ZQAlarmOutBean> outs;
    int sections;
    bool saysEmpty;
  } cases[] = {
      {"a recorder without outputs", 1, {}, 0, true},
      {"a camera without outputs", 0, {}, 0, true},
      {"a recorder's output on channel 2", 1, {outScreenBean(2)}, 1, false},
  };
  for (const Case &c : cases) {
    auto *s = open(outScreenDevice(c.dvrType, "SDK3"), c.outs);
    ASSERT_NE(s, nullptr) << c.what;
    EXPECT_EQ(s->alarmOutTableView->numberOfSections(), c.sections) << c.what;
    auto *word = s->findChild<QLabel *>("noContentLabel");
    EXPECT_EQ(word && word->isVisibleTo(s), c.saysEmpty) << c.what;
    if (c.saysEmpty && word) {
      EXPECT_EQ(word->text(), "暂无告警输出") << c.what;
    }
    if (!c.saysEmpty) {
      ASSERT_NE(header(s, 0), nullptr) << c.what;
      EXPECT_EQ(header(s, 0)->deviceNameLabel->text(), "NVR") << c.what;
    }
    nav->popViewControllerAnimated(false);
    platform::ui::pumpFor(0.02);
  }
}

TEST_F(AlarmOutScreenTest, ATapOnAHeaderUnfoldsItsRowsToTheTopAndAnotherFoldsToFiftyEight) {
  std::vector<ZQAlarmOutBean> outs;
  for (int c = 1; c <= 12; ++c) {
    addChannel(c, "通道");
    outs.push_back(outScreenBean(c));
    outs.push_back(outScreenBean(c));
  }
  nav->resize(390, 400);
  auto *s = open(outScreenDevice(1, "SDK2"), outs);  // no outputs of type 16
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->alarmOutTableView->numberOfSections(), 12);
  QTest::mouseClick(header(s, 5)->selectButton, Qt::LeftButton);
  ASSERT_EQ(s->alarmOutTableView->numberOfRowsInSection(5), 2);
  QScrollBar *bar = s->alarmOutTableView->verticalScrollBar();
  EXPECT_EQ(bar->value(), s->alarmOutTableView->rectForRowAtIndexPath({5, 0}).top());
  EXPECT_GT(bar->value(), 5 * 58);
  ASSERT_NE(row(s, 5, 1), nullptr);
  EXPECT_EQ(row(s, 5, 0)->alarmOutNameLabel->text(), "告警输出1");
  EXPECT_EQ(row(s, 5, 1)->alarmOutNameLabel->text(), "告警输出2");
  EXPECT_FALSE(row(s, 5, 0)->imageViewSeparteBottom->isVisibleTo(row(s, 5, 0)));
  EXPECT_TRUE(row(s, 5, 1)->imageViewSeparteBottom->isVisibleTo(row(s, 5, 1)));
  EXPECT_EQ(header(s, 5)->arrowImageView->property("imageName").toString(), "unfold_two");

  // Folded again, the table shows the point 5 × 58 at its top edge.
  QTest::mouseClick(header(s, 5)->selectButton, Qt::LeftButton);
  EXPECT_EQ(s->alarmOutTableView->numberOfRowsInSection(5), 0);
  EXPECT_EQ(bar->value(), 5 * 58);
  EXPECT_EQ(header(s, 5)->arrowImageView->property("imageName").toString(), "fold_two");
}

TEST_F(AlarmOutScreenTest, AChannelShareIsOneFlatSectionOfItsChannelsOutputs) {
  addChannel(3, "门口");
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceName = "NVR";
  cloud->DVRType = 1;
  device->setCloudDeviceInfo(cloud);
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = 3;
  device->setShareDeviceInfo(share);
  device->setSdkType("SDK3");
  auto *s = open(device, {outScreenBean(0), outScreenBean(3), outScreenBean(5), outScreenBean(3)});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->alarmOutTableView->numberOfSections(), 1);
  EXPECT_EQ(s->alarmOutTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(header(s, 0), nullptr);
  EXPECT_EQ(s->heightForHeaderInSection(s->alarmOutTableView, 0), 0);
  ASSERT_NE(row(s, 0, 1), nullptr);
  EXPECT_TRUE(row(s, 0, 1)->imageViewSeparteBottom->isVisibleTo(row(s, 0, 1)));
  tapSwitch(row(s, 0, 0), true);
  EXPECT_EQ(writes, (std::vector<Write>{{"SDK3", 3, true}}));
}

TEST_F(AlarmOutScreenTest, RecorderSwitchesAreWrittenOffTheMainThreadAndAFailureTurnsBack) {
  struct Case {
    const char *sdk;
    bool answer;
    Write write;
    bool after;
    std::vector<std::string> toasts;
  } cases[] = {
      {"SDK3", true, {"SDK3", 0, true}, true, {}},
      {"SDK2", true, {"SDK2", 16, true}, true, {}},
      {"SDK3", false, {"SDK3", 0, true}, false, {"通用错误"}},
      {"SDK2", false, {"SDK2", 16, true}, false, {"通用错误"}},
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    writes.clear();
    offMain = true;
    answer = c.answer;
    auto *s = open(outScreenDevice(1, c.sdk), {outScreenBean(0, 16)});
    ASSERT_NE(s, nullptr);
    s->headerViewActionWithSection(0);
    ZQAlarmOutTableViewCell *cell = row(s, 0, 0);
    ASSERT_NE(cell, nullptr) << c.sdk;
    tapSwitch(cell, true);
    EXPECT_EQ(writes, std::vector<Write>{c.write}) << c.sdk;
    EXPECT_TRUE(offMain.load());
    EXPECT_EQ(hudCalls(QMTKHudState::Loading), 1);
    EXPECT_EQ(cell->alarmOutSwitch->isOn(), c.after);
    EXPECT_EQ(s->model().alarmOutArray[0]->isActive, c.after);
    EXPECT_EQ(toasts(), c.toasts);
  }
}

TEST_F(AlarmOutScreenTest, ACameraWithoutNetworkSendsNothingAndKeepsItsSwitch) {
  addChannel(1, "门口");
  network = 0;
  auto *s = open(outScreenDevice(0, "SDK3"), {outScreenBean(1, 0, true)});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->alarmOutTableView->numberOfRowsInSection(0), 1);
  tapSwitch(row(s, 0, 0), false);
  platform::mainQueue()->drain();
  EXPECT_TRUE(cameraSent.empty());
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(row(s, 0, 0)->alarmOutSwitch->isOn());
  EXPECT_TRUE(s->model().alarmOutArray[0]->isActive);
  EXPECT_EQ(toasts(), std::vector<std::string>{"当前网络不可用"});
}

TEST_F(AlarmOutScreenTest, ACameraOutputSwitchedOnStaysOnWhenARotationReloadsTheRows) {
  cameraCode = 0;
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  auto *s = open(outScreenDevice(0, "SDK2"), {outScreenBean(1, 0, false)});
  ASSERT_NE(s, nullptr);
  tapSwitch(row(s, 0, 0), true);
  EXPECT_EQ(cameraSent, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
  EXPECT_TRUE(s->model().alarmOutArray[0]->isActive);

  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  nav->resize(844, 390);
  platform::ui::pumpFor(0.02);
  EXPECT_TRUE(s->isLandScreen);
  ASSERT_NE(row(s, 0, 0), nullptr);
  EXPECT_TRUE(row(s, 0, 0)->isLandScreen);
  EXPECT_TRUE(row(s, 0, 0)->alarmOutSwitch->isOn());
  EXPECT_TRUE(toasts().empty());
}

// The outputs are a plain list: turned to landscape it keeps the themed
// bar, not the see-through dark one drawn over live video.
TEST_F(AlarmOutScreenTest, TheBarKeepsTheThemesColourInPortraitAndInLandscape) {
  auto *s = open(outScreenDevice(0, "SDK2"), {outScreenBean(1, 0, false)});
  ASSERT_NE(s, nullptr);
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  for (const auto o :
       {platform::ui::Orientation::Portrait, platform::ui::Orientation::LandscapeRight}) {
    const bool landscape = o != platform::ui::Orientation::Portrait;
    platform::ui::ScreenMetrics::setStatusBarOrientation(o);
    nav->resize(landscape ? QSize(844, 390) : QSize(390, 844));
    platform::ui::pumpFor(0.02);
    ASSERT_EQ(s->isLandScreen, landscape);
    const QImage bar = s->headView->grab().toImage();
    EXPECT_EQ(bar.pixelColor(bar.width() / 4, 10).name().toStdString(), theme.name().toStdString())
        << landscape;
  }
}

}  // namespace
