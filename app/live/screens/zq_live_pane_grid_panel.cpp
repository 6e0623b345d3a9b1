// The pane grid's data source over the model's pane list, the pane-count
// chooser and the count it changes, the page label, paging, selecting a
// pane, the double tap between one pane and the previous count, the empty
// pane's add button and the failed pane's refresh.
#include "app/live/screens/zq_live_pane_grid_panel.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <cmath>
#include <set>
#include <utility>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_popover_custom_views.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_plain_basic_question.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_plain_basic.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/live/zq_live_screen_bars.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Asks isHidden, not isVisible: a view that is not hidden itself counts as shown even while its
// parent is hidden. Null counts as not shown.
bool gridShown(const QWidget *view) { return view && !view->isHidden(); }

// A stored thumbnail path that leads out of the thumbnail folder is never
// read; it is logged the first time it is met, not at every redraw (the
// main thread's alone).
void gridIgnoreThumbOutsideFolder(const std::string &file) {
  static std::set<std::string> logged;
  if (logged.insert(file).second)
    APP_LOG_ERROR("channel thumbnail outside %@ ignored: %@", QMTKFileUtil::cameraThumbPath(),
                  file);
}

std::string gridText(const char *key) { return platform::Localizer::localizedString(key); }

bool gridNotched() {
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  // An unknown pixel size counts as a screen without a notch.
  return pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height());
}

bool gridLongScreen() {
  const QSize screen = zqkit::screenSize();
  return zq_live::zqIsLongScreen(screen.width(), screen.height());
}

QRect gridFrame(const zq_live::ZQGridRect &r) {
  return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
               static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

QString gridChannelName(const ZQLivePaneGridPanel::Cell &cell) {
  if (!cell || !cell->channelInfo) return {};
  return QString::fromStdString(cell->channelInfo->channelDetailInfo()->channelName());
}

void gridDeselect(QPushButton *button) {
  if (button) button->setChecked(false);
}

// The portrait chooser's stand-in for a pop-over presentation: it covers the
// screen, and a tap beside the chooser dismisses it, as on the phone.
class ZQGridPopoverHost : public QWidget {
 public:
  ZQGridPopoverHost(QWidget *parent, std::function<void()> outside)
      : QWidget(parent), outside_(std::move(outside)) {
    setObjectName("screenPopoverHost");
  }

 protected:
  void mousePressEvent(QMouseEvent *event) override {
    // Accepting the press keeps it from the screen beneath, so a tap that closes the chooser does
    // not also act on a pane.
    event->accept();
    if (outside_) outside_();
  }

 private:
  std::function<void()> outside_;
};

// The pane of a row of the list; null for a row outside it.
std::shared_ptr<ZQLiveCellBean> gridPaneAt(
    const std::vector<std::shared_ptr<ZQLiveCellBean>> &cells, int64_t row) {
  return row >= 0 && row < static_cast<int64_t>(cells.size()) ? cells[static_cast<size_t>(row)]
                                                              : nullptr;
}

}  // namespace

