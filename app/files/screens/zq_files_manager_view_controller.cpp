#include "app/file_cells/screens/zq_files_bar_buttons.h"
#include "app/files/screens/zq_files_manager_view_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/files/screens/zq_files_manager_layout.h"
#include "app/files/screens/zq_files_manager_services.h"
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_date_extensions.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"
#include "platform/ui/screen_metrics.h"

namespace {

QWidget *fmBar(QWidget *parent, const char *objectName) {
  auto *bar = new QWidget(parent);
  bar->setObjectName(objectName);
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(
      ZQKitStyle::sheet("QWidget#%1 { background: $bar; border-top: 1px solid $toolbarLine; }")
          .arg(objectName));
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 8, 0);
  return bar;
}

// (year, month, day) of a "yyyy/MM/dd" day; zeros when it is none.
std::tuple<int, int, int> fmDayFields(const std::string &day) {
  int y = 0, m = 0, d = 0;
  char a = 0, b = 0;
  if (std::sscanf(day.c_str(), "%d%c%d%c%d", &y, &a, &m, &b, &d) != 5) return {0, 0, 0};
  return {y, m, d};
}

bool fmIsLandscape(const QWidget *w) {
  const auto o = platform::ui::ScreenMetrics::statusBarOrientation(w ? w->window() : nullptr);
  return platform::ui::ScreenMetrics::isLandscape(o);
}

}  // namespace

// ------------------------------------------------------------ day header

ZQFilesDayHeaderView::ZQFilesDayHeaderView(QWidget *parent)
    : ZQCollectionHeaderReusableView(parent), todayLabel(new QLabel(this)) {
  todayLabel->setObjectName("todayLabel");
  todayLabel->hide();
  timeLabel->setStyleSheet(ZQKitStyle::sheet("color: $listText; font-size: 14px;"));
  setStyleSheet("ZQCollectionHeaderReusableView { background: white; }");
}

void ZQFilesDayHeaderView::resizeEvent(QResizeEvent *) {
  const int textWidth = timeLabel->fontMetrics().horizontalAdvance(timeLabel->text()) + 4;
  timeLabel->setGeometry(ableLeft, 0, textWidth, height());
  todayLabel->setGeometry(ableLeft + textWidth + 8, 0, std::max(0, width() - textWidth - ableLeft),
                          height());
}

// ------------------------------------------------------------ screen

ZQFilesManagerViewController::ZQFilesManagerViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  setObjectName(kIdentifier);
}

ZQFilesManagerViewController::~ZQFilesManagerViewController() { observers_.clear(); }

void ZQFilesManagerViewController::installServices(Services services) {
  zqInstallFilesManagerServices(std::move(services));
}

void ZQFilesManagerViewController::initData() {
  ZQBaseHomeViewController::initData();
  fileSelectedArray.clear();
  fileStyle = 0;
}

void ZQFilesManagerViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(true);
  fileManagerButton = bar->menuButton;
  // The back button stands where the menu button would; it only pops.
  leftBarButton = bar->backButton;
  leftBarButton->setObjectName("leftBarButton");
  leftBarButton->disconnect(this);
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarBackButtonClick(); });
  fileManagerButton->setVisible(!isJumpTo);
  leftBarButton->setVisible(isJumpTo);
  navigationTitleLabel->setText(localizedText("图像管理"));

  editButton = zqFilesNavButton(bar, "editButton", "编辑");
  shutDownButton = zqFilesNavButton(bar, "shutDownButton", "取消");
  connect(editButton, &QPushButton::clicked, this, [this] { onEditButtonClick(); });
  connect(shutDownButton, &QPushButton::clicked, this, [this] { shutDownEditButtonClick(); });
  shutDownButton->hide();

  contentView = new QWidget(this);
  contentView->setObjectName("contentView");
  sequenceByTime = new QWidget(contentView);
  sequenceByTime->setObjectName("sequenceByTime");
  sequenceByTime->setAttribute(Qt::WA_StyledBackground);
  pictureNumLabel = new QLabel(sequenceByTime);
  pictureNumLabel->setObjectName("pictureNumLabel");
  pictureNumLabel->setAlignment(Qt::AlignCenter);
  pictureNumLabel->setStyleSheet(
      ZQKitStyle::sheet("color: $hint; font-size: 12px; background: transparent;"));
  timeColloectionView = new QScrollArea(sequenceByTime);
  timeColloectionView->setObjectName("timeColloectionView");
  timeColloectionView->setFrameShape(QFrame::NoFrame);
  timeColloectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  timeColloectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zqSetRole(timeColloectionView, "clearScroll");
  gridContent_ = new QWidget;
  gridContent_->setObjectName("gridContent");
  gridContent_->setStyleSheet("QWidget#gridContent { background: transparent; }");
  timeColloectionView->setWidget(gridContent_);

  bottomStyleView = fmBar(this, "bottomStyleView");
  bottomTimeStyleButton = zqFilesBarButton(bottomStyleView, "bottomTimeStyleButton",
                                           "time_alarm_selected", "时间", ZQFilesBarStyle::Toggle);
  bottomPictureStyleButton =
      zqFilesBarButton(bottomStyleView, "bottomPictureStyleButton", "picture_alarm_selected",
                       "图片", ZQFilesBarStyle::Toggle);
  bottomVideoStyleButton =
      zqFilesBarButton(bottomStyleView, "bottomVideoStyleButton", "video_alarm_selected", "视频",
                       ZQFilesBarStyle::Toggle);
  for (QPushButton *b : {bottomTimeStyleButton, bottomPictureStyleButton, bottomVideoStyleButton}) {
    b->setCheckable(true);
    bottomStyleView->layout()->addWidget(b);
  }
  connect(bottomTimeStyleButton, &QPushButton::clicked, this, [this] { onTimeStyleButtonClick(); });
  connect(bottomPictureStyleButton, &QPushButton::clicked, this, [this] { onCameraButtonClick(); });
  connect(bottomVideoStyleButton, &QPushButton::clicked, this, [this] { onPlaybackButtonClick(); });

  bottomView = fmBar(this, "bottomView");
  bottomSelectedAllButton = zqFilesBarButton(bottomView, "bottomSelectedAllButton",
                                             "selectall_selected", "全选", ZQFilesBarStyle::Toggle);
  bottomSelectedAllButton->setCheckable(true);
  bottomShareButton = zqFilesBarButton(bottomView, "bottomShareButton", "share_selected", "分享",
                                       ZQFilesBarStyle::Toggle);
  bottomExportButton = zqFilesBarButton(bottomView, "bottomExportButton", "export_selected", "导出",
                                        ZQFilesBarStyle::Toggle);
  bottomDeleteButton = zqFilesBarButton(bottomView, "bottomDeleteButton", "delete_selected", "删除",
                                        ZQFilesBarStyle::Toggle);
  for (QPushButton *b :
       {bottomSelectedAllButton, bottomShareButton, bottomExportButton, bottomDeleteButton})
    bottomView->layout()->addWidget(b);
  connect(bottomSelectedAllButton, &QPushButton::clicked, this,
          [this] { onSelectedAllButtonClick(); });
  connect(bottomShareButton, &QPushButton::clicked, this, [this] { onShareButtonClick(); });
  connect(bottomExportButton, &QPushButton::clicked, this, [this] { onExportButton(); });
  connect(bottomDeleteButton, &QPushButton::clicked, this, [this] { onDeleteButton(); });
  bottomView->hide();

  // The filter and edit bars' clicks keep the checked state the screen sets.
  bottomTimeStyleButton->setChecked(true);
  noContentImage()->setPixmap(zqGalleryPicture("no_file", QSize(117, 117)));
  noContentLabel()->setText(localizedText("暂无文件信息"));
  noContentImage()->hide();
  noContentLabel()->hide();
  updateEditButtons();
}

void ZQFilesManagerViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  std::weak_ptr<bool> alive = alive_;
  auto onMain = zqFilesManagerServices().runOnMain;
  auto &center = platform::NotificationCenter::defaultCenter();
  observers_.push_back(center.addObserver(zqnotice::kRefreshView,
                                          [this, alive, onMain](const platform::Notification &) {
                                            onMain([this, alive] {
                                              if (!alive.expired()) refreshView();
                                            });
                                          }));
  observers_.push_back(center.addObserver(
      zqnotice::kShareFile, [this, alive, onMain](const platform::Notification &n) {
        std::shared_ptr<ZQFileBean> file = n.userInfo.object<ZQFileBean>("fileBean");
        if (!file) return;
        onMain([this, alive, file] {
          if (!alive.expired()) shareFile(*file);
        });
      }));
}

void ZQFilesManagerViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  QMTKProgressHUD::showLoading();
  sequenceByTime->setStyleSheet("QWidget#sequenceByTime { background: rgb(247, 247, 247); }");
  const ZQFilesManagerServices s = zqFilesManagerServices();
  std::weak_ptr<bool> alive = alive_;
  s.runInBackground([this, alive, s] {
    // The scan reads the disk: never on the main queue.
    auto model = std::make_shared<ZQFilesManagerModel>(s.store);
    auto all = model->fileListByDateOrderWithArray();
    const ZQFileTypeOrderDataBean types = model->fileListByTypeOrder();
    auto videos = types.videoList;
    auto videoDays = model->fileListByDateOrderWithArray(&videos);
    auto pictures = types.pictureList;
    auto pictureDays = model->fileListByDateOrderWithArray(&pictures);
    s.runOnMain([this, alive, model, all, videos, videoDays, pictures, pictureDays] {
      if (alive.expired()) return;
      fileModel = model;
      fileByTimeArray = all;
      fileByVideoArray = videos;
      fileByVideoTimeArray = videoDays;
      fileByPictureArray = pictures;
      fileByPictureTimeArray = pictureDays;
      numberOfFiles = static_cast<int64_t>(videos.size() + pictures.size());
      refreshLabel();
      reloadGrid();
      QMTKProgressHUD::dismiss();
      updatePictureNum();
    });
  });
}

void ZQFilesManagerViewController::takeModelLists() {
  if (!fileModel) return;
  // The grouping of all files is the one the deletion built.
  fileByTimeArray = fileModel->fileListByDateOrderWithArray();
  const ZQFileTypeOrderDataBean types = fileModel->fileListByTypeOrder();
  fileByVideoArray = types.videoList;
  fileByVideoTimeArray = fileModel->fileListByDateOrderWithArray(&fileByVideoArray);
  fileByPictureArray = types.pictureList;
  fileByPictureTimeArray = fileModel->fileListByDateOrderWithArray(&fileByPictureArray);
}

void ZQFilesManagerViewController::loadFile() {
  takeModelLists();
  updatePictureNum();
}

bool ZQFilesManagerViewController::filterIsEmpty() const {
  switch (fileStyle) {
    case 1: return fileByPictureArray.empty();
    case 2: return fileByVideoArray.empty();
    default: return fileByTimeArray.empty();
  }
}

size_t ZQFilesManagerViewController::currentFilterCount() const {
  switch (fileStyle) {
    case 1: return fileByPictureArray.size();
    case 2: return fileByVideoArray.size();
    default: return static_cast<size_t>(std::max<int64_t>(0, numberOfFiles));
  }
}

void ZQFilesManagerViewController::refreshLabel() {
  const bool empty = filterIsEmpty();
  noContentImage()->setVisible(empty);
  noContentLabel()->setVisible(empty);
  if (empty) {
    noContentImage()->raise();
    noContentLabel()->raise();
  }
  updatePictureNum();
}

void ZQFilesManagerViewController::updatePictureNum() {
  // Each "%" of the key's text takes the next number.
  auto fill = [](const char *key, std::vector<size_t> numbers) {
    QString text = localizedText(key);
    QString out;
    size_t next = 0;
    for (QChar c : text) {
      if (c == '%' && next < numbers.size())
        out += QString::number(numbers[next++]);
      else
        out += c;
    }
    return out;
  };
  QString text;
  if (fileStyle == 1)
    text = fill("%张图片", {fileByPictureArray.size()});
  else if (fileStyle == 2)
    text = fill("%个视频", {fileByVideoArray.size()});
  else
    text = fill("%张图片，%个视频", {fileByPictureArray.size(), fileByVideoArray.size()});
  pictureNumLabel->setText(text);
}

void ZQFilesManagerViewController::updateTitle() {
  if (isEdit)
    navigationTitleLabel->setText(
        QString("%1(%2)").arg(navigationTitle).arg(fileSelectedArray.size()));
}

void ZQFilesManagerViewController::updateEditButtons() {
  const bool any = !fileSelectedArray.empty();
  bottomShareButton->setEnabled(any);
  bottomExportButton->setEnabled(any);
  bottomDeleteButton->setEnabled(any);
  bottomSelectedAllButton->setChecked(fileSelectedArray.size() == currentFilterCount());
}

