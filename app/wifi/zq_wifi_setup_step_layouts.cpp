#include "app/wifi/zq_wifi_setup_step_layouts.h"

#include <algorithm>

namespace {

ZQWiFiRect setupStepCentredAt(double centreX, double y, double width, double height) {
  return {centreX - width / 2, y, width, height};
}

double setupStepCentreX(const ZQWiFiRect &r) { return r.x + r.width / 2; }

// A square help button just right of `next`, centred on its height.
ZQWiFiRect setupStepHelpBeside(const ZQWiFiAddDevMetrics &m, const ZQWiFiRect &next) {
  const double side = m.v(24);
  return {next.right() + m.h(9), next.centerY() - side / 2, side, side};
}

}  // namespace

ZQWiFiPrepareLayout zqWiFiPrepareLayout(const ZQWiFiAddDevMetrics &m, double width,
                                        const ZQWiFiMeasuredText &mainRemind,
                                        const ZQWiFiMeasuredText &subRemind,
                                        const ZQWiFiMeasuredText &checkRemind,
                                        const ZQWiFiMeasuredText &exceptionTitle,
                                        const ZQWiFiTextMeasure &measure) {
  ZQWiFiPrepareLayout l;
  const double screenW = m.screen.width, side = m.sideSpace();
  const double box = m.h(24), nextW = m.h(230), nextH = m.h(40);
  // A long translation of the check text is cut to the room beside the box.
  const double checkLimit = m.isLand ? screenW / 2 - m.v(10) - box : screenW - m.h(106);
  const double checkW =
      std::min(zqWiFiLabelWidth(measure, checkRemind.text, checkRemind.font, box), checkLimit);
  const double centre = width / 2;
  if (!m.isLand) {
    const double textW = screenW - m.h(50);
    l.mainRemindLab = {m.h(25), m.v(30), width - m.h(50),
                       zqWiFiLabelHeight(measure, mainRemind.text, mainRemind.font, textW)};
    l.subRemindLab = {m.h(25), l.mainRemindLab.bottom() + m.v(10), width - m.h(50),
                      zqWiFiLabelHeight(measure, subRemind.text, subRemind.font, textW)};
    const double textCentre = setupStepCentreX(l.subRemindLab);
    l.mainRemindImg =
        setupStepCentredAt(textCentre, l.subRemindLab.bottom() + m.v(30), m.h(240), m.h(240));
    const double signal = m.h(35);
    l.subRemindImg = {l.mainRemindImg.right() - m.h(35) - signal, l.mainRemindImg.y, signal,
                      signal};
    l.checkDevRemindLab =
        setupStepCentredAt(centre, l.mainRemindImg.bottom() + m.v(30), checkW, box);
    l.checkDevBtn = {l.checkDevRemindLab.x - box, l.checkDevRemindLab.centerY() - box / 2, box,
                     box};
    l.exceptionBtn = {m.h(41), l.checkDevRemindLab.bottom() + m.v(2), width - m.h(82), m.h(14)};
    l.exceptionBtn.height = std::max(
        l.exceptionBtn.height,
        zqWiFiLabelHeight(measure, exceptionTitle.text, exceptionTitle.font, l.exceptionBtn.width));
    l.addCloudNextBtn =
        setupStepCentredAt(textCentre, l.exceptionBtn.bottom() + m.v(30), nextW, nextH);
    l.addLocalNextBtn =
        setupStepCentredAt(textCentre, l.addCloudNextBtn.bottom() + m.v(15), nextW, nextH);
  } else {
    l.mainRemindImg = {m.h(30) + side, m.v(30), m.h(180), m.h(180)};
    const double signal = m.h(26.25);
    l.subRemindImg = {l.mainRemindImg.right() - m.h(26.25) - signal, l.mainRemindImg.y, signal,
                      signal};
    const double mainLeft = l.mainRemindImg.right() + m.h(50);
    l.mainRemindLab = {mainLeft, m.v(70), width - (m.h(50) + side) - mainLeft, m.h(30)};
    const double subLeft = l.mainRemindImg.right() + m.h(30);
    l.subRemindLab = {subLeft, l.mainRemindLab.bottom() + m.v(20),
                      width - (m.h(30) + side) - subLeft, m.h(32)};
    l.subRemindLab.height =
        std::max(l.subRemindLab.height,
                 zqWiFiLabelHeight(measure, subRemind.text, subRemind.font, l.subRemindLab.width));
    l.checkDevRemindLab = {centre - checkW, l.mainRemindImg.bottom() + m.v(30), checkW, box};
    l.checkDevBtn = {l.checkDevRemindLab.x - box, l.checkDevRemindLab.y, box, box};
    const double exceptionLeft = l.checkDevRemindLab.right() + m.h(10);
    l.exceptionBtn = {exceptionLeft, l.checkDevBtn.y, l.mainRemindLab.right() - exceptionLeft,
                      l.checkDevRemindLab.height};
    l.addCloudNextBtn = {centre - (m.h(18) + m.v(24)) - nextW, l.checkDevBtn.bottom() + m.v(20),
                         nextW, nextH};
    l.addLocalNextBtn = {centre, l.addCloudNextBtn.y, nextW, nextH};
  }
  l.cloudDeviceDescription = setupStepHelpBeside(m, l.addCloudNextBtn);
  l.localDeviceDescription = setupStepHelpBeside(m, l.addLocalNextBtn);
  l.subRemindCentred = !m.isLand;
  l.contentHeight = l.addLocalNextBtn.bottom() + m.v(40) + m.homeIndicator();
  return l;
}

ZQWiFiFindActcodeLayout zqWiFiFindActcodeLayout(const ZQWiFiAddDevMetrics &m, double width,
                                                const ZQWiFiMeasuredText &remind,
                                                const ZQWiFiTextMeasure &measure) {
  ZQWiFiFindActcodeLayout l;
  const double screenW = m.screen.width, side = m.sideSpace();
  const double imgW = m.v(250), imgH = m.v(200);
  if (!m.isLand) {
    l.remindLab = {m.h(39), m.v(106), width - m.h(78),
                   zqWiFiLabelHeight(measure, remind.text, remind.font, screenW - m.h(78))};
    l.remindImg = setupStepCentredAt(setupStepCentreX(l.remindLab), l.remindLab.bottom() + m.v(10),
                                     imgW, imgH);
  } else {
    // The picture keeps its plain margin; the text keeps the side inset.
    l.remindImg = {m.h(60), m.v(30), imgW, imgH};
    const double labH = zqWiFiLabelHeight(measure, remind.text, remind.font,
                                          screenW - m.h(60) - imgW - m.h(20) - side);
    const double labLeft = l.remindImg.right() + m.h(10);
    l.remindLab = {labLeft, l.remindImg.centerY() - labH / 2, width - (m.h(10) + side) - labLeft,
                   labH};
  }
  l.remindCentred = !m.isLand;
  l.contentHeight = l.remindImg.bottom() + m.v(40) + m.homeIndicator();
  return l;
}

ZQWiFiQuestionLayout zqWiFiQuestionLayout(const ZQWiFiAddDevMetrics &m, double width) {
  ZQWiFiQuestionLayout l;
  const double inset = m.h(16) + m.sideSpace(), home = m.homeIndicator();
  const double topBar = m.isNotchedPhone() ? 88 : 64;
  const double top = m.v(25);
  l.remindTextView = {inset, top, width - 2 * inset,
                      std::max(0.0, m.screen.height - topBar - top - home)};
  l.contentHeight = l.remindTextView.bottom() + home;
  return l;
}
