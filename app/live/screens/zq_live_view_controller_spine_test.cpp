// The live screen's spine, offscreen: the panes it opens with from each
// entry, what other screens hand it, the device-login notice from another
// thread, the launch prompts, the return to the foreground, and that no
// timer of the screen outlives it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_spine_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/application.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"

namespace {

using live_spine_test::Cells;
using live_spine_test::Channel;
using live_spine_test::Channels;
using live_spine_test::LiveSpineTest;

constexpr QSize kLongWindow{390, 844};   // more than 1.7 times as high as wide
constexpr QSize kShortWindow{600, 800};  // not

// How many panes show the channel.
int spineTimesShown(const Cells &cells, const Channel &channel) {
  // A pane counts if its status is 1 and its channel is the same by isSame, not by pointer, so
  // another record of the same camera counts too. The null test has to come before isSame, since
  // an empty pane may hold no channel.
  int n = 0;
  for (const auto &cell : cells)
    n += cell->cellStatus.load() == 1 && cell->channelInfo && cell->channelInfo->isSame(*channel);
  return n;
}

TEST_F(LiveSpineTest, AlarmChannelsChooseThePaneCountByTheirNumberAndTheScreen) {
  struct Case {
    int channels;
    uint64_t onLong, onShort;
  };
  // The expected count is the next layout that holds the channels. The long window steps through
  // 1, 4, 6, 9, 12 and 16, the short one skips 6 and 12: five channels give 6 panes on the long
  // window but 9 on the short, and eleven give 12 or 16. No channels at all still give 4 panes.
  const Case cases[] = {{1, 1, 1}, {3, 4, 4},    {5, 6, 9},    {6, 6, 9},
                        {8, 9, 9}, {11, 12, 16}, {13, 16, 16}, {0, 4, 4}};
  // Goes up once per case, so no two cases ask for the same rowid, while both windows of a case
  // share one set of channels.
  int rowid = 1;
  for (const Case &c : cases) {
    const Channels channels = lanChannels(c.channels, rowid++);
    for (const QSize size : {kLongWindow, kShortWindow}) {
      ZQLiveViewController &screen = openScreen(size, [&](ZQLiveViewController &s) {
        s.openWith(ZQLiveInput{.alarmEventChannels = channels});
      });
      const uint64_t want = size == kLongWindow ? c.onLong : c.onShort;
      EXPECT_EQ(screen.screenState().paneCount(), want) << c.channels << " on " << size.height();
      EXPECT_EQ(screen.liveModel->screenModel(), static_cast<int32_t>(want));
      // Counts the filled panes, not the layout: five channels on 9 panes give 5.
      EXPECT_EQ(screen.liveModel->getStuffCellNum(), c.channels);
    }
  }
}

TEST_F(LiveSpineTest, FavouritesGroupsOpenOnTheirPaneCountOrTheScreensDefault) {
  const Channels channels = loggedInChannels(2);
  auto model = zq_live::ZQLiveModel::initWithScreenModel(9);
  model->addLiveCellListWithChannelInfoList(channels, false);
  ASSERT_TRUE(model->favorites().favoritesWithName("spine nine"));
  const auto group = model->currentFavorites();
  // The group outlives the model that made it through its shared pointer, so the screens below
  // fill their panes from the group and not from this model.
  model.reset();
  ASSERT_TRUE(group->isLiveFavorites());

  // A group kept by the playback screens has no live pane count.
  auto playbackGroup = std::make_shared<ZQFavoritesBean>(*group);
  // With 0 here the screen falls back to its default, 6 panes on the long window and 4 on the
  // short. The playback count of 4 equals the short default, so it is the long window's 6 that
  // proves playback's number is not used.
  playbackGroup->liveScreenNumber = 0;
  playbackGroup->recordScreenNumber = 4;
  struct Case {
    std::shared_ptr<ZQFavoritesBean> group;
    QSize window;
    uint64_t panes;
  };
  const Case cases[] = {
      {group, kShortWindow, 9}, {playbackGroup, kLongWindow, 6}, {playbackGroup, kShortWindow, 4}};
  for (const Case &c : cases) {
    ZQLiveViewController &screen =
        openScreen(c.window, [&](ZQLiveViewController &s) { s.setFavorites(c.group); });
    EXPECT_EQ(screen.screenState().paneCount(), c.panes);
    EXPECT_TRUE(screen.entriesPanel().addFavorites);
    EXPECT_EQ(screen.liveModel->getStuffCellNum(), 2);
    EXPECT_TRUE(screen.barsPanel().collectionButton->isChecked());
    const auto stored = store_.readLiveFavorites();
    ASSERT_TRUE(stored);
    // The playback group is a copy and keeps the rowid, so this one comparison holds for all three
    // cases.
    EXPECT_EQ(stored->rowid, group->rowid);
  }
}

class LiveSpinePlayBack : public LiveSpineTest {
 protected:
  // The panes of the last visit: `indexes` (0 for an empty pane) of the
  // device's channels, `panes` per page.
  void storeLastPanes(const Channels &channels, std::initializer_list<int> indexes, int panes) {
    // The model lives only for this call. What a screen finds later comes from the automatic
    // favourites stored at the end, so the panes must be bound before that step.
    auto model = zq_live::ZQLiveModel::initWithScreenModel(panes);
    int item = 0;
    for (int index : indexes) {
      // Indexes count from 1 and the pane number moves on for a 0 as well: {1, 0, 3, 0} puts the
      // first channel in pane 0 and the third in pane 2, leaving panes 1 and 3 empty.
      if (index) model->bindChannelInfo(channels[static_cast<size_t>(index - 1)], item);
      ++item;
    }
    model->favoritesCurrentCellList2AutoFavorites();
  }
  ZQLiveViewController &openOn(const Channel &channel) {
    return openScreen(kLongWindow, [&](ZQLiveViewController &s) { s.setPlayBackChannel(channel); });
  }
  static Channel selectedChannel(ZQLiveViewController &screen) {
    // Gives null both when no pane is selected and when the selected pane is empty.
    const auto cell = screen.liveModel->getSelectLiveCell();
    return cell ? cell->channelInfo : nullptr;
  }
};

// Live view keeps its own pane count and cameras: playback's count is
// playback's.
TEST_F(LiveSpinePlayBack, AChannelAlreadyInTheLastPanesIsSelectedThereOnLiveViewsOwnCount) {
  const Channels channels = loggedInChannels(5);
  // Two counts, so that a screen opening on a fixed default would fail one of the rounds.
  for (const int count : {4, 9}) {
    SCOPED_TRACE(count);
    // Drops what the round before left, so the screen finds just the panes stored next.
    ZQLiveFavorites::clearAutoFavorites();
    storeLastPanes(channels, {1, 2, 3, 0}, count);
    // The same channel as playback holds it: its own record.
    const Channel fromPlayback =
        live_model_test::LiveModelTest::channel(channels[1]->deviceId(), 2);
    ZQLiveViewController &screen = openOn(fromPlayback);
    EXPECT_EQ(screen.screenState().paneCount(), static_cast<uint64_t>(count));
    EXPECT_EQ(screen.liveModel->screenModel(), count);
    // Compares pointers: the selected pane now holds playback's own record in place of
    // channels[1]. The counts below show that it was swapped in and not added, since the camera is
    // shown once and three panes are filled, as before.
    EXPECT_EQ(selectedChannel(screen), fromPlayback);
    const Cells panes = screen.liveModel->getLiveCellList();
    EXPECT_EQ(spineTimesShown(panes, fromPlayback), 1);
    EXPECT_EQ(spineTimesShown(panes, channels[0]), 1);
    EXPECT_EQ(spineTimesShown(panes, channels[2]), 1);
    EXPECT_EQ(screen.liveModel->getStuffCellNum(), 3);
  }
}

TEST_F(LiveSpinePlayBack, ANewChannelTakesAFreePaneElseShowsAloneOnANewPage) {
  const Channels channels = loggedInChannels(6);
  struct Case {
    std::initializer_list<int> last;
    int stuff;
    uint64_t panes;  // live view's own four, or the channel alone
  };
  // In the first case two panes are filled and two free, so the sixth channel makes three and the
  // four-pane layout stays. In the second all four are taken, so it becomes the fifth and the
  // layout drops to one pane.
  const Case cases[] = {{{1, 0, 3, 0}, 3, 4}, {{1, 2, 3, 4}, 5, 1}};
  for (const Case &c : cases) {
    ZQLiveFavorites::clearAutoFavorites();
    storeLastPanes(channels, c.last, 4);
    ZQLiveViewController &screen = openOn(channels[5]);
    EXPECT_EQ(screen.screenState().paneCount(), c.panes);
    EXPECT_EQ(selectedChannel(screen), channels[5]);
    EXPECT_EQ(spineTimesShown(screen.liveModel->getLiveCellList(), channels[5]), 1);
    EXPECT_EQ(spineTimesShown(screen.liveModel->getLiveCellList(), channels[0]), 1);
    EXPECT_EQ(screen.liveModel->getStuffCellNum(), c.stuff);
    if (c.panes == 1) {
      EXPECT_EQ(screen.liveModel->getCurrentPageCellList().front()->channelInfo, channels[5]);
    }
  }
  // With every pane full the channel comes after all of them.
  EXPECT_EQ(screen_->liveModel->getSelectIndex(), 4);
}

TEST_F(LiveSpinePlayBack, WithoutLastPanesTheScreenShowsTheChannelAlone) {
  const Channels channels = loggedInChannels(1);
  ZQLiveViewController &screen = openOn(channels[0]);
  EXPECT_EQ(screen.screenState().paneCount(), 1u);
  EXPECT_EQ(screen.liveModel->getStuffCellNum(), 1);
  EXPECT_EQ(selectedChannel(screen), channels[0]);
  // The list itself has one entry, so no empty panes were added behind the channel.
  EXPECT_EQ(screen.liveModel->getLiveCellList().size(), 1u);
}

TEST_F(LiveSpineTest, HandedChannelsReplaceThePanesUnlessAFavouritesGroupIsShown) {
  const Channels channels = loggedInChannels(3);
  auto model = zq_live::ZQLiveModel::initWithScreenModel(4);
  model->addLiveCellListWithChannelInfoList({channels[0], channels[1]}, false);
  ASSERT_TRUE(model->favorites().favoritesWithName("spine two"));
  const auto group = model->currentFavorites();
  model.reset();

  struct Case {
    bool favourites;
    std::vector<int> shown;  // how many panes show each channel after
  };
  // Over a favourites group the third channel joins the two already there, so each is shown once.
  // Over a plain list the first two go and the third is left.
  const Case cases[] = {{true, {1, 1, 1}}, {false, {0, 0, 1}}};
  for (const Case &c : cases) {
    ZQLiveViewController &screen = openScreen(kShortWindow, [&](ZQLiveViewController &s) {
      if (c.favourites)
        s.setFavorites(group);
      else
        s.setInitialList({channels[0], channels[1]});
    });
    ASSERT_EQ(screen.liveModel->getStuffCellNum(), 2);
    screen.addChannelInfoList({channels[2]});
    const Cells panes = screen.liveModel->getLiveCellList();
    for (size_t i = 0; i < channels.size(); ++i)
      EXPECT_EQ(spineTimesShown(panes, channels[i]), c.shown[i]) << c.favourites << " " << i;
    // Holds in both cases: after the hand-over no live favourites group is stored, even for the
    // screen that opened on one.
    EXPECT_EQ(store_.readLiveFavorites(), nullptr);
    EXPECT_GE(store_.maxLiveCounts, 1);
  }
}

TEST_F(LiveSpineTest, ALoginNoticeFromAnotherThreadWaitsForTheMainQueue) {
  const Channels channels = loggedInChannels(2);
  openScreen(kShortWindow, [&](ZQLiveViewController &s) { s.setInitialList(channels); });
  appear();
  settle();
  // 7 is a marker that a restart sets back to 0, which tells an untouched channel from a restarted
  // one. It is set after settle, so that the opening's own starts can neither clear it nor add to
  // the count taken next.
  for (const auto &c : channels) c->previewInfoBean()->setLastErrorCode(7);
  const int startsBefore = paths_.count("start");

  const auto post = [](const std::string &deviceId) {
    // The thread is joined before post returns, so the notice has been delivered by then and
    // whatever has not happened yet is waiting for the main queue. The id is captured by value, so
    // the thread works on its own copy.
    std::thread sdk([deviceId] {
      platform::UserInfo info;
      info.set(zqnotice::kKeyLoginDeviceId, platform::Value(deviceId));
      platform::NotificationCenter::defaultCenter().post(zqnotice::kEventSdkDeviceLogin, nullptr,
                                                         info);
    });
    sdk.join();
  };
  // An empty id, a device nobody knows and one without a login change nothing.
  Channels other = lanChannels(1, 9);
  for (const std::string &id : {std::string(), std::string("404"), other[0]->deviceId()}) {
    post(id);
    settle();
  }
  for (const auto &c : channels) EXPECT_EQ(c->previewInfoBean()->lastErrorCode(), 7);

  post(channels[0]->deviceId());
  // Checked before settle: the post alone must change neither the error codes nor the number of
  // starts.
  for (const auto &c : channels) EXPECT_EQ(c->previewInfoBean()->lastErrorCode(), 7);
  EXPECT_EQ(paths_.count("start"), startsBefore);
  settle();
  for (const auto &c : channels) EXPECT_EQ(c->previewInfoBean()->lastErrorCode(), 0);
  // The notice names one device and both channels restart, hence two starts more.
  EXPECT_EQ(paths_.count("start"), startsBefore + 2);
}

TEST_F(LiveSpineTest, ScreenNoticesFromTheShellsQueueAreHandledOnTheMainThread) {
  openScreen(kShortWindow);
  appear();
  tool().startCountPlayTime();
  ASSERT_TRUE(tool().isCounting());
  // Set before the post, so that the handler already finds the network gone when it runs.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  std::thread shell([] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventNetworkStatusChanged);
  });
  shell.join();
  // The notice was posted and its thread has ended, yet the count still runs, because the handling
  // waits for the drain below.
  EXPECT_TRUE(tool().isCounting());
  platform::mainQueue()->drain();
  EXPECT_FALSE(tool().isCounting());  // no network: the count stops
}

