/*
 * Runs the pane grid of the recordings screen: it dresses the pane views from the model's pane
 * list and turns what is done on them into changes of model and screen state. The grid calls in
 * through the closures set by serve, a pane view through its delegate calls. Selection is the
 * centre: the add button and the switch between one pane and four both go through
 * didSelectedCellWithIndexPath before their own work. Drags, protocol switches and the fisheye
 * mode are passed on to the panels given by the wire calls. Work left for later holds a weak life
 * token and checks it before touching the panel.
 */
#include "app/playback/recordings/zq_recordings_grid_panel.h"

#include <QVariant>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/panes/zq_air_player_zoom.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/recordings/zq_recordings_time_line_panel.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Pane = ZQRecordingsGridPanel::Pane;

// The zoom of a pane's video view kept in its playback pane record.
class GridPaneZoomRecord : public ZQAirPlayerPaneRecord {
 public:
  // The record holds its pane weakly, so a view that keeps the record does not keep a removed pane
  // alive. Once the pane is gone the reads answer 0 and false, and the writes are dropped.
  explicit GridPaneZoomRecord(const Pane &pane) : pane_(pane) {}
  uint64_t cellStatus() const override {
    const Pane pane = pane_.lock();
    return pane ? pane->cellStatus.load() : 0;
  }
  bool isFishEyeBowl() const override {
    const Pane pane = pane_.lock();
    return pane && pane->isFishEyeBowl.load();
  }
  void setLiveScale(float scale) override {
    if (const Pane pane = pane_.lock()) pane->liveScale = scale;
  }
  void setLiveCenterPoint(ZQBowlPoint centre) override {
    if (const Pane pane = pane_.lock()) {
      pane->liveCenterX = centre.x;
      pane->liveCenterY = centre.y;
    }
  }

 private:
  std::weak_ptr<ZQRecordingViewDataBean> pane_;
};

// Null for an item outside the list: with four panes, items -1 and 4 both give null. The sign is
// tested before the cast to size_t, which would turn -1 into a huge index. Callers must expect
// null.
Pane gridPaneAt(const ZQRecordingsGridPanel::Panes &panes, int64_t item) {
  return item >= 0 && item < static_cast<int64_t>(panes.size()) ? panes[static_cast<size_t>(item)]
                                                                : nullptr;
}

QString gridChannelName(const Pane &pane) {
  if (!pane || !pane->channelInfo) return {};
  return QString::fromStdString(pane->channelInfo->channelDetailInfo()->channelName());
}

// isHidden asks about the widget's own flag, where isVisible would also ask its parents: a
// selector not hidden itself counts as shown even while its parent is off the screen.
bool gridShown(const QWidget *view) { return view && !view->isHidden(); }

// The frame's colour is the first of the pane view's style; its border
// stays. Kept as a property too, for whoever reads the look back.
void gridPaneBackground(ZQLiveCollectionViewCell *cell, std::uint32_t rgb) {
  if (!cell) return;
  const QString hex = ZQKitStyle::hex(rgb);
  cell->containView->setStyleSheet(
      ZQKitStyle::withBackground(cell->containView->styleSheet(), hex));
  cell->containView->setProperty("backgroundColor", hex);
}

// The flag, the widget's own selection and the frame colour are set together so that they agree. A
// null view is accepted, since the item selected may have no view in the grid at the moment.
void gridMarkSelected(ZQLiveCollectionViewCell *cell, bool selected) {
  if (!cell) return;
  cell->isSelected = selected;
  cell->setSelected(selected);
  gridPaneBackground(cell, selected ? ZQKitPalette::kPaneFrameChosen : ZQKitPalette::kPaneFrame);
}

// The speed selector closed and the tool set's button released.
void gridCloseSpeedSelector(QWidget *selector, ZQrecordButton *tools) {
  // A selector that is not made or already hidden ends it here, so the tool button's checked state
  // is changed only when a selector is really closed.
  if (!gridShown(selector)) return;
  selector->hide();
  if (tools) tools->speedSelectButton()->setChecked(false);
}

}  // namespace

