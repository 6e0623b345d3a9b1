/*
 * Turns what the user types and clicks into calls on model_ and shows what comes back. The edit,
 * type, reveal and start handlers each hand the action to the model and then call refresh(), which
 * rewrites the widgets from the model's look and lays the screen out again. initData() has to run
 * first because it makes model_, then initViews(), whose widgets initListener() connects, and
 * loadData() last. Leaving goes through popToOptionViewController(), while viewDidDisappear() ends
 * a running burst however the screen went away.
 */
#include "app/wifi/screens/zq_wifi_configuration_view_controller.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QHBoxLayout>
#include <cmath>

#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/zq_wifi_password_cache.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kConfigRowHeight = 50;
constexpr int kConfigButtonHeight = 50;
constexpr int kConfigAnimationSide = 180;
// Identifier of the screen that popToOptionViewController() looks for on the navigation stack.
constexpr const char *kOptionScreen = "ZQOptionViewController";

QString configText(const char *key) { return localizedText(key); }

// The model keeps its texts as UTF-8, the counterpart of toStdString() in textEdited(). A
// comparison of field and model must go through this, or a Chinese network name would look changed
// on each refresh.
QString utf8(const std::string &text) { return QString::fromUtf8(text.data(), text.size()); }

}  // namespace

// One set shared by all screens of this class. It is read in initData(), so a replacement must be
// in place before a screen loads; a screen already loaded keeps the model it was built with.
ZQWiFiConfigurationViewController::Services &ZQWiFiConfigurationViewController::services() {
  static Services s;
  return s;
}

ZQWiFiConfigurationViewController::ZQWiFiConfigurationViewController(QWidget *parent)
    : ZQBaseViewController(parent) {}

ZQWiFiConfigurationViewController::~ZQWiFiConfigurationViewController() = default;

void ZQWiFiConfigurationViewController::initData() {
  ZQBaseViewController::initData();
  const Services &s = services();
  model_ = std::make_unique<ZQWiFiConfigurationModel>(
      s.cache ? *s.cache : ZQWiFiPasswordCache::shared(), s.sinkFactory);
  imageArray.clear();
}

// Makes an empty row with a title of fixed width, so that the inputs of all three rows start at
// the same x. The caller appends its own widget to the row's layout. The style is bound to the
// row's object name, which keeps the bottom border off the title and the input inside it.
QWidget *ZQWiFiConfigurationViewController::addRow(const char *objectName, const char *titleKey) {
  auto *row = new QWidget(this);
  row->setObjectName(objectName);
  row->setAttribute(Qt::WA_StyledBackground);
  row->setStyleSheet(
      ZQKitStyle::sheet("#%1 { background: $white; border-bottom: 1px solid $lineLight; }")
          .arg(objectName));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(15, 0, 15, 0);
  layout->setSpacing(10);
  auto *title = new QLabel(configText(titleKey), row);
  title->setObjectName(QString(objectName) + "Title");
  zqSetRole(title, "listBody");
  title->setFixedWidth(90);
  layout->addWidget(title);
  return row;
}

void ZQWiFiConfigurationViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar();
  navigationTitleLabel->setText(configText("Wi-Fi配置"));
  // A QWidget subclass does not paint a style sheet background by itself; this attribute makes it
  // do so.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQWiFiConfigurationViewController { background: $groundLight; }"
                        "QLineEdit { border: none; background: transparent; font-size: $bodySize;"
                        " color: $listText; }"
                        "QLineEdit:disabled { color: $disabledText; }"));

  nameRow_ = addRow("nameRow", "Wi-Fi名称");
  WFNameTextField = new QLineEdit(nameRow_);
  WFNameTextField->setObjectName("WFNameTextField");
  WFNameTextField->setPlaceholderText(configText("请输入Wi-Fi名称"));
  nameRow_->layout()->addWidget(WFNameTextField);

  typeRow_ = addRow("typeRow", "加密类型");
  passwordTypeLabel = new QLabel(configText("WPA/WPA2"), typeRow_);
  passwordTypeLabel->setObjectName("passwordTypeLabel");
  zqSetRole(passwordTypeLabel, "listBody");
  // Level with the line edits' text.
  passwordTypeLabel->setContentsMargins(2, 0, 0, 0);
  // The cast holds because addRow() gives each row a QHBoxLayout. The box layout is needed for the
  // stretch below, which pushes the chevron to the right edge.
  auto *typeLayout = static_cast<QHBoxLayout *>(typeRow_->layout());
  typeLayout->addWidget(passwordTypeLabel, 1);
  auto *chevron = new QLabel(typeRow_);
  chevron->setPixmap(zqWiFiPicture("箭头右", QSize(16, 16)));
  typeLayout->addWidget(chevron);
  // The whole row opens the sheet.
  typeButton = new QPushButton(typeRow_);
  // The button is left out of the row's layout, so viewDidLayoutSubviews() has to size it over the
  // label and the chevron.
  typeButton->setObjectName("typeButton");
  typeButton->setFlat(true);
  zqSetRole(typeButton, "plainButton");

  passwordRow_ = addRow("passwordRow", "Wi-Fi密码");
  WFPasswordTextField = new QLineEdit(passwordRow_);
  WFPasswordTextField->setObjectName("WFPasswordTextField");
  WFPasswordTextField->setPlaceholderText(configText("请输入Wi-Fi密码"));
  WFPasswordTextField->setEchoMode(QLineEdit::Password);
  passwordRow_->layout()->addWidget(WFPasswordTextField);
  showButton = new QPushButton(passwordRow_);
  showButton->setObjectName("showButton");
  showButton->setCheckable(true);
  showButton->setFixedSize(30, 30);
  showButton->setIconSize(QSize(24, 24));
  zqSetRole(showButton, "plainButton");
  passwordRow_->layout()->addWidget(showButton);

  stopStateView = new QWidget(this);
  stopStateView->setObjectName("stopStateView");
  stopTipLabel_ =
      new QLabel(configText("请将设备恢复出厂设置，待设备进入配置状态后，输入电脑当前连接"
                            "的Wi-Fi名称和密码，点击开始配置。"),
                 stopStateView);
  stopTipLabel_->setObjectName("stopTipLabel");
  stopTipLabel_->setWordWrap(true);
  zqSetRole(stopTipLabel_, "tipHint");

  startStateView = new QWidget(this);
  startStateView->setObjectName("startStateView");
  wiFiAnimationImageView = new QLabel(startStateView);
  wiFiAnimationImageView->setObjectName("wiFiAnimationImageView");
  // Lets the picture follow the label, which gets less than kConfigAnimationSide when the space is
  // short.
  wiFiAnimationImageView->setScaledContents(true);
  startTipLabel_ =
      new QLabel(configText("正在配置，请将电脑靠近设备，等待设备的语音提示"), startStateView);
  startTipLabel_->setObjectName("startTipLabel");
  startTipLabel_->setWordWrap(true);
  startTipLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  zqSetRole(startTipLabel_, "tipHint");
  animationTimer = new QTimer(this);
  // 1650 ms over 25 frames gives 66 ms a frame.
  animationTimer->setInterval(
      static_cast<int>(std::lround(double(kAnimationMilliseconds) / kAnimationFrames)));
  connect(animationTimer, &QTimer::timeout, this, [this] {
    // Also guards the modulo below against an empty list. With 25 frames, frame 24 is followed by
    // (24 + 1) % 25 = 0.
    if (imageArray.empty()) return;
    frame_ = (frame_ + 1) % static_cast<int>(imageArray.size());
    wiFiAnimationImageView->setPixmap(imageArray[static_cast<size_t>(frame_)]);
  });

  startOrStopButton = new QPushButton(configText("开始配置"), this);
  startOrStopButton->setObjectName("startOrStopButton");
  // Being checkable, the button flips itself on a click before the handler runs; refresh() then
  // sets it to what the model decided.
  startOrStopButton->setCheckable(true);
  startOrStopButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $groundPale; color: $listText; border: none;"
                        " border-top: 1px solid $lineLight; font-size: $buttonSize; }"
                        "QPushButton:checked { color: $pressedBlue; }"
                        "QPushButton:disabled { color: $disabledFill; }"));
}

