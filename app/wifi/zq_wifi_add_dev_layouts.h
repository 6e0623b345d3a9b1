#pragma once
// The newer flow's step header, settings row, QR step and reset step as
// frames: computed from the metrics of the moment and measured text, each
// pass giving every frame afresh (a rotation replaces them all). Points; a
// step view's frames are inside its scrolling content, whose height is
// `contentHeight` (the last element's bottom, a margin and the home
// indicator's allowance).

#include <string>

#include "app/panes/zq_live_screen_layout.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"
#include "app/wifi/zq_wifi_add_dev_styles.h"

using ZQWiFiRect = zq_live::ZQLiveRect;

// The bar across the top of each step: its own frame in its superview, the
// others inside it. The bar is as wide as the screen's bounds.
struct ZQWiFiNavHeaderLayout {
  ZQWiFiRect bar, back, close, title;
};
ZQWiFiNavHeaderLayout zqWiFiNavHeaderLayout(const ZQWiFiAddDevMetrics &m);

// One settings row by its row number: 0 camera name, 1 network name, 2
// password, 3 registration code; any other number has no button and takes
// no typing.
enum class ZQWiFiSettingRowButton { None, GoSettings, ShowPassword, Scan };
ZQWiFiSettingRowButton zqWiFiSettingRowButton(long row);
// The typing limit in UTF-16 units; -1 for a row that takes none.
long zqWiFiSettingRowLimit(long row);
// The theme pictures of the row's button: normal, selected ("" for none).
struct ZQWiFiSettingRowPictures {
  std::string normal, selected;
};
ZQWiFiSettingRowPictures zqWiFiSettingRowPictures(long row);

struct ZQWiFiSettingRowLayout {
  ZQWiFiRect mainLab, rightBtn, subLab, sepLine;
};
// Inside the row's content of `width` x `height`; the title's width is
// measured at height 44 and kept within h(150).
ZQWiFiSettingRowLayout zqWiFiSettingRowLayout(const ZQWiFiAddDevMetrics &m, double width,
                                              double height, const std::string &title,
                                              const ZQWiFiFont &titleFont,
                                              const ZQWiFiTextMeasure &measure);
// The row's height in the settings table.
double zqWiFiSettingRowHeight(const ZQWiFiAddDevMetrics &m);

// The QR step: in portrait the zoom button is shown and, when big, title
// and hint are hidden; in landscape the zoom button is hidden and the two
// are always shown.
struct ZQWiFiQRCodeLayout {
  bool clickButtonShown = true, titleShown = true, remindShown = true;
  std::string clickTitle;  // localisation key
  ZQWiFiRect title, clickButton, qrBg, remind, next, problem;
  double contentHeight = 0;
};
// `width` is the content's width (the step view's); the problem button is as
// wide as its title at its font, measured.
ZQWiFiQRCodeLayout zqWiFiQRCodeLayout(const ZQWiFiAddDevMetrics &m, double width, bool big,
                                      const std::string &problemTitle, const ZQWiFiFont &font,
                                      const ZQWiFiTextMeasure &measure);

// The reset step: instruction, picture, note and button, each label's
// height measured at the width it receives.
struct ZQWiFiRecoverLayout {
  ZQWiFiRect mainRemind, remindImg, subRemind, recoveredBtn;
  double contentHeight = 0;
};
ZQWiFiRecoverLayout zqWiFiRecoverLayout(const ZQWiFiAddDevMetrics &m, const std::string &mainText,
                                        const std::string &subText, const ZQWiFiFont &font,
                                        const ZQWiFiTextMeasure &measure);
