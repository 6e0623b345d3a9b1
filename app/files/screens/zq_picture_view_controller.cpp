#include "app/files/screens/zq_picture_view_controller.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <ctime>

#include "app/files/screens/zq_files_manager_layout.h"
#include "app/files/screens/zq_files_manager_services.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

QPushButton *pvBarButton(QWidget *parent, const char *objectName, const char *picture) {
  auto *button = new QPushButton(parent);
  button->setObjectName(objectName);
  QIcon icon;
  QString normal(picture);
  normal.replace("_selected", "_normal");
  icon.addPixmap(zqGalleryPicture(picture, QSize(26, 26)), QIcon::Normal);
  icon.addPixmap(zqGalleryPicture(normal, QSize(26, 26)), QIcon::Disabled);
  button->setIcon(icon);
  button->setIconSize(QSize(26, 26));
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  zqSetRole(button, "plainButton");
  return button;
}

bool pvIsLandscape(const QWidget *w) {
  const auto o = platform::ui::ScreenMetrics::statusBarOrientation(w ? w->window() : nullptr);
  return platform::ui::ScreenMetrics::isLandscape(o);
}

}  // namespace

// ------------------------------------------------------------ page

ZQPictureTableViewCell::ZQPictureTableViewCell(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQPictureTableViewCell");
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ZQPictureTableViewCell::setCellWithBean(const ZQFileRef &bean, bool isLandScreen) {
  if (bean == fileBean && isLandScreen == isLandascreen && loaded_) {
    clampCenter();
    return;
  }
  fileBean = bean;
  isLandascreen = isLandScreen;
  picture_ = QPixmap();
  loaded_ = false;
  zoomScale_ = 1.0;
  center_ = QPointF(width() / 2.0, height() / 2.0);
  update();
}

void ZQPictureTableViewCell::loadPicture() const {
  if (loaded_) return;
  loaded_ = true;
  // Read when first drawn or measured; a file that cannot be read leaves the
  // page empty.
  if (fileBean && !fileBean->path.empty()) picture_.load(QString::fromStdString(fileBean->path));
}

bool ZQPictureTableViewCell::hasPicture() const {
  loadPicture();
  return !picture_.isNull();
}

QRectF ZQPictureTableViewCell::pictureFrame() const {
  loadPicture();
  if (picture_.isNull()) return {};
  const bool hnvr = fileBean && fileBean->fileName.find("_hnvr") != std::string::npos;
  const auto [w, h] = zqFitPicture(picture_.width(), picture_.height(), width(), height(), hnvr);
  return QRectF((width() - w) / 2.0, (height() - h) / 2.0, w, h);
}

void ZQPictureTableViewCell::setZoomScale(double scale, QPointF center) {
  zoomScale_ = std::clamp(scale, 1.0, kMaximumZoomScale);
  center_ = center;
  clampCenter();
  update();
}

void ZQPictureTableViewCell::clampCenter() {
  // Zoomed, the picture never leaves an empty edge where it could fill it;
  // smaller than the page it stays centred.
  const QRectF f = pictureFrame();
  const double halfW = width() / 2.0 / zoomScale_, halfH = height() / 2.0 / zoomScale_;
  auto clampAxis = [](double c, double lo, double hi, double half, double mid) {
    if (hi - lo <= 2 * half) return mid;
    return std::clamp(c, lo + half, hi - half);
  };
  center_.setX(clampAxis(center_.x(), f.left(), f.right(), halfW, width() / 2.0));
  center_.setY(clampAxis(center_.y(), f.top(), f.bottom(), halfH, height() / 2.0));
}

void ZQPictureTableViewCell::doubleTap(QPointF p) {
  if (zoomScale_ > 1.0) {
    setZoomScale(1.0, QPointF(width() / 2.0, height() / 2.0));
    if (delegate && !isLandascreen) delegate->doubleTapCell();
    return;
  }
  // The rectangle of 1/5 of the page around the point fills the page.
  setZoomScale(kMaximumZoomScale, p);
}

void ZQPictureTableViewCell::singleTap() {
  if (delegate) delegate->singleTapCell();
}

void ZQPictureTableViewCell::paintEvent(QPaintEvent *) {
  if (!hasPicture()) return;
  if (zoomScale_ <= 1.0) center_ = QPointF(width() / 2.0, height() / 2.0);
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.translate(width() / 2.0, height() / 2.0);
  p.scale(zoomScale_, zoomScale_);
  p.translate(-center_);
  p.drawPixmap(pictureFrame(), picture_, QRectF(picture_.rect()));
}

void ZQPictureTableViewCell::mouseDoubleClickEvent(QMouseEvent *event) {
  // Page points under the tap, through the current zoom.
  const QPointF at =
      center_ + (event->position() - QPointF(width() / 2.0, height() / 2.0)) / zoomScale_;
  // The first tap of the pair was no single tap.
  if (doubleTapBegan) doubleTapBegan();
  doubleTap(at);
  event->accept();
}

void ZQPictureTableViewCell::mousePressEvent(QMouseEvent *event) {
  // Unzoomed, a drag belongs to the pager.
  if (zoomScale_ <= 1.0) {
    event->ignore();
    return;
  }
  dragFrom_ = event->position();
  event->accept();
}

void ZQPictureTableViewCell::mouseMoveEvent(QMouseEvent *event) {
  if (zoomScale_ <= 1.0) {
    event->ignore();
    return;
  }
  center_ -= (event->position() - dragFrom_) / zoomScale_;
  dragFrom_ = event->position();
  clampCenter();
  update();
}

void ZQPictureTableViewCell::wheelEvent(QWheelEvent *event) {
  const double step = event->angleDelta().y() > 0 ? 1.25 : 0.8;
  const QPointF at =
      center_ + (event->position() - QPointF(width() / 2.0, height() / 2.0)) / zoomScale_;
  setZoomScale(zoomScale_ * step, zoomScale_ * step <= 1.0 ? rect().center() : at);
  event->accept();
}

// ------------------------------------------------------------ screen

ZQPictureViewController::ZQPictureViewController(QWidget *parent) : ZQBaseViewController(parent) {
  setObjectName(kIdentifier);
}

ZQPictureViewController::~ZQPictureViewController() {
  stopHideTimer();
  cancelSingleTap();
}

ZQFileRef ZQPictureViewController::getFileBeanWithIndex(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= fileList.size()) return nullptr;
  return fileList[static_cast<size_t>(index)];
}

