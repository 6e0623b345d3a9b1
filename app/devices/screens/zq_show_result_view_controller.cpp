#include "app/devices/screens/zq_show_result_view_controller.h"

#include <QHBoxLayout>
#include <QPointer>

#include "app/devices/zq_show_result.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/qmtk_network_util.h"
#include "platform/ui/registry.h"

namespace {

QColor resultThemeColour() { return themeColorWithName("navigation.backgroundcolor.portrait"); }

void popResultToRoot(platform::ui::ViewController *screen) {
  if (platform::ui::NavigationController *nav = screen->navigationController())
    nav->popToRootViewControllerAnimated(true);
}

}  // namespace

QPixmap zqResultPicture(const char *name, int side) {
  const bool success = std::string(name) == "back_pwd_success";
  return ZQKitPictures::icon(
      success ? ZQKitIcon::kResultSuccess : ZQKitIcon::kResultFailure, QSize(side, side),
      success ? resultThemeColour() : ZQKitStyle::colour(ZQKitPalette::kResultFailed), 2.0);
}

ZQShowResultViewController::ZQShowResultViewController(QWidget *parent)
    : ZQRecoveryColumnScreen(parent) {
  setIdentifier("ZQShowResultViewController");
}

void ZQShowResultViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn("找回设备密码");
  backToRoot();
  resultImageView = new QLabel(content);
  resultImageView->setObjectName("resultImageView");
  resultImageView->setAlignment(Qt::AlignCenter);
  resultImageView->setFixedHeight(96);
  column->addSpacing(20);
  column->addWidget(resultImageView);
  resultLabel = addLabel("resultLabel", QString());
  resultLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(resultLabel, "listHeading");

  const QString theme = resultThemeColour().name();
  sureButton = addButton("sureButton", "确定");
  // The same colour whether pressed or not, and when disabled.
  sureButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton, QPushButton:pressed, QPushButton:disabled {"
                        " background: %1; color: $white; border: none;"
                        " border-radius: $buttonRadius; font-size: $buttonSize; }")
          .arg(theme));
  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });

  reSendView = new QWidget(content);
  reSendView->setObjectName("reSendView");
  auto *row = new QHBoxLayout(reSendView);
  row->setContentsMargins(0, 0, 0, 0);
  reSendButton = new QPushButton(localizedText("重新发送"), reSendView);
  reSendButton->setObjectName("reSendButton");
  reSendButton->setFixedHeight(40);
  reSendButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; color: %1;"
                        " border: 1px solid %1; border-radius: $buttonRadius;"
                        " font-size: $buttonSize; }")
          .arg(theme));
  row->addWidget(reSendButton);
  reSendView->setFixedHeight(reRendHeightConstraint);
  column->addSpacing(4);
  column->addWidget(reSendView);
  connect(reSendButton, &QPushButton::clicked, this, [this] { reRendButtonClick(); });
  // The back button also leaves the flow.
  QPushButton *back = navigationBar()->backButton;
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, [this] { BackLastController(); });
}

void ZQShowResultViewController::viewDidLoad() {
  ZQRecoveryColumnScreen::viewDidLoad();
  resultLabel->setText(resultString);
  const char *picture = isSuccess ? "back_pwd_success" : "back_pwd_failure";
  resultImageView->setProperty("imageName", picture);
  resultImageView->setPixmap(zqResultPicture(picture, 88));
  if (isSuccess) {
    reRendHeightConstraint = 0;
    reSendView->setFixedHeight(0);
    reSendView->hide();
  }
}

void ZQShowResultViewController::openWith(const ZQShowResultInput &input) {
  resultString = QString::fromStdString(input.resultString);
  isSuccess = input.isSuccess;
  isPhone = input.contact == ZQRecoveryContact::Phone;
  dataString = QString::fromStdString(input.dataString);
  currentString = QString::fromStdString(input.currentString);
}

void ZQShowResultViewController::BackLastController() { popResultToRoot(this); }

void ZQShowResultViewController::sureButtonClick() { popResultToRoot(this); }

void ZQShowResultViewController::reRendButtonClick() {
  QMTKProgressHUD::showLoading();
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    return;
  }
  QPointer<ZQShowResultViewController> self(this);
  zqdevices::zqResendPasswordRequest(
      dataString.toStdString(), currentString.toStdString(), isPhone,
      [self, phone = isPhone, data = dataString,
       current = currentString](const zqdevices::ZQRecoveryStep &step) {
        if (!self) {
          QMTKProgressHUD::dismiss();
          return;
        }
        // A new failure page can send again; a success page needs no payload.
        self->apply(step, resultAfter(step, phone, data, current));
      });
}

void registerShowResultScreen() {
  platform::ui::ScreenRegistry::add("ZQShowResultViewController",
                                    [] { return new ZQShowResultViewController; });
}
