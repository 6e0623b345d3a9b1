/*
 * Makes the close cross as a child of the bar and puts it in the bar's bottom right corner; a page
 * places it again when the bar's size changes.
 */
#include "app/wifi/screens/wifi_older_page_support.h"

#include "app/kit/ui/zq_kit_colors.h"
#include "platform/ui/screen_metrics.h"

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
  // In a bar 390 wide and 88 high with an inset of 10, the cross lands at x 336, y 44.
  close->move(bar->width() - rightInset - close->width(), bar->height() - 44);
  close->raise();
}
