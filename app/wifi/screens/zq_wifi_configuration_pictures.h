#pragma once
// The multicast configuration screen's pictures: the bundle's when it has
// them, else drawn here, since the app ships no picture files. The running
// animation's frames "wifi_open1.png" to "wifi_open25.png" (a phone sending
// waves that grow frame by frame), the reveal button's eye (open while the
// password shows) and the type row's chevron.

#include <QPixmap>
#include <QSize>

QPixmap zqWiFiOpenFrame(int index, QSize size);  // index 1..25
QPixmap zqWiFiRevealPicture(bool revealed, QSize size);
QPixmap zqWiFiChevronPicture(QSize size);