// The state is kept by reference and must outlive the panel; the host is owned by it.
ZQRecordingsGridPanel::ZQRecordingsGridPanel(std::unique_ptr<ZQRecordingsGridHost> host,
                                             zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

// The token goes first, while the other members still stand, so a grid closure called during their
// destruction finds it expired and does not reach into a half-destroyed panel.
ZQRecordingsGridPanel::~ZQRecordingsGridPanel() { life_.reset(); }

// The wired panels are kept as plain pointers, not owned, and must outlive this one. Each is null
// until its wire call, and the uses below test for that, so an unwired ask does nothing.
void ZQRecordingsGridPanel::wire(ZQRecordingsPaneDragRequests &drag,
                                 ZQRecordingsFishEyeRequests &fishEye,
                                 ZQRecordingsProtocolSwitch &protocol, ZQRecordingsPanePause &pause,
                                 ZQRecordingsLocalRecordingSave &save,
                                 ZQRecordingsPaneSearch &search, ZQRecordingsToolsRefresh &refresh,
                                 ZQRecordingsSpeakerMark &speakerMark,
                                 ZQRecordingsTimerSwitches &timers) {
  drag_ = &drag;
  fishEye_ = &fishEye;
  protocol_ = &protocol;
  pause_ = &pause;
  save_ = &save;
  search_ = &search;
  refresh_ = &refresh;
  speakerMark_ = &speakerMark;
  timers_ = &timers;
}

void ZQRecordingsGridPanel::wire(ZQRecordingsSegmentLookUp &segments,
                                 ZQRecordingsSpeedSelector &speed, ZQRecordingsLandscapeBars &bars,
                                 ZQRecordingsFullScreenLeave &fullScreen) {
  segments_ = &segments;
  speed_ = &speed;
  bars_ = &bars;
  fullScreen_ = &fullScreen;
}

void ZQRecordingsGridPanel::wire(ZQRecordingsSideSlide &sideSlide) { sideSlide_ = &sideSlide; }

void ZQRecordingsGridPanel::wire(ZQRecordingsMadeGrid &grid) { madeGrid_ = &grid; }

void ZQRecordingsGridPanel::wire(ZQRecordingsTimeBar &timeBar) { timeBar_ = &timeBar; }

void ZQRecordingsGridPanel::serve(ZQLivePaneGrid &grid) {
  // The grid outlives the panel while the screen's children go: it then
  // finds no items and sets nothing up.
  const std::weak_ptr<int> life = life_;
  // The token is tested before any member is read, because the captured this may already dangle
  // when the grid asks. Zero items then keeps the grid from asking for views.
  grid.numberOfItems = [this, life]() -> int64_t {
    return life.lock() ? numberOfItemsInSection() : 0;
  };
  grid.sizeForItem = [this, life](int64_t item) {
    return life.lock() ? sizeForItemAtIndexPath(item) : QSize();
  };
  grid.columnsAndRows = [this, life] {
    // The order of the test matters: with the token expired, state_ is not read and the grid gets
    // two by two. The same shape serves any pane count other than 1, matching
    // sizeForItemAtIndexPath.
    return life.lock() && state_.paneCount() == 1 ? QSize(1, 1) : QSize(2, 2);
  };
  grid.configureCell = [this, life](ZQLiveCollectionViewCell *cell, int64_t item) {
    if (life.lock()) configureCell(cell, item);
  };
  grid.didScroll = [this, life] {
    if (life.lock()) scrollViewDidScroll();
  };
}

int64_t ZQRecordingsGridPanel::numberOfItemsInSection() const {
  const auto model = host_->model();
  return model ? static_cast<int64_t>(model->getRecordCellList().size()) : 0;
}

// Dresses one view for the item it now shows. Views can be handed in again for another item, so
// both outcomes of a condition are set, not only the visible one. An item outside the pane list
// leaves the view untouched.
void ZQRecordingsGridPanel::configureCell(ZQLiveCollectionViewCell *cell, int64_t item) {
  const auto model = host_->model();
  if (!model || !cell) return;
  const Pane pane = gridPaneAt(model->getRecordCellList(), item);
  if (!pane) return;
  // Pages change only through showCurrentPage: the grid takes no pan.
  ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
  if (grid && grid->isScrollEnabled()) grid->setScrollEnabled(false);
  // The pane touched last is the one a drag begins on.
  cell->resetPlayTime = [this, life = std::weak_ptr<int>(life_), cell] {
    if (life.lock() && drag_) drag_->paneTouched(cell);
    ZQPlayTimeAlertTool::shareInstance().resetTime();
  };

  zqkit::setTag(cell->playerView, 2);
  cell->coverView3->hide();
  const auto channel = pane->channelInfo;
  // Offline stays false for a pane without a channel, so an empty pane carries no label. With a
  // channel, one no longer in the store counts as offline; a stored one does when it is not online
  // on the current network, unless it is a demo.
  bool offline = false;
  if (channel) {
    auto *store = ZQChannelInfoManger::shareInstance();
    const auto stored = store
                            ? store->channelInfoWithDeviceId(
                                  channel->deviceId(), channel->channelDetailInfo()->channelIndex())
                            : nullptr;
    const int64_t network = ZQDeviceInfoManager::sharedInstance().reachabilityOf(
        channel->deviceId(), ZQPublicUtil::storage().networkStatus);
    offline = !stored || (!stored->isOnline(network) && !stored->channelDetailInfo()->isDemo());
  }
  cell->deviceOffLineLabel->setVisible(offline);

  const bool holds = pane->cellStatus.load() == 1;
  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  cell->addButton->setVisible(!holds);
  cell->percentageLable->setVisible(holds);
  pictures.backgrandView->hide();
  pictures.errorBackgrandView->setVisible(holds);
  cell->videoButton->setChecked(pane->isRecording.load());
  // The speaker mark wears its picture from the start: a view first shown
  // here has not been through the sound's own refresh.
  zqRecordSetButtonImage(cell->intercomButton, ZQControlState::Normal, "speaker_ing");
  cell->intercomButton->setVisible(speakerMark_ &&
                                   speakerMark_->isNeedShowIntercomButtonWithRecordCell(pane));

  const bool selected = item == model->getSelectIndex();
  gridPaneBackground(cell, selected ? ZQKitPalette::kPaneFrameChosen : ZQKitPalette::kPaneFrame);
  cell->cellSetDelegate(this, state_.previousPaneCount(), {0, item}, nullptr, false,
                        state_.paneCount());
  // What the binding does for a live pane, for the playback pane: its
  // title, the loading cover until the tick draws, and its zoom.
  cell->infoLabel->setText(gridChannelName(pane));
  cell->coverView->show();
  cell->indicatorView->setVisible(holds && channel);
  // The zoom record is bound before any scale is set, so the zoom belongs to this pane and not to
  // the one the view showed before.
  cell->playerView->zoom().setLiveCellBean(std::make_shared<GridPaneZoomRecord>(pane));
  // A kept scale of 0 or less means there is no zoom to bring back, so the view is reset as if
  // asked to. With the flag false and a scale of 2.5, the view takes 2.5 and the kept centre
  // instead.
  if (pane->isResumeZoom.load() || pane->liveScale <= 0) {
    cell->resumeZoom();
  } else {
    cell->playerView->setCurrentScale(pane->liveScale);
    cell->playerView->setGlCenterPoint({pane->liveCenterX, pane->liveCenterY});
  }
  cell->playerView->applyZoom();
  // Set back to true after each dressing, so the kept zoom is used once: unless the flag is
  // cleared again, the next dressing of this pane starts from the reset zoom.
  pane->isResumeZoom = true;
  gridMarkSelected(cell, selected);
}

// The item is ignored, as all panes on a page are the same size. It is worked out from the grid's
// present size and pane count, so a change of either needs the grid to lay out again. Empty before
// the grid is made.
QSize ZQRecordingsGridPanel::sizeForItemAtIndexPath(int64_t) const {
  ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
  if (!grid) return {};
  const auto size = zq_live::zqGridCellSize(
      grid->width(), grid->height(),
      state_.paneCount() == 1 ? zq_live::ZQGridShape{1, 1} : zq_live::ZQGridShape{2, 2});
  return QSize(size.width, size.height);
}

// A scroll counts as a touch for the play-time alert, and the grid is then put back on the current
// page, whatever offset the scroll left.
void ZQRecordingsGridPanel::scrollViewDidScroll() {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  showCurrentPage(currentPage);
}

// The page is kept even when no grid is made yet. Otherwise the offset is page times page width:
// if the width comes to 390, page 2 is pinned at 780.
void ZQRecordingsGridPanel::showCurrentPage(int32_t page) {
  currentPage = page;
  ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
  if (!grid) return;
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  // Without a known pixel size the screen counts as not notched.
  const bool notched = pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height());
  const int64_t width =
      zq_live::zqLivePageWidth(zqkit::screenSize().width(), state_.landscape(), notched);
  const QPointF pinned(static_cast<double>(page * width), 0);
  // A scroll leads back here through didScroll, so the offset is set only when it differs; setting
  // it regardless could make the two call each other without end.
  if (grid->contentOffset() != pinned) grid->setContentOffset(pinned);
}

