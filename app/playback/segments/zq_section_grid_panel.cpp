// The segment playing screen's pane grid: the cell's look and the cell's
// events. The look for the pane's state is the playback rules'
// (zq_section_playing_panes.h).
#include "app/playback/segments/zq_section_grid_panel.h"

#include <QVariant>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_section_playing_panes.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

using SectionGrid = ZQSectionGridPanel;

namespace {

// The frame's colour is the first of the cell's style; kept as a property
// too, for whoever reads the look back.
void gridCellBackground(ZQLiveCollectionViewCell *cell, std::uint32_t rgb) {
  const QString hex = ZQKitStyle::hex(rgb);
  // The new sheet is built from the one the container already has, so the caller need not know
  // what other styling is on it.
  cell->containView->setStyleSheet(
      ZQKitStyle::withBackground(cell->containView->styleSheet(), hex));
  cell->containView->setProperty("backgroundColor", hex);
}

// A pane without a channel gives an empty name, so configureCell clears the label instead of
// leaving the text of an earlier pane on it.
QString gridChannelName(const SectionGrid::Pane &pane) {
  if (!pane || !pane->channelInfo) return {};
  return QString::fromStdString(pane->channelInfo->channelDetailInfo()->channelName());
}

}  // namespace

// The screen is also the QObject parent, so Qt deletes the panel with it unless it has gone
// before. peers_ stays null until wire() runs, and the cell events need it.
SectionGrid::ZQSectionGridPanel(platform::ui::ViewController *screen, ZQSectionGridHost &host)
    : QObject(screen), screen_(screen), host_(host) {}

// From here lifeWeak_ and its copies have expired, so a restart's block still waiting on the main
// queue returns before it touches the panel.
SectionGrid::~ZQSectionGridPanel() { life_.reset(); }

// --------------------------------------------------------------- the grid

void SectionGrid::configureCell(ZQLiveCollectionViewCell *cell, int64_t item) {
  const Pane pane = host_.sectionPane();
  if (!cell || !pane) return;
  zqkit::setTag(cell->playerView, 2);
  cell->coverView3->hide();

  zq_playback::ZQSectionPaneCellInput in;
  in.cellStatus = pane->cellStatus.load();
  in.row = item;
  // Without a channel the three channel fields of the input keep their defaults, and the look is
  // worked out from the status and the row.
  if (const auto channel = pane->channelInfo) {
    in.hasChannel = true;
    // The channel is looked up again by device id and channel index. A pane can go on holding a
    // channel the store no longer has, and that one counts as not known.
    auto *store = ZQChannelInfoManger::shareInstance();
    const auto stored = store
                            ? store->channelInfoWithDeviceId(
                                  channel->deviceId(), channel->channelDetailInfo()->channelIndex())
                            : nullptr;
    in.channelKnown = stored != nullptr;
    // The test of stored comes first and guards the call after it: a channel the store doesn't
    // know is offline, whatever the device's reachability.
    in.channelOnline =
        stored && stored->isOnline(ZQDeviceInfoManager::sharedInstance().reachabilityOf(
                      channel->deviceId(), ZQPublicUtil::storage().networkStatus));
    in.channelIsDemo = channel->channelDetailInfo()->isDemo();
  }
  const zq_playback::ZQSectionPaneCellLook look = zq_playback::zqSectionPaneCellLook(in);
  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  cell->addButton->setVisible(look.addButtonShown);
  if (pictures.backgrandView) pictures.backgrandView->hide();
  if (pictures.errorBackgrandView)
    pictures.errorBackgrandView->setVisible(look.errorBackgroundShown);
  // The button takes its state from the pane, so a cell configured again during a recording still
  // shows it running.
  cell->videoButton->setChecked(pane->isRecording.load());
  cell->deviceOffLineLabel->setVisible(look.offlineLabelShown);
  gridCellBackground(cell, look.containBackground);

  cell->cellSetDelegate(this, 1, {0, item}, nullptr, false, 1);
  cell->infoLabel->setText(gridChannelName(pane));
  // Asked for (a turn between the two landscapes), the zoom starts afresh.
  if (pane->isResumeZoom.load()) cell->resumeZoom();
  // This colour is written after the look's own background, so it is the one left on the cell.
  gridCellBackground(cell, zq_playback::kZQSectionSelectedCellColour);
  cell->isSelected = true;
  cell->setSelected(true);
}

// The size follows the grid's size at the moment of the call, so the grid must exist and be laid
// out first. The casts cut fractions off: a width of 374.6 becomes 374.
QSize SectionGrid::sizeForItemAtIndexPath(int64_t) const {
  const ZQLivePaneGrid *grid = host_.viewsOfScreen().grid;
  const zq_playback::ZQSectionRect f =
      zq_playback::zqSectionPaneItemFrame(grid->width(), grid->height());
  return QSize(static_cast<int>(f.width), static_cast<int>(f.height));
}

QMarginsF SectionGrid::insetForSectionAtIndex() const { return {0.5, 0.5, 0.5, 0.5}; }

void SectionGrid::scrollViewDidScroll() {}
void SectionGrid::scrollViewDidEndDecelerating() {}

// ------------------------------------------------------------ cell events

void SectionGrid::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath) {
  // Outside full screen the event has no effect. The number and the path are not used, as the grid
  // has one pane.
  if (host_.screenState().fullScreen()) peers_.fullScreen->cancelFullScreenButtonClicked();
}

