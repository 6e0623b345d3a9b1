#pragma once
// The talk's pictures by name, from the kit's picture set in the talk's
// colours: the hang-up button ("live_hang_up"), the floating talk button
// ("live_talk_suspend"), the chooser's device kinds ("本地设备",
// "免注册添加设备", "共享设备", "云设备") and its rule ("share_line").
// Null for a name it does not know.

#include <QPixmap>
#include <QSize>
#include <string>
#include <vector>

QPixmap zqLiveTalkPicture(const std::string &name, QSize size);
const std::vector<std::string> &zqLiveTalkPictureNames();
