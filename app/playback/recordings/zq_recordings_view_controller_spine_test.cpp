// The recordings screen's spine: how its openers hand it channels, the
// notices it observes (once each, from any thread where they may come),
// and what appearing, leaving and the network do to the panes.
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "platform/foundation/application.h"
#include "platform/ui/navigation_controller.h"

namespace {

using recordings_view_test::Channel;
using recordings_view_test::Channels;
using recordings_view_test::RecordingsViewTest;

// Warns that mobile data is in use and may cost extra. The tests compare the toast word for word.
constexpr const char *kMobileData = "您正在使用数据流量，可能产生额外费用。";

// Posts without a sender, through the default centre. Network changes are posted without any info,
// so the screen has to read the state from Reachability, and a test must set that first.
void post(const char *name, platform::UserInfo info = {}) {
  platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

// The channel list goes in as an object, a shared copy of the caller's; the time and the single
// flag go in as text, "YES" or "NO".
platform::UserInfo playbackList(const Channels &channels, const char *single) {
  platform::UserInfo info;
  info.setObject("bean", std::make_shared<Channels>(channels));
  info.set("time", platform::Value(std::string("2023-11-14 20:00:00")));
  info.set("isSingle", platform::Value(std::string(single)));
  return info;
}

// Looks the box up by its object name among the screen's descendants, so it finds an alert that
// belongs to this screen and not to another.
bool noNetworkAlertShown(QWidget *screen) {
  return screen->findChild<QMessageBox *>("noNetworkAlertView") != nullptr;
}

class RecordingsSpine : public RecordingsViewTest {};

// One channel from the picker goes into the current pane and leaves the others as they are; an
// alarm's channels, or a list not marked single, clear the panes and start at 0. Offline, cloud
// channels bring the alert, and the picker's are dropped while an alarm's are kept. Channels on
// the LAN play without an alert.
TEST_F(RecordingsSpine, TheOpenersChannelsGoToThePanesTheyName) {
  struct Case {
    const char *name;
    bool alarm;
    int channels;
    const char *single;
    // The pane selected when the notice comes. The picker's set has 2 here as well, yet goes to
    // pane 0.
    int64_t currentItem;
    bool online;
    bool cloud;     // the account's recorder, else one added by its address
    int clears;     // clearCellList
    int64_t index;  // where the channels went; -1: dropped
    bool alert;     // "当前网络不可用"
  } cases[] = {
      {"an alarm's one channel", true, 1, "YES", 0, true, false, 1, 0, false},
      {"an alarm's two channels", true, 2, "NO", 0, true, false, 1, 0, false},
      {"the picker's set", false, 3, "NO", 2, true, false, 1, 0, false},
      {"the picker's one channel at the current item", false, 1, "YES", 2, true, false, 0, 2,
       false},
      {"the picker offline: dropped", false, 1, "NO", 0, false, true, 0, -1, true},
      {"an alarm offline: kept", true, 1, "YES", 0, false, true, 1, 0, true},
      // No gateway: the recorder added by its address answers over the LAN.
      {"the picker on a closed LAN: played", false, 1, "NO", 0, false, false, 1, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the screen is made and the notice posted, since both may read it.
    platform::Reachability::setStatus(c.online ? platform::kReachabilityViaWiFi
                                               : platform::kReachabilityNotReachable);
    const Channels channels = c.cloud ? cloudChannels(c.channels) : lanChannels(c.channels);
    ZQRecordingsViewController &screen =
        makeScreen({390, 844}, [&](ZQRecordingsViewController &s) { s.isAlram = c.alarm; });
    screen.gridPanel.currentCellIndex = c.currentItem;
    post(zqnotice::kStartPlaybackList, playbackList(channels, c.single));
    EXPECT_EQ(noNetworkAlertShown(&screen), c.alert);
    EXPECT_EQ(model_->count("clearCells"), c.clears);
    if (c.index < 0) {
      EXPECT_TRUE(model_->added.empty());
      continue;
    }
    // Fatal, because front() of an empty list would be undefined.
    ASSERT_EQ(model_->added.size(), 1u);
    const auto &added = model_->added.front();
    EXPECT_EQ(added.channels, channels);
    EXPECT_EQ(added.time, "2023-11-14 20:00:00");
    EXPECT_EQ(added.single, std::string(c.single) == "YES");
    EXPECT_EQ(added.index, c.index);
    // The delegate is a weak reference; not expired means that it was set and that its object is
    // still alive.
    for (const auto &pane : model_->getRecordCellList())
      EXPECT_FALSE(pane->delegate.expired()) << "every pane asks the screen whether it plays";
  }
}

// Three occasions to warn, two lists and an appearance, give a single toast, because the first one
// sets isAgreePlayIn3G.
TEST_F(RecordingsSpine, MobileDataIsToldOnceUntilTheAgreementIsCleared) {
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
  ZQRecordingsViewController &screen = makeScreen();
  post(zqnotice::kStartPlaybackList, playbackList(lanChannels(1), "NO"));
  appear();
  post(zqnotice::kStartPlaybackList, playbackList(lanChannels(1, 2), "NO"));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{kMobileData});
  // Taking the agreement back makes the next appearance warn again, and that warning sets the flag
  // once more.
  ZQPublicUtil::storage().isAgreePlayIn3G = false;
  disappear();
  appear();  // a pane holds a channel
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{kMobileData, kMobileData}));
  EXPECT_TRUE(ZQPublicUtil::storage().isAgreePlayIn3G);
  (void)screen;
}