void ZQWiFiConfigurationViewController::initListener() {
  // Deliberately not the base's: this screen follows no theme change.
  ZQInputLimit::limitTextField(WFNameTextField, ZQWiFiConfigurationModel::kFieldLimit);
  ZQInputLimit::limitTextField(WFPasswordTextField, ZQWiFiConfigurationModel::kFieldLimit);
  // textChanged also fires for setText() calls from code, not just for typing, which is why
  // textEdited() checks refreshing_.
  connect(WFNameTextField, &QLineEdit::textChanged, this, [this] { textEdited(WFNameTextField); });
  connect(WFPasswordTextField, &QLineEdit::textChanged, this,
          [this] { textEdited(WFPasswordTextField); });
  connect(startOrStopButton, &QPushButton::clicked, this,
          [this] { onSwitchStartOrStopButtonClick(); });
  connect(typeButton, &QPushButton::clicked, this, [this] { onSwitchPasswordTypeButtonClick(); });
  connect(showButton, &QPushButton::clicked, this, [this] { onShowPasswordButtonClick(); });
  QPushButton *back = navigationBar()->backButton;
  // Drops every connection from the button to this screen before making a new one, so one press
  // runs just onNavigationBackButtonClick(). Connections to other receivers stay.
  disconnect(back, nullptr, this, nullptr);
  connect(back, &QPushButton::clicked, this, [this] { onNavigationBackButtonClick(); });
}

// The model loads first, since refresh() can show only what its look already holds.
void ZQWiFiConfigurationViewController::loadData() {
  ZQBaseViewController::loadData();
  model_->loadData();
  refresh();
}

// While refresh() writes the fields, their textChanged signals land here too. Passing them on
// would report the model's own text as a user's edit and start refresh() again from inside itself.
void ZQWiFiConfigurationViewController::textEdited(QLineEdit *field) {
  if (refreshing_) return;
  const std::string text = field->text().toStdString();
  if (field == WFNameTextField)
    model_->setSSIDText(text);
  else
    model_->setPasswordText(text);
  refresh();
}

// Safe to call at any moment after initViews(): it derives each widget's state from the look
// alone, not from the state before. New state for the screen belongs in the look and is applied
// here.
void ZQWiFiConfigurationViewController::refresh() {
  const ZQWiFiConfigurationLook &look = model_->look();
  refreshing_ = true;
  // Written only when different, because setText() moves the cursor to the end and clears the undo
  // history. Without the check, typing in the middle of a name would throw the cursor to its end
  // after each key.
  if (WFNameTextField->text() != utf8(look.ssidText)) WFNameTextField->setText(utf8(look.ssidText));
  if (WFPasswordTextField->text() != utf8(look.passwordText))
    WFPasswordTextField->setText(utf8(look.passwordText));
  refreshing_ = false;
  passwordTypeLabel->setText(
      configText(look.type == ZQWiFiEncryptionType::None ? "无" : "WPA/WPA2"));
  passwordRow_->setVisible(look.passwordVisible);
  showButton->setVisible(look.revealButtonVisible);
  showButton->setChecked(look.passwordRevealed);
  showButton->setIcon(
      QIcon(zqWiFiPicture(look.passwordRevealed ? "eye_open" : "eye_close", QSize(24, 24))));
  WFPasswordTextField->setEchoMode(look.passwordRevealed ? QLineEdit::Normal : QLineEdit::Password);
  for (QWidget *input : std::initializer_list<QWidget *>{WFNameTextField, WFPasswordTextField,
                                                         typeButton, showButton})
    input->setEnabled(look.inputsEnabled);
  // Undoes the button's own toggle when the model refused the start, for example on an empty
  // password. setChecked() does not emit clicked, so this does not come back as another click.
  startOrStopButton->setChecked(look.isStart);
  startOrStopButton->setText(configText(look.isStart ? "停止配置" : "开始配置"));
  startOrStopButton->setEnabled(look.startEnabled);
  stopStateView->setVisible(!look.isStart);
  startStateView->setVisible(look.isStart);
  // Starting and stopping depend on the timer as well as on the look, so a further refresh during
  // a run does not throw the animation back to its first frame.
  if (look.isStart && !animationTimer->isActive()) loadWifiImageAnimation();
  if (!look.isStart && animationTimer->isActive()) stopWifiImageAnimation();
  // Needed on each refresh because the password row may have come or gone, which moves everything
  // below it by one row height.
  viewDidLayoutSubviews();
}

