#include "app/wifi/zq_wifi_choose_add_type_page.h"

const char *ZQWiFiChooseAddTypeState::checkTextKey(int64_t addMode) {
  return addMode == 1 ? "相机处于等待连接状态" : "相机处于等待扫描二维码状态";
}

ZQWiFiChooseAddTypeState::Next ZQWiFiChooseAddTypeState::chooseCloud(ZQWiFiAddInfoBean &info,
                                                                     bool loggedIn) {
  info.wifiDevAddType = 1;
  return loggedIn ? Next::OpenSettings : Next::AskLogin;
}

void ZQWiFiChooseAddTypeState::chooseLocal(ZQWiFiAddInfoBean &info) { info.wifiDevAddType = 0; }

ZQWiFiChooseAddTypeFrames zqWiFiChooseAddTypeFrames(const ZQWiFiAddDevMetrics &m,
                                                    const ZQWiFiChooseAddTypeTexts &texts) {
  using zq_live::ZQLiveRect;
  ZQWiFiChooseAddTypeFrames f;
  const bool land = m.isLand;
  const double S = m.screen.shortSide();
  const double L = m.screen.longSide();
  const double width = land ? L : S;
  const double height = land ? S : L;
  const double s = S / 375.0;  // the uncapped scales
  const double l = L / 667.0;
  f.navigationHeight = m.headerHeight();
  f.barSideInset = m.sideSpace();
  const double side = f.barSideInset;

  const double hB = land ? m.v(108) : m.v(230);
  f.bottomView = {0, height - hB, width, hB};
  f.noticeView = {0, f.navigationHeight, width, height - (hB + f.navigationHeight)};
  f.title = {0, m.v(44), width, m.v(15)};
  const double inset = m.h(40) + side;
  f.subTitle = {inset, f.title.bottom() + m.v(15), f.title.right() - inset - inset, m.v(32)};
  f.image = {(width - m.h(220)) / 2, f.subTitle.bottom() + m.v(44), m.h(220), m.v(180)};
  f.noticeContentHeight = f.image.bottom();

  const double wE = texts.exceptionTextWidth + 10;
  const double centre = width / 2;
  const auto labelHeight = [&](double w) {
    return texts.checkTextHeight ? texts.checkTextHeight(w) : 17.0;
  };
  if (!land) {
    const double wC = texts.checkTextWidth + 10;
    f.checkLabel = {centre + (2 * s + 12) - wC / 2, 8 * l, wC, labelHeight(wC)};
    f.exceptionButton = {centre - wE / 2, f.checkLabel.bottom() + 10 * l, wE, 15};
    f.cloudButton = {centre - 115, f.exceptionButton.bottom() + 38 * l, 230, 40};
    f.localButton = {f.cloudButton.x, f.cloudButton.bottom() + 15 * l, 230, 40};
  } else {
    // Only the bottom is bounded; the label sits at that bound, above the
    // buttons. The bound scales capped, like the area's height: uncapped,
    // a large tablet put it above the area, where the notice covers the
    // confirmation box and the add buttons could never be enabled.
    const double h = labelHeight(260);
    f.checkLabel = {(L - (wE + 280)) / 2, hB - m.h(66) - h, 260, h};
    f.cloudButton = {centre - 42 * l - 230, hB - 10 * l - 40, 230, 40};
    f.localButton = {centre + 9 * l, hB - 10 * l - 40, 230, 40};
  }
  f.checkButton = {f.checkLabel.x - 4 * s - 24, f.checkLabel.y - 3, 24, 24};
  if (land)
    f.exceptionButton = {f.checkLabel.right() + 20 * l, f.checkButton.centerY() - 7.5, wE, 15};
  f.cloudHelp = {f.cloudButton.right() + 9 * s, f.cloudButton.centerY() - 12, 24, 24};
  f.localHelp = {f.localButton.right() + 9 * s, f.localButton.centerY() - 12, 24, 24};
  return f;
}