void ZQPictureViewController::initData() {
  ZQBaseViewController::initData();
  const auto it = std::find(fileList.begin(), fileList.end(), fileBean);
  // An opening picture outside the list shows the first one.
  currentIndex = it == fileList.end() ? 0 : static_cast<int32_t>(it - fileList.begin());
  if (it == fileList.end() && !fileList.empty()) fileBean = fileList.front();
}

void ZQPictureViewController::initViews() {
  ZQBaseViewController::initViews();
  setStyleSheet("ZQPictureViewController { background: white; }");
  setAttribute(Qt::WA_StyledBackground);

  pageList = new QScrollArea(this);
  pageList->setObjectName("pageList");
  pageList->setFrameShape(QFrame::NoFrame);
  pageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pageList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zqSetRole(pageList, "clearScroll");
  pagesContent_ = new QWidget;
  pagesContent_->setObjectName("pagesContent");
  pagesContent_->setStyleSheet("QWidget#pagesContent { background: transparent; }");
  pageList->setWidget(pagesContent_);
  pageList->viewport()->installEventFilter(this);
  // The pager's own arrow keys would scroll it by a few pixels.
  pageList->installEventFilter(this);

  // The portrait top bar: the base bar with the date title, the time below
  // it, the shade over it.
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  baseNavigationItem = bar;
  shade = new QLabel(bar);
  shade->setObjectName("shade");
  shade->setAttribute(Qt::WA_TransparentForMouseEvents);
  shade->setStyleSheet(
      "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(0,0,0,40), "
      "stop:1 rgba(0,0,0,0));");
  dayTimeLabel = new QLabel(bar);
  dayTimeLabel->setObjectName("dayTimeLabel");
  dayTimeLabel->setAlignment(Qt::AlignCenter);
  dayTimeLabel->setStyleSheet("color: white; font-size: 11px; background: transparent;");

  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  bottomView->setAttribute(Qt::WA_StyledBackground);
  bottomView->setStyleSheet(ZQKitStyle::sheet(
      "QWidget#bottomView { background: $bar; border-top: 1px solid $toolbarLine; }"));
  auto *row = new QHBoxLayout(bottomView);
  row->setContentsMargins(0, 0, 0, 0);
  shareButton = pvBarButton(bottomView, "shareButton", "share_selected");
  exportButton = pvBarButton(bottomView, "exportButton", "export_selected");
  deleteButton = pvBarButton(bottomView, "deleteButton", "delete_selected");
  for (QPushButton *b : {shareButton, exportButton, deleteButton}) row->addWidget(b);

  LandNaviitem = new QWidget(this);
  LandNaviitem->setObjectName("LandNaviitem");
  LandNaviitem->setAttribute(Qt::WA_StyledBackground);
  LandNaviitem->setStyleSheet("QWidget#LandNaviitem { background: rgba(0, 0, 0, 110); }");
  auto *landRow = new QHBoxLayout(LandNaviitem);
  landRow->setContentsMargins(0, 0, 0, 0);
  auto *landBack = new QPushButton(QString::fromUtf8("\u2039"), LandNaviitem);
  landBack->setObjectName("landBackButton");
  landBack->setFlat(true);
  landBack->setFixedWidth(44);
  landBack->setStyleSheet("QPushButton { border: none; color: white; font-size: 26px; }");
  connect(landBack, &QPushButton::clicked, this, [this] { onNavigationBackButtonClick(); });
  landTitle = new QLabel(LandNaviitem);
  landTitle->setObjectName("landTitle");
  landTitle->setStyleSheet("color: white; font-size: 15px; background: transparent;");
  navShareButton = pvBarButton(LandNaviitem, "navShareButton", "share_selected");
  navExportButton = pvBarButton(LandNaviitem, "navExportButton", "export_selected");
  navDeleteButton = pvBarButton(LandNaviitem, "navDeleteButton", "delete_selected");
  landRow->addWidget(landBack);
  landRow->addWidget(landTitle, 1);
  for (QPushButton *b : {navShareButton, navExportButton, navDeleteButton}) {
    b->setFixedWidth(48);
    landRow->addWidget(b);
  }
  for (QPushButton *b : {shareButton, navShareButton})
    connect(b, &QPushButton::clicked, this, [this] { onShareButtonClick(); });
  for (QPushButton *b : {exportButton, navExportButton})
    connect(b, &QPushButton::clicked, this, [this] { onExportButtonClick(); });
  for (QPushButton *b : {deleteButton, navDeleteButton})
    connect(b, &QPushButton::clicked, this, [this] { onDeleteButtonClick(); });

  numberOfPicture = new QLabel(this);
  numberOfPicture->setObjectName("numberOfPicture");
  numberOfPicture->setAlignment(Qt::AlignCenter);
  numberOfPicture->setStyleSheet(
      ZQKitStyle::sheet("color: $listText; font-size: 12px; background: transparent;"));
  numberOfPicture->setText(QString("%1/%2").arg(currentIndex + 1).arg(fileList.size()));

  isLandSreen = pvIsLandscape(this);
  LandNaviitem->setVisible(isLandSreen);
  updateTitles();
  reloadPages();
}

