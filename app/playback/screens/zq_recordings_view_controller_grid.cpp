// The recordings screen's pane grid: items, sizes, the pane views' set-up,
// paging, selection, the pane count and full screen.
#include <QVariant>
#include <algorithm>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/panes/zq_air_player_zoom.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/navigation_controller.h"

namespace {

using Pane = ZQRecordingsViewController::Pane;

// The zoom of a pane's video view kept in its playback pane record.
class GridPaneZoomRecord : public ZQAirPlayerPaneRecord {
 public:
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

Pane gridPaneAt(const ZQRecordingsViewController::Panes &panes, int64_t item) {
  return item >= 0 && item < static_cast<int64_t>(panes.size()) ? panes[static_cast<size_t>(item)]
                                                                : nullptr;
}

QString gridChannelName(const Pane &pane) {
  if (!pane || !pane->channelInfo) return {};
  return QString::fromStdString(pane->channelInfo->channelDetailInfo()->channelName());
}

bool gridShown(const QWidget *view) { return view && !view->isHidden(); }

// The frame's colour is the first of the pane view's style; its border
// stays. Kept as a property too, for whoever reads the look back.
void gridPaneBackground(ZQLiveCollectionViewCell *cell, const char *hex) {
  if (!cell) return;
  QString style = cell->containView->styleSheet();
  const int at = style.indexOf("background: ");
  if (at >= 0) style.replace(at + 12, 7, hex);
  cell->containView->setStyleSheet(style);
  cell->containView->setProperty("backgroundColor", QString(hex));
}

void gridMarkSelected(ZQLiveCollectionViewCell *cell, bool selected) {
  if (!cell) return;
  cell->isSelected = selected;
  cell->setSelected(selected);
  gridPaneBackground(cell, selected ? "#282b2f" : "#353739");
}

}  // namespace

int64_t ZQRecordingsViewController::numberOfItemsInSection() const {
  return playbackModel ? static_cast<int64_t>(playbackModel->getRecordCellList().size()) : 0;
}

void ZQRecordingsViewController::configureCell(ZQLiveCollectionViewCell *cell, int64_t item) {
  if (!playbackModel || !cell) return;
  const Pane pane = gridPaneAt(playbackModel->getRecordCellList(), item);
  if (!pane) return;
  // Pages change only through showCurrentPage: the grid takes no pan.
  if (collectionView_ && collectionView_->isScrollEnabled())
    collectionView_->setScrollEnabled(false);
  // The pane touched last is the one a drag begins on.
  cell->resetPlayTime = [this, cell] {
    paneDrag.touchedCell_ = cell;
    ZQPlayTimeAlertTool::shareInstance().resetTime();
  };

  zqkit::setTag(cell->playerView, 2);
  cell->coverView3->hide();
  const Channel channel = pane->channelInfo;
  bool offline = false;
  if (channel) {
    auto *store = ZQChannelInfoManger::shareInstance();
    const Channel stored =
        store ? store->channelInfoWithDeviceId(channel->deviceId(),
                                               channel->channelDetailInfo()->channelIndex())
              : nullptr;
    offline = !stored || (!stored->isOnline(ZQPublicUtil::storage().networkStatus) &&
                          !stored->channelDetailInfo()->isDemo());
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
  cell->intercomButton->setVisible(sound.isNeedShowIntercomButtonWithRecordCell(pane));

  const bool selected = item == playbackModel->getSelectIndex();
  gridPaneBackground(cell, selected ? "#282b2f" : "#353739");
  cell->cellSetDelegate(this, oldRecordNumberState, {0, item}, nullptr, false,
                        recordScreenNumberState);
  // What the binding does for a live pane, for the playback pane: its
  // title, the loading cover until the tick draws, and its zoom.
  cell->infoLabel->setText(gridChannelName(pane));
  cell->coverView->show();
  cell->indicatorView->setVisible(holds && channel);
  cell->playerView->zoom().setLiveCellBean(std::make_shared<GridPaneZoomRecord>(pane));
  if (pane->isResumeZoom.load() || pane->liveScale <= 0) {
    cell->resumeZoom();
  } else {
    cell->playerView->setCurrentScale(pane->liveScale);
    cell->playerView->setGlCenterPoint({pane->liveCenterX, pane->liveCenterY});
  }
  cell->playerView->applyZoom();
  pane->isResumeZoom = true;
  gridMarkSelected(cell, selected);
}

QSize ZQRecordingsViewController::sizeForItemAtIndexPath(int64_t) const {
  if (!collectionView_) return {};
  const auto size = zq_live::zqGridCellSize(
      collectionView_->width(), collectionView_->height(),
      recordScreenNumberState == 1 ? zq_live::ZQGridShape{1, 1} : zq_live::ZQGridShape{2, 2});
  return QSize(size.width, size.height);
}

void ZQRecordingsViewController::scrollViewDidScroll() {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  showCurrentPage(currentPage);
}

void ZQRecordingsViewController::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  if (!playbackModel) return;
  if (gridShown(speedPanel.graduationView_)) {
    speedPanel.graduationView_->hide();
    if (gRecordButton) gRecordButton->speedSelectButton()->setChecked(false);
  }
  currentCellIndex = indexPath.row;
  const Panes panes = playbackModel->getRecordCellList();
  const int64_t old = playbackModel->oldRecordIndexPath();
  if (indexPath.row != old) {
    ZQLiveCollectionViewCell *oldView =
        collectionView_ ? collectionView_->cellForItem(old) : nullptr;
    if (oldView) {
      gridMarkSelected(oldView, false);
      const Pane oldPane = gridPaneAt(panes, old);
      oldView->infoLabel->setText(gridChannelName(oldPane));
      zq_playback_screens::updatePlayerViewWithRecord(oldPane, oldView, gIsFullScreen.load());
    }
    ZQLiveCollectionViewCell *view =
        collectionView_ ? collectionView_->cellForItem(indexPath.row) : nullptr;
    gridMarkSelected(view, true);
    const Pane pane = gridPaneAt(panes, indexPath.row);
    if (pane) {
      const double width = timeBgView()->timeLineView->halfHourWidth();
      if (width > 0)
        timeLinePanel.halfScreenWidthOfTime =
            zqkit::screenSize().width() * 60.0 * pane->gradutionState.load() / width * 0.5;
    }
    playbackModel->setOldRecordIndexPath(indexPath.row);
    zq_playback_screens::updatePlayerViewWithRecord(pane, view, gIsFullScreen.load());
    playbackModel->selectRecordCellWithIndex(indexPath.row);
    if (pane) {
      // The line moves to the pane's time; its segments are looked up anew.
      std::weak_ptr<int> life = life_;
      platform::DispatchQueue::global()->async([this, life, pane] {
        if (life.lock()) checkFindlistWith(pane);
      });
      timers.closeProofreadTimer();
      timers.startProofreadTimer();
      timers.closeTimeLineTimer();
      timers.startTimeLineTimer();
      pane->isEnable = false;
      if (gRecordButton) gRecordButton->setEnableForButtonWithEnable(pane);
      setChoseDateView();
    }
  }

  if (!gIsFullScreen) updateButtons();
  if (gIsLandScreen) {
    if (sidePanel.landBgViewShowed) {
      sidePanel.showView(speedPanel.graduationView(), false);
      if (fisheye.fishEyeView_) sidePanel.showView(fisheye.fishEyeView_, false);
    } else {
      bars.showOrHiddenToolView();
    }
  } else if (gIsFullScreen) {
    bars.showOrHiddenToolView();
  } else if (speedPanel.graduationView_) {
    speedPanel.graduationView_->hide();
  }
  if (gIsLandScreen) {
    // Left of the date chooser, on the time bar's middle.
    const QRect bar = timeBgView()->geometry();
    const int chooser = landChoseTimeView()->mapTo(this, QPoint(0, 0)).x();
    zoomSlider.sliderButton()->setGeometry(chooser - 13 - 36, bar.top() + (bar.height() - 36) / 2,
                                           36, 36);
  }
}

void ZQRecordingsViewController::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath indexPath) {
  if (gIsFullScreen) {
    cancelFullScreenButtonClicked();
    return;
  }
  if (!playbackModel) return;
  recordScreenNumberState = recordScreenNumberState == 1 ? 4 : 1;
  didSelectedCellWithIndexPath(indexPath);
  playbackModel->setScreenModel(static_cast<int64_t>(recordScreenNumberState));
  if (collectionView_) collectionView_->reloadData();
  if (gRecordButton)
    gRecordButton->setImageForScreenBtnWithIsLandScreen(gIsLandScreen.load(),
                                                        recordScreenNumberState);
  currentPage = playbackModel->getCurrentPageNum();
  showCurrentPage(currentPage);

  // The other panes: recordings saved, sound off, no pause.
  const Pane selected = playbackModel->getSelectRecordCell();
  Panes others;
  for (const Pane &pane : playbackModel->getRecordCellList()) {
    if (pane == selected) continue;
    if (pane->isRecording.load()) pictures.saveRecordingChannelBean(pane);
    if (pane->isPlayAudio.load()) {
      pane->isPlayAudio = false;
      if (const auto player = playbackModel->player()) player->stopAudio();
      sound.updateVoiceIntercomIconWithCellBean(pane);
    }
    pane->isPause = false;
    others.push_back(pane);
  }
  if (recordScreenNumberState == 1) {
    // With nothing left playing no play time is counted.
    if (!selected || !selected->isPlaying())
      ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
    playbackModel->stopRecordWithArray(others);
  } else {
    Model model = playbackModel;
    platform::DispatchQueue::global()->async(
        [model, others] { model->startQueryRecordWithArray(others); });
  }
}

