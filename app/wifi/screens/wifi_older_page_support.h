#pragma once
// What the older flow's pages share on Qt: the frames as widget
// rectangles, the metrics of the window they are in, and their buttons'
// looks.

#include <QPushButton>
#include <QRect>
#include <QWidget>

#include "app/wifi/zq_wifi_older_page_layouts.h"

inline QRect wifiOlderRect(const ZQWiFiFrame &f) {
  return QRect(qRound(f.x), qRound(f.y), qRound(f.width), qRound(f.height));
}

// The scaled lengths for `page` now: its size, the display mode and
// whether the status bar lies in landscape.
ZQWiFiAddDevMetrics wifiOlderMetrics(const QWidget *page);

// A rounded button framed in the theme colour (the retry and finish
// buttons), and the filled Add button with its grey disabled look.
void wifiOlderOutlineButton(QPushButton *button, int fontPixels);
void wifiOlderFilledButton(QPushButton *button);

// The close cross of the pages' own bars, at the bar's right inset.
QPushButton *wifiOlderCloseButton(QWidget *bar);
void wifiOlderPlaceCloseButton(QPushButton *close, QWidget *bar, int rightInset);
