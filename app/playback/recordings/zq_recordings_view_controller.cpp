// The recordings screen's spine: its state, set-up in the base screen's
// order, the entries other screens open it with, and what it does when it
// appears and leaves; the notices panel's side of the screen.
#include "app/playback/recordings/zq_recordings_view_controller.h"

#include <QMouseEvent>
#include <cstring>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_manager.h"
#include "platform/foundation/application.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

float gPinchStartHalfHourWidth = 0;

namespace {

// Held in a function-local static, so one factory serves the whole process and stays set from one
// screen to the next. While it is empty, initData creates the real model.
ZQRecordingsViewController::ModelFactory &recordingsModelFactory() {
  static ZQRecordingsViewController::ModelFactory factory;
  return factory;
}

// The panes hold their delegate weakly: this forwards to the screen while
// the screen lives (the screen drops it before it goes).
class RecordingsPaneDelegate : public ZQRecordDataBeanDelegate {
 public:
  // The screen pointer is plain and is not cleared here. Safety of use rests on the screen owning
  // this object through paneDelegate_ and on the panes holding it weakly.
  explicit RecordingsPaneDelegate(ZQRecordingsViewController *screen) : screen_(screen) {}
  bool getRecordIsPlaying(const ZQRecordingViewDataBean *pane) override {
    return screen_ && screen_->drive.getRecordIsPlaying(pane);
  }

 private:
  ZQRecordingsViewController *screen_;
};

// Lays the screen out for the status bar's orientation; an unknown one
// leaves the layout alone.
void recordingsLayoutForOrientation(ZQRecordingsViewController &screen, bool blackInLandscape) {
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(screen.window());
  // The views lay the screen out on the state's notice.
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    // Asked for when the views are built, not on a later appearance. The palette is changed only
    // in landscape, and turning to portrait here does not undo it.
    if (blackInLandscape) {
      screen.setAutoFillBackground(true);
      QPalette black = screen.palette();
      black.setColor(QPalette::Window, Qt::black);
      screen.setPalette(black);
    }
    zqRecordingsTurn(screen.screenState, true);
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    zqRecordingsTurn(screen.screenState, false);
  }
}

}  // namespace

