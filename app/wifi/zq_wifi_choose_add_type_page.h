#pragma once
// The add-type page of the older set-up flow without widgets: the
// confirmation box that unlocks the two add buttons, the choice written into
// the flow's record, the text that depends on the add mode, and the page's
// frames in both orientations (points, from the screen's scaled lengths and
// the two measured texts).

#include <functional>

#include "app/panes/zq_live_screen_layout.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"
#include "app/wifi/zq_wifi_add_info_bean.h"

struct ZQWiFiChooseAddTypeState {
  // The user confirmed the camera's state; the add buttons follow it.
  bool checked = false;
  bool addButtonsEnabled() const { return checked; }
  void toggleCheck() { checked = !checked; }

  // The confirmation's text key for the record's add mode.
  static const char *checkTextKey(int64_t addMode);

  enum class Next { OpenSettings, AskLogin };
  // Writes the cloud type first, so that it stays set when the user then
  // declines to log in.
  static Next chooseCloud(ZQWiFiAddInfoBean &info, bool loggedIn);
  static void chooseLocal(ZQWiFiAddInfoBean &info);
};

struct ZQWiFiChooseAddTypeFrames {
  double navigationHeight = 64;
  double barSideInset = 0;
  // In the page.
  zq_live::ZQLiveRect bottomView, noticeView;
  // In the notice scroll view; its content ends at the picture's bottom.
  zq_live::ZQLiveRect title, subTitle, image;
  double noticeContentHeight = 0;
  // In the lower area.
  zq_live::ZQLiveRect checkLabel, checkButton, exceptionButton, cloudButton, cloudHelp, localButton,
      localHelp;
};

struct ZQWiFiChooseAddTypeTexts {
  // The width of "相机状态异常？" and of the confirmation text in the
  // system font 14, one line.
  double exceptionTextWidth = 0;
  double checkTextWidth = 0;
  // The confirmation's height when wrapped at a width.
  std::function<double(double width)> checkTextHeight;
};

// `m.screen` is the main screen; the page fills it.
ZQWiFiChooseAddTypeFrames zqWiFiChooseAddTypeFrames(const ZQWiFiAddDevMetrics &m,
                                                    const ZQWiFiChooseAddTypeTexts &texts);