void ZQFilesManagerViewController::refreshView() {
  if (!bottomShareButton) return;
  updateEditButtons();
  updateTitle();
  reloadGrid();
}

// ------------------------------------------------------------ filters

void ZQFilesManagerViewController::selectFilter(int32_t style) {
  QPushButton *buttons[] = {bottomTimeStyleButton, bottomPictureStyleButton,
                            bottomVideoStyleButton};
  if (style == fileStyle) {
    buttons[style]->setChecked(true);  // a second tap changes nothing
    return;
  }
  for (int i = 0; i < 3; ++i) buttons[i]->setChecked(i == style);
  sequenceByTime->raise();
  fileStyle = style;
  refreshView();
  refreshLabel();
}

void ZQFilesManagerViewController::onTimeStyleButtonClick() { selectFilter(0); }
void ZQFilesManagerViewController::onCameraButtonClick() { selectFilter(1); }
void ZQFilesManagerViewController::onPlaybackButtonClick() { selectFilter(2); }

// ------------------------------------------------------------ grid

const std::vector<ZQDateOrderDataBean> &ZQFilesManagerViewController::currentSections() const {
  // The filter buttons' selected state decides: time, then video, else
  // picture.
  if (bottomTimeStyleButton && bottomTimeStyleButton->isChecked()) return fileByTimeArray;
  if (bottomVideoStyleButton && bottomVideoStyleButton->isChecked()) return fileByVideoTimeArray;
  return fileByPictureTimeArray;
}

void ZQFilesManagerViewController::configureCell(ZQFileMangerCollectionViewCell *cell,
                                                 const ZQFileRef &file) {
  cell->setCellWithIsEdit(isEdit, *file);
  if (shutDownButton->isHidden()) cell->setSelectionButton(false, false);
  cell->setBrightness(cell->selectedButton->isChecked());
}

void ZQFilesManagerViewController::reloadGrid() {
  if (!gridContent_) return;
  const auto &sections = currentSections();
  while (headers_.size() > sections.size()) {
    delete headers_.back();
    headers_.pop_back();
  }
  while (headers_.size() < sections.size()) {
    auto *header = new ZQFilesDayHeaderView(gridContent_);
    header->show();
    headers_.push_back(header);
  }
  cells_.resize(sections.size());
  const int todayYear = NSDate__::getYearNumber(), todayMonth = NSDate__::getMonthNumber(),
            todayDay = NSDate__::getDayNumber();
  const QString todayColour =
      themeColorWithName("navigation.backgroundcolor.portrait").name(QColor::HexRgb);
  for (size_t s = 0; s < sections.size(); ++s) {
    const ZQDateOrderDataBean &group = sections[s];
    ZQFilesDayHeaderView *header = headers_[s];
    const auto [y, m, d] = fmDayFields(group.date);
    header->timeLabel->setText(QString::asprintf("%04d/%02d/%02d", y, m, d));
    const bool today = y == todayYear && m == todayMonth && d == todayDay;
    header->todayLabel->setVisible(today);
    if (today) {
      header->todayLabel->setText(localizedText("今天"));
      header->todayLabel->setStyleSheet(
          QString("color: %1; font-size: 14px; background: transparent;").arg(todayColour));
    }
    auto &row = cells_[s];
    while (row.size() > group.list.size()) {
      delete row.back();
      row.pop_back();
    }
    while (row.size() < group.list.size()) {
      auto *cell = new ZQFileMangerCollectionViewCell(gridContent_);
      cell->installEventFilter(this);
      cell->show();
      row.push_back(cell);
    }
  }
  layoutGrid();
  for (size_t s = 0; s < sections.size(); ++s)
    for (size_t i = 0; i < sections[s].list.size(); ++i)
      configureCell(cells_[s][i], sections[s].list[i]);
}

