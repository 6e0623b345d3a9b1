#include "app/files/screens/zq_picture_view_controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "app/files/screens/zq_files_manager_layout.h"
#include "app/files/screens/zq_picture_view_hosts.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

bool pvIsLandscape(const QWidget *w) {
  const auto o = platform::ui::ScreenMetrics::statusBarOrientation(w ? w->window() : nullptr);
  return platform::ui::ScreenMetrics::isLandscape(o);
}

}  // namespace

// ------------------------------------------------------------ screen

ZQPictureViewController::ZQPictureViewController(QWidget *parent)
    : ZQBaseViewController(parent), hosts_(std::make_unique<ZQPictureViewHosts>(*this)) {
  setObjectName(kIdentifier);
  fileActions = std::make_unique<ZQPictureFileActionsPanel>(*hosts_);
}

ZQPictureViewController::~ZQPictureViewController() {
  cancelSingleTap();
  // The panels before the hosts they hold.
  bars.reset();
  fileActions.reset();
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
  setStyleSheet(ZQKitStyle::sheet("ZQPictureViewController { background: $white; }"));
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

  isLandSreen = pvIsLandscape(this);
  // The upright top bar is the base bar, its title the date.
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bars = std::make_unique<ZQPictureBarsPanel>(*hosts_, this, bar, navigationTitleLabel);
  showCurrentPicture();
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
    page->delegate = bars.get();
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
  if (ZQFileRef f = getFileBeanWithIndex(currentIndex)) fileBean = f;
  showCurrentPicture();
}

void ZQPictureViewController::showCurrentPicture() {
  if (bars) bars->showPicture(getFileBeanWithIndex(currentIndex), currentIndex, fileList.size());
}

// ------------------------------------------------------------ layout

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
  if (bars) bars->stopHideTimer();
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
  if (!bars) {  // still being built
    layingOut_ = false;
    return;
  }
  const bool turned = landscape != isLandSreen;
  if (turned) {
    // A rotation: the timer stops, the new layout applies, pages rebuild on
    // the same picture.
    bars->stopHideTimer();
    orientationChange = true;
    isLandSreen = landscape;
  }
  pageList->setGeometry(0, 0, width(), height());
  bars->place(l, size());
  if (landscape)
    bars->setLandFrame();
  else
    bars->setFrame();
  reloadPages();
  orientationChange = false;
  const int w = std::max(1, pageList->width());
  if (pageList->horizontalScrollBar()->value() < w * currentIndex) scrollToPage(currentIndex);
  layingOut_ = false;
}

// ------------------------------------------------------------ taps and keys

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

void ZQPictureViewController::fileWasDeleted(const ZQFileRef &file) {
  const auto it = std::find(fileList.begin(), fileList.end(), file);
  if (it == fileList.end()) return;
  fileList.erase(it);
  if (fileList.empty()) {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popViewControllerAnimated(true);
    return;
  }
  if (currentIndex >= static_cast<int32_t>(fileList.size())) currentIndex -= 1;
  fileBean = fileList[static_cast<size_t>(currentIndex)];
  reloadPages();
  showCurrentPicture();
}