// Selects an item. The first part, for a changed item only, moves the frame, the model's selection
// and the time line to the new pane. The second runs on every tap, also on the pane already
// selected, and shows or hides the bars.
void ZQRecordingsGridPanel::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  const auto model = host_->model();
  if (!model) return;
  gridCloseSpeedSelector(speed_ ? speed_->madeSpeedSelector() : nullptr, host_->tools());
  currentCellIndex = indexPath.row;
  const Panes panes = model->getRecordCellList();
  // The previous item is read before the model is told of the new one; it is what tells a new
  // selection from a repeated tap and finds the view whose frame must be cleared.
  const int64_t old = model->oldRecordIndexPath();
  if (indexPath.row != old) {
    ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
    ZQLiveCollectionViewCell *oldView = grid ? grid->cellForItem(old) : nullptr;
    if (oldView) {
      gridMarkSelected(oldView, false);
      const Pane oldPane = gridPaneAt(panes, old);
      oldView->infoLabel->setText(gridChannelName(oldPane));
      zq_playback_screens::updatePlayerViewWithRecord(oldPane, oldView, state_.fullScreen());
    }
    ZQLiveCollectionViewCell *view = grid ? grid->cellForItem(indexPath.row) : nullptr;
    gridMarkSelected(view, true);
    const Pane pane = gridPaneAt(panes, indexPath.row);
    if (pane) {
      const double width = timeBar_ ? timeBar_->lineHalfHourWidth() : 0;
      // The width is the divisor, and is 0 when no time bar is wired, so the old value is then
      // kept. With a screen 400 wide, a gradutionState of 2 and a half-hour width of 100, the
      // result is 400 * 60 * 2 / 100 * 0.5 = 240.
      if (width > 0)
        host_->timeLine().halfScreenWidthOfTime =
            zqkit::screenSize().width() * 60.0 * pane->gradutionState.load() / width * 0.5;
    }
    model->setOldRecordIndexPath(indexPath.row);
    zq_playback_screens::updatePlayerViewWithRecord(pane, view, state_.fullScreen());
    model->selectRecordCellWithIndex(indexPath.row);
    if (pane) {
      // The line moves to the pane's time; its segments are looked up anew.
      platform::DispatchQueue::global()->async([this, life = std::weak_ptr<int>(life_), pane] {
        if (life.lock() && segments_) segments_->checkFindlistWith(pane);
      });
      // Each timer is closed before it is started, so both begin afresh with the newly selected
      // pane.
      if (timers_) {
        timers_->closeProofreadTimer();
        timers_->startProofreadTimer();
        timers_->closeTimeLineTimer();
        timers_->startTimeLineTimer();
      }
      // Cleared before the tool set is handed the pane, so the buttons are set from the new value.
      pane->isEnable = false;
      if (host_->tools()) host_->tools()->setEnableForButtonWithEnable(pane);
      if (refresh_) refresh_->setChoseDateView();
    }
  }

  if (!state_.fullScreen() && refresh_) refresh_->updateButtons();
  // Landscape is asked first, so it also covers full screen in landscape. There, a tap with a side
  // panel out only closes that panel; the next tap reaches the bars.
  if (state_.landscape()) {
    if (sideSlide_ && sideSlide_->slideShown())
      host_->closeSidePanel();
    else if (bars_)
      bars_->showToolViewForTap();
  } else if (state_.fullScreen()) {
    if (bars_) bars_->showToolViewForTap();
  } else if (QWidget *selector = speed_ ? speed_->madeSpeedSelector() : nullptr) {
    selector->hide();
  }
  if (state_.landscape()) host_->placeLandscapeZoomButton();
}

