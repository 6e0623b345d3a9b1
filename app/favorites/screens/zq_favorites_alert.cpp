#include "app/favorites/screens/zq_favorites_alert.h"

#include <QEvent>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

constexpr int kPanelWidth = 280;
constexpr int kTitleHeight = 56;
constexpr int kFieldHeight = 36;
constexpr int kButtonHeight = 46;

}  // namespace

ZQFavoritesAlert::ZQFavoritesAlert(QWidget *host, const char *titleKey, bool withTextField,
                                   const char *cancelKey, const char *otherKey)
    : QWidget(host) {
  setObjectName("favoritesAlert");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#favoritesAlert { background: rgba(0, 0, 0, 102); }");
  panel = new QWidget(this);
  panel->setObjectName("alertPanel");
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet("#alertPanel { background: white; border-radius: 12px; }");
  titleLabel = new QLabel(localizedText(titleKey), panel);
  titleLabel->setObjectName("titleLabel");
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setWordWrap(true);
  titleLabel->setFont(systemFontOfSize(16, true));
  zqSetRole(titleLabel, "listText");
  if (withTextField) {
    textField = new QLineEdit(panel);
    textField->setObjectName("nameTextField");
    textField->setPlaceholderText(localizedText("请输入内容"));
    textField->setFont(systemFontOfSize(14));
    textField->setStyleSheet(ZQKitStyle::sheet(
        "QLineEdit { border: 1px solid #D5D5D5; border-radius: 4px; padding: 0 6px; "
        "color: $text; background: white; }"));
  }
  auto button = [this](const char *key, const char *name) {
    auto *b = new QPushButton(localizedText(key), panel);
    b->setObjectName(name);
    b->setFont(systemFontOfSize(16));
    b->setFlat(true);
    return b;
  };
  cancelButton = button(cancelKey, "cancelButton");
  cancelButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { border: none; border-top: 1px solid $lineLight; border-right: 1px solid "
      "$lineLight; color: $greyText; background: transparent; }"));
  otherButton = button(otherKey, "otherButton");
  otherButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { border: none; border-top: 1px solid $lineLight; color: $accent; "
      "background: transparent; }"));
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    if (cancelAction) cancelAction();
  });
  connect(otherButton, &QPushButton::clicked, this, [this] {
    if (otherAction) otherAction();
  });
  if (host) host->installEventFilter(this);
  layout();
  show();
  raise();
  if (textField) textField->setFocus();
}

void ZQFavoritesAlert::close() {
  hide();
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  deleteLater();
}

bool ZQFavoritesAlert::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) layout();
  return QWidget::eventFilter(watched, event);
}

void ZQFavoritesAlert::layout() {
  if (QWidget *host = parentWidget()) setGeometry(host->rect());
  const int fieldRoom = textField ? kFieldHeight + 16 : 0;
  const int h = kTitleHeight + fieldRoom + kButtonHeight;
  panel->setGeometry((width() - kPanelWidth) / 2, (height() - h) / 2 - 40, kPanelWidth, h);
  titleLabel->setGeometry(16, 8, kPanelWidth - 32, kTitleHeight - 8);
  if (textField) textField->setGeometry(18, kTitleHeight, kPanelWidth - 36, kFieldHeight);
  const int y = h - kButtonHeight;
  cancelButton->setGeometry(0, y, kPanelWidth / 2, kButtonHeight);
  otherButton->setGeometry(kPanelWidth / 2, y, kPanelWidth - kPanelWidth / 2, kButtonHeight);
}
