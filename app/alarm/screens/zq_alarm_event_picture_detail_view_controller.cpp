/*
 * Shows alarm pictures full screen, one page at a time, and keeps the bars around them in step
 * with the page in view. The panels never hold the screen's state: each reads it through a small
 * host adapter and reports back the same way. Opening copies the input, building the views builds
 * the panels, and loading fills the page set and settles the starting index. After that a settled
 * page swaps the current event, pictures and mode, then refreshes the share buttons, tabs and
 * snapshot button. Cells call back for taps, zooms and finished pictures, which hide the bars,
 * stop paging or enable sharing.
 */
#include "app/alarm/screens/zq_alarm_event_picture_detail_view_controller.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/alarm/screens/zq_alarm_picture_detail_panel_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

using namespace zqalarm;

namespace {

// Both layouts use 0 in place of this width when the button is not shown, so the controls beside
// it move over.
constexpr int kPagerWatchBackWidth = 180;

// Without a known screen mode this is false, and the layouts fall back to their plain bar heights.
bool pagerNotched() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  return mode &&
         ZQNavigationBarMetrics::isNotchedScreen(std::make_pair(mode->width(), mode->height()));
}

// The sizes must match exactly, width first: 1668 by 2388 counts, 2388 by 1668 does not. The
// layouts ask this only after the notch test has failed.
bool pagerLargeTablet() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  return mode && (*mode == QSize(1668, 2388) || *mode == QSize(2048, 2732));
}

// A bar painted with a vertical gradient of black from `top` to `bottom`
// alpha.
class PagerGradientBar : public QWidget {
 public:
  // Both alphas are fractions from 0 to 1; painting scales them to 0 to 255, so 0.8 becomes 204.
  PagerGradientBar(QWidget *parent, double top, double bottom)
      : QWidget(parent), top_(top), bottom_(bottom) {}
  // Lets one bar serve both orientations: the frame methods set new alphas on each layout, and
  // update() schedules the repaint.
  void setAlphas(double top, double bottom) {
    top_ = top;
    bottom_ = bottom;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, ZQKitStyle::colour(ZQKitPalette::kBlack, static_cast<int>(255 * top_)));
    g.setColorAt(1, ZQKitStyle::colour(ZQKitPalette::kBlack, static_cast<int>(255 * bottom_)));
    p.fillRect(rect(), g);
  }

 private:
  double top_, bottom_;
};

}  // namespace

// Built on first use and shared by every instance of the screen. The reference is writable, so
// replacing a call changes it for screens already open too.
ZQAlarmPictureFetchCalls &ZQAlarmEventPictureDetailViewController::fetchCalls() {
  static ZQAlarmPictureFetchCalls calls = zqAlarmPictureFetchDefaultCalls();
  return calls;
}

namespace zq_alarm_picture_detail_hosts {

using Screen = ZQAlarmEventPictureDetailViewController;

// Like the other hosts, it reads the screen on each call instead of keeping copies, so a panel
// sees the new event and pictures as soon as the page changes. The plain reference holds because
// the screen owns the panel and the panel is handed the host.
class ShareHost : public ZQAlarmPictureDetailSharePanel::Host {
 public:
  explicit ShareHost(Screen &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  platform::ui::ViewController *shareScreen() override { return &screen_; }
  std::shared_ptr<ZQAlarmEventBean> event() override { return screen_.eventBean; }
  ZQPagerMode pictureModel() override { return screen_.pictureModel; }
  const ZQPagerItems &pictures() override { return screen_.alarmImageArray; }
  const ZQPagerItem &currentImage() override { return screen_.currentImage(); }
  // The cache call may be unset; that reads as a picture that is not cached.
  std::optional<std::vector<uint8_t>> cachedPicture(const std::string &url) override {
    const auto &cached = Screen::fetchCalls().cachedPicture;
    return cached ? cached(url) : std::nullopt;
  }

 private:
  Screen &screen_;
};

class TabsHost : public ZQAlarmPictureDetailTabsPanel::Host {
 public:
  explicit TabsHost(Screen &screen) : screen_(screen) {}
  const ZQPagerItems &pictures() override { return screen_.alarmImageArray; }
  void tabChosen(const ZQPagerItem *picture) override { screen_.tabChosen(picture); }

