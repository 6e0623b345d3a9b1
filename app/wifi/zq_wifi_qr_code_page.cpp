/*
 * Computes the frames of the QR page and of the add-mode page as plain numbers from the screen
 * metrics, the view size and the title widths. Nothing is kept between calls, so a rotation or
 * zoom change needs a fresh compute(). Within a call the order matters: the frames at the bottom
 * or the edges come first, and the code, titles and zoom button are placed from them.
 */
#include "app/wifi/zq_wifi_qr_code_page.h"

#include <algorithm>

bool ZQWifiQRCodePageState::toggle(bool isLand) {
  if (isLand) return false;
  isBigQRCode = !isBigQRCode;
  return true;
}

ZQWifiQRCodeLayout ZQWifiQRCodeLayout::compute(const ZQWiFiAddDevMetrics &m, double width,
                                               double height, bool big, double problemTextWidth,
                                               double clickTextWidth) {
  ZQWifiQRCodeLayout f;
  const bool notched = m.isNotchedPhone();
  // This page's lengths grow with the screen without the flow's 1.5 cap.
  const double kL = m.screen.longSide() / 667;
  // A screen of 667 by 375 gives both factors the value 1; the worked numbers below assume that.
  const double kS = m.screen.shortSide() / 375;
  const double W = width;
  const double problemWidth = problemTextWidth + 12;
  if (!m.isLand) {
    f.navigationHeight = notched ? 88 : 64;
    f.bottomView = {0, height - 110 * kL, W, 110 * kL};
    f.nextButton = {(W - 230) / 2, 19 * kL, 230, 40};
    f.devScanNoticeView = {13, f.bottomView.y - 100 * kL, W - 26, 100 * kL};
    // The x term comes to 8 for every width, which centres the label.
    f.titleWarningLabel = {(W - (W - 16)) / 2, 94 * kL, W - 16, 40};
    // The W - 40 cap keeps 20 free on each side. On a 375 by 812 screen the enlarged code would be
    // about 408 wide and is held to 335.
    const double side = std::min(big ? 335 * kL : 271 * kL, W - 40);
    // The code is placed by its bottom edge. In a 667 high view the bottom view starts at 557 and
    // the notice at 457, so the normal code ends at 447 and the enlarged one at 487. The latter
    // covers the notice's place, which works because titleAndNoticeHidden() is true then.
    const double bottom = big ? f.bottomView.y - 70 * kL : f.devScanNoticeView.y - 10 * kL;
    f.QRBgView = {(W - side) / 2, bottom - side, side, side};
  } else {
    f.navigationHeight = 64;
    f.leftBarButtonLeft = f.rightBarButtonRight = notched ? 44 : 0;
    const double bw = 300 * kL;
    f.bottomView = {W - 36 * kL - bw, height - 110 * kL, bw, 110 * kL};
    f.nextButton = {(bw - 230) / 2, 10 * kS, 230, 40};
    f.devScanNoticeView = {f.bottomView.x, f.bottomView.y - 100 * kS, bw, 100 * kS};
    f.titleWarningLabel = {f.bottomView.x + 8, 85 * kS, bw - 16, 40};
    // One phone model keeps its code a little smaller and lower.
    const bool model118 = m.screen.deviceName.find("iPhone11,8") != std::string::npos;
    const double top = (model118 ? 75 : 80) * kS;
    const double left = (model118 ? 60 : 40) * kL + (notched ? 44 : 0);
    const double right = f.devScanNoticeView.x - (model118 ? 30 : 20) * kL;
    // The code fills the space between the left margin and the right-hand column: in a 667 wide
    // view without a notch, 311 - 40 gives 271. The lower bound stops a narrow view from producing
    // a negative size. The zoom flag is not read in this branch.
    const double side = std::max(0.0, right - left);
    f.QRBgView = {left, top, side, side};
  }
  // Relative to the bottom view, like nextButton: its y plus its height of 40 plus a gap of 10, so
  // 69 in portrait.
  f.problemButton = {(f.bottomView.width - problemWidth) / 2, f.nextButton.y + 40 + 10,
                     problemWidth, 20};
  const double clickWidth = clickTextWidth + 12;
  // Needs QRBgView from either branch above. The button's lower edge ends 5 * kL above the code.
  f.clickButton = {f.QRBgView.x + (f.QRBgView.width - clickWidth) / 2,
                   f.QRBgView.y - 5 * kL - 30 * kL, clickWidth, 30 * kL};
  return f;
}

ZQWiFiChooseAddModeLayout ZQWiFiChooseAddModeLayout::compute(const ZQWiFiAddDevMetrics &m,
                                                             double width) {
  ZQWiFiChooseAddModeLayout f;
  const bool notched = m.isNotchedPhone();
  // Without a positive modeWidth an upright screen is laid out like landscape: a bar of 64, and
  // side insets of 44 on a notched phone.
  const bool portrait = !m.isLand && m.screen.modeWidth > 0;
  f.navigationHeight = portrait && notched ? 88 : 64;
  const double i = portrait ? 0 : (notched ? 44 : 0);
  f.leftBarButtonLeft = i;
  const double fV = m.v(1), fH = m.h(1);
  const auto row = [&](double top) {
    ZQWiFiChooseAddModeRowFrames r;
    r.row = {0, top, width, 64 * fV};
    r.icon = {25 * fH + i, 16 * fV, 23 * fH, 23 * fH};
    // The arrow is placed from the right edge before the title, whose width is what remains up to
    // it. With both factors 1, width 375 and no inset, the arrow starts at 353 and the title at
    // 75, leaving 278.
    r.arrow = {width - (15 * fH + i) - 7 * fH, 25 * fV, 7 * fH, 13 * fV};
    const double titleX = r.icon.x + r.icon.width + 27 * fH;
    r.title = {titleX, 15 * fV, std::max(0.0, r.arrow.x - titleX), 15 * fV};
    r.subTitle = {titleX, r.title.y + r.title.height + 6 * fV, r.title.width, 12 * fV};
    // The button spans the whole row, side insets included, so its area is not limited to the icon
    // and texts.
    r.button = {0, 0, width, 64 * fV};
    return r;
  };
  f.devScan = row(f.navigationHeight + 12 * fV);
  // Follows the first row with the same gap of 12: under a bar of 64 the rows start at 76 and 152.
  f.apHotspot = row(f.devScan.row.y + 64 * fV + 12 * fV);
  return f;
}

ZQWiFiAddInfo zqWiFiAddInfoForMode(int64_t mode) {
  // Each call makes its own record, so one choice never sees fields filled in for another. The
  // mode is stored unchecked.
  auto info = std::make_shared<ZQWiFiAddInfoBean>();
  info->wifiDevAddMode = mode;
  return info;
}