// Toggles between one pane and four; the number passed in is ignored and the state's own count
// decides. In full screen the request means leaving full screen, and the pane count stays as it
// is.
void ZQRecordingsGridPanel::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath indexPath) {
  if (state_.fullScreen()) {
    if (fullScreen_) fullScreen_->cancelFullScreenButtonClicked();
    return;
  }
  const auto model = host_->model();
  if (!model) return;
  // The count changes before the selection and the reload, since both the grid's shape and its
  // cell size are read from it. The model gets it next, and only then is it asked for the page,
  // which is shown after the reload.
  state_.setPaneCount(state_.paneCount() == 1 ? 4 : 1);
  didSelectedCellWithIndexPath(indexPath);
  model->setScreenModel(static_cast<int64_t>(state_.paneCount()));
  if (ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr) grid->reloadData();
  currentPage = model->getCurrentPageNum();
  showCurrentPage(currentPage);

  // The other panes: recordings saved, sound off, no pause.
  const Pane selected = model->getSelectRecordCell();
  Panes others;
  for (const Pane &pane : model->getRecordCellList()) {
    if (pane == selected) continue;
    if (pane->isRecording.load() && save_) save_->saveRecordingChannelBean(pane);
    if (pane->isPlayAudio.load()) {
      pane->isPlayAudio = false;
      if (const auto player = model->player()) player->stopAudio();
      if (speakerMark_) speakerMark_->updateVoiceIntercomIconWithCellBean(pane);
    }
    pane->isPause = false;
    others.push_back(pane);
  }
  if (state_.paneCount() == 1) {
    // With nothing left playing no play time is counted.
    if (!selected || !selected->isPlaying())
      ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
    // Going to one pane stops the others. Going to four asks for their recordings again on the
    // global queue; that work holds the model and its own copy of the list and does not touch the
    // panel, so it needs no life token.
    model->stopRecordWithArray(others);
  } else {
    platform::DispatchQueue::global()->async(
        [model, others] { model->startQueryRecordWithArray(others); });
  }
}