ZQLivePaneGridPanel::ZQLivePaneGridPanel(std::unique_ptr<Host> host,
                                         zq_live::ZQLiveScreenState &state,
                                         const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

ZQLivePaneGridPanel::~ZQLivePaneGridPanel() = default;

// The model is asked of the host at each call and may be null, so callers check it. The raw
// pointer does not keep the model alive: use it within the call and do not store it.
zq_live::ZQLiveModel *ZQLivePaneGridPanel::model_() const { return host_->liveModel().get(); }

ZQLivePaneGrid *ZQLivePaneGridPanel::grid_() const { return host_->views().grid; }

void ZQLivePaneGridPanel::later_(double seconds, std::function<void()> work) {
  // The weak pointer stops locking once the panel is gone, and the work is then dropped. That is
  // why callers may capture this in what they pass.
  std::weak_ptr<int> alive = life_;
  platform::mainQueue()->after(seconds, [alive, work = std::move(work)] {
    if (alive.lock()) work();
  });
}

// --- the grid's data source --------------------------------------------------

int64_t ZQLivePaneGridPanel::numberOfItems() const {
  return model_() ? static_cast<int64_t>(model_()->getLiveCellList().size()) : 0;
}

QSize ZQLivePaneGridPanel::sizeForItem(int64_t) const {
  // The item is not looked at, since pane count and orientation alone shape the cells. The grid
  // asks again at each layout, so a changed count takes effect with the next reload.
  if (!grid_()) return {};
  const auto size =
      zq_live::zqGridCellSize(grid_()->width(), grid_()->height(),
                              zq_live::zqGridShape(state_.paneCount(), state_.landscape()));
  return QSize(size.width, size.height);
}

void ZQLivePaneGridPanel::configureCell(ZQLiveCollectionViewCell *cell, int64_t item) {
  // The grid hands in reused cells. The branches below therefore also hide or clear what this pane
  // does not need, or the picture, percentage or add button of the cell's former pane would stay
  // on it.
  if (!model_() || !cell) return;
  const auto cells = model_()->getLiveCellList();
  if (item < 0 || item >= static_cast<int64_t>(cells.size())) return;
  const Cell &pane = cells[static_cast<size_t>(item)];
  const Channel channel = pane->channelInfo;
  // Both are needed: a pane may still point to a channel while its status says that it does not
  // hold one. Such a pane is drawn as empty, with its add button.
  const bool holdsChannel = pane->cellStatus.load() == 1 && channel;
  const ZQPaneIndexPath indexPath{0, item};
  // The pane that was touched last is the one a drag begins on.
  cell->resetPlayTime = [this, cell] {
    touchedCell_ = cell;
    ZQPlayTimeAlertTool::shareInstance().resetTime();
  };

  bool online = false;
  // The online state is read from the stored record with the same device id and channel index, not
  // from the pane's own channel object. Without a store or a matching record the channel counts as
  // offline.
  if (channel) {
    auto *store = ZQChannelInfoManger::shareInstance();
    const Channel stored =
        store ? store->channelInfoWithDeviceId(channel->deviceId(),
                                               channel->channelDetailInfo()->channelIndex())
              : nullptr;
    online = stored && stored->isOnline(ZQPublicUtil::storage().networkStatus);
  }
  // An empty pane and a demo channel do not get the offline label.
  cell->deviceOffLineLabel->setVisible(channel && !online &&
                                       !channel->channelDetailInfo()->isDemo());

  auto &talk = zqLiveTalkManager();
  // While a channel talk is on, the pane's mark is worked out again from the talk's target, so a
  // page that scrolls in shows the right state. The icon itself is updated by a task posted to the
  // main queue, which runs after this configuration has finished.
  if (talk.isChannel()) {
    const Channel target = talk.intercomingChannelInfo();
    pane->isMicro = target && channel && channel->isSame(*target);
    updateVoiceIntercomIconWithCellBean(pane);
  }
  zqkit::setTag(cell->playerView, 2);

  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  if (holdsChannel) {
    updateThumPictureWithCellView(cell, indexPath);
    cell->addButton->hide();
    pictures.errorBackgrandView->show();
    const int64_t state = channel->streamState();
    // States 2 and 3 end the connecting display; any other state shows the cover with its
    // progress, for example "连接中40%" at 40 percent.
    const bool connecting = state != 3 && state != 2;
    pictures.backgrandView->setVisible(connecting);
    cell->percentageLable->setVisible(connecting);
    if (connecting)
      cell->percentageLable->setText(
          QString::fromStdString(gridText("连接中")) +
          QString("%1%").arg(channel->previewInfoBean()->liveCurrentPercentage()));
  } else {
    cell->addButton->show();
    pictures.backgrandView->hide();
    pictures.errorBackgrandView->hide();
    cell->percentageLable->hide();
    pictures.startLiveImage->clear();
    pictures.errorLiveImageView->clear();
  }
  cell->intercomButton->setVisible(pane->isPlayAudio.load());
  cell->videoButton->setChecked(pane->isRecording.load());
  if (!channel || !channel->isSupportFishEye()) {
    if (QPushButton *fishEye = host_->views().fishEyeModelButton) fishEye->hide();
    cell->fishEyeModelButton->hide();
  }

  cell->cellSetDelegate(host_->paneDelegate(), state_.previousPaneCount(), indexPath, pane,
                        links_.ptz->isShowPTZDirectionView(), state_.paneCount());
  // Selection comes from the model's index, not from what the cell showed before. False is written
  // as well, because a reused cell may still be marked.
  const bool selected = item == model_()->getSelectIndex();
  cell->isSelected = selected;
  cell->setSelected(selected);
}

void ZQLivePaneGridPanel::updateThumPictureWithCellView(ZQLiveCollectionViewCell *cell,
                                                        ZQPaneIndexPath indexPath) {
  if (!cell || !model_()) return;
  const auto cells = model_()->getLiveCellList();
  if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(cells.size())) return;
  const Cell &pane = cells[static_cast<size_t>(indexPath.row)];
  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  QImage picture;
  const std::string file =
      pane->channelInfo ? pane->channelInfo->channelDetailInfo()->cameraThumFile() : std::string();
  // A path is read if it passes the folder check. A path that fails it leaves the picture null and
  // ends in the same clearing as a missing file.
  if (!file.empty() && QMTKFileUtil::isCameraThumbFile(file))
    picture = QImageReader(QString::fromStdString(file)).read();
  else if (!file.empty())
    gridIgnoreThumbOutsideFolder(file);
  // No channel, no stored path, a refused path and an unreadable file all arrive here. Both labels
  // are cleared, since a reused cell may hold another channel's still.
  if (picture.isNull()) {
    pictures.startLiveImage->clear();
    pictures.errorLiveImageView->clear();
    return;
  }
  const QPixmap still = QPixmap::fromImage(picture);
  pictures.startLiveImage->setPixmap(still);
  pictures.errorLiveImageView->setPixmap(still);
  // A picture was read, so the path was not empty and the channel is set; the device can still be
  // null. Either the device or the channel can mark the still as hybrid.
  const Device device = pane->deviceInfo();
  const bool hybrid = (device && device->isHNVRDevice()) || pane->channelInfo->isHNVRChannel();
  // The same still lies under the connecting cover and the error view, so both labels get the same
  // fitting, based on the picture's own size.
  for (QLabel *image : {pictures.startLiveImage, pictures.errorLiveImageView})
    ZQLivePaneGrid::setStillPicture(image, picture.size(), hybrid, state_.fullScreen());
}

// --- the pane area's frame --------------------------------------------------

