// The live screen's page playing and render loop, offscreen: the render and
// one-second timers run on a manual clock, pictures are put into the pane
// records as the stream callbacks leave them, and the covers, labels and
// buttons of the pane views are read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_fish_eye_picture.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_pane_bell.h"
#include "app/live/zq_live_screen_play.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

using live_view_test::Cell;
using live_view_test::Cells;
using live_view_test::Channels;
using live_view_test::Device;

constexpr double kTick = 1.0 / 48;

class LivePlay : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    platform::Clock::install(clock_);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    channels_.setChannelInfoList({});
    ZQChannelInfoManger::setShareInstance(&channels_);
    platform::Application::shared().reset();
  }
  void TearDown() override {
    LiveViewTest::TearDown();
    ZQChannelInfoManger::setShareInstance(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::Clock::install(nullptr);
    platform::Application::shared().reset();
  }

  // A playing screen of `panes` panes holding `count` online channels of
  // one LAN device; `loggedIn` gives the device an SDK login.
  ZQLiveViewController &playing(uint64_t panes, int count, bool loggedIn = true,
                                Device device = nullptr) {
    if (!device) device = addLanDevice(1);
    if (loggedIn) device->setUserId(5);
    device_ = device;
    Channels list;
    for (int i = 0; i < count; ++i) {
      auto c = channel(device->deviceId(), i + 1);
      c->channelDetailInfo()->setChannelName("CH " + std::to_string(i + 1));
      c->channelDetailInfo()->setStatusCode(1);
      list.push_back(c);
    }
    channels_.addChannelInfoList(list);
    ZQLiveViewController &screen = makeScreen({600, 800});
    screen.liveModel = zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(panes));
    screen.liveModel->addLiveCellListWithChannelInfoList(list, false);
    screen.screenState().setPaneCount(panes);
    screen.screenState().setPreviousPaneCount(screen.screenState().paneCount());
    screen.reloadAllView();
    // The hook holds the counts, not the fixture: a stop queued on a
    // global queue as the screen closes may run after the test.
    screen.pagePanel().pageStreamsForTests = [counts = counts_](bool start) {
      ++(start ? counts->starts : counts->stops);
    };
    screen.renderPanel().streamDiagnosisForTests = [](const Cell &) { return std::string(); };
    screen.pagePanel().playCurrentPage();
    platform::mainQueue()->drain();
    return screen;
  }

  Cells page() { return screen_->liveModel->getCurrentPageCellList(); }
  // The panes that hold a channel, in page order.
  Cells bound() {
    Cells out;
    for (const Cell &pane : page())
      if (pane->cellStatus.load() != 0) out.push_back(pane);
    return out;
  }
  ZQLiveCollectionViewCell *view(int64_t item) {
    return screen_->layoutPanel().collectionView->cellForItem(item);
  }
  // The global queue's work done, then what it handed to the main queue.
  static void settle() {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
  }
  // Ticks of the render timer (the one-second timers run on meanwhile).
  void ticks(int n) { platform::mainQueue()->advanceClock(*clock_, (n + 0.5) * kTick); }
  void seconds(double s) { platform::mainQueue()->advanceClock(*clock_, s); }

  // As a stream callback leaves a picture: in the planes, marked, the
  // drawing's bell rung.
  static void picture(const Cell &pane, int width, int height) {
    static const std::vector<uint8_t> grey(1920 * 1080 * 3 / 2, 0x80);
    picture(pane, grey, width, height);
  }
  static void picture(const Cell &pane, const std::vector<uint8_t> &yuv, int width, int height) {
    zq_pane_pictures::fill(*pane, yuv, width, height);
    pane->hasVideoData = true;
    zq_live::ZQLivePaneBell::shared().ring();
  }
  // Every pane of the page plays: a picture drawn and its covers' ticks
  // due.
  void playAll() {
    for (const Cell &pane : bound()) picture(pane, 64, 36);
    ticks(zq_live::kLiveCoverTicks + 1);
  }
  static std::string text(const char *key) { return platform::Localizer::localizedString(key); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  ZQChannelInfoManger channels_;
  Device device_;
  struct StreamCounts {
    std::atomic<int> starts{0}, stops{0};
  };
  std::shared_ptr<StreamCounts> counts_ = std::make_shared<StreamCounts>();
  std::atomic<int> &starts_ = counts_->starts;
  std::atomic<int> &stops_ = counts_->stops;
};

