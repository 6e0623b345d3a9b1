#pragma once
// The live screen's pictures by name (its tool buttons, choosers, dustbin
// and bars), drawn in code: the app ships no picture files, so every name
// the screen sets has a drawn picture here. Null for a name it does not
// know.

#include <QPixmap>
#include <QSize>
#include <string>

QPixmap zqLiveViewPicture(const std::string &name, QSize size = {});
