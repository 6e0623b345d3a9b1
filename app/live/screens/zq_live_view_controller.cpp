// The live screen's spine: its shared state, creation in the base screen's
// order, the entries other screens open it with, and what it does when it
// appears and leaves. The notices it observes are the notices panel's
// (zq_live_notices_panel.h), the launch prompts the launch panel's
// (zq_live_launch_panel.h).
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_talk_manager.h"

#include <QMouseEvent>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_spine.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

// The steps that run once per run of the app, whichever screen runs them.
struct LiveSpineOnce {
  bool voiceMarksCleared = false;
  bool versionAtFirstLoad = false;
};
LiveSpineOnce &liveSpineOnce() {
  static LiveSpineOnce *once = new LiveSpineOnce;
  return *once;
}

uint64_t liveSpineDefaultScreenNumber() {
  const QSize screen = zqkit::screenSize();
  return zq_live::zqLiveDefaultScreenNumber(screen.width(), screen.height());
}

void liveSpineSetLandScreen(zq_live::ZQLiveScreenState &state, bool land) {
  state.setLandscape(land);
  zq_live::ZQLiveModel::setLandScreen(land);
}

void liveSpineSetSelected(QPushButton *button, bool selected) {
  if (!button) return;
  button->setCheckable(true);
  button->setChecked(selected);
}

// The pane whose sound was on when live view last went away: a live view
// that comes back on the same panes (from playback, the menu) turns it on
// again. Main thread.
struct LiveSoundLeftOn {
  std::string deviceId;
  int32_t channelIndex = -1;
};
std::optional<LiveSoundLeftOn> &liveSoundLeftOn() {
  static std::optional<LiveSoundLeftOn> left;
  return left;
}

// No timer of the screen outlives its going away: the page's drawing
// timers and the bars' hide timer.
void liveSpineInvalidateTimers(ZQLiveViewController &screen) {
  screen.pagePanel().invalidateTimers();
  std::shared_ptr<platform::Timer> &hide = screen.barsPanel().hideBottomTabBarTimer;
  if (hide) hide->invalidate();
  hide.reset();
}

}  // namespace

ZQLiveViewController::ZQLiveViewController(QWidget *parent) : ZQBaseHomeViewController(parent) {
  setObjectName("ZQLiveViewController");
  // The panels that observe the screen's state are there before anything
  // tells it, in the order they are told: the tools' state, then the bars.
  barStatePanel();
  barsPanel();
  // What the panels read of each other and tell each other, handed to
  // each as it is made: the panels these name are made here (their making
  // does nothing else), so the links are whole before any panel is used.
  links_.selection = &gridPanel();
  links_.grid = &gridPanel();
  links_.bars = &barsPanel();
  links_.ptz = &ptzPanel();
  links_.layout = &layoutPanel();
  links_.page = &pagePanel();
  links_.stream = &streamPanel();
  links_.remind = &remindPanel();
  links_.sound = &soundPanel();
  links_.talk = &talkPanel();
  links_.ptzMode = &ptzModePanel();
  links_.capture = &capturePanel();
  links_.render = &renderPanel();
  links_.barState = &barStatePanel();
  links_.launch = &launchPanel();
  links_.playTime = &playTimePanel();
  links_.jumps = &jumpsPanel();
  links_.alarmOut = &alarmOutPanel();
  links_.favorites = &favoritesPanel();
  links_.imageSetting = &imageSettingPanel();
  links_.fishEye = &fishEyePanel();
  links_.brightness = &brightnessPanel();
  links_.entries = &entriesPanel();
  links_.pictureBuffers = &pictureBuffersPanel();
}

ZQLiveViewController::~ZQLiveViewController() {
  // Work queued for the screen and the blocks it handed out find it gone.
  life_.reset();
  if (panels_.noticesPanel) panels_.noticesPanel->stopObserving();
  liveSpineInvalidateTimers(*this);
  if (presentedViewController()) dismissViewControllerAnimated(false);
  APP_LOG_INFO("dealloc");
  ZQAppStorage &store = ZQPublicUtil::storage();
  std::lock_guard<std::mutex> guard(store.H265MemoryLock);
  store.usedMemoryForH265Stream = 0;
}

void ZQLiveViewController::resetOncePerRunForTests() {
  liveSpineOnce() = LiveSpineOnce();
  ZQLiveLaunchPanel::resetOncePerRunForTests();
}

ZQLiveLaunchPanel &ZQLiveViewController::launchPanel() {
  if (!panels_.launchPanel) panels_.launchPanel = std::make_unique<ZQLiveLaunchPanel>(*this);
  return *panels_.launchPanel;
}

// ------------------------------------------------------------- creation