TEST_F(LivePlay, PlayingStartsThePageAndKeepsThePhoneAwake) {
  ZQLiveViewController &screen = playing(4, 2);
  settle();
  EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());
  EXPECT_EQ(starts_.load(), 1);
  EXPECT_TRUE(screen.pagePanel().isPlaying);
  for (auto *timer : {&screen.pagePanel().playTimer, &screen.pagePanel().frameDataTimer,
                      &screen.pagePanel().rateTimer})
    ASSERT_TRUE(*timer && (*timer)->isValid());
  EXPECT_DOUBLE_EQ(screen.pagePanel().playTimer->interval(), kTick);

  // Stopped and at once played again: the later play keeps its render timer.
  screen.pagePanel().stopCurrentPage();
  EXPECT_FALSE(platform::Application::shared().isIdleTimerDisabled());
  screen.pagePanel().playCurrentPage();
  settle();
  EXPECT_EQ(stops_.load(), 1);
  EXPECT_EQ(starts_.load(), 2);
  ASSERT_TRUE(screen.pagePanel().playTimer && screen.pagePanel().playTimer->isValid());

  screen.pagePanel().stopCurrentPage();
  settle();
  EXPECT_FALSE(screen.pagePanel().playTimer);
  // The one-second timers stay until the screen disappears.
  EXPECT_TRUE(screen.pagePanel().frameDataTimer->isValid());
}

// The add screen's 开始预览 puts the live screen up, then hands it the new
// device's channels: a screen on show starts them, one stopped leaves them
// to its next play.
TEST_F(LivePlay, ChannelsHandedToAScreenOnShowStartThere) {
  ZQLiveViewController &screen = playing(4, 0);
  settle();
  ASSERT_EQ(starts_.load(), 1);
  Channels list;
  for (int i = 0; i < 2; ++i) list.push_back(channel(device_->deviceId(), i + 1));
  screen.addChannelInfoList(list);
  settle();
  EXPECT_EQ(starts_.load(), 2);
  EXPECT_EQ(bound().size(), 2u);

  screen.pagePanel().stopCurrentPage();
  settle();
  screen.addChannelInfoList({channel(device_->deviceId(), 3)});
  settle();
  EXPECT_EQ(starts_.load(), 2);
}

