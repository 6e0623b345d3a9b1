#pragma once
// The kit's colours and pictures on Qt: hex texts and theme keys through
// ZQColor and ZQThemeManager, pictures by name from the resource folder.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/graphics/bitmap.h"

QColor toQColor(platform::Rgba colour);
// ZQColor::colorWithHexString as a QColor (transparent for a bad text).
QColor colorWithHexString(const std::string &text);
QColor themeColorWithName(const std::string &key);
// The bundle picture of that name ("name" is a PNG); null when there is none.
QPixmap imageNamed(const QString &name);
// The current theme's picture of that name; null when there is none.
QPixmap themeImageWithName(const QString &name);
