#pragma once
// The pictures of the device header and the channel rows, by name: the
// bundle's (or the theme's, for the check box) when it has one, else drawn
// here, since the app ships no picture files: "本地设备" (a recorder),
// "免注册添加设备" (a QR code), "云设备" (a cloud), "通道" and "通道灰" (a
// camera, in colour and grey), "箭头右" (a forward chevron), "勾选框" and
// "勾选" (a check box, empty and ticked). Null for a name it does not know.

#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap zqDeviceRowPicture(const QString &name, QSize size);
