/*
 * Computes the frames of the set-up pages as plain numbers, without touching a widget. Metrics
 * supply the screen, the orientation and the scaled sizes; a callback measures the texts. Portrait
 * pages stack from top to bottom, while landscape pages put the code or picture at the left with
 * text beside it. Frames are derived from earlier ones, so the order of the assignments matters: a
 * frame must be filled in before another reads it.
 */
#include "app/wifi/zq_wifi_add_dev_layouts.h"

#include <algorithm>

ZQWiFiNavHeaderLayout zqWiFiNavHeaderLayout(const ZQWiFiAddDevMetrics &m) {
  ZQWiFiNavHeaderLayout l;
  l.bar = {0, 0, m.screen.width, m.headerHeight()};
  // Places the buttons from the bar's lower edge, so a taller header moves them down: a height of
  // 64 gives y = 24.
  const double side = 36, inset = 4, y = l.bar.height - inset - side;
  l.back = {inset, y, side, side};
  l.close = {l.bar.width - inset - side, y, side, side};
  // The title reaches 4 points under the close button, so its centre lies 4
  // points right of the bar's.
  const double titleLeft = l.back.right() + inset;
  // On a 375-point screen the title starts at 44 and the close button at 335, so the width is 335
  // + 4 - 44 = 295 and the centre 191.5 against the bar's 187.5.
  l.title = {titleLeft, y, l.close.x + inset - titleLeft, side};
  return l;
}

ZQWiFiSettingRowButton zqWiFiSettingRowButton(long row) {
  switch (row) {
    case 1: return ZQWiFiSettingRowButton::GoSettings;
    case 2: return ZQWiFiSettingRowButton::ShowPassword;
    case 3: return ZQWiFiSettingRowButton::Scan;
    default: return ZQWiFiSettingRowButton::None;
  }
}

// Rows outside 0 to 3 give -1, which is not a length and has to be tested for before comparing.
long zqWiFiSettingRowLimit(long row) {
  switch (row) {
    case 0: return 64;
    case 1: return 32;
    case 2: return 63;
    case 3: return 25;
    default: return -1;
  }
}

// Goes through zqWiFiSettingRowButton, so a row's pictures follow its button kind; a row without a
// button gets the default value.
ZQWiFiSettingRowPictures zqWiFiSettingRowPictures(long row) {
  switch (zqWiFiSettingRowButton(row)) {
    case ZQWiFiSettingRowButton::GoSettings: return {"playback_calendar_right", ""};
    case ZQWiFiSettingRowButton::ShowPassword: return {"dark_text", "open_eye"};
    case ZQWiFiSettingRowButton::Scan: return {"scan", ""};
    case ZQWiFiSettingRowButton::None: break;
  }
  return {};
}

ZQWiFiSettingRowLayout zqWiFiSettingRowLayout(const ZQWiFiAddDevMetrics &m, double width,
                                              double height, const std::string &title,
                                              const ZQWiFiFont &titleFont,
                                              const ZQWiFiTextMeasure &measure) {
  ZQWiFiSettingRowLayout l;
  const double titleWidth = std::min(zqWiFiLabelWidth(measure, title, titleFont, 44), m.h(150));
  l.mainLab = {m.h(15), 0, titleWidth, height};
  const double button = m.v(43);
  l.rightBtn = {width - m.h(15) - button, (height - button) / 2, button, button};
  const double subLeft = l.mainLab.right() + m.h(10);
  // What is left between title and button, kept from going negative: unscaled, with the title at
  // its 150 limit, a 375-wide row leaves 317 - 175 = 142, while a 200-wide one would give 142 -
  // 175 and so gets 0.
  l.subLab = {subLeft, 0, std::max(0.0, l.rightBtn.x - subLeft), height};
  l.sepLine = {m.h(15), height - 1, width - m.h(15), 1};
  return l;
}

double zqWiFiSettingRowHeight(const ZQWiFiAddDevMetrics &m) { return m.v(44); }

namespace {

ZQWiFiRect zqWiFiCentredAt(double centreX, double y, double width, double height) {
  return {centreX - width / 2, y, width, height};
}

double zqWiFiCentreX(const ZQWiFiRect &r) { return r.x + r.width / 2; }

}  // namespace