void ZQPictureViewController::initListener() {
  // Only the pager's scrolling: the base screen's observers are not wanted.
  connect(pageList->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { scrollViewDidScroll(value); });
}

void ZQPictureViewController::reloadPages() {
  if (!pagesContent_) return;
  while (pages_.size() > fileList.size()) {
    delete pages_.back();
    pages_.pop_back();
  }
  while (pages_.size() < fileList.size()) {
    auto *page = new ZQPictureTableViewCell(pagesContent_);
    page->delegate = this;
    page->doubleTapBegan = [this] { cancelSingleTap(); };
    page->show();
    pages_.push_back(page);
  }
  const int w = std::max(1, pageList->width()), h = std::max(1, pageList->height());
  const int contentWidth = w * static_cast<int>(std::max<size_t>(1, pages_.size()));
  pagesContent_->resize(contentWidth, h);
  // The range follows the pages at once, also before the pager is shown.
  pageList->horizontalScrollBar()->setRange(0, std::max(0, contentWidth - w));
  pageList->horizontalScrollBar()->setPageStep(w);
  for (size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setGeometry(static_cast<int>(i) * w, 0, w, h);
    pages_[i]->setStyleSheet(isLandSreen ? "background: black;" : "background: transparent;");
    pages_[i]->setAttribute(Qt::WA_StyledBackground, isLandSreen);
    pages_[i]->setCellWithBean(fileList[i], isLandSreen);
  }
  scrollToPage(currentIndex);
}

