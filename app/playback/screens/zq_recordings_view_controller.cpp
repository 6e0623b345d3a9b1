// The recordings screen's spine: its state, set-up in the base screen's
// order, the entries other screens open it with, the notices it observes,
// and what it does when it appears, leaves, goes to the background and
// comes back.
#include "app/playback/screens/zq_recordings_view_controller.h"

#include <QMouseEvent>
#include <cstring>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_manager.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

// Ties the recordings panels to one playback model and to the screen's life cycle. Set-up makes
// the model and the global tool-bar set, then the views, then the observers; each appearance
// refreshes grid, time line and buttons, and viewDidAppear starts the current page. Two observer
// lists divide the notices: one lasts as long as the screen, the other only from appearing to
// leaving. Work that arrives from other threads moves to the main thread and is dropped once life_
// has been reset.
float gPinchStartHalfHourWidth = 0;

namespace {

constexpr const char *kRecordingsMobileDataToast = "您正在使用数据流量，可能产生额外费用。";

// A function-local static, so it exists from the first call on. While nobody has set a factory it
// is empty, and initData() then makes the real model.
ZQRecordingsViewController::ModelFactory &recordingsModelFactory() {
  static ZQRecordingsViewController::ModelFactory factory;
  return factory;
}

// The panes hold their delegate weakly: this forwards to the screen while
// the screen lives (the screen drops it before it goes).
class RecordingsPaneDelegate : public ZQRecordDataBeanDelegate {
 public:
  // Keeps a plain pointer that is never cleared here. What protects it is the ownership:
  // paneDelegate_ is the screen's shared pointer, and the destructor drops it while the screen's
  // members still exist.
  explicit RecordingsPaneDelegate(ZQRecordingsViewController *screen) : screen_(screen) {}
  bool getRecordIsPlaying(const ZQRecordingViewDataBean *pane) override {
    return screen_ && screen_->getRecordIsPlaying(pane);
  }

 private:
  ZQRecordingsViewController *screen_;
};

// A notice handled at once on the main thread, else on the main queue once
// the screen is known to be still there.
void recordingsOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  // On the main thread the work is finished when this returns, and the life check is skipped
  // because the screen is there to receive the notice. From another thread it runs later, so the
  // check is made when its turn comes, not when it is queued.
  if (platform::mainQueue()->isMainThread()) {
    work();
    return;
  }
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// Lays the screen out for the status bar's orientation; an unknown one
// leaves the layout alone.
void recordingsLayoutForOrientation(ZQRecordingsViewController &screen, bool blackInLandscape) {
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(screen.window());
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    // The flag changes before the layout call, so whatever reads gIsLandScreen while the frames
    // are set sees the new orientation.
    gIsLandScreen = true;
    // True only from initViews(). Nothing here takes the black palette off again, so
    // viewWillAppear() can pass false and a screen first built in landscape keeps its background.
    if (blackInLandscape) {
      screen.setAutoFillBackground(true);
      QPalette black = screen.palette();
      black.setColor(QPalette::Window, Qt::black);
      screen.setPalette(black);
    }
    screen.setLandFrame();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    gIsLandScreen = false;
    screen.setFrame();
  }
}

}  // namespace

// Each panel gets a host built around this screen and reaches the rest of the screen through it.
// The sound and speed hosts only store the reference here and look the panels and the model up at
// each call, so the order in which the members are made does not matter to them.
ZQRecordingsViewController::ZQRecordingsViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent),
      paneDelegate_(std::make_shared<RecordingsPaneDelegate>(this)),
      bars(zqRecordingsBarsHost(*this)),
      gridPanel(zqRecordingsGridHost(*this)),
      paneDrag(zqRecordingsPaneDragHost(*this)),
      timeLinePanel(zqRecordingsTimeLineHost(*this)),
      timers(zqRecordingsTimersHost(*this)),
      calendar(zqRecordingsCalendarHost(*this)),
      recordTypes(zqRecordingsRecordTypeHost(*this)),
      speedPanel(zqRecordingsSpeedHost(*this)),
      sound(zqRecordingsSoundHost(*this)),
      status(zqRecordingsStatusHost(*this)),
      sidePanel(zqRecordingsSideSlideHost(*this)),
      zoomSlider(zqRecordingsZoomSliderHost(*this)),
      pictures(zqRecordingsPicturesHost(*this)),
      fisheye(zqRecordingsFishEyeHost(*this)),
      talk(zqRecordingsTalkHost(*this)) {
  setObjectName("ZQRecordingsViewController");
}

