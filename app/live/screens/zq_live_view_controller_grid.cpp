// The pane area: the paged grid over the model's pane list, the pane-count
// button and its chooser, the page label, selecting a pane, the double tap
// between one pane and the previous count, the empty pane's add button, the
// failed pane's refresh, and the selection checks the tools call first.
#include <QImageReader>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <cmath>
#include <set>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_popover_custom_views.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_talk_manager.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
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
#include "platform/ui/screen_metrics.h"

namespace {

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

QString gridChannelName(const ZQLiveViewController::Cell &cell) {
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

// --- the grid's data source --------------------------------------------------

int64_t ZQLiveViewController::numberOfItems() const {
  return liveModel ? static_cast<int64_t>(liveModel->getLiveCellList().size()) : 0;
}

QSize ZQLiveViewController::sizeForItem(int64_t) const {
  if (!collectionView) return {};
  const auto size =
      zq_live::zqGridCellSize(collectionView->width(), collectionView->height(),
                              zq_live::zqGridShape(screenNumbersState, gIsLandScreen));
  return QSize(size.width, size.height);
}

void ZQLiveViewController::configureCell(ZQLiveCollectionViewCell *cell, int64_t item) {
  if (!liveModel || !cell) return;
  const auto cells = liveModel->getLiveCellList();
  if (item < 0 || item >= static_cast<int64_t>(cells.size())) return;
  const Cell &pane = cells[static_cast<size_t>(item)];
  const Channel channel = pane->channelInfo;
  const bool holdsChannel = pane->cellStatus.load() == 1 && channel;
  const ZQPaneIndexPath indexPath{0, item};
  // The pane that was touched last is the one a drag begins on.
  cell->resetPlayTime = [this, cell] {
    touchedCell_ = cell;
    ZQPlayTimeAlertTool::shareInstance().resetTime();
  };

  bool online = false;
  if (channel) {
    auto *store = ZQChannelInfoManger::shareInstance();
    const Channel stored =
        store ? store->channelInfoWithDeviceId(channel->deviceId(),
                                               channel->channelDetailInfo()->channelIndex())
              : nullptr;
    online = stored && stored->isOnline(ZQPublicUtil::storage().networkStatus);
  }
  cell->deviceOffLineLabel->setVisible(channel && !online &&
                                       !channel->channelDetailInfo()->isDemo());

  auto &talk = zqLiveTalkManager();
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
    if (fishEyeModelButton) fishEyeModelButton->hide();
    cell->fishEyeModelButton->hide();
  }

  cell->cellSetDelegate(this, oldNumberState, indexPath, pane, ptzPanel().isShowPTZDirectionView(),
                        screenNumbersState);
  const bool selected = item == liveModel->getSelectIndex();
  cell->isSelected = selected;
  cell->setSelected(selected);
}

void ZQLiveViewController::updateThumPictureWithCellView(ZQLiveCollectionViewCell *cell,
                                                         ZQPaneIndexPath indexPath) {
  if (!cell || !liveModel) return;
  const auto cells = liveModel->getLiveCellList();
  if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(cells.size())) return;
  const Cell &pane = cells[static_cast<size_t>(indexPath.row)];
  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  QImage picture;
  const std::string file =
      pane->channelInfo ? pane->channelInfo->channelDetailInfo()->cameraThumFile() : std::string();
  if (!file.empty() && QMTKFileUtil::isCameraThumbFile(file))
    picture = QImageReader(QString::fromStdString(file)).read();
  else if (!file.empty())
    gridIgnoreThumbOutsideFolder(file);
  if (picture.isNull()) {
    pictures.startLiveImage->clear();
    pictures.errorLiveImageView->clear();
    return;
  }
  const QPixmap still = QPixmap::fromImage(picture);
  pictures.startLiveImage->setPixmap(still);
  pictures.errorLiveImageView->setPixmap(still);
  const Device device = pane->deviceInfo();
  const bool hybrid = (device && device->isHNVRDevice()) || pane->channelInfo->isHNVRChannel();
  const auto insets = zq_live::zqStillPictureInsets(
      picture.width(), picture.height(), cell->width(), cell->height(), hybrid, gIsFullScreen);
  const auto now = ZQLivePaneGrid::stillInsets(pictures.startLiveImage);
  if (now.left == insets.left && now.top == insets.top) return;
  ZQLivePaneGrid::setStillInsets(pictures.startLiveImage, insets);
  ZQLivePaneGrid::setStillInsets(pictures.errorLiveImageView, insets);
}