 private:
  Screen &screen_;
};

class PlaybackHost : public ZQAlarmPictureDetailPlaybackPanel::Host {
 public:
  explicit PlaybackHost(Screen &screen) : screen_(screen) {}
  std::shared_ptr<ZQAlarmEventBean> event() override { return screen_.eventBean; }
  ZQPagerMode pictureModel() override { return screen_.pictureModel; }
  platform::ui::NavigationController *navigation() override {
    return screen_.navigationController();
  }

 private:
  Screen &screen_;
};

class SnapshotsHost : public ZQAlarmPictureDetailSnapshotsPanel::Host {
 public:
  explicit SnapshotsHost(Screen &screen) : screen_(screen) {}
  std::shared_ptr<ZQAlarmEventBean> event() override { return screen_.eventBean; }
  ZQPagerMode pictureModel() override { return screen_.pictureModel; }
  bool isLandSpace() override { return screen_.isLandSpace(); }
  // The bar does not exist until the views are built; until then the bars count as not hidden.
  bool barsHidden() override { return screen_.bottomView && screen_.bottomView->isHidden(); }
  platform::ui::NavigationController *navigation() override {
    return screen_.navigationController();
  }

 private:
  Screen &screen_;
};

// A friend of the screen, because a finished fetch has to run the private page update.
class PageSetHost : public ZQAlarmPictureDetailPageSetPanel::Host {
 public:
  explicit PageSetHost(Screen &screen) : screen_(screen) {}
  ZQPagerMode pictureModel() override { return screen_.pictureModel; }
  Screen::Event event() override { return screen_.eventBean; }
  const ZQPagerItems &pictures() override { return screen_.alarmImageArray; }
  const ZQAlarmPictureFetchCalls &fetchCalls() override { return Screen::fetchCalls(); }
  void pageFetched(int64_t row) override {
    // A row without a visible cell needs nothing now: its pictures are read from the page set when
    // its cell is next filled.
    if (!screen_.pages().visibleCell(row)) return;
    // The screen's own state goes first, since filling the cell reads the mode and the tab that
    // this update sets.
    if (row == screen_.currentIndex) screen_.updateCurrentPageDataWithIndex(row);
    screen_.pages().reloadRow(row);
  }

 private:
  Screen &screen_;
};

// A friend of the screen, because filling a cell and settling a page are private to it.
class PagesHost : public ZQAlarmPictureDetailPagesPanel::Host {
 public:
  explicit PagesHost(Screen &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  int64_t numberOfPages() override { return screen_.pageSet().numberOfPages(); }
  int64_t currentIndex() override { return screen_.currentIndex; }
  void fillCell(ZQPictureCollectionViewCell *cell, int64_t row) override {
    screen_.configureCell(cell, row);
  }
  void pageSettled(int64_t page) override { screen_.pageSettled(page); }

 private:
  Screen &screen_;
};

}  // namespace zq_alarm_picture_detail_hosts

ZQAlarmEventPictureDetailViewController::ZQAlarmEventPictureDetailViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  using namespace zq_alarm_picture_detail_hosts;
  setObjectName("ZQAlarmEventPictureDetailViewController");
  // Without a focus policy the widget would not take keyboard focus, and the arrow keys would not
  // turn pages.
  setFocusPolicy(Qt::StrongFocus);
  // The panels exist from construction on, but their widgets come only with initViews. Each host
  // keeps a reference to this screen, so the panels must not outlive it; as members they do not.
  pageSet_ =
      std::make_unique<ZQAlarmPictureDetailPageSetPanel>(std::make_unique<PageSetHost>(*this));
  pages_ = std::make_unique<ZQAlarmPictureDetailPagesPanel>(std::make_unique<PagesHost>(*this));
  share_ = std::make_unique<ZQAlarmPictureDetailSharePanel>(std::make_unique<ShareHost>(*this));
  tabs_ = std::make_unique<ZQAlarmPictureDetailTabsPanel>(std::make_unique<TabsHost>(*this));
  playback_ =
      std::make_unique<ZQAlarmPictureDetailPlaybackPanel>(std::make_unique<PlaybackHost>(*this));
  snapshots_ =
      std::make_unique<ZQAlarmPictureDetailSnapshotsPanel>(std::make_unique<SnapshotsHost>(*this));
}

ZQAlarmEventPictureDetailViewController::~ZQAlarmEventPictureDetailViewController() = default;

// ------------------------------------------------------------- start-up

void ZQAlarmEventPictureDetailViewController::openWith(
    const ZQAlarmEventPictureDetailInput &input) {
  // Only copies, nothing is drawn. It has to run before loadData, which reads the event, the list
  // and the index. The events are shared pointers, so the opener and this screen work on the same
  // objects.
  eventBean = input.eventBean;
  alarmImageArray = input.alarmImageArray;
  currentIndex = input.currentIndex;
  pictureModel = input.pictureModel;
  sourceDataList = input.sourceDataList;
}

void ZQAlarmEventPictureDetailViewController::initData() { ZQBaseViewController::initData(); }

void ZQAlarmEventPictureDetailViewController::initViews() {
  ZQBaseViewController::initViews();
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);