// The order matters: life_ goes first, so queued work and observer callbacks that test it find
// nothing, and the picture buffers are freed only after the observers and timers have stopped.
// gRecordButton is global, and initData() of a newer screen replaces it; comparing its delegate
// with this keeps an older screen from dropping the newer one's set.
ZQRecordingsViewController::~ZQRecordingsViewController() {
  // Work queued for the screen and the blocks it handed out find it gone;
  // the panes' questions find no delegate.
  life_.reset();
  paneDelegate_.reset();
  shownObservers_.clear();
  observers_.clear();
  timers.closeAll();
  if (playbackModel)
    for (const Pane &pane : playbackModel->getRecordCellList())
      if (pane) pane->freeYUVBuff();
  // The tool-bar set this screen made answers nobody once it is gone.
  if (gRecordButton && gRecordButton->delegate == this) gRecordButton.reset();
  APP_LOG_INFO("dealloc");
}

// Has to be called before the screen's initData(), the one place that asks the factory. An empty
// factory brings back the real model.
void ZQRecordingsViewController::setModelFactoryForTesting(ModelFactory factory) {
  recordingsModelFactory() = std::move(factory);
}

// Always queues, even when called on the main thread, unlike recordingsOnMain(). Callers can rely
// on the current event being over before the work runs.
void ZQRecordingsViewController::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = std::weak_ptr<int>(life_), work = std::move(work)] {
    if (life.lock()) work();
  });
}

// The token goes into the list the caller names, and clearing that list ends the observation. The
// notification is captured by value because queued work may run after the poster has returned.
void ZQRecordingsViewController::observeOnMain_(
    std::vector<platform::ObserverToken> &into, const char *name,
    std::function<void(const platform::Notification &)> handler) {
  into.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      name, [life = lifeWeak_, handler](const platform::Notification &n) {
        recordingsOnMain(life, [handler, n] { handler(n); });
      }));
}

// Once per agreement (the store clears it on a network change): playing
// over mobile data may cost the user.
void ZQRecordingsViewController::mobileDataToast_() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (!QMTKNetworkUtil::isShowAlertIfNotWifi() || store.isAgreePlayIn3G) return;
  // Set before the toast is shown, so a second call, say startPlaybackList() followed by
  // viewDidAppear(), returns at the test above and the user sees one toast.
  store.isAgreePlayIn3G = true;
  QMTKToast::showWithText(platform::Localizer::localizedString(kRecordingsMobileDataToast));
}

// Null without a model, and it may be null when the model has no selection; callers test the
// result before using it.
ZQRecordingsViewController::Pane ZQRecordingsViewController::selectedPane_() {
  return playbackModel ? playbackModel->getSelectRecordCell() : nullptr;
}

ZQLiveCollectionViewCell *ZQRecordingsViewController::selectedCell_() const {
  // Reads the collectionView_ member and answers null while there is no grid yet, so that a mere
  // question about the selected view has nothing to build.
  if (!playbackModel || !collectionView_) return nullptr;
  return collectionView_->cellForItem(playbackModel->getSelectIndex());
}

// ------------------------------------------------------------- creation

void ZQRecordingsViewController::viewDidLoad() {
  ZQBaseHomeViewController::viewDidLoad();
  // initData() makes the model, and the factory may have given none. The speed is set on all the
  // model's panes, not just those of the page on show.
  if (!playbackModel) return;
  for (const Pane &pane : playbackModel->getRecordCellList())
    if (pane) pane->currentSpeed = zq_playback::kZQPlaybackSpeedNormal;
}

