/*
 * Searches for Wi-Fi devices, lists them for selection and has the chosen ones added. The model
 * holds the search state and the result list; the page sends it the button presses and row clicks,
 * and gets changes back through the callbacks installed in initData. applyLook is where the
 * model's state is turned into visible areas, texts and running animations, while
 * setFrameWithIsLand handles only positions and picture sizes. Discovery runs between
 * viewWillAppear and viewDidDisappear. When the model reports an added device, the finished page
 * is pushed.
 */
#include "app/wifi/screens/zq_wifi_auto_search_dev_view_controller.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QMovie>
#include <QPointer>

#include "app/devices/screens/zq_auto_search_device_view_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/wifi_pictures.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Sizes are in pixels. The transparent background lets the area behind the label show through.
QLabel *wifiSearchLabel(QWidget *parent, const char *name, int pixels, const QString &colour,
                        bool bold = false) {
  auto *l = new QLabel(parent);
  l->setObjectName(name);
  QFont f = l->font();
  f.setPixelSize(pixels);
  f.setBold(bold);
  l->setFont(f);
  l->setStyleSheet(QString("background: transparent; color: %1;").arg(colour));
  return l;
}

// The add-device menu of the stack, where leaving the set-up returns.
platform::ui::ViewController *wifiSearchAddMenu(platform::ui::NavigationController *nav) {
  // Without a navigation controller, or with no add-device menu on the stack, the result is null
  // and the caller has to check for it.
  if (!nav) return nullptr;
  // The stack is walked from its first entry, so the first screen with this identifier wins.
  for (platform::ui::ViewController *s : nav->viewControllers())
    if (s->identifier() == "ZQAddDeviceTypeChooseViewController") return s;
  return nullptr;
}

}  // namespace

// The returned reference can be assigned to, which changes the services of pages that run initData
// afterwards; a page already set up keeps its model.
std::function<ZQWiFiSetupServices()> &ZQWiFiAutoSearchDevViewController::servicesSource() {
  static std::function<ZQWiFiSetupServices()> source = [] { return ZQWiFiSetupServices::app(); };
  return source;
}

ZQWiFiAutoSearchDevViewController::ZQWiFiAutoSearchDevViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  // Screens are found on the stack by this string, as wifiSearchAddMenu does for the menu, so it
  // has to stay in step with the code that looks for it.
  setIdentifier("ZQWiFiAutoSearchDevViewController");
}

void ZQWiFiAutoSearchDevViewController::initData() {
  ZQBaseViewController::initData();
  // wifiAddInfo_ is handed over here, so it has to be set before initData runs.
  model_ = std::make_shared<ZQWiFiAutoSearchDevModel>(servicesSource()(), wifiAddInfo_);
  // The model is shared and keeps these callbacks, so they reach the page through a QPointer and
  // do nothing once the page is gone.
  QPointer<ZQWiFiAutoSearchDevViewController> self(this);
  ZQWiFiAutoSearchDevModel::Page page;
  // The inserted range is ignored and the whole table is reloaded, so the row count and the cells
  // are read afresh from the model.
  page.rowsInserted = [self](size_t, size_t) {
    // One batch at the end of the table.
    if (self) self->wifiDevSearchResultTableView->reloadData();
  };
  // May arrive before the views exist; applyLook returns early in that case.
  page.changed = [self] {
    if (self) self->applyLook();
  };
  // The model gets its reply later, through the function passed in, when the user presses a button
  // in the alert.
  page.askAddAsLocal = [self](std::function<void(bool)> answer) {
    if (self) self->askAddAsLocal(std::move(answer));
  };
  page.finished = [self](const std::shared_ptr<ZQDeviceInfoBean> &d) {
    if (self) self->finished(d);
  };
  model_->setPage(std::move(page));
}