// --- the pane area's frame --------------------------------------------------

void ZQLiveViewController::setCollectionViewFrameWithIsPortrait(bool portrait) {
  if (!collectionView) return;
  makeGridViews_();
  const QSize screen = zqkit::screenSize();
  const bool notched = gridNotched();
  if (!portrait) collectionView->setContentSize({0, 0});
  const QRect frame = gridFrame(zq_live::zqPaneAreaFrame(
      {portrait, static_cast<double>(screen.width()), static_cast<double>(screen.height()), notched,
       screenNumbersState, gIsFishEyeModel.load()}));
  collectionView->setPageWidth(
      static_cast<int>(zq_live::zqGridPageWidth(width(), !portrait, notched)));
  collectionView->setGeometry(frame);
  if (bgCollectionView) bgCollectionView->setGeometry(frame);
  updateLocationOfToastView();
}

// The chooser's views, the side panel and the grid's data source, made on
// first use and kept for the screen's life.
void ZQLiveViewController::makeGridViews_() {
  if (screenPopVC || !collectionView) return;
  collectionView->numberOfItems = [this] { return numberOfItems(); };
  collectionView->sizeForItem = [this](int64_t item) { return sizeForItem(item); };
  collectionView->columnsAndRows = [this] {
    const auto shape = zq_live::zqGridShape(screenNumbersState, gIsLandScreen);
    return QSize(shape.columns, shape.rows);
  };
  collectionView->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    configureCell(cell, item);
  };
  collectionView->willBeginDecelerating = [this] {
    scrollViewWillBeginDecelerating(collectionView);
  };
  collectionView->didScroll = [this] { scrollViewDidScroll(collectionView); };
  collectionView->didEndDecelerating = [this] { scrollViewDidEndDecelerating(collectionView); };

  screenPopHost_ = new ZQGridPopoverHost(this, [this] { dismissScreenPopover_(); });
  screenPopHost_->hide();
  screenPopVC = new QWidget(screenPopHost_);
  screenPopVC->setObjectName("screenPopVC");
  screenPopVC->setAttribute(Qt::WA_StyledBackground);
  screenPopVC->setAttribute(Qt::WA_NoMousePropagation);
  const QColor tint = themeColorWithName("navigation.backgroundcolor.portrait");
  screenPopVC->setProperty("tintColor", tint);
  if (gridLongScreen()) {
    const double grey = 36.0 / 255.0;
    screenPopVC->setStyleSheet(QString("#screenPopVC { background: %1; }")
                                   .arg(QColor::fromRgbF(grey, grey, grey, 1).name()));
  }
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
        "QPushButton { color: white; border: none; font-size: 15px; }"
        "QPushButton:checked { color: #4D97E4; font-weight: bold; }");
    (*button)->hide();
    connect(*button, &QPushButton::clicked, this,
            [this, count = count] { onScreenCountButtonClick(count); });
  }
  screenBtnLandBgView = new QWidget(this);
  screenBtnLandBgView->setObjectName("screenBtnLandBgView");
  screenBtnLandBgView->setAttribute(Qt::WA_StyledBackground);
  screenBtnLandBgView->setStyleSheet("#screenBtnLandBgView { background: rgba(0, 0, 0, 230); }");
  screenBtnLandBgView->hide();

  if (pageNumLabel) {
    pageNumLabel->setAlignment(Qt::AlignCenter);
    pageNumLabel->setStyleSheet("background: transparent; color: black; font-size: 12pt;");
  }
  if (screenButton) {
    screenButton->setGeometry(gridFrame(zq_live::zqScreenButtonFrame(zqkit::screenSize().width())));
    connect(screenButton, &QPushButton::clicked, this, &ZQLiveViewController::onScreenButtonClick,
            Qt::UniqueConnection);
  }
}

