// The channel chooser read back offscreen: the recorder first and its
// channels after, offline texts and colours, what a tap opens, the refresh
// and the landscape insets of a notched phone.

#include "app/share/screens/zq_share_channels_choose_view_controller.h"

#include <QLabel>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"

namespace {

class ShareChannelsChoose : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    ZQShareChannelsChooseViewController::Services s;
    // Copies the fixture's list at the time of the call, so a test can change `channels` after
    // opening and the next read sees it. The device id is ignored.
    s.channelList = [this](const std::string &) { return channels; };
    s.refreshDevice = [this](const auto &, std::function<void()> done) {
      ++refreshes;
      // Answers inside the call itself, the earliest moment a caller of refreshDevice has to cope
      // with.
      done();
    };
    ZQShareChannelsChooseViewController::setServicesForTests(s);
    // Channel indexes run from 1 to 16, and i == 3 makes CH4 the only offline one. With the
    // recorder at row 0, a channel's index equals its row.
    for (int i = 0; i < 16; ++i) channels.push_back(channel(i + 1, i != 3));
  }
  void TearDown() override {
    // The navigation goes first, while the fakes its screens may call are still installed.
    nav.reset();
    ZQShareChannelsChooseViewController::setServicesForTests(std::nullopt);
    BaseScreensTest::TearDown();
  }
  static ZQShareChannelsChooseModel::Channel channel(int index, bool online) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setPermission(-1);
    c->channelDetailInfo()->setChannelIndex(index);
    c->channelDetailInfo()->setChannelName("CH" + std::to_string(index));
    c->channelDetailInfo()->setStatusCode(online ? 1 : 0);
    return c;
  }
  static ZQShareChannelsChooseModel::Device recorder(bool online, int dvr = 1) {
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->deviceName = "Gate";
    cloud->deviceJqName = "jq-1";
    cloud->keepLivingState = online ? "true" : "false";
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(cloud);
    d->setDVRType(dvr);
    return d;
  }
  // Pushes a plain root below the chooser, so the stack holds two screens before a tap. A second
  // call in one test replaces the earlier navigation; the short pump lets the layout run before
  // anything is read.
  ZQShareChannelsChooseViewController *open(ZQShareChannelsChooseModel::Device device) {
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 667);
    nav->pushViewController(new ZQBaseViewController, false);
    auto *screen = new ZQShareChannelsChooseViewController;
    screen->openWith(ZQShareChannelsChooseInput{device});
    nav->pushViewController(screen, false);
    nav->show();
    platform::ui::pumpFor(0.05);
    return screen;
  }
  // The visible rows' shown name labels, top to bottom.
  static std::vector<std::string> names(ZQShareChannelsChooseViewController *screen) {
    // Pairs each text with its cell's y, so sorting gives the order on screen whatever order
    // visibleCells returns.
    std::vector<std::pair<int, std::string>> found;
    for (auto *cell : screen->channelsChooseTable->visibleCells()) {
      for (const char *n : {"deviceName", "channelName"}) {
        auto *l = cell->findChild<QLabel *>(n);
        // A cell carries both labels and hides the one that does not apply; isHidden reads that
        // label's own flag.
        if (l && !l->isHidden()) found.emplace_back(cell->y(), l->text().toStdString());
      }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto &f : found) out.push_back(f.second);
    return out;
  }

  ZQShareChannelsChooseViewController::Channels channels;
  int refreshes = 0;
  std::unique_ptr<ZQBaseNavigationController> nav;
};

TEST_F(ShareChannelsChoose, TheRecorderComesFirstThenItsChannels) {
  auto *screen = open(recorder(true));
  EXPECT_EQ(screen->model().rowCount(), 17);
  const auto shown = names(screen);
  // Only rows on screen are listed, so the test asks for a lower bound, not for 17, and stops here
  // before indexing too far.
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(shown[0], "Gate");
  EXPECT_EQ(shown[1], "CH1");
  EXPECT_EQ(screen->model().row(0).typeText, "类型:NVR");
  EXPECT_EQ(screen->model().row(0).picture, "云设备");
  EXPECT_FALSE(screen->model().row(0).offlineShown);
  // Row 4 is CH4, the channel the fixture made offline.
  EXPECT_TRUE(screen->model().row(4).offlineShown);
  EXPECT_EQ(screen->model().row(4).nameColour, ZQKitPalette::kFaint);
  EXPECT_EQ(screen->model().row(1).nameColour, ZQKitPalette::kBlack);
  // Each row's pictures are drawn, though the app ships no picture files:
  // the device's kind, a channel's thumbnail before it has one, the arrow.
  int rows = 0;
  for (auto *cell : screen->channelsChooseTable->visibleCells()) {
    const bool device = !cell->findChild<QLabel *>("deviceName")->isHidden();
    for (const char *n : {device ? "deviceTypePicture" : "channelThumbnail", "rightArrow"}) {
      const QLabel *l = cell->findChild<QLabel *>(n);
      ASSERT_TRUE(l) << n;
      EXPECT_FALSE(l->pixmap().isNull()) << n;
      // An empty text beside a real pixmap shows that the label did not fall back to words in
      // place of the picture.
      EXPECT_EQ(l->text(), "") << n;
    }
    ++rows;
  }
  EXPECT_GE(rows, 5);
}

