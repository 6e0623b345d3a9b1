#pragma once
// The app lock's wrong-try rule, shared by the numeric and the gesture
// check screen: five wrong tries in a row lock the check for 30 seconds.
// The count and the time of the try that began the lock-out are kept in
// the settings, so a lock-out outlives the screen and the app. Time comes
// from platform::Clock (whole seconds since 1970).

#include <cstdint>
#include <string>

class ZQAppStorage;

class ZQAppLockRule {
 public:
  static constexpr int64_t kTries = 5;
  static constexpr int64_t kLockSeconds = 30;
  static constexpr const char *kTriesLeftKey = "密码输入错误，您还能输入%次";
  static constexpr const char *kLockedOutKey = "输入错误5次，请%秒后再试";

  explicit ZQAppLockRule(ZQAppStorage &storage);

  // The screen's one-second tick: the remaining wait from the stored
  // failure time, -1 without one.
  void tick();
  int64_t waitTime() const { return wait_; }
  // Whether tries are refused now (the wait counted afresh).
  bool lockedOut();
  // The gate of one try: false while locked out (nothing is judged then);
  // true otherwise, a finished lock-out first starting a new series.
  bool admit();
  void recordMatch();
  // A wrong try: the fifth in a row starts the lock-out.
  void recordMismatch();

  // The message after a wrong or refused try: its key and the number it
  // shows (the seconds left, or the tries left).
  struct Message {
    std::string key;
    int64_t value = 0;
  };
  Message message() const;
  // The key's text with every "%" standing for the number.
  static std::string format(const std::string &text, int64_t value);

 private:
  static int64_t nowSeconds();
  ZQAppStorage &storage_;
  int64_t wait_ = -1;
};