void ZQLiveViewController::initData() {
  ZQBaseHomeViewController::initData();
  noticesPanel().observeDeviceLogin();
  renderPanel().titleLableString.clear();
  ZQAppStorage &store = ZQPublicUtil::storage();
  store.writePlayStyle(0);
  screenState().setPaneCount(liveSpineDefaultScreenNumber());
  screenState().setPreviousPaneCount(screenState().paneCount());

  pictureBuffersPanel().borrow();

  ptzModePanel().setPaneControlStyle(0);
  launchPanel().isVersionCheck = launchPanel().isNoticeCheck = false;
  entriesPanel().addFavorites = false;
  gridPanel().oldLocalCellIndex = -1;
  screenState_.setFullScreen(false);
  soundPanel().soundLiveCell = nullptr;
  screenState_.setFishEye(false);
  zqSetFishEyeModeActive(false);  // the pane pictures read this one
  isNeedLoadInterfaceOrientation = false;

  if (!entriesPanel().entered()) {
    if (!liveSpineOnce().voiceMarksCleared) {
      liveSpineOnce().voiceMarksCleared = true;
      barStatePanel().setVoiceStateWithFirstOpenView();
    }
    entriesPanel().createLiveModel();
  }
}

ZQLiveEntriesPanel &ZQLiveViewController::entriesPanel() {
  if (!panels_.entriesPanel)
    panels_.entriesPanel = std::make_unique<ZQLiveEntriesPanel>(*this, links_);
  return *panels_.entriesPanel;
}

ZQLivePictureBuffersPanel &ZQLiveViewController::pictureBuffersPanel() {
  if (!panels_.pictureBuffersPanel)
    panels_.pictureBuffersPanel =
        std::make_unique<ZQLivePictureBuffersPanel>(ZQPublicUtil::storage());
  return *panels_.pictureBuffersPanel;
}

ZQLiveNoticesPanel &ZQLiveViewController::noticesPanel() {
  if (!panels_.noticesPanel)
    panels_.noticesPanel = std::make_unique<ZQLiveNoticesPanel>(*this, links_);
  return *panels_.noticesPanel;
}

void ZQLiveViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  noticesPanel().observeScreenNotices();
}

void ZQLiveViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  layoutPanel().initMainView();
  installPageKeys();
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  const bool land = platform::ui::ScreenMetrics::isLandscape(orientation);
  // The panes came back in the order of the orientation the flag still
  // holds, the last live screen's: opening in the other one turns them.
  if (liveModel && land != screenState_.landscape())
    liveModel->updateScreenWithLandScreen(land, liveModel->screenModel());
  if (land) {
    liveSpineSetLandScreen(screenState_, true);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    layoutPanel().setLandFrame();
  } else {
    liveSpineSetLandScreen(screenState_, false);
    layoutPanel().setFrame();
  }
}

// ------------------------------------------------------- choosing the panes

void ZQLiveViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  const bool fromHistory = entriesPanel().chooseThePanes();
  const std::optional<LiveSoundLeftOn> heard = std::exchange(liveSoundLeftOn(), std::nullopt);
  if (fromHistory && heard) {
    const auto cells = liveModel->getLiveCellList();
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell &pane = cells[i];
      const Channel channel = pane ? pane->channelInfo : nullptr;
      if (!channel || pane->cellStatus.load() != 1 || channel->deviceId() != heard->deviceId ||
          channel->channelDetailInfo()->channelIndex() != heard->channelIndex)
        continue;
      // The heard pane is the selected one, as it was when the sound went on.
      liveModel->selectLiveCellWithIndex(static_cast<int64_t>(i));
      liveModel->oldIndexPath.store(static_cast<int64_t>(i));
      pane->isPlayAudio = true;
      liveModel->startAudio();
      break;
    }
  }
  reloadAllView();
  pagePanel().refreshPlayerViewWithCurrentPage(liveModel->getCurrentPageNum());
  liveSpineSetSelected(
      barsPanel().collectionButton,
      entriesPanel().favorites != nullptr || liveModel->favorites().getFavoritesButtonStates());
  const std::weak_ptr<int> life = life_;
  liveModel->startLiveSucessInFocusCellBlock = [this, life] {
    platform::mainQueue()->async([this, life] {
      if (life.lock()) barStatePanel().updateStreamAndBottomBarStatus();
    });
  };
  talkPanel().setCloseVoiceDelegate();

  ZQVersionCheckUtil *version = ZQVersionCheckUtil::sharedInstance();
  if (version->liveAlertUpgrade) {
    launchPanel().popUpVersionUpgrade();
    version->liveAlertUpgrade = false;
  }
  ZQNoticeCheckUtil *notice = ZQNoticeCheckUtil::sharedInstance();
  if (notice->isNoticeOccurring()) {
    launchPanel().isNoticeCheck = true;
    launchPanel().showCloudNotice();
    notice->setHasDone(true);
  }
  if (!liveSpineOnce().versionAtFirstLoad) {
    liveSpineOnce().versionAtFirstLoad = true;
    if (version->getVersionSuccess) launchPanel().popUpVersionUpgrade();
  }
}

// ------------------------------------------- what other screens hand over

void ZQLiveViewController::addChannelInfoList(const Channels &list) {
  entriesPanel().addChannelInfoList(list);
}