void ZQFilesManagerViewController::layoutGrid() {
  if (!timeColloectionView || !gridContent_) return;
  const bool landscape = fmIsLandscape(this);
  const int gridWidth = std::max(1, timeColloectionView->width());
  const double side = std::max(10.0, zqFilesItemSide(width(), landscape));
  // Side insets (a notched phone turned) leave room for fewer squares: the
  // row then wraps one earlier, as a flow layout does.
  const int columns = std::max(
      1, std::min(zqFilesItemsPerRow(landscape), static_cast<int>((gridWidth + 1) / (side + 1))));
  const double gap = columns > 1 ? (gridWidth - columns * side) / (columns - 1) : 0;
  frame_ = QSize(static_cast<int>(side), static_cast<int>(side));
  const int notchedInset = landscape && zqCurrentFilesScreenKind() == ZQFilesScreenKind::Notched;
  const int ableLeft = !landscape ? 10 : notchedInset ? 44 : 0;
  int y = 0;
  for (size_t s = 0; s < headers_.size() && s < cells_.size(); ++s) {
    headers_[s]->ableLeft = ableLeft;
    headers_[s]->setGeometry(0, y, gridWidth, ZQCollectionHeaderReusableView::kHeight);
    y += ZQCollectionHeaderReusableView::kHeight;
    const auto &row = cells_[s];
    for (size_t i = 0; i < row.size(); ++i) {
      const int col = static_cast<int>(i) % columns, line = static_cast<int>(i) / columns;
      const int x = static_cast<int>(std::lround(col * (side + gap)));
      const int top = y + static_cast<int>(std::lround(line * (side + gap)));
      row[i]->setGeometry(x, top, frame_.width(), frame_.height());
    }
    const int lines = static_cast<int>((row.size() + columns - 1) / columns);
    y += static_cast<int>(std::lround(lines * (side + gap)));
    y += 10;  // the day's footer
  }
  gridContent_->resize(gridWidth, std::max(y, 1));
}

bool ZQFilesManagerViewController::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (mouse->button() == Qt::LeftButton && widget && widget->rect().contains(mouse->pos())) {
      for (size_t s = 0; s < cells_.size(); ++s) {
        const auto it = std::find(cells_[s].begin(), cells_[s].end(), widget);
        if (it != cells_[s].end()) {
          didSelectItemAtIndexPath(s, static_cast<size_t>(it - cells_[s].begin()));
          return true;
        }
      }
    }
  }
  return ZQBaseHomeViewController::eventFilter(watched, event);
}

// ------------------------------------------------------------ layout

void ZQFilesManagerViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  viewDidLayoutSubviews();
}

void ZQFilesManagerViewController::viewDidLayoutSubviews() {
  const bool landscape = fmIsLandscape(this);
  const ZQFilesManagerLayout l = zqFilesManagerLayout(zqCurrentFilesScreenKind(), landscape);
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(l.topBarHeight, l.barButtonInset, l.barButtonInset);
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!contentView) return;
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    const int w = 64, h = 44, y = bar->barHeight() - h;
    const int x = bar->width() - bar->rightInset() - w - 4;
    editButton->setGeometry(x, y, w, h);
    shutDownButton->setGeometry(x, y, w, h);
    editButton->raise();
    shutDownButton->raise();
    // The back button: x and y by screen class and orientation, in the bar.
    leftBarButton->move(l.backX, l.backY);
  }
  const int top = contentTop();
  const int bottom = l.bottomBarHeight;
  const int contentHeight = std::max(0, height() - top - bottom);
  contentView->setGeometry(0, top, width(), contentHeight);
  sequenceByTime->setGeometry(0, 0, width(), contentHeight);
  constexpr int kCountsHeight = 30;
  const int side = landscape && zqCurrentFilesScreenKind() == ZQFilesScreenKind::Notched ? 44 : 0;
  timeColloectionView->setGeometry(side, 0, std::max(0, width() - 2 * side),
                                   std::max(0, contentHeight - kCountsHeight));
  pictureNumLabel->setGeometry(0, std::max(0, contentHeight - kCountsHeight), width(),
                               kCountsHeight);
  bottomStyleView->setGeometry(0, height() - bottom, width(), bottom);
  bottomView->setGeometry(0, height() - bottom, width(), bottom);
  if (lastLandscape_ && *lastLandscape_ != landscape) {
    // Turned: the new orientation's squares and insets on every cell.
    lastLandscape_ = landscape;
    refreshView();
  } else {
    lastLandscape_ = landscape;
    layoutGrid();
  }
  if (noContentImage()->isVisible()) {
    noContentImage()->raise();
    noContentLabel()->raise();
  }
}