// --- the pane-count button and its chooser ------------------------------------

QPushButton *ZQLiveViewController::screenCountButton_(uint64_t count) const {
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

void ZQLiveViewController::screenSelectedWithState(uint64_t count) {
  if (screenButton)
    zqLiveSetButtonImage(screenButton, ZQControlState::Normal,
                         zq_live::zqScreenButtonImage(count, gIsLandScreen));
  ZQPlayTimeAlertTool::shareInstance().resetTime();
}

void ZQLiveViewController::updateScreenButtonSelectedWithScreenNumberState(uint64_t count) {
  makeGridViews_();
  for (uint64_t each : {1, 4, 6, 9, 12, 16}) gridDeselect(screenCountButton_(each));
  if (QPushButton *chosen = screenCountButton_(count)) chosen->setChecked(true);
  screenNumbersState = count;
  screenSelectedWithState(count);
  gridDeselect(collectionButton);
}

void ZQLiveViewController::setScreenToolViewFrameWithIsPortrait(bool portrait) {
  makeGridViews_();
  if (!screenPopVC) return;
  const QSize screen = zqkit::screenSize();
  const bool longScreen = gridLongScreen();
  for (uint64_t count : {1, 4, 6, 9, 12, 16}) screenCountButton_(count)->hide();
  if (portrait) {
    for (const auto &choice : zq_live::zqChooserPortraitFrames(longScreen, screen.width())) {
      QPushButton *button = screenCountButton_(choice.count);
      button->setParent(screenPopVC);
      button->setGeometry(gridFrame(choice.frame));
      button->setIconSize(button->size());
      button->show();
    }
  } else {
    const double shortSide = std::min(screen.width(), screen.height());
    for (const auto &choice : zq_live::zqChooserLandscapeFrames(longScreen, shortSide)) {
      QPushButton *button = screenCountButton_(choice.count);
      button->setParent(screenBtnLandBgView);
      button->setGeometry(gridFrame(choice.frame));
      button->setIconSize(button->size());
      button->show();
    }
  }
  if (isNeedLoadInterfaceOrientation) screenSelectedWithState(screenNumbersState);
  screenBtnLandBgView->hide();
  gridDeselect(screenButton);
}

void ZQLiveViewController::onScreenButtonClick() {
  makeGridViews_();
  setImageViewWithPopUpSwitchBoxInPortrait(!gIsLandScreen);
  // A choice without a picture shows its count.
  for (uint64_t count : {1, 4, 6, 9, 12, 16}) {
    QPushButton *choice = screenCountButton_(count);
    choice->setText(ZQButtonCategory::currentImage(choice).isNull() ? QString::number(count)
                                                                    : QString());
  }
  if (gIsLandScreen)
    showView(screenBtnLandBgView, true, false);
  else
    presentScreenPopover_();
}

bool ZQLiveViewController::screenPopoverShown_() const { return gridShown(screenPopHost_); }

void ZQLiveViewController::presentScreenPopover_() {
  if (!screenPopVC || !screenButton) return;
  const QSize screen = zqkit::screenSize();
  const bool longScreen = gridLongScreen();
  const zq_live::ZQGridRect preferred = zq_live::zqChooserPopoverSize(longScreen, screen.width());
  const QRect anchor(screenButton->mapTo(this, QPoint(0, 0)), screenButton->size());
  const int contentWidth = static_cast<int>(preferred.width);
  const int contentHeight = static_cast<int>(preferred.height);
  // Above the button, its arrow pointing down at it. On a long screen the
  // row of choices (20 points narrower than the view) is centred on it.
  const int centre = anchor.center().x();
  int x = longScreen
              ? centre - (contentWidth - 20) / 2
              : std::clamp(centre - contentWidth / 2, 4, std::max(4, width() - contentWidth - 4));
  const int y = anchor.top() - contentHeight - 8;
  screenPopHost_->setGeometry(rect());
  screenPopVC->setGeometry(x, y, contentWidth, contentHeight);
  delete screenPopBackground_;
  const ZQLayoutInsets in = ZQScreenPopverCustomView::contentViewInsets();
  const QRect background(x - static_cast<int>(in.left), y - static_cast<int>(in.top),
                         contentWidth + static_cast<int>(in.left + in.right),
                         contentHeight + static_cast<int>(in.top + in.bottom));
  screenPopBackground_ = new ZQScreenPopverCustomView(background, screenPopHost_);
  screenPopBackground_->setProperty("sourceView", QVariant::fromValue<QObject *>(screenButton));
  screenPopBackground_->stackUnder(screenPopVC);
  screenPopBackground_->show();
  screenPopVC->show();
  screenPopHost_->show();
  screenPopHost_->raise();
}

void ZQLiveViewController::dismissScreenPopover_() {
  if (screenPopHost_) screenPopHost_->hide();
}

// --- changing the pane count ----------------------------------------------------

void ZQLiveViewController::onScreenCountButtonClick(uint64_t count) {
  if (count == screenNumbersState) return;
  oldNumberState = screenNumbersState;
  screenButtonClickOfCommonWithScreenNumberState(count);
}

void ZQLiveViewController::screenButtonClickOfCommonWithScreenNumberState(uint64_t count) {
  if (isScrolling) return;
  dismissScreenPopover_();
  if (presentedViewController()) dismissViewControllerAnimated(true);
  if (landBgViewShowed) showView(screenBtnLandBgView, false, true);
  // A short pause lets the pop-over go before the panes are laid out again.
  QPointer<ZQLiveViewController> self(this);
  platform::mainQueue()->after(0.05, [self, count] {
    if (!self || !self->liveModel) return;
    std::lock_guard<std::recursive_mutex> lock(self->screenSwitchLock);
    self->updateScreenButtonSelectedWithScreenNumberState(count);
    self->screenNumbersState = count;
    self->stopVideoAndAudio();
    self->liveModel->updateScreenWithNewModel(static_cast<int32_t>(count), gIsLandScreen);
    self->setCollectionViewFrameWithIsPortrait(!gIsLandScreen);
    if (self->collectionView) self->collectionView->reloadData();
    self->refreshPlayerViewWithCurrentPage(self->liveModel->getCurrentPageNum());
    self->refreshPageNumLabelWithScreenNumberState(count);
    self->screenSelectedWithState(count);
    ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  });
  if (gridShown(remindPanel().remindView)) remindPanel().hideRemindView();
}

// --- landscape side panels -------------------------------------------------------

void ZQLiveViewController::showView(QWidget *view, bool show, bool isAuto) {
  if (!view || !gIsLandScreen || gIsFullScreen) return;
  using zq_live::ZQSidePanel;
  const ZQSidePanel panel =
      view == screenBtnLandBgView ? ZQSidePanel::PaneCount
      : (fishEyePanel_ && fishEyePanel_->hasFishEyeView() && view == fishEyePanel_->fishEyeView())
          ? ZQSidePanel::FishEye
          : ZQSidePanel::Stream;
  const QSize screen = zqkit::screenSize();
  const int panelWidth = static_cast<int>(zq_live::zqSidePanelWidth(panel));
  const int x = static_cast<int>(zq_live::zqSidePanelX(panel, show, screen.width(), gridNotched()));
  // A slide still running gives way to the new one, its end left undone.
  for (auto *running :
       view->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
    running->stop();
  auto *slide = new QPropertyAnimation(view, "geometry", view);
  slide->setDuration(250);
  slide->setEndValue(QRect(x, 0, panelWidth, screen.height()));
  QPointer<QWidget> moved(view);
  if (show) {
    hideAction();
    view->show();
    view->raise();
    connect(slide, &QPropertyAnimation::finished, this, [this] { landBgViewShowed = true; });
  } else {
    connect(slide, &QPropertyAnimation::finished, this, [this, moved, isAuto] {
      if (moved) moved->hide();
      landBgViewShowed = false;
      if (!isAuto) {
        showAction();
        startHideBottomTabBarTimer();
      }
    });
  }
  platform::ui::Animations::start(slide);
}

// --- paging ----------------------------------------------------------------------

void ZQLiveViewController::scrollViewWillBeginDecelerating(QObject *) {
  isScrolling = true;
  if (fishEyeModelButton) fishEyeModelButton->setEnabled(false);
}

void ZQLiveViewController::scrollViewDidScroll(QObject *scrollView) {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  if (landBgViewShowed) {
    showView(screenBtnLandBgView, false, false);
    if (streamView) showView(streamView, false, false);
  }
  if (scrollView != collectionView || !collectionView || !liveModel) return;
  const bool settingImages = imageSettingButton && imageSettingButton->isChecked();
  if (!gIsFullScreen && !settingImages) return;
  const double pageEnd =
      static_cast<double>(zqkit::screenSize().width()) * (liveModel->getCurrentPageNum() + 1);
  if (collectionView->contentOffset().x() != pageEnd) collectionView->setScrollEnabled(false);
}

void ZQLiveViewController::scrollViewDidEndDecelerating(QObject *scrollView) {
  if (gridShown(remindPanel().remindView)) remindPanel().hideRemindView();
  updateVoiceIntercomIconWithCellBean(zqLiveTalkManager().selectLiveCell());
  if (scrollView == collectionView && collectionView && liveModel) {
    const double pageWidth = collectionView->pageWidth();
    const QPointF offset = collectionView->contentOffset();
    const int64_t page = zq_live::zqGridPageAtRest(offset.x(), pageWidth);
    if (page == liveModel->getCurrentPageNum()) {
      collectionView->setContentOffset({page * pageWidth, offset.y()}, 0.1);
    } else {
      liveModel->jumpNextPage(page);
      if (fullScreenButton) fullScreenButton->hide();
      if (fishEyeModelButton) fishEyeModelButton->hide();
      collectionView->reloadData();
      refreshPageNumLabelWithScreenNumberState(screenNumbersState);
      updateBarStatus();
    }
  }
  isScrolling = false;
  if (fullScreenButton) fullScreenButton->setEnabled(true);
  if (fishEyeModelButton) fishEyeModelButton->setEnabled(true);
}

void ZQLiveViewController::refreshPageNumLabelWithScreenNumberState(uint64_t) {
  if (!pageNumLabel || !liveModel) return;
  pageNumLabel->setText(QString::fromStdString(
      zq_live::zqPageLabelText(liveModel->getCurrentPageNum(), liveModel->getPageCount())));
}

// --- selecting, double tap, add and refresh -------------------------------------------

void ZQLiveViewController::setPaneBackground_(ZQLiveCollectionViewCell *cell, const char *hex) {
  if (!cell) return;
  // The frame's colour is the first of its style; the border stays.
  QString style = cell->containView->styleSheet();
  const int at = style.indexOf("background: ");
  if (at >= 0) style.replace(at + 12, 7, hex);
  cell->containView->setStyleSheet(style);
  cell->containView->setProperty("backgroundColor", QString(hex));
}

void ZQLiveViewController::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  if (!liveModel || !collectionView) return;
  const auto cells = liveModel->getLiveCellList();
  const auto paneAt = [&cells](int64_t row) { return gridPaneAt(cells, row); };
  const int64_t old = liveModel->oldIndexPath.load();
  if (indexPath.row != old) {
    if (!liveModel->selectLiveCellWithIndex(indexPath.row)) return;
    playStyle = 0;
    updateBarStatus();
    ZQLiveCollectionViewCell *oldCell = collectionView->cellForItem(old);
    if (oldCell) {
      oldCell->setSelected(false);
      oldCell->isSelected = false;
      setPaneBackground_(oldCell, "#353739");
    }
    const Cell oldPane = paneAt(old);
    if (!oldPane) return;
    if (oldCell) {
      oldCell->infoLabel->setText(gridChannelName(oldPane));
      updatePlayerViewWithLiveCell(oldPane, oldCell);
    }
    ZQLiveCollectionViewCell *tapped = collectionView->cellForItem(indexPath.row);
    if (tapped) {
      tapped->setSelected(true);
      tapped->isSelected = true;
      setPaneBackground_(tapped, "#282b2f");
    }
    liveModel->oldIndexPath.store(indexPath.row);
    const Cell pane = paneAt(indexPath.row);
    pane->isEnable = false;
    updatePlayerViewWithLiveCell(pane, tapped);
  }
  if (!paneAt(indexPath.row) || (!gIsLandScreen && !gIsFullScreen)) return;
  const int remindHeight = remindPanel().remindView ? remindPanel().remindView->height() : 0;
  remindPanel().updateRemindViewFrameWithOriginY(collectionView->geometry().bottom() + 1 -
                                                 remindHeight);
  if (headView && headView->isHidden())
    showAction();
  else
    hideAction();
  if (gridShown(headView)) startHideBottomTabBarTimer();
  if (fishEyePanel_ && fishEyePanel_->hasFishEyeView() && gridShown(fishEyePanel_->fishEyeView()))
    showView(fishEyePanel_->fishEyeView(), false, true);
  if (landBgViewShowed) {
    showView(screenBtnLandBgView, false, false);
    if (streamView) showView(streamView, false, false);
  }
}

void ZQLiveViewController::didBecomeFocusedWithIndexPath(ZQPaneIndexPath) {
  updateStreamAndBottomBarStatus();
}

void ZQLiveViewController::screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) {
  if (gIsFullScreen) {
    cancelFullScreenButtonClicked();
    return;
  }
  if (!liveModel || gridShown(imageSettingPanel().imageSettingView_)) return;
  const Cell selected = liveModel->getSelectLiveCell();
  if (!selected || selected->cellStatus.load() != 1) return;
  std::lock_guard<std::recursive_mutex> lock(screenSwitchLock);
  oldNumberState = screenNumbersState;
  APP_LOG_INFO("[Split screen] Now NumberState2 _screenNumbersState = %lu",
               static_cast<unsigned long>(oldNumberState));
  gridDeselect(collectionButton);
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  screenNumbersState = zq_live::zqDoubleTapCount(screenNumbersState, number);
  if (playStyle != 1) playStyle = 0;
  stopVideoAndAudio();
  liveModel->selectLiveCellWithIndex(indexPath.row);
  liveModel->updateScreenWithNewModel(static_cast<int32_t>(screenNumbersState), gIsLandScreen);
  reloadAllView();
  refreshPlayerViewWithCurrentPage(liveModel->getCurrentPageNum());
  refreshPageNumLabelWithScreenNumberState(screenNumbersState);
  updateBarStatus();
  if (gridShown(remindPanel().remindView)) remindPanel().hideRemindView();
}

