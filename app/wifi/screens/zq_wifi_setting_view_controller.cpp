/*
 * Runs a page of three text fields whose values and rules live in form_, with the widgets as its
 * mirror. An edit passes through the filter and the textChanged handler of watchField into the
 * form, and showForm then writes the form's state back to the widgets. The network's name is read
 * through the same form when the page appears and when the application returns to the foreground.
 * Next lets the form fill wifiAddInfo and choose the page that jumpTo opens with that record.
 */
#include "app/wifi/screens/zq_wifi_setting_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QLabel>
#include <QPointer>
#include <functional>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/text/zq_string_ext.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "platform/foundation/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_change_filter.h"

namespace {

// settingRow and layoutPage both build on these three, so a title and the field beside it stay in
// line when one changes.
constexpr int kSettingRowHeight = 56;
constexpr int kSettingLabelWidth = 96;
constexpr int kSettingSideMargin = 16;

// The field gets no geometry here; layoutPage places it once the width is known.
QLineEdit *settingField(QWidget *row, const char *name, const char *placeholderKey) {
  auto *edit = new QLineEdit(row);
  edit->setObjectName(name);
  edit->setPlaceholderText(localizedText(placeholderKey));
  edit->setFrame(false);
  edit->setFont(systemFontOfSize(15));
  zqSetRole(edit, "listTextClear");
  return edit;
}

QWidget *settingRow(QWidget *parent, const char *name, const char *titleKey) {
  auto *row = new QWidget(parent);
  row->setObjectName(name);
  row->setAttribute(Qt::WA_StyledBackground);
  // The selector names this one row. A bare declaration would be inherited by the title and the
  // field, and each would draw its own bottom line.
  row->setStyleSheet(
      ZQKitStyle::sheet("QWidget#%1 { background: $white; border-bottom: 1px solid $divider; }")
          .arg(name));
  auto *title = new QLabel(localizedText(titleKey), row);
  title->setObjectName(QString(name) + "Title");
  title->setFont(systemFontOfSize(15));
  zqSetRole(title, "listTextClear");
  title->setGeometry(kSettingSideMargin, 0, kSettingLabelWidth, kSettingRowHeight);
  return row;
}

}  // namespace

ZQWifiSettingServices &ZQWifiSettingViewController::services() {
  // Made from the application's services at the first call and handed out by reference, so a
  // replacement has to be assigned before the constructor gives it to form_.
  static ZQWifiSettingServices s = ZQWifiSettingServices::app();
  return s;
}

ZQWifiSettingViewController::ZQWifiSettingViewController(QWidget *parent)
    : ZQWiFiOlderFlowPage(parent), form_(services()) {
  setIdentifier("ZQWifiSettingViewController");
}

ZQWifiSettingViewController::~ZQWifiSettingViewController() = default;