  // Built first because later children of a widget stack above earlier ones: the bars and buttons
  // made below lie over the pages.
  pages_->build();

  gradientView = new PagerGradientBar(this, 0.6, 0);
  // The gradient is only decoration over the pages, so taps and drags on it must reach what lies
  // beneath.
  gradientView->setAttribute(Qt::WA_TransparentForMouseEvents);
  topNavigationView = new PagerGradientBar(this, 0.8, 0.6);
  topNavigationView->setObjectName("topNavigationView");
  backButton = zqPictureDetailIconButton(topNavigationView, "backButton", "pager_back");
  connect(backButton, &QPushButton::clicked, this, [this] { onBackVC(); });

  tabs_->build(topNavigationView);

  bottomView = new PagerGradientBar(this, 0, 0.8);
  bottomView->setObjectName("bottomView");
  // Takes both bars, so both must exist by now: the upright buttons are placed in the bottom bar,
  // the landscape group in the top one.
  share_->build(bottomView, topNavigationView);
  playback_->build(bottomView);
  snapshots_->build(this);

  // Seeded here so that the first layout pass does not take the starting orientation for a
  // rotation.
  isLandSpace_ = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(this));
  // Made last and raised, so the guide covers the bars as well as the pages.
  if (zqShouldShowAlarmImageGuide(ZQAppStorage::sharedInstance())) {
    guideView = new ZQAlarmImageGuideView(rect(), this);
    guideView->raise();
  }
}

void ZQAlarmEventPictureDetailViewController::initListener() {
  ZQBaseViewController::initListener();
  snapshots_->observeDeviceLogin();
}

void ZQAlarmEventPictureDetailViewController::loadData() {
  ZQBaseViewController::loadData();
  // The page set may return a different index from the one handed in, so the opener's value must
  // not be used after this.
  currentIndex = pageSet_->loadPages(sourceDataList, eventBean, alarmImageArray, currentIndex);
  if (eventBean) {
    // Sets the flag on the shared event, so other holders of it see it as read at once; the update
    // call then passes it on. Later pages do the same in updateCurrentPageDataWithIndex, but in
    // the background.
    eventBean->read = true;
    if (fetchCalls().updateAlarmEvent) fetchCalls().updateAlarmEvent(*eventBean);
  }
}

// ---------------------------------------------------------- appearance

void ZQAlarmEventPictureDetailViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  // Read again before initMainWinthModel, which picks the upright or landscape frame by it.
  isLandSpace_ = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(this));
  initMainWinthModel(pictureModel);
  pages_->reloadData();
}

void ZQAlarmEventPictureDetailViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before the views are built; the frames below would then use null
  // widgets.
  if (!pages_->collectionView) return;
  const bool land = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(this));
  if (land != isLandSpace_) {
    // A rotation: the bars change layout, the guide follows the screen.
    isFirstEnter = false;
    isLandSpace_ = land;
  }
  if (isLandSpace_)
    setLandFrame();
  else
    setFrame();
  if (guideView) guideView->setGeometry(rect());
  pages_->layoutPages();
  if (!isFirstEnter) isFirstEnter = true;
  // The cells are told the orientation when they are filled, so they are filled again once the
  // pages have their new size.
  pages_->reloadData();
}

