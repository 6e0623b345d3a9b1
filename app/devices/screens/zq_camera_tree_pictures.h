#pragma once
// The named pictures of the device tree, drawn in code: the empty state
// "no_devices", the device icons ("本地设备", "云设备", "共享设备",
// "NVRInVMS", "免注册添加设备", each with its grey offline form), "通道灰",
// "收藏夹", the arrows ("箭头下", "箭头右", "unfold_device", "fold_device")
// and the check boxes ("checked_selected", "不完全选中", "勾选框", "不可选").
// A theme picture of the name wins over the drawn one.

#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap zqCameraTreePicture(const QString &name, QSize size);
