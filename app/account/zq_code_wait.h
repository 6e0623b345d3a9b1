#pragma once
// The pacing of verification codes the sign-up, recovery and contact flows
// share: a second code to the same account waits until 60 seconds after the
// last successful request, and the code screens count the wait down as
// "60s" … "1s" before their re-send button comes back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}

// Seconds left of the wait after a request at `lastRequest` (whole seconds
// since 1970): T + 59 − now, negative once over; -1 without a request.
int64_t zqCodeWait(std::optional<int64_t> lastRequest, int64_t now);

// The refusal's toast for a wait (as the screens keep it: one less than the
// seconds to go): the localised "验证码已发送，请%秒后重试" with its "%" filled
// with "<wait + 1>s".
std::string zqCodeRetryText(int64_t wait);

// "<n>s", the countdown label's text.
std::string zqCodeSecondsText(int64_t n);

// The code screens' once-a-second tick on the main loop. With `timeNumber`
// below 0 the re-send button shows and the label hides; otherwise the label
// reads timeNumber + 1 seconds and timeNumber goes down by one. Stops with
// its owner.
class ZQCodeCountdown {
 public:
  struct Face {
    bool buttonShown = true;
    std::string label;  // empty: hidden
  };
  using Show = std::function<void(const Face &face)>;

  explicit ZQCodeCountdown(Show show);
  ~ZQCodeCountdown();
  ZQCodeCountdown(const ZQCodeCountdown &) = delete;
  ZQCodeCountdown &operator=(const ZQCodeCountdown &) = delete;

  // Ticks once now and then every second.
  void start();
  void tick();
  int64_t timeNumber = -1;

 private:
  Show show_;
  std::shared_ptr<platform::Timer> timer_;
};
