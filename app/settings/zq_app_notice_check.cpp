/*
 * Decides whether a notice from the login record is due now and tracks its popup from opening to
 * closing. checkNoticeWithNoticeData resets the flags, picks the text by language and compares the
 * validity window with the clock. beginNoticePopup then lets one caller through per check, and
 * noticePopupClosed records the closing and tells the listeners. The text is guarded by mutex_,
 * since it may be read while a check replaces it.
 */
#include "app/settings/zq_app_notice_check.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <mutex>
#include <utility>

#include "app/cloud/zq_login_accounts.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/zq_launch_checks.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"

namespace {

// The record's text under its field name or its published key.
std::string zqNoticeField(const nlohmann::json &record, const char *field, const char *key) {
  // The field name wins over the published key, even when its text is empty; a value that is not a
  // string is passed over.
  for (const char *name : {field, key}) {
    if (record.is_object() && record.contains(name) && record[name].is_string())
      return record[name].get<std::string>();
  }
  return {};
}

}  // namespace

ZQAppNoticeCheck::ZQAppNoticeCheck(ZQNoticeCheckServices services)
    : services_(std::move(services)) {
  // Only services left empty get a default, so the calls further down need no test for an empty
  // function.
  if (!services_.networkStatus)
    services_.networkStatus = [] { return QMTKNetworkUtil::currentNetworkStatus(); };
  if (!services_.language)
    services_.language = [] { return ZQPublicUtil::storage().currentLanguage(); };
  if (!services_.post)
    services_.post = [](const std::string &name) {
      platform::NotificationCenter::defaultCenter().post(name);
    };
}

// Reads leading blanks, one sign and digits up to the first other character: "-12x" gives -12, and
// text without digits gives 0. Results outside int32_t are clamped.
int32_t ZQAppNoticeCheck::validitySeconds(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Stops long digit strings before value can overflow. The + 1 lets 2147483648 pass, which is
    // INT_MIN once negated and is clamped to INT_MAX otherwise.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(value);
}

void ZQAppNoticeCheck::checkNoticeWithNoticeData(const ZQLoginNotice &notice) {
  occurring_ = false;
  hasNewNotice_ = false;
  isShowing_ = false;
  // Status 0 ends the check with the flags already lowered, while the text of an earlier check
  // stays.
  if (services_.networkStatus() == 0) return;
  const nlohmann::json &r = notice.record;
  // Matches "zh-Hans-CN" too; any other language, "zh-Hant" included, gets the English text.
  const bool chinese = services_.language().find("zh-Hans") != std::string::npos;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    noticeNotes_ = chinese ? zqNoticeField(r, "noticeCotent_zh", "Content_zh")
                           : zqNoticeField(r, "noticeCotent_en", "Content_en");
  }
  const int64_t begin = validitySeconds(zqNoticeField(r, "timeBegin", "ValidTimeBegin"));
  const int64_t end = validitySeconds(zqNoticeField(r, "timeEnd", "ValidTimeEnd"));
  // Whole seconds, so that a window of one second holds its own second.
  const auto now = static_cast<int64_t>(std::floor(platform::Clock::current()->wallNow()));
  // A missing time reads as 0: without an end the notice is never due, without a begin it is due
  // until its end.
  hasNewNotice_ = begin <= now && now <= end;
}

std::string ZQAppNoticeCheck::noticeNotes() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return noticeNotes_;
}

bool ZQAppNoticeCheck::beginNoticePopup(const std::string &uid) {
  // exchange sets and tests in one step, so of two simultaneous callers only one goes on.
  // noticePopupClosed leaves the flag set; the next check lowers it.
  if (isShowing_.exchange(true)) return false;
  ZQAccountModel(services_.documentsFolder).saveAccountUidWithNoticeOccurredFlag(uid, "false");
  return true;
}

void ZQAppNoticeCheck::noticePopupClosed(const std::string &uid) {
  // Saved before the post, so that a listener already finds the account marked "true".
  ZQAccountModel(services_.documentsFolder).saveAccountUidWithNoticeOccurredFlag(uid, "true");
  services_.post(kHasCloseNotice);
  ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(false);
  occurring_ = false;
  // Runs last, when the flags are lowered and the listeners told, so the callback meets a finished
  // popup.
  if (noticeAlertBlock) noticeAlertBlock();
}
