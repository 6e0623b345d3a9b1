#pragma once
// The troubleshooting page of the older set-up flow without widgets: the
// lines of text each question type shows, whether the reset button shows,
// and the page's frames.

#include <cstdint>
#include <string>
#include <vector>

#include "app/panes/zq_live_screen_layout.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"

struct ZQWifiQuestionPage {
  // 0 camera state abnormal, 1 access point not found, 2 QR code not
  // recognised, 3 and above camera not found on the LAN.
  static constexpr uint64_t kDevAbnormal = 0;
  static constexpr uint64_t kUnfindWiFi = 1;
  static constexpr uint64_t kScanFailed = 2;
  static constexpr uint64_t kAutoAddFailed = 3;

  // The localisation keys of the type's text, one per line.
  static std::vector<std::string> answerKeys(uint64_t questionViewType);
  // The lines joined by line feeds (each already translated by `translate`).
  template <typename Translate>
  static std::string answer(uint64_t questionViewType, Translate translate) {
    std::string out;
    for (const std::string &key : answerKeys(questionViewType)) {
      if (!out.empty()) out += '\n';
      out += translate(key);
    }
    return out;
  }
  static bool showsRecoverButton(uint64_t questionViewType) {
    return questionViewType == kDevAbnormal;
  }
};

struct ZQWifiQuestionFrames {
  double navigationHeight = 64;
  double leftBarButtonLeft = 0;
  // In the page; the text ends at the button's top, also when it is hidden.
  zq_live::ZQLiveRect recoverButton, answerView;
};

// `m.screen` is the main screen; the page fills it.
ZQWifiQuestionFrames zqWifiQuestionFrames(const ZQWiFiAddDevMetrics &m);