TEST_F(LiveSpineTest, NoTimerOfTheScreenOutlivesItsDisappearanceOrItself) {
  std::atomic<int> fired{0};
  // Puts a repeating one-second timer of the test's own in each of the four places where the
  // screen keeps one, so a timer that the screen fails to stop shows up as a higher count.
  const auto arm = [&](ZQLiveViewController &screen) {
    for (auto *timer : {&screen.pagePanel().playTimer, &screen.pagePanel().frameDataTimer,
                        &screen.pagePanel().rateTimer, &screen.barsPanel().hideBottomTabBarTimer}) {
      // Without this the old timer could go on running after its pointer is overwritten, with
      // nothing left here to stop it.
      if (*timer) (*timer)->invalidate();  // the screen's own, started as it appeared
      *timer = platform::Timer::scheduled(1, true, [&](platform::Timer &) { ++fired; });
    }
  };
  ZQLiveViewController &screen = openScreen(kShortWindow);
  appear();
  arm(screen);
  advance(1);
  EXPECT_EQ(fired, 4);
  disappear();
  for (auto *timer : {&screen.pagePanel().playTimer, &screen.pagePanel().frameDataTimer,
                      &screen.pagePanel().rateTimer, &screen.barsPanel().hideBottomTabBarTimer})
    EXPECT_EQ(*timer, nullptr);
  // A timer still alive would fire five more times here, so even one left over would take the
  // count from 4 to 9.
  advance(5);
  EXPECT_EQ(fired, 4);

  // Destroyed while shown, with the play-time count running on its blocks.
  appear();
  arm(screen);
  tool().startCountPlayTime();
  ASSERT_TRUE(tool().isCounting());
  // Destroys the screen without a disappearance first, so its destruction has to stop the timers.
  // The reference named screen must not be used from here on.
  screen_.reset();
  // Long enough for the play-time count to reach its end. The counting tool is still there without
  // the screen, so its blocks run and must cope with the screen being gone.
  advance(700);
  EXPECT_EQ(fired, 4);
  EXPECT_EQ(tool().limitTime, 0);  // the count ran out on blocks that found no screen
}