void ZQWiFiAutoSearchDevViewController::initViews() {
  ZQBaseViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQWiFiAutoSearchDevViewController { background: $background; }"));
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("添加设备"));
  // This is the navigation bar's own back button under a second name, not a new one, so hiding it
  // in applyLook hides the bar's button.
  navLeftBarBtn = navigationBar()->backButton;
  navLeftBarBtn->setObjectName("navLeftBarBtn");
  // Drops connections already made from the button to this page, so that one click does not run
  // another handler of the page beside onBackBtnClicked.
  navLeftBarBtn->disconnect(this);
  connect(navLeftBarBtn, &QPushButton::clicked, this,
          &ZQWiFiAutoSearchDevViewController::onBackBtnClicked);
  navRightBarBtn = zqWiFiCloseCross(navigationBar(), "navRightBarBtn", ZQWiFiCrossLook::Glyph);
  connect(navRightBarBtn, &QPushButton::clicked, this,
          &ZQWiFiAutoSearchDevViewController::onClosedBtnClicked);

  // Made in the order the layout first touches them: add, status, list.
  wifiDevSearchResultAddBgView = new QWidget(this);
  wifiDevSearchResultAddBgView->setObjectName("wifiDevSearchResultAddBgView");
  wifiDevSearchResultAddBtn = new QPushButton(localizedText("添加"), wifiDevSearchResultAddBgView);
  wifiDevSearchResultAddBtn->setObjectName("wifiDevSearchResultAddBtn");
  zqWiFiFilledButton(wifiDevSearchResultAddBtn, zqWiFiThemeColour(), 22, 16, true);
  connect(wifiDevSearchResultAddBtn, &QPushButton::clicked, this,
          &ZQWiFiAutoSearchDevViewController::onAddBtnClicked);
  wifiDevSearchResultUnfindDevBtn =
      new QPushButton(localizedText("未搜索到目标设备？"), wifiDevSearchResultAddBgView);
  wifiDevSearchResultUnfindDevBtn->setObjectName("wifiDevSearchResultUnfindDevBtn");
  wifiDevSearchResultUnfindDevBtn->setFlat(true);
  // The sheet helper handles the $ names first and leaves %1 for arg(), which puts in the theme
  // colour.
  wifiDevSearchResultUnfindDevBtn->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: transparent; border: none; color: %1; "
                        "font-size: $detailSize; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  connect(wifiDevSearchResultUnfindDevBtn, &QPushButton::clicked, this,
          &ZQWiFiAutoSearchDevViewController::onUnfindBtnClicked);

  wifiDevSearchResultStatusBgView = new QWidget(this);
  wifiDevSearchResultStatusBgView->setObjectName("wifiDevSearchResultStatusBgView");
  wifiDevSearchResultStatusImg = new QLabel(wifiDevSearchResultStatusBgView);
  wifiDevSearchResultStatusImg->setObjectName("wifiDevSearchResultStatusImg");
  wifiDevSearchResultStatusImg->setAlignment(Qt::AlignCenter);
  // Not attached to the status label yet; applyLook does that when the look calls for the
  // animation. The list's indicator asks for a movie of its own below, since the two are sized,
  // started and stopped separately.
  loadingMovie = wifiMovie("loading_wifi", this);
  wifiDevSearchResultStatusTitle =
      wifiSearchLabel(wifiDevSearchResultStatusBgView, "wifiDevSearchResultStatusTitle", 15,
                      ZQKitStyle::hex(ZQKitPalette::kText), true);
  wifiDevSearchResultStatusTitle->setAlignment(Qt::AlignCenter);
  wifiDevSearchResultStatusTitle->setText(localizedText("搜索设备中..."));
  wifiDevSearchResultStatusSubTitle =
      wifiSearchLabel(wifiDevSearchResultStatusBgView, "wifiDevSearchResultStatusSubTitle", 15,
                      ZQKitStyle::hex(ZQKitPalette::kSecondaryText));
  wifiDevSearchResultStatusSubTitle->setAlignment(Qt::AlignCenter);
  wifiDevSearchResultStatusSubTitle->setWordWrap(true);
  wifiDevSearchResultStatusRetryBtn =
      new QPushButton(localizedText("重试"), wifiDevSearchResultStatusBgView);
  wifiDevSearchResultStatusRetryBtn->setObjectName("wifiDevSearchResultStatusRetryBtn");
  zqWiFiOutlinedButton(wifiDevSearchResultStatusRetryBtn, 16);
  connect(wifiDevSearchResultStatusRetryBtn, &QPushButton::clicked, this,
          &ZQWiFiAutoSearchDevViewController::onRetryBtnClicked);

  wifiDevSearchResultTableBgView = new QWidget(this);
  wifiDevSearchResultTableBgView->setObjectName("wifiDevSearchResultTableBgView");
  wifiDevSearchResultTableLoadingImg = new QLabel(wifiDevSearchResultTableBgView);
  wifiDevSearchResultTableLoadingImg->setObjectName("wifiDevSearchResultTableLoadingImg");
  wifiDevSearchResultTableLoadingImg->setMovie(wifiMovie("loading_wifi", this));
  wifiDevSearchResultTableTitile =
      wifiSearchLabel(wifiDevSearchResultTableBgView, "wifiDevSearchResultTableTitile", 15,
                      ZQKitStyle::hex(ZQKitPalette::kHint));
  wifiDevSearchResultTableTitile->setText(localizedText("设备列表"));
  wifiDevSearchResultTableView = new platform::ui::TableView(wifiDevSearchResultTableBgView);
  wifiDevSearchResultTableView->setObjectName("wifiDevSearchResultTableView");
  zqSetRole(wifiDevSearchResultTableView, "ground");
  wifiDevSearchResultTableView->setSeparatorInset(QMargins(20, 0, 0, 0));
  wifiDevSearchResultTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  wifiDevSearchResultTableView->setTableFooterView(new QWidget);
  // The name has to match the one used in cellForRowAtIndexPath, or the table could not find this
  // factory when a cell is asked for.
  wifiDevSearchResultTableView->registerCell("WiFiAutoSearchDevViewCell", [] {
    return new ZQAutoSearchTableViewCell("WiFiAutoSearchDevViewCell");
  });
  wifiDevSearchResultTableView->setDataSource(this);
  wifiDevSearchResultTableView->setDelegate(this);
  // Brings the new views in line with the model at once, so that areas which should be hidden do
  // not show before the first change is reported.
  applyLook();
}