// The host factories receive the screen while its members are still being built, so a host should
// keep the reference and read the screen later. RecordingsNoticesHost does this: it is made before
// playbackModel is set in initData and looks the model up on each call.
ZQRecordingsViewController::ZQRecordingsViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent),
      notices(zqRecordingsNoticesHost(*this), screenState),
      paneDelegate_(std::make_shared<RecordingsPaneDelegate>(this)),
      bars(zqRecordingsBarsHost(*this), screenState),
      views(zqRecordingsViewsHost(*this), screenState),
      head(zqRecordingsHeadHost(*this), screenState),
      render(zqRecordingsRenderHost(*this), screenState),
      gridPanel(zqRecordingsGridHost(*this), screenState),
      paneDrag(zqRecordingsPaneDragHost(*this), screenState),
      timeLinePanel(zqRecordingsTimeLineHost(*this), screenState),
      timers(zqRecordingsTimersHost(*this)),
      drive(zqRecordingsDriveHost(*this)),
      search(zqRecordingsSearchHost(*this), screenState),
      calendar(zqRecordingsCalendarHost(*this), screenState),
      recordTypes(zqRecordingsRecordTypeHost(*this), screenState),
      play(zqRecordingsPlayHost(*this)),
      speedPanel(zqRecordingsSpeedHost(*this), screenState),
      sound(zqRecordingsSoundHost(*this)),
      status(zqRecordingsStatusHost(*this), screenState),
      toolButtons(zqRecordingsToolButtonsHost(*this)),
      segment(zqRecordingsSegmentHost(*this), screenState),
      sidePanel(zqRecordingsSideSlideHost(*this), screenState),
      zoomSlider(zqRecordingsZoomSliderHost(*this), screenState),
      pictures(zqRecordingsPicturesHost(*this), screenState),
      fisheye(zqRecordingsFishEyeHost(*this), screenState),
      talk(zqRecordingsTalkHost(*this)) {
  setObjectName("ZQRecordingsViewController");
  // What one panel asks of another goes to it straight, wired here once.
  gridPanel.wire(paneDrag, fisheye, talk, play, pictures, search, views, sound, timers);
  head.wire(fisheye, timers);
  fisheye.wire(gridPanel, play, sidePanel);
  fisheye.wire(bars, views, play, talk);
  toolButtons.wire(gridPanel, play);
  toolButtons.wire(speedPanel, sound, segment, pictures, calendar, recordTypes);
  // The one play panel is passed twice, as the gate that tells whether the selected pane plays and
  // as the page's start and stream change.
  toolButtons.wire(play, play);
  sound.wire(play);
  speedPanel.wire(play);
  segment.wire(play);
  notices.wire(play);
  speedPanel.wire(bars);
  gridPanel.wire(sidePanel);
  paneDrag.wire(gridPanel, bars);
  notices.wire(gridPanel, pictures, search, sound, status, timeLinePanel, zoomSlider);
  paneDrag.wire(timeLinePanel);
  play.wire(views, views, timeLinePanel, pictures, sound, status, notices, segment);
  // views also goes to this same panel as its ZQRecordingsTimeBar further down. Both are
  // single-argument overloads, so the cast picks the interface meant.
  gridPanel.wire(static_cast<ZQRecordingsMadeGrid &>(views));
  paneDrag.wire(static_cast<ZQRecordingsMadeGrid &>(views));
  drive.wire(static_cast<ZQRecordingsMadeGrid &>(views));
  sound.wire(static_cast<ZQRecordingsMadeGrid &>(views));
  search.wire(static_cast<ZQRecordingsMadeGrid &>(views));
  calendar.wire(timers, timeLinePanel);
  search.wire(gridPanel, pictures, speedPanel, recordTypes);
  drive.wire(static_cast<ZQRecordingsSpeedSelector &>(speedPanel));
  segment.wire(static_cast<ZQRecordingsSpeedSelector &>(speedPanel));
  speedPanel.wire(zoomSlider);
  toolButtons.wire(notices);
  head.wire(gridPanel);
  head.wire(views, views, views);
  gridPanel.wire(static_cast<ZQRecordingsTimeBar &>(views));
  // Before this call the time line timer cannot start, having no period to ask for, and ticks of
  // the others would do nothing.
  timers.wire(timeLinePanel, drive, render, bars);
  sidePanel.wire(fisheye, zoomSlider, views, bars);
  gridPanel.wire(search, speedPanel, bars, head);
  search.wire(play, views, timers);
  drive.wire(play, search, timers);
  speedPanel.wire(pictures, views, sidePanel, views, timers);
  status.wire(pictures, sound);
  talk.wire(pictures);
  talk.wire(views, timeLinePanel, views);
  play.wire(search, timers);
  calendar.wire(search, sidePanel, views);
  recordTypes.wire(search, views);
  notices.wire(views, timers);
  bars.wire(timers);
  pictures.wire(timers);
  pictures.wire(views, play);
  timeLinePanel.wire(timers);
  timeLinePanel.wire(views, zoomSlider, pictures, status, search);
  views.wire(timers);
  views.wire(bars, zoomSlider, calendar, recordTypes, speedPanel, fisheye);
  views.wire(gridPanel, timeLinePanel, timeLinePanel, toolButtons, status, sound);
  views.wire(render);
  bars.wire(views, zoomSlider, speedPanel, head);
  zoomSlider.wire(timers);
  zoomSlider.wire(timeLinePanel);
  render.wire(search);
  render.wire(views, views, bars, timeLinePanel, status, fisheye, recordTypes, speedPanel, calendar,
              zoomSlider, sound);
  // Observing begins after the last wire(), so whatever a state notice sets off finds the panels
  // connected.
  views.observe();
}

ZQRecordingsViewController::~ZQRecordingsViewController() {
  // Work queued for the screen and the blocks it handed out find it gone;
  // the panes' questions find no delegate.
  life_.reset();
  // With the owning pointer gone, the panes' weak holds expire and they stop asking a screen that
  // is being taken down.
  paneDelegate_.reset();
  notices.stopObserving();
  // The timers panel closes its timers in its own destructor too, but that runs with the members.
  // Here they stop earlier, while the panels they call still exist and before the panes' picture
  // buffers are freed.
  timers.closeAll();
  if (playbackModel)
    for (const Pane &pane : playbackModel->getRecordCellList())
      if (pane) pane->freeYUVBuff();
  // The tool-bar set answers nobody once the screen is gone.
  tools_.reset();
  APP_LOG_INFO("dealloc");
}

void ZQRecordingsViewController::setModelFactoryForTesting(ModelFactory factory) {
  // Takes effect for screens whose initData runs later; a model already made is kept. An empty
  // factory brings the real model back.
  recordingsModelFactory() = std::move(factory);
}

