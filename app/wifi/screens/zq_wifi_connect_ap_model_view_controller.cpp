/*
 * Leads the user through adding a device over the device's own hotspot. Three pages share the area
 * under the bar, notice, loading and failure, and one of them shows at a time. Buttons only report
 * to model_; its answers arrive as updates through the listener set in initData() and are sorted
 * by show() into a page, a toast, a question or the next screen. initData() must run before
 * initViews(), which reads the instruction text from the model and ends by asking for state 0, the
 * notice page.
 */
#include "app/wifi/screens/zq_wifi_connect_ap_model_view_controller.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <algorithm>

#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/wifi_pictures.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

constexpr int kApButtonHeight = 44;
constexpr int kApSideMargin = 30;
// Buttons fill the width between the side margins up to this limit: an area 320 wide gives 260,
// one 390 wide gives 315 instead of 330.
constexpr int kApButtonMaxWidth = 315;

// Empty unless setServices() filled it; initData() then falls back to the app's own services. A
// function-local static is made on first use, so it does not depend on the order in which globals
// are set up.
std::optional<ZQWiFiSetupServices> &apServicesOverride() {
  static std::optional<ZQWiFiSetupServices> services;
  return services;
}

QColor apThemeColour() { return themeColorWithName("navigation.backgroundcolor.portrait"); }

// A null title leaves the button without text. The failure page's button starts that way, as its
// text depends on the state and is set in showUserState().
void styleApButton(QPushButton *button, const char *title) {
  QFont font = button->font();
  font.setPixelSize(ZQKitPalette::kButtonSize);
  button->setFont(font);
  button->setText(title ? localizedText(title) : QString());
  zqWiFiOutlinedButton(button, 16, ZQKitStyle::hex(ZQKitPalette::kWhite));
  button->setCursor(Qt::PointingHandCursor);
}

QTextEdit *apTextView(QWidget *parent, const char *name) {
  auto *view = new QTextEdit(parent);
  view->setObjectName(name);
  view->setReadOnly(true);
  view->setFrameShape(QFrame::NoFrame);
  // Sized to its text: a scroll bar would only narrow the lines.
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The size in the style sheet too: a style sheet resets a font set apart.
  view->setStyleSheet(ZQKitStyle::sheet(
      "QTextEdit { background: transparent; color: $text; font-size: $bodySize; }"));
  return view;
}

void setCentredText(QTextEdit *view, const QString &text) {
  view->setPlainText(text);
  // Alignment is set as the document's default option, from where apTextHeight() copies it for
  // measuring.
  QTextOption option = view->document()->defaultTextOption();
  option.setAlignment(Qt::AlignHCenter);
  view->document()->setDefaultTextOption(option);
}

// The height the text needs at the view's width, measured on a copy laid
// out as the view lays out its own (inside the frame, the view's font).
int apTextHeight(QTextEdit *view, int width) {
  // Applies the style sheet now, so that font() already has the final size. Measuring an
  // unpolished view could use the wrong font and give a height that cuts off the text.
  view->ensurePolished();
  QTextDocument copy;
  copy.setDefaultFont(view->font());
  copy.setDocumentMargin(view->document()->documentMargin());
  copy.setDefaultTextOption(view->document()->defaultTextOption());
  copy.setPlainText(view->toPlainText());
  // Lines wrap inside the frame, so its width comes off on both sides. The lower limit of 1
  // matters because a negative text width means no wrapping at all to QTextDocument.
  copy.setTextWidth(std::max(1, width - 2 * view->frameWidth()));
  // Rounded up and given 2 points to spare, since the view has no scroll bars to reach a last line
  // that is cut off.
  return static_cast<int>(std::ceil(copy.size().height())) + 2 * view->frameWidth() + 2;
}

}  // namespace

ZQWifiConnectApModelViewController::ZQWifiConnectApModelViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQWifiConnectApModelViewController");
}

ZQWifiConnectApModelViewController::~ZQWifiConnectApModelViewController() = default;

// Takes effect for screens that load afterwards; one already loaded keeps its services. Passing
// nullopt returns to the app's own.
void ZQWifiConnectApModelViewController::setServices(std::optional<ZQWiFiSetupServices> services) {
  apServicesOverride() = std::move(services);
}