void ZQAlarmEventPictureDetailViewController::initMainWinthModel(ZQPagerMode mode) {
  // Hidden first for every mode; only a two-picture event shows the tabs again.
  tabs_->pictureTypeView->hide();
  // In Snapshots mode each page is one item of the array, so the index picks the picture, and an
  // index out of range gives an empty item. In the other modes the array belongs to the current
  // page and its first picture is the current one.
  if (mode == ZQPagerMode::Snapshots)
    currentImage_ = currentIndex >= 0 && currentIndex < static_cast<int64_t>(alarmImageArray.size())
                        ? alarmImageArray[static_cast<size_t>(currentIndex)]
                        : ZQPagerItem();
  else
    currentImage_ = alarmImageArray.empty() ? ZQPagerItem() : alarmImageArray.front();
  bool enabled = false;
  // With no pages, or an index past the last one, sharing stays off. A face match needs both its
  // first and its last picture downloaded, as both are shared from one page; the remaining modes
  // need only the page's first.
  if (currentIndex < pageSet_->numberOfPages()) {
    const ZQPagerItems page = pageSet_->getAlarmImageArrayWithIndex(currentIndex);
    if (mode == ZQPagerMode::Snapshots)
      enabled = pageSet_->isFinishDownloadImage(currentImage_);
    else if (mode == ZQPagerMode::FaceMatch)
      enabled = !alarmImageArray.empty() &&
                pageSet_->isFinishDownloadImage(alarmImageArray.front()) &&
                pageSet_->isFinishDownloadImage(alarmImageArray.back());
    else
      enabled = !page.empty() && pageSet_->isFinishDownloadImage(page.front());
  }
  // For an access control event its own picture decides, replacing whatever the mode gave above.
  // An event without one turns sharing off.
  if (eventBean && eventBean->isACSAlarm) {
    const auto picture = zqAccessControlPicture(*eventBean);
    enabled = picture && pageSet_->isFinishDownloadImage(*picture);
  }
  share_->updateShareAndExportButtonStatusWithEnabled(enabled);
  if (mode == ZQPagerMode::TwoPictures) {
    tabs_->pictureTypeView->show();
    tabs_->setSelectedForTopViewForSelectedButton(tabs_->gifButton, tabs_->pictureButton);
  }
  if (isLandSpace_)
    setLandFrame();
  else
    setFrame();
  snapshots_->updateCatchImageButton();
}

// --------------------------------------------------------------- layout

void ZQAlarmEventPictureDetailViewController::setFrame() {
  const int W = width();
  // The buttons are 44 high and sit on the lower edge of the bar: a top of 88 puts them at 44, a
  // top of 64 at 20.
  const int top = pagerNotched() ? 88 : 64;
  const int bottom = pagerNotched() ? 109 : pagerLargeTablet() ? 95 : 75;
  static_cast<PagerGradientBar *>(topNavigationView)->setAlphas(0.8, 0.6);
  static_cast<PagerGradientBar *>(gradientView)->setAlphas(0.6, 0);
  static_cast<PagerGradientBar *>(bottomView)->setAlphas(0, 0.8);
  topNavigationView->setGeometry(0, 0, W, top);
  gradientView->setGeometry(0, top, W, 116);
  backButton->setGeometry(8, top - 44, 44, 44);
  // A two-picture event's tabs are the only way to its second picture:
  // upright too, in the middle of the top bar.
  tabs_->pictureTypeView->setGeometry(W / 2 - 90, top - 44, 180, 44);
  tabs_->pictureTypeView->setVisible(pictureModel == ZQPagerMode::TwoPictures);
  share_->landShareAndExportView->hide();
  // Must be set before setBottomSubViewFrame, which reads the bar's height to centre its buttons.
  bottomView->setGeometry(0, height() - bottom, W, bottom);
  share_->shareButton->show();
  share_->exportButton->show();
  setBottomSubViewFrame();
  snapshots_->landCatchImgButton->hide();
  // Sits 16 above the bottom bar and 16 in from the right. On a plain 400 by 800 screen that is x
  // 340 and y 665.
  snapshots_->catchImgButton->setGeometry(W - 44 - 16, height() - bottom - 44 - 16, 44, 44);
  // Comes after the placing, so the snapshots panel has the last word on what its button shows.
  snapshots_->updateCatchImageButton();
}

