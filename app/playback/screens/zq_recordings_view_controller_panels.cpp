// Paging and starting the current page, the navigation and full-screen
// buttons, the landscape side panel, the tool-view toggle, the zoom slider
// and leaving the screen.
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <cmath>
#include <initializer_list>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_slider_catcher.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_record_bars_layout.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace {

zq_live::ZQLiveRect panelsLiveRect(const QRect &r) {
  return {static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
          static_cast<double>(r.height())};
}

}  // namespace

void ZQRecordingsViewController::showCurrentPage(int32_t page) {
  currentPage = page;
  if (!collectionView_) return;
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  const bool notched = pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height());
  const int64_t width =
      zq_live::zqLivePageWidth(zqkit::screenSize().width(), gIsLandScreen.load(), notched);
  const QPointF pinned(static_cast<double>(page * width), 0);
  if (collectionView_->contentOffset() != pinned) collectionView_->setContentOffset(pinned);
}

void ZQRecordingsViewController::recordCurrentPageCell() {
  const Model model = playbackModel;
  if (!model) return;
  const Panes page = model->getCurrentPageCellList();
  bool anyChannel = false;
  for (const Pane &pane : page) {
    if (!pane) continue;
    pane->delegate = paneDelegate_;
    pane->hasVideoData = false;
    anyChannel = anyChannel || pane->channelInfo != nullptr;
  }
  if (anyChannel) timers.startPlayTimer();
  // The model reports from its queues.
  model->setPlayBackCompletionBlock([this, life = lifeWeak_](const Pane &pane) {
    platform::mainQueue()->async([this, life, pane] {
      if (life.lock()) startStreamFinish(pane);
    });
  });
  model->startQueryRecordWithArray(page);
  const Pane selected = selectedPane_();
  timeLinePanel.updateMiddleTimeOfTimeView(selected ? selected->selectDate : std::nullopt);
}

void ZQRecordingsViewController::startStreamFinish(const Pane &pane) {
  if (isViewDisappear || !pane) return;
  pane->isPause = false;
  updateButtons();
  timers.startProofreadTimer();
  timers.startTimeLineTimer();
  if (pane == selectedPane_()) {
    timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(true);
    setChoseDateView();
  }
  mobileDataToast_();
}

void ZQRecordingsViewController::onLeftNavButtonOnClick() {
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->showMenu();
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->presentLeftMenuViewController();
}

void ZQRecordingsViewController::onLeftNavReturnButtonOnClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQRecordingsViewController::onRightNavButtonOnClick() {
  const Model model = playbackModel;
  if (!model) return;
  platform::ui::ViewController *picker =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQLiveCameraListViewController");
  if (!picker) return;
  // Its choice comes back as "startPlaybackList".
  picker->setProperty("cameraListTypeMode", 1);
  picker->setProperty(
      "recordingChannelList",
      QVariant::fromValue(model->channelListFromCellList(model->getRecordCellList())));
  picker->setProperty("delegate", QVariant::fromValue<QObject *>(this));
  picker->setProperty("cameraListMode", 1);
  picker->setProperty("existingChannelList",
                      QVariant::fromValue(model->channelFlagListFromRecordCellList()));
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(picker, true);
  else
    delete picker;
}

// ------------------------------------------------------------ full screen

void ZQRecordingsViewController::onFullScreenButtonClick() {
  using platform::ui::Orientation;
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
  fullScreenModel();
  // Refused while full screen is on: the interface stays upright, the
  // device is still held as before.
  zq_live_orientation::writeDeviceOrientation(this, held);
}

void ZQRecordingsViewController::cancelFullScreenButtonClicked() {
  using platform::ui::Orientation;
  zqSetLiveFullScreen(false);
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  if (!platform::ui::ScreenMetrics::isLandscape(held)) {
    setFrame();
    timers.closeHideViewTimer();
    if (collectionView_) collectionView_->reloadData();
  } else {
    // Upright and back: the turn to the device's side lays the screen out.
    zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
    zq_live_orientation::writeDeviceOrientation(this, held);
  }
  updateButtons();
  setChoseDateView();
}

// ------------------------------------------------------------ side panels

void ZQRecordingsViewController::showView(QWidget *view, bool show) {
  if (!view || !gIsLandScreen.load() || sliderButton()->isChecked()) return;
  using zq_playback::ZQRecordingsSidePanel;
  const ZQRecordingsSidePanel kind = view == fisheye.fishEyeView_ && fisheye.fishEyeView_
                                         ? ZQRecordingsSidePanel::FishEye
                                         : ZQRecordingsSidePanel::Speed;
  const QRect to = zq_live_layout::toRect(zq_playback::zqRecordingsSidePanelFrame(
      zq_live_layout::profile(), kind, show, timeBgView()->height()));
  QPointer<QWidget> panel(view);
  if (show) {
    bars.hideLandView();
    const bool fishEye = kind == ZQRecordingsSidePanel::FishEye;
    sliderButton()->setVisible(!fishEye);
    timeBgView()->setVisible(!fishEye);
    view->show();
    view->raise();
    panelsSlide_(view, to, [this] { landBgViewShowed = true; });
    return;
  }
  panelsSlide_(view, to, [this, panel] {
    bars.showLandView();
    if (panel) panel->hide();
    landBgViewShowed = false;
  });
}

void ZQRecordingsViewController::panelsSlide_(QWidget *view, const QRect &to,
                                              std::function<void()> done) {
  // A slide still running gives way: its end would undo this one.
  if (sidePanelSlide_) sidePanelSlide_->stop();
  auto *slide = new QPropertyAnimation(view, "geometry");
  slide->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSidePanelSeconds * 1000)));
  slide->setStartValue(view->geometry());
  slide->setEndValue(to);
  connect(slide, &QPropertyAnimation::finished, this, std::move(done));
  sidePanelSlide_ = slide;
  platform::ui::Animations::start(slide);
}

