#pragma once
// The fisheye panel's and guide's pictures: the theme's picture of the
// name, else a stand-in drawn at `size` that names it.

#include <QPixmap>
#include <QSize>
#include <string>

namespace zq_live {

QPixmap fishEyePicture(const std::string &name, QSize size, bool selected = false);

}  // namespace zq_live