TEST_F(LivePlay, APaneWithoutLoginShowsOfflineOnlyWhenItsCounterIsDue) {
  struct Case {
    const char *what;
    int32_t counter;
    int quiet;  // ticks that still show nothing
    bool cdnDemo;
  };
  const Case cases[] = {{"counted from 0", 0, 145, false},
                        {"counted from -1296", -1296, 1441, false},
                        {"content-delivery demo", 0, 1441, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQLiveViewController &screen = playing(4, 1, false, addLanDevice(1, c.cdnDemo, c.cdnDemo));
    page()[0]->channelInfo->previewInfoBean()->setLoadingTimeOutCnt(c.counter);
    ticks(c.quiet);
    EXPECT_EQ(screen.paneReports()[0].errorText, "");
    EXPECT_TRUE(view(0)->coverView3->isHidden());
    ticks(1);
    const std::string offline = app::ZQCodeManager::errorStringByCode(101200, 1);
    EXPECT_EQ(screen.paneReports()[0].errorText, c.cdnDemo ? "" : offline);
    EXPECT_EQ(view(0)->coverView3->isHidden(), c.cdnDemo);
    TearDown();
    SetUp();
  }
}

// A stored device whose account refused its password, or is locked: its
// panes say what the refusal was (the tries left, the seconds to wait),
// not that the device is offline, even once its channels are listed away
// (the keep-alive counted the device away before its login was refused);
// a lock that is over says offline again.
TEST_F(LivePlay, APaneOfARefusedAccountSaysWhatTheRefusalWas) {
  const std::string offline = app::ZQCodeManager::errorStringByCode(101200, 1);
  const std::string wrong = app::ZQCodeManager::loginRefusalText(11211, 1, 3, -1);
  // A refusal with tries left says what the person can do about it.
  const std::string edit = "密码错误，请编辑设备修改密码";
  const int64_t now = ZQDeviceInfoManager::sharedInstance().uptimeNow();
  struct Case {
    const char *what;
    ZQLoginHold hold;
    std::string expected;     // "" : the text ends with "秒后再试"
    bool listedAway = false;  // its channels' stored records offline
  };
  const Case cases[] = {
      {"tries left", {11211, wrong, 0, 1}, edit},
      {"tries left, listed away", {11211, wrong, 0, 1}, edit, true},
      {"locked", {11211, "", now + 600, 1}, ""},
      {"locked, listed away", {11211, "", now + 600, 1}, "", true},
      {"the lock over", {11211, "", now - 1, 1}, offline},
      {"nothing held", {}, offline},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Device device = addLanDevice(1);
    device->setLoginHold(c.hold);
    ZQLiveViewController &screen = playing(4, 1, false, device);
    if (c.listedAway) page()[0]->channelInfo->channelDetailInfo()->setStatusCode(0);
    ticks(146);
    const std::string shown = screen.paneReports()[0].errorText;
    if (c.expected.empty()) {
      EXPECT_NE(shown.find("秒后再试"), std::string::npos) << shown;
      EXPECT_EQ(shown.rfind(app::ZQCodeManager::errorStringByCode(11211, 1), 0), 0u) << shown;
    } else {
      EXPECT_EQ(shown, c.expected);
    }
    EXPECT_FALSE(view(0)->coverView3->isHidden());
    if (c.listedAway) {
      EXPECT_TRUE(view(0)->deviceOffLineLabel->isHidden());
    }
    TearDown();
    SetUp();
  }
}

// While the panes load, an offline channel's pane says 离线 alone, without
// the spinner and "连接中0%" of the panes that connect.
TEST_F(LivePlay, AnOfflineChannelSaysSoAloneWhileThePanesLoad) {
  playing(4, 2, false);
  const Cells panes = page();
  const int64_t off = std::find(panes.begin(), panes.end(), bound()[1]) - panes.begin();
  const int64_t on = std::find(panes.begin(), panes.end(), bound()[0]) - panes.begin();
  panes[off]->channelInfo->channelDetailInfo()->setStatusCode(0);
  ticks(10);
  EXPECT_FALSE(view(off)->deviceOffLineLabel->isHidden());
  EXPECT_TRUE(view(off)->percentageLable->isHidden());
  EXPECT_TRUE(view(off)->indicatorView->isHidden());
  EXPECT_TRUE(view(on)->deviceOffLineLabel->isHidden());
  EXPECT_FALSE(view(on)->percentageLable->isHidden());
}

TEST_F(LivePlay, AnOfflineChannelShowsItsLabelRatherThanAMessage) {
  ZQLiveViewController &screen = playing(4, 2, false);
  const Cells panes = page();
  const int64_t off = std::find(panes.begin(), panes.end(), bound()[1]) - panes.begin();
  panes[off]->channelInfo->channelDetailInfo()->setStatusCode(0);
  ticks(146);
  const auto reports = screen.paneReports();
  EXPECT_NE(reports[0].errorText, "");
  EXPECT_EQ(reports[off].errorText, "");
  EXPECT_TRUE(view(0)->deviceOffLineLabel->isHidden());
  EXPECT_FALSE(view(off)->deviceOffLineLabel->isHidden());
  // Over the error cover the mark stands clear of its refresh button.
  ZQLiveCollectionViewCell *v = view(off);
  ASSERT_FALSE(v->coverView3->isHidden());
  const QRect refresh = v->refreshButton->geometry().translated(v->coverView3->pos());
  EXPECT_FALSE(v->deviceOffLineLabel->geometry().intersects(refresh))
      << v->deviceOffLineLabel->geometry().y() << " over " << refresh.y();
}

TEST_F(LivePlay, TheSelectedPaneIsLivingOnceItsCoversAreGone) {
  ZQLiveViewController &screen = playing(4, 1);
  EXPECT_FALSE(screen.pagePanel().isLiving());
  ASSERT_TRUE(screen.pagePanel().imageSettingViewAlert);
  EXPECT_FALSE(screen.pagePanel().imageSettingViewAlert->isHidden());
  EXPECT_TRUE(store_.imageSetAlertShow);
  picture(page()[0], 640, 360);
  ticks(1);
  // The first picture lifts the cover and takes the not-playing alert away.
  EXPECT_FALSE(store_.imageSetAlertShow);
  EXPECT_TRUE(screen.pagePanel().imageSettingViewAlert->isHidden());
  EXPECT_TRUE(screen.pagePanel().isLiving());
}

TEST_F(LivePlay, EachPictureIsCopiedOnceOnItsWayToThePane) {
  // The tick hands the pane's planes to its view. A view that is hidden
  // or draws the picture at its own size copies them: the only copy (a
  // GL renderer uploads them as they lie). A shown view that scales a
  // picture of even sides scales it straight from the pane's planes: no
  // copy at all.
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    ZQLiveViewController &screen = playing(4, 1);
    if (shown) {
      window_->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    const Cell pane = page()[0];
    struct Case {
      int width, height;
    } cases[] = {{640, 360}, {215, 176}, {1920, 1080}};
    int64_t drawn = 0;
    for (const Case &c : cases) {
      SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
      picture(pane, c.width, c.height);
      const int64_t before = zqPictureBytesCopied();
      ticks(1);
      ASSERT_EQ(screen.paneReports()[0].picturesDrawn, ++drawn);
      // Offscreen: the panes draw on the CPU.
      ZQPaneCpuView *cpu = view(0)->playerView->cpuView();
      ASSERT_NE(cpu, nullptr);
      const ZQPaneRect at = cpu->pictureRect();
      // Scaled straight only at even sides (215 is not).
      const bool scaled = shown && c.width % 2 == 0 && c.height % 2 == 0 &&
                          (at.width != c.width || at.height != c.height);
      const int64_t frame = scaled ? 0 : int64_t{c.width} * c.height * 3 / 2;
      EXPECT_EQ(zqPictureBytesCopied() - before, frame);
      EXPECT_EQ(cpu->keptScaledOnly(), scaled);
      EXPECT_EQ(cpu->videoW(), c.width);
      EXPECT_EQ(cpu->videoH(), c.height);
      // The same picture drawn again by a view's request: as before.
      const int64_t again = zqPictureBytesCopied();
      screen.renderPanel().updateLiveScreenYUVData();
      EXPECT_EQ(zqPictureBytesCopied() - again, frame);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(LivePlay, APaneShownScaledTakesItsPicturesScaledStraightFromTheDecoder) {
  // After a picture, each pane's tick asks for the next ones at the size its
  // view draws them; the decoder's next picture is then scaled straight
  // into the pane and handed to the view whole: none copied. The selected
  // pane (snapshots read its planes) and a zoomed one take them whole.
  ZQLiveViewController &screen = playing(4, 2);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  const Cell selected = screen.liveModel->getSelectLiveCell();
  ASSERT_NE(selected, nullptr);
  int64_t other = -1;
  for (size_t i = 0; i < page().size(); ++i)
    if (page()[i] != selected && page()[i]->cellStatus.load() != 0) other = static_cast<int64_t>(i);
  ASSERT_GE(other, 0);
  const Cell pane = page()[static_cast<size_t>(other)];
  std::vector<uint8_t> decoded(640 * 360 * 3 / 2);
  for (size_t i = 0; i < decoded.size(); ++i) decoded[i] = static_cast<uint8_t>(16 + i % 200);
  tagTALVEXPictureDataV30 d{};
  d.pucData[0] = decoded.data();
  d.pucData[1] = decoded.data() + 640 * 360;
  d.pucData[2] = decoded.data() + 640 * 360 * 5 / 4;
  d.dwLineSize[0] = 640;
  d.dwLineSize[1] = d.dwLineSize[2] = 320;
  d.dwPicWidth = 640;
  d.dwPicHeight = 360;
  // As the stream callback leaves a decoded picture.
  auto decode = [&d](const Cell &into) {
    std::lock_guard<std::mutex> hold(into->lock);
    into->picWith = 640;
    into->picHeight = 360;
    ZQFishEyePicture::adjustFishEyeBowlModel("false", d, into.get(), nullptr, true);
    into->hasVideoData = true;
    zq_live::ZQLivePaneBell::shared().ring();
  };
  for (const Cell &p : {pane, selected}) picture(p, 640, 360);
  ticks(1);
  ZQPaneCpuView *cpu = view(other)->playerView->cpuView();
  ASSERT_NE(cpu, nullptr);
  const int64_t drawn = screen.paneReports()[static_cast<size_t>(other)].picturesDrawn;
  const int shown = cpu->displayCount();
  for (const Cell &p : {pane, selected}) decode(p);
  EXPECT_FALSE(pane->planesHoldPicture());
  EXPECT_TRUE(selected->planesHoldPicture());
  const int64_t before = zqPictureBytesCopied();
  ticks(1);
  EXPECT_EQ(screen.paneReports()[static_cast<size_t>(other)].picturesDrawn, drawn + 1);
  EXPECT_EQ(cpu->displayCount(), shown + 1);
  EXPECT_TRUE(cpu->keptScaledOnly());
  EXPECT_FALSE(pane->scaledPicture().fresh);
  EXPECT_EQ(zqPictureBytesCopied() - before, 0);
  // A view's request to draw again finds nothing newer in the planes.
  screen.renderPanel().updateLiveScreenYUVData();
  EXPECT_EQ(cpu->displayCount(), shown + 1);
  // Zoomed: the picture kept scaled before the tick saw the zoom is left,
  // the next comes whole.
  view(other)->playerView->setCurrentScale(2);
  view(other)->playerView->setGlCenterPoint({0.5, 0.5});
  view(other)->playerView->applyZoom();
  decode(pane);
  ticks(1);
  EXPECT_EQ(cpu->displayCount(), shown + 1);
  decode(pane);
  EXPECT_TRUE(pane->planesHoldPicture());
  ticks(1);
  EXPECT_EQ(cpu->displayCount(), shown + 2);
}

namespace live_play_test {

// Whether the pane's rectangle of `shot` holds a picture: many colours, none
// of them most of the rectangle (a cover is its ground, with a few words
// and a button on it).
bool holdsAPicture(const QImage &shot, QRect r) {
  std::map<QRgb, int> colours;
  int samples = 0;
  r = r.intersected(shot.rect());
  for (int y = r.top() + 2; y < r.bottom() - 2; y += 3)
    for (int x = r.left() + 2; x < r.right() - 2; x += 3) {
      const QRgb c = shot.pixel(x, y);
      ++colours[qRgb(qRed(c) & 0xf0, qGreen(c) & 0xf0, qBlue(c) & 0xf0)];
      ++samples;
    }
  int most = 0;
  for (const auto &[colour, n] : colours) most = std::max(most, n);
  return colours.size() > 12 && most * 5 < samples * 4;
}

// What the window shows (its backing store, where a picture converted
// straight into the window lands), once its paints have run.
QImage onScreen(QWidget &window) {
  QApplication::processEvents();
  return window.screen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace live_play_test

// A pane with a cover shows the cover, whatever pictures its view is handed
// beneath it: the last picture of a stream that was cut, one handed again
// by a view's request, a late one of the stream before, at the size the
// pane had or at another; and once a restarted stream's first picture lifts
// the cover, that picture shows, never the one from before.
TEST_F(LivePlay, APaneWithACoverShowsTheCoverAndNoPictureBeneath) {
  const std::vector<uint8_t> before = zq_yuv_pictures::bars(352, 288);
  // The restarted stream: one flat colour, nothing like the bars.
  std::vector<uint8_t> after(352 * 288 * 3 / 2, 0x80);
  std::fill(after.begin(), after.begin() + 352 * 288, uint8_t{41});
  struct Case {
    const char *what;
    bool reconnecting;  // else the stream's start failed with a refusal
    bool lateFrame;     // a picture of the stream before comes under the cover
    bool askedAgain;    // a view asks for the pane's picture again
    bool resized;       // the pane changes size under the cover
  } cases[] = {{"reconnecting", true, false, false, false},
               {"reconnecting, at another size", true, false, false, true},
               {"reconnecting, drawn again", true, false, true, false},
               {"refused, drawn again at another size", false, false, true, true},
               {"refused, a late picture at another size", false, true, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQLiveViewController &screen = playing(4, 1);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    const Cell pane = page()[0];
    for (int i = 0; i < 3; ++i) {
      zq_pane_pictures::fill(*pane, before, 352, 288);
      pane->hasVideoData = true;
      ticks(1);
      live_play_test::onScreen(*window_);
    }
    const auto rectOf = [&] {
      return QRect(view(0)->mapTo(window_.get(), QPoint(0, 0)), view(0)->size());
    };
    ASSERT_TRUE(live_play_test::holdsAPicture(live_play_test::onScreen(*window_), rectOf()));
    // The stream is cut, or its start refused.
    if (c.reconnecting) {
      pane->restartAwaitsPicture = true;
      ticks(1);
    } else {
      pane->channelInfo->previewInfoBean()->setLastErrorCode(11201);
      pane->channelInfo->previewInfoBean()->setLoadingTimeOutCnt(1000);
      ticks(2);
    }
    ASSERT_FALSE(view(0)->coverView3->isHidden());
    if (c.resized) {
      window_->resize(window_->width() - 60, window_->height() - 40);
      screen.resize(window_->size());
      live_play_test::onScreen(*window_);
      ticks(1);
    }
    if (c.lateFrame) {
      zq_pane_pictures::fill(*pane, before, 352, 288);
      pane->hasVideoData = true;
      ticks(1);
    }
    if (c.askedAgain) screen.renderPanel().updateLiveScreenYUVData();
    EXPECT_FALSE(live_play_test::holdsAPicture(live_play_test::onScreen(*window_), rectOf()))
        << "the picture shows through the cover";
    EXPECT_FALSE(view(0)->coverView3->isHidden());
    if (c.reconnecting) {
      // The restarted stream's first picture: it shows, not the one from before.
      zq_pane_pictures::fill(*pane, after, 352, 288);
      pane->hasVideoData = true;
      ticks(2);
      const QImage now = live_play_test::onScreen(*window_);
      EXPECT_TRUE(view(0)->coverView3->isHidden());
      const QRect r = rectOf();
      const QRgb centre = now.pixel(r.center());
      EXPECT_LE(
          std::abs(qGreen(centre) - qGreen(now.pixel(r.left() + r.width() / 5, r.center().y()))), 4)
          << "the picture from before shows";
      EXPECT_FALSE(live_play_test::holdsAPicture(now, r.adjusted(4, 30, -4, -4)));
    }
    TearDown();
    SetUp();
  }
}

TEST_F(LivePlay, LoadingPercentageAndItsText) {
  struct Case {
    int32_t from, to;
    const char *key;
  };
  const Case cases[] = {{18, 18, "连接中"}, {19, 19, "启流中"}, {40, 40, "启流中"},
                        {41, 47, "解码中"}, {89, 95, "解码中"}, {90, 90, "解码中"},
                        {94, 95, "解码中"}};
  playing(4, 1);
  const auto preview = page()[0]->channelInfo->previewInfoBean();
  for (const Case &c : cases) {
    preview->setLiveCurrentPercentage(c.from);
    ticks(1);
    EXPECT_EQ(preview->liveCurrentPercentage(), c.to) << c.from;
    EXPECT_EQ(view(0)->percentageLable->text().toStdString(),
              text(c.key) + std::to_string(c.to) + "%")
        << c.from;
  }
}

TEST_F(LivePlay, AStreamStuckAt95GetsCode151AfterThirtySeconds) {
  for (int32_t earlier : {0, 7}) {
    playing(4, 1);
    const Cell pane = page()[0];
    const auto preview = pane->channelInfo->previewInfoBean();
    preview->setLiveCurrentPercentage(95);
    preview->setLastErrorCode(earlier);
    seconds(29.9);
    EXPECT_TRUE(pane->channelInfo->isPlayingLiveTimeOut());
    EXPECT_EQ(preview->lastErrorCode(), earlier);
    seconds(0.2);
    EXPECT_EQ(preview->lastErrorCode(), earlier ? earlier : 151);
    EXPECT_EQ(pane->channelInfo->streamState(), 4);
    ticks(1);
    EXPECT_EQ(screen_->paneReports()[0].errorText,
              app::ZQCodeManager::errorStringByCode(earlier ? earlier : 151, 0));
    TearDown();
    SetUp();
  }
}

TEST_F(LivePlay, FourSilentSecondsOfAPlayingPaneAskForTheRemindBar) {
  ZQLiveViewController &screen = playing(4, 1);
  const Cell pane = page()[0];
  pane->isPlaying = true;
  seconds(3.5);
  EXPECT_EQ(pane->frameCount.load(), 2);
  EXPECT_EQ(screen.renderPanel().stallRemindersAsked, 0);
  seconds(1);
  EXPECT_EQ(pane->frameCount.load(), 0);
  EXPECT_EQ(screen.renderPanel().stallRemindersAsked, 1);
  // A second with pictures raises the score again.
  pane->hasFrameData = true;
  seconds(1);
  EXPECT_EQ(pane->frameCount.load(), 1);
}

TEST_F(LivePlay, ABusyPaneIsSkippedAndTheOtherFifteenDraw) {
  ZQLiveViewController &screen = playing(16, 16);
  for (const Cell &pane : page()) picture(pane, 64, 36);
  const Cell busy = page()[5];
  {
    // The decoder side holds the pane's lock on its own thread.
    std::mutex m;
    std::condition_variable cv;
    bool held = false, done = false;
    std::thread decoder([&] {
      std::lock_guard<std::mutex> decoding(busy->lock);
      std::unique_lock<std::mutex> g(m);
      held = true;
      cv.notify_all();
      cv.wait(g, [&] { return done; });
    });
    {
      std::unique_lock<std::mutex> g(m);
      cv.wait(g, [&] { return held; });
    }
    ticks(1);
    {
      std::lock_guard<std::mutex> g(m);
      done = true;
    }
    cv.notify_all();
    decoder.join();
  }
  auto reports = screen.paneReports();
  ASSERT_EQ(reports.size(), 16u);
  std::set<std::string> names;
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].picturesDrawn, i == 5 ? 0 : 1) << i;
    names.insert(reports[i].channel);
  }
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(reports[0].channel, "CH 1");
  EXPECT_TRUE(busy->hasVideoData.load());
  EXPECT_TRUE(view(0)->coverView->isHidden());
  EXPECT_TRUE(page()[0]->isPlaying.load());
  ticks(1);
  EXPECT_EQ(screen.paneReports()[5].picturesDrawn, 1);
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 1);  // no new picture there
  EXPECT_GE(screen.paneReports()[5].firstPictureSeconds, 0);
  // Each report's rectangle is its pane's place in the screen.
  EXPECT_EQ(reports[1].rect.topLeft(), view(1)->mapTo(&screen, QPoint(0, 0)));
  EXPECT_EQ(reports[1].rect.size(), view(1)->size());
}

TEST_F(LivePlay, APortraitPictureOffersFullScreenAtOnePaneOnly) {
  for (uint64_t panes : {1u, 4u}) {
    playing(panes, 1);
    picture(page()[0], 720, 1280);
    ticks(1);
    EXPECT_EQ(view(0)->fullScreenButton->isHidden(), panes != 1) << panes;
    EXPECT_TRUE(screen_->layoutPanel().fullScreenButton->isHidden());
    // The picture keeps its shape: bars left and right.
    const QRect video = view(0)->playerView->geometry();
    EXPECT_NEAR(static_cast<double>(video.width()) / video.height(), 720.0 / 1280, 0.02) << panes;
    TearDown();
    SetUp();
  }
}

TEST_F(LivePlay, APictureLargerThanTheBufferIsNotCopied) {
  ZQLiveViewController &screen = playing(4, 1);
  const Cell pane = page()[0];
  {
    std::lock_guard<std::mutex> g(pane->lock);
    pane->picWith = 8192;  // 8192 x 4096 would run past the 18 MiB buffer
    pane->picHeight = 4096;
  }
  pane->hasVideoData = true;
  ticks(1);
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 0);
  EXPECT_FALSE(pane->hasVideoData.load());
  picture(pane, 1920, 1080);
  ticks(1);
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 1);
}

TEST_F(LivePlay, StreamNoticesFromSdkThreadsChangeTheRecordsOnTheMainQueue) {
  playing(4, 2);
  const Cell pane = bound()[1];
  int marker = 0;
  pane->channelInfo->previewInfoBean()->setStreamHandle1(&marker);
  const auto notice = [&](int32_t type) {
    platform::Notification n;
    n.userInfo.set("handle", platform::Value(std::to_string(reinterpret_cast<intptr_t>(&marker))));
    n.userInfo.set("alarmType", platform::Value(std::to_string(type)));
    std::thread sdk([&] { screen_->pagePanel().playerAlarmMessageNotification(n); });
    sdk.join();
  };
  notice(413);
  EXPECT_FALSE(pane->channelInfo->isNotFishEyeStream());  // not before the main queue runs
  platform::mainQueue()->drain();
  EXPECT_TRUE(pane->channelInfo->isNotFishEyeStream());
  EXPECT_FALSE(pane->channelInfo->isSupportFishEye());
  notice(412);
  platform::mainQueue()->drain();
  EXPECT_TRUE(pane->channelInfo->isSupportFishEye());
  // A fault status whose session the SDK does not know is ignored.
  notice(1544);
  platform::mainQueue()->drain();
  EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastErrorCode(), 0);
}