// Builds the list anew at each start. The picture names count from 1 to 25 while frame_ counts
// from 0, so frame_ 0 shows "wifi_open1.png".
void ZQWiFiConfigurationViewController::loadWifiImageAnimation() {
  imageArray.clear();
  const QSize side(kConfigAnimationSide, kConfigAnimationSide);
  for (int i = 1; i <= kAnimationFrames; ++i)
    imageArray.push_back(zqWiFiPicture(QString("wifi_open%1.png").arg(i), side));
  frame_ = 0;
  wiFiAnimationImageView->setPixmap(imageArray.front());
  animationTimer->start();
}

void ZQWiFiConfigurationViewController::stopWifiImageAnimation() { animationTimer->stop(); }

void ZQWiFiConfigurationViewController::onSwitchStartOrStopButtonClick() {
  model_->startOrStop();
  refresh();
}

void ZQWiFiConfigurationViewController::onSwitchPasswordTypeButtonClick() {
  // The button is disabled during a run, but this method is public and can be called without it.
  if (!model_->look().inputsEnabled) return;
  // The sheet may answer after the screen has been destroyed; the guarded pointer turns that
  // answer into nothing.
  QPointer<ZQWiFiConfigurationViewController> self(this);
  passwordTypeSheet = zqShowChoiceSheet(
      this, configText("选择加密类型"), {{configText("WPA/WPA2"), 0}, {configText("无"), 1}},
      [self](int index) {
        if (self) self->choosePasswordType(index);
      },
      nullptr);
  passwordTypeSheet->setObjectName("passwordTypeSheet");
}

void ZQWiFiConfigurationViewController::choosePasswordType(int index) {
  model_->chooseType(index);
  refresh();
}

void ZQWiFiConfigurationViewController::onShowPasswordButtonClick() {
  model_->toggleReveal();
  WFPasswordTextField->clearFocus();
  refresh();
}

// The model decides whether back may leave at once. Otherwise the question opens and this method
// returns; "否" has no handler, so the burst simply goes on.
void ZQWiFiConfigurationViewController::onNavigationBackButtonClick() {
  if (model_->back() == ZQWiFiConfigurationModel::BackAction::Pop) {
    popToOptionViewController();
    return;
  }
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("checkAlertView");
  // The alert deletes itself when closed, and checkAlertView, a QPointer, then becomes null.
  // viewDidDisappear() relies on that to know whether a question is still open.
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setText(configText("确定停止配置？"));
  alert->addButton(configText("否"), QMessageBox::RejectRole)->setObjectName("noButton");
  QPushButton *yes = alert->addButton(configText("是"), QMessageBox::AcceptRole);
  yes->setObjectName("yesButton");
  connect(yes, &QPushButton::clicked, this, [this] { confirmStop(); });
  checkAlertView = alert;
  // open() does not block, unlike exec(): the animation keeps running, and the screen can
  // disappear while the question is up.
  alert->open();
}

// Stops the burst before the pop begins. The pop later brings viewDidDisappear(), which calls
// leave() once more, so leave() has to bear being called twice.
void ZQWiFiConfigurationViewController::confirmStop() {
  model_->leave();
  refresh();
  popToOptionViewController();
}

void ZQWiFiConfigurationViewController::popToOptionViewController() {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  for (platform::ui::ViewController *screen : nav->viewControllers()) {
    if (screen != this && screen->identifier() == QLatin1String(kOptionScreen)) {
      // Returns right after the pop, since the stack being walked changes with it.
      nav->popToViewController(screen, true);
      return;
    }
  }
  // Opened from elsewhere: back is still back.
  if (nav->topViewController() == this) nav->popViewControllerAnimated(true);
}