// Runs at each appearance, so returning from a page pushed on top starts discovery again after
// viewDidDisappear stopped it. The look is applied after the start, so that it shows the state the
// start has led to.
void ZQWiFiAutoSearchDevViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  setFrameWithIsLand(platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(window())));
  model_->startDiscoveryWiFiDevice();
  applyLook();
}

void ZQWiFiAutoSearchDevViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  model_->stopDiscoveryWiFiDevice();
}

void ZQWiFiAutoSearchDevViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // Layout can run before initViews; the add area is the first of the page's own areas to be made
  // there.
  if (wifiDevSearchResultAddBgView)
    setFrameWithIsLand(platform::ui::ScreenMetrics::isLandscape(
        platform::ui::ScreenMetrics::statusBarOrientation(window())));
}

// Recomputes the frames from the current width and height, then fits the pictures to the new
// boxes. The order matters: the picture sizes are read back from labels that must already have
// been placed.
void ZQWiFiAutoSearchDevViewController::setFrameWithIsLand(bool land) {
  isLandSpace_ = land;
  ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  m.isLand = land;
  layout_ = ZQWiFiAutoSearchLayout::compute(m, width(), height());
  const auto &l = layout_;
  navigationBar()->setMetrics(qRound(l.barHeight), qRound(l.barSide), qRound(l.barSide));
  navigationBar()->setGeometry(0, 0, width(), qRound(l.barHeight));
  zqWiFiPlaceCloseCross(navRightBarBtn, navigationBar(), qRound(l.barSide));
  zqWiFiPlace(wifiDevSearchResultAddBgView, l.addArea, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultAddBtn, l.addButton, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultUnfindDevBtn, l.unfindButton, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultStatusBgView, l.statusArea, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultStatusImg, l.statusImage, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultStatusTitle, l.statusTitle, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultStatusSubTitle, l.statusSubTitle, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultStatusRetryBtn, l.retryButton, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultTableBgView, l.listArea, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultTableLoadingImg, l.indicator, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultTableTitile, l.listTitle, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(wifiDevSearchResultTableView, l.table, ZQWiFiRounding::OriginAndSize);
  // The pictures keep their shape inside their frames.
  const QSize statusBox = wifiDevSearchResultStatusImg->size();
  // 220 by 180 gives the proportions to keep. In a box of 110 by 110 the width is the limit, so
  // the movie is drawn at 110 by 90.
  loadingMovie->setScaledSize(QSize(220, 180).scaled(statusBox, Qt::KeepAspectRatio));
  const QPixmap failed = zqWiFiPicture("failed_to_load", QSize());
  // Kept in a member so that applyLook can show the failure picture without scaling it again. It
  // starts from the full picture at each layout, so quality is not lost over several rotations.
  failedPicture_ = failed.scaled(statusBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (QMovie *spin = wifiDevSearchResultTableLoadingImg->movie())
    spin->setScaledSize(
        QSize(220, 180).scaled(wifiDevSearchResultTableLoadingImg->size(), Qt::KeepAspectRatio));
  // Setting a pixmap on a QLabel removes its movie, so this is done only when the failure picture
  // is the one showing. Without the check, a layout during a search would end the animation.
  if (!wifiDevSearchResultStatusImg->movie() && !failedPicture_.isNull())
    wifiDevSearchResultStatusImg->setPixmap(failedPicture_);
  // The status area lies above the list area.
  wifiDevSearchResultStatusBgView->raise();
  // Raised last, so that the bar also stays above the status area raised just before.
  navigationBar()->raise();
}

// Can be called at any time and as often as needed: it reads the whole look from the model and
// sets each part from it, with no memory of the look before.
void ZQWiFiAutoSearchDevViewController::applyLook() {
  if (!wifiDevSearchResultStatusBgView || !model_) return;
  const auto look = model_->look();
  wifiDevSearchResultStatusBgView->setVisible(look.statusShown);
  if (look.statusFailedPicture) {
    // The movie is stopped and detached before the still picture goes in. The page, not the label,
    // is its parent, so it survives and can be attached again on a retry.
    loadingMovie->stop();
    wifiDevSearchResultStatusImg->setMovie(nullptr);
    wifiDevSearchResultStatusImg->setPixmap(failedPicture_);
  } else if (wifiDevSearchResultStatusImg->movie() != loadingMovie) {
    // Reached only when the label shows something else, so a repeated call with the same look does
    // not attach the movie anew.
    wifiDevSearchResultStatusImg->setMovie(loadingMovie);
  }
  // Starting a movie that is already running does nothing in Qt, so repeated calls do not jump
  // back to the first frame.
  if (look.statusShown && !look.statusFailedPicture) loadingMovie->start();
  // Listing keeps the status texts it had.
  if (look.statusShown) {
    wifiDevSearchResultStatusTitle->setText(QString::fromStdString(look.statusTitle));
    wifiDevSearchResultStatusSubTitle->setText(QString::fromStdString(look.statusSubTitle));
  }
  wifiDevSearchResultStatusRetryBtn->setVisible(look.retryShown);
  wifiDevSearchResultTableBgView->setVisible(look.listAreaShown);
  wifiDevSearchResultTableTitile->setVisible(look.listTitleShown);
  wifiDevSearchResultTableLoadingImg->setVisible(look.indicatorSpinning);
  // A hidden indicator is also stopped, so it does not go on producing frames that nobody sees.
  if (QMovie *spin = wifiDevSearchResultTableLoadingImg->movie())
    look.indicatorSpinning ? spin->start() : spin->stop();
  wifiDevSearchResultAddBgView->setVisible(look.addAreaShown);
  wifiDevSearchResultAddBtn->setEnabled(look.addEnabled);
  // This has a second effect: gestureRecognizerShouldBegin reads the left button's hidden state,
  // so hiding it also blocks the swipe back.
  navLeftBarBtn->setVisible(look.barButtonsShown);
  navRightBarBtn->setVisible(look.barButtonsShown);
}

int ZQWiFiAutoSearchDevViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(model_->wifiDevSearchResult().size());
}

// Cells are reused, so what an earlier row left behind has to be reset before this row's device is
// filled in. The name, the selection and the click handler are set only when the row lies inside
// the result list.
platform::ui::TableViewCell *ZQWiFiAutoSearchDevViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQAutoSearchTableViewCell *>(
      table->dequeueReusableCell("WiFiAutoSearchDevViewCell"));
  cell->deviceImageViewWidth = 30;
  cell->deviceNameLeft = 8;
  // Cleared first, so that a tick from the cell's former device does not remain; the device's own
  // state is set further down.
  cell->selectButton->setChecked(false);
  const auto &list = model_->wifiDevSearchResult();
  const size_t row = static_cast<size_t>(indexPath.row);
  if (row < list.size()) {
    cell->deviceIPLabel->clear();
    cell->deviceAddResult->clear();
    cell->deviceAddError->clear();
    // Present exactly once on a reused cell.
    cell->selectButton->disconnect(this);
    // The row is read from the cell at the time of the click and not captured here, because the
    // cell may have moved to another row by then.
    connect(cell->selectButton, &QPushButton::clicked, this,
            [this, cell] { onSearchResultCellClicked(cell->indexPath().row); });
    cell->deviceInfoBean = list[row];
    // The label named for the IP address carries the device name on this page.
    cell->deviceIPLabel->setText(QString::fromStdString(list[row]->deviceName));
    cell->selectButton->setChecked(list[row]->isSelected);
  }
  // Comes last, since the widths and texts set above go into the cell's layout.
  cell->relayout();
  return cell;
}

