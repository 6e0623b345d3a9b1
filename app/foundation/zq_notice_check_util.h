#pragma once
// The cloud notice's checker: the login hands it the notice it fetched, and
// the start-up prompts ask it whether the notice is on screen before they
// show themselves. The notice's screen comes later and installs the real
// checker (`install`); until then `sharedInstance()` is a plain one that
// finds no notice and only holds the flags and the waiting block, and
// `installed()` says that none is there.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// The cloud notice as the login's check reads it.
struct ZQLoginNotice {
  std::string noticeFlag;    // "true" when a notice is published
  std::string noticeCotent;  // its content, compared per user
  nlohmann::json record;     // the whole notice, for the checker
};

class ZQNoticeCheckUtil {
 public:
  virtual ~ZQNoticeCheckUtil() = default;
  // The installed checker, else the plain one.
  static ZQNoticeCheckUtil *sharedInstance();
  // The installed checker, or null.
  static std::shared_ptr<ZQNoticeCheckUtil> installed();
  // Null puts the plain one back.
  static void install(std::shared_ptr<ZQNoticeCheckUtil> checker);

  virtual void checkNoticeWithNoticeData(const ZQLoginNotice &notice) { (void)notice; }
  virtual bool hasNewNotice() const { return false; }
  // The notice is on screen.
  virtual bool isNoticeOccurring() const { return noticeOccurring_; }
  virtual void setNoticeOccurring(bool occurring) { noticeOccurring_ = occurring; }
  virtual bool hasDone() const { return hasDone_; }
  virtual void setHasDone(bool done) { hasDone_ = done; }
  // Run, if set, when the notice closes (after its flags are cleared).
  std::function<void()> noticeAlertBlock;

  // Clears the plain one's state and the installed checker (tests).
  static void reset();

 private:
  bool noticeOccurring_ = false;
  bool hasDone_ = false;
};
