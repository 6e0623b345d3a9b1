#include "app/share/screens/zq_share_targets_panel.h"

#include <QKeyEvent>
#include <algorithm>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_text_view.h"
#include "app/share/screens/zq_share_device_view_parts.h"

using namespace zqshareui;

ZQShareTargetsPanel::ZQShareTargetsPanel(QWidget *screen, ZQShareTargetsModel &targets,
                                         const ZQShareDeviceModel::Controls &controls,
                                         std::unique_ptr<Host> host)
    : screen_(screen), targets_(targets), controls_(controls), host_(std::move(host)) {}

void ZQShareTargetsPanel::buildRow(QWidget *rows) {
  inputCloudAccountTitleLabel =
      shareLabel(rows, "inputCloudAccountTitleLabel", localizedText("共享给"), 14,
                 ZQKitStyle::hex(ZQKitPalette::kListText));
  inputCloudAccountsLabel = shareLabel(rows, "inputCloudAccountsLabel", QString(), 14,
                                       ZQKitStyle::hex(ZQKitPalette::kUnchecked));
  inputCloudAccountsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  inputCloudAccountsCoverBtn = shareCover(rows, "inputCloudAccountsCoverBtn");
  connect(inputCloudAccountsCoverBtn, &QPushButton::clicked, this,
          &ZQShareTargetsPanel::onAddSharedUsersButtonClick);
  selectSharedUsersBtn = shareBarButton(rows, "selectSharedUsersBtn", localizedText("最近"));
  selectSharedUsersBtn->setFont(systemFontOfSize(13));
  zqSetRole(selectSharedUsersBtn, "blueLink");
  connect(selectSharedUsersBtn, &QPushButton::clicked, this,
          &ZQShareTargetsPanel::onSelectSharedUsersButtonClick);
  inputCloudAccountRightBtn = shareBarButton(rows, "inputCloudAccountRightBtn", "+");
  inputCloudAccountRightBtn->setFont(systemFontOfSize(24));
  zqSetRole(inputCloudAccountRightBtn, "blueLink");
  connect(inputCloudAccountRightBtn, &QPushButton::clicked, this,
          &ZQShareTargetsPanel::onAddSharedUsersButtonClick);
}

void ZQShareTargetsPanel::buildEntryPanel() {
  inputCloudAccountsCoverView =
      shareBox(screen_, "inputCloudAccountsCoverView", ZQKitStyle::cover(ZQKitPalette::kDimAlpha));
  auto *panel = shareBox(inputCloudAccountsCoverView, "inputCloudAccountsPanel",
                         ZQKitStyle::hex(ZQKitPalette::kWhite));
  panel->setStyleSheet(ZQKitStyle::sheet(
      "#inputCloudAccountsPanel { background: $white; border-radius: $cornerRadius; }"));
  inputCloudAccountsTextContentView =
      shareBox(panel, "inputCloudAccountsTextContentView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  inputCloudAccountsTextContentView->setStyleSheet(ZQKitStyle::sheet(
      "#inputCloudAccountsTextContentView { border: 2px solid $paleBlue; background: $white; }"));
  inputCloudAccountsTextView = new ZQTextView(inputCloudAccountsTextContentView);
  inputCloudAccountsTextView->setObjectName("inputCloudAccountsTextView");
  inputCloudAccountsTextView->setPlaceholder(localizedText(ZQShareTargetsModel::kPlaceholderKey));
  inputCloudAccountsTextView->installEventFilter(this);
  connect(inputCloudAccountsTextView, &QPlainTextEdit::textChanged, this, [this] {
    if (!refreshing_)
      targets_.setTextViewText(inputCloudAccountsTextView->toPlainText().toStdString());
  });
  inputCloudAccountsCancelBtn =
      shareBarButton(panel, "inputCloudAccountsCancelBtn", localizedText("取消"));
  inputCloudAccountsSubmitButton =
      shareBarButton(panel, "inputCloudAccountsSubmitButton", localizedText("确定"));
  for (QPushButton *b : {inputCloudAccountsCancelBtn, inputCloudAccountsSubmitButton})
    b->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { border: 1px solid $paleBlue; background: $white;"
                          " color: $listText; }"));
  connect(inputCloudAccountsCancelBtn, &QPushButton::clicked, this,
          &ZQShareTargetsPanel::onShareCancelButtonClick);
  connect(inputCloudAccountsSubmitButton, &QPushButton::clicked, this,
          &ZQShareTargetsPanel::onTureButtonClick);
}