// Runs for a pop and also when another screen is pushed on top, so a covered screen does not go on
// sending. The refresh makes it look stopped when it is shown again.
void ZQWiFiConfigurationViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  if (passwordTypeSheet) passwordTypeSheet->close();
  if (checkAlertView) checkAlertView->close();
  // There is no model until initData() has run.
  if (!model_) return;
  model_->leave();
  refresh();
}

void ZQWiFiConfigurationViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = navigationBar();
  if (bar && startOrStopButton) {
    const auto orientation =
        static_cast<int>(platform::ui::ScreenMetrics::statusBarOrientation(window()));
    // An orientation without insets leaves insets_ and land_ as they were, so the two always
    // belong to the same orientation. Values from 3 up count as landscape.
    if (auto insets =
            ZQWiFiConfigurationModel::insetsFor(orientation, zqWiFiScreenMetrics(this).screen)) {
      insets_ = insets;
      land_ = orientation >= 3;
    }
    if (insets_) bar->setMetrics(insets_->navigationHeight, insets_->leftBarButtonLeft, 0);
  }
  // The bar has its new metrics before the base class lays out, and contentTop() is read only
  // after both.
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews() has made the widgets, or before any insets were
  // found.
  if (!startOrStopButton || !insets_) return;
  // Rows span the width inside the side insets; their content keeps 15
  // points from the edges.
  const int left = insets_->leftBarButtonLeft;
  const int rowRight = land_ ? insets_->rightSpace : insets_->rightSpace - 15;
  const int w = width();
  // Landscape leaves little height: tighter gaps, the animation beside its tip.
  const int gap = land_ ? 10 : 20;
  // Portrait starts the rows 15 below the content top (20 * 3 / 4), landscape 7 (10 * 3 / 4,
  // rounded down).
  int y = contentTop() + gap * 3 / 4;
  for (QWidget *row : {nameRow_, typeRow_, passwordRow_}) {
    // isVisibleTo() rather than isVisible(): it gives the right answer even while the screen
    // itself is not on display yet. A hidden password row takes no space.
    if (!row->isVisibleTo(this)) continue;
    row->setGeometry(left, y, w - left - rowRight, kConfigRowHeight);
    y += kConfigRowHeight;
  }
  typeButton->setGeometry(typeRow_->rect());
  // Raised above the label and the chevron, so that a click on either of them reaches the button.
  typeButton->raise();
  const int buttonTop = height() - insets_->bottomSpace - kConfigButtonHeight;
  startOrStopButton->setGeometry(left, buttonTop, w - left - rowRight, kConfigButtonHeight);
  // The space between the last row and the button, with one gap above and one below. When nothing
  // is left the height is 0, not negative.
  const QRect state(left + 15, y + gap, w - left - rowRight - 30,
                    std::max(0, buttonTop - y - 2 * gap));
  stopStateView->setGeometry(state);
  stopTipLabel_->setGeometry(0, 0, state.width(), stopTipLabel_->heightForWidth(state.width()));
  startStateView->setGeometry(state);
  if (land_) {
    const int side = std::min(kConfigAnimationSide, state.height());
    const int tipWidth = std::max(0, state.width() - side - 15);
    const int tipHeight = std::min(state.height(), startTipLabel_->heightForWidth(tipWidth));
    // Centres picture, 15 points of space and tip as one block. With a width of 600, a side of 100
    // and a tip hint of 285, the block starts at (600 - 100 - 15 - 285) / 2 = 100.
    const int blockLeft =
        std::max(0, (state.width() - side - 15 - startTipLabel_->sizeHint().width()) / 2);
    wiFiAnimationImageView->setGeometry(blockLeft, 0, side, side);
    startTipLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    startTipLabel_->setGeometry(blockLeft + side + 15, (side - tipHeight) / 2, tipWidth - blockLeft,
                                tipHeight);
    return;
  }
  // Keeps 60 points under the picture for the tip: a height of 300 allows the full 180, a height
  // of 200 leaves 140.
  const int side = std::min(kConfigAnimationSide, std::max(0, state.height() - 60));
  wiFiAnimationImageView->setGeometry((state.width() - side) / 2, 0, side, side);
  startTipLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  startTipLabel_->setGeometry(0, side + 10, state.width(),
                              startTipLabel_->heightForWidth(state.width()));
}
