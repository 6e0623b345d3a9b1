#pragma once
// The stand-ins drawn for the multicast configuration screen's pictures,
// since the app ships no picture files: the running animation's frames
// "wifi_open1.png" to "wifi_open25.png" (a phone sending waves that grow
// frame by frame), the reveal button's eye ("eye_open" while the password
// shows, "eye_close") and the type row's chevron ("箭头右"). Drawn at twice
// the size for sharp edges.

#include <QPixmap>
#include <QSize>

QPixmap zqWiFiOpenFrameStandIn(int index, QSize size);  // index 1..25
QPixmap zqWiFiRevealStandIn(bool revealed, QSize size);
QPixmap zqWiFiChevronStandIn(QSize size);