void ZQWifiSettingViewController::initViews() {
  ZQWiFiOlderFlowPage::initViews();
  // The presenter is set on the class and not on an object, so it may be called after this page is
  // gone; it captures nothing for that reason.
  ZQVerifyInputUtil::setToastPresenter(
      [](const std::string &message, ZQVerifyInputUtil::ToastKind kind) {
        if (kind == ZQVerifyInputUtil::ToastKind::Warning)
          QMTKToast::showWarnWithText(message);
        else
          QMTKToast::showWithText(message);
      });
  installPageBar("Wi-Fi设置", true, true);
  wifiNameView = new QWidget(this);
  wifiNameView->setObjectName("wifiNameView");
  // The index is the row's place from the top: layoutPage puts row i at i times the row height.
  rows_[0] = settingRow(wifiNameView, "deviceNameView", "设备名称");
  rows_[1] = settingRow(wifiNameView, "wifiNameRow", "Wi-Fi名称");
  rows_[2] = settingRow(wifiNameView, "wifiPasswordRow", "Wi-Fi密码");
  deviceNameTextField = settingField(rows_[0], "deviceNameTextField", "请输入设备名称");
  wifiNameTextField = settingField(rows_[1], "wifiNameTextField", "请输入Wi-Fi名称");
  wifiPasswordTextField = settingField(rows_[2], "wifiPasswordTextField", "请输入Wi-Fi密码");
  wifiPasswordTextField->setEchoMode(QLineEdit::Password);
  // The number is the character code of the bullet that hides the password. This sheet replaces
  // any the field had, so colour and background are given again.
  wifiPasswordTextField->setStyleSheet(ZQKitStyle::sheet(
      "color: $listText; background: transparent; lineedit-password-character: 8226;"));
  gotoSettingButton = new QPushButton(localizedText("切换网络"), rows_[1]);
  gotoSettingButton->setObjectName("gotoSettingButton");
  gotoSettingButton->setFlat(true);
  gotoSettingButton->setCursor(Qt::PointingHandCursor);
  gotoSettingButton->setFont(systemFontOfSize(14));
  zqSetRole(gotoSettingButton, "accentLink");
  connect(gotoSettingButton, &QPushButton::clicked, this, [this] { onGotoSettingButtonClick(); });
  securityButton = new QPushButton(rows_[2]);
  securityButton->setObjectName("securityButton");
  securityButton->setFlat(true);
  securityButton->setCursor(Qt::PointingHandCursor);
  zqSetRole(securityButton, "bare");
  securityButton->setIconSize({24, 24});
  connect(securityButton, &QPushButton::clicked, this, [this] { onSecuryEntryButtonClick(); });

  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  nextButton = zqWiFiPagesFilledButton(bottomView, "nextButton", localizedText("下一步"), 20);
  nextButton->setEnabled(false);
  connect(nextButton, &QPushButton::clicked, this, [this] { onNextButtonClick(); });

  // The fields are watched before the default name is set, so that setText carries the name into
  // the form through textChanged. In the other order showForm would overwrite it with the form's
  // own value. The handler calls showForm, which touches the reveal and next buttons, so these
  // have to exist by now as well.
  watchField(deviceNameTextField, Field::DeviceName);
  watchField(wifiNameTextField, Field::WifiName);
  watchField(wifiPasswordTextField, Field::Password);
  deviceNameTextField->setText(localizedText("设备添加默认填充字段"));
  deviceNameTextField->setFocus();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQWifiSettingViewController { background: $white; }"));
  showForm();
}

QLineEdit *ZQWifiSettingViewController::fieldOf(Field field) const {
  switch (field) {
    case Field::DeviceName: return deviceNameTextField;
    case Field::WifiName: return wifiNameTextField;
    case Field::Password: return wifiPasswordTextField;
    case Field::Other: break;
  }
  return nullptr;
}

// Returns a reference because callers write through it. Whatever is neither the device name nor
// the network name falls to the password, Field::Other included.
std::string &ZQWifiSettingViewController::valueOf(Field field) {
  if (field == Field::DeviceName) return form_.deviceName;
  if (field == Field::WifiName) return form_.wifiName;
  return form_.password;
}

// Watches a field at two moments. The filter asks the form before a change is made and can refuse
// it; textChanged stores the result after a change has happened, however it came about.
void ZQWifiSettingViewController::watchField(QLineEdit *edit, Field field) {
  platform::ui::TextChangeFilter::install(
      edit, [this, edit, field](int position, int length, const QString &replacement) {
        ZQTextInput input;
        input.text = edit->text().toStdString();
        input.hasMarkedText = platform::ui::TextChangeFilter::hasMarkedText(edit);
        input.selectionLocation = position;
        input.selectionLength = length;
        const std::string before = input.text;
        const bool allowed =
            form_.shouldChange(field, input, {position, length}, replacement.toStdString());
        // The form can refuse the plain edit and still alter input.text itself. Its version is
        // then put into the field, and the cursor goes where the form left the selection, since
        // setText would leave it at the end. This setText emits textChanged, so the new text is
        // stored like a typed one.
        if (!allowed && input.text != before) {
          edit->setText(QString::fromStdString(input.text));
          edit->setCursorPosition(static_cast<int>(input.selectionLocation));
        }
        showForm();
        return allowed;
      });
  connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
    // Text written by showForm comes from the form already. Without this test it would be taken
    // for a user's edit and call showForm again from within itself.
    if (showing_) return;
    valueOf(field) = text.toStdString();
    form_.textDidChange(field);
    showForm();
  });
}