// With isResumeRemember set, loading asks the model for neither the history nor the remembered
// pane count. The layout stays at four panes either way.
TEST_F(RecordingsSpine, LoadingRestoresTheRememberedPanesUnlessLeftEmpty) {
  for (bool resume : {false, true}) {
    SCOPED_TRACE(resume);
    ZQPublicUtil::storage().isResumeRemember = resume;
    makeScreen();
    EXPECT_EQ(model_->count("reloadHistory"), resume ? 0 : 1);
    EXPECT_EQ(model_->count("favoritesScreenNumber"), resume ? 0 : 1);
    EXPECT_EQ(screen_->screenState.paneCount(), 4u) << "the remembered count is not applied";
    for (const auto &pane : model_->getRecordCellList()) EXPECT_EQ(pane->currentSpeed.load(), 9);
    // The model reads the time line's widths.
    ASSERT_TRUE(model_->timeLineView);
    // The model gets the widths through a callback the screen installs. Its answer is compared
    // with the line itself, and a width above 0 shows that the line was laid out by then.
    const ZQTimeLineView *line = screen_->views.timeBgView()->timeLineView;
    EXPECT_GT(line->halfHourWidth(), 0);
    EXPECT_EQ(model_->timeLineView().halfHourWidth, line->halfHourWidth());
    EXPECT_EQ(model_->timeLineView().screenWidth, zqkit::screenSize().width());
  }
  // The storage outlives the screen, so the flag is put back for the tests that follow.
  ZQPublicUtil::storage().isResumeRemember = false;
}

// Loading the screen for an alarm changes the channel's stored type from 5 to 1, so a filter
// chosen earlier can't hide the recording the alarm is about.
TEST_F(RecordingsSpine, AnAlarmOpenerSearchesAllRecordTypes) {
  const Channel channel = lanChannels(1).front();
  channel->setCurrentRecordListTpye(5);
  makeScreen({390, 844}, [&](ZQRecordingsViewController &s) {
    s.isAlram = true;
    s.channelInfoBean = channel;
  });
  EXPECT_EQ(channel->currentRecordListTpye(), 1);
}

// A login notice restarts panes when its device is in the list and holds a user id; -1 stands for
// no login. The other cases must leave the model untouched.
TEST_F(RecordingsSpine, ALoginRestartsTheDevicesPanesOnlyWhenItHoldsALogin) {
  const Channels channels = lanChannels(1);
  // Taken from the shared manager by id, as the notice names it, so that the user id set below
  // belongs to the listed device.
  const auto device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channels.front()->deviceId());
  ZQRecordingsViewController &screen = makeScreen();
  struct Case {
    const char *name;
    std::string id;
    int32_t userId;
    bool restarts;
  } cases[] = {
      {"no id", "", 1, false},
      {"a device not in the list", "no-such-device", 1, false},
      {"a device without a login", device->deviceId(), -1, false},
      {"a logged-in device", device->deviceId(), 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    model_->clearCalls();
    device->setUserId(c.userId);
    platform::UserInfo info;
    // The first case leaves the key out altogether instead of sending an empty text.
    if (!c.id.empty()) info.set(zqnotice::kKeyLoginDeviceId, platform::Value(c.id));
    // The facades post it from their login threads.
    std::thread poster([&] { post(zqnotice::kEventSdkDeviceLogin, info); });
    poster.join();
    EXPECT_TRUE(model_->calls().empty()) << "nothing before the main queue turns";
    platform::mainQueue()->drain();
    EXPECT_EQ(model_->asked("offline"),
              c.restarts ? std::vector<std::string>{"offline " + device->deviceId()}
                         : std::vector<std::string>{});
  }
  (void)screen;
}

