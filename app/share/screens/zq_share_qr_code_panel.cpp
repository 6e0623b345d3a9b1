#include "app/share/screens/zq_share_qr_code_panel.h"

#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/share/screens/zq_share_device_view_parts.h"
#include "app/share/zq_share_device_model.h"

using namespace zqshareui;

ZQShareQRCodePanel::ZQShareQRCodePanel(QWidget *screen, ZQShareDeviceModel &model,
                                       std::unique_ptr<Host> host)
    : screen_(screen), model_(model), host_(std::move(host)) {
  QRCodeBgView = shareBox(screen, "QRCodeBgView", "transparent");
  auto *rows = shareBox(QRCodeBgView, "QRRowsBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  auto *pwdRow = shareBox(rows, "QRPasswordRow", ZQKitStyle::hex(ZQKitPalette::kWhite));
  shareLabel(pwdRow, "QRPasswordTitle", localizedText("共享密码"), 14,
             ZQKitStyle::hex(ZQKitPalette::kListText))
      ->setGeometry(15, 0, 110, kShareRowHeight);
  QRCodeConfirmPwdTextField = shareField(pwdRow, "QRCodeConfirmPwdTextField", false);
  QRCodeConfirmPwdTextField->setEchoMode(QLineEdit::Password);
  QRCodeConfirmPwdTextField->setPlaceholderText(localizedText("6-20位字母与数字组合"));
  ZQInputLimit::limitTextField(QRCodeConfirmPwdTextField, ZQShareDeviceModel::kQRPasswordLimit);
  connect(QRCodeConfirmPwdTextField, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (!refreshing_) model_.setQRPassword(text.toStdString());
  });
  QRCodeShowPwdBtn = shareBarButton(pwdRow, "QRCodeShowPwdBtn", QString());
  QRCodeShowPwdBtn->setCheckable(true);
  QRCodeShowPwdBtn->setText(localizedText("显示"));
  QRCodeShowPwdBtn->setFont(systemFontOfSize(13));
  zqSetRole(QRCodeShowPwdBtn, "blueLink");
  connect(QRCodeShowPwdBtn, &QPushButton::clicked, this,
          &ZQShareQRCodePanel::onShowPasswordButtonClick);

  auto *expiryRow = shareBox(rows, "QRExpirationTimeRow", ZQKitStyle::hex(ZQKitPalette::kWhite));
  shareLabel(expiryRow, "QRExpirationTimeTitle", localizedText("有效期"), 14,
             ZQKitStyle::hex(ZQKitPalette::kListText))
      ->setGeometry(15, 0, 110, kShareRowHeight);
  QRExpirationTimeTextField = shareField(expiryRow, "QRExpirationTimeTextField", true);
  QRExpirationTimeCoverBtn = shareCover(expiryRow, "QRExpirationTimeCoverBtn");
  connect(QRExpirationTimeCoverBtn, &QPushButton::clicked, this,
          [this] { host_->openExpiryPicker(); });

  auto *roleRow = shareBox(rows, "QRPermissionRow", ZQKitStyle::hex(ZQKitPalette::kWhite));
  shareLabel(roleRow, "QRPermissionTitle", localizedText("共享权限"), 14,
             ZQKitStyle::hex(ZQKitPalette::kListText))
      ->setGeometry(15, 0, 110, kShareRowHeight);
  QRPermissionTextField = shareField(roleRow, "QRPermissionTextField", true);
  QRPermissionGuideImage = shareLabel(roleRow, "QRPermissionGuideImage", ">", 16,
                                      ZQKitStyle::hex(ZQKitPalette::kUnchecked));
  QRPermissionCoverBtn = shareCover(roleRow, "QRPermissionCoverBtn");
  connect(QRPermissionCoverBtn, &QPushButton::clicked, this,
          &ZQShareQRCodePanel::onChangePermissionButtonClick);

  QRGenerateBtnBgView =
      shareBox(screen, "QRGenerateBtnBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  QRGenerateBtn = shareBarButton(QRGenerateBtnBgView, "QRGenerateBtn", localizedText("生成二维码"));
  connect(QRGenerateBtn, &QPushButton::clicked, this, &ZQShareQRCodePanel::onGenerateButtonClick);
}

ZQShareQRCodePanel::~ZQShareQRCodePanel() {
  // The field outlives the panel by a moment (it is the screen's child).
  const QSignalBlocker quiet(QRCodeConfirmPwdTextField);
  QRCodeConfirmPwdTextField->clear();
}

void ZQShareQRCodePanel::refresh(bool shown) {
  refreshing_ = true;
  QRCodeBgView->setVisible(shown);
  QRGenerateBtnBgView->setVisible(shown);
  QRExpirationTimeTextField->setText(QString::fromStdString(model_.expiryText()));
  const QString password = QString::fromStdString(model_.qrPassword());
  if (QRCodeConfirmPwdTextField->text() != password) QRCodeConfirmPwdTextField->setText(password);
  QRCodeConfirmPwdTextField->setEchoMode(model_.qrPasswordSecure() ? QLineEdit::Password
                                                                   : QLineEdit::Normal);
  QRCodeShowPwdBtn->setChecked(model_.qrShowPasswordSelected());
  QRCodeShowPwdBtn->setText(localizedText(model_.qrShowPasswordSelected() ? "隐藏" : "显示"));
  QRPermissionTextField->setText(QString::fromStdString(model_.qrPermission()));
  QRPermissionCoverBtn->setAttribute(Qt::WA_TransparentForMouseEvents,
                                     !model_.qrPermissionEnabled());
  QRPermissionCoverBtn->setEnabled(model_.qrPermissionEnabled());
  QRPermissionGuideImage->setVisible(model_.qrPermissionEnabled());
  refreshing_ = false;
}

void ZQShareQRCodePanel::layout(const QRect &content, const QRect &bar, int inset) {
  const int W = content.width();
  QRCodeBgView->setGeometry(content);
  QWidget *rows = QRCodeConfirmPwdTextField->parentWidget()->parentWidget();
  rows->setGeometry(0, 0, W, 3 * kShareRowHeight);
  int y = 0;
  for (QLineEdit *field :
       {QRCodeConfirmPwdTextField, QRExpirationTimeTextField, QRPermissionTextField}) {
    QWidget *row = field->parentWidget();
    row->setGeometry(inset, y, W - 2 * inset, kShareRowHeight);
    field->setGeometry(130, 0, std::max(0, W - 2 * inset - 130 - 56), kShareRowHeight);
    y += kShareRowHeight;
  }
  QRExpirationTimeTextField->setGeometry(130, 0, std::max(0, W - 2 * inset - 145), kShareRowHeight);
  QRCodeShowPwdBtn->setGeometry(W - 2 * inset - 56, 0, 50, kShareRowHeight);
  QRExpirationTimeCoverBtn->setGeometry(QRExpirationTimeTextField->parentWidget()->rect());
  QRPermissionGuideImage->setGeometry(W - 2 * inset - 30, 0, 20, kShareRowHeight);
  QRPermissionCoverBtn->setGeometry(QRPermissionTextField->parentWidget()->rect());
  QRGenerateBtnBgView->setGeometry(bar);
  QRGenerateBtn->setGeometry(0, 0, bar.width(), kShareRowHeight);
}

void ZQShareQRCodePanel::loadTheme(const QString &theme) {
  QRGenerateBtn->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: $white;"
                        " color: $listText; } QPushButton:pressed { color: %1; }")
          .arg(theme));
}

void ZQShareQRCodePanel::onShowPasswordButtonClick() {
  model_.onShowPasswordButtonClick();
  QRCodeConfirmPwdTextField->clearFocus();
  host_->modelChanged();
}

void ZQShareQRCodePanel::onChangePermissionButtonClick() {
  if (!model_.qrPermissionEnabled()) return;
  auto *sheet = new QMenu(screen_);
  sheet->setObjectName("QRPermissionChooseSheet");
  sheet->setTitle(localizedText("共享权限"));
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->addAction(localizedText("取消"));
  const std::vector<std::string> &roles = model_.roleNames();
  // The sheet's actions are answered by the panel, so a sheet outliving it
  // reaches nothing.
  for (std::size_t i = 0; i < roles.size(); ++i)
    connect(sheet->addAction(QString::fromStdString(roles[i])), &QAction::triggered, this,
            [this, i] {
              model_.chooseQRPermission(i + 1);
              host_->modelChanged();
            });
  QMTKActionSheet::show(sheet);
}

void ZQShareQRCodePanel::onGenerateButtonClick() {
  model_.setQRPassword(QRCodeConfirmPwdTextField->text().toStdString());
  model_.onGenerateButtonClick();
  host_->modelChanged();
}