TEST_F(LiveSpineTest, TheMobileDataToastShowsOnceAndOnlyOverChannels) {
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
  const std::string toast = "您正在使用数据流量，可能产生额外费用。";
  openScreen(kShortWindow);
  appear();
  // The empty screen comes first, to show that it neither raises the toast nor uses up the one
  // that the next screen is due.
  EXPECT_TRUE(toastTexts().empty());  // no pane holds a channel
  const Channels channels = loggedInChannels(1);
  openScreen(kShortWindow, [&](ZQLiveViewController &s) { s.setInitialList(channels); });
  appear();
  disappear();
  // The second appearance of the same screen must add nothing: the list below still holds a single
  // toast.
  appear();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{toast});
  EXPECT_TRUE(store_.isAgreePlayIn3G);
}

// A version check whose answers the test sets.
class SpineVersionCheck : public ZQVersionCheckUtil {
 public:
  bool newVersion = false, mustVersion = false, mustLearnt = false;
  int alerts = 0;
  bool hasNewVersion() const override { return newVersion; }
  bool hasMustUpgradeVersion() const override { return mustVersion; }
  // A compulsory version becomes known only through this call, and once known it stays so. Setting
  // mustLearnt alone therefore prompts nothing until the screen runs the check.
  void checkMustUpgradeVersion() override { mustVersion = mustVersion || mustLearnt; }
  void alertNewVersionDetail() override { ++alerts; }
};