void ZQShareTargetsPanel::refresh() {
  refreshing_ = true;
  const std::string rowText = targets_.rowText().empty() ? targets_.prompt() : targets_.rowText();
  // Typed names are shown as they are; the prompt comes localised already.
  inputCloudAccountsLabel->setText(QString::fromStdString(rowText));
  inputCloudAccountsLabel->setStyleSheet(
      ZQKitStyle::clearText(ZQKitStyle::hex(targets_.rowColor())));
  inputCloudAccountsCoverBtn->setEnabled(controls_.entryEnabled);
  inputCloudAccountRightBtn->setVisible(controls_.addButtonShown);
  selectSharedUsersBtn->setVisible(controls_.addButtonShown);

  inputCloudAccountsCoverView->setVisible(targets_.entryPanelShown());
  const QString typed = QString::fromStdString(targets_.textViewText());
  if (inputCloudAccountsTextView->toPlainText() != typed)
    inputCloudAccountsTextView->setText(typed);
  refreshing_ = false;
}

void ZQShareTargetsPanel::layoutRow(int width, int accountLeft, int addRight) {
  const int W = width;
  inputCloudAccountTitleLabel->setGeometry(accountLeft, 0, 90, kShareRowHeight);
  inputCloudAccountRightBtn->setGeometry(W - addRight - 36, 0, 36, kShareRowHeight);
  selectSharedUsersBtn->setGeometry(W - addRight - 36 - 44, 0, 44, kShareRowHeight);
  const int labelRight =
      inputCloudAccountRightBtn->isVisibleTo(screen_) ? W - addRight - 84 : W - addRight - 10;
  inputCloudAccountsLabel->setGeometry(accountLeft + 90, 0,
                                       std::max(0, labelRight - accountLeft - 90), kShareRowHeight);
  inputCloudAccountsCoverBtn->setGeometry(0, 0, std::max(0, labelRight), kShareRowHeight);
}

void ZQShareTargetsPanel::layoutEntryPanel(const QRect &screen, int top) {
  const int W = screen.width();
  inputCloudAccountsCoverView->setGeometry(screen);
  QWidget *panel = inputCloudAccountsTextContentView->parentWidget();
  const int panelWidth = std::min(W - 40, 335);
  panel->setGeometry((W - panelWidth) / 2, top, panelWidth, 200);
  inputCloudAccountsTextContentView->setGeometry(15, 15, panelWidth - 30, 120);
  inputCloudAccountsTextView->setGeometry(2, 2, panelWidth - 34, 116);
  inputCloudAccountsCancelBtn->setGeometry(15, 148, (panelWidth - 45) / 2, 38);
  inputCloudAccountsSubmitButton->setGeometry(30 + (panelWidth - 45) / 2, 148,
                                              (panelWidth - 45) / 2, 38);
}

void ZQShareTargetsPanel::onAddSharedUsersButtonClick() {
  targets_.openEntry();
  host_->modelChanged();
}

void ZQShareTargetsPanel::onShareCancelButtonClick() {
  targets_.cancelEntry();
  host_->modelChanged();
}

void ZQShareTargetsPanel::onTureButtonClick() {
  targets_.submitEntry();
  host_->modelChanged();
}

void ZQShareTargetsPanel::onSelectSharedUsersButtonClick() {
  targets_.openRecentList();
  host_->modelChanged();
}

bool ZQShareTargetsPanel::eventFilter(QObject *watched, QEvent *event) {
  // A return in the target text ends the editing and is not inserted.
  if (watched == inputCloudAccountsTextView && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      inputCloudAccountsTextView->clearFocus();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