TEST_F(ShareChannelsChoose, AnOfflineRecorderGreysEveryRow) {
  // Fifteen of the channels still report status 1, so the rows below can only turn offline because
  // the recorder is. DVR type 5 gives the unknown type text, where type 1 gave NVR.
  auto *screen = open(recorder(false, 5));
  const auto device = screen->model().row(0);
  EXPECT_EQ(device.typeText, "类型:未知");
  EXPECT_EQ(device.nameColour, ZQKitPalette::kFaint);
  EXPECT_EQ(device.typeColour, ZQKitPalette::kFaint);
  EXPECT_EQ(device.picture, "云设备灰");
  for (int n = 0; n < screen->model().rowCount(); ++n)
    EXPECT_TRUE(screen->model().row(n).offlineShown) << n;
}

TEST_F(ShareChannelsChoose, ATapOpensTheShareScreenForTheDeviceOrTheChannel) {
  // Channel 0 stands for no channel in the input: row 0 shares the whole recorder, row 4 the
  // channel with index 4.
  const struct {
    int row;
    ZQShareTarget type;
    int channel;
  } cases[] = {{0, ZQShareTarget::Device, 0}, {4, ZQShareTarget::Channel, 4}};
  for (const auto &c : cases) {
    auto *screen = open(recorder(true));
    screen->didSelectRowAtIndexPath(screen->channelsChooseTable, {0, c.row});
    platform::ui::pumpFor(0.05);
    // Root, chooser and share screen.
    ASSERT_EQ(nav->viewControllers().size(), 3);
    auto *top = nav->viewControllers().back();
    EXPECT_EQ(top->objectName().toStdString(), "ZQShareDeviceViewController");
    const auto *input = zqInputOf<ZQShareDeviceInput>(top);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->mode, ZQShareMode::New);
    EXPECT_EQ(input->target, c.type);
    const auto channel = input->channel;
    EXPECT_EQ(channel ? channel->channelDetailInfo()->channelIndex() : 0, c.channel);
  }
}

TEST_F(ShareChannelsChoose, RefreshRebuildsTheRowsFromTheChannelStore) {
  auto *screen = open(recorder(true));
  // Shrinks the store behind an open screen; the model follows only through the refresh, going
  // from 17 rows to 3.
  channels.resize(2);
  screen->headerRereshing();
  // The refresh answers at once, but the rebuild may still be queued for the main queue, so the
  // queue is run until the flag drops.
  platform::mainQueue()->runUntil([screen] { return !screen->isRefreshing; }, 10);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(screen->model().rowCount(), 3);
  EXPECT_EQ(names(screen), (std::vector<std::string>{"Gate", "CH1", "CH2"}));
}

TEST_F(ShareChannelsChoose, NotchedLandscapeMovesPicturesInAndArrowsOut) {
  using platform::ui::ScreenMetrics;
  // The pixel size is three times 390 x 844, the size used below. Both metrics are set before the
  // screen opens.
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  auto *screen = open(recorder(true));
  // Turns the window after the first layout, so the insets must also come out right on a relayout.
  nav->resize(844, 390);
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(screen->landScreenSideSpace, 44);
  // 64 for the bar above and 21 below leave 305 of the 390 pixels.
  EXPECT_EQ(screen->channelsChooseBgView->geometry(), QRect(0, 64, 844, 390 - 64 - 21));
  auto *first = screen->channelsChooseTable->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  auto *picture = first->findChild<QLabel *>("deviceTypePicture");
  auto *arrow = first->findChild<QLabel *>("rightArrow");
  ASSERT_TRUE(picture && arrow);
  // 15 plus the side space of 44.
  EXPECT_EQ(picture->x(), 59);
  // The same 44 comes off the right side, which puts the arrow at 774.
  EXPECT_EQ(arrow->x(), 844 - 26 - 44);
}

}  // namespace