void ZQLivePaneGridPanel::makeGridViews() {
  ZQLivePaneGrid *grid = grid_();
  // The chooser is built once, with screenPopVC as the sign that it is done, so methods that need
  // its buttons can call this first each time. Without a grid nothing is built, and a later call
  // tries again.
  if (screenPopVC || !grid) return;
  const Views v = host_->views();
  QWidget *screen = &host_->screen();
  // These callbacks hold this without a life check, so the panel has to live as long as the grid
  // may call them. They read model and state at each call, so a new pane count needs a reload but
  // no new callbacks.
  grid->numberOfItems = [this] { return numberOfItems(); };
  grid->sizeForItem = [this](int64_t item) { return sizeForItem(item); };
  grid->columnsAndRows = [this] {
    const auto shape = zq_live::zqGridShape(state_.paneCount(), state_.landscape());
    return QSize(shape.columns, shape.rows);
  };
  grid->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    configureCell(cell, item);
  };
  grid->willBeginDecelerating = [this] { scrollViewWillBeginDecelerating(grid_()); };
  grid->didScroll = [this] { scrollViewDidScroll(grid_()); };
  grid->didEndDecelerating = [this] { scrollViewDidEndDecelerating(grid_()); };

  // The host is the chooser's parent, so hiding the host hides the chooser, its background and, in
  // portrait, its buttons together.
  screenPopHost_ = new ZQGridPopoverHost(screen, [this] { dismissScreenPopover_(); });
  screenPopHost_->hide();
  screenPopVC = new QWidget(screenPopHost_);
  screenPopVC->setObjectName("screenPopVC");
  screenPopVC->setAttribute(Qt::WA_StyledBackground);
  // Without this, a press on the chooser's own ground would pass up to the host, whose
  // mousePressEvent closes the chooser.
  screenPopVC->setAttribute(Qt::WA_NoMousePropagation);
  const QColor tint = themeColorWithName("navigation.backgroundcolor.portrait");
  screenPopVC->setProperty("tintColor", tint);
  if (gridLongScreen()) {
    screenPopVC->setStyleSheet(ZQKitStyle::sheet("#screenPopVC { background: %1; }")
                                   .arg(ZQKitStyle::hex(ZQKitPalette::kCountPopGround)));
  }
  // The buttons start as hidden children of the portrait chooser.
  // setScreenToolViewFrameWithIsPortrait later moves the offered ones into the chooser for the
  // current orientation and shows them there.
  for (auto [count, button] :
       std::initializer_list<std::pair<uint64_t, QPushButton **>>{{1, &screenButton_1},
                                                                  {4, &screenButton_4},
                                                                  {6, &screenButton_6},
                                                                  {9, &screenButton_9},
                                                                  {12, &screenButton_12},
                                                                  {16, &screenButton_16}}) {
    *button = new QPushButton(screenPopVC);
    (*button)->setObjectName(QString("screenButton_%1").arg(count));
    (*button)->setCheckable(true);
    (*button)->setFlat(true);
    (*button)->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { color: $white; border: none; font-size: $bodySize; }"
                          "QPushButton:checked { color: $accent; font-weight: bold; }"));
    (*button)->hide();
    // The screen is the connection's context, so the connection ends with the screen. The count is
    // copied into the lambda by name, as C++17 does not let a lambda capture a structured binding
    // directly.
    QObject::connect(*button, &QPushButton::clicked, screen,
                     [this, count = count] { onScreenCountButtonClick(count); });
  }
  // A child of the screen rather than of the pop-over host, because in landscape it slides in as a
  // side panel through showView.
  screenBtnLandBgView = new QWidget(screen);
  screenBtnLandBgView->setObjectName("screenBtnLandBgView");
  screenBtnLandBgView->setAttribute(Qt::WA_StyledBackground);
  screenBtnLandBgView->setStyleSheet(QString("#screenBtnLandBgView { background: %1; }")
                                         .arg(ZQKitStyle::cover(ZQKitPalette::kLandBarAlpha)));
  screenBtnLandBgView->hide();

  if (v.pageNumLabel) {
    v.pageNumLabel->setAlignment(Qt::AlignCenter);
    v.pageNumLabel->setStyleSheet(
        ZQKitStyle::sheet("background: transparent; color: $black; font-size: 12pt;"));
  }
  if (v.screenButton) {
    v.screenButton->setGeometry(
        gridFrame(zq_live::zqScreenButtonFrame(zqkit::screenSize().width())));
  }
}

// --- the pane-count button and its chooser ------------------------------------

QPushButton *ZQLivePaneGridPanel::screenCountButton_(uint64_t count) const {
  // A count that is not offered, such as 5, gives null. Code that passes a count from elsewhere
  // has to check the result.
  switch (count) {
    case 1: return screenButton_1;
    case 4: return screenButton_4;
    case 6: return screenButton_6;
    case 9: return screenButton_9;
    case 12: return screenButton_12;
    case 16: return screenButton_16;
    default: return nullptr;
  }
}

// The button's picture depends on both count and orientation, so this has to run after either has
// changed; setScreenToolViewFrameWithIsPortrait calls it again after a turn.
void ZQLivePaneGridPanel::screenSelectedWithState(uint64_t count) {
  if (QPushButton *screenButton = host_->views().screenButton)
    zqLiveSetButtonImage(screenButton, ZQControlState::Normal,
                         zq_live::zqScreenButtonImage(count, state_.landscape()));
  ZQPlayTimeAlertTool::shareInstance().resetTime();
}

void ZQLivePaneGridPanel::updateScreenButtonSelectedWithScreenNumberState(uint64_t count) {
  makeGridViews();
  // All choices are unchecked first, because the buttons are checkable one by one and do not
  // exclude each other. A count without a button then leaves none checked.
  for (uint64_t each : {1, 4, 6, 9, 12, 16}) gridDeselect(screenCountButton_(each));
  if (QPushButton *chosen = screenCountButton_(count)) chosen->setChecked(true);
  state_.setPaneCount(count);
  screenSelectedWithState(count);
  gridDeselect(host_->views().collectionButton);
}

void ZQLivePaneGridPanel::placeLandScreenChooser(QWidget *screen) {
  QWidget *chooser = screenBtnLandBgView;
  if (!chooser) return;
  // The chooser is placed in the screen first, then its choices within it. The choices 6 and 12
  // are laid out on long screens alone.
  zq_live_layout::placeIn(chooser, screen);
  for (QPushButton *choice : {screenButton_1, screenButton_4, screenButton_9, screenButton_16})
    zq_live_layout::placeIn(choice, chooser);
  if (zq_live_layout::profile().isLongScreen())
    for (QPushButton *choice : {screenButton_6, screenButton_12})
      zq_live_layout::placeIn(choice, chooser);
}

void ZQLivePaneGridPanel::setScreenToolViewFrameWithIsPortrait(bool portrait) {
  makeGridViews();
  if (!screenPopVC) return;
  const QSize screen = zqkit::screenSize();
  const bool longScreen = gridLongScreen();
  // All six are hidden first. The frame list then decides which come back, so a choice this screen
  // does not offer stays hidden.
  for (uint64_t count : {1, 4, 6, 9, 12, 16}) screenCountButton_(count)->hide();
  if (portrait) {
    for (const auto &choice : zq_live::zqChooserPortraitFrames(longScreen, screen.width())) {
      QPushButton *button = screenCountButton_(choice.count);
      // setParent hides a widget, so show has to come after it. The geometry is set after it too,
      // since it counts from the new parent's corner.
      button->setParent(screenPopVC);
      button->setGeometry(gridFrame(choice.frame));
      button->setIconSize(button->size());
      button->show();
    }
  } else {
    // Taking the shorter side makes the result independent of which way round the screen size is
    // given: 812 × 375 and 375 × 812 both yield 375.
    const double shortSide = std::min(screen.width(), screen.height());
    for (const auto &choice : zq_live::zqChooserLandscapeFrames(longScreen, shortSide)) {
      QPushButton *button = screenCountButton_(choice.count);
      button->setParent(screenBtnLandBgView);
      button->setGeometry(gridFrame(choice.frame));
      button->setIconSize(button->size());
      button->show();
    }
  }
  // The first layout leaves the count button's picture as it is; later turns redraw it for the new
  // orientation.
  if (host_->turnedBefore()) screenSelectedWithState(state_.paneCount());
  screenBtnLandBgView->hide();
  gridDeselect(host_->views().screenButton);
}