void ZQWiFiAutoSearchDevViewController::onSearchResultCellClicked(int row) {
  // Checked before the cast: -1 as a size_t would become the largest possible index.
  if (row < 0) return;
  model_->onSearchResultCellClicked(static_cast<size_t>(row));
  // The click changes the model, not the cell; the reload then makes each cell take its tick from
  // isSelected again.
  wifiDevSearchResultTableView->reloadData();
}

// Only passes the press on. Whatever follows comes back through the callbacks set in initData,
// such as a new look, the question about a local device or the finished page.
void ZQWiFiAutoSearchDevViewController::onAddBtnClicked() { model_->onAddBtnClicked(); }

void ZQWiFiAutoSearchDevViewController::onRetryBtnClicked() { model_->onRetryBtnClicked(); }

// Goes back one screen, unlike the close button, which asks first and then returns to the
// add-device menu.
void ZQWiFiAutoSearchDevViewController::onBackBtnClicked() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQWiFiAutoSearchDevViewController::onClosedBtnClicked() {
  // The alert and its connection are made once and used again. Connecting on each press would make
  // a single confirmation run the handler several times.
  if (!closeAlert) {
    closeAlert = new ZQAlertController(this);
    closeAlert->setObjectName("closeAlert");
    closeAlert->setText(localizedText("确认结束配置操作？"));
    closeAlert->addButton(localizedText("取消"), QMessageBox::RejectRole);
    QPushButton *confirm = closeAlert->addButton(localizedText("确认"), QMessageBox::AcceptRole);
    QPointer<ZQWiFiAutoSearchDevViewController> self(this);
    // Both buttons arrive here, and only the confirming one goes on. The navigation controller and
    // the menu are looked up at that moment, not when the alert was made; if there is no menu on
    // the stack, the page stays where it is.
    connect(closeAlert, &QMessageBox::buttonClicked, this, [self, confirm](QAbstractButton *b) {
      if (!self || b != confirm) return;
      platform::ui::NavigationController *nav = self->navigationController();
      if (platform::ui::ViewController *menu = wifiSearchAddMenu(nav))
        nav->popToViewController(menu, true);
    });
  }
  // open() returns at once and does not wait for the answer, so the leaving happens in the handler
  // above.
  closeAlert->open();
}