// ------------------------------------------------------------ zoom slider

void ZQRecordingsViewController::pinchButtonOnClick() {
  ZQPinchButton *button = sliderButton();
  button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // The cover may be what was touched: it goes once its touch is over.
  if (QWidget *cover = zqkit::viewWithTag(this, ZQRecordSliderCatcher::kTag)) {
    zqkit::setTag(cover, 0);
    cover->hide();
    cover->deleteLater();
  }
  const QPointer<ZQPinchButton> guard(button);
  const auto takeTouches = [guard](bool selected) {
    if (!guard) return;
    guard->setChecked(selected);
    guard->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  };
  if (landBgViewShowed) {
    landBgViewShowed = false;
    if (!button->hasTimeSliderBgView()) {
      takeTouches(false);
      return;
    }
    QWidget *column = button->timeSliderBgView();
    if (button->hasTimeLineSlider()) button->timeLineSlider()->hide();
    const QRect open = column->geometry();
    panelsSliderGrow_(
        column, open,
        zq_live_layout::toRect(zq_playback::zqRecordingsSliderClosedFrom(panelsLiveRect(open))),
        [guard, takeTouches] {
          if (guard) guard->resetSliderViews();
          takeTouches(false);
        });
    return;
  }
  landBgViewShowed = true;
  const bool land = gIsLandScreen.load() || gIsFullScreen.load();
  if (land) timers.startHideViewTimer();
  QWidget *column = button->timeSliderBgView();
  if (!button->isHidden()) {
    zq_live_layout::placeIn(column, this);
    column->stackUnder(button);
    column->show();
    QLabel *scale = button->sliderImageView();
    zq_live_layout::placeIn(scale, column);
    scale->show();
  }
  auto *catcher = new ZQRecordSliderCatcher(this, [this] { pinchButtonOnClick(); });
  catcher->setGeometry(rect());
  catcher->show();
  catcher->stackUnder(column);
  // The column's stub on the button, then grown upwards.
  button->updateFrameWith(land);
  if (button->hasTimeLineSlider()) button->timeLineSlider()->hide();
  const QRect stub = column->geometry();
  panelsSliderGrow_(
      column, stub,
      zq_live_layout::toRect(zq_playback::zqRecordingsSliderGrownFrom(panelsLiveRect(stub))),
      [this, guard, takeTouches] {
        if (!guard || !guard->hasTimeSliderBgView()) return takeTouches(true);
        // Into the grown column, centred by it as it is now, however early
        // the slider was first read.
        QWidget *grown = guard->timeSliderBgView();
        QSlider *shown = guard->timeLineSlider();
        zq_live_layout::placeIn(shown, grown);
        shown->setGeometry(zq_live_layout::toRect(
            zq_playback::zqPinchSliderFrame(grown->width(), grown->height())));
        shown->show();
        const Pane pane = selectedPane_();
        timeLinePanel.updateTimelineSliderWithGradutionStaten(
            pane ? pane->gradutionState.load() : 30, nullptr);
        timeLinePanel.oldSliderValue = timeLinePanel.sliderValue_(shown);
        takeTouches(true);
      });
}

void ZQRecordingsViewController::panelsSliderGrow_(QWidget *column, const QRect &from,
                                                   const QRect &to, std::function<void()> done) {
  column->setGeometry(from);
  auto *grow = new QPropertyAnimation(column, "geometry");
  grow->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSliderSeconds * 1000)));
  grow->setStartValue(from);
  grow->setEndValue(to);
  // The scale picture takes the column's height as it goes.
  QPointer<QWidget> scale = sliderButton()->hasTimeSliderBgView()
                                ? static_cast<QWidget *>(sliderButton()->sliderImageView())
                                : nullptr;
  connect(grow, &QPropertyAnimation::valueChanged, this, [scale](const QVariant &frame) {
    if (scale) scale->setGeometry(QRect(QPoint(), frame.toRect().size()));
  });
  connect(grow, &QPropertyAnimation::finished, this, [scale, to, done = std::move(done)] {
    if (scale) scale->setGeometry(QRect(QPoint(), to.size()));
    done();
  });
  platform::ui::Animations::start(grow);
}

void ZQRecordingsViewController::recordViewLeave() {
  const Model model = playbackModel;
  if (model) {
    Panes panes = model->getRecordCellList();
    for (const Pane &pane : panes)
      if (pane && pane->isRecording.load()) saveRecordingChannelBean(pane);
    if (isEnterSectionVC) {
      const Pane selected = selectedPane_();
      std::erase(panes, selected);
      if (selected && selected->channelInfo) selected->channelInfo->setRecordStreamState(0);
    }
    model->favoritesCurrentCellList();
    model->stopRecordWithArray(panes);
  }
  timeLinePanel.timeToSpaceWithNewList(nullptr);
  timers.closeTimeLineTimer();
  timers.closePlayTimer();
  timers.closeProofreadTimer();
  timers.closeHideViewTimer();
  timers.closeDragPlayTimer();
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.clearAllBlock();
  tool.stopCountPlayTime();
  // A remembered group comes back by itself only when nothing else plays.
  ZQPublicUtil::storage().isResumeRemember =
      model && model->tempFavoritesChannelNum() > 0 && model->getStuffCellNum() == 0;
  sound.closeSoundApplication();
  if (collectionView_) collectionView_->reloadData();
}