void ZQLiveViewController::addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) {
  if (!liveModel || !collectionView) return;
  const auto cells = liveModel->getLiveCellList();
  const auto paneAt = [&cells](int64_t row) { return gridPaneAt(cells, row); };
  const int64_t old = liveModel->oldIndexPath.load();
  if (indexPath.row != old) {
    playStyle = 0;
    updateBarStatus();
    ZQLiveCollectionViewCell *oldCell = collectionView->cellForItem(old);
    if (oldCell) {
      setPaneBackground_(oldCell, "#bcbcbc");
      oldCell->isSelected = false;
    }
    const Cell oldPane = paneAt(old);
    if (!oldPane) return;
    if (oldCell) oldCell->infoLabel->setText(gridChannelName(oldPane));
    if (ZQLiveCollectionViewCell *tapped = collectionView->cellForItem(indexPath.row)) {
      setPaneBackground_(tapped, "#6ba9e8");
      tapped->isSelected = true;
    }
    if (gridShown(remindPanel().remindView)) remindPanel().hideRemindView();
    liveModel->oldIndexPath.store(indexPath.row);
    if (!liveModel->selectLiveCellWithIndex(indexPath.row)) return;
  }
  const Cell pane = paneAt(indexPath.row);
  if (!pane || pane->cellStatus.load() != 0) return;
  soundPanel().closeSoundApplicationWillEnterForeground();
  pushVideoCameraControllerWithClickIndex(indexPath.row);
}