TEST_F(LivePlay, AtMostThreeBitRateQueriesRunAtOnce) {
  ZQLiveViewController &screen = playing(4, 1);
  screen.pagePanel().rateTimer->invalidate();
  page()[0]->channelInfo->previewInfoBean()->setLiveStreamTypePlaying(1);
  // The rate is told over a picture.
  picture(bound()[0], 64, 36);
  ticks(1);
  ASSERT_TRUE(view(0)->coverView->isHidden());
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> asked{0};
  screen.renderPanel().streamDiagnosisForTests = [&](const Cell &) {
    ++asked;
    std::unique_lock<std::mutex> g(m);
    cv.wait(g, [&] { return release; });
    return std::string("512Kbps");
  };
  for (int i = 0; i < 5; ++i) screen.renderPanel().updateRate();
  {
    std::lock_guard<std::mutex> g(m);
    release = true;
  }
  cv.notify_all();
  settle();
  EXPECT_EQ(asked.load(), 3);
  // The selected pane keeps its camera's name before the rate.
  EXPECT_EQ(view(0)->infoLabel->text().toStdString(),
            page()[0]->channelInfo->channelDetailInfo()->channelName() + "(" + text("高清") +
                ") 512Kbps");
  screen.renderPanel().updateRate();  // the finished queries made room again
  settle();
  EXPECT_EQ(asked.load(), 4);
  // An answer that comes back while the pane connects again is not told:
  // it would read as a stream still coming.
  view(0)->showConnecting("连接中");
  screen.renderPanel().streamDiagnosisForTests = [](const Cell &) {
    return std::string("256Kbps");
  };
  screen.renderPanel().updateRate();
  settle();
  EXPECT_EQ(view(0)->infoLabel->text().toStdString().find("Kbps"), std::string::npos)
      << view(0)->infoLabel->text().toStdString();
}