// Puts two panes into recording with pictures, then takes the network away. The flags and the
// stream state must be cleared while the channels stay, so the panes can be started again.
TEST_F(RecordingsSpine, LosingTheNetworkSavesTheRecordingsAndStopsEveryPane) {
  const Channels channels = cloudChannels(2);
  ZQRecordingsViewController &screen = makeScreen();
  for (size_t i = 0; i < 2; ++i) model_->bind(i, channels[i]);
  appear();
  const auto panes = model_->getRecordCellList();
  for (int i = 0; i < 2; ++i) {
    panes[i]->isRecording = true;
    panes[i]->hasVideoData = true;
    panes[i]->channelInfo->setRecordStreamState(3);
  }
  model_->clearCalls();
  tool().limitTime = 600;
  // The status goes first: the notice carries no state of its own.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  post(zqnotice::kEventNetworkStatusChanged);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(panes[i]->isRecording.load()) << i;
    EXPECT_FALSE(panes[i]->hasVideoData.load()) << i;
    EXPECT_EQ(panes[i]->channelInfo->recordStreamState(), 0) << i;
    EXPECT_TRUE(panes[i]->channelInfo) << "the panes keep their channels";
  }
  // One call names all four panes, the two empty ones included.
  EXPECT_EQ(model_->asked("stopRecord"), std::vector<std::string>{"stopRecord 0,1,2,3"});
  // Back again: nothing but the render timer's start.
  model_->clearCalls();
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  post(zqnotice::kEventNetworkStatusChanged);
  EXPECT_TRUE(model_->calls().empty());
  (void)screen;
}

// Without a gateway the recorder added by its address still answers over
// the LAN: its panes play on; the cloud recorder's stop.
TEST_F(RecordingsSpine, LosingTheGatewayLeavesThePanesOfARecorderOnTheLan) {
  const Channels lan = lanChannels(1);
  const Channels cloud = cloudChannels(1);
  ZQRecordingsViewController &screen = makeScreen();
  model_->bind(0, lan[0]);
  model_->bind(1, cloud[0]);
  appear();
  const auto panes = model_->getRecordCellList();
  // Both start with pictures, so the flag afterwards tells which of them was stopped.
  for (int i = 0; i < 2; ++i) panes[i]->hasVideoData = true;
  model_->clearCalls();
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  post(zqnotice::kEventNetworkStatusChanged);
  EXPECT_TRUE(panes[0]->hasVideoData.load());
  EXPECT_FALSE(panes[1]->hasVideoData.load());
  // Pane 0 alone is left out; the empty panes 2 and 3 are stopped along with the cloud one.
  EXPECT_EQ(model_->asked("stopRecord"), std::vector<std::string>{"stopRecord 1,2,3"});
  (void)screen;
}

// Four appearances come before the first notice. A handler added on each of them would run four
// times and give a count of 4 instead of 1.
TEST_F(RecordingsSpine, EachNoticeReachesItsHandlerOnceHoweverOftenTheScreenComesBack) {
  makeScreen();
  for (int i = 0; i < 3; ++i) {
    appear();
    disappear();
  }
  appear();
  post(zqnotice::kEventClearNowCellListCallBack);
  EXPECT_EQ(model_->count("clearNoFavorites"), 1);
  // Off screen, the account's clearing still reaches the screen; the
  // network's change does not.
  disappear();
  post(zqnotice::kEventClearNowCellListCallBack);
  // The count runs on from the first notice: 2 means one more call, made while the screen was
  // away.
  EXPECT_EQ(model_->count("clearNoFavorites"), 2);
  model_->clearCalls();
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  post(zqnotice::kEventNetworkStatusChanged);
  // The network observer is active just while the screen shows, so a loss of network off screen
  // stops nothing here.
  EXPECT_TRUE(model_->asked("stopRecord").empty());
}

