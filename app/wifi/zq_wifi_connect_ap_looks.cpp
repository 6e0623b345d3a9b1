#include "app/wifi/zq_wifi_connect_ap_looks.h"

#include "app/wifi/zq_wifi_setup_settings.h"
#include "platform/foundation/localizer.h"

namespace {

ZQWiFiRect connectApCentred(double centreX, double y, double width, double height) {
  return {centreX - width / 2, y, width, height};
}

std::string connectApText(const char *key) { return platform::Localizer::localizedString(key); }

void connectApReplaceAll(std::string &text, const std::string &from, const std::string &to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

int64_t zqWiFiConnectApLook(int64_t code, bool isLand) {
  if (code >= 0 && code <= 5) return kZQWiFiConnectApLoading;
  if (code == 10) return isLand ? kZQWiFiConnectApManualLand : kZQWiFiConnectApManual;
  return kZQWiFiConnectApFailed;
}

ZQWiFiConnectApFailure zqWiFiConnectApFailure(int64_t code) {
  switch (code) {
    case 7:
    case 8:
    case 11:
    case 12: return {true, "重试", true};
    case 6: return {true, "结束添加", true};
    case 10: return {true, "连接成功，下一步", false};
    default: return {};
  }
}

ZQWiFiConnectApTap zqWiFiConnectApTap(int64_t code) {
  switch (code) {
    case 6: return {ZQWiFiConnectApTap::Stop, -1};
    case 7: return {ZQWiFiConnectApTap::SetCode, 0};
    case 8: return {ZQWiFiConnectApTap::SetCode, 1};
    case 11: return {ZQWiFiConnectApTap::SetCode, 3};
    case 12: return {ZQWiFiConnectApTap::SetCode, 4};
    case 10: return {ZQWiFiConnectApTap::SetCodeWhenJoined, 3};
    default: return {};
  }
}

std::string zqWiFiConnectApDetailReason(int64_t code, const std::string &apSSID,
                                        const std::string &passphrase) {
  if (code != 10) return {};
  // A translation may put the name anywhere in its line.
  std::string find = connectApText("1.打开电脑的网络设置或桌面的网络菜单，找到名为%的Wi-Fi");
  connectApReplaceAll(find, "%", apSSID);
  // The text quotes the factory passphrase; the setting may hold another.
  std::string join = connectApText("2.连接该Wi-Fi，密码93071846。");
  connectApReplaceAll(join, ZQWiFiSetupSettings::kApPassphraseDefault, passphrase);
  return find + "\n" + join + "\n" + connectApText("3.连接成功后回到本应用进行下一步");
}

ZQWiFiConnectApLayout zqWiFiConnectApLayout(const ZQWiFiAddDevMetrics &m, double width,
                                            int64_t look, const ZQWiFiConnectApMeasure &measure) {
  ZQWiFiConnectApLayout l;
  l.look = look;
  const auto height = [&measure](ZQWiFiConnectApText text, double w) {
    return measure ? measure(text, w) : 0.0;
  };
  const double side = m.sideSpace(), centreX = width / 2;
  const double btnW = m.h(230), btnH = m.h(40);
  const double picW = m.v(110), picH = m.v(90);
  double panelBottom = 0;
  if (look == kZQWiFiConnectApLoading) {
    l.loadingImage = connectApCentred(centreX, m.isLand ? m.v(41) : m.v(117), picW, picH);
    const double inset = m.h(20) + side;
    l.loadingLab = {inset, l.loadingImage.bottom() + m.v(40), width - 2 * inset, m.v(40)};
    l.loadingBg = {0, 0, width, l.loadingLab.bottom()};
    l.contentHeight = l.loadingBg.bottom() + m.v(40) + m.homeIndicator();
    return l;
  }
  l.failedImage = connectApCentred(centreX, m.v(41), picW, picH);
  if (look == kZQWiFiConnectApManualLand) {
    l.placesExtras = true;
    const double q = width / 2 - side;
    const double leftX = centreX - q / 2, rightX = centreX + q / 2;
    l.failedImage = connectApCentred(leftX, m.v(41), picW, picH);
    const double narrow = q - 2 * m.h(20), narrower = q - 2 * m.h(40);
    l.resultLab = connectApCentred(leftX, l.failedImage.bottom() + m.v(1), narrow, m.v(24));
    l.notice = connectApCentred(leftX, l.resultLab.bottom() + m.v(1), narrow,
                                height(ZQWiFiConnectApText::Notice, narrow));
    l.mainReason =
        connectApCentred(rightX, m.v(41), narrow, height(ZQWiFiConnectApText::MainReason, narrow));
    l.detailReason = connectApCentred(rightX, l.mainReason.bottom() + m.v(1), narrower,
                                      height(ZQWiFiConnectApText::DetailReason, narrower));
    // Both columns end level: the shorter one takes the difference above
    // its lower button.
    const double a = l.notice.bottom();
    const double b = l.detailReason.bottom() + m.v(9) + btnH;
    const double delta = a - b;
    l.switchQrCode = connectApCentred(leftX, a + m.v(9) + (delta > 0 ? 0 : -delta), btnW, btnH);
    l.goSetting = connectApCentred(
        rightX, l.detailReason.bottom() + m.v(9) + (delta > 0 ? delta : 0), btnW, btnH);
    l.next = connectApCentred(rightX, l.goSetting.bottom() + m.v(9), btnW, btnH);
    panelBottom = l.next.bottom();
  } else {
    const double wide = width - 2 * m.h(20);
    l.resultLab = {m.h(20), l.failedImage.bottom() + m.v(1), wide, m.v(24)};
    l.mainReason = {m.h(20), l.resultLab.bottom() + m.v(1), wide,
                    height(ZQWiFiConnectApText::MainReason, wide)};
    if (look == kZQWiFiConnectApManual) {
      l.placesExtras = true;
      const double guide = width - 2 * m.h(40);
      l.detailReason = {m.h(40), l.mainReason.bottom() + m.v(1), guide,
                        height(ZQWiFiConnectApText::DetailReason, guide)};
      l.goSetting = connectApCentred(centreX, l.detailReason.bottom() + m.v(9), btnW, btnH);
      l.next = connectApCentred(centreX, l.goSetting.bottom() + m.v(9), btnW, btnH);
      l.notice = {m.h(20), l.next.bottom() + m.v(65), wide,
                  height(ZQWiFiConnectApText::Notice, wide)};
      l.switchQrCode = connectApCentred(centreX, l.notice.bottom() + m.v(9), btnW, btnH);
      panelBottom = l.switchQrCode.bottom();
    } else {
      l.next = connectApCentred(centreX, l.mainReason.bottom() + m.v(40), btnW, btnH);
      panelBottom = l.next.bottom();
    }
  }
  l.failedBg = {0, 0, width, panelBottom};
  l.contentHeight = panelBottom + m.v(40) + m.homeIndicator();
  return l;
}
