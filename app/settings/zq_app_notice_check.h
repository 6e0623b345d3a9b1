#pragma once
// The cloud notice's checker: whether the notice the login fetched is valid
// now (both ends of its window included, on the clock in use), which text
// the popup shows, and the per-account memory of a popup put up and closed.
// The popup itself is the screens' (they install the presenter); they call
// beginNoticePopup before building it and noticePopupClosed when a button
// was tapped.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "app/foundation/zq_notice_check_util.h"

struct ZQNoticeCheckServices {
  // The folder of the per-account notice lists; empty: the app's documents.
  std::string documentsFolder;
  std::function<int()> networkStatus;  // 0: no network
  std::function<std::string()> language;
  std::function<void(const std::string &name)> post;
};

class ZQAppNoticeCheck : public ZQNoticeCheckUtil {
 public:
  static constexpr const char *kHasCloseNotice = "hasCloseNotice";

  explicit ZQAppNoticeCheck(ZQNoticeCheckServices services = {});

  // A validity text read as a signed 32-bit count of seconds (leading sign
  // and digits; none gives 0; out of range saturates).
  static int32_t validitySeconds(const std::string &text);

  void checkNoticeWithNoticeData(const ZQLoginNotice &notice) override;
  bool hasNewNotice() const override { return hasNewNotice_; }
  bool isNoticeOccurring() const override { return occurring_; }
  void setNoticeOccurring(bool occurring) override { occurring_ = occurring; }
  bool hasDone() const override { return done_; }
  void setHasDone(bool done) override { done_ = done; }

  // The notice's text in the interface language.
  std::string noticeNotes() const;
  bool isShowing() const { return isShowing_; }
  // False (nothing to show) while a popup was shown since the last check;
  // else marks it shown and stores the account's flag "false".
  bool beginNoticePopup(const std::string &uid);
  // A button of the popup was tapped.
  void noticePopupClosed(const std::string &uid);

 private:
  ZQNoticeCheckServices services_;
  mutable std::mutex mutex_;
  std::string noticeNotes_;
  std::atomic<bool> hasNewNotice_{false};
  std::atomic<bool> occurring_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> isShowing_{false};
};
