#pragma once
// The close cross of the older flow's LAN and finished pages' own bars.

#include <QPushButton>
#include <QRect>
#include <QWidget>

#include "app/wifi/zq_wifi_older_page_layouts.h"

// The close cross of the pages' own bars, at the bar's right inset.
QPushButton *wifiOlderCloseButton(QWidget *bar);
void wifiOlderPlaceCloseButton(QPushButton *close, QWidget *bar, int rightInset);