TEST_F(LivePlay, TheNoDevicePromptRemembersItsBoxAndLeadsToAdding) {
  ZQLiveViewController &screen = playing(4, 0);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  EXPECT_TRUE(screen.launchPanel().checkDeviceAlertViewShow());
  screen.launchPanel().showDeviceAlertView();
  ASSERT_TRUE(screen.launchPanel().deviceAlertView);
  screen.launchPanel().deviceAlertView->leftButton->click();
  EXPECT_FALSE(screen.launchPanel().deviceAlertView);
  EXPECT_TRUE(screen.launchPanel().checkDeviceAlertViewShow());  // the box was not ticked

  // In a navigation stack "去添加" opens the device-kind chooser.
  platform::ui::NavigationController nav;
  screen_->setParent(nullptr);
  nav.pushViewController(screen_.release(), false);
  screen.launchPanel().showDeviceAlertView();
  screen.launchPanel().deviceAlertView->onKnownControlClick();
  screen.launchPanel().deviceAlertView->rightButton->click();
  EXPECT_FALSE(screen.launchPanel().deviceAlertView);
  EXPECT_FALSE(screen.launchPanel().checkDeviceAlertViewShow());
  ASSERT_EQ(nav.viewControllers().size(), 2);
  EXPECT_TRUE(ZQStoryboard::isStub(nav.topViewController()));
}

