#include "app/wifi/zq_wifi_question_page.h"

std::vector<std::string> ZQWifiQuestionPage::answerKeys(uint64_t questionViewType) {
  switch (questionViewType) {
    case kDevAbnormal:
      return {
          "长按复位键约10秒，松开复位键，耐心等待直到设备提示等待网络连接，表示设备恢复出厂设置并重"
          "启。"};
    case kUnfindWiFi:
      return {"可能原因及建议：", "1.电脑距离设备太远，建议距离2米内",
              "2.设备未处于AP模式，请确认设备状态，尝试恢复出厂设置后重试",
              "3.设备不支持AP模式，请使用‘设备扫码添加’"};
    case kScanFailed:
      return {
          "1.检查路由器是否正常工作，输入的账号密码是否正确。",
          "2.检查电脑屏幕是否离摄像头太远或太近（识别距离10-15cm左右），电脑屏幕是否太暗或有反光"
          "。",
          "3.检查镜头膜是否撕去，镜头是否需要擦拭。"};
    default: break;
  }
  return {"可能原因及建议：", "1.设备状态异常，请确认设备是否正常联网",
          "2.电脑距离路由器太远，建议距离2米内"};
}

ZQWifiQuestionFrames zqWifiQuestionFrames(const ZQWiFiAddDevMetrics &m) {
  ZQWifiQuestionFrames f;
  const double S = m.screen.shortSide();
  const double L = m.screen.longSide();
  const double width = m.isLand ? L : S;
  const double height = m.isLand ? S : L;
  f.navigationHeight = m.headerHeight();
  f.leftBarButtonLeft = m.sideSpace();
  const double g = m.homeIndicator();
  const double bottom = height - ((m.isLand ? m.v(10) : m.v(75)) + g);
  f.recoverButton = {(width - m.h(230)) / 2, bottom - m.v(44), m.h(230), m.v(44)};
  const double inset = m.h(16) + f.leftBarButtonLeft;
  const double top = m.h(25) + f.navigationHeight;
  f.answerView = {inset, top, width - 2 * inset, f.recoverButton.y - top};
  return f;
}