TEST_F(LiveSpineTest, AnOptionalVersionIsPromptedOnceAndACompulsoryOneEachTime) {
  auto check = std::make_shared<SpineVersionCheck>();
  ZQVersionCheckUtil::install(check);
  check->newVersion = true;
  ZQLiveViewController &screen = openScreen(kShortWindow);
  screen.launchPanel().popUpVersionUpgrade();
  // The fake still reports a new version at this second call, so it is the screen's side that
  // remembers the prompt was given.
  screen.launchPanel().popUpVersionUpgrade();
  EXPECT_EQ(check->alerts, 1);

  // A later screen of the same run: only a compulsory version, learnt now.
  check->alerts = 0;
  // With the optional version gone, any alert from here on must come from the compulsory one.
  check->newVersion = false;
  check->getVersionSuccess = true;
  ZQLiveViewController &later = openScreen(kShortWindow);
  later.launchPanel().popUpVersionUpgrade();
  EXPECT_EQ(check->alerts, 0);
  check->mustLearnt = true;
  // Two calls, two alerts: a compulsory version is not held back by an earlier prompt.
  later.launchPanel().popUpVersionUpgrade();
  later.launchPanel().popUpVersionUpgrade();
  EXPECT_EQ(check->alerts, 2);
  // While a cloud notice shows, the version waits for it to close.
  later.launchPanel().isNoticeCheck = true;
  later.launchPanel().popUpVersionUpgrade();
  EXPECT_EQ(check->alerts, 2);
  // Closing the notice clears the flag and gives the prompt that was held back, taking the count
  // from 2 to 3 within the post itself, with no settle needed.
  platform::NotificationCenter::defaultCenter().post(zqnotice::kHasCloseNotice);
  EXPECT_FALSE(later.launchPanel().isNoticeCheck);
  EXPECT_EQ(check->alerts, 3);
}