void ZQPictureViewController::scrollToPage(int32_t index) {
  if (!pageList) return;
  if (index >= 0 && static_cast<size_t>(index) < fileList.size()) currentIndex = index;
  const int w = std::max(1, pageList->width());
  settingOffset_ = true;
  pageList->horizontalScrollBar()->setValue(w * currentIndex);
  settingOffset_ = false;
  scrollViewDidScroll(pageList->horizontalScrollBar()->value());
}

void ZQPictureViewController::scrollViewDidScroll(int offset) {
  if (!pageList) return;
  const int w = std::max(1, pageList->width());
  // The index moves only when the pager rests exactly on a page.
  if (!orientationChange && !layingOut_ && !settingOffset_ && offset >= 0 && offset % w == 0) {
    const int32_t index = offset / w;
    if (index >= 0 && static_cast<size_t>(index) < fileList.size()) currentIndex = index;
  }
  numberOfPicture->setText(QString("%1/%2").arg(currentIndex + 1).arg(fileList.size()));
  if (ZQFileRef f = getFileBeanWithIndex(currentIndex)) fileBean = f;
  updateTitles();
}

void ZQPictureViewController::updateTitles() {
  const ZQFileRef f = getFileBeanWithIndex(currentIndex);
  if (!f) return;
  const std::time_t t = static_cast<std::time_t>(std::trunc(f->creationTimestamp));
  std::tm local{};
  localtime_r(&t, &local);
  const QString date =
      QString::asprintf("%d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const QString time = QString::asprintf("%02d:%02d", local.tm_hour, local.tm_min);
  navigationTitleLabel->setText(date);
  dayTimeLabel->setText(time);
  landTitle->setText(QString("%1 %2").arg(date, time));
}

// ------------------------------------------------------------ layout

void ZQPictureViewController::setFrame() {
  numberOfPicture->show();
  LandNaviitem->hide();
  shade->setParent(baseNavigationItem);
  shade->setGeometry(baseNavigationItem->rect());
  shade->show();
  baseNavigationItem->show();
  bottomView->show();
  baseNavigationItem->raise();
  bottomView->raise();
  numberOfPicture->raise();
}

void ZQPictureViewController::setLandFrame() {
  numberOfPicture->hide();
  LandNaviitem->show();
  LandNaviitem->raise();
  baseNavigationItem->hide();
  bottomView->hide();
  shade->setParent(LandNaviitem);
  shade->setGeometry(LandNaviitem->rect());
  shade->lower();
  shade->show();
  if (!hideTimer_) startHideTimer();
}

void ZQPictureViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  isLandSreen = pvIsLandscape(this);
  viewDidLayoutSubviews();
  reloadPages();
  if (!menuPanOff_) {
    if (platform::ui::SideMenuContainer *menu = platform::ui::SideMenuContainer::of(this)) {
      menuPanOff_ = menu;
      menuPanWasOn_ = menu->panGestureEnabled();
      menu->setPanGestureEnabled(false);
    }
  }
  if (pageList) pageList->setFocus(Qt::OtherFocusReason);
}

void ZQPictureViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  stopHideTimer();
  if (menuPanOff_) menuPanOff_->setPanGestureEnabled(menuPanWasOn_);
  menuPanOff_ = nullptr;
}