// Copies the form to the widgets, never the other way. showing_ is raised for the whole copy, so
// an early return added here would have to lower it again or later typing would be ignored.
void ZQWifiSettingViewController::showForm() {
  showing_ = true;
  for (Field field : {Field::DeviceName, Field::WifiName, Field::Password}) {
    const QString text = QString::fromStdString(valueOf(field));
    // Writing equal text is avoided because setText moves the cursor to the end, which would
    // disturb typing in the middle of a word.
    if (fieldOf(field)->text() != text) fieldOf(field)->setText(text);
  }
  wifiPasswordTextField->setEchoMode(form_.secureEntry ? QLineEdit::Password : QLineEdit::Normal);
  securityButton->setVisible(form_.revealVisible);
  securityButton->setProperty("selected", form_.revealSelected);
  securityButton->setIcon(
      zqWiFiPicture(form_.revealSelected ? "wifi_security_show" : "wifi_security_hide", {24, 24}));
  nextButton->setEnabled(form_.nextEnabled);
  showing_ = false;
}

void ZQWifiSettingViewController::viewWillAppear(bool animated) {
  ZQWiFiOlderFlowPage::viewWillAppear(animated);
  zqWiFiSetFilledColour(nextButton, ZQKitStyle::hex(ZQKitPalette::kNextBlue));
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  // The frame for the current orientation is set before the network is read, as the reading may
  // bring up an alert over the page.
  isLandSpace ? setLandFrame() : setFrame();
  updateWifiName();
  // Old tokens go first, so two appearances without a disappearance between them do not leave two
  // observers.
  observers_.clear();
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      platform::Application::kWillEnterForegroundNotification,
      [this](const platform::Notification &) { updateWifiName(); }));
}

// Takes the cloud login page out of the stack once this page is up, so going back does not lead to
// it: a stack of menu, login and this page becomes menu and this page.
void ZQWifiSettingViewController::viewDidAppear(bool animated) {
  ZQWiFiOlderFlowPage::viewDidAppear(animated);
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  QList<platform::ui::ViewController *> kept;
  for (platform::ui::ViewController *screen : nav->viewControllers())
    if (screen->identifier() != "CloudLoginViewController") kept.append(screen);
  // The stack is set again only if something was dropped; otherwise it is left untouched.
  if (kept.size() != nav->viewControllers().size()) nav->setViewControllers(kept, false);
}

void ZQWifiSettingViewController::viewDidDisappear(bool animated) {
  ZQWiFiOlderFlowPage::viewDidDisappear(animated);
  // While the page is covered, a return to the foreground does not read the network; the next
  // viewWillAppear does.
  observers_.clear();
}

void ZQWifiSettingViewController::viewDidLayoutSubviews() {
  ZQWiFiOlderFlowPage::viewDidLayoutSubviews();
  // A layout pass can come before initViews has made the widgets. bottomView is made after the
  // rows and their fields, so testing it covers those too.
  if (!bottomView) return;
  // A turn of the window is the rotation.
  zqWiFiScreenMetrics(this).isLand ? setLandFrame() : setFrame();
}

void ZQWifiSettingViewController::setFrame() {
  constants =
      ZQWifiSettingConstants::forOrientation(false, zqWiFiScreenMetrics(this).isNotchedPhone());
  isLandSpace = false;
  layoutPage();
}

void ZQWifiSettingViewController::setLandFrame() {
  constants =
      ZQWifiSettingConstants::forOrientation(true, zqWiFiScreenMetrics(this).isNotchedPhone());
  isLandSpace = true;
  layoutPage();
}

