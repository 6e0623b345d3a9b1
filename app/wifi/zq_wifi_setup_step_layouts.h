#pragma once
// The frames of the newer flow's prepare step, registration-code help and
// troubleshooting text, computed from the metrics of the moment and the
// measured texts; each pass gives every frame afresh, so a rotation leaves
// only the new orientation's. Points, inside the step view's scrolling
// content of `width` (the view's width).

#include <string>

#include "app/wifi/zq_wifi_add_dev_layouts.h"

// A label's text and the font it is drawn in, for the measures.
struct ZQWiFiMeasuredText {
  std::string text;
  ZQWiFiFont font;
};

// The prepare step: headline, hint, picture with its signal, the check line
// with its box, the abnormal-state link and the two ways on with their help
// buttons. The hint is centred in portrait and left-aligned in landscape.
// The landscape hint and the link never get less height than their text
// needs at their width (a longer text or a taller font would be cut).
struct ZQWiFiPrepareLayout {
  ZQWiFiRect mainRemindLab, subRemindLab, mainRemindImg, subRemindImg, checkDevRemindLab,
      checkDevBtn, exceptionBtn, addCloudNextBtn, cloudDeviceDescription, addLocalNextBtn,
      localDeviceDescription;
  bool subRemindCentred = true;
  double contentHeight = 0;
};
ZQWiFiPrepareLayout zqWiFiPrepareLayout(const ZQWiFiAddDevMetrics &m, double width,
                                        const ZQWiFiMeasuredText &mainRemind,
                                        const ZQWiFiMeasuredText &subRemind,
                                        const ZQWiFiMeasuredText &checkRemind,
                                        const ZQWiFiMeasuredText &exceptionTitle,
                                        const ZQWiFiTextMeasure &measure);

// Where the registration code is: text over the picture in portrait, the
// picture left of the text (centred on it) in landscape.
struct ZQWiFiFindActcodeLayout {
  ZQWiFiRect remindLab, remindImg;
  bool remindCentred = true;
  double contentHeight = 0;
};
ZQWiFiFindActcodeLayout zqWiFiFindActcodeLayout(const ZQWiFiAddDevMetrics &m, double width,
                                                const ZQWiFiMeasuredText &remind,
                                                const ZQWiFiTextMeasure &measure);

// The troubleshooting text fills the screen under the step header (88
// points on a notched phone, 64 elsewhere) down to the home indicator.
struct ZQWiFiQuestionLayout {
  ZQWiFiRect remindTextView;
  double contentHeight = 0;
};
ZQWiFiQuestionLayout zqWiFiQuestionLayout(const ZQWiFiAddDevMetrics &m, double width);