void ZQLivePaneGridPanel::setImageViewWithPopUpSwitchBoxInPortrait(bool portrait) {
  // The orientation and the layout profile pick one of two picture sets, and the six buttons all
  // take their look from the same one.
  const bool setA =
      zq_live::zqLiveChooserUsesSetA(portrait, zq_live_layout::profile().isLongScreen());
  const std::pair<QPushButton *, int> choices[] = {{screenButton_1, 1},   {screenButton_4, 4},
                                                   {screenButton_6, 6},   {screenButton_9, 9},
                                                   {screenButton_12, 12}, {screenButton_16, 16}};
  for (const auto &[button, count] : choices)
    zq_live_layout::applyLook(button, zq_live::zqLiveChooserLook(count, setA));
}

void ZQLivePaneGridPanel::onScreenButtonClick() {
  makeGridViews();
  // The pictures are applied before the loop below, which reads each button's current picture to
  // decide whether it needs a text.
  setImageViewWithPopUpSwitchBoxInPortrait(!state_.landscape());
  // A choice without a picture shows its count.
  for (uint64_t count : {1, 4, 6, 9, 12, 16}) {
    QPushButton *choice = screenCountButton_(count);
    choice->setText(ZQButtonCategory::currentImage(choice).isNull() ? QString::number(count)
                                                                    : QString());
  }
  // Landscape slides the side panel in; portrait opens the pop-over above the count button.
  if (state_.landscape())
    showView(screenBtnLandBgView, true, false);
  else
    presentScreenPopover_();
}

bool ZQLivePaneGridPanel::screenPopoverShown_() const { return gridShown(screenPopHost_); }

void ZQLivePaneGridPanel::presentScreenPopover_() {
  QPushButton *screenButton = host_->views().screenButton;
  if (!screenPopVC || !screenButton) return;
  QWidget *owner = &host_->screen();
  const QSize screen = zqkit::screenSize();
  const bool longScreen = gridLongScreen();
  const zq_live::ZQGridRect preferred = zq_live::zqChooserPopoverSize(longScreen, screen.width());
  // The button's corner is mapped into the screen's coordinates. The host is given the screen's
  // whole rectangle below, so the same numbers serve for the chooser within it.
  const QRect anchor(screenButton->mapTo(owner, QPoint(0, 0)), screenButton->size());
  const int contentWidth = static_cast<int>(preferred.width);
  const int contentHeight = static_cast<int>(preferred.height);
  // Above the button, its arrow pointing down at it. On a long screen the
  // row of choices (20 points narrower than the view) is centred on it.
  const int centre = anchor.center().x();
  // On a long screen, centre 200 and width 320 give x = 200 - 150 = 50. Otherwise x keeps 4 points
  // from both edges: on a screen 375 wide, a chooser of 300 under centre 40 would start at -110
  // and is moved to 4. The inner max keeps the upper limit from falling below the lower one, which
  // std::clamp requires.
  int x = longScreen ? centre - (contentWidth - 20) / 2
                     : std::clamp(centre - contentWidth / 2, 4,
                                  std::max(4, owner->width() - contentWidth - 4));
  // The 8 points are the gap to the button: with its top at 700 and a height of 120, the chooser
  // starts at 572.
  const int y = anchor.top() - contentHeight - 8;
  screenPopHost_->setGeometry(owner->rect());
  screenPopVC->setGeometry(x, y, contentWidth, contentHeight);
  // The background takes its frame when it is made, so each opening builds a new one. Deleting
  // null on the first opening does nothing.
  delete screenPopBackground_;
  const ZQLayoutInsets in = ZQScreenPopverCustomView::contentViewInsets();
  // The background is larger than the chooser by the insets on each side, leaving the chooser
  // exactly over its content area.
  const QRect background(x - static_cast<int>(in.left), y - static_cast<int>(in.top),
                         contentWidth + static_cast<int>(in.left + in.right),
                         contentHeight + static_cast<int>(in.top + in.bottom));
  screenPopBackground_ = new ZQScreenPopverCustomView(background, screenPopHost_);
  screenPopBackground_->setProperty("sourceView", QVariant::fromValue<QObject *>(screenButton));
  // stackUnder works between siblings, so the background is made a child of the host like the
  // chooser. Without the call the newer widget would cover the choices.
  screenPopBackground_->stackUnder(screenPopVC);
  screenPopBackground_->show();
  screenPopVC->show();
  screenPopHost_->show();
  // Raised last, so that the host covers the screen's other children and catches taps beside the
  // chooser.
  screenPopHost_->raise();
}

void ZQLivePaneGridPanel::dismissScreenPopover_() {
  if (screenPopHost_) screenPopHost_->hide();
}

// --- changing the pane count ----------------------------------------------------

void ZQLivePaneGridPanel::onScreenCountButtonClick(uint64_t count) {
  if (count == state_.paneCount()) return;
  // The old count is kept before the new one is set: going from 4 to 9 leaves previous 4 and
  // current 9. The page's stopVideoAndAudio compares the two to decide whether the stream changes.
  state_.setPreviousPaneCount(state_.paneCount());
  screenButtonClickOfCommonWithScreenNumberState(count);
}