// Places everything from `constants`, which setFrame and setLandFrame choose beforehand. With w at
// 375 the fields start at 112. The device name is 247 wide; the network name is 167 and ends at
// 279, where its button begins; the password is 207 and ends at 319, 8 points before the reveal
// button at 327.
void ZQWifiSettingViewController::layoutPage() {
  if (!bottomView) return;
  const ZQWifiSettingConstants &c = constants;
  setBarMetrics(c.navigationHeight, c.leftBarButtonLeft, c.rightBarButtonRight);
  const int left = static_cast<int>(c.wifiNameViewLeft);
  // A window narrower than its two margins gives 0 instead of a negative width.
  const int w = std::max(0, width() - left - static_cast<int>(c.wifiNameViewRight));
  wifiNameView->setGeometry(left, static_cast<int>(c.navigationHeight), w, 3 * kSettingRowHeight);
  const int fieldLeft = kSettingSideMargin + kSettingLabelWidth;
  for (int i = 0; i < 3; ++i) rows_[i]->setGeometry(0, i * kSettingRowHeight, w, kSettingRowHeight);
  const int gotoWidth = 80;
  deviceNameTextField->setGeometry(fieldLeft, 0, w - fieldLeft - kSettingSideMargin,
                                   kSettingRowHeight);
  wifiNameTextField->setGeometry(fieldLeft, 0, w - fieldLeft - kSettingSideMargin - gotoWidth,
                                 kSettingRowHeight);
  gotoSettingButton->setGeometry(w - kSettingSideMargin - gotoWidth, 0, gotoWidth,
                                 kSettingRowHeight);
  wifiPasswordTextField->setGeometry(fieldLeft, 0, w - fieldLeft - kSettingSideMargin - 40,
                                     kSettingRowHeight);
  securityButton->setGeometry(w - kSettingSideMargin - 32, (kSettingRowHeight - 32) / 2, 32, 32);
  const int bottomHeight = static_cast<int>(c.bottomViewHeight);
  bottomView->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
  // Coordinates here are those of bottomView. It starts at x 0 and is as wide as the page, so the
  // page's width centres the button in it.
  nextButton->setGeometry((width() - 230) / 2,
                          bottomHeight - static_cast<int>(c.nextButtonBottom) - 40, 230, 40);
}

void ZQWifiSettingViewController::updateWifiName() {
  if (form_.updateWifiName() == ZQWifiSettingForm::Reading::NotOnWiFi) {
    // A computer without Wi-Fi cannot go on here: 我知道了 leads to the add
    // menu the text points to.
    QPointer<ZQWifiSettingViewController> self(this);
    // Stays empty on a machine with Wi-Fi hardware, so that answering the alert leaves the user on
    // this page.
    std::function<void()> understood;
    if (!ZQWiFiSystemSettings::hasWiFiHardware())
      understood = [self] {
        if (self) self->onCloseButtonClick();
      };
    ZQCustomAlertView::initAlertControllerWithTitle(
        QString(), QString::fromStdString(ZQWiFiSystemSettings::offWiFiText()), 1, this,
        localizedText("我知道了"), understood, QString(), nullptr);
  }
  // The reading changed the form alone, so the widgets are brought up to date in both cases.
  showForm();
}

void ZQWifiSettingViewController::onSecuryEntryButtonClick() {
  form_.toggleReveal();
  showForm();
}

void ZQWifiSettingViewController::onGotoSettingButtonClick() {
  ZQWiFiSystemSettings::openWiFiSettingsOrSayHow();
}

void ZQWifiSettingViewController::onNextButtonClick() {
  // Without a record there is nothing to fill in, and the dereference below needs one.
  if (!wifiAddInfo) return;
  // next() works on the record itself, so by the time a page opens the values are already in it.
  // The last two results keep this page where it is.
  switch (form_.next(*wifiAddInfo)) {
    case ZQWifiSettingForm::Next::OpenQRCode: jumpTo(ZQWifiSetUpPage::QRCode); break;
    case ZQWifiSettingForm::Next::OpenConnectAp: jumpTo(ZQWifiSetUpPage::ConnectAp); break;
    case ZQWifiSettingForm::Next::Refused:
    case ZQWifiSettingForm::Next::Stay: break;
  }
}

void ZQWifiSettingViewController::jumpTo(ZQWifiSetUpPage page) {
  // Hands on the record this page was opened with, so that all pages of the flow write to the same
  // one.
  pushScreen(ZQOpenOrStandIn(ZQWifiSetUpPageInput{page, wifiAddInfo}));
}

void ZQWifiSettingViewController::onBackVCButtonClick() {
  // Back and close differ in how far they unwind: back looks for the page where the way of adding
  // is chosen, close for the add menu.
  popToFirst("ZQWiFiChooseAddTypeViewController");
}

void ZQWifiSettingViewController::onCloseButtonClick() {
  popToFirst("ZQAddDeviceTypeChooseViewController");
}
