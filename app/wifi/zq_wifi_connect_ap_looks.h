#pragma once
// The connect-to-access-point step view without widgets: which look a
// result code gives, what the failure panel says and does for it, the
// guide for a join by hand, and the frames of each look. Points; the
// loading and failure panels lie at the top of the scrolling content, each
// element's frame inside its own panel.

#include <cstdint>
#include <functional>
#include <string>

#include "app/wifi/zq_wifi_add_dev_layouts.h"

// 0 loading (codes 0-5), 1 manual (10 in portrait), 2 manual landscape
// (10 in landscape), 3 failed (every other code).
enum ZQWiFiConnectApLook : int64_t {
  kZQWiFiConnectApLoading = 0,
  kZQWiFiConnectApManual = 1,
  kZQWiFiConnectApManualLand = 2,
  kZQWiFiConnectApFailed = 3,
};
int64_t zqWiFiConnectApLook(int64_t code, bool isLand);

// What the failure panel shows for a code: the main button's title key and
// whether the go-settings button, the notice and the QR switch are hidden.
// `applies` is false for the codes that change none of it.
struct ZQWiFiConnectApFailure {
  bool applies = false;
  std::string titleKey;
  bool extrasHidden = true;
};
ZQWiFiConnectApFailure zqWiFiConnectApFailure(int64_t code);

// The main button's tap at a code: ends the flow (6), sets a code again
// (retries), asks whether the computer is on the camera's access point
// first (10), or does nothing.
struct ZQWiFiConnectApTap {
  enum Kind { Nothing, Stop, SetCode, SetCodeWhenJoined } kind = Nothing;
  int64_t code = -1;
};
ZQWiFiConnectApTap zqWiFiConnectApTap(int64_t code);

// The guide for a join by hand: empty unless `code` is 10; else the three
// localised lines, every "%" of the first replaced by the access point's
// name and the factory passphrase of the second by `passphrase`.
std::string zqWiFiConnectApDetailReason(int64_t code, const std::string &apSSID,
                                        const std::string &passphrase);

// The measured height of a text view at a width.
enum class ZQWiFiConnectApText { MainReason, DetailReason, Notice };
using ZQWiFiConnectApMeasure = std::function<double(ZQWiFiConnectApText text, double width)>;

struct ZQWiFiConnectApLayout {
  int64_t look = kZQWiFiConnectApLoading;
  // Loading look: the panel and its two elements.
  ZQWiFiRect loadingBg, loadingImage, loadingLab;
  // The other looks: the panel and its elements. The failed look leaves
  // the guide, the go-settings button, the notice and the QR switch where
  // they were (`placesExtras` false): they are hidden or empty there.
  ZQWiFiRect failedBg, failedImage, resultLab, mainReason, detailReason, goSetting, next, notice,
      switchQrCode;
  bool placesExtras = false;
  // The panel's bottom, a margin and the home indicator's allowance.
  double contentHeight = 0;
};
// `width` is the content's (the step view's) width; texts are measured at
// the widths their frames give them.
ZQWiFiConnectApLayout zqWiFiConnectApLayout(const ZQWiFiAddDevMetrics &m, double width,
                                            int64_t look, const ZQWiFiConnectApMeasure &measure);