void ZQPictureViewController::viewDidLayoutSubviews() {
  if (layingOut_) return;
  layingOut_ = true;
  const bool landscape = pvIsLandscape(this);
  const ZQPictureViewerLayout l = zqPictureViewerLayout(zqCurrentFilesScreenKind(), landscape);
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(l.topBarHeight, l.leftInset, l.rightInset);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!numberOfPicture) {  // still being built
    layingOut_ = false;
    return;
  }
  const bool turned = landscape != isLandSreen;
  if (turned) {
    // A rotation: the timer stops, the new layout applies, pages rebuild on
    // the same picture.
    stopHideTimer();
    orientationChange = true;
    isLandSreen = landscape;
  }
  pageList->setGeometry(0, 0, width(), height());
  const int toolBar = l.toolBarHeight;
  bottomView->setGeometry(0, height() - toolBar, width(), toolBar);
  bottomView->layout()->setContentsMargins(l.leftInset, 0, l.rightInset, 0);
  LandNaviitem->setGeometry(0, 0, width(), 64);
  LandNaviitem->layout()->setContentsMargins(l.leftInset, 20, l.rightInset, 0);
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    // The time sits under the title, inside the bar's 44-point row.
    dayTimeLabel->setGeometry(0, bar->barHeight() - 16, bar->width(), 14);
    navigationTitleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    navigationTitleLabel->setContentsMargins(0, 6, 0, 0);
  }
  // The count sits above the tool bar, where the user sees it.
  numberOfPicture->setGeometry(width() / 2 - 36, height() - toolBar - 30, 72, 12);
  if (landscape)
    setLandFrame();
  else
    setFrame();
  reloadPages();
  orientationChange = false;
  const int w = std::max(1, pageList->width());
  if (pageList->horizontalScrollBar()->value() < w * currentIndex) scrollToPage(currentIndex);
  layingOut_ = false;
}

// ------------------------------------------------------------ bars

void ZQPictureViewController::startHideTimer() {
  stopHideTimer();
  std::weak_ptr<bool> alive = alive_;
  const double due = platform::Clock::current()->uptime() + kHideSeconds;
  hideTimer_ = platform::mainQueue()->scheduleAt(due, [this, alive] {
    if (alive.expired()) return;
    hideTimer_ = 0;
    hideTopAndeBottomView();
  });
}

void ZQPictureViewController::stopHideTimer() {
  if (hideTimer_) platform::mainQueue()->cancel(hideTimer_);
  hideTimer_ = 0;
}

void ZQPictureViewController::hideTopAndeBottomView() {
  LandNaviitem->hide();
  stopHideTimer();
}

void ZQPictureViewController::singleTapCell() {
  if (!isLandSreen) {
    baseNavigationItem->setVisible(baseNavigationItem->isHidden());
    bottomView->setVisible(bottomView->isHidden());
    return;
  }
  if (LandNaviitem->isHidden()) {
    LandNaviitem->show();
    LandNaviitem->raise();
    startHideTimer();
  } else {
    LandNaviitem->hide();
    stopHideTimer();
  }
}

void ZQPictureViewController::singleTapSoon() {
  // A single tap counts once no second tap follows within the double-click
  // time.
  cancelSingleTap();
  std::weak_ptr<bool> alive = alive_;
  const double due =
      platform::Clock::current()->uptime() + QApplication::doubleClickInterval() / 1000.0;
  pendingTap_ = platform::mainQueue()->scheduleAt(due, [this, alive] {
    if (alive.expired()) return;
    pendingTap_ = 0;
    if (currentIndex >= 0 && currentIndex < static_cast<int32_t>(pages_.size()))
      pages_[static_cast<size_t>(currentIndex)]->singleTap();
  });
}

void ZQPictureViewController::cancelSingleTap() {
  if (pendingTap_) platform::mainQueue()->cancel(pendingTap_);
  pendingTap_ = 0;
}

void ZQPictureViewController::doubleTapCell() {
  baseNavigationItem->show();
  bottomView->show();
}

bool ZQPictureViewController::turnPageByKey(int key) {
  if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
  const int32_t next = currentIndex + (key == Qt::Key_Left ? -1 : 1);
  if (next >= 0 && static_cast<size_t>(next) < fileList.size()) scrollToPage(next);
  return true;
}

void ZQPictureViewController::keyPressEvent(QKeyEvent *event) {
  if (turnPageByKey(event->key()))
    event->accept();
  else
    ZQBaseViewController::keyPressEvent(event);
}

