#include "app/settings/zq_mail_send_session.h"

#include <mutex>
#include <utility>

#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"

namespace {

std::mutex g_mailSenderMutex;
ZQMailSendSession::Sender g_mailSender;

ZQMailSendSession::Sender mailSender() {
  std::lock_guard<std::mutex> lock(g_mailSenderMutex);
  if (g_mailSender) return g_mailSender;
  return [](const platform::SmtpAccount &account, const platform::MailMessage &message) {
    return platform::SmtpSession(account).send(message);
  };
}

// curl's code for a transfer that ran out of time.
constexpr int kMailCurlTimedOut = 28;

}  // namespace

// Touched only on the main thread.
struct ZQMailSendSession::State {
  Handler handler;
  bool isEnd = true;
  // The send whose reports are listened to; 0: none (the reports of a send
  // that failed or ran out of time are no longer listened to).
  uint64_t listening = 0;
  uint64_t sends = 0;
  std::shared_ptr<platform::Timer> timer;

  void stopTimer() {
    if (timer) timer->invalidate();
    timer.reset();
  }
  void finish(Outcome outcome, int code) {
    isEnd = true;
    stopTimer();
    if (handler) handler(outcome, code);
  }
  void messageSent(uint64_t send) {
    if (send != listening || isEnd) return;
    finish(Outcome::kSent, 0);
  }
  void messageFailed(uint64_t send, int code) {
    if (send != listening) return;
    listening = 0;
    if (isEnd) return;
    finish(Outcome::kFailed, code);
  }
  void sendMailtimeout() {
    listening = 0;
    timer.reset();
    if (isEnd) return;
    finish(Outcome::kTimeLimit, kTimeOutCode);
  }
};

void ZQMailSendSession::useSender(Sender sender) {
  std::lock_guard<std::mutex> lock(g_mailSenderMutex);
  g_mailSender = std::move(sender);
}

ZQMailSendSession::ZQMailSendSession(Handler handler) : state_(std::make_shared<State>()) {
  state_->handler = std::move(handler);
}

ZQMailSendSession::~ZQMailSendSession() {
  state_->handler = nullptr;
  state_->listening = 0;
  state_->stopTimer();
}

void ZQMailSendSession::start(const std::optional<platform::SmtpAccount> &account,
                              platform::MailMessage message) {
  std::weak_ptr<State> weak = state_;
  if (!state_->timer)
    state_->timer = platform::Timer::scheduled(kTimeLimitSeconds, false, [weak](platform::Timer &) {
      if (std::shared_ptr<State> s = weak.lock()) s->sendMailtimeout();
    });
  state_->isEnd = false;
  const uint64_t send = ++state_->sends;
  state_->listening = send;
  if (!account) {
    platform::mainQueue()->async([weak, send] {
      if (std::shared_ptr<State> s = weak.lock()) s->messageFailed(send, kNotSentCode);
    });
    return;
  }
  Sender sender = mailSender();
  platform::DispatchQueue::global()->async(
      [weak, send, sender, account = *account, message = std::move(message)] {
        const platform::SmtpResult result = sender(account, message);
        const int code = result.curlCode == kMailCurlTimedOut ? kTimeOutCode
                         : result.curlCode != 0               ? result.curlCode
                                                              : kNotSentCode;
        platform::mainQueue()->async([weak, send, sent = result.sent, code] {
          std::shared_ptr<State> s = weak.lock();
          if (!s) return;
          if (sent)
            s->messageSent(send);
          else
            s->messageFailed(send, code);
        });
      });
}

bool ZQMailSendSession::isEnd() const { return state_->isEnd; }

bool ZQMailSendSession::timerRunning() const { return state_->timer && state_->timer->isValid(); }
