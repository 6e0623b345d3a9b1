#pragma once
// The fisheye panel's and guide's pictures: the theme's picture of the
// name, else one drawn at `size`: the guide's drawn without words, the
// panel's a stand-in that names it.

#include <QPixmap>
#include <QSize>
#include <string>

namespace zq_live {

QPixmap fishEyePicture(const std::string &name, QSize size, bool selected = false);

}  // namespace zq_live