void ZQLiveViewController::addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &group) {
  entriesPanel().addFavoritesBean(group);
}

void ZQLiveViewController::bindChannelInfo(const Channel &channel, int32_t index) {
  entriesPanel().bindChannelInfo(channel, index);
}

void ZQLiveViewController::reloadAllView() {
  layoutPanel().setCollectionViewFrameWithIsPortrait(!screenState_.landscape());
  if (layoutPanel().collectionView) layoutPanel().collectionView->reloadData();
  gridPanel().refreshPageNumLabelWithScreenNumberState(screenState().paneCount());
  gridPanel().updateScreenButtonSelectedWithScreenNumberState(screenState().paneCount());
  if (liveModel) liveModel->clearCachePageCellList();
  barStatePanel().updateRemberButtonStatus();
}

void ZQLiveViewController::clearNowCellList() {
  if (liveModel) liveModel->favorites().clearNoFavoritesCellList();
  reloadAllView();
  barStatePanel().updateBarStatus();
}

void ZQLiveViewController::refreshPaneViews(int64_t page) {
  pagePanel().refreshPlayerViewWithCurrentPage(page);
}

bool ZQLiveViewController::openedOnAlarmChannels() {
  return !entriesPanel().alarmEventChannels.empty();
}

// -------------------------------------------------------------- appearance

void ZQLiveViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  ZQPublicUtil::storage().isLiveControllerNow = true;
  screenState_.setFullScreen(false);
  pagePanel().isWillBack = false;
  QMTKProgressHUD::dismiss();
  playTimePanel().initPlayTimeCount();
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    barsPanel().hiddenStatusBarWithHidden(true);
    barsPanel().startHideBottomTabBarTimer();
  }
  if (isNeedLoadInterfaceOrientation) {
    barsPanel().willRotateToInterfaceOrientation(orientation, 0);
    barsPanel().willAnimateRotationToInterfaceOrientation(orientation, 0);
  }
  isNeedLoadInterfaceOrientation = true;
  talkPanel().reloadRotationVoiceIntercomView();
}

void ZQLiveViewController::viewDidAppear(bool animated) {
  ZQBaseHomeViewController::viewDidAppear(animated);
  // Said only when no pane's device (none shown: no device of the list) can
  // be asked: a recorder's LAN without a gateway reads as no network, and
  // the devices added by their address still play on it.
  std::vector<std::string> deviceIds;
  if (liveModel)
    for (const auto &cell : liveModel->getAllStuffCell())
      if (cell && cell->channelInfo) deviceIds.push_back(cell->channelInfo->deviceId());
  if (!QMTKNetworkUtil::isConnected()) {
    // Without a device in the list there is nothing a network would reach:
    // the launch's no-device prompt says what to do instead.
    ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
    const bool listed = !devices.deviceInfoList.snapshot().empty();
    if (listed && !devices.canReachAny(deviceIds)) showNoNetworkAlertView();
    launchPanel().popUpVersionUpgrade();
    pagePanel().playCurrentPage();
    barStatePanel().updateVoiceIntercomStatus();
    barStatePanel().updateBarStatus();
    if (!listed) launchPanel().startLaunchSearch();
    return;
  }
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (QMTKNetworkUtil::isShowAlertIfNotWifi() && liveModel && liveModel->getStuffCellNum() > 0 &&
      !store.isAgreePlayIn3G) {
    store.isAgreePlayIn3G = true;
    QMTKToast::showWithText(
        platform::Localizer::localizedString("您正在使用数据流量，可能产生额外费用。"));
  }
  pagePanel().playCurrentPage();
  barStatePanel().updateVoiceIntercomStatus();
  barStatePanel().updateBarStatus();
  playTimePanel().advertisementJumpWebView();
  launchPanel().startLaunchSearch();
}

void ZQLiveViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  screenState_.setFullScreen(false);
  pagePanel().isWillBack = true;
  if (liveModel) {
    liveModel->favoritesCurrentCellList2AutoFavorites();
    liveSoundLeftOn().reset();
    for (const Cell &pane : liveModel->getLiveCellList())
      if (pane && pane->cellStatus.load() == 1 && pane->isPlayAudio.load() && pane->channelInfo) {
        liveSoundLeftOn() = LiveSoundLeftOn{pane->channelInfo->deviceId(),
                                            pane->channelInfo->channelDetailInfo()->channelIndex()};
        break;
      }
  }
  // While the page still has the steered pane.
  if (panels_.ptzPanel) panels_.ptzPanel->stopHeldPtzMove_();
  pagePanel().stopCurrentPage();
  entriesPanel().addFavorites = false;
  barsPanel().hiddenStatusBarWithHidden(false);
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.stopCountPlayTime();
  tool.clearAllBlock();
}

void ZQLiveViewController::viewDidDisappear(bool animated) {
  ZQBaseHomeViewController::viewDidDisappear(animated);
  ZQPublicUtil::storage().isLiveControllerNow = false;
  remindPanel().hideRemindView();
  liveSpineInvalidateTimers(*this);
}
