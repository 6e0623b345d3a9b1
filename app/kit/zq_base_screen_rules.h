#pragma once
// What the base screens decide without drawing anything: the notched-screen
// test and the custom navigation bar's height and side insets, the text a
// failed cloud request is reported with, and the addresses of the privacy
// policy and terms pages.

#include <cstdint>
#include <optional>
#include <string>

struct QMTKHttpResponse;

// The custom navigation bar of the base screens in one orientation.
struct ZQNavigationBarMetrics {
  int height = 64;
  // Left inset of the bar's buttons and right inset of its content.
  int sideInset = 0;
  bool operator==(const ZQNavigationBarMetrics &o) const {
    return height == o.height && sideInset == o.sideInset;
  }

  // Notched: the screen has a current mode whose pixel size (width, height)
  // is exactly one of the notched phones' sizes.
  static bool isNotchedScreen(std::optional<std::pair<int, int>> modePixelSize);
  // Status-bar orientation as numbered by the screens: 1, 2 portrait; 3, 4
  // landscape. Nothing for any other value (the bar keeps what it has).
  static std::optional<ZQNavigationBarMetrics> forOrientation(int orientation, bool notched);
};

// The three ready-made reporters of failed cloud requests.
enum class ZQHttpErrorReporter { Toast, ProgressHud, MobileCode };

struct ZQHttpErrorText {
  // The text the reporter shows for the reply: its own text on a network
  // failure (status 2), else the code table's text of its result code, or
  // for a code the table lacks the reason the reply gave; the
  // verification-code reporter says "手机号码不正确" for code 25.
  static std::string textForResponse(const QMTKHttpResponse &reply, ZQHttpErrorReporter reporter);
  // The reporters that hide the loading HUD first.
  static bool dismissesHud(ZQHttpErrorReporter reporter) {
    return reporter != ZQHttpErrorReporter::Toast;
  }
};

// A page the app carries itself: a title over a body of HTML, in the app's
// text colour and detail size.
std::string zqBundledHtmlPage(const char *title, const char *body);

// The privacy policy and the service agreement on the maker's web hosts.
enum class ZQPolicyDocument { PrivacyPolicy, TermsOfService };

struct ZQPolicyPages {
  // Settings holding the web hosts of the two service areas.
  static constexpr const char *kChinaHostKey = "ZQ_POLICY_WEB_HOST_CHINA";
  static constexpr const char *kChinaHostDefault = "www.talvex-cn.example";
  static constexpr const char *kForeignHostKey = "ZQ_POLICY_WEB_HOST_FOREIGN";
  static constexpr const char *kForeignHostDefault = "www.talvex.example";

  // The localisation key of the page's title: "隐私政策" or "服务协议".
  static const char *titleKey(ZQPolicyDocument document);
  // App model 1 (China service area) reads the China host, with the English
  // page for an English UI; any other model the international host.
  static std::string address(ZQPolicyDocument document, int64_t appModel, bool showEnglish,
                             const std::string &chinaHost, const std::string &foreignHost);
  // The document as the app carries it (an HTML page), which the consent
  // dialog opens: readable before consent and offline.
  static std::string shippedPage(ZQPolicyDocument document, bool english);
  // Its file name in the caches' page folder.
  static const char *shippedName(ZQPolicyDocument document);
};