void ZQLiveViewController::pushVideoCameraControllerWithClickIndex(int64_t index) {
  if (!liveModel) return;
  platform::ui::ViewController *picker =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQLiveCameraListViewController");
  if (!picker) return;
  picker->setProperty("delegate", QVariant::fromValue<QObject *>(this));
  picker->setProperty("startIndex", QVariant::fromValue<qint64>(index));
  picker->setProperty("cameraListMode", 0);
  picker->setProperty("livingChannelList",
                      QVariant::fromValue(zq_live::ZQLiveModel::channelListFromCellList(
                          liveModel->getAllStuffCell())));
  picker->setProperty("isCollectionStatus", false);
  if (platform::ui::NavigationController *navigation = navigationController())
    navigation->pushViewController(picker, true);
  else
    delete picker;
}

void ZQLiveViewController::refreshCellWithIndexPath(ZQPaneIndexPath) {
  if (!liveModel) return;
  QPointer<ZQLiveViewController> self(this);
  liveModel->restartLiveWithSuccess([self] {
    platform::mainQueue()->async([self] {
      if (self) self->updateStreamAndBottomBarStatus();
    });
  });
}

// --- the selection checks ---------------------------------------------------------

ZQLiveCollectionViewCell *ZQLiveViewController::selectCell() const {
  if (!liveModel || !collectionView) return nullptr;
  return collectionView->cellForItem(liveModel->getSelectIndex());
}