void ZQWifiConnectApModelViewController::initData() {
  ZQBaseViewController::initData();
  const auto &override = apServicesOverride();
  // The model takes wifiAddInfo as it stands now, so it must be set before the screen loads. It is
  // read back below, so that screen and model start out with the same value.
  model_ = std::make_unique<ZQWifiConnectApModel>(override ? *override : ZQWiFiSetupServices::app(),
                                                  wifiAddInfo);
  wifiAddInfo = model_->wifiAddInfo();
  // The model may report after the screen has been destroyed; the guarded pointer drops such an
  // update.
  QPointer<ZQWifiConnectApModelViewController> self(this);
  model_->setListener([self](const ZQWifiConnectApUpdate &update) {
    if (self) self->show(update);
  });
}

void ZQWifiConnectApModelViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  navigationTitleLabel->setText(localizedText("AP热点添加"));
  leftBarButton = bar->backButton;
  // Removes the button's existing connections to this screen, so that a press runs only
  // onLeftBarButtonClick().
  leftBarButton->disconnect(this);
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarButtonClick(); });
  rightBarButton = zqWiFiCloseCross(bar, "rightBarButton", ZQWiFiCrossLook::Drawn);
  connect(rightBarButton, &QPushButton::clicked, this, [this] { onRightBarButtonClick(); });
  initMainView();
  // Comes last, because the resulting update shows and hides the bar buttons and the pages, which
  // must all exist by then.
  setConnectResult(0);
}

// Builds the three pages as siblings without placing them. Their geometry comes from
// viewDidLayoutSubviews(), their visibility from showWorking() and showUserState().
void ZQWifiConnectApModelViewController::initMainView() {
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBackground));
  setPalette(background);

  connectApLoadingBgView = new QWidget(this);
  connectApLoadingBgView->setObjectName("connectApLoadingBgView");
  connectApLoadingImage = new QLabel(connectApLoadingBgView);
  connectApLoadingImage->setObjectName("connectApLoadingImage");
  connectApLoadingImage->setProperty("imageName", "loading_wifi");
  loadingMovie_ = wifiMovie("loading_wifi", this);
  connectApLoadingImage->setMovie(loadingMovie_);
  // Loads the first frame without starting the movie, so that the layout can read the picture's
  // size.
  loadingMovie_->jumpToFrame(0);

  connectApFailedBgView = new QWidget(this);
  connectApFailedBgView->setObjectName("connectApFailedBgView");
  connectApFailedImageView = new QLabel(connectApFailedBgView);
  connectApFailedImageView->setObjectName("connectApFailedImageView");
  connectApFailedImageView->setAlignment(Qt::AlignCenter);
  connectApFailedImageView->setProperty("imageName", "failed_to_load");
  connectApFailedTitleLabel = new QLabel(localizedText("添加失败"), connectApFailedBgView);
  connectApFailedTitleLabel->setObjectName("connectApFailedTitleLabel");
  connectApFailedTitleLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(connectApFailedTitleLabel, "heading");
  connectApFailedMainReasonView =
      apTextView(connectApFailedBgView, "connectApFailedMainReasonView");
  connectApFailedNextBtn = new QPushButton(connectApFailedBgView);
  connectApFailedNextBtn->setObjectName("connectApFailedNextBtn");
  styleApButton(connectApFailedNextBtn, nullptr);
  connect(connectApFailedNextBtn, &QPushButton::clicked, this,
          [this] { onConnectApFailedNextBtnClick(); });

  connectApNoticeBgView = new QWidget(this);
  connectApNoticeBgView->setObjectName("connectApNoticeBgView");
  connectApNoticeTextView = apTextView(connectApNoticeBgView, "connectApNoticeTextView");
  // The instruction is read from the model once, here; later layouts only measure it again.
  setCentredText(connectApNoticeTextView, QString::fromStdString(model_->instructionText()));
  connectApNoticeUnfindLab = new QLabel(localizedText("找不到设备热点？"), connectApNoticeBgView);
  connectApNoticeUnfindLab->setObjectName("connectApNoticeUnfindLab");
  connectApNoticeUnfindLab->setAlignment(Qt::AlignCenter);
  QPalette hint = connectApNoticeUnfindLab->palette();
  hint.setColor(QPalette::WindowText, apThemeColour());
  connectApNoticeUnfindLab->setPalette(hint);
  connectApNoticeUnfindLab->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter() watches for the mouse release.
  connectApNoticeUnfindLab->installEventFilter(this);
  connectApNoticeGoSettingBtn = new QPushButton(connectApNoticeBgView);
  connectApNoticeGoSettingBtn->setObjectName("connectApNoticeGoSettingBtn");
  styleApButton(connectApNoticeGoSettingBtn, "前往系统设置");
  connect(connectApNoticeGoSettingBtn, &QPushButton::clicked, this,
          [this] { onConnectApNoticeGoSettingBtnClick(); });
  connectApNoticeNextBtn = new QPushButton(connectApNoticeBgView);
  connectApNoticeNextBtn->setObjectName("connectApNoticeNextBtn");
  styleApButton(connectApNoticeNextBtn, "连接成功，下一步");
  connect(connectApNoticeNextBtn, &QPushButton::clicked, this,
          [this] { onConnectApNoticeNextBtnClick(); });
}