// The drawing's tick runs while it finds work and stops once every pane
// plays with nothing new: a picture's bell then draws it at once, pictures
// coming faster than a beat start the tick again, and a pane still loading
// keeps it beating.
TEST_F(LivePlay, TheDrawingTickSleepsWhileNothingNewComesAndAPictureWakesIt) {
  ZQLiveViewController &screen = playing(4, 1);
  ZQLivePagePanel &pages = screen.pagePanel();
  zq_live::ZQLivePaneBell &bell = zq_live::ZQLivePaneBell::shared();
  const Cell pane = bound()[0];
  picture(pane, 64, 36);
  ticks(1);
  ASSERT_EQ(screen.paneReports()[0].picturesDrawn, 1);
  // The pane's covers count their ticks until they are due.
  const auto preview = pane->channelInfo->previewInfoBean();
  for (int i = 0; i < 400 && !pages.drawingSleeps(); ++i) ticks(1);
  EXPECT_GE(preview->loadingTimeOutCnt(), zq_live::kLiveCoverTicks);
  EXPECT_LE(preview->loadingTimeOutCnt(), zq_live::kLiveCoverTicks + 2);
  EXPECT_FALSE(pages.playTimer);
  EXPECT_TRUE(bell.asleep());
  EXPECT_TRUE(pages.isPlaying);
  EXPECT_TRUE(view(0)->coverView->isHidden());

  // A picture rings once: drawn as the main queue runs, the tick asleep
  // again after it.
  const int posted = bell.wakesPosted();
  seconds(0.5);
  picture(pane, 64, 36);
  picture(pane, 64, 36);
  EXPECT_EQ(bell.wakesPosted(), posted + 1);
  platform::mainQueue()->drain();
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 2);
  EXPECT_TRUE(pages.drawingSleeps());

  // The next one within a beat: drawn at the beat, then asleep again.
  picture(pane, 64, 36);
  platform::mainQueue()->drain();
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 2);
  EXPECT_FALSE(pages.drawingSleeps());
  ticks(1);
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 3);
  EXPECT_TRUE(pages.drawingSleeps());

  // Asleep, no tick runs: a mark no bell rang for is drawn at the
  // one-second look.
  pane->hasVideoData = true;
  platform::mainQueue()->drain();
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 3);
  seconds(1.01);
  EXPECT_EQ(screen.paneReports()[0].picturesDrawn, 4);

  // A stream that ended says so at once: its bell wakes the tick, the
  // pane's cover says it reconnects, and the tick beats on for it.
  EXPECT_TRUE(pages.drawingSleeps());
  screen.liveModel->streamEndedOnCell(pane, 102);
  platform::mainQueue()->drain();
  EXPECT_FALSE(view(0)->coverView3->isHidden());
  EXPECT_EQ(screen.paneReports()[0].errorText, text("重新连接中"));
  EXPECT_FALSE(pages.drawingSleeps());

  // Stopped, the page's tick stays off whatever rings.
  pages.stopCurrentPage();
  settle();
  picture(pane, 64, 36);
  platform::mainQueue()->drain();
  EXPECT_FALSE(pages.playTimer);
  EXPECT_FALSE(pages.drawingSleeps());
}

