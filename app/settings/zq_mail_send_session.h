#pragma once
// One screen's mail sends, each bounded by the screen's 8-second one-shot
// timer on the main loop: the first outcome of a send (sent, failed, time
// limit) is handed on, on the main thread, and every later report of that
// send is dropped. The message goes out on a background queue; nothing of
// the account's password is logged.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/smtp_session.h"

class ZQMailSendSession {
 public:
  enum class Outcome { kSent, kFailed, kTimeLimit };
  static constexpr double kTimeLimitSeconds = 8.0;
  // The code of a send that ran out of time (the client's own limit too).
  static constexpr int kTimeOutCode = -5;
  // The code of a send that failed before any reply of the relay (no
  // account, say).
  static constexpr int kNotSentCode = -1;

  using Handler = std::function<void(Outcome outcome, int code)>;
  // The client's work, on the background queue; tests may put another in
  // (empty: platform::SmtpSession).
  using Sender = std::function<platform::SmtpResult(const platform::SmtpAccount &,
                                                    const platform::MailMessage &)>;
  static void useSender(Sender sender);

  explicit ZQMailSendSession(Handler handler);
  // Reports that come after are dropped; the timer is stopped.
  ~ZQMailSendSession();
  ZQMailSendSession(const ZQMailSendSession &) = delete;
  ZQMailSendSession &operator=(const ZQMailSendSession &) = delete;

  // On the main thread. Starts the timer unless it already runs, clears the
  // outcome and sends. Without an account the send fails at once (on the
  // main loop, kNotSentCode).
  void start(const std::optional<platform::SmtpAccount> &account, platform::MailMessage message);

  // The outcome of the current send was taken.
  bool isEnd() const;
  bool timerRunning() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};
