#include "app/account/screens/zq_cloud_login_looks.h"

#include <QHBoxLayout>
#include <QPalette>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

QPushButton *ZQCloudLoginLooks::flatButton(QWidget *parent, const QString &title,
                                           const char *name) {
  auto *button = new QPushButton(title, parent);
  button->setObjectName(name);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      "QPushButton, QPushButton:checked { background: transparent; border: none; }");
  return button;
}

QPushButton *ZQCloudLoginLooks::rowToggle(QWidget *parent, const QString &title, const char *name,
                                          int fontPx) {
  QPushButton *button = flatButton(parent, title, name);
  button->setCheckable(true);
  button->setStyleSheet(
      ZQKitStyle::sheet(QString("QPushButton, QPushButton:checked { background: transparent; "
                                "border: none; color: $white; font-size: %1px; }"))
          .arg(fontPx));
  return button;
}

QLineEdit *ZQCloudLoginLooks::field(QWidget *parent, const char *name, const QString &placeholder) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFrame(false);
  edit->setClearButtonEnabled(true);
  edit->setPlaceholderText(placeholder);
  edit->setStyleSheet(ZQKitStyle::sheet(
      "QLineEdit { background: transparent; color: $white; font-size: $bodySize; }"));
  QPalette palette = edit->palette();
  palette.setColor(QPalette::PlaceholderText, ZQKitStyle::colour(ZQKitPalette::kWhite, 170));
  edit->setPalette(palette);
  return edit;
}

QWidget *ZQCloudLoginLooks::row(QWidget *parent, const char *name) {
  auto *view = new QWidget(parent);
  view->setObjectName(name);
  auto *line = new QWidget(view);
  line->setObjectName(QString(name) + "Line");
  // 0.45 of white, the 114 the sheet read from it.
  line->setStyleSheet("background: " + ZQKitStyle::shade(ZQKitPalette::kWhite, 114) + ";");
  line->setGeometry(0, kRowHeight - 1, kRowWidth, 1);
  auto *layout = new QHBoxLayout(view);
  layout->setContentsMargins(4, 0, 4, 1);
  layout->setSpacing(6);
  return view;
}