void ZQRecordingsViewController::initData() {
  ZQBaseHomeViewController::initData();
  gRecordButton = std::make_shared<ZQrecordButton>();
  gRecordButton->delegate = this;
  timeLinePanel.halfScreenWidthOfTime = 7200;
  // The store keeps the two picture buffers for the life of the app.
  ZQAppStorage &store = ZQPublicUtil::storage();
  // The size test makes this a one-time allocation: a later screen finds the buffers at full size
  // and uses them again. The raw pointers below are taken after it, since allocating could move
  // the data.
  if (store._snapPlayData.size() != ZQAppStorage::kSnapBufferBytes) store.allocateSnapBuffers();
  displayData = store._snapPlayData.data();
  snapDisplayData = store._snapDisplayData.data();
  // The buffers outlive the screen, so they may still hold the last picture of an earlier one.
  // Both are wiped over exactly kSnapBufferBytes, the size ensured above.
  std::memset(displayData, 0, ZQAppStorage::kSnapBufferBytes);
  std::memset(snapDisplayData, 0, ZQAppStorage::kSnapBufferBytes);
  // Current and previous layout start equal, at four panes with the first one current, so there is
  // no earlier layout to go back to.
  gridPanel.recordScreenNumberState = gridPanel.oldRecordNumberState = 4;
  gridPanel.currentCellIndex = 0;
  // Tests hand the screen a model of their own; the app plays through the
  // real one.
  playbackModel = recordingsModelFactory() ? recordingsModelFactory()()
                                           : zq_playback::ZQRecordManager::create();
  if (playbackModel) playbackModel->setTimeLineView(timeBgView()->timeLineView->widthsForModel());
  isChangingStream = isEnterSectionVC = false;
  zqSetLiveFullScreen(false);
  sound.soundRecordCell = nullptr;
  // Fisheye mode is held in two places, this global and the value the pane pictures read. Change
  // both together, or the screen and the pictures disagree about the mode.
  gIsFishEyeModel = false;
  zqSetFishEyeModeActive(false);  // the pane pictures read this one
}

void ZQRecordingsViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  const QSize screen = zqkit::screenSize();
  // The size is set before the views are made, and the layout for the orientation comes last, when
  // there are views to place.
  resize(screen);
  initMainView();
  recordingsLayoutForOrientation(*this, true);
}

void ZQRecordingsViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  using platform::Notification;
  // The device facades post the login from their login threads, while they
  // still change the device: only the id is read there.
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventSdkDeviceLogin,
      [this](const Notification &n) { onSDKDeviceLoginNotification(n); }));
  observeOnMain_(observers_, zqnotice::kStartPlaybackList,
                 [this](const Notification &n) { startPlaybackList(n); });
  observeOnMain_(observers_, zqnotice::kEventCloseSoundCallBack,
                 [this](const Notification &) { sound.closeSoundApplicationCallPhone(); });
  observeOnMain_(observers_, zqnotice::kEventOpenSoundCallBack,
                 [this](const Notification &) { sound.openSoundApplicationCallPhone(); });
  observeOnMain_(observers_, zqnotice::kEventModifyDevice,
                 [this](const Notification &n) { onDeviceStartPlaybackNotification(n); });
}

void ZQRecordingsViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  // With isResumeRemember set the history is not reloaded, and the panes stay as the model has
  // them.
  if (playbackModel && !ZQPublicUtil::storage().isResumeRemember) {
    playbackModel->reloadHistoryCellList();
    // It selects the remembered page's pane; the screen keeps four panes.
    playbackModel->getFavoritesScreenNumber();
  }
  // An alarm takes precedence over a live channel. An alarm without a channelInfoBean does nothing
  // here; it does not fall through to the live case, which would start playback at liveTime.
  if (isAlram) {
    if (channelInfoBean) channelInfoBean->setCurrentRecordListTpye(1);
  } else if (channelInfoBean && isLive) {
    seePlaybackOrAlarmEventPlaybackWithTime(liveTime);
  }
}

// ------------------------------------------------------------ appearance

void ZQRecordingsViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  APP_LOG_INFO("");
  isViewDisappear = false;
  QMTKProgressHUD::dismiss();
  zqSetLiveFullScreen(false);
  isEnterSectionVC = false;
  // Done before the grid reloads and the selected pane is read, so both work on the list as it
  // stands after the clearing.
  if (playbackModel) playbackModel->clearNoPermissionChlRecordCellList();
  initPlayTimeCount();
  // Keeps the device awake while recordings are on show. viewWillDisappear() turns the idle timer
  // on again, so the two calls must stay paired.
  platform::Application::shared().setIdleTimerDisabled(true);
  recordingsLayoutForOrientation(*this, false);

  collectionView()->reloadData();
  const Pane selected = selectedPane_();
  timeLinePanel.initTimeWithDate(selected ? selected->selectDate : std::nullopt);
  updateButtons();
  // A pane paused before the screen was left counts as playing again, because viewDidAppear()
  // starts the current page. The flag changes before the buttons are updated from it.
  if (selected) selected->isPause = false;
  status.updateEnableForBurttons(selected);
  setChoseDateView();

  using platform::Notification;
  // Two appearances can come without a disappearance between them. Clearing first keeps one
  // observer per notice, where otherwise a single return to the foreground would restart the page
  // twice.
  shownObservers_.clear();
  observeOnMain_(shownObservers_, platform::Application::kDidEnterBackgroundNotification,
                 [this](const Notification &n) { enterBackgroundForRecord(n); });
  observeOnMain_(shownObservers_, platform::Application::kWillEnterForegroundNotification,
                 [this](const Notification &n) { enterForegroundForRecord(n); });
  observeOnMain_(shownObservers_, zqnotice::kJumpToFileManager,
                 [this](const Notification &) { jumpToFileManager(); });
  observeOnMain_(shownObservers_, zqnotice::kEventNetworkStatusChanged,
                 [this](const Notification &n) { onNetworkStatusChangedNotification(n); });
  // Each of these must reach its handler once per notice, however often
  // the screen comes back.
  if (!appearanceObserversAdded_) {
    appearanceObserversAdded_ = true;
    // Kept in observers_, not shownObservers_, so the pane list is also cleared while another
    // screen covers this one.
    observeOnMain_(observers_, zqnotice::kEventClearNowCellListCallBack,
                   [this](const Notification &) { clearNowCellList(); });
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventAlarmMessageExceptionCallback,
        [this](const Notification &n) { recordAlarmMessageNotification(n); }));
  }
}

void ZQRecordingsViewController::viewDidAppear(bool animated) {
  ZQBaseHomeViewController::viewDidAppear(animated);
  // Cleared here and not in viewWillAppear(), so until the screen has fully appeared it still
  // counts as away.
  isLeaveViewController = false;
  if (!QMTKNetworkUtil::isConnected()) showNoNetworkAlertView();
  // An empty grid plays nothing and so costs no data; the warning waits until at least one pane is
  // filled.
  if (playbackModel && playbackModel->getStuffCellNum() > 0) mobileDataToast_();
  recordCurrentPageCell();
}

void ZQRecordingsViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  zqSetLiveFullScreen(false);
  isViewDisappear = true;
  APP_LOG_INFO("");
  platform::Application::shared().setIdleTimerDisabled(false);
  // Ends the background, foreground, file and network notices before playback is left, so a screen
  // that is covered does not start playing when the app comes back.
  shownObservers_.clear();
  recordViewLeave();
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.stopCountPlayTime();
  // The tool is shared by the whole app and its blocks may refer to this screen, so they are
  // cleared as well as the count being stopped.
  tool.clearAllBlock();
}

void ZQRecordingsViewController::viewDidDisappear(bool animated) {
  ZQBaseHomeViewController::viewDidDisappear(animated);
  // No late completion may start a timer while the screen is away.
  isLeaveViewController = true;
}

// --------------------------------------------------------------- notices

void ZQRecordingsViewController::startPlaybackList(const platform::Notification &n) {
  if (!QMTKNetworkUtil::isConnected()) {
    showNoNetworkAlertView();
    // An alarm's channels stay: they play once the network is back.
    if (!isAlram) return;
  }
  mobileDataToast_();
  if (!playbackModel) return;
  // A notice without a "bean" gives an empty list, not an early return: in the list case the old
  // panes are still cleared and nothing takes their place.
  const auto list = n.userInfo.object<Channels>("bean");
  const Channels channels = list ? *list : Channels{};
  const std::string time = n.userInfo.value("time").asString();
  // Only the exact text "YES" means a single channel; a missing or different value is taken as a
  // whole list.
  const bool single = n.userInfo.value("isSingle").asString() == "YES";
  int64_t item = 0;
  if (single) {
    if (isAlram) {
      playbackModel->clearCellList();
      gridPanel.screenNumberTo1FromNumber(1, ZQPaneIndexPath{0, 0});
    }
    // Read after the possible change of layout above, so the channel goes to the pane that is
    // current then. A list starts at item 0.
    item = gridPanel.currentCellIndex;
  } else {
    playbackModel->clearCellList();
    if (gridPanel.recordScreenNumberState == 1)
      gridPanel.screenNumberTo1FromNumber(4, ZQPaneIndexPath{0, 0});
  }
  // The delegate is set after the channels are added, and on all panes of the list, so panes the
  // model has just made also get one.
  playbackModel->addRecordCellListWithChannelInfoList(channels, time, single, item);
  for (const Pane &pane : playbackModel->getRecordCellList())
    if (pane) pane->delegate = paneDelegate_;
}