// The tapped item is selected in any case, so a camera picked afterwards has a selected pane to go
// to. The picker opens only for a pane whose status is 0, and is given the channels already in the
// panes.
void ZQRecordingsGridPanel::addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) {
  const auto model = host_->model();
  if (!model) return;
  currentCellIndex = indexPath.row;
  didSelectedCellWithIndexPath(indexPath);
  const Panes panes = model->getRecordCellList();
  const Pane pane = gridPaneAt(panes, indexPath.row);
  if (!pane || pane->cellStatus.load() != 0) return;
  platform::ui::ViewController *picker = ZQOpen(ZQRecordingCameraListInput{
      state_.landscape() ? ZQPickerLayout::Landscape : ZQPickerLayout::Portrait,
      model->channelListFromCellList(panes)});
  if (!picker) return;
  // The navigation controller takes the pushed picker; without one nobody would own it, so it is
  // deleted here.
  if (platform::ui::NavigationController *navigation = host_->navigation())
    navigation->pushViewController(picker, true);
  else
    delete picker;
}

// What the refresh button does depends on why the pane stands still, tested in this order: stopped
// for want of touch, it goes to the pause panel; without a video file, the search is run again;
// otherwise playback is stopped and started anew.
void ZQRecordingsGridPanel::refreshCellWithIndexPath(ZQPaneIndexPath indexPath) {
  const auto model = host_->model();
  if (!model) return;
  const Pane pane = gridPaneAt(model->getRecordCellList(), indexPath.row);
  if (!pane) return;
  if (pane->isLongTimeNoTouch.load()) {
    if (pause_) pause_->pausePlayingRecordCell(pane);
    return;
  }
  if (!pane->isHasVideoFile.load()) {
    if (search_) search_->restartSelectRecordCell(pane);
    return;
  }
  // Cleared before the restart is queued, so the pane does not count as having a picture from the
  // playback being stopped.
  pane->hasVideoData = false;
  const std::weak_ptr<int> life = life_;
  // Stop must come before start, so both run in one block on the global queue, off the caller's
  // thread. The block itself uses only the model and the pane it holds; the panel is reached
  // later, behind the life token.
  platform::DispatchQueue::global()->async([this, model, life, pane] {
    model->stopPlayWithRecordCellBean(pane);
    model->startPlayWithRecordCellBean(pane);
    // Each later start gets its speed back and redraws the line and bar.
    model->setPlayBackCompletionBlock([this, life](const Pane &started) {
      // The model keeps this block and may call it after the panel is gone, so the token is tested
      // first. It works on the pane handed in, not on the one refreshed. A speed is sent only when
      // it is not the normal one, and widget work goes through the host to the main queue.
      if (!life.lock()) return;
      if (started && started->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal)
        if (speed_) speed_->setSpeedWithRecordCell(started);
      host_->later([this] {
        host_->timeLine().updateTimeLineViewWithIsNeedClearOldList(false);
        if (refresh_) refresh_->updateButtons();
      });
    });
  });
}

