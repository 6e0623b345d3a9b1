/*
 * Holds the base screens' decisions as static functions that work from their arguments and the
 * tables they consult: notch sizes, localised strings and cloud error codes. They keep no state of
 * their own, so screens can call them in any order.
 */
#include "app/kit/zq_base_screen_rules.h"

#include <utility>

#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/localizer.h"

bool ZQNavigationBarMetrics::isNotchedScreen(std::optional<std::pair<int, int>> modePixelSize) {
  // A missing mode gives false before either value is read.
  return modePixelSize && zqIsNotchedScreenPixelSize(modePixelSize->first, modePixelSize->second);
}

std::optional<ZQNavigationBarMetrics> ZQNavigationBarMetrics::forOrientation(int orientation,
                                                                             bool notched) {
  // A notch adds 24 to the portrait height but, in landscape, leaves the height at 64 and sets a
  // side inset of 44.
  switch (orientation) {
    case 1:
    case 2: return ZQNavigationBarMetrics{notched ? 88 : 64, 0};
    case 3:
    case 4: return ZQNavigationBarMetrics{64, notched ? 44 : 0};
    default: return std::nullopt;
  }
}

std::string ZQHttpErrorText::textForResponse(const QMTKHttpResponse &reply,
                                             ZQHttpErrorReporter reporter) {
  // Tested first, so a network failure keeps its text even with code 25, which the next test would
  // otherwise replace.
  if (reply.status == 2) return reply.info;
  if (reporter == ZQHttpErrorReporter::MobileCode && reply.apiErrorCode == 25)
    return platform::Localizer::localizedString("手机号码不正确");
  return app::ZQCodeManager::httpApiErrorByCode(reply.apiErrorCode, reply.info);
}

const char *ZQPolicyPages::titleKey(ZQPolicyDocument document) {
  return document == ZQPolicyDocument::PrivacyPolicy ? "隐私政策" : "服务协议";
}

std::string ZQPolicyPages::address(ZQPolicyDocument document, int64_t appModel, bool showEnglish,
                                   const std::string &chinaHost, const std::string &foreignHost) {
  const bool privacy = document == ZQPolicyDocument::PrivacyPolicy;
  const char *page = privacy ? "privacypolicy.html" : "termsofservice.html";
  // Every model but 1 returns here, so showEnglish affects only the China host.
  if (appModel != 1) return "https://" + foreignHost + "/doc/" + page;
  return "https://" + chinaHost + (showEnglish ? "/doc/en/" : "/doc/") + page;
}