TEST_F(LiveSpineTest, AHiddenCloudNoticeComesBackWithTheForeground) {
  std::vector<std::string> asked;
  setZQNoticeAlertPresenter([&](const std::string &uid) {
    asked.push_back(uid);
    auto *notice = new ZQNoticeAlertView("公告", "维护通知", "我知道了", "");
    notice->showAlertView();
    return notice;
  });
  // Must be set before the screen opens, because the presenter is asked during the opening, before
  // the screen appears.
  ZQNoticeCheckUtil::sharedInstance()->setNoticeOccurring(true);
  ZQLiveViewController &screen = openScreen(kShortWindow);
  ASSERT_TRUE(screen.launchPanel().isNoticeCheck);
  ASSERT_TRUE(screen.launchPanel().alert);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(ZQNoticeCheckUtil::sharedInstance()->hasDone());
  appear();
  // Hidden but not closed, so the panel still holds the alert and can show it again on the return
  // to the foreground.
  screen.launchPanel().alert->hide();
  platform::Application::shared().sendEnterBackground();
  platform::Application::shared().sendEnterForeground();
  EXPECT_FALSE(screen.launchPanel().alert->isHidden());
  // The application object is shared by the whole process, so its state is put back for the tests
  // that follow.
  platform::Application::shared().reset();
}

// A launch search that found devices and says what it was asked.
class SpineLaunchSearch : public ZQLaunchSearchUtils {
 public:
  int prompts = 0;
  bool isOnLaunchSearch() const override { return true; }
  // Answers at once, on the caller's stack, so the search has its result without waiting for a
  // queue.
  void isNeedShowAlertViewWithBlock(std::function<void(bool)> block) override { block(true); }
  std::size_t deviceListCount() const override { return 2; }
  void showAlertView() override { ++prompts; }
};

TEST_F(LiveSpineTest, TheNewDevicePromptWaitsForTheCloudNotice) {
  auto search = std::make_shared<SpineLaunchSearch>();
  ZQLaunchSearchUtils::install(search);
  openScreen(kShortWindow);
  // Set between opening and appearing, so the screen opens without a notice and meets it when the
  // launch search runs.
  ZQNoticeCheckUtil::sharedInstance()->setNoticeOccurring(true);
  appear();  // the search runs and finds devices while the notice is up
  settle();
  EXPECT_EQ(search->prompts, 0);
  // The prompt is put off, not dropped: the flag remembers that it is still owed until the notice
  // has gone.
  EXPECT_TRUE(search->needShowLaunchSearchAlertView());
  // Has to be cleared before the post below, or the prompt would find the notice still up and go
  // on waiting.
  ZQNoticeCheckUtil::sharedInstance()->setNoticeOccurring(false);
  platform::NotificationCenter::defaultCenter().post(zqnotice::kLoadLaunchAlertView);
  settle();
  EXPECT_EQ(search->prompts, 1);
  EXPECT_FALSE(search->needShowLaunchSearchAlertView());
  EXPECT_EQ(zqLaunchSearchCurrentViewController().data(), screen_.get());
}

}  // namespace
