#include "app/share/screens/zq_device_share_password_view_controller.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

ZQSharePasswordModel::Send &sharePasswordSendOverride() {
  static ZQSharePasswordModel::Send send;
  return send;
}

ZQSharePasswordModel::Send sharePasswordSend() {
  return sharePasswordSendOverride() ? sharePasswordSendOverride()
                                     : ZQSharePasswordModel::cloudSend();
}

bool sharePasswordNotched() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  return mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
}

QRect sharePasswordRect(const ZQSharePasswordRect &r) { return {r.x, r.y, r.width, r.height}; }

// The button's colour as a picture of its size, for both states.
QString sharePasswordOkStyle() {
  return ZQKitStyle::sheet(
      "QPushButton { background: $accent; color: $white; border: none; border-radius: $pillRadius;"
      " font-size: $buttonSize; }"
      "QPushButton:disabled { background: $accentPale; }");
}

}  // namespace

void ZQDeviceSharePasswordViewController::setSendForTests(ZQSharePasswordModel::Send send) {
  sharePasswordSendOverride() = std::move(send);
}

ZQDeviceSharePasswordViewController::ZQDeviceSharePasswordViewController(QWidget *parent)
    : ZQBaseViewController(parent), model_(sharePasswordSend()) {
  setObjectName("ZQDeviceSharePasswordViewController");
}

ZQDeviceSharePasswordViewController::~ZQDeviceSharePasswordViewController() {
  if (passwordField) passwordField->clear();
}

void ZQDeviceSharePasswordViewController::initViews() {
  ZQBaseViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQDeviceSharePasswordViewController { background: $groundGrey; }"));

  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  leftBarButton = makeNavigationBackButton(headView);
  leftBarButton->setObjectName("leftBarButton");
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarButtonClick(); });
  titleLabel = new QLabel(localizedText("设备共享密码"), headView);
  titleLabel->setObjectName("titleLabel");
  QFont bold = titleLabel->font();
  bold.setPixelSize(ZQKitPalette::kDetailSize);
  bold.setBold(true);
  titleLabel->setFont(bold);
  titleLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(titleLabel, "onDark");

  passwordView = new QWidget(this);
  passwordView->setObjectName("passwordView");
  imageView = new QLabel(passwordView);
  imageView->setObjectName("imageView");
  const QPixmap row = imageNamed("bg_common_default_item.png");
  if (!row.isNull()) {
    imageView->setPixmap(row);
    imageView->setScaledContents(true);
  } else {
    imageView->setStyleSheet(ZQKitStyle::sheet(
        "background: $white; border: 1px solid $frameGrey; border-radius: $smallRadius;"));
  }
  passwordField = new QLineEdit(passwordView);
  passwordField->setObjectName("passwordField");
  passwordField->setEchoMode(QLineEdit::Password);
  passwordField->setClearButtonEnabled(true);
  passwordField->setPlaceholderText(localizedText("请输入共享密码"));
  zqSetRole(passwordField, "clearField");
  ZQInputLimit::limitTextField(passwordField, ZQSharePasswordModel::kPasswordLimit);
  showButton = new QPushButton(passwordView);
  showButton->setObjectName("showButton");
  showButton->setCheckable(true);
  showButton->setFlat(true);
  showButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: transparent; color: "
                        "$secondaryText; font-size: $captionSize; }"));
  connect(showButton, &QPushButton::clicked, this, [this] { showPasswordAction(); });
  updateShowButton();

  okButton = new QPushButton(localizedText("确认"), this);
  okButton->setObjectName("okButton");
  okButton->setStyleSheet(sharePasswordOkStyle());
  connect(okButton, &QPushButton::clicked, this, [this] { shareAction(); });
}

void ZQDeviceSharePasswordViewController::updateShowButton() {
  // The button's picture says what the field shows now: asterisks while
  // hidden, text while shown; without the artwork a short text stands in.
  const bool shown = showButton->isChecked();
  const QPixmap picture = imageNamed(shown ? "text_display.png" : "asterisk_display.png");
  if (!picture.isNull()) {
    showButton->setIcon(QIcon(picture));
    showButton->setText({});
  } else {
    showButton->setIcon({});
    showButton->setText(shown ? "Aa" : "**");
  }
}

void ZQDeviceSharePasswordViewController::updateOkButton() {
  if (okButton) okButton->setEnabled(!model_.isRequesting());
}

void ZQDeviceSharePasswordViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!passwordField) return;
  using platform::ui::ScreenMetrics;
  const auto o = ScreenMetrics::statusBarOrientation(window());
  const auto frames = ZQSharePasswordFrames::forScreen(
      width(), sharePasswordNotched(), ScreenMetrics::isPortrait(o), ScreenMetrics::isLandscape(o));
  if (!frames) return;
  headView->setGeometry(sharePasswordRect(frames->header));
  // A plain form keeps the themed bar in a wide window too: the dark,
  // see-through one belongs over a video picture.
  headView->setStyleWithIsLand(false);
  leftBarButton->setGeometry(sharePasswordRect(frames->back));
  titleLabel->setGeometry(sharePasswordRect(frames->title));
  passwordView->setGeometry(sharePasswordRect(frames->row));
  imageView->setGeometry(sharePasswordRect(frames->rowBackground));
  passwordField->setGeometry(sharePasswordRect(frames->field));
  showButton->setGeometry(sharePasswordRect(frames->show));
  okButton->setGeometry(sharePasswordRect(frames->ok));
}

void ZQDeviceSharePasswordViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  // The typed password is not left behind in a screen that has gone.
  if (passwordField) passwordField->clear();
}

void ZQDeviceSharePasswordViewController::onLeftBarButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popToRootViewControllerAnimated(true);
}

void ZQDeviceSharePasswordViewController::showPasswordAction() {
  passwordField->setEchoMode(showButton->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
  passwordField->clearFocus();
  updateShowButton();
}

void ZQDeviceSharePasswordViewController::shareAction() {
  QPointer<ZQDeviceSharePasswordViewController> self(this);
  const bool sent = model_.share(
      passwordField->text().toStdString(),
      [self] {
        QMTKToast::showWithText(localizedText("共享成功").toStdString());
        platform::NotificationCenter::defaultCenter().post(
            ZQSharePasswordModel::kAddShareDeviceEvent);
        if (!self) return;
        self->updateOkButton();
        if (platform::ui::NavigationController *nav = self->navigationController())
          nav->popToRootViewControllerAnimated(true);
      },
      [self](const QMTKHttpResponse &reply) {
        if (!self) return;
        self->updateOkButton();
        if (self->progressHudErrorHandler) self->progressHudErrorHandler(reply);
      });
  if (sent) updateOkButton();
}

void registerSharePasswordScreens() {
  platform::ui::ScreenRegistry::add("ZQDeviceSharePasswordViewController",
                                    [] { return new ZQDeviceSharePasswordViewController; });
}