// Makes the "找不到设备热点？" label act as a link. A left button release on it is consumed; all other
// events take the base class's way.
bool ZQWifiConnectApModelViewController::eventFilter(QObject *watched, QEvent *event) {
  if (watched == connectApNoticeUnfindLab && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    onUnfindLabClicked();
    return true;
  }
  return ZQBaseViewController::eventFilter(watched, event);
}

// The window may have been turned while another screen covered this one, so the orientation is
// read again on each appearance.
void ZQWifiConnectApModelViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setFrameWithIsLand(isLandSpace);
}

// Works out the bar's height and the side insets for the orientation. It moves no page itself: the
// values are stored for viewDidLayoutSubviews() and handed to the bar.
void ZQWifiConnectApModelViewController::setFrameWithIsLand(bool isLand) {
  std::optional<std::pair<int, int>> mode;
  if (auto size = ScreenMetrics::modePixelSize()) mode = std::pair{size->width(), size->height()};
  // A screen without a current mode counts as landscape and not notched.
  const bool notched = ZQNavigationBarMetrics::isNotchedScreen(mode);
  const auto orientation = !mode || isLand ? platform::ui::Orientation::LandscapeRight
                                           : platform::ui::Orientation::Portrait;
  const auto metrics =
      ZQNavigationBarMetrics::forOrientation(static_cast<int>(orientation), notched);
  // Without metrics for this orientation the bar gets a height of 64 and no side insets.
  navigationHeight = metrics ? metrics->height : 64;
  leftBarButtonLeft = rightBarButtonRight = metrics ? metrics->sideInset : 0;
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(navigationHeight, leftBarButtonLeft, rightBarButtonRight);
}

// Scales a height of 110 from a screen 667 long, with a ceiling of 165. A longer side of 844 gives
// 844 / 667 * 110 = 139 after rounding down; from a ratio of 1.5 on, the result stays at 165.
int ZQWifiConnectApModelViewController::minimumReasonHeight(double longerSide) {
  const double ratio = longerSide / 667.0;
  return ratio > 1.5 ? 165 : static_cast<int>(ratio * 110);
}

// Stores the height the reason would like to have, which is its text's height but at least the
// minimum for the window size. layoutFailure() may still cut it to the space above the button. The
// layout pass at the end applies the new value.
void ZQWifiConnectApModelViewController::updateConnectApFailedMainReasonView(const QString &text) {
  setCentredText(connectApFailedMainReasonView, text);
  // A view with no usable width yet is measured at the width the layout will give it, the screen
  // less both margins.
  const int width = connectApFailedMainReasonView->width() > 1
                        ? connectApFailedMainReasonView->width()
                        : std::max(1, this->width() - 2 * kApSideMargin);
  const QSize window = this->window() ? this->window()->size() : size();
  const int longer = std::max(window.width(), window.height());
  connectApFailedMainReasonViewHeight =
      std::max(apTextHeight(connectApFailedMainReasonView, width), minimumReasonHeight(longer));
  viewDidLayoutSubviews();
}

