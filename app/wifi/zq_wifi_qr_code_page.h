#pragma once
// The older flow's two pages around the Wi-Fi QR code, without widgets:
// the QR page (the code the camera's lens reads, its zoom in portrait, the
// frames of both orientations) and the add-mode choice page (two rows, a
// new record per choice). Frames are in the page's view, the bar included.

#include <string>

#include "app/wifi/zq_wifi_add_dev_metrics.h"
#include "app/wifi/zq_wifi_add_info_bean.h"
#include "app/wifi/zq_wifi_older_page_layouts.h"

// What the QR page shows of its zoom. The code is enlarged only in
// portrait; the choice survives rotations.
struct ZQWifiQRCodePageState {
  bool isBigQRCode = false;

  // A tap on the code or on the zoom button: false (nothing) in landscape.
  bool toggle(bool isLand);
  bool titleAndNoticeHidden(bool isLand) const { return !isLand && isBigQRCode; }
  bool clickButtonHidden(bool isLand) const { return isLand; }
  const char *clickButtonTitleKey() const { return isBigQRCode ? "点击缩小" : "点击放大"; }
};

struct ZQWifiQRCodeLayout {
  double navigationHeight = 64;
  double leftBarButtonLeft = 0, rightBarButtonRight = 0;
  ZQWiFiFrame bottomView, devScanNoticeView, titleWarningLabel, QRBgView, clickButton;
  // In the bottom view.
  ZQWiFiFrame nextButton, problemButton;

  // The page's view is `width` x `height`; `big` the zoom (portrait only);
  // the two buttons' titles are as wide as given. The lengths scale with the
  // screen's sides without a cap.
  static ZQWifiQRCodeLayout compute(const ZQWiFiAddDevMetrics &m, double width, double height,
                                    bool big, double problemTextWidth, double clickTextWidth);
};

struct ZQWiFiChooseAddModeRowFrames {
  ZQWiFiFrame row;  // in the page's view
  // In the row.
  ZQWiFiFrame icon, title, subTitle, arrow, button;
};

struct ZQWiFiChooseAddModeLayout {
  double navigationHeight = 64;
  double leftBarButtonLeft = 0;
  ZQWiFiChooseAddModeRowFrames devScan, apHotspot;

  static ZQWiFiChooseAddModeLayout compute(const ZQWiFiAddDevMetrics &m, double width);
};

// A new record for the choice: every field at its start, the add mode 0
// (the camera scans the code) or 1 (the camera's access point).
ZQWiFiAddInfo zqWiFiAddInfoForMode(int64_t mode);