void ZQLivePaneGridPanel::screenButtonClickOfCommonWithScreenNumberState(uint64_t count) {
  // A page still coming to rest drops the request. scrollViewDidEndDecelerating clears the flag,
  // and a later tap works again.
  if (isScrolling) return;
  dismissScreenPopover_();
  platform::ui::ViewController &screen = host_->screen();
  if (screen.presentedViewController()) screen.dismissViewControllerAnimated(true);
  // isAuto is true here, so the panel closes without bringing the bars back.
  if (landBgViewShowed) showView(screenBtnLandBgView, false, true);
  // A short pause lets the pop-over go before the panes are laid out again.
  later_(0.05, [this, count] {
    // The model is fetched when the work runs, not when it is queued, because it may have gone
    // during the pause.
    zq_live::ZQLiveModel *model = model_();
    if (!model) return;
    // The same lock guards screenNumberTo1FromNumber. It is recursive, so a nested call on this
    // thread does not block itself.
    std::lock_guard<std::recursive_mutex> lock(host_->paneCountLock());
    updateScreenButtonSelectedWithScreenNumberState(count);
    state_.setPaneCount(count);
    // The new count has to be in the state by now, as the stream check reads it there. The check
    // looks at the pane still selected and stops its recording if the stream has to change, before
    // the model lays out its panes anew.
    links_.page->stopVideoAndAudio();
    // The model changes first, then the pane area's frame, then the cells that read both. The
    // scroll comes after the reload, since the offset is limited by the content's new width, and
    // the label last reads the model's new page numbers.
    model->updateScreenWithNewModel(static_cast<int32_t>(count), state_.landscape());
    links_.layout->setCollectionViewFrameWithIsPortrait(!state_.landscape());
    if (ZQLivePaneGrid *grid = grid_()) grid->reloadData();
    links_.page->refreshPlayerViewWithCurrentPage(model->getCurrentPageNum());
    refreshPageNumLabelWithScreenNumberState(count);
    screenSelectedWithState(count);
    ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  });
  // This runs at once, without waiting for the pause above.
  if (gridShown(links_.views->remindView)) links_.remind->hideRemindView();
}

// --- landscape side panels -------------------------------------------------------