void ZQWiFiAutoSearchDevViewController::onUnfindBtnClicked() {
  // The answers for a failed automatic add.
  platform::ui::ViewController *question =
      ZQOpen(ZQWifiQuestionInput{ZQWifiQuestion::AutoAddFailed});
  // ZQOpen can give null, in which case the press has no effect.
  if (!question) return;
  presentViewController(question, true);
}

void ZQWiFiAutoSearchDevViewController::askAddAsLocal(std::function<void(bool)> answer) {
  // A new alert is made for each question, because its connection holds that question's own answer
  // function. Deleting the old alert removes its connection, so an earlier answer cannot be called
  // from the new one.
  delete boundElsewhereAlert;
  boundElsewhereAlert = new ZQAlertController(this);
  boundElsewhereAlert->setObjectName("boundElsewhereAlert");
  boundElsewhereAlert->setWindowTitle(localizedText("添加失败"));
  boundElsewhereAlert->setText(localizedText("该设备已被其他账号绑定，是否添加为本地设备？"));
  boundElsewhereAlert->addButton(localizedText("取消"), QMessageBox::RejectRole);
  QPushButton *add =
      boundElsewhereAlert->addButton(localizedText("去添加"), QMessageBox::AcceptRole);
  // The answer is true only for the adding button; any other button gives false. The function is
  // captured by value, because this method returns while the alert is still open.
  connect(boundElsewhereAlert, &QMessageBox::buttonClicked, this,
          [answer, add](QAbstractButton *b) { answer(b == add); });
  boundElsewhereAlert->open();
}

// The device travels to the finished page in the input. Without that page or a navigation
// controller nothing is pushed, and this page stays on show.
void ZQWiFiAutoSearchDevViewController::finished(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  platform::ui::ViewController *done = ZQOpen(ZQWifiAddDeviceInput{device});
  platform::ui::NavigationController *nav = navigationController();
  if (!done || !nav) return;
  nav->pushViewController(done, true);
}

// For the stack's swipe back, the left bar button decides, so the gesture and the button are
// blocked together. isHidden() reports only the button's own hidden state, whereas isVisible()
// would also be false when a parent is not on show.
bool ZQWiFiAutoSearchDevViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  // No swipe back while a device is being added.
  if (gesture && gesture->navigationController() &&
      gesture == gesture->navigationController()->interactivePopGestureRecognizer())
    return navLeftBarBtn && !navLeftBarBtn->isHidden();
  return ZQBaseViewController::gestureRecognizerShouldBegin(gesture);
}