ZQWiFiQRCodeLayout zqWiFiQRCodeLayout(const ZQWiFiAddDevMetrics &m, double width, bool big,
                                      const std::string &problemTitle, const ZQWiFiFont &font,
                                      const ZQWiFiTextMeasure &measure) {
  ZQWiFiQRCodeLayout l;
  const double nextW = m.h(230), nextH = m.h(40);
  if (!m.isLand) {
    l.clickButtonShown = true;
    l.titleShown = l.remindShown = !big;
    l.clickTitle = big ? "点击缩小" : "点击放大";
    // Computed even when the title is hidden in the big state, so the click button and the code's
    // top edge stay put when the size is toggled.
    l.title = {m.h(8), m.v(30), width - 2 * m.h(8), m.v(40)};
    l.clickButton = {l.title.x, l.title.bottom() + m.v(10), l.title.width, m.v(30)};
    const double side = big ? m.h(335) : m.h(260);
    l.qrBg = zqWiFiCentredAt(width / 2, l.clickButton.bottom() + m.v(10), side, side);
    // Big: the hint shrinks to one point (not 0) right under the code.
    l.remind = {m.h(13), l.qrBg.bottom() + (big ? 1 : m.v(10)), width - 2 * m.h(13),
                big ? 1 : m.v(110)};
    // Unscaled, the small code spans 120 to 380 and puts this button at 519; the big one spans 120
    // to 455 and puts it at 476.
    l.next = zqWiFiCentredAt(width / 2, l.remind.bottom() + m.v(19), nextW, nextH);
    const double problemW = zqWiFiLabelWidth(measure, problemTitle, font, m.v(20));
    l.problem = zqWiFiCentredAt(width / 2, l.next.bottom() + m.v(10), problemW, m.v(20));
  } else {
    l.clickButtonShown = false;
    l.titleShown = l.remindShown = true;
    l.clickTitle = big ? "点击缩小" : "点击放大";
    const double screenW = m.screen.width;
    const double usable = m.isNotchedPhone() ? screenW - 88 : screenW;
    // Unscaled on a notched screen 812 wide, usable is 724, so the code is 282 wide and ends at
    // 322; the title then starts at 362.
    const double side = usable / 2 - m.v(80);
    l.qrBg = {m.v(40), m.v(21), side, side};
    const double titleLeft = l.qrBg.right() + m.v(40);
    const double rightInset = m.v(40) + (m.isNotchedPhone() ? 44 : 0);
    l.title = {titleLeft, m.v(21), width - rightInset - titleLeft, m.v(40)};
    l.remind = {l.title.x, l.title.bottom() + m.v(20), l.title.width, m.v(110)};
    l.next = zqWiFiCentredAt(zqWiFiCentreX(l.remind), l.remind.bottom() + m.v(9), nextW, nextH);
    // Takes the next button's width here; the problem title is measured in portrait only.
    l.problem = zqWiFiCentredAt(zqWiFiCentreX(l.remind), l.next.bottom() + m.v(10), nextW, m.v(20));
  }
  l.contentHeight = l.problem.bottom() + m.v(20) + m.homeIndicator();
  return l;
}

ZQWiFiRecoverLayout zqWiFiRecoverLayout(const ZQWiFiAddDevMetrics &m, const std::string &mainText,
                                        const std::string &subText, const ZQWiFiFont &font,
                                        const ZQWiFiTextMeasure &measure) {
  ZQWiFiRecoverLayout l;
  const double screenW = m.screen.width, side = m.sideSpace();
  const double btnW = m.h(230), btnH = m.h(40);
  if (!m.isLand) {
    const double labelW = screenW - m.h(77);
    l.mainRemind = {m.h(38.5), m.v(78.5), labelW,
                    zqWiFiLabelHeight(measure, mainText, font, labelW)};
    const double img = m.h(240);
    l.remindImg =
        zqWiFiCentredAt(zqWiFiCentreX(l.mainRemind), l.mainRemind.bottom() + m.v(10), img, img);
    l.subRemind = {m.h(38.5), l.remindImg.bottom() + m.v(20), labelW,
                   zqWiFiLabelHeight(measure, subText, font, labelW)};
    l.recoveredBtn =
        zqWiFiCentredAt(zqWiFiCentreX(l.mainRemind), l.subRemind.bottom() + m.v(65), btnW, btnH);
  } else {
    const double img = m.h(180);
    l.remindImg = {side + m.h(50), m.v(10), img, img};
    const double subH = zqWiFiLabelHeight(measure, subText, font, img);
    l.subRemind =
        zqWiFiCentredAt(zqWiFiCentreX(l.remindImg), l.remindImg.bottom() + m.v(5), img, subH);
    // The picture ends at side + 230 and the text starts 20 further on, so this width stops 20
    // short of the right side space: unscaled, on a screen 667 wide with no side space, the text
    // runs from 250 to 647.
    const double mainW = screenW - (2 * side + m.h(230) + m.v(40));
    // Measured first, because centring the text on the picture needs its height.
    const double mainH = zqWiFiLabelHeight(measure, mainText, font, mainW);
    l.mainRemind = {l.remindImg.right() + m.v(20), l.remindImg.centerY() - mainH / 2, mainW, mainH};
    l.recoveredBtn =
        zqWiFiCentredAt(zqWiFiCentreX(l.mainRemind), l.subRemind.centerY() - btnH / 2, btnW, btnH);
  }
  l.contentHeight = l.recoveredBtn.bottom() + m.v(40) + m.homeIndicator();
  return l;
}
