#pragma once
// What every Wi-Fi set-up screen shares on Qt: the metrics of the screen
// of the moment, the layouts' frames onto widgets and the pictures by name.

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include "app/live/zq_live_screen_layout.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"

class QWidget;

// The screen `widget` is on now: its window's size (the key window's while
// `widget` is null, the default window's when there is none), the display
// mode and whether the status bar lies in landscape.
ZQWiFiAddDevMetrics zqWiFiScreenMetrics(const QWidget *widget);

// A layout's frame as a widget rectangle, its edges rounded to whole points
// so that neighbours still meet.
QRect zqWiFiRect(const zq_live::ZQLiveRect &frame);
// `view` (when there is one) moved and sized to `frame`.
void zqWiFiPlace(QWidget *view, const zq_live::ZQLiveRect &frame);

// The picture `name`: the theme's, else the bundle's, fitted into `size`
// points at `pixelRatio`; else the stand-in drawn for that name (the step
// views', the older pages' and the configuration screen's own, one table);
// null for a name with neither.
QPixmap zqWiFiPicture(const QString &name, QSize size, double pixelRatio = 1);
