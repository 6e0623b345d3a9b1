#include "app/wifi/screens/wifi_older_page_support.h"

#include "app/kit/ui/zq_kit_colors.h"
#include "platform/ui/screen_metrics.h"

void wifiOlderOutlineButton(QPushButton *button, int fontPixels) {
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  button->setStyleSheet(QString("QPushButton { background: transparent; color: %1; border: 2px "
                                "solid %1; border-radius: 22px; font-size: %2px; }")
                            .arg(theme)
                            .arg(fontPixels));
}

void wifiOlderFilledButton(QPushButton *button) {
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  button->setStyleSheet(
      QString("QPushButton { background: %1; color: #ffffff; border: none; border-radius: 22px; "
              "font-size: 16px; } QPushButton:disabled { background: #b1b1b1; color: #ffffff; }")
          .arg(theme));
}

QPushButton *wifiOlderCloseButton(QWidget *bar) {
  auto *close = new QPushButton(QString::fromUtf8("✕"), bar);
  close->setObjectName("navRightBarBtn");
  close->setFlat(true);
  close->setStyleSheet(
      "QPushButton { background: transparent; color: white; border: none; font-size: 20px; }");
  close->resize(44, 44);
  return close;
}

void wifiOlderPlaceCloseButton(QPushButton *close, QWidget *bar, int rightInset) {
  close->move(bar->width() - rightInset - close->width(), bar->height() - 44);
  close->raise();
}