void ZQRecordingsViewController::onMainQueue_(std::function<void()> work) {
  // The block holds life_ weakly and checks it when it runs, not when it is queued. Work that uses
  // the screen is therefore dropped if the screen went in between. A shared hold would keep the
  // token alive and defeat the check.
  platform::mainQueue()->async([life = std::weak_ptr<int>(life_), work = std::move(work)] {
    if (life.lock()) work();
  });
}

ZQRecordingsViewController::Pane ZQRecordingsViewController::selectedPane_() {
  // Null when there is no model, so callers test the pane before using it.
  return playbackModel ? playbackModel->getSelectRecordCell() : nullptr;
}

ZQLiveCollectionViewCell *ZQRecordingsViewController::selectedCell_() const {
  // Null until both the model and the grid exist, so callers must expect no cell.
  if (!playbackModel || !views.collectionView_) return nullptr;
  return views.collectionView_->cellForItem(playbackModel->getSelectIndex());
}

// ------------------------------------------------------------- creation

void ZQRecordingsViewController::viewDidLoad() {
  ZQBaseHomeViewController::viewDidLoad();
  // The model is made in initData, so the speed reset needs that step done first. Without a model
  // there are no panes to set.
  if (!playbackModel) return;
  for (const Pane &pane : playbackModel->getRecordCellList())
    if (pane) pane->currentSpeed = zq_playback::kZQPlaybackSpeedNormal;
}

void ZQRecordingsViewController::initData() {
  ZQBaseHomeViewController::initData();
  tools_ = std::make_shared<ZQrecordButton>();
  // The delegate is the address of a member panel. The destructor therefore drops the screen's
  // hold on tools_ before the members are destroyed.
  tools_->delegate = &toolButtons;
  timeLinePanel.halfScreenWidthOfTime = 7200;
  // The store keeps the two picture buffers for the life of the app.
  ZQAppStorage &store = ZQPublicUtil::storage();
  // Allocates when the size is not the expected one, so a later screen reuses the buffers of the
  // first. This must come before the data() calls: render and pictures keep raw pointers, which a
  // later reallocation would leave stale.
  if (store._snapPlayData.size() != ZQAppStorage::kSnapBufferBytes) store.allocateSnapBuffers();
  render.displayData = store._snapPlayData.data();
  pictures.snapDisplayData = store._snapDisplayData.data();
  // The buffers outlast a screen, so they are zeroed here; otherwise the new screen would start
  // with the last one's picture in them.
  store._snapPlayData.zero();
  store._snapDisplayData.zero();
  screenState.setPaneCount(4);
  // The previous count is set to the same 4 as the present one, so the screen starts with no
  // earlier layout that differs.
  screenState.setPreviousPaneCount(4);
  gridPanel.currentCellIndex = 0;
  // Tests hand the screen a model of their own; the app plays through the
  // real one.
  playbackModel = recordingsModelFactory() ? recordingsModelFactory()()
                                           : zq_playback::ZQRecordManager::create();
  if (playbackModel)
    playbackModel->setTimeLineView(views.timeBgView()->timeLineView->widthsForModel());
  isChangingStream = segment.isEnterSectionVC = false;
  screenState.setFullScreen(false);
  sound.soundRecordCell = nullptr;
  screenState.setFishEye(false);
  // This flag lives outside screenState, so the two are reset together; clearing one alone would
  // leave the pane pictures and the screen in disagreement.
  zqSetFishEyeModeActive(false);  // the pane pictures read this one
}

void ZQRecordingsViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  const QSize screen = zqkit::screenSize();
  resize(screen);
  views.initMainView();
  // Comes after initMainView because the views do the laying out when the state changes, and they
  // must exist to hear it.
  recordingsLayoutForOrientation(*this, true);
}

void ZQRecordingsViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  // These notices run until the destructor calls stopObserving. The ones for the time on screen
  // are started in viewWillAppear and stopped in viewWillDisappear.
  notices.observeForLife();
}

void ZQRecordingsViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  // The remembered panes are reloaded unless isResumeRemember is set. The history comes first,
  // since the screen number call then selects among the reloaded panes.
  if (playbackModel && !ZQPublicUtil::storage().isResumeRemember) {
    playbackModel->reloadHistoryCellList();
    // It selects the remembered page's pane; the screen keeps four panes.
    playbackModel->getFavoritesScreenNumber();
  }
  // The alarm entry wins over the live one. With isAlram set and no channel nothing happens, and
  // the live branch is not tried; the live branch needs both a channel and isLive.
  if (isAlram) {
    if (channelInfoBean) channelInfoBean->setCurrentRecordListTpye(1);
  } else if (channelInfoBean && isLive) {
    search.seePlaybackOrAlarmEventPlaybackWithTime(liveTime);
  }
}

