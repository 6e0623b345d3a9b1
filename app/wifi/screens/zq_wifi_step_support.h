#pragma once
// What the newer flow's step views share on Qt: Qt's text measure for the
// layouts, fonts, the stand-ins drawn for the flow's pictures, and a
// delegate held weakly.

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

QFont fontOf(const ZQWiFiFont &font);
// Qt's font metrics as the layouts' text measure (word wrap, bounded box).
ZQWiFiTextMeasure textMeasure();

// The stand-in drawn at `pixels` for "return", "close",
// "playback_calendar_right", "dark_text", "open_eye", "scan",
// "wifi_recover_base", "wifi_prepare_base", "wifiSignal", "checkBtn_normal",
// "checkBtn_selected" and "actCode_example"; null for another name.
QPixmap stepStandIn(const std::string &name, QSize pixels);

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