void ZQRecordingsViewController::addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) {
  if (!playbackModel) return;
  currentCellIndex = indexPath.row;
  didSelectedCellWithIndexPath(indexPath);
  const Panes panes = playbackModel->getRecordCellList();
  const Pane pane = gridPaneAt(panes, indexPath.row);
  if (!pane || pane->cellStatus.load() != 0) return;
  platform::ui::ViewController *picker = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
      "ZQRecordingCameraListViewController");
  if (!picker) return;
  picker->setProperty("isLandScreen", gIsLandScreen.load());
  picker->setProperty("cameraListTypeMode", 1);
  picker->setProperty("recordingChannelList",
                      QVariant::fromValue(playbackModel->channelListFromCellList(panes)));
  if (platform::ui::NavigationController *navigation = navigationController())
    navigation->pushViewController(picker, true);
  else
    delete picker;
}

void ZQRecordingsViewController::refreshCellWithIndexPath(ZQPaneIndexPath indexPath) {
  if (!playbackModel) return;
  const Pane pane = gridPaneAt(playbackModel->getRecordCellList(), indexPath.row);
  if (!pane) return;
  if (pane->isLongTimeNoTouch.load()) {
    pausePlayingRecordCell(pane);
    return;
  }
  if (!pane->isHasVideoFile.load()) {
    restartSelectRecordCell(pane);
    return;
  }
  pane->hasVideoData = false;
  Model model = playbackModel;
  std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, model, life, pane] {
    model->stopPlayWithRecordCellBean(pane);
    model->startPlayWithRecordCellBean(pane);
    // Each later start gets its speed back and redraws the line and bar.
    model->setPlayBackCompletionBlock([this, life](const Pane &started) {
      if (!life.lock()) return;
      if (started && started->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal)
        speedPanel.setSpeedWithRecordCell(started);
      onMainQueue_([this] {
        timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(false);
        updateButtons();
      });
    });
  });
}

void ZQRecordingsViewController::fullScreenModel() {
  // Entered from the pane's own button the device is held as the window
  // shows it: no value written before may turn the screen on the way out.
  zq_live_orientation::forgetDeviceOrientation();
  if (gridShown(speedPanel.graduationView_)) {
    speedPanel.graduationView_->hide();
    if (gRecordButton) gRecordButton->speedSelectButton()->setChecked(false);
  }
  zqSetLiveFullScreen(true);
  setFullScreenFrame();
}