// Calls the two halves of appearing and of leaving separately, to see which flag changes in which
// half.
TEST_F(RecordingsSpine, AppearingAndLeavingSetTheFlagsTheStreamsAndTimersRead) {
  ZQRecordingsViewController &screen = makeScreen();
  // Back from the segment screen: cleared before the panes start again.
  screen.segment.isEnterSectionVC = true;
  // This state lies outside the screen, so a full screen left on earlier has to be cleared on
  // appearing.
  zqSetVideoFullScreen(true);
  screen.beginAppearance(true, false);
  EXPECT_FALSE(screen.segment.isEnterSectionVC);
  EXPECT_FALSE(zqVideoFullScreen());
  EXPECT_FALSE(screen.isViewDisappear);
  // The display is kept awake from the start of appearing to the start of leaving.
  EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());
  EXPECT_EQ(model_->count("clearNoPermission"), 1);
  screen.endAppearance(true, false);
  EXPECT_FALSE(screen.isLeaveViewController);
  // isViewDisappear turns true as leaving begins, isLeaveViewController when it has ended. Between
  // the two the screen is disappearing but has not left.
  screen.beginAppearance(false, false);
  EXPECT_TRUE(screen.isViewDisappear);
  EXPECT_FALSE(screen.isLeaveViewController);
  EXPECT_FALSE(platform::Application::shared().isIdleTimerDisabled());
  screen.endAppearance(false, false);
  EXPECT_TRUE(screen.isLeaveViewController);
}

// The notice pushes the file manager onto the navigation controller that holds the screen, with an
// input that says it was pushed.
TEST_F(RecordingsSpine, TheSavedToastsViewOpensTheLocalFilesOverTheScreen) {
  ZQRecordingsViewController &screen = makeScreen();
  auto *nav = new platform::ui::NavigationController(window_.get());
  screen.setParent(nav);
  nav->pushViewController(&screen, false);
  appear();
  post(zqnotice::kJumpToFileManager);
  auto *files = dynamic_cast<ZQStubViewController *>(nav->topViewController());
  // Fatal, since the lines below dereference it; a null means that the top screen is still this
  // one or is of another type.
  ASSERT_TRUE(files);
  EXPECT_EQ(files->identifier(), "ZQFilesManagerViewController");
  const ZQFilesManagerInput *opened = zqInputOf<ZQFilesManagerInput>(files);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->opening, ZQFilesManagerOpening::Pushed);
  disappear();
  // The fixture owns the screen, while deleting a Qt widget deletes its children too. It has to
  // leave the navigation controller first, or it would be destroyed twice.
  screen.setParent(window_.get());
  delete nav;
}

// A screen opened over another (a recordings screen pushed from an alarm
// while one is open) keeps its own tool set: the one below keeps its
// buttons in its bars, and neither answers to the other.
TEST_F(RecordingsSpine, EachScreenKeepsItsOwnToolSet) {
  ZQRecordingsViewController &below = makeScreen();
  // Built directly and not by makeScreen(), so the fixture's own screen stays alive underneath.
  auto above = std::make_unique<ZQRecordingsViewController>(window_.get());
  above->resize(390, 844);
  above->loadViewIfNeeded();
  ASSERT_TRUE(below.tools());
  ASSERT_TRUE(above->tools());
  EXPECT_NE(below.tools(), above->tools());
  // Each set reports to its own screen's handler, so a tap on one can't act on the other.
  EXPECT_EQ(below.tools()->delegate, &below.toolButtons);
  EXPECT_EQ(above->tools()->delegate, &above->toolButtons);
  EXPECT_EQ(below.tools()->cameraButton()->parentWidget(), below.bars.middleView());
  EXPECT_EQ(above->tools()->cameraButton()->parentWidget(), above->bars.middleView());
  // Destroying the upper screen is the real trial: buttons shared between the two would vanish
  // from the lower one's bar as well.
  above.reset();
  ASSERT_TRUE(below.tools());
  EXPECT_EQ(below.tools()->cameraButton()->parentWidget(), below.bars.middleView());
}

TEST_F(RecordingsSpine, TheScreenFreesItsPanesPicturesWhenItGoes) {
  makeScreen();
  // A copy that keeps the model and its panes alive after the screen is gone, so they can still be
  // asked about their planes.
  const auto model = model_;
  // Without planes at the start, finding none at the end would prove nothing.
  for (const auto &pane : model->getRecordCellList()) ASSERT_TRUE(pane->planesAllocated());
  // A QPointer turns null when its object is destroyed, so it can be tested safely after the
  // screen's end.
  const QPointer<ZQrecordButton> tools = screen_->tools();
  ASSERT_TRUE(tools);
  screen_.reset();
  for (const auto &pane : model->getRecordCellList()) EXPECT_FALSE(pane->planesAllocated());
  EXPECT_FALSE(tools) << "the screen's tool-bar set goes with it";
}

}  // namespace