void ZQAlarmEventPictureDetailViewController::setLandFrame() {
  const int W = width();
  const int inset = pagerNotched() ? 44 : 0;
  const int bottom = pagerNotched() ? 96 : pagerLargeTablet() ? 95 : 75;
  // In landscape only the top bar is shaded, fading to nothing at its lower edge; the other two
  // are fully transparent and the gradient has no height.
  static_cast<PagerGradientBar *>(topNavigationView)->setAlphas(0.8, 0);
  static_cast<PagerGradientBar *>(gradientView)->setAlphas(0, 0);
  static_cast<PagerGradientBar *>(bottomView)->setAlphas(0, 0);
  topNavigationView->setGeometry(0, 0, W, 64);
  gradientView->setGeometry(0, 64, W, 0);
  backButton->setGeometry(inset + 8, 20, 44, 44);
  tabs_->pictureTypeView->setGeometry(W / 2 - 90, 20, 180, 44);
  // A two-picture event's tabs, also after a turn.
  tabs_->pictureTypeView->setVisible(pictureModel == ZQPagerMode::TwoPictures);
  // The group is 120 wide and holds both buttons, at 8 to 52 and 64 to 108, in its own
  // coordinates.
  share_->landShareAndExportView->setGeometry(W - inset - 120, 20, 120, 44);
  share_->landShareAndExportView->show();
  share_->landShareButton->setGeometry(8, 0, 44, 44);
  share_->landExportButton->setGeometry(64, 0, 44, 44);
  share_->shareButton->hide();
  share_->exportButton->hide();
  bottomView->setGeometry(0, height() - bottom, W, bottom);
  const int P = playback_->isShowWatchBackButton() ? kPagerWatchBackWidth : 0;
  playback_->playBackButton->setVisible(P > 0);
  // Placed from the right edge, in the bottom bar's coordinates. With a width of 800, no notch and
  // the button shown, x is 800 - 27 - 180 = 593.
  playback_->playBackButton->setGeometry(W - inset - 27 - P, (bottom - 44) / 2, P, 44);
  snapshots_->catchImgButton->hide();
  // Ends 16 to the left of the playback button: in the same example x is 533 and the right edge
  // 577. This button is a child of the screen, not of the bar, so the bar's top is added to y.
  snapshots_->landCatchImgButton->setGeometry(W - inset - 44 - 27 - P - 16,
                                              (bottom - 44) / 2 + height() - bottom, 44, 44);
  snapshots_->updateCatchImageButton();
}

void ZQAlarmEventPictureDetailViewController::setBottomSubViewFrame() {
  const int W = width(), h = bottomView->height();
  const int P = playback_->isShowWatchBackButton() ? kPagerWatchBackWidth : 0;
  // The width left to share out after the playback button and a fixed 65. With a width of 400 it
  // is 155 beside a playback button and 335 without one.
  const double A = W - (P + 64 + 1);
  const double shareLeft = P ? 0.2 * A : 0.25 * A;
  const double separator = P ? 0.15 * A : 0.25 * A;
  const int buttonY = (h - 44) / 2 - (pagerNotched() ? 12 : 0);
  share_->shareButton->setGeometry(static_cast<int>(shareLeft), buttonY, 64 / 2 + 40, 44);
  // For a width of 400 with playback, share starts at 31, export at 109 and playback at 181, where
  // export ends. Without playback, share starts at 83 and export at 283.
  share_->exportButton->setGeometry(static_cast<int>(shareLeft + 72 + 2 * separator - 40), buttonY,
                                    72, 44);
  playback_->playBackButton->setVisible(P > 0);
  playback_->playBackButton->setGeometry(static_cast<int>(W - (P ? 0.25 * A : 0) - P), buttonY, P,
                                         44);
}

// ---------------------------------------------------------------- pages

void ZQAlarmEventPictureDetailViewController::configureCell(ZQPictureCollectionViewCell *cell,
                                                            int64_t row) {
  ZQPagerItems fileList = pageSet_->getAlarmImageArrayWithIndex(row);
  // A page whose pictures have not come yet still gets one item, the placeholder, so the cell has
  // something to show.
  if (fileList.empty()) fileList = {ZQPagerItem::placeholder()};
  const Event pageEvent = pageSet_->getAlarmEventBeanWithIndex(row);
  ZQPagerMode model = pictureModel;
  // In these two modes every cell gets the screen's own array. In the others each page belongs to
  // its own event, so both the pictures and the mode come from that page and neighbours may
  // differ.
  if (pictureModel == ZQPagerMode::FacePicture || pictureModel == ZQPagerMode::Snapshots) {
    fileList = alarmImageArray;
  } else {
    model = pageEvent ? zqPageModeForEvent(*pageEvent) : ZQPagerMode::Events;
    pageSet_->jumpToNextAlarmImageWithIndex(row);
  }
  cell->fileList = fileList;
  cell->delegate = this;
  // Only the current page follows the chosen tab; a neighbour filled ahead of time starts on its
  // first picture.
  const ZQPictureTab tab = row == currentIndex ? tabs_->tab() : ZQPictureTab::First;
  cell->setCell(static_cast<int>(row), isLandSpace_, model, pageEvent, bottomView->isHidden(), tab);
}