void ZQLivePaneGridPanel::showView(QWidget *view, bool show, bool isAuto) {
  // Side panels belong to landscape outside full screen; in any other state the call changes
  // nothing, not even landBgViewShowed.
  if (!view || !state_.landscape() || state_.fullScreen()) return;
  using zq_live::ZQSidePanel;
  QWidget *fishEye = host_->views().fishEyeView;
  // The panel is told by its pointer, and any view that is neither the count chooser nor the
  // fisheye view is treated as the stream panel. A new side panel needs its own case here, or it
  // gets the stream panel's width and position.
  const ZQSidePanel panel = view == screenBtnLandBgView    ? ZQSidePanel::PaneCount
                            : (fishEye && view == fishEye) ? ZQSidePanel::FishEye
                                                           : ZQSidePanel::Stream;
  const QSize screen = zqkit::screenSize();
  const int panelWidth = static_cast<int>(zq_live::zqSidePanelWidth(panel));
  // Showing and hiding share this path: show alone decides at which x the slide ends, and the
  // slide starts from where the view is now.
  const int x = static_cast<int>(zq_live::zqSidePanelX(panel, show, screen.width(), gridNotched()));
  // A slide still running gives way to the new one, its end left undone.
  for (auto *running :
       view->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
    running->stop();
  auto *slide = new QPropertyAnimation(view, "geometry", view);
  slide->setDuration(250);
  slide->setEndValue(QRect(x, 0, panelWidth, screen.height()));
  QPointer<QWidget> moved(view);
  // The panel and the view can go separately, so each has its own guard: the QPointer for the
  // view, the weak pointer for the panel.
  const std::weak_ptr<int> alive = life_;
  if (show) {
    links_.bars->hideAction();
    view->show();
    view->raise();
    // Open from the start of its slide: a pick, a scroll or the bars hiding
    // within the slide's quarter second must close it too, or it stays
    // open with the bars held up by it.
    landBgViewShowed = true;
  } else {
    // The view stays visible during the slide, and the flag falls at its end. When the panel
    // closes by itself the bars are left alone; otherwise they return with their hide timer
    // started.
    QObject::connect(slide, &QPropertyAnimation::finished, slide, [this, alive, moved, isAuto] {
      if (moved) moved->hide();
      if (!alive.lock()) return;
      landBgViewShowed = false;
      if (!isAuto) {
        links_.bars->showAction();
        links_.bars->startHideBottomTabBarTimer();
      }
    });
  }
  platform::ui::Animations::start(slide);
}

// --- paging ----------------------------------------------------------------------

void ZQLivePaneGridPanel::scrollViewWillBeginDecelerating(QObject *) {
  // From here until scrollViewDidEndDecelerating, the pane count cannot be changed by the chooser,
  // as the page that the change would start from is not settled yet.
  isScrolling = true;
  if (QPushButton *fishEye = host_->views().fishEyeModelButton) fishEye->setEnabled(false);
}

void ZQLivePaneGridPanel::scrollViewDidScroll(QObject *scrollView) {
  const Views v = host_->views();
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  // Any movement of the panes closes the open side panels. Once the closing slide has ended the
  // flag is false, and further scroll steps skip this.
  if (landBgViewShowed) {
    showView(screenBtnLandBgView, false, false);
    if (v.streamView) showView(v.streamView, false, false);
  }
  zq_live::ZQLiveModel *model = model_();
  if (scrollView != v.grid || !v.grid || !model) return;
  const bool settingImages = v.imageSettingButton && v.imageSettingButton->isChecked();
  if (!state_.fullScreen() && !settingImages) return;
  const double pageEnd =
      static_cast<double>(zqkit::screenSize().width()) * (model->getCurrentPageNum() + 1);
  if (v.grid->contentOffset().x() != pageEnd) v.grid->setScrollEnabled(false);
}

void ZQLivePaneGridPanel::scrollViewDidEndDecelerating(QObject *scrollView) {
  if (gridShown(links_.views->remindView)) links_.remind->hideRemindView();
  // The pane in talk may just have come into view, so its mark is refreshed. Without such a pane
  // the pointer is null and the call does nothing.
  updateVoiceIntercomIconWithCellBean(zqLiveTalkManager().selectLiveCell());
  const Views v = host_->views();
  zq_live::ZQLiveModel *model = model_();
  if (scrollView == v.grid && v.grid && model) {
    const double pageWidth = v.grid->pageWidth();
    const QPointF offset = v.grid->contentOffset();
    const int64_t page = zq_live::zqGridPageAtRest(offset.x(), pageWidth);
    // The swipe did not reach another page, so the grid slides back to the page's edge: on page 2
    // with a width of 400, an offset of 830 returns to 800 in a tenth of a second.
    if (page == model->getCurrentPageNum()) {
      v.grid->setContentOffset({page * pageWidth, offset.y()}, 0.1);
    } else {
      // The model moves to the page before the reload, because the cells read their selection and
      // the label its numbers from the model.
      model->jumpNextPage(page);
      if (v.fullScreenButton) v.fullScreenButton->hide();
      if (v.fishEyeModelButton) v.fishEyeModelButton->hide();
      v.grid->reloadData();
      refreshPageNumLabelWithScreenNumberState(state_.paneCount());
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    }
  }
  // No path above returns early, so the flag is cleared on each rest. If it stayed set, the
  // chooser's pane-count changes would be refused from then on.
  isScrolling = false;
  if (v.fullScreenButton) v.fullScreenButton->setEnabled(true);
  if (v.fishEyeModelButton) v.fishEyeModelButton->setEnabled(true);
}

void ZQLivePaneGridPanel::refreshPageNumLabelWithScreenNumberState(uint64_t) {
  // The count passed in is not used: the text comes from the model's current page and page count,
  // so call this after the model has changed.
  QLabel *label = host_->views().pageNumLabel;
  zq_live::ZQLiveModel *model = model_();
  if (!label || !model) return;
  label->setText(QString::fromStdString(
      zq_live::zqPageLabelText(model->getCurrentPageNum(), model->getPageCount())));
}

// --- selecting, double tap, add and refresh -------------------------------------------

void ZQLivePaneGridPanel::setPaneBackground_(ZQLiveCollectionViewCell *cell, std::uint32_t colour) {
  if (!cell) return;
  const QString hex = ZQKitStyle::hex(colour);
  // The frame's colour is the first of its style; the border stays.
  cell->containView->setStyleSheet(
      ZQKitStyle::withBackground(cell->containView->styleSheet(), hex));
  cell->containView->setProperty("backgroundColor", hex);
}

void ZQLivePaneGridPanel::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  zq_live::ZQLiveModel *model = model_();
  ZQLivePaneGrid *grid = grid_();
  if (!model || !grid) return;
  const auto cells = model->getLiveCellList();
  const auto paneAt = [&cells](int64_t row) { return gridPaneAt(cells, row); };
  // oldIndexPath is the row last drawn as chosen. It is read before the selection moves, so that
  // the former cell can lose its mark. A tap on the same row skips the whole change and goes
  // straight to the bars.
  const int64_t old = model->oldIndexPath.load();
  if (indexPath.row != old) {
    // The model can refuse the row; nothing on screen has been changed by then.
    if (!model->selectLiveCellWithIndex(indexPath.row)) return;
    state_.setPlayStyle(zq_live::ZQLivePlayStyle::Normal);
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    // Null when the former pane's page is out of view. Its mark then needs no undoing, since
    // configureCell sets the selection from the model when the page returns.
    ZQLiveCollectionViewCell *oldCell = grid->cellForItem(old);
    if (oldCell) {
      oldCell->setSelected(false);
      oldCell->isSelected = false;
      setPaneBackground_(oldCell, ZQKitPalette::kPaneFrame);
    }
    const Cell oldPane = paneAt(old);
    if (!oldPane) return;
    if (oldCell) {
      oldCell->infoLabel->setText(gridChannelName(oldPane));
      links_.render->updatePlayerViewWithLiveCell(oldPane, oldCell);
    }
    ZQLiveCollectionViewCell *tapped = grid->cellForItem(indexPath.row);
    if (tapped) {
      tapped->setSelected(true);
      tapped->isSelected = true;
      setPaneBackground_(tapped, ZQKitPalette::kPaneFrameChosen);
    }
    model->oldIndexPath.store(indexPath.row);
    const Cell pane = paneAt(indexPath.row);
    pane->isEnable = false;
    links_.render->updatePlayerViewWithLiveCell(pane, tapped);
  }
  // In portrait outside full screen the tap ends here; what follows deals with the bars and side
  // panels of the other layouts.
  if (!paneAt(indexPath.row) || (!state_.landscape() && !state_.fullScreen())) return;
  QWidget *remindView = links_.views->remindView;
  const int remindHeight = remindView ? remindView->height() : 0;
  // QRect::bottom is one less than the real lower edge, hence the + 1: a grid from 0 with height
  // 375 has bottom 374, and a remind view 40 high starts at 374 + 1 - 40 = 335, flush with the
  // edge.
  links_.remind->updateRemindViewFrameWithOriginY(grid->geometry().bottom() + 1 - remindHeight);
  const Views v = host_->views();
  // A click on a pane picks it: the bars it leaves up (the pointer brought
  // them) go by themselves once the pointer rests elsewhere.
  links_.bars->showAction();
  if (gridShown(v.headView)) links_.bars->startHideBottomTabBarTimer();
  if (gridShown(v.fishEyeView)) showView(v.fishEyeView, false, true);
  if (landBgViewShowed) {
    showView(screenBtnLandBgView, false, false);
    if (v.streamView) showView(v.streamView, false, false);
  }
}