void SectionGrid::didSelectedCellWithIndexPath(ZQPaneIndexPath) {
  // Upright the tap ends here. Sideways or in full screen it does one of two things: with no side
  // panel out it asks for the bars, otherwise it puts the panels away and leaves showBarsForTap
  // alone.
  if (!host_.screenState().landscape() && !host_.screenState().fullScreen()) return;
  if (!peers_.fullScreen->sidePanelOut()) {
    peers_.fullScreen->showBarsForTap();
    return;
  }
  peers_.fullScreen->showView(peers_.speed->graduationView(), false);
  if (QPushButton *speed = host_.viewsOfScreen().speed) speed->setChecked(false);
  // The fisheye panel may not exist, unlike the speed panel, which its peer hands over above.
  if (zq_live::ZQFishEyeView *panel = host_.viewsOfScreen().fishEyePanel)
    peers_.fullScreen->showView(panel, false);
}

void SectionGrid::refreshCellWithIndexPath(ZQPaneIndexPath indexPath) {
  const Model model = host_.sectionModel();
  if (!model) return;
  const auto panes = model->getRecordCellList();
  // The row comes from the cell and the list from the model, so the row is checked against the
  // list as it is now. With one pane, row 0 passes and rows -1 and 1 are dropped.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(panes.size())) return;
  const Pane pane = panes[static_cast<size_t>(indexPath.row)];
  if (!pane) return;
  // The red line is read once, so selectTime and selectDate name the same moment. Both are written
  // before the start is queued below, which lets the background work find them in place.
  const double redLine = peers_.drive->dateUnderRedLine();
  pane->hasVideoData = false;
  pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(redLine);
  pane->selectDate = redLine;
  // Set before the restart: the model calls it as the pane starts playing.
  model->setPlayBackCompletionBlock([life = lifeWeak_, this](const Pane &) {
    // The panel belongs to the main thread, so the block moves there before using it. The life
    // check sits inside the queued work because the panel can go between the queuing and the run.
    platform::mainQueue()->async([life, this] {
      if (!life.lock()) return;
      peers_.drive->updateTimeLineView();
      peers_.controls->updateBarStatus();
    });
  });
  // The start runs off the main thread. The lambda holds the model and the pane by shared pointer
  // and not the panel, so both outlast a screen closed meanwhile.
  platform::DispatchQueue::global()->async(
      [model, pane] { model->startPlayWithRecordCellBean(pane); });
}

int64_t SectionGrid::numberOfItemsInSection() const {
  return static_cast<int64_t>(host_.screenState().paneCount());
}

void SectionGrid::fullScreenModel() { peers_.fullScreen->fullScreenModel(); }

void SectionGrid::onEnterFishEyeModelButtonClick(QPushButton *sender) {
  peers_.fishEye->onEnterFishEyeModelButtonClick(sender);
}

// This and the two pan events below are dropped while there is no fisheye panel.
void SectionGrid::startPanGestureMove(QPointF point) {
  if (zq_live::ZQFishEyeView *panel = host_.viewsOfScreen().fishEyePanel)
    panel->startPanGestureMove(point);
}

void SectionGrid::didPanGestureMoveOffset(QPointF point) {
  if (zq_live::ZQFishEyeView *panel = host_.viewsOfScreen().fishEyePanel)
    panel->setGesturePointOffset(point);
}

void SectionGrid::endPanGestureMove(QPointF point) {
  if (zq_live::ZQFishEyeView *panel = host_.viewsOfScreen().fishEyePanel)
    panel->endPanGestureMove(point);
}

void SectionGrid::updateLiveScreenYUVData() {}
void SectionGrid::addButtonClickedWithIndexPath(ZQPaneIndexPath) {}
void SectionGrid::willDragCellWithGestureRecognizer(QPointF) {}
void SectionGrid::startDragCellWithGestureRecognizer(QPointF) {}
void SectionGrid::didDragCellWithGestureRecognizer(QPointF) {}
void SectionGrid::cancelledDragCellWithGestureRecognizer(QPointF) {}

// ---------------------------------------------------- the channel picker

void SectionGrid::presentSingleCameraListViewControllerWithClickIndex(int64_t) {
  const Model model = host_.sectionModel();
  if (!model) return;
  platform::ui::ViewController *picker = ZQOpen(ZQRecordingCameraListInput{
      host_.screenState().landscape() ? ZQPickerLayout::Landscape : ZQPickerLayout::Portrait,
      model->channelListFromCellList(model->getRecordCellList())});
  // No picker means nothing to push. One that was made has to find an owner: the navigation stack
  // takes it, and without a stack it is deleted here so that it doesn't leak.
  if (!picker) return;
  if (platform::ui::NavigationController *navigation = screen_->navigationController())
    navigation->pushViewController(picker, true);
  else
    delete picker;
}

int64_t SectionGrid::indexOfPoint(QPointF point, ZQLiveCollectionViewCell *cell) const {
  const Model model = host_.sectionModel();
  const ZQLivePaneGrid *grid = host_.viewsOfScreen().grid;
  const int64_t count = model ? static_cast<int64_t>(model->getRecordCellList().size()) : 0;
  // The point is in the coordinates of the cells' parent, as geometry() is, and is rounded first:
  // (10.6, 4.2) is tested as (11, 4). Items without a cell are passed over, the first hit wins,
  // and without a model the count is 0 and the answer -1.
  for (int64_t item = 0; item < count; ++item) {
    const ZQLiveCollectionViewCell *other = grid->cellForItem(item);
    if (other && other != cell && other->geometry().contains(point.toPoint())) return item;
  }
  return -1;
}
