#pragma once
// The kit's texts and fonts: the text of a localisation key (the key itself
// when it has no translation) and the system font at a pixel size.

#include <QFont>
#include <QString>

QString localizedText(const char *key);
QFont systemFontOfSize(int pixels, bool bold = false);