void ZQLivePaneGridPanel::screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) {
  // In full screen a double tap leaves full screen and does not touch the pane count.
  if (state_.fullScreen()) {
    links_.bars->cancelFullScreenButtonClicked();
    return;
  }
  // The request is declined while the image settings are open or the selected pane holds no
  // channel. Callers cannot see this from the call, so panelOnOnePane checks the count afterwards.
  if (!model_() || links_.imageSetting->imageSettingShown()) return;
  const Cell selected = model_()->getSelectLiveCell();
  if (!selected || selected->cellStatus.load() != 1) return;
  std::lock_guard<std::recursive_mutex> lock(host_->paneCountLock());
  state_.setPreviousPaneCount(state_.paneCount());
  APP_LOG_INFO("[Split screen] Now NumberState2 _screenNumbersState = %lu",
               static_cast<unsigned long>(state_.previousPaneCount()));
  gridDeselect(host_->views().collectionButton);
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  // The change goes both ways: panelOnOnePane passes the current count to get to one pane, and
  // panelLeavesOnePane passes the count to come back to.
  state_.setPaneCount(zq_live::zqDoubleTapCount(state_.paneCount(), number));
  // Under PTZ the play style is kept, so the control goes on working across the change.
  if (!state_.ptzStyle()) state_.setPlayStyle(zq_live::ZQLivePlayStyle::Normal);
  // This acts on the model's selected pane, so it runs before the selection moves to the tapped
  // row, and after both pane counts have been set for its comparison.
  links_.page->stopVideoAndAudio();
  model_()->selectLiveCellWithIndex(indexPath.row);
  model_()->updateScreenWithNewModel(static_cast<int32_t>(state_.paneCount()), state_.landscape());
  host_->reloadAllView();
  // The same row lies on another page once the count changes: row 5 is on page 5 / 4 = 1 with four
  // panes and on page 5 with one. The grid therefore has to scroll to the page the model now
  // names.
  links_.page->refreshPlayerViewWithCurrentPage(model_()->getCurrentPageNum());
  refreshPageNumLabelWithScreenNumberState(state_.paneCount());
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
  if (gridShown(links_.views->remindView)) links_.remind->hideRemindView();
}

void ZQLivePaneGridPanel::addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) {
  if (!model_() || !grid_()) return;
  const auto cells = model_()->getLiveCellList();
  const auto paneAt = [&cells](int64_t row) { return gridPaneAt(cells, row); };
  const int64_t old = model_()->oldIndexPath.load();
  if (indexPath.row != old) {
    state_.setPlayStyle(zq_live::ZQLivePlayStyle::Normal);
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    ZQLiveCollectionViewCell *oldCell = grid_()->cellForItem(old);
    if (oldCell) {
      setPaneBackground_(oldCell, ZQKitPalette::kAddLeftFrame);
      oldCell->isSelected = false;
    }
    const Cell oldPane = paneAt(old);
    if (!oldPane) return;
    if (oldCell) oldCell->infoLabel->setText(gridChannelName(oldPane));
    if (ZQLiveCollectionViewCell *tapped = grid_()->cellForItem(indexPath.row)) {
      setPaneBackground_(tapped, ZQKitPalette::kAddTappedFrame);
      tapped->isSelected = true;
    }
    if (gridShown(links_.views->remindView)) links_.remind->hideRemindView();
    model_()->oldIndexPath.store(indexPath.row);
    if (!model_()->selectLiveCellWithIndex(indexPath.row)) return;
  }
  // The picker opens for an empty pane alone. For a pane that holds something, the tap has moved
  // the selection and ends here.
  const Cell pane = paneAt(indexPath.row);
  if (!pane || pane->cellStatus.load() != 0) return;
  // The sound is closed before the picker covers the screen.
  links_.sound->closeSoundApplicationWillEnterForeground();
  pushVideoCameraControllerWithClickIndex(indexPath.row);
}

void ZQLivePaneGridPanel::pushVideoCameraControllerWithClickIndex(int64_t index) {
  if (!model_()) return;
  platform::ui::ViewController &screen = host_->screen();
  // The picker chooses one camera, starting at the tapped row. It is also given the channels of
  // the filled panes, and the screen as its delegate receives the result.
  platform::ui::ViewController *picker = ZQOpen(ZQLiveCameraListInput{
      .count = ZQCameraPickCount::One,
      .delegate = &screen,
      .startIndex = index,
      .isCollectionStatus = false,
      .livingChannelList =
          zq_live::ZQLiveModel::channelListFromCellList(model_()->getAllStuffCell())});
  if (!picker) return;
  // Without a navigation controller nothing takes the picker over, so it is deleted here.
  if (platform::ui::NavigationController *navigation = screen.navigationController())
    navigation->pushViewController(picker, true);
  else
    delete picker;
}

bool ZQLivePaneGridPanel::askPlainBasicFor(const Cell &pane) {
  // True means that the question is on screen, whether opened now or before, and the caller must
  // not restart the pane itself. False means that there is nothing to ask and the caller goes on
  // as usual.
  const auto channel = pane && pane->cellStatus.load() != 0 ? pane->channelInfo : nullptr;
  const auto preview = channel ? channel->previewInfoBean() : nullptr;
  const auto device = channel ? pane->deviceInfo() : nullptr;
  if (!preview || !zq_live::zqLivePaneAsksPlainBasic(preview->lastErrorCode(), device))
    return false;
  // A second tap while the question stands does not open another one.
  if (plainBasicAlert_) return true;
  const std::weak_ptr<int> alive = life_;
  plainBasicAlert_ = zqAskPlainBasic(&host_->screen(), [this, alive, device] {
    // The answer can come long after the question was put, when the panel or its model may be
    // gone.
    if (!alive.lock() || !model_()) return;
    // The permission is stored before the loop, so that the restarted streams already find it.
    ZQTalvexSDK::setPlainBasicAllowed(device, true);
    // Every pane of the device met the same refusal: all start again.
    for (const Cell &cell : model_()->getLiveCellList()) {
      // Devices are compared by pointer, so this reaches the panes that share this very device
      // object; empty panes are passed over.
      if (!cell || cell->cellStatus.load() == 0 || cell->deviceInfo() != device) continue;
      // The restart's answer may come on another thread, so it does nothing but post to the main
      // queue. The life check is made there, right before the state is touched.
      model_()->restartCell(cell, [this, alive] {
        platform::mainQueue()->async([this, alive] {
          if (alive.lock()) state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneFocus);
        });
      });
    }
  });
  return true;
}