void ZQRecordingsViewController::onSDKDeviceLoginNotification(const platform::Notification &n) {
  APP_LOG_INFO("");
  // The id is copied out as a string here, on the posting thread, and the device itself is looked
  // up later on the main thread. An empty id could match no device and ends the matter.
  const std::string deviceId = n.userInfo.value(zqnotice::kKeyLoginDeviceId).asString();
  if (deviceId.empty()) {
    APP_LOG_INFO("SDK login notification callback=>Empty parameter");
    return;
  }
  recordingsOnMain(lifeWeak_, [this, deviceId] { restartDevicePanes_(deviceId); });
}

void ZQRecordingsViewController::restartDevicePanes_(const std::string &deviceId) {
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  if (!device) {
    APP_LOG_INFO("SDK Logon Notification Callback=>Device Not Found");
    return;
  }
  // The login is tested again because this may run well after the notice, when the device may have
  // logged out or been removed.
  if (device->isDeviceSDKLoggedIn() && playbackModel)
    playbackModel->startPlayOfflineChannelWithDevice(device, "");
}

void ZQRecordingsViewController::onNetworkStatusChangedNotification(
    const platform::Notification &) {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  if (QMTKNetworkUtil::isConnected()) {
    // A limitTime of 0 means the allowance is used up; the timer then stays off although the
    // network is back.
    if (tool.limitTime.load() != 0) timers.startPlayTimer();
    return;
  }
  // The panes keep their channels: the next appearance, the return to the
  // foreground or the device's login starts them again.
  if (!playbackModel) return;
  // One copy of the list serves both the saving and the stop. Local recordings are saved first,
  // while their panes are still playing, and the stop covers the panes of all pages.
  const Panes panes = playbackModel->getRecordCellList();
  for (const Pane &pane : panes)
    if (pane && pane->isRecording) pictures.saveRecordingChannelBean(pane);
  playbackModel->stopRecordWithArray(panes);
  tool.stopCountPlayTime();
  for (const Pane &pane : playbackModel->getCurrentPageCellList()) {
    if (!pane) continue;
    // Only panes of the current page are reset. With no stream state and no video data they no
    // longer count as showing a picture.
    if (pane->channelInfo) pane->channelInfo->setRecordStreamState(0);
    pane->hasVideoData = false;
  }
}

void ZQRecordingsViewController::clearNowCellList() {
  if (playbackModel) playbackModel->clearNoFavoritesCellList();
  updateButtons();
}

void ZQRecordingsViewController::enterBackgroundForRecord(const platform::Notification &) {
  recordViewLeave();
}

void ZQRecordingsViewController::enterForegroundForRecord(const platform::Notification &) {
  // The time spent in the background must not count as time without a touch, so the count starts
  // afresh before the page plays again.
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  recordCurrentPageCell();
  initPlayTimeCount();
  updateButtons();
  const Pane selected = selectedPane_();
  if (selected) selected->isPause = false;
  status.updateEnableForBurttons(selected);
}

void ZQRecordingsViewController::jumpToFileManager() {
  // The zoom slider is closed the way the user would do it, through its button's handler, so
  // button and slider agree when the user comes back.
  if (zoomSlider.sliderButton()->isChecked()) zoomSlider.pinchButtonOnClick();
  platform::ui::ViewController *files =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQFilesManagerViewController");
  if (!files) return;
  // Set before the push, so the property is already there when the files screen starts to load.
  // With no navigation controller nobody takes the new screen over, and it is deleted here.
  files->setProperty("isJumpTo", true);
  if (platform::ui::NavigationController *navigation = navigationController())
    navigation->pushViewController(files, true);
  else
    delete files;
}