void ZQAlarmEventPictureDetailViewController::pageSettled(int64_t page) {
  // Compared before the index is overwritten. A drag that falls back to the same page then leaves
  // the event, the tab and the buttons as they are.
  const bool changed = page != currentIndex;
  currentIndex = page;
  if (pictureModel != ZQPagerMode::Snapshots) {
    if (changed) updateCurrentPageDataWithIndex(page);
  } else {
    currentImage_ = alarmImageArray[static_cast<size_t>(page)];
    // The other pages start again unzoomed; the bars come back.
    pages_->reloadRowsBut(page);
    topNavigationView->show();
    gradientView->show();
    bottomView->show();
    share_->updateShareAndExportButtonStatusWithEnabled(
        pageSet_->isFinishDownloadImage(currentImage_));
  }
}

void ZQAlarmEventPictureDetailViewController::keyPressEvent(QKeyEvent *event) {
  // Paging is off while a picture is zoomed or the bars are hidden; the arrow keys then go to the
  // base class instead of turning the page.
  if (!pages_->isPagingEnabled()) return ZQBaseViewController::keyPressEvent(event);
  if (event->key() == Qt::Key_Left) return pages_->scrollToPage(currentIndex - 1);
  if (event->key() == Qt::Key_Right) return pages_->scrollToPage(currentIndex + 1);
  ZQBaseViewController::keyPressEvent(event);
}

void ZQAlarmEventPictureDetailViewController::updateCurrentPageDataWithIndex(int64_t index) {
  // Looked up with find, so a page not fetched yet gives an empty array and a null event without
  // adding entries to the maps. pageFetched runs this method again when the page arrives.
  const auto &pictureSets = pageSet_->imageCacheDic;
  auto pictures = pictureSets.find(zqPageKey(index));
  alarmImageArray = pictures == pictureSets.end() ? ZQPagerItems{} : pictures->second;
  const auto &events = pageSet_->alarmEventDic;
  auto event = events.find(zqPageKey(index));
  eventBean = event == events.end() ? nullptr : event->second;
  if (eventBean) {
    eventBean->read = true;
    // The task gets its own copies of the calls and the event, because the screen may be closed,
    // or the shared event changed, before it runs.
    const auto calls = fetchCalls();
    const ZQAlarmEventBean copy = *eventBean;
    calls.runInBackground([calls, copy] {
      if (calls.updateAlarmEvent && !calls.updateAlarmEvent(copy))
        APP_LOG_INFO("[updateReadCellStatus] Failed to update data!");
    });
    // The mode follows the new event, so paging from a two-picture event to another kind also
    // drops the tabs. Without an event the previous mode stays.
    if (pictureModel != ZQPagerMode::Snapshots) pictureModel = zqPageModeForEvent(*eventBean);
  }
  currentIndex = index;
  currentImage_ = alarmImageArray.empty() ? ZQPagerItem() : alarmImageArray.front();
  // The tab belongs to the page just left; the new page starts on its first picture, matching
  // currentImage_.
  tabs_->resetTab();
  bool enabled = pageSet_->isFinishDownloadImage(currentImage_);
  if (eventBean && eventBean->isACSAlarm) {
    const auto picture = zqAccessControlPicture(*eventBean);
    enabled = picture && pageSet_->isFinishDownloadImage(*picture);
  }
  share_->updateShareAndExportButtonStatusWithEnabled(enabled);
  tabs_->pictureTypeView->setVisible(pictureModel == ZQPagerMode::TwoPictures);
  if (pictureModel == ZQPagerMode::TwoPictures)
    tabs_->setSelectedForTopViewForSelectedButton(tabs_->gifButton, tabs_->pictureButton);
  snapshots_->updateCatchImageButton();
  // The playback button may come or go with the new event, which moves its neighbours. Upright
  // that concerns only the bottom row; in landscape the snapshot button is placed from it too, so
  // the whole frame is set again.
  if (isLandSpace_)
    setLandFrame();
  else
    setBottomSubViewFrame();
}

