#pragma once
// The upgrade screens' pictures by name: the theme's, else the bundle's,
// else a plain drawing of the same meaning, so that the rows, the check
// boxes and the floating button never show empty.

#include <QPixmap>
#include <QSize>

QPixmap zqUpgradePicture(const char *name, QSize size);