// Sixteen panes given a picture each before a tick are drawn by that tick
// in one paint of the window, one update request, and each pane, opaque
// as its picture view is, shows its new picture in the window's pixels.
TEST_F(LivePlay, SixteenPanesPicturedBeforeATickShowTheirPicturesInOnePaint) {
  ZQLiveViewController &screen = playing(16, 16);
  window_->show();
  QCoreApplication::processEvents();
  // A loading pane's spinner turns; once the pane plays, its hidden
  // spinner's timer rests.
  EXPECT_TRUE(view(0)->indicatorView->isTurning());
  playAll();
  QCoreApplication::processEvents();
  for (int64_t i = 0; i < 16; ++i) EXPECT_FALSE(view(i)->indicatorView->isTurning()) << i;
  EXPECT_TRUE(view(0)->indicatorView->isAnimating());
  struct Requests : QObject {
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override {
      if (event->type() == QEvent::UpdateRequest && watched->isWidgetType()) ++count;
      return false;
    }
  } requests;
  qApp->installEventFilter(&requests);
  const Cells panes = page();
  constexpr int kW = 352, kH = 288;
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(kW, kH);
  seconds(kTick);  // the last tick is a beat ago
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<int> paints;
    for (size_t i = 0; i < panes.size(); ++i) {
      // A flat grey of its own a pane and a round (studio range).
      std::vector<uint8_t> yuv(static_cast<size_t>(l.frameSize), 128);
      std::fill(yuv.begin(), yuv.begin() + l.uOffset, static_cast<uint8_t>(40 + 8 * i + 4 * round));
      picture(panes[i], yuv, kW, kH);
      paints.push_back(view(static_cast<int64_t>(i))->playerView->cpuView()->paints());
    }
    requests.count = 0;
    // The first pictures ring for a sleeping tick, which draws them at
    // once; the next come to a tick that beats.
    if (round == 0) {
      EXPECT_TRUE(screen.pagePanel().drawingSleeps());
      platform::mainQueue()->drain();
    } else {
      ticks(1);
    }
    // Pictures come faster than one a beat: the tick beats on.
    EXPECT_FALSE(screen.pagePanel().drawingSleeps());
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count, 1);
    QPaintDevice *device = window_->backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage &shown = *static_cast<QImage *>(device);
    for (size_t i = 0; i < panes.size(); ++i) {
      SCOPED_TRACE(i);
      ZQPaneCpuView *cpu = view(static_cast<int64_t>(i))->playerView->cpuView();
      ASSERT_NE(cpu, nullptr);
      EXPECT_EQ(cpu->paints(), paints[i] + 1);
      const ZQPaneRect r = cpu->pictureRect();
      ASSERT_FALSE(r.empty());
      const QPoint at = cpu->mapTo(window_.get(), QPoint(r.x + r.width / 2, r.y + r.height / 2));
      const int y = 40 + 8 * static_cast<int>(i) + 4 * round;
      const int grey = static_cast<int>(std::lround((y - 16) * 255.0 / 219));
      EXPECT_NEAR(qRed(shown.pixel(at * shown.devicePixelRatio())), grey, 2);
    }
  }
  qApp->removeEventFilter(&requests);
  EXPECT_EQ(screen.paneReports()[15].picturesDrawn, 3);
  // A beat that finds nothing new puts it to sleep.
  ticks(1);
  EXPECT_TRUE(screen.pagePanel().drawingSleeps());
}

}  // namespace
