#pragma once
// What the older flow's LAN and finished pages share on Qt: their buttons'
// looks and the close cross of their own bars.

#include <QPushButton>
#include <QRect>
#include <QWidget>

#include "app/wifi/zq_wifi_older_page_layouts.h"

// A rounded button framed in the theme colour (the retry and finish
// buttons), and the filled Add button with its grey disabled look.
void wifiOlderOutlineButton(QPushButton *button, int fontPixels);
void wifiOlderFilledButton(QPushButton *button);

// The close cross of the pages' own bars, at the bar's right inset.
QPushButton *wifiOlderCloseButton(QWidget *bar);
void wifiOlderPlaceCloseButton(QPushButton *close, QWidget *bar, int rightInset);