void ZQLivePaneGridPanel::refreshCellWithIndexPath(ZQPaneIndexPath indexPath) {
  if (!model_()) return;
  // Asked before anything is reset: a restart without the permission would meet the same refusal
  // again.
  if (askPlainBasicFor(gridPaneAt(model_()->getLiveCellList(), indexPath.row))) return;
  // The restart answers on the model's thread; the panel is touched on the
  // main thread only, while it lives. The icon is the pane's own, selected
  // or not.
  const Cell pane = gridPaneAt(model_()->getLiveCellList(), indexPath.row);
  // Said at once: until the start answers, the pane would show what it
  // showed before (its message gone, the picture of the stream that
  // failed) without a word.
  ZQLiveCollectionViewCell *view = paneViewAt(indexPath.row);
  // A paused play, an empty pane or one out of view keeps its looks; its restart is still
  // requested below.
  if (pane && pane->cellStatus.load() == 1 && pane->channelInfo && view &&
      !ZQPlayTimeAlertTool::shareInstance().isPlayPaused()) {
    const auto preview = pane->channelInfo->previewInfoBean();
    // The counters go back to 0 together with the text, so a cell configured again before the
    // start answers also shows "连接中0%" and not the failed try's last value.
    preview->setLoadingTimeOutCnt(0);
    preview->setLiveCurrentPercentage(0);
    view->showConnecting(QString::fromStdString(platform::Localizer::localizedString("连接中") +
                                                std::to_string(0) + "%"));
  }
  const std::weak_ptr<int> alive = life_;
  model_()->restartCell(pane, [this, alive] {
    platform::mainQueue()->async([this, alive] {
      if (alive.lock()) state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneFocus);
    });
  });
}

// ------------------------------------------------------ the selection checks

ZQLiveCollectionViewCell *ZQLivePaneGridPanel::selectCell() const {
  // Null without a model or grid, and also while the selected pane's page is out of view.
  zq_live::ZQLiveModel *model = model_();
  ZQLivePaneGrid *grid = model ? grid_() : nullptr;
  return grid ? grid->cellForItem(model->getSelectIndex()) : nullptr;
}

ZQLiveCollectionViewCell *ZQLivePaneGridPanel::paneViewAt(int64_t item) const {
  ZQLivePaneGrid *grid = grid_();
  return grid ? grid->cellForItem(item) : nullptr;
}

void ZQLivePaneGridPanel::reloadPanes() {
  if (ZQLivePaneGrid *grid = grid_()) grid->reloadData();
}

std::optional<QRect> ZQLivePaneGridPanel::paneArea() const {
  ZQLivePaneGrid *grid = grid_();
  // The area is given in the screen's coordinates, not the grid's parent's. Without a grid there
  // is no value, which callers can tell from an empty rectangle.
  if (!grid) return std::nullopt;
  return QRect(grid->mapTo(&host_->screen(), QPoint(0, 0)), grid->size());
}

bool ZQLivePaneGridPanel::checkSelectCellEmpty() {
  zq_live::ZQLiveModel *model = model_();
  // A missing model or selection counts as empty too. The check also shows a warning, so it
  // belongs in the answer to a person's action, not in a repeated poll.
  const Cell selected = model ? model->getSelectLiveCell() : nullptr;
  if (selected && selected->cellStatus.load() == 1) return false;
  QMTKToast::showWarnWithText(platform::Localizer::localizedString("请选中通道"));
  return true;
}

bool ZQLivePaneGridPanel::checkLiveSelectCell() {
  // The first check has already shown its own message, so the person sees one warning and not two.
  if (checkSelectCellEmpty()) return false;
  const ZQLiveCollectionViewCell *cell = selectCell();
  // Both covers have to be hidden before the pane counts as showing its picture. A selected pane
  // out of view has no cell and gets the loading message.
  if (cell && cell->coverView->isHidden() && cell->coverView3->isHidden()) return true;
  QMTKToast::showWarnWithText(platform::Localizer::localizedString("正在加载中，请稍后"));
  return false;
}

// ------------------------------------------------- one pane for a panel

void ZQLivePaneGridPanel::panelOnOnePane() {
  zq_live::ZQLiveModel *model = model_();
  const uint64_t count = state_.paneCount();
  if (!model || count == 1) return;
  const uint64_t before = count;
  screenNumberTo1FromNumber(count, ZQPaneIndexPath{0, model->getSelectIndex()});
  // The former count is remembered if the switch really happened, since screenNumberTo1FromNumber
  // can decline it. From nine panes this stores 9 for panelLeavesOnePane.
  if (state_.paneCount() == 1) layoutBeforePanel_ = before;
}

void ZQLivePaneGridPanel::panelLeavesOnePane() {
  // The remembered count is taken and set to 0 in one step, so a second call finds 0 and does
  // nothing.
  const uint64_t before = std::exchange(layoutBeforePanel_, 0);
  zq_live::ZQLiveModel *model = model_();
  // If the person has picked another count since the panel opened, the count is no longer 1 and
  // their choice stays. A remembered 9 with one pane showing goes back to nine.
  if (!model || before <= 1 || state_.paneCount() != 1) return;
  screenNumberTo1FromNumber(before, ZQPaneIndexPath{0, model->getSelectIndex()});
}

// ------------------------------------------------------------ talk marks

void ZQLivePaneGridPanel::updateVoiceIntercomIconWithCellBean(const Cell &cell) {
  if (!cell) return;
  // Posted even from the main thread, so callers on other threads may use it as well. The view is
  // looked up when the task runs, not now, because by then the cell may show another pane.
  platform::mainQueue()->async([this, alive = std::weak_ptr<int>(life_), cell] {
    if (!alive.lock()) return;
    if (ZQLiveCollectionViewCell *view = getCellForInfoBean(cell)) view->updateRightMarkStatus();
  });
}

ZQLiveCollectionViewCell *ZQLivePaneGridPanel::getCellForInfoBean(const Cell &cell) const {
  ZQLivePaneGrid *grid = grid_();
  if (!grid) return nullptr;
  // The visible cells are searched for the one holding this very pane object. A pane whose page is
  // out of view gives null.
  for (ZQLiveCollectionViewCell *view : grid->visibleCells())
    if (view->liveCellBean() == cell) return view;
  return nullptr;
}