void ZQRecordingsGridPanel::fullScreenModel() {
  // Entered from the pane's own button the device is held as the window
  // shows it: no value written before may turn the screen on the way out.
  zq_live_orientation::forgetDeviceOrientation();
  gridCloseSpeedSelector(speed_ ? speed_->madeSpeedSelector() : nullptr, host_->tools());
  // The views lay it out on the state's notice; asked again while on (the
  // pane's button until the next tick), the notice is told again.
  const bool was = state_.fullScreen();
  state_.setFullScreen(true);
  if (was) state_.tellAgain(zq_live::ZQVideoStateChange::FullScreen);
}

// Goes the same way as a pane view's own request, so in full screen it leaves full screen, and
// with one pane shown it brings back four.
void ZQRecordingsGridPanel::switchOnePane(int64_t item) {
  screenNumberTo1FromNumber(state_.paneCount(), ZQPaneIndexPath{0, item});
}

// The four drag steps go on unchanged to the drag panel, which also learns of the touched view
// through the closure set in configureCell.
void ZQRecordingsGridPanel::willDragCellWithGestureRecognizer(QPointF position) {
  if (drag_) drag_->willDragCellWithGestureRecognizer(position);
}

void ZQRecordingsGridPanel::startDragCellWithGestureRecognizer(QPointF position) {
  if (drag_) drag_->startDragCellWithGestureRecognizer(position);
}

void ZQRecordingsGridPanel::didDragCellWithGestureRecognizer(QPointF position) {
  if (drag_) drag_->didDragCellWithGestureRecognizer(position);
}

void ZQRecordingsGridPanel::cancelledDragCellWithGestureRecognizer(QPointF position) {
  if (drag_) drag_->cancelledDragCellWithGestureRecognizer(position);
}

void ZQRecordingsGridPanel::switchProtocolForIPCSDK2PlaybackWithIndexPath(
    ZQPaneIndexPath indexPath) {
  if (protocol_) protocol_->switchProtocolForIPCSDK2PlaybackWithIndexPath(indexPath);
}

// The button's pane is not passed on: the mode is entered with the pane that is selected at that
// moment.
void ZQRecordingsGridPanel::onEnterFishEyeModelButtonClick(QPushButton *) {
  if (fishEye_) fishEye_->enter();
}

// Pans are passed on without asking whether the fisheye mode is on; that is left to the panel that
// answers.
void ZQRecordingsGridPanel::startPanGestureMove(QPointF point) {
  if (fishEye_) fishEye_->startPanGestureMove(point);
}

void ZQRecordingsGridPanel::didPanGestureMoveOffset(QPointF point) {
  if (fishEye_) fishEye_->didPanGestureMoveOffset(point);
}

void ZQRecordingsGridPanel::endPanGestureMove(QPointF point) {
  if (fishEye_) fishEye_->endPanGestureMove(point);
}
