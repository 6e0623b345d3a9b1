#pragma once
// What the newer flow's step views share on Qt: the metrics of the screen
// of the moment, Qt's text measure for the layouts, fonts, frames onto
// widgets, the flow's pictures by name (the theme's, the bundle's, else a
// stand-in drawn here), and a delegate held weakly.

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <string>

#include "app/wifi/zq_wifi_add_dev_layouts.h"

class QWidget;

namespace zq_wifi_steps {

// The main screen's bounds and display mode now, with `isLand`.
ZQWiFiAddDevMetrics metricsNow(bool isLand);
// YES for a landscape status-bar orientation.
bool interfaceIsLandscape();

QFont fontOf(const ZQWiFiFont &font);
// Qt's font metrics as the layouts' text measure (word wrap, bounded box).
ZQWiFiTextMeasure textMeasure();
// Edges rounded to whole points, so that neighbours still meet.
QRect toRect(const ZQWiFiRect &r);
void place(QWidget *view, const ZQWiFiRect &r);

// "return", "close", "playback_calendar_right", "dark_text", "open_eye",
// "scan", "wifi_recover_base", at `size` points drawn at `pixelRatio`.
QPixmap stepPicture(const std::string &name, QSize size, double pixelRatio = 1);

// A delegate that may go away: a QObject delegate is tracked and reads as
// null once destroyed; a plain one is only borrowed (its owner clears it).
template <typename T>
class WeakDelegate {
 public:
  void set(T *delegate) {
    raw_ = delegate;
    object_ = dynamic_cast<QObject *>(delegate);
    tracked_ = object_ != nullptr;
  }
  T *get() const {
    if (tracked_ && object_.isNull()) return nullptr;
    return raw_;
  }

 private:
  T *raw_ = nullptr;
  QPointer<QObject> object_;
  bool tracked_ = false;
};

}  // namespace zq_wifi_steps
