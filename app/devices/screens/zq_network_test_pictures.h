#pragma once
// The network test's pictures by name, drawn in code when the bundle has
// none: "speed_button_default" (the start gauge), "speed_loading" (the
// gauge with its running arc; the button turns it), "speed_bg_portrait" and
// "speed_bg_landspace" (the test view's ground). Null for another name.

#include <QPixmap>
#include <QSize>
#include <string>

QPixmap zqNetworkTestPicture(const std::string &name, QSize size);