// ------------------------------------------------------------ appearance

void ZQRecordingsViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  APP_LOG_INFO("");
  isViewDisappear = false;
  QMTKProgressHUD::dismiss();
  screenState.setFullScreen(false);
  segment.isEnterSectionVC = false;
  // Panes without permission are cleared before the grid reloads and the selected pane is read
  // below, so neither works from a pane about to be emptied.
  if (playbackModel) playbackModel->clearNoPermissionChlRecordCellList();
  search.initPlayTimeCount();
  // The display is kept awake while the screen is shown; viewWillDisappear must turn this off
  // again.
  platform::Application::shared().setIdleTimerDisabled(true);
  recordingsLayoutForOrientation(*this, false);

  views.collectionView()->reloadData();
  const Pane selected = selectedPane_();
  // With no selected pane the time line gets an empty date, the same as for a pane that has no
  // date chosen.
  timeLinePanel.initTimeWithDate(selected ? selected->selectDate : std::nullopt);
  views.updateButtons();
  // Cleared before the buttons' enabled state is worked out. It matters to the stream button as
  // well, which turns away a pane whose isPause is set.
  if (selected) selected->isPause = false;
  status.updateEnableForBurttons(selected);
  views.setChoseDateView();

  notices.observeWhileShown();
}

void ZQRecordingsViewController::viewDidAppear(bool animated) {
  ZQBaseHomeViewController::viewDidAppear(animated);
  // Cleared ahead of recordCurrentPageCell below. While it is set the screen counts as left, and a
  // timer that play asks for should not be refused on that ground.
  isLeaveViewController = false;
  // Without a network the panes' devices added by their address may still
  // answer over the LAN: only when none can be asked is the network missed.
  std::vector<std::string> deviceIds;
  if (playbackModel)
    for (const Pane &pane : playbackModel->getRecordCellList())
      if (pane && pane->channelInfo) deviceIds.push_back(pane->channelInfo->deviceId());
  // The list has one id for each pane with a channel, so a device shown in two panes appears
  // twice, and with no such pane the list is empty.
  if (!ZQDeviceInfoManager::sharedInstance().canReachAny(deviceIds)) showNoNetworkAlertView();
  // The mobile data notice depends on at least one filled pane; a screen with empty panes has
  // nothing to stream.
  if (playbackModel && playbackModel->getStuffCellNum() > 0) notices.mobileDataToast();
  play.recordCurrentPageCell();
}

void ZQRecordingsViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  screenState.setFullScreen(false);
  isViewDisappear = true;
  APP_LOG_INFO("");
  platform::Application::shared().setIdleTimerDisabled(false);
  // Stopped before play is told to leave, so the notices observed while shown do not reach the
  // panels during that step.
  notices.stopObservingWhileShown();
  play.recordViewLeave();
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  // The tool is reached through a shared accessor and is not owned by the screen. Counting stops
  // first and then its blocks are dropped, so that it keeps nothing that calls back into a screen
  // that has left.
  tool.stopCountPlayTime();
  tool.clearAllBlock();
}

void ZQRecordingsViewController::viewDidDisappear(bool animated) {
  ZQBaseHomeViewController::viewDidDisappear(animated);
  // No late completion may start a timer while the screen is away.
  isLeaveViewController = true;
}

// ------------------------------------------------------------- notices

namespace {

// The notices panel's window on the screen. It holds a plain reference, which is enough because
// the panel that owns this host is itself a member of the screen. Answers are read from the screen
// at each call, so a model or delegate set later is seen.
class RecordingsNoticesHost : public ZQRecordingsNoticesHost {
 public:
  explicit RecordingsNoticesHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  bool openedFromAlarm() override { return s_.isAlram; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  void showNoNetworkAlert() override { s_.showNoNetworkAlertView(); }
  // Null once the destructor has dropped the delegate. Panes given this pointer keep it weakly, so
  // the screen stays its owner.
  std::shared_ptr<ZQRecordDataBeanDelegate> paneDelegate() override { return s_.paneDelegate_; }
  platform::ui::NavigationController *navigation() override { return s_.navigationController(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsNoticesHost> zqRecordingsNoticesHost(
    ZQRecordingsViewController &screen) {
  // Called from the constructor's initializer list, so it does no more than store the reference;
  // the screen's other members may not exist yet.
  return std::make_unique<RecordingsNoticesHost>(screen);
}