bool ZQLiveViewController::checkSelectCellEmpty() {
  const Cell selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  if (selected && selected->cellStatus.load() == 1) return false;
  QMTKToast::showWarnWithText(gridText("请选中通道"));
  return true;
}

bool ZQLiveViewController::checkLiveSelectCell() {
  if (checkSelectCellEmpty()) return false;
  const ZQLiveCollectionViewCell *cell = selectCell();
  if (cell && cell->coverView->isHidden() && cell->coverView3->isHidden()) return true;
  QMTKToast::showWarnWithText(gridText("正在加载中，请稍后"));
  return false;
}

// ------------------------------------------------------------ talk marks

void ZQLiveViewController::updateVoiceIntercomIconWithCellBean(const Cell &cell) {
  if (!cell) return;
  onMainQueue_([this, cell] {
    if (ZQLiveCollectionViewCell *view = getCellForInfoBean(cell)) view->updateRightMarkStatus();
  });
}

// The pane showing that very record, among those on screen.
ZQLiveCollectionViewCell *ZQLiveViewController::getCellForInfoBean(const Cell &cell) {
  if (!collectionView) return nullptr;
  for (ZQLiveCollectionViewCell *view : collectionView->visibleCells())
    if (view->liveCellBean() == cell) return view;
  return nullptr;
}