bool ZQPictureViewController::eventFilter(QObject *watched, QEvent *event) {
  if (pageList && watched == pageList && event->type() == QEvent::KeyPress)
    return turnPageByKey(static_cast<QKeyEvent *>(event)->key());
  if (pageList && watched == pageList->viewport()) {
    const int w = std::max(1, pageList->width());
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        pressAt_ = static_cast<QMouseEvent *>(event)->position().toPoint();
        return true;
      case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int dx = mouse->position().toPoint().x() - pressAt_.x();
        // A swipe of a fifth of the page turns it; a tap goes to the page.
        if (std::abs(dx) > w / 5) {
          const int32_t next = currentIndex + (dx < 0 ? 1 : -1);
          if (next >= 0 && static_cast<size_t>(next) < fileList.size()) scrollToPage(next);
        } else if (std::abs(dx) < 6) {
          singleTapSoon();
        }
        return true;
      }
      default: break;
    }
  }
  return ZQBaseViewController::eventFilter(watched, event);
}

// ------------------------------------------------------------ actions

ZQFilesManagerViewController *ZQPictureViewController::filesManager() const {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return nullptr;
  for (platform::ui::ViewController *screen : nav->viewControllers())
    if (auto *files = dynamic_cast<ZQFilesManagerViewController *>(screen)) return files;
  return nullptr;
}

void ZQPictureViewController::onShareButtonClick() {
  APP_LOG_INFO("");
  const ZQFileRef f = getFileBeanWithIndex(currentIndex);
  if (!f) return;
  QWidget *source = isLandSreen ? navShareButton : shareButton;
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(std::vector<ZQShareItem>{ZQShareItem(*f)},
                                                      this, source);
}

void ZQPictureViewController::onExportButtonClick() {
  APP_LOG_INFO("");
  std::weak_ptr<bool> alive = alive_;
  auto onMain = zqFilesManagerServices().runOnMain;
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoAddOnly, this, [this, alive, onMain](bool granted) {
        if (!granted) return;
        onMain([this, alive] {
          if (!alive.expired()) showExportAlert();
        });
      });
}

void ZQPictureViewController::showExportAlert() {
  if (exportAlert) return;
  std::weak_ptr<bool> alive = alive_;
  exportAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认导出到相册？"), 1, this, localizedText("取消"),
      [this, alive] {
        if (!alive.expired()) answerExportAlert(0);
      },
      localizedText("确认"),
      [this, alive] {
        if (!alive.expired()) answerExportAlert(1);
      });
}

void ZQPictureViewController::onDeleteButtonClick() {
  APP_LOG_INFO("");
  if (deleteAlert) return;
  std::weak_ptr<bool> alive = alive_;
  deleteAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认删除？"), 1, this, localizedText("取消"),
      [this, alive] {
        if (!alive.expired()) answerDeleteAlert(0);
      },
      localizedText("删除"),
      [this, alive] {
        if (!alive.expired()) answerDeleteAlert(1);
      });
}

void ZQPictureViewController::answerExportAlert(int index) {
  if (exportAlert) {
    exportAlert->hide();
    exportAlert->deleteLater();
    exportAlert = nullptr;
  }
  if (index != 1) return;
  ZQFilesManagerViewController *files = filesManager();
  const ZQFileRef f = getFileBeanWithIndex(currentIndex);
  if (files && f) files->exportFile(*f);
}

void ZQPictureViewController::answerDeleteAlert(int index) {
  if (deleteAlert) {
    deleteAlert->hide();
    deleteAlert->deleteLater();
    deleteAlert = nullptr;
  }
  if (index != 1) return;
  ZQFilesManagerViewController *files = filesManager();
  const ZQFileRef f = getFileBeanWithIndex(currentIndex);
  if (!files || !f || !files->deleteFile(*f)) return;
  fileList.erase(std::find(fileList.begin(), fileList.end(), f));
  if (fileList.empty()) {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popViewControllerAnimated(true);
    return;
  }
  if (currentIndex >= static_cast<int32_t>(fileList.size())) currentIndex -= 1;
  fileBean = fileList[static_cast<size_t>(currentIndex)];
  reloadPages();
  numberOfPicture->setText(QString("%1/%2").arg(currentIndex + 1).arg(fileList.size()));
  updateTitles();
}