// Brings the orientation up to date, lets the base class lay out, and then places all three pages,
// hidden ones included, so that showing a page needs no layout of its own.
void ZQWifiConnectApModelViewController::viewDidLayoutSubviews() {
  if (connectApNoticeBgView) {
    const bool land = zqWiFiScreenMetrics(this).isLand;
    // Rotation is noticed here, as is a bar whose height differs from the stored one. This has to
    // come before the base class's layout and contentTop(), and before the pages, which choose
    // their gaps by isLandSpace.
    if (land != isLandSpace || !navigationBar() ||
        navigationBar()->barHeight() != navigationHeight) {
      isLandSpace = land;
      setFrameWithIsLand(isLandSpace);
    }
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  // A pass that comes before initMainView() has no pages to place.
  if (!connectApNoticeBgView) return;
  ZQBaseNavigationBar *bar = navigationBar();
  zqWiFiPlaceCloseCross(rightBarButton, bar, rightBarButtonRight);
  const int top = contentTop();
  const QRect area(leftBarButtonLeft, top,
                   std::max(0, width() - leftBarButtonLeft - rightBarButtonRight),
                   std::max(0, height() - top));
  connectApLoadingBgView->setGeometry(area);
  // Falls back to 120 by 120 when the movie has no frame to measure.
  const QSize gif = loadingMovie_->currentImage().size().isEmpty()
                        ? QSize(120, 120)
                        : loadingMovie_->currentImage().size();
  // Centred, then lifted by 40 but never above the top. In an area 700 high a picture of 120 lands
  // at (700 - 120) / 2 - 40 = 250.
  connectApLoadingImage->setGeometry((area.width() - gif.width()) / 2,
                                     std::max(0, (area.height() - gif.height()) / 2 - 40),
                                     gif.width(), gif.height());
  layoutNotice(area);
  layoutFailure(area);
}

// Stacks the text and the link from the top and the two buttons from the bottom. In portrait, with
// an area 700 high and a text of 200, the link is at 40 + 200 + 8 = 248, the next button at 700 -
// 40 - 44 = 616 and the settings button at 616 - 16 - 44 = 556.
void ZQWifiConnectApModelViewController::layoutNotice(const QRect &area) {
  connectApNoticeBgView->setGeometry(area);
  const int textWidth = std::max(1, area.width() - 2 * kApSideMargin);
  const int gap = isLandSpace ? 16 : 40;
  const int textHeight = apTextHeight(connectApNoticeTextView, textWidth);
  connectApNoticeTextView->setGeometry(kApSideMargin, gap, textWidth, textHeight);
  connectApNoticeUnfindLab->setGeometry(kApSideMargin, gap + textHeight + 8, textWidth, 22);
  const int buttonWidth = std::min(kApButtonMaxWidth, textWidth);
  const int x = (area.width() - buttonWidth) / 2;
  // The first value keeps the lower button clear of the text and the link when the area is short.
  const int nextTop = std::max(gap + textHeight + 40, area.height() - gap - kApButtonHeight);
  connectApNoticeNextBtn->setGeometry(x, nextTop, buttonWidth, kApButtonHeight);
  connectApNoticeGoSettingBtn->setGeometry(x, nextTop - 16 - kApButtonHeight, buttonWidth,
                                           kApButtonHeight);
}

// Picture, title and reason follow one another from the top, and the reason gets at most what is
// left above the button. In portrait the picture is at 40, the title at 40 + 88 + 12 = 140 and the
// reason at 140 + 26 + 8 = 174; in landscape these are 10, 70 and 98.
void ZQWifiConnectApModelViewController::layoutFailure(const QRect &area) {
  connectApFailedBgView->setGeometry(area);
  const int width = std::max(1, area.width() - 2 * kApSideMargin);
  // Landscape leaves little height: a smaller picture, closer together.
  const int gap = isLandSpace ? 10 : 40;
  const int picture = isLandSpace ? 56 : 88;
  // Scaled again on each layout, because the size changes with the orientation.
  connectApFailedImageView->setPixmap(
      zqWiFiPicture("failed_to_load", QSize())
          .scaled(picture, picture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  connectApFailedImageView->setGeometry(kApSideMargin, gap, width, picture);
  const int titleTop = gap + picture + (isLandSpace ? 4 : 12);
  connectApFailedTitleLabel->setGeometry(kApSideMargin, titleTop, width, 26);
  const int reasonTop = titleTop + 26 + (isLandSpace ? 2 : 8);
  const int buttonTop = area.height() - gap - kApButtonHeight;
  const int reasonHeight =
      std::max(0, std::min(connectApFailedMainReasonViewHeight, buttonTop - 8 - reasonTop));
  connectApFailedMainReasonView->setGeometry(kApSideMargin, reasonTop, width, reasonHeight);
  const int buttonWidth = std::min(kApButtonMaxWidth, width);
  connectApFailedNextBtn->setGeometry((area.width() - buttonWidth) / 2,
                                      std::max(reasonTop + reasonHeight + 8, buttonTop),
                                      buttonWidth, kApButtonHeight);
}

// Uses the back button as the sign of a running step, as showWorking() hides it and
// showUserState() brings it back. isHidden() is true only for a button hidden explicitly, not for
// one whose screen is merely covered.
bool ZQWifiConnectApModelViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  // No swipe back while a step runs.
  if (leftBarButton && leftBarButton->isHidden()) return false;
  return ZQBaseViewController::gestureRecognizerShouldBegin(gesture);
}

// ------------------------------------------------------------------ states

void ZQWifiConnectApModelViewController::setConnectResult(int64_t state) {
  model_->setConnectResult(state);
}

// The one entry for everything the model reports. A new kind of update needs a case here, or it is
// dropped without a trace.
void ZQWifiConnectApModelViewController::show(const ZQWifiConnectApUpdate &update) {
  using Kind = ZQWifiConnectApUpdate::Kind;
  switch (update.kind) {
    case Kind::Working: showWorking(); break;
    case Kind::State: showUserState(update.state, QString::fromStdString(update.reason)); break;
    case Kind::AskLocalAdd: askLocalAdd(QString::fromStdString(update.reason)); break;
    case Kind::Finish: finish(update); break;
  }
}

// Hides both bar buttons, so the user cannot leave from the bar while a step runs. They come back
// in showUserState(), for any state but 2.
void ZQWifiConnectApModelViewController::showWorking() {
  leftBarButton->hide();
  rightBarButton->hide();
  connectApLoadingBgView->show();
  loadingMovie_->start();
  connectApNoticeBgView->hide();
  connectApFailedBgView->hide();
}

void ZQWifiConnectApModelViewController::showUserState(int64_t state, const QString &reason) {
  // State 2 is only a message: the toast appears and the page, the bar buttons and the movie stay
  // as they are.
  if (state == 2) {
    QMTKToast::showErrorWithText(reason.toStdString());
    return;
  }
  leftBarButton->show();
  rightBarButton->show();
  // Stopped along with hiding its page, so that the movie does not go on running unseen.
  loadingMovie_->stop();
  connectApLoadingBgView->hide();
  if (state == 0) {
    connectApNoticeBgView->show();
    connectApFailedBgView->hide();
    return;
  }
  connectApNoticeBgView->hide();
  connectApFailedBgView->show();
  // All states other than 0 and 2 end up on the failure page. State 6 offers to end the adding,
  // the others to try again; what the press then does is decided by the model's
  // failedNextButton().
  connectApFailedNextBtn->setText(localizedText(state == 6 ? "结束添加" : "重试"));
  // Called after the page is shown, and ends with a layout pass for the new text.
  updateConnectApFailedMainReasonView(reason);
}

// The question has a fixed text, so the reason in the update is not used. The step waits for the
// user, and the choice goes back to the model through answerLocalAdd().
void ZQWifiConnectApModelViewController::askLocalAdd(const QString &) {
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("localAddAlert");
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setWindowTitle(localizedText("添加失败"));
  alert->setText(localizedText("添加失败"));
  alert->setInformativeText(localizedText("该设备已被其他账号绑定，是否添加为本地设备？"));
  QAbstractButton *cancel = alert->addButton(localizedText("取消"), QMessageBox::RejectRole);
  QAbstractButton *add = alert->addButton(localizedText("去添加"), QMessageBox::AcceptRole);
  alert->setDefaultButton(static_cast<QPushButton *>(add));
  QPointer<ZQWifiConnectApModelViewController> self(this);
  // Compares the pressed button itself, so each of the two choices gives the model one definite
  // answer.
  connect(alert, &QMessageBox::buttonClicked, this, [self, cancel, add](QAbstractButton *b) {
    if (!self) return;
    if (b == add) self->model_->answerLocalAdd(true);
    if (b == cancel) self->model_->answerLocalAdd(false);
  });
  localAddAlert_ = alert;
  alert->open();
}

// Moves on to the next screen with the device from the update. Nothing happens when no such screen
// can be opened.
void ZQWifiConnectApModelViewController::finish(const ZQWifiConnectApUpdate &update) {
  platform::ui::ViewController *next = ZQOpen(ZQWifiAddDeviceInput{update.device});
  if (!next) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(next, true);
  else
    next->deleteLater();
}

// ------------------------------------------------------------------ actions

void ZQWifiConnectApModelViewController::onLeftBarButtonClick() {
  // The model hears about it before the pop starts, while the screen and its listener are still
  // there.
  model_->leaving();
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// Asks before giving up the whole process. Only "确认" leads to stopAddDevice(); "取消" just closes
// the alert and leaves the current page alone.
void ZQWifiConnectApModelViewController::onRightBarButtonClick() {
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("stopAddAlert");
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setWindowTitle(localizedText("确认结束配置操作？"));
  alert->setText(localizedText("确认结束配置操作？"));
  alert->addButton(localizedText("取消"), QMessageBox::RejectRole);
  QAbstractButton *confirm = alert->addButton(localizedText("确认"), QMessageBox::AcceptRole);
  alert->setDefaultButton(static_cast<QPushButton *>(confirm));
  QPointer<ZQWifiConnectApModelViewController> self(this);
  connect(alert, &QMessageBox::buttonClicked, this, [self, confirm](QAbstractButton *b) {
    if (self && b == confirm) self->stopAddDevice();
  });
  alert->open();
}

void ZQWifiConnectApModelViewController::onConnectApNoticeGoSettingBtnClick() {
  ZQWiFiSystemSettings::openWiFiSettingsOrSayHow();
}

void ZQWifiConnectApModelViewController::onConnectApNoticeNextBtnClick() {
  // The outcome is not returned here; it arrives as updates through show().
  model_->checkCurrentWifi();
}

// The model answers true when the press means the end of the adding, and only then does the screen
// leave. Otherwise the screen does nothing more itself and waits for the model's next update.
void ZQWifiConnectApModelViewController::onConnectApFailedNextBtnClick() {
  if (model_->failedNextButton()) stopAddDevice();
}

void ZQWifiConnectApModelViewController::onUnfindLabClicked() {
  platform::ui::ViewController *question = ZQOpen(ZQWifiQuestionInput{ZQWifiQuestion::UnfoundWiFi});
  if (!question) return;
  // Presented over this screen rather than pushed, so the navigation stack stays as it is and the
  // user comes back to the same page.
  presentViewController(question, true);
}

// Goes back to the device type screen further down the stack, skipping the steps in between. If
// there is no navigation controller or no such screen on the stack, this screen stays.
void ZQWifiConnectApModelViewController::stopAddDevice() {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  for (platform::ui::ViewController *screen : nav->viewControllers())
    if (dynamic_cast<ZQAddDeviceTypeChooseViewController *>(screen))
      nav->popToViewController(screen, true);
}

// Makes the screen available by name. The factory gives it no parent, so whoever asks for it takes
// it over.
void registerWifiConnectApScreen() {
  platform::ui::ScreenRegistry::add("ZQWifiConnectApModelViewController",
                                    [] { return new ZQWifiConnectApModelViewController; });
}
