#pragma once
// The devices manager's pictures by name, drawn in code: the kind icons
// ("本地设备", "云设备灰", ...), the Wi-Fi bars ("WiFiSignal_1" full to
// "WiFiSignal_6" none), the action list's icons, the new-firmware dot, the
// more button, the search icon and the empty-list picture. A picture the
// bundle has wins.

#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <string>

QPixmap zqDevicesManagerPicture(const std::string &name, QSize size);
// Shows the picture on `label` and keeps its name in the "image" property.
void zqDevicesManagerSetPicture(QLabel *label, const std::string &name, QSize size);