// ------------------------------------------------------------------ bars

void ZQAlarmEventPictureDetailViewController::tapCellForCell(ZQPictureCollectionViewCell *) {
  // The top bar's state decides for all of them, so the bars cannot get out of step: whatever was
  // hidden one by one is brought in line by the next tap.
  const bool hide = !topNavigationView->isHidden();
  topNavigationView->setHidden(hide);
  gradientView->setHidden(hide);
  bottomView->setHidden(hide);
  snapshots_->catchImgButton->setHidden(hide);
  // Paging goes with the bars. After a zoom has hidden them, the next tap shows them and turns
  // paging on again.
  pages_->setPagingEnabled(!hide);
  snapshots_->updateCatchImageButton();
  // A single face picture offers no snapshots, so both buttons are hidden after the panel's
  // update, whatever it decided.
  if (pictureModel == ZQPagerMode::FacePicture) {
    snapshots_->catchImgButton->hide();
    snapshots_->landCatchImgButton->hide();
  }
  // The group belongs to the landscape layout; upright it stays hidden even when the bars return.
  share_->landShareAndExportView->setHidden(!isLandSpace_ || hide);
}

void ZQAlarmEventPictureDetailViewController::scrollViewBeginZoom() {
  for (QWidget *w :
       {topNavigationView, gradientView, bottomView,
        static_cast<QWidget *>(snapshots_->catchImgButton), share_->landShareAndExportView})
    w->hide();
  // A drag on an enlarged picture should move the picture, not turn the page. Tapping the cell
  // turns paging on again.
  pages_->setPagingEnabled(false);
}

void ZQAlarmEventPictureDetailViewController::collectionViewCellFinishDownloadImage(
    ZQPictureCollectionViewCell *cell, const QImage &picture) {
  // Neighbouring cells finish their downloads too; theirs must not change the buttons, which stand
  // for the current page.
  if (cell->row != currentIndex) return;
  // The picture is encoded again so that it passes the same check as the other items. A null
  // picture stops at the first test and turns sharing off.
  share_->updateShareAndExportButtonStatusWithEnabled(
      !picture.isNull() &&
      pageSet_->isFinishDownloadImage(ZQPagerItem::picture(zqPictureDetailEncoded(picture))));
}

// ------------------------------------------------------------- actions

void ZQAlarmEventPictureDetailViewController::tabChosen(const ZQPagerItem *picture) {
  // Without a picture the current one is kept, but the cells are still filled again, since the
  // current page's cell is told the chosen tab.
  if (picture) currentImage_ = *picture;
  pages_->reloadData();
}

void ZQAlarmEventPictureDetailViewController::onBackVC() {
  // A screen that is not in a navigation stack has nothing to go back to, so the button does
  // nothing.
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZQAlarmEventPictureDetailViewController::onFacePictureButtonClick(
    int pictureIndex, const ZQPagerItems &pictures) {
  // Covers an empty list as well, since no index is below a size of 0.
  if (pictureIndex < 0 || pictureIndex >= static_cast<int>(pictures.size())) return;
  ZQAlarmEventPictureDetailInput input;
  // The new screen gets just the tapped picture, so its index is 0 whatever the position here. The
  // event is shared with this screen, and the source list stays empty.
  input.alarmImageArray = {pictures[static_cast<size_t>(pictureIndex)]};
  input.eventBean = eventBean;
  input.currentIndex = 0;
  input.pictureModel = ZQPagerMode::FacePicture;
  platform::ui::ViewController *screen = ZQOpen(input);
  if (!screen) return;
  if (auto *nav = navigationController()) nav->pushViewController(screen, true);
}

// ------------------------------------------------------------ registry

void registerAlarmPictureDetailScreens() {
  // Registered by name with a factory, so each request makes a new screen without a parent.
  platform::ui::ScreenRegistry::add("ZQAlarmEventPictureDetailViewController",
                                    [] { return new ZQAlarmEventPictureDetailViewController; });
}
